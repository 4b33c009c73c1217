// Covers Src/shell/Mainmenu.cpp (its tables against the data set).
// The start screens' own tables against the data set: every picture a button can show,
// every fixed picture, text line and screen element they use exists; the text page
// names the keys of the key table, and only those.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/Files.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Accel.h"
#include "engine/Elements.h"
#include "engine/Hotspot.h"
#include "engine/Shape.h"
#include "platform/Kernel.h"
#include "platform/Window.h"
#include "shell/Init.h"
#include "shell/Mainmenu.h"
#include "support/InterfaceData.h"

namespace {

using StartScreensData = InterfaceDataTest;

struct Table {
    const char* name;
    HotspotRecord* entries;
};

} // namespace

TEST_F(StartScreensData, EveryButtonShowsItsPicturesAndHelp)
{
    const Table kTables[] = {{"start menu", gMainMenuButtons},
                             {"e-mail menu", gStartChoiceButtons},
                             {"text page", gTextPageButtons}};
    for (const Table& t : kTables) {
        for (int16_t i = 0; t.entries[i].flags != HOTSPOT_END; ++i) {
            const HotspotRecord& h = t.entries[i];
            SCOPED_TRACE(std::string(t.name) + " entry " + std::to_string(i));
            EXPECT_TRUE(h.click || h.hover);
            if (h.flags & HOTSPOT_VISIBLE) {
                EXPECT_GE(h.buttonShape, 0) << "a visible entry shows a picture";
                EXPECT_TRUE(h.preDraw) << "a visible entry restores what lies under it";
            }
        }
    }
}

TEST_F(StartScreensData, FixedPicturesTextsAndElementsExist)
{
    EXPECT_TRUE(HasImage(&gShapesStart, START_BACKDROP_IMAGE));
    EXPECT_EQ(gShapesStart.images[START_BACKDROP_IMAGE].width, 800);
    EXPECT_EQ(gShapesStart.images[START_BACKDROP_IMAGE].height, 600);
    EXPECT_TRUE(HasImage(&gShapesGamefunc, 0)) << "the e-mail panel";
    EXPECT_TRUE(HasImage(&gShapesGamefunc, 1)) << "the choice highlight";
    EXPECT_TRUE(HasImage(&gShapesButton2, HOTSPOT_HIGHLIGHT_IMAGE));

    for (int line : {TEXT_START_CORNER, TEXT_PAGE_FOOT_TEXT, 322, 444}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(HasText(line));
    }
    for (int e = TEXT_PAGE_FIRST_ELEMENT; e <= TEXT_PAGE_LAST_ELEMENT; ++e) {
        SCOPED_TRACE(e);
        if (e != TEXT_PAGE_EMPTY_ELEMENT) {
            EXPECT_TRUE(HasText(e + TEXT_PAGE_TEXT_OFFSET));
        }
    }
    for (int e : {TEXT_PAGE_FOOT_ELEMENT, 259, 260, 263}) {
        SCOPED_TRACE(e);
        ASSERT_TRUE(IsScreenElement(e));
    }
    for (int e = TEXT_PAGE_FIRST_ELEMENT; e <= TEXT_PAGE_FOOT_ELEMENT; ++e) {
        SCOPED_TRACE(e);
        ASSERT_TRUE(IsScreenElement(e));
        const int x1 = gScreenElements[e].x1, x2 = gScreenElements[e].x2; // packed: copy out
        EXPECT_GE(x1, 0);
        EXPECT_LE(x2, 799);
    }
}

namespace {

using Key = std::pair<int32_t, uint16_t>; // key, modifiers

// The keys a text-page name stands for ("Arrow keys", "Keypad + and -", "Ctrl+S", "7");
// none for a name no key has.
std::vector<Key> KeysNamed(std::string name)
{
    if (name == "Arrow keys") return {{KEY_UP, 0}, {KEY_DOWN, 0}, {KEY_LEFT, 0}, {KEY_RIGHT, 0}};
    if (name == "Keypad + and -") return {{KEY_KP_PLUS, 0}, {KEY_KP_MINUS, 0}};
    if (name == "Space") return {{KEY_SPACE, 0}};
    if (name == "Esc") return {{KEY_ESCAPE, 0}};
    uint16_t mods = 0;
    for (const auto& [prefix, mod] : {std::pair<const char*, uint16_t>{"Ctrl+", KEYMOD_CTRL},
                                      {"Alt+", KEYMOD_ALT},
                                      {"Shift+", KEYMOD_SHIFT}})
        if (name.rfind(prefix, 0) == 0) {
            mods = mod;
            name.erase(0, std::string(prefix).size());
        }
    if (name.size() != 1 || !std::isalnum(static_cast<unsigned char>(name[0]))) return {};
    return {{std::tolower(static_cast<unsigned char>(name[0])), mods}};
}

bool UnusedCommand(uint16_t command)
{
    return command == IDM_UNUSED_5 || command == IDM_UNUSED_ALT_A || command == IDM_UNUSED_SHIFT_R;
}

} // namespace

// Each line "keys: what they do" of the text page (a line may hold two, split by "; ")
// names keys of the key table, and every key of the table that acts is on the page.
TEST_F(StartScreensData, TheTextPageNamesEveryKeyOfTheKeyTableAndNoOther)
{
    std::set<Key> onPage;
    for (int e = TEXT_PAGE_FIRST_ELEMENT; e <= TEXT_PAGE_LAST_ELEMENT; ++e) {
        if (e == TEXT_PAGE_EMPTY_ELEMENT) continue;
        const char* text = GetText(TEXT_GUI, e + TEXT_PAGE_TEXT_OFFSET);
        ASSERT_TRUE(text) << e;
        std::string rest = text;
        while (!rest.empty()) {
            const size_t split = rest.find("; ");
            const std::string part = rest.substr(0, split);
            rest = split == std::string::npos ? "" : rest.substr(split + 2);
            const size_t colon = part.find(": ");
            if (colon == std::string::npos) continue; // a heading or a line carried over
            std::string names = part.substr(0, colon);
            while (!names.empty()) {
                const size_t comma = names.find(", ");
                const std::string name = names.substr(0, comma);
                names = comma == std::string::npos ? "" : names.substr(comma + 2);
                SCOPED_TRACE(std::string(text) + " - " + name);
                const std::vector<Key> keys = KeysNamed(name);
                EXPECT_FALSE(keys.empty()) << "no key has this name";
                for (const Key& k : keys) {
                    const uint16_t command = FindAcceleratorCommand(k.first, k.second);
                    EXPECT_NE(command, 0) << "the key table has no such key";
                    EXPECT_FALSE(UnusedCommand(command)) << "the key does nothing";
                    onPage.insert(k);
                }
            }
        }
    }
    for (const AcceleratorEntry& a : gAccelerators) {
        if (UnusedCommand(a.command)) continue;
        EXPECT_TRUE(onPage.count({a.key, a.mods}))
            << "command " << a.command << " is not on the page";
    }
}

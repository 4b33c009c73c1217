// Covers Src/editors/Editunit.cpp.
// The unit editor: the wrapping steps of level and strength, the rename into a fresh
// name line, and walks from the hex editor's button: one unit's arrows, the common
// values that reach every unit of the player (listed or not), the scroll arrows, track
// and thumb, a rename typed into a row, empty rows that show nothing, and OK back to the
// hex editor with the edit kept; the extremes set here are saved and loaded back.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "editors/Edithex.h"
#include "editors/Editscen.h"
#include "editors/Editunit.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "gamefile/Map.h"
#include "gamefile/Scenario.h"
#include "platform/Surface.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Unit.h"
#include "shell/Forces.h"
#include "support/HeadlessPlayer.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"

namespace {

int Infantry()
{
    for (int i = 1; i < MAX_EQUIPMENT; ++i)
        if (gEquipment[i].equipClass == CLASS_INFANTRY) return i;
    return 0;
}

TEST(UnitEditor, LevelAndStrengthWrapAtTheirEnds)
{
    struct Case {
        int value, up, down;
    };
    // Level 6 and strength 12 come from the forces editor: up wraps, down steps.
    const Case level[] = {{5, 0, 4}, {0, 1, 5}, {6, 0, 5}};
    for (const Case& c : level) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ExperienceStepUp(c.value), c.up);
        EXPECT_EQ(ExperienceStepDown(c.value), c.down);
    }
    const Case strength[] = {{10, 1, 9}, {1, 2, 10}, {12, 1, 11}};
    for (const Case& c : strength) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(StrengthStepUp(c.value), c.up);
        EXPECT_EQ(StrengthStepDown(c.value), c.down);
    }
}

TEST(UnitEditor, ARenameTakesABufferLongEnoughForTwentyCharacters)
{
    ClearScenarioUnits();
    UnitRecord& u = gUnits[1][3];
    u.status = UNIT_STATUS_WAITING;
    // A scenario name "A", as a file gives it: a two-byte line.
    const int16_t line = StoreTextLine(TEXT_SCENARIO_UNITS, -1, "A", 2);
    ASSERT_GE(line, 0);
    u.nameIndex = uint16_t(line);
    u.flags = UNIT_FLAG_SCENARIO_NAME;
    const char* twenty = "Twentieth Lancers Bn";
    ASSERT_TRUE(SetScenarioUnitName(1, 3, twenty));
    EXPECT_EQ(+u.nameIndex, line) << "its own line, rewritten";
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNITS, line), twenty);
    // A name number past the table takes a new line; a user name gives way.
    u.nameIndex = 5000;
    u.flags = UNIT_FLAG_SCENARIO_NAME | UNIT_FLAG_USER_NAME;
    ASSERT_TRUE(SetScenarioUnitName(1, 3, "Iron Guard"));
    EXPECT_LT(+u.nameIndex, TEXT_TABLE_LINES);
    EXPECT_EQ(+u.flags, UNIT_FLAG_SCENARIO_NAME);
    EXPECT_STREQ(GetUnitName(&u), "Iron Guard");
    EXPECT_FALSE(SetScenarioUnitName(1, 3, ""));
    EXPECT_FALSE(SetScenarioUnitName(4, 3, "X"));
    ClearScenarioUnits();
}

// --- The walks ---------------------------------------------------------------------------

// The controls' places on the screen: row r's arrows and name line, the common row.
constexpr int LEVEL_UP_X = 377, LEVEL_DOWN_X = 428, STRENGTH_UP_X = 468, STRENGTH_DOWN_X = 522;
constexpr int COMMON_Y = 403, SCROLL_X = 563;
int RowY(int r)
{
    return 91 + 25 * r;
}
// The hex editor's unit editor button, and this screen's OK.
constexpr int UNIT_BUTTON_X = 622, UNIT_BUTTON_Y = 262, OK_X = 563, OK_Y = 442;

// The hex editor over the small map with players 0 and 1 and `count` infantry units of
// player 0, the last `waiting` of them reinforcements (not listed).
void HexEditorWithUnits(int count, int waiting)
{
    ClearScenarioUnits();
    ResetScenarioSettings();
    for (int p = 0; p < SCENARIO_PLAYERS; ++p)
        gPlayerTable[p].active = p < 2;
    gScenarioPlayers[1].side = 1;
    ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
    std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "dunmere.map");
    for (int k = 0; k < count; ++k)
        ASSERT_GE(CreateUnit({int16_t(Infantry()), 0, 0, 0, 1, 0, -1}), 0);
    for (int k = count - waiting; k < count; ++k)
        gUnits[0][k].arrivalTurn = 3;
    gHexEditPlayer = 0;
    SetGameMode(MODE_EDIT_HEX, 1);
}

UnitRecord& Listed(int entry)
{
    return gUnits[0][gForcesList[entry].unitIx];
}

// The pixels of a box of the table as the screen shows it now.
std::vector<uint16_t> BoxPixels(int entry)
{
    const HotspotRect& r = gUnitEditorButtons[entry].rect;
    std::vector<uint16_t> out;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            out.push_back(gBackSurface->row(y)[x]);
    return out;
}
// Whether a box prints anything over the backdrop: its pixels against those of the
// backdrop restored under it (the box is drawn again afterwards).
bool BoxPrintsSomething(int entry)
{
    const std::vector<uint16_t> shown = BoxPixels(entry);
    UnitEditorButtonBack(int16_t(entry));
    const bool differs = BoxPixels(entry) != shown;
    RedrawHotspot(int16_t(entry));
    return differs;
}

// Keys for the modal name entry, which the script's steps do not reach: each step is
// given when the entry waits with nothing queued. An entry left open with no steps gets
// Esc, so that no walk can hang in it.
struct EntryKeys {
    std::deque<std::function<void(NullWindowSystem&)>> steps;
    int unanswered = 0;

    void Attach(HeadlessPlayer& player)
    {
        player.OnPresent([this, &player] {
            NullWindowSystem& w = player.platform().window;
            if (!gTextEntryOpen || !w.queue.empty()) return;
            if (steps.empty()) {
                ++unanswered;
                w.PushKey(KEY_ESCAPE);
                return;
            }
            auto step = steps.front();
            steps.pop_front();
            step(w);
        });
    }
    // Rubs out the name there (at most twenty characters), types text and ends with key;
    // with a picture path, the screen is kept before the key.
    void Retype(const std::string& text, int32_t key = KEY_RETURN, const std::string& picture = "")
    {
        for (int k = 0; k < 20; ++k)
            steps.push_back([](NullWindowSystem& w) { w.PushKey(KEY_BACKSPACE); });
        steps.push_back([text](NullWindowSystem& w) { w.PushText(text.c_str()); });
        if (!picture.empty())
            steps.push_back([picture](NullWindowSystem&) { WriteScreenPng(picture); });
        steps.push_back([key](NullWindowSystem& w) { w.PushKey(key); });
    }
};

TEST(UnitEditorWalk, EveryControlFromTheHexEditorAndBackWithTheEditKept)
{
    HeadlessPlayer player(TestName());
    EntryKeys keys;
    keys.Attach(player);
    int16_t oldName = -1;
    // Fifteen units, one of them a reinforcement: fourteen listed in twelve rows.
    player.Wait(2).Do([] { HexEditorWithUnits(15, 1); });
    player.Wait(4).Click(UNIT_BUTTON_X, UNIT_BUTTON_Y).Wait(4).Do([&] {
        ASSERT_EQ(gGameMode, MODE_EDIT_UNIT);
        ASSERT_EQ(gForcesListCount, 14);
        EXPECT_EQ(gUnitEditorTop, 0);
        Listed(0).level = 5;
        Listed(1).maxStrength = Listed(1).strength = 1;
        Listed(2).level = 6; // as the forces editor may leave them
        Listed(3).maxStrength = Listed(3).strength = 12;
        // Row 4's unit has a name of the player's own.
        oldName = StoreTextLine(TEXT_UNIT_NAMES, -1, "Old Guard", 21);
        ASSERT_GE(oldName, 0);
        Listed(4).nameIndex = uint16_t(oldName);
        Listed(4).flags |= UNIT_FLAG_USER_NAME;
        gScenarioPlayers[0].commonStrength = 10;
        gScenarioPlayers[0].commonExperience = 0;
        InvalidateScreen(1);
    });
    player.Wait(2).Capture("list");

    // One unit at a time: the wraps at each end, strength following its maximum.
    player.Click(LEVEL_UP_X, RowY(0)).Wait(1).Do([] { EXPECT_EQ(+Listed(0).level, 0); });
    player.Click(LEVEL_DOWN_X, RowY(0)).Wait(1).Do([] { EXPECT_EQ(+Listed(0).level, 5); });
    player.Click(STRENGTH_DOWN_X, RowY(1)).Wait(1).Do([] {
        EXPECT_EQ(+Listed(1).maxStrength, 10);
        EXPECT_EQ(+Listed(1).strength, 10);
    });
    player.Click(STRENGTH_UP_X, RowY(1)).Wait(1).Do([] {
        EXPECT_EQ(+Listed(1).maxStrength, 1);
        EXPECT_EQ(+Listed(1).strength, 1);
    });
    player.Click(LEVEL_UP_X, RowY(2)).Click(STRENGTH_DOWN_X, RowY(3)).Wait(1).Do([] {
        EXPECT_EQ(+Listed(2).level, 0) << "up from past the top wraps";
        EXPECT_EQ(+Listed(3).maxStrength, 11) << "down from past the top steps by one";
        EXPECT_EQ(+Listed(5).level, 0) << "no other row changed";
    });

    // A name typed over the player's own: the new name shows, the old one is given up.
    keys.Retype("Iron Guard", KEY_RETURN, player.artefacts() + "typing.png");
    player.Click(200, RowY(4)).Wait(4).Do([&] {
        EXPECT_EQ(gGameMode, MODE_EDIT_UNIT);
        EXPECT_STREQ(GetUnitName(&Listed(4)), "Iron Guard");
        EXPECT_EQ(Listed(4).flags & (UNIT_FLAG_SCENARIO_NAME | UNIT_FLAG_USER_NAME),
                  UNIT_FLAG_SCENARIO_NAME);
    });
    // Esc keeps the name; an empty text too.
    keys.Retype("Lost", KEY_ESCAPE);
    player.Click(200, RowY(4)).Wait(4);
    keys.Retype("");
    player.Click(200, RowY(4)).Wait(4).Do([] {
        EXPECT_STREQ(GetUnitName(&Listed(4)), "Iron Guard");
    });
    player.Wait(2).Capture("renamed");

    // The common values: strength up from 10 wraps to 1, level down from 0 to 5, and
    // every unit of the player takes them, the reinforcement too.
    player.Click(STRENGTH_UP_X, COMMON_Y).Click(LEVEL_DOWN_X, COMMON_Y).Wait(2).Do([] {
        EXPECT_EQ(+gScenarioPlayers[0].commonStrength, 1);
        EXPECT_EQ(+gScenarioPlayers[0].commonExperience, 5);
        for (int k = 0; k < 15; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(+gUnits[0][k].strength, 1);
            EXPECT_EQ(+gUnits[0][k].maxStrength, 1);
            EXPECT_EQ(+gUnits[0][k].level, 5);
        }
    });
    player.Click(STRENGTH_DOWN_X, COMMON_Y).Click(LEVEL_UP_X, COMMON_Y).Wait(2).Do([] {
        EXPECT_EQ(+gScenarioPlayers[0].commonStrength, 10);
        EXPECT_EQ(+gScenarioPlayers[0].commonExperience, 0);
        EXPECT_EQ(+gUnits[0][14].maxStrength, 10);
        EXPECT_EQ(+gUnits[0][14].level, 0);
    });
    player.Wait(2).Capture("common");

    // Fourteen units in twelve rows: down twice reaches the end, a third does nothing.
    player.Click(SCROLL_X, 369).Click(SCROLL_X, 369).Click(SCROLL_X, 369).Wait(2).Do([] {
        EXPECT_EQ(gUnitEditorTop, 2);
        EXPECT_EQ(+gUnitEditorButtons[80].rect.top, 356 - 24) << "the thumb at the track's end";
    });
    player.Wait(2).Capture("scrolled-to-end");
    player.Click(SCROLL_X, 92).Wait(2).Do([] { EXPECT_EQ(gUnitEditorTop, 1); });
    // The arrows then act on the rows shown: row 0 is now list entry 1.
    player.Do([] { Listed(1).level = 2; });
    player.Click(LEVEL_UP_X, RowY(0)).Wait(1).Do([] { EXPECT_EQ(+Listed(1).level, 3); });
    // The track: a click near the top, then near the bottom.
    player.Click(SCROLL_X, 110).Wait(2).Do([] { EXPECT_EQ(gUnitEditorTop, 0); });
    player.Click(SCROLL_X, 345).Wait(2).Do([] { EXPECT_EQ(gUnitEditorTop, 2); });
    // The thumb dragged from the end to the middle of the track.
    player.Do([&player] {
        NullWindowSystem& w = player.platform().window;
        WindowMessage m;
        m.type = WM_MOUSE_MOVE;
        m.x = SCROLL_X;
        m.y = 340;
        w.Push(m);
        m.type = WM_LEFT_DOWN;
        w.Push(m);
        m.type = WM_MOUSE_MOVE;
        m.y = 260;
        w.Push(m);
        m.y = 210;
        w.Push(m);
    });
    // The hover of the held thumb comes at the hover pace, after the last move.
    player.Wait(20).Do([&player] {
        EXPECT_EQ(gUnitEditorTop, 1) << "the rows follow the thumb while it is held";
        EXPECT_EQ(+gUnitEditorButtons[80].rect.top, 210);
        WindowMessage m;
        m.type = WM_LEFT_UP;
        m.x = SCROLL_X;
        m.y = 210;
        player.platform().window.Push(m);
    });
    player.Wait(3).Do([] {
        EXPECT_EQ(gUnitEditorTop, 1);
        // Two positions on a track of 252 - 24 pixels: 113.5 pixels apart; the thumb
        // settles at the first one's place when the button is let go.
        EXPECT_EQ(+gUnitEditorButtons[80].rect.top, 105 + 113);
    });

    // OK goes back to the hex editor; the units keep the edit.
    player.Click(OK_X, OK_Y).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_HEX);
        EXPECT_STREQ(GetUnitName(&gUnits[0][4]), "Iron Guard");
        EXPECT_EQ(+gUnits[0][1].level, 3);
        EXPECT_EQ(+gUnits[0][14].maxStrength, 10);
    });
    // On the next visit the common values are shown again as they were left.
    player.Click(UNIT_BUTTON_X, UNIT_BUTTON_Y).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_UNIT);
        EXPECT_EQ(gUnitEditorTop, 0) << "the list starts at its top again";
        EXPECT_EQ(+gScenarioPlayers[0].commonStrength, 10);
    });
    player.Click(OK_X, OK_Y).Wait(4).Do([] { EXPECT_EQ(gGameMode, MODE_EDIT_HEX); });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    EXPECT_TRUE(keys.steps.empty()) << "every key of the entries was taken";
    EXPECT_EQ(keys.unanswered, 0) << "an entry waited for keys the walk did not give";
    if (oldName >= 0) FreeTextSlot(TEXT_UNIT_NAMES, oldName);
    ClearScenarioUnits();
}

// Three listed units: the rows below them show nothing, the scroll bar does nothing;
// the extremes given here are saved and come back from the file.
TEST(UnitEditorWalk, AShortListShowsEmptyRowsAndItsExtremesSurviveASave)
{
    HeadlessPlayer player(TestName());
    EntryKeys keys;
    keys.Attach(player);
    const std::string twenty = "Twentieth Lancers Bn";
    player.Wait(2).Do([] { HexEditorWithUnits(3, 0); });
    player.Wait(4).Click(UNIT_BUTTON_X, UNIT_BUTTON_Y).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_UNIT);
        ASSERT_EQ(gForcesListCount, 3);
        // A new scenario has given no common strength yet (0): its box stays empty,
        // while the common level 0 is a level like any other.
        EXPECT_EQ(+gScenarioPlayers[0].commonStrength, 0);
        EXPECT_FALSE(BoxPrintsSomething(75));
        EXPECT_TRUE(BoxPrintsSomething(72));
        gScenarioPlayers[0].commonStrength = 1;
        gScenarioPlayers[0].commonExperience = 0;
        RedrawHotspot(75);
    });
    // Common strength down from 1 to 10, common level down from 0 to 5; then row 1 up to
    // level 0 and strength 1, row 0 renamed with the longest name.
    player.Click(STRENGTH_DOWN_X, COMMON_Y).Click(LEVEL_DOWN_X, COMMON_Y);
    player.Click(LEVEL_UP_X, RowY(1)).Click(STRENGTH_UP_X, RowY(1)).Wait(2);
    keys.Retype(twenty + "xyz"); // the entry takes twenty characters
    player.Click(200, RowY(0)).Wait(4).Do([&] {
        EXPECT_EQ(std::string(GetUnitName(&Listed(0))), twenty);
    });
    player.Click(SCROLL_X, 369).Click(SCROLL_X, 345).Click(SCROLL_X, 92).Wait(4).Do([] {
        EXPECT_EQ(gUnitEditorTop, 0) << "twelve rows hold the list: nothing scrolls";
        EXPECT_EQ(+gUnitEditorButtons[80].rect.top, 105) << "the thumb stays at the top";
        // A row with a unit prints its values; a row without one prints nothing.
        EXPECT_TRUE(BoxPrintsSomething(0));
        EXPECT_TRUE(BoxPrintsSomething(36));
        for (int r = 3; r < 12; ++r) {
            SCOPED_TRACE(r);
            EXPECT_FALSE(BoxPrintsSomething(r)) << "level box";
            EXPECT_FALSE(BoxPrintsSomething(36 + r)) << "strength box";
        }
    });
    // Clicks on an empty row change nothing and open no entry.
    player.Click(LEVEL_UP_X, RowY(5)).Click(STRENGTH_DOWN_X, RowY(5)).Click(200, RowY(5)).Wait(2);
    player.Wait(2).Capture("short-list");
    player.Click(OK_X, OK_Y).Wait(4).Do([&] {
        EXPECT_EQ(gGameMode, MODE_EDIT_HEX);
        EXPECT_EQ(gTextEntryOpen, 0) << "an empty row opens no entry";
        gScenarioHeader.nameText = StoreTextLine(TEXT_SCENARIO, 0, "Extremes", 31);
        char path[MAX_PATH_CHARS];
        std::snprintf(path, sizeof path, "%s", (player.userDir() + "/extremes.scn").c_str());
        const std::string written = path; // the writer leaves its last file's name in path
        ASSERT_EQ(SaveScenarioFile(path, false), 1);
        ClearScenarioUnits();
        ASSERT_EQ(LoadScenarioFile(written.c_str(), false, true), 1) << gLastLoadError;
        EXPECT_EQ(+gScenarioPlayers[0].commonStrength, 10);
        EXPECT_EQ(+gScenarioPlayers[0].commonExperience, 5);
        const UnitRecord& a = gUnits[0][0];
        const UnitRecord& b = gUnits[0][1];
        const UnitRecord& c = gUnits[0][2];
        EXPECT_EQ(std::string(GetUnitName(&a)), twenty);
        EXPECT_EQ(+a.level, 5);
        EXPECT_EQ(+a.maxStrength, 10);
        EXPECT_EQ(+b.level, 0);
        EXPECT_EQ(+b.maxStrength, 1);
        EXPECT_EQ(+b.strength, 1);
        EXPECT_EQ(+c.level, 5);
        EXPECT_EQ(+c.strength, 10);
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    EXPECT_TRUE(keys.steps.empty());
    EXPECT_EQ(keys.unanswered, 0);
    ClearScenarioUnits();
}

} // namespace

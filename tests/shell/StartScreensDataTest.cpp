// Covers Src/shell/Mainmenu.cpp (its tables against the data set).
// The start screens' own tables against the data set: every picture a button can show,
// every fixed picture, text line and screen element they use exists.
#include <gtest/gtest.h>

#include "data/Files.h"
#include "data/Text.h"
#include "engine/Elements.h"
#include "engine/Hotspot.h"
#include "engine/Shape.h"
#include "platform/Kernel.h"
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

    for (int line : {START_CORNER_TEXT, TEXT_PAGE_FOOT_TEXT, 322, 444}) {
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

// Covers Src/engine/Draw.cpp (CheckEdgeScroll) with Src/shell/Mainscrn.cpp.
// The frame decision with edge scrolling.
#include <gtest/gtest.h>

#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"

// The frame decision is tested through the engine's globals: each case sets mode, pointer, scroll
// and the scroll noted for both buffers, calls CheckEdgeScroll, then checks the returned value, 1
// for a full frame. The table also checks the scroll left behind; the second test takes the
// reasons for a full frame other than the pointer. The globals outlive a test, so each ends by
// putting the mode back to 0.
TEST(EdgeScroll, ScrollsByTheStepWithinTheMapAndNeverBelowZero)
{
    // A pointer on an edge expects full = 1 even when the scroll cannot move, as at 1119. Steps
    // are cut at the stops: 1110 + 16 = 1126 becomes 1119.
    struct Case {
        const char* why;
        int mapW, mapH, scrollX, scrollY, mouseX, mouseY;
        uint8_t strategic, panels;
        int full, expectX, expectY;
    };
    // Viewport 0..799 x 22..571 (800 x 550), step 16. The right stop is map width - 800
    // - 1, the bottom one map height - 550 - 1.
    constexpr Case kCases[] = {
        {"left edge", 1920, 1920, 100, 0, 0, 300, 0, 0, 1, 84, 0},
        {"left edge near 0", 1920, 1920, 10, 0, 0, 300, 0, 0, 1, 0, 0},
        {"right edge at the stop", 1920, 1920, 1119, 0, 799, 300, 0, 0, 1, 1119, 0},
        {"right edge short of it", 1920, 1920, 1110, 0, 799, 300, 0, 0, 1, 1119, 0},
        {"top edge", 1920, 1920, 0, 40, 400, 0, 0, 0, 1, 0, 24},
        {"bottom edge", 1920, 1920, 0, 1360, 400, 599, 0, 0, 1, 0, 1369},
        {"picture narrower than the view", 680, 480, 0, 0, 799, 599, 0, 0, 1, 0, 0},
        {"pointer inside", 1920, 1920, 50, 50, 400, 300, 0, 0, 0, 50, 50},
        {"strategic view", 1920, 1920, 100, 0, 0, 300, 1, 0, 0, 100, 0},
        {"audio panel open", 1920, 1920, 100, 0, 0, 300, 0, PANEL_AUDIO, 0, 100, 0},
    };
    gGameMode = MODE_MAIN_MAP;
    gViewLeft = 0;
    gViewTop = 22;
    gViewRight = 799;
    gViewBottom = 571;
    gScrollStep = 16;
    gRedrawAll = 0;
    gAnimationBusy = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        gMapPixelWidth = int16_t(c.mapW);
        gMapPixelHeight = int16_t(c.mapH);
        gScrollX = int16_t(c.scrollX);
        gScrollY = int16_t(c.scrollY);
        gMouseX = c.mouseX;
        gMouseY = c.mouseY;
        gStrategicView = c.strategic;
        gPanelFlags = c.panels;
        // Equal buffers leave the pointer as the only cause of a 1. With the pointer inside, the
        // scroll is 50 against 5 here and 0 is still expected.
        gBufferScrollX[0] = gBufferScrollX[1] = 5;
        gBufferScrollY[0] = gBufferScrollY[1] = 5;
        EXPECT_EQ(CheckEdgeScroll(), c.full);
        EXPECT_EQ(gScrollX, c.expectX);
        EXPECT_EQ(gScrollY, c.expectY);
    }
    gStrategicView = 0;
    gPanelFlags = 0;
    gGameMode = 0;
}

TEST(EdgeScroll, BuffersThatShowDifferentScrollsAskForAFullFrame)
{
    gGameMode = MODE_MAIN_MAP;
    gMouseX = 400;
    gMouseY = 300;
    // Cleared so that only the differing buffers can give the first 1.
    gRedrawAll = 0;
    gBufferScrollX[0] = 0;
    gBufferScrollX[1] = 16;
    gBufferScrollY[0] = gBufferScrollY[1] = 0;
    EXPECT_EQ(CheckEdgeScroll(), 1);
    gGameMode = MODE_START_MENU; // no map: only a redraw request counts
    // The buffers still differ, 0 against 16, but outside the map that no longer counts.
    EXPECT_EQ(CheckEdgeScroll(), 0);
    gRedrawAll = 1;
    EXPECT_EQ(CheckEdgeScroll(), 1);
    gRedrawAll = 0;
    gGameMode = 0;
}

TEST(Endgame, ReturnsAtOnceWhenTheDisplayIsGone)
{
    // Nothing was started: no throw, no settings written.
    EXPECT_NO_THROW(endgame(__LINE__, __FILE__));
}

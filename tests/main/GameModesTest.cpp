// Covers the game-mode table as the start-up fills it, every layer's screens in it.
#include <gtest/gtest.h>

#include <string>

#include "editors/Hexdata.h"
#include "engine/Gui.h"
#include "shell/Mainscrn.h"

// The table as data: every mode but the text entry has an init; every drawn mode that
// is not an overlay has a draw; only the three overlays with a picture of their own
// have an overlay routine; modes that share a screen share its routines.
TEST(GameModes, RoutineTable)
{
    for (int mode = GAME_MODE_FIRST; mode <= GAME_MODE_LAST; ++mode) {
        SCOPED_TRACE(mode);
        const GameModeEntry& e = gGameModeTable[mode];
        EXPECT_EQ(e.init == nullptr, mode == MODE_TEXT_ENTRY);
        EXPECT_EQ(e.draw == nullptr, IsOverlayMode(mode));
        const bool hasOverlay = mode == 12 || mode == 28 || mode == 33;
        EXPECT_EQ(e.overlay != nullptr, hasOverlay);
    }
    struct Same {
        int a, b;
    };
    for (Same s : {Same{6, 7}, Same{6, 8}, Same{9, 10}, Same{9, 11}, Same{21, 22}, Same{5, 16},
                   Same{47, 50}, Same{30, 53}}) {
        SCOPED_TRACE(std::to_string(s.a) + " and " + std::to_string(s.b));
        EXPECT_EQ(gGameModeTable[s.a].init, gGameModeTable[s.b].init);
        EXPECT_EQ(gGameModeTable[s.a].draw, gGameModeTable[s.b].draw);
    }
    // The main screen's init serves the map modes and, oddly, the message box, which
    // installs its own buttons after it.
    for (int mode : {5, 16, 33, 35, 36})
        EXPECT_EQ(gGameModeTable[mode].init, InitMainScreen);
    for (int mode : {5, 13, 16, 26, 30, 35, 36, 47, 50, 52, 53})
        EXPECT_EQ(gGameModeTable[mode].draw, DrawMainScreen);
    EXPECT_EQ(gGameModeTable[MODE_EDIT_HEX_DATA].draw, UpdateEditorMapView);
}

// The game-mode switch: mode bookkeeping, the init and draw routines by mode, the
// overlay stack of the full redraw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/Hexdata.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "engine/Movie.h"
#include "platform/null/NullPlatform.h"
#include "rules/GameState.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"

namespace {

// What the recording routines saw, in call order: "init 5 (last 27)", "draw 5", ...
std::vector<std::string> gCalls;

template <int Mode> void RecordInit()
{
    gCalls.push_back("init " + std::to_string(Mode) + " (last " + std::to_string(gLastGameMode) +
                     ")");
}
template <int Mode> void RecordDraw()
{
    gCalls.push_back("draw " + std::to_string(Mode));
}
template <int Mode> void RecordOverlay()
{
    gCalls.push_back("overlay " + std::to_string(Mode));
}

// The timed wait's init records the screen that was up, as the wait does.
void RecordWaitInit()
{
    gModalBaseMode = gLastGameMode;
    gCalls.push_back("init 27");
}

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        for (int i = 0; i <= GAME_MODE_LAST; ++i)
            saved[i] = gGameModeTable[i];
        gGameModeTable[MODE_START_MENU] = {RecordInit<2>, RecordDraw<2>, nullptr};
        gGameModeTable[MODE_MAIN_MAP] = {RecordInit<5>, RecordDraw<5>, nullptr};
        gGameModeTable[MODE_OPTIONS_MENU] = {RecordInit<12>, nullptr, RecordOverlay<12>};
        gGameModeTable[MODE_WAIT] = {RecordWaitInit, nullptr, nullptr};
        gGameModeTable[MODE_PROMPT] = {RecordInit<28>, nullptr, RecordOverlay<28>};
        gGameModeTable[MODE_MESSAGE_BOX] = {RecordInit<33>, nullptr, RecordOverlay<33>};
        gGameMode = MODE_START_MENU;
        gLastGameMode = 0;
        gModalBaseMode = 0;
        gAppActive = 1;
        gRedrawAll = 0;
        gRedrawBackground = 0;
        gCalls.clear();
    }
    void TearDown() override
    {
        for (int i = 0; i <= GAME_MODE_LAST; ++i)
            gGameModeTable[i] = saved[i];
        SetHotspotList(nullptr);
        gAppActive = 0;
        ReleaseFrameSurfaces();
        SetPlatformServices({});
    }

    NullPlatform platform;
    GameModeEntry saved[GAME_MODE_LAST + 1];
};

using Calls = std::vector<std::string>;

// The numbers the screens and the network compare against.
static_assert(MODE_MAP_BACKDROP == 1 && MODE_MAIN_MAP == 5 && MODE_OPTIONS_MENU == 12);
static_assert(MODE_DEPLOY == 26 && MODE_WAIT == 27 && MODE_TEXT_ENTRY == 29);
static_assert(MODE_MESSAGE_BOX == 33 && MODE_EDIT_MAP == 49 && MODE_EDIT_HEX_DATA == 51);
static_assert(MODE_MOVIE == 53);

TEST(GameModes, Overlays)
{
    for (int mode = 0; mode <= 60; ++mode) {
        SCOPED_TRACE(mode);
        const bool overlay = mode == 12 || mode == 27 || mode == 28 || mode == 29 || mode == 33;
        EXPECT_EQ(IsOverlayMode(mode), overlay);
    }
}

TEST_F(GuiTest, SwitchStoresTheOldModeAndRunsTheInit)
{
    gDirtyOverflow = 0;
    SetGameMode(MODE_MAIN_MAP, 0);
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    EXPECT_EQ(gLastGameMode, MODE_START_MENU);
    EXPECT_EQ(gDirtyOverflow, 1);
    EXPECT_EQ(gCalls, (Calls{"init 5 (last 2)"}));
}

TEST_F(GuiTest, SwitchWithRedrawDrawsAtOnce)
{
    SetGameMode(MODE_MAIN_MAP, 1);
    EXPECT_EQ(gCalls, (Calls{"init 5 (last 2)", "draw 5"}));
    EXPECT_EQ(gRedrawBackground, 1); // the screen repaints its backdrop
    EXPECT_EQ(gRedrawAll, 0);        // cleared by the redraw that served it
}

TEST_F(GuiTest, SwitchToTheCurrentModeDoesNothing)
{
    SetGameMode(MODE_MAIN_MAP, 0);
    gCalls.clear();
    SetGameMode(MODE_MAIN_MAP, 1);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(gLastGameMode, MODE_START_MENU);
}

// The wait from the main map: its end enters the main map again, whose init sees the
// wait as the previous mode (so a screen can keep its state), and the loop's final
// step leaves 5 and 5.
TEST_F(GuiTest, WaitOverlayRoundTrip)
{
    SetGameMode(MODE_MAIN_MAP, 0);
    gCalls.clear();
    SetGameMode(MODE_WAIT, 0);
    EXPECT_EQ(gModalBaseMode, MODE_MAIN_MAP);
    RestoreLastGameMode();
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    EXPECT_EQ(gLastGameMode, MODE_WAIT);
    EXPECT_EQ(gRedrawAll, 1);
    gLastGameMode = gModalBaseMode;
    EXPECT_EQ(gLastGameMode, MODE_MAIN_MAP);
    EXPECT_EQ(gCalls, (Calls{"init 27", "init 5 (last 27)"}));
}

// The text entry has no init: entering it leaves the screen's buttons as they are,
// and leaving it runs the screen's init with 29 as the previous mode.
TEST_F(GuiTest, TextEntryHasNoInit)
{
    SetGameMode(MODE_MAIN_MAP, 0);
    gCalls.clear();
    gModalBaseMode = gLastGameMode;
    SetGameMode(MODE_TEXT_ENTRY, 0);
    EXPECT_TRUE(gCalls.empty());
    RestoreLastGameMode();
    gLastGameMode = gModalBaseMode;
    EXPECT_EQ(gCalls, (Calls{"init 5 (last 29)"}));
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    EXPECT_EQ(gLastGameMode, MODE_START_MENU);
}

TEST_F(GuiTest, DrawScreenDrawsTheBaseUnderAnOverlay)
{
    struct Case {
        int mode, last, modalBase;
        Calls expected;
        const char* why;
    };
    const Case cases[] = {
        {5, 2, 0, {"draw 5"}, "a plain screen"},
        {28, 5, 5, {"draw 5", "overlay 28"}, "the prompt over the main map"},
        {12, 5, 0, {"draw 5", "overlay 12"}, "the options menu over the main map"},
        {27, 5, 5, {"draw 5"}, "the wait draws only its base"},
        {29, 2, 0, {"draw 2"}, "the text entry draws only its base"},
        {33, 5, 5, {"draw 5", "overlay 33"}, "the message box"},
        {28, 12, 5, {"draw 5", "overlay 12", "overlay 28"}, "the exit prompt over the options"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gGameMode = c.mode;
        gLastGameMode = c.last;
        gModalBaseMode = c.modalBase;
        gCalls.clear();
        gRedrawAll = 1;
        const int32_t frames = gFrameCount;
        EXPECT_EQ(DrawScreen(), 1);
        EXPECT_EQ(gCalls, c.expected);
        EXPECT_EQ(gFrameCount, frames + 1); // ends in one flip
        EXPECT_EQ(gRedrawAll, 0);
    }
}

TEST_F(GuiTest, NothingIsDrawnWhileInactive)
{
    gGameMode = MODE_MAIN_MAP;
    gAppActive = 0;
    gRedrawAll = 1;
    const int32_t frames = gFrameCount;
    EXPECT_EQ(DrawScreen(), 0);
    EXPECT_EQ(InvalidateScreen(1), 0);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(gFrameCount, frames);
    EXPECT_EQ(gRedrawAll, 1);
}

TEST_F(GuiTest, InvalidateScreenRequestsAFullRedraw)
{
    gGameMode = MODE_MAIN_MAP;
    gDirtyOverflow = 0;
    EXPECT_EQ(InvalidateScreen(0), 1);
    EXPECT_EQ(gRedrawAll, 1);
    EXPECT_EQ(gRedrawBackground, 1);
    EXPECT_EQ(gDirtyOverflow, 1);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(InvalidateScreen(1), 1);
    EXPECT_EQ(gCalls, (Calls{"draw 5"}));
}

// The bare map backdrop: the buffer about to be shown remembers the scroll position
// it was drawn at, and the buttons of the screen under it stop reacting until that
// screen installs its table again.
TEST_F(GuiTest, MapBackdrop)
{
    static HotspotRecord table[] = {
        {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE,
         {0, 0, 99, 99},
         -1,
         -1,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr},
        HOTSPOT_TABLE_END,
    };
    SetHotspotList(table);
    ASSERT_EQ(scanbuttons(SCAN_QUERY, 50, 50), 1);

    gScrollX = 120;
    gScrollY = 48;
    const int16_t drawnInto = gBackBufferIndex;
    SetGameMode(MODE_MAP_BACKDROP, 1);
    EXPECT_EQ(gHotspotCount, -1);
    EXPECT_EQ(scanbuttons(SCAN_QUERY, 50, 50), 0);
    EXPECT_EQ(scanbuttons(SCAN_LEFT_DOWN, 50, 50), 0);
    EXPECT_EQ(gBufferScrollX[drawnInto], 120);
    EXPECT_EQ(gBufferScrollY[drawnInto], 48);

    SetHotspotList(table);
    EXPECT_EQ(gHotspotCount, 1);
    EXPECT_EQ(scanbuttons(SCAN_QUERY, 50, 50), 1);
    gScrollX = gScrollY = 0;
}

TEST_F(GuiTest, EditorDeploymentModesRelaxPlacement)
{
    for (int mode : {MODE_EDIT_DEPLOY, MODE_EDIT_HEX_DEPLOY}) {
        SCOPED_TRACE(mode);
        gEditorDeploy = 0;
        SetGameMode(mode, 0);
        EXPECT_EQ(gEditorDeploy, 1);
        SetGameMode(MODE_START_MENU, 0);
    }
    gEditorDeploy = 0;
    SetGameMode(MODE_DEPLOY, 0);
    EXPECT_EQ(gEditorDeploy, 0);
}

TEST(GameModes, NumbersOutsideTheTableFallBackToTheMainScreen)
{
    for (int mode : {0, -1, 54, 1000}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(GameModeInit(mode), InitMainScreen);
        EXPECT_EQ(GameModeDraw(mode), DrawMainScreen);
    }
    // 52 and 53 have inits of their own but draw the main screen.
    EXPECT_EQ(GameModeInit(MODE_MOVIE), InitMovieScreen);
    EXPECT_EQ(GameModeDraw(MODE_STUB_52), DrawMainScreen);
    EXPECT_EQ(GameModeDraw(MODE_MOVIE), DrawMainScreen);
    EXPECT_EQ(GameModeDraw(MODE_EDIT_HEX_DATA), UpdateEditorMapView);
}

} // namespace

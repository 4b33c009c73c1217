// The software cursor over the frame, the wait cursor turned by the loaders' tick, and
// the clock thread: its passes on a manual clock, then the thread itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/Files.h"
#include "data/LoadError.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Shape.h"
#include "engine/ShapeWriter.h"
#include "engine/TextDraw.h"
#include "platform/null/NullPlatform.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

namespace {

constexpr uint16_t BACK = 0x0010;
constexpr uint16_t ARROW = 0xF800;

class CursorFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        gAppActive = 1;
        // Frames 0..10 of 80 × 60 and frame 1 of 60 × 50, all solid.
        std::vector<ShapeWriterImage> images(11);
        for (size_t i = 0; i < images.size(); ++i) {
            images[i].width = i == 1 ? 60 : 80;
            images[i].height = i == 1 ? 50 : 60;
            images[i].pixels.assign(size_t(images[i].width * images[i].height),
                                    uint16_t(ARROW + i));
        }
        file = BuildShapeFile(images);
        ASSERT_EQ(LoadShapeSetFromMemory(file.data(), uint32_t(file.size()), &gShapesMouse), 1);
        gCursorShape = -1;
        gCursorSaved = 0;
        gMouseButtonDown = gRightButtonDown = 0; // whatever a test before left pressed
        // Nothing else the overlay pass would draw: no label, no clock or chat button
        // waiting to be drawn again, no screen that shows the clock.
        gFloatingTexts[0].active = 0;
        gLabelSaved = 0;
        gClockOutputs.turnClockRedraw = 0;
        gClockOutputs.chatButtonRedraw = 0;
        gGameMode = gLastGameMode = 0;
        SetCursorShape(CURSOR_ARROW);
        std::fill(gBackSurface->pixels.begin(), gBackSurface->pixels.end(), BACK);
        ClearDirtyRects();
    }
    void TearDown() override
    {
        StopClockThread();
        SetCursorShape(CURSOR_ARROW);
        FreeShapeSet(&gShapesMouse);
        gCursorPicture = nullptr;
        gCursorComposeView.surface = nullptr;
        gCursorShape = -1;
        ReleaseFrameSurfaces();
        DDReleaseAll();
        SetPlatformServices({});
        gAppActive = 0;
        gMouseButtonDown = 0;
        gNetworkGame = 0;
        gScenarioInPlay = 0;
        gScenarioResult = 255;
        gTurnClockOn = 0;
        gTurnTimeUp = 0;
        gRepeatPress = 0;
        gRepeatButton = -1;
        gActiveButton = -1;
        SetHotspotList(nullptr);
    }
    uint16_t Back(int x, int y) const { return gBackSurface->row(y)[x]; }
    // A network game goes on, with the slot on turn.
    static void InAGame(uint8_t mySlot, int16_t onTurn)
    {
        gNetworkGame = 1;
        gScenarioInPlay = 1;
        gScenarioResult = 255;
        gMyPlayerSlot = mySlot;
        gCurrentPlayer = onTurn;
    }

    // A button that repeats while held, and one that does not.
    HotspotRecord buttons[3] = {
        {HOTSPOT_ACTIVE | HOTSPOT_REPEAT,
         {0, 0, 50, 50},
         -1,
         -1,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         nullptr},
        {HOTSPOT_ACTIVE, {60, 0, 90, 50}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr},
        HOTSPOT_TABLE_END,
    };

    NullPlatform platform;
    std::vector<uint8_t> file;
};

TEST_F(CursorFixture, OverlaySavesDrawsAndRestoresClippedToTheScreen)
{
    struct Case {
        int x, y;
        PixelRect saved;
    } const cases[] = {
        {5, 5, {5, 5, 85, 65}}, {790, 590, {790, 590, 800, 600}}, // 10 × 10 left on the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        gMouseX = c.x;
        gMouseY = c.y;
        DrawCursorOverlay();
        EXPECT_EQ(gCursorSaved, 1);
        EXPECT_EQ(gCursorOverlay.cursorRect.left, c.saved.left);
        EXPECT_EQ(gCursorOverlay.cursorRect.top, c.saved.top);
        EXPECT_EQ(gCursorOverlay.cursorRect.right, c.saved.right);
        EXPECT_EQ(gCursorOverlay.cursorRect.bottom, c.saved.bottom);
        EXPECT_EQ(Back(c.x, c.y), ARROW);
        EXPECT_EQ(Back(c.x - 1, c.y), BACK);
        // The picture's last column and row are outside its source rectangle.
        EXPECT_EQ(Back(std::min(c.x + 78, 799), std::min(c.y + 58, 599)), ARROW);
        DrawCursorOverlay(); // already saved: nothing moves
        RestoreCursorOverlay();
        EXPECT_EQ(gCursorSaved, 0);
        EXPECT_EQ(Back(c.x, c.y), BACK);
        ASSERT_EQ(gDirtyRectCount, 1);
        EXPECT_EQ(gDirtyRects[0].left, c.saved.left);
        EXPECT_EQ(gDirtyRects[0].right, c.saved.right);
        ClearDirtyRects();
    }
}

TEST_F(CursorFixture, AttackAndMoveFramesPointWithTheirCentre)
{
    SetCursorShape(CURSOR_ATTACK);
    EXPECT_EQ(gCursorHotX, 30);
    EXPECT_EQ(gCursorHotY, 25);
    gMouseX = 400;
    gMouseY = 300;
    DrawCursorOverlay();
    EXPECT_EQ(Back(370, 275), ARROW + 1);
    EXPECT_EQ(Back(369, 275), BACK);
    RestoreCursorOverlay();
    SetCursorShape(4);
    EXPECT_EQ(gCursorHotX, 0);
    EXPECT_EQ(gCursorHotY, 0);
}

// --- Clock passes on a manual clock --------------------------------------------------------------

TEST_F(CursorFixture, TurnClockCountsDownAndRunsOut)
{
    InAGame(0, 0);
    gGameMode = MODE_MAIN_MAP;
    PublishClockInputs();
    SetTurnClock(3);
    EXPECT_EQ(gTurnClockOn, 3);

    uint32_t now = 5000;
    EXPECT_EQ(ClockThreadPass(now, 400), 1000u);
    EXPECT_EQ(gTurnClockMinutes, 3); // shows 3:00
    EXPECT_EQ(gTurnClockSeconds, 0);
    ClockThreadPass(now + 1000, 1000); // not more than a second yet
    EXPECT_EQ(gTurnClockSeconds, 0);
    now += 1001;
    ClockThreadPass(now, 1000);
    EXPECT_EQ(gTurnClockMinutes, 2);
    EXPECT_EQ(gTurnClockSeconds, 59); // shows 2:59
    EXPECT_EQ(gClockOutputs.turnClockRedraw.exchange(0), 1);

    int passes = 1;
    while (!gTurnTimeUp && passes < 1000) {
        now += 1001;
        ClockThreadPass(now, 1000);
        ++passes;
    }
    EXPECT_EQ(gTurnTimeUp, 1);
    EXPECT_EQ(gTurnClockOn, 0);
    EXPECT_EQ(passes, 3 * 60 + 1); // 2:59 ... 0:00, then below it
    gGameMode = 0;
}

// A clock is stopped by a limit of none and by the end of its game here, whatever ended
// it; once stopped, no time passing raises a time-up.
TEST_F(CursorFixture, TurnClockStopsAtALimitOfNoneAndWithItsGame)
{
    struct Case {
        const char* why;
        void (*end)();
    };
    static const Case kCases[] = {
        {"a limit of none", [] { SetTurnClock(0); }},
        {"the game's result", [] { gScenarioResult = 0; }},
        {"the game left for the room", [] { gScenarioInPlay = 0; }},
        {"the session closed", [] { gNetworkGame = 0; }},
    };
    uint32_t now = 1000;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        InAGame(0, 0);
        PublishClockInputs();
        SetTurnClock(1);
        ClockThreadPass(now, 1000);
        ClockThreadPass(now += 2000, 1000);
        ASSERT_EQ(gTurnClockSeconds, 58) << "the clock runs";
        c.end();
        PublishClockInputs();
        EXPECT_EQ(gTurnClockOn, 0);
        ClockThreadPass(now += 120000, 1000);
        EXPECT_EQ(gTurnTimeUp.load(), 0);
        EXPECT_EQ(gTurnClockSeconds, 58) << "a stopped clock stands";
        EXPECT_FALSE(TurnClockRunsHere());
        // The next game's turn, without a limit, has no clock either.
        InAGame(0, 0);
        SetTurnClock(0);
        PublishClockInputs();
        ClockThreadPass(now += 120000, 1000);
        EXPECT_EQ(gTurnTimeUp.load(), 0);
        EXPECT_FALSE(TurnClockRunsHere());
    }
    // A time-up raised for the last turn does not end the next one.
    gTurnTimeUp = 1;
    SetTurnClock(2);
    EXPECT_EQ(gTurnTimeUp.load(), 0);
}

TEST_F(CursorFixture, TurnClockTakesOffEveryMinuteOfALongPause)
{
    InAGame(0, 0);
    PublishClockInputs();
    SetTurnClock(3); // 3:00
    ClockThreadPass(1000, 1000);
    ClockThreadPass(1000 + 130000, 1000); // 2:10 later
    EXPECT_EQ(gTurnClockMinutes, 0);
    EXPECT_EQ(gTurnClockSeconds, 50);
    EXPECT_EQ(gTurnClockOn, 3);
    EXPECT_EQ(gTurnTimeUp, 0);

    ClockThreadPass(1000 + 130000 + 200000, 1000); // far past the end
    EXPECT_EQ(gTurnTimeUp.exchange(0), 1);
    EXPECT_EQ(gTurnClockOn, 0);
    EXPECT_GE(gTurnClockSeconds, 0);
}

TEST_F(CursorFixture, TurnClockStandsWhileAnotherSlotIsOnTurn)
{
    InAGame(1, 0);
    PublishClockInputs();
    SetTurnClock(2);
    EXPECT_EQ(ClockThreadPass(10000, 400), 400u); // the pause is left as it was
    ClockThreadPass(20000, 400);
    EXPECT_EQ(gTurnClockMinutes, 2);
    EXPECT_EQ(gTurnClockSeconds, 0);
}

TEST_F(CursorFixture, HeldRepeatButtonRepeatsAfter400ThenEvery100)
{
    SetHotspotList(buttons);
    gMouseButtonDown = 1;
    gActiveButton = 0;
    PublishClockInputs();
    EXPECT_EQ(ClockThreadPass(0, 1000), 400u);
    EXPECT_EQ(gRepeatPress, 0);
    EXPECT_EQ(ClockThreadPass(400, 400), 100u);
    EXPECT_EQ(gRepeatPress.exchange(0), 1);
    EXPECT_EQ(ClockThreadPass(500, 100), 100u);
    EXPECT_EQ(gRepeatPress.exchange(0), 1);

    // A held button without the repeat flag: the same timing, no presses.
    gActiveButton = 1;
    PublishClockInputs();
    EXPECT_EQ(ClockThreadPass(600, 100), 400u);
    EXPECT_EQ(ClockThreadPass(1000, 400), 100u);
    EXPECT_EQ(gRepeatPress, 0);

    // Released, or held over no entry of the table: forgotten, pause kept.
    gActiveButton = 5;
    PublishClockInputs();
    EXPECT_EQ(ClockThreadPass(1100, 100), 100u);
    EXPECT_EQ(gRepeatButton, -1);
    gActiveButton = 0;
    gMouseButtonDown = 0;
    PublishClockInputs();
    ClockThreadPass(1200, 100);
    EXPECT_EQ(gRepeatButton, -1);
}

// --- The thread itself
// ----------------------------------------------------------------------------

template <typename Pred> bool WaitFor(Pred done)
{
    for (int i = 0; i < 300 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST_F(CursorFixture, ClockThreadRepeatsAndCountsAndOutlivesASwitchAway)
{
    SetHotspotList(buttons);
    gMouseButtonDown = 1;
    gActiveButton = 0;
    InAGame(0, 0);
    platform.clock.now = 1000;
    StartClockThread(&platform.window);
    StartClockThread(); // one thread only
    EXPECT_TRUE(ClockThreadRunning());
    EXPECT_TRUE(WaitFor([] { return gRepeatPress.load() == 1; }));
    // A request raised ends the main loop's rest, so it is served at once.
    EXPECT_TRUE(WaitFor([&] { return platform.window.woken.load(); }));

    // Switched away and back: the thread idles, then works again.
    gAppActive = 0;
    PublishClockInputs();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    gAppActive = 1;
    SetTurnClock(1);
    PublishClockInputs();
    gMouseButtonDown = 0;
    PublishClockInputs();
    // The thread's first pass notes when the clock started; only then does time pass.
    EXPECT_TRUE(WaitFor([] { return gTurnClockLastTick.load() != 0; }));
    platform.clock.Advance(1500);
    EXPECT_TRUE(WaitFor([] { return gTurnClockMinutes.load() == 0; })); // 1:00 to 0:5x
    gRepeatPress = 0;
    gClockOutputs.turnClockRedraw = 0;
    platform.window.woken = false;
    platform.clock.Advance(60000);
    EXPECT_TRUE(WaitFor([] { return gTurnTimeUp.load() == 1; }));
    EXPECT_TRUE(WaitFor([&] { return platform.window.woken.load(); }));

    StopClockThread();
    EXPECT_FALSE(ClockThreadRunning());
}

} // namespace

namespace {

// The data set's cursor pictures: every frame a screen selects, each within what the
// overlay saves (80 × 60) and the attack frame within its 60 × 50 source; a picture of
// them all is kept.
TEST(CursorDataSet, EveryFrameIsThereAndFitsTheOverlay)
{
    NullPlatform platform;
    SetPlatformServices(platform.Services());
    ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
    const std::string archive = GamePath(DatasetDir() + "corvex.dat");
    ASSERT_EQ(InitFastFile(archive.c_str(), 10), 1) << gLastLoadError;
    ShapeSet set{};
    ASSERT_EQ(LoadShapeFile("mouse.s16", &set), 1) << gLastLoadError;
    ASSERT_GE(set.count, 36u);
    std::fill(gBackSurface->pixels.begin(), gBackSurface->pixels.end(), uint16_t(0x4A69));
    for (uint32_t f = 0; f < set.count; ++f) {
        SCOPED_TRACE(f);
        const ShapeImage& img = set.images[f];
        EXPECT_LE(img.width, f == 1 ? 60 : 80);
        EXPECT_LE(img.height, f == 1 ? 50 : 60);
        int drawn = 0;
        for (uint16_t p : img.surface->pixels)
            drawn += p != COLOR_KEY_565;
        EXPECT_GT(drawn, 10);
        DrawShapeImage(&gBackView, &set, int(f), 20 + int(f % 9) * 85, 20 + int(f / 9) * 70,
                       BLT_WAIT | BLT_KEYSRC, nullptr);
    }
    WriteScreenPng(ArtefactFolder("CursorTest") + "mouse.png");
    FreeShapeSet(&set);
    CloseFastFile();
    ReleaseFrameSurfaces();
    DDReleaseAll();
    SetPlatformServices({});
}

TEST_F(CursorFixture, FreedMouseShapesAreNeverDrawnAndALoadedSetGivesTheSameFrameAnew)
{
    FreeAllShapes();
    EXPECT_EQ(gCursorPicture, nullptr);
    gMouseX = gMouseY = 100;
    DrawCursorOverlay();
    EXPECT_EQ(Back(100, 100), BACK) << "no picture of the freed set";
    EXPECT_EQ(gCursorSaved, 0);

    // The same frame number again, from a set in other colours: its picture is the new
    // set's, not the one freed before.
    std::vector<ShapeWriterImage> images(1);
    images[0].width = 80;
    images[0].height = 60;
    images[0].pixels.assign(80 * 60, uint16_t(ARROW + 20));
    file = BuildShapeFile(images);
    ASSERT_EQ(LoadShapeSetFromMemory(file.data(), uint32_t(file.size()), &gShapesMouse), 1);
    SetCursorShape(CURSOR_ARROW);
    EXPECT_EQ(gCursorPicture, gShapesMouse.images[CURSOR_ARROW].surface);
    DrawCursorOverlay();
    EXPECT_EQ(Back(100, 100), ARROW + 20);
    RestoreCursorOverlay();
}

int gClicks = 0;
void CountClick()
{
    ++gClicks;
}

TEST_F(CursorFixture, WaitCursorTurnsOnTheLoadersTickAndDropsInput)
{
    HotspotRecord table[] = {
        {HOTSPOT_ACTIVE,
         {0, 0, 799, 599},
         -1,
         -1,
         nullptr,
         nullptr,
         CountClick,
         CountClick,
         nullptr},
        HOTSPOT_TABLE_END,
    };
    SetHotspotList(table);
    gClicks = 0;
    StartWaitCursor();
    EXPECT_EQ(gCursorShape, 3);
    EXPECT_EQ(platform.window.mouseX, 400);
    EXPECT_EQ(platform.window.mouseY, 300);

    platform.window.PushClick(100, 100);
    platform.window.PushKey('q');
    const size_t waiting = platform.window.queue.size();
    CursorTimerProc(); // too early: nothing
    EXPECT_EQ(gCursorShape, 3);
    EXPECT_EQ(platform.window.queue.size(), waiting);

    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        platform.clock.Advance(100);
        CursorTimerProc();
        frames.push_back(gCursorShape);
    }
    EXPECT_EQ(frames, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 3, 4}));
    EXPECT_TRUE(platform.window.queue.empty());
    EXPECT_EQ(gMouseX, 100); // the move was taken
    EXPECT_EQ(gClicks, 0);   // the click was not
    EXPECT_EQ(gMouseButtonDown, 0);

    SetCursorShape(CURSOR_ARROW); // the load is done
    EXPECT_EQ(gWaitCursorTimer.id, 0u);
    platform.clock.Advance(500);
    CursorTimerProc();
    EXPECT_EQ(gCursorShape, CURSOR_ARROW);
}

} // namespace

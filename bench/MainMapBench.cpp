// The main map's costs, on the data set's first scenario: one step of a moving sprite,
// a full frame with 400 unit objects on the null platform, and the processor time of
// the main map standing idle under SDL's dummy video driver (5 seconds of wall time,
// as a share of one core).
//
// The first two run inside the real program (start-up, data set, surfaces, shapes) on
// the null platform: the benchmark loop runs as a step of the headless player's
// script, between two passes of the main loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "IdleWindow.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "platform/Platform.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Kolvar97.h"
#include "support/HeadlessPlayer.h"

namespace {

// Loads "dunmere.scn" as a new game does and opens the main map on it, the local player
// 0 on turn, the view between the bars, every unit seen. False with the reason in
// gLastLoadError.
bool EnterDefaultScenario()
{
    gGameState = GameState{};
    gNetworkGame = 0;
    gCampaignGame = 0;
    gMyPlayerSlot = 255;
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    if (LoadScenarioFile(path, false, true) != 1) return false;
    for (PlayerRecord& p : gPlayerTable)
        p.computer = 0;
    gFogOfWar = 0;
    gTurnNumber = 1;
    gCurrentPlayer = 0;
    gViewerSide = gPlayerTable[0].side;
    SetMapViewport(0, 22, 799, 571, 0);
    gScrollX = gScrollY = 0;
    DrawMapObjects(1, 0);
    SetGameMode(MODE_MAIN_MAP, 1);
    // The pointer rests in the middle of the view, where it scrolls nothing.
    gMouseX = 400;
    gMouseY = 300;
    return true;
}

// Fills the four player slots up to 100 units each, every unit on a hex of its own, so
// that all 400 map objects are in use. Returns the objects in use.
int FillTo400Units()
{
    // Copies of the scenario's own units, so every shape and picture is one the data
    // set holds.
    const UnitRecord* models[2] = {nullptr, nullptr};
    for (const UnitRecord& u : gUnits[0])
        if (u.status == UNIT_STATUS_ON_MAP) models[0] = models[0] ? models[0] : &u;
    for (const UnitRecord& u : gUnits[1])
        if (u.status == UNIT_STATUS_ON_MAP) models[1] = models[1] ? models[1] : &u;
    if (!models[0] || !models[1]) return 0;
    const UnitRecord model0 = *models[0], model1 = *models[1];
    int column = 0, row = 0;
    auto nextFreeHex = [&]() {
        for (; row < gMapRows; ++row, column = 0)
            for (; column < gMapColumns; ++column)
                if (gUnitMap[row][column].groundPlayer > 3) return true;
        return false;
    };
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (int ix = 0; ix < MAX_UNITS_PER_PLAYER; ++ix) {
            if (gUnits[p][ix].status != UNIT_STATUS_FREE) continue;
            if (!nextFreeHex()) break;
            UnitRecord& u = gUnits[p][ix];
            u = (p % 2) ? model1 : model0;
            u.x = uint16_t(column);
            u.y = uint16_t(row);
            u.status = UNIT_STATUS_ON_MAP;
            u.arrivalTurn = 0;
            u.leaderSlot = 0;
            if (!SetupUnitMapObject(p, ix, RESET_VALUES)) u.status = UNIT_STATUS_FREE;
        }
    int used = 0;
    for (const MapObject& o : gMapObjects)
        if (o.flags & OBJECT_ALLOCATED) ++used;
    return used;
}

// Runs fn in the program on the null platform once start-up has shown the start menu;
// fn runs the benchmark loop, or skips with its reason and returns false.
template <typename Fn> void RunInProgram(benchmark::State& state, Fn fn)
{
    HeadlessPlayer player("MainMapBench");
    bool reached = false;
    player.Wait(2)
        .Do([&] {
            reached = true;
            fn();
        })
        .Close();
    const int code = player.Run();
    if (!reached)
        state.SkipWithError("the program did not reach its start menu");
    else if (code != EXIT_QUIT)
        state.SkipWithError("the program did not end cleanly");
}

// One step of a unit sprite moving along its path, and the animation layer putting the
// map back under it and drawing it at its new place in the viewport. The path runs
// across eight hexes and starts again at its end.
void BM_MovingSpriteStep(benchmark::State& state)
{
    RunInProgram(state, [&] {
        if (!EnterDefaultScenario()) {
            state.SkipWithError(gLastLoadError);
            return;
        }
        UnitRecord* unit = nullptr;
        for (UnitRecord& u : gUnits[0])
            if (!unit && u.status == UNIT_STATUS_ON_MAP && u.mapObject >= 0) unit = &u;
        if (!unit) {
            state.SkipWithError("no unit of player 0 on the map");
            return;
        }
        const int object = unit->mapObject;
        const int toColumn = unit->x + 8 < gMapColumns ? unit->x + 8 : unit->x - 8;
        ClearPathSlot(0);
        gMovePaths[0].object = int16_t(object);
        BuildHexMoveSegment(0, unit->x, unit->y, toColumn, unit->y);
        ActivateSprite(object, 1);
        ScrollToObject(object, true);
        MapObject& o = gMapObjects[object];
        const int16_t startX = o.x, startY = o.y;
        if (gMovePaths[0].steps <= 0) {
            state.SkipWithError("no path was built");
            return;
        }
        for (auto _ : state) {
            gFrameTime += MOVE_STEP_DELAY_MS;
            if (StepMovingSprites() == 0) {
                o.x = startX;
                o.y = startY;
                gPathStepIndex[0] = 0;
                StepMovingSprites();
            }
            DrawAnimationLayer();
        }
        state.counters["path_steps"] = gMovePaths[0].steps;
        DeactivateSprite(object);
        ClearPathSlot(0);
    });
}
BENCHMARK(BM_MovingSpriteStep)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// A full main-map frame, as after a move: every one of the 400 unit objects put back
// and drawn again on the map with the hex markers, then the screen redrawn through the
// main map's own draw (map view, moving sprites, bars) and flipped, which presents.
void BM_MainMapFullFrame(benchmark::State& state)
{
    RunInProgram(state, [&] {
        if (!EnterDefaultScenario()) {
            state.SkipWithError(gLastLoadError);
            return;
        }
        const int objects = FillTo400Units();
        DrawMapObjects(0, 0);
        for (auto _ : state) {
            RestoreObjectBackBuffers();
            DrawAllHexMarkers();
            DrawMapObjects(1, 0);
            gRedrawAll = 1;
            gRedrawBackground = 1;
            DrawScreen();
        }
        state.counters["objects"] = objects;
    });
}
BENCHMARK(BM_MainMapFullFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The timed window, and how far the benchmark got on it.
struct MainMapTimedWindow : TimedWindow {
    using TimedWindow::TimedWindow;
    bool m_entered = false;
    bool m_failed = false;
};
MainMapTimedWindow* gTimed = nullptr;

// From the start menu straight into the scenario's main map; the idle span starts once
// the main map has been drawn whole.
void EnterMainMapThenIdle()
{
    if (!gTimed || gTimed->m_idleSince || gTimed->m_failed) return;
    if (!gTimed->m_entered && gGameMode == MODE_START_MENU) {
        gTimed->m_entered = true;
        if (!EnterDefaultScenario()) {
            gTimed->m_failed = true;
            gTimed->PostQuit(0);
        }
        return;
    }
    if (gTimed->m_entered && gGameMode == MODE_MAIN_MAP && !gRedrawAll)
        gTimed->StartIdle(5'000'000'000LL);
}

// Runs the game to its resting main map on the SDL set the environment chooses and
// reports the processor time of five seconds there.
void RunIdleMainMap(benchmark::State& state)
{
    TempDir user;
    for (auto _ : state) {
        PlatformSet sdl = CreateSdlPlatformSet();
        MainMapTimedWindow window(sdl.window.get());
        gTimed = &window;
        const int code = RunBehindTimedWindow(window, sdl, user.path(), EnterMainMapThenIdle);
        gTimed = nullptr;
        if (window.m_failed) {
            state.SkipWithError(gLastLoadError);
            return;
        }
        if (code != EXIT_QUIT || !window.m_closed) {
            state.SkipWithError("the game did not run to its idle main map");
            return;
        }
        ReportIdleShare(state, window);
    }
}

void BM_IdleMainMapCpuSdlDummy(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    RunIdleMainMap(state);
}
BENCHMARK(BM_IdleMainMapCpuSdlDummy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The same resting main map on a real X server (the DISPLAY the benchmark is run
// under), with SDL's x11 driver: its event wait sleeps on the display connection, and
// the target is under 2 % of one core. Skipped where no X server is to be had.
void BM_IdleMainMapCpuX11(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no X server (DISPLAY is not set)");
        return;
    }
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string kept = before ? before : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    RunIdleMainMap(state);
    if (before)
        setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}
BENCHMARK(BM_IdleMainMapCpuX11)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

// The network game's start and its game room at rest, with whole copies of the game over
// loopback:
// - from the host's click on Start to the first between-turns frame on every copy, for
//   two, three and four copies met in the game room by a lobby's start (the slowest
//   copy's time is the result);
// - the processor time the game room takes while it stands idle with a player joined,
//   under SDL's dummy drivers, as the other idle benchmarks measure the start menu: once
//   as it stands, once with its chat entry open and nothing typed;
// - the same for the main map of a network game of two, on the copy that is not on turn:
//   as it stands, and with the chat window open from its button and its entry waiting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "IdleWindow.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "network/Mpscreen.h"
#include "network/GameCopy.h"
#include "network/Mplay.h"
#include "shell/Mainscrn.h"
#include "platform/Network.h"

namespace {

constexpr int BETWEEN_TURNS_MODE = MODE_WINNER;

void BM_StartToFirstBetweenTurnsFrame(benchmark::State& state)
{
    const int players = int(state.range(0));
    for (auto _ : state) {
        const uint16_t port = FreePort();
        const std::string count = std::to_string(players);
        std::vector<std::unique_ptr<GameCopy>> copies;
        for (int i = 0; i < players; ++i) {
            copies.push_back(std::make_unique<GameCopy>());
            // The host chooses the first scenario and starts once the others are in; every
            // copy then waits for the first between-turns frame and stays a moment, so that
            // nobody leaves before the others have theirs.
            const std::string script =
                i == 0 ? "report built\nuntil mode 19 within 10000\nuntil joined " + count +
                             " within 20000\nbutton 39\nuntil active 69 within 5000\nwait 20\nmark "
                             "start\n"
                             "button 69\nuntil mode 14 within 10000\nwait 90\nclose\n"
                       : "until mode 19 within 20000\nuntil mode 14 within 30000\nwait 60\nclose\n";
            copies.back()->Start(
                port, script, "MultiplayerBench",
                i == 0 ? LobbyFacts("host", "Bench Game", "Host", count)
                       : LobbyFacts("join", "127.0.0.1", "Joiner " + std::to_string(i), count));
        }
        if (copies[0]->AwaitReport("built", 20) == "0") {
            state.SkipWithError("the game room is not built");
            return;
        }
        for (auto& c : copies)
            c->Wait(60);
        const std::string mark = copies[0]->Reported("mark start");
        long long last = 0;
        for (auto& c : copies) {
            const long long shown = c->FirstShown(BETWEEN_TURNS_MODE);
            if (!shown || mark.empty()) {
                state.SkipWithError(("a copy saw no start: " + c->Trouble()).c_str());
                return;
            }
            last = std::max(last, shown);
        }
        state.SetIterationTime(double(last - std::stoll(mark)) / 1e9);
    }
}
BENCHMARK(BM_StartToFirstBetweenTurnsFrame)
    ->DenseRange(2, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The SDL window, which also clicks the room's chat entry open when asked to: the idle
// span then starts once the entry is up and waiting for the player's text.
class RoomWindow : public TimedWindow {
  public:
    using TimedWindow::TimedWindow;
    bool PeekMessage(WindowMessage& out, bool remove) override
    {
        if (m_clicks > 0 && !m_idleSince) {
            static constexpr WindowMessageType kClick[3] = {WM_MOUSE_MOVE, WM_LEFT_DOWN,
                                                            WM_LEFT_UP};
            out = WindowMessage{};
            out.type = kClick[3 - m_clicks];
            out.x = int16_t(m_x);
            out.y = int16_t(m_y);
            if (remove) --m_clicks;
            return true;
        }
        if (m_clicked && !m_idleSince && gTextEntryOpen && gGameMode == MODE_TEXT_ENTRY)
            StartIdle(IDLE_NS);
        return TimedWindow::PeekMessage(out, remove);
    }
    void ClickAt(int x, int y)
    {
        m_x = x;
        m_y = y;
        m_clicks = 3;
        m_clicked = true;
    }
    bool clicked() const { return m_clicked; }

    static constexpr int64_t IDLE_NS = 5'000'000'000LL;

  private:
    int m_clicks = 0, m_x = 0, m_y = 0;
    bool m_clicked = false;
};

RoomWindow* gTimed = nullptr;
int64_t gGiveUpAt = 0;
bool gReachedRoom = false;
bool gOpenChat = false;

// Idle starts once the joiner sits in the room (with the chat entry, once it is open); a
// room that never fills ends the run.
void StartIdleInTheGameRoom()
{
    if (!gTimed || gTimed->m_idleSince) return;
    if (gGameMode == MODE_MULTIPLAYER && gMultiPlayerTable[1].used) {
        gReachedRoom = true;
        if (!gOpenChat) {
            gTimed->StartIdle(RoomWindow::IDLE_NS);
        } else if (!gTimed->clicked()) {
            const HotspotRect& r = gMultiPlayButtons[MP_CHAT_FIELD].rect;
            gTimed->ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
    }
    if (!gTimed->m_idleSince && NowNs() > gGiveUpAt) gTimed->StartIdle(0);
}

void IdleGameRoom(benchmark::State& state, bool chatOpen)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir user;
    for (auto _ : state) {
        const uint16_t port = FreePort();
        const ChildProcess::Environment facts = LobbyFacts("host", "Idle Room", "Host", "2");
        for (const auto& [name, value] : facts)
            setenv(name.c_str(), value.c_str(), 1);
        std::unique_ptr<NetworkTransport> network = CreateEnetTransport();
        network->settings.port = port;
        SetNetworkTransport(network.get());
        GameCopy joiner;
        joiner.Start(port, "until mode 19 within 20000\nwait 900\nclose\n", "MultiplayerBench",
                     LobbyFacts("join", "127.0.0.1", "Guest", "2"));

        PlatformSet sdl = CreateSdlPlatformSet();
        RoomWindow window(sdl.window.get());
        gTimed = &window;
        gReachedRoom = false;
        gOpenChat = chatOpen;
        gGiveUpAt = NowNs() + 20'000'000'000LL;
        RunBehindTimedWindow(window, sdl, user.path(), StartIdleInTheGameRoom);
        gTimed = nullptr;
        SetNetworkTransport(nullptr);
        for (const auto& [name, value] : facts)
            unsetenv(name.c_str());
        if (!gReachedRoom || window.m_wallIdle <= 0) {
            state.SkipWithError(chatOpen
                                    ? "the game room's chat entry did not open with a joiner seated"
                                    : "the game did not reach a game room with a joiner");
            return;
        }
        ReportIdleShare(state, window);
    }
}

void BM_IdleGameRoomCpuSdlDummy(benchmark::State& state)
{
    IdleGameRoom(state, false);
}
BENCHMARK(BM_IdleGameRoomCpuSdlDummy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdleGameRoomChatEntryOpenCpuSdlDummy(benchmark::State& state)
{
    IdleGameRoom(state, true);
}
BENCHMARK(BM_IdleGameRoomChatEntryOpenCpuSdlDummy)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The map of a network game, here on the joiner's copy while the host (a copy of its
// own) is on turn: idle starts a second after the map came up (with the chat entry, once
// it is open); a game that never reaches the map ends the run.
int64_t gMapSince = 0;
bool gReachedMap = false;

void StartIdleOnTheNetworkMap()
{
    if (!gTimed || gTimed->m_idleSince) return;
    if (gGameMode == MODE_MAIN_MAP && gNetworkGame && !gRedrawAll) {
        if (!gMapSince) gMapSince = NowNs();
        if (NowNs() - gMapSince >= 1'000'000'000LL) {
            gReachedMap = true;
            if (!gOpenChat) {
                gTimed->StartIdle(RoomWindow::IDLE_NS);
            } else if (!gTimed->clicked()) {
                const HotspotRect& r = gMainBarButtons[MAIN_BAR_CHAT_BUTTON].rect;
                gTimed->ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            }
        }
    }
    if (!gTimed->m_idleSince && NowNs() > gGiveUpAt) gTimed->StartIdle(0);
}

void IdleNetworkMap(benchmark::State& state, bool chatOpen)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir user;
    for (auto _ : state) {
        const uint16_t port = FreePort();
        // The host chooses the first scenario, starts once the joiner is in and stays on
        // its between-turns screen, its turn, until well after the idle span.
        GameCopy host;
        host.Start(port,
                   "report built\nuntil mode 19 within 20000\nuntil joined 2 within 20000\n"
                   "button 39\nuntil active 69 within 5000\nwait 20\nbutton 69\n"
                   "until mode 14 within 10000\nwait 1200\nclose\n",
                   "MultiplayerBench", LobbyFacts("host", "Idle Map", "Host", "2"));
        if (host.AwaitReport("built", 20) == "0") {
            state.SkipWithError("the game room is not built");
            return;
        }
        const ChildProcess::Environment facts = LobbyFacts("join", "127.0.0.1", "Guest", "2");
        for (const auto& [name, value] : facts)
            setenv(name.c_str(), value.c_str(), 1);
        std::unique_ptr<NetworkTransport> network = CreateEnetTransport();
        network->settings.port = port;
        SetNetworkTransport(network.get());

        PlatformSet sdl = CreateSdlPlatformSet();
        RoomWindow window(sdl.window.get());
        gTimed = &window;
        gReachedMap = false;
        gMapSince = 0;
        gOpenChat = chatOpen;
        gGiveUpAt = NowNs() + 30'000'000'000LL;
        RunBehindTimedWindow(window, sdl, user.path(), StartIdleOnTheNetworkMap);
        gTimed = nullptr;
        SetNetworkTransport(nullptr);
        for (const auto& [name, value] : facts)
            unsetenv(name.c_str());
        if (!gReachedMap || window.m_wallIdle <= 0) {
            state.SkipWithError(chatOpen ? "the network map's chat entry did not open"
                                         : "the game did not reach the network map");
            return;
        }
        ReportIdleShare(state, window);
    }
}

void BM_IdleNetworkMapCpuSdlDummy(benchmark::State& state)
{
    IdleNetworkMap(state, false);
}
BENCHMARK(BM_IdleNetworkMapCpuSdlDummy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdleNetworkMapChatEntryOpenCpuSdlDummy(benchmark::State& state)
{
    IdleNetworkMap(state, true);
}
BENCHMARK(BM_IdleNetworkMapChatEntryOpenCpuSdlDummy)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();

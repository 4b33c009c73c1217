// One copy of a two-machine network game for the tests: the core with the null display,
// a real clock and the ENet network. One copy hosts, the other joins by address; they
// play the default scenario in turns, and after every action both write a digest of
// their shared game state, so the test can compare the two copies line by line.
//
//   net_peer host|join|watch PORT USERDIR OUTFILE [TURNS] [hold]
//
// The acting copy waits after each action until the other has played it ("sync N" and
// "ack N" as in-game chat lines), so both digests are taken at the same point. With
// "hold" the copies start the game and then only wait (the test kills one of them).
// OUTFILE gets: "started", "digest N <hex>" per action, "turn T", "result R W" at the
// end, or "lost <message>" when the session ended under it.
//
// "watch" hosts a game for a hostile joiner: it starts the game, then only listens
// until the joiner's "still here", and writes the digest from before and after what came
// ahead of it ("digest before|after <hex>"), the drop counts ("drops header H field F
// duplicate D") and "played on" when its answer was receipted.
#include <cstdarg>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/Victory.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Modal.h"
#include "network/Mplay.h"
#include "network/Remote.h"
#include "network/comm.h"
#include "network/lobby.h"
#include "platform/Kernel.h"
#include "platform/Network.h"
#include "platform/Platform.h"
#include "platform/null/NullPlatform.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/Mapclick.h"
#include "support/MachineState.h"
#include "support/RulesActions.h"
#include "support/TestSupport.h"

namespace {

class SteadyClock : public Clock {
  public:
    uint32_t NowMs() override
    {
        using namespace std::chrono;
        return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void SleepMs(uint32_t ms) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

FILE* gOut = nullptr;
const char* gOutName = "";
SteadyClock gClock;

void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(gOut, format, args);
    va_end(args);
    std::fputc('\n', gOut);
    std::fflush(gOut);
}

uint64_t Digest()
{
    const MachineState s = CaptureSharedMachine();
    const auto* p = reinterpret_cast<const uint8_t*>(&s);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof s; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Pumps the network (and puts the between-turns screen aside, as its click would) for
// at most ms, or until done() holds. False when the session ended.
template <typename Done>
bool PumpUntil(uint32_t ms, Done done)
{
    const uint32_t start = gClock.NowMs();
    while (!done()) {
        if (!NetworkOpen()) return false;
        ReceiveMessages();
        if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
        if (ClockElapsed(start, gClock.NowMs()) > ms) return false;
        gClock.SleepMs(1);
    }
    return true;
}

bool SendCacheEmpty()
{
    for (const SendCacheEntry& e : gSendCache)
        if (e.inUse) return false;
    return true;
}

// The last chat line, when it came from another slot.
const char* LastOtherChat()
{
    if (gChatIx <= 0) return "";
    const ChatLine& line = gChatLines[gChatIx - 1];
    return line.sender != gMyPlayerSlot ? line.text : "";
}

void Chat(const char* text)
{
    MessageChat(text, gMyPlayerSlot, 5, 0);
    AddInGameChatLine(text, gMyPlayerSlot, false);
}

// The snapshot itself beside the digests, for a failure to be traced to its member.
void DumpSnapshot(const char* out, const char* tag)
{
    const MachineState s = CaptureSharedMachine();
    const std::string path = std::string(out) + "." + tag;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&s, sizeof s, 1, f);
        std::fclose(f);
    }
}

int gSync = 0;
// The other copy's last message number when this copy last answered its sync: a higher
// number means an action of the other's whose point is still to be handed back.
int32_t gAnsweredAt = 0;

int OtherSlot()
{
    return 1 - gMyPlayerSlot;
}

// After an action: wait for its receipts, write the digest, and hand the point over.
bool CloseAction()
{
    if (!PumpUntil(20000, SendCacheEmpty)) return false;
    ++gSync;
    Line("digest %d %016llx t%d p%d", gSync, static_cast<unsigned long long>(Digest()),
         int(gTurnNumber), int(gCurrentPlayer));
    if (gSync == 1) DumpSnapshot(gOutName, "d1");
    char text[32], ack[32];
    std::snprintf(text, sizeof text, "sync %d", gSync);
    std::snprintf(ack, sizeof ack, "ack %d", gSync);
    Chat(text);
    return PumpUntil(20000, [&] { return std::strcmp(LastOtherChat(), ack) == 0; });
}

// The watching copy: a sync line from the other means its action is fully played here.
void AnswerSync()
{
    int n = 0;
    if (std::sscanf(LastOtherChat(), "sync %d", &n) != 1 || n <= gSync) return;
    gSync = n;
    Line("digest %d %016llx t%d p%d", gSync, static_cast<unsigned long long>(Digest()),
         int(gTurnNumber), int(gCurrentPlayer));
    if (gSync == 1) DumpSnapshot(gOutName, "d1");
    char ack[32];
    std::snprintf(ack, sizeof ack, "ack %d", n);
    Chat(ack);
    gAnsweredAt = gLastReceived[OtherSlot()];
}

// The copy on turn plays a few units: attack what is next to them, else close in.
bool PlayTurn()
{
    int actions = 0;
    for (UnitRecord& u : gUnits[gCurrentPlayer]) {
        if (actions >= 3 || gScenarioResult != RESULT_NONE) break;
        if (u.status != UNIT_STATUS_ON_MAP || !IsGroundUnit(u)) continue;
        if (UnitRecord* t = AdjacentTarget(u)) {
            if (!AttackByCalls(&u, t)) continue;
        } else {
            int x, y;
            if (!(u.flags & UNIT_FLAG_MAY_ACT) || (u.flags & UNIT_FLAG_MOVED)) continue;
            if (!HexTowardNearestEnemy(u, true, x, y)) continue;
            if (!SetUnitActive(u.player, u.unitIx, false, false)) continue;
            FillMoveMaps(&u, 255, 255);
            if (GetHexMoveValue(x, y) == 255) continue;
            MoveUnitComplete(&u, x, y, true, false);
        }
        ++actions;
        if (!CloseAction()) return false;
    }
    if (gScenarioResult != RESULT_NONE) return true;
    EndPlayerTurn(false);
    if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
    return CloseAction();
}

// The host starts the game: the scenario, the seed, the slots set up, then the start
// message with the table every copy will share.
bool StartGame()
{
    // Seeded before the load, as every receiver's seed message comes before its start.
    const int32_t seed = 4242;
    SetRandomSeed(seed, __LINE__, __FILE__);
    char path[MAX_PATH_CHARS];
    if (!LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true)) return false;
    for (int slot = 0; slot < SCENARIO_PLAYERS; ++slot) {
        gPlayerTable[slot].computer = 0;
        const ScenarioPlayer& p = gScenarioPlayers[slot];
        if (p.nations[0] == 0) {
            gPlayerTable[slot].active = 0;
            continue;
        }
        SetPlayerSlot(slot, p.side, p.stance);
    }
    MessageSetSeed(seed);
    SendStartMessage("dunmere.scn");
    StartScenarioPlay(true, 1);
    return true;
}


int Compare(const char* a, const char* b)
{
    auto read = [](const char* path, MachineState& s) {
        FILE* f = std::fopen(path, "rb");
        const bool ok = f && std::fread(&s, sizeof s, 1, f) == 1;
        if (f) std::fclose(f);
        return ok;
    };
    auto x = std::make_unique<MachineState>(), y = std::make_unique<MachineState>();
    if (!read(a, *x) || !read(b, *y)) return 2;
    const long at = FirstDifference(*x, *y);
    if (at < 0) return 0;
    std::printf("differ at %s\n", GameStateMemberAt(at).c_str());
    return 1;
}

// The host under attack: whatever the joiner sends ahead of its good line must change
// nothing, and the game goes on with that line.
int Watch()
{
    Line("digest before %016llx", static_cast<unsigned long long>(Digest()));
    if (!PumpUntil(120000, [] { return std::strcmp(LastOtherChat(), "still here") == 0; })) {
        Line("error no good line");
        return 12;
    }
    Line("digest after %016llx", static_cast<unsigned long long>(Digest()));
    Line("drops header %u field %u duplicate %u", gNetDropStats.headerFaults,
         gNetDropStats.fieldFaults, gNetDropStats.duplicates);
    Chat("seen still here");
    if (!PumpUntil(20000, SendCacheEmpty)) {
        Line("error no receipt");
        return 13;
    }
    Line("played on");
    // The joiner leaves once it has the answer.
    PumpUntil(20000, [] { return false; });
    CloseNetworkSession();
    SetNetworkTransport(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "compare") == 0) return Compare(argv[2], argv[3]);
    if (argc < 5) {
        std::fprintf(stderr, "usage: net_peer host|join PORT USERDIR OUTFILE [TURNS] [hold]\n");
        return 2;
    }
    const bool watch = std::strcmp(argv[1], "watch") == 0;
    const bool host = watch || std::strcmp(argv[1], "host") == 0;
    const uint16_t port = uint16_t(std::atoi(argv[2]));
    gOut = std::fopen(argv[4], "w");
    gOutName = argv[4];
    if (!gOut) return 2;
    const int turns = argc > 5 ? std::atoi(argv[5]) : 5;
    const bool hold = argc > 6 && std::strcmp(argv[6], "hold") == 0;

    NullPlatform platform;
    PlatformServices services = platform.Services();
    services.clock = &gClock;
    SetPlatformServices(services);
    KernelSetFolders(DatasetDir(), std::string(argv[3]) + "/");
    const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
    if (!InitDataPaths() || !InitGlobalText() || !LoadEquipmentFile(catalogue.c_str())) {
        Line("error data set");
        return 3;
    }
    // The map screen's init is the interface's: it would greet a turn's arrivals with a
    // prompt that waits for a person. These copies play the rules without it.
    gGameModeTable[MODE_MAIN_MAP].init = nullptr;
    std::unique_ptr<NetworkTransport> network = CreateEnetTransport();
    network->settings.port = port;
    SetNetworkTransport(network.get());
    ResetLocalGameState(host ? 1 : 2);
    gKeepNetSession = 0;
    ResetMultiPlayState();
    std::snprintf(gPlayerName, sizeof gPlayerName, "%s", host ? "Host" : "Joiner");

    if (!GetServiceProvider(0)) {
        Line("error provider");
        return 4;
    }
    if (host) {
        gNumPlayersInGame = 2;
        if (!CreateNewSession()) {
            Line("error host");
            return 5;
        }
        gNetworkGame = 1;
        if (!PumpUntil(30000, [] { return AllMultiPlayersJoined() && SendCacheEmpty(); })) {
            Line("error nobody joined");
            return 6;
        }
        if (!StartGame()) {
            Line("error start");
            return 7;
        }
    } else {
        if (!BuildTcpAddress("127.0.0.1") || !JoinSessionByName("Varnholt Session")) {
            Line("error join");
            return 5;
        }
        gNetworkGame = 1;
        if (!PumpUntil(30000, [] { return gCurrentPlayer >= 0 && gMapColumns > 0; })) {
            Line("error no start");
            return 6;
        }
    }
    if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
    Line("started slot %d", int(gMyPlayerSlot));
    DumpSnapshot(gOutName, "start");
    if (watch) return Watch();
    gAnsweredAt = gLastReceived[OtherSlot()];

    auto lost = [] {
        Line("lost %s", gMessageText);
        CloseNetworkSession();
        SetNetworkTransport(nullptr);
        return 0;
    };
    if (hold) {
        // Wait for the other copy to vanish: the session ends here with a notice.
        PumpUntil(60000, [] { return false; });
        return gSessionLost ? lost() : 8;
    }

    int lastTurn = 0;
    uint32_t lastChange = gClock.NowMs();
    int seenSync = gSync;
    while (gScenarioResult == RESULT_NONE && gTurnNumber <= turns) {
        if (seenSync != gSync) {
            seenSync = gSync;
            lastChange = gClock.NowMs();
        } else if (ClockElapsed(lastChange, gClock.NowMs()) > 30000) {
            Line("stalled: player %d last chat \"%s\" received %d answered %d mode %d",
                 int(gCurrentPlayer), gChatIx > 0 ? gChatLines[gChatIx - 1].text : "",
                 int(gLastReceived[OtherSlot()]), int(gAnsweredAt), int(gGameMode));
            return 11;
        }
        if (gTurnNumber != lastTurn) {
            lastTurn = gTurnNumber;
            Line("turn %d", lastTurn);
        }
        if (!NetworkOpen()) return gSessionLost ? lost() : 9;
        // The other's last action is handed back first, even when it gave this copy
        // the turn.
        ReceiveMessages();
        if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
        AnswerSync();
        if (gScenarioResult != RESULT_NONE || gTurnNumber > turns) break;
        if (gCurrentPlayer == gMyPlayerSlot && gLastReceived[OtherSlot()] <= gAnsweredAt) {
            if (!PlayTurn()) return gSessionLost ? lost() : 10;
        } else {
            gClock.SleepMs(1);
        }
    }
    if (gScenarioResult == RESULT_NONE) {
        // The host leaves: its side loses on both copies.
        if (host) {
            MessagePlayerQuit(gMyPlayerSlot, 1);
            const int side = gPlayerTable[gMyPlayerSlot].side;
            gForcedResult[0] = uint8_t(1 - side);
            gForcedResult[1] = 0;
            EndScenarioForSide(1 - side);
            gForcedResult[0] = 255;
            PumpUntil(5000, SendCacheEmpty);
        } else {
            // The last action's point is still to be handed back, then the host's quit.
            PumpUntil(20000, [] {
                AnswerSync();
                return gScenarioResult != RESULT_NONE;
            });
        }
    }
    Line("result %d %d", int(gScenarioResult), int(gWinningSide));
    CloseNetworkSession();
    SetNetworkTransport(nullptr);
    return 0;
}

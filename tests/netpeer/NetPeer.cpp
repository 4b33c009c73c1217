// One copy of a two-machine network game for the tests: the core with the null display,
// a real clock and the ENet network. One copy hosts, the other joins by address; they
// play the default scenario in turns, and after every action both write a digest of
// their shared game state, so the test can compare the two copies line by line.
//
//   net_peer host|join|watch PORT USERDIR OUTFILE [TURNS] [hold] [repertoire] [players=N]
//            [meet] [first=SCENARIO]
//
// The acting copy waits after each action until the other has played it ("sync N" and
// "ack N" as in-game chat lines), so both digests are taken at the same point. With
// "hold" the copies start the game and then only wait (the test kills one of them).
// OUTFILE gets: "started", "digest N <hex>" per action, "turn T", "result R W" at the
// end, or "lost <message>" when the session ended under it.
//
// "first=SCENARIO" has the host play a game before: in a session of its own it starts
// that scenario for one joiner ("first game <hex>"), waits for its "seen" and leaves
// ("first left"), then hosts the game as above. "meet" has a joiner only meet the game it
// joins, as with more than two copies: it writes "digest start <hex>", says "seen" and
// waits for the host to leave.
//
// "watch" hosts a game for a hostile joiner: it starts the game, then only listens
// until the joiner's "still here", and writes the digest from before and after what came
// ahead of it ("digest before|after <hex>"), the drop counts ("drops header H field F
// duplicate D") and "played on" when its answer was receipted.
#include <cstdarg>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/ScenarioList.h"
#include "engine/Draw.h"
#include "netpeer/Repertoire.h"
#include "rules/Moves.h"
#include "rules/Victory.h"
#include "shell/Init.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Modal.h"
#include "network/Mplay.h"
#include "protocol/Remote.h"
#include "protocol/comm.h"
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
#include "shell/Chat.h"
#include "support/MachineState.h"
#include "support/OutLines.h"
#include "support/RulesActions.h"
#include "support/TestSupport.h"

namespace {

// Moves of this copy's own player that were hurried, as a click during the animation
// hurries them.
int gHurried = 0;

class SteadyClock : public Clock {
  public:
    uint32_t NowMs() override
    {
        using namespace std::chrono;
        return uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void SleepMs(uint32_t ms) override
    {
        // The player clicks as soon as his own unit starts to move: the move finishes at
        // once, its sprite maybe still turning. The other copy watches it in full.
        if (gAnimationBusy == 1 && !gTurboMove && IsLocalPlayersTurn()) {
            gTurboMove = 1;
            ++gHurried;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

// The network as the game sees it, noting the type of every game message this copy
// sends, so that the test can tell that every kind went over the link.
class CountingTransport : public NetworkTransport {
  public:
    explicit CountingTransport(std::unique_ptr<NetworkTransport> inner) : inner(std::move(inner)) {}
    int ConnectionCount() const override { return inner->ConnectionCount(); }
    const char* ConnectionName(int i) const override { return inner->ConnectionName(i); }
    bool InitializeConnection(int i) override
    {
        inner->settings = settings;
        return inner->InitializeConnection(i);
    }
    bool SetAddress(const char* a) override { return inner->SetAddress(a); }
    int EnumSessions(NetSessionDesc* out, int max) override
    {
        return inner->EnumSessions(out, max);
    }
    bool OpenCreate(const char* n, int m) override
    {
        inner->settings = settings;
        const bool ok = inner->OpenCreate(n, m);
        lastFailure = inner->lastFailure;
        return ok;
    }
    bool OpenJoin(const uint8_t i[NET_INSTANCE_SIZE]) override
    {
        const bool ok = inner->OpenJoin(i);
        lastFailure = inner->lastFailure;
        return ok;
    }
    bool GetSessionDesc(NetSessionDesc& d) override { return inner->GetSessionDesc(d); }
    bool CreatePlayer(const char* n, int32_t& id) override { return inner->CreatePlayer(n, id); }
    bool DestroyPlayer(int32_t id) override { return inner->DestroyPlayer(id); }
    bool Send(int32_t from, int32_t to, const void* data, int length) override
    {
        if (length >= MESSAGE_HEADER_SIZE) {
            int16_t type;
            std::memcpy(&type, data, sizeof type);
            if (type >= 0 && type < 32) sentTypes |= 1u << type;
        }
        return inner->Send(from, to, data, length);
    }
    NetResult Receive(NetMessage& m) override { return inner->Receive(m); }
    void Close() override { inner->Close(); }
    bool IsOpen() const override { return inner->IsOpen(); }
    void SetSessionInPlay(bool inPlay) override { inner->SetSessionInPlay(inPlay); }

    std::unique_ptr<NetworkTransport> inner;
    uint32_t sentTypes = 0;
};

const char* gOutName = "";
SteadyClock gClock;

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
template <typename Done> bool PumpUntil(uint32_t ms, Done done)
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

// The other copy has said this line (not only as its last: a hurried move and the next
// sync may come in the same pump).
bool OtherSaid(const char* text)
{
    for (int i = 0; i < gChatIx && i < CHAT_LINE_COUNT; ++i)
        if (gChatLines[i].sender != gMyPlayerSlot && std::strcmp(gChatLines[i].text, text) == 0)
            return true;
    return false;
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
// A further point whose snapshot is kept beside the first (NET_PEER_DUMP=N), for tracing.
const int gDumpAt = std::getenv("NET_PEER_DUMP") ? std::atoi(std::getenv("NET_PEER_DUMP")) : 0;
// The other copy's last message number when this copy last answered its sync: a higher
// number means an action of the other's whose point is still to be handed back.
int32_t gAnsweredAt = 0;

// The slot this copy waits on: the other of the first two (a third or fourth copy
// watches the first).
int OtherSlot()
{
    return gMyPlayerSlot == 0 ? 1 : 0;
}

// After an action: wait for its receipts, write the digest, and hand the point over.
bool CloseAction()
{
    if (!PumpUntil(20000, SendCacheEmpty)) return false;
    ++gSync;
    Line("digest %d %016llx t%d p%d", gSync, static_cast<unsigned long long>(Digest()),
         int(gTurnNumber), int(gCurrentPlayer));
    if (gSync == 1 || gSync == gDumpAt) DumpSnapshot(gOutName, gSync == 1 ? "d1" : "dn");
    char text[32], ack[32];
    std::snprintf(text, sizeof text, "sync %d", gSync);
    std::snprintf(ack, sizeof ack, "ack %d", gSync);
    Chat(text);
    return PumpUntil(20000, [&] { return OtherSaid(ack); });
}

// The watching copy: a sync line from the other means its action is fully played here.
void AnswerSync()
{
    int n = 0;
    if (std::sscanf(LastOtherChat(), "sync %d", &n) != 1 || n <= gSync) return;
    gSync = n;
    Line("digest %d %016llx t%d p%d", gSync, static_cast<unsigned long long>(Digest()),
         int(gTurnNumber), int(gCurrentPlayer));
    if (gSync == 1 || gSync == gDumpAt) DumpSnapshot(gOutName, gSync == 1 ? "d1" : "dn");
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
            if (!SetUnitActive(u.player, u.unitIx, KEEP_VIEW, MADE_HERE)) continue;
            FillMoveMaps(&u, 255, 255);
            if (GetHexMoveValue(x, y) == 255) continue;
            MoveUnitComplete(&u, x, y, SEND_MESSAGE, MADE_HERE);
        }
        ++actions;
        if (!CloseAction()) return false;
    }
    if (gScenarioResult != RESULT_NONE) return true;
    EndPlayerTurn(MADE_HERE);
    if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
    return CloseAction();
}

// The host starts the game as its game room does, on a scenario for that many players
// (or the one named).
bool StartGame(int players, const char* named = nullptr)
{
    const char* file = players == 4 ? "sarrat4.scn" : players == 3 ? "dunmere3.scn" : "dunmere.scn";
    BuildScenarioList(players);
    return SelectMultiScenarioByName(named ? named : file) && StartMPlayGame();
}

int ChatLinesFromOthers(const char* text)
{
    int n = 0;
    for (int i = 0; i < gChatIx && i < CHAT_LINE_COUNT; ++i)
        n += gChatLines[i].sender != gMyPlayerSlot && std::strcmp(gChatLines[i].text, text) == 0;
    return n;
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
        std::fprintf(stderr, "usage: net_peer host|join|watch PORT USERDIR OUTFILE [TURNS] [hold] "
                             "[repertoire] [players=N] [meet] [first=SCENARIO]\n");
        return 2;
    }
    const bool watch = std::strcmp(argv[1], "watch") == 0;
    const bool host = watch || std::strcmp(argv[1], "host") == 0;
    const uint16_t port = uint16_t(std::atoi(argv[2]));
    gOut = std::fopen(argv[4], "w");
    gOutName = argv[4];
    if (!gOut) return 2;
    const int turns = argc > 5 ? std::atoi(argv[5]) : 5;
    bool hold = false, repertoire = false, meet = false;
    int players = 2;
    const char* first = nullptr;
    for (int i = 6; i < argc; ++i) {
        hold |= std::strcmp(argv[i], "hold") == 0;
        repertoire |= std::strcmp(argv[i], "repertoire") == 0;
        meet |= std::strcmp(argv[i], "meet") == 0;
        if (std::strncmp(argv[i], "players=", 8) == 0) players = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "first=", 6) == 0) first = argv[i] + 6;
    }
    if (players < 2 || players > 4) return 2;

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
    // The map's pictures and objects, for the bridges an engineer may blow.
    if (CreateFrameSurfaces() != DD_OK || !InitBlitTargets() ||
        !InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10)) {
        Line("error pictures");
        return 3;
    }
    auto network = std::make_unique<CountingTransport>(CreateEnetTransport());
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
    if (host && first) {
        // A game before this one, in a session of its own on the named scenario: a joiner
        // meets it, and the host leaves it for the session of the game played here.
        gNumPlayersInGame = 2;
        if (!CreateNewSession()) {
            Line("error host first");
            return 5;
        }
        gNetworkGame = 1;
        if (!PumpUntil(30000, [] { return AllMultiPlayersJoined() && SendCacheEmpty(); })) {
            Line("error nobody joined first");
            return 6;
        }
        if (!StartGame(2, first)) {
            Line("error start first");
            return 7;
        }
        if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
        Line("first game %016llx", static_cast<unsigned long long>(Digest()));
        if (!PumpUntil(60000, [] { return ChatLinesFromOthers("seen") == 1; })) {
            Line("error first not seen");
            return 12;
        }
        MessagePlayerQuit(gMyPlayerSlot, 1);
        PumpUntil(10000, SendCacheEmpty);
        CloseNetworkSession();
        gNetworkGame = 0;
        ResetMultiPlayState();
        Line("first left");
    }
    if (host) {
        gNumPlayersInGame = uint8_t(players);
        if (!CreateNewSession()) {
            Line("error host");
            return 5;
        }
        gNetworkGame = 1;
        if (!PumpUntil(30000, [] { return AllMultiPlayersJoined() && SendCacheEmpty(); })) {
            Line("error nobody joined");
            return 6;
        }
        if (!StartGame(players)) {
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
    if (repertoire) {
        // Both copies change the scenario alike before anything is played: the joiner
        // says when it has, and the host acts only then.
        PrepareRepertoire();
        if (host) {
            if (!PumpUntil(30000, [] { return std::strcmp(LastOtherChat(), "ready") == 0; })) {
                Line("error joiner not ready");
                return 6;
            }
        } else {
            Chat("ready");
        }
    }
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
    if (players > 2 || meet) {
        // More than two copies only meet (as does a joiner told to): each writes the game
        // it starts from, the joiners say so, and the host then leaves the session, which
        // ends it for all.
        Line("digest start %016llx", static_cast<unsigned long long>(Digest()));
        if (!host) {
            Chat("seen");
            PumpUntil(60000, [] { return false; });
            return gSessionLost ? lost() : 8;
        }
        if (!PumpUntil(60000, [players] { return ChatLinesFromOthers("seen") == players - 1; })) {
            Line("error not all seen");
            return 12;
        }
        MessagePlayerQuit(gMyPlayerSlot, 1);
        PumpUntil(10000, SendCacheEmpty);
        Line("result left");
        CloseNetworkSession();
        SetNetworkTransport(nullptr);
        return 0;
    }
    if (repertoire && host) {
        auto note = [](const char* what) { Line("skipped %s", what); };
        if (!PlayRepertoire(CloseAction, note)) return gSessionLost ? lost() : 10;
        // Every message of the other's since then was its answer to a point.
        gAnsweredAt = gLastReceived[OtherSlot()];
        if (gGameMode != MODE_MAIN_MAP) gGameMode = MODE_MAIN_MAP;
    }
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
    Line("types %08x", network->sentTypes);
    Line("hurried %d", gHurried);
    CloseNetworkSession();
    SetNetworkTransport(nullptr);
    return 0;
}

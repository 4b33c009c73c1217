// Datagrams from a peer are outside input: whatever the bytes, their evaluation (the
// envelope, the number test, the validators and every handler they reach) must neither
// read outside what arrived nor index outside the game's tables. The game is the
// default scenario with a peer seated in slot 1, whose turn it is.
//
// An input is a run of datagrams, each a little-endian u16 length and that many bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "gamefile/Scenario.h"
#include "network/Mplay.h"
#include "protocol/comm.h"
#include "network/lobby.h"
#include "platform/Kernel.h"
#include "platform/Platform.h"
#include "platform/null/NullNetwork.h"
#include "platform/null/NullPlatform.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "support/MachineState.h"
#include "support/TestSupport.h"

namespace {

struct World {
    NullPlatform platform;
    TempDir user;
    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> mine = hub.CreateEndpoint();
    std::unique_ptr<NullNetEndpoint> peer = hub.CreateEndpoint();
    int32_t peerId = 0;
    std::unique_ptr<MachineState> start = std::make_unique<MachineState>();

    World()
    {
        SetPlatformServices(platform.Services());
        KernelSetFolders(DatasetDir(), user.path());
        const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
        char path[MAX_PATH_CHARS];
        if (!InitDataPaths() || !LoadEquipmentFile(catalogue.c_str()) ||
            !LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true))
            std::abort();
        gCurrentPlayer = 1;
        gGameMode = MODE_MAIN_MAP;
        *start = CaptureMachine();
        SetNetworkTransport(mine.get());
        Seat();
    }

    // Hosts a session and seats the peer in slot 1.
    void Seat()
    {
        peer->Close();
        mine->Close();
        gKeepNetSession = 0;
        ResetMultiPlayState();
        gNumPlayersInGame = 2;
        if (!GetServiceProvider(0) || !CreateNewSession()) std::abort();
        gNetworkGame = 1;
        NetSessionDesc found[1];
        if (!peer->InitializeConnection(0) || peer->EnumSessions(found, 1) != 1 ||
            !peer->OpenJoin(found[0].instance) || !peer->CreatePlayer("Peer", peerId))
            std::abort();
        ReceiveMessages();
        if (gMultiPlayerTable[1].playerID != peerId) std::abort();
    }

    // The same game and the same seated peer before every input.
    void Reset()
    {
        RestoreMachine(*start);
        gGameMode = MODE_MAIN_MAP;
        gDiceRecord = gDiceReplay = 0;
        // A handler may have ended the session (a quit): a new one is opened.
        if (!NetworkOpen()) Seat();
        ResetMessageState();
        peer->queue.clear();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    world.Reset();
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = size_t(data[at]) | size_t(data[at + 1]) << 8;
        at += 2;
        if (length > size - at) break;
        // A copy of exactly the bytes that arrived, so that a read past them is caught.
        std::unique_ptr<uint8_t[]> datagram(new uint8_t[length ? length : 1]);
        if (length) std::memcpy(datagram.get(), data + at, length);
        EvaluateGameMessage(datagram.get(), int(length), world.peerId);
        at += length;
        if (!NetworkOpen()) break;
    }
    return 0;
}

// Covers Src/network/Remote.cpp (what the rules send and what a message plays).
// What the rules do on every machine alike in a network game sends nothing, and what a
// received message plays leaves this machine's own view of its turn alone: the small
// deployment world with a seated peer on the in-process network.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "network/Mplay.h"
#include "protocol/Remote.h"
#include "protocol/comm.h"
#include "network/lobby.h"
#include "platform/null/NullNetwork.h"
#include "platform/null/NullPlatform.h"
#include "rules/GameState.h"
#include "rules/Moves.h"
#include "rules/Place.h"
#include "shell/Deploy.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/ScreenState.h"
#include "support/MachineState.h"
#include "support/MapPoint.h"
#include "support/CatalogueTest.h"

namespace {

using namespace deploy_catalogue;

constexpr int EQ_AMPHIBIAN = 33; // a tank that swims

class TurnWork : public DeployWorldTest {
  protected:
    void SetUp() override
    {
        DeployWorldTest::SetUp();
        SetPlatformServices(platform.Services());
        SetNetworkTransport(mine.get());
        gKeepNetSession = 0;
        ResetMultiPlayState();
        DefineMover(EQ_AMPHIBIAN, CLASS_TANK, COUNTRY_US, 7, 4);
        // The world is a game being played, as after a start: its actions count.
        NoteScenarioStarted();
        gScenarioResult = 255;
        // This machine hosts in slot 0; the peer sits in slot 1.
        ASSERT_TRUE(GetServiceProvider(0));
        gNumPlayersInGame = 2;
        ASSERT_TRUE(CreateNewSession());
        gNetworkGame = 1;
        ASSERT_TRUE(peer->InitializeConnection(0));
        NetSessionDesc found[1];
        ASSERT_EQ(peer->EnumSessions(found, 1), 1);
        ASSERT_TRUE(peer->OpenJoin(found[0].instance));
        ASSERT_TRUE(peer->CreatePlayer("Peer", peerId));
        ReceiveMessages();
        ASSERT_EQ(SlotOfPlayer(peerId), 1);
        SentTypes();
    }
    void TearDown() override
    {
        CloseNetworkSession();
        SetNetworkTransport(nullptr);
        gNetworkGame = 0;
        NoteScenarioLeft();
        ResetMultiPlayState();
        SetPlatformServices({});
        DeployWorldTest::TearDown();
    }
    // The types of the game messages this machine sent since the last call.
    std::vector<int> SentTypes()
    {
        std::vector<int> types;
        NetMessage m;
        while (peer->Receive(m) == NetResult::Ok) {
            if (m.from == NET_SYSTEM_SENDER || m.length < MESSAGE_HEADER_SIZE) continue;
            GameMessageHeader h;
            std::memcpy(&h, m.data, sizeof h);
            if (h.type != MSG_RECEIPT) types.push_back(h.type);
        }
        return types;
    }
    void PeerSend(int type, const void* payload, int size, int32_t number)
    {
        std::vector<uint8_t> d(size_t(MESSAGE_HEADER_SIZE + size));
        BuildDatagram(d.data(), type, size, number, 1, payload);
        peer->Send(peerId, NET_ALL_PLAYERS, d.data(), int(d.size()));
    }

    NullPlatform platform;
    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> mine = hub.CreateEndpoint();
    std::unique_ptr<NullNetEndpoint> peer = hub.CreateEndpoint();
    int32_t peerId = 0;
};

// Each machine plays the turn change itself: a ground unit arriving at sea boards its
// ship there as everywhere, and no machine tells the others of it.
TEST_F(TurnWork, AnArrivalAtSeaBoardsItsShipWithoutAMessage)
{
    World().Terrain(4, 4, TERRAIN_OCEAN);
    UnitRecord& u = Waiting(1, 3, EQ_AMPHIBIAN, 2, 4, 4);
    gTurnNumber = 2;
    ArriveReinforcements(1);
    ASSERT_EQ(+u.status, UNIT_STATUS_ON_MAP);
    EXPECT_EQ(+u.currentEquip, EQ_US_SHIP);
    EXPECT_EQ(SentTypes(), std::vector<int>{});
}

// A change of mount played from the peer while this machine's player is on turn: the
// unit changes, and the movement map of the player's own selection stays.
TEST_F(TurnWork, AReceivedChangeOfMountKeepsTheLocalPlayersMovementMap)
{
    gCurrentPlayer = 0;
    UnitRecord& mineUnit = OnMap(0, 0, EQ_ARMOUR, 3, 3);
    UnitRecord& theirs = OnMap(1, 4, EQ_MARINES, 9, 6);
    ResetMovePoints(&mineUnit);
    FillMoveMaps(&mineUnit, 255, 255);
    std::vector<uint8_t> before;
    for (int y = 0; y < WORLD_ROWS; ++y)
        for (int x = 0; x < WORLD_COLUMNS; ++x)
            before.push_back(GetHexMoveValue(x, y));
    ASSERT_NE(GetHexMoveValue(4, 3), 255) << "the tank can go there";

    ChangeMountMsg m{1, 4, 1, EQ_US_SHIP};
    PeerSend(MSG_CHANGE_MOUNT, &m, sizeof m, 1);
    ReceiveMessages();
    ASSERT_EQ(+theirs.currentEquip, EQ_US_SHIP);
    std::vector<uint8_t> after;
    for (int y = 0; y < WORLD_ROWS; ++y)
        for (int x = 0; x < WORLD_COLUMNS; ++x)
            after.push_back(GetHexMoveValue(x, y));
    EXPECT_EQ(after, before);
}

// A move ends facing along its last step on every machine, shown or not; taking it back
// turns the unit back to the facing it had, and the peers are told that facing.
TEST_F(TurnWork, AMoveEndsFacingAlongItsLastStepAndItsUndoTurnsItBack)
{
    gCurrentPlayer = 0;
    UnitRecord& u = OnMap(0, 0, EQ_ARMOUR, 3, 3);
    u.facing = 5;
    gActiveUnit = 0;
    ResetMovePoints(&u);
    FillMoveMaps(&u, 255, 255);
    // Two hexes down one column: straight down the screen, direction 12, frame 0.
    ASSERT_TRUE(MoveUnitComplete(&u, 3, 5, SEND_MESSAGE, MADE_HERE));
    ASSERT_EQ(+u.y, 5);
    EXPECT_EQ(+u.facing, 0);
    SentTypes();
    ASSERT_TRUE(UndoMove(&u, MADE_HERE));
    EXPECT_EQ(+u.y, 3);
    EXPECT_EQ(+u.facing, 5);
    NetMessage m;
    bool told = false;
    while (peer->Receive(m) == NetResult::Ok) {
        GameMessageHeader h;
        if (m.from == NET_SYSTEM_SENDER || m.length < MESSAGE_HEADER_SIZE) continue;
        std::memcpy(&h, m.data, sizeof h);
        if (h.type != MSG_ABORT_MOVE) continue;
        AbortMoveMsg a;
        std::memcpy(&a, m.data + MESSAGE_HEADER_SIZE, sizeof a);
        EXPECT_EQ(int16_t{a.undo.objectFacing}, 5);
        told = true;
    }
    EXPECT_TRUE(told);
}

// A unit put down from the deployment panel in play, the panel left open: the placing
// machine holds the shared state a machine holds that played the message it sent. The
// unit looks round it on both, and a unit still waiting in the list is marked on neither.
TEST_F(TurnWork, APanelPlacementHoldsTheStateItsMessagePlays)
{
    gCurrentPlayer = 0;
    World().Own(5, 5, 0, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
    UnitRecord& u = Waiting(0, 2, EQ_ARMOUR);
    Waiting(0, 3, EQ_ARMOUR);
    OnMap(1, 4, EQ_MARINES, 7, 5); // an enemy two hexes off
    HotspotRecord* table = gHotspotTable;
    const int16_t count = gHotspotCount;
    const int32_t mode = gGameMode;
    gGameMode = MODE_DEPLOY;
    InitDeployScreen(0);
    gPlaceSelected = 2;
    const auto before = std::make_unique<MachineState>(CaptureSharedMachine());
    int sx = 0, sy = 0;
    ASSERT_TRUE(HexScreenPoint(5, 5, sx, sy));
    gMouseX = sx;
    gMouseY = sy;
    DeployMapClick();
    ASSERT_EQ(+u.status, UNIT_STATUS_ON_MAP);
    const auto placed = std::make_unique<MachineState>(CaptureSharedMachine());

    std::vector<uint8_t> message;
    NetMessage m;
    while (peer->Receive(m) == NetResult::Ok) {
        GameMessageHeader h;
        if (m.from == NET_SYSTEM_SENDER || m.length < MESSAGE_HEADER_SIZE) continue;
        std::memcpy(&h, m.data, sizeof h);
        if (h.type == MSG_PLACE_UNIT)
            message.assign(m.data + MESSAGE_HEADER_SIZE, m.data + m.length);
    }
    ASSERT_FALSE(message.empty()) << "the placement was not sent";
    // Another machine: the state from before the click, and the message played there.
    RestoreMachine(*before);
    RebuildUnitMap();
    ASSERT_TRUE(DispatchGameMessage(MSG_PLACE_UNIT, int(message.size()), message.data()));
    const long at = FirstDifference(*placed, CaptureSharedMachine());
    EXPECT_EQ(at, -1) << GameStateMemberAt(at);
    EXPECT_EQ(+GetSpotCell(6, 5)->spot[0], SPOT_ADJACENT) << "the placed unit saw round it";

    ResetDeployPanel();
    gHotspotTable = table;
    gHotspotCount = count;
    gGameMode = mode;
}

// The place message carries the facing the placing player chose; a facing outside the
// sixteen voids it.
TEST_F(TurnWork, APlacedUnitTakesTheFacingItsMessageCarries)
{
    gCurrentPlayer = 1;
    gDeployFacing = 3; // this machine's own choice, which is not the placing player's
    struct Case {
        int ix, facing;
        bool placed;
    };
    int32_t number = 0;
    for (const Case c : {Case{5, 9, true}, Case{6, 16, false}}) {
        SCOPED_TRACE(c.facing);
        UnitRecord& u = Waiting(1, c.ix, EQ_ARMOUR, 0, 6, 4 + c.ix - 5);
        World().Own(6, 4 + c.ix - 5, 1, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
        PlaceUnitMsg m{6, int16_t(4 + c.ix - 5), 1, int16_t(c.ix), 0, uint8_t(c.facing)};
        PeerSend(MSG_PLACE_UNIT, &m, sizeof m, ++number);
        ReceiveMessages();
        EXPECT_EQ(u.status == UNIT_STATUS_ON_MAP, c.placed);
        EXPECT_EQ(+u.facing, c.placed ? c.facing : 0);
    }
}

} // namespace

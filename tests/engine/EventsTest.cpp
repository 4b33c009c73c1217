// The rules' events (rules/Events.h): what a listener hears of a move and an attack, and
// that the rules reach the same game state with no listener installed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Mapobj.h"
#include "rules/Combat.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "rules/Random.h"
#include "rules/Unitmove.h"
#include "support/CatalogueTest.h"
#include "support/RulesActions.h"

namespace {

using namespace unit_catalogue;

// Writes down the events it hears, one line each.
class Recorder final : public SenderEvents {
  public:
    std::vector<std::string> heard;

    void AttackResolved(const UnitRecord* attacker, const UnitRecord* defender, int range,
                        CombatAmbush, CombatVerbosity, AttackKind kind) override
    {
        heard.push_back("attack " + Unit(attacker) + " on " + Unit(defender) + " range " +
                        std::to_string(range) + " kind " + std::to_string(int(kind)));
    }
    void UnitActivated(int player, int unitIx, ViewScroll) override
    {
        heard.push_back("active " + std::to_string(player) + "/" + std::to_string(unitIx));
    }

  private:
    static std::string Unit(const UnitRecord* u)
    {
        return std::to_string(int(u->player)) + "/" + std::to_string(int(u->unitIx));
    }
};

// Infantry of player 0 at (10, 10) and of player 1 at (10, 13), both seen and with their
// pictures on the map; the attacker moves two hexes down its column to (10, 12) and
// attacks the hex below.
class EventsWorld : public UnitWorldTest {
  protected:
    void SetUp() override
    {
        UnitWorldTest::SetUp();
        for (int p = 0; p < 2; ++p) {
            gPlayerTable[p].active = 1;
            gPlayerTable[p].side = uint8_t(p);
        }
        gDiceRecord = gDiceReplay = 0;
        gNetworkGame = 0;
        gMyPlayerSlot = NO_SLOT;
        gCombatInProgress = gOverrunCheck = 0;
        gCurrentPlayer = 0;
        gRandomSeed = 12345;
        gRandomState = 12345;
        for (int32_t& m : gPrestigeMod)
            m = 100;
        Put(1, 0, 10, 13);
        UnitRecord& u = Put(0, 0, 10, 10);
        u.movePoints = gEquipment[EQ_CHINESE_INFANTRY].move;
        u.flags = UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        RebuildUnitMap();
        ASSERT_TRUE(SetupUnitMapObject(0, 0, KEEP_VALUES));
        ASSERT_TRUE(SetupUnitMapObject(1, 0, KEEP_VALUES));
    }
    void TearDown() override
    {
        gDiceRecord = gDiceReplay = 0;
        UnitWorldTest::TearDown();
        ClearUnitMap();
    }

    static UnitRecord& Put(int player, int ix, int x, int y)
    {
        UnitRecord& u = Place(player, ix, EQ_CHINESE_INFANTRY);
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.side = uint8_t(player);
        u.ammo = 10;
        SetUnitSightLevel(u, 4);
        return u;
    }

    // The move and the attack from a fresh world; the game state they leave.
    GameState MoveAndAttack()
    {
        SetUp();
        UnitRecord& attacker = gUnits[0][0];
        EXPECT_TRUE(MoveByCalls(&attacker, 10, 12));
        EXPECT_TRUE(AttackByCalls(&attacker, &gUnits[1][0]));
        return WithoutPictures(gGameState);
    }

    // The move as a click makes it, shown and sent, from a fresh world.
    GameState ClickMove()
    {
        SetUp();
        UnitRecord& mover = gUnits[0][0];
        EXPECT_TRUE(SetUnitActive(0, 0, KEEP_VIEW, MADE_HERE));
        FillMoveMaps(&mover, 255, 255);
        EXPECT_EQ(MoveUnitComplete(&mover, 10, 12, SEND_MESSAGE, MADE_HERE), 1);
        return WithoutPictures(gGameState);
    }

    // The link to a unit's picture is the display's: with no listener no unit has one.
    static GameState WithoutPictures(GameState state)
    {
        for (auto& player : state.units)
            for (UnitRecord& u : player)
                u.mapObject = -1;
        return state;
    }
};

// Writes down what it hears of a move's picture (the display's) and message (the
// network's).
class MoveRecorder final : public DisplayEvents, public SenderEvents {
  public:
    std::vector<std::string> heard;

    void UnitPictureTakenUp(const UnitRecord* u) override { heard.push_back("up " + At(u)); }
    void UnitMoveShown(const UnitRecord* u) override { heard.push_back("shown " + At(u)); }
    void UnitMoveNotShown(const UnitRecord* u) override { heard.push_back("jumps " + At(u)); }
    void UnitRetreatShown(const UnitRecord* u, int column, int row, bool moved) override
    {
        heard.push_back("retreats " + At(u) + " to " + std::to_string(column) + "," +
                        std::to_string(row) + (moved ? " moved" : " stays"));
    }
    void UnitPictureSetDown(const UnitRecord* u, bool turned) override
    {
        heard.push_back("down " + At(u) + (turned ? " turned" : ""));
    }
    void MoveOver() override { heard.push_back("over"); }
    void UnitMoveMade(int player, int unitIx, int column, int row) override
    {
        heard.push_back("sent " + std::to_string(player) + "/" + std::to_string(unitIx) + " to " +
                        std::to_string(column) + "," + std::to_string(row));
    }

  private:
    static std::string At(const UnitRecord* u)
    {
        return std::to_string(int(u->x)) + "," + std::to_string(int(u->y));
    }
};

TEST_F(EventsWorld, TheRulesReachTheSameStateWithNoListenerInstalled)
{
    const GameState heard = MoveAndAttack();
    // The attack was fought: the attacker spent ammunition.
    ASSERT_LT(heard.units[0][0].ammo, 10);
    GameState alone{};
    {
        RulesListenersOff off;
        alone = MoveAndAttack();
    }
    EXPECT_EQ(std::memcmp(&heard, &alone, sizeof(GameState)), 0);
}

TEST_F(EventsWorld, EachMoveTakesUpThePictureAndSetsItDownOnce)
{
    RulesListenersOff off;
    MoveRecorder recorder;
    AddRulesListener(&recorder);
    UnitRecord& mover = gUnits[0][0];
    ASSERT_TRUE(SetUnitActive(0, 0, KEEP_VIEW, MADE_HERE));
    FillMoveMaps(&mover, 255, 255);
    EXPECT_EQ(MoveUnitComplete(&mover, 10, 12, SEND_MESSAGE, MADE_HERE), 1);
    EXPECT_EQ(MoveUnitComplete(&mover, 10, 12, SEND_MESSAGE, MADE_HERE), 1) << "already there";
    // A move the rules refuse shows nothing.
    EXPECT_EQ(MoveUnitComplete(&mover, 30, 30, SEND_MESSAGE, MADE_HERE), 0);
    const std::vector<std::string> complete = {"up 10,12", "shown 10,12", "sent 0/0 to 10,12",
                                               "down 10,12", "over"};
    EXPECT_EQ(recorder.heard, complete);

    recorder.heard.clear();
    mover.movePoints = gEquipment[EQ_CHINESE_INFANTRY].move;
    mover.flags = UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
    FillMoveMaps(&mover, 255, 255);
    EXPECT_EQ(MoveUnitNoShow(&mover, 10, 11, FROM_MESSAGE), 0);
    EXPECT_EQ(mover.y, 11);
    AnimateRetreat(&mover, 9, 11);
    const std::vector<std::string> others = {
        "up 10,12",         "jumps 10,11", "down 10,11", "up 10,11", "retreats 9,11 to 9,11 moved",
        "down 9,11 turned", "over"};
    EXPECT_EQ(recorder.heard, others);
    RemoveRulesListener(&recorder);
}

TEST_F(EventsWorld, AListenerHearsTheActivationAndTheAttackWithItsKind)
{
    RulesListenersOff off;
    Recorder recorder;
    AddRulesListener(&recorder);
    MoveAndAttack();
    // A scope's kind goes to the first attack made in it alone.
    {
        AttackKindScope kind(ATTACK_BY_CLICK);
        EXPECT_EQ(TakeAttackKind(), ATTACK_BY_CLICK);
        EXPECT_EQ(TakeAttackKind(), ATTACK_BY_RULES) << "the scope's kind is spent";
    }
    RemoveRulesListener(&recorder);
    const std::vector<std::string> expected = {"active 0/0", "attack 0/0 on 1/0 range 1 kind 1"};
    EXPECT_EQ(recorder.heard, expected);
}

TEST(RulesListeners, InstallKeepsOrderAndIgnoresRepeatsInEachAudience)
{
    // A listener of two audiences joins the table of each, and leaves both.
    struct SendsAndScreens final : SenderEvents, ScreenEvents {};
    RulesListenersOff off;
    SenderEvents a;
    SendsAndScreens b;
    ScreenEvents c;
    AddRulesListener(&a);
    AddRulesListener(&b);
    AddRulesListener(&a);
    AddRulesListener(&c);
    EXPECT_EQ(gSenderListeners.listeners[0], &a);
    EXPECT_EQ(gSenderListeners.listeners[1], static_cast<SenderEvents*>(&b));
    EXPECT_EQ(gSenderListeners.listeners[2], nullptr);
    EXPECT_EQ(gScreenListeners.listeners[0], static_cast<ScreenEvents*>(&b));
    EXPECT_EQ(gScreenListeners.listeners[1], &c);
    EXPECT_EQ(gDisplayListeners.listeners[0], nullptr);
    RemoveRulesListener(&b);
    EXPECT_EQ(gSenderListeners.listeners[0], &a);
    EXPECT_EQ(gSenderListeners.listeners[1], nullptr);
    EXPECT_EQ(gScreenListeners.listeners[0], &c);
    EXPECT_EQ(gScreenListeners.listeners[1], nullptr);
}

// The display's answer is asked while installed; silenced, the rules get the answers of
// a machine that shows nothing, and the answer comes back after.
TEST(RulesListeners, TheQuestionsHaveOneAnswerOrTheDefaults)
{
    struct Barred final : RulesQuestions {
        bool AirMissionsBarred() override { return true; }
    };
    Barred barred;
    RulesQuestions* const installed = &AskDisplay();
    InstallRulesQuestions(&barred);
    EXPECT_TRUE(AskDisplay().AirMissionsBarred());
    {
        RulesListenersOff off;
        int column = 7, row = 8;
        EXPECT_FALSE(AskDisplay().AirMissionsBarred());
        EXPECT_FALSE(AskDisplay().HexNearViewCorner(true, column, row));
        EXPECT_EQ(AskDisplay().UnitPictureWanted(nullptr, 0), RulesQuestions::NO_UNIT_PICTURE);
    }
    EXPECT_EQ(&AskDisplay(), &barred);
    InstallRulesQuestions(installed);
}

TEST_F(EventsWorld, TheShownMoveReachesTheSameStateWithNoListenerInstalled)
{
    const GameState shown = ClickMove();
    ASSERT_EQ(shown.units[0][0].y, 12);
    // The display set the picture down on the end hex, out of the animation list.
    const MapObject& o = gMapObjects[gUnits[0][0].mapObject];
    int px, py;
    HexToPixel(10, 12, px, py);
    EXPECT_EQ(o.x, px);
    EXPECT_EQ(o.y, py);
    EXPECT_FALSE(o.flags & OBJECT_MOVING);
    GameState alone{};
    {
        RulesListenersOff off;
        alone = ClickMove();
        EXPECT_EQ(+gUnits[0][0].mapObject, -1) << "no display made a picture";
    }
    EXPECT_EQ(std::memcmp(&shown, &alone, sizeof(GameState)), 0);
}

// The display still shows the enemy infantry moving in its first path slot when the
// click moves the attacker. The move's path slot is the rules' own choice, so the state
// is the one a machine that shows nothing reaches; the display shows the move in a slot
// of its own and leaves the other run alone.
TEST_F(EventsWorld, AMoveMadeWhileAnotherIsShownReachesTheSameStateWithNoListenerInstalled)
{
    const auto clickWhileShowing = [this] {
        SetUp();
        const UnitRecord& other = gUnits[1][0];
        if (IsObject(other.mapObject)) {
            gMovePaths[0].object = other.mapObject;
            BuildHexMoveSegment(0, 10, 13, 10, 14);
        }
        UnitRecord& mover = gUnits[0][0];
        EXPECT_TRUE(SetUnitActive(0, 0, KEEP_VIEW, MADE_HERE));
        FillMoveMaps(&mover, 255, 255);
        EXPECT_EQ(MoveUnitComplete(&mover, 10, 12, SEND_MESSAGE, MADE_HERE), 1);
        return WithoutPictures(gGameState);
    };
    const GameState shown = clickWhileShowing();
    ASSERT_EQ(shown.units[0][0].y, 12);
    EXPECT_EQ(gMovePaths[0].object, gUnits[1][0].mapObject) << "the other run keeps its slot";
    EXPECT_GT(gMovePaths[0].steps, 0);
    ClearPathSlot(0);
    GameState alone{};
    {
        RulesListenersOff off;
        alone = clickWhileShowing();
    }
    EXPECT_EQ(std::memcmp(&shown, &alone, sizeof(GameState)), 0);
}

} // namespace

// The rules' events (rules/Events.h): what a listener hears of a move and an attack, and
// that the rules reach the same game state with no listener installed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rules/Combat.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Unitmove.h"
#include "support/RulesActions.h"
#include "UnitWorld.h"

namespace {

// Writes down the events it hears, one line each.
class Recorder final : public RulesListener {
public:
    std::vector<std::string> heard;

    void AttackResolved(const UnitRecord* attacker, const UnitRecord* defender, int range,
                        uint8_t, uint8_t, AttackKind kind) override
    {
        heard.push_back("attack " + Unit(attacker) + " on " + Unit(defender) + " range " +
                        std::to_string(range) + " kind " + std::to_string(int(kind)));
    }
    void UnitActivated(int player, int unitIx, bool) override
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
        ASSERT_TRUE(SetupUnitMapObject(0, 0, true));
        ASSERT_TRUE(SetupUnitMapObject(1, 0, true));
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
        return gGameState;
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

TEST(RulesListeners, InstallKeepsOrderAndIgnoresRepeats)
{
    RulesListenersOff off;
    RulesListener a, b, c;
    AddRulesListener(&a);
    AddRulesListener(&b);
    AddRulesListener(&a);
    AddRulesListener(&c);
    RemoveRulesListener(&b);
    EXPECT_EQ(gRulesListeners[0], &a);
    EXPECT_EQ(gRulesListeners[1], &c);
    EXPECT_EQ(gRulesListeners[2], nullptr);
}

} // namespace

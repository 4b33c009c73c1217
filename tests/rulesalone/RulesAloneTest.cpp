// The rules played alone: this program links the rules library and the libraries below
// it only, and installs no layer, no listener and no answer to the rules' questions. A
// small world is built by hand, and moves and attacks are played through the rules' own
// entry points; the results are worked out by hand from the movement costs, the combat
// values and the dice.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "data/Equip.h"
#include "data/Map.h"
#include "rules/CallFlags.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

namespace {

// The catalogue numbers of the two kinds of infantry the world uses.
constexpr int EQ_RIFLES = 1;     // the mover and attacker: soft attack 6, defence 4
constexpr int EQ_MILITIA = 2;    // the defender: soft attack 4, defence 3
constexpr int INFANTRY_MODE = 1; // clear costs 1 point, forest 2

// A 12 x 10 map of one terrain, two players of two sides, player 0 on turn, no fog of
// war and no weather; every global the rules read starts from its empty value.
class RulesAlone : public ::testing::Test {
  protected:
    void SetUp() override
    {
        gGameState = GameState{};
        ClearUnitMap();
        for (auto& slot : gCombatSlots)
            slot = CombatSlot{};
        gFogOfWar = 0;
        gWeather = 0;
        gMapColumns = 12;
        gMapRows = 10;
        Terrain(TERRAIN_CLEAR);
        for (int p = 0; p < 2; ++p) {
            gPlayerTable[p].active = 1;
            gPlayerTable[p].side = uint8_t(p);
        }
        gCurrentPlayer = 0;
        gActiveUnit = -1;
        for (int32_t& m : gPrestigeMod)
            m = 100;
        Define(EQ_RIFLES, 6, 4);
        Define(EQ_MILITIA, 4, 3);
    }
    void TearDown() override
    {
        for (int n : {EQ_RIFLES, EQ_MILITIA})
            gEquipment[n] = EquipRecord{};
        gGameState = GameState{};
        ClearUnitMap();
        gDiceRecord = gDiceReplay = 0;
    }

    static void Terrain(int terrain)
    {
        for (int y = 0; y < gMapRows; ++y)
            for (int x = 0; x < gMapColumns; ++x) {
                gMapHexes[y][x].terrain = int16_t(terrain);
                gMapHexes[y][x].roads = 0;
            }
    }

    static void Define(int number, uint8_t softAttack, uint8_t groundDefense)
    {
        EquipRecord& e = gEquipment[number];
        e = EquipRecord{};
        e.index = int16_t(number);
        e.equipClass = CLASS_INFANTRY;
        e.flags = EQUIP_DEFINED;
        e.targetType = TARGET_SOFT;
        e.softAttack = softAttack;
        e.groundDefense = groundDefense;
        e.range = 1;
        e.spotting = 2;
        e.moveMode = INFANTRY_MODE;
        e.move = 5;
        e.maxAmmo = 10;
    }

    // A fresh unit at full strength (10), with 10 rounds, its full points and leave to
    // act and fire, seen, standing on (x, y) in the ground layer.
    static UnitRecord& Put(int player, int equipment, int x, int y)
    {
        UnitRecord& u = gUnits[player][0];
        u = UnitRecord{};
        u.player = uint8_t(player);
        u.side = uint8_t(player);
        u.unitIx = 0;
        u.equipIds[0] = u.currentEquip = uint16_t(equipment);
        u.equip = uint32_t(equipment);
        u.status = UNIT_STATUS_ON_MAP;
        u.strength = u.maxStrength = 10;
        u.ammo = 10;
        u.movePoints = gEquipment[equipment].move;
        u.flags = UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
        u.mapObject = -1;
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        SetUnitSightLevel(u, 4);
        RebuildUnitMap();
        return u;
    }
};

// A move as the map click makes it: the unit is selected, its movement map filled and the
// move made. Infantry with 5 points pays 1 a clear hex and 2 a forest one; the end hex
// keeps one point of what is left in hand, so 5 - 3 = 2 leaves 1 and 5 - 4 = 1 leaves 0.
// A hex beyond the points is refused and the unit stays as it was.
TEST_F(RulesAlone, AMoveSpendsThePointsOfTheTerrainCrossed)
{
    struct Case {
        const char* name;
        int terrain;
        int toX, toY;
        bool made;
        int endX, endY, points;
    } cases[] = {
        {"three clear hexes", TERRAIN_CLEAR, 3, 5, true, 3, 5, 1},
        {"two forest hexes", TERRAIN_FOREST, 3, 4, true, 3, 4, 0},
        {"six clear hexes, one too many", TERRAIN_CLEAR, 3, 8, false, 3, 2, 5},
        {"three forest hexes, too dear", TERRAIN_FOREST, 3, 5, false, 3, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Terrain(c.terrain);
        UnitRecord& u = Put(0, EQ_RIFLES, 3, 2);
        u.entrenchLevel = 2;
        ASSERT_EQ(SetUnitActive(0, 0, KEEP_VIEW, MADE_HERE), 1);
        EXPECT_EQ(MoveUnitComplete(&u, c.toX, c.toY, NO_MESSAGE, MADE_HERE), c.made ? 1 : 0);
        EXPECT_EQ(u.x, c.endX);
        EXPECT_EQ(u.y, c.endY);
        EXPECT_EQ(u.movePoints, c.points);
        EXPECT_EQ((u.flags & UNIT_FLAG_MOVED) != 0, c.made);
        EXPECT_EQ((u.flags & UNIT_FLAG_MAY_ACT) != 0, !c.made) << "a moved infantry unit is done";
        EXPECT_EQ(u.entrenchLevel, c.made ? 0 : 2) << "a move leaves the entrenchment";
        // The movement map follows the unit to its new hex.
        EXPECT_EQ(gUnitMap[c.endY][c.endX].groundPlayer, 0);
        EXPECT_EQ(gUnitMap[c.endY][c.endX].groundUnit, 0);
        TearDown();
    }
}

// Riflemen at (5, 4) attack the militia next to them at (5, 5) on clear ground, both at
// strength 10 with no suppression, level or leader. Their values: the riflemen attack 6
// against a defence of 3 (odds 3), the militia answers with 4 against 4 (odds 0). They
// fire at once: the militia's 10 shots are rolled first, then the riflemen's 10; a roll
// other than 1 or 20 adds the odds; 15 or more kills one point with 1 suppression, 11 or
// more gives 2 suppression; the suppression taken is halved.
//
// From seed 7 the rolls are 2 3 16 1 2 17 13 15 8 5 (the militia's) and 19 10 3 2 3 16 4
// 10 13 13 (the riflemen's, +3 each: 22 13 6 5 6 19 7 13 16 16). The riflemen lose 3
// (16, 17, 15) and take (3 + 2) / 2 = 2 suppression; the militia loses 4 (19, 16, 13+3,
// 13+3: 22, 19, 16, 16) and takes (4 + 2 + 2) / 2 = 4. Experience: the riflemen's kills
// give min(15, max(1, 4 + 6 - 4) + max(1, 3 + 6 - 6)) x 4 / 2 = 18 and their losses 2 x 3,
// 24; the militia's kills min(15, 9 + 6) x 3 / 2 = 22 and its losses 2 x 4, 30. Each fired
// once and spent 2 half-rounds.
TEST_F(RulesAlone, AnAttackTakesTheLossesItsDiceGiveWhetherRolledOrReplayed)
{
    const std::vector<int> rolls = {2,  3,  16, 1, 2, 17, 13, 15, 8,  5,
                                    19, 10, 3,  2, 3, 16, 4,  10, 13, 13};
    for (const bool replayed : {false, true}) {
        SCOPED_TRACE(replayed ? "replayed from the table" : "rolled from seed 7");
        SetUp();
        UnitRecord& a = Put(0, EQ_RIFLES, 5, 4);
        UnitRecord& d = Put(1, EQ_MILITIA, 5, 5);
        ASSERT_EQ(HexDistance(5, 4, 5, 5), 1);
        ASSERT_TRUE(CanAttack(&a, &d, 1, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT));
        gRandomSeed = 7;
        gRandomState = 7;
        if (replayed) {
            // As a receiving machine plays an attack message: the sender's table, with a
            // generator that would roll otherwise.
            ResetDiceTable();
            for (size_t i = 0; i < rolls.size(); ++i)
                gDiceTable[i] = int16_t(rolls[i]);
            gRandomState = 1;
        }
        ASSERT_EQ(PerformAttack(&a, &d, 1, NO_AMBUSH, RESOLVE, QUIET,
                                replayed ? REPLAY_DICE : RECORD_DICE,
                                replayed ? FROM_MESSAGE : MADE_HERE),
                  1);
        EXPECT_EQ(a.strength, 7);
        EXPECT_EQ(d.strength, 6);
        EXPECT_EQ(a.experience, 24);
        EXPECT_EQ(d.experience, 30);
        EXPECT_EQ(a.ammo, 8);
        EXPECT_EQ(d.ammo, 8);
        EXPECT_EQ(a.suppression, 0) << "an infantry attack leaves no lasting suppression";
        EXPECT_EQ(d.suppression, 0);
        EXPECT_EQ(d.attacksReceived, 1);
        EXPECT_EQ(d.x, 5) << "a defender with dice left holds its hex";
        EXPECT_EQ(d.y, 5);
        EXPECT_TRUE(a.flags & UNIT_FLAG_ATTACKED);
        EXPECT_FALSE(a.flags & UNIT_FLAG_MAY_FIRE);
        EXPECT_EQ(gDiceRecord, 0);
        EXPECT_EQ(gDiceReplay, 0);
        if (!replayed) {
            for (size_t i = 0; i < rolls.size(); ++i)
                EXPECT_EQ(gDiceTable[i], rolls[i]) << "recorded roll " << i;
        }
        TearDown();
    }
}

} // namespace

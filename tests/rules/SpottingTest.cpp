// Spotting, entrenchment, the turn resets, removal of units, the undo snapshot and the
// end of a unit's action, on small hand-made maps.
#include <cstring>

#include "rules/Phase.h"
#include "support/CatalogueTest.h"

namespace {

using namespace move_catalogue;

// Fixture for the rules on what each side sees and on how a unit's turn and action begin and end.
// Units are placed with Put(player, slot, equipment, x, y). Spotting grid, hexes and undo snapshot
// are globals: a test writes a starting state straight into them, calls a rule and reads them
// back.
class SpottingTest : public MoveWorldTest {
  protected:
    void SetUp() override
    {
        MoveWorldTest::SetUp();
        World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    }
    // Takes the column first, while the grid is indexed row first.
    static SpotCell& Cell(int x, int y) { return gSpottingMap[y][x]; }
};

// A hex gets level + strength × (radius + 1 - distance), while the observer's own hex and its
// neighbours get 99. Here the radius is 3, the strength 2 and the level 1, so distance 2 offers 1
// + 2 × 2 = 5 and distance 3 offers 1 + 2 × 1 = 3. A value is written only where it beats the one
// already there.
TEST_F(SpottingTest, SpotAroundFallsWithDistanceAndIdentifiesNeighbours)
{
    Cell(5, 7).spot[0] = 9;
    SpotAround(3, 5, 5, 0, 2, nullptr, 1);
    struct Case {
        int y, expected;
        const char* why;
    } const cases[] = {
        {5, 99, "the observer's own hex"},
        {6, 99, "a neighbour"},
        {7, 9, "1 + 2 × 2 = 5 does not lower the 9 already there"},
        {8, 3, "1 + 2 × 1 at the edge of the radius"},
        {1, 0, "four hexes away is not seen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Cell(5, c.y).spot[0], c.expected);
        EXPECT_EQ(Cell(5, c.y).spot[1], 0);
    }
    EXPECT_EQ(Cell(2, 5).spot[0], 3) << "three columns over along the row";

    // The recon mission's kind has no adjacency rule and counts as strength 2.
    SpotAround(2, 2, 2, 1, SPOT_KIND_RECON_MISSION, nullptr, 0);
    EXPECT_EQ(Cell(2, 2).spot[1], 6);
    EXPECT_EQ(Cell(2, 3).spot[1], 4);

    // A recon unit writes cover, naming itself where it raised it.
    UnitRecord& recon = Put(1, 7, EQ_RECON, 8, 4);
    // With radius 2, strength 1 and level 2 the recon offers 2 + 1 × 2 = 4 at this hex, equal to
    // the preset 4. An equal value must not take the hex over, so unit number 50 has to survive.
    Cell(8, 5).cover[1] = 4;
    Cell(8, 5).coverUnit = 50;
    SpotAround(2, 8, 4, 1, 1, &recon, 2);
    EXPECT_EQ(Cell(8, 4).cover[1], 5);
    EXPECT_EQ(Cell(8, 4).coverUnit, 7);
    EXPECT_EQ(Cell(8, 4).coverPlayer, 1);
    EXPECT_EQ(Cell(8, 6).cover[1], 3);
    EXPECT_EQ(Cell(8, 5).cover[1], 4) << "4 is not above the 4 already there";
    EXPECT_EQ(Cell(8, 5).coverUnit, 50);
    EXPECT_EQ(Cell(8, 4).spot[1], 0);
}

// The grid has 45 columns and 40 rows, so (44, 39) is the last cell. A coordinate outside it
// yields the cell at (0, 0) rather than a null pointer, which also means that a write through the
// result would land in that corner.
TEST_F(SpottingTest, SpotCellOutsideTheGridIsTheFirstCell)
{
    EXPECT_EQ(GetSpotCell(45, 0), &gSpottingMap[0][0]);
    EXPECT_EQ(GetSpotCell(-1, 3), &gSpottingMap[0][0]);
    EXPECT_EQ(GetSpotCell(44, 39), &gSpottingMap[39][44]);
}

// Night and rain each halve a ground unit's range in integers: 6 becomes 3 and then 1. Aircraft
// drop straight to 1 in rain or snow and to half under overcast. Cavalry adds 1, leader power 3
// adds 2 and leader power 23 adds 1, but only the attachment lights the bonus mark.
TEST_F(SpottingTest, SpottingRangeByNightWeatherAndBonuses)
{
    struct Case {
        int equipment;
        uint8_t night, weather, effects;
        bool unreduced;
        int attachment, leaderPower, expected;
        const char* why;
    } const cases[] = {
        {EQ_INFANTRY, 1, 2, 1, false, 0, 0, 1, "6 halved at night and again in rain"},
        {EQ_FIGHTER, 0, 2, 1, false, 0, 0, 1, "an aircraft in rain sees 1"},
        {EQ_FIGHTER, 0, 3, 1, false, 0, 0, 1, "an aircraft in snow sees 1"},
        {EQ_FIGHTER, 0, 1, 1, false, 0, 0, 3, "an aircraft under overcast sees half"},
        {EQ_INFANTRY, 0, 1, 1, false, 0, 0, 6, "overcast does not hurt the ground"},
        {EQ_INFANTRY, 0, 2, 0, false, 0, 0, 6, "weather without weather effects"},
        {EQ_INFANTRY, 1, 2, 1, true, 0, 0, 6, "unreduced"},
        {EQ_INFANTRY, 0, 0, 1, false, ATTACHMENT_CAV, 0, 7, "a cavalry attachment"},
        {EQ_INFANTRY, 0, 0, 1, false, 0, 3, 8, "leader power 3"},
        {EQ_INFANTRY, 0, 0, 1, false, 0, 23, 7, "leader power 23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gEquipment[c.equipment].spotting = 6;
        UnitRecord& u = Put(0, 0, c.equipment, 5, 5);
        u.attachments[0] = uint8_t(c.attachment);
        if (c.leaderPower) GiveLeaderPower(u, uint8_t(c.leaderPower));
        gNightTurn = c.night;
        gWeather = c.weather;
        gWeatherEffects = c.effects;
        EXPECT_EQ(GetSpottingRange(&u, c.unreduced), c.expected);
        EXPECT_EQ(gRatingBonusShown, c.attachment ? 1 : 0);
    }
    gEquipment[EQ_INFANTRY].spotting = 1;
    gNightTurn = 1;
    EXPECT_EQ(GetSpottingRange(&Put(0, 0, EQ_INFANTRY, 5, 5), false), 1) << "never below 1";
}

// The margin is the hide value less the spotting that remains after cover, and a small margin
// means a clear view: 2 gives level 4, 3 and 4 give 3, 5 and 6 give 2, 7 and 8 give 1. Moving adds
// one level and firing two, up to 4. For the moved unit in the city, 9 + 3 - 6 = 6 gives level 2,
// and moving makes it 3.
TEST_F(SpottingTest, SightLevelFromTheMarginBetweenHideAndSpot)
{
    // A side 1 infantry of profile 2 and experience level 1 on clear ground hides
    // 1 + 10 - 2 = 9.
    struct Case {
        int terrain, spot, cover;
        bool moved, fired;
        int entrench, attachment, leaderPower, expected;
        const char* why;
    } const cases[] = {
        {TERRAIN_CLEAR, 99, 0, false, false, 0, 0, 0, 4, "next to an observer"},
        {TERRAIN_CLEAR, 99, 99, false, false, 0, 0, 0, 0, "screened by a cover of 99"},
        {TERRAIN_CLEAR, 7, 0, false, false, 0, 0, 0, 4, "margin 2"},
        {TERRAIN_CLEAR, 6, 0, false, false, 0, 0, 0, 3, "margin 3"},
        {TERRAIN_CLEAR, 4, 0, false, false, 0, 0, 0, 2, "margin 5"},
        {TERRAIN_CLEAR, 3, 0, false, false, 0, 0, 0, 2, "margin 6"},
        {TERRAIN_CLEAR, 2, 0, false, false, 0, 0, 0, 1, "margin 7"},
        {TERRAIN_CLEAR, 10, 9, false, false, 0, 0, 0, 1, "cover takes its share: margin 8"},
        {TERRAIN_CLEAR, 0, 0, false, false, 0, 0, 0, 0, "not spotted at all"},
        {TERRAIN_CLEAR, 2, 0, true, false, 0, 0, 0, 2, "moving shows one level more"},
        {TERRAIN_CLEAR, 2, 0, false, true, 0, 0, 0, 3, "firing shows two more"},
        {TERRAIN_CLEAR, 7, 0, true, true, 0, 0, 0, 4, "at most 4"},
        {TERRAIN_CITY, 6, 0, false, false, 4, 0, 0, 1, "city 3, dug in above it +1: margin 7"},
        {TERRAIN_CITY, 6, 0, true, false, 4, 0, 0, 3, "a moved unit gets no dug-in bonus"},
        {TERRAIN_CLEAR, 7, 0, false, false, 0, ATTACHMENT_CAV, 0, 3, "cavalry lowers the profile"},
        {TERRAIN_CLEAR, 7, 0, false, false, 0, 0, 29, 3, "leader power 29 hides 2 more: margin 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World().Terrain(5, 5, c.terrain);
        gEquipment[EQ_INFANTRY].profile = 2;
        UnitRecord& u = Put(1, 0, EQ_INFANTRY, 5, 5);
        u.level = 1;
        u.entrenchLevel = uint8_t(c.entrench);
        u.attachments[0] = uint8_t(c.attachment);
        if (c.leaderPower) GiveLeaderPower(u, uint8_t(c.leaderPower));
        Cell(5, 5).spot[0] = uint8_t(c.spot);
        Cell(5, 5).cover[1] = uint8_t(c.cover);
        EXPECT_EQ(ComputeUnitSpotState(&u, 5, 5, c.moved, c.fired), c.expected);
    }
    // A profile of 1 counts as 0, as the unit's readouts show it: hide 11, spot 7,
    // margin 4.
    gEquipment[EQ_INFANTRY].profile = 1;
    UnitRecord& small = Put(1, 0, EQ_INFANTRY, 5, 5);
    small.level = 1;
    World().Terrain(5, 5, TERRAIN_CLEAR);
    Cell(5, 5).spot[0] = 7;
    Cell(5, 5).cover[1] = 0;
    EXPECT_EQ(ComputeUnitSpotState(&small, 5, 5, false, false), 3);
}

TEST_F(SpottingTest, SpotStateSpecialCases)
{
    // An infantry unit whose current equipment is swapped for a catalogue entry given the tactical
    // bomber class. The test writes no spotting for (5, 5), so the 4 must come from the class
    // alone.
    UnitRecord& bomber = Put(1, 0, EQ_INFANTRY, 5, 5);
    bomber.equip = bomber.currentEquip = EQ_FIGHTER;
    gEquipment[EQ_FIGHTER].equipClass = CLASS_TACTICAL_BOMBER;
    EXPECT_EQ(ComputeUnitSpotState(&bomber, 5, 5, false, false), 4)
        << "a tac bomber is always seen";

    // An observer who looks into a screened hex finds the recon unit that screens it.
    UnitRecord& recon = Put(1, 1, EQ_RECON, 6, 5);
    // The low four bits of sight hold the level and the bits above them the shown level, so
    // raising the level to 3 turns 0x21 into 0x23.
    recon.sight = 0x21;
    UnitRecord& u = Put(1, 2, EQ_INFANTRY, 5, 3);
    // Net spotting is 5 - 2 = 3, and 10 - 3 leaves margin 7, so level 1. Naming slot 1 of player 1
    // as the source of the cover matters for the side effect: the computing call raises that
    // recon's sight, and the peeking one must not.
    Cell(5, 3).spot[0] = 5;
    Cell(5, 3).cover[1] = 2;
    Cell(5, 3).coverUnit = 1;
    Cell(5, 3).coverPlayer = 1;
    // The infantry's profile of 1 counts as 0: it hides 10.
    EXPECT_EQ(ComputeUnitSpotState(&u, 5, 3, false, false), 1) << "5 less a cover of 2: margin 7";
    EXPECT_EQ(recon.sight, 0x23) << "level 3, the shown level kept";
    // The drawing's look at the same hex finds the same level and reveals nobody.
    recon.sight = 0x21;
    EXPECT_EQ(PeekUnitSpotState(&u, 5, 3, false, false), 1);
    EXPECT_EQ(recon.sight, 0x21) << "a look for the drawing revealed the screening recon";
    gReconSpotPass = 1;
    EXPECT_EQ(ComputeUnitSpotState(&u, 5, 3, false, false), 2)
        << "no cover during the recon mission: margin 5";

    u.status = UNIT_STATUS_WAITING;
    EXPECT_EQ(ComputeUnitSpotState(&u, 5, 3, false, false), 0);
    // Put back on the map before the player is switched off, so that each cause of a 0 is tested
    // alone.
    u.status = UNIT_STATUS_ON_MAP;
    gPlayerTable[1].active = 0;
    EXPECT_EQ(ComputeUnitSpotState(&u, 5, 3, false, false), 0);
}

// The side's old view is wiped and built again from its units and owned cities, and the enemy's
// levels are then worked out from 0. The stale 50 at (5, 8) and the stale level 3 of the unit
// there must both vanish. The units at (8, 6) and (2, 6) each stand beside a city and differ in
// who owns it.
TEST_F(SpottingTest, RecomputeSpottingSeesNeighboursOfUnitsAndOfOwnedCities)
{
    Put(0, 0, EQ_INFANTRY, 5, 2); // range 2, level 0
    UnitRecord& near = Put(1, 0, EQ_INFANTRY, 5, 3);
    UnitRecord& far = Put(1, 1, EQ_INFANTRY, 5, 8);
    UnitRecord& byCity = Put(1, 2, EQ_INFANTRY, 8, 6);
    UnitRecord& byEnemyCity = Put(1, 3, EQ_INFANTRY, 2, 6);
    far.sight = 3;
    World().Terrain(8, 5, TERRAIN_CITY);
    gHexMap[5][8].hexFlags = SetHexOwner(0, 0);
    World().Terrain(2, 5, TERRAIN_CITY);
    gHexMap[5][2].hexFlags = SetHexOwner(HEX_SIDE, 1);
    Cell(5, 8).spot[0] = 50; // last turn's view is wiped

    RecomputeSpotting(0);
    EXPECT_EQ(Cell(5, 2).spot[0], 99);
    EXPECT_EQ(Cell(5, 4).spot[0], 0 + 2 * 1) << "range 2 at distance 2";
    EXPECT_EQ(Cell(5, 8).spot[0], 0);
    EXPECT_EQ(UnitSightLevel(near), 4);
    EXPECT_EQ(UnitSightLevel(far), 0) << "worked out again from 0";
    EXPECT_EQ(UnitSightLevel(byCity), 4);
    EXPECT_EQ(UnitSightLevel(byEnemyCity), 0) << "a city of the other side watches nothing for us";
}

// The update keeps the higher of the old and new level, and reports true when a hidden unit
// becomes visible; level 1 still counts as hidden. With a hide value of 10, spot 2 leaves margin 8
// and level 1, while spot 4 leaves margin 6 and level 2.
TEST_F(SpottingTest, SightLevelsOnlyRiseWithinATurn)
{
    UnitRecord& u = Put(1, 0, EQ_INFANTRY, 5, 5);
    u.sight = 3;
    Cell(5, 5).spot[0] = 2; // level 1
    EXPECT_FALSE(UpdateUnitSpotted(&u));
    EXPECT_EQ(UnitSightLevel(u), 3);
    u.sight = 0;
    EXPECT_FALSE(UpdateUnitSpotted(&u)) << "rising to 1 still leaves it hidden";
    EXPECT_EQ(UnitSightLevel(u), 1);
    Cell(5, 5).spot[0] = 4;
    EXPECT_TRUE(UpdateUnitSpotted(&u));
    EXPECT_EQ(UnitSightLevel(u), 2);
    // Back to 0, because a unit already at level 2 would not count as newly seen.
    u.sight = 0;
    EXPECT_TRUE(UpdateEnemySpotted(0));
    EXPECT_FALSE(UpdateEnemySpotted(1)) << "side 1's own units are not looked at";
}

// Levels 1, 2 and 3 are bought out of the points at 4, 13 and 22. The tank ends with 38 after
// paying 4 + 13 from 55, so its gain was 5, and it stops at level 2 although 38 would pay for the
// next. Digging in uses up the action: DONE is set and both MAY flags go. A refusal leaves points,
// level and permissions as they were.
TEST_F(SpottingTest, Entrenchment)
{
    struct Case {
        int equipment, terrain, experienceLevel, level, points;
        uint32_t flags;
        bool result;
        int expectLevel, expectPoints;
        const char* why;
    } const cases[] = {
        {EQ_INFANTRY, TERRAIN_CITY, 2, 0, 0, 0, true, 1, 10,
         "3 × 4 + 2 = 14: level 1 with 10 left"},
        {EQ_INFANTRY, TERRAIN_CITY, 2, 1, 10, 0, true, 2, 11, "24 reaches 13, 11 is short of 22"},
        {EQ_ENGINEER, TERRAIN_CLEAR, 1, 0, 0, 0, true, 1, 6, "an engineer: 3 × 3 + 1 = 10"},
        {EQ_TANK, TERRAIN_FORTIFICATION, 0, 0, 50, 0, true, 2, 38, "a tank stops rising at 2"},
        {EQ_TANK, TERRAIN_CLEAR, 0, 2, 3, 0, false, 2, 3, "a tank at 2 gains nothing"},
        {EQ_INFANTRY, TERRAIN_CITY, 0, 5, 0, 0, false, 5, 0, "level 5 is the top"},
        {EQ_INFANTRY, TERRAIN_CITY, 0, 0, 0, UNIT_FLAG_MOVED, false, 0, 0, "moved this turn"},
        {EQ_INFANTRY, TERRAIN_CITY, 0, 0, 0, UNIT_FLAG_FREE_ACTION, false, 0, 0, "a free action"},
        {EQ_FIGHTER, TERRAIN_CITY, 0, 0, 0, 0, false, 0, 0, "aircraft do not dig in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World().Terrain(5, 5, c.terrain);
        UnitRecord& u = Put(0, 0, c.equipment, 5, 5);
        u.level = uint8_t(c.experienceLevel);
        u.entrenchLevel = uint8_t(c.level);
        u.entrenchPoints = uint8_t(c.points);
        // Added to the flags from Put, because the refused rows expect its MAY_ACT and MAY_FIRE to
        // be there still.
        u.flags |= c.flags;
        EXPECT_EQ(EntrenchUnit(&u), c.result);
        EXPECT_EQ(u.entrenchLevel, c.expectLevel);
        EXPECT_EQ(u.entrenchPoints, c.expectPoints);
        EXPECT_EQ(bool(uint32_t(u.flags) & UNIT_FLAG_DONE), c.result);
        EXPECT_EQ(bool(uint32_t(u.flags) & UNIT_FLAG_MAY_ACT), !c.result);
        EXPECT_EQ(bool(uint32_t(u.flags) & UNIT_FLAG_MAY_FIRE), !c.result);
    }
    UnitRecord& a = Put(0, 0, EQ_INFANTRY, 5, 5);
    UnitRecord& b = Put(1, 0, EQ_INFANTRY, 6, 6);
    EntrenchPlayerUnits(0);
    EXPECT_EQ(a.entrenchLevel, 1);
    EXPECT_EQ(b.entrenchLevel, 0);
}

// Starting a turn drops the marks of the last one, DONE and HOLD included, and keeps
// UNIT_FLAG_SCENARIO. ResetPlayerUnitFlags, tested at the end, is narrower: it clears the moved
// and deploying marks but leaves DONE standing while it grants both permissions.
TEST_F(SpottingTest, TurnStartResetsThePlayersUnits)
{
    gViewerSide = 0;
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 2);
    u.flags = UNIT_FLAG_MOVED | UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED | UNIT_FLAG_HOLD |
              UNIT_FLAG_MOVE_SEEN | UNIT_FLAG_SCENARIO;
    u.movePoints = 0;
    u.suppression = 3;
    u.ammo = 0;
    u.sight = 1;
    UnitRecord& enemy = Put(1, 0, EQ_INFANTRY, 5, 3);
    enemy.sight = 0;
    StartPlayerTurnUnits(0);
    EXPECT_EQ(uint32_t(u.flags), UNIT_FLAG_MAY_ACT | UNIT_FLAG_SCENARIO)
        << "no ammunition: may not fire";
    EXPECT_EQ(u.movePoints, 3);
    EXPECT_EQ(u.suppression, 0);
    EXPECT_EQ(UnitSightLevel(u), 1)
        << "how well the other side sees the unit does not hang on who watches the screen";
    EXPECT_EQ(UnitSightLevel(enemy), 4) << "spotting is worked out for the new turn";

    enemy.flags = UNIT_FLAG_MOVED | UNIT_FLAG_DEPLOYING | UNIT_FLAG_DONE;
    enemy.attacksReceived = 2;
    enemy.movePoints = 0;
    ResetPlayerUnitFlags(1);
    EXPECT_EQ(uint32_t(enemy.flags), UNIT_FLAG_DONE | UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT);
    EXPECT_EQ(enemy.attacksReceived, 0);
    EXPECT_EQ(enemy.movePoints, 3);
}

// The third number of a victory hex entry tells whether it counts, so (6, 6) keeps its owner
// although it lies within the count of 3. With player 1 switched off, player 3 of side 1 is the
// one to receive (3, 3).
TEST_F(SpottingTest, RemovingTheLastUnitOfASideGivesTheOtherSideItsVictoryHexes)
{
    gPlayerTable[1].active = 0;
    gPlayerTable[3].active = 1;
    gPlayerTable[3].side = 1;
    gVictoryHexCount[1] = 3;
    gVictoryHexes[1][0] = {3, 3, 1};
    gVictoryHexes[1][1] = {4, 4, 1};
    gVictoryHexes[1][2] = {6, 6, 0};
    gHexMap[3][3].hexFlags = SetHexOwner(HEX_VICTORY, 0);
    gHexMap[4][4].hexFlags = HEX_VICTORY;
    gHexMap[6][6].hexFlags = SetHexOwner(HEX_VICTORY, 0);
    UnitRecord& last = Put(0, 0, EQ_INFANTRY, 5, 5);
    Put(3, 0, EQ_INFANTRY, 7, 7);

    RemoveUnit(&last, NO_ANIMATION, FROM_MESSAGE);
    EXPECT_EQ(HexOwner(gHexMap[3][3].hexFlags), 0)
        << "nothing is handed over without the animation";

    // The first removal emptied side 0, so it needs a last unit again, this time removed with the
    // animation that brings the handover.
    Put(0, 0, EQ_INFANTRY, 5, 5);
    RemoveUnit(&gUnits[0][0], ANIMATE, FROM_MESSAGE);
    EXPECT_EQ(HexOwner(gHexMap[3][3].hexFlags), 3);
    EXPECT_EQ(HexSide(gHexMap[3][3].hexFlags), 1);
    EXPECT_EQ(HexOwner(gHexMap[4][4].hexFlags), -1) << "an unowned hex stays so";
    EXPECT_EQ(HexOwner(gHexMap[6][6].hexFlags), 0) << "an entry not listed";
}

// An enemy makes its hex read 255 in the active unit's map. Removing it must rebuild that map: 3
// movement points less 2 hexes leaves 1 at (5, 4). The ASSERT pins the blocked state first, for
// without it the final 1 would not prove a refill.
TEST_F(SpottingTest, RemovingAnotherUnitRefillsTheActiveUnitsMap)
{
    World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    UnitRecord& active = Put(0, 0, EQ_INFANTRY, 5, 2);
    gActiveUnit = 0;
    UnitRecord& blocker = Put(1, 0, EQ_INFANTRY, 5, 4);
    FillMoveMaps(&active, 255, 255);
    ASSERT_EQ(GetHexMoveValue(5, 4), 255);
    RemoveUnit(&blocker, NO_ANIMATION, FROM_MESSAGE);
    EXPECT_EQ(gActiveUnit, 0);
    EXPECT_EQ(GetHexMoveValue(5, 4), 1);
}

TEST_F(SpottingTest, UndoSnapshotRoundTripAndBadSnapshotsAreRefused)
{
    UnitRecord& u = Put(0, 2, EQ_INFANTRY, 5, 5);
    u.entrenchLevel = 3;
    u.entrenchPoints = 7;
    u.equipIds[1] = EQ_TANK;
    // Must match the unit's slot 2 before the save, which ignores a unit that is not the active
    // one.
    gActiveUnit = 2;
    SaveUndoState(&u);
    EXPECT_EQ(int(gMoveUndo.x), 5);
    EXPECT_EQ(gMoveUndo.entrenchLevel, 3);
    EXPECT_EQ(gMoveUndo.equipIds[1], EQ_TANK);

    u.x = 7;
    u.entrenchLevel = 0;
    u.flags |= UNIT_FLAG_MOVED;
    u.movePoints = 0;
    // Adds a capture to the saved move: (7, 5) belonged to player 1, had name number 4 and brought
    // 25 prestige. The undo must return the hex and take the prestige back, 100 - 25 = 75.
    gMoveUndo.captured = 1;
    gMoveUndo.capturedX = 7;
    gMoveUndo.capturedY = 5;
    gMoveUndo.capturePrestige = 25;
    gMoveUndo.capturedBefore = {SetHexOwner(HEX_SIDE, 1), 4};
    gHexMap[5][7].hexFlags = SetHexOwner(0, 0);
    gPrestige[0] = 100;
    EXPECT_EQ(RestoreUndoState(&u), 1);
    EXPECT_EQ(int(u.x), 5);
    EXPECT_EQ(u.entrenchLevel, 3);
    EXPECT_EQ(u.entrenchPoints, 7);
    EXPECT_EQ(u.movePoints, 3);
    EXPECT_FALSE(uint32_t(u.flags) & UNIT_FLAG_MOVED);
    EXPECT_EQ(HexOwner(gHexMap[5][7].hexFlags), 1);
    EXPECT_EQ(int(gHexMap[5][7].nameNumber), 4);
    EXPECT_EQ(gPrestige[0], 75);

    struct Bad {
        void (*spoil)(MoveUndoSnapshot&);
        const char* why;
    } const bad[] = {
        {[](MoveUndoSnapshot& s) { s.x = 200; }, "the unit's hex off the map"},
        {[](MoveUndoSnapshot& s) { s.y = 40; }, "row 40"},
        {[](MoveUndoSnapshot& s) { s.equipIds[1] = 1200; }, "a transport outside the catalogue"},
        {[](MoveUndoSnapshot& s) { s.currentEquip = 1000; }, "equipment 1000"},
        {[](MoveUndoSnapshot& s) { s.captured = 1, s.capturedX = 45; },
         "a captured hex off the map"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        // Saved afresh on each pass, so that the damage done next is the only reason for the
        // refusal.
        SaveUndoState(&u);
        b.spoil(gMoveUndo);
        EXPECT_FALSE(IsValidMoveUndo(gMoveUndo));
        // The comparison covers the whole record: a refused snapshot must not leave the unit half
        // restored.
        const UnitRecord before = u;
        EXPECT_EQ(RestoreUndoState(&u), 0);
        EXPECT_EQ(std::memcmp(&before, &u, sizeof u), 0);
    }

    gActiveUnit = 3;
    gMoveUndo = MoveUndoSnapshot{};
    SaveUndoState(&u);
    EXPECT_EQ(int(gMoveUndo.x), 0) << "only the active unit of the player on turn is saved";
}

class EndUnitActionTest : public SpottingTest {
  protected:
    // Moves a unit of player 0 from (5, 1) down column 5 and ends its action.
    static UnitRecord& MoveDown(int equipment, int toY)
    {
        UnitRecord& u = Put(0, 0, equipment, 5, 1);
        // Filled from the start hex before the move, since the points left at the end follow from
        // the map's value there.
        FillMoveMaps(&u, 255, 255);
        MoveUnit(0, 0, 5, toY, FIND_PATH, NO_ANIMATION, NO_MAP_RETRY);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(int(u.y), toY);
        EndUnitAction(&u, true, MADE_HERE);
        return u;
    }
};

// The points left are the map's value at the end hex less 1. Infantry with 3 points reads 3 - 2 =
// 1 after two hexes and keeps 0; a recon with 6 reads 6 - 2 = 4 and keeps 3. Infantry is done even
// with a point left, whereas the recon may go on until its points are gone.
TEST_F(EndUnitActionTest, PointsLeftAndFlagsAfterAMove)
{
    struct Case {
        int equipment, toY, points;
        bool moved;
        const char* why;
    } const cases[] = {
        {EQ_INFANTRY, 3, 0, true, "the map gives 1 at the end: nothing is left"},
        {EQ_INFANTRY, 2, 1, true, "the map gives 2: one point left, but the move is done"},
        {EQ_RECON, 3, 3, false, "a recon unit that used 2 of 6 keeps 3 and may go on"},
        {EQ_RECON, 6, 0, true, "a recon unit that used everything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Reset();
        World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
        UnitRecord& u = MoveDown(c.equipment, c.toY);
        EXPECT_EQ(u.movePoints, c.points);
        EXPECT_EQ(bool(uint32_t(u.flags) & UNIT_FLAG_MOVED), c.moved);
        EXPECT_EQ(bool(uint32_t(u.flags) & UNIT_FLAG_MOVE_SEEN), c.moved);
        EXPECT_EQ(bool(uint32_t(u.flags) & UNIT_FLAG_MAY_ACT), !c.moved);
    }
}

TEST_F(EndUnitActionTest, TheMoveSpotsFromEveryHexOfItsPath)
{
    // (4, 1) is next to the start hex only: the end hex (5, 3) is 3 away.
    UnitRecord& enemy = Put(1, 0, EQ_INFANTRY, 4, 1);
    enemy.sight = 0;
    MoveDown(EQ_INFANTRY, 3);
    EXPECT_EQ(UnitSightLevel(enemy), 4);
    EXPECT_EQ(gUndoAvailable, 0) << "a move that showed an enemy cannot be taken back";

    Reset();
    World().Map(MAP_W, MAP_H, TERRAIN_CLEAR);
    Put(1, 0, EQ_INFANTRY, 9, 8).sight = 0;
    MoveDown(EQ_INFANTRY, 3);
    EXPECT_EQ(gUndoAvailable, 1);
}

// The fighter starts beside the enemy just as the infantry did above, yet must leave it at level
// 0, because only the end hex (5, 5) serves as a viewpoint.
TEST_F(EndUnitActionTest, AirUnitsSpotFromTheirEndHexOnly)
{
    World().Map(MAP_W, MAP_H, TERRAIN_OCEAN);
    UnitRecord& enemy = Put(1, 0, EQ_INFANTRY, 4, 1);
    enemy.sight = 0;
    UnitRecord& f = MoveDown(EQ_FIGHTER, 5);
    EXPECT_EQ(UnitSightLevel(enemy), 0);
    EXPECT_EQ(f.movePoints, 3) << "8 - 4 on the map, less one";
}

// A free action wipes DONE, ATTACKED and MOVED and then grants what the unit can still use:
// movement points allow acting, ammunition allows firing. With neither, the second half ends with
// MOVED and no permission. The active slot is set because the snapshot check needs the save to
// accept this unit.
TEST_F(EndUnitActionTest, FreeActionAfterAnAttack)
{
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 5);
    gActiveUnit = 0;
    u.flags = UNIT_FLAG_FREE_ACTION | UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED | UNIT_FLAG_MOVED;
    u.movePoints = 2;
    EndUnitAction(&u, false, MADE_HERE);
    EXPECT_EQ(uint32_t(u.flags), UNIT_FLAG_FREE_ACTION | UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE);
    EXPECT_EQ(uint32_t(gMoveUndo.flags), uint32_t(u.flags)) << "the undo snapshot starts from here";

    u.flags = UNIT_FLAG_FREE_ACTION;
    u.movePoints = 0;
    u.ammo = 0;
    EndUnitAction(&u, false, MADE_HERE);
    EXPECT_EQ(uint32_t(u.flags), UNIT_FLAG_FREE_ACTION | UNIT_FLAG_MOVED);
}

// The snapshot already carries MOVED, so the attack came after the move. Nothing may follow it:
// both permissions go although they were set beforehand, and the undo is withdrawn.
TEST_F(EndUnitActionTest, AnAttackAfterTheMoveEndsTheTurnOfTheUnit)
{
    UnitRecord& u = Put(0, 0, EQ_INFANTRY, 5, 5);
    gMoveUndo.flags = UNIT_FLAG_MOVED;
    gUndoAvailable = 1;
    u.flags = UNIT_FLAG_ATTACKED | UNIT_FLAG_MOVED | UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT;
    EndUnitAction(&u, false, MADE_HERE);
    EXPECT_TRUE(uint32_t(u.flags) & UNIT_FLAG_DONE);
    EXPECT_FALSE(uint32_t(u.flags) & UNIT_FLAG_MAY_FIRE);
    EXPECT_FALSE(uint32_t(u.flags) & UNIT_FLAG_MAY_ACT);
    EXPECT_EQ(gUndoAvailable, 0);
}

} // namespace

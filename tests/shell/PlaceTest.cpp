// The place table, the placement tests, placing and picking up, and the scheduled
// arrivals (rules/Place); the deployment list's rows (shell/DeployPlace).
#include "rules/Events.h"
#include "rules/Phase.h"
#include "rules/RulesHooks.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "shell/DeployPlace.h"
#include "shell/Mainscrn.h"
#include "support/CatalogueTest.h"

#include <vector>

namespace {

using namespace deploy_catalogue;

constexpr int EQ_AMPHIBIAN = 33; // a tank that swims (move mode 7)

// Adds the swimming tank to the base fixture's catalogue, and two helpers: one reads the place
// table back, the other compares the whole shared game state.
class PlaceTest : public DeployWorldTest {
  protected:
    void SetUp() override
    {
        DeployWorldTest::SetUp();
        DefineMover(EQ_AMPHIBIAN, CLASS_TANK, COUNTRY_US, 7, 4);
    }
    // Reads only the first gPlaceCount entries, so it says nothing about the slots behind them.
    // Tests that care about those check for -1 themselves.
    static std::vector<int> Listed()
    {
        std::vector<int> out;
        for (int i = 0; i < gPlaceCount; ++i)
            out.push_back(gPlaceTable[i].unitIx);
        return out;
    }
    // Compares raw bytes of the whole of gGameState, so a write to a field that no check names
    // still shows up.
    static bool SameState(const GameState& before)
    {
        return std::memcmp(&before, &gGameState, sizeof before) == 0;
    }
};

TEST_F(PlaceTest, APlayerWithoutWaitingUnitsGetsAnEmptyTable)
{
    // Neither unit waits to be placed by hand: unit 0 is already on the map and unit 1 is
    // scheduled for turn 3. The table must come out empty although the player owns units.
    gCurrentPlayer = 1;
    OnMap(1, 0, EQ_ARMOUR, 4, 4);
    Waiting(1, 1, EQ_ARMOUR, 3);
    BuildPlaceTable(1);
    EXPECT_EQ(gPlaceCount, 0);
    EXPECT_EQ(gPlaceSelected, -1);
    // The loop runs over the whole array, not just the counted part, because unused slots must
    // hold -1 too. Index 0 is a valid unit, so a zeroed slot would name one.
    for (const PlaceEntry& e : gPlaceTable)
        EXPECT_EQ(+e.unitIx, -1);
}

TEST_F(PlaceTest, TheTableListsUnitsPlacedByHandInClassOrder)
{
    gCurrentPlayer = 1;
    gGameMode = MODE_DEPLOY;
    Waiting(1, 2, EQ_MARINES);    // infantry: class order 6
    Waiting(1, 5, EQ_ARMOUR);     // tank: 0
    Waiting(1, 7, EQ_ARMOUR, 4);  // scheduled for turn 4: not placed by hand
    OnMap(1, 8, EQ_ARMOUR, 3, 3); // already on the map
    Waiting(1, 9, EQ_GUNSHIP);    // helicopter: 7
    BuildPlaceTable(1);
    // Sorting goes by class order, not by unit index: tank 5 (order 0) comes before marines 2
    // (order 6) and helicopter 9 (order 7). Units 7 and 8 are left out.
    EXPECT_EQ(Listed(), (std::vector<int>{5, 2, 9}));
    // The slot behind the last of three entries is empty. The unary plus hands the check a plain
    // promoted value instead of a reference to the record's field; other checks below do the same.
    EXPECT_EQ(+gPlaceTable[3].unitIx, -1);
    // Only this machine lists its units: listing leaves the shared records alone.
    for (int ix : {2, 5, 7, 9})
        EXPECT_FALSE(gUnits[1][ix].flags & UNIT_FLAG_DEPLOYING) << ix;
}

// A unit readied for placing, on the placing machine and on every machine that plays
// the placement alike: its marks of acting go, it may act with full movement, and in
// play (not in the editor) it carries the deployment mark.
TEST_F(PlaceTest, AUnitReadiedForPlacingMayActAndIsMarkedInPlayOnly)
{
    for (const bool inPlay : {true, false}) {
        SCOPED_TRACE(inPlay ? "in play" : "in the editor");
        Waiting(1, 2, EQ_ARMOUR);
        UnitRecord& u = gUnits[1][2];
        // UNIT_FLAG_USER_NAME is the odd one out in this mix: it is no mark of acting, so it must
        // survive while the other five are cleared. Setting it here shows that the flags are not
        // simply overwritten.
        u.flags = UNIT_FLAG_MOVED | UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED | UNIT_FLAG_FIRE_SEEN |
                  UNIT_FLAG_MOVE_SEEN | UNIT_FLAG_USER_NAME;
        u.movePoints = 0;
        ReadyUnitForPlacing(&u, inPlay);
        const uint32_t flags = u.flags;
        EXPECT_EQ(flags, UNIT_FLAG_USER_NAME | UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT |
                             (inPlay ? UNIT_FLAG_DEPLOYING : 0u));
        const int movePoints = u.movePoints;
        // Zeroed above, so any positive value can only come from the readying.
        EXPECT_GT(movePoints, 0);
    }
}

TEST_F(PlaceTest, PlaceableHexes)
{
    // A ground unit fills only the ground layer of (5,5). That is why the tank case on this hex
    // fails below and the jet case passes.
    OnMap(0, 0, EQ_ARMOUR, 5, 5);
    World().Terrain(7, 7, TERRAIN_OCEAN);
    World().Terrain(3, 6, TERRAIN_MOUNTAIN);
    struct Case {
        int equipment, x, y, condition;
        bool expected;
        const char* why;
    };
    // The ring cases imply columns 0 to 11 and rows 0 to 9, which leaves columns 1 to 10 and rows
    // 1 to 8 for placing. The two cases at (3,6) differ only in the ground condition.
    const Case cases[] = {
        {EQ_ARMOUR, 0, 5, 0, false, "first column"},
        {EQ_ARMOUR, 11, 5, 0, false, "last column"},
        {EQ_ARMOUR, 5, 0, 0, false, "first row"},
        {EQ_ARMOUR, 5, 9, 0, false, "last row"},
        {EQ_ARMOUR, 1, 1, 0, true, "just inside the ring"},
        {EQ_ARMOUR, 10, 8, 0, true, "just inside the far corner"},
        {EQ_ARMOUR, 5, 5, 0, false, "the ground layer is taken"},
        {EQ_JET, 5, 5, 0, true, "the air layer of that hex is free"},
        {EQ_ARMOUR, 7, 7, 0, false, "a tank cannot enter the ocean"},
        {EQ_US_SHIP, 7, 7, 0, true, "a ship can"},
        {EQ_ARMOUR, 3, 6, 0, true, "mountain: first step only, but enterable"},
        {EQ_ARMOUR, 3, 6, 1, false, "mountain under the second ground condition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Must be set before the call, since the same mountain hex is enterable under condition 0
        // and closed to the tank under condition 1.
        gGroundCondition = uint8_t(c.condition);
        UnitRecord& u = Waiting(1, 1, c.equipment);
        EXPECT_EQ(IsPlaceableHex(c.x, c.y, &u), +c.expected);
    }
    // A null unit gets a plain refusal, so callers may pass a lookup that found nothing.
    EXPECT_FALSE(IsPlaceableHex(4, 4, nullptr));
}

// Player 1 (side 1): a supply hex at (6,5), an own airfield at (2,2), a supply truck
// at (9,8); an enemy supply hex at (3,7); deployment hexes of player 1 at (9,2) and
// of player 0 at (9,3).
class PlacementRulesTest : public PlaceTest {
  protected:
    void SetUp() override
    {
        PlaceTest::SetUp();
        World().Own(6, 5, 1, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
        OwnAirfield(2, 2, 1);
        World().Own(3, 7, 0, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
        OnMap(1, 20, EQ_SUPPLY_TRUCK, 9, 8);
        // gHexMap is indexed by row first and then column, so [2][9] is the hex (9,2). The
        // assignment replaces all flags of the hex, not only the deployment player.
        gHexMap[2][9].hexFlags = SetHexDeployPlayer(0, 1);
        gHexMap[3][9].hexFlags = SetHexDeployPlayer(0, 0);
        gGameMode = MODE_DEPLOY;
    }
    struct Case {
        int equipment, x, y;
        bool expected;
        const char* why;
    };
    // Sets up player 1's unit 1 afresh for each case, so cases do not build on each other. The
    // supply truck sits in slot 20 and stays untouched; game mode and gEditorDeploy are whatever
    // the caller set.
    static void Check(const Case* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.why);
            UnitRecord& u = Waiting(1, 1, c.equipment);
            EXPECT_EQ(CanPlaceUnit(c.x, c.y, &u), +c.expected);
        }
    }
};

TEST_F(PlacementRulesTest, DuringPlay)
{
    // With 0 the rules of normal play hold: supply hexes and supply units open the hexes around
    // them, and deployment hexes count for nothing. The next test sets 1 and expects both points
    // reversed.
    gEditorDeploy = 0;
    const Case cases[] = {
        {EQ_JET, 2, 2, true, "a fighter on an own airfield"},
        {EQ_JET, 6, 5, false, "a fighter on a supply hex that is no airfield"},
        {EQ_JET, 6, 4, false, "a fighter next to a supply hex"},
        {EQ_GUNSHIP, 2, 2, true, "a helicopter on an own airfield"},
        {EQ_GUNSHIP, 6, 4, true, "a helicopter where ground units may go"},
        {EQ_ARMOUR, 6, 5, true, "a tank on a supply hex of its side"},
        {EQ_ARMOUR, 6, 4, true, "a tank next to it"},
        {EQ_ARMOUR, 9, 5, false, "a tank far from supply"},
        {EQ_ARMOUR, 9, 7, true, "a tank next to an own supply unit"},
        {EQ_ARMOUR, 3, 7, false, "the enemy's supply hex"},
        {EQ_ARMOUR, 9, 2, false, "an own deployment hex counts only at the start"},
    };
    Check(cases, std::size(cases));

    // Marks the truck at (9,8) as still being deployed, the mark ReadyUnitForPlacing gives in
    // play. The hex (9,7), allowed a moment ago, is now refused, so a freshly placed truck cannot
    // extend the area for further placing.
    gUnits[1][20].flags |= UNIT_FLAG_DEPLOYING;
    const Case deploying[] = {
        {EQ_ARMOUR, 9, 7, false, "a supply unit being deployed supplies nobody"},
    };
    Check(deploying, std::size(deploying));
}

TEST_F(PlacementRulesTest, AtTheFirstDeployment)
{
    // Two hexes change their answer against normal play: (9,2) becomes allowed through the
    // deployment hex, and (9,7) is refused because the truck beside it does not count. The supply
    // hex at (6,5) works in both.
    gEditorDeploy = 1;
    const Case cases[] = {
        {EQ_ARMOUR, 9, 2, true, "an own deployment hex far from supply"},
        {EQ_ARMOUR, 9, 3, false, "another player's deployment hex"},
        {EQ_ARMOUR, 6, 4, true, "next to a supply hex of its side"},
        {EQ_ARMOUR, 9, 7, false, "supply units do not count yet"},
        {EQ_JET, 9, 2, false, "a fighter still needs an own airfield"},
        {EQ_JET, 2, 2, true, "and gets it"},
    };
    Check(cases, std::size(cases));
}

TEST_F(PlacementRulesTest, TheEditorRelaxesAllButTheHexRules)
{
    World().Terrain(8, 4, TERRAIN_OCEAN);
    for (int32_t mode : {MODE_EDIT_DEPLOY, MODE_EDIT_HEX_DEPLOY}) {
        SCOPED_TRACE(mode);
        gGameMode = mode;
        // The tank at (9,5) is the case refused for lack of supply during play. (9,8) stays
        // refused because the supply truck already holds its ground layer.
        const Case cases[] = {
            {EQ_ARMOUR, 9, 5, true, "anywhere the hex rules allow"},
            {EQ_JET, 9, 5, true, "aircraft too"},
            {EQ_ARMOUR, 0, 5, false, "never the outer ring"},
            {EQ_ARMOUR, 8, 4, false, "never terrain the unit cannot enter"},
            {EQ_ARMOUR, 9, 8, false, "never a taken layer"},
        };
        Check(cases, std::size(cases));
    }
}

TEST_F(PlaceTest, PlacingPutsTheUnitInItsLayerUnseenByTheOtherSide)
{
    gViewerSide = 1;
    gCurrentPlayer = 1;
    UnitRecord& tank = Waiting(1, 1, EQ_ARMOUR);
    // The unit needs a map object before it is placed, since placing also moves that object to the
    // hex and turns it. The checks on position and facing below read it back.
    tank.mapObject = CreateObjectBackBuffer(60, 50);
    tank.facing = 6;
    // Skipping the test lets the unit go to a hex without supply. It is an assertion because
    // everything after it depends on the unit standing there.
    ASSERT_TRUE(PlaceUnit(4, 3, &tank, SKIP_TEST, NO_MESSAGE, SPOT_AROUND));
    EXPECT_EQ(+tank.status, UNIT_STATUS_ON_MAP);
    EXPECT_EQ(+tank.x, 4);
    EXPECT_EQ(+tank.y, 3);
    EXPECT_EQ(UnitSightLevel(tank), 0) << "even on the machine whose viewer is its side";
    EXPECT_TRUE(IsUnitVisible(&tank)) << "the viewer's own unit is drawn all the same";
    EXPECT_EQ(GroundPlayerAt(4, 3), 1);
    EXPECT_EQ(+gUnitMap[3][4].groundUnit, 1);
    EXPECT_EQ(AirPlayerAt(4, 3), 255);
    // The object is positioned in pixels computed from the hex. The row position needs the column
    // as well, hence both arguments to HexToPixelY.
    const MapObject& o = gMapObjects[tank.mapObject];
    EXPECT_EQ(+o.x, HexToPixelX(4));
    EXPECT_EQ(+o.y, HexToPixelY(4, 3));
    EXPECT_EQ(+o.facing, 6);
    EXPECT_EQ(GetSpotCell(4, 3)->spot[1], 99) << "with spot, the unit sees its own hex";

    // The jet goes to the hex the tank already holds. Both fit because ground and air units are
    // kept in separate layers of gUnitMap.
    UnitRecord& jet = Waiting(1, 2, EQ_JET);
    // Two levels share this byte. Placing clears the lower four bits, here 2, and leaves the upper
    // four, here 3, so 0x32 becomes 0x30.
    jet.sight = 0x32;
    gViewerSide = 0;
    ASSERT_TRUE(PlaceUnit(4, 3, &jet, SKIP_TEST, NO_MESSAGE, NO_SPOTTING));
    EXPECT_EQ(AirPlayerAt(4, 3), 1);
    EXPECT_EQ(+gUnitMap[3][4].airUnit, 2);
    EXPECT_EQ(+jet.sight, 0x30) << "hidden from the viewer, last shown level kept";
}

TEST_F(PlaceTest, ARefusedPlacementChangesNothing)
{
    gGameMode = MODE_DEPLOY;
    UnitRecord& tank = Waiting(1, 1, EQ_ARMOUR);
    struct Case {
        int x, y;
        bool skipTest;
        const char* why;
    };
    // Only the first case reaches the placement test. The others skip it, so PlaceUnit has to
    // check the coordinates itself before it uses them as array indices; (45,40) is also where a
    // picked-up unit is parked.
    const Case cases[] = {
        {9, 5, false, "the test refuses a hex far from supply"},
        {45, 40, true, "off the map, test skipped"},
        {-1, 3, true, "negative column"},
        {WORLD_COLUMNS, 5, true, "the first column past this map"},
        {5, 300, true, "a row from a bad message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The copy is taken anew for each case, and the comparison after the call covers all of
        // gGameState. A refusal therefore has to come before the first write, not be undone
        // afterwards.
        const GameState before = gGameState;
        EXPECT_FALSE(PlaceUnit(c.x, c.y, &tank, c.skipTest ? SKIP_TEST : TEST_PLACEMENT,
                               SEND_MESSAGE, SPOT_AROUND));
        EXPECT_TRUE(SameState(before));
    }
    EXPECT_FALSE(PlaceUnit(5, 5, nullptr, SKIP_TEST, NO_MESSAGE, NO_SPOTTING));
}

TEST_F(PlaceTest, PickingUpGivesTheTransportUpAndListsTheUnitOnce)
{
    gCurrentPlayer = 1;
    // The marines stand on an ocean hex and ride a ship, so picking them up has to undo the
    // transport as well as the position.
    World().Terrain(5, 5, TERRAIN_OCEAN);
    UnitRecord& marines = OnMap(1, 4, EQ_MARINES, 5, 5);
    Rides(marines, EQ_US_SHIP);
    Waiting(1, 6, EQ_ARMOUR);
    BuildPlaceTable(1);
    ASSERT_EQ(Listed(), (std::vector<int>{6}));

    ASSERT_TRUE(PickUpUnit(&marines, MADE_HERE));
    EXPECT_EQ(+marines.equipIds[1], 0);
    EXPECT_EQ(+marines.currentEquip, EQ_MARINES);
    EXPECT_EQ(+marines.equip, uint32_t(EQ_MARINES));
    EXPECT_EQ(+marines.status, UNIT_STATUS_WAITING);
    // A picked-up unit is parked at (45,40), a position off the map that PlaceUnit refuses as a
    // target.
    EXPECT_EQ(+marines.x, 45);
    EXPECT_EQ(+marines.y, 40);
    EXPECT_EQ(Listed(), (std::vector<int>{6, 4})) << "appended, not sorted in";

    // The unit is already waiting, so a second pick-up has to fail. Otherwise a message that
    // arrives twice would list the same unit twice.
    EXPECT_FALSE(PickUpUnit(&marines, FROM_MESSAGE)) << "a repeated message";
    EXPECT_FALSE(PickUpUnit(&gUnits[1][6], FROM_MESSAGE)) << "a unit that is not on the map";
    EXPECT_EQ(Listed(), (std::vector<int>{6, 4}));

    // Player 1 is the current player and this unit belongs to player 0. A pick-up made here is
    // refused, with the record left byte for byte as it was and the table not extended.
    UnitRecord& enemy = OnMap(0, 1, EQ_ARMOUR, 3, 3);
    const UnitRecord copy = enemy;
    EXPECT_FALSE(PickUpUnit(&enemy, MADE_HERE));
    EXPECT_EQ(std::memcmp(&copy, &enemy, sizeof copy), 0);
    EXPECT_EQ(gPlaceCount, 2);
}

class PlaceListTest : public PlaceTest {
  protected:
    // Eight waiting units of one class and country keep their index order: 0, 10, .., 70.
    void SetUp() override
    {
        PlaceTest::SetUp();
        gCurrentPlayer = 1;
        // Indices in steps of ten keep unit index and list row apart: row 2 is unit 20. A mix-up
        // of the two in gPlaceSelected would show at once.
        for (int i = 0; i < 8; ++i)
            Waiting(1, i * 10, EQ_ARMOUR);
        gGameMode = MODE_DEPLOY;
        BuildPlaceTable(1);
        // A stand-alone hotspot table with nothing to draw: no entry has a shape or a text. Entry
        // 38 only carries the end mark, so the count is 38 although the array has 39 entries.
        for (HotspotRecord& h : fTable) {
            h = HotspotRecord{};
            h.flags = HOTSPOT_ACTIVE;
            h.rect = {0, 0, 10, 10};
            h.buttonShape = -1;
            h.textId = -1;
        }
        fTable[38].flags = HOTSPOT_END;
        // Marking rows would otherwise draw on a screen. TearDown clears this again so that later
        // tests do not inherit it.
        gHotspotDrawSuspended = 1;
        gHotspotTable = fTable;
        gHotspotCount = 38;
    }
    void TearDown() override
    {
        gHotspotDrawSuspended = 0;
        PlaceTest::TearDown();
    }
    // Returns the list row marked as selected, or -1 if none is. It also fails the running test
    // when a second row is marked, so each call checks that at most one is.
    static int SelectedRow()
    {
        int row = -1;
        for (int r = 0; r < PLACE_LIST_ROWS; ++r)
            if (gHotspotTable[PLACE_LIST_FIRST_ENTRY + r].flags & HOTSPOT_SELECTED) {
                EXPECT_EQ(row, -1) << "two rows marked";
                row = r;
            }
        return row;
    }
    HotspotRecord fTable[39];
};

TEST_F(PlaceListTest, RemovingTheLastEntryScrollsUpAndSelectsItsNeighbour)
{
    // With the list scrolled to entry 2, removing entry 7 (unit 70) leaves entries 0 to 6. The top
    // moves back to 1, and entry 6 (unit 60) then shows in row 5.
    gPlaceTop = 2;
    RemoveFromPlaceTable(70);
    EXPECT_EQ(gPlaceCount, 7);
    EXPECT_EQ(+gPlaceTable[7].unitIx, -1);
    EXPECT_EQ(gPlaceTop, 1);
    EXPECT_EQ(gPlaceSelected, 60) << "entry 6";
    EXPECT_EQ(SelectedRow(), 5);
}

TEST_F(PlaceListTest, RemovingAnEntrySelectsTheOneThatTakesItsPlace)
{
    HighlightPlaceRow(0);
    // Unit 30 was entry 3. The later entries move up, so entry 3 is now unit 40 and gets the
    // selection, although unit 0 was selected before.
    RemoveFromPlaceTable(30);
    EXPECT_EQ(Listed(), (std::vector<int>{0, 10, 20, 40, 50, 60, 70}));
    EXPECT_EQ(gPlaceSelected, 40);
    EXPECT_EQ(SelectedRow(), 3);

    // No listed unit has index 99, so the value serves as a marker: if it is still there after the
    // call, the selection was not touched.
    gPlaceSelected = 99;
    RemoveFromPlaceTable(33);
    EXPECT_EQ(gPlaceCount, 7) << "a unit that is not listed";
    EXPECT_EQ(gPlaceSelected, 99);

    gGameMode = MODE_PURCHASE;
    RemoveFromPlaceTable(0);
    EXPECT_EQ(Listed(), (std::vector<int>{10, 20, 40, 50, 60, 70}));
    EXPECT_EQ(gPlaceSelected, 99) << "outside deployment the selection stays";
}

TEST_F(PlaceListTest, RemovingTheOnlyEntryLeavesNoSelection)
{
    BuildPlaceTable(-1);
    // Entry, count and selection are set by hand, and all three have to agree for the removal to
    // find unit 10 as the only and selected entry.
    gPlaceTable[0].unitIx = 10;
    gPlaceCount = 1;
    gPlaceSelected = 10;
    RemoveFromPlaceTable(10);
    EXPECT_EQ(gPlaceCount, 0);
    EXPECT_EQ(gPlaceSelected, -1);
}

TEST_F(PlaceListTest, ClickingARowSelectsItAndClickingAgainUnselects)
{
    // SelectPlaceListRow learns which row was clicked from gActiveButton. With the list at its
    // top, row 2 is unit 20, and the same click a second time toggles it off.
    gActiveButton = PLACE_LIST_FIRST_ENTRY + 2;
    SelectPlaceListRow();
    EXPECT_EQ(gPlaceSelected, 20);
    EXPECT_EQ(SelectedRow(), 2);
    SelectPlaceListRow();
    EXPECT_EQ(gPlaceSelected, -1);
    EXPECT_EQ(SelectedRow(), -1);
}

TEST_F(PlaceListTest, TheMapLayerFollowsTheSelectedUnit)
{
    Waiting(1, 90, EQ_JET);
    BuildPlaceTable(1); // the fighter has no class order and sorts first
    ASSERT_EQ(+gPlaceTable[0].unitIx, 90);
    gActiveButton = PLACE_LIST_FIRST_ENTRY;
    SelectPlaceListRow();
    EXPECT_EQ(gAirLayer, 1);
    EXPECT_TRUE(fTable[PLACE_AIR_LAYER_BUTTON].flags & HOTSPOT_SELECTED);
    EXPECT_EQ(gActiveButton, PLACE_LIST_FIRST_ENTRY) << "the clicked entry is restored";
    // The jet took row 0, so row 1 is now unit 0, a tank, and the map returns to the ground layer.
    gActiveButton = PLACE_LIST_FIRST_ENTRY + 1;
    SelectPlaceListRow();
    EXPECT_EQ(gAirLayer, 0);
}

// While it lives, none of the rules' hooks (through which placement and the phase ask
// the screens) is installed; the installed ones come back after.
class ScreenHooksOff {
  public:
    // The set is copied by value before it is emptied, so the destructor can put back exactly what
    // was installed, even when a failed assertion leaves the block early.
    ScreenHooksOff() : installed_(gRulesHooks) { gRulesHooks = RulesHooks{}; }
    ~ScreenHooksOff() { gRulesHooks = installed_; }

  private:
    RulesHooks installed_;
};

TEST_F(PlaceListTest, TheRulesAloneChangeNeitherTheListNorTheMapObjects)
{
    Waiting(1, 90, EQ_JET); // sorts first when the display order is installed
    gPlayerTable[1].computer = 1;
    {
        // Both guards live only until the end of this block. The last check of the test relies on
        // the hooks being back by then.
        RulesListenersOff off;
        ScreenHooksOff hooks;
        BuildPlaceTable(1);
        EXPECT_EQ(Listed(), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 90}))
            << "the units' own order";
        EXPECT_FALSE(gUnits[1][90].flags & UNIT_FLAG_DEPLOYING)
            << "no deployment panel shows, whatever gGameMode says";

        HighlightPlaceRow(2);
        EXPECT_EQ(gPlaceSelected, 20);
        EXPECT_EQ(SelectedRow(), -1) << "no list row is marked";
        RemoveFromPlaceTable(20);
        EXPECT_EQ(gPlaceCount, 8);
        EXPECT_EQ(gPlaceSelected, 20) << "without a panel the selection stays";

        UnitRecord& tank = gUnits[1][0];
        tank.mapObject = CreateObjectBackBuffer(60, 50);
        tank.facing = 6;
        const MapObject& o = gMapObjects[tank.mapObject];
        // These are copies, since o is a reference and would show any change on both sides of the
        // comparison.
        const int16_t x = o.x, y = o.y, facing = o.facing;
        const uint32_t flags = o.flags;
        // The unit map is updated without any listener, while the map object stays where it was.
        // The same is then expected of the removal, the hex marking and the pick-up.
        ASSERT_TRUE(PlaceUnit(4, 3, &tank, SKIP_TEST, NO_MESSAGE, NO_SPOTTING));
        EXPECT_EQ(GroundPlayerAt(4, 3), 1);
        RemoveFromPlaceTable(0);
        MarkHexUnit(4, 3, 0);
        EXPECT_TRUE(PickUpUnit(&tank, MADE_HERE));
        EXPECT_EQ(+tank.status, UNIT_STATUS_WAITING);
        EXPECT_EQ(+o.x, x);
        EXPECT_EQ(+o.y, y);
        EXPECT_EQ(+o.facing, facing);
        EXPECT_EQ(o.flags, flags);

        gCurrentPlayer = 1;
        gGameMode = MODE_EDIT_SCENARIO;
        EXPECT_FALSE(IsLocalPlayersTurn()) << "the computer's turn, and no editor known";
    }
    EXPECT_TRUE(IsLocalPlayersTurn()) << "the editor's screen, told by the installed hook";
}

TEST_F(PlaceTest, TransportForAnArrivalAtSea)
{
    struct Case {
        int country, side;
        bool air;
        int expected;
        const char* why;
    };
    // The search takes the country's own transport first and falls back by side: China for side 0,
    // the US for side 1. If the fallback country has none either, the result is -1; the other
    // side's catalogue is not tried.
    const Case cases[] = {
        {COUNTRY_US, 1, false, EQ_US_SHIP, "the country's first ship in catalogue order"},
        {COUNTRY_CHINA, 0, false, EQ_CHINA_SHIP, "China's own"},
        {COUNTRY_JAPAN, 0, false, EQ_CHINA_SHIP, "none of its own on side 0: China's"},
        {COUNTRY_JAPAN, 1, false, EQ_US_SHIP, "none of its own on side 1: the US's"},
        {COUNTRY_JAPAN, 1, true, EQ_US_PLANE, "an aircraft likewise"},
        {COUNTRY_JAPAN, 0, true, -1, "China has no transport aircraft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FindTransportEquipment(c.country, c.side, c.air), +c.expected);
    }
}

// The arrivals checked here belong to player 1 while player 0 is the current player, so they do
// not depend on whose turn it is.
class ArrivalTest : public PlaceTest {
  protected:
    void SetUp() override
    {
        PlaceTest::SetUp();
        gCurrentPlayer = 0;
        gTurnNumber = 3;
    }
};

TEST_F(ArrivalTest, AScheduledUnitArrivesOnItsTurnFacingTheMapCentre)
{
    UnitRecord& u = Waiting(1, 7, EQ_ARMOUR, 4, 2, 2);
    BuildPlaceTable(1);
    EXPECT_EQ(gPlaceCount, 0) << "a scheduled unit is not placed by hand";

    ArriveReinforcements(1);
    EXPECT_EQ(+u.status, UNIT_STATUS_WAITING) << "turn 3 is too early";
    EXPECT_EQ(+gArrivedReinforcements[1].pending, 0);

    gTurnNumber = 4;
    ArriveReinforcements(1);
    EXPECT_EQ(+u.status, UNIT_STATUS_ON_MAP) << "far from supply all the same";
    EXPECT_EQ(+u.x, 2);
    EXPECT_EQ(+u.y, 2);
    // From (2,2) to the centre (6,5): dx 4, dy 3 gives direction 16 - 6/4 = 15, whose
    // frame is (15 + 4) mod 16.
    EXPECT_EQ(+u.facing, 3);
    EXPECT_EQ(+gArrivedReinforcements[1].pending, 1);
    EXPECT_EQ(+gArrivedReinforcements[1].units[0], 7);
    EXPECT_EQ(GroundPlayerAt(2, 2), 1);
}

TEST_F(ArrivalTest, ATakenHexSendsTheUnitToTheFirstFreeNeighbour)
{
    // (2,2) is an even column: neighbours (2,1) (3,1) (3,2) (2,3) (1,2) (1,1).
    OnMap(0, 0, EQ_ARMOUR, 2, 2);
    // Closes the first neighbour, so the unit must take the second, (3,1). This pins down the
    // search order as well as the fallback itself.
    World().Terrain(2, 1, TERRAIN_OCEAN);
    UnitRecord& u = Waiting(1, 7, EQ_ARMOUR, 3, 2, 2);
    ArriveReinforcements(1);
    EXPECT_EQ(+u.status, UNIT_STATUS_ON_MAP);
    EXPECT_EQ(+u.x, 3);
    EXPECT_EQ(+u.y, 1);

    // Hemmed in: the unit waits for the next turn.
    UnitRecord& v = Waiting(1, 8, EQ_ARMOUR, 3, 8, 4);
    OnMap(0, 1, EQ_ARMOUR, 8, 4);
    // The six neighbours of (8,4), in the same order as above, since column 8 is even too. With
    // all of them ocean and the hex itself taken, the tank has nowhere to go.
    for (auto [x, y] : {std::pair{8, 3}, {9, 3}, {9, 4}, {8, 5}, {7, 4}, {7, 3}})
        World().Terrain(x, y, TERRAIN_OCEAN);
    ArriveReinforcements(1);
    EXPECT_EQ(+v.status, UNIT_STATUS_WAITING);
    EXPECT_EQ(+gArrivedReinforcements[1].pending, 0);
    // The first call had listed unit 7 here. Every call starts the list afresh, so an arrival of
    // an earlier call is not reported again.
    EXPECT_EQ(+gArrivedReinforcements[1].units[0], 0);
}

TEST_F(ArrivalTest, AnEleventhArrivalIsPlacedButNotListed)
{
    // Gives each unit its own hex inside the outer ring: units 20 to 29 go to columns 1 to 10 of
    // row 2, unit 30 to (1,5). Their turn, 2, is already past on turn 3, and they still arrive.
    for (int i = 0; i < 11; ++i)
        Waiting(1, 20 + i, EQ_ARMOUR, 2, 1 + i % 10, 2 + i / 10 * 3);
    ArriveReinforcements(1);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(+gUnits[1][20 + i].status, UNIT_STATUS_ON_MAP) << i;
    // Units beyond ARRIVALS_LISTED must be dropped from the list, not written behind its end.
    // Their placement does not depend on being listed.
    for (int i = 0; i < ARRIVALS_LISTED; ++i)
        EXPECT_EQ(+gArrivedReinforcements[1].units[i], 20 + i);
}

TEST_F(ArrivalTest, AGroundUnitArrivingAtSeaBoardsAShip)
{
    World().Terrain(4, 4, TERRAIN_OCEAN);
    // An ordinary tank would be refused here, since it cannot enter the ocean. The swimming tank
    // can, which lets it reach the step that puts it aboard a ship.
    UnitRecord& u = Waiting(1, 3, EQ_AMPHIBIAN, 2, 4, 4);
    ArriveReinforcements(1);
    ASSERT_EQ(+u.status, UNIT_STATUS_ON_MAP);
    EXPECT_EQ(+u.equipIds[1], EQ_US_SHIP);
    EXPECT_EQ(+u.currentEquip, EQ_US_SHIP);
    EXPECT_EQ(+u.movePoints, 7);

    World().Terrain(6, 6, TERRAIN_OCEAN);
    UnitRecord& jet = Waiting(1, 4, EQ_JET, 2, 6, 6);
    ArriveReinforcements(1);
    ASSERT_EQ(+jet.status, UNIT_STATUS_ON_MAP);
    EXPECT_EQ(+jet.equipIds[1], 0) << "aircraft need no ship";
}

} // namespace

// The game a test starts from, built on the global game state: one reset that every
// test's game begins with, then a builder that lays the map, sets up the player slots,
// the turn and the weather, lays one of the hand-made catalogues (support/Catalogues.h)
// or defines catalogue entries one by one, and puts units on the map. The fixtures that
// play on a hand-made catalogue are in support/CatalogueTest.h.
//
// Neighbours on the grid: from an even column x the six neighbours of (x, y) are
// (x, y±1), (x+1, y-1), (x+1, y), (x-1, y-1), (x-1, y); from an odd column (x, y±1),
// (x+1, y), (x+1, y+1), (x-1, y), (x-1, y+1).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "data/Equip.h"
#include "data/Map.h"
#include "rules/GameState.h"

// Empties the game: the map objects the old units drew with are given back first (else
// each reset leaves them taken, and after some games a new unit finds none free), then
// the game state goes to what it holds before any scenario loads (its options at their
// start values unless keepOptions) and the unit map holds no unit.
void ResetWorld(bool keepOptions = false);

// For a test that borrows the game state of the tests around it: holds the state (and
// the victory hex lists built from it) from construction, empties it without touching
// the map objects its units hold, and puts it back on destruction.
class BorrowedWorld {
  public:
    BorrowedWorld();
    ~BorrowedWorld();
    BorrowedWorld(const BorrowedWorld&) = delete;
    BorrowedWorld& operator=(const BorrowedWorld&) = delete;

  private:
    GameState* m_kept;
    uint16_t m_victoryHexCount[2];
};

// Loads the data set's catalogue (equip97.eqp) with the program and user folders on
// the data set and a fresh user folder; true when it loaded. ReleaseDataSet undoes it.
bool LoadDataSet();
void ReleaseDataSet();
// Loads a scenario of the data set after an empty reset, as the game loads it; true
// when it loaded (else gLastLoadError says why). The game files' loader reads it
// (support/WorldScenario.cpp), so a program of the rules alone lacks it.
bool LoadWorldScenario(const char* name = "dunmere.scn");

// Named values for World::Own's flags.
enum OwnSupply : bool { NO_SUPPLY_BIT = false, WITH_SUPPLY_BIT = true };
enum OwnStartSide : bool { NO_START_SIDE_BIT = false, WITH_START_SIDE_BIT = true };

// Each call works on the global game state and returns the builder, so that a test's
// world reads as one statement: World().Map(12, 10).Player(0, 0).Player(1, 1).Turn(3, 0).
class World {
  public:
    // A map of that size, every hex of it of one terrain with no roads.
    World& Map(int columns, int rows, int terrain = TERRAIN_CLEAR);
    World& Terrain(int x, int y, int terrain);
    // Slot `slot` takes part on that side; with a nation, the scenario's entry for the
    // slot also names that side and that nation first.
    World& Player(int slot, int side, int nation = -1);
    World& Turn(int turnNumber, int currentPlayer);
    World& Weather(int weather, bool night = false);
    // The hex is owned by the player, with the side bit of his side (and the start side
    // bit with startSide); supply adds the supply bit.
    World& Own(int x, int y, int player, bool supply = false, bool startSide = false);
    // The next rolls come from this table, in order, as if another machine had sent it.
    World& ReplayDice(std::initializer_list<int> rolls);
    // The catalogue that `lay` fills, one of support/Catalogues.h: unit_catalogue::Lay.
    World& Catalogue(void (*lay)());
};

// Catalogue entry `number`: defined, of that class and country, all else zero.
EquipRecord& DefineEquip(int number, uint8_t equipClass, uint8_t country = 0);
// Slot ix of the player's unit table as a fresh unit of that equipment: of the
// player's side, at full strength (10 of 10), with no leader, grade, attachment or
// map object. Where it stands and what it carries are left at zero.
UnitRecord& NewUnit(int player, int ix, int equipment, uint8_t status = UNIT_STATUS_ON_MAP);
// A new unit on the map at (x, y) with 10 rounds and sight 4, registered in its layer
// of the unit map.
UnitRecord& PutUnit(int player, int ix, int equipment, int x, int y);

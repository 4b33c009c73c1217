// The small catalogues that tests fill by hand, each in a namespace of its own with its
// catalogue numbers and a Lay that puts it in gEquipment, called through the builder:
// World().Catalogue(unit_catalogue::Lay). The numbers of one catalogue mean nothing in
// another (a tank is 12 in the unit catalogue and 21 in the move catalogue), so a test
// names the one it plays with: `using namespace move_catalogue;`.
#pragma once
#include <cstdint>

#include "data/Equip.h"

// The unit table and rating tests' catalogue. Lay empties the catalogue first: nothing
// depends on the default one.
namespace unit_catalogue {

constexpr int EQ_CHINESE_INFANTRY = 10;
constexpr int EQ_US_INFANTRY = 11;
constexpr int EQ_TANK = 12;
constexpr int EQ_HELICOPTER = 13;
constexpr int EQ_TRUCK = 14;
constexpr int EQ_NEW_TANK = 15;

void Lay();

} // namespace unit_catalogue

// The transport, deployment and air point tests' catalogue: the unit catalogue with
// movers of each kind added, 40 entries in the count, and the sea and air transports of
// the US and China.
namespace deploy_catalogue {

using namespace unit_catalogue;

constexpr int COUNTRY_US = 1;
constexpr int COUNTRY_CHINA = 3;
constexpr int COUNTRY_JAPAN = 5; // has no transports of its own

constexpr int EQ_MARINES = 20;       // infantry, naval transport
constexpr int EQ_AIRMOBILE = 21;     // infantry, air mobile
constexpr int EQ_PARATROOPS = 22;    // infantry, airborne
constexpr int EQ_ARMOUR = 23;        // tank, no transport
constexpr int EQ_JET = 24;           // fighter
constexpr int EQ_GUNSHIP = 25;       // helicopter
constexpr int EQ_US_SHIP = 26;       // sea transport of the US
constexpr int EQ_US_PLANE = 27;      // air transport of the US
constexpr int EQ_CHINA_SHIP = 28;    // sea transport of China
constexpr int EQ_SUPPLY_TRUCK = 29;  // truck with the supply flag
constexpr int EQ_BOMBER = 30;        // tac bomber
constexpr int EQ_US_SHIP_2 = 31;     // a second US sea transport, later in the catalogue
constexpr int EQ_JAPAN_MARINES = 32; // infantry of a country without transports

constexpr int MOVE_MODE_FOOT = 1;
constexpr int MOVE_MODE_TRACKED = 0;
constexpr int MOVE_MODE_NAVAL = 6;

// Entry `number` as a mover of that mode and move points, spotting 1.
EquipRecord& DefineMover(int number, uint8_t equipClass, uint8_t country, int moveMode, int move,
                         uint8_t medium = MEDIUM_SURFACE, uint8_t transport = 0);
void Lay();

} // namespace deploy_catalogue

// The computer opponent's planning tests' catalogue: the deployment catalogue with one
// entry per class needed added, 60 entries in the count.
namespace ai_plan_catalogue {

using namespace deploy_catalogue;

// Chinese equipment (the computer player's nation) for the own units and the purchases.
constexpr int EQ_AI_INFANTRY = 40;  // class 1, foot, 3 points
constexpr int EQ_AI_TANK = 41;      // class 2, tracked, 6 points
constexpr int EQ_AI_RECON = 42;     // class 3, tracked, 8 points
constexpr int EQ_AI_ANTITANK = 43;  // class 4, tracked, 4 points
constexpr int EQ_AI_ARTILLERY = 44; // class 8, tracked, 3 points
constexpr int EQ_AI_AIR_DEF = 45;   // class 9, tracked, 3 points, range 2
constexpr int EQ_AI_FIGHTER = 46;   // class 10, air
constexpr int EQ_AI_SUBMARINE = 47; // class 14, naval
constexpr int EQ_AI_DESTROYER = 48; // class 15, naval
constexpr int EQ_AI_FORT = 49;      // class 6, no movement
constexpr int EQ_AI_TRUCK = 50;     // class 7, tracked
// US equipment for the enemy.
constexpr int EQ_AI_ENEMY_TANK = 51;     // class 2
constexpr int EQ_AI_ENEMY_INFANTRY = 52; // class 1

void Lay();

} // namespace ai_plan_catalogue

// The leader and supply tests' catalogue. Lay empties the catalogue first.
namespace leader_catalogue {

enum : int {
    EQ_INFANTRY = 1,         // United States, 6 shots, 3 moves
    EQ_CHINESE_INFANTRY = 2, // 15 men at full strength
    EQ_TANK = 3,
    EQ_RECON = 4,
    EQ_ANTITANK = 5,
    EQ_ARTILLERY = 6, // range 3
    EQ_AIR_DEFENCE = 7,
    EQ_FIGHTER = 8,
    EQ_TAC_BOMBER = 9,
    EQ_HELICOPTER = 10,
    EQ_AIR_TRANSPORT = 11,
    EQ_SUBMARINE = 12,
    EQ_BATTLESHIP = 13,
    EQ_CARRIER = 14,
    EQ_FORT = 15,
    EQ_TRUCK = 16,
    EQ_SUPPLY_BASE = 17, // a truck with EQUIP_CSB
    EQ_FLAK = 18,
};

// A catalogue entry ready for the field: range 1, 6 shots, 3 moves, worth 10.
EquipRecord& DefineFieldEquip(int number, uint8_t equipClass, uint8_t country = 1);
void Lay();

} // namespace leader_catalogue

// The movement and spotting tests' catalogue, with the move modes its entries use. Lay
// empties the catalogue first.
namespace move_catalogue {

constexpr int EQ_INFANTRY = 20;       // class 1, mode 1 (clear 1, forest 2), 3 points
constexpr int EQ_TANK = 21;           // class 2, mode 0 (forest 3, jungle 254), 3 points
constexpr int EQ_LIGHT_INFANTRY = 22; // class 1, mode 1, ignores zones of control
constexpr int EQ_RECON = 23;          // class 3, mode 3, 6 points
constexpr int EQ_DESTROYER = 24;      // class 15, mode 6 (ocean 1, land impassable)
constexpr int EQ_BATTLESHIP = 25;     // class 16, mode 6
constexpr int EQ_FIGHTER = 26;        // class 10, mode 5, air layer
constexpr int EQ_HELICOPTER = 27;     // class 12, mode 5, air layer
constexpr int EQ_AIR_DEFENCE = 28;    // class 9, mode 0, range 2
constexpr int EQ_ENGINEER = 29;       // class 1, mode 1, EQUIP_ENGINEER_8

// Entry `number` of that mode and move points: range 1, spotting 2, profile 1, 6 shots.
EquipRecord& DefineMoveEquip(int number, uint8_t equipClass, uint8_t mode, uint8_t move);
void Lay();

} // namespace move_catalogue

// The computer opponent's attack and movement tests' catalogue, laid over the data set's
// (LoadDataSet): each entry a copy of the data set's first of its class, so that its map
// objects have pictures, with its ratings set by hand.
namespace ai_act_catalogue {

constexpr int EQ_AI_INFANTRY = 980;  // class 1, foot (clear 1, forest 2), 3 points, range 1
constexpr int EQ_AI_TANK = 981;      // class 2, tracked, 4 points, range 1
constexpr int EQ_AI_ARTILLERY = 982; // class 8, tracked, 2 points, range 3
constexpr int EQ_AI_AIR_DEF = 983;   // class 9, tracked, 3 points, range 2, air attack only
constexpr int EQ_AI_FIGHTER = 984;   // class 10, flies, 8 points
constexpr int EQ_AI_BOMBER = 985;    // class 11, flies, 8 points, crushing ground attack
constexpr int EQ_AI_WEAK = 986;      // class 1, foot, hardly any defence
constexpr int EQ_AI_ODD = 987;       // a class outside the tables (40), otherwise infantry
constexpr int EQ_AI_RECON = 988;     // class 3, wheeled, 6 points

void Lay();

} // namespace ai_act_catalogue

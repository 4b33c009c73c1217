// Leaders: a unit may be led by a leader who carries two leader powers, the power of
// the unit's class and one more drawn at random (or preset by the scenario) from those
// that suit the unit. Units win leaders by promotion, with a chance that grows with
// their failed attempts. The rules everywhere test the powers with
// UnitLeaderHasAbility.
//
// The leader table gLeaders lives in the shared game state (rules/GameState.h): every
// machine of a network game must hold the same leaders.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rules/Unit.h"

constexpr int LEADERS_PER_PLAYER = 15;

// LeaderRecord::leaderFlags: the leader belongs to a unit.
constexpr uint16_t LEADER_IN_USE = 0x1;

// The leader powers: 1..8 are the class powers a leader takes from the class of the unit
// it is given to (gClassLeaderPower), 9..43 the powers it may draw.
enum LeaderPower : int {
    POWER_GOOD_CLOSE_ATTACK = 1,
    POWER_MOVE_1 = 2,
    POWER_SPOT_2 = 3,
    POWER_RECON_RANGE = 4,
    POWER_RANGE = 5,
    POWER_ARTILLERY_FIRES_AGAIN = 6,
    POWER_HELI_FULL_MOVE = 7,
    POWER_NO_AMBUSH_8 = 8,
    POWER_ATTACK = 9,
    POWER_DEFEND = 10,
    POWER_NO_AMBUSH_11 = 11,
    POWER_FIRE_ORDER = 12,
    POWER_HARD_TO_HIT = 13,
    POWER_CHEAP_UPGRADE = 14,
    POWER_SAVES_AMMO = 15,
    POWER_SUPPRESSOR = 16,
    POWER_IGNORE_TERRAIN = 17,
    POWER_ALL_WEATHER = 18,
    POWER_OVERRUN = 19,
    POWER_LEADER = 20,
    POWER_ENGINEER = 21,
    POWER_MOVE_2 = 22,
    POWER_SPOT_1 = 23,
    POWER_KEEP_MOVING = 24,
    POWER_STRAFFER = 25,
    POWER_ADVANCE = 26,
    POWER_SHARPSHOOTER = 27,
    POWER_IGNORE_ZONES = 28,
    POWER_HIDDEN = 29,
    POWER_ENTRENCHED = 30,
    POWER_REACTION_FIRE = 31,
    POWER_EXTRA_ATTACK = 32,
    POWER_RIVER_CROSSING = 33,
    POWER_KEEP_SUPPRESSION = 34,
    POWER_HOLDS_GROUND = 35,
    POWER_FULL_REPLACEMENTS = 36,
    POWER_FULL_RANGE_FIRE = 37,
    POWER_SUPPORTING_FIRE = 38,
    POWER_EXPECTED_LOSSES = 39,
    POWER_SHAKE_DEFENDER = 40,
    POWER_CLOSE_ASSAULT = 41,
    POWER_NO_COUNTER_BATTERY = 42,
    POWER_DOUBLE_CAPTURE_PRESTIGE = 43,
};
// The powers a leader may draw.
constexpr int LEADER_POWER_FIRST = POWER_ATTACK;
constexpr int LEADER_POWER_LAST = POWER_DOUBLE_CAPTURE_PRESTIGE;
// UnitRecord::presetLeaderPower asking for a drawn power.
constexpr uint8_t LEADER_PRESET_RANDOM = 127;

#pragma pack(push, 1)
// One leader, 12 bytes, saved with games as it stands.
struct LeaderRecord {
    uint16_t leaderFlags; // 0  LEADER_IN_USE, recomputed whenever a leader is allocated
    uint8_t reserved[6];  // 2  not used by the rules
    int16_t leaderName;   // 8  line of the leader's name in text table 3 (TEXT_NAMES)
    uint8_t power;        // 10 the drawn or preset power 9..43
    uint8_t classPower;   // 11 the class power of the unit it was given to
};
#pragma pack(pop)
static_assert(sizeof(LeaderRecord) == 12);
static_assert(offsetof(LeaderRecord, leaderName) == 8);
static_assert(offsetof(LeaderRecord, power) == 10);
static_assert(offsetof(LeaderRecord, classPower) == 11);

// The class power by equipment class: infantry 1, tank 2, recon 3, antitank 4,
// air defence 5, artillery 6, helicopter 7, tac bomber 8; every other class 0.
extern const uint8_t gClassLeaderPower[22];
// The same, 0 for a class number outside the table (classes come from files).
uint8_t GetClassLeaderPower(int equipClass);

// The unit's leader, or null when it has none or its slot number is out of range.
LeaderRecord* GetUnitLeader(const UnitRecord* unit);
// The unit has a leader whose class power or drawn power is the given number.
bool UnitLeaderHasAbility(const UnitRecord* unit, int power);
// Takes the first free leader slot of the player, with a name of the player's first
// nation; -1 for a player outside 0..3 or when all 15 are in use. The in-use bits are
// rebuilt from the player's units first, so a leader no unit names is free again.
int16_t AllocLeader(int player);
// Frees one leader (player 0..3, slot 0..14); anything else is ignored.
void FreeLeader(int player, int slot);
// One promotion attempt of the unit. presetPower 0 draws by the unit's leader points;
// any other value always succeeds, and a value of 9..43 becomes the drawn power.
// announce plays the promotion sound of the unit's side.
void PromoteLeader(UnitRecord* unit, int presetPower, int announce);
// Whether the power may be drawn for the unit, by the class of its current equipment.
bool AbilitySuitsUnit(int power, const UnitRecord* unit);
// A random line of text table 3 among the leader names of the nation.
void PickLeaderNameIndex(int16_t& index, int nation);
// A random leader name of the nation; "" when the names table lacks that line.
const char* GetLeaderName(int nation);
// What a loader does with a unit's leader slot read from a file: a slot number beyond
// the 15 leaders names none.
void CheckLoadedLeaderSlot(UnitRecord& unit);

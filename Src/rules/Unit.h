// The unit table: four player slots of 100 units. A unit is addressed by
// (player 0..3, unit index 0..99); the record is also the file layout of scenario
// files and saved games.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rules/CallFlags.h"

struct EquipRecord;

constexpr int MAX_PLAYERS = 4;
constexpr int MAX_UNITS_PER_PLAYER = 100;

// A player slot number that indexes the slot tables (taking part or not; see
// IsActiveSlot for a slot in the game).
inline bool IsValidPlayer(int player)
{
    return player >= 0 && player < MAX_PLAYERS;
}

// A count or rating stored in one byte of a record: below 0 is 0, above 255 is 255.
inline uint8_t ClampByte(int value)
{
    return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}
inline uint8_t AddByte(uint8_t value, int amount)
{
    return ClampByte(int(value) + amount);
}

enum UnitStatus : uint8_t {
    UNIT_STATUS_FREE = 0,
    UNIT_STATUS_WAITING = 1,
    UNIT_STATUS_ON_MAP = 2,
};

// UnitFlags: the bits of UnitRecord::flags.
constexpr uint32_t UNIT_FLAG_SCENARIO = 0x4;
constexpr uint32_t UNIT_FLAG_DONE = 0x10;
constexpr uint32_t UNIT_FLAG_MOVED = 0x20;
constexpr uint32_t UNIT_FLAG_ATTACKED = 0x40;
constexpr uint32_t UNIT_FLAG_SUPPORT_FIRED = 0x80;
constexpr uint32_t UNIT_FLAG_USER_NAME = 0x200;
constexpr uint32_t UNIT_FLAG_SCENARIO_NAME = 0x400;
constexpr uint32_t UNIT_FLAG_DEPLOYING = 0x800;
constexpr uint32_t UNIT_FLAG_REWARD = 0x1000;
constexpr uint32_t UNIT_FLAG_MAY_FIRE = 0x2000;
constexpr uint32_t UNIT_FLAG_MAY_ACT = 0x4000;
constexpr uint32_t UNIT_FLAG_FREE_ACTION = 0x8000;
constexpr uint32_t UNIT_FLAG_EXTRA_ATTACK_USED = 0x10000;
constexpr uint32_t UNIT_FLAG_HOLD = 0x20000;
constexpr uint32_t UNIT_FLAG_BRIDGE = 0x40000;
constexpr uint32_t UNIT_FLAG_MOVE_SEEN = 0x80000;
constexpr uint32_t UNIT_FLAG_FIRE_SEEN = 0x100000;
constexpr uint32_t UNIT_FLAG_MISSION_AIRCRAFT = 0x200000;
constexpr uint32_t UNIT_FLAG_ADA_ENGAGED = 0x400000;
constexpr uint32_t UNIT_FLAG_GRADE_2 = 0x800000;
constexpr uint32_t UNIT_FLAG_GRADE_1 = 0x1000000;
constexpr uint32_t UNIT_FLAG_NO_END_SPOT = 0x2000000;

// The computer's order of a unit (UnitRecord::aiOrder): what its action passes steer
// it to. No other value is an order.
enum AiOrder : uint8_t {
    AI_ORDER_NONE = 0,
    AI_ORDER_OBJECTIVE = 1,
    AI_ORDER_TARGET = 4,
    AI_ORDER_REINFORCE = 5,
    AI_ORDER_RESUPPLY = 6,
};

#pragma pack(push, 1)
// One unit: 65 bytes, the same image in memory and in files, except `equip`, which
// in memory holds the equipment number of currentEquip (so that copies of the game
// state compare equal) and in a file is written as 0 and rebuilt on load.
struct UnitRecord {
    uint32_t flags;            // 0  UnitFlags
    uint32_t equip;            // 4  equipment number of the current equipment
    int16_t nameIndex;         // 8  name line in the table the name flags choose
    uint16_t x;                // 10 hex column
    uint16_t y;                // 12 hex row
    int16_t mapObject;         // 14 index in gMapObjects, -1 none
    int16_t unitIx;            // 16 the record's own index 0..99
    uint16_t equipIds[2];      // 18 [0] own equipment, [1] transport (0 none)
    uint8_t pathSlot;          // 22
    uint8_t presetLeaderPower; // 23 127 = chosen at random
    uint8_t attachments[2];    // 24 Attachment codes 0..9
    uint16_t experience;       // 26
    uint16_t currentEquip;     // 28 equipIds[0] or equipIds[1]
    uint8_t leaderSlot;        // 30 leader slot + 1, 0 none
    uint8_t leaderPoints;      // 31
    uint8_t level;             // 32 experience level 0..6
    uint8_t status;            // 33 UnitStatus
    uint8_t player;            // 34
    uint8_t side;              // 35
    uint8_t country;           // 36
    uint8_t suppression;       // 37
    uint8_t strength;          // 38
    uint8_t movePoints;        // 39
    uint8_t airMission;        // 40 0 none .. 7
    uint8_t ammo;              // 41 in half units
    uint8_t entrenchLevel;     // 42 0..5
    uint8_t entrenchPoints;    // 43
    uint8_t aiOrder;           // 44
    int16_t aiTargetX;         // 45
    int16_t aiTargetY;         // 47
    uint8_t attacksReceived;   // 49
    int16_t facing;            // 50 sprite facing 0..15
    uint8_t arrivalTurn;       // 52 0 = placed by hand
    uint8_t maxStrength;       // 53
    uint8_t kills[8];          // 54 by dossier category, saturating at 255
    uint8_t sight;             // 62 low nibble: sight level 0..4; high: last shown
    uint8_t bestLevel;         // 63
    uint8_t replacements;      // 64 reinforcements received in this scenario
};

// The packed argument of CreateUnit.
struct UnitSpawnSpec {
    int16_t equipment;   // 0
    uint8_t attachment1; // 2
    uint8_t attachment2; // 3
    int16_t player;      // 4
    uint8_t scenario;    // 6 nonzero sets UNIT_FLAG_SCENARIO
    int16_t grade;       // 7 grade and starting experience level
    int16_t listRow;     // 9 row of the Create Army list, -1 (0xFFFF) none
};
#pragma pack(pop)
static_assert(sizeof(UnitRecord) == 65);
static_assert(offsetof(UnitRecord, equipIds) == 18);
static_assert(offsetof(UnitRecord, currentEquip) == 28);
static_assert(offsetof(UnitRecord, status) == 33);
static_assert(offsetof(UnitRecord, aiTargetX) == 45);
static_assert(offsetof(UnitRecord, facing) == 50);
static_assert(offsetof(UnitRecord, kills) == 54);
static_assert(offsetof(UnitRecord, replacements) == 64);
static_assert(sizeof(UnitSpawnSpec) == 11);

inline int UnitSightLevel(const UnitRecord& u)
{
    return u.sight & 0x0F;
}
// Changes the sight level and keeps the level last shown by the move animation.
inline void SetUnitSightLevel(UnitRecord& u, int level)
{
    u.sight = uint8_t((u.sight & 0xF0) | (level & 0x0F));
}

UnitRecord* GetUnit(int player, int unitIx);
int16_t CreateUnit(UnitSpawnSpec spec);
int16_t FindFreeUnitSlot(int player);
int16_t GetUnitSlot(int player, int wantedSlot);
uint8_t SetupUnitMapObject(int player, int unitIx, UnitValues keepValues);
// The check a loader runs on each unit record it read, before anything is committed:
// null when the record is sound, else why it is refused. Equipment numbers index the
// catalogue; status, attachments, facing, air mission and levels index tables too.
// The hex is checked when the unit is placed.
const char* CheckLoadedUnit(const UnitRecord& unit);
void RemoveAllUnits(bool keepArmy);
// Writes a working copy of a unit (a combat slot's) back into the unit's record. A copy
// whose unit was removed meanwhile is not written: the freed record stays cleared.
// False when nothing was written.
bool StoreUnitCopy(UnitRecord* record, const UnitRecord& copy);
void CountPlayerUnitsByFlag(int player, int16_t* plain, int16_t* scenario);
int16_t CountSideUnitsOnMap(int side);
int16_t CountAllUnits();
int32_t SumPlayerUnitValue(int player, int mode);
bool SameUnit(const UnitRecord* a, const UnitRecord* b);
uint8_t GetBaseEquipType(const UnitRecord* unit);
uint8_t GetCurrentEquipSlot(const UnitRecord* unit);
void SwitchUnitEquipment(UnitRecord* unit, int slot, MessageSending send);
bool IsUnitVisible(const UnitRecord* unit);
const char* GetUnitName(const UnitRecord* unit);
const char* GetUnitEquipName(const UnitRecord* unit);
const char* GetClassName(const EquipRecord* equip);
// The catalogue entry of the unit's current equipment, read from currentEquip (null
// outside the catalogue): every rule reads a unit's equipment here.
EquipRecord* UnitEquip(const UnitRecord* unit);
// The class of the equipment the unit uses now: what it moves, shows and fights as (its
// transport while it rides one). CLASS_NONE without equipment.
int CurrentEquipClass(const UnitRecord* unit);
// The class of the unit's own equipment (its first slot), whatever it rides now: what
// it is booked, supplied and captured as. CLASS_NONE without equipment.
int OwnEquipClass(const UnitRecord* unit);
// Mounts a unit on one of its equipment numbers: currentEquip and the in-memory
// mirror `equip` change together, so the two never disagree.
void SetUnitCurrentEquip(UnitRecord& unit, uint16_t number);

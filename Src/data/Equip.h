// The equipment catalogue: every kind of unit the game knows. gEquipment[i] is
// equipment number i, the number that units, scenarios and saved games store.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MAX_EQUIPMENT = 1000;
constexpr int COUNTRY_COUNT = 21; // 0 = any, 1..19 the nations, 20 the United Nations

enum EquipClass : uint8_t {
    CLASS_NONE = 0,
    CLASS_INFANTRY = 1,
    CLASS_TANK = 2,
    CLASS_RECON = 3,
    CLASS_ANTI_TANK = 4,
    CLASS_FLAK = 5,
    CLASS_FORT = 6,
    CLASS_TRUCK = 7,
    CLASS_ARTILLERY = 8,
    CLASS_AIR_DEFENSE = 9,
    CLASS_FIGHTER = 10,
    CLASS_TACTICAL_BOMBER = 11,
    CLASS_HELICOPTER = 12,
    CLASS_AIR_TRANSPORT = 13,
    CLASS_SUBMARINE = 14,
    CLASS_DESTROYER = 15,
    CLASS_BATTLESHIP = 16,
    CLASS_CARRIER = 17,
    CLASS_SEA_TRANSPORT = 18,
    CLASS_BATTLE_CRUISER = 19,
    CLASS_HEAVY_CRUISER = 20,
    CLASS_LIGHT_CRUISER = 21,
    CLASS_COUNT = 22,
    // The names the rules use for two of the classes.
    CLASS_ANTITANK = CLASS_ANTI_TANK,
    CLASS_TAC_BOMBER = CLASS_TACTICAL_BOMBER,
};

// The three families of classes. Ground classes run up to air defence (and take in
// CLASS_NONE); aircraft are fighters to air transports; ships are submarines to light
// cruisers.
constexpr bool IsGroundClass(int c)
{
    return c < CLASS_FIGHTER;
}
constexpr bool IsAirClass(int c)
{
    return c >= CLASS_FIGHTER && c <= CLASS_AIR_TRANSPORT;
}
constexpr bool IsNavalClass(int c)
{
    return c >= CLASS_SUBMARINE && c <= CLASS_LIGHT_CRUISER;
}

enum TargetType : uint8_t { TARGET_SOFT = 0, TARGET_HARD = 1, TARGET_AIR = 2, TARGET_HELI = 3 };
enum Medium : uint8_t { MEDIUM_SURFACE = 0, MEDIUM_AIR = 1 };
enum TransportType : uint8_t {
    TRANSPORT_NONE = 0,
    TRANSPORT_NAVAL = 1,
    TRANSPORT_AIR_MOBILE = 2,
    TRANSPORT_AIRBORNE = 3,
};

// EquipFlags: the bits of EquipRecord::flags.
constexpr uint32_t EQUIP_DEFINED = 0x1;
constexpr uint32_t EQUIP_ENGINEER_1 = 0x4;
constexpr uint32_t EQUIP_ENGINEER_2 = 0x8;
constexpr uint32_t EQUIP_DEF_SOFT_ATTACK = 0x10;
constexpr uint32_t EQUIP_DEF_HARD_ATTACK = 0x20;
constexpr uint32_t EQUIP_DEF_AIR_ATTACK = 0x40;
constexpr uint32_t EQUIP_NO_BUY = 0x80;
constexpr uint32_t EQUIP_NO_AI_BUY = 0x100;
constexpr uint32_t EQUIP_PARATROOP = 0x200;
constexpr uint32_t EQUIP_DEF_HELI_ATTACK = 0x400;
constexpr uint32_t EQUIP_NO_RETURN_FIRE = 0x800;
constexpr uint32_t EQUIP_CSB = 0x1000;
constexpr uint32_t EQUIP_ENGINEER_4 = 0x2000;
constexpr uint32_t EQUIP_LIGHT_INFANTRY = 0x4000;
constexpr uint32_t EQUIP_ENGINEER_16 = 0x8000;
constexpr uint32_t EQUIP_ENGINEER_8 = 0x10000;
constexpr uint32_t EQUIP_HELI_TRANSPORT = 0x20000;
constexpr uint32_t EQUIP_NO_CLOSE_ATTACK = 0x40000;
constexpr uint32_t EQUIP_MLRS = 0x80000;

#pragma pack(push, 1)
// One catalogue entry, the same 74 bytes in memory and in the ".eqp" file.
struct EquipRecord {
    int16_t index;           // 0  own equipment number = its line in text table 0
    uint8_t equipClass;      // 2  EquipClass
    uint8_t softAttack;      // 3
    uint8_t hardAttack;      // 4
    uint8_t airAttack;       // 5
    uint8_t heliAttack;      // 6
    uint8_t groundDefense;   // 7
    uint8_t airDefense;      // 8
    uint8_t indirectDefense; // 9
    uint8_t targetType;      // 10 TargetType
    uint8_t closeCombat;     // 11
    uint8_t range;           // 12 firing range in hexes, at least 1 once loaded
    uint8_t spotting;        // 13
    uint8_t profile;         // 14
    uint8_t medium;          // 15 Medium
    uint8_t moveMode;        // 16 MoveMode 0..10
    uint8_t move;            // 17 movement points
    uint8_t maxAmmo;         // 18
    uint8_t value;           // 19 price base
    int16_t iconShape;       // 20 registry position of the icon shape (set at run time)
    uint8_t startMonth;      // 22
    uint8_t startYear;       // 23 low 8 bits of the year
    uint8_t transportType;   // 24 TransportType
    uint8_t country;         // 25 Country 0..20, 0 = any
    uint32_t flags;          // 26 EquipFlags
    uint32_t reserved;       // 30
    char iconName[11];       // 34 icon shape stem, lower case, terminated
    int16_t fireSound;       // 45
    int16_t moveSound;       // 47
    int16_t deathSound;      // 49
    int16_t spareSound;      // 51
    uint8_t experience;      // 53 starting experience
    uint8_t airMissions;     // 54 air mission types the unit may fly
    char moveIconName[11];   // 55 shape stem shown while moving, terminated
    int16_t moveIconShape;   // 66 registry position of the move icon shape
    uint8_t tail[6];         // 68
};
#pragma pack(pop)
static_assert(sizeof(EquipRecord) == 74);
static_assert(offsetof(EquipRecord, iconShape) == 20);
static_assert(offsetof(EquipRecord, flags) == 26);
static_assert(offsetof(EquipRecord, iconName) == 34);
static_assert(offsetof(EquipRecord, fireSound) == 45);
static_assert(offsetof(EquipRecord, experience) == 53);
static_assert(offsetof(EquipRecord, moveIconName) == 55);
static_assert(offsetof(EquipRecord, moveIconShape) == 66);

extern EquipRecord gEquipment[MAX_EQUIPMENT];
extern int16_t gEquipmentCount;
// For each Country, the equipment number of its air transport (class 13) and its
// sea transport (class 18); 0 when it has none.
extern int16_t gAirTransportByCountry[COUNTRY_COUNT];
extern int16_t gSeaTransportByCountry[COUNTRY_COUNT];

// The catalogue entry of an equipment number, or null outside 0..999.
inline EquipRecord* GetEquip(int number)
{
    return (number >= 0 && number < MAX_EQUIPMENT) ? &gEquipment[number] : nullptr;
}

// Loads a ".eqp" catalogue and its names file (the same path with ".txt").
// 1 on success. A file that cannot be read, holds more than MAX_EQUIPMENT records or
// is too short for its count is refused: the catalogue in use stays as it was and
// gLastLoadError says why. A missing names file leaves text table 0 empty.
uint8_t LoadEquipmentFile(const char* path);
// Writes records 0 .. count - 1 and the names file; 1 when both were written. The
// two replace the old pair together: when either cannot be written both old files
// stay.
uint8_t SaveEquipmentFile(int count, const char* path);
// What every newly filled catalogue gets before use: both stems terminated, a range
// of 0 raised to 1 (record 0, which is no equipment, stays empty), and the
// transport of each country found (the last record of
// class 13 or 18 of a country wins).
void FinishEquipmentTable();

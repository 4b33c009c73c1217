// Leaders: allocation, promotion, the powers that suit a unit and leader names.
#include "rules/Leader.h"

#include "data/Equip.h"
#include "data/Text.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "rules/Unit.h"

const uint8_t gClassLeaderPower[22] = {
    0, // none
    1, // infantry
    2, // tank
    3, // recon
    4, // antitank
    0, // flak
    0, // fort
    0, // truck
    6, // artillery
    5, // air defence
    0, // fighter
    8, // tac bomber
    7, // helicopter
    0, 0, 0, 0, 0, 0, 0, 0, 0,
};
static_assert(sizeof(gClassLeaderPower) == CLASS_COUNT);

namespace {

// Draws refused by AbilitySuitsUnit before the draw settles on the next suitable power
// above the last one. Past the end of a recorded dice table every roll is the same,
// and a replayed table can repeat one refused roll, so an unbounded draw could spin
// for ever on every machine alike.
constexpr int MAX_POWER_DRAWS = 64;

// Leader names by nation: the first line of the nation's names in text table 3 and
// how many there are. Nations not listed take the last entry.
struct NameRange {
    int16_t base, count;
};
constexpr NameRange kOtherNations = {373, 83};

NameRange LeaderNameRange(int nation)
{
    switch (nation) {
    case 2:  // Russia
    case 17: // Ukraine
        return {273, 40};
    case 3:  // China
    case 16: // Taiwan
        return {0, 67};
    case 4:
        return {343, 30}; // Vietnam
    case 5:               // North Korea
    case 6:               // South Korea
        return {67, 36};
    case 7:
        return {313, 30}; // Thailand
    case 8:
        return {163, 30}; // Germany
    case 9:
        return {103, 30}; // United Kingdom
    case 10:
        return {133, 30}; // France
    case 11:
        return {213, 30}; // Japan
    case 12:              // Singapore
    case 19:              // Malaysia
        return {486, 23};
    case 13:
        return {193, 20}; // Indonesia
    case 14:
        return {456, 30}; // Australia
    case 15:
        return {243, 30}; // Mongolia
    case 18:
        return {509, 20}; // Kazakhstan
    case 20:
        return {103, 110}; // United Nations
    default:
        return kOtherNations;
    }
}

// Units whose own equipment may win a leader: a class with a class power, and not a
// fort, a supply base, a fixed-wing aircraft or a ship.
bool MayWinLeader(const UnitRecord& unit)
{
    const EquipRecord* own = GetEquip(unit.equipIds[0]);
    if (!own) return false;
    const int c = own->equipClass;
    if (c == CLASS_FORT || (own->flags & EQUIP_CSB)) return false;
    if (c == CLASS_FIGHTER || c == CLASS_TACTICAL_BOMBER || c == CLASS_AIR_TRANSPORT) return false;
    if (IsNavalClass(c)) return false;
    return GetClassLeaderPower(c) != 0;
}

// The first power from start upwards, wrapping within 9..43, that suits the unit.
int NextSuitablePower(int start, const UnitRecord* unit)
{
    const int span = LEADER_POWER_LAST - LEADER_POWER_FIRST + 1;
    for (int i = 0; i < span; ++i) {
        const int power = LEADER_POWER_FIRST + (start - LEADER_POWER_FIRST + i + span) % span;
        if (AbilitySuitsUnit(power, unit)) return power;
    }
    return LEADER_POWER_FIRST; // suits every class
}

int DrawLeaderPower(const UnitRecord* unit)
{
    int power = LEADER_POWER_FIRST;
    for (int draws = 0; draws < MAX_POWER_DRAWS; ++draws) {
        power = ROLL_DICE(1, LEADER_POWER_LAST - LEADER_POWER_FIRST + 1) + LEADER_POWER_FIRST - 1;
        if (AbilitySuitsUnit(power, unit)) return power;
    }
    return NextSuitablePower(power + 1, unit);
}

} // namespace

uint8_t GetClassLeaderPower(int equipClass)
{
    if (equipClass < 0 || equipClass >= CLASS_COUNT) return 0;
    return gClassLeaderPower[equipClass];
}

LeaderRecord* GetUnitLeader(const UnitRecord* unit)
{
    if (!unit || !IsValidPlayer(unit->player)) return nullptr;
    if (unit->leaderSlot < 1 || unit->leaderSlot > LEADERS_PER_PLAYER) return nullptr;
    return &gLeaders[unit->player][unit->leaderSlot - 1];
}

bool UnitLeaderHasAbility(const UnitRecord* unit, int power)
{
    const LeaderRecord* l = GetUnitLeader(unit);
    return l && (l->classPower == power || l->power == power);
}

int16_t AllocLeader(int player)
{
    if (!IsValidPlayer(player)) return -1;
    LeaderRecord* leaders = gLeaders[player];
    for (int i = 0; i < LEADERS_PER_PLAYER; ++i)
        leaders[i].leaderFlags &= uint16_t(~LEADER_IN_USE);
    for (const UnitRecord& u : gUnits[player]) {
        if (u.status == UNIT_STATUS_FREE) continue;
        // A slot number from an unchecked file names no leader.
        if (u.leaderSlot >= 1 && u.leaderSlot <= LEADERS_PER_PLAYER)
            leaders[u.leaderSlot - 1].leaderFlags |= LEADER_IN_USE;
    }
    for (int i = 0; i < LEADERS_PER_PLAYER; ++i) {
        if (leaders[i].leaderFlags & LEADER_IN_USE) continue;
        leaders[i].leaderFlags |= LEADER_IN_USE;
        int16_t name = 0;
        PickLeaderNameIndex(name, gScenarioPlayers[player].nations[0]);
        leaders[i].leaderName = name;
        return int16_t(i);
    }
    return -1;
}

void FreeLeader(int player, int slot)
{
    if (!IsValidPlayer(player) || slot < 0 || slot >= LEADERS_PER_PLAYER) return;
    gLeaders[player][slot].leaderFlags &= uint16_t(~LEADER_IN_USE);
}

void PromoteLeader(UnitRecord* unit, int presetPower, int announce)
{
    if (!unit || unit->leaderSlot != 0 || !MayWinLeader(*unit)) return;

    const int chance = presetPower ? 120 : unit->leaderPoints + 10;
    const int roll = ROLL_DICE(1, 100);
    if (chance < roll) {
        const int points = unit->leaderPoints + ROLL_DICE(1, 10);
        unit->leaderPoints = ClampByte(points);
        return;
    }

    const int16_t slot = AllocLeader(unit->player);
    if (slot >= 0) {
        unit->leaderSlot = uint8_t(slot + 1);
        LeaderRecord& l = gLeaders[unit->player][slot];
        l.classPower = GetClassLeaderPower(GetEquip(unit->equipIds[0])->equipClass);
        int power = DrawLeaderPower(unit);
        // A preset from a scenario file outside the drawable powers is not a power; the
        // drawn one stands.
        if (presetPower != LEADER_PRESET_RANDOM && presetPower >= LEADER_POWER_FIRST &&
            presetPower <= LEADER_POWER_LAST)
            power = presetPower;
        l.power = uint8_t(power);
    }
    if (announce) NotifyDisplay(&DisplayEvents::UnitPromotedToLeader, unit);
}

bool AbilitySuitsUnit(int power, const UnitRecord* unit)
{
    if (!unit || power < LEADER_POWER_FIRST || power > LEADER_POWER_LAST) return false;
    const EquipRecord* e = UnitEquip(unit);
    const int c = e ? int(e->equipClass) : int(CLASS_NONE);
    const uint32_t flags = e ? e->flags : 0;
    const bool artilleryOrAirDefence = c == CLASS_ARTILLERY || c == CLASS_AIR_DEFENSE;
    const bool flier = IsAirClass(c);
    switch (power) {
    case POWER_NO_AMBUSH_11:
    case POWER_FIRE_ORDER:
    case POWER_SHAKE_DEFENDER:
        return !artilleryOrAirDefence;
    case POWER_CHEAP_UPGRADE:
        return (gCampaignGame || gInEditor) && !(unit->flags & UNIT_FLAG_REWARD);
    case POWER_IGNORE_TERRAIN:
    case POWER_CLOSE_ASSAULT:
        return c == CLASS_INFANTRY;
    case POWER_ALL_WEATHER:
    case POWER_STRAFFER:
    case POWER_SUPPORTING_FIRE:
        return flier;
    case POWER_OVERRUN:
        return c != CLASS_TANK && !artilleryOrAirDefence;
    case POWER_ENGINEER:
        return c == CLASS_INFANTRY && !(flags & EQUIP_ENGINEER_2);
    case POWER_KEEP_MOVING:
        return c != CLASS_RECON && c != CLASS_HELICOPTER;
    case POWER_SHARPSHOOTER:
        return !(c >= CLASS_AIR_DEFENSE && c <= CLASS_AIR_TRANSPORT);
    case POWER_IGNORE_ZONES:
        return !artilleryOrAirDefence && !(flags & EQUIP_LIGHT_INFANTRY);
    case POWER_ENTRENCHED:
        return c == CLASS_INFANTRY || c == CLASS_ANTI_TANK || c == CLASS_AIR_DEFENSE;
    case POWER_REACTION_FIRE:
        return c == CLASS_TANK;
    case POWER_RIVER_CROSSING:
    case POWER_DOUBLE_CAPTURE_PRESTIGE:
        return !flier;
    case POWER_SUPPRESSOR:
    case POWER_ADVANCE:
    case POWER_HOLDS_GROUND:
        return !(c >= CLASS_ARTILLERY && c <= CLASS_AIR_TRANSPORT);
    case POWER_FULL_RANGE_FIRE:
        return e && e->range >= 2 && c != CLASS_ANTI_TANK &&
               !(c >= CLASS_ARTILLERY && c <= CLASS_AIR_TRANSPORT);
    case POWER_NO_COUNTER_BATTERY:
        return c == CLASS_ARTILLERY;
    default:
        return true;
    }
}

void PickLeaderNameIndex(int16_t& index, int nation)
{
    const NameRange r = LeaderNameRange(nation);
    int roll = ROLL_DICE(1, r.count);
    // The roll may come from another machine's table: it must stay a line of the range.
    if (roll < 1) roll = 1;
    if (roll > r.count) roll = r.count;
    index = int16_t(r.base + roll - 1);
}

const char* GetLeaderName(int nation)
{
    int16_t index = 0;
    PickLeaderNameIndex(index, nation);
    const char* name = GetText(TEXT_NAMES, index);
    return name ? name : "";
}

void CheckLoadedLeaderSlot(UnitRecord& unit)
{
    if (unit.leaderSlot > LEADERS_PER_PLAYER) unit.leaderSlot = 0;
}

// Combat resolution: the working slots, the validity tests, the modifier chain, the
// dice of one side's fire and the attack that ties them together.
#include "rules/Combat.h"

#include <algorithm>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "rules/Airmission.h"
#include "rules/Airpower.h"
#include "rules/Dossier.h"
#include "rules/Events.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"

CombatSlot gCombatSlots[COMBAT_SLOT_COUNT];

uint8_t gCombatInProgress = 0;
uint8_t gOverrunCheck = 0;
uint8_t gCombatUseExpectedLosses = 0;
uint8_t gPredictedDefenderEntrenched = 0;
uint8_t gAirStrikePreview = 0;

const uint8_t gTerrainCover[TERRAIN_COUNT] = {
    0, // clear
    3, // city
    0, // airfield
    2, // forest
    2, // jungle
    1, // hill
    2, // mountain
    0, // sand
    0, // swamp
    0, // ocean
    0, // river
    4, // fortification
    1, // port
    0, // stream
    0, // escarpment
    0, // impassable river
    2, // rough
    0, // lake
    0, // rice fields
    0, // lake region
};

namespace {

// Air mission numbers the rules test.
constexpr uint8_t AIR_MISSION_CARRY_GROUND = 2;
constexpr uint8_t AIR_MISSION_CARRY_AIRBORNE = 3;
constexpr uint8_t AIR_MISSION_GROUND_SUPPORT = 4;

bool HasPower(const UnitRecord* unit, int power)
{
    return UnitLeaderHasAbility(unit, power);
}

// The current equipment of a unit; null for none (number 0 or outside the catalogue).
const EquipRecord* CurrentEquip(const UnitRecord* unit)
{
    if (!unit || unit->currentEquip == 0) return nullptr;
    return UnitEquip(unit);
}

int SlotClass(int n)
{
    const CombatSlot& s = gCombatSlots[n];
    return s.equip ? int(s.equip->equipClass) : int(CLASS_NONE);
}

void AnnounceCombatants(const UnitRecord* attacker, const UnitRecord* defender, int text)
{
    NotifyDisplay(&DisplayEvents::CombatAnnounced, attacker, defender, text);
}

// The attack rating of a unit against a target of that type (0..3), with attachment
// bonuses.
int AttackRatingFor(const UnitRecord* unit, int targetType)
{
    switch (targetType) {
    case TARGET_SOFT:
        return GetSoftAttack(unit);
    case TARGET_HARD:
        return GetHardAttack(unit);
    case TARGET_AIR:
        return GetAirAttack(unit);
    case TARGET_HELI:
        return GetHelicopterAttack(unit);
    default:
        return 0;
    }
}

// The plain catalogue attack value for a target type, and the flag that marks it as a
// value for defence only.
int EquipAttackFor(const EquipRecord* e, int targetType, uint32_t* defenceOnlyFlag)
{
    switch (targetType) {
    case TARGET_SOFT:
        *defenceOnlyFlag = EQUIP_DEF_SOFT_ATTACK;
        return e->softAttack;
    case TARGET_HARD:
        *defenceOnlyFlag = EQUIP_DEF_HARD_ATTACK;
        return e->hardAttack;
    case TARGET_AIR:
        *defenceOnlyFlag = EQUIP_DEF_AIR_ATTACK;
        return e->airAttack;
    case TARGET_HELI:
        *defenceOnlyFlag = EQUIP_DEF_HELI_ATTACK;
        return e->heliAttack;
    default:
        *defenceOnlyFlag = 0;
        return 0;
    }
}

// The unit of a layer (0 ground, 1 air) on a hex of the unit map, null none.
UnitRecord* UnitMapUnit(int x, int y, int layer)
{
    if (x < 0 || y < 0 || x >= UNIT_MAP_SIZE || y >= UNIT_MAP_SIZE) return nullptr;
    const UnitMapCell& c = gUnitMap[y][x];
    return layer ? GetUnit(c.airPlayer, c.airUnit) : GetUnit(c.groundPlayer, c.groundUnit);
}

// The levels of the units with leader power 20 of that side next to (x, y) in a layer.
int NeighbourLeaderBonus(int x, int y, int layer, int side)
{
    int bonus = 0;
    for (uint8_t dir : kHexNeighbourDirections) {
        int nx = x, ny = y;
        if (!StepHex(dir, nx, ny)) continue;
        const UnitRecord* u = UnitMapUnit(nx, ny, layer);
        if (!u || u->status != UNIT_STATUS_ON_MAP || u->side != side) continue;
        if (HasPower(u, POWER_LEADER)) bonus += u->level;
    }
    return bonus;
}

// Some active player of that side has a unit with a FIST attachment at distance 0 or
// 1 from (x, y).
bool FistNear(int side, int x, int y)
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side != side) continue;
        for (const UnitRecord& u : gUnits[p]) {
            if (u.status != UNIT_STATUS_ON_MAP) continue;
            if (!UnitHasAttachment(&u, ATTACHMENT_FIST)) continue;
            if (HexDistance(u.x, u.y, x, y) <= 1) return true;
        }
    }
    return false;
}

int CoverOf(int terrain, int equipClass)
{
    int cover = IsValidTerrain(terrain) ? gTerrainCover[terrain] : 0;
    return equipClass == CLASS_HELICOPTER ? cover / 2 : cover;
}

bool IsRiverHex(int terrain)
{
    return terrain == TERRAIN_RIVER || terrain == TERRAIN_STREAM;
}

// Whether a unit would load into that slot; the test of LoadCombatant alone.
bool CanLoadCombatant(int slot, const UnitRecord* unit)
{
    if (!unit || slot < 0 || slot >= COMBAT_SLOT_COUNT) return false;
    if (unit->status < UNIT_STATUS_ON_MAP) return slot == 0 && gAirStrikePreview;
    return true;
}

// The end of every real attack: nothing keeps recording or replaying past it.
void EndRealAttack()
{
    gDiceRecord = 0;
    gDiceReplay = 0;
    gCombatInProgress = 0;
    // The attacker's hold on its losses ends with its attack: fire outside an attack (a
    // hidden air defence's) is not held to it.
    gCombatUseExpectedLosses = 0;
}

} // namespace

bool IsCloseTerrain(int terrain)
{
    return terrain == TERRAIN_CITY || terrain == TERRAIN_FOREST || terrain == TERRAIN_JUNGLE ||
           terrain == TERRAIN_MOUNTAIN;
}

void AddClamped(int16_t& value, int mode, int amount)
{
    if (value == 0) return;
    if (mode == 1)
        value = int16_t(std::max(1, value - amount));
    else
        value = int16_t(value + amount);
}

uint16_t UnitBaseCombatValue(const UnitRecord* unit)
{
    if (!unit) return 0;
    const EquipRecord* own =
        unit->equipIds[0] < MAX_EQUIPMENT ? GetEquip(unit->equipIds[0]) : nullptr;
    int value = own ? own->value : 0;
    for (uint8_t a : unit->attachments)
        if (a) value += unit->side == 0 ? 5 : 3;
    return uint16_t(value);
}

CombatSlot* GetCombatSlot(int n)
{
    return (n >= 0 && n < COMBAT_SLOT_COUNT) ? &gCombatSlots[n] : nullptr;
}

bool IsCombatSlotDestroyed(int n)
{
    const CombatSlot* s = GetCombatSlot(n);
    return s && s->remaining == 0;
}

uint8_t GetCombatLayer(int n)
{
    const CombatSlot* s = GetCombatSlot(n);
    if (!s || !s->equip) return COMBAT_LAYER_NONE;
    if (n == 1 && SameUnit(&gCombatSlots[1].unit, &gCombatSlots[0].unit))
        return COMBAT_LAYER_SAME_UNIT;
    if (IsNavalClass(s->equip->equipClass)) return COMBAT_LAYER_NAVAL;
    if (IsAirClass(s->equip->equipClass)) return COMBAT_LAYER_AIR;
    return COMBAT_LAYER_GROUND;
}

uint8_t LoadCombatant(int slot, const UnitRecord* unit)
{
    if (!CanLoadCombatant(slot, unit)) return 0;
    CombatSlot& s = gCombatSlots[slot];
    s = CombatSlot{};
    s.unit = *unit;
    s.equip = CurrentEquip(unit);
    s.worth = int16_t(UnitBaseCombatValue(unit) * (unit->level + 1) / 2);
    s.remaining = s.dice = unit->strength;
    s.layer = GetCombatLayer(slot);
    s.dice = unit->suppression < s.dice ? uint8_t(s.dice - unit->suppression) : 0;
    return 1;
}

uint8_t IsValidCombatPair(const UnitRecord* attacker, const UnitRecord* defender,
                          CombatAmbush ambush, uint8_t allowHelicopter)
{
    if (!attacker || !defender) return 0;
    if (attacker->status < UNIT_STATUS_ON_MAP || defender->status < UNIT_STATUS_ON_MAP) return 0;
    if (!CurrentEquip(attacker) || !CurrentEquip(defender)) return 0;
    if (CurrentEquipClass(defender) > CLASS_AIR_DEFENSE) return 0;
    const int a = CurrentEquipClass(attacker);
    if (allowHelicopter && a == CLASS_HELICOPTER) return 1;
    return IsGroundClass(a) && (a != CLASS_ARTILLERY || ambush == AMBUSH);
}

uint8_t IsCloseCombat(const UnitRecord* attacker, const UnitRecord* defender, int range,
                      CombatAmbush ambush)
{
    if (!attacker || !defender || range != 1) return 0;
    const EquipRecord* a = CurrentEquip(attacker);
    const EquipRecord* d = CurrentEquip(defender);
    if (!a || !d) return 0;
    if (a->equipClass == CLASS_ARTILLERY && ambush == NO_AMBUSH) return 0;
    if (a->medium == MEDIUM_AIR || d->medium == MEDIUM_AIR) return 0;
    const int terrain = GetHexTerrain(defender->x, defender->y);
    if (!IsCloseTerrain(terrain)) return 0;
    if (terrain == TERRAIN_CITY || a->equipClass == CLASS_INFANTRY) return 1;
    // Along a road out of the attacker's hex the attack is not close combat.
    const int dir = HexDirection(attacker->x, attacker->y, defender->x, defender->y);
    const int x = attacker->x, y = attacker->y;
    if (x >= MAX_MAP_COLUMNS || y >= MAX_MAP_ROWS || dir < 0 || dir > 7) return 1;
    return (gMapHexes[y][x].roads & HexSideBit(dir)) ? 0 : 1;
}

uint8_t CanAttack(const UnitRecord* firer, const UnitRecord* target, int range, FireRole attacking,
                  CombatAmbush ambush, CombatCloseness closeCombat)
{
    if (!firer || !target) return 0;
    const EquipRecord* f = CurrentEquip(firer);
    const EquipRecord* t = CurrentEquip(target);
    if (!f || !t) return 0;
    if (firer->side == target->side) return 0;
    if (firer->ammo == 0 && gLimitedAmmo) return 0;
    if (attacking == ATTACKING && (firer->flags & UNIT_FLAG_ATTACKED)) return 0;
    if (attacking == ATTACKING && ambush == AMBUSH &&
        (HasPower(target, POWER_NO_AMBUSH_8) || HasPower(target, POWER_NO_AMBUSH_11)))
        return 0;
    const bool returnFire = attacking == RETURNING_FIRE && ambush == NO_AMBUSH;
    if (returnFire && (f->flags & EQUIP_NO_RETURN_FIRE) && IsGroundClass(t->equipClass)) return 0;
    if (attacking == ATTACKING && (firer->flags & UNIT_FLAG_MOVED) &&
        !UnitHasAttachment(firer, ATTACHMENT_BRIDGE_ENG) && !(f->flags & EQUIP_ENGINEER_4)) {
        // A unit that crossed into a river hex this turn cannot fire out of it.
        if (GetHexTerrain(firer->x, firer->y) == TERRAIN_RIVER && !HexHasRoad(firer->x, firer->y) &&
            f->medium != MEDIUM_AIR)
            return 0;
    }
    if (closeCombat == CLOSE_COMBAT) range = 1;
    if (range > GetUnitRange(firer)) return 0;
    if (range == 2 && attacking == ATTACKING && IsValidCombatPair(firer, target, ambush, 0) &&
        !IsLineOfFireClear(firer->x, firer->y, target->x, target->y, firer->side))
        return 0;
    uint32_t defenceOnly = 0;
    int value;
    if (closeCombat == CLOSE_COMBAT) {
        value = f->closeCombat;
        defenceOnly = EQUIP_NO_CLOSE_ATTACK;
    } else {
        value = EquipAttackFor(f, t->targetType, &defenceOnly);
    }
    if (value == 0) return 0;
    if (attacking == ATTACKING && ambush == NO_AMBUSH && (f->flags & defenceOnly)) return 0;
    if (returnFire && (t->equipClass == CLASS_ARTILLERY ||
                       (t->equipClass == CLASS_AIR_DEFENSE && f->equipClass != CLASS_HELICOPTER)))
        return 0;
    if (t->equipClass == CLASS_SUBMARINE && GetHexTerrain(target->x, target->y) != TERRAIN_PORT &&
        f->equipClass != CLASS_TAC_BOMBER && f->equipClass != CLASS_DESTROYER)
        return 0;
    return 1;
}

uint8_t GetEntrenchRule(const UnitRecord* unit, const UnitRecord* opponent, int terrain)
{
    if (HasPower(unit, POWER_ENTRENCHED)) return 2;
    if (HasPower(opponent, POWER_ADVANCE) && (terrain == TERRAIN_CITY || terrain == TERRAIN_PORT))
        return 0;
    const EquipRecord* e = CurrentEquip(opponent);
    if ((e && (e->flags & EQUIP_ENGINEER_1)) || HasPower(opponent, POWER_ENGINEER)) return 1;
    return 2;
}

namespace {

// One computation of combat values: who fires at whom, the ground each stands on, and
// the attack and defence values of both sides as the steps build them up.
struct CombatMatchUp {
    int attackerSlot;
    int defenderSlot;
    const CombatSlot& as;
    const CombatSlot& ds;
    const UnitRecord& att;
    const UnitRecord& def;
    const EquipRecord& ae;
    const EquipRecord& de;
    CombatAmbush ambush;
    CombatCloseness closeCombat;
    FistSupport fist;
    int attTerrain = 0;
    int defTerrain = 0;
    bool attRoad = false;
    bool defRoad = false;
    int16_t attA = 0; // the attacker's attack value
    int16_t defA = 0; // the defender's attack value: its return fire
    int16_t attD = 0; // the attacker's defence value
    int16_t defD = 0; // the defender's defence value
};

// Fighters, bombers and helicopters: fire between them and others is fire from the air.
bool IsAirCombatClass(int equipClass)
{
    return equipClass >= CLASS_FIGHTER && equipClass <= CLASS_HELICOPTER;
}

// An artillery attack calls in a FIST standing next to the defender.
void CallInFist(CombatMatchUp& m)
{
    if (m.attackerSlot == 0 && m.ae.equipClass == CLASS_ARTILLERY && m.fist == FIND_FIST)
        m.fist = FistNear(m.att.side, m.def.x, m.def.y) ? FIST_STANDS_BY : FIND_FIST;
}

// Aircraft fight above the ground (a helicopter defender excepted); in close combat the
// attacker fights on the defender's ground.
void TakeCombatTerrain(CombatMatchUp& m)
{
    if (m.as.layer != COMBAT_LAYER_AIR) {
        m.attTerrain = GetHexTerrain(m.att.x, m.att.y);
        m.attRoad = HexHasRoad(m.att.x, m.att.y);
    }
    if (m.ds.layer != COMBAT_LAYER_AIR || m.de.equipClass == CLASS_HELICOPTER) {
        m.defTerrain = GetHexTerrain(m.def.x, m.def.y);
        m.defRoad = HexHasRoad(m.def.x, m.def.y);
    }
    if (m.closeCombat == CLOSE_COMBAT) {
        m.attTerrain = m.defTerrain;
        m.attRoad = m.defRoad;
    }
}

// False when the attacker cannot fire at all; with an ambush it may stay without fire.
bool RateAttackerAttack(CombatMatchUp& m, int range)
{
    if (CanAttack(&m.att, &m.def, range, ATTACKING, m.ambush, m.closeCombat)) {
        m.attA = int16_t(m.closeCombat == CLOSE_COMBAT ? GetCloseCombat(&m.att)
                                                       : AttackRatingFor(&m.att, m.de.targetType));
        AddClamped(m.attA, 0, m.att.level);
        return true;
    }
    return m.ambush == AMBUSH;
}

void RateDefenderReturnFire(CombatMatchUp& m, int range)
{
    if (CanAttack(&m.def, &m.att, range, RETURNING_FIRE, m.ambush, m.closeCombat)) {
        m.defA = int16_t(m.closeCombat == CLOSE_COMBAT ? GetCloseCombat(&m.def)
                                                       : AttackRatingFor(&m.def, m.ae.targetType));
        AddClamped(m.defA, 0, m.def.level);
    }
}

// Each side's defence against the kind of fire it meets: from the ground, from the air,
// indirect, or in close combat.
void RateDefences(CombatMatchUp& m)
{
    if (m.closeCombat == NOT_CLOSE_COMBAT) {
        m.attD =
            int16_t(IsAirCombatClass(m.de.equipClass) ? GetAirDefense(&m.att) : m.ae.groundDefense);
        if (m.ae.equipClass == CLASS_ARTILLERY) {
            m.defD = m.de.indirectDefense;
        } else if (!IsAirCombatClass(m.ae.equipClass)) {
            m.defD = m.de.groundDefense;
            if (m.def.airMission == AIR_MISSION_GROUND_SUPPORT &&
                m.de.equipClass == CLASS_TAC_BOMBER)
                m.defD += 6;
            if (m.de.equipClass == CLASS_ANTITANK && m.defenderSlot == 1) m.defD += 4;
        } else {
            m.defD = GetAirDefense(&m.def);
        }
        return;
    }
    m.attD = GetCloseCombat(&m.att);
    m.defD = GetCloseCombat(&m.def);
    if (HasPower(&m.att, POWER_GOOD_CLOSE_ATTACK)) {
        m.attD += 4;
        AddClamped(m.attA, 0, 4);
    }
    if (HasPower(&m.def, POWER_GOOD_CLOSE_ATTACK)) {
        m.defD += 4;
        AddClamped(m.defA, 0, 4);
    }
}

void AddExperienceToDefences(CombatMatchUp& m)
{
    m.attD += m.att.level;
    m.defD += m.def.level;
}

void AddFistFireBonus(CombatMatchUp& m)
{
    if (m.fist == FIST_STANDS_BY) AddClamped(m.attA, 0, 4);
}

// A unit standing in a river without a bridge fights at a disadvantage.
void AddRiverBonus(CombatMatchUp& m)
{
    if (!m.defRoad && m.de.medium != MEDIUM_AIR && IsRiverHex(m.defTerrain)) {
        m.attD += 4;
        AddClamped(m.attA, 0, 4);
    }
    if (!m.attRoad && m.ae.medium != MEDIUM_AIR && IsRiverHex(m.attTerrain)) {
        AddClamped(m.defA, 0, 4);
        m.defD += 4;
    }
}

void AddAmbushBonus(CombatMatchUp& m)
{
    if (m.ambush == AMBUSH) {
        AddClamped(m.defA, 0, 4);
        m.defD += 4;
    }
}

void AddBadWeatherBonus(CombatMatchUp& m)
{
    if (m.closeCombat == NOT_CLOSE_COMBAT && gWeather > 1 && gWeatherEffects) {
        m.attD += 3;
        m.defD += 3;
    }
}

// Air defence shoots better at aircraft under an overcast sky.
void AddAirDefenseOvercastBonus(CombatMatchUp& m)
{
    if (gWeather > 0 && gWeatherEffects) {
        if (m.ae.equipClass == CLASS_AIR_DEFENSE && m.de.targetType == TARGET_AIR)
            AddClamped(m.attA, 0, 2);
        if (m.de.equipClass == CLASS_AIR_DEFENSE && m.ae.targetType == TARGET_AIR)
            AddClamped(m.defA, 0, 2);
    }
}

void AddInfantryVsAntitankBonus(CombatMatchUp& m)
{
    if (m.ae.equipClass == CLASS_INFANTRY && m.de.equipClass == CLASS_ANTITANK) m.attD += 2;
}

void AddArtilleryDefenseBonus(CombatMatchUp& m)
{
    if (m.ae.equipClass == CLASS_ARTILLERY && m.ambush == AMBUSH) m.defD += 3;
    if (m.de.equipClass == CLASS_ARTILLERY) m.attD += 3;
}

// Artillery finds a defender it sees only partly, or not at all, less well.
void AddArtilleryVsUnseenDefenseBonus(CombatMatchUp& m)
{
    if (m.ae.equipClass == CLASS_ARTILLERY && m.ambush == NO_AMBUSH) {
        if (UnitSightLevel(m.def) == 3) m.defD += 2;
        if (UnitSightLevel(m.def) == 2) m.defD += 4;
    }
}

// The cover a unit draws from its entrenchment and its terrain under an entrenchment
// rule; entrenchTimes counts the entrenchment once or twice.
int CoverUnderRule(uint8_t rule, const UnitRecord& unit, int terrain, int equipClass,
                   int entrenchTimes)
{
    switch (rule) {
    case 2:
        return entrenchTimes * unit.entrenchLevel + CoverOf(terrain, equipClass);
    case 1:
        return CoverOf(terrain, equipClass);
    default:
        return 0;
    }
}

// Against artillery the defender's entrenchment counts twice.
void AddDefenderCover(CombatMatchUp& m)
{
    const int entrenchTimes = m.ae.equipClass == CLASS_ARTILLERY ? 2 : 1;
    m.defD += CoverUnderRule(GetEntrenchRule(&m.def, &m.att, m.defTerrain), m.def, m.defTerrain,
                             m.de.equipClass, entrenchTimes);
}

// Only an attacker that fires from where it stood at the start of the turn has cover.
void AddAttackerCover(CombatMatchUp& m)
{
    if (m.ambush == AMBUSH || m.closeCombat == CLOSE_COMBAT || (m.att.flags & UNIT_FLAG_MOVED))
        return;
    m.attD += CoverUnderRule(GetEntrenchRule(&m.att, &m.def, m.attTerrain), m.att, m.attTerrain,
                             m.ae.equipClass, 1);
}

// An aircraft strafing a ground unit.
void AddStraferBonus(CombatMatchUp& m)
{
    if (HasPower(&m.att, POWER_STRAFFER) && m.as.layer == COMBAT_LAYER_AIR &&
        m.ds.layer == COMBAT_LAYER_GROUND)
        AddClamped(m.attA, 0, 4);
}

void AddLeaderAttackBonus(CombatMatchUp& m)
{
    if (HasPower(&m.att, POWER_ATTACK)) {
        AddClamped(m.attA, 0, 2);
        m.attD += 2;
    }
}

void AddLeaderDefendBonus(CombatMatchUp& m)
{
    if (HasPower(&m.def, POWER_DEFEND)) {
        AddClamped(m.defA, 0, 2);
        m.defD += 2;
    }
}

// Each attack the defender has already taken this turn wears its defence down.
void WearDownGangedUpDefence(CombatMatchUp& m)
{
    if (m.attackerSlot == 0 && m.ae.equipClass != CLASS_ARTILLERY &&
        m.ae.equipClass != CLASS_TAC_BOMBER) {
        const uint8_t wear = uint8_t(2 * m.def.attacksReceived);
        m.defD = int16_t(std::max(0, m.defD - wear));
    }
}

// Leaders next to either side lend it their level; a third unit firing in a fire pass
// has none to lean on.
void AddNeighbourLeaderBonuses(CombatMatchUp& m)
{
    if (m.attackerSlot != 2) {
        const int bonus = NeighbourLeaderBonus(m.att.x, m.att.y, m.ae.medium, m.att.side);
        AddClamped(m.attA, 0, bonus);
        m.attD += bonus;
    }
    const int bonus = NeighbourLeaderBonus(m.def.x, m.def.y, m.de.medium, m.def.side);
    AddClamped(m.defA, 0, bonus);
    m.defD += bonus;
}

} // namespace

uint8_t ComputeCombatValues(int a, int d, int range, CombatAmbush ambush,
                            CombatCloseness closeCombat, FistSupport fist, CombatTrace quiet)
{
    (void)quiet; // only the developer trace of the chain listens to it
    CombatSlot* as = GetCombatSlot(a);
    CombatSlot* ds = GetCombatSlot(d);
    if (!as || !ds) return 0;
    // A refused computation leaves both sides without fire, also where a fire pass
    // had computed values for one of the slots before.
    auto refuse = [&] {
        as->attack = as->defence = 0;
        ds->attack = ds->defence = 0;
        return uint8_t(0);
    };
    if (!as->equip || !ds->equip) return refuse();

    CombatMatchUp m{.attackerSlot = a,
                    .defenderSlot = d,
                    .as = *as,
                    .ds = *ds,
                    .att = as->unit,
                    .def = ds->unit,
                    .ae = *as->equip,
                    .de = *ds->equip,
                    .ambush = ambush,
                    .closeCombat = closeCombat,
                    .fist = fist};
    CallInFist(m);
    TakeCombatTerrain(m);
    if (!RateAttackerAttack(m, range)) return refuse();
    RateDefenderReturnFire(m, range);
    if (m.attA == 0 && m.defA == 0) return refuse();
    RateDefences(m);
    AddExperienceToDefences(m);
    AddFistFireBonus(m);
    AddRiverBonus(m);
    AddAmbushBonus(m);
    AddBadWeatherBonus(m);
    AddAirDefenseOvercastBonus(m);
    AddInfantryVsAntitankBonus(m);
    AddArtilleryDefenseBonus(m);
    AddArtilleryVsUnseenDefenseBonus(m);
    AddDefenderCover(m);
    AddAttackerCover(m);
    AddStraferBonus(m);
    AddLeaderAttackBonus(m);
    AddLeaderDefendBonus(m);
    WearDownGangedUpDefence(m);
    AddNeighbourLeaderBonuses(m);

    as->attack = m.attA;
    as->defence = m.attD;
    ds->attack = m.defA;
    ds->defence = m.defD;
    return 1;
}

uint16_t CountShots(int f, int t, int range, FireKind direct)
{
    (void)t;
    const CombatSlot* fs = GetCombatSlot(f);
    if (!fs) return 0;
    int n = fs->dice;
    if (n == 0) return 0;
    const int cls = SlotClass(f);
    if (cls == CLASS_ARTILLERY && f == 2 && range > 1) n /= 2;
    if (gWeatherEffects && gWeather > 1 && fs->layer == COMBAT_LAYER_AIR &&
        !HasPower(&fs->unit, POWER_ALL_WEATHER))
        n /= 2;
    if (range > 1 && direct == DIRECT_FIRE && !HasPower(&fs->unit, POWER_FULL_RANGE_FIRE) &&
        !HasPower(&fs->unit, POWER_RECON_RANGE)) {
        n /= 2;
        if (cls != CLASS_TANK && cls != CLASS_HELICOPTER && cls != CLASS_ANTITANK) n /= 2;
    }
    return uint16_t(n == 0 ? 1 : n);
}

void EstimateLosses(int16_t killThreshold, int odds, int shots, uint8_t* kills,
                    uint8_t* suppression)
{
    const int k = killThreshold;
    int w = 21 - k + odds;                    // faces that kill
    int s = k - COMBAT_SUPPRESSION_THRESHOLD; // faces that only suppress
    const int limit = 30 - k;
    if (w < 1) {
        // Only the natural 20 still kills; the suppressing faces shrink with it.
        s = s + w - 1;
        w = 1;
    }
    if (w > limit) s -= w - limit;
    w = std::min(w, 19); // a natural 1 never kills
    s = std::max(s, 0);
    const int expectedKills = (w * shots * 5 + 50) / 100;
    const int expectedSuppression = expectedKills + (s * shots * 5 + 25) / 50;
    if (kills) *kills = uint8_t(expectedKills);
    if (suppression) *suppression = uint8_t(expectedSuppression);
}

uint8_t RollCombatLosses(int f, int t, int range, FireKind direct, CombatPrediction prediction)
{
    CombatSlot* fs = GetCombatSlot(f);
    CombatSlot* ts = GetCombatSlot(t);
    if (!fs || !ts) return 0;
    if (fs->attack == 0) return 0;
    const int shots = CountShots(f, t, range, direct);
    if (shots == 0) return 0;
    UnitRecord& fu = fs->unit;
    UnitRecord& tu = ts->unit;

    if (prediction == RESOLVE) {
        if (gLimitedAmmo) ConsumeAmmo(&fu);
        fu.flags |= UNIT_FLAG_FIRE_SEEN;
        UpdateUnitSpotted(&fu);
    }

    int odds = fs->attack - ts->defence;
    if (odds > 4) odds = 4 + (2 * odds - 8) / 5;
    if (HasPower(&tu, POWER_HARD_TO_HIT)) odds -= 2;
    if (HasPower(&fu, POWER_SHARPSHOOTER)) odds += 2;

    int kills = 0, suppression = 0;
    if (prediction == PREDICT) {
        uint8_t k = 0, s = 0;
        EstimateLosses(COMBAT_KILL_THRESHOLD, odds, shots, &k, &s);
        kills = k;
        suppression = s;
    } else {
        NotifyDisplay(&DisplayEvents::UnitOpensFire, &fu, &tu, fs->equip ? fs->equip->medium : 0);
        uint8_t expectedKills = 0, expectedSuppression = 0;
        if (gCombatUseExpectedLosses)
            EstimateLosses(COMBAT_KILL_THRESHOLD, odds, shots, &expectedKills,
                           &expectedSuppression);
        for (int i = 0; i < shots; ++i) {
            int r = ROLL_DICE(1, 20);
            // A natural 1 always misses and a natural 20 always hits.
            if (r != 1 && r != 20) r += odds;
            if (r >= COMBAT_KILL_THRESHOLD) {
                ++kills;
                ++suppression;
            } else if (r >= COMBAT_SUPPRESSION_THRESHOLD) {
                suppression += 2;
            }
        }
        if (gCombatUseExpectedLosses) {
            // The leader's unit suffers no more than expected and inflicts no less.
            if (t == 0) {
                kills = std::min<int>(kills, expectedKills);
                suppression = std::min<int>(suppression, expectedSuppression);
            } else {
                kills = std::max<int>(kills, expectedKills);
                suppression = std::max<int>(suppression, expectedSuppression);
            }
        }
    }

    if (t == 1 && direct == DIRECT_FIRE && ts->equip && ts->equip->equipClass == CLASS_RECON) {
        // Recon slips away from direct fire: half its losses become suppression.
        const int h = kills / 2;
        kills -= h;
        suppression += 2 * h;
    }

    if (kills + ts->lossesTaken >= ts->remaining) {
        const bool wasAlive = ts->lossesTaken < ts->remaining;
        kills = std::max(0, ts->remaining - ts->lossesTaken);
        if (prediction == RESOLVE && wasAlive) UpdateDossier(&fu, &tu);
    }
    ts->lossesTaken = AddByte(ts->lossesTaken, kills);

    suppression /= 2;
    if (HasPower(&fu, POWER_SUPPRESSOR)) suppression = suppression * 3 / 2;
    ts->suppressionTaken = AddByte(ts->suppressionTaken, suppression);

    if (prediction == RESOLVE && kills > 0) {
        const int a = (ts->attack == 0 || f == 2)
                          ? 0
                          : std::max(1, ts->attack + 6 - fs->defence) * ts->dice / 10;
        const int b = std::max(1, ts->defence + 6 - fs->attack);
        int e = std::min(15, a + b) * kills;
        if (e != 0) {
            e /= (fs->equip && fs->equip->equipClass == CLASS_TAC_BOMBER) ? 5 : 2;
            e = std::max(e, 1);
        }
        AddExperience(uint16_t(e), &fu);
        AddExperience(uint16_t(2 * kills), &tu);
    }
    return 1;
}

// A combatant's copy goes back into its record after a real attack. A unit destroyed in
// the attack was removed and its record cleared, and its copy does not bring it back; a
// mission aircraft among them ends its mission with what its copy learnt and lost.
static void StoreCombatant(UnitRecord* record, const UnitRecord& copy)
{
    if (StoreUnitCopy(record, copy) || !gAirMissionUnit || record != gAirMissionUnit) return;
    UnitRecord remains = copy;
    StoreAirMissionExperience(&remains);
}

void ApplyCombatLosses(int slot, CombatPrediction prediction, SuppressionKeeping keepSuppression)
{
    CombatSlot* s = GetCombatSlot(slot);
    if (!s) return;
    UnitRecord& u = s->unit;
    int losses = s->lossesTaken;
    int suppression = s->suppressionTaken;
    if (u.strength < losses + suppression) {
        if (u.strength < losses) {
            losses = u.strength;
            suppression = 0;
        } else {
            suppression = u.strength - losses;
        }
    }
    s->dice = uint8_t(s->dice - std::min(losses + suppression, int(s->dice)));
    u.strength = uint8_t(u.strength - losses);
    s->remaining = uint8_t(std::max(0, s->remaining - losses));
    if (keepSuppression == KEEP_SUPPRESSION && slot == 1)
        u.suppression = AddByte(u.suppression, suppression);
    if (prediction == RESOLVE) {
        CountAirMissionHit(&u, losses);
        s->lossesTaken = uint8_t(losses);
        s->suppressionTaken = uint8_t(suppression);
        NotifyDisplay(&DisplayEvents::CombatLossesTaken, slot);
    }
    s->lossesTaken = 0;
    s->suppressionTaken = 0;
    if (prediction == PREDICT || u.strength != 0) return;
    const uint8_t mission = u.airMission;
    if (s->equip && s->equip->equipClass == CLASS_TAC_BOMBER &&
        (mission == AIR_MISSION_CARRY_GROUND || mission == AIR_MISSION_CARRY_AIRBORNE)) {
        // A carrier shot down takes the unit it carries with it.
        if (gAirMissionCargo) RemoveUnit(gAirMissionCargo, NO_ANIMATION, ON_EVERY_MACHINE);
        UnmarkHexUnit(u.x, u.y, 0);
        StoreAirMissionExperience(&u);
        RemoveUnit(&u, ANIMATE, ON_EVERY_MACHINE);
        UnmarkHexUnit(u.x, u.y, 1);
        gAirMissionUnit = nullptr;
    } else {
        // A mission aircraft's mission ends with what its record learnt; the record is
        // cleared here, so that is kept now (a combat that writes its copy back keeps
        // the copy's instead, StoreCombatant).
        if (gAirMissionUnit && SameUnit(&u, gAirMissionUnit))
            StoreAirMissionExperience(gAirMissionUnit);
        RemoveUnit(&u, ANIMATE, ON_EVERY_MACHINE);
    }
}

void RecordCampaignLevelReached(int unitIx, int level)
{
    if (unitIx < 0 || unitIx >= MAX_UNITS_PER_PLAYER || level < 1 || level > 6) return;
    gCampaignState.levelReached[unitIx][level - 1] = uint8_t(gCampaignScenarioIndex + 1);
}

void AddExperience(uint16_t points, UnitRecord* unit)
{
    if (!unit || points == 0) return;
    unit->experience = uint16_t(std::min(65535, unit->experience + points));
    while (unit->experience >= (unit->level + 1) * 100 && unit->level < 6) {
        unit->level += 1;
        if (unit->level <= unit->bestLevel) continue;
        if (gCampaignGame && unit->player == 0 && !(unit->flags & UNIT_FLAG_SCENARIO))
            RecordCampaignLevelReached(unit->unitIx, unit->level);
        PromoteLeader(unit, 0, 1);
        unit->bestLevel = unit->level;
    }
}

void MarkAttackerFired(CombatPrediction prediction)
{
    if (prediction == PREDICT) return;
    UnitRecord& u = gCombatSlots[0].unit;
    if (HasPower(&u, POWER_EXTRA_ATTACK) && !(u.flags & UNIT_FLAG_EXTRA_ATTACK_USED)) {
        u.flags |= UNIT_FLAG_EXTRA_ATTACK_USED;
        CloseUndo(UNDO_ATTACKED);
        SaveUndoState(&u);
        return;
    }
    u.flags |= UNIT_FLAG_ATTACKED | UNIT_FLAG_FIRE_SEEN;
    u.flags &= ~UNIT_FLAG_MAY_FIRE;
    if (u.flags & UNIT_FLAG_MOVED) {
        u.flags |= UNIT_FLAG_DONE;
        u.flags &= ~UNIT_FLAG_MAY_ACT;
    }
}

uint8_t IsAttackerSpent(int slot, CombatPrediction prediction)
{
    const CombatSlot* s = GetCombatSlot(slot);
    if (!s || s->dice != 0) return 0;
    if (prediction == RESOLVE) NotifyDisplay(&DisplayEvents::AttackerSpent);
    return 1;
}

namespace {

// The overrun test of a tank (or a leader with the power) next to its target: when the
// prediction shows the defender destroyed without any loss, it is removed without fire.
// Returns true when the attack became an overrun.
bool TryOverrun(UnitRecord* attacker, UnitRecord* defender, uint16_t range, CombatVerbosity verbose)
{
    const int before = std::max(0, defender->strength - defender->suppression);
    gOverrunCheck = 1;
    const uint8_t predicted = ForecastAttack(attacker, defender, range, QUIET);
    gOverrunCheck = 0;
    // A refused prediction leaves the slots of an earlier attack behind.
    if (!predicted) return false;
    CombatSlot& s0 = gCombatSlots[0];
    CombatSlot& s1 = gCombatSlots[1];
    const int kills = std::max(0, defender->strength - s1.unit.strength);
    const int attackerLosses = attacker->strength - s0.unit.strength;
    if (s1.unit.strength + attackerLosses != 0) return false;

    NotifyDisplay(&DisplayEvents::UnitTurnsToFace, attacker, defender);
    if (verbose == VERBOSE) AnnounceCombatants(attacker, defender, TEXT_OVERRUN);
    NotifyDisplay(&DisplayEvents::DefenderOverrun, defender->strength);
    s0.unit.flags |= UNIT_FLAG_FREE_ACTION;
    UpdateDossier(&s0.unit, &s1.unit);
    RemoveUnit(&s1.unit, ANIMATE, ON_EVERY_MACHINE);
    CloseUndo(UNDO_ATTACKED);

    const int a = s1.attack == 0 ? 0 : std::max(1, s1.attack + 6 - s0.defence) * before / 10;
    const int b = std::max(1, s1.defence + 6 - s0.attack);
    AddExperience(uint16_t(std::min(15, a + b) * kills), &s0.unit);
    ConsumeAmmo(&s0.unit);
    return true;
}

// Step through the four fire passes; true when one of them left the attacker spent.
bool RunOpeningFirePasses(CombatPrediction prediction, CombatAmbush ambush,
                          CombatCloseness closeCombat)
{
    if (FireAirCover(0, 1, prediction, ambush) && IsAttackerSpent(0, prediction)) return true;
    if (FireAirDefense(0, 1, prediction) && IsAttackerSpent(0, prediction)) return true;
    if (FireDefensiveArtillery(0, 1, prediction, ambush, closeCombat) && ambush == NO_AMBUSH &&
        IsAttackerSpent(0, prediction))
        return true;
    if (FireSupportingUnit(0, 1, prediction, ambush, closeCombat) && ambush == NO_AMBUSH &&
        IsAttackerSpent(0, prediction))
        return true;
    return false;
}

// Who fires first: 0 the attacker, 1 the defender, 2 both at once.
int FireOrder(const UnitRecord* attacker, CombatAmbush ambush)
{
    if (ambush == AMBUSH) return 1;
    const bool attackerFirst = HasPower(&gCombatSlots[0].unit, POWER_FIRE_ORDER);
    const bool defenderFirst = HasPower(&gCombatSlots[1].unit, POWER_FIRE_ORDER);
    if (attackerFirst != defenderFirst) return 0;
    if (gCombatSlots[0].layer == COMBAT_LAYER_AIR &&
        attacker->airMission == AIR_MISSION_GROUND_SUPPORT && SlotClass(1) == CLASS_AIR_DEFENSE)
        return 0;
    return 2;
}

void WearAttackerEntrenchment(CombatPrediction prediction)
{
    if (prediction == PREDICT) return;
    const CombatSlot& d = gCombatSlots[1];
    UnitRecord& a = gCombatSlots[0].unit;
    if (d.attack != 0 && d.dice != 0 && a.entrenchLevel != 0) a.entrenchLevel -= 1;
}

void ExchangeFire(int order, uint16_t range, FireKind direct, CombatPrediction prediction,
                  SuppressionKeeping keepSuppression)
{
    switch (order) {
    case 0:
        RollCombatLosses(0, 1, range, direct, prediction);
        ApplyCombatLosses(1, prediction, keepSuppression);
        if (!IsCombatSlotDestroyed(1)) {
            WearAttackerEntrenchment(prediction);
            RollCombatLosses(1, 0, range, direct, prediction);
            ApplyCombatLosses(0, prediction, DROP_SUPPRESSION);
        }
        break;
    case 1:
        WearAttackerEntrenchment(prediction);
        RollCombatLosses(1, 0, range, direct, prediction);
        ApplyCombatLosses(0, prediction, DROP_SUPPRESSION);
        if (!IsCombatSlotDestroyed(0)) {
            RollCombatLosses(0, 1, range, direct, prediction);
            ApplyCombatLosses(1, prediction, keepSuppression);
        }
        break;
    default:
        WearAttackerEntrenchment(prediction);
        RollCombatLosses(1, 0, range, direct, prediction);
        RollCombatLosses(0, 1, range, direct, prediction);
        ApplyCombatLosses(0, prediction, DROP_SUPPRESSION);
        ApplyCombatLosses(1, prediction, keepSuppression);
        break;
    }
}

} // namespace

uint8_t PerformAttack(UnitRecord* attacker, UnitRecord* defender, uint16_t range,
                      CombatAmbush ambush, CombatPrediction prediction, CombatVerbosity verbose,
                      CombatDice recordDice, MessageOrigin fromMessage)
{
    // A prediction while a real attack runs would overwrite its slots; only the
    // attack's own overrun test may predict then.
    if (prediction == PREDICT && gCombatInProgress && !gOverrunCheck) return 0;
    // What would refuse the attack is tested before anything changes, so that a
    // refused attack leaves the units, the dice table and the flags as they were.
    if (!attacker || !defender || range > GetUnitRange(attacker) ||
        !CanLoadCombatant(0, attacker) || !CanLoadCombatant(1, defender))
        return 0;
    const uint8_t wasInProgress = gCombatInProgress;
    if (prediction == RESOLVE) {
        gCombatInProgress = 1;
        if (recordDice == RECORD_DICE) {
            ResetDiceTable();
            gDiceRecord = 1;
            gDiceReplay = 0;
        } else {
            gDiceReplay = 1;
            gDiceRecord = 0;
        }
    }

    // A prediction made while an attack runs gives the running attack its own back.
    const uint8_t runningExpectedLosses = gCombatUseExpectedLosses;
    gCombatUseExpectedLosses = HasPower(attacker, POWER_EXPECTED_LOSSES);
    const FireKind direct =
        IsValidCombatPair(attacker, defender, ambush, 0) ? DIRECT_FIRE : INDIRECT_FIRE;
    const CombatCloseness closeCombat =
        IsCloseCombat(attacker, defender, int(range), ambush) ? CLOSE_COMBAT : NOT_CLOSE_COMBAT;
    if (prediction == RESOLVE) attacker->flags &= ~UNIT_FLAG_FREE_ACTION;
    const uint16_t x0 = defender->x, y0 = defender->y;
    // The two as the attack found them, for its message: a unit destroyed in the attack
    // is removed, and its record cleared, before the message goes.
    const UnitRecord named[2] = {*attacker, *defender};

    bool finished = false;
    const int attackerClass = CurrentEquipClass(attacker);
    if (ambush == NO_AMBUSH && prediction == RESOLVE && range <= 1 &&
        (attackerClass == CLASS_TANK || HasPower(attacker, POWER_OVERRUN)))
        finished = TryOverrun(attacker, defender, range, verbose);

    SuppressionKeeping keepSuppression = DROP_SUPPRESSION;
    if (!finished) {
        if (prediction == RESOLVE && ambush == AMBUSH) {
            const int dc = CurrentEquipClass(defender);
            const int text = IsGroundClass(dc) ? TEXT_AMBUSH_GROUND
                             : IsAirClass(dc)  ? TEXT_AMBUSH_AIR
                                               : TEXT_AMBUSH_NAVAL;
            NotifyDisplay(&DisplayEvents::AmbushSprung, text);
        }
        gPredictedDefenderEntrenched = 0;
        LoadCombatant(0, attacker);
        LoadCombatant(1, defender);
        keepSuppression =
            SlotClass(0) == CLASS_TAC_BOMBER || HasPower(attacker, POWER_KEEP_SUPPRESSION)
                ? KEEP_SUPPRESSION
                : DROP_SUPPRESSION;
        if (verbose == VERBOSE && prediction == RESOLVE) {
            AnnounceCombatants(attacker, defender,
                               closeCombat == CLOSE_COMBAT ? TEXT_CLOSE_COMBAT : TEXT_COMBAT);
            NotifyDisplay(&DisplayEvents::CombatBegins);
        }
        if (RunOpeningFirePasses(prediction, ambush, closeCombat)) {
            MarkAttackerFired(prediction);
            finished = true;
        }
    }

    if (!finished) {
        const int order = FireOrder(attacker, ambush);
        ComputeCombatValues(0, 1, range, ambush, closeCombat, FIND_FIST, TraceOf(prediction));
        MarkAttackerFired(prediction);
        CombatSlot& s0 = gCombatSlots[0];
        CombatSlot& s1 = gCombatSlots[1];
        if (prediction == RESOLVE) {
            if (UnitSightLevel(s0.unit) < 3) SetUnitSightLevel(s0.unit, 3);
            UnitRecord& d = s1.unit;
            if (s0.equip && (s0.equip->flags & EQUIP_ENGINEER_16))
                d.entrenchLevel = 0;
            else
                d.entrenchLevel =
                    uint8_t(std::max(0, d.entrenchLevel - (closeCombat == CLOSE_COMBAT ? 2 : 1)));
            d.entrenchPoints = 0;
            if (s0.layer == COMBAT_LAYER_NAVAL && s1.layer == COMBAT_LAYER_NAVAL)
                d.flags |= UNIT_FLAG_SUPPORT_FIRED;
            d.attacksReceived = AddByte(d.attacksReceived, 1);
        } else {
            gPredictedDefenderEntrenched = s1.unit.entrenchLevel != 0;
        }
        if (HasPower(attacker, POWER_SHAKE_DEFENDER) && s1.dice != 0)
            s1.dice = uint8_t(std::max(1, s1.dice - 2));

        ExchangeFire(order, range, direct, prediction, keepSuppression);
        if (prediction == RESOLVE) NotifyDisplay(&DisplayEvents::FireExchanged);
        FireCounterBattery(0, 1, prediction, ambush);
        if (prediction == RESOLVE && RetreatAfterCombat(0, 1, closeCombat, RETREAT_IF_SUPPRESSED,
                                                        fromMessage) == RETREAT_DESTROYED)
            NotifyDisplay(&DisplayEvents::DefenderRetreatFailed);
    }

    if (prediction == PREDICT) {
        if (verbose == VERBOSE)
            NotifyDisplay(&DisplayEvents::CombatPredicted, defender,
                          attacker->strength - gCombatSlots[0].unit.strength,
                          defender->strength - gCombatSlots[1].unit.strength);
        gCombatInProgress = wasInProgress;
        gCombatUseExpectedLosses = runningExpectedLosses;
        return 1;
    }

    const CombatSlot& s0 = gCombatSlots[0];
    const CombatSlot& s1 = gCombatSlots[1];
    if (s0.unit.status == UNIT_STATUS_ON_MAP && closeCombat == CLOSE_COMBAT &&
        HasPower(attacker, POWER_ADVANCE) &&
        (s1.unit.status != UNIT_STATUS_ON_MAP || s1.unit.x != x0 || s1.unit.y != y0))
        AdvanceIntoHex(x0, y0, fromMessage);
    if (fromMessage == MADE_HERE)
        NotifySenders(&SenderEvents::AttackResolved, &named[0], &named[1], range, ambush, verbose,
                      TakeAttackKind());
    gDiceRecord = 0;
    gDiceReplay = 0;
    StoreCombatant(attacker, gCombatSlots[0].unit);
    StoreCombatant(defender, gCombatSlots[1].unit);

    if (gActiveUnit != -1) FillMoveMaps(GetUnit(gCurrentPlayer, gActiveUnit), 255, 255);
    NotifyDisplay(&DisplayEvents::AttackEnded);
    if (CheckVictory() != 255) EndScenarioForSide(gCombatSlots[0].unit.side);
    EndRealAttack();
    return 1;
}

uint8_t ForecastAttack(UnitRecord* attacker, UnitRecord* defender, uint16_t range,
                       CombatVerbosity verbose)
{
    // The dice and origin flags are read by a resolved attack only.
    return PerformAttack(attacker, defender, range, NO_AMBUSH, PREDICT, verbose, REPLAY_DICE,
                         MADE_HERE);
}

const char* ShownUnitName(const UnitRecord* unit)
{
    if (gFogOfWar && UnitSightLevel(*unit) < 4) return GetUnitEquipName(unit);
    return GetUnitName(unit);
}

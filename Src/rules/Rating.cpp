// Unit ratings and prestige.
#include "rules/Rating.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "data/Equip.h"
#include "ground/Debug.h"
#include "rules/Airpower.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/PurchaseRules.h"
#include "rules/Unit.h"

// The rating getters that add attachment bonuses clear this first, so it describes only the latest
// such call and must be read before the next one. GetUnitRange clears it too but never sets it,
// even when the leader adds to the range.
uint8_t gRatingBonusShown = 0;

bool UnitHasAttachment(const UnitRecord* unit, int code)
{
    // Code 0 would match an empty attachment byte, so callers should ask only for real codes.
    return unit && (unit->attachments[0] == code || unit->attachments[1] == code);
}

// One attachment bonus step of a rating getter: adds the bonus when the unit has
// the attachment and marks the value as carrying a bonus.
static void AddBonus(const UnitRecord* unit, int code, int bonus, int& value)
{
    // The bonus is given once, even if both bytes hold the same code.
    if (!UnitHasAttachment(unit, code)) return;
    value += bonus;
    gRatingBonusShown = 1;
}

uint8_t GetSoftAttack(const UnitRecord* unit)
{
    gRatingBonusShown = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    int v = e->softAttack;
    // A rating of 0 means the unit cannot make this attack, and the attachment must not give it
    // one. The other attack getters, close combat and ammunition keep the same rule.
    if (v) AddBonus(unit, ATTACHMENT_MUNITION, 2, v);
    return ClampByte(v);
}

uint8_t GetHardAttack(const UnitRecord* unit)
{
    gRatingBonusShown = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    int v = e->hardAttack;
    // The bonuses add up, but a unit has only two attachment bytes, so at most two of the three
    // apply: a base of 10 with munition and antitank gives 16.
    if (v) {
        AddBonus(unit, ATTACHMENT_MUNITION, 2, v);
        AddBonus(unit, ATTACHMENT_ATTACK_HELI, 2, v);
        AddBonus(unit, ATTACHMENT_ANTITANK, 4, v);
    }
    return ClampByte(v);
}

uint8_t GetAirAttack(const UnitRecord* unit)
{
    gRatingBonusShown = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    int v = e->airAttack;
    if (v) AddBonus(unit, ATTACHMENT_AIR_DEFENSE, 2, v);
    return ClampByte(v);
}

uint8_t GetHelicopterAttack(const UnitRecord* unit)
{
    gRatingBonusShown = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    int v = e->heliAttack;
    // The same attachment that raises the air attack counts here as well.
    if (v) AddBonus(unit, ATTACHMENT_AIR_DEFENSE, 2, v);
    return ClampByte(v);
}

// The air defence attachment protects even a unit with no air defence of its own.
uint8_t GetAirDefense(const UnitRecord* unit)
{
    gRatingBonusShown = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    int v = e->airDefense;
    AddBonus(unit, ATTACHMENT_AIR_DEFENSE, 2, v);
    return ClampByte(v);
}

uint8_t GetCloseCombat(const UnitRecord* unit)
{
    gRatingBonusShown = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    int v = e->closeCombat;
    if (v) AddBonus(unit, ATTACHMENT_COMBAT_ENG, 2, v);
    return ClampByte(v);
}

uint8_t GetMaxAmmo(const UnitRecord* unit)
{
    gRatingBonusShown = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    int v = e->maxAmmo;
    // This is in whole shots, whereas the ammo field of the unit counts half shots; see
    // ConsumeAmmo.
    if (v) AddBonus(unit, ATTACHMENT_CSU, 3, v);
    return ClampByte(v);
}

uint16_t GetUnitRange(const UnitRecord* unit)
{
    gRatingBonusShown = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    uint16_t range = e->range;
    if (range && UnitLeaderHasAbility(unit, POWER_RANGE)) ++range;
    return range;
}

uint16_t GetMaxMovePoints(const UnitRecord* unit)
{
    const EquipRecord* e = UnitEquip(unit);
    // Immobile equipment returns here, so the leader abilities below cannot make it move.
    if (!e || e->move == 0) return 0;
    int m = e->move;
    // Without air supremacy a helicopter keeps a quarter of its movement; the rest
    // grows with its side's share of the air.
    if (e->equipClass == CLASS_HELICOPTER && !UnitLeaderHasAbility(unit, POWER_HELI_FULL_MOVE)) {
        int s = GetAirSupremacy(unit->side);
        // With a move of 20 and a supremacy of 40, the fixed part is 5 and the rest is 15 * 40 /
        // 100 = 6, giving 11. Both divisions round down.
        m = m / 4 + (m - m / 4) * s / 100;
    }
    // The two abilities are tested separately and add up to 2 points. They come after the
    // helicopter reduction, so they are not scaled by it.
    if (UnitLeaderHasAbility(unit, POWER_MOVE_1)) ++m;
    if (UnitLeaderHasAbility(unit, POWER_MOVE_2)) ++m;
    return uint16_t(m);
}

int GetUnitProfile(const UnitRecord* unit)
{
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    int profile = e->profile;
    // The reduction comes before the rule below, so a profile of 2 with this attachment drops to 1
    // and then counts as 0.
    if (profile > 0 && UnitHasAttachment(unit, ATTACHMENT_CAV)) --profile;
    // The smallest profile does not count: a unit of profile 1 is as hard to see as 0.
    return profile == 1 ? 0 : profile;
}

void ResetMovePoints(UnitRecord* unit)
{
    // The maximum is 16 bits wide but movePoints is filled as a byte, hence the clamp.
    if (unit) unit->movePoints = ClampByte(GetMaxMovePoints(unit));
}

// Chinese, North Korean and Mongolian infantry fields larger units. The class is that
// of the unit's own equipment: a unit riding its transport keeps its full strength.
uint8_t GetMaxStrength(const UnitRecord* unit)
{
    if (!unit) return 10;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    if (!own || own->equipClass != CLASS_INFANTRY) return 10;
    if (unit->country == 3 || unit->country == 5 || unit->country == 15) return 15;
    return 10;
}

void ConsumeAmmo(UnitRecord* unit)
{
    if (!unit || !gLimitedAmmo) return;
    // Ammunition is kept in half shots: a normal shot takes 2, and one by a leader with
    // POWER_SAVES_AMMO takes 1. A stock of 6 therefore lasts 3 shots or 6, and a remainder smaller
    // than the shot goes to 0 instead of wrapping.
    int shot = UnitLeaderHasAbility(unit, POWER_SAVES_AMMO) ? 1 : 2;
    unit->ammo = uint8_t(unit->ammo > shot ? unit->ammo - shot : 0);
}

int16_t GetUpgradeCost(const UnitRecord* unit, int newEquip)
{
    if (!unit || newEquip <= 0 || newEquip >= MAX_EQUIPMENT) return 0;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    if (!own) return 0;
    bool cheap = UnitLeaderHasAbility(unit, POWER_CHEAP_UPGRADE);
    int base = GetMaxStrength(unit);
    int f;
    // The base is 10 or 15, never 0, so the division needs no guard.
    if (unit->maxStrength < base)
        f = unit->maxStrength * 10 / base;
    else
        f = cheap ? 10 : (unit->maxStrength - base) * 2 + 10;
    // Only the difference in value is paid, so cheaper equipment gives a negative cost. Going from
    // value 12 to 20 at strength 12 of 10 has f = 14 and costs 112, or 145 at grade 1. With the
    // cheap upgrade ability f is 10, and the 80 is then halved to 40.
    int cost = ApplyGradePrice(GetUnitGrade(unit), f * (gEquipment[newEquip].value - own->value));
    if (cheap) cost /= 2;
    return int16_t(cost);
}

void ChangePrestige(uint16_t amount, int player, int mode)
{
    if (!IsValidPlayer(player)) return;
    int prestige = gPrestige[player];
    // Mode 1 takes prestige away and any other mode adds it. Both directions stop at a bound:
    // taking 150 from 100 leaves 0, and additions end at PRESTIGE_LIMIT.
    if (mode == 1)
        prestige = prestige < amount ? 0 : prestige - amount;
    else
        prestige = prestige < PRESTIGE_LIMIT - amount ? prestige + amount : PRESTIGE_LIMIT;
    gPrestige[player] = uint16_t(prestige);
}

namespace {
// Appends formatted lines to a fixed buffer, never past its end.
struct TextBuilder {
    char* out;
    size_t size;
    // Characters written so far without the closing zero; it stays at most size - 1, so there is
    // room for that zero.
    size_t length = 0;

    void Add(const char* format, ...) VARNHOLT_PRINTF(2, 3)
    {
        if (length + 1 >= size) return;
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(out + length, size - length, format, args);
        va_end(args);
        // vsnprintf returns the length the full text would have had, which can exceed the space
        // left, so the sum is capped. A negative return is an error and leaves the length as it
        // was.
        if (n > 0) length = std::min(size - 1, length + size_t(n));
    }
};
} // namespace

// Returns the length of the text, with 0 meaning that there is nothing to show. The getters called
// here overwrite gRatingBonusShown, so a caller that needs the flag must read it before.
int FormatUnitDebugInfo(const UnitRecord* unit, bool withCombat, char* out, size_t size)
{
    if (!out || size == 0) return 0;
    out[0] = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    const int profile = GetUnitProfile(unit);
    // Without fog of war each unit counts as spotted; with it, a sight level of at least 2 is
    // needed.
    bool spotted = !(gFogOfWar && UnitSightLevel(*unit) < 2);

    TextBuilder t{out, size};
    t.Add("class : %s\n", GetClassName(e));
    t.Add("cost : %-3d\n", e->value);
    // Halving turns the stored half shots into the unit of the maximum beside it.
    t.Add("Max Ammo : %-3d(%d)\n", GetMaxAmmo(unit), unit->ammo / 2);
    // This is the plain catalogue value, without leader or air supremacy effects, as are the cost
    // and the ground and indirect defence; the ratings taken from getters include their bonuses.
    t.Add("Move : %-3d\n", e->move);
    t.Add("Spotting : %-3d\n", GetSpottingRange(unit, true));
    t.Add("Profile : %-3d\n", profile);
    t.Add("Range : %-3d\n", GetUnitRange(unit));
    t.Add("Close Combat : %-3d\n", GetCloseCombat(unit));
    t.Add("Soft Attack : %-3d\n", GetSoftAttack(unit));
    t.Add("Hard Attack : %-3d\n", GetHardAttack(unit));
    t.Add("Air Attack : %-3d\n", GetAirAttack(unit));
    t.Add("Helicoptor Attack : %-3d\n", GetHelicopterAttack(unit));
    t.Add("Ground Defense : %-3d\n", e->groundDefense);
    t.Add("Air Defense : %-3d\n", GetAirDefense(unit));
    t.Add("Indirect Defense : %-3d\n", e->indirectDefense);
    t.Add("UnitIx : %-3d\n", unit->unitIx);
    t.Add("Player : %-3d\n", unit->player);
    t.Add("Rot : %-3d\n", unit->facing);
    t.Add("Level : %-3d\n", unit->level);
    t.Add(spotted ? "Spotted : TRUE\n" : "Spotted : FALSE\n");
    if (withCombat) {
        for (int n = 0; n < 2; ++n) {
            // The slots are global and hold combat values independent of the unit passed in, so
            // they are printed only on request.
            const CombatSlot& c = gCombatSlots[n];
            t.Add("atck(%d) dfnd(%d) init(%d) \n", c.attack, c.defence, c.initiative);
        }
    }
    return int(t.length);
}

void ShowUnitDebugInfo(const UnitRecord* unit, bool withCombat)
{
    char text[1500];
    if (FormatUnitDebugInfo(unit, withCombat, text, sizeof text) == 0) return;
    // The text goes through "%s" so that a percent sign inside it is not read as a format.
    DebugPrintf("%s", text);
    // The message box is an optional hook; when it is not set, only the debug output is written.
    if (gDebugMessageBox) gDebugMessageBox(GetUnitEquipName(unit), text);
}

// Supply, resupply and reinforcement, and the campaign's reward unit.
#include "rules/Supply.h"

#include <algorithm>
#include <cstdint>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Leader.h"
#include "rules/PurchaseRules.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Unit.h"
#include "rules/Victory.h"

namespace {

// Earlier reinforcements lower the reachable strength by at most this much.
constexpr int MAX_REPLACEMENT_PENALTY = 3;
// What a computer-controlled slot counts as its purse for replacements.
constexpr int COMPUTER_REPLACEMENT_PURSE = 1000;

bool IsOnMap(const UnitRecord& u)
{
    return u.status == UNIT_STATUS_ON_MAP;
}

int LayerOf(const UnitRecord& u)
{
    // A unit whose equipment is unknown counts as a ground unit.
    const EquipRecord* e = UnitEquip(&u);
    return e && e->medium == MEDIUM_AIR ? 1 : 0;
}

bool InHexMap(int x, int y)
{
    return x >= 0 && y >= 0 && x < HEX_MAP_COLUMNS && y < HEX_MAP_ROWS;
}

} // namespace

// Ownership goes by side, so an ally's port serves as well. A port without an owner serves nobody.
bool IsOwnPort(int x, int y, int side)
{
    if (!InHexMap(x, y) || GetHexTerrain(x, y) != TERRAIN_PORT) return false;
    const uint32_t flags = gHexMap[y][x].hexFlags;
    return HexOwner(flags) >= 0 && HexSide(flags) == side;
}

namespace {

// Whether (x, y) is the unit's hex or one of its six neighbours.
bool IsOnOrNextTo(int x, int y, int hx, int hy)
{
    if (x == hx && y == hy) return true;
    for (uint8_t d : kHexNeighbourDirections) {
        // StepHex changes its arguments, so each direction starts from a fresh copy of the hex.
        int nx = x, ny = y;
        if (StepHex(d, nx, ny) && nx == hx && ny == hy) return true;
    }
    return false;
}

// The gate that resupply and reinforcement share: the unit has not used its turn, and
// a unit that moved needs a supply base near it.
bool MayTakeSupply(const UnitRecord* unit)
{
    if (!unit || !IsOnMap(*unit)) return false;
    if (unit->flags & (UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED | UNIT_FLAG_FREE_ACTION)) return false;
    // Missing move points count as having moved, even if the moved flag is not set.
    const bool moved = (unit->flags & UNIT_FLAG_MOVED) || unit->movePoints < GetMaxMovePoints(unit);
    return !moved || IsNearSupplyUnit(unit);
}

int16_t AdjacentEnemiesOf(const UnitRecord* unit)
{
    return FindAdjacentEnemy(unit->x, unit->y, unit);
}

// A start date (year, month) later than another.
bool DateAfter(int year, int month, int otherYear, int otherMonth)
{
    return year > otherYear || (year == otherYear && month > otherMonth);
}

} // namespace

// Returns a number of units, not one of them. It counts enemies on (x, y) or next to it in the
// same layer only, so aircraft overhead do not hinder a ground unit's supply, nor ground units an
// aircraft's. A null unit gives 0.
int16_t FindAdjacentEnemy(int x, int y, const UnitRecord* unit)
{
    if (!unit) return 0;
    const int side = unit->side;
    const int layer = LayerOf(*unit);
    int16_t count = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side == side) continue;
        for (const UnitRecord& u : gUnits[p]) {
            if (!IsOnMap(u) || LayerOf(u) != layer) continue;
            if (IsOnOrNextTo(x, y, u.x, u.y)) ++count;
        }
    }
    return count;
}

// Looks the hex up in the airfield list and judges it by the owner of the entry's holder hex,
// which may differ from the airfield's own hex. Allies count, as sides are compared. A hex that is
// not in the list is no source.
bool IsOwnSupplySource(int x, int y, int player)
{
    if (!IsValidPlayer(player)) return false;
    const int count = gAirfieldCount < 0               ? 0
                      : gAirfieldCount > MAX_AIRFIELDS ? MAX_AIRFIELDS
                                                       : gAirfieldCount;
    for (int i = 0; i < count; ++i) {
        const AirfieldEntry& a = gAirfieldList[i];
        if (a.x != x || a.y != y) continue;
        if (!InHexMap(a.holderX, a.holderY)) return false;
        const uint32_t flags = gHexMap[a.holderY][a.holderX].hexFlags;
        return HexOwner(flags) >= 0 && HexSide(flags) == GetPlayerSide(player);
    }
    return false;
}

// Tests the unit's hex and those around it for an airfield of its side. Fighters and tactical
// bombers may also use a carrier of their side, but only on the very same hex.
bool IsNearOwnAirfield(const UnitRecord* unit)
{
    if (!unit) return false;
    int hexes[7][2] = {{unit->x, unit->y}};
    // n counts the hexes filled, which are fewer than seven at the map's edge; the search below
    // must not read past it.
    int n = 1;
    for (uint8_t d : kHexNeighbourDirections) {
        int nx = unit->x, ny = unit->y;
        if (StepHex(d, nx, ny)) {
            hexes[n][0] = nx;
            hexes[n][1] = ny;
            ++n;
        }
    }
    for (int i = 0; i < n; ++i)
        if (GetHexTerrain(hexes[i][0], hexes[i][1]) == TERRAIN_AIRFIELD &&
            IsOwnSupplySource(hexes[i][0], hexes[i][1], unit->player))
            return true;

    const int c = CurrentEquipClass(unit);
    if (c != CLASS_FIGHTER && c != CLASS_TACTICAL_BOMBER) return false;
    const int side = unit->side;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side != side) continue;
        for (const UnitRecord& u : gUnits[p])
            if (IsOnMap(u) && u.x == unit->x && u.y == unit->y &&
                CurrentEquipClass(&u) == CLASS_CARRIER)
                return true;
    }
    return false;
}

// Searches the whole side for a unit flagged EQUIP_CSB at most 2 hexes away. The unit itself is
// not left out, so a flagged one always finds itself.
bool IsNearSupplyUnit(const UnitRecord* unit)
{
    if (!unit) return false;
    const int side = unit->side;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side != side) continue;
        for (const UnitRecord& u : gUnits[p]) {
            if (!IsOnMap(u)) continue;
            const EquipRecord* e = UnitEquip(&u);
            if (e && (e->flags & EQUIP_CSB) && HexDistance(unit->x, unit->y, u.x, u.y) < 3)
                return true;
        }
    }
    return false;
}

// Normally fills up to the maximum: 6 of 20 gets 14. On sand away from a base a quarter of the
// maximum is the limit, so 6 of 20 gets 5 and 18 of 20 gets the missing 2. The floor of 1 lets a
// unit with a tiny maximum still gain something.
uint8_t ResupplyAmount(int ammo, int maximum, bool atBase, int terrain)
{
    if (ammo >= maximum) return 0;
    int amount = maximum;
    if (terrain == TERRAIN_SAND && !atBase) amount = maximum / 4;
    if (amount < 1) amount = 1;
    if (amount > maximum - ammo) amount = maximum - ammo;
    return ClampByte(amount);
}

// Works out the amount without changing the unit. An adjacent enemy stops supply altogether;
// aircraft need an airfield or carrier and ships an own port, unless skipLocationTest is set. With
// the test skipped atBase stays false, so the cut on sand then applies to aircraft too.
bool ComputeResupply(const UnitRecord* unit, int adjacentEnemies, uint8_t& amount,
                     bool skipLocationTest)
{
    amount = 0;
    if (!unit || adjacentEnemies > 0) return false;
    bool atBase = false;
    if (!skipLocationTest) {
        const int c = CurrentEquipClass(unit);
        if (IsAirClass(c)) {
            if (!IsNearOwnAirfield(unit)) return false;
            atBase = true;
        } else if (IsNavalClass(c)) {
            if (!IsOwnPort(unit->x, unit->y, unit->side)) return false;
        }
    }
    // A unit's ammunition is one byte: a catalogue maximum above 127 still fills it
    // only to 255.
    const int maximum = 2 * GetMaxAmmo(unit) > 255 ? 255 : 2 * GetMaxAmmo(unit);
    amount = ResupplyAmount(unit->ammo, maximum, atBase, GetHexTerrain(unit->x, unit->y));
    return amount > 0;
}

bool CanResupplyUnit(const UnitRecord* unit)
{
    if (!MayTakeSupply(unit)) return false;
    uint8_t amount = 0;
    return ComputeResupply(unit, AdjacentEnemiesOf(unit), amount, false) && amount > 0;
}

// Does not ask MayTakeSupply, so the caller has to judge whether the unit may still act;
// ReinforceUnit relies on this, having already marked the unit as done. If there is nothing to
// give, the unit keeps its turn.
void ResupplyUnit(UnitRecord* unit, MessageOrigin fromMessage)
{
    if (!unit) return;
    uint8_t amount = 0;
    if (!ComputeResupply(unit, AdjacentEnemiesOf(unit), amount, false)) return;
    unit->ammo = ClampByte(unit->ammo + amount);
    unit->flags |= UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED;
    unit->flags &= ~(UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT);
}

// Supplies only units that have done nothing this turn and still have full move points, as
// resupply costs a unit its action.
void AutoResupplyPlayer(int player)
{
    if (!IsValidPlayer(player) || !gPlayerTable[player].active) return;
    for (UnitRecord& u : gUnits[player]) {
        if (!IsOnMap(u) || u.movePoints < GetMaxMovePoints(&u)) continue;
        if (u.flags & (UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED | UNIT_FLAG_MOVED)) continue;
        ResupplyUnit(&u, MADE_HERE);
    }
}

// Fills each unit that holds a slot, on the map or not, with no regard to enemies, place or
// terrain, and without using its turn.
void RefillAmmoPlayer(int player)
{
    if (!IsValidPlayer(player) || !gPlayerTable[player].active) return;
    for (UnitRecord& u : gUnits[player])
        if (u.status != UNIT_STATUS_FREE) u.ammo = ClampByte(2 * GetMaxAmmo(&u));
}

namespace {

// The strength a unit may be brought back to, and what its earlier reinforcements take
// off that; maxStrength counts as lowered to what the unit's experience allows.
struct ReplacementBounds {
    int target;
    int penalty;
};

// With a base of 10, level 2 and maxStrength 15 the most is 12: a CSU attachment makes that the
// target, while other units stop at 10. A maxStrength of 8 holds both to 8. Each earlier
// reinforcement takes 1 off, up to 3, unless the attachment or the leader power cancels this.
ReplacementBounds BoundsOf(const UnitRecord* unit)
{
    const bool csu = UnitHasAttachment(unit, ATTACHMENT_CSU);
    int penalty =
        unit->replacements < MAX_REPLACEMENT_PENALTY ? unit->replacements : MAX_REPLACEMENT_PENALTY;
    if (csu || UnitLeaderHasAbility(unit, POWER_FULL_REPLACEMENTS)) penalty = 0;
    const int base = GetMaxStrength(unit);
    const int most = std::min(int(unit->maxStrength), base + unit->level);
    return {(most < base || csu) ? most : base, penalty};
}

// The prestige the unit's player has for replacements.
int ReplacementPurse(const UnitRecord* unit)
{
    if (!IsValidPlayer(unit->player)) return 0;
    return gPlayerTable[unit->player].computer ? COMPUTER_REPLACEMENT_PURSE
                                               : gPrestige[unit->player];
}

} // namespace

// The order decides which reason is given. With target 10 and penalty 2, strength 10 is full, 8 or
// 9 is held back by earlier reinforcements, and only below 8 does the purse matter.
ReplacementBar WhyNoReplacements(const UnitRecord* unit)
{
    if (!unit) return ReplacementBar::FullStrength;
    const ReplacementBounds b = BoundsOf(unit);
    if (unit->strength >= b.target) return ReplacementBar::FullStrength;
    if (unit->strength >= b.target - b.penalty) return ReplacementBar::EarlierReinforcements;
    if (int(GetReplacementCost(unit)) > ReplacementPurse(unit)) return ReplacementBar::Prestige;
    return ReplacementBar::None;
}

// Gives the strength points the unit can take now, after purse, terrain and ship class have each
// had their say. It also lowers maxStrength in the record for good, so merely asking through
// CanReinforceUnit can change the unit.
uint8_t ComputeReplacements(UnitRecord* unit)
{
    if (!unit) return 0;
    const int base = GetMaxStrength(unit);
    if (base + unit->level < unit->maxStrength) unit->maxStrength = ClampByte(base + unit->level);
    const ReplacementBounds b = BoundsOf(unit);

    int n = b.target - b.penalty - unit->strength;
    if (n <= 0) return 0;

    const int cost = GetReplacementCost(unit);
    const int money = ReplacementPurse(unit);
    // Takes points off until the purse can pay for the rest.
    while (n > 0 && cost * n > money)
        --n;
    if (n <= 0) return 0;

    // Only a unit that takes points at all is cut on sand; the floor of 1 must not lift
    // a full unit past its target.
    if (!gInEditor && !gScenarioStartReview && GetHexTerrain(unit->x, unit->y) == TERRAIN_SAND) {
        // Target 10, penalty 1 and strength 3 give 6 points, of which sand leaves 1.
        n /= 4;
        if (n < 1) n = 1;
    }

    const int c = OwnEquipClass(unit);
    // Ships are rebuilt slowly: these classes regain at most 2 or 1 points at a time.
    if ((c == CLASS_SUBMARINE || c == CLASS_DESTROYER) && n > 2) n = 2;
    if ((c == CLASS_BATTLESHIP || c == CLASS_CARRIER) && n > 1) n = 1;
    return ClampByte(n);
}

uint16_t GetReplacementCost(const UnitRecord*)
{
    return 0;
}

// Checks enemies and place as ComputeResupply does, then works out the points, their cost and the
// experience after the new men join. The unit's strength and experience are left for ReinforceUnit
// to change.
uint8_t ComputeReinforcement(UnitRecord* unit, int adjacentEnemies, uint16_t& newExperience,
                             uint16_t& cost, bool skipLocationTest)
{
    cost = 0;
    if (!unit) {
        newExperience = 0;
        return 0;
    }
    // Set before the refusals below, so that a caller gets the unchanged experience along with a
    // result of 0.
    newExperience = unit->experience;
    if (adjacentEnemies > 0) return 0;
    if (!skipLocationTest) {
        const int c = OwnEquipClass(unit);
        if (IsAirClass(c)) {
            if (!IsNearOwnAirfield(unit)) return 0;
        } else if (IsNavalClass(c)) {
            // An own port, as for resupply: the port's owner must be of the ship's side.
            if (!IsOwnPort(unit->x, unit->y, unit->side)) return 0;
        }
    }
    const uint8_t n = ComputeReplacements(unit);
    if (n == 0) return 0;
    const bool computer = IsValidPlayer(unit->player) && gPlayerTable[unit->player].computer;
    cost = computer ? 0 : uint16_t(n * GetReplacementCost(unit));
    const int32_t men = int32_t(unit->strength) + n;
    // The average weighted by men: 6 points at experience 300 joined by 4 of grade 1 give (1800 +
    // 400) / 10 = 220. The sum is taken in 32 bits, as it can exceed 16, and n above 0 rules out a
    // division by zero.
    newExperience = uint16_t(
        (int32_t(unit->experience) * unit->strength + int32_t(GetUnitGrade(unit)) * 100 * n) / men);
    return n;
}

bool CanReinforceUnit(UnitRecord* unit)
{
    if (!MayTakeSupply(unit)) return false;
    uint16_t experience = 0, cost = 0;
    return ComputeReinforcement(unit, AdjacentEnemiesOf(unit), experience, cost, false) > 0;
}

void ReinforceUnit(UnitRecord* unit, MessageOrigin fromMessage)
{
    if (!unit) return;
    uint16_t experience = 0, cost = 0;
    const uint8_t n = ComputeReinforcement(unit, AdjacentEnemiesOf(unit), experience, cost, false);
    // With no men to bring the action still takes the unit's turn and resupplies it;
    // only a reinforcement that brought men counts towards the dearer later ones.
    if (n > 0) {
        unit->strength = ClampByte(unit->strength + n);
        // Stops at 255, since wrapping to 0 would wipe out the penalty.
        if (unit->replacements < 255) ++unit->replacements;
        ChangePrestige(cost, unit->player, 1);
        unit->experience = experience;
        // Fresh men can lower the level: experience 220 makes level 2. Experience above 699 still
        // gives 6.
        const int level = experience / 100;
        unit->level = uint8_t(level > 6 ? 6 : level);
    }
    unit->flags |= UNIT_FLAG_DONE;
    unit->flags &= ~(UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT);
    // ResupplyUnit does its own test for enemies and place, so the unit may gain strength and no
    // ammunition, or the reverse.
    ResupplyUnit(unit, fromMessage);
    if (fromMessage == MADE_HERE) NotifySenders(&SenderEvents::UnitReinforced, unit, n, cost);
}

// Returns the equipment number of a reward unit, or 0 for none. A chance of 0 is raised to 20, so
// a roll of 19 passes and 20 fails. A failed call leaves the raised chance for the next one.
int16_t RandomUnitEvent()
{
    // Each roll raises the chance; it stops at the top of its field rather than wrap.
    int chance = gCampaignState.bonusChance + 20;
    if (chance > INT16_MAX) chance = INT16_MAX;
    gCampaignState.bonusChance = int16_t(chance);
    if (!(ROLL_DICE(1, 100) < chance)) return 0;

    constexpr uint8_t kClasses[7] = {CLASS_TANK,       CLASS_HELICOPTER, CLASS_INFANTRY,
                                     CLASS_ARTILLERY,  CLASS_ANTI_TANK,  CLASS_RECON,
                                     CLASS_AIR_DEFENSE};
    int first = ROLL_DICE(1, 7) - 1;
    if (first < 0) first = 0;
    if (first > 6) first = 6;
    const int nation = gScenarioPlayers[0].nations[0];
    const int year = gScenarioHeader.year;
    const int month = gScenarioHeader.month;

    // Starts at a random class and goes round all seven, so a class with nothing to offer passes
    // the turn to the next. The first class with a choice ends the search.
    for (int k = 0; k < 7; ++k) {
        CollectPurchaseList(kClasses[(first + k) % 7], nation, 15, 12, 0, 1);
        const int listed = std::min<int>(gEquipListCount, MAX_EQUIPMENT);
        // Month 13 lies after every real month, so an entry starting in month 12 of year 15 still
        // counts as earlier.
        int bestYear = 15, bestMonth = 13, bestRoll = 0;
        int16_t choice = 0;
        for (int i = 0; i < listed; ++i) {
            const EquipRecord* e = GetEquip(gEquipList[i]);
            if (!e) continue;
            // Only equipment whose start lies after the scenario's date qualifies, so the reward
            // comes ahead of its time.
            if (!DateAfter(e->startYear, e->startMonth, year, month)) continue;
            const bool noBuy = (e->flags & EQUIP_NO_BUY) != 0;
            // Buyable entries must start earlier than the best buyable one so far. Those marked
            // EQUIP_NO_BUY compete whatever their date and do not move that bound. Either kind
            // also needs a higher roll than the present choice.
            if (!noBuy && !DateAfter(bestYear, bestMonth, e->startYear, e->startMonth)) continue;
            const int roll = ROLL_DICE(1, 1000);
            if (roll <= bestRoll) continue;
            bestRoll = roll;
            choice = gEquipList[i];
            if (!noBuy) {
                bestYear = e->startYear;
                bestMonth = e->startMonth;
            }
        }
        if (choice) {
            // Only a reward actually found sets the chance back; if no class offers one, it stays
            // raised.
            gCampaignState.bonusChance = 0;
            return choice;
        }
    }
    return 0;
}

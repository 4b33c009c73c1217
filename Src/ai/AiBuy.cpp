// How the computer opponent puts its waiting units on the map and spends prestige on
// garrisons for its supply objectives. It buys and places through BuyUnit and PlaceUnit,
// like a person, so the purchase is paid, placed and sent in the same way.
#include "ai/Ai.h"

#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Random.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

const uint8_t gAiBuyClassByStance[2][10] = {
    {CLASS_ANTI_TANK, CLASS_ANTI_TANK, CLASS_ARTILLERY, CLASS_ARTILLERY, CLASS_INFANTRY,
     CLASS_INFANTRY, CLASS_TANK, CLASS_TANK, CLASS_AIR_DEFENSE, CLASS_AIR_DEFENSE},
    {CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_INFANTRY, CLASS_INFANTRY,
     CLASS_ARTILLERY, CLASS_ANTI_TANK, CLASS_ANTI_TANK, CLASS_ARTILLERY},
};

namespace {

constexpr int BUY_PASSES = 6;
// What the computer reckons a unit costs per point of equipment value when it chooses;
// BuyUnit then charges the real price.
constexpr int BUY_PRICE_FACTOR = 10;
// A garrison whose best unit weighs this much or more is not improved by buying.
constexpr int STRONG_GARRISON_WEIGHT = 3;
// Occupant and best unit both below this: the objective lacks a real garrison and gets
// infantry or antitank.
constexpr int SOLID_GARRISON_WEIGHT = 4;

uint16_t RateEquipment(const EquipRecord& e, int equipClass, int stance)
{
    int r = stance == STANCE_DEFENSIVE ? 2 * e.groundDefense : e.groundDefense;
    switch (equipClass) {
    case CLASS_INFANTRY:
        r += e.closeCombat + e.hardAttack;
        break;
    case CLASS_TANK:
        r += e.softAttack + 2 * e.hardAttack;
        if (stance == STANCE_OFFENSIVE) r += 2 * e.move;
        break;
    case CLASS_RECON:
        r += e.move + 8 * e.spotting;
        break;
    case CLASS_ANTI_TANK:
        r += 2 * e.hardAttack;
        break;
    case CLASS_ARTILLERY:
        r += e.hardAttack + 2 * e.range;
        break;
    case CLASS_AIR_DEFENSE:
        r += e.airAttack + 2 * e.range;
        break;
    case CLASS_FIGHTER:
        r += e.airAttack;
        break;
    case CLASS_TACTICAL_BOMBER:
    case CLASS_HELICOPTER:
        r += e.hardAttack;
        break;
    default:
        r += e.softAttack;
        break;
    }
    return uint16_t(r);
}

// The hex a new unit of the equipment may be put on: inside the outer ring (where
// placement is refused), terrain its movement can enter, and its layer empty.
bool CanTakeNewUnit(int x, int y, const EquipRecord& e)
{
    if (x < 1 || y < 1 || x > MapColumnCount() - 2 || y > MapRowCount() - 2) return false;
    if (GetMoveCost(GetHexTerrain(x, y), e.moveMode, gGroundCondition) == MOVE_COST_IMPASSABLE)
        return false;
    const UnitMapCell& cell = gUnitMap[y][x];
    const uint8_t holder = e.medium == MEDIUM_AIR ? cell.airPlayer : cell.groundPlayer;
    return holder >= MAX_PLAYERS;
}

bool FindPurchaseHex(const AiObjective& o, const EquipRecord& e, int& x, int& y)
{
    x = o.x;
    y = o.y;
    if (CanTakeNewUnit(x, y, e)) return true;
    for (uint8_t dir : kHexNeighbourDirections) {
        int nx = o.x, ny = o.y;
        if (!StepHex(dir, nx, ny)) continue;
        if (CanTakeNewUnit(nx, ny, e)) {
            x = nx;
            y = ny;
            return true;
        }
    }
    return false;
}

} // namespace

void AiDeployReserves(int player)
{
    if (!IsValidPlayer(player)) return;
    for (UnitRecord& u : gUnits[player])
        if (u.status == UNIT_STATUS_WAITING && u.arrivalTurn == 0) AiDeployUnit(&u);
}

void AiDeployUnit(UnitRecord* unit)
{
    if (!unit || unit->status != UNIT_STATUS_WAITING) return;
    // The last placeable hex in column-then-row order: searched from the far end, the
    // first one found.
    int bestX = -1, bestY = -1;
    for (int x = MapColumnCount() - 1; x >= 0 && bestX < 0; --x)
        for (int y = MapRowCount() - 1; y >= 0; --y)
            if (CanPlaceUnit(x, y, unit)) {
                bestX = x;
                bestY = y;
                break;
            }
    // Flags and movement stay as they are: a unit placed by the computer may not move
    // on this turn.
    if (bestX >= 0) PlaceUnit(bestX, bestY, unit, TEST_PLACEMENT, SEND_MESSAGE, SPOT_AROUND);
}

int16_t PickBetterEquipment(int16_t candidate, int16_t current, int stance)
{
    const EquipRecord* c =
        (candidate >= 0 && candidate < MAX_EQUIPMENT) ? GetEquip(candidate) : nullptr;
    const EquipRecord* k = (current >= 0 && current < MAX_EQUIPMENT) ? GetEquip(current) : nullptr;
    if (!c && !k) return -1;
    if (!c) return current;
    if (!k) return candidate;
    // Both are rated by the candidate's class; the lists hold one class anyway.
    const int cls = c->equipClass;
    return RateEquipment(*k, cls, stance) > RateEquipment(*c, cls, stance) ? current : candidate;
}

void AiBuyUnits(int player)
{
    if (!IsValidPlayer(player) || gPrestige[player] == 0) return;
    const ScenarioPlayer& sp = gScenarioPlayers[player];
    const int nation = sp.nations[0];
    const int stance = sp.stance;
    const int month = gScenarioHeader.month & 0xFF;
    const int year = gScenarioHeader.year & 0xFF;

    for (int pass = 0; pass < BUY_PASSES; ++pass) {
        int lastPrestige = -1; // the prestige read at the last objective that bought
        for (int i = 0; i < gAiObjectiveCount; ++i) {
            AiObjective& o = gAiObjectives[i];
            if (!o.supplyHex) continue;
            if (FindFreeUnitSlot(player) < 0) return;

            uint8_t occIx, bestIx, occW, bestW;
            const uint8_t improve = RateObjectiveGarrison(&o, &occIx, &bestIx, &occW, &bestW);
            if (!(o.unitsAssigned < o.unitsNeeded || (improve && bestW < STRONG_GARRISON_WEIGHT)))
                continue;

            int equipClass;
            if (occW < SOLID_GARRISON_WEIGHT && bestW < SOLID_GARRISON_WEIGHT) {
                equipClass =
                    (o.weights == gAiWeightsClose || pass > 0) ? CLASS_INFANTRY : CLASS_ANTI_TANK;
            } else {
                int roll = ROLL_DICE(1, 10);
                roll = roll < 1 ? 1 : roll > 10 ? 10 : roll;
                equipClass = gAiBuyClassByStance[stance == STANCE_OFFENSIVE ? 1 : 0][roll - 1];
            }

            CollectBuyableEquipment(equipClass, nation, year, month, 1);
            const int prestige = gPrestige[player];
            lastPrestige = prestige;
            int16_t choice = -1;
            for (int k = 0; k < gEquipListCount && k < MAX_EQUIPMENT; ++k) {
                const int16_t e = gEquipList[k];
                const EquipRecord* rec = GetEquip(e);
                if (!rec || int(rec->value) * BUY_PRICE_FACTOR > prestige) continue;
                choice = choice < 0 ? e : PickBetterEquipment(e, choice, stance);
            }
            if (choice < 0) continue;

            int x, y;
            if (!FindPurchaseHex(o, gEquipment[choice], x, y)) continue;

            PurchaseRequest request = gDefaultPurchaseRequest;
            request.equipment = uint16_t(choice);
            request.player = uint16_t(player);
            const int16_t ix = BuyUnit(request);
            UnitRecord* unit = GetUnit(player, ix);
            // A unit bought but not placed waits for the next deployment.
            if (!unit || !PlaceUnit(x, y, unit, TEST_PLACEMENT, SEND_MESSAGE, SPOT_AROUND))
                continue;
            unit->aiOrder = AI_ORDER_OBJECTIVE;
            unit->aiTargetX = int16_t(x);
            unit->aiTargetY = int16_t(y);
            unit->country = uint8_t(nation);
            if (o.unitsAssigned < AI_OBJECTIVE_UNITS) o.units[o.unitsAssigned++] = unit;
        }
        if (lastPrestige == 0) return;
    }
}

// How the computer opponent chooses whom to attack: every candidate is predicted with
// PerformAttack, the outcome graded for the attacker and scored for the defender, and
// the attack taken when the grade reaches the threshold of that score in the pass's
// mode. The kill pass takes only targets the prediction shows nearly destroyed; the
// class rounds let air defence, then artillery and fighters, then the rest strike in
// an order that softens targets before the assault troops go in.
#include <cstdint>

#include "ai/Ai.h"
#include "ai/AiActHelpers.h"
#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Rating.h"
#include "rules/Supply.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

using namespace aiact;

// Least attacker grade accepted, [defender score][mode].
const uint8_t gAiAttackThreshold[9][5] = {
    {2, 2, 2, 2, 2}, {4, 4, 2, 4, 4}, {5, 4, 4, 5, 4}, {5, 4, 4, 5, 4}, {6, 6, 2, 4, 7},
    {5, 6, 4, 5, 7}, {7, 7, 4, 5, 7}, {7, 7, 5, 5, 7}, {7, 7, 7, 7, 7},
};

constexpr uint8_t NO_LAYER = 255;

// The layer searched for targets by current class: air for air defence and fighters,
// none for the classes that never attack on their own, ground for the rest.
const uint8_t gAiTargetLayer[AI_CLASS_COUNT] = {
    NO_LAYER, 0, 0, 0, 0, 0, 0, NO_LAYER, 0, 1, 1, 0, 0, NO_LAYER, 0, 0, 0, 0, NO_LAYER, 0, 0, 0,
};

// The round of AiAttacksByClassOrder in which each own class attacks; 5 never.
const uint8_t gAiAttackRound[AI_CLASS_COUNT] = {
    5, // none
    4, // infantry
    3, // tank
    4, // recon
    3, // antitank
    4, // flak
    2, // fort
    5, // truck
    1, // artillery
    0, // air defence
    1, // fighter
    2, // tac bomber
    2, // helicopter
    5, // air transport
    3, // submarine
    3, // destroyer
    2, // battleship
    5, // carrier
    5, // sea transport
    2, // battle cruiser
    2, // heavy cruiser
    2, // light cruiser
};

constexpr int AI_MODE_FROM_PLACE = 0;
constexpr int AI_MODE_DEFAULT = 1;
constexpr int AI_MODE_SUPPORT = 2;
constexpr int AI_MODE_KILL = 4;

uint8_t GradeAiAttack(AiAttackRating* r, const AiAttackOutcome* o)
{
    if (!r || !o) return 0;
    const int aRem = o->attackerRemaining;
    const int dRem = o->defenderRemaining;
    int aLoss = int(o->attackerStrength) - aRem;
    int dLoss = int(o->defenderStrength) - dRem;
    if (aLoss < 0) aLoss = 0;
    if (dLoss < 0) dLoss = 0;
    const int aw = o->attackerWorth;
    const int dw = o->defenderWorth;
    // The products are compared as 16-bit values, as the grading has always done.
    const bool worse = uint16_t((dLoss + 1) * dw) < uint16_t((aLoss - 1) * aw) && dLoss + 2 < aLoss;
    const bool better = uint16_t((aLoss + 1) * aw) < uint16_t((dLoss - 1) * dw);

    int grade;
    if (aRem == 0)
        grade = 1;
    else if (aRem == 1 && aLoss != 0)
        grade = 2;
    else if (aLoss == 0)
        grade = 7;
    else if (dLoss == 0)
        grade = 4;
    else if (worse)
        grade = aLoss < 5 ? 4 : 3;
    else if (better)
        grade = 6;
    else
        grade = 5;
    if (!r->holding) ++grade;
    if (r->onVictoryHex) {
        --grade;
        if (grade != 0) --grade;
    }

    int score;
    if (dRem == 0)
        score = 1;
    else if (dRem == 1 && dLoss != 0)
        score = 2;
    else if (dLoss == 0)
        score = o->defenderEntrenched && o->defenderEntrenchLevel != 0 ? 7 : 8;
    else if (aLoss == 0)
        score = 4;
    else if (worse)
        score = 6;
    else if (better)
        score = dLoss < 5 ? 4 : 3;
    else
        score = 5;

    // Artillery behind the line and the enemy's eyes are worth taking out first.
    if (o->defenderOwnClass == CLASS_ARTILLERY) {
        if (score > 0) --score;
        ++grade;
    } else if (o->defenderOwnClass == CLASS_RECON) {
        if (score > 0) --score;
    }

    r->attackerGrade = uint8_t(grade);
    r->defenderScore = uint8_t(score);
    const int mode = r->mode < 5 ? r->mode : AI_MODE_KILL;
    return uint8_t(score < 8 && (score < 3 || mode != AI_MODE_KILL) &&
                   grade >= gAiAttackThreshold[score][mode]);
}

uint8_t RateAiAttack(AiAttackRating* r)
{
    if (!r) return 0;
    UnitRecord* a = r->attacker;
    UnitRecord* t = r->target;
    // A prediction that is refused leaves the slots of an earlier attack behind: it
    // counts like an attack that may not be made.
    if (!a || !t || !CanAttack(a, t, r->range, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT) ||
        !ForecastAttack(a, t, r->range, QUIET)) {
        r->defenderScore = 8;
        r->attackerGrade = 7;
        return 0;
    }
    AiAttackOutcome o{};
    o.attackerStrength = a->strength;
    o.attackerRemaining = gCombatSlots[0].unit.strength;
    o.defenderStrength = t->strength;
    o.defenderRemaining = gCombatSlots[1].unit.strength;
    o.attackerWorth = gCombatSlots[0].worth;
    o.defenderWorth = gCombatSlots[1].worth;
    o.defenderEntrenched = gPredictedDefenderEntrenched;
    o.defenderEntrenchLevel = t->entrenchLevel;
    o.defenderOwnClass = uint8_t(OwnEquipClass(t));
    return GradeAiAttack(r, &o);
}

UnitRecord* FindAiAttackTarget(UnitRecord* unit, int holding, int mode, uint8_t* grade,
                               uint8_t* score)
{
    if (!OnMap(unit) || GetCurrentEquipSlot(unit) == 1) return nullptr;
    const int cls = CurrentEquipClass(unit);
    const int layer = gAiTargetLayer[cls];
    if (layer == NO_LAYER) return nullptr;
    const int r = cls == CLASS_TAC_BOMBER ? 0 : int(GetUnitRange(unit));
    const int ux = unit->x, uy = unit->y;
    const bool support = cls == CLASS_ARTILLERY || cls == CLASS_AIR_DEFENSE || cls >= 13;
    const uint8_t onVictory = uint8_t(!support && (GetHexState(ux, uy) & HEX_VICTORY) != 0);

    UnitRecord* best = nullptr;
    uint8_t bestGrade = 0, bestScore = 0;
    for (int x = FirstColumn(ux - r); x <= LastColumn(ux + r); ++x) {
        for (int y = FirstRow(uy - r - 1); y <= LastRow(uy + r + 1); ++y) {
            // A fighter fills the air layer of its own hex; there it looks at the ground.
            const int l = cls == CLASS_FIGHTER && x == ux && y == uy ? 0 : layer;
            UnitRecord* t = LayerUnit(x, y, l);
            if (!t || t->side == unit->side || !IsActiveSlot(t->player) || !IsSeen(t)) continue;
            const int d = HexDistance(ux, uy, x, y);
            if (d > r) continue;
            AiAttackRating rating{};
            rating.attacker = unit;
            rating.target = t;
            rating.range = uint16_t(d);
            rating.holding = uint8_t(holding != 0);
            rating.mode = uint8_t(mode);
            rating.onVictoryHex = onVictory;
            if (!RateAiAttack(&rating)) continue;
            if (!best || rating.defenderScore < bestScore) {
                best = t;
                bestGrade = rating.attackerGrade;
                bestScore = rating.defenderScore;
            }
        }
    }
    if (best) {
        if (grade) *grade = bestGrade;
        if (score) *score = bestScore;
    }
    return best;
}

UnitRecord* MoveToAttackPosition(UnitRecord* unit, int mode)
{
    if (!OnMap(unit) || GetCurrentEquipSlot(unit) == 1) return nullptr;
    if ((unit->flags & UNIT_FLAG_MOVED) || !(unit->flags & UNIT_FLAG_MAY_ACT)) return nullptr;
    if (AiUnitArrived(unit)) return nullptr;
    const int own = OwnEquipClass(unit);
    if (own == CLASS_FLAK || own == CLASS_FORT || own == CLASS_ARTILLERY) return nullptr;

    FillMoveMaps(unit, 255, 255);
    const int ux = unit->x, uy = unit->y;
    const int r = unit->movePoints;
    // The reach is copied out first: the predictions below must not be able to change
    // which hexes are tried.
    struct Hex {
        uint8_t x, y;
    };
    Hex reach[MAX_MAP_COLUMNS * MAX_MAP_ROWS];
    int count = 0;
    for (int x = FirstColumn(ux - r); x <= LastColumn(ux + r); ++x)
        for (int y = FirstRow(uy - r); y <= LastRow(uy + r); ++y)
            if (GetHexMoveValue(x, y) != 255 && count < MAX_MAP_COLUMNS * MAX_MAP_ROWS)
                reach[count++] = {uint8_t(x), uint8_t(y)};

    int bestX = -1, bestY = -1;
    uint8_t bestScore = 0;
    UnitRecord* target = nullptr;
    for (int i = 0; i < count; ++i) {
        unit->x = reach[i].x;
        unit->y = reach[i].y;
        uint8_t g = 0, s = 0;
        UnitRecord* t = FindAiAttackTarget(unit, 1, mode, &g, &s);
        if (!t) continue;
        if (bestX < 0 || s < bestScore) {
            bestX = reach[i].x;
            bestY = reach[i].y;
            bestScore = s;
            target = t;
        }
    }
    unit->x = uint16_t(ux);
    unit->y = uint16_t(uy);
    if (bestX < 0) return nullptr;

    MoveAiUnitTo(unit, bestX, bestY);
    SpendAiAction();
    if (!OnMap(unit)) return nullptr;
    if (unit->x == bestX && unit->y == bestY) return target;
    // Stopped short (a hidden enemy in the way): what can be attacked from here.
    return FindAiAttackTarget(unit, 1, mode, nullptr, nullptr);
}

void AiAttackFromPlace(UnitRecord* unit)
{
    UnitRecord* t = FindAiAttackTarget(unit, 0, AI_MODE_FROM_PLACE, nullptr, nullptr);
    if (!t || unit->currentEquip != unit->equipIds[0]) return;
    PerformAttack(unit, t, uint16_t(HexDistance(unit->x, unit->y, t->x, t->y)), NO_AMBUSH, RESOLVE,
                  VERBOSE, RECORD_DICE, MADE_HERE);
    RebuildUnitMap();
}

// After a real attack the unit map is made again: a unit driven back by the combat
// stands on a hex its layer cell does not show yet.
//
// The attack of a pass: a target found where the unit stands is attacked and the unit
// then repositions, presses on or falls back; without one the unit looks for a hex to
// attack from, goes there and attacks what it finds.
static void AttackInPass(UnitRecord* u, UnitRecord* t, int mode)
{
    if (t) {
        DismountAiUnit(u, 0, SEND_MESSAGE);
        PerformAttack(u, t, uint16_t(HexDistance(u->x, u->y, t->x, t->y)), NO_AMBUSH, RESOLVE,
                      VERBOSE, RECORD_DICE, MADE_HERE);
        SpendAiAction();
        RebuildUnitMap();
        if (!OnMap(u)) return;
        const int cls = CurrentEquipClass(u);
        if (cls == CLASS_ARTILLERY || cls == CLASS_AIR_DEFENSE)
            PositionSupportUnit(u, 1);
        else if (ComputeReplacements(u) < 4)
            ApproachAiDestination(u, 0);
        else
            RetreatAiUnit(u);
        return;
    }
    t = MoveToAttackPosition(u, mode);
    if (!t || !OnMap(u) || !OnMap(t) || (u->flags & UNIT_FLAG_ATTACKED)) return;
    // The move set the unit's moved flag: what it may do from the new hex is asked
    // again, as it would be for a person's attack.
    const int d = HexDistance(u->x, u->y, t->x, t->y);
    if (!CanAttack(u, t, d, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT)) return;
    PerformAttack(u, t, uint16_t(d), NO_AMBUSH, RESOLVE, VERBOSE, RECORD_DICE, MADE_HERE);
    RebuildUnitMap();
}

void AiAttackPass(int player)
{
    if (!IsValidPlayer(player)) return;
    RebuildUnitMap();
    for (int i = 0; i < MAX_UNITS_PER_PLAYER && gAiActionBudget != 0; ++i) {
        UnitRecord* u = &gUnits[player][i];
        if (!OnMap(u) || (u->flags & (UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED))) continue;
        AttackInPass(u, FindAiAttackTarget(u, 0, AI_MODE_KILL, nullptr, nullptr), AI_MODE_KILL);
        // A unit that overran its target has its turn back.
        if (u->flags & UNIT_FLAG_FREE_ACTION) {
            if (u->movePoints == 0) {
                u->flags |= UNIT_FLAG_MOVED;
                u->flags &= ~UNIT_FLAG_MAY_ACT;
            } else {
                u->flags &= ~UNIT_FLAG_MOVED;
                u->flags |= UNIT_FLAG_MAY_ACT;
            }
            u->flags &= ~(UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED | UNIT_FLAG_FREE_ACTION);
            u->flags |= UNIT_FLAG_MAY_FIRE;
        }
        if (Decided()) return;
    }
}

void AiAttacksByClassOrder(int player)
{
    if (!IsValidPlayer(player)) return;
    RebuildUnitMap();
    const int baseMode =
        gScenarioPlayers[player].stance == STANCE_OFFENSIVE ? AI_MODE_SUPPORT : AI_MODE_DEFAULT;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < MAX_UNITS_PER_PLAYER && gAiActionBudget != 0; ++i) {
            UnitRecord* u = GetUnit(player, i);
            if (!OnMap(u) || (u->flags & (UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED))) continue;
            if (gAiAttackRound[OwnEquipClass(u)] != round) continue;
            const int cls = CurrentEquipClass(u);
            const bool support = cls == CLASS_ARTILLERY || cls == CLASS_AIR_DEFENSE;
            const int m = support ? AI_MODE_SUPPORT : baseMode;
            UnitRecord* t = AiUnitArrived(u)
                                ? FindAiAttackTarget(u, 1, AI_MODE_DEFAULT, nullptr, nullptr)
                                : FindAiAttackTarget(u, 0, m, nullptr, nullptr);
            if (!t && support) {
                PositionSupportUnit(u, 0);
                t = FindAiAttackTarget(u, 0, m, nullptr, nullptr);
            }
            AttackInPass(u, t, m);
            if (Decided()) return;
        }
    }
}

// The computer opponent's picture of the map, rebuilt at the start of each of its turns:
// the own flag hexes it must hold (objectives), a count of enemy and own-side units
// within two hexes of every hex (threat map) with the four strongest concentrations of
// each, and the hexes towards which free units are sent (target hexes).
#include "ai/Ai.h"

#include <cstdlib>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"

AiObjective gAiObjectives[AI_MAX_OBJECTIVES];
uint8_t gAiObjectiveCount = 0;
uint8_t gAiThreatMap[AI_THREAT_MAP_SIZE][AI_THREAT_MAP_SIZE][2];
AiThreatHex gAiEnemyThreatHexes[AI_THREAT_HEXES];
AiThreatHex gAiOwnThreatHexes[AI_THREAT_HEXES];
uint8_t gAiEnemyThreatCount = 0;
uint8_t gAiOwnThreatCount = 0;
AiTargetHex gAiTargetHexes[AI_MAX_TARGETS];
uint8_t gAiTargetCount = 0;
int8_t gAiNearestTarget[4][100];

namespace {

// A concentration this many columns and rows from a listed one belongs to it.
constexpr int THREAT_MERGE_SPAN = 6;
// Below this many enemy or own-side units in reach a hex is no concentration.
constexpr uint16_t THREAT_BASE_THRESHOLD = 2;
// An objective this close to an enemy unit or concentration is threatened.
constexpr int THREAT_NEAR = 6;
constexpr int TARGET_THREAT_NEAR = 5;
// A target lying the same way as this many units' nearest targets, and nearest to none,
// is dropped.
constexpr int SAME_WAY_LIMIT = 4;

// The side that holds a hex for these rules: its side bit when it has an owner, else
// none (2).
int HexHoldingSide(uint32_t flags)
{
    return HexOwner(flags) >= 0 ? HexSide(flags) : 2;
}

bool OnMap(const UnitRecord& u)
{
    return u.status == UNIT_STATUS_ON_MAP;
}

// The classes that make up a fighting force: infantry to air defence, but no fort.
bool IsThreatClass(int c)
{
    return c >= CLASS_INFANTRY && c <= CLASS_AIR_DEFENSE && c != CLASS_FORT;
}

// The classes that can strike an objective within a turn or two.
bool IsStrikeClass(int c)
{
    return c >= CLASS_INFANTRY && c <= CLASS_ANTI_TANK;
}

int MapColumnsScanned()
{
    return MapColumnCount(); // gMapColumns kept within 45
}

int MapRowsScanned()
{
    return MapRowCount(); // gMapRows kept within 40
}

void AddThreat(int x, int y, int layer)
{
    uint8_t& c = gAiThreatMap[y][x][layer];
    c = AddByte(c, 1);
}

// The 19 hexes within two hexes of (x, y): the hex, its six neighbours, and from each
// neighbour one step on in the same direction and one step in the next direction code
// (skipping the sideways codes 2 and 6, and wrapping from 7 to 0).
void MarkUnitReach(int x, int y, int layer)
{
    if (!IsHexOnMap(x, y)) return;
    AddThreat(x, y, layer);
    for (uint8_t dir : kHexNeighbourDirections) {
        int nx = x, ny = y;
        if (!StepHex(dir, nx, ny)) continue;
        AddThreat(nx, ny, layer);
        int fx = nx, fy = ny;
        if (StepHex(dir, fx, fy)) AddThreat(fx, fy, layer);
        int next = dir + 1;
        if (next == HEX_DIR_RIGHT || next == HEX_DIR_LEFT) ++next;
        if (next > HEX_DIR_UPPER_LEFT) next = HEX_DIR_UP;
        int sx = nx, sy = ny;
        if (StepHex(next, sx, sy)) AddThreat(sx, sy, layer);
    }
}

int AddThreatHex(AiThreatHex* list, uint8_t& count, int x, int y, uint16_t strength)
{
    // A concentration near one already listed is the same force: the stronger hex of
    // the two stands for it, in the listed one's place.
    for (int i = 0; i < count; ++i) {
        if (std::abs(list[i].x - x) >= THREAT_MERGE_SPAN ||
            std::abs(list[i].y - y) >= THREAT_MERGE_SPAN)
            continue;
        if (list[i].strength >= strength) return AI_THREAT_HEXES;
        list[i] = {int16_t(x), int16_t(y), strength};
        return i;
    }
    int at = count;
    for (int i = 0; i < count; ++i)
        if (list[i].strength < strength) {
            at = i;
            break;
        }
    if (at >= AI_THREAT_HEXES) return AI_THREAT_HEXES;
    const int last = count < AI_THREAT_HEXES ? count : AI_THREAT_HEXES - 1;
    for (int i = last; i > at; --i)
        list[i] = list[i - 1];
    list[at] = {int16_t(x), int16_t(y), strength};
    if (count < AI_THREAT_HEXES) ++count;
    return at;
}

uint16_t ThreatThreshold(const AiThreatHex* list, uint8_t count)
{
    return count >= AI_THREAT_HEXES ? list[AI_THREAT_HEXES - 1].strength : THREAT_BASE_THRESHOLD;
}

void AppendTarget(int x, int y)
{
    if (gAiTargetCount >= AI_MAX_TARGETS) return;
    AiTargetHex& t = gAiTargetHexes[gAiTargetCount++];
    t = AiTargetHex{};
    t.x = int16_t(x);
    t.y = int16_t(y);
    t.naval = (GetHexState(x, y) & HEX_AI_NAVAL_TARGET) ? 1 : 0;
}

// The players whose units the target pruning looks at: the computer player's side for
// a defensive or offensive stance, every slot for any other.
bool CountsForPruning(int player, int p)
{
    const int stance = gPlayerTable[player].stance;
    if (stance != STANCE_DEFENSIVE && stance != STANCE_OFFENSIVE) return true;
    return IsActiveSlot(p) && gPlayerTable[p].side == gPlayerTable[player].side;
}

bool IsPruningUnit(const UnitRecord& u)
{
    return u.aiOrder == AI_ORDER_NONE && OnMap(u) && IsStrikeClass(GetBaseEquipType(&u));
}

} // namespace

uint8_t RateObjectiveHex(int x, int y, int player, int own)
{
    if (!IsValidPlayer(player)) return 0;
    const int side = gPlayerTable[player].side;
    const uint32_t flags = GetHexState(x, y);
    const int hexSide = HexHoldingSide(flags);
    if (own == 1) {
        if (hexSide != side) return 0;
    } else if (own == 0) {
        if (hexSide == side) return 0;
    } else {
        return 0;
    }
    if (flags & (HEX_VICTORY | HEX_AI_KEY)) return 3;
    if (HexOwner(flags) < 0) return 0;
    if ((flags & HEX_SUPPLY) && !(flags & HEX_CAPTURED)) return 2;
    return 1;
}

void BuildAiObjectives(int player)
{
    gAiObjectiveCount = 0;
    for (int x = 0; x < MapColumnsScanned(); ++x)
        for (int y = 0; y < MapRowsScanned(); ++y) {
            const uint8_t value = RateObjectiveHex(x, y, player, 1);
            if (value > 0) AddAiObjective(x, y, value, player);
        }
}

int AddAiObjective(int x, int y, int value, int player)
{
    // After every entry of the same value: the first entry worth less gives way.
    int at = gAiObjectiveCount;
    for (int i = 0; i < gAiObjectiveCount; ++i)
        if (gAiObjectives[i].value < value) {
            at = i;
            break;
        }
    if (at >= AI_MAX_OBJECTIVES) return AI_MAX_OBJECTIVES;
    const int last =
        gAiObjectiveCount < AI_MAX_OBJECTIVES ? gAiObjectiveCount : AI_MAX_OBJECTIVES - 1;
    for (int i = last; i > at; --i)
        gAiObjectives[i] = gAiObjectives[i - 1];

    AiObjective& o = gAiObjectives[at];
    o = AiObjective{};
    o.x = int16_t(x);
    o.y = int16_t(y);
    o.value = uint8_t(value);
    o.nearestEnemy = 255;
    o.weights = IsCloseTerrain(GetMapHex(x, y)) ? gAiWeightsClose : gAiWeightsOpen;
    o.supplyHex = IsFriendlyHex(x, y, player, true) ? 1 : 0;
    if (gAiObjectiveCount < AI_MAX_OBJECTIVES) ++gAiObjectiveCount;
    return at;
}

void RateObjectiveThreats(int player)
{
    if (!IsActiveSlot(player)) return;
    const int side = gPlayerTable[player].side;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsActiveSlot(p) || gPlayerTable[p].side == side) continue;
        for (const UnitRecord& u : gUnits[p]) {
            if (!OnMap(u)) continue;
            const int c = GetBaseEquipType(&u);
            if (!IsThreatClass(c)) continue;
            for (int i = 0; i < gAiObjectiveCount; ++i) {
                AiObjective& o = gAiObjectives[i];
                const uint8_t d = ApproxDistance(u.x, u.y, o.x, o.y);
                if (d < THREAT_NEAR) o.enemiesNear = AddByte(o.enemiesNear, 1);
                if (IsStrikeClass(c) && d < o.nearestEnemy) o.nearestEnemy = d;
            }
        }
    }
}

uint8_t IsNearThreatHex(const AiObjective* objective)
{
    if (!objective) return 0;
    for (int i = 0; i < gAiEnemyThreatCount && i < AI_THREAT_HEXES; ++i)
        if (ApproxDistance(gAiEnemyThreatHexes[i].x, gAiEnemyThreatHexes[i].y, objective->x,
                           objective->y) < THREAT_NEAR)
            return 1;
    return 0;
}

void SetObjectiveForces(int player)
{
    if (!IsValidPlayer(player)) return;
    const int stance = gScenarioPlayers[player].stance;
    for (int i = 0; i < gAiObjectiveCount; ++i) {
        AiObjective& o = gAiObjectives[i];
        const bool enemyClose = o.nearestEnemy < THREAT_NEAR;
        const bool pressed = enemyClose || o.enemiesNear > 3;
        uint8_t needed = 0;
        if (stance == STANCE_DEFENSIVE) {
            if (o.value == 1)
                needed = enemyClose ? 1 : 0;
            else if (o.value == 2)
                needed = IsNearThreatHex(&o) ? 3 : pressed ? 1 : 0;
            else if (o.value == 3)
                needed = 3;
        } else if (stance == STANCE_OFFENSIVE) {
            if (o.value == 2)
                needed = pressed ? 1 : 0;
            else if (o.value == 3)
                needed = IsNearThreatHex(&o) ? 3 : 1;
        }
        o.unitsNeeded = needed;
    }
}

uint8_t RateObjectiveGarrison(const AiObjective* objective, uint8_t* occupantIndex,
                              uint8_t* bestIndex, uint8_t* occupantWeight, uint8_t* bestWeight)
{
    uint8_t occIx = AI_OBJECTIVE_UNITS, occW = 0;
    uint8_t bestIx = AI_OBJECTIVE_UNITS, bestW = 0;
    uint8_t result = 0;
    if (objective && objective->unitsNeeded > 0) {
        const int n = objective->unitsAssigned < AI_OBJECTIVE_UNITS ? objective->unitsAssigned
                                                                    : AI_OBJECTIVE_UNITS;
        for (int i = 0; i < n; ++i) {
            const UnitRecord* u = objective->units[i];
            // A unit no longer on the map (destroyed, or taken off) is no garrison.
            if (!u || !OnMap(*u)) continue;
            const bool ready =
                !(u->flags & (UNIT_FLAG_DONE | UNIT_FLAG_MOVED)) && (u->flags & UNIT_FLAG_MAY_ACT);
            const EquipRecord* e = UnitEquip(u);
            const bool mobile = e && e->move != 0;
            if (!ready && !mobile) continue;
            const uint8_t w = AiClassWeight(objective->weights, GetBaseEquipType(u));
            if (occIx == AI_OBJECTIVE_UNITS && u->x == objective->x && u->y == objective->y) {
                occIx = uint8_t(i);
                occW = w;
            } else if (bestIx == AI_OBJECTIVE_UNITS || w > bestW) {
                bestIx = uint8_t(i);
                bestW = w;
            }
        }
        result = (occW < 3 || occW < bestW) ? 1 : 0;
    }
    if (occupantIndex) *occupantIndex = occIx;
    if (bestIndex) *bestIndex = bestIx;
    if (occupantWeight) *occupantWeight = occW;
    if (bestWeight) *bestWeight = bestW;
    return result;
}

void BuildThreatMap(int player)
{
    gAiEnemyThreatCount = 0;
    gAiOwnThreatCount = 0;
    for (auto& row : gAiThreatMap)
        for (auto& cell : row)
            cell[0] = cell[1] = 0;
    if (!IsActiveSlot(player)) return;

    const int side = gPlayerTable[player].side;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsActiveSlot(p)) continue;
        const int layer = gPlayerTable[p].side == side ? 1 : 0;
        for (const UnitRecord& u : gUnits[p])
            if (OnMap(u) && IsThreatClass(GetBaseEquipType(&u))) MarkUnitReach(u.x, u.y, layer);
    }

    for (int x = 0; x < MapColumnsScanned(); ++x)
        for (int y = 0; y < MapRowsScanned(); ++y)
            if (gAiThreatMap[y][x][0] > GetEnemyThreatThreshold())
                AddEnemyThreatHex(x, y, gAiThreatMap[y][x][0]);
    for (int x = 0; x < MapColumnsScanned(); ++x)
        for (int y = 0; y < MapRowsScanned(); ++y)
            if (gAiThreatMap[y][x][1] > GetOwnThreatThreshold())
                AddOwnThreatHex(x, y, gAiThreatMap[y][x][1]);
    RebuildUnitMap();
}

uint16_t GetEnemyThreatThreshold()
{
    return ThreatThreshold(gAiEnemyThreatHexes, gAiEnemyThreatCount);
}

uint16_t GetOwnThreatThreshold()
{
    return ThreatThreshold(gAiOwnThreatHexes, gAiOwnThreatCount);
}

int AddEnemyThreatHex(int x, int y, uint16_t strength)
{
    return AddThreatHex(gAiEnemyThreatHexes, gAiEnemyThreatCount, x, y, strength);
}

int AddOwnThreatHex(int x, int y, uint16_t strength)
{
    return AddThreatHex(gAiOwnThreatHexes, gAiOwnThreatCount, x, y, strength);
}

void BuildAiTargetHexes(int player)
{
    gAiTargetCount = 0;
    if (!IsActiveSlot(player)) return;
    const int side = gPlayerTable[player].side;
    const int stance = gPlayerTable[player].stance;

    for (int x = 0; x < MapColumnsScanned() && gAiTargetCount < AI_MAX_TARGETS; ++x)
        for (int y = 0; y < MapRowsScanned() && gAiTargetCount < AI_MAX_TARGETS; ++y) {
            const uint32_t flags = GetHexState(x, y);
            const int hexSide = HexHoldingSide(flags);
            if (stance == STANCE_DEFENSIVE && hexSide != side) continue;
            if (stance == STANCE_OFFENSIVE && hexSide == side) continue;
            const bool freshSupply = (flags & HEX_SUPPLY) && !(flags & HEX_CAPTURED);
            if ((flags & HEX_VICTORY) || freshSupply) AppendTarget(x, y);
        }

    if (stance == STANCE_OFFENSIVE) {
        for (int i = 0; i < gAiEnemyThreatCount && i < AI_THREAT_HEXES; ++i)
            AppendTarget(gAiEnemyThreatHexes[i].x, gAiEnemyThreatHexes[i].y);
        return;
    }
    // Otherwise the own concentrations that face an enemy one.
    for (int i = 0; i < gAiOwnThreatCount && i < AI_THREAT_HEXES; ++i) {
        const AiThreatHex& own = gAiOwnThreatHexes[i];
        for (int k = 0; k < gAiEnemyThreatCount && k < AI_THREAT_HEXES; ++k)
            if (ApproxDistance(own.x, own.y, gAiEnemyThreatHexes[k].x, gAiEnemyThreatHexes[k].y) <
                TARGET_THREAT_NEAR) {
                AppendTarget(own.x, own.y);
                break;
            }
    }
}

void PruneAiTargetHexes(int player)
{
    for (auto& row : gAiNearestTarget)
        for (int8_t& t : row)
            t = -1;
    if (!IsValidPlayer(player)) return;
    for (int i = 0; i < gAiTargetCount; ++i)
        gAiTargetHexes[i].nearestUnits = gAiTargetHexes[i].sameWayUnits = 0;

    // 1. Each free strike unit claims its nearest target.
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!CountsForPruning(player, p)) continue;
        for (int ix = 0; ix < MAX_UNITS_PER_PLAYER; ++ix) {
            const UnitRecord& u = gUnits[p][ix];
            if (!IsPruningUnit(u)) continue;
            int best = -1;
            int bestDistance = 0;
            for (int t = 0; t < gAiTargetCount; ++t) {
                const int d = ApproxDistance(u.x, u.y, gAiTargetHexes[t].x, gAiTargetHexes[t].y);
                if (best < 0 || d < bestDistance) {
                    best = t;
                    bestDistance = d;
                }
            }
            if (best < 0) continue;
            gAiNearestTarget[p][ix] = int8_t(best);
            ++gAiTargetHexes[best].nearestUnits;
        }
    }

    // 2. Unclaimed targets that lie the same way as a unit's own target are counted;
    // once a unit sees every unclaimed target its own way, counting stops.
    bool counting = true;
    for (int p = 0; p < MAX_PLAYERS && counting; ++p) {
        if (!CountsForPruning(player, p)) continue;
        for (int ix = 0; ix < MAX_UNITS_PER_PLAYER && counting; ++ix) {
            const int t = gAiNearestTarget[p][ix];
            if (t < 0 || t >= gAiTargetCount) continue;
            const UnitRecord& u = gUnits[p][ix];
            const int d = HexDirection(u.x, u.y, gAiTargetHexes[t].x, gAiTargetHexes[t].y);
            bool otherWay = false;
            for (int j = 0; j < gAiTargetCount; ++j) {
                AiTargetHex& other = gAiTargetHexes[j];
                if (j == t || other.nearestUnits != 0 || other.sameWayUnits >= SAME_WAY_LIMIT)
                    continue;
                if (HexDirection(u.x, u.y, other.x, other.y) == d)
                    ++other.sameWayUnits;
                else
                    otherWay = true;
            }
            if (!otherWay) counting = false;
        }
    }

    // 3. Drop the unclaimed targets that many units pass on the way to their own.
    int i = 0;
    while (i < gAiTargetCount) {
        AiTargetHex& t = gAiTargetHexes[i];
        if (t.nearestUnits == 0 && t.sameWayUnits >= SAME_WAY_LIMIT) {
            t = gAiTargetHexes[gAiTargetCount - 1];
            gAiTargetHexes[gAiTargetCount - 1] = AiTargetHex{};
            --gAiTargetCount;
            continue;
        }
        t.nearestUnits = t.sameWayUnits = 0;
        ++i;
    }
}

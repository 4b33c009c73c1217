#include "support/AiMatch.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "ai/Ai.h"
#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Random.h"
#include "rules/Supply.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "shell/CampaignProgress.h"
#include "shell/Forces.h"
#include "shell/Kolvar97.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"
#include "support/RulesActions.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

MatchPlayer gSlotPlayer[MAX_PLAYERS] = {};

// The random baseline's own generator: the game's dice never see it.
uint64_t gBaselineState = 1;
int gBaselineActions = 0;

uint32_t BaselineDraw()
{
    gBaselineState = gBaselineState * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(gBaselineState >> 33);
}

int BaselineBelow(int n)
{
    return n <= 0 ? 0 : int(BaselineDraw() % uint32_t(n));
}

// The screen between the turns is clicked away at once; the baselines place nothing.
void OntoTheMap()
{
    if (gGameMode == MODE_WINNER || gGameMode == MODE_DEPLOY) gGameMode = MODE_MAIN_MAP;
}

bool Visible(const UnitRecord& u)
{
    return !gFogOfWar || UnitSightLevel(u) >= 2;
}

// The enemies the unit may attack from where it stands.
std::vector<UnitRecord*> AttackTargets(UnitRecord& u)
{
    std::vector<UnitRecord*> out;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side == u.side) continue;
        for (UnitRecord& e : gUnits[p]) {
            if (e.status != UNIT_STATUS_ON_MAP || !Visible(e)) continue;
            const int range = HexDistance(u.x, u.y, e.x, e.y);
            if (CanAttack(&u, &e, range, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT)) out.push_back(&e);
        }
    }
    return out;
}

bool RandomAttack(UnitRecord& u)
{
    if (u.status != UNIT_STATUS_ON_MAP || (u.flags & UNIT_FLAG_ATTACKED)) return false;
    const std::vector<UnitRecord*> targets = AttackTargets(u);
    if (targets.empty()) return false;
    const bool done = AttackByCalls(&u, targets[size_t(BaselineBelow(int(targets.size())))]);
    gBaselineActions += done;
    return done;
}

bool RandomMove(UnitRecord& u)
{
    if (u.status != UNIT_STATUS_ON_MAP || !(u.flags & UNIT_FLAG_MAY_ACT) ||
        (u.flags & (UNIT_FLAG_MOVED | UNIT_FLAG_DONE)))
        return false;
    FillMoveMaps(&u, 255, 255);
    std::vector<std::pair<int, int>> hexes;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            if ((x != u.x || y != u.y) && GetHexMoveValue(x, y) != 255) hexes.emplace_back(x, y);
    if (hexes.empty()) return false;
    const auto [x, y] = hexes[size_t(BaselineBelow(int(hexes.size())))];
    const bool done = MoveByCalls(&u, x, y);
    gBaselineActions += done;
    return done;
}

void PlayRandomTurn(int slot)
{
    // Every unit in a random order: an attack, a move, or a move and then an attack.
    std::vector<int> order;
    for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i)
        if (gUnits[slot][i].status == UNIT_STATUS_ON_MAP) order.push_back(i);
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[size_t(BaselineBelow(int(i)))]);
    for (int ix : order) {
        if (gScenarioResult != RESULT_NONE) return;
        UnitRecord& u = gUnits[slot][ix];
        switch (BaselineBelow(4)) {
        case 0:
            break;
        case 1:
            RandomAttack(u);
            break;
        default:
            RandomMove(u);
            RandomAttack(u);
            break;
        }
    }
}

// The greedy baseline: a careful beginner. It never reads the computer opponent's
// plans; it sees what a person sees and asks the rules' own attack prediction.

bool IsFragile(const UnitRecord& u)
{
    const EquipRecord* e = UnitEquip(&u);
    if (!e) return true;
    const int c = e->equipClass;
    return c == CLASS_ARTILLERY || c == CLASS_AIR_DEFENSE || c == CLASS_RECON || c == CLASS_TRUCK ||
           c == CLASS_FLAK;
}

bool IsEnemy(const UnitRecord& u, const UnitRecord& e)
{
    return e.status == UNIT_STATUS_ON_MAP && gPlayerTable[e.player].active && e.side != u.side &&
           Visible(e);
}

// The rules' prediction of the attack: it favours the attacker when the defender is
// predicted to lose more strength than the attacker.
int FavourOf(UnitRecord& u, UnitRecord& e)
{
    const int range = HexDistance(u.x, u.y, e.x, e.y);
    if (!CanAttack(&u, &e, range, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT)) return -1;
    if (!PerformAttack(&u, &e, uint16_t(range), NO_AMBUSH, PREDICT, QUIET, RECORD_DICE, MADE_HERE))
        return -1;
    const int aLoss = int(u.strength) - int(gCombatSlots[0].unit.strength);
    const int dLoss = int(e.strength) - int(gCombatSlots[1].unit.strength);
    if (gCombatSlots[0].unit.strength == 0 || dLoss <= aLoss) return -1;
    return dLoss - aLoss;
}

bool GreedyAttack(UnitRecord& u)
{
    if (u.status != UNIT_STATUS_ON_MAP || (u.flags & UNIT_FLAG_ATTACKED) ||
        u.currentEquip != u.equipIds[0])
        return false;
    UnitRecord* best = nullptr;
    int bestFavour = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (UnitRecord& e : gUnits[p]) {
            if (!IsEnemy(u, e)) continue;
            const int f = FavourOf(u, e);
            if (f > bestFavour) {
                best = &e;
                bestFavour = f;
            }
        }
    if (!best) return false;
    const bool done = AttackByCalls(&u, best);
    gBaselineActions += done;
    return done;
}

bool HeldBySide(int x, int y, int side)
{
    const uint32_t f = GetHexState(x, y);
    return HexOwner(f) >= 0 && HexSide(f) == side;
}

bool HoldsGround(int x, int y, int side)
{
    const UnitMapCell& c = gUnitMap[y][x];
    return c.groundPlayer < MAX_PLAYERS && gPlayerTable[c.groundPlayer].side == side;
}

// Whether the unit stands on a hex of its own side that the enemy must take.
bool GuardsObjective(const UnitRecord& u)
{
    const int enemy = 1 - u.side;
    if (enemy < 0 || enemy > 1) return false;
    for (int i = 0; i < gVictoryHexCount[enemy] && i < MAX_VICTORY_HEXES; ++i)
        if (gVictoryHexes[enemy][i].column == u.x && gVictoryHexes[enemy][i].row == u.y)
            return HeldBySide(u.x, u.y, u.side);
    return false;
}

// Where the unit heads: the nearest objective its side does not hold, an own objective
// the enemy needs that nobody of its side stands on, or the nearest enemy it sees.
bool GreedyGoal(const UnitRecord& u, int* gx, int* gy)
{
    int best = 1 << 30;
    auto consider = [&](int x, int y) {
        const int d = HexDistance(u.x, u.y, x, y);
        if (d < best) {
            best = d;
            *gx = x;
            *gy = y;
        }
    };
    const bool ground = IsGroundUnit(u);
    if (ground && !IsFragile(u) && u.side <= 1) {
        for (int i = 0; i < gVictoryHexCount[u.side] && i < MAX_VICTORY_HEXES; ++i) {
            const VictoryHexEntry& v = gVictoryHexes[u.side][i];
            if (IsHexOnMap(v.column, v.row) && !HeldBySide(v.column, v.row, u.side))
                consider(v.column, v.row);
        }
        const int enemy = 1 - u.side;
        for (int i = 0; i < gVictoryHexCount[enemy] && i < MAX_VICTORY_HEXES; ++i) {
            const VictoryHexEntry& v = gVictoryHexes[enemy][i];
            if (IsHexOnMap(v.column, v.row) && HeldBySide(v.column, v.row, u.side) &&
                !HoldsGround(v.column, v.row, u.side))
                consider(v.column, v.row);
        }
    }
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (const UnitRecord& e : gUnits[p])
            if (IsEnemy(u, e) && (!ground || IsGroundUnit(e))) consider(e.x, e.y);
    return best < (1 << 30);
}

bool NextToEnemy(const UnitRecord& u, int x, int y)
{
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (const UnitRecord& e : gUnits[p])
            if (IsEnemy(u, e) && IsGroundUnit(e) && HexDistance(x, y, e.x, e.y) <= 1) return true;
    return false;
}

bool GreedyMove(UnitRecord& u)
{
    if (u.status != UNIT_STATUS_ON_MAP || !(u.flags & UNIT_FLAG_MAY_ACT) ||
        (u.flags & (UNIT_FLAG_MOVED | UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED)))
        return false;
    int gx = -1, gy = -1;
    if (!GreedyGoal(u, &gx, &gy)) return false;
    const bool fragile = IsFragile(u);
    FillMoveMaps(&u, 255, 255);
    int bestX = -1, bestY = -1;
    int best = HexDistance(u.x, u.y, gx, gy);
    // A fragile unit next to the enemy gets out of reach even without coming nearer.
    if (fragile && NextToEnemy(u, u.x, u.y)) best = 1 << 30;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x) {
            if ((x == u.x && y == u.y) || GetHexMoveValue(x, y) == 255) continue;
            if (fragile && NextToEnemy(u, x, y)) continue;
            const int d = HexDistance(x, y, gx, gy);
            if (d < best) {
                best = d;
                bestX = x;
                bestY = y;
            }
        }
    if (bestX < 0) return false;
    const bool done = MoveByCalls(&u, bestX, bestY);
    gBaselineActions += done;
    return done;
}

// A worn unit, or one short of ammunition, refits where it stands when the rules let it.
bool GreedyRefit(UnitRecord& u)
{
    if (u.status != UNIT_STATUS_ON_MAP || (u.flags & (UNIT_FLAG_MOVED | UNIT_FLAG_ATTACKED)))
        return false;
    if (2 * int(u.strength) <= int(u.maxStrength) && CanReinforceUnit(&u)) {
        ReinforceUnit(&u, MADE_HERE);
        return true;
    }
    const EquipRecord* e = UnitEquip(&u);
    if (gLimitedAmmo && e && 2 * int(u.ammo) < int(e->maxAmmo) && CanResupplyUnit(&u)) {
        ResupplyUnit(&u, MADE_HERE);
        return true;
    }
    return false;
}

// The dearest unit of the class that costs no more than half the prestige, bought and
// left waiting to be put down; none when nothing is affordable or no slot is free.
UnitRecord* GreedyPurchase(int slot, int equipClass)
{
    if (FindFreeUnitSlot(slot) < 0) return nullptr;
    const int nation = gScenarioPlayers[slot].nations[0];
    CollectPurchaseList(equipClass, nation, gScenarioHeader.year & 0xFF,
                        gScenarioHeader.month & 0xFF, 0, 0);
    PurchaseRequest request = gDefaultPurchaseRequest;
    request.player = uint16_t(slot);
    request.equipment = 0;
    for (int k = 0; k < gEquipListCount && k < MAX_EQUIPMENT; ++k) {
        PurchaseRequest r = request;
        r.equipment = uint16_t(gEquipList[k]);
        const int32_t price = GetPurchasePrice(r);
        if (price > 0 && 2 * price <= gPrestige[slot]) {
            request = r;
            break;
        }
    }
    if (request.equipment == 0) return nullptr;
    UnitRecord* unit = GetUnit(slot, BuyUnit(request));
    if (unit) unit->country = uint8_t(nation);
    return unit;
}

constexpr int kBuyClasses[] = {CLASS_TANK, CLASS_INFANTRY, CLASS_ANTI_TANK, CLASS_ARTILLERY};

// One unit a turn at most, of a class taken in turn, put down where the rules allow
// nearest an objective it needs.
void GreedyBuy(int slot)
{
    UnitRecord* unit = GreedyPurchase(slot, kBuyClasses[gTurnNumber % 4]);
    if (!unit) return;
    int gx = -1, gy = -1;
    unit->x = unit->y = 0;
    for (const UnitRecord& u : gUnits[slot])
        if (u.status == UNIT_STATUS_ON_MAP) {
            unit->x = u.x;
            unit->y = u.y;
            break;
        }
    const bool goal = GreedyGoal(*unit, &gx, &gy);
    int bestX = -1, bestY = -1, best = 1 << 30;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x) {
            if (!CanPlaceUnit(x, y, unit)) continue;
            const int d = goal ? HexDistance(x, y, gx, gy) : 0;
            if (d < best) {
                best = d;
                bestX = x;
                bestY = y;
            }
        }
    // With no hex to put it on it waits, as a bought unit does for a person.
    if (bestX >= 0) PlaceUnit(bestX, bestY, unit, TEST_PLACEMENT, SEND_MESSAGE, SPOT_AROUND);
}

// Before a campaign battle the army lost in the last ones is made up again: units of
// the classes in turn until the army is as large as it was at the campaign's start or
// nothing more is affordable.
void GreedyRebuildArmy(int slot, int size)
{
    int held = 0;
    for (const UnitRecord& u : gUnits[slot])
        held += u.status != UNIT_STATUS_FREE && !(u.flags & UNIT_FLAG_SCENARIO);
    for (int k = 0, misses = 0; held < size && misses < 4; ++k) {
        if (GreedyPurchase(slot, kBuyClasses[k % 4])) {
            ++held;
            misses = 0;
        } else {
            ++misses;
        }
    }
}

// A unit aboard its transport can neither attack nor take a hex: it is put down where
// the rules allow, as the computer does at the start of its turn.
void GreedyDisembark(int slot)
{
    for (UnitRecord& u : gUnits[slot])
        if (u.status == UNIT_STATUS_ON_MAP && u.equipIds[1] != 0 &&
            u.currentEquip == u.equipIds[1] && CanSwitchEquipment(&u, 0) && FindDisembarkHexes(&u))
            gBaselineActions +=
                DisembarkUnit(&u, gDisembarkHexes[0].x, gDisembarkHexes[0].y, MADE_HERE);
}

void PlayGreedyTurn(int slot)
{
    GreedyDisembark(slot);
    GreedyBuy(slot);
    // Artillery first, to soften what the others then attack.
    for (int pass = 0; pass < 2; ++pass)
        for (UnitRecord& u : gUnits[slot]) {
            if (gScenarioResult != RESULT_NONE) return;
            if (u.status != UNIT_STATUS_ON_MAP) continue;
            const EquipRecord* e = UnitEquip(&u);
            if (!e || (e->equipClass == CLASS_ARTILLERY) != (pass == 0)) continue;
            if (GreedyRefit(u)) continue;
            if (GreedyAttack(u)) continue;
            if (GuardsObjective(u)) continue;
            if (GreedyMove(u) && gScenarioResult == RESULT_NONE && u.status == UNIT_STATUS_ON_MAP)
                GreedyAttack(u);
        }
}

// The kept army of a campaign battle waits to be put down. The greedy player first puts
// a sturdy ground unit on each of its side's hexes the enemy must take, as a person
// guards what he must not lose, then every other unit on the allowed hex nearest its
// goal from there; the random player puts each on one of the allowed hexes at random. A
// waiting unit's own position is where it stood in the last battle and means nothing.
void DeployArmy(int slot, MatchPlayer player)
{
    std::vector<UnitRecord*> waiting;
    for (UnitRecord& u : gUnits[slot])
        if (u.status == UNIT_STATUS_WAITING && u.arrivalTurn == 0) waiting.push_back(&u);
    const int side = gPlayerTable[slot].side;
    if (player == MATCH_GREEDY && side <= 1) {
        const int enemy = 1 - side;
        for (int i = 0; i < gVictoryHexCount[enemy] && i < MAX_VICTORY_HEXES; ++i) {
            const VictoryHexEntry& v = gVictoryHexes[enemy][i];
            if (!IsHexOnMap(v.column, v.row) || !HeldBySide(v.column, v.row, side) ||
                HoldsGround(v.column, v.row, side))
                continue;
            UnitRecord* guard = nullptr;
            for (UnitRecord* u : waiting)
                if (u->status == UNIT_STATUS_WAITING && IsGroundUnit(*u) && !IsFragile(*u) &&
                    CanPlaceUnit(v.column, v.row, u) && (!guard || u->strength > guard->strength))
                    guard = u;
            if (guard) PlaceUnit(v.column, v.row, guard, TEST_PLACEMENT, SEND_MESSAGE, SPOT_AROUND);
        }
    }
    for (UnitRecord* u : waiting) {
        if (u->status != UNIT_STATUS_WAITING) continue;
        std::vector<std::pair<int, int>> hexes;
        int best = 1 << 30;
        for (int y = 0; y < gMapRows; ++y)
            for (int x = 0; x < gMapColumns; ++x) {
                if (!CanPlaceUnit(x, y, u)) continue;
                int d = 0;
                if (player == MATCH_GREEDY) {
                    // The goal as the unit would see it standing on this hex.
                    u->x = uint16_t(x);
                    u->y = uint16_t(y);
                    int gx = -1, gy = -1;
                    d = GreedyGoal(*u, &gx, &gy) ? HexDistance(x, y, gx, gy) : 0;
                }
                if (d < best) hexes.clear(), best = d;
                if (d == best) hexes.emplace_back(x, y);
            }
        if (hexes.empty()) continue;
        const auto [x, y] =
            hexes[player == MATCH_RANDOM ? size_t(BaselineBelow(int(hexes.size()))) : 0];
        PlaceUnit(x, y, u, TEST_PLACEMENT, SEND_MESSAGE, SPOT_AROUND);
    }
}

// The state a match starts from, as after start-up.
bool FreshMatchState(uint32_t seed, std::string* why)
{
    if (!LoadMatchData()) {
        if (why) *why = "the data set's catalogue does not load";
        return false;
    }
    ResetLocalGameState(seed);
    // Every match lays out its map objects from an empty table, as after start-up, so
    // that two matches from one start hold the same object numbers in their units.
    ResetWorld();
    // The view as at start-up: the computer's aircraft come in at a corner of the view,
    // so a screen walk that scrolled the map before must not change the match.
    gViewLeft = 0, gViewTop = 22, gViewRight = 799, gViewBottom = 571;
    gScrollX = gScrollY = 0;
    gStrategicView = 0;
    // The between-turns screen picks its tip with the game's dice, so loaded tips would
    // change every roll after it: the matches are played, as their results were set,
    // with none, whatever texts an earlier test loaded.
    gTipCount = 0;
    return true;
}

// The trace of a campaign battle for tuning its content: every unit of the two slots,
// and who holds each victory hex.
void TraceBattle(int label)
{
    std::fprintf(stderr, "== battle %d %s: slot 0 on side %d\n", label,
                 gCampaignState.scenarioTitles[label], int(gPlayerTable[0].side));
    for (int p = 0; p < 2; ++p) {
        int n = 0;
        for (const UnitRecord& u : gUnits[p]) {
            if (u.status != UNIT_STATUS_ON_MAP && u.status != UNIT_STATUS_WAITING) continue;
            ++n;
            const EquipRecord* e = UnitEquip(&u);
            std::fprintf(stderr,
                         " p%d u%d status %d (%d,%d) class %d equipment %d strength %d "
                         "arrives %d flags %x\n",
                         p, u.unitIx, u.status, u.x, u.y, e ? e->equipClass : -1, u.currentEquip,
                         u.strength, u.arrivalTurn, u.flags);
        }
        std::fprintf(stderr, " slot %d: %d units, prestige %d\n", p, n, int(gPrestige[p]));
    }
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < gVictoryHexCount[s] && i < MAX_VICTORY_HEXES; ++i) {
            const VictoryHexEntry& v = gVictoryHexes[s][i];
            const uint32_t f = GetHexState(v.column, v.row);
            std::fprintf(stderr, " side %d must take (%d,%d): side %d holds it, ground slot %d\n",
                         s, v.column, v.row, HexOwner(f) >= 0 ? int(HexSide(f)) : 2,
                         gUnitMap[v.row][v.column].groundPlayer);
        }
}

// After each turn: the units on the map, the prestige and the side holding each
// victory hex (2 none).
void TraceTurn()
{
    std::string line;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < gVictoryHexCount[s] && i < MAX_VICTORY_HEXES; ++i) {
            const VictoryHexEntry& v = gVictoryHexes[s][i];
            const uint32_t f = GetHexState(v.column, v.row);
            char hex[32];
            std::snprintf(hex, sizeof hex, " %d,%d=%d", v.column, v.row,
                          HexOwner(f) >= 0 ? int(HexSide(f)) : 2);
            line += hex;
        }
    int n[2] = {};
    for (int p = 0; p < 2; ++p)
        for (const UnitRecord& u : gUnits[p])
            n[p] += u.status == UNIT_STATUS_ON_MAP;
    std::fprintf(stderr, " turn %d slot %d: units %d/%d, prestige %d/%d:%s\n", int(gTurnNumber),
                 int(gCurrentPlayer), n[0], n[1], int(gPrestige[0]), int(gPrestige[1]),
                 line.c_str());
}

} // namespace

bool LoadMatchData()
{
    // The folders, the data paths and the catalogue are set again each time: a test of
    // the same program may have put folders or catalogue entries of its own in their
    // place.
    return LoadDataSet();
}

const char* const* MatchScenarios(int* count)
{
    static const char* const kFiles[] = {"dunmere.scn", "kaldvik.scn", "sarrat.scn", "serelau.scn"};
    *count = int(sizeof kFiles / sizeof kFiles[0]);
    return kFiles;
}

const char* const* CampaignMatchScenarios(int* count)
{
    static const char* const kFiles[] = {"vg1ford.scn",   "vg2river.scn", "vg3carrow.scn",
                                         "vg4tolva.scn",  "vg5hamra.scn", "vg6lorun.scn",
                                         "vg7chernov.scn"};
    *count = int(sizeof kFiles / sizeof kFiles[0]);
    return kFiles;
}

bool StartMatch(const char* scenarioFile, uint32_t seed, MatchPlayer slot0, MatchPlayer slot1,
                std::string* why)
{
    if (!FreshMatchState(seed, why)) return false;
    char path[MAX_PATH_CHARS];
    MakeScenarioPath(scenarioFile, path);
    if (LoadScenarioFile(path, false, true) != 1) {
        if (why) *why = std::string(scenarioFile) + ": " + gLastLoadError;
        return false;
    }
    gSlotPlayer[0] = slot0;
    gSlotPlayer[1] = slot1;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        gPlayerTable[p].computer = p < 2 && gSlotPlayer[p] == MATCH_COMPUTER ? 1 : 0;
    gBaselineState = 0x9E3779B97F4A7C15ull ^ seed;
    gBaselineActions = 0;
    gRandomState = seed;
    StartScenarioPlay(true, 0);
    OntoTheMap();
    return true;
}

MatchPlayer MatchPlayerOf(int slot)
{
    return IsValidPlayer(slot) ? gSlotPlayer[slot] : MATCH_PASSIVE;
}

void PlayMatchTurn(uint16_t* budgetLeft)
{
    OntoTheMap();
    const int slot = gCurrentPlayer;
    if (!IsValidPlayer(slot) || gScenarioResult != RESULT_NONE) return;
    if (gPlayerTable[slot].computer) {
        RunAiTurn(int16_t(slot));
        if (budgetLeft) *budgetLeft = gAiActionBudget;
        PassOnComputerTurn();
    } else {
        if (MatchPlayerOf(slot) == MATCH_RANDOM) PlayRandomTurn(slot);
        if (MatchPlayerOf(slot) == MATCH_GREEDY) PlayGreedyTurn(slot);
        if (gScenarioResult == RESULT_NONE) EndPlayerTurn(MADE_HERE);
    }
    OntoTheMap();
}

bool MatchDecided()
{
    return gScenarioResult != RESULT_NONE;
}

bool SlotWon(int slot)
{
    if (!MatchDecided() || !IsValidPlayer(slot)) return false;
    const bool sideNamed = gWinningSide == gPlayerTable[slot].side;
    // The side named with a loss is the side that lost.
    return gScenarioResult == RESULT_LOSS ? !sideNamed : sideNamed;
}

std::string CheckMatchState()
{
    char why[160];
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
            const UnitRecord& u = gUnits[p][i];
            if (u.status == UNIT_STATUS_FREE) continue;
            if (u.status > UNIT_STATUS_ON_MAP || u.player != p || u.unitIx != i || !UnitEquip(&u)) {
                std::snprintf(why, sizeof why, "unit %d/%d: a record not of its slot", p, i);
                return why;
            }
            if (u.status != UNIT_STATUS_ON_MAP) continue;
            if (!IsHexInGrid(u.x, u.y) || u.x >= gMapColumns || u.y >= gMapRows) {
                std::snprintf(why, sizeof why, "unit %d/%d on the map at (%d, %d) off the grid", p,
                              i, u.x, u.y);
                return why;
            }
            if (u.strength == 0 || u.strength > u.maxStrength) {
                std::snprintf(why, sizeof why, "unit %d/%d on the map with strength %d of %d", p, i,
                              u.strength, u.maxStrength);
                return why;
            }
        }
    // The unit map the rules keep must be the one made afresh from the unit table.
    static UnitMapCell kept[UNIT_MAP_SIZE][UNIT_MAP_SIZE];
    std::memcpy(kept, gUnitMap, sizeof kept);
    RebuildUnitMap();
    std::string result;
    for (int y = 0; y < UNIT_MAP_SIZE && result.empty(); ++y)
        for (int x = 0; x < UNIT_MAP_SIZE && result.empty(); ++x) {
            const UnitMapCell& a = kept[y][x];
            const UnitMapCell& b = gUnitMap[y][x];
            if (a.groundPlayer != b.groundPlayer || a.groundUnit != b.groundUnit ||
                a.airPlayer != b.airPlayer || a.airUnit != b.airUnit) {
                std::snprintf(why, sizeof why,
                              "unit map at (%d, %d) holds %d/%d ground, %d/%d air; the units "
                              "say %d/%d, %d/%d",
                              x, y, a.groundPlayer, a.groundUnit, a.airPlayer, a.airUnit,
                              b.groundPlayer, b.groundUnit, b.airPlayer, b.airUnit);
                result = why;
            }
        }
    std::memcpy(gUnitMap, kept, sizeof kept);
    if (!result.empty()) return result;
    if (gScenarioResult != RESULT_NONE && gScenarioResult > RESULT_LOSS)
        return "a result out of range";
    if (gScenarioResult == RESULT_NONE && !IsActiveSlot(gCurrentPlayer))
        return "the game goes on with no slot on turn";
    return "";
}

int BaselineActions()
{
    return gBaselineActions;
}

const char* MatchPlayerName(MatchPlayer p)
{
    switch (p) {
    case MATCH_COMPUTER:
        return "computer";
    case MATCH_PASSIVE:
        return "passive";
    case MATCH_RANDOM:
        return "random";
    case MATCH_GREEDY:
        return "greedy";
    }
    return "?";
}

bool PlayMatchCampaign(const char* campaignFile, uint32_t seed, MatchPlayer person,
                       CampaignMatch* out, std::string* why)
{
    *out = CampaignMatch{};
    if (!FreshMatchState(seed, why)) return false;
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    char path[MAX_PATH_CHARS];
    MakeScenarioPath(campaignFile, path);
    if (!LoadCampaignFile(path) || !SetCampaignFileName(campaignFile)) {
        if (why) *why = std::string(campaignFile) + ": " + gLastLoadError;
        return false;
    }
    gSlotPlayer[0] = person;
    gSlotPlayer[1] = MATCH_COMPUTER;
    gBaselineState = 0x9E3779B97F4A7C15ull ^ seed;
    gBaselineActions = 0;
    gRandomState = seed;
    StartCampaign();
    const bool trace = std::getenv("VARNHOLT_MATCH_TRACE") != nullptr;
    int armySize = 0;
    for (int battle = 0; battle < CAMPAIGN_MAX_SCENARIOS && gCampaignGame; ++battle) {
        // The briefing is clicked away, and the reward unit's card closed.
        auto inPlay = [] {
            return gGameMode == MODE_DEPLOY || gGameMode == MODE_MAIN_MAP ||
                   gGameMode == MODE_WINNER;
        };
        if (!inPlay() && gGameMode != MODE_UNIT_INFO) ContinueFromCampaignBriefing();
        if (gGameMode == MODE_UNIT_INFO && gRewardUnitShown) {
            ++out->rewards;
            CloseUnitScreen();
        }
        // The review of the kept army at the start of the battle: done at once.
        if (gGameMode == MODE_FORCES) ForcesDoneCommand();
        if (!inPlay()) {
            if (why)
                *why = "battle " + std::to_string(battle + 1) + " did not begin (mode " +
                       std::to_string(int(gGameMode)) + ", campaign " +
                       std::to_string(int(gCampaignGame)) + ")";
            return false;
        }
        const int label = gCampaignScenarioIndex;
        out->path +=
            std::string(out->path.empty() ? "" : " ") + gCampaignState.scenarioTitles[label];
        gPlayerTable[0].computer = person == MATCH_COMPUTER ? 1 : 0;
        gPlayerTable[1].computer = 1;
        if (battle == 0)
            for (const UnitRecord& u : gUnits[0])
                armySize += u.status != UNIT_STATUS_FREE && !(u.flags & UNIT_FLAG_SCENARIO);
        if (person == MATCH_GREEDY) GreedyRebuildArmy(0, armySize);
        if (person != MATCH_COMPUTER) DeployArmy(0, person);
        OntoTheMap();
        if (trace) TraceBattle(label);
        const int passes = 2 * (gScenarioHeader.totalTurns + 1);
        for (int i = 0; i < passes && !MatchDecided(); ++i) {
            PlayMatchTurn();
            if (trace) TraceTurn();
        }
        if (trace) TraceBattle(label);
        ++out->battles;
        const int16_t result = gWinningSide == GetPlayerSide(0) && MatchDecided()
                                   ? int16_t(gScenarioResult)
                                   : int16_t(RESULT_LOSS);
        const int side = GetPlayerSide(0);
        char step[64];
        std::snprintf(step, sizeof step, ":%d(%d/%d turn %d)", int(result),
                      int(int8_t(CountVictoryHexes(side))),
                      side < 2 ? int(gVictoryHexCount[side]) : 0, int(gTurnNumber));
        out->path += step;
        if (!AdvanceCampaign(int16_t(label), result)) break;
    }
    out->won = gCampaignScenarioIndex == CAMPAIGN_WON;
    gCampaignGame = 0;
    return true;
}

// Spotting, entrenchment, the per-turn resets of a player's units, the removal of a
// unit, the undo snapshot of a move and the end of a unit's action.
#include "rules/Spotting.h"

#include <algorithm>
#include <cstring>

#include "data/Equip.h"
#include "data/Map.h"
#include "rules/Airmission.h"
#include "rules/Combat.h"
#include "rules/Dossier.h"
#include "rules/Events.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Random.h"
#include "rules/Rating.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"

MoveUndoSnapshot gMoveUndo;
uint8_t gUndoAvailable = 0;
uint8_t gUndoRefusal = UNDO_NO_MOVE;

// Sets flag and reason together so that a refused undo can be explained. EndUnitAction may call
// this several times for one action, and the last reason stands.
void CloseUndo(UndoRefusal why)
{
    gUndoAvailable = 0;
    gUndoRefusal = why;
}

// A rate of 0 keeps a class from digging in, since EntrenchUnit returns before it adds points.
const uint8_t gEntrenchRate[CLASS_COUNT] = {
    0, 3, 1, 2, 2, 1, 1, 1, 2, 2, // none, infantry .. air defence
    0, 0, 0, 0,                   // aircraft
    0, 0, 0, 0, 0, 0, 0, 0,       // naval
};
// Read in two places: EntrenchUnit multiplies it by the class rate, and SpotStateAt hides an
// unmoved unit one step better once it is dug in deeper than this value.
const uint8_t gEntrenchTerrain[TERRAIN_COUNT] = {
    0, 3, 0, 2, 2, 1, 2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 2, 0, 0, 0,
};
const uint8_t gHideTerrain[TERRAIN_COUNT] = {
    0, 3, 0, 2, 3, 1, 2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 1, 0, 0, 0,
};

// Every terrain, class, side and level here comes from a file: look-ups outside the
// tables read 0.
static int EntrenchRate(int equipClass)
{
    return equipClass >= 0 && equipClass < CLASS_COUNT ? gEntrenchRate[equipClass] : 0;
}
static int EntrenchTerrain(int terrain)
{
    return IsValidTerrain(terrain) ? gEntrenchTerrain[terrain] : 0;
}
static int HideTerrain(int terrain)
{
    return IsValidTerrain(terrain) ? gHideTerrain[terrain] : 0;
}

static int TerrainAt(int x, int y)
{
    // A hex off the map counts as clear terrain, so callers need no bounds test of their own.
    return IsHexOnMap(x, y) ? int(gMapHexes[y][x].terrain) : int(TERRAIN_CLEAR);
}
static bool IsSide(int side)
{
    // Sides index two-element arrays, and the other side is reckoned as 1 - side, so callers test
    // a side here before using it.
    return side == 0 || side == 1;
}
static int SlotSide(int player)
{
    // Makes no range test: the slot must already be known as valid.
    return gPlayerTable[player].side;
}
static bool IsOnMap(const UnitRecord& u)
{
    return u.status == UNIT_STATUS_ON_MAP;
}

SpotCell* GetSpotCell(int x, int y)
{
    if (x < 0 || y < 0 || x >= SPOT_COLUMNS || y >= SPOT_ROWS) return &gSpottingMap[0][0];
    return &gSpottingMap[y][x];
}

// Writes one observer's sight into the cells within radius or, with reconUnit given, its screen.
// The value falls with distance: base + k * (radius - d + 1). With base 3, radius 3 and kind 2, a
// hex at distance 3 gets 3 + 2 * 1 = 5 and one at distance 2 gets 7, while nearer ones get
// SPOT_ADJACENT. As a screen of kind 1 the same unit gives 4 at distance 3 and 7 on its own hex.
void SpotAround(int radius, int x, int y, int side, int kind, const UnitRecord* reconUnit, int base)
{
    if (!IsSide(side)) return;
    const int k = kind == SPOT_KIND_RECON_MISSION ? 2 : kind;
    for (int hy = y - radius; hy <= y + radius; ++hy) {
        for (int hx = x - radius; hx <= x + radius; ++hx) {
            if (!IsHexOnMap(hx, hy)) continue;
            const int d = HexDistance(x, y, hx, hy);
            if (d > radius) continue;
            uint8_t v = uint8_t(base + k * (radius - d + 1));
            SpotCell& cell = gSpottingMap[hy][hx];
            if (!reconUnit) {
                if (d < 2 && kind != SPOT_KIND_RECON_MISSION) v = SPOT_ADJACENT;
                // Overlapping observers do not add up. The best one counts, so the order of the
                // calls makes no difference to spot.
                cell.spot[side] = std::max(cell.spot[side], v);
            } else if (v > cell.cover[side]) {
                // The unit is noted along with the higher value so that SpotStateAt can find whom
                // to reveal. On a tie the unit noted earlier stays.
                cell.cover[side] = v;
                cell.coverUnit = uint8_t(reconUnit->unitIx);
                cell.coverPlayer = reconUnit->player;
            }
        }
    }
}

// Adds leader and attachment bonuses first and halves afterwards, so a bonus is halved too. For a
// ground unit with spotting 5 and a cavalry attachment: 6, at night 3, and with rain as well 1.
// With unreduced set, night and weather are left out. A unit without equipment sees 1 hex.
uint8_t GetSpottingRange(const UnitRecord* unit, bool unreduced)
{
    gRatingBonusShown = 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 1;
    int r = e->spotting;
    if (UnitLeaderHasAbility(unit, POWER_SPOT_2)) r += 2;
    if (UnitLeaderHasAbility(unit, POWER_SPOT_1)) r += 1;
    if (UnitHasAttachment(unit, ATTACHMENT_CAV)) {
        r += 1;
        gRatingBonusShown = 1;
    }
    if (UnitHasAttachment(unit, ATTACHMENT_ATTACK_HELI)) {
        r += 1;
        gRatingBonusShown = 1;
    }
    if (!unreduced) {
        if (gNightTurn) r /= 2;
        if (gWeatherEffects) {
            const bool rainOrSnow = gWeather == 2 || gWeather == 3;
            const int c = e->equipClass;
            // These aircraft classes lose more in bad weather than the rest: weather 1 halves
            // their range, which leaves other classes alone, and rain or snow cuts it to 1 instead
            // of halving it.
            if (c == CLASS_FIGHTER || c == CLASS_TACTICAL_BOMBER || c == CLASS_AIR_TRANSPORT) {
                if (gWeather == 1)
                    r /= 2;
                else if (rainOrSnow)
                    r = 1;
            } else if (rainOrSnow) {
                r /= 2;
            }
        }
    }
    // The halvings can reach 0, but a unit still sees its neighbouring hexes.
    return uint8_t(std::clamp(r, 1, 255));
}

// Rebuilds the screen of the side opposed to the player, because that screen is what weakens the
// player's own sight. The player's side keeps its cover values untouched.
void RecomputeReconCover(int player)
{
    if (!IsValidPlayer(player)) return;
    const int mine = SlotSide(player);
    if (!IsSide(mine)) return;
    const int e = 1 - mine;
    // Cleared first because SpotAround only raises cover: a recon unit that moved or was removed
    // would otherwise go on screening its old hexes.
    for (auto& row : gSpottingMap)
        for (SpotCell& c : row)
            c.cover[e] = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsActiveSlot(p) || SlotSide(p) != e) continue;
        for (const UnitRecord& u : gUnits[p]) {
            if (!IsOnMap(u) || CurrentEquipClass(&u) != CLASS_RECON) continue;
            SpotAround(GetSpottingRange(&u, false), u.x, u.y, e, 1, &u, u.level);
        }
    }
}

// Rebuilds what the player's side sees from nothing. The enemy's screen comes first, then the
// sight of held places and units, and the sight levels last, since SpotStateAt subtracts cover
// from spot and needs both finished.
void RecomputeSpotting(int player)
{
    if (!IsActiveSlot(player)) return;
    const int s = SlotSide(player);
    if (!IsSide(s)) return;
    RecomputeReconCover(player);
    for (auto& row : gSpottingMap)
        for (SpotCell& c : row)
            c.spot[s] = 0;

    // Cities, airfields and ports the side holds watch their own hex and its neighbours.
    for (int y = 0; y < MapRowCount(); ++y) {
        for (int x = 0; x < MapColumnCount(); ++x) {
            const uint32_t flags = gHexMap[y][x].hexFlags;
            if (HexOwner(flags) < 0 || HexSide(flags) != s) continue;
            const int t = TerrainAt(x, y);
            // With radius 1 each hex reached lies at distance 0 or 1 and so gets SPOT_ADJACENT.
            if (t == TERRAIN_CITY || t == TERRAIN_AIRFIELD || t == TERRAIN_PORT)
                SpotAround(1, x, y, s, 2, nullptr, 0);
        }
    }
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsActiveSlot(p)) continue;
        if (SlotSide(p) == s) {
            for (const UnitRecord& u : gUnits[p])
                if (IsOnMap(u))
                    SpotAround(GetSpottingRange(&u, false), u.x, u.y, s, 2, nullptr, u.level);
        } else {
            // UpdateUnitSpotted only raises a level, so enemies that are no longer seen must drop
            // to 0 before the update below.
            for (UnitRecord& u : gUnits[p])
                SetUnitSightLevel(u, 0);
        }
    }
    UpdateEnemySpotted(0);
    UpdateEnemySpotted(1);
}

// Updates the units opposed to the given side and tells whether one of them newly came into view.
// The loop does not stop at the first find, because the remaining units need their levels too.
bool UpdateEnemySpotted(int side)
{
    bool shown = false;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsActiveSlot(p)) continue;
        for (UnitRecord& u : gUnits[p])
            if (IsOnMap(u) && u.side != side && UpdateUnitSpotted(&u)) shown = true;
    }
    return shown;
}

// Raises the unit's sight level if it is now seen better, and never lowers it. True means a rise
// to 2 or more; a rise from 0 to 1 is stored but reported as false.
bool UpdateUnitSpotted(UnitRecord* unit)
{
    if (!unit || !IsOnMap(*unit) || !IsActiveSlot(unit->player)) return false;
    const int level =
        ComputeUnitSpotState(unit, unit->x, unit->y, unit->flags & UNIT_FLAG_MOVE_SEEN,
                             unit->flags & UNIT_FLAG_FIRE_SEEN);
    if (level <= UnitSightLevel(*unit)) return false;
    SetUnitSightLevel(*unit, level);
    return level > 1;
}

// Gives a level from 0 to 4 for how well the other side sees the unit at (x, y), which need not be
// the unit's own hex. The enemy's spot value less the unit's own side's cover is set against a
// hiding value made of terrain, entrenchment, experience level, leader and profile. Example: spot
// 7 and cover 2 leave 5; terrain 3, level 2 and the fixed 10 less profile 6 make 9; the margin of
// 4 gives level 3, or 4 if the unit moved.
static uint8_t SpotStateAt(const UnitRecord* unit, int x, int y, bool moved, bool fired,
                           bool revealScreen)
{
    if (!unit || !IsOnMap(*unit) || !IsActiveSlot(unit->player)) return 0;
    const EquipRecord* e = UnitEquip(unit);
    if (!e) return 0;
    if (e->equipClass == CLASS_TACTICAL_BOMBER) return 4;
    const int s = unit->side;
    if (!IsSide(s)) return 0;
    const int other = 1 - s;

    const int profile = GetUnitProfile(unit);

    SpotCell* cell = GetSpotCell(x, y);
    const int f = cell->spot[other];
    // While gReconSpotPass is set, screens do not count.
    const int c = gReconSpotPass ? 0 : cell->cover[s];
    // An enemy that looks into a screened hex finds the recon unit screening it.
    if (revealScreen && f > 0 && c > 0) {
        UnitRecord* recon = GetUnit(cell->coverPlayer, cell->coverUnit);
        if (recon && UnitSightLevel(*recon) < 3) SetUnitSightLevel(*recon, 3);
    }
    // A screen at least as strong as the sight hides the unit completely, even if it has moved or
    // fired.
    if (c >= f) return 0;

    const int seen = f - c;
    const int t = TerrainAt(x, y);
    int hide = HideTerrain(t);
    // Only a unit that stayed put gains from digging in, and only beyond what the terrain itself
    // is worth.
    if (!moved && unit->entrenchLevel > EntrenchTerrain(t)) ++hide;
    hide += unit->level + 10;
    if (UnitLeaderHasAbility(unit, POWER_HIDDEN)) hide += 2;
    hide = std::max(hide - profile, 0);
    const int margin = seen > hide ? 0 : hide - seen;
    int level = margin <= 2 ? 4 : margin <= 4 ? 3 : margin <= 6 ? 2 : margin <= 8 ? 1 : 0;
    // Moving and firing are added after the margin is judged, so a unit too well hidden to be seen
    // still reaches level 2 by firing.
    if (moved) level += 1;
    if (fired) level += 2;
    return uint8_t(std::min(level, 4));
}

uint8_t ComputeUnitSpotState(const UnitRecord* unit, int x, int y, bool moved, bool fired)
{
    return SpotStateAt(unit, x, y, moved, fired, true);
}

uint8_t PeekUnitSpotState(const UnitRecord* unit, int x, int y, bool moved, bool fired)
{
    return SpotStateAt(unit, x, y, moved, fired, false);
}

// Turns a unit's idle turn into entrenchment points and trades these for levels. Tanks stop at
// level 2, others at MAX_ENTRENCH_LEVEL. A unit that moved or has a free action gets nothing. True
// means that the turn was spent digging, even if no level was gained.
bool EntrenchUnit(UnitRecord* unit)
{
    if (!unit) return false;
    const int cls = CurrentEquipClass(unit);
    const int rate = EntrenchRate(cls);
    const bool tank = cls == CLASS_TANK;
    if (rate == 0 || (tank && unit->entrenchLevel >= 2) ||
        unit->entrenchLevel >= MAX_ENTRENCH_LEVEL ||
        (unit->flags & (UNIT_FLAG_MOVED | UNIT_FLAG_FREE_ACTION)))
        return false;
    const EquipRecord* e = UnitEquip(unit);
    const bool engineer = (e && (e->flags & EQUIP_ENGINEER_8)) ||
                          UnitLeaderHasAbility(unit, POWER_ENGINEER) ||
                          UnitHasAttachment(unit, ATTACHMENT_COMBAT_ENG);
    const int terrain = TerrainAt(unit->x, unit->y);
    // With rate 3, terrain 3 and level 2 the unit gains 3 * (3 + 1) + 2 = 14 points. An engineer's
    // 3 in place of 1 makes that 20.
    unit->entrenchPoints =
        uint8_t(unit->entrenchPoints + rate * (EntrenchTerrain(terrain) + (engineer ? 3 : 1)) +
                unit->level);
    for (;;) {
        // The levels cost 4, 13, 22, 31 and 40 points in turn. From level 0, 14 points buy level 1
        // and leave 10, which are kept for a later turn; 20 points buy two levels and leave 3. The
        // limits are tested again here because one gain can pay for several levels.
        const int threshold = 9 * unit->entrenchLevel + 4;
        if (unit->entrenchPoints < threshold || unit->entrenchLevel >= MAX_ENTRENCH_LEVEL ||
            (tank && unit->entrenchLevel >= 2))
            break;
        unit->entrenchPoints = uint8_t(unit->entrenchPoints - threshold);
        ++unit->entrenchLevel;
    }
    // Digging in uses up the turn, for firing as well as for moving.
    unit->flags |= UNIT_FLAG_DONE;
    unit->flags &= ~(UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT);
    return true;
}

void EntrenchPlayerUnits(int player)
{
    if (!IsActiveSlot(player)) return;
    for (UnitRecord& u : gUnits[player])
        if (IsOnMap(u)) EntrenchUnit(&u);
}

// Gives the player's units on the map a fresh turn: bombers are finished off first, then flags,
// move points and suppression are reset, and sight is worked out last for the whole side.
void StartPlayerTurnUnits(int player)
{
    if (!IsActiveSlot(player)) return;
    for (UnitRecord& u : gUnits[player]) {
        if (!IsOnMap(u)) continue;
        if (CurrentEquipClass(&u) == CLASS_TACTICAL_BOMBER) {
            // FinishAirMission takes its unit from this global. It may take the bomber off the
            // map, hence the second status test before the reset.
            gAirMissionUnit = &u;
            FinishAirMission();
            if (!IsOnMap(u)) continue;
        }
        u.flags &= ~(UNIT_FLAG_FIRE_SEEN | UNIT_FLAG_MOVE_SEEN | UNIT_FLAG_ATTACKED |
                     UNIT_FLAG_MOVED | UNIT_FLAG_DONE | UNIT_FLAG_EXTRA_ATTACK_USED |
                     UNIT_FLAG_FREE_ACTION | UNIT_FLAG_HOLD | UNIT_FLAG_SUPPORT_FIRED);
        u.flags |= UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT;
        ResetMovePoints(&u);
        // A unit's sight level is how well the other side sees it, the same on every
        // machine of a network game; the map drawing shows the viewer's own units
        // whatever their level, so nothing here depends on who watches.
        if (gLimitedAmmo && u.ammo == 0) u.flags &= ~UNIT_FLAG_MAY_FIRE;
        u.suppression = 0;
    }
    // Comes after the loop because the sight levels depend on the moved and fired flags cleared
    // there.
    RecomputeSpotting(player);
}

// A narrower reset than StartPlayerTurnUnits: DONE, HOLD, the two seen flags, suppression and the
// spotting map stay as they are, while the attacks received and the deploying flag are cleared.
void ResetPlayerUnitFlags(int player)
{
    if (!IsActiveSlot(player)) return;
    for (UnitRecord& u : gUnits[player]) {
        if (!IsOnMap(u)) continue;
        u.attacksReceived = 0;
        u.flags &= ~(UNIT_FLAG_MOVED | UNIT_FLAG_SUPPORT_FIRED | UNIT_FLAG_ATTACKED |
                     UNIT_FLAG_EXTRA_ATTACK_USED | UNIT_FLAG_FREE_ACTION | UNIT_FLAG_DEPLOYING);
        u.flags |= UNIT_FLAG_MAY_FIRE | UNIT_FLAG_MAY_ACT;
        ResetMovePoints(&u);
    }
}

// The last unit of a side is gone: the other side takes the victory hexes it still
// lacks and wins.
static void GiveVictoryToOtherSide(int lostSide)
{
    const int winner = 1 - lostSide;
    int p = -1;
    // The winner's first active slot receives the hexes. With no such slot no hex changes hands,
    // but the scenario still ends.
    for (int i = 0; i < MAX_PLAYERS && p < 0; ++i)
        if (IsActiveSlot(i) && SlotSide(i) == winner) p = i;
    if (p >= 0) {
        const int count = std::min<int>(gVictoryHexCount[winner], MAX_VICTORY_HEXES);
        for (int i = 0; i < count; ++i) {
            const VictoryHexEntry& v = gVictoryHexes[winner][i];
            if (!v.listed || v.column < 0 || v.row < 0 || v.column >= HEX_MAP_COLUMNS ||
                v.row >= HEX_MAP_ROWS)
                continue;
            uint32_t flags = gHexMap[v.row][v.column].hexFlags;
            const int owner = HexOwner(flags);
            // Hexes without an owner stay unowned.
            if (owner < 0 || owner == p) continue;
            flags = SetHexOwner(flags, p);
            // The side bit has to follow the new owner, since readers such as RecomputeSpotting
            // take the side from it.
            gHexMap[v.row][v.column].hexFlags = winner ? flags | HEX_SIDE : flags & ~HEX_SIDE;
        }
    }
    EndScenarioForSide(winner);
}

// Frees the unit's slot and mends what refers to it: leader, unit map, recon screen, selection and
// picture. The order matters, because the record must stay readable until the last listener has
// been told and is wiped only at the end. Without ANIMATE neither the recon screen nor the victory
// check is dealt with here.
void RemoveUnit(UnitRecord* unit, MoveAnimation animate, MessageOrigin fromMessage)
{
    if (!unit) return;
    UnitRecord* table = GetUnit(unit->player, unit->unitIx);
    if (!table) return;
    if (animate == ANIMATE) NotifyDisplay(&DisplayEvents::UnitExplodes, table);

    const int side = table->side;
    const int cls = CurrentEquipClass(table);
    const int x = table->x, y = table->y;
    const bool wasAir = [&] {
        const EquipRecord* e = UnitEquip(table);
        return e && e->medium == MEDIUM_AIR;
    }();
    // Both records are marked, as unit may be a copy. This comes before the recon recount, which
    // passes over units that are not on the map.
    unit->status = UNIT_STATUS_FREE;
    table->status = UNIT_STATUS_FREE;
    // leaderSlot counts from 1, with 0 for no leader, while FreeLeader takes an index from 0.
    if (table->leaderSlot) FreeLeader(table->player, table->leaderSlot - 1);

    // The unit map would otherwise still show the unit on its hex until the next fill.
    if (x < UNIT_MAP_SIZE && y < UNIT_MAP_SIZE) {
        UnitMapCell& c = gUnitMap[y][x];
        uint8_t& p = wasAir ? c.airPlayer : c.groundPlayer;
        uint8_t& u = wasAir ? c.airUnit : c.groundUnit;
        // Cleared only if the cell still names this unit, so that another unit entered there since
        // is not lost.
        if (p == table->player && u == table->unitIx) p = u = 0xFF;
    }

    if (animate == ANIMATE) {
        // An enemy recon unit's end lifts its screen, so units it hid from the current player may
        // come into view at once.
        if (cls == CLASS_RECON && IsActiveSlot(gCurrentPlayer) &&
            side != SlotSide(gCurrentPlayer)) {
            RecomputeReconCover(gCurrentPlayer);
            UpdateEnemySpotted(0);
            UpdateEnemySpotted(1);
        }
        if (IsSide(side) && CountSideUnitsOnMap(side) == 0) GiveVictoryToOtherSide(side);
    }

    // A removed active unit is deselected. If another unit is active, its move maps are filled
    // again, since the freed hex can change where it may go.
    if (gActiveUnit >= 0) {
        if (table->player == gCurrentPlayer && table->unitIx == gActiveUnit)
            DeselectUnit();
        else if (UnitRecord* active = GetUnit(gCurrentPlayer, gActiveUnit))
            FillMoveMaps(active, 255, 255);
    }

    NotifyDisplay(&DisplayEvents::UnitRemoved, table);
    // The display made the unit's picture when the unit was made (Unit.cpp) and gives it
    // back here, so that its table never runs out.
    NotifyDisplay(&DisplayEvents::UnitPictureReleased, table);
    table->mapObject = -1;
    unit->mapObject = -1;
    // Sent before the wipe below, because unit may be the table record itself.
    if (fromMessage == MADE_HERE) NotifySenders(&SenderEvents::UnitDestroyed, unit, animate);
    // A free slot holds nothing of the unit that stood in it: every machine then holds the
    // same table whatever units it had before. A caller's copy keeps what it read.
    *table = UnitRecord{};
}

static bool IsActiveUnitOfCurrentPlayer(const UnitRecord* unit)
{
    return unit && gActiveUnit >= 0 && unit->player == gCurrentPlayer &&
           unit->unitIx == gActiveUnit;
}

// Records the active unit's state as the point an undo returns to. For a unit other than the
// current player's active one it does nothing, so the earlier snapshot stands.
void SaveUndoState(UnitRecord* unit)
{
    if (!IsActiveUnitOfCurrentPlayer(unit)) return;
    // Emptied first so that captured and the prestige of an earlier move cannot be undone along
    // with this one.
    gMoveUndo = MoveUndoSnapshot{};
    // Where the unit's picture stands.
    NotifyDisplay(&DisplayEvents::UndoStateSaved, unit);
    // The unit's own facing, which every machine holds alike (a picture may show another
    // for a while): the undo message carries it to the others.
    gMoveUndo.objectFacing = unit->facing;
    gMoveUndo.currentEquip = unit->currentEquip;
    gMoveUndo.equipIds[0] = unit->equipIds[0];
    gMoveUndo.equipIds[1] = unit->equipIds[1];
    gMoveUndo.x = unit->x;
    gMoveUndo.y = unit->y;
    gMoveUndo.movePoints = unit->movePoints;
    gMoveUndo.entrenchLevel = unit->entrenchLevel;
    gMoveUndo.entrenchPoints = unit->entrenchPoints;
    gMoveUndo.flags = unit->flags;
}

// The fields are unsigned, so the upper bounds suffice. The captured hex is judged only when
// captured is set; otherwise its coordinates mean nothing.
bool IsValidMoveUndo(const MoveUndoSnapshot& s)
{
    if (s.x >= HEX_MAP_COLUMNS || s.y >= HEX_MAP_ROWS) return false;
    if (s.captured && (s.capturedX >= HEX_MAP_COLUMNS || s.capturedY >= HEX_MAP_ROWS)) return false;
    return s.currentEquip < MAX_EQUIPMENT && s.equipIds[0] < MAX_EQUIPMENT &&
           s.equipIds[1] < MAX_EQUIPMENT;
}

// Puts the unit back and, if the move took a hex, also the hex and the prestige paid for it. It
// does not look at gUndoAvailable; whether an undo is allowed is for the caller to ask.
uint8_t RestoreUndoState(UnitRecord* unit)
{
    if (!unit || !IsValidMoveUndo(gMoveUndo)) return 0;
    unit->x = gMoveUndo.x;
    unit->y = gMoveUndo.y;
    unit->entrenchLevel = gMoveUndo.entrenchLevel;
    unit->entrenchPoints = gMoveUndo.entrenchPoints;
    unit->flags = gMoveUndo.flags;
    unit->equipIds[0] = gMoveUndo.equipIds[0];
    unit->equipIds[1] = gMoveUndo.equipIds[1];
    unit->movePoints = gMoveUndo.movePoints;
    SetUnitCurrentEquip(*unit, gMoveUndo.currentEquip);
    // Keeps the facing within 0 to 15 whatever the snapshot held.
    unit->facing = int16_t(gMoveUndo.objectFacing & 15);
    NotifyDisplay(&DisplayEvents::UndoStateRestored, unit);
    if (gMoveUndo.captured) {
        if (!(gMoveUndo.capturedBefore.hexFlags & HEX_CAPTURED))
            CountDossierCapture(1, unit->player);
        // The whole hex record goes back, so owner, side and captured mark return together.
        gHexMap[gMoveUndo.capturedY][gMoveUndo.capturedX] = gMoveUndo.capturedBefore;
        // Mode 1 subtracts: the prestige the capture paid is taken from the player on turn.
        if (IsValidPlayer(gCurrentPlayer) && gMoveUndo.capturePrestige > 0)
            ChangePrestige(uint16_t(gMoveUndo.capturePrestige), gCurrentPlayer, 1);
    }
    return 1;
}

// The moved or acting unit has used up its move.
static void MarkMoved(UnitRecord* unit)
{
    unit->flags |= UNIT_FLAG_MOVED | UNIT_FLAG_MOVE_SEEN;
    unit->flags &= ~(UNIT_FLAG_FIRE_SEEN | UNIT_FLAG_MAY_ACT);
}

// Marks what the unit saw on its way. Aircraft look only from the end hex, and not even there with
// UNIT_FLAG_NO_END_SPOT; other units look from each hex of the stored path. Without a valid path
// slot the end hex has to do.
static void SpotAlongPath(UnitRecord* unit)
{
    const int range = GetSpottingRange(unit, false);
    const int side = unit->side;
    const EquipRecord* e = UnitEquip(unit);
    if (e && e->medium == MEDIUM_AIR) {
        if (!(unit->flags & UNIT_FLAG_NO_END_SPOT))
            SpotAround(range, unit->x, unit->y, side, 2, nullptr, unit->level);
        return;
    }
    const int slot = unit->pathSlot;
    if (slot >= MOVE_PATH_SLOTS) {
        SpotAround(range, unit->x, unit->y, side, 2, nullptr, unit->level);
        return;
    }
    // The length is itself the last index, as entry 0 counts too: a length of 3 reads entries 0 to
    // 3.
    const int last = std::min<int>(gUnitPathLength[slot], MOVE_PATH_ENTRIES - 1);
    for (int i = 0; i <= last; ++i)
        SpotAround(range, gUnitPathHexes[slot][i].x, gUnitPathHexes[slot][i].y, side, 2, nullptr,
                   unit->level);
}

// Closes a move (afterMove) or another action. Sight and remaining points are settled first, then
// the flags, the move maps, the capture with its victory check, and last the fights the move ran
// into. Each later step relies on the earlier ones: the points are read from the move map before
// it is filled anew.
void EndUnitAction(UnitRecord* unit, bool afterMove, MessageOrigin fromMessage)
{
    if (!unit) return;
    NotifyDisplay(&DisplayEvents::UnitActionEnds, afterMove);
    unit->flags &= ~UNIT_FLAG_DEPLOYING;

    if (afterMove) {
        unit->flags &= ~(UNIT_FLAG_BRIDGE | UNIT_FLAG_FREE_ACTION);
        SpotAlongPath(unit);
        // Newly seen enemies make the move final, since taking it back would leave the player with
        // what it revealed.
        if (UpdateEnemySpotted(unit->side))
            CloseUndo(UNDO_ENEMY_FOUND);
        else
            gUndoAvailable = 1;
        UpdateEnemySpotted(1 - unit->side);
        UpdateUnitSpotted(unit);

        // The points the movement map gave the end hex, less the one the map keeps in
        // hand; an end hex the map never reached leaves nothing.
        int v = 0;
        if (unit->x < UNIT_MAP_SIZE && unit->y < UNIT_MAP_SIZE) {
            const uint16_t mv = gUnitMap[unit->y][unit->x].moveValue;
            if (mv != MOVE_BLOCKED && !(mv & MOVE_NOT_REACHED)) v = mv & MOVE_POINTS_MASK;
        }
        // A map value of 4 leaves 3 points; a value of 1 or 0 leaves none and ends the move.
        if (v <= 1) {
            unit->movePoints = 0;
            MarkMoved(unit);
        } else {
            unit->movePoints = uint8_t(v - 1);
            // Recon units and those with this leader power may move on with the points left.
            // Others are marked as moved although movePoints keeps the rest.
            if (CurrentEquipClass(unit) == CLASS_RECON ||
                UnitLeaderHasAbility(unit, POWER_KEEP_MOVING)) {
                if (!(unit->flags & UNIT_FLAG_DONE)) unit->flags |= UNIT_FLAG_MAY_ACT;
            } else {
                MarkMoved(unit);
            }
        }
    } else if (unit->flags & UNIT_FLAG_FREE_ACTION) {
        // Its target was destroyed: the attack did not use up the unit's turn.
        if (unit->movePoints == 0) {
            unit->flags |= UNIT_FLAG_MOVED;
            unit->flags &= ~UNIT_FLAG_MAY_ACT;
        } else {
            unit->flags &= ~UNIT_FLAG_MOVED;
            unit->flags |= UNIT_FLAG_MAY_ACT;
        }
        unit->flags &= ~(UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED);
        if (!gLimitedAmmo || unit->ammo > 0) unit->flags |= UNIT_FLAG_MAY_FIRE;
        // A new snapshot at this point keeps a later undo from reaching back before the attack.
        SaveUndoState(unit);
    }

    // Having both moved and attacked, the unit is finished. If the snapshot already holds
    // ATTACKED, the attack came before the move, and this step neither finishes the unit nor
    // closes the undo.
    if ((unit->flags & UNIT_FLAG_ATTACKED) && (unit->flags & UNIT_FLAG_MOVED) &&
        !(gMoveUndo.flags & UNIT_FLAG_ATTACKED)) {
        unit->flags |= UNIT_FLAG_DONE;
        unit->flags &= ~UNIT_FLAG_MAY_FIRE;
        CloseUndo(UNDO_ATTACKED);
    }
    if (unit->flags & UNIT_FLAG_MOVED) unit->flags &= ~UNIT_FLAG_MAY_ACT;

    // Filled only now, because the unit's position, points and flags are final for this step.
    FillMoveMaps(unit, 255, 255);
    NotifyScreens(&ScreenEvents::UnitActionSettled);

    if (CaptureHex(unit, fromMessage)) {
        CloseUndo(UNDO_HEX_TAKEN);
        const uint8_t outcome = CheckVictory();
        // 255 means that nothing is decided yet. Any other outcome ends the scenario, and no
        // ambush is fought after it.
        if (outcome != 255) {
            EndScenarioForSide(unit->side);
            return;
        }
    }

    if (gAmbush.active && fromMessage == MADE_HERE) {
        UnitRecord* enemy = GetUnit(gAmbush.player, gAmbush.unitIx);
        if (enemy && enemy->status == UNIT_STATUS_ON_MAP &&
            CanAttack(enemy, unit, 0, ATTACKING, AMBUSH, NOT_CLOSE_COMBAT)) {
            NotifyDisplay(&DisplayEvents::UnitsFaceEachOther, unit, enemy);
            if (PerformAttack(unit, enemy, 0, AMBUSH, RESOLVE, VERBOSE, RECORD_DICE, MADE_HERE)) {
                CloseUndo(UNDO_AMBUSHED);
                NotifyScreens(&ScreenEvents::AmbushFought);
                // The active unit is looked up afresh, as the ambush may have destroyed it.
                if (gActiveUnit >= 0)
                    if (UnitRecord* active = GetUnit(gCurrentPlayer, gActiveUnit))
                        FillMoveMaps(active, 255, 255);
            }
        }
    }

    if (gActiveUnit >= 0 && gAirStopped && (fromMessage == MADE_HERE || gDiceReplay))
        FireHiddenADA(false, fromMessage);

    NotifyScreens(&ScreenEvents::UnitActionEnded);
    // Cleared last because the ambush and air defence steps above read them; the next action must
    // not inherit them.
    gAmbush = {0, 0, 0};
    gAirStopped = 0;
}

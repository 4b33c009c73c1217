#include "netpeer/Repertoire.h"

#include <cstdio>

#include "data/Equip.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "rules/Airmission.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Place.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "shell/Deploy.h"
#include "shell/Mapclick.h"
#include "rules/PurchaseRules.h"
#include "support/MapPoint.h"
#include "support/RulesActions.h"

namespace {

// Catalogue numbers of the data set.
constexpr int EQ_US_INFANTRY = 1, EQ_M1A1 = 7, EQ_TOR = 70;
constexpr int WEST = 0, EAST = 1;
// The west's airfield, and a second supply source laid down for the air transport to
// fly to.
constexpr int AIRFIELD_X = 1, AIRFIELD_Y = 10;
constexpr int DEPOT_X = 2, DEPOT_Y = 17;
// Enemy air defence: one in sight for the strike, one hidden beside the drop zone.
constexpr int SEEN_AD_X = 22, SEEN_AD_Y = 3;
constexpr int HIDDEN_AD_X = 9, HIDDEN_AD_Y = 16;

UnitRecord* At(int x, int y, int layer)
{
    if (!IsHexOnMap(x, y)) return nullptr;
    const UnitMapCell& c = gUnitMap[y][x];
    const int player = layer ? c.airPlayer : c.groundPlayer;
    const int ix = layer ? c.airUnit : c.groundUnit;
    if (player >= MAX_PLAYERS) return nullptr;
    UnitRecord* u = GetUnit(player, ix);
    return u && u->status == UNIT_STATUS_ON_MAP ? u : nullptr;
}

// A unit the scenario could have held: bought and put down without a message.
UnitRecord* Put(int player, int equipment, int x, int y, int sight)
{
    if (At(x, y, 0)) return nullptr;
    PurchaseRequest r = gDefaultPurchaseRequest;
    r.equipment = uint16_t(equipment);
    r.player = uint16_t(player);
    r.fromMessage = 1;
    const int16_t ix = BuyUnit(r);
    if (ix < 0) return nullptr;
    UnitRecord* u = GetUnit(player, ix);
    if (!PlaceUnit(x, y, u, SKIP_TEST, NO_MESSAGE, NO_SPOTTING)) return nullptr;
    RemoveFromPlaceTable(ix);
    u->flags |= UNIT_FLAG_MAY_ACT | UNIT_FLAG_MAY_FIRE;
    SetUnitSightLevel(*u, sight);
    RebuildUnitMap();
    return u;
}

int gDepot2X = -1, gDepot2Y = -1;
bool (*gClose)() = nullptr;
void (*gNote)(const char*) = nullptr;

void Note(const char* what)
{
    if (gNote) gNote(what);
}

// A unit bought by the player on turn, as the purchase screen buys it.
UnitRecord* Buy(int equipment)
{
    PurchaseRequest r = gDefaultPurchaseRequest;
    r.equipment = uint16_t(equipment);
    r.player = uint16_t(gCurrentPlayer);
    const int16_t ix = BuyUnit(r);
    return ix < 0 ? nullptr : GetUnit(gCurrentPlayer, ix);
}

// A waiting unit put on the map by the deployment panel, from its opening to its end
// (the selection comes with the end): the panel opens on the player's waiting units, the
// unit is chosen in its list and the player clicks the wanted hex when the unit may go
// there, else the first hex it may. The copies are compared once with the panel still
// open, and again after its end.
bool Deploy(UnitRecord* u, int wantX, int wantY)
{
    gGameMode = MODE_DEPLOY;
    InitDeployScreen(int16_t(gCurrentPlayer));
    int x = -1, y = -1;
    if (CanPlaceUnit(wantX, wantY, u) && !At(wantX, wantY, 0)) {
        x = wantX;
        y = wantY;
    }
    for (int row = 1; x < 0 && row < gMapRows - 1; ++row)
        for (int col = 1; x < 0 && col < gMapColumns - 1; ++col)
            if (CanPlaceUnit(col, row, u) && !At(col, row, 0)) {
                x = col;
                y = row;
            }
    int sx = 0, sy = 0;
    if (x >= 0 && HexScreenPoint(x, y, sx, sy)) {
        gPlaceSelected = u->unitIx;
        // The player turned the facing before he placed it; the other copy has its own.
        gDeployFacing = 11;
        gMouseX = sx;
        gMouseY = sy;
        DeployMapClick();
        if (u->status == UNIT_STATUS_ON_MAP && gClose && !gClose()) return false;
    }
    EndDeployment();
    if (gGameMode != MODE_MAIN_MAP) gGameMode = MODE_MAIN_MAP;
    return u->status == UNIT_STATUS_ON_MAP;
}

// A move by the map click's entry point to the first reachable hex that test() takes.
template <typename Test> bool MoveWhere(UnitRecord* u, Test test)
{
    if (!u || !SetUnitActive(u->player, u->unitIx, KEEP_VIEW, MADE_HERE)) return false;
    FillMoveMaps(u, 255, 255);
    for (int row = 1; row < gMapRows - 1; ++row)
        for (int col = 1; col < gMapColumns - 1; ++col) {
            if ((col == u->x && row == u->y) || GetHexMoveValue(col, row) == 255) continue;
            if (At(col, row, 0) || At(col, row, 1) || !test(col, row)) continue;
            return MoveUnitComplete(u, col, row, SEND_MESSAGE, MADE_HERE) != 0;
        }
    return false;
}

bool Done(bool did, const char* what)
{
    if (!did) {
        Note(what);
        return true;
    }
    return gClose();
}

bool GroundMayAct(const UnitRecord& u)
{
    return u.status == UNIT_STATUS_ON_MAP && IsGroundUnit(u) && (u.flags & UNIT_FLAG_MAY_ACT) &&
           !(u.flags & (UNIT_FLAG_MOVED | UNIT_FLAG_DONE));
}

// Flies one mission of that kind: at a target beside wantX/wantY when one is legal there,
// else at the first legal target.
bool FlyMission(int type, UnitRecord* cargo, int wantX, int wantY)
{
    const int player = gCurrentPlayer;
    if (!CanFlyAirMission(cargo, type, player)) return false;
    if (cargo && !SetUnitActive(player, cargo->unitIx, KEEP_VIEW, MADE_HERE)) return false;
    StartAirMission(player, type, cargo, MADE_HERE);
    if (!gAirMissionUnit) return false;
    int tx = -1, ty = -1;
    for (int pass = 0; pass < 2 && tx < 0; ++pass)
        for (int row = 0; tx < 0 && row < gMapRows; ++row)
            for (int col = 0; tx < 0 && col < gMapColumns; ++col) {
                if (pass == 0 && (wantX < 0 || HexDistance(col, row, wantX, wantY) != 1)) continue;
                if (IsLegalAirMissionTarget(col, row, gAirMissionUnit)) {
                    tx = col;
                    ty = row;
                }
            }
    if (tx < 0 || !DoTheAirMission(tx, ty, MADE_HERE)) {
        CancelAirMission();
        return false;
    }
    if (gGameMode != MODE_MAIN_MAP && gGameMode != MODE_WINNER) gGameMode = MODE_MAIN_MAP;
    return true;
}

} // namespace

void PrepareRepertoire()
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active) continue;
        gPrestige[p] = 30000;
        gScenarioPlayers[p].airPoints = 200;
        gScenarioPlayers[p].airTransports = 4;
    }
    // Trigger hexes wherever the enemy holds, for the whole game.
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x) {
            const uint32_t f = gHexMap[y][x].hexFlags;
            if (HexOwner(f) >= 0) gHexMap[y][x].hexFlags = f | HexTriggerZone(1 - HexSide(f));
        }
    gScenarioHeader.triggerEndTurn[0] = gScenarioHeader.triggerEndTurn[1] = 50;
    // An enemy hex beside the west's last ground unit, for a capture within one move.
    for (int i = MAX_UNITS_PER_PLAYER - 1; i >= 0; --i) {
        const UnitRecord& u = gUnits[WEST][i];
        if (u.status != UNIT_STATUS_ON_MAP || !IsGroundUnit(u)) continue;
        bool marked = false;
        for (uint8_t dir : kHexNeighbourDirections) {
            int x = u.x, y = u.y;
            if (!StepHex(dir, x, y) || !IsHexOnMap(x, y) || At(x, y, 0)) continue;
            if (GetHexTerrain(x, y) == TERRAIN_OCEAN) continue;
            uint32_t f = SetHexOwner(gHexMap[y][x].hexFlags, EAST);
            f = gPlayerTable[EAST].side ? (f | HEX_SIDE) : (f & ~HEX_SIDE);
            gHexMap[y][x].hexFlags = f | HexTriggerZone(u.side);
            marked = true;
            break;
        }
        if (marked) break;
    }
    gMapHexes[DEPOT_Y][DEPOT_X].terrain = TERRAIN_AIRFIELD;
    BuildAirfieldList();
    // A third airfield beside it, for the transported infantry to land on.
    gDepot2X = gDepot2Y = -1;
    for (uint8_t dir : kHexNeighbourDirections) {
        int x = DEPOT_X, y = DEPOT_Y;
        if (!StepHex(dir, x, y) || !IsHexOnMap(x, y) || At(x, y, 0) || At(x, y, 1)) continue;
        const uint8_t terrain = gMapHexes[y][x].terrain;
        if (terrain == TERRAIN_OCEAN) continue;
        gMapHexes[y][x].terrain = TERRAIN_AIRFIELD;
        BuildAirfieldList();
        if (IsOwnSupplySource(x, y, WEST)) {
            gDepot2X = x;
            gDepot2Y = y;
            break;
        }
        gMapHexes[y][x].terrain = terrain;
        BuildAirfieldList();
    }
    Put(EAST, EQ_TOR, SEEN_AD_X, SEEN_AD_Y, 4);
    if (UnitRecord* ad = Put(EAST, EQ_TOR, HIDDEN_AD_X, HIDDEN_AD_Y, 0)) ad->strength = 1;
    // One worn unit of the west, away from the enemy, for the replacements.
    for (UnitRecord& u : gUnits[WEST])
        if (u.status == UNIT_STATUS_ON_MAP && IsGroundUnit(u) && u.strength >= 8 &&
            !AdjacentTarget(u)) {
            u.strength = uint8_t(u.strength - 5);
            break;
        }
    RebuildUnitMap();
}

bool PlayRepertoire(bool (*close)(), void (*note)(const char* what))
{
    gClose = close;
    gNote = note;
    const int me = gCurrentPlayer;

    // The fighter over the airfield makes room for the transports.
    if (UnitRecord* fighter = At(AIRFIELD_X, AIRFIELD_Y, 1))
        if (!Done(MoveWhere(
                      fighter,
                      [](int x, int y) { return HexDistance(x, y, AIRFIELD_X, AIRFIELD_Y) >= 3; }),
                  "move the fighter"))
            return false;

    // Bought, put down at the airfield, picked up and put down again.
    UnitRecord* a = Buy(EQ_US_INFANTRY);
    if (!Done(a != nullptr, "purchase")) return false;
    if (a) {
        if (!Done(Deploy(a, AIRFIELD_X, AIRFIELD_Y), "place")) return false;
        const bool picked = PickUpUnit(a, MADE_HERE);
        RebuildUnitMap();
        if (!Done(picked, "pick up")) return false;
        if (!Done(Deploy(a, AIRFIELD_X, AIRFIELD_Y), "place again")) return false;
        // Aboard an aircraft at the airfield, flown to the other airfield and down there.
        if (!Done(EmbarkUnit(a, MADE_HERE), "embark")) return false;
        RebuildUnitMap();
        if (!Done(MoveWhere(a, [](int x, int y) { return x == gDepot2X && y == gDepot2Y; }),
                  "fly the transport"))
            return false;
        bool down = false;
        if (FindDisembarkHexes(a)) {
            int i = gDisembarkHexCount - 1;
            down = DisembarkUnit(a, gDisembarkHexes[i].x, gDisembarkHexes[i].y, MADE_HERE);
            RebuildUnitMap();
        }
        if (!Done(down, "disembark")) return false;
    }
    // Bought and sold again while it waits.
    UnitRecord* spare = Buy(EQ_US_INFANTRY);
    if (!Done(spare && SellWaitingUnit(spare) > 0, "sell")) return false;

    // A change of mount: the first unit that may change between its own equipment and
    // its transport where it stands.
    bool mounted = false;
    for (UnitRecord& u : gUnits[me]) {
        if (u.status != UNIT_STATUS_ON_MAP || u.equipIds[1] == 0) continue;
        const int slot = u.currentEquip == u.equipIds[1] ? 0 : 1;
        if (!CanSwitchEquipment(&u, slot) || GetHexTerrain(u.x, u.y) == TERRAIN_AIRFIELD) continue;
        SwitchUnitEquipment(&u, slot, SEND_MESSAGE);
        mounted = true;
        break;
    }
    if (!Done(mounted, "change mount")) return false;

    // Replacements for the worn unit.
    bool reinforced = false;
    for (UnitRecord& u : gUnits[me])
        if (u.status == UNIT_STATUS_ON_MAP && CanReinforceUnit(&u)) {
            ReinforceUnit(&u, MADE_HERE);
            reinforced = true;
            break;
        }
    if (!Done(reinforced, "replacements")) return false;

    // A move taken back.
    UnitRecord* mover = nullptr;
    for (UnitRecord& u : gUnits[me])
        if (GroundMayAct(u) && &u != a) {
            mover = &u;
            break;
        }
    const bool moved = MoveWhere(mover, [mover](int x, int y) {
        return !(gHexMap[y][x].hexFlags & HexTriggerZone(mover->side));
    });
    if (!Done(moved, "move to take back")) return false;
    if (moved && !Done(CanUndoMove() && UndoMove(mover, MADE_HERE), "undo")) return false;

    // A capture: a unit moves onto a hex the enemy holds.
    bool captured = false;
    for (UnitRecord& u : gUnits[me]) {
        if (!GroundMayAct(u) || &u == mover) continue;
        const uint32_t zone = HexTriggerZone(u.side);
        if (MoveWhere(&u, [zone](int x, int y) { return (gHexMap[y][x].hexFlags & zone) != 0; })) {
            captured = true;
            break;
        }
    }
    if (!Done(captured, "capture")) return false;

    // An engineer beside a bridge blows it.
    bool blown = false;
    const int picture = gMapRecord.mapPicture;
    for (UnitRecord& u : gUnits[me]) {
        if (blown || !GroundMayAct(u)) continue;
        const EquipRecord* e = UnitEquip(&u);
        if (!e || !(e->flags & (EQUIP_ENGINEER_1 | EQUIP_ENGINEER_2))) continue;
        for (int i = 0;
             !blown && picture >= 0 && picture < MAP_OBJECT_PICTURES && i < MAP_OBJECTS_PER_PICTURE;
             ++i) {
            const int bx = gMapObjectTable[picture][i].hexColumn,
                      by = gMapObjectTable[picture][i].hexRow;
            if (FindMapObjectAt(bx, by) != i || gMapObjectState[i]) continue;
            if (HexDistance(u.x, u.y, bx, by) != 1 &&
                !(MoveWhere(&u,
                            [bx, by](int x, int y) { return HexDistance(x, y, bx, by) == 1; }) &&
                  gClose()))
                continue;
            blown = DemolishBridge(&u, bx, by, MADE_HERE) != 0;
        }
    }
    if (!Done(blown, "bridge")) return false;

    // Every kind of air mission; the airborne one meets the hidden air defence.
    UnitRecord* para = Buy(EQ_US_INFANTRY);
    if (para && !Deploy(para, 5, 15)) para = nullptr;
    if (para && !gClose()) return false;
    UnitRecord* tank = Buy(EQ_M1A1);
    if (tank && !Deploy(tank, AIRFIELD_X, AIRFIELD_Y)) tank = nullptr;
    if (tank && !gClose()) return false;
    struct Mission {
        int type;
        UnitRecord* cargo;
        int nearX, nearY;
        const char* what;
    } const missions[] = {
        {AIR_MISSION_RECON, nullptr, -1, -1, "recon"},
        {AIR_MISSION_STRIKE, nullptr, -1, -1, "strike"},
        {AIR_MISSION_ATTACK, nullptr, -1, -1, "attack"},
        {AIR_MISSION_PATROL, nullptr, -1, -1, "patrol"},
        {AIR_MISSION_COVER, nullptr, -1, -1, "cover"},
        {AIR_MISSION_AIRBORNE, para, HIDDEN_AD_X, HIDDEN_AD_Y, "airborne"},
        {AIR_MISSION_AIR_TRANSPORT, tank, DEPOT_X, DEPOT_Y, "air transport"},
    };
    for (const Mission& m : missions)
        if (!Done(FlyMission(m.type, m.cargo, m.nearX, m.nearY), m.what)) return false;

    // A unit disbanded on the map.
    bool disbanded = false;
    if (a && a->status == UNIT_STATUS_ON_MAP) {
        RemoveUnit(a, ANIMATE, MADE_HERE);
        disbanded = true;
    }
    return Done(disbanded, "disband");
}

// The computer opponent's air missions: strikes on enemy air defence, reconnaissance for
// its artillery, attacks on identified units that the prediction shows destroyed, and
// attacks on strong identified units near its own strong units. They use the mission
// functions directly: no mission screen, no planning counts and no mission message.
#include <cstdint>

#include "ai/Ai.h"
#include "data/Equip.h"
#include "rules/Airmission.h"
#include "rules/Airpower.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"

namespace {

constexpr int SIGHT_SPOTTED = 2;
constexpr int SIGHT_SEEN = 3;
constexpr int SIGHT_IDENTIFIED = 4;
// Strikes on air defence start only from this many points.
constexpr int STRIKE_START_POINTS = 15;
// A mission that leaves fewer points than this ends the phase; attacks need it to start.
constexpr int MISSION_RESERVE_POINTS = 10;
// A unit this strong or weaker is no covered-strike target and gives no cover.
constexpr int STRONG_UNIT = 7;
constexpr int COVER_DISTANCE = 5;

int AirPoints(int player)
{
    return gScenarioPlayers[player].airPoints;
}

bool MayFly(int player, int type)
{
    return IsActiveSlot(player) && CanFlyAirMission(nullptr, type, player);
}

bool IsEnemyPlayer(int player, int other)
{
    return IsActiveSlot(other) && gPlayerTable[other].side != gPlayerTable[player].side;
}

bool OnMap(const UnitRecord& u)
{
    return u.status == UNIT_STATUS_ON_MAP;
}

// The layer the map shows while a flight aims at a target: the target's own, so that
// the legality test and the strike pick the unit that was checked. Given back when the
// flight is over.
class TargetLayer {
  public:
    explicit TargetLayer(const UnitRecord& target) : m_kept(gAirLayer)
    {
        const EquipRecord* e = UnitEquip(&target);
        gAirLayer = e && e->medium != MEDIUM_SURFACE ? 1 : 0;
    }
    ~TargetLayer() { gAirLayer = m_kept; }
    TargetLayer(const TargetLayer&) = delete;
    TargetLayer& operator=(const TargetLayer&) = delete;

  private:
    uint8_t m_kept;
};

// A mission aircraft that will not fly goes without an explosion and without a message:
// its purchase was never sent either.
void DropAircraft()
{
    if (!gAirMissionUnit) return;
    DeselectUnit();
    RemoveUnit(gAirMissionUnit, NO_ANIMATION, THIS_MACHINE_ONLY);
    gAirMissionUnit = nullptr;
}

enum Attempt {
    ATTEMPT_STOP,   // no aircraft, or an illegal target: the whole phase ends
    ATTEMPT_SKIP,   // the target was refused: on to the next unit
    ATTEMPT_FAILED, // paid, but the aircraft did not enter the map
    ATTEMPT_FLOWN,  // the aircraft entered and flew the mission
};

// Create and legality; null when the phase ends.
UnitRecord* PrepareAircraft(int player, int type, int x, int y)
{
    gAirMissionUnit = CreateAirMissionUnit(player, type);
    if (!gAirMissionUnit) return nullptr;
    if (!IsLegalAirMissionTarget(x, y, gAirMissionUnit)) {
        DropAircraft();
        return nullptr;
    }
    return gAirMissionUnit;
}

// The test of the aircraft against the target from the target's hex, before it is on
// the map; the preview flag lets the aircraft load as a combatant. keepPreview leaves
// the flag set for a prediction that follows.
bool CheckTarget(UnitRecord* aircraft, UnitRecord* target, bool keepPreview)
{
    gAirStrikePreview = 1;
    aircraft->x = target->x;
    aircraft->y = target->y;
    const bool ok = CanAttack(aircraft, target, 0, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT) != 0;
    if (!ok || !keepPreview) gAirStrikePreview = 0;
    if (!ok) DropAircraft();
    return ok;
}

Attempt Fly(int player, int type, int x, int y)
{
    SpendAirMissionPoints(player, type);
    if (!EnterMissionAircraft(x, y, MADE_HERE)) return ATTEMPT_FAILED;
    if (type == AIR_MISSION_RECON)
        FlyReconMission(MADE_HERE);
    else
        FlyStrikeMission(x, y, MADE_HERE);
    return ATTEMPT_FLOWN;
}

// Create, legality, check and fly against one target.
Attempt StrikeTarget(int player, int type, UnitRecord& target)
{
    const int x = target.x, y = target.y;
    const TargetLayer layer(target);
    UnitRecord* aircraft = PrepareAircraft(player, type, x, y);
    if (!aircraft) return ATTEMPT_STOP;
    if (!CheckTarget(aircraft, &target, false)) return ATTEMPT_SKIP;
    return Fly(player, type, x, y);
}

bool StillAirDefenceTarget(const UnitRecord& u)
{
    return OnMap(u) && UnitSightLevel(u) >= SIGHT_SEEN &&
           CurrentEquipClass(&u) == CLASS_AIR_DEFENSE;
}

bool OpenTarget(int player, const UnitRecord& u)
{
    return !IsHexCoveredByAirDefence(u.x, u.y, gPlayerTable[player].side);
}

// An own artillery unit has the hex within its range.
bool InOwnArtilleryReach(int player, int x, int y)
{
    for (const UnitRecord& a : gUnits[player])
        if (OnMap(a) && CurrentEquipClass(&a) == CLASS_ARTILLERY &&
            ApproxDistance(a.x, a.y, x, y) < GetUnitRange(&a))
            return true;
    return false;
}

bool ReconTarget(int player, const UnitRecord& u)
{
    if (!OnMap(u)) return false;
    const int wanted = CurrentEquipClass(&u) == CLASS_ARTILLERY ? SIGHT_SEEN : SIGHT_SPOTTED;
    return UnitSightLevel(u) == wanted && InOwnArtilleryReach(player, u.x, u.y) &&
           OpenTarget(player, u);
}

// One reconnaissance search: true when it led to a flight.
bool SearchRecon(int player)
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsEnemyPlayer(player, p)) continue;
        for (UnitRecord& u : gUnits[p]) {
            if (!ReconTarget(player, u)) continue;
            const TargetLayer layer(u);
            if (!PrepareAircraft(player, AIR_MISSION_RECON, u.x, u.y)) return false;
            return Fly(player, AIR_MISSION_RECON, u.x, u.y) == ATTEMPT_FLOWN;
        }
    }
    return false;
}

} // namespace

uint8_t HasCoverUnitNear(int player, int x, int y, int distance)
{
    if (!IsValidPlayer(player)) return 0;
    for (const UnitRecord& u : gUnits[player]) {
        if (!OnMap(u) || u.strength <= STRONG_UNIT) continue;
        const int c = CurrentEquipClass(&u);
        if (c != CLASS_HELICOPTER && c != CLASS_TANK && c != CLASS_INFANTRY) continue;
        if (ApproxDistance(u.x, u.y, x, y) <= distance) return 1;
    }
    return 0;
}

void AiFlyAirMission1(int player)
{
    if (!gFogOfWar) return;
    while (MayFly(player, AIR_MISSION_RECON) &&
           AirPoints(player) >= gAirMissionCosts[AIR_MISSION_RECON]) {
        if (!SearchRecon(player)) return;
    }
}

void AiFlyAirMission4(int player)
{
    if (!MayFly(player, AIR_MISSION_STRIKE) || AirPoints(player) < STRIKE_START_POINTS) return;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsEnemyPlayer(player, p)) continue;
        for (UnitRecord& u : gUnits[p]) {
            // The same unit is struck again while it stays a target and points last; a
            // flight that cannot start ends the attempts on it.
            while (StillAirDefenceTarget(u)) {
                const Attempt a = StrikeTarget(player, AIR_MISSION_STRIKE, u);
                if (a == ATTEMPT_STOP) return;
                if (a == ATTEMPT_SKIP) break;
                if (AirPoints(player) < MISSION_RESERVE_POINTS) return;
                if (a == ATTEMPT_FAILED) break;
            }
        }
    }
}

void AiFlyAirMission5(int player)
{
    if (!MayFly(player, AIR_MISSION_ATTACK) || AirPoints(player) < MISSION_RESERVE_POINTS) return;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsEnemyPlayer(player, p)) continue;
        for (UnitRecord& u : gUnits[p]) {
            if (!OnMap(u) || UnitSightLevel(u) != SIGHT_IDENTIFIED || !OpenTarget(player, u))
                continue;
            const int x = u.x, y = u.y;
            const TargetLayer layer(u);
            UnitRecord* aircraft = PrepareAircraft(player, AIR_MISSION_ATTACK, x, y);
            if (!aircraft) return;
            if (!CheckTarget(aircraft, &u, true)) continue;
            // The aircraft is not on the map yet: the preview flag stays set through the
            // prediction, without which the aircraft would not load and the outcome read
            // would be an earlier attack's.
            const uint8_t predicted = ForecastAttack(aircraft, &u, 0, VERBOSE);
            gAirStrikePreview = 0;
            if (!predicted || gCombatSlots[1].unit.strength != 0) {
                DropAircraft();
                continue;
            }
            // Paid whether or not the aircraft got in: too few points left end the phase.
            Fly(player, AIR_MISSION_ATTACK, x, y);
            if (AirPoints(player) < MISSION_RESERVE_POINTS) return;
        }
    }
}

void AiFlyAirMission5Covered(int player)
{
    if (!MayFly(player, AIR_MISSION_ATTACK) || AirPoints(player) < MISSION_RESERVE_POINTS) return;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!IsEnemyPlayer(player, p)) continue;
        // Tanks first, then every other unit.
        for (int pass = 0; pass < 2; ++pass)
            for (UnitRecord& u : gUnits[p]) {
                if ((CurrentEquipClass(&u) == CLASS_TANK) != (pass == 0)) continue;
                if (!OnMap(u) || u.strength <= STRONG_UNIT ||
                    UnitSightLevel(u) != SIGHT_IDENTIFIED || !OpenTarget(player, u) ||
                    !HasCoverUnitNear(player, u.x, u.y, COVER_DISTANCE))
                    continue;
                const Attempt a = StrikeTarget(player, AIR_MISSION_ATTACK, u);
                if (a == ATTEMPT_STOP) return;
                if (a != ATTEMPT_SKIP && AirPoints(player) < MISSION_RESERVE_POINTS) return;
            }
    }
}

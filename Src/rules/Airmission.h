// Air missions: a temporary aircraft unit bought at no prestige cost for each mission,
// flown in from the edge of the map view, doing its job on a target hex and leaving
// (a patrol stays until its owner's next turn). Missions are paid with the player's air
// points. The person plans them on the air mission screen (MODE_AIR_MISSIONS), aims in
// MODE_AIR_MISSION_TARGET and watches the flight in MODE_AIR_MISSION_FLIGHT; the computer
// opponent calls the same functions.
#pragma once
#include <cstdint>

#include "rules/CallFlags.h"
#include "rules/Player.h"
#include "rules/Unit.h"

enum AirMissionType : uint8_t {
    AIR_MISSION_NONE = 0,
    AIR_MISSION_RECON = 1,
    AIR_MISSION_AIR_TRANSPORT = 2,
    AIR_MISSION_AIRBORNE = 3,
    AIR_MISSION_STRIKE = 4,
    AIR_MISSION_ATTACK = 5,
    AIR_MISSION_PATROL = 6,
    AIR_MISSION_COVER = 7,
};

// Air points per mission type 0..7.
extern const uint8_t gAirMissionCosts[AIR_MISSION_TYPES];
// The missions of the screen's four mission buttons.
extern const uint8_t gAirMissionButtonTypes[4];

extern UnitRecord* gAirMissionUnit;  // the aircraft of the mission in progress, or none
extern UnitRecord* gAirMissionCargo; // the ground unit it carries, or none
extern uint8_t gAirMissionSelected;  // mission button 0..3 of the screen, 255 none
extern int16_t gAirPointsLeft;
extern uint16_t gAirPointsCommitted;

// The view-corner hexes a mission enters and leaves by. Each machine scrolls its own
// view, so the acting machine notes the hexes it flew and sends them with the mission;
// a machine that replays a mission sets them from the message and sets `fixed` before
// it calls DoTheAirMission, so it flies the same path and meets the same hidden units.
// DoTheAirMission clears `fixed` when the mission is over.
struct AirMissionRoute {
    int16_t entryX, entryY;
    int16_t exitX, exitY;
    uint8_t fixed;
};
extern AirMissionRoute gAirMissionRoute;
// Set while the recon mission spots: recon screens do not hide units then.
extern uint8_t gReconSpotPass;

// Why an air mission cannot be flown now, in the order the rules test it.
enum AirMissionBar : uint8_t {
    AIR_BAR_NONE,        // it can be flown
    AIR_BAR_NO_FLIGHT,   // no player, a screen that bars missions, or no free unit slot
    AIR_BAR_NO_UNIT,     // a carried mission without a unit
    AIR_BAR_AIR_POINTS,  // too few air points left for it this turn
    AIR_BAR_UNIT_ACTED,  // the unit has moved or fought this turn
    AIR_BAR_NOT_CARRIED, // the unit's equipment is not carried by air
    AIR_BAR_AIR_TAKEN,   // an aircraft is over the unit's hex
    AIR_BAR_NO_AIRFIELD, // an air-mobile unit boards on an own airfield only
    AIR_BAR_AIR_DEFENCE, // enemy air defence covers the unit's hex
    AIR_BAR_NO_AIRCRAFT, // the nation has no aircraft for the mission yet
};
AirMissionBar WhyNoAirMission(const UnitRecord* unit, int type, int player);
bool CanFlyAirMission(const UnitRecord* unit, int type, int player);
// Equipment index of the aircraft the player flies that mission with, 1000 none.
int16_t FindAirMissionAircraft(int player, int type);
UnitRecord* CreateAirMissionUnit(int player, int type);
void StartAirMission(int player, int type, UnitRecord* unit, MessageOrigin fromMessage);
bool IsLegalAirMissionTarget(int x, int y, const UnitRecord* aircraft);
// The unit the aircraft of a strike or a ground attack goes for on the hex; none for
// the other missions.
UnitRecord* AirAttackTarget(int x, int y, const UnitRecord* aircraft);
bool DoTheAirMission(int x, int y, MessageOrigin fromMessage);
void FlyAirTransportMissionToTarget(int x, int y, MessageOrigin fromMessage);
void FlyReconMission(MessageOrigin fromMessage);
void FlyStrikeMission(int x, int y, MessageOrigin fromMessage);
bool EnterMissionAircraft(int x, int y, MessageOrigin fromMessage);
bool ExitMissionAircraft(MessageOrigin fromMessage);
void FinishAirMission();
void CancelAirMission();
bool HelicopterRunAway(int x, int y, UnitRecord** helicopter);
// The hex to which a unit driven off by an air mission flies: 1 with the hex, 0 when
// the unit is not on the map or the movement map reaches no hex it could take.
uint8_t PickAirEntryCorner(const UnitRecord* unit, int& column, int& row);
bool MoveMissionAircraftTo(int x, int y, UnitRecord* aircraft, PlacementTest skipTest,
                           MessageSending send, PlacementSpotting third);
bool CanCarriedMissionStart(const UnitRecord* unit);
// Why a carried mission cannot start from the unit's hex: AIR_BAR_NONE when it can.
AirMissionBar WhyNoCarriedStart(const UnitRecord* unit);
bool IsLegalDropHex(const UnitRecord* unit, int x, int y);
bool IsHexCoveredByAirDefence(int x, int y, int side);

// The air mission screen (MODE_AIR_MISSIONS).
void InitAirMissionScreen();
void DrawAirMissionScreen();
// Whether the player may fly any mission now.
uint8_t UpdateAirMissionButtons(int16_t player);
void HighlightSelectedMissionButton();
void ComputeAirPointsLeft();
void UpdateAirMissionActionButtons();
void ShowAirPointsLeft();
void ShowAllAirMissionCounts();
void ShowAirMissionCount(int row);
void AirMissionScreenClick();
void AirMissionScreenHover();
void LeaveAirMissionScreen();
void SelectAirMissionButton();
void ChangeAirMissionCount();
void FlySelectedAirMission();
void ClearAirMissionCounts();
void RedrawAirMissionActionButtons();

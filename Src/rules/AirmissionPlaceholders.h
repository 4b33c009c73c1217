// What the air missions call in modules that are not built yet, by the names those
// modules give them. The bodies in AirmissionPlaceholders.cpp are weak, so each
// module's own definition replaces its stand-in as soon as it is linked.
#pragma once

// --- Network sender -------------------------------------------------------------------
// One message per mission flown here: its kind, the carried unit (-1 none), the
// target, the route of gAirMissionRoute and the dice of the whole mission.
void MessageAirMission(int player, int type, int cargoIx, int x, int y);

// Where on the screen a player clicks to reach a hex of the main map. Tests only.
#pragma once

// The screen point of the hex's centre. The view is centred on the hex first when it
// lies too near the edge of the map window to be clicked, as a player would scroll to
// it. False when the hex is not under the point even then.
bool HexScreenPoint(int column, int row, int& sx, int& sy);

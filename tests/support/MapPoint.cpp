/*
 * Turns a hex into a screen point and checks the result by mapping it back to a hex.
 */
#include "support/MapPoint.h"

#include "engine/HexDraw.h"
#include "engine/Mapview.h"
#include "rules/Hex.h"

bool HexScreenPoint(int column, int row, int& sx, int& sy)
{
    int px = 0, py = 0;
    HexToPixel(column, row, px, py);
    auto place = [&] {
        sx = px - gScrollX + gViewLeft;
        sy = py - gScrollY + gViewTop;
    };
    place();
    if (sx < gViewLeft + 40 || sx > gViewRight - 60 || sy < gViewTop + 30 ||
        sy > gViewBottom - 30) {
        CenterViewOnHex(column, row);
        // The point depends on the scroll position, so it is worked out again after centring.
        place();
    }
    int hx = -1, hy = -1;
    return ScreenToHex(sx, sy, hx, hy) && hx == column && hy == row;
}

// The map view: the battlefield picture in the 1920 × 1920 map surface (gMapSurface,
// declared with the frame), its markers, the viewport of the screen that shows a
// window of it at the scroll position, centring the view, and the strategic view that
// shows the whole picture scaled into the viewport.
//
// gMapSurface holds the picture, the hex markers and the sprites drawn over it;
// gMapBackupSurface holds the bare picture, from which anything drawn is erased.
// gMapView (the whole map surface) is where sprites and markers are drawn.
#pragma once
#include <cstdint>

#include "engine/Draw.h"

// Tiles of a map picture: up to 3 columns × 4 rows of 640 × 480 pixels.
constexpr int MAP_TILE_WIDTH = 640;
constexpr int MAP_TILE_HEIGHT = 480;
constexpr int MAP_TILE_COLUMNS = 3;
constexpr int MAP_TILE_ROWS = 4;
// A picture narrower than this counts this much wider, so the view may show a strip
// past its right edge.
constexpr int MAP_NARROW_WIDTH = 1880;
constexpr int MAP_NARROW_PADDING = 40;

extern int16_t gMapPictureIndex; // the picture in gMapSurface; -1 forces a reload
// The picture's size in pixels, the 40-pixel allowance of a narrow picture included.
extern int16_t gMapPixelWidth;
extern int16_t gMapPixelHeight;

// The viewport, inclusive screen coordinates (gMapViewportView is the same rectangle
// on the back buffer), and the map pixel shown at its top left corner.
extern int16_t gViewLeft;
extern int16_t gViewTop;
extern int16_t gViewRight;
extern int16_t gViewBottom;
extern int16_t gScrollX;
extern int16_t gScrollY;

extern uint8_t gStrategicView; // the whole map is shown scaled into the viewport

extern int16_t gHexEditLayer; // the hex property editor's layer; 4 is deployment

// The viewport's size.
inline int ViewWidth()
{
    return gViewRight - gViewLeft + 1;
}
inline int ViewHeight()
{
    return gViewBottom - gViewTop + 1;
}

// Reads picture n from its tiles into the map surface and its backup (or, for the
// picture already read, puts the backup back), sets the grid and draws the hex
// markers; no hex is shaded after. 1 on success; 0 when tile (0, 0) is missing or n is
// negative.
uint8_t LoadMapPicture(int16_t picture);

void DrawAllHexMarkers();
void DrawHexMarker(int column, int row);
void DrawEditorHexMarks(int column, int row);
// Puts the clean picture back where the hex's markers were drawn.
void EraseHexMarker(int column, int row);

// Copies the visible window of the map surface into the viewport of the back buffer.
void DrawMapView(int16_t scrollX, int16_t scrollY, uint8_t redrawButtons);
// Draws the map view at the current scroll position into the back buffer when that
// buffer does not show it yet, or always with `force`, and notes the position drawn
// (each buffer of the chain remembers its own). True when it drew.
bool RefreshMapView(bool force, uint8_t redrawButtons);
// Takes a new viewport (corners in any order); a corner off the 800 × 600 screen
// changes nothing.
void SetMapViewport(int left, int top, int right, int bottom, uint8_t markDirty);
// Keeps the scroll position inside the picture: at most width - VW - 1 and
// height - VH - 1, never below 0 (a picture smaller than the view shows from 0).
void ClampScrollPosition();

void CenterViewOnPixel(int x, int y);
void CenterViewOnHex(int column, int row);
// True when the view moved.
bool ScrollToObject(int object, bool force);
bool ScrollToShowPair(int objectA, int objectB);
struct UnitRecord;
void ScrollToFirstMatchingHex(UnitRecord* unit);

void RestoreMap();    // the whole backup onto the map surface, no hex shaded
void CopyMapToBack(); // the whole map surface into the backup
// A rectangle (inclusive, cut to the map) of the backup onto the map surface.
void CleanObjectOnMap(int x, int y, int width, int height);

void ToggleStrategicMap();
void DrawStrategicMap();
// The strategic view's rectangle on the screen for a picture of the given size.
PixelRect StrategicMapRect(int pictureWidth, int pictureHeight);
// A screen point on the strategic view's scaled picture: the normal view is centred
// on the map pixel it shows. False, changing nothing, for a point beside the picture.
bool MiniMapToMapScroll(int sx, int sy);
// The map pixel, or the hex, a screen point of the strategic view's scaled picture
// shows; false for a point beside the picture.
bool MiniMapToPixel(int sx, int sy, int& px, int& py);
bool MiniMapToHex(int sx, int sy, int& x, int& y);

// The icons of the picture's map objects whose state byte is set (the blown bridges),
// into the map and its clean copy. Whatever reads the picture afresh draws them again.
void DrawMapIcons();
// A one-pixel black line from the first point to the second, its last point left out;
// pixels off the surface are skipped. 1 on success.
struct Surface;
uint8_t DrawLineOnSurface(Surface* surface, int x1, int y1, int x2, int y2);
// Draws the map objects again and the whole screen.
void RedrawMapObjectsNow();

// The terrain painter of the data set: draws a map picture from a map's own hexes, so
// that what a player sees always agrees with what the rules read. Terrain is textured
// value noise blended over a few pixels at hex edges; features (trees, peaks, towns,
// runways...) are small shaded sprites; rivers, roads and bridges follow the hexes.
#pragma once
#include <cstdint>
#include <vector>

#include "data/Map.h"
#include "platform/Surface.h"

// A bridge of the picture: where a road crosses a river, stream or impassable river.
// The picture shows the bridge standing; `blown` is the same square of the picture
// with the bridge broken, the map object image drawn over it once it is blown.
struct MapArtBridge {
    int column = 0, row = 0;
    int left = 0, top = 0; // the square's top-left pixel on the picture
    Surface blown;
};

struct MapArtPicture {
    Surface surface; // the whole picture, width × height
    std::vector<MapArtBridge> bridges;
};

// Side of a bridge's square, centred on its hex.
constexpr int MAP_ART_BRIDGE_SIZE = 36;

// The size of the picture of a map of columns × rows hexes: the largest picture whose
// far corner (both the last pixel and the point just past it) lies in the map's last
// hex, so that a picture loader that sizes the grid from that corner finds exactly the
// map's columns and rows. False when the map does not fit a 1920 × 1920 picture.
bool MapArtPictureSize(int columns, int rows, int& width, int& height);

// Draws the picture of the map. False when the map does not fit a picture.
bool MapArtDraw(const MapRecord& map, MapArtPicture& out);
// Lays a winter over a drawn picture: snow on the open ground and the trees, ice on
// lakes and rivers; rock, roads, towns and the open sea stay as they are.
void MapArtWinter(const MapRecord& map, MapArtPicture& art);

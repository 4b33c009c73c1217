// The picture and the map objects of a map just loaded.
#include "engine/MapLoad.h"

#include "data/LoadError.h"
#include "data/Map.h"
#include "engine/HexDraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "ground/Debug.h"
#include "rules/GameState.h"
#include "rules/Hex.h"

ShapeSet gMapObjectShapes;

void BringUpLoadedMap()
{
    // The picture is always reloaded: the same number may stand for a new picture.
    gMapPictureIndex = -1;
    ClearLoadError();
    if (LoadMapPicture(gMapRecord.mapPicture)) {
        if (gHexGridOn) DrawHexGrid(0);
    } else if (gLastLoadError[0]) {
        // The game plays on a map without its picture: the player hears why.
        NoteLoadDamage("%s", gLastLoadError);
    }

    // The map surface under the objects has changed, so what they saved is stale.
    for (MapObject& o : gMapObjects)
        o.flags &= ~OBJECT_BACKGROUND_SAVED;

    if (gMapObjectShapes.count) FreeShapeSet(&gMapObjectShapes);
    const int picture = gMapRecord.mapPicture;
    if (picture >= MAP_OBJECT_PICTURES || gMapObjectTable[picture][0].pixelX < 0) return;

    char member[16];
    MapObjectFileName(picture, member, sizeof member);
    if (!LoadShapeFile(member, &gMapObjectShapes)) {
        DebugOutput("error loading map object shape %d \n", picture);
        return;
    }
    // An object is on the hex under its image's centre. A shape file with more images
    // than the table has entries fills only the entries there are.
    const uint32_t count = gMapObjectShapes.count < uint32_t(MAP_OBJECTS_PER_PICTURE)
                               ? gMapObjectShapes.count
                               : uint32_t(MAP_OBJECTS_PER_PICTURE);
    for (uint32_t i = 0; i < count; ++i) {
        MapObjectEntry& e = gMapObjectTable[picture][i];
        int32_t w = 0, h = 0;
        GetShapeImageSize(&gMapObjectShapes, int(i), &w, &h);
        int x = 0, y = 0;
        if (!PixelToHex(e.pixelX + w / 2, e.pixelY + h / 2, x, y)) x = y = 0;
        e.hexColumn = int16_t(x);
        e.hexRow = int16_t(y);
    }
}

// The map objects of the data set's own map pictures. Each bridge's image is a square
// of MAP_ART_BRIDGE_SIZE (36) pixels centred on its hex, so its corner is the hex
// centre less 18 in each direction.
#include "data/Map.h"

const MapObjectSite kMapObjectSites[] = {
    // Picture 1, the Dunmere valley: the valley road over the Dunmere at hex (15, 13).
    {1, 642, 657},
};
const int kMapObjectSiteCount = int(sizeof kMapObjectSites / sizeof kMapObjectSites[0]);

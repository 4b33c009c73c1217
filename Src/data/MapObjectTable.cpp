// The map objects of the data set's own map pictures. Each bridge's image is a square
// of MAP_ART_BRIDGE_SIZE (36) pixels centred on its hex, so its corner is the hex
// centre less 18 in each direction.
#include "data/Map.h"

const MapObjectSite kMapObjectSites[] = {
    // Picture 1, the Dunmere valley: the valley road over the Dunmere at hex (15, 13).
    {1, 642, 657},
    // Picture 2, the Hamra escarpment (sarrat): its roads over rivers.
    {2, 822, 157},   // hex (19, 3)
    {2, 1227, 1032}, // hex (28, 21)
    // Picture 3, the Serelau islands: its roads over rivers.
    {3, 1497, 532}, // hex (34, 11)
    {3, 822, 1157}, // hex (19, 23)
    // Picture 4, the Kjolen range (kaldvik): its roads over rivers.
    {4, 1047, 232}, // hex (24, 5)
    {4, 1002, 407}, // hex (23, 8)
    {4, 462, 507},  // hex (11, 10)
    {4, 372, 557},  // hex (9, 11)
    {4, 462, 807},  // hex (11, 16)
    {4, 1047, 882}, // hex (24, 18)
    {4, 552, 957},  // hex (13, 19)
};
const int kMapObjectSiteCount = int(sizeof kMapObjectSites / sizeof kMapObjectSites[0]);

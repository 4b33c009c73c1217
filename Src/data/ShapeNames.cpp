// The shape-name registry: the catalogue's icon stems, sorted without regard to case.
// A name's position is its index in gUnitShapes and the shape number the catalogue
// stores, so positions are only ever taken from names that were found.
#include <cstdlib>
#include <iterator>
#include <cstring>

#include "data/Equip.h"
#include "data/Files.h"

char gShapeNames[MAX_SHAPE_NAMES][11];
int16_t gShapeNameCount = 0;
int16_t gBridgeShape = -1;

namespace {

constexpr size_t SHAPE_NAME_CHARS = 10;

// The shapes drawn for an entry whose own icon has no images, by class (see
// FallbackForClass), in the order of its table.
constexpr const char* kFallbackShapes[] = {"TBD", "GP20", "I30", "GEN20", "ac23us"};

int CompareShapeNames(const char* a, const char* b)
{
    for (size_t i = 0;; ++i) {
        int ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// hasImages[position] is set for every loaded shape set of count positions.
bool HasImages(const bool* hasImages, int count, int position)
{
    return position >= 0 && position < count && hasImages[position];
}

// The registry position of a name, -1 when it is not registered.
int16_t FoundPosition(const char* name)
{
    int16_t position;
    return FindShapeName(name, &position) ? position : int16_t(-1);
}

// A catalogue name field copied out as a terminated string, whatever the file held.
void CopyStem(const char (&field)[11], char (&out)[11])
{
    std::memcpy(out, field, sizeof out);
    out[SHAPE_NAME_CHARS] = 0;
}

int16_t FallbackForClass(int equipClass, const int16_t fallbacks[5])
{
    enum { TBD, GP20, I30, GEN20, AC23US };
    switch (equipClass) {
    case CLASS_INFANTRY:
        return fallbacks[I30];
    case CLASS_FIGHTER:
    case CLASS_TACTICAL_BOMBER:
        return fallbacks[GP20];
    case CLASS_HELICOPTER:
        return fallbacks[AC23US];
    case CLASS_SUBMARINE:
    case CLASS_DESTROYER:
    case CLASS_BATTLESHIP:
    case CLASS_CARRIER:
    case CLASS_BATTLE_CRUISER:
    case CLASS_HEAVY_CRUISER:
    case CLASS_LIGHT_CRUISER:
        return fallbacks[GEN20];
    default:
        return fallbacks[TBD];
    }
}

} // namespace

bool FindShapeName(const char* name, int16_t* outPosition)
{
    int position = 0;
    bool found = false;
    if (name && *name) {
        // An open interval (lo, hi) of 1-based slots; position follows the last probe, so
        // it ends as the slot of the name or the slot where it would be inserted.
        int lo = 0, hi = gShapeNameCount + 1;
        while (hi - lo > 1 && !found) {
            int mid = lo + (hi - lo + 1) / 2;
            int c = CompareShapeNames(name, gShapeNames[mid - 1]);
            if (c < 0) {
                hi = mid;
                position = mid - 1;
            } else if (c > 0) {
                lo = mid;
                position = mid;
            } else {
                found = true;
                position = mid - 1;
            }
        }
    }
    if (outPosition) *outPosition = int16_t(position);
    return found;
}

uint8_t AddShapeName(const char* name)
{
    if (!name || !*name) return 0;
    if (strnlen(name, SHAPE_NAME_CHARS + 1) > SHAPE_NAME_CHARS) return 0;
    int16_t position;
    if (FindShapeName(name, &position)) return 1;
    if (gShapeNameCount >= MAX_SHAPE_NAMES) return 0;
    std::memmove(gShapeNames[position + 1], gShapeNames[position],
                 size_t(gShapeNameCount - position) * sizeof gShapeNames[0]);
    std::memset(gShapeNames[position], 0, sizeof gShapeNames[0]);
    std::memcpy(gShapeNames[position], name, std::strlen(name));
    ++gShapeNameCount;
    return 1;
}

void ClearShapeNames()
{
    std::memset(gShapeNames, 0, sizeof gShapeNames);
    gShapeNameCount = 0;
    gBridgeShape = -1;
}

void RegisterEquipmentShapes()
{
    int count = gEquipmentCount < 0 ? 0 : gEquipmentCount;
    if (count > MAX_EQUIPMENT) count = MAX_EQUIPMENT;
    for (int i = 0; i < count; ++i) {
        char stem[11];
        CopyStem(gEquipment[i].iconName, stem);
        AddShapeName(stem);
        CopyStem(gEquipment[i].moveIconName, stem);
        AddShapeName(stem);
    }
    // No entry needs to name the fallbacks: they are loaded for every catalogue, so
    // that an entry whose own icon file is missing is still drawn.
    for (const char* fallback : kFallbackShapes)
        AddShapeName(fallback);
    AddShapeName("bridg");
}

void AssignEquipmentShapes(const bool* hasImages, int count)
{
    int16_t fallbacks[std::size(kFallbackShapes)];
    for (size_t i = 0; i < std::size(kFallbackShapes); ++i)
        fallbacks[i] = FoundPosition(kFallbackShapes[i]);
    gBridgeShape = FoundPosition("bridg");

    int entries = gEquipmentCount < 0 ? 0 : gEquipmentCount;
    if (entries > MAX_EQUIPMENT) entries = MAX_EQUIPMENT;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < entries; ++i) {
            EquipRecord& e = gEquipment[i];
            char stem[11];
            CopyStem(pass == 0 ? e.iconName : e.moveIconName, stem);
            int16_t position = FoundPosition(stem);
            if (!HasImages(hasImages, count, position))
                position = FallbackForClass(e.equipClass, fallbacks);
            if (!HasImages(hasImages, count, position)) continue;
            if (pass == 0)
                e.iconShape = position;
            else
                e.moveIconShape = position;
        }
    }
}

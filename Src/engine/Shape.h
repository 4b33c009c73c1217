// Shape files (".s16") and shape drawing: every picture of the game is an image of a
// ShapeSet, one colour-keyed surface per image.
//
// File layout, little-endian, no magic: u32 image count (1..1000), then one 40-byte
// header per image, then the pixel blocks in image order. A block is raw (height rows
// of width 5-6-5 pixels) or run-length packed (3-byte runs: u8 count, u16 pixel).
// Transparent pixels carry the colour key 0xF81F.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Blit.h"
#include "platform/Surface.h"

constexpr int MAX_SHAPE_IMAGES = 1000;
// Neither side of an image may exceed this; map tiles (640 x 480) and backdrops
// (800 x 600) are the largest pictures of the game.
constexpr int MAX_SHAPE_SIDE = 2048;
// All images of one set together; a small packed file could otherwise ask for
// gigabytes of surfaces.
constexpr uint32_t MAX_SHAPE_SET_PIXELS = 32u * 1024u * 1024u;
// The transparent colour on a 5-5-5 display (COLOR_KEY_565 converted).
constexpr uint16_t SHAPE_KEY_555 = 0x7C1F;

#pragma pack(push, 1)
// One image header of a shape file, as it stands in the file.
struct ShapeFileHeader {
    int32_t width;     // 0
    int32_t height;    // 4
    int32_t xOffset;   // 8  drawn relative to its anchor or hot spot
    int32_t yOffset;   // 12
    int32_t boxWidth;  // 16 animation frames: the frame's box (hot spot at half of it)
    int32_t boxHeight; // 20
    int32_t reserved1; // 24 never read
    uint32_t length;   // 28 bytes of the pixel block
    int32_t packed;    // 32 0 raw, nonzero run-length packed
    int32_t reserved2; // 36 never read
};
#pragma pack(pop)
static_assert(sizeof(ShapeFileHeader) == 40);
static_assert(offsetof(ShapeFileHeader, length) == 28);
static_assert(offsetof(ShapeFileHeader, packed) == 32);

struct ShapeImage {
    int32_t width;
    int32_t height;
    int32_t xOffset;
    int32_t yOffset;
    int32_t boxWidth; // for animation frames, the frame's box
    int32_t boxHeight;
    Surface* surface; // null when absent
};

struct ShapeSet {
    uint32_t count;
    ShapeImage* images;
};

// Shape blits take the display's Blt flags and effects record (engine/DirectDraw.h):
// BLT_WAIT | BLT_KEYSRC, and BLT_EFFECTS with BLTFX_MIRROR_LR for unit frames of
// facings 9..15 and mirrored effects.
struct BltEffects;

// The unit shapes, by registry position (data/Files.h).
constexpr int MAX_UNIT_SHAPES = 400;
extern ShapeSet gUnitShapes[MAX_UNIT_SHAPES];

// Library settings, stored once by InitShapeLibrary. Until then the library works on
// 5-6-5 pixels with the key 0xF81F, which is what this program's display uses.
extern int32_t gShapeUse555;
extern uint16_t gShapeColorKey;

// Stores the display's pixel layout and transparent colour; returns 1.
uint8_t InitShapeLibrary(int32_t use555, uint16_t colourKey);

// Reads a whole shape file (game path) and builds the set; 1 or 0.
uint8_t LoadShapeSetFile(const char* fileName, ShapeSet* set);
// Builds a set from a shape file image of `size` bytes; 1 on success. A malformed
// image is refused (gLastLoadError says why) and the set is left empty. Any images
// the set held before are released first. The image may be converted in place.
uint8_t LoadShapeSetFromMemory(uint8_t* fileImage, uint32_t size, ShapeSet* set);
// Reads a shape file from the archive (never from a folder) and builds the set.
uint8_t LoadShapeFile(const char* member, ShapeSet* set);
// Gives the catalogue's entries the shapes of gUnitShapes that hold images.
void ResolveEquipmentShapes();
// Releases every image surface and the image array; the count becomes 0. Null is ignored.
void FreeShapeSet(ShapeSet* set);

// 1 with the size of image n; 0 when the set is null or empty or n is out of range.
uint8_t GetShapeImageSize(const ShapeSet* set, int n, int32_t* width, int32_t* height);

// The part of image n visible in the view at (x, y), as a source rectangle with
// exclusive right and bottom; 0 when nothing is. The rectangle may come out empty or
// inverted when the image starts right of the view; the blit then fails.
uint8_t ClipShapeImage(const SurfaceView* view, const ShapeSet* set, PixelRect* source, int n,
                       int x, int y);

// Blits image n at (x, y) relative to the view, clipped to it. 1 on success.
uint8_t DrawShapeImage(const SurfaceView* view, const ShapeSet* set, int n, int x, int y,
                       uint32_t flags, const BltEffects* effects);
// Mixes image n into the view: each channel becomes (image x percent + target x
// (100 - percent)) / 100; key pixels are skipped. 1 on success.
uint8_t DrawShapeImageBlended(const SurfaceView* view, const ShapeSet* set, int n, int x, int y,
                              int percent);

// Colour fill of a whole surface; 1 on success.
uint8_t FillSurface(Surface* surface, uint16_t pixel);
// Colour fill of the view's rectangle with its right and bottom taken as exclusive.
uint8_t FillSurfaceRect(const SurfaceView* view, uint16_t pixel);

// The screens' entry points: a keyed draw (DrawShape) or a 60 percent blend
// (DrawShapeBlended); what they draw on the back buffer is marked dirty.
uint8_t DrawShape(const SurfaceView* view, const ShapeSet* set, int n, int x, int y);
uint8_t DrawShapeBlended(const SurfaceView* view, const ShapeSet* set, int n, int x, int y);

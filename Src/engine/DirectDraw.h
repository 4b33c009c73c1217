// The display services every drawing routine reaches the screen through: the flip
// chain of two 800 × 600 buffers, off-screen surfaces in memory, keyed, mirrored,
// stretched and filled blits, locks and restore. Results are DD_OK (0) or one of the
// DDERR_ codes; callers test DDERR_SURFACELOST and DDERR_WASSTILLDRAWING by value and
// treat every other code as failure.
//
// The surfaces live in memory, so they are never lost by the machine; a test marks
// one lost (Surface::lost) to drive the recovery paths. Restore always succeeds.
// All of these run on the main thread.
#pragma once
#include <cstdint>

#include "platform/Blit.h"
#include "platform/Surface.h"

using DDResult = int32_t;

constexpr DDResult DD_OK = 0;
// Our own numbering; OutputError gives each its name.
constexpr DDResult DDERR_GENERIC = -1;
constexpr DDResult DDERR_UNSUPPORTED = -2;
constexpr DDResult DDERR_INVALIDPARAMS = -3;
constexpr DDResult DDERR_INVALIDRECT = -4;
constexpr DDResult DDERR_INVALIDOBJECT = -5;
constexpr DDResult DDERR_SURFACELOST = -6;
constexpr DDResult DDERR_WASSTILLDRAWING = -7;
constexpr DDResult DDERR_SURFACEBUSY = -8;
constexpr DDResult DDERR_OUTOFMEMORY = -9;
constexpr DDResult DDERR_NOCOLORKEY = -10;
constexpr DDResult DDERR_NOTLOCKED = -11;
constexpr DDResult DDERR_NOTINITIALIZED = -12;
constexpr DDResult DDERR_INVALIDMODE = -13;
constexpr DDResult DDERR_NOBLTHW = -14;
constexpr DDResult DDERR_NOMIRRORHW = -15;
constexpr DDResult DDERR_NOSTRETCHHW = -16;

// The name of a result as the diagnostics print it ("DDERR_SURFACELOST"), or null
// for a value that is none of ours.
const char* DDResultName(DDResult result);
// Passes "OutputError : <name> at <line> from <file>" to DebugPrintf, the name being
// that of the display result (with a line feed), or "Confused = <value> " for a value
// that is none of them.
void OutputError(DDResult result, int line, const char* file);

// Blt flags.
constexpr uint32_t BLT_WAIT = 1u << 0;      // wait for the blitter (ours never is busy)
constexpr uint32_t BLT_KEYSRC = 1u << 1;    // skip the source surface's colour key
constexpr uint32_t BLT_EFFECTS = 1u << 2;   // the effects record's mirror flags apply
constexpr uint32_t BLT_COLORFILL = 1u << 3; // fill the destination with effects->fillColour
// BltFast flags.
constexpr uint32_t BLTFAST_WAIT = 1u << 0;
constexpr uint32_t BLTFAST_SRCCOLORKEY = 1u << 1;

// The effects record of Blt.
constexpr uint32_t BLTFX_MIRROR_LR = 1u << 0; // left-right mirror (unit frames facing left)
constexpr uint32_t BLTFX_MIRROR_UD = 1u << 1;
struct BltEffects {
    uint32_t fx = 0;
    uint16_t fillColour = 0;
};

enum SurfaceMemory : uint8_t {
    SURFACE_MEMORY_DEFAULT,
    SURFACE_MEMORY_SYSTEM,
    SURFACE_MEMORY_DISPLAY,
};

// Opens the display device of the chosen platform set (gPlatform) at width × height ×
// bits; only 800 × 600 × 16 is offered. DDERR_NOTINITIALIZED without a display device.
DDResult DDSetDisplayMode(int width, int height, int bits);
// Closes the display device again; the surfaces stay.
void DDRestoreDisplayMode();
bool DDDisplayOpen();

// Creates the flip chain: the visible primary and its one back buffer, 800 × 600 each,
// cleared to 0. The two objects stay the same for the life of the chain; a flip swaps
// their pixels.
DDResult DDCreateFlipChain(Surface** primary, Surface** back);
// An off-screen surface of width × height, pixels 0.
DDResult DDCreateSurface(int width, int height, SurfaceMemory memory, Surface** out);
// Releases a surface made by either of the above (the chain as a whole through its
// primary); null is ignored.
void DDReleaseSurface(Surface* surface);
// Releases every surface still made, and the chain.
void DDReleaseAll();

// The source colour key; low and high value are always the same here.
DDResult DDSetColorKey(Surface* surface, uint16_t key);
// The green mask of the primary's pixel format: always 0x7E0 (5-6-5).
uint32_t DDGetGreenMask();

// Blits srcRect of source into dstRect of dest (null rectangles: the whole surface).
// Different sizes stretch; BLT_COLORFILL fills dstRect and needs no source. A rectangle
// that is empty or not wholly on its surface gives DDERR_INVALIDRECT and draws nothing.
DDResult DDBlt(Surface* dest, const PixelRect* dstRect, Surface* source, const PixelRect* srcRect,
               uint32_t flags, const BltEffects* effects);
// Copies srcRect (null: all) of source to (x, y) of dest; the rectangle must fit both.
DDResult DDBltFast(Surface* dest, int x, int y, Surface* source, const PixelRect* srcRect,
                   uint32_t flags);
// Shows the back buffer: the two buffers swap and the new front is presented whole.
DDResult DDFlip();
// Presents the rectangles of the primary written since the last present (by blits into
// it); the display frame calls it after a frame without flip.
void DDPresentPrimary();

struct SurfaceLock {
    uint16_t* pixels; // the first pixel of the locked rectangle
    int pitch;        // bytes per row
};
// Lock (whole surface, or rect) and Unlock. A surface locked twice gives
// DDERR_SURFACEBUSY; Unlock of a surface not locked DDERR_NOTLOCKED.
DDResult DDLock(Surface* surface, const PixelRect* rect, SurfaceLock* lock);
DDResult DDUnlock(Surface* surface);

// Brings a lost surface back; its pixels are kept. Always DD_OK for a surface.
DDResult DDRestore(Surface* surface);
// Marks every surface made lost (tests only: what a display loss does to the game).
void DDLoseAllSurfaces();

// Makes the platform's own drawing visible before a dialog, message box or movie.
// With memory surfaces there is nothing to switch; the front buffer is presented whole.
DDResult DDFlipToGDISurface();

// How many Blt/BltFast/Flip calls were made; tests read it to see that a path blitted.
extern uint32_t gDDBlitCalls;

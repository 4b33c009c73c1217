// The display services: the flip chain, memory surfaces and their blits.
#include "engine/DirectDraw.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ground/Debug.h"
#include "platform/Platform.h"

// Keeps a flip chain and off-screen surfaces in memory and shows the primary through
// gPlatform.display. gSurfaces owns the surfaces, and callers hold plain pointers that stay valid
// until release. Blits and locks check their arguments first and, when the target is the primary,
// note the touched rectangle; DDPresentPrimary later sends the noted ones, while DDFlip swaps the
// pixels and presents everything. Until DDSetDisplayMode has opened the display, drawing changes
// memory but nothing is shown.
uint32_t gDDBlitCalls = 0;

namespace {

// Every surface made and not yet released, and those locked now.
std::unordered_map<const Surface*, std::unique_ptr<Surface>> gSurfaces;
std::unordered_set<const Surface*> gLocked;
// Both pointers are borrowed from gSurfaces and are set and cleared as a pair.
Surface* gChainPrimary = nullptr;
Surface* gChainBack = nullptr;
bool gDisplayOpen = false;

// Rectangles of the primary written since the last present. Beyond the bound the
// whole primary is presented.
constexpr size_t MAX_PENDING = 64;
std::vector<PixelRect> gPending;
// While this is set, gPending stays empty and further writes are not noted, as the next present
// covers them anyway.
bool gPendingWhole = false;

void NotePrimaryWrite(const Surface* dest, const PixelRect& r)
{
    if (dest != gChainPrimary || gPendingWhole) return;
    // With 64 rectangles waiting, the 65th write is not stored; it turns the list into one whole
    // present.
    if (gPending.size() >= MAX_PENDING) {
        gPendingWhole = true;
        gPending.clear();
        return;
    }
    gPending.push_back(r);
}

// The pending state is dropped even when there is no display to present to. The empty rectangle
// list passed to Present stands for the whole surface.
void PresentWhole()
{
    gPending.clear();
    gPendingWhole = false;
    if (gChainPrimary && gDisplayOpen && gPlatform.display)
        gPlatform.display->Present(*gChainPrimary, {});
}

Surface* NewSurface(int width, int height)
{
    auto surface = std::make_unique<Surface>();
    surface->Allocate(width, height);
    // The address is taken before the owner moves into the map. The surface itself stays where it
    // is on the heap, so the pointer survives later growth of the map.
    Surface* s = surface.get();
    gSurfaces.emplace(s, std::move(surface));
    return s;
}

} // namespace

const char* DDResultName(DDResult result)
{
    switch (result) {
    case DD_OK:
        return "DD_OK";
    case DDERR_GENERIC:
        return "DDERR_GENERIC";
    case DDERR_UNSUPPORTED:
        return "DDERR_UNSUPPORTED";
    case DDERR_INVALIDPARAMS:
        return "DDERR_INVALIDPARAMS";
    case DDERR_INVALIDRECT:
        return "DDERR_INVALIDRECT";
    case DDERR_INVALIDOBJECT:
        return "DDERR_INVALIDOBJECT";
    case DDERR_SURFACELOST:
        return "DDERR_SURFACELOST";
    case DDERR_WASSTILLDRAWING:
        return "DDERR_WASSTILLDRAWING";
    case DDERR_SURFACEBUSY:
        return "DDERR_SURFACEBUSY";
    case DDERR_OUTOFMEMORY:
        return "DDERR_OUTOFMEMORY";
    case DDERR_NOCOLORKEY:
        return "DDERR_NOCOLORKEY";
    case DDERR_NOTLOCKED:
        return "DDERR_NOTLOCKED";
    case DDERR_NOTINITIALIZED:
        return "DDERR_NOTINITIALIZED";
    case DDERR_INVALIDMODE:
        return "DDERR_INVALIDMODE";
    case DDERR_NOBLTHW:
        return "DDERR_NOBLTHW";
    case DDERR_NOMIRRORHW:
        return "DDERR_NOMIRRORHW";
    case DDERR_NOSTRETCHHW:
        return "DDERR_NOSTRETCHHW";
    default:
        return nullptr;
    }
}

// The mode is checked before the device, so a wrong mode gives DDERR_INVALIDMODE even without a
// display. A repeated call while the display is open leaves it alone and succeeds.
DDResult DDSetDisplayMode(int width, int height, int bits)
{
    if (width != 800 || height != 600 || bits != 16) return DDERR_INVALIDMODE;
    if (!gPlatform.display) return DDERR_NOTINITIALIZED;
    if (!gDisplayOpen) {
        if (!gPlatform.display->Open(width, height)) return DDERR_GENERIC;
        gDisplayOpen = true;
    }
    return DD_OK;
}

void DDRestoreDisplayMode()
{
    if (gDisplayOpen && gPlatform.display) gPlatform.display->Close();
    gDisplayOpen = false;
}

bool DDDisplayOpen()
{
    return gDisplayOpen;
}

DDResult DDCreateFlipChain(Surface** primary, Surface** back)
{
    if (!primary || !back) return DDERR_INVALIDPARAMS;
    // Only one chain can exist at a time; a second request is refused and leaves the caller's
    // pointers untouched.
    if (gChainPrimary) return DDERR_INVALIDOBJECT;
    gChainPrimary = NewSurface(800, 600);
    gChainBack = NewSurface(800, 600);
    gPending.clear();
    gPendingWhole = false;
    *primary = gChainPrimary;
    *back = gChainBack;
    return DD_OK;
}

// The memory kind is ignored, as all surfaces live in ordinary memory. On a bad size *out is null;
// a side of 8192 is still accepted, 8193 is not.
DDResult DDCreateSurface(int width, int height, SurfaceMemory, Surface** out)
{
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // The largest surface of the game is the 1920 × 1920 map; a bound keeps a bad size
    // from a data file from asking for gigabytes.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return DDERR_INVALIDPARAMS;
    *out = NewSurface(width, height);
    return DD_OK;
}

void DDReleaseSurface(Surface* surface)
{
    if (!surface) return;
    auto drop = [](Surface* s) {
        // The lock mark must go with the surface: a later surface may get the same address and
        // would then seem locked from the start.
        gLocked.erase(s);
        gSurfaces.erase(s);
    };
    // Either buffer releases both. Null has already returned above, so it cannot match the null
    // pointers of an absent chain.
    if (surface == gChainPrimary || surface == gChainBack) {
        drop(gChainPrimary);
        drop(gChainBack);
        gChainPrimary = gChainBack = nullptr;
        gPending.clear();
        return;
    }
    drop(surface);
}

void DDReleaseAll()
{
    // This destroys the surfaces, so every pointer a caller still holds is dangling afterwards.
    gSurfaces.clear();
    gLocked.clear();
    gChainPrimary = gChainBack = nullptr;
    gPending.clear();
    gPendingWhole = false;
}

DDResult DDSetColorKey(Surface* surface, uint16_t key)
{
    if (!surface) return DDERR_INVALIDOBJECT;
    if (surface->lost) return DDERR_SURFACELOST;
    surface->hasColorKey = true;
    surface->colorKey = key;
    return DD_OK;
}

uint32_t DDGetGreenMask()
{
    return 0x7E0;
}

DDResult DDBlt(Surface* dest, const PixelRect* dstRect, Surface* source, const PixelRect* srcRect,
               uint32_t flags, const BltEffects* effects)
{
    // Counted before the checks, so refused calls are included.
    ++gDDBlitCalls;
    if (!dest) return DDERR_INVALIDOBJECT;
    if (dest->lost) return DDERR_SURFACELOST;
    const PixelRect d = dstRect ? *dstRect : PixelRect{0, 0, dest->width, dest->height};
    if (!RectInside(d, dest->width, dest->height)) return DDERR_INVALIDRECT;
    // A fill returns before the source is looked at, so source may be null. The effects record is
    // required for its colour, whether or not BLT_EFFECTS is set.
    if (flags & BLT_COLORFILL) {
        if (!effects) return DDERR_INVALIDPARAMS;
        FillRect(*dest, d, effects->fillColour);
        NotePrimaryWrite(dest, d);
        return DD_OK;
    }
    if (!source) return DDERR_INVALIDOBJECT;
    if (source->lost) return DDERR_SURFACELOST;
    const PixelRect s = srcRect ? *srcRect : PixelRect{0, 0, source->width, source->height};
    if (!RectInside(s, source->width, source->height)) return DDERR_INVALIDRECT;
    uint32_t blit = 0;
    // Keying needs both the flag and a key on the source. With the flag alone all pixels are
    // copied, without an error.
    if ((flags & BLT_KEYSRC) && source->hasColorKey) blit |= BLIT_KEYED;
    if ((flags & BLT_EFFECTS) && effects) {
        if (effects->fx & BLTFX_MIRROR_LR) blit |= BLIT_MIRROR_LR;
        if (effects->fx & BLTFX_MIRROR_UD) blit |= BLIT_MIRROR_UD;
    }
    BlitStretch(*dest, d, *source, s, blit);
    NotePrimaryWrite(dest, d);
    return DD_OK;
}

DDResult DDBltFast(Surface* dest, int x, int y, Surface* source, const PixelRect* srcRect,
                   uint32_t flags)
{
    ++gDDBlitCalls;
    if (!dest || !source) return DDERR_INVALIDOBJECT;
    if (dest->lost || source->lost) return DDERR_SURFACELOST;
    const PixelRect s = srcRect ? *srcRect : PixelRect{0, 0, source->width, source->height};
    if (!RectInside(s, source->width, source->height)) return DDERR_INVALIDRECT;
    // Nothing is stretched here: the destination takes the source's size. Right and bottom are
    // exclusive, so a 90 × 70 piece at (710, 530) ends at (800, 600) and fits the primary, while x
    // = 711 is refused.
    const PixelRect d{x, y, x + s.Width(), y + s.Height()};
    if (!RectInside(d, dest->width, dest->height)) return DDERR_INVALIDRECT;
    const uint32_t blit = ((flags & BLTFAST_SRCCOLORKEY) && source->hasColorKey) ? BLIT_KEYED : 0;
    BlitCopy(*dest, x, y, *source, s, blit);
    NotePrimaryWrite(dest, d);
    return DD_OK;
}

DDResult DDFlip()
{
    ++gDDBlitCalls;
    if (!gChainPrimary || !gChainBack) return DDERR_NOTINITIALIZED;
    if (gChainPrimary->lost || gChainBack->lost) return DDERR_SURFACELOST;
    // Only the pixels change places, so gChainPrimary remains the visible surface. The back buffer
    // now holds the previous picture; a caller that draws only changes must first bring it up to
    // date, as FlipSurface does with CopyDirtyRects(1).
    std::swap(gChainPrimary->pixels, gChainBack->pixels);
    PresentWhole();
    return DD_OK;
}

void DDPresentPrimary()
{
    // With nowhere to show them, the noted writes are forgotten rather than kept for a display
    // opened later.
    if (!gChainPrimary || !gDisplayOpen || !gPlatform.display) {
        gPending.clear();
        gPendingWhole = false;
        return;
    }
    if (gPendingWhole) {
        PresentWhole();
        return;
    }
    // This return is needed: Present would take the empty list as a request for the whole surface.
    if (gPending.empty()) return;
    gPlatform.display->Present(*gChainPrimary, gPending);
    gPending.clear();
}

DDResult DDLock(Surface* surface, const PixelRect* rect, SurfaceLock* lock)
{
    if (!surface || !lock) return DDERR_INVALIDPARAMS;
    if (surface->lost) return DDERR_SURFACELOST;
    if (gLocked.count(surface)) return DDERR_SURFACEBUSY;
    const PixelRect r = rect ? *rect : PixelRect{0, 0, surface->width, surface->height};
    if (!RectInside(r, surface->width, surface->height)) return DDERR_INVALIDRECT;
    // Marked only after all checks, so a failed lock needs no unlock.
    gLocked.insert(surface);
    // left counts pixels, but pitch counts bytes: adding pitch to the uint16_t pointer would move
    // two rows down instead of one.
    lock->pixels = surface->row(r.top) + r.left;
    lock->pitch = surface->pitch;
    // Whatever is written through the lock may land on the visible buffer.
    NotePrimaryWrite(surface, r);
    return DD_OK;
}

DDResult DDUnlock(Surface* surface)
{
    if (!surface) return DDERR_INVALIDPARAMS;
    // Unlocking only removes the mark, as DDLock has already noted the area as written. erase
    // returns 0 for a surface that was not locked.
    return gLocked.erase(surface) ? DD_OK : DDERR_NOTLOCKED;
}

DDResult DDRestore(Surface* surface)
{
    if (!surface) return DDERR_INVALIDOBJECT;
    surface->lost = false;
    // The chain is restored as one.
    if (surface == gChainPrimary && gChainBack) gChainBack->lost = false;
    return DD_OK;
}

void DDLoseAllSurfaces()
{
    // Until DDRestore clears the flag, blits, flips, locks and colour key changes on these
    // surfaces return DDERR_SURFACELOST.
    for (auto& [key, surface] : gSurfaces)
        surface->lost = true;
}

DDResult DDFlipToGDISurface()
{
    if (!gChainPrimary) return DDERR_NOTINITIALIZED;
    // The whole present also covers the waiting rectangles, so these are dropped. With the display
    // closed nothing is shown, yet the result is still DD_OK.
    PresentWhole();
    return DD_OK;
}

void OutputError(DDResult result, int line, const char* file)
{
    char name[48];
    if (const char* known = DDResultName(result))
        std::snprintf(name, sizeof name, "%s\n", known);
    else
        std::snprintf(name, sizeof name, "Confused = %i ", int(result));
    DebugPrintf("OutputError : %s at %d from %s", name, line, file);
}

// The display frame: full and small frames, dirty rectangles and the flip.
#include "engine/Draw.h"

#include <algorithm>

#include "engine/Cursor.h"
#include "engine/EngineHooks.h"
#include "ground/Debug.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/ScreenState.h"
#include "engine/TextDraw.h"

Surface* gPrimarySurface = nullptr;
Surface* gBackSurface = nullptr;
Surface* gMapSurface = nullptr;
Surface* gMapBackupSurface = nullptr;
Surface* gCursorSaveSurface = nullptr;
Surface* gAttackCursorSurface = nullptr;
Surface* gLabelSaveSurface = nullptr;
Surface* gLabelSurface = nullptr;
Surface* gChatSurface = nullptr;
Surface* gSavedScreenSurface = nullptr;

int32_t gRgb555 = 0;
uint16_t gColourKey = COLOR_KEY_565;

DirtyRect gDirtyRects[MAX_DIRTY_RECTS];
int16_t gDirtyRectCount = 0;
uint32_t gDirtyAdds = 0;
uint8_t gDirtyOverflow = 0;
int16_t gBackBufferIndex = 0;
int16_t gBufferScrollX[2] = {-1, -1};
int16_t gBufferScrollY[2] = {-1, -1};
int32_t gFrameCount = 0;
uint8_t gRedrawAll = 0;

SurfaceView gBackView{};
SurfaceView gSavedScreenView{};
SurfaceView gMapViewportView{};
SurfaceView gMapView{};
SurfaceView gCursorComposeView{};
SurfaceView gLabelView{};

namespace {

// Our blits never report that they are still drawing; the bound only guards against a
// layer that keeps saying so.
constexpr int MAX_STILL_DRAWING_RETRIES = 1000;

struct FrameSurfaceSpec {
    Surface** global;
    int width, height;
    SurfaceMemory memory;
    bool keyed;
};
// The work surfaces, in the order they are made after the flip chain.
const FrameSurfaceSpec kFrameSurfaces[] = {
    {&gMapSurface, 1920, 1920, SURFACE_MEMORY_SYSTEM, false},
    {&gMapBackupSurface, 1920, 1920, SURFACE_MEMORY_SYSTEM, false},
    {&gCursorSaveSurface, 90, 70, SURFACE_MEMORY_DEFAULT, false},
    {&gAttackCursorSurface, 90, 70, SURFACE_MEMORY_DEFAULT, true},
    {&gLabelSaveSurface, 300, 60, SURFACE_MEMORY_DEFAULT, false},
    {&gLabelSurface, 300, 60, SURFACE_MEMORY_DEFAULT, true},
    {&gChatSurface, 420, 200, SURFACE_MEMORY_DEFAULT, true},
    {&gSavedScreenSurface, 800, 600, SURFACE_MEMORY_DEFAULT, true},
};

template <typename Blit> DDResult RetryWhileDrawing(Blit blit)
{
    DDResult r = blit();
    for (int i = 0; r == DDERR_WASSTILLDRAWING && i < MAX_STILL_DRAWING_RETRIES; ++i)
        r = blit();
    return r;
}

// The common ending of a blit into the back buffer: a lost surface brings every
// surface back and drops this blit; any other failure is named and dropped.
uint8_t FinishBlit(DDResult r, int line)
{
    if (r == DD_OK) return 1;
    if (r == DDERR_SURFACELOST)
        gEngineHooks.restoreLostSurfaces();
    else
        OutputError(r, line, __FILE__);
    return 0;
}

} // namespace

DDResult CreateFrameSurfaces()
{
    DDResult r = DDSetDisplayMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16);
    if (r != DD_OK) return r;
    if (!gPrimarySurface) {
        r = DDCreateFlipChain(&gPrimarySurface, &gBackSurface);
        if (r != DD_OK) return r;
    }
    gRgb555 = DDGetGreenMask() == 0x3E0 ? 1 : 0;
    gColourKey = gRgb555 ? 0x7C1F : COLOR_KEY_565;
    for (const FrameSurfaceSpec& spec : kFrameSurfaces) {
        if (*spec.global) continue;
        r = DDCreateSurface(spec.width, spec.height, spec.memory, spec.global);
        if (r != DD_OK) return r;
        if (spec.keyed) {
            r = DDSetColorKey(*spec.global, gColourKey);
            if (r != DD_OK) return r;
        }
    }
    gBackView = {0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, gBackSurface};
    gSavedScreenView = {0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, gSavedScreenSurface};
    // Moving sprites are drawn through this view, straight into the map window.
    gMapViewportView = {gViewLeft, gViewTop, gViewRight, gViewBottom, gBackSurface};
    gMapView = {0, 0, gMapSurface->width - 1, gMapSurface->height - 1, gMapSurface};
    gLabelView = {0, 0, gLabelSurface->width - 1, gLabelSurface->height - 1, gLabelSurface};
    gBackBufferIndex = 0;
    gBufferScrollX[0] = gBufferScrollX[1] = -1;
    gBufferScrollY[0] = gBufferScrollY[1] = -1;
    ClearDirtyRects();
    return DD_OK;
}

void ReleaseFrameSurfaces()
{
    for (const FrameSurfaceSpec& spec : kFrameSurfaces) {
        DDReleaseSurface(*spec.global);
        *spec.global = nullptr;
    }
    DDReleaseSurface(gPrimarySurface);
    gPrimarySurface = gBackSurface = nullptr;
    for (SurfaceView* v : {&gBackView, &gSavedScreenView, &gMapViewportView, &gMapView,
                           &gCursorComposeView, &gLabelView})
        *v = SurfaceView{};
    DDRestoreDisplayMode();
}

void AddDirtyRect(int left, int top, int right, int bottom)
{
    ++gDirtyAdds;
    if (gDirtyOverflow) return;
    // Cut to the screen; what is left empty (an area wholly off the screen, or an
    // inverted one) changed nothing that can be seen, and kept in the list it would make
    // the copy fail and lose the entries after it.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, SCREEN_WIDTH - 1) + 1;
    bottom = std::min(bottom, SCREEN_HEIGHT - 1) + 1;
    if (left >= right || top >= bottom) return;

    for (int i = 0; i < gDirtyRectCount; ++i) {
        DirtyRect& e = gDirtyRects[i];
        if (left > e.right || right < e.left || top > e.bottom || bottom < e.top) continue;
        e.left = std::min(e.left, int32_t(left));
        e.top = std::min(e.top, int32_t(top));
        e.right = std::max(e.right, int32_t(right));
        e.bottom = std::max(e.bottom, int32_t(bottom));
        return;
    }
    if (gDirtyRectCount >= MAX_DIRTY_RECTS) {
        gDirtyOverflow = 1;
        return;
    }
    gDirtyRects[gDirtyRectCount++] = {left, top, right, bottom};
}

void ClearDirtyRects()
{
    gDirtyRectCount = 0;
    gDirtyOverflow = 0;
}

uint8_t CopyDirtyRects(uint8_t toBack)
{
    // A window without the focus is drawn nothing: its full frames are skipped, so pieces
    // of the back buffer copied alone would put half-made pictures on the screen (a
    // flight's last sprite, with no frame after it to take the sprite away). The screen
    // comes back whole when the window is active again.
    if (!toBack && !gAppActive) {
        ClearDirtyRects();
        return 1;
    }
    Surface* from = toBack ? gPrimarySurface : gBackSurface;
    Surface* to = toBack ? gBackSurface : gPrimarySurface;
    uint8_t ok = 1;
    if (gDirtyOverflow) {
        const PixelRect all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        const DDResult r =
            RetryWhileDrawing([&] { return DDBltFast(to, 0, 0, from, &all, BLTFAST_WAIT); });
        if (r != DD_OK) {
            OutputError(r, __LINE__, __FILE__);
            ok = 0;
        }
    } else {
        // The count is read on every pass: a restore re-enters the screen, whose redraw
        // runs its own copy and leaves a new list.
        for (int i = 0; i < gDirtyRectCount; ++i) {
            const DirtyRect rect = gDirtyRects[i];
            const DDResult r = RetryWhileDrawing(
                [&] { return DDBltFast(to, rect.left, rect.top, from, &rect, BLTFAST_WAIT); });
            if (r == DD_OK) continue;
            if (r == DDERR_SURFACELOST) {
                if (gEngineHooks.restoreLostSurfaces() != DD_OK) return 0;
                continue;
            }
            OutputError(r, __LINE__, __FILE__);
            ok = 0;
            break;
        }
    }
    ClearDirtyRects();
    if (!toBack) DDPresentPrimary();
    RestoreCursorOverlay();
    return ok;
}

void FlipSurface()
{
    DrawCursorOverlay();
    ++gFrameCount;
    const DDResult r = RetryWhileDrawing([] { return DDFlip(); });
    if (r == DD_OK) {
        gBackBufferIndex = int16_t(1 - gBackBufferIndex);
        CopyDirtyRects(1);
        return;
    }
    if (r == DDERR_SURFACELOST)
        gEngineHooks.restoreLostSurfaces();
    else
        OutputError(r, __LINE__, __FILE__);
}

namespace {

// What the last small frame showed. Its copy ends with the cursor taken off the back
// buffer again, which marks the cursor's area dirty; nothing drawn since then, the same
// pointer, frame and label, and no clock request waiting: the next frame would show the
// same picture.
struct ShownFrame {
    bool valid = false;
    uint32_t dirtyAdds = 0;
    int32_t mouseX = 0, mouseY = 0;
    int16_t shape = -1;
    const Surface* picture = nullptr;
    uint8_t label = 0;
    int16_t labelX = 0, labelY = 0;
} gShownFrame;

} // namespace

void NoteShownFrame()
{
    const FloatingText& label = gFloatingTexts[0];
    gShownFrame = {true,           gDirtyAdds,   gMouseX, gMouseY, gCursorShape.load(),
                   gCursorPicture, label.active, label.x, label.y};
}

bool ShownFrameStands()
{
    const FloatingText& label = gFloatingTexts[0];
    return gShownFrame.valid && !gDirtyOverflow && gShownFrame.dirtyAdds == gDirtyAdds &&
           gShownFrame.mouseX == gMouseX && gShownFrame.mouseY == gMouseY &&
           gShownFrame.shape == gCursorShape.load() && gShownFrame.picture == gCursorPicture &&
           gShownFrame.label == label.active && gShownFrame.labelX == label.x &&
           gShownFrame.labelY == label.y && !gClockOutputs.turnClockRedraw.load() &&
           !gClockOutputs.chatButtonRedraw.load() && gAppActive;
}

void ForgetShownFrame()
{
    gShownFrame = {};
}

void UpdateScreen()
{
    if (gEngineHooks.checkEdgeScroll()) {
        if (gRedrawAll) gBufferScrollX[0] = gBufferScrollX[1] = -1;
        DrawScreen();
        return;
    }
    DrawCursorOverlay();
    CopyDirtyRects(0);
}

void RequestScreenUpdate(int)
{
    gRedrawAll = 1;
    InvalidateScreen(1);
}

uint8_t BltToBackClipped(int x, int y, Surface* source, PixelRect* sourceRect,
                         const BltEffects* effects, uint32_t flags)
{
    if (!sourceRect) return 0;
    PixelRect& s = *sourceRect;
    int w = s.right - s.left;
    int h = s.bottom - s.top;
    if (w <= 0 || h <= 0) return 1;
    const bool fx = (flags & BLT_EFFECTS) && effects;
    // A mirrored picture shows its source's right edge on the left: what is cut off on
    // one side of the screen comes off the opposite side of the source.
    const bool mirrorX = fx && (effects->fx & BLTFX_MIRROR_LR);
    const bool mirrorY = fx && (effects->fx & BLTFX_MIRROR_UD);

    if (x < 0) {
        if (x + w <= 0) return 1;
        (mirrorX ? s.right : s.left) += mirrorX ? x : -x;
        w += x;
        x = 0;
    }
    if (x + w > SCREEN_WIDTH) {
        if (x >= SCREEN_WIDTH) return 1;
        const int cut = x + w - SCREEN_WIDTH;
        (mirrorX ? s.left : s.right) += mirrorX ? cut : -cut;
        w = SCREEN_WIDTH - x;
    }
    if (y < 0) {
        if (y + h <= 0) return 1;
        (mirrorY ? s.bottom : s.top) += mirrorY ? y : -y;
        h += y;
        y = 0;
    }
    if (y + h > SCREEN_HEIGHT) {
        if (y >= SCREEN_HEIGHT) return 1;
        const int cut = y + h - SCREEN_HEIGHT;
        (mirrorY ? s.top : s.bottom) += mirrorY ? cut : -cut;
        h = SCREEN_HEIGHT - y;
    }
    const PixelRect dest{x, y, x + w, y + h};
    const DDResult r =
        RetryWhileDrawing([&] { return DDBlt(gBackSurface, &dest, source, &s, flags, effects); });
    return FinishBlit(r, __LINE__);
}

uint8_t BltToBack(Surface* source, PixelRect* sourceRect, PixelRect* destRect,
                  const BltEffects* effects, uint32_t flags)
{
    const DDResult r = RetryWhileDrawing(
        [&] { return DDBlt(gBackSurface, destRect, source, sourceRect, flags, effects); });
    return FinishBlit(r, __LINE__);
}

void FlipToGDI()
{
    DDFlipToGDISurface();
}

void SetBackSurfaceView(SurfaceView* view, int left, int top, int right, int bottom)
{
    if (!view) return;
    *view = {left, top, right, bottom, gBackSurface};
}

void SaveScreenBackground()
{
    const DDResult r = RetryWhileDrawing(
        [] { return DDBltFast(gSavedScreenSurface, 0, 0, gBackSurface, nullptr, BLTFAST_WAIT); });
    FinishBlit(r, __LINE__);
}

void RestoreScreenBackground()
{
    // Unkeyed: the saved backdrop is a whole screen, magenta pixels included.
    const DDResult r = RetryWhileDrawing(
        [] { return DDBltFast(gBackSurface, 0, 0, gSavedScreenSurface, nullptr, BLTFAST_WAIT); });
    FinishBlit(r, __LINE__);
    gDirtyOverflow = 1;
}

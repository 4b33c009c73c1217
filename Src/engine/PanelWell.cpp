// The sunken wells painted on translucent panels.
#include "engine/PanelWell.h"

#include <algorithm>

#include "engine/DirectDraw.h"
#include "platform/Blit.h"

namespace {

// The bevel: the top and left edges in the shadow of the rim, the bottom and right
// edges catching the light from the top left.
constexpr uint16_t GROUND = PANEL_WELL_GROUND;
constexpr uint16_t SHADOW = Rgb565(0x06, 0x07, 0x05);
constexpr uint16_t LIGHT = Rgb565(0x5C, 0x66, 0x4C);

} // namespace

namespace {

// Locks the surface once for the whole list, so the fills and the picture copy of each well happen
// inside a single lock and unlock pair. A null picture leaves the solid ground.
void DrawWells(const SurfaceView* view, const ShapeImage* picture, int panelX, int panelY,
               std::span<const PanelWellRect> wells)
{
    if (!view || !view->surface) return;
    Surface& s = *view->surface;
    SurfaceLock lock{};
    if (DDLock(&s, nullptr, &lock) != DD_OK) return;
    // The view's right and bottom are inclusive, like a well's: a well with right equal to width
    // ends on the column view->right itself. The fills below add 1 because their rectangles end
    // exclusively.
    const int width = view->right - view->left, height = view->bottom - view->top;
    for (const PanelWellRect& w : wells) {
        const int left = std::max<int>(w.left, 0) + view->left;
        const int top = std::max<int>(w.top, 0) + view->top;
        const int right = std::min<int>(w.right, width) + view->left;
        const int bottom = std::min<int>(w.bottom, height) + view->top;
        // A well needs at least three pixels each way, two for the bevel and one for the ground:
        // left 10 and right 12 pass, left 10 and right 11 do not. This also drops wells that the
        // clipping left empty or turned inside out.
        if (right - left < 2 || bottom - top < 2) continue;
        FillRect(s, {left, top, right + 1, bottom + 1}, GROUND);
        if (picture && picture->surface) {
            // x and y are the picture's corner on the surface. The well is moved into picture
            // coordinates, clipped there and moved back: with left 100 and x 90 the copy starts at
            // picture column 10 and lands on 100 again.
            const int x = view->left + panelX, y = view->top + panelY;
            const PixelRect source = ClipRectTo({left - x, top - y, right + 1 - x, bottom + 1 - y},
                                                picture->width, picture->height);
            if (source.Width() > 0 && source.Height() > 0)
                BlitCopy(s, source.left + x, source.top + y, *picture->surface, source, BLIT_KEYED);
        }
        // The bevel comes last so that the picture cannot cover it. The shadow keeps the top right
        // and bottom left corners, because the light strips start one pixel in.
        FillRect(s, {left, top, right + 1, top + 1}, SHADOW);
        FillRect(s, {left, top, left + 1, bottom + 1}, SHADOW);
        FillRect(s, {left + 1, bottom, right + 1, bottom + 1}, LIGHT);
        FillRect(s, {right, top + 1, right + 1, bottom + 1}, LIGHT);
    }
    DDUnlock(&s);
}

} // namespace

void DrawPanelWells(const SurfaceView* view, std::span<const PanelWellRect> wells)
{
    DrawWells(view, nullptr, 0, 0, wells);
}

void DrawPanelPictureWells(const SurfaceView* view, const ShapeSet* set, int image, int panelX,
                           int panelY, std::span<const PanelWellRect> wells)
{
    // An image number outside the set gives a null picture, and the wells are then painted with
    // the solid ground instead of being left out.
    const ShapeImage* picture =
        set && image >= 0 && uint32_t(image) < set->count ? &set->images[image] : nullptr;
    DrawWells(view, picture, panelX, panelY, wells);
}

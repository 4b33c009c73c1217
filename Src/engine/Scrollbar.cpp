// Scroll bar thumbs and palettes.
#include "engine/Scrollbar.h"

#include <algorithm>
#include <climits>

#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/ScreenState.h"

uint8_t gPaletteExists = 0;

namespace {

// Gives null when no hotspot table is installed or the number is outside it. The callers test for
// this and leave the screen alone, so a screen without a thumb can use the same calls.
HotspotRecord* Thumb(int16_t thumb)
{
    if (!gHotspotTable || thumb < 0 || thumb >= gHotspotCount) return nullptr;
    return &gHotspotTable[thumb];
}

// The thumb's pre-draw callback repaints the track under it before it moves.
void RepaintUnder(int16_t thumb, HotspotRecord& h)
{
    if (h.preDraw) h.preDraw(thumb);
}

void PlaceThumb(HotspotRecord& h, int top)
{
    h.rect.top = int16_t(top);
    h.rect.bottom = int16_t(top + SCROLL_THUMB_HEIGHT);
}

} // namespace

// The step is kept in hundredths of a pixel per position, so whole numbers lose little. With 50
// items, 10 visible rows and one row per step there are 40 positions; 200 pixels of travel then
// give a step of 500, or 5 pixels each. When everything fits, both results are 0.
void ComputeScrollStep(int16_t* step, int16_t* positions, int itemCount, int visibleRows,
                       int trackTop, int trackBottom, int rowsPerStep)
{
    const int p = rowsPerStep > 0 ? std::max(0, (itemCount - visibleRows) / rowsPerStep) : 0;
    *positions = int16_t(std::min(p, int(INT16_MAX)));
    // Worked out in 32 bits: a long track with one position passes the 16-bit field.
    const int s = p > 0 ? (trackBottom - trackTop - SCROLL_THUMB_HEIGHT) * 100 / p : 0;
    *step = int16_t(std::clamp(s, int(INT16_MIN), int(INT16_MAX)));
}

// Finds the position whose band, half a step to either side of its exact place, holds the thumb's
// top. With a step of 500, position 3 covers 12 to 17 pixels below trackTop. Position 4 also
// starts at 17, and the lower one wins because the search runs upwards. The result is a row
// number, the position times rowsPerStep.
int ScrollThumbToIndex(int16_t* step, int16_t* positions, int16_t thumb, int itemCount,
                       int visibleRows, int trackTop, int trackBottom, int rowsPerStep)
{
    ComputeScrollStep(step, positions, itemCount, visibleRows, trackTop, trackBottom, rowsPerStep);
    const HotspotRecord* h = Thumb(thumb);
    if (!h || *positions == 0) return 0;
    const int s = *step;
    const int top = h->rect.top;
    for (int i = 0; i <= *positions; ++i) {
        const int from = std::max(trackTop, trackTop + (i * s - s / 2) / 100);
        const int to = std::min(trackBottom, trackTop + (s / 2 + i * s) / 100);
        if (top >= from && top <= to) return i * rowsPerStep;
    }
    return 0;
}

// Moves the thumb to the pointer and returns the row it now stands for. The track must be
// repainted while the rectangle still holds the old place, and the index read after the move.
// Unlike a drag, it leaves gRedrawAll alone.
int ScrollClick(int16_t* step, int16_t* positions, int itemCount, int visibleRows, int trackTop,
                int trackBottom, int16_t thumb, int rowsPerStep)
{
    HotspotRecord* h = Thumb(thumb);
    if (!h) return 0;
    RepaintUnder(thumb, *h);
    PlaceThumb(*h, std::min(int(gMouseY), trackBottom - SCROLL_THUMB_HEIGHT));
    const int index = ScrollThumbToIndex(step, positions, thumb, itemCount, visibleRows, trackTop,
                                         trackBottom, rowsPerStep);
    RedrawHotspot(thumb);
    return index;
}

// The reverse of ScrollThumbToIndex: places the thumb for a given first row, counting one row per
// step. With a step of 500, row 8 puts it 40 pixels below trackTop.
void SetScrollThumb(int16_t* step, int16_t* positions, int itemCount, int visibleRows, int trackTop,
                    int trackBottom, int16_t thumb, int listIndex)
{
    HotspotRecord* h = Thumb(thumb);
    if (!h) return;
    RepaintUnder(thumb, *h);
    ComputeScrollStep(step, positions, itemCount, visibleRows, trackTop, trackBottom, 1);
    // The two ends are set exactly and not worked out from the step, whose rounding could stop the
    // thumb short of the bottom. With 50 items and 10 visible, row 40 already counts as the end.
    if (listIndex <= 0)
        PlaceThumb(*h, trackTop);
    else if (listIndex + visibleRows < itemCount)
        PlaceThumb(*h, trackTop + listIndex * *step / 100);
    else
        PlaceThumb(*h, trackBottom - SCROLL_THUMB_HEIGHT);
    RedrawHotspot(thumb);
    gRedrawAll = 1;
}

void DragScrollThumb(int* listIndex, int16_t* step, int16_t* positions, int itemCount,
                     int visibleRows, int trackTop, int trackBottom, int16_t thumb, int rowsPerStep)
{
    // Does something only while the button is held on this very thumb; otherwise *listIndex keeps
    // its value, so it can be called on every pass.
    if (!gMouseButtonDown || thumb != gActiveButton) return;
    HotspotRecord* h = Thumb(thumb);
    if (!h) return;
    RepaintUnder(thumb, *h);
    // The inner max keeps the upper bound from falling below trackTop on a track shorter than the
    // thumb, since std::clamp needs its bounds in order.
    PlaceThumb(*h, std::clamp(int(gMouseY), trackTop,
                              std::max(trackTop, trackBottom - SCROLL_THUMB_HEIGHT)));
    *listIndex = ScrollThumbToIndex(step, positions, thumb, itemCount, visibleRows, trackTop,
                                    trackBottom, rowsPerStep);
    RedrawHotspot(thumb);
    gRedrawAll = 1;
}

void NormalPalette()
{
    if (!gPaletteExists) return;
}

void FadeInPalette()
{
    if (!gPaletteExists) return;
}

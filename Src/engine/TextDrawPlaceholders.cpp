// Stand-ins for what text drawing calls in modules that are not built yet. Each is
// weak, so the real module's definition takes its place as soon as it is linked.
#include "engine/TextDrawPlaceholders.h"

#include <algorithm>

#include "engine/Draw.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"

#define PLACEHOLDER __attribute__((weak))

// The full-screen map viewport until the map view sets its own.
PLACEHOLDER int16_t gViewLeft = 0;
PLACEHOLDER int16_t gViewTop = 0;

PLACEHOLDER int32_t gChatWindowOpen = 0;
// No chat window is ever rendered yet, so there is nothing to copy.
PLACEHOLDER void BlitChatWindow() {}

// The outlined label: black at the four neighbouring offsets, then the current
// colour, on a key-filled surface; its measured size goes to slot 0.
PLACEHOLDER void RenderLabelText(const char* text)
{
    const TextRect box{0, 0, 300, 60};
    int width = 0, height = 0;
    MeasureText(text, &width, &height, nullptr, &box);
    gFloatingTexts[0].width = int16_t(std::min(width, 300));
    gFloatingTexts[0].height = int16_t(std::min(height, 60));
    if (!gLabelSurface || gLabelSurface->pixels.empty()) return;
    FillSurfacePixels(*gLabelSurface, gColourKey);
    const uint32_t colour = gTextColour;
    SetTextColour(TEXT_COLOUR_BLACK);
    constexpr int kOutline[4][2] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
    for (const auto& o : kOutline)
        DrawTextOnSurface(&box, o[0], o[1], gLabelSurface, text, 0);
    gTextColour = colour;
    DrawTextOnSurface(&box, 1, 1, gLabelSurface, text, 0);
}

PLACEHOLDER ShapeSet gShapesBrief;

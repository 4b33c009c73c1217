// Wells on the translucent panels. A panel laid over the map at 60 % lets four tenths
// of the map show through, units and flags included; the text and icons of such a
// panel sit in wells painted over the blend: a solid dark steel ground, sunk by a
// one-pixel bevel, so nothing of the map shows behind a word while the blend stays in
// the panel's margins.
#pragma once
#include <cstdint>
#include <span>

#include "engine/Shape.h"
#include "platform/Surface.h"

// A well's rectangle in the view's coordinates, right and bottom inclusive.
struct PanelWellRect {
    int16_t left, top, right, bottom;
};

// Paints the wells into the view: after the blend, before the screen is saved.
void DrawPanelWells(const SurfaceView* view, std::span<const PanelWellRect> wells);

// The same wells with the panel's own picture for their ground (image `image` of `set`,
// its corner at (panelX, panelY) in the view), at full strength: for a panel whose
// slots and sockets are drawn into its picture. Parts of a well outside the picture
// keep the solid ground.
void DrawPanelPictureWells(const SurfaceView* view, const ShapeSet* set, int image, int panelX,
                           int panelY, std::span<const PanelWellRect> wells);

// Wells on the translucent panels. A panel laid over the map at 60 % lets four tenths
// of the map show through, units and flags included; the text and icons of such a
// panel sit in wells painted over the blend: a solid dark steel ground, sunk by a
// one-pixel bevel, so nothing of the map shows behind a word while the blend stays in
// the panel's margins.
#pragma once
#include <cstdint>
#include <span>

#include "engine/Shape.h"
#include "platform/Blit.h"
#include "platform/Surface.h"

// The ground of a well: the darkest steel of the panels, where parchment, gold and the
// green of the screens' lines all read. A screen that repaints part of a well (a button
// restoring its ground) fills with this.
constexpr uint16_t PANEL_WELL_GROUND = Rgb565(0x1A, 0x1F, 0x16);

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

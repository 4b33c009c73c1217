// What the scenario and the campaign selection screens do alike: the list rows and the
// mark of the chosen one, the paging of the list, the description box and its arrows,
// the two prestige numbers, and the highlight and help line under the mouse. Each
// screen keeps its own table, state and handlers and calls these for the shared parts.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

// The row picture of both lists, and the box picture under a prestige number.
constexpr int16_t LIST_ROW_SHAPE = 155;
constexpr int16_t PRESTIGE_BOX_SHAPE = 154;

// The rows of a selection list: 28 pixels high, 33 apart, from y 218, each a drawn
// button on the list's row picture; each screen adds its own callbacks.
constexpr HotspotRow LIST_ROWS{.first = HotspotEdges(33, 218, 299, 245),
                               .stepY = 33,
                               .flags = HOTSPOT_DRAWN_BUTTON,
                               .shape = LIST_ROW_SHAPE};

// The first item shown after the list moves by step items (negative: up): never
// before the first item, and a step down stops where the last page of rows is full.
int16_t ListTopAfterStep(int top, int step, int rows, int count);

// Marks the one of the first `rows` entries of the table that shows item `selected`
// (-1: none) when the list starts at item `top`, clears the others, and redraws them.
void MarkListSelection(HotspotRecord* table, int rows, int top, int selected);

// A list item's title in its row, the chosen one in the colour of a lit row; clipped
// to the row, so a long title cannot run over the arrows.
void DrawListRowTitle(const HotspotRect& row, const char* title, bool chosen);

// The description box over screen element 97, as gTextBoxRect: the text keeps off the
// box's edges, and its top runs under the top bar's rule.
void PlaceDescriptionBox();
// The empty description box, then the description (null: none) from its wrapped line
// gDescriptionScroll on.
void DrawListDescription(const char* description);
// The description arrows of both selection screens: the description's wrapped lines
// are counted again and the first line shown moves by delta, kept inside the text.
// Without a description (no selection, or none to show) nothing moves.
void StepDescriptionScroll(const char* description, int delta);

// A prestige arrow of both selection screens: the slot's percentage moves by delta,
// wrapping round between 0 and PRESTIGE_MOD_MAX on a press. A held arrow stops at the
// end it reaches, so that holding it never runs through the whole range again; the
// next press goes round.
void StepPrestigeMod(int slot, int delta);
// The prestige number of a slot (0, 1) on its box, the box at the entry's rectangle.
void DrawPrestigeNumber(const HotspotRect& box, int slot);

// The hover callback of both screens: the entry left loses its highlight, the entry
// under the mouse gains one (the row picture on a list row, the frame elsewhere) when
// `highlighted` says it shows one, and the help line shows its text.
void HoverListScreen(int rows, bool (*highlighted)(int16_t index));

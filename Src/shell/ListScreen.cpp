// The parts the scenario and the campaign selection screens share.
#include "shell/ListScreen.h"

#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "shell/Scenscrn.h"

namespace {

// The chosen row's title is dark on its lit face; every other text is light.
constexpr int COLOUR_CHOSEN_TITLE = 8;
constexpr int COLOUR_TEXT = 9;
// The screen elements the two prestige numbers are centred in.
constexpr int kPrestigeNumberElement[2] = {98, 99};

} // namespace

int16_t ListTopAfterStep(int top, int step, int rows, int count)
{
    top += step;
    // Only a step down is held to the last full page: with 14 items, 8 rows and top 4, a step of 5
    // gives 9, and 9 + 8 passes 14, so top becomes 6. A list shorter than the page comes out
    // negative here and is raised to 0 below.
    if (step > 0 && top + rows > count) top = count - rows;
    return int16_t(top < 0 ? 0 : top);
}

void MarkListSelection(HotspotRecord* table, int rows, int top, int selected)
{
    for (int row = 0; row < rows; ++row)
        SetHotspotSelected(table[row], selected >= 0 && top + row == selected);
    for (int row = 0; row < rows; ++row)
        RedrawHotspot(int16_t(row));
}

void DrawListRowTitle(const HotspotRect& row, const char* title, bool chosen)
{
    SetTextColour(chosen ? COLOUR_CHOSEN_TITLE : COLOUR_TEXT);
    SurfaceView view;
    // The view starts at the text's own corner, so the title prints at 0, 0 and is cut at the
    // view's edges.
    SetBackSurfaceView(&view, row.left + 11, row.top + 7, row.right - 4, row.bottom);
    PrintXY(0, 0, &view, "%s", title);
    SetTextColour(0);
}

void PlaceDescriptionBox()
{
    const ScreenElement& box = gScreenElements[SCENARIO_DESC_ELEMENT];
    // Drawing and line counting both wrap to this shared rectangle, so it must be set before
    // either runs.
    SetBackSurfaceView(&gTextBoxRect, box.x1 + 6, box.y1 + 12, box.x2 - 4, box.y2);
}

void DrawListDescription(const char* description)
{
    // Drawn before the null check, so that losing the selection also wipes the old text.
    DrawElement(SCENARIO_DESC_ELEMENT);
    if (!description) return;
    SetTextColour(COLOUR_TEXT);
    PrintLastLines(gDescriptionScroll, description, &gTextBoxRect, 0);
    SetTextColour(0);
}

void StepDescriptionScroll(const char* description, int delta)
{
    if (!description) return;
    gDescriptionLines = int16_t(CountWrappedLines(description, &gTextBoxRect));
    gDescriptionScroll = int16_t(gDescriptionScroll + delta);
    // A text shorter than the box makes this negative; the check after it brings the scroll back
    // to 0.
    if (delta > 0 && gDescriptionScroll + SCENARIO_DESC_LINES > gDescriptionLines)
        gDescriptionScroll = int16_t(gDescriptionLines - SCENARIO_DESC_LINES);
    if (gDescriptionScroll < 0) gDescriptionScroll = 0;
}

void StepPrestigeMod(int slot, int delta)
{
    // Going past an end lands on the other end exactly, with no remainder carried: from 0, a delta
    // of -5 gives PRESTIGE_MOD_MAX on a press and stays 0 while held.
    const bool held = gHotspotRepeatPress != 0;
    gPrestigeMod[slot] += delta;
    if (gPrestigeMod[slot] > PRESTIGE_MOD_MAX) gPrestigeMod[slot] = held ? PRESTIGE_MOD_MAX : 0;
    if (gPrestigeMod[slot] < 0) gPrestigeMod[slot] = held ? 0 : PRESTIGE_MOD_MAX;
}

void DrawPrestigeNumber(const HotspotRect& box, int slot)
{
    int16_t image = PRESTIGE_BOX_SHAPE;
    // The index goes in by address, and the draw uses whatever value the call leaves in it.
    // Without a set the number is still printed, only without its box.
    const ShapeSet* set = GetButtonShape(&image);
    if (set) DrawShape(&gBackView, set, image + gButtonNormalOffset, box.left, box.top);
    const ScreenElement& e = gScreenElements[size_t(kPrestigeNumberElement[slot])];
    SetTextColour(COLOUR_TEXT);
    PrintInBoxCentered(e.x1, e.y1, e.x2 + 1, e.y2 + 1, &gBackView, "%d", int(gPrestigeMod[slot]));
    SetTextColour(0);
}

void HoverListScreen(int rows, bool (*highlighted)(int16_t index))
{
    const int16_t now = gActiveButton;
    // An index equal to gHotspotCount passes: it has no record, so the old highlight and help text
    // are cleared. A negative one returns early and leaves both standing.
    if (now == gLastActiveButton || now < 0 || now > gHotspotCount) return;
    const int16_t before = gLastActiveButton;
    // The previous index is not range-checked, so the callback must accept gHotspotCount, which an
    // earlier pass may have stored.
    if (highlighted(before)) RedrawHotspot(before);
    const HotspotRecord* h = now < gHotspotCount ? &gHotspotTable[now] : nullptr;
    if (h && highlighted(now)) {
        if (now < rows)
            DrawShape(&gBackView, &gShapesMgScen, MGSCEN_ROW_HIGHLIGHT, h->rect.left, h->rect.top);
        else
            DrawHotspotHighlight();
    }
    const char* help = h ? GuiText(h->textId) : "";
    if (*help) {
        SetTextColour(COLOUR_TEXT);
        PrintInElement(SCENARIO_HELP_ELEMENT, "%s", help);
        SetTextColour(0);
    } else {
        DrawElement(SCENARIO_HELP_ELEMENT);
    }
    gLastActiveButton = now;
}

// Screen buttons: the current table, the mouse dispatch and the drawing of entries.
#include "engine/Hotspot.h"

#include "data/Text.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "platform/Blit.h"

// Runs a screen's buttons from one table that ends in a flag mark. SetHotspotList makes a table
// current, scanbuttons finds the entry under a point and hands it the mouse message, and
// DrawHotspot paints an entry from its flags. The pressed and active entries are kept as indexes
// into the current table, so they mean nothing once the table changes. Flags are therefore set
// before a redraw, and a press is taken back before the table pointer moves. ShowHotspotHelp works
// from the active entry that the last scan left.
HotspotState gHotspotState;

// The sound of a button going down or coming back up.
constexpr int BUTTON_SOUND = 1;

// Several files start their numbers past their first image (15 is image -20 of
// "oldescen.s16", 67 image -1 of "button2.s16"); those numbers draw nothing.
const ButtonShapeRange gButtonShapeRanges[BUTTON_SHAPE_RANGES] = {
    {0, 10, "purchase.s16", &gShapesPurchase, 0, 0, 7, 14},
    {11, 13, "dossier.s16", &gShapesDossier, 11, 0, 0, 0},
    {14, 14, "loadsave.s16", &gShapesLoadsave, 14, 0, 10, 20},
    {15, 63, "oldescen.s16", &gShapesOldescen, 35, 0, 19, 38},
    {64, 64, "career.s16", &gShapesCareer, 64, 0, 0, 0},
    {65, 66, "oldneqp.s16", &gShapesOldneqp, 65, 0, 0, 0},
    {67, 141, "button2.s16", &gShapesButton2, 68, 0, 74, 148},
    {142, 184, "mg_scen.s16", &gShapesMgScen, 142, 0, 36, 72},
    {185, 185, "start.s16", &gShapesStart, 185, 0, 0, 0},
    {186, 241, "infoicn2.s16", &gShapesInfoicn2, 186, 0, 23, 0},
    {242, 245, "mainbar.s16", &gShapesMainbar, 242, 0, 0, 0},
    {246, 247, "audio.s16", &gShapesAudio, 246, 0, 0, 0},
    {248, 259, "airset.s16", &gShapesAirset, 248, 7, 7, 0},
    {260, 262, "gamefunc.s16", &gShapesGamefunc, 260, 0, 1, 0},
    {263, 273, "airslct.s16", &gShapesAirslct, 263, 8, 16, 0},
    {274, 291, "inspunit.s16", &gShapesInspunit, 274, 8, 0, 8},
    {292, 301, "dialog.s16", &gShapesDialog, 292, 0, 10, 5},
    {302, 307, "edplshdn.s16", &gShapesEdplshdn, 302, 0, 0, 0},
    {308, 309, "scendesc.s16", &gShapesScendesc, 308, 0, 1, 0},
    // The editor columns' faces: normal, pressed (+24) and greyed (+48).
    {310, 333, "edbutton.s16", &gShapesEdbutton, 310, 0, 24, 48},
};

namespace {

// A count of -1 (the map backdrop) or 0 rejects all indexes, and so does the index -1 that stands
// for no button.
bool InCurrentTable(int index)
{
    return gHotspotTable && index >= 0 && index < gHotspotCount;
}

bool Hit(const HotspotRecord& h, int x, int y)
{
    // Both edges belong to the entry: left 10 and right 20 cover 11 pixels. Where two entries
    // overlap, the earlier one in the table is tried first.
    return h.rect.left <= x && x <= h.rect.right && h.rect.top <= y && y <= h.rect.bottom;
}

// The entry shown pressed goes back up: sound, flag, redraw.
void ReleasePressedEntry(bool sound)
{
    if (InCurrentTable(gPressedButton)) {
        if (sound) PlaySoundEffect(BUTTON_SOUND, 0);
        // The flag must go before the redraw, because DrawHotspot picks the pressed picture from
        // it.
        gHotspotTable[gPressedButton].flags &= ~HOTSPOT_PRESSED;
        RedrawHotspot(gPressedButton);
    }
    gPressedButton = -1;
}

// One image of a set, or null when the set does not hold it.
const ShapeImage* ImageOf(const ShapeSet* set, int n)
{
    // Negative numbers are ruled out before the cast to unsigned. Button number 15, which becomes
    // image -20, ends here as null.
    if (!set || !set->images || n < 0 || uint32_t(n) >= set->count) return nullptr;
    return &set->images[n];
}

// What one entry's mouse message comes to. Continue: the search goes on with the
// next entry.
enum class Outcome { Continue, Taken };

Outcome MouseMove(int index)
{
    HotspotRecord* table = gHotspotTable;
    int target = index;
    // While the button is held on an entry with HOTSPOT_KEEP_PRESSED, the move goes to that entry
    // instead of the one under the pointer. Making it the active one too keeps the test below from
    // releasing it.
    if (InCurrentTable(gPressedButton) && (table[gPressedButton].flags & HOTSPOT_KEEP_PRESSED) &&
        gMouseButtonDown) {
        target = gPressedButton;
        gActiveButton = int16_t(target);
    }
    const bool targetActive = table[target].flags & HOTSPOT_ACTIVE;
    // Sliding from pressed entry 3 to active entry 5 lets 3 up here; an inactive entry 5 leaves it
    // down at this point.
    if (gPressedButton != -1 && gPressedButton != gActiveButton && targetActive)
        ReleasePressedEntry(true);
    // Dragging onto an active entry with the button held presses it without running its click. The
    // flag test saves a redraw on each further move.
    if (gMouseButtonDown && targetActive && !(table[target].flags & HOTSPOT_PRESSED)) {
        table[target].flags |= HOTSPOT_PRESSED;
        RedrawHotspot(int16_t(target));
        gPressedButton = int16_t(target);
    }
    // Entries later in the table get the move too, and this entry's own hover routine is not run.
    if (table[target].flags & HOTSPOT_PASS_THROUGH) return Outcome::Continue;
    if (table[target].hover) table[target].hover();
    return Outcome::Taken;
}

Outcome Dispatch(uint32_t message, int index)
{
    HotspotRecord& h = gHotspotTable[index];
    switch (message) {
    // A query changes no entry; the caller learns of the hit from the result and from
    // gActiveButton.
    case SCAN_QUERY:
        return Outcome::Taken;
    case SCAN_LEFT_DOWN:
        PlaySoundEffect(BUTTON_SOUND, 0);
        h.flags |= HOTSPOT_PRESSED;
        RedrawHotspot(int16_t(index));
        gPressedButton = int16_t(index);
        // A repeating entry acts when the button goes down, the others when it comes up.
        if ((h.flags & HOTSPOT_REPEAT) && h.click) h.click();
        return Outcome::Taken;
    case SCAN_REPEAT_PRESS:
        if ((h.flags & HOTSPOT_REPEAT) && h.click) {
            // Raised only around the call, so the click routine can tell a repeat from the first
            // press.
            gHotspotRepeatPress = 1;
            h.click();
            gHotspotRepeatPress = 0;
        }
        return Outcome::Taken;
    case SCAN_LEFT_UP:
        // A press that began on another entry (held on it by HOTSPOT_KEEP_PRESSED)
        // must not stay drawn down once the button is up.
        if (gPressedButton != index) ReleasePressedEntry(false);
        h.flags &= ~HOTSPOT_PRESSED;
        RedrawHotspot(int16_t(index));
        // Cleared before the click runs, so a click that installs another table leaves no press to
        // take back.
        gPressedButton = -1;
        if (!h.click) return Outcome::Continue;
        // A repeating entry already acted on the way down; a click here would count once too
        // often.
        if (!(h.flags & HOTSPOT_REPEAT)) h.click();
        return Outcome::Taken;
    case SCAN_RIGHT_DOWN:
        if (!h.rightClick) return Outcome::Continue;
        h.rightClick();
        return Outcome::Taken;
    case SCAN_MOUSE_MOVE:
        return MouseMove(index);
    default:
        return Outcome::Continue;
    }
}

} // namespace

int16_t CountHotspots(const HotspotRecord* table)
{
    // The table must end in an entry whose flags equal HOTSPOT_END, or the count runs past its
    // end. Null counts as empty.
    if (!table) return 0;
    int16_t n = 0;
    while (table[n].flags != HOTSPOT_END)
        ++n;
    return n;
}

// The table is kept by pointer and its flags are changed in place, so it must outlive its time as
// the current table.
void SetHotspotList(HotspotRecord* table)
{
    // The same table again keeps its state, but is counted anew: the map backdrop
    // leaves the count at -1, and the screen that comes back must work again.
    if (table == gHotspotTable) {
        gHotspotCount = CountHotspots(table);
        return;
    }
    // This needs the old table still in place: after the switch the same index would name an entry
    // of the new one.
    if (InCurrentTable(gPressedButton)) gHotspotTable[gPressedButton].flags &= ~HOTSPOT_PRESSED;
    gPressedButton = -1;
    gHotspotTable = table;
    gHotspotCount = CountHotspots(table);
}

uint8_t scanbuttons(uint32_t message, int x, int y)
{
    gActiveButton = -1;
    if (!gHotspotTable) return 0;
    for (int i = 0; i < gHotspotCount; ++i) {
        const HotspotRecord& h = gHotspotTable[i];
        if (!Hit(h, x, y)) continue;
        // Moves and queries reach inactive entries as well, so a greyed button can still show its
        // help. For other messages a visible inactive entry swallows the message, while a hidden
        // or pass-through one lets the search go on.
        if (!(h.flags & HOTSPOT_ACTIVE) && message != SCAN_MOUSE_MOVE && message != SCAN_QUERY) {
            if ((h.flags & HOTSPOT_VISIBLE) && !(h.flags & HOTSPOT_PASS_THROUGH)) return 1;
            continue;
        }
        // Set before the dispatch, since MouseMove and the callbacks read it. It stays on the last
        // entry tried even when none takes the message.
        gActiveButton = int16_t(i);
        if (Dispatch(message, i) == Outcome::Taken) return 1;
    }
    // Reached when no entry took the move, so the pointer has left the pressed button.
    if (message == SCAN_MOUSE_MOVE && gPressedButton != -1) ReleasePressedEntry(true);
    return 0;
}

// Turns a button number into an image number in place and returns its set. Number 70 lies in 67 to
// 141 and becomes 70 - 68 = 2; with that row's offsets the pressed picture is 76 and the greyed
// one 150.
ShapeSet* GetButtonShape(int16_t* number)
{
    if (!number) return nullptr;
    for (const ButtonShapeRange& r : gButtonShapeRanges) {
        if (*number < r.first || *number > r.last) continue;
        *number = int16_t(*number - r.subtract);
        // The offsets are shared and the next successful lookup overwrites them, so a caller must
        // use them at once. When no range fits, they and the number stay as they were.
        gButtonNormalOffset = r.normalOffset;
        gButtonPressedOffset = r.pressedOffset;
        gButtonInactiveOffset = r.inactiveOffset;
        return r.set;
    }
    return nullptr;
}

void DrawHotspot(HotspotRecord* table, int16_t index)
{
    // The table need not be the current one, so its own length is counted instead of using
    // gHotspotCount.
    if (gHotspotDrawSuspended || !table || index < 0 || index >= CountHotspots(table)) return;
    HotspotRecord& h = table[index];

    // The width of the picture drawn, -1 while none is.
    int drawnWidth = -1;
    // This entry's label and draw callbacks still run; with no picture drawn, its label is
    // centred.
    const bool noPicture = gGameMode == MODE_SCENARIO_SELECT && index == 25;
    if (h.flags & HOTSPOT_VISIBLE) {
        if ((h.flags & HOTSPOT_PRE_DRAW) && h.preDraw && !gRedrawBackground) h.preDraw(index);
        // A copy, because GetButtonShape rewrites the number it is given and the entry must keep
        // its own.
        int16_t base = h.buttonShape;
        const ShapeSet* set = GetButtonShape(&base);
        const ShapeImage* baseImage = ImageOf(set, base);
        if (baseImage && !noPicture) {
            int offset;
            // Selected or pressed wins over blinking, and blinking over greyed.
            if (h.flags & (HOTSPOT_SELECTED | HOTSPOT_PRESSED)) {
                offset = gButtonPressedOffset;
            } else if ((h.flags & HOTSPOT_BLINK) && gChatBlink) {
                // Each draw flips the phase, so the blink advances by redraws and an extra one
                // shifts it.
                if (h.flags & HOTSPOT_BLINK_PHASE) {
                    offset = gButtonPressedOffset;
                    h.flags &= ~HOTSPOT_BLINK_PHASE;
                } else {
                    offset = gButtonNormalOffset;
                    h.flags |= HOTSPOT_BLINK_PHASE;
                }
            } else if (h.flags & HOTSPOT_INACTIVE) {
                offset = gButtonInactiveOffset;
            } else {
                offset = gButtonNormalOffset;
            }
            const int image = base + offset;
            // The base image's offsets place every state, so the button does not shift when its
            // picture changes.
            if (DrawShape(&gBackView, set, image, h.rect.left + baseImage->xOffset,
                          h.rect.top + baseImage->yOffset)) {
                const ShapeImage* drawn = ImageOf(set, image);
                drawnWidth = drawn ? drawn->width : 0;
            }
        }
    } else if (h.flags & HOTSPOT_PICTURE) {
        // A picture that is not a visible button shows its base image whatever its state flags
        // say.
        int16_t base = h.buttonShape;
        const ShapeSet* set = GetButtonShape(&base);
        const ShapeImage* baseImage = ImageOf(set, base);
        if (baseImage && DrawShape(&gBackView, set, base, h.rect.left + baseImage->xOffset,
                                   h.rect.top + baseImage->yOffset))
            drawnWidth = baseImage->width;
    }

    if (h.flags & HOTSPOT_LABEL) {
        const char* text = h.textId >= 0 ? GetText(TEXT_GUI, h.textId) : nullptr;
        if (text && *text) {
            const int w = GetTextWidth(text);
            // With left 100, right 200 and a text 40 wide, the text starts at 100 + 50 - 20 = 130.
            const int centreX = h.rect.left + (h.rect.right - h.rect.left) / 2 - w / 2;
            const int middleY = h.rect.top + (h.rect.bottom - h.rect.top) / 2;
            int x, y;
            if (drawnWidth < 0) {
                x = centreX;
                y = middleY - 3;
            } else if (h.flags & HOTSPOT_CENTRE_LABEL) {
                x = centreX;
                y = middleY - 7;
                if (h.flags & (HOTSPOT_SELECTED | HOTSPOT_PRESSED)) SetTextColour(7);
            } else {
                // The label stands 5 pixels right of the picture: left 100 and width 20 give 125.
                x = h.rect.left + drawnWidth + 5;
                y = middleY - 3;
            }
            PrintXY(x, y, &gBackView, "%s", text);
            // Put back even when it was not changed, so the pressed label's colour does not carry
            // over to later text.
            SetTextColour(0);
        }
    }

    // Runs for entries that are not visible too, unlike the pre-draw routine.
    if ((h.flags & HOTSPOT_POST_DRAW) && h.postDraw) h.postDraw(index);
}

void RedrawHotspot(int16_t index)
{
    if (InCurrentTable(index)) DrawHotspot(gHotspotTable, index);
}

void RedrawHotspotOf(const HotspotRecord* table, int16_t index)
{
    // Lets a caller redraw an entry of its own table without painting over a screen that has
    // another table installed.
    if (table && table == gHotspotTable) RedrawHotspot(index);
}

void DrawHotspotTable(HotspotRecord* table)
{
    if (!table) return;
    // Walks to the end mark, so it also draws a table that is not installed.
    for (int16_t i = 0; table[i].flags != HOTSPOT_END; ++i) {
        if (table[i].flags & (HOTSPOT_VISIBLE | HOTSPOT_PICTURE)) DrawHotspot(table, i);
    }
}

void RedrawVisibleHotspots()
{
    for (int16_t i = 0; InCurrentTable(i); ++i) {
        if (gHotspotTable[i].flags & (HOTSPOT_VISIBLE | HOTSPOT_PICTURE))
            DrawHotspot(gHotspotTable, i);
    }
}

void ToggleButton(int16_t index)
{
    if (!InCurrentTable(index)) return;
    gHotspotTable[index].flags ^= HOTSPOT_SELECTED;
    RedrawHotspot(index);
}

void SetListButtonActive(HotspotRecord* table, int16_t index, uint8_t on)
{
    if (!table || index < 0 || index >= CountHotspots(table)) return;
    // The two flags are kept opposite: HOTSPOT_ACTIVE lets scanbuttons pass clicks on,
    // HOTSPOT_INACTIVE picks the greyed picture. Nothing is redrawn here.
    HotspotRecord& h = table[index];
    if (on) {
        h.flags = uint16_t((h.flags | HOTSPOT_ACTIVE) & ~HOTSPOT_INACTIVE);
    } else {
        h.flags = uint16_t((h.flags | HOTSPOT_INACTIVE) & ~HOTSPOT_ACTIVE);
    }
}

void SetButtonActive(int16_t index, uint8_t on)
{
    if (InCurrentTable(index)) SetListButtonActive(gHotspotTable, index, on);
}

void SetButtonVisible(int16_t index, uint8_t on)
{
    // Only the flag changes, and the caller redraws. A hidden entry that is still active goes on
    // taking clicks, since scanbuttons tests HOTSPOT_ACTIVE for that.
    if (!InCurrentTable(index)) return;
    if (on) {
        gHotspotTable[index].flags |= HOTSPOT_VISIBLE;
    } else {
        gHotspotTable[index].flags &= ~HOTSPOT_VISIBLE;
    }
}

void DrawButtonShapeAt(const SurfaceView* view, int16_t index, int x, int y)
{
    if (!InCurrentTable(index)) return;
    const HotspotRecord& h = gHotspotTable[index];
    int16_t base = h.buttonShape;
    const ShapeSet* set = GetButtonShape(&base);
    // A negative base must stop here: number 20 gives -15, and the greyed offset 38 would turn it
    // into image 23.
    if (!set || base < 0) return;
    int offset = gButtonNormalOffset;
    // Greyed comes before pressed here, the reverse of DrawHotspot, and blinking plays no part.
    if (h.flags & HOTSPOT_INACTIVE) {
        offset = gButtonInactiveOffset;
    } else if (h.flags & (HOTSPOT_SELECTED | HOTSPOT_PRESSED)) {
        offset = gButtonPressedOffset;
    }
    DrawShape(view, set, base + offset, x, y);
}

void DrawHotspotHighlight()
{
    if (!InCurrentTable(gActiveButton)) return;
    const HotspotRecord& h = gHotspotTable[gActiveButton];
    DrawShape(&gBackView, &gShapesButton2, HOTSPOT_HIGHLIGHT_IMAGE, h.rect.left, h.rect.top);
}

void SetHoverHotspot(int16_t index)
{
    // Marks the entry as already handled, so ShowHotspotHelp shows nothing for it until another
    // entry has become active.
    if (gLastActiveButton != index) gLastActiveButton = index;
}

namespace {

// Where a help text of width w stands, by the screen it belongs to. True when it floats
// beside its button over whatever the screen shows there, rather than in a bar or a
// line of its screen's own.
bool HelpTextPosition(const HotspotRecord& h, int w, int* x, int* y)
{
    switch (gGameMode) {
    case MODE_START_MENU:
    case MODE_TEXT_PAGE:
        DrawHotspotHighlight();
        *x = h.rect.left - w;
        *y = h.rect.top - 15;
        return false;
    case MODE_PURCHASE:
    case MODE_UPGRADE:
    case MODE_EDITOR_PURCHASE:
    case MODE_HIGH_SCORES:
    case MODE_FORCES:
    case MODE_DEPLOY:
    case MODE_AIR_MISSIONS:
    case MODE_AIR_MISSION_FLIGHT:
    case MODE_AIR_MISSION_TARGET:
    case MODE_EDIT_FORCES:
    case MODE_EDIT_LEADERS:
    case MODE_EDIT_DEPLOY:
        // These screens show their help in the top bar, so the bar is cleared first.
        FillRectPixel(0, 0, 800, 21, TextColourToPixel16(7));
        *x = 400 - w / 2;
        *y = 5;
        return false;
    case MODE_SAVE_GAME:
    case MODE_LOAD_GAME:
    case MODE_SAVE_SCENARIO:
        *x = 394 - w / 2;
        *y = 83;
        return false;
    case MODE_DOSSIER:
        *x = 399 - w / 2;
        *y = 67;
        return false;
    case MODE_UNIT_INFO:
        *x = 387 - w / 2;
        *y = 484;
        return false;
    // The text ends 15 pixels left of the button: left 300 and width 80 give x 205.
    default:
        *x = h.rect.left - w - 15;
        *y = h.rect.top + (h.rect.bottom - h.rect.top) / 2 - 5;
        return true;
    }
}

} // namespace

void ShowHotspotHelp()
{
    // An unchanged entry needs no new text. With no active entry the last text stays up and
    // remains on record.
    if (gActiveButton == gLastActiveButton || gActiveButton < 0) return;
    SetCursorShape(0);
    const char* text = nullptr;
    if (InCurrentTable(gActiveButton)) {
        const HotspotRecord& h = gHotspotTable[gActiveButton];
        if (h.textId >= 0 && !(h.flags & HOTSPOT_PASS_THROUGH)) text = GetText(TEXT_GUI, h.textId);
    }
    if (text && *text) {
        int x = 0, y = 0;
        const bool overScreen =
            HelpTextPosition(gHotspotTable[gActiveButton], GetTextWidth(text), &x, &y);
        // Over the map a help text gets a plate, its words staying where they stand.
        if (overScreen)
            ShowFloatingTextOnPlate(x, y, text);
        else
            ShowFloatingText(x, y, 0, text);
    } else {
        // An entry without help takes down the text of the one before it.
        HideFloatingText();
    }
    gLastActiveButton = gActiveButton;
}

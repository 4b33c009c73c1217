// The scenario editor's settings screen.
#include "editors/Editconf.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>

#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/NumberFields.h"
#include "editors/editmenu.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "shell/Init.h"
#include "shell/Mainmenu.h"
#include "shell/Scenscrn.h"

// Keeps the settings of a scenario in gScenarioHeader and shows them as a table of hotspots. A
// click handler changes the header and then asks for a redraw of the entries that show the changed
// value; DrawGameConfigItem reads the header again at that moment, so the screen holds no second
// copy of a number. The choice buttons carry their state in the selected flag instead, which the
// Update functions derive from the header. The two text entries run InputText with
// DrawSettingsEntryBack as their painter, and gConfigEntryButton tells the painter which box it is
// in, so it has to be set before the entry starts.
int16_t gConfigEntryButton = 11;

namespace {

// Entries of gGameConfigButtons.
enum : int {
    // The values are positions in gGameConfigButtons and must move with its rows. Entries 0 to 9
    // are the tabs. A number takes three entries in a row, up arrow, down arrow and box, so the
    // month's arrows are 15 and 16 before MONTH_BOX at 17.
    DESCRIPTION = 10,
    TITLE = 11,
    DAY_UP = 12,
    DAY_DOWN = 13,
    DAY_BOX = 14,
    MONTH_BOX = 17,
    YEAR_BOX = 20,
    CLIMATE_FIRST = 21,
    WEATHER_FIRST = 26,
    GROUND_FIRST = 30,
    TURN_DAY = 32,
    TURN_NIGHT = 33,
    TOTAL_BOX = 36,
    EARLY_BOX = 39,
    LATE_BOX = 42,
    SHARE_BOX = 45,
    OTHER_SHARE_BOX = 48,
    SIDE1_ATTACKS = 49,
    SIDE1_DEFENDS = 50,
    SIDE0_ATTACKS = 51,
    SIDE0_DEFENDS = 52,
    OK_BUTTON = 53,
};

// Labels from here rightwards lie beyond the left panel of the backdrop.
constexpr int RIGHT_COLUMN_LEFT = 300;
constexpr int TEXT_BOX_ELEMENT = 139;
constexpr int TITLE_ELEMENT = 140;
constexpr int MAX_TURNS = int(TOTAL_TURNS_RANGE.high);
// The year arrows wrap between 1 and this value.
constexpr int MAX_YEAR = 127;

// Pictures of "mg_scen.s16" the hover lays over an entry.
constexpr int HOVER_TITLE = 1;
constexpr int HOVER_CHOICE = 2;
constexpr int HOVER_NUMBER = 4;

constexpr uint16_t REPEAT = HOTSPOT_BUTTON | HOTSPOT_REPEAT;
// Boxes add the post-draw flag because DrawGameConfigItem prints their text or number over the
// face.
constexpr uint16_t BOX = HOTSPOT_BUTTON | HOTSPOT_POST_DRAW;

// The settings stand on the start backdrop without its title: the turn, air share and
// stance labels and their values fill the title's place. Every entry restores that
// backdrop under it.
void RestoreGameConfigBackground(int16_t index)
{
    // The index is checked against the installed table, not gGameConfigButtons, since the
    // rectangle is read from there.
    if (!gHotspotTable || index < 0 || index >= gHotspotCount) return;
    const HotspotRect& r = gHotspotTable[index].rect;
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, SCREEN_WIDTH - 1);
    const int bottom = std::min<int>(r.bottom, SCREEN_HEIGHT - 1);
    // After clipping, an entry wholly off the screen has its edges crossed and leaves nothing to
    // restore.
    if (left > right || top > bottom) return;
    SurfaceView part;
    SetBackSurfaceView(&part, left, top, right, bottom);
    // The view starts at the entry's corner, so the picture is shifted back by the same amount.
    // For the description at (331, 98) it is drawn at (-331, -98), which puts its pixel (331, 98)
    // on the corner and makes the patch fit the backdrop around it.
    DrawShape(&part, &gShapesStart, START_BACKDROP_UNTITLED_IMAGE, -left, -top);
}

constexpr HotspotRecord Entry(uint16_t flags, int16_t l, int16_t t, int16_t r, int16_t b,
                              int16_t shape, int16_t text, HotspotFn click)
{
    return MakeHotspot(flags, HotspotEdges(l, t, r, b), shape, text,
                       {.preDraw = RestoreGameConfigBackground,
                        .postDraw = DrawGameConfigItem,
                        .click = click,
                        .hover = GameConfigHover});
}
// A row of choice buttons from (x0, top), 44 pixels apart; each names its own picture
// and text.
constexpr HotspotRow ChoiceRow(int x0, int top, HotspotFn click)
{
    // With the step of 44, the third climate button starts at 58 + 2 * 44 = 146 and ends at 178.
    return {.first = HotspotEdges(x0, top, x0 + 32, top + 25),
            .stepX = 44,
            .flags = HOTSPOT_BUTTON,
            .calls = {.preDraw = RestoreGameConfigBackground,
                      .postDraw = DrawGameConfigItem,
                      .click = click,
                      .hover = GameConfigHover}};
}
constexpr HotspotRow kClimateRow = ChoiceRow(58, 306, SelectClimateButton);
constexpr HotspotRow kWeatherRow = ChoiceRow(73, 366, SelectWeatherButton);
constexpr HotspotRow kPairRow = ChoiceRow(117, 428, SelectConfigPairButton);
constexpr HotspotRow kParityRow = ChoiceRow(117, 488, SelectTurnParityButton);

// The first ten table rows are placeholders until InitGameConfigScreen fills in the tab bar; this
// keeps later openings from filling it again.
bool gTabsFilled = false;

ScenarioHeader& S()
{
    // Returned by reference, so an assignment through S() changes the scenario itself.
    return gScenarioHeader;
}

void SetSelected(int entry, bool on, bool redrawChange)
{
    HotspotRecord& e = gGameConfigButtons[entry];
    const uint16_t before = e.flags;
    SetHotspotSelected(e, on);
    // Comparing the flags before and after limits the redraw to buttons whose mark really changed.
    if (redrawChange && e.flags != before) RedrawHotspot(int16_t(entry));
}

// Marks entry first + value of a group of count; a value outside the group marks none.
void MarkGroup(int first, int count, int value, bool initialising)
{
    // Every button of the group is set or cleared in one pass, so no two stay marked. Going from
    // climate 1 to climate 2 clears entry 22 and sets entry 23, and only those two are redrawn.
    // While initialising nothing is redrawn, because the whole screen is painted afterwards.
    for (int i = 0; i < count; ++i)
        SetSelected(first + i, i == value, !initialising);
}

void UpdateClimateButtons(bool initialising)
{
    MarkGroup(CLIMATE_FIRST, 5, S().climate, initialising);
}
void UpdateWeatherButtons(bool initialising)
{
    MarkGroup(WEATHER_FIRST, 4, S().startWeather, initialising);
}
void UpdateConfigPairButtons(bool initialising)
{
    MarkGroup(GROUND_FIRST, 2, S().groundCondition, initialising);
}
void UpdateTurnParityButtons(bool initialising)
{
    // The day button comes first in its pair, so a header value of 1 maps to place 0 and 0 maps to
    // place 1. Any other value gives -1 and leaves both buttons unmarked.
    const int value = S().firstTurnDay == 1 ? 0 : S().firstTurnDay == 0 ? 1 : -1;
    MarkGroup(TURN_DAY, 2, value, initialising);
}
void UpdateSideStanceButtons(bool initialising, int side)
{
    const int first = side == 1 ? SIDE1_ATTACKS : SIDE0_ATTACKS;
    const uint8_t offense = S().offense[side];
    // As with the first turn, the attack button is first, so offense 1 marks place 0, offense 0
    // marks place 1 and other values mark neither.
    MarkGroup(first, 2, offense == 1 ? 0 : offense == 0 ? 1 : -1, initialising);
    // The player slots hold their own stance, so they are brought into line whenever a side's
    // buttons are updated.
    SyncPlayerAttributes();
}

void RedrawBox(int entry)
{
    RedrawHotspot(int16_t(entry));
}

int DaysOf(int month, int year)
{
    return DaysInMonth(month, year);
}

// After the month or the year changed, a day past the month's end becomes its last.
void ClampDay()
{
    // The length depends on the year too, for February. Moving from January 31 to February leaves
    // the day on February's last; a day below 1 is lifted to 1.
    const int last = DaysOf(S().month, S().year);
    if (S().day > last) S().day = int16_t(last);
    if (S().day < 1) S().day = 1;
}

void SetTotalTurns(int t)
{
    // turnLimit[2] repeats the total and must change with it. Both trigger end turns go to half of
    // it, rounded down: 25 turns give 12.
    S().totalTurns = uint8_t(t);
    S().turnLimit[2] = uint8_t(t);
    S().triggerEndTurn[0] = S().triggerEndTurn[1] = uint8_t(t / 2);
}

// The view of the entry under edit, on the back buffer.
SurfaceView EntryView(int entry)
{
    // The description types into gTextBoxRect, which InitGameConfigScreen has to have set. The
    // title gets a view inside its own box, 7 pixels in from the left and top, so the text clears
    // the frame.
    const HotspotRect& r = gGameConfigButtons[entry].rect;
    SurfaceView view;
    if (entry == DESCRIPTION)
        view = gTextBoxRect;
    else
        SetBackSurfaceView(&view, r.left + 7, r.top + 7, r.right - 4, r.bottom);
    return view;
}

// The background of both entries: the backdrop under the entry and the entry's face,
// then the text with its cursor; a long description shows its last lines.
void DrawSettingsEntryBack(const char* text)
{
    // The painter is called back with nothing but the text, so the entry comes from
    // gConfigEntryButton; a value other than DESCRIPTION counts as the title.
    const int entry = gConfigEntryButton == DESCRIPTION ? DESCRIPTION : TITLE;
    const HotspotRect& r = gGameConfigButtons[entry].rect;
    SurfaceView under;
    SetBackSurfaceView(&under, r.left, r.top, r.right, r.bottom);
    DrawShape(&under, &gShapesStart, START_BACKDROP_UNTITLED_IMAGE, -r.left, -r.top);
    // The entry's own face in its lit look, so the box stays while it is typed into.
    int16_t shape = gGameConfigButtons[entry].buttonShape;
    // The shape number goes in by address and afterwards serves as the picture number within the
    // returned set. Without a set the face is left out and the text is still drawn.
    if (const ShapeSet* set = GetButtonShape(&shape))
        DrawShape(&gBackView, set, shape + gButtonPressedOffset, r.left, r.top);
    const SurfaceView view = EntryView(entry);
    const char* shown = text ? text : "";
    int skip = 0;
    if (entry == DESCRIPTION) {
        // A text line takes 14 pixels. A view 140 pixels high shows 10 rows, so a description of
        // 13 wrapped lines skips 3 and the line being typed stays in sight. The lower bound of 1
        // covers a view smaller than a line.
        const int rows = std::max(1, (view.bottom - view.top + 1) / 14);
        skip = std::max(0, CountWrappedLines(shown, &view) - rows);
    }
    // The name's lit face is pale paper: its text is dark, as on a chosen list row. The
    // description's box stays dark, under light text.
    SetTextColour(entry == TITLE ? TEXT_COLOUR_DARK_GREEN : TEXT_COLOUR_GREEN);
    PrintInputText(skip, shown, &view);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

constexpr HotspotRecord ArrowUp(int l, int t, int16_t text, HotspotFn click)
{
    return Entry(REPEAT, int16_t(l), int16_t(t), int16_t(l + 16), int16_t(t + 8), 110, text, click);
}
constexpr HotspotRecord ArrowDown(int l, int t, int16_t text, HotspotFn click)
{
    return Entry(REPEAT, int16_t(l), int16_t(t), int16_t(l + 16), int16_t(t + 8), 109, text, click);
}
// A box has no click handler; its number changes through the arrows beside it.
constexpr HotspotRecord NumberBox(int l, int t, int16_t text)
{
    return Entry(BOX, int16_t(l), int16_t(t), int16_t(l + 40), int16_t(t + 25), 154, text, nullptr);
}

} // namespace

// The order must match the enum above, as handlers and drawing find entries by position. The
// arrows of OTHER_SHARE_BOX look swapped but are not: that box shows 100 minus the share, so its
// up arrow has to decrease the share. The full-screen entry after the OK button only handles the
// hover, and the extra row of the array is the end mark.
HotspotRecord gGameConfigButtons[GAME_CONFIG_ENTRIES + 1] = {
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    EDITOR_TAB_PLACE,
    Entry(BOX, 331, 98, 733, 239, 308, 138, EditScenarioDescription),
    Entry(BOX, 29, 98, 295, 125, 155, 347, EditScenarioTitle),
    ArrowUp(96, 190, 353, DayUpButton),
    ArrowDown(34, 190, 354, DayDownButton),
    NumberBox(53, 181, 349),
    ArrowUp(184, 190, 351, MonthUpButton),
    ArrowDown(122, 190, 352, MonthDownButton),
    NumberBox(141, 181, 348),
    ArrowUp(271, 190, 355, YearUpButton),
    ArrowDown(209, 190, 356, YearDownButton),
    NumberBox(228, 181, 350),
    kClimateRow.Button(0, 161, 544),
    kClimateRow.Button(1, 162, 545),
    kClimateRow.Button(2, 163, 546),
    kClimateRow.Button(3, 164, 547),
    kClimateRow.Button(4, 165, 548),
    kWeatherRow.Button(0, 158, 185),
    kWeatherRow.Button(1, 159, 186),
    kWeatherRow.Button(2, 160, 187),
    kWeatherRow.Button(3, 157, 188),
    kPairRow.Button(0, 156, 170),
    kPairRow.Button(1, 157, 171),
    kParityRow.Button(0, 158, TEXT_FIRST_TURN_BY_DAY),
    kParityRow.Button(1, 183, TEXT_FIRST_TURN_BY_NIGHT),
    ArrowUp(716, 358, 358, TotalTurnsUpButton),
    ArrowDown(654, 358, 359, TotalTurnsDownButton),
    NumberBox(673, 349, 357),
    ArrowUp(716, 292, 358, EarlyTurnLimitUpButton),
    ArrowDown(654, 292, 359, EarlyTurnLimitDownButton),
    NumberBox(673, 283, 357),
    ArrowUp(716, 325, 358, LateTurnLimitUpButton),
    ArrowDown(654, 325, 359, LateTurnLimitDownButton),
    NumberBox(673, 316, 357),
    ArrowUp(716, 439, 542, AirShareUpButton),
    ArrowDown(654, 439, 543, AirShareDownButton),
    NumberBox(673, 430, 505),
    ArrowUp(716, 406, 542, DecreaseAirShare),
    ArrowDown(654, 406, 543, IncreaseAirShare),
    NumberBox(673, 397, 505),
    Entry(HOTSPOT_BUTTON, 663, 512, 688, 537, 168, 551, SetSideStanceButton),
    Entry(HOTSPOT_BUTTON, 699, 512, 724, 537, 169, 552, SetSideStanceButton),
    Entry(HOTSPOT_BUTTON, 663, 479, 688, 504, 168, 551, SetSideStanceButton),
    Entry(HOTSPOT_BUTTON, 699, 479, 724, 504, 169, 552, SetSideStanceButton),
    Entry(HOTSPOT_BUTTON, 756, 548, 781, 573, 98, 535, GameConfigOkButton),
    MakeHotspot(HOTSPOT_INACTIVE, HOTSPOT_FULL_SCREEN, -1, -1, {.hover = GameConfigHover}),
    HOTSPOT_TABLE_END,
};

void InitGameConfigScreen()
{
    if (!gTabsFilled) {
        FillEditorTabBar(gGameConfigButtons, EDITOR_TAB_SETTINGS, RestoreGameConfigBackground,
                         GameConfigTabButtons, GameConfigHover);
        gTabsFilled = true;
    }
    gInEditor = 1;
    SetHotspotList(gGameConfigButtons);
    const ScreenElement& box = gScreenElements[TEXT_BOX_ELEMENT];
    // The text view is set before the early return below, because the description is drawn and
    // edited through it after an overlay as well.
    SetBackSurfaceView(&gTextBoxRect, box.x1, box.y1, box.x2, box.y2);
    // Coming back from a wait or a text entry, the screen keeps its scroll position and the marks
    // it had.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    gDescriptionScroll = 0;
    RefreshConfigGroups();
}

void RefreshConfigGroups()
{
    // These calls only set flags and redraw nothing, so the caller has to see that the table is
    // painted afterwards.
    UpdateEditorTabs(gGameConfigButtons, false);
    UpdateClimateButtons(true);
    UpdateWeatherButtons(true);
    UpdateConfigPairButtons(true);
    UpdateTurnParityButtons(true);
    UpdateSideStanceButtons(true, 0);
    UpdateSideStanceButtons(true, 1);
    SyncPlayerAttributes();
}

void SyncPlayerAttributes()
{
    for (PlayerRecord& p : gPlayerTable)
        if (p.side < 2) p.stance = S().offense[p.side];
}

void DrawGameConfigScreen()
{
    // The full paint runs only when the background was asked for; single entries are otherwise
    // redrawn by RedrawHotspot.
    if (!gRedrawBackground) return;
    DrawShape(&gBackView, &gShapesStart, START_BACKDROP_UNTITLED_IMAGE, 0, 0);
    DrawHotspotTable(gGameConfigButtons);
    static constexpr struct {
        int element, line;
    } kLabels[] = {{122, 138}, {121, 553}, {123, 245}, {124, TEXT_DAY_LABEL},
                   {125, 483}, {126, 484}, {128, 249}, {120, 555},
                   {130, 554}, {129, 248}, {131, 247}, {134, 246},
                   {132, 539}, {133, 540}, {135, 556}, {136, 557},
                   {137, 549}, {138, 550}};
    // The labels of the turn, air and stance values stand on the backdrop's map and
    // emblem, not on the panel: each gets a dark well the width of its words. The
    // labels are printed while the background is still being drawn, so their elements
    // do not paint the backdrop back over the wells.
    std::array<PanelWellRect, std::size(kLabels)> wells{};
    // The array has room for a well under each label, but labels of the left panel get none, so
    // only the first wellCount entries are filled and passed on.
    size_t wellCount = 0;
    for (const auto& l : kLabels) {
        if (gScreenElements[size_t(l.element)].x1 < RIGHT_COLUMN_LEFT) continue;
        wells[wellCount++] = ElementLabelWell(l.element, GuiText(l.line));
    }
    // The wells go down before the words, which would otherwise be covered.
    DrawPanelWells(&gBackView, std::span(wells.data(), wellCount));
    SetTextColour(TEXT_COLOUR_GREEN);
    for (const auto& l : kLabels)
        PrintInElement(l.element, "%s", GuiText(l.line));
    SetTextColour(TEXT_COLOUR_DEFAULT);
    gRedrawBackground = 0;
}

const char* ScenarioTitleText()
{
    const int line = S().nameText;
    // nameText is checked before the lookup because it can hold a number outside the table. On
    // null the title box falls back to gScenarioPath, and the title entry starts empty.
    if (line < 0 || line >= TEXT_TABLE_LINES) return nullptr;
    return GetText(TEXT_SCENARIO, line);
}

void DrawGameConfigItem(int16_t entry)
{
    const HotspotRecord& h = gGameConfigButtons[entry];
    SetTextColour(TEXT_COLOUR_GREEN);
    // -1 stands for an entry without a number, such as the tabs and the choice buttons.
    int value = -1;
    switch (entry) {
    case DESCRIPTION:
        PrintLastLines(gDescriptionScroll, gScenarioDescription, &gTextBoxRect, 0);
        break;
    case TITLE: {
        const char* name = ScenarioTitleText();
        PrintInElement(TITLE_ELEMENT, "%s", name ? name : gScenarioPath);
        break;
    }
    case DAY_BOX:
        value = S().day;
        break;
    case MONTH_BOX:
        value = S().month;
        break;
    case YEAR_BOX:
        value = S().year;
        break;
    case TOTAL_BOX:
        value = S().totalTurns;
        break;
    case EARLY_BOX:
        value = S().turnLimit[0];
        break;
    case LATE_BOX:
        value = S().turnLimit[1];
        break;
    case SHARE_BOX:
        value = S().startAirSupremacy;
        break;
    case OTHER_SHARE_BOX:
        // The two boxes always add up to 100: a share of 65 shows 35 here.
        value = 100 - S().startAirSupremacy;
        break;
    default:
        break;
    }
    // The other share is let through even when negative, since a share above 100 makes it so: 120
    // in the header gives -20, which is a real value here and not the mark for no number.
    if (value >= 0 || entry == OTHER_SHARE_BOX)
        PrintInBoxCentered(h.rect.left + 7, h.rect.top + 6, h.rect.right - 7, h.rect.bottom - 5,
                           &gBackView, "%d", value);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void GameConfigHover()
{
    const int16_t now = gActiveButton;
    // Nothing happens while the pointer stays on one entry. An index equal to gHotspotCount passes
    // this test and means no entry: the old one is still restored and the help is called with
    // null.
    if (now == gLastActiveButton || now < 0 || now > gHotspotCount) return;
    const int16_t before = gLastActiveButton;
    // These are the entries that get a changed look below. The small arrows and the full-screen
    // entry get none, so leaving them needs no redraw. A new hover look must be added in both
    // places.
    const bool redrawn = (before >= 0 && before <= TITLE) || before == DAY_BOX ||
                         before == MONTH_BOX || (before >= YEAR_BOX && before <= TURN_NIGHT) ||
                         before == TOTAL_BOX || before == EARLY_BOX || before == LATE_BOX ||
                         before == SHARE_BOX || (before >= OTHER_SHARE_BOX && before <= OK_BUTTON);
    if (redrawn) RedrawHotspot(before);
    const HotspotRecord* h = now < gHotspotCount ? &gHotspotTable[now] : nullptr;
    if (h) {
        int image = -1;
        if (now < DESCRIPTION || (now >= SIDE1_ATTACKS && now <= OK_BUTTON)) {
            DrawHotspotHighlight();
        } else if (now == DESCRIPTION) {
            // The selected flag is borrowed for one redraw to get the lit face and put back at
            // once, so the description does not stay marked as selected.
            HotspotRecord& e = gGameConfigButtons[DESCRIPTION];
            const uint16_t flags = e.flags;
            e.flags = uint16_t(flags | HOTSPOT_SELECTED);
            RedrawHotspot(DESCRIPTION);
            e.flags = flags;
        } else if (now == TITLE) {
            image = HOVER_TITLE;
        } else if (now == DAY_BOX || now == MONTH_BOX || now == YEAR_BOX || now == TOTAL_BOX ||
                   now == EARLY_BOX || now == LATE_BOX || now == SHARE_BOX ||
                   now == OTHER_SHARE_BOX) {
            image = HOVER_NUMBER;
        } else if (now >= CLIMATE_FIRST && now <= TURN_NIGHT) {
            image = HOVER_CHOICE;
        }
        // The picture goes on top of the entry as it stands; the redraw when the pointer leaves
        // takes it off again.
        if (image >= 0) DrawShape(&gBackView, &gShapesMgScen, image, h->rect.left, h->rect.top);
    }
    ShowEditorHelp(h, now);
}

void GameConfigOkButton()
{
    SetGameMode(MODE_EDIT_SIDES, 1);
}

void GameConfigTabButtons()
{
    EditorTabBarClick(EDITOR_TAB_SETTINGS, nullptr);
}

void LeaveGameConfig()
{
    // The tab handler is run as if the leave tab had been clicked, so leaving from elsewhere takes
    // the same path as the tab bar.
    gActiveButton = EDITOR_TAB_LEAVE;
    GameConfigTabButtons();
}

// --- The two text entries ----------------------------------------------------------------

void EditScenarioDescription()
{
    // Set before InputText, whose painter reads it on its first call.
    gConfigEntryButton = DESCRIPTION;
    // Each Enter closes one line of the description and opens the next; Esc or a click
    // elsewhere ends the editing.
    for (;;) {
        // The new scenario's prompt to write a description is no part of it: the entry
        // then starts empty, and Esc before any text leaves the prompt.
        const bool prompt = std::strcmp(gScenarioDescription, GuiText(TEXT_NEW_DESCRIPTION)) == 0;
        InputText(SCENARIO_DESCRIPTION_CHARS, 0, prompt ? "" : gScenarioDescription,
                  DrawSettingsEntryBack);
        // Noted here but acted on only after the text is stored, so that neither way of ending
        // drops the line.
        const bool ended = gTextEntryCancelled || gTextEntryClickedAway;
        // Esc ends the editing, but what was typed in the line stays: it is the
        // designer's text, not an answer to cancel.
        if (gTextEntryBuffer[0])
            std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%.*s",
                          SCENARIO_DESCRIPTION_CHARS, gTextEntryBuffer);
        if (ended) break;
        const size_t length = std::strlen(gScenarioDescription);
        // The newline and the ending zero need two places. At 497 characters they go to positions
        // 497 and 498, which leaves one character before the limit of 499. From 498 on no new line
        // is opened.
        if (length < 498) {
            gScenarioDescription[length] = '\n';
            gScenarioDescription[length + 1] = 0;
        }
    }
    RedrawHotspot(DESCRIPTION);
    // The click that ended the entry is carried out only now, when the text is stored and the box
    // redrawn.
    ReplayDeferredClick();
    InvalidateScreen(1);
}

void EditScenarioTitle()
{
    const char* old = ScenarioTitleText();
    // The name is copied out for the entry to start from. After this point old is only asked
    // whether there was a name, since storing a new line may replace the text it points to.
    if (old) std::snprintf(gScenarioPath, sizeof gScenarioPath, "%s", old);
    gConfigEntryButton = TITLE;
    // Without a name yet the entry starts empty: the default file name shown in the box
    // is no part of the name the designer types.
    InputText(SCENARIO_TITLE_CHARS, 0, old ? gScenarioPath : "", DrawSettingsEntryBack);
    // Esc leaves the name as it was. A click elsewhere counts as accepting what was typed.
    if (!gTextEntryCancelled) {
        if (gTextEntryBuffer[0]) {
            // The name is line 0 of the scenario texts: the list shows that line as the
            // title and the save keeps it as the name, whatever line a file named before.
            const int16_t line =
                StoreTextLine(TEXT_SCENARIO, 0, gTextEntryBuffer, SCENARIO_TITLE_CHARS + 1);
            // A negative line means the name could not be stored, and the header keeps pointing at
            // the old one. The size passed above allows 30 characters and the ending zero.
            if (line >= 0) S().nameText = line;
        } else if (!old) {
            // With no name before and nothing typed, the box goes back to showing the default file
            // name.
            std::snprintf(gScenarioPath, sizeof gScenarioPath, "%s", GuiText(TEXT_DEFAULT_FILE));
        }
        RedrawHotspot(TITLE);
        ReplayDeferredClick();
    }
    InvalidateScreen(1);
}

// --- The date ----------------------------------------------------------------------------

void DayUpButton()
{
    // The day wraps inside its month and leaves the month alone: after January 31 comes January 1.
    S().day = int16_t(S().day >= DaysOf(S().month, S().year) ? 1 : S().day + 1);
    RedrawBox(DAY_BOX);
}

void DayDownButton()
{
    S().day = int16_t(S().day <= 1 ? DaysOf(S().month, S().year) : S().day - 1);
    RedrawBox(DAY_BOX);
}

void MonthUpButton()
{
    // A month outside 1 to 12 is brought back in by the first click: 0 or 13 becomes 1 here and 12
    // in MonthDownButton. The year does not change when the month wraps.
    S().month = int16_t(S().month >= 12 || S().month < 1 ? 1 : S().month + 1);
    // Clamping comes before the redraws because the day box may show a new value too.
    ClampDay();
    RedrawBox(MONTH_BOX);
    RedrawBox(DAY_BOX);
}

void MonthDownButton()
{
    S().month = int16_t(S().month <= 1 || S().month > 12 ? 12 : S().month - 1);
    ClampDay();
    RedrawBox(MONTH_BOX);
    RedrawBox(DAY_BOX);
}

void YearUpButton()
{
    S().year = int16_t(S().year >= MAX_YEAR || S().year < 1 ? 1 : S().year + 1);
    // A leap year's February 29 has to give way when the year changes, which is why the day is
    // clamped and redrawn here as well.
    ClampDay();
    RedrawBox(YEAR_BOX);
    RedrawBox(DAY_BOX);
}

void YearDownButton()
{
    // Year 1 steps down to 127, and so does a year outside the range.
    S().year = int16_t(S().year <= 1 || S().year > MAX_YEAR ? MAX_YEAR : S().year - 1);
    ClampDay();
    RedrawBox(YEAR_BOX);
    RedrawBox(DAY_BOX);
}

// --- The choice groups -------------------------------------------------------------------

void SelectClimateButton()
{
    // The clicked entry's distance from the first of its group is the stored value: entry 23 gives
    // climate 2. The buttons must therefore stand in the order of the values.
    S().climate = uint8_t(gActiveButton - CLIMATE_FIRST);
    UpdateClimateButtons(false);
}

void SelectWeatherButton()
{
    S().startWeather = uint8_t(gActiveButton - WEATHER_FIRST);
    UpdateWeatherButtons(false);
}

void SelectConfigPairButton()
{
    S().groundCondition = uint8_t(gActiveButton - GROUND_FIRST);
    UpdateConfigPairButtons(false);
}

void SelectTurnParityButton()
{
    S().firstTurnDay = gActiveButton == TURN_DAY ? 1 : 0;
    UpdateTurnParityButtons(false);
}

void SetSideStanceButton()
{
    const int entry = gActiveButton;
    // Entries 49 and 50 belong to side 1, 51 and 52 to side 0.
    const int side = entry <= SIDE1_DEFENDS ? 1 : 0;
    S().offense[side] = (entry == SIDE1_ATTACKS || entry == SIDE0_ATTACKS) ? 1 : 0;
    UpdateSideStanceButtons(false, side);
}

// --- The turns ---------------------------------------------------------------------------

void TotalTurnsUpButton()
{
    if (S().totalTurns >= MAX_TURNS) return;
    // Raising the total cannot put it below a turn limit, so the limits need no look here.
    SetTotalTurns(S().totalTurns + 1);
    RedrawBox(TOTAL_BOX);
}

void TotalTurnsDownButton()
{
    if (S().totalTurns <= TOTAL_TURNS_RANGE.low) return;
    SetTotalTurns(S().totalTurns - 1);
    // The early limit stays at or below the late one, and the late one at or below the total. With
    // a total of 20, a late limit of 20 and an early one of 18, a step down gives 19, 19 and 18.
    if (S().totalTurns < S().turnLimit[1]) S().turnLimit[1] = S().totalTurns;
    if (S().totalTurns < S().turnLimit[0]) S().turnLimit[0] = S().totalTurns;
    RedrawBox(TOTAL_BOX);
    RedrawBox(LATE_BOX);
    RedrawBox(EARLY_BOX);
}

void EarlyTurnLimitUpButton()
{
    if (S().turnLimit[0] >= MAX_TURNS) return;
    ++S().turnLimit[0];
    // Raising the early limit pushes the others ahead of it: with all three at 10, one click makes
    // them 11. turnLimit[2] goes along because it repeats the total.
    if (S().totalTurns < S().turnLimit[0]) {
        S().totalTurns = S().turnLimit[0];
        S().turnLimit[2] = S().turnLimit[0];
    }
    if (S().turnLimit[1] < S().turnLimit[0]) S().turnLimit[1] = S().turnLimit[0];
    RedrawBox(EARLY_BOX);
    RedrawBox(LATE_BOX);
    RedrawBox(TOTAL_BOX);
}

void EarlyTurnLimitDownButton()
{
    // The limit stops at 1. Lowering it cannot break the order, so only its own box is redrawn.
    if (S().turnLimit[0] < 2) return;
    --S().turnLimit[0];
    RedrawBox(EARLY_BOX);
}

void LateTurnLimitUpButton()
{
    if (S().turnLimit[1] >= MAX_TURNS) return;
    ++S().turnLimit[1];
    // Only the total can be overtaken here; the early limit is already lower or equal.
    if (S().totalTurns < S().turnLimit[1]) {
        S().totalTurns = S().turnLimit[1];
        S().turnLimit[2] = S().turnLimit[1];
    }
    RedrawBox(LATE_BOX);
    RedrawBox(TOTAL_BOX);
}

void LateTurnLimitDownButton()
{
    if (S().turnLimit[1] < 2) return;
    --S().turnLimit[1];
    // The early limit is pulled down with the late one: 10 and 10 become 9 and 9.
    if (S().turnLimit[1] < S().turnLimit[0]) S().turnLimit[0] = S().turnLimit[1];
    RedrawBox(LATE_BOX);
    RedrawBox(EARLY_BOX);
}

// --- The air share -----------------------------------------------------------------------

void IncreaseAirShare()
{
    const int c = S().startAirSupremacy;
    if (c >= 100) return;
    // Goes to the next multiple of 5, so an uneven share is evened out first: 50 becomes 55, 52
    // also becomes 55, and 98 becomes 100.
    S().startAirSupremacy = uint8_t(c - c % 5 + 5);
    RedrawBox(OTHER_SHARE_BOX);
    RedrawBox(SHARE_BOX);
}

void DecreaseAirShare()
{
    // The mirror of IncreaseAirShare: 52 drops to 50, 50 drops to 45 and 3 drops to 0.
    const int c = S().startAirSupremacy;
    if (c == 0) return;
    // A share above 100 from a file comes down to 100 first.
    const int down = c > 100 ? 100 : c - (c % 5 ? c % 5 : 5);
    S().startAirSupremacy = uint8_t(down);
    RedrawBox(OTHER_SHARE_BOX);
    RedrawBox(SHARE_BOX);
}

void AirShareUpButton()
{
    IncreaseAirShare();
}

void AirShareDownButton()
{
    DecreaseAirShare();
}

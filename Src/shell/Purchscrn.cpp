// The purchase screen: buy, upgrade and disband units.
#include "shell/Purchscrn.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "rules/GameState.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "shell/Init.h"
#include "shell/Mainmenu.h"
#include "shell/UnitPanel.h"

namespace {

constexpr int16_t SHAPE_BUY = 81;
constexpr int16_t SHAPE_UPGRADE = 93;

// Screen elements.
constexpr int ELEMENT_BOTTOM_BAR = 7;
// Equipment row r prints its name in element 11 + r and its price in element 21 + r, so row 3 uses
// 14 and 24. More than ten rows would run the names into the price elements and the prices into
// the prestige line at 31.
constexpr int ELEMENT_EQUIP_NAME_FIRST = 11;  // + equipment row
constexpr int ELEMENT_EQUIP_PRICE_FIRST = 21; // + equipment row
constexpr int ELEMENT_PRESTIGE = 31;
constexpr int ELEMENT_PRICE = 32;
constexpr int ELEMENT_UNIT_NAME = 33;
constexpr int ELEMENT_CLASS_NAME = 34;
constexpr int ELEMENT_EQUIP_NAME = 35;
constexpr int ELEMENT_CANDIDATE_FLAG = 36;
constexpr int ELEMENT_READOUTS = 37;
constexpr int ELEMENT_UNIT_ROW_NAME = 51; // + unit row
// Spare elements moved over an entry to restore the panel under it.
constexpr int ELEMENT_FRAME_LEFT = 264;
constexpr int ELEMENT_FRAME_MIDDLE = 265;
constexpr int ELEMENT_FRAME_RIGHT = 266;

// The three translucent panels over the map.
constexpr int PANEL_IMAGES[3] = {1, 2, 3};
constexpr int PANEL_X[3] = {18, 103, 620};
constexpr int PANEL_Y = 40;
// The selection highlight over a chosen row, in "infoicn2.s16".
constexpr int ROW_HIGHLIGHT_IMAGE = 32;
// Where the chosen country's flag stands, and where the new one slides in.
constexpr int FLAG_LEFT = 67, FLAG_TOP = 86, FLAG_RIGHT = 86, FLAG_BOTTOM = 98;
// One pixel a step: the new flag starts 11 pixels off its place at step 1 and lies exactly over
// the old one at step 12.
constexpr int FLAG_SLIDE_STEPS = 12;
constexpr int CANDIDATE_FLAG_X = 422, CANDIDATE_FLAG_Y = 78;
// Country 21: none (the upgrade screen lists by the unit's own country).
constexpr int COUNTRY_NONE = 21;
constexpr int HELP_CENTRE_X = 400, HELP_Y = 5;

// --- the table ---------------------------------------------------------------------------

constexpr uint16_t BUTTON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;
// Drawn but without HOTSPOT_ACTIVE, so PurchaseHover treats such an entry as something to explain
// and not as a button to frame.
constexpr uint16_t BADGE = HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;
constexpr uint16_t HOVER_ONLY = 0;

// Gives an entry the callbacks the whole screen shares: DrawPurchaseFrame before the picture and
// PurchaseHover for the help text. With post set, the flag and the DrawPurchaseElement callback go
// in together; SelectPurchaseNation later switches the flag alone and relies on the callback
// staying in place.
constexpr HotspotRecord Entry(uint16_t flags, int l, int t, int r, int b, int shape, int text,
                              HotspotFn click = nullptr, HotspotFn right = nullptr,
                              bool post = false)
{
    return MakeHotspot(uint16_t(flags | (post ? HOTSPOT_POST_DRAW : 0)), HotspotEdges(l, t, r, b),
                       shape, text,
                       {.preDraw = DrawPurchaseFrame,
                        .postDraw = post ? DrawPurchaseElement : nullptr,
                        .click = click,
                        .rightClick = right,
                        .hover = PurchaseHover});
}

// The badge grid is the detail panels' own (shell/UnitPanel.h).
static_assert(PURCHASE_BADGES == DETAIL_BADGES);

// The roster-box corners of the candidate box (group slot 0) and unit rows 1..6, for the
// hover badges of grade, leader and attachments.
constexpr int BoxLeft(int slot)
{
    return slot == 0 ? 448 : 633;
}
// Unit rows start at slot 1, so slot 3 gives 68 + 72 * 2 = 212, the top of the third unit row. The
// spacing must match the PB_UNIT_ROW_FIRST rectangles in BuildTable, or the hover badges drift off
// their boxes.
constexpr int BoxTop(int slot)
{
    return slot == 0 ? 98 : 68 + 72 * (slot - 1);
}

// Each entry is written at its own PB_ index, so the order of the statements is free, but the
// numbering is not: DrawPurchaseFrame, IsButton and PurchaseHover sort entries by index ranges. A
// new entry has to be numbered inside the run whose treatment it needs.
constexpr std::array<HotspotRecord, PB_ENTRIES + 1> BuildTable()
{
    std::array<HotspotRecord, PB_ENTRIES + 1> t{};
    // The nation column stands right of the grade column, so that neither covers the
    // other: the flag between its two arrows.
    t[PB_FLAG] = Entry(BADGE, 60, 79, 92, 105, -1, -1, nullptr, nullptr, true);
    // Both arrows, with either mouse button, call the same handler, which tells them apart by
    // gActiveButton.
    t[PB_PREV_NATION] =
        Entry(BUTTON, 68, 110, 92, 134, 109, 199, SelectPurchaseNation, SelectPurchaseNation);
    t[PB_NEXT_NATION] =
        Entry(BUTTON, 68, 52, 92, 76, 110, 198, SelectPurchaseNation, SelectPurchaseNation);
    constexpr int16_t kGradeShape[3] = {136, 137, 138};
    constexpr int16_t kGradeText[3] = {571, 570, 569};
    // The row helper takes the callbacks directly, so the shared frame and hover functions are
    // named again here. With a step of 30 the three grade buttons have their tops at 50, 80 and
    // 110.
    LayHotspotRow(&t[PB_GRADE_FIRST], 3,
                  {.first = HotspotEdges(29, 50, 54, 75),
                   .stepY = 30,
                   .flags = BUTTON,
                   .calls = {.preDraw = DrawPurchaseFrame,
                             .click = SelectPurchaseGrade,
                             .hover = PurchaseHover}},
                  kGradeShape, kGradeText);
    constexpr int16_t kTabShape[PURCHASE_TABS] = {4, 5, 6, 7, 8, 9, 10};
    constexpr int16_t kTabText[PURCHASE_TABS] = {95, 97, 98, 99, 100, 101, 102};
    LayHotspotRow(&t[PB_TAB_FIRST], PURCHASE_TABS,
                  {.first = HotspotEdges(29, 143, 81, 192),
                   .stepY = 58,
                   .flags = BUTTON,
                   .calls = {.preDraw = DrawPurchaseFrame,
                             .click = SelectPurchaseClass,
                             .hover = PurchaseHover}},
                  kTabShape, kTabText);
    // Two columns, filled left to right and then down: row 3 is odd, so left is 266 and top is 68
    // + 86 = 154. The small nation rectangle lies over the flag that DrawPurchaseElement paints at
    // left + 4, top + 37, so the two offsets must change together.
    for (int r = 0; r < PURCHASE_EQUIP_ROWS; ++r) {
        const int left = r % 2 ? 266 : 124, top = 68 + 86 * (r / 2);
        t[PB_ROW_NATION_FIRST + r] =
            Entry(HOVER_ONLY, left + 4, top + 37, left + 23, top + 49, -1, -1);
        t[PB_EQUIP_ROW_FIRST + r] =
            Entry(HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_INACTIVE, left, top, left + 117,
                  top + 55, 219, -1, SelectPurchaseEquipment, nullptr, true);
    }
    // Laid out for buying; EnterPurchaseScreen swaps the picture and the text when the screen
    // opens for upgrades.
    t[PB_CONFIRM] = Entry(BUTTON, 569, 514, 595, 540, SHAPE_BUY, TEXT_BUY, ConfirmPurchase);
    t[PB_EQUIP_UP] = Entry(BUTTON, 389, 71, 413, 95, 110, -1, ScrollEquipmentListUp);
    t[PB_EQUIP_DOWN] = Entry(BUTTON, 389, 456, 413, 480, 109, -1, ScrollEquipmentListDown);
    t[PB_CANDIDATE_FLAG] = Entry(HOVER_ONLY, 422, 78, 442, 91, -1, -1);
    for (int k = 0; k < PURCHASE_BADGES; ++k) {
        const int left = 420 + 44 * (k % 4), top = 208 + 53 * (k / 4);
        t[PB_BADGE_FIRST + k] =
            Entry(BADGE, left, top, left + 43, top + 52, kDetailBadgeShape[k], kDetailBadgeText[k]);
    }
    // The positions are listed by ability number and not from left to right: ability 2 stands
    // leftmost, at 431.
    constexpr int kAbilityX[PURCHASE_ABILITIES] = {475, 519, 431, 563};
    for (int k = 0; k < PURCHASE_ABILITIES; ++k)
        t[PB_ABILITY_FIRST + k] =
            Entry(HOVER_ONLY, kAbilityX[k], 438, kAbilityX[k] + 19, 457, -1, -1);
    // Button n stands for attachment code n + 1, as ToggleAttachmentButton and
    // UpdateAttachmentButtons count them. Button 6 is set by hand at 323, where the even spacing
    // would give 325, and the buttons from 8 on share picture 134.
    for (int n = 0; n < PURCHASE_ATTACHMENTS; ++n) {
        const int left = n == 6 ? 323 : 127 + 33 * n;
        t[PB_ATTACH_FIRST + n] =
            Entry(HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_INACTIVE, left, 503, left + 25, 528,
                  n < 8 ? 113 + n : 134, 20 + n, ToggleAttachmentButton);
    }
    // Seven slots in each of four groups, the candidate first and then the unit rows.
    // PurchaseHover gets group and slot back by dividing by 7, so the four groups must stay next
    // to each other, in this order, right before PB_CANDIDATE_BOX.
    for (int slot = 0; slot < 7; ++slot) {
        const int l = BoxLeft(slot), top = BoxTop(slot);
        t[PB_GRADE_BADGE_FIRST + slot] =
            Entry(HOVER_ONLY, l + 4, top + 6, l + 21, top + 22, -1, -1);
        t[PB_LEADER_BADGE_FIRST + slot] =
            Entry(HOVER_ONLY, l + 4, top + 31, l + 21, top + 47, -1, -1);
        t[PB_ATTACH1_BADGE_FIRST + slot] =
            Entry(HOVER_ONLY, l + 95, top + 6, l + 112, top + 22, -1, -1);
        t[PB_ATTACH2_BADGE_FIRST + slot] =
            Entry(HOVER_ONLY, l + 95, top + 31, l + 112, top + 47, -1, -1);
    }
    t[PB_CANDIDATE_BOX] = Entry(HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_INACTIVE, 448, 98, 565,
                                153, -1, -1, nullptr, nullptr, true);
    for (int r = 0; r < PURCHASE_UNIT_ROWS; ++r)
        t[PB_UNIT_ROW_FIRST + r] =
            Entry(HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_INACTIVE, 633, 68 + 72 * r, 750,
                  123 + 72 * r, -1, -1, SelectPurchasedRow, nullptr, true);
    t[PB_DISBAND] = Entry(BUTTON, 635, 514, 661, 540, 92, 328, DisbandUnit, DisbandUnit);
    t[PB_DONE] = Entry(BUTTON, 723, 514, 749, 540, 98, 110, LeavePurchaseScreen);
    t[PB_UNITS_UP] = Entry(BUTTON, 756, 71, 780, 95, 110, -1, ScrollPurchasedListUp);
    t[PB_UNITS_DOWN] = Entry(BUTTON, 756, 472, 780, 496, 109, -1, ScrollPurchasedListDown);
    // Covers the whole screen and carries the general help text, which EnterPurchaseScreen picks
    // by mode.
    t[PB_SCREEN] = Entry(HOVER_ONLY, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, -1, -1);
    // The end marker takes the one slot beyond PB_ENTRIES, which is why the arrays are sized
    // PB_ENTRIES + 1.
    t[PB_ENTRIES] = {HOTSPOT_END, {0, 0, 0, 0}, -1,      -1,     nullptr,
                     nullptr,     nullptr,      nullptr, nullptr};
    return t;
}

constexpr std::array<HotspotRecord, PB_ENTRIES + 1> kPurchaseLayout = BuildTable();

// --- helpers -----------------------------------------------------------------------------

HotspotRecord& PurchaseHotspot(int index)
{
    return gPurchaseButtons[index];
}

// A name from the text tables, empty when the table has none.
const char* Name(const char* text)
{
    return text ? text : "";
}

bool UpgradeMode()
{
    return gGameMode == MODE_UPGRADE;
}

// An invalid current player falls back to 0, so the many table lookups by player here stay within
// range.
int Player()
{
    return IsValidPlayer(gCurrentPlayer) ? int(gCurrentPlayer) : 0;
}

// gUnitWorkCopy describes something to show only while one of the two flags is set.
// PreparePurchaseCandidate clears both and then sets at most one.
bool HaveCandidate()
{
    return gCandidateIsUnit || gCandidateIsNew;
}

// The live record of the chosen unit, as opposed to gUnitWorkCopy, which holds the changes being
// tried out. Null when no unit is chosen, so callers test it.
UnitRecord* ChosenUnit()
{
    return gPurchaseUnit >= 0 ? GetUnit(Player(), gPurchaseUnit) : nullptr;
}

void SetFlag(int index, uint16_t flag, bool on)
{
    if (on)
        PurchaseHotspot(index).flags |= flag;
    else
        PurchaseHotspot(index).flags &= uint16_t(~flag);
}

void SetActive(int index, bool on)
{
    SetListButtonActive(gPurchaseButtons, int16_t(index), on ? 1 : 0);
}

// Hidden and out of the way of the mouse.
void HideEntry(int index)
{
    // The selected flag goes too, so an entry shown again later does not come back looking chosen.
    PurchaseHotspot(index).flags = uint16_t((PurchaseHotspot(index).flags | HOTSPOT_PASS_THROUGH) &
                                            ~(HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_SELECTED));
}

void ShowEntry(int index)
{
    // Visibility alone comes back. HideEntry also took HOTSPOT_ACTIVE away, so a caller that wants
    // a working button must follow with SetActive.
    PurchaseHotspot(index).flags =
        uint16_t((PurchaseHotspot(index).flags | HOTSPOT_VISIBLE) & ~HOTSPOT_PASS_THROUGH);
}

void Redraw(int index)
{
    RedrawHotspot(int16_t(index));
}

// Interface text country - 1 is the country's name; -1 for no country.
int16_t CountryText(int country)
{
    // Countries 1 to 20 have a name and a flag: country 8 gives text 7, while 0 and COUNTRY_NONE
    // (21) give -1, which PurchaseHover takes as no text.
    return int16_t(country >= 1 && country <= 20 ? country - 1 : -1);
}

void DrawFlag(const SurfaceView* view, int country, int x, int y)
{
    if (country >= 1 && country <= 20) DrawShape(view, &gShapesFlags1, country - 1, x, y);
}

// A text in the top bar, centred, as the help texts of this screen stand.
void ShowTopText(const char* text)
{
    // An empty text takes the old one down, so moving the pointer to an entry without help does
    // not leave the last help standing.
    if (!text || !*text) {
        HideFloatingText();
        return;
    }
    // The bar is blanked first because a shorter text would leave the ends of a longer one on both
    // sides. A text 120 pixels wide then starts at 400 - 60 = 340.
    FillRectPixel(0, 0, SCREEN_WIDTH, 21, TextColourToPixel16(TEXT_COLOUR_BLACK));
    ShowFloatingText(HELP_CENTRE_X - GetTextWidth(text) / 2, HELP_Y, 0, text);
}

// The bottom bar's message is a refusal (in the warning colour) or, after a purchase
// that went through, a plain note of what the next one would need.
bool sMessageIsNote = false;

void PrintBottomMessage()
{
    // The text colour is shared by everything that prints, so it is put back to the default
    // afterwards. The message goes through "%s" so that a percent sign in it is not read as a
    // format.
    SetTextColour(sMessageIsNote ? TEXT_COLOUR_DEFAULT : TEXT_COLOUR_ORANGE);
    PrintInElement(ELEMENT_BOTTOM_BAR, "%s", gPurchaseMessage);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

// A refusal: said in the top bar at once and kept in the bottom bar.
void SayWhy(const char* text)
{
    // Set before printing, since PrintBottomMessage chooses the colour by it. The message stays in
    // gPurchaseMessage, where a full redraw and the help of a grey buy button find it again; text
    // beyond the buffer is cut off.
    sMessageIsNote = false;
    std::snprintf(gPurchaseMessage, sizeof gPurchaseMessage, "%s", text ? text : "");
    PrintBottomMessage();
    ShowTopText(gPurchaseMessage);
}

// After a purchase that left too little for another of the same: the bottom bar says
// what the next one would cost, as a note and not as a refusal of what was just done.
void SayNextPurchaseNeeds(int price, int prestige)
{
    char line[128];
    FormatTextLine(line, sizeof line, GetText(TEXT_GUI, TEXT_PURCHASE_NEXT_NEEDS), "dd",
                   "Bought. Another costs %d prestige, %d at hand", price, prestige);
    // Unlike SayWhy this leaves the top bar alone, so the note shows in the bottom bar and does
    // not push away the help text being shown.
    sMessageIsNote = true;
    std::snprintf(gPurchaseMessage, sizeof gPurchaseMessage, "%s", line);
    PrintBottomMessage();
}

void SayNoPrestige(int price, int prestige)
{
    // Built in a buffer of its own and not in gPurchaseMessage, because SayWhy copies its argument
    // there with snprintf, whose source and destination must not overlap.
    char line[128];
    FormatTextLine(line, sizeof line, GetText(TEXT_GUI, TEXT_PURCHASE_NO_PRESTIGE), "dd",
                   "Not enough prestige: %d needed, %d at hand", price, prestige);
    SayWhy(line);
}

void ClearMessage()
{
    // With no message there is nothing to wipe, so the bar is not printed again on each refresh of
    // the details.
    if (!gPurchaseMessage[0]) return;
    gPurchaseMessage[0] = 0;
    PrintBottomMessage();
}

void PrintPrestigeLine()
{
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElement(ELEMENT_PRESTIGE, "%s %d", GuiText(TEXT_PRESTIGE), int(gPrestige[Player()]));
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

bool AvailableNow(const EquipRecord& e)
{
    const int year = gScenarioHeader.year, month = gScenarioHeader.month;
    // The starting month itself counts: equipment starting in month 6 of the scenario's year is
    // available in month 6 but not in month 5. Later years pass whatever the month.
    return int(e.startYear) < year || (int(e.startYear) == year && int(e.startMonth) <= month);
}

// The sorter also writes gClassFirstRow; an empty list has no first rows at all.
void SortPlaceTable()
{
    // The -1 written for an empty list is what TabUsable and FindListUnitOfClass read as no unit
    // of that class. Without it they would use rows left over from an earlier, longer list.
    if (gPlaceCount > 0)
        SortUnitsForDisplay(gPlaceTable, gPlaceCount);
    else
        for (int16_t& r : gClassFirstRow)
            r = -1;
}

int TabOfClass(int cls)
{
    for (int t = 0; t < PURCHASE_TABS; ++t)
        if (gPurchaseClassTabs[t] == cls) return t;
    return -1;
}

bool TabUsable(int tab)
{
    // Buying needs something on sale in the class. Upgrading also needs a listed unit of that
    // class, since a tab there picks a unit to work on. Both tables must be fresh:
    // CountBuyableByClass fills the first and SortPlaceTable the second.
    const int cls = gPurchaseClassTabs[tab];
    if (gClassBuyableCounts[cls] <= 0) return false;
    return !UpgradeMode() || gClassFirstRow[cls] != -1;
}

int ShownGrade()
{
    // UpdateGradeButtons stores -1 while upgrading; the drawing code needs a real grade, so that
    // counts as 0.
    return gPurchaseGrade < 0 ? 0 : gPurchaseGrade;
}

// The reason a grey buy button gives, or none.
void ExplainBuyButton(int price)
{
    // The same test as in UpdatePurchaseDetails for whether there is something to pay for. Keep
    // the two alike, or the button and the message will disagree. When the price can be paid, an
    // old message is wiped.
    const bool newCandidate = UpgradeMode() ? gPurchaseUnit >= 0 : gCandidateIsNew != 0;
    if (newCandidate && price > int(gPrestige[Player()]))
        SayNoPrestige(price, gPrestige[Player()]);
    else
        ClearMessage();
}

} // namespace

// --- state -------------------------------------------------------------------------------

HotspotRecord gPurchaseButtons[PB_ENTRIES + 1];
// Copies the constant layout into the working table during static initialisation. The working
// table has to be writable, as flags, pictures and text numbers change while the screen runs.
// Static initialisers in other source files cannot count on it being filled yet.
static const bool sPurchaseTableFilled = [] {
    for (size_t i = 0; i < kPurchaseLayout.size(); ++i)
        gPurchaseButtons[i] = kPurchaseLayout[i];
    return true;
}();

// Indexed by tab, giving the equipment class; TabOfClass goes the other way.
const uint8_t gPurchaseClassTabs[PURCHASE_TABS] = {
    CLASS_AIR_DEFENSE, CLASS_ANTITANK, CLASS_ARTILLERY, CLASS_INFANTRY,
    CLASS_RECON,       CLASS_TANK,     CLASS_HELICOPTER};
// Tab numbers, not classes, in the order ValidatePurchaseClass tries them when the wanted tab has
// nothing to offer: tank, infantry, artillery, antitank, recon, helicopter, air defence.
const uint8_t gPurchaseTabOrder[PURCHASE_TABS] = {5, 3, 2, 1, 4, 6, 0};

// Where LeavePurchaseScreen goes back to. It is kept through a visit to the unit information
// screens, so leaving afterwards still leads to the screen this one was opened from.
uint8_t gPurchaseReturnMode = MODE_MAIN_MAP;
int32_t gPurchaseCountry = 0;
// Index into the player's nations in the scenario; gPurchaseCountry holds the country found there.
uint8_t gPurchaseNationSlot = 0;
int32_t gPurchaseClass = 0;
uint8_t gPurchaseClassTab = 5;
int16_t gEquipListTop = 0;
int16_t gClassBuyableCounts[CLASS_COUNT];
int16_t gPurchasedListTop = 0;
// Unit number of the chosen row, -1 for none. While buying, choosing equipment clears it; while
// upgrading it stays, since it names the unit to be changed.
int16_t gPurchaseUnit = -1;
// 0 means no equipment chosen. In an upgrade that is still a valid order, for a change of
// attachments alone.
uint16_t gPurchaseEquipment = 0;
int16_t gPurchaseGrade = 0;
uint8_t gCandidateIsUnit = 0;
// At most one of these two is set: IsUnit when the working copy is a listed unit as it stands,
// IsNew when it shows newly chosen equipment.
uint8_t gCandidateIsNew = 0;
// Price of the attachments on the working copy, recomputed by UpdateAttachmentButtons.
// GetCandidatePrice adds it in, so the buttons have to be updated before a price is asked for.
int16_t gAttachmentPriceTotal = 0;
char gPurchaseMessage[128] = {};

namespace {

// What the screen keeps of its own between messages; each opening starts afresh.
struct PurchaseScreenState {
    int16_t upgradeUnitAsked = -1; // the unit OpenUpgradeScreen asked for; -1 the list's first
};
PurchaseScreenState gPurchaseScreen;

} // namespace

// --- opening and leaving -----------------------------------------------------------------

void OpenPurchaseScreen()
{
    SetGameMode(MODE_PURCHASE, 1);
}

void OpenUpgradeScreen(UnitRecord* unit)
{
    // Remembered apart from gPurchaseUnit because BuildUpgradeList resets that to -1 while the
    // screen is being entered.
    gPurchaseScreen.upgradeUnitAsked = unit ? unit->unitIx : int16_t(-1);
    gPurchaseUnit = gPurchaseScreen.upgradeUnitAsked;
    SetGameMode(MODE_UPGRADE, 1);
}

void EnterPurchaseScreen()
{
    SetHotspotList(gPurchaseButtons);
    // Held at 1 while the state is rebuilt. Each way out of this function has to set it back to 0,
    // the early returns included.
    gHotspotDrawSuspended = 1;
    // The timed wait and the prompt come back to the screen as they left it.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_PROMPT) {
        gHotspotDrawSuspended = 0;
        return;
    }
    DrawPurchaseBackdrop();
    gUnitWorkCopy = UnitRecord{};
    gPurchaseMessage[0] = 0;

    const bool upgrade = UpgradeMode();
    PurchaseHotspot(PB_SCREEN).textId =
        int16_t(upgrade                             ? TEXT_HELP_UPGRADE
                : gGameMode == MODE_EDITOR_PURCHASE ? TEXT_HELP_EDITOR
                                                    : TEXT_HELP_PURCHASE);
    PurchaseHotspot(PB_CONFIRM).buttonShape = upgrade ? SHAPE_UPGRADE : SHAPE_BUY;
    PurchaseHotspot(PB_CONFIRM).textId = int16_t(upgrade ? TEXT_UPGRADE : TEXT_BUY);
    if (upgrade) {
        HideEntry(PB_DISBAND);
        for (int g = 0; g < 3; ++g)
            HideEntry(PB_GRADE_FIRST + g);
    } else {
        // Shown but inactive until a waiting unit is chosen; UpdatePurchaseDetails turns it on.
        ShowEntry(PB_DISBAND);
        SetActive(PB_DISBAND, false);
        for (int g = 0; g < 3; ++g) {
            ShowEntry(PB_GRADE_FIRST + g);
            SetActive(PB_GRADE_FIRST + g, true);
        }
        ShowEntry(PB_PREV_NATION);
        ShowEntry(PB_NEXT_NATION);
        SetActive(PB_PREV_NATION, true);
        SetActive(PB_NEXT_NATION, true);
    }

    gEquipListTop = 0;
    gPurchasedListTop = 0;
    gPurchaseClass = 0;
    gPurchaseClassTab = 5;
    gCandidateIsUnit = gCandidateIsNew = 0;
    gPurchaseGrade = 0;
    // Coming back from a unit information screen must not make that screen the place to return to,
    // or leaving would lead there instead of to the screen that opened this one.
    if (gLastGameMode != MODE_UNIT_INFO && gLastGameMode != MODE_INSPECT_UNIT)
        gPurchaseReturnMode = uint8_t(gLastGameMode);

    const int player = Player();
    // Read before the state is reset in the next statement, so the request serves one opening and
    // does not leak into a later one.
    const int16_t asked = gPurchaseScreen.upgradeUnitAsked;
    gPurchaseScreen = {};
    if (upgrade) {
        BuildUpgradeList(player);
        // No unit to upgrade: the screen closes at once, with drawing switched on again first.
        if (gPlaceCount <= 0) {
            gHotspotDrawSuspended = 0;
            LeavePurchaseScreen();
            return;
        }
        // The asked unit is taken if it made it into the list. With -1, or a unit the list left
        // out, gPurchaseUnit stays -1 and SelectUpgradeUnit takes the first entry.
        for (int i = 0; i < gPlaceCount; ++i)
            if (gPlaceTable[i].unitIx == asked) gPurchaseUnit = asked;
        // No unit with a country from 1 to 20 matches this, so the first SelectUpgradeUnit sees a
        // change of country and collects the equipment list.
        gPurchaseCountry = COUNTRY_NONE;
        SelectUpgradeUnit();
    } else {
        BuildPlaceTable(player);
        SortPlaceTable();
        gPurchaseUnit = -1;
        gPurchaseEquipment = 0;
        gPurchaseCountry = gScenarioPlayers[player].nations[0];
        gPurchaseNationSlot = 0;
        gPurchaseClassTab = 5;
        // The order matters: the counts decide which tabs are usable, ValidatePurchaseClass picks
        // the class from them, and RebuildPurchaseList comes last to collect the equipment of that
        // class.
        CountBuyableByClass();
        ValidatePurchaseClass();
        PreparePurchaseCandidate(0);
        UpdatePurchasedRows(false);
        RebuildPurchaseList();
    }
    gHotspotDrawSuspended = 0;
}

void LeavePurchaseScreen()
{
    // The upgrade list was built in the same table as the waiting units. The table is refilled
    // here, so that the count below tells whether units wait for deployment and not how many could
    // be upgraded.
    if (UpgradeMode()) BuildPlaceTable(Player());
    const bool waiting = gPlaceCount > 0;
    if (gPurchaseReturnMode == MODE_MAIN_MAP) {
        // Units bought go to the deployment panel, where this build has one.
        if (waiting && ScreenBuilt(MODE_DEPLOY)) {
            gEditorDeploy = 0;
            SetGameMode(MODE_DEPLOY, 1);
        } else {
            SetGameMode(MODE_MAIN_MAP, 1);
        }
        return;
    }
    // In the editor, waiting units lead to the editor's own deployment screen before the return
    // mode is considered.
    if (gInEditor && waiting) {
        SetGameMode(MODE_EDIT_DEPLOY, 1);
        return;
    }
    if (!gInEditor) gRedrawAll = 1;
    SetGameMode(gPurchaseReturnMode, 1);
}

// --- drawing -----------------------------------------------------------------------------

void DrawPurchaseBackdrop()
{
    RefreshMapView(true, 0);
    // Opened from the deployment panel the view ends at the panel: the panel and the bar's
    // buttons beside it belong to the screen underneath, not under this screen's columns.
    if (gViewRight < SCREEN_WIDTH - 1)
        FillRectPixel(gViewRight + 1, gViewTop, SCREEN_WIDTH, gViewBottom + 1,
                      TextColourToPixel16(TEXT_COLOUR_BLACK));
    // The panels and wells are drawn into the saved copy after it is taken, not onto the screen.
    // They appear when DrawPurchaseScreen restores the background, and later restores bring them
    // back as well.
    SaveScreenBackground();
    for (int i = 0; i < 3; ++i)
        DrawShapeBlended(&gSavedScreenView, &gShapesPurchase, PANEL_IMAGES[i], PANEL_X[i], PANEL_Y);
    // The class tabs; the equipment, its details and the nation and class buttons; the
    // waiting units or the upgrade list with their buttons. Opaque, so nothing of the
    // screen under the purchase screen shows through a column.
    static constexpr PanelWellRect kWells[] = {
        {26, 46, 94, 552}, {112, 46, 610, 551}, {628, 46, 774, 552}};
    DrawPanelWells(&gSavedScreenView, kWells);
}

void DrawPurchaseScreen()
{
    const uint16_t black = TextColourToPixel16(TEXT_COLOUR_BLACK);
    // Without a full redraw only the two bars are blanked and the bottom message printed again;
    // the columns keep what the single entries have drawn.
    if (!gRedrawBackground) {
        FillRectPixel(0, 0, SCREEN_WIDTH, 21, black);
        FillRectPixel(0, 572, SCREEN_WIDTH, SCREEN_HEIGHT, black);
        PrintBottomMessage();
        return;
    }
    RestoreScreenBackground();
    // Cleared before the table is drawn, because DrawPurchaseFrame returns at once while it is
    // set.
    gRedrawBackground = 0;
    FillRectPixel(0, 0, SCREEN_WIDTH, 21, black);
    FillRectPixel(0, 572, SCREEN_WIDTH, SCREEN_HEIGHT, black);
    DrawHotspotTable(gPurchaseButtons);
    DrawPurchaseDetails();
    PrintPrestigeLine();
    PrintBottomMessage();
}

void DrawPurchaseFrame(int16_t index)
{
    if (gRedrawBackground || index < 0 || index >= PB_ENTRIES) return;
    const HotspotRect& r = PurchaseHotspot(index).rect;
    // Picks the spare element by column from the entry's index: up to the last class tab the left
    // one, unit rows to the lower scroll arrow the right one, the rest the middle one. This rests
    // on the order of the PB_ numbers.
    const int element = index <= PB_TAB_FIRST + PURCHASE_TABS - 1 ? ELEMENT_FRAME_LEFT
                        : index >= PB_UNIT_ROW_FIRST && index <= PB_UNITS_DOWN
                            ? ELEMENT_FRAME_RIGHT
                            : ELEMENT_FRAME_MIDDLE;
    // The spare element is moved over the entry's rectangle and drawn, which puts the panel back
    // there. The move badge needs two pixel rows more than its rectangle.
    const int bottom = r.bottom + 1 + (index == PB_BADGE_MOVE ? 2 : 0);
    SetScreenElementRect(element, r.left, r.top, r.right + 1, bottom);
    DrawElement(element);
}

void DrawPurchaseElement(int16_t index)
{
    const HotspotRecord& h = PurchaseHotspot(index);
    if (index == PB_FLAG) {
        // The offset of 7 puts the flag at 67, 86, the same corner as FLAG_LEFT and FLAG_TOP, so
        // the end of the slide and the resting flag coincide.
        DrawFlag(&gBackView, gPurchaseCountry, h.rect.left + 7, h.rect.top + 7);
        return;
    }
    if (index >= PB_EQUIP_ROW_FIRST && index < PB_EQUIP_ROW_FIRST + PURCHASE_EQUIP_ROWS) {
        const int row = index - PB_EQUIP_ROW_FIRST;
        const int i = gEquipListTop + row;
        const EquipRecord* e = i < gEquipListCount ? GetEquip(gEquipList[i]) : nullptr;
        if (!e) {
            PrintInElement(ELEMENT_EQUIP_NAME_FIRST + row, "%s", "");
            PrintInElement(ELEMENT_EQUIP_PRICE_FIRST + row, "%s", "");
            return;
        }
        // Grade 2 is offered only for the group-1 countries; others show grade 1.
        int grade = UpgradeMode() ? 0 : ShownGrade();
        // The chosen grade holds for the whole list, so it is lowered row by row: with grade 2
        // chosen, a row whose country has no grade 2 shows grade 1.
        if (grade > 1 && !IsGradeTwoCountry(e)) grade = 1;
        // The highlight goes under the badges, so that a solid one leaves them in view.
        if (gEquipList[i] == gPurchaseEquipment && gCandidateIsNew)
            DrawShape(&gBackView, &gShapesInfoicn2, ROW_HIGHLIGHT_IMAGE, h.rect.left, h.rect.top);
        DrawUnitBadges(&h, e, grade, grade);
        DrawFlag(&gBackView, e->country, h.rect.left + 4, h.rect.top + 37);
        SetTextColour(TEXT_COLOUR_GREEN);
        const char* name = GetText(TEXT_EQUIP, gEquipList[i]);
        PrintInElement(ELEMENT_EQUIP_NAME_FIRST + row, "%s", name ? name : "");
        // The list shows ten times the record's value, without grade or attachments: a value of 24
        // reads 240. The full price stands in the details, from GetCandidatePrice.
        PrintInElement(ELEMENT_EQUIP_PRICE_FIRST + row, "%s %d", GuiText(TEXT_COST),
                       int(e->value) * 10);
        SetTextColour(TEXT_COLOUR_DEFAULT);
        return;
    }
    if (index >= PB_UNIT_ROW_FIRST && index < PB_UNIT_ROW_FIRST + PURCHASE_UNIT_ROWS) {
        const int row = index - PB_UNIT_ROW_FIRST;
        const int i = gPurchasedListTop + row;
        const UnitRecord* u = i < gPlaceCount ? GetUnit(Player(), gPlaceTable[i].unitIx) : nullptr;
        if (!u) {
            PrintInElement(ELEMENT_UNIT_ROW_NAME + row, "%s", "");
            return;
        }
        // The highlight is drawn first so that the roster box and the name lie on top of it.
        if (u->unitIx == gPurchaseUnit)
            DrawShape(&gBackView, &gShapesInfoicn2, ROW_HIGHLIGHT_IMAGE, h.rect.left, h.rect.top);
        DrawUnitRosterBox(u, &h);
        SetTextColour(TEXT_COLOUR_GREEN);
        PrintInElement(ELEMENT_UNIT_ROW_NAME + row, "%s", Name(GetUnitName(u)));
        SetTextColour(TEXT_COLOUR_DEFAULT);
        return;
    }
    // The box shows the working copy, so grades and attachments being tried appear here before
    // they are paid for.
    if (index == PB_CANDIDATE_BOX && HaveCandidate()) DrawUnitRosterBox(&gUnitWorkCopy, &h);
}

void DrawPurchaseDetails()
{
    SetTextColour(TEXT_COLOUR_GREEN);
    if (HaveCandidate()) {
        DrawElement(ELEMENT_CANDIDATE_FLAG);
        DrawFlag(&gBackView, gUnitWorkCopy.country, CANDIDATE_FLAG_X, CANDIDATE_FLAG_Y);
        const EquipRecord* e = UnitEquip(&gUnitWorkCopy);
        PrintInElement(ELEMENT_UNIT_NAME, "%s", Name(GetUnitName(&gUnitWorkCopy)));
        PrintInElement(ELEMENT_CLASS_NAME, "%s", Name(e ? GetClassName(e) : nullptr));
        PrintInElement(ELEMENT_EQUIP_NAME, "%s", Name(GetUnitEquipName(&gUnitWorkCopy)));
        PrintUnitReadouts(&gUnitWorkCopy, ELEMENT_READOUTS);
    } else {
        // With no candidate the flag element is still drawn, which removes the last flag, and the
        // texts are printed empty.
        DrawElement(ELEMENT_CANDIDATE_FLAG);
        PrintInElement(ELEMENT_UNIT_NAME, "%s", "");
        PrintInElement(ELEMENT_CLASS_NAME, "%s", "");
        PrintInElement(ELEMENT_EQUIP_NAME, "%s", "");
        PrintUnitReadouts(nullptr, ELEMENT_READOUTS);
    }
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElement(ELEMENT_PRICE, "%s %d", GuiText(TEXT_COST),
                   GetCandidatePrice(gPurchaseEquipment, 0));
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

// --- prices, candidate and details -------------------------------------------------------

int GetCandidatePrice(int equipment, int factorIndex)
{
    // For an upgrade the price is a difference. The attachment total covers what the working copy
    // wears, and what the unit already carries is taken off. If an attachment cost 50, keeping one
    // and adding a second would add 100 - 50 = 50, and removing the single one would add -50. The
    // result can therefore be negative, which UpgradeUnit pays back.
    if (UpgradeMode()) {
        const UnitRecord* u = ChosenUnit();
        if (!u) return 0;
        int carried = 0;
        for (uint8_t a : u->attachments)
            if (a >= ATTACHMENT_CAV && a <= ATTACHMENT_MUNITION)
                carried += AttachmentPrice(u->side);
        return GetUpgradeCost(u, equipment) + gAttachmentPriceTotal - carried;
    }
    // With no equipment chosen there is nothing to price, whatever attachments the last candidate
    // left in the total.
    if (equipment == 0) return 0;
    return GetUnitPrice(equipment, factorIndex, gPurchaseGrade) + gAttachmentPriceTotal;
}

// Brings buttons, working copy and attachment total into step. It also changes the candidate: an
// attachment its present equipment cannot take is removed. It must run before GetCandidatePrice,
// which uses the total built here.
void UpdateAttachmentButtons()
{
    gAttachmentPriceTotal = 0;
    const bool candidate = HaveCandidate();
    int carried = 0;
    for (int n = 0; n < PURCHASE_ATTACHMENTS; ++n) {
        const int code = n + 1, index = PB_ATTACH_FIRST + n;
        ShowEntry(index);
        SetFlag(index, HOTSPOT_SELECTED, false);
        if (!candidate) {
            SetActive(index, false);
            continue;
        }
        if (CanTakeAttachment(&gUnitWorkCopy, code)) {
            SetActive(index, true);
            if (UnitHasAttachment(&gUnitWorkCopy, code)) {
                SetFlag(index, HOTSPOT_SELECTED, true);
                gAttachmentPriceTotal =
                    int16_t(gAttachmentPriceTotal + AttachmentPrice(gUnitWorkCopy.side));
                ++carried;
            }
        } else {
            SetActive(index, false);
            RemoveAttachment(&gUnitWorkCopy, code);
        }
    }
    // A unit has two attachment places. Once both are filled the unselected buttons go inactive,
    // while the selected two stay active so that one can be taken off again.
    if (candidate && carried >= 2)
        for (int n = 0; n < PURCHASE_ATTACHMENTS; ++n)
            if (!(PurchaseHotspot(PB_ATTACH_FIRST + n).flags & HOTSPOT_SELECTED))
                SetActive(PB_ATTACH_FIRST + n, false);
    for (int n = 0; n < PURCHASE_ATTACHMENTS; ++n)
        Redraw(PB_ATTACH_FIRST + n);
}

void ToggleAttachmentButton()
{
    // The button's selected state, set by the last UpdateAttachmentButtons, says whether to add or
    // remove. The working copy alone changes here; the details refresh then recomputes selection,
    // total and price.
    const int n = gActiveButton - PB_ATTACH_FIRST;
    if (n < 0 || n >= PURCHASE_ATTACHMENTS || !HaveCandidate()) return;
    if (PurchaseHotspot(gActiveButton).flags & HOTSPOT_SELECTED)
        RemoveAttachment(&gUnitWorkCopy, n + 1);
    else
        AddAttachment(&gUnitWorkCopy, n + 1);
    UpdatePurchaseDetails();
}

// The grade of a new candidate, its level, experience and grade flags.
static void ApplyCandidateGrade(int grade)
{
    // Level, experience and flags are set together so that they agree: grade 2 gives level 2,
    // experience 200 and its flag alone. Both flags are cleared first, otherwise going from 2 to 1
    // would leave both set.
    gUnitWorkCopy.level = uint8_t(grade);
    gUnitWorkCopy.experience = uint16_t(grade * 100);
    gUnitWorkCopy.flags &= ~(UNIT_FLAG_GRADE_1 | UNIT_FLAG_GRADE_2);
    if (grade == 1) gUnitWorkCopy.flags |= UNIT_FLAG_GRADE_1;
    if (grade == 2) gUnitWorkCopy.flags |= UNIT_FLAG_GRADE_2;
}

void UpdateGradeButtons()
{
    if (UpgradeMode()) {
        for (int g = 0; g < 3; ++g)
            HideEntry(PB_GRADE_FIRST + g);
        // The upgrade screen has no grades. The -1 marks that, and ShownGrade turns it back into 0
        // for drawing.
        gPurchaseGrade = -1;
        return;
    }
    for (int g = 0; g < 3; ++g) {
        ShowEntry(PB_GRADE_FIRST + g);
        SetActive(PB_GRADE_FIRST + g, true);
        SetFlag(PB_GRADE_FIRST + g, HOTSPOT_SELECTED, false);
    }
    // For a unit already bought, or with no candidate, the buttons are inactive and none is
    // selected, but the chosen grade is kept for the next new candidate.
    if (!gCandidateIsNew) {
        for (int g = 0; g < 3; ++g)
            SetActive(PB_GRADE_FIRST + g, false);
        if (gPurchaseGrade < 0) gPurchaseGrade = 0;
    } else {
        if (gPurchaseGrade < 0) gPurchaseGrade = 0;
        if (gPurchaseGrade > 2) gPurchaseGrade = 2;
        // A grade kept from an earlier candidate may not exist for this country. It is lowered to
        // 1 here, before UpdatePurchaseDetails works out the price from gPurchaseGrade.
        if (!IsGradeTwoCountry(UnitEquip(&gUnitWorkCopy))) {
            if (gPurchaseGrade > 1) gPurchaseGrade = 1;
            SetActive(PB_GRADE_FIRST + 2, false);
        }
        SetFlag(PB_GRADE_FIRST + gPurchaseGrade, HOTSPOT_SELECTED, true);
        ApplyCandidateGrade(gPurchaseGrade);
    }
    for (int g = 0; g < 3; ++g)
        Redraw(PB_GRADE_FIRST + g);
}

void SelectPurchaseGrade()
{
    if (UpgradeMode() || !gCandidateIsNew) return;
    const int grade = gActiveButton - PB_GRADE_FIRST;
    if (grade < 0 || grade > 2 || grade == gPurchaseGrade) return;
    if (grade == 2 && !IsGradeTwoCountry(UnitEquip(&gUnitWorkCopy))) {
        SayWhy(GuiText(TEXT_PURCHASE_NO_GRADE_2));
        return;
    }
    gPurchaseGrade = int16_t(grade);
    UpdatePurchaseDetails();
    // The badges in the equipment rows are drawn for the chosen grade, so the list is redrawn with
    // it.
    UpdateEquipmentRows(false);
}

// Fills gUnitWorkCopy: how 1 copies the chosen unit, how 2 builds a candidate from
// gPurchaseEquipment, and other values empty it. A missing unit or unusable equipment number also
// ends in the empty copy. Callers set gPurchaseUnit and gPurchaseEquipment first, as both are read
// here.
void PreparePurchaseCandidate(int how)
{
    // Saved before the copy is overwritten, so attachments already picked survive a change of
    // equipment. UpdateAttachmentButtons then drops those the new equipment cannot take.
    const uint8_t keep[2] = {gUnitWorkCopy.attachments[0], gUnitWorkCopy.attachments[1]};
    const UnitRecord* unit = ChosenUnit();
    gCandidateIsUnit = gCandidateIsNew = 0;
    const EquipRecord* e = gPurchaseEquipment ? GetEquip(gPurchaseEquipment) : nullptr;
    if (how == 1 && unit) {
        gUnitWorkCopy = *unit;
        gCandidateIsUnit = 1;
    } else if (how == 2 && e && gPurchaseEquipment < MAX_EQUIPMENT) {
        // An upgrade starts from the real unit and so keeps its strength, experience and name; a
        // purchase starts from a blank record at strength 10.
        if (UpgradeMode() && unit) {
            gUnitWorkCopy = *unit;
        } else {
            gUnitWorkCopy = UnitRecord{};
            gUnitWorkCopy.country = e->country;
            gUnitWorkCopy.nameIndex = int16_t(gPurchaseEquipment);
            gUnitWorkCopy.player = uint8_t(Player());
            gUnitWorkCopy.side = gPlayerTable[Player()].side;
            gUnitWorkCopy.status = UNIT_STATUS_WAITING;
            gUnitWorkCopy.strength = 10;
            gUnitWorkCopy.maxStrength = 10;
            gUnitWorkCopy.mapObject = -1;
            gUnitWorkCopy.ammo = uint8_t(e->maxAmmo * 2);
        }
        gUnitWorkCopy.equipIds[0] = gPurchaseEquipment;
        SetUnitCurrentEquip(gUnitWorkCopy, gPurchaseEquipment);
        gUnitWorkCopy.attachments[0] = keep[0];
        gUnitWorkCopy.attachments[1] = keep[1];
        // Worked out last, from the finished copy, since equipment and attachments are in place by
        // then. It replaces the value taken from the equipment record above.
        gUnitWorkCopy.ammo = uint8_t(GetMaxAmmo(&gUnitWorkCopy) * 2);
        gCandidateIsNew = 1;
    } else {
        gUnitWorkCopy = UnitRecord{};
        gUnitWorkCopy.mapObject = -1;
    }
    UpdatePurchaseDetails();
}

void UpdatePurchaseDetails()
{
    // Attachments and grade come before the price: the first sets gAttachmentPriceTotal, the
    // second may lower gPurchaseGrade, and GetCandidatePrice reads both.
    UpdateAttachmentButtons();
    const bool candidate = HaveCandidate();
    SetActive(PB_CANDIDATE_BOX, candidate);
    UpdateGradeButtons();

    HotspotRecord* t = gPurchaseButtons;
    const EquipRecord* e = candidate ? UnitEquip(&gUnitWorkCopy) : nullptr;
    SetEquipmentBadges(&t[PB_BADGE_TRANSPORT], &t[PB_BADGE_TARGET], &t[PB_BADGE_MOVE],
                       &t[PB_ABILITY_FIRST], e);
    t[PB_CANDIDATE_FLAG].textId = candidate ? CountryText(gUnitWorkCopy.country) : -1;

    const int price = GetCandidatePrice(gPurchaseEquipment, 0);
    const int prestige = gPrestige[Player()];
    const bool something = UpgradeMode() ? gPurchaseUnit >= 0 : gCandidateIsNew != 0;
    // A negative price is a refund and needs no prestige. A price equal to the prestige at hand
    // can still be paid.
    SetActive(PB_CONFIRM, something && (price < 0 || price <= prestige));
    if (!UpgradeMode()) SetActive(PB_DISBAND, gPurchaseUnit >= 0);
    ExplainBuyButton(price);
    // A badge hidden now still shows its last picture until the panel is put back. The
    // readouts are printed over the badges, so after them.
    for (int i = PB_BADGE_FIRST; i < PB_ABILITY_FIRST + PURCHASE_ABILITIES; ++i) {
        DrawPurchaseFrame(int16_t(i));
        Redraw(i);
    }
    DrawPurchaseDetails();
    Redraw(PB_CANDIDATE_BOX);
    Redraw(PB_CONFIRM);
    Redraw(PB_DISBAND);
}

// --- lists -------------------------------------------------------------------------------

void CountBuyableByClass()
{
    gClassBuyableCounts[0] = 0;
    for (int cls = 1; cls < CLASS_COUNT; ++cls) {
        // Each call collects into the one shared equipment list and its count is noted. Afterwards
        // the list holds the last class and not the chosen one, so a caller must collect again
        // before showing rows, as RebuildPurchaseList does.
        CollectPurchaseList(cls, gPurchaseCountry, gScenarioHeader.year, gScenarioHeader.month, 0,
                            0);
        gClassBuyableCounts[cls] = int16_t(gEquipListCount);
    }
}

void UpdatePurchaseClassTabs()
{
    for (int tab = 0; tab < PURCHASE_TABS; ++tab) {
        const int index = PB_TAB_FIRST + tab;
        const uint16_t before = PurchaseHotspot(index).flags;
        SetActive(index, TabUsable(tab));
        SetFlag(index, HOTSPOT_SELECTED, gPurchaseClassTabs[tab] == gPurchaseClass);
        // Redrawn only where the flags changed, so the tabs that stay as they were are left alone.
        if (PurchaseHotspot(index).flags != before) Redraw(index);
    }
}

bool ValidatePurchaseClass()
{
    // Keeps the present tab if it is usable, otherwise takes the first usable one in
    // gPurchaseTabOrder, or tab 5 when none is. Returns true when the class changed, which tells
    // SelectPurchaseNation to bring the unit list along. The class counts must be fresh.
    int tab = gPurchaseClassTab < PURCHASE_TABS ? gPurchaseClassTab : 5;
    if (!TabUsable(tab)) {
        tab = 5;
        for (uint8_t t : gPurchaseTabOrder)
            if (TabUsable(t)) {
                tab = t;
                break;
            }
    }
    gPurchaseClassTab = uint8_t(tab);
    if (gPurchaseClassTabs[tab] == gPurchaseClass) return false;
    gPurchaseClass = gPurchaseClassTabs[tab];
    return true;
}

void RebuildPurchaseList()
{
    // Counting comes first because it overwrites the shared list; the collecting further down then
    // leaves the list holding the chosen class.
    CountBuyableByClass();
    PurchaseHotspot(PB_FLAG).textId = CountryText(gPurchaseCountry);
    if (UpgradeMode()) {
        HideEntry(PB_PREV_NATION);
        HideEntry(PB_NEXT_NATION);
    }
    const int tab = TabOfClass(gPurchaseClass);
    if (tab >= 0) gPurchaseClassTab = uint8_t(tab);
    UpdatePurchaseClassTabs();
    CollectPurchaseList(gPurchaseClass, gPurchaseCountry, gScenarioHeader.year,
                        gScenarioHeader.month, 0, 0);
    // The old position and choice refer to the previous list, so both are dropped before the rows
    // are drawn.
    gEquipListTop = 0;
    gPurchaseEquipment = 0;
    UpdateEquipmentRows(false);
    Redraw(PB_FLAG);
}

void UpdateEquipmentRows(bool clearSelection)
{
    for (int r = 0; r < PURCHASE_EQUIP_ROWS; ++r) {
        const int i = gEquipListTop + r, index = PB_EQUIP_ROW_FIRST + r;
        // Rows beyond the end of the list lose their activity, help text and nation text, so a
        // short list leaves no clickable blank rows.
        const bool filled = i >= 0 && i < gEquipListCount;
        SetActive(index, filled);
        PurchaseHotspot(index).textId =
            int16_t(filled ? (UpgradeMode() ? TEXT_ROW_UPGRADE : TEXT_ROW_BUY) : -1);
        SetFlag(index, HOTSPOT_SELECTED,
                filled && gEquipList[i] == gPurchaseEquipment && gCandidateIsNew &&
                    !clearSelection);
        const EquipRecord* e = filled ? GetEquip(gEquipList[i]) : nullptr;
        PurchaseHotspot(PB_ROW_NATION_FIRST + r).textId = e ? CountryText(e->country) : -1;
        Redraw(index);
    }
}

void UpdatePurchasedRows(bool clearSelection)
{
    for (int r = 0; r < PURCHASE_UNIT_ROWS; ++r) {
        const int i = gPurchasedListTop + r, index = PB_UNIT_ROW_FIRST + r;
        const bool filled = i >= 0 && i < gPlaceCount;
        SetActive(index, filled);
        PurchaseHotspot(index).textId =
            int16_t(filled ? (UpgradeMode() ? TEXT_UNIT_ROW_UPGRADE : TEXT_UNIT_ROW_BUY) : -1);
        SetFlag(index, HOTSPOT_SELECTED,
                filled && gPlaceTable[i].unitIx == gPurchaseUnit && !clearSelection);
        Redraw(index);
    }
}

static int16_t ClampTop(int top, int count, int rows)
{
    // The lower limit is applied last, so a list shorter than the window starts at 0. For example,
    // 8 entries in 6 rows allow a top of at most 2, and 3 entries give -3, raised to 0.
    if (top > count - rows) top = count - rows;
    if (top < 0) top = 0;
    return int16_t(top);
}

// Brings a unit of the chosen class into view, moving the list as little as possible: nothing
// moves if the chosen unit is of that class or a visible row already shows one. Otherwise the list
// jumps to the class's first row. With select set, the unit found also becomes the chosen one.
void FindListUnitOfClass(bool select)
{
    if (gPurchaseClass < 0 || gPurchaseClass >= CLASS_FIRST_ROW_CLASSES) return;
    if (CurrentEquipClass(ChosenUnit()) == gPurchaseClass) return;
    for (int r = 0; r < PURCHASE_UNIT_ROWS; ++r) {
        const int i = gPurchasedListTop + r;
        if (i >= gPlaceCount) break;
        if (CurrentEquipClass(GetUnit(Player(), gPlaceTable[i].unitIx)) == gPurchaseClass) {
            if (select) gPurchaseUnit = gPlaceTable[i].unitIx;
            return;
        }
    }
    // gClassFirstRow holds row numbers of the sorted table, so it is right only after
    // SortPlaceTable; -1 means the class has no unit.
    const int first = gClassFirstRow[gPurchaseClass];
    if (first < 0 || first >= gPlaceCount) return;
    gPurchasedListTop = ClampTop(first, gPlaceCount, PURCHASE_UNIT_ROWS);
    if (select) gPurchaseUnit = gPlaceTable[first].unitIx;
}

void ScrollPurchasedListTo(int16_t unitIx)
{
    for (int i = 0; i < gPlaceCount; ++i) {
        if (gPlaceTable[i].unitIx != unitIx) continue;
        // A unit already in view leaves the list where it is. Otherwise it goes to the top if
        // enough rows follow: with 10 units in 6 rows, the unit at row 8 gives a top of 4.
        if (i >= gPurchasedListTop && i < gPurchasedListTop + PURCHASE_UNIT_ROWS) return;
        gPurchasedListTop = ClampTop(i, gPlaceCount, PURCHASE_UNIT_ROWS);
        return;
    }
}

void BuildUpgradeList(int player)
{
    // Uses the table of waiting units for the upgrade list, so the unit rows, scrolling and
    // sorting work for both modes. LeavePurchaseScreen rebuilds the waiting list afterwards.
    for (PlaceEntry& e : gPlaceTable)
        e = {-1, 0xFF};
    gPlaceCount = 0;
    if (IsValidPlayer(player))
        for (int i = 0; i < MAX_UNITS_PER_PLAYER && gPlaceCount < PLACE_TABLE_SIZE; ++i) {
            const UnitRecord& u = gUnits[player][i];
            // Free slots, units with UNIT_FLAG_SCENARIO and units with an arrival turn still set
            // are not offered.
            if (u.status == UNIT_STATUS_FREE || (u.flags & UNIT_FLAG_SCENARIO) ||
                u.arrivalTurn != 0)
                continue;
            gPlaceTable[gPlaceCount++].unitIx = int16_t(i);
        }
    SortPlaceTable();
    gPlaceTop = 0;
    gPurchaseUnit = -1;
}

void SelectUpgradeUnit()
{
    if (gPurchaseUnit < 0 && gPlaceCount > 0) gPurchaseUnit = gPlaceTable[0].unitIx;
    const UnitRecord* u = ChosenUnit();
    if (!u) return;
    PreparePurchaseCandidate(1);
    const int cls = CurrentEquipClass(u);
    const int country = u->country;
    if (cls != gPurchaseClass || country != gPurchaseCountry) {
        gPurchaseClass = cls;
        gPurchaseCountry = country;
        RebuildPurchaseList();
    } else {
        UpdateEquipmentRows(false);
    }
    ScrollPurchasedListTo(gPurchaseUnit);
    UpdatePurchasedRows(false);
}

// --- the callbacks -------------------------------------------------------------------------

void SelectPurchaseNation()
{
    if (UpgradeMode()) return;
    const ScenarioPlayer& p = gScenarioPlayers[Player()];
    const bool next = gActiveButton == PB_NEXT_NATION;
    int slot = gPurchaseNationSlot;
    if (slot >= SCENARIO_NATIONS) slot = 0;
    if (next) {
        // Nations are taken to be filled from slot 0 without gaps, so an empty next slot means the
        // end and wraps to 0. With countries in slots 0 and 1 only, next goes from 1 to 0.
        slot = slot < SCENARIO_NATIONS - 1 && p.nations[slot + 1] != 0 ? slot + 1 : 0;
    } else if (slot > 0) {
        --slot;
    } else {
        // Going back from slot 0 searches from the end for the last filled slot; stopping at 0
        // means there is no other nation.
        for (slot = SCENARIO_NATIONS - 1; slot > 0 && p.nations[slot] == 0; --slot) {
        }
    }
    if (slot == gPurchaseNationSlot || p.nations[slot] == 0) return;
    const int old = gPurchaseCountry;
    gPurchaseNationSlot = uint8_t(slot);
    gPurchaseCountry = p.nations[slot];
    PurchaseHotspot(PB_FLAG).textId = CountryText(gPurchaseCountry);

    // The new flag slides over the old one: from above for the previous nation, from
    // below for the next.
    SetFlag(PB_FLAG, HOTSPOT_POST_DRAW, false);
    SurfaceView box;
    SetBackSurfaceView(&box, FLAG_LEFT, FLAG_TOP, FLAG_RIGHT, FLAG_BOTTOM);
    for (int step = 1; step <= FLAG_SLIDE_STEPS; ++step) {
        // Each step restores the panel, draws the old flag in place and the new one over it, then
        // pushes the picture out at once. The 10 millisecond wait sets the pace, about 120 for the
        // whole slide.
        SetScreenElementRect(ELEMENT_FRAME_LEFT, FLAG_LEFT, FLAG_TOP, FLAG_RIGHT + 1,
                             FLAG_BOTTOM + 1);
        DrawElement(ELEMENT_FRAME_LEFT);
        DrawFlag(&box, old, 0, 0);
        const int dy = next ? FLAG_SLIDE_STEPS - step : step - FLAG_SLIDE_STEPS;
        DrawFlag(&box, gPurchaseCountry, 0, dy);
        AddDirtyRect(FLAG_LEFT, FLAG_TOP, FLAG_RIGHT, FLAG_BOTTOM);
        UpdateScreen();
        WaitMilliseconds(10, 0);
    }
    SetFlag(PB_FLAG, HOTSPOT_POST_DRAW, true);

    // The new nation may sell nothing in the present class, so the counts are renewed and the
    // class checked before the list is built. A new candidate belonged to the old nation and is
    // dropped at the end.
    CountBuyableByClass();
    if (ValidatePurchaseClass()) {
        FindListUnitOfClass(false);
        UpdatePurchasedRows(false);
    }
    RebuildPurchaseList();
    if (gCandidateIsNew) PreparePurchaseCandidate(0);
    InvalidateScreen(1);
}

void SelectPurchaseClass()
{
    const int tab = gActiveButton - PB_TAB_FIRST;
    if (tab < 0 || tab >= PURCHASE_TABS) return;
    const int cls = gPurchaseClassTabs[tab];
    if (cls == gPurchaseClass) return;
    gPurchaseClass = cls;
    gPurchaseClassTab = uint8_t(tab);
    UpdateAttachmentButtons();
    if (UpgradeMode()) {
        FindListUnitOfClass(true);
        SelectUpgradeUnit();
    } else {
        FindListUnitOfClass(false);
        UpdatePurchasedRows(false);
        RebuildPurchaseList();
        if (gCandidateIsNew) PreparePurchaseCandidate(0);
    }
    InvalidateScreen(1);
}

void SelectPurchaseEquipment()
{
    const int row = gActiveButton - PB_EQUIP_ROW_FIRST;
    if (row < 0 || row >= PURCHASE_EQUIP_ROWS) return;
    const int i = gEquipListTop + row;
    if (i < 0 || i >= gEquipListCount) return;
    const uint16_t equipment = uint16_t(gEquipList[i]);
    // A second click on the chosen row does nothing. The gCandidateIsNew test still lets it
    // through when the working copy no longer shows that equipment as a new candidate.
    if (equipment == gPurchaseEquipment && gCandidateIsNew) return;
    const bool wasUnit = gCandidateIsUnit != 0;
    gPurchaseEquipment = equipment;
    // While buying, a waiting unit and new equipment cannot both be chosen, so disbanding goes
    // inactive. While upgrading, the unit stays chosen because the equipment is meant for it.
    if (!UpgradeMode()) gPurchaseUnit = -1;
    PreparePurchaseCandidate(2);
    UpdateEquipmentRows(false);
    if (!UpgradeMode() || wasUnit) UpdatePurchasedRows(false);
}

void SelectPurchasedRow()
{
    const int row = gActiveButton - PB_UNIT_ROW_FIRST;
    if (row < 0 || row >= PURCHASE_UNIT_ROWS) return;
    const int i = gPurchasedListTop + row;
    if (i < 0 || i >= gPlaceCount) return;
    gPurchaseUnit = gPlaceTable[i].unitIx;
    // Cleared before the candidate is prepared, so the price shown does not still include
    // equipment picked for another unit.
    gPurchaseEquipment = 0;
    if (UpgradeMode()) {
        SelectUpgradeUnit();
        return;
    }
    PreparePurchaseCandidate(1);
    UpdatePurchasedRows(false);
    UpdateEquipmentRows(false);
}

uint8_t UpgradeUnit(uint16_t equipment)
{
    UnitRecord* u = ChosenUnit();
    if (!u) return 0;
    // Priced before the unit is touched: GetCandidatePrice subtracts the attachments the unit
    // carries now, and after the copying below the difference would be gone. Whether the player
    // can pay is tested by ConfirmPurchase, not here.
    const int price = GetCandidatePrice(equipment, 0);
    // The last argument is 1 to take prestige and 0 to give it. The amount is unsigned, so a
    // refund is negated first.
    if (price > 0)
        ChangePrestige(uint16_t(price), Player(), 1);
    else if (price < 0)
        ChangePrestige(uint16_t(-price), Player(), 0);
    u->attachments[0] = gUnitWorkCopy.attachments[0];
    u->attachments[1] = gUnitWorkCopy.attachments[1];
    // Equipment 0 or the unit's own means attachments alone were changed. The unit then keeps its
    // equipment and name and just has its ammunition filled up.
    if (equipment >= 1 && equipment < MAX_EQUIPMENT && equipment != u->equipIds[0]) {
        // The own equipment and the one in use change; a transport stays the unit's.
        u->equipIds[0] = equipment;
        SetUnitCurrentEquip(*u, equipment);
        u->ammo = uint8_t(GetMaxAmmo(u) * 2);
        // A name given by the player or the scenario is kept; otherwise the name follows the new
        // equipment.
        if (!(u->flags & (UNIT_FLAG_USER_NAME | UNIT_FLAG_SCENARIO_NAME)))
            u->nameIndex = gEquipment[equipment].index;
    } else {
        u->ammo = uint8_t(GetMaxAmmo(u) * 2);
    }
    return 1;
}

void ConfirmPurchase()
{
    gUndoAvailable = 0;
    const int player = Player();
    if (UpgradeMode()) {
        const int price = GetCandidatePrice(gPurchaseEquipment, 0);
        if (price > int(gPrestige[player])) {
            SayNoPrestige(price, gPrestige[player]);
            return;
        }
        if (!UpgradeUnit(gPurchaseEquipment)) return;
        PrintPrestigeLine();
        // The upgrade is done, so the choice is cleared and the working copy taken afresh from the
        // changed unit. Its price is then worked out from what the unit now carries.
        gPurchaseEquipment = 0;
        PreparePurchaseCandidate(1);
        UpdateEquipmentRows(false);
        UpdatePurchasedRows(false);
        return;
    }
    if (!gCandidateIsNew || gPurchaseEquipment == 0) return;
    const EquipRecord* e = GetEquip(gPurchaseEquipment);
    if (!e || !AvailableNow(*e)) {
        SayWhy(GuiText(TEXT_PURCHASE_NOT_YET));
        return;
    }
    PurchaseRequest request = gDefaultPurchaseRequest;
    request.equipment = gPurchaseEquipment;
    request.attachment1 = gUnitWorkCopy.attachments[0];
    request.attachment2 = gUnitWorkCopy.attachments[1];
    request.player = uint16_t(player);
    request.flag4 = 0;
    request.grade = gPurchaseGrade;
    // Taken before buying, so that a refusal can compare the price with the prestige at hand and
    // name the reason.
    const int price = GetPurchasePrice(request);
    const int16_t ix = BuyUnit(request);
    if (ix < 0) {
        // Nothing was bought: the screen stays as it is and says why.
        if (price > int(gPrestige[player]))
            SayNoPrestige(price, gPrestige[player]);
        else if (FindFreeUnitSlot(player) < 0)
            SayWhy(GuiText(TEXT_PURCHASE_NO_SLOT));
        else
            SayWhy(GuiText(TEXT_PURCHASE_FAILED));
        return;
    }
    // The bought unit is added to the shown list here, then the table is sorted again, which also
    // renews gClassFirstRow. Its row is known only after sorting, so scrolling to it comes next.
    if (gPlaceCount < PLACE_TABLE_SIZE) {
        gPlaceTable[gPlaceCount].unitIx = ix;
        gPlaceTable[gPlaceCount].sortKey = 0;
        ++gPlaceCount;
    }
    SortPlaceTable();
    ScrollPurchasedListTo(ix);
    gUnits[player][ix].country = e->country;
    // The candidate stays, so the same unit can be bought again with another click. The button and
    // the message therefore speak of the next purchase: after paying 200 out of 300, a second one
    // at 200 turns the button grey and leaves a note.
    const int left = GetCandidatePrice(gPurchaseEquipment, 0);
    SetActive(PB_CONFIRM, left < 0 || left <= int(gPrestige[player]));
    Redraw(PB_CONFIRM);
    if (left > int(gPrestige[player]))
        SayNextPurchaseNeeds(left, gPrestige[player]);
    else
        ClearMessage();
    PrintPrestigeLine();
    UpdatePurchasedRows(false);
}

void DisbandUnit()
{
    if (UpgradeMode() || gPurchaseUnit < 0) return;
    UnitRecord* u = ChosenUnit();
    if (!u) return;
    if (AskYesNo(GuiText(TEXT_DISBAND_QUESTION), 1)) {
        SellWaitingUnit(u);
        SortPlaceTable();
        // The old position may lie past the end of the shortened list, which would leave empty
        // rows at the bottom.
        gPurchasedListTop = ClampTop(gPurchasedListTop, gPlaceCount, PURCHASE_UNIT_ROWS);
        gPurchaseUnit = -1;
        UpdatePurchasedRows(false);
        PrintPrestigeLine();
        // If the details showed the disbanded unit they are emptied. A new candidate is kept, and
        // just its price and buttons are refreshed against the prestige now at hand.
        if (gCandidateIsUnit)
            PreparePurchaseCandidate(0);
        else
            UpdatePurchaseDetails();
    }
    InvalidateScreen(1);
}

void ScrollEquipmentListUp()
{
    int top = gEquipListTop - PURCHASE_EQUIP_ROWS;
    if (top < 0) top = 0;
    if (top == gEquipListTop) return;
    gEquipListTop = int16_t(top);
    UpdateEquipmentRows(false);
}

void ScrollEquipmentListDown()
{
    int top = gEquipListTop + PURCHASE_EQUIP_ROWS;
    // Moves a page at a time but stops with the last page full: with 10 rows and 23 entries the
    // top goes 0, 10, 13. A list shorter than the window gives a negative top, which the next line
    // raises to 0.
    if (top + PURCHASE_EQUIP_ROWS >= gEquipListCount) top = gEquipListCount - PURCHASE_EQUIP_ROWS;
    if (top < 0) top = 0;
    if (top == gEquipListTop) return;
    gEquipListTop = int16_t(top);
    UpdateEquipmentRows(false);
}

void ScrollPurchasedListUp()
{
    int top = gPurchasedListTop - PURCHASE_UNIT_ROWS;
    if (top < 0) top = 0;
    if (top == gPurchasedListTop) return;
    gPurchasedListTop = int16_t(top);
    UpdatePurchasedRows(false);
}

void ScrollPurchasedListDown()
{
    const int16_t top =
        ClampTop(gPurchasedListTop + PURCHASE_UNIT_ROWS, gPlaceCount, PURCHASE_UNIT_ROWS);
    if (top == gPurchasedListTop) return;
    gPurchasedListTop = top;
    UpdatePurchasedRows(false);
}

// --- hover -------------------------------------------------------------------------------

namespace {

bool IsButton(int index);

// The entry left behind loses its highlight frame or its flash: every button (the
// arrows and tabs too, so that no frame stays behind on them) and a visible badge.
bool RedrawnWhenLeft(int index)
{
    if (index < 0 || index >= PB_ENTRIES) return false;
    if (IsButton(index)) return true;
    if (index >= PB_BADGE_FIRST && index < PB_BADGE_FIRST + PURCHASE_BADGES)
        return (PurchaseHotspot(index).flags & HOTSPOT_VISIBLE) != 0;
    return false;
}

bool IsButton(int index)
{
    // The first range takes in the nation arrows, grades and class tabs, the last one disband,
    // done and the unit arrows. Both depend on those entries being numbered in a row.
    return (index >= PB_PREV_NATION && index < PB_ROW_NATION_FIRST) || index == PB_CONFIRM ||
           index == PB_EQUIP_UP || index == PB_EQUIP_DOWN ||
           (index >= PB_ATTACH_FIRST && index < PB_ATTACH_FIRST + PURCHASE_ATTACHMENTS) ||
           (index >= PB_DISBAND && index <= PB_UNITS_DOWN);
}

// The unit a hover badge or row of the right column stands for: slot 0 the candidate,
// slots 1..6 the unit rows.
const UnitRecord* UnitOfSlot(int slot)
{
    if (slot == 0) return HaveCandidate() ? &gUnitWorkCopy : nullptr;
    // Slot 1 is the first visible row, so with the list scrolled to 4, slot 3 means table entry 6.
    // An empty row gives null.
    const int i = gPurchasedListTop + slot - 1;
    return i >= 0 && i < gPlaceCount ? GetUnit(Player(), gPlaceTable[i].unitIx) : nullptr;
}

} // namespace

void PurchaseHover()
{
    const int16_t now = gActiveButton;
    // Acts once when the pointer enters another entry; as long as it stays there, repeated calls
    // end here. Entering no entry leaves the last one recorded.
    if (now == gLastActiveButton || now < 0 || now >= PB_ENTRIES) return;
    const int16_t left = gLastActiveButton;
    gLastActiveButton = now;
    if (RedrawnWhenLeft(left)) Redraw(left);
    const auto isBadge = [](int i) {
        return i >= PB_BADGE_FIRST && i < PB_BADGE_FIRST + PURCHASE_BADGES;
    };
    // A badge's box reaches down over its number: the badges redrawn for leaving it and
    // for its flash below take their numbers with them, which go back on after.
    const bool badgeRedrawn = (isBadge(left) && RedrawnWhenLeft(left)) ||
                              (isBadge(now) && (PurchaseHotspot(now).flags & HOTSPOT_VISIBLE));

    const HotspotRecord& h = PurchaseHotspot(now);
    char text[160] = {};
    if (IsButton(now)) {
        if (h.flags & HOTSPOT_ACTIVE) DrawHotspotHighlight();
        // A grey buy button says why it is grey.
        if (now == PB_CONFIRM && !(h.flags & HOTSPOT_ACTIVE) && gPurchaseMessage[0])
            std::snprintf(text, sizeof text, "%s", gPurchaseMessage);
        else if (h.textId >= 0)
            std::snprintf(text, sizeof text, "%s", GuiText(h.textId));
    } else if (now >= PB_BADGE_FIRST && now < PB_BADGE_FIRST + PURCHASE_BADGES) {
        if (h.flags & HOTSPOT_VISIBLE) {
            // The pressed flag is set just for this one redraw, which paints the flash, and taken
            // off again. The flash stays on the screen until leaving the badge redraws it.
            PurchaseHotspot(now).flags |= HOTSPOT_PRESSED;
            Redraw(now);
            PurchaseHotspot(now).flags &= uint16_t(~HOTSPOT_PRESSED);
            if (h.textId >= 0) std::snprintf(text, sizeof text, "%s", GuiText(h.textId));
        }
    } else if (now >= PB_GRADE_BADGE_FIRST && now < PB_CANDIDATE_BOX) {
        // Undoes the numbering from BuildTable: an offset of 16 gives group 2 and slot 2, the
        // first attachment of the second visible unit row.
        const int group = (now - PB_GRADE_BADGE_FIRST) / 7, slot = (now - PB_GRADE_BADGE_FIRST) % 7;
        const UnitRecord* u = UnitOfSlot(slot);
        if (u) {
            switch (group) {
            case 0:
                FormatGradeText(u, text, sizeof text);
                break;
            case 1:
                FormatLeaderPowers(u, text, sizeof text);
                break;
            case 2:
                FormatAttachmentName(u, 0, text, sizeof text);
                break;
            default:
                FormatAttachmentName(u, 1, text, sizeof text);
                break;
            }
            // A unit without a leader or attachment leaves the text empty, and its name is shown
            // instead.
            if (!text[0]) std::snprintf(text, sizeof text, "%s", Name(GetUnitName(u)));
        }
    } else if (now == PB_CANDIDATE_BOX) {
        if (HaveCandidate())
            std::snprintf(text, sizeof text, "%s", Name(GetUnitName(&gUnitWorkCopy)));
    } else if (now >= PB_UNIT_ROW_FIRST && now < PB_UNIT_ROW_FIRST + PURCHASE_UNIT_ROWS) {
        const UnitRecord* u = UnitOfSlot(now - PB_UNIT_ROW_FIRST + 1);
        if (u) std::snprintf(text, sizeof text, "%s: %s", Name(GetUnitName(u)), GuiText(h.textId));
    } else if (h.textId >= 0) {
        // The flags, the row nations, the equipment rows, the ability icons, the screen.
        std::snprintf(text, sizeof text, "%s", GuiText(h.textId));
    }
    if (badgeRedrawn)
        PrintUnitReadouts(HaveCandidate() ? &gUnitWorkCopy : nullptr, ELEMENT_READOUTS);
    // Called with an empty text as well, which hides the help of the entry just left.
    ShowTopText(text);
}

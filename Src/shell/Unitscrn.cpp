// The unit information screen: one unit's panel over the map, with its ratings, badges
// and the buttons that act on it.
#include "shell/Unitscrn.h"

#include <cstdio>
#include <cstring>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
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
#include "rules/Airmission.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Unit.h"
#include "shell/Init.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Unitcard.h"
#include "shell/UnitPanel.h"
#include "shell/Winner.h"

UnitRecord* gUnitScreenUnit = nullptr;
uint8_t gRewardUnitShown = 0;
uint8_t gRenamePending = 0;

namespace {

// Where the panel picture (image 0 of airset.s16) lies, blended at 60 % over the map.
constexpr int PANEL_X = 231, PANEL_Y = 46, PANEL_PERCENT = 60;
constexpr int PANEL_IMAGE = 0;
// The flag stands centred on this column with its top on this row.
constexpr int FLAG_CENTRE_X = 291, FLAG_TOP = 95;
constexpr int FLAG_IMAGE_BASE = 19;
// The box highlight of infoicn2.s16 laid over the unit box while a badge of it is
// pointed at.
constexpr int BOX_HIGHLIGHT_IMAGE = 32;
// The help texts show centred on the panel at this row.
constexpr int HELP_Y = 60;
// A rename keeps at most this many characters, in a text line of one more byte.
constexpr int NAME_CHARS = 20;
// The screen element repainted from the saved screen under an entry.
constexpr int ELEMENT_SPARE_SAVED = 263;
// The element that shows the reward line.
constexpr int ELEMENT_REWARD_LINE = 2;

// The reinforce button's picture by grade 0, 1, 2.
constexpr int16_t kReinforceShapes[3] = {74, 141, 140};

void PreDraw(int16_t e)
{
    DrawUnitScreenButtonFace(e);
}
void PostDraw(int16_t e)
{
    DrawUnitScreenButton(e);
}

constexpr HotspotRecord Entry(uint16_t flags, int16_t l, int16_t t, int16_t r, int16_t b,
                              int16_t shape, int16_t text, bool pre, bool post,
                              HotspotFn click = nullptr)
{
    return MakeHotspot(flags, HotspotEdges(l, t, r, b), shape, text,
                       {.preDraw = pre ? PreDraw : nullptr,
                        .postDraw = post ? PostDraw : nullptr,
                        .click = click,
                        .rightClick = CloseUnitScreen,
                        .hover = UnitScreenHover});
}

// A cell of the 4 x 4 badge grid: entry 13 + 4 row + column.
constexpr int16_t kGridLeft[4] = {285, 341, 397, 453};
constexpr int16_t kGridTop[4] = {213, 266, 319, 372};
constexpr HotspotRecord Cell(int entry, uint16_t flags, int16_t shape, int16_t text)
{
    const int n = entry - 13;
    const int16_t l = kGridLeft[n % 4], t = kGridTop[n / 4];
    return Entry(flags, l, t, int16_t(l + 43), int16_t(t + 52), shape, text, false, true);
}
constexpr HotspotRecord Ability(int16_t l)
{
    return Entry(0, l, 446, int16_t(l + 19), 465, -1, -1, false, true);
}

UnitRecord* Shown()
{
    return gUnitScreenUnit;
}

// The strength line: the strength and what replacements could bring it to. The text
// comes from the language file and is used as the format only when it takes two
// numbers.
void FormatStrengthLine(const UnitRecord* u, char* out, size_t size)
{
    const int strength = u->strength;
    const int reachable = strength + ComputeReplacements(const_cast<UnitRecord*>(u));
    FormatTextLine(out, size, GetText(TEXT_GUI, TEXT_STRENGTH_FORMAT), "dd", "%d/%d", strength,
                   reachable);
}

// The boxes the ratings are centred in, in the order of the readouts (inclusive).
struct RatingBox {
    int16_t left, top, right, bottom;
};
constexpr RatingBox kRatingBoxes[READOUT_COUNT] = {
    {397, 251, 440, 263}, // ammunition
    {453, 251, 496, 263}, // spotting
    {285, 310, 328, 322}, // profile
    {341, 310, 384, 322}, // movement
    {397, 310, 440, 322}, // range
    {453, 310, 496, 324}, // soft attack
    {285, 370, 328, 384}, // close combat
    {341, 370, 384, 384}, // helicopter attack
    {397, 370, 440, 384}, // hard attack
    {453, 370, 496, 384}, // air attack
    {285, 425, 328, 437}, // close combat again
    {341, 425, 384, 437}, // ground defence
    {397, 425, 440, 437}, // air defence
    {453, 425, 496, 437}, // indirect defence
};

bool InRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

bool IsActive(int entry)
{
    return (gUnitScreenButtons[entry].flags & HOTSPOT_ACTIVE) != 0;
}

// Buttons 0..4 act on the unit only on the local player's own turn, for a unit of the
// player on turn, and only from the main map (or back from a rename begun there).
void UpdateActionButtons(const UnitRecord* u)
{
    const bool mine = u && IsLocalPlayersTurn() && !gRewardUnitShown &&
                      (gLastGameMode == MODE_MAIN_MAP || gRenamePending) &&
                      u->player == gCurrentPlayer;
    // The inspect button and the unit box lead on to the inspect screen.
    const bool inspect = ScreenBuilt(MODE_INSPECT_UNIT);
    HotspotRecord* t = gUnitScreenButtons;
    SetListButtonActive(t, US_AIR_TRANSPORT, mine && CanFlyAirMission(u, 2, u->player));
    SetListButtonActive(t, US_RESUPPLY, mine && UnitCanResupply(u));
    SetListButtonActive(t, US_REINFORCE, mine && UnitCanReinforce(u));
    SetListButtonActive(t, US_RENAME, mine);
    SetListButtonActive(t, US_INSPECT, mine && inspect);
    SetListButtonActive(t, US_CLOSE, 1);
    SetListButtonActive(t, US_UNIT_BOX, u && inspect);
}

void UpdateBadgeAreas(const UnitRecord* u)
{
    HotspotRecord* t = gUnitScreenButtons;
    const LeaderRecord* leader = u ? GetUnitLeader(u) : nullptr;
    t[US_LEADER_BADGE].textId =
        !leader ? -1 : int16_t(leader->power ? TEXT_POWER_BASE + leader->power : TEXT_LEADER);
    for (int slot = 0; slot < 2; ++slot) {
        const int code = u ? u->attachments[slot] : 0;
        t[US_FIRST_ATTACHMENT + slot].textId = code ? int16_t(TEXT_ATTACHMENT_BASE + code) : -1;
    }

    HotspotRecord& flag = t[US_FLAG];
    int32_t w = 0, h = 0;
    if (u && u->country &&
        GetShapeImageSize(&gShapesFlags1, u->country + FLAG_IMAGE_BASE, &w, &h)) {
        flag.rect = {int16_t(FLAG_CENTRE_X - w / 2), FLAG_TOP, int16_t(FLAG_CENTRE_X + w / 2),
                     int16_t(FLAG_TOP + h)};
        flag.textId = int16_t(u->country - 1);
        flag.flags = HOTSPOT_INACTIVE;
    } else {
        flag.textId = -1;
        flag.flags = 0;
    }

    SetEquipmentBadges(&t[US_TRANSPORT_BADGE], &t[US_TARGET_BADGE], &t[US_MOVE_MODE_BADGE],
                       &t[US_FIRST_ABILITY], u ? GetEquip(u->currentEquip) : nullptr);
}

void DrawFlag(const UnitRecord* u)
{
    if (!u || !u->country) return;
    int32_t w = 0, h = 0;
    const int image = u->country + FLAG_IMAGE_BASE;
    if (!GetShapeImageSize(&gShapesFlags1, image, &w, &h)) return;
    DrawShape(&gBackView, &gShapesFlags1, image, FLAG_CENTRE_X - w / 2, FLAG_TOP);
}

void DrawRatings(const UnitRecord* u)
{
    if (!u) return;
    ReadoutText text[READOUT_COUNT];
    FormatUnitReadouts(u, true, text);
    for (int i = 0; i < READOUT_COUNT; ++i) {
        const RatingBox& b = kRatingBoxes[i];
        SetTextColour(text[i].raised ? 12 : 9);
        PrintInBoxCentered(b.left, b.top, b.right + 1, b.bottom + 1, &gBackView, "%s",
                           text[i].text);
    }
}

void DrawNameBlock(const HotspotRecord& h, const UnitRecord* u)
{
    SetTextColour(9);
    const int x = h.rect.left, y = h.rect.top;
    if (!gRewardUnitShown) PrintXY(x, y, &gBackView, "%s", GetUnitName(u));
    PrintXY(x, y + 13, &gBackView, "%s", GetUnitEquipName(u));
    PrintXY(x, y + 26, &gBackView, "%s", GetClassName(GetEquip(u->currentEquip)));
    char line[128];
    FormatStrengthLine(u, line, sizeof line);
    PrintXY(x, y + 39, &gBackView, "%s", line);
    SetTextColour(0);
}

// A unit of the player on turn, on the local player's turn, asked about from the map (the
// keys ask from the map itself, the screen's buttons from over it).
bool ActsOnOwnTurn(const UnitRecord* u)
{
    const bool fromMap =
        gGameMode == MODE_MAIN_MAP || gLastGameMode == MODE_MAIN_MAP || gRenamePending;
    return u && u->player == gCurrentPlayer && IsLocalPlayersTurn() && fromMap;
}

// Why a greyed resupply or reinforcement cannot be had for the unit now: the line of
// the reason, in the order the rules test them.
int SupplyRefusalLine(const UnitRecord* u, bool reinforce)
{
    constexpr int NOT_YOURS = 625, ACTION_OVER = 618, MOVED_AWAY = 619, ENEMY_BESIDE = 620,
                  NO_AIRFIELD = 621, NO_PORT = 622, AMMO_FULL = 623, FULL_STRENGTH = 624,
                  EARLIER_REINFORCEMENTS = 730, NO_PRESTIGE = 731;
    if (!ActsOnOwnTurn(u)) return NOT_YOURS;
    if (u->flags & (UNIT_FLAG_DONE | UNIT_FLAG_ATTACKED | UNIT_FLAG_FREE_ACTION))
        return ACTION_OVER;
    const bool moved = (u->flags & UNIT_FLAG_MOVED) || u->movePoints < GetMaxMovePoints(u);
    if (moved && !IsNearSupplyUnit(u)) return MOVED_AWAY;
    if (FindAdjacentEnemy(u->x, u->y, u) > 0) return ENEMY_BESIDE;
    const int c = reinforce ? OwnEquipClass(u) : CurrentEquipClass(u);
    if (IsAirClass(c) && !IsNearOwnAirfield(u)) return NO_AIRFIELD;
    if (IsNavalClass(c) && !IsOwnPort(u->x, u->y, u->side)) return NO_PORT;
    if (!reinforce) return AMMO_FULL;
    switch (WhyNoReplacements(u)) {
    case ReplacementBar::EarlierReinforcements:
        return EARLIER_REINFORCEMENTS;
    case ReplacementBar::Prestige:
        return NO_PRESTIGE;
    default:
        return FULL_STRENGTH;
    }
}

// Why the unit cannot be flown by air transport now, as the rules test it.
int AirTransportRefusalLine(const UnitRecord* u)
{
    constexpr int NOT_YOURS = 625, NO_AIRCRAFT = 715, AIR_POINTS = 716, UNIT_ACTED = 717,
                  NOT_CARRIED = 718, AIR_TAKEN = 719, NO_AIRFIELD = 720, AIR_DEFENCE = 721;
    if (!ActsOnOwnTurn(u)) return NOT_YOURS;
    switch (WhyNoAirMission(u, AIR_MISSION_AIR_TRANSPORT, u->player)) {
    case AIR_BAR_NO_UNIT:
        return NOT_YOURS;
    case AIR_BAR_AIR_POINTS:
        return AIR_POINTS;
    case AIR_BAR_UNIT_ACTED:
        return UNIT_ACTED;
    case AIR_BAR_NOT_CARRIED:
        return NOT_CARRIED;
    case AIR_BAR_AIR_TAKEN:
        return AIR_TAKEN;
    case AIR_BAR_NO_AIRFIELD:
        return NO_AIRFIELD;
    case AIR_BAR_AIR_DEFENCE:
        return AIR_DEFENCE;
    default:
        return NO_AIRCRAFT;
    }
}

// The help text of an entry: the grade and the leader's powers are worked out from the
// unit; the rest come from the text table. False for none.
bool HelpText(int entry, char* out, size_t size)
{
    const HotspotRecord& h = gUnitScreenButtons[entry];
    if (h.textId < 0 || (h.flags & HOTSPOT_PASS_THROUGH)) return false;
    const UnitRecord* u = Shown();
    // A greyed action says why it cannot be had, not only what it would do.
    if ((entry == US_RESUPPLY || entry == US_REINFORCE) && !IsActive(entry)) {
        FormatSupplyRefusal(u, entry == US_REINFORCE, out, size);
        return true;
    }
    if (entry == US_AIR_TRANSPORT && !IsActive(entry) && !gRewardUnitShown) {
        FormatAirTransportRefusal(u, out, size);
        return true;
    }
    if (entry == US_GRADE_BADGE && u) return FormatGradeText(u, out, size);
    if (entry == US_LEADER_BADGE && u && GetUnitLeader(u)) return FormatLeaderPowers(u, out, size);
    const char* text = GetText(TEXT_GUI, h.textId);
    if (!text || !*text) return false;
    std::snprintf(out, size, "%s", text);
    return true;
}

// Closing after an action: back to the screen under this one.
void LeaveAfterAction()
{
    if (gGameMode == MODE_UNIT_INFO) RestoreLastGameMode();
}

} // namespace

HotspotRecord gUnitScreenButtons[UNIT_SCREEN_ENTRIES + 1] = {
    Entry(HOTSPOT_VISIBLE | HOTSPOT_INACTIVE | HOTSPOT_PRE_DRAW, 271, 496, 296, 521, 72, 42, true,
          true, UnitScreenActionClick),
    Entry(HOTSPOT_BUTTON, 355, 496, 380, 521, 73, 43, true, true, ResupplyClick),
    Entry(HOTSPOT_BUTTON, 313, 496, 338, 521, 74, 44, true, true, ReinforceClick),
    Entry(HOTSPOT_BUTTON, 397, 496, 422, 521, 95, 432, true, true, RenameUnitClick),
    Entry(HOTSPOT_BUTTON, 439, 496, 464, 521, 100, 491, true, true, InspectUnitClick),
    Entry(HOTSPOT_BUTTON, 481, 496, 506, 521, 98, 110, true, true, CloseUnitScreen),
    Entry(HOTSPOT_VISIBLE | HOTSPOT_POST_DRAW, 336, 158, 530, 173, -1, -1, false, true),
    Entry(HOTSPOT_INACTIVE, 337, 101, 355, 118, -1, 192, false, false),
    Entry(HOTSPOT_INACTIVE, 337, 126, 355, 143, 0, 193, false, false),
    Entry(HOTSPOT_INACTIVE, 428, 101, 446, 118, 0, -1, false, false),
    Entry(HOTSPOT_INACTIVE, 428, 126, 446, 143, 0, -1, false, false),
    Entry(HOTSPOT_DRAWN_BUTTON, 333, 95, 450, 150, -1, 491, true, true, InspectUnitClick),
    Entry(HOTSPOT_INACTIVE, 0, 0, 0, 0, -1, -1, false, false),
    Cell(13, HOTSPOT_INACTIVE, -1, -1),
    Cell(14, HOTSPOT_SHOWN_ONLY, -1, -1),
    Cell(15, HOTSPOT_SHOWN_ONLY, 225, 75),
    Cell(16, HOTSPOT_SHOWN_ONLY, 226, 78),
    Cell(17, HOTSPOT_SHOWN_ONLY, 227, 94),
    Cell(18, HOTSPOT_SHOWN_ONLY, -1, -1),
    Cell(19, HOTSPOT_SHOWN_ONLY, 232, 76),
    Cell(20, HOTSPOT_SHOWN_ONLY, 233, 88),
    Cell(21, HOTSPOT_SHOWN_ONLY, 234, 77),
    Cell(22, HOTSPOT_SHOWN_ONLY, 235, 90),
    Cell(23, HOTSPOT_SHOWN_ONLY, 236, 87),
    Cell(24, HOTSPOT_SHOWN_ONLY, 237, 89),
    Cell(25, HOTSPOT_SHOWN_ONLY, 238, 74),
    Cell(26, HOTSPOT_SHOWN_ONLY, 239, 91),
    Cell(27, HOTSPOT_SHOWN_ONLY, 240, 92),
    Cell(28, HOTSPOT_SHOWN_ONLY, 241, 93),
    Ability(352),
    Ability(408),
    Ability(296),
    Ability(464),
    MakeHotspot(HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1,
                {.rightClick = CloseUnitScreen, .hover = UnitScreenHover}),
    HOTSPOT_TABLE_END,
};

void OpenUnitScreen(UnitRecord* unit)
{
    gUnitScreenUnit = unit;
    if (unit) SetGameMode(MODE_UNIT_INFO, 1);
}

void EnterUnitScreen()
{
    SetHotspotList(gUnitScreenButtons);
    // Nothing of this table is highlighted yet, whatever the screen before showed.
    gLastActiveButton = -1;
    gRedrawAll = 1;
    DrawUnitScreenBackdrop();

    const UnitRecord* u = Shown();
    const int grade = u ? GetUnitGrade(u) : 0;
    gUnitScreenButtons[US_REINFORCE].buttonShape =
        kReinforceShapes[InRange(grade, 0, 2) ? grade : 0];
    UpdateActionButtons(u);
    UpdateBadgeAreas(u);
}

void DrawUnitScreenBackdrop()
{
    RefreshMapView(gRewardUnitShown || gRedrawAll, 0);
    DrawAnimationLayer();
    DrawShapeImageBlended(&gBackView, &gShapesAirset, PANEL_IMAGE, PANEL_X, PANEL_Y, PANEL_PERCENT);
    // The help and reward line; the unit's flag, box, name block, ratings and abilities;
    // the button row.
    static constexpr PanelWellRect kWells[] = {
        {248, 55, 553, 79}, {248, 86, 553, 474}, {262, 488, 515, 529}};
    DrawPanelWells(&gBackView, kWells);
    SaveScreenBackground();
}

void DrawUnitScreen()
{
    ClearScreenBars();
    RestoreScreenBackground();
    // The saved screen is the whole backdrop: the entries' faces may be repainted now.
    gRedrawBackground = 0;
    const UnitRecord* u = Shown();
    if (gRewardUnitShown) {
        SetTextColour(9);
        const char* reward = GetText(TEXT_GUI, TEXT_REWARD_UNIT);
        PrintInElement(ELEMENT_REWARD_LINE, "%s", reward ? reward : "");
    }
    DrawFlag(u);
    DrawRatings(u);
    SetTextColour(0);
    DrawHotspotTable(gUnitScreenButtons);
}

void DrawUnitScreenButton(int16_t entry)
{
    if (!InRange(entry, 0, UNIT_SCREEN_ENTRIES - 1)) return;
    const UnitRecord* u = Shown();
    if (!u) return;
    const HotspotRecord& h = gUnitScreenButtons[entry];
    if (entry == US_NAME_BLOCK)
        DrawNameBlock(h, u);
    else
        DrawUnitRosterBox(u, &h);
}

void DrawUnitScreenButtonFace(int16_t entry)
{
    if (entry < 0 || entry >= gHotspotCount || entry >= UNIT_SCREEN_ENTRIES) return;
    // The backdrop as it was saved: the panel blended over the map, under the entry.
    const HotspotRect& r = gUnitScreenButtons[entry].rect;
    SetScreenElementRect(ELEMENT_SPARE_SAVED, r.left, r.top, r.right, r.bottom);
    DrawElement(ELEMENT_SPARE_SAVED);
}

void UnitScreenHover()
{
    const int now = gActiveButton, before = gLastActiveButton;
    if (now == before || now < 0 || now >= gHotspotCount) return;
    const bool beforeInBox = InRange(before, US_GRADE_BADGE, US_UNIT_BOX);
    const bool nowInBox = InRange(now, US_GRADE_BADGE, US_UNIT_BOX);

    // What the pointer left goes back to its plain state.
    if (InRange(before, US_AIR_TRANSPORT, US_CLOSE) && IsActive(before))
        RedrawHotspot(int16_t(before));
    else if (beforeInBox && !nowInBox)
        RedrawHotspot(US_UNIT_BOX);
    else if (InRange(before, US_TRANSPORT_BADGE, US_FIRST_ABILITY + 3))
        RedrawHotspot(int16_t(before));

    // What it points at now lights up.
    HotspotRecord& h = gUnitScreenButtons[now];
    if (InRange(now, US_AIR_TRANSPORT, US_CLOSE)) {
        if (IsActive(now)) DrawHotspotHighlight();
    } else if (nowInBox) {
        if (!beforeInBox)
            DrawShape(&gBackView, &gShapesInfoicn2, BOX_HIGHLIGHT_IMAGE,
                      gUnitScreenButtons[US_UNIT_BOX].rect.left,
                      gUnitScreenButtons[US_UNIT_BOX].rect.top);
    } else if (InRange(now, US_TRANSPORT_BADGE, US_FIRST_ABILITY + 3) &&
               (h.flags & HOTSPOT_VISIBLE)) {
        const uint16_t keep = h.flags;
        h.flags |= HOTSPOT_SELECTED;
        RedrawHotspot(int16_t(now));
        h.flags = keep;
    }

    char text[FLOATING_TEXT_LENGTH];
    if (HelpText(now, text, sizeof text)) {
        int32_t pw = 0, ph = 0;
        GetShapeImageSize(&gShapesAirset, PANEL_IMAGE, &pw, &ph);
        ShowFloatingText(PANEL_X + pw / 2 - GetTextWidth(text) / 2, HELP_Y, 0, text);
    } else {
        HideFloatingText();
    }
    gLastActiveButton = int16_t(now);
}

void CloseUnitScreen()
{
    gRedrawAll = 1;
    if (!gRewardUnitShown) {
        RestoreLastGameMode();
        return;
    }
    gRewardUnitShown = 0;
    ShowNewEquipment(gScenarioPlayers[0].nations[0], gCampaignFromYear, gCampaignFromMonth,
                     gCampaignToYear, gCampaignToMonth);
    // The step goes on to the next screen itself; should it not, the player is not
    // left on a panel whose every way out is spent.
    LeaveAfterAction();
}

void FormatSupplyRefusal(const UnitRecord* u, bool reinforce, char* out, size_t size)
{
    const char* why = GuiText(SupplyRefusalLine(u, reinforce));
    FormatTextLine(out, size, GuiText(reinforce ? 617 : 616), "s",
                   reinforce ? "Reinforce not possible: %s" : "Resupply not possible: %s", why);
}

void FormatAirTransportRefusal(const UnitRecord* u, char* out, size_t size)
{
    FormatTextLine(out, size, GuiText(714), "s", "Air transport not possible: %s",
                   GuiText(AirTransportRefusalLine(u)));
}

bool UnitCanResupply(const UnitRecord* unit)
{
    return unit && unit->player == gCurrentPlayer && gGameMode != MODE_AIR_MISSION_FLIGHT &&
           gGameMode != MODE_AIR_MISSION_TARGET && CanResupplyUnit(unit);
}

bool UnitCanReinforce(const UnitRecord* unit)
{
    return unit && unit->player == gCurrentPlayer && gGameMode != MODE_AIR_MISSION_FLIGHT &&
           gGameMode != MODE_AIR_MISSION_TARGET && CanReinforceUnit(const_cast<UnitRecord*>(unit));
}

void UnitScreenActionClick()
{
    UnitRecord* u = Shown();
    if (u) StartAirMission(u->player, 3, u, MADE_HERE);
}

void ResupplyClick()
{
    UnitRecord* u = Shown();
    // The keys come here too: the unit must still be one the player may resupply.
    if (!UnitCanResupply(u)) return;
    ResupplyUnit(u, MADE_HERE);
    EndUnitAction(u, false, MADE_HERE);
    LeaveAfterAction();
}

void ReinforceClick()
{
    UnitRecord* u = Shown();
    if (!UnitCanReinforce(u)) return;
    ReinforceUnit(u, MADE_HERE);
    EndUnitAction(u, false, MADE_HERE);
    LeaveAfterAction();
}

void InspectUnitClick()
{
    UnitRecord* u = Shown();
    if (!u || !ScreenBuilt(MODE_INSPECT_UNIT)) return;
    // The inspect screen returns to the screen under this one.
    if (!gRewardUnitShown) gGameMode = gLastGameMode;
    gInspectUnitPtr = u;
    SetGameMode(MODE_INSPECT_UNIT, 1);
}

void RenameUnitClick()
{
    UnitRecord* u = Shown();
    if (!u) return;
    if (gLastGameMode == MODE_MAIN_MAP) gRenamePending = 1;
    char initial[NAME_CHARS + 1];
    std::snprintf(initial, sizeof initial, "%s", GetUnitName(u) ? GetUnitName(u) : "");
    InputText(NAME_CHARS, 0, initial, DrawRenameInput);
    // Enter or a click elsewhere keeps the text; Esc is the player taking it back, and
    // an empty text keeps the name.
    if (!gTextEntryCancelled && gTextEntryBuffer[0]) {
        const int16_t line = (u->flags & UNIT_FLAG_USER_NAME) ? u->nameIndex : int16_t(-1);
        int16_t stored = StoreTextLine(TEXT_UNIT_NAMES, line, gTextEntryBuffer, NAME_CHARS + 1);
        // A line of a loaded game that no longer holds is given up for a new one.
        if (stored < 0 && line >= 0)
            stored = StoreTextLine(TEXT_UNIT_NAMES, -1, gTextEntryBuffer, NAME_CHARS + 1);
        if (stored >= 0) {
            u->nameIndex = stored;
            u->flags |= UNIT_FLAG_USER_NAME;
        }
    }
    ReplayDeferredClick();
    gRenamePending = 0;
    InvalidateScreen(1);
}

void DrawRenameInput(const char* text)
{
    DrawUnitScreenButtonFace(US_NAME_BLOCK);
    if (!gBackSurface) return;
    const HotspotRect& r = gUnitScreenButtons[US_NAME_BLOCK].rect;
    const SurfaceView view{r.left, r.top, r.right, r.bottom, gBackSurface};
    SetTextColour(9);
    PrintInputText(0, text ? text : "", &view);
    SetTextColour(0);
}

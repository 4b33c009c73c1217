// The main map screen: the four button lists down the right edge, the panels, the
// audio sliders, the status line under the pointer and the drawing of the whole screen.
#include "shell/Mainscrn.h"

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Cursor.h"
#include "engine/HexDraw.h"
#include "gamefile/Savegame.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "rules/Airmission.h"
#include "rules/Combat.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/CampaignProgress.h"
#include "shell/Deploy.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "shell/Chat.h"
#include "shell/Mapclick.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/Winner.h"

// Runs the main map screen: it picks one of four hotspot tables from gPanelFlags, keeps their
// entries in step with the game state, and describes the hex under the pointer. InitMainScreen
// installs the table; click callbacks act on gActiveButton, the entry's index in that table, and
// usually end by refreshing the table and the status line. Hover callbacks and redraws lead to
// DrawStatusLine, which redescribes a hex only when it differs from gStatusLineHexX and
// gStatusLineHexY. Code that changes what a hex should show must therefore spoil that cached
// position first. DrawMainScreen draws from the back forwards: map, audio panel pictures,
// animation layer, bars.
uint16_t gPanelFlags = 0;
int16_t gVolumeLevelMusic = 15;
int16_t gVolumeLevelSound = 15;
// The hex the status line last described, with -1 for none. Setting the column alone to -1 is
// enough to force a new description, because DrawStatusLine redraws when either coordinate
// differs.
int16_t gStatusLineHexX = -1;
int16_t gStatusLineHexY = -1;
// 1 while the unit label elements may hold something to wipe. DrawStatusLine clears those elements
// at the first hex without a unit and sets this to 0, so moving on over further empty hexes does
// not clear them again.
uint8_t gStatusLineDirty = 0;
// Owner and index of the unit labelled last, -1 when none. DrawStatusLine compares them with the
// unit it has just picked and resets them once the pointer has reached a hex without a unit.
int16_t gStatusUnitPlayer = -1;
int16_t gStatusUnitIx = -1;

namespace {

// A scenario's name table holds at most this many lines; a hex name number beyond it
// comes from a damaged file and counts as no name.
constexpr int HEX_NAME_LIMIT = 1000;

constexpr int ELEMENT_WEATHER = 1;
constexpr int ELEMENT_HEX = 2;
constexpr int ELEMENT_TURN = 3;
constexpr int ELEMENT_LABEL_FIRST = 4;
constexpr int ELEMENT_LABEL_LAST = 6;
constexpr int ELEMENT_CHAT_ENTRY = 9;

constexpr int BAR_COLOUR = 7;

// Indexes into gAudioPanelButtons, so they must follow that table's order. The map entry has no
// name of its own: it stands right after the last button and is reached as AP_BACK + 1.
constexpr int AP_MUSIC = 0, AP_MUSIC_KNOB = 1, AP_MUSIC_TRACK = 2, AP_SOUND = 3, AP_SOUND_KNOB = 4,
              AP_SOUND_TRACK = 5, AP_BACK = 6;

// The end-turn button carries the first picture in play and the second on the revealed map, where
// the same button leaves the scenario. UpdateMainBarButtons swaps picture and text together.
constexpr int16_t SHAPE_END_TURN = 77, SHAPE_EXIT = 98;
// The air layer's first entry: the main bar is the list whose first entry has it.
constexpr int16_t SHAPE_AIR_MISSIONS = 105;

// The audio panel's pictures and where they go.
constexpr int AUDIO_TRACK_IMAGE = 0;
constexpr int AUDIO_PANEL_IMAGE = 1;
constexpr int AUDIO_PANEL_X = 751, AUDIO_PANEL_Y = 22;
constexpr int AUDIO_TRACK_X = 770, MUSIC_TRACK_Y = 82, SOUND_TRACK_Y = 332;

// The knobs' top edge by level: music 242 - 11 n, sound 494 - 11 n, each clamped to
// its track; a knob entry is 16 pixels high.
constexpr int MUSIC_KNOB_TOP = 77, MUSIC_KNOB_BOTTOM = 244, MUSIC_KNOB_BASE = 242;
// The sound track is two pixels shorter than the music track: its knob top runs from 329 to 494,
// 165 pixels or exactly 15 steps of 11. The music knob runs from 77 to 244, 167 pixels, which is
// why the two have separate bases and band offsets.
constexpr int SOUND_KNOB_TOP = 329, SOUND_KNOB_BOTTOM = 494, SOUND_KNOB_BASE = 494;
constexpr int KNOB_HEIGHT = 16;
constexpr int LEVEL_STEP = 11;
constexpr int LEVEL_MAX = 15;
constexpr int LEVEL_NONE = 10; // a knob outside every band reads as this
// Levels 0 to 15 therefore stand for volumes 0 to 90 in steps of 6. Level 8, for example, sets a
// volume of 48.
constexpr int VOLUME_PER_LEVEL = 6;

constexpr uint16_t BUTTON_FLAGS = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;
constexpr uint16_t BAR_BUTTON_FLAGS = BUTTON_FLAGS | HOTSPOT_BLINK_PHASE;
// The active bit is taken out as the inactive one goes in, so a greyed button never starts with
// both.
constexpr uint16_t BAR_BUTTON_GREYED =
    uint16_t((BAR_BUTTON_FLAGS & ~HOTSPOT_ACTIVE) | HOTSPOT_INACTIVE);

void NoPostDraw(int16_t) {}

void MainBarClick()
{
    MainBarButton();
}

// The callbacks every entry of the main bar and of its two panels has.
constexpr HotspotCallbacks PanelCalls(HotspotFn click, HotspotFn rightClick, HotspotFn hover)
{
    return {.preDraw = RestoreMainHotspotBackground,
            .postDraw = NoPostDraw,
            .click = click,
            .rightClick = rightClick,
            .hover = hover};
}

constexpr HotspotRecord BarButton(int t, int shape, int text, uint16_t flags)
{
    return MakeHotspot(flags, HotspotSized(762, t, 26, 26), shape, text,
                       PanelCalls(MainBarClick, nullptr, MainBarHover));
}
// The main bar's column of buttons, 36 pixels apart from y 41; each names its picture
// and text, and a button that is greyed or blinks its kind.
constexpr HotspotRow kBarColumn{.first = HotspotSized(762, 41, 26, 26),
                                .stepY = 36,
                                .flags = BAR_BUTTON_FLAGS,
                                .calls = PanelCalls(MainBarClick, nullptr, MainBarHover)};

constexpr HotspotRecord PanelButton(int t, int shape, int text, HotspotFn click, HotspotFn hover)
{
    return MakeHotspot(BUTTON_FLAGS, HotspotSized(762, t, 26, 26), shape, text,
                       PanelCalls(click, nullptr, hover));
}
// The options panel's column of buttons, 54 pixels apart from y 95.
constexpr HotspotRow kOptionsColumn{.first = HotspotSized(762, 95, 26, 26),
                                    .stepY = 54,
                                    .flags = BUTTON_FLAGS,
                                    .calls =
                                        PanelCalls(OptionsPanelButton, nullptr, OptionsPanelHover)};

} // namespace

// The position of an entry here is the number its click and hover callbacks find in gActiveButton,
// so the order must agree with the MB_ constants. The first entry's picture also identifies the
// whole table for IsMainBarInstalled. The thirteenth button is placed on its own at y 527, since
// the column's even spacing would put it at 41 + 12 * 36 = 473.
HotspotRecord gMainBarButtons[] = {
    kBarColumn.Button(0, 105, 487),
    kBarColumn.Button(1, 69, 39),
    kBarColumn.Button(2, 71, 40, BAR_BUTTON_GREYED),
    kBarColumn.Button(3, 81, 45),
    kBarColumn.Button(4, 78, 243, BAR_BUTTON_GREYED),
    kBarColumn.Button(5, 89, 46),
    kBarColumn.Button(6, 76, 47),
    kBarColumn.Button(7, 75, 48),
    kBarColumn.Button(8, 87, TEXT_CHAT, uint16_t(BAR_BUTTON_FLAGS | HOTSPOT_BLINK)),
    kBarColumn.Button(9, 90, 50),
    kBarColumn.Button(10, 91, 60),
    kBarColumn.Button(11, 77, 53),
    BarButton(527, 83, 49, BAR_BUTTON_FLAGS),
    // The chat window's status line and its entry line (the map clicks' module opens them).
    MakeHotspot(HOTSPOT_PASS_THROUGH | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW,
                HotspotEdges(20, 43, 334, 54), -1, -1, PanelCalls(nullptr, nullptr, nullptr)),
    MakeHotspot(HOTSPOT_PASS_THROUGH | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW,
                HotspotEdges(10, 576, 790, 594), -1, -1, PanelCalls(nullptr, nullptr, nullptr)),
    MapAreaHotspot(HOTSPOT_ACTIVE, MapLeftClick, MapRightClick, MainBarMapHover),
    HOTSPOT_TABLE_END,
};

// The order must agree with the OP_ constants, which OptionsPanelButton switches on and
// UpdateOptionsPanel loops over. Unlike the audio panel, this one leaves the map entry active, so
// units can still be clicked while it is open.
HotspotRecord gOptionsPanelButtons[] = {
    kOptionsColumn.Button(0, 129, 423),
    kOptionsColumn.Button(1, 102, 422),
    kOptionsColumn.Button(2, 85, 56),
    kOptionsColumn.Button(3, 84, 61),
    kOptionsColumn.Button(4, 82, 55),
    kOptionsColumn.Button(5, 139, 574),
    PanelButton(527, 98, 440, OptionsPanelButton, OptionsPanelHover),
    MapAreaHotspot(HOTSPOT_ACTIVE, MapLeftClick, MapRightClick, OptionsPanelMapHover),
    HOTSPOT_TABLE_END,
};

// The knob rectangles given here are only starting values: PlaceAudioSliderKnobs moves them to the
// current volumes whenever the panel is opened. Each knob and its track share AudioSliderDrag, so
// a drag goes on when the pointer slips from one to the other.
HotspotRecord gAudioPanelButtons[] = {
    PanelButton(41, 106, 441, AudioPanelButton, AudioPanelHover),
    MakeHotspot(BUTTON_FLAGS, HotspotEdges(760, 72, 768, 80), 111, -1,
                PanelCalls(nullptr, nullptr, AudioSliderDrag)),
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_PRE_DRAW, HotspotEdges(760, 85, 799, 252), -1, -1,
                PanelCalls(AudioSliderClick, AudioSliderClick, AudioSliderDrag)),
    PanelButton(293, 107, 442, AudioPanelButton, AudioPanelHover),
    MakeHotspot(BUTTON_FLAGS, HotspotEdges(760, 322, 768, 330), 111, -1,
                PanelCalls(nullptr, nullptr, AudioSliderDrag)),
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_PRE_DRAW, HotspotEdges(760, 337, 799, 502), -1, -1,
                PanelCalls(AudioSliderClick, AudioSliderClick, AudioSliderDrag)),
    PanelButton(527, 98, 440, AudioPanelButton, AudioPanelHover),
    // The map is not active while the audio panel is open: a click there does nothing.
    MapAreaHotspot(0, nullptr, nullptr, AudioPanelMapHover),
    HOTSPOT_TABLE_END,
};

// These buttons lie directly on the map with no bar behind them, so they have no pre-draw callback
// to restore a background. The map entry covers the whole screen and stands after the two buttons.
HotspotRecord gFullMapButtons[] = {
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, HotspotEdges(762, 420, 787, 444), 75, 48,
                {.postDraw = NoPostDraw, .click = ToggleStrategicMap, .hover = FullMapPanelHover}),
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, HotspotEdges(762, 450, 787, 474), 91, 60,
                {.postDraw = NoPostDraw, .click = ToggleFullMapPanel, .hover = FullMapPanelHover}),
    MakeHotspot(
        HOTSPOT_ACTIVE, HOTSPOT_FULL_SCREEN, -1, -1,
        {.click = MapLeftClick, .rightClick = MapRightClick, .hover = FullMapPanelMapHover}),
    HOTSPOT_TABLE_END,
};

namespace {

// Spoils only the column of the cached hex. No hex on the map has column -1, so the next
// DrawStatusLine over the map describes its hex again even if the pointer has not moved.
void ForgetStatusColumn()
{
    gStatusLineHexX = -1;
}

// The notice the status line shows in the hex name's place, and the hex the pointer was
// over when it came: a redraw of the bars keeps it while the pointer stays there.
struct StatusNotice {
    char text[TEXT_BUFFER_SIZE];
    int x, y;
    bool up;
};
StatusNotice gStatusNotice = {{}, -1, -1, false};

// The hex under the pointer, as the status line reads it; -1, -1 off the map.
void PointerHex(int& x, int& y)
{
    const bool onMap = (gStrategicView ? MiniMapToHex(gMouseX, gMouseY, x, y)
                                       : ScreenToHex(gMouseX, gMouseY, x, y)) &&
                       IsHexOnMap(x, y);
    if (!onMap) x = y = -1;
}

// Compares the pointer's present hex with the one stored by ShowStatusNotice. It must be asked
// before RefreshStatusLine, which takes the notice down.
bool StatusNoticeHolds()
{
    if (!gStatusNotice.up) return false;
    int x, y;
    PointerHex(x, y);
    return x == gStatusNotice.x && y == gStatusNotice.y;
}

// For commands that change what the current hex should show, such as a layer switch: it drops any
// notice and forgets the hex, so that DrawStatusLine does its full work although the pointer is
// still in the same place.
void RefreshStatusAfterCommand()
{
    gStatusNotice.up = false;
    gStatusLineHexX = -1;
    gStatusLineDirty = 1;
    DrawStatusLine();
}

// Tells the tables apart by the picture of the first entry, with the end mark tested first so that
// an empty table is not taken for the bar. Giving that button another picture would break
// UpdateOptionsPanel, which returns early on this answer.
bool IsMainBarInstalled()
{
    return gHotspotTable && gHotspotTable[0].flags != HOTSPOT_END &&
           gHotspotTable[0].buttonShape == SHAPE_AIR_MISSIONS;
}

void SetActive(HotspotRecord* table, int index, bool on)
{
    SetListButtonActive(table, int16_t(index), on ? 1 : 0);
}

// Unlike SetActive this writes the flag directly, so it checks the index itself; a number outside
// the table is ignored.
void SetSelected(HotspotRecord* table, int index, bool on)
{
    if (index < 0 || index >= CountHotspots(table)) return;
    if (on)
        table[index].flags |= HOTSPOT_SELECTED;
    else
        table[index].flags &= ~HOTSPOT_SELECTED;
}

// The table is shown only when it is the one installed; its entries are still kept
// up to date, so that it comes back right.
void RedrawTableIfShown(HotspotRecord* table)
{
    if (gHotspotTable == table) RedrawVisibleHotspots();
}

// The top bar, cleared of the status line: the fill and its frame pieces.
void ClearTopBar()
{
    FillRectPixel(0, 0, SCREEN_WIDTH, 21, TextColourToPixel16(BAR_COLOUR));
    DrawShape(&gBackView, &gShapesMainbar, 0, 0, 0);
    DrawShape(&gBackView, &gShapesMainbar, 1, SCREEN_WIDTH - 4, 0);
}

// --- Audio sliders -----------------------------------------------------------------------

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Turns a knob's top edge into a level. Each band spans 239 - 11 n to 250 - 11 n, cut to the
// track, so neighbours share one pixel. The search runs from the loudest level down, which gives
// that pixel to the louder one: top 85 ends band 15 and starts band 14, and reads as 15. Top 158
// lies in 151 to 162 and reads as 8.
int MusicLevelAt(int top)
{
    for (int n = LEVEL_MAX; n >= 0; --n) {
        const int lo = std::max(MUSIC_KNOB_BASE - 3 - LEVEL_STEP * n, MUSIC_KNOB_TOP);
        const int hi = std::min(MUSIC_KNOB_BASE + 8 - LEVEL_STEP * n, MUSIC_KNOB_BOTTOM);
        if (top >= lo && top <= hi) return n;
    }
    return LEVEL_NONE;
}

// Works like MusicLevelAt with bands from 489 - 11 n to 500 - 11 n. Level 15 keeps only 329 to 335
// after the cut to the track and level 0 only 489 to 494, so the two end bands are narrower than
// the rest.
int SoundLevelAt(int top)
{
    for (int n = LEVEL_MAX; n >= 0; --n) {
        const int lo = std::max(SOUND_KNOB_BASE - 5 - LEVEL_STEP * n, SOUND_KNOB_TOP);
        const int hi = std::min(SOUND_KNOB_BASE + 6 - LEVEL_STEP * n, SOUND_KNOB_BOTTOM);
        if (top >= lo && top <= hi) return n;
    }
    return LEVEL_NONE;
}

// Moves the entry's rectangle, which is at once where the knob is drawn, where it can be grabbed
// and where ApplyKnob reads the level from. The background at the old place must be restored
// before this call, since the old position is lost here.
void PlaceKnob(int entry, int top)
{
    HotspotRect& r = gAudioPanelButtons[entry].rect;
    r.top = int16_t(top);
    r.bottom = int16_t(top + KNOB_HEIGHT);
}

// The knob's level from its position, and the volume that goes with it.
void ApplyKnob(bool music)
{
    if (music) {
        gVolumeLevelMusic = int16_t(MusicLevelAt(gAudioPanelButtons[AP_MUSIC_KNOB].rect.top));
        SetMusicVolume(gVolumeLevelMusic * VOLUME_PER_LEVEL);
    } else {
        gVolumeLevelSound = int16_t(SoundLevelAt(gAudioPanelButtons[AP_SOUND_KNOB].rect.top));
        SetSoundVolume(gVolumeLevelSound * VOLUME_PER_LEVEL);
    }
}

// --- Status line helpers ---------------------------------------------------------------------

// What the screen keeps of its own between messages; each opening starts afresh.
struct MainScreenState {
    int16_t cursorCase = -1;   // which cursor case set the frame last
    int16_t cursorAnswer = -1; // and its yes/no answer
};
MainScreenState gMainScreen;

// Sets the cursor only when the case or its answer has changed, so repeated status-line calls over
// like hexes leave the frame alone. The case numbers are merely labels that must differ between
// callers; case -1 matches none of them and forces the next call through.
void SetCaseCursor(int16_t c, int16_t answer, int16_t frame)
{
    if (c == gMainScreen.cursorCase && answer == gMainScreen.cursorAnswer) return;
    gMainScreen.cursorCase = c;
    gMainScreen.cursorAnswer = answer;
    SetCursorShape(frame);
}

// Predicts an attack on the target and shows it on the cursor; true when it could.
bool PredictAttack(UnitRecord* attacker, UnitRecord* target, int distance)
{
    if (!attacker || !target) return false;
    if (!CanAttack(attacker, target, distance, ATTACKING, NO_AMBUSH, NOT_CLOSE_COMBAT))
        return false;
    if (!ForecastAttack(attacker, target, uint16_t(distance), QUIET)) return false;
    DrawAttackCursor(attacker, target);
    gAttackPredictionShown = 1;
    // The attack cursor replaces whatever case frame was set.
    gMainScreen.cursorCase = -1;
    return true;
}

// In a network game the line also works during another player's turn, as long as there is a valid
// current player. In a local game it stays still while a turn that is not the local player's is
// running.
bool StatusLineWorks()
{
    if (gGameMode == MODE_REVEALED_MAP) return true;
    if (IsLocalPlayersTurn()) return true;
    return gNetworkGame && IsValidPlayer(gCurrentPlayer);
}

void PrintHexName(int x, int y)
{
    PrintInElement(ELEMENT_HEX, " %s (%d,%d)", StatusLineHexName(x, y), x, y);
}

// The day text is followed by the night text and the four weather texts stand in a row, so each is
// found by adding to its first number. The weather is held to 0 to 3 to stay inside that row, and
// values above 1 are printed in colour 12.
void PrintTurnState()
{
    SetTextColour(gWeather > 1 ? 12 : 0);
    PrintInElement(ELEMENT_WEATHER, "%s %s", GuiText(TEXT_DAY_FIRST + (gNightTurn ? 1 : 0)),
                   GuiText(TEXT_WEATHER_FIRST + Clamp(gWeather, 0, 3)));
    SetTextColour(0);
    const char* nation = "";
    if (IsValidPlayer(gCurrentPlayer)) {
        // Nation numbers count from 1 while their texts start at 0, so nation 1 takes text 0 and
        // nation 20 text 19. Any other number leaves the name blank.
        const int n = gScenarioPlayers[gCurrentPlayer].nations[0];
        if (n >= 1 && n <= 20) nation = GuiText(n - 1);
    }
    PrintInElement(ELEMENT_TURN, "%s %s %d", nation, GuiText(TEXT_TURN), int(gTurnNumber));
    // The running clock takes the turn's place there, as its every second does: a bar
    // drawn afresh must not go without it until the next second.
    if (TurnClockRunsHere()) DrawTurnClock();
}

} // namespace

const char* StatusLineHexName(int x, int y)
{
    const char* name = nullptr;
    if (!gHideUnits && IsHexOnMap(x, y)) {
        const int n = gHexMap[y][x].nameNumber;
        if (n > 0 && n <= HEX_NAME_LIMIT) name = GetText(TEXT_SCENARIO, n - 1);
    }
    if (!name || !*name) name = GetText(TEXT_MISC, GetHexTerrain(x, y));
    return name ? name : "";
}

// --- Mode routines --------------------------------------------------------------------------

void InitMainScreen()
{
    if (gLastGameMode != MODE_WAIT && gLastGameMode != MODE_TEXT_ENTRY) {
        // Forgetting the cursor case makes the DrawStatusLine call below set the frame anew,
        // whatever cursor another screen has left.
        gMainScreen = {};
        SetShadeCallback(gGameMode == MODE_AIR_MISSION_TARGET ? ShadeAllHexes
                                                              : ShadeSelectedUnitView);
        if (gPanelFlags & PANEL_OPTIONS) {
            SetHotspotList(gOptionsPanelButtons);
            UpdateOptionsPanel();
        } else if (gPanelFlags & PANEL_FULL_MAP) {
            SetHotspotList(gFullMapButtons);
        } else if (gPanelFlags & PANEL_AUDIO) {
            SetHotspotList(gAudioPanelButtons);
            UpdateAudioPanel();
        } else {
            SetHotspotList(gMainBarButtons);
            UpdateMainBarButtons();
        }

        // Only the main map itself shows the arrivals: the message box, the air
        // mission modes and the other screens that share this init must not move the
        // selection or open a prompt of their own.
        const int player = gCurrentPlayer;
        // The arrivals belong to a human player whose turn it is. In a network game the local slot
        // must also be that player's, or 255; in a local game the slot does not matter.
        if (gGameMode == MODE_MAIN_MAP && IsValidPlayer(player) && !gPlayerTable[player].computer &&
            (gMyPlayerSlot == player || gMyPlayerSlot == 255 || !gNetworkGame) &&
            gArrivedReinforcements[player].pending) {
            // Cleared before the question is put, so a further run of this init does not announce
            // the same arrivals again.
            gArrivedReinforcements[player].pending = 0;
            for (int i = 0; i < 10; ++i) {
                UnitRecord* u = GetUnit(player, gArrivedReinforcements[player].units[i]);
                // Entries without a unit, or whose unit is not on the map, are passed over. The
                // first one that is on the map is centred and selected, and the question is asked
                // once for the whole group.
                if (!u || u->status != UNIT_STATUS_ON_MAP) continue;
                CenterViewOnHex(u->x, u->y);
                SetUnitActive(player, u->unitIx, SCROLL_TO_UNIT, MADE_HERE);
                AskYesNo(GuiText(TEXT_REINFORCEMENTS), 0);
                break;
            }
        }

        ForgetStatusColumn();
        gStatusLineDirty = 1;
        DrawStatusLine();
    }
    if (gChatReopen) ToggleChatWindow();
}

// The order is from back to front. The audio panel's pictures lie over the map, so they are needed
// again only when the map was really redrawn; the strategic map is drawn each time and counts as
// redrawn.
void DrawMainScreen()
{
    bool mapDrawn = false;
    if (gStrategicView) {
        DrawStrategicMap();
        mapDrawn = true;
    } else {
        mapDrawn = RefreshMapView(gRedrawAll, 0);
    }
    if (mapDrawn && (gPanelFlags & PANEL_AUDIO)) {
        DrawShape(&gBackView, &gShapesAudio, AUDIO_PANEL_IMAGE, AUDIO_PANEL_X, AUDIO_PANEL_Y);
        DrawShape(&gBackView, &gShapesAudio, AUDIO_TRACK_IMAGE, AUDIO_TRACK_X, MUSIC_TRACK_Y);
        DrawShape(&gBackView, &gShapesAudio, AUDIO_TRACK_IMAGE, AUDIO_TRACK_X, SOUND_TRACK_Y);
    }
    DrawAnimationLayer();
    DrawScreenBars();
}

// With no background redraw pending, only the buttons are drawn. Otherwise the flag is cleared
// after DrawMainBar and not before, because elements printed during a full redraw rely on it being
// set to skip their own fill.
void DrawScreenBars()
{
    if (!gRedrawBackground) {
        RedrawVisibleHotspots();
        return;
    }
    DrawMainBar();
    gRedrawBackground = 0;
}

void DrawMainBar()
{
    ClearScreenBars();
    DrawShape(&gBackView, &gShapesMainbar, 0, 0, 0);
    DrawShape(&gBackView, &gShapesMainbar, 1, SCREEN_WIDTH - 4, 0);
    DrawShape(&gBackView, &gShapesMainbar, 0, 0, 570);
    DrawShape(&gBackView, &gShapesMainbar, 2, SCREEN_WIDTH - 4, 570);
    RedrawVisibleHotspots();
    // The fill took the status line with it, while its cache still holds the hex: it is
    // described again at once rather than when the pointer reaches another hex. The
    // pointer's place decides, not the last hover: a modal entry (the chat's) lets the
    // pointer leave a button without one.
    const bool onButton = PointerOnButton();
    // On the score screen the game is over: no turn or hex is left to report, and the
    // bar would otherwise keep the last turn's line.
    if (!onButton && gGameMode != MODE_SCORE) {
        // Read before the refresh, which takes the notice down. The text itself survives that, so
        // it can be printed again afterwards.
        const bool notice = StatusNoticeHolds();
        RefreshStatusLine();
        if (notice) {
            // The hex name stands in the notice's place already: the element's fill,
            // which a bar being redrawn skips, must go under the notice.
            const int16_t redraw = gRedrawBackground;
            gRedrawBackground = 0;
            ShowStatusNotice(gStatusNotice.text);
            gRedrawBackground = redraw;
        }
    }
}

void ClearScreenBars()
{
    const uint16_t black = TextColourToPixel16(BAR_COLOUR);
    FillRectPixel(0, 0, SCREEN_WIDTH, 21, black);
    FillRectPixel(0, 572, SCREEN_WIDTH, SCREEN_HEIGHT, black);
}

// Puts back what lies under an entry before it is drawn. The audio flag is tested first because
// entry numbers mean different things in different tables. For a knob, the view is the knob's
// rectangle with a pixel to spare, and the whole panel picture is drawn into it shifted: with the
// knob at left 760 and top 77 it goes to -9, -54, so the pixels line up with the panel on the
// screen.
void RestoreMainHotspotBackground(int16_t entry)
{
    if (gPanelFlags & PANEL_AUDIO) {
        if (entry != AP_MUSIC_KNOB && entry != AP_SOUND_KNOB) return;
        const HotspotRect& r = gAudioPanelButtons[entry].rect;
        SurfaceView part;
        SetBackSurfaceView(&part, r.left, r.top - 1, r.right + 1, r.bottom + 1);
        DrawShape(&part, &gShapesAudio, AUDIO_PANEL_IMAGE, AUDIO_PANEL_X - r.left,
                  AUDIO_PANEL_Y - (r.top - 1));
        return;
    }
    if (entry == MB_CHAT_ENTRY) DrawElement(ELEMENT_CHAT_ENTRY);
}

// --- Buttons --------------------------------------------------------------------------------

void UpdateMainBarButtons()
{
    HotspotRecord* t = gMainBarButtons;
    if (gGameMode == MODE_AIR_MISSION_FLIGHT) {
        // Every entry before the end mark, the map included, while the aircraft flies.
        for (int i = 0; i < CountHotspots(t); ++i)
            SetActive(t, i, false);
        return;
    }
    if (gGameMode == MODE_AIR_MISSION_TARGET) {
        // Starts after the air button, which keeps its state here because MainBarButton uses it to
        // call off the mission while a target is being chosen. The loop takes in the map and layer
        // buttons' neighbours wholesale, and those two are switched on again below.
        for (int i = MB_NEXT; i <= MB_GAME_MENU; ++i)
            SetActive(t, i, false);
        SetActive(t, MB_MAP, true);
        SetActive(t, MB_LAYER, true);
    } else if (gGameMode == MODE_REVEALED_MAP) {
        for (int i = MB_AIR; i <= MB_GAME_MENU; ++i)
            SetActive(t, i, i == MB_LAYER || i == MB_STRATEGIC);
        // The revealed map has no turn to end, so the button becomes the way out; MainBarButton
        // then calls LeaveFinishedScenario. The ordinary branch below puts picture and text back,
        // since the table lives on between games.
        t[MB_END_TURN].buttonShape = SHAPE_EXIT;
        t[MB_END_TURN].textId = TEXT_CLOSE;
        SetActive(t, MB_END_TURN, true);
        SetActive(t, MB_MAP, true);
    } else {
        const bool mine = IsLocalPlayersTurn();
        for (int i = MB_AIR; i <= MB_GAME_MENU; ++i)
            SetActive(t, i, mine);
        SetActive(t, MB_MAP, true);
        SetActive(t, MB_CHAT, gNetworkGame != 0);
        // Greyed outside a network game, the chat button's help says why.
        t[MB_CHAT].textId = int16_t(gNetworkGame ? TEXT_CHAT : TEXT_CHAT_NETWORK_ONLY);
        // In a network game these two stay usable while another player moves, when the loop above
        // has greyed them.
        if (gNetworkGame) {
            SetActive(t, MB_LAYER, true);
            SetActive(t, MB_GAME_MENU, true);
        }
        t[MB_END_TURN].buttonShape = SHAPE_END_TURN;
        t[MB_END_TURN].textId = TEXT_END_TURN;
        t[MB_UNDO].textId = TEXT_UNDO;
        if (mine) {
            SetActive(t, MB_AIR,
                      IsValidPlayer(gCurrentPlayer) && UpdateAirMissionButtons(gCurrentPlayer));
            SetActive(t, MB_NEXT, AnyOtherUnitCanAct());
            SetActive(t, MB_UNDO, CanUndoMove());
            // Greyed, the undo button's help says why the move stands.
            if (!CanUndoMove()) t[MB_UNDO].textId = int16_t(UndoRefusalLine());
            SetActive(t, MB_CHAT, gNetworkGame != 0);
            SetActive(t, MB_DEPLOY, HasUnitsToDeploy());
        }
        SetActive(t, MB_OPTIONS, mine);
        // The screens behind these buttons are still to come in this build.
        if (!ScreenBuilt(MODE_PURCHASE)) SetActive(t, MB_PURCHASE, false);
        if (!ScreenBuilt(MODE_DEPLOY)) SetActive(t, MB_DEPLOY, false);
        if (!ScreenBuilt(MODE_FORCES)) SetActive(t, MB_FORCES, false);
        if (!ScreenBuilt(MODE_OPTIONS_MENU)) SetActive(t, MB_GAME_MENU, false);
    }
    SetSelected(t, MB_STRATEGIC, gStrategicView != 0);
    SetSelected(t, MB_LAYER, gAirLayer != 0);
    if (gPanelFlags & PANEL_AUDIO)
        for (int i = MB_AIR; i <= MB_STRATEGIC; ++i)
            SetActive(t, i, false);
    RedrawTableIfShown(t);
}

// The one place where bar commands are carried out. Clicks are dropped while an animation runs.
// The cases test their conditions again instead of relying on a greyed button, since keys arrive
// here as well.
void MainBarButton()
{
    if (gAnimationBusy) return;
    switch (gActiveButton) {
    case MB_AIR:
        if (gGameMode == MODE_AIR_MISSION_TARGET) {
            CancelAirMission();
        } else if (IsValidPlayer(gCurrentPlayer) && UpdateAirMissionButtons(gCurrentPlayer)) {
            SetGameMode(MODE_AIR_MISSIONS, 1);
        }
        break;
    case MB_NEXT:
        gActiveUnit = FindNextUnit();
        SetCursorShape(0);
        // A negative result means no further unit was found: the cursor is reset and the buttons
        // are updated, but no unit is activated.
        if (IsValidPlayer(gCurrentPlayer) && gActiveUnit >= 0)
            SetUnitActive(gCurrentPlayer, gActiveUnit, SCROLL_TO_UNIT, MADE_HERE);
        UpdateMainBarButtons();
        RefreshStatusAfterCommand();
        break;
    case MB_UNDO:
        if (UnitRecord* u = SelectedUnit()) {
            UndoMove(u, MADE_HERE);
            SetActive(gMainBarButtons, MB_UNDO, false);
            UpdateMainBarButtons();
        }
        break;
    // The keys reach these too; a screen this build does not have yet is not opened.
    case MB_PURCHASE:
        if (ScreenBuilt(MODE_PURCHASE)) SetGameMode(MODE_PURCHASE, 1);
        break;
    case MB_DEPLOY:
        if (!ScreenBuilt(MODE_DEPLOY)) break;
        gEditorDeploy = 0;
        SetGameMode(MODE_DEPLOY, 1);
        break;
    case MB_FORCES:
        if (ScreenBuilt(MODE_FORCES)) SetGameMode(MODE_FORCES, 1);
        break;
    case MB_LAYER:
        gAirLayer = gAirLayer ? 0 : 1;
        DrawMapObjects(0, 1);
        InvalidateScreen(0);
        UpdateMainBarButtons();
        RefreshStatusAfterCommand();
        break;
    case MB_STRATEGIC:
        ToggleStrategicMap();
        UpdateMainBarButtons();
        RefreshStatusAfterCommand();
        break;
    case MB_CHAT:
        ToggleChatWindow();
        break;
    case MB_OPTIONS:
        SwitchMainPanel(SWITCH_OPTIONS_PANEL);
        RefreshStatusAfterCommand();
        break;
    case MB_FULL_MAP:
        ToggleFullMapPanel();
        RefreshStatusAfterCommand();
        break;
    case MB_END_TURN:
        // Panels and the strategic view are closed first, so that the next screen or player starts
        // from the plain map. The way out then depends on the game: a revealed map leaves the
        // scenario, an e-mail game marks the player as done and opens the save screen, and any
        // other game ends the turn directly.
        CloseMainPanels();
        if (gStrategicView) ToggleStrategicMap();
        if (gGameMode == MODE_REVEALED_MAP) {
            LeaveFinishedScenario();
        } else if (gEmailGame) {
            if (IsValidPlayer(gCurrentPlayer)) gPlayerTable[gCurrentPlayer].done = 1;
            // Stored before SetGameMode, while gGameMode still names the screen being left.
            gReturnMode = gGameMode;
            SetGameMode(MODE_SAVE_GAME, 1);
        } else {
            // Comes before EndPlayerTurn, so what is saved is the position before the turn is
            // handed on. A network game makes no such save.
            if (!gNetworkGame) QuickSaveFromMap(false);
            EndPlayerTurn(MADE_HERE);
        }
        UpdateMainBarButtons();
        break;
    case MB_GAME_MENU:
        if (!ScreenBuilt(MODE_OPTIONS_MENU)) break;
        gReturnMode = gGameMode;
        SetGameMode(MODE_OPTIONS_MENU, 1);
        break;
    case MB_LABEL_STYLE:
        ToggleUnitLabelStyle();
        break;
    default:
        break;
    }
}

void OptionsPanelButton()
{
    switch (gActiveButton) {
    case OP_STATUS:
        OpenScenarioStatus();
        break;
    case OP_TEXT_PAGE:
        SetGameMode(MODE_TEXT_PAGE, 1);
        break;
    case OP_AUDIO:
        SwitchMainPanel(SWITCH_OPTIONS_AUDIO);
        RefreshStatusAfterCommand();
        break;
    case OP_HIDE_UNITS:
        ToggleHideUnits();
        UpdateOptionsPanel();
        RefreshStatusAfterCommand();
        break;
    case OP_GRID:
        ToggleHexGridButton();
        UpdateOptionsPanel();
        RefreshStatusAfterCommand();
        break;
    case OP_TIPS:
        gShowTips = gShowTips ? 0 : 1;
        UpdateOptionsPanel();
        break;
    case OP_CLOSE:
        SwitchMainPanel(SWITCH_OPTIONS_PANEL);
        RefreshStatusAfterCommand();
        break;
    default:
        break;
    }
}

void AudioPanelButton()
{
    switch (gActiveButton) {
    case AP_MUSIC:
        ToggleMusic();
        break;
    case AP_SOUND:
        ToggleSoundEffects();
        break;
    case AP_BACK:
        SwitchMainPanel(SWITCH_OPTIONS_AUDIO);
        break;
    default:
        break;
    }
}

// Does nothing while the main bar is installed. The grid button is greyed in the strategic view,
// and the three toggles show their present setting as selected.
void UpdateOptionsPanel()
{
    if (IsMainBarInstalled()) return;
    HotspotRecord* t = gOptionsPanelButtons;
    for (int i = OP_STATUS; i <= OP_CLOSE; ++i)
        SetActive(t, i, i != OP_GRID || !gStrategicView);
    SetSelected(t, OP_HIDE_UNITS, gHideUnits != 0);
    SetSelected(t, OP_GRID, gHexGridOn != 0);
    SetSelected(t, OP_TIPS, gShowTips != 0);
    RedrawTableIfShown(t);
}

void UpdateAudioPanel()
{
    HotspotRecord* t = gAudioPanelButtons;
    SetSelected(t, AP_MUSIC, gSettings.musicOn != 0);
    SetSelected(t, AP_SOUND, gSettings.soundOn != 0);
    for (int i = AP_MUSIC; i <= AP_BACK + 1; ++i)
        SetActive(t, i, true);
    // The map entry stays inactive: the map takes no clicks under the audio panel.
    SetActive(t, AP_BACK + 1, false);
    // Switching the entry off would leave it marked as greyed. Clearing the mark returns it to how
    // the table declares it, neither active nor greyed.
    t[AP_BACK + 1].flags &= ~HOTSPOT_INACTIVE;
    RedrawTableIfShown(t);
}

// --- Panels and toggles -------------------------------------------------------------------------

void SwitchMainPanel(int how)
{
    switch (how) {
    case SWITCH_OPTIONS_PANEL:
        gPanelFlags ^= PANEL_OPTIONS;
        break;
    case SWITCH_OPTIONS_AUDIO:
        if (!(gPanelFlags & PANEL_AUDIO)) {
            gPanelFlags = uint16_t((gPanelFlags & ~PANEL_OPTIONS) | PANEL_AUDIO);
            // The knobs show the volumes as they are now, also the program's defaults
            // when no settings file was read.
            PlaceAudioSliderKnobs();
        } else {
            gPanelFlags = uint16_t((gPanelFlags & ~PANEL_AUDIO) | PANEL_OPTIONS);
        }
        break;
    case SWITCH_FULL_MAP_PANEL:
        gPanelFlags ^= PANEL_FULL_MAP;
        InitMainScreen();
        // Leaves without the redraw and hover steps below, because ToggleFullMapPanel does them
        // itself.
        return;
    default:
        return;
    }
    InitMainScreen();
    InvalidateScreen(1);
    RefreshHover();
}

void ToggleFullMapPanel()
{
    gDirtyOverflow = 1;
    SwitchMainPanel(SWITCH_FULL_MAP_PANEL);
    RefreshHover();
    InvalidateScreen(1);
}

// Closes options or audio but leaves the full-map flag as it is. With neither open it returns at
// once and spares the screen a full redraw.
void CloseMainPanels()
{
    if (!(gPanelFlags & (PANEL_OPTIONS | PANEL_AUDIO))) return;
    gPanelFlags &= uint16_t(~(PANEL_OPTIONS | PANEL_AUDIO));
    InitMainScreen();
    InvalidateScreen(1);
    RefreshHover();
}

// Needed after a table is exchanged under a resting pointer. Shifting the cached column makes the
// hex count as new, and -1 as the last button keeps the hover callbacks from returning early when
// the new entry has the old one's number. If the scan finds nothing under the pointer, the
// floating help is taken away.
void RefreshHover()
{
    --gStatusLineHexX;
    gLastActiveButton = -1;
    if (!scanbuttons(SCAN_MOUSE_MOVE, gMouseX, gMouseY)) HideFloatingText();
}

void ToggleMusic()
{
    gSettings.musicOn = gSettings.musicOn ? 0 : 1;
    if (gSettings.musicOn)
        RestartMusicTrack();
    else
        PauseMusic();
    if (gGameMode == MODE_MAIN_MAP && (gPanelFlags & PANEL_AUDIO)) UpdateAudioPanel();
}

void ToggleSoundEffects()
{
    gSettings.soundOn = gSettings.soundOn ? 0 : 1;
    if (gGameMode == MODE_MAIN_MAP && (gPanelFlags & PANEL_AUDIO)) UpdateAudioPanel();
}

// When hiding, the shade is drawn after the back buffers are restored and before they are saved
// again, so that what is saved includes the shading. When showing, DrawMapObjects is enough. Both
// ways end with a full redraw of the map.
void ToggleHideUnits()
{
    gHideUnits = gHideUnits ? 0 : 1;
    if (gHideUnits) {
        RebuildUnitMap();
        RestoreObjectBackBuffers();
        if (gShadeCallback) gShadeCallback();
        SaveObjectBackBuffers();
        gRedrawBackground = 1;
    } else {
        DrawMapObjects(0, 1);
    }
    gRedrawAll = 1;
}

void ToggleUnitLabelStyle()
{
    gUnitLabelStyle = gUnitLabelStyle ? 0 : 1;
    RefreshStatusAfterCommand();
}

// A campaign goes on according to the scenario result. A network game whose session still stands
// returns to the multiplayer screen with gKeepNetSession set before the mode changes; a lost
// session goes to the start menu, as a local game does.
void LeaveFinishedScenario()
{
    if (gCampaignGame) {
        AdvanceCampaign(gCampaignScenarioIndex, gScenarioResult);
    } else if (gNetworkGame && !gSessionLost) {
        gKeepNetSession = 1;
        SetGameMode(MODE_MULTIPLAYER, 1);
    } else {
        SetGameMode(MODE_START_MENU, 1);
    }
}

// --- Audio sliders ---------------------------------------------------------------------------

void AudioSliderClick()
{
    const bool music = gActiveButton == AP_MUSIC_TRACK;
    if (!music && gActiveButton != AP_SOUND_TRACK) return;
    int top = gMouseY - 8;
    if (music && top > MUSIC_KNOB_BOTTOM - 8) top = MUSIC_KNOB_BOTTOM;
    if (!music && top > SOUND_KNOB_BOTTOM - 8) top = SOUND_KNOB_BOTTOM;
    PlaceKnob(music ? AP_MUSIC_KNOB : AP_SOUND_KNOB, top);
    ApplyKnob(music);
    InvalidateScreen(0);
}

// Called as a hover callback, so it acts only while the mouse button is down. Positions beyond the
// track are held to its ends, which keeps ApplyKnob away from LEVEL_NONE.
void AudioSliderDrag()
{
    if (!gMouseButtonDown) return;
    const int entry = gActiveButton;
    bool music;
    if (entry == AP_MUSIC_KNOB || entry == AP_MUSIC_TRACK)
        music = true;
    else if (entry == AP_SOUND_KNOB || entry == AP_SOUND_TRACK)
        music = false;
    else
        return;
    const int knob = music ? AP_MUSIC_KNOB : AP_SOUND_KNOB;
    // From here on the knob counts as the active entry, even if the pointer was over the track.
    gActiveButton = int16_t(knob);
    // Must come before PlaceKnob, as it finds the spot to restore from the knob's old rectangle.
    // Only the knob is then redrawn, where a click on the track invalidates the screen instead.
    RestoreMainHotspotBackground(int16_t(knob));
    const int top = music ? Clamp(gMouseY - 8, MUSIC_KNOB_TOP, MUSIC_KNOB_BOTTOM)
                          : Clamp(gMouseY - 8, SOUND_KNOB_TOP, SOUND_KNOB_BOTTOM);
    PlaceKnob(knob, top);
    ApplyKnob(music);
    RedrawHotspot(int16_t(knob));
}

// Places the knobs from the stored volumes without setting a volume, so merely opening the panel
// does not round it. The division comes first, to land on a whole level: volume 50 gives 8, the
// music knob goes to 242 - 88 = 154 and reads back as level 8. Volume 100 would give 16 steps and
// top 66, which is held to 77, level 15.
void PlaceAudioSliderKnobs()
{
    PlaceKnob(AP_MUSIC_KNOB,
              Clamp(MUSIC_KNOB_BASE - gSettings.musicVolume / VOLUME_PER_LEVEL * LEVEL_STEP,
                    MUSIC_KNOB_TOP, MUSIC_KNOB_BOTTOM));
    PlaceKnob(AP_SOUND_KNOB,
              Clamp(SOUND_KNOB_BASE - gSettings.soundVolume / VOLUME_PER_LEVEL * LEVEL_STEP,
                    SOUND_KNOB_TOP, SOUND_KNOB_BOTTOM));
    gVolumeLevelMusic = int16_t(MusicLevelAt(gAudioPanelButtons[AP_MUSIC_KNOB].rect.top));
    gVolumeLevelSound = int16_t(SoundLevelAt(gAudioPanelButtons[AP_SOUND_KNOB].rect.top));
}

// --- Hover --------------------------------------------------------------------------------------

namespace {

// Acts only when the pointer reaches another entry. The entry left is redrawn to lose its
// highlight, if it is active; the range checks matter because the last number may come from a
// longer table. Help is shown for greyed buttons too, while the highlight is for active ones.
// Outside the full-map panel the top bar is wiped, and the hex is forgotten so that it is
// described again on the way back to the map.
void ButtonHover(bool fullMapPanel)
{
    const int16_t now = gActiveButton;
    const int16_t before = gLastActiveButton;
    if (now == before || now < 0 || now >= gHotspotCount) return;
    if (before >= 0 && before < gHotspotCount && (gHotspotTable[before].flags & HOTSPOT_ACTIVE))
        RedrawHotspot(before);
    if (gHotspotTable[now].flags & HOTSPOT_ACTIVE) DrawHotspotHighlight();
    ShowHotspotHelp();
    if (!fullMapPanel) {
        ForgetStatusColumn();
        ClearTopBar();
    }
}

// Handles the pointer arriving on the map from another entry: that entry loses its highlight and
// the hex is described. When the last and the present entry are the same it does nothing, so a
// move from hex to hex inside the map is not handled here.
void MapAreaHover()
{
    const int16_t now = gActiveButton;
    const int16_t before = gLastActiveButton;
    if (now == before) return;
    if (before >= 0 && before < gHotspotCount && (gHotspotTable[before].flags & HOTSPOT_ACTIVE))
        RedrawHotspot(before);
    DrawStatusLine();
}

} // namespace

void MainBarHover()
{
    ButtonHover(false);
}
void MainBarMapHover()
{
    MapAreaHover();
}
void OptionsPanelHover()
{
    ButtonHover(false);
}
void OptionsPanelMapHover()
{
    MapAreaHover();
}
void AudioPanelHover()
{
    ButtonHover(false);
}
void AudioPanelMapHover()
{
    MapAreaHover();
}
void FullMapPanelHover()
{
    ButtonHover(true);
}
void FullMapPanelMapHover()
{
    MapAreaHover();
}

// --- Status line
// ----------------------------------------------------------------------------------

bool PointerOnButton()
{
    if (!gHotspotTable) return false;
    for (int i = 0; i < gHotspotCount && gHotspotTable[i].flags != HOTSPOT_END; ++i) {
        const HotspotRecord& h = gHotspotTable[i];
        if (!(h.flags & HOTSPOT_VISIBLE) || (h.flags & HOTSPOT_PASS_THROUGH)) continue;
        if (gMouseX < h.rect.left || gMouseX > h.rect.right || gMouseY < h.rect.top ||
            gMouseY > h.rect.bottom)
            continue;
        return h.buttonShape >= 0;
    }
    return false;
}

void ShowStatusUnderPointer()
{
    if (!PointerOnButton()) RefreshStatusLine();
}

// Describes the hex only if the pointer has reached a new one, which makes it cheap to call often.
// Off the map it returns without a change, so the last description stays.
void FollowPointerOnStatusLine()
{
    if (PointerOnButton()) return;
    int x, y;
    PointerHex(x, y);
    if (x < 0 || (x == gStatusLineHexX && y == gStatusLineHexY)) return;
    RefreshStatusLine();
}

// Clears the hex name but keeps weather and turn. It returns early only if both cached coordinates
// are negative: after ForgetStatusColumn the row may still be set, and then the line is cleared
// once more.
void ShowStatusWithoutHex()
{
    gStatusNotice.up = false;
    if (gStatusLineHexX < 0 && gStatusLineHexY < 0) return;
    gStatusLineHexX = gStatusLineHexY = -1;
    gStatusLineDirty = 1;
    DrawElement(ELEMENT_HEX);
    if (StatusLineWorks()) PrintTurnState();
}

void RefreshStatusLine()
{
    gStatusNotice.up = false;
    gStatusLineHexX = -1;
    gStatusLineHexY = -1;
    gStatusLineDirty = 1;
    DrawStatusLine();
}

// The refusal texts stand in the order of the reasons, so the reason is added to the first text's
// number. A value past UNDO_NO_UNIT has no line of its own and takes the one for UNDO_NO_MOVE.
int UndoRefusalLine()
{
    const int why = WhyNoUndo();
    return TEXT_UNDO_REFUSED_FIRST + (why <= UNDO_NO_UNIT ? why : UNDO_NO_MOVE);
}

void ShowStatusNotice(const char* text)
{
    if (!text || !*text) return;
    PrintInElement(ELEMENT_HEX, " %s", text);
    // DrawMainBar passes the stored text itself. Formatting a buffer into itself is undefined, so
    // the copy is made only for text from elsewhere; longer text is cut to fit.
    if (text != gStatusNotice.text)
        std::snprintf(gStatusNotice.text, sizeof gStatusNotice.text, "%s", text);
    PointerHex(gStatusNotice.x, gStatusNotice.y);
    gStatusNotice.up = true;
}

// Works in two halves. The first describes the hex and runs only when the pointer is over another
// hex than the cached one. The second picks the cursor and runs on each call, unless an attack
// forecast is on the cursor. Nothing happens while StatusLineWorks says no.
void DrawStatusLine()
{
    SetHoverHotspot(-1);
    if (!StatusLineWorks()) return;

    UnitRecord* aircraft = gAirMissionUnit;
    const bool airAttack = gGameMode == MODE_AIR_MISSION_TARGET && aircraft &&
                           (aircraft->airMission == 4 || aircraft->airMission == 5);
    UnitRecord* selected = SelectedUnit();
    const EquipRecord* selectedEquip = selected ? UnitEquip(selected) : nullptr;
    const bool helicopter = gGameMode == MODE_MAIN_MAP && selectedEquip &&
                            selectedEquip->equipClass == CLASS_HELICOPTER;
    const bool airCase = gGameMode == MODE_AIR_MISSION_TARGET && aircraft;
    // The editor's screens edit a scenario: the turn and weather of the last game played
    // mean nothing there, nor under a question asked over one of them.
    const int32_t screen = ShownScreenMode();
    const bool editing = screen >= MODE_EDIT_SCENARIO && screen <= MODE_EDIT_HEX_DATA;

    int x = -1, y = -1;
    const bool onMap = (gStrategicView ? MiniMapToHex(gMouseX, gMouseY, x, y)
                                       : ScreenToHex(gMouseX, gMouseY, x, y)) &&
                       IsHexOnMap(x, y);
    if (!onMap) {
        gStatusLineDirty = 1;
        gStatusLineHexX = -1;
        gStatusLineHexY = -1;
    } else if (x != gStatusLineHexX || y != gStatusLineHexY) {
        // Another hex described takes the notice's place for good.
        if (x != gStatusNotice.x || y != gStatusNotice.y) gStatusNotice.up = false;
        // Off the armed hex the demolition is disarmed, and its cursor goes with it.
        if (gBridgeDemolitionArmed && gCursorShape == CURSOR_DEMOLITION_ARMED) SetCursorShape(0);
        gBridgeDemolitionArmed = 0;
        HideFloatingText();
        gStatusLineHexX = int16_t(x);
        gStatusLineHexY = int16_t(y);
        // Cleared only on reaching another hex, so the forecast cursor stays while the pointer
        // rests on its target.
        gAttackPredictionShown = 0;
        // Holds only during this call: it is set for the predictions made below and reset before
        // the cursor is chosen.
        if (airAttack) gAirStrikePreview = 1;

        int16_t player = -1, ix = -1;
        if (!PickUnitAtHex(x, y, true, false, &player, &ix)) {
            if (gStatusLineDirty) {
                for (int e = ELEMENT_LABEL_FIRST; e <= ELEMENT_LABEL_LAST; ++e)
                    DrawElement(e);
                gStatusLineDirty = 0;
            }
            if (editing && IsValidPlayer(gCurrentPlayer)) {
                const char* label = GetText(TEXT_MISC, MISC_UNIT_VALUE);
                PrintInElement(ELEMENT_LABEL_LAST, "%s %d", label ? label : "",
                               int(SumPlayerUnitValue(gCurrentPlayer, 1)));
            } else if (gUnitLabelStyle == 0 && gGameMode == MODE_MAIN_MAP && selected) {
                ShowUnitLabel(selected, false);
            }
        } else {
            gStatusLineDirty = 1;
            UnitRecord* target = GetUnit(player, ix);
            const bool legalTarget = airAttack && IsLegalAirMissionTarget(x, y, aircraft);
            if (target && ((selected && gGameMode == MODE_MAIN_MAP) || legalTarget)) {
                // A hex can hold an air unit and a ground unit. This is the one not picked, tried
                // second when the picked one cannot be attacked.
                UnitRecord* other = target == gHexAirUnit ? gHexGroundUnit : gHexAirUnit;
                if (selected && gGameMode == MODE_MAIN_MAP) {
                    const int distance = HexDistance(selected->x, selected->y, x, y);
                    if (!PredictAttack(selected, target, distance) && other)
                        PredictAttack(selected, other, distance);
                } else {
                    // The forecast is made as if the aircraft were already over the target, at
                    // distance 0. Its real position is kept here and put back after both attempts;
                    // a return added in between would leave the unit displaced.
                    const int16_t ax = aircraft->x, ay = aircraft->y;
                    aircraft->x = int16_t(x);
                    aircraft->y = int16_t(y);
                    if (!PredictAttack(aircraft, target, 0) && other)
                        PredictAttack(aircraft, other, 0);
                    aircraft->x = ax;
                    aircraft->y = ay;
                }
                // With no attack to show, the unit is picked again by the other rule. Player and
                // index change along with the target, so the comparison with the last labelled
                // unit below stays right.
                if (!gAttackPredictionShown && PickUnitAtHex(x, y, false, false, &player, &ix))
                    target = GetUnit(player, ix);
            }
            if (target) {
                ShowUnitLabel(target, false);
                if (player != gStatusUnitPlayer || ix != gStatusUnitIx) {
                    if (!gAttackPredictionShown) ShowUnitLabel(target, false);
                    gStatusUnitPlayer = player;
                    gStatusUnitIx = ix;
                }
            }
        }
        // With this label style the selected unit's own label is shown as well, whether or not the
        // hex under the pointer holds a unit.
        if (gUnitLabelStyle == 1 && gGameMode == MODE_MAIN_MAP && selected)
            ShowUnitLabel(selected, true);

        PrintHexName(x, y);
        if (gGameMode != MODE_REVEALED_MAP && !editing) PrintTurnState();
    }
    gAirStrikePreview = 0;

    if (gAttackPredictionShown) return;
    if (airCase) {
        if (!onMap) {
            SetCaseCursor(1, 0, 0);
        } else {
            const bool legal = IsLegalAirMissionTarget(x, y, aircraft);
            const EquipRecord* cargo = gAirMissionCargo ? UnitEquip(gAirMissionCargo) : nullptr;
            // These missions use their own pair of cursors when the cargo's transport type is
            // above 1; without such cargo the general pair is used. In each pair the first frame
            // stands for a legal hex and the second for one that is not.
            const bool carried = (aircraft->airMission == 2 || aircraft->airMission == 3) &&
                                 cargo && cargo->transportType > 1;
            if (carried)
                SetCaseCursor(2, legal, legal ? 31 : 33);
            else
                SetCaseCursor(3, legal, legal ? 32 : 34);
        }
    } else if (helicopter) {
        if (!onMap) {
            SetCaseCursor(4, 0, 0);
        } else {
            // A move value of 255 marks a hex the helicopter cannot reach and gives it the
            // refusing cursor.
            const bool reach = GetHexMoveValue(x, y) != 255;
            SetCaseCursor(5, reach, reach ? 31 : 33);
        }
    } else {
        SetCaseCursor(6, 0, 0);
        // The flag is 0 only after a hex without a unit has wiped the labels. The last unit is
        // then forgotten, so coming back to it counts as a new one.
        if (!gStatusLineDirty) {
            gStatusUnitPlayer = -1;
            gStatusUnitIx = -1;
        }
    }
}

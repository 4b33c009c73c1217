// The main map screen: the map view between the top and bottom bars, the column of
// buttons down the right edge in its four lists (main bar, options panel, audio panel,
// full-map panel), the audio sliders, the status line under the pointer and the drawing
// of the whole screen. Its init and draw also serve every mode without its own.
#pragma once
#include <cstdint>

#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"

struct HotspotRecord;

// --- Panels -------------------------------------------------------------------------
constexpr uint16_t PANEL_OPTIONS = 0x1;
constexpr uint16_t PANEL_AUDIO = 0x2;
constexpr uint16_t PANEL_FULL_MAP = 0x8;
extern uint16_t gPanelFlags; // none set: the main bar

extern HotspotRecord gMainBarButtons[];
// Entries of the main bar and the options panel that the code and the key commands
// name. Label style is no entry: only its key command reaches that click.
constexpr int MB_AIR = 0, MB_NEXT = 1, MB_UNDO = 2, MB_PURCHASE = 3, MB_DEPLOY = 4, MB_FORCES = 5,
              MB_LAYER = 6, MB_STRATEGIC = 7, MB_CHAT = 8, MB_OPTIONS = 9, MB_FULL_MAP = 10,
              MB_END_TURN = 11, MB_GAME_MENU = 12, MB_CHAT_ENTRY = 14, MB_MAP = 15;
constexpr int MB_LABEL_STYLE = 18;
constexpr int OP_STATUS = 0, OP_TEXT_PAGE = 1, OP_AUDIO = 2, OP_HIDE_UNITS = 3, OP_GRID = 4,
              OP_TIPS = 5, OP_CLOSE = 6;
extern HotspotRecord gOptionsPanelButtons[];
extern HotspotRecord gAudioPanelButtons[];
extern HotspotRecord gFullMapButtons[];

// --- Screen state -------------------------------------------------------------------
extern int16_t gVolumeLevelMusic, gVolumeLevelSound; // slider levels 0..15

// The status line's cache: the hex last described (-1 forces a redraw), whether the
// unit label shows something and the unit last shown (the attack preview's switch and
// the label style are the display's: engine/ScreenState.h).
extern int16_t gStatusLineHexX, gStatusLineHexY;
extern uint8_t gStatusLineDirty;
extern int16_t gStatusUnitPlayer, gStatusUnitIx;

// --- Mode routines --------------------------------------------------------------------
void InitMainScreen();
void DrawMainScreen();

// --- Buttons ---------------------------------------------------------------------------
void MainBarButton();
void OptionsPanelButton();
void AudioPanelButton();
void UpdateOptionsPanel();
void UpdateAudioPanel();

// --- Panels and toggles -----------------------------------------------------------------
// What SwitchMainPanel does (the numbers are the switch's own).
enum MainPanelSwitch : int {
    SWITCH_OPTIONS_PANEL = 0,  // shows or hides the options panel
    SWITCH_OPTIONS_AUDIO = 1,  // swaps the options panel and the audio panel
    SWITCH_FULL_MAP_PANEL = 3, // shows or hides the full-map panel
};
void SwitchMainPanel(int how);
void ToggleFullMapPanel();
void CloseMainPanels();
void RefreshHover();
void ToggleMusic();
void ToggleSoundEffects();
void ToggleHideUnits();
void ToggleUnitLabelStyle();
void LeaveFinishedScenario();

// --- Hover ---------------------------------------------------------------------------
// Each list has a hover for its buttons and one for the map area.
void MainBarHover();
void MainBarMapHover();
void OptionsPanelHover();
void OptionsPanelMapHover();
void AudioPanelHover();
void AudioPanelMapHover();
void FullMapPanelHover();
void FullMapPanelMapHover();

// --- Audio sliders ---------------------------------------------------------------------
void AudioSliderClick();
void AudioSliderDrag();
void PlaceAudioSliderKnobs();

// --- Status line and bars -----------------------------------------------------------------
void DrawStatusLine();
// The name the status line gives a hex: its own name from the scenario's name table
// while units are shown, else (or without a usable name) its terrain's.
const char* StatusLineHexName(int x, int y);
void DrawScreenBars();
void DrawMainBar();
void ClearScreenBars();
// Pre-draw of the buttons: the audio panel under a moving knob, the chat entry's line.
void RestoreMainHotspotBackground(int16_t entry);

// --- What the rules and the files bring up to date on the map screen.
void UpdateMainBarButtons();
// Forgets the hex described, so that the status line is drawn afresh.
void RefreshStatusLine();
// The pointer stands on a visible button of the current table (not the map under it).
bool PointerOnButton();
// The status line describes what stands under the pointer now, as a move of the pointer
// would: after the view moved under a still pointer, or a window over the map closed.
// Over a button it stays as the button's hover left it.
void ShowStatusUnderPointer();
// For a modal loop that runs no hover (the chat's entry): the status line describes the
// hex under the pointer once the pointer has reached another hex of the map.
void FollowPointerOnStatusLine();
// The status line names no hex (the pointer is over a window laid on the map), but
// keeps the day, the weather and the turn.
void ShowStatusWithoutHex();
// A short notice in the status line's middle, where the hex name stands; the next hex
// the pointer describes takes its place again.
void ShowStatusNotice(const char* text);
// The line that says why the last move cannot be taken back now (key X and the greyed
// undo button's help).
int UndoRefusalLine();

// The editor menu (MODE_EDITOR_MENU): a column of buttons on the main map backdrop that opens
// the map editor and the hex data screen, compiles an equipment text file and a
// campaign script, saves the compiled campaign and starts play of the scenario in
// memory. And the parts of the editor tab bar that the five scenario-editor screens
// share: the ten tabs' places, pictures and help, their activation rules, their
// common actions and the order of the screens.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"
#include "engine/PanelWell.h"
#include "shell/Kolvar97.h"

void RestoreMainHotspotBackground(int16_t entry); // shell/Mainscrn.h

// One button of the column that the editor screens lay over the main backdrop: from
// left to right, 23 pixels high, row k at y 31 + 30k; the backdrop is put back under it
// and its text id, when it has one, is its help line.
constexpr uint16_t EDITOR_BUTTON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;
constexpr uint16_t EDITOR_BUTTON_UNUSED = HOTSPOT_PRE_DRAW; // inactive and not shown
constexpr HotspotRecord EditorColumnButton(int16_t left, int16_t right, int k, uint16_t flags,
                                           int16_t shape, int16_t textId, HotspotFn click,
                                           HotspotFn rightClick)
{
    const HotspotRow column{.first = HotspotEdges(left, 31, right, 53), .stepY = 30};
    return MakeHotspot(flags, column.Rect(k), shape, textId,
                       {.preDraw = RestoreMainHotspotBackground,
                        .click = click,
                        .rightClick = rightClick,
                        .hover = textId >= 0 ? ShowHotspotHelp : nullptr});
}

// Rows 6..12 that the column keeps from the main bar it stands in for: inactive and not
// shown, with the main bar's pictures; their click is never reached.
constexpr int16_t kUnusedColumnShapes[7] = {81, 89, 76, 75, 83, 90, 71};
void MainBarButton(); // shell/Mainscrn.h
constexpr HotspotRecord EditorColumnUnused(int16_t left, int16_t right, int k)
{
    return EditorColumnButton(left, right, k, EDITOR_BUTTON_UNUSED,
                              kUnusedColumnShapes[k >= 6 && k <= 12 ? k - 6 : 0], -1, MainBarButton,
                              nullptr);
}

// The columns' own faces (button pictures 310 on), one for each thing a button does.
enum EditorFace : int16_t {
    FACE_EDITOR_MENU = 310,
    FACE_MAP_EDITOR,
    FACE_HEX_DATA,
    FACE_IMPORT_EQUIPMENT,
    FACE_CAMPAIGN_SCRIPT,
    FACE_SAVE,
    FACE_PLAY,
    FACE_TERRAIN,
    FACE_LOAD,
    FACE_MAP_PICTURE,
    FACE_LABELS,
    FACE_CLEAR_ROADS,
    FACE_FILL,
    FACE_ROAD_MODE,
    FACE_BACK,
    FACE_SCENARIO_DIALOG,
    FACE_DEPLOY_HEXES,
    FACE_CREATE_ARMY,
    FACE_DEPLOYMENT,
    FACE_CLEAR_VICTORY,
    FACE_CLEAR_HEX_DATA,
};

// The editor menu's column from the top; rows 6..12 are unused, the map follows them.
enum EditorMenuEntry : int {
    EM_EDITOR_MENU = 0,
    EM_MAP_EDITOR = 1,
    EM_HEX_DATA = 2,
    EM_IMPORT_EQUIPMENT = 3,
    EM_CAMPAIGN_SCRIPT = 4,
    EM_SAVE_CAMPAIGN = 5,
    EM_PLAY = 13,
    EM_MAP = 14,
};
constexpr int EDITOR_MENU_BUTTONS = 15;
extern HotspotRecord gEditorMenuButtons[EDITOR_MENU_BUTTONS + 1];
extern int32_t gNextEditorMode;

// The editor menu's file commands. Import: asks for an equipment text file, imports
// it, reloads the unit shapes and writes "equip97.eqp" and its names file in the
// program folder; 1 when a file was imported and saved; a refused import or a failed
// save is shown in a message box and gives 0 (after a failed save the import stands in
// memory only). Compile: asks for a campaign script, compiles it into gCampaign and,
// when it compiled, asks where to write it. Save: asks for the output name and writes
// gCampaign there; 1 when written.
uint8_t ImportEquipmentFile();
uint8_t CompileCampaignScript();
uint8_t SaveCompiledCampaign();

void InitEditorMenu();
void DrawEditorMenu();
void EditorMenuClick();
void EditorMenuRightClick();
// Esc on the editor menu: back to the scenario list.
void EditorMenuExitCommand();
// The scenario list's key into the editor menu ('m'): only with a map loaded; the
// scenario list is freed first, as on every switch away from that screen.
void ScenarioListEditorMenuKey();

// Work in the editors that no file holds yet: the map's edits since it was loaded or
// saved, or any change to the scenario (settings, sides, hex data, forces, texts) since
// it was loaded, saved or begun afresh.
bool EditorWorkUnsaved();
// Before a step that throws away the work in memory: true at once when nothing is
// unsaved, else the question (a gui026 line) with Yes and No, the screen redrawn
// after it; true for Yes.
bool ConfirmLosingEditorWork(int question);
// Ends the program (the editors' right clicks, the map editor's Esc, F12 and the
// window's close) by the player's wish: with work in the editors unsaved, the editors'
// question comes first.
void EndProgramFromEditor();

// Sets gRedrawBackground to 2 and gRedrawAll, and returns the current table unchanged.
HotspotRecord* ForceScreenRedraw();

// --- The editor tab bar ------------------------------------------------------------------
// The tabs from left to right: the editor screens, the four player slots, save and leave.
enum EditorTabId : int {
    EDITOR_TAB_SCENARIOS = 0,
    EDITOR_TAB_MAP = 1,
    EDITOR_TAB_SETTINGS = 2,
    EDITOR_TAB_SIDES = 3,
    EDITOR_TAB_PLAYER_0 = 4, // to 7
    EDITOR_TAB_SAVE = 8,
    EDITOR_TAB_LEAVE = 9,
};
constexpr int EDITOR_TAB_COUNT = 10;
// A tab's place in a screen's table, filled by FillEditorTabBar on the screen's first entry.
constexpr HotspotRecord EDITOR_TAB_PLACE = MakeHotspot(0, HotspotEdges(0, 0, 0, 0), 0, 0);
struct EditorTab {
    int16_t left;  // x of the 26 × 26 tab on the row y 33..58
    int16_t shape; // button picture
    int16_t textId;
};
extern const EditorTab gEditorTabs[EDITOR_TAB_COUNT];

// Fills entries 0..9 of a screen's table: the screen's own tab selected and inactive
// (on the settings screen selected and active), tab 1 inactive except on the map
// chooser, the others active.
void FillEditorTabBar(HotspotRecord* table, int ownTab, HotspotDrawFn preDraw, HotspotFn click,
                      HotspotFn hover);
// The activation rules run by each screen's refresh: tabs 4-7 need an active player
// slot with a first nation, and with needMap (scenario list, map chooser) also a map;
// tabs 2 and 3 need a map there.
void UpdateEditorTabs(HotspotRecord* table, bool needMap);
// The game mode a tab leads to (0 scenario list, 1 map chooser, 2 settings, 3 sides,
// 4-7 the player editor), -1 for tabs 8 and 9.
int32_t EditorTabMode(int tab);
// Tab 9: asks the leave question; on yes clears gInEditor and opens the start menu
// (beforeLeave runs first), on no redraws. True when the editor was left.
bool LeaveEditorByTab(void (*beforeLeave)());
// The tab bar's click on the scenario list, the map chooser, the settings and the sides
// (gActiveButton is the tab): the own tab does nothing; tab 8 checks the scenario and
// opens the save screen or says what is missing; tab 9 asks the leave question; the
// others switch screen (tabs 4-7 for their player). beforeSwitch runs before every
// switch away, and only then.
void EditorTabBarClick(int ownTab, void (*beforeSwitch)());
// The hover of the two list screens (scenario list, map chooser): the entry left is
// redrawn when it was a tab, a row (up to lastRow) or OK; tabs and OK get the highlight
// frame, rows the row highlight; the entry's help goes to the help line.
void EditorListHover(int firstRow, int lastRow, int okButton);
// The hovered entry's help line in the scenario editor screens' help element (119), or
// the element cleared when the entry has none; the entry becomes the last hovered.
void ShowEditorHelp(const HotspotRecord* entry, int16_t index);
// The dark well behind a label printed into screen element `element`: the width of its
// words where the element's alignment puts them, a few pixels round. For labels that
// stand on the backdrop's picture rather than on a panel. Print the label while the
// background is still being drawn, or the element paints the backdrop over the well.
PanelWellRect ElementLabelWell(int element, const char* text);
// Shows the map again without the marks of what a player lost: the map picture is put
// back clean from its copy, then the hex markers and map objects are redrawn. The map
// in memory is not read again from its file, so no unsaved edit of it is lost.
void ReloadEditorMap();
// The next screen of the editor's fixed order, by the current mode.
int32_t NextEditorMode();

// The editor menu and the compile steps it starts.
#include "editors/editmenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/Campaign.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Parse.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Editmap.h"
#include "editors/Editplay.h"
#include "editors/Filedlg.h"
#include "editors/Hexdata.h"
#include "engine/Dialogs.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/InterfaceShapes.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "gamefile/Scenario.h"
#include "ground/Debug.h"
#include "platform/Dialog.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Mapclick.h"
#include "shell/Scenscrn.h"

int32_t gNextEditorMode = 0;

HotspotRecord gEditorMenuButtons[EDITOR_MENU_BUTTONS + 1] = {
    EditorColumnButton(762, 787, EM_EDITOR_MENU, EDITOR_BUTTON, FACE_EDITOR_MENU, 116,
                       EditorMenuClick, EditorMenuRightClick),
    EditorColumnButton(762, 787, EM_MAP_EDITOR, EDITOR_BUTTON, FACE_MAP_EDITOR, 122,
                       EditorMenuClick, EditorMenuRightClick),
    EditorColumnButton(762, 787, EM_HEX_DATA, EDITOR_BUTTON, FACE_HEX_DATA, 120, EditorMenuClick,
                       EditorMenuRightClick),
    EditorColumnButton(762, 787, EM_IMPORT_EQUIPMENT, EDITOR_BUTTON, FACE_IMPORT_EQUIPMENT, 117,
                       EditorMenuClick, EditorMenuRightClick),
    EditorColumnButton(762, 787, EM_CAMPAIGN_SCRIPT, EDITOR_BUTTON, FACE_CAMPAIGN_SCRIPT, 118,
                       EditorMenuClick, EditorMenuRightClick),
    EditorColumnButton(762, 787, EM_SAVE_CAMPAIGN, EDITOR_BUTTON, FACE_SAVE, 119, EditorMenuClick,
                       EditorMenuRightClick),
    EditorColumnUnused(762, 787, 6),
    EditorColumnUnused(762, 787, 7),
    EditorColumnUnused(762, 787, 8),
    EditorColumnUnused(762, 787, 9),
    EditorColumnUnused(762, 787, 10),
    EditorColumnUnused(762, 787, 11),
    EditorColumnUnused(762, 787, 12),
    EditorColumnButton(762, 787, EM_PLAY, EDITOR_BUTTON, FACE_PLAY, TEXT_PLAY_HELP, EditorMenuClick,
                       EditorMenuRightClick),
    MapAreaHotspot(0, MapRightClick, DrawStatusLine, nullptr),
    HOTSPOT_TABLE_END,
};

void InitEditorMenu()
{
    // Every unit is shown from here on.
    gFogOfWar = 0;
    SetHotspotList(gEditorMenuButtons);
    // The menu shows the map plainly: no hex lit for a screen's purpose.
    SetShadeCallback(ShadeAllHexes);
    // The picture is made again from its clean copy: the map editor shades it for its
    // current terrain and prints its labels into it. The counters are drawn again over
    // it: they were drawn under the fog, or taken off by the map editor.
    if (gMapPictureIndex >= 0) {
        RestoreObjectBackBuffers();
        RestoreMap();
        if (gHexGridOn) DrawHexGrid(0);
        DrawAllHexMarkers();
        DrawMapObjects(1, 0);
        gRedrawAll = 1;
    }
}

void DrawEditorMenu()
{
    DrawMainScreen();
    PrintInElement(1, "%s", "MAIN EDIT MODE");
}

void EditorMenuClick()
{
    switch (gActiveButton) {
    case EM_MAP_EDITOR:
        EnterMapEditor();
        break;
    case EM_HEX_DATA:
        EnterHexDataMode();
        break;
    case EM_IMPORT_EQUIPMENT:
        ShowDebugMessageBoxes(true);
        ImportEquipmentFile();
        ShowDebugMessageBoxes(false);
        ForceScreenRedraw();
        break;
    case EM_CAMPAIGN_SCRIPT:
        ShowDebugMessageBoxes(true);
        CompileCampaignScript();
        ShowDebugMessageBoxes(false);
        ForceScreenRedraw();
        break;
    case EM_SAVE_CAMPAIGN:
        ShowDebugMessageBoxes(true);
        SaveCompiledCampaign();
        ShowDebugMessageBoxes(false);
        ForceScreenRedraw();
        break;
    case EM_PLAY:
        StartScenarioPlay(true, 0);
        SetGameMode(MODE_MAIN_MAP, 1);
        break;
    default:
        break;
    }
}

void EditorMenuRightClick()
{
    EndProgramFromEditor();
}

bool EditorWorkUnsaved()
{
    return gMapEditChanged != 0 || ScenarioChangedSinceSaved();
}

bool ConfirmLosingEditorWork(int question)
{
    if (!EditorWorkUnsaved()) return true;
    const bool yes = AskYesNo(GuiText(question), 1) != 0;
    // The screen comes back whole from under the question, whatever the answer.
    InvalidateScreen(1);
    return yes;
}

void EndProgramFromEditor()
{
    RequestProgramEnd(__LINE__, __FILE__);
}

void EditorMenuExitCommand()
{
    SetGameMode(MODE_EDIT_SCENARIO, 1);
}

void ScenarioListEditorMenuKey()
{
    if (gMapPictureIndex == -1) {
        ShowMessage(GuiText(TEXT_EDITOR_MENU_NEEDS_MAP));
        return;
    }
    FreeScenarioList();
    SetGameMode(MODE_EDITOR_MENU, 1);
}

HotspotRecord* ForceScreenRedraw()
{
    gRedrawBackground = 2;
    gRedrawAll = 1;
    return gHotspotTable;
}

// --- The editor tab bar ------------------------------------------------------------------

const EditorTab gEditorTabs[EDITOR_TAB_COUNT] = {
    {117, 174, 518}, {153, 175, 519}, {224, 176, 520}, {260, 177, 521}, {331, 170, 522},
    {367, 171, 523}, {403, 172, 524}, {439, 173, 525}, {510, 68, 121},  {546, 88, 110},
};

void FillEditorTabBar(HotspotRecord* table, int ownTab, HotspotDrawFn preDraw, HotspotFn click,
                      HotspotFn hover)
{
    if (!table) return;
    for (int i = 0; i < EDITOR_TAB_COUNT; ++i) {
        HotspotRecord& e = table[i];
        const EditorTab& tab = gEditorTabs[i];
        e.rect = {tab.left, 33, int16_t(tab.left + 25), 58};
        e.buttonShape = tab.shape;
        e.textId = tab.textId;
        e.preDraw = preDraw;
        e.postDraw = nullptr;
        e.click = click;
        e.rightClick = nullptr;
        e.hover = hover;
        if (i == ownTab)
            e.flags = ownTab == EDITOR_TAB_SETTINGS
                          ? uint16_t(HOTSPOT_SHOWN_ONLY | HOTSPOT_ACTIVE | HOTSPOT_SELECTED)
                          : uint16_t(HOTSPOT_SHOWN_ONLY | HOTSPOT_SELECTED | HOTSPOT_INACTIVE);
        else if (i == EDITOR_TAB_MAP)
            e.flags = uint16_t(HOTSPOT_SHOWN_ONLY | HOTSPOT_INACTIVE);
        else
            e.flags = uint16_t(HOTSPOT_SHOWN_ONLY | HOTSPOT_ACTIVE);
    }
}

namespace {

void SetTabActive(HotspotRecord& e, bool on)
{
    if (on) {
        e.flags = uint16_t((e.flags | HOTSPOT_ACTIVE) & ~HOTSPOT_INACTIVE);
    } else {
        e.flags = uint16_t((e.flags | HOTSPOT_INACTIVE) & ~HOTSPOT_ACTIVE);
    }
}

} // namespace

void UpdateEditorTabs(HotspotRecord* table, bool needMap)
{
    if (!table) return;
    const bool map = gMapPictureIndex != -1;
    for (int p = 0; p < 4; ++p) {
        const bool slot = gPlayerTable[p].active && gScenarioPlayers[p].nations[0] != 0;
        SetTabActive(table[EDITOR_TAB_PLAYER_0 + p], slot && (!needMap || map));
    }
    if (needMap) {
        SetTabActive(table[EDITOR_TAB_SETTINGS], map);
        SetTabActive(table[EDITOR_TAB_SIDES], map);
    }
}

int32_t EditorTabMode(int tab)
{
    switch (tab) {
    case EDITOR_TAB_SCENARIOS:
        return MODE_EDIT_SCENARIO;
    case EDITOR_TAB_MAP:
        return MODE_MAP_CHOOSER;
    case EDITOR_TAB_SETTINGS:
        return MODE_EDIT_GAME_CONFIG;
    case EDITOR_TAB_SIDES:
        return MODE_EDIT_SIDES;
    case EDITOR_TAB_PLAYER_0:
    case EDITOR_TAB_PLAYER_0 + 1:
    case EDITOR_TAB_PLAYER_0 + 2:
    case EDITOR_TAB_PLAYER_0 + 3:
        return MODE_EDIT_PLAYERS;
    default:
        return -1;
    }
}

bool LeaveEditorByTab(void (*beforeLeave)())
{
    const int question = EditorWorkUnsaved() ? TEXT_LEAVE_EDITOR_UNSAVED : 577;
    if (!AskYesNo(GuiText(question), 1)) {
        InvalidateScreen(1);
        return false;
    }
    if (beforeLeave) beforeLeave();
    gInEditor = 0;
    // The scenario stays in memory, and the editor opens on it when the designer comes
    // back through the start menu.
    gEditorScenarioKept = 1;
    SetGameMode(MODE_START_MENU, 1);
    return true;
}

void EditorTabBarClick(int ownTab, void (*beforeSwitch)())
{
    const int tab = gActiveButton;
    if (tab == ownTab || tab < 0 || tab >= EDITOR_TAB_COUNT) return;
    if (tab == EDITOR_TAB_SAVE) {
        const int16_t problem = ValidateScenario();
        if (problem != 0) {
            std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s", GuiText(problem));
            ShowMessage(gTextBuffer);
            return;
        }
        if (beforeSwitch) beforeSwitch();
        SetGameMode(MODE_SAVE_SCENARIO, 1);
        return;
    }
    if (tab == EDITOR_TAB_LEAVE) {
        LeaveEditorByTab(beforeSwitch);
        return;
    }
    if (beforeSwitch) beforeSwitch();
    if (tab >= EDITOR_TAB_PLAYER_0) gCurrentPlayer = int16_t(tab - EDITOR_TAB_PLAYER_0);
    SetGameMode(EditorTabMode(tab), 1);
}

void EditorListHover(int firstRow, int lastRow, int okButton)
{
    const int16_t now = gActiveButton;
    if (now == gLastActiveButton || now < 0 || now > gHotspotCount) return;
    const int16_t before = gLastActiveButton;
    if ((before >= 0 && before <= lastRow) || before == okButton) RedrawHotspot(before);
    const HotspotRecord* h = now < gHotspotCount ? &gHotspotTable[now] : nullptr;
    if (h && (now < firstRow || now == okButton))
        DrawHotspotHighlight();
    else if (h && now <= lastRow)
        DrawShape(&gBackView, &gShapesMgScen, MGSCEN_ROW_HIGHLIGHT, h->rect.left, h->rect.top);
    ShowEditorHelp(h, now);
}

void ShowEditorHelp(const HotspotRecord* entry, int16_t index)
{
    constexpr int HELP_ELEMENT = 119;
    const char* help = entry ? GuiText(entry->textId) : "";
    // On the scenario list the help line, when no button has one of its own, tells the
    // key into the editor menu, which no button of the screen shows.
    if (!*help && gGameMode == MODE_EDIT_SCENARIO) help = GuiText(TEXT_EDITOR_MENU_KEY_HELP);
    if (*help)
        PrintInElement(HELP_ELEMENT, "%s", help);
    else
        DrawElement(HELP_ELEMENT);
    gLastActiveButton = index;
}

void ReloadEditorMap()
{
    // The units come off first, so that what they saved of the marked map goes back
    // before the picture is made clean under them.
    RestoreObjectBackBuffers();
    // The picture is put back from its clean copy, not read again with the map file:
    // the map in memory may hold the map editor's work, not yet saved.
    if (gMapPictureIndex >= 0) {
        RestoreMap();
        if (gHexGridOn) DrawHexGrid(0);
    } else if (LoadMapPicture(gMapRecord.mapPicture) && gHexGridOn) {
        DrawHexGrid(0);
    }
    DrawAllHexMarkers();
    SaveObjectBackBuffers();
    DrawMapObjects(0, 1);
}

int32_t NextEditorMode()
{
    switch (gGameMode) {
    case MODE_MAP_CHOOSER:
    case MODE_EDIT_SCENARIO:
        return MODE_EDIT_GAME_CONFIG;
    case MODE_EDIT_GAME_CONFIG:
        return MODE_EDIT_SIDES;
    case MODE_EDIT_SIDES:
        return MODE_EDIT_PLAYERS;
    case MODE_EDIT_PLAYERS:
        if (gCurrentPlayer <= 2 && gCurrentPlayer >= -1 && gPlayerTable[gCurrentPlayer + 1].active)
            return MODE_EDIT_PLAYERS;
        return MODE_SAVE_SCENARIO;
    default:
        return MODE_START_MENU;
    }
}

PanelWellRect ElementLabelWell(int element, const char* text)
{
    if (!IsScreenElement(element) || !text) return {0, 0, 0, 0};
    const ScreenElement& e = gScreenElements[size_t(element)];
    const int width = GetTextWidth(text);
    const uint32_t align = e.flags & ELEMENT_ALIGN_MASK;
    const int left = align == ELEMENT_RIGHT    ? e.x2 - width
                     : align == ELEMENT_CENTRE ? e.x1 + (e.x2 - e.x1) / 2 - width / 2
                                               : e.x1;
    return {int16_t(left - 6), int16_t(e.y1 - 2), int16_t(left + width + 5), int16_t(e.y1 + 13)};
}

uint8_t ImportEquipmentFile()
{
    char path[MAX_PATH_CHARS];
    if (!ChooseOpenFile(nullptr, path, FILE_KIND_TEXT)) return 0;
    if (!ImportEquipmentText(path)) {
        if (gDebugMessageBox) gDebugMessageBox("ERROR", gLastLoadError);
        return 0;
    }
    LoadUnitShapes();
    char out[MAX_PATH_CHARS];
    const uint8_t saved = SaveEquipmentFile(gEquipmentCount, MakeProgramPath("equip97.eqp", out));
    InvalidateScreen(1);
    if (!saved) {
        // The import stands for this run, but the next start-up would load the old
        // files: the user must know.
        LoadFail("%s and its names file could not be written; the imported catalogue is lost "
                 "when the game ends",
                 out);
        if (gDebugMessageBox) gDebugMessageBox("ERROR", gLastLoadError);
        return 0;
    }
    return 1;
}

namespace {

// The lines of the report a box can show; the rest are counted, and all are in the log.
constexpr int REPORT_LINES = 12;

// Whether the compile met anything that leaves a campaign the game stops in.
bool CompileStopsPlay()
{
    const int kept = std::min(gCampaignDiagnosticCount, MAX_CAMPAIGN_DIAGNOSTICS);
    for (int i = 0; i < kept; ++i)
        if (CampaignDiagnosticStopsPlay(gCampaignDiagnostics[i].kind)) return true;
    return false;
}

// The compile's diagnostics on screen, each with its line, headed by whether the
// campaign can be saved. Nothing when the compile met nothing.
void ShowCampaignReport(bool refused, const char* why)
{
    if (gCampaignDiagnosticCount == 0 && !why) return;
    std::string text = refused ? "The campaign is not saved: the game would not list it, "
                                 "would stop in it, or would not find a text it names."
                               : "The campaign compiled, with these remarks:";
    if (why && *why) text += std::string("\n") + why;
    const int kept = std::min(gCampaignDiagnosticCount, MAX_CAMPAIGN_DIAGNOSTICS);
    const int shown = std::min(kept, REPORT_LINES);
    for (int i = 0; i < shown; ++i) {
        const CampaignDiagnostic& d = gCampaignDiagnostics[i];
        char line[sizeof d.text + 32];
        if (d.line > 0)
            std::snprintf(line, sizeof line, "\nline %d: %s", d.line, d.text);
        else
            std::snprintf(line, sizeof line, "\n%s", d.text);
        text += line;
    }
    if (gCampaignDiagnosticCount > shown) {
        char more[96];
        std::snprintf(more, sizeof more, "\n... and %d more (all of them are in the log)",
                      gCampaignDiagnosticCount - shown);
        text += more;
    }
    RunMessageDialog(refused ? "Campaign not saved" : "Campaign script", text.c_str(), false);
}

} // namespace

uint8_t SaveCompiledCampaign()
{
    // The check the campaign list makes before it plays a campaign, and the scenarios it
    // will look for: a campaign the game would refuse or stop in is not written.
    if (!CheckCampaignImage(gCampaign)) {
        char why[sizeof gLastLoadError];
        std::snprintf(why, sizeof why, "%s",
                      gCampaign.scenarioCount == 0 ? "No campaign script has been compiled."
                                                   : gLastLoadError);
        RunMessageDialog("Campaign not saved", why, false);
        InvalidateScreen(1);
        return 0;
    }
    const int before = gCampaignDiagnosticCount;
    CheckCampaignScenarioFiles();
    CheckCampaignTextFiles();
    CheckCampaignDescription();
    if (gCampaignDiagnosticCount > before) {
        ShowCampaignReport(true, nullptr);
        InvalidateScreen(1);
        return 0;
    }
    char path[MAX_PATH_CHARS];
    if (!ChooseSaveFile(nullptr, path, FILE_KIND_CAMPAIGN)) return 0;
    const uint8_t written = WriteCompiledCampaign(path);
    if (written) {
        // The words the map and the scenario saves say.
        char name[MAX_PATH_CHARS];
        if (!GetFileNamePart(path, name, sizeof name)) std::snprintf(name, sizeof name, "%s", path);
        char text[MAX_PATH_CHARS + 64];
        FormatSavedText(text, sizeof text, name);
        RunMessageDialog("Saved", text, false);
    } else {
        RunMessageDialog("ERROR", gLastLoadError, false);
    }
    InvalidateScreen(1);
    return written;
}

uint8_t CompileCampaignScript()
{
    PauseMusic();
    char path[MAX_PATH_CHARS];
    if (!ChooseOpenFile(nullptr, path, FILE_KIND_TEXT)) return 0;
    const uint8_t compiled = CompileCampaignScriptFile(path);
    if (compiled) {
        CheckCampaignScenarioFiles();
        CheckCampaignTextFiles();
        CheckCampaignDescription();
    }
    bool onlyTwice = gCampaignDiagnosticCount > 0;
    for (int i = 0; i < std::min(gCampaignDiagnosticCount, MAX_CAMPAIGN_DIAGNOSTICS); ++i)
        onlyTwice = onlyTwice && gCampaignDiagnostics[i].kind == CD_DUPLICATE_LABEL;
    if (!compiled) {
        // A label declared twice has had its own box already.
        if (!onlyTwice)
            ShowCampaignReport(true, gCampaignDiagnosticCount == 0 ? gLastLoadError : nullptr);
        // Nothing of a failed compile is left to be saved by the menu's save button.
        std::memset(&gCampaign, 0, sizeof gCampaign);
        return 0;
    }
    const bool stops = CompileStopsPlay();
    ShowCampaignReport(stops, nullptr);
    if (stops) {
        std::memset(&gCampaign, 0, sizeof gCampaign);
        InvalidateScreen(1);
        return 0;
    }
    return SaveCompiledCampaign();
}

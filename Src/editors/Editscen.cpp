// The scenario editor's first screen: the scenario files and a new scenario.
#include "editors/Editscen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

#include "data/Files.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Editmap.h"
#include "editors/Hexdata.h"
#include "editors/editmenu.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/PanelWell.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "rules/Spotting.h"
#include "rules/Unitmove.h"
#include "shell/Init.h"
#include "shell/ListScreen.h"
#include "shell/Mainmenu.h"
#include "shell/Scenscrn.h"

namespace {

constexpr int TITLE_ELEMENT = 150;
constexpr int DESCRIPTION_ELEMENT = 270;
constexpr int NEW_ROW = SCENARIO_EDITOR_NEW_ROW;
constexpr int FIRST_ROW = SCENARIO_EDITOR_FIRST_ROW;
constexpr int ROWS = SCENARIO_EDITOR_ROWS;
constexpr int LAST_ROW = FIRST_ROW + ROWS - 1;
constexpr int OK_BUTTON = SCENARIO_EDITOR_OK;

constexpr int16_t SHAPE_ROW = 155;
constexpr uint16_t ROW_FLAGS =
    HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW;
constexpr uint16_t ARROW_FLAGS =
    HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_REPEAT;

constexpr HotspotRow kListRows{.first = HotspotEdges(81, 185, 347, 212),
                               .stepY = 33,
                               .flags = ROW_FLAGS,
                               .shape = SHAPE_ROW,
                               .text = TEXT_ROW_HELP,
                               .calls = {.preDraw = RestoreHotspotBackground,
                                         .postDraw = DrawScenarioListItem,
                                         .click = SelectScenarioRow,
                                         .hover = ScenarioEditorHover}};

bool gTabsFilled = false;

void SetRowSelected(int entry, bool on)
{
    SetHotspotSelected(gScenarioEditorButtons[entry], on);
}

} // namespace

HotspotRecord gScenarioEditorButtons[SCENARIO_EDITOR_ENTRIES + 1] = {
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
    MakeHotspot(ROW_FLAGS, HotspotEdges(81, 119, 347, 146), SHAPE_ROW, TEXT_NEW_ROW_HELP,
                {.preDraw = RestoreHotspotBackground,
                 .postDraw = DrawScenarioListItem,
                 .click = SelectNewScenarioRow,
                 .hover = ScenarioEditorHover}),
    kListRows[0],
    kListRows[1],
    kListRows[2],
    kListRows[3],
    kListRows[4],
    kListRows[5],
    kListRows[6],
    kListRows[7],
    kListRows[8],
    kListRows[9],
    kListRows[10],
    MakeHotspot(ARROW_FLAGS, HotspotEdges(352, 186, 368, 194), 110, -1,
                {.preDraw = RestoreHotspotBackground,
                 .click = ScenarioListScrollUp,
                 .hover = ScenarioEditorHover}),
    MakeHotspot(ARROW_FLAGS, HotspotEdges(352, 532, 368, 540), 109, -1,
                {.preDraw = RestoreHotspotBackground,
                 .click = ScenarioListScrollDown,
                 .hover = ScenarioEditorHover}),
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW,
                HotspotEdges(664, 527, 689, 552), 98, TEXT_OK,
                {.preDraw = RestoreHotspotBackground,
                 .click = ScenarioEditorOkButton,
                 .hover = ScenarioEditorHover}),
    MakeHotspot(HOTSPOT_INACTIVE, HOTSPOT_FULL_SCREEN, -1, -1, {.hover = ScenarioEditorHover}),
    HOTSPOT_TABLE_END,
};

void InitScenarioEditor()
{
    if (!gTabsFilled) {
        FillEditorTabBar(gScenarioEditorButtons, EDITOR_TAB_SCENARIOS, RestoreHotspotBackground,
                         ScenarioEditorButtons, ScenarioEditorHover);
        gTabsFilled = true;
    }
    gInEditor = 1;
    SetHotspotList(gScenarioEditorButtons);
    const ScreenElement& box = gScreenElements[DESCRIPTION_ELEMENT];
    SetBackSurfaceView(&gTextBoxRect, box.x1, box.y1, box.x2, box.y2);
    // The overlays return here with the list and the selection as they were; a refused
    // load has already built the list again.
    if (IsOverlayMode(gLastGameMode)) return;
    BuildScenarioList(0);
    // From the start menu the editor starts empty, unless the scenario it was left with
    // is still the one in memory: then the designer finds it as he left it.
    if (gLastGameMode == MODE_START_MENU && !gEditorScenarioKept) {
        ClearScenarioUnits();
        ResetScenarioSettings();
        gMapPictureIndex = -1;
        BeginEditorWorkAfresh();
    }
    gEditorScenarioKept = 0;
    gScenarioListTop = 0;
    gSelectedScenario = -1;
    UpdateScenarioEditorTabs();
}

void UpdateScenarioEditorTabs()
{
    UpdateEditorTabs(gScenarioEditorButtons, true);
}

void DrawScenarioEditor()
{
    if (!gRedrawBackground) return;
    DrawShape(&gBackView, &gShapesStart, 0, 0, 0);
    // The buttons go onto the fresh backdrop without each restoring its own ground
    // first: under a prompt the live table is the prompt's, and a restore by index
    // would paint the backdrop over the prompt's full-screen entry, wiping the tabs
    // and the heading already drawn.
    DrawHotspotTable(gScenarioEditorButtons);
    gRedrawBackground = 0;
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintInElement(TITLE_ELEMENT, "%s", GuiText(TEXT_TITLE));
    UpdateScenarioListRows();
    // The help line starts with the key into the editor menu; the next entry the pointer
    // meets puts its own help there.
    SetTextColour(TEXT_COLOUR_DEFAULT);
    ShowEditorHelp(nullptr, -1);
}

void UpdateScenarioListRows()
{
    for (int k = 0; k < ROWS; ++k) {
        SetRowSelected(FIRST_ROW + k, k + gScenarioListTop == gSelectedScenario);
        RedrawHotspotOf(gScenarioEditorButtons, int16_t(FIRST_ROW + k));
    }
    SetRowSelected(NEW_ROW, gSelectedScenario == -1);
    // Drawn for the new row too: its box is then empty, not the last scenario's text.
    ShowScenarioDescription();
    RedrawHotspotOf(gScenarioEditorButtons, NEW_ROW);
}

void ShowScenarioDescription()
{
    if (!IsScreenElement(DESCRIPTION_ELEMENT)) return;
    const ScreenElement& e = gScreenElements[size_t(DESCRIPTION_ELEMENT)];
    // The box lies over the world map and the title of the backdrop: a description
    // stands on a well, where no coastline runs through its words, and without one the
    // backdrop shows whole again.
    const PanelWellRect well{int16_t(e.x1 - 4), int16_t(e.y1 - 3), int16_t(e.x2 + 4),
                             int16_t(e.y2 + 3)};
    SurfaceView view;
    SetBackSurfaceView(&view, well.left, well.top, well.right, well.bottom);
    DrawShape(&view, &gShapesStart, 0, -well.left, -well.top);
    const char* text = gSelectedScenario >= 0 && gSelectedScenario < gScenarioCount
                           ? gScenarioList[gSelectedScenario].description
                           : nullptr;
    if (!text || !*text) return;
    SetBackSurfaceView(&view, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    DrawPanelWells(&view, std::span(&well, 1));
    SetTextColour(TEXT_COLOUR_GREEN);
    PrintLastLines(0, text, &gTextBoxRect, 0);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void DrawScenarioListItem(int16_t entry)
{
    if (entry < NEW_ROW || entry > LAST_ROW) return;
    const HotspotRect& r = gScenarioEditorButtons[entry].rect;
    const char* text = nullptr;
    char rowTitle[TEXT_MAX_LINE + 32];
    bool selected = false;
    if (entry == NEW_ROW) {
        text = GuiText(TEXT_NEW_ROW);
        selected = gSelectedScenario == -1;
    } else {
        const int index = entry - FIRST_ROW + gScenarioListTop;
        ScenarioRowTitle(index, rowTitle, sizeof rowTitle);
        text = rowTitle;
        selected = index == gSelectedScenario;
    }
    if (text && *text) {
        SetTextColour(selected ? TEXT_COLOUR_DARK_GREEN : TEXT_COLOUR_GREEN);
        PrintInBoxCentered(r.left, r.top + 7, r.right, r.bottom, &gBackView, "%s", text);
    }
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void SelectScenarioRow()
{
    const int index = gActiveButton - FIRST_ROW + gScenarioListTop;
    // A row below the last scenario holds nothing to load: it is not selectable.
    if (index < 0 || index >= gScenarioCount || index == gSelectedScenario) return;
    gSelectedScenario = int16_t(index);
    UpdateScenarioListRows();
}

void SelectNewScenarioRow()
{
    if (gSelectedScenario == -1) return;
    gSelectedScenario = -1;
    // The description of the scenario left goes with it: the rows' update leaves its
    // box empty.
    UpdateScenarioListRows();
}

void ScenarioListScrollUp()
{
    const int16_t top = ListTopAfterStep(gScenarioListTop, -ROWS, ROWS, gScenarioCount);
    if (top == gScenarioListTop) return;
    gScenarioListTop = top;
    UpdateScenarioListRows();
}

void ScenarioListScrollDown()
{
    const int16_t top = ListTopAfterStep(gScenarioListTop, ROWS, ROWS, gScenarioCount);
    if (top == gScenarioListTop) return;
    gScenarioListTop = top;
    UpdateScenarioListRows();
}

void ScenarioEditorOkButton()
{
    // Both a new scenario and another one's load replace what is in memory.
    if (!ConfirmLosingEditorWork(TEXT_OPEN_OTHER_SCENARIO)) return;
    if (gSelectedScenario == -1) {
        ClearScenarioUnits();
        ResetScenarioSettings();
        gMapPictureIndex = -1;
        BeginEditorWorkAfresh();
        FreeScenarioList();
        SetGameMode(MODE_MAP_CHOOSER, 1);
        return;
    }
    // Loads the scenario with its map and opens the settings; a refused load keeps
    // this screen with the list built again.
    if (StartSelectedScenario()) {
        TakeScenarioToEdit(gScenarioPath);
        SetGameMode(MODE_EDIT_GAME_CONFIG, 1);
    }
}

void BeginEditorWorkAfresh()
{
    MarkScenarioSaved();
    gMapEditChanged = 0;
}

void TakeScenarioToEdit(const char* path)
{
    uint8_t userFile = 0;
    const std::unique_ptr<char[], FreeDeleter> text(LoadScenarioDescription(path, &userFile));
    std::memset(gScenarioDescription, 0, sizeof gScenarioDescription);
    if (text) std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s", text.get());
    // A name the brush carries is a line of the table the load replaced.
    gHexBrush.nameNumber = 0;
    BeginEditorWorkAfresh();
}

void ScenarioEditorHover()
{
    EditorListHover(FIRST_ROW - 1, LAST_ROW, OK_BUTTON);
}

void ScenarioEditorButtons()
{
    EditorTabBarClick(EDITOR_TAB_SCENARIOS, FreeScenarioList);
}

void ScenarioEditorExitCommand()
{
    gActiveButton = EDITOR_TAB_LEAVE;
    ScenarioEditorButtons();
}

// --- Emptying the scenario ---------------------------------------------------------------

void ClearScenarioUnits()
{
    std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
    FreeScenarioText();
    ResetScenarioUnitNames();
    for (auto& player : gUnits)
        for (UnitRecord& u : player)
            if (u.status != UNIT_STATUS_FREE) RemoveUnit(&u, NO_ANIMATION, THIS_MACHINE_ONLY);
    ClearScenarioHexData();
    RebuildUnitMap();
}

void ClearScenarioHexData()
{
    for (auto& row : gHexMap)
        for (HexRecord& h : row) {
            // The name number is read from the file: only a line the table holds is
            // released, and the record is zeroed whatever it held.
            const int line = HexNameLine(h);
            if (line >= 0 && line < TEXT_TABLE_LINES) FreeTextSlot(TEXT_SCENARIO, line);
            h = HexRecord{};
        }
}

void ResetScenarioSettings()
{
    std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
    std::memset(gPlayerTable, 0, sizeof gPlayerTable);
    std::memset(gScenarioDescName, 0, sizeof gScenarioDescName);
    std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s",
                  GuiText(TEXT_NEW_DESCRIPTION));
    gScenarioHeader.nameText = -1;
    std::snprintf(gScenarioPath, sizeof gScenarioPath, "%s", GuiText(TEXT_DEFAULT_FILE));

    ScenarioHeader& s = gScenarioHeader;
    s.startWeather = 0;
    s.groundCondition = 0;
    s.climate = 3;
    s.day = 7;
    s.month = 5;
    s.year = 5;
    s.firstTurnDay = 1;
    s.startAirSupremacy = 50;
    gAirSupremacy = 50;
    for (int side = 0; side < 2; ++side) {
        s.triggerEndTurn[side] = 5; // half of the turns
        s.triggerPrestige[side] = 500;
        s.offense[side] = 1;
    }
    s.totalTurns = 10;
    s.turnLimit[0] = s.turnLimit[1] = s.turnLimit[2] = 10;
    s.victoryHexes[0] = 10;

    s.players[0].nations[0] = 1;
    s.players[0].side = 1;
    gPlayerTable[0].active = 1;
    gPlayerTable[0].side = 1;
    gPlayerTable[0].stance = 1;
    s.players[1].nations[0] = 3;
    s.players[1].side = 0;
    gPlayerTable[1].active = 1;
    gPlayerTable[1].side = 0;
    gPlayerTable[1].stance = 1;
    for (ScenarioPlayer& p : s.players) {
        p.startPrestige = 5000;
        p.stance = 1;
        p.baseAirPoints = 20;
    }
    s.descIsUserFile = 1;
}

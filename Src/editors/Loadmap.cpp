// The scenario editor's map chooser.
#include "editors/Loadmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>

#include "data/Files.h"
#include "data/Map.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "editors/Editmap.h"
#include "editors/editmenu.h"
#include "engine/InterfaceShapes.h"
#include "gamefile/Map.h"
#include "ground/Alloc.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "shell/ListScreen.h"
#include "shell/Scenscrn.h"

// Builds a list of map file names in the scenario list's entries (gScenarioList, counted by
// gEditorListCount), shows a page of it through a hotspot table, and loads the chosen file.
// InitMapChooserScreen has to run before drawing, since it installs the table and scans the
// folder. Clicks and arrows change only gMapChooserSelection and gMapChooserTop, and the rows are
// then redrawn from those two. LoadChosenMap copies the name into the scenario, releases the list
// and switches mode.
int16_t gMapChooserSelection = -1;
int16_t gMapChooserTop = 0;

namespace {

// Positions in gMapChooserButtons: ten tab places fill 0 to 9, the rows 10 to 22, the arrows 23
// and 24, then OK at 25. Adding or moving an entry means changing these too.
constexpr int FIRST_ROW = 10;
constexpr int OK_BUTTON = 25;
// The scenario's map name field holds 20 characters with the terminator.
constexpr size_t MAP_NAME_ROOM = sizeof(gScenarioMapName);

constexpr uint16_t ROW_FLAGS =
    HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW;
constexpr uint16_t ARROW_FLAGS =
    HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_REPEAT;

bool gTabsFilled = false;

// A place of the tab bar, filled on the screen's first entry.
constexpr HotspotRecord TAB_PLACE = MakeHotspot(0, HotspotEdges(0, 0, 0, 0), -1, -1);

constexpr HotspotRow kRows{.first = HotspotEdges(81, 119, 347, 146),
                           .stepY = 33,
                           .flags = ROW_FLAGS,
                           .shape = 155,
                           .text = 130,
                           .calls = {.preDraw = RestoreHotspotBackground,
                                     .postDraw = DrawMapListRow,
                                     .click = SelectMapRow,
                                     .hover = MapChooserHover}};

} // namespace

HotspotRecord gMapChooserButtons[MAP_CHOOSER_ENTRIES + 1] = {
    TAB_PLACE,
    TAB_PLACE,
    TAB_PLACE,
    TAB_PLACE,
    TAB_PLACE,
    TAB_PLACE,
    TAB_PLACE,
    TAB_PLACE,
    TAB_PLACE,
    TAB_PLACE,
    kRows[0],
    kRows[1],
    kRows[2],
    kRows[3],
    kRows[4],
    kRows[5],
    kRows[6],
    kRows[7],
    kRows[8],
    kRows[9],
    kRows[10],
    kRows[11],
    kRows[12],
    MakeHotspot(
        ARROW_FLAGS, HotspotEdges(352, 119, 368, 127), 110, -1,
        {.preDraw = RestoreHotspotBackground, .click = MapListScrollUp, .hover = MapChooserHover}),
    MakeHotspot(ARROW_FLAGS, HotspotEdges(352, 532, 368, 540), 109, -1,
                {.preDraw = RestoreHotspotBackground,
                 .click = MapListScrollDown,
                 .hover = MapChooserHover}),
    MakeHotspot(
        HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW, HotspotEdges(664, 516, 689, 541), 98,
        440,
        {.preDraw = RestoreHotspotBackground, .click = LoadChosenMap, .hover = MapChooserHover}),
    MakeHotspot(0, HOTSPOT_FULL_SCREEN, -1, -1, {.hover = MapChooserHover}),
    HOTSPOT_TABLE_END,
};

void InitMapChooserScreen()
{
    // The table is static and keeps its tabs between visits, so they are filled once.
    if (!gTabsFilled) {
        FillEditorTabBar(gMapChooserButtons, EDITOR_TAB_MAP, RestoreHotspotBackground,
                         MapChooserButton, MapChooserHover);
        gTabsFilled = true;
    }
    SetHotspotList(gMapChooserButtons);
    // Coming back from a wait or a text entry keeps the list, selection and scroll position; a
    // rescan here would reset them.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    ScanMapFiles();
    gMapChooserSelection = gEditorListCount > 0 ? 0 : -1;
    gMapChooserTop = 0;
    UpdateMapChooserTabs();
}

void ScanMapFiles()
{
    // The old names go first, because the loop below overwrites the pointers that own them.
    FreeMapFileList();
    gEditorListCount = 0;
    // The folder and the pattern are joined as they are, so gScenarioDir must end in its own
    // separator.
    const std::string pattern = std::string(gScenarioDir) + "*.map";
    // The folder search matches the extension without regard to case, as the file
    // system the maps were made on did.
    for (const KFolderMatch& m : KernelFindFiles(pattern.c_str())) {
        if (gEditorListCount >= MAX_SCENARIO_LIST) break; // files beyond that are not listed
        if (m.attributes & KFILE_ATTR_FOLDER) continue;
        // A name the scenario's map field cannot hold could not be loaded again with
        // the scenario: such files are not listed.
        if (m.name.size() + 1 > MAP_NAME_ROOM) continue;
        ScenarioListEntry& e = gScenarioList[gEditorListCount];
        e.fileName = static_cast<char*>(GAME_CALLOC(uint32_t(m.name.size() + 1), 1));
        if (!e.fileName) break;
        std::memcpy(e.fileName, m.name.c_str(), m.name.size() + 1);
        // Counted only once the name is in place, so a failed allocation leaves a shorter list
        // whose entries below the count all have names.
        ++gEditorListCount;
    }
    SortMapFileList();
}

void SortMapFileList()
{
    // Bubble sort ignoring case. Whole entries are swapped, so each name's ownership moves with
    // its entry; a list of none or one makes no pass.
    for (int i = 0; i + 1 < gEditorListCount; ++i)
        for (int j = 0; j + 1 < gEditorListCount - i; ++j)
            if (strcasecmp(gScenarioList[j].fileName, gScenarioList[j + 1].fileName) > 0)
                std::swap(gScenarioList[j], gScenarioList[j + 1]);
}

void FreeMapFileList()
{
    // The map files lie in the scenario list's entries, which are released alike.
    FreeScenarioList();
}

void UpdateMapChooserTabs()
{
    UpdateEditorTabs(gMapChooserButtons, true);
}

void DrawMapChooserScreen()
{
    // Draws only when a full redraw was asked for. The background shape comes first, as it would
    // cover the title and rows.
    if (!gRedrawBackground) return;
    DrawShape(&gBackView, &gShapesStart, 0, 0, 0);
    DrawHotspotTable(gMapChooserButtons);
    gRedrawBackground = 0;
    SetTextColour(TEXT_COLOUR_DEFAULT);
    PrintInBoxCentered(94, 103, 334, 116, &gBackView, "%s", GuiText(538));
    UpdateMapChooserRows();
}

void UpdateMapChooserRows()
{
    for (int k = 0; k < MAP_CHOOSER_ROWS; ++k) {
        // With top 13 and selection 15, row k = 2 is the lit one. A selection on another page
        // lights none.
        SetHotspotSelected(gMapChooserButtons[FIRST_ROW + k],
                           k + gMapChooserTop == gMapChooserSelection);
        RedrawHotspotOf(gMapChooserButtons, int16_t(FIRST_ROW + k));
    }
}

void DrawMapListRow(int16_t entry)
{
    if (entry < FIRST_ROW || entry >= FIRST_ROW + MAP_CHOOSER_ROWS) return;
    // Table entry to list index: entry 12 with top 13 gives 12 - 10 + 13 = 15.
    const int index = entry - FIRST_ROW + gMapChooserTop;
    SetTextColour(index == gMapChooserSelection ? TEXT_COLOUR_DARK_GREEN : TEXT_COLOUR_GREEN);
    if (index >= 0 && index < gEditorListCount && gScenarioList[index].fileName) {
        // Trimmed in a copy, because loading needs the stored name with its extension. Only the
        // last dot counts: "a.b.map" shows as "a.b".
        std::string name = gScenarioList[index].fileName;
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.resize(dot);
        const HotspotRect& r = gMapChooserButtons[entry].rect;
        PrintInBoxCentered(r.left, r.top + 7, r.right, r.bottom, &gBackView, "%s", name.c_str());
    }
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void SelectMapRow()
{
    // The same sum as in DrawMapListRow, with the clicked entry taken from gActiveButton.
    const int index = gActiveButton - FIRST_ROW + gMapChooserTop;
    // A row below the last file holds nothing to choose.
    if (index < 0 || index >= gEditorListCount) return;
    gMapChooserSelection = int16_t(index);
    UpdateMapChooserRows();
}

void MapListScrollUp()
{
    // Steps a whole page back. The selection stays put even when it scrolls out of sight, and OK
    // still loads it.
    const int16_t top =
        ListTopAfterStep(gMapChooserTop, -MAP_CHOOSER_ROWS, MAP_CHOOSER_ROWS, gEditorListCount);
    if (top == gMapChooserTop) return;
    gMapChooserTop = top;
    UpdateMapChooserRows();
}

void MapListScrollDown()
{
    const int16_t top =
        ListTopAfterStep(gMapChooserTop, MAP_CHOOSER_ROWS, MAP_CHOOSER_ROWS, gEditorListCount);
    // An unchanged top means there is nowhere further to go, so the rows are not redrawn.
    if (top == gMapChooserTop) return;
    gMapChooserTop = top;
    UpdateMapChooserRows();
}

void LoadChosenMap()
{
    // A selection at or past the count is no selection.
    if (gMapChooserSelection < 0 || gMapChooserSelection >= gEditorListCount) return;
    const char* name = gScenarioList[gMapChooserSelection].fileName;
    if (!name || std::strlen(name) + 1 > MAP_NAME_ROOM) return;
    // A failed load returns here with the scenario's map name, the list and the mode unchanged, so
    // another map can be chosen.
    if (!LoadMapFile(name, true)) return;
    gMapEditChanged = 0;
    // Clearing the whole field first removes the tail of a longer earlier name and supplies the
    // terminator, which the copy below leaves out; the length check above guarantees room for it.
    std::memset(gScenarioMapName, 0, MAP_NAME_ROOM);
    std::memcpy(gScenarioMapName, name, std::strlen(name));
    // Must follow the copy, since name points into the list being released.
    FreeMapFileList();
    SetGameMode(MODE_EDIT_GAME_CONFIG, 1);
}

void MapChooserHover()
{
    // Both row bounds are inclusive: 10 to 22.
    EditorListHover(FIRST_ROW, FIRST_ROW + MAP_CHOOSER_ROWS - 1, OK_BUTTON);
}

void MapChooserButton()
{
    // The list's release is handed over as a function, not called here, so the names remain until
    // the tab bar calls it.
    EditorTabBarClick(EDITOR_TAB_MAP, FreeMapFileList);
}

void MapChooserExitCommand()
{
    // MapChooserButton takes no argument, so the command sets the leave tab as the active button
    // first and then acts as a click on it.
    gActiveButton = EDITOR_TAB_LEAVE;
    MapChooserButton();
}

// The hex data screen and its Set Hex Data dialog.
#include "editors/Hexdata.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Createarmy.h"
#include "editors/Editscen.h"
#include "editors/Editmap.h"
#include "editors/Filedlg.h"
#include "editors/Editplay.h"
#include "editors/NumberFields.h"
#include "editors/Vocabulary.h"
#include "editors/editmenu.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "gamefile/Map.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Victory.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Mainscrn.h"

HexRecord gHexBrush = {};
uint8_t gHexBrushActive = 0;
int16_t gHexDataX = 0, gHexDataY = 0;
uint8_t gScenarioMapChanged = 0;

HexRecord* HexAt(int column, int row)
{
    if (column < 0 || row < 0 || column >= HEX_MAP_COLUMNS || row >= HEX_MAP_ROWS) return nullptr;
    return &gHexMap[row][column];
}

namespace {

constexpr int NAME_LINES = TEXT_TABLE_LINES;

// The scenario dialog's Clear Scenario was answered yes while the dialog is open: the
// map is drawn afresh when it closes.
uint8_t sScenarioCleared = 0;

void EndGame()
{
    EndProgramFromEditor();
}

// The table-5 line a hex names, or -1: a number outside the table names nothing.
int NameLine(const HexRecord& h)
{
    const int line = HexNameLine(h);
    return line >= 0 && line < NAME_LINES ? line : -1;
}

void SetBits(HexRecord& h, uint32_t bits, bool on)
{
    h.hexFlags = on ? (h.hexFlags | bits) : (h.hexFlags & ~bits);
}

} // namespace

HotspotRecord gHexDataButtons[HEX_DATA_BUTTONS + 1] = {
    EditorColumnButton(762, 787, 0, EDITOR_BUTTON, FACE_SCENARIO_DIALOG, 120,
                       OpenScenarioEditorDialog, EndGame),
    EditorColumnButton(762, 787, 1, EDITOR_BUTTON, FACE_SAVE, 121, SaveScenarioHandler, nullptr),
    EditorColumnButton(762, 787, 2, EDITOR_BUTTON, FACE_DEPLOY_HEXES, TEXT_DEPLOY_HEXES_HELP,
                       ToggleHexDataOverlayHandler, nullptr),
    EditorColumnButton(762, 787, 3, EDITOR_BUTTON, FACE_CREATE_ARMY, 123, OpenCreateArmyDialog,
                       EndGame),
    EditorColumnButton(
        762, 787, 4, EDITOR_BUTTON, FACE_DEPLOYMENT, 124,
        [] { SetGameMode(MODE_EDIT_HEX_DEPLOY, 1); }, EndGame),
    EditorColumnButton(762, 787, 5, EDITOR_BUTTON, FACE_CLEAR_VICTORY, 125, ClearVictoryHexes,
                       EndGame),
    EditorColumnButton(762, 787, 6, EDITOR_BUTTON, FACE_CLEAR_HEX_DATA, 126, ClearHexDataHandler,
                       EndGame),
    EditorColumnUnused(762, 787, 7),
    EditorColumnUnused(762, 787, 8),
    EditorColumnUnused(762, 787, 9),
    EditorColumnUnused(762, 787, 10),
    EditorColumnUnused(762, 787, 11),
    EditorColumnUnused(762, 787, 12),
    EditorColumnButton(762, 787, 13, EDITOR_BUTTON, FACE_BACK, 135, ApplyScenarioNationsHandler,
                       nullptr),
    MapAreaHotspot(HOTSPOT_ACTIVE, HexDataClickHandler, HexDataEditHandler, DrawStatusLine),
    HOTSPOT_TABLE_END,
};

// --- The screen ----------------------------------------------------------------------------

void EnterHexDataMode()
{
    SetShadeCallback(RedrawAllHexes);
    SetHotspotList(gHexDataButtons);
    // The counters come off first: what they saved of the map under another screen's
    // shading (the deployment panel lights the hexes a unit may take) goes back before
    // every hex is darkened, and they save the darkened map again when drawn back.
    RestoreObjectBackBuffers();
    if (!gHexGridOn) {
        gHexGridOn = 1;
        DrawHexGrid(1);
    }
    RedrawAllHexes();
    DrawMapObjects(1, 0);
    SetGameMode(MODE_EDIT_HEX_DATA, 1);
}

void UpdateEditorMapView()
{
    // Under a question the buttons in force are the question's: the screen's own column
    // is drawn from its table, so that the question stands over the screen as it was.
    const bool underOverlay = gGameMode != MODE_EDIT_HEX_DATA;
    if (gRedrawBackground) {
        DrawMainBar();
        if (underOverlay) DrawHotspotTable(gHexDataButtons);
        gRedrawBackground = 0;
    }
    if (!gRedrawAll && gBufferScrollX[gBackBufferIndex] == gScrollX &&
        gBufferScrollY[gBackBufferIndex] == gScrollY)
        return;
    gBufferScrollX[gBackBufferIndex] = gScrollX;
    gBufferScrollY[gBackBufferIndex] = gScrollY;
    DrawMapView(gScrollX, gScrollY, 1);
    if (underOverlay) DrawHotspotTable(gHexDataButtons);
}

void RedrawAllHexes()
{
    gRedrawAll = 1;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            ShadeHex(x, y, 0);
}

void HexDataClickHandler()
{
    int x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, x, y)) return;
    HexRecord* hex = HexAt(x, y);
    if (!hex) return;
    gHexDataX = int16_t(x);
    gHexDataY = int16_t(y);
    if (gHexBrushActive) {
        const bool full = HexNation(gHexBrush.hexFlags) == 0 && HexNation(hex->hexFlags) != 0;
        if (gHexBrush.nameNumber == 0 && hex->nameNumber != 0) ClearHexName(x, y);
        *hex = gHexBrush;
        RedrawAfterHexEdit(full);
    } else {
        OpenSetHexDataDialog();
    }
    InvalidateScreen(1);
}

void HexDataEditHandler()
{
    int x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, x, y) || !HexAt(x, y)) return;
    gHexDataX = int16_t(x);
    gHexDataY = int16_t(y);
    OpenSetHexDataDialog();
    RedrawAfterHexEdit(true);
}

void SaveScenarioHandler()
{
    FlipToGDI();
    char path[FILE_BOX_PATH_CHARS];
    // Refused before the box opens, so no name is asked for a scenario not written.
    if (ScenarioReadyToSave() && ChooseSaveFile(nullptr, path, FILE_KIND_SCENARIO))
        SaveEditedScenario(path);
    InvalidateScreen(1);
}

void ToggleHexDataOverlayHandler()
{
    ToggleButton(gActiveButton);
    ToggleHexDataOverlay();
}

namespace {

// Before a clear of the whole map: asked only when some hex holds what it takes away.
bool ConfirmClear(uint32_t flags, bool names, int question)
{
    bool any = false;
    for (const auto& row : gHexMap)
        for (const HexRecord& h : row)
            any = any || (h.hexFlags & flags) != 0 || (names && h.nameNumber != 0);
    if (!any) return true;
    const bool yes = AskYesNo(GuiText(question), 1) != 0;
    // The screen comes back whole from under the question, whatever the answer.
    InvalidateScreen(1);
    return yes;
}

} // namespace

void ClearHexDataHandler()
{
    if (!ConfirmClear(~0u, true, TEXT_CLEAR_HEX_DATA)) return;
    ClearScenarioHexData();
    // The name lines went with the hexes: the brush must not paint one of them again.
    gHexBrush.nameNumber = 0;
    RedrawHexDataMap();
}

void ClearVictoryHexes()
{
    if (!ConfirmClear(HEX_VICTORY, false, TEXT_CLEAR_VICTORY_HEXES)) return;
    for (auto& row : gHexMap)
        for (HexRecord& h : row)
            h.hexFlags &= ~HEX_VICTORY;
    RedrawHexDataMap();
}

void ApplyScenarioNationsHandler()
{
    for (int p = 0; p < SCENARIO_PLAYERS; ++p)
        if (gScenarioPlayers[p].nations[0] != 0)
            SetPlayerSlot(p, gScenarioPlayers[p].side, gScenarioPlayers[p].stance);
    if (gMapEditTerrainLabels) ToggleHexDataOverlay();
    DrawAllHexMarkers();
    DrawMapObjects(0, 1);
    InvalidateScreen(1);
    SetGameMode(MODE_EDITOR_MENU, 1);
}

// --- Hex editing ---------------------------------------------------------------------------

void SetHexNation(int column, int row, int nation)
{
    HexRecord* h = HexAt(column, row);
    if (!h) return;
    gHexBrush.hexFlags = SetHexNation(gHexBrush.hexFlags, nation);
    if (int(h->hexFlags & HEX_NATION_MASK) == nation) return;
    h->hexFlags = SetHexNation(h->hexFlags, nation);
    RedrawAfterHexEdit(nation == 0);
}

void SetHexOwner(int column, int row, int owner)
{
    HexRecord* h = HexAt(column, row);
    if (!h || owner < 0 || owner > SCENARIO_PLAYERS) return;
    h->hexFlags = SetHexOwner(h->hexFlags, owner - 1);
    gHexBrush.hexFlags = SetHexOwner(gHexBrush.hexFlags, owner - 1);
    if (owner == 0) return;
    // The side of the owner's slot; an inactive slot gives side 0.
    const bool western = (GetPlayerSide(owner - 1) & 1) != 0;
    for (HexRecord* r : {h, &gHexBrush})
        SetBits(*r, HEX_SIDE | HEX_START_SIDE, western);
}

void SetHexVictoryFlag(int column, int row, bool on)
{
    if (HexRecord* h = HexAt(column, row)) SetBits(*h, HEX_VICTORY, on);
    SetBits(gHexBrush, HEX_VICTORY, on);
}

void SetHexSupplyFlag(int column, int row)
{
    if (HexRecord* h = HexAt(column, row)) SetBits(*h, HEX_SUPPLY, true);
    SetBits(gHexBrush, HEX_SUPPLY, true);
}

void ClearHexSupplyFlag(int column, int row)
{
    if (HexRecord* h = HexAt(column, row)) SetBits(*h, HEX_SUPPLY, false);
    SetBits(gHexBrush, HEX_SUPPLY, false);
}

void SetHexDeploymentPlayer(int column, int row, int player)
{
    if (player < 0 || player >= SCENARIO_PLAYERS) return;
    if (HexRecord* h = HexAt(column, row)) h->hexFlags = SetHexDeployPlayer(h->hexFlags, player);
    gHexBrush.hexFlags = SetHexDeployPlayer(gHexBrush.hexFlags, player);
}

void ClearHexDeploymentPlayer(int column, int row)
{
    if (HexRecord* h = HexAt(column, row)) h->hexFlags = SetHexDeployPlayer(h->hexFlags, -1);
    gHexBrush.hexFlags = SetHexDeployPlayer(gHexBrush.hexFlags, -1);
}

const char* GetHexName(int column, int row)
{
    const HexRecord* h = HexAt(column, row);
    if (!h) return nullptr;
    const int line = NameLine(*h);
    return line >= 0 ? GetText(TEXT_SCENARIO, line) : nullptr;
}

bool IsHexNameUsed(int line)
{
    for (const auto& row : gHexMap)
        for (const HexRecord& h : row)
            if (int(h.nameNumber) == line + 1) return true;
    return false;
}

void SetHexName(int column, int row, const char* text)
{
    HexRecord* h = HexAt(column, row);
    if (!h || !text || !*text) return;
    const int size = int(std::min<size_t>(std::strlen(text), TEXT_MAX_LINE)) + 1;
    const int old = NameLine(*h);
    h->nameNumber = 0;
    int16_t line = -1;
    if (old < 0 || IsHexNameUsed(old))
        line = StoreTextLine(TEXT_SCENARIO, -1, text, size, 1); // a line of its own
    else
        line = StoreTextLine(TEXT_SCENARIO, old, text, size); // its own line, rewritten
    const uint16_t number = uint16_t(line >= 0 ? line + 1 : 0);
    h->nameNumber = number;
    gHexBrush.nameNumber = number;
}

void ClearHexName(int column, int row)
{
    HexRecord* h = HexAt(column, row);
    if (h) {
        const int line = NameLine(*h);
        h->nameNumber = 0;
        if (line >= 0 && !IsHexNameUsed(line)) FreeTextSlot(TEXT_SCENARIO, line);
    }
    gHexBrush.nameNumber = 0;
}

void RedrawAfterHexEdit(bool full)
{
    if (full) {
        // The clean picture is back: no hex of it is shaded any more.
        RestoreMap();
        if (gHexGridOn) DrawHexGrid(0);
    } else {
        RestoreObjectBackBuffers();
    }
    DrawAllHexMarkers();
    DrawMapObjects(1, 1);
    InvalidateScreen(1);
}

namespace {

// The overlay's labels: the deployment player of every hex that has one.
void PrintDeploymentLabels()
{
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x) {
            const int d = HexDeployPlayer(gHexMap[y][x].hexFlags);
            if (d < 0) continue;
            char text[16];
            std::snprintf(text, sizeof text, "%s %d", "", d);
            int cx = 0, cy = 0;
            HexToPixel(x, y, cx, cy);
            PrintXY(cx - GetTextWidth(text) / 2, cy - 3, &gMapView, "%s", text);
        }
}

} // namespace

void RedrawHexDataMap()
{
    // From the clean picture: what the markers showed of hexes since cleared goes.
    RedrawAfterHexEdit(true);
    if (gMapEditTerrainLabels) {
        PrintDeploymentLabels();
        InvalidateScreen(1);
    }
}

void ToggleHexDataOverlay()
{
    gMapEditTerrainLabels = uint8_t(1 - gMapEditTerrainLabels);
    if (gMapEditTerrainLabels) {
        PrintDeploymentLabels();
        InvalidateScreen(1);
        return;
    }
    LoadMapPicture(gMapPictureIndex);
    if (gHexGridOn) DrawHexGrid(0);
    ShadeCurrentTerrain();
}

void DrawHexDataLabel(int column, int row)
{
    if (!gMapEditTerrainLabels) return;
    const HexRecord* h = HexAt(column, row);
    if (!h) return;
    char text[48] = "";
    const int owner = int((h->hexFlags >> 5) & 7);
    if (owner != 0) std::snprintf(text, sizeof text, "p%dside%d ", owner, HexSide(h->hexFlags));
    if (h->hexFlags & HEX_SUPPLY) std::strncat(text, "s ", sizeof text - std::strlen(text) - 1);
    if (h->hexFlags & HEX_VICTORY) std::strncat(text, " vic", sizeof text - std::strlen(text) - 1);
    ShadeHex(column, row, 1);
    int cx = 0, cy = 0;
    HexToPixel(column, row, cx, cy);
    if (text[0]) {
        const int w = GetTextWidth(text);
        CleanObjectOnMap(cx - w / 2, cy - 3, w, 8);
        PrintXY(cx - w / 2, cy - 3, &gMapView, "%s", text);
    } else {
        CleanObjectOnMap(cx - 25, cy - 3, 50, 8);
    }
    InvalidateScreen(1);
}

// --- Set Hex Data (dialog 120) ---------------------------------------------------------------

namespace {

constexpr int HD_COUNTRY_0 = 5000; // country c at 5000 + c - 1, c = 1..19
constexpr int HD_COUNTRIES = 19;   // country 20 has no button
constexpr int HD_NO_COUNTRY = 8000;
constexpr int HD_VICTORY = 200, HD_SUPPLY = 201;
constexpr int HD_OWNER_0 = 100, HD_OWNER_NONE = 104;
constexpr int HD_REACTION_0 = 205, HD_TRIGGER_0 = 206, HD_REACTION_1 = 208, HD_TRIGGER_1 = 209;
constexpr int HD_DEPLOY_0 = 2000, HD_DEPLOY_NONE = 1002;
constexpr int HD_NAME = 1146;
constexpr int HD_OK = 1056;

int CheckedOf(const Dialog& d, int first, int count)
{
    for (int i = 0; i < count; ++i)
        if (d.Checked(first + i)) return i;
    return -1;
}

} // namespace

void OpenSetHexDataDialog()
{
    FlipToGDI();
    const uint8_t shown = ShowMouseCursor();
    RunDialogById(120, SetHexDataDlgProc, nullptr);
    if (shown) HideMouseCursor();
    DrawHexDataLabel(gHexDataX, gHexDataY);
    ForceScreenRedraw();
    // A modal box swallows the release of the button that opened it.
    ClearMouseButtons();
}

bool SetHexDataDlgProc(Dialog& d, DialogMessage message, int id, int)
{
    if (message == DLG_INIT) {
        InitSetHexDataDialog(d);
        return true;
    }
    // Only OK closes it: Esc and the close box are answered and do nothing.
    if (id == HD_OK) {
        ReadSetHexDataDialog(d);
        d.End(0);
    }
    return true;
}

void InitSetHexDataDialog(Dialog& d)
{
    const HexRecord* h = HexAt(gHexDataX, gHexDataY);
    if (!h) return;
    const uint32_t f = h->hexFlags;
    if (const char* name = GetHexName(gHexDataX, gHexDataY)) d.SetText(HD_NAME, name);
    d.SetLimit(HD_NAME, TEXT_MAX_LINE);
    const int nation = HexNation(f);
    d.SetCheck(HD_NO_COUNTRY, nation == 0);
    for (int c = 1; c <= HD_COUNTRIES; ++c)
        d.SetCheck(HD_COUNTRY_0 + c - 1, c == nation);
    const int owner = int((f >> 5) & 7);
    d.SetCheck(HD_OWNER_NONE, owner == 0);
    for (int k = 0; k < 4; ++k)
        d.SetCheck(HD_OWNER_0 + k, owner == k + 1);
    d.SetCheck(HD_SUPPLY, f & HEX_SUPPLY);
    d.SetCheck(HD_REACTION_0, f & HEX_REACTION_ZONE_0);
    d.SetCheck(HD_REACTION_1, f & HEX_REACTION_ZONE_1);
    d.SetCheck(HD_TRIGGER_0, f & HEX_TRIGGER_ZONE_0);
    d.SetCheck(HD_TRIGGER_1, f & HEX_TRIGGER_ZONE_1);
    const int deploy = int((f >> 26) & 7);
    d.SetCheck(HD_DEPLOY_NONE, deploy == 0);
    for (int j = 0; j < 4; ++j)
        d.SetCheck(HD_DEPLOY_0 + j, deploy == j + 1);
    d.SetCheck(HD_VICTORY, f & HEX_VICTORY);
}

void ReadSetHexDataDialog(Dialog& d)
{
    const int x = gHexDataX, y = gHexDataY;
    HexRecord* h = HexAt(x, y);
    if (!h) return;
    gHexBrushActive = 1;
    const std::string name = d.Text(HD_NAME);
    if (!name.empty())
        SetHexName(x, y, name.c_str());
    else
        ClearHexName(x, y);
    for (HexRecord* r : {h, &gHexBrush}) {
        SetBits(*r,
                HEX_REACTION_ZONE_0 | HEX_REACTION_ZONE_1 | HEX_TRIGGER_ZONE_0 | HEX_TRIGGER_ZONE_1,
                false);
        SetBits(*r, HEX_REACTION_ZONE_1, d.Checked(HD_REACTION_1));
        SetBits(*r, HEX_REACTION_ZONE_0, d.Checked(HD_REACTION_0));
        SetBits(*r, HEX_TRIGGER_ZONE_1, d.Checked(HD_TRIGGER_1));
        SetBits(*r, HEX_TRIGGER_ZONE_0, d.Checked(HD_TRIGGER_0));
    }
    const int country = CheckedOf(d, HD_COUNTRY_0, HD_COUNTRIES);
    if (country >= 0) {
        SetHexNation(x, y, country + 1);
    } else {
        // NO COUNTRY, or no button at all: a nation the dialog has no button for (20)
        // is not kept.
        EraseHexMarker(x, y);
        SetHexNation(x, y, 0);
    }
    SetHexVictoryFlag(x, y, d.Checked(HD_VICTORY));
    if (d.Checked(HD_SUPPLY))
        SetHexSupplyFlag(x, y);
    else
        ClearHexSupplyFlag(x, y);
    const int deploy = CheckedOf(d, HD_DEPLOY_0, 4);
    if (deploy >= 0)
        SetHexDeploymentPlayer(x, y, deploy);
    else if (d.Checked(HD_DEPLOY_NONE))
        ClearHexDeploymentPlayer(x, y);
    const int owner = CheckedOf(d, HD_OWNER_0, 4);
    if (owner >= 0)
        SetHexOwner(x, y, owner + 1);
    else if (d.Checked(HD_OWNER_NONE))
        SetHexOwner(x, y, 0);
}

// --- The scenario dialog (114) ---------------------------------------------------------------

namespace {

constexpr int SD_NAME = 1125, SD_HIDDEN = 1166, SD_LOAD_MAP = 6, SD_MAP = 1126, SD_LOAD_DESC = 7,
              SD_DESC = 1128, SD_TURNS = 1009, SD_FIRST_DAY = 7004, SD_MONTH = 1120, SD_DAY = 1119,
              SD_YEAR = 1121, SD_AIR_LEVEL = 1010, SD_NATION_0 = 2000, SD_WESTERN_0 = 7000,
              SD_STANCE_0 = 400, SD_PRESTIGE_0 = 500, SD_AIR_COST_0 = 550, SD_TRIGGER_TURN_0 = 700,
              SD_TRIGGER_PRESTIGE_0 = 702, SD_OFFENSE_0 = 1011, SD_CLIMATE = 1095, SD_SKY = 1090,
              SD_GROUND = 1064, SD_TURN_LIMIT_0 = 600, SD_VICTORY_0 = 1200, SD_LOC_X = 554,
              SD_LOC_Y = 555, SD_CLEAR = 5, SD_LOAD = 3, SD_SAVE = 4, SD_QUIT = 1056;
constexpr int SD_AIR_POINTS[SCENARIO_PLAYERS] = {552, 553, 556, 557};
// A file name field holds 19 characters and the terminator, but the dialog stores only
// names of 1 to 18 characters into it.
constexpr int FILE_NAME_CHARS = 18;

// A list's selection as a byte field: no selection stores 255.
uint8_t ListByte(const Dialog& d, int id)
{
    const int row = d.Selection(id);
    return uint8_t(row < 0 ? 255 : row);
}

void CopyName(char (&field)[SCENARIO_NAME_FIELD], const std::string& text)
{
    // Only a name of 1 to 18 characters replaces the field.
    if (text.empty() || text.size() > size_t(FILE_NAME_CHARS)) return;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), text.size());
}

std::string FieldText(const char (&field)[SCENARIO_NAME_FIELD])
{
    return std::string(field, strnlen(field, sizeof field));
}

void Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Refuse(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    RunMessageDialog("Error", text, false);
}

// The chosen file's name part when it fits a name field; otherwise the user is told
// why and the field keeps what it held.
bool ChosenName(const char* path, char (&name)[FILE_BOX_PATH_CHARS])
{
    if (!GetFileNamePart(path, name, sizeof name) || !name[0]) {
        Refuse("%s is not a file name the scenario can hold.", path);
        return false;
    }
    if (std::strlen(name) > size_t(FILE_NAME_CHARS)) {
        Refuse("The name %s is too long: the scenario holds file names of at most %d "
               "characters. Rename the file and choose it again.",
               name, FILE_NAME_CHARS);
        return false;
    }
    return true;
}

// Load Map: the scenario names its map by a bare name that the game looks up in the
// scenario folder (the user's first, then the game's own), so only a map that this
// lookup finds again is taken.
void ChooseScenarioMap(Dialog& d)
{
    // The map chosen is loaded over the one in memory when the dialog closes.
    if (gMapEditChanged && RunMessageDialog("Load Map", GuiText(TEXT_LOAD_OTHER_MAP), true) != 1)
        return;
    char path[FILE_BOX_PATH_CHARS];
    if (!ChooseOpenFile(nullptr, path, FILE_KIND_MAP)) return;
    char name[FILE_BOX_PATH_CHARS];
    if (!ChosenName(path, name)) return;
    char found[MAX_PATH_CHARS];
    if (!MakeScenarioPath(name, found)[0] || KernelResolveRead(found) != KernelResolveRead(path)) {
        Refuse("The game looks for a scenario's map in its scenario folder, and %s is not "
               "there. Save the map into that folder and choose it from there.",
               name);
        return;
    }
    auto map = std::make_unique<MapRecord>();
    if (!ReadMapFile(name, true, *map)) {
        Refuse("%s is not a map the game can load: %s", name, gLastLoadError);
        return;
    }
    gScenarioMapChanged = 1;
    std::memset(gScenarioMapName, 0, sizeof gScenarioMapName);
    std::memcpy(gScenarioMapName, name, std::strlen(name));
    d.SetText(SD_MAP, FieldText(gScenarioMapName));
}

// Load Desc: the chosen text becomes the scenario's description, written beside the
// scenario when it is saved; its name is shown in the box.
void ChooseScenarioDescription(Dialog& d)
{
    char path[FILE_BOX_PATH_CHARS];
    if (!ChooseOpenFile(nullptr, path, FILE_KIND_TEXT)) return;
    char name[FILE_BOX_PATH_CHARS];
    if (!ChosenName(path, name)) return;
    uint32_t size = 0;
    const LoadedFile text = LoadDataFileOwned(path, FOLDER_FULL_PATH, &size, TEXT_FILE_MAX_BYTES);
    if (!text) {
        Refuse("%s cannot be read: %s.", name, DataFileRefusal());
        return;
    }
    std::memset(gScenarioDescription, 0, sizeof gScenarioDescription);
    std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s",
                  reinterpret_cast<const char*>(text.get()));
    std::memset(gScenarioDescName, 0, sizeof gScenarioDescName);
    std::memcpy(gScenarioDescName, name, std::strlen(name));
    d.SetText(SD_DESC, FieldText(gScenarioDescName));
}

// The loaded scenario's own description, so that a later save writes that text and not
// one left from another scenario.
void TakeScenarioDescription(const char* path)
{
    uint8_t userFile = 0;
    const std::unique_ptr<char[], FreeDeleter> text(LoadScenarioDescription(path, &userFile));
    std::memset(gScenarioDescription, 0, sizeof gScenarioDescription);
    if (text) std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s", text.get());
}

const char* const kSideNames[2] = {"Eastern Side", "Western Side"};
const char* const kLimitRows[3] = {"Brilliant", "Norm", "Minor"};

} // namespace

const char* CheckScenarioEditorDialog(const Dialog& d, int* badField)
{
    // The date and the turns first: the days a month has depend on its month and year,
    // and every turn the scenario names must come within its total.
    const DialogNumberField first[] = {
        {SD_TURNS, "Total Turns", TOTAL_TURNS_RANGE.low, TOTAL_TURNS_RANGE.high},
        {SD_MONTH, "Month", 1, 12},
        {SD_YEAR, "Year", 1, 127},
    };
    if (const char* why = CheckDialogNumbers(d, first, badField)) return why;
    const long turns = DialogNumber(d, SD_TURNS);
    const int month = int(DialogNumber(d, SD_MONTH)), year = int(DialogNumber(d, SD_YEAR));
    const int days = DaysInMonth(month, year);
    char daysWhy[64];
    std::snprintf(daysWhy, sizeof daysWhy, "month %d of year %d has %d days", month, year, days);
    char turnsWhy[64];
    std::snprintf(turnsWhy, sizeof turnsWhy, "no later than the %ld Total Turns", turns);

    std::vector<DialogNumberField> fields = {
        {SD_DAY, "Day", 1, days, daysWhy},
        {SD_AIR_LEVEL, "Starting Air Level", 0, 100},
    };
    for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
        const std::string player = " of Player " + std::to_string(p + 1);
        // The army budget and the base air points as the sides screen gives them.
        fields.push_back({SD_PRESTIGE_0 + p, "Starting Prestige" + player, ARMY_BUDGET_RANGE.low,
                          ARMY_BUDGET_RANGE.high});
        fields.push_back({SD_AIR_POINTS[p], "Max Air Points" + player, BASE_AIR_POINTS_RANGE.low,
                          BASE_AIR_POINTS_RANGE.high});
    }
    for (int side = 0; side < 2; ++side) {
        const std::string of = std::string(" of the ") + kSideNames[side];
        fields.push_back({SD_AIR_COST_0 + side, "Air Cost" + of, 0, 255});
        fields.push_back({SD_TRIGGER_TURN_0 + side, "Turn Trigger Ends" + of, 0, turns, turnsWhy});
        fields.push_back({SD_TRIGGER_PRESTIGE_0 + side, "Trigger Prestige" + of, 0, 32767});
    }
    for (int i = 0; i < 3; ++i) {
        fields.push_back(
            {SD_TURN_LIMIT_0 + i, std::string(kLimitRows[i]) + " # Turns", 0, turns, turnsWhy});
        fields.push_back({SD_VICTORY_0 + i, std::string(kLimitRows[i]) + " # Victory", 0, 255});
    }
    // The place of the scenario's mark on the scenario screen, whose map is the screen.
    const char* screen = "the mark stands on the 800 x 600 scenario screen";
    fields.push_back({SD_LOC_X, "Location x", 0, SCREEN_WIDTH - 1, screen});
    fields.push_back({SD_LOC_Y, "Location y", 0, SCREEN_HEIGHT - 1, screen});
    return CheckDialogNumbers(d, fields, badField);
}

bool ScenarioReadyToSave()
{
    // The scenario editor's own check first: what it would not let through its save
    // screen is not written from here either.
    if (const int16_t problem = ValidateScenario()) {
        Refuse("The scenario is not saved: %s", GuiText(problem));
        return false;
    }
    // What the game would refuse to load is not written.
    if (!CheckScenarioHeader(gScenarioHeader)) {
        char why[sizeof gLastLoadError];
        std::snprintf(why, sizeof why, "%s", gLastLoadError);
        Refuse("The scenario is not saved: %s. Set it in the scenario dialog first.", why);
        return false;
    }
    return true;
}

uint8_t SaveEditedScenario(char* path)
{
    if (!ScenarioReadyToSave()) return 0;
    char why[FILE_BOX_PATH_CHARS + 64];
    if (!WriteEditorScenario(path, why, sizeof why)) {
        Refuse("%s", why);
        return 0;
    }
    char name[FILE_BOX_PATH_CHARS];
    if (!GetFileNamePart(path, name, sizeof name)) std::snprintf(name, sizeof name, "%s", path);
    char text[FILE_BOX_PATH_CHARS + 64];
    FormatSavedText(text, sizeof text, name);
    // The words of the editor's save screen, in the box this screen's refusals use.
    RunMessageDialog("Saved", text, false);
    return 1;
}

void OpenScenarioEditorDialog()
{
    FlipToGDI();
    const uint8_t shown = ShowMouseCursor();
    // Only a load made in the dialog brings its map in when it closes: a game played or
    // a scenario opened before leaves the map that is being edited as it is.
    gScenarioJustLoaded = 0;
    sScenarioCleared = 0;
    RunDialogById(114, ScenarioEditorDlgProc, nullptr);
    if (shown) HideMouseCursor();
    if (gScenarioJustLoaded || gScenarioMapChanged) {
        gScenarioJustLoaded = 0;
        gScenarioMapChanged = 0;
        if (LoadMapFile(gScenarioMapName, true)) {
            gMapEditChanged = 0;
        } else {
            // The map in memory stays, its picture restored, and the user is told.
            char why[sizeof gLastLoadError];
            std::snprintf(why, sizeof why, "%s", gLastLoadError);
            gMapPictureIndex = -1;
            LoadMapPicture(gMapRecord.mapPicture);
            Refuse("The scenario's map %s cannot be loaded (%s); the map shown stays.",
                   FieldText(gScenarioMapName).c_str(), why);
        }
        if (gHexGridOn) DrawHexGrid(0);
        RedrawAllHexes();
        DrawAllHexMarkers();
        DrawMapObjects(1, 1);
        InvalidateScreen(1);
    } else if (sScenarioCleared) {
        // The map stays, without the marks and the units the scenario took with it.
        RedrawHexDataMap();
    }
    sScenarioCleared = 0;
    ForceScreenRedraw();
    ClearMouseButtons();
}

void ClearEditedScenario()
{
    // The map stays in memory and on screen, so the scenario keeps naming it.
    char map[sizeof gScenarioMapName];
    std::memcpy(map, gScenarioMapName, sizeof map);
    ClearScenarioUnits();
    // Its settings are a new scenario's, which the dialog's QUIT takes as they stand.
    ResetScenarioSettings();
    std::memcpy(gScenarioMapName, map, sizeof map);
    // The names went with the scenario: the brush names none of them any more.
    gHexBrush.nameNumber = 0;
}

bool ScenarioHasDescription(const Dialog& d)
{
    return !d.Text(SD_NAME).empty();
}

bool ScenarioEditorDlgProc(Dialog& d, DialogMessage message, int id, int)
{
    if (message == DLG_INIT) {
        InitScenarioEditorDialog(d, true);
        return true;
    }
    char path[FILE_BOX_PATH_CHARS];
    int bad = 0;
    switch (id) {
    case SD_LOAD:
        // The scenario loaded, and its map when the dialog closes, replace those in
        // memory.
        if (EditorWorkUnsaved() &&
            RunMessageDialog("Load Scenario", GuiText(TEXT_OPEN_OTHER_SCENARIO), true) != 1)
            break;
        if (ChooseOpenFile(nullptr, path, FILE_KIND_SCENARIO)) {
            if (LoadScenarioFile(path, false, false)) {
                TakeScenarioDescription(path);
                // A name the brush carries is a line of the table the load replaced.
                gHexBrush.nameNumber = 0;
                // The scenario with its own description is the one on disk.
                MarkScenarioSaved();
            } else {
                char why[sizeof gLastLoadError];
                std::snprintf(why, sizeof why, "%s", gLastLoadError);
                Refuse("The scenario cannot be loaded: %s", why);
            }
            InitScenarioEditorDialog(d, false);
        }
        break;
    case SD_SAVE:
        if (!ScenarioHasDescription(d)) {
            RunMessageDialog("Error", "You must describe scenario before save.", false);
            break;
        }
        if (const char* why = CheckScenarioEditorDialog(d, &bad)) {
            RunMessageDialog("Error", why, false);
            d.SetFocus(bad);
            break;
        }
        if (ChooseSaveFile(nullptr, path, FILE_KIND_SCENARIO)) {
            ReadScenarioEditorDialog(d);
            SaveEditedScenario(path);
            d.SetText(SD_DESC, FieldText(gScenarioDescName));
        }
        break;
    case SD_CLEAR:
        if (RunMessageDialog("Clear Scenario", GuiText(TEXT_CLEAR_SCENARIO), true) != 1) break;
        ClearEditedScenario();
        sScenarioCleared = 1;
        InitScenarioEditorDialog(d, false);
        break;
    case SD_LOAD_MAP:
        ChooseScenarioMap(d);
        break;
    case SD_LOAD_DESC:
        ChooseScenarioDescription(d);
        break;
    case SD_QUIT:
    case DLG_IDCANCEL:
        // A value the game would refuse to load keeps the dialog open on that field. Esc
        // leaves as QUIT does, but there the refusal asks whether to leave without the
        // values typed, so the dialog can always be left.
        if (const char* why = CheckScenarioEditorDialog(d, &bad)) {
            char question[512];
            std::snprintf(question, sizeof question,
                          "%s Leave the dialog without keeping the values typed into it?", why);
            if (id == DLG_IDCANCEL && RunMessageDialog("Scenario", question, true) == 1) {
                d.End(0);
                break;
            }
            if (id == SD_QUIT) RunMessageDialog("Error", why, false);
            d.SetFocus(bad);
            break;
        }
        ReadScenarioEditorDialog(d);
        d.End(0);
        break;
    default:
        break;
    }
    return true;
}

void InitScenarioEditorDialog(Dialog& d, bool fillLists)
{
    ScenarioHeader& s = gScenarioHeader;
    if (fillLists) {
        for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
            for (int k = 0; k < SCENARIO_NATIONS; ++k) {
                const int id = SD_NATION_0 + 5 * p + k;
                d.AddItem(id, "None");
                for (int c = 1; c <= MAX_COUNTRY; ++c)
                    d.AddItem(id, gCountryNames[c]);
            }
            for (const char* stance : gStanceNames)
                d.AddItem(SD_STANCE_0 + p, stance);
        }
        for (const char* w : gWeatherNames)
            d.AddItem(SD_SKY, w);
        for (const char* c : gClimateNames)
            d.AddItem(SD_CLIMATE, c);
        d.AddItem(SD_GROUND, GuiText(TEXT_GROUND_FIRST));
        d.AddItem(SD_GROUND, GuiText(TEXT_GROUND_FIRST + 1));
        d.SetLimit(SD_MAP, FILE_NAME_CHARS);
        d.SetLimit(SD_DESC, FILE_NAME_CHARS);
        d.SetLimit(SD_NAME, TEXT_MAX_LINE);
    }
    // A scenario without a name shows none, not the name of the one it replaced.
    const char* name = s.nameText >= 0 && s.nameText < TEXT_TABLE_LINES
                           ? GetText(TEXT_SCENARIO, s.nameText)
                           : nullptr;
    d.SetText(SD_NAME, name ? name : "");
    d.SetCheck(SD_HIDDEN, s.hidden == 1);
    d.SetText(SD_MAP, FieldText(s.mapName));
    d.SetText(SD_DESC, FieldText(s.descName));
    d.SetInt(SD_TURNS, s.totalTurns);
    d.SetCheck(SD_FIRST_DAY, s.firstTurnDay != 0);
    d.SetInt(SD_MONTH, s.month);
    d.SetInt(SD_DAY, s.day);
    d.SetInt(SD_YEAR, s.year);
    d.SetInt(SD_AIR_LEVEL, s.startAirSupremacy);
    for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
        const ScenarioPlayer& pl = s.players[p];
        // A value outside its list selects nothing.
        for (int k = 0; k < SCENARIO_NATIONS; ++k)
            d.SetSelection(SD_NATION_0 + 5 * p + k, pl.nations[k]);
        d.SetCheck(SD_WESTERN_0 + p, pl.side != 0);
        d.SetSelection(SD_STANCE_0 + p, pl.stance);
        d.SetInt(SD_PRESTIGE_0 + p, pl.startPrestige);
        d.SetInt(SD_AIR_POINTS[p], pl.baseAirPoints);
    }
    for (int side = 0; side < 2; ++side) {
        d.SetInt(SD_AIR_COST_0 + side, s.airCost[side]);
        d.SetInt(SD_TRIGGER_TURN_0 + side, s.triggerEndTurn[side]);
        d.SetInt(SD_TRIGGER_PRESTIGE_0 + side, s.triggerPrestige[side]);
        d.SetCheck(SD_OFFENSE_0 + side, s.offense[side] == 1);
    }
    d.SetSelection(SD_CLIMATE, s.climate);
    d.SetSelection(SD_SKY, s.startWeather);
    d.SetSelection(SD_GROUND, s.groundCondition);
    for (int i = 0; i < 3; ++i) {
        d.SetInt(SD_TURN_LIMIT_0 + i, s.turnLimit[i]);
        d.SetInt(SD_VICTORY_0 + i, s.victoryHexes[i]);
    }
    d.SetInt(SD_LOC_X, s.players[0].locationX);
    d.SetInt(SD_LOC_Y, s.players[0].locationY);
}

void ReadScenarioEditorDialog(Dialog& d)
{
    ScenarioHeader& s = gScenarioHeader;
    for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
        ScenarioPlayer& pl = s.players[p];
        for (int k = 0; k < SCENARIO_NATIONS; ++k)
            pl.nations[k] = ListByte(d, SD_NATION_0 + 5 * p + k);
        pl.stance = ListByte(d, SD_STANCE_0 + p);
        pl.startPrestige = int32_t(DialogNumber(d, SD_PRESTIGE_0 + p));
        pl.side = d.Checked(SD_WESTERN_0 + p) ? 1 : 0;
        pl.baseAirPoints = int16_t(DialogNumber(d, SD_AIR_POINTS[p]));
    }
    for (int side = 0; side < 2; ++side) {
        s.offense[side] = d.Checked(SD_OFFENSE_0 + side) ? 1 : 0;
        s.airCost[side] = uint8_t(DialogNumber(d, SD_AIR_COST_0 + side));
        s.triggerEndTurn[side] = uint8_t(DialogNumber(d, SD_TRIGGER_TURN_0 + side));
        s.triggerPrestige[side] = int16_t(DialogNumber(d, SD_TRIGGER_PRESTIGE_0 + side));
    }
    s.hidden = d.Checked(SD_HIDDEN) ? 1 : 0;
    const std::string name = d.Text(SD_NAME);
    if (!name.empty()) {
        const int size = int(std::min<size_t>(name.size(), TEXT_MAX_LINE)) + 1;
        // The name is line 0 of the scenario texts: the list shows that line as the
        // title and the save keeps it, whatever line the header named before.
        const int16_t line = StoreTextLine(TEXT_SCENARIO, 0, name.c_str(), size);
        if (line >= 0) s.nameText = line;
    }
    CopyName(s.mapName, d.Text(SD_MAP));
    CopyName(s.descName, d.Text(SD_DESC));
    s.startWeather = ListByte(d, SD_SKY);
    s.climate = ListByte(d, SD_CLIMATE);
    s.groundCondition = ListByte(d, SD_GROUND);
    s.day = int16_t(DialogNumber(d, SD_DAY));
    s.month = int16_t(DialogNumber(d, SD_MONTH));
    s.year = int16_t(DialogNumber(d, SD_YEAR));
    s.players[0].locationX = int16_t(DialogNumber(d, SD_LOC_X));
    s.players[0].locationY = int16_t(DialogNumber(d, SD_LOC_Y));
    s.totalTurns = uint8_t(DialogNumber(d, SD_TURNS));
    s.startAirSupremacy = uint8_t(DialogNumber(d, SD_AIR_LEVEL));
    for (int i = 0; i < 3; ++i) {
        s.turnLimit[i] = uint8_t(DialogNumber(d, SD_TURN_LIMIT_0 + i));
        s.victoryHexes[i] = uint8_t(DialogNumber(d, SD_VICTORY_0 + i));
    }
    s.firstTurnDay = d.Checked(SD_FIRST_DAY) ? 1 : 0;
}

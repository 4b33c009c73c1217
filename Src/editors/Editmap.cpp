// The map editor: terrain and road painting, its dialogs and its file boxes.
#include "editors/Editmap.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/Files.h"
#include "data/Map.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/editmenu.h"
#include "editors/Filedlg.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "gamefile/Map.h"
#include "platform/Dialog.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Mainscrn.h"

uint16_t gMapEditTerrain = 0;
int32_t gMapEditRoadMode = 0;
uint8_t gMapEditTerrainLabels = 0;
uint8_t gRoadEraseKey = 0;
int16_t gRoadAnchorX = -1;
int16_t gRoadAnchorY = -1;
int16_t gMapPictureList[MAP_PICTURE_CHOICES] = {};
int16_t gEditorListCount = 0;
int16_t gMapPictureChoice = 0;
uint8_t gMapEditChanged = 0;

namespace {

void PrintModeLabels()
{
    if (gMapEditRoadMode != 1) {
        PrintInElement(1, "%s", "MAP EDIT TERRAIN");
        PrintInElement(3, "Current Terrain = %s", TerrainName(gMapEditTerrain));
    } else {
        PrintInElement(1, "%s", "MAP EDIT ROAD");
        DrawElement(3);
    }
}

// The label of a hex: its terrain's name centred on the hex centre, in the room a hex
// has between its sides. A name too wide for it goes on two lines at its space, and a
// word still too wide is cut short with a full stop, so no label reaches a neighbour.
constexpr int LABEL_ROOM = 46;
constexpr int LABEL_LINE_HEIGHT = 12;

struct LabelLine {
    std::string text;
    int left = 0, top = 0, width = 0;
};

std::string FitLabelWord(std::string word)
{
    if (GetTextWidth(word.c_str()) <= LABEL_ROOM) return word;
    while (word.size() > 1 && GetTextWidth((word + ".").c_str()) > LABEL_ROOM)
        word.pop_back();
    return word + ".";
}

int LabelLines(int x, int y, const char* name, LabelLine (&lines)[2])
{
    int cx = 0, cy = 0;
    HexToPixel(x, y, cx, cy);
    const std::string whole = name;
    int count = 1;
    lines[0].text = whole;
    const size_t space = whole.find(' ');
    if (GetTextWidth(whole.c_str()) > LABEL_ROOM && space != std::string::npos) {
        lines[0].text = FitLabelWord(whole.substr(0, space));
        lines[1].text = FitLabelWord(whole.substr(space + 1));
        count = 2;
    } else {
        lines[0].text = FitLabelWord(whole);
    }
    for (int i = 0; i < count; ++i) {
        LabelLine& l = lines[i];
        l.width = GetTextWidth(l.text.c_str());
        l.left = cx - l.width / 2;
        // One line stands where a label always stood; two share the middle of the hex.
        l.top = count == 1 ? cy - 3 : cy - 9 + LABEL_LINE_HEIGHT * i;
    }
    return count;
}

// The labels are printed into the map picture, which scrolls under the button column:
// a label that would stand under a button (or within a few pixels of one) at the
// scroll the labels were laid out for is left out of the picture, and the labels are
// laid out again whenever the map is drawn at another scroll.
constexpr int COLUMN_MARGIN = 2;
int16_t sLabelScrollX = 0, sLabelScrollY = 0;

bool LineUnderColumn(const LabelLine& l, int scrollX, int scrollY)
{
    const int left = gViewLeft + l.left - scrollX, top = gViewTop + l.top - scrollY;
    const int right = left + l.width, bottom = top + LABEL_LINE_HEIGHT;
    for (const HotspotRecord& h : gMapEditorButtons) {
        if (h.flags == HOTSPOT_END) break;
        if (!(h.flags & HOTSPOT_VISIBLE)) continue;
        if (left <= h.rect.right + COLUMN_MARGIN && right >= h.rect.left - COLUMN_MARGIN &&
            top <= h.rect.bottom + COLUMN_MARGIN && bottom >= h.rect.top - COLUMN_MARGIN)
            return true;
    }
    return false;
}

bool LabelUnderColumn(int x, int y, const char* name, int scrollX, int scrollY)
{
    if (!name[0]) return false;
    LabelLine lines[2];
    const int count = LabelLines(x, y, name, lines);
    for (int i = 0; i < count; ++i)
        if (LineUnderColumn(lines[i], scrollX, scrollY)) return true;
    return false;
}

void PrintLabelText(int x, int y, const char* name)
{
    if (!name[0] || LabelUnderColumn(x, y, name, sLabelScrollX, sLabelScrollY)) return;
    LabelLine lines[2];
    const int count = LabelLines(x, y, name, lines);
    SetTextColour(TEXT_COLOUR_DEFAULT);
    for (int i = 0; i < count; ++i)
        PrintXY(lines[i].left, lines[i].top, &gMapView, "%s", lines[i].text.c_str());
}

void PrintLabel(int x, int y)
{
    PrintLabelText(x, y, TerrainName(GetHexTerrain(x, y)));
}

// Takes a hex's label out of the picture and leaves the hex as the shading has it.
void EraseLabel(int x, int y)
{
    const char* name = TerrainName(GetHexTerrain(x, y));
    if (!name[0]) return;
    // Lit, the hex is the clean copy: the label's place is put back from it, with the
    // marks the hex carries, and the hex darkened again if it was.
    int cx = 0, cy = 0;
    HexToPixel(x, y, cx, cy);
    bool dark = false;
    for (int py = cy - 2; py < cy + 2; ++py)
        for (int px = cx - 2; px < cx + 2; ++px)
            for (int ch = 0; ch < 3; ++ch)
                dark = dark || IsPixelShaded(ch, px, py);
    ShadeHex(x, y, 1);
    LabelLine lines[2];
    const int count = LabelLines(x, y, name, lines);
    for (int i = 0; i < count; ++i)
        CleanObjectOnMap(lines[i].left, lines[i].top, lines[i].width, LABEL_LINE_HEIGHT);
    DrawHexMarker(x, y);
    DrawEditorHexMarks(x, y);
    if (dark) ShadeHex(x, y, 0);
}

// The labels follow a scroll: those the column leaves free come back, those it now
// covers go.
void FollowScrollWithLabels()
{
    if (!gMapEditTerrainLabels || gMapEditRoadMode == 1) return;
    if (gScrollX == sLabelScrollX && gScrollY == sLabelScrollY) return;
    const int oldX = sLabelScrollX, oldY = sLabelScrollY;
    sLabelScrollX = gScrollX;
    sLabelScrollY = gScrollY;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x) {
            const char* name = TerrainName(GetHexTerrain(x, y));
            const bool was = LabelUnderColumn(x, y, name, oldX, oldY);
            const bool now = LabelUnderColumn(x, y, name, gScrollX, gScrollY);
            if (was && !now)
                PrintLabelText(x, y, name);
            else if (!was && now)
                EraseLabel(x, y);
        }
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void RelabelPaintedHex(int x, int y)
{
    const int16_t old = GetHexTerrain(x, y);
    if (old == int16_t(gMapEditTerrain)) return;
    ShadeHex(x, y, 1);
    const char* oldName = TerrainName(old);
    LabelLine lines[2];
    if (oldName[0]) {
        const int count = LabelLines(x, y, oldName, lines);
        for (int i = 0; i < count; ++i)
            CleanObjectOnMap(lines[i].left, lines[i].top, lines[i].width, LABEL_LINE_HEIGHT);
    }
    PrintLabelText(x, y, TerrainName(gMapEditTerrain));
    InvalidateScreen(1);
}

MapHex* HexAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= MAX_MAP_COLUMNS || y >= MAX_MAP_ROWS) return nullptr;
    return &gMapRecord.hexes[y][x];
}

// Dialog 117.
bool SelectTerrainDlgProc(Dialog& d, DialogMessage message, int id, int)
{
    if (message == DLG_INIT) return true;
    if (id >= 5000 && id < 5000 + TERRAIN_COUNT) {
        gMapEditTerrain = uint16_t(id - 5000);
        return true;
    }
    // OK, Cancel, Esc and the close box only close it: a terrain chosen stays chosen.
    if (id == DLG_IDOK || id == DLG_IDCANCEL) d.End(0);
    return true;
}

// Dialog 119: the 32 pictures as rows, no free text, so a row is always chosen.
bool ChooseMapDlgProc(Dialog& d, DialogMessage message, int id, int)
{
    constexpr int COMBO = 1064;
    if (message == DLG_INIT) {
        for (int i = 0; i < gEditorListCount; ++i) {
            char row[16];
            std::snprintf(row, sizeof row, "map %d", int(gMapPictureList[i]));
            d.AddItem(COMBO, row);
        }
        d.SetSelection(COMBO, 0);
        return true;
    }
    if (id == DLG_IDOK || id == DLG_IDCANCEL) {
        // Cancel applies the row as OK does; the row is the picture number.
        const int row = GetComboSelection(d, COMBO);
        gMapPictureChoice = int16_t(row >= 0 && row < gEditorListCount ? gMapPictureList[row] : 0);
        d.End(0);
    }
    return true;
}

} // namespace

HotspotRecord gMapEditorButtons[MAP_EDITOR_BUTTONS + 1] = {
    EditorColumnButton(610, 632, 0, EDITOR_BUTTON, FACE_TERRAIN, 127, ChooseTerrainButton, nullptr),
    EditorColumnButton(610, 632, 1, EDITOR_BUTTON, FACE_SAVE, 128, SaveMapButton, nullptr),
    EditorColumnButton(610, 632, 2, EDITOR_BUTTON, FACE_LOAD, 129, LoadMapButton, nullptr),
    EditorColumnButton(610, 632, 3, EDITOR_BUTTON, FACE_MAP_PICTURE, 130, ChooseMapImageButton,
                       nullptr),
    EditorColumnButton(610, 632, 4, EDITOR_BUTTON, FACE_LABELS, 131, ToggleTerrainLabelsButton,
                       nullptr),
    EditorColumnButton(610, 632, 5, EDITOR_BUTTON, FACE_CLEAR_ROADS, 134, ClearAllRoadsButton,
                       nullptr),
    EditorColumnButton(610, 632, 6, EDITOR_BUTTON, FACE_FILL, 133, FillMapWithTerrainButton,
                       nullptr),
    EditorColumnButton(610, 632, 7, EDITOR_BUTTON, FACE_ROAD_MODE, 132, ToggleRoadModeButton,
                       nullptr),
    EditorColumnUnused(610, 632, 8),
    EditorColumnUnused(610, 632, 9),
    EditorColumnUnused(610, 632, 10),
    EditorColumnUnused(610, 632, 11),
    EditorColumnUnused(610, 632, 12),
    EditorColumnButton(610, 632, 13, EDITOR_BUTTON, FACE_BACK, 135, MapEditorBackButton, nullptr),
    MapAreaHotspot(HOTSPOT_ACTIVE, MapEditorMapMouse, nullptr, MapEditorMapMouse),
    HOTSPOT_TABLE_END,
};

const char* TerrainName(int terrain)
{
    // The terrain is a misc026 line number: a value the table cannot hold names nothing.
    if (terrain < 0 || terrain >= TEXT_TABLE_LINES) return "";
    const char* name = GetText(TEXT_MISC, terrain);
    return name ? name : "";
}

void EnterMapEditor()
{
    SetGameMode(MODE_EDIT_MAP, 1);
    SetShadeCallback(ShadeCurrentTerrain);
    InvalidateScreen(1);
}

void InitMapEditor()
{
    gRoadEraseKey = 0;
    SetHotspotList(gMapEditorButtons);
    ClearMouseButtons();
    RestoreObjectBackBuffers();
    // The grid stays on for as long as the editor runs.
    if (!gHexGridOn) {
        gHexGridOn = 1;
        DrawHexGrid(0);
    }
    // The view the editor was left in comes back: other screens show the map plainly.
    if (gMapEditRoadMode == 1) {
        DrawAllRoads(); // the roads on the bare picture, as the road button shows them
    } else {
        ShadeCurrentTerrain();
        if (gMapEditTerrainLabels) RedrawMapEditorView();
    }
}

void DrawMapEditorScreen()
{
    if (gRedrawBackground) {
        DrawMainBar();
        // The elements print only once the backdrop is no longer being redrawn.
        gRedrawBackground = 0;
        if (gMapEditRoadMode != 1) ShowHexTerrainInfo();
    }
    FollowScrollWithLabels();
    if (gRedrawAll || gBufferScrollX[gBackBufferIndex] != gScrollX ||
        gBufferScrollY[gBackBufferIndex] != gScrollY) {
        gBufferScrollX[gBackBufferIndex] = gScrollX;
        gBufferScrollY[gBackBufferIndex] = gScrollY;
        DrawMapView(gScrollX, gScrollY, 1);
    }
    // Every full frame goes to one buffer of the flip chain, and a scroll shows them in
    // turn: the mode's labels are printed into each, not only into the one drawn when
    // the backdrop was.
    PrintModeLabels();
}

int32_t MapEditorWndProc(const WindowMessage& m)
{
    gLastMessage = m.type;
    switch (m.type) {
    case WM_DESTROY:
        EndProgramFromEditor();
        return 0;
    case WM_KEY_DOWN:
        if (m.key == KEY_SHIFT) gRoadEraseKey = 1;
        // Esc and F12 end the program; with work not saved they ask first.
        if (m.key == KEY_ESCAPE || m.key == KEY_F12) EndProgramFromEditor();
        return 0;
    case WM_KEY_UP:
        if (m.key == KEY_SHIFT) gRoadEraseKey = 0;
        return 0;
    case WM_MOUSE_MOVE:
        gMouseX = m.x;
        gMouseY = m.y;
        if (!scanbuttons(SCAN_MOUSE_MOVE, gMouseX, gMouseY) && gLastActiveButton != -1) {
            DrawElement(2);
            PrintModeLabels();
            SetHoverHotspot(-1);
            gLastActiveButton = -1;
        }
        return 0;
    case WM_LEFT_DOWN:
        // The click runs at the press, so that a drag over the map paints.
        gMouseButtonDown = 1;
        scanbuttons(SCAN_LEFT_UP, gMouseX, gMouseY);
        return 0;
    case WM_LEFT_UP:
        gMouseButtonDown = 0;
        return 0;
    case WM_RIGHT_DOWN:
        gRightButtonDown = 1;
        scanbuttons(SCAN_RIGHT_DOWN, gMouseX, gMouseY);
        return 0;
    case WM_RIGHT_UP:
        gRightButtonDown = 0;
        return 0;
    default:
        // Activation keeps its shared handling; key commands do nothing here.
        if (m.type == WM_ACTIVATE) return DefaultWndProc(m);
        return 0;
    }
}

void MapEditorMapMouse()
{
    HideFloatingText();
    if (gMouseButtonDown)
        PaintHex();
    else
        ShowHexTerrainInfo();
}

void PaintHex()
{
    int x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, x, y)) return;
    MapHex* hex = HexAt(x, y);
    if (!hex) return;
    if (gMapEditRoadMode != 1) {
        if (gMapEditTerrainLabels)
            RelabelPaintedHex(x, y);
        else
            ShadeHex(x, y, 1);
        if (hex->terrain != int16_t(gMapEditTerrain)) gMapEditChanged = 1;
        hex->terrain = int16_t(gMapEditTerrain);
        gRedrawAll = 1;
        ShowHexTerrainInfo();
        return;
    }
    if (gRoadAnchorX != -1 && gRoadAnchorY != -1) {
        if (gRoadEraseKey) {
            RemoveRoadLink(gRoadAnchorX, gRoadAnchorY, x, y);
        } else if (DrawRoadSegment(gRoadAnchorX, gRoadAnchorY, x, y)) {
            MapHex* anchor = HexAt(gRoadAnchorX, gRoadAnchorY);
            const int16_t out = HexDirection(gRoadAnchorX, gRoadAnchorY, x, y);
            const int16_t back = HexDirection(x, y, gRoadAnchorX, gRoadAnchorY);
            if (anchor && out >= 0 && out < 8 && back >= 0 && back < 8) {
                anchor->roads = uint8_t(anchor->roads | (1u << out));
                hex->roads = uint8_t(hex->roads | (1u << back));
                gMapEditChanged = 1;
            }
        }
    }
    gRoadAnchorX = int16_t(x);
    gRoadAnchorY = int16_t(y);
    gRedrawAll = 1;
}

void ShowHexTerrainInfo()
{
    int x = 0, y = 0;
    if (!ScreenToHex(gMouseX, gMouseY, x, y)) return;
    PrintInElement(2, " %s (%d,%d)", TerrainName(GetHexTerrain(x, y)), x, y);
    // The hex's line spans the top bar under the mode's labels at its two ends, which
    // its ground has just covered: they are printed again over it.
    PrintModeLabels();
}

void ShadeCurrentTerrain()
{
    gRedrawAll = 1;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            ShadeHex(x, y, GetHexTerrain(x, y) == int16_t(gMapEditTerrain) ? 1 : 0);
}

bool DrawRoadSegment(int x1, int y1, int x2, int y2)
{
    if (HexDistance(x1, y1, x2, y2) != 1) return false;
    int ax = 0, ay = 0, bx = 0, by = 0;
    HexToPixel(x1, y1, ax, ay);
    HexToPixel(x2, y2, bx, by);
    // Two pixels wide each way, so that a road reads over any terrain at full scale.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            DrawLineOnSurface(gMapSurface, ax + dx, ay + dy, bx + dx, by + dy);
    return true;
}

void RemoveRoadLink(int x1, int y1, int x2, int y2)
{
    if (HexDistance(x1, y1, x2, y2) != 1) return;
    MapHex* a = HexAt(x1, y1);
    MapHex* b = HexAt(x2, y2);
    const int16_t out = HexDirection(x1, y1, x2, y2);
    const int16_t back = HexDirection(x2, y2, x1, y1);
    if (!a || !b || out < 0 || out > 7 || back < 0 || back > 7) return;
    if ((a->roads & (1u << out)) || (b->roads & (1u << back))) gMapEditChanged = 1;
    a->roads = uint8_t(a->roads & ~(1u << out));
    b->roads = uint8_t(b->roads & ~(1u << back));
    DrawAllRoads();
}

void DrawAllRoads()
{
    LoadMapPicture(gMapPictureIndex);
    if (gHexGridOn) DrawHexGrid(0);
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x) {
            const MapHex* hex = HexAt(x, y);
            if (!hex) continue;
            for (int d = 0; d < 8; ++d) {
                if (d == 2 || d == 6 || !(hex->roads & (1u << d))) continue;
                int nx = x, ny = y;
                if (StepHex(d, nx, ny) && IsHexOnMap(nx, ny)) DrawRoadSegment(x, y, nx, ny);
            }
        }
    InvalidateScreen(1);
}

void RedrawMapEditorView()
{
    if (!gMapEditTerrainLabels) {
        LoadMapPicture(gMapPictureIndex);
        if (gHexGridOn) DrawHexGrid(0);
        ShadeCurrentTerrain();
        return;
    }
    sLabelScrollX = gScrollX;
    sLabelScrollY = gScrollY;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            PrintLabel(x, y);
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

void ListMapImages()
{
    // Only the pictures the data set holds are offered: a picture is there when its
    // first tile is.
    gEditorListCount = 0;
    for (int16_t i = 0; i < MAP_PICTURE_CHOICES; ++i) {
        char name[32], path[MAX_PATH_CHARS];
        MapTileName(i, 0, 0, name, sizeof name);
        if (KernelFileExists(MakeMapPath(name, path))) gMapPictureList[gEditorListCount++] = i;
    }
}

void ChooseTerrainButton()
{
    FlipToGDI();
    const uint8_t shown = ShowMouseCursor();
    RunDialogById(117, SelectTerrainDlgProc, nullptr);
    if (shown) HideMouseCursor();
    // Under the labels the picture comes back clean first (the labels of the old
    // shading go with it), then its grid, the new terrain's shading and the labels, as
    // the editor draws them on entry.
    if (gMapEditTerrainLabels) {
        RestoreMap();
        if (gHexGridOn) DrawHexGrid(0);
    }
    ShadeCurrentTerrain();
    if (gMapEditTerrainLabels) RedrawMapEditorView();
    gRedrawBackground = 1;
    InvalidateScreen(1);
    ClearMouseButtons();
}

void LoadMapButton()
{
    FlipToGDI();
    char path[FILE_BOX_PATH_CHARS];
    if (ChooseOpenFile(nullptr, path, FILE_KIND_MAP)) {
        if (LoadMapFile(path, false)) {
            gMapEditChanged = 0;
            // The loaded map shows at once: its picture, grid, roads and shading.
            gMapPictureIndex = -1;
            LoadMapPicture(gMapRecord.mapPicture);
            if (gMapEditRoadMode == 1)
                DrawAllRoads();
            else
                RedrawMapEditorView();
        }
        InvalidateScreen(1);
    }
    // Whatever the box's outcome, it swallowed the release of the button.
    ClearMouseButtons();
}

uint8_t WriteEditedMapFile(const char* path)
{
    if (gMapPictureIndex >= 0) gMapRecord.mapPicture = gMapPictureIndex;
    return WriteMapFile(path);
}

void SaveMapButton()
{
    FlipToGDI();
    char path[FILE_BOX_PATH_CHARS];
    if (ChooseSaveFile(nullptr, path, FILE_KIND_MAP)) {
        const char* cut = std::strrchr(path, '\\');
        const char* file = cut ? cut + 1 : path;
        if (std::strlen(file) + 1 > sizeof gScenarioMapName) {
            // A scenario names its map in a field of 20 characters: a longer name could
            // never be chosen for one, so it is not written.
            AskYesNoFormatted(0, "%s %s", file, GuiText(TEXT_MAP_NAME_TOO_LONG));
        } else if (WriteEditedMapFile(path)) {
            gMapEditChanged = 0;
            char text[FILE_BOX_PATH_CHARS + 64];
            FormatSavedText(text, sizeof text, file);
            AskYesNoFormatted(0, "%s", text);
        } else {
            AskYesNoFormatted(0, "%s %s", file, GuiText(TEXT_MAP_NOT_WRITTEN));
        }
    }
    gRedrawBackground = 1;
    InvalidateScreen(1);
    // Whatever the box's outcome, it swallowed the release of the button.
    ClearMouseButtons();
}

void ChooseMapImageButton()
{
    ListMapImages();
    if (gEditorListCount == 0) return;
    FlipToGDI();
    const uint8_t shown = ShowMouseCursor();
    RunDialogById(119, ChooseMapDlgProc, nullptr);
    if (shown) HideMouseCursor();
    // A picture that does not load leaves the map and its picture as they were.
    const int16_t before = gMapPictureIndex;
    if (!LoadMapPicture(gMapPictureChoice)) {
        ClearMouseButtons();
        return;
    }
    if (gMapPictureChoice != before) gMapEditChanged = 1;
    if (gHexGridOn) DrawHexGrid(0);
    ShadeCurrentTerrain();
    if (gMapEditTerrainLabels) RedrawMapEditorView();
    InvalidateScreen(1);
    ClearMouseButtons();
}

void ToggleTerrainLabelsButton()
{
    ToggleButton(gActiveButton);
    gMapEditTerrainLabels = uint8_t(1 - gMapEditTerrainLabels);
    if (!gMapEditTerrainLabels) RestoreMap();
    RedrawMapEditorView();
    InvalidateScreen(1);
}

namespace {

// True when some hex of the map passes the test.
template <class Test> bool AnyMapHex(Test test)
{
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            if (const MapHex* hex = HexAt(x, y); hex && test(*hex)) return true;
    return false;
}

// Before a change of the whole map, which cannot be taken back: the question, and the
// screen whole again after it. The prompt's loop took the release of the button.
bool ConfirmWholeMapChange(const char* question)
{
    const bool yes = AskYesNoFormatted(1, "%s", question) != 0;
    ClearMouseButtons();
    gRedrawBackground = 1;
    InvalidateScreen(1);
    return yes;
}

} // namespace

void ClearAllRoadsButton()
{
    // Asked only when there is a road to lose.
    if (!AnyMapHex([](const MapHex& h) { return h.roads != 0; })) return;
    if (!ConfirmWholeMapChange(GuiText(TEXT_REMOVE_ROADS))) return;
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            if (MapHex* hex = HexAt(x, y)) hex->roads = 0;
    gMapEditChanged = 1;
    DrawAllRoads();
}

void FillMapWithTerrainButton()
{
    const int16_t terrain = int16_t(gMapEditTerrain);
    // Asked only when some hex has another terrain, which the fill would replace.
    if (AnyMapHex([terrain](const MapHex& h) { return h.terrain != terrain; })) {
        char question[256];
        FormatTextLine(question, sizeof question, GuiText(TEXT_FILL_MAP), "s",
                       "Fill the whole map with %s? This cannot be undone.",
                       TerrainName(gMapEditTerrain));
        if (!ConfirmWholeMapChange(question)) return;
        gMapEditChanged = 1;
    }
    for (int y = 0; y < gMapRows; ++y)
        for (int x = 0; x < gMapColumns; ++x)
            if (MapHex* hex = HexAt(x, y)) {
                hex->terrain = terrain;
                ShadeHex(x, y, 1);
            }
    InvalidateScreen(1);
}

void ToggleRoadModeButton()
{
    ToggleButton(gActiveButton);
    if (gMapEditRoadMode == 1) {
        gMapEditRoadMode = 0;
        RedrawMapEditorView();
    } else {
        gMapEditRoadMode = 1;
        DrawAllRoads();
    }
    gRedrawBackground = 1;
}

void MapEditorBackButton()
{
    SetGameMode(MODE_EDITOR_MENU, 1);
}

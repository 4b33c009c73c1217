// The file screens (MODE_SAVE_GAME, MODE_LOAD_GAME and MODE_SAVE_SCENARIO): the list of
// saves of one kind from the save folder, the title of the selected one, the name and
// title entries and the calls into the saved-game module.
#include "shell/Loadsave.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <strings.h>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "gamefile/Savegame.h"
#include "gamefile/Scenario.h"
#include "ground/Alloc.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Hotspot.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "platform/Kernel.h"
#include "platform/Platform.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "shell/ShellHooks.h"
#include "shell/Forces.h"
#include "shell/Init.h"
#include "shell/Mainmenu.h"

FolderEntry gSaveList[SAVE_LIST_CAPACITY];
int16_t gSaveListCount = 0;
int16_t gSaveListTop = 0;
int16_t gSaveSelected = -1;
uint8_t gSaveMode = 0;
int32_t gSaveScreenReturnMode = MODE_START_MENU;
int32_t gReturnMode = 0;
uint32_t gSaveClickTime = 0;

namespace {

// The editor's save that could not be written (the file name follows).
constexpr const char* SCENARIO_NOT_WRITTEN = "could not be written; the old file is kept.";
constexpr int PANEL_X = 194, PANEL_Y = 78;
constexpr int ROW_TEXT_DX = 19, ROW_TEXT_DY = 2;
// Why a listed file cannot be read or written: its name does not fit a path.
constexpr const char* kNameTooLong = "its name is too long for a path of the save folder";
// The most a file name takes of a message's line on this screen; a longer one is cut
// as the rows cut it, so that the message's words after it still show.
constexpr int NAME_IN_MESSAGE_WIDTH = 300;
// Room kept clear at a row's right end, before the scroll groove.
constexpr int ROW_TEXT_RIGHT_MARGIN = 6;
// The frame laid over the row under the pointer.
constexpr int SAVE_ROW_HIGHLIGHT_IMAGE = 1;
// What the screen keeps of its own between messages; each opening starts afresh.
struct LoadSaveScreenState {
    int16_t editRow = -1; // the row whose name is being typed, -1 none
    // While the title of a new save is typed, the row keeps the name just given.
    int16_t namedRow = -1;
    char namedRowText[MAX_PATH_CHARS] = "";
};
LoadSaveScreenState gLoadSaveScreen;
constexpr int TITLE_LABEL_HEIGHT = 18;

bool Editor()
{
    return gInEditor != 0;
}

int ListedKind()
{
    return gSaveKind;
}

char* KindPath(const char* name, char* out)
{
    return ListedKind() == SAVE_KIND_SCENARIO ? MakeUserScenPath(name, out)
                                              : MakeSavePath(name, out);
}

// True when no file of that name is in the listed kind's folder, or the player agreed
// to replace it.
bool MayReplace(const char* fileName)
{
    char path[MAX_PATH_CHARS];
    if (!KernelFileExists(KindPath(fileName, path))) return true;
    return AskYesNoFormatted(1, "%s %s", FitSaveName(fileName, NAME_IN_MESSAGE_WIDTH).c_str(),
                             GuiText(TEXT_REPLACE_FILE_QUESTION)) != 0;
}

// The title box's element and the row background's: the start menu's pair when the
// screen returns there, the map's otherwise (one rectangle, the backdrop saved at
// the screen's opening).
int TitleElement()
{
    return gReturnMode == MODE_START_MENU ? 101 : 102;
}

int RowBackElement()
{
    return gReturnMode == MODE_START_MENU ? 103 : 104;
}

// Erases a row back to the saved backdrop: the row background's element is laid over
// the row for the repaint and put back in its place.
void DrawSaveRowBackground(int16_t index)
{
    if (index < 0 || index >= SAVE_LIST_ROWS) return;
    const HotspotRect& r = gLoadSaveButtons[size_t(index)].rect;
    const int element = RowBackElement();
    const ScreenElement home = kScreenElementLayout[size_t(element)];
    SetScreenElementRect(element, r.left, r.top, r.right + 1, r.bottom + 1);
    DrawElement(element);
    SetScreenElementRect(element, home.x1, home.y1, home.x2, home.y2);
}

} // namespace

std::string FitSaveName(const char* name, int width)
{
    const std::string whole = name ? name : "";
    if (GetTextWidth(whole.c_str()) <= width) return whole;
    const size_t dot = whole.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && whole.size() - dot <= size_t(SAVE_EXTENSION_SLOT);
    const std::string ext = hasExtension ? whole.substr(dot) : "";
    const std::string stem = whole.substr(0, whole.size() - ext.size());
    // The longest start of the stem that fits with the marker and the extension.
    size_t fits = 0, over = stem.size();
    while (fits + 1 < over) {
        const size_t mid = (fits + over) / 2;
        if (GetTextWidth((stem.substr(0, mid) + "..." + ext).c_str()) <= width)
            fits = mid;
        else
            over = mid;
    }
    return stem.substr(0, fits) + "..." + ext;
}

namespace {

void DrawSaveListRow(int16_t index)
{
    const int entry = gSaveListTop + index;
    if (index < 0 || index >= SAVE_LIST_ROWS || entry >= gSaveListCount) return;
    const HotspotRect& r = gLoadSaveButtons[size_t(index)].rect;
    const FolderEntry& e = gSaveList[entry];
    // Every name is drawn inside its row, left of the scroll groove, so that one longer
    // than the row never runs over the panel or into the rows below it.
    SurfaceView column;
    SetBackSurfaceView(&column, r.left + ROW_TEXT_DX, r.top, r.right - ROW_TEXT_RIGHT_MARGIN,
                       r.bottom);
    const int width = r.right - ROW_TEXT_RIGHT_MARGIN - (r.left + ROW_TEXT_DX);
    // The line being typed is bounded by its entry and shown as it stands, cursor and all.
    std::string text;
    if (index == gLoadSaveScreen.editRow && gTextEntryOpen)
        text = std::string(gTextEntryBuffer) + "_";
    else if (index == gLoadSaveScreen.namedRow && gLoadSaveScreen.namedRowText[0])
        text = FitSaveName(gLoadSaveScreen.namedRowText, width);
    else
        text = FitSaveName(e.name, width);
    SetTextColour(entry == gSaveSelected ? 11 : 9);
    PrintXY(0, ROW_TEXT_DY, &column, "%s", text.c_str());
    SetTextColour(0);
}

// The title, wrapped inside the box a few pixels in from its well, with a shadow so it
// reads over the map that shows through a translucent panel. The box is erased first:
// a shorter title must not leave the end of a longer one.
void DrawSaveTitleBox(int16_t)
{
    const HotspotRect& r = gLoadSaveButtons[LS_TITLE_BOX].rect;
    DrawElement(TitleElement());
    const bool titleEntry = gTextEntryOpen && gLoadSaveScreen.editRow < 0 && gSaveMode;
    const bool nameEntry = gTextEntryOpen && gLoadSaveScreen.editRow >= 0 && gSaveMode;
    const char* text = titleEntry ? gTextEntryBuffer : gSaveTitle;
    // The name entry explains itself in the box; the title entry is labelled over what
    // is typed, so the player knows which field takes his keys. An entry that is full
    // says so, since the keys typed past its end are not taken. An empty load list says
    // why OK cannot load; the save at the end of an e-mail turn says what it is for.
    std::string label = nameEntry    ? GuiText(TEXT_NAME_ENTRY_HINT)
                        : titleEntry ? GuiText(TEXT_TITLE_ENTRY_LABEL)
                                     : "";
    if ((nameEntry || titleEntry) && gTextEntryLength >= gTextEntryMaxLength) {
        char full[PROMPT_TEXT_CHARS + 1];
        FormatTextLine(full, sizeof full, GuiText(TEXT_ENTRY_FULL), "d",
                       "No more fits: at most %d characters.", int(gTextEntryMaxLength));
        label += nameEntry ? " " : "\n";
        label += full;
    }
    if (!gTextEntryOpen && !gSaveMode && gSaveListCount == 0) label = GuiText(TEXT_NOTHING_TO_LOAD);
    if (!gTextEntryOpen && gSaveMode && gEmailGame && !Editor()) {
        char heading[PROMPT_TEXT_CHARS * 2];
        const char* name =
            IsValidPlayer(gCurrentPlayer) ? gEmailGameInfo.names[gCurrentPlayer] : "";
        FormatTextLine(heading, sizeof heading, GuiText(TEXT_EMAIL_SAVE_HEADING), "sd",
                       "End of %s's turn %d. Save it and send the file to the next player.", name,
                       int(gTurnNumber));
        label = heading;
    }
    int textTop = 0;
    if ((titleEntry || !gTextEntryOpen) && !label.empty()) {
        const TextRect wrap{0, 0, r.right - r.left - 12, 600};
        int w = 0, h = 0;
        MeasureText(label.c_str(), &w, &h, nullptr, &wrap);
        textTop = std::max(TITLE_LABEL_HEIGHT, h + 5);
    }
    SurfaceView shadow, box;
    SetBackSurfaceView(&shadow, r.left + 7, r.top + 6, r.right - 5, r.bottom - 4);
    SetBackSurfaceView(&box, r.left + 6, r.top + 5, r.right - 6, r.bottom - 5);
    if (!label.empty()) {
        SetTextColour(TEXT_COLOUR_BLACK);
        DrawTextInRect(0, 0, label.c_str(), &shadow, 0);
        SetTextColour(11);
        DrawTextInRect(0, 0, label.c_str(), &box, 0);
    }
    if (nameEntry) {
        SetTextColour(0);
        return;
    }
    SetBackSurfaceView(&shadow, r.left + 7, r.top + 6 + textTop, r.right - 5, r.bottom - 4);
    SetBackSurfaceView(&box, r.left + 6, r.top + 5 + textTop, r.right - 6, r.bottom - 5);
    SetTextColour(TEXT_COLOUR_BLACK);
    DrawTextInRect(0, 0, titleEntry ? (std::string(text) + "_").c_str() : text, &shadow, 0);
    SetTextColour(9);
    DrawTextInRect(0, 0, titleEntry ? (std::string(text) + "_").c_str() : text, &box, 0);
    SetTextColour(0);
}

void UpdateSaveListButtons()
{
    for (int16_t i = 0; i < SAVE_LIST_ROWS; ++i) {
        const bool shown = gSaveListTop + i < gSaveListCount;
        uint16_t& f = gLoadSaveButtons[size_t(i)].flags;
        f = uint16_t(shown ? (f | HOTSPOT_ACTIVE | HOTSPOT_VISIBLE)
                           : (f & ~(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE)));
    }
}

void ClearSaveSelection()
{
    gSaveSelected = -1;
    gLoadSaveScreen.editRow = -1;
    SetListButtonActive(gLoadSaveButtons.data(), LS_OK, false);
    gSaveTitle[0] = 0;
}

void Redraw()
{
    gRedrawBackground = 1;
    DrawLoadSaveScreen();
}

// Where the screen goes after a save.
int32_t AfterSaveMode()
{
    if (Editor()) return gLastGameMode;
    if (gEmailGame) return MODE_START_MENU;
    return gReturnMode;
}

void ReportSavedAndLeave(const char* fileName)
{
    const int32_t back = AfterSaveMode();
    char text[MAX_PATH_CHARS + 64];
    FormatSavedText(text, sizeof text, FitSaveName(fileName, NAME_IN_MESSAGE_WIDTH).c_str());
    AskYesNoFormatted(0, "%s", text);
    gRedrawBackground = 1;
    SetGameMode(back, 1);
}

uint8_t WriteSave(const char* fileName)
{
    char path[MAX_PATH_CHARS];
    MakeSavePath(fileName, path);
    // A listed file whose name is too long for a path of the save folder cannot be
    // reached: the path maker leaves no path, which would name no file at all.
    if (!*path)
        LoadFail("saved game: %s", kNameTooLong);
    else if (SaveGameFile(path, ListedKind() == SAVE_KIND_CAMPAIGN,
                          ListedKind() == SAVE_KIND_EMAIL))
        return 1;
    ReportSaveFailed(fileName);
    return 0;
}

void EchoName(const char*)
{
    Redraw();
}

void EchoTitle(const char*)
{
    Redraw();
}

// The button of the file screen under a point (list rows to Cancel), -1 none.
int16_t ButtonAt(int x, int y)
{
    for (int16_t i = 0; i <= LS_CANCEL; ++i) {
        const HotspotRect& r = gLoadSaveButtons[size_t(i)].rect;
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
    }
    return -1;
}

// What a click that ended the name entry does: on the edited row it is Enter; on the
// scroll arrows, the title box or OK the entry goes on; Cancel leaves the screen; any
// other place ends the entry without saving.
enum class EntryClick { FINISH, CONTINUE, CANCEL, END };

EntryClick NameEntryClick(int16_t editRow)
{
    const int16_t button = ButtonAt(gDeferredClickX, gDeferredClickY);
    if (button >= LS_ROW_0 && button < LS_ROW_0 + SAVE_LIST_ROWS)
        return button == editRow ? EntryClick::FINISH : EntryClick::END;
    if (button == LS_SCROLL_UP || button == LS_SCROLL_DOWN || button == LS_TITLE_BOX ||
        button == LS_OK)
        return EntryClick::CONTINUE;
    if (button == LS_CANCEL) return EntryClick::CANCEL;
    return EntryClick::END;
}

// The slot that plays after the one that wrote an e-mail save: the save is written at
// the end of a turn with its writer marked done, so the next active slot not yet done
// plays, or the first active slot when every slot has played (a new turn follows).
// A save whose writer is not marked done resumes that writer's own turn.
int16_t EmailSlotOnTurn(bool* turnEnded)
{
    *turnEnded = false;
    if (gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS &&
        gPlayerTable[gCurrentPlayer].active && !gPlayerTable[gCurrentPlayer].done)
        return gCurrentPlayer;
    *turnEnded = true;
    const int from = gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS ? gCurrentPlayer : -1;
    for (int i = from + 1; i < MAX_PLAYERS; ++i)
        if (gPlayerTable[i].active == 1 && !gPlayerTable[i].done) return int16_t(i);
    for (int i = 0; i < MAX_PLAYERS; ++i)
        if (gPlayerTable[i].active == 1) return int16_t(i);
    return -1;
}

// After an e-mail save is loaded: the start menu comes up with the e-mail flag set (its
// entry clears the flag, so it is set after), the player on turn gives his name, and
// play goes on with his turn. A refused name drops the e-mail game on the start menu.
uint8_t GoOnWithEmailGame()
{
    gRedrawAll = 1;
    SetGameMode(MODE_START_MENU, 1);
    gEmailGame = 1;
    bool turnEnded = false;
    const int16_t slot = EmailSlotOnTurn(&turnEnded);
    if (slot < 0 || !EditPlayerName(slot)) {
        gEmailGame = 0;
        gRedrawAll = 1;
        gRedrawBackground = 1;
        if (gGameMode != MODE_START_MENU) SetGameMode(MODE_START_MENU, 1);
        return 0;
    }
    gRedrawAll = 1;
    if (turnEnded)
        EndPlayerTurn(MADE_HERE); // the next player's between-turns screen, or a new turn
    else
        SetGameMode(MODE_MAIN_MAP, 1);
    return 1;
}

constexpr HotspotRow kRows{.first = HotspotEdges(229, 240, 556, 259),
                           .stepY = 27,
                           .flags = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW |
                                    HOTSPOT_POST_DRAW,
                           .shape = 262,
                           .calls = {.preDraw = DrawSaveRowBackground,
                                     .postDraw = DrawSaveListRow,
                                     .click = ClickSaveListRow,
                                     .hover = HoverSaveList}};

} // namespace

std::array<HotspotRecord, LOAD_SAVE_ENTRIES + 1> gLoadSaveButtons = {{
    kRows[0],
    kRows[1],
    kRows[2],
    kRows[3],
    kRows[4],
    kRows[5],
    kRows[6],
    kRows[7],
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, HotspotEdges(556, 233, 574, 243), 110, -1,
                {.click = ScrollSaveListUp, .hover = HoverSaveList}),
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, HotspotEdges(556, 434, 574, 444), 109, -1,
                {.click = ScrollSaveListDown, .hover = HoverSaveList}),
    MakeHotspot(HOTSPOT_POST_DRAW, HotspotEdges(230, 99, 547, 211), -1, -1,
                {.postDraw = DrawSaveTitleBox, .hover = HoverSaveList}),
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, HotspotEdges(513, 470, 539, 496), 98, TEXT_SAVE,
                {.click = ConfirmSaveListRow, .hover = HoverSaveList}),
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, HotspotEdges(552, 470, 578, 496), 88,
                TEXT_BACK_TO_PREVIOUS, {.click = LeaveLoadSaveScreen, .hover = HoverSaveList}),
    MakeHotspot(0, HOTSPOT_FULL_SCREEN, -1, -1, {.hover = HoverSaveList}),
    HOTSPOT_TABLE_END,
}};

void SortSaveList()
{
    const int first = gSaveMode ? 1 : 0;
    for (int i = first; i < gSaveListCount; ++i)
        for (int j = first; j + 1 < gSaveListCount - (i - first); ++j)
            if (strcasecmp(gSaveList[j].name ? gSaveList[j].name : "",
                           gSaveList[j + 1].name ? gSaveList[j + 1].name : "") > 0)
                std::swap(gSaveList[j], gSaveList[j + 1]);
}

void BuildSaveFileList(int kind, bool newList)
{
    if (kind < 0 || kind >= SAVE_KIND_COUNT) return;
    if (newList || gSaveMode) {
        FreeFolderList(gSaveList, SAVE_LIST_CAPACITY);
        for (FolderEntry& e : gSaveList)
            e.isNew = 0;
        gSaveListCount = 0;
        if (gSaveMode) {
            const char* label = GuiText(TEXT_NEW_FILE);
            const size_t n = std::strlen(label) + 1;
            gSaveList[0].name = static_cast<char*>(GAME_CALLOC(uint32_t(n), 1));
            if (gSaveList[0].name) std::memcpy(gSaveList[0].name, label, n);
            gSaveList[0].isNew = 1;
            gSaveListCount = 1;
        }
    }
    char pattern[SAVE_EXTENSION_SLOT + 2] = "*";
    std::strncat(pattern, gSaveExtensions[kind], SAVE_EXTENSION_SLOT);
    const char* folder = kind == SAVE_KIND_SCENARIO ? gUserScenDir : gSaveDir;
    // The capacity left after the entries already listed (an appended kind).
    const int room = SAVE_LIST_CAPACITY - gSaveListCount;
    if (room > 0) {
        const int found = ListFolder(gSaveList + gSaveListCount, room, folder, pattern, false);
        if (found > 0) gSaveListCount = int16_t(gSaveListCount + found);
    }
    SortSaveList();
    char path[MAX_PATH_CHARS];
    for (int i = 0; i < gSaveListCount; ++i) {
        FolderEntry& e = gSaveList[i];
        if (e.isNew || !e.name || (e.attributes & KFILE_ATTR_FOLDER)) continue;
        std::free(e.title);
        e.title = nullptr;
        if (kind == SAVE_KIND_SCENARIO)
            MakeUserScenPath(e.name, path);
        else
            MakeSavePath(e.name, path);
        // The reader's copy is new[]-allocated; the list's titles are freed with free().
        char* title = ReadSaveTitle(path);
        if (!title) continue;
        e.title = static_cast<char*>(GAME_CALLOC(SAVE_TITLE_BYTES, 1));
        if (e.title) std::memcpy(e.title, title, SAVE_TITLE_BYTES - 1);
        delete[] title;
    }
    gSaveListTop = 0;
    UpdateSaveListButtons();
    gSaveKind = kind;
}

const char* GetSelectedSaveName(bool stripExtension)
{
    static char name[MAX_PATH_CHARS];
    if (gSaveSelected < 0 || gSaveSelected >= gSaveListCount) return nullptr;
    const FolderEntry& e = gSaveList[gSaveSelected];
    if (e.isNew || !e.name) return nullptr;
    std::snprintf(name, sizeof name, "%s", e.name);
    if (stripExtension) {
        char* dot = std::strrchr(name, '.');
        if (dot) *dot = 0;
    }
    return name;
}

namespace {

// The selected entry's own title, or null for none, a folder or a file without one.
const char* SelectedEntryTitle()
{
    if (gSaveSelected < 0 || gSaveSelected >= gSaveListCount) return nullptr;
    const FolderEntry& e = gSaveList[gSaveSelected];
    if (e.isNew || (e.attributes & KFILE_ATTR_FOLDER) || !e.title || !e.title[0]) return nullptr;
    return e.title;
}

} // namespace

const char* GetSelectedSaveTitle()
{
    const char* title = SelectedEntryTitle();
    return title ? title : GuiText(TEXT_NO_TITLE);
}

void InitLoadSaveScreen()
{
    SetHotspotList(gLoadSaveButtons.data());
    gActiveButton = -1;
    const int32_t previous = gLastGameMode;
    if (previous == MODE_WAIT || previous == MODE_PROMPT || previous == MODE_TEXT_ENTRY ||
        previous == MODE_MESSAGE_BOX) {
        if (previous == MODE_MESSAGE_BOX) BuildSaveFileList(gSaveKind, true);
        return;
    }
    gLoadSaveScreen = {};
    // The map's floating label would stand over the panel, and the entry last hovered
    // belonged to the screen before.
    HideFloatingText();
    gLastActiveButton = -1;
    const int16_t okText = gGameMode == MODE_SAVE_GAME   ? TEXT_SAVE
                           : gGameMode == MODE_LOAD_GAME ? TEXT_LOAD
                                                         : TEXT_SAVE_SCENARIO;
    gLoadSaveButtons[LS_OK].textId = okText;
    // The preview: the map under a translucent copy of the panel, or the panel alone
    // when the screen was opened from the start menu.
    const bool fromStart = gReturnMode == MODE_START_MENU || previous == MODE_START_MENU;
    if (!fromStart) {
        DrawMapView(gScrollX, gScrollY, 0);
        DrawAnimationLayer();
    }
    SaveScreenBackground();
    if (fromStart)
        DrawShape(&gSavedScreenView, &gShapesLoadsave, 0, PANEL_X, PANEL_Y);
    else {
        DrawShapeImageBlended(&gSavedScreenView, &gShapesLoadsave, 0, PANEL_X, PANEL_Y, 60);
        // The description, the file list and the buttons on the panel's own slots at
        // full strength: nothing of the map shows behind a name.
        static constexpr PanelWellRect kWells[] = {{206, 88, 593, 510}};
        DrawPanelPictureWells(&gSavedScreenView, &gShapesLoadsave, 0, PANEL_X, PANEL_Y, kWells);
    }
    gSaveScreenReturnMode = previous == MODE_OPTIONS_MENU && !Editor() ? gReturnMode : previous;
    gSaveMode = gGameMode == MODE_LOAD_GAME ? 0 : 1;
    if (Editor())
        BuildSaveFileList(SAVE_KIND_SCENARIO, true);
    else if (gEmailGame)
        BuildSaveFileList(SAVE_KIND_EMAIL, true);
    else if (!gSaveMode) {
        BuildSaveFileList(SAVE_KIND_SAV, true);
        BuildSaveFileList(SAVE_KIND_CAMPAIGN, false);
        gSaveKind = SAVE_KIND_SAV;
    } else
        BuildSaveFileList(gCampaignGame ? SAVE_KIND_CAMPAIGN : SAVE_KIND_SAV, true);
    ClearSaveSelection();
    gSaveListTop = 0;
    UpdateSaveListButtons();
    gRedrawBackground = 1;
}

void DrawLoadSaveScreen()
{
    if (gRedrawBackground) {
        RestoreScreenBackground();
        gRedrawBackground = 0;
    }
    DrawHotspotTable(gLoadSaveButtons.data());
    DrawSaveTitleBox(LS_TITLE_BOX);
    DrawHoveredRowFrame();
}

// The kind of the selected entry, from its extension (the load list holds two kinds).
int SelectedKind()
{
    const char* name = GetSelectedSaveName(false);
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    if (dot)
        for (int k = 0; k < SAVE_KIND_COUNT; ++k)
            if (strcasecmp(dot, gSaveExtensions[k]) == 0) return k;
    return gSaveKind;
}

void ClickSaveListRow()
{
    const int16_t row = gActiveButton;
    if (row < 0 || row >= SAVE_LIST_ROWS || gSaveListTop + row >= gSaveListCount) return;
    const int16_t previous = gSaveSelected;
    gSaveSelected = int16_t(row + gSaveListTop);
    SetListButtonActive(gLoadSaveButtons.data(), LS_OK, true);
    const uint32_t now = timeGetTime();
    const bool quick = now - gSaveClickTime <= DOUBLE_CLICK_MS;
    gSaveClickTime = now;
    // A selection without a title clears it: the title entry then starts empty.
    const char* title = SelectedEntryTitle();
    std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%s", title ? title : "");
    Redraw();
    if (gSaveMode) {
        gLoadSaveScreen.editRow = row;
        const FolderEntry& e = gSaveList[gSaveSelected];
        if (!e.isNew && previous == gSaveSelected && !Editor()) {
            // A second click on a save writes over it, keeping its title, once the
            // player has said that it may.
            char name[MAX_PATH_CHARS];
            std::snprintf(name, sizeof name, "%s", e.name);
            if (!MayReplace(name)) {
                Redraw();
                return;
            }
            if (WriteSave(name)) {
                ReportSavedAndLeave(name);
                return;
            }
            Redraw();
            return;
        }
        SaveGameFromScreen();
        return;
    }
    if (previous == gSaveSelected && quick) LoadSelectedGame();
}

void SaveGameFromScreen()
{
    char name[MAX_PATH_CHARS] = "";
    const uint8_t saved = EnterSaveName();
    if (saved) {
        const char* shown = GetSelectedSaveName(false);
        std::snprintf(name, sizeof name, "%s", shown ? shown : "");
    }
    SetListButtonActive(gLoadSaveButtons.data(), LS_OK, gSaveSelected >= 0);
    SetListButtonActive(gLoadSaveButtons.data(), LS_CANCEL, true);
    if (gGameMode != MODE_SAVE_GAME && gGameMode != MODE_SAVE_SCENARIO) return;
    if (saved) {
        ReportSavedAndLeave(gTextEntryBuffer);
        return;
    }
    Redraw();
}

uint8_t EnterSaveName()
{
    if (gSaveSelected < 0) return 0;
    const char* current = GetSelectedSaveName(true);
    // The editor's name goes into a 20-byte field with its terminator.
    const int16_t limit = Editor() ? SAVE_NAME_CHARS - 1 : SAVE_NAME_CHARS;
    char typed[SAVE_NAME_CHARS + 1];
    std::snprintf(typed, sizeof typed, "%.*s", SAVE_NAME_CHARS, current ? current : "");
    const int16_t editRow = gLoadSaveScreen.editRow;
    for (;;) {
        InputText(limit, 1, typed, EchoName);
        std::snprintf(typed, sizeof typed, "%.*s", SAVE_NAME_CHARS, gTextEntryBuffer);
        if (gTextEntryCancelled) {
            gLoadSaveScreen.editRow = -1;
            ClearSaveSelection();
            Redraw();
            return 0;
        }
        if (gTextEntryClickedAway) {
            const EntryClick click = NameEntryClick(editRow);
            // The click is spent here: nothing replays it.
            gTextEntryClickedAway = 0;
            gDeferredClickMsg = 0;
            if (click == EntryClick::CONTINUE) continue;
            if (click != EntryClick::FINISH) {
                gLoadSaveScreen.editRow = -1;
                if (click == EntryClick::CANCEL) {
                    LeaveLoadSaveScreen();
                    return 0;
                }
                Redraw();
                return 0;
            }
        }
        // A name with nothing before its extension names no file: the player is told,
        // and the entry opens again.
        const char* stemEnd = std::strrchr(typed, '.');
        if ((stemEnd ? stemEnd - typed : long(std::strlen(typed))) > 0) break;
        Redraw();
        ShowRefusal(GuiText(TEXT_SAVE_NAME_NEEDED));
        Redraw();
    }
    gLoadSaveScreen.editRow = -1;
    char* dot = std::strrchr(typed, '.');
    if (dot) *dot = 0;
    if (!typed[0]) return 0;
    char fileName[MAX_PATH_CHARS];
    std::snprintf(fileName, sizeof fileName, "%s%s", typed, gSaveExtensions[gSaveKind]);
    // A name that is there already replaces that file only when the player says so.
    if (!MayReplace(fileName)) {
        Redraw();
        return 0;
    }
    if (Editor()) {
        char path[MAX_PATH_CHARS];
        MakeUserScenPath(fileName, path);
        char why[MAX_PATH_CHARS + 64];
        if (!WriteEditorScenario(path, why, sizeof why)) {
            AskYesNoFormatted(0, "%s", why);
            Redraw();
            return 0;
        }
        std::snprintf(gTextEntryBuffer, sizeof gTextEntryBuffer, "%s", fileName);
        return 1;
    }
    gLoadSaveScreen.namedRow = editRow;
    std::snprintf(gLoadSaveScreen.namedRowText, sizeof gLoadSaveScreen.namedRowText, "%s",
                  fileName);
    const uint8_t titled = EnterSaveTitle();
    gLoadSaveScreen.namedRow = -1;
    gLoadSaveScreen.namedRowText[0] = 0;
    if (!titled) return 0;
    const char* old = GetSelectedSaveName(false);
    char oldName[MAX_PATH_CHARS] = "";
    if (old) std::snprintf(oldName, sizeof oldName, "%s", old);
    // Written first: the file the row named goes only once the new one is safely there,
    // and not at all when it is the same file.
    if (!WriteSave(fileName)) return 0;
    if (oldName[0] && strcasecmp(oldName, fileName) != 0) {
        char path[MAX_PATH_CHARS];
        KernelDeleteFile(KindPath(oldName, path));
    }
    std::snprintf(gTextEntryBuffer, sizeof gTextEntryBuffer, "%s", fileName);
    return 1;
}

uint8_t EnterSaveTitle()
{
    gLoadSaveScreen.editRow = -1;
    InputText(SAVE_TITLE_CHARS, 0, gSaveTitle, EchoTitle);
    if (gTextEntryCancelled) return 0;
    if (gTextEntryClickedAway) {
        const int16_t button = ButtonAt(gDeferredClickX, gDeferredClickY);
        gTextEntryClickedAway = 0;
        gDeferredClickMsg = 0;
        if (button == LS_CANCEL) LeaveLoadSaveScreen();
        return 0;
    }
    std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%.*s", SAVE_TITLE_BYTES - 1, gTextEntryBuffer);
    return 1;
}

void FormatLoadRefusal(char* out, size_t size, const char* shown, const char* path,
                       const char* prefix)
{
    char why[PROMPT_TEXT_CHARS + 1];
    LoadErrorForPlayer(why, sizeof why, prefix, path);
    FormatTextLine(out, size, GuiText(TEXT_CANNOT_BE_LOADED), "ss", "%s cannot be loaded: %s",
                   shown ? shown : "", why);
}

void ShownScenarioName(char* out, size_t size, const char* title, const char* fileName)
{
    const char* slash = fileName ? std::strrchr(fileName, '\\') : nullptr;
    const char* name = slash ? slash + 1 : fileName ? fileName : "";
    if (title && title[0])
        std::snprintf(out, size, "\"%s\" (%s)", title, name);
    else
        std::snprintf(out, size, "%s", name);
}

namespace {

// A file the load refused: the list stays up, and the player is told what is wrong.
void RefuseLoadedFile(const char* name, const char* what)
{
    char text[PROMPT_TEXT_CHARS + 1];
    FormatLoadRefusal(text, sizeof text, FitSaveName(name, NAME_IN_MESSAGE_WIDTH).c_str(), name,
                      what);
    Redraw();
    ShowRefusal(text);
    Redraw();
}

// The editor's load: the list shows the user folder's scenario files, so the chosen one
// is read as a scenario from there, never as a saved game from the save folder. Its
// players take their slots as on the scenario screen, and the editing goes on in the
// hex-property editor for the first of them.
uint8_t LoadEditorScenario(const char* name)
{
    char path[MAX_PATH_CHARS];
    MakeUserScenPath(name, path);
    gRedrawBackground = 1;
    if (!LoadScenarioFile(path, false, true)) {
        RefuseLoadedFile(name, "scenario: ");
        return 0;
    }
    for (int slot = 0; slot < SCENARIO_PLAYERS; ++slot) {
        const ScenarioPlayer& p = gScenarioPlayers[slot];
        if (p.nations[0] == 0)
            gPlayerTable[slot].active = 0;
        else
            SetPlayerSlot(slot, p.side, p.stance);
    }
    gCurrentPlayer = 0;
    gShellHooks.editFirstPlayer();
    gShellHooks.takeScenarioToEdit(path);
    DrawMapObjects(0, 1);
    gRedrawAll = 1;
    SetGameMode(MODE_EDIT_HEX, 1);
    return 1;
}

} // namespace

void ReportSaveFailed(const char* fileName)
{
    char name[MAX_PATH_CHARS];
    std::snprintf(name, sizeof name, "%s", FitSaveName(fileName, NAME_IN_MESSAGE_WIDTH).c_str());
    char why[PROMPT_TEXT_CHARS + 1];
    LoadErrorForPlayer(why, sizeof why, "saved game: ");
    char text[PROMPT_TEXT_CHARS + 1];
    FormatTextLine(text, sizeof text, GuiText(TEXT_NOT_SAVED), "ss", "%s was not saved: %s", name,
                   why);
    ShowRefusal(text);
    gRedrawAll = 1;
    gRedrawBackground = 1;
}

uint8_t QuickSaveFromMap(bool confirm)
{
    const bool campaign = gCampaignGame != 0;
    // The file's name as QuickSave makes it, for the words on screen.
    char fileName[MAX_PATH_CHARS];
    std::snprintf(fileName, sizeof fileName, "%s%s",
                  GuiText(campaign ? TEXT_QUICK_CAMPAIGN_SAVE_NAME : TEXT_QUICK_SAVE_NAME),
                  gSaveExtensions[campaign ? SAVE_KIND_CAMPAIGN : SAVE_KIND_SAV]);
    // Its own title, not the one last typed for another save; the typed one is kept for
    // the save screen.
    char kept[SAVE_TITLE_BYTES];
    std::memcpy(kept, gSaveTitle, sizeof kept);
    const ScenarioHeader& h = gScenarioHeader;
    const char* scenario = h.nameText >= 0 && h.nameText < TEXT_TABLE_LINES
                               ? GetText(TEXT_SCENARIO, h.nameText)
                               : nullptr;
    FormatTextLine(gSaveTitle, sizeof gSaveTitle, GuiText(TEXT_TURN_OF), "sdd",
                   "%s  -  turn %d of %d", scenario ? scenario : "", int(gTurnNumber),
                   int(h.totalTurns));
    const uint8_t saved = QuickSave();
    std::memcpy(gSaveTitle, kept, sizeof kept);
    if (!saved) {
        ReportSaveFailed(fileName);
        return 0;
    }
    if (confirm) {
        AskYesNoFormatted(0, "%s %s", fileName, GuiText(TEXT_SAVED));
        gRedrawAll = 1;
        gRedrawBackground = 1;
    }
    return 1;
}

uint8_t LoadSelectedGame()
{
    const char* name = GetSelectedSaveName(false);
    if (!name) return 0;
    if (Editor()) return LoadEditorScenario(name);
    char path[MAX_PATH_CHARS];
    MakeSavePath(name, path);
    const int kind = SelectedKind();
    gRedrawBackground = 1;
    if (!*path) {
        LoadFail("saved game: %s", kNameTooLong);
        RefuseLoadedFile(name, "saved game: ");
        return 0;
    }
    if (!LoadGameFile(path, kind == SAVE_KIND_EMAIL)) {
        RefuseLoadedFile(name, "saved game: ");
        return 0;
    }
    // The loaded units' objects are drawn onto the map before the screen shows it.
    DrawMapObjects(0, 1);
    if (kind == SAVE_KIND_EMAIL) return GoOnWithEmailGame();
    gRedrawAll = 1;
    SetGameMode(gScenarioStartReview ? MODE_FORCES : Editor() ? MODE_EDIT_HEX : MODE_MAIN_MAP, 1);
    return 1;
}

void ConfirmSaveListRow()
{
    if (gSaveSelected < 0) return;
    if (!gSaveMode) {
        LoadSelectedGame();
        return;
    }
    gLoadSaveScreen.editRow = int16_t(gSaveSelected - gSaveListTop);
    SaveGameFromScreen();
}

void LeaveLoadSaveScreen()
{
    gRedrawBackground = 1;
    SetGameMode(Editor() ? gLastGameMode : gSaveScreenReturnMode, 1);
}

void ScrollSaveListUp()
{
    const int16_t top =
        int16_t(gSaveListTop - SAVE_LIST_ROWS < 0 ? 0 : gSaveListTop - SAVE_LIST_ROWS);
    if (top == gSaveListTop) return;
    gSaveListTop = top;
    UpdateSaveListButtons();
    Redraw();
}

void ScrollSaveListDown()
{
    int top = gSaveListTop + SAVE_LIST_ROWS;
    if (top > gSaveListCount - SAVE_LIST_ROWS) top = gSaveListCount - SAVE_LIST_ROWS;
    if (top < 0) top = 0;
    if (top == gSaveListTop) return;
    gSaveListTop = int16_t(top);
    UpdateSaveListButtons();
    Redraw();
}

// The row under the pointer keeps its frame through a redraw of the whole screen (a
// click on it redraws the list while the pointer stays where it was).
void DrawHoveredRowFrame()
{
    const int16_t row = gLastActiveButton;
    if (row < LS_ROW_0 || row >= LS_ROW_0 + SAVE_LIST_ROWS) return;
    if (!(gLoadSaveButtons[size_t(row)].flags & HOTSPOT_VISIBLE)) return;
    const HotspotRect& r = gLoadSaveButtons[size_t(row)].rect;
    DrawShape(&gBackView, &gShapesLoadsave, SAVE_ROW_HIGHLIGHT_IMAGE, r.left, r.top);
}

void HoverSaveList()
{
    const int16_t now = gActiveButton;
    const int16_t before = gLastActiveButton;
    if (now == before) return;
    // The buttons that draw a picture or a name; the title box and the screen entry
    // have nothing of their own to put back.
    const auto drawn = [](int16_t i) {
        return i >= LS_ROW_0 && i <= LS_CANCEL && i != LS_TITLE_BOX &&
               (gLoadSaveButtons[size_t(i)].flags & HOTSPOT_VISIBLE);
    };
    if (drawn(before)) RedrawHotspot(before);
    if (now >= LS_ROW_0 && now < LS_ROW_0 + SAVE_LIST_ROWS && drawn(now)) {
        RedrawHotspot(now);
        const HotspotRect& r = gLoadSaveButtons[size_t(now)].rect;
        DrawShape(&gBackView, &gShapesLoadsave, SAVE_ROW_HIGHLIGHT_IMAGE, r.left, r.top);
    } else if ((now == LS_OK || now == LS_CANCEL) &&
               (gLoadSaveButtons[size_t(now)].flags & HOTSPOT_ACTIVE)) {
        DrawHotspotHighlight();
    }
    ShowHotspotHelp();
    SetHoverHotspot(now);
}

void FormatSavedText(char* out, size_t size, const char* fileName)
{
    if (!out || size == 0) return;
    // A name too long for the line is cut: the words still say the save went through.
    if (std::snprintf(out, size, "%s %s", fileName ? fileName : "", GuiText(TEXT_SAVED)) < 0)
        out[0] = 0;
}

uint8_t WriteEditorScenario(const char* path, char* notWritten, size_t size)
{
    char name[MAX_PATH_CHARS] = "";
    if (!path || !GetFileNamePart(path, name, sizeof name) || !name[0]) {
        if (notWritten && size)
            std::snprintf(notWritten, size, "%s %s", path ? path : "", SCENARIO_NOT_WRITTEN);
        return 0;
    }
    // The description file takes the scenario's own name, in the user folder, so no two
    // scenarios share one.
    char stem[MAX_PATH_CHARS];
    std::snprintf(stem, sizeof stem, "%s", name);
    StripExtension(stem);
    std::memset(gScenarioDescName, 0, sizeof gScenarioDescName);
    std::memcpy(gScenarioDescName, stem, std::min(std::strlen(stem), sizeof gScenarioDescName - 1));
    gScenarioHeader.descIsUserFile = 1;
    char target[MAX_PATH_CHARS];
    std::snprintf(target, sizeof target, "%s", path);
    if (SaveScenarioFile(target, true)) return 1;
    // The files of the set are written apart and put in place together, so a failure
    // leaves the old scenario as it was.
    if (notWritten && size) std::snprintf(notWritten, size, "%s %s", name, SCENARIO_NOT_WRITTEN);
    return 0;
}

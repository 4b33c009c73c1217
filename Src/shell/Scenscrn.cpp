// The scenario selection screen.
#include "shell/Scenscrn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "gamefile/Scenario.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/ListScreen.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"

int16_t gSelectedScenario = -1;
int16_t gScenarioListTop = 0;
int16_t gDescriptionScroll = 0;
int16_t gDescriptionLines = 0;
uint8_t gPlayerIsComputer[4] = {0, 0, 0, 0};
SurfaceView gTextBoxRect{};

namespace {

// The two slots' entries, slot 0 first.
constexpr int kFlagEntry[2] = {SCENARIO_FLAG_0, SCENARIO_FLAG_1};
constexpr int kNumberEntry[2] = {SCENARIO_PRESTIGE_NUMBER_0, SCENARIO_PRESTIGE_NUMBER_1};
constexpr int kComputerEntry[2] = {SCENARIO_COMPUTER_0, SCENARIO_COMPUTER_1};
constexpr int kPersonEntry[2] = {SCENARIO_PERSON_0, SCENARIO_PERSON_1};
// The colour of the screen's texts.
constexpr int COLOUR_TEXT = 9;
// Leader names are kept to 49 characters so the dossier's 50-byte field stays terminated.
constexpr size_t LEADER_NAME_CHARS = 49;

// What the screen keeps of its own between messages; each opening starts afresh.
struct ScenarioScreenState {
    // The list filter the screen was entered with, so a rebuild after a failed start
    // shows the same list: every user scenario in MODE_USER_SCENARIOS, two-player ones otherwise.
    int listPlayers = 2;
};
ScenarioScreenState gScenarioScreen;

bool HasSelection()
{
    return gSelectedScenario >= 0 && gSelectedScenario < gScenarioCount;
}

const ScenarioListEntry* SelectedEntry()
{
    return HasSelection() ? &gScenarioList[gSelectedScenario] : nullptr;
}

void SetSelected(int index, bool on)
{
    SetHotspotSelected(gScenarioButtons[index], on);
}

// Files of the scenario folders that the list had to leave out, told to the player
// on standard error and in the help line, so a damaged file does not just vanish.
void ReportRefusedScenarios()
{
    if (gScenarioListRefused <= 0) return;
    ReportToUser("%d scenario file(s) could not be read and are not listed; the last: %s",
                 int(gScenarioListRefused), gScenarioListRefusedReason);
}

// The notice stands in the sunken channel of the bottom band, which this screen leaves
// empty, so the hover help above does not wipe it.
constexpr int NOTICE_LEFT = 366, NOTICE_TOP = 540, NOTICE_RIGHT = 741, NOTICE_BOTTOM = 571;
// The text's margin inside the channel, and the height of its lines.
constexpr int NOTICE_INSET = 4, NOTICE_LINE = 14;

} // namespace

void ShowListRefusedNotice(const char* first, const char* second)
{
    SurfaceView channel;
    SetBackSurfaceView(&channel, NOTICE_LEFT, NOTICE_TOP, NOTICE_RIGHT, NOTICE_BOTTOM);
    DrawShape(&channel, &gShapesStart, START_BACKDROP_IMAGE, -NOTICE_LEFT, -NOTICE_TOP);
    // Each part wrapped to the channel, a word too wide for it broken, so that a long
    // name or reason reads whole.
    SurfaceView measure;
    SetBackSurfaceView(&measure, NOTICE_LEFT + NOTICE_INSET, 0, NOTICE_RIGHT - NOTICE_INSET,
                       SCREEN_HEIGHT - 1);
    const int width = NOTICE_RIGHT - NOTICE_LEFT - 2 * NOTICE_INSET;
    const std::string parts[2] = {BreakOverlongWords(first ? first : "", width),
                                  BreakOverlongWords(second ? second : "", width)};
    int lines[2];
    for (int i = 0; i < 2; ++i)
        lines[i] =
            parts[i].empty() ? 0 : std::max(1, CountWrappedLines(parts[i].c_str(), &measure));
    // The channel holds two lines; a longer notice grows upward over the backdrop on a
    // plate of the channel's own colour and edge.
    int top = NOTICE_TOP;
    const int needed = (lines[0] + lines[1]) * NOTICE_LINE + 3;
    if (needed > NOTICE_BOTTOM - NOTICE_TOP + 1 && gBackSurface) {
        top = std::max(NOTICE_BOTTOM + 1 - needed, 0);
        const uint16_t inside = gBackSurface->row(NOTICE_TOP + 15)[NOTICE_LEFT + 4];
        const uint16_t edge = gBackSurface->row(NOTICE_TOP)[NOTICE_LEFT + 4];
        FillRectPixel(NOTICE_LEFT, top, NOTICE_RIGHT + 1, NOTICE_TOP + 1, edge);
        FillRectPixel(NOTICE_LEFT + 1, top + 1, NOTICE_RIGHT, NOTICE_TOP + 1, inside);
    }
    SurfaceView notice;
    SetBackSurfaceView(&notice, NOTICE_LEFT + NOTICE_INSET, top + 2, NOTICE_RIGHT - NOTICE_INSET,
                       NOTICE_BOTTOM);
    SetTextColour(COLOUR_TEXT);
    if (lines[0]) DrawTextInRect(0, 0, parts[0].c_str(), &notice, TEXT_FORMAT_LEFT);
    if (lines[1])
        DrawTextInRect(0, lines[0] * NOTICE_LINE, parts[1].c_str(), &notice, TEXT_FORMAT_LEFT);
    SetTextColour(0);
}

namespace {

void ShowRefusedNotice()
{
    if (gScenarioListRefused <= 0) return;
    char first[80];
    if (gScenarioListRefused == 1)
        std::snprintf(first, sizeof first, "A damaged scenario file is not listed:");
    else
        std::snprintf(first, sizeof first, "%d damaged scenario files are not listed, the last:",
                      int(gScenarioListRefused));
    ShowListRefusedNotice(first, gScenarioListRefusedReason);
}

void BuildList()
{
    // The editor's list holds every scenario, so its rebuild must too; the user-scenario
    // screen lists the user's folder alone.
    BuildScenarioList(gInEditor ? 0 : gScenarioScreen.listPlayers,
                      gGameMode == MODE_USER_SCENARIOS);
    ReportRefusedScenarios();
    // Drawn now when the screen is up; a full redraw draws it with the rest.
    if (!gRedrawBackground) ShowRefusedNotice();
}

constexpr HotspotRow kRows = LIST_ROWS.WithCalls({.preDraw = RestoreHotspotBackground,
                                                  .postDraw = DrawScenarioScreenHotspot,
                                                  .click = ScenarioListItemHandler,
                                                  .hover = ScenarioScreenHover});

constexpr HotspotRecord Entry(uint16_t flags, int l, int t, int r, int b, int shape, int text,
                              HotspotFn click)
{
    return MakeHotspot(flags, HotspotEdges(l, t, r, b), shape, text,
                       {.preDraw = RestoreHotspotBackground,
                        .postDraw = DrawScenarioScreenHotspot,
                        .click = click,
                        .hover = ScenarioScreenHover});
}

} // namespace

HotspotRecord gScenarioButtons[SCENARIO_ENTRIES + 1] = {
    kRows[0],
    kRows[1],
    kRows[2],
    kRows[3],
    kRows[4],
    kRows[5],
    kRows[6],
    Entry(HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW, 48, 479, 68, 492, -1, -1, nullptr),
    Entry(HOTSPOT_REPEAT_BUTTON, 89, 460, 107, 470, 110, 331, IncreasePrestigeModHandler),
    Entry(HOTSPOT_REPEAT_BUTTON, 89, 505, 107, 515, 109, 332, DecreasePrestigeModHandler),
    Entry(HOTSPOT_DRAWN_BUTTON, 77, 474, 117, 500, -1, 333, nullptr),
    Entry(HOTSPOT_BUTTON, 135, 474, 160, 500, 149, 334, SideToggleHandler),
    Entry(HOTSPOT_BUTTON, 167, 474, 192, 500, 150, 335, SideToggleHandler),
    Entry(HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW, 48, 548, 68, 561, -1, -1, nullptr),
    Entry(HOTSPOT_REPEAT_BUTTON, 89, 529, 107, 539, 110, 336, IncreasePrestigeModHandler),
    Entry(HOTSPOT_REPEAT_BUTTON, 89, 574, 107, 584, 109, 337, DecreasePrestigeModHandler),
    Entry(HOTSPOT_DRAWN_BUTTON, 77, 543, 117, 569, -1, 338, nullptr),
    Entry(HOTSPOT_BUTTON, 135, 543, 160, 569, 149, 334, SideToggleHandler),
    Entry(HOTSPOT_BUTTON, 167, 543, 192, 569, 150, 335, SideToggleHandler),
    Entry(HOTSPOT_BUTTON, 272, 543, 297, 569, 88, 110, ScenarioScreenBackHandler),
    Entry(HOTSPOT_BUTTON, 241, 543, 266, 569, 98, 162, StartScenarioHandler),
    Entry(HOTSPOT_REPEAT_BUTTON, 307, 226, 325, 236, 110, -1, ScrollScenarioListUp),
    Entry(HOTSPOT_REPEAT_BUTTON, 307, 425, 325, 435, 109, -1, ScrollScenarioListDown),
    Entry(HOTSPOT_REPEAT_BUTTON, 307, 36, 325, 46, 110, -1, ScrollDescriptionUpHandler),
    Entry(HOTSPOT_REPEAT_BUTTON, 307, 180, 325, 190, 109, -1, ScrollDescriptionDownHandler),
    // The marker: its rectangle follows the selected scenario.
    Entry(HOTSPOT_VISIBLE | HOTSPOT_INACTIVE | HOTSPOT_POST_DRAW, 0, 0, 25, 25, 151, -1, nullptr),
    // The whole screen, for the help of the backdrop.
    MakeHotspot(HOTSPOT_INACTIVE, HOTSPOT_FULL_SCREEN, -1, 573, {.hover = ScenarioScreenHover}),
    HOTSPOT_TABLE_END,
};

void EnterScenarioScreen()
{
    gNetworkGame = 0;
    SetHotspotList(gScenarioButtons);
    PlaceDescriptionBox();
    // The timed wait, the text entry and the prompt return here with the choices as
    // they were: the prompt is the one that tells why a scenario did not load, and the
    // player's sides, prestige and selection must outlast it.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY ||
        gLastGameMode == MODE_PROMPT)
        return;

    gScenarioScreen = {};
    gScenarioListTop = 0;
    gDescriptionScroll = 0;
    ResetScenarioSideButtons();
    gSelectedScenario = -1;
    for (int slot = 0; slot < 2; ++slot) {
        gScenarioButtons[kFlagEntry[slot]].buttonShape = -1;
        gScenarioButtons[kFlagEntry[slot]].textId = -1;
    }
    for (int32_t& mod : gPrestigeMod)
        mod = 100;
    if (gGameMode == MODE_USER_SCENARIOS) {
        gScenarioButtons[SCENARIO_START].textId = TEXT_START_USER;
        gScenarioScreen.listPlayers = 0;
    } else {
        gScenarioButtons[SCENARIO_START].textId = TEXT_START;
        gScenarioScreen.listPlayers = 2;
    }
    BuildList();
    SetButtonActive(SCENARIO_START, 0);
}

void DrawScenarioScreen()
{
    if (!gRedrawBackground) return;
    DrawShape(&gBackView, &gShapesStart, START_BACKDROP_IMAGE, 0, 0);
    DrawHotspotTable(gScenarioButtons);
    gRedrawBackground = 0;
    // The two flags are not visible entries, so the table leaves them out.
    for (int slot = 0; slot < 2; ++slot)
        DrawScenarioScreenHotspot(int16_t(kFlagEntry[slot]));
    HighlightScenarioList();
    DrawScenarioDescription();
    ShowRefusedNotice();
}

void RestoreHotspotBackground(int16_t index)
{
    if (!gHotspotTable || index < 0 || index >= gHotspotCount) return;
    const HotspotRect& r = gHotspotTable[index].rect;
    const int left = r.left < 0 ? 0 : r.left, top = r.top < 0 ? 0 : r.top;
    const int right = r.right > SCREEN_WIDTH - 1 ? SCREEN_WIDTH - 1 : r.right;
    const int bottom = r.bottom > SCREEN_HEIGHT - 1 ? SCREEN_HEIGHT - 1 : r.bottom;
    if (left > right || top > bottom) return;
    SurfaceView part;
    SetBackSurfaceView(&part, left, top, right, bottom);
    DrawShape(&part, &gShapesStart, START_BACKDROP_IMAGE, -left, -top);
}

void ResetScenarioSideButtons()
{
    gPlayerIsComputer[0] = 0;
    SetSelected(SCENARIO_PERSON_0, true);
    SetSelected(SCENARIO_COMPUTER_0, false);
    const bool email = gEmailGame != 0;
    // An e-mail game is played by people at both ends.
    gPlayerIsComputer[1] = email ? 0 : 1;
    SetSelected(SCENARIO_PERSON_1, email);
    SetSelected(SCENARIO_COMPUTER_1, !email);
    for (int i : {SCENARIO_COMPUTER_0, SCENARIO_PERSON_0, SCENARIO_COMPUTER_1, SCENARIO_PERSON_1})
        SetListButtonActive(gScenarioButtons, int16_t(i), !email);
}

void DrawScenarioScreenHotspot(int16_t index)
{
    if (index < 0 || index >= SCENARIO_ENTRIES) return;
    HotspotRecord& h = gScenarioButtons[index];
    if (index < SCENARIO_ROWS) {
        const int item = gScenarioListTop + index;
        if (item < 0 || item >= gScenarioCount || !gScenarioList[item].title) return;
        char title[TEXT_MAX_LINE + 32];
        ScenarioRowTitle(item, title, sizeof title);
        DrawListRowTitle(h.rect, title, item == gSelectedScenario);
        return;
    }
    if (index == SCENARIO_FLAG_0 || index == SCENARIO_FLAG_1) {
        // The flag that was there goes first: a scenario without a second nation
        // shows none.
        RestoreHotspotBackground(index);
        if (h.buttonShape >= 0)
            DrawShape(&gBackView, &gShapesFlags1, h.buttonShape, h.rect.left, h.rect.top);
        return;
    }
    if (index == SCENARIO_PRESTIGE_NUMBER_0 || index == SCENARIO_PRESTIGE_NUMBER_1) {
        DrawPrestigeNumber(h.rect, index == SCENARIO_PRESTIGE_NUMBER_0 ? 0 : 1);
        return;
    }
    if (index == SCENARIO_MARKER) {
        const ScenarioListEntry* entry = SelectedEntry();
        if (!entry) return;
        const int x = entry->players[0].locationX, y = entry->players[0].locationY;
        h.rect = {int16_t(x), int16_t(y), int16_t(x + 25), int16_t(y + 25)};
        // Left of x 300 lies the screen's own column, not the map.
        if (x > 300 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT)
            DrawShape(&gBackView, &gShapesMgScen, MGSCEN_MARKER, x, y);
    }
}

void ScenarioListItemHandler()
{
    const int row = gActiveButton;
    if (row < 0 || row >= SCENARIO_ROWS) return;
    const int item = gScenarioListTop + row;
    if (item == gSelectedScenario) {
        // A second click on the chosen row starts it.
        StartScenarioHandler();
        return;
    }
    RestoreHotspotBackground(SCENARIO_MARKER);
    gSelectedScenario = int16_t(item);
    RedrawHotspot(SCENARIO_MARKER);
    // The marker may lie over the list arrows' ground, which the restore repainted.
    RedrawHotspot(SCENARIO_LIST_UP);
    RedrawHotspot(SCENARIO_LIST_DOWN);
    DrawScenarioDescription();
    HighlightScenarioList();
    ShowScenarioNations();
    SetButtonActive(SCENARIO_START, 1);
    RedrawHotspot(SCENARIO_START);
}

void ShowScenarioNations()
{
    const ScenarioListEntry* entry = SelectedEntry();
    if (!entry) return;
    for (int slot = 0; slot < 2; ++slot) {
        HotspotRecord& flag = gScenarioButtons[kFlagEntry[slot]];
        // Nation 0 is none: no flag and no help. Nations past the flag set show none.
        const int nation = entry->players[slot].nations[0];
        const int16_t id = nation >= 1 && nation <= MAX_COUNTRY ? int16_t(nation - 1) : -1;
        flag.buttonShape = id;
        flag.textId = id;
        DrawScenarioScreenHotspot(int16_t(kFlagEntry[slot]));
    }
}

void HighlightScenarioList()
{
    MarkListSelection(gScenarioButtons, SCENARIO_ROWS, gScenarioListTop, gSelectedScenario);
}

void ScrollScenarioListUp()
{
    if (gHotspotTable != gScenarioButtons) return;
    gScenarioListTop =
        ListTopAfterStep(gScenarioListTop, -SCENARIO_ROWS, SCENARIO_ROWS, gScenarioCount);
    HighlightScenarioList();
}

void ScrollScenarioListDown()
{
    if (gHotspotTable != gScenarioButtons) return;
    // The last page is kept full: it shows the last seven scenarios.
    gScenarioListTop =
        ListTopAfterStep(gScenarioListTop, SCENARIO_ROWS, SCENARIO_ROWS, gScenarioCount);
    HighlightScenarioList();
}

void DrawScenarioDescription()
{
    const ScenarioListEntry* entry = SelectedEntry();
    DrawListDescription(entry ? entry->description : nullptr);
}

void ScrollDescriptionUpHandler()
{
    const ScenarioListEntry* entry = SelectedEntry();
    StepDescriptionScroll(entry ? entry->description : nullptr, -1);
    DrawScenarioDescription();
}

void ScrollDescriptionDownHandler()
{
    const ScenarioListEntry* entry = SelectedEntry();
    StepDescriptionScroll(entry ? entry->description : nullptr, 1);
    DrawScenarioDescription();
}

void IncreasePrestigeModHandler()
{
    const int slot = gActiveButton == SCENARIO_PRESTIGE_UP_1 ? 1 : 0;
    StepPrestigeMod(slot, PRESTIGE_MOD_STEP);
    RedrawHotspot(int16_t(kNumberEntry[slot]));
}

void DecreasePrestigeModHandler()
{
    const int slot = gActiveButton == SCENARIO_PRESTIGE_DOWN_1 ? 1 : 0;
    StepPrestigeMod(slot, -PRESTIGE_MOD_STEP);
    RedrawHotspot(int16_t(kNumberEntry[slot]));
}

void SideToggleHandler()
{
    for (int slot = 0; slot < 2; ++slot) {
        const bool computer = gActiveButton == kComputerEntry[slot];
        if (!computer && gActiveButton != kPersonEntry[slot]) continue;
        gPlayerIsComputer[slot] = computer ? 1 : 0;
        SetSelected(kComputerEntry[slot], computer);
        SetSelected(kPersonEntry[slot], !computer);
        RedrawHotspot(int16_t(kComputerEntry[slot]));
        RedrawHotspot(int16_t(kPersonEntry[slot]));
    }
}

void ScenarioScreenHover()
{
    // The rows, the person and computer buttons, back and start light up under the mouse.
    HoverListScreen(SCENARIO_ROWS, [](int16_t i) {
        return (i >= 0 && i < SCENARIO_ROWS) || i == SCENARIO_COMPUTER_0 ||
               i == SCENARIO_PERSON_0 || (i >= SCENARIO_COMPUTER_1 && i <= SCENARIO_START);
    });
}

void ScenarioScreenBackHandler()
{
    FreeScenarioList();
    SetGameMode(gInEditor ? MODE_EDIT_SCENARIO : MODE_START_MENU, 1);
}

void StartScenarioHandler()
{
    StartSelectedScenario();
}

uint8_t StartSelectedScenario()
{
    if (!HasSelection()) return 0;
    // What is needed of the entry is copied out: freeing the list below releases it.
    const ScenarioListEntry& entry = gScenarioList[gSelectedScenario];
    char path[MAX_PATH_CHARS];
    const char* folder = entry.inUserFolder ? gUserScenDir : gScenarioDir;
    if (!entry.fileName ||
        std::snprintf(path, sizeof path, "%s%s", folder, entry.fileName) >= int(sizeof path)) {
        AskYesNo("The scenario's path is too long for this system.", 0);
        return 0;
    }
    char title[TEXT_MAX_LINE + 1] = "";
    if (entry.title) std::snprintf(title, sizeof title, "%s", entry.title);
    // The editor takes the scenario's own description, or none when it has none; only
    // once the load went through, so that a refused one leaves the text in memory alone.
    char description[sizeof gScenarioDescription] = "";
    if (entry.description) std::snprintf(description, sizeof description, "%s", entry.description);
    ScenarioPlayer players[SCENARIO_PLAYERS];
    std::memcpy(players, entry.players, sizeof players);

    FreeScenarioList();
    if (LoadScenarioFile(path, false, true) != 1) {
        // The screen stays: the list is built again and the player is told why, in the
        // loader's words (the list's reading must not change them).
        // The terminal names the file that was read, once, as the machine names it.
        char why[sizeof gLastLoadError];
        TextForPlayer(gLastLoadError, why, sizeof why, nullptr, path);
        ReportToUser("the scenario %s does not load: %s", ShownPath(path).c_str(), why);
        char shown[TEXT_MAX_LINE + MAX_PATH_CHARS + 8];
        ShownScenarioName(shown, sizeof shown, title, path);
        char text[PROMPT_TEXT_CHARS + 1];
        FormatLoadRefusal(text, sizeof text, shown, path);
        BuildList();
        AskYesNo(text, 0);
        InvalidateScreen(0);
        return 0;
    }

    if (gInEditor) {
        std::memcpy(gScenarioDescription, description, sizeof description);
        MarkScenarioSaved(); // the description is the file's too
    }
    ClearDossiers();
    PlayScenarioMusic();
    int people = 0;
    for (int slot = 0; slot < SCENARIO_PLAYERS; ++slot) {
        const ScenarioPlayer& p = players[slot];
        if (p.nations[0] == 0) {
            gPlayerTable[slot].active = 0;
            continue;
        }
        SetPlayerSlot(slot, p.side, p.stance);
        const uint8_t computer = gNetworkGame ? 0 : gPlayerIsComputer[slot];
        gPlayerTable[slot].computer = computer;
        if (computer) continue;
        char leader[LEADER_NAME_CHARS + 1];
        std::snprintf(leader, sizeof leader, "%s",
                      GetLeaderName(gScenarioPlayers[slot].nations[0]));
        SetDossierLeaderName(slot, leader);
        gMyPlayerSlot = people == 0 ? uint8_t(slot) : 255;
        ++people;
    }
    if (gInEditor) {
        SetGameMode(MODE_EDIT_GAME_CONFIG, 1);
    } else {
        // A new game opens on its map's top left corner, not where the view of the game
        // before was left.
        gScrollX = 0;
        gScrollY = 0;
        gRedrawAll = 1;
        StartScenarioPlay(true, 0);
    }
    return 1;
}

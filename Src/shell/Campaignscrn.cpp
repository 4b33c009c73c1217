// The campaign selection screen.
#include "shell/Campaignscrn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "ground/Alloc.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "shell/CampaignProgress.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/ListScreen.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "shell/Scenscrn.h"

CampaignListEntry gCampaignList[MAX_CAMPAIGN_LIST] = {};
int16_t gCampaignCount = 0;
int16_t gCampaignListTop = 0;
int16_t gSelectedCampaign = -1;

namespace {

constexpr int kNumberEntry[2] = {CAMPAIGN_PRESTIGE_NUMBER_0, CAMPAIGN_PRESTIGE_NUMBER_1};
// Where the person and computer pictures stand.
constexpr int SIDE_PICTURE_X = 135, SIDE_PICTURE_Y[2] = {474, 543};
// A row's flag stands this far left of the row and this far down from its top; the
// strip it stands in is cleared first, so a scroll leaves no old flag behind.
constexpr int FLAG_DX = -25, FLAG_DY = 5;
constexpr int FLAG_STRIP_LEFT = 4;
// The folder is searched this far; the list keeps the first MAX_CAMPAIGN_LIST that load.
constexpr int CAMPAIGN_SCAN_LIMIT = 1000;

bool HasSelection()
{
    return gSelectedCampaign >= 0 && gSelectedCampaign < gCampaignCount;
}

const CampaignListEntry* SelectedEntry()
{
    return HasSelection() ? &gCampaignList[gSelectedCampaign] : nullptr;
}

void FreeEntry(CampaignListEntry& e)
{
    std::free(e.title);
    std::free(e.fileName);
    std::free(e.description);
    e.title = e.fileName = e.description = nullptr;
}

void DropLeadingLineBreak(char* text)
{
    size_t skip = 0;
    if (text[0] == '\r') ++skip;
    if (text[skip] == '\n') ++skip;
    if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void RestoreBackdrop(int left, int top, int right, int bottom)
{
    SurfaceView part;
    SetBackSurfaceView(&part, left, top, right, bottom);
    DrawShape(&part, &gShapesStart, START_BACKDROP_IMAGE, -left, -top);
}

constexpr HotspotRow kRows = LIST_ROWS.WithCalls({.preDraw = RestoreHotspotBackground,
                                                  .postDraw = DrawCampaignElement,
                                                  .click = SelectCampaignRow,
                                                  .hover = CampaignScreenHover});

constexpr HotspotRecord Entry(uint16_t flags, int l, int t, int r, int b, int shape, int text,
                              HotspotFn click)
{
    return MakeHotspot(flags, HotspotEdges(l, t, r, b), shape, text,
                       {.preDraw = RestoreHotspotBackground,
                        .postDraw = DrawCampaignElement,
                        .click = click,
                        .hover = CampaignScreenHover});
}

} // namespace

HotspotRecord gCampaignButtons[CAMPAIGN_ENTRIES + 1] = {
    kRows[0],
    kRows[1],
    kRows[2],
    kRows[3],
    Entry(HOTSPOT_REPEAT_BUTTON, 307, 218, 325, 228, 110, -1, ScrollCampaignListUp),
    Entry(HOTSPOT_REPEAT_BUTTON, 307, 328, 325, 344, 109, -1, ScrollCampaignListDown),
    // The numbers take no click; they are active for their help text.
    Entry(HOTSPOT_DRAWN_BUTTON, 77, 474, 117, 500, -1, 333, nullptr),
    Entry(HOTSPOT_REPEAT_BUTTON, 89, 460, 107, 470, 110, 331, RaiseCampaignPrestigeMod),
    Entry(HOTSPOT_REPEAT_BUTTON, 89, 505, 107, 521, 109, 332, LowerCampaignPrestigeMod),
    Entry(HOTSPOT_DRAWN_BUTTON, 77, 543, 117, 569, -1, 338, nullptr),
    Entry(HOTSPOT_REPEAT_BUTTON, 89, 529, 107, 539, 110, 336, RaiseCampaignPrestigeMod),
    Entry(HOTSPOT_REPEAT_BUTTON, 89, 574, 107, 590, 109, 337, LowerCampaignPrestigeMod),
    Entry(HOTSPOT_BUTTON, 272, 543, 297, 569, 88, 110, LeaveCampaignScreen),
    Entry(HOTSPOT_BUTTON, 241, 543, 266, 569, 98, 161, StartCampaignButton),
    Entry(HOTSPOT_REPEAT_BUTTON, 307, 36, 325, 46, 110, -1, ScrollCampaignDescriptionUp),
    Entry(HOTSPOT_REPEAT_BUTTON, 307, 180, 325, 190, 109, -1, ScrollCampaignDescriptionDown),
    // The whole screen, never drawn: the help wherever no other entry is.
    MakeHotspot(HOTSPOT_INACTIVE, HOTSPOT_FULL_SCREEN, -1, 572, {.hover = CampaignScreenHover}),
    HOTSPOT_TABLE_END,
};

namespace {

// The campaign files the list left out as damaged: told on standard error and in the
// notice of the bottom band, so a damaged file does not just vanish.
int gCampaignListRefused = 0;
char gCampaignListRefusedFile[MAX_PATH_CHARS + 1] = "";
char gCampaignListRefusedWhy[sizeof gLastLoadError] = "";

void NoteRefusedCampaign(const char* path, const char* why)
{
    ++gCampaignListRefused;
    std::snprintf(gCampaignListRefusedFile, sizeof gCampaignListRefusedFile, "%s",
                  ShownPath(path).c_str());
    // The reason for the screen: its files by their names, and not this one again.
    TextForPlayer(why, gCampaignListRefusedWhy, sizeof gCampaignListRefusedWhy, nullptr, path);
    DebugOutput("campaign list: %s is not listed: %s\n", gCampaignListRefusedFile,
                gCampaignListRefusedWhy);
}

// The file on the first line, by its name as the player knows his files (the terminal
// has the whole path); why below it.
void ShowRefusedCampaigns()
{
    if (gCampaignListRefused <= 0) return;
    const char* slash = std::strrchr(gCampaignListRefusedFile, '/');
    const char* name = slash ? slash + 1 : gCampaignListRefusedFile;
    char first[MAX_PATH_CHARS + 64];
    if (gCampaignListRefused == 1)
        std::snprintf(first, sizeof first, "Damaged, not listed: %s", name);
    else
        std::snprintf(first, sizeof first, "%d damaged, not listed; the last: %s",
                      gCampaignListRefused, name);
    ShowListRefusedNotice(first, gCampaignListRefusedWhy);
}

} // namespace

void InitCampaignScreen()
{
    gCampaignListTop = 0;
    SetHotspotList(gCampaignButtons);
    // The same inset box as the scenario screen's description.
    PlaceDescriptionBox();
    // The timed wait, the text entry and the prompt of a refused start return here with
    // the list and the choices.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY ||
        gLastGameMode == MODE_PROMPT)
        return;

    gSelectedCampaign = -1;
    gDescriptionScroll = 0;
    gDescriptionLines = 0;
    BuildCampaignList();
    for (int32_t& mod : gPrestigeMod)
        mod = 100;
    for (int row = 0; row < CAMPAIGN_ROWS; ++row) {
        SetHotspotSelected(gCampaignButtons[row], false);
        const bool shown = row < gCampaignCount;
        SetListButtonActive(gCampaignButtons, int16_t(row), shown);
        SetButtonVisible(int16_t(row), shown);
    }
    SetButtonActive(CAMPAIGN_START, 0);
}

void DrawCampaignScreen()
{
    if (!gRedrawBackground) return;
    DrawShape(&gBackView, &gShapesStart, START_BACKDROP_IMAGE, 0, 0);
    DrawHotspotTable(gCampaignButtons);
    gRedrawBackground = 0;
    DrawCampaignDescription();
    ShowRefusedCampaigns();
    // Where the scenario screen lets each side choose, this one shows who plays it.
    DrawShape(&gBackView, &gShapesMgScen, MGSCEN_PERSON, SIDE_PICTURE_X, SIDE_PICTURE_Y[0]);
    DrawShape(&gBackView, &gShapesMgScen, MGSCEN_COMPUTER, SIDE_PICTURE_X, SIDE_PICTURE_Y[1]);
}

void BuildCampaignList()
{
    ListCampaignFiles();
    SortCampaignList();
    gSelectedCampaign = -1;
}

void ListCampaignFiles()
{
    FreeCampaignList();
    gCampaignListRefused = 0;
    auto files = std::make_unique<FolderEntry[]>(CAMPAIGN_SCAN_LIMIT);
    std::memset(files.get(), 0, sizeof(FolderEntry) * CAMPAIGN_SCAN_LIMIT);
    const int found = ListFolder(files.get(), CAMPAIGN_SCAN_LIMIT, gScenarioDir, "*.cam", false);
    if (found == 0) DebugOutput("ERROR : No *.cam files in current directory!\n");
    for (int i = 0; i < found && gCampaignCount < MAX_CAMPAIGN_LIST; ++i) {
        const char* name = files[i].name;
        if (!name) continue;
        // A campaign save names its campaign file in a field of 24 characters; a longer
        // name could be begun but never resumed, so it is not offered.
        if (std::strlen(name) > size_t(CAMPAIGN_FILE_CHARS)) {
            DebugOutput("campaign list: %s is not listed, its name is longer than %d characters\n",
                        name, CAMPAIGN_FILE_CHARS);
            continue;
        }
        char path[MAX_PATH_CHARS];
        MakeScenarioPath(name, path);
        ClearLoadError();
        if (!path[0] || !LoadCampaignFile(path)) {
            // The reason without the folders of the file it quotes: the first line
            // names the file.
            char why[sizeof gLastLoadError];
            LoadErrorForPlayer(why, sizeof why, "compiled campaign: ");
            NoteRefusedCampaign(path, why[0] ? why : "it cannot be read");
            continue;
        }
        CampaignListEntry& e = gCampaignList[gCampaignCount];
        FreeEntry(e);
        e.nation = gCampaign.playerNation;
        e.fileName = CopyString(name);
        // The same check the compiler makes before it saves a campaign.
        if (!e.fileName || !LoadCampaignDescription(gCampaign)) {
            char why[sizeof gLastLoadError];
            std::snprintf(why, sizeof why, "%s", gLastLoadError);
            NoteRefusedCampaign(path, why[0] ? why : "its description text does not load");
            std::free(gCampaignTitle);
            std::free(gCampaignBody);
            gCampaignTitle = gCampaignBody = nullptr;
            FreeEntry(e);
            continue;
        }
        // The strings are the list's now. The body starts with the line break that
        // ended the title; the description box begins with the line after it.
        e.title = gCampaignTitle;
        e.description = gCampaignBody;
        DropLeadingLineBreak(e.description);
        gCampaignTitle = nullptr;
        gCampaignBody = nullptr;
        ++gCampaignCount;
    }
    FreeFolderList(files.get(), found);
    if (gCampaignListRefused > 0)
        ReportToUser("%d campaign file(s) could not be read and are not listed; the last: %s: %s",
                     gCampaignListRefused, gCampaignListRefusedFile, gCampaignListRefusedWhy);
}

void SortCampaignList()
{
    // A bubble sort swaps only entries out of order, so equal names keep their order.
    for (int end = gCampaignCount - 1; end > 0; --end)
        for (int i = 0; i < end; ++i) {
            CampaignListEntry& a = gCampaignList[i];
            CampaignListEntry& b = gCampaignList[i + 1];
            if (CompareNamesNoCase(a.fileName ? a.fileName : "", b.fileName ? b.fileName : "") >
                0) {
                const CampaignListEntry t = a;
                a = b;
                b = t;
            }
        }
}

void FreeCampaignList()
{
    for (CampaignListEntry& e : gCampaignList)
        FreeEntry(e);
    gCampaignCount = 0;
}

void DrawCampaignElement(int16_t index)
{
    if (index < 0 || index >= CAMPAIGN_ENTRIES) return;
    const HotspotRecord& h = gCampaignButtons[index];
    if (index < CAMPAIGN_ROWS) {
        const int left = h.rect.left, top = h.rect.top;
        RestoreBackdrop(FLAG_STRIP_LEFT, top, left - 1, h.rect.bottom);
        const int item = gCampaignListTop + index;
        if (item < 0 || item >= gCampaignCount) return;
        const CampaignListEntry& e = gCampaignList[item];
        if (e.title) DrawListRowTitle(h.rect, e.title, item == gSelectedCampaign);
        if (e.nation >= 1 && e.nation <= MAX_COUNTRY)
            DrawShape(&gBackView, &gShapesFlags1, e.nation - 1, left + FLAG_DX, top + FLAG_DY);
        return;
    }
    if ((index == CAMPAIGN_PRESTIGE_NUMBER_0 || index == CAMPAIGN_PRESTIGE_NUMBER_1) &&
        (h.flags & HOTSPOT_VISIBLE))
        DrawPrestigeNumber(h.rect, index == CAMPAIGN_PRESTIGE_NUMBER_0 ? 0 : 1);
}

void SelectCampaignRow()
{
    const int row = gActiveButton;
    if (row < 0 || row >= CAMPAIGN_ROWS) return;
    const int item = gCampaignListTop + row;
    if (item == gSelectedCampaign) {
        // A second click on the chosen row begins it.
        StartCampaignButton();
        return;
    }
    gSelectedCampaign = int16_t(item);
    // A new description shows from its first line.
    gDescriptionScroll = 0;
    StepDescriptionScroll(gCampaignList[item].description, 0);
    DrawCampaignDescription();
    HighlightCampaignList();
    SetButtonActive(CAMPAIGN_START, 1);
    RedrawHotspot(CAMPAIGN_START);
}

void HighlightCampaignList()
{
    MarkListSelection(gCampaignButtons, CAMPAIGN_ROWS, gCampaignListTop, gSelectedCampaign);
}

void ScrollCampaignListUp()
{
    if (gHotspotTable != gCampaignButtons || gCampaignListTop <= 0) return;
    --gCampaignListTop;
    HighlightCampaignList();
}

void ScrollCampaignListDown()
{
    if (gHotspotTable != gCampaignButtons) return;
    // One row a step; the last page is kept full.
    const int16_t top = ListTopAfterStep(gCampaignListTop, 1, CAMPAIGN_ROWS, gCampaignCount);
    if (top == gCampaignListTop) return;
    gCampaignListTop = top;
    HighlightCampaignList();
}

void DrawCampaignDescription()
{
    const CampaignListEntry* entry = SelectedEntry();
    DrawListDescription(entry ? entry->description : nullptr);
}

void ScrollCampaignDescriptionUp()
{
    const CampaignListEntry* entry = SelectedEntry();
    StepDescriptionScroll(entry ? entry->description : nullptr, -1);
    DrawCampaignDescription();
}

void ScrollCampaignDescriptionDown()
{
    const CampaignListEntry* entry = SelectedEntry();
    StepDescriptionScroll(entry ? entry->description : nullptr, 1);
    DrawCampaignDescription();
}

void RaiseCampaignPrestigeMod()
{
    const int slot = gActiveButton == CAMPAIGN_PRESTIGE_UP_1 ? 1 : 0;
    StepPrestigeMod(slot, PRESTIGE_MOD_STEP);
    RedrawHotspot(int16_t(kNumberEntry[slot]));
}

void LowerCampaignPrestigeMod()
{
    const int slot = gActiveButton == CAMPAIGN_PRESTIGE_DOWN_1 ? 1 : 0;
    StepPrestigeMod(slot, -PRESTIGE_MOD_STEP);
    RedrawHotspot(int16_t(kNumberEntry[slot]));
}

void CampaignScreenHover()
{
    // The shown rows, back and start light up under the mouse.
    HoverListScreen(CAMPAIGN_ROWS, [](int16_t i) {
        return ((i >= 0 && i < CAMPAIGN_ROWS) || i == CAMPAIGN_BACK || i == CAMPAIGN_START) &&
               (gCampaignButtons[i].flags & HOTSPOT_VISIBLE);
    });
}

void LeaveCampaignScreen()
{
    FreeCampaignList();
    SetGameMode(MODE_START_MENU, 1);
}

void StartCampaignButton()
{
    DrawShape(&gBackView, &gShapesStart, START_BACKDROP_IMAGE, 0, 0);
    // The player leads slot 0 against the computer in slot 1. The start menu has
    // cleared the network flag; a network game's sides are not this screen's to set.
    if (!gNetworkGame) {
        gPlayerTable[0].computer = 0;
        gPlayerTable[1].computer = 1;
    }
    for (int slot = 0; slot < MAX_PLAYERS; ++slot)
        std::memset(gPlayerTable[slot].missionExperience, 0,
                    sizeof gPlayerTable[slot].missionExperience);
    if (!StartSelectedCampaign()) {
        // The screen stays: it is drawn again over the backdrop laid down above.
        InvalidateScreen(0);
    }
}

uint8_t StartSelectedCampaign()
{
    if (!HasSelection()) return 0;
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    const CampaignListEntry& entry = gCampaignList[gSelectedCampaign];
    char path[MAX_PATH_CHARS];
    if (!entry.fileName || !MakeScenarioPath(entry.fileName, path)[0]) return 0;
    if (!LoadCampaignFile(path)) {
        // Said on the screen, as the other lists say it, and once on the terminal with
        // the file as the machine names it.
        char why[sizeof gLastLoadError];
        TextForPlayer(gLastLoadError, why, sizeof why, "compiled campaign: ", path);
        ReportToUser("the campaign %s does not load: %s", ShownPath(path).c_str(), why);
        char shown[TEXT_MAX_LINE + MAX_PATH_CHARS + 8];
        ShownScenarioName(shown, sizeof shown, entry.title, entry.fileName);
        char text[PROMPT_TEXT_CHARS + 1];
        FormatLoadRefusal(text, sizeof text, shown, path, "compiled campaign: ");
        ShowRefusal(text);
        return 0;
    }
    // The list holds no name the campaign state could not store whole.
    if (!SetCampaignFileName(entry.fileName)) return 0;
    FreeCampaignList();
    StartCampaign();
    return 1;
}

// The start menu and the text page.
#include "shell/Mainmenu.h"

#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/Movie.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/ShellHooks.h"

namespace {

// The start menu's buttons, in table order.
enum MainMenuEntry : int {
    MENU_SCENARIOS,
    MENU_CAMPAIGNS,
    MENU_MULTIPLAYER,
    MENU_EMAIL,
    MENU_HIGH_SCORES,
    MENU_EDITORS,
    MENU_LOAD,
    MENU_INTRO,
    MENU_CREDITS,
    MENU_QUIT,
};
static_assert(MENU_QUIT + 1 == MAIN_MENU_BUTTONS);

constexpr uint16_t MENU_BUTTON_FLAGS = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;

// The start backdrop again under a rectangle of the screen (inclusive), cut to it.
void DrawBackdropPart(int left, int top, int right, int bottom)
{
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > SCREEN_WIDTH - 1) right = SCREEN_WIDTH - 1;
    if (bottom > SCREEN_HEIGHT - 1) bottom = SCREEN_HEIGHT - 1;
    if (left > right || top > bottom) return;
    SurfaceView part;
    SetBackSurfaceView(&part, left, top, right, bottom);
    DrawShape(&part, &gShapesStart, START_BACKDROP_IMAGE, -left, -top);
}

// The menu's buttons, left to right; each names its own picture and help line.
constexpr HotspotRow kMenuButtons{
    .first = HotspotSized(370, 543, 25, 25),
    .stepX = 38,
    .flags = MENU_BUTTON_FLAGS,
    .calls = {.preDraw = DrawMainMenuButton, .click = MainMenuClick, .hover = MainMenuHover}};

} // namespace

HotspotRecord gMainMenuButtons[MAIN_MENU_ENTRIES + 1] = {
    kMenuButtons.Button(MENU_SCENARIOS, 96, 162),
    kMenuButtons.Button(MENU_CAMPAIGNS, 97, 161),
    kMenuButtons.Button(MENU_MULTIPLAYER, 99, 163),
    kMenuButtons.Button(MENU_EMAIL, 86, 57),
    kMenuButtons.Button(MENU_HIGH_SCORES, 100, 321),
    kMenuButtons.Button(MENU_EDITORS, 101, 165),
    kMenuButtons.Button(MENU_LOAD, 68, 166),
    kMenuButtons.Button(MENU_INTRO, 103, 168),
    kMenuButtons.Button(MENU_CREDITS, 104, 164),
    kMenuButtons.Button(MENU_QUIT, 88, 169),
    // The whole screen: moving off the buttons clears the highlight and the help.
    MakeHotspot(HOTSPOT_INACTIVE, HOTSPOT_FULL_SCREEN, -1, -1, {.hover = MainMenuHover}),
    HOTSPOT_TABLE_END,
};

// Entries 7 and 8 stand for the two movies, shown by the movie screen.
const int32_t kMainMenuTargets[MAIN_MENU_BUTTONS] = {
    MODE_SCENARIO_SELECT, MODE_CAMPAIGN_SELECT, MODE_MULTIPLAYER, MODE_EMAIL_MENU, MODE_HIGH_SCORES,
    MODE_EDIT_SCENARIO,   MODE_LOAD_GAME,       MODE_MOVIE,       MODE_MOVIE,      MODE_START_MENU,
};

HotspotRecord gTextPageButtons[2] = {
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW,
                HotspotEdges(750, 550, 776, 576), 98, 110,
                {.preDraw = DrawTextPageButton, .click = TextPageClick, .hover = ShowHotspotHelp}),
    HOTSPOT_TABLE_END,
};

bool ScreenBuilt(int32_t mode)
{
    return mode == MODE_START_MENU || mode == MODE_TEXT_PAGE || mode == MODE_EMAIL_MENU ||
           mode == MODE_EDIT_SCENARIO || mode == MODE_SCENARIO_SELECT || mode == MODE_PURCHASE ||
           mode == MODE_UPGRADE || mode == MODE_UNIT_INFO || mode == MODE_FORCES ||
           mode == MODE_AIR_SUPREMACY || mode == MODE_DOSSIER || mode == MODE_CAMPAIGN_SELECT ||
           mode == MODE_INSPECT_UNIT || mode == MODE_DEPLOY || mode == MODE_WINNER ||
           mode == MODE_SCORE || mode == MODE_OPTIONS_MENU || mode == MODE_SAVE_GAME ||
           mode == MODE_LOAD_GAME || mode == MODE_AIR_MISSIONS || mode == MODE_AIR_MISSION_FLIGHT ||
           mode == MODE_AIR_MISSION_TARGET || mode == MODE_HIGH_SCORES || mode == MODE_MOVIE ||
           mode == MODE_MULTIPLAYER;
}

namespace {

bool MenuButtonWorks(int button)
{
    return ScreenBuilt(kMainMenuTargets[button]);
}

} // namespace

void EnterMode52() {}

void EnterStartScreen()
{
    SetHotspotList(gMainMenuButtons);
    for (int i = 0; i < MAIN_MENU_BUTTONS; ++i)
        SetListButtonActive(gMainMenuButtons, int16_t(i), MenuButtonWorks(i));
    gInEditor = 0;
    gCampaignGame = 0;
    gNetworkGame = 0;
    // The timed wait and the text entry return to the screen under them: the game kind
    // chosen before them stays, and they redraw it themselves.
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    gEmailGame = 0;
    // Whatever game was played, it has been left.
    NoteScenarioLeft();
    DrawStartScreen();
}

void DrawStartScreen()
{
    if (gRedrawBackground) {
        DrawShape(&gBackView, &gShapesStart, START_BACKDROP_IMAGE, 0, 0);
        gRedrawBackground = 0;
        SetTextColour(9);
        PrintXY(5, 5, &gBackView, "%s", GuiText(TEXT_START_CORNER));
        SetTextColour(0);
    }
    DrawHotspotTable(gMainMenuButtons);
}

void DrawMainMenuButton(int16_t index)
{
    if (index < 0 || index >= MAIN_MENU_ENTRIES) return;
    const HotspotRect& r = gMainMenuButtons[index].rect;
    DrawBackdropPart(r.left - 5, r.top - 5, r.right + 5, r.bottom + 5);
}

void MainMenuHover()
{
    if (gActiveButton == gLastActiveButton || gActiveButton < 0 || gActiveButton > gHotspotCount)
        return;
    RedrawHotspot(gLastActiveButton);
    ShowHotspotHelp();
}

void MainMenuClick()
{
    const int button = gActiveButton;
    if (button < 0 || button >= MAIN_MENU_BUTTONS) return;
    if (!MenuButtonWorks(button)) return;
    // The movies and the high scores leave the scenario in memory alone; every other
    // road may replace it, and with edits of the editor's no file holds it asks first.
    // The quit asks in the program's end.
    if (kMainMenuTargets[button] != MODE_EDIT_SCENARIO && button != MENU_HIGH_SCORES &&
        button != MENU_INTRO && button != MENU_CREDITS && button != MENU_QUIT) {
        if (EditorWorkAtRisk()) {
            const bool yes = AskYesNo(GuiText(TEXT_LOSE_KEPT_EDITOR_WORK), 1) != 0;
            InvalidateScreen(1);
            if (!yes) return;
            gShellHooks.forgetEditorWork();
        }
        gEditorScenarioKept = 0;
    }
    switch (button) {
    case MENU_EMAIL:
        gEmailGame = 1;
        SetGameMode(MODE_EMAIL_MENU, 1);
        break;
    case MENU_LOAD:
        gReturnMode = MODE_START_MENU;
        SetGameMode(MODE_LOAD_GAME, 1);
        break;
    case MENU_INTRO:
        PlayMovie("intro.mov");
        break;
    case MENU_CREDITS:
        PlayMovie("credits.mov");
        break;
    case MENU_QUIT:
        RequestProgramEnd(__LINE__, __FILE__);
        break;
    default:
        SetGameMode(kMainMenuTargets[button], 1);
        break;
    }
}

void EnterTextPage()
{
    SetHotspotList(gTextPageButtons);
    if (gLastGameMode == MODE_WAIT || gLastGameMode == MODE_TEXT_ENTRY) return;
    DrawTextPage();
}

void DrawTextPage()
{
    if (gRedrawBackground) {
        DrawShape(&gBackView, &gShapesStart, START_BACKDROP_IMAGE, 0, 0);
        gRedrawBackground = 0;
    }
    DrawHotspotTable(gTextPageButtons);
    PrintTextPageLines();
}

void PrintTextPageLines()
{
    for (int e = TEXT_PAGE_FIRST_ELEMENT; e <= TEXT_PAGE_LAST_ELEMENT; ++e) {
        if (e == TEXT_PAGE_EMPTY_ELEMENT) continue;
        const bool heading = e == 204 || e == 211 || e == 231 || e == 240;
        SetTextColour(heading ? 6 : 9);
        PrintInElement(e, "%s", GuiText(e + TEXT_PAGE_TEXT_OFFSET));
    }
    SetTextColour(9);
    PrintInElement(TEXT_PAGE_FOOT_ELEMENT, "%s", GuiText(TEXT_PAGE_FOOT_TEXT));
    SetTextColour(0);
}

void DrawTextPageButton(int16_t index)
{
    if (index != 0) return;
    const HotspotRect& r = gTextPageButtons[0].rect;
    DrawBackdropPart(r.left, r.top, r.right, r.bottom);
}

void TextPageClick()
{
    RestoreLastGameMode();
    InvalidateScreen(1);
}

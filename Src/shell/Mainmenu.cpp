// The start menu and the text page.
#include "shell/Mainmenu.h"

#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Movie.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"

namespace {

constexpr uint16_t MENU_BUTTON_FLAGS = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW;

constexpr HotspotRect MenuButtonRect(int index)
{
    return {int16_t(370 + 38 * index), 543, int16_t(370 + 38 * index + 24), 567};
}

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

} // namespace

#define MENU_BUTTON(i, shape, help)                                                                \
    {                                                                                              \
        MENU_BUTTON_FLAGS, MenuButtonRect(i), shape, help, DrawMainMenuButton, nullptr,            \
            MainMenuClick, nullptr, MainMenuHover                                                  \
    }

HotspotRecord gMainMenuButtons[MAIN_MENU_ENTRIES + 1] = {
    MENU_BUTTON(0, 96, 162),  // scenario selection
    MENU_BUTTON(1, 97, 161),  // campaign selection
    MENU_BUTTON(2, 99, 163),  // multiplayer set-up
    MENU_BUTTON(3, 86, 57),   // e-mail game
    MENU_BUTTON(4, 100, 321), // high scores
    MENU_BUTTON(5, 101, 165), // editors
    MENU_BUTTON(6, 68, 166),  // load a saved game
    MENU_BUTTON(7, 103, 168), // the intro movie
    MENU_BUTTON(8, 104, 164), // the credits movie
    MENU_BUTTON(9, 88, 169),  // quit
    // The whole screen: moving off the buttons clears the highlight and the help.
    MakeHotspot(HOTSPOT_INACTIVE, HOTSPOT_FULL_SCREEN, -1, -1, {.hover = MainMenuHover}),
    HOTSPOT_TABLE_END,
};
#undef MENU_BUTTON

// Modes 7 and 8 stand for the two movies, shown by the movie screen.
const int32_t kMainMenuTargets[MAIN_MENU_BUTTONS] = {
    MODE_SCENARIO_SELECT, MODE_CAMPAIGN_SELECT, MODE_MULTIPLAYER, MODE_EMAIL_MENU, MODE_HIGH_SCORES,
    MODE_EDIT_SCENARIO,   MODE_LOAD_GAME,       MODE_MOVIE,       MODE_MOVIE,      MODE_START_MENU,
};

HotspotRecord gTextPageButtons[2] = {
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW,
     {750, 550, 776, 576},
     98,
     110,
     DrawTextPageButton,
     nullptr,
     TextPageClick,
     nullptr,
     ShowHotspotHelp},
    HOTSPOT_TABLE_END,
};

bool ScreenBuilt(int32_t mode)
{
    return mode == MODE_START_MENU || mode == MODE_TEXT_PAGE || mode == MODE_EMAIL_MENU ||
           mode == MODE_EDIT_SCENARIO ||
           mode == MODE_SCENARIO_SELECT || mode == MODE_PURCHASE || mode == MODE_UPGRADE ||
           mode == MODE_UNIT_INFO || mode == MODE_FORCES || mode == MODE_AIR_SUPREMACY ||
           mode == MODE_DOSSIER || mode == MODE_CAMPAIGN_SELECT || mode == MODE_INSPECT_UNIT ||
           mode == MODE_DEPLOY || mode == MODE_WINNER || mode == MODE_SCORE ||
           mode == MODE_OPTIONS_MENU || mode == MODE_SAVE_GAME || mode == MODE_LOAD_GAME ||
           mode == MODE_AIR_MISSIONS || mode == MODE_AIR_MISSION_FLIGHT ||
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
    DrawStartScreen();
}

void DrawStartScreen()
{
    if (gRedrawBackground) {
        DrawShape(&gBackView, &gShapesStart, START_BACKDROP_IMAGE, 0, 0);
        gRedrawBackground = 0;
        SetTextColour(9);
        PrintXY(5, 5, &gBackView, "%s", GuiText(START_CORNER_TEXT));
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
    // road may replace it.
    if (kMainMenuTargets[button] != MODE_EDIT_SCENARIO && button != 4 && button != 7 &&
        button != 8)
        gEditorScenarioKept = 0;
    switch (button) {
    case 3:
        gEmailGame = 1;
        SetGameMode(MODE_EMAIL_MENU, 1);
        break;
    case 6:
        gReturnMode = MODE_START_MENU;
        SetGameMode(MODE_LOAD_GAME, 1);
        break;
    case 7:
        PlayMovie("intro.mov");
        break;
    case 8:
        PlayMovie("credits.mov");
        break;
    case 9:
        endgame(__LINE__, __FILE__);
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

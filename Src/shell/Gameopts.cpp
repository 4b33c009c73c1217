// The game-options menu (mode 12), drawn over the screen it was opened from.
#include "shell/Gameopts.h"

#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "platform/Platform.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "shell/Mainmenu.h"

int16_t gOptionSelected = -1;
int16_t gOptionClickRow = -1;
uint32_t gOptionClickTime = 0;

namespace {

constexpr int TEXT_QUIT_GAME = 765, TEXT_LOAD = 236, TEXT_SAVE = 235, TEXT_EXIT = 169,
              TEXT_ASK_EXIT = 265;
constexpr int MENU_X = 194, MENU_Y = 192;
constexpr int16_t kRowText[4] = {TEXT_QUIT_GAME, TEXT_LOAD, TEXT_SAVE, TEXT_EXIT};

const char* Gui(int line)
{
    const char* text = GetText(TEXT_GUI, line);
    return text ? text : "";
}

void DrawGameOptionRow(int16_t index)
{
    if (index < 0 || index > GO_EXIT) return;
    const HotspotRecord& b = gGameOptionButtons[size_t(index)];
    int colour = 9;
    if (b.flags & HOTSPOT_INACTIVE)
        colour = 13;
    else if (b.flags & (HOTSPOT_SELECTED | HOTSPOT_PRESSED))
        colour = 11;
    SetTextColour(colour);
    PrintInBoxCentered(b.rect.left, b.rect.top, b.rect.right, b.rect.bottom, &gBackView, "%s",
                       Gui(kRowText[index]));
    SetTextColour(0);
}

constexpr uint16_t ROW_FLAGS = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_POST_DRAW;
constexpr uint16_t BUTTON_FLAGS = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;

void MarkRow(int16_t row)
{
    for (int16_t i = GO_QUIT_GAME; i <= GO_EXIT; ++i) {
        uint16_t& f = gGameOptionButtons[size_t(i)].flags;
        f = uint16_t(i == row ? (f | HOTSPOT_SELECTED) : (f & ~HOTSPOT_SELECTED));
    }
}

void SetRowActive(int16_t row, bool on)
{
    SetListButtonActive(gGameOptionButtons.data(), row, on);
}

} // namespace

std::array<HotspotRecord, GAME_OPTION_ENTRIES + 1> gGameOptionButtons = {{
    {ROW_FLAGS,
     {426, 207, 577, 226},
     262,
     TEXT_QUIT_GAME,
     nullptr,
     DrawGameOptionRow,
     ClickGameOption,
     nullptr,
     HoverGameOptions},
    {ROW_FLAGS,
     {215, 207, 366, 226},
     262,
     TEXT_LOAD,
     nullptr,
     DrawGameOptionRow,
     ClickGameOption,
     nullptr,
     HoverGameOptions},
    {ROW_FLAGS,
     {215, 242, 366, 261},
     262,
     TEXT_SAVE,
     nullptr,
     DrawGameOptionRow,
     ClickGameOption,
     nullptr,
     HoverGameOptions},
    {ROW_FLAGS,
     {426, 242, 577, 261},
     262,
     TEXT_EXIT,
     nullptr,
     DrawGameOptionRow,
     ClickGameOption,
     nullptr,
     HoverGameOptions},
    {BUTTON_FLAGS,
     {501, 287, 526, 322},
     98,
     -1,
     nullptr,
     nullptr,
     DoGameOption,
     nullptr,
     HoverGameOptions},
    {BUTTON_FLAGS,
     {540, 287, 565, 322},
     88,
     -1,
     nullptr,
     nullptr,
     LeaveGameOptionsMenu,
     nullptr,
     HoverGameOptions},
    {0, {0, 22, 799, 571}, -1, -1, nullptr, nullptr, nullptr, nullptr, HoverGameOptions},
    {HOTSPOT_END, {0, 0, 0, 0}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr},
}};

void InitGameOptionsMenu()
{
    SetHotspotList(gGameOptionButtons.data());
    gActiveButton = -1;
    const bool back = gLastGameMode == MODE_WAIT || gLastGameMode == MODE_PROMPT ||
                      gLastGameMode == MODE_TEXT_ENTRY || gLastGameMode == MODE_MESSAGE_BOX;
    if (back) return;
    // The map as it stands under a translucent copy of the menu picture.
    // Kept as the menu's backdrop: the map stays still while the menu is up.
    DrawMapView(gScrollX, gScrollY, 0);
    SaveScreenBackground();
    DrawShapeImageBlended(&gSavedScreenView, &gShapesGamefunc, 0, MENU_X, MENU_Y, 60);
    gOptionSelected = -1;
    gOptionClickRow = -1;
    MarkRow(-1);
    SetListButtonActive(gGameOptionButtons.data(), GO_OK, false);
    SetRowActive(GO_LOAD, !gNetworkGame);
    SetRowActive(GO_SAVE, !gNetworkGame && !gEmailGame);
}

void DrawGameOptionsMenu()
{
    RestoreScreenBackground();
    gRedrawBackground = 0;
    DrawHotspotTable(gGameOptionButtons.data());
}

void ClickGameOption()
{
    const int16_t row = gActiveButton;
    if (row < GO_QUIT_GAME || row > GO_EXIT) return;
    SetListButtonActive(gGameOptionButtons.data(), GO_OK, true);
    const uint32_t now = timeGetTime();
    const bool again = row == gOptionClickRow && now - gOptionClickTime <= DOUBLE_CLICK_MS;
    gOptionSelected = row;
    gOptionClickRow = row;
    gOptionClickTime = now;
    MarkRow(row);
    DrawHotspotTable(gGameOptionButtons.data());
    if (again) DoGameOption();
}

void DoGameOption()
{
    switch (gOptionSelected) {
    case GO_QUIT_GAME:
        gRedrawBackground = 1;
        SetGameMode(gNetworkGame ? MODE_MULTIPLAYER : MODE_START_MENU, 1);
        break;
    case GO_LOAD:
        SetGameMode(MODE_LOAD_GAME, 1);
        break;
    case GO_SAVE:
        SetGameMode(MODE_SAVE_GAME, 1);
        break;
    case GO_EXIT:
        if (AskYesNo(Gui(TEXT_ASK_EXIT), 1)) endgame(__LINE__, __FILE__);
        break;
    default:
        break;
    }
}

void LeaveGameOptionsMenu()
{
    gRedrawBackground = 1;
    SetGameMode(gReturnMode, 1);
}

void HoverGameOptions()
{
    if (gActiveButton == gLastActiveButton) return;
    SetHoverHotspot(gActiveButton);
    if (gActiveButton == GO_OK || gActiveButton == GO_CANCEL) DrawHotspotHighlight();
}

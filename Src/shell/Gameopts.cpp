// The game-options menu (MODE_OPTIONS_MENU), drawn over the screen it was opened from.
#include "shell/Gameopts.h"

#include "data/Text.h"
#include "data/TextLines.h"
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
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Session.h"
#include "shell/ShellHooks.h"

int16_t gOptionSelected = -1;
int16_t gOptionClickRow = -1;
uint32_t gOptionClickTime = 0;

namespace {

// The menu stands where the prompt and the e-mail menu stand, on the same picture:
// its rows and buttons are the e-mail menu's places.
constexpr int MENU_X = 194, MENU_Y = 184;
constexpr int ROW_TEXT_DX = 19, ROW_TEXT_DY = 2;
// The frame laid over the row under the pointer.
constexpr int ROW_HIGHLIGHT_IMAGE = 1;
// The element behind each row, in row order.
constexpr int kRowElement[4] = {261, 259, 260, 262};
constexpr int16_t kRowText[4] = {TEXT_QUIT_GAME, TEXT_LOAD, TEXT_SAVE, TEXT_QUIT_TO_DESKTOP};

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
    PrintXY(b.rect.left + ROW_TEXT_DX, b.rect.top + ROW_TEXT_DY, &gBackView, "%s",
            GuiText(kRowText[index]));
    SetTextColour(0);
}

// Puts the backdrop back behind a row before it is drawn again.
void DrawGameOptionBackground(int16_t index)
{
    if (index < GO_QUIT_GAME || index > GO_EXIT) return;
    DrawElement(kRowElement[index]);
}

constexpr uint16_t ROW_FLAGS =
    HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW;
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

// A row of the choice list: 152 x 20 at its top left corner.
constexpr HotspotRecord Row(int left, int top, int text)
{
    return MakeHotspot(ROW_FLAGS, HotspotSized(left, top, 152, 20), 262, text,
                       {.preDraw = DrawGameOptionBackground,
                        .postDraw = DrawGameOptionRow,
                        .click = ClickGameOption,
                        .hover = HoverGameOptions});
}

} // namespace

std::array<HotspotRecord, GAME_OPTION_ENTRIES + 1> gGameOptionButtons = {{
    Row(426, 207, TEXT_QUIT_GAME),
    Row(215, 207, TEXT_LOAD),
    Row(215, 242, TEXT_SAVE),
    Row(426, 242, TEXT_QUIT_TO_DESKTOP),
    MakeHotspot(BUTTON_FLAGS, HotspotEdges(501, 287, 526, 322), 98, -1,
                {.click = DoGameOption, .hover = HoverGameOptions}),
    MakeHotspot(BUTTON_FLAGS, HotspotEdges(540, 287, 565, 322), 88, -1,
                {.click = LeaveGameOptionsMenu, .hover = HoverGameOptions}),
    MapAreaHotspot(0, nullptr, nullptr, HoverGameOptions),
    HOTSPOT_TABLE_END,
}};

void InitGameOptionsMenu()
{
    SetHotspotList(gGameOptionButtons.data());
    gActiveButton = -1;
    const bool back = gLastGameMode == MODE_WAIT || gLastGameMode == MODE_PROMPT ||
                      gLastGameMode == MODE_TEXT_ENTRY || gLastGameMode == MODE_MESSAGE_BOX;
    if (back) return;
    HideFloatingText();
    // The map as it stands, with the menu picture laid over it whole, as the prompt's
    // panel is: through a translucent panel the counters and the hex grid would show
    // behind the rows and fight with their words.
    // Kept as the menu's backdrop: the map stays still while the menu is up. The
    // strategic view keeps its own picture: the map surface holds no units while it shows.
    if (gStrategicView)
        DrawStrategicMap();
    else
        DrawMapView(gScrollX, gScrollY, 0);
    SaveScreenBackground();
    DrawShape(&gSavedScreenView, &gShapesGamefunc, 0, MENU_X, MENU_Y);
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
        // The others end the scenario for this player's side and stay in the session.
        gShellHooks.sendPlayerQuit(gMyPlayerSlot, 0);
        gRedrawBackground = 1;
        // From the hex editor the scenario stays in memory, as the leave tab keeps it:
        // the editor opens on it again, and the start menu asks before replacing it.
        if (gInEditor && gReturnMode == MODE_EDIT_HEX) gEditorScenarioKept = 1;
        if (gNetworkGame && !gSessionLost && gShellHooks.sessionOpen()) {
            gKeepNetSession = 1;
            SetGameMode(MODE_MULTIPLAYER, 1);
        } else {
            // Without a session standing there is no game room to wait in.
            if (gNetworkGame) gShellHooks.closeSession();
            SetGameMode(MODE_START_MENU, 1);
        }
        break;
    case GO_LOAD:
        SetGameMode(MODE_LOAD_GAME, 1);
        break;
    case GO_SAVE:
        SetGameMode(MODE_SAVE_GAME, 1);
        break;
    case GO_EXIT:
        if (AskYesNo(GuiText(ProgramEndQuestion()), 1)) LeaveForDesktop(__LINE__, __FILE__);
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

namespace {

bool OverMenuPicture()
{
    int32_t w = 0, h = 0;
    if (!GetShapeImageSize(&gShapesGamefunc, 0, &w, &h)) return false;
    return gMouseX >= MENU_X && gMouseX < MENU_X + w && gMouseY >= MENU_Y && gMouseY < MENU_Y + h;
}

} // namespace

void HoverGameOptions()
{
    const int16_t now = gActiveButton;
    const int16_t before = gLastActiveButton;
    // The top bar names what stands under the pointer: a hex of the map round the menu,
    // none over the menu itself.
    if (now == GO_MAP && !OverMenuPicture())
        DrawStatusLine();
    else
        ShowStatusWithoutHex();
    if (now == before) return;
    if (before >= GO_QUIT_GAME && before <= GO_CANCEL) RedrawHotspot(before);
    // A greyed row is not lit: it cannot be chosen.
    if (now >= GO_QUIT_GAME && now <= GO_EXIT &&
        (gGameOptionButtons[size_t(now)].flags & HOTSPOT_ACTIVE)) {
        RedrawHotspot(now);
        const HotspotRect& r = gGameOptionButtons[size_t(now)].rect;
        DrawShape(&gBackView, &gShapesGamefunc, ROW_HIGHLIGHT_IMAGE, r.left, r.top);
    } else if ((now == GO_OK || now == GO_CANCEL) &&
               (gGameOptionButtons[size_t(now)].flags & HOTSPOT_ACTIVE)) {
        DrawHotspotHighlight();
    }
    SetHoverHotspot(now);
}

// The e-mail menu, the e-mail player-name entry and the loader of a whole language
// text file.
#include <cstdlib>
#include <cstring>

#include "data/Files.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/PanelWell.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "platform/Clock.h"
#include "rules/GameState.h"
#include "shell/Init.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"

int16_t gStartChoice = -1;
int16_t gStartChoiceLastButton = -1;
uint32_t gStartChoiceClickTime = 0;
uint8_t gEmailGame = 0;
uint8_t gEditorScenarioKept = 0;
char* gLocalizedText = nullptr;

namespace {

constexpr uint16_t CHOICE_FLAGS =
    HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW;
constexpr int CHOICE_NEW = 0;
constexpr int CHOICE_LOAD = 1;
constexpr int CHOICE_OK = 2;
constexpr int CHOICE_CANCEL = 3;
// The highlight over a choice, and the translucent panel of the start backdrop.
constexpr int GAMEFUNC_PANEL = 0;
constexpr int GAMEFUNC_CHOICE_HIGHLIGHT = 1;
// Screen elements behind the two choices, and the name entry's line.
constexpr int ELEMENT_CHOICE_NEW = 260;
constexpr int ELEMENT_CHOICE_LOAD = 259;
constexpr int ELEMENT_NAME_ENTRY = 263;

// The screen a choice leads to.
int32_t ChoiceTarget(int choice)
{
    return choice == CHOICE_NEW ? MODE_SCENARIO_SELECT : MODE_LOAD_GAME;
}

bool OverlayReturn(int32_t mode)
{
    return mode == MODE_WAIT || mode == MODE_PROMPT || mode == MODE_TEXT_ENTRY ||
           mode == MODE_MESSAGE_BOX;
}

// The entry holds at most EMAIL_NAME_CHARS characters, so nothing typed is cut here;
// the field is zero-padded, as the save holds it.
void CopyName(char* out, const char* text)
{
    std::memset(out, 0, EMAIL_NAME_CHARS + 1);
    std::memcpy(out, text, strnlen(text, EMAIL_NAME_CHARS));
}

} // namespace

HotspotRecord gStartChoiceButtons[START_CHOICE_ENTRIES + 1] = {
    MakeHotspot(CHOICE_FLAGS, HotspotEdges(215, 242, 366, 261), 262, 239,
                {.preDraw = DrawModeSelectButtonFace,
                 .postDraw = DrawModeSelectButton,
                 .click = ModeSelectClick,
                 .hover = ModeSelectHover}),
    MakeHotspot(CHOICE_FLAGS, HotspotEdges(215, 207, 366, 226), 262, 236,
                {.preDraw = DrawModeSelectButtonFace,
                 .postDraw = DrawModeSelectButton,
                 .click = ModeSelectClick,
                 .hover = ModeSelectHover}),
    MakeHotspot(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW,
                HotspotEdges(501, 287, 526, 322), 98, -1,
                {.preDraw = DrawModeSelectButtonFace,
                 .click = ConfirmModeSelect,
                 .hover = ModeSelectHover}),
    MakeHotspot(
        HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW, HotspotEdges(540, 287, 565, 322), 88,
        -1,
        {.preDraw = DrawModeSelectButtonFace, .click = ModeSelectCancel, .hover = ModeSelectHover}),
    // The panel: hovering it clears the highlight; a click there does nothing.
    MapAreaHotspot(HOTSPOT_ACTIVE, nullptr, nullptr, ModeSelectHover),
    HOTSPOT_TABLE_END,
};

void ResetStartScreens()
{
    gStartChoice = -1;
    gStartChoiceLastButton = -1;
    gStartChoiceClickTime = 0;
    gEmailGameInfo = {};
    gEmailGame = 0;
    gEditorScenarioKept = 0;
    std::free(gLocalizedText);
    gLocalizedText = nullptr;
}

void DrawStartBackdrop()
{
    DrawShape(&gBackView, &gShapesStart, START_BACKDROP_IMAGE, 0, 0);
    DrawShapeBlended(&gBackView, &gShapesGamefunc, GAMEFUNC_PANEL, 194, 184);
    // The choices and the name prompt stand in a well, so that no line of the world map
    // under the panel shows through their words; the blend stays in the frame.
    static constexpr PanelWellRect kPanelWell[] = {{202, 192, 585, 319}};
    DrawPanelWells(&gBackView, kPanelWell);
    SaveScreenBackground();
}

void EnterModeSelect()
{
    SetHotspotList(gStartChoiceButtons);
    DrawStartBackdrop();
    // The overlays return to the menu as they found it, choice and all.
    if (OverlayReturn(gLastGameMode)) return;
    gStartChoice = -1;
    SetButtonActive(CHOICE_OK, 0);
    gStartChoiceButtons[CHOICE_NEW].flags &= ~HOTSPOT_SELECTED;
    gStartChoiceButtons[CHOICE_LOAD].flags &= ~HOTSPOT_SELECTED;
}

void DrawModeSelectScreen()
{
    RestoreScreenBackground();
    DrawHotspotTable(gStartChoiceButtons);
}

void DrawModeSelectButtonFace(int16_t index)
{
    gRedrawBackground = 0;
    if (index == CHOICE_NEW) DrawElement(ELEMENT_CHOICE_NEW);
    if (index == CHOICE_LOAD) DrawElement(ELEMENT_CHOICE_LOAD);
}

void DrawModeSelectButton(int16_t index)
{
    if (index != CHOICE_NEW && index != CHOICE_LOAD) return;
    const HotspotRecord& h = gStartChoiceButtons[index];
    const bool lit = gActiveButton == index || (h.flags & HOTSPOT_SELECTED);
    SetTextColour(lit ? 11 : 9);
    PrintXY(h.rect.left + 19, h.rect.top + 2, &gBackView, "%s", GuiText(h.textId));
    SetTextColour(0);
}

void ModeSelectHover()
{
    const int16_t now = gActiveButton;
    if (now == gLastActiveButton || now < 0 || now > gHotspotCount) return;
    if (gLastActiveButton >= 0 && gLastActiveButton <= CHOICE_CANCEL)
        RedrawHotspot(gLastActiveButton);
    if (now == CHOICE_NEW || now == CHOICE_LOAD) {
        RedrawHotspot(now);
        const HotspotRect& r = gStartChoiceButtons[now].rect;
        DrawShape(&gBackView, &gShapesGamefunc, GAMEFUNC_CHOICE_HIGHLIGHT, r.left, r.top);
    } else if (now == CHOICE_OK || now == CHOICE_CANCEL) {
        DrawHotspotHighlight();
    }
    gLastActiveButton = now;
}

void ModeSelectClick()
{
    const int16_t clicked = gActiveButton;
    if (clicked != CHOICE_NEW && clicked != CHOICE_LOAD) return;
    gRedrawBackground = 0;
    // OK lights up only for a choice whose next screen this build has.
    SetButtonActive(CHOICE_OK, ScreenBuilt(ChoiceTarget(clicked)) ? 1 : 0);
    RedrawHotspot(CHOICE_OK);
    const int16_t other = clicked == CHOICE_NEW ? CHOICE_LOAD : CHOICE_NEW;
    gStartChoiceButtons[clicked].flags |= HOTSPOT_SELECTED;
    gStartChoiceButtons[other].flags &= ~HOTSPOT_SELECTED;
    gStartChoice = clicked;
    RedrawHotspot(clicked);
    RedrawHotspot(other);
    const uint32_t now = timeGetTime();
    if (clicked == gStartChoiceLastButton &&
        ClockElapsed(gStartChoiceClickTime, now) < DOUBLE_CLICK_MS) {
        ConfirmModeSelect();
    } else {
        gStartChoiceClickTime = now;
        gStartChoiceLastButton = clicked;
    }
}

void ConfirmModeSelect()
{
    if (gStartChoice != CHOICE_NEW && gStartChoice != CHOICE_LOAD) return;
    if (!ScreenBuilt(ChoiceTarget(gStartChoice))) return;
    if (gStartChoice == CHOICE_NEW) {
        EnterPlayerName(0);
        // Esc on the name goes back to the choice instead of into a game.
        if (gTextEntryCancelled) {
            SetGameMode(MODE_EMAIL_MENU, 1);
            return;
        }
        SetGameMode(MODE_SCENARIO_SELECT, 1);
    } else {
        gReturnMode = MODE_START_MENU;
        SetGameMode(MODE_LOAD_GAME, 1);
    }
}

void ModeSelectCancel()
{
    gRedrawAll = 1;
    SetGameMode(MODE_START_MENU, 1);
}

uint8_t OpenNameEntry()
{
    SetScreenElementRect(ELEMENT_NAME_ENTRY, 234, 234, 581, 254);
    SetCursorShape(0);
    for (;;) {
        DrawStartBackdrop();
        // The field the name is typed into: a well round the entry's line, in the saved
        // screen too, which repaints the line as the name grows.
        static constexpr PanelWellRect kField[] = {{229, 229, 586, 258}};
        DrawPanelWells(&gSavedScreenView, kField);
        DrawPanelWells(&gBackView, kField);
        PrintInBoxCentered(204, 194, 581, 214, &gBackView, "%s", GuiText(TEXT_NAME_PROMPT));
        InputText(EMAIL_NAME_CHARS, 0, nullptr, DrawNameEntry);
        if (gTextEntryCancelled) break;
        // A commander goes by a name: one of spaces alone is none.
        bool blank = true;
        for (const char* c = gTextEntryBuffer; *c && blank; ++c)
            blank = *c == ' ';
        if (!blank) break;
        ShowRefusal(GuiText(TEXT_COMMANDER_NAME_NEEDED));
    }
    return 1;
}

void DrawNameEntry(const char* text)
{
    gRedrawBackground = 0;
    DrawElement(ELEMENT_NAME_ENTRY);
    SurfaceView line;
    SetBackSurfaceView(&line, 234, 234, 581, 254);
    PrintInputText(1, text ? text : "", &line);
}

void EnterPlayerName(int slot)
{
    if (slot < 0 || slot > 3) return;
    OpenNameEntry();
    if (!gTextEntryCancelled) CopyName(gEmailGameInfo.names[slot], gTextEntryBuffer);
}

uint8_t EditPlayerName(int slot)
{
    if (slot < 0 || slot > 3) return 0;
    OpenNameEntry();
    // Esc withdraws: no name is checked or stored.
    if (gTextEntryCancelled) return 0;
    const char* typed = gTextEntryBuffer;
    // A name is taken only once: another slot's name would let one person play both sides.
    const auto heldElsewhere = [typed](int own) {
        for (int other = 0; other < MAX_PLAYERS; ++other)
            if (other != own && gEmailGameInfo.names[other][0] &&
                std::strncmp(typed, gEmailGameInfo.names[other], EMAIL_NAME_CHARS) == 0 &&
                std::strlen(typed) <= EMAIL_NAME_CHARS)
                return true;
        return false;
    };
    const bool firstTurnOfSecond = gTurnNumber == 1 && slot != 0;
    const int own = firstTurnOfSecond ? 1 : slot;
    char* stored = gEmailGameInfo.names[own];
    if (!firstTurnOfSecond && std::strncmp(typed, stored, EMAIL_NAME_CHARS) == 0 &&
        std::strlen(typed) <= EMAIL_NAME_CHARS)
        return 1;
    if ((firstTurnOfSecond || stored[0] == 0) && !heldElsewhere(own)) {
        CopyName(stored, typed);
        return 1;
    }
    InvalidateScreen(0);
    AskYesNo(GuiText(TEXT_NAME_REFUSED), 0);
    InvalidateScreen(0);
    return 0;
}

uint8_t LoadLocalizedTextFile(const char* name)
{
    if (name) {
        char local[256];
        if (std::strlen(name) >= sizeof local) return 0;
        std::strcpy(local, name);
        StripExtension(local);
        if (std::strlen(local) + 5 > sizeof gScratchText) return 0;
        std::strcpy(gScratchText, local);
        AddLanguageExtension(gScratchText);
    }
    uint32_t size = 0;
    // The text stays loaded for the screen that shows it, which frees it.
    gLocalizedText = reinterpret_cast<char*>(
        LoadDataFileOwned(gScratchText, FOLDER_FULL_PATH, &size, TEXT_FILE_MAX_BYTES).release());
    return gLocalizedText ? 1 : 0;
}

// The in-game chat: the line buffer, the chat window opened from the main bar, and the
// entry line that sends what the player types to the other machines.
#include "shell/Chat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/EngineHooks.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "platform/Blit.h"
#include "platform/Clock.h"
#include "rules/GameState.h"
#include "shell/Mainscrn.h"
#include "shell/ShellHooks.h"

ChatLine gChatLines[CHAT_LINE_COUNT] = {};
int16_t gChatIx = 0;
int16_t gChatOffset = 0;
uint8_t gChatReopen = 0;
char gChatKeptText[CHAT_LINE_TEXT] = {};

namespace {

// The main bar's chat status line and chat entry line.
constexpr int MAIN_BAR_CHAT_STATUS = 13;
constexpr int MAIN_BAR_CHAT_ENTRY = 14;

// The bottom bar's background, under the chat entry line.
constexpr int ELEMENT_BOTTOM_LINE = 9;

// Room the text cursor takes after the last letter of the entry line.
constexpr int CURSOR_ROOM = 4;
constexpr int FULL_NOTICE_RISE = 18;
bool gLineFullShown = false;

void ShowLineFull(bool full)
{
    if (full == gLineFullShown) return;
    gLineFullShown = full;
    const HotspotRect& r = gMainBarButtons[MAIN_BAR_CHAT_ENTRY].rect;
    if (full)
        ShowFloatingTextOnPlate(r.left + 2, r.top - FULL_NOTICE_RISE, GuiText(TEXT_LINE_FULL));
    else
        HideFloatingText();
}

// The chat sound: a line came while the window was closed.
constexpr int SOUND_CHAT_LINE = 2;
// The message kind of an in-game chat line.
constexpr int CHAT_KIND_IN_GAME = 5;

} // namespace

int ChatLineSender(const ChatLine& line)
{
    return line.sender < MAX_PLAYERS ? line.sender : -1;
}

void EnableChatLines(bool open)
{
    SetListButtonActive(gMainBarButtons, MAIN_BAR_CHAT_STATUS, 1);
    SetListButtonActive(gMainBarButtons, MAIN_BAR_CHAT_ENTRY, open ? 1 : 0);
}

void ShowStatusLines(bool open)
{
    for (int entry : {MAIN_BAR_CHAT_STATUS, MAIN_BAR_CHAT_ENTRY}) {
        HotspotRecord& h = gMainBarButtons[entry];
        if (open)
            h.flags = uint16_t((h.flags | HOTSPOT_VISIBLE) & ~HOTSPOT_PASS_THROUGH);
        else
            h.flags = uint16_t((h.flags | HOTSPOT_PASS_THROUGH) & ~HOTSPOT_VISIBLE);
    }
}

void ToggleChatWindow()
{
    // The chat talks to the other players of a network game; alone there is no one.
    if (!gChatWindowOpen && !gNetworkGame) return;
    gChatWindowOpen = gChatWindowOpen ? 0 : 1;
    if (gChatWindowOpen) {
        gChatBlink = 0;
        gShellHooks.drawChatWindow();
        // The lines said so far show as the window opens: the entry's frames copy only
        // what changed, and no full frame comes before the first line is sent.
        gEngineHooks.blitChatWindow();
        gMainBarButtons[MAIN_BAR_CHAT_BUTTON].flags |= HOTSPOT_SELECTED;
        ChatInputLoop();
    } else {
        gMainBarButtons[MAIN_BAR_CHAT_BUTTON].flags &= ~HOTSPOT_SELECTED;
    }
    // A click that ended the entry may have closed the window meanwhile: the lines
    // follow the state as it is now.
    EnableChatLines(gChatWindowOpen != 0);
    ShowStatusLines(gChatWindowOpen != 0);
    InvalidateScreen(1);
}

namespace {

// What the entry line last left in the back buffer: its text, the caret's phase and the
// pixels of the line. The entry's callback runs on every pass of its loop, about sixty
// times a second; a pass that would draw the same over pixels that still show it draws
// nothing, so that an idle entry touches the screen only when its caret blinks.
struct ShownEntryLine {
    bool valid = false;
    std::string text;
    bool caret = false;
    PixelRect rect{};
    std::vector<uint16_t> pixels;
} gShownEntryLine;

PixelRect EntryLineRect(const Surface& s)
{
    const HotspotRect& r = gMainBarButtons[MAIN_BAR_CHAT_ENTRY].rect;
    return {std::clamp<int>(r.left, 0, s.width), std::clamp<int>(r.top, 0, s.height),
            std::clamp<int>(r.right + 1, 0, s.width), std::clamp<int>(r.bottom + 1, 0, s.height)};
}

void CopyRectOut(const Surface& s, const PixelRect& r, std::vector<uint16_t>& out)
{
    out.clear();
    for (int y = r.top; y < r.bottom; ++y)
        out.insert(out.end(), s.row(y) + r.left, s.row(y) + r.right);
}

bool EntryLineStillShown(const Surface& s, const std::string& text, bool caret)
{
    const ShownEntryLine& shown = gShownEntryLine;
    const PixelRect r = EntryLineRect(s);
    if (!shown.valid || shown.caret != caret || shown.text != text || !(shown.rect == r))
        return false;
    const size_t width = size_t(std::max(0, r.right - r.left));
    for (int y = r.top, i = 0; y < r.bottom; ++y, ++i)
        if (!std::equal(s.row(y) + r.left, s.row(y) + r.right,
                        shown.pixels.begin() + std::ptrdiff_t(size_t(i) * width)))
            return false;
    return true;
}

} // namespace

void ForgetShownChatEntryLine()
{
    gShownEntryLine = ShownEntryLine{};
}

void DrawChatEntryLine(const char* text)
{
    // No hover runs in the entry's loop: the top bar follows the pointer from here, as
    // the map's hover does outside it.
    FollowPointerOnStatusLine();
    ShowLineFull(TextEntryFull());
    const std::string shownText = text ? text : "";
    // The phase PrintInputText draws with: read here, it steps no further in this pass.
    const bool caret = StepBlinkPhase(gInputCursorBlink, timeGetTime()) != 0;
    if (gBackSurface && EntryLineStillShown(*gBackSurface, shownText, caret)) return;
    DrawElement(ELEMENT_BOTTOM_LINE);
    if (!gBackSurface) return;
    const HotspotRect& r = gMainBarButtons[MAIN_BAR_CHAT_ENTRY].rect;
    const SurfaceView view{r.left, r.top, r.right, r.bottom, gBackSurface};
    PrintInputText(0, shownText.c_str(), &view);
    ShownEntryLine& shown = gShownEntryLine;
    shown.valid = true;
    shown.text = shownText;
    shown.caret = caret;
    shown.rect = EntryLineRect(*gBackSurface);
    CopyRectOut(*gBackSurface, shown.rect, shown.pixels);
}

void ChatInputLoop()
{
    for (;;) {
        char initial[257] = {};
        if (gChatReopen) {
            std::memcpy(initial, gTextEntryBuffer, 256);
            gChatReopen = 0;
        } else if (gChatKeptText[0]) {
            std::snprintf(initial, sizeof initial, "%s", gChatKeptText);
        }
        gChatKeptText[0] = 0;
        const int32_t screen = gGameMode;
        // A chat line carries 99 characters and its terminator, and the bottom line
        // shows it whole: the entry takes no more than both allow, so what it shows is
        // what goes out.
        const HotspotRect& r = gMainBarButtons[MAIN_BAR_CHAT_ENTRY].rect;
        ForgetShownChatEntryLine();
        InputTextWithin(r.right - r.left + 1 - CURSOR_ROOM, CHAT_LINE_TEXT - 1, 0, initial,
                        DrawChatEntryLine);
        ShowLineFull(false);
        if (gTextEntryClickedAway) {
            ReplayDeferredClick();
            gDeferredClickMsg = 0;
            return;
        }
        // A remote end of turn closed the window under the entry: what was typed stays
        // in the entry buffer for the reopening.
        if (!gChatWindowOpen) return;
        // Another screen took over while the entry ran (the scenario ended, a peer's
        // message): that screen is not the chat's to come back to.
        if (gGameMode != screen) return;
        // Esc throws away what was typed; Enter sends it, an empty line too.
        if (gTextEntryCancelled) break;
        char text[CHAT_LINE_TEXT];
        std::snprintf(text, sizeof text, "%.*s", CHAT_LINE_TEXT - 1, gTextEntryBuffer);
        gShellHooks.sendChat(text, gMyPlayerSlot, CHAT_KIND_IN_GAME, 0);
        AddInGameChatLine(text, gMyPlayerSlot, true);
    }
    InvalidateScreen(1);
}

bool StoreChatLine(const char* text, int sender, int shownLines)
{
    if (!text || !text[0]) return false;
    if (gChatIx > CHAT_LINE_COUNT - 1) {
        gChatIx = CHAT_LINE_COUNT - 1;
        std::memmove(&gChatLines[0], &gChatLines[1], sizeof(ChatLine) * (CHAT_LINE_COUNT - 1));
    }
    if (gChatIx < 0) gChatIx = 0;
    ChatLine& line = gChatLines[gChatIx];
    std::memset(&line, 0, sizeof line);
    // The slot may come from a peer's message: anything but a player slot is no one.
    line.sender = sender >= 0 && sender < MAX_PLAYERS ? uint8_t(sender) : CHAT_SENDER_NONE;
    std::snprintf(line.text, sizeof line.text, "%s", text);
    gChatOffset = int16_t(std::max(0, gChatIx - (shownLines - 1)));
    ++gChatIx;
    return true;
}

int AddInGameChatLine(const char* text, int sender, bool redraw)
{
    if (!StoreChatLine(text, sender, CHAT_WINDOW_LINES)) return 0;
    if (redraw && gChatWindowOpen) {
        gShellHooks.drawChatWindow();
        if (gGameMode == MODE_MAIN_MAP ||
            (gGameMode == MODE_TEXT_ENTRY && gLastGameMode == MODE_MAIN_MAP))
            gEngineHooks.blitChatWindow();
    }
    if (!gChatWindowOpen) {
        gChatBlink = 1;
        PlaySoundEffect(SOUND_CHAT_LINE, 0);
    }
    return 1;
}

void CancelTextEntry()
{
    gTextEntryCancelled = 1;
    // The entry loop runs while the entry is open: closing it ends the entry now.
    gTextEntryOpen = 0;
}

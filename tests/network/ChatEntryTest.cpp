// Covers shell/Chat.cpp and network/Chatdraw.cpp: the map's chat entry in the bottom bar
// keeps inside its line and stops there, sending what it shows, and the chat window
// shows every line whole, a long word without spaces too.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "network/Mplay.h"
#include "rules/GameState.h"
#include "shell/Chat.h"
#include "shell/Mainscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/ScreenPng.h"
#include "support/StatusLine.h"
#include "support/TestName.h"

namespace {

constexpr int MAIN_BAR_CHAT_STATUS = 13, MAIN_BAR_CHAT_ENTRY = 14;
constexpr int kChatEntries[3] = {MAIN_BAR_CHAT_BUTTON, MAIN_BAR_CHAT_STATUS, MAIN_BAR_CHAT_ENTRY};
// The chat window's size.
constexpr int WINDOW_W = 420, WINDOW_H = 200;

// A game of two seats over the network, as the chat sees it: this copy in slot 0.
void SeatTwoPlayers()
{
    std::memset(gChatLines, 0, sizeof gChatLines);
    gChatIx = gChatOffset = 0;
    gChatWindowOpen = 0;
    gNetworkGame = 1;
    gMyPlayerSlot = 0;
    for (int s = 0; s < 2; ++s) {
        gMultiPlayerTable[s].used = 1;
        std::snprintf(gMultiPlayerTable[s].name, sizeof gMultiPlayerTable[s].name, "%s",
                      s == 0 ? "Ana" : "Bo");
    }
    UpdateMainBarButtons();
    InvalidateScreen(1);
}

// Pixels of the back buffer in a rectangle that are not the colour at its corner.
int InkIn(int left, int top, int right, int bottom)
{
    const uint16_t ground = gBackSurface->row(top)[left];
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            n += gBackSurface->row(y)[x] != ground;
    return n;
}

// The back buffer's pixels right of a rectangle and below it.
std::vector<uint16_t> Around(const HotspotRect& r)
{
    std::vector<uint16_t> pixels;
    for (int y = r.top; y < 600; ++y)
        for (int x = y > r.bottom ? 0 : r.right + 1; x < 800; ++x)
            pixels.push_back(gBackSurface->row(y)[x]);
    return pixels;
}

// Pixels of the chat surface in a band of rows that are not its colour key.
int ChatInk(int top, int bottom)
{
    int n = 0;
    for (int y = top; y <= bottom && y < WINDOW_H; ++y)
        for (int x = 0; x < WINDOW_W; ++x)
            n += gChatSurface->row(y)[x] != gColourKey;
    return n;
}

// The map with the chat window open from its button, and what the player does in the
// chat's entry: each step runs on a frame of the open entry once the keys of the step
// before are taken (the entry runs a loop of its own, which the script does not reach).
struct ChatWalk {
    explicit ChatWalk(const std::string& name) : player(name)
    {
        for (int i = 0; i < 3; ++i)
            kept[i] = gMainBarButtons[kChatEntries[i]].flags;
        player.OnPresent([this] {
            NullWindowSystem& w = player.platform().window;
            if (gGameMode == MODE_TEXT_ENTRY && gTextEntryOpen) ++presents;
            if (gGameMode != MODE_TEXT_ENTRY || !gTextEntryOpen || !w.queue.empty()) return;
            if (++frames < 3 || next >= steps.size()) return;
            frames = 0;
            steps[next++](w);
        });
        player.Wait(2).Do([] { StartHotSeatScenario(); }).Wait(12).Do([] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            SeatTwoPlayers();
        });
        ClickChatButton();
    }
    void ClickChatButton()
    {
        player.Wait(2).ClickWhere([](int& x, int& y) {
            const HotspotRect& r = gMainBarButtons[MAIN_BAR_CHAT_BUTTON].rect;
            x = (r.left + r.right) / 2;
            y = (r.top + r.bottom) / 2;
            return true;
        });
    }
    void Picture(const std::string& name)
    {
        WriteScreenPng(ArtefactFolder(TestName()) + name + ".png");
    }
    void Run()
    {
        player.Until([this] { return next >= steps.size() && gGameMode == MODE_MAIN_MAP; }, 20000,
                     "the chat steps");
        player.Close();
        player.Run();
        EXPECT_TRUE(player.timeouts().empty());
        // The chat's lines of the bar stay as the chat left them (its status line active)
        // in a game; the next test's game starts from the bar as it was built.
        for (int i = 0; i < 3; ++i)
            gMainBarButtons[kChatEntries[i]].flags = kept[i];
        gChatWindowOpen = 0;
        gNetworkGame = 0;
        gMyPlayerSlot = 255;
        std::memset(gMultiPlayerTable, 0, sizeof gMultiPlayerTable);
        std::memset(gChatLines, 0, sizeof gChatLines);
        gChatIx = gChatOffset = 0;
    }
    HeadlessPlayer player;
    std::vector<std::function<void(NullWindowSystem&)>> steps;
    size_t next = 0;
    int frames = 0;
    int presents = 0; // frames presented while the entry is open
    uint16_t kept[3] = {};
};

} // namespace

// The player types far more than the bottom line holds, words, wide letters and then
// narrow ones: the entry stops inside its line, says so, takes nothing more, and the
// line it sends is the one it showed.
TEST(ChatEntry, TheMapsEntryStopsInsideItsLineAndSendsWhatItShows)
{
    ChatWalk walk(TestName());
    const std::string words = "over the pass ";
    const std::string typed = words + std::string(90, 'W') + "x.il";
    std::string shown, sent;
    bool noticed = false;
    int inside = -1, outside = -1;
    // Right of the line to the screen's edge, and below the line over the bar's corners,
    // as they were before the player typed.
    const HotspotRect& r = gMainBarButtons[MAIN_BAR_CHAT_ENTRY].rect;
    std::vector<uint16_t> around;
    walk.steps.push_back([&](NullWindowSystem& w) {
        around = Around(r);
        w.PushText(typed.c_str());
    });
    walk.steps.push_back([&](NullWindowSystem& w) {
        shown = gTextEntryBuffer;
        noticed = TextEntryFull();
        inside = InkIn(r.left, r.top, r.right, r.bottom);
        const std::vector<uint16_t> now = Around(r);
        outside = 0;
        for (size_t i = 0; i < now.size() && i < around.size(); ++i)
            outside += now[i] != around[i];
        walk.Picture("1-entry-full");
        w.PushKey(KEY_RETURN);
    });
    walk.steps.push_back([&](NullWindowSystem& w) {
        if (gChatIx >= 1) sent = gChatLines[gChatIx - 1].text;
        walk.Picture("2-line-sent");
        w.PushKey(KEY_ESCAPE);
    });
    walk.Run();

    EXPECT_GT(shown.size(), words.size()) << "the entry took the wide letters too";
    EXPECT_EQ(typed.compare(0, shown.size(), shown), 0) << shown;
    EXPECT_EQ(shown.find_first_of(".il", words.size()), std::string::npos)
        << "nothing went in once the line was full: " << shown;
    EXPECT_LE(GetTextWidth(shown.c_str()), r.right - r.left + 1) << "all of it shows";
    EXPECT_TRUE(noticed) << "the entry says it is full";
    EXPECT_EQ(sent, shown) << "the line sent is the one shown";
    EXPECT_GT(inside, 100) << "the text shows in its line";
    EXPECT_EQ(outside, 0) << "nothing of the entry runs out of its line";
}

// A line of one long word, as another copy sends it, shows whole in the chat window:
// broken where the window ends and carried on below, not cut at the edge; the next
// line follows below it.
TEST(ChatEntry, TheWindowShowsALongWordWhole)
{
    ChatWalk walk(TestName());
    int fourthRow = -1;
    walk.steps.push_back([&](NullWindowSystem& w) {
        AddInGameChatLine(std::string(99, 'W').c_str(), 1, true);
        AddInGameChatLine("and a short line after it", 1, true);
        // 99 wide letters take three rows of the window beside the sender's name.
        fourthRow = ChatInk(1 + TEXT_LINE_HEIGHT * 3, TEXT_LINE_HEIGHT * 4);
        walk.Picture("1-long-word-in-window");
        w.PushKey(KEY_ESCAPE);
    });
    walk.Run();
    EXPECT_GT(fourthRow, 50) << "the word goes on below its first rows, the next line after it";
}

// An idle entry changes the screen only when its caret blinks (a phase of a little over
// 100 ms): it presents about ten frames a second, not one at every frame of the loop
// (sixty a second), and each of them shows the caret on or off. A full redraw of the
// map under the entry brings the text back at once.
TEST(ChatEntry, AnIdleEntryPresentsOnlyWhatItsCaretChanges)
{
    ChatWalk walk(TestName());
    const HotspotRect& r = gMainBarButtons[MAIN_BAR_CHAT_ENTRY].rect;
    uint32_t startMs = 0, spanMs = 0;
    int startPresents = 0, spanPresents = 0, caretLooks = 0, typedInk = -1, afterRedraw = -1;
    std::vector<uint16_t> last;
    auto line = [&r] {
        std::vector<uint16_t> pixels;
        for (int y = r.top; y <= r.bottom; ++y)
            pixels.insert(pixels.end(), gBackSurface->row(y) + r.left,
                          gBackSurface->row(y) + r.right + 1);
        return pixels;
    };
    walk.steps.push_back([&](NullWindowSystem& w) { w.PushText("hold"); });
    walk.steps.push_back([&](NullWindowSystem&) {
        startMs = gPlatform.clock->NowMs();
        startPresents = walk.presents;
        last = line();
        typedInk = InkIn(r.left, r.top, r.right, r.bottom);
    });
    // Each step comes three presented frames after the one before.
    for (int i = 0; i < 6; ++i)
        walk.steps.push_back([&](NullWindowSystem&) {
            const std::vector<uint16_t> now = line();
            caretLooks += now != last;
            last = now;
        });
    walk.steps.push_back([&](NullWindowSystem&) {
        spanMs = gPlatform.clock->NowMs() - startMs;
        spanPresents = walk.presents - startPresents;
        // The next frame is drawn whole, the bottom bar without the entry's text.
        gRedrawAll = 1;
    });
    walk.steps.push_back([&](NullWindowSystem& w) {
        afterRedraw = InkIn(r.left, r.top, r.right, r.bottom);
        walk.Picture("1-entry-after-full-redraw");
        w.PushKey(KEY_ESCAPE);
    });
    walk.Run();

    ASSERT_GT(spanMs, 0u);
    const double perSecond = 1000.0 * spanPresents / spanMs;
    EXPECT_LE(perSecond, 15.0) << spanPresents << " frames in " << spanMs << " ms";
    EXPECT_GE(perSecond, 5.0) << "the caret keeps blinking: " << spanPresents << " frames in "
                              << spanMs << " ms";
    EXPECT_GE(caretLooks, 5) << "every few frames show the caret's other phase";
    // The caret is a bar of a few pixels, on or off.
    EXPECT_GT(typedInk, 40) << "the text shows in its line";
    EXPECT_GE(afterRedraw, typedInk - 20) << "the text shows again after the full redraw";
}

// The pointer that opened the chat from its button and went onto the map while the entry
// ran: while the entry runs, once it ends, and again once the window closes, the top bar
// names the hex under the pointer, not the blank a button's hover left there.
TEST(ChatEntry, TheTopBarNamesThePointersHexOnceTheEntryEndsAndTheWindowCloses)
{
    ChatWalk walk(TestName());
    constexpr int MAP_X = 300, MAP_Y = 300;
    walk.steps.push_back([&](NullWindowSystem& w) { w.PushMouseMove(MAP_X, MAP_Y); });
    walk.steps.push_back([&](NullWindowSystem& w) {
        walk.Picture("0-entry-running");
        ExpectStatusNamesHexAt(MAP_X, MAP_Y, "while the entry runs");
        w.PushKey(KEY_ESCAPE);
    });
    walk.player.Until([&] { return walk.next >= walk.steps.size() && gGameMode == MODE_MAIN_MAP; },
                      20000, "the entry ended");
    walk.player.Wait(4).Do([&] {
        EXPECT_EQ(gChatWindowOpen, 1) << "Esc ends the entry, the window stays";
        walk.Picture("1-entry-ended");
        ExpectStatusNamesHexAt(MAP_X, MAP_Y, "entry ended");
    });
    walk.player.Key('c').Wait(4).Do([&] {
        EXPECT_EQ(gChatWindowOpen, 0);
        walk.Picture("2-window-closed");
        ExpectStatusNamesHexAt(MAP_X, MAP_Y, "window closed");
    });
    walk.Run();
}

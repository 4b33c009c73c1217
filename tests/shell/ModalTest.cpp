// Modal overlays: the entries fed key messages, the prompt and the message box over a
// screen they must give back, and the waits on the manual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/Files.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/ShapeWriter.h"
#include "engine/TextDraw.h"
#include "platform/null/NullPlatform.h"
#include "shell/Init.h"
#include "shell/Kolvar97.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

namespace {

constexpr uint16_t BASE_GREEN = 0x07E0;
constexpr uint16_t PANEL_GREY = 0x8410;

// The screen under the overlays: a plain green backdrop, so whatever an overlay leaves
// behind shows against it.
int gBaseDraws = 0;
int32_t gSwitchToOnDraw = 0; // a draw that switches the screen (as a network handler does)
void DrawGreenScreen()
{
    ++gBaseDraws;
    FillRectPixel(0, 0, 800, 600, BASE_GREEN);
    if (gSwitchToOnDraw && gGameMode == MODE_PROMPT) {
        const int32_t to = gSwitchToOnDraw;
        gSwitchToOnDraw = 0;
        SetGameMode(to, 0);
    }
}

void IgnoreText(const char*) {}

class Overlay : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        ASSERT_TRUE(InitDataPaths()); // F11 in a wait writes its capture here
        gAppActive = 1;
        savedDraw = gGameModeTable[MODE_DOSSIER];
        gGameModeTable[MODE_DOSSIER] = {nullptr, DrawGreenScreen, nullptr};
        gGameMode = MODE_START_MENU;
        SetGameMode(MODE_DOSSIER, 1); // the screen up, entered from the start menu
        SetHotspotList(nullptr);      // a screen without buttons
        gBaseDraws = 0;
        gSwitchToOnDraw = 0;
        gTextEntryInsert = 0;
    }
    void TearDown() override
    {
        gGameModeTable[MODE_DOSSIER] = savedDraw;
        SetHotspotList(nullptr);
        FreeShapeSet(&gShapesGamefunc);
        FreeShapeSet(&gShapesBrief);
        ReleaseFrameSurfaces();
        DDReleaseAll();
        SetPlatformServices({});
        gAppActive = 0;
        gGameMode = gLastGameMode = gModalBaseMode = 0;
    }
    // A set whose image 0 is a grey panel of the prompt's size.
    static void LoadPanel(ShapeSet* set, int images, int w, int h)
    {
        std::vector<ShapeWriterImage> list(static_cast<size_t>(images));
        for (auto& img : list) {
            img.width = w;
            img.height = h;
            img.pixels.assign(size_t(w * h), PANEL_GREY);
        }
        static std::vector<uint8_t> file;
        file = BuildShapeFile(list);
        ASSERT_EQ(LoadShapeSetFromMemory(file.data(), uint32_t(file.size()), set), 1);
    }
    uint16_t Shown(int x, int y) const { return gPrimarySurface->row(y)[x]; }

    TestFolders folders;
    NullPlatform platform;
    GameModeEntry savedDraw{};
};

// --- Entry keys --------------------------------------------------------------------------

struct Key {
    int32_t key; // a key-down, or 0 for the characters below
    const char* typed;
};

struct EntryCase {
    const char* why;
    const char* start;
    int16_t cursor; // -1: at the end
    int16_t maxLength;
    uint8_t namesOnly;
    std::vector<Key> keys;
    const char* text;
    int16_t expectCursor;
};

void Feed(const std::vector<Key>& keys)
{
    for (const Key& k : keys) {
        if (k.key) {
            WindowMessage m;
            m.type = WM_KEY_DOWN;
            m.key = k.key;
            TextEntryWndProc(m);
        }
        for (const char* p = k.typed; p && *p; ++p) {
            WindowMessage m;
            m.type = WM_CHAR;
            m.character = uint8_t(*p);
            TextEntryWndProc(m);
        }
    }
}

TEST(TextEntryKeys, EditTheTextAsTheKeysSay)
{
    const EntryCase cases[] = {
        {"typing appends", "", -1, 10, 0, {{0, "abc"}}, "abc", 3},
        {"overlong typing stops at the maximum", "", -1, 3, 0, {{0, "abcdef"}}, "abc", 3},
        {"names only: no '%', no leading space", "", -1, 10, 1, {{0, " a%b_1 x"}}, "ab_1 x", 6},
        {"names only: no punctuation at all", "", -1, 10, 1, {{0, "a.b,c!"}}, "abc", 3},
        {"unprintable bytes are refused", "", -1, 10, 0, {{0, "a\x01\x7F\xE9z"}}, "az", 2},
        {"Home then overwrite", "abc", -1, 10, 0, {{KEY_HOME, "XY"}}, "XYc", 2},
        {"Insert inserts before the cursor",
         "abc",
         -1,
         10,
         0,
         {{KEY_HOME, nullptr}, {KEY_INSERT, "X"}},
         "Xabc",
         1},
        {"Insert into a full text takes nothing",
         "abc",
         -1,
         3,
         0,
         {{KEY_HOME, nullptr}, {KEY_INSERT, "XYZ"}},
         "abc",
         0},
        {"overwrite at the maximum takes nothing", "abc", -1, 3, 0, {{0, "d"}}, "abc", 3},
        {"Backspace at the end drops the last",
         "abc",
         -1,
         10,
         0,
         {{KEY_BACKSPACE, nullptr}},
         "ab",
         2},
        {"Backspace on a character drops it and steps left",
         "abcd",
         1,
         10,
         0,
         {{KEY_BACKSPACE, nullptr}},
         "acd",
         0},
        {"Backspace on an empty text does nothing",
         "",
         -1,
         10,
         0,
         {{KEY_BACKSPACE, nullptr}},
         "",
         0},
        {"Delete on the b of abcd", "abcd", 1, 10, 0, {{KEY_DELETE, nullptr}}, "acd", 1},
        {"Delete on the last character does nothing",
         "abcd",
         3,
         10,
         0,
         {{KEY_DELETE, nullptr}},
         "abcd",
         3},
        {"End sits on the last character", "abcd", 0, 10, 0, {{KEY_END, nullptr}}, "abcd", 3},
        {"End on an empty text", "", -1, 10, 0, {{KEY_END, nullptr}}, "", 0},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.why);
        gNumberEntryOpen = 0;
        gTextEntryInsert = 0;
        gTextEntryMaxLength = c.maxLength;
        gTextEntryNamesOnly = c.namesOnly;
        std::snprintf(gTextEntryBuffer, sizeof gTextEntryBuffer, "%s", c.start);
        gTextEntryLength = int16_t(std::strlen(c.start));
        gTextEntryCursor = c.cursor < 0 ? gTextEntryLength : c.cursor;
        Feed(c.keys);
        EXPECT_STREQ(gTextEntryBuffer, c.text);
        EXPECT_EQ(gTextEntryLength, int16_t(std::strlen(c.text)));
        EXPECT_EQ(gTextEntryCursor, c.expectCursor);
        EXPECT_LE(gTextEntryLength, c.maxLength);
    }
    gTextEntryInsert = 0;
}

// --- Entry loops -----------------------------------------------------------------------------

TEST_F(Overlay, InputTextEndsOnEnterEscOrAClickThatIsReplayedOnce)
{
    platform.window.PushText("ok");
    platform.window.PushKey(KEY_RETURN);
    EXPECT_EQ(InputText(20, 0, "go ", IgnoreText), 1);
    EXPECT_STREQ(gTextEntryBuffer, "go ok");
    EXPECT_EQ(gTextEntryCancelled, 0);
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
    EXPECT_EQ(gLastGameMode, MODE_START_MENU); // the screen keeps its own previous mode
    EXPECT_EQ(ReplayDeferredClick(), 1);       // Enter ended it: nothing to replay

    platform.window.PushKey(KEY_ESCAPE);
    EXPECT_EQ(InputText(20, 0, "x", IgnoreText), 1);
    EXPECT_EQ(gTextEntryCancelled, 1);

    platform.window.PushClick(300, 200);
    EXPECT_EQ(InputText(20, 0, "", IgnoreText), 1);
    EXPECT_EQ(gTextEntryClickedAway, 1);
    EXPECT_EQ(gDeferredClickX, 300);
    EXPECT_EQ(gDeferredClickY, 200);
    // The press reached the screen underneath; the release that ended the entry leaves
    // the button up.
    EXPECT_EQ(gMouseButtonDown, 0);
    ReplayDeferredClick();
    EXPECT_EQ(gDeferredClickMsg, 0u);
    EXPECT_EQ(ReplayDeferredClick(), 1);

    EXPECT_EQ(InputText(20, 0, "x", nullptr), 0);
}

// An entry left open rests between frames as the main loop does: about sixty idle passes
// a second, not one a millisecond.
int gIdlePasses = 0;
uint32_t gEntryUntil = 0;
NullPlatform* gEntryPlatform = nullptr;
void CloseEntryAtTime(const char*)
{
    ++gIdlePasses;
    if (gEntryPlatform->clock.now >= gEntryUntil) gTextEntryOpen = 0;
}

TEST_F(Overlay, AnOpenEntryAtRestShowsAboutSixtyFramesASecond)
{
    gEntryPlatform = &platform;
    gIdlePasses = 0;
    gEntryUntil = platform.clock.now + 1000;
    EXPECT_EQ(InputText(20, 0, "", CloseEntryAtTime), 1);
    EXPECT_GE(gIdlePasses, 50);
    EXPECT_LE(gIdlePasses, 70);

    gEntryPlatform = nullptr;
}

TEST_F(Overlay, InputTextBoundsAnOverlongInitialText)
{
    const std::string description(700, 'd');
    platform.window.PushText("zz");
    platform.window.PushKey(KEY_RETURN);
    EXPECT_EQ(InputText(499, 0, description.c_str(), IgnoreText), 1);
    EXPECT_EQ(std::string(gTextEntryBuffer), std::string(499, 'd'));
    EXPECT_EQ(gTextEntryLength, 499);
}

TEST_F(Overlay, NumberEntryKeepsWithinItsRange)
{
    struct Case {
        const char* typed;
        int backspaces;
        int32_t expected;
    } const cases[] = {
        {"7", 0, 7},   // typing replaces the last digit
        {"99", 0, 10}, // kept at the maximum
        {"", 1, 1},    // an empty entry gives the minimum
        {"x-3", 0, 3}, // only digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (int i = 0; i < c.backspaces; ++i)
            platform.window.PushKey(KEY_BACKSPACE);
        platform.window.PushText(c.typed);
        platform.window.PushKey(KEY_RETURN);
        EXPECT_EQ(InputNumberEx(5, 1, 10, IgnoreText, 0), c.expected);
        EXPECT_EQ(gNumberEntryOpen, 0);
        EXPECT_EQ(gGameMode, MODE_DOSSIER);
    }
    // A long run of zeros neither overruns the buffer nor the number.
    platform.window.PushText(std::string(600, '0').c_str());
    platform.window.PushText("5");
    platform.window.PushKey(KEY_RETURN);
    EXPECT_EQ(InputNumberEx(0, 0, 100000, IgnoreText, 1), 0);
}

// --- Prompt ------------------------------------------------------------------------------------

TEST_F(Overlay, PromptAnswersAndGivesTheScreenBack)
{
    LoadPanel(&gShapesGamefunc, 1, 368, 140);
    EXPECT_EQ(AskYesNo("", 1), 1);
    EXPECT_EQ(AskYesNo(nullptr, 1), 1);
    EXPECT_EQ(gBaseDraws, 0); // nothing shown

    struct Case {
        const char* why;
        uint8_t two;
        int x, y;
        uint8_t expected;
    } const cases[] = {
        {"OK", 1, 510, 300, 1},
        {"Cancel", 1, 550, 300, 0},
        {"one button: a click anywhere", 0, 20, 20, 1},
        {"one button: even where Cancel would be", 0, 550, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        platform.window.PushClick(c.x, c.y);
        EXPECT_EQ(AskYesNo("Leave the battle?", c.two), c.expected);
        EXPECT_EQ(gGameMode, MODE_DOSSIER);
        EXPECT_EQ(gLastGameMode, MODE_START_MENU);
        InvalidateScreen(1);
        EXPECT_EQ(Shown(250, 250), BASE_GREEN); // the panel is gone
    }

    // A click on the two-button prompt's background does nothing; the quit message
    // answers 0.
    platform.window.PushClick(20, 20);
    platform.window.Push({WM_QUIT});
    EXPECT_EQ(AskYesNo("Leave the battle?", 1), 0);
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
}

// Keys answer a prompt as its buttons do, on their release: Return is OK, Esc is Cancel
// (or closes a prompt of one button), Space closes a prompt of one button. A release
// without its press inside the prompt (the Return that ended an entry before it) and
// Space on a yes/no question answer nothing; the Esc after them then answers.
TEST_F(Overlay, PromptAnswersToItsKeys)
{
    LoadPanel(&gShapesGamefunc, 1, 368, 140);
    struct Press {
        int32_t key;
        bool down, up;
    };
    struct Case {
        const char* why;
        uint8_t two;
        std::vector<Press> keys;
        uint8_t expected;
    } const cases[] = {
        {"one button: Return", 0, {{KEY_RETURN, true, true}}, 1},
        {"one button: Esc", 0, {{KEY_ESCAPE, true, true}}, 1},
        {"one button: Space", 0, {{KEY_SPACE, true, true}}, 1},
        {"one button: the keypad's Enter", 0, {{KEY_KP_ENTER, true, true}}, 1},
        {"yes/no: Return", 1, {{KEY_RETURN, true, true}}, 1},
        {"yes/no: Esc", 1, {{KEY_ESCAPE, true, true}}, 0},
        {"yes/no: Space is no answer", 1, {{KEY_SPACE, true, true}, {KEY_ESCAPE, true, true}}, 0},
        {"yes/no: a Return released that was pressed before",
         1,
         {{KEY_RETURN, false, true}, {KEY_ESCAPE, true, true}},
         0},
        {"yes/no: another key is no answer", 1, {{'y', true, true}, {KEY_ESCAPE, true, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (const Press& p : c.keys) {
            if (p.down) platform.window.Push({WM_KEY_DOWN, 0, 0, p.key});
            if (p.up) platform.window.Push({WM_KEY_UP, 0, 0, p.key});
        }
        EXPECT_EQ(AskYesNo("Leave the battle?", c.two), c.expected);
        EXPECT_TRUE(platform.window.queue.empty()) << "the prompt closed before its last key";
        EXPECT_EQ(gGameMode, MODE_DOSSIER);
        platform.window.queue.clear();
    }
}

// A prompt of one button shows its OK: the player sees how it closes.
TEST_F(Overlay, APromptOfOneButtonShowsItsOk)
{
    LoadPanel(&gShapesGamefunc, 1, 368, 140);
    for (const uint8_t two : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(two ? "two buttons" : "one button");
        gPromptTwoButtons = two;
        std::snprintf(gPromptText, sizeof gPromptText, "%s", "Game saved.");
        gModalBaseMode = gLastGameMode;
        SetGameMode(MODE_PROMPT, 1);
        const uint16_t shown = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
        EXPECT_EQ(gPromptButtons[0].flags & shown, shown);
        EXPECT_EQ((gPromptButtons[1].flags & shown) == shown, two != 0);
        PromptOk();
        RestoreLastGameMode();
    }
}

TEST_F(Overlay, PromptPictureShowsPanelOverTheScreen)
{
    LoadPanel(&gShapesGamefunc, 1, 368, 140);
    std::snprintf(gPromptText, sizeof gPromptText, "%s", "Do you really want to quit the game?");
    gPromptTwoButtons = 1;
    gModalBaseMode = gLastGameMode;
    SetGameMode(MODE_PROMPT, 1);
    EXPECT_EQ(Shown(250, 250), PANEL_GREY);
    EXPECT_EQ(Shown(100, 100), BASE_GREEN);
    WriteScreenPng(ArtefactFolder("ModalTest") + "prompt.png");
    PromptOk();
    RestoreLastGameMode();
}

TEST_F(Overlay, PromptSwitchedAwayByAHandlerAnswersNoAndLeavesThatScreen)
{
    LoadPanel(&gShapesGamefunc, 1, 368, 140);
    gSwitchToOnDraw = MODE_MAIN_MAP;
    gRedrawAll = 1; // the first idle frame is a full one, drawing the screen under it
    EXPECT_EQ(AskYesNo("Quit?", 1), 0);
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
}

// A refusal of a few hundred characters (a path and a reason) is kept whole; only
// what could never fit the screen is cut.
TEST_F(Overlay, PromptTextIsKeptWholeUpToItsField)
{
    const std::string refusal(300, 'p');
    platform.window.PushClick(1, 1);
    EXPECT_EQ(AskYesNo(refusal.c_str(), 0), 1);
    EXPECT_EQ(std::string(gPromptText), refusal);
    const std::string endless(5000, 'q');
    platform.window.PushClick(1, 1);
    EXPECT_EQ(AskYesNo(endless.c_str(), 0), 1);
    EXPECT_EQ(std::string(gPromptText), std::string(PROMPT_TEXT_CHARS, 'q'));
}

// --- Message box --------------------------------------------------------------------------------

TEST_F(Overlay, MessageBoxGrowsClampsAndClosesOnAClick)
{
    LoadPanel(&gShapesBrief, 10, 200, 100);
    OpenMessageBox("Supplies have arrived.", 5, 100, 300, 595);
    EXPECT_EQ(gMessageBoxRect.left, 0);
    EXPECT_EQ(gMessageBoxRect.top, 90);
    EXPECT_EQ(gMessageBoxRect.right, 310);
    EXPECT_EQ(gMessageBoxRect.bottom, 599);
    EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
    DrawMessageText();
    CopyDirtyRects(0);
    EXPECT_NE(Shown(50, 150), BASE_GREEN); // the translucent frame
    WriteScreenPng(ArtefactFolder("ModalTest") + "messagebox.png");

    platform.window.PushClick(700, 50);
    PumpPendingMessages();
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
    EXPECT_EQ(gLastGameMode, MODE_START_MENU);
    EXPECT_EQ(Shown(50, 150), BASE_GREEN);
}

TEST_F(Overlay, TimedMessageClosesItselfAfterItsTime)
{
    LoadPanel(&gShapesBrief, 10, 200, 100);
    const uint32_t start = platform.clock.now;
    ShowTimedMessage("Turn 3", 2, 1);
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
    const uint32_t took = platform.clock.now - start;
    EXPECT_GT(took, 2000u);
    EXPECT_LT(took, 2100u);
}

// --- Waits --------------------------------------------------------------------------------------

TEST_F(Overlay, WaitsEndByTimeOrBySkipping)
{
    struct Case {
        const char* why;
        bool seconds;
        int32_t amount;
        bool click;
        uint32_t minMs, maxMs;
    } const cases[] = {
        {"milliseconds ignore a click", false, 500, true, 500, 510},
        {"seconds end on a click", true, 3, true, 0, 10},
        {"seconds run out", true, 1, false, 1000, 1010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.click) platform.window.PushClick(10, 10);
        const uint32_t start = platform.clock.now;
        const int32_t r = c.seconds ? WaitSeconds(c.amount, 0) : WaitMilliseconds(c.amount, 0);
        EXPECT_EQ(r, 1);
        const uint32_t took = platform.clock.now - start;
        EXPECT_GE(took, c.minMs);
        EXPECT_LE(took, c.maxMs);
        EXPECT_EQ(gGameMode, MODE_DOSSIER);
    }
    EXPECT_EQ(WaitMilliseconds(0, 0), 0);
    // F11 does not skip a wait.
    platform.window.PushKey(KEY_F11);
    const uint32_t start = platform.clock.now;
    WaitSeconds(1, 0);
    EXPECT_GE(platform.clock.now - start, 1000u);
}

TEST_F(Overlay, WaitAcrossTheClockWrap)
{
    platform.clock.now = 0xFFFFFF00u;
    EXPECT_EQ(WaitMilliseconds(500, 0), 1);
    EXPECT_EQ(platform.clock.now - 0xFFFFFF00u, 500u);
}

} // namespace

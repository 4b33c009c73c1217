// Covers shell/Chat.cpp and network/Chatdraw.cpp: the in-game chat of a network game,
// its lines kept, its entry, its window over the map.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/Text.h"
#include "engine/DirectDraw.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "network/Mplay.h"
#include "platform/Blit.h"
#include "platform/Kernel.h"
#include "platform/null/NullPlatform.h"
#include "rules/GameState.h"
#include "shell/Chat.h"
#include "shell/Init.h"
#include "shell/Mainscrn.h"
#include "shell/Settings.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

namespace {

// Runs the in-game chat against a null platform with queued keys and clicks, then checks the
// globals it leaves behind. SetUp puts the chat, the network game flag and the main map mode into
// a known state, and TearDown undoes it, because all of this is global and would reach later
// tests. Lines are added directly through AddInGameChatLine or typed through the entry loop, and
// read back from gChatLines with gChatIx as their count. The last test draws the window and counts
// coloured pixels on the back surface.
class Chat : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        // The folders must be set before InitDataPaths, which takes no arguments and so can only
        // work from what is already set.
        KernelSetFolders(DatasetDir(), folders.user.path());
        ASSERT_TRUE(InitDataPaths());
        gSettings.soundOn = 1;
        ASSERT_EQ(InitSound(), 1);
        std::memset(gChatLines, 0, sizeof gChatLines);
        gChatIx = gChatOffset = 0;
        gChatWindowOpen = 0;
        gChatBlink = 0;
        gChatReopen = 0;
        gNetworkGame = 1;
        // A slot other than 0, so that a line sent from the entry shows it carries the local
        // player's slot and not a zeroed field.
        gMyPlayerSlot = 2;
        // The entry runs over the main map; here that screen is a plain one with no
        // buttons of its own, so the entry's frames draw nothing the test depends on.
        savedMainMap = gGameModeTable[MODE_MAIN_MAP];
        gGameModeTable[MODE_MAIN_MAP] = {nullptr, nullptr, nullptr};
        gGameMode = MODE_MAIN_MAP;
        gLastGameMode = 0;
        SetHotspotList(nullptr);
    }
    void TearDown() override
    {
        gGameModeTable[MODE_MAIN_MAP] = savedMainMap;
        // The lines received stay out of the next test's chat window.
        std::memset(gChatLines, 0, sizeof gChatLines);
        gChatIx = gChatOffset = 0;
        gChatBlink = 0;
        gChatReopen = 0;
        gChatWindowOpen = 0;
        gNetworkGame = 0;
        gMyPlayerSlot = 255;
        gGameMode = gLastGameMode = 0;
        SetHotspotList(nullptr);
        ShutdownSound();
        KernelSetFolders("", "");
        ClearMapObjects();
        ReleaseFrameSurfaces();
        DDReleaseAll();
        // Comes last: the services point into the platform member, which is destroyed once
        // TearDown is over, while the shutdown calls above still run with them in place.
        SetPlatformServices({});
    }
    // Looks up the cached sound with number n that has data and a channel, and returns how often
    // that channel was started. An effect that was never loaded or never given a channel counts as
    // 0. The count adds up over a test, so a second check must expect the running total.
    int StartsOfEffect(int n) const
    {
        for (const SfxCacheSlot& s : gSfxCache)
            if (s.number == n && s.data && s.channel >= 0)
                return platform.audio.channels[s.channel].starts;
        return 0;
    }
    TestFolders folders;
    NullPlatform platform;
    GameModeEntry savedMainMap{};
};

TEST_F(Chat, TheBufferKeepsTheLast25LinesAndShowsTheNewestAtTheBottom)
{
    char text[16];
    for (int i = 0; i < 12; ++i) {
        std::snprintf(text, sizeof text, "line %d", i);
        ASSERT_EQ(AddInGameChatLine(text, 1, false), 1);
    }
    // gChatIx is the number of lines held, which makes it the index after the newest line. With 12
    // lines and 11 shown, the offset is 12 - 11 = 1.
    EXPECT_EQ(gChatIx, 12);
    EXPECT_EQ(gChatOffset, 1) << "the window's 11 lines run from 1 to the newest, 11";
    for (int i = 12; i < 26; ++i) {
        std::snprintf(text, sizeof text, "line %d", i);
        AddInGameChatLine(text, 1, false);
    }
    EXPECT_EQ(gChatIx, 25);
    EXPECT_STREQ(gChatLines[0].text, "line 1") << "the oldest line dropped";
    EXPECT_STREQ(gChatLines[24].text, "line 25");
    EXPECT_EQ(gChatOffset, 14);

    const std::string longText(150, 'w');
    AddInGameChatLine(longText.c_str(), 0, false);
    EXPECT_EQ(std::string(gChatLines[24].text), std::string(99, 'w'));
    EXPECT_STREQ(gChatLines[23].text, "line 25");

    // Null and empty text are refused with 0 and leave the count as it was.
    EXPECT_EQ(AddInGameChatLine(nullptr, 0, false), 0);
    EXPECT_EQ(AddInGameChatLine("", 0, false), 0);
    EXPECT_EQ(gChatIx, 25);
}

TEST_F(Chat, ASenderThatIsNoPlayerSlotIsNoOne)
{
    // Slots 0 to 3 are players. 256 is there because cut to a byte it would become 0 and pass for
    // the first player.
    struct Case {
        int sender;
        int slot;
    } const cases[] = {{0, 0}, {3, 3}, {4, -1}, {-1, -1}, {255, -1}, {256, -1}, {1000, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender);
        AddInGameChatLine("hello", c.sender, false);
        const ChatLine& line = gChatLines[gChatIx - 1];
        EXPECT_EQ(ChatLineSender(line), c.slot);
        EXPECT_EQ(+line.sender, c.slot < 0 ? CHAT_SENDER_NONE : c.slot);
    }
}

TEST_F(Chat, ALineWithTheWindowClosedBlinksTheButtonAndChimes)
{
    AddInGameChatLine("hello", 1, true);
    EXPECT_EQ(gChatBlink, 1);
    EXPECT_EQ(StartsOfEffect(2), 1) << "sound 2 of the data set played";

    // Reset by hand so that a blink set by the next line would show. With the window open neither
    // the blink nor a second chime may come, hence the start count stays at 1.
    gChatBlink = 0;
    gChatWindowOpen = 1;
    AddInGameChatLine("again", 1, true);
    EXPECT_EQ(gChatBlink, 0);
    EXPECT_EQ(StartsOfEffect(2), 1);
}

TEST_F(Chat, TheEntrySendsEachLineUntilEsc)
{
    // All input is queued beforehand, since ToggleChatWindow runs the entry itself and returns
    // only when Esc ends it.
    platform.window.PushText("hello");
    platform.window.PushKey(KEY_RETURN);
    platform.window.PushText("second");
    platform.window.PushKey(KEY_RETURN);
    platform.window.PushText("never mind");
    platform.window.PushKey(KEY_ESCAPE);
    ToggleChatWindow();
    EXPECT_EQ(gChatWindowOpen, 1) << "Esc ends the entry, the window stays";
    ASSERT_EQ(gChatIx, 2) << "the line given up with Esc is not sent";
    EXPECT_STREQ(gChatLines[0].text, "hello");
    EXPECT_STREQ(gChatLines[1].text, "second");
    EXPECT_EQ(ChatLineSender(gChatLines[0]), 2);
    EXPECT_EQ(gChatBlink, 0);
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    EXPECT_TRUE(gMainBarButtons[8].flags & HOTSPOT_SELECTED);
    for (int entry : {13, 14}) {
        SCOPED_TRACE(entry);
        EXPECT_TRUE(gMainBarButtons[entry].flags & HOTSPOT_VISIBLE);
        EXPECT_FALSE(gMainBarButtons[entry].flags & HOTSPOT_PASS_THROUGH);
        EXPECT_TRUE(gMainBarButtons[entry].flags & HOTSPOT_ACTIVE);
    }

    // This second toggle closes the window without starting an entry, so it needs no input.
    ToggleChatWindow();
    EXPECT_EQ(gChatWindowOpen, 0);
    EXPECT_FALSE(gMainBarButtons[8].flags & HOTSPOT_SELECTED);
    for (int entry : {13, 14}) {
        SCOPED_TRACE(entry);
        EXPECT_FALSE(gMainBarButtons[entry].flags & HOTSPOT_VISIBLE);
        EXPECT_TRUE(gMainBarButtons[entry].flags & HOTSPOT_PASS_THROUGH);
    }
    // The two buttons differ once closed: 14 loses its active flag, while 13 keeps it although it
    // is hidden and passes clicks through.
    EXPECT_FALSE(gMainBarButtons[14].flags & HOTSPOT_ACTIVE);
    EXPECT_TRUE(gMainBarButtons[13].flags & HOTSPOT_ACTIVE);
}

// At namespace scope because the hotspot record takes a plain function, which has no other way to
// report its clicks to the test.
int gClicks = 0;
void CountClick()
{
    ++gClicks;
}

TEST_F(Chat, AClickAwayEndsTheEntryAndIsCarriedOut)
{
    // Static, so the table still exists when TearDown takes the hotspot list away after the test
    // body has returned.
    static HotspotRecord buttons[] = {
        {HOTSPOT_ACTIVE,
         {100, 100, 200, 200},
         -1,
         -1,
         nullptr,
         nullptr,
         CountClick,
         nullptr,
         nullptr},
        HOTSPOT_TABLE_END,
    };
    SetHotspotList(buttons);
    gClicks = 0;
    // A remote end of turn had closed the entry with text half typed.
    std::snprintf(gTextEntryBuffer, sizeof gTextEntryBuffer, "%s", "half ");
    // With this flag set the entry resumes with the text left in the buffer: "half " and the typed
    // "done" are sent as one line. The loop clears the flag.
    gChatReopen = 1;
    platform.window.PushText("done");
    platform.window.PushKey(KEY_RETURN);
    // Lies inside the button's 100 to 200 square. Return only sends the line and the entry goes
    // on, so it is this click that ends it.
    platform.window.PushClick(150, 150);
    gChatWindowOpen = 1;
    ChatInputLoop();
    EXPECT_EQ(gChatReopen, 0);
    ASSERT_EQ(gChatIx, 1);
    EXPECT_STREQ(gChatLines[0].text, "half done");
    EXPECT_EQ(gClicks, 1);
    // Nothing is left pending, so the click that was carried out once cannot be carried out again.
    EXPECT_EQ(gDeferredClickMsg, 0u);
}

TEST_F(Chat, OutsideANetworkGameTheChatStaysShut)
{
    gNetworkGame = 0;
    ToggleChatWindow();
    EXPECT_EQ(gChatWindowOpen, 0);
}

// The map's chat window: each line with its sender's name in the sender's colour, a line
// from no known slot without a name in grey, over the map at the window's place.
TEST_F(Chat, TheWindowShowsEachLineWithItsSendersNameAndColour)
{
    ASSERT_TRUE(CreateTextFont());
    // The player table is global, so its entries are copied here and put back at the end.
    const MultiPlayerRecord saved[NET_SLOTS] = {gMultiPlayerTable[0], gMultiPlayerTable[1],
                                                gMultiPlayerTable[2], gMultiPlayerTable[3]};
    CopyPlayerName(gMultiPlayerTable[0].name, "Anselm");
    CopyPlayerName(gMultiPlayerTable[1].name, "Borek");
    gMultiPlayerTable[0].used = gMultiPlayerTable[1].used = 1;
    AddInGameChatLine("Hold the ford until the guns are across.", 0, false);
    AddInGameChatLine("Tanks on the valley road, two companies at least, moving west fast to the "
                      "ford and the town.",
                      1, false);
    AddInGameChatLine("before the table", CHAT_SENDER_NONE, false);
    const uint16_t ground = Rgb565(84, 96, 70);
    // Filled before the window is drawn, so any pixel still in this colour afterwards is one the
    // window left alone.
    FillSurface(gBackSurface, ground);
    DrawChatWindow();
    BlitChatWindow();
    EXPECT_TRUE(WriteScreenPng(ArtefactFolder("Chat") + "chat-window.png"));

    // Pixels of a colour in the rows of one text line of the window.
    auto count = [](int top, int rows, uint16_t pixel) {
        // Columns 20 to 439 are scanned, 420 in each row, which is where the 420 * 100 below comes
        // from.
        int n = 0;
        for (int y = top; y < top + rows; ++y)
            for (int x = 20; x < 440; ++x)
                n += gBackSurface->row(y)[x] == pixel;
        return n;
    };
    // Each row of text is 14 pixels high. From row 44 the first line takes 44 to 57, the wrapped
    // second 58 to 85 and the third 86 to 99, 56 rows in all.
    const int firstRow = 43 + 1;
    EXPECT_GT(count(firstRow, 14, TextColourToPixel16(gChatColours[0])), 30);
    // The second line wraps onto two rows of text.
    EXPECT_GT(count(firstRow + 14, 28, TextColourToPixel16(gChatColours[1])), 30);
    EXPECT_GT(count(firstRow + 42, 14, TextColourToPixel16(13)), 20);
    EXPECT_GT(count(firstRow, 56, TextColourToPixel16(7)), 100) << "the outline";
    // Below the last line and beside the window the map shows through.
    EXPECT_EQ(count(firstRow + 60, 100, ground), 420 * 100);
    // Column 600 lies to the right of the window; every seventh row is enough of a sample.
    for (int y = 0; y < 600; y += 7)
        ASSERT_EQ(gBackSurface->row(y)[600], ground);
    for (int s = 0; s < NET_SLOTS; ++s)
        gMultiPlayerTable[s] = saved[s];
    DeleteTextFont();
}

} // namespace

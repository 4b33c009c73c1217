// The multiplayer set-up screen as a player walks it: the host's path and the joiner's
// through every panel with Back on each, names and an address typed, the session list
// of a busy network, a full game room with its controls and its chat, and the launcher
// of the online service.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/Text.h"
#include "data/Victory.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "network/Mplay.h"
#include "network/Mpscreen.h"
#include "network/Remote.h"
#include "network/comm.h"
#include "network/lobby.h"
#include "platform/Kernel.h"
#include "platform/null/NullNetwork.h"
#include "rules/GameState.h"
#include "shell/Mainmenu.h"
#include "shell/Mapclick.h"
#include "shell/Scenscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// What the player does in a text entry once it is up: the old text wiped, then the
// typed text and a key; or a click on a button instead of the key.
struct Answer {
    std::string text;
    int32_t key = KEY_RETURN;
    int clickButton = -1;
};

void Centre(int button, int& x, int& y)
{
    const HotspotRect& r = gMultiPlayButtons[button].rect;
    x = (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
}

// A headless run of the program on an in-process network of its own, with the
// answers for the text entries and the prompts clicked away (their texts kept).
class SetupWalk {
  public:
    explicit SetupWalk(const std::string& name) : player(name)
    {
        player.OnPresent([this] { Respond(); });
    }
    ~SetupWalk() { SetNetworkTransport(nullptr); }

    SetupWalk& Press(int button)
    {
        player.ClickWhere([button](int& x, int& y) {
            Centre(button, x, y);
            return true;
        });
        player.Wait(2);
        return *this;
    }
    SetupWalk& Type(std::string text, int32_t key = KEY_RETURN)
    {
        player.Do([this, text, key] { answers.push_back({text, key, -1}); });
        return *this;
    }
    SetupWalk& TypeThenPress(std::string text, int button)
    {
        player.Do([this, text, button] { answers.push_back({text, 0, button}); });
        return *this;
    }
    SetupWalk& Look(const std::string& picture)
    {
        player.Wait(2).Capture(picture);
        return *this;
    }
    // From the start menu into the set-up screen by its button.
    SetupWalk& Enter()
    {
        player.Wait(3).ClickWhere([](int& x, int& y) {
            const HotspotRect& r = gMainMenuButtons[2].rect;
            x = (r.left + r.right) / 2;
            y = (r.top + r.bottom) / 2;
            return true;
        });
        player.Wait(3);
        return *this;
    }
    int Run()
    {
        SetNetworkTransport(mine.get());
        const int code = player.Run();
        SetNetworkTransport(nullptr);
        return code;
    }

    HeadlessPlayer player;
    NullNetHub hub;
    std::unique_ptr<NullNetEndpoint> mine = hub.CreateEndpoint();
    std::deque<Answer> answers;
    std::vector<std::string> prompts;

  private:
    int m_unanswered = 0;
    void Respond()
    {
        NullWindowSystem& w = player.platform().window;
        if (!w.queue.empty()) return;
        if (gGameMode == MODE_PROMPT) {
            prompts.push_back(gPromptText);
            w.PushClick(400, 300);
            return;
        }
        if (gGameMode != MODE_TEXT_ENTRY || !gTextEntryOpen) return;
        if (answers.empty()) {
            // An entry the script has no answer for would wait for ever.
            if (++m_unanswered < 500) return;
            ADD_FAILURE() << "a text entry came that the script did not expect";
            m_unanswered = 0;
            w.PushKey(KEY_ESCAPE);
            return;
        }
        m_unanswered = 0;
        const Answer a = answers.front();
        answers.pop_front();
        for (int i = 0; i < gTextEntryLength; ++i)
            w.PushKey(KEY_BACKSPACE);
        w.PushText(a.text.c_str());
        if (a.clickButton >= 0) {
            int x = 0, y = 0;
            Centre(a.clickButton, x, y);
            w.PushClick(x, y);
        } else {
            w.PushKey(a.key);
        }
    }
};

bool Shown(int button)
{
    return gMultiPlayButtons[button].flags & (HOTSPOT_VISIBLE | HOTSPOT_PICTURE);
}
bool Acts(int button)
{
    return gMultiPlayButtons[button].flags & HOTSPOT_ACTIVE;
}
bool Chosen(int button)
{
    return gMultiPlayButtons[button].flags & HOTSPOT_SELECTED;
}

// The host's way: connection, host, session name, player name, player count and the
// game room, with Back tried on the way and each refusal said on screen.
TEST(SetupScreen, TheHostWalksEveryPanelToTheGameRoom)
{
    SetupWalk walk(TestName());
    walk.Enter().Look("1-connection");
    walk.player.Do([&] {
        ASSERT_EQ(gGameMode, MODE_MULTIPLAYER);
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_CONNECTION);
        EXPECT_TRUE(Acts(MP_IPX) && Acts(MP_TCPIP) && Acts(MP_LAUNCHER));
        EXPECT_FALSE(Acts(MP_JOIN)) << "no other panel acts";
    });
    // Next with nothing chosen, then the launcher, which this folder does not hold.
    walk.Press(MP_CONNECTION_NEXT).Press(MP_LAUNCHER).Press(MP_CONNECTION_NEXT);
    walk.player.Do([&] {
        ASSERT_EQ(walk.prompts.size(), 2u);
        EXPECT_EQ(walk.prompts[0], GuiText(934));
        EXPECT_EQ(walk.prompts[1], GuiText(935));
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_CONNECTION);
        EXPECT_EQ(gGameMode, MODE_MULTIPLAYER);
    });
    walk.Press(MP_TCPIP).Look("2-tcpip-chosen");
    walk.player.Do([] {
        EXPECT_TRUE(Chosen(MP_TCPIP));
        EXPECT_FALSE(Chosen(MP_LAUNCHER)) << "one choice of the group";
    });
    walk.Press(MP_CONNECTION_NEXT).Look("3-host-or-join");
    walk.player.Do([] {
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_HOST_JOIN);
        EXPECT_EQ(int{gUseTcpIp}, 1);
        EXPECT_FALSE(Acts(MP_CONNECTION_NEXT)) << "the panel below is greyed";
        EXPECT_TRUE(Shown(MP_CONNECTION_NEXT));
    });
    walk.Press(MP_HOSTJOIN_BACK);
    walk.player.Do([] { EXPECT_EQ(MultiPlayTopPanel(), PANEL_CONNECTION); });
    walk.Press(MP_CONNECTION_NEXT).Press(MP_HOST);
    // The session name typed with Enter; the player name ended by a click on Back,
    // which brings the session name's entry back, left with Esc.
    walk.Type("Harbour Night").TypeThenPress("Ana", MP_ENTRY_BACK).Type("", KEY_ESCAPE);
    walk.Press(MP_HOSTJOIN_NEXT).Look("4-session-name-again");
    walk.player.Do([] {
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_SESSION_NAME);
        EXPECT_EQ(int{gEntryPanelKind}, 0);
        EXPECT_STREQ(gSessionName, "Harbour Night");
        EXPECT_STREQ(gPlayerName, "Ana") << "a click away keeps what was typed";
        EXPECT_EQ(gMultiPlayButtons[MP_ENTRY_CAPTION].textId, 230);
    });
    // OK goes on to the player name; Enter there to the player count.
    walk.Type("Ana the Bold").Press(MP_ENTRY_OK).Look("5-player-count");
    walk.player.Do([] {
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_PLAYER_COUNT);
        EXPECT_STREQ(gPlayerName, "Ana the Bold") << "twelve characters at most";
    });
    // Create with no count, then Back (four players) and the count panel again.
    walk.Press(MP_COUNT_CREATE).Type("Ana the Bold").Press(MP_COUNT_BACK);
    walk.player.Do([&] {
        EXPECT_EQ(walk.prompts.back(), GuiText(943));
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_PLAYER_COUNT);
        EXPECT_EQ(int{gNumPlayersInGame}, 4);
        EXPECT_TRUE(Chosen(MP_FOUR_PLAYERS));
    });
    walk.Press(MP_THREE_PLAYERS).Look("6-three-players").Press(MP_COUNT_CREATE);
    walk.Look("7-game-room");
    walk.player.Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        ASSERT_EQ(walk.hub.sessions.size(), 1u);
        EXPECT_STREQ(walk.hub.sessions[0]->desc.name, "Harbour Night");
        EXPECT_EQ(int{walk.hub.sessions[0]->desc.maxPlayers}, 3);
        EXPECT_EQ(int{gNumPlayersInGame}, 3);
        ASSERT_GT(gScenarioCount, 0);
        for (int i = 0; i < gScenarioCount; ++i) {
            int players = 0;
            for (const ScenarioPlayer& p : gScenarioList[i].players)
                players += p.nations[0] != 0;
            EXPECT_EQ(players, 3) << gScenarioList[i].fileName;
        }
        EXPECT_EQ(gSelectedScenario, 0);
        EXPECT_TRUE(Shown(MP_PLAYER_ROW_0) && Shown(MP_PLAYER_ROW_0 + 2));
        EXPECT_FALSE(Shown(MP_PLAYER_ROW_0 + 3)) << "a three-player scenario has no fourth row";
        EXPECT_FALSE(Acts(MP_START)) << "two players are still missing";
        EXPECT_EQ(int{gFogOfWar}, 1);
    });
    // Two rows of nobody do not swap; Esc before all have joined starts nothing.
    walk.Press(MP_PLAYER_ROW_0 + 1).Press(MP_PLAYER_ROW_0 + 2);
    walk.player.Key(KEY_ESCAPE).Wait(2);
    walk.player.Do([] {
        EXPECT_EQ(gGameMode, MODE_MULTIPLAYER);
        EXPECT_EQ(int{gMultiPlayerTable[1].used}, 0);
        EXPECT_EQ(gMarkedPlayerRow, -1);
        EXPECT_STREQ(gMultiPlayerTable[0].name, "Ana the Bold");
    });
    walk.Press(MP_LEAVE);
    walk.player.Do([&] {
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        EXPECT_FALSE(NetworkOpen());
        EXPECT_FALSE(gKeepNetSession);
    });
    walk.Run();
    EXPECT_TRUE(walk.answers.empty()) << "every entry was reached";
}

} // namespace

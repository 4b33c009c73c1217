// Covers Src/network/lobby.cpp and Src/network/Mpscreen.cpp (whole copies).
// Starts that cannot be made, through whole copies of the game over loopback: a second
// host on a port another copy holds, from the menus and from a lobby's facts, and a
// join to a game under way, from a lobby's facts and from the session list. Each copy
// says why on its screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/Gui.h"
#include "network/GameCopy.h"
#include "support/TestName.h"

namespace {

using namespace setup_buttons;

std::string Button(int n)
{
    return "button " + std::to_string(n) + "\n";
}

// The lines a copy logged for the prompts it was shown.
bool Prompted(const GameCopy& copy, const std::string& text)
{
    for (const std::string& l : Starting(copy.Lines(), "prompt "))
        if (l == "prompt " + text) return true;
    return false;
}

TEST(RefusedStart, ASecondHostOnAPortInUseIsToldWhyFromTheMenusAndFromALobby)
{
    const uint16_t port = FreePort();
    const std::string pictures = TestName();
    GameCopy first, menus, lobby;
    // The first copy hosts and waits; the test ends it.
    first.Start(port,
                "report built\nuntil mode 19 within 10000\nreport hosting\n"
                "until joined 2 within 60000\nclose\n",
                pictures, LobbyFacts("host", "First Game", "Astrid", "2"));
    if (first.AwaitReport("built", 20) == "0") GTEST_SKIP() << "the game room is not built";
    ASSERT_EQ(first.AwaitReport("hosting", 20), "1") << first.Trouble();

    menus.Start(port,
                "until mode 2 within 20000\n" + Button(START_MENU_MULTIPLAYER) +
                    "until mode 19 within 5000\n" + Button(RADIO_TCPIP) + Button(CONNECTION_NEXT) +
                    Button(RADIO_HOST) + "answer Second Game\nanswer Bea\n" +
                    Button(HOST_JOIN_NEXT) + Button(RADIO_TWO_PLAYERS) + Button(CREATE) +
                    "wait 30\ncapture menus-refused\nreport mode\nreport open\nclose\n",
                pictures);
    lobby.Start(port,
                "until mode 33 within 20000\ncapture lobby-refused\nreport message\n"
                "clickuntil 2 within 5000\nreport open\nclose\n",
                pictures, LobbyFacts("host", "Third Game", "Cai", "2"));
    EXPECT_EQ(menus.Wait(40), 0) << menus.Trouble();
    EXPECT_EQ(lobby.Wait(40), 0) << lobby.Trouble();
    first.Kill();

    EXPECT_TRUE(Prompted(menus, InterfaceText(862))) << menus.Trouble();
    EXPECT_EQ(menus.Reported("mode"), std::to_string(MODE_MULTIPLAYER)) << "the panel stays";
    EXPECT_EQ(menus.Reported("open"), "0");
    EXPECT_EQ(lobby.Reported("message"), InterfaceText(863)) << lobby.Trouble();
    EXPECT_EQ(lobby.Reported("open"), "0");
    EXPECT_NE(lobby.ErrText().find("port is in use"), std::string::npos) << lobby.ErrText();
}

TEST(RefusedStart, AJoinToAGameUnderWaySaysSoFromALobbyAndFromTheList)
{
    const uint16_t port = FreePort();
    const std::string pictures = TestName();
    GameCopy host, joiner, lobby, menus;
    host.Start(port,
               "report built\nuntil mode 19 within 10000\nuntil joined 2 within 20000\n"
               "button 39\nuntil active 69 within 5000\nbutton 69\n"
               "until playing within 20000\nreport playing\nuntil joined 3 within 90000\nclose\n",
               pictures, LobbyFacts("host", "Busy Game", "Astrid", "2"));
    // The joiner's room may last only a moment (the host starts as soon as he is seated):
    // it waits for the game itself.
    joiner.Start(port,
                 "until playing within 40000\nreport playing\n"
                 "until joined 3 within 90000\nclose\n",
                 pictures, LobbyFacts("join", "127.0.0.1", "Bertil", "2"));
    if (host.AwaitReport("built", 20) == "0") GTEST_SKIP() << "the game room is not built";
    ASSERT_FALSE(host.AwaitReport("playing", 60).empty()) << host.Trouble();
    ASSERT_FALSE(joiner.AwaitReport("playing", 30).empty()) << joiner.Trouble();

    lobby.Start(port,
                "until mode 33 within 30000\ncapture lobby-told\nreport message\n"
                "clickuntil 2 within 5000\nreport open\nclose\n",
                pictures, LobbyFacts("join", "127.0.0.1", "Cai", "2"));
    menus.Start(port,
                "until mode 2 within 20000\n" + Button(START_MENU_MULTIPLAYER) +
                    "until mode 19 within 5000\n" + Button(RADIO_TCPIP) + Button(CONNECTION_NEXT) +
                    Button(RADIO_JOIN) + "answer Dag\nanswer 127.0.0.1\n" + Button(HOST_JOIN_NEXT) +
                    "until sessions 1 within 20000\nwait 10\ncapture list-in-play\n" +
                    Button(SESSION_ROW_0) + Button(JOIN) +
                    "wait 30\nreport mode\nreport open\nclose\n",
                pictures);
    EXPECT_EQ(lobby.Wait(60), 0) << lobby.Trouble();
    EXPECT_EQ(menus.Wait(60), 0) << menus.Trouble();
    host.Kill();
    joiner.Kill();

    EXPECT_EQ(lobby.Reported("message"), InterfaceText(864)) << lobby.Trouble();
    EXPECT_EQ(lobby.Reported("open"), "0");
    EXPECT_EQ(lobby.FirstShown(MODE_MULTIPLAYER), 0) << "no room opens";
    EXPECT_TRUE(Prompted(menus, InterfaceText(861))) << menus.Trouble();
    EXPECT_EQ(menus.Reported("open"), "0");
    EXPECT_EQ(menus.Reported("mode"), std::to_string(MODE_MULTIPLAYER)) << "the list stays";
}

} // namespace

// Covers Src/network/Mplay.cpp and Src/rules/Phase.cpp (the turn's time limit).
// A turn's time limit in a game of two whole copies: the host sets one minute in the game
// room, and neither player ends a turn by hand. When each turn's clock runs out (wound on
// to its last second, as when the minute has gone by) that copy's turn ends by itself and
// the other copy gets the turn, until the second turn comes round on both.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Gui.h"
#include "network/GameCopy.h"
#include "support/TestName.h"

namespace {

using namespace setup_buttons;
constexpr int MAP_CHAT = 8; // the map screen's chat button

std::string Button(int n)
{
    return "button " + std::to_string(n) + "\n";
}

std::string IntoTheRoom(bool host)
{
    std::string s = "until mode 2 within 20000\n" + Button(START_MENU_MULTIPLAYER) +
                    "until mode 19 within 5000\n" + Button(RADIO_TCPIP) + Button(CONNECTION_NEXT);
    if (host)
        s += Button(RADIO_HOST) + "answer Clock Room\nanswer Host\n" + Button(HOST_JOIN_NEXT) +
             Button(RADIO_TWO_PLAYERS) + Button(CREATE) + "until open within 10000\n" +
             "report hosting\n";
    else
        s += Button(RADIO_JOIN) + "answer Joiner\nanswer 127.0.0.1\n" + Button(HOST_JOIN_NEXT) +
             "until sessions 1 within 20000\n" + Button(SESSION_ROW_0) + Button(JOIN);
    return s + "until joined 2 within 40000\n";
}

// The host's way into the room, a limit of one minute and the start.
std::string HostAOneMinuteGame()
{
    return "report built\n" + IntoTheRoom(true) + Button(TIME_LIMIT) + Button(TIME_PLUS) +
           Button(TIME_LIMIT) + "until active 69 within 5000\n" + Button(START) +
           "until playing within 20000\n";
}

// Runs the host's script and, once its session is up, the joiner's, each to its end.
// False when the game room is not built here.
bool PlayPair(GameCopy& host, GameCopy& joiner, const std::string& hostScript,
              const std::string& joinerScript, int joinerSeconds)
{
    const uint16_t port = FreePort();
    host.Start(port, hostScript, TestName());
    if (host.AwaitReport("built", 20) == "0") return false;
    if (host.AwaitReport("hosting", 30) != "1") {
        ADD_FAILURE() << "no session hosted: " << host.Trouble();
        return true;
    }
    joiner.Start(port, joinerScript, TestName());
    EXPECT_EQ(joiner.Wait(joinerSeconds), 0) << joiner.Trouble();
    EXPECT_EQ(host.Wait(60), 0) << host.Trouble();
    return true;
}

TEST(TimeLimit, ATurnWhoseTimeRunsOutEndsByItselfOnEveryCopy)
{
    GameCopy host, joiner;
    const std::string hostScript = "report built\n" + IntoTheRoom(true) + Button(TIME_LIMIT) +
                                   Button(TIME_PLUS) + Button(TIME_LIMIT) +
                                   "answer hi from Host\nescape\n" + Button(CHAT_FIELD) +
                                   "until active 69 within 5000\n" + Button(START) +
                                   "until playing within 20000\n"
                                   "report timelimit\n"
                                   "report current\n"
                                   "wind\n"
                                   "until current 1 within 20000\n"
                                   "mark handed\n"
                                   "capture tl-0-host-waits\n"
                                   "until current 0 within 40000\n"
                                   "report turn\n"
                                   "wait 100\n"
                                   "close\n";
    const std::string joinerScript = IntoTheRoom(false) +
                                     "until playing within 40000\n"
                                     "until current 1 within 40000\n"
                                     "report timelimit\n"
                                     "capture tl-1-joiner-on-turn\n"
                                     // The chat window opens with the room's line in it.
                                     "entryshot tl-2-chat-window-opened\n"
                                     "escape\n" +
                                     Button(MAP_CHAT) +
                                     "wait 10\n"
                                     "wind\n"
                                     "until current 0 within 20000\n"
                                     "report turn\n"
                                     "close\n";
    if (!PlayPair(host, joiner, hostScript, joinerScript, 150))
        GTEST_SKIP() << "the game room is not built";
    EXPECT_EQ(host.Reported("timelimit"), "1");
    EXPECT_EQ(joiner.Reported("timelimit"), "1") << "the limit reached the joiner";
    EXPECT_EQ(host.Reported("current"), "0") << "the host plays first";
    // Each copy's turn ended with its clock, nobody clicked: the second turn began on both.
    EXPECT_EQ(host.Reported("turn"), "2") << host.Trouble();
    EXPECT_EQ(joiner.Reported("turn"), "2") << joiner.Trouble();
    EXPECT_TRUE(Starting(host.Lines(), "timeout").empty()) << host.Trouble();
    EXPECT_TRUE(Starting(joiner.Lines(), "timeout").empty()) << joiner.Trouble();
}

// The joiner keeps the chat entry open with half a line typed when his time runs out:
// the entry closes, the turn passes on both copies, he is told why, and the half line
// waits in his next chat entry.
TEST(TimeLimit, AChatEntryLeftOpenDoesNotKeepTheTurn)
{
    GameCopy host, joiner;
    const std::string hostScript = HostAOneMinuteGame() +
                                   "wind\n"
                                   "until current 1 within 20000\n"
                                   "until current 0 within 40000\n"
                                   "report turn\n"
                                   // The joiner looks at his chat after the turn passed.
                                   "wait 400\n"
                                   "close\n";
    const std::string joinerScript = IntoTheRoom(false) +
                                     "until playing within 40000\n"
                                     "until current 1 within 40000\n"
                                     "holdentry half a li\n"
                                     // The chat window opens with the room's entry held.
                                     + Button(MAP_CHAT) +
                                     "until current 0 within 20000\n"
                                     "mark passed\n"
                                     "escape\n" +
                                     // The chat button closes the window and opens it again.
                                     Button(MAP_CHAT) + "wait 30\n" + Button(MAP_CHAT) +
                                     "wait 30\n"
                                     "report turn\n"
                                     "close\n";
    if (!PlayPair(host, joiner, hostScript, joinerScript, 150))
        GTEST_SKIP() << "the game room is not built";
    EXPECT_EQ(host.Reported("turn"), "2") << host.Trouble();
    EXPECT_EQ(joiner.Reported("turn"), "2") << joiner.Trouble();
    const std::vector<std::string> lines = joiner.Lines();
    bool told = false, passed = false, kept = false;
    for (const std::string& l : lines) {
        told = told || l == "prompt " + InterfaceText(630);
        passed = passed || l.rfind("mark passed", 0) == 0;
        kept = kept || (passed && l == "entry half a li");
    }
    EXPECT_TRUE(told) << "the joiner was not told his time ran out; " << joiner.Trouble();
    EXPECT_TRUE(kept) << "the half line was not kept; " << joiner.Trouble();
    EXPECT_TRUE(Starting(host.Lines(), "timeout").empty()) << host.Trouble();
    EXPECT_TRUE(Starting(joiner.Lines(), "timeout").empty()) << joiner.Trouble();
}

// The host leaves a one-minute game on his own turn for the game room; the minute runs
// out there (the clock wound on to its last second) and nothing happens: he stays in the
// room, the turn stays his, the joiner comes back to the room and stays there. The next
// game has no limit: the joiner's turn outlasts the old limit (wound on again) and ends
// only when he ends it. The pictures show the first game's clock at its start and the
// second game's top bar without one.
TEST(TimeLimit, AClockEndsWithItsGameAndTheNextGameWithoutALimitHasNone)
{
    constexpr int MAP_GAME_MENU = 12, QUIT_ROW = 0, OPTIONS_OK = 4, TIME_MINUS = 74;
    GameCopy host, joiner;
    const std::string hostScript = HostAOneMinuteGame() +
                                   "clickuntil 5 within 20000\n"
                                   "capture tl-3-host-clock-at-start\n" +
                                   Button(MAP_GAME_MENU) + "until mode 12 within 5000\n" +
                                   Button(QUIT_ROW) + Button(OPTIONS_OK) +
                                   "until mode 19 within 10000\n"
                                   "wind\n"
                                   "wait 150\n"
                                   "report mode as roommode\n"
                                   "report current as roomcurrent\n" +
                                   Button(TIME_LIMIT) + Button(TIME_MINUS) + Button(TIME_LIMIT) +
                                   "until active 69 within 60000\n" + Button(START) +
                                   "until playing within 20000\n"
                                   "mark second\n"
                                   "report timelimit\n"
                                   "wind\n"
                                   "wait 150\n"
                                   "report current as secondcurrent\n"
                                   "play 1 within 90000\n"
                                   "report turn\n"
                                   "wait 100\n"
                                   "close\n";
    // The host may leave before the joiner's copy has drawn the game's first frame: the
    // joiner waits for the notice, which comes only from the game.
    const std::string joinerScript = IntoTheRoom(false) + "until told Host " + InterfaceText(446) +
                                     " within 100000\n"
                                     "clickuntil 15 within 20000\n"
                                     "clickuntil 19 within 20000\n"
                                     "wait 150\n"
                                     "report mode as roommode\n"
                                     "until playing within 60000\n"
                                     "mark second\n"
                                     "report timelimit\n"
                                     "until current 1 within 60000\n"
                                     "clickuntil 5 within 20000\n"
                                     "capture tl-4-joiner-no-clock\n"
                                     "wind\n"
                                     "wait 150\n"
                                     "report current as secondcurrent\n"
                                     "play 1 within 60000\n"
                                     "report turn\n"
                                     "close\n";
    if (!PlayPair(host, joiner, hostScript, joinerScript, 200))
        GTEST_SKIP() << "the game room is not built";
    // The old game's minute ran out in the room: the host is still there, on no map.
    EXPECT_EQ(host.Reported("roommode"), std::to_string(MODE_MULTIPLAYER)) << host.Trouble();
    EXPECT_EQ(host.Reported("roomcurrent"), "0") << "the dead game passed its turn";
    EXPECT_EQ(joiner.Reported("roommode"), std::to_string(MODE_MULTIPLAYER)) << joiner.Trouble();
    EXPECT_EQ(host.Reported("timelimit"), "0");
    EXPECT_EQ(joiner.Reported("timelimit"), "0");
    // Past the old limit each player still has his turn in the game without one.
    EXPECT_EQ(host.Reported("secondcurrent"), "0") << host.Trouble();
    EXPECT_EQ(joiner.Reported("secondcurrent"), "1") << joiner.Trouble();
    EXPECT_EQ(host.Reported("turn"), "2") << host.Trouble();
    EXPECT_EQ(joiner.Reported("turn"), "2") << joiner.Trouble();
    // Nobody was told his time ran out, in the room or in the second game.
    for (const GameCopy* c : {&host, &joiner})
        for (const std::string& l : c->Lines())
            EXPECT_NE(l, "prompt " + InterfaceText(630)) << c->Trouble();
    EXPECT_TRUE(Starting(host.Lines(), "timeout").empty()) << host.Trouble();
    EXPECT_TRUE(Starting(joiner.Lines(), "timeout").empty()) << joiner.Trouble();
}

} // namespace

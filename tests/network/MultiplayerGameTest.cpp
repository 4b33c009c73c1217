// Covers Src/network (whole copies played through Src/network/Mpscreen.cpp).
// Two, three and four whole copies of the game over loopback, each in its own process with
// its own user folder, played through the screens by clicks on the set-up screen's
// buttons: the host and the joiners meet in the game room and chat there, the host swaps
// two players, raises a prestige, sets a time limit and starts; all play three turns
// with in-game chat. Then the host quits by the options menu and the others see the
// scenario end with the notice over the score screen, and come back to the game room of
// the same session; a second game starts in the same processes; at last a joiner is
// killed and every other copy lands on the start menu with the notice naming him.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Gui.h"
#include "network/GameCopy.h"
#include "support/TestName.h"

namespace {

using namespace setup_buttons;
// The game room's first player row and its prestige arrow.
constexpr int PLAYER_ROW_0 = 52, PRESTIGE_PLUS_0 = 56;
// The map screen's game menu and the options menu's quit row and OK.
constexpr int MAP_GAME_MENU = 12, QUIT_ROW = 0, OPTIONS_OK = 4;

std::string Name(int copy)
{
    return copy == 0 ? "Host" : "Joiner " + std::to_string(copy);
}

struct Script {
    std::string text;
    Script& operator<<(const std::string& line)
    {
        text += line + "\n";
        return *this;
    }
};

std::string Button(int n)
{
    return "button " + std::to_string(n);
}

// From the start menu into the game room, as the player clicks and types it.
void WalkIntoGameRoom(Script& s, int copy, int players, const std::string& shot)
{
    s << "until mode 2 within 20000" << Button(START_MENU_MULTIPLAYER)
      << "until mode 19 within 5000" << Button(RADIO_TCPIP) << Button(CONNECTION_NEXT);
    if (copy == 0) {
        s << Button(RADIO_HOST) << "answer Test Room"
          << "answer " + Name(copy) << Button(HOST_JOIN_NEXT)
          << Button(RADIO_TWO_PLAYERS + players - 2) << Button(CREATE) << "until open within 10000"
          << "report hosting";
    } else {
        s << Button(RADIO_JOIN) << "answer " + Name(copy) << "answer 127.0.0.1"
          << Button(HOST_JOIN_NEXT) << "until sessions 1 within 20000"
          << "capture " + shot + "-sessions" << Button(SESSION_ROW_0) << Button(JOIN);
    }
    s << "until joined " + std::to_string(players) + " within 40000";
}

void ChatInRoom(Script& s, const std::string& line)
{
    s << "answer " + line << "escape" << Button(CHAT_FIELD);
}

std::string HostScript(int players, const std::string& shot)
{
    Script s;
    s << "report built";
    WalkIntoGameRoom(s, 0, players, shot);
    ChatInRoom(s, "hi from Host");
    for (int i = 1; i < players; ++i)
        s << "until chat hi from " + Name(i) + " within 20000";
    // Slots 0 and 1 change places: the host's own record moves.
    s << Button(PLAYER_ROW_0) << Button(PLAYER_ROW_0 + 1) << Button(PRESTIGE_PLUS_0)
      << Button(PRESTIGE_PLUS_0) << Button(TIME_LIMIT) << Button(TIME_PLUS) << Button(TIME_PLUS)
      << "capture " + shot + "-room" << Button(TIME_LIMIT) << "until active 69 within 5000"
      << Button(START);
    s << "until playing within 20000"
      << "report scenario"
      << "report timelimit"
      << "report names"
      << "report prestige"
      << "report slot"
      << "play 3 within 120000"
      << "report chat"
      << "capture " + shot + "-map";
    // The host leaves the game, not the session, and waits in the room for the others.
    s << Button(MAP_GAME_MENU) << "until mode 12 within 5000" << Button(QUIT_ROW)
      << Button(OPTIONS_OK) << "until mode 19 within 10000"
      << "report open";
    for (int i = 1; i < players; ++i)
        s << "until chat back from " + Name(i) + " within 40000";
    s << "until active 69 within 5000" << Button(START) << "until playing within 20000"
      << "report second"
      << "report chatwindow"
      << "report laterchat"
      << "capture " + shot + "-second"
      << "until told " + InterfaceText(326) + " Joiner within 40000"
      << "report message"
      << "capture " + shot + "-left"
      << "close";
    return s.text;
}

std::string JoinerScript(int copy, int players, bool killed, const std::string& shot)
{
    Script s;
    WalkIntoGameRoom(s, copy, players, shot);
    ChatInRoom(s, "hi from " + Name(copy));
    s << "until chat hi from Host within 20000"
      << "until playing within 60000"
      << "report scenario"
      << "report timelimit"
      << "report names"
      << "report prestige"
      << "report slot"
      << "play 3 within 120000"
      << "report chat";
    s << "until told Host " + InterfaceText(446) + " within 60000"
      << "report message"
      << "wait 5"
      << "capture " + shot + "-told-over-score"
      << "clickuntil 15 within 20000"
      << "capture " + shot + "-score"
      << "clickuntil 19 within 20000"
      << "report open";
    ChatInRoom(s, "back from " + Name(copy));
    s << "until playing within 40000"
      << "report second"
      << "report chatwindow"
      << "report laterchat";
    if (killed)
        s << "wait 6000"; // the test kills it here
    else
        s << "until told " + InterfaceText(326) + " Joiner within 40000"
          << "report message"
          << "capture " + shot + "-left";
    s << "close";
    return s.text;
}

// One session: its copies, the host first.
struct Session {
    int players = 0;
    std::vector<std::unique_ptr<GameCopy>> copies;
    std::string killedSlot;
    bool done = false; // its last joiner was killed, or ended before it could be
};

void ExpectPlayedAlike(const Session& session)
{
    const int players = session.players;
    std::set<std::string> scenarios, names, limits, slots, prestige;
    for (int i = 0; i < players; ++i) {
        const GameCopy& c = *session.copies[size_t(i)];
        SCOPED_TRACE(Name(i));
        EXPECT_TRUE(Starting(c.Lines(), "timeout").empty()) << c.Trouble();
        scenarios.insert(c.Reported("scenario"));
        names.insert(c.Reported("names"));
        limits.insert(c.Reported("timelimit"));
        prestige.insert(c.Reported("prestige"));
        slots.insert(c.Reported("slot"));
        // Every copy saw every other copy's chat line of each turn.
        const std::string chat = c.Reported("chat");
        for (int j = 0; j < players; ++j) {
            if (j == i) continue;
            for (int turn = 1; turn <= 3; ++turn)
                EXPECT_NE(chat.find("turn " + std::to_string(turn) + " from " + Name(j)),
                          std::string::npos)
                    << chat;
        }
        if (i > 0) {
            EXPECT_EQ(c.Reported("message"), "Host " + InterfaceText(446) + " ");
            EXPECT_NE(c.FirstShown(MODE_SCORE), 0) << "no score screen";
        }
        EXPECT_EQ(c.Reported("open"), "1") << "the session did not stand after the quit";
        EXPECT_FALSE(c.Reported("second").empty()) << "no second game";
        // The second game's map opens on a closed chat with no line of the first game.
        EXPECT_EQ(c.Reported("chatwindow"), "0");
        EXPECT_EQ(c.Reported("laterchat").find("turn "), std::string::npos)
            << c.Reported("laterchat");
        if (i + 1 < players) {
            const std::vector<std::string> told = Starting(c.Lines(), "message ");
            ASSERT_FALSE(told.empty());
            // The player who left, by name.
            EXPECT_EQ(told.back(), "message " + InterfaceText(326) + " " +
                                       Name(session.players - 1) + " " + InterfaceText(446) + " ");
            EXPECT_TRUE(c.ShownAfter("second", MODE_START_MENU)) << "not sent to the start menu";
        }
    }
    ASSERT_EQ(scenarios.size(), 1u) << "the copies opened different scenarios";
    const std::string scenario = *scenarios.begin();
    EXPECT_FALSE(scenario.empty());
    if (players > 2) {
        EXPECT_NE(scenario.find(std::to_string(players) + ".scn"), std::string::npos) << scenario;
    }
    EXPECT_EQ(names.size(), 1u) << "the copies hold different player tables";
    EXPECT_EQ(limits, std::set<std::string>{"2"});
    // Slot 0 was raised twice by 10.
    EXPECT_EQ(prestige, std::set<std::string>{"120,100,100,100"});
    EXPECT_EQ(slots.size(), size_t(players)) << "two copies share a slot";
    // After the swap the host sits in slot 1 on every copy.
    EXPECT_EQ(session.copies[0]->Reported("slot"), "1");
    const std::string table = *names.begin();
    EXPECT_EQ(table.substr(table.find('|') + 1, 5), "Host|") << table;
}

TEST(MultiplayerGame, CopiesMeetPlayQuitPlayAgainAndPartWhenOneIsKilled)
{
    // The three sessions run side by side, each at its own port. The joiners set out once
    // their host's session is there to be listed.
    std::vector<Session> sessions(3);
    std::vector<uint16_t> ports;
    for (int k = 0; k < 3; ++k) {
        Session& session = sessions[size_t(k)];
        session.players = k + 2;
        ports.push_back(FreePort());
        session.copies.push_back(std::make_unique<GameCopy>());
        session.copies[0]->Start(ports.back(),
                                 HostScript(session.players, "n" + std::to_string(k + 2) + "-0"),
                                 TestName());
    }
    if (sessions[0].copies[0]->AwaitReport("built", 20) == "0")
        GTEST_SKIP() << "the game room is not built";
    for (size_t k = 0; k < sessions.size(); ++k) {
        Session& session = sessions[k];
        ASSERT_EQ(session.copies[0]->AwaitReport("hosting", 30), "1")
            << session.copies[0]->Trouble();
        for (int i = 1; i < session.players; ++i) {
            session.copies.push_back(std::make_unique<GameCopy>());
            std::string shot = "n";
            shot.append(std::to_string(session.players)).append("-").append(std::to_string(i));
            session.copies.back()->Start(
                ports[k], JoinerScript(i, session.players, i == session.players - 1, shot),
                TestName());
        }
    }

    // Once everyone is in the second game, the last joiner of each session is killed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    for (size_t left = sessions.size(); left > 0 && std::chrono::steady_clock::now() < end;) {
        for (Session& session : sessions) {
            GameCopy& last = *session.copies.back();
            if (session.done) continue;
            if (!last.Reported("second").empty()) {
                session.killedSlot = last.Reported("slot");
                last.Kill();
            } else if (last.Running()) {
                continue;
            }
            session.done = true;
            --left;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (Session& session : sessions) {
        SCOPED_TRACE(testing::Message() << session.players << " copies");
        if (session.killedSlot.empty()) {
            for (size_t i = 0; i < session.copies.size(); ++i)
                ADD_FAILURE() << Name(int(i)) << ": " << session.copies[i]->Trouble();
            FAIL() << "the last joiner never reached the second game";
        }
        for (int i = 0; i + 1 < session.players; ++i)
            EXPECT_EQ(session.copies[size_t(i)]->Wait(60), 0)
                << Name(i) << ": " << session.copies[size_t(i)]->Trouble();
        ExpectPlayedAlike(session);
    }
}

} // namespace

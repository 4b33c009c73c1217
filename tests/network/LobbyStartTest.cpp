// Covers Src/network/lobby.cpp.
// The lobby's start through whole copies of the game: the facts in the environment of
// the program a lobby starts take two copies straight into the game room of one session,
// each in its slot; malformed facts start the program as if no lobby had started it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Gui.h"
#include "network/GameCopy.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

TEST(LobbyStart, TwoCopiesStartedByALobbyMeetInTheGameRoomInTheirSlots)
{
    const uint16_t port = FreePort();
    const std::string pictures = TestName();
    // The joiner's name is longer than a player record holds.
    const std::string longName = "Bertil of the Long Winter Road, Esq.";
    GameCopy host, joiner;
    host.Start(port,
               "report built\n"
               "until mode 19 within 10000\n"
               "until joined 2 within 15000\n"
               "report slot\nreport host\nreport players\nreport names\nreport mode\n"
               "capture host\n"
               "wait 180\nclose\n",
               pictures, LobbyFacts("host", "Lobby Game", "Astrid", "2"));
    joiner.Start(port,
                 "until mode 19 within 15000\n"
                 "until slot 1 within 10000\n"
                 "report slot\nreport host\nreport players\nreport names\nreport mode\n"
                 "capture joiner\nclose\n",
                 pictures, LobbyFacts("join", "127.0.0.1", longName, "2"));
    if (host.AwaitReport("built", 20) == "0") GTEST_SKIP() << "the game room is not built";
    EXPECT_EQ(joiner.Wait(40), 0) << joiner.Trouble();
    EXPECT_EQ(host.Wait(20), 0) << host.Trouble();

    // Straight into the game room, and still there when both are seated.
    for (const GameCopy* c : {&host, &joiner}) {
        EXPECT_NE(c->FirstShown(MODE_MULTIPLAYER), 0) << c->Trouble();
        EXPECT_EQ(c->Reported("mode"), "19") << c->Trouble();
    }
    EXPECT_EQ(host.Reported("slot"), "0") << host.Trouble();
    EXPECT_EQ(host.Reported("host"), "1");
    EXPECT_EQ(joiner.Reported("slot"), "1") << joiner.Trouble();
    EXPECT_EQ(joiner.Reported("host"), "0");
    for (const GameCopy* c : {&host, &joiner}) {
        EXPECT_EQ(c->Reported("players"), "2");
        EXPECT_EQ(c->Reported("names"), "Astrid|" + longName.substr(0, 29) + "|-|-");
    }
}

// Malformed facts, and facts that name an address where no game is hosted, start the
// program as if no lobby had started it; the reason goes to standard error and the
// player is told over the start menu.
TEST(LobbyStart, FactsThatCannotBeUsedStartTheProgramAsWithoutALobbyAndSaySoOnScreen)
{
    struct Case {
        ChildProcess::Environment env;
        const char* told;
        int line; // what the player reads
    };
    const Case cases[] = {
        {{{"VARNHOLT_LOBBY_ROLE", "host"}}, "go together", 962},
        {LobbyFacts("host", "Lobby Game", "Astrid", "5"), "VARNHOLT_LOBBY_PLAYERS", 962},
        {LobbyFacts("guest", "127.0.0.1", "Astrid", "2"), "VARNHOLT_LOBBY_ROLE", 962},
        {LobbyFacts("join", "127.0.0.1", "Ast\x1b[2Jrid", "2"), "VARNHOLT_LOBBY_PLAYER", 962},
        // Nobody hosts at this port: the copy looks for a while, then gives up.
        {LobbyFacts("join", "127.0.0.1", "Astrid", "2"), "no session", 964},
    };
    const uint16_t port = FreePort();
    std::vector<std::unique_ptr<GameCopy>> copies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        copies.push_back(std::make_unique<GameCopy>());
        copies.back()->Start(port,
                             "until mode 33 within 20000\ncapture told-" + std::to_string(i) +
                                 "\nreport message\nclickuntil 2 within 5000\n"
                                 "report open\nreport slot\nclose\n",
                             TestName(), cases[i].env);
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        const GameCopy& copy = *copies[i];
        SCOPED_TRACE(cases[i].told);
        EXPECT_EQ(copies[i]->Wait(40), 0) << copy.Trouble();
        EXPECT_EQ(copy.Reported("message"), InterfaceText(cases[i].line)) << copy.Trouble();
        EXPECT_NE(copy.FirstShown(MODE_START_MENU), 0) << copy.Trouble();
        EXPECT_EQ(copy.FirstShown(MODE_MULTIPLAYER), 0);
        EXPECT_EQ(copy.Reported("open"), "0");
        EXPECT_EQ(copy.Reported("slot"), "255");
        const std::string err = copy.ErrText();
        EXPECT_NE(err.find("the lobby's start is not used"), std::string::npos) << err;
        EXPECT_NE(err.find(cases[i].told), std::string::npos) << err;
    }
}

// A joiner whose copy of the scenario the host starts is broken (its header lists, its
// body does not load) says so over the start menu and leaves the session; the host,
// already on the map, is told that it left.
TEST(LobbyStart, AJoinerThatCannotLoadTheStartedScenarioLeavesAndTheHostIsTold)
{
    const uint16_t port = FreePort();
    const std::string pictures = TestName();
    GameCopy host, joiner;
    // Every scenario of the data set, cut short after its header, stands in the joiner's
    // user folder for the game's own.
    for (const auto& f : std::filesystem::directory_iterator(DatasetDir() + "/scenario")) {
        if (f.path().extension() != ".scn") continue;
        std::ifstream in(f.path(), std::ios::binary);
        std::vector<uint8_t> head(1000);
        in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        ASSERT_EQ(in.gcount(), 1000) << f.path();
        joiner.user.write("scenario/" + f.path().filename().string(), head);
    }
    // The host starts the first scenario; the joiner waits for its start.
    const std::string hostScript = "report built\nuntil mode 19 within 10000\n"
                                   "until joined 2 within 15000\n"
                                   "button 39\nuntil active 69 within 5000\nbutton 69\n"
                                   "until told " +
                                   InterfaceText(446) +
                                   " within 20000\n"
                                   "report message\nreport open\ncapture host-told\nclose\n";
    // The joiner's room may be up only for a moment before the start comes: it waits
    // for the notice alone.
    const std::string joinerScript = "until told " + InterfaceText(944) +
                                     " within 40000\n"
                                     "report message\nreport open\ncapture joiner-told\n"
                                     "clickuntil 2 within 5000\nreport mode\nclose\n";
    host.Start(port, hostScript, pictures, LobbyFacts("host", "Lobby Game", "Astrid", "2"));
    joiner.Start(port, joinerScript, pictures, LobbyFacts("join", "127.0.0.1", "Bertil", "2"));
    if (host.AwaitReport("built", 20) == "0") GTEST_SKIP() << "the game room is not built";
    EXPECT_EQ(joiner.Wait(60), 0) << joiner.Trouble();
    EXPECT_EQ(host.Wait(40), 0) << host.Trouble();
    EXPECT_NE(joiner.FirstShown(MODE_MULTIPLAYER), 0) << "the joiner was in the room";
    EXPECT_EQ(joiner.Reported("message"), InterfaceText(944)) << joiner.Trouble();
    EXPECT_EQ(joiner.Reported("open"), "0");
    EXPECT_EQ(joiner.Reported("mode"), std::to_string(MODE_START_MENU))
        << "the notice is over the start menu";
    EXPECT_EQ(joiner.FirstShown(MODE_MAIN_MAP), 0) << "the joiner never plays";
    EXPECT_EQ(host.Reported("message"), "Bertil " + InterfaceText(446) + " ") << host.Trouble();
    EXPECT_EQ(host.Reported("open"), "0") << "the session ended with the only other player";
}

} // namespace

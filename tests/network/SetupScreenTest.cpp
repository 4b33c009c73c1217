// Covers Src/network/Mpscreen.cpp.
// The multiplayer set-up screen as a player walks it: the host's path and the joiner's
// through every panel with Back on each, names and an address typed, the session list
// of a busy network, a full game room with its controls and its chat, and the launcher
// of the online service.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/ScenarioList.h"
#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "network/Mplay.h"
#include "network/Mpscreen.h"
#include "protocol/Remote.h"
#include "protocol/comm.h"
#include "network/lobby.h"
#include "platform/Kernel.h"
#include "platform/null/NullNetwork.h"
#include "rules/GameState.h"
#include "shell/Mainmenu.h"
#include "shell/Chat.h"
#include "shell/Scenscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// What the player does in a text entry once it is up: the old text wiped, then the
// typed text and a key; or a click on a button instead of the key.
struct Answer {
    std::string text;
    int32_t key = KEY_RETURN; // 0: the entry is left open on the text
    int clickButton = -1;
    bool wipe = true; // the entry's text is erased first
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
    // The session's state (players, slots, message numbers and caches) goes back to a
    // fresh start: a walk that opens its room as after a lobby's start keeps it, and
    // would play on with what another walk left.
    ~SetupWalk()
    {
        SetNetworkTransport(nullptr);
        gKeepNetSession = 0;
        ResetMultiPlayState();
        // A walk that ends in the game room must not leave the panel stack to the next
        // test: Esc would take the room as still open.
        gPanelTop = -1;
    }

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
    // Ends the entry as it stands with a key.
    SetupWalk& EndEntry(int32_t key = KEY_RETURN)
    {
        player.Do([this, key] { answers.push_back({"", key, -1, false}); });
        return *this;
    }
    // Types into the entry as it stands and leaves it open; the next answer goes on.
    SetupWalk& TypeOn(std::string text, bool wipe = false)
    {
        player.Do([this, text, wipe] { answers.push_back({text, 0, -1, wipe}); });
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
    // Runs at every frame, inside the entries and prompts too (the hand-played peers).
    std::function<void()> everyFrame;
    // The text each entry showed as it opened, and a picture of the first one when named.
    std::vector<std::string> entriesOpenedWith;
    std::string pictureOfFirstEntry;

  private:
    int m_unanswered = 0;
    void Respond()
    {
        if (everyFrame) everyFrame();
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
        if (entriesOpenedWith.empty() && !pictureOfFirstEntry.empty())
            WriteScreenPng(ArtefactFolder(TestName()) + pictureOfFirstEntry + ".png");
        entriesOpenedWith.push_back(gTextEntryBuffer);
        const Answer a = answers.front();
        answers.pop_front();
        for (int i = 0; a.wipe && i < gTextEntryLength; ++i)
            w.PushKey(KEY_BACKSPACE);
        w.PushText(a.text.c_str());
        if (a.clickButton >= 0) {
            int x = 0, y = 0;
            Centre(a.clickButton, x, y);
            w.PushClick(x, y);
        } else if (a.key != 0) {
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

// How many pixels of the screen rectangle (x, y, w, h) differ from a button picture
// laid with its corner at (px, py).
int PixelsOffPicture(int shape, int x, int y, int w, int h, int px, int py)
{
    int16_t image = int16_t(shape);
    const ShapeSet* set = GetButtonShape(&image);
    if (!set || !gBackSurface) return -1;
    Surface plate;
    plate.Allocate(800, 600);
    const SurfaceView view{0, 0, 799, 599, &plate};
    if (!DrawShape(&view, set, image, px, py)) return -1;
    int off = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            off += gBackSurface->row(row)[col] != plate.row(row)[col];
    return off;
}

// Pixels of the screen rectangle in the listed text's bright green.
int GreenTextPixels(int x, int y, int w, int h)
{
    int n = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) {
            const uint16_t p = gBackSurface->row(row)[col];
            n += ((p >> 5) & 63) >= 48 && (p >> 11) <= 20 && (p & 31) <= 20;
        }
    return n;
}

// Pixels of a slot's player-name line in that slot's chat colour, as the screen shows them
// (the front buffer: what the last frame presented).
int NameRowPixels(int slot)
{
    const ScreenElement& e = gScreenElements[size_t(PLAYER_NAME_ELEMENT_0 + slot)];
    const uint16_t ink = TextColourToPixel16(gChatColours[slot]);
    int n = 0;
    for (int row = e.y1; row <= e.y2 + TEXT_LINE_HEIGHT && row < 600; ++row)
        for (int col = e.x1; col <= e.x2; ++col)
            n += gPrimarySurface->row(row)[col] == ink;
    return n;
}

constexpr int CLOSED_PLATE = 293, TIME_FRAME = 296;
int PixelsOffTheClosedPlate(int x, int y, int w, int h, int px, int py)
{
    return PixelsOffPicture(CLOSED_PLATE, x, y, w, h, px, py);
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
        EXPECT_STREQ(gPlayerName, "Ana the Bold");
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
        // The fourth seat's plate is closed over, and so is the hidden time frame's place.
        EXPECT_EQ(PixelsOffTheClosedPlate(376, 470, 336, 66, 376, 470), 0);
        EXPECT_EQ(PixelsOffTheClosedPlate(380, 545, 328, 44, 376, 541), 0);
        EXPECT_NE(PixelsOffTheClosedPlate(376, 401, 336, 66, 376, 401), 0)
            << "the third seat is open";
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

namespace {

// A machine of the in-process network that the test plays by hand: it hosts or joins,
// answers every numbered message with its receipt and keeps what it was sent.
struct HandPeer {
    HandPeer(NullNetHub& hub, const char* name) : end(hub.CreateEndpoint()), name(name) {}
    bool Host(int players)
    {
        return end->InitializeConnection(0) && end->OpenCreate(name.c_str(), players) &&
               end->CreatePlayer(name.c_str(), id);
    }
    bool Join()
    {
        NetSessionDesc found[4];
        if (!end->InitializeConnection(0) || end->EnumSessions(found, 4) < 1) return false;
        return end->OpenJoin(found[0].instance) && end->CreatePlayer(name.c_str(), id);
    }
    void Send(int type, const void* payload, int size, int32_t number, uint8_t slot,
              int32_t to = NET_ALL_PLAYERS)
    {
        std::vector<uint8_t> d(size_t(MESSAGE_HEADER_SIZE + size));
        BuildDatagram(d.data(), type, size, number, slot, payload);
        end->Send(id, to, d.data(), int(d.size()));
    }
    // Reads what came; numbered messages are receipted to their sender.
    void Pump(uint8_t mySlot)
    {
        NetMessage m;
        while (end->Receive(m) == NetResult::Ok) {
            if (m.from == NET_SYSTEM_SENDER || m.length < MESSAGE_HEADER_SIZE) continue;
            GameMessageHeader h;
            std::memcpy(&h, m.data, sizeof h);
            got.push_back(h.type);
            if (h.type == MSG_SET_PRESTIGE_MOD) std::memcpy(&lastPrestige, m.data + sizeof h, 5);
            if (h.type == MSG_SET_SCENARIO)
                lastScenario =
                    std::string(reinterpret_cast<const char*>(m.data) + MESSAGE_HEADER_SIZE,
                                strnlen(reinterpret_cast<const char*>(m.data) + MESSAGE_HEADER_SIZE,
                                        size_t(m.length - MESSAGE_HEADER_SIZE)));
            if (h.number > 0) {
                ReceiptMsg r{mySlot, h.number};
                Send(MSG_RECEIPT, &r, sizeof r, 0, mySlot, m.from);
            }
        }
    }
    int Count(int type) const { return int(std::count(got.begin(), got.end(), type)); }

    std::unique_ptr<NullNetEndpoint> end;
    std::string name;
    int32_t id = 0;
    std::vector<int> got;
    SetPrestigeModMsg lastPrestige{};
    std::string lastScenario;
};

// The joiner's way over TCP/IP: name, address, a list of twelve games of which ten are
// kept, sorted, five rows at a time; Back, scrolling, a row chosen and joined; the room
// then waits for the host's choice of scenario.
TEST(SetupScreen, AJoinerFindsTheGameInABusyListAndWaitsForTheHostsScenario)
{
    SetupWalk walk(TestName());
    const char* names[] = {"Marsh", "Alder",   "Kestrel", "Birch", "Heron", "Cedar",
                           "Fjord", "Juniper", "Dune",    "Glade", "Lark",  "Elm"};
    std::vector<std::unique_ptr<HandPeer>> hosts;
    for (const char* n : names) {
        hosts.push_back(std::make_unique<HandPeer>(walk.hub, n));
        ASSERT_TRUE(hosts.back()->Host(2));
    }
    HandPeer& fjord = *hosts[6];
    walk.player.Do([] { std::strcpy(gPlayerName, "Varnholt Player"); });
    walk.pictureOfFirstEntry = "0-default-name";
    walk.Enter().Press(MP_TCPIP).Press(MP_CONNECTION_NEXT).Press(MP_JOIN);
    walk.Type("Bo").Type("10.0.0.7").Press(MP_HOSTJOIN_NEXT).Look("1-session-list");
    walk.player.Do([&] {
        // The player-name entry opened on the whole default name.
        ASSERT_FALSE(walk.entriesOpenedWith.empty());
        EXPECT_EQ(walk.entriesOpenedWith[0], "Varnholt Player");
    });
    walk.player.Do([] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_SESSION_LIST);
        EXPECT_STREQ(gPlayerName, "Bo");
        EXPECT_STREQ(gTcpAddress, "10.0.0.7");
        ASSERT_EQ(gNameCount, 10);
        const char* sorted[] = {"Alder", "Birch", "Cedar",   "Dune",    "Fjord",
                                "Glade", "Heron", "Juniper", "Kestrel", "Marsh"};
        for (int i = 0; i < 10; ++i)
            EXPECT_STREQ(gNameList[i].name, sorted[i]);
        // Every card of the stack lies on the backdrop's left sheet (28..329, 28..589).
        for (int i = 0; i <= gPanelTop; ++i) {
            const HotspotRect& r = gMultiPlayButtons[gPanelButtonRanges[gPanelStack[i]][0]].rect;
            EXPECT_GE(r.left, 28) << "card " << i;
            EXPECT_LE(r.right, 329) << "card " << i;
            EXPECT_LE(r.bottom, 589) << "card " << i;
        }
    });
    // Back reopens the address and its entry, typed anew.
    walk.Type("10.0.0.8").Press(MP_SESSIONS_BACK);
    walk.player.Do([] {
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_SESSION_LIST);
        EXPECT_STREQ(gTcpAddress, "10.0.0.8");
    });
    for (int i = 0; i < 7; ++i)
        walk.Press(MP_SESSIONS_DOWN);
    walk.Look("2-scrolled-to-the-end");
    walk.player.Do([] { EXPECT_EQ(gSessionListTop, 5) << "the last five of ten"; });
    walk.Press(MP_SESSIONS_UP).Press(MP_SESSIONS_JOIN);
    walk.player.Do([&] {
        EXPECT_EQ(gSessionListTop, 4);
        ASSERT_FALSE(walk.prompts.empty());
        EXPECT_EQ(walk.prompts.back(), GuiText(938));
    });
    walk.Press(MP_SESSION_ROW_0).Look("3-row-chosen");
    walk.player.Do([&] {
        EXPECT_EQ(gSelectedSession, 4);
        EXPECT_STREQ(gSelectedSessionName, "Fjord");
        EXPECT_EQ(int{gSelectedSessionKnown}, 1);
        EXPECT_EQ(std::memcmp(gSelectedSessionInstance, fjord.end->session->desc.instance,
                              NET_INSTANCE_SIZE),
                  0);
    });
    walk.Press(MP_SESSIONS_JOIN).Look("4-joined-before-the-host-speaks");
    walk.player.Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        EXPECT_EQ(int{gIsHost}, 0);
        EXPECT_EQ(gSelectedScenario, -1);
        EXPECT_FALSE(Shown(MP_PLAYER_ROW_0)) << "no rows before the host's scenario";
        EXPECT_FALSE(Acts(MP_SCENARIO_ROW_0)) << "only the host chooses";
        // The host's table, then its scenario.
        SetAllPlayersMsg table{};
        table.entries[0] = {1, fjord.id, 1, "Fjord"};
        table.entries[1] = {1, gMyPlayerId, 0, "Bo"};
        fjord.Send(MSG_SET_ALL_PLAYERS, &table, sizeof table, 1, 0);
        SetScenarioMsg scenario{};
        std::strcpy(scenario.fileName, "dunmere.scn");
        fjord.Send(MSG_SET_SCENARIO, &scenario, sizeof scenario, 2, 0);
    });
    walk.player.Wait(5);
    walk.Look("5-the-hosts-scenario");
    walk.player.Do([&] {
        const ScenarioListEntry* e =
            gSelectedScenario >= 0 ? &gScenarioList[gSelectedScenario] : nullptr;
        ASSERT_TRUE(e);
        EXPECT_STREQ(e->fileName, "dunmere.scn");
        EXPECT_TRUE(Shown(MP_PLAYER_ROW_0) && Shown(MP_PLAYER_ROW_0 + 1));
        EXPECT_FALSE(Acts(MP_PRESTIGE_PLUS_0)) << "the joiner sets no prestige";
        EXPECT_EQ(int{gMyPlayerSlot}, 1);
    });
    walk.Press(MP_LEAVE);
    walk.player.Do([&] {
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        fjord.Pump(0);
        EXPECT_EQ(fjord.Count(MSG_PLAYER_QUIT), 1);
    });
    walk.Run();
    EXPECT_TRUE(walk.answers.empty());
}

// An address typed wrong names no machine: the player is told so over the address
// panel and stays there; the address typed again finds the game.
TEST(SetupScreen, AnAddressThatNamesNoMachineIsToldAndCanBeTypedAgain)
{
    SetupWalk walk(TestName());
    HandPeer host(walk.hub, "Fjord");
    ASSERT_TRUE(host.Host(2));
    walk.Enter().Press(MP_TCPIP).Press(MP_CONNECTION_NEXT).Press(MP_JOIN);
    walk.Type("Bo").Type("fjord.invalid").Press(MP_HOSTJOIN_NEXT).Look("1-back-at-the-address");
    walk.player.Do([&] {
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_ADDRESS);
        EXPECT_EQ(gNameCount, 0);
        ASSERT_EQ(walk.prompts.size(), 1u);
        EXPECT_EQ(walk.prompts[0], GuiText(963));
    });
    // A click on the field opens the entry on the address as typed, to be mended; Enter
    // on nothing says what is missing.
    walk.Type("", KEY_RETURN).Press(MP_ENTRY_FIELD).Look("2-told-what-is-missing");
    walk.player.Do([&] {
        ASSERT_EQ(walk.entriesOpenedWith.size(), 3u);
        EXPECT_EQ(walk.entriesOpenedWith[2], "fjord.invalid") << "the text is kept for editing";
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_ADDRESS);
        ASSERT_EQ(walk.prompts.size(), 2u);
        EXPECT_EQ(walk.prompts[1], GuiText(869));
    });
    walk.Type("  fjord.example ").Press(MP_ENTRY_FIELD).Look("3-the-game-found");
    walk.player.Do([&] {
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_SESSION_LIST);
        EXPECT_STREQ(gTcpAddress, "fjord.example");
        ASSERT_EQ(gNameCount, 1);
        EXPECT_STREQ(gNameList[0].name, "Fjord");
        EXPECT_EQ(walk.prompts.size(), 2u);
    });
    walk.Run();
    EXPECT_TRUE(walk.answers.empty());
}

// A full room of four on the host: flags, names in their colours, prestige wrapping,
// the time limit within its bounds, a swap, the chat typed and received up to its 26th
// line, and Esc starting the chosen scenario.
TEST(SetupScreen, TheHostRunsAFullRoomAndEscStartsTheGame)
{
    SetupWalk walk(TestName());
    bool walkedToTheEnd = false;
    std::vector<std::unique_ptr<HandPeer>> peers;
    for (const char* n : {"Bo", "Cyd", "Dee"})
        peers.push_back(std::make_unique<HandPeer>(walk.hub, n));
    const auto pump = [&] {
        for (size_t i = 0; i < peers.size(); ++i)
            peers[i]->Pump(SlotOfPlayer(peers[i]->id));
    };
    walk.everyFrame = pump;
    walk.player.Wait(3).Do([&] {
        ASSERT_TRUE(GetServiceProvider(0));
        gNumPlayersInGame = 4;
        std::strcpy(gSessionName, "Four Winds");
        std::strcpy(gPlayerName, "Ana");
        ASSERT_TRUE(CreateNewSession());
        // Opened as after a lobby's start: straight into the room of the session.
        gKeepNetSession = 1;
        SetGameMode(MODE_MULTIPLAYER, 1);
        for (auto& p : peers)
            ASSERT_TRUE(p->Join());
    });
    walk.player.Wait(5).Do(pump);
    walk.Look("1-full-room");
    walk.player.Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(int{gMultiPlayerTable[s].used}, 1) << s;
        EXPECT_STREQ(gMultiPlayerTable[3].name, "Dee");
        ASSERT_GT(gScenarioCount, 0);
        EXPECT_TRUE(Shown(MP_PLAYER_ROW_0 + 3));
        EXPECT_TRUE(Acts(MP_START));
        gPrestigeMod[1] = 500;
    });
    // 500 and ten more is 0; 0 and ten less is 500.
    walk.Press(MP_PRESTIGE_PLUS_0 + 1);
    walk.player.Do([&] {
        EXPECT_EQ(gPrestigeMod[1], 0);
        pump();
        EXPECT_EQ(int32_t{peers[0]->lastPrestige.percentage}, 0);
    });
    walk.Press(MP_PRESTIGE_MINUS_0 + 1).Press(MP_PRESTIGE_MINUS_0 + 2);
    walk.player.Do([] {
        EXPECT_EQ(gPrestigeMod[1], 500);
        EXPECT_EQ(gPrestigeMod[2], 90);
    });
    // The time limit stays within 0..59.
    walk.Press(MP_TIME_LIMIT);
    walk.player.Do([] {
        EXPECT_EQ(int{gTimeLimitShown}, 1);
        EXPECT_TRUE(Acts(MP_TIME_PLUS));
        gTimeLimit = 58;
    });
    walk.Press(MP_TIME_PLUS).Press(MP_TIME_PLUS);
    walk.player.Do([] {
        EXPECT_EQ(gTimeLimit, 59);
        gTimeLimit = 1;
    });
    walk.Press(MP_TIME_MINUS).Press(MP_TIME_MINUS);
    walk.player.Do([] {
        EXPECT_EQ(gTimeLimit, 0);
        gTimeLimit = 14;
    });
    walk.Press(MP_TIME_PLUS).Look("2-time-limit");
    walk.player.Do([&] {
        EXPECT_EQ(gTimeLimit, 15);
        // The frame is open, its caption printed on its strip.
        EXPECT_EQ(PixelsOffPicture(TIME_FRAME, 560, 545, 10, 44, 380, 545), 0);
        EXPECT_GT(GreenTextPixels(386, 549, 180, 36), 50) << "no caption";
        pump();
        // One for each player that joined, then one for each of the five clicks.
        EXPECT_EQ(peers[1]->Count(MSG_TIME_LIMIT), 8);
    });
    // A swap of two rows; the second click of the time button hides its controls.
    walk.Press(MP_TIME_LIMIT).Press(MP_PLAYER_ROW_0 + 1).Look("3-row-marked");
    walk.Press(MP_PLAYER_ROW_0 + 3);
    walk.player.Do([&] {
        EXPECT_EQ(int{gTimeLimitShown}, 0);
        EXPECT_FALSE(Shown(MP_TIME_PLUS));
        EXPECT_STREQ(gMultiPlayerTable[1].name, "Dee");
        EXPECT_STREQ(gMultiPlayerTable[3].name, "Bo");
        pump();
        EXPECT_EQ(peers[1]->Count(MSG_SWAP_PLAYERS), 1);
    });
    // Two lines typed, the third entry left with Esc.
    walk.Type("hello all").Type("ready?").Type("", KEY_ESCAPE).Press(MP_CHAT_FIELD);
    walk.player.Do([&] {
        ASSERT_EQ(gChatIx, 2);
        EXPECT_STREQ(gChatLines[1].text, "ready?");
        EXPECT_EQ(ChatLineSender(gChatLines[0]), 0);
        pump();
        EXPECT_EQ(peers[2]->Count(MSG_CHAT), 2);
        AddChatLine("Dee here", 1);
        AddChatLine("Cyd here, a longer line that wraps over the width of the chat well", 2);
        AddChatLine("Bo here", 3);
        AddChatLine("a line of no slot", 7);
    });
    walk.Look("4-chat");
    walk.player.Do([] {
        for (int i = gChatIx; i < CHAT_LINE_COUNT; ++i)
            AddChatLine(("line " + std::to_string(i)).c_str(), i % 4);
        const std::string second = gChatLines[1].text;
        AddChatLine("the 26th", 2);
        EXPECT_EQ(gChatIx, 25);
        EXPECT_EQ(gChatOffset, 18);
        EXPECT_EQ(second, gChatLines[0].text) << "the first line dropped out";
        EXPECT_STREQ(gChatLines[24].text, "the 26th");
    });
    walk.Press(MP_CHAT_DOWN);
    walk.player.Do([] { EXPECT_EQ(gChatOffset, 18) << "the last seven already show"; });
    walk.Press(MP_CHAT_UP).Look("5-chat-scrolled-up");
    walk.player.Do([] { EXPECT_EQ(gChatOffset, 17); });
    // A second scenario row chosen goes to the others.
    walk.Press(MP_SCENARIO_ROW_0 + 1);
    walk.player.Do([&] {
        pump();
        if (gScenarioCount > 1) {
            EXPECT_EQ(gSelectedScenario, 1);
            EXPECT_GE(peers[0]->Count(MSG_SET_SCENARIO), 2);
        }
    });
    // Esc starts the chosen scenario: the seed and the start go out.
    walk.player.Key(KEY_ESCAPE).Wait(10);
    walk.player.Do([&] {
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        pump();
        EXPECT_EQ(peers[0]->Count(MSG_SET_SEED), 1);
        EXPECT_EQ(peers[0]->Count(MSG_START), 1);
        walk.everyFrame = nullptr;
        walkedToTheEnd = true;
    });
    walk.Run();
    EXPECT_TRUE(walk.answers.empty());
    EXPECT_TRUE(walkedToTheEnd);
}

// The host's session of two, opened as after a lobby's start: straight into its room.
void OpenHostsRoom(const char* session)
{
    ASSERT_TRUE(GetServiceProvider(0));
    gNumPlayersInGame = 2;
    std::strcpy(gSessionName, session);
    std::strcpy(gPlayerName, "Ana");
    ASSERT_TRUE(CreateNewSession());
    gKeepNetSession = 1;
    SetGameMode(MODE_MULTIPLAYER, 1);
}

// The room the host comes back to after a game of the session keeps the scenario the
// host had chosen, not the list's first, and the others are told it again.
TEST(SetupScreen, TheRoomKeepsTheHostsScenarioAfterAGame)
{
    SetupWalk walk(TestName());
    HandPeer bo(walk.hub, "Bo");
    walk.everyFrame = [&] { bo.Pump(SlotOfPlayer(bo.id)); };
    std::string chosen;
    walk.player.Wait(3).Do([&] {
        OpenHostsRoom("Two Fords");
        ASSERT_TRUE(bo.Join());
    });
    walk.player.Wait(5).Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        ASSERT_GT(gScenarioCount, 2);
        EXPECT_EQ(gSelectedScenario, 0) << "a new room starts on the first row";
    });
    walk.Press(MP_SCENARIO_ROW_0 + 2);
    walk.player.Wait(3).Do([&] {
        ASSERT_EQ(gSelectedScenario, 2);
        chosen = gScenarioList[2].fileName;
        EXPECT_EQ(bo.lastScenario, chosen);
        // Back from the game, as the end of a network scenario comes back from the
        // revealed map: the room opens afresh, with its list built again.
        bo.lastScenario.clear();
        gGameMode = MODE_REVEALED_MAP;
        gKeepNetSession = 1;
        SetGameMode(MODE_MULTIPLAYER, 1);
    });
    walk.player.Wait(5);
    walk.Look("1-room-after-the-game");
    walk.player.Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        ASSERT_GE(gSelectedScenario, 0);
        EXPECT_EQ(std::string(gScenarioList[gSelectedScenario].fileName), chosen);
        EXPECT_EQ(bo.lastScenario, chosen);
    });
    walk.Run();
}

// Before the start a player who leaves frees the seat: by Leave (its quit comes first)
// or by a lost connection. The others stay in the room with the notice over it, what
// the player owed is forgotten, and the host seats the next one who joins.
TEST(SetupScreen, APlayerWhoLeavesTheRoomFreesTheSeatAndTheOthersStay)
{
    SetupWalk walk(TestName());
    bool walkedToTheEnd = false;
    HandPeer bo(walk.hub, "Bo"), cyd(walk.hub, "Cyd"), dee(walk.hub, "Dee");
    bool boAnswers = true;
    walk.everyFrame = [&] {
        if (boAnswers) bo.Pump(SlotOfPlayer(bo.id));
        cyd.Pump(SlotOfPlayer(cyd.id));
        dee.Pump(SlotOfPlayer(dee.id));
    };
    walk.player.Wait(3).Do([&] {
        ASSERT_TRUE(GetServiceProvider(0));
        gNumPlayersInGame = 3;
        std::strcpy(gSessionName, "Three Oaks");
        std::strcpy(gPlayerName, "Ana");
        ASSERT_TRUE(CreateNewSession());
        gKeepNetSession = 1;
        SetGameMode(MODE_MULTIPLAYER, 1);
        ASSERT_TRUE(bo.Join());
        ASSERT_TRUE(cyd.Join());
    });
    walk.player.Wait(5);
    walk.player.Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        EXPECT_TRUE(Acts(MP_START));
        // A line Bo never answers: its receipt is owed when Bo goes.
        boAnswers = false;
        MessageChat("one for all", gMyPlayerSlot, CHAT_KIND_GAME_ROOM, NET_ALL_PLAYERS);
        PlayerQuitMsg quit{1, 1};
        bo.Send(MSG_PLAYER_QUIT, &quit, sizeof quit, 1, 1);
        bo.end->Close();
    });
    walk.player.Wait(5);
    walk.Look("1-bo-left");
    walk.player.Do([&] {
        EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
        EXPECT_EQ(gLastGameMode, MODE_MULTIPLAYER) << "the room stays under the notice";
        EXPECT_EQ(std::string(gMessageText),
                  std::string("Bo ") + GuiText(446) + " " + GuiText(631) + " ");
        EXPECT_TRUE(NetworkOpen());
        EXPECT_FALSE(gSessionLost);
        EXPECT_EQ(int{gMultiPlayerTable[1].used}, 0) << "the seat is free";
        EXPECT_EQ(int{gMultiPlayerTable[2].used}, 1);
        for (const SendCacheEntry& e : gSendCache)
            EXPECT_FALSE(e.inUse) << "message " << e.number << " waits for Bo";
    });
    walk.player.Click(400, 300).Wait(3);
    walk.player.Do([&] {
        EXPECT_EQ(gGameMode, MODE_MULTIPLAYER);
        EXPECT_FALSE(Acts(MP_START)) << "a seat is empty";
        cyd.end->Close();
    });
    walk.player.Wait(5);
    walk.Look("2-cyd-lost");
    int deeRowBefore = -1;
    walk.player.Do([&] {
        EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
        EXPECT_EQ(gLastGameMode, MODE_MULTIPLAYER);
        // A lost connection names the player as a Leave does, and says the seat is free.
        EXPECT_EQ(std::string(gMessageText),
                  std::string("Cyd ") + GuiText(446) + " " + GuiText(631) + " ");
        EXPECT_EQ(int{gMultiPlayerTable[2].used}, 0);
        EXPECT_TRUE(NetworkOpen());
        deeRowBefore = NameRowPixels(1);
        // Dee comes while the notice still stands.
        ASSERT_TRUE(dee.Join());
    });
    walk.player.Wait(5);
    walk.Look("3-dee-seated-under-the-notice");
    walk.player.Do([&] {
        EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX) << "the notice went without a click";
        EXPECT_EQ(int32_t{gMultiPlayerTable[1].playerID}, dee.id);
        EXPECT_EQ(deeRowBefore, 0) << "slot 2's row held a name before Dee came";
        EXPECT_GT(NameRowPixels(1), 20) << "the room under the notice does not show Dee";
    });
    walk.player.Click(400, 300).Wait(3);
    walk.Look("4-dee-seated");
    walk.player.Do([&] {
        EXPECT_EQ(gGameMode, MODE_MULTIPLAYER);
        EXPECT_EQ(int32_t{gMultiPlayerTable[1].playerID}, dee.id) << "the first free seat";
        EXPECT_STREQ(gMultiPlayerTable[1].name, "Dee");
        EXPECT_GE(dee.Count(MSG_SET_ALL_PLAYERS), 1);
        walk.everyFrame = nullptr;
        walkedToTheEnd = true;
    });
    walk.Run();
    EXPECT_TRUE(walkedToTheEnd);
}

// Names as the host types them: spaces alone are no name (said, and the panel stays),
// spaces around one are dropped, and the field takes what a name record holds (as a
// lobby's name is kept) or, of wide letters, what it shows, saying that it is full.
TEST(SetupScreen, BlankNamesAreRefusedAndTheNameFieldStopsWhereItIsFull)
{
    SetupWalk walk(TestName());
    const int fieldWidth = 230 - 22 + 1 - 6;
    // What the open entry held once the keys were typed, seen from its own frames.
    std::vector<std::string> held;
    walk.everyFrame = [&] {
        if (gGameMode != MODE_TEXT_ENTRY || gTextEntryLength == 0 || !walk.answers.empty() ||
            !walk.player.platform().window.queue.empty() || held.size() >= 2)
            return;
        held.push_back(gTextEntryBuffer);
        WriteScreenPng(ArtefactFolder(TestName()) + std::to_string(held.size()) +
                       "-name-field.png");
        if (held.size() == 1)
            walk.answers.push_back({"   "});
        else
            walk.answers.push_back({"  Ana Varga  "});
    };
    walk.Enter().Press(MP_TCPIP).Press(MP_CONNECTION_NEXT).Press(MP_HOST);
    walk.Type("   ").Press(MP_HOSTJOIN_NEXT);
    walk.player.Do([&] {
        ASSERT_EQ(walk.prompts.size(), 1u);
        EXPECT_EQ(walk.prompts[0], GuiText(940));
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_SESSION_NAME);
    });
    // The session name, then a name of narrow letters longer than a record, spaces
    // alone for it, and one of wide letters.
    walk.Type("Harbour Night").TypeOn(std::string(40, 'l'), true).Press(MP_ENTRY_FIELD);
    walk.player.Do([&] {
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0], std::string(29, 'l')) << "what a record holds";
        ASSERT_EQ(walk.prompts.size(), 2u);
        EXPECT_EQ(walk.prompts[1], GuiText(940)) << "spaces alone are no name";
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_PLAYER_NAME);
    });
    walk.TypeOn(std::string(40, 'W')).Press(MP_ENTRY_FIELD);
    walk.player.Do([&] {
        ASSERT_EQ(held.size(), 2u);
        const std::string& kept = held[1];
        EXPECT_LT(kept.size(), 29u) << "wide letters fill the field first";
        EXPECT_EQ(kept, std::string(kept.size(), 'W'));
        EXPECT_LE(GetTextWidth(kept.c_str()), fieldWidth) << "all of it shows";
        EXPECT_GT(GetTextWidth((kept + "W").c_str()), fieldWidth - 4)
            << "the entry stopped where it was full";
        EXPECT_STREQ(gSessionName, "Harbour Night");
        EXPECT_STREQ(gPlayerName, "Ana Varga") << "the spaces around it go";
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_PLAYER_COUNT);
    });
    walk.Run();
    EXPECT_TRUE(walk.answers.empty());
}

// The session list says of each game whether it takes a player (its seats) or not (full,
// in play), and a join to one that does not says which; so does a join the host refuses
// because its game began after the list was read.
TEST(SetupScreen, TheListTellsFullAndRunningGamesAndTheirRefusalSaysWhich)
{
    SetupWalk walk(TestName());
    HandPeer open(walk.hub, "Alder"), full(walk.hub, "Birch"), running(walk.hub, "Cedar");
    HandPeer seated(walk.hub, "Seated");
    ASSERT_TRUE(open.Host(2) && full.Host(2) && running.Host(3));
    {
        NetSessionDesc found[4];
        ASSERT_TRUE(seated.end->InitializeConnection(0));
        ASSERT_EQ(seated.end->EnumSessions(found, 4), 3);
        ASSERT_TRUE(seated.end->OpenJoin(found[1].instance) &&
                    seated.end->CreatePlayer("Seated", seated.id));
    }
    running.end->SetSessionInPlay(true);
    walk.Enter().Press(MP_TCPIP).Press(MP_CONNECTION_NEXT).Press(MP_JOIN);
    walk.Type("Bo").Type("10.0.0.7").Press(MP_HOSTJOIN_NEXT).Look("1-list-with-full-and-running");
    walk.player.Do([&] {
        ASSERT_EQ(gNameCount, 3);
        EXPECT_STREQ(gNameList[1].name, "Birch");
        EXPECT_EQ(int{gNameList[1].session.currentPlayers}, 2);
        EXPECT_EQ(int{gNameList[2].session.inPlay}, 1);
    });
    walk.Press(MP_SESSION_ROW_0 + 1).Press(MP_SESSIONS_JOIN);
    walk.Press(MP_SESSION_ROW_0 + 2).Press(MP_SESSIONS_JOIN);
    walk.player.Do([&] {
        ASSERT_EQ(walk.prompts.size(), 2u);
        EXPECT_EQ(walk.prompts[0], GuiText(860));
        EXPECT_EQ(walk.prompts[1], GuiText(861));
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_SESSION_LIST);
        // The open game begins while the list still shows it open.
        open.end->SetSessionInPlay(true);
    });
    walk.Press(MP_SESSION_ROW_0).Press(MP_SESSIONS_JOIN);
    walk.player.Do([&] {
        ASSERT_EQ(walk.prompts.size(), 3u);
        EXPECT_EQ(walk.prompts[2], GuiText(861)) << "the host's refusal says why";
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_SESSION_LIST);
        EXPECT_FALSE(NetworkOpen());
    });
    walk.Run();
    EXPECT_TRUE(walk.answers.empty());
}

// The cards a player has gone on from lie shaded under the card on top: their old
// captions no longer read as the question asked now.
TEST(SetupScreen, OnlyTheTopCardOfTheStackReadsBright)
{
    SetupWalk walk(TestName());
    HandPeer host(walk.hub, "Fjord");
    ASSERT_TRUE(host.Host(2));
    walk.Enter().Press(MP_TCPIP).Press(MP_CONNECTION_NEXT).Press(MP_JOIN);
    walk.Type("Bo").Type("10.0.0.7").Press(MP_HOSTJOIN_NEXT).Look("1-stack");
    walk.player.Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_SESSION_LIST);
        ASSERT_GE(gPanelTop, 1);
        // The light of a card's caption strip, which every card has alike.
        const auto light = [](int button) {
            const HotspotRect& r = gMultiPlayButtons[button].rect;
            long sum = 0;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x < r.left + 80; ++x) {
                    const uint16_t p = gBackSurface->row(y)[x];
                    sum += (p >> 11) + ((p >> 5) & 63) / 2 + (p & 31);
                }
            return sum;
        };
        const long top = light(MP_SESSIONS_CAPTION), first = light(MP_CONNECTION_CAPTION);
        EXPECT_LT(first * 2, top) << "the first card is in the shade";
    });
    walk.Run();
}

// After a game the host is back in the room before the others: the next game waits
// until every seated player is back (the room says who is not, and so does Esc), and a
// player's machine says when it is.
TEST(SetupScreen, ANewGameWaitsForEveryPlayerToBeBackInTheRoom)
{
    SetupWalk walk(TestName());
    bool walkedToTheEnd = false;
    HandPeer bo(walk.hub, "Bo");
    walk.everyFrame = [&] { bo.Pump(SlotOfPlayer(bo.id)); };
    walk.player.Wait(3).Do([&] {
        OpenHostsRoom("Two Rivers");
        ASSERT_TRUE(bo.Join());
    });
    walk.player.Wait(5).Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        EXPECT_TRUE(Acts(MP_START)) << "a player who takes a seat takes it in the room";
        ASSERT_TRUE(StartMPlayGame());
    });
    // The game is over; the host leaves its result screen for the room of the session.
    walk.player.Wait(10).Do([&] {
        EXPECT_NE(gGameMode, MODE_MULTIPLAYER);
        gKeepNetSession = 1;
        SetGameMode(MODE_MULTIPLAYER, 1);
    });
    walk.Look("1-bo-not-back");
    walk.player.Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        EXPECT_EQ(int{gMultiPlayerTable[1].used}, 1);
        EXPECT_FALSE(Acts(MP_START)) << "Bo still looks at the last result";
        EXPECT_GE(bo.Count(MSG_IN_ROOM), 1) << "the host did not say it is back";
        walk.prompts.clear();
    });
    walk.player.Key(KEY_ESCAPE).Wait(5).Do([&] {
        EXPECT_EQ(gGameMode, MODE_MULTIPLAYER) << "Esc started the game without Bo";
        ASSERT_EQ(walk.prompts.size(), 1u) << "the refusal was not shown";
        EXPECT_EQ(walk.prompts[0], std::string("Bo ") + GuiText(633));
        // Bo's machine is back in the room.
        InRoomMsg back{1};
        bo.Send(MSG_IN_ROOM, &back, sizeof back, 1, 1);
    });
    walk.player.Wait(5);
    walk.Look("2-bo-back");
    walk.player.Do([&] {
        EXPECT_TRUE(Acts(MP_START));
        EXPECT_TRUE(gSeatInRoom[1]);
        walk.everyFrame = nullptr;
        walkedToTheEnd = true;
    });
    walk.Run();
    EXPECT_TRUE(walkedToTheEnd);
}

// The online service's launcher is started from the program folder, with no
// arguments, in that folder; when it is missing or not a program nothing starts.
TEST(SetupScreen, TheLauncherStartsOnlyWhenItIsThere)
{
    TestFolders folders;
    EXPECT_FALSE(LaunchMPlayer()) << "no launcher";
    folders.program.write("mplaynow.exe", std::string("#!/bin/sh\npwd > started.txt\n"));
    const std::string program = folders.program.file("mplaynow.exe");
    EXPECT_FALSE(LaunchMPlayer()) << "not executable";
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    ASSERT_TRUE(LaunchMPlayer());
    std::string ran;
    for (int i = 0; i < 200 && ran.empty(); ++i) {
        std::ifstream in(folders.program.file("started.txt"));
        std::getline(in, ran);
        if (ran.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string folder = folders.program.path();
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    EXPECT_EQ(ran, folder) << "started in the program folder";
}

} // namespace

namespace {

// The joiner's way into the one game on the network, as the player clicks it: TCP/IP,
// Join, a name, an address, the game's row and Join.
void JoinTheOnlyGame(SetupWalk& walk)
{
    walk.Enter().Press(MP_TCPIP).Press(MP_CONNECTION_NEXT).Press(MP_JOIN);
    walk.Type("Bo").Type("10.0.0.7").Press(MP_HOSTJOIN_NEXT);
    walk.Press(MP_SESSION_ROW_0).Press(MP_SESSIONS_JOIN);
}

// The host's two-seat table with the joiner in slot 1, then its scenario.
void SeatTheJoiner(HandPeer& host, int32_t& number)
{
    SetAllPlayersMsg table{};
    table.entries[0] = {1, host.id, 1, "Fjord"};
    table.entries[1] = {1, gMyPlayerId, 0, "Bo"};
    host.Send(MSG_SET_ALL_PLAYERS, &table, sizeof table, ++number, 0);
    SetScenarioMsg scenario{};
    std::strcpy(scenario.fileName, "dunmere.scn");
    host.Send(MSG_SET_SCENARIO, &scenario, sizeof scenario, ++number, 0);
}

// Whether the frame on the screen shows button b's picture in its acting state rather
// than greyed: counted over the pixels where the two pictures differ. False for a
// button whose two pictures are alike.
bool DrawnActing(int b)
{
    static Surface acting, greyed;
    const HotspotRecord& h = gMultiPlayButtons[b];
    int16_t base = h.buttonShape;
    const ShapeSet* set = GetButtonShape(&base);
    if (!set || !set->images || base < 0 || uint32_t(base) >= set->count || !gPrimarySurface)
        return false;
    const ShapeImage& image = set->images[base];
    const int x = h.rect.left + image.xOffset, y = h.rect.top + image.yOffset;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + image.width, SCREEN_WIDTH);
    const int bottom = std::min(y + image.height, SCREEN_HEIGHT);
    if (left >= right || top >= bottom) return false;
    int differ = 0, likeActing = 0;
    for (Surface* plate : {&acting, &greyed}) {
        if (plate->width != SCREEN_WIDTH) plate->Allocate(SCREEN_WIDTH, SCREEN_HEIGHT);
        for (int row = top; row < bottom; ++row)
            std::fill(plate->row(row) + left, plate->row(row) + right, uint16_t(0));
        const SurfaceView view{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, plate};
        const int offset = plate == &acting ? gButtonNormalOffset : gButtonInactiveOffset;
        DrawShape(&view, set, base + offset, x, y);
    }
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col) {
            const uint16_t a = acting.row(row)[col], g = greyed.row(row)[col];
            if (a == g) continue;
            ++differ;
            likeActing += gPrimarySurface->row(row)[col] == a;
        }
    return differ > 0 && likeActing * 2 > differ;
}

// Every frame the joiner's room presents, from its first, is looked at: no control only
// the host works acts, and none that a joiner sees greyed shows its acting picture.
// The host's table, scenario, prestige, time limit, swap and chat come in meanwhile, the
// joiner's chat entry opens and closes, and the joiner's clicks on those controls do
// nothing.
TEST(SetupScreen, TheJoinersRoomNeverShowsTheHostsControlsActing)
{
    SetupWalk walk(TestName());
    bool walkedToTheEnd = false;
    HandPeer host(walk.hub, "Fjord");
    ASSERT_TRUE(host.Host(2));
    std::vector<int> hostOnly, greyedForJoiner;
    for (int r = 0; r < GAME_ROOM_SCENARIO_ROWS; ++r)
        greyedForJoiner.push_back(MP_SCENARIO_ROW_0 + r);
    for (int s = 0; s < NET_SLOTS; ++s) {
        greyedForJoiner.push_back(MP_PRESTIGE_PLUS_0 + s);
        greyedForJoiner.push_back(MP_PRESTIGE_MINUS_0 + s);
        // A joiner's player rows show as they are; they only take no click.
        hostOnly.push_back(MP_PLAYER_ROW_0 + s);
    }
    for (int b : {MP_TIME_LIMIT, MP_TIME_PLUS, MP_TIME_MINUS, MP_START})
        greyedForJoiner.push_back(b);
    hostOnly.insert(hostOnly.end(), greyedForJoiner.begin(), greyedForJoiner.end());

    int roomFrames = 0;
    std::vector<std::string> faults;
    walk.everyFrame = [&] {
        host.Pump(0);
        if (gIsHost || !InGameRoom()) return;
        ++roomFrames;
        for (int b : hostOnly)
            if (gMultiPlayButtons[b].flags & HOTSPOT_ACTIVE)
                faults.push_back("frame " + std::to_string(roomFrames) + ": " + std::to_string(b) +
                                 " acts");
        for (int b : greyedForJoiner)
            if (DrawnActing(b))
                faults.push_back("frame " + std::to_string(roomFrames) + ": " + std::to_string(b) +
                                 " drawn acting");
    };
    int32_t number = 0;
    JoinTheOnlyGame(walk);
    walk.player.Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        EXPECT_GT(roomFrames, 0) << "the room drew no frame yet";
        SeatTheJoiner(host, number);
    });
    walk.player.Wait(5).Do([&] {
        ASSERT_GE(gSelectedScenario, 0);
        uint8_t prestige[5] = {1};
        const int32_t percent = 120;
        std::memcpy(prestige + 1, &percent, 4);
        host.Send(MSG_SET_PRESTIGE_MOD, prestige, 5, ++number, 0);
        const uint16_t minutes = 15;
        host.Send(MSG_TIME_LIMIT, &minutes, 2, ++number, 0);
        ChatMsg chat{};
        std::strcpy(chat.text, "welcome");
        chat.kind = CHAT_KIND_GAME_ROOM;
        host.Send(MSG_CHAT, &chat, sizeof chat, ++number, 0);
        const SwapPlayersMsg swap{0, 1};
        host.Send(MSG_SWAP_PLAYERS, &swap, 2, ++number, 0);
    });
    walk.player.Wait(5);
    walk.Look("1-joiner-room");
    walk.player.Do([&] {
        EXPECT_EQ(gPrestigeMod[1], 120);
        EXPECT_EQ(gTimeLimit, 15);
        EXPECT_EQ(int{gMyPlayerSlot}, 0) << "the swap came";
        EXPECT_EQ(gChatIx, 1);
    });
    // The joiner's own chat, then clicks on what only the host works.
    walk.Type("hello").Type("", KEY_ESCAPE).Press(MP_CHAT_FIELD);
    int16_t scenarioBefore = -1;
    walk.player.Do([&] { scenarioBefore = gSelectedScenario; });
    const int refused[] = {
        MP_START,      MP_SCENARIO_ROW_0 + 1, MP_PRESTIGE_PLUS_0 + 1, MP_PRESTIGE_MINUS_0,
        MP_TIME_LIMIT, MP_PLAYER_ROW_0,       MP_PLAYER_ROW_0 + 1};
    for (int b : refused)
        walk.Press(b);
    walk.player.Wait(5).Do([&] {
        host.Pump(0);
        EXPECT_EQ(host.Count(MSG_CHAT), 1);
        for (int type :
             {MSG_START, MSG_SET_SCENARIO, MSG_SET_PRESTIGE_MOD, MSG_TIME_LIMIT, MSG_SWAP_PLAYERS})
            EXPECT_EQ(host.Count(type), 0) << "message " << type;
        EXPECT_EQ(gSelectedScenario, scenarioBefore);
        EXPECT_EQ(gPrestigeMod[1], 120);
        // The host's limit stands in its frame for the joiner to read; its arrows,
        // which only the host works, do not show.
        EXPECT_EQ(int{gTimeLimitShown}, 1);
        EXPECT_TRUE(Shown(MP_TIME_FRAME) && Shown(MP_TIME_VALUE));
        EXPECT_FALSE(Shown(MP_TIME_PLUS) || Shown(MP_TIME_MINUS));
        EXPECT_EQ(gMarkedPlayerRow, -1);
        EXPECT_EQ(gGameMode, MODE_MULTIPLAYER);
        walk.everyFrame = nullptr;
        walkedToTheEnd = true;
    });
    walk.Press(MP_LEAVE);
    walk.Run();
    EXPECT_TRUE(walkedToTheEnd);
    EXPECT_TRUE(walk.answers.empty());
    EXPECT_GT(roomFrames, 20);
    for (size_t i = 0; i < faults.size() && i < 10; ++i)
        ADD_FAILURE() << faults[i];
}

// What the room's chat entry showed once the player's keys were in, and what it sent.
struct RoomChatLine {
    std::string shown; // the entry's line, on the frame after the keys
    bool said = false; // the entry judged itself full
    int yellow = -1;   // pixels of the help line's notice colour then
    std::string sent;  // the chat line this copy added
    int messages = -1; // chat messages the host received
};

// A joiner types into the room's chat entry; the line as it stands is sent with Enter
// (its picture kept first), and the next entry left with Esc.
RoomChatLine TypeInRoomChat(const std::string& typed, const std::string& picture)
{
    RoomChatLine line;
    SetupWalk walk(TestName());
    HandPeer host(walk.hub, "Fjord");
    EXPECT_TRUE(host.Host(2));
    walk.everyFrame = [&] {
        host.Pump(0);
        if (gGameMode != MODE_TEXT_ENTRY || gTextEntryMaxLength != GAME_ROOM_CHAT_CHARS ||
            gTextEntryLength == 0 || !walk.answers.empty() ||
            !walk.player.platform().window.queue.empty() || !line.shown.empty())
            return;
        line.shown = gTextEntryBuffer;
        line.said = TextEntryFull();
        // The help line across the top holds the notice, in yellow where the help texts
        // are green.
        line.yellow = 0;
        for (int y = 2; y < 20; ++y)
            for (int x = 86; x <= 712; ++x) {
                const uint16_t p = gBackSurface->row(y)[x];
                line.yellow += (p >> 11) >= 26 && ((p >> 5) & 63) >= 52 && (p & 31) <= 8;
            }
        WriteScreenPng(ArtefactFolder(TestName()) + picture + ".png");
        walk.answers.push_back({"", KEY_RETURN, -1, false});
        walk.answers.push_back({"", KEY_ESCAPE});
    };
    int32_t number = 0;
    JoinTheOnlyGame(walk);
    walk.player.Do([&] { SeatTheJoiner(host, number); });
    walk.TypeOn(typed).Press(MP_CHAT_FIELD);
    walk.player.Wait(3).Do([&] {
        if (gChatIx >= 1) line.sent = gChatLines[gChatIx - 1].text;
        line.messages = host.Count(MSG_CHAT);
    });
    walk.Press(MP_LEAVE);
    walk.Run();
    EXPECT_TRUE(walk.answers.empty());
    return line;
}

// The room's chat entry takes what its line shows, well past a couple of words, and
// stops there with the help line saying so; the line sent is the one shown.
TEST(SetupScreen, TheRoomsChatEntryTakesWhatItsLineShowsAndStopsThereVisibly)
{
    const std::string typed =
        "the river crossing at dawn, then the long road north to the pass and beyond it";
    const RoomChatLine line = TypeInRoomChat(typed, "1-chat-line-full");
    const ScreenElement& e = gScreenElements[GAME_ROOM_CHAT_ENTRY_ELEMENT];
    EXPECT_GT(line.shown.size(), 22u);
    EXPECT_LT(line.shown.size(), typed.size());
    EXPECT_EQ(typed.compare(0, line.shown.size(), line.shown), 0) << line.shown;
    EXPECT_LE(GetTextWidth(line.shown.c_str()), e.x2 - e.x1 + 1) << "all of it shows";
    EXPECT_GT(line.yellow, 20) << "the full line is said";
    EXPECT_EQ(line.sent, line.shown);
    EXPECT_EQ(line.messages, 1);
}

// Once the room's chat line says it is full it takes nothing more: narrow letters typed
// after the wide ones that filled it stay out, and the line sent is the one shown.
TEST(SetupScreen, TheRoomsFullChatLineTakesNoNarrowLetterAfterIt)
{
    const RoomChatLine line = TypeInRoomChat(std::string(40, 'W') + "x.il", "1-chat-line-full");
    EXPECT_GT(line.shown.size(), 10u);
    EXPECT_EQ(line.shown, std::string(line.shown.size(), 'W')) << "nothing went in once full";
    EXPECT_TRUE(line.said);
    EXPECT_GT(line.yellow, 20) << "the full line is said";
    EXPECT_EQ(line.sent, line.shown);
    EXPECT_EQ(line.messages, 1);
}

// The game room offers the game's own scenarios only: one the player put in the user
// folder, which the single-player list shows, is on no other copy and is not listed.
TEST(SetupScreen, TheGameRoomListsNoScenarioOfTheUserFolder)
{
    SetupWalk walk(TestName());
    const std::string data = DatasetDir();
    // The scenario, its texts and its title and description lines.
    for (const char* ext : {".scn", ".txt", "_m.txt", "_u.txt"}) {
        std::ifstream in(data + "/scenario/dunmere" + ext, std::ios::binary);
        ASSERT_TRUE(in) << ext;
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const std::filesystem::path folder =
            std::filesystem::path(walk.player.userDir()) / "userscen";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (std::string("mine") + ext), std::ios::binary) << bytes;
    }
    const auto listed = [] {
        for (int i = 0; i < gScenarioCount; ++i)
            if (gScenarioList[i].fileName &&
                std::strcmp(gScenarioList[i].fileName, "mine.scn") == 0)
                return true;
        return false;
    };
    bool walkedToTheEnd = false;
    walk.player.Wait(3).Do([&] {
        BuildScenarioList(2);
        EXPECT_TRUE(listed()) << "the user's scenario is a two-player one";
        FreeScenarioList();
        OpenHostsRoom("Own Maps");
    });
    walk.player.Wait(5).Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        ASSERT_GT(gScenarioCount, 0);
        EXPECT_FALSE(listed());
        for (int i = 0; i < gScenarioCount; ++i)
            EXPECT_FALSE(gScenarioList[i].inUserFolder) << gScenarioList[i].fileName;
        walkedToTheEnd = true;
    });
    walk.Run();
    EXPECT_TRUE(walkedToTheEnd);
}

// The host's chosen scenario is damaged: the start is refused with the reason, as the
// scenario screen gives it, whether the Start button or the room's Esc asked for it,
// and the room stays with the scenario still chosen.
TEST(SetupScreen, AScenarioThatDoesNotLoadIsRefusedWithItsReasonEitherWay)
{
    SetupWalk walk(TestName());
    // A two-player scenario of the game's own folder (the user folder laid over it),
    // whose header is cut short after what the list reads.
    const std::string folder = walk.player.userDir() + "scenario/";
    std::filesystem::create_directories(folder);
    std::ifstream in(DatasetDir() + "scenario/dunmere.scn", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 9000u);
    std::ofstream(folder + "dmg.scn", std::ios::binary) << bytes.substr(0, 9000);
    std::ofstream(folder + "dmg_m.txt", std::ios::binary) << "Damaged\r\n";

    HandPeer bo(walk.hub, "Bo");
    int promptFrames = 0;
    walk.everyFrame = [&] {
        bo.Pump(SlotOfPlayer(bo.id));
        // The first refusal stays a few frames for its picture.
        if (gGameMode == MODE_PROMPT && walk.prompts.empty() && ++promptFrames == 3)
            WriteScreenPng(ArtefactFolder(TestName()) + "refused.png");
        if (gGameMode == MODE_PROMPT && walk.prompts.empty() && promptFrames < 4)
            walk.player.platform().window.PushMouseMove(400, 300);
    };
    bool walkedToTheEnd = false;
    walk.player.Wait(3).Do([&] {
        OpenHostsRoom("Broken Ground");
        ASSERT_TRUE(bo.Join());
    });
    walk.player.Wait(5).Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        ASSERT_TRUE(SelectMultiScenarioByName("dmg.scn"));
        EXPECT_TRUE(Acts(MP_START));
    });
    walk.Press(MP_START);
    walk.player.Wait(5).Key(KEY_ESCAPE).Wait(5).Do([&] {
        EXPECT_EQ(gGameMode, MODE_MULTIPLAYER);
        EXPECT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        ASSERT_GE(gSelectedScenario, 0);
        EXPECT_STREQ(gScenarioList[gSelectedScenario].fileName, "dmg.scn");
        ASSERT_EQ(walk.prompts.size(), 2u) << "one refusal for each way of starting";
        const std::string head = "\"Damaged\" (dmg.scn) cannot be loaded: ";
        for (const std::string& p : walk.prompts) {
            ASSERT_EQ(p.compare(0, head.size(), head), 0) << p;
            EXPECT_GT(p.size(), head.size()) << "the reason is given";
            EXPECT_EQ(p.find("dmg.scn", head.size()), std::string::npos) << p;
            EXPECT_EQ(p.find_first_of("/\\"), std::string::npos) << p;
        }
        EXPECT_EQ(walk.prompts[0], walk.prompts[1]);
        EXPECT_EQ(bo.Count(MSG_START), 0) << "nothing was started";
        walk.everyFrame = nullptr;
        walkedToTheEnd = true;
    });
    walk.Look("room-after-refusals");
    walk.Run();
    EXPECT_TRUE(walkedToTheEnd);
}

// A joiner that cannot load the scenario the host starts (here while its chat entry is
// open) says so over the start menu, leaves the session and tells the host it left.
TEST(SetupScreen, AJoinerWithoutTheHostsScenarioSaysSoAndLeaves)
{
    SetupWalk walk(TestName());
    bool walkedToTheEnd = false;
    HandPeer host(walk.hub, "Fjord");
    ASSERT_TRUE(host.Host(2));
    int32_t number = 0;
    bool seated = false, started = false;
    walk.everyFrame = [&] {
        host.Pump(0);
        if (!seated || started || gGameMode != MODE_TEXT_ENTRY || !gTextEntryOpen) return;
        // The host's start names a scenario this copy does not have.
        std::vector<uint8_t> start(size_t(START_TABLE_SIZE), 0);
        const char name[] = "absent.scn";
        start.insert(start.end(), name, name + sizeof name);
        host.Send(MSG_START, start.data(), int(start.size()), ++number, 0);
        started = true;
    };
    JoinTheOnlyGame(walk);
    walk.player.Do([&] {
        ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM);
        SeatTheJoiner(host, number);
    });
    walk.player.Wait(5).Do([&] {
        EXPECT_GE(gSelectedScenario, 0);
        seated = true;
    });
    // The chat entry opens with no answer ready: the start comes while it waits.
    walk.Press(MP_CHAT_FIELD).player.Wait(5);
    walk.Look("1-told");
    walk.player.Do([&] {
        EXPECT_TRUE(started);
        EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
        EXPECT_EQ(gLastGameMode, MODE_START_MENU);
        EXPECT_EQ(std::string(gMessageText), GuiText(944));
        EXPECT_FALSE(NetworkOpen());
        EXPECT_FALSE(gTextEntryOpen);
        host.Pump(0);
        EXPECT_EQ(host.Count(MSG_PLAYER_QUIT), 1);
        walk.everyFrame = nullptr;
    });
    walk.player.Click(400, 300).Wait(3).Do([&] {
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        walkedToTheEnd = true;
    });
    walk.Run();
    EXPECT_TRUE(walkedToTheEnd);
}

// The window closed while the room's chat entry waits for a line ends the program: the
// entry, which opens again after every line, does not open again on the quit.
TEST(SetupScreen, ClosingTheWindowInTheRoomsChatEntryEndsTheProgram)
{
    SetupWalk walk(TestName());
    bool closed = false, roomWentOn = false;
    walk.everyFrame = [&] {
        if (closed || gGameMode != MODE_TEXT_ENTRY || !gTextEntryOpen ||
            gTextEntryMaxLength != GAME_ROOM_CHAT_CHARS)
            return;
        WindowMessage destroy;
        destroy.type = WM_DESTROY;
        walk.player.platform().window.Push(destroy);
        closed = true;
    };
    walk.player.Wait(3).Do([] { OpenHostsRoom("Closing Time"); });
    walk.player.Wait(5).Do([] { ASSERT_EQ(MultiPlayTopPanel(), PANEL_GAME_ROOM); });
    walk.Press(MP_CHAT_FIELD);
    walk.player.Wait(5).Do([&] { roomWentOn = true; });
    walk.Run();
    EXPECT_TRUE(closed) << "the chat entry never opened";
    EXPECT_FALSE(roomWentOn) << "the program went on after its window closed";
    EXPECT_FALSE(walk.player.scriptRanOut());
}

} // namespace

// Connections, sessions and players over the network layer.
#include "network/lobby.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "network/Mplay.h"
#include "network/Mpscreen.h"
#include "protocol/Remote.h"
#include "protocol/comm.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "shell/Scenscrn.h"

char gPlayerName[264] = "Varnholt Player";
char gSessionName[260] = "Varnholt Session";
char gTcpAddress[260] = {};
uint8_t gSessionInstance[NET_INSTANCE_SIZE] = {};
uint32_t gSessionRefreshTime = 0;
uint8_t gSelectedSessionInstance[NET_INSTANCE_SIZE] = {};
uint8_t gSelectedSessionKnown = 0;
int16_t gLobbyRefusalLine = 0;

namespace {

constexpr uint32_t JOIN_BY_NAME_MS = 10000;
constexpr uint32_t SESSION_REFRESH_MS = 10000;

// Joins the listed session; a refused join is told the player only when asked.
bool JoinListedSession(int index, bool tellRefusal)
{
    if (index < 0 || index >= gNameCount || !gNetTransport) return false;
    std::memcpy(gSessionInstance, gNameList[index].session.instance, NET_INSTANCE_SIZE);
    if (!gNetTransport->OpenJoin(gSessionInstance)) {
        if (tellRefusal) {
            AskYesNo(GuiText(JoinRefusalLine(gNetTransport->lastFailure)), 0);
            InvalidateScreen(1);
        }
        return false;
    }
    NetSessionDesc desc;
    if (!gNetTransport->GetSessionDesc(desc)) return false;
    gNumPlayersInGame = desc.maxPlayers;
    int32_t id = 0;
    if (!gNetTransport->CreatePlayer(gPlayerName, id)) {
        // The seats filled, or the game began, since the session was listed.
        const NetFailure why = gNetTransport->lastFailure;
        gNetTransport->Close();
        gNetTransport->lastFailure = why;
        if (tellRefusal && why != NetFailure::None) {
            AskYesNo(GuiText(JoinRefusalLine(why)), 0);
            InvalidateScreen(1);
        }
        return false;
    }
    gMyPlayerId = id;
    // The host's id: the one sender whose host messages this machine plays.
    if (gNetTransport->GetSessionDesc(desc)) gHostPlayerId = desc.hostPlayerId;
    gIsHost = 0;
    // The room shows the host's time limit: none until the host's own comes.
    gTimeLimit = 0;
    return true;
}

} // namespace

bool JoinSessionIx(int index)
{
    return JoinListedSession(index, true);
}

bool JoinSessionByName(const char* name)
{
    if (!name) return false;
    const uint32_t start = timeGetTime();
    do {
        if (EnumSessions())
            for (int i = 0; i < gNameCount; ++i) {
                if (std::strcmp(gNameList[i].name, name) != 0) continue;
                // Of two sessions of one name, the row the player clicked.
                if (gSelectedSessionKnown &&
                    std::memcmp(gNameList[i].session.instance, gSelectedSessionInstance,
                                NET_INSTANCE_SIZE) != 0)
                    continue;
                return JoinSessionIx(i);
            }
        if (gPlatform.clock) gPlatform.clock->SleepMs(50);
    } while (ClockElapsed(start, timeGetTime()) < JOIN_BY_NAME_MS);
    return false;
}

bool CreateNewSession()
{
    if (!gNetTransport) return false;
    FlipToGDI();
    // What no receiver would play is not passed on to the others.
    gNetTransport->settings.relayCheck = DatagramEnvelopeSound;
    if (!gNetTransport->OpenCreate(gSessionName, gNumPlayersInGame)) return false;
    int32_t id = 0;
    if (!gNetTransport->CreatePlayer(gPlayerName, id)) {
        gNetTransport->Close();
        return false;
    }
    gMyPlayerId = id;
    gHostPlayerId = id;
    gMyPlayerSlot = 0;
    SetMultiPlayerUsed(0, gMyPlayerId, gPlayerName, MADE_HERE);
    gIsHost = 1;
    return true;
}

void RefreshSessionList()
{
    if (MultiPlayTopPanel() != PANEL_SESSION_LIST) return;
    const uint32_t now = timeGetTime();
    if (ClockElapsed(gSessionRefreshTime, now) < SESSION_REFRESH_MS) return;
    gSessionRefreshTime = now;
    const int16_t before = gNameCount;
    EnumSessions();
    if (gNameCount != before) InvalidateScreen(1);
}

void HandleSystemMessage(const NetMessage& message)
{
    switch (message.systemKind) {
    case NET_SYS_PLAYER_CREATED: {
        if (!gIsHost) return;
        char name[NET_NAME_SIZE];
        std::memcpy(name, message.shortName, sizeof name);
        name[NET_NAME_SIZE - 1] = 0;
        const int slot = FindFreeMultiPlayerSlot();
        if (slot < NET_SLOTS) {
            MultiPlayerRecord& r = gMultiPlayerTable[slot];
            // Every seat of the room reads differently, and none blank.
            MakeSeatName(slot, name, r.name);
            r.used = 1;
            r.playerID = message.playerId;
            gSeatInRoom[slot] = 1; // a seat is taken in the room
        }
        MessageSetAllPlayers();
        for (int s = 0; s < NET_SLOTS; ++s)
            if (gMultiPlayerTable[s].used) MessageSetPrestige(s, gPrestigeMod[s]);
        if (gSelectedScenario >= 0 && gSelectedScenario < gScenarioCount &&
            gScenarioList[gSelectedScenario].fileName) {
            MessageSetScenario(gScenarioList[gSelectedScenario].fileName);
            MessageTimeLimit(gTimeLimit);
        }
        ReplayWaitingMessages();
        InvalidateScreen(1);
        break;
    }
    case NET_SYS_PLAYER_DESTROYED: {
        int slot = NET_SLOTS;
        for (int s = 0; s < NET_SLOTS; ++s)
            if (gMultiPlayerTable[s].used && gMultiPlayerTable[s].playerID == message.playerId) {
                slot = s;
                break;
            }
        ForgetPlayerMessages(message.playerId);
        // A player who never held a seat here, or one already gone by its own quit,
        // leaves no game behind: nothing changes.
        if (slot == NET_SLOTS) break;
        // The notice names the player who is gone, read before the seat is freed.
        char text[256];
        if (InGameRoom() && message.playerId != gHostPlayerId) {
            // Before the start a lost connection only frees its seat.
            LeaveTextEntryForNotice();
            FormatSeatFreedNotice(text, sizeof text, slot);
            FreeMultiPlayerSlot(slot);
            ShowMessage(text);
            break;
        }
        std::snprintf(text, sizeof text, "%s %s %s ", GuiText(TEXT_GAME_OVER),
                      gMultiPlayerTable[slot].name, GuiText(TEXT_HAS_LEFT));
        SetGameMode(MODE_START_MENU, 1);
        gSessionLost = 1;
        ShowMessage(text);
        CloseNetworkSession();
        break;
    }
    case NET_SYS_SESSION_LOST: {
        SetGameMode(MODE_START_MENU, 1);
        char text[256];
        std::snprintf(text, sizeof text, "%s", GuiText(327));
        ShowMessage(text);
        gSessionLost = 1;
        CloseNetworkSession();
        break;
    }
    case NET_SYS_HOST:
        gIsHost = 1;
        break;
    default:
        break;
    }
}

void CloseNetworkSession()
{
    if (gMyPlayerSlot < NET_SLOTS && gMultiPlayerTable[gMyPlayerSlot].playerID != 0) {
        if (gNetTransport) gNetTransport->DestroyPlayer(gMultiPlayerTable[gMyPlayerSlot].playerID);
        gMultiPlayerTable[gMyPlayerSlot].playerID = 0;
    }
    if (gNetTransport) gNetTransport->Close();
    // Nothing is owed to a closed session: its cached messages, receipts and kept
    // datagrams go with it, so that no send waits for them.
    ResetMessageState();
    // A closed session is never kept: the next visit to the set-up screen starts afresh.
    gKeepNetSession = 0;
}

namespace {

constexpr uint32_t LOBBY_JOIN_MS = 10000;

bool HasControlByte(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p < 0x20 || *p == 0x7f) return true;
    return false;
}

uint8_t LobbyRefused(const char* why, int16_t line = TEXT_LOBBY_REFUSED)
{
    std::fprintf(stderr, "varnholt: the lobby's start is not used: %s\n", why);
    gLobbyRefusalLine = line;
    return 2;
}

} // namespace

uint8_t ConnectUsingLobby()
{
    const char* role = std::getenv("VARNHOLT_LOBBY_ROLE");
    const char* session = std::getenv("VARNHOLT_LOBBY_SESSION");
    const char* player = std::getenv("VARNHOLT_LOBBY_PLAYER");
    const char* players = std::getenv("VARNHOLT_LOBBY_PLAYERS");
    gLobbyRefusalLine = 0;
    if (!role && !session && !player && !players) return 1;
    if (!role || !session || !player || !players)
        return LobbyRefused("VARNHOLT_LOBBY_ROLE, _SESSION, _PLAYER and _PLAYERS go together");
    const bool host = std::strcmp(role, "host") == 0;
    if (!host && std::strcmp(role, "join") != 0)
        return LobbyRefused("VARNHOLT_LOBBY_ROLE is neither host nor join");
    if (!session[0] || std::strlen(session) >= NET_NAME_SIZE)
        return LobbyRefused("VARNHOLT_LOBBY_SESSION is empty or longer than 31 characters");
    if (HasControlByte(session))
        return LobbyRefused("VARNHOLT_LOBBY_SESSION holds a control character");
    char name[PLAYER_NAME_SIZE];
    CopyPlayerName(name, player);
    TrimSpaces(name);
    // A name of spaces alone would show as an empty seat.
    if (!name[0]) return LobbyRefused("VARNHOLT_LOBBY_PLAYER is empty or only spaces");
    // The name is drawn in the game room and sent to every peer.
    if (HasControlByte(player))
        return LobbyRefused("VARNHOLT_LOBBY_PLAYER holds a control character");
    // One digit and nothing around it: " 3" or "+3" is as malformed as "3x".
    if (players[0] < '2' || players[0] > '0' + NET_MAX_SESSION_PLAYERS || players[1])
        return LobbyRefused("VARNHOLT_LOBBY_PLAYERS is not a number from 2 to 4");
    const int most = players[0] - '0';
    if (!gNetTransport) return LobbyRefused("there is no network");

    gKeepNetSession = 0;
    ResetMultiPlayState();
    std::snprintf(gPlayerName, sizeof gPlayerName, "%s", name);
    if (!GetServiceProvider(0)) return LobbyRefused("the network cannot be used");
    if (host) {
        std::snprintf(gSessionName, sizeof gSessionName, "%s", session);
        gNumPlayersInGame = uint8_t(most);
        if (!CreateNewSession()) {
            const bool portTaken = gNetTransport->lastFailure == NetFailure::PortInUse;
            gNetTransport->Close();
            if (portTaken)
                return LobbyRefused("the session cannot be hosted: its UDP port is in use on this "
                                    "machine (another copy may host a game there)",
                                    TEXT_LOBBY_PORT_IN_USE);
            return LobbyRefused("the session cannot be hosted");
        }
        return 0;
    }
    if (!BuildTcpAddress(session)) return LobbyRefused("the address cannot be used");
    // The host may still be starting: its session is looked for a while.
    const uint32_t start = timeGetTime();
    NetFailure refused = NetFailure::None;
    do {
        if (EnumSessions()) {
            gSelectedSessionKnown = 0;
            // No prompt: a lobby's start that fails is an ordinary start, told over the
            // start menu.
            if (JoinListedSession(0, false)) return 0;
            refused = gNetTransport->lastFailure;
            break;
        }
        // A name that resolves to no machine will not start to: no use waiting.
        if (gSessionQueryFailed) break;
        if (gPlatform.clock) gPlatform.clock->SleepMs(100);
    } while (ClockElapsed(start, timeGetTime()) < LOBBY_JOIN_MS);
    gNetTransport->Close();
    ResetMultiPlayState();
    if (gSessionQueryFailed)
        return LobbyRefused("the address names no machine", TEXT_ADDRESS_UNKNOWN);
    if (refused == NetFailure::InPlay)
        return LobbyRefused("the game at that address has already begun", TEXT_LOBBY_IN_PLAY);
    if (refused == NetFailure::Full)
        return LobbyRefused("the game at that address is full", TEXT_LOBBY_FULL);
    return LobbyRefused("no session of this game could be joined at that address",
                        TEXT_LOBBY_NO_SESSION);
}

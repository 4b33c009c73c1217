// The session state the network modules share over the protocol's player table.
#include "network/Mplay.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <iterator>

#include "data/Files.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/ScreenState.h"
#include "engine/Modal.h"
#include "engine/Sound.h"
#include "gamefile/Scenario.h"
#include "network/Mpscreen.h"
#include "protocol/Remote.h"
#include "network/lobby.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "shell/Mainscrn.h"
#include "shell/Chat.h"
#include "shell/Loadsave.h"
#include "shell/Scenscrn.h"

uint8_t gIsHost = 0;
uint8_t gJoining = 0;
uint8_t gUseTcpIp = 0;
const uint8_t gChatColours[NET_SLOTS] = {1, 9, 6, 5};

// The session-list selection and the time-limit controls of the set-up screen, which
// a fresh start clears with the rest.
int16_t gSelectedSession = -1;
char gSelectedSessionName[255] = {};
uint8_t gTimeLimitShown = 0;

uint8_t gSeatInRoom[NET_SLOTS] = {1, 1, 1, 1};

namespace {
// The scenario the host chose last in this session.
char gHostScenario[64] = {};
} // namespace

void CopyPlayerName(char (&out)[PLAYER_NAME_SIZE], const char* name)
{
    std::memset(out, 0, sizeof out);
    // A longer name is cut to what the record holds; the last byte stays the end.
    if (name) std::memcpy(out, name, strnlen(name, PLAYER_NAME_SIZE - 1));
}

void TrimSpaces(char* text)
{
    if (!text) return;
    size_t start = 0, end = std::strlen(text);
    while (start < end && text[start] == ' ')
        ++start;
    while (end > start && text[end - 1] == ' ')
        --end;
    std::memmove(text, text + start, end - start);
    text[end - start] = 0;
}

namespace {

// Another used slot's player is seated under that name already (case aside).
bool SeatNameTaken(const char* name, int slot)
{
    for (int s = 0; s < NET_SLOTS; ++s)
        if (s != slot && gMultiPlayerTable[s].used &&
            strcasecmp(gMultiPlayerTable[s].name, name) == 0)
            return true;
    return false;
}

} // namespace

void MakeSeatName(int slot, const char* wanted, char (&out)[PLAYER_NAME_SIZE])
{
    char base[PLAYER_NAME_SIZE];
    CopyPlayerName(base, wanted);
    TrimSpaces(base);
    if (!base[0]) std::snprintf(base, sizeof base, "%s %d", GuiText(TEXT_PLAYER_NUMBER), slot + 1);
    CopyPlayerName(out, base);
    // Four seats need at most three marks; the bound only keeps the loop finite.
    for (int n = 2; SeatNameTaken(out, slot) && n < 100; ++n) {
        char mark[8];
        std::snprintf(mark, sizeof mark, " (%d)", n);
        const int room = PLAYER_NAME_SIZE - 1 - int(std::strlen(mark));
        char candidate[PLAYER_NAME_SIZE * 2];
        std::snprintf(candidate, sizeof candidate, "%.*s%s", room, base, mark);
        CopyPlayerName(out, candidate);
    }
}

void SetMultiPlayerUsed(int slot, int32_t id, const char* name, MessageOrigin fromMessage)
{
    if (slot < 0 || slot >= NET_SLOTS) return;
    MultiPlayerRecord& r = gMultiPlayerTable[slot];
    r.used = 1;
    r.playerID = id;
    CopyPlayerName(r.name, name);
    if (id == gMyPlayerId && id != 0) gMyPlayerSlot = uint8_t(slot);
    if (fromMessage == MADE_HERE) MessageSetPlayer(slot, id, r.name, gLastSentMessage);
    gRedrawAll = 1;
}

void SwapMultiPlayer(int slotA, int slotB, MessageOrigin fromMessage)
{
    if (slotA < 0 || slotA >= NET_SLOTS || slotB < 0 || slotB >= NET_SLOTS || slotA == slotB)
        return;
    if (!gMultiPlayerTable[slotA].used || !gMultiPlayerTable[slotB].used) return;
    std::swap(gMultiPlayerTable[slotA], gMultiPlayerTable[slotB]);
    std::swap(gLastReceived[slotA], gLastReceived[slotB]);
    std::swap(gSeatInRoom[slotA], gSeatInRoom[slotB]);
    // Receipts still owed follow their players to the new slots.
    for (ReceiptEntry& r : gReceiptTable)
        if (r.pending) std::swap(r.got[slotA], r.got[slotB]);
    // Lines already said keep their speaker: the name and colour go with the player.
    for (int i = 0; i < gChatIx && i < CHAT_LINE_COUNT; ++i) {
        ChatLine& line = gChatLines[i];
        if (line.sender == slotA)
            line.sender = uint8_t(slotB);
        else if (line.sender == slotB)
            line.sender = uint8_t(slotA);
    }
    for (int s = 0; s < NET_SLOTS; ++s)
        if (gMultiPlayerTable[s].used && gMultiPlayerTable[s].playerID == gMyPlayerId)
            gMyPlayerSlot = uint8_t(s);
    if (fromMessage == MADE_HERE) MessageSwapPlayers(slotA, slotB);
    gRedrawAll = 1;
}

bool InGameRoom()
{
    const int32_t base = IsOverlayMode(gGameMode) ? gLastGameMode : gGameMode;
    return base == MODE_MULTIPLAYER && MultiPlayTopPanel() == PANEL_GAME_ROOM;
}

void FreeMultiPlayerSlot(int slot)
{
    if (slot < 0 || slot >= NET_SLOTS || !gMultiPlayerTable[slot].used) return;
    ForgetPlayerMessages(gMultiPlayerTable[slot].playerID);
    gMultiPlayerTable[slot] = MultiPlayerRecord{};
    gLastReceived[slot] = 0;
    // The next player to take the seat takes it in the room.
    gSeatInRoom[slot] = 1;
    // Receipts the player still owed will never come: what only it owed is done.
    for (ReceiptEntry& r : gReceiptTable) {
        if (!r.pending) continue;
        r.got[slot] = 1;
        if (r.got[0] && r.got[1] && r.got[2] && r.got[3]) {
            r.pending = 0;
            ClearSendCache(r.number);
        }
    }
    if (gMarkedPlayerRow == slot) gMarkedPlayerRow = -1;
    if (MultiPlayTopPanel() == PANEL_GAME_ROOM) RefreshGameRoom();
    gRedrawAll = 1;
}

void LeaveTextEntryForNotice()
{
    if (gGameMode != MODE_TEXT_ENTRY) return;
    CancelTextEntry();
    RestoreLastGameMode();
    gLastGameMode = gModalBaseMode;
}

int FindFreeMultiPlayerSlot()
{
    for (int s = 0; s < gNumPlayersInGame && s < NET_SLOTS; ++s)
        if (!gMultiPlayerTable[s].used) return s;
    return NET_SLOTS;
}

bool AllMultiPlayersJoined()
{
    if (!gIsHost) return false;
    for (int s = 0; s < gNumPlayersInGame && s < NET_SLOTS; ++s)
        if (!gMultiPlayerTable[s].used) return false;
    return true;
}

void FormatSeatFreedNotice(char* out, size_t size, int slot)
{
    const char* name = slot >= 0 && slot < NET_SLOTS ? gMultiPlayerTable[slot].name : "";
    std::snprintf(out, size, "%s %s %s ", name, GuiText(TEXT_HAS_LEFT), GuiText(TEXT_SEAT_FREE));
}

void TakeSeatsOutOfRoom()
{
    std::fill(std::begin(gSeatInRoom), std::end(gSeatInRoom), uint8_t(0));
}

void TellBackInRoom()
{
    if (gMyPlayerSlot >= NET_SLOTS) return;
    gSeatInRoom[gMyPlayerSlot] = 1;
    MessageInRoom(gMyPlayerSlot);
}

bool AllSeatsInRoom(int* away)
{
    for (int s = 0; s < NET_SLOTS; ++s)
        if (gMultiPlayerTable[s].used && !gSeatInRoom[s]) {
            if (away) *away = s;
            return false;
        }
    return true;
}

bool RoomReadyToStart()
{
    return AllMultiPlayersJoined() && AllSeatsInRoom();
}

void ResetMultiPlayState()
{
    if (!gKeepNetSession) {
        gSessionLost = 0;
        std::memset(gMultiPlayerTable, 0, sizeof gMultiPlayerTable);
        gMyPlayerSlot = NO_SLOT;
        gMyPlayerId = 0;
        gHostPlayerId = 0;
        gSelectedSessionName[0] = 0;
        gSelectedSession = -1;
        gUseTcpIp = 0;
        gNumPlayersInGame = 0;
        gHostScenario[0] = 0;
        std::fill(std::begin(gSeatInRoom), std::end(gSeatInRoom), uint8_t(1));
        // Numbers, both caches and the receipt table together: a machine that played
        // an earlier session in this run must number and expect from 1 again.
        ResetMessageState();
    }
    gTimeLimitShown = 0;
}

const char* LastHostScenario()
{
    return gHostScenario;
}

void NoteHostScenario(const char* fileName)
{
    if (fileName && fileName != gHostScenario)
        std::snprintf(gHostScenario, sizeof gHostScenario, "%s", fileName);
}

void BuildGameRoomScenarioList(int players)
{
    BuildScenarioList(players);
    // A scenario of this machine's own user folder is on no other copy: the room offers
    // the game's own scenarios only, which every copy has.
    int kept = 0;
    for (int i = 0; i < gScenarioCount && i < MAX_SCENARIO_LIST; ++i) {
        ScenarioListEntry& e = gScenarioList[i];
        if (e.inUserFolder) {
            std::free(e.title);
            std::free(e.fileName);
            std::free(e.description);
            e = ScenarioListEntry{};
            continue;
        }
        if (kept != i) {
            gScenarioList[kept] = e;
            e = ScenarioListEntry{};
        }
        ++kept;
    }
    gScenarioCount = int16_t(kept);
}

bool SelectMultiScenarioByName(const char* fileName)
{
    bool found = false;
    if (fileName && fileName != gHostScenario)
        std::snprintf(gHostScenario, sizeof gHostScenario, "%s", fileName);
    if (fileName && fileName[0])
        for (int i = 0; i < gScenarioCount && i < MAX_SCENARIO_LIST; ++i) {
            const char* name = gScenarioList[i].fileName;
            if (!name || std::strcmp(name, fileName) != 0) continue;
            gSelectedScenario = int16_t(i);
            if (i < gScenarioListTop || i > gScenarioListTop + GAME_ROOM_SCENARIO_ROWS - 1)
                gScenarioListTop = int16_t(i);
            found = true;
            break;
        }
    // A name this list does not hold selects nothing: the room shows no scenario rather
    // than one the host did not choose.
    if (!found) gSelectedScenario = -1;
    if (MultiPlayTopPanel() == PANEL_GAME_ROOM) {
        gDescriptionScroll = 0;
        RefreshGameRoom();
    }
    gRedrawAll = 1;
    return found;
}

void AddChatLine(const char* text, int slot)
{
    if (StoreChatLine(text, slot, GAME_ROOM_CHAT_LINES)) {
        DrawGameRoomChat();
        gRedrawAll = 1;
    }
}

void ClearChatLines()
{
    std::memset(gChatLines, 0, sizeof gChatLines);
    gChatIx = 0;
    gChatOffset = 0;
}

void BeginNetworkGameChat()
{
    ClearChatLines();
    gChatWindowOpen = 0;
    gChatBlink = 0;
    gChatReopen = 0;
    gMainBarButtons[MB_CHAT].flags &= ~HOTSPOT_SELECTED;
    // The window's picture is drawn anew: it held the last game's lines.
    DrawChatWindow();
}

void SetSessionInPlay(bool inPlay)
{
    if (gIsHost && NetworkOpen()) gNetTransport->SetSessionInPlay(inPlay);
}

void SetNetworkGameOptions()
{
    gFogOfWar = 1;
    gWeatherEffects = 1;
    gLimitedAmmo = 1;
}

bool StartMPlayGame()
{
    if (!gNetworkGame || !NetworkOpen()) return false;
    if (gSelectedScenario < 0 || gSelectedScenario >= gScenarioCount ||
        gSelectedScenario >= MAX_SCENARIO_LIST)
        return false;
    const ScenarioListEntry& entry = gScenarioList[gSelectedScenario];
    if (!entry.fileName || !entry.fileName[0]) return false;
    // A scenario player slot nobody holds would stall every machine at its turn.
    for (int slot = 0; slot < SCENARIO_PLAYERS && slot < NET_SLOTS; ++slot)
        if (entry.players[slot].nations[0] != 0 && !gMultiPlayerTable[slot].used) return false;

    char fileName[MAX_PATH_CHARS];
    std::snprintf(fileName, sizeof fileName, "%s", entry.fileName);
    char title[TEXT_MAX_LINE + 1] = "";
    if (entry.title) std::snprintf(title, sizeof title, "%s", entry.title);
    char path[MAX_PATH_CHARS];
    if (entry.inUserFolder)
        MakeUserScenPath(fileName, path);
    else
        MakeScenarioPath(fileName, path);
    FreeScenarioList();
    gSelectedScenario = -1;

    // Seeded before the load, as every receiver plays the seed before the start.
    const int32_t seed = GetTimeSeed();
    SetRandomSeed(seed, __LINE__, __FILE__);
    if (!LoadScenarioFile(path, false, true)) {
        // The host is told why, as the scenario screen tells it, whichever way the
        // start was asked (the Start button or the room's Esc).
        char shown[TEXT_MAX_LINE + MAX_PATH_CHARS + 8];
        ShownScenarioName(shown, sizeof shown, title, fileName);
        char text[PROMPT_TEXT_CHARS + 1];
        FormatLoadRefusal(text, sizeof text, shown, path);
        BuildGameRoomScenarioList(gNumPlayersInGame);
        SelectMultiScenarioByName(fileName);
        ShowRefusal(text);
        InvalidateScreen(gGameMode == MODE_MULTIPLAYER ? 1 : 0);
        return false;
    }
    SetNetworkGameOptions();
    PlayScenarioMusic();
    // The slots are set up before the start message is built, so that every machine
    // plays from this one table: a computer flag or an active slot left over from this
    // machine's last game goes nowhere.
    for (int slot = 0; slot < SCENARIO_PLAYERS; ++slot) {
        gPlayerTable[slot].computer = 0;
        const ScenarioPlayer& p = gScenarioPlayers[slot];
        if (p.nations[0] == 0)
            gPlayerTable[slot].active = 0;
        else
            SetPlayerSlot(slot, p.side, p.stance);
    }
    MessageSetSeed(seed);
    SendStartMessage(fileName);
    SetSessionInPlay(true);
    BeginNetworkGameChat();
    TakeSeatsOutOfRoom();
    StartScenarioPlay(true, 1);
    return true;
}

void StartMPlayGameCommand()
{
    // Only the game room starts a game, and only as its Start button would.
    if (MultiPlayTopPanel() != PANEL_GAME_ROOM || !AllMultiPlayersJoined()) return;
    int away = NET_SLOTS;
    if (!AllSeatsInRoom(&away)) {
        char text[256];
        std::snprintf(text, sizeof text, "%s %s", gMultiPlayerTable[away].name,
                      GuiText(TEXT_NOT_BACK_YET));
        ShowRefusal(text);
        return;
    }
    StartMPlayGame();
}

void LeaveGameRoom()
{
    FreeScenarioList();
    gSelectedScenario = -1;
    MessagePlayerQuit(gMyPlayerSlot, 1);
    gNetworkGame = 0;
    // Nothing of this session is kept for the next visit: the set-up screen starts afresh.
    CloseNetworkSession();
    gKeepNetSession = 0;
    SetGameMode(MODE_START_MENU, 1);
}

void NetLog(int skip, const char* format, ...)
{
    if (skip != 0 || !gNetworkGame) return;
    char text[1501];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugLog("%s", text);
}

// The network player table and the session state the network modules share.
#include "network/Mplay.h"

#include <algorithm>
#include <cstring>

#include "data/Victory.h"
#include "engine/Draw.h"
#include "network/Remote.h"
#include "shell/Mapclick.h"
#include "shell/Scenscrn.h"

MultiPlayerRecord gMultiPlayerTable[NET_SLOTS];
uint8_t gMyPlayerSlot = NO_SLOT;
int32_t gMyPlayerId = 0;
int32_t gHostPlayerId = 0;
uint8_t gIsHost = 0;
uint8_t gNumPlayersInGame = 0;
uint8_t gJoining = 0;
uint8_t gUseTcpIp = 0;
uint8_t gSessionLost = 0;
uint8_t gNetworkGame = 0;
uint8_t gKeepNetSession = 0;
int16_t gTimeLimit = 0;
const uint8_t gChatColours[NET_SLOTS] = {1, 9, 6, 5};

// The session-list selection and the time-limit controls of the set-up screen, which
// a fresh start clears with the rest.
int16_t gSelectedSession = -1;
char gSelectedSessionName[255] = {};
uint8_t gTimeLimitShown = 0;

namespace {
// The game room shows this many scenario rows.
constexpr int GAME_ROOM_SCENARIO_ROWS = 8;
// ... and this many chat lines at once.
constexpr int GAME_ROOM_CHAT_LINES = 7;
} // namespace

void CopyPlayerName(char (&out)[PLAYER_NAME_SIZE], const char* name)
{
    std::memset(out, 0, sizeof out);
    if (name) std::strncpy(out, name, PLAYER_NAME_SIZE - 1);
}

void SetMultiPlayerUsed(int slot, int32_t id, const char* name, bool fromMessage)
{
    if (slot < 0 || slot >= NET_SLOTS) return;
    MultiPlayerRecord& r = gMultiPlayerTable[slot];
    r.used = 1;
    r.playerID = id;
    CopyPlayerName(r.name, name);
    if (id == gMyPlayerId && id != 0) gMyPlayerSlot = uint8_t(slot);
    if (!fromMessage) MessageSetPlayer(slot, id, r.name, gLastSentMessage);
    gRedrawAll = 1;
}

void SwapMultiPlayer(int slotA, int slotB, bool fromMessage)
{
    if (slotA < 0 || slotA >= NET_SLOTS || slotB < 0 || slotB >= NET_SLOTS || slotA == slotB)
        return;
    if (!gMultiPlayerTable[slotA].used || !gMultiPlayerTable[slotB].used) return;
    std::swap(gMultiPlayerTable[slotA], gMultiPlayerTable[slotB]);
    std::swap(gLastReceived[slotA], gLastReceived[slotB]);
    // Receipts still owed follow their players to the new slots.
    for (ReceiptEntry& r : gReceiptTable)
        if (r.pending) std::swap(r.got[slotA], r.got[slotB]);
    for (int s = 0; s < NET_SLOTS; ++s)
        if (gMultiPlayerTable[s].used && gMultiPlayerTable[s].playerID == gMyPlayerId)
            gMyPlayerSlot = uint8_t(s);
    if (!fromMessage) MessageSwapPlayers(slotA, slotB);
    gRedrawAll = 1;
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
        // Numbers, both caches and the receipt table together: a machine that played
        // an earlier session in this run must number and expect from 1 again.
        ResetMessageState();
    }
    gTimeLimitShown = 0;
}

bool SelectMultiScenarioByName(const char* fileName)
{
    bool found = false;
    if (fileName)
        for (int i = 0; i < gScenarioCount && i < MAX_SCENARIO_LIST; ++i) {
            const char* name = gScenarioList[i].fileName;
            if (!name || std::strcmp(name, fileName) != 0) continue;
            gSelectedScenario = int16_t(i);
            if (i < gScenarioListTop || i > gScenarioListTop + GAME_ROOM_SCENARIO_ROWS - 1)
                gScenarioListTop = int16_t(i);
            found = true;
            break;
        }
    gRedrawAll = 1;
    return found;
}

void AddChatLine(const char* text, int slot)
{
    if (StoreChatLine(text, slot, GAME_ROOM_CHAT_LINES)) gRedrawAll = 1;
}

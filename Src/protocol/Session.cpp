// The network player table and the transport's session part.
#include "protocol/Session.h"
#include "data/TextLines.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <utility>

// Holds the player table and ids that the message layer reads, and drives the transport through
// connection choice, address and session search. One name list serves both connections and
// sessions: each enumeration empties it first, so results must be used before the next one. The
// functions here that use the transport test it for null and then report failure.
MultiPlayerRecord gMultiPlayerTable[NET_SLOTS];
int32_t gMyPlayerId = 0;
int32_t gHostPlayerId = 0;
NameListEntry gNameList[NAME_LIST_SIZE];
int16_t gNameCount = 0;
const char* const gProviderNames[PROVIDER_COUNT] = {"TCP", "IPX", "Play On MPlayer", "Modem"};
uint8_t gSessionQueryFailed = 0;

namespace {

// out must have room for NET_NAME_SIZE bytes; a longer name is cut to fit with its terminator, and
// a null name becomes empty.
void CopyListName(char* out, const char* name)
{
    std::snprintf(out, NET_NAME_SIZE, "%s", name ? name : "");
}

} // namespace

bool NetworkOpen()
{
    return gNetTransport && gNetTransport->IsOpen();
}

void ClearNameList()
{
    for (NameListEntry& e : gNameList)
        e = NameListEntry{};
    gNameCount = 0;
}

bool EnumConnections()
{
    ClearNameList();
    if (!gNetTransport) return false;
    // Closed before anything is listed, so call this only when no open session has to survive.
    gNetTransport->Close();
    const int count = gNetTransport->ConnectionCount();
    // Stops at NAME_LIST_SIZE: of 12 connections, the last two are left out.
    for (int i = 0; i < count && gNameCount < NAME_LIST_SIZE; ++i) {
        NameListEntry& e = gNameList[gNameCount++];
        CopyListName(e.name, gNetTransport->ConnectionName(i));
        e.connection = i;
    }
    return gNameCount > 0;
}

bool GetServiceProvider(int index)
{
    if (index < 0 || index >= PROVIDER_COUNT) return false;
    ClearNameList();
    bool ok = false;
    if (EnumConnections())
        for (int i = 0; i < gNameCount; ++i) {
            // Case-sensitive, as the connection names are given.
            if (!std::strstr(gNameList[i].name, gProviderNames[index])) continue;
            // Only the first matching connection is tried; if it fails to initialize, no later
            // match is attempted.
            ok = gNetTransport->InitializeConnection(gNameList[i].connection);
            break;
        }
    // Emptied on success and failure alike, so connection rows are not left behind to be taken for
    // sessions.
    ClearNameList();
    return ok;
}

int CreateLobby()
{
    return gNetTransport ? 0 : -1;
}

bool BuildTcpAddress(const char* address)
{
    // A nonzero CreateLobby means there is no transport, which guards the call below.
    if (!address || CreateLobby() != 0) return false;
    return gNetTransport->SetAddress(address);
}

void SortNameList()
{
    // Bubble sort: with three entries the first pass compares two pairs, the second one. Whole
    // entries are swapped, so a name keeps its session, and equal names keep their order.
    for (int pass = 0; pass + 1 < gNameCount; ++pass)
        for (int i = 0; i + 1 < gNameCount - pass; ++i)
            if (strcasecmp(gNameList[i].name, gNameList[i + 1].name) > 0)
                std::swap(gNameList[i], gNameList[i + 1]);
}

bool EnumSessions()
{
    ClearNameList();
    if (!gNetTransport) return false;
    NetSessionDesc found[NAME_LIST_SIZE];
    const int n = gNetTransport->EnumSessions(found, NAME_LIST_SIZE);
    // A negative count is a failed query, zero an empty result; both return false, and this flag
    // tells them apart.
    gSessionQueryFailed = n < 0;
    for (int i = 0; i < n && gNameCount < NAME_LIST_SIZE; ++i) {
        // Terminated by force before the name is read as a string.
        found[i].name[NET_NAME_SIZE - 1] = 0;
        // A session without a name ends the list.
        if (!found[i].name[0]) break;
        NameListEntry& e = gNameList[gNameCount++];
        CopyListName(e.name, found[i].name);
        e.session = found[i];
    }
    SortNameList();
    return gNameCount > 0;
}

namespace {

} // namespace

int16_t JoinRefusalLine(NetFailure why)
{
    switch (why) {
    case NetFailure::Full:
        return TEXT_SESSION_FULL;
    case NetFailure::InPlay:
        return TEXT_SESSION_IN_PLAY;
    default:
        return TEXT_NOT_JOINED;
    }
}

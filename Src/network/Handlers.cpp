// The handlers of the received messages that change the game or the room: each plays
// on this machine what the message's sender did, after the protocol has validated it.
#include "network/Handlers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/Files.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/ScreenState.h"
#include "engine/Sound.h"
#include "gamefile/Scenario.h"
#include "ground/Debug.h"
#include "network/Mplay.h"
#include "network/lobby.h"
#include "protocol/MessageTable.h"
#include "protocol/Remote.h"
#include "rules/Airmission.h"
#include "rules/Combat.h"
#include "rules/Firepass.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Moves.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Transport.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "shell/Chat.h"
#include "shell/Forces.h"
#include "shell/Mapclick.h"
#include "shell/Unitscrn.h"

namespace {

// The receiving side of a dice record: the block becomes the table, read from the top.
void LoadDice(const void* dice, bool setFlags)
{
    std::memcpy(gDiceTable, dice, DICE_BLOCK_SIZE);
    gDiceIndex = 0;
    if (setFlags) {
        gDiceReplay = 1;
        gDiceRecord = 0;
    }
}

void ClearDiceFlags()
{
    gDiceReplay = 0;
    gDiceRecord = 0;
}

void CloseUnitScreenIfUp()
{
    if (gGameMode == MODE_UNIT_INFO) CloseUnitScreen();
}

void CentreIfVisible(const UnitRecord* unit)
{
    if (IsUnitVisible(unit)) CenterViewOnHex(unit->x, unit->y);
}

bool PlayStartMsg(int size, const uint8_t* p)
{
    if (size <= START_TABLE_SIZE) return false;
    char name[START_NAME_MAX + 1] = {};
    std::memcpy(name, p + START_TABLE_SIZE,
                size_t(std::min(size - START_TABLE_SIZE, START_NAME_MAX)));
    if (!IsBareFileName(name)) return false;
    char path[260];
    // Only the game's own scenarios are offered in the room: a file of this machine's
    // user folder under that name would be another scenario than the host's.
    if (!LoadScenarioFile(MakeScenarioPath(name, path), false, true)) {
        // This copy cannot play the host's game: it says so and leaves, and the others
        // learn it from its quit instead of waiting for it.
        LeaveTextEntryForNotice();
        MessagePlayerQuit(gMyPlayerSlot, 1);
        gNetworkGame = 0;
        gSessionLost = 1;
        CloseNetworkSession();
        SetGameMode(MODE_START_MENU, 1);
        ShowMessage(GuiText(944));
        return false;
    }
    if (gGameMode == MODE_TEXT_ENTRY) {
        // A room chat line half typed is not lost: the game's chat entry starts with it.
        if (gLastGameMode == MODE_MULTIPLAYER && gTextEntryBuffer[0])
            std::snprintf(gChatKeptText, sizeof gChatKeptText, "%.*s", CHAT_LINE_TEXT - 1,
                          gTextEntryBuffer);
        CancelTextEntry();
    }
    SetNetworkGameOptions();
    BeginNetworkGameChat();
    PlayScenarioMusic();
    std::memcpy(gPlayerTable, p, START_TABLE_SIZE);
    TakeSeatsOutOfRoom();
    StartScenarioPlay(true, 1);
    return true;
}

bool PlayMoveUnitMsg(int, const uint8_t* p)
{
    const auto m = ReadPayload<MoveUnitMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    CloseUnitScreenIfUp();
    // The path is found on the mover's own movement map. A person's move comes after his
    // selection, which filled it here too; the computer's comes alone, and the map left
    // from the last selection would give another path, and other hexes spotted.
    FillMoveMaps(u, 255, 255);
    return MoveUnitComplete(u, m.x, m.y, NO_MESSAGE, FROM_MESSAGE) != 0;
}

bool PlayEndTurn(int, const uint8_t* p)
{
    LoadDice(p, true);
    if (gChatWindowOpen) {
        gChatBlink = 0;
        ToggleChatWindow();
    } else if (gGameMode == MODE_TEXT_ENTRY) {
        // An entry ended by a received message sends nothing: its text waits for the
        // next opening.
        gChatReopen = 1;
        CancelTextEntry();
    }
    EndPlayerTurn(FROM_MESSAGE);
    gDiceReplay = 0;
    return true;
}

bool PlayAttackUnit(int, const uint8_t* p)
{
    const auto m = ReadPayload<AttackUnitMsg>(p);
    UnitRecord* attacker = LiveUnit(m.attackerPlayer, m.attackerIx);
    UnitRecord* defender = LiveUnit(m.defenderPlayer, m.defenderIx);
    if (!attacker || !defender) return false;
    LoadDice(&m.dice, false);
    CloseUnitScreenIfUp();
    switch (m.kind) {
    case ATTACK_REACTION:
        // The mover is the attacker; the reacting unit is marked as having fired.
        ReactionAttack(attacker, defender, FROM_MESSAGE);
        break;
    default:
        if (!PerformAttack(attacker, defender, uint16_t(m.range), m.ambush ? AMBUSH : NO_AMBUSH,
                           RESOLVE, m.verbose ? VERBOSE : QUIET, REPLAY_DICE, FROM_MESSAGE))
            DebugLog("Network: a received attack was refused\n");
        if (m.kind == ATTACK_BY_CLICK && attacker->status == UNIT_STATUS_ON_MAP)
            EndUnitAction(attacker, false, FROM_MESSAGE);
        break;
    }
    ClearDiceFlags();
    InvalidateScreen(0);
    return true;
}

bool PlaySetSeed(int, const uint8_t* p)
{
    SetRandomSeed(ReadPayload<int32_t>(p), __LINE__, __FILE__);
    return true;
}

bool PlayChangeMount(int, const uint8_t* p)
{
    const auto m = ReadPayload<ChangeMountMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    const bool centre = IsUnitVisible(u) && !(u->side != gViewerSide && gFogOfWar);
    if (centre) CenterViewOnHex(u->x, u->y);
    u->equipIds[m.slot] = uint16_t(m.equipment);
    SwitchUnitEquipment(u, m.slot, NO_MESSAGE);
    // The movement map shown is the one of the player on turn: while that is this
    // machine's player, its own selection's map stays as it is.
    if (!IsLocalPlayersTurn()) FillMoveMaps(u, 255, 255);
    if (centre) DrawMapObjects(0, 1);
    return true;
}

bool PlayDisembark(int, const uint8_t* p)
{
    const auto m = ReadPayload<DisembarkMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    CentreIfVisible(u);
    return DisembarkUnit(u, m.x, m.y, FROM_MESSAGE);
}

bool PlayEmbark(int, const uint8_t* p)
{
    const auto m = ReadPayload<UnitRefMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    CentreIfVisible(u);
    return EmbarkUnit(u, FROM_MESSAGE);
}

bool PlaySupply(int, const uint8_t* p)
{
    const auto m = ReadPayload<UnitRefMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    CentreIfVisible(u);
    ResupplyUnit(u, FROM_MESSAGE);
    return true;
}

bool PlayPurchase(int, const uint8_t* p)
{
    const auto m = ReadPayload<PurchaseMsg>(p);
    PurchaseRequest r{};
    r.equipment = uint16_t(m.equipment);
    r.player = uint16_t(m.player);
    r.attachment1 = m.attachment1;
    r.attachment2 = m.attachment2;
    r.flag4 = m.flag4;
    r.grade = m.grade;
    r.fromMessage = 1;
    return BuyUnit(r) >= 0;
}

bool PlayPlaceUnit(int, const uint8_t* p)
{
    const auto m = ReadPayload<PlaceUnitMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    if (IsUnitVisible(u)) {
        CenterViewOnHex(m.x, m.y);
        InvalidateScreen(0);
    }
    // Placed from the sender's deployment panel in play, as the sender readied it.
    ReadyUnitForPlacing(u, true);
    // The facing the placing player gave it (this machine's own deployment facing is
    // another player's choice).
    u->facing = m.facing;
    const bool placed = PlaceUnit(m.x, m.y, u, SKIP_TEST, NO_MESSAGE, SPOT_AROUND);
    if (placed) SpotAroundPlayerUnits(gCurrentPlayer);
    RebuildUnitMap();
    DrawMapObjects(0, 1);
    return placed;
}

bool PlayPickUpUnit(int, const uint8_t* p)
{
    const auto m = ReadPayload<UnitRefMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    if (!PickUpUnit(u, FROM_MESSAGE)) return false;
    RebuildUnitMap();
    DrawMapObjects(0, 1);
    return true;
}

bool PlayReplacement(int, const uint8_t* p)
{
    const auto m = ReadPayload<ReplacementsMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    CentreIfVisible(u);
    // The rules' own reckoning, which the validation found equal to the message's: it
    // also lowers a stale maximum as it did on the acting machine.
    ReinforceUnit(u, FROM_MESSAGE);
    return true;
}

bool PlayDestroyUnit(int, const uint8_t* p)
{
    const auto m = ReadPayload<DestroyUnitMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    RemoveUnit(u, NO_ANIMATION, FROM_MESSAGE);
    return true;
}

bool PlaySetActive(int, const uint8_t* p)
{
    const auto m = ReadPayload<SetActiveUnitMsg>(p);
    const bool ok =
        SetUnitActive(m.player, m.unitIx, m.redraw ? SCROLL_TO_UNIT : KEEP_VIEW, FROM_MESSAGE) != 0;
    InvalidateScreen(0);
    return ok;
}

bool PlayAbortMove(int, const uint8_t* p)
{
    const auto m = ReadPayload<AbortMoveMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    gMoveUndo = m.undo;
    return UndoMove(u, FROM_MESSAGE);
}

bool PlaySetPlayer(int, const uint8_t* p)
{
    const auto m = ReadPayload<SetPlayerMsg>(p);
    char name[PLAYER_NAME_SIZE];
    std::memcpy(name, m.name, sizeof name);
    name[PLAYER_NAME_SIZE - 1] = 0;
    SetMultiPlayerUsed(m.slot, m.playerId, name, FROM_MESSAGE);
    gNumPlayersInGame = m.count;
    ReplayWaitingMessages();
    return true;
}

bool PlaySetAllPlayers(int, const uint8_t* p)
{
    const auto m = ReadPayload<SetAllPlayersMsg>(p);
    gNumPlayersInGame = 0;
    for (int s = 0; s < NET_SLOTS; ++s) {
        const SetAllPlayersEntry& e = m.entries[s];
        if (!e.used) continue;
        char name[PLAYER_NAME_SIZE];
        std::memcpy(name, e.name, sizeof name);
        name[PLAYER_NAME_SIZE - 1] = 0;
        MultiPlayerRecord& r = gMultiPlayerTable[s];
        r.used = 1;
        r.playerID = e.playerId;
        CopyPlayerName(r.name, name);
        ++gNumPlayersInGame;
        if (e.playerId == gMyPlayerId) {
            gLastSentMessage = e.number;
            gMyPlayerSlot = uint8_t(s);
        } else {
            gLastReceived[s] = e.number;
        }
    }
    InvalidateScreen(0);
    return true;
}

bool PlaySetScenario(int, const uint8_t* p)
{
    char name[sizeof(SetScenarioMsg)];
    if (!BareName(reinterpret_cast<const char*>(p), sizeof name, name)) return false;
    return SelectMultiScenarioByName(name);
}

bool PlayChat(int, const uint8_t* p)
{
    const auto m = ReadPayload<ChatMsg>(p);
    char text[sizeof m.text];
    std::memcpy(text, m.text, sizeof text);
    text[sizeof text - 1] = 0;
    if (m.kind == 5) {
        // A line of a game's chat that reaches the room was said in a game already over.
        if (InGameRoom()) return false;
        return AddInGameChatLine(text, m.senderSlot, true) != 0;
    }
    if (m.kind == 19) {
        AddChatLine(text, m.senderSlot);
        return true;
    }
    return true;
}

bool PlaySellUnit(int, const uint8_t* p)
{
    const auto m = ReadPayload<SellUnitMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    const uint16_t refund = WaitingUnitRefund(u);
    RemoveFromPlaceTable(m.unitIx);
    if (refund > 0) ChangePrestige(refund, m.player, 0);
    RemoveUnit(u, NO_ANIMATION, FROM_MESSAGE);
    return true;
}

bool PlaySwapPlayer(int, const uint8_t* p)
{
    const auto m = ReadPayload<SwapPlayersMsg>(p);
    SwapMultiPlayer(m.slotA, m.slotB, FROM_MESSAGE);
    return true;
}

bool PlaySetPrestige(int, const uint8_t* p)
{
    const auto m = ReadPayload<SetPrestigeModMsg>(p);
    gPrestigeMod[m.slot] = m.percentage;
    InvalidateScreen(0);
    return true;
}

bool PlayPlayerQuit(int, const uint8_t* p)
{
    const auto m = ReadPayload<PlayerQuitMsg>(p);
    char text[256];
    std::snprintf(text, sizeof text, "%s %s ", gMultiPlayerTable[m.slot].name,
                  GuiText(TEXT_HAS_LEFT));
    // Where this machine stands is decided before the notice goes up over it.
    if (InGameRoom()) {
        LeaveTextEntryForNotice();
        if (gMultiPlayerTable[m.slot].playerID == gHostPlayerId) {
            // Without its host the session is over for everyone.
            gSessionLost = 1;
            SetGameMode(MODE_START_MENU, 1);
            ShowMessage(text);
        } else {
            // Nothing has started: the seat is free again and the others stay in the room.
            FormatSeatFreedNotice(text, sizeof text, m.slot);
            FreeMultiPlayerSlot(m.slot);
            ShowMessage(text);
            return true;
        }
    } else {
        gSessionLost = uint8_t(m.leavesSession);
        const int side = gPlayerTable[m.slot].side;
        gForcedResult[0] = uint8_t(1 - side);
        gForcedResult[1] = 0;
        EndScenarioForSide(1 - side);
        gForcedResult[0] = 255;
        // The notice stands over the result it brought, not under it.
        ShowMessage(text);
    }
    if (gSessionLost) CloseNetworkSession();
    return true;
}

bool PlayTimeLimit(int, const uint8_t* p)
{
    gTimeLimit = int16_t(ReadPayload<TimeLimitMsg>(p).minutes);
    return true;
}

bool PlayAirMission(int, const uint8_t* p)
{
    const auto m = ReadPayload<AirMissionMsg>(p);
    LoadDice(&m.dice, true);
    UnitRecord* cargo = m.cargoIx >= 0 ? LiveUnit(m.player, m.cargoIx) : nullptr;
    const uint8_t layer = gAirLayer;
    gAirLayer = m.airLayer;
    // The path the acting machine flew, whatever this machine's view shows.
    gAirMissionRoute.entryX = m.entryX;
    gAirMissionRoute.entryY = m.entryY;
    gAirMissionRoute.exitX = m.exitX;
    gAirMissionRoute.exitY = m.exitY;
    gAirMissionRoute.fixed = 1;
    StartAirMission(m.player, m.mission, cargo, FROM_MESSAGE);
    const bool flown = DoTheAirMission(m.x, m.y, FROM_MESSAGE);
    gAirMissionRoute.fixed = 0;
    gAirLayer = layer;
    ClearDiceFlags();
    RedrawMapObjectsNow();
    return flown;
}

bool PlayFireHiddenADA(int, const uint8_t* p)
{
    const auto m = ReadPayload<FireHiddenAdaMsg>(p);
    LoadDice(&m.dice, false);
    gCurrentPlayer = m.player;
    gActiveUnit = m.unitIx;
    FireHiddenADA(m.flag != 0, FROM_MESSAGE);
    return true;
}

bool PlayGoodTrigger(int, const uint8_t* p)
{
    const auto m = ReadPayload<TriggerMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    if (m.ownDice) LoadDice(&m.dice, true);
    RunCaptureTrigger(m.x, m.y, u, FROM_MESSAGE);
    ClearDiceFlags();
    return true;
}

bool PlayInRoom(int, const uint8_t* p)
{
    gSeatInRoom[ReadPayload<InRoomMsg>(p).slot] = 1;
    gRedrawAll = 1;
    return true;
}

bool PlayDemolishBridge(int, const uint8_t* p)
{
    const auto m = ReadPayload<DemolishBridgeMsg>(p);
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return false;
    return DemolishBridge(u, m.column, m.row, FROM_MESSAGE) != 0;
}

// A handler's row: the type it plays.
struct HandlerRow {
    GameMessageType type;
    bool (*play)(int size, const uint8_t* payload);
    constexpr bool Filled() const { return play != nullptr; }
};

// The receipt, the resend request and the counter are the protocol's own, played before
// the hook is called: here they are not played.
bool PlayedByTheProtocol(int, const uint8_t*)
{
    return false;
}

constexpr HandlerRow kHandlerRows[] = {
    {MSG_START, PlayStartMsg},
    {MSG_MOVE_UNIT, PlayMoveUnitMsg},
    {MSG_END_OF_TURN, PlayEndTurn},
    {MSG_ATTACK_UNIT, PlayAttackUnit},
    {MSG_SET_SEED, PlaySetSeed},
    {MSG_CHANGE_MOUNT, PlayChangeMount},
    {MSG_DISEMBARK, PlayDisembark},
    {MSG_EMBARK, PlayEmbark},
    {MSG_SUPPLY, PlaySupply},
    {MSG_PURCHASE, PlayPurchase},
    {MSG_PLACE_UNIT, PlayPlaceUnit},
    {MSG_PICKUP_UNIT, PlayPickUpUnit},
    {MSG_REPLACEMENTS, PlayReplacement},
    {MSG_DESTROY_UNIT, PlayDestroyUnit},
    {MSG_SET_ACTIVE_UNIT, PlaySetActive},
    {MSG_ABORT_MOVE, PlayAbortMove},
    {MSG_SET_PLAYER, PlaySetPlayer},
    {MSG_SET_ALL_PLAYERS, PlaySetAllPlayers},
    {MSG_SET_SCENARIO, PlaySetScenario},
    {MSG_CHAT, PlayChat},
    {MSG_INC_COUNTER, PlayedByTheProtocol},
    {MSG_RESEND, PlayedByTheProtocol},
    {MSG_SELL_UNIT, PlaySellUnit},
    {MSG_SWAP_PLAYERS, PlaySwapPlayer},
    {MSG_SET_PRESTIGE_MOD, PlaySetPrestige},
    {MSG_PLAYER_QUIT, PlayPlayerQuit},
    {MSG_TIME_LIMIT, PlayTimeLimit},
    {MSG_RECEIPT, PlayedByTheProtocol},
    {MSG_AIR_MISSION, PlayAirMission},
    {MSG_FIRE_HIDDEN_ADA, PlayFireHiddenADA},
    {MSG_TRIGGER, PlayGoodTrigger},
    {MSG_DEMOLISH_BRIDGE, PlayDemolishBridge},
    {MSG_IN_ROOM, PlayInRoom},
};
static_assert(FindMessageTableFault(kHandlerRows) == MessageTableFault::TABLE_SOUND,
              "every message type has exactly one handler row");
constexpr std::array<HandlerRow, GAME_MESSAGE_TYPES> kHandlers = IndexByMessageType(kHandlerRows);

} // namespace

bool PlayNetworkMessage(int type, int size, const uint8_t* payload)
{
    if (type < 0 || type >= GAME_MESSAGE_TYPES) return false;
    return kHandlers[size_t(type)].play(size, payload);
}

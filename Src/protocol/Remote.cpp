// Every game message: its payload, sender and validator.
#include "protocol/Remote.h"

#include <algorithm>
#include <cstring>

#include "data/Equip.h"
#include "data/Files.h"
#include "protocol/MessageTable.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/Replay.h"
#include "protocol/Session.h"
#include "rules/Airmission.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Spotting.h"
#include "rules/Supply.h"
#include "rules/Transport.h"
#include "rules/Unit.h"

// The record a message names, when it holds a unit: in use, and its own player and
// index are its place in the table. A free record reads as player 0, unit 0, and the
// rules would act on that unit instead.
UnitRecord* LiveUnit(int player, int ix)
{
    UnitRecord* u = GetUnit(player, ix);
    // The null test comes first because the other tests read the record. The status test is still
    // needed beside the two comparisons: a free record asked for as player 0, unit 0 would match
    // its own place and pass without it.
    if (!u || u->status == UNIT_STATUS_FREE || u->player != player || u->unitIx != ix)
        return nullptr;
    return u;
}

// Terminates wire text at its last byte and checks it is a bare file name.
bool BareName(const char* field, size_t size, char* out)
{
    // The caller's buffer must hold size bytes, and size must be at least 1. The wire field may
    // come without a terminator, so the last byte is overwritten before the text is read as a
    // string; a name that fills the whole field loses its last character.
    std::memcpy(out, field, size);
    out[size - 1] = 0;
    return IsBareFileName(out);
}

namespace {

// Field numbers of the validators: a payload of the wrong size is field 100, the
// sender not owning the action field 101; otherwise the field's place in the payload.
constexpr int FAULT_SIZE = 100;
constexpr int FAULT_OWNER = 101;

// Every sender: only while a network game runs on an open session.
void SendToAll(int type, const void* payload, int size)
{
    // Offline this returns quietly, so game code can call the senders below without asking whether
    // a network game runs.
    if (!gNetworkGame || !NetworkOpen()) return;
    // The message is recorded before it is sent. MessageSetPlayer and MessageChat repeat this
    // guard and this order themselves, because one passes a number of its own and the other a
    // chosen destination.
    RecordMessage(type, size, payload);
    SendGameMessage(NET_ALL_PLAYERS, type, size, 0, false, payload);
}

// Packed payload fields are reached by copying bytes, never through a reference.
void CopyDice(void* out)
{
    // The target must have room for DICE_BLOCK_SIZE bytes. The block is the table as it stands at
    // the call, so whatever has changed gDiceTable before a sender runs goes out with its message.
    std::memcpy(out, gDiceTable, DICE_BLOCK_SIZE);
}

bool UnitOk(int player, int ix)
{
    return LiveUnit(player, ix) != nullptr;
}
bool SlotOk(int slot)
{
    return slot >= 0 && slot < NET_SLOTS;
}
bool HexOk(int x, int y)
{
    return IsHexOnMap(x, y);
}
bool EquipOk(int number)
{
    // Two upper bounds: the table's capacity and the number of entries in use. Number 0 passes
    // here; VPurchase, which must not accept it, tests for it separately.
    return number >= 0 && number < MAX_EQUIPMENT && number < gEquipmentCount;
}
bool Flag(int v)
{
    // The parameter is an int so that a wider field is judged by its whole value: 256 fails here,
    // where a cut to one byte would have made it 0.
    return v == 0 || v == 1;
}

// Two snapshots restore the same: the unit's hex, facing, mounts, points, entrenchment
// and flags, and the capture with the hex record as it was. Where the sprite stood is
// drawing, not rules; the facing the snapshot keeps is the unit's own, alike on every
// machine.
bool SameMoveRestore(MoveUndoSnapshot a, MoveUndoSnapshot b)
{
    // Both snapshots come by value, so the blanking touches copies and leaves gMoveUndo as it was.
    // Without a capture the capture fields mean nothing, and whatever stands in them must not make
    // two equal moves differ.
    for (MoveUndoSnapshot* s : {&a, &b}) {
        s->objectX = s->objectY = 0;
        if (!s->captured) {
            s->capturedX = s->capturedY = 0;
            s->capturePrestige = 0;
            s->capturedBefore = HexRecord{};
        }
    }
    // The comparison covers the whole structure, so a field added to MoveUndoSnapshot takes part
    // at once. One that may differ between machines has to be blanked in the loop above.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// --- Validators: 0 when the payload may be played -----------------------------------

int VStart(const uint8_t* p, int size, uint8_t)
{
    // The buffer is zeroed and one byte longer than the longest name, so the text is terminated
    // although the wire carries no terminator. The length below is size less the player table; it
    // is at least 1 only because ValidateGameMessage has already held the size to the table's
    // least.
    char name[START_NAME_MAX + 1] = {};
    const int n = std::min(size - START_TABLE_SIZE, START_NAME_MAX);
    std::memcpy(name, p + START_TABLE_SIZE, size_t(n));
    if (!IsBareFileName(name)) return 2;
    for (int s = 0; s < MAX_PLAYERS; ++s) {
        PlayerRecord r;
        std::memcpy(&r, p + s * sizeof(PlayerRecord), sizeof r);
        if (!Flag(r.active) || !Flag(r.computer) || r.side > 1) return 1;
    }
    return 0;
}

// The pattern of most validators below: first the slot's range, then the owner, then the unit, so
// that the unit table is asked only for a checked player. The first field that fails gives the
// result; a move naming another player's slot ends with 101 before its unit is looked at.
int VMove(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<MoveUnitMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!HexOk(m.x, m.y)) return 3;
    return 0;
}

// The payload is the dice block alone and names no player, so the sender's slot itself is held
// against this machine's gCurrentPlayer. Once that has moved on, a second end of turn from the
// same slot is refused.
int VEndTurn(const uint8_t*, int size, uint8_t slot)
{
    if (slot != gCurrentPlayer) return FAULT_OWNER;
    return 0;
}

// Only the attacker has to be the sender's; the defender may be any player's live unit. The
// results go from 4 to 6 because the dice block, which MessageAttackUnit fills in fifth, has no
// fault number of its own.
int VAttack(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<AttackUnitMsg>(p);
    if (!SlotOk(m.attackerPlayer)) return 1;
    if (m.attackerPlayer != slot) return FAULT_OWNER;
    if (!UnitOk(m.attackerPlayer, m.attackerIx)) return 2;
    if (!SlotOk(m.defenderPlayer)) return 3;
    if (!UnitOk(m.defenderPlayer, m.defenderIx)) return 4;
    if (m.range < 0 || m.range > 99) return 6;
    if (!Flag(m.ambush)) return 7;
    if (!Flag(m.verbose)) return 8;
    if (m.kind > ATTACK_REACTION) return 9;
    return 0;
}

// Every 32-bit value can be a seed. That the host sent it and that it is four bytes long is
// settled in ValidateGameMessage before this runs.
int VSeed(const uint8_t*, int, uint8_t)
{
    return 0;
}

// Only mount slots 0 and 1 exist. Equipment 0 is accepted here, unlike in a purchase.
int VChangeMount(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<ChangeMountMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (m.slot > 1) return 3;
    if (!EquipOk(m.equipment)) return 4;
    return 0;
}

int VDisembark(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<DisembarkMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!HexOk(m.x, m.y)) return 3;
    return 0;
}

// Embarking and picking up use this directly and supply reaches it through VSupply, so a test
// added here binds all three messages.
int VUnitRef(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<UnitRefMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    return 0;
}

int VPurchase(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<PurchaseMsg>(p);
    if (m.equipment < 1 || !EquipOk(m.equipment)) return 1;
    if (!SlotOk(m.player)) return 2;
    if (m.player != slot) return FAULT_OWNER;
    if (!Flag(m.flag4)) return 5;
    if (m.grade < 0 || m.grade > 2) return 6;
    return 0;
}

// The hex and facing are tested before the unit is looked up, and the placing rules come last,
// because they need both a hex on the map and a live unit.
int VPlace(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<PlaceUnitMsg>(p);
    if (!HexOk(m.x, m.y)) return 1;
    if (!SlotOk(m.player)) return 3;
    if (m.player != slot) return FAULT_OWNER;
    if (m.facing >= gFacingCount) return 8;
    // Only a unit that waits to be placed by hand, on a hex the rules give it; the
    // sender's skip-test byte is not taken.
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u || u->status != UNIT_STATUS_WAITING || u->arrivalTurn != 0) return 4;
    // A hex the rules refuse gives the same result as one off the map, since in both cases the hex
    // is the field at fault.
    if (!CanPlaceReceivedUnit(m.x, m.y, u)) return 1;
    return 0;
}

int VReplacements(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<ReplacementsMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    // The pointer is kept, and not just tested through UnitOk, because the reckoning below starts
    // from a copy of this record.
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return 4;
    // The men, the experience and the cost are this machine's own reckoning of the
    // rules, on a copy: the reckoning may lower a stale maximum, which the play does.
    UnitRecord probe = *u;
    if (!CanReinforceUnit(&probe)) return 4;
    uint16_t experience = 0, cost = 0;
    // The sender's figures must equal this machine's exactly, so both sides have to reckon from
    // the same unit state. A change to the rules in ComputeReinforcement on one machine alone
    // makes its partners refuse the message.
    const uint8_t n = ComputeReinforcement(&probe, 0, experience, cost, false);
    if (m.strengthAdded != n) return 2;
    // The value travels as a signed 16-bit number and is compared as unsigned, so the upper half
    // of the range survives: an experience of 40000 goes out as -25536 and reads as 40000 again.
    // The cost is treated the same way.
    if (uint16_t(m.experience) != experience) return 3;
    if (uint16_t(m.cost) != cost) return 5;
    return 0;
}

int VDestroy(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<DestroyUnitMsg>(p);
    if (!SlotOk(m.player)) return 1;
    // Only the roster's disbanding sends it: the player on turn's own unit. Losses in
    // combat and captures each machine works out from the attack itself.
    if (m.player != slot) return FAULT_OWNER;
    // LiveUnit may give null here, so an installed mayDisbandUnit has to take a null unit. The
    // default hook answers false for every unit, so no disbanding passes until the installer has
    // filled the record.
    if (!gProtocolHooks.mayDisbandUnit(LiveUnit(m.player, m.unitIx))) return 2;
    return 0;
}

int VSetActive(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<SetActiveUnitMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!Flag(m.redraw)) return 3;
    return 0;
}

int VAbortMove(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<AbortMoveMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    // The move taken back is the one this machine played last for the unit on turn,
    // under the same test the undo button has; the snapshot must be the one this
    // machine took of it.
    if (!MayTakeBackMove(LiveUnit(m.player, m.unitIx))) return 2;
    // The snapshot is copied out of the packed message first; the hex test and the comparison then
    // work on an ordinary local value.
    const MoveUndoSnapshot u = m.undo;
    if (!HexOk(u.x, u.y) || !SameMoveRestore(u, gMoveUndo)) return 3;
    return 0;
}

// The sender's slot is not asked for, since the table gives this message to the host and
// ValidateGameMessage has compared the ids. A player id of 0 stands for nobody, as it does for
// gHostPlayerId.
int VSetPlayer(const uint8_t* p, int size, uint8_t)
{
    const auto m = ReadPayload<SetPlayerMsg>(p);
    if (!SlotOk(m.slot)) return 1;
    if (m.count < 1 || m.count > NET_SLOTS) return 2;
    if (m.playerId == 0) return 3;
    return 0;
}

int VSetAllPlayers(const uint8_t* p, int size, uint8_t)
{
    const auto m = ReadPayload<SetAllPlayersMsg>(p);
    // The result tells which entry failed: a fault in entry 2 gives 3. An unused entry passes
    // whatever its id and number hold.
    for (int s = 0; s < NET_SLOTS; ++s) {
        const SetAllPlayersEntry& e = m.entries[s];
        if (e.used != 0 && e.used != 1) return 1 + s;
        if (e.used && (e.playerId == 0 || e.number < 0)) return 1 + s;
    }
    return 0;
}

int VSetScenario(const uint8_t* p, int size, uint8_t)
{
    // The whole payload is taken as the name field, so the buffer is as large as the message.
    // BareName terminates the copy, never the payload.
    char name[sizeof(SetScenarioMsg)];
    return BareName(reinterpret_cast<const char*>(p), sizeof name, name) ? 0 : 1;
}

// Two slots meet here: the one the writer put in the text message and the one this machine knows
// the sender by. They must agree unless the writer had none yet. A sender for whom this machine
// itself has no slot is stopped earlier, in ValidateGameMessage.
int VChat(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<ChatMsg>(p);
    // A joiner writes before the host's table gives it a slot: 255 then.
    if (m.senderSlot != slot && !(m.senderSlot == NO_SLOT)) return FAULT_OWNER;
    return 0;
}

int VIncCounter(const uint8_t* p, int size, uint8_t)
{
    // Reading the first byte needs no length test, because the table fixes this message at exactly
    // one byte. Values 0 to 4 pass.
    return p[0] <= 4 ? 0 : 1;
}

int VResend(const uint8_t* p, int size, uint8_t)
{
    const auto m = ReadPayload<ResendMsg>(p);
    if (m.number < 1) return 1;
    if (!SlotOk(m.requesterSlot)) return 2;
    return 0;
}

int VSell(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<SellUnitMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    // Only a unit the purchase screen lists (one that waits to be placed by hand) is
    // sold, and for what the rules give.
    const UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u || u->status != UNIT_STATUS_WAITING || u->arrivalTurn != 0) return 2;
    // The refund is worked out again here and must match to the point; like the cost in
    // VReplacements it is compared as unsigned 16 bits.
    if (uint16_t(m.refund) != WaitingUnitRefund(u)) return 3;
    return 0;
}

int VSwap(const uint8_t* p, int size, uint8_t)
{
    const auto m = ReadPayload<SwapPlayersMsg>(p);
    if (!SlotOk(m.slotA)) return 1;
    if (!SlotOk(m.slotB)) return 2;
    return 0;
}

int VPrestige(const uint8_t* p, int size, uint8_t)
{
    const auto m = ReadPayload<SetPrestigeModMsg>(p);
    if (!SlotOk(m.slot)) return 1;
    if (m.percentage < 0 || m.percentage > 500) return 2;
    return 0;
}

// The table lets anyone send this message, so the slot comparison here is what ties a quit to the
// player who sent it.
int VQuit(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<PlayerQuitMsg>(p);
    if (!SlotOk(m.slot)) return 1;
    if (m.slot != slot) return FAULT_OWNER;
    if (m.leavesSession != 0 && m.leavesSession != 1) return 2;
    return 0;
}

int VTimeLimit(const uint8_t* p, int size, uint8_t)
{
    // The field is unsigned, so one upper bound is enough: 0 to 59 pass and 60 is refused.
    return ReadPayload<TimeLimitMsg>(p).minutes <= 59 ? 0 : 1;
}

int VReceipt(const uint8_t* p, int size, uint8_t)
{
    return SlotOk(ReadPayload<ReceiptMsg>(p).slot) ? 0 : 1;
}

int VAirMission(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<AirMissionMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    // This range test relies on the order of the mission constants: a new mission has to lie
    // between AIR_MISSION_RECON and AIR_MISSION_COVER to be accepted.
    if (m.mission < AIR_MISSION_RECON || m.mission > AIR_MISSION_COVER) return 2;
    if (!HexOk(m.x, m.y)) return 3;
    // A cargo index of -1 means that nothing is carried. Any other value must be a live unit of
    // the same player.
    if (m.cargoIx != -1 && !UnitOk(m.player, m.cargoIx)) return 5;
    if (!Flag(m.airLayer)) return 6;
    if (!HexOk(m.entryX, m.entryY)) return 8;
    if (!HexOk(m.exitX, m.exitY)) return 9;
    return 0;
}

int VHiddenAda(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<FireHiddenAdaMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!Flag(m.flag)) return 3;
    return 0;
}

int VTrigger(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<TriggerMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!HexOk(m.x, m.y)) return 3;
    // A bad hex is reported under its x, the third field, so 4 does not occur and the fifth field
    // follows with 5.
    if (!Flag(m.ownDice)) return 5;
    return 0;
}

int VDemolish(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<DemolishBridgeMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!HexOk(m.column, m.row)) return 3;
    return 0;
}

int VInRoom(const uint8_t* p, int size, uint8_t slot)
{
    const auto m = ReadPayload<InRoomMsg>(p);
    if (!SlotOk(m.slot)) return 1;
    if (m.slot != slot) return FAULT_OWNER;
    return 0;
}

int VSupply(const uint8_t* p, int size, uint8_t slot)
{
    return VUnitRef(p, size, slot);
}

} // namespace

namespace {

// Least and most are the same, which turns the range test in ValidateGameMessage into an equality:
// Exactly(1) refuses 0 and 2 bytes. The size has to fit a signed 16-bit number.
constexpr MessageSize Exactly(size_t size)
{
    return {int16_t(size), int16_t(size)};
}

// Each row names its type; the table is indexed by those names.
constexpr MessageTypeInfo kMessageTypeRows[] = {
    {MSG_START, {START_TABLE_SIZE + 1, MAX_RECEIVED_PAYLOAD}, OWNER_HOST, VStart},
    {MSG_MOVE_UNIT, Exactly(sizeof(MoveUnitMsg)), OWNER_ACTOR, VMove},
    {MSG_END_OF_TURN, Exactly(DICE_BLOCK_SIZE), OWNER_ACTOR, VEndTurn},
    {MSG_ATTACK_UNIT, Exactly(sizeof(AttackUnitMsg)), OWNER_ACTOR, VAttack},
    {MSG_SET_SEED, Exactly(sizeof(int32_t)), OWNER_HOST, VSeed},
    {MSG_CHANGE_MOUNT, Exactly(sizeof(ChangeMountMsg)), OWNER_ACTOR, VChangeMount},
    {MSG_DISEMBARK, Exactly(sizeof(DisembarkMsg)), OWNER_ACTOR, VDisembark},
    {MSG_EMBARK, Exactly(sizeof(UnitRefMsg)), OWNER_ACTOR, VUnitRef},
    {MSG_SUPPLY, Exactly(sizeof(UnitRefMsg)), OWNER_ACTOR, VSupply},
    {MSG_PURCHASE, Exactly(sizeof(PurchaseMsg)), OWNER_ACTOR, VPurchase},
    {MSG_PLACE_UNIT, Exactly(sizeof(PlaceUnitMsg)), OWNER_ACTOR, VPlace},
    {MSG_PICKUP_UNIT, Exactly(sizeof(UnitRefMsg)), OWNER_ACTOR, VUnitRef},
    {MSG_REPLACEMENTS, Exactly(sizeof(ReplacementsMsg)), OWNER_ACTOR, VReplacements},
    {MSG_DESTROY_UNIT, Exactly(sizeof(DestroyUnitMsg)), OWNER_ACTOR, VDestroy},
    {MSG_SET_ACTIVE_UNIT, Exactly(sizeof(SetActiveUnitMsg)), OWNER_ACTOR, VSetActive},
    {MSG_ABORT_MOVE, Exactly(sizeof(AbortMoveMsg)), OWNER_ACTOR, VAbortMove},
    {MSG_SET_PLAYER, Exactly(sizeof(SetPlayerMsg)), OWNER_HOST, VSetPlayer},
    {MSG_SET_ALL_PLAYERS, Exactly(sizeof(SetAllPlayersMsg)), OWNER_HOST, VSetAllPlayers},
    {MSG_SET_SCENARIO, Exactly(sizeof(SetScenarioMsg)), OWNER_HOST, VSetScenario},
    {MSG_CHAT, Exactly(sizeof(ChatMsg)), OWNER_ANY, VChat},
    {MSG_INC_COUNTER, Exactly(1), OWNER_ANY, VIncCounter},
    {MSG_RESEND, Exactly(sizeof(ResendMsg)), OWNER_ANY, VResend},
    {MSG_SELL_UNIT, Exactly(sizeof(SellUnitMsg)), OWNER_ACTOR, VSell},
    {MSG_SWAP_PLAYERS, Exactly(sizeof(SwapPlayersMsg)), OWNER_HOST, VSwap},
    {MSG_SET_PRESTIGE_MOD, Exactly(sizeof(SetPrestigeModMsg)), OWNER_HOST, VPrestige},
    {MSG_PLAYER_QUIT, Exactly(sizeof(PlayerQuitMsg)), OWNER_ANY, VQuit},
    {MSG_TIME_LIMIT, Exactly(sizeof(TimeLimitMsg)), OWNER_HOST, VTimeLimit},
    {MSG_RECEIPT, Exactly(sizeof(ReceiptMsg)), OWNER_ANY, VReceipt},
    {MSG_AIR_MISSION, Exactly(sizeof(AirMissionMsg)), OWNER_ACTOR, VAirMission},
    {MSG_FIRE_HIDDEN_ADA, Exactly(sizeof(FireHiddenAdaMsg)), OWNER_ACTOR, VHiddenAda},
    {MSG_TRIGGER, Exactly(sizeof(TriggerMsg)), OWNER_ACTOR, VTrigger},
    {MSG_DEMOLISH_BRIDGE, Exactly(sizeof(DemolishBridgeMsg)), OWNER_ACTOR, VDemolish},
    {MSG_IN_ROOM, Exactly(sizeof(InRoomMsg)), OWNER_ACTOR, VInRoom},
};
// A type added to the protocol without a row here gives TYPE_MISSING and stops the build at this
// line, with a plain text, before the table below is built.
static_assert(FindMessageTableFault(kMessageTypeRows) == MessageTableFault::TABLE_SOUND,
              "every message type has exactly one row of size, owner and validator");

} // namespace

// The table is filled at compile time, so it can be read even by code that runs while other static
// objects are still being constructed. Lookups index it by type without a search, and must check
// the type's range first.
constinit const std::array<MessageTypeInfo, GAME_MESSAGE_TYPES> gMessageTypes =
    IndexByMessageType(kMessageTypeRows);

// Returns 0 when the message may be played, otherwise the number of the first fault. The order is
// fixed by what each step needs: the type picks the row, the row's owner rule judges the sender,
// then the size is held to the row, and only then does the validator read the payload.
int ValidateGameMessage(int type, const uint8_t* payload, int size, uint8_t senderSlot,
                        int32_t senderId)
{
    // Types outside the table have no handler: numbered and receipted, nothing else.
    if (type < 0 || type >= GAME_MESSAGE_TYPES) return 0;
    const MessageTypeInfo& t = gMessageTypes[type];
    // Before a host is known gHostPlayerId is 0, and a sender whose id is also 0 would match it;
    // the second test refuses every host message until then.
    if (t.owner == OWNER_HOST && (senderId != gHostPlayerId || gHostPlayerId == 0))
        return FAULT_OWNER;
    if (t.owner == OWNER_ACTOR && senderSlot == NO_SLOT) return FAULT_OWNER;
    // Actor messages without a slot are gone by now, so this concerns the types anyone may send.
    // Receipts and resend requests name a slot in their payload and pass without a known sender
    // slot; chat, the counter and a quit do not.
    if (t.owner != OWNER_HOST && senderSlot == NO_SLOT && type != MSG_RECEIPT && type != MSG_RESEND)
        return FAULT_OWNER;
    // The size is the table's: a validator reads only a payload of its type's size.
    if (size < t.size.least || size > t.size.most) return FAULT_SIZE;
    return t.validate(payload, size, senderSlot);
}

bool DispatchGameMessage(int type, int size, const uint8_t* payload)
{
    // Expects a payload that ValidateGameMessage has passed, since nothing here looks at sizes or
    // owners again. The result says whether the message was played.
    switch (type) {
    // The transport's own messages are played here; the others change the game or the
    // room, which the layers above play.
    case MSG_RECEIPT:
        return PlayReceipt(size, payload);
    case MSG_RESEND:
        return PlayResend(size, payload);
    case MSG_INC_COUNTER:
        // Nothing is left to do for the counter, but it counts as played; false would report it as
        // unhandled.
        return true;
    default:
        // ValidateGameMessage returns 0 for types outside the table, so they can get this far.
        // They are stopped here and the hook sees only types that have a row.
        if (type < 0 || type >= GAME_MESSAGE_TYPES) return false;
        return gProtocolHooks.playMessage(type, size, payload);
    }
}

// The answer comes from the owner column, so a new row with OWNER_ACTOR becomes a game play
// message without a change here. The start and the seed belong to the host and are not among them.
bool IsGamePlayMessage(int type)
{
    // Every message of the sender's own action is one, but his word that he is back in
    // the room.
    return type >= 0 && type < GAME_MESSAGE_TYPES && gMessageTypes[type].owner == OWNER_ACTOR &&
           type != MSG_IN_ROOM;
}

// --- Senders ----------------------------------------------------------------------------

void SendStartMessage(const char* fileName)
{
    if (!IsBareFileName(fileName)) return;
    uint8_t payload[START_TABLE_SIZE + START_NAME_MAX] = {};
    std::memcpy(payload, gPlayerTable, START_TABLE_SIZE);
    // The name goes out without a terminator and the message ends with its last character: a name
    // of 8 characters makes a payload of START_TABLE_SIZE + 8 bytes. Longer names are cut at
    // START_NAME_MAX, and VStart puts the terminator back.
    const size_t n = std::min(std::strlen(fileName), size_t(START_NAME_MAX));
    std::memcpy(payload + START_TABLE_SIZE, fileName, n);
    SendToAll(MSG_START, payload, int(START_TABLE_SIZE + n));
}

void MessageMoveUnit(int player, int unitIx, int x, int y)
{
    MoveUnitMsg m{int16_t(player), int16_t(unitIx), int16_t(x), int16_t(y)};
    SendToAll(MSG_MOVE_UNIT, &m, sizeof m);
}

void MessageEndTurn()
{
    uint8_t dice[DICE_BLOCK_SIZE];
    CopyDice(dice);
    SendToAll(MSG_END_OF_TURN, dice, sizeof dice);
}

void MessageAttackUnit(const UnitRecord* attacker, const UnitRecord* defender, int range,
                       CombatAmbush ambush, CombatVerbosity verbose, AttackKind kind)
{
    if (!attacker || !defender) return;
    // The structure starts zeroed, so a field that is not set below goes out as 0 and not as stray
    // memory.
    AttackUnitMsg m{};
    m.attackerPlayer = attacker->player;
    m.attackerIx = attacker->unitIx;
    m.defenderPlayer = defender->player;
    m.defenderIx = defender->unitIx;
    CopyDice(&m.dice);
    m.range = int16_t(range);
    m.ambush = uint8_t(ambush);
    m.verbose = uint8_t(verbose);
    m.kind = kind;
    SendToAll(MSG_ATTACK_UNIT, &m, sizeof m);
}

void MessageSetSeed(int32_t seed)
{
    SendToAll(MSG_SET_SEED, &seed, sizeof seed);
}

void MessageChangeMount(const UnitRecord* unit, int slot, int equipment)
{
    if (!unit) return;
    ChangeMountMsg m{unit->player, unit->unitIx, uint8_t(slot), int16_t(equipment)};
    SendToAll(MSG_CHANGE_MOUNT, &m, sizeof m);
}

void MessageDisembark(const UnitRecord* unit, int x, int y)
{
    if (!unit) return;
    DisembarkMsg m{unit->player, unit->unitIx, int16_t(x), int16_t(y)};
    SendToAll(MSG_DISEMBARK, &m, sizeof m);
}

void MessageEmbark(const UnitRecord* unit)
{
    if (!unit) return;
    UnitRefMsg m{unit->player, unit->unitIx};
    SendToAll(MSG_EMBARK, &m, sizeof m);
}

void MessagePurchase(PurchaseRequest request)
{
    PurchaseMsg m{int16_t(request.equipment), int16_t(request.player), request.attachment1,
                  request.attachment2,        request.flag4,           request.grade};
    SendToAll(MSG_PURCHASE, &m, sizeof m);
}

void MessagePlaceUnit(int x, int y, const UnitRecord* unit, PlacementTest skipTest)
{
    if (!unit) return;
    // Only the low four bits of the facing travel: 19 would go out as 3. The receiver then holds
    // the value against gFacingCount.
    PlaceUnitMsg m{int16_t(x),   int16_t(y),        unit->player,
                   unit->unitIx, uint8_t(skipTest), uint8_t(unit->facing & 15)};
    SendToAll(MSG_PLACE_UNIT, &m, sizeof m);
}

void MessagePickUpUnit(const UnitRecord* unit)
{
    if (!unit) return;
    UnitRefMsg m{unit->player, unit->unitIx};
    SendToAll(MSG_PICKUP_UNIT, &m, sizeof m);
}

void MessageReplacements(const UnitRecord* unit, int strengthAdded, int cost)
{
    if (!unit) return;
    // The experience is read from the record at the call, and the receiver compares it with the
    // result of ComputeReinforcement. The record must therefore already hold that figure when this
    // is called, or the message is refused.
    ReplacementsMsg m{unit->player, uint8_t(strengthAdded), int16_t(unit->experience), unit->unitIx,
                      int16_t(cost)};
    SendToAll(MSG_REPLACEMENTS, &m, sizeof m);
}

void MessageDestroyUnit(const UnitRecord* unit, MoveAnimation animate)
{
    if (!unit) return;
    DestroyUnitMsg m{unit->player, unit->unitIx, uint8_t(animate)};
    SendToAll(MSG_DESTROY_UNIT, &m, sizeof m);
}

void MessageSetUnitActive(int player, int unitIx, ViewScroll scroll)
{
    // The scroll choice travels in the field VSetActive reads as redraw, so its values have to be
    // 0 and 1.
    SetActiveUnitMsg m{uint8_t(player), int16_t(unitIx), uint8_t(scroll)};
    SendToAll(MSG_SET_ACTIVE_UNIT, &m, sizeof m);
}

void MessageAbortMove(int player, int unitIx)
{
    // The snapshot is copied from gMoveUndo here, so this must be called while that still holds
    // the move being taken back; the receiver compares it with its own.
    AbortMoveMsg m{uint8_t(player), int16_t(unitIx), gMoveUndo};
    SendToAll(MSG_ABORT_MOVE, &m, sizeof m);
}

void MessageSetPlayer(int slot, int32_t id, const char* name, int32_t number)
{
    if (!gNetworkGame || !NetworkOpen()) return;
    SetPlayerMsg m{};
    m.slot = uint8_t(slot);
    // The default hook returns 0 players, and VSetPlayer refuses a count below 1, so this message
    // is of use only once the network layer's hook is in place.
    m.count = uint8_t(gProtocolHooks.sessionPlayers());
    m.playerId = id;
    m.lastSent = gLastSentMessage;
    if (name) std::strncpy(m.name, name, sizeof m.name - 1);
    RecordMessage(MSG_SET_PLAYER, sizeof m, &m);
    // Unlike SendToAll this passes the caller's number together with true.
    SendGameMessage(NET_ALL_PLAYERS, MSG_SET_PLAYER, sizeof m, number, true, &m);
}

void MessageSetAllPlayers()
{
    SetAllPlayersMsg m{};
    // Only the low 16 bits fit: a last number of 70000 is sent as 4464.
    m.lastSentLow = int16_t(gLastSentMessage);
    for (int s = 0; s < NET_SLOTS; ++s) {
        const MultiPlayerRecord& r = gMultiPlayerTable[s];
        SetAllPlayersEntry& e = m.entries[s];
        // A skipped entry stays all zero, which VSetAllPlayers accepts as unused.
        if (!r.used) continue;
        e.used = 1;
        e.playerId = r.playerID;
        // For this machine's own slot the number counts the message being built: with 41 sent so
        // far the entry says 42. For the others it is the last number received from them.
        e.number = (s == gMyPlayerSlot) ? gLastSentMessage + 1 : gLastReceived[s];
        std::memcpy(e.name, r.name, sizeof e.name);
        e.name[sizeof e.name - 1] = 0;
    }
    SendToAll(MSG_SET_ALL_PLAYERS, &m, sizeof m);
}

void MessageSetScenario(const char* fileName)
{
    SetScenarioMsg m{};
    if (fileName) std::strncpy(m.fileName, fileName, sizeof m.fileName - 1);
    SendToAll(MSG_SET_SCENARIO, &m, sizeof m);
}

void MessageChat(const char* text, int senderSlot, int kind, int destination)
{
    if (!gNetworkGame || !NetworkOpen() || !text) return;
    ChatMsg m{};
    // The copy stops one byte short of the zeroed field, so long text is cut and still terminated.
    std::strncpy(m.text, text, sizeof m.text - 1);
    m.kind = uint8_t(kind);
    m.senderSlot = uint8_t(senderSlot);
    RecordMessage(MSG_CHAT, sizeof m, &m);
    SendGameMessage(destination, MSG_CHAT, sizeof m, 0, false, &m);
}

void MessageSellUnit(int player, int unitIx, int refund)
{
    SellUnitMsg m{uint8_t(player), int16_t(unitIx), int16_t(refund)};
    SendToAll(MSG_SELL_UNIT, &m, sizeof m);
}

void MessageSwapPlayers(int slotA, int slotB)
{
    SwapPlayersMsg m{uint8_t(slotA), uint8_t(slotB)};
    SendToAll(MSG_SWAP_PLAYERS, &m, sizeof m);
}

void MessageSetPrestige(int slot, int32_t percentage)
{
    SetPrestigeModMsg m{uint8_t(slot), percentage};
    SendToAll(MSG_SET_PRESTIGE_MOD, &m, sizeof m);
}

void MessagePlayerQuit(int slot, int leavesSession)
{
    PlayerQuitMsg m{uint8_t(slot), int32_t(leavesSession)};
    SendToAll(MSG_PLAYER_QUIT, &m, sizeof m);
}

void MessageTimeLimit(int minutes)
{
    // A negative number of minutes wraps to a large one, -1 to 65535, and is then refused by
    // VTimeLimit.
    TimeLimitMsg m{uint16_t(minutes)};
    SendToAll(MSG_TIME_LIMIT, &m, sizeof m);
}

void MessageAirMission(int player, int type, int cargoIx, int x, int y)
{
    AirMissionMsg m{};
    m.player = uint8_t(player);
    m.mission = type;
    m.x = int16_t(x);
    m.y = int16_t(y);
    m.cargoIx = int16_t(cargoIx);
    // The layer and the route are not parameters but are read from gAirLayer and gAirMissionRoute,
    // so both must be set for this mission before the call.
    m.airLayer = gAirLayer;
    CopyDice(&m.dice);
    m.entryX = gAirMissionRoute.entryX;
    m.entryY = gAirMissionRoute.entryY;
    m.exitX = gAirMissionRoute.exitX;
    m.exitY = gAirMissionRoute.exitY;
    SendToAll(MSG_AIR_MISSION, &m, sizeof m);
}

void MessageFireHiddenADA(int player, int unitIx, int recon)
{
    FireHiddenAdaMsg m{};
    m.player = int16_t(player);
    m.unitIx = int16_t(unitIx);
    // Any nonzero value becomes 1, since VHiddenAda accepts nothing but 0 and 1. A bare cast would
    // send 4 as 4, which is refused, and 256 as 0.
    m.flag = uint8_t(recon != 0);
    CopyDice(&m.dice);
    SendToAll(MSG_FIRE_HIDDEN_ADA, &m, sizeof m);
}

void MessageGoodTrigger(int x, int y, const UnitRecord* unit, int diceFollow)
{
    if (!unit) return;
    TriggerMsg m{};
    m.player = unit->player;
    m.unitIx = unit->unitIx;
    m.x = int16_t(x);
    m.y = int16_t(y);
    // Reduced to 0 or 1 for VTrigger, as with the flag in MessageFireHiddenADA.
    m.ownDice = uint8_t(diceFollow != 0);
    CopyDice(&m.dice);
    SendToAll(MSG_TRIGGER, &m, sizeof m);
}

void MessageDemolishBridge(const UnitRecord* unit, int column, int row)
{
    if (!unit) return;
    DemolishBridgeMsg m{unit->player, unit->unitIx, int16_t(column), int16_t(row)};
    SendToAll(MSG_DEMOLISH_BRIDGE, &m, sizeof m);
}

void MessageInRoom(int slot)
{
    // The range is tested before the cast to one byte: a slot of -1 would otherwise go out as 255,
    // the mark for having no slot.
    if (slot < 0 || slot >= NET_SLOTS) return;
    InRoomMsg m{uint8_t(slot)};
    SendToAll(MSG_IN_ROOM, &m, sizeof m);
}

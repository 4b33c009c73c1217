// Every game message: its payload, sender, validator and handler.
#include "network/Remote.h"

#include <cstdio>
#include <cstring>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "engine/ScreenState.h"
#include "engine/Sound.h"
#include "gamefile/Scenario.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "network/lobby.h"
#include "network/Mplay.h"
#include "network/Replay.h"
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
#include "shell/Forces.h"
#include "shell/Chat.h"
#include "shell/Mapclick.h"
#include "shell/Unitscrn.h"

namespace {

// Field numbers of the validators: a payload of the wrong size is field 100, the
// sender not owning the action field 101; otherwise the field's place in the payload.
constexpr int FAULT_SIZE = 100;
// Both codes lie above the highest field place a validator returns, which is 9, and 0 is left for
// a valid payload. ValidateGameMessage also returns this code when a machine other than the host
// sends a host message.
constexpr int FAULT_OWNER = 101;

// The payload is a plain byte buffer with no promised alignment, so the bytes are copied into a
// proper T. It reads sizeof(T) bytes unasked: the caller must know that the payload is that long,
// which is why the validators compare the size first and the handlers rely on them.
template <typename T> T Read(const uint8_t* payload)
{
    T v;
    std::memcpy(&v, payload, sizeof v);
    return v;
}

// Every sender: only while a network game runs on an open session.
void SendToAll(int type, const void* payload, int size)
{
    // Outside a network game this makes the senders do nothing, so their callers need not ask
    // first. It also means that a last message must go out before gNetworkGame is cleared or the
    // session closed.
    if (!gNetworkGame || !NetworkOpen()) return;
    RecordMessage(type, size, payload);
    SendGameMessage(NET_ALL_PLAYERS, type, size, 0, false, payload);
}

// Packed payload fields are reached by copying bytes, never through a reference.
void CopyDice(void* out)
{
    // The whole table is copied, whatever gDiceIndex stands at, because the receiver starts
    // reading at the top. The target must have room for DICE_BLOCK_SIZE bytes.
    std::memcpy(out, gDiceTable, DICE_BLOCK_SIZE);
}

// The receiving side of a dice record: the block becomes the table, read from the top.
void LoadDice(const void* dice, bool setFlags)
{
    std::memcpy(gDiceTable, dice, DICE_BLOCK_SIZE);
    // Without the rewind the replay would begin wherever the last use of the table stopped, and
    // the results would differ from the sender's.
    gDiceIndex = 0;
    // Callers pass false when the flags are not to be touched, as PlayAttackUnit does, which asks
    // for the replay by argument instead. Those that pass true must clear the replay flag
    // afterwards.
    if (setFlags) {
        gDiceReplay = 1;
        gDiceRecord = 0;
    }
}

// Ends a replay once its message is played, so later rolls are not taken from the received block.
// The table and its index stay as they are.
void ClearDiceFlags()
{
    gDiceReplay = 0;
    gDiceRecord = 0;
}

// The record a message names, when it holds a unit: in use, and its own player and
// index are its place in the table. A free record reads as player 0, unit 0, and the
// rules would act on that unit instead.
UnitRecord* LiveUnit(int player, int ix)
{
    UnitRecord* u = GetUnit(player, ix);
    // Null from GetUnit has to be tested first, as the other tests read the record. The last two
    // catch a record whose own player and index disagree with the place it was fetched from.
    if (!u || u->status == UNIT_STATUS_FREE || u->player != player || u->unitIx != ix)
        return nullptr;
    return u;
}
bool UnitOk(int player, int ix)
{
    return LiveUnit(player, ix) != nullptr;
}
bool SlotOk(int slot)
{
    // Besides judging the message, this guards the handlers' arrays: gMultiPlayerTable,
    // gPrestigeMod and gSeatInRoom are indexed with slots that passed here.
    return slot >= 0 && slot < NET_SLOTS;
}
bool HexOk(int x, int y)
{
    return IsHexOnMap(x, y);
}
bool EquipOk(int number)
{
    // There are two upper bounds: the table's capacity and the number of entries in use. Number 0
    // passes here, so VPurchase, which needs a real item, adds its own test for at least 1.
    return number >= 0 && number < MAX_EQUIPMENT && number < gEquipmentCount;
}
bool Flag(int v)
{
    // Flags travel as whole numbers, so a value such as 2 is possible on the wire and is refused
    // here, not read as true.
    return v == 0 || v == 1;
}

// Two snapshots restore the same: the unit's hex, facing, mounts, points, entrenchment
// and flags, and the capture with the hex record as it was. Where the sprite stood is
// drawing, not rules; the facing the snapshot keeps is the unit's own, alike on every
// machine.
bool SameMoveRestore(MoveUndoSnapshot a, MoveUndoSnapshot b)
{
    // Both snapshots were passed by value, so blanking fields here leaves gMoveUndo and the
    // message as they were.
    for (MoveUndoSnapshot* s : {&a, &b}) {
        s->objectX = s->objectY = 0;
        // Without a capture these fields have no meaning and may hold leftovers that differ
        // between machines. The captured field itself is not blanked, so a snapshot with a capture
        // never equals one without.
        if (!s->captured) {
            s->capturedX = s->capturedY = 0;
            s->capturePrestige = 0;
            s->capturedBefore = HexRecord{};
        }
    }
    // This compares raw bytes, so a new field of the snapshot counts at once. One that may rightly
    // differ between machines has to be blanked above, or honest take-backs will be refused.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void CloseUnitScreenIfUp()
{
    if (gGameMode == MODE_UNIT_INFO) CloseUnitScreen();
}

void CentreIfVisible(const UnitRecord* unit)
{
    // The view stays put for a unit the viewer cannot see; moving it would give away where the
    // hidden unit stands.
    if (IsUnitVisible(unit)) CenterViewOnHex(unit->x, unit->y);
}

// Terminates wire text at its last byte and checks it is a bare file name.
bool BareName(const char* field, size_t size, char* out)
{
    // The out buffer must hold size bytes. A field filled to the end has no terminator, so its
    // last character is given up for one before the name is tested as a string.
    std::memcpy(out, field, size);
    out[size - 1] = 0;
    return IsBareFileName(out);
}

// --- Validators: 0 when the payload may be played -----------------------------------

int VStart(const uint8_t* p, int size, uint8_t)
{
    // The payload is the player table followed by the file name without a terminator, so its
    // length varies. At least one byte of name is required, hence the refusal of an exact table
    // size too.
    if (size <= START_TABLE_SIZE) return FAULT_SIZE;
    char name[START_NAME_MAX + 1] = {};
    // A longer name is cut to START_NAME_MAX. The buffer is one byte larger and zeroed, so the cut
    // name still ends properly.
    const int n = std::min(size - START_TABLE_SIZE, START_NAME_MAX);
    std::memcpy(name, p + START_TABLE_SIZE, size_t(n));
    if (!IsBareFileName(name)) return 2;
    for (int s = 0; s < MAX_PLAYERS; ++s) {
        PlayerRecord r;
        // Sides are limited to 0 and 1 because later code reckons the opponent as 1 - side, as
        // PlayPlayerQuit does; a side of 2 would give -1.
        std::memcpy(&r, p + s * sizeof(PlayerRecord), sizeof r);
        if (!Flag(r.active) || !Flag(r.computer) || r.side > 1) return 1;
    }
    return 0;
}

int VMove(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(MoveUnitMsg))) return FAULT_SIZE;
    const auto m = Read<MoveUnitMsg>(p);
    if (!SlotOk(m.player)) return 1;
    // The range test comes first so that a nonsense player number is reported as field 1, and a
    // valid number that is not the sender's as a fault of ownership. The other validators of
    // player actions keep the same order.
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    // The hex need only be on the map. Whether the unit can reach it is left to the move itself,
    // which PlayMoveUnitMsg runs on a freshly filled movement map.
    if (!HexOk(m.x, m.y)) return 3;
    return 0;
}

int VEndTurn(const uint8_t*, int size, uint8_t slot)
{
    if (size != DICE_BLOCK_SIZE) return FAULT_SIZE;
    // The payload names no player, so the sender's slot is held against the player on turn on this
    // machine.
    if (slot != gCurrentPlayer) return FAULT_OWNER;
    return 0;
}

int VAttack(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(AttackUnitMsg))) return FAULT_SIZE;
    const auto m = Read<AttackUnitMsg>(p);
    if (!SlotOk(m.attackerPlayer)) return 1;
    // Ownership is asked of the attacker alone; the defender may be another player's unit. In a
    // reaction attack the mover is entered as the attacker, so that message has to come from the
    // mover's machine.
    if (m.attackerPlayer != slot) return FAULT_OWNER;
    if (!UnitOk(m.attackerPlayer, m.attackerIx)) return 2;
    if (!SlotOk(m.defenderPlayer)) return 3;
    // The codes go from 4 to 6 because the dice block between these fields has no test of its own.
    if (!UnitOk(m.defenderPlayer, m.defenderIx)) return 4;
    if (m.range < 0 || m.range > 99) return 6;
    if (!Flag(m.ambush)) return 7;
    if (!Flag(m.verbose)) return 8;
    if (m.kind > ATTACK_REACTION) return 9;
    return 0;
}

int VSeed(const uint8_t*, int size, uint8_t)
{
    // The four bytes may hold any number, so the length is all there is to test.
    return size == 4 ? 0 : FAULT_SIZE;
}

int VChangeMount(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(ChangeMountMsg))) return FAULT_SIZE;
    const auto m = Read<ChangeMountMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    // The slot becomes an index into the unit's equipIds in PlayChangeMount, where 0 and 1 are the
    // places a message may change.
    if (m.slot > 1) return 3;
    if (!EquipOk(m.equipment)) return 4;
    return 0;
}

int VDisembark(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(DisembarkMsg))) return FAULT_SIZE;
    const auto m = Read<DisembarkMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!HexOk(m.x, m.y)) return 3;
    return 0;
}

// Shared by the messages that carry just a player and a unit: embarking, picking up and, through
// VSupply, resupply. It settles that the unit exists and is the sender's; whether the action is
// allowed is decided when it is played.
int VUnitRef(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(UnitRefMsg))) return FAULT_SIZE;
    const auto m = Read<UnitRefMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    return 0;
}

int VPurchase(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(PurchaseMsg))) return FAULT_SIZE;
    const auto m = Read<PurchaseMsg>(p);
    // Equipment 0 passes EquipOk but cannot be bought, so the lower bound is tested here.
    if (m.equipment < 1 || !EquipOk(m.equipment)) return 1;
    if (!SlotOk(m.player)) return 2;
    if (m.player != slot) return FAULT_OWNER;
    if (!Flag(m.flag4)) return 5;
    if (m.grade < 0 || m.grade > 2) return 6;
    return 0;
}

int VPlace(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(PlaceUnitMsg))) return FAULT_SIZE;
    const auto m = Read<PlaceUnitMsg>(p);
    if (!HexOk(m.x, m.y)) return 1;
    if (!SlotOk(m.player)) return 3;
    if (m.player != slot) return FAULT_OWNER;
    // The sender masks the facing to four bits, which can still exceed the number of facings, so
    // the value is held against gFacingCount before it is written to the unit.
    if (m.facing >= gFacingCount) return 8;
    // Only a unit that waits to be placed by hand, on a hex the rules give it; the
    // sender's skip-test byte is not taken.
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u || u->status != UNIT_STATUS_WAITING || u->arrivalTurn != 0) return 4;
    // This test needs a live, waiting unit, so it comes last. A hex the rules do not give is
    // reported as field 1, the same code as a hex off the map.
    if (!CanPlaceReceivedUnit(m.x, m.y, u)) return 1;
    return 0;
}

int VReplacements(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(ReplacementsMsg))) return FAULT_SIZE;
    const auto m = Read<ReplacementsMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u) return 4;
    // The men, the experience and the cost are this machine's own reckoning of the
    // rules, on a copy: the reckoning may lower a stale maximum, which the play does.
    UnitRecord probe = *u;
    // The cheap question comes before the reckoning: a unit that cannot be reinforced is refused
    // as field 4, whatever numbers the message claims.
    if (!CanReinforceUnit(&probe)) return 4;
    uint16_t experience = 0, cost = 0;
    const uint8_t n = ComputeReinforcement(&probe, 0, experience, cost, false);
    // The three numbers must match exactly. If the sender claims 3 men and this machine reckons 2,
    // the message is refused as field 2 and nothing has changed, as the reckoning ran on the copy.
    if (m.strengthAdded != n) return 2;
    // Experience and cost travel as signed 16-bit numbers. Casting back restores large values:
    // 40000 is sent as -25536 and reads as 40000 again.
    if (uint16_t(m.experience) != experience) return 3;
    if (uint16_t(m.cost) != cost) return 5;
    return 0;
}

int VDestroy(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(DestroyUnitMsg))) return FAULT_SIZE;
    const auto m = Read<DestroyUnitMsg>(p);
    if (!SlotOk(m.player)) return 1;
    // Only the roster's disbanding sends it: the player on turn's own unit. Losses in
    // combat and captures each machine works out from the attack itself.
    if (m.player != slot) return FAULT_OWNER;
    if (!MayDisbandUnit(LiveUnit(m.player, m.unitIx))) return 2;
    return 0;
}

int VSetActive(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(SetActiveUnitMsg))) return FAULT_SIZE;
    const auto m = Read<SetActiveUnitMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!Flag(m.redraw)) return 3;
    return 0;
}

int VAbortMove(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(AbortMoveMsg))) return FAULT_SIZE;
    const auto m = Read<AbortMoveMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    // The move taken back is the one this machine played last for the unit on turn,
    // under the same test the undo button has; the snapshot must be the one this
    // machine took of it.
    if (!MayTakeBackMove(LiveUnit(m.player, m.unitIx))) return 2;
    // The snapshot is taken out of the message into a local of its own before its fields are used,
    // in keeping with the rule for packed payloads.
    const MoveUndoSnapshot u = m.undo;
    // Since the two snapshots must restore the same, taking over the sender's in PlayAbortMove can
    // change no more than the sprite position and, without a capture, the idle capture fields.
    if (!HexOk(u.x, u.y) || !SameMoveRestore(u, gMoveUndo)) return 3;
    return 0;
}

int VSetPlayer(const uint8_t* p, int size, uint8_t)
{
    if (size != int(sizeof(SetPlayerMsg))) return FAULT_SIZE;
    const auto m = Read<SetPlayerMsg>(p);
    if (!SlotOk(m.slot)) return 1;
    if (m.count < 1 || m.count > NET_SLOTS) return 2;
    // An id of 0 stands for nobody, just as ValidateGameMessage treats a host id of 0 as no host
    // known.
    if (m.playerId == 0) return 3;
    return 0;
}

int VSetAllPlayers(const uint8_t* p, int size, uint8_t)
{
    if (size != int(sizeof(SetAllPlayersMsg))) return FAULT_SIZE;
    const auto m = Read<SetAllPlayersMsg>(p);
    for (int s = 0; s < NET_SLOTS; ++s) {
        const SetAllPlayersEntry& e = m.entries[s];
        // The fault code names the entry: a bad entry for slot 2 is reported as 3. An unused entry
        // is not looked at further, so its id and number may hold anything.
        if (e.used != 0 && e.used != 1) return 1 + s;
        if (e.used && (e.playerId == 0 || e.number < 0)) return 1 + s;
    }
    return 0;
}

int VSetScenario(const uint8_t* p, int size, uint8_t)
{
    if (size != int(sizeof(SetScenarioMsg))) return FAULT_SIZE;
    char name[sizeof(SetScenarioMsg)];
    // The whole payload is the name field. The buffer is as large as the message, and BareName
    // writes the terminator into its last byte.
    return BareName(reinterpret_cast<const char*>(p), sizeof name, name) ? 0 : 1;
}

int VChat(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(ChatMsg))) return FAULT_SIZE;
    const auto m = Read<ChatMsg>(p);
    // A joiner writes before the host's table gives it a slot: 255 then.
    if (m.senderSlot != slot && !(m.senderSlot == NO_SLOT)) return FAULT_OWNER;
    return 0;
}

int VIncCounter(const uint8_t* p, int size, uint8_t)
{
    if (size != 1) return FAULT_SIZE;
    return p[0] <= 4 ? 0 : 1;
}

int VResend(const uint8_t* p, int size, uint8_t)
{
    if (size != int(sizeof(ResendMsg))) return FAULT_SIZE;
    const auto m = Read<ResendMsg>(p);
    // Message numbers are counted from 1. The requester's slot is not compared with the sender's,
    // in line with ValidateGameMessage, which lets a resend request through from a sender without
    // a slot.
    if (m.number < 1) return 1;
    if (!SlotOk(m.requesterSlot)) return 2;
    return 0;
}

int VSell(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(SellUnitMsg))) return FAULT_SIZE;
    const auto m = Read<SellUnitMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    // Only a unit the purchase screen lists (one that waits to be placed by hand) is
    // sold, and for what the rules give.
    const UnitRecord* u = LiveUnit(m.player, m.unitIx);
    if (!u || u->status != UNIT_STATUS_WAITING || u->arrivalTurn != 0) return 2;
    // The claimed refund is compared as an unsigned number, as in VReplacements. It is a check and
    // no more: PlaySellUnit pays what this machine reckons.
    if (uint16_t(m.refund) != WaitingUnitRefund(u)) return 3;
    return 0;
}

int VSwap(const uint8_t* p, int size, uint8_t)
{
    if (size != int(sizeof(SwapPlayersMsg))) return FAULT_SIZE;
    const auto m = Read<SwapPlayersMsg>(p);
    if (!SlotOk(m.slotA)) return 1;
    if (!SlotOk(m.slotB)) return 2;
    return 0;
}

int VPrestige(const uint8_t* p, int size, uint8_t)
{
    if (size != int(sizeof(SetPrestigeModMsg))) return FAULT_SIZE;
    const auto m = Read<SetPrestigeModMsg>(p);
    if (!SlotOk(m.slot)) return 1;
    // The modifier is a percentage from 0 to 500, and PlaySetPrestige stores it unchanged.
    if (m.percentage < 0 || m.percentage > 500) return 2;
    return 0;
}

int VQuit(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(PlayerQuitMsg))) return FAULT_SIZE;
    const auto m = Read<PlayerQuitMsg>(p);
    if (!SlotOk(m.slot)) return 1;
    if (m.slot != slot) return FAULT_OWNER;
    // The field is wider than the byte it ends up in. PlayPlayerQuit narrows it to gSessionLost,
    // where 256 would turn into 0, so nothing but 0 and 1 is let through.
    if (m.leavesSession != 0 && m.leavesSession != 1) return 2;
    return 0;
}

int VTimeLimit(const uint8_t* p, int size, uint8_t)
{
    if (size != int(sizeof(TimeLimitMsg))) return FAULT_SIZE;
    // This is the limit the game room keeps as TIME_LIMIT_MAX. The minutes are unsigned, so a
    // negative number on the sender's side arrives as a large one (-1 as 65535) and fails the same
    // test.
    return Read<TimeLimitMsg>(p).minutes <= 59 ? 0 : 1;
}

int VReceipt(const uint8_t* p, int size, uint8_t)
{
    if (size != int(sizeof(ReceiptMsg))) return FAULT_SIZE;
    return SlotOk(Read<ReceiptMsg>(p).slot) ? 0 : 1;
}

int VAirMission(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(AirMissionMsg))) return FAULT_SIZE;
    const auto m = Read<AirMissionMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (m.mission < AIR_MISSION_RECON || m.mission > AIR_MISSION_COVER) return 2;
    if (!HexOk(m.x, m.y)) return 3;
    // A cargo of -1 means the mission carries no unit. Otherwise the cargo must be a live unit of
    // the acting player, as it is looked up under his number.
    if (m.cargoIx != -1 && !UnitOk(m.player, m.cargoIx)) return 5;
    if (!Flag(m.airLayer)) return 6;
    // The route's ends are tested like the target because PlayAirMission fixes the flight to them
    // and does not work out its own.
    if (!HexOk(m.entryX, m.entryY)) return 8;
    if (!HexOk(m.exitX, m.exitY)) return 9;
    return 0;
}

int VHiddenAda(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(FireHiddenAdaMsg))) return FAULT_SIZE;
    const auto m = Read<FireHiddenAdaMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    // PlayFireHiddenADA makes this player and unit the current ones, so both must be known to be
    // real and the sender's before it runs.
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!Flag(m.flag)) return 3;
    return 0;
}

int VTrigger(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(TriggerMsg))) return FAULT_SIZE;
    const auto m = Read<TriggerMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!HexOk(m.x, m.y)) return 3;
    // The flag decides whether the dice block that comes with the message is used, so it must be a
    // plain yes or no.
    if (!Flag(m.ownDice)) return 5;
    return 0;
}

int VDemolish(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(DemolishBridgeMsg))) return FAULT_SIZE;
    const auto m = Read<DemolishBridgeMsg>(p);
    if (!SlotOk(m.player)) return 1;
    if (m.player != slot) return FAULT_OWNER;
    if (!UnitOk(m.player, m.unitIx)) return 2;
    if (!HexOk(m.column, m.row)) return 3;
    return 0;
}

int VInRoom(const uint8_t* p, int size, uint8_t slot)
{
    if (size != int(sizeof(InRoomMsg))) return FAULT_SIZE;
    const auto m = Read<InRoomMsg>(p);
    if (!SlotOk(m.slot)) return 1;
    if (m.slot != slot) return FAULT_OWNER;
    return 0;
}

int VSupply(const uint8_t* p, int size, uint8_t slot)
{
    // Supply carries the same player and unit as VUnitRef tests, so the check is handed on whole.
    return VUnitRef(p, size, slot);
}

// --- Handlers -------------------------------------------------------------------------

UnitRecord* Unit(int player, int ix)
{
    // Handlers look the unit up anew and do not count on the validator's answer: if the record is
    // free by the time the message is played, they get null and return false without acting.
    return LiveUnit(player, ix);
}

bool PlayStartMsg(int size, const uint8_t* p)
{
    // The test is needed here as well: with a shorter payload the length copied below would be
    // negative, and the cast to size_t would make it enormous.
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
        // The order matters: SendToAll drops messages once gNetworkGame is 0 or the session is
        // closed, so the quit must go out before the lines below.
        MessagePlayerQuit(gMyPlayerSlot, 1);
        gNetworkGame = 0;
        gSessionLost = 1;
        CloseNetworkSession();
        SetGameMode(MODE_START_MENU, 1);
        // The mode is changed first, so the notice stands over the start menu and not over the
        // room that has just been left.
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
    // The host's player table is copied after the scenario is loaded, so its seats and settings
    // replace whatever the loading put there. Play starts last, with the table complete.
    std::memcpy(gPlayerTable, p, START_TABLE_SIZE);
    TakeSeatsOutOfRoom();
    StartScenarioPlay(true, 1);
    return true;
}

bool PlayMoveUnitMsg(int, const uint8_t* p)
{
    const auto m = Read<MoveUnitMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    CloseUnitScreenIfUp();
    // The path is found on the mover's own movement map. A person's move comes after his
    // selection, which filled it here too; the computer's comes alone, and the map left
    // from the last selection would give another path, and other hexes spotted.
    FillMoveMaps(u, 255, 255);
    // A result of 0 means the move did not take place, and the handler then reports the message as
    // not played.
    return MoveUnitComplete(u, m.x, m.y, NO_MESSAGE, FROM_MESSAGE) != 0;
}

bool PlayEndTurn(int, const uint8_t* p)
{
    // The dice and the replay flag must be in place before the turn ends, so that what is rolled
    // while ending it comes out as on the sender's machine.
    LoadDice(p, true);
    // The chat is put away before the turn changes hands. An open chat window is toggled shut; a
    // text entry without it is cancelled and marked to open again.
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
    // LoadDice set both flags, but just the replay is ended here; gDiceRecord stays as
    // EndPlayerTurn leaves it.
    gDiceReplay = 0;
    return true;
}

bool PlayAttackUnit(int, const uint8_t* p)
{
    const auto m = Read<AttackUnitMsg>(p);
    UnitRecord* attacker = Unit(m.attackerPlayer, m.attackerIx);
    UnitRecord* defender = Unit(m.defenderPlayer, m.defenderIx);
    // Both units are needed. The test comes before the dice are loaded, so a message that cannot
    // be played leaves the dice table alone.
    if (!attacker || !defender) return false;
    // The flags are not set here because PerformAttack is told to replay through its REPLAY_DICE
    // argument.
    LoadDice(&m.dice, false);
    CloseUnitScreenIfUp();
    switch (m.kind) {
    case ATTACK_REACTION:
        // The mover is the attacker; the reacting unit is marked as having fired.
        ReactionAttack(attacker, defender, FROM_MESSAGE);
        break;
    default:
        // A refused attack is logged, yet the handler goes on, tidies up and reports the message
        // as played.
        if (!PerformAttack(attacker, defender, uint16_t(m.range), m.ambush ? AMBUSH : NO_AMBUSH,
                           RESOLVE, m.verbose ? VERBOSE : QUIET, REPLAY_DICE, FROM_MESSAGE))
            DebugLog("Network: a received attack was refused\n");
        // An attack made by a click also ends the attacker's action. The attacker may have been
        // lost in the fight, and then there is no unit on the map whose action could end.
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
    // Taking over the host's seed lets the machines draw the same random numbers from here on. The
    // line and file tell SetRandomSeed where the call came from.
    SetRandomSeed(Read<int32_t>(p), __LINE__, __FILE__);
    return true;
}

bool PlayChangeMount(int, const uint8_t* p)
{
    const auto m = Read<ChangeMountMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    // Decided once, before the equipment changes. The view follows a visible unit, except another
    // side's unit while fog of war is on: with fog an enemy's change of mount goes unshown,
    // without fog it is centred and redrawn.
    const bool centre = IsUnitVisible(u) && !(u->side != gViewerSide && gFogOfWar);
    if (centre) CenterViewOnHex(u->x, u->y);
    // The new equipment is stored first, since SwitchUnitEquipment is given just the slot and has
    // to find the item in the unit.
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
    const auto m = Read<DisembarkMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    // The view is centred before the action, while the unit's record still holds the hex it starts
    // from.
    CentreIfVisible(u);
    return DisembarkUnit(u, m.x, m.y, FROM_MESSAGE);
}

bool PlayEmbark(int, const uint8_t* p)
{
    const auto m = Read<UnitRefMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    CentreIfVisible(u);
    return EmbarkUnit(u, FROM_MESSAGE);
}

bool PlaySupply(int, const uint8_t* p)
{
    const auto m = Read<UnitRefMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    CentreIfVisible(u);
    ResupplyUnit(u, FROM_MESSAGE);
    return true;
}

bool PlayPurchase(int, const uint8_t* p)
{
    const auto m = Read<PurchaseMsg>(p);
    // The request starts out zeroed and is filled field by field. Setting fromMessage marks it as
    // a received purchase, as FROM_MESSAGE does in the other handlers.
    PurchaseRequest r{};
    r.equipment = uint16_t(m.equipment);
    r.player = uint16_t(m.player);
    r.attachment1 = m.attachment1;
    r.attachment2 = m.attachment2;
    r.flag4 = m.flag4;
    r.grade = m.grade;
    r.fromMessage = 1;
    // A negative result means nothing was bought; 0 counts as success.
    return BuyUnit(r) >= 0;
}

bool PlayPlaceUnit(int, const uint8_t* p)
{
    const auto m = Read<PlaceUnitMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    if (IsUnitVisible(u)) {
        // The view goes to the hex in the message, because the unit itself still waits off the
        // map.
        CenterViewOnHex(m.x, m.y);
        InvalidateScreen(0);
    }
    // Placed from the sender's deployment panel in play, as the sender readied it.
    ReadyUnitForPlacing(u, true);
    // The facing the placing player gave it (this machine's own deployment facing is
    // another player's choice).
    u->facing = m.facing;
    // The placement test is skipped because VPlace has already put the hex to
    // CanPlaceReceivedUnit.
    const bool placed = PlaceUnit(m.x, m.y, u, SKIP_TEST, NO_MESSAGE, SPOT_AROUND);
    // After a placement the player on turn has his units' surroundings spotted again, and then
    // both sides' views of the enemy are brought up to date. The check of gCurrentPlayer guards
    // the index into gUnits, and units still waiting are passed over because they stand on no hex.
    if (placed && IsValidPlayer(gCurrentPlayer)) {
        for (UnitRecord& v : gUnits[gCurrentPlayer])
            if (v.status > UNIT_STATUS_WAITING)
                SpotAround(GetSpottingRange(&v, false), v.x, v.y, v.side, 2, nullptr, v.level);
        UpdateEnemySpotted(0);
        UpdateEnemySpotted(1);
    }
    RebuildUnitMap();
    DrawMapObjects(0, 1);
    return placed;
}

bool PlayPickUpUnit(int, const uint8_t* p)
{
    const auto m = Read<UnitRefMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    // A refused pick-up returns before the unit map is rebuilt.
    if (!PickUpUnit(u, FROM_MESSAGE)) return false;
    RebuildUnitMap();
    DrawMapObjects(0, 1);
    return true;
}

bool PlayReplacement(int, const uint8_t* p)
{
    const auto m = Read<ReplacementsMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    CentreIfVisible(u);
    // The rules' own reckoning, which the validation found equal to the message's: it
    // also lowers a stale maximum as it did on the acting machine.
    ReinforceUnit(u, FROM_MESSAGE);
    return true;
}

bool PlayDestroyUnit(int, const uint8_t* p)
{
    const auto m = Read<DestroyUnitMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    // The removal is played without animation, whatever the message's animate byte says.
    RemoveUnit(u, NO_ANIMATION, FROM_MESSAGE);
    return true;
}

bool PlaySetActive(int, const uint8_t* p)
{
    const auto m = Read<SetActiveUnitMsg>(p);
    const bool ok =
        SetUnitActive(m.player, m.unitIx, m.redraw ? SCROLL_TO_UNIT : KEEP_VIEW, FROM_MESSAGE) != 0;
    // The screen is marked for redrawing whether or not the unit could be made active; the result
    // is kept and returned afterwards.
    InvalidateScreen(0);
    return ok;
}

bool PlayAbortMove(int, const uint8_t* p)
{
    const auto m = Read<AbortMoveMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    // UndoMove is handed the unit but no snapshot, so the one to restore has to be in gMoveUndo
    // before the call.
    gMoveUndo = m.undo;
    return UndoMove(u, FROM_MESSAGE);
}

bool PlaySetPlayer(int, const uint8_t* p)
{
    const auto m = Read<SetPlayerMsg>(p);
    char name[PLAYER_NAME_SIZE];
    std::memcpy(name, m.name, sizeof name);
    name[PLAYER_NAME_SIZE - 1] = 0;
    SetMultiPlayerUsed(m.slot, m.playerId, name, FROM_MESSAGE);
    // The host's count is set after the slot is filled, so it has the last word over the number of
    // players.
    gNumPlayersInGame = m.count;
    // Messages held back are played once the new player has his slot and the count is right;
    // earlier, their sender might not be known yet.
    ReplayWaitingMessages();
    return true;
}

bool PlaySetAllPlayers(int, const uint8_t* p)
{
    const auto m = Read<SetAllPlayersMsg>(p);
    // The count is built up again from the used entries, since the message carries no total.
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
        // A machine finds its own seat by its player id. For that entry the number says how far
        // its own sending has been counted; for the others it says how far their messages have
        // been received. Mixing the two up would upset the numbering on both sides.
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
    // The call is repeated for its copy as much as for its test: it fills name with the terminated
    // text that the next line uses.
    if (!BareName(reinterpret_cast<const char*>(p), sizeof name, name)) return false;
    return SelectMultiScenarioByName(name);
}

bool PlayChat(int, const uint8_t* p)
{
    const auto m = Read<ChatMsg>(p);
    char text[sizeof m.text];
    std::memcpy(text, m.text, sizeof text);
    text[sizeof text - 1] = 0;
    // The kind decides where the line goes: 5 to the chat of a running game, 19 to the general
    // chat lines.
    if (m.kind == 5) {
        // A line of a game's chat that reaches the room was said in a game already over.
        if (InGameRoom()) return false;
        return AddInGameChatLine(text, m.senderSlot, true) != 0;
    }
    if (m.kind == 19) {
        AddChatLine(text, m.senderSlot);
        return true;
    }
    // A chat of another kind shows nothing but still counts as played.
    return true;
}

bool PlayIncCounter(int, const uint8_t*)
{
    // The value has no effect here; the message is simply accepted as played.
    return true;
}

bool PlaySellUnit(int, const uint8_t* p)
{
    const auto m = Read<SellUnitMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    // The refund is reckoned while the unit still exists, since it is worked out from the unit's
    // record. The unit then leaves the placing table, the prestige is paid, and the record itself
    // is given up last.
    const uint16_t refund = WaitingUnitRefund(u);
    RemoveFromPlaceTable(m.unitIx);
    if (refund > 0) ChangePrestige(refund, m.player, 0);
    RemoveUnit(u, NO_ANIMATION, FROM_MESSAGE);
    return true;
}

bool PlaySwapPlayer(int, const uint8_t* p)
{
    const auto m = Read<SwapPlayersMsg>(p);
    SwapMultiPlayer(m.slotA, m.slotB, FROM_MESSAGE);
    return true;
}

bool PlaySetPrestige(int, const uint8_t* p)
{
    const auto m = Read<SetPrestigeModMsg>(p);
    gPrestigeMod[m.slot] = m.percentage;
    InvalidateScreen(0);
    return true;
}

bool PlayPlayerQuit(int, const uint8_t* p)
{
    const auto m = Read<PlayerQuitMsg>(p);
    char text[256];
    // The text is put together first, because the name comes from the slot, which may be freed
    // further down.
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
            // Returning here skips the closing of the session at the end, as the room goes on
            // without the player.
            return true;
        }
    } else {
        gSessionLost = uint8_t(m.leavesSession);
        const int side = gPlayerTable[m.slot].side;
        // The side that stays wins: if side 0 quits, the result is forced to 1 - 0 = 1. The forced
        // result holds just for the call that ends the scenario and is set back to 255 after it,
        // so it cannot decide a later game.
        gForcedResult[0] = uint8_t(1 - side);
        gForcedResult[1] = 0;
        EndScenarioForSide(1 - side);
        gForcedResult[0] = 255;
        // The notice stands over the result it brought, not under it.
        ShowMessage(text);
    }
    // Reached when the host left the room or when a player in a running game also left the
    // session. The session is closed last, after the names and notices have been dealt with.
    if (gSessionLost) CloseNetworkSession();
    return true;
}

bool PlayTimeLimit(int, const uint8_t* p)
{
    gTimeLimit = int16_t(Read<TimeLimitMsg>(p).minutes);
    return true;
}

bool PlayAirMission(int, const uint8_t* p)
{
    const auto m = Read<AirMissionMsg>(p);
    LoadDice(&m.dice, true);
    UnitRecord* cargo = m.cargoIx >= 0 ? Unit(m.player, m.cargoIx) : nullptr;
    // The layer this player is looking at is kept aside, because the mission has to be flown with
    // the sender's layer. It is put back once the flight is over.
    const uint8_t layer = gAirLayer;
    gAirLayer = m.airLayer;
    // The path the acting machine flew, whatever this machine's view shows.
    gAirMissionRoute.entryX = m.entryX;
    gAirMissionRoute.entryY = m.entryY;
    gAirMissionRoute.exitX = m.exitX;
    gAirMissionRoute.exitY = m.exitY;
    // The fixed mark must cover both calls below and be lifted straight after, or the next mission
    // on this machine would fly this route as well.
    gAirMissionRoute.fixed = 1;
    // The mission and its cargo are set up first; the flight to the target hex follows as a second
    // step.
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
    const auto m = Read<FireHiddenAdaMsg>(p);
    LoadDice(&m.dice, false);
    // FireHiddenADA is told neither player nor unit, so the message's are made the current ones
    // before the call.
    gCurrentPlayer = m.player;
    gActiveUnit = m.unitIx;
    FireHiddenADA(m.flag != 0, FROM_MESSAGE);
    return true;
}

bool PlayGoodTrigger(int, const uint8_t* p)
{
    const auto m = Read<TriggerMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    // When the sender did not mark the dice as the trigger's own, the block that came along is
    // ignored and the table stays as it was. The flags are cleared below in either case.
    if (m.ownDice) LoadDice(&m.dice, true);
    RunCaptureTrigger(m.x, m.y, u, FROM_MESSAGE);
    ClearDiceFlags();
    return true;
}

bool PlayInRoom(int, const uint8_t* p)
{
    gSeatInRoom[Read<InRoomMsg>(p).slot] = 1;
    // The seat's mark is shown on screen, so the change asks for a redraw.
    gRedrawAll = 1;
    return true;
}

bool PlayDemolishBridge(int, const uint8_t* p)
{
    const auto m = Read<DemolishBridgeMsg>(p);
    UnitRecord* u = Unit(m.player, m.unitIx);
    if (!u) return false;
    return DemolishBridge(u, m.column, m.row, FROM_MESSAGE) != 0;
}

} // namespace

// The message number is the index, so the rows must stay in the order of the MSG_ numbers; a row
// out of place would send payloads to the wrong handler. Each holds the payload size, who may send
// it, its validator and its handler. MSG_START has size 0 because its length depends on the file
// name; MSG_END_OF_TURN has 400, one bare dice block. The validators test the size themselves and
// do not read this column.
const MessageTypeInfo gMessageTypes[GAME_MESSAGE_TYPES] = {
    /* MSG_START            */ {0, OWNER_HOST, VStart, PlayStartMsg},
    /* MSG_MOVE_UNIT        */ {8, OWNER_ACTOR, VMove, PlayMoveUnitMsg},
    /* MSG_END_OF_TURN      */ {400, OWNER_ACTOR, VEndTurn, PlayEndTurn},
    /* MSG_ATTACK_UNIT      */ {411, OWNER_ACTOR, VAttack, PlayAttackUnit},
    /* MSG_SET_SEED         */ {4, OWNER_HOST, VSeed, PlaySetSeed},
    /* MSG_CHANGE_MOUNT     */ {6, OWNER_ACTOR, VChangeMount, PlayChangeMount},
    /* MSG_DISEMBARK        */ {7, OWNER_ACTOR, VDisembark, PlayDisembark},
    /* MSG_EMBARK           */ {3, OWNER_ACTOR, VUnitRef, PlayEmbark},
    /* MSG_SUPPLY           */ {3, OWNER_ACTOR, VSupply, PlaySupply},
    /* MSG_PURCHASE         */ {9, OWNER_ACTOR, VPurchase, PlayPurchase},
    /* MSG_PLACE_UNIT       */ {9, OWNER_ACTOR, VPlace, PlayPlaceUnit},
    /* MSG_PICKUP_UNIT      */ {3, OWNER_ACTOR, VUnitRef, PlayPickUpUnit},
    /* MSG_REPLACEMENTS     */ {8, OWNER_ACTOR, VReplacements, PlayReplacement},
    /* MSG_DESTROY_UNIT     */ {4, OWNER_ACTOR, VDestroy, PlayDestroyUnit},
    /* MSG_SET_ACTIVE_UNIT  */ {4, OWNER_ACTOR, VSetActive, PlaySetActive},
    /* MSG_ABORT_MOVE       */ {39, OWNER_ACTOR, VAbortMove, PlayAbortMove},
    /* MSG_SET_PLAYER       */ {40, OWNER_HOST, VSetPlayer, PlaySetPlayer},
    /* MSG_SET_ALL_PLAYERS  */ {170, OWNER_HOST, VSetAllPlayers, PlaySetAllPlayers},
    /* MSG_SET_SCENARIO     */ {30, OWNER_HOST, VSetScenario, PlaySetScenario},
    /* MSG_CHAT             */ {102, OWNER_ANY, VChat, PlayChat},
    /* MSG_INC_COUNTER      */ {1, OWNER_ANY, VIncCounter, PlayIncCounter},
    /* MSG_RESEND           */ {5, OWNER_ANY, VResend, PlayResend},
    /* MSG_SELL_UNIT        */ {5, OWNER_ACTOR, VSell, PlaySellUnit},
    /* MSG_SWAP_PLAYERS     */ {2, OWNER_HOST, VSwap, PlaySwapPlayer},
    /* MSG_SET_PRESTIGE_MOD */ {5, OWNER_HOST, VPrestige, PlaySetPrestige},
    /* MSG_PLAYER_QUIT      */ {5, OWNER_ANY, VQuit, PlayPlayerQuit},
    /* MSG_TIME_LIMIT       */ {2, OWNER_HOST, VTimeLimit, PlayTimeLimit},
    /* MSG_RECEIPT          */ {5, OWNER_ANY, VReceipt, PlayReceipt},
    /* MSG_AIR_MISSION      */ {420, OWNER_ACTOR, VAirMission, PlayAirMission},
    /* MSG_FIRE_HIDDEN_ADA  */ {405, OWNER_ACTOR, VHiddenAda, PlayFireHiddenADA},
    /* MSG_TRIGGER          */ {409, OWNER_ACTOR, VTrigger, PlayGoodTrigger},
    /* MSG_DEMOLISH_BRIDGE  */ {7, OWNER_ACTOR, VDemolish, PlayDemolishBridge},
    /* MSG_IN_ROOM          */ {1, OWNER_ACTOR, VInRoom, PlayInRoom},
};

int ValidateGameMessage(int type, const uint8_t* payload, int size, uint8_t senderSlot,
                        int32_t senderId)
{
    // Types outside the table have no handler: numbered and receipted, nothing else.
    if (type < 0 || type >= GAME_MESSAGE_TYPES) return 0;
    const MessageTypeInfo& t = gMessageTypes[type];
    // A host message counts only when the sender's id is the known host's. While the host's id is
    // still 0 it is refused, even from a sender whose id is 0 as well.
    if (t.owner == OWNER_HOST && (senderId != gHostPlayerId || gHostPlayerId == 0))
        return FAULT_OWNER;
    if (t.owner == OWNER_ACTOR && senderSlot == NO_SLOT) return FAULT_OWNER;
    // After the two tests above, this one concerns messages open to everybody. A sender without a
    // slot may still send receipts and ask for resends: a chat from him is refused before VChat
    // sees it, while a resend request goes on to VResend.
    if (t.owner != OWNER_HOST && senderSlot == NO_SLOT && type != MSG_RECEIPT && type != MSG_RESEND)
        return FAULT_OWNER;
    return t.validate(payload, size, senderSlot);
}

bool DispatchGameMessage(int type, int size, const uint8_t* payload)
{
    // A type outside the table passes ValidateGameMessage with 0 but is reported here as not
    // played. The test also keeps the number within the table.
    if (type < 0 || type >= GAME_MESSAGE_TYPES) return false;
    return gMessageTypes[type].play(size, payload);
}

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
    // The receivers refuse a name that is not a bare file name, so such a start is not sent at
    // all.
    if (!IsBareFileName(fileName)) return;
    uint8_t payload[START_TABLE_SIZE + START_NAME_MAX] = {};
    std::memcpy(payload, gPlayerTable, START_TABLE_SIZE);
    const size_t n = std::min(std::strlen(fileName), size_t(START_NAME_MAX));
    std::memcpy(payload + START_TABLE_SIZE, fileName, n);
    // The length sent is the table plus the characters of the name, without a terminator: a name
    // of five characters makes START_TABLE_SIZE + 5 bytes. The receiver's zeroed buffer ends the
    // string.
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
    AttackUnitMsg m{};
    m.attackerPlayer = attacker->player;
    m.attackerIx = attacker->unitIx;
    m.defenderPlayer = defender->player;
    m.defenderIx = defender->unitIx;
    // The table is copied at the moment of the call, so it must still hold the dice of this
    // attack.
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
    // The facing is cut to its low four bits to fit its byte, so 18 would go out as 2. The
    // receiver puts the result to its own test in VPlace.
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
    // The experience is read from the unit at the moment of the call, while men and cost are
    // passed in. All three must equal what VReplacements reckons on the receiving machine, so a
    // call at another point of the reinforcement would get the message refused.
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
    // The scroll choice travels as the redraw flag, for which VSetActive accepts 0 and 1.
    SetActiveUnitMsg m{uint8_t(player), int16_t(unitIx), uint8_t(scroll)};
    SendToAll(MSG_SET_ACTIVE_UNIT, &m, sizeof m);
}

void MessageAbortMove(int player, int unitIx)
{
    // The snapshot is taken from gMoveUndo, so this must be called while that still describes the
    // move being taken back; the receivers compare it with their own.
    AbortMoveMsg m{uint8_t(player), int16_t(unitIx), gMoveUndo};
    SendToAll(MSG_ABORT_MOVE, &m, sizeof m);
}

void MessageSetPlayer(int slot, int32_t id, const char* name, int32_t number)
{
    // This sender does not go through SendToAll, as it passes its own message number on to
    // SendGameMessage, so it has to repeat the test for an open network game.
    if (!gNetworkGame || !NetworkOpen()) return;
    SetPlayerMsg m{};
    m.slot = uint8_t(slot);
    m.count = gNumPlayersInGame;
    m.playerId = id;
    m.lastSent = gLastSentMessage;
    // The message was zeroed and the copy stops one byte short, so the name is terminated even
    // when it is cut. A null name is sent as an empty one.
    if (name) std::strncpy(m.name, name, sizeof m.name - 1);
    RecordMessage(MSG_SET_PLAYER, sizeof m, &m);
    SendGameMessage(NET_ALL_PLAYERS, MSG_SET_PLAYER, sizeof m, number, true, &m);
}

void MessageSetAllPlayers()
{
    SetAllPlayersMsg m{};
    m.lastSentLow = int16_t(gLastSentMessage);
    for (int s = 0; s < NET_SLOTS; ++s) {
        const MultiPlayerRecord& r = gMultiPlayerTable[s];
        SetAllPlayersEntry& e = m.entries[s];
        if (!r.used) continue;
        e.used = 1;
        e.playerId = r.playerID;
        // The sender's own entry is one ahead, to count this very message: with 12 messages sent
        // so far it writes 13. For the others it passes on the last number it received from each.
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
    // The destination may be a single player, so this sender bypasses SendToAll and makes the same
    // test itself; a null text is dropped as well.
    if (!gNetworkGame || !NetworkOpen() || !text) return;
    ChatMsg m{};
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
    m.airLayer = gAirLayer;
    CopyDice(&m.dice);
    // The route goes along because the receiver's view may show another part of the map, and the
    // path must be the one flown here.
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
    // Any value other than 0 is sent as 1, because VHiddenAda refuses other numbers.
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
    m.ownDice = uint8_t(diceFollow != 0);
    // The dice are copied even when diceFollow is 0: the message has a fixed size, and the flag
    // tells the receiver to leave them alone.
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
    // The range is tested before the slot is narrowed to a byte, where -1 would turn into 255. A
    // machine without a seat thus sends nothing.
    if (slot < 0 || slot >= NET_SLOTS) return;
    InRoomMsg m{uint8_t(slot)};
    SendToAll(MSG_IN_ROOM, &m, sizeof m);
}

/*
 * Builds a table of messages, each with a label, a message type and the raw bytes to send. Most
 * payloads are message structs that Bytes turns into a byte vector; a few vectors are written out
 * directly, where the length or a trailing text matters. Cases of one type often start from a
 * shared struct, which is copied and then changed in a field or two, so the order of declaration,
 * copy and change matters. The first group breaks a field, a length or the sender's role. The
 * later groups name records that depend on which units the default scenario gives slot 1, so a
 * change there can make them stale.
 */
#include "support/BadFields.h"

#include <cstring>

#include "protocol/Remote.h"

namespace {

// Copies the object as it lies in memory, padding included, so the payload length equals sizeof(T)
// and the byte order is the machine's. T must be trivially copyable, because memcpy runs no
// constructor.
template <typename T> std::vector<uint8_t> Bytes(const T& v)
{
    std::vector<uint8_t> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

} // namespace

std::vector<BadField> BadFields()
{
    // Stands in different coordinate fields, the third of a move and the fourth of a demolition,
    // so it must lie beyond the map in both directions.
    const int16_t offMap = 200;
    std::vector<BadField> t;
    const char* up = "..\\x.scn";
    // The name follows a zeroed table, without a terminating null: strlen gives 8 for ..\x.scn, so
    // the payload is START_TABLE_SIZE + 8 bytes and just its length tells where the name ends.
    std::vector<uint8_t> start(START_TABLE_SIZE + std::strlen(up), 0);
    std::memcpy(start.data() + START_TABLE_SIZE, up, std::strlen(up));
    t.push_back({"start: a name outside the scenario folders", MSG_START, start});
    // Ends exactly where the name would begin, so the name has length 0.
    t.push_back({"start: no name", MSG_START, std::vector<uint8_t>(START_TABLE_SIZE, 0)});
    // Record 99 is used further down as one that exists but is free; 100 is the number after it.
    t.push_back({"move: unit 100", MSG_MOVE_UNIT, Bytes(MoveUnitMsg{1, 100, 3, 3})});
    t.push_back({"move: off the map", MSG_MOVE_UNIT, Bytes(MoveUnitMsg{1, 0, offMap, 3})});
    // Same unit number and target as ordinary moves; the wrong part is player 0, since the peer
    // sits in slot 1.
    t.push_back({"move: another slot's unit", MSG_MOVE_UNIT, Bytes(MoveUnitMsg{0, 0, 3, 3})});
    t.push_back({"move: player 7", MSG_MOVE_UNIT, Bytes(MoveUnitMsg{7, 0, 3, 3})});
    // Built as a plain vector because Bytes gives a whole struct and could not make a short one.
    t.push_back({"end of turn: short", MSG_END_OF_TURN, std::vector<uint8_t>(399, 0)});
    // The base for a1 to a5, not sent itself. The braces zero the remaining fields, so both unit
    // numbers start at 0, and each copy then changes what its case is about. An edit here reaches
    // all five attack cases.
    AttackUnitMsg attack{};
    attack.attackerPlayer = 1;
    attack.defenderPlayer = 0;
    attack.range = 1;
    attack.verbose = 1;
    AttackUnitMsg a1 = attack;
    a1.defenderIx = -1;
    t.push_back({"attack: defender -1", MSG_ATTACK_UNIT, Bytes(a1)});
    AttackUnitMsg a2 = attack;
    a2.defenderPlayer = 4;
    t.push_back({"attack: defender player 4", MSG_ATTACK_UNIT, Bytes(a2)});
    AttackUnitMsg a3 = attack;
    a3.kind = 3;
    t.push_back({"attack: kind 3", MSG_ATTACK_UNIT, Bytes(a3)});
    // The value 7 is ordinary; what is wrong is the sender, who is not the host. The cast fixes
    // the payload at four bytes.
    t.push_back({"seed: host only", MSG_SET_SEED, Bytes(int32_t(7))});
    t.push_back({"mount: slot 2", MSG_CHANGE_MOUNT, Bytes(ChangeMountMsg{1, 0, 2, 1})});
    t.push_back({"mount: equipment 5000", MSG_CHANGE_MOUNT, Bytes(ChangeMountMsg{1, 0, 0, 5000})});
    t.push_back({"disembark: off the map", MSG_DISEMBARK, Bytes(DisembarkMsg{1, 0, -1, 2})});
    t.push_back({"embark: unit 300", MSG_EMBARK, Bytes(UnitRefMsg{1, 300})});
    t.push_back({"supply: player 9", MSG_SUPPLY, Bytes(UnitRefMsg{9, 0})});
    // Here the equipment comes first and the player second, unlike the messages that begin with
    // the player: {10, 5, ...} below is equipment 10 for player 5.
    t.push_back({"purchase: equipment 0", MSG_PURCHASE, Bytes(PurchaseMsg{0, 1, 0, 0, 0, 0})});
    t.push_back({"purchase: player 5", MSG_PURCHASE, Bytes(PurchaseMsg{10, 5, 0, 0, 0, 0})});
    t.push_back({"purchase: grade 3", MSG_PURCHASE, Bytes(PurchaseMsg{10, 1, 0, 0, 0, 3})});
    // The coordinates lead in this message, then the player and the unit, so the peer's slot 1 is
    // the third value.
    t.push_back({"place: off the map", MSG_PLACE_UNIT, Bytes(PlaceUnitMsg{offMap, 1, 1, 0, 1, 0})});
    t.push_back({"pick up: unit -2", MSG_PICKUP_UNIT, Bytes(UnitRefMsg{1, -2})});
    // The men come second, the unit fourth and the cost last: 2 men for unit 0 at a cost of -5.
    t.push_back({"replacements: negative cost", MSG_REPLACEMENTS,
                 Bytes(ReplacementsMsg{1, 2, 100, 0, -5})});
    t.push_back({"destroy: unit 100", MSG_DESTROY_UNIT, Bytes(DestroyUnitMsg{1, 100, 0})});
    t.push_back({"set active: unit -1", MSG_SET_ACTIVE_UNIT, Bytes(SetActiveUnitMsg{1, -1, 0})});
    // The position belongs to the nested snapshot, not to the message itself; unitIx stays 0 from
    // the braces.
    AbortMoveMsg undo{};
    undo.player = 1;
    undo.undo.x = 500;
    t.push_back({"abort move: snapshot off the map", MSG_ABORT_MOVE, Bytes(undo)});
    AbortMoveMsg undo2{};
    undo2.player = 1;
    undo2.undo.currentEquip = 4000;
    t.push_back({"abort move: equipment 4000", MSG_ABORT_MOVE, Bytes(undo2)});
    SetPlayerMsg setPlayer{};
    setPlayer.slot = 2;
    setPlayer.count = 3;
    setPlayer.playerId = 99;
    t.push_back({"set player: host only", MSG_SET_PLAYER, Bytes(setPlayer)});
    t.push_back({"set all players: host only", MSG_SET_ALL_PLAYERS, Bytes(SetAllPlayersMsg{})});
    t.push_back(
        {"set scenario: host only", MSG_SET_SCENARIO, Bytes(SetScenarioMsg{"dunmere.scn"})});
    // Zeroed first because Bytes copies the whole text buffer: what follows "hi" is then zeros and
    // not leftover memory.
    ChatMsg chat{};
    std::strcpy(chat.text, "hi");
    chat.kind = 5;
    chat.senderSlot = 0; // the host's slot, not the sender's
    t.push_back({"chat: another sender's slot", MSG_CHAT, Bytes(chat)});
    // The braces make a vector holding the single byte 9, not nine zero bytes, because a list
    // constructor is preferred.
    t.push_back({"inc counter: 9", MSG_INC_COUNTER, {9}});
    t.push_back({"sell: unit 150", MSG_SELL_UNIT, Bytes(SellUnitMsg{1, 150, 10})});
    t.push_back({"sell: negative refund", MSG_SELL_UNIT, Bytes(SellUnitMsg{1, 0, -10})});
    t.push_back({"swap: host only", MSG_SWAP_PLAYERS, Bytes(SwapPlayersMsg{0, 1})});
    t.push_back({"prestige: host only", MSG_SET_PRESTIGE_MOD, Bytes(SetPrestigeModMsg{1, 200})});
    t.push_back({"quit: another's slot", MSG_PLAYER_QUIT, Bytes(PlayerQuitMsg{0, 1})});
    t.push_back({"quit: flag 2", MSG_PLAYER_QUIT, Bytes(PlayerQuitMsg{1, 2})});
    t.push_back({"time limit: host only", MSG_TIME_LIMIT, Bytes(TimeLimitMsg{10})});
    // Both a case and the base for air2 to air4. Its mission 8 is itself the bad value, so each
    // copy has to set another mission, or it would repeat this case instead of testing its own
    // field. A cargoIx of -1 is likewise kept unless a copy changes it.
    AirMissionMsg air{};
    air.player = 1;
    air.mission = 8;
    air.x = air.y = 3;
    air.cargoIx = -1;
    t.push_back({"air mission: type 8", MSG_AIR_MISSION, Bytes(air)});
    AirMissionMsg air2 = air;
    air2.mission = 4;
    air2.entryX = offMap;
    t.push_back({"air mission: entry off the map", MSG_AIR_MISSION, Bytes(air2)});
    AirMissionMsg air3 = air;
    air3.mission = 4;
    air3.cargoIx = 100;
    t.push_back({"air mission: cargo 100", MSG_AIR_MISSION, Bytes(air3)});
    FireHiddenAdaMsg ada{};
    ada.player = 1;
    ada.unitIx = 120;
    t.push_back({"hidden air defence: unit 120", MSG_FIRE_HIDDEN_ADA, Bytes(ada)});
    TriggerMsg trigger{};
    trigger.player = 1;
    trigger.x = offMap;
    t.push_back({"trigger: off the map", MSG_TRIGGER, Bytes(trigger)});
    t.push_back(
        {"demolish: off the map", MSG_DEMOLISH_BRIDGE, Bytes(DemolishBridgeMsg{1, 0, 3, offMap})});
    t.push_back(
        {"demolish: another slot", MSG_DEMOLISH_BRIDGE, Bytes(DemolishBridgeMsg{0, 0, 3, 3})});
    t.push_back({"in room: another's slot", MSG_IN_ROOM, Bytes(InRoomMsg{0})});
    t.push_back({"in room: slot 4", MSG_IN_ROOM, Bytes(InRoomMsg{4})});
    // The first byte is the peer's own slot 1, so the second byte, which makes the message too
    // long, is the point of the case.
    t.push_back({"in room: long", MSG_IN_ROOM, {1, 0}});

    // Records the rules never hand out: slot 1 of the default scenario holds units 0..23,
    // so its record 99 is free (a free record reads as player 0, unit 0); its unit 1
    // stands on the map and its unit 16 is a reinforcement of turn 3.
    const int16_t free = 99, onMap = 1, arriving = 16;
    t.push_back({"move: a free record", MSG_MOVE_UNIT, Bytes(MoveUnitMsg{1, free, 3, 3})});
    AttackUnitMsg a4 = attack;
    a4.attackerIx = free;
    t.push_back({"attack: a free attacker", MSG_ATTACK_UNIT, Bytes(a4)});
    AttackUnitMsg a5 = attack;
    // The attacker is a unit standing on the map, so the message turns on defender 50 of player 0
    // and not on its attacker.
    a5.attackerIx = onMap;
    a5.defenderIx = 50;
    t.push_back({"attack: a free defender", MSG_ATTACK_UNIT, Bytes(a5)});
    t.push_back({"mount: a free record", MSG_CHANGE_MOUNT, Bytes(ChangeMountMsg{1, free, 0, 1})});
    t.push_back({"disembark: a free record", MSG_DISEMBARK, Bytes(DisembarkMsg{1, free, 3, 3})});
    t.push_back({"embark: a free record", MSG_EMBARK, Bytes(UnitRefMsg{1, free})});
    t.push_back({"supply: a free record", MSG_SUPPLY, Bytes(UnitRefMsg{1, free})});
    t.push_back({"place: a free record", MSG_PLACE_UNIT, Bytes(PlaceUnitMsg{3, 3, 1, free, 1, 0})});
    t.push_back({"pick up: a free record", MSG_PICKUP_UNIT, Bytes(UnitRefMsg{1, free})});
    t.push_back({"replacements: a free record", MSG_REPLACEMENTS,
                 Bytes(ReplacementsMsg{1, 0, 0, free, 0})});
    t.push_back({"destroy: a free record", MSG_DESTROY_UNIT, Bytes(DestroyUnitMsg{1, free, 0})});
    t.push_back(
        {"set active: a free record", MSG_SET_ACTIVE_UNIT, Bytes(SetActiveUnitMsg{1, free, 0})});
    // The snapshot position is set to 3, 3 so that this case differs from the off-map one above
    // and rests on the record number 99.
    AbortMoveMsg undo3{};
    undo3.player = 1;
    undo3.unitIx = free;
    undo3.undo.x = undo3.undo.y = 3;
    t.push_back({"abort move: a free record", MSG_ABORT_MOVE, Bytes(undo3)});
    t.push_back({"sell: a free record", MSG_SELL_UNIT, Bytes(SellUnitMsg{1, free, 0})});
    // Mission 6 replaces the base's 8, leaving the free cargo record as the reason to refuse.
    AirMissionMsg air4 = air;
    air4.mission = 6;
    air4.cargoIx = free;
    t.push_back({"air mission: a free cargo", MSG_AIR_MISSION, Bytes(air4)});
    FireHiddenAdaMsg ada2{};
    ada2.player = 1;
    ada2.unitIx = free;
    t.push_back({"hidden air defence: a free record", MSG_FIRE_HIDDEN_ADA, Bytes(ada2)});
    TriggerMsg trigger2{};
    trigger2.player = 1;
    trigger2.unitIx = free;
    trigger2.x = trigger2.y = 3;
    t.push_back({"trigger: a free record", MSG_TRIGGER, Bytes(trigger2)});
    t.push_back(
        {"demolish: a free record", MSG_DEMOLISH_BRIDGE, Bytes(DemolishBridgeMsg{1, free, 3, 3})});

    // What only the rules may do: sell a unit that does not wait to be placed, add men
    // to a unit at full strength, put a unit on the map that stands there already or
    // arrives later, remove another slot's unit or a reinforcement not yet come, take
    // back a move never made.
    t.push_back({"sell: a unit on the map", MSG_SELL_UNIT, Bytes(SellUnitMsg{1, onMap, 0})});
    t.push_back({"sell: a reinforcement of a later turn", MSG_SELL_UNIT,
                 Bytes(SellUnitMsg{1, arriving, 0})});
    // The fields are in range and the unit exists; the message is wrong just because the unit has
    // no men missing.
    t.push_back({"replacements: 20 men for a full unit", MSG_REPLACEMENTS,
                 Bytes(ReplacementsMsg{1, 20, 0, onMap, 0})});
    t.push_back(
        {"place: a unit on the map", MSG_PLACE_UNIT, Bytes(PlaceUnitMsg{3, 3, 1, onMap, 1, 0})});
    t.push_back({"place: a reinforcement of a later turn", MSG_PLACE_UNIT,
                 Bytes(PlaceUnitMsg{17, 9, 1, arriving, 1, 0})});
    t.push_back({"destroy: another slot's unit", MSG_DESTROY_UNIT, Bytes(DestroyUnitMsg{0, 0, 0})});
    t.push_back({"destroy: a reinforcement of a later turn", MSG_DESTROY_UNIT,
                 Bytes(DestroyUnitMsg{1, arriving, 0})});
    // The unit is real and the snapshot lies on the map, so no range check can catch this one. It
    // relies on the receiver having no move of unit 1 to undo when the message arrives.
    AbortMoveMsg undo4{};
    undo4.player = 1;
    undo4.unitIx = onMap;
    undo4.undo.x = 3;
    undo4.undo.y = 3;
    t.push_back({"abort move: no move to take back", MSG_ABORT_MOVE, Bytes(undo4)});
    return t;
}

// What the unit detail panels share: the purchase screen, the forces roster, the unit
// information screen and the deployment list show one unit's equipment badges, its
// fourteen rating readouts and the same hover texts for its grade, leader and
// attachments.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/Equip.h"
#include "engine/Hotspot.h"
#include "rules/Unit.h"

// The equipment badges of a detail panel, from the unit's current equipment:
// - transport: naval transport text 30 shape 221, air-mobile text 29 shape 220, both
//   visible with the pre-draw flag; any other transport hidden (text -1, shape -1,
//   flags 0);
// - target type: soft text 70 shape 223; hard 71, air 72, helicopter 73, all shape 224;
// - move mode: text 584 + move mode (a mode above 11 counts as 0) and its shape;
// - abilities[0..3]: cleared (text -1, shape -1, flags 0), then filled in slot order,
//   one per ability bit of the equipment in the order engineer 1, engineer 2,
//   paratroop, CSB, engineer 4, light infantry, engineer 16, engineer 8; at most four.
//   A filled icon gets the visible and pre-draw flags.
// A null equipment gives the empty forms: transport hidden, target type text 71 shape
// 224, move mode text 584 shape 228, no abilities. Any pointer may be null.
void SetEquipmentBadges(HotspotRecord* transport, HotspotRecord* targetType,
                        HotspotRecord* moveMode, HotspotRecord* abilities,
                        const EquipRecord* equip);

// The 4 x 4 grid of detail badges, row by row: the picture and help text of each fixed
// badge (a rating); -1 where the badge is set per unit (transport, target type, move
// mode).
constexpr int DETAIL_BADGES = 16;
// clang-format off
constexpr int16_t kDetailBadgeShape[DETAIL_BADGES] = {
     -1,  -1, 225, 226,
    227,  -1, 232, 233,
    234, 235, 236, 237,
    238, 239, 240, 241,
};
constexpr int16_t kDetailBadgeText[DETAIL_BADGES] = {
    -1, -1, 75, 78,
    94, -1, 76, 88,
    77, 90, 87, 89,
    74, 91, 92, 93,
};
// clang-format on

// The move-mode badge picture of a move mode (228 for a mode above 11).
int16_t MoveModeBadgeShape(int moveMode);

// The readouts in the order the panels lay them out.
enum UnitReadout {
    READOUT_AMMO,
    READOUT_SPOTTING,
    READOUT_PROFILE,
    READOUT_MOVE,
    READOUT_RANGE,
    READOUT_SOFT_ATTACK,
    READOUT_CLOSE_COMBAT,
    READOUT_HELI_ATTACK,
    READOUT_HARD_ATTACK,
    READOUT_AIR_ATTACK,
    READOUT_CLOSE_COMBAT_2, // the close-combat value again, always plain "%d"
    READOUT_GROUND_DEFENSE,
    READOUT_AIR_DEFENSE,
    READOUT_INDIRECT_DEFENSE,
    READOUT_COUNT
};

struct ReadoutText {
    char text[16];
    bool raised; // an attachment or ability raised the value: drawn in colour 12
};

// Formats a unit's readouts. Ammunition is the rounds carried (ammo / 2), or with
// ammoWithMaximum "rounds/maximum" (GetMaxAmmo). Spotting is the equipment's, +1 with a
// cavalry and +1 with an attack-helicopter attachment; profile the rules' profile
// (GetUnitProfile); movement, range, ground and indirect defence the equipment's; the
// attacks and air defence the rules' getters. An attack the equipment marks as
// defensive only (or close combat marked "no close attack") reads "[%d]". A unit
// without equipment gives empty texts.
void FormatUnitReadouts(const UnitRecord* unit, bool ammoWithMaximum,
                        ReadoutText out[READOUT_COUNT]);

// Prints the readouts into screen elements first .. first + 13 in colour 9, colour 12
// where raised (the purchase and forces panels); a null unit clears the elements.
void PrintUnitReadouts(const UnitRecord* unit, int firstElement);

// The hover texts over a unit's badges; each writes an empty string and returns false
// when the unit has nothing to show there.
// Grade: interface text 580 + grade as a format with the unit's experience.
bool FormatGradeText(const UnitRecord* unit, char* out, size_t size);
// Leader: the name of the power that is set (interface text 269 + power), or both as
// "class power/drawn power".
bool FormatLeaderPowers(const UnitRecord* unit, char* out, size_t size);
// Attachment slot 0 or 1: interface text 19 + the attachment code.
bool FormatAttachmentName(const UnitRecord* unit, int slot, char* out, size_t size);

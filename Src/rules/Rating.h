// Unit ratings and prestige: what a unit's current equipment gives it, changed by its
// two attachments and its leader's powers; the movement allowance, maximum strength,
// ammunition use, upgrade price, and the players' prestige purse.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rules/Unit.h"

// Attachment codes, two per unit (UnitRecord::attachments).
enum Attachment : uint8_t {
    ATTACHMENT_NONE = 0,
    ATTACHMENT_CAV = 1,
    ATTACHMENT_COMBAT_ENG = 2,
    ATTACHMENT_AIR_DEFENSE = 3,
    ATTACHMENT_BRIDGE_ENG = 4,
    ATTACHMENT_ATTACK_HELI = 5,
    ATTACHMENT_ANTITANK = 6,
    ATTACHMENT_CSU = 7,
    ATTACHMENT_FIST = 8,
    ATTACHMENT_MUNITION = 9,
    ATTACHMENT_COUNT = 10,
};

// Set by the last rating getter when an attachment bonus went into its value; the
// screens read it right after a getter to draw that value in the bonus colour.
extern uint8_t gRatingBonusShown;

constexpr uint16_t PRESTIGE_LIMIT = 60000;

bool UnitHasAttachment(const UnitRecord* unit, int code);

uint8_t GetSoftAttack(const UnitRecord* unit);
uint8_t GetHardAttack(const UnitRecord* unit);
uint8_t GetAirAttack(const UnitRecord* unit);
uint8_t GetHelicopterAttack(const UnitRecord* unit);
uint8_t GetAirDefense(const UnitRecord* unit);
uint8_t GetCloseCombat(const UnitRecord* unit);
uint8_t GetMaxAmmo(const UnitRecord* unit);
uint16_t GetUnitRange(const UnitRecord* unit);

uint16_t GetMaxMovePoints(const UnitRecord* unit);
void ResetMovePoints(UnitRecord* unit);
// The profile that spotting and the unit's readouts count: the equipment's, one less
// with a cavalry attachment (not below 0), and 0 for a profile of 1.
int GetUnitProfile(const UnitRecord* unit);
uint8_t GetMaxStrength(const UnitRecord* unit);
void ConsumeAmmo(UnitRecord* unit);
int16_t GetUpgradeCost(const UnitRecord* unit, int newEquip);

// mode 1 subtracts (never below 0), any other mode adds (never above PRESTIGE_LIMIT).
void ChangePrestige(uint16_t amount, int player, int mode);

// The developer read-out of a unit's ratings, shown in a message box captioned with the
// unit's equipment name. FormatUnitDebugInfo builds the text alone; it returns its length.
void ShowUnitDebugInfo(const UnitRecord* unit, bool withCombat);
int FormatUnitDebugInfo(const UnitRecord* unit, bool withCombat, char* out, size_t size);

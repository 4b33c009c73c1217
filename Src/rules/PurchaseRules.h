// Purchase rules: what turns prestige into units. The price of a unit by its
// equipment value, grade and attachments; which equipment may be bought at a date;
// which attachments a unit may take; the two country groups that stand for the two
// sides; and BuyUnit, the one way a person, the computer opponent, the air missions
// and the network create a bought unit.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/Equip.h"
#include "rules/Unit.h"

// Prestige per point of equipment value: [0] for units without unit flag 0x4, [1] for
// units with it.
extern uint8_t gPriceFactor[2];

// Each attachment a unit carries adds this to its price, by the buyer's side.
constexpr int ATTACHMENT_PRICE_SIDE_0 = 50;
constexpr int ATTACHMENT_PRICE_SIDE_1 = 30;
// The attachment price of one attachment for a side (side 1: 30, any other: 50).
inline int AttachmentPrice(int side)
{
    return side == 1 ? ATTACHMENT_PRICE_SIDE_1 : ATTACHMENT_PRICE_SIDE_0;
}

// Grade multipliers in tenths of the plain price.
constexpr int GRADE_1_PRICE_TENTHS = 13;
constexpr int GRADE_2_PRICE_TENTHS = 18;
constexpr int MAX_GRADE = 2;

// The countries of each side group, each list ended by its first 0. The group-1 list
// also names the countries whose equipment may be bought at grade 2.
constexpr int SIDE_COUNTRY_SLOTS = 16;
extern int32_t gSideCountries[2][SIDE_COUNTRY_SLOTS];

#pragma pack(push, 1)
// What BuyUnit is asked to buy; the purchase message carries the same bytes.
struct PurchaseRequest {
    uint16_t equipment;  // 0  equipment number, valid 1..999
    uint8_t attachment1; // 2  first attachment code, 0 none
    uint8_t attachment2; // 3  second attachment code, 0 none
    uint16_t player;     // 4  buying player slot 0..3
    uint8_t flag4;       // 6  nonzero: the unit gets unit flag 0x4 and gPriceFactor[1]
    int16_t grade;       // 7  0..2; a negative grade counts as 0
    uint8_t fromMessage; // 9  replays a received message, or must not be sent
};
#pragma pack(pop)
static_assert(sizeof(PurchaseRequest) == 10);
static_assert(offsetof(PurchaseRequest, attachment1) == 2);
static_assert(offsetof(PurchaseRequest, attachment2) == 3);
static_assert(offsetof(PurchaseRequest, player) == 4);
static_assert(offsetof(PurchaseRequest, flag4) == 6);
static_assert(offsetof(PurchaseRequest, grade) == 7);
static_assert(offsetof(PurchaseRequest, fromMessage) == 9);

// The request every caller starts from: all zero but flag4 = 1.
extern const PurchaseRequest gDefaultPurchaseRequest;

// The equipment a collector found, dearest first.
extern int16_t gEquipList[MAX_EQUIPMENT];
extern uint16_t gEquipListCount;

// 2 with unit flag 0x800000, else 1 with 0x1000000, else 0; 0 for no unit.
uint8_t GetUnitGrade(const UnitRecord* unit);
// Grade 1: price × 13 / 10; grade 2: price × 18 / 10; any other grade: price.
int16_t ApplyGradePrice(int grade, int price);
// ApplyGradePrice(grade, value × gPriceFactor[factorIndex]); 0 for an equipment number
// below 1 or past the catalogue. A factor index other than 0 counts as 1.
int16_t GetUnitPrice(int equipment, int factorIndex, int grade);
// The record's country is in the side-group-1 list (grade 2 may be bought).
bool IsGradeTwoCountry(const EquipRecord* equip);
// 0 or 1 for a country of a side group, 2 for one in neither. Every slot of a group
// counts, the zeros behind its last country too, so country 0 gives 0.
uint8_t GetNationSide(int country);

// Fill gEquipList with the catalogue entries of a class that may be bought at the date
// (start year below the year, or the same year and start month not above the month),
// dearest first, equal prices in catalogue order. forComputer skips "no ai buy"
// equipment, else "no buy" equipment is skipped (unless includeNoBuy).
// CollectBuyableEquipment takes the country's own equipment; CollectPurchaseList that of
// the country's side group (the country's own when it is in neither group).
void CollectBuyableEquipment(int equipClass, int country, int year, int month, int forComputer);
void CollectPurchaseList(int equipClass, int country, int year, int month, int forComputer,
                         int includeNoBuy);

// Whether a unit may carry an attachment code, by the class of its current equipment.
bool CanTakeAttachment(const UnitRecord* unit, int code);
// Puts the code into the first empty attachment byte (nothing when both are taken).
void AddAttachment(UnitRecord* unit, int code);
// Clears the first attachment byte that holds the code.
void RemoveAttachment(UnitRecord* unit, int code);

// What BuyUnit would charge for a request: the grade price of the equipment, the
// attachment price of the player's side for each code 1..9, and nothing for a tactical
// bomber. -1 for a request BuyUnit refuses outright (equipment, player or grade out
// of range).
int32_t GetPurchasePrice(const PurchaseRequest& request);

// Buys a unit: the new unit's index, or -1 when the request is refused (equipment
// outside 1..999, a player outside 0..3, a grade above 2, a price above the player's
// prestige, no free unit slot). A refused request changes nothing here (in a network
// game the request was already sent, so every machine refuses it alike).
int16_t BuyUnit(PurchaseRequest request);

// Sells a unit that waits to be placed: it leaves the place table and the player's
// forces, and its worth comes back (nothing for a unit the campaign gave). The other
// machines are told. The refund.
int SellWaitingUnit(UnitRecord* unit);
// The prestige a unit is worth: its equipment's grade price by its strength, with its
// attachments; what a unit disbanded in the review or sold while waiting gives back.
uint16_t ComputeUnitWorth(const UnitRecord* unit);
// What selling that unit brings back: its worth, or nothing for a unit the campaign gave.
uint16_t WaitingUnitRefund(const UnitRecord* unit);

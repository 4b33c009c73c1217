// Purchase rules: prices, grades, the equipment lists, attachments and BuyUnit.
#include "rules/PurchaseRules.h"

#include <algorithm>

#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Place.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"

namespace {

// The two countries that stand for the sides (country numbers of the catalogue).
constexpr int32_t SIDE_COUNTRY_CHINA = 3;
constexpr int32_t SIDE_COUNTRY_US = 1;

// Only the lower end is clamped here. A grade above MAX_GRADE has to be turned away beforehand, as
// GetPurchasePrice does.
int ClampGrade(int grade)
{
    return grade < 0 ? 0 : grade;
}

// The start date is not after the date asked for.
bool AvailableAt(const EquipRecord& e, int year, int month)
{
    // The month counts only within the start year: equipment starting in month 6 of 1990 is
    // refused for month 5 of 1990 but accepted for month 1 of 1991.
    return int(e.startYear) < year || (int(e.startYear) == year && int(e.startMonth) <= month);
}

bool InSideGroup(int group, int country)
{
    for (int32_t c : gSideCountries[group])
        if (c == country) return true;
    return false;
}

// The shared body of the two collectors: which entries are kept is decided by keep.
template <typename Keep>
void CollectEquipment(int equipClass, int year, int month, int forComputer, int includeNoBuy,
                      Keep keep)
{
    // The whole array is zeroed, not just the used part, so nothing from a longer earlier list
    // stays behind the new count.
    for (int16_t& e : gEquipList)
        e = 0;
    gEquipListCount = 0;
    for (int i = 0; i < MAX_EQUIPMENT; ++i) {
        const EquipRecord& e = gEquipment[i];
        // The two flags are independent: for the computer only EQUIP_NO_AI_BUY matters, so
        // EQUIP_NO_BUY and includeNoBuy have no effect on its list.
        if (forComputer) {
            if (e.flags & EQUIP_NO_AI_BUY) continue;
        } else if ((e.flags & EQUIP_NO_BUY) && !includeNoBuy) {
            continue;
        }
        if (e.equipClass != equipClass || !keep(e) || !AvailableAt(e, year, month)) continue;
        // Before the first listed entry that is strictly cheaper: equal prices keep
        // catalogue order.
        const int price = GetUnitPrice(i, 0, 0);
        // The default position is the end of the list. With prices 120, 80, 80 already listed, a
        // new 100 goes to index 1, while a new 80 finds nothing cheaper and is appended at index
        // 3. The list cannot outgrow gEquipList, because each catalogue entry is inserted at most
        // once.
        int at = gEquipListCount;
        for (int k = 0; k < gEquipListCount; ++k)
            if (GetUnitPrice(gEquipList[k], 0, 0) < price) {
                at = k;
                break;
            }
        // Runs from the end downwards so that each entry is copied before its slot is overwritten.
        for (int k = gEquipListCount; k > at; --k)
            gEquipList[k] = gEquipList[k - 1];
        gEquipList[at] = int16_t(i);
        ++gEquipListCount;
    }
}

} // namespace

uint8_t gPriceFactor[2] = {10, 10};

// The slots not named here are zero, and that zero is the end mark IsGradeTwoCountry stops at.
int32_t gSideCountries[2][SIDE_COUNTRY_SLOTS] = {{SIDE_COUNTRY_CHINA}, {SIDE_COUNTRY_US}};

// Equipment 0 is outside the valid range, so GetPurchasePrice answers -1 until the caller fills in
// a real number.
const PurchaseRequest gDefaultPurchaseRequest = {0, 0, 0, 0, 1, 0, 0};

int16_t gEquipList[MAX_EQUIPMENT];
uint16_t gEquipListCount = 0;

uint8_t GetUnitGrade(const UnitRecord* unit)
{
    if (!unit) return 0;
    if (unit->flags & UNIT_FLAG_GRADE_2) return 2;
    if (unit->flags & UNIT_FLAG_GRADE_1) return 1;
    return 0;
}

// The division drops the fraction: a price of 125 becomes 162 at grade 1 and 225 at grade 2.
int16_t ApplyGradePrice(int grade, int price)
{
    if (grade == 1) return int16_t(price * GRADE_1_PRICE_TENTHS / 10);
    if (grade == 2) return int16_t(price * GRADE_2_PRICE_TENTHS / 10);
    return int16_t(price);
}

int16_t GetUnitPrice(int equipment, int factorIndex, int grade)
{
    if (equipment < 1) return 0;
    const EquipRecord* e = GetEquip(equipment);
    if (!e) return 0;
    // With the starting factor of 10, equipment of value 12 costs 120 at grade 0, 156 at grade 1
    // and 216 at grade 2.
    return ApplyGradePrice(grade, int(e->value) * gPriceFactor[factorIndex ? 1 : 0]);
}

bool IsGradeTwoCountry(const EquipRecord* equip)
{
    if (!equip) return false;
    for (int32_t c : gSideCountries[1]) {
        // Stopping at the first 0 keeps country 0 from matching the unused slots, unlike
        // InSideGroup, which compares all of them.
        if (c == 0) break;
        if (c == equip->country) return true;
    }
    return false;
}

uint8_t GetNationSide(int country)
{
    // Group 0 is asked first, so a country entered in both lists counts as side 0.
    if (InSideGroup(0, country)) return 0;
    if (InSideGroup(1, country)) return 1;
    return 2;
}

void CollectBuyableEquipment(int equipClass, int country, int year, int month, int forComputer)
{
    CollectEquipment(equipClass, year, month, forComputer, 0,
                     [country](const EquipRecord& e) { return e.country == country; });
}

void CollectPurchaseList(int equipClass, int country, int year, int month, int forComputer,
                         int includeNoBuy)
{
    const int group = GetNationSide(country);
    if (group > 1) {
        CollectEquipment(equipClass, year, month, forComputer, includeNoBuy,
                         [country](const EquipRecord& e) { return e.country == country; });
        return;
    }
    // The test is made on each entry's own country, so a buyer sees the equipment of all the
    // countries in its group, not just its own.
    CollectEquipment(equipClass, year, month, forComputer, includeNoBuy,
                     [group](const EquipRecord& e) { return InSideGroup(group, e.country); });
}

bool CanTakeAttachment(const UnitRecord* unit, int code)
{
    if (!unit || code < ATTACHMENT_CAV || code > ATTACHMENT_MUNITION) return false;
    const EquipRecord* e = UnitEquip(unit);
    // A unit without an equipment record is judged as CLASS_NONE, so the switch needs no null
    // test.
    const int cls = e ? int(e->equipClass) : int(CLASS_NONE);
    switch (code) {
    case ATTACHMENT_ATTACK_HELI:
    case ATTACHMENT_FIST:
        return cls != CLASS_ARTILLERY;
    case ATTACHMENT_COMBAT_ENG:
    case ATTACHMENT_AIR_DEFENSE:
    case ATTACHMENT_BRIDGE_ENG:
    case ATTACHMENT_CSU:
        return cls != CLASS_HELICOPTER;
    default: // cavalry, antitank and munition go with every unit
        return true;
    }
}

// The code is stored unchecked, and a code already carried may be stored again. Whether the unit
// may take it is a separate question for CanTakeAttachment.
void AddAttachment(UnitRecord* unit, int code)
{
    if (!unit) return;
    for (uint8_t& a : unit->attachments)
        if (a == 0) {
            a = uint8_t(code);
            return;
        }
}

// If both bytes hold the code, the second one stays. Clearing the first byte leaves a gap that the
// next AddAttachment fills.
void RemoveAttachment(UnitRecord* unit, int code)
{
    if (!unit) return;
    for (uint8_t& a : unit->attachments)
        if (a == code) {
            a = 0;
            return;
        }
}

int32_t GetPurchasePrice(const PurchaseRequest& request)
{
    const int equipment = request.equipment;
    const int player = request.player;
    // These tests must stay ahead of the lookups below, which index gEquipment and gPlayerTable
    // with the same numbers.
    if (equipment < 1 || equipment >= MAX_EQUIPMENT || !IsValidPlayer(player)) return -1;
    if (request.grade > MAX_GRADE) return -1;
    // Returns before the attachments are added up, so a tactical bomber's attachments are free
    // too.
    if (gEquipment[equipment].equipClass == CLASS_TAC_BOMBER) return 0;
    int32_t price = GetUnitPrice(equipment, request.flag4, ClampGrade(request.grade));
    // The same code in both fields is charged twice. A grade 1 unit of value 12 at factor 10 with
    // one attachment costs 156 + 50 = 206 for side 0 and 186 for side 1.
    for (uint8_t code : {request.attachment1, request.attachment2})
        if (code >= ATTACHMENT_CAV && code <= ATTACHMENT_MUNITION)
            price += AttachmentPrice(gPlayerTable[player].side);
    return price;
}

int16_t BuyUnit(PurchaseRequest request)
{
    // The request may come from a peer: everything that indexes a table is checked
    // before it is used.
    const int32_t price = GetPurchasePrice(request);
    if (price < 0) return -1;
    const int player = request.player;
    // A request that came from a message is not sent on again, which would echo it between the
    // machines.
    if (!request.fromMessage && !gInEditor) NotifySenders(&SenderEvents::UnitBought, request);
    // A price equal to the prestige is still accepted, leaving the player with 0.
    if (price > gPrestige[player]) return -1;

    // Codes past the attachment table cost nothing and are not carried: a unit keeps
    // only codes its tables (and saved games) know.
    auto carried = [](uint8_t code) { return uint8_t(code <= ATTACHMENT_MUNITION ? code : 0); };
    UnitSpawnSpec spec{};
    spec.equipment = int16_t(request.equipment);
    spec.attachment1 = carried(request.attachment1);
    spec.attachment2 = carried(request.attachment2);
    spec.player = int16_t(player);
    spec.scenario = request.flag4 ? 1 : 0;
    spec.grade = int16_t(ClampGrade(request.grade));
    spec.listRow = -1;
    // The unit is created before anything is charged, so a failed creation costs no prestige.
    const int16_t ix = CreateUnit(spec);
    if (ix < 0) return -1;

    ChangePrestige(uint16_t(price), player, 1);
    gUnits[player][ix].equipIds[1] = 0;
    return ix;
}

uint16_t ComputeUnitWorth(const UnitRecord* unit)
{
    if (!unit) return 0;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    if (!own) return 0;
    const int m = unit->maxStrength;
    const int s = GetMaxStrength(unit);
    int factor;
    // The factor is in tenths of the equipment value. Strength 5 of 10 gives 5, and 10 of 15 gives
    // 6. Each point above the base adds 2, so 13 of 10 gives 16, but a leader with
    // POWER_CHEAP_UPGRADE holds it at 10. The same rule is used in GetUpgradeCost, and the two
    // should be changed together.
    if (s > 0 && m < s)
        factor = m * 10 / s;
    else
        factor = UnitLeaderHasAbility(unit, POWER_CHEAP_UPGRADE) ? 10 : (m - s) * 2 + 10;
    int32_t worth = ApplyGradePrice(GetUnitGrade(unit), factor * own->value);
    for (uint8_t a : unit->attachments)
        if (a) worth += unit->side == 1 ? 30 : 50;
    return uint16_t(std::clamp<int32_t>(worth, 0, 65535));
}

uint16_t WaitingUnitRefund(const UnitRecord* unit)
{
    if (!unit || (unit->flags & UNIT_FLAG_REWARD)) return 0;
    return ComputeUnitWorth(unit);
}

int SellWaitingUnit(UnitRecord* unit)
{
    // A record already marked free is refused, so selling the same unit twice cannot pay twice.
    if (!unit || unit->player >= MAX_PLAYERS || unit->status == UNIT_STATUS_FREE) return 0;
    const int player = unit->player;
    RemoveFromPlaceTable(unit->unitIx);
    // The refund is worked out while the record is still intact; RemoveUnit has to come last
    // because the worth, the message and the index are all read from the unit.
    const int refund = WaitingUnitRefund(unit);
    NotifySenders(&SenderEvents::WaitingUnitSold, player, int(unit->unitIx), refund);
    if (refund > 0) ChangePrestige(uint16_t(refund), player, 0);
    // Without animation: a waiting unit has no place on the map to explode on, and the
    // peers remove it on the sell message.
    RemoveUnit(unit, NO_ANIMATION, ON_EVERY_MACHINE);
    return refund;
}

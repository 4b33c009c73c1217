// The parts of a unit's detail panel that several screens show alike.
#include "shell/UnitPanel.h"

#include <cstdio>

#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "rules/Leader.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"

namespace {

// Indexed by move mode, 0 to 11; the bounds in MoveModeBadgeShape and SetEquipmentBadges must
// change together with the size of this table. Several modes share a picture.
constexpr int16_t kMoveModeShape[12] = {228, 228, 228, 231, 228, 230, 229, 229, 228, 229, 231, 231};

// The ability icons in the order the panels fill their slots.
struct Ability {
    uint32_t flag;
    int16_t text;
    int16_t shape;
};
// The order also sets priority: once four slots are filled, abilities further down the table are
// not shown.
constexpr Ability kAbilities[] = {
    {EQUIP_ENGINEER_1, 465, 121},  {EQUIP_ENGINEER_2, 466, 124}, {EQUIP_PARATROOP, 467, 127},
    {EQUIP_CSB, 468, 128},         {EQUIP_ENGINEER_4, 469, 126}, {EQUIP_LIGHT_INFANTRY, 470, 123},
    {EQUIP_ENGINEER_16, 471, 122}, {EQUIP_ENGINEER_8, 472, 125},
};
constexpr int ABILITY_SLOTS = 4;

// Leaves the entry's flags alone, so the target type and move mode badges keep whatever visibility
// their screen gave them.
void SetBadge(HotspotRecord* entry, int16_t text, int16_t shape)
{
    if (!entry) return;
    entry->textId = text;
    entry->buttonShape = shape;
}

void Hide(HotspotRecord* entry)
{
    if (!entry) return;
    SetBadge(entry, -1, -1);
    entry->flags = 0;
}

// Replaces the flags outright, which undoes an earlier Hide and drops any other flag the entry
// had.
void Show(HotspotRecord* entry, int16_t text, int16_t shape)
{
    if (!entry) return;
    SetBadge(entry, text, shape);
    entry->flags = HOTSPOT_SHOWN_ONLY;
}

// The longest int in brackets takes 13 characters and the end mark, so it fits the 16 of
// ReadoutText.
void Put(ReadoutText& out, bool bracketed, int value, bool raised)
{
    if (bracketed)
        std::snprintf(out.text, sizeof out.text, "[%d]", value);
    else
        std::snprintf(out.text, sizeof out.text, "%d", value);
    out.raised = raised;
}

// An attack getter's value: "[n]" when the equipment only defends with it.
void PutAttack(ReadoutText& out, uint8_t (*getter)(const UnitRecord*), const UnitRecord* unit,
               bool bracketed)
{
    // The flag is global and read after the getter runs, so it is cleared first; otherwise a value
    // left by an earlier call would mark this readout as raised.
    gRatingBonusShown = 0;
    const int value = getter(unit);
    Put(out, bracketed, value, gRatingBonusShown != 0);
    gRatingBonusShown = 0;
}

} // namespace

int16_t MoveModeBadgeShape(int moveMode)
{
    if (moveMode < 0 || moveMode > 11) moveMode = 0;
    return kMoveModeShape[moveMode];
}

void SetEquipmentBadges(HotspotRecord* transport, HotspotRecord* targetType,
                        HotspotRecord* moveMode, HotspotRecord* abilities, const EquipRecord* equip)
{
    if (!equip) {
        Hide(transport);
        SetBadge(targetType, TEXT_TARGET_TYPE_FIRST + TARGET_HARD, 224);
        SetBadge(moveMode, TEXT_MOVE_MODE_FIRST, 228);
        // Tested here because Hide can't catch it: with a null array, &abilities[1] would no
        // longer be a null pointer.
        if (abilities)
            for (int i = 0; i < ABILITY_SLOTS; ++i)
                Hide(&abilities[i]);
        return;
    }

    if (equip->transportType == TRANSPORT_NAVAL)
        Show(transport, 30, 221);
    else if (equip->transportType == TRANSPORT_AIR_MOBILE)
        Show(transport, 29, 220);
    else
        Hide(transport);

    switch (equip->targetType) {
    case TARGET_SOFT:
        SetBadge(targetType, TEXT_TARGET_TYPE_FIRST + TARGET_SOFT, 223);
        break;
    case TARGET_AIR:
        SetBadge(targetType, TEXT_TARGET_TYPE_FIRST + TARGET_AIR, 224);
        break;
    case TARGET_HELI:
        SetBadge(targetType, TEXT_TARGET_TYPE_FIRST + TARGET_HELI, 224);
        break;
    // Every other target type, not just TARGET_HARD, is shown as hard.
    default:
        SetBadge(targetType, TEXT_TARGET_TYPE_FIRST + TARGET_HARD, 224);
        break;
    }

    // Limited here as well as in MoveModeBadgeShape because the text number is built from it too:
    // mode 5 gives text 589 and shape 230, mode 12 gives 584 and 228.
    const int mode = equip->moveMode > 11 ? 0 : equip->moveMode;
    SetBadge(moveMode, int16_t(TEXT_MOVE_MODE_FIRST + mode), MoveModeBadgeShape(mode));

    if (!abilities) return;
    // All four are emptied first, since the loop below touches only the slots it fills and icons
    // of the unit shown before would otherwise stay.
    for (int i = 0; i < ABILITY_SLOTS; ++i)
        Hide(&abilities[i]);
    int slot = 0;
    for (const Ability& a : kAbilities) {
        // Tested before the slot is used, so abilities[4] is never written. Equipment with only
        // the engineer 1 and CSB bits fills slot 0 with shape 121 and slot 1 with 128.
        if (slot == ABILITY_SLOTS) break;
        if (equip->flags & a.flag) Show(&abilities[slot++], a.text, a.shape);
    }
}

void FormatUnitReadouts(const UnitRecord* unit, bool ammoWithMaximum,
                        ReadoutText out[READOUT_COUNT])
{
    // Done before any return, so a unit without equipment leaves empty texts, which
    // PrintUnitReadouts takes as its sign to print no value.
    for (int i = 0; i < READOUT_COUNT; ++i)
        out[i] = ReadoutText{};
    // Equipment 0 is no equipment.
    const EquipRecord* e = unit && unit->currentEquip ? UnitEquip(unit) : nullptr;
    if (!e) return;

    // Whole-number division drops an odd half: ammo 7 reads as 3 rounds.
    if (ammoWithMaximum)
        std::snprintf(out[READOUT_AMMO].text, sizeof out[READOUT_AMMO].text, "%d/%d",
                      unit->ammo / 2, GetMaxAmmo(unit));
    else
        Put(out[READOUT_AMMO], false, unit->ammo / 2, false);

    const bool cav = UnitHasAttachment(unit, ATTACHMENT_CAV);
    const bool heli = UnitHasAttachment(unit, ATTACHMENT_ATTACK_HELI);
    // Spotting 2 with both attachments reads 4, and either one alone is enough to mark it raised.
    Put(out[READOUT_SPOTTING], false, e->spotting + (cav ? 1 : 0) + (heli ? 1 : 0), cav || heli);
    Put(out[READOUT_PROFILE], false, GetUnitProfile(unit), cav);
    Put(out[READOUT_MOVE], false, e->move, false);
    Put(out[READOUT_RANGE], false, e->range, false);

    // The masked flag becomes a bool in the call, so any nonzero result brackets the value.
    PutAttack(out[READOUT_SOFT_ATTACK], GetSoftAttack, unit, e->flags & EQUIP_DEF_SOFT_ATTACK);
    PutAttack(out[READOUT_CLOSE_COMBAT], GetCloseCombat, unit, e->flags & EQUIP_NO_CLOSE_ATTACK);
    PutAttack(out[READOUT_HELI_ATTACK], GetHelicopterAttack, unit,
              e->flags & EQUIP_DEF_HELI_ATTACK);
    PutAttack(out[READOUT_HARD_ATTACK], GetHardAttack, unit, e->flags & EQUIP_DEF_HARD_ATTACK);
    PutAttack(out[READOUT_AIR_ATTACK], GetAirAttack, unit, e->flags & EQUIP_DEF_AIR_ATTACK);
    PutAttack(out[READOUT_CLOSE_COMBAT_2], GetCloseCombat, unit, false);
    Put(out[READOUT_GROUND_DEFENSE], false, e->groundDefense, false);
    PutAttack(out[READOUT_AIR_DEFENSE], GetAirDefense, unit, false);
    Put(out[READOUT_INDIRECT_DEFENSE], false, e->indirectDefense, false);
}

void PrintUnitReadouts(const UnitRecord* unit, int firstElement)
{
    ReadoutText readouts[READOUT_COUNT];
    FormatUnitReadouts(unit, false, readouts);
    for (int i = 0; i < READOUT_COUNT; ++i) {
        if (!readouts[i].text[0]) {
            DrawElement(firstElement + i);
            continue;
        }
        SetTextColour(readouts[i].raised ? TEXT_COLOUR_BONUS : TEXT_COLOUR_GREEN);
        PrintInElement(firstElement + i, "%s", readouts[i].text);
    }
    // The loop leaves the colour of its last printed value set, so the default is put back for
    // whatever is drawn next.
    SetTextColour(TEXT_COLOUR_DEFAULT);
}

// The buffer is emptied before the unit is looked at, so a false return still leaves a valid
// string unless the buffer itself is missing or of size 0.
bool FormatGradeText(const UnitRecord* unit, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    if (!unit) return false;
    const int grade = GetUnitGrade(unit);
    FormatTextLine(out, size, GetText(TEXT_GUI, TEXT_GRADE_FIRST + grade), "d", "%d",
                   int(unit->experience));
    return true;
}

bool FormatLeaderPowers(const UnitRecord* unit, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    const LeaderRecord* leader = unit ? GetUnitLeader(unit) : nullptr;
    if (!leader) return false;
    const int first = leader->classPower, second = leader->power;
    // Zero means no power, and a number past the last one would pick an unrelated interface text,
    // so both count as unset.
    const bool hasFirst = first > 0 && first <= LEADER_POWER_LAST;
    const bool hasSecond = second > 0 && second <= LEADER_POWER_LAST;
    if (hasFirst && hasSecond)
        std::snprintf(out, size, "%s/%s", GuiText(TEXT_POWER_BASE + first),
                      GuiText(TEXT_POWER_BASE + second));
    else if (hasFirst || hasSecond)
        std::snprintf(out, size, "%s", GuiText(TEXT_POWER_BASE + (hasFirst ? first : second)));
    // A leader with neither power set leaves the buffer empty and gives false, as does an empty
    // table text.
    return out[0] != 0;
}

bool FormatAttachmentName(const UnitRecord* unit, int slot, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    if (!unit || slot < 0 || slot > 1) return false;
    const int code = unit->attachments[slot];
    // Checked before the code is added to the text base, so a code outside the attachment range
    // never picks some other text.
    if (code <= ATTACHMENT_NONE || code >= ATTACHMENT_COUNT) return false;
    std::snprintf(out, size, "%s", GuiText(TEXT_ATTACHMENT_BASE + code));
    return out[0] != 0;
}

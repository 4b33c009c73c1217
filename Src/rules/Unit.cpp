// The unit table: creation, free slots, counts, the link to the map display object,
// the switch between own equipment and transport, and the unit's display name.
#include "rules/Unit.h"

#include "data/Equip.h"
#include "data/Text.h"
#include "ground/Debug.h"
#include "rules/Events.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"

static bool IsUsed(const UnitRecord& u)
{
    return u.status != UNIT_STATUS_FREE;
}

EquipRecord* UnitEquip(const UnitRecord* unit)
{
    return unit ? GetEquip(int(unit->currentEquip)) : nullptr;
}

static int ClassOfEquip(int number)
{
    const EquipRecord* e = number > 0 ? GetEquip(number) : nullptr;
    return e && e->equipClass < CLASS_COUNT ? int(e->equipClass) : int(CLASS_NONE);
}

int CurrentEquipClass(const UnitRecord* unit)
{
    return unit ? ClassOfEquip(unit->currentEquip) : int(CLASS_NONE);
}

int OwnEquipClass(const UnitRecord* unit)
{
    return unit ? ClassOfEquip(unit->equipIds[0]) : int(CLASS_NONE);
}

void SetUnitCurrentEquip(UnitRecord& unit, uint16_t number)
{
    unit.currentEquip = number;
    unit.equip = number;
}

UnitRecord* GetUnit(int player, int unitIx)
{
    if (!IsValidPlayer(player) || unitIx < 0 || unitIx >= MAX_UNITS_PER_PLAYER) return nullptr;
    return &gUnits[player][unitIx];
}

int16_t FindFreeUnitSlot(int player)
{
    if (!IsValidPlayer(player)) return -1;
    for (int i = 0; i < MAX_UNITS_PER_PLAYER; ++i) {
        if (IsUsed(gUnits[player][i])) continue;
        gUnits[player][i] = UnitRecord{};
        return int16_t(i);
    }
    return -1;
}

int16_t GetUnitSlot(int player, int wantedSlot)
{
    if (!IsValidPlayer(player)) return -1;
    if (wantedSlot >= 0 && wantedSlot < MAX_UNITS_PER_PLAYER &&
        !IsUsed(gUnits[player][wantedSlot])) {
        gUnits[player][wantedSlot] = UnitRecord{};
        return int16_t(wantedSlot);
    }
    return FindFreeUnitSlot(player);
}

// The map object the display made for the unit's picture, drawn with its equipment's
// icon; -1 when the display's table is full. With no display listening the unit has no
// picture, and that is no failure.
static int16_t MakeUnitPicture(const UnitRecord& unit, const EquipRecord& equip, bool& full)
{
    full = false;
    const int16_t object = AskDisplay().UnitPictureWanted(&unit, equip.iconShape);
    if (object == RulesQuestions::NO_UNIT_PICTURE) return -1;
    full = object < 0;
    if (full) ShowDebugMessage("too many objects on map \n");
    return full ? int16_t(-1) : object;
}

int16_t CreateUnit(UnitSpawnSpec spec)
{
    // The spawn request comes from purchase messages and dialogs as well as from the rules; a
    // player or equipment number outside the tables makes no unit.
    if (!IsValidPlayer(spec.player)) return -1;
    if (spec.equipment < 1 || spec.equipment >= MAX_EQUIPMENT) return -1;
    int16_t ix = FindFreeUnitSlot(spec.player);
    if (ix < 0) {
        ShowDebugMessage("too many units for %d \n", int(spec.player));
        return -1;
    }
    const EquipRecord& equip = gEquipment[spec.equipment];
    UnitRecord& u = gUnits[spec.player][ix];
    u.attachments[0] = spec.attachment1;
    u.attachments[1] = spec.attachment2;
    u.equipIds[0] = uint16_t(spec.equipment);
    SetUnitCurrentEquip(u, uint16_t(spec.equipment));
    u.country = equip.country;
    u.level = uint8_t(spec.grade);
    u.bestLevel = uint8_t(spec.grade);
    u.experience = uint16_t(spec.grade * 100);
    if (spec.grade == 1) u.flags |= UNIT_FLAG_GRADE_1;
    if (spec.grade == 2) u.flags |= UNIT_FLAG_GRADE_2;
    u.nameIndex = equip.index;
    u.player = uint8_t(spec.player);
    u.unitIx = ix;
    u.side = gPlayerTable[spec.player].side;
    u.status = UNIT_STATUS_WAITING;
    u.maxStrength = GetMaxStrength(&u);
    u.strength = u.maxStrength;
    u.ammo = uint8_t(2 * GetMaxAmmo(&u));
    u.mapObject = -1;

    bool full = false;
    u.mapObject = MakeUnitPicture(u, equip, full);
    if (full) {
        u = UnitRecord{};
        return -1;
    }

    NotifyScreens(&ScreenEvents::UnitCreated, &u, spec.listRow);
    if (spec.scenario) u.flags |= UNIT_FLAG_SCENARIO;
    return ix;
}

const char* CheckLoadedUnit(const UnitRecord& unit)
{
    if (unit.equipIds[0] >= MAX_EQUIPMENT || unit.equipIds[1] >= MAX_EQUIPMENT ||
        unit.currentEquip >= MAX_EQUIPMENT)
        return "equipment number above 999";
    if (unit.status > UNIT_STATUS_ON_MAP) return "status outside 0..2";
    if (unit.attachments[0] >= ATTACHMENT_COUNT || unit.attachments[1] >= ATTACHMENT_COUNT)
        return "attachment outside 0..9";
    if (unit.facing < 0 || unit.facing > 15) return "facing outside 0..15";
    if (unit.airMission > 7) return "air mission outside 0..7";
    if (unit.level > 6 || unit.bestLevel > 6) return "experience level outside 0..6";
    return nullptr;
}

uint8_t SetupUnitMapObject(int player, int unitIx, UnitValues keepValues)
{
    UnitRecord* u = GetUnit(player, unitIx);
    if (!u) return 0;
    // The loaders refuse such records before they get here; a record that slips
    // through must still never index past the catalogue.
    if (CheckLoadedUnit(*u)) {
        u->mapObject = -1;
        return 0;
    }
    if (keepValues == RESET_VALUES) {
        if (u->maxStrength == 0) {
            u->maxStrength = 10;
            u->strength = 10;
        } else {
            u->strength = u->maxStrength;
        }
        // A saved game keeps the mount the unit had; only a fresh scenario unit
        // starts out aboard its transport.
        u->currentEquip = u->equipIds[1] ? u->equipIds[1] : u->equipIds[0];
    }
    // A file writes the mirror as 0; it follows currentEquip again here.
    SetUnitCurrentEquip(*u, u->currentEquip);
    const EquipRecord& equip = gEquipment[u->currentEquip];
    u->player = uint8_t(player);
    u->unitIx = int16_t(unitIx);
    u->country = equip.country;
    u->side = gPlayerTable[player].side;
    if (!(u->flags & (UNIT_FLAG_USER_NAME | UNIT_FLAG_SCENARIO_NAME))) u->nameIndex = equip.index;

    bool full = false;
    u->mapObject = MakeUnitPicture(*u, equip, full);
    if (full) return 0;
    NotifyDisplay(&DisplayEvents::UnitPictureSetUp, u);

    if (gTurnNumber < u->arrivalTurn) u->status = UNIT_STATUS_WAITING;
    // A unit whose hex lies off the map cannot stand there; it waits to be deployed
    // again rather than be lost.
    if (u->status > UNIT_STATUS_WAITING &&
        !PlaceUnit(u->x, u->y, u, SKIP_TEST, NO_MESSAGE, NO_SPOTTING))
        u->status = UNIT_STATUS_WAITING;
    return 1;
}

void RemoveAllUnits(bool keepArmy)
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        for (UnitRecord& u : gUnits[p]) {
            if (!IsUsed(u)) continue;
            if ((u.flags & UNIT_FLAG_SCENARIO) || !keepArmy || gPlayerTable[p].computer)
                RemoveUnit(&u, NO_ANIMATION, ON_EVERY_MACHINE);
            else
                u.status = UNIT_STATUS_WAITING;
        }
        // The slots that were free already are cleared too: what the table held before
        // this game must not stay in it.
        for (UnitRecord& u : gUnits[p])
            if (!IsUsed(u)) u = UnitRecord{};
    }
    gActiveUnit = -1;
}

bool StoreUnitCopy(UnitRecord* record, const UnitRecord& copy)
{
    if (!record || copy.status == UNIT_STATUS_FREE) return false;
    *record = copy;
    return true;
}

void CountPlayerUnitsByFlag(int player, int16_t* plain, int16_t* scenario)
{
    int16_t nPlain = 0, nScenario = 0;
    if (IsValidPlayer(player)) {
        for (const UnitRecord& u : gUnits[player]) {
            if (!IsUsed(u)) continue;
            if (u.flags & UNIT_FLAG_SCENARIO)
                ++nScenario;
            else
                ++nPlain;
        }
    }
    if (plain) *plain = nPlain;
    if (scenario) *scenario = nScenario;
}

int16_t CountSideUnitsOnMap(int side)
{
    int16_t n = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!gPlayerTable[p].active || gPlayerTable[p].side != side) continue;
        for (const UnitRecord& u : gUnits[p])
            if (u.status > UNIT_STATUS_WAITING) ++n;
    }
    return n;
}

int16_t CountAllUnits()
{
    int16_t n = 0;
    for (const auto& player : gUnits)
        for (const UnitRecord& u : player)
            if (IsUsed(u)) ++n;
    return n;
}

// Summed in 32 bits: a large army's worth passes 32767, and the prestige charged
// from this sum must not wrap.
int32_t SumPlayerUnitValue(int player, int mode)
{
    if (!IsValidPlayer(player) || !gPlayerTable[player].active) return 0;
    int32_t sum = 0;
    for (const UnitRecord& u : gUnits[player]) {
        if (!IsUsed(u) || (u.flags & UNIT_FLAG_REWARD)) continue;
        if (mode == 0 && (u.flags & UNIT_FLAG_SCENARIO)) continue;
        if (mode == 1) {
            if (u.status <= UNIT_STATUS_WAITING) continue;
            if (u.x >= HEX_MAP_COLUMNS || u.y >= HEX_MAP_ROWS) continue;
            if (HexDeployPlayer(gHexMap[u.y][u.x].hexFlags) != player) continue;
        }
        sum += ComputeUnitWorth(&u);
    }
    return sum;
}

bool SameUnit(const UnitRecord* a, const UnitRecord* b)
{
    return a && b && a->unitIx == b->unitIx && a->player == b->player;
}

uint8_t GetBaseEquipType(const UnitRecord* unit)
{
    if (!unit) return 0;
    const EquipRecord* own = GetEquip(unit->equipIds[0]);
    return own ? own->equipClass : 0;
}

uint8_t GetCurrentEquipSlot(const UnitRecord* unit)
{
    if (!unit) return 2;
    if (unit->equipIds[0] == unit->currentEquip) return 0;
    if (unit->equipIds[1] == unit->currentEquip) return 1;
    return 2;
}

void SwitchUnitEquipment(UnitRecord* unit, int slot, MessageSending send)
{
    if (!unit || slot < 0 || slot > 1) return;
    int number = unit->equipIds[slot];
    if (number == 0 || number >= MAX_EQUIPMENT) return;
    if (send == SEND_MESSAGE) NotifySenders(&SenderEvents::UnitMountChanged, unit, slot, number);
    SetUnitCurrentEquip(*unit, uint16_t(number));
    ResetMovePoints(unit);

    NotifyDisplay(&DisplayEvents::UnitIconChanged, unit, int(gEquipment[number].iconShape));
}

bool IsUnitVisible(const UnitRecord* unit)
{
    if (!unit) return false;
    return unit->side == gViewerSide || UnitSightLevel(*unit) > 1 || !gFogOfWar;
}

const char* GetUnitName(const UnitRecord* unit)
{
    if (!unit) return nullptr;
    int table = TEXT_EQUIP;
    if (unit->flags & UNIT_FLAG_USER_NAME)
        table = TEXT_UNIT_NAMES;
    else if (unit->flags & UNIT_FLAG_SCENARIO_NAME)
        table = TEXT_SCENARIO_UNITS;
    return GetText(table, unit->nameIndex);
}

const char* GetUnitEquipName(const UnitRecord* unit)
{
    const EquipRecord* e = UnitEquip(unit);
    const char* name = e ? GetText(TEXT_EQUIP, e->index) : nullptr;
    return name ? name : "";
}

const char* GetClassName(const EquipRecord* equip)
{
    // The class names are interface lines 139 + class.
    const char* name = equip ? GetText(TEXT_GUI, 139 + equip->equipClass) : nullptr;
    return name ? name : "";
}

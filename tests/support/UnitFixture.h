// Units made by hand for the tests and benchmarks of the rules.
#pragma once
#include <cstdint>

#include "data/Equip.h"
#include "rules/GameState.h"
#include "rules/Unitmove.h"

// Slot ix of the player's unit table as a fresh unit of that equipment: on the map at
// full strength (10 of 10), of the player's side, with no leader, grade, attachment or
// map object. Where it stands and what it carries are left at zero.
inline UnitRecord& NewUnit(int player, int ix, int equipment)
{
    UnitRecord& u = gUnits[player][ix];
    u = UnitRecord{};
    u.player = uint8_t(player);
    u.unitIx = int16_t(ix);
    u.side = gPlayerTable[player].side;
    u.equipIds[0] = u.currentEquip = uint16_t(equipment);
    u.equip = uint32_t(equipment);
    u.status = UNIT_STATUS_ON_MAP;
    u.strength = u.maxStrength = 10;
    u.mapObject = -1;
    return u;
}

// A new unit on the map at (x, y) with 10 rounds and sight 4, registered in its layer
// of the unit map.
inline UnitRecord& PutUnit(int player, int ix, int equipment, int x, int y)
{
    UnitRecord& u = NewUnit(player, ix, equipment);
    u.ammo = 10;
    u.x = uint16_t(x);
    u.y = uint16_t(y);
    u.sight = 4;
    UnitMapCell& c = gUnitMap[y][x];
    if (gEquipment[equipment].medium == MEDIUM_AIR) {
        c.airPlayer = uint8_t(player);
        c.airUnit = uint8_t(ix);
    } else {
        c.groundPlayer = uint8_t(player);
        c.groundUnit = uint8_t(ix);
    }
    return u;
}

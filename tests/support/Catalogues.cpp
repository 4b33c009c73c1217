/*
 * Fills the global equipment table with small sets of entries whose numbers tests can rely on. The
 * unit, leader and move sets clear the table first; the deployment set is laid over the unit set
 * and the planning set over the deployment set, so a change to a lower one shows in those above
 * it. The last set clears nothing and copies entries already loaded. The helpers write the values
 * a set has in common and return a reference to the entry, so Lay can override a field afterwards,
 * and an override has to follow the helper's call.
 */
#include "support/Catalogues.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "rules/Unitmove.h"
#include "support/World.h"

namespace {

// Resets every record, so entries of an earlier catalogue cannot show through under numbers the
// next one leaves unused. The entry count and the transport tables by country are not touched.
void EmptyCatalogue()
{
    std::fill(std::begin(gEquipment), std::end(gEquipment), EquipRecord{});
}

} // namespace

namespace unit_catalogue {

// The pointer e moves on with each DefineEquip, so an assignment belongs to the nearest call above
// it; a line moved past the next call would change another entry. Fields not named keep what
// DefineEquip gave them.
void Lay()
{
    EmptyCatalogue();
    EquipRecord* e = &DefineEquip(EQ_CHINESE_INFANTRY, CLASS_INFANTRY, 3);
    e->softAttack = 6;
    e->hardAttack = 2;
    e->closeCombat = 8;
    e->groundDefense = 5;
    e->indirectDefense = 4;
    e->maxAmmo = 10;
    e->move = 3;
    e->value = 20;
    e->spotting = 2;
    e->profile = 2;
    e->range = 1;
    e = &DefineEquip(EQ_US_INFANTRY, CLASS_INFANTRY, 1);
    e->move = 3;
    e->maxAmmo = 8;
    e->value = 22;
    e = &DefineEquip(EQ_TANK, CLASS_TANK, 1);
    e->softAttack = 4;
    e->hardAttack = 5;
    e->maxAmmo = 8;
    e->move = 6;
    e->value = 40;
    e->range = 1;
    e = &DefineEquip(EQ_HELICOPTER, CLASS_HELICOPTER, 1);
    e->move = 8;
    e->value = 50;
    e = &DefineEquip(EQ_TRUCK, CLASS_TRUCK, 3);
    e->move = 9;
    e->value = 5;
    // Faster and dearer than EQ_TANK, of the same class and country: 7 moves against 6, value 50
    // against 40.
    e = &DefineEquip(EQ_NEW_TANK, CLASS_TANK, 1);
    e->move = 7;
    e->value = 50;
}

} // namespace unit_catalogue

namespace deploy_catalogue {

// Mode and move are narrowed to a byte, so they must stay within 0 to 255. Range, ammunition and
// value are left as DefineEquip sets them; a caller that needs them sets them through the returned
// reference.
EquipRecord& DefineMover(int number, uint8_t equipClass, uint8_t country, int moveMode, int move,
                         uint8_t medium, uint8_t transport)
{
    EquipRecord& e = DefineEquip(number, equipClass, country);
    e.moveMode = uint8_t(moveMode);
    e.move = uint8_t(move);
    e.medium = medium;
    e.transportType = transport;
    e.spotting = 1;
    return e;
}

void Lay()
{
    // Must come first, since it empties the table and would wipe the movers. Its numbers 10 to 15
    // do not meet the 20 to 32 added here.
    unit_catalogue::Lay();
    // The unit catalogue sets no count. 40 leaves room above the highest number used, 32.
    gEquipmentCount = 40;
    DefineMover(EQ_MARINES, CLASS_INFANTRY, COUNTRY_US, MOVE_MODE_FOOT, 3, MEDIUM_SURFACE,
                TRANSPORT_NAVAL);
    DefineMover(EQ_AIRMOBILE, CLASS_INFANTRY, COUNTRY_US, MOVE_MODE_FOOT, 3, MEDIUM_SURFACE,
                TRANSPORT_AIR_MOBILE);
    DefineMover(EQ_PARATROOPS, CLASS_INFANTRY, COUNTRY_US, MOVE_MODE_FOOT, 3, MEDIUM_SURFACE,
                TRANSPORT_AIRBORNE);
    DefineMover(EQ_ARMOUR, CLASS_TANK, COUNTRY_US, MOVE_MODE_TRACKED, 6);
    DefineMover(EQ_JET, CLASS_FIGHTER, COUNTRY_US, MOVE_MODE_AIR, 10, MEDIUM_AIR);
    DefineMover(EQ_GUNSHIP, CLASS_HELICOPTER, COUNTRY_US, MOVE_MODE_AIR, 8, MEDIUM_AIR);
    DefineMover(EQ_US_SHIP, CLASS_SEA_TRANSPORT, COUNTRY_US, MOVE_MODE_NAVAL, 7);
    DefineMover(EQ_US_PLANE, CLASS_AIR_TRANSPORT, COUNTRY_US, MOVE_MODE_AIR, 12, MEDIUM_AIR);
    DefineMover(EQ_CHINA_SHIP, CLASS_SEA_TRANSPORT, COUNTRY_CHINA, MOVE_MODE_NAVAL, 6);
    // The flag is or-ed in, so flags already set by DefineEquip stay.
    DefineMover(EQ_SUPPLY_TRUCK, CLASS_TRUCK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 6).flags |=
        EQUIP_CSB;
    DefineMover(EQ_BOMBER, CLASS_TAC_BOMBER, COUNTRY_US, MOVE_MODE_AIR, 9, MEDIUM_AIR);
    // Not entered in the transport table below, which names EQ_US_SHIP; its 5 moves against 7 let
    // a test tell the two ships apart.
    DefineMover(EQ_US_SHIP_2, CLASS_SEA_TRANSPORT, COUNTRY_US, MOVE_MODE_NAVAL, 5);
    DefineMover(EQ_JAPAN_MARINES, CLASS_INFANTRY, COUNTRY_JAPAN, MOVE_MODE_FOOT, 3, MEDIUM_SURFACE,
                TRANSPORT_NAVAL);
    // China gets no air transport and Japan neither kind. Emptying the catalogue leaves these
    // tables filled, so a fixture has to clear them itself, as DeployWorldTest does in TearDown.
    gSeaTransportByCountry[COUNTRY_US] = EQ_US_SHIP;
    gAirTransportByCountry[COUNTRY_US] = EQ_US_PLANE;
    gSeaTransportByCountry[COUNTRY_CHINA] = EQ_CHINA_SHIP;
}

} // namespace deploy_catalogue

namespace ai_plan_catalogue {

void Lay()
{
    deploy_catalogue::Lay();
    // Has to follow the deployment catalogue, which sets the count to 40 and would leave entries
    // 40 to 52 outside it.
    gEquipmentCount = 60;
    // Value is set on the entries whose price matters here; the fighter, ships, fort, truck and
    // enemy units keep what DefineEquip gave them.
    DefineMover(EQ_AI_INFANTRY, CLASS_INFANTRY, COUNTRY_CHINA, MOVE_MODE_FOOT, 3).value = 15;
    DefineMover(EQ_AI_TANK, CLASS_TANK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 6).value = 30;
    DefineMover(EQ_AI_RECON, CLASS_RECON, COUNTRY_CHINA, MOVE_MODE_TRACKED, 8).value = 20;
    DefineMover(EQ_AI_ANTITANK, CLASS_ANTI_TANK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 4).value = 20;
    DefineMover(EQ_AI_ARTILLERY, CLASS_ARTILLERY, COUNTRY_CHINA, MOVE_MODE_TRACKED, 3).value = 25;
    EquipRecord& ad =
        DefineMover(EQ_AI_AIR_DEF, CLASS_AIR_DEFENSE, COUNTRY_CHINA, MOVE_MODE_TRACKED, 3);
    ad.value = 25;
    ad.range = 2;
    DefineMover(EQ_AI_FIGHTER, CLASS_FIGHTER, COUNTRY_CHINA, MOVE_MODE_AIR, 10, MEDIUM_AIR);
    DefineMover(EQ_AI_SUBMARINE, CLASS_SUBMARINE, COUNTRY_CHINA, MOVE_MODE_NAVAL, 5);
    DefineMover(EQ_AI_DESTROYER, CLASS_DESTROYER, COUNTRY_CHINA, MOVE_MODE_NAVAL, 6);
    DefineMover(EQ_AI_FORT, CLASS_FORT, COUNTRY_CHINA, MOVE_MODE_TRACKED, 0);
    DefineMover(EQ_AI_TRUCK, CLASS_TRUCK, COUNTRY_CHINA, MOVE_MODE_TRACKED, 8);
    DefineMover(EQ_AI_ENEMY_TANK, CLASS_TANK, COUNTRY_US, MOVE_MODE_TRACKED, 6);
    DefineMover(EQ_AI_ENEMY_INFANTRY, CLASS_INFANTRY, COUNTRY_US, MOVE_MODE_FOOT, 3);
}

} // namespace ai_plan_catalogue

namespace leader_catalogue {

// Sets neither move mode nor medium, so flying entries must be given MEDIUM_AIR by the caller.
EquipRecord& DefineFieldEquip(int number, uint8_t equipClass, uint8_t country)
{
    EquipRecord& e = DefineEquip(number, equipClass, country);
    e.range = 1;
    e.maxAmmo = 6;
    e.move = 3;
    e.value = 10;
    return e;
}

void Lay()
{
    EmptyCatalogue();
    DefineFieldEquip(EQ_INFANTRY, CLASS_INFANTRY);
    DefineFieldEquip(EQ_CHINESE_INFANTRY, CLASS_INFANTRY, 3);
    DefineFieldEquip(EQ_TANK, CLASS_TANK).move = 6;
    DefineFieldEquip(EQ_RECON, CLASS_RECON);
    DefineFieldEquip(EQ_ANTITANK, CLASS_ANTI_TANK);
    DefineFieldEquip(EQ_ARTILLERY, CLASS_ARTILLERY).range = 3;
    DefineFieldEquip(EQ_AIR_DEFENCE, CLASS_AIR_DEFENSE);
    // The class is chosen by number: 8 gives a fighter, 9 a tactical bomber and anything else an
    // air transport. A number added to this list would therefore become an air transport unless
    // the choice is extended too.
    for (int n : {EQ_FIGHTER, EQ_TAC_BOMBER, EQ_AIR_TRANSPORT}) {
        EquipRecord& e = DefineFieldEquip(n, uint8_t(n == EQ_FIGHTER      ? CLASS_FIGHTER
                                                     : n == EQ_TAC_BOMBER ? CLASS_TACTICAL_BOMBER
                                                                          : CLASS_AIR_TRANSPORT));
        e.medium = MEDIUM_AIR;
        e.move = 10;
    }
    // Kept out of the loop above, so it flies with the helper's 3 moves and not 10.
    DefineFieldEquip(EQ_HELICOPTER, CLASS_HELICOPTER).medium = MEDIUM_AIR;
    DefineFieldEquip(EQ_SUBMARINE, CLASS_SUBMARINE);
    DefineFieldEquip(EQ_BATTLESHIP, CLASS_BATTLESHIP);
    DefineFieldEquip(EQ_CARRIER, CLASS_CARRIER);
    DefineFieldEquip(EQ_FORT, CLASS_FORT).move = 0;
    DefineFieldEquip(EQ_TRUCK, CLASS_TRUCK);
    // Same class as EQ_TRUCK and the same ratings; the flag alone sets the two apart.
    DefineFieldEquip(EQ_SUPPLY_BASE, CLASS_TRUCK).flags |= EQUIP_CSB;
    DefineFieldEquip(EQ_FLAK, CLASS_FLAK);
}

} // namespace leader_catalogue

namespace move_catalogue {

// Takes no country, so its entries have DefineEquip's default one, and it leaves value unset.
EquipRecord& DefineMoveEquip(int number, uint8_t equipClass, uint8_t mode, uint8_t move)
{
    EquipRecord& e = DefineEquip(number, equipClass);
    e.moveMode = mode;
    e.move = move;
    e.range = 1;
    e.spotting = 2;
    e.profile = 1;
    e.maxAmmo = 6;
    return e;
}

void Lay()
{
    EmptyCatalogue();
    DefineMoveEquip(EQ_INFANTRY, CLASS_INFANTRY, 1, 3);
    DefineMoveEquip(EQ_TANK, CLASS_TANK, 0, 3);
    // Mode, moves and ratings equal those of EQ_INFANTRY, so a difference between the two in a
    // test comes from the flag. The engineer below is made the same way.
    DefineMoveEquip(EQ_LIGHT_INFANTRY, CLASS_INFANTRY, 1, 3).flags |= EQUIP_LIGHT_INFANTRY;
    DefineMoveEquip(EQ_RECON, CLASS_RECON, 3, 6);
    DefineMoveEquip(EQ_DESTROYER, CLASS_DESTROYER, 6, 6);
    DefineMoveEquip(EQ_BATTLESHIP, CLASS_BATTLESHIP, 6, 6);
    // Move mode 5 does not imply the air layer; the medium has to be set separately.
    DefineMoveEquip(EQ_FIGHTER, CLASS_FIGHTER, 5, 8).medium = MEDIUM_AIR;
    DefineMoveEquip(EQ_HELICOPTER, CLASS_HELICOPTER, 5, 6).medium = MEDIUM_AIR;
    DefineMoveEquip(EQ_AIR_DEFENCE, CLASS_AIR_DEFENSE, 0, 3).range = 2;
    DefineMoveEquip(EQ_ENGINEER, CLASS_INFANTRY, 1, 3).flags |= EQUIP_ENGINEER_8;
}

} // namespace move_catalogue

namespace ai_act_catalogue {

namespace {

// A copy of the data set's first entry of the class (so that its pictures exist), its
// ratings cleared, range 1, spotting 2, 6 shots, carried by no transport.
EquipRecord& CopyOf(int number, int equipClass)
{
    // The search takes the lowest matching number and accepts none from 980 up, so the entries
    // laid here never serve as a source: EQ_AI_WEAK is copied from loaded infantry, not from
    // EQ_AI_INFANTRY. If nothing matches, no copy is made and the steps below work on whatever the
    // record held.
    for (int i = 1; i < MAX_EQUIPMENT; ++i)
        if (i < EQ_AI_INFANTRY && gEquipment[i].equipClass == equipClass &&
            (gEquipment[i].flags & EQUIP_DEFINED)) {
            gEquipment[number] = gEquipment[i];
            break;
        }
    EquipRecord& e = gEquipment[number];
    // The copy brought the source's number along, so it is replaced by the entry's own.
    e.index = int16_t(number);
    // Assigned, not or-ed, so special flags of the source, such as engineer or supply, do not
    // carry over.
    e.flags = EQUIP_DEFINED;
    e.softAttack = e.hardAttack = e.airAttack = e.heliAttack = 0;
    e.groundDefense = e.airDefense = e.indirectDefense = e.closeCombat = 0;
    e.range = 1;
    e.spotting = 2;
    e.maxAmmo = 6;
    e.transportType = TRANSPORT_NONE;
    return e;
}

} // namespace

// Needs the data set loaded beforehand. CopyOf zeroes the ratings, so one not named in a block
// stays 0, but move mode, moves, medium and target type still come from the source; that is why
// each block sets those four.
void Lay()
{
    EquipRecord* e = &CopyOf(EQ_AI_INFANTRY, CLASS_INFANTRY);
    e->moveMode = 1, e->move = 3, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_SOFT;
    e->softAttack = 6, e->hardAttack = 3, e->closeCombat = 6;
    e->groundDefense = 6, e->airDefense = 4, e->indirectDefense = 4;

    e = &CopyOf(EQ_AI_TANK, CLASS_TANK);
    e->moveMode = 0, e->move = 4, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_HARD;
    e->softAttack = 8, e->hardAttack = 8, e->closeCombat = 3;
    e->groundDefense = 8, e->airDefense = 6, e->indirectDefense = 8;

    e = &CopyOf(EQ_AI_ARTILLERY, CLASS_ARTILLERY);
    e->moveMode = 0, e->move = 2, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_SOFT;
    e->softAttack = 12, e->hardAttack = 6, e->range = 3;
    e->groundDefense = 3, e->airDefense = 2, e->indirectDefense = 3;

    e = &CopyOf(EQ_AI_AIR_DEF, CLASS_AIR_DEFENSE);
    e->moveMode = 0, e->move = 3, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_HARD;
    // Soft and hard attack stay 0, so this entry has no ratings against ground targets.
    e->airAttack = 10, e->heliAttack = 10, e->range = 2;
    e->groundDefense = 4, e->airDefense = 8, e->indirectDefense = 4;

    e = &CopyOf(EQ_AI_FIGHTER, CLASS_FIGHTER);
    e->moveMode = MOVE_MODE_AIR, e->move = 8, e->medium = MEDIUM_AIR;
    e->targetType = TARGET_AIR, e->airAttack = 10, e->groundDefense = 6, e->airDefense = 8;

    e = &CopyOf(EQ_AI_BOMBER, CLASS_TAC_BOMBER);
    e->moveMode = MOVE_MODE_AIR, e->move = 8, e->medium = MEDIUM_AIR;
    e->targetType = TARGET_AIR, e->softAttack = 40, e->hardAttack = 40;
    e->groundDefense = 8, e->airDefense = 8;

    e = &CopyOf(EQ_AI_WEAK, CLASS_INFANTRY);
    e->moveMode = 1, e->move = 3, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_SOFT;
    e->softAttack = 1, e->groundDefense = 1, e->airDefense = 1, e->indirectDefense = 1;

    e = &CopyOf(EQ_AI_RECON, CLASS_RECON);
    e->moveMode = 3, e->move = 6, e->medium = MEDIUM_SURFACE, e->targetType = TARGET_SOFT;
    // Replaces the spotting of 2 that CopyOf gave.
    e->softAttack = 3, e->groundDefense = 4, e->spotting = 3;

    // Copies the finished infantry entry, so it must come after that block. It does not go through
    // CopyOf, which would search for a source of class 40; the class is changed on the copy, and
    // index becomes 987 instead of 980.
    gEquipment[EQ_AI_ODD] = gEquipment[EQ_AI_INFANTRY];
    gEquipment[EQ_AI_ODD].index = EQ_AI_ODD;
    gEquipment[EQ_AI_ODD].equipClass = 40;
}

} // namespace ai_act_catalogue

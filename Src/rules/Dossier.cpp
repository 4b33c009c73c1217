// The dossiers' records and their bookkeeping: the rules write kills, losses and captures
// as they happen.
#include "rules/Dossier.h"

#include <cstring>

#include "data/Equip.h"
#include "data/Text.h"
#include "rules/Airmission.h"
#include "rules/Unit.h"

// Keeps a tally of each player's war in one global array indexed by player slot. A destroyed unit
// passes through UpdateDossier, which turns its equipment class into a column number and raises
// that column in the killer's kills and the victim's losses; captured hexes are counted apart.
// Player numbers outside the array are turned away before it is indexed. The record check works on
// whatever record it is handed, not on the array.
DossierRecord gDossiers[DOSSIER_COUNT];

int DossierCategory(int equipClass)
{
    // The result indexes kills and losses, which are stored byte for byte, so renumbering a
    // category would shift the meaning of counts already saved.
    switch (equipClass) {
    case CLASS_AIR_DEFENSE:
        return 0;
    case CLASS_ANTITANK:
        return 1;
    case CLASS_ARTILLERY:
        return 2;
    case CLASS_INFANTRY:
        return 3;
    case CLASS_RECON:
        return 4;
    case CLASS_TANK:
        return 5;
    case CLASS_FIGHTER:
    case CLASS_HELICOPTER:
        return 6;
    case CLASS_TAC_BOMBER:
        return 7;
    default:
        return -1;
    }
}

namespace {

// A unit is booked as what it is, not as the truck or ship it rides in.
int UnitCategory(const UnitRecord* unit)
{
    return DossierCategory(OwnEquipClass(unit));
}

void BookVictim(const UnitRecord* killer, const UnitRecord* victim)
{
    // UpdateDossier has tested the killer and its direct victim, but the cargo unit arrives here
    // with its player untested.
    if (victim->player >= DOSSIER_COUNT) return;
    const int c = UnitCategory(victim);
    // -1 would index before the arrays; an uncounted class changes neither side's record.
    if (c < 0) return;
    gDossiers[killer->player].kills[c] += 1;
    gDossiers[victim->player].losses[c] += 1;
    // The killer is handed in read-only by the combat code, but its counters live in the
    // unit table: the record given is that unit's own slot.
    UnitRecord* own = const_cast<UnitRecord*>(killer);
    // The unit's own counter stops at 255, while the dossier counts go on rising.
    if (own->kills[c] < 255) own->kills[c] += 1;
}

} // namespace

void UpdateDossier(const UnitRecord* killer, const UnitRecord* victim)
{
    if (!killer || !victim) return;
    if (killer->player >= DOSSIER_COUNT || victim->player >= DOSSIER_COUNT) return;
    BookVictim(killer, victim);
    // Bomber and cargo are booked separately: infantry lost aboard adds one to column 7 and one to
    // column 3.
    const EquipRecord* e = UnitEquip(victim);
    // A bomber shot down on a transport mission takes the unit it carries with it.
    if (e && e->equipClass == CLASS_TAC_BOMBER &&
        (victim->airMission == AIR_MISSION_AIR_TRANSPORT ||
         victim->airMission == AIR_MISSION_AIRBORNE) &&
        gAirMissionCargo && gAirMissionCargo != victim)
        BookVictim(killer, gAirMissionCargo);
}

void CountDossierCapture(int how, int player)
{
    if (player < 0 || player >= DOSSIER_COUNT) return;
    int32_t& n = gDossiers[player].captures;
    // A loss at zero is ignored, since CheckDossierRecord refuses a negative count. Other values
    // of how change nothing.
    if (how == 0)
        n += 1;
    else if (how == 1 && n > 0)
        n -= 1;
}

void ClearDossiers()
{
    std::memset(gDossiers, 0, sizeof gDossiers);
}

void SetDossierLeaderName(int slot, const char* name)
{
    if (slot < 0 || slot >= DOSSIER_COUNT) return;
    char* out = gDossiers[slot].leaderName;
    // Clearing all 50 bytes removes the tail of a longer old name and leaves the last byte zero
    // after a 49-character copy. So name must not point into this same slot.
    std::memset(out, 0, DOSSIER_NAME_BYTES);
    if (name) std::strncpy(out, name, DOSSIER_NAME_BYTES - 1);
}

int32_t GetDossierCaptures(int player)
{
    if (player < 0 || player >= DOSSIER_COUNT) return 0;
    return gDossiers[player].captures;
}

const char* CheckDossierRecord(const DossierRecord& d)
{
    // Termination is proved first, because the next test reads the name as a string.
    if (!std::memchr(d.leaderName, 0, sizeof d.leaderName))
        return "the leader name is not terminated";
    if (HoldsControlCharacter(d.leaderName)) return "the leader name holds a control character";
    // The reference keeps the array type, so sizeof gives 50 and not a pointer's size.
    for (const auto& name : d.medalNames) {
        if (!std::memchr(name, 0, sizeof name)) return "a medal name is not terminated";
        if (HoldsControlCharacter(name)) return "a medal name holds a control character";
    }
    if (d.campaignCaptures < 0 || d.captures < 0) return "a capture count is negative";
    if (d.campaignCaptures > MAX_DOSSIER_COUNT || d.captures > MAX_DOSSIER_COUNT)
        return "a capture count is above 65535";
    for (int c = 0; c < DOSSIER_CATEGORIES; ++c) {
        if (d.losses[c] < 0 || d.kills[c] < 0) return "a kill or loss count is negative";
        if (d.losses[c] > MAX_DOSSIER_COUNT || d.kills[c] > MAX_DOSSIER_COUNT)
            return "a kill or loss count is above 65535";
    }
    for (int16_t r : d.resultCounts)
        if (r < 0) return "a result count is negative";
    for (uint8_t m : d.medalStates)
        if (m > MEDAL_EMPTY) return "a medal state is not 0..3";
    return nullptr;
}

void CopyPlayerDossier(int player, uint8_t* out)
{
    // out needs room for a whole record, 1184 bytes, in either case.
    if (player < 0 || player >= DOSSIER_COUNT) {
        std::memset(out, 0, sizeof(DossierRecord));
        return;
    }
    std::memcpy(out, &gDossiers[player], sizeof(DossierRecord));
}

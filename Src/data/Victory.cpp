// The scenario list, the tables a loaded scenario derives, and the victory test.
#include "data/Victory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/Map.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "engine/Screens.h"
#include "engine/Sound.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"
#include "rules/Unit.h"

// Scans the scenario folders into a sorted list and, for a loaded scenario, derives from the map's
// hex flags the victory hex and airfield tables. BuildVictoryHexLists needs the map and player
// table in place and has to run before a victory test, since it also clears the stored result and
// a forced one. CheckVictory then weighs the hexes held and the turn number against the scenario
// header and leaves its answer in gScenarioResult and gWinningSide, which outlast the call. Sides
// are 0 and 1, and 2 stands for no side.
ScenarioListEntry gScenarioList[MAX_SCENARIO_LIST];
int16_t gScenarioCount = 0;
int16_t gScenarioListRefused = 0;
char gScenarioListRefusedName[64] = "";
char gScenarioListRefusedReason[128] = "";
VictoryHexEntry gVictoryHexes[2][MAX_VICTORY_HEXES];
uint16_t gVictoryHexCount[2];
AirfieldEntry gAirfieldList[MAX_AIRFIELDS];
int16_t gAirfieldCount = 0;

namespace {

// More files than this in one folder are not looked at; the list holds 200 anyway.
constexpr int FOLDER_SCAN_LIMIT = 1000;

// The pointers are nulled after the release, so freeing an entry twice or freeing one never filled
// does nothing.
void FreeEntryTexts(ScenarioListEntry& e)
{
    std::free(e.title);
    std::free(e.fileName);
    std::free(e.description);
    e.title = e.fileName = e.description = nullptr;
}

// The count grows with every refusal, but the name and reason are overwritten, so they describe
// the last file refused. Long names are cut to fit the buffers.
void RefuseListedFile(const char* name, const char* reason)
{
    ++gScenarioListRefused;
    std::snprintf(gScenarioListRefusedName, sizeof gScenarioListRefusedName, "%s", name);
    std::snprintf(gScenarioListRefusedReason, sizeof gScenarioListRefusedReason, "%s: %s", name,
                  reason);
}

// The player records are read before the file is loaded whole: their nations index the
// flags and their sides the two-sided tables, so a record out of range makes the file
// unusable.
bool PlayersInRange(const ScenarioPlayer (&players)[SCENARIO_PLAYERS])
{
    for (const ScenarioPlayer& p : players) {
        for (uint8_t nation : p.nations)
            if (nation > MAX_COUNTRY) return false;
        // The side is checked just for a slot in use, one with a first nation; an empty slot may
        // hold any side value.
        if (p.nations[0] && p.side > 1) return false;
    }
    return true;
}

// The part of gScenarioHeader's grid that belongs to the loaded map.

int HexTerrain(int x, int y)
{
    return gMapHexes[y][x].terrain;
}

bool IsActiveHuman(int slot)
{
    return gPlayerTable[slot].active && !gPlayerTable[slot].computer;
}

// One folder's pass of BuildScenarioList.
void ListScenarioFolder(const char* folder, bool userFolder, int players)
{
    auto files = std::make_unique<FolderEntry[]>(FOLDER_SCAN_LIMIT);
    std::memset(files.get(), 0, sizeof(FolderEntry) * FOLDER_SCAN_LIMIT);
    const int found = ListFolder(files.get(), FOLDER_SCAN_LIMIT, folder, "*.scn", false);
    // gScenarioCount carries on from the folder listed before, so both folders share the same
    // places, and a full list ends the scan without noting a refusal.
    for (int i = 0; i < found && gScenarioCount < MAX_SCENARIO_LIST; ++i) {
        const char* name = files[i].name;
        char path[MAX_PATH_CHARS];
        if (userFolder)
            MakeUserScenPath(name, path);
        else
            MakeScenarioPath(name, path);
        uint8_t info[SCENARIO_INFO_SIZE];
        // A name that yields no path is passed over without counting as refused.
        if (!path[0]) continue;
        if (!LoadScenarioInfo(path, info)) {
            RefuseListedFile(name, "the file is shorter than its header");
            continue;
        }
        const uint8_t hidden = info[offsetof(ScenarioHeader, hidden)];
        ScenarioPlayer filePlayers[SCENARIO_PLAYERS];
        // The records are copied out because info is a plain byte array, with no alignment
        // promised for a ScenarioPlayer.
        std::memcpy(filePlayers, info + offsetof(ScenarioHeader, players), sizeof filePlayers);
        if (!PlayersInRange(filePlayers)) {
            RefuseListedFile(name, "a player's nation or side is out of range");
            continue;
        }
        int used = 0;
        for (const ScenarioPlayer& p : filePlayers)
            if (p.nations[0]) ++used;
        // A players value of 0 lists scenarios of any size. With 2, a file with three used slots
        // is skipped, and so is a hidden one, even in the user folder.
        if (players != 0 && (used != players || hidden)) continue;
        if (!userFolder && hidden) continue;

        // The place is claimed when gScenarioCount goes up at the end of the loop body; a file
        // dropped before that leaves it for the next one.
        ScenarioListEntry& e = gScenarioList[gScenarioCount];
        FreeEntryTexts(e);
        std::memcpy(e.players, filePlayers, sizeof e.players);
        char textPath[MAX_PATH_CHARS];
        std::strcpy(textPath, path);
        ReplaceWithLanguageExtension(textPath);
        // Starts as an empty string because ReadScenarioTitle leaves the buffer alone when the
        // file holds no line.
        char title[TEXT_MAX_LINE + 1] = "";
        if (!ReadScenarioTitle(textPath, title)) {
            RefuseListedFile(name, "its title text is missing");
            continue;
        }
        e.fileName = CopyString(name);
        e.title = CopyString(title);
        // When memory runs out for one copy, the other may still have succeeded, so both are
        // released before the file is skipped.
        if (!e.fileName || !e.title) {
            FreeEntryTexts(e);
            continue;
        }
        e.description = LoadScenarioDescription(path, &e.descIsUserFile);
        e.inUserFolder = userFolder ? 1 : 0;
        ++gScenarioCount;
    }
    FreeFolderList(files.get(), found);
}

} // namespace

void BuildScenarioList(int players)
{
    FreeScenarioList();
    // The refusal notes are reset here and not in FreeScenarioList, so they survive when the list
    // is freed.
    gScenarioListRefused = 0;
    gScenarioListRefusedName[0] = 0;
    gScenarioListRefusedReason[0] = 0;
    if (gGameMode != MODE_USER_SCENARIOS) {
        ListScenarioFolder(gScenarioDir, false, players);
        SortScenarioList();
    }
    ListScenarioFolder(gUserScenDir, true, players);
    SortScenarioList();
}

// Each pass carries the greatest remaining title to position end, so the next pass can stop one
// entry earlier. An entry without a title sorts as an empty string.
void SortScenarioList()
{
    // A bubble sort only swaps entries that are out of order, so equal titles keep the
    // order the folders gave them.
    for (int end = gScenarioCount - 1; end > 0; --end)
        for (int i = 0; i < end; ++i) {
            ScenarioListEntry& a = gScenarioList[i];
            ScenarioListEntry& b = gScenarioList[i + 1];
            if (CompareNamesNoCase(a.title ? a.title : "", b.title ? b.title : "") > 0) {
                // Whole entries are swapped, so the owned strings move with them and each keeps a
                // single owner.
                const ScenarioListEntry t = a;
                a = b;
                b = t;
            }
        }
}

void FreeScenarioList()
{
    for (ScenarioListEntry& e : gScenarioList)
        FreeEntryTexts(e);
    gScenarioCount = 0;
}

// A side's list holds the hexes it has to take, those that began with the other side. Each victory
// hex also gets HEX_SIDE set again from its present owner.
void BuildVictoryHexLists()
{
    std::memset(gVictoryHexes, 0, sizeof gVictoryHexes);
    gVictoryHexCount[0] = gVictoryHexCount[1] = 0;
    gScenarioResult = RESULT_NONE;
    // A result forced in an earlier game (a player who left) belongs to that game.
    gForcedResult[0] = 255;
    gForcedResult[1] = 255;
    for (int side = 0; side < 2; ++side)
        for (int y = 0; y < MapRowCount(); ++y)
            for (int x = 0; x < MapColumnCount(); ++x) {
                if (GetVictoryHexSide(x, y) != side) continue;
                // Victory hexes beyond the table's size go unlisted, but their side flag is still
                // brought up to date below.
                if (gVictoryHexCount[side] < MAX_VICTORY_HEXES) {
                    VictoryHexEntry& v = gVictoryHexes[side][gVictoryHexCount[side]++];
                    v.column = int16_t(x);
                    v.row = int16_t(y);
                    v.listed = 1;
                }
                // The record is packed: its flags are copied out and written back.
                const uint32_t flags = gHexMap[y][x].hexFlags;
                const int owner = HexOwner(flags);
                if (owner < 0) continue;
                gHexMap[y][x].hexFlags =
                    gPlayerTable[owner].side == 1 ? flags | HEX_SIDE : flags & ~HEX_SIDE;
            }
}

// Pairs each airfield hex with the hex whose owner stands for it: itself when owned, else the
// first neighbouring airfield hex with an owner. If (4,7) has no owner and its neighbour (5,7) has
// one, the entry is {4, 7, 5, 7}. The search goes one step, so with no owned neighbour the hex
// stands for itself.
void BuildAirfieldList()
{
    std::memset(gAirfieldList, 0, sizeof gAirfieldList);
    gAirfieldCount = 0;
    for (int y = 0; y < MapRowCount(); ++y)
        for (int x = 0; x < MapColumnCount(); ++x) {
            if (HexTerrain(x, y) != TERRAIN_AIRFIELD) continue;
            if (gAirfieldCount >= MAX_AIRFIELDS) return;
            int holderX = x, holderY = y;
            if (HexOwner(gHexMap[y][x].hexFlags) < 0) {
                for (uint8_t dir : kHexNeighbourDirections) {
                    int nx = x, ny = y;
                    if (!StepHex(dir, nx, ny) || !IsHexInGrid(nx, ny)) continue;
                    if (HexTerrain(nx, ny) == TERRAIN_AIRFIELD &&
                        HexOwner(gHexMap[ny][nx].hexFlags) >= 0) {
                        holderX = nx;
                        holderY = ny;
                        break;
                    }
                }
            }
            gAirfieldList[gAirfieldCount++] = {int16_t(x), int16_t(y), int16_t(holderX),
                                               int16_t(holderY)};
        }
}

// Adds HEX_SUPPLY and never removes it. IsFriendlyHex relies on the flag, and accepts a port
// whichever side it began with.
void MarkOwnedPorts()
{
    for (int y = 0; y < MapRowCount(); ++y)
        for (int x = 0; x < MapColumnCount(); ++x)
            if (HexTerrain(x, y) == TERRAIN_PORT && HexOwner(gHexMap[y][x].hexFlags) >= 0)
                gHexMap[y][x].hexFlags |= HEX_SUPPLY;
}

// Rewrites the starting side along with the present one, so what the map held as the start side of
// an owned hex is lost. Unowned hexes keep both bits.
void UpdateHexSides()
{
    for (int y = 0; y < MapRowCount(); ++y)
        for (int x = 0; x < MapColumnCount(); ++x) {
            const uint32_t flags = gHexMap[y][x].hexFlags;
            const int owner = HexOwner(flags);
            if (owner < 0) continue;
            // An inactive owner counts as side 0.
            const uint32_t sides = GetPlayerSide(owner) == 1 ? HEX_SIDE | HEX_START_SIDE : 0;
            gHexMap[y][x].hexFlags = (flags & ~(HEX_SIDE | HEX_START_SIDE)) | sides;
        }
}

// Tries the sources in order: a forced result, then the campaign's goals for slot 0's side or,
// outside a campaign, each side's hex list, and last the turn limit. The result is stored as well
// as returned.
uint8_t CheckVictory()
{
    const ScenarioHeader& h = gScenarioHeader;
    int outcome = RESULT_NONE;
    int side = 2;
    // 255 in the first element means nothing is forced; 0 or 1 is the side the forced result
    // belongs to.
    if (gForcedResult[0] < 2) {
        side = gForcedResult[0];
        outcome = gForcedResult[1];
    } else if (gCampaignGame && GetPlayerSide(0) > 1) {
        // The campaign is played by slot 0; a scenario that leaves it inactive has no
        // campaign side, and side 2 has no victory list: only the last turn decides.
    } else if (gCampaignGame) {
        const int s = GetPlayerSide(0);
        // 255, the other side holding one of its own list, reads as -1.
        const int held = int8_t(CountVictoryHexes(s));
        if (held == -1) {
            outcome = RESULT_LOSS;
        } else if (h.victoryHexes[0] != 0) {
            // The first count wins at once, while the lesser grades wait until the last turn is
            // over. With counts 10, 7 and 4, holding 8 decides nothing during play and gives
            // RESULT_VICTORY afterwards; holding 3 gives a loss.
            if (held >= h.victoryHexes[0])
                outcome = RESULT_BRILLIANT_VICTORY;
            else if (gTurnNumber > h.totalTurns)
                outcome = held >= h.victoryHexes[1]   ? RESULT_VICTORY
                          : held >= h.victoryHexes[2] ? RESULT_MINOR_VICTORY
                                                      : RESULT_LOSS;
        } else if (held >= gVictoryHexCount[s]) {
            outcome = RESULT_LOSS;
            // With the whole list held, the first turn limit not yet passed sets the grade, its
            // index being the result code. With limits 8, 12 and 16, turn 10 gives 1, and turn 17
            // stays a loss.
            for (int i = 0; i < 3; ++i)
                if (gTurnNumber <= h.turnLimit[i]) {
                    outcome = i;
                    break;
                }
        }
        if (outcome != RESULT_NONE) side = s;
    } else {
        for (int s = 0; s < 2 && outcome == RESULT_NONE; ++s) {
            const int held = int8_t(CountVictoryHexes(s));
            if (held < 0) continue;
            // An attacking side must hold its entire list; a side not on the offensive wins with
            // the first hex it holds. Side 0 is tested first.
            if (h.offense[s] == 1 ? held >= gVictoryHexCount[s] : held > 0) {
                outcome = RESULT_VICTORY;
                side = s;
            }
        }
        if (outcome != RESULT_NONE) {
            bool humanOnSide = false;
            for (int slot = 0; slot < MAX_PLAYERS; ++slot)
                if (IsActiveHuman(slot) && gPlayerTable[slot].side == side) humanOnSide = true;
            // A computer's victory is told as the loss of the person playing against it.
            for (int slot = 0; slot < MAX_PLAYERS && !humanOnSide; ++slot)
                if (IsActiveHuman(slot) && gPlayerTable[slot].side != side) {
                    // The side changes together with the outcome, so that both speak of the same
                    // person.
                    outcome = RESULT_LOSS;
                    side = gPlayerTable[slot].side;
                    break;
                }
        }
    }
    // The last turn is still played out: with 20 turns in all, this applies from turn 21. Slot 0
    // is the one that loses, and the side becomes its opponents', or 2 when slot 0 is inactive.
    if (outcome == RESULT_NONE && gTurnNumber > h.totalTurns) {
        outcome = RESULT_LOSS;
        const int first = GetPlayerSide(0);
        side = first < 2 ? 1 - first : 2;
    }
    gScenarioResult = uint8_t(outcome);
    // Without a result the old value stays, so gWinningSide means something only while
    // gScenarioResult is not RESULT_NONE.
    if (outcome != RESULT_NONE) gWinningSide = uint8_t(side);
    return uint8_t(outcome);
}

// Does not look at the hexes before the turns run out; a victory by capture shows here once
// CheckVictory has stored it.
uint8_t CheckEndOfScenario()
{
    if (gScenarioResult != RESULT_NONE) return 1;
    if (gTurnNumber <= gScenarioHeader.totalTurns) return 0;
    // The return value can be ignored, because past the last turn CheckVictory always stores a
    // result.
    CheckVictory();
    return 1;
}

uint8_t EndScenarioForSide(int side)
{
    OpenScoreScreen(side);
    return 1;
}

// A hex counts in two ways: as a supply hex owned by the player's side that also began with it or
// is a port, or, with withUnits, through a unit standing there. A captured supply hex that is no
// port fails the first test.
uint8_t IsFriendlyHex(int x, int y, int player, bool withUnits)
{
    const int side = GetPlayerSide(player);
    // An inactive player has side 2 and is turned away here, and the grid test has to come before
    // the map is indexed.
    if (side > 1 || !IsHexInGrid(x, y)) return 0;
    const uint32_t flags = gHexMap[y][x].hexFlags;
    const int owner = HexOwner(flags);
    if ((flags & HEX_SUPPLY) && owner >= 0 && GetPlayerSide(owner) == side &&
        (HexStartSide(flags) == side || HexTerrain(x, y) == TERRAIN_PORT))
        return 1;
    if (!withUnits) return 0;
    // Looks through this player's own units, not those of allies, and passes over units still
    // deploying.
    for (const UnitRecord& u : gUnits[player]) {
        if (u.status != UNIT_STATUS_ON_MAP || u.x != x || u.y != y) continue;
        if (u.flags & UNIT_FLAG_DEPLOYING) continue;
        const EquipRecord* e = UnitEquip(&u);
        if (e && (e->flags & EQUIP_CSB)) return 1;
    }
    return 0;
}

uint8_t GetPlayerSide(int player)
{
    if (!IsActiveSlot(player)) return 2;
    return gPlayerTable[player].side;
}

// Gives the side that must capture the hex, the opposite of the one it began with: start side 0
// gives 1. Hexes off the grid or without the victory flag give 2.
uint8_t GetVictoryHexSide(int x, int y)
{
    if (!IsHexInGrid(x, y)) return 2;
    const uint32_t flags = gHexMap[y][x].hexFlags;
    if (!(flags & HEX_VICTORY)) return 2;
    return uint8_t(1 - HexStartSide(flags));
}

// Sets the purse first and then takes the army's value from it, so the modifier scales the
// prestige but not the charge.
void SetStartPrestige(bool keepArmy)
{
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        if (!gPlayerTable[i].active) continue;
        int64_t charge;
        int64_t prestige;
        if (keepArmy && !gPlayerTable[i].computer) {
            // The army comes from the last scenario with the prestige it left.
            prestige = gPrestige[i];
            charge = 0;
            if (gCampaignScenarioIndex != 0) {
                // Prestige won from triggers offsets the army's value. Units worth 400 against 250
                // from triggers cost 150; against 450 the difference is negative and becomes 0, so
                // nothing is paid out.
                charge = int64_t(SumPlayerUnitValue(i, 0)) - GetCampaignTriggerPrestige();
                if (charge < 0) charge = 0;
            }
        } else {
            prestige = gScenarioPlayers[i].startPrestige;
            if (prestige < 0) prestige = 0;
            charge = SumPlayerUnitValue(i, 2);
        }
        // The slot's modifier scales the purse it starts with, kept or new.
        if (gPrestigeMod[i] >= 0) prestige = prestige * gPrestigeMod[i] / 100;
        // The cap must come before the cast to 16 bits: 70000 would otherwise wrap round to 4464.
        if (prestige > PRESTIGE_LIMIT) prestige = PRESTIGE_LIMIT;
        gPrestige[i] = uint16_t(prestige);
        // The purse never exceeds 60000, so a larger charge empties it all the same.
        ChangePrestige(uint16_t(charge > 65535 ? 65535 : charge), i, 1);
    }
}

// The track follows the first nation of the scenario's slot 0, whichever slot a person plays.
void PlayScenarioMusic()
{
    PlayMusicTrack(GetNationSide(gScenarioPlayers[0].nations[0]) == 1 ? 1 : 0);
}

// Loading a scenario into the game state, and writing the game state's scenario with
// its text and description files.
#include "gamefile/Scenario.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "data/ByteIO.h"
#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Text.h"
#include "gamefile/Hooks.h"
#include "gamefile/Map.h"
#include "ground/Debug.h"
#include "rules/Airpower.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"

char gScenarioPath[260];
uint8_t gScenarioJustLoaded;

namespace {

constexpr size_t UNIT_RECORD_SIZE = sizeof(UnitRecord);
// The most a scenario file holds: its header and both unit lists of every player at
// the largest count their 16-bit fields give.
constexpr uint32_t SCENARIO_FILE_MAX_BYTES =
    uint32_t(sizeof(ScenarioHeader) + SCENARIO_PLAYERS * 2 * INT16_MAX * UNIT_RECORD_SIZE);

// A copy of a path in a buffer of its own; false when it does not fit.
bool CopyPath(const char* path, char* out)
{
    if (!path || std::strlen(path) >= size_t(MAX_PATH_CHARS)) return false;
    std::strcpy(out, path);
    return true;
}

// Equipment number `id` is an entry of the loaded catalogue.
bool IsCatalogueEntry(int id)
{
    return id > 0 && id < MAX_EQUIPMENT && (gEquipment[id].flags & EQUIP_DEFINED);
}

// A unit record that a load leaves out is named in the diagnostics, so that a
// scenario which lost units says which and why.
void ReportDroppedUnit(const char* scenario, int player, int list, int record, const UnitRecord& u,
                       const char* why)
{
    DebugOutput("%s: unit %d of player %d's list %c (equipment %d, hex %d,%d) is dropped: %s \n",
                scenario ? scenario : "scenario", record, player, list == 0 ? 'A' : 'B',
                int(u.equipIds[0]), int(u.x), int(u.y), why);
}

// A name line outside the table falls back to the equipment's name.
void CleanUnitName(UnitRecord& u)
{
    if ((u.flags & (UNIT_FLAG_SCENARIO_NAME | UNIT_FLAG_USER_NAME)) &&
        (u.nameIndex < 0 || u.nameIndex >= TEXT_TABLE_LINES))
        u.flags &= ~(UNIT_FLAG_SCENARIO_NAME | UNIT_FLAG_USER_NAME);
}

bool FileExists(const char* path)
{
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return false;
    CloseGameFile(f);
    return true;
}

// A table's lines that nothing names are freed, the rest move down to close the gaps;
// renumber(i, j) tells the namers that line i is now line j. Line 0 stays.
template <typename Renumber>
void PackTable(int table, const bool (&named)[TEXT_TABLE_LINES], Renumber renumber)
{
    for (int line = 1; line < TEXT_TABLE_LINES; ++line) {
        if (named[line] || !gTextTables[table][line]) continue;
        std::free(gTextTables[table][line]);
        gTextTables[table][line] = nullptr;
    }
    int next = 1;
    for (int line = 1; line < TEXT_TABLE_LINES; ++line) {
        if (!gTextTables[table][line]) continue;
        if (line != next) {
            gTextTables[table][next] = gTextTables[table][line];
            gTextTables[table][line] = nullptr;
            renumber(line, next);
        }
        ++next;
    }
}

bool NamesScenarioText(const UnitRecord& u)
{
    return u.status != UNIT_STATUS_FREE && (u.flags & UNIT_FLAG_SCENARIO_NAME) &&
           u.nameIndex >= 0 && u.nameIndex < TEXT_TABLE_LINES;
}

// The record as the file holds it: the equipment pointer and the map object mean
// nothing outside this run.
UnitRecord FileUnit(const UnitRecord& u)
{
    UnitRecord out = u;
    out.equip = 0;
    out.mapObject = -1;
    return out;
}

} // namespace

const char* CheckFileUnit(const UnitRecord& u, int columns, int rows)
{
    if (const char* why = CheckLoadedUnit(u)) return why;
    if (!IsCatalogueEntry(u.equipIds[0])) return "its equipment is not in the catalogue";
    if (u.equipIds[1] && !IsCatalogueEntry(u.equipIds[1]))
        return "its transport is not in the catalogue";
    if (u.status == UNIT_STATUS_ON_MAP && (u.x >= columns || u.y >= rows))
        return "it stands off the map";
    return nullptr;
}

int SideWinningBeforePlay(const ScenarioHeader& h, int columns, int rows, int campaignSide)
{
    int toTake[2] = {0, 0};
    columns = std::clamp(columns, 0, HEX_MAP_COLUMNS);
    rows = std::clamp(rows, 0, HEX_MAP_ROWS);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const uint32_t flags = h.hexMap[y][x].hexFlags;
            if (flags & HEX_VICTORY) ++toTake[1 - HexStartSide(flags)];
        }
    if (campaignSide == 0 || campaignSide == 1)
        return h.victoryHexes[0] == 0 && toTake[campaignSide] == 0 ? campaignSide : -1;
    if (campaignSide >= 0) return -1; // slot 0 plays no side: only the last turn decides
    for (int side = 0; side < 2; ++side)
        if (h.offense[side] == 1 && toTake[side] == 0) return side;
    return -1;
}

const char* DecidedBeforePlay(int side, int campaignSide)
{
    static char why[200];
    if (campaignSide >= 0)
        std::snprintf(why, sizeof why,
                      "the campaign's side %d must take all of its victory hexes and has none, "
                      "so the battle is decided before it is played",
                      side);
    else
        std::snprintf(why, sizeof why,
                      "side %d attacks and has no victory hex to take, so the battle is decided "
                      "before it is played",
                      side);
    return why;
}

uint8_t ParseScenarioImage(const uint8_t* bytes, size_t size, ScenarioImage& out, const char* name)
{
    auto staged = std::make_unique<ScenarioImage>();
    ByteReader in(bytes, size);
    ScenarioHeader& h = staged->header;
    if (!in.record(h))
        return uint8_t(LoadFail("the scenario header is cut short (%zu of %zu bytes)", size,
                                sizeof(ScenarioHeader)));
    // The name fields hold 19 characters and a terminator.
    h.mapName[SCENARIO_NAME_FIELD - 1] = 0;
    h.descName[SCENARIO_NAME_FIELD - 1] = 0;

    if (!CheckScenarioHeader(h)) return 0;
    if (h.firstTurnDay > 1) h.firstTurnDay = 1;
    if (h.nameText < -1 || h.nameText >= TEXT_TABLE_LINES) h.nameText = -1;

    long long records = 0;
    for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
        ScenarioPlayer& sp = h.players[p];
        // A count of 0 or less reads nothing.
        if (sp.unitsWithFlag < 0) sp.unitsWithFlag = 0;
        if (sp.unitsWithoutFlag < 0) sp.unitsWithoutFlag = 0;
        records += sp.unitsWithFlag + sp.unitsWithoutFlag;
    }
    const long long want =
        (long long)sizeof(ScenarioHeader) + records * (long long)UNIT_RECORD_SIZE;
    if ((long long)size != want)
        return uint8_t(LoadFail("the scenario announces %lld unit records in %lld bytes, the "
                                "file holds %zu",
                                records, want, size));

    for (auto& row : h.hexMap)
        for (HexRecord& hex : row)
            hex = CleanedHex(hex);

    for (int list = 0; list < 2; ++list)
        for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
            const int count =
                list == 0 ? h.players[p].unitsWithFlag : h.players[p].unitsWithoutFlag;
            for (int i = 0; i < count; ++i) {
                UnitRecord u;
                in.record(u);
                if (const char* why = CheckFileUnit(u, HEX_MAP_COLUMNS, HEX_MAP_ROWS)) {
                    ReportDroppedUnit(name, p, list, i, u, why);
                    if (!staged->dropped) staged->firstWhy = why;
                    ++staged->dropped;
                    continue;
                }
                CleanUnitName(u);
                staged->units[p][list].push_back(u);
                staged->recordNumbers[p][list].push_back(i);
            }
        }
    if (!in.ok()) return uint8_t(LoadFail("the scenario's unit lists are cut short"));
    out = std::move(*staged);
    return 1;
}

uint8_t LoadScenarioFile(const char* path, bool keepArmy, bool loadMap)
{
    // Everything is read and checked before anything changes.
    ClearLoadDamage();
    char scnPath[MAX_PATH_CHARS];
    if (!CopyPath(path, scnPath)) return uint8_t(LoadFail("the scenario path is too long"));
    uint32_t size = 0;
    LoadedFile bytes = LoadDataFileOwned(scnPath, FOLDER_FULL_PATH, &size, SCENARIO_FILE_MAX_BYTES);
    // The messages name the file that was read: the user folder's copy where there is
    // one, not the program folder's path that stands for it.
    const std::string shown = ShownPath(scnPath);
    if (!bytes)
        return uint8_t(
            LoadFail("cannot read the scenario %s (%s)", shown.c_str(), DataFileRefusal()));
    auto image = std::make_unique<ScenarioImage>();
    const uint8_t parsed = ParseScenarioImage(bytes.get(), size, *image, shown.c_str());
    bytes.reset();
    if (!parsed) {
        char why[sizeof gLastLoadError];
        std::snprintf(why, sizeof why, "%s", gLastLoadError);
        return uint8_t(LoadFail("%s: %s", shown.c_str(), why));
    }
    ScenarioHeader& header = image->header;

    for (const char* tag : {"_m", "_u"}) {
        char textPath[MAX_PATH_CHARS];
        if (!MakeScenarioTextPath(scnPath, tag, textPath) || !FileExists(textPath))
            return uint8_t(LoadFail("cannot read the scenario text %s", textPath));
    }

    auto map = std::make_unique<MapRecord>();
    if (loadMap) {
        // A name that would reach outside the scenario folder counts as missing.
        if (!IsBareFileName(header.mapName))
            return uint8_t(LoadFail("%s names no usable map file", scnPath));
        if (!ReadMapFile(header.mapName, true, *map)) return 0;
    }
    // A game of this scenario must not be over before it is played. The editors may
    // open such a file to mend it; they save none without a victory hex for each side.
    if (loadMap && !gInEditor) {
        const ScenarioPlayer& first = header.players[0];
        const int campaignSide = !gCampaignGame ? -1 : first.nations[0] ? first.side : 2;
        const int side = SideWinningBeforePlay(header, map->columns, map->rows, campaignSide);
        if (side >= 0)
            return uint8_t(
                LoadFail("%s: %s", shown.c_str(), DecidedBeforePlay(side, campaignSide)));
    }
    // A description name that is no bare name is treated as missing.
    if (!IsBareFileName(header.descName)) std::memset(header.descName, 0, SCENARIO_NAME_FIELD);

    // From here on the scenario replaces the one in memory.
    const bool laterCampaignScenario = keepArmy && gCampaignScenarioIndex != 0;
    RemoveAllUnits(laterCampaignScenario);
    // The army kept from the last battle waits to be deployed by hand in this one. An
    // arrival turn it had there (a unit that came on as a reinforcement) belongs to that
    // battle: kept, the unit would stay off the deployment list and come on by itself
    // on that turn of every later battle, on the hex it last held.
    if (laterCampaignScenario)
        for (auto& units : gUnits)
            for (UnitRecord& u : units)
                if (u.status == UNIT_STATUS_WAITING && !(u.flags & UNIT_FLAG_SCENARIO))
                    u.arrivalTurn = 0;
    // A game that keeps no unit keeps none of their names either: left, the names of
    // every game before would fill the table over a session, and be saved with each game.
    if (!laterCampaignScenario) FreeUnitNames();
    ClearUnitMap();
    // Nobody has seen anything of the new battle yet: what the last one saw and which
    // recon units screened it must not stay in the shared state.
    std::memset(gSpottingMap, 0, sizeof gSpottingMap);
    gGameFileHooks.loadBegins();
    std::strcpy(gScenarioPath, scnPath);

    gScenarioHeader = header;
    gNightTurn = uint8_t(1 - gScenarioHeader.firstTurnDay);
    ResetAirMissionCounters();
    for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
        const ScenarioPlayer& sp = gScenarioPlayers[p];
        if (sp.nations[0])
            SetPlayerSlot(p, sp.side, sp.stance);
        else
            gPlayerTable[p].active = 0; // a slot of an earlier scenario plays no more
    }

    // Units are placed on the new map, so its hexes must be known before they are:
    // placing checks each hex against the map's size.
    if (loadMap) gMapRecord = *map;

    for (int list = 0; list < 2; ++list)
        for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
            for (size_t k = 0; k < image->units[p][list].size(); ++k) {
                const UnitRecord& fileUnit = image->units[p][list][k];
                const int record = image->recordNumbers[p][list][k];
                bool ownArmy = false;
                if (keepArmy && fileUnit.x < HEX_MAP_COLUMNS && fileUnit.y < HEX_MAP_ROWS &&
                    HexDeployPlayer(gHexMap[fileUnit.y][fileUnit.x].hexFlags) == p) {
                    // The campaign's army stands on the deployment hexes in place of these.
                    if (gPlayerTable[p].computer || gCampaignScenarioIndex != 0) continue;
                    ownArmy = true;
                }
                const int16_t slot = FindFreeUnitSlot(p);
                if (slot < 0) {
                    const char* why = "the player has no free unit slot";
                    ReportDroppedUnit(scnPath, p, list, record, fileUnit, why);
                    if (!image->dropped) image->firstWhy = why;
                    ++image->dropped;
                    continue;
                }
                UnitRecord& u = gUnits[p][slot];
                u = fileUnit;
                u.mapObject = -1;
                u.leaderSlot = 0;
                const uint8_t presetPower = u.presetLeaderPower;
                SetupUnitMapObject(p, slot, RESET_VALUES);
                if (ownArmy)
                    u.flags &= ~UNIT_FLAG_SCENARIO;
                else
                    u.flags |= UNIT_FLAG_SCENARIO;
                if (presetPower) {
                    u.leaderSlot = 0;
                    for (int tries = 0; tries < 10 && !u.leaderSlot; ++tries)
                        PromoteLeader(&u, presetPower, 0);
                }
            }
            // The window stays served between the steps of a load.
            gGameFileHooks.loadStep();
        }

    char textPath[MAX_PATH_CHARS];
    std::strcpy(textPath, scnPath);
    ReplaceWithLanguageExtension(textPath);
    if (!LoadScenarioText(textPath)) {
        gGameFileHooks.loadEnds();
        return 0;
    }
    gGameFileHooks.loadStep();

    if (keepArmy) {
        for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
            if (!gPlayerTable[p].active || gPlayerTable[p].computer) continue;
            for (UnitRecord& u : gUnits[p]) {
                if (u.status == UNIT_STATUS_FREE || (u.flags & UNIT_FLAG_SCENARIO) ||
                    !(u.flags & UNIT_FLAG_SCENARIO_NAME))
                    continue;
                u.flags &= ~UNIT_FLAG_SCENARIO_NAME;
                const char* name = GetText(TEXT_SCENARIO_UNITS, u.nameIndex);
                const int16_t line = (name && *name) ? AllocTextSlot(TEXT_UNIT_NAMES, 21) : -1;
                if (line >= 0) {
                    u.flags |= UNIT_FLAG_USER_NAME;
                    u.nameIndex = line;
                    std::snprintf(gTextTables[TEXT_UNIT_NAMES][line], 21, "%s", name);
                } else {
                    const EquipRecord* e = UnitEquip(&u);
                    u.nameIndex = e ? e->index : 0;
                }
            }
        }
    }

    if (loadMap) {
        std::memset(gMapObjectState, 0, sizeof gMapObjectState);
        CommitMapRecord(*map);
    }

    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (keepArmy && p == 0) continue;
        std::memset(gPlayerTable[p].missionExperience, 0, sizeof gPlayerTable[p].missionExperience);
    }
    SetStartPrestige(keepArmy);

    gScenarioJustLoaded = 1;
    BuildVictoryHexLists();
    BuildAirfieldList();
    MarkOwnedPorts();
    UpdateHexSides();

    gGroundCondition = gScenarioHeader.groundCondition;
    gWeather = gScenarioHeader.startWeather;

    gGameFileHooks.loadEnds();
    gAirSupremacy = gScenarioHeader.startAirSupremacy;
    RollAirMissionPoints();
    MarkScenarioSaved();
    // The battle plays without the units it lost: the player hears of them first.
    if (image->dropped)
        NoteLoadDamage("%d unit%s left out (the first: %s) of the scenario %s", image->dropped,
                       image->dropped == 1 ? " is" : "s are", image->firstWhy,
                       ShownPath(scnPath).c_str());
    TellLoadDamage();
    return 1;
}

void PackScenarioStrings()
{
    static bool named[TEXT_TABLE_LINES];

    std::memset(named, 0, sizeof named);
    for (auto& player : gUnits)
        for (const UnitRecord& u : player)
            if (NamesScenarioText(u)) named[u.nameIndex] = true;
    PackTable(TEXT_SCENARIO_UNITS, named, [](int from, int to) {
        for (auto& player : gUnits)
            for (UnitRecord& u : player)
                if (NamesScenarioText(u) && u.nameIndex == from) u.nameIndex = int16_t(to);
    });

    std::memset(named, 0, sizeof named);
    for (auto& row : gHexMap)
        for (const HexRecord& h : row) {
            const int line = HexNameLine(h);
            if (line >= 0 && line < TEXT_TABLE_LINES) named[line] = true;
        }
    PackTable(TEXT_SCENARIO, named, [](int from, int to) {
        for (auto& row : gHexMap)
            for (HexRecord& h : row)
                if (HexNameLine(h) == from) h.nameNumber = uint16_t(to + 1);
    });
}

uint8_t SaveScenarioFile(char* path, bool writeDescription)
{
    if (!path || std::strlen(path) >= size_t(MAX_PATH_CHARS)) return 0;
    PackScenarioStrings();
    for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
        int16_t plain = 0, scenario = 0;
        CountPlayerUnitsByFlag(p, &plain, &scenario);
        gScenarioPlayers[p].unitsWithoutFlag = plain;
        gScenarioPlayers[p].unitsWithFlag = scenario;
    }
    gScenarioMapName[SCENARIO_NAME_FIELD - 1] = 0;
    gScenarioDescName[SCENARIO_NAME_FIELD - 1] = 0;

    ByteWriter out;
    out.record(gScenarioHeader);
    for (int list = 0; list < 2; ++list)
        for (int p = 0; p < SCENARIO_PLAYERS; ++p)
            for (const UnitRecord& u : gUnits[p]) {
                if (u.status == UNIT_STATUS_FREE) continue;
                const bool scenario = (u.flags & UNIT_FLAG_SCENARIO) != 0;
                if (scenario == (list == 0)) out.record(FileUnit(u));
            }

    // The scenario names its texts by line number: the file, its two texts and its
    // description replace the old ones together or not at all.
    GameFileSet files;
    WriteSetFile(files, path, out.data().data(), out.size());
    ReplaceWithLanguageExtension(path);
    SaveScenarioText(path, &files);

    if (writeDescription) {
        // The description is found by its name without an extension.
        char stem[SCENARIO_NAME_FIELD];
        std::memcpy(stem, gScenarioDescName, sizeof stem);
        StripExtension(stem);
        if (IsBareFileName(stem)) {
            char name[SCENARIO_NAME_FIELD + 4];
            std::snprintf(name, sizeof name, "%s.ply", stem);
            char plyPath[MAX_PATH_CHARS];
            MakeUserScenPath(name, plyPath);
            ClearScenarioDescriptionTail();
            WriteSetFile(files, plyPath, gScenarioDescription, sizeof gScenarioDescription);
        } else {
            files.failed = true;
        }
    }
    if (!CommitFileSet(files)) return 0;
    MarkScenarioSaved();
    return 1;
}

namespace {

// What the scenario in memory held when it was last loaded, saved or begun afresh.
std::vector<uint8_t> gSavedScenarioImage;
bool gSavedScenarioKnown = false;

// Everything of the scenario in memory that a save writes: the header, every unit as
// the file holds it, the scenario's texts and its description. What the game works out
// afresh (the unit counts the save sets, the air points and the air share rolled at
// the start) is left out, so that only the designer's own edits count.
std::vector<uint8_t> ScenarioWorkImage()
{
    ByteWriter out;
    ScenarioHeader h = gScenarioHeader;
    for (ScenarioPlayer& p : h.players) {
        p.unitsWithoutFlag = p.unitsWithFlag = 0;
        p.airPoints = 0;
    }
    h.airSupremacy = 0;
    out.record(h);
    for (int p = 0; p < SCENARIO_PLAYERS; ++p)
        for (const UnitRecord& u : gUnits[p]) {
            if (u.status == UNIT_STATUS_FREE) continue;
            out.u8(uint8_t(p));
            out.record(FileUnit(u));
        }
    for (int table : {int(TEXT_SCENARIO), int(TEXT_SCENARIO_UNITS)})
        for (int line = 0; line < TEXT_TABLE_LINES; ++line)
            if (const char* text = GetText(table, line)) {
                out.u16(uint16_t(line));
                out.bytes(text, std::strlen(text) + 1);
            }
    out.bytes(gScenarioDescription, strnlen(gScenarioDescription, sizeof gScenarioDescription));
    return out.data();
}

} // namespace

void MarkScenarioSaved()
{
    gSavedScenarioImage = ScenarioWorkImage();
    gSavedScenarioKnown = true;
}

bool ScenarioChangedSinceSaved()
{
    return gSavedScenarioKnown && ScenarioWorkImage() != gSavedScenarioImage;
}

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
        if (prestige > PRESTIGE_LIMIT) prestige = PRESTIGE_LIMIT;
        gPrestige[i] = uint16_t(prestige);
        // The purse never exceeds 60000, so a larger charge empties it all the same.
        ChangePrestige(uint16_t(charge > 65535 ? 65535 : charge), i, 1);
    }
}

// Saved games. A save is written whole into memory and then through a temporary file,
// so a failed write keeps the old file. A load reads the whole file into a staging
// copy and checks every count, index and name in it before anything of the running
// game changes: a refused file leaves the game exactly as it was.
#include "gamefile/Savegame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ByteIO.h"
#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/LoadError.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "gamefile/Hooks.h"
#include "gamefile/Map.h"
#include "gamefile/Scenario.h"
#include "ground/Alloc.h"
#include "ground/Debug.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "rules/Leader.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Spotting.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"

const char gSaveExtensions[SAVE_KIND_COUNT][SAVE_EXTENSION_SLOT] = {".sav", ".csv", ".msv",
                                                                    ".eml", ".rpy", ".scn"};
char gSaveTitle[SAVE_TITLE_BYTES] = {};
int32_t gSaveKind = SAVE_KIND_SAV;
EmailGameInfo gEmailGameInfo = {};
char gVersionText[VERSION_TEXT_SIZE] = {};

namespace {

constexpr size_t RESERVED_BYTES = 9999;
constexpr int TABLE1_CHARS = 20;
constexpr int MAX_SAVED_UNITS = MAX_PLAYERS * MAX_UNITS_PER_PLAYER;
// No sound save comes near this; a larger file is refused before it is read.
constexpr long long MAX_SAVE_BYTES = 1 << 20;
// The view's top left corner, in map pixels, lies on the largest map picture: 3 × 4
// tiles of 640 × 480. The screen clamps it to the picture it shows.
constexpr int16_t MAX_SCROLL_X = 3 * 640 - 1;
constexpr int16_t MAX_SCROLL_Y = 4 * 480 - 1;
constexpr int SAVED_TEXT_TABLES[3] = {TEXT_SCENARIO, TEXT_SCENARIO_UNITS, TEXT_UNIT_NAMES};
// A slot's prestige percentage runs 0..500: the choosing screens step it round within.
constexpr int32_t MAX_PRESTIGE_MOD = 500;
// The prestige table editor pays 0..9990 a turn.
constexpr int16_t MAX_PRESTIGE_PER_TURN = 9990;
// The class powers of the leader table: none (0) and those of the eight leading classes.
constexpr uint8_t MAX_CLASS_POWER = 8;

static_assert(sizeof(gPlayerTable) == 224);
static_assert(sizeof(gScenarioHeader) == 11350);
static_assert(sizeof(gMapObjectState) == 44);
static_assert(sizeof(gLeaders) == 720);
static_assert(sizeof(gDossiers) == 4736);
static_assert(sizeof(gSpottingMap) == 10800);
static_assert(sizeof(CampaignState) == 16247);
static_assert(sizeof(EmailGameInfo) == 84);
static_assert(VERSION_TEXT_SIZE == 52);

struct TextEntry {
    uint16_t line;
    std::vector<char> text; // without NUL
};

// Everything a save holds, read and checked before it replaces the running game.
struct SaveImage {
    char title[SAVE_TITLE_BYTES];
    int16_t currentPlayer, activeUnit;
    PlayerRecord players[MAX_PLAYERS];
    ScenarioHeader scenario;
    int16_t scrollX, scrollY;
    uint8_t viewerSide, campaignGame;
    int16_t turnNumber;
    int32_t weather, precipitation;
    int16_t weatherCounter;
    uint16_t prestige[MAX_PLAYERS];
    int32_t prestigeMod[MAX_PLAYERS];
    uint8_t mapObjectState[MAP_OBJECTS_PER_PICTURE];
    LeaderRecord leaders[MAX_PLAYERS][LEADERS_PER_PLAYER];
    DossierRecord dossiers[DOSSIER_COUNT];
    uint8_t startReview;
    std::vector<TextEntry> texts[3];
    std::vector<UnitRecord> units;
    int16_t unitSlots[MAX_SAVED_UNITS]; // the slot each unit of `units` takes
    SpotCell spotting[SPOT_ROWS][SPOT_COLUMNS];
    bool hasCampaign = false, hasEmail = false;
    int16_t campaignIndex;
    CampaignState campaign;
    CampaignImage campaignImage; // the compiled campaign the save names
    EmailGameInfo email;
    MapRecord map;
};

bool Terminated(const char* s, size_t n)
{
    return std::memchr(s, 0, n) != nullptr;
}

// Refuses the save for what a check of another file kind reported (in gLastLoadError),
// after the words `what`.
int RefuseFor(const char* what, const char* name = nullptr)
{
    char why[sizeof gLastLoadError];
    std::snprintf(why, sizeof why, "%s", gLastLoadError);
    if (name) return LoadFail("saved game: %s \"%s\": %s", what, name, why);
    return LoadFail("saved game: %s: %s", what, why);
}

// The header as a scenario file must hold it, strictly: a saved game is written by this
// program, so a field a scenario loader would read as none means a damaged file or one
// made by hand (an e-mail save comes from another player).
int CheckSavedHeader(const ScenarioHeader& h)
{
    if (!CheckScenarioHeader(h)) return RefuseFor("its scenario header is refused");
    if (h.nameText < -1 || h.nameText >= TEXT_TABLE_LINES)
        return LoadFail("saved game: the scenario's name line is %d, not -1..%d", int(h.nameText),
                        TEXT_TABLE_LINES - 1);
    if (h.firstTurnDay > 1)
        return LoadFail("saved game: the first-turn flag is %d, not 0 or 1", int(h.firstTurnDay));
    for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
        const ScenarioPlayer& sp = h.players[p];
        for (int t = 0; t < PRESTIGE_TURNS; ++t) {
            const int16_t pay = sp.prestigePerTurn[t];
            if (pay < 0 || pay > MAX_PRESTIGE_PER_TURN)
                return LoadFail("saved game: player %d is paid %d prestige on turn %d, not 0..%d",
                                p, int(pay), t + 1, int(MAX_PRESTIGE_PER_TURN));
        }
        // A budget is set in the editors and the scenario sources within the purse's
        // limit; the air points are spent down to 0 and never below.
        if (sp.startPrestige < 0 || sp.startPrestige > PRESTIGE_LIMIT)
            return LoadFail("saved game: player %d starts with %d prestige, not 0..%d", p,
                            int(sp.startPrestige), int(PRESTIGE_LIMIT));
        if (sp.baseAirPoints < 0 || sp.airPoints < 0)
            return LoadFail("saved game: player %d has %d air mission points of %d, below 0", p,
                            int(sp.airPoints), int(sp.baseAirPoints));
    }
    for (int y = 0; y < HEX_MAP_ROWS; ++y)
        for (int x = 0; x < HEX_MAP_COLUMNS; ++x) {
            const HexRecord& hex = h.hexMap[y][x];
            const HexRecord clean = CleanedHex(hex);
            if (clean.hexFlags != hex.hexFlags || clean.nameNumber != hex.nameNumber)
                return LoadFail("saved game: hex %d,%d holds flags 0x%08X and name %d, outside "
                                "their ranges",
                                x, y, unsigned(hex.hexFlags), int(hex.nameNumber));
        }
    return 1;
}

void WriteTextTable(ByteWriter& w, int table)
{
    uint16_t n = 0;
    for (int line = 0; line < TEXT_TABLE_LINES; ++line)
        if (gTextTables[table][line]) ++n;
    w.record(n);
    for (int line = 0; line < TEXT_TABLE_LINES; ++line) {
        const char* s = gTextTables[table][line];
        if (!s) continue;
        size_t len = std::strlen(s);
        if (table == TEXT_UNIT_NAMES && len > size_t(TABLE1_CHARS)) len = TABLE1_CHARS;
        if (len > size_t(TEXT_MAX_LINE)) len = TEXT_MAX_LINE;
        w.record(uint16_t(line));
        w.record(uint16_t(len));
        w.bytes(s, len);
    }
}

void BuildSave(ByteWriter& w, bool campaignBlock, bool emailBlock)
{
    w.data().reserve(80000);
    char version[VERSION_TEXT_SIZE] = {};
    std::memcpy(version, gVersionText, VERSION_TEXT_SIZE);
    w.bytes(version, VERSION_TEXT_SIZE);
    // The title up to its end, zeros after: what an earlier, longer title left in the
    // buffer is not written.
    gSaveTitle[SAVE_TITLE_BYTES - 1] = 0;
    char title[SAVE_TITLE_BYTES] = {};
    std::memcpy(title, gSaveTitle, std::strlen(gSaveTitle));
    w.bytes(title, SAVE_TITLE_BYTES);
    w.record(gCurrentPlayer);
    w.record(gActiveUnit);
    w.bytes(gPlayerTable, sizeof gPlayerTable);
    w.bytes(&gScenarioHeader, sizeof gScenarioHeader);
    int16_t scrollX = 0, scrollY = 0;
    gGameFileHooks.readScroll(&scrollX, &scrollY);
    w.record(scrollX);
    w.record(scrollY);
    w.record(gViewerSide);
    const uint8_t campaign = campaignBlock ? 1 : 0;
    w.record(campaign);
    w.record(gTurnNumber);
    w.record(gWeather);
    w.record(gBadWeatherKind);
    w.record(gWeatherCounter);
    w.bytes(gPrestige, sizeof gPrestige);
    w.bytes(gPrestigeMod, sizeof gPrestigeMod);
    w.bytes(gMapObjectState, sizeof gMapObjectState);
    w.bytes(gLeaders, sizeof gLeaders);
    w.bytes(gDossiers, sizeof gDossiers);
    w.record(gScenarioStartReview);
    w.zeros(RESERVED_BYTES);
    for (int table : SAVED_TEXT_TABLES)
        WriteTextTable(w, table);
    uint16_t used = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (const UnitRecord& u : gUnits[p])
            if (u.status != UNIT_STATUS_FREE) ++used;
    w.record(used);
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (const UnitRecord& u : gUnits[p]) {
            if (u.status == UNIT_STATUS_FREE) continue;
            UnitRecord out = u;
            out.equip = 0;      // rebuilt from currentEquip on load
            out.mapObject = -1; // made again on load; an index of this run means nothing there
            w.record(out);
        }
    w.bytes(gSpottingMap, sizeof gSpottingMap);
    if (campaignBlock) {
        w.record(gCampaignScenarioIndex);
        CampaignState saved = gCampaignState;
        StoreCampaignRunState(saved);
        w.record(saved);
    } else if (emailBlock) {
        w.record(gEmailGameInfo);
    }
}

// What a saved text table holds, for the messages.
const char* SavedTableName(int table)
{
    if (table == TEXT_SCENARIO) return "the scenario's names";
    if (table == TEXT_SCENARIO_UNITS) return "the scenario's unit names";
    return "the unit names";
}

int ReadTextTable(ByteReader& r, int table, std::vector<TextEntry>& out)
{
    uint16_t n = 0;
    if (!r.record(n)) return LoadFail("saved game: the file ends in text table %d", table);
    if (n > TEXT_TABLE_LINES)
        return LoadFail("saved game: text table %d holds %d entries (at most %d)", table, int(n),
                        TEXT_TABLE_LINES);
    bool seen[TEXT_TABLE_LINES] = {};
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        uint16_t line = 0, len = 0;
        if (!r.record(line) || !r.record(len))
            return LoadFail("saved game: the file ends in text table %d", table);
        if (line >= TEXT_TABLE_LINES)
            return LoadFail("saved game: text table %d names line %d (at most %d)", table,
                            int(line), TEXT_TABLE_LINES - 1);
        if (seen[line])
            return LoadFail("saved game: text table %d gives line %d twice", table, int(line));
        seen[line] = true;
        if (len > TEXT_MAX_LINE)
            return LoadFail("saved game: line %d of text table %d is %d bytes long (at most %d)",
                            int(line), table, int(len), TEXT_MAX_LINE);
        TextEntry e;
        e.line = line;
        e.text.resize(len);
        if (!r.bytes(e.text.data(), len))
            return LoadFail("saved game: the file ends in text table %d", table);
        // A line ends at its first NUL, as it reads once stored.
        if (len) e.text.resize(strnlen(e.text.data(), e.text.size()));
        // A unit name slot holds 20 characters: a longer stored name keeps its first 20.
        if (table == TEXT_UNIT_NAMES && e.text.size() > size_t(TABLE1_CHARS))
            e.text.resize(TABLE1_CHARS);
        if (HoldsControlCharacter(e.text.data(), e.text.size()))
            return LoadFail("saved game: line %d of %s holds a control character", int(line),
                            SavedTableName(table));
        out.push_back(std::move(e));
    }
    return 1;
}

// Whether a saved text table holds a string at line.
bool HoldsLine(const std::vector<TextEntry>& table, int line)
{
    for (const TextEntry& e : table)
        if (e.line == line) return !e.text.empty();
    return false;
}

bool IsTransportEquipment(int equip)
{
    const EquipRecord* e = GetEquip(equip);
    return e && (e->equipClass == CLASS_TRUCK || e->equipClass == CLASS_AIR_TRANSPORT ||
                 e->equipClass == CLASS_SEA_TRANSPORT);
}

// What a unit of a saved game holds beyond what the scenario loader asks: fields that
// only play changes, so a value no play can give is a damaged file. The texts of img
// are read already.
const char* CheckSavedUnit(const UnitRecord& u, const SaveImage& img)
{
    if (u.entrenchLevel > 5) return "its entrenchment level is above 5";
    if ((u.sight & 0x0F) > 4) return "its sight level is above 4";
    if (u.equipIds[1] && !IsTransportEquipment(u.equipIds[1]))
        return "its transport is no transport equipment";
    // A name of its own must be one the file brings: table 1, else table 7.
    if (u.flags & UNIT_FLAG_USER_NAME) {
        if (!HoldsLine(img.texts[2], u.nameIndex)) return "its name is no line of the unit names";
    } else if (u.flags & UNIT_FLAG_SCENARIO_NAME) {
        if (!HoldsLine(img.texts[1], u.nameIndex))
            return "its name is no line of the scenario's unit names";
    }
    return nullptr;
}

// Values that play keeps within the unit's equipment: a file's larger ones are brought
// down to them, as the rules would have left them. Needs the unit's leader and the
// scenario in place.
void BringIntoRange(UnitRecord& u)
{
    // The computer's working notes: a value that is no order, or no path slot, is
    // none, and the computer gives a new order, or the unit a new path, when it next
    // acts.
    const uint8_t order = u.aiOrder;
    if (order != AI_ORDER_NONE && order != AI_ORDER_OBJECTIVE && order != AI_ORDER_TARGET &&
        order != AI_ORDER_REINFORCE && order != AI_ORDER_RESUPPLY)
        u.aiOrder = AI_ORDER_NONE;
    if (u.pathSlot > MOVE_PATH_SLOTS) u.pathSlot = MOVE_PATH_SLOTS;
    const uint8_t ammo = ClampByte(2 * GetMaxAmmo(&u));
    if (u.ammo > ammo) u.ammo = ammo;
    // An aircraft on a mission flies with up to 45 points of its own.
    int move = GetMaxMovePoints(&u);
    if ((u.flags & UNIT_FLAG_MISSION_AIRCRAFT) && move < 45) move = 45;
    if (u.movePoints > move) u.movePoints = uint8_t(move);
    // Suppression counts only up to the strength (it takes away shots, at most all of
    // them), and the strength only falls while it lasts.
    if (u.suppression > u.strength) u.suppression = u.strength;
    // One reinforcement a turn at most: the count of a scenario stays within its turns.
    const int turn = gTurnNumber;
    if (u.replacements > turn) u.replacements = uint8_t(std::max(turn, 0));
    // The computer's target is a hex of the map; one off it is taken for the nearest.
    // (The packed fields are copied out: no reference is bound to them.)
    const int lastColumn = std::max(int(gMapColumns) - 1, 0);
    const int lastRow = std::max(int(gMapRows) - 1, 0);
    const int targetX = u.aiTargetX, targetY = u.aiTargetY;
    u.aiTargetX = int16_t(std::clamp(targetX, 0, lastColumn));
    u.aiTargetY = int16_t(std::clamp(targetY, 0, lastRow));
    // Below the top level, the experience that would have raised the level is not there.
    if (u.level < 6 && u.experience >= (u.level + 1) * 100)
        u.experience = uint16_t((u.level + 1) * 100 - 1);
}

// What a scenario may hold beyond what the game makes of it is brought into range: a
// victory threshold past the 50 hexes a side's list holds at most becomes 50, which a
// shorter list never meets either; a turn limit counts within the scenario's turns; a
// transport pool past the hundred units a player has, never used up, becomes 100.
void BringHeaderIntoRange(ScenarioHeader& h)
{
    for (uint8_t& threshold : h.victoryHexes)
        threshold = std::min<uint8_t>(threshold, MAX_VICTORY_HEXES);
    for (uint8_t& limit : h.turnLimit)
        limit = std::clamp<uint8_t>(limit, 1, h.totalTurns);
    for (ScenarioPlayer& p : h.players) {
        p.airTransports = std::min<uint8_t>(p.airTransports, MAX_UNITS_PER_PLAYER);
        p.seaTransports = std::min<uint8_t>(p.seaTransports, MAX_UNITS_PER_PLAYER);
    }
}

// The tables of blocks 15 to 18 hold only what play writes there: a slot's prestige
// percentage, a map object's state (a bridge stands, 0, or is blown, 1) and leaders
// whose powers are the rules' own.
int CheckSavedTables(SaveImage& img)
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (img.prestigeMod[p] < 0 || img.prestigeMod[p] > MAX_PRESTIGE_MOD)
            return LoadFail("saved game: player %d's prestige rate is %d%%, not 0..%d%%", p,
                            int(img.prestigeMod[p]), int(MAX_PRESTIGE_MOD));
        // A capture adds to the purse directly and may carry it past the limit that
        // every other award holds it at; the next award brings it back, so does a load.
        if (img.prestige[p] > PRESTIGE_LIMIT) img.prestige[p] = PRESTIGE_LIMIT;
    }
    for (int i = 0; i < MAP_OBJECTS_PER_PICTURE; ++i)
        if (img.mapObjectState[i] > 1)
            return LoadFail("saved game: map object %d is in state %d, not 0 or 1", i,
                            int(img.mapObjectState[i]));
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (int k = 0; k < LEADERS_PER_PLAYER; ++k) {
            // A record never given out is all zeros; one freed keeps its powers.
            const LeaderRecord& l = img.leaders[p][k];
            const bool power = l.power == 0 || l.power == LEADER_PRESET_RANDOM ||
                               (l.power >= LEADER_POWER_FIRST && l.power <= LEADER_POWER_LAST);
            if (!power || l.classPower > MAX_CLASS_POWER || (l.leaderFlags & ~LEADER_IN_USE))
                return LoadFail("saved game: leader %d of player %d holds power %d, class power "
                                "%d and flags 0x%X",
                                k + 1, p, int(l.power), int(l.classPower), unsigned(l.leaderFlags));
        }
    return 1;
}

// A game over before it is played is refused (the editors save no scenario without a
// victory hex for each side). Between the battles of a campaign none is being played.
int CheckGameUndecided(const SaveImage& img)
{
    if (img.currentPlayer < 0) return 1;
    const PlayerRecord& first = img.players[0];
    const int campaignSide = !img.campaignGame ? -1 : first.active ? first.side : 2;
    const int side =
        SideWinningBeforePlay(img.scenario, img.map.columns, img.map.rows, campaignSide);
    if (side < 0) return 1;
    return LoadFail("saved game: %s", DecidedBeforePlay(side, campaignSide));
}

// Reads and checks a whole save image; nothing outside img changes.
int ParseSave(const uint8_t* bytes, size_t size, bool emailGame, SaveImage& img)
{
    ByteReader r(bytes, size);
    bool ok = r.skip(VERSION_TEXT_SIZE) && r.bytes(img.title, sizeof img.title) &&
              r.record(img.currentPlayer) && r.record(img.activeUnit) &&
              r.bytes(img.players, sizeof img.players) &&
              r.bytes(&img.scenario, sizeof img.scenario) && r.record(img.scrollX) &&
              r.record(img.scrollY) && r.record(img.viewerSide) && r.record(img.campaignGame) &&
              r.record(img.turnNumber) && r.record(img.weather) && r.record(img.precipitation) &&
              r.record(img.weatherCounter) && r.bytes(img.prestige, sizeof img.prestige) &&
              r.bytes(img.prestigeMod, sizeof img.prestigeMod) &&
              r.bytes(img.mapObjectState, sizeof img.mapObjectState) &&
              r.bytes(img.leaders, sizeof img.leaders) &&
              r.bytes(img.dossiers, sizeof img.dossiers) && r.record(img.startReview) &&
              r.skip(RESERVED_BYTES);
    if (!ok) return LoadFail("saved game: the file is too short (%zu bytes)", size);

    if (!Terminated(img.title, sizeof img.title))
        return LoadFail("saved game: the title is not terminated");
    if (HoldsControlCharacter(img.title))
        return LoadFail("saved game: the title holds a control character");
    if (!Terminated(img.scenario.mapName, sizeof img.scenario.mapName) ||
        !Terminated(img.scenario.descName, sizeof img.scenario.descName))
        return LoadFail("saved game: a scenario name is not terminated");
    if (!IsBareFileName(img.scenario.mapName))
        return LoadFail("saved game: the map name \"%s\" is not a file name", img.scenario.mapName);
    if (!CheckSavedHeader(img.scenario)) return 0;
    // Nobody is on turn only in a campaign between its battles (saved at a briefing);
    // a slot on turn must be one that plays, else ending its turn would find no one to
    // play next.
    if (img.currentPlayer < (img.campaignGame ? -1 : 0) || img.currentPlayer >= MAX_PLAYERS)
        return LoadFail("saved game: player on turn %d is no player slot", int(img.currentPlayer));
    bool anyActive = false;
    for (const PlayerRecord& pr : img.players)
        anyActive = anyActive || pr.active;
    if (!anyActive) return LoadFail("saved game: no player slot is active");
    if (img.activeUnit < -1 || img.activeUnit >= MAX_UNITS_PER_PLAYER)
        return LoadFail("saved game: selected unit %d is no unit slot", int(img.activeUnit));
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        const PlayerRecord& pr = img.players[p];
        if (pr.active > 1 || pr.done > 1 || pr.computer > 1 || pr.side > 1 || pr.stance > 1)
            return LoadFail("saved game: player slot %d is damaged", p);
    }
    if (img.currentPlayer >= 0 && !img.players[img.currentPlayer].active)
        return LoadFail("saved game: the player on turn, slot %d, is not active",
                        int(img.currentPlayer));
    if (img.turnNumber < (img.currentPlayer < 0 ? 0 : 1))
        return LoadFail("saved game: turn %d (turns count from 1)", int(img.turnNumber));
    if (img.scenario.totalTurns == 0) return LoadFail("saved game: the scenario has no turns");
    // Past its last turn a scenario has ended. A campaign save may be made between its
    // battles, where the last battle's turn stands beside the next battle's header
    // until that battle starts, so only a game of one scenario is judged by it.
    if (!img.campaignGame && img.turnNumber > img.scenario.totalTurns)
        return LoadFail("saved game: turn %d of a scenario of %d turns", int(img.turnNumber),
                        int(img.scenario.totalTurns));
    BringHeaderIntoRange(img.scenario);
    if (img.scenario.airSupremacy > 100 || img.scenario.startAirSupremacy > 100)
        return LoadFail("saved game: air supremacy %d%% (from %d%%), outside 0..100%%",
                        int(img.scenario.airSupremacy), int(img.scenario.startAirSupremacy));
    // The view and the weather spell's count are brought into range: a spell counted
    // below 0 ends at the next turn as one at 0 does, and the screen shows a view of
    // the map however far off its corner was.
    if (img.weatherCounter < 0) img.weatherCounter = 0;
    img.scrollX = std::clamp<int16_t>(img.scrollX, 0, MAX_SCROLL_X);
    img.scrollY = std::clamp<int16_t>(img.scrollY, 0, MAX_SCROLL_Y);
    if (img.viewerSide > 2) return LoadFail("saved game: viewing side %d", int(img.viewerSide));
    if (img.campaignGame > 1)
        return LoadFail("saved game: campaign flag %d", int(img.campaignGame));
    if (img.weather < 0 || img.weather >= WEATHER_TABLE_SIZE)
        return LoadFail("saved game: weather %d is outside the weather table", int(img.weather));
    if (img.precipitation != 0 && img.precipitation != 2 && img.precipitation != 3)
        return LoadFail("saved game: precipitation kind %d", int(img.precipitation));
    if (img.startReview > 1) return LoadFail("saved game: review flag %d", int(img.startReview));
    for (int p = 0; p < DOSSIER_COUNT; ++p)
        if (const char* why = CheckDossierRecord(img.dossiers[p]))
            return LoadFail("saved game: the dossier of player %d is refused: %s", p, why);
    if (!CheckSavedTables(img)) return 0;

    for (int t = 0; t < 3; ++t)
        if (!ReadTextTable(r, SAVED_TEXT_TABLES[t], img.texts[t])) return 0;

    uint16_t count = 0;
    if (!r.record(count)) return LoadFail("saved game: the file ends before the units");
    if (count > MAX_SAVED_UNITS)
        return LoadFail("saved game: %d units (at most %d)", int(count), MAX_SAVED_UNITS);
    img.units.resize(count);
    bool taken[MAX_PLAYERS][MAX_UNITS_PER_PLAYER] = {};
    for (int i = 0; i < count; ++i) {
        UnitRecord& u = img.units[i];
        if (!r.record(u))
            return LoadFail("saved game: the file ends in unit %d of %d", i, int(count));
        if (u.player >= MAX_PLAYERS || u.unitIx < 0 || u.unitIx >= MAX_UNITS_PER_PLAYER)
            return LoadFail("saved game: unit %d names player %d slot %d", i, int(u.player),
                            int(u.unitIx));
        if (u.status == UNIT_STATUS_FREE) return LoadFail("saved game: unit %d is a free slot", i);
        // Against the grid here; against the map's own size once the map is read.
        if (const char* why = CheckFileUnit(u, HEX_MAP_COLUMNS, HEX_MAP_ROWS))
            return LoadFail("saved game: unit %d is refused: %s", i, why);
        if (u.currentEquip != u.equipIds[0] && u.currentEquip != u.equipIds[1])
            return LoadFail("saved game: unit %d rides equipment %d, neither its own nor its "
                            "transport",
                            i, int(u.currentEquip));
        if (const char* why = CheckSavedUnit(u, img))
            return LoadFail("saved game: unit %d is refused: %s", i, why);
        if (u.strength == 0 || u.strength > u.maxStrength)
            return LoadFail("saved game: unit %d has strength %d of at most %d", i, int(u.strength),
                            int(u.maxStrength));
        if (u.leaderSlot > LEADERS_PER_PLAYER)
            return LoadFail("saved game: unit %d names leader slot %d", i, int(u.leaderSlot));
        if (u.leaderSlot && img.leaders[u.player][u.leaderSlot - 1].power == 0)
            return LoadFail("saved game: unit %d is led by leader %d of player %d, who has no "
                            "power",
                            i, int(u.leaderSlot), int(u.player));
        // A unit comes onto the map on its arrival turn or later, never before.
        if (u.status == UNIT_STATUS_ON_MAP && u.arrivalTurn > img.turnNumber)
            return LoadFail("saved game: unit %d stands on the map before its arrival on turn %d",
                            i, int(u.arrivalTurn));
        // The wanted slot, else the first free one of the player: what GetUnitSlot
        // gives when the units are put in place.
        int slot = u.unitIx;
        if (taken[u.player][slot]) {
            slot = -1;
            for (int s = 0; s < MAX_UNITS_PER_PLAYER && slot < 0; ++s)
                if (!taken[u.player][s]) slot = s;
            if (slot < 0)
                return LoadFail("saved game: player %d has no slot for unit %d", int(u.player), i);
        }
        taken[u.player][slot] = true;
        img.unitSlots[i] = int16_t(slot);
    }
    if (img.currentPlayer >= 0 && img.activeUnit >= 0 && !taken[img.currentPlayer][img.activeUnit])
        return LoadFail("saved game: the selected unit %d of player %d is not in the file",
                        int(img.activeUnit), int(img.currentPlayer));
    if (!r.bytes(img.spotting, sizeof img.spotting))
        return LoadFail("saved game: the file ends in the spotting map");
    // A hex's cover names the recon unit that gives it: a unit slot of a player slot.
    for (int y = 0; y < SPOT_ROWS; ++y)
        for (int x = 0; x < SPOT_COLUMNS; ++x) {
            const SpotCell& c = img.spotting[y][x];
            if (c.coverPlayer >= MAX_PLAYERS || c.coverUnit >= MAX_UNITS_PER_PLAYER)
                return LoadFail("saved game: the spotting map names unit %d of player %d at hex "
                                "%d,%d",
                                int(c.coverUnit), int(c.coverPlayer), x, y);
        }

    if (img.campaignGame) {
        img.hasCampaign = true;
        if (!r.record(img.campaignIndex) || !r.record(img.campaign))
            return LoadFail("saved game: the file ends in the campaign block");
        if (img.campaignIndex < 0 || img.campaignIndex >= int(sizeof img.campaign.played))
            return LoadFail("saved game: campaign scenario %d", int(img.campaignIndex));
        if (!Terminated(img.campaign.campaignFile, sizeof img.campaign.campaignFile) ||
            !IsBareFileName(img.campaign.campaignFile))
            return LoadFail("saved game: the campaign name is damaged");
        // The leader name the dossier's entry starts from, and the names of the
        // campaign's battles, are shown as they stand.
        if (HoldsControlCharacter(img.campaign.leaderNameEntry,
                                  sizeof img.campaign.leaderNameEntry))
            return LoadFail("saved game: the campaign's leader name holds a control character");
        for (const auto& title : img.campaign.scenarioTitles)
            if (HoldsControlCharacter(title, sizeof title))
                return LoadFail("saved game: a campaign scenario's name holds a control "
                                "character");
        // The campaign goes on from the compiled campaign it was started from; without
        // it the next scenario could not be found, so the save is refused.
        char path[MAX_PATH_CHARS];
        MakeScenarioPath(img.campaign.campaignFile, path);
        if (!ReadCampaignImage(path, img.campaignImage))
            return RefuseFor("cannot load its campaign", img.campaign.campaignFile);
        if (img.campaignIndex >= int(img.campaignImage.scenarioCount))
            return LoadFail("saved game: campaign scenario %d of a campaign of %d",
                            int(img.campaignIndex), int(img.campaignImage.scenarioCount));
    } else if (emailGame) {
        img.hasEmail = true;
        if (!r.record(img.email)) return LoadFail("saved game: the file ends in the e-mail block");
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            const char* name = img.email.names[p];
            if (!Terminated(name, sizeof img.email.names[p]))
                return LoadFail("saved game: an e-mail player's name is not terminated");
            // Each player types his name again to take his turn: one that no entry can
            // type would shut him out of the game.
            if (HoldsControlCharacter(name))
                return LoadFail("saved game: the e-mail name of player %d holds a control "
                                "character",
                                p);
        }
    }
    // An e-mail save opened as a plain game leaves its e-mail block unread.
    if (r.remaining() != 0 &&
        !(r.remaining() == sizeof(EmailGameInfo) && !img.campaignGame && !emailGame))
        return LoadFail("saved game: %zu bytes follow the last block", r.remaining());

    if (!ReadMapFile(img.scenario.mapName, true, img.map))
        return RefuseFor("cannot load its map", img.scenario.mapName);
    for (size_t i = 0; i < img.units.size(); ++i) {
        const UnitRecord& u = img.units[i];
        if (CheckFileUnit(u, img.map.columns, img.map.rows))
            return LoadFail("saved game: unit %zu stands at %d,%d, off the %d x %d map", i,
                            int(u.x), int(u.y), int(img.map.columns), int(img.map.rows));
    }
    return CheckGameUndecided(img);
}

void FreeSavedTables()
{
    for (int table : SAVED_TEXT_TABLES)
        for (char*& s : gTextTables[table]) {
            std::free(s);
            s = nullptr;
        }
}

// Puts a checked image in place of the running game and derives the rest.
void CommitSave(SaveImage& img)
{
    RemoveAllUnits(false);
    ClearUnitMap();
    FreeSavedTables();

    std::memcpy(gSaveTitle, img.title, sizeof gSaveTitle);
    std::memcpy(gPlayerTable, img.players, sizeof gPlayerTable);
    gScenarioHeader = img.scenario;
    gGameFileHooks.setScroll(img.scrollX, img.scrollY);
    gViewerSide = img.viewerSide;
    gCampaignGame = img.campaignGame;
    gTurnNumber = img.turnNumber;
    gWeather = img.weather;
    gBadWeatherKind = img.precipitation;
    gWeatherCounter = img.weatherCounter;
    std::memcpy(gPrestige, img.prestige, sizeof gPrestige);
    std::memcpy(gPrestigeMod, img.prestigeMod, sizeof gPrestigeMod);
    std::memcpy(gLeaders, img.leaders, sizeof gLeaders);
    std::memcpy(gDossiers, img.dossiers, sizeof gDossiers);
    gScenarioStartReview = img.startReview;

    for (int t = 0; t < 3; ++t) {
        const int table = SAVED_TEXT_TABLES[t];
        for (const TextEntry& e : img.texts[t]) {
            if (e.text.empty()) continue; // an empty entry leaves its line empty
            const size_t slot = table == TEXT_UNIT_NAMES ? TABLE1_CHARS + 1 : e.text.size() + 1;
            char* s = static_cast<char*>(GAME_CALLOC(uint32_t(slot), 1));
            if (!s) continue;
            std::memcpy(s, e.text.data(), e.text.size());
            gTextTables[table][e.line] = s;
        }
    }

    // The map as its file holds it, then what the game did to it since.
    CommitMapRecord(img.map);
    std::memcpy(gMapObjectState, img.mapObjectState, sizeof gMapObjectState);
    gGameFileHooks.mapObjectsRestored();

    for (size_t i = 0; i < img.units.size(); ++i) {
        const UnitRecord& fileUnit = img.units[i];
        const int p = fileUnit.player;
        const int16_t slot = GetUnitSlot(p, img.unitSlots[i]);
        if (slot < 0) continue; // cannot happen: the slots were worked out when checking
        UnitRecord& u = gUnits[p][slot];
        u = fileUnit;
        u.mapObject = -1;
        u.unitIx = slot;
        u.equip = u.currentEquip;
        SetupUnitMapObject(p, slot, KEEP_VALUES);
        u.sight = uint8_t((u.sight & 0xF0) | (fileUnit.sight & 0x0F));
        BringIntoRange(u);
    }
    std::memcpy(gSpottingMap, img.spotting, sizeof gSpottingMap);
    if (img.hasCampaign) {
        gCampaignScenarioIndex = img.campaignIndex;
        gCampaignState = img.campaign;
        gCampaign = img.campaignImage;
        RestoreCampaignRunState();
    } else if (img.hasEmail) {
        gEmailGameInfo = img.email;
    }
    gCurrentPlayer = img.currentPlayer;
    gActiveUnit = img.activeUnit;

    gGameFileHooks.unitsPlaced();

    int humans = 0, human = -1;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (gPlayerTable[p].active && !gPlayerTable[p].computer) {
            ++humans;
            human = p;
        }
    if (humans == 1)
        gMyPlayerSlot = uint8_t(human);
    else if (humans > 1)
        gMyPlayerSlot = 255;

    // The unit map was cleared with the old units: it is made again from the loaded
    // ones before the selected unit's reach is worked out on it.
    RebuildUnitMap();
    if (gActiveUnit >= 0 && gCurrentPlayer >= 0) {
        UnitRecord* unit = &gUnits[gCurrentPlayer][gActiveUnit];
        FillMoveMaps(unit, 255, 255);
        SaveUndoState(unit);
    }
    BuildVictoryHexLists();
    BuildAirfieldList();
    IsSameDayTurn();
    gGameFileHooks.savedGameLoaded();
    gSaveKind = img.hasCampaign ? SAVE_KIND_CAMPAIGN
                : img.hasEmail  ? SAVE_KIND_EMAIL
                                : SAVE_KIND_SAV;
}

} // namespace

uint8_t SaveGame(GameFile file, bool campaignBlock, bool emailBlock)
{
    if (file == GAMEFILE_NONE) return uint8_t(LoadFail("saved game: no file to write"));
    ByteWriter w;
    BuildSave(w, campaignBlock, emailBlock);
    if (!WriteGameFile(file, w.data().data(), w.size())) {
        DebugOutput("ERROR : In save game \n");
        return uint8_t(LoadFail("saved game: the file could not be written"));
    }
    return 1;
}

uint8_t SaveGameFile(const char* path, bool campaignBlock, bool emailBlock)
{
    GameFile f = CreateGameFile(path);
    if (f == GAMEFILE_NONE)
        return uint8_t(LoadFail("saved game: the file cannot be made (%s)", GameFileRefusal()));
    if (!SaveGame(f, campaignBlock, emailBlock)) {
        AbandonGameFile(f);
        return uint8_t(LoadFail("saved game: %s could not be written; the old file stays", path));
    }
    if (!CloseGameFile(f))
        return uint8_t(LoadFail("saved game: %s could not be written; the old file stays", path));
    gSaveKind = campaignBlock ? SAVE_KIND_CAMPAIGN : emailBlock ? SAVE_KIND_EMAIL : SAVE_KIND_SAV;
    NoteGameStateKept();
    return 1;
}

uint8_t LoadGame(GameFile file, bool emailGame)
{
    if (file == GAMEFILE_NONE) return uint8_t(LoadFail("saved game: no file to read"));
    ClearLoadDamage();
    const long long size = GameFileSize(file);
    if (size < 0 || size > MAX_SAVE_BYTES)
        return uint8_t(LoadFail("saved game: the file is %lld bytes, not a saved game", size));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size && !ReadGameFile(file, bytes.data(), bytes.size()))
        return uint8_t(LoadFail("saved game: the file cannot be read"));
    auto img = std::make_unique<SaveImage>();
    if (!ParseSave(bytes.data(), bytes.size(), emailGame, *img)) {
        DebugOutput("ERROR : In LoadGame \n");
        return 0;
    }
    CommitSave(*img);
    ClearLoadError();
    // The loaded game is in play, and all of it is in the file it came from.
    NoteScenarioStarted();
    NoteGameStateKept();
    TellLoadDamage();
    return 1;
}

uint8_t LoadGameFile(const char* path, bool emailGame)
{
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE)
        return uint8_t(LoadFail("saved game: %s cannot be opened (%s)", path ? path : "(none)",
                                GameFileRefusal()));
    const uint8_t ok = LoadGame(f, emailGame);
    CloseGameFile(f);
    return ok;
}

char* ReadSaveTitle(const char* path)
{
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return nullptr;
    char title[SAVE_TITLE_BYTES] = {};
    const bool ok = GameFileSize(f) >= VERSION_TEXT_SIZE + SAVE_TITLE_BYTES &&
                    ReadGameFile(f, title, VERSION_TEXT_SIZE) &&
                    ReadGameFile(f, title, SAVE_TITLE_BYTES);
    CloseGameFile(f);
    if (!ok) return nullptr;
    title[SAVE_TITLE_BYTES - 1] = 0;
    std::memcpy(gSaveTitle, title, SAVE_TITLE_BYTES);
    char* copy = new char[SAVE_TITLE_BYTES];
    std::memcpy(copy, title, SAVE_TITLE_BYTES);
    return copy;
}

uint8_t QuickSave()
{
    const bool campaign = gCampaignGame != 0;
    const int kind = campaign ? SAVE_KIND_CAMPAIGN : SAVE_KIND_SAV;
    const char* base = GetText(TEXT_GUI, campaign ? 450 : 449);
    char name[MAX_PATH_CHARS];
    std::snprintf(name, sizeof name, "%s%s", base && *base ? base : "quicksave",
                  gSaveExtensions[kind]);
    if (!IsBareFileName(name)) return uint8_t(LoadFail("saved game: bad quick-save name"));
    char path[MAX_PATH_CHARS];
    MakeSavePath(name, path);
    if (!*path) return uint8_t(LoadFail("saved game: the quick-save path is too long"));
    gSaveKind = kind;
    return SaveGameFile(path, campaign, false);
}

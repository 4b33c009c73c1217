// Saved games: a game played some turns by the rules is saved and loaded back whole;
// damaged and foreign files are refused with the running game untouched; a failed or
// killed save never costs the save that was on disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "engine/Gui.h"
#include "support/FileSizeLimit.h"
#include "gamefile/Hooks.h"
#include "gamefile/Savegame.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Rating.h"
#include "rules/Victory.h"
#include "shell/Mainmenu.h"
#include "support/MachineState.h"
#include "support/RulesActions.h"
#include "support/TestSupport.h"
#include "support/World.h"

namespace {

// Offsets worked out from the block sizes of the format: version 52, title 250, two
// i16, players 224, header 11350; the fixed part up to the text tables is 27422 bytes.
constexpr size_t TITLE_AT = 52;
constexpr size_t HEADER_AT = 52 + 250 + 2 + 2 + 224;
constexpr size_t TEXTS_AT = 27422;
// The four dossiers follow the leaders: header end 11880, then scroll, flags, turn,
// weather, prestige, map objects (86 bytes) and leaders (720).
constexpr size_t DOSSIERS_AT = 11880 + 86 + 720;
// The player slots follow the player on turn and the selected unit; the turn follows
// the header's end, the two scroll values and the two flags.
constexpr size_t PLAYERS_AT = TITLE_AT + 250 + 4;
constexpr size_t TURN_AT = 11880 + 6;
// After the turn: weather 4, precipitation 4, the spell's count 2, then the four
// purses (u16), the four prestige rates (i32), the 44 map objects and the 4 x 15
// leaders of 12 bytes (power at +10, class power at +11).
constexpr size_t PRESTIGE_AT = TURN_AT + 2 + 4 + 4 + 2;
constexpr size_t PRESTIGE_MOD_AT = PRESTIGE_AT + 8;
constexpr size_t MAP_OBJECTS_AT = PRESTIGE_MOD_AT + 16;
constexpr size_t LEADERS_AT = MAP_OBJECTS_AT + 44;
static_assert(LEADERS_AT + 720 == DOSSIERS_AT);
// The spotting map is the last block of a game of one scenario: 40 x 45 cells of 6
// bytes, the recon unit at +4 and its player at +5.
constexpr size_t SPOTTING_BYTES = 10800;

// The text tables as strings, so that two games can be compared line by line.
std::vector<std::string> SavedTexts()
{
    std::vector<std::string> out;
    for (int table : {TEXT_SCENARIO, TEXT_SCENARIO_UNITS, TEXT_UNIT_NAMES})
        for (int line = 0; line < TEXT_TABLE_LINES; ++line) {
            const char* s = gTextTables[table][line];
            out.push_back(s ? std::to_string(table) + ":" + std::to_string(line) + "=" + s : "");
        }
    return out;
}

// Where saved text table t (0: the scenario's names, 1: its unit names, 2: the unit
// names) begins in a save image; past the third, the unit count.
size_t TextTableAt(const std::vector<uint8_t>& b, int t)
{
    size_t at = TEXTS_AT;
    for (int k = 0; k < t; ++k) {
        uint16_t n;
        std::memcpy(&n, &b[at], 2);
        at += 2;
        for (int i = 0; i < n; ++i) {
            uint16_t len;
            std::memcpy(&len, &b[at + 2], 2);
            at += 4 + len;
        }
    }
    return at;
}

// Walks the three text tables of a save image: the offset of the unit count.
size_t UnitCountAt(const std::vector<uint8_t>& b)
{
    return TextTableAt(b, 3);
}

struct DamageCase;
struct GameSnapshot;

class SavegameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        sUser = new TempDir;
        KernelSetFolders(DatasetDir(), sUser->path());
        const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
        sReady = InitDataPaths() && LoadEquipmentFile(catalogue.c_str());
    }
    static void TearDownTestSuite()
    {
        delete sUser;
        sUser = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sReady);
        ResetWorld();
        gCampaignGame = 0;
        gMyPlayerSlot = 255;
        gGameMode = MODE_MAIN_MAP;
        char path[MAX_PATH_CHARS];
        MakeScenarioPath("dunmere.scn", path);
        ASSERT_EQ(LoadScenarioFile(path, false, true), 1) << gLastLoadError;
        StartScenarioPlay(true, 0);
        PlayTurns(5);
        // Unit names with holes between them must come back into the same lines.
        StoreTextLine(TEXT_UNIT_NAMES, 0, "First Guards", 21);
        StoreTextLine(TEXT_UNIT_NAMES, 3, "Third Rifles", 21);
        StoreTextLine(TEXT_UNIT_NAMES, 7, "Seventh Hussars", 21);
        std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", "After five turns");
    }

    // Every unit of the player on turn tries a step east, then the turn ends.
    static void PlayTurns(int turns)
    {
        for (int t = 0; t < turns && gScenarioResult == RESULT_NONE; ++t) {
            for (int n = 0; n < MAX_PLAYERS && gCurrentPlayer >= 0; ++n) {
                const int p = gCurrentPlayer;
                for (UnitRecord& u : gUnits[p])
                    if (u.status == UNIT_STATUS_ON_MAP) MoveByCalls(&u, u.x + (p ? -1 : 1), u.y);
                EndPlayerTurn(MADE_HERE);
                if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
            }
        }
    }

    static std::string SavePath(const std::string& name)
    {
        char path[MAX_PATH_CHARS];
        MakeSavePath(name.c_str(), path);
        return path;
    }
    static std::vector<uint8_t> HostBytes(const std::string& gamePath)
    {
        uint32_t size = 0;
        const LoadedFile data =
            LoadDataFileOwned(gamePath.c_str(), FOLDER_FULL_PATH, &size, 1u << 24);
        std::vector<uint8_t> out;
        if (data) out.assign(data.get(), data.get() + size);
        return out;
    }
    static void PutBytes(const std::string& gamePath, const std::vector<uint8_t>& b)
    {
        GameFile f = CreateGameFile(gamePath.c_str());
        ASSERT_NE(f, GAMEFILE_NONE);
        ASSERT_TRUE(WriteGameFile(f, b.data(), b.size()));
        ASSERT_TRUE(CloseGameFile(f));
    }

    // Writes the image with the case's damage as bad.sav: its load is refused, naming
    // the case's message, and leaves the game as it was before.
    static void ExpectRefusedAndNothingChanged(const std::vector<uint8_t>& image,
                                               const DamageCase& c, const GameSnapshot& before);

    static TempDir* sUser;
    static bool sReady;
};
TempDir* SavegameTest::sUser = nullptr;
bool SavegameTest::sReady = false;

TEST_F(SavegameTest, APlayedGameComesBackWholeAndSavesToTheSameBytes)
{
    ASSERT_GT(gTurnNumber, 1);
    const MachineState played = CaptureMachine();
    const std::vector<std::string> texts = SavedTexts();
    const std::string a = SavePath("roundtrip.sav");
    ASSERT_EQ(SaveGameFile(a.c_str(), false, false), 1) << gLastLoadError;
    const std::vector<uint8_t> first = HostBytes(a);
    ASSERT_FALSE(first.empty());

    // Another game in between: a fresh scenario, so nothing of the played one is left.
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    ASSERT_EQ(LoadScenarioFile(path, false, true), 1);
    gTextTables[TEXT_UNIT_NAMES][5] = static_cast<char*>(std::calloc(21, 1));
    std::strcpy(gTextTables[TEXT_UNIT_NAMES][5], "Stale name");
    gSaveTitle[0] = 0;

    ASSERT_EQ(LoadGameFile(a.c_str(), false), 1) << gLastLoadError;
    const MachineState loaded = CaptureMachine();
    const long diff = FirstDifference(played, loaded);
    EXPECT_EQ(diff, -1) << "first difference in " << GameStateMemberAt(diff);
    EXPECT_EQ(SavedTexts(), texts);
    EXPECT_STREQ(gSaveTitle, "After five turns");
    EXPECT_STREQ(GetText(TEXT_UNIT_NAMES, 3), "Third Rifles");
    EXPECT_EQ(GetText(TEXT_UNIT_NAMES, 5), nullptr);
    EXPECT_EQ(gSaveKind, SAVE_KIND_SAV);

    const std::string b = SavePath("again.sav");
    ASSERT_EQ(SaveGameFile(b.c_str(), false, false), 1);
    EXPECT_EQ(HostBytes(b), first);

    std::unique_ptr<char[]> title(ReadSaveTitle(a.c_str()));
    ASSERT_TRUE(title);
    EXPECT_STREQ(title.get(), "After five turns");
    EXPECT_EQ(ReadSaveTitle(SavePath("none.sav").c_str()), nullptr);
}

// A new game keeps no unit of the last, nor their names: left in the table, they would
// be saved with the new game and, game after game, fill the table.
TEST_F(SavegameTest, ANewGameStartsWithoutTheUnitNamesOfTheLast)
{
    ASSERT_STREQ(GetText(TEXT_UNIT_NAMES, 3), "Third Rifles");
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    ASSERT_EQ(LoadScenarioFile(path, false, true), 1) << gLastLoadError;
    for (int line : {0, 3, 7})
        EXPECT_EQ(GetText(TEXT_UNIT_NAMES, line), nullptr) << line;
}

TEST_F(SavegameTest, TheDossiersTravelWholeWithTheGame)
{
    ClearDossiers();
    SetDossierLeaderName(0, "Colonel Harrow");
    SetDossierLeaderName(3, "Major Vell");
    DossierRecord& d = gDossiers[0];
    d.campaignCaptures = 12;
    d.captures = 3;
    d.kills[5] = 7;
    d.losses[3] = 4;
    d.resultCounts[1] = 2;
    std::memset(d.medalStates, MEDAL_EMPTY, sizeof d.medalStates);
    d.medalStates[0] = 2;
    std::strcpy(d.medalNames[0], "Star of Westwick");
    gDossiers[3].kills[7] = 1;
    DossierRecord played[DOSSIER_COUNT];
    std::memcpy(played, gDossiers, sizeof played);

    const std::string a = SavePath("dossier.sav");
    ASSERT_EQ(SaveGameFile(a.c_str(), false, false), 1) << gLastLoadError;
    const std::vector<uint8_t> bytes = HostBytes(a);
    ASSERT_GT(bytes.size(), DOSSIERS_AT + sizeof played);
    EXPECT_EQ(std::memcmp(&bytes[DOSSIERS_AT], played, sizeof played), 0);
    // Captures at offset 84 + 4 of record 0: little-endian 3.
    EXPECT_EQ(bytes[DOSSIERS_AT + 88], 3);
    EXPECT_EQ(
        std::strcmp(reinterpret_cast<const char*>(&bytes[DOSSIERS_AT + 3 * 1184]), "Major Vell"),
        0);

    ClearDossiers();
    ASSERT_EQ(LoadGameFile(a.c_str(), false), 1) << gLastLoadError;
    EXPECT_EQ(std::memcmp(gDossiers, played, sizeof played), 0);
    EXPECT_EQ(GetDossierCaptures(0), 3);
}

TEST_F(SavegameTest, AnEmailGameKeepsItsPlayersNames)
{
    EmailGameInfo names = {};
    std::strcpy(names.names[0], "Ansel");
    std::strcpy(names.names[1], "Brigitta");
    gEmailGameInfo = names;
    const MachineState played = CaptureMachine();
    const std::string a = SavePath("turn.eml");
    ASSERT_EQ(SaveGameFile(a.c_str(), false, true), 1);
    const std::vector<uint8_t> first = HostBytes(a);
    ASSERT_EQ(SaveGameFile(SavePath("plain.sav").c_str(), false, false), 1);
    EXPECT_EQ(first.size(), HostBytes(SavePath("plain.sav")).size() + 84);

    gEmailGameInfo = {};
    ASSERT_EQ(LoadGameFile(a.c_str(), true), 1) << gLastLoadError;
    EXPECT_STREQ(gEmailGameInfo.names[0], "Ansel");
    EXPECT_STREQ(gEmailGameInfo.names[1], "Brigitta");
    EXPECT_EQ(gSaveKind, SAVE_KIND_EMAIL);
    EXPECT_EQ(FirstDifference(played, CaptureMachine()), -1);
    ASSERT_EQ(SaveGameFile(SavePath("turn2.eml").c_str(), false, true), 1);
    EXPECT_EQ(HostBytes(SavePath("turn2.eml")), first);

    // Without the e-mail flag the block is left alone: the names stay as they are.
    gEmailGameInfo = {};
    ASSERT_EQ(LoadGameFile(a.c_str(), false), 1) << gLastLoadError;
    EXPECT_STREQ(gEmailGameInfo.names[0], "");
}

// The good save the damaged copies are made from: its bytes and where its units are.
struct GoodSave {
    std::vector<uint8_t> image;
    size_t units = 0; // the unit count
    size_t unit0 = 0; // the first unit's record
    // A hex of the grid that lies past the edge of the game's map.
    uint16_t offX = 0, offY = 0;
};

void FindTheUnits(const std::vector<uint8_t>& image, GoodSave& save)
{
    save.image = image;
    save.units = UnitCountAt(image);
    ASSERT_LT(save.units + 2 + 65, image.size());
    uint16_t unitCount;
    std::memcpy(&unitCount, &image[save.units], 2);
    ASSERT_GT(unitCount, 0);
    save.unit0 = save.units + 2;
    ASSERT_TRUE(gMapColumns < HEX_MAP_COLUMNS || gMapRows < HEX_MAP_ROWS);
    save.offX = uint16_t(gMapColumns < HEX_MAP_COLUMNS ? gMapColumns : 0);
    save.offY = uint16_t(gMapColumns < HEX_MAP_COLUMNS ? 0 : gMapRows);
}

using Edit = std::function<void(std::vector<uint8_t>&)>;
Edit Cut(size_t n)
{
    return Edit([n](std::vector<uint8_t>& b) { b.resize(n); });
}
Edit Put16(size_t at, uint16_t v)
{
    return Edit([at, v](std::vector<uint8_t>& b) { std::memcpy(&b[at], &v, 2); });
}
Edit Put32(size_t at, int32_t v)
{
    return Edit([at, v](std::vector<uint8_t>& b) { std::memcpy(&b[at], &v, 4); });
}
Edit Fill(size_t at, size_t n, uint8_t v)
{
    return Edit([at, n, v](std::vector<uint8_t>& b) { std::memset(&b[at], v, n); });
}
// n bytes of noise; seed chosen so that the first byte it gives is no value of the field.
Edit Noise(size_t at, size_t n, unsigned seed)
{
    return Edit([at, n, seed](std::vector<uint8_t>& b) {
        std::mt19937 rng(seed);
        for (size_t i = 0; i < n; ++i)
            b[at + i] = uint8_t(rng());
    });
}
// Byte k of the first entry of saved text table t set to c.
Edit Text(int t, size_t k, char c)
{
    return Edit([t, k, c](std::vector<uint8_t>& b) {
        const size_t at = TextTableAt(b, t);
        uint16_t n, len;
        std::memcpy(&n, &b[at], 2);
        std::memcpy(&len, &b[at + 4], 2);
        ASSERT_GT(n, 0);
        ASSERT_LT(k, len);
        b[at + 6 + k] = uint8_t(c);
    });
}
// The spotting map of a game of one scenario: the last block.
Edit SpottingMap(std::function<void(uint8_t*)> change)
{
    return Edit([change](std::vector<uint8_t>& b) { change(&b[b.size() - SPOTTING_BYTES]); });
}
size_t HeaderAt(size_t field)
{
    return HEADER_AT + field;
}
size_t PlayerAt(int p, size_t field)
{
    return HEADER_AT + offsetof(ScenarioHeader, players) + sizeof(ScenarioPlayer) * size_t(p) +
           field;
}
size_t HexAt(int x, int y)
{
    return HEADER_AT + offsetof(ScenarioHeader, hexMap) +
           sizeof(HexRecord) * size_t(y * HEX_MAP_COLUMNS + x);
}

// A damaged copy of the good save: what was done to it, and what the refusal names.
struct DamageCase {
    const char* what;
    Edit edit;
    const char* message;
    bool email = false;
};

// Blocks cut short or left out, counts and lines past their tables, names without an
// end, and dossiers holding what no game records.
std::vector<DamageCase> DamagedBlocks(const GoodSave& save)
{
    const std::vector<uint8_t>& image = save.image;
    const size_t units = save.units, unit0 = save.unit0;
    return {
        {"empty", Cut(0), "too short"},
        {"cut in the header", Cut(HEADER_AT + 100), "too short"},
        {"cut in the text tables", Cut(TEXTS_AT + 3), "ends in text table"},
        {"cut in a unit", Cut(unit0 + 30), "ends in unit 0"},
        {"cut in the spotting map", Cut(image.size() - 100), "spotting map"},
        {"e-mail block missing", [](std::vector<uint8_t>&) {}, "e-mail block", true},
        {"401 units", Put16(units, 401), "401 units"},
        {"a text line past the table", Put16(TEXTS_AT + 2, 1000), "names line 1000"},
        {"a text count past the table", Put16(TEXTS_AT, 1001), "1001 entries"},
        {"equipment not in the catalogue", Put16(unit0 + 18, 999), "unit 0"},
        {"a unit of player 7", [=](std::vector<uint8_t>& b) { b[unit0 + 34] = 7; }, "player 7"},
        {"selected unit out of range", Put16(TITLE_AT + 252, 100), "selected unit 100"},
        {"unterminated title",
         [](std::vector<uint8_t>& b) { std::memset(&b[TITLE_AT], 'A', SAVE_TITLE_BYTES); },
         "title is not terminated"},
        {"unterminated map name",
         [](std::vector<uint8_t>& b) {
             std::memset(&b[HEADER_AT + offsetof(ScenarioHeader, mapName)], 'm',
                         SCENARIO_NAME_FIELD);
         },
         "not terminated"},
        {"a map that is gone",
         [](std::vector<uint8_t>& b) {
             std::strcpy(reinterpret_cast<char*>(&b[HEADER_AT + offsetof(ScenarioHeader, mapName)]),
                         "gone.map");
         },
         "gone.map"},
        {"a map name with a folder",
         [](std::vector<uint8_t>& b) {
             std::strcpy(reinterpret_cast<char*>(&b[HEADER_AT + offsetof(ScenarioHeader, mapName)]),
                         "../x.map");
         },
         "not a file name"},
        {"an unterminated leader name",
         [](std::vector<uint8_t>& b) { std::memset(&b[DOSSIERS_AT + 2 * 1184], 'n', 50); },
         "dossier of player 2 is refused: the leader name"},
        {"an unterminated medal name",
         [](std::vector<uint8_t>& b) { std::memset(&b[DOSSIERS_AT + 184 + 19 * 50], 'm', 50); },
         "dossier of player 0 is refused: a medal name"},
        {"a negative kill count",
         [](std::vector<uint8_t>& b) { std::memset(&b[DOSSIERS_AT + 1184 + 124 + 28], 0xFF, 4); },
         "dossier of player 1 is refused: a kill or loss"},
        {"a negative capture count",
         [](std::vector<uint8_t>& b) { b[DOSSIERS_AT + 3 * 1184 + 88 + 3] = 0x80; },
         "dossier of player 3 is refused: a capture"},
        {"a negative result count",
         [](std::vector<uint8_t>& b) { b[DOSSIERS_AT + 156 + 7] = 0x80; },
         "dossier of player 0 is refused: a result"},
        {"medal state 4", [](std::vector<uint8_t>& b) { b[DOSSIERS_AT + 164 + 5] = 4; },
         "dossier of player 0 is refused: a medal state"},
        {"bytes after the last block", [](std::vector<uint8_t>& b) { b.resize(b.size() + 7); },
         "follow the last block"},
    };
}

// The scenario header as a scenario file must hold it.
std::vector<DamageCase> WhatAScenarioFileCannotHold(const GoodSave& save)
{
    const size_t unit0 = save.unit0;
    const uint16_t offX = save.offX, offY = save.offY;
    return {
        {"climate 200",
         [=](std::vector<uint8_t>& b) { b[HeaderAt(offsetof(ScenarioHeader, climate))] = 200; },
         "climate is 200"},
        {"month 0", Put16(HeaderAt(offsetof(ScenarioHeader, month)), 0), "month 0"},
        {"month -300", Put16(HeaderAt(offsetof(ScenarioHeader, month)), uint16_t(-300)),
         "month -300"},
        {"start weather 9",
         [=](std::vector<uint8_t>& b) { b[HeaderAt(offsetof(ScenarioHeader, startWeather))] = 9; },
         "start weather is 9"},
        {"nation 255",
         [=](std::vector<uint8_t>& b) {
             b[PlayerAt(1, offsetof(ScenarioPlayer, nations) + 2)] = 255;
         },
         "nation 255"},
        {"side 9",
         [=](std::vector<uint8_t>& b) { b[PlayerAt(0, offsetof(ScenarioPlayer, side))] = 9; },
         "side 9"},
        {"name line 9999", Put16(HeaderAt(offsetof(ScenarioHeader, nameText)), 9999),
         "name line is 9999"},
        {"hex flags all set",
         [=](std::vector<uint8_t>& b) { std::memset(&b[HexAt(3, 2)], 0xFF, 4); }, "hex 3,2"},
        {"hex name 65535", Put16(HexAt(5, 1) + 4, 65535), "hex 5,1"},
        {"a unit past the map's own edge",
         [=](std::vector<uint8_t>& b) {
             b[unit0 + offsetof(UnitRecord, status)] = UNIT_STATUS_ON_MAP;
             std::memcpy(&b[unit0 + offsetof(UnitRecord, x)], &offX, 2);
             std::memcpy(&b[unit0 + offsetof(UnitRecord, y)], &offY, 2);
         },
         "off the"},
        {"strength 255 of at most 0",
         [=](std::vector<uint8_t>& b) {
             b[unit0 + offsetof(UnitRecord, strength)] = 255;
             b[unit0 + offsetof(UnitRecord, maxStrength)] = 0;
         },
         "strength 255 of at most 0"},
    };
}

// What play alone changes, at values no play gives.
std::vector<DamageCase> WhatNoPlayGives(const GoodSave& save)
{
    const size_t unit0 = save.unit0;
    return {
        // Nobody on turn is a campaign's state between battles only.
        {"no player on turn", Put16(TITLE_AT + 250, uint16_t(-1)), "player on turn -1"},
        {"the player on turn inactive",
         [=](std::vector<uint8_t>& b) {
             int16_t current;
             std::memcpy(&current, &b[TITLE_AT + 250], 2);
             b[PLAYERS_AT + 56 * size_t(current)] = 0;
         },
         "is not active"},
        {"no slot active",
         [=](std::vector<uint8_t>& b) {
             for (int p = 0; p < MAX_PLAYERS; ++p)
                 b[PLAYERS_AT + 56 * size_t(p)] = 0;
         },
         "no player slot is active"},
        {"turn 0", Put16(TURN_AT, 0), "turn 0"},
        {"turn 30000", Put16(TURN_AT, 30000), "turn 30000 of a scenario of"},
        {"one turn past the last",
         [=](std::vector<uint8_t>& b) {
             const uint16_t past = uint16_t(b[HeaderAt(offsetof(ScenarioHeader, totalTurns))] + 1);
             std::memcpy(&b[TURN_AT], &past, 2);
         },
         "of a scenario of"},
        {"air supremacy 250 %",
         [=](std::vector<uint8_t>& b) {
             b[HeaderAt(offsetof(ScenarioHeader, airSupremacy))] = 250;
         },
         "air supremacy 250%"},
        {"air supremacy 101 % at the start",
         [=](std::vector<uint8_t>& b) {
             b[HeaderAt(offsetof(ScenarioHeader, startAirSupremacy))] = 101;
         },
         "(from 101%)"},
        {"turn -2", Put16(TURN_AT, uint16_t(-2)), "turn -2"},
        {"total turns 0",
         [=](std::vector<uint8_t>& b) { b[HeaderAt(offsetof(ScenarioHeader, totalTurns))] = 0; },
         "no turns"},
        {"strength 0 of at most 0",
         [=](std::vector<uint8_t>& b) {
             b[unit0 + offsetof(UnitRecord, strength)] = 0;
             b[unit0 + offsetof(UnitRecord, maxStrength)] = 0;
         },
         "strength 0 of at most 0"},
        {"strength 0",
         [=](std::vector<uint8_t>& b) { b[unit0 + offsetof(UnitRecord, strength)] = 0; },
         "strength 0 of"},
        {"entrenchment 6",
         [=](std::vector<uint8_t>& b) { b[unit0 + offsetof(UnitRecord, entrenchLevel)] = 6; },
         "entrenchment level"},
        {"sight level 5",
         [=](std::vector<uint8_t>& b) { b[unit0 + offsetof(UnitRecord, sight)] = 0x05; },
         "sight level"},
        {"a transport that is a rifle company",
         [=](std::vector<uint8_t>& b) {
             // The unit's own equipment as its transport, and riding its own.
             std::memcpy(&b[unit0 + offsetof(UnitRecord, equipIds) + 2],
                         &b[unit0 + offsetof(UnitRecord, equipIds)], 2);
             std::memcpy(&b[unit0 + offsetof(UnitRecord, currentEquip)],
                         &b[unit0 + offsetof(UnitRecord, equipIds)], 2);
         },
         "no transport equipment"},
        {"a player's name on a line the file lacks",
         [=](std::vector<uint8_t>& b) {
             b[unit0 + offsetof(UnitRecord, flags) + 1] |= 0x02; // UNIT_FLAG_USER_NAME
             const uint16_t line = 500;
             std::memcpy(&b[unit0 + offsetof(UnitRecord, nameIndex)], &line, 2);
         },
         "no line of the unit names"},
        {"a scenario name on a line the file lacks",
         [=](std::vector<uint8_t>& b) {
             b[unit0 + offsetof(UnitRecord, flags) + 1] |= 0x04; // UNIT_FLAG_SCENARIO_NAME
             b[unit0 + offsetof(UnitRecord, flags) + 1] &= uint8_t(~0x02);
             const uint16_t line = 999;
             std::memcpy(&b[unit0 + offsetof(UnitRecord, nameIndex)], &line, 2);
         },
         "no line of the scenario's unit names"},
        // The prestige rate runs 0..500 %.
        {"prestige rate 501 %", Put32(PRESTIGE_MOD_AT + 4, 501),
         "player 1's prestige rate is 501%"},
        {"prestige rate -25 %", Put32(PRESTIGE_MOD_AT, -25), "player 0's prestige rate is -25%"},
        {"prestige rates of noise", Noise(PRESTIGE_MOD_AT, 16, 3), "prestige rate is"},
        // A bridge stands (0) or is blown (1).
        {"a bridge in state 2", [=](std::vector<uint8_t>& b) { b[MAP_OBJECTS_AT + 5] = 2; },
         "map object 5 is in state 2"},
        {"bridge states all 0xFF", Fill(MAP_OBJECTS_AT, 44, 0xFF), "map object 0 is in state 255"},
        {"bridge states of noise", Noise(MAP_OBJECTS_AT, 44, 5), "is in state"},
        // Leader powers 9..43 (127 the random mark), class powers 0..8, flag bit 0.
        {"leaders all 0xFF", Fill(LEADERS_AT, 720, 0xFF), "leader 1 of player 0 holds power 255"},
        {"leaders of noise", Noise(LEADERS_AT, 720, 11), "saved game: leader"},
        {"leader power 44", [=](std::vector<uint8_t>& b) { b[LEADERS_AT + 12 * 2 + 10] = 44; },
         "leader 3 of player 0 holds power 44"},
        {"leader power 8", [=](std::vector<uint8_t>& b) { b[LEADERS_AT + 12 * 16 + 10] = 8; },
         "leader 2 of player 1 holds power 8"},
        {"class power 9",
         [=](std::vector<uint8_t>& b) {
             b[LEADERS_AT + 10] = 9;
             b[LEADERS_AT + 11] = 9;
         },
         "class power 9"},
        {"leader flags 0x8001", Put16(LEADERS_AT + 12 * 59, 0x8001), "flags 0x8001"},
        {"a unit led by a leader never given out",
         [=](std::vector<uint8_t>& b) {
             const uint8_t player = b[unit0 + offsetof(UnitRecord, player)];
             std::memset(&b[LEADERS_AT + 12 * 15 * player + 12 * 14], 0, 12);
             b[unit0 + offsetof(UnitRecord, leaderSlot)] = 15;
         },
         "who has no power"},
        // A name typed in holds no control character: a flipped bit 6 of 'A' or 'B'.
        {"a control character in the leader name",
         [](std::vector<uint8_t>& b) { std::memcpy(&b[DOSSIERS_AT + 1184], "Ab\x01l", 5); },
         "dossier of player 1 is refused: the leader name holds a control"},
        {"a control character in a medal name",
         [](std::vector<uint8_t>& b) { std::memcpy(&b[DOSSIERS_AT + 184 + 50], "X\x02", 3); },
         "dossier of player 0 is refused: a medal name holds a control"},
        // Every name a save brings is one a player could have typed or been shown.
        {"a title with a terminal's colour codes",
         [](std::vector<uint8_t>& b) { std::memcpy(&b[TITLE_AT], "Turn\x01\x1b[31mtwo\x07", 15); },
         "saved game: the title holds a control character"},
        {"a bell in the scenario's name", Text(0, 2, '\x07'),
         "of the scenario's names holds a control character"},
        {"a backspace in a scenario's unit name", Text(1, 3, '\x08'),
         "of the scenario's unit names holds a control character"},
        {"an escape in a unit name", Text(2, 5, '\x1b'),
         "of the unit names holds a control character"},
        {"a byte that no code page shows in a unit name", Text(2, 0, '\x81'),
         "of the unit names holds a control character"},
        {"a bell in an e-mail player's name",
         [](std::vector<uint8_t>& b) {
             EmailGameInfo names = {};
             std::strcpy(names.names[0], "Bertil");
             std::strcpy(names.names[1], "Al\x07ice");
             const auto* at = reinterpret_cast<const uint8_t*>(&names);
             b.insert(b.end(), at, at + sizeof names);
         },
         "the e-mail name of player 1 holds a control character", true},
        // Counts of 16 bits at most; a budget within the purse; points spent down to 0.
        {"a kill count raised by 65536",
         [](std::vector<uint8_t>& b) {
             int32_t kills;
             std::memcpy(&kills, &b[DOSSIERS_AT + 124 + 4 * 5], 4);
             kills += 65536;
             std::memcpy(&b[DOSSIERS_AT + 124 + 4 * 5], &kills, 4);
         },
         "dossier of player 0 is refused: a kill or loss count is above 65535"},
        {"a loss count of 2^31 - 1", Put32(DOSSIERS_AT + 2 * 1184 + 92 + 4 * 7, INT32_MAX),
         "dossier of player 2 is refused: a kill or loss count is above 65535"},
        {"captures of 2^31 - 1", Put32(DOSSIERS_AT + 1184 + 88, INT32_MAX),
         "dossier of player 1 is refused: a capture count is above 65535"},
        {"campaign captures of 65536", Put32(DOSSIERS_AT + 84, 65536),
         "dossier of player 0 is refused: a capture count is above 65535"},
        {"a starting prestige of -100000",
         Put32(PlayerAt(1, offsetof(ScenarioPlayer, startPrestige)), -100000),
         "player 1 starts with -100000 prestige, not 0..60000"},
        {"a starting prestige of 60001",
         Put32(PlayerAt(0, offsetof(ScenarioPlayer, startPrestige)), 60001),
         "player 0 starts with 60001 prestige"},
        {"air mission points -500",
         Put16(PlayerAt(0, offsetof(ScenarioPlayer, airPoints)), uint16_t(-500)),
         "player 0 has -500 air mission points"},
        {"base air points -5",
         Put16(PlayerAt(1, offsetof(ScenarioPlayer, baseAirPoints)), uint16_t(-5)), "player 1 has"},
        // Side 0 attacks: with no victory hex left it would win at the first check.
        {"the hex table zeroed", Fill(HexAt(0, 0), 6 * 45 * 40, 0),
         "side 0 attacks and has no victory hex to take"},
        // A hex's cover names a recon unit: slot 0..99 of player 0..3.
        {"a spotting map all 0xFF",
         SpottingMap([](uint8_t* m) { std::memset(m, 0xFF, SPOTTING_BYTES); }),
         "the spotting map names unit 255 of player 255 at hex 0,0"},
        {"a spotting map of noise", SpottingMap([](uint8_t* m) {
             std::mt19937 rng(13);
             for (size_t i = 0; i < SPOTTING_BYTES; ++i)
                 m[i] = uint8_t(rng());
         }),
         "the spotting map names unit"},
        {"cover by unit 100", SpottingMap([](uint8_t* m) { m[6 * (45 * 2 + 3) + 4] = 100; }),
         "names unit 100 of player 0 at hex 3,2"},
        {"cover by player 4", SpottingMap([](uint8_t* m) { m[6 * 7 + 5] = 4; }),
         "of player 4 at hex 7,0"},
        // The prestige table pays 0..9990 a turn.
        {"prestige per turn 9991",
         Put16(PlayerAt(1, offsetof(ScenarioPlayer, prestigePerTurn) + 2 * 4), 9991),
         "player 1 is paid 9991 prestige on turn 5"},
        {"prestige per turn with its top bit flipped",
         Put16(PlayerAt(0, offsetof(ScenarioPlayer, prestigePerTurn)), 0x8000),
         "player 0 is paid -32768 prestige on turn 1"},
        // A unit comes onto the map on its arrival turn, or later.
        {"a unit on the map that arrives on turn 255",
         [=](std::vector<uint8_t>& b) {
             b[unit0 + offsetof(UnitRecord, status)] = UNIT_STATUS_ON_MAP;
             b[unit0 + offsetof(UnitRecord, arrivalTurn)] = 255;
         },
         "stands on the map before its arrival on turn 255"},
    };
}

std::vector<DamageCase> AForeignFile()
{
    return {
        {"a foreign file",
         [](std::vector<uint8_t>& b) {
             std::mt19937 rng(7);
             for (uint8_t& x : b)
                 x = uint8_t(rng());
         },
         ""},
    };
}

// What a refused load must leave as it was: the machine, the dossiers, the text tables
// and the save's title.
struct GameSnapshot {
    MachineState machine;
    DossierRecord dossiers[DOSSIER_COUNT];
    std::vector<std::string> texts;
    std::string title;
};

GameSnapshot TakeSnapshot()
{
    GameSnapshot s;
    s.machine = CaptureMachine();
    std::memcpy(s.dossiers, gDossiers, sizeof s.dossiers);
    s.texts = SavedTexts();
    s.title = gSaveTitle;
    return s;
}

void SavegameTest::ExpectRefusedAndNothingChanged(const std::vector<uint8_t>& image,
                                                  const DamageCase& c, const GameSnapshot& before)
{
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = image;
    c.edit(bytes);
    const std::string bad = SavePath("bad.sav");
    PutBytes(bad, bytes);
    ClearLoadError();
    EXPECT_EQ(LoadGameFile(bad.c_str(), c.email), 0);
    EXPECT_NE(std::string(gLastLoadError), "");
    EXPECT_NE(std::string(gLastLoadError).find(c.message), std::string::npos) << gLastLoadError;
    EXPECT_EQ(FirstDifference(before.machine, CaptureMachine()), -1);
    EXPECT_EQ(SavedTexts(), before.texts);
    EXPECT_EQ(std::memcmp(before.dossiers, gDossiers, sizeof before.dossiers), 0);
    EXPECT_EQ(before.title, gSaveTitle);
}

TEST_F(SavegameTest, DamagedAndForeignFilesAreRefusedAndChangeNothing)
{
    const std::string good = SavePath("good.sav");
    ASSERT_EQ(SaveGameFile(good.c_str(), false, false), 1);
    GoodSave save;
    ASSERT_NO_FATAL_FAILURE(FindTheUnits(HostBytes(good), save));
    const GameSnapshot before = TakeSnapshot();
    for (const std::vector<DamageCase>& part :
         {DamagedBlocks(save), WhatAScenarioFileCannotHold(save), WhatNoPlayGives(save),
          AForeignFile()})
        for (const DamageCase& c : part)
            ExpectRefusedAndNothingChanged(save.image, c, before);
    // The intact file still loads after all that.
    EXPECT_EQ(LoadGameFile(good.c_str(), false), 1) << gLastLoadError;
}

// Values that play keeps within the unit's equipment come back within it: a file's
// larger ones are brought down, the rest of the unit loads as it was.
TEST_F(SavegameTest, AmmunitionMovementAndExperienceBeyondTheirMaximaAreBroughtDown)
{
    const std::string good = SavePath("range.sav");
    ASSERT_EQ(SaveGameFile(good.c_str(), false, false), 1);
    std::vector<uint8_t> bytes = HostBytes(good);
    const size_t unit0 = UnitCountAt(bytes) + 2;
    UnitRecord saved;
    std::memcpy(&saved, &bytes[unit0], sizeof saved);
    ASSERT_LT(saved.level, 6);
    UnitRecord spoilt = saved;
    spoilt.ammo = 250;
    spoilt.movePoints = 250;
    spoilt.experience = 60000;
    std::memcpy(&bytes[unit0], &spoilt, sizeof spoilt);
    const std::string bad = SavePath("range-bad.sav");
    PutBytes(bad, bytes);
    ASSERT_EQ(LoadGameFile(bad.c_str(), false), 1) << gLastLoadError;

    const UnitRecord& u = gUnits[saved.player][saved.unitIx];
    const EquipRecord& e = gEquipment[u.currentEquip];
    // Twice the equipment's rounds (no ammunition attachment on this unit), its move,
    // and one point short of the next level.
    ASSERT_NE(u.attachments[0], ATTACHMENT_CSU);
    ASSERT_NE(u.attachments[1], ATTACHMENT_CSU);
    EXPECT_EQ(int(u.ammo), 2 * e.maxAmmo);
    EXPECT_LE(int(u.movePoints), int(e.move) + 2); // a leader's move powers add 1 each
    EXPECT_EQ(int(u.experience), (saved.level + 1) * 100 - 1);
    EXPECT_EQ(u.level, saved.level);
    EXPECT_EQ(u.strength, saved.strength);

    // The file's own values, within range, come back as they were.
    ASSERT_EQ(LoadGameFile(good.c_str(), false), 1) << gLastLoadError;
    EXPECT_EQ(gUnits[saved.player][saved.unitIx].ammo, saved.ammo);
    EXPECT_EQ(gUnits[saved.player][saved.unitIx].experience, saved.experience);
    EXPECT_EQ(gUnits[saved.player][saved.unitIx].movePoints, saved.movePoints);
}

// A scenario may hold no victory hex (the hex data screen clears them all, a new
// scenario asks for 10 of a map that has none). Where no side attacks, nothing is
// decided before the last turn, and its saved game comes back and plays on.
TEST_F(SavegameTest, ASaveOfAScenarioWithoutVictoryHexesLoads)
{
    const std::string good = SavePath("novictory.sav");
    ASSERT_EQ(SaveGameFile(good.c_str(), false, false), 1);
    std::vector<uint8_t> bytes = HostBytes(good);
    std::memset(&bytes[HexAt(0, 0)], 0, 6 * 45 * 40);
    bytes[HeaderAt(offsetof(ScenarioHeader, victoryHexes))] = 10;
    bytes[HeaderAt(offsetof(ScenarioHeader, offense))] = 0;
    bytes[HeaderAt(offsetof(ScenarioHeader, offense)) + 1] = 0;
    const std::string bare = SavePath("novictory-bare.sav");
    PutBytes(bare, bytes);
    ASSERT_EQ(LoadGameFile(bare.c_str(), false), 1) << gLastLoadError;
    for (int y = 0; y < HEX_MAP_ROWS; ++y)
        for (int x = 0; x < HEX_MAP_COLUMNS; ++x)
            ASSERT_EQ(gHexMap[y][x].hexFlags & HEX_VICTORY, 0u) << x << "," << y;
    ASSERT_LT(gTurnNumber, gScenarioHeader.totalTurns);
    PlayTurns(1);
    EXPECT_EQ(gScenarioResult, RESULT_NONE);
}

// A campaign battle to be won by taking all of its victory hexes is won at the first
// check when it has none: its save is refused. With a threshold of hexes to hold, the
// last turn decides it, and its save loads.
TEST_F(SavegameTest, ACampaignBattleWithNoVictoryHexToTakeIsRefused)
{
    gCampaignGame = 1;
    gCampaignState = CampaignState{};
    std::strcpy(gCampaignState.campaignFile, "westward.cam");
    gCampaignScenarioIndex = 0;
    for (auto& row : gHexMap)
        for (HexRecord& hex : row)
            hex.hexFlags &= ~HEX_VICTORY;
    const std::string path = SavePath("empty.csv");
    gScenarioHeader.victoryHexes[0] = 0;
    ASSERT_EQ(SaveGameFile(path.c_str(), true, false), 1) << gLastLoadError;
    EXPECT_EQ(LoadGameFile(path.c_str(), false), 0);
    EXPECT_NE(std::string(gLastLoadError).find("must take all of its victory hexes and has none"),
              std::string::npos)
        << gLastLoadError;
    gScenarioHeader.victoryHexes[0] = 3;
    ASSERT_EQ(SaveGameFile(path.c_str(), true, false), 1) << gLastLoadError;
    EXPECT_EQ(LoadGameFile(path.c_str(), false), 1) << gLastLoadError;
    gCampaignGame = 0;
}

// What a scenario source may hold beyond what plays differently is brought to the value
// that plays the same: thresholds to the 50 hexes a list holds at most, turn limits
// into 1..the scenario's turns, transport pools to the 100 units a player has.
TEST_F(SavegameTest, ThresholdsTurnLimitsAndTransportPoolsAreBroughtIntoRange)
{
    const std::string good = SavePath("limits.sav");
    ASSERT_EQ(SaveGameFile(good.c_str(), false, false), 1);
    std::vector<uint8_t> bytes = HostBytes(good);
    const int turns = bytes[HeaderAt(offsetof(ScenarioHeader, totalTurns))];
    ASSERT_EQ(turns, 22);
    struct Case {
        uint8_t threshold, limit, pool;
        int wantThreshold, wantLimit, wantPool;
    };
    constexpr Case kCases[] = {
        {255, 255, 255, 50, 22, 100},
        {51, 0, 101, 50, 1, 100},
        {50, 22, 100, 50, 22, 100},
        {0, 7, 0, 0, 7, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.threshold));
        for (int i = 0; i < 3; ++i) {
            bytes[HeaderAt(offsetof(ScenarioHeader, victoryHexes)) + size_t(i)] = c.threshold;
            bytes[HeaderAt(offsetof(ScenarioHeader, turnLimit)) + size_t(i)] = c.limit;
        }
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            bytes[PlayerAt(p, offsetof(ScenarioPlayer, airTransports))] = c.pool;
            bytes[PlayerAt(p, offsetof(ScenarioPlayer, seaTransports))] = c.pool;
        }
        const std::string path = SavePath("limits-edited.sav");
        PutBytes(path, bytes);
        ASSERT_EQ(LoadGameFile(path.c_str(), false), 1) << gLastLoadError;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(gScenarioHeader.victoryHexes[i], c.wantThreshold) << i;
            EXPECT_EQ(gScenarioHeader.turnLimit[i], c.wantLimit) << i;
        }
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            EXPECT_EQ(gScenarioPlayers[p].airTransports, c.wantPool) << p;
            EXPECT_EQ(gScenarioPlayers[p].seaTransports, c.wantPool) << p;
        }
    }
}

// What the game keeps in range of its own comes back in range: the view's corner onto
// the largest map picture, a weather spell counted below 0 as one at its end, a
// computer order or path slot that is none of theirs as none, its target onto the map,
// suppression up to the strength, replacements up to one a turn, and a purse up to the
// limit the awards hold it at.
TEST_F(SavegameTest, WhatPlayKeepsInRangeIsBroughtIntoRange)
{
    const std::string good = SavePath("notes.sav");
    ASSERT_EQ(SaveGameFile(good.c_str(), false, false), 1);
    std::vector<uint8_t> bytes = HostBytes(good);
    const size_t unit0 = UnitCountAt(bytes) + 2;
    UnitRecord saved;
    std::memcpy(&saved, &bytes[unit0], sizeof saved);
    // The game is put on turn 6 of its 20.
    const int16_t turn = 6;
    std::memcpy(&bytes[TURN_AT], &turn, 2);
    ASSERT_EQ(saved.strength, 10);
    ASSERT_EQ(saved.arrivalTurn, 0);
    ASSERT_EQ(gMapColumns, 32);
    ASSERT_EQ(gMapRows, 26);
    static int16_t sx, sy;
    const auto oldScroll = gGameFileHooks.setScroll;
    gGameFileHooks.setScroll = [](int16_t x, int16_t y) {
        sx = x;
        sy = y;
    };
    struct Case {
        const char* what;
        int16_t scrollX, scrollY, counter;
        uint8_t order, pathSlot;
        int16_t targetX, targetY;
        uint8_t suppression, replacements;
        uint16_t prestige;
        int16_t wantX, wantY, wantCounter;
        uint8_t wantOrder, wantPathSlot;
        int16_t wantTargetX, wantTargetY;
        uint8_t wantSuppression, wantReplacements;
        uint16_t wantPrestige;
    };
    // 1919 and 1919: the last pixel of 3 x 640 and of 4 x 480; 10 path slots, slot 10
    // meaning none; the orders are 0, 1, 4, 5 and 6. The map is 32 x 26 hexes, the unit
    // has strength 10, the game is on turn 6, and the awards stop a purse at 60000.
    constexpr Case kCases[] = {
        {"far off the map",
         32000,
         -32000,
         -7,
         3,
         200,
         -30000,
         30000,
         255,
         255,
         65535,
         1919,
         0,
         0,
         0,
         10,
         0,
         25,
         10,
         6,
         60000},
        {"just past the largest picture",
         1920,
         1920,
         -1,
         7,
         11,
         32,
         26,
         11,
         7,
         60001,
         1919,
         1919,
         0,
         0,
         10,
         31,
         25,
         10,
         6,
         60000},
        {"in range, as they were",
         640,
         480,
         3,
         5,
         9,
         31,
         25,
         10,
         6,
         60000,
         640,
         480,
         3,
         5,
         9,
         31,
         25,
         10,
         6,
         60000},
        {"no path, kept", 0, 0, 0, 6, 10, 0, 0, 0, 0, 0, 0, 0, 0, 6, 10, 0, 0, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::memcpy(&bytes[11880], &c.scrollX, 2);
        std::memcpy(&bytes[11882], &c.scrollY, 2);
        std::memcpy(&bytes[11896], &c.counter, 2); // after the turn, weather and spell kind
        for (int p = 0; p < MAX_PLAYERS; ++p)
            std::memcpy(&bytes[PRESTIGE_AT + 2 * size_t(p)], &c.prestige, 2);
        UnitRecord u = saved;
        u.aiOrder = c.order;
        u.pathSlot = c.pathSlot;
        u.aiTargetX = c.targetX;
        u.aiTargetY = c.targetY;
        u.suppression = c.suppression;
        u.replacements = c.replacements;
        std::memcpy(&bytes[unit0], &u, sizeof u);
        const std::string path = SavePath("notes-edited.sav");
        PutBytes(path, bytes);
        sx = sy = -99;
        ASSERT_EQ(LoadGameFile(path.c_str(), false), 1) << gLastLoadError;
        EXPECT_EQ(sx, c.wantX);
        EXPECT_EQ(sy, c.wantY);
        EXPECT_EQ(gWeatherCounter, c.wantCounter);
        const UnitRecord& loaded = gUnits[saved.player][saved.unitIx];
        EXPECT_EQ(loaded.aiOrder, c.wantOrder);
        EXPECT_EQ(loaded.pathSlot, c.wantPathSlot);
        EXPECT_EQ(int(loaded.aiTargetX), c.wantTargetX);
        EXPECT_EQ(int(loaded.aiTargetY), c.wantTargetY);
        EXPECT_EQ(loaded.suppression, c.wantSuppression);
        EXPECT_EQ(loaded.replacements, c.wantReplacements);
        for (int p = 0; p < MAX_PLAYERS; ++p)
            EXPECT_EQ(gPrestige[p], c.wantPrestige) << "player " << p;
    }
    gGameFileHooks.setScroll = oldScroll;
}

// A shorter title typed over a longer one leaves nothing of the longer in the file.
TEST_F(SavegameTest, TheTitleIsWrittenUpToItsEndOnly)
{
    std::memset(gSaveTitle, 'L', sizeof gSaveTitle - 1);
    std::memcpy(gSaveTitle, "Short\0", 6);
    const std::string path = SavePath("title.sav");
    ASSERT_EQ(SaveGameFile(path.c_str(), false, false), 1);
    const std::vector<uint8_t> bytes = HostBytes(path);
    ASSERT_GT(bytes.size(), TITLE_AT + SAVE_TITLE_BYTES);
    EXPECT_EQ(std::memcmp(&bytes[TITLE_AT], "Short", 6), 0);
    for (size_t i = TITLE_AT + 6; i < TITLE_AT + SAVE_TITLE_BYTES; ++i)
        ASSERT_EQ(bytes[i], 0) << i - TITLE_AT;
}

TEST_F(SavegameTest, AFailedWriteKeepsTheOldSave)
{
    const std::string path = SavePath("keep.sav");
    ASSERT_EQ(SaveGameFile(path.c_str(), false, false), 1);
    const std::vector<uint8_t> old = HostBytes(path);
    std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", "A newer title");
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.set());
        ClearLoadError();
        EXPECT_EQ(SaveGameFile(path.c_str(), false, false), 0);
        EXPECT_NE(std::string(gLastLoadError).find("keep.sav"), std::string::npos)
            << gLastLoadError;
    }
    EXPECT_EQ(HostBytes(path), old);

    ClearLoadError();
    // A folder that cannot be made: its place is taken by the old save itself.
    EXPECT_EQ(SaveGameFile(SavePath("keep.sav/inner.sav").c_str(), false, false), 0);
    EXPECT_NE(std::string(gLastLoadError).find("cannot be made (Not a directory)"),
              std::string::npos)
        << gLastLoadError;
}

TEST_F(SavegameTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole)
{
    const std::string path = SavePath("crash.sav");
    std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", "old");
    ASSERT_EQ(SaveGameFile(path.c_str(), false, false), 1);
    const std::vector<uint8_t> oldBytes = HostBytes(path);
    std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", "new");
    ASSERT_EQ(SaveGameFile(SavePath("crash-new.sav").c_str(), false, false), 1);
    const std::vector<uint8_t> newBytes = HostBytes(SavePath("crash-new.sav"));
    ASSERT_NE(oldBytes, newBytes);

    std::mt19937 rng(2026);
    int sawNew = 0;
    for (int round = 0; round < 200; ++round) {
        std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", round % 2 ? "old" : "new");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                SaveGameFile(path.c_str(), false, false);
        }
        const std::vector<uint8_t>& wanted = round % 2 ? oldBytes : newBytes;
        if (round % 25 == 0) {
            // Now and then the child is let finish a save first, so that the new file
            // is seen however slow the machine is.
            for (int wait = 0; wait < 4000 && HostBytes(path) != wanted; ++wait)
                usleep(500);
        }
        usleep(useconds_t(rng() % 10000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::vector<uint8_t> now = HostBytes(path);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size();
        if (now == newBytes) ++sawNew;
        if (round % 20 == 0) {
            ASSERT_EQ(LoadGameFile(path.c_str(), false), 1) << gLastLoadError;
        }
    }
    EXPECT_GT(sawNew, 0);
}

// A campaign save goes on with the compiled campaign it names, which the load reads
// again from the scenario folder; a save whose campaign is gone, or whose scenario the
// campaign does not hold, is refused with the game as it was.
TEST_F(SavegameTest, ACampaignSaveLoadsItsCompiledCampaign)
{
    const std::string path = SavePath("tour.csv");
    gCampaignGame = 1;
    gCampaignState = CampaignState{};
    std::strcpy(gCampaignState.campaignFile, "westward.cam");
    gCampaignState.played[0] = 1;
    gCampaignScenarioIndex = 1;
    ASSERT_EQ(SaveGameFile(path.c_str(), true, false), 1) << gLastLoadError;
    std::memset(&gCampaign, 0, sizeof gCampaign);
    gCampaignScenarioIndex = 0;
    ASSERT_EQ(LoadGameFile(path.c_str(), false), 1) << gLastLoadError;
    EXPECT_EQ(gCampaignScenarioIndex, 1);
    EXPECT_EQ(gCampaignState.played[0], 1);
    EXPECT_EQ(gCampaign.scenarioCount, 2);
    EXPECT_STREQ(gCampaign.scenarios[1].scenario, "ww2tolva.scn");

    struct Bad {
        const char* file;
        int16_t index;
    };
    for (const Bad& bad : {Bad{"gone.cam", 1}, Bad{"westward.cam", 2}}) {
        SCOPED_TRACE(bad.file);
        std::strcpy(gCampaignState.campaignFile, bad.file);
        gCampaignScenarioIndex = bad.index;
        ASSERT_EQ(SaveGameFile(path.c_str(), true, false), 1) << gLastLoadError;
        std::memset(&gCampaign, 0x11, sizeof gCampaign);
        const CampaignImage campaign = gCampaign;
        auto state = std::make_unique<GameState>(gGameState);
        EXPECT_EQ(LoadGameFile(path.c_str(), false), 0);
        EXPECT_EQ(std::memcmp(&campaign, &gCampaign, sizeof campaign), 0);
        EXPECT_EQ(std::memcmp(state.get(), &gGameState, sizeof(GameState)), 0);
    }
    gCampaignGame = 0;
}

// The campaign block's names are shown as they stand: the leader name the dossier's
// entry starts from and each battle's title hold no control character.
TEST_F(SavegameTest, ACampaignSaveWhoseNamesHoldAControlCharacterIsRefused)
{
    const std::string path = SavePath("names.csv");
    gCampaignGame = 1;
    struct Case {
        const char* leader;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"Harrow", "Ford of Vell", nullptr},
        {"Har\x1brow", "Ford of Vell", "the campaign's leader name holds a control character"},
        {"Harrow", "Ford\x07 of Vell", "a campaign scenario's name holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leader);
        gCampaignState = CampaignState{};
        std::strcpy(gCampaignState.campaignFile, "westward.cam");
        std::strcpy(gCampaignState.leaderNameEntry, c.leader);
        std::strcpy(gCampaignState.scenarioTitles[1], c.title);
        gCampaignScenarioIndex = 1;
        ASSERT_EQ(SaveGameFile(path.c_str(), true, false), 1) << gLastLoadError;
        ClearLoadError();
        EXPECT_EQ(LoadGameFile(path.c_str(), false), c.message ? 0 : 1) << gLastLoadError;
        if (c.message) {
            EXPECT_NE(std::string(gLastLoadError).find(c.message), std::string::npos)
                << gLastLoadError;
        }
    }
    gCampaignGame = 0;
}

TEST_F(SavegameTest, QuickSaveNamesTheFileByTheKindOfGame)
{
    ASSERT_EQ(InitFastFile(GamePath(DatasetDir() + "corvex.dat").c_str(), 10), 1);
    ASSERT_EQ(InitGlobalText(), 1);
    ASSERT_EQ(QuickSave(), 1) << gLastLoadError;
    EXPECT_EQ(gSaveKind, SAVE_KIND_SAV);
    const std::vector<uint8_t> plain = HostBytes(SavePath("Quick Save.sav"));
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain[HEADER_AT + 11350 + 5], 0); // the campaign flag

    gCampaignGame = 1;
    std::strcpy(gCampaignState.campaignFile, "tour.cam");
    ASSERT_EQ(QuickSave(), 1) << gLastLoadError;
    EXPECT_EQ(gSaveKind, SAVE_KIND_CAMPAIGN);
    const std::vector<uint8_t> campaign = HostBytes(SavePath("Quick Campaign Save.csv"));
    ASSERT_EQ(campaign.size(), plain.size() + 2 + 16247);
    EXPECT_EQ(campaign[HEADER_AT + 11350 + 5], 1);
    gCampaignGame = 0;
    CloseFastFile();
}

} // namespace

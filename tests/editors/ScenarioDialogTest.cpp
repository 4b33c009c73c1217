// Covers Src/editors/Hexdata.cpp (its dialogs).
// What the hex data screen's dialogs store must load again: the scenario dialog (114) and
// Create Army (116) refuse, on screen and with the range, any value the scenario loader
// would refuse or not keep; the extremes they allow are saved from the screen and load
// back through the game's own loader unchanged, with the name, the description file and
// the map they name. Closing the scenario dialog keeps the map being edited unless the
// dialog itself loaded a scenario, and a failed save or map reload is told.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "editors/Createarmy.h"
#include "editors/Editmap.h"
#include "editors/Editscen.h"
#include "editors/Hexdata.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "gamefile/Scenario.h"
#include "platform/Dialog.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "support/HeadlessPlayer.h"
#include "support/DialogWalk.h"
#include "support/MapPoint.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// The text of the message box on top, empty when the top dialog is no message box.
std::string Message()
{
    const Dialog* d = TopDialog();
    if (!d || d->layout.id != -1 || d->controls.empty()) return "";
    return d->controls[0].text;
}

int CountUnits()
{
    int n = 0;
    for (const auto& player : gUnits)
        for (const UnitRecord& u : player)
            n += u.status != UNIT_STATUS_FREE;
    return n;
}

int TopDialogId()
{
    const Dialog* d = TopDialog();
    return d ? d->layout.id : 0;
}

std::vector<uint8_t> ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

constexpr int SD_TURNS = 1009, SD_MONTH = 1120, SD_DAY = 1119, SD_YEAR = 1121, SD_AIR = 1010,
              SD_NAME = 1125, SD_LOAD = 3, SD_SAVE = 4, SD_CLEAR = 5, SD_LOAD_MAP = 6,
              SD_QUIT = 1056;

struct DateCase {
    const char *turns, *month, *day, *year, *air;
    int bad;
    const char* says;
};
// Ranges worked out from what the loader takes and what makes a date: months 1..12,
// years 1..127 as the scenario editor counts them, the days of that month in that year
// (every fourth year has a 29th of February), turns 1..30 as the settings screen gives
// them, an air share 0..100.
constexpr DateCase kDates[] = {
    {"30", "5", "7", "5", "50", 0, nullptr},
    {"30", "12", "31", "127", "100", 0, nullptr},
    {"1", "1", "1", "1", "0", 0, nullptr},
    {"30", "2", "29", "4", "50", 0, nullptr},
    {"0", "5", "7", "5", "50", SD_TURNS, "Total Turns must be a number from 1 to 30."},
    {"31", "5", "7", "5", "50", SD_TURNS, "Total Turns must be a number from 1 to 30."},
    {"255", "5", "7", "5", "50", SD_TURNS, "Total Turns must be a number from 1 to 30."},
    {"ten", "5", "7", "5", "50", SD_TURNS, "Total Turns must be a number from 1 to 30."},
    {"30", "0", "7", "5", "50", SD_MONTH, "Month must be a number from 1 to 12."},
    {"30", "13", "7", "5", "50", SD_MONTH, "Month must be a number from 1 to 12."},
    {"30", "5", "7", "0", "50", SD_YEAR, "Year must be a number from 1 to 127."},
    {"30", "5", "7", "128", "50", SD_YEAR, "Year must be a number from 1 to 127."},
    {"30", "5", "0", "5", "50", SD_DAY,
     "Day must be a number from 1 to 31: month 5 of year 5 has 31 days."},
    {"30", "4", "31", "5", "50", SD_DAY,
     "Day must be a number from 1 to 30: month 4 of year 5 has 30 days."},
    {"30", "2", "29", "5", "50", SD_DAY,
     "Day must be a number from 1 to 28: month 2 of year 5 has 28 days."},
    {"30", "5", "7", "5", "101", SD_AIR, "Starting Air Level must be a number from 0 to 100."},
    {"30", "5", "7", "5", "", SD_AIR, "Starting Air Level must be a number from 0 to 100."},
};

TEST(ScenarioDialog, ANumberTheLoaderWouldRefuseIsNamedWithItsRange)
{
    const DialogTemplate* t = FindDialogTemplate(114);
    ASSERT_NE(t, nullptr);
    Dialog d(*t, nullptr, nullptr);
    // The other fields hold a new scenario's values, its turns within the fewest
    // total turns of the cases.
    ResetScenarioSettings();
    InitScenarioEditorDialog(d, true);
    for (int id : {600, 601, 602, 700, 701})
        d.SetText(id, "1");
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(std::string(c.turns) + " " + c.month + "/" + c.day + "/" + c.year + " air " +
                     c.air);
        d.SetText(SD_TURNS, c.turns);
        d.SetText(SD_MONTH, c.month);
        d.SetText(SD_DAY, c.day);
        d.SetText(SD_YEAR, c.year);
        d.SetText(SD_AIR, c.air);
        int bad = -1;
        const char* why = CheckScenarioEditorDialog(d, &bad);
        EXPECT_EQ(bad, c.bad);
        EXPECT_EQ(std::string(why ? why : ""), std::string(c.says ? c.says : ""));
    }
}

// Every other number of the dialog, against what its field holds and the game uses,
// on a new scenario of 10 turns: each bad value is refused with its range, the field
// keeps the focus, and nothing is stored.
TEST(ScenarioDialog, EveryNumberIsRefusedOutsideWhatItsFieldHolds)
{
    const DialogTemplate* t = FindDialogTemplate(114);
    ASSERT_NE(t, nullptr);
    Dialog d(*t, nullptr, nullptr);
    ResetScenarioSettings();
    InitScenarioEditorDialog(d, true);
    ASSERT_EQ(CheckScenarioEditorDialog(d, nullptr), nullptr) << "a new scenario's values";
    const std::string turns = ": no later than the 10 Total Turns.";
    const std::string screen = ": the mark stands on the 800 x 600 scenario screen.";
    struct Case {
        int id;
        const char* typed;
        std::string says; // empty: taken
    } cases[] = {
        // The sides screen's ranges: base air points 0..95, army budget 0..30000.
        {552, "99999", "Max Air Points of Player 1 must be a number from 0 to 95."},
        {557, "-1", "Max Air Points of Player 4 must be a number from 0 to 95."},
        {553, "12x", "Max Air Points of Player 2 must be a number from 0 to 95."},
        {556, "96", "Max Air Points of Player 3 must be a number from 0 to 95."},
        {552, "95", ""},
        {550, "300", "Air Cost of the Eastern Side must be a number from 0 to 255."},
        {551, "255", ""},
        {700, "-1", "Turn Trigger Ends of the Eastern Side must be a number from 0 to 10" + turns},
        {701, "11", "Turn Trigger Ends of the Western Side must be a number from 0 to 10" + turns},
        {701, "10", ""},
        {702, "70000", "Trigger Prestige of the Eastern Side must be a number from 0 to 32767."},
        {703, "32767", ""},
        {600, "300", "Brilliant # Turns must be a number from 0 to 10" + turns},
        {602, "11", "Minor # Turns must be a number from 0 to 10" + turns},
        {601, "0", ""},
        {1200, "256", "Brilliant # Victory must be a number from 0 to 255."},
        {554, "-5", "Location x must be a number from 0 to 799" + screen},
        {555, "600", "Location y must be a number from 0 to 599" + screen},
        {554, "799", ""},
        {500, "abc", "Starting Prestige of Player 1 must be a number from 0 to 30000."},
        {503, "30001", "Starting Prestige of Player 4 must be a number from 0 to 30000."},
        {502, "", "Starting Prestige of Player 3 must be a number from 0 to 30000."},
        {501, "30000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
        const std::string before = d.Text(c.id);
        d.SetText(c.id, c.typed);
        int bad = -1;
        const char* why = CheckScenarioEditorDialog(d, &bad);
        EXPECT_EQ(std::string(why ? why : ""), c.says);
        EXPECT_EQ(bad, c.says.empty() ? 0 : c.id);
        d.SetText(c.id, before);
    }
}

// On screen: a Max Air Points the field would wrap is refused over the dialog, which
// stays open on it with the value in memory untouched; a good one is then stored.
TEST(ScenarioDialog, AValueItsFieldCannotHoldIsRefusedOnScreen)
{
    HeadlessPlayer player(TestName());
    std::string said;
    int16_t pointsAfterRefusal = -1;
    int dialogAfterRefusal = 0, focusAfterRefusal = 0;
    player.Wait(2).Do([] {
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        gScenarioPlayers[0].baseAirPoints = 12;
        EnterHexDataMode();
    });
    player.Wait(2).Click(HEX_DATA_BUTTON_X, ButtonY(0));
    Retype(player, 552, "99999");
    player.ClickWhere(Control(SD_QUIT)).Do([&] { said = Message(); }).Capture("air-points-refused");
    player.Key(KEY_RETURN).Do([&] {
        pointsAfterRefusal = gScenarioPlayers[0].baseAirPoints;
        dialogAfterRefusal = TopDialogId();
        focusAfterRefusal = TopDialog() ? TopDialog()->FocusId() : 0;
    });
    Retype(player, 552, "40");
    player.ClickWhere(Control(SD_QUIT)).Wait(2);
    player.Run();
    EXPECT_EQ(said, "Max Air Points of Player 1 must be a number from 0 to 95.");
    EXPECT_EQ(pointsAfterRefusal, 12);
    EXPECT_EQ(dialogAfterRefusal, 114);
    EXPECT_EQ(focusAfterRefusal, 552);
    EXPECT_EQ(gScenarioPlayers[0].baseAirPoints, 40);
}

TEST(CreateArmy, AFieldTheLoaderWouldNotKeepIsNamedWithItsRange)
{
    const DialogTemplate* t = FindDialogTemplate(116);
    ASSERT_NE(t, nullptr);
    Dialog d(*t, nullptr, nullptr);
    const int16_t columns = gMapColumns, rows = gMapRows;
    const uint8_t turns = gScenarioHeader.totalTurns;
    gMapColumns = 30;
    gMapRows = 20;
    gScenarioHeader.totalTurns = 12;
    const char* turnRefused =
        "Replacement Turn must be a number from 0 to 12: no later than the scenario's 12 Total "
        "Turns.";
    struct Case {
        const char *level, *strength, *turn, *x, *y;
        int bad;
        const char* says;
    } cases[] = {
        {"6", "10", "12", "29", "19", 0, nullptr},
        {"0", "1", "0", "", "", 0, nullptr},
        {"0", "1", "0", "45", "99", 0, nullptr}, // no replacement: the hex is not read
        {"7", "10", "0", "", "", CA_LEVEL, "Exp Level must be a number from 0 to 6."},
        {"-1", "10", "0", "", "", CA_LEVEL, "Exp Level must be a number from 0 to 6."},
        {"abc", "10", "0", "", "", CA_LEVEL, "Exp Level must be a number from 0 to 6."},
        {"3", "", "0", "", "", CA_STRENGTH, "Under Strength must be a number from 1 to 10."},
        {"3", "10", "4", "x", "5", CA_X, "X must be a number from 0 to 29."},
        {"3", "0", "0", "", "", CA_STRENGTH, "Under Strength must be a number from 1 to 10."},
        // The unit editor's strongest; the map's badges go no further for a unit set here.
        {"3", "11", "0", "", "", CA_STRENGTH, "Under Strength must be a number from 1 to 10."},
        {"3", "99", "0", "", "", CA_STRENGTH, "Under Strength must be a number from 1 to 10."},
        // A replacement arrives within the scenario's 12 turns.
        {"3", "10", "13", "1", "1", CA_TURN, turnRefused},
        {"3", "10", "40", "1", "1", CA_TURN, turnRefused},
        {"3", "10", "4", "30", "5", CA_X, "X must be a number from 0 to 29."},
        {"3", "10", "4", "5", "20", CA_Y, "Y must be a number from 0 to 19."},
        {"3", "10", "4", "-1", "5", CA_X, "X must be a number from 0 to 29."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.strength + " " + c.turn + " " + c.x + "," +
                     c.y);
        d.SetText(CA_LEVEL, c.level);
        d.SetText(CA_STRENGTH, c.strength);
        d.SetText(CA_TURN, c.turn);
        d.SetText(CA_X, c.x);
        d.SetText(CA_Y, c.y);
        int bad = -1;
        const char* why = CheckCreateArmyFields(d, &bad);
        EXPECT_EQ(bad, c.bad);
        EXPECT_EQ(std::string(why ? why : ""), std::string(c.says ? c.says : ""));
    }
    gMapColumns = columns;
    gMapRows = rows;
    gScenarioHeader.totalTurns = turns;
}

// The top bar names the hex under the pointer and nothing of the game played before:
// left and right of the hex's name it is bare.
bool TopBarIsBare()
{
    const uint16_t bar = gBackSurface->row(10)[90];
    for (int y = 3; y < 18; ++y)
        for (int x = 90; x < 710; ++x)
            if ((x < 300 || x >= 500) && gBackSurface->row(y)[x] != bar) return false;
    return true;
}

// The extremes the two dialogs allow, typed as a designer would, saved from the dialog
// and from the screen's Save button, and loaded back through the game's loader. The
// steps note what the screens showed and what loaded back; the checks read it after
// the run.
class ScenarioDialogWalk : public ::testing::Test {
  protected:
    void SetUp() override;

    void OpenTheHexDataScreen();
    void FillTheScenarioDialogToItsExtremes();
    void MakeTheStrongestUnitOnTheLastHex();
    void MarkAHexWithEverythingSetHexDataOffers();
    void SaveFromTheScreenOnceWellAndOnceNot();
    void LoadBothSavesBack();

    void ExpectTheTopBarBare() const;
    void ExpectEachRefusalNamed() const;
    void ExpectTheExtremesLoadedBack() const;
    void ExpectTheDescriptionFilesWritten() const;

    // The pictures go in the folder named after the suite of the screen's other tests,
    // where the tools that compare them look.
    HeadlessPlayer player{std::string("ScenarioDialog.") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    const std::string user = GamePath(player.userDir());
    const std::string fromDialog = user + "farridge.scn", fromButton = user + "farridge2.scn",
                      blocked = user + "blocked.scn";
    // Maps the Load Map box is shown: one outside the scenario folder, one whose name
    // the scenario cannot hold, and the scenario folder's own.
    const std::string scenarioFolder = GamePath(DatasetDir()) + "scenario\\";
    const std::string mapOutside = user + "elsewhere.map",
                      mapTooLong = scenarioFolder + "a-name-too-long1.map", // 20 characters
        mapHere = scenarioFolder + "dunmere.map";
    const std::string longName = std::string(250, 'a') + "ridge";

    std::vector<std::string> messages;
    const std::function<void()> note = [this] { messages.push_back(Message()); };
    bool barBare = false, barBareAtEnd = false;
    int focusAfterRefusal = 0, dialogAfterRefusal = 0;
    bool playerChosen = false;
    int16_t caPlayer = -1;
    int columns = 0, rows = 0;
    std::string markedName;
    std::string title;
    int16_t nameText = -2;
    bool unitFound = false;
    std::vector<uint8_t> ply, ply2;
    uint8_t load1 = 0, load2 = 0;
    std::string loadedHexName;
    // The records are packed: kept on a word boundary, as a local one would lie, their
    // fields can be read in place.
    alignas(8) HexRecord marked{};
    alignas(8) ScenarioHeader loaded{};
    alignas(8) UnitRecord unit{};
    alignas(8) HexRecord loadedHex{};
};

TEST_F(ScenarioDialogWalk, TheExtremesTheDialogsAllowAreSavedAndLoadBackUnchanged)
{
    OpenTheHexDataScreen();
    FillTheScenarioDialogToItsExtremes();
    MakeTheStrongestUnitOnTheLastHex();
    MarkAHexWithEverythingSetHexDataOffers();
    SaveFromTheScreenOnceWellAndOnceNot();
    LoadBothSavesBack();
    player.Run();

    ExpectTheTopBarBare();
    ASSERT_NO_FATAL_FAILURE(ExpectEachRefusalNamed());
    ASSERT_NO_FATAL_FAILURE(ExpectTheExtremesLoadedBack());
    ExpectTheDescriptionFilesWritten();
}

// The dunmere scenario with its picture, the maps for Load Map in place, and a name
// text the last save cannot write.
void ScenarioDialogWalk::SetUp()
{
    player.Wait(2).Do([this] {
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        gMapEditChanged = 0; // the map in memory is the file's: Load Map asks nothing
        columns = gMapColumns;
        rows = gMapRows;
        // The header names another line than 0 for its title, as a file may.
        ASSERT_EQ(StoreTextLine(TEXT_SCENARIO, 5, "Old title", 10), 5);
        gScenarioHeader.nameText = 5;
        // A shorter description over a longer one: the bytes after its end are stale.
        std::memset(gScenarioDescription, 'x', sizeof gScenarioDescription - 1);
        std::snprintf(gScenarioDescription, sizeof gScenarioDescription, "%s", "A ridge far off.");
        gCurrentPlayer = -1;
        const std::vector<uint8_t> bytes = ReadHostFile(KernelResolveRead(mapHere.c_str()));
        ASSERT_EQ(bytes.size(), sizeof(MapRecord));
        mkdir((player.userDir() + "scenario").c_str(), 0700);
        for (const std::string& to :
             {KernelResolveWrite(mapOutside.c_str()), KernelResolveWrite(mapTooLong.c_str())})
            std::ofstream(to, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A save whose name text cannot be written: the set fails whole.
        ASSERT_EQ(mkdir((player.userDir() + "blocked_m.txt").c_str(), 0700), 0);
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
}

void ScenarioDialogWalk::OpenTheHexDataScreen()
{
    player.Click(HEX_DATA_BUTTON_X, ButtonY(2)).Wait(2).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_HEX_DATA);
    });
    player.Move(400, 300).Wait(2).Capture("hex-data-screen").Do([this] {
        barBare = TopBarIsBare();
    });
}

void ScenarioDialogWalk::FillTheScenarioDialogToItsExtremes()
{
    // The scenario dialog: a turn count the loader cannot hold is refused, on that field.
    player.Click(HEX_DATA_BUTTON_X, ButtonY(0));
    Retype(player, SD_TURNS, "31");
    player.ClickWhere(Control(SD_QUIT))
        .Do(note)
        .Capture("turns-refused")
        .Key(KEY_RETURN)
        .Do([this] {
            dialogAfterRefusal = TopDialogId();
            focusAfterRefusal = TopDialog() ? TopDialog()->FocusId() : 0;
        });
    Retype(player, SD_TURNS, "30");
    Retype(player, SD_MONTH, "12");
    Retype(player, SD_DAY, "31");
    Retype(player, SD_YEAR, "127");
    Retype(player, SD_AIR, "100");
    Retype(player, SD_NAME, "Far Ridge");
    // Load Map: a map the game would not find again, a name too long, then the right one.
    player.ClickWhere(Control(SD_LOAD_MAP))
        .Type(mapOutside.c_str())
        .Key(KEY_RETURN)
        .Do(note)
        .Capture("map-outside-refused")
        .Key(KEY_RETURN);
    player.ClickWhere(Control(SD_LOAD_MAP))
        .Type(mapTooLong.c_str())
        .Key(KEY_RETURN)
        .Do(note)
        .Key(KEY_RETURN);
    player.ClickWhere(Control(SD_LOAD_MAP)).Type(mapHere.c_str()).Key(KEY_RETURN);
    player.Capture("scenario-dialog-extremes");
    player.ClickWhere(Control(SD_SAVE)).Type(fromDialog.c_str()).Key(KEY_RETURN);
    player.Do(note).Capture("saved-from-dialog").Key(KEY_RETURN);
    player.ClickWhere(Control(SD_QUIT)).Wait(2);
}

// Create Army opens on a player; a level the loader drops is refused, the highest
// it keeps is taken, with a replacement on the map's last hex.
void ScenarioDialogWalk::MakeTheStrongestUnitOnTheLastHex()
{
    player.Click(HEX_DATA_BUTTON_X, ButtonY(3)).Do([this] {
        playerChosen = TopDialog() && TopDialog()->Checked(CA_PLAYER_0);
        caPlayer = gCurrentPlayer;
    });
    player.Capture("create-army-opens");
    Retype(player, CA_LEVEL, "7");
    player.ClickWhere(Control(CA_ADD)).Do(note).Capture("level-refused").Key(KEY_RETURN);
    Retype(player, CA_LEVEL, "6");
    Retype(player, CA_STRENGTH, "10");
    Retype(player, CA_TURN, "30");
    player.Do([this] {
        TopDialog()->SetInt(CA_X, columns - 1);
        TopDialog()->SetInt(CA_Y, rows - 1);
    });
    player.ClickWhere(Control(CA_ADD));
    // One hex past the map's edge is refused for the unit just made.
    player.Do([this] { TopDialog()->SetInt(CA_X, columns); })
        .ClickWhere(Control(CA_REPLACE))
        .Do(note)
        .Key(KEY_RETURN);
    player.ClickWhere(Control(CA_QUIT)).Wait(2);
}

// Set Hex Data with every mark it offers at its last choice and the longest name.
void ScenarioDialogWalk::MarkAHexWithEverythingSetHexDataOffers()
{
    player.Do([this] {
        int x = 0, y = 0;
        ASSERT_TRUE(HexScreenPoint(2, 2, x, y));
        player.platform().window.PushRightClick(x, y);
    });
    for (int id : {5018, 200, 201, 103, 2003, 205, 206, 208, 209})
        player.ClickWhere(Control(id));
    player.ClickWhere(Control(1146)).Type(longName.c_str()).ClickWhere(Control(1056)).Wait(2);
    player.Do([this] {
        marked = gHexMap[2][2];
        const char* name = GetHexName(2, 2);
        markedName = name ? name : "";
    });
}

// The screen's Save writes the scenario and its description; a failed one says so.
void ScenarioDialogWalk::SaveFromTheScreenOnceWellAndOnceNot()
{
    player.Click(HEX_DATA_BUTTON_X, ButtonY(1)).Type(fromButton.c_str()).Key(KEY_RETURN);
    player.Do(note).Key(KEY_RETURN).Wait(2);
    player.Click(HEX_DATA_BUTTON_X, ButtonY(1)).Type(blocked.c_str()).Key(KEY_RETURN);
    player.Do(note).Capture("save-failed").Key(KEY_RETURN).Wait(2);
    player.Move(400, 300).Wait(4).Capture("hex-data-screen-after").Do([this] {
        barBareAtEnd = TopBarIsBare();
    });
}

void ScenarioDialogWalk::LoadBothSavesBack()
{
    player.Do([this] {
        char plyPath[MAX_PATH_CHARS];
        ply = ReadHostFile(KernelResolveRead(MakeUserScenPath("farridge.ply", plyPath)));
        ply2 = ReadHostFile(KernelResolveRead(MakeUserScenPath("farridge2.ply", plyPath)));
        load1 = LoadScenarioFile(fromDialog.c_str(), false, true);
        if (load1) {
            const char* t = GetText(TEXT_SCENARIO, 0);
            title = t ? t : "";
            nameText = gScenarioHeader.nameText;
        }
        load2 = LoadScenarioFile(fromButton.c_str(), false, true);
        loaded = gScenarioHeader;
        loadedHex = gHexMap[2][2];
        const char* name = GetHexName(2, 2);
        loadedHexName = name ? name : "";
        for (const UnitRecord& u : gUnits[0])
            if (u.status != UNIT_STATUS_FREE && u.arrivalTurn == 30) {
                unitFound = true;
                unit = u;
            }
    });
}

void ScenarioDialogWalk::ExpectTheTopBarBare() const
{
    EXPECT_TRUE(barBare) << "no turn or weather line is left in the top bar";
    EXPECT_TRUE(barBareAtEnd) << "nor after the dialogs";
}

void ScenarioDialogWalk::ExpectEachRefusalNamed() const
{
    ASSERT_EQ(messages.size(), 8u);
    EXPECT_EQ(messages[0], "Total Turns must be a number from 1 to 30.");
    EXPECT_EQ(dialogAfterRefusal, 114) << "the refusal keeps the dialog open";
    EXPECT_EQ(focusAfterRefusal, SD_TURNS);
    EXPECT_NE(messages[1].find("scenario folder"), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find("too long"), std::string::npos) << messages[2];
    // Each save says so, in the words of the editor's save screen.
    EXPECT_EQ(messages[3], "farridge.scn saved.");
    EXPECT_TRUE(playerChosen);
    EXPECT_EQ(caPlayer, 0);
    EXPECT_EQ(messages[4], "Exp Level must be a number from 0 to 6.");
    EXPECT_EQ(messages[5], "X must be a number from 0 to " + std::to_string(columns - 1) + ".");
    EXPECT_EQ(messages[6], "farridge2.scn saved.");
    EXPECT_NE(messages[7].find("blocked.scn could not be written"), std::string::npos)
        << messages[7];
}

void ScenarioDialogWalk::ExpectTheExtremesLoadedBack() const
{
    ASSERT_EQ(load1, 1) << "the dialog's save loads";
    EXPECT_EQ(title, "Far Ridge") << "the name is the list's title line";
    EXPECT_EQ(nameText, 0);
    ASSERT_EQ(load2, 1) << "the screen's save loads";
    EXPECT_EQ(loaded.totalTurns, 30);
    EXPECT_EQ(loaded.month, 12);
    EXPECT_EQ(loaded.day, 31);
    EXPECT_EQ(loaded.year, 127);
    EXPECT_EQ(loaded.startAirSupremacy, 100);
    EXPECT_STREQ(loaded.mapName, "dunmere.map");
    EXPECT_STREQ(loaded.descName, "farridge2") << "the description is named after the file";
    EXPECT_EQ(loaded.descIsUserFile, 1);
    EXPECT_EQ(HexNation(marked.hexFlags), 19);
    EXPECT_EQ(HexOwner(marked.hexFlags), 3);
    EXPECT_EQ(HexDeployPlayer(marked.hexFlags), 3);
    EXPECT_EQ(markedName, longName);
    EXPECT_EQ(loadedHex.hexFlags, marked.hexFlags) << "every mark of Set Hex Data loads back";
    EXPECT_EQ(loadedHexName, longName);
    ASSERT_TRUE(unitFound) << "the unit made in Create Army is kept";
    EXPECT_EQ(unit.level, 6);
    EXPECT_EQ(unit.bestLevel, 6);
    EXPECT_EQ(unit.maxStrength, 10);
    EXPECT_EQ(unit.x, columns - 1);
    EXPECT_EQ(unit.y, rows - 1);
}

// Each save wrote its description file: the text, then nothing but zeros.
void ScenarioDialogWalk::ExpectTheDescriptionFilesWritten() const
{
    for (const std::vector<uint8_t>* file : {&ply, &ply2}) {
        ASSERT_EQ(file->size(), size_t(SCENARIO_DESCRIPTION_SIZE));
        const std::string text = "A ridge far off.";
        EXPECT_EQ(std::string(file->begin(), file->begin() + long(text.size())), text);
        for (size_t i = text.size(); i < file->size(); ++i)
            ASSERT_EQ((*file)[i], 0) << "byte " << i;
    }
}

// The map being edited stays when the dialog closes, unless the dialog loaded a scenario;
// a map that then fails to load leaves it too. Clear Scenario asks, and leaves a new
// scenario's values, which QUIT takes; Esc always leaves; Set Hex Data drops a nation it
// has no button for; the brush forgets the names the clearing freed.
TEST(ScenarioDialog, TheEditedMapStaysAndAClearedScenarioCanBeLeft)
{
    HeadlessPlayer player(TestName());
    const std::string noMap = GamePath(player.userDir()) + "nomap.scn";
    int16_t edited = -1, afterQuit = -1, afterFailedReload = -1, pictureAfter = -2;
    int nationAfter = -1;
    uint16_t brushBefore = 0, brushAfter = 1;
    std::vector<std::string> messages;
    auto note = [&] { messages.push_back(Message()); };
    int unitsAfterNo = -1, unitsAfterClear = -1, turnsAfterEsc = -1, turnsAfterLeaving = -1;
    std::string turnsShown, nameShown;
    bool closedByQuit = false, closedByEsc = false, stayedOnNo = false, closedOnYes = false;
    ScenarioHeader cleared{};
    // The clear of every hex's data asks first: yes.
    player.OnPresent([&player] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode == MODE_PROMPT && gPromptTwoButtons && w.queue.empty()) w.PushClick(513, 300);
    });

    player.Wait(2).Do([&] {
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        // A copy naming a map that is not there.
        std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "gone.map");
        char copy[MAX_PATH_CHARS];
        std::snprintf(copy, sizeof copy, "%s", noMap.c_str());
        ASSERT_EQ(SaveScenarioFile(copy, false), 1);
        std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "dunmere.map");
        // Unsaved map-editor work; the load above left gScenarioJustLoaded set.
        edited = int16_t(gMapRecord.hexes[3][3].terrain == 7 ? 8 : 7);
        gMapRecord.hexes[3][3].terrain = edited;
        gHexMap[4][4].hexFlags = SetHexNation(gHexMap[4][4].hexFlags, 20);
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(2)).Wait(2);
    player.Click(HEX_DATA_BUTTON_X, ButtonY(0)).ClickWhere(Control(SD_QUIT)).Wait(2).Do([&] {
        afterQuit = gMapRecord.hexes[3][3].terrain;
    });

    // Set Hex Data confirmed unchanged on a nation-20 hex; then a named hex, and button 6.
    player.Do([&] {
        int x = 0, y = 0;
        ASSERT_TRUE(HexScreenPoint(4, 4, x, y));
        player.platform().window.PushRightClick(x, y);
    });
    player.ClickWhere(Control(1056)).Wait(2).Do([&] {
        nationAfter = HexNation(gHexMap[4][4].hexFlags);
    });
    player.Do([&] {
        int x = 0, y = 0;
        ASSERT_TRUE(HexScreenPoint(5, 5, x, y));
        player.platform().window.PushRightClick(x, y);
    });
    player.ClickWhere(Control(1146)).Type("Ford").ClickWhere(Control(1056)).Wait(2).Do([&] {
        brushBefore = gHexBrush.nameNumber;
    });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(6)).Wait(2).Do([&] {
        brushAfter = gHexBrush.nameNumber;
    });

    // The dialog loads the copy over the edits (yes to the question); its map is
    // missing, so the map in memory stays.
    player.Click(HEX_DATA_BUTTON_X, ButtonY(0))
        .ClickWhere(Control(SD_LOAD))
        .Key(KEY_RETURN)
        .Type(noMap.c_str())
        .Key(KEY_RETURN)
        .ClickWhere(Control(SD_QUIT))
        .Do(note)
        .Capture("map-reload-failed")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([&] {
            afterFailedReload = gMapRecord.hexes[3][3].terrain;
            pictureAfter = gMapPictureIndex;
        });

    // Clear Scenario asks first: No keeps the scenario; Yes leaves a new scenario's
    // values on the scenario's map, which QUIT takes as they stand.
    player.Click(HEX_DATA_BUTTON_X, ButtonY(0)).ClickWhere(Control(SD_CLEAR)).Do(note);
    player.Capture("clear-question").Key(KEY_ESCAPE).Do([&] {
        EXPECT_EQ(TopDialogId(), 114);
        unitsAfterNo = CountUnits();
    });
    player.ClickWhere(Control(SD_CLEAR)).Key(KEY_RETURN).Capture("cleared").Do([&] {
        turnsShown = TopDialog() ? TopDialog()->Text(SD_TURNS) : "";
        nameShown = TopDialog() ? TopDialog()->Text(SD_NAME) : "?";
    });
    player.ClickWhere(Control(SD_QUIT)).Wait(2).Do([&] {
        closedByQuit = TopDialog() == nullptr;
        cleared = gScenarioHeader;
        unitsAfterClear = CountUnits();
    });
    // Esc leaves as QUIT does; a value QUIT refuses is said, with the way out offered.
    player.Click(HEX_DATA_BUTTON_X, ButtonY(0));
    Retype(player, SD_TURNS, "12");
    player.Key(KEY_ESCAPE).Wait(2).Do([&] {
        closedByEsc = TopDialog() == nullptr;
        turnsAfterEsc = gScenarioHeader.totalTurns;
    });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(0));
    Retype(player, SD_TURNS, "31");
    player.Key(KEY_ESCAPE).Do(note).Capture("leave-question").Key(KEY_ESCAPE).Do([&] {
        stayedOnNo = TopDialogId() == 114 && TopDialog()->FocusId() == SD_TURNS;
    });
    player.Key(KEY_ESCAPE).Key(KEY_RETURN).Wait(2).Do([&] {
        closedOnYes = TopDialog() == nullptr;
        turnsAfterLeaving = gScenarioHeader.totalTurns;
    });
    player.Run();

    EXPECT_EQ(afterQuit, edited) << "closing the dialog keeps the map being edited";
    EXPECT_EQ(nationAfter, 0);
    EXPECT_NE(brushBefore, 0);
    EXPECT_EQ(brushAfter, 0) << "the brush names no freed line";
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("gone.map"), std::string::npos) << messages[0];
    EXPECT_EQ(afterFailedReload, edited) << "a failed reload keeps the map in memory";
    EXPECT_GE(pictureAfter, 0) << "and its picture";
    EXPECT_NE(messages[1].find("cannot be undone"), std::string::npos) << messages[1];
    EXPECT_GT(unitsAfterNo, 0) << "No keeps the scenario";
    EXPECT_EQ(turnsShown, "10") << "a new scenario's turns";
    EXPECT_EQ(nameShown, "") << "and no name, not the one cleared";
    EXPECT_TRUE(closedByQuit) << "QUIT takes a cleared scenario as it stands";
    EXPECT_EQ(unitsAfterClear, 0);
    EXPECT_EQ(+cleared.totalTurns, 10);
    EXPECT_EQ(+cleared.day, 7);
    EXPECT_EQ(+cleared.month, 5);
    EXPECT_EQ(+cleared.year, 5);
    EXPECT_EQ(int32_t(cleared.players[0].startPrestige), 5000);
    EXPECT_STREQ(cleared.mapName, "gone.map") << "the scenario keeps naming its map";
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(turnsAfterEsc, 12) << "Esc keeps what QUIT would";
    EXPECT_EQ(messages[2], "Total Turns must be a number from 1 to 30. Leave the dialog without "
                           "keeping the values typed into it?");
    EXPECT_TRUE(stayedOnNo) << "No goes back to the field";
    EXPECT_TRUE(closedOnYes);
    EXPECT_EQ(turnsAfterLeaving, 12) << "the refused value is not kept";
}

} // namespace

// Covers Src/shell (what each screen tells a refused player).
// What the player is told when the game refuses him: a saved game that does not load, a
// campaign whose next battle is missing, a score table that cannot be read, units the
// deployment cannot put down, and own units that cannot act or enemies not yet
// identified. Each is walked as a player meets it, with pictures of the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "data/CampaignProgress.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/Map.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapdraw.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "gamefile/Hooks.h"
#include "gamefile/Savegame.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Unit.h"
#include "rules/Unitmove.h"
#include "shell/CampaignProgress.h"
#include "shell/Campaignscrn.h"
#include "shell/Deploy.h"
#include "shell/Highscore.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Winner.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/MapPoint.h"
#include "support/RulesActions.h"
#include "support/ScreenPng.h"
#include "support/TestCampaign.h"
#include "support/TestSupport.h"

namespace {

// Every prompt is clicked away; the first whose text holds `needle` is pictured as
// `png`, and `seen` counts them.
struct PromptWatch {
    PromptWatch(std::string n, std::string p) : needle(std::move(n)), png(std::move(p)) {}
    std::string needle, png;
    int seen = 0;
    std::string text;
};

// Inside the prompt's own loop: a few frames after it opens (so that it is drawn) the
// prompt is pictured if it is the one watched, and clicked away.
bool AnswerPrompt(HeadlessPlayer& player, PromptWatch& watch, int& frames)
{
    NullWindowSystem& w = player.platform().window;
    if (gGameMode != MODE_PROMPT) {
        frames = 0;
        return false;
    }
    if (!w.queue.empty() || ++frames < 3) return true;
    if (std::strstr(gPromptText, watch.needle.c_str()) && watch.seen++ == 0) {
        watch.text = gPromptText;
        WriteScreenPng(player.artefacts() + watch.png);
    }
    w.PushClick(400, 300);
    frames = -100; // one click a prompt
    return true;
}

void WatchPrompts(HeadlessPlayer& player, PromptWatch& watch)
{
    auto frames = std::make_shared<int>(0);
    player.OnPresent([&player, &watch, frames] { AnswerPrompt(player, watch, *frames); });
}

bool Contains(const char* text, const char* part)
{
    return text && part && std::strstr(text, part) != nullptr;
}

// The whole text of the last damage a load told, before a prompt shows what it holds.
std::string sToldDamage;
struct TellDamageSpy {
    TellDamageSpy() : old(gGameFileHooks.loadDamaged)
    {
        sToldDamage.clear();
        sOld = old;
        gGameFileHooks.loadDamaged = [](const char* text) {
            sToldDamage = text;
            if (sOld) sOld(text);
        };
    }
    ~TellDamageSpy() { gGameFileHooks.loadDamaged = old; }
    void (*old)(const char*);
    static inline void (*sOld)(const char*) = nullptr;
};

} // namespace

// A save cut short: the load screen stays and a prompt names the file and its fault.
TEST(RefusalFeedback, ASaveThatDoesNotLoadSaysWhyOnTheLoadScreen)
{
    HeadlessPlayer player("RefusalFeedbackLoad");
    PromptWatch watch{"broken.sav cannot be loaded:", "2-load-refused.png"};
    WatchPrompts(player, watch);
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([] {
        char path[MAX_PATH_CHARS];
        MakeSavePath("broken.sav", path);
        const GameFile f = CreateGameFile(path);
        ASSERT_NE(f, GAMEFILE_NONE);
        ASSERT_TRUE(WriteGameFile(f, "not a saved game", 16));
        ASSERT_TRUE(CloseGameFile(f));
        gReturnMode = MODE_MAIN_MAP;
        SetGameMode(MODE_LOAD_GAME, 1);
    });
    player.Wait(5).Do([] {
        ASSERT_EQ(gGameMode, MODE_LOAD_GAME);
        ASSERT_EQ(gSaveListCount, 1);
    });
    auto clickEntry = [&](int16_t entry) {
        player.ClickWhere([entry](int& x, int& y) {
            const HotspotRect& r = gLoadSaveButtons[size_t(entry)].rect;
            x = (r.left + r.right) / 2;
            y = (r.top + r.bottom) / 2;
            return true;
        });
    };
    clickEntry(LS_ROW_0);
    player.Wait(3).Capture("1-broken-selected");
    clickEntry(LS_OK);
    player.Wait(10).Capture("3-after-the-prompt").Do([&] {
        EXPECT_EQ(watch.seen, 1);
        // The reason is the file's own, without the folder it lies in.
        EXPECT_TRUE(Contains(watch.text.c_str(), "too short")) << watch.text;
        EXPECT_FALSE(Contains(watch.text.c_str(), "/")) << watch.text;
        EXPECT_EQ(gGameMode, MODE_LOAD_GAME) << "the list stays for another choice";
    });
    player.Run();
}

// The campaign's second battle file is emptied before the first is won: the campaign
// stops on the start menu with the reason in a prompt, not on standard error alone.
TEST(RefusalFeedback, ACampaignWhoseNextScenarioIsEmptySaysWhy)
{
    HeadlessPlayer player("RefusalFeedbackCampaign");
    const std::string scenarioDir = player.userDir() + "scenario/";
    std::filesystem::create_directories(scenarioDir);
    PromptWatch watch{"The campaign stops here", "2-campaign-stopped.png"};
    int frames = 0;
    player.OnPresent([&] {
        if (AnswerPrompt(player, watch, frames)) return;
        NullWindowSystem& w = player.platform().window;
        if (w.queue.empty() && gGameMode == MODE_MESSAGE_BOX)
            w.PushClick(400, 300); // the briefing and the result text
    });
    player.Wait(4).Do([&] {
        ASSERT_TRUE(BuildTestCampaign(scenarioDir));
        std::ofstream(scenarioDir + "tcsecond.scn", std::ios::binary | std::ios::trunc);
        ClearPlayerTable();
        gPlayerTable[0].computer = 0;
        gPlayerTable[1].computer = 1;
        ASSERT_TRUE(SetCampaignFileName(TEST_CAMPAIGN_FILE));
        StartCampaign();
    });
    player.Wait(10).Do([] {
        if (gGameMode == MODE_WINNER) return;
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
    });
    player.Click(400, 300).Wait(6).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        UnitRecord* tanks = nullptr;
        for (UnitRecord& u : gUnits[0])
            if (u.status == UNIT_STATUS_ON_MAP && u.equipIds[0] == 7) tanks = &u;
        ASSERT_NE(tanks, nullptr);
        ASSERT_TRUE(MoveByCalls(tanks, 8, 10)); // the victory hex: won at once
    });
    player.Wait(6).Capture("1-score").Click(300, 450).Wait(10).Do([&] {
        EXPECT_EQ(watch.seen, 1);
        EXPECT_TRUE(Contains(watch.text.c_str(), "tcsecond.scn")) << watch.text;
        EXPECT_FALSE(Contains(watch.text.c_str(), scenarioDir.c_str())) << watch.text;
        EXPECT_EQ(gGameMode, MODE_START_MENU);
    });
    player.Run();
}

// A "high.scr" longer than any table is refused at start-up; the table says so
// under its rows instead of standing empty without a word.
TEST(RefusalFeedback, ARefusedScoreFileIsNamedOnTheTable)
{
    HeadlessPlayer player("RefusalFeedbackScores");
    {
        std::ofstream out(player.userDir() + HIGH_SCORE_FILE_NAME, std::ios::binary);
        out << std::string(HIGH_SCORE_FILE_BYTES + 40, '\x07');
    }
    player.Wait(10).Do([] {
        EXPECT_TRUE(Contains(gHighScoreRefusal, "could not be read")) << gHighScoreRefusal;
        SetGameMode(MODE_HIGH_SCORES, 1);
    });
    player.Wait(6).Capture("1-table-refused").Do([] {
        ASSERT_EQ(gGameMode, MODE_HIGH_SCORES);
        for (const HighScoreEntry& e : gHighScores)
            EXPECT_EQ(e.used, 0);
    });
    player.Run();
    gHighScoreRefusal[0] = 0;
}

namespace {

constexpr int LIST_X = 691, ROW_Y0 = 95, ROW_PITCH = 72;
constexpr int DONE_X = 774, DONE_Y = 539;
constexpr int WEST = 0, EAST = 1;
// Default catalogue: American infantry and the F-16C fighter.
constexpr int INFANTRY = 1, FIGHTER = 27;
// A hex on the eastern bank, no deployment hex of the west.
constexpr int EAST_BANK_X = 22, EAST_BANK_Y = 10;

int RowOf(int unitIx)
{
    for (int r = 0; r < PLACE_LIST_ROWS && gPlaceTop + r < gPlaceCount; ++r)
        if (gPlaceTable[gPlaceTop + r].unitIx == unitIx) return r;
    return -1;
}

} // namespace

// A fighter with no airfield of its side on the map: its row says it cannot be
// deployed, a click on a wrong hex says why beside the pointer, and Done names the units
// it leaves off the map (the fighter; the infantry could have gone down).
TEST(RefusalFeedback, TheDeploymentSaysWhyAUnitIsNotPutDown)
{
    HeadlessPlayer player("RefusalFeedbackDeploy");
    PromptWatch watch{"stay off the map", "5-done-with-units-left.png"};
    WatchPrompts(player, watch);
    int infantry = -1, fighter = -1;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([&] {
        // The fixture: no airfield anywhere, so no hex takes a fighter.
        for (int y = 0; y < gMapRows; ++y)
            for (int x = 0; x < gMapColumns; ++x)
                if (gMapHexes[y][x].terrain == TERRAIN_AIRFIELD)
                    gMapHexes[y][x].terrain = TERRAIN_CLEAR;
        infantry = CreateUnit({INFANTRY, 0, 0, WEST, 0, 0, -1});
        fighter = CreateUnit({FIGHTER, 0, 0, WEST, 0, 0, -1});
        ASSERT_GE(infantry, 0);
        ASSERT_GE(fighter, 0);
        OpenWinnerScreen(0);
    });
    player.Click(400, 300).Wait(5).Do([&] {
        ASSERT_EQ(gGameMode, MODE_DEPLOY);
        ASSERT_NE(DeployRefusal(GetUnit(WEST, fighter), -1, -1), nullptr);
        EXPECT_EQ(DeployRefusal(GetUnit(WEST, infantry), -1, -1), nullptr);
    });
    // The fighter's row: its name, and under it why it cannot go anywhere.
    player.Move(5, 300).Wait(2).ClickWhere([&](int& x, int& y) {
        const int r = RowOf(fighter);
        x = LIST_X;
        y = ROW_Y0 + ROW_PITCH * r;
        // Chosen already (the list opens on its first row), it is only pointed at.
        if (r >= 0 && gPlaceSelected == fighter) player.platform().window.PushMouseMove(x, y);
        return r >= 0 && gPlaceSelected != fighter;
    });
    player.Wait(8).Capture("1-fighter-row").Do([&] {
        EXPECT_EQ(gPlaceSelected, fighter);
        bool told = false;
        for (const FloatingText& t : gFloatingTexts)
            told = told || (t.active && Contains(t.text, "No airfield"));
        EXPECT_TRUE(told);
    });
    // The infantry on the far bank: refused, and told so where the player clicked.
    player.ClickWhere([&](int& x, int& y) {
        const int r = RowOf(infantry);
        x = LIST_X;
        y = ROW_Y0 + ROW_PITCH * r;
        return r >= 0;
    });
    player.Wait(3).ClickWhere(
        [](int& x, int& y) { return HexScreenPoint(EAST_BANK_X, EAST_BANK_Y, x, y); });
    player.Wait(5).Capture("2-wrong-hex").Do([&] {
        EXPECT_EQ(GetUnit(WEST, infantry)->status, UNIT_STATUS_WAITING);
        bool told = false;
        for (const FloatingText& t : gFloatingTexts)
            told = told || (t.active && Contains(t.text, "Not a deployment hex"));
        EXPECT_TRUE(told);
    });
    player.Click(DONE_X, DONE_Y).Wait(10).Do([&] {
        EXPECT_EQ(watch.seen, 1);
        EXPECT_TRUE(Contains(watch.text.c_str(), "1 unit(s)")) << watch.text;
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    });
    player.Run();
}

// The hover label of an own unit says what it may still do; a question mark on the map
// says it is an enemy seen but not identified.
TEST(RefusalFeedback, HoverLabelsSayWhyAUnitCannotActAndWhatAQuestionMarkIs)
{
    HeadlessPlayer player("RefusalFeedbackLabels");
    UnitRecord* moved = nullptr;
    UnitRecord* empty = nullptr;
    UnitRecord* unknown = nullptr;
    const uint8_t fog = gFogOfWar, ammo = gLimitedAmmo;
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([&] {
        ASSERT_EQ(int(gCurrentPlayer), WEST);
        DeselectUnit();
        for (UnitRecord& u : gUnits[WEST]) {
            if (u.status != UNIT_STATUS_ON_MAP) continue;
            if (!moved)
                moved = &u;
            else if (!empty)
                empty = &u;
        }
        for (UnitRecord& u : gUnits[EAST])
            if (!unknown && u.status == UNIT_STATUS_ON_MAP) unknown = &u;
        ASSERT_TRUE(moved && empty && unknown);
        // A unit that has moved keeps its shot; one with no rounds left may only move.
        moved->flags &= ~UNIT_FLAG_MAY_ACT;
        moved->flags |= UNIT_FLAG_MOVED;
        gLimitedAmmo = 1;
        empty->ammo = 0;
        empty->flags &= ~UNIT_FLAG_MAY_FIRE;
        gFogOfWar = 1;
        SetUnitSightLevel(*unknown, 2);
        DrawMapObjects(0, 1); // the enemy now shows as a question mark
        InvalidateScreen(1);
    });
    struct Case {
        UnitRecord** unit;
        const char* line;
        const char* png;
    };
    for (const Case c : {Case{&moved, "Has moved: it may still fire", "1-moved"},
                         Case{&empty, "Out of ammunition: it may move", "2-no-ammunition"},
                         Case{&unknown, "not yet identified", "3-question-mark"}}) {
        player.Move(5, 300).Wait(2);
        player.Do([] {
            gStatusLineHexX = -1;
            HideFloatingText();
        });
        // A move, not a click: only the label is wanted.
        player.Do([&player, c] {
            int x = 0, y = 0;
            ASSERT_TRUE(HexScreenPoint((*c.unit)->x, (*c.unit)->y, x, y));
            player.platform().window.PushMouseMove(x, y);
        });
        player.Wait(6).Capture(c.png).Do([c] {
            bool shown = false;
            for (const FloatingText& t : gFloatingTexts)
                shown = shown || (t.active && Contains(t.text, c.line));
            EXPECT_TRUE(shown) << c.line;
        });
    }
    player.Run();
    gFogOfWar = fog;
    gLimitedAmmo = ammo;
}

// The save screen's entries: while the name is typed the title box says what a name may
// hold (a hyphen is not taken); while the title is typed the box is labelled and the row
// keeps the name just given.
TEST(RefusalFeedback, TheSaveScreenExplainsItsEntries)
{
    HeadlessPlayer player("RefusalFeedbackSave");
    int step = 0, frames = 0;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode == MODE_PROMPT && w.queue.empty()) w.PushClick(400, 300); // "saved."
        if (!gTextEntryOpen || !w.queue.empty() || ++frames < 3) return;
        frames = 0;
        if (step == 0 && gTextEntryMaxLength <= 20) { // the name
            w.PushText("Dawn-1");
            ++step;
        } else if (step == 1) {
            WriteScreenPng(player.artefacts() + "1-name-entry.png");
            w.PushKey(KEY_RETURN);
            ++step;
        } else if (step == 2 && gTextEntryMaxLength > 20) { // the title
            w.PushText("Before the ford");
            ++step;
        } else if (step == 3) {
            WriteScreenPng(player.artefacts() + "2-title-entry.png");
            w.PushKey(KEY_RETURN);
            ++step;
        }
    });
    player.Wait(10).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(20);
    player.Do([] {
        gReturnMode = MODE_MAIN_MAP;
        SetGameMode(MODE_SAVE_GAME, 1);
    });
    player.Wait(5).ClickWhere([](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[LS_ROW_0].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
    player.Wait(30).Do([&] {
        EXPECT_EQ(step, 4);
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
        char path[MAX_PATH_CHARS];
        MakeSavePath("Dawn1.sav", path);
        char* title = ReadSaveTitle(path);
        ASSERT_NE(title, nullptr) << "the hyphen is left out of the name";
        EXPECT_STREQ(title, "Before the ford");
        delete[] title;
    });
    player.Run();
}

// A scenario whose units name equipment the catalogue lacks plays without them, and
// the player is told so before the battle opens, not in the log alone.
TEST(RefusalFeedback, AScenarioThatLosesUnitsSaysSoOnScreen)
{
    HeadlessPlayer player("RefusalFeedbackUnitsLeftOut");
    PromptWatch watch{"left out", "1-units-left-out.png"};
    WatchPrompts(player, watch);
    const TellDamageSpy spy;
    int16_t lacking = 0;
    uint32_t flagsBefore = 0;
    int expected = 0;
    player.Wait(10).Do([&] {
        ASSERT_TRUE(StartHotSeatScenario());
        ASSERT_EQ(watch.seen, 0) << "the whole scenario says nothing";
        // The equipment of player 1's first unit goes from the catalogue.
        lacking = int16_t(gUnits[1][0].equipIds[0]);
        for (const auto& units : gUnits)
            for (const UnitRecord& u : units)
                if (u.status != UNIT_STATUS_FREE && u.equipIds[0] == lacking) ++expected;
        ASSERT_GT(expected, 0);
        flagsBefore = gEquipment[lacking].flags;
        gEquipment[lacking].flags &= ~EQUIP_DEFINED;
        ASSERT_TRUE(StartHotSeatScenario());
        gEquipment[lacking].flags = flagsBefore;
    });
    player.Wait(10).Capture("2-the-battle-without-them").Do([&] {
        EXPECT_EQ(watch.seen, 1);
        const std::string want = std::to_string(expected) + " unit" +
                                 (expected == 1 ? " is" : "s are") +
                                 " left out (the first: its equipment is not in the catalogue)";
        EXPECT_TRUE(Contains(watch.text.c_str(), want.c_str())) << watch.text;
        // The whole note ends with the scenario file as this machine names it.
        const std::string told = sToldDamage;
        const std::string file = DatasetDir() + "scenario/dunmere.scn";
        EXPECT_EQ(told.substr(told.size() - std::min(told.size(), file.size())), file) << told;
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    });
    player.Run();
}

// A map picture cut to 100 bytes in the user folder: the battle plays on a black map,
// and the player is told which file and why.
TEST(RefusalFeedback, AMapPictureCutShortSaysWhichFileAndWhy)
{
    HeadlessPlayer player("RefusalFeedbackMapPicture");
    PromptWatch watch{"the map picture cannot be shown", "1-map-picture-refused.png"};
    WatchPrompts(player, watch);
    const TellDamageSpy spy;
    std::string tile;
    player.Wait(10).Do([&] {
        ASSERT_TRUE(StartHotSeatScenario());
        char name[32];
        MapTileName(gMapRecord.mapPicture, 0, 0, name, sizeof name);
        std::ifstream in(DatasetDir() + "map/" + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 100u);
        std::filesystem::create_directories(player.userDir() + "map");
        tile = player.userDir() + "map/" + name;
        std::ofstream(tile, std::ios::binary).write(bytes.data(), 100);
        ASSERT_TRUE(StartHotSeatScenario());
    });
    player.Wait(10).Capture("2-the-black-map").Do([&] {
        EXPECT_EQ(watch.seen, 1);
        // The file as this machine names it, and what is wrong with it.
        EXPECT_TRUE(Contains(watch.text.c_str(), "the map picture cannot be shown: "))
            << watch.text;
        const std::string told = sToldDamage;
        EXPECT_EQ(told.rfind("the map picture cannot be shown: " + tile + ": ", 0), 0u) << told;
        EXPECT_TRUE(Contains(told.c_str(), "runs past the end of the file")) << told;
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    });
    player.Run();
}

// Covers Src/editors (map to playable scenario across the editor screens).
// From a map to a playable scenario: the designer goes from the start menu through the
// scenario editor's screens, marks each player's victory hex, saves through the
// editor's save screen into the user's scenario folder, loads it back into the editor
// and visits the unit editor, and the file written loads and is played by the computer
// on both sides.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "data/Campaign.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "editors/Editforce.h"
#include "editors/Edithex.h"
#include "editors/Editmap.h"
#include "editors/Editplay.h"
#include "editors/Loadmap.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "gamefile/Map.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Leader.h"
#include "rules/Rating.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/CampaignProgress.h"
#include "shell/Forces.h"
#include "shell/Loadsave.h"
#include "platform/Dialog.h"
#include "shell/Campaignscrn.h"
#include "support/DialogWalk.h"
#include "support/HeadlessPlayer.h"
#include "support/MapPoint.h"
#include "support/TestName.h"

namespace {

std::vector<char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Infantry()
{
    for (int i = 1; i < MAX_EQUIPMENT; ++i)
        if (gEquipment[i].equipClass == CLASS_INFANTRY) return i;
    return 0;
}

// Two units of the current player on open hexes near (cx, cy), his victory hex: what
// the forces editor gives the designer.
void GiveUnits(int cx, int cy)
{
    for (int k = 0; k < 2; ++k) {
        const int16_t ix = CreateUnit({int16_t(Infantry()), 0, 0, gCurrentPlayer, 1, 0, -1});
        ASSERT_GE(ix, 0);
        UnitRecord* u = GetUnit(gCurrentPlayer, ix);
        for (int d = 1; d < 6 && u->status != UNIT_STATUS_ON_MAP; ++d)
            for (int y = cy - d; y <= cy + d && u->status != UNIT_STATUS_ON_MAP; ++y)
                for (int x = cx - d; x <= cx + d; ++x)
                    if (IsHexOnMap(x, y) && GetHexTerrain(x, y) == TERRAIN_CLEAR &&
                        PlaceUnit(x, y, u, SKIP_TEST, NO_MESSAGE, NO_SPOTTING))
                        break;
        ASSERT_EQ(u->status, UNIT_STATUS_ON_MAP);
    }
}

// The first (or, with last, the last) city hex on the screen, away from the border.
std::function<bool(int&, int&)> City(bool last, int* hx, int* hy)
{
    return [last, hx, hy](int& x, int& y) {
        for (int row = last ? 9 : 1; last ? row >= 1 : row < 10; row += last ? -1 : 1)
            for (int column = last ? 14 : 1; last ? column >= 1 : column < 15;
                 column += last ? -1 : 1)
                if (GetHexTerrain(column, row) == TERRAIN_CITY) {
                    *hx = column;
                    *hy = row;
                    return HexScreenPoint(column, row, x, y);
                }
        return false;
    };
}

// The designer's way from a map to a played scenario. The hook answers every prompt and
// message box, types what a step has put in typed into the name entry, and goes on past
// the screen between the turns; the steps come back to the victory hexes, the unit given
// a leader and the file saved.
class ScenarioChain : public ::testing::Test {
  protected:
    void SetUp() override
    {
        player.OnPresent([this] {
            NullWindowSystem& w = player.platform().window;
            if (!w.queue.empty()) return;
            if (gGameMode == MODE_PROMPT || gGameMode == MODE_MESSAGE_BOX) {
                // A question (the load over an edit not saved) is answered yes.
                if (gGameMode == MODE_MESSAGE_BOX)
                    CloseMessageBox();
                else
                    w.PushClick(gPromptTwoButtons ? 513 : 400, 300);
                return;
            }
            if (gTextEntryOpen && !typed.empty()) {
                w.PushText(typed.c_str());
                w.PushKey(KEY_RETURN);
                typed.clear();
            }
            // Past the screen between the turns, as its own button would go on.
            if (gGameMode == MODE_WINNER && gScenarioResult == RESULT_NONE)
                SetGameMode(MODE_MAIN_MAP, 1);
        });
    }
    void TearDown() override { gPlayerEditTool = TOOL_NONE; }

    void StartAScenarioOnTheMap();
    void GivePlayerZeroACityAndUnits();
    void RaiseAUnitAndGiveItALeader();
    void GivePlayerOneACityAndUnits();
    void SaveThroughTheSaveScreen();
    void LoadItBackIntoTheEditor();
    void RaiseAUnitInTheUnitEditor();
    void FindItListedAndSavedAgainTheSame();
    void LetTheComputerPlayBothSides();

    HeadlessPlayer player{TestName()};
    std::string typed;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the victory hexes of players 0 and 1
    int16_t edited = -1;                // the unit given a leader
    int32_t power = 0;                  // and its leader's power
    int levelBefore = -1, strengthBefore = -1, firstUnit = -1;
    const std::string file = player.userDir() + "userscen/chain.scn";
};

TEST_F(ScenarioChain, AMapBecomesAScenarioThatIsSavedListedAndPlayed)
{
    StartAScenarioOnTheMap();
    GivePlayerZeroACityAndUnits();
    RaiseAUnitAndGiveItALeader();
    GivePlayerOneACityAndUnits();
    SaveThroughTheSaveScreen();
    LoadItBackIntoTheEditor();
    RaiseAUnitInTheUnitEditor();
    FindItListedAndSavedAgainTheSame();
    LetTheComputerPlayBothSides();
    player.Run();
}

// From the start menu to a new scenario on dunmere.map, named and five turns long, and
// on to the player editor of player 0.
void ScenarioChain::StartAScenarioOnTheMap()
{
    player.Wait(4).Do([] { gPlayerEditTool = TOOL_NONE; });
    player.Click(572, 555).Wait(4).Click(676, 540).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAP_CHOOSER);
        for (int i = 0; i < gEditorListCount; ++i)
            if (std::strcmp(gScenarioList[i].fileName, "dunmere.map") == 0)
                gMapChooserSelection = int16_t(i);
    });
    player.Click(676, 528).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_GAME_CONFIG);
        // The name, as the settings screen's entry stores it.
        gScenarioHeader.nameText = StoreTextLine(TEXT_SCENARIO, 0, "Ford of the Chain", 31);
        gScenarioHeader.totalTurns = 5;
    });
    player.Click(768, 560).Wait(4).Click(645, 492).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_PLAYERS);
        ASSERT_EQ(gCurrentPlayer, 0);
    });
}

void ScenarioChain::GivePlayerZeroACityAndUnits()
{
    player.Click(774, 105).ClickWhere(City(false, &x0, &y0)).Wait(2).Do([this] {
        GiveUnits(x0, y0);
    });
}

// The forces editor: the first unit one level up and one point stronger, with a
// leader of the first power the list offers after none and random.
void ScenarioChain::RaiseAUnitAndGiveItALeader()
{
    player.Click(774, 394).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_FORCES); });
    player.Click(378, 92).Wait(2).Click(533, 512).Click(480, 512).Wait(2);
    player.Click(422, 521).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_LEADERS); });
    player.Click(444, 73 + 29 * 2 + 13).Wait(2).Do([this] {
        edited = gSelectedUnitIx;
        power = gLeaderPowerList[2];
        EXPECT_EQ(+gUnits[0][edited].presetLeaderPower, power);
    });
    player.Capture("leader-screen");
    player.Click(566, 521).Wait(4).Click(566, 521).Wait(4).Do([this] {
        ASSERT_EQ(gGameMode, MODE_EDIT_PLAYERS);
        const UnitRecord& u = gUnits[0][edited];
        EXPECT_EQ(+u.level, 1);
        EXPECT_EQ(+u.maxStrength, GetMaxStrength(&u) + 1);
        EXPECT_NE(GetUnitLeader(&u), nullptr);
    });
}

void ScenarioChain::GivePlayerOneACityAndUnits()
{
    player.Click(774, 539).Wait(4).Do([] { ASSERT_EQ(gCurrentPlayer, 1); });
    player.ClickWhere(City(true, &x1, &y1)).Wait(2).Do([this] {
        GiveUnits(x1, y1);
        EXPECT_EQ(HexOwner(gHexMap[y0][x0].hexFlags), 0);
        EXPECT_EQ(HexOwner(gHexMap[y1][x1].hexFlags), 1);
        EXPECT_EQ(ValidateScenario(), 0);
    });
}

void ScenarioChain::SaveThroughTheSaveScreen()
{
    player.Click(774, 539).Wait(6).Do([this] {
        ASSERT_EQ(gGameMode, MODE_SAVE_SCENARIO);
        typed = "chain";
    });
    player.Capture("save-screen");
    player.ClickWhere([](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[LS_ROW_0].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
    player.Wait(10).Do([this] {
        EXPECT_TRUE(typed.empty()) << "the name entry opened";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
    });
}

// Saved mid-edit and loaded back by the player editor's load key, the scenario opens
// the hex-property editor for player 0 with the edit as it was saved.
void ScenarioChain::LoadItBackIntoTheEditor()
{
    player.Do([this] {
        ASSERT_EQ(gGameMode, MODE_EDIT_PLAYERS) << "the save screen returns to the editor";
        gHexMap[y0][x0].hexFlags = 0; // an edit after the save, which the load undoes
    });
    player.Key('l', KEYMOD_CTRL).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_LOAD_GAME); });
    player.ClickWhere([](int& x, int& y) {
        for (int i = 0; i < gSaveListCount; ++i)
            if (std::strcmp(gSaveList[i].name, "chain.scn") == 0) {
                const HotspotRect& r = gLoadSaveButtons[size_t(LS_ROW_0 + i)].rect;
                x = (r.left + r.right) / 2;
                y = (r.top + r.bottom) / 2;
                return true;
            }
        return false;
    });
    player.Wait(2).ClickWhere([](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[LS_OK].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
    player.Wait(6).Do([this] {
        EXPECT_EQ(gGameMode, MODE_EDIT_HEX);
        EXPECT_EQ(gHexEditLayer, HEX_LAYER_OWNER);
        EXPECT_EQ(gInEditor, 1);
        EXPECT_EQ(gCurrentPlayer, 0);
        EXPECT_TRUE(gHexMap[y0][x0].hexFlags & HEX_VICTORY) << "the saved edit is back";
        EXPECT_EQ(HexOwner(gHexMap[y1][x1].hexFlags), 1);
        bool led = false;
        for (const UnitRecord& u : gUnits[0])
            led = led || (u.status != UNIT_STATUS_FREE && u.presetLeaderPower == power &&
                          u.level == 1 && GetUnitLeader(&u));
        EXPECT_TRUE(led) << "the unit with its leader, level and strength is back";
    });
    player.Capture("loaded-back");
}

// The unit editor from there: player 0's two units, the first one raised a level and
// a strength point, and OK back to the hex-property editor with the change kept.
void ScenarioChain::RaiseAUnitInTheUnitEditor()
{
    player.Click(622, 262).Wait(4).Do([this] {
        ASSERT_EQ(gGameMode, MODE_EDIT_UNIT);
        ASSERT_EQ(gForcesListCount, 2);
        firstUnit = gForcesList[0].unitIx;
        levelBefore = gUnits[0][firstUnit].level;
        strengthBefore = gUnits[0][firstUnit].maxStrength;
    });
    player.Click(377, 91).Click(468, 91).Wait(2).Capture("unit-editor");
    player.Click(563, 442).Wait(4).Do([this] {
        ASSERT_EQ(gGameMode, MODE_EDIT_HEX);
        ASSERT_GE(firstUnit, 0);
        EXPECT_EQ(+gUnits[0][firstUnit].level, (levelBefore + 1) % 6);
        // Up from the top strength or above it (the forces editor's extra point) wraps to 1.
        EXPECT_EQ(+gUnits[0][firstUnit].maxStrength, strengthBefore >= 10 ? 1 : strengthBefore + 1);
        EXPECT_EQ(+gUnits[0][firstUnit].strength, +gUnits[0][firstUnit].maxStrength);
    });
}

// The saved scenario is listed; loaded and saved again with no change it is the same
// file byte for byte.
void ScenarioChain::FindItListedAndSavedAgainTheSame()
{
    player.Do([this] {
        BuildScenarioList(0);
        bool listed = false;
        for (int i = 0; i < gScenarioCount; ++i)
            listed = listed || (gScenarioList[i].fileName &&
                                std::strcmp(gScenarioList[i].fileName, "chain.scn") == 0 &&
                                gScenarioList[i].title &&
                                std::strcmp(gScenarioList[i].title, "Ford of the Chain") == 0);
        EXPECT_TRUE(listed);
        FreeScenarioList();
        ASSERT_EQ(LoadScenarioFile(file.c_str(), false, true), 1) << gLastLoadError;
        char again[MAX_PATH_CHARS];
        std::snprintf(again, sizeof again, "%s", (player.userDir() + "userscen/again.scn").c_str());
        const std::string againFile = again;
        ASSERT_EQ(SaveScenarioFile(again, false), 1);
        std::vector<char> a = ReadFileBytes(file), b = ReadFileBytes(againFile);
        ASSERT_EQ(a.size(), b.size());
        // The players' current air points are the loader's own (the first turn's share);
        // everything the designer set must come back as written.
        for (int p = 0; p < SCENARIO_PLAYERS; ++p)
            for (size_t k = 0; k < 2; ++k) {
                const size_t at = offsetof(ScenarioHeader, players) + p * sizeof(ScenarioPlayer) +
                                  offsetof(ScenarioPlayer, airPoints) + k;
                if (at < a.size()) a[at] = b[at] = 0;
            }
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                ADD_FAILURE() << "first difference at byte " << i << ": " << int(a[i]) << " then "
                              << int(b[i]);
                break;
            }
    });
}

// The file written loads, and the computer plays both sides to the scenario's end.
void ScenarioChain::LetTheComputerPlayBothSides()
{
    player.Do([this] {
        gInEditor = 0;
        SetGameMode(MODE_START_MENU, 1);
        ASSERT_EQ(LoadScenarioFile(file.c_str(), false, true), 1) << gLastLoadError;
        EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Ford of the Chain");
        EXPECT_TRUE(gHexMap[y0][x0].hexFlags & HEX_VICTORY);
        for (int p = 0; p < 2; ++p) {
            SetPlayerSlot(p, gScenarioPlayers[p].side, gScenarioPlayers[p].stance);
            gPlayerTable[p].computer = 1;
        }
        gMyPlayerSlot = 1;
        StartScenarioPlay(true, 0);
    });
    // Frames enough for the five turns whatever the computer makes of them; the end
    // screen then waits.
    for (int i = 0; i < 300; ++i)
        player.Wait(10);
    player.Do([] {
        // Played to its end: its last turn, or a victory the computer won before it.
        EXPECT_GE(gTurnNumber, 3) << "the computer played its turns";
        EXPECT_NE(gScenarioResult, RESULT_NONE) << "still running on turn " << gTurnNumber;
    });
}

// The designer's whole chain: a map painted and saved in the map editor, a scenario made
// on it and saved by the editor's save screen, saved again from the hex data screen, a
// campaign script naming it compiled and saved from the editor menu, and the campaign
// begun from its file: it plays the designer's own scenario on his own map.
TEST_F(ScenarioChain, ADesignersMapScenarioAndCampaignArePlayedTogether)
{
    int px = 0, py = 0; // the hex painted in the map editor
    std::string hexDataSaved, compileBox, played;
    int16_t terrainPlayed = -1;
    int32_t modeAfterStart = -1;

    // The map: dunmere's map loaded, one clear hex painted forest, saved as qa_vale.
    player.Wait(4).Do([&] {
        gPlayerEditTool = TOOL_NONE;
        ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        gMapEditTerrain = TERRAIN_FOREST;
        gMapEditRoadMode = 0;
        gMapEditTerrainLabels = 0;
        for (int y = 3; y < 9 && !px; ++y)
            for (int x = 3; x < 12 && !px; ++x)
                if (GetHexTerrain(x, y) == TERRAIN_CLEAR) {
                    px = x;
                    py = y;
                }
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Click(774, 72).Wait(6).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_MAP); });
    player.ClickWhere([&](int& x, int& y) { return HexScreenPoint(px, py, x, y); }).Wait(2);
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1)).Type("qa_vale").Key(KEY_RETURN).Wait(6);
    player.Capture("map-saved").Do([this] {
        EXPECT_TRUE(std::filesystem::exists(player.userDir() + "scenario/qa_vale.map"));
    });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(13)).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDITOR_MENU);
    });

    // The scenario: a new one on that map, through the editor's screens to its save.
    player.Key(KEY_ESCAPE).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_SCENARIO); });
    player.Click(676, 540).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_MAP_CHOOSER);
        for (int i = 0; i < gEditorListCount; ++i)
            if (std::strcmp(gScenarioList[i].fileName, "qa_vale.map") == 0)
                gMapChooserSelection = int16_t(i);
        ASSERT_GE(gMapChooserSelection, 0) << "the saved map is offered";
    });
    player.Click(676, 528).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_GAME_CONFIG);
        EXPECT_STREQ(gScenarioMapName, "qa_vale.map");
        gScenarioHeader.nameText = StoreTextLine(TEXT_SCENARIO, 0, "Ford of the Vale", 31);
        gScenarioHeader.totalTurns = 5;
    });
    player.Click(768, 560).Wait(4).Click(645, 492).Wait(4).Do(
        [] { ASSERT_EQ(gGameMode, MODE_EDIT_PLAYERS); });
    GivePlayerZeroACityAndUnits();
    GivePlayerOneACityAndUnits();
    SaveThroughTheSaveScreen();

    // The hex data screen saves it again under the campaign's name, and says so.
    player.Click(129, 45).Wait(4).Key('m').Wait(4).Do(
        [] { ASSERT_EQ(gGameMode, MODE_EDITOR_MENU); });
    player.Click(774, 102).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_HEX_DATA); });
    player.Click(HEX_DATA_BUTTON_X, ButtonY(1)).Type("qa_ridge").Key(KEY_RETURN);
    player.Capture("hex-data-saved").Do([&] {
        if (const Dialog* d = TopDialog(); d && !d->controls.empty())
            hexDataSaved = d->controls[0].text;
    });
    player.Key(KEY_RETURN).Wait(2).Click(HEX_DATA_BUTTON_X, ButtonY(13)).Wait(4);

    // The campaign: its script among the designer's files, compiled and saved.
    player.Do([this] {
        ASSERT_EQ(gGameMode, MODE_EDITOR_MENU);
        std::ofstream(player.userDir() + "qa.txt")
            << "description qa_desc.txt\nbegin_campaign first\nscenario qa_ridge.scn\n"
               "end_campaign\n";
        // Its description, in the scenario folder where the campaign list reads it.
        std::filesystem::create_directories(player.userDir() + "scenario");
        std::ofstream(player.userDir() + "scenario/qa_desc.txt") << "The ridge\r\nHold it.\r\n";
    });
    player.Click(774, 162).Type("qa.txt").Key(KEY_RETURN).Do([&] {
        compileBox = TopDialog() ? TopDialog()->layout.caption : "";
    });
    std::string campaignSaved;
    bool listed = false;
    player.Capture("campaign-save-box").Type("qa").Key(KEY_RETURN).Do([&] {
        campaignSaved =
            TopDialog() && !TopDialog()->controls.empty() ? TopDialog()->controls[0].text : "";
    });
    player.Key(KEY_RETURN).Wait(4).Do([&] {
        EXPECT_TRUE(std::filesystem::exists(player.userDir() + "scenario/qa.cam"));
        // What the compiler saves, the campaign list shows.
        BuildCampaignList();
        for (int i = 0; i < gCampaignCount; ++i)
            listed = listed || (gCampaignList[i].fileName &&
                                std::string(gCampaignList[i].fileName) == "qa.cam");
        FreeCampaignList();
    });

    // Played: the campaign begun from its file plays the designer's scenario and map.
    player.Do([&] {
        gInEditor = 0;
        SetGameMode(MODE_START_MENU, 1);
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadCampaignFile(MakeScenarioPath("qa.cam", path)), 1) << gLastLoadError;
        gScenarioHeader.nameText = -1;
        StartCampaign();
        modeAfterStart = gGameMode;
        if (const char* t = gScenarioHeader.nameText >= 0
                                ? GetText(TEXT_SCENARIO, gScenarioHeader.nameText)
                                : nullptr)
            played = t;
        terrainPlayed = GetHexTerrain(px, py);
    });
    player.Wait(10).Capture("campaign-played");
    player.Run();

    EXPECT_EQ(hexDataSaved, "qa_ridge.scn saved.");
    EXPECT_EQ(compileBox, "Save Campaign File") << "no remark stops the campaign";
    EXPECT_EQ(campaignSaved, "qa.cam saved.");
    EXPECT_TRUE(listed) << "the campaign list shows the saved campaign";
    EXPECT_NE(modeAfterStart, MODE_START_MENU) << "the campaign does not stop at its first battle";
    EXPECT_EQ(played, "Ford of the Vale");
    EXPECT_EQ(terrainPlayed, TERRAIN_FOREST) << "on the map as the designer painted it";
}

} // namespace

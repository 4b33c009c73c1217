// Covers Src/editors/editmenu.cpp.
// The editor menu's compile commands as a user gives them: an equipment text file
// and a campaign script picked in the open box and compiled, the campaign saved
// through the save box, and a faulty file of each reported on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/Campaign.h"
#include "data/Equip.h"
#include "data/Files.h"
#include "editors/Editmap.h"
#include "editors/editmenu.h"
#include "engine/Draw.h"
#include "engine/HexDraw.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/ScreenState.h"
#include "engine/TextDraw.h"
#include "gamefile/Scenario.h"
#include "rules/Unit.h"
#include "platform/Dialog.h"
#include "rules/GameState.h"
#include "support/HeadlessPlayer.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

constexpr int MENU_X = 774;
int MenuY(int k)
{
    return 42 + 30 * k;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the message box on top says: its caption and its text.
struct Shown {
    std::string caption, text;
};
Shown TopMessage()
{
    const Dialog* d = TopDialog();
    if (!d || d->controls.empty()) return {};
    return {d->layout.caption, d->controls[0].text};
}

TEST(EditorMenu, CompilesEquipmentAndCampaignsAndReportsFaultyFiles)
{
    HeadlessPlayer player(TestName());
    TempDir files;
    files.write("equipment.txt", ReadAll(std::string(VARNHOLT_CONTENT) + "/equip97.tsv"));
    files.write("header.txt", std::string("equip index\tcountry\r\n"));
    files.write("tour.txt", std::string("description wwdesc.txt\nbegin_campaign a\n"
                                        "scenario dunmere.scn\nend_campaign\n"));
    files.write("twice.txt", std::string("begin_campaign a\nscenario dunmere.scn\nend_campaign\n"
                                         "begin_campaign a\nscenario kaldvik.scn\nend_campaign\n"));
    const std::string dir = GamePath(files.path());
    Shown importError, compileError, tourSaved;
    int equipmentBefore = 0;

    player.Wait(2).Do([&] {
        gMapPictureIndex = 1;
        SetGameMode(MODE_EDITOR_MENU, 1);
        equipmentBefore = gEquipmentCount;
    });
    // The equipment text file, then one that defines nothing.
    player.Click(MENU_X, MenuY(3)).Type((dir + "equipment.txt").c_str()).Key(KEY_RETURN).Wait(2);
    player.Do([&] {
        EXPECT_EQ(gEquipmentCount, equipmentBefore) << "the catalogue compiled from its own text";
        EXPECT_FALSE(TopDialog());
    });
    player.Click(MENU_X, MenuY(3))
        .Type((dir + "header.txt").c_str())
        .Key(KEY_RETURN)
        .Do([&] { importError = TopMessage(); })
        .Capture("import-refused")
        .Key(KEY_RETURN)
        .Wait(2);
    // A campaign script compiled and saved, then one with a label twice.
    player.Click(MENU_X, MenuY(4))
        .Type((dir + "tour.txt").c_str())
        .Key(KEY_RETURN)
        .Capture("campaign-save-box")
        .Type((dir + "tour").c_str())
        .Key(KEY_RETURN)
        .Do([&] { tourSaved = TopMessage(); })
        .Capture("campaign-saved")
        .Key(KEY_RETURN)
        .Wait(2);
    player.Click(MENU_X, MenuY(4))
        .Type((dir + "twice.txt").c_str())
        .Key(KEY_RETURN)
        .Do([&] { compileError = TopMessage(); })
        .Capture("campaign-refused")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([] {
            EXPECT_FALSE(TopDialog()) << "no save box after a failed compile";
            EXPECT_EQ(gGameMode, MODE_EDITOR_MENU);
        });
    // Esc leads back to the scenario list.
    player.Key(KEY_ESCAPE).Wait(2).Do([] { EXPECT_EQ(gGameMode, MODE_EDIT_SCENARIO); });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());

    EXPECT_EQ(importError.caption, "ERROR");
    EXPECT_FALSE(importError.text.empty());
    EXPECT_EQ(compileError.caption, "Debug Message");
    EXPECT_NE(compileError.text.find("Fatal Error in Script token a[0] = token a[1]"),
              std::string::npos)
        << compileError.text;
    // The compiled campaign was written with the kind's extension, as the campaign list
    // looks for it.
    const std::string cam = ReadAll(files.file("tour.cam"));
    ASSERT_EQ(cam.size(), sizeof(CampaignImage));
    // The save says so, as the map's and the scenario's do.
    EXPECT_EQ(tourSaved.caption, "Saved");
    EXPECT_EQ(tourSaved.text, "tour.cam saved.");
    std::string written = ReadAll(player.userDir() + "equip97.eqp");
    EXPECT_GT(written.size(), 2u) << "the imported catalogue is saved";
}

// The campaign compiler tells on screen what it met. A campaign the game would stop in
// (a block with no scenario, a scenario file neither scenario folder holds) is not
// saved: no save box opens. Remarks that leave it playable are shown before the save
// box; a scenario the designer saved in the user-scenario folder is found.
TEST(EditorMenu, CampaignCompilerShowsItsRemarksAndSavesOnlyWhatThePlayFinds)
{
    HeadlessPlayer player(TestName());
    TempDir files;
    files.write("noscenario.txt",
                std::string("begin_campaign a\nbrilliant_victory\nbranch b\nend\nend_campaign\n"
                            "begin_campaign b\nscenario dunmere.scn\nend_campaign\n"));
    files.write("missing.txt",
                std::string("begin_campaign a\nscenario nothere.scn\nend_campaign\n"));
    files.write("mine.txt",
                std::string("begin_campaign a\nscenario qa_ridge.scn\nbrilliant_victory\n"
                            "branch nowhere\nend\nfanfare\nend_campaign\n"
                            "description qa_desc.txt\n"));
    // Saved, it would be left out of the campaign list: it has no description text.
    files.write("nodesc.txt", std::string("begin_campaign a\nscenario qa_ridge.scn\n"
                                          "end_campaign\n"));
    const std::string dir = GamePath(files.path());
    Shown noScenario, missing, remarks, saveBox, emptySave, noDescription, saved;
    bool boxAfterNoScenario = true, boxAfterMissing = true, boxAfterNoDescription = true;
    std::string found;

    player.Wait(2).Do([&] {
        // The designer's own scenario, where the scenario editor's save puts it.
        std::filesystem::create_directories(player.userDir() + "userscen");
        std::filesystem::copy_file(std::string(DatasetDir()) + "scenario/dunmere.scn",
                                   player.userDir() + "userscen/qa_ridge.scn");
        // Its description text, in the scenario folder where the campaign list reads it.
        std::filesystem::create_directories(player.userDir() + "scenario");
        std::ofstream(player.userDir() + "scenario/qa_desc.txt") << "The ridge\r\nHold it.\r\n";
        gMapPictureIndex = 1;
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Click(MENU_X, MenuY(4))
        .Type((dir + "noscenario.txt").c_str())
        .Key(KEY_RETURN)
        .Do([&] { noScenario = TopMessage(); })
        .Capture("campaign-no-scenario")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([&] { boxAfterNoScenario = TopDialog() != nullptr; });
    // The menu's own save button has nothing left to save.
    player.Click(MENU_X, MenuY(5)).Do([&] { emptySave = TopMessage(); }).Key(KEY_RETURN).Wait(2);
    player.Click(MENU_X, MenuY(4))
        .Type((dir + "missing.txt").c_str())
        .Key(KEY_RETURN)
        .Do([&] { missing = TopMessage(); })
        .Capture("campaign-scenario-missing")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([&] { boxAfterMissing = TopDialog() != nullptr; });
    player.Click(MENU_X, MenuY(4))
        .Type((dir + "nodesc.txt").c_str())
        .Key(KEY_RETURN)
        .Do([&] { noDescription = TopMessage(); })
        .Capture("campaign-no-description")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([&] { boxAfterNoDescription = TopDialog() != nullptr; });
    player.Click(MENU_X, MenuY(4))
        .Type((dir + "mine.txt").c_str())
        .Key(KEY_RETURN)
        .Do([&] { remarks = TopMessage(); })
        .Capture("campaign-remarks")
        .Key(KEY_RETURN)
        .Do([&] {
            saveBox = {TopDialog() ? TopDialog()->layout.caption : "", ""};
        })
        .Type((dir + "mine").c_str())
        .Key(KEY_RETURN)
        .Do([&] { saved = TopMessage(); })
        .Capture("campaign-saved")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([&] {
            // The campaign's scenario is found where the designer saved it.
            char path[MAX_PATH_CHARS];
            found = MakeCampaignScenarioPath("qa_ridge.scn", path);
        });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());

    EXPECT_EQ(noScenario.caption, "Campaign not saved");
    EXPECT_NE(noScenario.text.find("line 1: block a names no scenario file"), std::string::npos)
        << noScenario.text;
    EXPECT_FALSE(boxAfterNoScenario) << "no save box for a campaign that stops";
    EXPECT_EQ(emptySave.caption, "Campaign not saved");
    EXPECT_EQ(missing.caption, "Campaign not saved");
    EXPECT_NE(missing.text.find("nothere.scn"), std::string::npos) << missing.text;
    EXPECT_FALSE(boxAfterMissing);
    EXPECT_FALSE(std::filesystem::exists(files.file("noscenario.cam")));
    EXPECT_FALSE(std::filesystem::exists(files.file("missing.cam")));
    // What the campaign list would leave out is refused, with the reason.
    EXPECT_EQ(noDescription.caption, "Campaign not saved");
    EXPECT_NE(noDescription.text.find("\"description\" line"), std::string::npos)
        << noDescription.text;
    EXPECT_FALSE(boxAfterNoDescription);
    EXPECT_EQ(saved.caption, "Saved");
    EXPECT_EQ(saved.text, "mine.cam saved.");
    // Remarks that leave the campaign playable: each with its line, then the save box.
    EXPECT_EQ(remarks.caption, "Campaign script");
    EXPECT_NE(remarks.text.find("line 4:"), std::string::npos) << remarks.text;
    EXPECT_NE(remarks.text.find("nowhere"), std::string::npos) << remarks.text;
    EXPECT_NE(remarks.text.find("line 6:"), std::string::npos) << remarks.text;
    EXPECT_NE(remarks.text.find("fanfare"), std::string::npos) << remarks.text;
    EXPECT_EQ(saveBox.caption, "Save Campaign File");
    ASSERT_EQ(ReadAll(files.file("mine.cam")).size(), sizeof(CampaignImage));
    EXPECT_NE(found.find("userscen\\qa_ridge.scn"), std::string::npos) << found;
}

// The units of the scenario in memory are drawn on the editor menu's map, also when
// the designer comes back from the map editor, which takes them off its own map.
TEST(EditorMenu, ShowsTheScenariosUnitsAgainAfterTheMapEditor)
{
    HeadlessPlayer player(TestName());
    int onMap = 0, before = -1, after = -1;
    std::string playHelp;
    auto drawn = [] {
        int n = 0;
        for (const MapObject& o : gMapObjects)
            if (o.kind == OBJECT_KIND_UNIT && (o.flags & OBJECT_ALLOCATED) &&
                (o.flags & OBJECT_DRAWN))
                ++n;
        return n;
    };
    player.Wait(2).Do([&] {
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        for (const auto& units : gUnits)
            for (const UnitRecord& u : units)
                if (u.status == UNIT_STATUS_ON_MAP) ++onMap;
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Wait(4).Capture("menu-before").Do([&] { before = drawn(); });
    // The play button has a help line of its own, in place of the one shown before.
    player.Move(MENU_X, MenuY(3)).Wait(6).Move(MENU_X, 432).Wait(6).Capture("play-help").Do([&] {
        playHelp = gFloatingTexts[0].active ? gFloatingTexts[0].text : "";
    });
    player.Click(MENU_X, MenuY(1)).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_MAP); });
    player.Click(621, 432).Wait(6).Capture("menu-after-map-editor").Do([&] {
        ASSERT_EQ(gGameMode, MODE_EDITOR_MENU);
        after = drawn();
    });
    player.Run();
    ASSERT_GT(onMap, 0);
    EXPECT_EQ(before, onMap);
    EXPECT_EQ(after, onMap) << "the units are back on the map";
    EXPECT_EQ(playHelp, "Play the scenario in memory");
}

} // namespace

namespace {

// The editor menu's map after the map editor is the map as the menu showed it before:
// no hex lit or darkened by the map editor's current terrain, no terrain label left in
// the picture, with a brush chosen, with the labels shown, and on a second visit.
TEST(EditorMenu, ShowsThePlainMapAfterTheMapEditor)
{
    HeadlessPlayer player(TestName());
    std::vector<uint16_t> before;
    std::vector<std::string> differs;
    int shadedAfter = 0, shadedInRoadMode = 0;
    auto mapPixels = [] { return gMapSurface->pixels; };
    auto check = [&](const char* state) {
        if (mapPixels() != before) differs.push_back(state);
        for (int y = 0; y < gMapSurface->height; y += 3)
            for (int x = 0; x < gMapSurface->width; x += 3)
                if (IsPixelShaded(0, x, y)) ++shadedAfter;
    };
    player.Wait(2).Do([&] {
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        gMapEditTerrain = TERRAIN_FOREST;
        gMapEditRoadMode = 0;
        gMapEditTerrainLabels = 0;
        // The map editor turns the grid on and leaves it on: the menu shows it from the
        // first, so that the two pictures compare.
        gHexGridOn = 1;
        DrawHexGrid(0);
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    player.Wait(4).Capture("menu-before").Do([&] { before = mapPixels(); });
    // A brush chosen, a hex painted; back.
    player.Click(MENU_X, MenuY(1)).Wait(6).Capture("map-editor").Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_MAP);
    });
    player.Click(621, 432).Wait(6).Capture("menu-after-brush").Do([&] { check("brush"); });
    // The labels shown; back.
    player.Click(MENU_X, MenuY(1)).Wait(4).Click(621, 162).Wait(6).Capture("labels");
    player.Click(621, 432).Wait(6).Capture("menu-after-labels").Do([&] { check("labels"); });
    // A second visit shows the labels the editor was left with; back again.
    player.Click(MENU_X, MenuY(1)).Wait(6).Capture("second-visit").Do([] {
        EXPECT_EQ(gMapEditTerrainLabels, 1);
    });
    player.Click(621, 432).Wait(6).Capture("menu-after-second-visit").Do([&] {
        check("second visit");
    });
    // Road mode, left and entered again: its roads on the bare picture, then the menu.
    player.Click(MENU_X, MenuY(1)).Wait(4).Click(621, 252).Wait(6).Click(621, 432).Wait(6);
    player.Click(MENU_X, MenuY(1)).Wait(6).Capture("road-mode-again").Do([&] {
        EXPECT_EQ(gMapEditRoadMode, 1);
        for (int y = 0; y < gMapSurface->height; y += 3)
            for (int x = 0; x < gMapSurface->width; x += 3)
                if (IsPixelShaded(0, x, y)) ++shadedInRoadMode;
    });
    player.Click(621, 432).Wait(6).Capture("menu-after-road-mode").Do([&] { check("road mode"); });
    // The editor is left as the other tests find it: terrain mode, no labels.
    player.Click(MENU_X, MenuY(1)).Wait(4).Click(621, 252).Wait(4).Click(621, 162).Wait(4);
    player.Click(621, 432).Wait(4).Do([] {
        EXPECT_EQ(gMapEditRoadMode, 0);
        EXPECT_EQ(gMapEditTerrainLabels, 0);
    });
    player.Run();
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(differs.empty()) << "the menu's map changed after: " << differs.front();
    EXPECT_EQ(shadedAfter, 0) << "no pixel of the menu's map is darkened";
    EXPECT_EQ(shadedInRoadMode, 0) << "road mode shows the picture unshaded";
}

} // namespace

namespace {

// A screen drawn while the pointer stands over the last one (as a message box closed
// from the present is) keeps nothing of the last one under the pointer: the area round
// it is what a full redraw gives.
TEST(EditorMenu, LeavesNothingUnderThePointerWhenTheScreenChanges)
{
    HeadlessPlayer player(TestName());
    int frames = 0;
    std::vector<uint16_t> after, redrawn;
    player.OnPresent([&] {
        if (gGameMode == MODE_MESSAGE_BOX && ++frames == 2) CloseMessageBox();
    });
    auto underPointer = [] {
        std::vector<uint16_t> out;
        for (int y = std::max(0, gMouseY - 10); y < std::min(600, gMouseY + 70); ++y)
            for (int x = std::max(0, gMouseX - 10); x < std::min(800, gMouseX + 90); ++x)
                out.push_back(gBackSurface->row(y)[x]);
        return out;
    };
    player.Wait(2).Do([] {
        char path[MAX_PATH_CHARS];
        ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
    // A message over the menu, the pointer on it; the box goes at its second frame.
    player.Wait(4).Move(400, 300).Wait(4).Do(
        [] { ShowMessage("A message over the map, with the pointer on it"); });
    player.Wait(6).Capture("box-gone").Do([&] {
        ASSERT_EQ(frames, 2);
        ASSERT_EQ(gGameMode, MODE_EDITOR_MENU);
        after = underPointer();
        gRedrawBackground = 2;
        gRedrawAll = 1;
        InvalidateScreen(1);
    });
    player.Wait(6).Capture("redrawn").Do([&] { redrawn = underPointer(); });
    player.Run();
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(after == redrawn) << "nothing of the box stays under the pointer";
}

} // namespace

// Covers Src/editors/editmenu.cpp.
// The editor menu's compile commands as a user gives them: an equipment text file
// and a campaign script picked in the open box and compiled, the campaign saved
// through the save box, and a faulty file of each reported on screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/Campaign.h"
#include "data/Equip.h"
#include "editors/editmenu.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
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
    files.write("tour.txt", std::string("begin_campaign a\nscenario dunmere.scn\nend_campaign\n"));
    files.write("twice.txt", std::string("begin_campaign a\nscenario dunmere.scn\nend_campaign\n"
                                         "begin_campaign a\nscenario kaldvik.scn\nend_campaign\n"));
    const std::string dir = GamePath(files.path());
    Shown importError, compileError;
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
    std::string written = ReadAll(player.userDir() + "equip97.eqp");
    EXPECT_GT(written.size(), 2u) << "the imported catalogue is saved";
}

} // namespace

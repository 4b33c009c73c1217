// The open and save boxes: the kind's filter row, titles and start folder, folders
// walked, names matched without regard to case, the default extension, the limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/Files.h"
#include "editors/Filedlg.h"
#include "platform/Dialog.h"
#include "platform/Kernel.h"
#include "support/DialogScript.h"
#include "support/TestSupport.h"

namespace {

// Runs the box with the game's folders in a folder of the test's own: the scenario
// folder (maps and campaigns) is the test's folder, the user-scenario folder its "sub",
// the program folder and the user's data folder laid over it folders of their own. The
// process stands in yet another folder, which no box may open in.
class FileBox : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        dir.write("A.MAP", std::string("x"));
        dir.write("b.map", std::string("x"));
        dir.write("c.Map", std::string("x"));
        dir.write("notes.txt", std::string("x"));
        dir.write("sub/inner.map", std::string("x"));
        program.write("equip.eqp", std::string("x"));
        // What a build leaves beside the program, which is none of the designer's.
        program.write("CMakeFiles/rules.txt", std::string("x"));
        program.write("build-notes.txt", std::string("x"));
        program.write("userscen/shipped.scn", std::string("x"));
        user.write("tour.txt", std::string("x"));
        KernelSetFolders(program.path(), user.path());
        elsewhere.write("stray.map", std::string("x"));
        std::memcpy(folders[0], gScenarioDir, MAX_PATH_CHARS);
        std::memcpy(folders[1], gUserScenDir, MAX_PATH_CHARS);
        std::memcpy(folders[2], gExeDir, MAX_PATH_CHARS);
        Set(gScenarioDir, Here());
        Set(gUserScenDir, Here() + "sub\\");
        Set(gExeDir, GamePath(program.path()));
        ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    }
    void TearDown() override
    {
        std::memcpy(gScenarioDir, folders[0], MAX_PATH_CHARS);
        std::memcpy(gUserScenDir, folders[1], MAX_PATH_CHARS);
        std::memcpy(gExeDir, folders[2], MAX_PATH_CHARS);
        KernelSetFolders("", "");
        ASSERT_EQ(chdir(saved), 0);
    }
    static void Set(char* folder, const std::string& value)
    {
        std::snprintf(folder, MAX_PATH_CHARS, "%s", value.c_str());
    }
    static std::string Folder() { return TopDialog() ? TopDialog()->Text(FILE_BOX_FOLDER) : ""; }
    static std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        const Dialog* d = TopDialog();
        for (int i = 0; d && i < d->ItemCount(FILE_BOX_LIST); ++i)
            rows.push_back(d->ItemText(FILE_BOX_LIST, i));
        return rows;
    }
    static std::string Message() { return TopDialog() ? TopDialog()->Text(FILE_BOX_MESSAGE) : ""; }
    std::string Here() const { return GamePath(dir.path()); }
    // The end of a folder as the box shows it (a long one is shown cut at its start).
    static std::string Tail(const std::string& folder)
    {
        return folder.substr(folder.size() > 40 ? folder.size() - 40 : 0);
    }
    TempDir dir, program, user, elsewhere;
    char saved[4096] = {};
    char folders[3][MAX_PATH_CHARS] = {};
};

TEST_F(FileBox, OpensInTheKindsOwnFolderOnTheKindsRowAndListsItsFilesWhateverTheirCase)
{
    DialogScript script;
    std::vector<std::string> rows;
    std::string caption, type, folder;
    script
        .Do([&] {
            rows = Rows();
            caption = TopDialog()->layout.caption;
            type = TopDialog()->Text(FILE_BOX_TYPE);
            folder = TopDialog()->Text(FILE_BOX_FOLDER);
        })
        .Capture("FileBox", "open-map")
        .Key(KEY_ESCAPE);
    char path[FILE_BOX_PATH_CHARS] = "old";
    EXPECT_EQ(ChooseOpenFile(nullptr, path, FILE_KIND_MAP), 0);
    EXPECT_STREQ(path, "") << "a cancelled box leaves the buffer empty";
    EXPECT_EQ(caption, "Open Map File");
    EXPECT_EQ(type, ".MAP files (*.map)");
    // The folder is shown as the machine names it, not in the game's own form.
    EXPECT_EQ(Tail(folder), Tail(dir.path())) << "maps lie in the scenario folder";
    EXPECT_EQ(rows, (std::vector<std::string>{"..", "[sub]", "A.MAP", "b.map", "c.Map"}));

    // The equipment kind opens on its own row in the program folder; the save box has
    // its own title; text files open in the user's data folder, among the designer's
    // own files and not the build's; scenarios open in the user-scenario folder,
    // campaigns beside the maps.
    DialogScript again;
    std::string textFolder, scenarioFolder, campaignFolder;
    std::vector<std::string> textRows;
    again
        .Do([&] {
            type = TopDialog()->Text(FILE_BOX_TYPE);
            rows = Rows();
        })
        .Key(KEY_ESCAPE)
        .Do([&] {
            caption = TopDialog()->layout.caption;
            textFolder = Folder();
            textRows = Rows();
        })
        .Key(KEY_ESCAPE)
        .Do([&] { scenarioFolder = Folder(); })
        .Key(KEY_ESCAPE)
        .Do([&] { campaignFolder = Folder(); })
        .Key(KEY_ESCAPE);
    EXPECT_EQ(ChooseOpenFile(nullptr, path, FILE_KIND_EQUIPMENT), 0);
    EXPECT_EQ(type, ".EQP files (*.eqp)");
    EXPECT_EQ(rows, (std::vector<std::string>{"..", "[CMakeFiles]", "[userscen]", "equip.eqp"}));
    EXPECT_EQ(ChooseSaveFile(nullptr, path, FILE_KIND_TEXT), 0);
    EXPECT_EQ(caption, "Save Text File?");
    EXPECT_EQ(Tail(textFolder), Tail(user.path()));
    EXPECT_EQ(textRows, (std::vector<std::string>{"..", "tour.txt"}));
    EXPECT_EQ(ChooseSaveFile(nullptr, path, FILE_KIND_SCENARIO), 0);
    EXPECT_EQ(Tail(scenarioFolder), Tail(dir.path() + "sub/"));
    EXPECT_EQ(ChooseOpenFile(nullptr, path, FILE_KIND_CAMPAIGN), 0);
    EXPECT_EQ(Tail(campaignFolder), Tail(dir.path()));
    EXPECT_EQ(again.unanswered(), 0);
}

// A folder of the program's is listed with the user's data folder laid over it: the box
// names the user's folder, where a file saved from it lands, and lists the files of both.
TEST_F(FileBox, NamesTheUserFolderOfAProgramFolderWhereItsSavesLand)
{
    Set(gUserScenDir, GamePath(program.path()) + "userscen\\");
    user.write("userscen/mine.scn", std::string("x"));
    DialogScript script;
    std::string folder;
    std::vector<std::string> rows;
    script
        .Do([&] {
            folder = Folder();
            rows = Rows();
        })
        .Capture("FileBox", "user-folder")
        .Key(KEY_ESCAPE);
    char path[FILE_BOX_PATH_CHARS] = "";
    EXPECT_EQ(ChooseSaveFile(nullptr, path, FILE_KIND_SCENARIO), 0);
    EXPECT_EQ(Tail(folder), Tail(user.path() + "userscen/"));
    EXPECT_EQ(folder.find('\\'), std::string::npos) << folder;
    EXPECT_EQ(rows, (std::vector<std::string>{"..", "mine.scn", "shipped.scn"}));
    EXPECT_EQ(script.unanswered(), 0);
}

TEST_F(FileBox, ChoosesByRowTypedNameAndFolderWalk)
{
    DialogScript script;
    std::vector<std::string> inSub;
    // A row clicked twice opens it.
    script.Do([] { TopDialog()->SetFocus(FILE_BOX_LIST); })
        .Key(KEY_DOWN)
        .Key(KEY_DOWN)
        .Key(KEY_DOWN) // A.MAP
        .Key(KEY_RETURN);
    char path[FILE_BOX_PATH_CHARS];
    ASSERT_EQ(ChooseOpenFile(nullptr, path, FILE_KIND_MAP), 1);
    EXPECT_EQ(std::string(path), Here() + "A.MAP");

    // A typed folder is entered; a name without extension gets the kind's.
    DialogScript walk;
    walk.Type("sub").Key(KEY_RETURN).Do([&] { inSub = Rows(); }).Type("fresh").Key(KEY_RETURN);
    ASSERT_EQ(ChooseSaveFile(nullptr, path, FILE_KIND_MAP), 1);
    EXPECT_EQ(inSub, (std::vector<std::string>{"..", "inner.map"}));
    EXPECT_EQ(std::string(path), Here() + "sub\\fresh.map")
        << "the extension the map chooser and the loader look for";
    EXPECT_EQ(walk.unanswered(), 0);
}

TEST_F(FileBox, RefusesWhatItCannotGiveAndSaysWhy)
{
    DialogScript script;
    std::string missing, tooLong, empty;
    script.Key(KEY_RETURN)
        .Do([&] { empty = Message(); })
        .Capture("FileBox", "empty-name")
        .Type("nothere.map")
        .Key(KEY_RETURN)
        .Do([&] { missing = Message(); })
        .Key(KEY_ESCAPE)
        .Type(std::string(300, 'n'))
        .Key(KEY_RETURN)
        .Do([&] { tooLong = Message(); })
        .Capture("FileBox", "too-long")
        .Key(KEY_ESCAPE);
    char path[FILE_BOX_PATH_CHARS];
    EXPECT_EQ(ChooseOpenFile(nullptr, path, FILE_KIND_MAP), 0) << "an open box wants a file";
    EXPECT_NE(missing.find("no such file"), std::string::npos) << missing;
    EXPECT_EQ(empty, "Type the name of a file, or choose one in the list.")
        << "Return with no name says why nothing happens";
    EXPECT_EQ(ChooseSaveFile(nullptr, path, FILE_KIND_MAP), 0);
    EXPECT_NE(tooLong.find("too long"), std::string::npos) << tooLong;
    EXPECT_EQ(script.unanswered(), 0);
}

} // namespace

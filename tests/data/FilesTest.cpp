// Data folders, path makers, file access, whole-file reads, folder listings and the
// file-name helpers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "ground/Debug.h"
#include "support/TestSupport.h"

namespace {

// Checks how game-form paths, written with backslashes, turn into real files, by writing into
// temporary program, user and disc folders and comparing the results. A typical fixture test
// prepares files, calls InitDataPaths to fill the global folder strings, builds a path from them,
// and then opens, loads, saves or lists through it. Where it matters, files and discs are set up
// before InitDataPaths, because that call looks at them when it chooses the media folders. The
// fixture resets the state that tests share through globals: optical drives, message box hook and
// language. The name-helper tests at the end need no folders and work on plain character buffers.
std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Holds what the last message box was given. The strings are copies, so they stay valid after the
// reporting code has dropped its own buffers.
struct BoxCall {
    std::string caption, text;
    int count = 0;
};
// A global because RecordBox is installed as a plain function and receives nothing but the two
// texts, so it has no other way to reach the running test.
BoxCall gBox;
void RecordBox(const char* caption, const char* text)
{
    gBox.caption = caption;
    gBox.text = text;
    // Counting calls lets a test tell one report from a repeated one, which the stored texts alone
    // would not show.
    ++gBox.count;
}

class Files : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // With no disc mounted the drive letter comes out as C, so a test that wants a disc has to
        // mount it itself.
        KernelSetOpticalDrives({});
        gBox = BoxCall{};
        // The old hook has to be saved before RecordBox replaces it, or TearDown would have
        // nothing to put back.
        m_oldBox = gDebugMessageBox;
        gDebugMessageBox = RecordBox;
    }
    void TearDown() override
    {
        gDebugMessageBox = m_oldBox;
        KernelSetOpticalDrives({});
        // The language is a global that outlives the test. The ReplaceWithLanguageExtension test
        // relies on English being set when it starts, as its first case expects ".txt" without
        // choosing a language.
        gLanguage = LANGUAGE_ENGLISH;
    }
    // The program folder in game form, as gExeDir holds it.
    std::string Exe() const { return GamePath(folders.program.path()); }

    // As a member it is built before SetUp and destroyed after TearDown, and googletest makes a
    // new fixture object for each test, so files written by one test are not seen by the next.
    TestFolders folders;
    DebugMessageBoxFn m_oldBox = nullptr;
};

std::string Load(const char* name, int kind)
{
    uint32_t size = 0;
    const LoadedFile p = LoadDataFileOwned(name, kind, &size, 1u << 20);
    if (!p) return "<none>";
    // The length comes from the size the loader reports, not from a NUL, so contents with embedded
    // zero bytes would be compared whole.
    return std::string(reinterpret_cast<const char*>(p.get()), size);
}

} // namespace

TEST_F(Files, InitDataPathsBuildsEveryFolderFromTheProgramFolder)
{
    // The sfx, cine and map folders count as local when they hold a file of the right kind, so one
    // is planted in each before InitDataPaths looks. The save, userscen, scenario and wavs paths
    // come out under the program folder without any file in them.
    folders.program.write("sfx/boom.bnk", std::string("x"));
    folders.program.write("cine/intro.mov", std::string("x"));
    folders.program.write("map/map001.s16", std::string("x"));
    ASSERT_EQ(InitDataPaths(), 1);
    const std::string exe = Exe();
    EXPECT_EQ(gExeDir, exe);
    EXPECT_EQ(gSaveDir, exe + "save\\");
    EXPECT_EQ(gUserScenDir, exe + "userscen\\");
    EXPECT_EQ(gScenarioDir, exe + "scenario\\");
    EXPECT_EQ(gWavDir, exe + "wavs\\");
    EXPECT_EQ(gSfxDir, exe + "sfx\\");
    EXPECT_EQ(gCineDir, exe + "cine\\");
    EXPECT_EQ(gMapDir, exe + "map\\");
    EXPECT_EQ(gCdDriveLetter, 'C');
}

TEST_F(Files, MediaFoldersFallBackToTheDisc)
{
    // Local files of the wrong kind do not count: the sfx pattern wants ".bnk" files,
    // the map pattern ".s16" files.
    folders.program.write("sfx/readme.txt", std::string("x"));
    folders.program.write("map/notes.txt", std::string("x"));
    TempDir disc;
    disc.write("map/map001.map", std::string("from the disc"));
    // Mounting has to come before InitDataPaths, which picks the drive letter and writes it into
    // the media folder strings. The first disc becomes D.
    KernelSetOpticalDrives({disc.path()});
    ASSERT_EQ(InitDataPaths(), 1);
    EXPECT_EQ(gCdDriveLetter, 'D');
    EXPECT_STREQ(gSfxDir, "D:\\sfx\\");
    EXPECT_STREQ(gCineDir, "D:\\cine\\");
    EXPECT_STREQ(gMapDir, "D:\\map\\");
    // The name is asked for in capitals while the disc holds "map001.map", so this also covers
    // lookup that ignores case.
    EXPECT_EQ(Load("MAP001.MAP", FOLDER_MAP), "from the disc");

    // Without any disc the fallback is drive C, which holds none of them.
    KernelSetOpticalDrives({});
    // The folder strings still hold "D:" after the disc is gone; running InitDataPaths again is
    // what rebuilds them.
    ASSERT_EQ(InitDataPaths(), 1);
    EXPECT_STREQ(gMapDir, "C:\\map\\");
    EXPECT_EQ(Load("map001.map", FOLDER_MAP), "<none>");
}

// Discs take letters from D upward in mount order. For {false, true, true} the drives are D, E and
// F; E and F both hold movies and the later one, F, is chosen. With no movies on any disc the
// choice stays at D, and with no disc at all it is C.
TEST_F(Files, FindCdDriveTakesTheFirstDiscUnlessALaterOneHoldsTheMovies)
{
    struct Case {
        std::vector<bool> hasCine; // one entry per disc, D first
        char expected;
        const char* why;
    };
    const Case cases[] = {
        {{}, 'C', "no disc"},
        {{false}, 'D', "one disc"},
        {{false, false}, 'D', "no disc has movies: the first one"},
        {{true, false}, 'D', "the first has them"},
        {{false, true}, 'E', "a later one has them"},
        {{false, true, true}, 'F', "the last disc with movies wins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Created at full size and kept until the end of the loop body, so the folders still exist
        // on disk while FindCdDrive looks through them.
        std::vector<TempDir> discs(c.hasCine.size());
        std::vector<std::string> mounts;
        for (size_t i = 0; i < discs.size(); ++i) {
            if (c.hasCine[i]) discs[i].write("cine/credits.mov", std::string("x"));
            mounts.push_back(discs[i].path());
        }
        KernelSetOpticalDrives(mounts);
        FindCdDrive();
        EXPECT_EQ(gCdDriveLetter, c.expected);
    }
}

TEST_F(Files, PathMakersJoinFolderAndNameAndRefuseWhatDoesNotFit)
{
    ASSERT_EQ(InitDataPaths(), 1);
    char out[MAX_PATH_CHARS];
    EXPECT_EQ(std::string(MakeSavePath("a.sav", out)), Exe() + "save\\a.sav");
    EXPECT_EQ(std::string(MakeProgramPath("lang.cfg", out)), Exe() + "lang.cfg");
    EXPECT_EQ(std::string(MakeWavPath("cgp.wav", out)), Exe() + "wavs\\cgp.wav");
    // An empty name is accepted and yields the folder itself, with its trailing backslash.
    EXPECT_EQ(std::string(MakeScenarioPath("", out)), Exe() + "scenario\\");

    // The longest name that fits leaves room for the folder and one NUL. If the buffer held 100
    // characters and the folder took 20, that would be 79 characters, and one more must be
    // refused.
    std::string longest(MAX_PATH_CHARS - 1 - std::strlen(gUserScenDir), 'n');
    EXPECT_EQ(std::string(MakeUserScenPath(longest.c_str(), out)), gUserScenDir + longest);
    std::string tooLong = longest + "n";
    // A path that does not fit becomes the empty string, not a shortened path. Opening that empty
    // path then fails, so a caller that passes the result straight on cannot reach a different
    // file.
    EXPECT_STREQ(MakeUserScenPath(tooLong.c_str(), out), "");
    EXPECT_EQ(OpenGameFile(out), GAMEFILE_NONE);
}

TEST_F(Files, LoadDataFileReadsByFolderKind)
{
    // The same name stands in every folder with different contents, so a lookup in the wrong
    // folder shows up as the wrong text and not as a missing file.
    folders.program.write("names.txt", std::string("program"));
    folders.program.write("scenario/names.txt", std::string("scenario"));
    folders.program.write("save/names.txt", std::string("save"));
    folders.program.write("userscen/names.txt", std::string("userscen"));
    folders.program.write("map/names.txt", std::string("map"));
    folders.program.write("map/x.s16", std::string("makes the map folder local"));
    ASSERT_EQ(InitDataPaths(), 1);

    struct Case {
        int kind;
        std::string name;
        const char* expected;
    };
    const Case cases[] = {
        {FOLDER_PROGRAM, "names.txt", "program"},
        {FOLDER_SCENARIO, "names.txt", "scenario"},
        {FOLDER_SAVE, "NAMES.TXT", "save"},
        {FOLDER_USERSCEN, "names.txt", "userscen"},
        {FOLDER_MAP, "names.txt", "map"},
        {FOLDER_FULL_PATH, Exe() + "save\\names.txt", "save"},
        {9, Exe() + "userscen\\names.txt", "userscen"}, // any other kind: a full path
        {FOLDER_SAVE, "missing.txt", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " kind " + std::to_string(c.kind));
        EXPECT_EQ(Load(c.name.c_str(), c.kind), c.expected);
    }
}

TEST_F(Files, LoadDataFileEndsTextInANulAndRefusesAnEmptyFile)
{
    ASSERT_EQ(InitDataPaths(), 1);
    folders.program.write("gui026.txt", std::string("0\tFirst line\r\n"));
    folders.program.write("empty.txt", std::string());

    // 77 is a marker: the checks after the refused load can then tell whether the size was written
    // at all.
    uint32_t size = 77;
    // The text is exactly 14 bytes: "0", a tab, the 10 characters of "First line", then CR and LF.
    // The limit of 14 covers the file alone; the closing NUL at text[14] is extra and does not
    // count against it.
    const LoadedFile text = LoadDataFileOwned("gui026.txt", FOLDER_PROGRAM, &size, 14);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(text[14], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(text.get()), "0\tFirst line\r\n");

    size = 77;
    EXPECT_EQ(LoadDataFileOwned("empty.txt", FOLDER_PROGRAM, &size, 14), nullptr);
    // An empty file is refused without touching the caller's size, so a caller must test the
    // returned pointer before using the size.
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(LoadDataFileOwned(nullptr, FOLDER_PROGRAM, &size, 14), nullptr);
    EXPECT_EQ(LoadDataFileOwned("", FOLDER_PROGRAM, &size, 14), nullptr);
}

// Every whole-file read is bounded by the most its kind can hold and judged before a
// byte is read; a FIFO in a file's place is refused at once. Each says why.
TEST_F(Files, LoadDataFileRefusesWhatItsKindCannotHoldWithItsReason)
{
    ASSERT_EQ(InitDataPaths(), 1);
    folders.program.write("eleven.txt", std::string("01234567890"));
    uint32_t size = 0;
    // The limit is inclusive: 11 bytes pass with a limit of 11 and fail with a limit of 10. The
    // refusal text names both numbers.
    EXPECT_NE(LoadDataFileOwned("eleven.txt", FOLDER_PROGRAM, &size, 11), nullptr);
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(LoadDataFileOwned("eleven.txt", FOLDER_PROGRAM, &size, 10), nullptr);
    EXPECT_EQ(size, 11u) << "the refused size is told";
    EXPECT_NE(std::strstr(DataFileRefusal(), "11 bytes"), nullptr) << DataFileRefusal();
    EXPECT_NE(std::strstr(DataFileRefusal(), "10"), nullptr) << DataFileRefusal();

    ASSERT_EQ(mkfifo(folders.user.file("pipe.txt").c_str(), 0644), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The attempt runs in a child process so that a blocked open cannot hang the whole test run.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If the load blocks, SIGALRM ends the child after 5 seconds. WIFEXITED is then false in
        // the parent and the test fails instead of waiting forever.
        alarm(5);
        uint32_t n = 0;
        const bool refused = !LoadDataFileOwned("pipe.txt", FOLDER_PROGRAM, &n, 100) &&
                             std::strstr(DataFileRefusal(), "pipe");
        // _exit skips destructors and exit handlers. A normal return would let the child tear down
        // its copy of the fixture and of googletest, which belong to the parent.
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused at once, with why";
}

TEST_F(Files, LoadDataFileIntoABufferNeverReadsPastItsCapacity)
{
    ASSERT_EQ(InitDataPaths(), 1);
    folders.program.write("map/rec.map", std::string("0123456789"));
    const std::string path = Exe() + "map\\rec.map";

    // Two bytes more than the 10-byte file, filled with '#', so that a write past the stated
    // capacity changes a byte the test can see.
    uint8_t buf[12];
    std::memset(buf, '#', sizeof buf);
    uint32_t size = 0;
    EXPECT_EQ(LoadDataFile(path.c_str(), FOLDER_FULL_PATH, &size, buf, 10), buf);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::memcmp(buf, "0123456789##", 12), 0); // no NUL added into a caller's buffer

    std::memset(buf, '#', sizeof buf);
    // With a capacity of 9 the 10-byte file is refused as a whole, and buf[0] still being '#'
    // shows that no first part was copied in.
    EXPECT_EQ(LoadDataFile(path.c_str(), FOLDER_FULL_PATH, &size, buf, 9), nullptr);
    EXPECT_EQ(buf[0], '#');
    EXPECT_EQ(LoadDataFile(path.c_str(), FOLDER_FULL_PATH, &size, buf, 0), nullptr);
}

TEST_F(Files, SavedFilesLandInTheUserFolderAndAreReadBackFirst)
{
    ASSERT_EQ(InitDataPaths(), 1);
    folders.program.write("save/game1.sav", std::string("shipped"));
    char path[MAX_PATH_CHARS];
    MakeSavePath("game1.sav", path);

    // The path names the save folder under the program folder, yet the new file is made at the
    // same relative place in the user folder. The shipped file stays as it was, and later loads
    // and opens find the user's copy first.
    GameFile f = CreateGameFile(path);
    ASSERT_NE(f, GAMEFILE_NONE);
    ASSERT_TRUE(WriteGameFile(f, "played", 6));
    ASSERT_TRUE(CloseGameFile(f));

    EXPECT_EQ(folders.user.read("save/game1.sav"), Bytes("played"));
    EXPECT_EQ(folders.program.read("save/game1.sav"), Bytes("shipped"));
    EXPECT_EQ(Load("game1.sav", FOLDER_SAVE), "played");

    f = OpenGameFile(path);
    ASSERT_NE(f, GAMEFILE_NONE);
    EXPECT_EQ(GameFileSize(f), 6);
    // Zero-filled and longer than the 6 bytes read, so the contents end in a NUL and can be
    // compared as a string.
    char buf[8] = {};
    EXPECT_TRUE(ReadGameFile(f, buf, 6));
    EXPECT_FALSE(ReadGameFile(f, buf, 1)); // past the end: a short read is a failure
    EXPECT_TRUE(CloseGameFile(f));
    EXPECT_STREQ(buf, "played");
}

TEST_F(Files, AFailedSaveKeepsTheOldFile)
{
    ASSERT_EQ(InitDataPaths(), 1);
    char path[MAX_PATH_CHARS];
    MakeProgramPath("equip97.eqp", path);
    GameFile f = CreateGameFile(path);
    ASSERT_TRUE(WriteGameFile(f, "good", 4));
    ASSERT_TRUE(CloseGameFile(f));

    // A writer that gives up part-way.
    f = CreateGameFile(path);
    ASSERT_TRUE(WriteGameFile(f, "ha", 2));
    // Abandoning drops the two bytes written, whereas CloseGameFile would make them the new file.
    // Until a successful close, the old contents stay in place.
    AbandonGameFile(f);
    EXPECT_EQ(Load("equip97.eqp", FOLDER_PROGRAM), "good");

    // A disk that fills up: the write fails, and so does the commit.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing beyond the file size limit raises SIGXFSZ, which ends the process by default. With
    // the signal ignored, the write call returns an error instead, which is the failure this test
    // needs.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowering just the soft limit allows it to be raised again afterwards. The 2048 bytes written
    // below go well past 512.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    f = CreateGameFile(path);
    std::vector<char> big(2048, 'x');
    // The results are kept in variables so that the limit and the signal handler, which apply to
    // the whole process, are restored before any check can report. The close has to fail as well,
    // or a file cut short would replace the good one.
    bool wrote = WriteGameFile(f, big.data(), big.size());
    bool closed = CloseGameFile(f);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(closed);
    EXPECT_EQ(Load("equip97.eqp", FOLDER_PROGRAM), "good");
}

TEST_F(Files, CreateGameFileReportsAFailureInAMessageBox)
{
    ASSERT_EQ(InitDataPaths(), 1);
    // A plain file named "save" in the user folder prevents a folder of that name from being made
    // there, so creating save\game1.sav has to fail.
    folders.user.write("save", std::string("a file where the folder should be"));
    char path[MAX_PATH_CHARS];
    MakeSavePath("game1.sav", path);
    EXPECT_EQ(CreateGameFile(path), GAMEFILE_NONE);
    EXPECT_EQ(gBox.count, 1);
    EXPECT_EQ(gBox.caption, "ERROR");
    EXPECT_EQ(gBox.text, "unable to create " + std::string(path) + " \n");
}

// A refused open or create keeps what stands where the file should be, and the scenario
// list names it for a file it leaves out, rather than calling the file short.
TEST_F(Files, ARefusedFileSaysWhatStandsInItsPlace)
{
    ASSERT_EQ(InitDataPaths(), 1);
    ASSERT_EQ(mkdir(folders.user.file("save").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folders.user.file("save/Quick Save.sav").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folders.user.file("scenario").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(folders.user.file("scenario/dunmere.scn").c_str(), 0644), 0);
    char path[MAX_PATH_CHARS];
    struct Case {
        const char* what;
        // Wrapped in a function so that the open happens inside the loop, right before its reason
        // is read. GameFileRefusal describes the latest refusal, so opening all cases up front
        // would leave just the last reason.
        std::function<GameFile()> open;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a folder to create", [&] { return CreateGameFile(MakeSavePath("Quick Save.sav", path)); },
         "a folder stands in its place"},
        {"a folder to open", [&] { return OpenGameFile(MakeSavePath("Quick Save.sav", path)); },
         "a folder stands in its place"},
        {"a pipe to open", [&] { return OpenGameFile(MakeScenarioPath("dunmere.scn", path)); },
         "a pipe stands in its place"},
        {"a path too long", [&] { return OpenGameFile(std::string(300, 'a').c_str()); },
         "its path is too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.open(), GAMEFILE_NONE);
        EXPECT_STREQ(GameFileRefusal(), c.reason);
    }

    BuildScenarioList(0, false);
    EXPECT_EQ(gScenarioListRefused, 1);
    EXPECT_STREQ(gScenarioListRefusedReason, "dunmere.scn: a pipe stands in its place");
    // A file that is there but too short for its header is still called so.
    folders.user.write("scenario/zshort.scn", std::string("not a header"));
    BuildScenarioList(0, false);
    // The count starts again with each build: the pipe and the short file make 2, not 1 + 2 = 3.
    // One reason is kept for the whole list, and here it names the short file even though the pipe
    // is still refused.
    EXPECT_EQ(gScenarioListRefused, 2);
    EXPECT_STREQ(gScenarioListRefusedReason, "zshort.scn: the file is shorter than its header");
    FreeScenarioList();
}

TEST_F(Files, ListFolderFillsEntriesUpToItsCapacity)
{
    ASSERT_EQ(InitDataPaths(), 1);
    folders.program.write("save/b.sav", std::string("12345"));
    folders.program.write("save/a.sav", std::string("1"));
    folders.program.write("save/c.sav", std::string("12"));
    folders.program.write("save/old/x.sav", std::string("1"));
    folders.program.write("save/new/y.sav", std::string("1"));

    // The array must start zeroed, because ListFolder frees the names it finds in the entries it
    // fills, and stray pointers there would be freed too.
    FolderEntry entries[4] = {};
    int n = ListFolder(entries, 4, gSaveDir, "*.sav", false);
    ASSERT_EQ(n, 3);
    // Files were written in the order b, a, c, so this shows that entries come back sorted by
    // name.
    EXPECT_STREQ(entries[0].name, "a.sav");
    EXPECT_STREQ(entries[1].name, "b.sav");
    EXPECT_EQ(entries[1].sizeLow, 5u);
    EXPECT_EQ(entries[1].sizeHigh, 0u);
    EXPECT_EQ(entries[1].attributes & KFILE_ATTR_FOLDER, 0u);
    EXPECT_GE(entries[1].year, 2020);
    EXPECT_EQ(entries[3].name, nullptr);

    // A second listing into the same array replaces the names (the old ones are freed)
    // and stops at the capacity.
    n = ListFolder(entries, 2, gSaveDir, "*.*", false);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(entries[0].name, "a.sav");
    EXPECT_STREQ(entries[1].name, "b.sav");
    EXPECT_STREQ(entries[2].name, "c.sav"); // untouched beyond the count

    // Three entries are freed although the last listing returned 2: entries[2] still owns "c.sav"
    // from the first listing, and freeing by the newer count would leak it.
    FreeFolderList(entries, 3);
    // The last argument selects folders instead of files, so the three saves are left out and the
    // two subfolders remain.
    n = ListFolder(entries, 4, gSaveDir, "*.*", true);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(entries[0].name, "new");
    EXPECT_STREQ(entries[1].name, "old");
    EXPECT_EQ(entries[0].attributes & KFILE_ATTR_FOLDER, KFILE_ATTR_FOLDER);
    FreeFolderList(entries, n);
    // Freeing also clears the pointers, so the same array can be listed into or freed again.
    EXPECT_EQ(entries[0].name, nullptr);

    EXPECT_EQ(ListFolder(entries, 4, gSaveDir, "*.bnk", false), 0);
    EXPECT_EQ(ListFolder(nullptr, 4, gSaveDir, "*.sav", false), 0);
    EXPECT_EQ(ListFolder(entries, 0, gSaveDir, "*.sav", false), 0);
    EXPECT_EQ(ListFolder(entries, 4, nullptr, "*.sav", false), 0);
}

TEST(FileNames, HelpersWorkOnTheLastComponent)
{
    struct Case {
        void (*fn)(char*);
        const char* fnName;
        const char* in;
        const char* out;
    };
    // A name tag is an underscore and one character right before the last component's dot, with
    // something in front of it. In "name_m.txt" the dot is at index 6 and the underscore at 4, so
    // characters 4 and 5 go. "name_mx.txt" has no underscore two places before the dot and is
    // kept. Dots in folder names do not count, so "\opt\v_1.0\x_m" has no extension and stays
    // whole.
    const Case cases[] = {
        {StripExtension, "strip", "desert.scn", "desert"},
        {StripExtension, "strip", "a.b.c", "a.b"},
        {StripExtension, "strip", "noext", "noext"},
        {StripExtension, "strip", "\\opt\\v1.0\\scenario\\desert", "\\opt\\v1.0\\scenario\\desert"},
        {RemoveNameTag, "remove", "name_m.txt", "name.txt"},
        {RemoveNameTag, "remove", "desert_u.deu", "desert.deu"},
        {RemoveNameTag, "remove", "a_m.txt", "a.txt"}, // the dot at index 3
        {RemoveNameTag, "remove", "_m.txt", "_m.txt"}, // the dot at index 2
        {RemoveNameTag, "remove", "name.txt", "name.txt"},
        {RemoveNameTag, "remove", "name_mx.txt", "name_mx.txt"},
        {RemoveNameTag, "remove", "\\opt\\v_1.0\\x_m", "\\opt\\v_1.0\\x_m"},
        {RemoveNameTag, "remove", "\\scen\\rivers_m.txt", "\\scen\\rivers.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fnName) + " " + c.in);
        char buf[64];
        // The helpers edit the name in place, so each case is copied out of its string literal,
        // which must not be written to.
        std::strcpy(buf, c.in);
        c.fn(buf);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST(FileNames, InsertNameTag)
{
    struct Case {
        const char* in;
        const char* tag;
        size_t capacity;
        const char* out;
    };
    // The capacity includes the NUL: "name_u.txt" has 10 characters and needs 11 bytes. When the
    // result does not fit, or the name has no extension to put the tag before, the name stays
    // unchanged.
    const Case cases[] = {
        {"name.txt", "_u", 64, "name_u.txt"}, {"a.b.scn", "_m", 64, "a.b_m.scn"},
        {"noext", "_u", 64, "noext"},         {"\\v1.0\\noext", "_u", 64, "\\v1.0\\noext"},
        {"name.txt", "_", 64, "name.txt"},    // a tag of one character is not a tag
        {"name.txt", "_u", 11, "name_u.txt"}, // exactly fits with its NUL
        {"name.txt", "_u", 10, "name.txt"},   // one byte short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char buf[64];
        std::strcpy(buf, c.in);
        InsertNameTag(buf, c.tag, c.capacity);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST(FileNames, ReplaceWithLanguageExtension)
{
    char buf[64] = "rivers.scn";
    ReplaceWithLanguageExtension(buf);
    EXPECT_STREQ(buf, "rivers.txt");
    gLanguage = LANGUAGE_GERMAN;
    std::strcpy(buf, "rivers_m.scn");
    // Just the extension changes; the "_m" tag stays. A name without an extension, like "rivers"
    // below, gets one appended, so the buffer needs room for it to grow.
    ReplaceWithLanguageExtension(buf);
    EXPECT_STREQ(buf, "rivers_m.deu");
    gLanguage = LANGUAGE_FRENCH;
    std::strcpy(buf, "rivers");
    ReplaceWithLanguageExtension(buf);
    EXPECT_STREQ(buf, "rivers.fra");
    // This test does not use the Files fixture, so it has to set the language back itself.
    gLanguage = LANGUAGE_ENGLISH;
}

TEST(FileNames, GetFileNamePart)
{
    char out[16];
    EXPECT_EQ(GetFileNamePart("C:\\games\\map\\alps.map", out, sizeof out), 1);
    EXPECT_STREQ(out, "alps.map");
    EXPECT_EQ(GetFileNamePart("alps.map", out, sizeof out), 1);
    EXPECT_STREQ(out, "alps.map");
    EXPECT_EQ(GetFileNamePart("/host/form/alps.map", out, sizeof out), 1);
    EXPECT_STREQ(out, "alps.map");
    // A path that ends in a separator has an empty name part, and that counts as success. Callers
    // that need a real name must check for the empty string as well as the result.
    EXPECT_EQ(GetFileNamePart("map\\", out, sizeof out), 1);
    EXPECT_STREQ(out, "");
    // A name part that does not fit is refused, never cut (a cut name is another file).
    EXPECT_EQ(GetFileNamePart("x\\abcdefghijklmnop", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    // The buffer holds 16 bytes. The 15 letters a to o and a NUL fill it exactly, while the 16
    // letters a to p above would need 17.
    EXPECT_EQ(GetFileNamePart("x\\abcdefghijklmno", out, sizeof out), 1);
    EXPECT_EQ(GetFileNamePart(nullptr, out, sizeof out), 0);
    EXPECT_EQ(GetFileNamePart("a", nullptr, 4), 0);
}

TEST(FileNames, IsBareFileName)
{
    struct Case {
        const char* name;
        bool bare;
    };
    // A bare name is not empty and holds no slash, backslash, colon or "..", so joined to a folder
    // it stays in that folder. The two dots are refused anywhere, even in "x..scn", while single
    // dots, spaces and underscores are allowed.
    const Case cases[] = {
        {"desert.scn", true}, {"my map_1.map", true}, {"", false},
        {"..", false},        {"..\\x.scn", false},   {"a\\b.scn", false},
        {"a/b.scn", false},   {"C:x.scn", false},     {"x..scn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBareFileName(c.name), c.bare);
    }
    EXPECT_FALSE(IsBareFileName(nullptr));
}

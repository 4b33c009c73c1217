// The contract of the kernel-services layer: game paths in Windows form, names matched
// without regard to case, the user folder laid over the program folder, writes that
// commit only whole, folder listings by pattern, optical discs as drive letters.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/InstanceLock.h"
#include "platform/Kernel.h"
#include "platform/KernelHooks.h"
#include "support/TestSupport.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string ReadAll(const std::string& gamePath)
{
    KFile f = KernelOpenRead(gamePath.c_str());
    if (f == KFILE_NONE) return "<none>";
    std::string out;
    char buf[256];
    long n;
    while ((n = KernelRead(f, buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    KernelCloseFile(f);
    return out;
}

bool WriteAll(const std::string& gamePath, const std::string& text)
{
    KFile f = KernelCreate(gamePath.c_str());
    if (f == KFILE_NONE) return false;
    if (!KernelWrite(f, text.data(), text.size())) {
        KernelAbandonFile(f);
        return false;
    }
    return KernelCloseFile(f);
}

std::vector<std::string> Names(const std::vector<KFolderMatch>& matches)
{
    std::vector<std::string> out;
    for (const KFolderMatch& m : matches)
        out.push_back(m.name);
    return out;
}

// The names of the files in a folder and those under it, sorted.
std::vector<std::string> FileNamesUnder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs what in a child that has a few seconds for it: true when it returned true in
// time, false when it returned false, crashed or hung on the way.
template <typename Fn> bool DoneInTime(Fn what)
{
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        alarm(5);
        _exit(what() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What can stand in a file's place and must never be waited on or written through.
struct Stand_in {
    const char* kind;
    const char* reasonWord; // a word the reason must hold
};
constexpr Stand_in kStandIns[] = {
    {"fifo", "pipe"},
    {"folder", "folder"},
    {"device", "device"}, // a link to /dev/zero: reads would never end
};

void MakeStandIn(const std::string& host, const std::string& kind)
{
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    if (kind == "fifo") {
        ASSERT_EQ(mkfifo(host.c_str(), 0644), 0);
    }
    if (kind == "folder") {
        ASSERT_TRUE(std::filesystem::create_directory(host));
    }
    if (kind == "device") {
        ASSERT_EQ(symlink("/dev/zero", host.c_str()), 0);
    }
}

// The game form of the program folder ("\tmp\...\").
std::string ProgramGameDir()
{
    return GamePath(KernelProgramDir());
}

class Kernel : public ::testing::Test {
  protected:
    void SetUp() override { KernelSetOpticalDrives({}); }
    void TearDown() override { KernelSetOpticalDrives({}); }
    TestFolders folders;
};

} // namespace

TEST_F(Kernel, ModulePathIsInTheProgramFolderInGameForm)
{
    char path[512];
    ASSERT_TRUE(KernelModulePath(path, sizeof path));
    std::string s = path;
    ASSERT_EQ(s.find('/'), std::string::npos);
    EXPECT_EQ(s.substr(0, s.rfind('\\') + 1), ProgramGameDir());

    char tiny[4];
    EXPECT_FALSE(KernelModulePath(tiny, sizeof tiny));
}

TEST_F(Kernel, ComponentsMatchWithoutRegardToCase)
{
    folders.program.write("Scenario/Desert.SCN", std::string("sand"));
    EXPECT_EQ(ReadAll(ProgramGameDir() + "scenario\\desert.scn"), "sand");
    EXPECT_EQ(ReadAll(ProgramGameDir() + "SCENARIO\\DESERT.scn"), "sand");
    // A relative name stands in the program folder.
    EXPECT_EQ(ReadAll("scenario\\DESERT.SCN"), "sand");
    EXPECT_EQ(ReadAll(ProgramGameDir() + "scenario\\missing.scn"), "<none>");
    // A folder is not a file.
    EXPECT_EQ(KernelOpenRead((ProgramGameDir() + "scenario").c_str()), KFILE_NONE);
}

TEST_F(Kernel, WritesLandInTheUserFolderAndAreReadBackFirst)
{
    folders.program.write("save/game1.sav", std::string("installed"));
    std::string path = ProgramGameDir() + "SAVE\\game1.sav";
    EXPECT_EQ(ReadAll(path), "installed");

    ASSERT_TRUE(WriteAll(path, "mine"));
    EXPECT_EQ(ReadAll(path), "mine");
    EXPECT_EQ(folders.program.read("save/game1.sav"), Bytes("installed"));
    // The user folder had no "save" yet; it was made with the name as the game gave it,
    // and a later lookup in another case still finds it.
    EXPECT_EQ(folders.user.read("SAVE/game1.sav"), Bytes("mine"));
    EXPECT_EQ(ReadAll(ProgramGameDir() + "save\\GAME1.SAV"), "mine");

    // The installed copy stays reachable by name, so a reader can tell which it read.
    EXPECT_EQ(KernelResolveRead(path.c_str()), folders.user.path() + "SAVE/game1.sav");
    EXPECT_EQ(KernelResolveProgramCopy(path.c_str()), folders.program.path() + "save/game1.sav");
    EXPECT_EQ(KernelResolveProgramCopy("Z:\\save\\game1.sav"), "");

    // Deleting removes only what the game wrote; the installed copy shows again.
    EXPECT_TRUE(KernelDeleteFile(path.c_str()));
    EXPECT_EQ(ReadAll(path), "installed");
    EXPECT_EQ(KernelResolveRead(path.c_str()), KernelResolveProgramCopy(path.c_str()));
    EXPECT_FALSE(KernelDeleteFile(path.c_str()));
}

TEST_F(Kernel, CreatedBytesReachThePathOnlyWhenCommitted)
{
    std::string path = ProgramGameDir() + "high.scr";
    ASSERT_TRUE(WriteAll(path, "old"));

    KFile f = KernelCreate(path.c_str());
    ASSERT_NE(f, KFILE_NONE);
    ASSERT_TRUE(KernelWrite(f, "new", 3));
    EXPECT_EQ(ReadAll(path), "old"); // still the old file while the new one is written
    KernelAbandonFile(f);
    EXPECT_EQ(ReadAll(path), "old");

    f = KernelCreate(path.c_str());
    ASSERT_TRUE(KernelWrite(f, "newer", 5));
    EXPECT_TRUE(KernelCloseFile(f));
    EXPECT_EQ(ReadAll(path), "newer");

    // Neither the abandoned nor the committed write leaves a temporary file behind.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folders.user.path()))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"high.scr"});
}

TEST_F(Kernel, FilesCommittedAsASetAllReplaceTheirOldFilesOrNoneDoes)
{
    const std::string a = ProgramGameDir() + "set.scn", b = ProgramGameDir() + "set_m.txt";
    ASSERT_TRUE(WriteAll(a, "old a"));
    ASSERT_TRUE(WriteAll(b, "old b"));

    // Nothing of a set shows while it is written, even a member already complete.
    KFile files[2] = {KernelCreate(a.c_str()), KernelCreate(b.c_str())};
    ASSERT_NE(files[0], KFILE_NONE);
    ASSERT_NE(files[1], KFILE_NONE);
    ASSERT_TRUE(KernelWrite(files[0], "new a", 5));
    ASSERT_TRUE(KernelWrite(files[1], "new b", 5));
    EXPECT_EQ(ReadAll(a), "old a");
    EXPECT_TRUE(KernelCommitFiles(files, 2));
    EXPECT_EQ(ReadAll(a), "new a");
    EXPECT_EQ(ReadAll(b), "new b");
    EXPECT_EQ(KernelWrite(files[0], "x", 1), false) << "committing closes the handles";

    // One member whose write failed: the other, complete, must not be put in place.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    files[0] = KernelCreate(a.c_str());
    files[1] = KernelCreate(b.c_str());
    ASSERT_TRUE(KernelWrite(files[0], "newer a", 7));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<char> big(4096, 'x');
    const bool wrote = KernelWrite(files[1], big.data(), big.size());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(KernelCommitFiles(files, 2));
    EXPECT_EQ(ReadAll(a), "new a");
    EXPECT_EQ(ReadAll(b), "new b");

    // A handle opened for reading is no member of a set; nothing is put in place.
    folders.program.write("plain.txt", std::string("read only"));
    files[0] = KernelCreate(a.c_str());
    files[1] = KernelOpenRead("plain.txt");
    ASSERT_TRUE(KernelWrite(files[0], "newest a", 8));
    EXPECT_FALSE(KernelCommitFiles(files, 2));
    EXPECT_EQ(ReadAll(a), "new a");

    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folders.user.path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"set.scn", "set_m.txt"}))
        << "no temporary file stays";
}

// A set of four files killed at every step of its commit: before its journal is
// written the old set stays whole; from then on the next start finishes the set, so
// the new one stands whole. Nothing of ours is left behind either way.
TEST_F(Kernel, ASetKilledAtAnyRenameIsFinishedOrKeptWholeAtTheNextStart)
{
    const char* names[4] = {"scenario\\set.scn", "scenario\\set_m.txt", "scenario\\set_u.txt",
                            "scenario\\set.ply"};
    auto all = [&](const std::string& what) {
        for (int i = 0; i < 4; ++i)
            if (ReadAll(ProgramGameDir() + names[i]) != what + std::to_string(i)) return false;
        return true;
    };
    static int sKillAt;
    for (int step = -1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(WriteAll(ProgramGameDir() + names[i], "old" + std::to_string(i)));
        sKillAt = step;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            gKernelHooks.commitStep = [](int at) {
                if (at == sKillAt) _exit(7);
            };
            KFile files[4];
            for (int i = 0; i < 4; ++i) {
                files[i] = KernelCreate((ProgramGameDir() + names[i]).c_str());
                const std::string text = "new" + std::to_string(i);
                if (!KernelWrite(files[i], text.data(), text.size())) _exit(1);
            }
            KernelCommitFiles(files, 4);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 7) << "killed at the step";
        if (step >= 1 && step < 4) {
            EXPECT_FALSE(all("old") || all("new")) << "a mixed set";
        }

        // The next start.
        KernelFinishPendingCommit();
        KernelRemoveStaleTemps();
        if (step < 0)
            EXPECT_TRUE(all("old"));
        else
            EXPECT_TRUE(all("new"));
        EXPECT_EQ(FileNamesUnder(folders.user.path()),
                  (std::vector<std::string>{"set.ply", "set.scn", "set_m.txt", "set_u.txt"}));
    }
}

// A journal is outside input: one naming a file that is no temporary file of the
// file it is to replace puts nothing in place.
TEST_F(Kernel, AJournalNamingOtherFilesIsIgnored)
{
    folders.user.write("victim.txt", std::string("keep me"));
    folders.user.write("intruder.txt", std::string("not ours"));
    const std::string journal = folders.user.path() + "intruder.txt" + std::string(1, '\0') +
                                folders.user.path() + "victim.txt" + std::string(1, '\0');
    folders.user.write("commit.vhjournal", journal);
    EXPECT_EQ(KernelFinishPendingCommit(), 0);
    EXPECT_EQ(ReadAll(ProgramGameDir() + "victim.txt"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(folders.user.path() + "commit.vhjournal"));
}

// Journals no commit of this layer writes: each is set aside with a line on standard
// error, renames nothing, and the next start meets it no more.
TEST_F(Kernel, ADamagedOrForeignJournalIsSetAsideAndRenamesNothing)
{
    const std::string user = folders.user.path();
    TempDir outside;
    const std::string nul(1, '\0');
    auto pair = [&](const std::string& final) {
        return final + ".vhtmpAAAAAA" + nul + final + nul;
    };
    std::filesystem::create_directories(user + "save");
    ASSERT_EQ(symlink(outside.path().c_str(), (user + "save/away").c_str()), 0);
    struct Case {
        const char* why;
        std::string bytes;
        const std::string victim; // the host file the journal would replace
    };
    const Case cases[] = {
        {"outside every folder of the game", pair(outside.path() + "victim.txt"),
         outside.path() + "victim.txt"},
        {"out of the user folder by ..",
         pair(user + "save/../../" +
              std::filesystem::path(outside.path()).parent_path().filename().string() +
              "/victim.txt"),
         outside.path() + "victim.txt"},
        {"out through a link in the user folder", pair(user + "save/away/victim.txt"),
         outside.path() + "victim.txt"},
        {"a name without its NUL", pair(user + "victim.txt") + "dangling", user + "victim.txt"},
        {"an odd number of names", pair(user + "victim.txt") + user + "x" + nul,
         user + "victim.txt"},
        {"an empty name", nul + nul, user + "victim.txt"},
        {"nothing at all", "", user + "victim.txt"},
        {"a name longer than a path", pair(user + std::string(5000, 'n')), user + "victim.txt"},
        {"more pairs than a set holds",
         [&] {
             std::string b;
             for (int i = 0; i < 9; ++i)
                 b += pair(user + "victim.txt");
             return b;
         }(),
         user + "victim.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::create_directories(std::filesystem::path(c.victim).parent_path());
        ASSERT_TRUE(KernelWriteHostFile(c.victim, "keep me", 7));
        ASSERT_TRUE(KernelWriteHostFile(c.victim + ".vhtmpAAAAAA", "evil", 4));
        ASSERT_TRUE(KernelWriteHostFile(outside.path() + "victim.txt.vhtmpAAAAAA", "evil", 4));
        ASSERT_TRUE(KernelWriteHostFile(user + "commit.vhjournal", c.bytes.data(), c.bytes.size()));
        testing::internal::CaptureStderr();
        EXPECT_EQ(KernelFinishPendingCommit(), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        std::vector<uint8_t> kept;
        ASSERT_TRUE(KernelReadHostFile(c.victim, kept));
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
        EXPECT_FALSE(std::filesystem::exists(user + "commit.vhjournal"));
        EXPECT_TRUE(std::filesystem::exists(user + "commit.vhjournal.bad"));
        EXPECT_NE(said.find("commit.vhjournal"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// A set's new file whose place a folder took since the kill: the start keeps it beside,
// under its name with ".new", and says which file and why; the rest of the set is put
// in place.
TEST_F(Kernel, ANewFileWhosePlaceIsAFolderIsKeptAndTold)
{
    const std::string user = folders.user.path();
    std::filesystem::create_directories(user + "save/game.sav");
    ASSERT_TRUE(KernelWriteHostFile(user + "save/game.sav.vhtmpAAAAAA", "new game", 8));
    ASSERT_TRUE(KernelWriteHostFile(user + "save/game.txt.vhtmpBBBBBB", "new text", 8));
    const std::string nul(1, '\0');
    const std::string journal = user + "save/game.sav.vhtmpAAAAAA" + nul + user + "save/game.sav" +
                                nul + user + "save/game.txt.vhtmpBBBBBB" + nul + user +
                                "save/game.txt" + nul;
    ASSERT_TRUE(KernelWriteHostFile(user + "commit.vhjournal", journal.data(), journal.size()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(KernelFinishPendingCommit(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    KernelRemoveStaleTemps();
    EXPECT_NE(said.find(user +
                        "save/game.sav cannot be put in place (a folder stands in its "
                        "place); the new file is kept as " +
                        user + "save/game.sav.new"),
              std::string::npos)
        << said;
    std::vector<uint8_t> kept, placed;
    ASSERT_TRUE(KernelReadHostFile(user + "save/game.sav.new", kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "new game");
    ASSERT_TRUE(KernelReadHostFile(user + "save/game.txt", placed));
    EXPECT_EQ(std::string(placed.begin(), placed.end()), "new text");
    EXPECT_TRUE(std::filesystem::is_directory(user + "save/game.sav")) << "the folder stays";
    EXPECT_FALSE(std::filesystem::exists(user + "commit.vhjournal"));
}

// A journal of any size is judged by its size first: a huge one is set aside at once
// and start-up goes on (it used to be read whole and split into one string per NUL).
TEST_F(Kernel, AJournalLargerThanAnySetIsSetAsideUnread)
{
    const std::string journal = folders.user.path() + "commit.vhjournal";
    {
        FILE* f = std::fopen(journal.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // 1 GB of NULs, sparse on disk.
    ASSERT_EQ(truncate(journal.c_str(), 1ll << 30), 0);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(DoneInTime([] { return KernelFinishPendingCommit() == 0; }));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_TRUE(std::filesystem::exists(journal + ".bad"));
    EXPECT_NE(said.find("larger"), std::string::npos) << said;
}

// A FIFO, a folder or a device named like a game file is refused at once, by every
// way the game reads or maps a file and by a create, with its reason.
TEST_F(Kernel, AFifoAFolderOrADeviceInAFilesPlaceIsRefusedAtOnce)
{
    for (const Stand_in& s : kStandIns) {
        SCOPED_TRACE(s.kind);
        TestFolders own;
        const std::string host = own.user.path() + "corvex.dat";
        MakeStandIn(host, s.kind);
        auto refused = [&](bool failed) {
            return failed && std::strstr(KernelLastError(), s.reasonWord) != nullptr;
        };
        EXPECT_TRUE(
            DoneInTime([&] { return refused(KernelOpenRead("corvex.dat") == KFILE_NONE); }));
        EXPECT_TRUE(DoneInTime([&] {
            KMapping m;
            return refused(!KernelMapFile("corvex.dat", m));
        }));
        EXPECT_TRUE(DoneInTime([&] {
            std::vector<uint8_t> bytes;
            return refused(!KernelReadHostFile(host, bytes));
        }));
        // What the font and music libraries are asked before they open a file.
        EXPECT_TRUE(refused(!KernelIsRegularFile(host)));
        // A link in its place is replaced by the commit, never written through, so only
        // what is no link is refused here.
        if (std::string(s.kind) != "device") {
            EXPECT_TRUE(
                DoneInTime([&] { return refused(KernelCreate("corvex.dat") == KFILE_NONE); }));
        }
    }
}

// The lock file is never followed through a link: its note would overwrite whatever
// the link points at.
TEST_F(Kernel, TheLockFileIsNotFollowedThroughALink)
{
    TempDir outside;
    outside.write("precious.txt", std::string("keep me"));
    const std::string lock = folders.user.path() + INSTANCE_LOCK_FILE;
    ASSERT_EQ(symlink(outside.file("precious.txt").c_str(), lock.c_str()), 0);
    long holder = 0;
    EXPECT_TRUE(
        DoneInTime([&] { return KernelLockInstance(&holder) == INSTANCE_LOCK_UNAVAILABLE; }));
    const auto kept = outside.read("precious.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");

    // A FIFO in its place does not hold start-up either.
    ASSERT_EQ(unlink(lock.c_str()), 0);
    ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0);
    EXPECT_TRUE(
        DoneInTime([&] { return KernelLockInstance(&holder) == INSTANCE_LOCK_UNAVAILABLE; }));
}

TEST_F(Kernel, StartUpRemovesTheTemporaryFilesKilledSavesLeftInTheUserFolder)
{
    folders.user.write("save/game.sav.vhtmpAb12Cd", std::string("half a save"));
    folders.user.write("scenario/mine.scn.vhtmpQwErTy", std::string("half a scenario"));
    folders.user.write("settings.cfg.vhtmpZZZZZZ", std::string("half the settings"));
    folders.user.write("save/game.sav.vhtmpshort", std::string("not a temporary name"));
    folders.user.write("save/keep.sav", std::string("a save"));
    // A temporary file this run still writes stays.
    KFile pending = KernelCreate((ProgramGameDir() + "save\\new.sav").c_str());
    ASSERT_NE(pending, KFILE_NONE);
    EXPECT_EQ(KernelRemoveStaleTemps(), 3);
    EXPECT_TRUE(KernelWrite(pending, "mine", 4));
    EXPECT_TRUE(KernelCloseFile(pending));
    EXPECT_EQ(FileNamesUnder(folders.user.path()),
              (std::vector<std::string>{"game.sav.vhtmpshort", "keep.sav", "new.sav"}));
}

// A FIFO or a device named like a game file would block an open for reading; only a
// regular file opens.
TEST_F(Kernel, OnlyARegularFileOpensForReading)
{
    const std::string fifo = folders.user.path() + "pipe.cfg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(KernelOpenRead((ProgramGameDir() + "pipe.cfg").c_str()), KFILE_NONE);
    folders.user.write("plain.cfg", std::string("x"));
    const KFile f = KernelOpenRead((ProgramGameDir() + "plain.cfg").c_str());
    ASSERT_NE(f, KFILE_NONE);
    char c = 0;
    EXPECT_EQ(KernelRead(f, &c, 1), 1); // reading works as before
    KernelCloseFile(f);
}

TEST_F(Kernel, CreatingAFileRemovesTheTemporaryFilesAKilledRunLeft)
{
    const std::string path = ProgramGameDir() + "save\\game.sav";
    folders.user.write("save/game.sav.vhtmpAb12Cd", std::string("half a save"));
    folders.user.write("save/game.sav.vhtmpZZZZZZ", std::string("another half"));
    // Temporary files of other names, and files that only look alike, are not this
    // file's leftovers.
    folders.user.write("save/other.sav.vhtmpAb12Cd", std::string("other"));
    folders.user.write("save/game.sav.vhtmpshort", std::string("not a temporary name"));

    // A set still being written in this run keeps its temporary file.
    KFile pending = KernelCreate(path.c_str());
    ASSERT_NE(pending, KFILE_NONE);
    ASSERT_TRUE(WriteAll(path, "whole save"));
    EXPECT_TRUE(KernelWrite(pending, "still mine", 10));
    EXPECT_TRUE(KernelCloseFile(pending));
    EXPECT_EQ(ReadAll(path), "still mine");

    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folders.user.path() + "save"))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"game.sav", "game.sav.vhtmpshort",
                                              "other.sav.vhtmpAb12Cd"}));
}

TEST_F(Kernel, AFailedWriteKeepsTheOldFile)
{
    std::string path = ProgramGameDir() + "equip97.eqp";
    ASSERT_TRUE(WriteAll(path, "good catalogue"));

    // A file size limit makes the kernel refuse the write, as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    KFile f = KernelCreate(path.c_str());
    std::vector<char> big(4096, 'x');
    bool wrote = f != KFILE_NONE && KernelWrite(f, big.data(), big.size());
    bool committed = f != KFILE_NONE && KernelCloseFile(f);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(wrote);
    EXPECT_FALSE(committed);
    EXPECT_EQ(ReadAll(path), "good catalogue");
}

TEST_F(Kernel, CreateFailsWhereNoFileCanBe)
{
    folders.user.write("blocker", std::string("a file, not a folder"));
    EXPECT_EQ(KernelCreate((ProgramGameDir() + "blocker\\x.sav").c_str()), KFILE_NONE);
    EXPECT_EQ(KernelCreate(""), KFILE_NONE);
    EXPECT_EQ(KernelCreate(nullptr), KFILE_NONE);
    // An existing folder cannot be replaced by a file: it is refused before a byte is
    // written, and the folder stays.
    std::filesystem::create_directories(folders.user.path() + "save");
    EXPECT_EQ(KernelCreate((ProgramGameDir() + "save").c_str()), KFILE_NONE);
    EXPECT_TRUE(std::filesystem::is_directory(folders.user.path() + "save"));
}

TEST_F(Kernel, HandlesOutsideTheTableAreRefused)
{
    char buf[4];
    EXPECT_EQ(KernelRead(KFILE_NONE, buf, 4), -1);
    EXPECT_EQ(KernelRead(12345, buf, 4), -1);
    EXPECT_FALSE(KernelWrite(KFILE_NONE, buf, 4));
    EXPECT_EQ(KernelFileSize(KFILE_NONE), -1);
    EXPECT_FALSE(KernelCloseFile(KFILE_NONE));

    folders.program.write("a.txt", std::string("abc"));
    KFile f = KernelOpenRead("a.txt");
    ASSERT_NE(f, KFILE_NONE);
    EXPECT_EQ(KernelFileSize(f), 3);
    EXPECT_TRUE(KernelCloseFile(f));
    EXPECT_EQ(KernelRead(f, buf, 4), -1); // closed
}

TEST_F(Kernel, ListingByPattern)
{
    folders.program.write("save/b.sav", std::string("1"));
    folders.program.write("save/A.SAV", std::string("22"));
    folders.program.write("save/c.csv", std::string("3"));
    folders.program.write("save/noext", std::string("4"));
    folders.program.write("save/sub/x", std::string("5"));
    folders.user.write("save/a.sav", std::string("mine"));
    folders.user.write("save/d.sav", std::string("6"));
    folders.user.write("save/e.sav.vhtmpAbC123", std::string("half written"));

    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        // The user copy of "a.sav" hides the installed "A.SAV"; names sort without case.
        {"save\\*.sav", {"a.sav", "b.sav", "d.sav"}},
        {"save\\*.SAV", {"a.sav", "b.sav", "d.sav"}},
        {"save\\?.csv", {"c.csv"}},
        {"save\\*.*", {"a.sav", "b.sav", "c.csv", "d.sav", "noext", "sub"}},
        {"save\\noext.*", {"noext"}},
        {"save\\*.bnk", {}},
        {"nofolder\\*.*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Names(KernelFindFiles((ProgramGameDir() + c.pattern).c_str())), c.names);
    }

    auto all = KernelFindFiles((ProgramGameDir() + "SAVE\\*.*").c_str());
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].size, 4u); // the user's a.sav
    EXPECT_EQ(all[0].attributes & KFILE_ATTR_FOLDER, 0u);
    EXPECT_EQ(all[5].name, "sub");
    EXPECT_EQ(all[5].attributes & KFILE_ATTR_FOLDER, KFILE_ATTR_FOLDER);
    EXPECT_TRUE(all[0].hasTime);
    EXPECT_GE(all[0].year, 2020);
    EXPECT_TRUE(all[0].month >= 1 && all[0].month <= 12);
}

TEST_F(Kernel, OpticalDiscsAreDriveLettersFromD)
{
    TempDir disc1, disc2;
    disc2.write("cine/intro.mov", std::string("movie"));
    KernelSetOpticalDrives({disc1.path(), disc2.path()});

    struct Case {
        char letter;
        KDriveType type;
    };
    const Case cases[] = {{'A', KDRIVE_NONE},  {'C', KDRIVE_FIXED}, {'D', KDRIVE_CDROM},
                          {'e', KDRIVE_CDROM}, {'F', KDRIVE_NONE},  {'Z', KDRIVE_NONE},
                          {'[', KDRIVE_NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(KernelDriveType(c.letter), c.type);
    }
    EXPECT_EQ(ReadAll("E:\\CINE\\Intro.mov"), "movie");
    EXPECT_EQ(ReadAll("D:\\cine\\intro.mov"), "<none>");
    EXPECT_EQ(ReadAll("F:\\cine\\intro.mov"), "<none>");
    EXPECT_EQ(Names(KernelFindFiles("e:\\cine\\*.*")), std::vector<std::string>{"intro.mov"});
    EXPECT_TRUE(KernelFindFiles("A:\\*.*").empty());

    // C, where a machine without a disc looks for the media folders, and a letter
    // without a disc are no folders of the host: the root's files and folders are
    // neither found, listed nor written.
    for (const char* drive : {"C:", "c:", "F:"}) {
        SCOPED_TRACE(drive);
        const std::string d = drive;
        EXPECT_EQ(ReadAll(d + "\\etc\\hostname"), "<none>");
        EXPECT_FALSE(KernelFileExists((d + "\\etc").c_str()));
        EXPECT_TRUE(KernelFindFiles((d + "\\*.*").c_str()).empty());
        EXPECT_TRUE(KernelFindFiles((d + "\\etc\\*.*").c_str()).empty());
        EXPECT_EQ(KernelCreate((d + "\\varnholt-test-file").c_str()), KFILE_NONE);
        KMapping m;
        EXPECT_FALSE(KernelMapFile((d + "\\etc\\hostname").c_str(), m));
    }
    EXPECT_FALSE(std::filesystem::exists("/varnholt-test-file"));
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-drive"));
}

TEST_F(Kernel, MappingReadsTheWholeFileAndRefusesAnEmptyOne)
{
    folders.program.write("corvex.dat", std::string("archive bytes"));
    folders.program.write("empty.dat", std::string());
    KMapping m;
    ASSERT_TRUE(KernelMapFile("CORVEX.DAT", m));
    ASSERT_EQ(m.size, 13u);
    EXPECT_EQ(std::memcmp(m.data, "archive bytes", 13), 0);
    KernelUnmapFile(m);
    EXPECT_EQ(m.data, nullptr);
    EXPECT_FALSE(KernelMapFile("empty.dat", m));
    EXPECT_FALSE(KernelMapFile("missing.dat", m));
}

TEST_F(Kernel, HostWritesGoThroughATemporaryFile)
{
    std::string host = folders.user.file("deep/folder/out.bin");
    ASSERT_TRUE(KernelWriteHostFile(host, "abc", 3));
    std::vector<uint8_t> back;
    ASSERT_TRUE(KernelReadHostFile(host, back));
    EXPECT_EQ(back, Bytes("abc"));
    ASSERT_TRUE(KernelWriteHostFile(host, "de", 2));
    ASSERT_TRUE(KernelReadHostFile(host, back));
    EXPECT_EQ(back, Bytes("de"));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folders.user.path() + "deep/folder"),
                      std::filesystem::directory_iterator()),
        1);
}

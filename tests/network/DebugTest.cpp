// Diagnostics: the log file, the result names, the network trace gate and long texts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/DirectDraw.h"
#include "ground/Debug.h"
#include "network/Mplay.h"
#include "rules/Random.h"
#include "support/TestSupport.h"

namespace {

class DebugLogFile : public ::testing::Test {
  protected:
    void SetUp() override { saved = gDebugTrace; }
    void TearDown() override
    {
        CloseDebugLog();
        gDebugTrace = saved;
        gNetworkGame = 0;
    }
    std::string Log() const
    {
        const auto b = dir.read("varnholt.log");
        return std::string(b.begin(), b.end());
    }
    bool saved = false;
    TestFolders dir_; // the user folder the default log goes to
    const TempDir& dir = dir_.user;
};

TEST_F(DebugLogFile, OutputErrorNamesResults)
{
    ASSERT_TRUE(OpenDebugLog());
    OutputError(DDERR_SURFACELOST, 12, "Draw.cpp");
    OutputError(12345, 7, "Init.cpp");
    EXPECT_EQ(Log(), "OutputError : DDERR_SURFACELOST\n at 12 from Draw.cpp"
                     "OutputError : Confused = 12345  at 7 from Init.cpp");
}

TEST_F(DebugLogFile, OverlongTextIsCutNotOverrun)
{
    ASSERT_TRUE(OpenDebugLog());
    const std::string big(5000, 'x');
    DebugPrintf("%s", big.c_str());
    EXPECT_EQ(Log(), std::string(1500, 'x'));
}

TEST_F(DebugLogFile, UnwritableLogStillLeavesTheSinksWorking)
{
    EXPECT_FALSE(OpenDebugLog(dir.path() + "missing/folder/varnholt.log"));
    DebugPrintf("to standard error only\n");
    ShowDebugMessage("too many objects on map %s", "\n");
    EXPECT_EQ(gLastDebugMessage, "too many objects on map \n");
}

// A link in the log's place is not followed (its target would be emptied and
// overwritten), and a FIFO there does not hold start-up: both are refused with their
// reason on standard error.
TEST_F(DebugLogFile, ALinkOrAFifoInTheLogsPlaceIsRefused)
{
    TempDir outside;
    outside.write("precious.txt", std::string("keep me"));
    ASSERT_EQ(symlink(outside.file("precious.txt").c_str(), dir.file("varnholt.log").c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenDebugLog());
    DebugPrintf("never in the target\n");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("link"), std::string::npos);
    const auto kept = outside.read("precious.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");

    ASSERT_EQ(unlink(dir.file("varnholt.log").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("varnholt.log").c_str(), 0644), 0);
    // In a child with a few seconds for it: an open that waits for a reader never ends.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        _exit(OpenDebugLog() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused at once";
}

TEST_F(DebugLogFile, StartsAfreshAndHoldsEverySink)
{
    dir.write("varnholt.log", std::string("left from the last run\n"));
    gDebugTrace = false; // as a run without VARNHOLT_TRACE starts
    ASSERT_TRUE(OpenDebugLog());
    // The log takes the diagnostics; the terminal stays quiet for what a user must act on.
    testing::internal::CaptureStderr();
    DebugPrintf("ERROR : %s %d\n", "one", 1);
    DebugLog("two\n");
    DebugOutput("three\n");
    NetLog(0, "not a network game\n");
    gNetworkGame = 1;
    NetLog(1, "skipped\n");
    NetLog(0, "net %d\n", 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Log(), "ERROR : one 1\ntwo\nthree\nnet 4\n");
}

} // namespace

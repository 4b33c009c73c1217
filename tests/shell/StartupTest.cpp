// Covers Src/shell/Start.cpp and Src/shell/Init.cpp (the program run whole).
// The program run whole on the null platform: start-up, the start screens walked as a
// player walks them, the orderly quit, start-up failures and a second copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "data/ArchiveWriter.h"
#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/InterfaceShapes.h"
#include "engine/MapLoad.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "platform/InstanceLock.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "shell/Kolvar97.h"
#include "shell/Mainmenu.h"
#include "shell/Settings.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// The centre of start-menu button i, and of an e-mail menu entry.
int ButtonX(int i)
{
    return 370 + 38 * i + 12;
}
constexpr int BUTTON_Y = 555;
constexpr int QUIT = 9;
constexpr int EMAIL = 3;

uint16_t Pixel(int x, int y)
{
    return gBackSurface->row(y)[x];
}

// Pixels of a text colour in an element's rectangle of the back buffer.
int TextPixelsIn(int element, int colour)
{
    const ScreenElement& e = gScreenElements[element];
    const uint16_t ink = TextColourToPixel16(colour);
    int n = 0;
    for (int y = e.y1; y <= e.y2; ++y)
        for (int x = e.x1; x <= e.x2; ++x)
            if (Pixel(x, y) == ink) ++n;
    return n;
}

} // namespace

TEST(Startup, WalksTheStartScreensAndQuitsInOrder)
{
    HeadlessPlayer player(TestName());
    int16_t modeAfterEmail = 0, modeAfterCancel = 0, modeOnPage = 0, modeAfterPage = 0;
    bool okGreyed = false, newSelected = false, startFlagsCleared = false;
    int emptyInk = -1, neighbourInk = -1;
    uint8_t emailFlag = 0;
    bool helpShown = false;
    player.Wait(2)
        .Capture("start-menu")
        .Do([&] {
            EXPECT_EQ(gGameMode, MODE_START_MENU);
            // Every button leads to its screen, the network game's set-up included.
            EXPECT_TRUE(gMainMenuButtons[0].flags & HOTSPOT_ACTIVE);
            EXPECT_TRUE(gMainMenuButtons[1].flags & HOTSPOT_ACTIVE);
            EXPECT_TRUE(gMainMenuButtons[2].flags & HOTSPOT_ACTIVE);
            EXPECT_FALSE(gMainMenuButtons[2].flags & HOTSPOT_INACTIVE);
            EXPECT_TRUE(gMainMenuButtons[EMAIL].flags & HOTSPOT_ACTIVE);
            EXPECT_TRUE(gMainMenuButtons[QUIT].flags & HOTSPOT_ACTIVE);
            // The start music: the credits track, started once the loop begins.
            EXPECT_EQ(gMusicTrack, 2);
            EXPECT_TRUE(player.platform().audio.musicPlaying);
            EXPECT_NE(player.platform().audio.musicPath.find("credit.wav"), std::string::npos);
        })
        .Move(ButtonX(EMAIL), BUTTON_Y)
        .Wait(10)
        .Do([&] {
            helpShown = gFloatingTexts[0].active &&
                        std::string(gFloatingTexts[0].text) == GetText(TEXT_GUI, 57);
        })
        .Capture("start-menu-help")
        .Click(ButtonX(EMAIL), BUTTON_Y)
        .Wait(2)
        .Do([&] {
            modeAfterEmail = int16_t(gGameMode);
            emailFlag = gEmailGame;
            okGreyed = gStartChoiceButtons[2].flags & HOTSPOT_INACTIVE;
        })
        .Capture("email-menu")
        .Click(290, 250) // "new e-mail game"
        .Wait(2)
        .Do([&] {
            newSelected = gStartChoice == 0 && (gStartChoiceButtons[0].flags & HOTSPOT_SELECTED);
        })
        .Capture("email-menu-new-chosen")
        .Click(552, 304) // Cancel
        .Wait(2)
        .Do([&] {
            modeAfterCancel = int16_t(gGameMode);
            startFlagsCleared = gEmailGame == 0;
            // The page is opened from the map screen's options panel, which comes later.
            SetGameMode(MODE_TEXT_PAGE, 1);
            modeOnPage = int16_t(gGameMode);
            emptyInk = TextPixelsIn(236, 9);
            neighbourInk = TextPixelsIn(235, 9);
        })
        .Capture("text-page")
        .Click(763, 563) // done
        .Wait(2)
        .Do([&] { modeAfterPage = int16_t(gGameMode); })
        .Click(ButtonX(QUIT), BUTTON_Y);

    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_FALSE(player.scriptRanOut()) << "the quit button did not end the program";
    EXPECT_TRUE(player.sawStartMenu());
    EXPECT_TRUE(helpShown) << "hovering button 3 floats its help text";
    EXPECT_EQ(modeAfterEmail, MODE_EMAIL_MENU);
    EXPECT_EQ(emailFlag, 1);
    EXPECT_TRUE(okGreyed) << "OK must be greyed on entry";
    EXPECT_TRUE(newSelected);
    EXPECT_EQ(modeAfterCancel, MODE_START_MENU);
    EXPECT_TRUE(startFlagsCleared);
    EXPECT_EQ(modeOnPage, MODE_TEXT_PAGE);
    EXPECT_EQ(emptyInk, 0) << "element 236 stays empty";
    EXPECT_GT(neighbourInk, 0) << "element 235 holds its line";
    EXPECT_EQ(modeAfterPage, MODE_START_MENU);
    EXPECT_EQ(player.captures().size(), 5u);

    // The settings written at the end: the defaults of a first run, with the grid off
    // and the tips on.
    std::vector<uint8_t> written;
    ASSERT_TRUE(KernelReadHostFile(player.userDir() + SETTINGS_FILE_NAME, written));
    const std::vector<uint8_t> expected = {100, 0, 100, 0, 127, 0, 127, 0, 1, 1, 0, 1};
    ASSERT_EQ(written.size(), 40u);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 12), expected);
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + 12, written.end()),
              std::vector<uint8_t>(28, 0));
}

TEST(Startup, ClosingTheWindowEndsInOrder)
{
    HeadlessPlayer player(TestName());
    player.Wait(2).Close();
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_TRUE(KernelFileExists((GamePath(player.userDir()) + SETTINGS_FILE_NAME).c_str()));
}

// Whatever the run loaded is given back with its surfaces when it ends: a shape set left
// holding released surfaces is released again by the next run's first load, whatever
// surface has taken the place of one of them by then.
TEST(Startup, TheRunGivesBackTheShapesOfTheMapItPlayed)
{
    HeadlessPlayer player(TestName());
    uint32_t objectPictures = 0;
    player.Wait(2)
        .Do([] { ASSERT_TRUE(StartHotSeatScenario()); })
        .Wait(5)
        .Do([&] { objectPictures = gMapObjectShapes.count; })
        .Close();
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_GT(objectPictures, 0u) << "the default scenario's map has bridges and ports";
    EXPECT_EQ(gMapObjectShapes.count, 0u);
    EXPECT_EQ(gMapObjectShapes.images, nullptr);
    EXPECT_EQ(gShapesMainbar.count, 0u);
}

TEST(Startup, EnteringTheStartMenuKeepsTheEmailGameOnlyAfterAnOverlay)
{
    struct Case {
        int32_t from;
        uint8_t kept;
    };
    constexpr Case kCases[] = {
        {MODE_TEXT_ENTRY, 1}, {MODE_WAIT, 1}, {MODE_TEXT_PAGE, 0}, {MODE_EMAIL_MENU, 0}};
    HeadlessPlayer player(TestName());
    player.Wait(1).Do([&] {
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.from);
            gGameMode = c.from;
            gEmailGame = 1;
            gNetworkGame = 1;
            SetGameMode(MODE_START_MENU, 0);
            EXPECT_EQ(gEmailGame, c.kept);
            EXPECT_EQ(gNetworkGame, 0);
        }
    });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
}

TEST(Startup, IdleMenuWaitsInsteadOfSpinning)
{
    HeadlessPlayer player(TestName());
    MainLoopStats before, after, beforeInput, afterInput;
    int presentsBefore = 0, presentsAfter = 0;
    player.Wait(2)
        .Do([&] {
            before = gMainLoopStats;
            presentsBefore = int(player.presents());
        })
        .Wait(60) // 960 ms of the game's clock with nothing to do
        .Do([&] {
            after = gMainLoopStats;
            presentsAfter = int(player.presents());
        })
        .Move(400, 300)
        .Do([&] { beforeInput = gMainLoopStats; })
        .Wait(2)
        .Do([&] { afterInput = gMainLoopStats; });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    // After input the loop looks again about every millisecond: 32 ms, about 32 passes.
    EXPECT_GE(afterInput.passes - beforeInput.passes, 25u);
    const uint64_t passes = after.passes - before.passes;
    // An idle pass waits about a millisecond for the first 50 ms of rest, then a frame
    // (16 ms). The menu has rested since start-up, so 960 ms hold about 60 passes; the
    // small frames that keep the cursor live come at most once a pass.
    EXPECT_GE(passes, 55u);
    EXPECT_LE(passes, 70u);
    EXPECT_GE(after.idleWaits - before.idleWaits, passes - 2);
    EXPECT_LE(after.smallFrames - before.smallFrames, passes);
    EXPECT_EQ(after.fullFrames, before.fullFrames);
    EXPECT_LE(presentsAfter - presentsBefore, 62);
}

TEST(Startup, FocusLossStopsDrawingUntilFocusReturns)
{
    HeadlessPlayer player(TestName());
    uint8_t activeAfterLoss = 1, activeAfterGain = 0;
    uint64_t fullWhileAway = 0, fullAfter = 0;
    player.Wait(2)
        .Do([&] {
            WindowMessage m;
            m.type = WM_ACTIVATE;
            m.active = 0;
            player.platform().window.Push(m);
        })
        .Wait(1)
        .Do([&] {
            activeAfterLoss = gAppActive;
            InvalidateScreen(0); // a redraw asked for while away waits
            fullWhileAway = gMainLoopStats.fullFrames;
            WindowMessage m;
            m.type = WM_ACTIVATE;
            m.active = 1;
            player.platform().window.Push(m);
        })
        .Wait(2)
        .Do([&] {
            activeAfterGain = gAppActive;
            fullAfter = gMainLoopStats.fullFrames;
        });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_EQ(activeAfterLoss, 0);
    EXPECT_EQ(activeAfterGain, 1);
    EXPECT_GT(fullAfter, fullWhileAway) << "the screen is drawn whole once focus returns";
}

// A window the window manager has not yet given the focus: the game starts inactive
// and becomes active with the activation that follows.
TEST(Startup, AWindowOpenedWithoutFocusStartsInactive)
{
    HeadlessPlayer player(TestName());
    player.platform().window.focused = false;
    uint8_t atStart = 1, afterGain = 0;
    player
        .Do([&] {
            atStart = gAppActive;
            WindowMessage m;
            m.type = WM_ACTIVATE;
            m.active = 1;
            player.platform().window.Push(m);
        })
        .Wait(2)
        .Do([&] { afterGain = gAppActive; });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_EQ(atStart, 0);
    EXPECT_EQ(afterGain, 1);
}

// An interface text of the user folder with fewer lines than the data set's own copy is
// told at start-up, over the start menu and on standard error, with its path and how many
// lines it holds; a whole copy, and the data set's own files, are taken without a word.
TEST(Startup, ATextFileCutShortIsToldAtStartUp)
{
    struct Case {
        const char* file;
        int keep;         // lines of the data set's copy kept, -1 all of them
        const char* said; // what the notice says of it, or null for no notice
    };
    const Case kCases[] = {
        {"gui026.txt", 512, "holds only 512 of its 999 lines"},
        {"gui026.txt", -1, nullptr},
        {"misc026.txt", 10, "holds only 10 of its 44 lines"},
    };
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.keep));
        HeadlessPlayer player(TestName() + std::to_string(++n));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(KernelReadHostFile(DatasetDir() + c.file, bytes));
        std::string text(bytes.begin(), bytes.end());
        size_t end = 0;
        for (int line = 0; c.keep >= 0 && line < c.keep; ++line)
            end = text.find("\r\n", end) + 2;
        if (c.keep >= 0) text.resize(end);
        const std::string path = player.userDir() + c.file;
        ASSERT_TRUE(KernelWriteHostFile(path, text.data(), text.size()));

        std::string shown;
        uint8_t sawBox = 0;
        player.Wait(3).Do([&] {
            sawBox = gGameMode == MODE_MESSAGE_BOX;
            if (sawBox) shown = gMessageText;
        });
        player.Capture("notice");
        testing::internal::CaptureStderr();
        player.Run();
        const std::string err = testing::internal::GetCapturedStderr();
        if (!c.said) {
            EXPECT_FALSE(sawBox) << shown;
            EXPECT_EQ(err.find("text file"), std::string::npos) << err;
            continue;
        }
        EXPECT_TRUE(sawBox);
        for (const std::string& out : {err, shown}) {
            EXPECT_NE(out.find(c.said), std::string::npos) << out;
            // The words of a long path may go on below in pieces: its name stays whole.
            EXPECT_NE(out.find(c.file), std::string::npos) << out;
        }
        EXPECT_NE(err.find(path), std::string::npos) << err;
    }
}

// A data file of the user folder stands in for the data set's own: a damaged one ends
// start-up with its path as this machine writes it and the reason.
TEST(Startup, ABrokenDataFileEndsStartUpWithItsName)
{
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* named;
        const char* why;
        bool pipe = false;   // a named pipe in the file's place
        bool folder = false; // a folder in the file's place
    };
    std::vector<uint8_t> archive;
    {
        // An archive whose first interface shape file is missing.
        std::map<std::string, std::vector<uint8_t>> members = {{"start.s16", {1, 0, 0, 0}}};
        ASSERT_TRUE(BuildArchiveImage(members, archive));
    }
    // 1 + 2 records: 2 + 2 x 74 = 150 bytes, and one record of zeros more.
    std::vector<uint8_t> twoRecords(150, 0);
    twoRecords[0] = 2;
    std::vector<uint8_t> oneTooMany = twoRecords;
    oneTooMany.resize(150 + 74);
    const Case kCases[] = {
        {"equip97.eqp", {1, 2, 3}, "equip97.eqp", "3 bytes, but 513 records take"},
        {"equip97.eqp", {0, 0}, "equip97.eqp", "holds no equipment"},
        {"equip97.eqp", oneTooMany, "equip97.eqp", "224 bytes, but 2 records take 150"},
        {"equip97.eqp", {}, "equip97.eqp", "a folder stands in its place", false, true},
        {"corvex.dat", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, "corvex.dat", "does not fit in 6 bytes"},
        {"corvex.dat", {}, "corvex.dat", "a pipe stands in its place", true},
        {"corvex.dat", archive, "button2.s16", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.named) + " " + c.why);
        HeadlessPlayer player(TestName());
        const std::string path = player.userDir() + c.file;
        if (c.pipe) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else if (c.folder) {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        } else {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_TRUE(f);
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            std::fclose(f);
        }
        player.Wait(1);
        testing::internal::CaptureStderr();
        const int code = player.Run();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, EXIT_STARTUP_FAILED);
        EXPECT_NE(err.find("start-up failed"), std::string::npos) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        // The file the user put there, named as his system names it.
        if (std::strcmp(c.named, c.file) == 0) {
            EXPECT_NE(err.find(path), std::string::npos) << err;
        }
        EXPECT_EQ(err.find('\\'), std::string::npos) << err;
        EXPECT_FALSE(player.sawStartMenu());
        EXPECT_FALSE(DDDisplayOpen());
    }
}

TEST(Startup, ASecondCopyStandsDownAndADeadCopysLockIsTakenOver)
{
    HeadlessPlayer player(TestName());
    KernelSetFolders(DatasetDir(), player.userDir());
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first copy: holds the lock until told, then dies without giving it up.
        long holder = 0;
        const char ok = KernelLockInstance(&holder) == INSTANCE_LOCK_TAKEN ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char c;
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    KernelSetFolders("", "");

    player.Wait(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("already running (process " + std::to_string(child) + ")"),
              std::string::npos)
        << err;
    EXPECT_FALSE(player.sawStartMenu()) << "the second copy shows nothing";
    EXPECT_EQ(player.presents(), 0u);

    (void)!write(release[1], "x", 1);
    int status = 0;
    waitpid(child, &status, 0);
    // The same user folder: the dead copy's lock file is still there.
    HeadlessPlayer again(TestName());
    again.InUserFolder(player.userDir()).Wait(1);
    EXPECT_EQ(again.Run(), EXIT_QUIT);
    EXPECT_TRUE(again.sawStartMenu());
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

TEST(Startup, TheNameEntryStoresTheTypedNameInItsSlot)
{
    struct Case {
        const char* why;
        int turn, slot;
        const char* stored; // the slot's name before
        const char* typed;
        uint8_t accepted;
        int storedIn; // the slot that then holds the typed name
    };
    constexpr Case kCases[] = {
        {"an empty slot takes any name", 3, 2, "", "Mira", 1, 2},
        {"the same name again", 3, 2, "Mira", "Mira", 1, 2},
        {"on turn 1 any slot but 0 stores into slot 1", 1, 3, "", "Jon", 1, 1},
    };
    HeadlessPlayer player(TestName());
    std::string entered;
    player.Wait(1)
        .Do([&] {
            NullWindowSystem& w = player.platform().window;
            w.PushText("Ada Lind");
            w.PushKey(KEY_RETURN);
            EnterPlayerName(0);
            entered = gEmailGameInfo.names[0];
        })
        .Capture("name-entry-done");
    for (const Case& c : kCases) {
        player.Do([&player, c] {
            SCOPED_TRACE(c.why);
            gEmailGameInfo = {};
            std::snprintf(gEmailGameInfo.names[c.slot], sizeof gEmailGameInfo.names[0], "%s",
                          c.stored);
            gTurnNumber = int16_t(c.turn);
            NullWindowSystem& w = player.platform().window;
            w.PushText(c.typed);
            w.PushKey(KEY_RETURN);
            EXPECT_EQ(EditPlayerName(c.slot), c.accepted);
            EXPECT_STREQ(gEmailGameInfo.names[c.storedIn], c.typed);
        });
    }
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_EQ(entered, "Ada Lind");
}

// Closing the window while a text entry waits ends the program, as on any screen.
TEST(Startup, ClosingTheWindowDuringATextEntryEndsTheProgram)
{
    HeadlessPlayer player(TestName());
    bool ranOn = false;
    player.Wait(1)
        .Do([&] {
            WindowMessage destroy;
            destroy.type = WM_DESTROY;
            player.platform().window.Push(destroy);
            EnterPlayerName(0);
        })
        .Wait(2)
        .Do([&] { ranOn = true; });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_FALSE(ranOn) << "the program went on after its window was closed";
    EXPECT_FALSE(player.scriptRanOut());
}

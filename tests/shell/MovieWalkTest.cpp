// Covers Src/engine/Movie.cpp as the shell plays it.
// The movies as a player meets them, with the FFmpeg layer on the null display: the
// title sequence at start-up, the start menu's two movie buttons, a campaign's opening
// and ending, and the program without its "cine" folder. Frames of each film are kept
// as pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "data/Campaign.h"
#include "data/CampaignProgress.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/Movie.h"
#include "engine/Sound.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "shell/CampaignProgress.h"
#include "shell/Campaignscrn.h"
#include "shell/Kolvar97.h"
#include "shell/Settings.h"
#include "support/HeadlessPlayer.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"

namespace {

constexpr int BUTTON_Y = 555;
int ButtonX(int i)
{
    return 370 + 38 * i + 12;
}
constexpr int INTRO_BUTTON = 7, CREDITS_BUTTON = 8, QUIT_BUTTON = 9;
constexpr int CAMPAIGN_BUTTON_X = 420;
constexpr int CAMPAIGN_ROW_X = 166, CAMPAIGN_START_X = 253, CAMPAIGN_START_Y = 556;

// Keeps the picture on the screen whenever a playing film reaches one of the given
// pictures, as <film>-<picture>.png; and counts what each film showed.
struct FilmWatcher {
    HeadlessPlayer& player;
    std::set<uint32_t> at;
    std::set<std::string> kept;
    std::map<std::string, uint32_t> shown; // pictures shown by the film playing last
    std::string playing;

    void operator()()
    {
        if (gGameMode != MODE_MOVIE || !gMovie) return;
        const uint32_t n = gMovie->ShownFrames();
        shown[playing] = n;
        if (!at.count(n)) return;
        const std::string name = playing + "-" + std::to_string(n);
        if (kept.insert(name).second)
            WriteSurfacePng(gPrimarySurface, player.artefacts() + name + ".png");
    }
};

std::string ReadLog(const std::string& userDir)
{
    std::ifstream in(userDir + "varnholt.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(MovieWalk, TheTitleSequenceOpensTheGameAndTheMenuPlaysBothFilms)
{
    HeadlessPlayer player(TestName());
    player.WithMovies();
    FilmWatcher watch{player, {1, 60, 140, 230, 330, 430, 530, 600}, {}, {}, "intro"};
    bool menuAfterIntro = false, musicDuringCredits = false;
    int modeAfterCredits = 0, trackAfterCredits = -1;
    bool musicAfterCredits = false;
    std::string musicFileAfterCredits;
    player.Wait(2)
        .Do([&] {
            // Start-up played the whole title sequence before the start menu came up.
            menuAfterIntro = gGameMode == MODE_START_MENU && player.sawStartMenu();
            EXPECT_GE(watch.shown["intro"], 600u);
            EXPECT_EQ(gLastMovieStats.dropped, 0u);
            watch.playing = "credits";
            // The first side's theme plays when the credits start.
            PlayMusicTrack(0);
            EXPECT_TRUE(player.platform().audio.musicPlaying);
            EXPECT_EQ(gMusicTrack, 0);
        })
        .Capture("start-menu-after-intro")
        .Click(ButtonX(CREDITS_BUTTON), BUTTON_Y)
        .Wait(2)
        .Do([&] {
            modeAfterCredits = gGameMode;
            trackAfterCredits = gMusicTrack;
            musicAfterCredits = player.platform().audio.musicPlaying;
            musicFileAfterCredits = player.platform().audio.musicPath;
            EXPECT_GE(watch.shown["credits"], 500u) << "the credits ran to their end";
            watch.playing = "intro-again";
        })
        .Capture("start-menu-after-credits")
        .Click(ButtonX(INTRO_BUTTON), BUTTON_Y)
        .Wait(2)
        .Click(ButtonX(QUIT_BUTTON), BUTTON_Y);
    // The menu's intro button: stopped by a click on its release a few pictures in.
    bool pressedOnly = false;
    player.OnPresent([&] {
        watch();
        if (watch.playing == "credits" && gGameMode == MODE_MOVIE &&
            player.platform().audio.musicPlaying)
            musicDuringCredits = true;
        if (watch.playing != "intro-again" || gGameMode != MODE_MOVIE || !gMovie) return;
        NullWindowSystem& w = player.platform().window;
        const uint32_t n = gMovie->ShownFrames();
        WindowMessage m;
        m.x = 400;
        m.y = 300;
        if (n == 20) {
            m.type = WM_LEFT_DOWN;
            w.Push(m);
        } else if (n == 40) {
            pressedOnly = true; // twenty pictures on, the press alone has not stopped it
            m.type = WM_LEFT_UP;
            w.Push(m);
        }
    });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_FALSE(player.scriptRanOut());
    EXPECT_TRUE(menuAfterIntro);
    EXPECT_EQ(modeAfterCredits, MODE_START_MENU) << "the menu stays";
    EXPECT_FALSE(musicDuringCredits) << "the music pauses for the film";
    // The film does not resume the music; the main loop's music step finds nothing
    // playing and goes on with the other of the two themes.
    EXPECT_EQ(trackAfterCredits, 1);
    EXPECT_TRUE(musicAfterCredits);
    EXPECT_NE(musicFileAfterCredits.find(gMusicTracks[1]), std::string::npos);
    EXPECT_TRUE(pressedOnly);
    EXPECT_GE(watch.shown["intro-again"], 40u);
    EXPECT_LE(watch.shown["intro-again"], 42u) << "the release stopped it at once";
}

TEST(MovieWalk, F12DuringTheTitleSequenceEndsTheProgramInOrder)
{
    HeadlessPlayer player(TestName());
    player.WithMovies();
    player.OnPresent([&] {
        if (gGameMode == MODE_MOVIE && gMovie && gMovie->ShownFrames() == 30)
            player.platform().window.PushKey(KEY_F12);
    });
    player.Wait(2);
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_FALSE(player.sawStartMenu());
    // The orderly end writes the settings file.
    std::vector<uint8_t> settings;
    EXPECT_TRUE(KernelReadHostFile(player.userDir() + SETTINGS_FILE_NAME, settings));
    EXPECT_EQ(gMovie, nullptr);
}

TEST(MovieWalk, WithoutTheCineFolderTheGameStartsAtTheMenu)
{
    // The data set without its films: every entry but "cine" linked into a folder.
    TempDir program;
    for (const auto& entry : std::filesystem::directory_iterator(DatasetDir())) {
        const std::string name = entry.path().filename().string();
        if (name == "cine") continue;
        std::filesystem::create_symlink(entry.path(), program.path() + name);
    }
    HeadlessPlayer player(TestName());
    player.WithMovies().InProgramFolder(program.path());
    uint32_t moviePresents = 0;
    player.OnPresent([&] {
        if (gGameMode == MODE_MOVIE) ++moviePresents;
    });
    std::string log;
    player.Wait(2).Capture("start-menu").Do([&] {
        EXPECT_EQ(gGameMode, MODE_START_MENU);
        log = ReadLog(player.userDir());
    });
    player.Click(ButtonX(INTRO_BUTTON), BUTTON_Y).Wait(2).Do([&] {
        EXPECT_EQ(gGameMode, MODE_START_MENU)
            << "a film that cannot play leaves the menu as it was";
    });
    player.Click(ButtonX(QUIT_BUTTON), BUTTON_Y);
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_TRUE(player.sawStartMenu());
    EXPECT_LE(moviePresents, 1u) << "only the black screen before a film that did not open";
    EXPECT_NE(log.find("could not open movie"), std::string::npos);
    EXPECT_NE(log.find("intro.mov"), std::string::npos);
}

TEST(MovieWalk, ACampaignOpensWithItsFilmAndALostEndShowsItsOwn)
{
    HeadlessPlayer player(TestName());
    player.WithMovies();
    FilmWatcher watch{player, {1, 60, 120, 200}, {}, {}, "intro"};
    bool inResult = false;
    int resultTexts = 0;
    player.OnPresent([&] {
        watch();
        // The result text waits in a loop of its own: clicked away there.
        NullWindowSystem& w = player.platform().window;
        if (inResult && gGameMode == MODE_MESSAGE_BOX && w.queue.empty()) {
            ++resultTexts;
            w.PushClick(400, 300);
        }
    });
    int row = -1;
    player.Wait(4).Click(CAMPAIGN_BUTTON_X, BUTTON_Y).Wait(6).Do([&] {
        ASSERT_EQ(gGameMode, MODE_CAMPAIGN_SELECT);
        for (int i = 0; i < gCampaignCount && i < 4; ++i)
            if (gCampaignList[i].fileName &&
                std::strcmp(gCampaignList[i].fileName, "westward.cam") == 0)
                row = i;
        ASSERT_GE(row, 0);
    });
    player.ClickWhere([&](int& x, int& y) {
        x = CAMPAIGN_ROW_X;
        y = 218 + 33 * row + 14;
        return row >= 0;
    });
    player.Wait(4).Do([&] { watch.playing = "wwopen"; });
    player.Click(CAMPAIGN_START_X, CAMPAIGN_START_Y).Wait(4).Do([&] {
        // The opening film ran before the briefing.
        EXPECT_GE(watch.shown["wwopen"], 230u);
        EXPECT_EQ(gCampaignGame, 1);
        EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
    });
    player.Capture("briefing-after-film");
    player.Click(400, 300).Wait(4).Do([&] {
        // The first battle lost: the campaign is over, its own film plays, and the
        // start menu follows.
        watch.playing = "wwlost";
        inResult = true;
        AdvanceCampaign(gCampaignScenarioIndex, 3);
        inResult = false;
        EXPECT_GE(resultTexts, 1);
        EXPECT_GE(watch.shown["wwlost"], 230u);
        EXPECT_EQ(gGameMode, MODE_START_MENU);
    });
    player.Capture("start-menu-after-the-end");
    player.Click(ButtonX(QUIT_BUTTON), BUTTON_Y);
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    EXPECT_FALSE(player.scriptRanOut());
    EXPECT_GE(watch.kept.size(), 8u);
}

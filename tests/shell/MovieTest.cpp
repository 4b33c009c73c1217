// The movie player: the box on the screen, what stops a movie, the clock that keeps
// its frame rate, the music and sound around it, and the files it must refuse or
// survive (with the FFmpeg layer on the data set's own films).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "data/Files.h"
#include "ground/Debug.h"
#include "engine/DirectDraw.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Movie.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "platform/Kernel.h"
#include "platform/null/NullPlatform.h"
#include "shell/Kolvar97.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// A movie of plain pictures: picture k is filled with colour 0x1000 + k and is due at
// k × frameMs.
class PlainMovie : public MovieFile {
  public:
    PlainMovie(int w, int h, int frames, uint32_t frameMs, std::vector<int16_t> sound)
        : m_w(w), m_h(h), m_frames(frames), m_frameMs(frameMs), m_sound(std::move(sound))
    {
    }
    int Width() const override { return m_w; }
    int Height() const override { return m_h; }
    uint32_t DurationMs() const override { return uint32_t(m_frames) * m_frameMs; }
    double FrameRate() const override { return 1000.0 / m_frameMs; }
    bool Seek(uint32_t ms) override
    {
        const int due = std::min(m_frames - 1, int(ms / m_frameMs));
        if (due <= m_current) return false;
        m_current = due;
        return true;
    }
    uint32_t NextFrameMs() const override { return uint32_t(m_current + 1) * m_frameMs; }
    bool DrawFrame(Surface& s, int x, int y) override
    {
        for (int row = std::max(0, y); row < std::min(s.height, y + m_h); ++row)
            for (int col = std::max(0, x); col < std::min(s.width, x + m_w); ++col)
                s.row(row)[col] = uint16_t(0x1000 + m_current);
        ++m_shown;
        return true;
    }
    bool PicturesDone() const override { return m_current + 1 >= m_frames; }
    bool LoadSound() override { return ++m_loads >= loadSlices; }
    const std::vector<int16_t>& Sound() const override { return m_sound; }
    std::vector<int16_t> TakeSound() override { return std::exchange(m_sound, {}); }
    uint32_t DroppedFrames() const override { return 0; }
    uint32_t ShownFrames() const override { return m_shown; }

    int loadSlices = 1; // calls of LoadSound until the sound is read

  private:
    int m_loads = 0;
    int m_w, m_h, m_frames;
    uint32_t m_frameMs;
    std::vector<int16_t> m_sound;
    int m_current = -1;
    uint32_t m_shown = 0;
};

class PlainMovies : public MovieSystem {
  public:
    std::unique_ptr<MovieFile> Open(std::vector<uint8_t>, int maxW, int maxH, int,
                                    std::string& why) override
    {
        ++opens;
        if (width > maxW || height > maxH) {
            why = "too large";
            return nullptr;
        }
        auto movie = std::make_unique<PlainMovie>(width, height, frames, frameMs, sound);
        movie->loadSlices = loadSlices;
        return movie;
    }
    int width = 320, height = 240, frames = 10, loadSlices = 1;
    uint32_t frameMs = 100;
    std::vector<int16_t> sound = std::vector<int16_t>(2205, 100);
    int opens = 0;
};

std::string DatasetFile(const std::string& name)
{
    return std::string(VARNHOLT_DATASET) + "/" + name;
}

// The movie fuzz target's seed films, made by mkdata --movie-seeds.
std::string SeedFilm(const std::string& name)
{
    return std::string(VARNHOLT_FIXTURES) + "/../fuzz/seeds/Movie/" + name;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    KernelReadHostFile(path, bytes);
    return bytes;
}

// Opens a film and reads its whole sound, as the player does before the pictures start.
std::unique_ptr<MovieFile> OpenWhole(MovieSystem& movies, const std::vector<uint8_t>& bytes,
                                     std::string& why)
{
    std::unique_ptr<MovieFile> movie = movies.Open(bytes, 800, 600, AUDIO_RATE, why);
    while (movie && !movie->LoadSound()) {
    }
    return movie;
}

class MoviePlayer : public ::testing::Test {
  protected:
    void SetUp() override
    {
        platform.movies = &plain;
        SetPlatformServices(platform.Services());
        ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
        gAppActive = 1;
        savedDraw = gGameModeTable[MODE_DOSSIER];
        gGameModeTable[MODE_DOSSIER] = {nullptr, nullptr, nullptr};
        gGameMode = MODE_START_MENU;
        SetGameMode(MODE_DOSSIER, 0); // the screen a movie is played from
        ASSERT_EQ(InitQuickTime(), 1);
        gSoundDriver = &platform.audio;
        platform.audio.Open(AUDIO_RATE);
        dummy.write("any.mov", std::vector<uint8_t>(64, 7));
        gDebugTrace = false;
    }
    void TearDown() override
    {
        gSoundDriver = nullptr;
        gGameModeTable[MODE_DOSSIER] = savedDraw;
        SetHotspotList(nullptr);
        ReleaseFrameSurfaces();
        DDReleaseAll();
        SetPlatformServices({});
        gQuickTimeReady = 0;
        gAppActive = 0;
        gGameMode = gLastGameMode = 0;
    }
    // Plays a file and returns the clock time it took.
    uint32_t Play(const std::string& path)
    {
        const uint32_t start = platform.clock.now;
        PlayMovieFile(path.c_str());
        return platform.clock.now - start;
    }
    // The lines of the log that a run of fn wrote.
    std::string Logged(const std::function<void()>& fn)
    {
        const std::string log = logDir.file("movie.log");
        OpenDebugLog(log);
        fn();
        CloseDebugLog();
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    NullPlatform platform;
    PlainMovies plain;
    TempDir dummy, logDir;
    GameModeEntry savedDraw{};
};

TEST(MovieBoxTest, IsCentredOnTheScreenMiddle)
{
    struct Case {
        int w, h, left, top, right, bottom;
    };
    const Case cases[] = {
        {320, 240, 240, 180, 559, 419}, // the edge rows 560 and 420 lie just outside
        {640, 480, 80, 60, 719, 539},
        {800, 600, 0, 0, 799, 599},
        {321, 241, 240, 180, 560, 420}, // an odd size leans left and up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const MovieBox b = CenteredMovieBox(c.w, c.h);
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.top, c.top);
        EXPECT_EQ(b.right, c.right);
        EXPECT_EQ(b.bottom, c.bottom);
    }
}

TEST_F(MoviePlayer, DrawsItsPicturesInTheBoxOverABlackScreen)
{
    FillSurface(gBackSurface, 0xFFFF);
    EXPECT_EQ(Play(dummy.file("any.mov")), 1000u) << "ten pictures of 100 ms";
    EXPECT_EQ(gLastMovieStats.shown, 10u);
    // The last picture stands in the box, the rest of the screen is black.
    const uint16_t last = 0x1000 + 9;
    EXPECT_EQ(gPrimarySurface->row(180)[240], last);
    EXPECT_EQ(gPrimarySurface->row(419)[559], last);
    EXPECT_EQ(gPrimarySurface->row(179)[240], 0);
    EXPECT_EQ(gPrimarySurface->row(180)[239], 0);
    EXPECT_EQ(gPrimarySurface->row(420)[559], 0);
    EXPECT_EQ(gPrimarySurface->row(419)[560], 0);
    EXPECT_EQ(gPrimarySurface->row(0)[0], 0);
    // Back to the screen it was played from, its buttons again.
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
    EXPECT_EQ(gLastGameMode, MODE_MOVIE);
    EXPECT_EQ(gMovie, nullptr);
}

TEST_F(MoviePlayer, StopsOnAButtonsReleaseOrEscButNotOnAPress)
{
    struct Case {
        const char* what;
        std::vector<WindowMessageType> messages;
        int32_t key;
        bool stops;
    };
    const Case cases[] = {
        {"left press", {WM_LEFT_DOWN}, 0, false},
        {"right press", {WM_RIGHT_DOWN}, 0, false},
        {"left click", {WM_LEFT_DOWN, WM_LEFT_UP}, 0, true},
        {"right click", {WM_RIGHT_DOWN, WM_RIGHT_UP}, 0, true},
        {"Esc", {WM_KEY_DOWN}, KEY_ESCAPE, true},
        {"another key", {WM_KEY_DOWN, WM_CHAR}, 'A', false},
        {"a mouse move", {WM_MOUSE_MOVE}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (WindowMessageType type : c.messages) {
            WindowMessage m;
            m.type = type;
            m.key = c.key;
            m.x = 400;
            m.y = 300;
            platform.window.Push(m);
        }
        const uint32_t took = Play(dummy.file("any.mov"));
        EXPECT_EQ(took < 1000u, c.stops) << "played for " << took << " ms";
        EXPECT_EQ(gLastMovieStats.shown, c.stops ? 1u : 10u);
        EXPECT_TRUE(platform.window.queue.empty());
        // No press reached a button of the screen underneath.
        EXPECT_EQ(gMouseButtonDown, 0);
        EXPECT_EQ(gGameMode, MODE_DOSSIER);
    }
}

TEST_F(MoviePlayer, KeepsTimeOnASlowMachineByDroppingPictures)
{
    // Every reading of the clock costs 250 ms: a machine far too slow for 10 pictures
    // a second. The movie still ends when its time is up.
    platform.clock.stepPerRead = 250;
    const uint32_t took = Play(dummy.file("any.mov"));
    platform.clock.stepPerRead = 0;
    EXPECT_LE(took, 1000u + 3 * 250u);
    EXPECT_LT(gLastMovieStats.shown, 10u);
    EXPECT_GE(gLastMovieStats.shown, 2u);
}

TEST_F(MoviePlayer, PausesTheMusicPlaysItsSoundAndLeavesTheMusicPaused)
{
    platform.audio.musicPath = "credit.wav";
    platform.audio.musicPlaying = true;
    gMusicStream = 1;
    bool soundDuring = false;
    plain.frames = 3;
    // The sound is started before the first picture and heard while the pictures run.
    struct Watch : NullDisplay {
        NullAudio* audio = nullptr;
        bool* seen = nullptr;
        void Present(const Surface& f, std::span<const PixelRect> c) override
        {
            NullDisplay::Present(f, c);
            if (audio->streamPlaying) *seen = true;
        }
    } watch;
    watch.audio = &platform.audio;
    watch.seen = &soundDuring;
    watch.Open(800, 600);
    PlatformServices services = platform.Services();
    services.display = &watch;
    SetPlatformServices(services);
    char savedCine[sizeof gCineDir];
    std::memcpy(savedCine, gCineDir, sizeof gCineDir);
    std::snprintf(gCineDir, sizeof gCineDir, "%s", dummy.path().c_str());
    PlayMovie("any.mov");
    std::memcpy(gCineDir, savedCine, sizeof gCineDir);
    SetPlatformServices(platform.Services());
    gMusicStream = 0;
    EXPECT_TRUE(soundDuring);
    EXPECT_EQ(platform.audio.streamSamples, 2205u);
    EXPECT_FALSE(platform.audio.streamPlaying) << "the movie's sound ends with it";
    EXPECT_FALSE(platform.audio.musicPlaying) << "the music stays paused";
}

TEST_F(MoviePlayer, WithoutAMovieLibraryNothingPlays)
{
    platform.movies = nullptr;
    SetPlatformServices(platform.Services());
    EXPECT_EQ(InitQuickTime(), 0);
    EXPECT_EQ(PlayMovie("intro.mov"), 1);
    EXPECT_EQ(plain.opens, 0);
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
    EXPECT_EQ(gLastGameMode, MODE_START_MENU) << "no round through the movie mode";
}

TEST_F(MoviePlayer, ANameFromDataWithAFolderInItIsNotOpened)
{
    const std::string log = Logged([] { PlayMovie("..\\intro.mov"); });
    EXPECT_EQ(plain.opens, 0);
    EXPECT_NE(log.find("could not open movie"), std::string::npos);
}

TEST_F(MoviePlayer, EscWhileTheSoundIsReadSkipsTheFilm)
{
    plain.loadSlices = 50;
    WindowMessage esc;
    esc.type = WM_KEY_DOWN;
    esc.key = KEY_ESCAPE;
    platform.window.Push(esc);
    Play(dummy.file("any.mov"));
    EXPECT_TRUE(gLastMovieStats.opened);
    EXPECT_EQ(gLastMovieStats.shown, 0u);
    EXPECT_EQ(platform.audio.streamStarts, 0);
    EXPECT_EQ(gGameMode, MODE_DOSSIER);
    EXPECT_EQ(gMovie, nullptr);
}

// ---- Damaged and foreign files, with FFmpeg and the data set's own films ------------

class MovieFiles : public MoviePlayer {
  protected:
    void SetUp() override
    {
        MoviePlayer::SetUp();
        ffmpeg = CreateFfmpegMovieSystem();
        platform.movies = ffmpeg.get();
        SetPlatformServices(platform.Services());
        film = ReadBytes(DatasetFile("cine/vglost.mov"));
        ASSERT_GT(film.size(), 10000u);
    }
    std::unique_ptr<MovieSystem> ffmpeg;
    std::vector<uint8_t> film;
};

TEST_F(MovieFiles, ADamagedOrForeignFileIsSkippedWithOneLine)
{
    std::vector<uint8_t> noise(200000);
    uint32_t seed = 12345;
    for (uint8_t& b : noise) {
        seed = seed * 214013u + 2531011u;
        b = uint8_t(seed >> 16);
    }
    std::vector<uint8_t> headless = film;
    // The movie's header atoms live at one end or the other; wiping both ends leaves
    // nothing that says what the file is.
    std::fill_n(headless.begin(), 4096, 0);
    std::fill_n(headless.end() - 65536, 65536, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool write;
    };
    const Case cases[] = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"cut after 64 bytes", {film.begin(), film.begin() + 64}, true},
        {"noise", noise, true},
        {"a sound file", ReadBytes(DatasetFile("wavs/1.wav")), true},
        {"a picture file", ReadBytes(DatasetFile("map/map0100.s16")), true},
        {"headers wiped", headless, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.write) dummy.write("bad.mov", c.bytes);
        const std::string log = Logged([&] { Play(dummy.file("bad.mov")); });
        std::remove(dummy.file("bad.mov").c_str());
        EXPECT_FALSE(gLastMovieStats.opened);
        size_t lines = 0;
        for (size_t at = log.find("could not open movie"); at != std::string::npos;
             at = log.find("could not open movie", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << log;
        EXPECT_EQ(gGameMode, MODE_DOSSIER);
    }
}

TEST_F(MovieFiles, AFileDamagedHalfWayPlaysUntilTheDamageAndEnds)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool mustOpen; // else it may be refused or play what it can
    };
    // The films keep their index at the end: scrambling the middle of the file leaves
    // a movie that opens and whose later pictures are garbage or undecodable.
    std::vector<uint8_t> scrambled = film;
    for (size_t i = scrambled.size() / 5; i < scrambled.size() * 3 / 5; i += 3)
        scrambled[i] ^= 0x5A;
    std::vector<uint8_t> lengths = film;
    // Every sample size of the index made huge (the size table follows its "stsz" tag).
    for (size_t i = 0; i + 4 < lengths.size(); ++i)
        if (std::memcmp(&lengths[i], "stsz", 4) == 0)
            for (size_t k = i + 12; k < std::min(lengths.size(), i + 4000); k += 4)
                lengths[k] = 0x7F;
    const Case cases[] = {
        {"pictures scrambled", scrambled, true},
        {"sample sizes past the end", lengths, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dummy.write("bad.mov", c.bytes);
        const uint32_t took = Play(dummy.file("bad.mov"));
        if (c.mustOpen) {
            EXPECT_TRUE(gLastMovieStats.opened);
        }
        // It never outlasts the film it came from.
        EXPECT_LE(took, 10000u + 100u);
        EXPECT_EQ(gGameMode, MODE_DOSSIER);
        EXPECT_EQ(gMovie, nullptr);
    }
}

TEST_F(MovieFiles, OurFilmsOpenAtTheirSizeAndAreRefusedWhereTheyDoNotFit)
{
    for (const char* name :
         {"intro.mov", "credits.mov", "vgopen.mov", "wwopen.mov", "vgwon.mov", "wwwon.mov",
          "vglost.mov", "wwlost.mov", "chinawin.mov", "uswin.mov"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(DatasetFile(std::string("cine/") + name));
        std::string why;
        auto movie = OpenWhole(*ffmpeg, bytes, why);
        ASSERT_NE(movie, nullptr) << why;
        EXPECT_EQ(movie->Width(), 640);
        EXPECT_EQ(movie->Height(), 480);
        EXPECT_NEAR(movie->FrameRate(), 24.0, 0.01);
        EXPECT_FALSE(movie->Sound().empty());
        // The sound runs as long as the pictures, within a frame.
        EXPECT_NEAR(double(movie->Sound().size()) / AUDIO_RATE * 1000.0, movie->DurationMs(), 42.0);
        EXPECT_EQ(ffmpeg->Open(bytes, 639, 600, AUDIO_RATE, why), nullptr);
        EXPECT_NE(why.find("larger"), std::string::npos);
        // A picture from the middle of each film, kept to be looked at.
        movie->Seek(movie->DurationMs() / 2);
        ASSERT_TRUE(movie->DrawFrame(*gBackSurface, 80, 60));
        WriteSurfacePng(gBackSurface, ArtefactFolder("MovieFiles") + name + ".png");
    }
}

TEST_F(MovieFiles, PicturesThatFallDueTogetherAreDroppedNotShownLate)
{
    std::string why;
    auto movie = ffmpeg->Open(film, 800, 600, AUDIO_RATE, why);
    ASSERT_NE(movie, nullptr) << why;
    ASSERT_TRUE(movie->Seek(0));
    ASSERT_TRUE(movie->DrawFrame(*gBackSurface, 80, 60));
    EXPECT_EQ(movie->NextFrameMs(), 42u) << "picture 1 of 24 a second";
    // A whole second late: pictures 1 to 23 are passed over, picture 24 (due at
    // 1000 ms) is the one to show. One pass decodes only a few of them.
    ASSERT_TRUE(movie->Seek(1000));
    EXPECT_LE(movie->NextFrameMs(), 42u * 9) << "at most eight pictures in one pass";
    for (int pass = 0; pass < 10 && movie->NextFrameMs() <= 1000; ++pass)
        movie->Seek(1000);
    EXPECT_EQ(movie->DroppedFrames(), 23u);
    EXPECT_EQ(movie->NextFrameMs(), 1042u);
    EXPECT_FALSE(movie->Seek(1010)) << "nothing new until picture 25 is due";
    EXPECT_EQ(movie->ShownFrames(), 1u);
}

TEST_F(MovieFiles, AFilmPlaysToItsEndOnTheClock)
{
    const uint32_t took = Play(DatasetFile("cine/vglost.mov"));
    EXPECT_TRUE(gLastMovieStats.opened);
    EXPECT_GE(took, 10000u - 42u);
    EXPECT_LE(took, 10000u + 50u);
    EXPECT_EQ(gLastMovieStats.shown, 240u) << "every one of 24 pictures a second for 10 s";
    EXPECT_EQ(gLastMovieStats.dropped, 0u);
}

TEST_F(MovieFiles, ASoundThatGoesFromStereoToMonoIsConvertedThroughout)
{
    // MP3 frames carry their own channel count: the track holds 15 stereo frames of
    // 576 samples, then 14 mono ones (the tone, with each encoder's delay and padding).
    std::string why;
    auto movie = OpenWhole(*ffmpeg, ReadBytes(SeedFilm("mp3-stereo-to-mono.mov")), why);
    ASSERT_NE(movie, nullptr) << why;
    const std::vector<int16_t>& sound = movie->Sound();
    EXPECT_NEAR(double(sound.size()), 29.0 * 576, 576.0);
    // The tone is heard after the switch, not left out.
    int loudest = 0;
    for (size_t i = 576 * 18; i < std::min<size_t>(sound.size(), 576 * 26); ++i)
        loudest = std::max(loudest, std::abs(int(sound[i])));
    EXPECT_GT(loudest, 3000);
    Play(SeedFilm("mp3-stereo-to-mono.mov"));
    EXPECT_TRUE(gLastMovieStats.opened);
    EXPECT_EQ(gLastMovieStats.shown, 12u);
}

TEST_F(MovieFiles, AFilmTooCostlyToDecodeStillReadsItsInput)
{
    // Every picture costs 5 ms to decode and they fall due 1 ms apart: the film falls
    // further behind at every pass. Esc is pushed once 300 ms have passed.
    struct Watch : NullWindowSystem {
        ManualClock* at = nullptr;
        uint32_t last = 0, widest = 0;
        bool pushed = false;
        bool PeekMessage(WindowMessage& out, bool remove) override
        {
            const uint32_t now = at->now;
            widest = std::max(widest, now - last);
            last = now;
            if (!pushed && now >= 300) {
                WindowMessage esc;
                esc.type = WM_KEY_DOWN;
                esc.key = KEY_ESCAPE;
                Push(esc);
                pushed = true;
            }
            return NullWindowSystem::PeekMessage(out, remove);
        }
    } watch;
    watch.at = &platform.clock;
    watch.clock = &platform.clock;
    watch.created = true;
    auto slow = CreateFfmpegMovieSystem([this] { platform.clock.Advance(5); });
    PlatformServices services = platform.Services();
    services.window = &watch;
    services.movies = slow.get();
    SetPlatformServices(services);
    watch.last = platform.clock.now;
    const uint32_t took = Play(SeedFilm("pictures-1ms-apart.mov"));
    SetPlatformServices(platform.Services());
    EXPECT_TRUE(gLastMovieStats.opened);
    EXPECT_TRUE(watch.pushed);
    EXPECT_LE(watch.widest, 50u) << "input read at least every 50 ms";
    EXPECT_LE(took, 350u) << "Esc ends the film as soon as it is read";
    EXPECT_GE(gLastMovieStats.shown, 5u) << "the film moves, late";
}

TEST_F(MovieFiles, AFilmTooCostlyToDecodeKeepsItsTimeByKeyPictures)
{
    // 300 pictures 1 ms apart, a key picture every 48, each costing 5 ms: decoding
    // them all would take 1.5 s; passing over those before a key picture already due
    // ends the film close to its own length (the last picture shows for 42 ms).
    auto slow = CreateFfmpegMovieSystem([this] { platform.clock.Advance(5); });
    platform.movies = slow.get();
    SetPlatformServices(platform.Services());
    const uint32_t took = Play(SeedFilm("pictures-1ms-apart.mov"));
    EXPECT_TRUE(gLastMovieStats.opened);
    EXPECT_LE(took, 300u + 42u + 100u);
    EXPECT_GE(gLastMovieStats.dropped, 150u);
    EXPECT_GE(gLastMovieStats.shown, 5u);
}

TEST_F(MovieFiles, AFilmOfAnotherCodecIsRefusedWithItsName)
{
    struct Case {
        const char* film;
        const char* reason;
    };
    const Case cases[] = {
        {"png-pictures.mov", "its pictures are in png"},
        {"mp2-sound.mov", "its sound is in mp2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.film);
        const std::string log = Logged([&] { Play(SeedFilm(c.film)); });
        EXPECT_FALSE(gLastMovieStats.opened);
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}

TEST_F(MovieFiles, ASoundLongerThanThePicturesIsPlayedToItsEnd)
{
    // Six pictures (250 ms) beside 750 ms of sound.
    std::string why;
    auto movie = OpenWhole(*ffmpeg, ReadBytes(SeedFilm("sound-outlasts-pictures.mov")), why);
    ASSERT_NE(movie, nullptr) << why;
    EXPECT_EQ(movie->DurationMs(), 750u);
    const uint32_t took = Play(SeedFilm("sound-outlasts-pictures.mov"));
    EXPECT_EQ(gLastMovieStats.shown, 6u);
    EXPECT_GE(took, 750u);
    EXPECT_LE(took, 750u + 20u);
    EXPECT_EQ(platform.audio.streamSamples, size_t(AUDIO_RATE) * 3 / 4);
}

TEST(FilmTracks, OurFilmsPictureTrackRunsAsLongAsItsSound)
{
    // The last picture lasts as long as the others: 240 pictures are 10 s.
    for (const char* name : {"intro.mov", "credits.mov", "vglost.mov", "uswin.mov"}) {
        SCOPED_TRACE(name);
        AVFormatContext* format = nullptr;
        ASSERT_EQ(avformat_open_input(&format, DatasetFile(std::string("cine/") + name).c_str(),
                                      nullptr, nullptr),
                  0);
        double seconds[2] = {0, 0};
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream* st = format->streams[i];
            const bool picture = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
            seconds[picture ? 0 : 1] = double(st->duration) * av_q2d(st->time_base);
        }
        avformat_close_input(&format);
        EXPECT_GT(seconds[0], 9.9);
        EXPECT_NEAR(seconds[0], seconds[1], 0.001);
    }
}

} // namespace

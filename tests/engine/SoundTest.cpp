// Sound effects, their cache and pool, and the music through the null sound device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/Files.h"
#include "engine/Sound.h"
#include "platform/null/NullPlatform.h"
#include "support/TestSupport.h"

namespace {

// A PCM WAV file of exactly `total` bytes (44 of header, the rest samples).
std::vector<uint8_t> MakeWav(size_t total, int rate = 22050, int bits = 16)
{
    std::vector<uint8_t> f(total, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = uint8_t(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        f[at] = uint8_t(v);
        f[at + 1] = uint8_t(v >> 8);
    };
    std::memcpy(&f[0], "RIFF", 4);
    put32(4, uint32_t(total - 8));
    std::memcpy(&f[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, uint32_t(rate));
    put32(28, uint32_t(rate * bits / 8));
    put16(32, uint16_t(bits / 8));
    put16(34, uint16_t(bits));
    std::memcpy(&f[36], "data", 4);
    put32(40, uint32_t(total - 44));
    return f;
}

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetPlatformServices(platform.Services());
        std::snprintf(gWavDir, sizeof gWavDir, "%s", GamePath(folders.program.path()).c_str());
        gSettings.soundOn = 1;
        gSettings.musicOn = 1;
        gSfxVolume = gMusicVolume = 100;
        gMusicTrack = MUSIC_TRACK_NONE;
        gMusicFileMode = 0;
        ASSERT_EQ(InitSound(), 1);
    }
    void TearDown() override
    {
        ShutdownSound();
        SetPlatformServices({});
        gWavDir[0] = 0;
    }
    void Effect(int n, size_t bytes)
    {
        folders.program.write(std::to_string(n) + ".wav", MakeWav(bytes));
    }
    void Remove(const std::string& name) { std::remove(folders.program.file(name).c_str()); }
    // Every channel free again, as when the samples have played out.
    void FinishAll()
    {
        for (int c = 0; c < AUDIO_CHANNELS; ++c)
            audio().FinishChannel(c);
    }
    int SlotOf(int n) const
    {
        for (int i = 0; i < SFX_CACHE_SLOTS; ++i)
            if (gSfxCache[i].number == n && gSfxCache[i].data) return i;
        return -1;
    }
    NullAudio& audio() { return platform.audio; }

    NullPlatform platform;
    TestFolders folders;
};

TEST_F(SoundTest, StartsOnlyWithADevice)
{
    ShutdownSound();
    audio().failOpen = true;
    EXPECT_EQ(InitSound(), 0);
    EXPECT_EQ(PlaySoundEffect(1, 0), -1);
    ShutdownSound();
    audio().failOpen = false;
    EXPECT_EQ(InitSound(), 1);
    EXPECT_EQ(audio().rate, 22050);
    EXPECT_EQ(SoundPoolFreeTotal(), 800000);
    EXPECT_EQ(SoundPoolLargestFree(), 800000);
}

TEST_F(SoundTest, ASecondPlayIsACacheHit)
{
    Effect(7, 1000);
    const int first = PlaySoundEffect(7, 0);
    ASSERT_EQ(first, 0);
    const int slot = SlotOf(7);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(gSfxCache[slot].score, 100);
    EXPECT_EQ(gSfxCache[slot].size, 1000);
    // Without the file it can only come from the cache.
    Remove("7.wav");
    FinishAll();
    EXPECT_EQ(PlaySoundEffect(7, 0), 0);
    EXPECT_EQ(gSfxCache[slot].score, 110);
    EXPECT_EQ(audio().channels[0].starts, 2);
    EXPECT_EQ(gSfxFaultReports, 0);
}

// A sound asked for without end (a move retries its engine sound each frame while no
// channel is free) keeps a score at the ceiling of 2^30 instead of overflowing.
TEST_F(SoundTest, AScoreStopsRisingAtItsCeiling)
{
    Effect(7, 1000);
    ASSERT_EQ(PlaySoundEffect(7, 0), 0);
    const int slot = SlotOf(7);
    ASSERT_GE(slot, 0);
    gSfxCache[slot].score = (1 << 30) - 5;
    EXPECT_EQ(FindCachedSfx(7), slot);
    EXPECT_EQ(gSfxCache[slot].score, 1 << 30);
    EXPECT_EQ(FindCachedSfx(7), slot);
    EXPECT_EQ(gSfxCache[slot].score, 1 << 30);
}

TEST_F(SoundTest, FourChannelsAtMost)
{
    for (int n = 1; n <= 5; ++n)
        Effect(n, 500);
    SetSoundVolume(50);
    EXPECT_EQ(PlaySoundEffect(1, 1), 0);
    EXPECT_EQ(PlaySoundEffect(2, 0), 1);
    EXPECT_EQ(PlaySoundEffect(3, 0), 2);
    EXPECT_EQ(PlaySoundEffect(4, 0), 3);
    // All four busy: silent, but the effect is loaded for next time.
    EXPECT_EQ(PlaySoundEffect(5, 0), -1);
    EXPECT_GE(SlotOf(5), 0);
    audio().FinishChannel(2);
    EXPECT_EQ(PlaySoundEffect(5, 0), 2);
    EXPECT_EQ(gChannelSfxSlot[2], SlotOf(5));
    EXPECT_TRUE(audio().channels[0].loop);
    EXPECT_FALSE(audio().channels[2].loop);
    EXPECT_EQ(audio().channels[2].volume, 63); // 50 % of 127
    // A looping effect goes on until its channel is stopped.
    StopSoundChannel(0);
    EXPECT_FALSE(audio().IsPlaying(0));
    StopSoundChannel(4); // no such channel: nothing
    StopSoundChannel(-1);
}

TEST_F(SoundTest, SoundSwitchedOffPlaysNothing)
{
    Effect(1, 500);
    gSettings.soundOn = 0;
    EXPECT_EQ(PlaySoundEffect(1, 0), -1);
    EXPECT_EQ(audio().channels[0].starts, 0);
    EXPECT_EQ(SlotOf(1), -1);
}

TEST_F(SoundTest, MissingOrDamagedEffectIsSilentAndReportedOnce)
{
    std::vector<uint8_t> notRiff = MakeWav(200);
    std::memcpy(&notRiff[0], "RIFX", 4);
    std::vector<uint8_t> cut = MakeWav(200);
    cut.resize(150); // the data chunk claims more than the file holds
    std::vector<uint8_t> compressed = MakeWav(200);
    compressed[20] = 2;                          // not PCM
    std::vector<uint8_t> oddData = MakeWav(201); // half a sample
    std::vector<uint8_t> headerOnly = MakeWav(200);
    headerOnly.resize(20);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool write;
    } cases[] = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"not a RIFF file", notRiff, true},
        {"cut short", cut, true},
        {"not PCM", compressed, true},
        {"a part frame", oddData, true},
        {"header only", headerOnly, true},
    };
    int n = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        if (c.write) folders.program.write(std::to_string(n) + ".wav", c.bytes);
        const int before = gSfxFaultReports;
        EXPECT_EQ(PlaySoundEffect(n, 0), -1);
        EXPECT_EQ(PlaySoundEffect(n, 1), -1);
        EXPECT_EQ(gSfxFaultReports, before + 1);
        EXPECT_EQ(SlotOf(n), -1);
        EXPECT_EQ(SoundPoolFreeTotal(), 800000);
    }
    for (const NullAudio::Channel& ch : audio().channels)
        EXPECT_EQ(ch.starts, 0);
    // A good effect still plays after them.
    Effect(1, 500);
    EXPECT_EQ(PlaySoundEffect(1, 0), 0);
}

TEST_F(SoundTest, HundredAndFirstEffectReplacesTheLowestScore)
{
    for (int n = 1; n <= 101; ++n)
        Effect(n, 100);
    for (int n = 1; n <= 100; ++n) {
        PlaySoundEffect(n, 0);
        FinishAll();
    }
    // Each miss after a load costs every other slot a point: slot k holds k + 1.
    EXPECT_EQ(gSfxCache[0].score, 1);
    EXPECT_EQ(gSfxCache[99].score, 100);
    PlaySoundEffect(101, 0);
    EXPECT_EQ(gSfxCache[0].number, 101);
    EXPECT_EQ(gSfxCache[0].score, 100);
    EXPECT_EQ(SlotOf(1), -1);
    EXPECT_EQ(gSfxCache[1].number, 2);
    EXPECT_EQ(gSfxCache[1].score, 1);
    // 100 files of 100 bytes, each in a block of 113.
    EXPECT_EQ(SoundPoolUsedTotal(), 100 * 113);
}

TEST_F(SoundTest, AFullPoolEvictsTheLowestScoringEffects)
{
    for (int n = 1; n <= 60; ++n)
        Effect(n, 13000);
    Effect(61, 20000);
    for (int n = 1; n <= 60; ++n) {
        PlaySoundEffect(n, 0);
        FinishAll();
    }
    // 60 blocks of 13,013 bytes: 780,780 used, the rest one free block.
    EXPECT_EQ(SoundPoolUsedTotal(), 780780);
    EXPECT_EQ(SoundPoolFreeTotal(), 19220);
    EXPECT_EQ(SoundPoolLargestFree(), 19220);
    // Effect 1 (now on channel 0) still plays when it is evicted: its channel ends.
    PlaySoundEffect(1, 1);
    EXPECT_TRUE(audio().IsPlaying(0));
    PlaySoundEffect(2, 0);
    // Scores after the misses and hits: slot 2 (effect 3) is lowest, then slot 3: two
    // neighbours, whose merged 26,026 bytes hold the 20,013 needed.
    EXPECT_EQ(gSfxCache[2].score, 41);
    EXPECT_EQ(gSfxCache[3].score, 42);
    EXPECT_GE(PlaySoundEffect(61, 0), 0);
    EXPECT_EQ(SlotOf(3), -1);
    EXPECT_EQ(SlotOf(4), -1);
    EXPECT_EQ(SlotOf(61), 60);
    EXPECT_EQ(SlotOf(1), 0);
    EXPECT_EQ(SoundPoolUsedTotal(), 58 * 13013 + 20013);
    EXPECT_EQ(SoundPoolFreeTotal(), 800000 - 58 * 13013 - 20013);
    EXPECT_EQ(SoundPoolLargestFree(), 19220);
}

TEST_F(SoundTest, EvictingAPlayingEffectEndsItsChannel)
{
    for (int n = 1; n <= 61; ++n)
        Effect(n, n == 61 ? 40000 : 13000);
    for (int n = 1; n <= 60; ++n) {
        PlaySoundEffect(n, 0);
        FinishAll();
    }
    // Effect 1 has the lowest score; it plays on, looping, when the big one comes.
    ASSERT_EQ(PlaySoundEffect(1, 1), 0);
    gSfxCache[SlotOf(1)].score = 0;
    const int starts = audio().channels[0].starts;
    // Channel 0 is free again only because the evicted loop was ended.
    EXPECT_EQ(PlaySoundEffect(61, 0), 0);
    EXPECT_EQ(SlotOf(1), -1);
    EXPECT_EQ(audio().channels[0].starts, starts + 1);
    EXPECT_FALSE(audio().channels[0].loop);
}

TEST_F(SoundTest, FreedNeighboursMergeAndADoubleFreeIsRefused)
{
    uint8_t* a = SoundPoolAlloc(100);
    uint8_t* b = SoundPoolAlloc(200);
    uint8_t* c = SoundPoolAlloc(300);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b - a, 113);
    EXPECT_EQ(c - b, 213);
    EXPECT_EQ(SoundPoolUsedTotal(), 113 + 213 + 313);
    SoundPoolFree(a);
    SoundPoolFree(b);
    // a and b are one block now: 326 bytes, so a 313-byte need fits in it exactly.
    uint8_t* d = SoundPoolAlloc(313);
    EXPECT_EQ(d, a);
    SoundPoolFree(d);
    SoundPoolFree(d); // its marker says freed: nothing happens
    EXPECT_EQ(SoundPoolFreeTotal() + SoundPoolUsedTotal(), 800000);
    SoundPoolFree(c);
    EXPECT_EQ(SoundPoolLargestFree(), 800000);
    // Best fit: the smaller of two holes that fit is taken.
    uint8_t* p = SoundPoolAlloc(1000);
    uint8_t* q = SoundPoolAlloc(50);
    uint8_t* r = SoundPoolAlloc(100);
    uint8_t* s = SoundPoolAlloc(50);
    SoundPoolFree(p);
    SoundPoolFree(r);
    EXPECT_EQ(SoundPoolAlloc(90), r);
    EXPECT_EQ(SoundPoolAlloc(0), nullptr);
    EXPECT_EQ(SoundPoolAlloc(800000), nullptr);
    (void)q, (void)s;
}

TEST_F(SoundTest, Volumes)
{
    struct Case {
        int percent, device;
    } cases[] = {{0, 0}, {50, 63}, {90, 114}, {100, 127}};
    folders.program.write("cgp.wav", MakeWav(100));
    PlayMusicTrack(0);
    for (const Case& c : cases) {
        SetMusicVolume(c.percent);
        SetSoundVolume(c.percent);
        EXPECT_EQ(gMusicVolume, c.device) << c.percent;
        EXPECT_EQ(gSfxVolume, c.device) << c.percent;
        EXPECT_EQ(audio().musicVolume, c.device) << c.percent; // at once, on the open stream
        EXPECT_EQ(gSettings.musicVolume, c.percent);
        EXPECT_EQ(gSettings.soundVolume, c.percent);
    }
}

TEST_F(SoundTest, TracksZeroAndOneAlternateAndTheClosingTrackEndsInSilence)
{
    for (const char* t : {"cgp.wav", "wgp.wav", "credit.wav"})
        folders.program.write(t, MakeWav(100));
    auto playing = [&]() -> std::string {
        if (!audio().MusicPlaying()) return "";
        return audio().musicPath.substr(audio().musicPath.rfind('/') + 1);
    };
    SetMusicVolume(50);
    PlayMusicTrack(0);
    EXPECT_EQ(playing(), "cgp.wav");
    EXPECT_EQ(audio().musicVolume, 63);
    UpdateMusic();
    EXPECT_EQ(playing(), "cgp.wav");
    EXPECT_EQ(audio().musicOpens, 1);
    audio().FinishMusic();
    UpdateMusic();
    EXPECT_EQ(playing(), "wgp.wav");
    EXPECT_EQ(gMusicTrack, 1);
    audio().FinishMusic();
    UpdateMusic();
    EXPECT_EQ(playing(), "cgp.wav");
    // A paused stream counts as ended.
    PauseMusic();
    UpdateMusic();
    EXPECT_EQ(playing(), "wgp.wav");

    PlayMusicTrack(2);
    EXPECT_EQ(playing(), "credit.wav");
    audio().FinishMusic();
    UpdateMusic();
    EXPECT_EQ(playing(), "");
    EXPECT_EQ(gMusicTrack, 3);
    const int opens = audio().musicOpens;
    UpdateMusic();
    RestartMusicTrack();
    EXPECT_EQ(audio().musicOpens, opens);

    // Music switched off: the track is chosen but nothing plays or follows.
    gSettings.musicOn = 0;
    PlayMusicTrack(1);
    EXPECT_EQ(gMusicTrack, 1);
    EXPECT_EQ(playing(), "");
    UpdateMusic();
    EXPECT_EQ(gMusicTrack, 1);
    gSettings.musicOn = 1;
    RestartMusicTrack();
    EXPECT_EQ(playing(), "wgp.wav");
    PlayMusicTrack(5); // not a track: ignored
    EXPECT_EQ(gMusicTrack, 1);
}

TEST_F(SoundTest, MissingTrackIsSilence)
{
    PlayMusicTrack(0);
    EXPECT_FALSE(audio().MusicPlaying());
    EXPECT_EQ(gMusicStream, 0);
    EXPECT_EQ(gMusicTrack, 0);
}

TEST_F(SoundTest, NamedFilePlaysOnlyAsAPlainNameInsideTheWavsFolder)
{
    folders.program.write("voice.wav", MakeWav(100));
    folders.program.write("cgp.wav", MakeWav(100));
    gSettings.musicOn = 0; // voices follow the sound switch
    PlayMusicFile("voice.wav");
    EXPECT_TRUE(audio().MusicPlaying());
    EXPECT_EQ(gMusicTrack, 3);
    EXPECT_EQ(gMusicFileMode, 1);
    audio().FinishMusic();
    gSettings.musicOn = 1;
    UpdateMusic(); // a voice is not followed by a track
    EXPECT_FALSE(audio().MusicPlaying());

    const char* refused[] = {
        "..\\voice.wav",       "x\\..\\voice.wav", "x/voice.wav", "C:voice.wav", "",
        "aaaaaaaaaaaaaaaaaaaa"};
    for (const char* name : refused) {
        PlayMusicTrack(0);
        ASSERT_TRUE(audio().MusicPlaying());
        PlayMusicFile(name);
        EXPECT_FALSE(audio().MusicPlaying()) << name;
        EXPECT_EQ(gMusicTrack, 3) << name;
    }
    gSettings.soundOn = 0;
    PlayMusicFile("voice.wav");
    EXPECT_FALSE(audio().MusicPlaying());
}

} // namespace

// The SDL sound device: on SDL's dummy driver, and on a machine whose sound driver
// cannot open, where it must still open and keep working unheard.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "support/TestSupport.h"

namespace {

// Half a second of a quiet square wave at 22050 Hz, 16-bit mono.
std::vector<uint8_t> SquareWav()
{
    const uint32_t frames = 11025, data = frames * 2;
    std::vector<uint8_t> f(44 + data);
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            f[at + i] = uint8_t(v >> (8 * i));
    };
    std::memcpy(&f[0], "RIFF", 4);
    put(4, 36 + data, 4);
    std::memcpy(&f[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, 22050, 4);
    put(28, 44100, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(&f[36], "data", 4);
    put(40, data, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put(44 + 2 * i, (i / 50) % 2 ? 2000u : uint32_t(uint16_t(-2000)), 2);
    return f;
}

void ExerciseDevice(AudioDevice& device)
{
    ASSERT_TRUE(device.Open(22050));
    EXPECT_EQ(device.ChannelCount(), 4);
    const std::vector<uint8_t> wav = SquareWav();
    const int sample = device.CreateSample(wav);
    ASSERT_GE(sample, 0);
    std::vector<uint8_t> damaged = wav;
    std::memcpy(&damaged[36], "junk", 4);
    EXPECT_EQ(device.CreateSample(damaged), -1);
    EXPECT_EQ(device.CreateSample({}), -1);

    EXPECT_TRUE(device.PlaySample(3, sample, 100, true));
    EXPECT_TRUE(device.IsPlaying(3));
    EXPECT_FALSE(device.IsPlaying(0));
    EXPECT_FALSE(device.PlaySample(4, sample, 100, false));
    EXPECT_FALSE(device.PlaySample(0, sample + 99, 100, false));
    device.StopChannel(3);
    EXPECT_FALSE(device.IsPlaying(3));
    EXPECT_TRUE(device.PlaySample(1, sample, 300, true)); // volume clamped, not refused
    device.ReleaseSample(sample);
    EXPECT_FALSE(device.IsPlaying(1));

    TempDir dir;
    dir.write("track.wav", wav);
    dir.write("junk.wav", std::string("not a sound file at all"));
    EXPECT_FALSE(device.OpenMusic(dir.file("junk.wav").c_str()));
    EXPECT_FALSE(device.OpenMusic(dir.file("none.wav").c_str()));
    ASSERT_TRUE(device.OpenMusic(dir.file("track.wav").c_str()));
    EXPECT_FALSE(device.MusicPlaying()); // opened, not started
    device.StartMusic();
    EXPECT_TRUE(device.MusicPlaying());
    device.PauseMusic();
    EXPECT_FALSE(device.MusicPlaying()); // paused is not playing
    device.StartMusic();
    EXPECT_TRUE(device.MusicPlaying());
    device.CloseMusic();
    EXPECT_FALSE(device.MusicPlaying());

    // A movie's sound in the music's place: heard while it has samples, gone once
    // stopped or when the device closes; an empty track is never heard.
    device.StartStream({});
    EXPECT_FALSE(device.StreamPlaying());
    device.StartStream(std::vector<int16_t>(22050 * 5, 1000));
    EXPECT_TRUE(device.StreamPlaying());
    device.StopStream();
    EXPECT_FALSE(device.StreamPlaying());
    device.StartStream(std::vector<int16_t>(22050 * 5, 1000));
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.StreamPlaying());
}

TEST(SdlAudio, PlaysOnTheDummyDriver)
{
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = CreateSdlAudioDevice();
    ExerciseDevice(*device);
}

// With no driver that opens (none by that name; ALSA on a machine without a sound
// card) the device still works unheard, and the terminal shows nothing but the game's
// own line: no library's or SDL's messages about it.
TEST(SdlAudio, FallsBackToSilenceWhenNoDriverOpens)
{
    for (const char* driver : {"no-such-driver", "alsa"}) {
        SCOPED_TRACE(driver);
        SDL_setenv("SDL_AUDIODRIVER", driver, 1);
        testing::internal::CaptureStderr();
        {
            auto device = CreateSdlAudioDevice();
            ExerciseDevice(*device);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        size_t at = 0;
        while (at < said.size()) {
            const size_t end = std::min(said.find('\n', at), said.size());
            EXPECT_EQ(said.compare(at, 10, "Varnholt: "), 0) << said.substr(at, end - at);
            at = end + 1;
        }
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace

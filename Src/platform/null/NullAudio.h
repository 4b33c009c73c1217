// The null sound device: silent, but it keeps what each channel and the music stream
// were told, so a test can read it and end a sample or the music when it likes.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

class NullAudio : public AudioDevice {
  public:
    struct Channel {
        int sample = -1; // the sample last started here, -1 none
        int volume = 0;
        bool loop = false;
        bool playing = false;
        int starts = 0; // samples started on the channel since the device opened
    };

    bool Open(int sampleRate) override;
    void Close() override;
    bool IsOpen() const override { return open; }
    int ChannelCount() const override { return open ? channelCount : 0; }

    int CreateSample(std::span<const uint8_t> wav) override;
    void ReleaseSample(int sample) override;
    bool PlaySample(int channel, int sample, int volume, bool loop) override;
    bool IsPlaying(int channel) const override;
    void StopChannel(int channel) override;

    bool OpenMusic(const char* hostPath) override;
    void CloseMusic() override;
    bool MusicOpen() const override { return !musicPath.empty(); }
    void StartMusic() override;
    void PauseMusic() override { musicPlaying = false; }
    bool MusicPlaying() const override { return musicPlaying; }
    void SetMusicVolume(int volume) override { musicVolume = volume; }

    void StartStream(std::vector<int16_t> pcm) override
    {
        streamSamples = pcm.size();
        streamPlaying = open && !pcm.empty();
        ++streamStarts;
    }
    void StopStream() override { streamPlaying = false; }
    bool StreamPlaying() const override { return streamPlaying; }

    // What a test does in place of time passing.
    void FinishChannel(int channel);
    void FinishMusic() { musicPlaying = false; }

    bool open = false;
    bool failOpen = false; // a test sets it to see a machine without a sound device
    int channelCount = AUDIO_CHANNELS;
    int rate = 0;
    Channel channels[AUDIO_CHANNELS];
    std::map<int, size_t> samples; // live samples and their file sizes
    int nextSample = 0;
    std::string musicPath; // host path of the open stream, empty none
    bool musicPlaying = false;
    int musicVolume = -1;
    int musicOpens = 0;       // streams opened since the device opened
    size_t streamSamples = 0; // samples of the last movie sound started
    bool streamPlaying = false;
    int streamStarts = 0;
};

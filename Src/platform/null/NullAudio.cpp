// The null sound device, which keeps channel state for tests.
#include "platform/null/NullAudio.h"

#include <sys/stat.h>

// Stands in for a sound device by bookkeeping alone: nothing is mixed and no time passes, so a
// started sample stays playing until something stops it. CreateSample hands out ids, and
// PlaySample accepts an id only while it is live and the device is open. Closing silences the
// channels and drops the samples and the music.
bool NullAudio::Open(int sampleRate)
{
    if (failOpen) return false;
    open = true;
    rate = sampleRate;
    return true;
}

void NullAudio::Close()
{
    for (Channel& c : channels)
        c.playing = false;
    samples.clear();
    CloseMusic();
    open = false;
}

int NullAudio::CreateSample(std::span<const uint8_t> wav)
{
    WavInfo info;
    if (!open || !ParseWav(wav, info)) return -1;
    samples[nextSample] = wav.size();
    // Ids keep counting after Close, so an old id cannot match a sample loaded later.
    return nextSample++;
}

void NullAudio::ReleaseSample(int sample)
{
    for (Channel& c : channels)
        if (c.sample == sample) c.playing = false;
    samples.erase(sample);
}

bool NullAudio::PlaySample(int channel, int sample, int volume, bool loop)
{
    if (!open || channel < 0 || channel >= channelCount || !samples.count(sample)) return false;
    Channel& c = channels[channel];
    c.sample = sample;
    c.volume = volume;
    c.loop = loop;
    c.playing = true;
    ++c.starts;
    return true;
}

bool NullAudio::IsPlaying(int channel) const
{
    return channel >= 0 && channel < channelCount && channels[channel].playing;
}

void NullAudio::StopChannel(int channel)
{
    if (channel >= 0 && channel < channelCount) channels[channel].playing = false;
}

void NullAudio::FinishChannel(int channel)
{
    StopChannel(channel);
}

bool NullAudio::OpenMusic(const char* hostPath)
{
    // Closing first means that a refused path also leaves no music open, and a new stream waits
    // for StartMusic.
    CloseMusic();
    struct stat st;
    if (!open || !hostPath || stat(hostPath, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    musicPath = hostPath;
    ++musicOpens;
    return true;
}

void NullAudio::CloseMusic()
{
    musicPath.clear();
    musicPlaying = false;
}

void NullAudio::StartMusic()
{
    if (MusicOpen()) musicPlaying = true;
}

std::unique_ptr<AudioDevice> CreateNullAudioDevice()
{
    return std::make_unique<NullAudio>();
}

// What the sound code needs of a sound device: a digital driver opened once, four
// sample channels playing effects from memory with a volume and an endless loop, and
// one streamed music file that can be paused and asked whether it plays.
//
// Volumes are 0..127 (127 full); the device scales them to its own range and clamps
// anything outside.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

constexpr int AUDIO_CHANNELS = 4;
constexpr int AUDIO_RATE = 22050;
constexpr int AUDIO_MAX_VOLUME = 127;

struct AudioDevice {
    virtual ~AudioDevice() = default;
    // Opens the device for 16-bit mono at sampleRate. False when there is no device at
    // all; a device that falls back to silence still opens.
    virtual bool Open(int sampleRate) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Sample channels the open device holds (AUDIO_CHANNELS, 0 when closed).
    virtual int ChannelCount() const = 0;

    // Makes a playable sample of a whole WAV file in memory; the device keeps its own
    // copy, so the bytes may go afterwards. -1 when the bytes are not a sound WAV file.
    virtual int CreateSample(std::span<const uint8_t> wav) = 0;
    // Ends every channel playing the sample and forgets it.
    virtual void ReleaseSample(int sample) = 0;
    // Starts sample on channel (ending what played there); loop repeats it until
    // stopped. False for a bad channel or sample.
    virtual bool PlaySample(int channel, int sample, int volume, bool loop) = 0;
    // False once the channel's sample has finished or was stopped (free to reuse).
    virtual bool IsPlaying(int channel) const = 0;
    virtual void StopChannel(int channel) = 0;

    // Opens a music file (host path) as the one stream, closing the one before; it
    // starts paused. False when the file cannot be opened as music.
    virtual bool OpenMusic(const char* hostPath) = 0;
    virtual void CloseMusic() = 0;
    virtual bool MusicOpen() const = 0;
    // Plays the stream (from where it was paused), once to its end.
    virtual void StartMusic() = 0;
    virtual void PauseMusic() = 0;
    // True only while the stream is heard: a paused or finished stream does not play.
    virtual bool MusicPlaying() const = 0;
    virtual void SetMusicVolume(int volume) = 0;

    // A movie's sound: pcm (16-bit mono at the rate the device was opened with) is
    // heard once from its start in the music's place, until it runs out or
    // StopStream. The music stream itself is left as it was (paused by the caller).
    virtual void StartStream(std::vector<int16_t> pcm) { (void)pcm; }
    virtual void StopStream() {}
    // True while the stream has samples left to be heard.
    virtual bool StreamPlaying() const { return false; }
};

std::unique_ptr<AudioDevice> CreateSdlAudioDevice();  // Src/platform/sdl/
std::unique_ptr<AudioDevice> CreateNullAudioDevice(); // Src/platform/null/

// The layout of a PCM WAV file, as far as the sound code needs it.
struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint32_t dataOffset = 0; // first byte of the samples in the file
    uint32_t dataSize = 0;   // bytes of samples, a whole number of frames
};

// Reads a RIFF WAVE file's chunks: PCM (format 1), 1 or 2 channels, 8 or 16 bits, a
// rate of 4000..96000, and a data chunk that lies inside the file. Chunk sizes are
// checked against the bytes there are. False for anything else.
bool ParseWav(std::span<const uint8_t> file, WavInfo& out);

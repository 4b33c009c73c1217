// The sound device on SDL2_mixer: four effect channels and one music stream at
// 22050 Hz, 16-bit mono. When no sound device opens, the mixer runs on SDL's "disk"
// driver writing to /dev/null, so everything the game does with sound still happens
// unheard; when even that fails the device keeps only the channels' state. Either way
// the player is told once that the game runs without sound.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/Audio.h"
#include "platform/Kernel.h"

namespace {

bool gToldSilent = false;

void TellSilent(const char* why)
{
    if (gToldSilent) return;
    gToldSilent = true;
    std::fprintf(stderr, "Varnholt: no sound device could be opened (%s); running without sound.\n",
                 why && *why ? why : "unknown reason");
}

// ALSA's library writes its own lines to the terminal when it finds no sound card,
// before SDL tries the next driver; the player is told once by TellSilent instead. SDL
// loads the library itself, so it is looked up the same way and kept loaded.
void QuietAlsaLine(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(QuietAlsaLine);
}

// SDL's disk driver warns at every opening that it writes sound to a file; here that
// file is /dev/null on purpose. Other messages go where they went.
struct LogOutput {
    SDL_LogOutputFunction function = nullptr;
    void* data = nullptr;
};

void SDLCALL DropAudioLog(void* userdata, int category, SDL_LogPriority priority,
                          const char* message)
{
    const LogOutput* before = static_cast<const LogOutput*>(userdata);
    if (category == SDL_LOG_CATEGORY_AUDIO) return;
    if (before->function) before->function(before->data, category, priority, message);
}

int MixerVolume(int volume)
{
    return std::clamp(volume, 0, AUDIO_MAX_VOLUME) * MIX_MAX_VOLUME / AUDIO_MAX_VOLUME;
}

class SdlAudioDevice : public AudioDevice {
  public:
    ~SdlAudioDevice() override { Close(); }

    bool Open(int sampleRate) override
    {
        if (m_open) return true;
        QuietAlsa();
        if (OpenMixer(sampleRate, nullptr)) {
            m_open = true;
            return true;
        }
        const std::string why = SDL_GetError();
        // The disk driver writes the mixed sound to a file and paces itself as a
        // device would; /dev/null swallows it.
        SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        LogOutput before;
        SDL_LogGetOutputFunction(&before.function, &before.data);
        SDL_LogSetOutputFunction(DropAudioLog, &before);
        const bool disk = OpenMixer(sampleRate, "disk");
        SDL_LogSetOutputFunction(before.function, before.data);
        if (disk) {
            TellSilent(why.c_str());
            m_open = true;
            return true;
        }
        TellSilent(why.c_str());
        m_open = true;
        return true;
    }

    void Close() override
    {
        if (!m_open) return;
        StopStream();
        CloseMusic();
        if (m_mixer) {
            Mix_HaltChannel(-1);
            for (auto& [id, chunk] : m_samples)
                if (chunk) Mix_FreeChunk(chunk);
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        m_samples.clear();
        for (Channel& c : m_channels)
            c = Channel{};
        m_mixer = false;
        m_open = false;
    }

    bool IsOpen() const override { return m_open; }
    int ChannelCount() const override { return m_open ? AUDIO_CHANNELS : 0; }

    int CreateSample(std::span<const uint8_t> wav) override
    {
        WavInfo info;
        if (!m_open || !ParseWav(wav, info)) return -1;
        Mix_Chunk* chunk = nullptr;
        if (m_mixer) {
            // The mixer converts the file into a chunk of its own.
            SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
            if (!rw) return -1;
            chunk = Mix_LoadWAV_RW(rw, 1);
            if (!chunk) return -1;
        }
        const int id = m_nextSample++;
        m_samples[id] = chunk;
        return id;
    }

    void ReleaseSample(int sample) override
    {
        auto it = m_samples.find(sample);
        if (it == m_samples.end()) return;
        for (int ch = 0; ch < AUDIO_CHANNELS; ++ch)
            if (m_channels[ch].sample == sample) StopChannel(ch);
        if (it->second) Mix_FreeChunk(it->second);
        m_samples.erase(it);
    }

    bool PlaySample(int channel, int sample, int volume, bool loop) override
    {
        if (!m_open || channel < 0 || channel >= AUDIO_CHANNELS) return false;
        auto it = m_samples.find(sample);
        if (it == m_samples.end()) return false;
        Channel& c = m_channels[channel];
        c.sample = sample;
        if (m_mixer) {
            Mix_Volume(channel, MixerVolume(volume));
            if (Mix_PlayChannel(channel, it->second, loop ? -1 : 0) < 0) return false;
        } else {
            // Without any device a looping sample goes on until stopped; a single one
            // is over at once.
            c.silentLoop = loop;
        }
        return true;
    }

    bool IsPlaying(int channel) const override
    {
        if (!m_open || channel < 0 || channel >= AUDIO_CHANNELS) return false;
        if (m_mixer) return Mix_Playing(channel) != 0;
        return m_channels[channel].silentLoop;
    }

    void StopChannel(int channel) override
    {
        if (!m_open || channel < 0 || channel >= AUDIO_CHANNELS) return;
        if (m_mixer) Mix_HaltChannel(channel);
        m_channels[channel].silentLoop = false;
    }

    bool OpenMusic(const char* hostPath) override
    {
        CloseMusic();
        if (!m_open || !hostPath) return false;
        // The libraries open the file themselves, and would wait on a FIFO for ever.
        if (!KernelIsRegularFile(hostPath)) return false;
        if (m_mixer) {
            m_music = Mix_LoadMUS(hostPath);
            if (!m_music) return false;
        } else {
            // Nothing will decode it, but a file that is no sound file is refused all
            // the same.
            size_t size = 0;
            void* bytes = SDL_LoadFile(hostPath, &size);
            if (!bytes) return false;
            WavInfo info;
            const bool sound =
                ParseWav(std::span<const uint8_t>(static_cast<const uint8_t*>(bytes), size), info);
            SDL_free(bytes);
            if (!sound) return false;
        }
        m_musicOpen = true;
        m_musicStarted = false;
        return true;
    }

    void CloseMusic() override
    {
        if (m_music) {
            Mix_HaltMusic();
            Mix_FreeMusic(m_music);
        }
        m_music = nullptr;
        m_musicOpen = false;
        m_musicStarted = false;
        m_silentMusicPlays = false;
    }

    bool MusicOpen() const override { return m_musicOpen; }

    void StartMusic() override
    {
        if (!m_musicOpen) return;
        if (!m_mixer) {
            // Unheard music never ends, so nothing keeps reopening it.
            m_silentMusicPlays = true;
            return;
        }
        if (!m_musicStarted) {
            Mix_VolumeMusic(MixerVolume(m_musicVolume));
            if (Mix_PlayMusic(m_music, 1) == 0) m_musicStarted = true;
        } else if (Mix_PausedMusic()) {
            Mix_ResumeMusic();
        }
    }

    void PauseMusic() override
    {
        if (m_mixer && m_musicStarted) Mix_PauseMusic();
        m_silentMusicPlays = false;
    }

    // The mixer counts a paused stream as playing; the game must not.
    bool MusicPlaying() const override
    {
        if (!m_musicOpen) return false;
        if (!m_mixer) return m_silentMusicPlays;
        return m_musicStarted && Mix_PlayingMusic() && !Mix_PausedMusic();
    }

    void SetMusicVolume(int volume) override
    {
        m_musicVolume = volume;
        if (m_mixer) Mix_VolumeMusic(MixerVolume(volume));
    }

    // The movie's sound goes through the mixer's music hook, so the effect channels
    // still mix over it. The hook runs on the audio thread; the stream's own lock
    // guards the samples between it and the game.
    void StartStream(std::vector<int16_t> pcm) override
    {
        StopStream();
        if (!m_open || pcm.empty()) return;
        if (!m_mixer) {
            m_silentStreamPlays = true;
            return;
        }
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return;
        {
            std::lock_guard<std::mutex> lock(m_stream.mutex);
            m_stream.pcm = std::move(pcm);
            m_stream.pos = 0;
            m_stream.step = (uint64_t(m_rate) << 16) / uint64_t(freq);
            m_stream.channels = channels;
            m_stream.s16 = format == AUDIO_S16SYS;
            m_stream.done = false;
        }
        Mix_HookMusic(StreamHook, &m_stream);
        m_streamHooked = true;
    }

    void StopStream() override
    {
        m_silentStreamPlays = false;
        if (!m_streamHooked) return;
        Mix_HookMusic(nullptr, nullptr);
        std::lock_guard<std::mutex> lock(m_stream.mutex);
        m_stream.pcm.clear();
        m_stream.done = true;
        m_streamHooked = false;
    }

    bool StreamPlaying() const override
    {
        if (!m_mixer) return m_silentStreamPlays;
        if (!m_streamHooked) return false;
        std::lock_guard<std::mutex> lock(m_stream.mutex);
        return !m_stream.done;
    }

  private:
    struct Stream {
        mutable std::mutex mutex; // the audio thread's hook against the game's calls
        std::vector<int16_t> pcm;
        uint64_t pos = 0; // 16.16 fixed point, in samples of pcm
        uint64_t step = 1u << 16;
        int channels = 1;
        bool s16 = true;
        bool done = true;
    };

    // Fills the device's buffer from the stream, stepping through the samples at the
    // ratio of the two rates and copying each into every device channel; silence past
    // the end, or in a sample format other than 16-bit.
    static void SDLCALL StreamHook(void* user, Uint8* out, int bytes)
    {
        auto* s = static_cast<Stream*>(user);
        std::memset(out, 0, size_t(bytes));
        std::lock_guard<std::mutex> lock(s->mutex);
        if (s->done || !s->s16) return;
        auto* dst = reinterpret_cast<int16_t*>(out);
        const int frames = bytes / int(sizeof(int16_t)) / s->channels;
        for (int i = 0; i < frames; ++i) {
            const uint64_t at = s->pos >> 16;
            if (at >= s->pcm.size()) {
                s->done = true;
                return;
            }
            for (int c = 0; c < s->channels; ++c)
                dst[i * s->channels + c] = s->pcm[at];
            s->pos += s->step;
        }
    }

    struct Channel {
        int sample = -1;
        bool silentLoop = false;
    };

    bool OpenMixer(int sampleRate, const char* driver)
    {
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (driver) SDL_setenv("SDL_AUDIODRIVER", driver, 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        m_rate = sampleRate;
        if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 1, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(AUDIO_CHANNELS);
        m_mixer = true;
        return true;
    }

    bool m_open = false;
    bool m_mixer = false; // the mixer runs (on a device or on the disk driver); else only state
    Channel m_channels[AUDIO_CHANNELS];
    std::map<int, Mix_Chunk*> m_samples;
    int m_nextSample = 0;
    Mix_Music* m_music = nullptr;
    bool m_musicOpen = false;
    bool m_musicStarted = false;
    bool m_silentMusicPlays = false;
    int m_musicVolume = 100;
    int m_rate = AUDIO_RATE;
    Stream m_stream;
    bool m_streamHooked = false;
    bool m_silentStreamPlays = false;
};

} // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice()
{
    return std::make_unique<SdlAudioDevice>();
}

// Sound effects and music. Effect n is the file "<n>.wav" in the "wavs" folder; up to
// 100 effects stay loaded in a cache held in one pool of 800,000 bytes with a best-fit
// allocator of its own, and play on four channels. Music is one stream at a time:
// three tracks that alternate, or a named file (the campaign's voices). The switches
// and volumes are those of the settings record.
#pragma once
#include <cstdint>

#include "engine/SettingsRecord.h"
#include "platform/Audio.h"

constexpr int SOUND_CHANNELS = 4;
constexpr int SFX_CACHE_SLOTS = 100;
constexpr int SOUND_POOL_SIZE = 800000;
constexpr int SOUND_BLOCK_HEADER = 12;                       // size, next, previous
constexpr int SOUND_BLOCK_OVERHEAD = SOUND_BLOCK_HEADER + 1; // and the marker byte
constexpr uint8_t SOUND_BLOCK_USED = 'w';
constexpr uint8_t SOUND_BLOCK_FREED = 'f';
constexpr int MUSIC_TRACK_NONE = 3; // a named file plays, or nothing
// The field a named music file comes from holds 20 bytes with its terminator.
constexpr int MUSIC_NAME_FIELD = 20;

// The digital driver: the platform's sound device while sound is up, else null.
extern AudioDevice* gSoundDriver;
extern int32_t gSampleCount;                    // channels obtained
extern int32_t gChannelSfxSlot[SOUND_CHANNELS]; // cache slot last started, -1 none
extern int32_t gChannelRate[SOUND_CHANNELS];    // playback rate of the channel's sample

struct SfxCacheSlot {
    uint8_t* data;   // the file, in the pool; null when empty
    int32_t number;  // effect number, -1 free
    int32_t score;   // rises with use, falls with every miss
    int32_t size;    // bytes of the file
    int32_t channel; // the channel it last started on, -1 none
};
extern SfxCacheSlot gSfxCache[SFX_CACHE_SLOTS];

// The pool: SOUND_POOL_SIZE bytes (and 4 spare). Every block starts with a header
// (size of the whole block, next and previous block of its list as offsets into the
// pool, -1 none) and ends in a marker byte; the caller's data follows the header.
extern uint8_t* gSoundPool;
extern int32_t gSoundPoolSize;
extern uint8_t gSoundPoolReady;
extern int32_t gSoundPoolFree; // first block of the free list, -1 none
extern int32_t gSoundPoolUsed; // first block of the used list, -1 none

extern int32_t gSfxVolume;   // 0..127, given to samples started from now on
extern int32_t gMusicVolume; // 0..127

extern int32_t gMusicStream; // 1 while a music stream is open
extern const char* const gMusicTracks[3];
extern uint8_t gMusicTrack;    // 0..2, MUSIC_TRACK_NONE for a named file or none
extern uint8_t gMusicFileMode; // a named file plays

// --- Front end ---------------------------------------------------------------------------
// Plays effect n when sound is switched on; loop repeats it until stopped. The
// channel 0..3, or -1 when nothing starts.
int PlaySoundEffect(int n, int loop);
void StopSoundChannel(int channel);
void StopAllSounds();
void PlayMusicTrack(int track);
// The loaded scenario's music: the track of the side of player 0's first nation.
void PlayScenarioMusic();
void PlayMusicFile(const char* name);
void RestartMusicTrack();
void UpdateMusic();
void PauseMusic();
void SetMusicVolume(int percent);
void SetSoundVolume(int percent);
// Nonzero when the driver, four channels and the pool are ready.
int InitSound();
void ShutdownSound();

// --- The cache -----------------------------------------------------------------------------
int FindCachedSfx(int n);
int PickSfxSlot();
int LoadSFX(int n, int slot);
void EvictSfx(int size);
int StartSfxOnChannel(int slot, int loop);
int PlayMusicStream(const char* name);

// Effect numbers that could not be loaded were each reported once; how many there were.
extern int32_t gSfxFaultReports;

// --- The pool ------------------------------------------------------------------------------
uint8_t* SoundPoolAlloc(int n);
void SoundPoolFree(uint8_t* data);
void CheckSoundPool(int check);
int32_t SoundPoolLargestFree(); // size of the largest free block, 0 without a pool
int32_t SoundPoolFreeTotal();
int32_t SoundPoolUsedTotal();

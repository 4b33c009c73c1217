// Sound effects with their cache, and the music stream.
#include "engine/Sound.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "data/Files.h"
#include "engine/EngineHooks.h"
#include "ground/Debug.h"
#include "platform/Kernel.h"
#include "platform/Platform.h"
#include "rules/GameState.h"
#include "rules/PurchaseRules.h"

// The program-start values, which hold until a settings file is read.
SettingsRecord gSettings = {100, 100, 127, 127, 1, 1, 0, 1, {}};

// Null while no device is open; the playing functions test it and then do nothing.
AudioDevice* gSoundDriver = nullptr;
int32_t gSampleCount = 0;
// The slot each channel last started, kept after the sound ends. SlotPlays compares it with the
// slot's own channel.
int32_t gChannelSfxSlot[SOUND_CHANNELS] = {-1, -1, -1, -1};
int32_t gChannelRate[SOUND_CHANNELS] = {};
SfxCacheSlot gSfxCache[SFX_CACHE_SLOTS];

uint8_t* gSoundPool = nullptr;
int32_t gSoundPoolSize = SOUND_POOL_SIZE;
uint8_t gSoundPoolReady = 0;
// Heads of the two block lists, as byte offsets into the pool; -1 means an empty list. A block is
// on one of the two, so their sizes add up to the pool size.
int32_t gSoundPoolFree = -1;
int32_t gSoundPoolUsed = -1;

int32_t gSfxVolume = 100;
int32_t gMusicVolume = 100;

int32_t gMusicStream = 0;
const char* const gMusicTracks[3] = {"cgp.wav", "wgp.wav", "credit.wav"};
uint8_t gMusicTrack = MUSIC_TRACK_NONE;
// 1 after PlayMusicFile, which keeps UpdateMusic from moving on to another track.
uint8_t gMusicFileMode = 0;

// Counts distinct effect numbers, not failed attempts.
int32_t gSfxFaultReports = 0;

namespace {

// The device sample made from each slot's file.
int gSfxSample[SFX_CACHE_SLOTS];
// Effect numbers already reported as missing or damaged.
std::vector<int> gReportedSfx;

// --- Block headers ------------------------------------------------------------------------

int32_t Field(int32_t block, int index)
{
    // Block offsets follow from arbitrary file sizes and need not be multiples of 4, so the fields
    // are copied bytewise. Field 0 is the size, 1 the next offset, 2 the previous one.
    int32_t v;
    std::memcpy(&v, gSoundPool + block + 4 * index, 4);
    return v;
}
void SetField(int32_t block, int index, int32_t v)
{
    std::memcpy(gSoundPool + block + 4 * index, &v, 4);
}
int32_t BlockSize(int32_t b)
{
    return Field(b, 0);
}
int32_t BlockNext(int32_t b)
{
    return Field(b, 1);
}
int32_t BlockPrev(int32_t b)
{
    return Field(b, 2);
}
uint8_t& BlockMarker(int32_t b)
{
    // The mark is a block's last byte, so its place depends on the size field, which must be set
    // first.
    return gSoundPool[b + BlockSize(b) - 1];
}

void Unlink(int32_t& head, int32_t b)
{
    // The block's own links stay as they were; PushFront overwrites them when the block joins a
    // list.
    const int32_t next = BlockNext(b), prev = BlockPrev(b);
    if (prev >= 0)
        SetField(prev, 1, next);
    else
        head = next;
    if (next >= 0) SetField(next, 2, prev);
}

void PushFront(int32_t& head, int32_t b)
{
    SetField(b, 1, head);
    SetField(b, 2, -1);
    if (head >= 0) SetField(head, 2, b);
    head = b;
}

// The sizes of a list's blocks added up; a list that runs longer than the pool could
// hold blocks is broken and counts as -1.
int32_t ListTotal(int32_t head)
{
    int64_t total = 0;
    int steps = 0;
    for (int32_t b = head; b >= 0; b = BlockNext(b)) {
        // The offset is tested before the header at it is read, and the step count stops a list
        // that loops back on itself.
        if (b > SOUND_POOL_SIZE - SOUND_BLOCK_OVERHEAD || ++steps > SOUND_POOL_SIZE / 13) return -1;
        total += BlockSize(b);
    }
    return total > SOUND_POOL_SIZE ? -1 : int32_t(total);
}

void ClearCache()
{
    for (int i = 0; i < SFX_CACHE_SLOTS; ++i) {
        // Forgets the slots without giving blocks or samples back, so it fits only where the pool
        // is rebuilt or the slots were emptied before.
        gSfxCache[i] = SfxCacheSlot{nullptr, -1, -1, -1, -1};
        gSfxSample[i] = -1;
    }
    for (int c = 0; c < SOUND_CHANNELS; ++c)
        gChannelSfxSlot[c] = -1;
}

// The slot's sound still plays when its channel last started this slot and has not
// finished.
bool SlotPlays(int slot)
{
    // If slot 3 started on channel 1 and slot 5 used that channel later, gChannelSfxSlot[1] is 5
    // and slot 3 no longer counts as playing.
    const int ch = gSfxCache[slot].channel;
    return gSoundDriver && ch >= 0 && ch < SOUND_CHANNELS && gChannelSfxSlot[ch] == slot &&
           gSoundDriver->IsPlaying(ch);
}

// Empties a slot: ends its sound when it still plays, lets the device forget the
// sample, gives the block back to the pool.
void EmptySlot(int slot)
{
    SfxCacheSlot& s = gSfxCache[slot];
    if (SlotPlays(slot)) gSoundDriver->StopChannel(s.channel);
    if (gSoundDriver && gSfxSample[slot] >= 0) gSoundDriver->ReleaseSample(gSfxSample[slot]);
    gSfxSample[slot] = -1;
    if (s.data) SoundPoolFree(s.data);
    s.data = nullptr;
    s.number = -1;
}

void ReportSfxFault(int n)
{
    // The debugger hears of each failure, the player once per number: a faulty effect may be asked
    // for many times.
    DebugOutput("ERROR : Could Not LoadSFX %d\n", n);
    for (int done : gReportedSfx)
        if (done == n) return;
    gReportedSfx.push_back(n);
    ++gSfxFaultReports;
    std::fprintf(stderr, "Varnholt: sound effect %d.wav is missing or damaged; it stays silent.\n",
                 n);
}

} // namespace

// --- The pool ----------------------------------------------------------------------------

int32_t SoundPoolFreeTotal()
{
    return gSoundPoolReady ? ListTotal(gSoundPoolFree) : 0;
}

int32_t SoundPoolUsedTotal()
{
    return gSoundPoolReady ? ListTotal(gSoundPoolUsed) : 0;
}

int32_t SoundPoolLargestFree()
{
    if (!gSoundPoolReady) return 0;
    int32_t largest = 0;
    // Sizes include header and mark, so compare the result with a request plus
    // SOUND_BLOCK_OVERHEAD.
    for (int32_t b = gSoundPoolFree; b >= 0; b = BlockNext(b))
        if (BlockSize(b) > largest) largest = BlockSize(b);
    return largest;
}

void CheckSoundPool(int check)
{
    const int32_t left = SoundPoolFreeTotal(), used = SoundPoolUsedTotal();
    // Each byte of the pool belongs to a free or a used block. A broken list (-1) or a sum that
    // differs from the pool size ends in exitError. The pool must be ready, as both totals are 0
    // before that.
    if (left >= 0 && used >= 0 && left + used == gSoundPoolSize) return;
    DebugOutput("left = %d used = %d heap = %d\n", left, used, gSoundPoolSize);
    char text[64];
    std::snprintf(text, sizeof text, "Bad memmory with check %d", check);
    gEngineHooks.exitError(text);
}

uint8_t* SoundPoolAlloc(int n)
{
    if (!gSoundPoolReady || n <= 0 || n > SOUND_POOL_SIZE) return nullptr;
    const int32_t need = n + SOUND_BLOCK_OVERHEAD;
    int32_t best = -1;
    // Best fit: of free blocks of 500, 200 and 300 bytes, a need of 250 takes the 300. Among equal
    // sizes the first in the list wins.
    for (int32_t b = gSoundPoolFree; b >= 0; b = BlockNext(b))
        if (BlockSize(b) >= need && (best < 0 || BlockSize(b) < BlockSize(best))) best = b;
    if (best < 0) return nullptr;

    Unlink(gSoundPoolFree, best);
    if (BlockSize(best) >= n + 25) {
        // The rest holds a header and more: it stays free as a block of its own.
        const int32_t rest = best + need;
        SetField(rest, 0, BlockSize(best) - need);
        BlockMarker(rest) = SOUND_BLOCK_FREED;
        PushFront(gSoundPoolFree, rest);
        SetField(best, 0, need);
    }
    // Written after the size is final, since a split moves the block's last byte.
    BlockMarker(best) = SOUND_BLOCK_USED;
    PushFront(gSoundPoolUsed, best);
    const int32_t left = ListTotal(gSoundPoolFree), used = ListTotal(gSoundPoolUsed);
    if (left < 0 || used < 0 || left + used != gSoundPoolSize) return nullptr;
    CheckSoundPool(1);
    return gSoundPool + best + SOUND_BLOCK_HEADER;
}

void SoundPoolFree(uint8_t* data)
{
    if (!gSoundPoolReady || !data) return;
    const ptrdiff_t at = data - gSoundPool - SOUND_BLOCK_HEADER;
    // The range is tested before the header is read, so a pointer from outside the pool is
    // reported and left alone.
    if (at < 0 || at > SOUND_POOL_SIZE - SOUND_BLOCK_OVERHEAD) {
        DebugOutput("ERROR : corrupted mem block in free !!!\n");
        return;
    }
    int32_t block = int32_t(at);
    const int32_t size = BlockSize(block);
    // The size has to be plausible before the mark is looked up through it. A block freed a moment
    // ago carries the freed mark and is refused here.
    if (size < SOUND_BLOCK_OVERHEAD || size > SOUND_POOL_SIZE - block ||
        BlockMarker(block) != SOUND_BLOCK_USED) {
        DebugOutput("ERROR : corrupted mem block in free !!!\n");
        return;
    }
    BlockMarker(block) = SOUND_BLOCK_FREED;
    Unlink(gSoundPoolUsed, block);
    PushFront(gSoundPoolFree, block);

    // Free neighbours are joined so that large effects find room again. A join can create another
    // neighbour, so the scan restarts until a full pass finds none.
    bool merged = true;
    while (merged) {
        merged = false;
        for (int32_t b = gSoundPoolFree; b >= 0; b = BlockNext(b)) {
            if (b == block) continue;
            if (b + BlockSize(b) == block) {
                // The block before absorbs this one.
                Unlink(gSoundPoolFree, block);
                // Example: 100 bytes at offset 0 absorb 50 bytes at 100 and become 150. The joined
                // block's last byte is that of the later part, which already carries the freed
                // mark.
                SetField(b, 0, BlockSize(b) + BlockSize(block));
                // The scan goes on with the grown block, so a free block behind it is joined as
                // well.
                block = b;
                merged = true;
                break;
            }
            if (block + BlockSize(block) == b) {
                Unlink(gSoundPoolFree, b);
                SetField(block, 0, BlockSize(block) + BlockSize(b));
                merged = true;
                break;
            }
        }
    }
    CheckSoundPool(2);
}

// --- Start and end -------------------------------------------------------------------------

int InitSound()
{
    ClearCache();
    gReportedSfx.clear();
    gSfxFaultReports = 0;
    gSoundDriver = nullptr;
    gSampleCount = 0;
    AudioDevice* device = gPlatform.audio;
    if (device && device->Open(AUDIO_RATE)) gSoundDriver = device;
    if (gSoundDriver) gSampleCount = gSoundDriver->ChannelCount();
    // The channel tables have SOUND_CHANNELS entries, and loops over gSampleCount index them.
    if (gSampleCount > SOUND_CHANNELS) gSampleCount = SOUND_CHANNELS;

    if (!gSoundPool) gSoundPool = new uint8_t[SOUND_POOL_SIZE + 4]();
    gSoundPoolSize = SOUND_POOL_SIZE;
    gSoundPoolReady = 1;
    // The whole pool starts as one free block at offset 0. It is built even without a device.
    gSoundPoolFree = 0;
    gSoundPoolUsed = -1;
    SetField(0, 0, SOUND_POOL_SIZE);
    SetField(0, 1, -1);
    SetField(0, 2, -1);
    BlockMarker(0) = SOUND_BLOCK_FREED;

    // Needs the full number of channels. With fewer, the result is 0, yet the device stays open
    // and is used.
    return gSoundDriver && gSampleCount == SOUND_CHANNELS && gSoundPoolReady;
}

void StopAllSounds()
{
    if (gSoundDriver) {
        for (int c = 0; c < gSampleCount; ++c)
            gSoundDriver->StopChannel(c);
        if (gSoundDriver->MusicOpen()) gSoundDriver->PauseMusic();
    }
}

void ShutdownSound()
{
    // The order matters: emptying slots needs both the device and the pool, so the device is
    // closed after that and the pool deleted later still.
    StopAllSounds();
    for (int i = 0; i < SFX_CACHE_SLOTS; ++i)
        if (gSfxCache[i].data) EmptySlot(i);
    if (gSoundDriver) {
        gSoundDriver->CloseMusic();
        gSoundDriver->Close();
    }
    gMusicStream = 0;
    delete[] gSoundPool;
    gSoundPool = nullptr;
    gSoundPoolReady = 0;
    gSoundPoolFree = gSoundPoolUsed = -1;
    gSoundDriver = nullptr;
    gSampleCount = 0;
    ClearCache();
}

// --- Effects ---------------------------------------------------------------------------------

namespace {
constexpr int32_t SFX_SCORE_CEILING = 1 << 30;
} // namespace

// Besides searching, this ages the cache: the hit gains 10 and other positive scores lose 1. Call
// it once per request, since a second call would shift the scores again.
int FindCachedSfx(int n)
{
    int found = -1;
    for (int i = 0; i < SFX_CACHE_SLOTS; ++i) {
        SfxCacheSlot& s = gSfxCache[i];
        if (found < 0 && s.number == n && s.data) {
            // A sound asked for again and again (a move retries its engine sound every
            // frame while no channel is free) stops rising at the ceiling instead of
            // running past the largest score.
            s.score = s.score > SFX_SCORE_CEILING - 10 ? SFX_SCORE_CEILING : s.score + 10;
            found = i;
        } else if (s.score > 0) {
            --s.score;
        }
    }
    return found;
}

int PickSfxSlot()
{
    int lowest = 0;
    for (int i = 0; i < SFX_CACHE_SLOTS; ++i) {
        // An unused slot is taken at once. Otherwise the lowest score loses, the lower index on a
        // tie; LoadSFX does the emptying.
        if (gSfxCache[i].number == -1) return i;
        if (gSfxCache[i].score < gSfxCache[lowest].score) lowest = i;
    }
    return lowest;
}

void EvictSfx(int size)
{
    // Looks at the largest single block, not the total, because free space split by used blocks
    // cannot hold the effect. Each round clears one slot's data, so the loop ends.
    while (SoundPoolLargestFree() < size) {
        int victim = -1;
        for (int i = 0; i < SFX_CACHE_SLOTS; ++i)
            if (gSfxCache[i].data && (victim < 0 || gSfxCache[i].score < gSfxCache[victim].score))
                victim = i;
        if (victim < 0) return;
        EmptySlot(victim);
    }
}

int LoadSFX(int n, int slot)
{
    if (!gSoundDriver || slot < 0 || slot >= SFX_CACHE_SLOTS) return 0;
    char name[16], path[MAX_PATH_CHARS];
    // The longest int, -2147483648, gives 15 characters with the extension, and the terminator
    // fills the 16th byte.
    std::snprintf(name, sizeof name, "%d.wav", n);
    GameFile f = OpenGameFile(MakeWavPath(name, path));
    if (f == GAMEFILE_NONE) return 0;
    const long long fileSize = GameFileSize(f);
    // A file larger than the pool could never be held.
    if (fileSize <= 0 || fileSize > SOUND_POOL_SIZE - SOUND_BLOCK_OVERHEAD) {
        CloseGameFile(f);
        return 0;
    }
    const int size = int(fileSize);

    // Done after the file has been found and its size accepted, so a missing file leaves the
    // slot's old effect in place.
    if (gSfxCache[slot].data || gSfxCache[slot].number != -1) EmptySlot(slot);
    uint8_t* data = SoundPoolAlloc(size);
    if (!data) {
        // The overhead is added because EvictSfx compares whole block sizes.
        EvictSfx(size + SOUND_BLOCK_OVERHEAD);
        data = SoundPoolAlloc(size);
        if (!data) {
            DebugOutput("ERROR : Chunk is too big %d\n", size);
            CloseGameFile(f);
            return 0;
        }
    }
    const bool read = ReadGameFile(f, data, size_t(size));
    CloseGameFile(f);
    // The file must be a sound WAV file the device can play: anything else is refused.
    const int sample =
        read ? gSoundDriver->CreateSample(std::span<const uint8_t>(data, size_t(size))) : -1;
    if (sample < 0) {
        SoundPoolFree(data);
        gSfxCache[slot].data = nullptr;
        gSfxCache[slot].number = -1;
        return 0;
    }
    SfxCacheSlot& s = gSfxCache[slot];
    s.data = data;
    s.number = n;
    s.size = size;
    // A new effect starts well above 0, so it is not the first choice for eviction right after
    // loading.
    s.score = 100;
    gSfxSample[slot] = sample;
    return 1;
}

int StartSfxOnChannel(int slot, int loop)
{
    if (!gSoundDriver || slot < 0 || slot >= SFX_CACHE_SLOTS || !gSfxCache[slot].data) return -1;
    int channel = -1;
    // Takes the lowest idle channel. A playing sound is not cut off; with all channels busy the
    // result is -1.
    for (int c = 0; c < gSampleCount; ++c)
        if (!gSoundDriver->IsPlaying(c)) {
            channel = c;
            break;
        }
    if (channel < 0) return -1;
    gSfxCache[slot].channel = channel;
    gChannelSfxSlot[channel] = slot;
    if (!gSoundDriver->PlaySample(channel, gSfxSample[slot], gSfxVolume, loop != 0)) return -1;
    gChannelRate[channel] = AUDIO_RATE;
    return channel;
}

int PlaySoundEffect(int n, int loop)
{
    if (!gSettings.soundOn) return -1;
    int slot = FindCachedSfx(n);
    if (slot < 0) {
        slot = PickSfxSlot();
        if (!LoadSFX(n, slot)) {
            // LoadSFX also returns 0 without a device, and that is no fault of the file.
            if (gSoundDriver) ReportSfxFault(n);
            return -1;
        }
    }
    return StartSfxOnChannel(slot, loop);
}

void StopSoundChannel(int channel)
{
    // The -1 that PlaySoundEffect returns on failure can be passed in and is ignored.
    if (gSoundDriver && channel >= 0 && channel < gSampleCount) gSoundDriver->StopChannel(channel);
}

// --- Volumes -------------------------------------------------------------------------------

void SetSoundVolume(int percent)
{
    gSettings.soundVolume = uint16_t(percent);
    // Scales percent to 0..127: 50 gives 6350 / 100 = 63. The value is read when a sound starts,
    // so sounds already playing keep their volume.
    if (gSoundDriver) gSfxVolume = percent * 127 / 100;
}

void SetMusicVolume(int percent)
{
    gSettings.musicVolume = uint16_t(percent);
    gMusicVolume = percent * 127 / 100;
    if (gSoundDriver && gSoundDriver->MusicOpen()) gSoundDriver->SetMusicVolume(gMusicVolume);
    DebugOutput("Set Music Volume = %d\n", gMusicVolume);
}

// --- Music ---------------------------------------------------------------------------------

namespace {
bool MusicPlays()
{
    return gSoundDriver && gSoundDriver->MusicPlaying();
}
} // namespace

int PlayMusicStream(const char* name)
{
    if (!gSoundDriver) return 0;
    // The old stream is closed before the new name is tried, so a failure leaves silence and
    // gMusicStream at 0.
    gSoundDriver->CloseMusic();
    gMusicStream = 0;
    char path[MAX_PATH_CHARS];
    MakeWavPath(name, path);
    if (!path[0]) return 0;
    // The device opens the file itself and therefore gets the resolved path, not the game path.
    const std::string host = KernelResolveRead(path);
    if (!gSoundDriver->OpenMusic(host.c_str())) return 0;
    gMusicStream = 1;
    gSoundDriver->SetMusicVolume(gMusicVolume);
    gSoundDriver->StartMusic();
    return 1;
}

void PlayMusicTrack(int track)
{
    if (track < 0 || track > 2) return;
    gMusicFileMode = 0;
    if (MusicPlays()) gSoundDriver->PauseMusic();
    if (gSettings.musicOn) PlayMusicStream(gMusicTracks[track]);
    // Stored even when music is off, so RestartMusicTrack can start this track once it is switched
    // on.
    gMusicTrack = uint8_t(track);
}

void PlayMusicFile(const char* name)
{
    gMusicFileMode = 1;
    gMusicTrack = MUSIC_TRACK_NONE;
    if (MusicPlays()) gSoundDriver->PauseMusic();
    // The name comes from a campaign file: only a plain name that ends within its field
    // may be played, so it cannot reach outside the "wavs" folder.
    if (!name || strnlen(name, MUSIC_NAME_FIELD) >= size_t(MUSIC_NAME_FIELD) ||
        !IsBareFileName(name))
        return;
    if (gSettings.soundOn) PlayMusicStream(name);
}

void RestartMusicTrack()
{
    if (gSettings.musicOn && gMusicTrack < MUSIC_TRACK_NONE && !MusicPlays())
        PlayMusicStream(gMusicTracks[gMusicTrack]);
}

void UpdateMusic()
{
    if (!gSettings.musicOn || gMusicFileMode || gMusicTrack > 2 || MusicPlays()) return;
    // Tracks 0 and 1 follow each other; the closing track is followed by silence.
    gMusicTrack = (gMusicTrack & 1) ? uint8_t(gMusicTrack - 1) : uint8_t(gMusicTrack + 1);
    RestartMusicTrack();
}

void PauseMusic()
{
    if (MusicPlays()) gSoundDriver->PauseMusic();
}

void PlayScenarioMusic()
{
    // The first nation of player 0 decides, so the scenario's players must be set up before. Side
    // 1 begins with track 1, any other with track 0.
    PlayMusicTrack(GetNationSide(gScenarioPlayers[0].nations[0]) == 1 ? 1 : 0);
}

// The player's settings: the sound and music switches and volumes that the sound code
// obeys, the grid and tips switches. The shell reads and writes the record as the
// settings file.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The settings file is a raw copy of this record: 40 bytes, little-endian, no header.
struct SettingsRecord {
    uint16_t musicVolume; // 0  percent, 0..100
    uint16_t soundVolume; // 2  percent, 0..100
    uint16_t reserved1;   // 4  127, never read
    uint16_t reserved2;   // 6  127, never read
    uint8_t musicOn;      // 8  0/1
    uint8_t soundOn;      // 9  0/1: effects and voices
    uint8_t showHexGrid;  // 10 gHexGridOn when written
    uint8_t showTips;     // 11 gShowTips when written
    uint8_t reserved[28]; // 12 kept as read, zero when nothing was read
};
#pragma pack(pop)
static_assert(sizeof(SettingsRecord) == 40);
static_assert(offsetof(SettingsRecord, musicOn) == 8);
static_assert(offsetof(SettingsRecord, showHexGrid) == 10);
static_assert(offsetof(SettingsRecord, showTips) == 11);
static_assert(offsetof(SettingsRecord, reserved) == 12);

extern SettingsRecord gSettings;

// What the sound module calls in modules that are not built yet, declared by the
// names and forms those modules will give them; the stand-ins are weak, in
// SoundPlaceholders.cpp. When the settings or the program's spine has its own header,
// it replaces the matching block here.
#pragma once
#include <cstdint>

// --- Settings --------------------------------------------------------------------------
#pragma pack(push, 1)
struct SettingsRecord {
    uint16_t musicVolume; // percent, 0..100 (a damaged file may hold more)
    uint16_t soundVolume; // percent
    uint16_t reserved1;
    uint16_t reserved2;
    uint8_t musicOn;
    uint8_t soundOn; // effects and voices
    uint8_t showHexGrid;
    uint8_t showTips;
    uint8_t reserved[28];
};
#pragma pack(pop)
static_assert(sizeof(SettingsRecord) == 40);
extern SettingsRecord gSettings;

// --- Fatal error ---------------------------------------------------------------------------
void ExitError(const char* text);

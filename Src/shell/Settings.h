// The settings file "varnholt.int", the language file "lang.cfg" and the version text
// that heads every saved game. Both files sit in the program folder (the user's data
// folder laid over it); they are read once at start-up, the settings written once at
// shut-down.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/Screens.h"

#pragma pack(push, 1)
// The settings file is a raw copy of this record: 40 bytes, little-endian, no header.
struct SettingsRecord {
    uint16_t musicVolume;  // 0  percent, 0..100
    uint16_t soundVolume;  // 2  percent, 0..100
    uint16_t reserved1;    // 4  127, never read
    uint16_t reserved2;    // 6  127, never read
    uint8_t musicOn;       // 8  0/1
    uint8_t soundOn;       // 9  0/1: effects and voices
    uint8_t showHexGrid;   // 10 gHexGridOn when written
    uint8_t showTips;      // 11 gShowTips when written
    uint8_t reserved[28];  // 12 kept as read, zero when nothing was read
};
#pragma pack(pop)
static_assert(sizeof(SettingsRecord) == 40);
static_assert(offsetof(SettingsRecord, musicOn) == 8);
static_assert(offsetof(SettingsRecord, showHexGrid) == 10);
static_assert(offsetof(SettingsRecord, showTips) == 11);
static_assert(offsetof(SettingsRecord, reserved) == 12);

constexpr const char* SETTINGS_FILE_NAME = "varnholt.int";
constexpr const char* LANGUAGE_FILE_NAME = "lang.cfg";

extern SettingsRecord gSettings;
// A tip is shown on the between-turns screen; 1 at program start.
extern uint8_t gShowTips;

// The longest version text (gVersionText, engine/Screens.h) that leaves room for its
// two line feeds and the zero fill.
constexpr int VERSION_TEXT_MAX = 27;
extern const char* const kBuildVersion;

// Puts gSettings, gShowTips and gHexGridOn to their program-start values (what a
// run that has read no settings file holds).
void ResetSettings();
// 1 when the file was read and taken. A missing file changes nothing (0). A file that
// is not one whole, sound record is refused (0): the defaults stay, the reason is in
// gLastLoadError and on standard error, and the next save writes the defaults.
uint8_t LoadInitFile();
// Writes gSettings (with the grid and tips flags of now) through a temporary file and
// a rename; 1 when written.
uint8_t SaveInitFile();
// 1 when the language file was read (gLanguage may then be German or French); 0 when
// it is missing or unreadable, and gLanguage stays English.
uint8_t LoadLanguageConfigFile();
// Fills gVersionText from kBuildVersion.
void FormatVersionText();

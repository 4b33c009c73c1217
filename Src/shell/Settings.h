// The settings file "varnholt.int", the language file "lang.cfg" and the version text
// that heads every saved game. Both files sit in the program folder (the user's data
// folder laid over it); they are read once at start-up, the settings written once at
// shut-down.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"
#include "engine/SettingsRecord.h"
#include "gamefile/Savegame.h"

constexpr const char* SETTINGS_FILE_NAME = "varnholt.int";
constexpr const char* LANGUAGE_FILE_NAME = "lang.cfg";

// A tip is shown on the between-turns screen; 1 at program start.
extern uint8_t gShowTips;

// The longest version text (gVersionText, below) that leaves room for its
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

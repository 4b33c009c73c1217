// Saved games: the whole game state in a fixed order of blocks, one format for every
// kind; the file's extension only tells the load and save screens which list it
// belongs to.
#pragma once
#include <cstdint>

#include "data/Files.h"

enum SaveKind : int32_t {
    SAVE_KIND_SAV = 0,      // ".sav" single scenario games
    SAVE_KIND_CAMPAIGN = 1, // ".csv" campaign games, with the campaign block
    SAVE_KIND_MSV = 2,      // ".msv" listed by no screen
    SAVE_KIND_EMAIL = 3,    // ".eml" e-mail games, with the e-mail block
    SAVE_KIND_REPLAY = 4,   // ".rpy" listed by no screen
    SAVE_KIND_SCENARIO = 5, // ".scn" scenarios saved from the editor's save screen
    SAVE_KIND_COUNT = 6,
};

constexpr int SAVE_EXTENSION_SLOT = 10;
extern const char gSaveExtensions[SAVE_KIND_COUNT][SAVE_EXTENSION_SLOT];

// The e-mail game's player names, one per slot; saved at the end of e-mail games.
constexpr int EMAIL_NAME_CHARS = 20;
#pragma pack(push, 1)
struct EmailGameInfo {
    char names[4][EMAIL_NAME_CHARS + 1];
};
#pragma pack(pop)
static_assert(sizeof(EmailGameInfo) == 84);
extern EmailGameInfo gEmailGameInfo;

// The 52 bytes every saved game begins with: the version text, two line feeds, zero
// filled to 50 bytes, then 0 and 1. The settings fill it at start-up.
constexpr int VERSION_TEXT_SIZE = 52;
extern char gVersionText[VERSION_TEXT_SIZE];

constexpr int SAVE_TITLE_BYTES = 250;
extern char gSaveTitle[SAVE_TITLE_BYTES]; // the title the player typed, NUL-terminated
extern int32_t gSaveKind;                 // the kind of the last save or load

// Writes a save at path (through a temporary file, so a failed write keeps the old
// file); 1 on success, 0 with the reason in gLastLoadError otherwise.
uint8_t SaveGameFile(const char* path, bool campaignBlock, bool emailBlock);
uint8_t SaveGame(GameFile file, bool campaignBlock, bool emailBlock);
// Loads a save; 1 on success. A refused file (short, damaged, foreign, naming a map
// or campaign that is gone) gives 0 with the reason in gLastLoadError and leaves the
// running game as it was.
uint8_t LoadGameFile(const char* path, bool emailGame);
uint8_t LoadGame(GameFile file, bool emailGame);
// The title of a save: read into gSaveTitle and returned as a new 250-byte copy the
// caller frees with delete[]; null when the file cannot be read.
char* ReadSaveTitle(const char* path);
// Saves under the fixed quick-save name without a screen; 1 on success.
uint8_t QuickSave();

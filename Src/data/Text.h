// The language text tables: all words the player reads, addressed by table and line.
#pragma once
#include <cstddef>
#include <cstdint>

struct GameFileSet;

constexpr int TEXT_TABLE_COUNT = 9;
constexpr int TEXT_TABLE_LINES = 1000;
constexpr int TEXT_MAX_LINE = 255;
// The most a text file holds: a full table of lines of the longest kind, each with its
// CR LF. A larger file is refused before it is read.
constexpr uint32_t TEXT_FILE_MAX_BYTES = uint32_t(TEXT_TABLE_LINES) * (TEXT_MAX_LINE + 2);

enum TextTable : uint8_t {
    TEXT_EQUIP = 0,
    TEXT_UNIT_NAMES = 1,
    TEXT_GUI = 2,
    TEXT_NAMES = 3,
    TEXT_MISC = 4,
    TEXT_SCENARIO = 5,
    TEXT_SCENARIO_UNITS = 7,
    TEXT_TIPS = 8,
};

// Each entry is null or an owned string (GameCalloc) of at most 255 characters.
extern char* gTextTables[TEXT_TABLE_COUNT][TEXT_TABLE_LINES];
extern int16_t gEquipTextCount;
extern int16_t gTipCount;
extern char* gCampaignTitle;
extern char* gCampaignBody;

// The configured language (4.102): 7 German, 12 French, anything else English.
constexpr int LANGUAGE_GERMAN = 7;
constexpr int LANGUAGE_FRENCH = 12;
constexpr int LANGUAGE_ENGLISH = 9;
extern int gLanguage;

// Printable bytes by the language's fixed table: 0x20..0x7E, and for German and
// French also the printable bytes of the Windows-1252 upper half.
bool IsPrintableByte(uint8_t byte);
// Whether a name read from a file holds a control character before its end (its first
// NUL, or size bytes): a byte that no language's printable table shows, which no name
// entry types and which the screens would drop or act on. A name printable in one
// language stays valid in another, since files (saves, e-mail turns, high scores)
// outlive a change of language.
bool HoldsControlCharacter(const char* text, size_t size = SIZE_MAX);
// ".deu", ".fra" or ".txt" appended to name.
void AddLanguageExtension(char* name);
// The scenario's text file of a tag (such as "_m" or "_u") into out (MAX_PATH_CHARS
// bytes): the path without its extension, with the language extension, and the tag in
// place of a tag already there. False when the path is missing or too long.
bool MakeScenarioTextPath(const char* path, const char* tag, char* out);

// Line N of a table, or null.
const char* GetText(int table, int line);

uint8_t InitGlobalText();
// The interface text files, addressed by line number, that InitGlobalText read from the
// user folder's copy while that copy holds fewer lines than the program folder's own:
// the lines past its end show as nothing, which start-up tells the player. The data
// set's own files never appear here.
constexpr int MAX_SHORT_TEXT_FILES = 3;
struct ShortTextFile {
    char path[4096];  // the copy read, as the machine names it
    int16_t lines;    // the lines it holds
    int16_t expected; // the lines of the program folder's own copy
};
extern ShortTextFile gShortTextFiles[MAX_SHORT_TEXT_FILES];
extern int gShortTextFileCount;
uint8_t LoadEquipText(const char* path);
// Given a set, the writers add their files to it and leave the commit to the caller.
uint8_t WriteEquipNames(const char* path, GameFileSet* set = nullptr);
uint8_t LoadScenarioText(const char* path);
uint8_t SaveScenarioText(char* path, GameFileSet* set = nullptr);
// out holds TEXT_MAX_LINE + 1 bytes; it is left as it was when the file holds no line.
uint8_t ReadScenarioTitle(const char* path, char* out);
uint8_t LoadCampaignText(const char* path);
// A zeroed slot of size bytes: the first "FREE" marker from firstLine on, else the
// first none entry; -1 when the table is full. Table 5 keeps line 0 for the
// scenario's name, so its hex names ask from line 1.
int16_t AllocTextSlot(int table, int size, int firstLine = 0);
void FreeTextSlot(int table, int index);
// Every text a player or an editor gives a table line goes through these, so that
// the line reads back from a text file as that one line.
// Copies the printable bytes of text (by the language's table) into out, at most
// maxChars of them and never more than TEXT_MAX_LINE; returns their number. out holds
// maxChars + 1 bytes. 0 means the text must not be stored.
int CleanTextLine(const char* text, char* out, int maxChars);
// Stores the cleaned text (at most size - 1 characters) in a buffer of size bytes
// (at most TEXT_MAX_LINE + 1): line -1 takes a new slot as AllocTextSlot does, any
// other line has its old string replaced. Returns the line, or -1 with nothing
// changed when the text cleans to nothing, no slot is free or memory runs out.
int16_t StoreTextLine(int table, int line, const char* text, int size, int firstLine = 0);
void FreeGlobalText();
void FreeScenarioText();
// The names players and scenarios gave units (table 1), for a game that keeps no unit.
void FreeUnitNames();
// Cuts bytes into lines by the splitting rule and fills a table from entry `first`
// on; returns the number of entries stored. Shared by every text reader.
int SplitTextLines(int table, const uint8_t* bytes, uint32_t size, int first = 0);

// Line `line` of the interface texts, or an empty string when there is none.
const char* GuiText(int line);

// An owned copy of a string (released with std::free), or null when out of memory.
char* CopyString(const char* text);

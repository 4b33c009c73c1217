// The small tokenizer of the text compilers (the equipment text import and the
// campaign script compiler), and the equipment text import itself: a TAB-separated
// file of 44 fields a line, compiled into the equipment catalogue.
#pragma once
#include <cstdint>

#include "data/Equip.h"

// --- Tokenizer ------------------------------------------------------------------------

// A token holds at most PARSE_TOKEN_SIZE - 1 characters; the rest of a longer one is
// passed over.
constexpr int PARSE_TOKEN_SIZE = 1500;
// An import file of a full catalogue, or a campaign script, is some hundred kilobytes;
// anything far beyond that is neither.
constexpr uint32_t PARSE_FILE_MAX_BYTES = 16 * 1024 * 1024;

extern const uint8_t* gParseText; // the text being read, null when none
extern uint32_t gParsePos;        // the next byte to read
extern uint32_t gParseEnd;        // the size of the text
extern char gParseToken[PARSE_TOKEN_SIZE];
// Set when a token stopped at a CR or LF; only the caller clears it (at a line start).
extern uint8_t gParseEndOfLine;
// Whether the last token read stopped at a CR or LF.
extern uint8_t gParseTokenEndedLine;

// Points the tokenizer at a text the caller keeps alive (no copy is made).
void SetParseText(const uint8_t* text, uint32_t size);
// Forgets the text and frees the buffer that ReadParseFile allocated.
void FreeParseText();

// A letter or a digit of the interface language (Windows-1252 letters count in German
// and French), the bytes a token may start with.
bool IsParseAlnum(uint8_t byte);
// Lower case of one byte by the same language table.
uint8_t ParseLower(uint8_t byte);

// Passes every byte that is not a letter or digit, line ends included.
void SkipBlanks();
// The next token: SkipBlanks, then the bytes up to a TAB, CR, LF, the separator or
// the end (lower-cased when asked); the stop byte is consumed. Null when empty.
const char* ReadToken(bool lowerCase, char separator);
// The decimal value of the next token's leading digits (0 when it starts with a
// letter), kept modulo 2^32; 0 when there is no token.
uint8_t ReadNumber(int32_t* out, char separator);
// Passes the rest of the line: the next CR or LF and, after a CR, its LF.
void SkipLine();

// --- Equipment text import ------------------------------------------------------------

constexpr int EQUIP_IMPORT_FIELDS = 44;
// Fields 1 .. EQUIP_IMPORT_EOL_CHECKED must not end the line.
constexpr int EQUIP_IMPORT_EOL_CHECKED = 21;

extern EquipRecord* gParseEquip;      // the record the current line fills
extern int16_t gCurrentEquipIx;       // its equipment number
extern int16_t gImportHighestEquipIx; // the highest number an import filled
extern int gImportFailedLines;        // lines of the last import that failed

// Reads the whole file into one buffer and points the tokenizer at it; only then is
// the catalogue cleared (count 0), so an unreadable pick changes nothing. 0 when the
// file cannot be opened, is empty or cannot be read.
uint8_t ReadParseFile(const char* path);
// ParseEquipmentLine until the end of the text.
void ParseAllEquipLines();
// One line of 44 fields into the record its first field names; 0 for a failed line,
// whose earlier fields stay in the record.
uint8_t ParseEquipmentLine();

// The import of one file by path: reads it, rebuilds the catalogue and the names of
// text table 0 from it and sets gEquipmentCount and gEquipTextCount. Writes nothing.
// 0 when the file cannot be read or defines no entry at all; the catalogue and its
// names are then as they were, and gLastLoadError says why.
uint8_t ImportEquipmentText(const char* path);

// The text tokenizer and the equipment text import.
#include "data/Parse.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "ground/Alloc.h"
#include "ground/Debug.h"

// Compiles a TAB-separated equipment text into gEquipment and text table 0, on top of a byte
// tokenizer whose state is global, so only one text can be read at a time. ImportEquipmentText
// saves the old catalogue, ReadParseFile loads the text and clears the records, and
// ParseAllEquipLines runs ParseEquipmentLine for each line. That walks kEquipFields in order and
// hands each entry to RunField, which reads one token and stores it through gParseEquip. The index
// field has to come first because it sets that pointer. If no entry ends up defined, the saved
// catalogue is put back.
const uint8_t* gParseText = nullptr;
uint32_t gParsePos = 0;
uint32_t gParseEnd = 0;
char gParseToken[PARSE_TOKEN_SIZE];
uint8_t gParseEndOfLine = 0;
uint8_t gParseTokenEndedLine = 0;

EquipRecord* gParseEquip = nullptr;
int16_t gCurrentEquipIx = 0;
int16_t gImportHighestEquipIx = 0;
int gImportFailedLines = 0;

namespace {

// The buffer ReadParseFile allocated; gParseText points into it while it is read.
uint8_t* gParseBuffer = nullptr;

constexpr long long MAX_PARSE_FILE = PARSE_FILE_MAX_BYTES;

// In other languages a byte from 0x80 up cannot start a token, so SkipBlanks passes it, but
// ReadToken still keeps it inside one.
bool UpperHalfLanguage()
{
    return gLanguage == LANGUAGE_GERMAN || gLanguage == LANGUAGE_FRENCH;
}

// From 0xC0 up everything is a letter except the multiplication sign 0xD7 and the division sign
// 0xF7; the cases list the letters scattered below that range.
bool IsWindows1252Letter(uint8_t c)
{
    switch (c) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
        return true;
    default:
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

} // namespace

// --- Tokenizer ------------------------------------------------------------------------

void SetParseText(const uint8_t* text, uint32_t size)
{
    gParseText = text;
    // A null text gets size 0, so the loops that test gParsePos against gParseEnd stop before they
    // read through the pointer.
    gParseEnd = text ? size : 0;
    gParsePos = 0;
    gParseEndOfLine = 0;
    gParseTokenEndedLine = 0;
}

void FreeParseText()
{
    // Only a buffer from ReadParseFile is freed here; a text the caller passed to SetParseText
    // stays the caller's. With no buffer this frees null, which does nothing, so the call is valid
    // before the first import.
    std::free(gParseBuffer);
    gParseBuffer = nullptr;
    SetParseText(nullptr, 0);
}

bool IsParseAlnum(uint8_t byte)
{
    if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
        (byte >= 'A' && byte <= 'Z'))
        return true;
    return byte >= 0x80 && UpperHalfLanguage() && IsWindows1252Letter(byte);
}

uint8_t ParseLower(uint8_t byte)
{
    if (byte >= 'A' && byte <= 'Z') return uint8_t(byte + 32);
    if (byte < 0x80 || !UpperHalfLanguage()) return byte;
    // Capitals here lie 32 below their small letters, as in ASCII: 0xC4 becomes 0xE4. 0xD7 is no
    // letter and stays. The pairs in the switch do not follow this distance and are mapped one by
    // one.
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return uint8_t(byte + 32);
    switch (byte) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return byte;
    }
}

void SkipBlanks()
{
    // Punctuation and TABs are passed alike, so an empty field is not seen as one: "5", two TABs
    // and "7" read as 5 and then 7. Every field of a line therefore needs a value. A minus sign is
    // passed too, so "-5" reads as 5.
    while (gParsePos < gParseEnd && !IsParseAlnum(gParseText[gParsePos]))
        ++gParsePos;
}

// The result points at gParseToken, which the next call overwrites, so a caller must use or copy
// it first. Only the first byte has to be a letter or digit; blanks and punctuation inside the
// token are kept. With a TAB or '/' as separator, null means the text has run out.
const char* ReadToken(bool lowerCase, char separator)
{
    SkipBlanks();
    gParseTokenEndedLine = 0;
    int n = 0;
    while (gParsePos < gParseEnd) {
        const uint8_t c = gParseText[gParsePos++];
        if (c == '\t' || c == '\r' || c == '\n' || c == uint8_t(separator)) {
            // Of a CR LF pair only the CR is consumed here; the LF is left for the next SkipBlanks
            // to pass.
            if (c == '\r' || c == '\n') {
                gParseEndOfLine = 1;
                gParseTokenEndedLine = 1;
            }
            break;
        }
        // Past the buffer the token is still read to its end, so the next token
        // starts where it should.
        if (n < PARSE_TOKEN_SIZE - 1) gParseToken[n++] = char(lowerCase ? ParseLower(c) : c);
    }
    gParseToken[n] = 0;
    return n ? gParseToken : nullptr;
}

// Returns whether there was a token, not whether it was a number: "7abc" gives 7 and "abc" gives
// 0, both with result 1. Without a token *out is left as it was.
uint8_t ReadNumber(int32_t* out, char separator)
{
    const char* token = ReadToken(false, separator);
    if (!token) return 0;
    // Unsigned, so that a long digit string wraps instead of overflowing: 4294967297 comes out as
    // 1. Values from 2^31 up turn negative in the result, which the index field's lower bound
    // catches.
    uint32_t value = 0;
    for (const char* p = token; *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + uint32_t(*p - '0');
    if (out) *out = int32_t(value);
    return 1;
}

void SkipLine()
{
    while (gParsePos < gParseEnd) {
        const uint8_t c = gParseText[gParsePos++];
        if (c == '\n') return;
        if (c == '\r') {
            if (gParsePos < gParseEnd && gParseText[gParsePos] == '\n') ++gParsePos;
            return;
        }
    }
}

// --- Equipment text import ------------------------------------------------------------

namespace {

// The position in the table is the number stored in the record, so the order must not change:
// "any" is 0, "us" is 1. The codes are lower case because RunField lower-cases the token before it
// compares.
constexpr const char* kCountryCodes[COUNTRY_COUNT] = {
    "any", "us", "ru", "ch", "vi", "nk", "sk", "th", "ge", "uk", "fr",
    "ja",  "si", "id", "au", "mn", "ta", "kr", "kz", "ma", "un",
};

// Positions are the stored class numbers here too, from "none" at 0; a new code in the middle
// would renumber those after it.
constexpr const char* kClassCodes[CLASS_COUNT] = {
    "none", "inf", "tk",   "rcn", "at",  "aa",  "frt", "tpt",  "aty", "ad",  "zftr",
    "tb",   "ah",  "ztpt", "sub", "sdd", "sbb", "car", "stpt", "sbc", "sca", "scl",
};

enum FieldKind : uint8_t {
    FIELD_INDEX,
    FIELD_COUNTRY,
    FIELD_ICON,
    FIELD_NAME,
    FIELD_CLASS,
    FIELD_DATE,
    FIELD_BYTE,     // a byte of the record at `offset`
    FIELD_FLAG,     // the flag bit `mask`
    FIELD_ENGINEER, // bits 0..4 of the value set the engineer flags
    FIELD_SOUND,    // an i16 at `offset`; 256 or more first loses `bias`
    FIELD_MOVE_ICON,
};

// One step of a line. offset, mask and bias are read only by the kinds that need them and are 0
// elsewhere.
struct EquipField {
    const char* name; // the field's keyword, used in the diagnostics
    FieldKind kind;
    uint16_t offset;
    uint32_t mask;
    int32_t bias;
};

// RunField writes one raw byte at the offset, so the member must be one byte wide.
#define BYTE_FIELD(name, member)                                                                   \
    {                                                                                              \
        name, FIELD_BYTE, offsetof(EquipRecord, member), 0, 0                                      \
    }
#define FLAG_FIELD(name, flag)                                                                     \
    {                                                                                              \
        name, FIELD_FLAG, 0, flag, 0                                                               \
    }
// The member must be an int16_t, since RunField copies two bytes to the offset.
#define SOUND_FIELD(name, member, bias)                                                            \
    {                                                                                              \
        name, FIELD_SOUND, offsetof(EquipRecord, member), 0, bias                                  \
    }

// The 44 fields of a line, in the order they stand in the file.
constexpr EquipField kEquipFields[EQUIP_IMPORT_FIELDS] = {
    {"equip index", FIELD_INDEX, 0, 0, 0},
    {"country", FIELD_COUNTRY, 0, 0, 0},
    {"icon file name", FIELD_ICON, 0, 0, 0},
    {"name", FIELD_NAME, 0, 0, 0},
    {"equip type", FIELD_CLASS, 0, 0, 0},
    {"start date", FIELD_DATE, 0, 0, 0},
    BYTE_FIELD("value", value),
    BYTE_FIELD("move", move),
    BYTE_FIELD("spotting range", spotting),
    BYTE_FIELD("max ammo", maxAmmo),
    BYTE_FIELD("close combat", closeCombat),
    FLAG_FIELD("no close attack", EQUIP_NO_CLOSE_ATTACK),
    BYTE_FIELD("range", range),
    BYTE_FIELD("soft attack", softAttack),
    BYTE_FIELD("hard attack", hardAttack),
    BYTE_FIELD("air attack", airAttack),
    BYTE_FIELD("air mission", airMissions),
    BYTE_FIELD("helicoptor attack", heliAttack),
    BYTE_FIELD("ground defense", groundDefense),
    BYTE_FIELD("air defense", airDefense),
    BYTE_FIELD("indirect defense", indirectDefense),
    BYTE_FIELD("target type", targetType),
    BYTE_FIELD("profile", profile),
    BYTE_FIELD("move mode", moveMode),
    BYTE_FIELD("medium", medium),
    BYTE_FIELD("transport type", transportType),
    {"engineer capacity", FIELD_ENGINEER, 0, 0, 0},
    FLAG_FIELD("paratroop flag", EQUIP_PARATROOP),
    FLAG_FIELD("light infantry", EQUIP_LIGHT_INFANTRY),
    FLAG_FIELD("heli transport", EQUIP_HELI_TRANSPORT),
    FLAG_FIELD("no return fire", EQUIP_NO_RETURN_FIRE),
    FLAG_FIELD("CSB", EQUIP_CSB),
    FLAG_FIELD("MLRS", EQUIP_MLRS),
    FLAG_FIELD("def soft attack", EQUIP_DEF_SOFT_ATTACK),
    FLAG_FIELD("def hard attack", EQUIP_DEF_HARD_ATTACK),
    FLAG_FIELD("def air attack", EQUIP_DEF_AIR_ATTACK),
    FLAG_FIELD("def heli atttack", EQUIP_DEF_HELI_ATTACK),
    FLAG_FIELD("no buy", EQUIP_NO_BUY),
    FLAG_FIELD("no ai buy", EQUIP_NO_AI_BUY),
    SOUND_FIELD("fire sound", fireSound, 2000),
    SOUND_FIELD("move sound", moveSound, 1000),
    SOUND_FIELD("death sound", deathSound, 3000),
    BYTE_FIELD("experience", experience),
    {"move icon file name", FIELD_MOVE_ICON, 0, 0, 0},
};

#undef BYTE_FIELD
#undef FLAG_FIELD
#undef SOUND_FIELD

// The engineer capacity's value bits 0..4, in order.
constexpr uint32_t kEngineerFlags[5] = {EQUIP_ENGINEER_1, EQUIP_ENGINEER_2, EQUIP_ENGINEER_4,
                                        EQUIP_ENGINEER_8, EQUIP_ENGINEER_16};

// Exact match only. -1 marks an unknown code because 0 is a valid position.
int FindCode(const char* token, const char* const* codes, int count)
{
    for (int i = 0; i < count; ++i)
        if (std::strcmp(token, codes[i]) == 0) return i;
    return -1;
}

// A stem of at most 10 characters, the rest of the 11 bytes zero.
void StoreStem(char (&field)[11], const char* token)
{
    const size_t n = std::strlen(token);
    if (n > sizeof field - 1)
        DebugPrintf("icon name %s of %d cut to %d characters \n", token, gCurrentEquipIx,
                    int(sizeof field - 1));
    // Clearing first ends the stem with a zero and leaves nothing of a longer, earlier one. A
    // 12-character token keeps its first 10 characters, and the eleventh byte stays zero.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, token, n < sizeof field - 1 ? n : sizeof field - 1);
}

// The equipment name goes into text table 0 as one line of the names file: at most
// a line's length, and only bytes that the names file reads back as part of a line.
bool StoreEquipName(int number, const char* token)
{
    char line[TEXT_MAX_LINE + 1];
    int n = 0;
    for (const char* p = token; *p && n < TEXT_MAX_LINE; ++p)
        if (IsPrintableByte(uint8_t(*p))) line[n++] = *p;
    line[n] = 0;
    // A token with no printable byte leaves nothing to store and fails the field.
    if (n == 0) return false;
    char* copy = static_cast<char*>(GAME_CALLOC(uint32_t(n + 1), 1));
    if (!copy) return false;
    std::memcpy(copy, line, size_t(n) + 1);
    // The old name is freed only once its replacement exists, so a failed allocation leaves the
    // table as it was. The table owns its strings.
    std::free(gTextTables[TEXT_EQUIP][number]);
    gTextTables[TEXT_EQUIP][number] = copy;
    return true;
}

// Reads and stores one field. False means a missing or unacceptable token. Kinds other than
// FIELD_INDEX write through gParseEquip, so they may run only after an index was accepted on the
// same line; ParseEquipmentLine ensures this by stopping at the first failure.
bool RunField(const EquipField& field)
{
    int32_t value = 0;
    switch (field.kind) {
    case FIELD_INDEX:
        // The range is checked before the number is used as an array index. Entry 0 cannot be
        // imported.
        if (!ReadNumber(&value, '\t') || value < 1 || value >= MAX_EQUIPMENT) return false;
        gCurrentEquipIx = int16_t(value);
        gParseEquip = &gEquipment[value];
        // Counted as soon as the index is read, so a line that fails in a later field still raises
        // the highest number.
        if (value > gImportHighestEquipIx) gImportHighestEquipIx = int16_t(value);
        return true;
    case FIELD_COUNTRY: {
        const char* token = ReadToken(true, '\t');
        const int code = token ? FindCode(token, kCountryCodes, COUNTRY_COUNT) : -1;
        if (code < 0) return false;
        gParseEquip->country = uint8_t(code);
        return true;
    }
    case FIELD_CLASS: {
        const char* token = ReadToken(true, '\t');
        const int code = token ? FindCode(token, kClassCodes, CLASS_COUNT) : -1;
        if (code < 0) return false;
        gParseEquip->equipClass = uint8_t(code);
        return true;
    }
    case FIELD_ICON: {
        const char* token = ReadToken(true, '\t');
        if (!token) return false;
        StoreStem(gParseEquip->iconName, token);
        // The entry counts as defined from here on, even if a later field of the line fails;
        // CountDefinedEntries relies on this flag.
        gParseEquip->flags |= EQUIP_DEFINED;
        return true;
    }
    case FIELD_MOVE_ICON: {
        const char* token = ReadToken(true, '\t');
        if (!token) return false;
        StoreStem(gParseEquip->moveIconName, token);
        return true;
    }
    case FIELD_NAME: {
        const char* token = ReadToken(false, '\t');
        if (!token || !StoreEquipName(gCurrentEquipIx, token)) return false;
        gParseEquip->index = gCurrentEquipIx;
        return true;
    }
    case FIELD_DATE: {
        int32_t year = 0;
        // For "6/85" this reads 6 and stops at the slash, and the next call reads 85 up to the
        // TAB.
        if (!ReadNumber(&value, '/')) return false;
        // A date without its year at the end of the line: reading on would take the
        // next line's first field as the year.
        if (gParseTokenEndedLine) return false;
        if (!ReadNumber(&year, '\t')) return false;
        // Month and year are stored only after both were read, so a broken date changes neither.
        // Each is kept in one byte: a year written as 1985 would be stored as 193.
        gParseEquip->startMonth = uint8_t(value);
        gParseEquip->startYear = uint8_t(year);
        return true;
    }
    case FIELD_BYTE:
        if (!ReadNumber(&value, '\t')) return false;
        // Only the low byte is kept, so 300 is stored as 44.
        reinterpret_cast<uint8_t*>(gParseEquip)[field.offset] = uint8_t(value);
        return true;
    case FIELD_FLAG:
        if (!ReadNumber(&value, '\t')) return false;
        // ReadParseFile has already zeroed the flags, so clearing matters when an equipment number
        // appears twice: the later line then decides.
        if (value != 0)
            gParseEquip->flags |= field.mask;
        else
            gParseEquip->flags &= ~field.mask;
        return true;
    case FIELD_ENGINEER:
        if (!ReadNumber(&value, '\t')) return false;
        // The value is a sum of bits: 5 has bits 0 and 2 and sets EQUIP_ENGINEER_1 and
        // EQUIP_ENGINEER_4.
        for (int bit = 0; bit < 5; ++bit)
            if (value & (1 << bit)) gParseEquip->flags |= kEngineerFlags[bit];
        return true;
    case FIELD_SOUND: {
        if (!ReadNumber(&value, '\t')) return false;
        // With the fire sound's bias of 2000, both 2012 and 12 are stored as 12. The mask then
        // keeps the result within 0..255.
        if (value >= 256) value -= field.bias;
        const int16_t sound = int16_t(value & 0xFF);
        // Copied bytewise, so the offset need not be aligned for an int16_t.
        std::memcpy(reinterpret_cast<uint8_t*>(gParseEquip) + field.offset, &sound, sizeof sound);
        return true;
    }
    }
    return false;
}

} // namespace

uint8_t ReadParseFile(const char* path)
{
    if (!path || !path[0]) return 0;
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return uint8_t(LoadFail("Could not open handle %s", path));
    const long long size = GameFileSize(f);
    // The upper bound also keeps the size within the uint32_t casts below.
    if (size <= 0 || size > MAX_PARSE_FILE) {
        CloseGameFile(f);
        return uint8_t(LoadFail("%s: %lld bytes is no import file", path, size));
    }
    auto* buffer = static_cast<uint8_t*>(GAME_MALLOC(uint32_t(size)));
    if (!buffer) {
        CloseGameFile(f);
        return uint8_t(LoadFail("Error in malloc"));
    }
    const bool read = ReadGameFile(f, buffer, size_t(size));
    // Closed before the result is tested, so the handle is released whether or not the read
    // worked.
    CloseGameFile(f);
    if (!read) {
        std::free(buffer);
        return uint8_t(LoadFail("Error in read"));
    }

    // The text is in hand: now the catalogue may go.
    FreeParseText();
    // gParseBuffer takes over the buffer. This must follow FreeParseText, which would otherwise
    // free the new text.
    gParseBuffer = buffer;
    SetParseText(buffer, uint32_t(size));
    // Only the records are cleared. The names in text table 0 stay until StoreEquipName replaces
    // them one at a time.
    std::memset(gEquipment, 0, sizeof gEquipment);
    gEquipmentCount = 0;
    gCurrentEquipIx = 0;
    gParseEquip = nullptr;
    return 1;
}

uint8_t ParseEquipmentLine()
{
    // The tokenizer only ever sets this flag while reading, so a line end seen on the previous
    // line would fail this one at its first field.
    gParseEndOfLine = 0;
    uint8_t ok = 1;
    for (int i = 0; i < EQUIP_IMPORT_FIELDS; ++i) {
        const EquipField& field = kEquipFields[i];
        if (!RunField(field)) {
            if (gParseEndOfLine)
                DebugPrintf("hit EOLN while processing %s of %d equipIx\n", field.name,
                            gCurrentEquipIx);
            else
                DebugPrintf("error with %s with %d \n", field.name, gCurrentEquipIx);
            ok = 0;
            break;
        }
        // Covers entries 0 to 20, "equip index" to "indirect defense". A line that ends at one of
        // them is cut short and fails, although that field itself has been stored.
        if (i < EQUIP_IMPORT_EOL_CHECKED && gParseEndOfLine) {
            DebugPrintf("hit EOLN while processing %s of %d equipIx\n", field.name,
                        gCurrentEquipIx);
            ok = 0;
            break;
        }
    }
    // If the last token already consumed the line end, SkipLine would swallow the whole next line.
    // Otherwise it passes what a failed line left unread, or extra text after field 44.
    if (!gParseTokenEndedLine) SkipLine();
    return ok;
}

// A failed line is counted and reading goes on with the next. The loop must end because SkipBlanks
// stops at a letter or digit, so each pass consumes at least one byte.
void ParseAllEquipLines()
{
    gImportFailedLines = 0;
    // Blank bytes at the end of the text (the last line end) make no line.
    for (SkipBlanks(); gParseText && gParsePos < gParseEnd; SkipBlanks())
        if (!ParseEquipmentLine()) ++gImportFailedLines;
}

namespace {

// What an import replaces, kept so that an import that defines nothing can be undone.
struct CatalogueBackup {
    EquipRecord records[MAX_EQUIPMENT];
    int16_t count;
    int16_t textCount;
    char* names[TEXT_TABLE_LINES]; // owned copies of text table 0
};

// On success the backup owns its name copies and has no destructor to free them, so the caller
// must finish with RestoreCatalogue or DropBackup. On failure the copies made so far are freed
// here.
bool SaveCatalogue(CatalogueBackup& b)
{
    std::memcpy(b.records, gEquipment, sizeof b.records);
    b.count = gEquipmentCount;
    b.textCount = gEquipTextCount;
    for (int i = 0; i < TEXT_TABLE_LINES; ++i) {
        b.names[i] = nullptr;
        const char* name = gTextTables[TEXT_EQUIP][i];
        if (!name) continue;
        const size_t n = std::strlen(name);
        b.names[i] = static_cast<char*>(GAME_CALLOC(uint32_t(n + 1), 1));
        if (!b.names[i]) {
            for (int k = 0; k < i; ++k)
                std::free(b.names[k]);
            return false;
        }
        // The terminator is not copied; the zeroed allocation of n + 1 bytes supplies it.
        std::memcpy(b.names[i], name, n);
    }
    return true;
}

void RestoreCatalogue(CatalogueBackup& b)
{
    std::memcpy(gEquipment, b.records, sizeof b.records);
    gEquipmentCount = b.count;
    gEquipTextCount = b.textCount;
    for (int i = 0; i < TEXT_TABLE_LINES; ++i) {
        // Frees the name the import left, then moves the saved pointer back instead of copying it.
        // Clearing the backup's slot leaves the table as sole owner.
        std::free(gTextTables[TEXT_EQUIP][i]);
        gTextTables[TEXT_EQUIP][i] = b.names[i];
        b.names[i] = nullptr;
    }
}

void DropBackup(CatalogueBackup& b)
{
    for (char*& name : b.names) {
        std::free(name);
        name = nullptr;
    }
}

// Looks through the whole array and not just gEquipmentCount entries, because that count is still
// 0 when the import calls this.
int CountDefinedEntries()
{
    int defined = 0;
    for (const EquipRecord& e : gEquipment)
        if (e.flags & EQUIP_DEFINED) ++defined;
    return defined;
}

} // namespace

uint8_t ImportEquipmentText(const char* path)
{
    // On the heap, because it holds a copy of every equipment record.
    auto backup = std::make_unique<CatalogueBackup>();
    if (!SaveCatalogue(*backup)) return uint8_t(LoadFail("Error in malloc"));
    // A failed read has not touched the catalogue, so the backup is dropped and not restored.
    if (!ReadParseFile(path)) {
        DropBackup(*backup);
        return 0;
    }
    gImportHighestEquipIx = 0;
    ParseAllEquipLines();
    FreeParseText();
    gParseEquip = nullptr;
    // A file of no usable line (the wrong file picked, or one whose every line fails)
    // would leave an empty catalogue that the next start-up refuses.
    if (CountDefinedEntries() == 0) {
        RestoreCatalogue(*backup);
        return uint8_t(LoadFail("%s defines no equipment; the catalogue stays as it was", path));
    }
    DropBackup(*backup);
    // Numbers start at 1 but slot 0 counts as well: a highest number of 120 gives a count of 121.
    gEquipmentCount = int16_t(gImportHighestEquipIx + 1);
    gEquipTextCount = gEquipmentCount;
    FinishEquipmentTable();
    return 1;
}

// The language text tables: the one splitting rule, the loaders and writers of each
// kind of text file, and the slot allocator of the editors and the rename screens.
#include "data/Text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/LoadError.h"
#include "ground/Alloc.h"
#include "ground/Debug.h"
#include "platform/Kernel.h"

char* gTextTables[TEXT_TABLE_COUNT][TEXT_TABLE_LINES] = {};
int16_t gEquipTextCount = 0;
int16_t gTipCount = 0;
char* gCampaignTitle = nullptr;
char* gCampaignBody = nullptr;
int gLanguage = LANGUAGE_ENGLISH;

namespace {

// The released-slot marker of tables 1, 5 and 7.
constexpr char kFreeMarker[] = "FREE";
// What the equipment names file holds for a number without a name, so that the
// following names keep their equipment numbers.
constexpr char kNoEquipName[] = "(null)";

// Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined; every other byte of
// the upper half is a printable character in the German and French tables.
constexpr bool IsPrintableUpperHalf(uint8_t b)
{
    if (b < 0x80) return false;
    return b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

bool IsTextTable(int table)
{
    return table >= 0 && table < TEXT_TABLE_COUNT;
}

void FreeEntry(int table, int line)
{
    std::free(gTextTables[table][line]);
    gTextTables[table][line] = nullptr;
}

void FreeTable(int table)
{
    for (int line = 0; line < TEXT_TABLE_LINES; ++line)
        FreeEntry(table, line);
}

bool IsFreeMarker(const char* text)
{
    if (!text) return false;
    for (int i = 0; i < 5; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != kFreeMarker[i]) return false;
    }
    return true;
}

// A zeroed copy of n bytes with a terminating NUL, or null.
char* CopyBytes(const uint8_t* bytes, uint32_t n)
{
    char* s = static_cast<char*>(GAME_CALLOC(n + 1, 1));
    if (s && n) std::memcpy(s, bytes, n);
    return s;
}

// The splitting rule. Stops with false at a failed allocation, keeping the entries
// stored so far; *stored counts them either way.
bool SplitInto(int table, const uint8_t* bytes, uint32_t size, int first, int* stored)
{
    *stored = 0;
    if (!IsTextTable(table) || !bytes || first < 0) return true;
    int entry = first;
    uint32_t pos = 0;
    while (pos < size && entry < TEXT_TABLE_LINES) {
        uint32_t start = pos;
        while (pos < size && pos - start < uint32_t(TEXT_MAX_LINE) && IsPrintableByte(bytes[pos]))
            ++pos;
        if (pos == start) {
            ++pos;
            continue;
        }
        char* line = CopyBytes(bytes + start, pos - start);
        if (!line) return false;
        FreeEntry(table, entry);
        gTextTables[table][entry++] = line;
        ++*stored;
    }
    return true;
}

enum class TextFile { Missing, Empty, Read };

// Reads a whole text file. An existing file of no bytes is told apart from a missing
// one, because the scenario writer makes such a file for a table without lines.
TextFile ReadTextFile(const char* path, LoadedFile* bytes, uint32_t* size)
{
    *bytes = LoadDataFileOwned(path, FOLDER_FULL_PATH, size, TEXT_FILE_MAX_BYTES);
    if (*bytes) return TextFile::Read;
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return TextFile::Missing;
    const long long length = GameFileSize(f);
    CloseGameFile(f);
    return length == 0 ? TextFile::Empty : TextFile::Missing;
}

// A table line as the file must hold it to read back as that one line: printable
// bytes only, at most 255 of them; a line that cleans to nothing gets the filler.
void AppendFileLine(std::string& out, const char* text, const char* filler)
{
    const size_t start = out.size();
    if (text) {
        for (const char* p = text; *p && out.size() - start < size_t(TEXT_MAX_LINE); ++p)
            if (IsPrintableByte(uint8_t(*p))) out.push_back(*p);
    }
    if (out.size() == start) out += filler;
    out += "\r\n";
}

// Writes a file on its own, or, given a set, as one of the set's files.
bool WriteWholeFile(const char* path, const std::string& bytes, GameFileSet* set)
{
    if (set) return WriteSetFile(*set, path, bytes.data(), bytes.size());
    GameFile f = CreateGameFile(path);
    if (f == GAMEFILE_NONE) return false;
    if (!bytes.empty() && !WriteGameFile(f, bytes.data(), bytes.size())) {
        AbandonGameFile(f);
        return false;
    }
    return CloseGameFile(f);
}

// Entries up to the last one that holds a string; a none entry below it is written as
// the slot marker, so every later entry keeps its line number on reading. Line 0 of
// table 5 is the scenario's title, which the scenario list shows: a scenario without
// a name is titled by its file's name (untitled), never by the marker.
bool WriteScenarioTable(const char* path, int table, GameFileSet* set, const char* untitled)
{
    int last = table == TEXT_SCENARIO ? 0 : -1;
    for (int line = 0; line < TEXT_TABLE_LINES; ++line)
        if (gTextTables[table][line]) last = line;
    std::string bytes;
    for (int line = 0; line <= last; ++line) {
        const bool title = table == TEXT_SCENARIO && line == 0;
        AppendFileLine(bytes, gTextTables[table][line], title ? untitled : kFreeMarker);
    }
    return WriteWholeFile(path, bytes, set);
}

// The scenario's file name without its folder, extension and name tag: "rivers" for
// "...\rivers_m.txt". Falls back to "Untitled" when nothing printable is left.
void ScenarioStem(const char* path, char (&out)[TEXT_MAX_LINE + 1])
{
    char name[MAX_PATH_CHARS];
    if (!GetFileNamePart(path, name, sizeof name)) name[0] = 0;
    RemoveNameTag(name);
    StripExtension(name);
    if (CleanTextLine(name, out, TEXT_MAX_LINE) == 0) std::snprintf(out, sizeof out, "Untitled");
}

// The line a new slot takes: the first "FREE" marker, else the first none entry.
int FindFreeSlot(int table, int firstLine)
{
    for (int line = firstLine; line < TEXT_TABLE_LINES; ++line)
        if (IsFreeMarker(gTextTables[table][line])) return line;
    for (int line = firstLine; line < TEXT_TABLE_LINES; ++line)
        if (!gTextTables[table][line]) return line;
    return -1;
}

// The number of lines the splitting rule finds in bytes, at most a table's.
int CountTextLines(const uint8_t* bytes, size_t size)
{
    int lines = 0;
    size_t pos = 0;
    while (pos < size && lines < TEXT_TABLE_LINES) {
        const size_t start = pos;
        while (pos < size && pos - start < size_t(TEXT_MAX_LINE) && IsPrintableByte(bytes[pos]))
            ++pos;
        if (pos == start)
            ++pos;
        else
            ++lines;
    }
    return lines;
}

// When the interface text at path was read from the user folder's copy, and that copy
// holds fewer lines than the program folder's own, it is noted for start-up to tell.
void NoteShortUserCopy(const char* path, int lines)
{
    const std::string read = KernelResolveRead(path);
    const std::string own = KernelResolveProgramCopy(path);
    if (own.empty() || read == own || gShortTextFileCount >= MAX_SHORT_TEXT_FILES) return;
    std::vector<uint8_t> ownBytes;
    if (!KernelReadHostFile(own, ownBytes, TEXT_FILE_MAX_BYTES)) return;
    const int expected = CountTextLines(ownBytes.data(), ownBytes.size());
    if (lines >= expected) return;
    ShortTextFile& note = gShortTextFiles[gShortTextFileCount++];
    std::snprintf(note.path, sizeof note.path, "%s", read.c_str());
    note.lines = int16_t(lines);
    note.expected = int16_t(expected);
}

} // namespace

ShortTextFile gShortTextFiles[MAX_SHORT_TEXT_FILES] = {};
int gShortTextFileCount = 0;

bool MakeScenarioTextPath(const char* path, const char* tag, char* out)
{
    if (!path || std::strlen(path) >= size_t(MAX_PATH_CHARS) - 6) return false;
    std::strcpy(out, path);
    StripExtension(out);
    AddLanguageExtension(out);
    RemoveNameTag(out);
    InsertNameTag(out, tag, MAX_PATH_CHARS);
    return true;
}

bool IsPrintableByte(uint8_t byte)
{
    if (byte >= 0x20 && byte <= 0x7E) return true;
    if (gLanguage == LANGUAGE_GERMAN || gLanguage == LANGUAGE_FRENCH)
        return IsPrintableUpperHalf(byte);
    return false;
}

bool HoldsControlCharacter(const char* text, size_t size)
{
    for (size_t i = 0; i < size && text[i]; ++i) {
        const uint8_t b = uint8_t(text[i]);
        if (b < 0x20 || b == 0x7F || (b >= 0x80 && !IsPrintableUpperHalf(b))) return true;
    }
    return false;
}

void AddLanguageExtension(char* name)
{
    if (!name) return;
    const char* ext = ".txt";
    if (gLanguage == LANGUAGE_GERMAN) ext = ".deu";
    if (gLanguage == LANGUAGE_FRENCH) ext = ".fra";
    // Path buffers hold MAX_PATH_CHARS; a name that cannot take the extension stays
    // as it is, so the open that follows fails instead of writing past the buffer.
    const size_t n = strnlen(name, MAX_PATH_CHARS);
    if (n + 4 >= size_t(MAX_PATH_CHARS)) return;
    std::memcpy(name + n, ext, 5);
}

const char* GetText(int table, int line)
{
    if (!IsTextTable(table) || line < 0 || line >= TEXT_TABLE_LINES) return nullptr;
    return gTextTables[table][line];
}

const char* GuiText(int line)
{
    const char* text = GetText(TEXT_GUI, line);
    return text ? text : "";
}

int SplitTextLines(int table, const uint8_t* bytes, uint32_t size, int first)
{
    int stored = 0;
    SplitInto(table, bytes, size, first, &stored);
    return stored;
}

uint8_t InitGlobalText()
{
    struct InterfaceFile {
        int table;
        const char* stem;
        // The screens address its lines by number, so a copy with fewer lines than the
        // game's own leaves texts empty. The equipment names follow the catalogue (an
        // imported one writes its own, shorter file) and any number of tips serves.
        bool byLineNumber;
    };
    static constexpr InterfaceFile kFiles[] = {
        {TEXT_EQUIP, "equip97", false}, {TEXT_GUI, "gui026", true},   {TEXT_NAMES, "names", true},
        {TEXT_MISC, "misc026", true},   {TEXT_TIPS, "tips97", false},
    };
    FreeGlobalText();
    gShortTextFileCount = 0;
    for (const InterfaceFile& file : kFiles) {
        char name[MAX_PATH_CHARS];
        std::snprintf(name, sizeof name, "%s", file.stem);
        AddLanguageExtension(name);
        uint32_t size = 0;
        const LoadedFile bytes =
            LoadDataFileOwned(name, FOLDER_PROGRAM, &size, TEXT_FILE_MAX_BYTES);
        char path[MAX_PATH_CHARS];
        MakeProgramPath(name, path);
        if (!bytes) {
            DebugOutput("failure to load %s \n", path);
            return uint8_t(
                LoadFail("failure to load %s (%s)", ShownPath(path).c_str(), DataFileRefusal()));
        }
        // A text file holds printable bytes, tabs and line ends only; any other control
        // byte means a damaged or foreign file, whose lines would be shown as words.
        for (uint32_t i = 0; i < size; ++i)
            if ((bytes[i] < 0x20 && bytes[i] != '\t' && bytes[i] != '\r' && bytes[i] != '\n') ||
                bytes[i] == 0x7F) {
                const unsigned bad = bytes[i];
                return uint8_t(LoadFail("%s is not a text file (byte %u is 0x%02X)",
                                        ShownPath(path).c_str(), unsigned(i), bad));
            }
        int stored = 0;
        const bool ok = SplitInto(file.table, bytes.get(), size, 0, &stored);
        if (file.table == TEXT_EQUIP) gEquipTextCount = int16_t(stored);
        if (file.table == TEXT_TIPS) gTipCount = int16_t(stored);
        if (!ok) return uint8_t(LoadFail("out of memory reading %s", name));
        if (file.byLineNumber) NoteShortUserCopy(path, stored);
    }
    return 1;
}

uint8_t LoadEquipText(const char* path)
{
    FreeTable(TEXT_EQUIP);
    gEquipTextCount = 0;
    if (!path) return 0;
    uint32_t size = 0;
    const LoadedFile bytes = LoadDataFileOwned(path, FOLDER_FULL_PATH, &size, TEXT_FILE_MAX_BYTES);
    if (!bytes)
        return uint8_t(
            LoadFail("cannot read the equipment names %s (%s)", path, DataFileRefusal()));
    int stored = 0;
    const bool ok = SplitInto(TEXT_EQUIP, bytes.get(), size, 0, &stored);
    gEquipTextCount = int16_t(stored);
    if (!ok) {
        DebugOutput("ERROR : LoadEquipText %d %s \n", stored, path);
        return 0;
    }
    return 1;
}

uint8_t WriteEquipNames(const char* path, GameFileSet* set)
{
    if (!path) return 0;
    int count = gEquipTextCount;
    if (count < 0) count = 0;
    if (count > TEXT_TABLE_LINES) count = TEXT_TABLE_LINES;
    std::string bytes;
    for (int line = 0; line < count; ++line)
        AppendFileLine(bytes, gTextTables[TEXT_EQUIP][line], kNoEquipName);
    return WriteWholeFile(path, bytes, set) ? 1 : 0;
}

uint8_t LoadScenarioText(const char* path)
{
    FreeScenarioText();
    static constexpr struct {
        int table;
        const char* tag;
    } kFiles[] = {{TEXT_SCENARIO, "_m"}, {TEXT_SCENARIO_UNITS, "_u"}};
    for (const auto& file : kFiles) {
        char tagged[MAX_PATH_CHARS];
        if (!MakeScenarioTextPath(path, file.tag, tagged))
            return uint8_t(LoadFail("scenario path too long"));
        LoadedFile bytes;
        uint32_t size = 0;
        const TextFile kind = ReadTextFile(tagged, &bytes, &size);
        if (kind == TextFile::Missing)
            return uint8_t(LoadFail("cannot read the scenario text %s", tagged));
        int stored = 0;
        const bool ok = SplitInto(file.table, bytes.get(), size, 0, &stored);
        if (!ok) {
            DebugOutput("ERROR : LoadScenarioText %d %s \n", stored, tagged);
            return 0;
        }
    }
    return 1;
}

uint8_t SaveScenarioText(char* path, GameFileSet* set)
{
    if (!path || std::strlen(path) >= size_t(MAX_PATH_CHARS) - 2) {
        if (set) set->failed = true;
        return 0;
    }
    // Both files go out as one set, so that the names of one never meet the line
    // numbers of the other's previous version.
    GameFileSet own;
    GameFileSet* files = set ? set : &own;
    char stem[TEXT_MAX_LINE + 1];
    ScenarioStem(path, stem);
    bool ok = true;
    RemoveNameTag(path);
    InsertNameTag(path, "_m", MAX_PATH_CHARS);
    ok = WriteScenarioTable(path, TEXT_SCENARIO, files, stem) && ok;
    RemoveNameTag(path);
    InsertNameTag(path, "_u", MAX_PATH_CHARS);
    ok = WriteScenarioTable(path, TEXT_SCENARIO_UNITS, files, stem) && ok;
    if (!set) ok = CommitFileSet(own) && ok;
    return ok ? 1 : 0;
}

uint8_t ReadScenarioTitle(const char* path, char* out)
{
    if (!out) return 0;
    char tagged[MAX_PATH_CHARS];
    if (!MakeScenarioTextPath(path, "_m", tagged)) return 0;
    uint32_t size = 0;
    const LoadedFile bytes =
        LoadDataFileOwned(tagged, FOLDER_FULL_PATH, &size, TEXT_FILE_MAX_BYTES);
    if (!bytes) return 0;
    uint32_t pos = 0;
    while (pos < size && !IsPrintableByte(bytes[pos]))
        ++pos;
    uint32_t n = 0;
    while (pos + n < size && n < uint32_t(TEXT_MAX_LINE) && IsPrintableByte(bytes[pos + n]))
        ++n;
    if (n) {
        std::memcpy(out, bytes.get() + pos, n);
        out[n] = 0;
    }
    return 1;
}

uint8_t LoadCampaignText(const char* path)
{
    // The previous strings belong to the campaign screen, which took them over.
    gCampaignTitle = nullptr;
    gCampaignBody = nullptr;
    if (!path || std::strlen(path) + 5 >= size_t(MAX_PATH_CHARS)) return 0;
    char name[MAX_PATH_CHARS];
    std::strcpy(name, path);
    ReplaceWithLanguageExtension(name);
    uint32_t size = 0;
    const LoadedFile bytes = LoadDataFileOwned(name, FOLDER_FULL_PATH, &size, TEXT_FILE_MAX_BYTES);
    if (!bytes)
        return uint8_t(LoadFail("cannot read the campaign text %s (%s)", name, DataFileRefusal()));
    uint32_t run = 0;
    while (run < size && run < uint32_t(TEXT_MAX_LINE) && IsPrintableByte(bytes[run]))
        ++run;
    char* title = run ? CopyBytes(bytes.get(), run) : nullptr;
    char* body = CopyBytes(bytes.get() + run, size - run);
    if ((run && !title) || !body) {
        // Half a text would be listed with no owner to free it.
        std::free(title);
        std::free(body);
        DebugOutput("ERROR : LoadCampaignText %d %s \n", int(size), name);
        return 0;
    }
    gCampaignTitle = title;
    gCampaignBody = body;
    return 1;
}

int16_t AllocTextSlot(int table, int size, int firstLine)
{
    if (!IsTextTable(table) || size <= 0 || firstLine < 0) return -1;
    const int line = FindFreeSlot(table, firstLine);
    if (line < 0) return -1;
    // The new buffer is taken first, so that a failure leaves the marker in place.
    char* buffer = static_cast<char*>(GAME_CALLOC(uint32_t(size), 1));
    if (!buffer) return -1;
    FreeEntry(table, line);
    gTextTables[table][line] = buffer;
    return int16_t(line);
}

void FreeTextSlot(int table, int index)
{
    if (!IsTextTable(table) || index < 0 || index >= TEXT_TABLE_LINES) return;
    if (!gTextTables[table][index]) return;
    FreeEntry(table, index);
    char* marker = static_cast<char*>(GAME_CALLOC(7, 1));
    if (marker) std::memcpy(marker, kFreeMarker, sizeof kFreeMarker);
    gTextTables[table][index] = marker;
}

int CleanTextLine(const char* text, char* out, int maxChars)
{
    if (maxChars > TEXT_MAX_LINE) maxChars = TEXT_MAX_LINE;
    int n = 0;
    if (text) {
        for (const char* p = text; *p && n < maxChars; ++p)
            if (IsPrintableByte(uint8_t(*p))) out[n++] = *p;
    }
    if (maxChars >= 0) out[n] = 0;
    return n;
}

int16_t StoreTextLine(int table, int line, const char* text, int size, int firstLine)
{
    if (!IsTextTable(table) || line < -1 || line >= TEXT_TABLE_LINES || size < 2) return -1;
    char clean[TEXT_MAX_LINE + 1];
    const int n = CleanTextLine(text, clean, size - 1);
    if (n == 0) return -1;
    if (line < 0) {
        line = FindFreeSlot(table, firstLine < 0 ? 0 : firstLine);
        if (line < 0) return -1;
    }
    const int capacity = size > TEXT_MAX_LINE + 1 ? TEXT_MAX_LINE + 1 : size;
    char* buffer = static_cast<char*>(GAME_CALLOC(uint32_t(capacity), 1));
    if (!buffer) return -1;
    std::memcpy(buffer, clean, size_t(n));
    FreeEntry(table, line);
    gTextTables[table][line] = buffer;
    return int16_t(line);
}

void FreeGlobalText()
{
    for (int table = 0; table < TEXT_TABLE_COUNT; ++table)
        FreeTable(table);
    gEquipTextCount = 0;
    gTipCount = 0;
}

void FreeScenarioText()
{
    FreeTable(TEXT_SCENARIO);
    FreeTable(TEXT_SCENARIO_UNITS);
}

void FreeUnitNames()
{
    FreeTable(TEXT_UNIT_NAMES);
}

char* CopyString(const char* text)
{
    return CopyBytes(reinterpret_cast<const uint8_t*>(text), uint32_t(std::strlen(text)));
}

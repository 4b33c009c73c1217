// Data folders, path makers, file access, whole-file reads, folder listings and the
// file-name helpers. The archive reader is in Archive.cpp, the shape-name registry in
// ShapeNames.cpp.
#include "data/Files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/LoadError.h"
#include "data/Text.h"
#include "ground/Alloc.h"
#include "ground/Debug.h"

// Fixes the game's data folders, turns bare names into full paths under them, and wraps the
// kernel's file calls with length checks and a kept reason when a file cannot be opened.
// InitDataPaths has to succeed before the path makers are of use, since they only put a folder
// global in front of a name. LoadDataFile runs through both layers: it makes the path, opens it,
// judges the size and reads the whole file. Files that belong together go through WriteSetFile and
// are then kept or dropped as one by CommitFileSet. The name helpers at the end mostly edit the
// caller's buffer in place.
char gExeDir[MAX_PATH_CHARS];
char gSaveDir[MAX_PATH_CHARS];
char gUserScenDir[MAX_PATH_CHARS];
char gScenarioDir[MAX_PATH_CHARS];
char gWavDir[MAX_PATH_CHARS];
char gSfxDir[MAX_PATH_CHARS];
char gCineDir[MAX_PATH_CHARS];
char gMapDir[MAX_PATH_CHARS];
char gCdDriveLetter = 'C';

namespace {

// The program's module path may hold at most this many characters.
constexpr size_t MODULE_PATH_CHARS = 256;

// a + b into out (MAX_PATH_CHARS bytes); false, and out empty, when it does not fit.
bool JoinPath(const char* a, const char* b, char* out)
{
    if (!a) a = "";
    if (!b) b = "";
    size_t na = std::strlen(a), nb = std::strlen(b);
    // The 1 is the terminator, so parts totalling MAX_PATH_CHARS - 1 characters just fit.
    if (na + nb + 1 > MAX_PATH_CHARS) {
        out[0] = 0;
        return false;
    }
    // The tail moves before the head is written; the other way round, a would overwrite a b that
    // starts at out.
    std::memmove(out + na, b, nb + 1); // b may live in out already
    std::memcpy(out, a, na);
    return true;
}

bool PatternMatches(const char* folder, const char* pattern)
{
    char path[MAX_PATH_CHARS];
    if (!JoinPath(folder, pattern, path)) return false;
    return !KernelFindFiles(path).empty();
}

// The start of the last path component: extensions and name tags live there only,
// so a dot in a folder name (an install under "varnholt-1.0") is never taken.
char* LastComponent(char* path)
{
    // A path that ends in a separator gives its terminator, an empty component. The colon counts
    // too, so "C:a.map" gives "a.map".
    char* start = path;
    for (char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') start = p + 1;
    return start;
}

char* LastDot(char* name)
{
    return std::strrchr(LastComponent(name), '.');
}

} // namespace

// --- Folders --------------------------------------------------------------------------

void FindCdDrive()
{
    // Without any CD drive the letter stays C. The first drive found is the default, and each
    // later one with movies replaces it: if D, E and F are discs and E and F have movies, F is
    // taken.
    char letter = 'C';
    bool found = false;
    for (char c = 'C'; c <= 'Z'; ++c) {
        if (KernelDriveType(c) != KDRIVE_CDROM) continue;
        if (!found) {
            letter = c;
            found = true;
            continue;
        }
        // A later disc wins only when it carries the movies.
        char pattern[16];
        std::snprintf(pattern, sizeof pattern, "%c:\\cine\\*.*", c);
        if (!KernelFindFiles(pattern).empty()) letter = c;
    }
    gCdDriveLetter = letter;
}

// This and the two tests below search the disk on every call, while InitDataPaths settles its
// folders once. A file added later can change the answer here but not the folder in use.
uint8_t HasLocalSfx()
{
    return PatternMatches(gExeDir, "sfx\\*.bnk") ? 1 : 0;
}
uint8_t HasLocalCine()
{
    return PatternMatches(gExeDir, "cine\\*.*") ? 1 : 0;
}
uint8_t HasLocalMaps()
{
    return PatternMatches(gExeDir, "map\\*.s16") ? 1 : 0;
}

uint8_t InitDataPaths()
{
    // Needed first: the sound, movie and map folders fall back to this drive letter.
    FindCdDrive();

    char module[MODULE_PATH_CHARS + 1];
    if (!KernelModulePath(module, sizeof module) || std::strlen(module) > MODULE_PATH_CHARS)
        return uint8_t(LoadFail("the program's own path cannot be read"));
    char* cut = std::strrchr(module, '\\');
    if (!cut) return uint8_t(LoadFail("the program's path %s has no folder", module));
    // The backslash stays, so names can be appended directly: "C:\game\play.exe" becomes
    // "C:\game\".
    cut[1] = 0;

    // Every folder is built before any is set, so a program folder too deep for the
    // longest of them leaves all of them empty rather than some of them cut.
    char exe[MAX_PATH_CHARS], save[MAX_PATH_CHARS], userScen[MAX_PATH_CHARS];
    char scenario[MAX_PATH_CHARS], wav[MAX_PATH_CHARS], sfx[MAX_PATH_CHARS];
    char cine[MAX_PATH_CHARS], map[MAX_PATH_CHARS];
    // The chain stops at the first path that does not fit, leaving later buffers unset; the ok
    // tests below keep them from being read.
    bool ok = JoinPath(module, "", exe) && JoinPath(exe, "save\\", save) &&
              JoinPath(exe, "userscen\\", userScen) && JoinPath(exe, "scenario\\", scenario) &&
              JoinPath(exe, "wavs\\", wav);
    char cd[16];
    if (ok) {
        // Tested against the local exe because gExeDir, which HasLocalSfx uses, is not set until
        // every path has fitted.
        bool local = PatternMatches(exe, "sfx\\*.bnk");
        std::snprintf(cd, sizeof cd, "%c:\\sfx\\", gCdDriveLetter);
        ok = local ? JoinPath(exe, "sfx\\", sfx) : JoinPath(cd, "", sfx);
    }
    if (ok) {
        bool local = PatternMatches(exe, "cine\\*.*");
        std::snprintf(cd, sizeof cd, "%c:\\cine\\", gCdDriveLetter);
        ok = local ? JoinPath(exe, "cine\\", cine) : JoinPath(cd, "", cine);
    }
    if (ok) {
        bool local = PatternMatches(exe, "map\\*.s16");
        std::snprintf(cd, sizeof cd, "%c:\\map\\", gCdDriveLetter);
        ok = local ? JoinPath(exe, "map\\", map) : JoinPath(cd, "", map);
    }
    if (!ok)
        return uint8_t(LoadFail("the program folder %s is too deep for its data folders", exe));

    std::memcpy(gExeDir, exe, sizeof exe);
    std::memcpy(gSaveDir, save, sizeof save);
    std::memcpy(gUserScenDir, userScen, sizeof userScen);
    std::memcpy(gScenarioDir, scenario, sizeof scenario);
    std::memcpy(gWavDir, wav, sizeof wav);
    std::memcpy(gSfxDir, sfx, sizeof sfx);
    std::memcpy(gCineDir, cine, sizeof cine);
    std::memcpy(gMapDir, map, sizeof map);
    return 1;
}

// The result of JoinPath is not passed on: a path that does not fit leaves out empty, and
// OpenGameFile then refuses it. out needs MAX_PATH_CHARS bytes. The other path makers below work
// the same way.
char* MakeProgramPath(const char* name, char* out)
{
    JoinPath(gExeDir, name, out);
    return out;
}
std::string ShownPath(const char* gamePath)
{
    if (!gamePath) return std::string();
    const std::string host = KernelResolveRead(gamePath);
    return host.empty() ? std::string(gamePath) : host;
}

std::string ShownFolders(const char* gameFolder)
{
    if (!gameFolder) return std::string();
    std::string mine = KernelResolveWrite(gameFolder);
    // The program's own folder, without the user folder laid over it.
    std::string own = mine;
    const size_t exe = std::strlen(gExeDir);
    // With gExeDir "C:\g\", the folder "C:\g\save\" leaves "save\", which is put behind
    // KernelProgramDir() and given forward slashes. The prefix must match in case as well;
    // otherwise own stays equal to mine and one folder is shown.
    if (exe && std::strncmp(gameFolder, gExeDir, exe) == 0) {
        own = KernelProgramDir() + std::string(gameFolder + exe);
        for (char& c : own)
            if (c == '\\') c = '/';
    }
    // Both get a closing slash before they are compared, or the same folder could be shown twice.
    for (std::string* folder : {&mine, &own})
        if (!folder->empty() && folder->back() != '/') *folder += '/';
    if (mine.empty()) return own.empty() ? std::string(gameFolder) : own;
    return own == mine ? mine : mine + " or " + own;
}

char* MakeMapPath(const char* name, char* out)
{
    JoinPath(gMapDir, name, out);
    return out;
}
char* MakeScenarioPath(const char* name, char* out)
{
    JoinPath(gScenarioDir, name, out);
    return out;
}
char* MakeCinePath(const char* name, char* out)
{
    JoinPath(gCineDir, name, out);
    return out;
}
char* MakeSavePath(const char* name, char* out)
{
    JoinPath(gSaveDir, name, out);
    return out;
}
char* MakeUserScenPath(const char* name, char* out)
{
    JoinPath(gUserScenDir, name, out);
    return out;
}
char* MakeWavPath(const char* name, char* out)
{
    JoinPath(gWavDir, name, out);
    return out;
}

// --- File access ----------------------------------------------------------------------

namespace {

// Per thread, like the kernel's own reason it copies.
thread_local char gGameFileRefusal[160] = "";

// Keeps why a path gave no file, taken before anything else can ask the kernel again.
void NoteGameFileRefusal(const char* path)
{
    // The first two cases mirror PathFits, where the kernel was not called; its last error would
    // then belong to some earlier call.
    const char* why = !path || !*path                       ? "no file is named"
                      : std::strlen(path) >= MAX_PATH_CHARS ? "its path is too long"
                                                            : KernelLastError();
    std::snprintf(gGameFileRefusal, sizeof gGameFileRefusal, "%s",
                  why && *why ? why : "it cannot be opened");
}

bool PathFits(const char* path)
{
    return path && *path && std::strlen(path) < MAX_PATH_CHARS;
}

} // namespace

const char* GameFileRefusal()
{
    return gGameFileRefusal;
}

// Only a failure writes the refusal text. After a success GameFileRefusal still gives the older
// reason, so it should be read only when GAMEFILE_NONE came back.
GameFile OpenGameFile(const char* path)
{
    const GameFile f = PathFits(path) ? KernelOpenRead(path) : GAMEFILE_NONE;
    if (f == GAMEFILE_NONE) NoteGameFileRefusal(path);
    return f;
}

GameFile CreateGameFile(const char* path)
{
    GameFile f = GAMEFILE_NONE;
    if (PathFits(path)) f = KernelCreate(path);
    if (f == GAMEFILE_NONE) {
        // Kept before the debug output below, which may run other code.
        NoteGameFileRefusal(path);
        char text[MAX_PATH_CHARS + 32];
        std::snprintf(text, sizeof text, "unable to create %s \n", path ? path : "");
        DebugPrintf("ERROR : %s", text);
        if (gDebugMessageBox) gDebugMessageBox("ERROR", text);
    }
    return f;
}

bool ReadGameFile(GameFile f, void* buffer, size_t length)
{
    if (length == 0) return true;
    if (!buffer) return false;
    long n = KernelRead(f, buffer, length);
    // A short read is a failure: 7 bytes delivered for 10 asked gives false.
    return n >= 0 && size_t(n) == length;
}

bool WriteGameFile(GameFile f, const void* data, size_t length)
{
    if (length == 0) return true;
    return KernelWrite(f, data, length);
}

long long GameFileSize(GameFile f)
{
    return KernelFileSize(f);
}

bool CloseGameFile(GameFile f)
{
    return KernelCloseFile(f);
}

void AbandonGameFile(GameFile f)
{
    KernelAbandonFile(f);
}

bool WriteSetFile(GameFileSet& set, const char* path, const void* data, size_t length)
{
    // After one failure later calls do nothing, so a caller can write all its files in a row and
    // check only CommitFileSet.
    if (set.failed) return false;
    GameFile f = set.count < GameFileSet::MAX_FILES ? CreateGameFile(path) : GAMEFILE_NONE;
    if (f == GAMEFILE_NONE) {
        set.failed = true;
        return false;
    }
    // The handle joins the set before its data is written, so that CommitFileSet can still abandon
    // it when the write fails.
    set.files[set.count++] = f;
    if (!WriteGameFile(f, data, length)) set.failed = true;
    return !set.failed;
}

bool CommitFileSet(GameFileSet& set)
{
    bool ok = !set.failed;
    if (ok) {
        ok = KernelCommitFiles(set.files, size_t(set.count));
    } else {
        // One failed file drops every file of the set, including those written whole.
        for (int i = 0; i < set.count; ++i)
            AbandonGameFile(set.files[i]);
    }
    // Emptied on either outcome, so the set can be used again and no handle is settled twice.
    set.count = 0;
    set.failed = false;
    return ok;
}

namespace {
char gDataFileRefusal[160] = "";
}

const char* DataFileRefusal()
{
    return gDataFileRefusal;
}

uint8_t* LoadDataFile(const char* name, int kind, uint32_t* outSize, void* buffer,
                      uint32_t capacity)
{
    std::snprintf(gDataFileRefusal, sizeof gDataFileRefusal, "no file is named");
    if (!name || !*name) return nullptr;
    char path[MAX_PATH_CHARS];
    switch (kind) {
    case FOLDER_MAP:
        MakeMapPath(name, path);
        break;
    case FOLDER_PROGRAM:
        MakeProgramPath(name, path);
        break;
    case FOLDER_SCENARIO:
        MakeScenarioPath(name, path);
        break;
    case FOLDER_SAVE:
        MakeSavePath(name, path);
        break;
    case FOLDER_USERSCEN:
        MakeUserScenPath(name, path);
        break;
    default:
        // For any other kind the name is taken as a complete path.
        JoinPath("", name, path);
        break;
    }
    // A path that was too long to join is empty by now and is refused as "no file is named".
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) {
        std::snprintf(gDataFileRefusal, sizeof gDataFileRefusal, "%s", GameFileRefusal());
        return nullptr;
    }

    long long size = GameFileSize(f);
    // An empty file counts as a failure, and outSize is left untouched here.
    if (size <= 0) {
        std::snprintf(gDataFileRefusal, sizeof gDataFileRefusal, "%s",
                      size == 0 ? "it is empty" : "its size cannot be read");
        CloseGameFile(f);
        return nullptr;
    }
    // Judged by its size before it is read: no file larger than its kind can be is
    // read, nor one whose NUL would not fit a 32-bit count. The size is reported
    // either way, so a caller can say how large the refused file was.
    if (size > (long long)capacity || size >= 0xFFFFFFFFll) {
        // Larger sizes are reported as 0xFFFFFFFF instead of being cut to 32 bits, where
        // 0x100000010 would read as 16.
        if (outSize) *outSize = size >= 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(size);
        std::snprintf(gDataFileRefusal, sizeof gDataFileRefusal,
                      "it holds %lld bytes, more than the %u of its kind", size,
                      unsigned(capacity));
        CloseGameFile(f);
        return nullptr;
    }
    uint32_t bytes = uint32_t(size);
    if (outSize) *outSize = bytes;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    bool allocated = false;
    if (!out) {
        // The extra zero byte ends the data as a string. A caller's own buffer gets no such byte
        // and must hold at least capacity bytes, since that is the only limit checked.
        out = static_cast<uint8_t*>(GAME_CALLOC(bytes + 1, 1));
        allocated = true;
        if (!out) {
            CloseGameFile(f);
            return nullptr;
        }
    }
    bool ok = ReadGameFile(f, out, bytes);
    CloseGameFile(f);
    if (!ok) {
        std::snprintf(gDataFileRefusal, sizeof gDataFileRefusal, "it cannot be read whole");
        // Only a block allocated here is released; a caller's buffer stays the caller's, perhaps
        // partly filled.
        if (allocated) std::free(out);
        return nullptr;
    }
    gDataFileRefusal[0] = 0;
    return out;
}

LoadedFile LoadDataFileOwned(const char* name, int kind, uint32_t* outSize, uint32_t capacity)
{
    // Passing no buffer makes the result a fresh block or null, so LoadedFile never takes over
    // memory that belongs to the caller.
    return LoadedFile(LoadDataFile(name, kind, outSize, nullptr, capacity));
}

// --- Folder listing -------------------------------------------------------------------

int ListFolder(FolderEntry* entries, int capacity, const char* folder, const char* pattern,
               bool foldersOnly)
{
    if (!entries || capacity <= 0 || !folder || !pattern) return 0;
    char path[MAX_PATH_CHARS];
    if (!JoinPath(folder, pattern, path)) return 0;
    int count = 0;
    for (const KFolderMatch& m : KernelFindFiles(path)) {
        // Only entries that were stored count towards capacity; skipped files and the two dot
        // folders do not use it up.
        if (count >= capacity) break;
        bool isFolder = (m.attributes & KFILE_ATTR_FOLDER) != 0;
        if (foldersOnly && !isFolder) continue;
        if (m.name == "." || m.name == "..") continue;
        char* name = static_cast<char*>(GAME_CALLOC(uint32_t(m.name.size() + 1), 1));
        if (!name) break;
        std::memcpy(name, m.name.c_str(), m.name.size() + 1);
        FolderEntry& e = entries[count];
        // Frees the name left by an earlier listing, so entries must be zeroed before their first
        // use: an uninitialised pointer would be freed here. The old title is not touched.
        std::free(e.name);
        e.name = name;
        e.attributes = m.attributes;
        e.sizeHigh = uint32_t(m.size >> 32);
        e.sizeLow = uint32_t(m.size);
        // Without a time the entry keeps whatever date it held before.
        if (m.hasTime) {
            e.year = m.year;
            e.month = m.month;
            e.day = m.day;
            e.hour = m.hour;
            e.minute = m.minute;
        }
        ++count;
    }
    return count;
}

void FreeFolderList(FolderEntry* entries, int count)
{
    if (!entries) return;
    for (int i = 0; i < count; ++i) {
        std::free(entries[i].name);
        std::free(entries[i].title);
        // Nulling both pointers lets the entries be freed again or handed back to ListFolder.
        entries[i].name = nullptr;
        entries[i].title = nullptr;
    }
}

// --- File-name helpers ----------------------------------------------------------------

void StripExtension(char* name)
{
    if (!name) return;
    // Only the last extension goes: "a.b.map" becomes "a.b", while "old.1\city" has no dot in its
    // last component and stays.
    if (char* dot = LastDot(name)) *dot = 0;
}

void ReplaceWithLanguageExtension(char* name)
{
    // No capacity is passed, so the buffer is taken to have MAX_PATH_CHARS bytes.
    if (!name) return;
    StripExtension(name);
    // The extension takes 4 characters; a path cut short of room keeps no extension
    // rather than overrunning its buffer.
    if (std::strlen(name) + 5 > MAX_PATH_CHARS) return;
    AddLanguageExtension(name);
}

void RemoveNameTag(char* name)
{
    if (!name) return;
    char* dot = LastDot(name);
    // A tag is an underscore and one character just before the dot: "city_a.map" becomes
    // "city.map". The 3 requires a character ahead of the underscore, so "_a.map" is left alone.
    if (!dot || dot - LastComponent(name) < 3 || dot[-2] != '_') return;
    std::memmove(dot - 2, dot, std::strlen(dot) + 1);
}

void InsertNameTag(char* name, const char* tag, size_t capacity)
{
    if (!name || !tag || std::strlen(tag) < 2) return;
    char* dot = LastDot(name);
    if (!dot) return;
    size_t length = std::strlen(name);
    // Two characters for the tag and one for the terminator: "city.map" with "_a" becomes
    // "city_a.map" and needs 11 bytes. Without that room the name stays unchanged, and the caller
    // is not told.
    if (length + 2 + 1 > capacity) return;
    // The move takes the extension with its terminator, and memmove is needed because the two
    // ranges overlap.
    std::memmove(dot + 2, dot, std::strlen(dot) + 1);
    dot[0] = tag[0];
    dot[1] = tag[1];
}

uint8_t GetFileNamePart(const char* path, char* out, size_t capacity)
{
    if (!path || !out || capacity == 0) return 0;
    const char* part = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') part = p + 1;
    size_t n = std::strlen(part);
    if (n + 1 > capacity) {
        // A name that does not fit gives an empty string, not a cut one that could name another
        // file.
        out[0] = 0;
        return 0;
    }
    // memmove allows out to be the same buffer as path.
    std::memmove(out, part, n + 1);
    return 1;
}

bool IsBareFileName(const char* name)
{
    if (!name || !*name) return false;
    if (std::strpbrk(name, "\\/:")) return false;
    // Two dots are refused anywhere, so "a..b" fails as well as "..".
    if (std::strstr(name, "..")) return false;
    return std::strlen(name) < MAX_PATH_CHARS;
}

int CompareNamesNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Bytes are compared unsigned, so those above 127 sort after ASCII; only A to Z are
        // folded. "Map" against "MAPS" runs to 0 - 's' and gives -115, and equal names stop at
        // their common terminator with 0.
        int ca = uint8_t(*a), cb = uint8_t(*b);
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        if (ca != cb || !ca) return ca - cb;
    }
}

char* SetTxtExtension(char* path, const char* extension, int capacity)
{
    if (!path || !extension) return nullptr;
    const size_t length = std::strlen(path);
    size_t name = 0;
    for (size_t i = 0; i < length; ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':') name = i + 1;
    const char* dot = std::strrchr(path + name, '.');
    const size_t keep = dot ? size_t(dot - path) : length;
    // Checked before anything is written, so a refusal leaves the path whole. "units.eqp" with
    // ".txt" keeps 5 characters and needs 10 bytes; a name without a dot keeps its full length and
    // has the extension appended.
    if (keep + std::strlen(extension) + 1 > size_t(capacity)) return nullptr;
    std::strcpy(path + keep, extension);
    return path;
}

uint8_t AddMapExtension(char* name, size_t capacity)
{
    if (!name) return 0;
    // strnlen stays inside the buffer, and a name with no terminator within capacity is refused.
    const size_t length = strnlen(name, capacity);
    if (length >= capacity) return 0;
    size_t cut = length;
    // Searches back from the end and stops at a separator, so "old.1\city" becomes
    // "old.1\city.map" and the folder's dot is not taken.
    for (size_t i = length; i > 0; --i) {
        const char c = name[i - 1];
        if (c == '\\' || c == '/') break;
        if (c == '.') {
            cut = i - 1;
            break;
        }
    }
    if (cut + 5 > capacity) return 0;
    // The fifth byte copied is the terminator, which also cuts off a longer old extension.
    std::memcpy(name + cut, ".map", 5);
    return 1;
}

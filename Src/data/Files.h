// Data folders, file access, the packed archive, folder listings and the
// shape-name registry. Paths are in the game's form (see platform/Kernel.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Kernel.h"

constexpr int MAX_PATH_CHARS = 260;

extern char gExeDir[MAX_PATH_CHARS];
extern char gSaveDir[MAX_PATH_CHARS];
extern char gUserScenDir[MAX_PATH_CHARS];
extern char gScenarioDir[MAX_PATH_CHARS];
extern char gWavDir[MAX_PATH_CHARS];
extern char gSfxDir[MAX_PATH_CHARS];
extern char gCineDir[MAX_PATH_CHARS];
extern char gMapDir[MAX_PATH_CHARS];
extern char gCdDriveLetter;

enum FolderKind : uint8_t {
    FOLDER_FULL_PATH = 0,
    FOLDER_MAP = 1,
    FOLDER_PROGRAM = 2,
    FOLDER_SCENARIO = 3,
    FOLDER_SAVE = 4,
    FOLDER_USERSCEN = 5,
};

uint8_t InitDataPaths();
void FindCdDrive();
uint8_t HasLocalSfx();
uint8_t HasLocalCine();
uint8_t HasLocalMaps();

// Path makers: the folder followed by the name, no separator added. out holds
// MAX_PATH_CHARS bytes; a path that does not fit gives an empty string (a cut name
// would name another file), so the open that follows fails. Return out.
char* MakeProgramPath(const char* name, char* out);
char* MakeMapPath(const char* name, char* out);
char* MakeScenarioPath(const char* name, char* out);
char* MakeCinePath(const char* name, char* out);
char* MakeSavePath(const char* name, char* out);
char* MakeUserScenPath(const char* name, char* out);
char* MakeWavPath(const char* name, char* out);

// The file a game path names as the machine knows it (the user folder's copy when
// there is one, else the program folder's), for messages that tell the player which
// file to look at; the game path itself when it names no file of this machine.
std::string ShownPath(const char* gamePath);
// The places a name in a game folder is read from, as the machine names them: for a
// folder of the program's, the user folder's copy and then the program's own, joined
// by "or"; else the folder itself.
std::string ShownFolders(const char* gameFolder);

// A game file handle; GAMEFILE_NONE for none.
using GameFile = KFile;
constexpr GameFile GAMEFILE_NONE = KFILE_NONE;

// Opens an existing file for reading (installed data may be read-only).
GameFile OpenGameFile(const char* path);
// Why the last OpenGameFile or CreateGameFile gave no file, as a clause naming what
// stands in the way: "a folder stands in its place", "a pipe stands in its place", the
// system's own words for a missing file or a folder that cannot be reached.
const char* GameFileRefusal();
// Creates a file; the bytes reach the path only when CloseGameFile commits them, so
// a failed write keeps the old file. On failure shows "unable to create %s \n".
GameFile CreateGameFile(const char* path);
bool ReadGameFile(GameFile f, void* buffer, size_t length); // all length bytes
bool WriteGameFile(GameFile f, const void* data, size_t length);
long long GameFileSize(GameFile f);
// For a created file: commits it, false when that failed.
bool CloseGameFile(GameFile f);
// For a created file whose writing failed: throws the bytes away, the old file stays.
void AbandonGameFile(GameFile f);

// Files saved together whose contents refer to each other (a scenario and its texts,
// a catalogue and its names): each is written under a temporary name, and none
// replaces its old file until all of them are written. A failure anywhere keeps the
// whole old set; a run killed while the set is put in place leaves a journal that the
// next start finishes, so the whole new set stands then.
struct GameFileSet {
    static constexpr int MAX_FILES = 4;
    GameFile files[MAX_FILES];
    int count = 0;
    bool failed = false;
};
// Creates path and writes the bytes as a member of the set; false, and the set
// failed, when that cannot be done.
bool WriteSetFile(GameFileSet& set, const char* path, const void* data, size_t length);
// Puts every file of the set in place, or, for a failed set, none; false then.
bool CommitFileSet(GameFileSet& set);

// Reads a whole file of at most capacity bytes, the most a file of its kind can hold:
// a larger one is refused before a byte of it is read. Without a buffer it allocates
// size + 1 zeroed bytes (text ends in a NUL; LoadDataFileOwned gives them an owner);
// with one, the buffer holds capacity bytes. Null for a missing, empty, over-large or
// unreadable file, or one that is no regular file; outSize then holds the size of an
// over-large one, and DataFileRefusal() says why.
uint8_t* LoadDataFile(const char* name, int kind, uint32_t* outSize, void* buffer,
                      uint32_t capacity);
// Releases what the C allocator gave (the bytes LoadDataFile allocates).
struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};
// Loaded bytes with their owner: freed when it goes, or handed on with release().
using LoadedFile = std::unique_ptr<uint8_t[], FreeDeleter>;
// LoadDataFile without a buffer, its bytes owned: the same reading, NUL, refusals
// and outSize; empty where LoadDataFile returns null.
LoadedFile LoadDataFileOwned(const char* name, int kind, uint32_t* outSize, uint32_t capacity);
// Why the last LoadDataFile refused its file, as a clause: "a pipe stands in its
// place", "it holds 3000000 bytes, more than the 257000 of its kind".
const char* DataFileRefusal();
// Reads a whole archive member (no terminating NUL; the caller frees it).
uint8_t* LoadPackedFile(const char* member, uint32_t* outSize, void* buffer = nullptr,
                        uint32_t capacity = 0);

#pragma pack(push, 1)
struct FastFileEntry {
    uint32_t offset; // 0 first byte of the member, from the start of the archive
    char name[13];   // 4 NUL-terminated, at most 12 characters
};
#pragma pack(pop)
static_assert(sizeof(FastFileEntry) == 17);
// The longest member name a directory entry holds.
constexpr size_t MEMBER_NAME_CHARS = sizeof(FastFileEntry::name) - 1;
// The reader and the packer both go through the entry record: the offset as the file
// holds it (little-endian, read byte by byte, since an entry sits at any address), and
// an entry laid out for the directory (a name of at most MEMBER_NAME_CHARS, NUL-padded).
uint32_t FastFileEntryOffset(const FastFileEntry* entry);
FastFileEntry MakeFastFileEntry(uint32_t offset, const char* name);

struct FastFileHandle {
    uint32_t inUse;
    uint32_t position; // absolute offset in the archive
    uint32_t size;
    const FastFileEntry* entry;
};

// Opens the archive and checks its directory against the file: the directory fits,
// offsets rise from its end to at most the file's end, names are terminated, sorted
// and unique. The last entry only marks the end of the data and is never opened.
// 0, with nothing left open and gLastLoadError saying why, for a refused archive.
uint8_t InitFastFile(const char* path, int handleCount);
void CloseFastFile();
// None for a name over 12 characters, a missing member, or when every handle is taken.
FastFileHandle* OpenFastFileMember(const char* name);
uint8_t ReadFastFileMember(FastFileHandle* handle, void* buffer, long length);
uint8_t CloseFastFileMember(FastFileHandle* handle);
int CompareFastFileNames(const void* a, const void* b);
// The directory's order on two member names: case-insensitive, bytes unsigned, letters
// compared as lower case; at most 13 bytes of each are looked at.
int CompareMemberNames(const char* a, const char* b);
// Opens an archive image already in memory (it must outlive the archive); the same
// checks as InitFastFile.
uint8_t InitFastFileImage(const uint8_t* image, size_t size, int handleCount);
// 1 while an archive is open.
uint8_t FastFileIsOpen();

// One entry of a folder listing.
struct FolderEntry {
    char* name;    // owned copy (GameCalloc)
    char* title;   // owned copy of a saved game's title, filled by the screens
    uint8_t isNew; // the save screen's new-file row
    uint32_t attributes;
    uint32_t sizeHigh;
    uint32_t sizeLow;
    int16_t year, month, day, hour, minute;
};

int ListFolder(FolderEntry* entries, int capacity, const char* folder, const char* pattern,
               bool foldersOnly);
void FreeFolderList(FolderEntry* entries, int count);

void StripExtension(char* name);
void ReplaceWithLanguageExtension(char* name);
void RemoveNameTag(char* name);
// name's buffer holds capacity bytes; a tag that would not fit is not inserted.
void InsertNameTag(char* name, const char* tag, size_t capacity = MAX_PATH_CHARS);
// out holds capacity bytes; 0 (out empty) when the name part does not fit.
uint8_t GetFileNamePart(const char* path, char* out, size_t capacity = MAX_PATH_CHARS);
// A name that came from data or the network is used only when it is a bare name:
// not empty, no folder separator, no drive colon, no "..".
bool IsBareFileName(const char* name);
// Replaces the extension of the name's last component by ".map" (appends it when
// there is none). Returns 0 and leaves the name alone when the result would not fit
// in capacity bytes.
uint8_t AddMapExtension(char* name, size_t capacity);
// The names file of a catalogue: the file name's extension (from its last '.') is
// replaced by extension, or extension is appended when it has none. The result must
// fit capacity (the caller's buffer, 260 by default); when it would not, path stays
// as it was and null is returned.
char* SetTxtExtension(char* path, const char* extension, int capacity = MAX_PATH_CHARS);
// The order of the lists the player picks from: by bytes, unsigned, with the letters
// A..Z taken as lower case, so the order does not depend on the host's locale.
int CompareNamesNoCase(const char* a, const char* b);

// The shape-name registry: sorted icon stems whose positions index gUnitShapes.
constexpr int MAX_SHAPE_NAMES = 400;
extern char gShapeNames[MAX_SHAPE_NAMES][11];
extern int16_t gShapeNameCount;
extern int16_t gBridgeShape;

uint8_t AddShapeName(const char* name);
bool FindShapeName(const char* name, int16_t* outPosition);
void ClearShapeNames();
// Registers both icon names of every catalogue entry, then the class fallbacks
// ("TBD", "GP20", "I30", "GEN20", "ac23us") and the bridge ("bridg").
void RegisterEquipmentShapes();
// Gives every catalogue entry the registry positions of its two icons; an icon whose
// position has no images (hasImages holds one flag per position, count of them) takes
// its class's fallback, and keeps its number when that has none either.
void AssignEquipmentShapes(const bool* hasImages, int count);

// Kernel services: files, folder listing, the module path, drive types and read-only
// file mapping. One POSIX implementation serves the game, the tests and mkdata.
//
// Paths inside the game keep their Windows form: backslashes, the program folder as
// returned by KernelModulePath, and a drive letter ("D:\cine\") for an optical disc.
// This layer translates them: '\' becomes '/', each component is matched without
// regard to letter case, and a drive letter is the mount point of optical media.
//
// Everything the game writes goes to the user's data folder, which is laid over the
// program folder: a name under the program folder is looked up in the user folder
// first, then beside the executable; a name created under the program folder is
// created in the user folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// --- Set-up -------------------------------------------------------------------------

// Chooses the program folder (where the game's own files are) and the user data
// folder (where everything written goes). Empty strings choose the defaults: the
// executable's folder, and $XDG_DATA_HOME/varnholt (else ~/.local/share/varnholt).
// Tests point both at temporary folders.
void KernelSetFolders(const std::string& programDir, const std::string& userDir);
const std::string& KernelProgramDir(); // host form, ends in '/'
const std::string& KernelUserDir();    // host form, ends in '/'

// The program's own module path in the game's form ("\home\me\varnholt\varnholt"),
// so that cutting after the last backslash gives the program folder. False when it
// cannot be read or does not fit the capacity.
bool KernelModulePath(char* out, size_t capacity);

// Starts a program (host path) with no arguments and no shell, in the working folder
// given (host path), without waiting for it. False when it is not an executable file
// or could not be started.
bool KernelStartProgram(const std::string& program, const std::string& workingFolder);

// The process's current folder in the game's form, ending in a backslash; "." when it
// cannot be read.
std::string KernelCurrentFolder();
// The host path that a game path names for reading: the user folder's copy when one
// exists, else the program folder's, else the translated path itself. Components are
// matched without regard to case.
std::string KernelResolveRead(const char* gamePath);
// The host path of the program folder's own copy of a game path under the program
// folder, whether or not the user folder lays a copy over it (compare KernelResolveRead
// to tell which is read); empty for a path outside the program folder.
std::string KernelResolveProgramCopy(const char* gamePath);
// The host path at which a game path is created: under the user folder for a name
// in the program folder (its folders are made as needed), else the translated path.
std::string KernelResolveWrite(const char* gamePath);

// --- Files --------------------------------------------------------------------------

using KFile = int; // a handle, KFILE_NONE for none
constexpr KFile KFILE_NONE = -1;

// Opens an existing file for reading. Installed data may be read-only, so reading
// never asks for write access. Only a regular file opens: a folder, a FIFO or a device
// of the name is refused at once, without waiting on it (KernelLastError says why).
KFile KernelOpenRead(const char* gamePath);
// Creates a file for writing. The bytes go to a temporary file in the same folder;
// KernelCloseFile renames it over the old one only when every write succeeded, so a
// failed save never destroys the previous file. KernelAbandonFile throws it away.
// Temporary files of the same name that a killed run left behind are removed. A
// folder, a FIFO or a device where the file should go is refused at once.
KFile KernelCreate(const char* gamePath);
// Why the last open, create or mapping of this thread was refused ("a folder stands
// in its place", the system's own words for a missing file), for the player's message.
const char* KernelLastError();
// Opens or makes a file the program keeps open for itself (the log, the lock) for
// reading and writing, as it stands: never through a symbolic link, and never a
// folder, a FIFO or a device. A descriptor, or -1 (KernelLastError says why).
int KernelOpenPlainForWriting(const std::string& hostPath);
// True when a host path names a regular file (through links), for a library that
// opens the file itself: a folder, a FIFO or a device would make it fail late or wait
// for ever. False otherwise, KernelLastError saying why.
bool KernelIsRegularFile(const std::string& hostPath);
// Bytes read (0 at the end), or -1 on an error.
long KernelRead(KFile f, void* buffer, size_t length);
// True when all length bytes were written.
bool KernelWrite(KFile f, const void* data, size_t length);
// The size of an open file, -1 on an error.
long long KernelFileSize(KFile f);
// Closes the file; for a created file, commits it. False when a created file could
// not be committed (a write or the rename failed; the old file then stays).
bool KernelCloseFile(KFile f);
void KernelAbandonFile(KFile f);
// Commits created files as one set, for files whose contents refer to each other:
// every file is written out under its temporary name first, and only when all of
// them are complete are they renamed over their old files, in order, and their
// folders synced. When any write failed none is renamed and every old file stays.
// The handles are closed either way; false when the set was not committed whole, or
// when it holds more than KERNEL_COMMIT_MAX_FILES files.
constexpr size_t KERNEL_COMMIT_MAX_FILES = 8;
bool KernelCommitFiles(const KFile* files, size_t count);
// Start-up, before anything is read: a set commit that a killed run left half done
// (its journal of renames in the user folder) is finished, so the new set stands
// whole. Returns the number of files it put in place. A journal that is larger than
// a set's can be, damaged, or names a file outside the user folder is set aside as
// "commit.vhjournal.bad" with a line on standard error, and nothing is renamed.
int KernelFinishPendingCommit();
// Start-up, after KernelFinishPendingCommit: removes the temporary files of our own
// naming that killed saves left anywhere in the user folder (not those this run has
// open). Returns the number removed.
int KernelRemoveStaleTemps();

bool KernelFileExists(const char* gamePath);
bool KernelDeleteFile(const char* gamePath);
// Whether anything stands at a host path (the outside launcher beside the program).
bool KernelHostFileExists(const std::string& hostPath);
// Reads a whole file by host path (tools and tests); false when it cannot, when it is
// no regular file, or when it holds more than maxBytes.
bool KernelReadHostFile(const std::string& hostPath, std::vector<uint8_t>& out,
                        size_t maxBytes = SIZE_MAX);
// Writes a whole file by host path through a temporary file and a rename.
bool KernelWriteHostFile(const std::string& hostPath, const void* data, size_t length);

// --- Folder listing -----------------------------------------------------------------

constexpr uint32_t KFILE_ATTR_FOLDER = 0x10;

struct KFolderMatch {
    std::string name;    // the name as it stands on disk
    uint32_t attributes; // KFILE_ATTR_FOLDER for a folder
    uint64_t size;
    bool hasTime; // the local time fields below are valid
    int16_t year, month, day, hour, minute;
};

// Lists folder + pattern in the game's form ("...\save\*.sav"). The pattern's last
// component may hold '*' and '?', matched without regard to case; "*.*" also matches
// names without a dot. Under the program folder the user folder's entry wins when a
// name is found in both, and the name is listed once. "." and "..", and the temporary
// files of writes not yet committed, are never listed. Matches come sorted by name
// without regard to case.
std::vector<KFolderMatch> KernelFindFiles(const char* gamePattern);

// --- Drives -------------------------------------------------------------------------

enum KDriveType { KDRIVE_NONE = 0, KDRIVE_FIXED = 1, KDRIVE_CDROM = 2 };
// Drive letters stand for mounted optical media: the first disc found (in
// /proc/mounts order, iso9660 or udf) is D, the next E, and so on. C is a fixed
// drive with no folder behind it: a path on C, or on a letter without a disc, names
// nothing, so the game never reads, lists or writes outside its own folders.
KDriveType KernelDriveType(char letter);
// Tests replace the mounted media with folders of their own ("D" -> a folder).
void KernelSetOpticalDrives(const std::vector<std::string>& mountPoints);

// --- Read-only mapping --------------------------------------------------------------

struct KMapping {
    const uint8_t* data = nullptr;
    size_t size = 0;
    void* token = nullptr; // the layer's own state
};
// Maps a regular file of at least one byte; anything else is refused at once.
bool KernelMapFile(const char* gamePath, KMapping& out);
void KernelUnmapFile(KMapping& m);

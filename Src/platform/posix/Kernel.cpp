// POSIX kernel services. See platform/Kernel.h for the path rules.
#include "platform/Kernel.h"
#include "platform/KernelHooks.h"

#include <dirent.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace {

std::string gProgramDir; // host form, ends in '/'
std::string gUserDir;    // host form, ends in '/'
bool gFoldersSet = false;
bool gOpticalOverride = false;
std::vector<std::string> gOpticalDrives;

std::string WithSlash(std::string s)
{
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string ExeFolder()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    buf[n] = 0;
    std::string path(buf);
    return path.substr(0, path.rfind('/') + 1);
}

std::string DefaultUserFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return WithSlash(xdg) + "varnholt/";
    const char* home = std::getenv("HOME");
    if (home && *home) return WithSlash(home) + ".local/share/varnholt/";
    return ExeFolder();
}

void EnsureFolders()
{
    if (gFoldersSet) return;
    gProgramDir = ExeFolder();
    gUserDir = DefaultUserFolder();
    gFoldersSet = true;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

bool Exists(const std::string& host)
{
    struct stat st;
    return ::stat(host.c_str(), &st) == 0;
}

// Why the last open, create or mapping of this thread was refused.
thread_local std::string gLastError;

void SetError(const char* why)
{
    gLastError = why;
}

// What stands at a path in place of a regular file, or null for a regular file.
const char* NotAFile(mode_t mode)
{
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "a folder stands in its place";
    if (S_ISFIFO(mode)) return "a pipe stands in its place";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device stands in its place";
    if (S_ISSOCK(mode)) return "a socket stands in its place";
    return "it is not a regular file";
}

// Opens a regular file for reading, or gives -1 (gLastError says why). It is judged
// before it is opened, so that no device sees an open, and opened without blocking, so
// that a FIFO put there between the two cannot hold the game up; the reads that follow
// block as usual.
int OpenRegularRead(const std::string& host)
{
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) {
        SetError(std::strerror(errno));
        return -1;
    }
    if (const char* why = NotAFile(st.st_mode)) {
        SetError(why);
        return -1;
    }
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(std::strerror(errno));
        return -1;
    }
    const char* why = nullptr;
    if (fstat(fd, &st) != 0)
        why = "its kind cannot be read";
    else
        why = NotAFile(st.st_mode);
    const int mode = why ? 0 : fcntl(fd, F_GETFL);
    if (!why && (mode < 0 || fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) != 0))
        why = "it cannot be opened for reading";
    if (why) {
        SetError(why);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Resolves the components after `base` one by one, each first as written and then
// without regard to case. Components that do not exist are kept as written.
std::string ResolveCase(const std::string& base, const std::string& rel)
{
    std::string path = base;
    size_t start = 0;
    bool missing = false;
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        std::string part = rel.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            if (end == rel.size()) break;
            continue;
        }
        std::string next = WithSlash(path) + part;
        if (!missing && !Exists(next)) {
            std::string found;
            if (DIR* d = opendir(path.empty() ? "/" : path.c_str())) {
                while (dirent* e = readdir(d)) {
                    if (EqualNoCase(part, e->d_name)) {
                        found = e->d_name;
                        break;
                    }
                }
                closedir(d);
            }
            if (!found.empty())
                next = WithSlash(path) + found;
            else
                missing = true;
        }
        path = next;
    }
    return path;
}

// A game path turned into a host path, split into a root and the rest.
struct HostPath {
    std::string root; // ends in '/'
    std::string rel;  // no leading '/'
    bool underProgram = false;
    // The path names no place on this machine (a drive letter without a disc, or C):
    // nothing can be read, listed or created there.
    bool nowhere = false;
};

HostPath Translate(const char* gamePath)
{
    EnsureFolders();
    std::string s = gamePath ? gamePath : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    HostPath h;
    if (s.size() >= 2 && std::isalpha((unsigned char)s[0]) && s[1] == ':') {
        char letter = char(std::toupper((unsigned char)s[0]));
        std::string rest = s.substr(2);
        while (!rest.empty() && rest[0] == '/')
            rest.erase(0, 1);
        // Only optical discs have letters. C, the letter a machine without a disc
        // falls back to, is no folder here: the game's own files live in the program
        // and user folders, and nothing outside them is looked for.
        h.nowhere = true;
        if (letter >= 'D' && letter <= 'Z') {
            KernelDriveType(letter); // fills the optical list
            size_t i = size_t(letter - 'D');
            if (i < gOpticalDrives.size()) {
                h.root = WithSlash(gOpticalDrives[i]);
                h.nowhere = false;
            }
        }
        h.rel = rest;
        return h;
    }
    if (s.empty() || s[0] != '/') s = gProgramDir + s; // a relative name: the program folder
    std::string prog = gProgramDir;
    if (s.size() >= prog.size() && strncasecmp(s.c_str(), prog.c_str(), prog.size()) == 0) {
        h.root = prog;
        h.rel = s.substr(prog.size());
        h.underProgram = true;
        return h;
    }
    h.root.assign(1, '/');
    size_t i = 0;
    while (i < s.size() && s[i] == '/')
        ++i;
    h.rel = s.substr(i);
    return h;
}

bool MakeParents(const std::string& host)
{
    size_t slash = host.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    std::string dir = host.substr(0, slash);
    if (Exists(dir)) return true;
    if (!MakeParents(dir)) return false;
    return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

struct OpenFile {
    int fd = -1;
    bool created = false;
    bool failed = false;
    std::string tempPath;
    std::string finalPath;
};
std::vector<OpenFile> gFiles;

// Created files are written under "<name>" TEMP_SUFFIX "XXXXXX" until they are committed;
// listings never show such a file.
constexpr const char* TEMP_SUFFIX = ".vhtmp";
constexpr size_t TEMP_TAIL = 6 + 6; // the suffix and mkstemp's six characters

bool IsTempName(const char* name)
{
    size_t n = std::strlen(name);
    return n > TEMP_TAIL && std::strncmp(name + n - TEMP_TAIL, TEMP_SUFFIX, 6) == 0;
}

std::string FolderOf(const std::string& host)
{
    const size_t slash = host.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : host.substr(0, slash);
}

// Makes the renames in a folder durable: without it a crash right after a save may
// bring back the old directory entry.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// Temporary files that an earlier run left beside host when it was killed in the
// middle of a save. A temporary file this run still writes is kept.
void RemoveStaleTemps(const std::string& host)
{
    const std::string folder = FolderOf(host);
    const std::string base = host.substr(host.rfind('/') + 1);
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (dirent* e = readdir(d)) {
        const size_t n = std::strlen(e->d_name);
        if (n != base.size() + TEMP_TAIL || !IsTempName(e->d_name) ||
            std::strncmp(e->d_name, base.c_str(), base.size()) != 0)
            continue;
        const std::string path = WithSlash(folder) + e->d_name;
        bool ours = false;
        for (const OpenFile& f : gFiles)
            ours = ours || (f.fd >= 0 && f.tempPath == path);
        if (!ours) stale.push_back(path);
    }
    closedir(d);
    for (const std::string& path : stale)
        ::unlink(path.c_str());
}

// A unique temporary file beside host, or -1; path receives its name.
int MakeTempBeside(const std::string& host, std::string& path)
{
    std::string temp = host + TEMP_SUFFIX + "XXXXXX";
    std::vector<char> buf(temp.begin(), temp.end());
    buf.push_back(0);
    int fd = mkstemp(buf.data());
    if (fd < 0) return -1;
    fchmod(fd, 0644);
    path = buf.data();
    return fd;
}

KFile NewHandle(const OpenFile& f)
{
    for (size_t i = 0; i < gFiles.size(); ++i) {
        if (gFiles[i].fd < 0) {
            gFiles[i] = f;
            return KFile(i);
        }
    }
    gFiles.push_back(f);
    return KFile(gFiles.size() - 1);
}

OpenFile* Lookup(KFile f)
{
    if (f < 0 || size_t(f) >= gFiles.size() || gFiles[size_t(f)].fd < 0) return nullptr;
    return &gFiles[size_t(f)];
}

bool MatchPattern(const char* pat, const char* name)
{
    // '*' any run, '?' one character, letters without regard to case.
    if (*pat == 0) return *name == 0;
    if (*pat == '*') {
        for (const char* n = name;; ++n) {
            if (MatchPattern(pat + 1, n)) return true;
            if (*n == 0) return false;
        }
    }
    if (*name == 0) return false;
    if (*pat == '?' || std::tolower((unsigned char)*pat) == std::tolower((unsigned char)*name))
        return MatchPattern(pat + 1, name + 1);
    return false;
}

bool MatchFilePattern(const std::string& pattern, const char* name)
{
    // As on the original file system, "*.*" matches every name, with a dot or without,
    // and "x.*" also matches a plain "x".
    if (pattern == "*.*" || pattern == "*") return true;
    if (MatchPattern(pattern.c_str(), name)) return true;
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        std::strchr(name, '.') == nullptr)
        return MatchPattern(pattern.substr(0, pattern.size() - 2).c_str(), name);
    return false;
}

void ListInto(const std::string& dir, const std::string& pattern, std::vector<KFolderMatch>& out,
              std::set<std::string>& seen)
{
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        if (IsTempName(e->d_name)) continue;
        if (!MatchFilePattern(pattern, e->d_name)) continue;
        std::string lower = e->d_name;
        for (char& c : lower)
            c = char(std::tolower((unsigned char)c));
        if (!seen.insert(lower).second) continue;
        struct stat st;
        if (::stat((WithSlash(dir) + e->d_name).c_str(), &st) != 0) continue;
        KFolderMatch m{};
        m.name = e->d_name;
        m.attributes = S_ISDIR(st.st_mode) ? KFILE_ATTR_FOLDER : 0;
        m.size = uint64_t(st.st_size);
        std::tm tm{};
        time_t t = st.st_mtime;
        if (localtime_r(&t, &tm)) {
            m.hasTime = true;
            m.year = int16_t(tm.tm_year + 1900);
            m.month = int16_t(tm.tm_mon + 1);
            m.day = int16_t(tm.tm_mday);
            m.hour = int16_t(tm.tm_hour);
            m.minute = int16_t(tm.tm_min);
        }
        out.push_back(m);
    }
    closedir(d);
}

// The journal of a set commit: while its renames run, the pairs (temporary file, final
// file) stand in this file of the user folder, so that a run killed half way through
// is finished at the next start (every temporary file was complete on disk before the
// journal was written). NUL-terminated host paths, two per file.
constexpr const char* COMMIT_JOURNAL = "commit.vhjournal";

std::string JournalPath()
{
    EnsureFolders();
    return WithSlash(gUserDir) + COMMIT_JOURNAL;
}

// A temporary name made for final by MakeTempBeside: a journal read back is outside
// input and may name nothing else.
bool IsTempOf(const std::string& temp, const std::string& final)
{
    return !final.empty() && final[0] == '/' && temp.size() == final.size() + TEMP_TAIL &&
           temp.compare(0, final.size(), final) == 0 && IsTempName(temp.c_str());
}

bool WriteJournal(const std::vector<std::pair<std::string, std::string>>& renames)
{
    std::string bytes;
    for (const auto& r : renames) {
        bytes += r.first;
        bytes.push_back(0);
        bytes += r.second;
        bytes.push_back(0);
    }
    const std::string path = JournalPath();
    if (!KernelWriteHostFile(path, bytes.data(), bytes.size())) return false;
    SyncFolder(FolderOf(path));
    return true;
}

void RemoveJournal()
{
    const std::string path = JournalPath();
    if (::unlink(path.c_str()) == 0) SyncFolder(FolderOf(path));
}

// A journal holds at most one set: a temporary and a final host path per file.
constexpr size_t JOURNAL_MAX_BYTES = KERNEL_COMMIT_MAX_FILES * 2 * (PATH_MAX + 1);

// The journal's NUL-terminated names, or false when its bytes are not whole pairs of
// names of a set.
bool SplitJournal(const std::vector<uint8_t>& bytes, std::vector<std::string>& names)
{
    names.clear();
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != 0) continue;
        if (i == start || i - start >= PATH_MAX) return false;
        names.emplace_back(reinterpret_cast<const char*>(bytes.data()) + start, i - start);
        start = i + 1;
    }
    return start == bytes.size() && !names.empty() && names.size() % 2 == 0 &&
           names.size() / 2 <= KERNEL_COMMIT_MAX_FILES;
}

// True when host names a file of the user folder or of a folder under it, as this
// layer writes such names: the user folder, then plain steps (no ".", "..", or empty
// one), and its folder, with every link resolved, still inside the user folder
// resolved the same way.
bool InUserFolder(const std::string& host)
{
    const std::string user = WithSlash(gUserDir);
    if (host.size() <= user.size() || host.compare(0, user.size(), user) != 0) return false;
    const std::string rel = host.substr(user.size());
    for (size_t start = 0; start <= rel.size();) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        const std::string step = rel.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    char* root = ::realpath(user.c_str(), nullptr);
    char* folder = ::realpath(FolderOf(host).c_str(), nullptr);
    bool inside = false;
    if (root && folder) {
        const std::string r = WithSlash(root);
        const std::string f = WithSlash(folder);
        inside = f.compare(0, r.size(), r) == 0;
    }
    std::free(root);
    std::free(folder);
    return inside;
}

// A journal this layer will not follow is kept for a look under another name (the
// one kept before goes), so that the next start does not meet it again.
void SetJournalAside(const std::string& path, const char* why)
{
    const std::string aside = path + ".bad";
    const bool moved = ::rename(path.c_str(), aside.c_str()) == 0;
    if (moved) SyncFolder(FolderOf(path));
    const std::string what = moved ? "it is set aside as " + aside : "it cannot be set aside";
    std::fprintf(stderr,
                 "Varnholt: the commit journal %s is refused (%s); %s, and no file it names "
                 "is renamed\n",
                 path.c_str(), why, what.c_str());
    std::fflush(stderr);
}

// A new file of a set that cannot take its place (something else stands there, or the
// rename fails): rather than go with the leftover temporary files, it is kept beside
// under the name with ".new" added, and the user is told which file and why.
void KeepUnplacedFile(const std::string& temp, const std::string& final)
{
    const int renameError = errno;
    struct stat st;
    const char* why = nullptr;
    std::string reason;
    if (::lstat(final.c_str(), &st) == 0) why = NotAFile(st.st_mode);
    if (!why) {
        reason = std::strerror(renameError);
        why = reason.c_str();
    }
    const std::string kept = final + ".new";
    const bool moved = ::lstat(kept.c_str(), &st) != 0 && ::rename(temp.c_str(), kept.c_str()) == 0;
    const std::string what =
        moved ? "the new file is kept as " + kept : "the new file cannot be kept and is lost";
    std::fprintf(stderr, "Varnholt: %s cannot be put in place (%s); %s\n", final.c_str(), why,
                 what.c_str());
    std::fflush(stderr);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

KernelHooks gKernelHooks;

int KernelFinishPendingCommit()
{
    const std::string path = JournalPath();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return 0; // no set was left half done
    // The journal is outside input: a kill leaves it whole (it is itself written
    // through a temporary file), so one that is anything else was not written by this
    // program and names nothing to rename. It is set aside, and its temporary files go
    // with the other leftovers, so the old set stays.
    const char* fault = nullptr;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
    if (!S_ISREG(st.st_mode))
        fault = "it is not a regular file";
    else if (uint64_t(st.st_size) > JOURNAL_MAX_BYTES ||
             !KernelReadHostFile(path, bytes, JOURNAL_MAX_BYTES))
        fault = "it is larger than a journal can be, or cannot be read";
    else if (!SplitJournal(bytes, names))
        fault = "it is damaged";
    for (size_t i = 0; !fault && i < names.size(); i += 2) {
        if (!IsTempOf(names[i], names[i + 1]))
            fault = "it names a file that is no temporary file of the file it replaces";
        else if (!InUserFolder(names[i + 1]))
            fault = "it names a file outside the user folder";
    }
    if (fault) {
        SetJournalAside(path, fault);
        return 0;
    }
    int finished = 0;
    std::vector<std::string> folders;
    for (size_t i = 0; i < names.size(); i += 2) {
        if (!IsRegularFile(names[i])) continue; // renamed before the kill
        if (::rename(names[i].c_str(), names[i + 1].c_str()) == 0) {
            ++finished;
            folders.push_back(FolderOf(names[i + 1]));
        } else {
            KeepUnplacedFile(names[i], names[i + 1]);
            folders.push_back(FolderOf(names[i + 1]));
        }
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders)
        SyncFolder(folder);
    RemoveJournal();
    return finished;
}

int KernelRemoveStaleTemps()
{
    EnsureFolders();
    int removed = 0;
    // The user folder and the folders under it, a few levels down; links are not
    // followed, so nothing outside it is touched.
    std::vector<std::pair<std::string, int>> pending = {{WithSlash(gUserDir), 0}};
    while (!pending.empty()) {
        const auto [folder, depth] = pending.back();
        pending.pop_back();
        DIR* d = opendir(folder.c_str());
        if (!d) continue;
        std::vector<std::string> stale;
        while (dirent* e = readdir(d)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            const std::string path = folder + e->d_name;
            struct stat st;
            if (::lstat(path.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                if (depth < 4) pending.push_back({path + "/", depth + 1});
                continue;
            }
            if (!S_ISREG(st.st_mode) || !IsTempName(e->d_name)) continue;
            bool open = false;
            for (const OpenFile& f : gFiles)
                open = open || (f.fd != -1 && f.tempPath == path);
            if (!open) stale.push_back(path);
        }
        closedir(d);
        for (const std::string& path : stale)
            if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

void KernelSetFolders(const std::string& programDir, const std::string& userDir)
{
    gProgramDir = programDir.empty() ? ExeFolder() : WithSlash(programDir);
    gUserDir = userDir.empty() ? DefaultUserFolder() : WithSlash(userDir);
    gFoldersSet = true;
}

const std::string& KernelProgramDir()
{
    EnsureFolders();
    return gProgramDir;
}

const std::string& KernelUserDir()
{
    EnsureFolders();
    return gUserDir;
}

bool KernelModulePath(char* out, size_t capacity)
{
    EnsureFolders();
    std::string path = gProgramDir + "varnholt";
    for (char& c : path)
        if (c == '/') c = '\\';
    if (!out || path.size() + 1 > capacity) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool KernelStartProgram(const std::string& program, const std::string& workingFolder)
{
    struct stat st;
    if (stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (access(program.c_str(), X_OK) != 0) return false;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    bool ok = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) == 0;
    if (ok) {
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        ok = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}

std::string KernelCurrentFolder()
{
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return ".\\";
    std::string path = buffer;
    for (char& c : path)
        if (c == '/') c = '\\';
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

std::string KernelResolveRead(const char* gamePath)
{
    HostPath h = Translate(gamePath);
    if (h.nowhere) return std::string();
    if (h.underProgram && gUserDir != gProgramDir) {
        std::string user = ResolveCase(gUserDir, h.rel);
        if (Exists(user)) return user;
    }
    return ResolveCase(h.root, h.rel);
}

std::string KernelResolveProgramCopy(const char* gamePath)
{
    HostPath h = Translate(gamePath);
    if (h.nowhere || !h.underProgram) return std::string();
    return ResolveCase(h.root, h.rel);
}

std::string KernelResolveWrite(const char* gamePath)
{
    HostPath h = Translate(gamePath);
    if (h.nowhere) return std::string();
    if (h.underProgram) return ResolveCase(gUserDir, h.rel);
    return ResolveCase(h.root, h.rel);
}

const char* KernelLastError()
{
    return gLastError.c_str();
}

bool KernelIsRegularFile(const std::string& hostPath)
{
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) {
        SetError(std::strerror(errno));
        return false;
    }
    if (const char* why = NotAFile(st.st_mode)) {
        SetError(why);
        return false;
    }
    return true;
}

int KernelOpenPlainForWriting(const std::string& hostPath)
{
    // Judged before the open, so that no link is followed and no device sees an open;
    // the open itself follows no link and waits on nothing, should the entry change.
    struct stat st;
    if (::lstat(hostPath.c_str(), &st) == 0) {
        const char* why =
            S_ISLNK(st.st_mode) ? "a symbolic link stands in its place" : NotAFile(st.st_mode);
        if (why) {
            SetError(why);
            return -1;
        }
    }
    const int fd = ::open(hostPath.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(errno == ELOOP ? "a symbolic link stands in its place" : std::strerror(errno));
        return -1;
    }
    const char* why = fstat(fd, &st) != 0 ? "its kind cannot be read" : NotAFile(st.st_mode);
    const int mode = why ? 0 : fcntl(fd, F_GETFL);
    if (!why && (mode < 0 || fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) != 0))
        why = "it cannot be opened for writing";
    if (why) {
        SetError(why);
        ::close(fd);
        return -1;
    }
    return fd;
}

KFile KernelOpenRead(const char* gamePath)
{
    SetError("no file is named");
    if (!gamePath || !*gamePath) return KFILE_NONE;
    std::string host = KernelResolveRead(gamePath);
    const int fd = OpenRegularRead(host);
    if (fd < 0) return KFILE_NONE;
    OpenFile f;
    f.fd = fd;
    return NewHandle(f);
}

KFile KernelCreate(const char* gamePath)
{
    SetError("no file is named");
    if (!gamePath || !*gamePath) return KFILE_NONE;
    std::string host = KernelResolveWrite(gamePath);
    if (host.empty() || host.back() == '/') return KFILE_NONE;
    if (!MakeParents(host)) {
        SetError("its folder cannot be made");
        return KFILE_NONE;
    }
    // The commit renames over a plain file only; anything else in its place is told
    // now, before a byte is written.
    struct stat st;
    if (::lstat(host.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        if (const char* why = NotAFile(st.st_mode)) {
            SetError(why);
            return KFILE_NONE;
        }
    }
    RemoveStaleTemps(host);
    std::string temp;
    int fd = MakeTempBeside(host, temp);
    if (fd < 0) {
        SetError(std::strerror(errno));
        return KFILE_NONE;
    }
    OpenFile f;
    f.fd = fd;
    f.created = true;
    f.tempPath = temp;
    f.finalPath = host;
    return NewHandle(f);
}

long KernelRead(KFile h, void* buffer, size_t length)
{
    OpenFile* f = Lookup(h);
    if (!f || (!buffer && length)) return -1;
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, length - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    return long(done);
}

bool KernelWrite(KFile h, const void* data, size_t length)
{
    OpenFile* f = Lookup(h);
    if (!f || (!data && length)) return false;
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::write(f->fd, static_cast<const char*>(data) + done, length - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            f->failed = true;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

long long KernelFileSize(KFile h)
{
    OpenFile* f = Lookup(h);
    if (!f) return -1;
    struct stat st;
    if (fstat(f->fd, &st) != 0) return -1;
    return (long long)st.st_size;
}

bool KernelCloseFile(KFile h)
{
    OpenFile* f = Lookup(h);
    if (!f) return false;
    if (f->created) return KernelCommitFiles(&h, 1);
    ::close(f->fd);
    *f = OpenFile{};
    return true;
}

bool KernelCommitFiles(const KFile* files, size_t count)
{
    if (!files) return count == 0;
    // The journal of a set is read back only up to the largest set; a larger one
    // could never be finished after a kill.
    bool ok = count <= KERNEL_COMMIT_MAX_FILES;
    for (size_t i = 0; i < count; ++i) {
        const OpenFile* f = Lookup(files[i]);
        ok = ok && f && f->created;
        for (size_t j = 0; ok && j < i; ++j)
            ok = files[j] != files[i];
    }
    if (!ok) {
        // Not a set of created files: nothing is put in place.
        for (size_t i = 0; i < count; ++i)
            KernelAbandonFile(files[i]);
        return false;
    }
    // Every file reaches the disk under its temporary name before any old file is
    // replaced, so a failure or a kill up to here leaves the whole old set. A folder
    // where a file should go would refuse its rename half way through the set, so
    // it fails the set here.
    for (size_t i = 0; i < count; ++i) {
        OpenFile& f = gFiles[size_t(files[i])];
        const bool synced = !f.failed && fsync(f.fd) == 0;
        ok = (::close(f.fd) == 0) && synced && ok;
        f.fd = -2; // closed, the handle still held until the set is done
        struct stat st;
        if (::stat(f.finalPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ok = false;
    }
    // A set of more than one file is put in place by several renames; a kill between
    // two of them would leave a mixed set, so the renames are written down first and
    // the next start finishes them (KernelFinishPendingCommit).
    const bool journal = ok && count > 1;
    if (journal) {
        gKernelHooks.commitStep(-1);
        std::vector<std::pair<std::string, std::string>> renames;
        for (size_t i = 0; i < count; ++i) {
            const OpenFile& f = gFiles[size_t(files[i])];
            renames.push_back({f.tempPath, f.finalPath});
        }
        ok = WriteJournal(renames);
    }
    std::vector<std::string> folders;
    for (size_t i = 0; i < count; ++i) {
        OpenFile& f = gFiles[size_t(files[i])];
        if (journal && ok) gKernelHooks.commitStep(int(i));
        if (ok && ::rename(f.tempPath.c_str(), f.finalPath.c_str()) == 0) {
            const std::string folder = FolderOf(f.finalPath);
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        } else {
            ok = false;
            ::unlink(f.tempPath.c_str());
        }
    }
    for (const std::string& folder : folders)
        SyncFolder(folder);
    if (journal) {
        if (ok) gKernelHooks.commitStep(int(count));
        RemoveJournal();
    }
    for (size_t i = 0; i < count; ++i)
        gFiles[size_t(files[i])] = OpenFile{};
    return ok;
}

void KernelAbandonFile(KFile h)
{
    OpenFile* f = Lookup(h);
    if (!f) return;
    ::close(f->fd);
    if (f->created) ::unlink(f->tempPath.c_str());
    *f = OpenFile{};
}

bool KernelFileExists(const char* gamePath)
{
    if (!gamePath || !*gamePath) return false;
    return Exists(KernelResolveRead(gamePath));
}

bool KernelDeleteFile(const char* gamePath)
{
    if (!gamePath || !*gamePath) return false;
    // Only what the game wrote can be deleted: under the program folder that is the
    // user folder's copy, never the installed file.
    HostPath h = Translate(gamePath);
    if (h.nowhere) return false;
    std::string host = h.underProgram ? ResolveCase(gUserDir, h.rel) : ResolveCase(h.root, h.rel);
    return ::unlink(host.c_str()) == 0;
}

bool KernelHostFileExists(const std::string& hostPath)
{
    return !hostPath.empty() && Exists(hostPath);
}

bool KernelReadHostFile(const std::string& hostPath, std::vector<uint8_t>& out, size_t maxBytes)
{
    out.clear();
    const int fd = OpenRegularRead(hostPath);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && st.st_size >= 0 && uint64_t(st.st_size) <= maxBytes;
    if (!ok) SetError("it is larger than such a file can be");
    // Read to the end rather than to the size first seen, but never past the limit: a
    // file that grows meanwhile is refused like one that was too large.
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (size_t(n) > maxBytes - out.size()) {
            SetError("it is larger than such a file can be");
            ok = false;
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool KernelWriteHostFile(const std::string& hostPath, const void* data, size_t length)
{
    if (!MakeParents(hostPath)) return false;
    std::string temp;
    int fd = MakeTempBeside(hostPath, temp);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < length) {
        ssize_t n = ::write(fd, static_cast<const char*>(data) + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            ok = false;
        else
            done += size_t(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), hostPath.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::vector<KFolderMatch> KernelFindFiles(const char* gamePattern)
{
    std::vector<KFolderMatch> out;
    if (!gamePattern || !*gamePattern) return out;
    std::string s = gamePattern;
    size_t cut = s.find_last_of("\\/");
    std::string folder = cut == std::string::npos ? std::string() : s.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? s : s.substr(cut + 1);
    HostPath h = Translate(folder.c_str());
    if (h.nowhere) return out;
    std::set<std::string> seen;
    if (h.underProgram && gUserDir != gProgramDir)
        ListInto(ResolveCase(gUserDir, h.rel), pattern, out, seen);
    ListInto(ResolveCase(h.root, h.rel), pattern, out, seen);
    // The directory order of the host is arbitrary; the game lists names alphabetically
    // without regard to case, the same on every machine.
    std::sort(out.begin(), out.end(), [](const KFolderMatch& a, const KFolderMatch& b) {
        return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return out;
}

void KernelSetOpticalDrives(const std::vector<std::string>& mountPoints)
{
    gOpticalDrives = mountPoints;
    gOpticalOverride = true;
}

KDriveType KernelDriveType(char letter)
{
    letter = char(std::toupper((unsigned char)letter));
    if (letter == 'C') return KDRIVE_FIXED;
    if (letter < 'D' || letter > 'Z') return KDRIVE_NONE;
    if (!gOpticalOverride) {
        gOpticalDrives.clear();
        std::ifstream mounts("/proc/mounts");
        std::string line;
        while (std::getline(mounts, line)) {
            std::istringstream fields(line);
            std::string dev, dir, type;
            fields >> dev >> dir >> type;
            if (type == "iso9660" || type == "udf") gOpticalDrives.push_back(dir);
        }
    }
    return size_t(letter - 'D') < gOpticalDrives.size() ? KDRIVE_CDROM : KDRIVE_NONE;
}

bool KernelMapFile(const char* gamePath, KMapping& out)
{
    out = KMapping{};
    SetError("no file is named");
    if (!gamePath || !*gamePath) return false;
    std::string host = KernelResolveRead(gamePath);
    const int fd = OpenRegularRead(host);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size <= 0) {
        SetError("it is empty");
        ::close(fd);
        return false;
    }
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return false;
    out.data = static_cast<const uint8_t*>(p);
    out.size = size_t(st.st_size);
    out.token = p;
    return true;
}

void KernelUnmapFile(KMapping& m)
{
    if (m.token) munmap(m.token, m.size);
    m = KMapping{};
}

// The packed data archive "corvex.dat": a u32 entry count, a directory of 17-byte
// entries sorted by name, then the member data. A member runs from its entry's offset
// to the next entry's; the last entry only marks the end of the data.
#include <cstdlib>
#include <cstring>

#include "data/ByteIO.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "ground/Alloc.h"
#include "platform/Kernel.h"

namespace {

constexpr size_t DIRECTORY_START = 4;

struct ArchiveState {
    KMapping mapping; // empty for an image handed in by the caller
    const uint8_t* base = nullptr;
    size_t size = 0;
    const FastFileEntry* directory = nullptr;
    uint32_t entryCount = 0; // directory entries, the end marker included
    FastFileHandle* handles = nullptr;
    int handleCount = 0;
};
ArchiveState gArchive;

uint32_t MemberCount()
{
    return gArchive.entryCount ? gArchive.entryCount - 1 : 0;
}

// Checks the whole directory; on success fills the directory fields of gArchive.
bool CheckDirectory(const uint8_t* base, size_t size)
{
    ByteReader in(base, size);
    uint32_t count = in.u32();
    if (!in.ok()) return LoadFail("archive: %zu bytes, too short for its entry count", size);
    uint64_t dataStart = DIRECTORY_START + uint64_t(count) * sizeof(FastFileEntry);
    if (dataStart > size)
        return LoadFail("archive: a directory of %u entries does not fit in %zu bytes", count,
                        size);
    const auto* entries = reinterpret_cast<const FastFileEntry*>(base + DIRECTORY_START);
    uint64_t previous = dataStart;
    for (uint32_t i = 0; i < count; ++i) {
        const FastFileEntry* e = &entries[i];
        uint32_t offset = FastFileEntryOffset(e);
        if (offset < previous || offset > size)
            return LoadFail("archive: entry %u has offset %u outside %llu..%zu", i, offset,
                            (unsigned long long)previous, size);
        previous = offset;
        if (std::memchr(e->name, 0, sizeof e->name) == nullptr)
            return LoadFail("archive: the name of entry %u is not terminated", i);
    }
    // The members, the end marker left out, must be in strictly rising order for the
    // binary search to find each of them and only it.
    for (uint32_t i = 1; i + 1 < count; ++i) {
        if (CompareFastFileNames(&entries[i - 1], &entries[i]) >= 0)
            return LoadFail("archive: member \"%s\" is out of order or repeated", entries[i].name);
    }
    gArchive.directory = entries;
    gArchive.entryCount = count;
    return true;
}

bool OpenImage(const uint8_t* base, size_t size, int handleCount)
{
    if (handleCount <= 0) return LoadFail("archive: %d handles", handleCount);
    gArchive.handles =
        static_cast<FastFileHandle*>(GAME_CALLOC(uint32_t(handleCount), sizeof(FastFileHandle)));
    if (!gArchive.handles) return LoadFail("archive: no memory for %d handles", handleCount);
    gArchive.handleCount = handleCount;
    if (!base || !CheckDirectory(base, size)) return false;
    gArchive.base = base;
    gArchive.size = size;
    return true;
}

// A handle of the open archive's table, in use; null otherwise.
FastFileHandle* LiveHandle(FastFileHandle* handle)
{
    if (!handle || !gArchive.handles) return nullptr;
    auto first = reinterpret_cast<uintptr_t>(gArchive.handles);
    auto at = reinterpret_cast<uintptr_t>(handle);
    if (at < first || (at - first) % sizeof(FastFileHandle) != 0 ||
        (at - first) / sizeof(FastFileHandle) >= size_t(gArchive.handleCount))
        return nullptr;
    return handle->inUse ? handle : nullptr;
}

} // namespace

uint32_t FastFileEntryOffset(const FastFileEntry* e)
{
    const auto* p = reinterpret_cast<const uint8_t*>(e);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

FastFileEntry MakeFastFileEntry(uint32_t offset, const char* name)
{
    FastFileEntry e{};
    auto* p = reinterpret_cast<uint8_t*>(&e);
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(offset >> (8 * i));
    std::memcpy(e.name, name, strnlen(name, MEMBER_NAME_CHARS));
    return e;
}

int CompareMemberNames(const char* a, const char* b)
{
    for (size_t i = 0; i < sizeof(FastFileEntry::name); ++i) {
        int ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

int CompareFastFileNames(const void* a, const void* b)
{
    return CompareMemberNames(static_cast<const FastFileEntry*>(a)->name,
                              static_cast<const FastFileEntry*>(b)->name);
}

void CloseFastFile()
{
    KernelUnmapFile(gArchive.mapping);
    std::free(gArchive.handles);
    gArchive = ArchiveState{};
}

uint8_t FastFileIsOpen()
{
    return gArchive.base ? 1 : 0;
}

uint8_t InitFastFile(const char* path, int handleCount)
{
    CloseFastFile();
    // The program carries no archive of its own, so the file is the only source.
    if (!path || !*path) return 0;
    KMapping mapping;
    if (!KernelMapFile(path, mapping)) {
        // The caller names the file; the reason is the system's.
        LoadFail("%s", KernelLastError());
        return 0;
    }
    gArchive.mapping = mapping;
    if (!OpenImage(mapping.data, mapping.size, handleCount)) {
        CloseFastFile();
        return 0;
    }
    return 1;
}

uint8_t InitFastFileImage(const uint8_t* image, size_t size, int handleCount)
{
    CloseFastFile();
    if (!OpenImage(image, size, handleCount)) {
        CloseFastFile();
        return 0;
    }
    return 1;
}

FastFileHandle* OpenFastFileMember(const char* name)
{
    if (!name || !*name || !gArchive.base) return nullptr;
    // A longer name cannot stand in a directory entry, so it names no member.
    if (strnlen(name, MEMBER_NAME_CHARS + 1) > MEMBER_NAME_CHARS) return nullptr;
    FastFileEntry key{};
    std::memcpy(key.name, name, std::strlen(name));

    const FastFileEntry* found = nullptr;
    uint32_t lo = 0, hi = MemberCount();
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        int c = CompareFastFileNames(&key, &gArchive.directory[mid]);
        if (c == 0) {
            found = &gArchive.directory[mid];
            break;
        }
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (!found) return nullptr;

    for (int i = 0; i < gArchive.handleCount; ++i) {
        FastFileHandle& h = gArchive.handles[i];
        if (h.inUse) continue;
        h.inUse = 1;
        h.position = FastFileEntryOffset(found);
        h.size = FastFileEntryOffset(found + 1) - h.position;
        h.entry = found;
        return &h;
    }
    return nullptr;
}

uint8_t ReadFastFileMember(FastFileHandle* handle, void* buffer, long length)
{
    FastFileHandle* h = LiveHandle(handle);
    if (!h || length < 0) return 0;
    if (length == 0) return 1;
    if (!buffer) return 0;
    uint64_t end = uint64_t(FastFileEntryOffset(h->entry)) + h->size;
    if (uint64_t(h->position) + uint64_t(length) > end) return 0;
    std::memcpy(buffer, gArchive.base + h->position, size_t(length));
    h->position += uint32_t(length);
    return 1;
}

uint8_t CloseFastFileMember(FastFileHandle* handle)
{
    FastFileHandle* h = LiveHandle(handle);
    if (!h) return 0;
    *h = FastFileHandle{};
    return 1;
}

uint8_t* LoadPackedFile(const char* member, uint32_t* outSize, void* buffer, uint32_t capacity)
{
    FastFileHandle* h = OpenFastFileMember(member);
    if (!h) return nullptr;
    uint32_t size = h->size;
    if (size == 0 || (buffer && size > capacity)) {
        CloseFastFileMember(h);
        return nullptr;
    }
    if (outSize) *outSize = size;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    bool allocated = false;
    if (!out) {
        out = static_cast<uint8_t*>(GAME_MALLOC(size));
        allocated = true;
    }
    if (!out || !ReadFastFileMember(h, out, long(size))) {
        if (allocated) std::free(out);
        CloseFastFileMember(h);
        return nullptr;
    }
    CloseFastFileMember(h);
    return out;
}

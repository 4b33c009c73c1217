// The archive reader over arbitrary bytes: a refused archive leaves nothing open; an
// accepted one lets every member be read to its end and not one byte further.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/Files.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

void ReadMember(const char* name)
{
    FastFileHandle* h = OpenFastFileMember(name);
    if (!h) return;
    uint32_t size = h->size;
    static uint8_t buffer[4096];
    uint32_t done = 0;
    while (done < size) {
        uint32_t step = size - done < sizeof buffer ? size - done : uint32_t(sizeof buffer);
        Check(ReadFastFileMember(h, buffer, long(step)) == 1);
        done += step;
    }
    Check(ReadFastFileMember(h, buffer, 1) == 0);
    Check(CloseFastFileMember(h) == 1);
    Check(CloseFastFileMember(h) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!InitFastFileImage(data, size, 10)) {
        Check(!FastFileIsOpen());
        Check(OpenFastFileMember("game.pal") == nullptr);
        return 0;
    }
    // Every name in the directory, as the bytes stand, and a few that need not be there.
    uint32_t count = 0;
    std::memcpy(&count, data, sizeof count);
    for (uint32_t i = 0; i < count && i < 64; ++i) {
        char name[14] = {};
        std::memcpy(name, data + 4 + 17 * size_t(i) + 4, 13);
        ReadMember(name);
    }
    ReadMember("game.pal");
    ReadMember("MOUSE.S16");
    ReadMember("abcdefghijklm");
    uint32_t loaded = 0;
    if (uint8_t* p = LoadPackedFile("mouse.s16", &loaded)) std::free(p);
    CloseFastFile();
    Check(!FastFileIsOpen());
    return 0;
}

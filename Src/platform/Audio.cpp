// Reading the format of a WAV file held in memory, for both sound devices.
#include "platform/Audio.h"

namespace {

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
bool Tag(const uint8_t* p, const char* tag)
{
    return p[0] == uint8_t(tag[0]) && p[1] == uint8_t(tag[1]) && p[2] == uint8_t(tag[2]) &&
           p[3] == uint8_t(tag[3]);
}

} // namespace

bool ParseWav(std::span<const uint8_t> file, WavInfo& out)
{
    out = WavInfo{};
    if (file.size() < 12 || !Tag(file.data(), "RIFF") || !Tag(file.data() + 8, "WAVE"))
        return false;
    // The RIFF size may claim less than the file holds (padding after it), never more.
    const uint64_t riffEnd = uint64_t(Le32(file.data() + 4)) + 8;
    const uint64_t end = riffEnd < file.size() ? riffEnd : file.size();
    if (riffEnd > file.size()) return false;

    bool haveFormat = false;
    WavInfo info;
    uint64_t pos = 12;
    while (pos + 8 <= end) {
        const uint8_t* chunk = file.data() + pos;
        const uint64_t size = Le32(chunk + 4);
        const uint64_t body = pos + 8;
        if (size > end - body) return false;
        if (Tag(chunk, "fmt ")) {
            if (size < 16) return false;
            const uint8_t* f = file.data() + body;
            const int format = Le16(f);
            info.channels = Le16(f + 2);
            info.sampleRate = int(Le32(f + 4));
            const int blockAlign = Le16(f + 12);
            info.bitsPerSample = Le16(f + 14);
            if (format != 1 || info.channels < 1 || info.channels > 2) return false;
            if (info.bitsPerSample != 8 && info.bitsPerSample != 16) return false;
            if (info.sampleRate < 4000 || info.sampleRate > 96000) return false;
            if (blockAlign != info.channels * info.bitsPerSample / 8) return false;
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            // Samples come after their format, whole frames only.
            if (!haveFormat) return false;
            const uint32_t frame = uint32_t(info.channels * info.bitsPerSample / 8);
            if (size == 0 || size % frame != 0) return false;
            info.dataOffset = uint32_t(body);
            info.dataSize = uint32_t(size);
            out = info;
            return true;
        }
        pos = body + size + (size & 1); // chunks are padded to an even length
    }
    return false;
}

// Screen capture into a bitmap file in the program folder.
#include "engine/Capture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/Files.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "platform/Kernel.h"

// Copies the locked back buffer into an uncompressed 24-bit bitmap. The header is built byte by
// byte in little-endian order and written first, then each screen row is converted into one row
// buffer and written, from the bottom row up. The buffer stays locked until the file is closed or
// given up.
int16_t gScreenshotNumber = 0;

void CapturePixelToBgr(uint16_t p, int32_t rgb555, uint8_t bgr[3])
{
    bgr[0] = uint8_t((p & 0x1F) << 3);
    if (rgb555) {
        bgr[1] = uint8_t(((p >> 5) & 0x1F) << 3);
        bgr[2] = uint8_t(((p >> 10) & 0x1F) << 3);
    } else {
        bgr[1] = uint8_t(((p >> 5) & 0x3F) << 2);
        // A 16-bit value shifted by 11 leaves just five bits, so no mask is needed: 0xF800 gives
        // 31, stored as 248.
        bgr[2] = uint8_t((p >> 11) << 3);
    }
}

namespace {

void Put16(uint8_t* at, uint16_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

} // namespace

void CaptureScreenToBmp()
{
    SurfaceLock lock{};
    if (!gBackSurface || DDLock(gBackSurface, nullptr, &lock) != DD_OK) {
        DebugPrintf("ERROR : capture screen failed\n");
        return;
    }
    const int width = SCREEN_WIDTH;
    const int height = SCREEN_HEIGHT;

    // Fields not set below stay zero, which for the compression field means plain pixels.
    uint8_t header[CAPTURE_HEADER_BYTES] = {};
    Put16(header + 0, 0x4D42); // "BM"
    Put32(header + 2, uint32_t(CAPTURE_FILE_BYTES));
    Put32(header + 10, CAPTURE_HEADER_BYTES);
    Put32(header + 14, 40);
    Put32(header + 18, uint32_t(width));
    Put32(header + 22, uint32_t(height)); // positive: rows stored bottom-up
    Put16(header + 26, 1);
    Put16(header + 28, 24);

    char name[32];
    std::snprintf(name, sizeof name, "screen%d.bmp", int(gScreenshotNumber));
    // Counted before the file is created, so a failed create still uses up its number.
    ++gScreenshotNumber;
    char path[MAX_PATH_CHARS];
    MakeProgramPath(name, path);

    const KFile f = KernelCreate(path);
    if (f == KFILE_NONE) {
        DebugPrintf("could not create %s %s\n", path, std::strerror(errno));
        DDUnlock(gBackSurface);
        return;
    }
    // Whole rows at a time: the bytes are those of the pixel-by-pixel writes.
    bool ok = KernelWrite(f, header, sizeof header);
    // 800 pixels make 2400 bytes, a multiple of four, so the format's row padding is never needed.
    uint8_t row[SCREEN_WIDTH * 3];
    for (int y = height - 1; ok && y >= 0; --y) {
        // The pitch counts bytes and may exceed the visible width, so the row is found through a
        // byte pointer.
        const uint16_t* src = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(lock.pixels) + size_t(y) * size_t(lock.pitch));
        for (int x = 0; x < width; ++x)
            CapturePixelToBgr(src[x], gRgb555, row + 3 * x);
        ok = KernelWrite(f, row, sizeof row);
    }
    if (!ok) {
        KernelAbandonFile(f);
        DebugPrintf("ERROR : capture screen failed to write %s\n", path);
    } else if (!KernelCloseFile(f)) {
        DebugPrintf("ERROR : capture screen failed to write %s\n", path);
    }
    DDUnlock(gBackSurface);
}

// Screen capture: F11 writes the back buffer as a 24-bit bitmap "screen%d.bmp" in the
// program folder (which the kernel layer puts in the user's data folder).
#pragma once
#include <cstdint>

// The number of the next capture file; 0 at start, one more per capture that could
// lock the back buffer. Not kept between runs.
extern int16_t gScreenshotNumber;

constexpr int CAPTURE_HEADER_BYTES = 54;
constexpr int CAPTURE_FILE_BYTES = CAPTURE_HEADER_BYTES + 800 * 600 * 3; // 1,440,054

// One screen pixel as the bitmap's blue, green, red bytes: each channel shifted up to
// eight bits with its low bits 0 (no bit replication). rgb555 chooses 5-5-5 pixels.
void CapturePixelToBgr(uint16_t pixel, int32_t rgb555, uint8_t bgr[3]);

void CaptureScreenToBmp();

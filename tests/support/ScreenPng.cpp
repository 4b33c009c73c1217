/*
 * Converts 16-bit surfaces to RGB and writes them through libpng, and copies out raw back buffer
 * pixels for comparing. The whole picture is built in memory before the file is opened, and a file
 * that libpng fails on is removed again.
 */
#include "support/ScreenPng.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/Capture.h"
#include "engine/Draw.h"

// The fuzz and benchmark programs share the support sources but keep no pictures;
// should one write any, they go to a folder of that name beside it.
#ifndef VARNHOLT_ARTEFACTS
#define VARNHOLT_ARTEFACTS "artefacts"
#endif

std::string ArtefactFolder(const std::string& testName)
{
    std::string folder = std::string(VARNHOLT_ARTEFACTS) + "/" + testName + "/";
    std::error_code ec;
    // With the error code a failure does not throw; it shows when the picture's file cannot be
    // created.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

bool WriteScreenPng(const std::string& path)
{
    return WriteSurfacePng(gBackSurface, path);
}

bool WriteSurfacePng(const Surface* screen, const std::string& path)
{
    if (!screen || screen->width <= 0 || screen->height <= 0) {
        std::fprintf(stderr, "WriteScreenPng: no surface to write to %s\n", path.c_str());
        return false;
    }
    const int w = screen->width;
    const int h = screen->height;
    // Top-down RGB rows, through the capture's own conversion (which gives blue first).
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const uint16_t* src = screen->row(y);
        uint8_t* dst = rgb.data() + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            uint8_t bgr[3];
            CapturePixelToBgr(src[x], gRgb555, bgr);
            // Pixel 2 of a row fills bytes 6, 7 and 8 with its red, green and blue.
            dst[3 * x + 0] = bgr[2];
            dst[3 * x + 1] = bgr[1];
            dst[3 * x + 2] = bgr[0];
        }
    }

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "WriteScreenPng: cannot create %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in the calls below jumps back here, setjmp then returns nonzero and the
    // cleanup runs. The null tests come first because png_jmpbuf needs a valid png. f, png and
    // info stay unchanged during the writing, so their values still hold after the jump.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path.c_str());
        std::fprintf(stderr, "WriteScreenPng: cannot write %s\n", path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, rgb.data() + size_t(y) * size_t(w) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show only here.
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "WriteScreenPng: cannot finish %s\n", path.c_str());
        return false;
    }
    return true;
}

std::vector<uint16_t> BackBufferPixels(int left, int top, int right, int bottom)
{
    std::vector<uint16_t> out;
    if (!gBackSurface) return out;
    // The rectangle must lie inside the buffer, as nothing is clipped. From (10, 20) to (14, 22)
    // gives two rows of 4, 8 pixels in all.
    for (int y = top; y < bottom; ++y)
        out.insert(out.end(), gBackSurface->row(y) + left, gBackSurface->row(y) + right);
    return out;
}

// Writes shape files (".s16") exactly as LoadShapeSetFromMemory reads them; the data
// set's pictures and the tests' fixtures are made with it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

struct Surface;

enum class ShapePacking : uint8_t {
    RAW,      // height rows of width pixels
    PACKED,   // 3-byte runs of a count and a pixel
    SMALLEST, // whichever of the two is shorter
};

// One image to write: width x height 5-6-5 pixels, rows without padding; the colour
// key 0xF81F marks transparent pixels.
struct ShapeWriterImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t boxWidth = 0; // animation frames: the frame's box, hot spot at half of it
    int32_t boxHeight = 0;
    std::vector<uint16_t> pixels;
    ShapePacking packing = ShapePacking::SMALLEST;
};

// The run-length form of pixels: runs of at most 255 equal pixels.
std::vector<uint8_t> PackShapePixels(std::span<const uint16_t> pixels);

// The whole file image. Empty when the images cannot form a file the loader takes
// (no image or more than 1000, a side outside 1..2048, a pixel count that does not
// match the size).
std::vector<uint8_t> BuildShapeFile(std::span<const ShapeWriterImage> images);

// An image taken from the whole of a surface.
ShapeWriterImage ShapeImageFromSurface(const Surface& surface, int32_t xOffset = 0,
                                       int32_t yOffset = 0);

// Writes the file to a game path through a temporary file and a rename; 1 or 0.
uint8_t SaveShapeFile(const char* path, std::span<const ShapeWriterImage> images);

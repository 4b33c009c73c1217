// Writing shape files in the form the shape loader reads.
#include "engine/ShapeWriter.h"

#include "data/ByteIO.h"
#include "engine/Shape.h"
#include "platform/Kernel.h"
#include "platform/Surface.h"

// Builds shape files in memory and saves them. An image, handed in directly or copied from a
// surface, is checked, given a raw or run-length block, and written as a header followed, after
// all headers, by the blocks in the same order. BuildShapeFile signals refusal by an empty result,
// which SaveShapeFile turns into 0 before it creates any file.
std::vector<uint8_t> PackShapePixels(std::span<const uint16_t> pixels)
{
    // Sized for the worst case (no two neighbours alike), then cut; the data set makes
    // thousands of frames, so this stays free of per-byte growth.
    std::vector<uint8_t> out(pixels.size() * 3);
    uint8_t* o = out.data();
    const uint16_t* p = pixels.data();
    const uint16_t* end = p + pixels.size();
    while (p < end) {
        const uint16_t v = *p;
        const uint16_t* q = p + 1;
        // The limit of 255 keeps the count within its byte: 300 equal pixels become runs of 255
        // and 45.
        while (q < end && q - p < 255 && *q == v)
            ++q;
        *o++ = uint8_t(q - p);
        *o++ = uint8_t(v & 0xFF);
        *o++ = uint8_t(v >> 8);
        p = q;
    }
    out.resize(size_t(o - out.data()));
    return out;
}

namespace {

std::vector<uint8_t> RawPixels(std::span<const uint16_t> pixels)
{
    std::vector<uint8_t> out(pixels.size() * 2);
    for (size_t i = 0; i < pixels.size(); ++i) {
        out[2 * i] = uint8_t(pixels[i] & 0xFF);
        out[2 * i + 1] = uint8_t(pixels[i] >> 8);
    }
    return out;
}

} // namespace

std::vector<uint8_t> BuildShapeFile(std::span<const ShapeWriterImage> images)
{
    // Zero images or more than 1000 are refused, matching the loader's test of the count.
    if (images.empty() || images.size() > size_t(MAX_SHAPE_IMAGES)) return {};
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<bool> packed;
    blocks.reserve(images.size());
    size_t total = 4 + images.size() * sizeof(ShapeFileHeader);
    for (const ShapeWriterImage& img : images) {
        if (img.width < 1 || img.width > MAX_SHAPE_SIDE || img.height < 1 ||
            img.height > MAX_SHAPE_SIDE ||
            img.pixels.size() != size_t(img.width) * size_t(img.height))
            return {};
        std::vector<uint8_t> block;
        bool usePacked = img.packing == ShapePacking::PACKED;
        if (img.packing != ShapePacking::RAW) {
            block = PackShapePixels(img.pixels);
            // Four pixels take 8 bytes raw: two runs (6 bytes) are packed, three runs (9 bytes)
            // are not. A tie goes to raw. PACKED stays packed even when that is longer.
            usePacked = usePacked || block.size() < img.pixels.size() * 2;
        }
        // Replaces a packed attempt that saved nothing.
        if (!usePacked) block = RawPixels(img.pixels);
        total += block.size();
        packed.push_back(usePacked);
        blocks.push_back(std::move(block));
    }

    ByteWriter out;
    out.data().reserve(total);
    out.u32(uint32_t(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        const ShapeWriterImage& img = images[i];
        out.i32(img.width);
        out.i32(img.height);
        out.i32(img.xOffset);
        out.i32(img.yOffset);
        out.i32(img.boxWidth);
        out.i32(img.boxHeight);
        out.i32(0);
        // The loader finds each following block by adding these lengths, so they must be the exact
        // block sizes.
        out.u32(uint32_t(blocks[i].size()));
        out.i32(packed[i] ? 1 : 0);
        out.i32(0);
    }
    for (const std::vector<uint8_t>& b : blocks)
        out.bytes(b.data(), b.size());
    return std::move(out.data());
}

ShapeWriterImage ShapeImageFromSurface(const Surface& surface, int32_t xOffset, int32_t yOffset)
{
    ShapeWriterImage img;
    img.width = surface.width;
    img.height = surface.height;
    img.xOffset = xOffset;
    img.yOffset = yOffset;
    img.pixels.reserve(size_t(surface.width) * size_t(surface.height));
    // Rows are fetched separately so that padding between them stays out of the image. The box
    // sizes keep their default of 0.
    for (int y = 0; y < surface.height; ++y) {
        const uint16_t* row = surface.row(y);
        img.pixels.insert(img.pixels.end(), row, row + surface.width);
    }
    return img;
}

uint8_t SaveShapeFile(const char* path, std::span<const ShapeWriterImage> images)
{
    const std::vector<uint8_t> bytes = BuildShapeFile(images);
    if (bytes.empty() || !path) return 0;
    KFile f = KernelCreate(path);
    if (f == KFILE_NONE) return 0;
    if (!KernelWrite(f, bytes.data(), bytes.size())) {
        // A failed write is abandoned rather than closed, because closing is the step that puts
        // the file in place.
        KernelAbandonFile(f);
        return 0;
    }
    // Closing can fail too, and the save counts as done only when it succeeds.
    return KernelCloseFile(f) ? 1 : 0;
}

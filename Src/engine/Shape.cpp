// Loading shape files and drawing their images.
#include "engine/Shape.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/ByteIO.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "ground/Alloc.h"
#include "ground/Debug.h"
#include "engine/DirectDraw.h"
#include "engine/Draw.h"
#include "platform/Kernel.h"
#include "platform/Surface.h"

// Turns shape file bytes into arrays of colour-keyed surfaces and blits them, clipped, into views.
// Both file readers hand their bytes to LoadShapeSetFromMemory, which checks the headers as a
// whole and then unpacks, converts and uploads the pixel blocks in image order. The caller's set
// is filled in last, so a failed build leaves it empty. A draw clips the source, places it in the
// view, blits or blends it and, through the DrawShape pair, marks the back buffer dirty. The pixel
// layout and colour key are shared state that must be stored before sets are loaded.
ShapeSet gUnitShapes[MAX_UNIT_SHAPES];

int32_t gShapeUse555 = 0;
// Must be written in the layout the surfaces hold: with gShapeUse555 set, file pixels of 0xF81F
// become 0x7C1F, and the key has to be 0x7C1F to match them.
uint16_t gShapeColorKey = COLOR_KEY_565;

// A whole shape file is held in memory while its set is built; nothing the game
// ships comes near this.
constexpr long long MAX_SHAPE_FILE_BYTES = 256ll * 1024 * 1024;

// Both settings take effect while a set is loaded, so call this first. Sets loaded earlier keep
// their old pixels and key, while the blended draw compares against the new key.
uint8_t InitShapeLibrary(int32_t use555, uint16_t colourKey)
{
    gShapeUse555 = use555 ? 1 : 0;
    gShapeColorKey = colourKey;
    return 1;
}

// --- Loading ------------------------------------------------------------------------

namespace {

// Frees an array made by GAME_CALLOC together with its surfaces. It also takes half-built arrays,
// whose later entries still have a null surface.
void ReleaseImages(ShapeImage* images, uint32_t count)
{
    if (!images) return;
    for (uint32_t i = 0; i < count; ++i)
        DDReleaseSurface(images[i].surface);
    std::free(images);
}

// Checks every header against the file before anything is built, so that a refused
// file builds nothing. Returns 1 when the file is sound.
int CheckShapeFile(ByteReader& in, uint32_t size, std::vector<ShapeFileHeader>& headers)
{
    const uint32_t count = in.u32();
    if (!in.ok()) return LoadFail("shape file of %u bytes has no image count", size);
    if (count == 0) return LoadFail("shape file holds no images");
    if (count > uint32_t(MAX_SHAPE_IMAGES))
        return LoadFail("shape file holds %u images, at most %d", count, MAX_SHAPE_IMAGES);
    // The count is at most 1000 by now, so a damaged count cannot ask for a huge header table.
    headers.resize(count);
    for (ShapeFileHeader& h : headers) {
        h.width = in.i32();
        h.height = in.i32();
        h.xOffset = in.i32();
        h.yOffset = in.i32();
        h.boxWidth = in.i32();
        h.boxHeight = in.i32();
        h.reserved1 = in.i32();
        h.length = in.u32();
        h.packed = in.i32();
        h.reserved2 = in.i32();
    }
    // One test after the loop covers all the header reads, because a read past the end clears
    // ok(). The values read are not looked at before this test.
    if (!in.ok())
        return LoadFail("shape file of %u bytes is too short for its %u image headers", size,
                        count);

    // The first pixel block follows the headers directly: with 2 images it starts at byte 4 + 2 *
    // 40 = 84.
    uint64_t blockStart = in.pos();
    uint64_t totalPixels = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const ShapeFileHeader& h = headers[i];
        if (h.width < 1 || h.width > MAX_SHAPE_SIDE || h.height < 1 || h.height > MAX_SHAPE_SIDE)
            return LoadFail("shape image %u is %d x %d pixels, each side must be 1..%d", i, h.width,
                            h.height, MAX_SHAPE_SIDE);
        // Both sides are within 1..2048 here, so the product is at most 4,194,304. The sum is
        // tested after each image: eight images of 2048 x 2048 reach the limit exactly and pass, a
        // ninth is refused.
        const uint64_t pixels = uint64_t(h.width) * uint64_t(h.height);
        totalPixels += pixels;
        if (totalPixels > MAX_SHAPE_SET_PIXELS)
            return LoadFail("shape file images exceed %u pixels in all", MAX_SHAPE_SET_PIXELS);
        // blockStart never exceeds size at this point, since the headers were read in full and
        // earlier blocks passed this same test. The subtraction therefore cannot wrap around.
        if (h.length > size - blockStart)
            return LoadFail("shape image %u: its %u-byte pixel block runs past the end of the "
                            "file",
                            i, h.length);
        if (h.packed) {
            // A run takes 3 bytes, so a block of 7 bytes would end one byte into its third run.
            // How many pixels the runs cover is not checked here; UnpackImage copes with too few
            // and too many.
            if (h.length % 3 != 0)
                return LoadFail("shape image %u: packed block of %u bytes ends inside a run", i,
                                h.length);
        } else if (h.length < pixels * 2) {
            // A raw block may be longer than needed but not shorter: 10 x 10 pixels need 200
            // bytes. UnpackImage relies on this and reads raw blocks without a bounds test of its
            // own.
            return LoadFail("shape image %u: raw block of %u bytes, %d x %d pixels need %llu", i,
                            h.length, h.width, h.height,
                            static_cast<unsigned long long>(pixels * 2));
        }
        // Blocks are located purely by adding up lengths, and the build loop steps through them in
        // the same way.
        blockStart += h.length;
    }
    return 1;
}

// Unpacks an image's pixel block into `out` (width x height pixels, zeroed): a packed
// block until its runs are used up or the image is full; what it leaves uncovered
// stays 0.
void UnpackImage(const ShapeFileHeader& h, const uint8_t* block, std::vector<uint16_t>& out)
{
    const size_t total = out.size();
    if (h.packed) {
        size_t written = 0;
        for (uint32_t pos = 0; pos + 3 <= h.length && written < total; pos += 3) {
            const uint8_t count = block[pos];
            // The low byte comes first: the bytes 1F F8 give the pixel 0xF81F.
            const uint16_t pixel = uint16_t(block[pos + 1] | (block[pos + 2] << 8));
            // A run that overshoots the image is cut: with 8 of 10 pixels written, a run of 5 adds
            // 2. A run with count 0 adds nothing and is passed over.
            const size_t n = std::min<size_t>(count, total - written);
            std::fill_n(out.begin() + ptrdiff_t(written), n, pixel);
            written += n;
        }
    } else {
        for (size_t i = 0; i < total; ++i)
            out[i] = uint16_t(block[2 * i] | (block[2 * i + 1] << 8));
    }
    // Conversion comes last and covers the whole image, so key pixels change together with the
    // others.
    if (gShapeUse555)
        for (uint16_t& p : out)
            p = Rgb565To555(p);
}

// Copies the unpacked rows into the image's surface; 0 when the surface cannot be
// locked.
int UploadImage(const std::vector<uint16_t>& pixels, int width, int height, Surface* s)
{
    SurfaceLock lock{};
    if (DDLock(s, nullptr, &lock) != DD_OK) return 0;
    auto* row = reinterpret_cast<uint8_t*>(lock.pixels);
    // The surface's rows lie pitch bytes apart, which may be more than width * 2, so the rows are
    // copied one by one.
    for (int y = 0; y < height; ++y, row += lock.pitch)
        std::memcpy(row, pixels.data() + size_t(y) * size_t(width), size_t(width) * 2);
    DDUnlock(s);
    return 1;
}

} // namespace

uint8_t LoadShapeSetFromMemory(uint8_t* fileImage, uint32_t size, ShapeSet* set)
{
    if (!set) return uint8_t(LoadFail("shape file: no set to fill"));
    // The old images are released before the input is looked at, so the set must hold valid or
    // zeroed fields on entry, and a refused file still costs the caller its old images.
    FreeShapeSet(set);
    if (!fileImage) return uint8_t(LoadFail("shape file: no file image"));

    ByteReader in(fileImage, size);
    std::vector<ShapeFileHeader> headers;
    if (!CheckShapeFile(in, size, headers)) return 0;
    const uint32_t count = uint32_t(headers.size());

    // Zeroed memory matters: when image 5 fails, the entries after it have null surfaces, and
    // ReleaseImages can run over the whole array.
    auto* images = static_cast<ShapeImage*>(GAME_CALLOC(count, sizeof(ShapeImage)));
    if (!images) return uint8_t(LoadFail("shape file: no memory for %u images", count));
    const uint8_t* block = fileImage + in.pos();
    try {
        std::vector<uint16_t> pixels;
        for (uint32_t i = 0; i < count; ++i) {
            const ShapeFileHeader& h = headers[i];
            ShapeImage& img = images[i];
            img.width = h.width;
            img.height = h.height;
            img.xOffset = h.xOffset;
            img.yOffset = h.yOffset;
            img.boxWidth = h.boxWidth;
            img.boxHeight = h.boxHeight;
            if (DDCreateSurface(h.width, h.height, SURFACE_MEMORY_SYSTEM, &img.surface) != DD_OK ||
                !img.surface) {
                ReleaseImages(images, count);
                return uint8_t(
                    LoadFail("shape image %u: no surface of %d x %d", i, h.width, h.height));
            }
            DDSetColorKey(img.surface, gShapeColorKey);
            // The buffer is shared by all images. assign resets it to 0, otherwise pixels a short
            // packed block leaves uncovered would show the previous image.
            pixels.assign(size_t(h.width) * size_t(h.height), 0);
            UnpackImage(h, block, pixels);
            if (!UploadImage(pixels, h.width, h.height, img.surface)) {
                ReleaseImages(images, count);
                return uint8_t(LoadFail("shape image %u: its surface cannot be locked", i));
            }
            // Advances by the stored length rather than by the bytes used, because a block may
            // hold more than the image needs.
            block += h.length;
        }
    } catch (const std::bad_alloc&) {
        ReleaseImages(images, count);
        return uint8_t(LoadFail("shape file: no memory for the image surfaces"));
    }
    // The set takes ownership of the array and its surfaces here, once nothing can fail any more.
    set->count = count;
    set->images = images;
    return 1;
}

uint8_t LoadShapeSetFile(const char* fileName, ShapeSet* set)
{
    if (set) FreeShapeSet(set);
    if (!fileName || !set) return 0;
    // The messages name the file as it lies on this machine.
    KFile f = KernelOpenRead(fileName);
    if (f == KFILE_NONE)
        return uint8_t(LoadFail("cannot open shape file %s (%s)", ShownPath(fileName).c_str(),
                                KernelLastError()));
    const long long size = KernelFileSize(f);
    // The upper limit also keeps the later cast of size to uint32_t exact.
    if (size < 0 || size > MAX_SHAPE_FILE_BYTES) {
        KernelCloseFile(f);
        return uint8_t(
            LoadFail("shape file %s: unusable size %lld", ShownPath(fileName).c_str(), size));
    }
    // The extra byte gives an empty file a non-null buffer, so it is refused for lacking an image
    // count and not for a missing file image.
    std::vector<uint8_t> bytes(size_t(size) + 1);
    size_t got = 0;
    while (got < size_t(size)) {
        const long n = KernelRead(f, bytes.data() + got, size_t(size) - got);
        // A read of 0 bytes or an error ends the loop; the comparison of got with size below then
        // reports the short file.
        if (n <= 0) break;
        got += size_t(n);
    }
    KernelCloseFile(f);
    if (got != size_t(size))
        return uint8_t(LoadFail("cannot read shape file %s", ShownPath(fileName).c_str()));
    if (!LoadShapeSetFromMemory(bytes.data(), uint32_t(size), set)) {
        // The reason is copied out first, because the next LoadFail call puts its own text into
        // gLastLoadError while still formatting this one.
        char why[sizeof gLastLoadError];
        std::snprintf(why, sizeof why, "%s", gLastLoadError);
        return uint8_t(LoadFail("%s: %s", ShownPath(fileName).c_str(), why));
    }
    return 1;
}

void FreeShapeSet(ShapeSet* set)
{
    if (!set) return;
    ReleaseImages(set->images, set->count);
    // With the fields cleared, a second call finds no images and the set can be loaded again.
    set->images = nullptr;
    set->count = 0;
}

uint8_t GetShapeImageSize(const ShapeSet* set, int n, int32_t* width, int32_t* height)
{
    // The sign is tested before the cast, since a negative n would turn into a large unsigned
    // number. On failure the outputs keep their values.
    if (!set || !set->images || n < 0 || uint32_t(n) >= set->count) return 0;
    if (width) *width = set->images[n].width;
    if (height) *height = set->images[n].height;
    return 1;
}

// --- Drawing ------------------------------------------------------------------------

namespace {

// The debugger texts of a failed shape blit; other codes go unnamed.
void ReportBltFailure(DDResult r)
{
    static constexpr struct {
        DDResult code;
        const char* text;
    } kTexts[] = {
        {DDERR_UNSUPPORTED, "Unsupported\n"},     {DDERR_GENERIC, "Generic Error\n"},
        {DDERR_INVALIDPARAMS, "InvalidParams\n"}, {DDERR_INVALIDOBJECT, "InvalidObject\n"},
        {DDERR_INVALIDRECT, "InvalidRect\n"},     {DDERR_NOMIRRORHW, "NoMirrorHw\n"},
        {DDERR_NOSTRETCHHW, "NoStretch\n"},       {DDERR_SURFACEBUSY, "SurfaceBuzy\n"},
        {DDERR_SURFACELOST, "SurfaceLost\n"},     {DDERR_NOBLTHW, "NoBltHW\n"},
    };
    for (const auto& t : kTexts)
        if (t.code == r) DebugOutput("%s", t.text);
}

// The image of n, or null when the set, the index or the surface is missing.
const ShapeImage* FindImage(const ShapeSet* set, int n)
{
    if (!set || !set->images || n < 0 || uint32_t(n) >= set->count) return nullptr;
    const ShapeImage* img = &set->images[n];
    return img->surface ? img : nullptr;
}

// The destination rectangle of a clipped image: from view.left + x (view.left when x
// is negative) and view.top + y, each at least 0, over the source's size; the source
// is cut by what would pass the view's right or bottom edge.
PixelRect PlaceInView(const SurfaceView& view, int x, int y, PixelRect& src)
{
    PixelRect dst;
    dst.left = std::max(view.left + std::max(x, 0), 0);
    dst.top = std::max(view.top + std::max(y, 0), 0);
    // view.right is the last visible column, hence the + 1. After ClipShapeImage this cut takes
    // effect only when dst.left was raised to 0: for a view from -10 to 89 and a source 100 wide,
    // 0 + 100 - 90 cuts 10 columns.
    const int overRight = dst.left + src.Width() - (view.right + 1);
    if (overRight > 0) src.right -= overRight;
    const int overBottom = dst.top + src.Height() - (view.bottom + 1);
    if (overBottom > 0) src.bottom -= overBottom;
    dst.right = dst.left + src.Width();
    dst.bottom = dst.top + src.Height();
    return dst;
}

// Limits a coordinate instead of letting it wrap: 40000 becomes 32767.
int16_t ClampToI16(long long v)
{
    return int16_t(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

// Call this after a successful draw, since it uses view and set unchecked. The rectangle is that
// of the unclipped image: 40 pixels wide at x = -10 in a view starting at 0, it spans -10..30.
void MarkDrawn(const SurfaceView* view, const ShapeSet* set, int n, int x, int y)
{
    if (!gBackSurface || view->surface != gBackSurface) return;
    const ShapeImage& img = set->images[n];
    const long long left = (long long)view->left + x;
    const long long top = (long long)view->top + y;
    AddDirtyRect(ClampToI16(left), ClampToI16(top), ClampToI16(left + img.width),
                 ClampToI16(top + img.height));
}

} // namespace

uint8_t ClipShapeImage(const SurfaceView* view, const ShapeSet* set, PixelRect* source, int n,
                       int x, int y)
{
    if (!view || !source || !set || !set->images || n < 0 || uint32_t(n) >= set->count) return 0;
    const ShapeImage& img = set->images[n];
    // The view's edges are inclusive: 0..99 is 100 pixels wide.
    int viewWidth = view->right - view->left + 1;
    int viewHeight = view->bottom - view->top + 1;
    int sx = 0, sy = 0, width = img.width, height = img.height;
    if (x < 0) {
        // An image ending exactly at the view's left edge passes this test and yields an empty
        // rectangle.
        if (img.width + x < 0) return 0;
        sx = -x;
        // Width 40 at x = -10 starts at source column 10 with 30 columns left, so the source
        // becomes 10..40 if the view has room.
        width = img.width + x;
    } else {
        // Room shrinks with the start column: at x = 80 in a view 100 wide, at most 20 columns
        // remain.
        viewWidth -= x;
    }
    if (y < 0) {
        if (img.height + y < 0) return 0;
        sy = -y;
        height = img.height + y;
    } else {
        viewHeight -= y;
    }
    source->left = sx;
    source->top = sy;
    source->right = sx + std::min(width, viewWidth);
    source->bottom = sy + std::min(height, viewHeight);
    return 1;
}

uint8_t DrawShapeImage(const SurfaceView* view, const ShapeSet* set, int n, int x, int y,
                       uint32_t flags, const BltEffects* effects)
{
    const ShapeImage* img = FindImage(set, n);
    if (!view || !view->surface || !img) return 0;
    PixelRect src;
    if (!ClipShapeImage(view, set, &src, n, x, y)) return 0;
    const PixelRect dst = PlaceInView(*view, x, y, src);
    if ((flags & BLT_EFFECTS) && effects && (effects->fx & BLTFX_MIRROR_LR)) {
        // Mirrored, the image's left columns land on the right: a cut at the view's
        // left edge removes the source's right columns instead.
        const int left = img->width - src.right;
        // Example: width 40 at x = -10 is clipped to 10..40 and turned into 0..30. The width stays
        // 30, so dst, computed before, still fits.
        src.right = img->width - src.left;
        src.left = left;
    }
    const DDResult r = DDBlt(view->surface, &dst, img->surface, &src, flags, effects);
    if (r != DD_OK) {
        ReportBltFailure(r);
        return 0;
    }
    return 1;
}

uint8_t DrawShapeImageBlended(const SurfaceView* view, const ShapeSet* set, int n, int x, int y,
                              int percent)
{
    const ShapeImage* img = FindImage(set, n);
    if (!view || !view->surface || !img) return 0;
    PixelRect src;
    if (!ClipShapeImage(view, set, &src, n, x, y)) return 0;
    const PixelRect dst = PlaceInView(*view, x, y, src);
    // An image starting right of or below the view has an empty or inverted source; it ends here
    // before either surface is locked.
    if (src.Width() <= 0 || src.Height() <= 0) return 0;

    SurfaceLock targetLock{}, imageLock{};
    if (DDLock(view->surface, nullptr, &targetLock) != DD_OK) return 0;
    // The target is already locked, so this failure has to unlock it before returning.
    if (DDLock(img->surface, nullptr, &imageLock) != DD_OK) {
        DDUnlock(view->surface);
        return 0;
    }
    // Outside 0..100 the channel sums would spill into their neighbours.
    BlitBlend(*view->surface, dst.left, dst.top, *img->surface, src, std::clamp(percent, 0, 100),
              gShapeColorKey, gShapeUse555 != 0);
    DDUnlock(view->surface);
    DDUnlock(img->surface);
    return 1;
}

uint8_t FillSurface(Surface* surface, uint16_t pixel)
{
    if (!surface) return 0;
    FillSurfacePixels(*surface, pixel);
    return 1;
}

uint8_t FillSurfaceRect(const SurfaceView* view, uint16_t pixel)
{
    if (!view || !view->surface) return 0;
    FillRect(*view->surface, {view->left, view->top, view->right, view->bottom}, pixel);
    return 1;
}

uint8_t DrawShape(const SurfaceView* view, const ShapeSet* set, int n, int x, int y)
{
    if (!DrawShapeImage(view, set, n, x, y, BLT_WAIT | BLT_KEYSRC, nullptr)) return 0;
    MarkDrawn(view, set, n, x, y);
    return 1;
}

uint8_t DrawShapeBlended(const SurfaceView* view, const ShapeSet* set, int n, int x, int y)
{
    // At 60 percent, an image channel of 20 over a target channel of 10 gives (20 * 60 + 10 * 40)
    // / 100 = 16.
    if (!DrawShapeImageBlended(view, set, n, x, y, 60)) return 0;
    MarkDrawn(view, set, n, x, y);
    return 1;
}

uint8_t LoadShapeFile(const char* member, ShapeSet* set)
{
    if (!set) return 0;
    uint32_t size = 0;
    // The buffer belongs to this function. If the member cannot be read, the set is left
    // untouched, as its old images are released later, in LoadShapeSetFromMemory.
    uint8_t* image = LoadPackedFile(member, &size);
    if (!image) return 0;
    uint8_t ok = LoadShapeSetFromMemory(image, size, set);
    // The pixels have been copied into surfaces, so the file image can go whether or not the build
    // succeeded.
    std::free(image);
    return ok ? 1 : 0;
}

// Works from what is loaded at the time of the call, so load gUnitShapes first. The flags share
// its indices.
void ResolveEquipmentShapes()
{
    bool hasImages[MAX_UNIT_SHAPES];
    for (int i = 0; i < MAX_UNIT_SHAPES; ++i)
        hasImages[i] = gUnitShapes[i].count > 0 && gUnitShapes[i].images != nullptr;
    AssignEquipmentShapes(hasImages, MAX_UNIT_SHAPES);
}

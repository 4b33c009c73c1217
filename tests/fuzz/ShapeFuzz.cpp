// Shape files from outside: the loader must refuse or accept any bytes without
// reading past them, and every accepted image must draw, clipped, without fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/DirectDraw.h"
#include "engine/Shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    ShapeSet set{};
    if (LoadShapeSetFromMemory(bytes.data(), uint32_t(bytes.size()), &set)) {
        static Surface target;
        if (target.width == 0) target.Allocate(64, 48);
        const SurfaceView view{8, 4, 55, 43, &target};
        const BltEffects mirror{BLTFX_MIRROR_LR, 0};
        for (uint32_t n = 0; n < set.count && n < 16; ++n) {
            const int x = int(n * 7) - 20, y = int(n * 5) - 10;
            DrawShape(&view, &set, int(n), x, y);
            DrawShapeBlended(&view, &set, int(n), y, x);
            DrawShapeImage(&view, &set, int(n), -x, y, BLT_WAIT | BLT_KEYSRC | BLT_EFFECTS,
                           &mirror);
        }
    }
    FreeShapeSet(&set);
    return 0;
}

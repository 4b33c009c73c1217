// The counting allocation wrappers.
#include "ground/Alloc.h"

#include <cstdlib>

#include "ground/Debug.h"

// Both wrappers turn an empty request into null, log one the C library refuses, and add to this
// total only after a block is obtained.
uint64_t gAllocatedBytes = 0;

void* GameMalloc(uint32_t size, int, const char*)
{
    if (size == 0) return nullptr;
    void* block = std::malloc(size);
    if (!block) {
        DebugPrintf("we could not malloc %d \n", int(size));
        return nullptr;
    }
    gAllocatedBytes += size;
    return block;
}

void* GameCalloc(uint32_t count, uint32_t size, int, const char*)
{
    if (count == 0 || size == 0) return nullptr;
    // Widening before the multiplication keeps the product whole: 65536 x 65536 gives 4294967296,
    // where 32 bits would wrap to 0.
    const uint64_t total = uint64_t(count) * size;
    void* block = std::calloc(count, size);
    if (!block) {
        DebugPrintf("we could not Calloc %d \n", int(total));
        return nullptr;
    }
    gAllocatedBytes += total;
    return block;
}

/*
 * Checks the two allocation functions against gAllocatedBytes, a global total that earlier tests
 * may have raised, so each test compares it with a value read at its start.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ground/Alloc.h"

TEST(Alloc, ZeroSizesReturnNullAndCountNothing)
{
    const uint64_t before = gAllocatedBytes;
    EXPECT_EQ(GameMalloc(0, __LINE__, __FILE__), nullptr);
    EXPECT_EQ(GameCalloc(0, 8, __LINE__, __FILE__), nullptr);
    EXPECT_EQ(GameCalloc(8, 0, __LINE__, __FILE__), nullptr);
    EXPECT_EQ(gAllocatedBytes, before);
}

TEST(Alloc, TotalOnlyGrowsAndCallocIsZeroed)
{
    const uint64_t before = gAllocatedBytes;
    void* a = GameMalloc(100, __LINE__, __FILE__);
    auto* b = static_cast<unsigned char*>(GameCalloc(20, 3, __LINE__, __FILE__));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // 100 + 20 * 3 = 160 bytes.
    EXPECT_EQ(gAllocatedBytes, before + 160);
    unsigned char zeros[60] = {};
    EXPECT_EQ(std::memcmp(b, zeros, sizeof zeros), 0);
    std::free(a);
    std::free(b);
    // Freeing does not lower the total.
    EXPECT_EQ(gAllocatedBytes, before + 160);
}

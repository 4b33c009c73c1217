// Covers Src/data/ByteIO.h.
// The bounded little-endian reader and the writer that every file image goes through.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/ByteIO.h"

TEST(ByteIO, ReadsLittleEndianAndLatchesTheFirstShortRead)
{
    const uint8_t bytes[] = {0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xAA};
    ByteReader in(bytes, sizeof bytes);
    EXPECT_EQ(in.u16(), 0x1234);
    EXPECT_EQ(in.i16(), -2);
    EXPECT_EQ(in.u32(), 0x12345678u);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.remaining(), 1u);

    // Two bytes asked, one left: the read fails, its target is zeroed, and so does
    // every read after it, even one that would fit.
    uint8_t pair[2] = {7, 7};
    EXPECT_FALSE(in.bytes(pair, 2));
    EXPECT_EQ(pair[0], 0);
    EXPECT_EQ(pair[1], 0);
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(in.u8(), 0);
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(ByteIO, AnEmptyReadNeedsNoBuffer)
{
    // A text line of no bytes is read into a buffer that does not exist.
    ByteReader in(nullptr, 0);
    EXPECT_TRUE(in.bytes(nullptr, 0));
    EXPECT_TRUE(in.atEnd());
    EXPECT_FALSE(in.skip(1));
    EXPECT_FALSE(in.ok());
}

TEST(ByteIO, WriterLaysOutValuesNamesAndZeros)
{
    ByteWriter out;
    out.u16(0x0102);
    out.i32(-1);
    out.name("Lancer", 4); // cut to three characters and a terminator
    out.name(nullptr, 2);
    out.zeros(3);
    const std::vector<uint8_t> want = {0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 'L', 'a',
                                       'n',  0,    0,    0,    0,    0,    0};
    EXPECT_EQ(out.data(), want);
}

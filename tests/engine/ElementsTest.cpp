// The screen element layout, checked as data.
#include <gtest/gtest.h>

#include <set>

#include "engine/Elements.h"

namespace {

// The fields of an element copied out of the packed record, so the checks never
// bind a reference to a packed member.
struct Fields {
    // Unpack fills these members by position, so their order has to stay the same as in its return
    // list.
    int x1, y1, x2, y2, code, bankOrColour;
    uint32_t flags;
};
// The gtest comparison macros take their operands by reference, so the tests compare these copies
// and never the record's own members.
Fields Unpack(const ScreenElement& e)
{
    // Brace initialisation refuses a narrowing conversion, so a record field widened beyond its
    // member here stops the build instead of being cut.
    return {e.x1, e.y1, e.x2, e.y2, e.code, e.bankOrColour, e.flags};
}

// The shape banks that have a picture, and bank 0 of the empty element 0.
const std::set<int> kKnownBanks = {0,  1,  2,  3,  5,  6,  7,  8,  9, 10,
                                   11, 12, 13, 14, 15, 16, 17, 18, 19};

TEST(ScreenElementLayout, EveryElementLiesOnTheScreenWithFieldsInRange)
{
    // The loop covers the whole constant table, and the trace adds the element's index to each
    // failure message.
    for (int i = 0; i < SCREEN_ELEMENT_COUNT; ++i) {
        SCOPED_TRACE(i);
        const Fields e = Unpack(kScreenElementLayout[size_t(i)]);
        EXPECT_GE(e.x1, 0);
        EXPECT_GE(e.y1, 0);
        // Equality is allowed: element 0 has all four coordinates at 0.
        EXPECT_LE(e.x1, e.x2);
        EXPECT_LE(e.y1, e.y2);
        // The right and bottom edges are inclusive, so 799 and 599 are the last pixels of an 800 ×
        // 600 screen. With the lower bounds on x1 and y1 and the ordering above, this bounds all
        // four coordinates.
        EXPECT_LE(e.x2, 799);
        EXPECT_LE(e.y2, 599);
        EXPECT_GE(e.code, ELEMENT_BACK_SAVED_SCREEN);
        // For a fill, bankOrColour is a colour number, 13 at most; the fills listed in kElements
        // use 7.
        if (e.code == ELEMENT_BACK_FILL) {
            EXPECT_LE(e.bankOrColour, 13);
        }
        // A code from 0 up makes bankOrColour a shape bank, which must be in the set above; bank 4
        // is absent from it. Element 97, for example, has code 185 in bank 12.
        if (e.code >= 0) {
            EXPECT_TRUE(kKnownBanks.count(e.bankOrColour) == 1);
        }
        // The flags are compared whole, not bit by bit, so an element with two of these values
        // combined fails.
        EXPECT_TRUE(e.flags == ELEMENT_LEFT || e.flags == ELEMENT_CENTRE ||
                    e.flags == ELEMENT_RIGHT || e.flags == ELEMENT_WRAPPED);
    }
}

// A row pairs an index into kScreenElementLayout with the record expected there, given as x1, y1,
// x2, y2, code, bankOrColour and flags.
struct ElementCase {
    int element;
    ScreenElement expected;
};

// Rows of the layout, worked from its runs: top = y1 + (k - first) * step, bottom =
// top + height.
constexpr ElementCase kElements[] = {
    {0, {0, 0, 0, 0, 0, 0, ELEMENT_LEFT}},
    {2, {86, 2, 712, 20, ELEMENT_BACK_FILL, 7, ELEMENT_CENTRE}},
    {3, {570, 2, 712, 20, ELEMENT_BACK_FILL, 7, ELEMENT_RIGHT}},
    {8, {20, 43, 334, 342, ELEMENT_BACK_MAP, 0, ELEMENT_WRAPPED}},
    {9, {10, 576, 790, 594, ELEMENT_BACK_FILL, 7, ELEMENT_WRAPPED}},
    {10, {560, 2, 600, 20, ELEMENT_BACK_FILL, 7, ELEMENT_RIGHT}},
    {30, {266, 483, 398, 498, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_LEFT}},
    {33, {451, 157, 589, 172, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_LEFT}},
    {35, {451, 183, 589, 198, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_LEFT}},
    {55, {636, 414, 765, 429, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_LEFT}},
    {80, {154, 210, 292, 225, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_LEFT}},
    {97, {33, 19, 297, 203, 185, 12, ELEMENT_WRAPPED}},
    {99, {85, 548, 110, 568, 185, 12, ELEMENT_CENTRE}},
    {101, {230, 99, 547, 211, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_WRAPPED}},
    {102, {230, 99, 547, 211, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_WRAPPED}},
    {103, {230, 99, 547, 211, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_LEFT}},
    {104, {230, 99, 547, 211, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_LEFT}},
    {109, {424, 480, 447, 495, 186, 10, ELEMENT_CENTRE}},
    {145, {680, 289, 706, 303, 185, 12, ELEMENT_CENTRE}},
    {156, {52, 16, 582, 23, 36, 6, ELEMENT_CENTRE}},
    {159, {77, 438, 342, 445, 39, 6, ELEMENT_RIGHT}},
    {171, {77, 364, 342, 371, 39, 6, ELEMENT_RIGHT}},
    {198, {145, 84, 295, 91, 65, 9, ELEMENT_CENTRE}},
    {202, {318, 377, 432, 384, 65, 9, ELEMENT_CENTRE}},
    {203, {86, 2, 712, 20, 67, 10, ELEMENT_CENTRE}},
    {224, {54, 355, 307, 362, 67, 10, ELEMENT_LEFT}},
    {244, {434, 259, 712, 266, 67, 10, ELEMENT_LEFT}},
    {255, {274, 454, 290, 468, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_CENTRE}},
    {262, {426, 242, 577, 261, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_CENTRE}},
    {263, {0, 0, 1, 1, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_LEFT}},
    {267, {0, 0, 1, 1, ELEMENT_BACK_SAVED_SCREEN, 0, ELEMENT_LEFT}},
    {268, {0, 0, 1, 1, ELEMENT_BACK_MAP, 0, ELEMENT_CENTRE}},
    {269, {224, 211, 561, 310, 260, 15, ELEMENT_WRAPPED}},
    {270, {400, 119, 750, 500, 185, 12, ELEMENT_WRAPPED}},
};

// Both sides go through Unpack and are compared field by field, so a failure names the one field
// that differs.
TEST(ScreenElementLayout, HoldsTheListedValues)
{
    for (const ElementCase& c : kElements) {
        SCOPED_TRACE(c.element);
        const Fields e = Unpack(kScreenElementLayout[size_t(c.element)]);
        const Fields want = Unpack(c.expected);
        EXPECT_EQ(e.x1, want.x1);
        EXPECT_EQ(e.y1, want.y1);
        EXPECT_EQ(e.x2, want.x2);
        EXPECT_EQ(e.y2, want.y2);
        EXPECT_EQ(e.code, want.code);
        EXPECT_EQ(e.bankOrColour, want.bankOrColour);
        EXPECT_EQ(e.flags, want.flags);
    }
}

TEST(ScreenElementLayout, SpareElementsMoveAndComeBack)
{
    // The live table is shared by the whole test program, so the test starts from the layout
    // whatever ran before.
    ResetScreenElements();
    SetScreenElementRect(263, 234, 234, 581, 254);
    // 271 is one past the last row listed above and -1 is before the first. The test needs both
    // calls to return and to leave element 263 as the first call set it.
    SetScreenElementRect(271, 1, 2, 3, 4);
    SetScreenElementRect(-1, 1, 2, 3, 4);
    const Fields moved = Unpack(gScreenElements[263]);
    EXPECT_EQ(moved.x1, 234);
    EXPECT_EQ(moved.y1, 234);
    EXPECT_EQ(moved.x2, 581);
    EXPECT_EQ(moved.y2, 254);
    // Moving an element replaces its rectangle only; the background code is still the one from the
    // layout.
    EXPECT_EQ(moved.code, ELEMENT_BACK_SAVED_SCREEN);
    // The move goes to the live copy. The constant layout still has x2 = 1, which is what the
    // reset below restores from.
    EXPECT_EQ(Unpack(kScreenElementLayout[263]).x2, 1);

    // The second reset must bring back every rectangle, and it also leaves the live table clean
    // for later tests.
    ResetScreenElements();
    for (int i = 0; i < SCREEN_ELEMENT_COUNT; ++i) {
        SCOPED_TRACE(i);
        const Fields live = Unpack(gScreenElements[size_t(i)]);
        const Fields layout = Unpack(kScreenElementLayout[size_t(i)]);
        EXPECT_EQ(live.x1, layout.x1);
        EXPECT_EQ(live.y1, layout.y1);
        EXPECT_EQ(live.x2, layout.x2);
        EXPECT_EQ(live.y2, layout.y2);
    }
}

} // namespace

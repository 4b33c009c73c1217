// Text drawing with the real font: the font layer's layout and drawing, the colour
// table, printing into screen elements and boxes, measuring, floating texts and
// the format checker.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/Text.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/InterfaceShapes.h"
#include "engine/Mapview.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "engine/TextFormat.h"
#include "platform/Font.h"
#include "platform/Kernel.h"
#include "rules/Rating.h"
#include "support/TestSupport.h"

namespace {

// Text colour 6 becomes kWhite in 565 and the text's shadow comes out kBlack. Neither equals the
// two backdrop values below, so a pixel's value alone tells which layer wrote it.
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kBackground = 0x1111; // what the back buffer holds before a test draws
constexpr uint16_t kSaved = 0x2222;      // the saved screen's colour

// Expected positions are derived from this instead of fixed pixel counts. It needs an open font:
// after a failed FontOpen it gives 0.
int Width(const char* text)
{
    return FontTextWidth(text, std::strlen(text));
}

// --- The font layer ----------------------------------------------------------------

class FontLayer : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test measures with a closed
    // font.
    void SetUp() override { ASSERT_TRUE(FontOpen(FONT_SYSTEM_PATH)) << FontLastError(); }
};

TEST_F(FontLayer, OpensTheThirteenPixelStrike)
{
    EXPECT_EQ(FontHeight(), 13);
    EXPECT_EQ(FontAscent(), 11);
    // A failed open also drops the font that SetUp had opened: FontIsOpen turns false and
    // measuring gives 0 instead of going on with the old strike.
    EXPECT_FALSE(FontOpen("/nonexistent/font.ttf"));
    EXPECT_FALSE(FontIsOpen());
    EXPECT_NE(std::string(FontLastError()), "");
    EXPECT_EQ(Width("W"), 0);
}

TEST_F(FontLayer, WidthsAddUpAndControlBytesTakeNoRoom)
{
    EXPECT_LT(Width("ii"), Width("WW"));
    // Widths are plain sums of glyph advances, with no kerning or rounding between neighbours. The
    // wrapping expectations below rely on that.
    EXPECT_EQ(Width("WW"), 2 * Width("W"));
    EXPECT_EQ(Width("Hello World"), Width("Hello") + Width(" ") + Width("World"));
    EXPECT_GT(Width(" "), 0);
    EXPECT_EQ(Width("\t\x01\x7F"), 0);
    // Windows-1252 bytes of the upper half are glyphs, not zero-width junk.
    EXPECT_GT(Width("\x80\xE9"), 0);
}

// The wrap width is given as a piece of text, so a case states which words share a line without
// depending on pixel counts.
struct WrapCase {
    const char* why;
    const char* text;
    const char* fitsOnALine; // the wrap width is this text's width; null: no wrapping
    std::vector<std::string> lines;
};

TEST_F(FontLayer, WrapsAtBlanksAndLineBreaks)
{
    const WrapCase cases[] = {
        {"a word that does not fit goes to the next line",
         "aaaa bbbb cccc",
         "aaaa bbbb",
         {"aaaa bbbb", "cccc"}},
        {"the blanks at a wrap point belong to neither line",
         "aaaa   bbbb",
         "aaaa",
         {"aaaa", "bbbb"}},
        {"a word wider than the box keeps a line of its own",
         "aa wwwwwwwwwwww bb",
         "aa bb",
         {"aa", "wwwwwwwwwwww", "bb"}},
        {"each kind of line break ends a line", "a\nb\r\nc\rd", nullptr, {"a", "b", "c", "d"}},
        {"an empty line between breaks counts", "a\n\nb", nullptr, {"a", "", "b"}},
        {"a final line break starts no line", "a\n", nullptr, {"a"}},
        {"blanks at the end of a text stay on its last line", "ab  ", nullptr, {"ab  "}},
        {"an empty text has no lines", "", nullptr, {}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.why);
        // A null fitsOnALine turns wrapping off and passes a width of 1. That width would split
        // words if it were still looked at, so those cases also show that it is ignored without
        // FONT_WORD_WRAP.
        const uint32_t flags = c.fitsOnALine ? FONT_WORD_WRAP : 0;
        const int width = c.fitsOnALine ? Width(c.fitsOnALine) : 1;
        std::vector<FontLine> lines;
        const int n = FontWrapText(c.text, std::strlen(c.text), width, flags, lines);
        // Both counts are asserted before the loop, because it indexes the expected lines with the
        // index of the actual ones.
        ASSERT_EQ(n, int(c.lines.size()));
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            // A line is an offset and a length into the original text, not a copy. In "aaaa
            // bbbb" the second line starts at offset 7, past the three blanks that were dropped.
            EXPECT_EQ(std::string(c.text + lines[i].start, lines[i].length), c.lines[i]);
            // The reported width covers just the bytes kept on the line: blanks dropped at a wrap
            // point add nothing, while the two that end "ab  " do count.
            EXPECT_EQ(lines[i].width, Width(c.lines[i].c_str()));
        }
        // Counting has to follow the same rules as laying out, or a height computed from the count
        // would not match what is drawn.
        EXPECT_EQ(FontCountLines(c.text, std::strlen(c.text), width, flags), n);
    }
}

TEST_F(FontLayer, WithoutWrappingOnlyLineBreaksCount)
{
    const char* text = "aaaa bbbb cccc";
    // At width 1 the text stays one line until wrapping is asked for. Then each of the three words
    // is wider than the box and gets its own line.
    EXPECT_EQ(FontCountLines(text, std::strlen(text), 1, 0), 1);
    EXPECT_EQ(FontCountLines(text, std::strlen(text), 1, FONT_WORD_WRAP), 3);
    int width = 0, height = 0;
    // The lines are "aaaa bbbb" and "cccc", so the measured width is that of the widest line and
    // the height is two lines.
    FontMeasureText(text, std::strlen(text), Width("aaaa bbbb"), FONT_WORD_WRAP, &width, &height);
    EXPECT_EQ(width, Width("aaaa bbbb"));
    EXPECT_EQ(height, 2 * FONT_LINE_HEIGHT);
}

TEST_F(FontLayer, DrawsOnlyGlyphPixelsInsideTheClip)
{
    Surface s;
    s.Allocate(60, 40);
    std::fill(s.pixels.begin(), s.pixels.end(), kBackground);
    const char* text = "WWWW WWWW";
    // The rectangle is one word wide, which forces the second "WWWW" onto a second line. The clip
    // is smaller than the rectangle, so layout and clipping can be told apart.
    const FontRect rect{0, 0, Width("WWWW"), 40};
    const FontClip clip{5, 3, 30, 20};
    // The result is the height of the whole layout. The clip ends at row 20, inside the second
    // line, yet both lines are counted.
    EXPECT_EQ(FontDrawText(s, rect, clip, text, std::strlen(text), FONT_WORD_WRAP, 0x07E0),
              2 * FONT_LINE_HEIGHT);
    int ink = 0;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const uint16_t p = s.row(y)[x];
            if (p == kBackground) continue;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // A touched pixel holds exactly the text colour. Blended edge pixels would fail here.
            EXPECT_EQ(p, 0x07E0);
            // The clip's corners are inclusive: columns 5 to 30 and rows 3 to 20 may carry ink.
            EXPECT_TRUE(x >= 5 && x <= 30 && y >= 3 && y <= 20);
            ++ink;
        }
    }
    EXPECT_GT(ink, 0);
    // Ink on both lines: the second starts 14 rows down.
    bool second = false;
    // Row 17 is three rows into the second line and still above the clip's last row, 20, so ink
    // here proves that the line was reached.
    for (int x = 5; x <= 30; ++x)
        second = second || s.row(14 + 3)[x] != kBackground;
    EXPECT_TRUE(second);
}

TEST(FontCodePage, ConvertsWindows1252BothWays)
{
    // Each pair is checked in both directions, so an entry must be a one-to-one mapping. One-way
    // replacements are tested separately below.
    struct Case {
        const char* cp1252;
        const char* utf8;
    };
    const Case cases[] = {
        {"A", "A"},
        {"\x80", "\xE2\x82\xAC"}, // euro sign
        {"\x92", "\xE2\x80\x99"}, // right single quotation mark
        {"\x9F", "\xC5\xB8"},     // Y with diaeresis
        {"\xE9", "\xC3\xA9"},     // e acute, the Latin-1 half
        {"\x81", "\xC2\x81"},     // undefined: the C1 control of its number
        {"Gr\xFC\xDF", "Gr\xC3\xBC\xC3\x9F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cp1252);
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252, std::strlen(c.cp1252)), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8, std::strlen(c.utf8)), c.cp1252);
    }
    // Bytes 1 to 255 must survive a trip through UTF-8 and back. The undefined ones do so because
    // they map to the control of their own number instead of '?'.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    const std::string utf8 = Cp1252ToUtf8(all.data(), all.size());
    EXPECT_EQ(Utf8ToCp1252(utf8.data(), utf8.size()), all);
    // Outside the code page, and broken sequences, become '?'.
    EXPECT_EQ(Utf8ToCp1252("\xE2\x86\x92", 3), "?");
    // A sequence cut off by the end of the text yields one '?' for the whole fragment, not one for
    // each of its bytes.
    EXPECT_EQ(Utf8ToCp1252("a\xE2\x82", 3), "a?");
    // C0 8A would decode to 0x0A, a line feed, if overlong forms were accepted. The pair collapses
    // into a single '?'.
    EXPECT_EQ(Utf8ToCp1252("\xC0\x8A", 2), "?") << "an overlong form of a control";
    EXPECT_EQ(Utf8ToCp1252("\xFF", 1), "?");
}

TEST(FontDataSet, TheDataSetCarriesItsOwnCopyOfTheFont)
{
    std::vector<uint8_t> copy, original;
    // Both reads are asserted, because two failed reads could leave two empty vectors that compare
    // equal.
    ASSERT_TRUE(KernelReadHostFile(DatasetDir() + FONT_FILE_NAME, copy));
    ASSERT_TRUE(KernelReadHostFile(FONT_SYSTEM_PATH, original));
    EXPECT_EQ(copy, original);
}

// --- Text drawing on the back buffer ----------------------------------------------------

// A back buffer, a saved screen and a map surface of the game's sizes in memory, the
// font open, and the shared state that drawing reads put back afterwards.
class TextDrawTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        back.Allocate(800, 600);
        saved.Allocate(800, 600);
        map.Allocate(1920, 1920);
        std::fill(back.pixels.begin(), back.pixels.end(), kBackground);
        std::fill(saved.pixels.begin(), saved.pixels.end(), kSaved);
        // Pixels next to each other differ by 1 across and 7 down, so a map copy that is off by
        // one column or row shows a wrong value.
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                map.row(y)[x] = uint16_t(x + y * 7);
        // The globals will point into members of this fixture, which die with the test. The old
        // pointers are kept so that TearDown can put them back.
        oldBack = gBackSurface;
        oldSaved = gSavedScreenSurface;
        oldMap = gMapSurface;
        oldView = gBackView;
        gBackSurface = &back;
        gSavedScreenSurface = &saved;
        gMapSurface = &map;
        // A view's right and bottom are inclusive, hence 799 and 599 for an 800 by 600 surface.
        gBackView = SurfaceView{0, 0, 799, 599, &back};
        // With this flag at 0 an element repaints its own background before its text. Tests that
        // need the other mode set it themselves.
        gRedrawBackground = 0;
        gRgb555 = 0;
        // Tests rewrite table entries and count dirty rectangles, so each starts from the default
        // table and an empty list.
        ResetScreenElements();
        ClearDirtyRects();
        // The assertion comes last on purpose: TearDown runs even after a fatal failure here, and
        // by now the old pointers it restores have been saved.
        ASSERT_TRUE(CreateTextFont());
    }
    void TearDown() override
    {
        gBackSurface = oldBack;
        gSavedScreenSurface = oldSaved;
        gMapSurface = oldMap;
        gBackView = oldView;
        gRedrawBackground = 0;
        ResetScreenElements();
        ClearDirtyRects();
        SetTextColour(0);
    }

    // The bounding box of the pixels of one value, or false when there are none.
    bool Box(uint16_t pixel, int& left, int& top, int& right, int& bottom) const
    {
        // The extremes start inverted, so the first match sets all four. Without a match left
        // keeps INT_MAX, the result is false and the outputs are not usable coordinates. Right and
        // bottom are inclusive.
        left = top = INT_MAX;
        right = bottom = INT_MIN;
        for (int y = 0; y < back.height; ++y)
            for (int x = 0; x < back.width; ++x)
                if (back.row(y)[x] == pixel) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return left != INT_MAX;
    }
    bool Unchanged() const
    {
        // Compares against SetUp's fill, so it means "nothing drawn" only while the buffer has
        // been untouched or refilled with kBackground.
        for (uint16_t p : back.pixels)
            if (p != kBackground) return false;
        return true;
    }

    Surface back, saved, map;
    Surface* oldBack = nullptr;
    Surface* oldSaved = nullptr;
    Surface* oldMap = nullptr;
    SurfaceView oldView{};
};

TEST(TextColours, TheFourteenIndexes)
{
    // Indexes 0 to 13 have colours of their own. 14, -1 and 255 stand for values outside the
    // table, which fall back to the colour of index 0.
    struct Case {
        int index;
        uint32_t r, g, b;
    };
    const Case cases[] = {
        {0, 251, 251, 153},   {1, 220, 220, 50},   {2, 255, 128, 64},   {3, 255, 0, 0},
        {4, 0, 0, 255},       {5, 128, 255, 255},  {6, 255, 255, 255},  {7, 0, 0, 0},
        {8, 0, 50, 0},        {9, 125, 255, 100},  {10, 255, 75, 0},    {11, 255, 255, 0},
        {12, 255, 64, 0},     {13, 200, 200, 200}, {14, 251, 251, 153}, {-1, 251, 251, 153},
        {255, 251, 251, 153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Red sits in the low byte and blue in the third. Index 1, 220, 220, 50, becomes 0x32DCDC.
        const uint32_t rgb = c.r | (c.g << 8) | (c.b << 16);
        uint32_t out = 0;
        GetTextColourRGB(c.index, &out);
        EXPECT_EQ(out, rgb);
        // Setting a colour must leave the same packed value in gTextColour that the lookup
        // returns, so the two paths cannot drift apart.
        SetTextColour(c.index);
        EXPECT_EQ(gTextColour, rgb);
    }
}

TEST(TextColours, DisplayPixelsIn565And555)
{
    gRgb555 = 0;
    // Each channel loses its low bits: red 255 becomes 31, and 31 << 11 is 0xF800. In 555 the same
    // red is shifted by 10 and gives 0x7C00.
    EXPECT_EQ(TextColourToPixel16(3), 0xF800);
    EXPECT_EQ(TextColourToPixel16(6), 0xFFFF);
    EXPECT_EQ(TextColourToPixel16(7), 0x0000);
    // 125, 255, 100: 15 << 11 | 63 << 5 | 12.
    EXPECT_EQ(TextColourToPixel16(9), 0x7FEC);
    gRgb555 = 1;
    EXPECT_EQ(TextColourToPixel16(3), 0x7C00);
    // 15 << 10 | 31 << 5 | 12.
    EXPECT_EQ(TextColourToPixel16(9), 0x3FEC);
    // These tests have no fixture to restore the pixel format, so it goes back to 565 here for the
    // tests that follow.
    gRgb555 = 0;
}

TEST(TextColours, RatingColourShowsTheBonusOnce)
{
    uint32_t bonus = 0, plain = 0;
    GetTextColourRGB(12, &bonus);
    GetTextColourRGB(9, &plain);
    // The flag works once: SetRatingColour picks colour 12 and clears it, so the second call falls
    // through to colour 9.
    gRatingBonusShown = 1;
    SetRatingColour();
    EXPECT_EQ(gTextColour, bonus);
    EXPECT_EQ(gRatingBonusShown, 0);
    SetRatingColour();
    EXPECT_EQ(gTextColour, plain);
}

TEST_F(TextDrawTest, ElementsOutsideTheTableDrawNothing)
{
    // An index on either side of the table is refused before anything is drawn, for printing as
    // well as for a plain DrawElement.
    PrintInElement(271, "%s", "text");
    PrintInElement(-1, "%s", "text");
    DrawElement(271);
    // Element 5 exists; here it is the null format that makes the call do nothing.
    PrintInElement(5, nullptr);
    // A left edge of -5 lies off the screen, and printing into such an element is expected to
    // leave the back buffer alone.
    SetScreenElementRect(263, -5, 10, 100, 30);
    PrintInElement(263, "%s", "never printed");
    EXPECT_TRUE(Unchanged());
    // A refused call must not mark an area dirty either.
    EXPECT_EQ(gDirtyRectCount, 0);
}

TEST_F(TextDrawTest, CentredElementPlacesTextAndShadow)
{
    // W is 11 pixels wide and a 6, so this text is 100 pixels wide; its first
    // column of ink is the first column of the W.
    const char* text = "WWWWWWWWaa";
    // The positions below are computed from 100 pixels (8 * 11 + 2 * 6), so the test stops here if
    // the font measures differently.
    ASSERT_EQ(GetTextWidth(text), 100);
    // Element 2 is filled black, which would hide a black shadow; put it on the
    // saved screen instead, keeping its rectangle and alignment.
    gScreenElements[2].code = ELEMENT_BACK_SAVED_SCREEN;
    SetTextColour(6);
    PrintInElement(2, "%s", text);
    int l, t, r, b;
    ASSERT_TRUE(Box(kWhite, l, t, r, b));
    EXPECT_EQ(l, 86 + 626 / 2 - 100 / 2); // 349
    EXPECT_GE(t, 2);
    EXPECT_LE(b, 2 + 13);
    ASSERT_TRUE(Box(kBlack, l, t, r, b));
    // The shadow starts one column right of the text's 349 and, as checked next, no higher than
    // row 3, one row below the element's top.
    EXPECT_EQ(l, 350);
    EXPECT_GE(t, 3);
    uint32_t white = 0;
    GetTextColourRGB(6, &white);
    // Drawing the black shadow must not leave black as the current colour, or the next print would
    // come out black.
    EXPECT_EQ(gTextColour, white);
}

TEST_F(TextDrawTest, AlignedElementsKeepTheirTextInside)
{
    // Three words and two blanks take 186 pixels. A fourth word would need 249, more than the 226
    // available, which gives lines of 3, 3 and 1 words.
    struct Case {
        int element;
        const char* text;
    };
    // Left, right and centred elements on the saved screen, and a wrapped one 226
    // pixels wide: three of the 60-pixel words (and two 3-pixel blanks) fit a line,
    // so seven take three lines.
    const Case cases[] = {
        {11, "Wa"},
        {31, "WWa"},
        {37, "ii"},
        {258, "aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The scan below judges the whole buffer, so ink left by the previous case would be taken
        // for this one's.
        std::fill(back.pixels.begin(), back.pixels.end(), kBackground);
        ClearDirtyRects();
        const ScreenElement e = gScreenElements[size_t(c.element)];
        SetTextColour(6);
        PrintInElement(c.element, "%s", c.text);
        int white = 0, black = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const uint16_t p = back.row(y)[x];
                // Text may reach the element's last column and row, although the background copy
                // stops one short of them. That is why two separate ranges are needed.
                const bool inside = x >= e.x1 && x <= e.x2 && y >= e.y1 && y <= e.y2;
                // The background copy stops before the right and bottom edges.
                const bool repainted = x >= e.x1 && x < e.x2 && y >= e.y1 && y < e.y2;
                // Ink is tested before background, since text and shadow may lie on repainted
                // pixels or on the edge beyond them. What is neither must be the saved screen
                // inside the copied area and untouched outside it.
                if (p == kWhite) {
                    ++white;
                    EXPECT_TRUE(inside) << x << "," << y;
                } else if (p == kBlack) {
                    ++black;
                    // The shadow lies one pixel right of and below the text.
                    EXPECT_TRUE(x > e.x1 && x <= e.x2 + 1 && y > e.y1 && y <= e.y2 + 1)
                        << x << "," << y;
                } else if (repainted) {
                    EXPECT_EQ(p, kSaved) << x << "," << y;
                } else {
                    EXPECT_EQ(p, kBackground) << x << "," << y;
                }
            }
        }
        // Without these counts a call that drew no text at all would pass the scan.
        EXPECT_GT(white, 0);
        EXPECT_GT(black, 0);
        int l, t, r, b;
        ASSERT_TRUE(Box(kWhite, l, t, r, b));
        const int w = GetTextWidth(c.text);
        const uint32_t align = e.flags & ELEMENT_ALIGN_MASK;
        if (align == ELEMENT_RIGHT) {
            // Right-aligned text starts at x2 minus its width, so its last ink is at most x2 - 1.
            EXPECT_LE(r, e.x2 - 1);
            EXPECT_GE(l, e.x2 - w);
        } else if (align == ELEMENT_CENTRE) {
            // Both halves are rounded down separately, as in 86 + 626 / 2 - 100 / 2 above. A glyph
            // may begin with a blank column, so ink can start later but not earlier.
            EXPECT_GE(l, e.x1 + (e.x2 - e.x1) / 2 - w / 2);
        } else {
            // The one column of slack allows for a first glyph whose ink does not begin at its
            // left edge.
            EXPECT_LE(l, e.x1 + 1);
        }
        if (e.flags & ELEMENT_WRAPPED) {
            // Three lines: ink in the third line's band, none below it.
            EXPECT_GE(b, e.y1 + 2 * TEXT_LINE_HEIGHT);
            EXPECT_LT(b, e.y1 + 3 * TEXT_LINE_HEIGHT);
        }
    }
}

TEST_F(TextDrawTest, TextGoesOverTheBackdropWhileItIsRedrawn)
{
    // In this mode the backdrop is already being repainted, so an element must put its text on top
    // without copying the saved screen over it.
    gRedrawBackground = 1;
    SetTextColour(6);
    PrintInElement(11, "%s", "Wa");
    const ScreenElement e = gScreenElements[11];
    // A probe in the element's top row near its right edge: the background copy would have turned
    // it into kSaved.
    EXPECT_EQ(back.row(e.y1)[e.x2 - 1], kBackground);
    int l, t, r, b;
    EXPECT_TRUE(Box(kWhite, l, t, r, b));
    EXPECT_FALSE(Box(kSaved, l, t, r, b));
}

TEST_F(TextDrawTest, FillAndMapBackgrounds)
{
    DrawElement(1); // 86..241 x 2..20, filled black up to the exclusive edges
    // The first and last filled pixels come first, then their neighbours just past the right,
    // bottom and top edges.
    EXPECT_EQ(back.row(2)[86], kBlack);
    EXPECT_EQ(back.row(19)[240], kBlack);
    EXPECT_EQ(back.row(19)[241], kBackground);
    EXPECT_EQ(back.row(20)[240], kBackground);
    EXPECT_EQ(back.row(1)[86], kBackground);

    // The map element shows the map pixel under it: scroll + screen - viewport corner.
    gScrollX = 100;
    gScrollY = 50;
    gViewLeft = 20;
    gViewTop = 40;
    SetScreenElementRect(268, 30, 60, 34, 63);
    DrawElement(268);
    // Screen (30, 60) shows map column 100 + 30 - 20 = 110 and row 50 + 60 - 40 = 70, whose value
    // is 110 + 70 * 7 = 600.
    EXPECT_EQ(back.row(60)[30], map.row(50 + 60 - 40)[100 + 30 - 20]);
    EXPECT_EQ(back.row(62)[33], map.row(50 + 62 - 40)[100 + 33 - 20]);
    EXPECT_EQ(back.row(63)[33], kBackground);
    EXPECT_EQ(back.row(62)[34], kBackground);
    // The fixture does not restore scroll and viewport, so the test resets them for those that
    // follow.
    gScrollX = gScrollY = 0;
    gViewLeft = gViewTop = 0;
}

TEST_F(TextDrawTest, FillRectPixelStopsBeforeRightAndBottom)
{
    // Columns 10 to 14 and rows 20 to 21 are filled. Unlike a view, the rectangle's right and
    // bottom are exclusive.
    FillRectPixel(10, 20, 15, 22, 0x1234);
    EXPECT_EQ(back.row(20)[10], 0x1234);
    EXPECT_EQ(back.row(21)[14], 0x1234);
    EXPECT_EQ(back.row(21)[15], kBackground);
    EXPECT_EQ(back.row(22)[14], kBackground);
    ASSERT_GE(gDirtyRectCount, 1);
}

// One shape set per interface file, each image a 6 × 6 block of its own colour.
struct TestShapeSet {
    // Both vectors get their final size before any address is taken. Growing them later would move
    // the elements and leave the image and set pointers dangling.
    explicit TestShapeSet(int count) : surfaces(size_t(count)), images(size_t(count))
    {
        for (int i = 0; i < count; ++i) {
            Surface& s = surfaces[size_t(i)];
            s.Allocate(6, 6);
            s.hasColorKey = true;
            // The colours run upward from 0x0400, so a pixel names the image it came from and, for
            // these small sets, never equals kBackground.
            std::fill(s.pixels.begin(), s.pixels.end(), uint16_t(0x0400 + i));
            images[size_t(i)] = ShapeImage{6, 6, 0, 0, 6, 6, &s};
        }
        set.count = uint32_t(count);
        set.images = images.data();
    }
    std::vector<Surface> surfaces;
    std::vector<ShapeImage> images;
    // Points into the two vectors above, so it can be used only as long as this object lives.
    ShapeSet set{};
};

TEST_F(TextDrawTest, ShapeBackgroundsComeFromTheirBanks)
{
    // The bank selects the shape set and usually the position, while the code selects the image
    // and is not always its index: bank 2 code 12 is image 1. Banks 17 to 19 draw the same image
    // at three different columns.
    struct Case {
        uint8_t bank;
        int16_t code;
        ShapeSet* set; // null: no picture
        int image;
        int x, y; // where the picture's corner lands
    };
    // The element is 2..799 x 3..599, so a picture placed at the element's corner
    // starts at (2, 3).
    const Case cases[] = {
        {1, 0, &gShapesPurchase, 0, 0, 0},
        {1, 3, &gShapesPurchase, 3, 318, 37},
        {1, 5, &gShapesPurchase, 5, 2, 3},
        {2, 12, &gShapesDossier, 1, 0, 0},
        {3, 2, &gShapesPurchase, 2, 105, 38},
        {5, 15, &gShapesLoadsave, 1, 194, 78},
        {6, 38, &gShapesOldescen, 3, 272, 199},
        {6, 39, &gShapesOldescen, 4, 0, 0},
        {7, 26, &gShapesBrief, 1, 134, 193},
        {8, 64, &gShapesCareer, 0, 120, 170},
        {9, 66, &gShapesOldneqp, 1, 111, 64},
        {10, 186, &gShapesStart, 1, 0, 0},
        {11, 143, &gShapesMgScen, 1, 2, 3},
        {12, 185, &gShapesStart, 0, 0, 0},
        {13, 249, &gShapesAirset, 1, 218, 44},
        {14, 248, &gShapesAirset, 0, 264, 48},
        {15, 260, &gShapesGamefunc, 0, 194, 184},
        {16, 250, &gShapesAirset, 2, 231, 46},
        {17, 1, &gShapesPurchase, 1, 18, 40},
        {18, 1, &gShapesPurchase, 1, 103, 40},
        {19, 1, &gShapesPurchase, 1, 620, 40},
        {10, 67, nullptr, 0, 0, 0},
        {4, 0, nullptr, 0, 0, 0},
        {0, 0, nullptr, 0, 0, 0},
        {20, 0, nullptr, 0, 0, 0},
    };
    ShapeSet* banks[] = {&gShapesPurchase, &gShapesDossier, &gShapesLoadsave, &gShapesOldescen,
                         &gShapesBrief,    &gShapesCareer,  &gShapesOldneqp,  &gShapesStart,
                         &gShapesMgScen,   &gShapesAirset,  &gShapesGamefunc};
    // The real sets are copied aside, and `made` owns the substitutes that the globals point at
    // during the test.
    std::vector<ShapeSet> kept;
    std::vector<std::unique_ptr<TestShapeSet>> made;
    for (ShapeSet* s : banks) {
        kept.push_back(*s);
        // Eight images cover the cases, whose highest image index is 5.
        made.push_back(std::make_unique<TestShapeSet>(8));
        *s = made.back()->set;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank " << int(c.bank) << " code " << c.code);
        std::fill(back.pixels.begin(), back.pixels.end(), kBackground);
        gScreenElements[263] = ScreenElement{2, 3, 799, 599, c.code, c.bank, ELEMENT_LEFT};
        DrawElement(263);
        // Pairs without a picture, such as bank 10 with code 67, must leave the buffer as it was.
        // There is no image to probe, so the remaining checks are skipped.
        if (!c.set) {
            EXPECT_TRUE(Unchanged());
            continue;
        }
        // The picture's last pixel, and nothing right of or below it.
        const uint16_t colour = uint16_t(0x0400 + c.image);
        // For bank 1 code 3 the 6 by 6 block starts at (318, 37), so (323, 42) is its last pixel
        // and holds 0x0403. The probes one further right and one further down must miss it.
        EXPECT_EQ(back.row(c.y + 5)[c.x + 5], colour);
        EXPECT_EQ(back.row(c.y + 5)[c.x + 6], kBackground);
        EXPECT_EQ(back.row(c.y + 6)[c.x + 5], kBackground);
        // Nothing left of or above the element.
        EXPECT_EQ(back.row(2)[5], kBackground);
        // A picture placed at (0, 0) would cover both (5, 2) and (1, 5). They stay clear because
        // drawing is clipped to the element, which starts at (2, 3).
        EXPECT_EQ(back.row(5)[1], kBackground);
    }
    // The globals still point into `made`, so they are put back before it is destroyed at the end
    // of the test.
    for (size_t i = 0; i < std::size(banks); ++i)
        *banks[i] = kept[i];
}

TEST_F(TextDrawTest, BoxesAlignTheirText)
{
    SetTextColour(6);
    // "WW" is 22 pixels; W's ink starts in its first column.
    PrintInBoxCentered(100, 200, 300, 214, &gBackView, "%s", "WW");
    int l, t, r, b;
    ASSERT_TRUE(Box(kWhite, l, t, r, b));
    // The box is 200 wide, so the text starts at 100 + 89 = 189.
    EXPECT_EQ(l, 100 + (200 - 22) / 2);
    EXPECT_GE(t, 200);

    std::fill(back.pixels.begin(), back.pixels.end(), kBackground);
    PrintInBoxRight(100, 200, 300, 214, &gBackView, "%s", "WW");
    ASSERT_TRUE(Box(kWhite, l, t, r, b));
    // The right edge is exclusive: 22 pixels ending at column 299 start at 278.
    EXPECT_EQ(l, 300 - 22);
    EXPECT_LE(r, 299);

    // A box is relative to its view's origin.
    std::fill(back.pixels.begin(), back.pixels.end(), kBackground);
    const SurfaceView view{50, 60, 400, 300, &back};
    PrintXY(10, 20, &view, "%s", "WW");
    ASSERT_TRUE(Box(kWhite, l, t, r, b));
    // The view's origin is added to the position: 50 + 10 = 60 across and 60 + 20 = 80 down.
    EXPECT_EQ(l, 60);
    EXPECT_GE(t, 80);
    EXPECT_LE(b, 80 + 13);
}

TEST_F(TextDrawTest, TextStaysInsideItsViewAndIsMarkedDirty)
{
    SetTextColour(6);
    const SurfaceView view{100, 100, 149, 119, nullptr}; // no surface: the back buffer
    const char* text = "aaaa bbbb cccc dddd eeee ffff gggg";
    const int lines = DrawTextInRect(0, 0, text, &view, TEXT_FORMAT_LEFT);
    // The result counts the lines laid out, including those that the clip hides.
    EXPECT_EQ(lines, CountWrappedLines(text, &view));
    // More than two lines cannot fit in the view's 20 rows, so the bottom check below really
    // exercises the clipping.
    EXPECT_GT(lines, 2);
    int l, t, r, b;
    ASSERT_TRUE(Box(kWhite, l, t, r, b));
    EXPECT_GE(l, 100);
    EXPECT_LE(r, 149);
    EXPECT_GE(t, 100);
    EXPECT_LE(b, 119);
    ASSERT_GE(gDirtyRectCount, 1);
    EXPECT_LE(gDirtyRects[0].left, l);
    // A dirty rectangle's right and bottom lie one past the last pixel, hence the + 1 against the
    // inclusive ink box.
    EXPECT_GE(gDirtyRects[0].right, r + 1);
    EXPECT_LE(gDirtyRects[0].top, t);
    EXPECT_GE(gDirtyRects[0].bottom, b + 1);

    // An empty text, a null text and a null view each draw nothing and report 0 lines.
    EXPECT_EQ(DrawTextInRect(0, 0, "", &view, 0), 0);
    EXPECT_EQ(DrawTextInRect(0, 0, nullptr, &view, 0), 0);
    EXPECT_EQ(DrawTextInRect(0, 0, text, nullptr, 0), 0);
}

TEST_F(TextDrawTest, DrawTextOnSurfaceReportsTheDrawnHeight)
{
    Surface label;
    label.Allocate(300, 60);
    const TextRect box{0, 0, 300, 60};
    // The result is the height of the two lines alone; the offset of (1, 1) is not added.
    EXPECT_EQ(DrawTextOnSurface(&box, 1, 1, &label, "one\ntwo", 0), 2 * TEXT_LINE_HEIGHT);
    // A null surface means nothing is drawn here, whereas a view with a null surface stands for
    // the back buffer.
    EXPECT_EQ(DrawTextOnSurface(&box, 0, 0, nullptr, "one", 0), 0);
    EXPECT_EQ(DrawTextOnSurface(nullptr, 0, 0, &label, "one", 0), 0);
    EXPECT_EQ(gDirtyRectCount, 0); // not the back buffer
}

TEST_F(TextDrawTest, MeasuringAndLastLines)
{
    const char* text = "aaaa aaaa aaaa aaaa aaaa";
    // Wide enough for two words a line: three lines.
    const int w = Width("aaaa aaaa");
    // The view's inclusive right edge is w - 1 while the TextRect below uses w. Both describe a
    // box w pixels wide.
    const SurfaceView view{0, 0, w - 1, 99, &back};
    EXPECT_EQ(CountWrappedLines(text, &view), 3);
    int width = 0, height = 0, lines = 0;
    const TextRect rect{0, 0, w, 100};
    MeasureText(text, &width, &height, &lines, &rect);
    EXPECT_EQ(width, w);
    // MeasureText reports 3 pixels more than the lines take: 42 + 3 = 45.
    EXPECT_EQ(height, 3 * 14 + 3);
    EXPECT_EQ(lines, 3);

    struct Case {
        int n;
        size_t offset;
    };
    // The number says how many lines to leave out at the front. Lines start at offsets 0, 10 and
    // 20, so leaving out 1 gives 10. Zero, a negative number, or as many lines as there are or
    // more, returns the whole text.
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 10}, {2, 20}, {3, 0}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(FindLastLines(text, c.n, &view), text + c.offset);
    }
    EXPECT_EQ(FindLastLines(nullptr, 1, &view), nullptr);

    EXPECT_LT(GetTextWidth("ii"), GetTextWidth("WW"));
    EXPECT_EQ(GetTextWidth(""), 0);
    EXPECT_EQ(GetTextWidth(nullptr), 0);
}

TEST_F(TextDrawTest, PrintLastLinesLeavesOutTheFirstLines)
{
    SetTextColour(6);
    const char* text = "aaaa aaaa aaaa aaaa aaaa";
    const int w = Width("aaaa aaaa");
    const SurfaceView view{10, 10, 10 + w - 1, 100, &back};
    // Two of the three wrapped lines are left out, and the remaining one is drawn from the top of
    // the view, not at its old height.
    PrintLastLines(2, text, &view, 0);
    int l, t, r, b;
    ASSERT_TRUE(Box(kWhite, l, t, r, b));
    EXPECT_LT(b, 10 + TEXT_LINE_HEIGHT); // only "eeee" is left, on the first line
    EXPECT_LE(r, 10 + Width("eeee"));

    std::fill(back.pixels.begin(), back.pixels.end(), kBackground);
    PrintLastLines(2, text, &view, 1); // "eeee|"
    int l2, t2, r2, b2;
    ASSERT_TRUE(Box(kWhite, l2, t2, r2, b2));
    // The last argument adds a cursor after the text, so ink reaches further right than in the
    // first print.
    EXPECT_GT(r2, r);
}

TEST_F(TextDrawTest, LongTextsAreCutToTheSharedBuffer)
{
    const std::string huge(4000, 'a');
    PrintXY(0, 0, &gBackView, "%s", huge.c_str());
    // The formatted text is cut so that its terminating zero still fits in the shared buffer.
    EXPECT_EQ(std::strlen(gTextBuffer), size_t(TEXT_BUFFER_SIZE - 1));
    // The limit applies to the finished text, not to each argument: two strings of 4000 characters
    // end at the same length.
    PrintInElement(11, "%s%s", huge.c_str(), huge.c_str());
    EXPECT_EQ(std::strlen(gTextBuffer), size_t(TEXT_BUFFER_SIZE - 1));
}

TEST(BlinkPhase, FlipsAfterMoreThanAHundredMilliseconds)
{
    BlinkPhase phase{0, 1000};
    // Exactly 100 ms is not enough, 101 ms is. The flip also moves lastChange to 1101, so at 1150
    // just 49 ms have passed and the phase holds.
    EXPECT_EQ(StepBlinkPhase(phase, 1100), 0);
    EXPECT_EQ(StepBlinkPhase(phase, 1101), 1);
    EXPECT_EQ(phase.lastChange, 1101u);
    EXPECT_EQ(StepBlinkPhase(phase, 1150), 1);
    // Across the clock's wrap: 0x10 before it to 0x60 after is 0x70 ms.
    BlinkPhase wrapped{1, 0xFFFFFFF0u};
    // Unsigned subtraction carries the interval over the wrap: 0x70 is 112 ms, more than 100, so
    // the phase flips from 1 to 0.
    EXPECT_EQ(StepBlinkPhase(wrapped, 0x60), 0);
}

// --- Floating texts ----------------------------------------------------------------------

class FloatingTexts : public ::testing::Test {
  protected:
    // The table is global, so clearing it before and after frees the slots for each test, whatever
    // ran earlier.
    void SetUp() override { std::memset(gFloatingTexts, 0, sizeof gFloatingTexts); }
    void TearDown() override { std::memset(gFloatingTexts, 0, sizeof gFloatingTexts); }
};

TEST_F(FloatingTexts, PositionSlotsAndLength)
{
    EXPECT_EQ(ShowFloatingText(0, 0, 0, "label"), 0);
    // A label asked for at (0, 0) is moved in to (2, 2), while the one at (40, 50) below keeps its
    // position.
    EXPECT_EQ(gFloatingTexts[0].x, 2);
    EXPECT_EQ(gFloatingTexts[0].y, 2);
    EXPECT_STREQ(gFloatingTexts[0].text, "label");
    EXPECT_EQ(gFloatingTexts[0].active, 1);

    // Slot -1 asks for the first free slot. Slot 0 is in use, so this one lands in slot 1.
    EXPECT_EQ(ShowFloatingText(40, 50, -1, "next"), 1);
    EXPECT_EQ(gFloatingTexts[1].x, 40);
    EXPECT_EQ(gFloatingTexts[1].y, 50);

    const std::string longText(300, 'x');
    EXPECT_EQ(ShowFloatingText(5, 5, 3, longText.c_str()), 3);
    // A text too long for its slot is cut to 126 characters and still ends in a zero.
    EXPECT_EQ(std::strlen(gFloatingTexts[3].text), 126u);

    // Slots 10 and -2 are refused with -1 as the result; they are not redirected to a free slot.
    EXPECT_EQ(ShowFloatingText(5, 5, 10, "x"), -1);
    EXPECT_EQ(ShowFloatingText(5, 5, -2, "x"), -1);
}

TEST_F(FloatingTexts, SlotsRunOutAndSlotZeroHides)
{
    for (int i = 0; i < FLOATING_TEXT_SLOTS; ++i) {
        // Stale text is planted first to show that handing out a slot also empties it.
        std::strcpy(gFloatingTexts[i].text, "old");
        EXPECT_EQ(AllocFloatingTextSlot(), i);
        EXPECT_EQ(gFloatingTexts[i].text[0], '\0');
    }
    EXPECT_EQ(AllocFloatingTextSlot(), -1);
    EXPECT_EQ(ShowFloatingText(5, 5, -1, "x"), -1);
    // Hiding acts on slot 0 and reports whether there was anything to hide. It also frees the
    // slot, which is why the next allocation succeeds again with 0.
    EXPECT_EQ(HideFloatingText(), 1);
    EXPECT_EQ(HideFloatingText(), 0);
    EXPECT_EQ(AllocFloatingTextSlot(), 0);
}

// --- Format lines, text tables, names -------------------------------------------------

TEST(TextFormat, LinesMustHoldExactlyTheCallersConversions)
{
    // The string of conversions has one letter for each argument, in order. %i counts as d, flags
    // and widths such as %-5 or %02 are accepted, and %% uses no argument.
    struct Case {
        const char* line;
        const char* conversions;
        bool ok;
    };
    const Case cases[] = {
        {"%d turns left", "d", true},
        {"Turn %d of %d", "dd", true},
        {"%02d:%02d", "dd", true},
        {"%-5i%%", "d", true},
        {"100%% done", "", true},
        {"%s: %d", "sd", true},
        {"no conversions", "", true},
        {"Turn %d", "dd", false},  // one short
        {"%d %d %d", "dd", false}, // one too many
        {"%s turns", "d", false},  // a string where a number is passed
        {"%d and %s", "ds", true},
        {"%s and %d", "ds", false}, // out of order
        {"%ld", "d", false},        // length modifier
        {"%*d", "d", false},        // width from an argument
        {"%1$d", "d", false},       // positional
        {"%n", "", false},
        {"%f", "", false},
        {"ends in %", "", false},
        {nullptr, "", false},
    };
    for (const Case& c : cases) {
        // The last case has a null line, which must not reach the trace as a string.
        SCOPED_TRACE(c.line ? c.line : "(null)");
        EXPECT_EQ(CheckTextFormat(c.line, c.conversions), c.ok);
    }
    // A line that does not match is replaced by the fallback, so the caller's arguments are never
    // read with the wrong type.
    EXPECT_STREQ(CheckedTextFormat("%s left", "d", "%d left"), "%d left");
    EXPECT_STREQ(CheckedTextFormat("%d left", "d", "fallback"), "%d left");

    char out[32];
    FormatTextLine(out, sizeof out, "%d of %d left", "dd", "%d/%d", 3, 7);
    EXPECT_STREQ(out, "3 of 7 left");
    // With %s the integer 3 would be read as a pointer. The fallback takes the same two numbers
    // and gives "3/7".
    FormatTextLine(out, sizeof out, "%s of %d left", "dd", "%d/%d", 3, 7);
    EXPECT_STREQ(out, "3/7");
    // A size of 4 leaves room for three characters and the terminating zero.
    FormatTextLine(out, 4, "%d of %d left", "dd", "%d/%d", 3, 7);
    EXPECT_STREQ(out, "3 o");
}

TEST(TextTables, CountEntriesAndResetTheUnitNames)
{
    // The table holds bare pointers and will point at arrays on this stack frame, so its contents
    // are saved and must be put back before the test ends.
    char* saved[TEXT_TABLE_LINES];
    std::memcpy(saved, gTextTables[TEXT_SCENARIO], sizeof saved);
    std::memset(gTextTables[TEXT_SCENARIO], 0, sizeof saved);
    char a[] = "one", b[] = "", c[] = "two";
    gTextTables[TEXT_SCENARIO][0] = a;
    gTextTables[TEXT_SCENARIO][5] = b;
    gTextTables[TEXT_SCENARIO][999] = c;
    // Null and empty entries are skipped without ending the count: "one" in slot 0 and "two" in
    // slot 999 count, the empty text in slot 5 does not.
    EXPECT_EQ(CountTextEntries(TEXT_SCENARIO), 2);
    EXPECT_EQ(CountTextEntries(9), 0);
    EXPECT_EQ(CountTextEntries(-1), 0);
    std::memcpy(gTextTables[TEXT_SCENARIO], saved, sizeof saved);

    ResetScenarioUnitNames();
    const char* first = gTextTables[TEXT_SCENARIO_UNITS][0];
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "dummy");
    ResetScenarioUnitNames(); // frees the old copy (the sanitizer build checks the leak)
    EXPECT_STREQ(gTextTables[TEXT_SCENARIO_UNITS][0], "dummy");
}

TEST(MapNames, ExtensionBecomesMap)
{
    // Only a dot after the last backslash starts an extension, so "maps.old\\desert" is extended
    // and not cut. "desert.map" needs 10 characters and a zero: capacity 11 works, while 10
    // returns 0 and leaves the name alone.
    struct Case {
        const char* name;
        size_t capacity;
        const char* result;
        uint8_t ok;
    };
    const Case cases[] = {
        {"desert.scn", 32, "desert.map", 1}, {"desert", 32, "desert.map", 1},
        {"a.b.c", 32, "a.b.map", 1},         {"maps.old\\desert", 32, "maps.old\\desert.map", 1},
        {"desert", 11, "desert.map", 1}, // exactly fits with its zero
        {"desert", 10, "desert", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The real buffer is larger than the stated capacities, so writing past a capacity would
        // show up in the comparison instead of corrupting the stack.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s", c.name);
        EXPECT_EQ(AddMapExtension(buffer, c.capacity), c.ok);
        EXPECT_STREQ(buffer, c.result);
    }
}

} // namespace

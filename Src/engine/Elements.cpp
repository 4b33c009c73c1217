// The screen element layout. One row per run of elements that share their
// horizontal extent, height, background and alignment, with tops a fixed step
// apart; the table of 271 records is built from the runs at compile time.
#include "engine/Elements.h"

#include <array>

namespace {

// The background part of a ScreenElement, kept as one value so that a row of kRuns names it
// through Fill, Map, Saved or Shape and need not spell out the codes. BuildLayout splits it again
// into the element's code and bankOrColour.
struct Background {
    // Negative values are the ELEMENT_BACK_ codes; 0 and above is an image number, so a zeroed
    // record asks for image 0 of bank 0 and not for an empty background.
    int16_t code;
    // Holds the colour index when code is ELEMENT_BACK_FILL and the shape bank when code is 0 or
    // above; Map and Saved leave it 0.
    uint8_t bank;
};
// The colour travels in the bank member: Fill(7) gives code -1 and bank 7, which ends up as
// bankOrColour 7.
constexpr Background Fill(uint8_t colour)
{
    return {ELEMENT_BACK_FILL, colour};
}
constexpr Background Map()
{
    return {ELEMENT_BACK_MAP, 0};
}
constexpr Background Saved()
{
    return {ELEMENT_BACK_SAVED_SCREEN, 0};
}
// The bank comes first here, while the struct holds the code first: Shape(12, 185) gives code 185
// and bank 12. Both numbers would also fit the other way round, so a swapped pair still builds and
// names a different picture. The code must not be negative, or it reads as one of the other
// backgrounds.
constexpr Background Shape(uint8_t bank, int16_t code)
{
    return {code, bank};
}

// Elements first..last span x1..x2 and y1 + (k - first) * step .. that + height.
struct ElementRun {
    // Both ends belong to the run, and a single element has first equal to last. RunsAreContiguous
    // requires each first to be one more than the last of the row before.
    int first, last;
    // x1 and x2 are both absolute, but the vertical extent is given as a top and a height. The
    // bounds are inclusive, so height is y2 - y1 and the rectangle covers one pixel row more:
    // element 1 has top 2 and height 18, giving rows 2 to 20, which is 19 of them. The step runs
    // from top to top, not from bottom to next top, and has no effect in a run of one.
    int16_t x1, x2, y1, step, height;
    Background back;
    // Alignment and wrapping share the same three bits, so each row uses a single constant.
    // ELEMENT_WRAPPED is 4, which the mask reads as left; combined with ELEMENT_CENTRE it would be
    // 6, and that is no longer the value for centred.
    uint32_t flags;
};

// Rows stand in element order without gaps. To change one element inside a run, split the run and
// recompute y1 of the later part: taking 53 out of 51..55 leaves 51..52 at 126, a row for 53, and
// 54..55 starting at 126 + 3 * 72 = 342. A run of several elements with step 0 puts them all on
// the same rectangle, as with 101 and 102. Rectangles may also coincide or overlap between rows:
// 249 and 250 differ only in height.
constexpr ElementRun kRuns[] = {
    {0, 0, 0, 0, 0, 0, 0, Shape(0, 0), ELEMENT_LEFT},
    {1, 1, 86, 241, 2, 0, 18, Fill(7), ELEMENT_LEFT},
    {2, 2, 86, 712, 2, 0, 18, Fill(7), ELEMENT_CENTRE},
    {3, 3, 570, 712, 2, 0, 18, Fill(7), ELEMENT_RIGHT},
    {4, 4, 86, 241, 576, 0, 18, Fill(7), ELEMENT_CENTRE},
    {5, 5, 242, 569, 576, 0, 18, Fill(7), ELEMENT_CENTRE},
    {6, 6, 570, 712, 576, 0, 18, Fill(7), ELEMENT_CENTRE},
    {7, 7, 86, 712, 576, 0, 18, Fill(7), ELEMENT_CENTRE},
    {8, 8, 20, 334, 43, 0, 299, Map(), ELEMENT_WRAPPED},
    {9, 9, 10, 790, 576, 0, 18, Fill(7), ELEMENT_WRAPPED},
    {10, 10, 560, 600, 2, 0, 18, Fill(7), ELEMENT_RIGHT},
    {11, 11, 127, 259, 126, 0, 15, Saved(), ELEMENT_LEFT},
    {12, 12, 266, 398, 126, 0, 15, Saved(), ELEMENT_LEFT},
    {13, 13, 127, 259, 212, 0, 15, Saved(), ELEMENT_LEFT},
    {14, 14, 266, 398, 212, 0, 15, Saved(), ELEMENT_LEFT},
    {15, 15, 127, 259, 298, 0, 15, Saved(), ELEMENT_LEFT},
    {16, 16, 266, 398, 298, 0, 15, Saved(), ELEMENT_LEFT},
    {17, 17, 127, 259, 384, 0, 15, Saved(), ELEMENT_LEFT},
    {18, 18, 266, 398, 384, 0, 15, Saved(), ELEMENT_LEFT},
    {19, 19, 127, 259, 470, 0, 15, Saved(), ELEMENT_LEFT},
    {20, 20, 266, 398, 470, 0, 15, Saved(), ELEMENT_LEFT},
    {21, 21, 127, 259, 139, 0, 15, Saved(), ELEMENT_LEFT},
    {22, 22, 266, 398, 139, 0, 15, Saved(), ELEMENT_LEFT},
    {23, 23, 127, 259, 225, 0, 15, Saved(), ELEMENT_LEFT},
    {24, 24, 266, 398, 225, 0, 15, Saved(), ELEMENT_LEFT},
    {25, 25, 127, 259, 311, 0, 15, Saved(), ELEMENT_LEFT},
    {26, 26, 266, 398, 311, 0, 15, Saved(), ELEMENT_LEFT},
    {27, 27, 127, 259, 397, 0, 15, Saved(), ELEMENT_LEFT},
    {28, 28, 266, 398, 397, 0, 15, Saved(), ELEMENT_LEFT},
    {29, 29, 127, 259, 483, 0, 15, Saved(), ELEMENT_LEFT},
    {30, 30, 266, 398, 483, 0, 15, Saved(), ELEMENT_LEFT},
    {31, 31, 391, 589, 52, 0, 15, Saved(), ELEMENT_RIGHT},
    {32, 33, 451, 589, 81, 76, 15, Saved(), ELEMENT_LEFT},
    {34, 35, 451, 589, 170, 13, 15, Saved(), ELEMENT_LEFT},
    {36, 36, 422, 444, 78, 0, 15, Saved(), ELEMENT_LEFT},
    {37, 37, 517, 537, 246, 0, 15, Saved(), ELEMENT_CENTRE},
    {38, 38, 561, 581, 246, 0, 15, Saved(), ELEMENT_CENTRE},
    {39, 39, 430, 450, 305, 0, 15, Saved(), ELEMENT_CENTRE},
    {40, 40, 474, 494, 305, 0, 15, Saved(), ELEMENT_CENTRE},
    {41, 41, 517, 537, 305, 0, 15, Saved(), ELEMENT_CENTRE},
    {42, 42, 561, 581, 305, 0, 15, Saved(), ELEMENT_CENTRE},
    {43, 43, 430, 450, 365, 0, 15, Saved(), ELEMENT_CENTRE},
    {44, 44, 469, 499, 365, 0, 15, Saved(), ELEMENT_CENTRE},
    {45, 45, 517, 537, 365, 0, 15, Saved(), ELEMENT_CENTRE},
    {46, 46, 561, 581, 365, 0, 15, Saved(), ELEMENT_CENTRE},
    {47, 47, 430, 450, 420, 0, 15, Saved(), ELEMENT_CENTRE},
    {48, 48, 474, 494, 420, 0, 15, Saved(), ELEMENT_CENTRE},
    {49, 49, 517, 537, 420, 0, 15, Saved(), ELEMENT_CENTRE},
    {50, 50, 561, 581, 420, 0, 15, Saved(), ELEMENT_CENTRE},
    {51, 55, 636, 765, 126, 72, 15, Saved(), ELEMENT_LEFT},
    {56, 56, 636, 765, 487, 0, 15, Saved(), ELEMENT_LEFT},
    {57, 57, 323, 455, 123, 0, 15, Saved(), ELEMENT_LEFT},
    {58, 58, 465, 597, 123, 0, 15, Saved(), ELEMENT_LEFT},
    {59, 59, 323, 455, 211, 0, 15, Saved(), ELEMENT_LEFT},
    {60, 60, 465, 597, 211, 0, 15, Saved(), ELEMENT_LEFT},
    {61, 61, 323, 455, 299, 0, 15, Saved(), ELEMENT_LEFT},
    {62, 62, 465, 597, 299, 0, 15, Saved(), ELEMENT_LEFT},
    {63, 63, 323, 455, 387, 0, 15, Saved(), ELEMENT_LEFT},
    {64, 64, 465, 597, 387, 0, 15, Saved(), ELEMENT_LEFT},
    {65, 65, 323, 455, 475, 0, 15, Saved(), ELEMENT_LEFT},
    {66, 66, 465, 597, 475, 0, 15, Saved(), ELEMENT_LEFT},
    {67, 67, 323, 455, 138, 0, 15, Saved(), ELEMENT_LEFT},
    {68, 68, 465, 597, 138, 0, 15, Saved(), ELEMENT_LEFT},
    {69, 69, 323, 455, 226, 0, 15, Saved(), ELEMENT_LEFT},
    {70, 70, 465, 597, 226, 0, 15, Saved(), ELEMENT_LEFT},
    {71, 71, 323, 455, 314, 0, 15, Saved(), ELEMENT_LEFT},
    {72, 72, 465, 597, 314, 0, 15, Saved(), ELEMENT_LEFT},
    {73, 73, 323, 455, 402, 0, 15, Saved(), ELEMENT_LEFT},
    {74, 74, 465, 597, 402, 0, 15, Saved(), ELEMENT_LEFT},
    {75, 75, 323, 455, 490, 0, 15, Saved(), ELEMENT_LEFT},
    {76, 76, 465, 597, 490, 0, 15, Saved(), ELEMENT_LEFT},
    {77, 80, 154, 292, 165, 15, 15, Saved(), ELEMENT_LEFT},
    {81, 81, 121, 143, 66, 0, 15, Saved(), ELEMENT_LEFT},
    {82, 82, 216, 236, 259, 0, 15, Saved(), ELEMENT_CENTRE},
    {83, 83, 260, 280, 259, 0, 15, Saved(), ELEMENT_CENTRE},
    {84, 84, 129, 149, 318, 0, 15, Saved(), ELEMENT_CENTRE},
    {85, 85, 173, 193, 318, 0, 15, Saved(), ELEMENT_CENTRE},
    {86, 86, 216, 236, 318, 0, 15, Saved(), ELEMENT_CENTRE},
    {87, 87, 260, 280, 318, 0, 15, Saved(), ELEMENT_CENTRE},
    {88, 88, 129, 149, 378, 0, 15, Saved(), ELEMENT_CENTRE},
    {89, 89, 168, 198, 378, 0, 15, Saved(), ELEMENT_CENTRE},
    {90, 90, 216, 236, 378, 0, 15, Saved(), ELEMENT_CENTRE},
    {91, 91, 260, 280, 378, 0, 15, Saved(), ELEMENT_CENTRE},
    {92, 92, 129, 149, 433, 0, 15, Saved(), ELEMENT_CENTRE},
    {93, 93, 173, 193, 433, 0, 15, Saved(), ELEMENT_CENTRE},
    {94, 94, 216, 236, 433, 0, 15, Saved(), ELEMENT_CENTRE},
    {95, 95, 260, 280, 433, 0, 15, Saved(), ELEMENT_CENTRE},
    {96, 96, 205, 510, 43, 0, 15, Saved(), ELEMENT_CENTRE},
    {97, 97, 33, 297, 19, 0, 184, Shape(12, 185), ELEMENT_WRAPPED},
    {98, 99, 85, 110, 479, 69, 20, Shape(12, 185), ELEMENT_CENTRE},
    {100, 100, 44, 320, 2, 0, 15, Shape(12, 185), ELEMENT_LEFT},
    {101, 102, 230, 547, 99, 0, 112, Saved(), ELEMENT_WRAPPED},
    {103, 104, 230, 547, 99, 0, 112, Saved(), ELEMENT_LEFT},
    // The game room's texts repaint from the room's own ground (image 1 of the start
    // file), which holds the wells they print into; the help line keeps the backdrop's
    // top bar.
    {105, 105, 381, 644, 50, 0, 123, Shape(10, 186), ELEMENT_WRAPPED},
    {106, 109, 424, 447, 273, 69, 15, Shape(10, 186), ELEMENT_CENTRE},
    {110, 110, 424, 447, 548, 0, 19, Shape(10, 186), ELEMENT_CENTRE},
    {111, 111, 5, 635, 5, 0, 10, Shape(12, 185), ELEMENT_CENTRE},
    {112, 112, 86, 712, 2, 0, 18, Shape(12, 185), ELEMENT_CENTRE},
    {113, 116, 458, 701, 275, 69, 11, Shape(10, 186), ELEMENT_LEFT},
    {117, 117, 44, 297, 50, 0, 187, Shape(10, 186), ELEMENT_WRAPPED},
    {118, 118, 390, 633, 216, 0, 18, Shape(10, 186), ELEMENT_LEFT},
    {119, 119, 5, 635, 5, 0, 15, Shape(12, 185), ELEMENT_CENTRE},
    {120, 120, 34, 287, 348, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {121, 121, 34, 287, 81, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {122, 122, 331, 728, 81, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {123, 123, 34, 287, 161, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {124, 124, 34, 113, 211, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {125, 125, 118, 204, 211, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {126, 126, 209, 287, 211, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {127, 127, 429, 646, 257, 0, 14, Shape(12, 185), ELEMENT_RIGHT},
    {128, 128, 34, 287, 288, 0, 11, Shape(12, 185), ELEMENT_CENTRE},
    {129, 129, 34, 287, 470, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {130, 130, 34, 287, 410, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {131, 131, 34, 287, 518, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {132, 134, 429, 646, 289, 33, 14, Shape(12, 185), ELEMENT_RIGHT},
    {135, 136, 429, 646, 403, 33, 14, Shape(12, 185), ELEMENT_RIGHT},
    {137, 138, 429, 646, 485, 33, 14, Shape(12, 185), ELEMENT_RIGHT},
    {139, 139, 336, 728, 103, 0, 131, Shape(12, 185), ELEMENT_WRAPPED},
    {140, 140, 34, 287, 104, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {141, 141, 60, 86, 187, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {142, 142, 148, 174, 187, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {143, 143, 235, 261, 187, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {144, 145, 680, 706, 257, 32, 14, Shape(12, 185), ELEMENT_CENTRE},
    {146, 147, 680, 706, 322, 33, 14, Shape(12, 185), ELEMENT_CENTRE},
    {148, 149, 680, 706, 403, 33, 14, Shape(12, 185), ELEMENT_CENTRE},
    {150, 150, 94, 334, 169, 0, 13, Shape(12, 185), ELEMENT_CENTRE},
    {151, 151, 680, 706, 436, 0, 14, Shape(12, 185), ELEMENT_CENTRE},
    {152, 152, 138, 378, 515, 0, 15, Saved(), ELEMENT_CENTRE},
    {153, 153, 272, 580, 212, 0, 10, Shape(12, 185), ELEMENT_CENTRE},
    {154, 154, 23, 617, 217, 0, 7, Shape(12, 185), ELEMENT_CENTRE},
    {155, 155, 23, 405, 423, 0, 8, Shape(12, 185), ELEMENT_RIGHT},
    {156, 156, 52, 582, 16, 0, 7, Shape(6, 36), ELEMENT_CENTRE},
    {157, 157, 77, 342, 59, 0, 7, Shape(6, 39), ELEMENT_CENTRE},
    {158, 159, 77, 342, 401, 37, 7, Shape(6, 39), ELEMENT_RIGHT},
    {160, 171, 77, 342, 89, 25, 7, Shape(6, 39), ELEMENT_RIGHT},
    {172, 172, 176, 642, 214, 0, 13, Saved(), ELEMENT_CENTRE},
    {173, 175, 176, 398, 238, 27, 13, Saved(), ELEMENT_LEFT},
    {176, 178, 405, 552, 238, 27, 13, Saved(), ELEMENT_LEFT},
    {179, 181, 562, 642, 238, 27, 13, Saved(), ELEMENT_RIGHT},
    {182, 182, 176, 642, 319, 0, 13, Saved(), ELEMENT_LEFT},
    {183, 187, 169, 377, 180, 37, 15, Saved(), ELEMENT_LEFT},
    {188, 192, 391, 420, 180, 37, 15, Saved(), ELEMENT_LEFT},
    {193, 197, 435, 653, 180, 37, 15, Saved(), ELEMENT_LEFT},
    {198, 198, 145, 295, 84, 0, 7, Shape(9, 65), ELEMENT_CENTRE},
    {199, 202, 318, 432, 140, 79, 7, Shape(9, 65), ELEMENT_CENTRE},
    {203, 203, 86, 712, 2, 0, 18, Shape(10, 67), ELEMENT_CENTRE},
    {204, 209, 54, 307, 61, 14, 7, Shape(10, 67), ELEMENT_LEFT},
    {210, 211, 54, 307, 143, 30, 7, Shape(10, 67), ELEMENT_LEFT},
    {212, 224, 54, 307, 187, 14, 7, Shape(10, 67), ELEMENT_LEFT},
    {225, 225, 71, 307, 367, 0, 7, Shape(10, 67), ELEMENT_LEFT},
    {226, 230, 54, 307, 381, 14, 7, Shape(10, 67), ELEMENT_LEFT},
    {231, 239, 434, 712, 61, 14, 7, Shape(10, 67), ELEMENT_LEFT},
    {240, 242, 434, 712, 201, 14, 7, Shape(10, 67), ELEMENT_LEFT},
    {243, 244, 434, 712, 244, 15, 7, Shape(10, 67), ELEMENT_LEFT},
    {245, 245, 248, 289, 114, 0, 13, Saved(), ELEMENT_CENTRE},
    {246, 247, 479, 522, 73, 17, 13, Saved(), ELEMENT_LEFT},
    {248, 248, 492, 514, 135, 0, 13, Saved(), ELEMENT_CENTRE},
    {249, 249, 492, 514, 437, 0, 14, Saved(), ELEMENT_CENTRE},
    {250, 250, 492, 514, 437, 0, 11, Saved(), ELEMENT_CENTRE},
    {251, 255, 274, 290, 182, 68, 14, Saved(), ELEMENT_CENTRE},
    {256, 257, 514, 577, 76, 17, 12, Saved(), ELEMENT_LEFT},
    {258, 258, 289, 514, 128, 0, 40, Saved(), ELEMENT_WRAPPED},
    {259, 260, 215, 366, 207, 35, 19, Saved(), ELEMENT_CENTRE},
    {261, 262, 426, 577, 207, 35, 19, Saved(), ELEMENT_CENTRE},
    {263, 267, 0, 1, 0, 0, 1, Saved(), ELEMENT_LEFT},
    {268, 268, 0, 1, 0, 0, 1, Map(), ELEMENT_CENTRE},
    {269, 269, 224, 561, 211, 0, 99, Shape(15, 260), ELEMENT_WRAPPED},
    {270, 270, 400, 750, 119, 0, 381, Shape(12, 185), ELEMENT_WRAPPED},
};

// Expands each run into one record per element. It is evaluated during the build to initialise
// kScreenElementLayout, so an element number beyond the table stops the build instead of writing
// past the array.
constexpr std::array<ScreenElement, SCREEN_ELEMENT_COUNT> BuildLayout()
{
    // Starts with every record zeroed; an element that no run covered would keep these zeros
    // without any message, which is what RunsAreContiguous rules out.
    std::array<ScreenElement, SCREEN_ELEMENT_COUNT> table{};
    for (const ElementRun& run : kRuns) {
        for (int k = run.first; k <= run.last; ++k) {
            // For element 79 in the run 77..80, the top is 165 + 2 * 15 = 195 and the bottom 195 +
            // 15 = 210. Element 80 then starts at 210, so with a step equal to the height
            // neighbours share one pixel row.
            const int top = run.y1 + (k - run.first) * run.step;
            // The values follow ScreenElement's order x1, y1, x2, y2, whereas a run lists x1, x2,
            // y1. The casts are needed because top is an int and brace initialisation refuses to
            // narrow it to int16_t silently.
            table[k] =
                ScreenElement{run.x1,        int16_t(top),  run.x2,   int16_t(top + run.height),
                              run.back.code, run.back.bank, run.flags};
        }
    }
    return table;
}

// The runs cover every element once, in order.
constexpr bool RunsAreContiguous()
{
    // The element number the coming row has to start with; after the row 32..33 it is 34.
    int next = 0;
    for (const ElementRun& run : kRuns) {
        // The first test catches gaps, repeats and rows out of order. The second catches a row
        // such as 5..4, which would yield no element and yet leave next at 5, so the following row
        // would still seem to fit.
        if (run.first != next || run.last < run.first) return false;
        next = run.last + 1;
    }
    // The last row ends at 270, which makes next 271. A smaller result would mean zeroed records
    // at the end, a larger one elements outside the table.
    return next == SCREEN_ELEMENT_COUNT;
}
// Adding or removing elements therefore means changing the rows and SCREEN_ELEMENT_COUNT together,
// or the build stops here.
static_assert(RunsAreContiguous());

} // namespace

// Stands outside the unnamed namespace because the header declares it extern for other modules;
// that earlier declaration also gives this constant external linkage.
constexpr std::array<ScreenElement, SCREEN_ELEMENT_COUNT> kScreenElementLayout = BuildLayout();

// Initialised from a constant, so the table is already filled before any start-up code of other
// modules runs. Later changes to it last until they are overwritten or ResetScreenElements is
// called.
std::array<ScreenElement, SCREEN_ELEMENT_COUNT> gScreenElements = kScreenElementLayout;

// Moves only the rectangle: background and flags stay, so a moved 268 still repaints from the map
// and 263 to 267 from the saved screen. It draws nothing itself, and it accepts every element, not
// just the spare ones.
void SetScreenElementRect(int element, int x1, int y1, int x2, int y2)
{
    // Must come before the indexing, since std::array's operator[] does no range check and -1
    // would turn into a huge size_t.
    if (!IsScreenElement(element)) return;
    ScreenElement& e = gScreenElements[size_t(element)];
    // The coordinates are stored as given, neither sorted nor clipped to the screen, and narrowed
    // to 16 bits. A negative one is kept and marks the element as never printed into.
    e.x1 = int16_t(x1);
    e.y1 = int16_t(y1);
    e.x2 = int16_t(x2);
    e.y2 = int16_t(y2);
}

// Undoes every change to the live table at once, including any written to gScreenElements
// directly; a screen that wants just one element back has to set that rectangle itself.
void ResetScreenElements()
{
    // Copies all 271 records into the existing array, so references to its elements stay valid and
    // see the layout's values again.
    gScreenElements = kScreenElementLayout;
}

// Screen elements: the fixed rectangles of the 800 × 600 screen that most text is
// printed into. Each knows how to repaint its background and how to align its text.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int SCREEN_ELEMENT_COUNT = 271;

// Background codes; 0 and above is a shape image through the element's bank, and
// any other negative code means no background.
constexpr int16_t ELEMENT_BACK_FILL = -1;         // bankOrColour is the text colour index
constexpr int16_t ELEMENT_BACK_MAP = -2;          // the map surface under the element
constexpr int16_t ELEMENT_BACK_SAVED_SCREEN = -3; // gSavedScreenSurface

// flags & ELEMENT_ALIGN_MASK: 2 centred, 3 right-aligned, anything else left.
constexpr uint32_t ELEMENT_ALIGN_MASK = 0x7;
constexpr uint32_t ELEMENT_LEFT = 1;
constexpr uint32_t ELEMENT_CENTRE = 2;
constexpr uint32_t ELEMENT_RIGHT = 3;
// Word-wrapped multi-line text inside the rectangle, left-aligned.
constexpr uint32_t ELEMENT_WRAPPED = 0x4;

#pragma pack(push, 1)
struct ScreenElement {
    int16_t x1, y1, x2, y2; // 0  inclusive; a negative coordinate: never printed into
    int16_t code;           // 8  background, see ELEMENT_BACK_*
    uint8_t bankOrColour;   // 10 shape bank for a picture, text colour for a fill
    uint32_t flags;         // 11 alignment and ELEMENT_WRAPPED
};
#pragma pack(pop)
static_assert(sizeof(ScreenElement) == 15);
static_assert(offsetof(ScreenElement, code) == 8);
static_assert(offsetof(ScreenElement, bankOrColour) == 10);
static_assert(offsetof(ScreenElement, flags) == 11);

// The layout as the screens were drawn for.
extern const std::array<ScreenElement, SCREEN_ELEMENT_COUNT> kScreenElementLayout;

// The live table, a copy of the layout. Screens move a few spare elements (263 to
// 268) onto a button to repaint the backdrop under it, so it is not constant.
extern std::array<ScreenElement, SCREEN_ELEMENT_COUNT> gScreenElements;

// Gives an element a new rectangle (inclusive); elements outside 0..270 are left alone.
void SetScreenElementRect(int element, int x1, int y1, int x2, int y2);
// Puts every element back to its layout.
void ResetScreenElements();

inline bool IsScreenElement(int element)
{
    return element >= 0 && element < SCREEN_ELEMENT_COUNT;
}

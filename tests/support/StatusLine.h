// What the main map's status line shows, for the walks that read it.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/HexDraw.h"
#include "engine/TextDraw.h"
#include "shell/Mainscrn.h"

// The status line's middle element, where the hex name and the keys' notices stand.
constexpr int STATUS_MIDDLE_ELEMENT = 2;

// Whether the status line's middle shows exactly this text: printing it again over
// what is there changes no pixel.
inline bool StatusMiddleShows(const char* text)
{
    const ScreenElement e = gScreenElements[STATUS_MIDDLE_ELEMENT];
    std::vector<uint16_t> before;
    for (int y = e.y1; y <= e.y2; ++y)
        for (int x = e.x1; x <= e.x2 + 1; ++x)
            before.push_back(gBackSurface->row(y)[x]);
    PrintInElement(STATUS_MIDDLE_ELEMENT, " %s", text);
    size_t i = 0;
    bool same = true;
    for (int y = e.y1; y <= e.y2; ++y)
        for (int x = e.x1; x <= e.x2 + 1; ++x)
            same = same && gBackSurface->row(y)[x] == before[i++];
    return same;
}

// Checks that the status line names the map's hex under this screen point; `where` says
// which moment of the walk it is.
inline void ExpectStatusNamesHexAt(int sx, int sy, const char* where)
{
    SCOPED_TRACE(where);
    int x = -1, y = -1;
    ASSERT_TRUE(ScreenToHex(sx, sy, x, y));
    EXPECT_EQ(gStatusLineHexX, x);
    EXPECT_EQ(gStatusLineHexY, y);
}

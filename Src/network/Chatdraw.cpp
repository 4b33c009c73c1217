// The chat lines as both chats draw them, and the map screen's chat window: the lines
// drawn into the keyed chat surface, which is copied over the map at the window's place
// while the window is open.
#include <cstdio>
#include <string>

#include "engine/Draw.h"
#include "engine/Shape.h"
#include "engine/TextDraw.h"
#include "network/Mplay.h"
#include "shell/Chat.h"

namespace {

constexpr int CHAT_WINDOW_X = 20, CHAT_WINDOW_Y = 43;
constexpr int CHAT_WINDOW_WIDTH = 420, CHAT_WINDOW_HEIGHT = 200;
constexpr int OUTLINE_COLOUR = 7;
// A line from no player slot (a joiner's own line before the host's table names its
// slot, a slot out of range from a peer) is drawn without a name in this colour.
constexpr int NO_SENDER_COLOUR = 13;
constexpr int kOutline[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

} // namespace

void DrawChatLines(const SurfaceView& area, int maxLines, bool withNames)
{
    const int first = gChatOffset < 0 ? 0 : gChatOffset;
    int y = 0;
    for (int i = first; i < gChatIx && i < CHAT_LINE_COUNT && i < first + maxLines; ++i) {
        const ChatLine& line = gChatLines[i];
        const int sender = ChatLineSender(line);
        const bool player = sender >= 0 && sender < NET_SLOTS;
        char text[CHAT_LINE_TEXT + PLAYER_NAME_SIZE + 4];
        if (player && withNames)
            std::snprintf(text, sizeof text, "<%s> %s", gMultiPlayerTable[sender].name, line.text);
        else
            std::snprintf(text, sizeof text, "%s", line.text);
        // A line is placed below the one before while it fits; a word too long for a
        // row of its own goes on below rather than being cut at the edge.
        if (y + TEXT_LINE_HEIGHT > area.bottom - area.top + 1) break;
        const std::string broken = BreakOverlongWords(text, area.right - area.left + 1);
        SetTextColour(OUTLINE_COLOUR);
        for (const auto& d : kOutline)
            DrawTextInRect(d[0], y + d[1], broken.c_str(), &area, TEXT_FORMAT_LEFT);
        SetTextColour(player ? gChatColours[sender] : NO_SENDER_COLOUR);
        const int lines = DrawTextInRect(0, y, broken.c_str(), &area, TEXT_FORMAT_LEFT);
        y += (lines > 0 ? lines : 1) * TEXT_LINE_HEIGHT;
    }
    SetTextColour(0);
}

void DrawChatWindow()
{
    if (!gChatSurface) return;
    FillSurface(gChatSurface, gColourKey);
    const SurfaceView area{1, 1, CHAT_WINDOW_WIDTH - 2, CHAT_WINDOW_HEIGHT - 2, gChatSurface};
    DrawChatLines(area, CHAT_WINDOW_LINES, true);
}

void BlitChatWindow()
{
    if (!gChatSurface) return;
    PixelRect source{0, 0, CHAT_WINDOW_WIDTH, CHAT_WINDOW_HEIGHT};
    BltToBackClipped(CHAT_WINDOW_X, CHAT_WINDOW_Y, gChatSurface, &source, nullptr,
                     BLT_WAIT | BLT_KEYSRC);
    AddDirtyRect(CHAT_WINDOW_X, CHAT_WINDOW_Y, CHAT_WINDOW_X + CHAT_WINDOW_WIDTH,
                 CHAT_WINDOW_Y + CHAT_WINDOW_HEIGHT);
}

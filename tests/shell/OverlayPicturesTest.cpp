// Covers Src/engine/Modal.cpp over Src/shell/Mainmenu.cpp.
// The overlays as a player sees them over the start menu: a two-line message box, the
// yes/no prompt and the name entry with a name typed, each kept as a picture, each in
// its place, and the start menu whole again once each has closed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "platform/Surface.h"
#include "shell/Kolvar97.h"
#include "shell/Mainmenu.h"
#include "support/HeadlessPlayer.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"

namespace {

uint16_t Pixel(int x, int y)
{
    return gBackSurface->row(y)[x];
}

struct Rect {
    int left, top, right, bottom; // inclusive
};

// Pixels of the rectangle that differ from the same pixels of a kept screen.
int ChangedIn(const std::vector<uint16_t>& kept, const Rect& r)
{
    const int pitch = gBackSurface->pitch / 2;
    int n = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (Pixel(x, y) != kept[size_t(y) * size_t(pitch) + size_t(x)]) ++n;
    return n;
}

int Red(uint16_t p)
{
    return (p >> 11) << 3;
}
int Green(uint16_t p)
{
    return ((p >> 5) & 63) << 2;
}
int Blue(uint16_t p)
{
    return (p & 31) << 3;
}

void Keep(const std::string& folder, const std::string& name)
{
    DrawCursorOverlay();
    EXPECT_TRUE(WriteScreenPng(folder + name + ".png"));
    RestoreCursorOverlay();
}

constexpr const char* kTwoLines =
    "Reinforcements have reached the northern bridge.\nThe enemy is falling back.";

// Where the overlays sit: the prompt's panel at (194, 184), 400 x 144; its Cancel
// button at (540, 287)-(565, 322); the name line at (234, 234)-(581, 254).
constexpr Rect PROMPT{194, 184, 593, 327};
constexpr Rect NAME_LINE{234, 234, 581, 254};
constexpr int CANCEL_X = 552, CANCEL_Y = 304;

} // namespace

TEST(OverlayPictures, MessageBoxPromptAndNameEntryOverTheStartMenu)
{
    HeadlessPlayer player(TestName());
    const std::string folder = player.artefacts();
    std::vector<uint16_t> menu;
    MessageBoxRect box{};
    bool promptShown = false, nameShown = false;
    int promptAnswer = -1;

    // Inside the prompt's and the entry's own loops the script does not run: the
    // pictures and the answers are given from the frames they present.
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        // The prompt's first frame may still be the menu; its picture is kept once the
        // panel covers its place.
        if (gGameMode == MODE_PROMPT && !promptShown && ChangedIn(menu, PROMPT) > 400 * 144 / 2) {
            promptShown = true;
            Keep(folder, "prompt");
            // The menu is untouched beside the panel.
            EXPECT_EQ(ChangedIn(menu, {0, 0, 799, PROMPT.top - 1}), 0);
            w.PushClick(CANCEL_X, CANCEL_Y);
        }
        if (gGameMode == MODE_TEXT_ENTRY && !nameShown &&
            std::strcmp(gTextEntryBuffer, "Ada Lind") == 0) {
            nameShown = true;
            Keep(folder, "name-entry");
            // The typed name is printed in the name line.
            EXPECT_GT(ChangedIn(menu, NAME_LINE), 40);
            w.PushKey(KEY_RETURN);
        }
    });

    player.Wait(2)
        .Do([&] {
            ASSERT_EQ(gGameMode, MODE_START_MENU);
            menu = gBackSurface->pixels;
            ShowMessage(kTwoLines);
            box = gMessageBoxRect;
        })
        .Wait(2)
        .Capture("message-box")
        .Do([&] {
            EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
            // Centred on (400, 300), the two lines with 10 px round them.
            EXPECT_NEAR((box.left + box.right) / 2, 400, 2);
            EXPECT_NEAR((box.top + box.bottom) / 2, 300, 2);
            const int height = box.bottom - box.top;
            EXPECT_GT(height, 20 + 2 * 12);
            EXPECT_LT(height, 20 + 2 * 20);
            EXPECT_GT(box.right - box.left, 250);
            // The gold rivet at the corner, the translucent ground inside, the menu
            // outside.
            const uint16_t rivet = Pixel(box.left + 3, box.top + 3);
            EXPECT_GT(Red(rivet), 150);
            EXPECT_GT(Red(rivet), Blue(rivet) + 60);
            EXPECT_GT(ChangedIn(menu, {box.left + 6, box.top + 6, box.right - 6, box.bottom - 6}),
                      (box.right - box.left - 12) * (box.bottom - box.top - 12) * 3 / 4);
            EXPECT_EQ(ChangedIn(menu, {0, 0, 799, box.top - 1}), 0);
            EXPECT_EQ(ChangedIn(menu, {0, box.bottom + 1, 799, 599}), 0);
            // White text on the ground: both lines have ink.
            int inkTop = 0, inkBottom = 0;
            const int middle = (box.top + box.bottom) / 2;
            for (int y = box.top + 10; y < box.bottom - 10; ++y)
                for (int x = box.left + 10; x < box.right - 10; ++x) {
                    const uint16_t p = Pixel(x, y);
                    if (Red(p) > 240 && Green(p) > 240 && Blue(p) > 240)
                        ++(y < middle ? inkTop : inkBottom);
                }
            EXPECT_GT(inkTop, 50);
            EXPECT_GT(inkBottom, 50);
        })
        .Click(700, 40)
        .Wait(2)
        .Do([&] {
            EXPECT_EQ(gGameMode, MODE_START_MENU);
            EXPECT_EQ(ChangedIn(menu, {box.left, box.top, box.right, box.bottom}), 0);
        })
        // The prompt and the entry return to the screen under them without drawing it:
        // their callers ask for the redraw, as the start menu's own callers do.
        .Do([&] {
            promptAnswer = AskYesNo("Leave the battle and return to the start menu?", 1);
            InvalidateScreen(1);
        })
        .Wait(2)
        .Do([&] {
            EXPECT_TRUE(promptShown);
            EXPECT_EQ(promptAnswer, 0);
            EXPECT_EQ(gGameMode, MODE_START_MENU);
            EXPECT_EQ(ChangedIn(menu, PROMPT), 0);
        })
        .Do([&] {
            player.platform().window.PushText("Ada Lind");
            EnterPlayerName(0);
            InvalidateScreen(1);
        })
        .Wait(2)
        .Do([&] {
            EXPECT_TRUE(nameShown);
            EXPECT_STREQ(gEmailGameInfo.names[0], "Ada Lind");
            EXPECT_EQ(gGameMode, MODE_START_MENU);
            EXPECT_EQ(ChangedIn(menu, {0, 0, 799, 599}), 0);
        });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
}

// The SDL display and window layers under SDL's dummy video driver, and the pure
// window-to-screen mapping they share.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Platform.h"
#include "platform/sdl/SdlVideo.h"
#include "support/SdlDummy.h"

namespace {

// Checks the arithmetic that places an 800x600 frame in a window, the scaler that fills the placed
// rectangle, and the window layer that turns SDL events into game messages. ComputePresentRect
// yields the rectangle and both pointer mappings take it, so picture and pointer agree as long as
// they use the same one. The scaler's partial draws are compared with a whole draw, which serves
// as the reference. Tests on the SdlDummy fixture push SDL events and take the results with Next
// in the order they were queued. The start-up test changes the process environment and puts it
// back.
struct PresentCase {
    int windowW, windowH;
    PresentRect expected;
    const char* why;
};

TEST(PresentRectangle, TheLargestRectangleOfTheFramesShapeCentred)
{
    // The smaller of width / 800 and height / 600 sets the scale, and fractions are dropped. For
    // 1000x500 the height decides: 500 * 800 / 600 gives 666, and (1000 - 666) / 2 leaves 167 on
    // the left.
    const PresentCase cases[] = {
        {800, 600, {0, 0, 800, 600}, "the frame's own size"},
        {1024, 768, {0, 0, 1024, 768}, "the same shape fills the window"},
        {1600, 1200, {0, 0, 1600, 1200}, "twice"},
        {1920, 1080, {240, 0, 1440, 1080}, "1.8 times on 1080 lines"},
        {2560, 1440, {320, 0, 1920, 1440}, "2.4 times on 1440 lines"},
        {3840, 2160, {480, 0, 2880, 2160}, "3.6 times on 2160 lines"},
        {1920, 1200, {160, 0, 1600, 1200}, "1200 lines: twice, bars left and right"},
        {640, 480, {0, 0, 640, 480}, "smaller, same shape"},
        {400, 600, {0, 150, 400, 300}, "narrow: the width decides"},
        {1000, 500, {167, 0, 666, 500}, "low: the height decides"},
        {0, 0, {0, 0, 0, 0}, "no window area"},
    };
    for (const PresentCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ComputePresentRect(c.windowW, c.windowH), c.expected);
    }
}

// wx and wy count from the window's corner, bars included, while expected is in frame pixels,
// 0..799 by 0..599.
struct MouseCase {
    int windowW, windowH;
    int wx, wy;
    ScreenPoint expected;
    const char* why;
};

TEST(PresentRectangle, MouseMapsIntoTheScreenAndReachesItsEdges)
{
    // The centre of the window pixel decides, not its left edge. At 1.28 times, pixel 19 has its
    // centre at 19.5 / 1.28 = 15.2 and so maps to 15, where 19 / 1.28 = 14.8 would give 14.
    // Positions in the bars clamp to the nearest edge.
    const MouseCase cases[] = {
        {1920, 1080, 240, 0, {0, 0}, "1.8 times: the picture's first pixel"},
        {1920, 1080, 100, 540, {0, 300}, "1.8 times: the left bar counts as the edge"},
        {1920, 1080, 1679, 1079, {799, 599}, "1.8 times: the picture's last pixel"},
        {1920, 1080, 1680, 10, {799, 5}, "1.8 times: the right bar"},
        {1920, 1080, 960, 540, {400, 300}, "1.8 times: the centre"},
        {1920, 1080, 241, 1, {0, 0}, "1.8 times: still the first frame pixel"},
        {1920, 1080, 242, 2, {1, 1}, "1.8 times: the next one"},
        {1024, 768, 1022, 766, {798, 598}, "1.28 times: the frame pixel under its centre"},
        {1024, 768, 19, 19, {15, 15}, "1.28 times: 19 is mostly frame pixel 15"},
        {1024, 768, 1023, 767, {799, 599}, "1.28 times: the last pixel"},
        {1600, 1200, 1, 1, {0, 0}, "scale 2: a block of four"},
        {1600, 1200, 2, 3, {1, 1}, "scale 2: the next block"},
        {1600, 1200, 1599, 1199, {799, 599}, "scale 2: the last pixel"},
        {640, 480, 639, 479, {799, 599}, "smaller window: the last pixel still reaches 799"},
        {640, 480, 638, 478, {798, 598}, "smaller window: the frame pixel under its centre"},
        {640, 480, 0, 0, {0, 0}, "smaller window: the first pixel"},
        {1000, 500, 166, 250, {0, 300}, "left of an aspect fit"},
        {1000, 500, 832, 499, {799, 599}, "an aspect fit's last pixel"},
        {1000, 500, 900, 10, {799, 12}, "right of an aspect fit"},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.why);
        const PresentRect present = ComputePresentRect(c.windowW, c.windowH);
        EXPECT_EQ(MapWindowToScreen(c.wx, c.wy, present), c.expected);
    }
}

TEST(PresentRectangle, PlacingThePointerComesBackToTheSamePixel)
{
    // No window here is smaller than the frame: below that size several frame pixels share one
    // window pixel and the way back cannot be exact. At 1.8 times, frame pixel 1 must go to window
    // pixel 2, because window pixel 1, the rounded-down 1.8, maps back to frame pixel 0.
    for (auto [w, h] : {std::pair{800, 600},
                        {1024, 768},
                        {1600, 1200},
                        {1920, 1080},
                        {2560, 1440},
                        {3840, 2160}}) {
        SCOPED_TRACE(w);
        const PresentRect present = ComputePresentRect(w, h);
        for (int y = 0; y < 600; y += 7)
            for (int x = 0; x < 800; x += 3) {
                const ScreenPoint win = MapScreenToWindow(x, y, present);
                ASSERT_EQ(MapWindowToScreen(win.x, win.y, present), (ScreenPoint{x, y}));
            }
    }
    // 400 * 1.8 = 720, plus the left bar of 240, is 960; 300 * 1.8 = 540 with no bar above.
    EXPECT_EQ(MapScreenToWindow(400, 300, ComputePresentRect(1920, 1080)), (ScreenPoint{960, 540}));
}

// Five frame pixels shown on nine window pixels (1.8 times), worked out in ninths of a
// frame pixel: window pixel o covers 5o .. 5o + 5, frame pixel a covers 9a .. 9a + 9.
TEST(ScaledPicture, EachWindowPixelTakesTheFramePixelsItCovers)
{
    // Each step names the first frame pixel and its share in 256ths; the rest goes to the next
    // pixel. Window pixel 1 covers ninths 5 to 10, four of them in frame pixel 0, so its weight is
    // 256 * 4 / 5 = 204.8, rounded to 205.
    const std::vector<ScaleStep> fifths = {{0, 256}, {0, 205}, {1, 256}, {1, 154}, {2, 256},
                                           {2, 102}, {3, 256}, {3, 51},  {4, 256}};
    EXPECT_EQ(ComputeScaleSteps(5, 9), fifths);
    // 800 to 1440 is the same pattern over and over.
    const std::vector<ScaleStep> wide = ComputeScaleSteps(800, 1440);
    ASSERT_EQ(wide.size(), 1440u);
    for (int o = 0; o < 1440; ++o) {
        // Every nine window pixels use up five frame pixels, so window pixel 10 repeats entry 1
        // with its first pixel moved on by 5: {5, 205}.
        const ScaleStep& f = fifths[size_t(o % 9)];
        ASSERT_EQ(wide[size_t(o)], (ScaleStep{f.first + 5 * (o / 9), f.weight})) << o;
    }
    EXPECT_EQ(ComputeScaleSteps(2, 4),
              (std::vector<ScaleStep>{{0, 256}, {0, 256}, {1, 256}, {1, 256}}))
        << "twice: blocks, nothing mixed";
    // The centre of window pixel 0 falls at 1.0, on the border between frame pixels 0 and 1, and
    // the border counts as pixel 1. Nothing is averaged when reducing.
    EXPECT_EQ(ComputeScaleSteps(4, 2), (std::vector<ScaleStep>{{1, 256}, {3, 256}}))
        << "reduced: the pixel under each centre";
}

// A frame of one-pixel checks of red and blue: the finest detail there is.
void FillChecks(Surface& frame)
{
    // An even x + y gives red and an odd one blue, so each pixel differs from its direct
    // neighbours and any mixing shows in the colour.
    frame.Allocate(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            frame.row(y)[x] = ((x + y) & 1) ? 0x001F : 0xF800;
}

TEST(ScaledPicture, SharpAtOnePointEightTimes)
{
    Surface frame;
    FillChecks(frame);
    ScaledPicture picture;
    picture.Resize(800, 600, 1440, 1080);
    // Update returns the part of the window picture it redrew, which for a whole frame is the
    // whole picture.
    EXPECT_EQ(picture.Update(frame.pixels.data(), 800, {0, 0, 800, 600}),
              (PixelRect{0, 0, 1440, 1080}));
    auto at = [&](int x, int y) { return picture.pixels[size_t(y) * 1440 + size_t(x)]; };
    // Every frame pixel keeps a window pixel of exactly its colour, where the pointer
    // is put for it: blurred, no one-pixel check would.
    const PresentRect present{0, 0, 1440, 1080};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const ScreenPoint w = MapScreenToWindow(x, y, present);
            ASSERT_EQ(at(w.x, w.y), ((x + y) & 1) ? 0x0000FFu : 0xFF0000u) << x << "," << y;
        }
    // Window pixel 1 of row 0 is four fifths red, one fifth blue: 255 * 205 / 256 and
    // 255 * 51 / 256.
    EXPECT_EQ(at(1, 0), 0xCC0032u);
}

TEST(ScaledPicture, AChangedRectangleDrawsWhatAWholeDrawWould)
{
    Surface before, after;
    FillChecks(before);
    // Two opposite corners, a small block inside, one full row and one full column: the edges are
    // where a redrawn area could come out too small or run past the picture.
    const PixelRect changes[] = {{0, 0, 1, 1},
                                 {799, 599, 800, 600},
                                 {123, 45, 130, 50},
                                 {0, 300, 800, 301},
                                 {401, 0, 402, 600}};
    for (const PixelRect& c : changes) {
        SCOPED_TRACE(c.left * 1000 + c.top);
        after = before;
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                after.row(y)[x] = 0x07E0;
        // The green written above occurs nowhere in the checks, so every pixel inside the
        // rectangle really changes.
        ScaledPicture part, whole;
        part.Resize(800, 600, 1440, 1080);
        whole.Resize(800, 600, 1440, 1080);
        // The first Update lays down the old picture and the second is told only about c, yet it
        // must also redraw window pixels that mix c with its neighbours. With column 401 changed,
        // window column 721 starts in frame column 400 but takes a fifth of its colour from 401.
        part.Update(before.pixels.data(), 800, {0, 0, 800, 600});
        part.Update(after.pixels.data(), 800, c);
        whole.Update(after.pixels.data(), 800, {0, 0, 800, 600});
        ASSERT_EQ(part.pixels, whole.pixels);
    }
}

// The display draws straight into its locked texture, whose rows are the whole
// picture's width apart however narrow the rectangle: each row lands at its own
// offset and nothing beside the rectangle is touched.
TEST(ScaledPicture, DrawsIntoRowsWiderThanTheRectangle)
{
    Surface frame;
    FillChecks(frame);
    // The checks repeat every two pixels, so a draw shifted by two would look right; scattered
    // green pixels break the pattern. Row 114 has its one at 114 * 7 = 798, inside the second
    // rectangle below.
    for (int y = 0; y < 600; y += 3)
        frame.row(y)[(y * 7) % 800] = 0x07E0;
    ScaledPicture whole, part;
    whole.Resize(800, 600, 1440, 1080);
    part.Resize(800, 600, 1440, 1080);
    whole.Update(frame.pixels.data(), 800, {0, 0, 800, 600});
    for (const PixelRect c : {PixelRect{123, 45, 130, 50}, PixelRect{797, 0, 800, 600}}) {
        // Reach turns the changed frame rectangle into the window rectangle to draw. Draw puts
        // that rectangle's top left at the start of the buffer, so the comparison adds r.left and
        // r.top only on the whole picture's side.
        const PixelRect r = part.Reach(c);
        ASSERT_GT(r.Width(), 0);
        const int pitch = 1440;
        const uint32_t untouched = 0xDEADBEEF;
        // The extra row at the end catches a draw that runs too far down, and the columns from
        // r.Width() to the pitch catch one that spills sideways.
        std::vector<uint32_t> rows(size_t(pitch) * size_t(r.Height() + 1), untouched);
        part.Draw(frame.pixels.data(), 800, r, rows.data(), pitch);
        for (int y = 0; y <= r.Height(); ++y)
            for (int x = 0; x < pitch; ++x) {
                const uint32_t got = rows[size_t(y) * size_t(pitch) + size_t(x)];
                if (y < r.Height() && x < r.Width())
                    ASSERT_EQ(got, whole.pixels[size_t(r.top + y) * 1440 + size_t(r.left + x)])
                        << x << "," << y;
                else
                    ASSERT_EQ(got, untouched) << x << "," << y;
            }
    }
}

// An empty SDL_VIDEODRIVER names no driver: with no display to be had the window does
// not open, exactly as when the variable is unset, so the game stops instead of
// running unseen.
TEST(SdlWindowStart, AnEmptyDriverNameWithoutADisplayOpensNoWindow)
{
    const char* kVars[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    // The values are copied because a pointer from getenv may stop being valid once the
    // environment changes. had keeps a variable that was unset apart from one that was set but
    // empty.
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(kVars[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    setenv("SDL_VIDEODRIVER", "", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    {
        // The checks in this block do not end the test when they fail, so the environment is put
        // back either way. Destroy is called even though Create failed, and has to cope with that.
        PlatformSet set = CreateSdlPlatformSet();
        EXPECT_FALSE(set.window->Create("Varnholt", 800, 600));
        EXPECT_FALSE(set.window->HasFocus());
        set.window->Destroy();
    }
    // SDL is shut down after the set is gone and before the variables return, so that a later
    // start reads the restored driver name.
    SDL_Quit();
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(kVars[i], saved[i].c_str(), 1);
        else
            unsetenv(kVars[i]);
    }
}

TEST_F(SdlDummy, ARestEndsOnInputOrAWakeFromAnotherThread)
{
    WindowSystem* window = set->window.get();
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.windowID = SDL_GetWindowID(SdlMainWindow());
    k.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&k);
    // WaitMessage only reports the key and leaves it queued, so Next can still take it.
    EXPECT_TRUE(window->WaitMessage(60'000)) << "input that waits ends the rest";
    WindowMessage m;
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.key, 'a');

    // Without the wake the rest would last its whole minute.
    const Uint64 start = SDL_GetTicks64();
    // The wake comes from a second thread about 20 ms later. Should it arrive before the wait
    // begins, it still has to end that wait. The join keeps the thread from outliving the window
    // it points to.
    std::thread waker([window] {
        SDL_Delay(20);
        window->Wake();
    });
    EXPECT_FALSE(window->WaitMessage(60'000));
    waker.join();
    // Half the timeout is a wide margin for a slow machine, yet a wake that was lost would still
    // fail here.
    EXPECT_LT(SDL_GetTicks64() - start, 30'000u);
    EXPECT_FALSE(Next(m)) << "a wake brings no message";
}

TEST_F(SdlDummy, MouseMessagesAreInScreenPixels)
{
    const PresentRect present = SdlCurrentPresentRect();
    SDL_Window* window = SdlMainWindow();
    ASSERT_NE(window, nullptr);

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    // Alone, this motion would map to (799, 0); the 599 expected below shows that the second one
    // was reported instead.
    e.motion.x = present.x + present.w - 1;
    e.motion.y = present.y;
    SDL_PushEvent(&e);
    // A second motion before anything is taken replaces the first.
    e.motion.x = present.x + present.w + 5;
    e.motion.y = present.y + present.h + 5;
    SDL_PushEvent(&e);

    WindowMessage m;
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.type, WM_MOUSE_MOVE);
    EXPECT_EQ(m.x, 799) << "beyond the picture clamps to its edge";
    EXPECT_EQ(m.y, 599);
    EXPECT_FALSE(Next(m));

    // A press somewhere else brings its own move first; one where the pointer already
    // is does not.
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = e.motion.windowID;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.x = present.x;
    b.button.y = present.y;
    SDL_PushEvent(&b);
    // The same event is reused with its position unchanged, so the right button's release needs no
    // move ahead of it.
    b.type = SDL_MOUSEBUTTONUP;
    b.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&b);

    const WindowMessageType expected[] = {WM_MOUSE_MOVE, WM_LEFT_DOWN, WM_RIGHT_UP};
    for (WindowMessageType type : expected) {
        ASSERT_TRUE(Next(m));
        EXPECT_EQ(m.type, type);
        EXPECT_EQ(m.x, 0);
        EXPECT_EQ(m.y, 0);
    }
    EXPECT_FALSE(Next(m));
}

TEST_F(SdlDummy, KeysTextFocusAndClose)
{
    SDL_Window* window = SdlMainWindow();
    const Uint32 id = SDL_GetWindowID(window);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.windowID = id;
    k.key.keysym.sym = SDLK_q;
    k.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&k);
    k.key.keysym.sym = SDLK_KP_PLUS;
    k.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&k);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = id;
    // One SDL text event carries three characters in six bytes and has to come out as three
    // WM_CHAR messages, one code page byte each.
    SDL_strlcpy(t.text.text, "a\xC3\xA9\xE2\x82\xAC", sizeof t.text.text); // a é €
    SDL_PushEvent(&t);

    WindowMessage m;
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.type, WM_KEY_DOWN);
    EXPECT_EQ(m.key, 'q');
    EXPECT_EQ(m.mods, KEYMOD_CTRL);
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.key, KEY_KP_PLUS);
    EXPECT_EQ(m.mods, 0);
    const uint8_t expected[] = {'a', 0xE9, 0x80};
    for (uint8_t c : expected) {
        ASSERT_TRUE(Next(m));
        EXPECT_EQ(m.type, WM_CHAR);
        EXPECT_EQ(m.character, c);
    }

    // The flag is raised just for the activation checked below. The grab is set first so that its
    // release on losing focus can be seen.
    expectActivate = true;
    SDL_SetWindowGrab(window, SDL_TRUE);
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.windowID = id;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&f);
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.type, WM_ACTIVATE);
    EXPECT_EQ(m.active, 0);
    EXPECT_EQ(SDL_GetWindowGrab(window), SDL_FALSE) << "focus lost releases the pointer";
    expectActivate = false;

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.type, WM_DESTROY) << "closing the window is its destruction, not the quit";

    // The exit code travels with the quit message, which follows only from this call and not from
    // the SDL_QUIT above.
    set->window->PostQuit(3);
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.type, WM_QUIT);
    EXPECT_EQ(m.code, 3);
}

TEST(TypedText, Utf8BecomesWindows1252)
{
    // A broken sequence gives one question mark however many bytes it had, and reading goes on at
    // the byte that broke it: E2 82 followed by a gives ? and a. The split literals keep that a
    // out of the hex escape before it, since a is a hex digit too.
    struct {
        const char* utf8;
        std::vector<uint8_t> expected;
        const char* why;
    } cases[] = {
        {"Abc", {'A', 'b', 'c'}, "ASCII"},
        {"\xC3\xA9\xC3\x9F", {0xE9, 0xDF}, "Latin-1 letters"},
        {"\xE2\x82\xAC\xE2\x80\x9C", {0x80, 0x93}, "the code page's own 0x80..0x9F"},
        {"\xC2\x81", {0x81}, "an undefined byte's C1 control, as the font layer reads it"},
        {"\xE2\x82"
         "a",
         {'?', 'a'},
         "cut short before the next character"},
        {"\xE4\xB8\xAD", {'?'}, "a character the code page lacks"},
        {"\xC3", {'?'}, "cut short"},
        {"\xC0\x8A", {'?'}, "an overlong form of a control"},
        {"\xFF"
         "a",
         {'?', 'a'},
         "a byte that starts nothing"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.why);
        uint8_t out[16];
        const int n = Utf8ToCp1252(c.utf8, out, int(sizeof out));
        // The result is measured by the returned count, not by a terminator.
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.expected);
    }
    // Six characters into two bytes: the count returned is what was written, not what the text
    // would have needed.
    uint8_t two[2];
    EXPECT_EQ(Utf8ToCp1252("abcdef", two, 2), 2) << "bounded by the output";
}

} // namespace

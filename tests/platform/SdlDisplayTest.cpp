// The SDL display and window layers under SDL's dummy video driver, and the pure
// window-to-screen mapping they share.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Draw.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlVideo.h"

extern uint8_t gAppActive;

namespace {

struct PresentCase {
    int windowW, windowH;
    PresentRect expected;
    const char* why;
};

TEST(PresentRectangle, WholeScaleWhereItFitsElseAspectFit)
{
    const PresentCase cases[] = {
        {800, 600, {0, 0, 800, 600}, "the frame's own size"},
        {1024, 768, {112, 84, 800, 600}, "scale 1 centred"},
        {1600, 1200, {0, 0, 1600, 1200}, "scale 2 exactly"},
        {1920, 1080, {560, 240, 800, 600}, "1080 rows hold only scale 1"},
        {2560, 1440, {480, 120, 1600, 1200}, "scale 2 centred"},
        {3840, 2160, {720, 180, 2400, 1800}, "scale 3 centred"},
        {640, 480, {0, 0, 640, 480}, "smaller, same aspect"},
        {400, 600, {0, 150, 400, 300}, "narrow: the width decides"},
        {1000, 500, {167, 0, 666, 500}, "low: the height decides"},
        {0, 0, {0, 0, 0, 0}, "no window area"},
    };
    for (const PresentCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ComputePresentRect(c.windowW, c.windowH), c.expected);
    }
}

struct MouseCase {
    int windowW, windowH;
    int wx, wy;
    ScreenPoint expected;
    const char* why;
};

TEST(PresentRectangle, MouseMapsIntoTheScreenAndReachesItsEdges)
{
    const MouseCase cases[] = {
        {1024, 768, 112, 84, {0, 0}, "the picture's first pixel"},
        {1024, 768, 0, 0, {0, 0}, "the border counts as the edge"},
        {1024, 768, 911, 683, {799, 599}, "the picture's last pixel"},
        {1024, 768, 1023, 767, {799, 599}, "the far border"},
        {1024, 768, 512, 384, {400, 300}, "the centre"},
        {1024, 768, 50, 300, {0, 216}, "left border, mid height"},
        {1600, 1200, 1, 1, {0, 0}, "scale 2: a block of four"},
        {1600, 1200, 2, 3, {1, 1}, "scale 2: the next block"},
        {1600, 1200, 1599, 1199, {799, 599}, "scale 2: the last pixel"},
        {640, 480, 639, 479, {799, 599}, "smaller window: the last pixel still reaches 799"},
        {640, 480, 638, 478, {797, 597}, "smaller window: floor of 1.25 times"},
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
    for (auto [w, h] : {std::pair{800, 600}, {1024, 768}, {1600, 1200}, {3840, 2160}}) {
        SCOPED_TRACE(w);
        const PresentRect present = ComputePresentRect(w, h);
        for (ScreenPoint p : {ScreenPoint{0, 0}, {400, 300}, {799, 599}, {1, 598}}) {
            const ScreenPoint win = MapScreenToWindow(p.x, p.y, present);
            EXPECT_EQ(MapWindowToScreen(win.x, win.y, present), p);
        }
    }
    EXPECT_EQ(MapScreenToWindow(400, 300, ComputePresentRect(1024, 768)), (ScreenPoint{512, 384}));
}

// An empty SDL_VIDEODRIVER names no driver: with no display to be had the window does
// not open, exactly as when the variable is unset, so the game stops instead of
// running unseen.
TEST(SdlWindowStart, AnEmptyDriverNameWithoutADisplayOpensNoWindow)
{
    const char* kVars[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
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
        PlatformSet set = CreateSdlPlatformSet();
        EXPECT_FALSE(set.window->Create("Varnholt", 800, 600));
        EXPECT_FALSE(set.window->HasFocus());
        set.window->Destroy();
    }
    SDL_Quit();
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(kVars[i], saved[i].c_str(), 1);
        else
            unsetenv(kVars[i]);
    }
}

// One SDL set over the dummy driver, made once for the suite: the window layer has
// the one window, the display presents into it.
class SdlDummy : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        set = new PlatformSet(CreateSdlPlatformSet());
        created = set->window->Create("Varnholt", 800, 600);
    }
    static void TearDownTestSuite()
    {
        if (set) {
            set->display->Close();
            set->window->Destroy();
        }
        delete set;
        set = nullptr;
        SDL_Quit();
    }
    void SetUp() override
    {
        ASSERT_TRUE(created) << SDL_GetError();
        SetPlatformServices(set->Services());
        Drain();
    }
    void TearDown() override { SetPlatformServices({}); }

    static void Drain()
    {
        WindowMessage m;
        while (set->window->PeekMessage(m, true)) {
        }
    }
    // The next message of one of the kinds the test looks at, skipping others the
    // driver may add (focus, exposure).
    static bool Next(WindowMessage& m)
    {
        while (set->window->PeekMessage(m, true))
            if (m.type != WM_ACTIVATE || expectActivate) return true;
        return false;
    }

    static PlatformSet* set;
    static bool created;
    static bool expectActivate;
};
PlatformSet* SdlDummy::set = nullptr;
bool SdlDummy::created = false;
bool SdlDummy::expectActivate = false;

TEST_F(SdlDummy, PresentedPixelsAreTheFrontBuffer)
{
    ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
    EXPECT_STREQ(SdlRendererName(), "software");
    gAppActive = 1;

    // A picture with every channel at many levels, the key colour included.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            gBackSurface->row(y)[x] = uint16_t(x * 81 + y * 1237);
    gBackSurface->row(0)[0] = 0xF81F;
    gDirtyOverflow = 1;
    FlipSurface();

    Surface shown;
    ASSERT_TRUE(SdlReadPresentedFrame(shown)) << SDL_GetError();
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after a flip";

    // A frame without flip: only two rectangles change, the rest must stay.
    FillRect(*gBackSurface, {100, 100, 180, 160}, 0x07E0);
    FillRect(*gBackSurface, {700, 540, 800, 600}, 0x001F);
    AddDirtyRect(100, 100, 179, 159);
    AddDirtyRect(700, 540, 799, 599);
    CopyDirtyRects(0);
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.row(100)[100], 0x07E0);
    EXPECT_EQ(shown.row(599)[799], 0x001F);
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after a frame of dirty rectangles";

    ReleaseFrameSurfaces();
    DDReleaseAll();
    gAppActive = 0;
}

TEST_F(SdlDummy, AnExposedWindowIsDrawnWholeAgainAtOnce)
{
    ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
    gAppActive = 1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            gBackSurface->row(y)[x] = uint16_t(x * 37 + y * 501);
    gDirtyOverflow = 1;
    FlipSurface();

    // The desktop damages the window (another window passed over it): its pixels are
    // lost, and the game has nothing new to draw.
    SDL_Window* window = SdlMainWindow();
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    ASSERT_NE(pixels, nullptr);
    SDL_FillRect(pixels, nullptr, 0);
    Surface shown;
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    ASSERT_NE(shown.pixels, gPrimarySurface->pixels) << "the damage shows";

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    Drain();
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "the whole frame is back";

    ReleaseFrameSurfaces();
    DDReleaseAll();
    gAppActive = 0;
}

TEST_F(SdlDummy, APresentThatChangesNothingLeavesTheWindowAlone)
{
    ASSERT_EQ(CreateFrameSurfaces(), DD_OK);
    gAppActive = 1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            gBackSurface->row(y)[x] = uint16_t(x * 53 + y * 311);
    gDirtyOverflow = 1;
    FlipSurface();

    // Damage the window where the frame does not change: a present of that area, as the
    // cursor overlay makes many times a second, must not draw it again (the damage
    // stays), so an unchanged present costs the renderer nothing.
    const PresentRect p = SdlCurrentPresentRect();
    SDL_Surface* pixels = SDL_GetWindowSurface(SdlMainWindow());
    ASSERT_NE(pixels, nullptr);
    const SDL_Rect damage{p.x + 10 * p.w / 800, p.y + 10 * p.h / 600, 20, 20};
    SDL_FillRect(pixels, &damage, 0);
    AddDirtyRect(0, 0, 99, 99);
    CopyDirtyRects(0);
    Surface shown;
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.row(20)[20], 0) << "nothing changed, nothing drawn";

    // A change inside that area is drawn, rows that did not change with it; what is
    // shown is the front buffer again in every pixel, also after a change and its undo.
    FillRect(*gBackSurface, {0, 0, 100, 100}, 0x07E0);
    AddDirtyRect(0, 0, 99, 99);
    CopyDirtyRects(0);
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after a change";
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            gBackSurface->row(y)[x] = uint16_t(x * 53 + y * 311);
    AddDirtyRect(0, 0, 99, 99);
    CopyDirtyRects(0);
    ASSERT_TRUE(SdlReadPresentedFrame(shown));
    EXPECT_EQ(shown.pixels, gPrimarySurface->pixels) << "after the change is undone";

    ReleaseFrameSurfaces();
    DDReleaseAll();
    gAppActive = 0;
}

TEST_F(SdlDummy, ARestEndsOnInputOrAWakeFromAnotherThread)
{
    WindowSystem* window = set->window.get();
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.windowID = SDL_GetWindowID(SdlMainWindow());
    k.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&k);
    EXPECT_TRUE(window->WaitMessage(60'000)) << "input that waits ends the rest";
    WindowMessage m;
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.key, 'a');

    // Without the wake the rest would last its whole minute.
    const Uint64 start = SDL_GetTicks64();
    std::thread waker([window] {
        SDL_Delay(20);
        window->Wake();
    });
    EXPECT_FALSE(window->WaitMessage(60'000));
    waker.join();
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

    set->window->PostQuit(3);
    ASSERT_TRUE(Next(m));
    EXPECT_EQ(m.type, WM_QUIT);
    EXPECT_EQ(m.code, 3);
}

TEST(TypedText, Utf8BecomesWindows1252)
{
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
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.expected);
    }
    uint8_t two[2];
    EXPECT_EQ(Utf8ToCp1252("abcdef", two, 2), 2) << "bounded by the output";
}

} // namespace

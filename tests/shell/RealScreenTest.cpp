// Covers Src/platform/sdl with the whole program.
// The real game on a real X server (Xvfb) of 1920 × 1080, with and without a window
// manager (openbox), checked from the screen's own pixels as xwd reads them: the whole
// start menu shows, and with a manager it fills the screen's height. Each test starts
// its own server on a display number the server picks free, and ends its server, its
// manager and its game by their process ids.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Draw.h"
#include "platform/Display.h"
#include "platform/Surface.h"
#include "support/HeadlessPlayer.h"
#include "support/ScreenPng.h"
#include "support/TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

bool OnPath(const char* program)
{
    const std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

// A process of the test's own, ended by its id when the object goes.
class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // Starts argv with the environment changes given ("NAME=value" sets, "NAME" unsets),
    // standard output and error into errFile when one is given, keepFd left open.
    bool Start(std::vector<std::string> argv, const std::vector<std::string>& env,
               const std::string& errFile = "", int keepFd = -1)
    {
        m_pid = fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            for (const std::string& e : env) {
                const size_t eq = e.find('=');
                if (eq == std::string::npos)
                    unsetenv(e.c_str());
                else
                    setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
            const int out = open(errFile.empty() ? "/dev/null" : errFile.c_str(),
                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != keepFd) close(fd);
            std::vector<char*> args;
            for (std::string& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        return true;
    }

    // Waits up to ms for the process to end by itself; its exit status (-1: still
    // running, -2: ended by a signal).
    int WaitEnd(int ms)
    {
        for (int waited = 0; m_pid > 0 && waited <= ms; waited += 20) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    void Stop()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        if (WaitEnd(5000) == -1 && m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

    pid_t pid() const { return m_pid; }

  private:
    pid_t m_pid = -1;
};

// The screen as xwd reads it, as 8-8-8 pixels.
struct Screen {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads the whole screen of display through xwd; false when xwd gives no picture of
// 32-bit true-colour pixels.
bool ReadScreen(const std::string& display, Screen& out)
{
    const std::string command = "xwd -root -silent -display " + display + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    if (pclose(pipe) != 0 || bytes.size() < 100) return false;
    // The header: 25 big-endian 32-bit fields, then the window's name, then the colour
    // map's entries of 12 bytes each, then the pixels.
    uint32_t h[25];
    for (int i = 0; i < 25; ++i)
        h[i] = BigEndian32(&bytes[size_t(i) * 4]);
    const uint32_t headerSize = h[0], width = h[4], height = h[5], byteOrder = h[7];
    const uint32_t bitsPerPixel = h[11], bytesPerLine = h[12], colours = h[19];
    // 24 bits of colour in 3 or 4 bytes, as the server keeps them.
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    const size_t step = bitsPerPixel / 8;
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (bytes.size() < start + size_t(bytesPerLine) * height) return false;
    out.width = int(width);
    out.height = int(height);
    out.pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &bytes[start + size_t(y) * bytesPerLine + size_t(x) * step];
            const uint32_t v =
                byteOrder == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                : step == 4    ? BigEndian32(p)
                               : uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
            out.pixels[size_t(y) * width + x] = v & 0xFFFFFF;
        }
    return true;
}

uint16_t To565(uint32_t rgb)
{
    return uint16_t(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}

void KeepScreenPng(const Screen& screen, const std::string& name)
{
    Surface s;
    s.Allocate(screen.width, screen.height);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            s.row(y)[x] = To565(screen.at(x, y));
    WriteSurfacePng(&s, ArtefactFolder("RealScreen") + name + ".png");
}

// The start menu as the game draws it, from a run on the null platform.
const Surface& StartMenuFrame()
{
    static Surface frame = [] {
        Surface f;
        HeadlessPlayer player("RealScreenReference");
        player.Wait(5).Do([&] { f = *gPrimarySurface; }).Close();
        player.Run();
        return f;
    }();
    return frame;
}

// The share of the start menu's pixels that the screen does not show where the picture
// at place (in screen pixels) puts them, each read at its frame pixel's centre; and
// whether everything outside place is black.
struct Match {
    double wrong = 1.0;
    bool blackAround = false;
};

Match Compare(const Screen& screen, const PresentRect& place, const Surface& menu)
{
    Match m;
    if (screen.width != 1920 || screen.height != 1080 || menu.width != 800) return m;
    int wrong = 0;
    const PresentRect inside{0, 0, place.w, place.h};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const ScreenPoint w = MapScreenToWindow(x, y, inside);
            if (To565(screen.at(place.x + w.x, place.y + w.y)) != menu.row(y)[x]) ++wrong;
        }
    m.wrong = double(wrong) / (800.0 * 600.0);
    m.blackAround = true;
    for (int y = 0; y < screen.height && m.blackAround; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const bool in =
                x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h;
            if (!in && screen.at(x, y) != 0) {
                m.blackAround = false;
                break;
            }
        }
    return m;
}

class RealScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xwd") || !OnPath("openbox"))
            GTEST_SKIP() << "Xvfb, xwd or openbox is missing (scripts/setup.sh --test)";
        // The server picks a free display number itself and writes it once it takes
        // connections.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_TRUE(m_server.Start({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                    "1920x1080x24", "-nolisten", "tcp"},
                                   {}, "", ready[1]));
        close(ready[1]);
        std::string number;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        ASSERT_FALSE(number.empty()) << "the X server did not start";
        m_display = ":" + number;
    }

    void StartManager()
    {
        ASSERT_TRUE(m_manager.Start({"openbox"}, {"DISPLAY=" + m_display}));
        // The manager runs once it names its window on the root window.
        Display* x = XOpenDisplay(m_display.c_str());
        ASSERT_NE(x, nullptr);
        const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
        bool runs = false;
        for (int waited = 0; waited < 20000 && !runs; waited += 50) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &count, &after, &data) == Success)
                runs = type == XA_WINDOW && count == 1;
            if (data) XFree(data);
            if (!runs) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        XCloseDisplay(x);
        ASSERT_TRUE(runs) << "openbox did not start";
    }

    // Starts the game on the server; its output goes to the log in the user folder.
    void StartGame(bool withSound)
    {
        std::vector<std::string> env = {"DISPLAY=" + m_display, "XDG_DATA_HOME=" + m_user.path(),
                                        "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
        env.push_back(withSound ? "SDL_AUDIODRIVER" : "SDL_AUDIODRIVER=dummy");
        // What the X and GL libraries keep until the process ends is theirs, not the game's.
        env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        ASSERT_TRUE(m_game.Start({VARNHOLT_GAME}, env, m_user.file("game.log")));
    }

    // Reads the screen until it shows the start menu at place, for at most two minutes
    // (the introduction film plays first); the last match, its picture kept as name.png.
    Match AwaitStartMenu(const PresentRect& place, const std::string& name)
    {
        const Surface& menu = StartMenuFrame();
        Match m;
        Screen screen;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < until && m_game.WaitEnd(0) == -1) {
            if (ReadScreen(m_display, screen)) {
                m = Compare(screen, place, menu);
                // The pointer and its label may differ from the reference; nothing else.
                if (m.wrong < 0.02 && m.blackAround) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        if (screen.width) KeepScreenPng(screen, name);
        return m;
    }

    std::vector<std::string> GameLines()
    {
        std::ifstream in(m_user.file("game.log"));
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }

    TempDir m_user;
    Child m_server, m_manager, m_game;
    std::string m_display;
};

TEST_F(RealScreen, WithAWindowManagerTheMenuFillsTheScreensHeight)
{
    StartManager();
    StartGame(false);
    const Match m = AwaitStartMenu({240, 0, 1440, 1080}, "with-manager");
    EXPECT_LT(m.wrong, 0.02) << "the start menu at 1.8 times, 240 .. 1679 across";
    EXPECT_TRUE(m.blackAround) << "black bars left and right";
    m_game.Stop();
    for (const std::string& line : GameLines())
        ADD_FAILURE() << "the game said: " << line;
}

// Without a manager nothing makes the window full screen: it stays 800 × 600 at the
// screen's centre, and the whole menu shows in it. With no sound device on the machine
// (sound is left to SDL's own choice), the terminal shows the game's own line and no
// other; when the server goes away the game ends with one line of its own.
TEST_F(RealScreen, WithoutAWindowManagerTheWholeMenuShowsInTheWindow)
{
    StartGame(true);
    const Match m = AwaitStartMenu({560, 240, 800, 600}, "without-manager");
    EXPECT_LT(m.wrong, 0.02) << "the whole start menu in the window at the centre";
    EXPECT_TRUE(m.blackAround);

    m_server.Stop();
    const int code = m_game.WaitEnd(30000);
    EXPECT_EQ(code, 1) << "the game ends by itself, as after a failure";
    const std::vector<std::string> lines = GameLines();
    int lost = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("Varnholt: ", 0), 0u) << line;
        if (line.find("display was lost") != std::string::npos) ++lost;
    }
    EXPECT_EQ(lost, 1);
}

// The game's own top-level window on the display, 0 when none shows yet.
::Window FindGameWindow(Display* x)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(x, children[i], &name) && name) {
            if (std::string(name) == "Varnholt") found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// The fields a pointer event of either kind (motion, button) carries.
template <typename Event> void AimAt(Event& e, int type, Display* x, ::Window w, int px, int py)
{
    e.type = type;
    e.display = x;
    e.window = w;
    e.root = DefaultRootWindow(x);
    e.x = px;
    e.y = py;
    e.same_screen = True;
}

// A click of the left button at (x, y) of the window, as the server would send it.
void SendClick(Display* x, ::Window w, int px, int py)
{
    XEvent e{};
    AimAt(e.xmotion, MotionNotify, x, w, px, py);
    XSendEvent(x, w, True, PointerMotionMask, &e);
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent b{};
        AimAt(b.xbutton, type, x, w, px, py);
        b.xbutton.button = Button1;
        if (type == ButtonRelease) b.xbutton.state = Button1Mask;
        XSendEvent(x, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &b);
    }
    XFlush(x);
}

// The window manager's close, as a click on the window's close box sends it.
void SendClose(Display* x, ::Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, w, False, NoEventMask, &e);
    XFlush(x);
}

// The system's request to end (SIGTERM, as a desktop's log-out sends it) while the
// game's own question is up over a game in play: the game ends promptly, with code 0
// and its settings written, asking nothing more; a second SIGTERM on the heels of the
// first changes nothing.
TEST_F(RealScreen, SigtermOverTheQuestionEndsTheGameInOrder)
{
    StartGame(false);
    const Match m = AwaitStartMenu({560, 240, 800, 600}, "signal-start-menu");
    ASSERT_LT(m.wrong, 0.02) << "the start menu did not come";
    Display* x = XOpenDisplay(m_display.c_str());
    ASSERT_NE(x, nullptr);
    const ::Window w = FindGameWindow(x);
    ASSERT_NE(w, 0u);
    // The scenarios' button, the first scenario, its start: the first turn's screen.
    SendClick(x, w, 382, 555);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    SendClick(x, w, 166, 232);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SendClick(x, w, 253, 556);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    // The window's close over a game in play asks the game's question.
    SendClose(x, w);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Screen screen;
    ASSERT_TRUE(ReadScreen(m_display, screen));
    KeepScreenPng(screen, "signal-question");
    XCloseDisplay(x);
    ASSERT_EQ(m_game.WaitEnd(0), -1) << "the close ended the game without its question";
    const std::string settings = m_user.path() + "/varnholt/varnholt.int";
    std::remove(settings.c_str());

    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(m_game.pid(), SIGTERM), 0);
    kill(m_game.pid(), SIGTERM);
    const int code = m_game.WaitEnd(5000);
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_EQ(code, 0) << "-1: still running; -2: killed by the signal";
    EXPECT_LT(took, std::chrono::seconds(3));
    std::ifstream written(settings, std::ios::binary);
    EXPECT_TRUE(written.good()) << "the settings file was not written";
    for (const std::string& line : GameLines())
        ADD_FAILURE() << "the game said: " << line;
}

} // namespace

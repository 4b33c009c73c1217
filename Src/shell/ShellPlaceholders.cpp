// Stand-ins for what start-up, the main loop and the start screens call in modules
// that are not built yet. Each does what the game needs at this stage: no
// movies, no network, no computer opponent; the clock thread is a thread that only
// waits for its end. Each is weak, so the real module's definition takes its place as
// soon as it is linked.
#include "shell/ShellPlaceholders.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/Gui.h"
#include "shell/Settings.h"

#define PLACEHOLDER __attribute__((weak))

namespace {
std::thread gClockThread;
std::mutex gClockMutex;
std::condition_variable gClockWake;
bool gClockQuit = false;
} // namespace

PLACEHOLDER void StartClockThread()
{
    if (gClockThread.joinable()) return;
    gClockQuit = false;
    gClockThread = std::thread([] {
        std::unique_lock<std::mutex> lock(gClockMutex);
        gClockWake.wait(lock, [] { return gClockQuit; });
    });
}

PLACEHOLDER void StopClockThread()
{
    if (!gClockThread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        gClockQuit = true;
    }
    gClockWake.notify_all();
    gClockThread.join();
}

// The two keys the start screens need until the whole table is built.
PLACEHOLDER uint16_t TranslateAccelerator(const WindowMessage& m)
{
    if (m.type != WM_KEY_DOWN) return 0;
    if (m.key == KEY_ESCAPE && m.mods == 0) return 40046;
    if (m.key == 'q' && m.mods == KEYMOD_CTRL) return 40038;
    return 0;
}

PLACEHOLDER uint8_t InitQuickTime()
{
    return 0;
}

// Without a movie player a movie is skipped: the music pauses and the screen is
// drawn again, as when the movie cannot be opened.
PLACEHOLDER uint8_t PlayMovie(const char*)
{
    PauseMusic();
    InvalidateScreen(1);
    return 1;
}

PLACEHOLDER void ClearMapObjects() {}
PLACEHOLDER int16_t gMapPixelWidth = 0;
PLACEHOLDER int16_t gMapPixelHeight = 0;
PLACEHOLDER uint8_t gStrategicView = 0;
PLACEHOLDER uint8_t gPanelFlags = 0;
PLACEHOLDER void PlaceAudioSliderKnobs() {}
PLACEHOLDER void MainBarButton() {}

PLACEHOLDER int32_t gReturnMode = MODE_START_MENU;

PLACEHOLDER uint8_t LoadHighScores()
{
    return 0;
}

PLACEHOLDER uint8_t ConnectUsingLobby()
{
    return 1;
}
PLACEHOLDER uint8_t gKeepNetSession = 0;
PLACEHOLDER void CloseNetworkSession() {}
PLACEHOLDER void RefreshSessionList() {}
PLACEHOLDER void RunAiTurn(int16_t) {}

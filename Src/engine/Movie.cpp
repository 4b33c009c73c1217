#include "engine/Movie.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/Files.h"
#include "engine/EngineHooks.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "engine/Sound.h"
#include "platform/Kernel.h"
#include "platform/Platform.h"

int32_t gQuickTimeReady = 0;
MovieFile* gMovie = nullptr;
int32_t gMoviePlaying = 0;
MoviePlayStats gLastMovieStats;

namespace {

HotspotRecord gMovieHotspots[] = {
    {HOTSPOT_ACTIVE, {0, 0, 799, 599}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr},
    {HOTSPOT_END, {0, 0, 0, 0}, -1, -1, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The longest rest between two passes of the play loop: input is looked at at least
// this often, however far off the next picture is.
constexpr uint32_t MAX_REST_MS = 10;

// Reads the whole file; false (with the reason) when it is missing, unreadable or
// larger than any movie of ours could be.
bool ReadMovieFile(const char* path, std::vector<uint8_t>& out, std::string& why)
{
    const KFile f = KernelOpenRead(path);
    if (f == KFILE_NONE) {
        why = "the file is missing";
        return false;
    }
    const long long size = KernelFileSize(f);
    bool ok = size >= 0 && size <= MOVIE_FILE_LIMIT;
    if (!ok) why = size < 0 ? "the file cannot be read" : "the file is too large";
    if (ok) {
        out.resize(size_t(size));
        size_t got = 0;
        while (got < out.size()) {
            const long n = KernelRead(f, out.data() + got, out.size() - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        ok = got == out.size();
        if (!ok) why = "the file cannot be read";
    }
    KernelCloseFile(f);
    return ok;
}

// Shows the screen as it stands in the back buffer, whole.
void PresentWholeScreen()
{
    AddDirtyRect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    CopyDirtyRects(0);
}

// Closes the open movie and its sound however the play loop is left (F12 leaves it by
// ending the program).
struct OpenMovie {
    std::unique_ptr<MovieFile> file;
    bool sound = false;
    ~OpenMovie()
    {
        if (sound && gSoundDriver) gSoundDriver->StopStream();
        gMovie = nullptr;
        gMoviePlaying = 0;
    }
};

void PlayQuickTimeMovie(const char* path)
{
    gLastMovieStats = {};
    if (!gQuickTimeReady || !gPlatform.movies) return;
    std::vector<uint8_t> bytes;
    std::string why;
    OpenMovie movie;
    if (ReadMovieFile(path, bytes, why))
        movie.file =
            gPlatform.movies->Open(std::move(bytes), SCREEN_WIDTH, SCREEN_HEIGHT, AUDIO_RATE, why);
    if (!movie.file) {
        DebugLog("could not open movie %s: %s\n", path, why.c_str());
        return;
    }
    gMovie = movie.file.get();
    gLastMovieStats.opened = true;
    const MovieBox box = CenteredMovieBox(gMovie->Width(), gMovie->Height());

    // The sound track is read before the pictures start, a slice at a time with the
    // input read between slices: Esc or a click skips the film even now.
    gMoviePlaying = 1;
    while (!gMovie->LoadSound()) {
        if (PumpMessages() || !gMoviePlaying) return;
    }

    FlipToGDI();
    FillSurface(gBackSurface, 0);
    FillSurface(gPrimarySurface, 0);
    PresentWholeScreen();
    if (gSoundDriver && gSoundDriver->IsOpen() && !gMovie->Sound().empty()) {
        gSoundDriver->StartStream(gMovie->TakeSound());
        movie.sound = true;
    }

    const uint32_t start = timeGetTime();
    while (gMoviePlaying) {
        const uint32_t elapsed = ClockElapsed(start, timeGetTime());
        if (gMovie->Seek(elapsed) && gMovie->DrawFrame(*gBackSurface, box.left, box.top)) {
            AddDirtyRect(box.left, box.top, box.right, box.bottom);
            CopyDirtyRects(0);
            if (!gLastMovieStats.firstFrameMs) gLastMovieStats.firstFrameMs = timeGetTime();
        }
        if (PumpMessages()) break; // the program is ending: the quit waits for the main loop
        if (!gMoviePlaying) break;
        const uint32_t now = ClockElapsed(start, timeGetTime());
        const uint32_t next = gMovie->NextFrameMs();
        if (gMovie->PicturesDone() && now >= next) break;
        if (next > now && gPlatform.window)
            gPlatform.window->WaitMessage(std::min(next - now, MAX_REST_MS));
    }
    gLastMovieStats.shown = gMovie->ShownFrames();
    gLastMovieStats.dropped = gMovie->DroppedFrames();
}

} // namespace

MovieBox CenteredMovieBox(int width, int height)
{
    const int left = 400 - width / 2;
    const int top = 300 - height / 2;
    return {left, top, left + width - 1, top + height - 1};
}

uint8_t InitQuickTime()
{
    gQuickTimeReady = gPlatform.movies ? 1 : 0;
    if (!gQuickTimeReady) DebugLog("ERROR : no movie library, movies not available\n");
    return uint8_t(gQuickTimeReady);
}

uint8_t PlayMovie(const char* name)
{
    PauseMusic();
    // Without a movie library every movie returns at once: the screen stays as it is
    // and is only drawn again.
    if (!gQuickTimeReady) {
        InvalidateScreen(1);
        return 1;
    }
    // Names come from campaign data as well as from the program: only a bare file
    // name of the "cine" folder is played.
    if (name && IsBareFileName(name)) {
        char path[MAX_PATH_CHARS * 2];
        MakeCinePath(name, path);
        PlayMovieFile(path);
    } else {
        DebugLog("could not open movie %s: not a file name\n", name ? name : "(none)");
    }
    InvalidateScreen(1);
    return 1;
}

uint8_t PlayMovieFile(const char* path)
{
    SetGameMode(MODE_MOVIE, 0);
    DebugLog("Play Movie %s\n", path);
    PlayQuickTimeMovie(path);
    RestoreLastGameMode();
    InvalidateScreen(1);
    return 1;
}

int32_t QuickTimeMovieWndProc(const WindowMessage& m)
{
    switch (m.type) {
    case WM_LEFT_DOWN:
    case WM_RIGHT_DOWN:
        return 0; // a click stops the movie on its release
    case WM_LEFT_UP:
    case WM_RIGHT_UP:
        gMoviePlaying = 0;
        return 0;
    case WM_KEY_DOWN:
        if (m.key == KEY_ESCAPE) gMoviePlaying = 0;
        if (m.key == KEY_F12) gEngineHooks.requestQuit(__LINE__, __FILE__);
        return 0;
    case WM_KEY_UP:
    case WM_CHAR:
        return 0;
    case WM_DESTROY:
        // Closing the window during a movie ends the program as F12 does, rather
        // than being lost.
        gEngineHooks.requestQuit(__LINE__, __FILE__);
        return 0;
    default:
        return gEngineHooks.defaultWndProc(m);
    }
}

void InitMovieScreen()
{
    SetHotspotList(gMovieHotspots);
}

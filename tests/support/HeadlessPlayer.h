// The headless player: runs the real program (start-up, main loop, shut-down) on the
// null platform with the build's data set, feeds it a script of input as a player
// would give it, and keeps pictures of the screen as PNG artefacts of the test.
// Tests only; no part of the game.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/null/NullPlatform.h"
#include "support/TestSupport.h"

class HeadlessPlayer {
  public:
    // testName names the folder of the pictures (one per test). The program folder is
    // the data set; the user folder is a fresh temporary one (userDir()), laid over it,
    // so a test puts a file there to stand in for the data set's own.
    explicit HeadlessPlayer(const std::string& testName);
    ~HeadlessPlayer();

    // The script, run in order once start-up has finished. Each step waits until the
    // program has taken every message of the step before.
    HeadlessPlayer& Move(int x, int y);
    HeadlessPlayer& Click(int x, int y);
    // A click at a point worked out when the step runs (a hex's place on the screen
    // depends on the scroll at that moment); no click when `where` answers false.
    HeadlessPlayer& ClickWhere(std::function<bool(int& x, int& y)> where);
    HeadlessPlayer& Key(int32_t key, uint16_t mods = 0);
    HeadlessPlayer& Type(const char* cp1252);
    // Lets frames of the game's time pass (about 16 ms each) with no input.
    HeadlessPlayer& Wait(int frames);
    // Writes the screen (the back buffer with the cursor and the floating label over it)
    // as <name>.png into the test's artefact folder.
    HeadlessPlayer& Capture(const std::string& name);
    // Runs code between two passes of the main loop (checks of the game's state, or a
    // screen that no button reaches yet).
    HeadlessPlayer& Do(std::function<void()> step);
    // Holds the script until `done` answers true, checked between passes, for at most
    // ms of the game's time; past that the run is closed and `what` noted in timeouts().
    HeadlessPlayer& Until(std::function<bool()> done, uint32_t ms, const std::string& what);
    // Closes the window, as the player closing it would; when the game asks whether to
    // leave a game in play, the answer is yes (as for the close at the script's end).
    HeadlessPlayer& Close();

    // Runs the program to its end; the exit code. A script that runs out without
    // ending the program closes the window (scriptRanOut() tells).
    int Run();

    // Runs in another user folder instead of the player's own (a second run over the
    // files of a first).
    HeadlessPlayer& InUserFolder(const std::string& dir);
    // Runs from another program folder instead of the data set's own.
    HeadlessPlayer& InProgramFolder(const std::string& dir);
    // Plays movies with the FFmpeg layer; without it every movie is skipped, as on a
    // machine without a movie library.
    HeadlessPlayer& WithMovies();
    // Runs on the steady clock, resting for real when the program waits, as a copy that
    // talks to other processes must (the manual clock would race through their waits).
    HeadlessPlayer& RealTime();
    const std::string& userDir() const { return m_userDir; }
    const std::string& artefacts() const { return m_artefacts; }
    bool scriptRanOut() const { return m_ranOut; }
    // What the Until steps that ran out of time waited for.
    const std::vector<std::string>& timeouts() const { return m_timeouts; }
    // The pictures written, as paths.
    const std::vector<std::string>& captures() const { return m_captures; }
    // Frames presented, and whether the start menu was ever shown whole.
    uint32_t presents() const;
    bool sawStartMenu() const { return m_sawStartMenu; }
    NullPlatform& platform() { return *m_platform; }
    // Runs after every frame presented, also inside the overlays' own message loops
    // (a prompt or an entry), which the script's steps do not reach.
    void OnPresent(std::function<void()> hook) { m_onPresent = std::move(hook); }

  private:
    struct Step {
        enum Kind { MOVE, CLICK, KEY, TEXT, WAIT, CAPTURE, DO, UNTIL, CLOSE } kind;
        int a = 0, b = 0;
        std::string text;
        std::function<void()> fn;
        std::function<bool(int&, int&)> where;
        std::function<bool()> done;
    };
    class RestingWindow;
    Clock& clock();
    class Display;
    static void PassHook();
    void PushClose(NullWindowSystem& window);
    void OnPass();

    TempDir m_user;
    std::string m_userDir;
    std::string m_artefacts;
    std::unique_ptr<NullPlatform> m_platform;
    std::unique_ptr<Display> m_display;
    std::unique_ptr<MovieSystem> m_movies;
    std::unique_ptr<Clock> m_steadyClock;
    std::unique_ptr<RestingWindow> m_restingWindow;
    std::vector<std::string> m_timeouts;
    std::string m_programDir;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    uint32_t m_waitUntil = 0;
    bool m_waiting = false;
    bool m_untilStarted = false;
    uint32_t m_untilStart = 0;
    bool m_ranOut = false;
    bool m_closeSent = false;
    bool m_sawStartMenu = false;
    uint64_t m_passes = 0;
    std::vector<std::string> m_captures;
    std::function<void()> m_onPresent;
};

// The clock of the first whole start-menu frame of the last run, for the start-up
// benchmark: steady-clock nanoseconds, 0 when none was shown.
extern int64_t gFirstStartMenuFrameNs;

// The program's spine: the running-copy check, the main loop, the window procedures,
// the frame decision with edge scrolling, surface recovery and the two ways out.
#include "shell/Kolvar97.h"

#include "engine/Dialogs.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ai/Ai.h"
#include "data/Files.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Accel.h"
#include "engine/Capture.h"
#include "engine/Cursor.h"
#include "engine/EngineHooks.h"
#include "engine/HexDraw.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/Movie.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "platform/EndSignals.h"
#include "platform/InstanceLock.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "rules/Phase.h"
#include "rules/Random.h"
#include "rules/Victory.h"
#include "shell/Deploy.h"
#include "shell/Highscore.h"
#include "shell/Init.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Chat.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/ShellHooks.h"
#include "shell/Winner.h"

uint32_t gLastMessage = 0;
MainLoopStats gMainLoopStats;
uint8_t gQuitQuestionOpen = 0;

namespace {

// Hover hit-testing runs at most this often after a mouse move.
constexpr uint32_t HOVER_INTERVAL_MS = 100;
// Full frames are paced to about 60 a second; so are the small frames of passes that
// had nothing to do, which only keep the cursor overlay live.
constexpr uint32_t FRAME_INTERVAL_MS = 16;
// A pass with nothing to do rests about a millisecond before the next look at the
// queue. Once nothing has happened for a while it rests a frame: every wake-up costs
// the machine something (on a virtual machine a thousand a second took a tenth of a
// core). The rest is a wait on the window's queue, so input ends it at once, and so
// does the clock thread when it raises a request.
constexpr uint32_t IDLE_WAIT_MS = 1;
constexpr uint32_t LONG_IDLE_AFTER_MS = 50;
constexpr uint32_t LONG_IDLE_WAIT_MS = 16;

// A close that came while a long load ran: asked once the load is done.
bool gCloseRequestPending = false;

uint32_t gLastHoverTime = 0;
uint32_t gLastFullFrameTime = 0;
uint32_t gLastSmallFrameTime = 0;
uint32_t gLastBusyTime = 0;

void Wait(uint32_t ms)
{
    if (gPlatform.clock) gPlatform.clock->SleepMs(ms);
}

// How long an idle pass may rest: never past the next small frame, which keeps the
// cursor overlay and the clock's requests live, nor past the hover test a mouse move
// left due. At least a millisecond, so a deadline already reached does not spin.
uint32_t IdleRestMs(uint32_t now)
{
    const bool longIdle = ClockElapsed(gLastBusyTime, now) >= LONG_IDLE_AFTER_MS;
    uint32_t rest = longIdle ? LONG_IDLE_WAIT_MS : IDLE_WAIT_MS;
    auto notPast = [&](uint32_t deadline) {
        rest = std::min(rest, ClockReached(now, deadline) ? 0u : deadline - now);
    };
    notPast(gLastSmallFrameTime + FRAME_INTERVAL_MS);
    if (gLastMessage == WM_MOUSE_MOVE) notPast(gLastHoverTime + HOVER_INTERVAL_MS + 1);
    return std::max(rest, 1u);
}

void RestUntilInput(uint32_t ms)
{
    if (gPlatform.window)
        gPlatform.window->WaitMessage(ms);
    else
        Wait(ms);
}

// Everything endgame does short of ending the program. Runs once: afterwards the
// display is gone and a second call finds nothing to do.
bool ShutDown()
{
    if (!gDisplayMade) return false;
    SaveInitFile();
    gAppActive = 0;
    // The clock thread must be gone before the surfaces it could touch are released.
    StopClockThread();
    gShellHooks.closeSession();
    ShutdownSound();
    ReleaseDirectDrawObjects();
    if (gPlatform.window) {
        gPlatform.window->PostQuit(0);
        gPlatform.window->Destroy();
    }
    return true;
}

// A turn clock that ran out still means something: a network scenario going on here
// (not one that ended, or was left for the game room), on the local player's turn.
bool TurnTimeUpCounts()
{
    return gNetworkGame && ScenarioGoesOn() && IsLocalPlayersTurn();
}

// The forced end of turn is served only where it still means something. While a move
// animation runs it waits.
void ServeTurnTimeUp()
{
    if (!gTurnTimeUp.load()) return;
    if (gAnimationBusy) return;
    gTurnTimeUp.store(0);
    if (!TurnTimeUpCounts()) return;
    SetGameMode(MODE_MAIN_MAP, 1);
    gActiveButton = 11;
    MainBarButton();
    // The turn has gone to the next player; on the map that follows, the player learns
    // why (the last turn's end leads to the score screen, which says enough).
    if (gGameMode == MODE_MAIN_MAP && gScenarioResult == 255)
        AskYesNo(GuiText(TEXT_TURN_TIME_UP), 0);
}

} // namespace

// Every pass of a modal loop: a prompt, an entry or a wait open on the machine on turn
// does not keep the turn once its time is up. The window closes (a prompt as if
// cancelled) and the main loop, reached as the loops unwind, ends the turn. What was
// typed into the chat is kept for its next entry.
void ServeModalTimeUp()
{
    if (!gTurnTimeUp.load() || !TurnTimeUpCounts()) return;
    switch (gGameMode) {
    case MODE_TEXT_ENTRY:
        if (!gTextEntryOpen) return;
        if (gChatWindowOpen && gLastGameMode == MODE_MAIN_MAP && !gNumberEntryOpen)
            std::snprintf(gChatKeptText, sizeof gChatKeptText, "%.*s", CHAT_LINE_TEXT - 1,
                          gTextEntryBuffer);
        CancelTextEntry();
        return;
    case MODE_PROMPT:
        gPromptAnswer = 0;
        gModalOpen = 0;
        return;
    case MODE_WAIT:
        gWaitActive = 0;
        return;
    default:
        return;
    }
}

namespace {

// The modes whose screens run a procedure of their own get their messages there; they
// have none yet, so the shared handling serves them.
bool RoutedToOwnProcedure(int32_t mode)
{
    return mode == MODE_POPUP_MENU || mode == MODE_WAIT || mode == MODE_TEXT_ENTRY ||
           mode == MODE_EDIT_MAP || mode == MODE_MOVIE;
}

// The question (an interface line) over the screen as it stands, whichever loop runs
// it. A prompt already up (a refusal, the replace question) gives way for it and comes
// back with its own words and buttons when the player stays. True for a yes.
bool AskToLeaveGame(int question)
{
    struct PromptState {
        char text[PROMPT_TEXT_CHARS + 1];
        uint8_t twoButtons, open, answer;
    } outer{};
    const bool overPrompt = gGameMode == MODE_PROMPT;
    std::memcpy(outer.text, gPromptText, sizeof outer.text);
    outer.twoButtons = gPromptTwoButtons;
    outer.open = gModalOpen;
    outer.answer = gPromptAnswer;
    // The overlay the question interrupts keeps the screen it stands over.
    const int32_t base = gModalBaseMode;
    if (overPrompt) {
        gGameMode = gLastGameMode;
        gLastGameMode = base;
    }
    gQuitQuestionOpen = 1;
    const uint8_t yes = AskYesNo(GuiText(question), 1);
    gQuitQuestionOpen = 0;
    if (yes) return true;
    if (overPrompt) {
        std::memcpy(gPromptText, outer.text, sizeof outer.text);
        gPromptTwoButtons = outer.twoButtons;
        SetGameMode(MODE_PROMPT, 1);
        gModalOpen = outer.open;
        gPromptAnswer = outer.answer;
    }
    gModalBaseMode = base;
    InvalidateScreen(0);
    return false;
}

int MainLoop()
{
    WindowSystem* window = gPlatform.window;
    for (;;) {
        ++gMainLoopStats.passes;
        bool busy = false;
        // A signal that came before the window could carry it (during start-up) is
        // served here as well.
        if (gCloseRequestPending || EndSignalled()) {
            gCloseRequestPending = false;
            RequestProgramEnd(__LINE__, __FILE__);
        }
        ServeTurnTimeUp();
        if (gGameMode != MODE_MOVIE_DSHOW && gGameMode != MODE_MOVIE) UpdateMusic();
        // No machine of a network game plays a computer turn: the slots there are
        // people's, whatever a start message carried.
        if (gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS &&
            gPlayerTable[gCurrentPlayer].computer && gGameMode == MODE_MAIN_MAP && !gNetworkGame) {
            RunAiTurn(gCurrentPlayer);
            PassOnComputerTurn();
            busy = true;
        }
        gFrameTime = timeGetTime();
        if (gGameMode == MODE_MULTIPLAYER) gShellHooks.refreshSessionList();

        WindowMessage m;
        if (window && window->PeekMessage(m, true)) {
            busy = true;
            if (m.type == WM_QUIT) {
                // A quit posted without the shut-down (the map editor's close) still
                // writes the settings and closes the session.
                ShutDown();
                return m.code;
            }
            // A key of the accelerator table becomes its command (handled at once);
            // the screens with procedures of their own take their keys themselves.
            if (!RoutedToOwnProcedure(gGameMode) && TranslateAccelerator(m))
                gLastMessage = m.type;
            else
                MainWndProc(m);
        }

        if (gLastMessage == WM_MOUSE_MOVE &&
            ClockElapsed(gLastHoverTime, gFrameTime) > HOVER_INTERVAL_MS) {
            HandleMouseHover(SCAN_MOUSE_MOVE);
            gLastMessage = 0;
            gLastHoverTime = gFrameTime;
        }

        gShellHooks.playIncomingMessages();

        if (gRepeatPress.exchange(0)) {
            scanbuttons(SCAN_REPEAT_PRESS, gMouseX, gMouseY);
            busy = true;
        }

        if (CheckEdgeScroll()) {
            const uint32_t since = ClockElapsed(gLastFullFrameTime, timeGetTime());
            if (since < FRAME_INTERVAL_MS) Wait(FRAME_INTERVAL_MS - since);
            if (gRedrawAll) gBufferScrollX[0] = gBufferScrollX[1] = -1;
            DrawScreen();
            gLastFullFrameTime = timeGetTime();
            ++gMainLoopStats.fullFrames;
            busy = true;
        } else if (busy || ClockElapsed(gLastSmallFrameTime, gFrameTime) >= FRAME_INTERVAL_MS) {
            RedrawChatOverlay();
            // At rest the screen shown is the one the frame would make again: presenting
            // it is a copy and a trip to the display server for nothing, sixty times a
            // second, and costs the more the busier the machine.
            if (busy || !ShownFrameStands()) {
                DrawCursorOverlay();
                CopyDirtyRects(0);
                NoteShownFrame();
                ++gMainLoopStats.smallFrames;
            }
            gLastSmallFrameTime = gFrameTime;
        }

        if (busy) {
            gLastBusyTime = gFrameTime;
        } else {
            ++gMainLoopStats.idleWaits;
            RestUntilInput(IdleRestMs(timeGetTime()));
        }
        gEngineHooks.mainLoopPassDone();
    }
}

// What a new run starts from, so that the program can run more than once in one
// process (the tests do).
void ResetProgramState()
{
    gGameMode = 0;
    gLastGameMode = 0;
    gModalBaseMode = 0;
    gRedrawBackground = 0;
    gRedrawAll = 0;
    gAppActive = 0;
    gLastMessage = 0;
    gMouseX = gMouseY = 0;
    gMouseButtonDown = gRightButtonDown = 0;
    gTurnTimeUp.store(0);
    gRepeatPress.store(0);
    gChatKeptText[0] = 0;
    gHotspotTable = nullptr;
    gHotspotCount = 0;
    gActiveButton = gPressedButton = gLastActiveButton = -1;
    gLanguage = LANGUAGE_ENGLISH;
    gLastHoverTime = gLastFullFrameTime = gLastSmallFrameTime = gLastBusyTime = 0;
    gMainLoopStats = {};
    gQuitQuestionOpen = 0;
    // A run that ended from inside a text or number entry left it marked open.
    gTextEntryOpen = 0;
    gNumberEntryOpen = 0;
    gCloseRequestPending = false;
    gWaitCursorTimer.pumping = 0;
    NoteScenarioLeft();
    ForgetShownFrame();
    // A run that ended inside a move or a combat animation must not leave the next one
    // waiting for it: every map click would be taken for a wish to hurry it.
    gAnimationBusy = 0;
    gTurboMove = 0;
    ResetSettings();
    ResetStartScreens();
    ResetDeployPanel();
    // The whole map view, in the normal view: a run that ended with the deployment panel
    // open or in the strategic view must not hand either to the next.
    // The surfaces' views follow these when the surfaces are made.
    gViewLeft = 0;
    gViewTop = 22;
    gViewRight = SCREEN_WIDTH - 1;
    gViewBottom = 571;
    gStrategicView = 0;
    gScrollX = gScrollY = 0;
    // The map's shading is the selected unit's reach until a screen asks for another.
    SetShadeCallback(ShadeSelectedUnitView);
    gHideUnits = 0;
    gPanelFlags = 0;         // no main-screen panel open
    gStrategicView = 0;      // a run may end with the scaled map shown
    gScrollX = gScrollY = 0; // the map of a new run opens at its corner
    // The score table is read at start-up; a file refused or missing then leaves it empty.
    std::memset(gHighScores, 0, sizeof gHighScores);
    gHighScoreRefusal[0] = 0;
}

} // namespace

// After a computer turn the next slot's turn begins; with a person next, on his
// between-turns screen. When no person plays at all, nobody would click that screen
// away, so it goes on by itself and the computers play on.
void PassOnComputerTurn()
{
    if (gScenarioResult != 255) return;
    bool personPlays = false;
    for (const PlayerRecord& p : gPlayerTable)
        personPlays = personPlays || (p.active && !p.computer);
    const uint8_t autoContinue = personPlays ? 0 : 1;
    if (NextPlayerTurn(autoContinue) == -1) NewTurn(true, autoContinue);
}

void ReportToUser(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "Varnholt: %s\n", text);
    std::fflush(stderr);
}

uint8_t ActivateRunningInstance()
{
    long holder = 0;
    switch (KernelLockInstance(&holder)) {
    case INSTANCE_LOCK_TAKEN:
        return 1;
    case INSTANCE_LOCK_HELD:
        if (holder > 0)
            ReportToUser("already running (process %ld); this copy ends", holder);
        else
            ReportToUser("already running; this copy ends");
        return 0;
    case INSTANCE_LOCK_UNAVAILABLE:
    default:
        // Without the lock the only loss is the check itself; the game still runs.
        ReportToUser("the lock file %s%s cannot be made; a second copy would not be noticed",
                     KernelUserDir().c_str(), INSTANCE_LOCK_FILE);
        return 1;
    }
}

int WinMain()
{
    if (!DoInit()) return EXIT_STARTUP_FAILED;
    StartClockThread(gPlatform.window);
    PlayMusicTrack(2);
    return MainLoop();
}

int RunVarnholt(const PlatformServices& platform)
{
    SetPlatformServices(platform);
    ResetProgramState();
    InstallEndSignals();
    const bool trace = gDebugTrace;
    int code = EXIT_QUIT;
    try {
        if (ActivateRunningInstance()) {
            // The log belongs to the copy that runs, so it is opened only now.
            OpenDebugLog();
            code = WinMain();
        }
    } catch (const ProgramExit& exit) {
        code = exit.code;
    }
    // Whichever way the run ended, nothing it started is left behind.
    StopClockThread();
    if (gDisplayMade) {
        ShutdownSound();
        ReleaseDirectDrawObjects();
        if (gPlatform.window) gPlatform.window->Destroy();
    }
    RemoveDialogHost();
    CloseDebugLog();
    gDebugTrace = trace;
    KernelUnlockInstance();
    RemoveEndSignals();
    SetPlatformServices({});
    return code;
}

int32_t MainWndProc(const WindowMessage& m)
{
    // The map editor sees every message first: there the screenshot key and key
    // commands do nothing, and closing the window only posts the quit.
    if (gGameMode == MODE_EDIT_MAP) return gShellHooks.mapEditorWndProc(m);
    return ScreensWndProc(m);
}

int32_t ScreensWndProc(const WindowMessage& m)
{
    // A screenshot works on every screen, whichever procedure the screen has.
    if (m.type == WM_KEY_DOWN && m.key == KEY_F11) {
        gLastMessage = m.type;
        CaptureScreenToBmp();
        return 0;
    }
    switch (gGameMode) {
    case MODE_WAIT:
        return WaitWndProc(m);
    case MODE_TEXT_ENTRY:
        return TextEntryWndProc(m);
    case MODE_MOVIE:
        return QuickTimeMovieWndProc(m);
    default:
        // The popup menu has a procedure of its own once it is built; until then the
        // shared handling serves it.
        return DefaultWndProc(m);
    }
}

int32_t DefaultWndProc(const WindowMessage& m)
{
    gLastMessage = m.type;
    switch (m.type) {
    case WM_DESTROY:
        RequestProgramEnd(__LINE__, __FILE__);
        break;
    case WM_ACTIVATE:
        gAppActive = m.active;
        // Nothing was drawn while inactive; the screen comes back whole, bars and both
        // buffers of the flip chain included, and the status line and the pointer are
        // worked out again for where the pointer stands.
        if (m.active) InvalidateScreen(0);
        break;
    case WM_KEY_DOWN:
        if (m.key == KEY_F11) CaptureScreenToBmp();
        // Return is no key command: the screens that wait for a click take it here.
        if (m.key == KEY_RETURN || m.key == KEY_KP_ENTER) PressContinueKey();
        break;
    case WM_MOUSE_MOVE:
        gMouseX = m.x;
        gMouseY = m.y;
        break;
    case WM_LEFT_DOWN:
        gMouseButtonDown = 1;
        scanbuttons(SCAN_LEFT_DOWN, gMouseX, gMouseY);
        break;
    case WM_LEFT_UP:
        gMouseButtonDown = 0;
        scanbuttons(SCAN_LEFT_UP, gMouseX, gMouseY);
        break;
    case WM_RIGHT_DOWN:
        gRightButtonDown = 1;
        scanbuttons(SCAN_RIGHT_DOWN, gMouseX, gMouseY);
        break;
    case WM_RIGHT_UP:
        gRightButtonDown = 0;
        scanbuttons(SCAN_RIGHT_DOWN + 1, gMouseX, gMouseY);
        break;
    default:
        break;
    }
    return 0;
}

void HandleMouseHover(uint32_t message)
{
    const int16_t noted = gActiveButton;
    if (scanbuttons(message, gMouseX, gMouseY)) return;
    SetCursorShape(0);
    if (noted == -1) return;
    HideFloatingText();
    // SetHoverHotspot forgets the entry, so the one that showed is noted first.
    const int16_t shown = gLastActiveButton;
    SetHoverHotspot(-1);
    RedrawHotspot(shown);
    switch (gGameMode) {
    case MODE_MAIN_MAP:
    case MODE_AIR_MISSION_TARGET:
        // The status line's cached hex no longer matches what it shows, so the next
        // hex under the pointer is written again.
        gStatusLineHexX = 1;
        ClearScreenBars();
        break;
    case MODE_PURCHASE:
    case MODE_UPGRADE:
    case MODE_EDITOR_PURCHASE:
    case MODE_INSPECT_UNIT:
    case MODE_FORCES:
        DrawElement(2);
        break;
    default:
        break;
    }
}

uint8_t CheckEdgeScroll()
{
    const bool applies =
        !gStrategicView &&
        ((gGameMode == MODE_MAIN_MAP && !(gPanelFlags & PANEL_AUDIO)) ||
         gGameMode == MODE_REVEALED_MAP || gGameMode == MODE_DEPLOY ||
         gGameMode >= MODE_AIR_MISSION_TARGET ||
         (gGameMode == MODE_TEXT_ENTRY && gChatWindowOpen && gLastGameMode == MODE_MAIN_MAP));
    if (!applies) return (gRedrawAll || gAnimationBusy == 2) ? 1 : 0;
    const bool sameScroll =
        gBufferScrollX[0] == gBufferScrollX[1] && gBufferScrollY[0] == gBufferScrollY[1];
    if (!gRedrawAll && gAnimationBusy != 2 && gMouseX != 0 && gMouseX != SCREEN_WIDTH - 1 &&
        gMouseY != 0 && gMouseY != SCREEN_HEIGHT - 1 && sameScroll)
        return 0;
    if (gMouseX == 0) gScrollX = int16_t(gScrollX - gScrollStep);
    if (gMouseX == SCREEN_WIDTH - 1) gScrollX = int16_t(gScrollX + gScrollStep);
    if (gMouseY == 0) gScrollY = int16_t(gScrollY - gScrollStep);
    if (gMouseY == SCREEN_HEIGHT - 1) gScrollY = int16_t(gScrollY + gScrollStep);
    ClampScrollPosition();
    return 1;
}

DDResult RestoreLostSurfaces()
{
    Surface* const surfaces[] = {gPrimarySurface,      gMapSurface,       gCursorSaveSurface,
                                 gAttackCursorSurface, gMapBackupSurface, gLabelSurface,
                                 gLabelSaveSurface,    gChatSurface,      gSavedScreenSurface};
    for (Surface* s : surfaces) {
        if (!s) continue;
        const DDResult r = DDRestore(s);
        if (r != DD_OK) return r;
    }
    gBufferScrollX[0] = gBufferScrollX[1] = -1;
    gBufferScrollY[0] = gBufferScrollY[1] = -1;
    const int16_t picture = gMapPictureIndex;
    gMapPictureIndex = -1;
    if (picture >= 0 && LoadMapPicture(picture)) DrawMapIcons();
    if (gHexGridOn) DrawHexGrid(0);
    if (gPlatform.window) gPlatform.window->ShowSystemCursor(false);
    DrawMapObjects(1, 0);
    SetCursorShape(0);
    const int32_t mode = gGameMode, last = gLastGameMode;
    gGameMode = last;
    SetGameMode(mode, 1);
    gGameMode = mode;
    gLastGameMode = last;
    return DD_OK;
}

void endgame(int line, const char* file)
{
    DebugLog("endgame from %d of %s\n", line, file ? file : "?");
    if (!ShutDown()) return;
    throw ProgramExit{EXIT_QUIT};
}

bool GameInPlayUnsaved()
{
    if (!gScenarioInPlay || gInEditor || gScenarioResult != RESULT_NONE) return false;
    // A network game has no save: all of it would be lost.
    if (gNetworkGame) return true;
    return GameStateChangedSinceKept();
}

void LeaveForDesktop(int line, const char* file)
{
    // Sent ahead of the close, which flushes it before leaving the session.
    gShellHooks.sendPlayerQuit(gMyPlayerSlot, 1);
    endgame(line, file);
}

bool EditorWorkAtRisk()
{
    // The editors' own screens, and no other: a film or the start menu shows nothing
    // of theirs.
    const int32_t mode = gGameMode;
    const bool editorScreen =
        mode == MODE_MAP_CHOOSER || (mode >= MODE_EDIT_SCENARIO && mode <= MODE_EDIT_HEX_DATA);
    const bool theirs = gInEditor || gEditorScenarioKept || editorScreen;
    return theirs && gShellHooks.editorWorkUnsaved();
}

int ProgramEndQuestion()
{
    return EditorWorkAtRisk() ? TEXT_EDITOR_WORK_END : TEXT_ASK_EXIT;
}

void RequestProgramEnd(int line, const char* file)
{
    // The system asked (a signal): the program ends as the game menu's exit ends it,
    // with no question, even over one already up; only a long load is let finish.
    if (EndSignalled()) {
        if (gWaitCursorTimer.pumping)
            gCloseRequestPending = true;
        else
            LeaveForDesktop(line, file);
        return;
    }
    // A second close while the question is up: the answer decides.
    if (gQuitQuestionOpen) return;
    if (!gDisplayMade || (!GameInPlayUnsaved() && !EditorWorkAtRisk())) {
        endgame(line, file);
        return;
    }
    // A long load is half done: the question comes once it is over.
    if (gWaitCursorTimer.pumping) {
        gCloseRequestPending = true;
        return;
    }
    if (AskToLeaveGame(ProgramEndQuestion())) LeaveForDesktop(line, file);
}

void ExitError(const char* text)
{
    ReportToUser("%s", text ? text : "fatal error");
    ShutDown();
    throw ProgramExit{EXIT_FATAL_ERROR};
}

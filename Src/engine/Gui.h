// Game modes and the screen switch. The whole interface is a set of numbered game
// modes; exactly one is current. Entering a mode runs its init routine (which
// installs the screen's button table); a full redraw runs its draw routine and flips.
// Five modes are overlays drawn over the screen of the mode under them.
#pragma once
#include <cstdint>
#include <span>

// Values of gGameMode. The numbers are stored nowhere on disk but the screens and
// the network code compare against them, so they stay exactly as they are.
enum GameMode : int32_t {
    MODE_MAP_BACKDROP = 1,
    MODE_START_MENU = 2,
    MODE_TEXT_PAGE = 3,
    MODE_EMAIL_MENU = 4,
    MODE_MAIN_MAP = 5,
    MODE_PURCHASE = 6,
    MODE_UPGRADE = 7,
    MODE_EDITOR_PURCHASE = 8,
    MODE_SAVE_GAME = 9,
    MODE_LOAD_GAME = 10,
    MODE_SAVE_SCENARIO = 11,
    MODE_OPTIONS_MENU = 12,
    MODE_POPUP_MENU = 13,
    MODE_WINNER = 14,
    MODE_SCORE = 15,
    MODE_REVEALED_MAP = 16,
    MODE_DOSSIER = 17,
    MODE_HIGH_SCORES = 18,
    MODE_MULTIPLAYER = 19,
    MODE_INSPECT_UNIT = 20,
    MODE_USER_SCENARIOS = 21,
    MODE_SCENARIO_SELECT = 22,
    MODE_CAMPAIGN_SELECT = 23,
    MODE_MAP_CHOOSER = 24,
    MODE_FORCES = 25,
    MODE_DEPLOY = 26,
    MODE_WAIT = 27,
    MODE_PROMPT = 28,
    MODE_TEXT_ENTRY = 29,
    MODE_MOVIE_DSHOW = 30,
    MODE_UNIT_INFO = 31,
    MODE_NEW_EQUIPMENT = 32,
    MODE_MESSAGE_BOX = 33,
    MODE_AIR_MISSIONS = 34,
    MODE_AIR_MISSION_FLIGHT = 35,
    MODE_AIR_MISSION_TARGET = 36,
    MODE_AIR_SUPREMACY = 37,
    MODE_EDIT_SCENARIO = 38,
    MODE_EDIT_PLAYERS = 39,
    MODE_EDIT_GAME_CONFIG = 40,
    MODE_EDIT_SIDES = 41,
    MODE_EDIT_FORCES = 42,
    MODE_EDIT_LEADERS = 43,
    MODE_EDIT_PLAYER_VALUES = 44,
    MODE_EDIT_UNIT = 45,
    MODE_EDIT_HEX = 46,
    MODE_EDIT_DEPLOY = 47,
    MODE_EDITOR_MENU = 48,
    MODE_EDIT_MAP = 49,
    MODE_EDIT_HEX_DEPLOY = 50,
    MODE_EDIT_HEX_DATA = 51,
    MODE_STUB_52 = 52,
    MODE_MOVIE = 53,
};
constexpr int32_t GAME_MODE_FIRST = MODE_MAP_BACKDROP;
constexpr int32_t GAME_MODE_LAST = MODE_MOVIE;
// Modes above this have no draw routine of their own and draw the main screen.
constexpr int32_t GAME_MODE_LAST_DRAWN = MODE_EDIT_HEX_DATA;

// The current mode and the one before it. Plain i32 rather than GameMode: a mode
// number from outside 1..53 must still be representable (it gets the main screen).
extern int32_t gGameMode;
extern int32_t gLastGameMode;
// The screen under the running modal overlay, recorded when the overlay starts; the
// overlay's end makes it the previous mode again.
extern int32_t gModalBaseMode;

// The current screen's draw routine must repaint its backdrop (read by the screens
// and by the element code, which leaves its backgrounds to the backdrop meanwhile).
extern int16_t gRedrawBackground;

// One mode's routines. init runs on entry; draw is the full redraw of its screen;
// overlay is drawn over the base screen by the overlay modes. Any of them may be
// absent: an overlay mode has no draw of its own, and MODE_TEXT_ENTRY has no init.
struct GameModeEntry {
    void (*init)();
    void (*draw)();
    void (*overlay)();
};
// Indexed by mode number; entry 0 is unused. The engine holds the rows of its own modes
// (the map backdrop, the wait, the prompt); the shell, the network and the editors
// install the rows of their screens at start-up (InstallLayers). A mode without a row
// runs nothing on entry and draws nothing. Tests put recording routines in for a while.
extern GameModeEntry gGameModeTable[GAME_MODE_LAST + 1];
struct GameModeRow {
    int32_t mode;
    GameModeEntry entry;
};
// Puts in the rows; a mode outside 1..53 is ignored.
void InstallGameModes(std::span<const GameModeRow> rows);
// The init and draw of the numbers outside the table (the shell's main screen).
extern GameModeEntry gGameModeFallback;

// 1 for the modes drawn over the screen of gLastGameMode: 12, 27, 28, 29 and 33.
bool IsOverlayMode(int32_t mode);
// The screen the player sees: the current mode, or under an overlay the screen the
// overlay stands over.
int32_t ShownScreenMode();
// The routine that a mode's entry or redraw runs, after the fallbacks for numbers
// outside the table (the main screen's init outside 1..53, its draw outside 1..51).
void (*GameModeInit(int32_t mode))();
void (*GameModeDraw(int32_t mode))();

// Switches to a mode; with redraw the whole screen is drawn at once. Switching to the
// current mode does nothing at all, not even the redraw.
void SetGameMode(int32_t mode, uint8_t redraw);
// Returns to gLastGameMode without an immediate redraw; its init runs again, so the
// screen installs its buttons again. Used when a modal overlay ends.
void RestoreLastGameMode();
// The full redraw of the current screen, ending in a flip. 1, or 0 while the
// application is inactive (then nothing is drawn).
uint8_t DrawScreen();
// Requests a full redraw of the screen and its backdrop; with redrawNow the screen is
// drawn at once and DrawScreen's result returned, else 1.
uint8_t InvalidateScreen(uint8_t redrawNow);
// The init of the popup menu mode, which nothing enters: it installs nothing.
void InitPopupMenuMode();

// Key commands: engine/Accel.h.
#include "engine/Accel.h"

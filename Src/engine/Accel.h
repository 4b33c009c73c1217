// Key commands: the accelerator table turns key presses into command numbers, and
// HandleMenuCommand hands each to the row of the current game mode. Most commands stand
// for a button of the current screen and work it exactly as a click would. Only the
// main loop translates keys; the modal loops dispatch without the table, so no command
// runs inside a wait, a prompt or an entry.
#pragma once
#include <cstdint>
#include <span>

#include "engine/Gui.h"

struct WindowMessage;

enum MenuCommand : uint16_t {
    IDM_AIR_MISSIONS = 40002,
    IDM_NEXT_UNIT = 40008,
    IDM_UNDO_MOVE = 40009,
    IDM_PURCHASE = 40010,
    IDM_DEPLOY = 40011,
    IDM_FORCES = 40012,
    IDM_INSPECT_UNIT = 40013,
    IDM_UNIT_INFO = 40014,
    IDM_AIR_LAYER = 40015,
    IDM_STRATEGIC_VIEW = 40016,
    IDM_UNUSED_SHIFT_R = 40017,
    IDM_END_TURN = 40018,
    IDM_CHAT = 40019,
    IDM_UNIT_LABEL_STYLE = 40020,
    IDM_HOLD_UNIT = 40021,
    IDM_PREV_UNIT = 40022,
    IDM_STATUS = 40023,
    IDM_TEXT_PAGE = 40024,
    IDM_SOUND_TOGGLE = 40025,
    IDM_MUSIC_TOGGLE = 40026,
    IDM_UNUSED_5 = 40027,
    IDM_HIDE_UNITS = 40028,
    IDM_HEX_GRID = 40029,
    IDM_AIR_TRANSPORT = 40031,
    IDM_RESUPPLY = 40032,
    IDM_REINFORCE = 40033,
    IDM_UNIT_MARKERS = 40034,
    IDM_CENTER_UNIT = 40035,
    IDM_SAVE_GAME = 40036,
    IDM_LOAD_GAME = 40037,
    IDM_QUIT = 40038,
    IDM_QUICK_SAVE = 40039,
    IDM_SCROLL_UP = 40042,
    IDM_SCROLL_DOWN = 40043,
    IDM_SCROLL_LEFT = 40044,
    IDM_SCROLL_RIGHT = 40045,
    IDM_ESCAPE = 40046,
    IDM_FULL_MAP = 40047,
    IDM_SCROLL_STEP_UP = 40048,
    IDM_SCROLL_STEP_DOWN = 40049,
    IDM_UNUSED_ALT_A = 40050,
    IDM_DOSSIER = 40051,
    IDM_WEATHER_OPTION = 40052,
    IDM_AMMO_OPTION = 40053,
};

// One entry: a key (platform/Window.h key codes, letters lower case) with exactly these
// KEYMOD_ bits held.
struct AcceleratorEntry {
    int32_t key;
    uint16_t mods;
    uint16_t command;
};
constexpr int ACCELERATOR_COUNT = 44;
extern const AcceleratorEntry gAccelerators[ACCELERATOR_COUNT];

// The arrow keys' scroll distance in map pixels, 8..80 in steps of 8.
extern uint8_t gScrollStep;

// The command of a key with its modifiers, 0 when the table has none.
uint16_t FindAcceleratorCommand(int32_t key, uint16_t mods);
// A key-down found in the table is handed to HandleMenuCommand; true when it was.
bool TranslateAccelerator(const WindowMessage& message);

// One mode's key handling, installed by the layer whose screen the mode shows. escape
// is Escape's action; command takes every other command. otherTurn takes the commands
// while the mode belongs to a running scenario (the map, its panels and screens) and
// the turn is not this machine's; nothing else then acts. A mode without a row takes
// no key but the quit key.
struct KeyCommandRow {
    void (*command)(uint16_t command) = nullptr;
    void (*escape)() = nullptr;
    void (*otherTurn)(uint16_t command) = nullptr;
};
extern KeyCommandRow gKeyCommandTable[GAME_MODE_LAST + 1];
struct KeyCommandModeRow {
    int32_t mode;
    KeyCommandRow row;
};
// Puts in the rows; a mode outside 1..53 is ignored.
void InstallKeyCommands(std::span<const KeyCommandModeRow> rows);

// The current mode's row acts on the command; then the quit key ends the program in
// every mode (Escape and another player's turn stop before that).
void HandleMenuCommand(uint16_t command);

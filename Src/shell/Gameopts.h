// The game-options menu (MODE_OPTIONS_MENU): a small panel over the map with four choices (quit
// the game, load, save, exit the program) and OK and Cancel. A choice is marked by a
// click and run by OK or by a second click within half a second.
#pragma once
#include <array>
#include <cstdint>

#include "engine/Hotspot.h"

enum GameOptionEntry : int16_t {
    GO_QUIT_GAME = 0,
    GO_LOAD = 1,
    GO_SAVE = 2,
    GO_EXIT = 3,
    GO_OK = 4,
    GO_CANCEL = 5,
    GO_MAP = 6,
    GAME_OPTION_ENTRIES = 7,
};
extern std::array<HotspotRecord, GAME_OPTION_ENTRIES + 1> gGameOptionButtons;

extern int16_t gOptionSelected; // marked choice 0..3, -1 none
extern int16_t gOptionClickRow;
extern uint32_t gOptionClickTime;

void InitGameOptionsMenu();
void DrawGameOptionsMenu();
void ClickGameOption();
void DoGameOption();
void LeaveGameOptionsMenu();
void HoverGameOptions();

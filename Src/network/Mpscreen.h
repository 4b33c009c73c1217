// The multiplayer set-up screen (MODE_MULTIPLAYER): a wizard of panels drawn over the start
// backdrop (connection, the shared text entry for the session name, the player name and
// the address, the number of players, host or join, the session list) and the game
// room, all served by one table of buttons.
#pragma once
#include <cstdint>

#include "engine/Hotspot.h"

// The panels, by number.
enum MultiPlayPanel : uint8_t {
    PANEL_CONNECTION = 0,
    PANEL_SESSION_NAME = 1,
    PANEL_PLAYER_NAME = 2,
    PANEL_ADDRESS = 3,
    PANEL_PLAYER_COUNT = 4,
    PANEL_HOST_JOIN = 5,
    PANEL_SESSION_LIST = 6,
    PANEL_GAME_ROOM = 7,
};
constexpr int MULTIPLAY_PANELS = 8;
constexpr uint8_t NO_PANEL = 255;

// The buttons of gMultiPlayButtons, by number.
enum MultiPlayButton : int16_t {
    MP_CONNECTION_FRAME = 0,
    MP_CONNECTION_CAPTION = 1,
    MP_IPX = 2,
    MP_TCPIP = 3,
    MP_LAUNCHER = 4,
    MP_CONNECTION_NEXT = 5,
    MP_CONNECTION_EXIT = 6,
    MP_ENTRY_FRAME = 7,
    MP_ENTRY_CAPTION = 8,
    MP_ENTRY_FIELD = 9,
    MP_ENTRY_OK = 10,
    MP_ENTRY_BACK = 11,
    MP_COUNT_FRAME = 12,
    MP_COUNT_CAPTION = 13,
    MP_TWO_PLAYERS = 14,
    MP_THREE_PLAYERS = 15,
    MP_FOUR_PLAYERS = 16,
    MP_COUNT_CREATE = 17,
    MP_COUNT_BACK = 18,
    MP_HOSTJOIN_FRAME = 19,
    MP_HOSTJOIN_CAPTION = 20,
    MP_JOIN = 21,
    MP_HOST = 22,
    MP_HOSTJOIN_NEXT = 23,
    MP_HOSTJOIN_BACK = 24,
    MP_SESSIONS_FRAME = 25,
    MP_SESSIONS_CAPTION = 26,
    MP_SESSION_ROW_0 = 27,
    MP_SESSIONS_UP = 32,
    MP_SESSIONS_DOWN = 33,
    MP_SESSIONS_JOIN = 34,
    MP_SESSIONS_BACK = 35,
    MP_ROOM_BACKDROP = 36,
    MP_DESCRIPTION_UP = 37,
    MP_DESCRIPTION_DOWN = 38,
    MP_SCENARIO_ROW_0 = 39,
    MP_SCENARIOS_UP = 47,
    MP_SCENARIOS_DOWN = 48,
    MP_CHAT_UP = 49,
    MP_CHAT_DOWN = 50,
    MP_CHAT_FIELD = 51,
    MP_PLAYER_ROW_0 = 52,
    MP_PRESTIGE_PLUS_0 = 56,
    MP_PRESTIGE_MINUS_0 = 60,
    MP_PRESTIGE_VALUE_0 = 64,
    MP_TIME_LIMIT = 68,
    MP_START = 69,
    MP_LEAVE = 70,
    MP_TIME_FRAME = 71,
    MP_TIME_VALUE = 72,
    MP_TIME_PLUS = 73,
    MP_TIME_MINUS = 74,
    MP_HOVER = 75,
};
constexpr int MULTIPLAY_BUTTONS = 76;
constexpr int SESSION_ROWS = 5;
constexpr int GAME_ROOM_SCENARIO_ROWS = 8;
constexpr int GAME_ROOM_DESCRIPTION_LINES = 7;
constexpr int GAME_ROOM_CHAT_LINES = 7;
// Screen elements of the set-up screen: the help line, the player names (one per slot),
// the game-room chat, the description and the chat entry.
constexpr int MULTIPLAY_HELP_ELEMENT = 112;
constexpr int PLAYER_NAME_ELEMENT_0 = 113;
constexpr int GAME_ROOM_CHAT_ELEMENT = 105;
constexpr int GAME_ROOM_DESCRIPTION_ELEMENT = 117;
constexpr int GAME_ROOM_CHAT_ENTRY_ELEMENT = 118;
// Text lengths of the entries.
constexpr int SESSION_NAME_CHARS = 20;
// What a name record holds, typed here as a lobby hands it over.
constexpr int PLAYER_NAME_CHARS = 29;
constexpr int ADDRESS_CHARS = 30;
// A chat line's text; the room's entry stops sooner where its field is full.
constexpr int GAME_ROOM_CHAT_CHARS = 99;
// Prestige moves in steps of 10 in the game room; the turn time limit is 0..59 minutes.
constexpr int ROOM_PRESTIGE_STEP = 10;
constexpr int TIME_LIMIT_MAX = 59;

extern HotspotRecord gMultiPlayButtons[MULTIPLAY_BUTTONS + 1];
// Each button's rectangle relative to its panel (the game room's to the screen).
extern const HotspotRect kMultiPlayBaseRects[MULTIPLAY_BUTTONS];
// Per panel its first and last button.
extern const uint8_t gPanelButtonRanges[MULTIPLAY_PANELS][2];
extern uint8_t gPanelStack[MULTIPLAY_PANELS];
extern int8_t gPanelTop; // index of the top of gPanelStack, -1 empty
// What the entry panel edits (gEntryPanelKind).
enum EntryPanelKind : uint8_t { ENTRY_SESSION_NAME = 0, ENTRY_PLAYER_NAME = 1, ENTRY_ADDRESS = 2 };
extern uint8_t gEntryPanelKind;  // an EntryPanelKind
extern int16_t gSessionListTop;  // the session-list entry in row 0, 0..5
extern int16_t gMarkedPlayerRow; // the player row the host marked for a swap, -1 none

// The panel on top, NO_PANEL while none is up.
uint8_t MultiPlayTopPanel();

void InitMultiplayerScreen();
void DrawMultiplayerScreen();

void ShowMultiPlayPanel(int panel, bool push);
void HideMultiPlayPanel(int panel);
void SetupMultiPlayButton(int button);
void LayoutMultiPlayPanels();
void MultiPlayBack();
void OpenConnectionPanel(bool push);
void OpenSessionNamePanel(bool push);
void OpenPlayerNamePanel(bool push);
void OpenAddressPanel(bool push);
void OpenPlayerCountPanel(bool push);
void OpenHostJoinPanel(bool push);
void OpenSessionListPanel(bool push);
void OpenGameRoomPanel(bool push);

void RestoreMultiPlayButtonBackground(int16_t index);
void DrawMultiPlayElement(int16_t index);
void MultiplayerButton();
void MultiPlayHover();

// The game room.
void InitGameRoom();
void RefreshGameRoom();
void SelectMultiScenario(int row);
void ShowPlayerRow(int slot, bool shown);
void ClickPlayerRow(int slot);
void IncreaseMultiPrestigeMod(int slot);
void DecreaseMultiPrestigeMod(int slot);
void ShowTimeLimitControls();
void IncreaseTimeLimit();
void DecreaseTimeLimit();
void InputGameRoomChat();
void DrawGameRoomChat();
void DrawMultiScenarioDescription();

// Starts the outside service's launcher ("mplaynow.exe" in the program folder): true
// when it was started (the caller then ends the program), false when it is not there,
// not executable or cannot be started.
bool LaunchMPlayer();

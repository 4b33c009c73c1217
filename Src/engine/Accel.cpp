// Key commands: the accelerator table and the dispatch of each command by the row of the
// current mode.
#include "engine/Accel.h"

#include "engine/EngineHooks.h"
#include "platform/Window.h"
#include "rules/Phase.h"

uint8_t gScrollStep = 16;

constexpr uint16_t NONE = 0;
constexpr uint16_t CTRL = KEYMOD_CTRL;
constexpr uint16_t ALT = KEYMOD_ALT;
constexpr uint16_t SHIFT = KEYMOD_SHIFT;

const AcceleratorEntry gAccelerators[ACCELERATOR_COUNT] = {
    {'1', NONE, IDM_STATUS},
    {'2', NONE, IDM_TEXT_PAGE},
    {'3', NONE, IDM_SOUND_TOGGLE},
    {'4', NONE, IDM_MUSIC_TOGGLE},
    {'5', NONE, IDM_UNUSED_5},
    {'6', NONE, IDM_HIDE_UNITS},
    {'7', NONE, IDM_HEX_GRID},
    {'8', NONE, IDM_UNIT_MARKERS},
    {'a', NONE, IDM_AIR_LAYER},
    {'a', CTRL, IDM_QUICK_SAVE},
    {'a', ALT, IDM_UNUSED_ALT_A},
    {'b', NONE, IDM_INSPECT_UNIT},
    {'c', NONE, IDM_CHAT},
    {'d', NONE, IDM_DEPLOY},
    {'e', ALT, IDM_AIR_TRANSPORT},
    {'e', SHIFT, IDM_END_TURN},
    {'f', NONE, IDM_FORCES},
    {'f', SHIFT, IDM_FULL_MAP},
    {'g', NONE, IDM_DOSSIER},
    {'l', NONE, IDM_AMMO_OPTION},
    {'l', CTRL, IDM_LOAD_GAME},
    {'m', NONE, IDM_AIR_MISSIONS},
    {'n', NONE, IDM_NEXT_UNIT},
    {'o', NONE, IDM_HOLD_UNIT},
    {'p', NONE, IDM_PREV_UNIT},
    {'q', CTRL, IDM_QUIT},
    {'r', NONE, IDM_PURCHASE},
    {'r', ALT, IDM_REINFORCE},
    {'r', SHIFT, IDM_UNUSED_SHIFT_R},
    {'s', NONE, IDM_STRATEGIC_VIEW},
    {'s', CTRL, IDM_SAVE_GAME},
    {'s', ALT, IDM_RESUPPLY},
    {'t', NONE, IDM_UNIT_LABEL_STYLE},
    {'v', NONE, IDM_UNIT_INFO},
    {KEY_KP_PLUS, NONE, IDM_SCROLL_STEP_UP},
    {KEY_DOWN, NONE, IDM_SCROLL_DOWN},
    {KEY_ESCAPE, NONE, IDM_ESCAPE},
    {KEY_LEFT, NONE, IDM_SCROLL_LEFT},
    {KEY_RIGHT, NONE, IDM_SCROLL_RIGHT},
    {KEY_SPACE, NONE, IDM_CENTER_UNIT},
    {KEY_KP_MINUS, NONE, IDM_SCROLL_STEP_DOWN},
    {KEY_UP, NONE, IDM_SCROLL_UP},
    {'w', NONE, IDM_WEATHER_OPTION},
    {'x', NONE, IDM_UNDO_MOVE},
};

uint16_t FindAcceleratorCommand(int32_t key, uint16_t mods)
{
    const uint16_t held = mods & (KEYMOD_SHIFT | KEYMOD_CTRL | KEYMOD_ALT);
    for (const AcceleratorEntry& e : gAccelerators)
        if (e.key == key && e.mods == held) return e.command;
    return 0;
}

bool TranslateAccelerator(const WindowMessage& message)
{
    if (message.type != WM_KEY_DOWN) return false;
    const uint16_t command = FindAcceleratorCommand(message.key, message.mods);
    if (!command) return false;
    // Esc acts once for each press: a held key that closed a notice must not go on to
    // leave the screen behind it, or start the game from the game room.
    if (command == IDM_ESCAPE && message.repeat) return true;
    HandleMenuCommand(command);
    return true;
}

KeyCommandRow gKeyCommandTable[GAME_MODE_LAST + 1] = {};

void InstallKeyCommands(std::span<const KeyCommandModeRow> rows)
{
    for (const KeyCommandModeRow& r : rows)
        if (r.mode >= GAME_MODE_FIRST && r.mode <= GAME_MODE_LAST) gKeyCommandTable[r.mode] = r.row;
}

namespace {

// A scenario is being played on these screens: there, keys act only on the local
// player's turn. The menus before and after a game take keys whoever played last, and
// so does the revealed map, which shows a scenario already over: whichever slot played
// its last turn, its Esc must lead out.
bool InScenarioScreen(int32_t mode)
{
    switch (mode) {
    case MODE_MAIN_MAP:
    case MODE_PURCHASE:
    case MODE_UPGRADE:
    case MODE_OPTIONS_MENU:
    case MODE_POPUP_MENU:
    case MODE_DOSSIER:
    case MODE_INSPECT_UNIT:
    case MODE_DEPLOY:
    case MODE_UNIT_INFO:
    case MODE_NEW_EQUIPMENT:
    case MODE_AIR_MISSIONS:
    case MODE_AIR_MISSION_FLIGHT:
    case MODE_AIR_MISSION_TARGET:
    case MODE_AIR_SUPREMACY:
        return true;
    default:
        return false;
    }
}

} // namespace

void HandleMenuCommand(uint16_t command)
{
    const bool inTable = gGameMode >= GAME_MODE_FIRST && gGameMode <= GAME_MODE_LAST;
    const KeyCommandRow row = inTable ? gKeyCommandTable[gGameMode] : KeyCommandRow{};
    if (InScenarioScreen(gGameMode) && !IsLocalPlayersTurn()) {
        if (row.otherTurn) row.otherTurn(command);
        return;
    }
    if (command == IDM_ESCAPE) {
        if (row.escape) row.escape();
        return;
    }
    if (row.command) row.command(command);
    if (command == IDM_QUIT) gEngineHooks.requestQuit(__LINE__, __FILE__);
}

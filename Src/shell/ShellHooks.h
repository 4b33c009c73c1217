// What the game's screens call of the layers above them: the network's session and the
// editors' entries. One record, filled in at start-up (InstallLayers) by the network and
// by the editors, each its own part. Until then every entry does what its comment says:
// no session is open, nothing is sent, no lobby started the program, and no editor
// screen opens, so their entries are never reached.
#pragma once
#include <cstdint>

struct WindowMessage;

// The main window procedure's routing on every screen but the map editor's (the
// screenshot key, then the mode's own procedure); mapEditorWndProc's default.
int32_t ScreensWndProc(const WindowMessage& message);

struct ShellHooks {
    // ---- The network's ----
    // The main loop: what came in from the other machines is played; the set-up
    // screen's session list is kept fresh while it shows.
    void (*playIncomingMessages)() = [] {};
    void (*refreshSessionList)() = [] {};
    // The transport has a session open.
    bool (*sessionOpen)() = [] { return false; };
    // Closes the session; what is still to go out goes first.
    void (*closeSession)() = [] {};
    // A lobby or launcher's start: 0 the session stands, 1 no lobby started the
    // program, 2 refused, with the interface line that says why in refusalLine (0 none).
    uint8_t (*connectUsingLobby)(int16_t& refusalLine) = [](int16_t& refusalLine) {
        refusalLine = 0;
        return uint8_t{1};
    };

    // What the screens' own actions tell the other machines.
    void (*sendPlayerQuit)(int slot, int leavesSession) = [](int, int) {};
    void (*sendChat)(const char* text, int senderSlot, int kind,
                     int destination) = [](const char*, int, int, int) {};

    // The map screen's chat window: the lines drawn into its surface (the engine's
    // blitChatWindow copies that surface over the map).
    void (*drawChatWindow)() = [] {};

    // ---- The editors' ----
    // MODE_EDIT_MAP sees every window message first. Its default is not empty: the
    // main window procedure takes them as on any screen (ScreensWndProc).
    int32_t (*mapEditorWndProc)(const WindowMessage& message) = ScreensWndProc;
    // A scenario loaded to edit: its editing starts at the first player.
    void (*editFirstPlayer)() = [] {};
    // The scenario at path (its game-form path) was just loaded to edit: the editors take
    // what they keep of it beside the file's own bytes (its description), drop what
    // belonged to the scenario before, and count it, with its map, as the one on disk.
    void (*takeScenarioToEdit)(const char* path) = [](const char*) {};
    // The map or the scenario in memory has edits that no file holds.
    bool (*editorWorkUnsaved)() = [] { return false; };
    // The edits in memory are given up (the designer agreed to lose them).
    void (*forgetEditorWork)() = [] {};
};
extern ShellHooks gShellHooks;

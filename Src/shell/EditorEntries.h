// What the game's screens ask of the editors: the map editor's own window procedure
// and the hex-property editor's first player for a scenario loaded to edit. The editors
// fill the table in at start-up (InstallEditorEntries); an entry left empty is never
// reached, since no editor screen opens without them.
#pragma once
#include <cstdint>

struct WindowMessage;

struct EditorEntries {
    // MODE_EDIT_MAP sees every window message first.
    int32_t (*mapEditorWndProc)(const WindowMessage& message) = nullptr;
    // A scenario loaded to edit: its editing starts at the first player.
    void (*editFirstPlayer)() = [] {};
};

extern EditorEntries gEditorEntries;
void InstallEditorEntries(const EditorEntries& entries);

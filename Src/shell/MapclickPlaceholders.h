// What the map clicks and the chat call in modules that are not built yet, declared by
// the names and forms those modules will give them. The bodies in
// MapclickPlaceholders.cpp are weak, so each module's own definition replaces its
// stand-in as soon as it is linked; when a module's header exists, it replaces the
// matching declaration here.
#pragma once
#include <cstdint>

struct UnitRecord;

// --- Unit information screen ---------------------------------------------------------
void OpenUnitScreen(UnitRecord* unit);

// --- Chat window ------------------------------------------------------------------------
// Renders the chat lines from gChatOffset into the chat surface.
void DrawChatWindow();

// --- Network senders --------------------------------------------------------------------
void MessageChat(const char* text, int senderSlot, int kind, int destination);
void MessageDemolishBridge(const UnitRecord* unit, int column, int row);

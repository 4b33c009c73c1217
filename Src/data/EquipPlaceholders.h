// Services of the file dialogs and of start-up that the equipment code calls. Their
// modules are not built yet; EquipPlaceholders.cpp stands in for them until they
// are, and this header then gives way to theirs.
#pragma once
#include <cstdint>

// The open-file box for a kind of editor file (1 maps, 2 scenarios, 3 catalogues,
// 4 text files, 5 campaigns); fills path (260 characters) with the chosen full path
// and returns nonzero, or empties it and returns 0 when cancelled.
int ChooseOpenFile(void* owner, char* path, int kind);
// What the stand-in box answers: this path, or cancel when it is empty.
extern char gPlaceholderOpenFilePath[260];
// The names file of a catalogue: the file name's extension (from its last '.') is
// replaced by extension, or extension is appended when it has none. path needs room
// for four more characters; an extension longer than that changes nothing.
char* SetTxtExtension(char* path, const char* extension);
// Reloads every unit shape that the catalogue names and resolves the shape numbers.
uint8_t LoadUnitShapes();

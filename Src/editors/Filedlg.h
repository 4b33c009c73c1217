// The open and save boxes for the editors' five kinds of file, the names file of an
// equipment catalogue, and the current row of a dialog's list or drop-down.
//
// The boxes are an in-game file chooser on the dialog layer: the kind's filter row
// chosen among all five, its title, a start in the folder the game lists that kind
// from, folders to walk, names matched without regard to case, the kind's default
// extension (in lower case) added to a typed name that has none, a path beyond the
// platform's limit refused, and a question before a save replaces a file.
#pragma once
#include <cstdint>

class Dialog;

// File kinds.
enum FileKind : int {
    FILE_KIND_MAP = 1,
    FILE_KIND_SCENARIO = 2,
    FILE_KIND_EQUIPMENT = 3,
    FILE_KIND_TEXT = 4,
    FILE_KIND_CAMPAIGN = 5,
};

// The path buffers of the callers: 260 characters with the terminator.
constexpr int FILE_BOX_PATH_CHARS = 260;

// Nonzero when a name was chosen: path (260 characters) holds the full path. A new
// name is accepted as well as an existing file, which the user is asked about first:
// No opens the box again. Cancelled: 0 and an empty path.
uint8_t ChooseSaveFile(void* owner, char* path, int kind);
// The same for an existing file only.
int ChooseOpenFile(void* owner, char* path, int kind);

// The current row of a drop-down or list of the dialog, -1 when none.
int32_t GetComboSelection(const Dialog& dialog, int controlId);
int16_t GetListSelection(const Dialog& dialog, int controlId);

// The template and control numbers of the box, for tests that drive it.
constexpr int FILE_BOX_DIALOG = 200;
constexpr int FILE_BOX_FOLDER = 201;
constexpr int FILE_BOX_LIST = 202;
constexpr int FILE_BOX_NAME = 203;
constexpr int FILE_BOX_TYPE = 204;
constexpr int FILE_BOX_MESSAGE = 205;

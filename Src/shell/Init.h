// Start-up: the window, the data folders and the language, the archive, the display and
// its surfaces, sound, the equipment catalogue, the interface shapes, the texts and the
// first screen; and the release of all of it.
#pragma once
#include <cstdint>

#include "engine/InterfaceShapes.h"
#include "engine/ScreenState.h"

struct ShapeSet;

// The window's title, and the name of the packed archive beside the program.
constexpr const char* WINDOW_TITLE = "Varnholt";
constexpr const char* ARCHIVE_FILE_NAME = "corvex.dat";
constexpr int ARCHIVE_HANDLES = 10;
constexpr const char* EQUIPMENT_FILE_NAME = "equip97.eqp";

// Codes of InitFail.
constexpr int INITFAIL_SOUND = 99;
constexpr int INITFAIL_EQUIPMENT = 15;
constexpr int INITFAIL_BLIT_TARGETS = 12;
constexpr int INITFAIL_SHAPES = 6;
// Our own: the interface texts and the font are data files like the others.
constexpr int INITFAIL_TEXTS = 20;
constexpr int INITFAIL_FONT = 21;

// The interface shape files in the order start-up loads them, each with its set.
struct InterfaceShapeFile {
    const char* file;
    ShapeSet* set;
};
constexpr int INTERFACE_SHAPE_FILES = 31;
extern const InterfaceShapeFile gInterfaceShapeFiles[INTERFACE_SHAPE_FILES];

// 1 on success; 0 when the window or the archive cannot be made (the message is out
// already). Later failures end in InitFail.
uint8_t DoInit();
// Ends start-up after a failure: the reason to standard error, sound off, everything
// released, the window gone; the program ends with EXIT_STARTUP_FAILED.
[[noreturn]] void InitFail(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ReleaseDirectDrawObjects();
uint8_t InitBlitTargets();
// 1, or 0 at the first file that fails (gLastLoadError names it).
uint8_t LoadInterfaceShapes();
void FreeAllShapes();
// 1 between the display's creation and its release: endgame acts only then.
extern uint8_t gDisplayMade;

// --- The unit shapes (the interface shape sets: engine/InterfaceShapes.h).
uint8_t LoadUnitShapes();

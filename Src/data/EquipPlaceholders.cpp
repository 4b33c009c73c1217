// Stand-ins for the file dialogs and the start-up services that the equipment
// import calls, until their own modules are built. Each does what a game without a
// screen needs now, and each is weak, so the real module's definition takes its
// place as soon as it is linked.
#include "data/EquipPlaceholders.h"

#include <cstdio>
#include <cstring>

#include "data/Files.h"
#include "engine/Shape.h"

#define PLACEHOLDER __attribute__((weak))

// Answers of the open-file box for runs without a screen: the next path handed out,
// or cancel when empty. Tests set it.
char gPlaceholderOpenFilePath[MAX_PATH_CHARS] = "";

PLACEHOLDER int ChooseOpenFile(void* owner, char* path, int kind)
{
    if (!path) return 0;
    path[0] = 0;
    if (!gPlaceholderOpenFilePath[0]) return 0;
    std::strncpy(path, gPlaceholderOpenFilePath, MAX_PATH_CHARS - 1);
    path[MAX_PATH_CHARS - 1] = 0;
    return 1;
}

PLACEHOLDER char* SetTxtExtension(char* path, const char* extension)
{
    // The caller's buffer has room for four more characters, so a longer extension
    // is not written.
    if (!path || !extension || std::strlen(extension) > 4) return path;
    char* name = path;
    for (char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    char* dot = std::strrchr(name, '.');
    if (dot)
        std::strcpy(dot, extension);
    else
        std::strcat(path, extension);
    return path;
}

// Stand-ins for the file dialogs and the start-up services that the equipment
// import calls, until their own modules are built. Each does what a game without a
// screen needs now.
#include "data/EquipPlaceholders.h"

#include <cstring>

#include "data/Files.h"

// Answers of the open-file box for runs without a screen: the next path handed out,
// or cancel when empty. Tests set it.
char gPlaceholderOpenFilePath[MAX_PATH_CHARS] = "";

int ChooseOpenFile(void* owner, char* path, int kind)
{
    if (!path) return 0;
    path[0] = 0;
    if (!gPlaceholderOpenFilePath[0]) return 0;
    std::strncpy(path, gPlaceholderOpenFilePath, MAX_PATH_CHARS - 1);
    path[MAX_PATH_CHARS - 1] = 0;
    return 1;
}

char* SetTxtExtension(char* path, const char* extension)
{
    if (!path || !extension) return path;
    char* name = path;
    for (char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    char* dot = std::strrchr(name, '.');
    if (dot)
        std::strcpy(dot, ".txt");
    else
        std::strcat(path, extension);
    return path;
}

// The finished interface pictures: the start backdrop, the picture buttons of the
// start menu and the e-mail menu, and the e-mail menu's panel and rows.
#include "InterfaceArt.h"

bool DrawFinishedInterfaceFile(const char*, std::vector<ShapeWriterImage>&)
{
    return false;
}

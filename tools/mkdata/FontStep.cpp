// Copies the game's font into the data set, so the game loads it from its own
// folder and a machine without the font package still shows text.
#include <vector>

#include "Mkdata.h"
#include "platform/Font.h"
#include "platform/Kernel.h"

static bool CopyFont(MkdataContext& ctx)
{
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(FONT_SYSTEM_PATH, bytes) || bytes.empty())
        return MkdataFail("cannot read the font %s (Debian package fonts-wine)", FONT_SYSTEM_PATH);
    const std::string target = ctx.outDir + FONT_FILE_NAME;
    if (!KernelWriteHostFile(target, bytes.data(), bytes.size()))
        return MkdataFail("cannot write %s", target.c_str());
    return true;
}

static MkdataStep s("font", 5, CopyFont);

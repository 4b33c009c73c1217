// The default equipment catalogue: content/equip97.tsv compiled by the game's own
// import into "equip97.eqp" and its names file "equip97.txt". The catalogue stays in
// memory for the steps after this one (the unit shapes are drawn from it).
#include <string>
#include <vector>

#include "Mkdata.h"
#include "data/Equip.h"
#include "data/LoadError.h"
#include "data/Parse.h"
#include "platform/Kernel.h"

namespace {

// Lines of the source that the import must take: those that begin with a digit. The
// others (the header naming the fields) are passed over by the import as failed lines.
bool CountSourceLines(const std::string& path, int& dataLines, int& otherLines)
{
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(path, bytes)) return false;
    dataLines = otherLines = 0;
    bool lineStart = true;
    for (uint8_t c : bytes) {
        if (c == '\r' || c == '\n') {
            lineStart = true;
            continue;
        }
        if (lineStart) ++(c >= '0' && c <= '9' ? dataLines : otherLines);
        lineStart = false;
    }
    return true;
}

bool MakeCatalogue(MkdataContext& ctx)
{
    const std::string source = ctx.contentDir + "equip97.tsv";
    int dataLines = 0, otherLines = 0;
    if (!CountSourceLines(source, dataLines, otherLines))
        return MkdataFail("cannot read %s", source.c_str());
    if (!ImportEquipmentText(source.c_str()))
        return MkdataFail("%s: %s", source.c_str(), gLastLoadError);
    if (gImportFailedLines != otherLines)
        return MkdataFail("%s: %d of its %d equipment lines did not import (run with "
                          "VARNHOLT_TRACE=1 for the field)",
                          source.c_str(), gImportFailedLines - otherLines, dataLines);
    const std::string out = ctx.outDir + "equip97.eqp";
    if (!SaveEquipmentFile(gEquipmentCount, out.c_str()))
        return MkdataFail("cannot write %s and its names file", out.c_str());
    return true;
}

MkdataStep s("catalogue", 20, MakeCatalogue);

} // namespace

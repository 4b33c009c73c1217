// The last step: packs every member the earlier steps made into "corvex.dat".
#include <string>

#include "Mkdata.h"
#include "data/ArchiveWriter.h"
#include "platform/Kernel.h"

namespace {

bool PackArchive(MkdataContext& ctx)
{
    std::vector<uint8_t> image;
    std::string error;
    if (!BuildArchiveImage(ctx.archiveMembers, image, &error))
        return MkdataFail("corvex.dat: %s", error.c_str());
    std::string path = ctx.outDir + "corvex.dat";
    if (!KernelWriteHostFile(path, image.data(), image.size()))
        return MkdataFail("cannot write %s", path.c_str());
    return true;
}

MkdataStep s("archive", 90, PackArchive);

} // namespace

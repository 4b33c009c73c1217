// Compiled campaigns and campaign scripts from anywhere: the same bytes are loaded as a
// ".cam" file and compiled as a script. A load either refuses the file and leaves
// gCampaign exactly as it was, or takes an image whose every branch leads to a block
// it holds or to an end, which then writes and loads back to the same bytes. A compile
// never writes an index or name that the loader would refuse.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "data/Campaign.h"
#include "data/Files.h"
#include "platform/Kernel.h"
#include "support/TestSupport.h"

namespace {

bool Terminated(const char* s)
{
    return std::memchr(s, 0, CAMPAIGN_NAME_BYTES) != nullptr;
}

bool Followable(const CampaignImage& c)
{
    const int n = c.scenarioCount;
    if (n < 1 || n > CAMPAIGN_MAX_SCENARIOS || c.playerNation > 20) return false;
    if (!Terminated(c.campaignDescFName) || !Terminated(c.genericWinCine)) return false;
    for (int s = 0; s < n; ++s) {
        const CampaignScenario& b = c.scenarios[s];
        if (!Terminated(b.scenario) || !Terminated(b.openText)) return false;
        for (const CampaignOutcome& o : b.outcomes)
            if (!Terminated(o.victoryText) || !Terminated(o.gameOverCine)) return false;
        for (const auto& outcome : b.branches)
            for (const CampaignBranch& br : outcome) {
                const bool target =
                    (br.target >= 0 && br.target < n) || br.target == 254 || br.target == 255;
                const bool other = (br.elseTarget >= -1 && br.elseTarget < n) ||
                                   br.elseTarget == 254 || br.elseTarget == 255;
                if (!target || !other || br.ifPlayed < 0 || br.ifPlayed >= n) return false;
            }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzScratchDir dir;
    static const std::string in = GamePath(dir.file("fuzz.cam"));
    static const std::string out = GamePath(dir.file("out.cam"));
    if (!KernelWriteHostFile(dir.file("fuzz.cam"), data, size)) std::abort();

    static auto before = std::make_unique<CampaignImage>();
    std::memset(&gCampaign, 0x5A, sizeof gCampaign);
    *before = gCampaign;
    if (!LoadCampaignFile(in.c_str())) {
        if (std::memcmp(before.get(), &gCampaign, sizeof gCampaign) != 0) std::abort();
    } else {
        if (!Followable(gCampaign)) std::abort();
        *before = gCampaign;
        if (!WriteCompiledCampaign(out.c_str())) std::abort();
        std::memset(&gCampaign, 0, sizeof gCampaign);
        if (!LoadCampaignFile(out.c_str())) std::abort();
        if (std::memcmp(before.get(), &gCampaign, sizeof gCampaign) != 0) std::abort();
    }

    if (CompileCampaignText(reinterpret_cast<const char*>(data), size) &&
        gCampaign.scenarioCount >= 1 && !CheckCampaignImage(gCampaign))
        std::abort();
    return 0;
}

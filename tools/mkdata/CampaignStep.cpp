// The default campaigns: each script in content/campaign/ is compiled by the game's
// own compiler into "<stem>.cam" in the data set's "scenario" folder, beside the
// scenarios it plays, and the texts of content/campaign/text/ are copied there. A
// script that gives any diagnostic, or names a scenario or text file the data set
// does not hold, fails the build: a campaign that plays only partly is not shipped.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Mkdata.h"
#include "data/Campaign.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "platform/Kernel.h"

namespace {

std::vector<std::string> FilesIn(const std::string& dir, const char* extension)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A name the image holds must be a file of the scenario folder (as the game looks
// names up: without regard to case).
bool HasFile(const std::string& dir, const char* name)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string have = entry.path().filename().string();
        if (have.size() == std::strlen(name) &&
            std::equal(have.begin(), have.end(), name, [](char a, char b) {
                return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b));
            }))
            return true;
    }
    return false;
}

bool CheckNamedFiles(const std::string& script, const std::string& dir)
{
    bool ok = true;
    auto need = [&](const char* name, const char* what) {
        if (!name[0] || HasFile(dir, name)) return;
        MkdataFail("%s: the %s %s is not in the data set", script.c_str(), what, name);
        ok = false;
    };
    need(gCampaign.campaignDescFName, "description");
    if (!gCampaign.campaignDescFName[0]) {
        MkdataFail("%s: the campaign has no description", script.c_str());
        ok = false;
    }
    for (int s = 0; s < gCampaign.scenarioCount; ++s) {
        const CampaignScenario& b = gCampaign.scenarios[s];
        need(b.scenario, "scenario");
        need(b.openText, "briefing");
        for (const CampaignOutcome& o : b.outcomes)
            need(o.victoryText, "result text");
    }
    return ok;
}

bool MakeCampaigns(MkdataContext& ctx)
{
    const std::string sourceDir = ctx.contentDir + "campaign/";
    const std::string outDir = ctx.outDir + "scenario/";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) return MkdataFail("cannot make %s", outDir.c_str());

    for (const std::string& text : FilesIn(sourceDir + "text/", ".txt")) {
        std::vector<uint8_t> bytes;
        const std::string out = outDir + std::filesystem::path(text).filename().string();
        if (!KernelReadHostFile(text, bytes)) return MkdataFail("cannot read %s", text.c_str());
        if (!KernelWriteHostFile(out, bytes.data(), bytes.size()))
            return MkdataFail("cannot write %s", out.c_str());
    }

    for (const std::string& script : FilesIn(sourceDir, ".txt")) {
        std::vector<uint8_t> bytes;
        if (!KernelReadHostFile(script, bytes)) return MkdataFail("cannot read %s", script.c_str());
        const uint8_t compiled =
            CompileCampaignText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const int shown = std::min(gCampaignDiagnosticCount, MAX_CAMPAIGN_DIAGNOSTICS);
        for (int i = 0; i < shown; ++i)
            MkdataFail("%s:%d: %s", script.c_str(), gCampaignDiagnostics[i].line,
                       gCampaignDiagnostics[i].text);
        if (!compiled || gCampaignDiagnosticCount)
            return MkdataFail("%s: the campaign script gives %d diagnostics", script.c_str(),
                              gCampaignDiagnosticCount);
        if (!CheckCampaignImage(gCampaign))
            return MkdataFail("%s: %s", script.c_str(), gLastLoadError);
        if (!CheckNamedFiles(script, outDir)) return false;
        const std::string stem = std::filesystem::path(script).stem().string();
        const std::string out = outDir + stem + ".cam";
        if (!WriteCompiledCampaign(out.c_str())) return MkdataFail("cannot write %s", out.c_str());
    }
    return true;
}

MkdataStep s("campaigns", 60, MakeCampaigns);

} // namespace

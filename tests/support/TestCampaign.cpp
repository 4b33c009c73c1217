/*
 * Lays out a small campaign in a host folder, stopping at the first step that fails. The map and
 * texts are copied as they are, while each scenario source is parsed, applied to the global
 * scenario state and saved from there. The campaign script is compiled last and written beside
 * them. A failed step goes through Fail, which prints the reason and hands back the false that
 * ends the build.
 */
#include "support/TestCampaign.h"

#include <cstdio>
#include <vector>

#include "data/Campaign.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "gamefile/ScenarioSource.h"
#include "engine/Mapview.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "support/TestSupport.h"

// The fuzz targets link the test support without the fixtures' folder.
#ifndef VARNHOLT_FIXTURES
#define VARNHOLT_FIXTURES "fixtures"
#endif

namespace {

const std::string kFixtures = std::string(VARNHOLT_FIXTURES) + "/campaign/";
constexpr const char* kMap = "dunmere.map";
constexpr const char* kScenarios[] = {"tcfirst", "tcsecond"};
constexpr const char* kTexts[] = {"tcdesc.txt", "tcbrief1.txt", "tcbrief2.txt",
                                  "tcwin1.txt", "tcwin2.txt",   "tclost.txt"};

bool Fail(const std::string& why)
{
    std::fprintf(stderr, "test campaign: %s\n", why.c_str());
    return false;
}

bool Copy(const std::string& from, const std::string& to)
{
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(from, bytes)) return Fail("cannot read " + from);
    if (!KernelWriteHostFile(to, bytes.data(), bytes.size())) return Fail("cannot write " + to);
    return true;
}

// Prints nothing on failure: the caller knows which source was wanted and reports it through Fail.
bool ReadText(const std::string& path, std::string& out)
{
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

bool BuildTestCampaign(const std::string& scenarioDir)
{
    const std::string mapFrom = DatasetDir() + "scenario/" + kMap;
    if (!Copy(mapFrom, scenarioDir + kMap)) return false;
    std::vector<uint8_t> mapBytes;
    MapRecord map{};
    if (!KernelReadHostFile(mapFrom, mapBytes) ||
        !ParseMapImage(mapBytes.data(), mapBytes.size(), map))
        return Fail("the data set's map does not read");
    for (const char* text : kTexts)
        if (!Copy(kFixtures + text, scenarioDir + text)) return false;

    for (const char* stem : kScenarios) {
        std::string text, error;
        ScenarioSource source;
        if (!ReadText(kFixtures + stem + ".txt", text))
            return Fail("cannot read the source of " + std::string(stem));
        if (!ParseScenarioSource(text, source, error))
            return Fail(std::string(stem) + ": " + error);
        // Both globals are set again for each scenario, so the second starts from the map as
        // parsed and not from what the first left in them.
        gMapRecord = map;
        gMapPictureIndex = -1;
        if (!ApplyScenarioSource(source, map, error)) return Fail(std::string(stem) + ": " + error);
        char path[260];
        // The stem names the file: "tcfirst" becomes scenarioDir + "tcfirst.scn", with each '/'
        // turned to '\' for the game's writer.
        std::snprintf(path, sizeof path, "%s", GamePath(scenarioDir + stem + ".scn").c_str());
        if (!SaveScenarioFile(path, false)) return Fail(std::string("cannot write ") + stem);
    }

    std::string script;
    if (!ReadText(kFixtures + "tcamp.txt", script)) return Fail("cannot read the campaign script");
    // A compile that succeeds but leaves diagnostics counts as a failure too.
    if (!CompileCampaignText(script.data(), script.size()) || gCampaignDiagnosticCount)
        return Fail("the campaign script does not compile cleanly");
    const std::string cam = GamePath(scenarioDir + TEST_CAMPAIGN_FILE);
    if (!WriteCompiledCampaign(cam.c_str())) return Fail("cannot write the compiled campaign");
    return true;
}

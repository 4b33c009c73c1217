// The default maps and scenarios: each source in content/scenario/ (our text form,
// data/ScenarioSource.h) is written by the game's own map and scenario writers into
// the data set's "scenario" folder: "<stem>.map", "<stem>.scn" with its "_m" and "_u"
// texts, and the description as the language text file "<stem>.txt".
//
// A source that begins "variant <stem>" is another scenario's source with lines of its
// own after it: a campaign that fights a battle of another one under its own name says
// so in a few lines ("scenario", "title", "hidden") rather than in a copy of the battle.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/Map.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "engine/Mapview.h"
#include "Mkdata.h"
#include "gamefile/Map.h"
#include "gamefile/Scenario.h"
#include "gamefile/ScenarioSource.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"

namespace {

bool ReadText(const std::string& path, std::string& out)
{
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// The first keyword of a source tells a map from a scenario. lineEnd, when given, gets
// where the keyword's line ends (the text's size for a last line).
std::string FirstKeyword(const std::string& text, size_t* lineEnd = nullptr)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        line.erase(std::min(line.find('#'), line.size()));
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos) {
            const size_t last = line.find_first_of(" \t\r", first);
            if (lineEnd) *lineEnd = end;
            return line.substr(first, last == std::string::npos ? std::string::npos : last - first);
        }
        pos = end + 1;
    }
    return "";
}

// A variant's whole source: the text of the scenario it names, then its own lines,
// which override that scenario's. False when the named source is missing, is no
// scenario, or the variant keeps its stem (it would write over that scenario's files).
bool VariantText(const std::string& sourceDir, const std::string& path, std::string& text)
{
    size_t end = 0;
    FirstKeyword(text, &end);
    std::string head = text.substr(0, end);
    head.erase(0, head.rfind('\n') == std::string::npos ? 0 : head.rfind('\n') + 1);
    std::istringstream words(head);
    std::string keyword, baseStem;
    words >> keyword >> baseStem;
    std::string base;
    if (baseStem.empty() || sourceDir + baseStem + ".txt" == path ||
        !ReadText(sourceDir + baseStem + ".txt", base) || FirstKeyword(base) != "scenario")
        return false;
    const std::string own = end < text.size() ? text.substr(end + 1) : std::string();
    ScenarioSource baseSource, variant;
    std::string error;
    text = base + "\n" + own;
    if (!ParseScenarioSource(base, baseSource, error) || !ParseScenarioSource(text, variant, error))
        return true; // the parse of the whole text says what is wrong
    return variant.stem != baseSource.stem;
}

bool MakeScenarios(MkdataContext& ctx)
{
    const std::string sourceDir = ctx.contentDir + "scenario/";
    const std::string outDir = ctx.outDir + "scenario/";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) return MkdataFail("cannot make %s", outDir.c_str());

    std::vector<std::string> sources;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir, ec))
        if (entry.path().extension() == ".txt") sources.push_back(entry.path().string());
    std::sort(sources.begin(), sources.end());

    std::map<std::string, MapRecord> maps;
    std::vector<std::pair<std::string, ScenarioSource>> scenarios;
    for (const std::string& path : sources) {
        std::string text, error;
        if (!ReadText(path, text)) return MkdataFail("cannot read %s", path.c_str());
        const std::string kind = FirstKeyword(text);
        if (kind == "map") {
            MapSource map;
            if (!ParseMapSource(text, map, error))
                return MkdataFail("%s: %s", path.c_str(), error.c_str());
            if (maps.count(map.stem))
                return MkdataFail("%s: a second map %s", path.c_str(), map.stem.c_str());
            maps[map.stem] = map.map;
            gMapRecord = map.map;
            gMapPictureIndex = -1;
            const std::string out = outDir + map.stem + ".map";
            if (!WriteMapFile(out.c_str())) return MkdataFail("cannot write %s", out.c_str());
        } else if (kind == "scenario" || kind == "variant") {
            if (kind == "variant" && !VariantText(sourceDir, path, text))
                return MkdataFail("%s: \"variant\" names no scenario source of its own stem",
                                  path.c_str());
            ScenarioSource scenario;
            if (!ParseScenarioSource(text, scenario, error))
                return MkdataFail("%s: %s", path.c_str(), error.c_str());
            scenarios.emplace_back(path, std::move(scenario));
        } else {
            return MkdataFail("%s: a source begins with \"map\", \"scenario\" or \"variant\"",
                              path.c_str());
        }
    }

    for (const auto& [path, scenario] : scenarios) {
        const auto map = maps.find(scenario.mapStem);
        if (map == maps.end())
            return MkdataFail("%s: no source makes the map %s", path.c_str(),
                              scenario.mapStem.c_str());
        std::string error;
        gMapRecord = map->second;
        if (!ApplyScenarioSource(scenario, map->second, error))
            return MkdataFail("%s: %s", path.c_str(), error.c_str());
        char scn[260];
        std::snprintf(scn, sizeof scn, "%s%s.scn", outDir.c_str(), scenario.stem.c_str());
        if (!SaveScenarioFile(scn, false))
            return MkdataFail("cannot write the scenario %s and its texts", scenario.stem.c_str());
        char desc[260];
        std::snprintf(desc, sizeof desc, "%s%s", outDir.c_str(), scenario.stem.c_str());
        AddLanguageExtension(desc);
        if (!WriteScenarioDescriptionFile(desc))
            return MkdataFail("cannot write the description %s", desc);
    }
    return true;
}

MkdataStep s("scenarios", 40, MakeScenarios);

} // namespace

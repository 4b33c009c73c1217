// Text files from scenarios, campaigns and the language folders: whatever the bytes,
// the splitter stores only non-empty printable lines of at most 255 bytes, and a table
// written out and read back keeps every line on its number.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/Files.h"
#include "data/Text.h"
#include "platform/Kernel.h"
#include "support/TestSupport.h"

namespace {

void CheckTable(int table)
{
    for (int line = 0; line < TEXT_TABLE_LINES; ++line) {
        const char* text = GetText(table, line);
        if (!text) continue;
        const size_t n = std::strlen(text);
        if (n == 0 || n > size_t(TEXT_MAX_LINE)) std::abort();
        for (size_t i = 0; i < n; ++i)
            if (!IsPrintableByte(uint8_t(text[i]))) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every run writes three files through the kernel layer.
    static const FuzzScratchDir dir;
    if (size < 1) return 0;
    // The first byte picks the language, so the upper half is tried both ways.
    const uint8_t pick = data[0] % 3;
    gLanguage = pick == 0 ? LANGUAGE_ENGLISH : pick == 1 ? LANGUAGE_GERMAN : LANGUAGE_FRENCH;
    ++data;
    --size;

    FreeGlobalText();
    const uint32_t half = uint32_t(size / 2);
    SplitTextLines(TEXT_SCENARIO, data, half);
    SplitTextLines(TEXT_SCENARIO_UNITS, data + half, uint32_t(size) - half, 1);
    CheckTable(TEXT_SCENARIO);
    CheckTable(TEXT_SCENARIO_UNITS);
    // Freeing a slot by the input's choice leaves a marker in the middle.
    if (size > 2 && GetText(TEXT_SCENARIO, data[1] % 8)) FreeTextSlot(TEXT_SCENARIO, data[1] % 8);

    std::string before[2][TEXT_TABLE_LINES];
    const int tables[2] = {TEXT_SCENARIO, TEXT_SCENARIO_UNITS};
    for (int t = 0; t < 2; ++t)
        for (int line = 0; line < TEXT_TABLE_LINES; ++line)
            if (const char* text = GetText(tables[t], line)) before[t][line] = text;

    char path[MAX_PATH_CHARS];
    // The writer takes the path with the language extension already in place.
    std::snprintf(path, sizeof path, "%s", GamePath(dir.file("fuzz")).c_str());
    AddLanguageExtension(path);
    if (!SaveScenarioText(path)) std::abort();
    FreeScenarioText();
    const std::string scn = GamePath(dir.file("fuzz.scn"));
    if (!LoadScenarioText(scn.c_str())) std::abort();
    for (int t = 0; t < 2; ++t) {
        int last = t == 0 ? 0 : -1; // the title line is always written
        for (int line = 0; line < TEXT_TABLE_LINES; ++line)
            if (!before[t][line].empty()) last = line;
        for (int line = 0; line < TEXT_TABLE_LINES; ++line) {
            const char* text = GetText(tables[t], line);
            if (line > last) {
                if (text) std::abort();
                continue;
            }
            // An unnamed scenario's title line holds its file's name.
            const char* filler = t == 0 && line == 0 ? "fuzz" : "FREE";
            const std::string want = before[t][line].empty() ? filler : before[t][line];
            if (!text || want != text) std::abort();
        }
    }

    // The same bytes as a campaign text: the title is the first run, the body the rest.
    if (!KernelWriteHostFile(dir.file("camp.txt"), data, size)) std::abort();
    if (LoadCampaignText(GamePath(dir.file("camp.cam")).c_str())) {
        const size_t titleLength = gCampaignTitle ? std::strlen(gCampaignTitle) : 0;
        if (titleLength > size_t(TEXT_MAX_LINE)) std::abort();
        if (std::memcmp(gCampaignBody, data + titleLength,
                        strnlen(gCampaignBody, size - titleLength)) != 0)
            std::abort();
        std::free(gCampaignTitle);
        std::free(gCampaignBody);
        gCampaignTitle = gCampaignBody = nullptr;
    }
    FreeGlobalText();
    return 0;
}

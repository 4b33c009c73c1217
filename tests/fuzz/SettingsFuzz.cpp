// "varnholt.int" and "lang.cfg" from anywhere (a copied, cut or damaged file). The
// first byte picks the file; the rest is its content.
// Settings: a load either refuses the file and keeps the program-start values, or
// takes a record whose volumes are percents and whose switches are 0 or 1, which then
// saves to the very bytes that were read.
// Language: whatever the word, the game ends in English, German or French, and in a
// language other than English only when the data set holds that language's texts
// (this folder holds German ones and no French ones).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/Files.h"
#include "data/Text.h"
#include "platform/Kernel.h"
#include "rules/Hex.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

namespace {

void Require(bool ok)
{
    if (!ok) std::abort();
}

struct ScratchDir : FuzzScratchDir {
    ScratchDir()
    {
        useAsGameFolders();
        const char line[] = "Truppen\r\n";
        Require(KernelWriteHostFile(file("gui026.deu"), line, sizeof line - 1));
    }
};

std::vector<uint8_t> ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FuzzSettings(const ScratchDir& dir, const uint8_t* data, size_t size)
{
    const std::string path = dir.file(SETTINGS_FILE_NAME);
    Require(KernelWriteHostFile(path, data, size));
    ResetSettings();
    SettingsRecord before = gSettings;

    if (!LoadInitFile()) {
        Require(std::memcmp(&before, &gSettings, sizeof before) == 0);
        Require(gShowTips == 1 && gHexGridOn == 0);
        return;
    }
    Require(size == sizeof(SettingsRecord));
    Require(gSettings.musicVolume <= 100 && gSettings.soundVolume <= 100);
    Require(gSettings.musicOn <= 1 && gSettings.soundOn <= 1);
    Require(gShowTips == gSettings.showTips && gShowTips <= 1);
    Require(gHexGridOn == gSettings.showHexGrid && gHexGridOn <= 1);
    Require(SaveInitFile() == 1);
    const std::vector<uint8_t> saved = ReadHostFile(path);
    Require(saved.size() == size && std::memcmp(saved.data(), data, size) == 0);
}

void FuzzLanguage(const ScratchDir& dir, const uint8_t* data, size_t size)
{
    Require(KernelWriteHostFile(dir.file(LANGUAGE_FILE_NAME), data, size));
    gLanguage = LANGUAGE_ENGLISH;
    const uint8_t read = LoadLanguageConfigFile();
    Require(read <= 1);
    const bool german = size >= 6 && std::memcmp(data, "german", 6) == 0;
    Require(gLanguage == (german ? LANGUAGE_GERMAN : LANGUAGE_ENGLISH));
    gLanguage = LANGUAGE_ENGLISH;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchDir dir;
    if (size < 1) return 0;
    const bool language = data[0] & 1;
    if (language)
        FuzzLanguage(dir, data + 1, size - 1);
    else
        FuzzSettings(dir, data + 1, size - 1);
    ResetSettings();
    return 0;
}

// Settings, language and version text.
#include "shell/Settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/ByteIO.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"
#include "engine/Sound.h"
#include "platform/Kernel.h"
#include "rules/Hex.h"
#include "shell/Kolvar97.h"
#include "shell/Mainscrn.h"

// The program-start values, which hold until a settings file is read.
uint8_t gShowTips = 1;
const char* const kBuildVersion = "Varnholt 1.0";
static_assert(sizeof("Varnholt 1.0") - 1 <= VERSION_TEXT_MAX);

namespace {

void SetSettingsDefaults(SettingsRecord& s)
{
    s.musicVolume = 100;
    s.soundVolume = 100;
    s.reserved1 = 127;
    s.reserved2 = 127;
    s.musicOn = 1;
    s.soundOn = 1;
}

// A settings record a sound program could have written: volumes in percent, switches
// 0 or 1. The reserved bytes are the file's own business and are not judged.
bool CheckSettings(const SettingsRecord& s)
{
    if (s.musicVolume > 100 || s.soundVolume > 100)
        return LoadFail("%s: volumes %u and %u, a volume is 0..100 percent", SETTINGS_FILE_NAME,
                        unsigned(s.musicVolume), unsigned(s.soundVolume));
    if (s.musicOn > 1 || s.soundOn > 1 || s.showHexGrid > 1 || s.showTips > 1)
        return LoadFail("%s: a switch holds a value other than 0 or 1", SETTINGS_FILE_NAME);
    return true;
}

} // namespace

void ResetSettings()
{
    gSettings = {};
    SetSettingsDefaults(gSettings);
    gShowTips = 1;
    gHexGridOn = 0;
}

uint8_t LoadInitFile()
{
    SetSettingsDefaults(gSettings);
    char path[MAX_PATH_CHARS];
    MakeProgramPath(SETTINGS_FILE_NAME, path);
    if (!KernelFileExists(path)) return 0;

    // The whole file is read and judged first; only a sound record replaces the
    // settings, so a refused file leaves the defaults for the run and the next save.
    uint8_t bytes[sizeof(SettingsRecord) + 1];
    uint32_t size = 0;
    const uint8_t* read =
        LoadDataFile(SETTINGS_FILE_NAME, FOLDER_PROGRAM, &size, bytes, sizeof bytes);
    SettingsRecord staged;
    bool ok = false;
    if (!read) {
        LoadFail("%s cannot be read, or it is longer than the %d bytes of a settings file",
                 SETTINGS_FILE_NAME, int(sizeof(SettingsRecord)));
    } else if (size != sizeof(SettingsRecord)) {
        LoadFail("%s holds %u bytes; a settings file holds %d", SETTINGS_FILE_NAME, unsigned(size),
                 int(sizeof(SettingsRecord)));
    } else {
        ByteReader in(bytes, size);
        ok = in.record(staged) && CheckSettings(staged);
    }
    if (!ok) {
        // Named where it lies (the user folder, as a rule), so the player finds the file.
        ReportToUser("settings file %s refused (%s); the defaults are used and will be saved",
                     ShownPath(path).c_str(), gLastLoadError);
        return 0;
    }
    gSettings = staged;
    gShowTips = gSettings.showTips;
    gHexGridOn = gSettings.showHexGrid;
    SetMusicVolume(gSettings.musicVolume);
    SetSoundVolume(gSettings.soundVolume);
    PlaceAudioSliderKnobs();
    return 1;
}

uint8_t SaveInitFile()
{
    gSettings.showTips = gShowTips;
    gSettings.showHexGrid = gHexGridOn;
    char path[MAX_PATH_CHARS];
    MakeProgramPath(SETTINGS_FILE_NAME, path);
    // The settings are written as the run ends, when no screen is left to say so:
    // a failure goes to standard error, where the one who started the game looks.
    const GameFile f = CreateGameFile(path);
    bool ok = f != GAMEFILE_NONE;
    std::string why = ok ? "" : KernelLastError();
    if (ok && !WriteGameFile(f, &gSettings, sizeof gSettings)) {
        why = "it could not be written whole";
        AbandonGameFile(f);
        ok = false;
    } else if (ok && !CloseGameFile(f)) {
        why = "it could not be put in place";
        ok = false;
    }
    if (!ok)
        ReportToUser("the settings file %s cannot be written (%s); the settings of this run "
                     "are lost",
                     KernelResolveWrite(path).c_str(), why.c_str());
    return ok ? 1 : 0;
}

uint8_t LoadLanguageConfigFile()
{
    char path[MAX_PATH_CHARS];
    MakeProgramPath(LANGUAGE_FILE_NAME, path);
    if (!KernelFileExists(path)) return 0;
    const GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return 0;
    // Only the first six characters count.
    char word[7] = {};
    const long n = KernelRead(f, word, 6);
    KernelCloseFile(f);
    if (n < 0) return 0;
    if (std::strcmp(word, "german") == 0 || std::strcmp(word, "french") == 0) {
        const int asked = word[0] == 'g' ? LANGUAGE_GERMAN : LANGUAGE_FRENCH;
        // The language's texts must be there to be used: without its interface texts
        // no screen could say anything, so the game stays with English.
        gLanguage = asked;
        char name[MAX_PATH_CHARS] = "gui026";
        AddLanguageExtension(name);
        char texts[MAX_PATH_CHARS];
        MakeProgramPath(name, texts);
        if (!KernelFileExists(texts)) {
            gLanguage = LANGUAGE_ENGLISH;
            ReportToUser("language file %s asks for %s, but the data set holds no %s texts; "
                         "English is used",
                         ShownPath(path).c_str(), word, word);
        }
    } else if (n > 0) {
        // Printable texts come from fixed tables by gLanguage, so the host's locale is
        // never changed; an unknown word only keeps English.
        char shown[7];
        int k = 0;
        for (int i = 0; i < n; ++i)
            if (word[i] >= 0x20 && word[i] < 0x7F) shown[k++] = word[i];
        shown[k] = 0;
        ReportToUser("language file %s names no language this game has (german, french): "
                     "\"%s\"; English is used",
                     ShownPath(path).c_str(), shown);
    }
    return 1;
}

void FormatVersionText()
{
    std::memset(gVersionText, 0, sizeof gVersionText);
    std::snprintf(gVersionText, 50, "%s\n\n", kBuildVersion);
    gVersionText[50] = 0;
    gVersionText[51] = 1;
}

// Reading and checking scenario files: the header checks every loader runs, the
// header fields the scenario list reads, and the description files.
#include "data/Scenario.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"

// Checks and cleans scenario data and moves description texts between files and memory.
// CheckScenarioHeader refuses a bad header with a reason, while CleanedHex silently turns bad hex
// fields into none. LoadScenarioInfo hands out the raw start of a file and runs neither.
// LoadScenarioDescription finds the text through the header's name field and returns it to the
// caller without touching gScenarioDescription, the buffer that WriteScenarioDescriptionFile
// saves.
char gScenarioDescription[SCENARIO_DESCRIPTION_SIZE];

// The description file holds the text, its terminator and zeros: nothing of an earlier,
// longer text may follow the terminator into the file.
void ClearScenarioDescriptionTail()
{
    // Set first, so that strlen cannot run past the buffer. For a text of 3 characters, bytes 3 to
    // 500 are then zeroed.
    gScenarioDescription[SCENARIO_DESCRIPTION_SIZE - 1] = 0;
    const size_t length = std::strlen(gScenarioDescription);
    std::memset(gScenarioDescription + length, 0, sizeof gScenarioDescription - length);
}

HexRecord CleanedHex(const HexRecord& h)
{
    uint32_t f = h.hexFlags & HEX_KNOWN_BITS;
    if ((f & HEX_NATION_MASK) > uint32_t(MAX_COUNTRY)) f &= ~HEX_NATION_MASK;
    // The field holds the player plus 1, so 1..4 are owners and 5..7 become none. Each field is
    // cleared on its own; a bad owner leaves the nation alone.
    if (((f & HEX_OWNER_MASK) >> 5) > uint32_t(SCENARIO_PLAYERS)) f &= ~HEX_OWNER_MASK;
    if (((f & HEX_DEPLOY_MASK) >> 26) > uint32_t(SCENARIO_PLAYERS)) f &= ~HEX_DEPLOY_MASK;
    HexRecord out = h;
    out.hexFlags = f;
    // The number is a line plus 1, so TEXT_TABLE_LINES itself still names the last line.
    if (out.nameNumber > TEXT_TABLE_LINES) out.nameNumber = 0;
    return out;
}

uint8_t CheckScenarioHeader(const ScenarioHeader& h)
{
    if (h.climate >= CLIMATE_COUNT)
        return uint8_t(LoadFail("the scenario's climate is %d, not 0..4", h.climate));
    if (h.month < 1 || h.month > 12)
        return uint8_t(LoadFail("the scenario starts in month %d, not 1..12", h.month));
    if (h.startWeather > 3)
        return uint8_t(LoadFail("the scenario's start weather is %d, not 0..3", h.startWeather));
    if (h.groundCondition > 1)
        return uint8_t(
            LoadFail("the scenario's ground condition is %d, not 0 or 1", h.groundCondition));
    for (int p = 0; p < SCENARIO_PLAYERS; ++p) {
        const ScenarioPlayer& sp = h.players[p];
        for (int n = 0; n < SCENARIO_NATIONS; ++n)
            if (sp.nations[n] > MAX_COUNTRY)
                return uint8_t(LoadFail("player %d has nation %d, not 0..20", p, sp.nations[n]));
        // A slot whose nation 0 is empty is not in use, so its side is not checked; its nations
        // are.
        if (sp.nations[0] && sp.side > 1)
            return uint8_t(LoadFail("player %d is on side %d, not 0 or 1", p, sp.side));
    }
    return 1;
}

uint8_t LoadScenarioInfo(const char* path, void* buffer)
{
    if (!path || !buffer) return uint8_t(LoadFail("no file is named"));
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return uint8_t(LoadFail("%s", GameFileRefusal()));
    // The caller's buffer must hold SCENARIO_INFO_SIZE bytes.
    const bool ok = ReadGameFile(f, buffer, SCENARIO_INFO_SIZE);
    CloseGameFile(f);
    return ok ? 1 : uint8_t(LoadFail("the file is shorter than its header"));
}

char* LoadScenarioDescription(const char* path, uint8_t* outUserFlag)
{
    if (outUserFlag) *outUserFlag = 0;
    if (!path) return nullptr;
    GameFile f = OpenGameFile(path);
    if (f == GAMEFILE_NONE) return nullptr;
    auto header = std::make_unique<ScenarioHeader>();
    const bool ok = ReadGameFile(f, header.get(), sizeof(ScenarioHeader));
    CloseGameFile(f);
    if (!ok) return nullptr;

    char stem[SCENARIO_NAME_FIELD];
    std::memcpy(stem, header->descName, sizeof stem);
    // The name may fill all 20 bytes of the field without a terminator.
    stem[SCENARIO_NAME_FIELD - 1] = 0;
    StripExtension(stem);
    // The name comes from the file, and the folder is chosen below, so anything but a bare file
    // name is refused.
    if (!IsBareFileName(stem)) return nullptr;
    const uint8_t userFile = header->descIsUserFile ? 1 : 0;
    char name[MAX_PATH_CHARS];
    uint32_t size = 0;
    LoadedFile text;
    if (userFile) {
        std::snprintf(name, sizeof name, "%s.ply", stem);
        text = LoadDataFileOwned(name, FOLDER_USERSCEN, &size, TEXT_FILE_MAX_BYTES);
    } else {
        std::snprintf(name, sizeof name, "%s", stem);
        AddLanguageExtension(name);
        text = LoadDataFileOwned(name, FOLDER_SCENARIO, &size, TEXT_FILE_MAX_BYTES);
    }
    if (!text) return nullptr;
    // A description holds at most 500 characters and its terminator.
    if (size >= uint32_t(SCENARIO_DESCRIPTION_SIZE)) text[SCENARIO_DESCRIPTION_SIZE - 1] = 0;
    if (outUserFlag) *outUserFlag = userFile;
    return reinterpret_cast<char*>(text.release());
}

uint8_t WriteScenarioDescriptionFile(const char* path)
{
    GameFile f = CreateGameFile(path);
    if (f == GAMEFILE_NONE) return 0;
    ClearScenarioDescriptionTail();
    if (!WriteGameFile(f, gScenarioDescription, sizeof gScenarioDescription)) {
        AbandonGameFile(f);
        return 0;
    }
    // Success also depends on the close, not on the write alone.
    return CloseGameFile(f) ? 1 : 0;
}

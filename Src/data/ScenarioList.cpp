// The scenario list: every scenario of the game's and the user's scenario folders that
// the scenario screens offer, with its title, players and description.
#include "data/ScenarioList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Text.h"

ScenarioListEntry gScenarioList[MAX_SCENARIO_LIST];
int16_t gScenarioCount = 0;
int16_t gScenarioListRefused = 0;
char gScenarioListRefusedName[64] = "";
char gScenarioListRefusedReason[1040] = "";

namespace {

// More files than this in one folder are not looked at; the list holds 200 anyway.
constexpr int FOLDER_SCAN_LIMIT = 1000;

void FreeEntryTexts(ScenarioListEntry& e)
{
    std::free(e.title);
    std::free(e.fileName);
    std::free(e.description);
    e.title = e.fileName = e.description = nullptr;
}

void RefuseListedFile(const char* name, const char* reason)
{
    ++gScenarioListRefused;
    std::snprintf(gScenarioListRefusedName, sizeof gScenarioListRefusedName, "%s", name);
    std::snprintf(gScenarioListRefusedReason, sizeof gScenarioListRefusedReason, "%s: %s", name,
                  reason);
}

// The player records are read before the file is loaded whole: their nations index the
// flags and their sides the two-sided tables, so a record out of range makes the file
// unusable.
bool PlayersInRange(const ScenarioPlayer (&players)[SCENARIO_PLAYERS])
{
    for (const ScenarioPlayer& p : players) {
        for (uint8_t nation : p.nations)
            if (nation > MAX_COUNTRY) return false;
        if (p.nations[0] && p.side > 1) return false;
    }
    return true;
}

// One folder's pass of BuildScenarioList.
void ListScenarioFolder(const char* folder, bool userFolder, int players)
{
    auto files = std::make_unique<FolderEntry[]>(FOLDER_SCAN_LIMIT);
    std::memset(files.get(), 0, sizeof(FolderEntry) * FOLDER_SCAN_LIMIT);
    const int found = ListFolder(files.get(), FOLDER_SCAN_LIMIT, folder, "*.scn", false);
    for (int i = 0; i < found && gScenarioCount < MAX_SCENARIO_LIST; ++i) {
        const char* name = files[i].name;
        char path[MAX_PATH_CHARS];
        if (userFolder)
            MakeUserScenPath(name, path);
        else
            MakeScenarioPath(name, path);
        uint8_t info[SCENARIO_INFO_SIZE];
        if (!path[0]) continue;
        if (!LoadScenarioInfo(path, info)) {
            // What stands in the file's place, or that it is cut short.
            RefuseListedFile(name, gLastLoadError);
            continue;
        }
        const uint8_t hidden = info[offsetof(ScenarioHeader, hidden)];
        ScenarioPlayer filePlayers[SCENARIO_PLAYERS];
        std::memcpy(filePlayers, info + offsetof(ScenarioHeader, players), sizeof filePlayers);
        if (!PlayersInRange(filePlayers)) {
            RefuseListedFile(name, "a player's nation or side is out of range");
            continue;
        }
        int used = 0;
        for (const ScenarioPlayer& p : filePlayers)
            if (p.nations[0]) ++used;
        if (players != 0 && (used != players || hidden)) continue;
        if (!userFolder && hidden) continue;

        ScenarioListEntry& e = gScenarioList[gScenarioCount];
        FreeEntryTexts(e);
        std::memcpy(e.players, filePlayers, sizeof e.players);
        char textPath[MAX_PATH_CHARS];
        std::strcpy(textPath, path);
        ReplaceWithLanguageExtension(textPath);
        char title[TEXT_MAX_LINE + 1] = "";
        if (!ReadScenarioTitle(textPath, title)) {
            RefuseListedFile(name, "its title text is missing");
            continue;
        }
        e.fileName = CopyString(name);
        e.title = CopyString(title);
        if (!e.fileName || !e.title) {
            FreeEntryTexts(e);
            continue;
        }
        e.description = LoadScenarioDescription(path, &e.descIsUserFile);
        e.inUserFolder = userFolder ? 1 : 0;
        ++gScenarioCount;
    }
    FreeFolderList(files.get(), found);
}

} // namespace

void BuildScenarioList(int players, bool userFolderOnly)
{
    FreeScenarioList();
    gScenarioListRefused = 0;
    gScenarioListRefusedName[0] = 0;
    gScenarioListRefusedReason[0] = 0;
    if (!userFolderOnly) {
        ListScenarioFolder(gScenarioDir, false, players);
        SortScenarioList();
    }
    ListScenarioFolder(gUserScenDir, true, players);
    SortScenarioList();
}

void SortScenarioList()
{
    // A bubble sort only swaps entries that are out of order, so equal titles keep the
    // order the folders gave them.
    for (int end = gScenarioCount - 1; end > 0; --end)
        for (int i = 0; i < end; ++i) {
            ScenarioListEntry& a = gScenarioList[i];
            ScenarioListEntry& b = gScenarioList[i + 1];
            if (CompareNamesNoCase(a.title ? a.title : "", b.title ? b.title : "") > 0) {
                const ScenarioListEntry t = a;
                a = b;
                b = t;
            }
        }
}

void ScenarioRowTitle(int index, char* out, size_t size)
{
    if (!out || size == 0) return;
    out[0] = 0;
    if (index < 0 || index >= gScenarioCount || !gScenarioList[index].title) return;
    const ScenarioListEntry& e = gScenarioList[index];
    bool repeated = false;
    for (int i = 0; i < gScenarioCount && !repeated; ++i)
        repeated = i != index && gScenarioList[i].title &&
                   strcasecmp(gScenarioList[i].title, e.title) == 0;
    if (repeated && e.fileName)
        std::snprintf(out, size, "%s (%s)", e.title, e.fileName);
    else
        std::snprintf(out, size, "%s", e.title);
}

void FreeScenarioList()
{
    for (ScenarioListEntry& e : gScenarioList)
        FreeEntryTexts(e);
    gScenarioCount = 0;
}

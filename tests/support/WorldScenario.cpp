// The builder's start from a scenario of the data set, loaded by the game files' loader.
#include "data/Files.h"
#include "gamefile/Scenario.h"
#include "support/World.h"

bool LoadWorldScenario(const char* name)
{
    ResetWorld();
    char path[MAX_PATH_CHARS];
    MakeScenarioPath(name, path);
    return LoadScenarioFile(path, false, true) == 1;
}

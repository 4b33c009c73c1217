#include "GameDriver.h"

#include <cstddef>
#include <cstdio>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "engine/Mapobj.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "rules/Combat.h"
#include "rules/Firepass.h"
#include "rules/Phase.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/Victory.h"
#include "support/TestSupport.h"

TempDir* GameDriver::sUser = nullptr;
bool GameDriver::sCatalogueLoaded = false;

void GameDriver::SetUpTestSuite()
{
    sUser = new TempDir;
    KernelSetFolders(DatasetDir(), sUser->path());
    const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
    sCatalogueLoaded = InitDataPaths() && LoadEquipmentFile(catalogue.c_str());
}

void GameDriver::TearDownTestSuite()
{
    KernelSetFolders("", "");
    delete sUser;
    sUser = nullptr;
}

void GameDriver::SetUp()
{
    ASSERT_TRUE(sCatalogueLoaded) << "the data set's catalogue does not load";
    ResetLocalState(12345);
    ASSERT_TRUE(LoadDefaultScenario()) << gLastLoadError;
}

void GameDriver::TearDown()
{
    gDiceRecord = 0;
    gDiceReplay = 0;
    gEditorDeploy = 0;
    gCurrentPlayer = -1;
    gActiveUnit = -1;
}

void GameDriver::ResetLocalState(uint32_t seed)
{
    ResetLocalGameState(seed);
}

bool GameDriver::LoadDefaultScenario()
{
    // The units are wiped below without being removed, so the map objects they held go
    // first: else each game's objects stay taken, and after some games a new unit finds
    // none free.
    ClearMapObjects();
    gGameState = GameState{};
    char path[MAX_PATH_CHARS];
    MakeScenarioPath("dunmere.scn", path);
    return LoadScenarioFile(path, false, true) == 1;
}

UnitRecord* GameDriver::FindUnit(int player, int equipment, int status)
{
    for (UnitRecord& u : gUnits[player])
        if (u.status == status && u.equipIds[0] == equipment) return &u;
    return nullptr;
}

UnitRecord* GameDriver::UnitAt(int x, int y, int layer)
{
    if (x < 0 || y < 0 || x >= UNIT_MAP_SIZE || y >= UNIT_MAP_SIZE) return nullptr;
    const UnitMapCell& c = gUnitMap[y][x];
    const int player = layer ? c.airPlayer : c.groundPlayer;
    const int ix = layer ? c.airUnit : c.groundUnit;
    if (player > 3) return nullptr;
    UnitRecord* u = GetUnit(player, ix);
    return u && u->status == UNIT_STATUS_ON_MAP ? u : nullptr;
}

bool GameDriver::Move(UnitRecord* unit, int x, int y, bool fromMessage)
{
    return MoveByCalls(unit, x, y, fromMessage);
}

bool GameDriver::Attack(UnitRecord* attacker, UnitRecord* defender, bool fromMessage)
{
    return AttackByCalls(attacker, defender, fromMessage);
}

void GameDriver::EndTurn(bool fromMessage)
{
    EndPlayerTurn(fromMessage);
    // The person now on turn here goes on from the between-turns screen to the map (a
    // machine that watches another's turn goes on by itself). The map screen's own init
    // is the interface's and stays out of the rules driven here.
    if (gGameMode == MODE_WINNER) gGameMode = MODE_MAIN_MAP;
}

void GameDriver::EndTurnsUntil(int slot)
{
    for (int i = 0; i < MAX_PLAYERS + 1 && gScenarioResult == RESULT_NONE; ++i) {
        EndTurn();
        if (gCurrentPlayer == slot) return;
    }
}

#include "GameDriver.h"

#include <cstddef>
#include <cstdio>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/Victory.h"
#include "engine/Gui.h"
#include "platform/Kernel.h"
#include "rules/Combat.h"
#include "rules/Firepass.h"
#include "rules/Phase.h"
#include "rules/PhasePlaceholders.h"
#include "rules/Place.h"
#include "rules/Random.h"
#include "rules/Spotting.h"
#include "rules/UnitPlaceholders.h"
#include "support/TestSupport.h"

TempDir* GameDriver::sUser = nullptr;
bool GameDriver::sCatalogueLoaded = false;

MachineState CaptureMachine()
{
    MachineState s;
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    std::memcpy(&s.game, &gGameState, sizeof(GameState));
    s.turnNumber = gTurnNumber;
    s.currentPlayer = gCurrentPlayer;
    s.activeUnit = gActiveUnit;
    return s;
}

void RestoreMachine(const MachineState& s)
{
    std::memcpy(&gGameState, &s.game, sizeof(GameState));
    gTurnNumber = s.turnNumber;
    gCurrentPlayer = s.currentPlayer;
    gActiveUnit = s.activeUnit;
    // The derived tables follow the restored state, as after loading a saved game.
    RebuildUnitMap();
    BuildVictoryHexLists();
    BuildAirfieldList();
}

long FirstDifference(const MachineState& a, const MachineState& b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    for (size_t i = 0; i < sizeof(MachineState); ++i)
        if (pa[i] != pb[i]) return long(i);
    return -1;
}

std::string GameStateMemberAt(long offset)
{
    static const struct {
        const char* name;
        size_t offset;
    } kMembers[] = {
        {"units", offsetof(GameState, units)},
        {"players", offsetof(GameState, players)},
        {"prestige", offsetof(GameState, prestige)},
        {"diceTable", offsetof(GameState, diceTable)},
        {"randomSeed", offsetof(GameState, randomSeed)},
        {"diceIndex", offsetof(GameState, diceIndex)},
        {"map", offsetof(GameState, map)},
        {"scenario", offsetof(GameState, scenario)},
        {"mapObjectState", offsetof(GameState, mapObjectState)},
        {"spottingMap", offsetof(GameState, spottingMap)},
        {"leaders", offsetof(GameState, leaders)},
        {"turn", offsetof(GameState, turn)},
        {"options", offsetof(GameState, options)},
        {"(turn globals)", sizeof(GameState)},
    };
    std::string name = "?";
    size_t base = 0;
    for (const auto& m : kMembers)
        if (size_t(offset) >= m.offset) {
            name = m.name;
            base = m.offset;
        }
    return name + " + " + std::to_string(size_t(offset) - base);
}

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
    gNetworkGame = 0;
    gCampaignGame = 0;
    gCampaignScenarioIndex = 0;
    gScenarioStartReview = 0;
    gMyPlayerSlot = 255;
    gFogOfWar = 1;
    gLimitedAmmo = 1;
    gWeatherEffects = 1;
    gDiceRecord = 0;
    gDiceReplay = 0;
    gEditorDeploy = 0;
    gCurrentPlayer = -1;
    gActiveUnit = -1;
    gTurnNumber = 1;
    gAmbush = {0, 0, 0};
    gAirStopped = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        gPrestigeMod[p] = 100;
    gRandomState = seed;
    gGameMode = MODE_MAIN_MAP;
}

bool GameDriver::LoadDefaultScenario()
{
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
    if (!SetUnitActive(unit->player, unit->unitIx, false, fromMessage)) return false;
    FillMoveMaps(unit, 255, 255);
    if (GetHexMoveValue(x, y) == 255) return false;
    SaveUndoState(unit);
    MoveUnit(unit->player, unit->unitIx, x, y, false, false, true);
    EndUnitAction(unit, true, fromMessage);
    // Reaction fire is an attack of its own, which the acting machine records and sends.
    TriggerReactionCombat(unit, fromMessage);
    return true;
}

bool GameDriver::Attack(UnitRecord* attacker, UnitRecord* defender, bool fromMessage)
{
    const int range = HexDistance(attacker->x, attacker->y, defender->x, defender->y);
    if (!CanAttack(attacker, defender, range, 1, 0, 0)) return false;
    if (!PerformAttack(attacker, defender, uint16_t(range), 0, 0, 1, !fromMessage, fromMessage))
        return false;
    if (attacker->status == UNIT_STATUS_ON_MAP) EndUnitAction(attacker, false, fromMessage);
    return true;
}

void GameDriver::EndTurn(bool fromMessage)
{
    EndPlayerTurn(fromMessage);
}

void GameDriver::EndTurnsUntil(int slot)
{
    for (int i = 0; i < MAX_PLAYERS + 1 && gScenarioResult == RESULT_NONE; ++i) {
        EndTurn();
        if (gCurrentPlayer == slot) return;
    }
}

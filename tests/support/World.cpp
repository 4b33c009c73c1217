/*
 * Puts the global game state into a known form for a test and lets the test shape it step by step.
 * ResetWorld and ResetLocalGameState clear it, BorrowedWorld sets it aside and brings it back, and
 * the World calls write straight into the global tables. Order matters among the builder calls:
 * Own and NewUnit read the player's side from the player table, and PutUnit reads the medium from
 * the catalogue, so players and equipment come first.
 */
#include "support/World.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/Files.h"
#include "data/Scenario.h"
#include "platform/Kernel.h"
#include "rules/Random.h"
#include "rules/Unitmove.h"
#include "rules/Victory.h"
#include "support/AboveRules.h"
#include "support/TestSupport.h"

AboveRules gAboveRules;

void ResetWorld(bool keepOptions)
{
    gAboveRules.clearMapObjects();
    // Copied out first, because the next assignment overwrites the options with the rest of the
    // state.
    const GameOptions options = gGameState.options;
    gGameState = GameState{};
    if (keepOptions) gGameState.options = options;
    ClearUnitMap();
}

// The copy is made in the initialiser, before the body empties the state.
BorrowedWorld::BorrowedWorld() : m_kept(new GameState(gGameState))
{
    m_victoryHexCount[0] = gVictoryHexCount[0];
    m_victoryHexCount[1] = gVictoryHexCount[1];
    gGameState = GameState{};
}

BorrowedWorld::~BorrowedWorld()
{
    gGameState = *m_kept;
    gVictoryHexCount[0] = m_victoryHexCount[0];
    gVictoryHexCount[1] = m_victoryHexCount[1];
    delete m_kept;
}

static TempDir* sDataSetUser = nullptr;

bool LoadDataSet()
{
    // The user folder is made on the first call and reused by later ones until ReleaseDataSet.
    if (!sDataSetUser) sDataSetUser = new TempDir;
    KernelSetFolders(DatasetDir(), sDataSetUser->path());
    const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
    return InitDataPaths() && LoadEquipmentFile(catalogue.c_str());
}

void ReleaseDataSet()
{
    // The kernel layer is pointed away before the folder is deleted. Without an earlier load the
    // pointer is null and the delete does nothing.
    KernelSetFolders("", "");
    delete sDataSetUser;
    sDataSetUser = nullptr;
}

void FuzzScratchDir::useAsGameFolders() const
{
    std::filesystem::create_directories(m_path + "scenario");
    KernelSetFolders(m_path, m_path);
    if (!InitDataPaths()) std::abort();
}

void ResetLocalGameState(uint32_t seed)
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
    gAboveRules.mainMapMode();
}

World& World::Map(int columns, int rows, int terrain)
{
    // Tables are indexed row first, [y][x]. Only terrain and roads are written; hexes outside the
    // new size keep what they held.
    gMapColumns = int16_t(columns);
    gMapRows = int16_t(rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            gMapHexes[y][x].terrain = int16_t(terrain);
            gMapHexes[y][x].roads = 0;
        }
    return *this;
}

World& World::Terrain(int x, int y, int terrain)
{
    gMapHexes[y][x].terrain = int16_t(terrain);
    return *this;
}

World& World::Player(int slot, int side, int nation)
{
    gPlayerTable[slot].active = 1;
    gPlayerTable[slot].side = uint8_t(side);
    // A negative nation leaves the scenario's own entry for the slot untouched.
    if (nation < 0) return *this;
    gScenarioPlayers[slot].side = uint8_t(side);
    gScenarioPlayers[slot].nations[0] = uint8_t(nation);
    return *this;
}

World& World::Turn(int turnNumber, int currentPlayer)
{
    gTurnNumber = int16_t(turnNumber);
    gCurrentPlayer = int16_t(currentPlayer);
    return *this;
}

World& World::Weather(int weather, bool night)
{
    gWeather = weather;
    gNightTurn = night ? 1 : 0;
    return *this;
}

World& World::Own(int x, int y, int player, bool supply, bool startSide)
{
    uint32_t f = SetHexOwner(gHexMap[y][x].hexFlags, player);
    const uint32_t sideBits = startSide ? HEX_SIDE | HEX_START_SIDE : HEX_SIDE;
    // Side 1 sets the chosen side bits and another side clears them. Without startSide the start
    // side bit stays as it was, and the supply bit below is only ever added, so false does not
    // take it away.
    f = gPlayerTable[player].side == 1 ? f | sideBits : f & ~sideBits;
    if (supply) f |= HEX_SUPPLY;
    gHexMap[y][x].hexFlags = f;
    return *this;
}

World& World::ReplayDice(std::initializer_list<int> rolls)
{
    // The table is reset before the rolls are laid from index 0, so they are the first ones
    // replayed.
    ResetDiceTable();
    int i = 0;
    for (int r : rolls)
        gDiceTable[i++] = int16_t(r);
    gDiceReplay = 1;
    gDiceRecord = 0;
    return *this;
}

World& World::Catalogue(void (*lay)())
{
    lay();
    return *this;
}

EquipRecord& DefineEquip(int number, uint8_t equipClass, uint8_t country)
{
    // The whole entry is cleared first, so a test sets further fields, such as the medium, through
    // the returned reference afterwards.
    EquipRecord& e = gEquipment[number];
    e = EquipRecord{};
    e.index = int16_t(number);
    e.equipClass = equipClass;
    e.country = country;
    e.flags = EQUIP_DEFINED;
    return e;
}

UnitRecord& NewUnit(int player, int ix, int equipment, uint8_t status)
{
    UnitRecord& u = gUnits[player][ix];
    u = UnitRecord{};
    u.player = uint8_t(player);
    u.unitIx = int16_t(ix);
    u.side = gPlayerTable[player].side;
    u.equipIds[0] = u.currentEquip = uint16_t(equipment);
    u.equip = uint32_t(equipment);
    u.status = status;
    u.strength = u.maxStrength = 10;
    u.mapObject = -1;
    return u;
}

UnitRecord& PutUnit(int player, int ix, int equipment, int x, int y)
{
    UnitRecord& u = NewUnit(player, ix, equipment);
    u.ammo = 10;
    u.x = uint16_t(x);
    u.y = uint16_t(y);
    u.sight = 4;
    UnitMapCell& c = gUnitMap[y][x];
    // The layer follows the catalogue entry as it stands now; changing its medium later does not
    // move the unit. A unit already registered in that layer of the hex is replaced there.
    if (gEquipment[equipment].medium == MEDIUM_AIR) {
        c.airPlayer = uint8_t(player);
        c.airUnit = uint8_t(ix);
    } else {
        c.groundPlayer = uint8_t(player);
        c.groundUnit = uint8_t(ix);
    }
    return u;
}

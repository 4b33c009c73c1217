// Covers Src/editors/Edithex.cpp.
// The hex-property editor: what a click of each layer does to a hex for one player
// (claimed with his first nation and side, cleared when another player holds it), and
// the walk over its buttons: the players cycle below the active count, the layers,
// the prestige table and back, the options menu returning here.
#include <gtest/gtest.h>

#include <cstring>

#include "data/Map.h"
#include "data/Scenario.h"
#include "editors/Edithex.h"
#include "editors/Editpres.h"
#include "editors/Editscen.h"
#include "shell/Session.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Hotspot.h"
#include "engine/Mapview.h"
#include "gamefile/Map.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "shell/Loadsave.h"
#include "support/HeadlessPlayer.h"
#include "support/MapPoint.h"
#include "support/TestName.h"

namespace {

constexpr uint32_t OWNER_0 = 1u << 5, OWNER_1 = 2u << 5;

// Players 0 (side 0, nation 3) and 1 (side 1, nation 5), and a bare map record.
void TwoPlayers()
{
    ClearScenarioUnits();
    ResetScenarioSettings();
    for (auto& row : gHexMap)
        for (HexRecord& h : row)
            h.hexFlags = 0;
    for (int p = 0; p < SCENARIO_PLAYERS; ++p)
        gPlayerTable[p].active = p < 2;
    gPlayerTable[0].side = 0;
    gPlayerTable[1].side = 1;
    gScenarioPlayers[0].side = 0;
    gScenarioPlayers[1].side = 1;
    gScenarioPlayers[0].nations[0] = 3;
    gScenarioPlayers[1].nations[0] = 5;
}

TEST(HexEditor, EachLayerClaimsOrClearsTheHexForThePlayer)
{
    TwoPlayers();
    uint32_t& h = gHexMap[4][6].hexFlags;
    // Supply on a bare hex: player 0's supply hex of his first nation; again, bare (its
    // victory and deployment marks go too).
    ApplyHexEdit(HEX_LAYER_SUPPLY, 0, 6, 4);
    EXPECT_EQ(+h, HEX_SUPPLY | OWNER_0 | 3u);
    h |= HEX_VICTORY | (1u << 26);
    ApplyHexEdit(HEX_LAYER_SUPPLY, 0, 6, 4);
    EXPECT_EQ(+h, 0u);
    // Victory on player 1's hex clears it (a cleared hex keeps its side bits); the
    // second click makes it player 0's, on his side.
    constexpr uint32_t WEST = HEX_SIDE | HEX_START_SIDE;
    h = OWNER_1 | WEST | 5u;
    ApplyHexEdit(HEX_LAYER_VICTORY, 0, 6, 4);
    EXPECT_EQ(+h, WEST) << "not taken over";
    ApplyHexEdit(HEX_LAYER_VICTORY, 0, 6, 4);
    EXPECT_EQ(+h, HEX_VICTORY | OWNER_0 | 3u);
    // Ownership for player 1 (the western side) sets both side bits; again, bare.
    h = 0;
    EXPECT_TRUE(ApplyHexEdit(HEX_LAYER_OWNER, 1, 6, 4));
    EXPECT_EQ(+h, OWNER_1 | HEX_SIDE | HEX_START_SIDE | 5u);
    EXPECT_TRUE(ApplyHexEdit(HEX_LAYER_OWNER, 1, 6, 4));
    EXPECT_EQ(+h, WEST);
    // Deployment: a hex of the other side is cleared; a bare one takes the mark (and
    // nothing else), a second click takes it away.
    h = OWNER_1 | WEST | 5u;
    ApplyHexEdit(HEX_LAYER_DEPLOY, 0, 6, 4);
    EXPECT_EQ(+h, WEST);
    h = 0;
    EXPECT_FALSE(ApplyHexEdit(HEX_LAYER_DEPLOY, 0, 6, 4));
    EXPECT_EQ(+h, 1u << 26);
    ApplyHexEdit(HEX_LAYER_DEPLOY, 0, 6, 4);
    EXPECT_EQ(+h, 0u);
    // A player past the slots changes nothing.
    EXPECT_FALSE(ApplyHexEdit(HEX_LAYER_OWNER, 4, 6, 4));
    EXPECT_EQ(+h, 0u);
}

TEST(HexEditor, TheButtonsWalkThePlayersLayersAndScreens)
{
    HeadlessPlayer player(TestName());
    int hx = 0, hy = 0;
    player.Wait(2).Do([] {
        TwoPlayers();
        gPlayerTable[2].active = 1;
        gScenarioPlayers[2].nations[0] = 7;
        ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
        std::snprintf(gScenarioMapName, sizeof gScenarioMapName, "%s", "dunmere.map");
        gHexGridOn = 0;
        gHexEditPlayer = 2;
        SetGameMode(MODE_EDIT_HEX, 1);
    });
    player.Wait(4).Do([] {
        EXPECT_EQ(gHexEditLayer, HEX_LAYER_OWNER) << "entry always shows ownership";
        EXPECT_TRUE(gHexEditButtons[5].flags & HOTSPOT_SELECTED);
        EXPECT_EQ(gCurrentPlayer, 2);
        EXPECT_EQ(gNumPlayersInGame, 3);
        EXPECT_EQ(gHexGridOn, 1);
        EXPECT_EQ(gFogOfWar, 0);
    });
    // Three players: next from player 2 gives player 0, previous from 0 gives 2.
    player.Click(625, 36).Wait(2).Do([] { EXPECT_EQ(gHexEditPlayer, 0); });
    player.Click(625, 70).Wait(2).Do([] { EXPECT_EQ(gHexEditPlayer, 2); });
    player.Click(625, 36).Wait(2);
    // The supply layer, then a click on a hex well inside the map.
    player.Click(622, 97).Wait(2).Do([] {
        EXPECT_EQ(gHexEditLayer, HEX_LAYER_SUPPLY);
        EXPECT_TRUE(gHexEditButtons[3].flags & HOTSPOT_SELECTED);
        EXPECT_FALSE(gHexEditButtons[5].flags & HOTSPOT_SELECTED);
    });
    player.ClickWhere([&](int& x, int& y) {
        hx = 4;
        hy = 4;
        return HexScreenPoint(hx, hy, x, y);
    });
    player.Wait(4).Do([&] {
        EXPECT_EQ(+gHexMap[hy][hx].hexFlags, HEX_SUPPLY | OWNER_0 | 3u) << hx << "," << hy;
    });
    player.Move(622, 97).Wait(6).Capture("supply-layer");
    // The prestige table and back by its OK.
    player.Click(622, 361).Wait(4).Do([] { EXPECT_EQ(gGameMode, MODE_EDIT_PLAYER_VALUES); });
    player.Click(608, 424).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_HEX);
        EXPECT_EQ(gHexEditLayer, HEX_LAYER_OWNER);
        EXPECT_EQ(gHexEditPlayer, 0);
        // The layer shades every hex but the player's own.
        int cx = 0, cy = 0;
        HexToPixel(4, 4, cx, cy);
        EXPECT_FALSE(IsPixelShaded(0, cx, cy)) << "player 0's hex";
        HexToPixel(8, 8, cx, cy);
        EXPECT_TRUE(IsPixelShaded(0, cx, cy)) << "a hex of nobody's";
    });
    player.Wait(4).Capture("ownership-layer");
    player.Click(622, 97).Wait(2).Click(622, 163).Wait(4).Capture("ownership-again");
    // The unit editor and its OK back.
    player.Click(622, 262).Wait(2).Do([] { EXPECT_EQ(gGameMode, MODE_EDIT_UNIT); });
    player.Click(563, 442).Wait(2).Do([] { EXPECT_EQ(gGameMode, MODE_EDIT_HEX); });
    // The options menu comes back here; the scenario list button leaves with fog on.
    player.Click(622, 427).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_OPTIONS_MENU);
        EXPECT_EQ(gReturnMode, MODE_EDIT_HEX);
        EXPECT_EQ(gFogOfWar, 1);
    });
    player.Do([] { SetGameMode(MODE_EDIT_HEX, 1); }).Wait(4);
    player.Click(622, 394).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_SCENARIO);
        EXPECT_EQ(gFogOfWar, 1);
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    ClearScenarioUnits();
    gHexEditPlayer = 0;
}

} // namespace

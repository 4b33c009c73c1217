// Covers Src/editors/Editplay.cpp.
// The player editor's tools on a real map's terrain, the scenario's completeness check
// in its order, and the walk from the start menu through the editor's screens to the
// player editor and its refusal to save an incomplete scenario.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "data/Files.h"
#include "data/Map.h"
#include "data/Scenario.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "editors/Editconf.h"
#include "editors/Editplay.h"
#include "editors/Editscen.h"
#include "editors/Editmap.h"
#include "editors/Loadmap.h"
#include "engine/Cursor.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Hotspot.h"
#include "engine/Mapobj.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "gamefile/Scenario.h"
#include "rules/GameState.h"
#include "rules/Phase.h"
#include "rules/Hex.h"
#include "rules/Unit.h"
#include "rules/Victory.h"
#include "shell/Scenscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/MapPoint.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// The first hex of the terrain away from the map's border, as the tools may mark.
bool FindHex(int terrain, int& x, int& y)
{
    for (y = 1; y < gMapRows - 2; ++y)
        for (x = 1; x < gMapColumns - 1; ++x)
            if (GetHexTerrain(x, y) == terrain) return true;
    return false;
}

class PlayerEditor : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ClearScenarioUnits();
        ResetScenarioSettings();
        // The map's terrain without its picture: no display runs here.
        auto map = std::make_unique<MapRecord>();
        ASSERT_EQ(ReadMapFile((DatasetDir() + "scenario/dunmere.map").c_str(), false, *map), 1);
        gMapRecord = *map;
        gMapColumns = map->columns;
        gMapRows = map->rows;
        gCurrentPlayer = 0;
        gPlayerEditorNationSlot = 0;
    }
    void TearDown() override { ClearScenarioUnits(); }
    uint32_t Flags(int x, int y) { return gHexMap[y][x].hexFlags; }
};

TEST_F(PlayerEditor, TheToolsMarkAndUnmarkAsTheTerrainAllows)
{
    int ox, oy, fx, fy, cx, cy, px, py, clx, cly;
    ASSERT_TRUE(FindHex(TERRAIN_OCEAN, ox, oy) || FindHex(TERRAIN_LAKE, ox, oy));
    ASSERT_TRUE(FindHex(TERRAIN_FOREST, fx, fy));
    ASSERT_TRUE(FindHex(TERRAIN_CITY, cx, cy));
    ASSERT_TRUE(FindHex(TERRAIN_PORT, px, py) || FindHex(TERRAIN_AIRFIELD, px, py));
    ASSERT_TRUE(FindHex(TERRAIN_CLEAR, clx, cly));
    // Player 0: nation 1 on side 1 (the defaults).
    const uint32_t mine = HEX_SIDE | HEX_START_SIDE | (1u << 5) | 1u;

    EXPECT_FALSE(ApplyPlayerEditorTool(TOOL_VICTORY, ox, oy));
    EXPECT_EQ(Flags(ox, oy), 0u) << "no mark on water";
    ApplyPlayerEditorTool(TOOL_VICTORY, fx, fy);
    EXPECT_EQ(Flags(fx, fy), mine | HEX_VICTORY) << "the forest is his, with the mark";
    EXPECT_TRUE(ApplyPlayerEditorTool(TOOL_VICTORY, fx, fy));
    EXPECT_EQ(Flags(fx, fy), HEX_SIDE | HEX_START_SIDE) << "mark and ownership go";
    ApplyPlayerEditorTool(TOOL_VICTORY, cx, cy);
    ApplyPlayerEditorTool(TOOL_VICTORY, cx, cy);
    EXPECT_EQ(Flags(cx, cy), mine) << "a city keeps its owner";

    ApplyPlayerEditorTool(TOOL_OWNERSHIP, clx, cly);
    EXPECT_EQ(Flags(clx, cly), 0u) << "open ground is not claimed";
    ApplyPlayerEditorTool(TOOL_OWNERSHIP, px, py);
    EXPECT_EQ(Flags(px, py), mine);

    // Supply on a hex with both marks: only the supply goes, the hex stays his.
    ApplyPlayerEditorTool(TOOL_SUPPLY, fx, fy);
    ApplyPlayerEditorTool(TOOL_VICTORY, fx, fy);
    EXPECT_EQ(Flags(fx, fy), mine | HEX_SUPPLY | HEX_VICTORY);
    EXPECT_TRUE(ApplyPlayerEditorTool(TOOL_SUPPLY, fx, fy));
    EXPECT_EQ(Flags(fx, fy), mine | HEX_VICTORY);

    // Another player takes the hex over, supply cleared, with his own nation and side.
    gCurrentPlayer = 1;
    ApplyPlayerEditorTool(TOOL_VICTORY, fx, fy);
    EXPECT_EQ(Flags(fx, fy), (2u << 5) | 3u | HEX_VICTORY);

    // Trigger zones need an owner; a second click takes the zone away.
    ApplyPlayerEditorTool(TOOL_TRIGGER, clx, cly);
    EXPECT_EQ(Flags(clx, cly), 0u);
    ApplyPlayerEditorTool(TOOL_TRIGGER, fx, fy);
    EXPECT_TRUE(Flags(fx, fy) & HEX_TRIGGER_ZONE_0) << "player 1 is on side 0";
    EXPECT_TRUE(ApplyPlayerEditorTool(TOOL_TRIGGER, fx, fy));
    EXPECT_FALSE(Flags(fx, fy) & HEX_TRIGGER_ZONE_0);
}

TEST_F(PlayerEditor, TheCheckNamesTheFirstThingTheScenarioLacks)
{
    int ax, ay, bx, by;
    ASSERT_TRUE(FindHex(TERRAIN_CITY, ax, ay));
    bx = ax + 2;
    by = ay;
    auto unit = [](int p, uint8_t status, uint8_t arrival) {
        UnitRecord& u = gUnits[p][0];
        u.status = status;
        u.arrivalTurn = arrival;
    };
    struct Step {
        std::function<void()> fix; // makes good what the check found missing
        int16_t expected;
    };
    gMapPictureIndex = -1;
    const Step steps[] = {
        {[] {}, 369},
        {[] { gMapPictureIndex = gMapRecord.mapPicture; }, 370},
        {[] {
             StoreTextLine(TEXT_SCENARIO, 0, "Ford", 31);
             gScenarioHeader.nameText = 0;
             gPlayerTable[1].side = 1;
         },
         371},
        {[] {
             gPlayerTable[1].side = 0;
             gScenarioPlayers[1].nations[0] = 0;
         },
         372},
        {[] { gScenarioPlayers[1].nations[0] = 3; }, 373},
        {[&] {
             unit(0, UNIT_STATUS_WAITING, 2);
             unit(1, UNIT_STATUS_WAITING, 0);
         },
         376},
        {[&] {
             unit(0, UNIT_STATUS_ON_MAP, 0);
             gUnits[1][1].status = UNIT_STATUS_ON_MAP;
         },
         374},
        {[&] { unit(1, UNIT_STATUS_WAITING, 3); }, 375},
        {[&] {
             gHexMap[ay][ax].hexFlags = HEX_VICTORY | HEX_SIDE | (1u << 5) | 1u;
             gHexMap[by][bx].hexFlags = HEX_VICTORY | (2u << 5) | 3u;
         },
         0},
        {[&] { gHexMap[by][bx].hexFlags &= ~HEX_VICTORY; }, 375},
    };
    for (const Step& s : steps) {
        s.fix();
        EXPECT_EQ(ValidateScenario(), s.expected);
    }
    gUnits[1][0] = UnitRecord{};
    gUnits[1][1] = UnitRecord{};
    gUnits[0][0] = UnitRecord{};
}

// From the start menu's editors button through the new scenario's screens to the
// player editor; a victory hex marked by a click; Next refuses an unfinished scenario
// with the message that says why.
TEST(PlayerEditorWalk, FromTheStartMenuToThePlayerEditorAndItsRefusal)
{
    HeadlessPlayer player(TestName());
    int messages = 0, frames = 0;
    std::string message;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_MESSAGE_BOX || !w.queue.empty()) return;
        // The first frame of the box is the one it is drawn in; the next shows it.
        if (++frames == 2) {
            ++messages;
            message = gMessageText;
            WriteScreenPng(player.artefacts() + "refused.png");
            CloseMessageBox();
            frames = 0;
        }
    });
    // The tool is kept between visits of the screen: this walk starts without one.
    player.Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_START_MENU);
        gPlayerEditTool = TOOL_NONE;
    });
    player.Click(572, 555).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_SCENARIO); });
    player.Click(676, 540).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_MAP_CHOOSER); });
    player.Do([] {
        for (int i = 0; i < gEditorListCount; ++i)
            if (std::strcmp(gScenarioList[i].fileName, "dunmere.map") == 0)
                gMapChooserSelection = int16_t(i);
    });
    player.Click(676, 528).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_GAME_CONFIG);
        EXPECT_NE(gMapPictureIndex, -1);
    });
    player.Click(768, 560).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_SIDES); });
    player.Click(645, 492).Wait(4).Do([] {
        ASSERT_EQ(gGameMode, MODE_EDIT_PLAYERS);
        EXPECT_EQ(gCurrentPlayer, 0);
    });
    player.Click(774, 105).Wait(2).Do([] { EXPECT_EQ(gPlayerEditTool, TOOL_VICTORY); });
    int hx = 0, hy = 0;
    player.ClickWhere([&](int& x, int& y) {
        // A city hex on screen, away from the border.
        for (hy = 1; hy < 9; ++hy)
            for (hx = 1; hx < 14; ++hx)
                if (GetHexTerrain(hx, hy) == TERRAIN_CITY) return HexScreenPoint(hx, hy, x, y);
        return false;
    });
    player.Wait(4).Do([&] {
        EXPECT_TRUE(gHexMap[hy][hx].hexFlags & HEX_VICTORY) << hx << "," << hy;
        EXPECT_EQ(HexOwner(gHexMap[hy][hx].hexFlags), 0);
        // The map editor's work, not saved yet: taking a mark away must not lose it.
        gMapRecord.hexes[2][2].terrain = TERRAIN_SWAMP;
        gMapRecord.hexes[2][2].roads = 0x11;
    });
    player.ClickWhere([&](int& x, int& y) { return HexScreenPoint(hx, hy, x, y); });
    player.Wait(4).Do([&] {
        EXPECT_FALSE(gHexMap[hy][hx].hexFlags & HEX_VICTORY) << "the second click unmarks";
        EXPECT_EQ(GetHexTerrain(2, 2), TERRAIN_SWAMP) << "the unsaved map edit stays";
        EXPECT_EQ(gMapRecord.hexes[2][2].roads, 0x11);
        EXPECT_NE(gMapPictureIndex, -1);
    });
    player.ClickWhere([&](int& x, int& y) { return HexScreenPoint(hx, hy, x, y); }).Wait(4);
    player.Move(774, 105).Wait(6).Capture("player-editor");
    // The tool's help floats over the map left of the button, so it stands on a plate:
    // the plate's corner sits its margin up and left of the words.
    player.Do([] {
        ASSERT_GE(gActiveButton, 0);
        const HotspotRecord& h = gHotspotTable[gActiveButton];
        const int w = GetTextWidth(GuiText(h.textId));
        EXPECT_TRUE(gFloatingTexts[0].active);
        EXPECT_EQ(gFloatingTexts[0].x, h.rect.left - 15 - w - LABEL_BACKING_MARGIN);
        EXPECT_EQ(gFloatingTexts[0].y, (h.rect.top + h.rect.bottom) / 2 - 6 - LABEL_BACKING_MARGIN);
    });
    // Another player's tab rebuilds the screen for him; the tool stays chosen and marked.
    player.Click(379, 45).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_PLAYERS);
        EXPECT_EQ(gCurrentPlayer, 1);
        EXPECT_EQ(gPlayerEditTool, TOOL_VICTORY);
        EXPECT_TRUE(gPlayerEditorButtons[12].flags & HOTSPOT_SELECTED);
        EXPECT_TRUE(gPlayerEditorButtons[5].flags & HOTSPOT_SELECTED) << "his own tab";
    });
    player.Click(343, 45).Wait(4).Do([] { EXPECT_EQ(gCurrentPlayer, 0); });
    // Next walks to player 1, then checks: the scenario has no name yet.
    player.Click(774, 539).Wait(4).Do([] {
        EXPECT_EQ(gGameMode, MODE_EDIT_PLAYERS);
        EXPECT_EQ(gCurrentPlayer, 1);
    });
    player.Click(774, 539).Wait(4).Do([&] {
        EXPECT_EQ(messages, 1);
        EXPECT_EQ(message, GuiText(370));
        EXPECT_EQ(gGameMode, MODE_EDIT_PLAYERS);
    });
    player.Run();
    EXPECT_TRUE(player.scriptRanOut());
    gPlayerEditTool = TOOL_NONE;
}

} // namespace

namespace {

// The unit counters drawn in the last drawing pass.
int DrawnUnits()
{
    int n = 0;
    for (const MapObject& o : gMapObjects)
        if (o.kind == OBJECT_KIND_UNIT && (o.flags & OBJECT_ALLOCATED) && (o.flags & OBJECT_DRAWN))
            ++n;
    return n;
}

// After a scenario has been played, the player editor on a scenario opened for editing
// shows every unit of it, as it does in a fresh run: also when the game was played with
// the hex grid shown, which the player editor then finds on.
TEST(PlayerEditorAfterPlay, ShowsTheUnitsOfTheScenarioOpened)
{
    for (const bool gridShown : {false, true}) {
        SCOPED_TRACE(gridShown ? "played with the grid shown" : "played");
        HeadlessPlayer player(TestName() + (gridShown ? "WithTheGrid" : ""));
        int onMap = 0, drawn = -1;
        player.OnPresent([&] {
            NullWindowSystem& w = player.platform().window;
            if (gGameMode == MODE_PROMPT && w.queue.empty()) w.PushClick(400, 300);
            // Past the screen between the turns, as its own button would go on.
            if (gGameMode == MODE_WINNER && gScenarioResult == RESULT_NONE)
                SetGameMode(MODE_MAIN_MAP, 1);
        });
        player.Wait(2).Do([] {
            char path[MAX_PATH_CHARS];
            ASSERT_EQ(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true), 1);
            for (int p = 0; p < 2; ++p)
                SetPlayerSlot(p, gScenarioPlayers[p].side, gScenarioPlayers[p].stance);
            gPlayerTable[1].computer = 1;
            gMyPlayerSlot = 0;
            StartScenarioPlay(true, 0);
        });
        player.Wait(20).Do([gridShown] {
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "the scenario is in play";
            if (gridShown && !gHexGridOn) ToggleHexGridButton();
        });
        player.Wait(4).Capture("played").Do([] { SetGameMode(MODE_START_MENU, 1); });
        // Into the editor, the data set's first scenario opened, on to player 0's editor.
        player.Wait(4).Click(572, 555).Wait(4).Do([] {
            ASSERT_EQ(gGameMode, MODE_EDIT_SCENARIO);
            for (int i = 0; i < gScenarioCount; ++i)
                if (gScenarioList[i].fileName &&
                    std::strcmp(gScenarioList[i].fileName, "dunmere.scn") == 0)
                    gSelectedScenario = int16_t(i);
        });
        player.Click(676, 540).Wait(4).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_GAME_CONFIG); });
        player.Click(768, 560).Wait(4).Click(645, 492).Wait(6).Capture("player-editor").Do([&] {
            ASSERT_EQ(gGameMode, MODE_EDIT_PLAYERS);
            for (int p = 0; p < 4; ++p)
                for (const UnitRecord& u : gUnits[p])
                    if (u.status == UNIT_STATUS_ON_MAP) ++onMap;
            drawn = DrawnUnits();
        });
        player.Run();
        ASSERT_GT(onMap, 0);
        EXPECT_EQ(drawn, onMap) << "every unit on the map is drawn";
    }
}

} // namespace

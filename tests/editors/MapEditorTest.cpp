// The editor menu and the map editor as a user works them: the scenario list's key
// into the menu, the map editor's terrain and picture dialogs, painting by a drag,
// roads by strokes, the save box and the open box, and a map loaded back hex for hex.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "data/Map.h"
#include "data/Text.h"
#include "editors/Editmap.h"
#include "editors/editmenu.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "platform/Dialog.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "shell/Kolvar97.h"
#include "support/HeadlessPlayer.h"
#include "support/MapPoint.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// The centre of a control of the dialog on top, worked out when the step runs.
std::function<bool(int&, int&)> Control(int id)
{
    return [id](int& x, int& y) {
        const Dialog* d = TopDialog();
        const DialogControl* c = d ? d->Item(id) : nullptr;
        if (!c) return false;
        x = d->clientLeft + c->x + c->w / 2;
        y = d->clientTop + c->y + 7;
        return true;
    };
}

std::function<bool(int&, int&)> Hex(int column, int row)
{
    return [column, row](int& x, int& y) { return HexScreenPoint(column, row, x, y); };
}

// A button of the map editor's column (entry k).
int ButtonY(int k)
{
    return 42 + 30 * k;
}
constexpr int BUTTON_X = 621;

void Push(HeadlessPlayer& player, WindowMessageType type, int column, int row)
{
    int x = 0, y = 0;
    ASSERT_TRUE(HexScreenPoint(column, row, x, y));
    WindowMessage m;
    m.type = WM_MOUSE_MOVE;
    m.x = int16_t(x);
    m.y = int16_t(y);
    player.platform().window.Push(m);
    if (type != WM_MOUSE_MOVE) {
        m.type = type;
        player.platform().window.Push(m);
    }
}

TEST(MapEditor, AMapIsPaintedSavedAndLoadedBackHexForHex)
{
    HeadlessPlayer player(TestName());
    const std::string saved = GamePath(player.userDir()) + "made.map";
    auto painted = std::make_unique<MapRecord>();
    player.Wait(2).Do([] {
        // The scenario list without a map: the key into the editor menu says why not.
        gMapPictureIndex = -1;
        SetGameMode(MODE_EDIT_SCENARIO, 1);
    });
    player.Key('m').Wait(2).Do([] {
        EXPECT_EQ(gGameMode, MODE_MESSAGE_BOX);
        EXPECT_STREQ(gMessageText, GuiText(TEXT_EDITOR_MENU_NEEDS_MAP));
        CloseMessageBox();
        ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
        ASSERT_EQ(LoadMapPicture(gMapRecord.mapPicture), 1);
        SetGameMode(MODE_EDIT_SCENARIO, 1);
    });
    player.Key('m').Wait(2).Do([] { ASSERT_EQ(gGameMode, MODE_EDITOR_MENU); });
    player.Move(774, 72).Wait(10).Capture("editor-menu");
    player.Click(774, 72).Wait(2).Do([] { ASSERT_EQ(gGameMode, MODE_EDIT_MAP); });

    // Dialog 119: the data set's four pictures (1 to 4), opened on row 0; picture 2
    // chosen by the keys.
    int rows = 0, firstRow = -1;
    player.Click(BUTTON_X, ButtonY(3))
        .Do([&] {
            rows = TopDialog()->ItemCount(1064);
            firstRow = TopDialog()->Selection(1064);
        })
        .Key(KEY_TAB)
        .Key(KEY_TAB)
        .Key(KEY_DOWN)
        .Capture("picture-dialog")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([&] {
            EXPECT_EQ(rows, 4);
            EXPECT_EQ(firstRow, 0);
            EXPECT_EQ(gMapPictureIndex, 2);
        });

    // "Select Terrain": Swamp then Cancel keeps Swamp; then Forest and OK.
    player.Click(BUTTON_X, ButtonY(0))
        .ClickWhere(Control(5008))
        .ClickWhere(Control(2))
        .Wait(2)
        .Do([] { EXPECT_EQ(gMapEditTerrain, TERRAIN_SWAMP); });
    player.Click(BUTTON_X, ButtonY(0))
        .ClickWhere(Control(5003))
        .Capture("terrain-dialog")
        .ClickWhere(Control(1))
        .Wait(2)
        .Do([] { EXPECT_EQ(gMapEditTerrain, TERRAIN_FOREST); });

    // A drag paints at the press and on every hex passed.
    player.Do([&] {
        for (int row = 10; row <= 12; ++row)
            gMapRecord.hexes[row][12].terrain = TERRAIN_CLEAR;
        gMapRecord.hexes[12][13].terrain = TERRAIN_CLEAR;
        // The points are worked out in one view, before any of them is taken.
        CenterViewOnHex(12, 11);
        Push(player, WM_LEFT_DOWN, 12, 10);
        Push(player, WM_MOUSE_MOVE, 12, 11);
        Push(player, WM_MOUSE_MOVE, 12, 12);
        Push(player, WM_LEFT_UP, 12, 12);
        Push(player, WM_MOUSE_MOVE, 13, 12);
    });
    player.Wait(2).Do([] {
        for (int row = 10; row <= 12; ++row)
            EXPECT_EQ(GetHexTerrain(12, row), TERRAIN_FOREST);
        EXPECT_EQ(GetHexTerrain(13, 12), TERRAIN_CLEAR)
            << "a move without the button paints nothing";
    });

    // Roads: the first click sets the anchor, each next neighbour is linked both ways;
    // a hex two away links nothing.
    player.Click(BUTTON_X, ButtonY(7)).Wait(2).Do([] {
        ASSERT_EQ(gMapEditRoadMode, 1);
        gRoadAnchorX = gRoadAnchorY = -1;
        for (int row = 14; row <= 17; ++row)
            gMapRecord.hexes[row][8].roads = 0;
    });
    player.ClickWhere(Hex(8, 14)).ClickWhere(Hex(8, 15)).ClickWhere(Hex(8, 17)).Wait(2).Do([] {
        EXPECT_EQ(gMapRecord.hexes[14][8].roads, 1u << 4) << "down from the first";
        EXPECT_EQ(gMapRecord.hexes[15][8].roads, 1u << 0) << "up from the second";
        EXPECT_EQ(gMapRecord.hexes[17][8].roads, 0u);
    });
    player.Capture("painted");

    // Saved through the save box, changed in memory, loaded back through the open box.
    player.Click(BUTTON_X, ButtonY(1)).Type(saved.c_str()).Key(KEY_RETURN).Wait(2).Do([&] {
        EXPECT_EQ(gMapEditChanged, 0);
        EXPECT_EQ(gMapRecord.mapPicture, 2) << "the picture in use is saved";
        *painted = gMapRecord;
        gMapRecord.hexes[10][12].terrain = TERRAIN_OCEAN;
        gMapRecord.hexes[14][8].roads = 0;
    });
    // A cancelled open box, then a move over the map: nothing is painted although the
    // press on the button was never released outside the box.
    player.Click(BUTTON_X, ButtonY(2)).Key(KEY_ESCAPE).Wait(2);
    player.Do([&] { Push(player, WM_MOUSE_MOVE, 14, 14); }).Wait(2).Do([] {
        EXPECT_EQ(gMouseButtonDown, 0);
        EXPECT_EQ(gMapRecord.hexes[14][14].roads, 0u);
        EXPECT_EQ(gMapRecord.hexes[10][12].terrain, TERRAIN_OCEAN);
    });
    player.Click(BUTTON_X, ButtonY(2))
        .Capture("open-box")
        .Type(saved.c_str())
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([&] {
            EXPECT_EQ(std::memcmp(&gMapRecord, painted.get(), sizeof(MapRecord)), 0)
                << "the map read back is the one saved";
            EXPECT_EQ(gMapRecord.mapPicture, 2);
        });

    // With changes not saved, Esc asks first; No stays. After a save Esc ends the program.
    // The prompt runs a loop of its own: it is answered from the frames it presents.
    int prompts = 0;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        if (++prompts == 1) {
            DrawCursorOverlay();
            WriteScreenPng(player.artefacts() + "unsaved-question.png");
            RestoreCursorOverlay();
        }
        w.PushClick(552, 300); // No
    });
    player.Click(BUTTON_X, ButtonY(7)).Wait(2).Do([] { ASSERT_EQ(gMapEditRoadMode, 0); });
    player.ClickWhere(Hex(2, 2)).Wait(2).Do([] { EXPECT_EQ(gMapEditChanged, 1); });
    player.Key(KEY_ESCAPE).Wait(2).Do([&] {
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(gGameMode, MODE_EDIT_MAP);
    });
    bool savedAgain = false;
    player.Click(BUTTON_X, ButtonY(1)).Type(saved.c_str()).Key(KEY_RETURN).Wait(2).Do([&] {
        savedAgain = gMapEditChanged == 0;
    });
    player.Key(KEY_ESCAPE).Wait(2);
    EXPECT_EQ(player.Run(), 0);
    EXPECT_TRUE(savedAgain) << "every step before the last ran";
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(player.scriptRanOut()) << "Esc ended the program";
}

} // namespace

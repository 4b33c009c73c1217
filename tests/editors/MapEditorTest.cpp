// Covers Src/editors/Editmap.cpp.
// The editor menu and the map editor as a user works them: the scenario list's key
// into the menu, the map editor's terrain and picture dialogs, painting by a drag,
// roads by strokes, the save box and the open box, and a map loaded back hex for hex.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/LoadError.h"
#include "data/Map.h"
#include "data/ScenarioList.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "editors/Editmap.h"
#include "editors/Filedlg.h"
#include "editors/Loadmap.h"
#include "editors/editmenu.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Elements.h"
#include "engine/Gui.h"
#include "engine/HexDraw.h"
#include "engine/Mapview.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "gamefile/Map.h"
#include "platform/Dialog.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "shell/Loadsave.h"
#include "shell/Kolvar97.h"
#include "support/DialogWalk.h"
#include "support/HeadlessPlayer.h"
#include "support/MapPoint.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"
#include "support/TestSupport.h"

namespace {

// Loads Dunmere's map on its second picture, with the forest as the current terrain and
// neither roads nor labels, and opens the editor menu over it.
void OpenDunmereWithForestBrush(HeadlessPlayer& player)
{
    player.Wait(2).Do([] {
        ASSERT_EQ(LoadMapFile("dunmere.map", true), 1);
        gMapEditTerrain = TERRAIN_FOREST;
        gMapEditRoadMode = 0;
        gMapEditTerrainLabels = 0;
        gMapPictureIndex = 1;
        SetGameMode(MODE_EDITOR_MENU, 1);
    });
}

bool FileExists(const std::string& hostPath)
{
    return std::filesystem::exists(hostPath);
}

bool WriteTextFile(const std::string& hostPath, const std::string& text)
{
    std::ofstream out(hostPath);
    out << text;
    return bool(out);
}

std::function<bool(int&, int&)> Hex(int column, int row)
{
    return [column, row](int& x, int& y) { return HexScreenPoint(column, row, x, y); };
}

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

// The map editor walked from the scenario list to a painted map saved, opened again
// and saved over. The prompts run a loop of their own: they are answered from the
// frames they present. The question before a file is replaced gets the answer the
// script holds in replace; the word that a save failed has one button.
class MapEditorWalk : public ::testing::Test {
  protected:
    void SetUp() override
    {
        player.OnPresent([this] {
            NullWindowSystem& w = player.platform().window;
            if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
            const std::string text = gPromptText;
            auto keep = [this](const char* name) {
                DrawCursorOverlay();
                WriteScreenPng(player.artefacts() + name);
                RestoreCursorOverlay();
            };
            if (text.find(GuiText(TEXT_REPLACE_FILE_QUESTION)) != std::string::npos) {
                if (++replaceQuestions == 1) keep("replace-question.png");
                w.PushClick(replace ? 513 : 552, 300);
                return;
            }
            if (!gPromptTwoButtons) {
                if (++notices == 1) keep("saved-notice.png");
                if (notices == 2) keep("save-failed.png");
                notice = text;
                w.PushClick(400, 300);
                return;
            }
            if (++prompts == 1) keep("unsaved-question.png");
            w.PushClick(552, 300); // No
        });
    }

    void EnterTheMapEditorOnceAMapIsLoaded();
    void ChooseThePictureByTheKeys();
    void ChooseTheTerrain();
    void PaintByADrag();
    void DrawRoadsByStrokes();
    void SaveAndOpenThroughTheBoxes();
    void AskBeforeLeavingUnsavedChanges();
    void TellOfSavesThatFail();
    void AskBeforeReplacingTheSavedMap();

    // The pictures go in the folder named after the suite of the screen's other tests,
    // where the tools that compare them look.
    HeadlessPlayer player{std::string("MapEditor.") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::unique_ptr<MapRecord> painted = std::make_unique<MapRecord>();
    int rows = 0, firstRow = -1;
    int prompts = 0, replaceQuestions = 0, notices = 0;
    bool replace = false;
    std::string notice;
    bool savedAgain = false;
    int darkX = -1, darkY = -1; // a map pixel of a hex of another terrain than the brush's
    uint16_t darkPixel = 0;     // and its colour before the save
};

TEST_F(MapEditorWalk, AMapIsPaintedSavedAndLoadedBackHexForHex)
{
    EnterTheMapEditorOnceAMapIsLoaded();
    ChooseThePictureByTheKeys();
    ChooseTheTerrain();
    PaintByADrag();
    DrawRoadsByStrokes();
    SaveAndOpenThroughTheBoxes();
    AskBeforeLeavingUnsavedChanges();
    TellOfSavesThatFail();
    AskBeforeReplacingTheSavedMap();
    // After the save Esc ends the program.
    player.Key(KEY_ESCAPE).Wait(2);
    EXPECT_EQ(player.Run(), 0);
    EXPECT_TRUE(savedAgain) << "every step before the last ran";
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(player.scriptRanOut()) << "Esc ended the program";
}

void MapEditorWalk::EnterTheMapEditorOnceAMapIsLoaded()
{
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
}

// Dialog 119: the data set's four pictures (1 to 4), opened on row 0; picture 2
// chosen by the keys.
void MapEditorWalk::ChooseThePictureByTheKeys()
{
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(3))
        .Do([this] {
            rows = TopDialog()->ItemCount(1064);
            firstRow = TopDialog()->Selection(1064);
        })
        .Key(KEY_TAB)
        .Key(KEY_TAB)
        .Key(KEY_DOWN)
        .Capture("picture-dialog")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([this] {
            EXPECT_EQ(rows, 4);
            EXPECT_EQ(firstRow, 0);
            EXPECT_EQ(gMapPictureIndex, 2);
        });
}

// "Select Terrain": Swamp then Cancel keeps Swamp; then Forest and OK.
void MapEditorWalk::ChooseTheTerrain()
{
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(0))
        .ClickWhere(Control(5008))
        .ClickWhere(Control(2))
        .Wait(2)
        .Do([] { EXPECT_EQ(gMapEditTerrain, TERRAIN_SWAMP); });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(0))
        .ClickWhere(Control(5003))
        .Capture("terrain-dialog")
        .ClickWhere(Control(1))
        .Wait(2)
        .Do([] { EXPECT_EQ(gMapEditTerrain, TERRAIN_FOREST); });
}

// A drag paints at the press and on every hex passed.
void MapEditorWalk::PaintByADrag()
{
    player.Do([this] {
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
}

// Roads: the first click sets the anchor, each next neighbour is linked both ways;
// a hex two away links nothing.
void MapEditorWalk::DrawRoadsByStrokes()
{
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(7)).Wait(2).Do([] {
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
}

// Saved through the save box under a bare name: it opens in the scenario folder,
// where the map chooser lists the maps, and gives the name the lists' extension.
// Changed in memory, then loaded back through the open box.
void MapEditorWalk::SaveAndOpenThroughTheBoxes()
{
    // A hex of another terrain than the current one. Road mode shows the picture afresh,
    // with no hex darkened; the save leaves it as it was.
    player.Do([this] {
        for (int y = 1; y < gMapRows && darkX < 0; ++y)
            for (int x = 1; x < gMapColumns && darkX < 0; ++x)
                if (gMapRecord.hexes[y][x].terrain != gMapEditTerrain) {
                    HexToPixel(x, y, darkX, darkY);
                }
        ASSERT_GE(darkX, 0);
        EXPECT_FALSE(IsPixelShaded(0, darkX, darkY)) << "nothing is shaded in road mode";
        darkPixel = gMapSurface->row(darkY)[darkX];
    });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1)).Type("made").Key(KEY_RETURN).Wait(2);
    player.Capture("saved").Do([this] {
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(notice, "made.map saved.") << "the save says so, as the other saves do";
        EXPECT_EQ(gMapSurface->row(darkY)[darkX], darkPixel) << "the picture is as it was";
    });
    player.Do([this] {
        EXPECT_TRUE(FileExists(player.userDir() + "scenario/made.map"))
            << "written in the user's scenario folder, in lower case";
        ScanMapFiles();
        bool listed = false;
        for (int i = 0; i < gEditorListCount; ++i)
            listed = listed || std::strcmp(gScenarioList[i].fileName, "made.map") == 0;
        EXPECT_TRUE(listed) << "the map chooser lists the saved map";
        FreeMapFileList();
        EXPECT_EQ(gMapEditChanged, 0);
        EXPECT_EQ(gMapRecord.mapPicture, 2) << "the picture in use is saved";
        *painted = gMapRecord;
        gMapRecord.hexes[10][12].terrain = TERRAIN_OCEAN;
        gMapRecord.hexes[14][8].roads = 0;
    });
    // A cancelled open box, then a move over the map: nothing is painted although the
    // press on the button was never released outside the box.
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(2)).Key(KEY_ESCAPE).Wait(2);
    player.Do([this] { Push(player, WM_MOUSE_MOVE, 14, 14); }).Wait(2).Do([] {
        EXPECT_EQ(gMouseButtonDown, 0);
        EXPECT_EQ(gMapRecord.hexes[14][14].roads, 0u);
        EXPECT_EQ(gMapRecord.hexes[10][12].terrain, TERRAIN_OCEAN);
    });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(2))
        .Capture("open-box")
        .Type("made.map")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([this] {
            EXPECT_EQ(std::memcmp(&gMapRecord, painted.get(), sizeof(MapRecord)), 0)
                << "the map read back is the one saved";
            EXPECT_EQ(gMapRecord.mapPicture, 2);
        });
}

// With changes not saved, Esc asks first; No stays.
void MapEditorWalk::AskBeforeLeavingUnsavedChanges()
{
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(7)).Wait(2).Do([] {
        ASSERT_EQ(gMapEditRoadMode, 0);
    });
    player.ClickWhere(Hex(2, 2)).Wait(2).Do([] { EXPECT_EQ(gMapEditChanged, 1); });
    player.Key(KEY_ESCAPE).Wait(2).Do([this] {
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(gGameMode, MODE_EDIT_MAP);
    });
}

// A write that fails says so and keeps the changes marked unsaved; so does a name
// too long for a scenario's map field, which is not written at all.
void MapEditorWalk::TellOfSavesThatFail()
{
    const std::string blocked = GamePath(player.userDir()) + "blocker\\made.map";
    player.Do([this] { ASSERT_TRUE(WriteTextFile(player.userDir() + "blocker", "a file")); });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1))
        .Type(blocked.c_str())
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([this] {
            EXPECT_EQ(notices, 2);
            EXPECT_EQ(notice, std::string("made.map ") + GuiText(TEXT_MAP_NOT_WRITTEN));
            EXPECT_EQ(gMapEditChanged, 1);
            EXPECT_EQ(gGameMode, MODE_EDIT_MAP);
        });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1))
        .Type("a_name_of_twenty_two")
        .Key(KEY_RETURN)
        .Wait(2)
        .Do([this] {
            EXPECT_EQ(notices, 3);
            EXPECT_NE(notice.find("a_name_of_twenty_two.map"), std::string::npos) << notice;
            EXPECT_FALSE(FileExists(player.userDir() + "scenario/a_name_of_twenty_two.map"));
            EXPECT_EQ(gMapEditChanged, 1);
        });
}

// Saving over the map saved before asks first: No opens the box again (Esc leaves it)
// and writes nothing; Yes replaces the file.
void MapEditorWalk::AskBeforeReplacingTheSavedMap()
{
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1)).Type("made").Key(KEY_RETURN).Wait(2);
    player.Do([this] {
        EXPECT_EQ(replaceQuestions, 1);
        EXPECT_NE(TopDialog(), nullptr) << "No gives the box back for another name";
    });
    player.Key(KEY_ESCAPE).Wait(2).Do([this] {
        EXPECT_EQ(gMapEditChanged, 1) << "nothing was written";
        replace = true;
    });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1)).Type("made").Key(KEY_RETURN).Wait(2).Do([this] {
        EXPECT_EQ(replaceQuestions, 2);
        savedAgain = gMapEditChanged == 0;
    });
}

} // namespace

namespace {

// The map editor as it opens, scrolled and with its labels: the mode and the current
// terrain are named at once, the hexes of the current terrain stay lit after a scroll,
// and the labels keep inside their hexes and off the button column.
TEST(MapEditor, OpensNamedAndKeepsItsHighlightAndLabelsInPlace)
{
    HeadlessPlayer player(TestName());
    OpenDunmereWithForestBrush(player);
    // Whether the top bar's element holds just what the editor prints there.
    auto shows = [](int element, const std::string& text) {
        const ScreenElement& e = gScreenElements[size_t(element)];
        auto region = [&e] {
            std::vector<uint16_t> out;
            for (int y = e.y1; y <= e.y2; ++y)
                out.insert(out.end(), gBackSurface->row(y) + e.x1, gBackSurface->row(y) + e.x2 + 1);
            return out;
        };
        const std::vector<uint16_t> now = region();
        PrintInElement(element, "%s", text.c_str());
        return region() == now;
    };
    player.Wait(2).Click(774, 72).Wait(6).Capture("on-entry").Do([&] {
        EXPECT_TRUE(shows(1, "MAP EDIT TERRAIN"));
        EXPECT_TRUE(shows(3, std::string("Current Terrain = ") + TerrainName(TERRAIN_FOREST)));
    });
    // Scrolled by the screen's edge: the full frames alternate between the two buffers of
    // the flip chain, and each keeps the labels.
    player.Move(400, 599).Wait(30).Move(400, 300).Wait(6).Capture("scrolled").Do([&] {
        EXPECT_NE(gScrollY, 0) << "the edge scrolled the map";
        EXPECT_TRUE(shows(1, "MAP EDIT TERRAIN"));
        EXPECT_TRUE(shows(3, std::string("Current Terrain = ") + TerrainName(TERRAIN_FOREST)));
    });
    player.Move(400, 599).Wait(3).Move(400, 300).Wait(6).Capture("scrolled-odd").Do([&] {
        EXPECT_TRUE(shows(1, "MAP EDIT TERRAIN")) << "after an odd number of full frames";
    });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(4)).Wait(6).Capture("labels");
    player.Do([] { CenterViewOnHex(30, 10); }).Wait(6).Capture("labels-scrolled");
    player.Run();
}

} // namespace

namespace {

// Saved in terrain mode, the map says so and keeps the current terrain lit: the map
// area after the notice is as it was before the save.
TEST(MapEditor, ASaveSaysSoAndKeepsTheCurrentTerrainLit)
{
    HeadlessPlayer player(TestName());
    std::string notice;
    std::vector<uint16_t> before, after;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        notice = gPromptText;
        WriteScreenPng(player.artefacts() + "saved-notice.png");
        w.PushClick(400, 300);
    });
    auto mapArea = [] { return BackBufferPixels(0, 40, 600, 560); };
    OpenDunmereWithForestBrush(player);
    player.Wait(2).Click(774, 72).Move(700, 590).Wait(6).Capture("before-save").Do([&] {
        before = mapArea();
    });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1)).Type("lit").Key(KEY_RETURN).Wait(4);
    player.Move(700, 590).Wait(6).Capture("after-save").Do([&] { after = mapArea(); });
    player.Run();
    EXPECT_EQ(notice, "lit.map saved.");
    EXPECT_TRUE(before == after) << "the map shows as it did before the save";
}

} // namespace

namespace {

// The extremes the map editor lets a designer reach (the first and the last terrain of
// "Select Terrain" on every hex, every road direction it draws, the last picture of
// dialog 119) are written so that the game's own map loader takes them back whole.
TEST(MapEditorExtremes, TheLimitsTheEditorAllowsSaveAndLoadBack)
{
    TempDir dir;
    const int16_t pictureBefore = gMapPictureIndex;
    for (int terrain : {int(TERRAIN_CLEAR), TERRAIN_COUNT - 1}) {
        SCOPED_TRACE(terrain);
        auto map = std::make_unique<MapRecord>();
        map->columns = MAX_MAP_COLUMNS;
        map->rows = MAX_MAP_ROWS;
        for (auto& row : map->hexes)
            for (MapHex& h : row) {
                h.terrain = int16_t(terrain);
                h.roads = 0xBB; // every direction but 2 and 6, which the editor never sets
            }
        gMapRecord = *map;
        gMapPictureIndex = MAP_PICTURE_CHOICES - 1;
        map->mapPicture = gMapPictureIndex;
        const std::string path = GamePath(dir.file("extreme.map"));
        ASSERT_EQ(WriteEditedMapFile(path.c_str()), 1);
        auto back = std::make_unique<MapRecord>();
        ASSERT_EQ(ReadMapFile(path.c_str(), false, *back), 1) << gLastLoadError;
        EXPECT_EQ(std::memcmp(back.get(), map.get(), sizeof(MapRecord)), 0);
    }
    gMapPictureIndex = pictureBefore;
}

} // namespace

namespace {

// The terrain labels are printed into the map picture; under the button column the
// picture shows no label wherever the map is scrolled: the picture under each button
// (and a few pixels round it) is the same with the labels shown and without. Away
// from the column the labels stay.
TEST(MapEditor, LabelsKeepOffTheButtonColumnAtEveryScroll)
{
    HeadlessPlayer player(TestName());
    OpenDunmereWithForestBrush(player);
    constexpr int MARGIN = 2;
    // The map picture's pixels under the visible buttons, at the scroll of the moment.
    auto underColumn = [] {
        std::vector<uint16_t> out;
        for (int i = 0; i < gHotspotCount; ++i) {
            const HotspotRecord& h = gHotspotTable[i];
            if (!(h.flags & HOTSPOT_VISIBLE)) continue;
            for (int sy = h.rect.top - MARGIN; sy <= h.rect.bottom + MARGIN; ++sy)
                for (int sx = h.rect.left - MARGIN; sx <= h.rect.right + MARGIN; ++sx) {
                    const int mx = sx - gViewLeft + gScrollX, my = sy - gViewTop + gScrollY;
                    if (mx >= 0 && my >= 0 && mx < gMapSurface->width && my < gMapSurface->height)
                        out.push_back(gMapSurface->row(my)[mx]);
                }
        }
        return out;
    };
    auto awayFromColumn = [] {
        std::vector<uint16_t> out;
        for (int my = gScrollY; my < gScrollY + 400; ++my)
            out.insert(out.end(), gMapSurface->row(my) + gScrollX,
                       gMapSurface->row(my) + gScrollX + 400);
        return out;
    };
    struct Seen {
        std::string state;
        std::vector<uint16_t> column, away;
    };
    std::vector<Seen> shown, bare;
    auto keep = [&](std::vector<Seen>& into, const std::string& state) {
        player.Do([&into, state, underColumn, awayFromColumn] {
            into.push_back({state, underColumn(), awayFromColumn()});
        });
    };
    const auto labels = [&] { player.Click(MAP_EDITOR_BUTTON_X, ButtonY(4)).Wait(4); };
    player.Wait(2).Click(774, 72).Wait(6);
    // Shown at the first scroll.
    labels();
    player.Capture("labels").Move(400, 300).Wait(2);
    keep(shown, "first scroll");
    labels();
    keep(bare, "first scroll");
    // Shown, then scrolled by the screen's edge and by a jump to a hex.
    labels();
    player.Move(400, 599).Wait(30).Move(400, 300).Wait(6).Capture("edge-scrolled");
    keep(shown, "edge scroll");
    labels();
    keep(bare, "edge scroll");
    labels();
    player.Do([] { CenterViewOnHex(18, 10); }).Wait(6).Capture("jumped");
    keep(shown, "jump");
    labels();
    keep(bare, "jump");
    // And back to the first scroll, where the labels hidden before stand again.
    labels();
    player.Do([] { CenterViewOnHex(0, 0); }).Wait(6).Capture("back-at-the-top");
    keep(shown, "back at the top");
    labels();
    keep(bare, "back at the top");
    player.Run();
    ASSERT_EQ(shown.size(), 4u);
    ASSERT_EQ(bare.size(), 4u);
    EXPECT_EQ(gMapEditTerrainLabels, 0);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].state);
        ASSERT_FALSE(shown[i].column.empty());
        EXPECT_TRUE(shown[i].column == bare[i].column) << "no label under the column";
        EXPECT_FALSE(shown[i].away == bare[i].away) << "the labels stand elsewhere";
    }
}

// Fill and Remove every road change the whole map at once: each asks first, saying what
// goes and that it cannot be undone, and No changes nothing. With nothing to replace or
// remove there is nothing to ask.
TEST(MapEditor, FillAndRemovingEveryRoadAskFirst)
{
    HeadlessPlayer player(TestName());
    std::vector<std::string> questions;
    std::vector<bool> answers = {false, true, false, true};
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        const bool yes = questions.size() < answers.size() && answers[questions.size()];
        questions.push_back(gPromptText);
        const char* names[] = {"fill-question", "fill-question-again", "roads-question",
                               "roads-question-again"};
        if (questions.size() <= 4) {
            DrawCursorOverlay();
            WriteScreenPng(player.artefacts() + names[questions.size() - 1] + ".png");
            RestoreCursorOverlay();
        }
        w.PushClick(yes ? 513 : 552, 300);
    });
    auto count = [](auto test) {
        int n = 0;
        for (int y = 0; y < gMapRows; ++y)
            for (int x = 0; x < gMapColumns; ++x)
                n += test(gMapRecord.hexes[y][x]);
        return n;
    };
    const auto forest = [](const MapHex& h) { return h.terrain == TERRAIN_FOREST; };
    const auto road = [](const MapHex& h) { return h.roads != 0; };
    int all = 0, forestBefore = -1, forestAfterNo = -1, forestAfterYes = -1;
    int roadsBefore = -1, roadsAfterNo = -1, roadsAfterYes = -1;
    uint8_t changedAfterNo = 1, changedAfterYes = 0;
    size_t questionsAtEnd = 0;

    OpenDunmereWithForestBrush(player);
    player.Do([&] {
        all = gMapRows * gMapColumns;
        gMapRecord.hexes[3][3].roads = 1u << 4;
        gMapRecord.hexes[4][3].roads = 1u << 0;
        gMapEditChanged = 0;
        forestBefore = count(forest);
        roadsBefore = count(road);
    });
    player.Wait(2).Click(774, 72).Move(700, 590).Wait(6);
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(6)).Wait(4).Do([&] {
        forestAfterNo = count(forest);
        changedAfterNo = gMapEditChanged;
    });
    player.Capture("after-no");
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(6)).Wait(4).Do([&] {
        forestAfterYes = count(forest);
        changedAfterYes = gMapEditChanged;
    });
    player.Capture("filled");
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(5)).Wait(4).Do([&] { roadsAfterNo = count(road); });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(5)).Wait(4).Do([&] { roadsAfterYes = count(road); });
    // Nothing left to replace or remove: no question.
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(6)).Wait(4);
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(5)).Wait(4).Capture("nothing-asked").Do([&] {
        questionsAtEnd = questions.size();
    });
    player.Run();

    ASSERT_GE(questions.size(), 4u);
    EXPECT_EQ(questions[0], "Fill the whole map with Forest? Every hex's terrain is replaced. This "
                            "cannot be undone.");
    EXPECT_EQ(questions[2],
              "Remove every road from the map? All road links are lost. This cannot be undone.");
    EXPECT_LT(forestBefore, all);
    EXPECT_EQ(forestAfterNo, forestBefore) << "No keeps the map";
    EXPECT_EQ(changedAfterNo, 0);
    EXPECT_EQ(forestAfterYes, all);
    EXPECT_EQ(changedAfterYes, 1);
    EXPECT_GE(roadsBefore, 2);
    EXPECT_EQ(roadsAfterNo, roadsBefore) << "No keeps the roads";
    EXPECT_EQ(roadsAfterYes, 0);
    EXPECT_EQ(questionsAtEnd, 4u);
}

} // namespace

namespace {

// The save box's words as the designer meets them: a name too long is refused with the
// whole reason; "saved." after "Replace it?" stands alone on the map editor's screen; an
// empty name says why nothing happens; and a refusal longer than the prompt's usual six
// lines grows its panel upward, its buttons where they always are.
TEST(MapEditor, SaveWordsStandWholeAndAlone)
{
    HeadlessPlayer player(TestName());
    std::vector<std::string> prompts;
    int frames = 0;
    std::vector<uint16_t> replaceShown, savedShown;
    auto panelRows = [] { return BackBufferPixels(194, 184, 594, 328); };
    // A row above the usual panel, across its width.
    auto row70 = [] { return BackBufferPixels(200, 70, 590, 71); };
    std::vector<uint16_t> plainRow, grownRow;
    int okTop = -1;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (gGameMode != MODE_PROMPT || !w.queue.empty()) return;
        if (++frames < 3) return;
        frames = 0;
        prompts.push_back(gPromptText);
        const std::string name = "prompt-" + std::to_string(prompts.size()) + ".png";
        WriteScreenPng(player.artefacts() + name);
        const bool replace =
            prompts.back().find(GuiText(TEXT_REPLACE_FILE_QUESTION)) != std::string::npos;
        if (replace) replaceShown = panelRows();
        if (prompts.size() == 4) savedShown = panelRows();
        if (prompts.size() == 5) {
            grownRow = row70();
            okTop = gPromptButtons[0].rect.top;
        }
        w.PushClick(replace ? 513 : 400, 300);
    });
    OpenDunmereWithForestBrush(player);
    std::string tooLongWords, replaceWords;
    player.Wait(2).Click(774, 72).Wait(4).Do([&] {
        tooLongWords = GuiText(TEXT_MAP_NAME_TOO_LONG);
        replaceWords = GuiText(TEXT_REPLACE_FILE_QUESTION);
    });
    const std::string tooLong = "averyveryverylongmapname";
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1)).Type(tooLong.c_str()).Key(KEY_RETURN).Wait(4);
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1)).Type("lit").Key(KEY_RETURN).Wait(4);
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1)).Type("lit").Key(KEY_RETURN).Wait(4);
    std::string emptyName;
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(1))
        .Key(KEY_RETURN)
        .Do([&] { emptyName = TopDialog() ? TopDialog()->Text(FILE_BOX_MESSAGE) : ""; })
        .Capture("empty-name")
        .Key(KEY_ESCAPE)
        .Wait(4);
    std::string longText;
    for (int i = 1; i <= 14; ++i)
        longText += "Line " + std::to_string(i) + " of a refusal that runs long.\n";
    longText += "The last line.";
    player.Move(400, 590).Wait(4).Do([&] {
        plainRow = row70();
        AskYesNo(longText.c_str(), 0);
    });
    player.Wait(2);
    player.Run();

    ASSERT_EQ(prompts.size(), 5u);
    EXPECT_EQ(prompts[0], tooLong + ".map " + tooLongWords) << "whole";
    EXPECT_EQ(prompts[1], "lit.map saved.");
    EXPECT_EQ(prompts[2], "lit.map " + replaceWords);
    EXPECT_EQ(prompts[3], "lit.map saved.");
    EXPECT_EQ(prompts[4], longText.substr(0, PROMPT_TEXT_CHARS));
    EXPECT_EQ(emptyName, "Type the name of a file, or choose one in the list.");
    EXPECT_FALSE(plainRow == grownRow) << "the long refusal's panel reaches above its usual top";
    EXPECT_EQ(okTop, 287) << "the button keeps its place";
    EXPECT_FALSE(replaceShown.empty());
    EXPECT_FALSE(replaceShown == savedShown) << "the question is gone under the word";
}

} // namespace

namespace {

// With the labels up, the terrain chosen again in "Select Terrain" leaves the map as it
// was: its grid, its shading and its labels.
TEST(MapEditor, ATerrainChosenUnderTheLabelsKeepsTheGrid)
{
    HeadlessPlayer player(TestName());
    std::vector<uint16_t> before, after;
    auto mapArea = [] { return BackBufferPixels(0, 40, 600, 560); };
    OpenDunmereWithForestBrush(player);
    player.Wait(2).Click(774, 72).Wait(4);
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(4)).Move(700, 590).Wait(6);
    player.Capture("labels-before").Do([&] { before = mapArea(); });
    player.Click(MAP_EDITOR_BUTTON_X, ButtonY(0))
        .ClickWhere(Control(5003)) // forest, the terrain already chosen
        .ClickWhere(Control(1))
        .Move(700, 590)
        .Wait(6)
        .Capture("labels-after")
        .Do([&] {
            EXPECT_EQ(gMapEditTerrain, TERRAIN_FOREST);
            after = mapArea();
        });
    player.Run();
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == after) << "the grid and the shading stay as they were";
}

} // namespace

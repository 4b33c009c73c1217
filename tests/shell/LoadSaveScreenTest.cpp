// Covers Src/shell/Loadsave.cpp.
// The save and load screens as a player uses them over a hot-seat game: a new save
// from the new-file row with a name and a title, a second click on a listed save to
// write over it, a save under another name that replaces the row's file, the load
// list of both kinds sorted by name whatever the case, a load and Cancel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/LoadError.h"
#include "data/Scenario.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Draw.h"
#include "engine/TextDraw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "gamefile/Savegame.h"
#include "gamefile/Scenario.h"
#include "platform/Kernel.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/ScreenPng.h"

namespace {

std::string SavePath(const char* name)
{
    char path[MAX_PATH_CHARS];
    MakeSavePath(name, path);
    return path;
}

bool Exists(const char* name)
{
    GameFile f = OpenGameFile(SavePath(name).c_str());
    if (f == GAMEFILE_NONE) return false;
    CloseGameFile(f);
    return true;
}

std::string TitleOf(const char* name)
{
    char* t = ReadSaveTitle(SavePath(name).c_str());
    std::string s = t ? t : "<none>";
    delete[] t;
    return s;
}

std::vector<std::string> Listed()
{
    std::vector<std::string> names;
    for (int i = 0; i < gSaveListCount; ++i)
        names.push_back(gSaveList[i].name ? gSaveList[i].name : "");
    return names;
}

void ClickRow(HeadlessPlayer& player, int16_t entry)
{
    player.ClickWhere([entry](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[size_t(entry)].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
}

void Open(HeadlessPlayer& player, int32_t mode)
{
    player.Do([mode] {
        ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
        gReturnMode = MODE_MAIN_MAP;
        SetGameMode(mode, 1);
    });
    player.Wait(5);
}

// The help of the Cancel button and of OK on the save screen (interface text lines).
constexpr int TEXT_CANCEL_LINE = 110, TEXT_SAVE_LINE = 235;

// What the player answers to each text entry in turn (the entries run their own loop,
// which the script's steps do not reach): backspaces to clear, the text, then the key
// that ends it.
struct Answer {
    int backspaces;
    const char* text;
    int32_t key;
};

} // namespace

// The walk's player, started on a hot-seat game, with its answers to the prompts and the
// text entries and the count of each. The steps only queue the script: it is played, and
// its checks run, when the test runs the player at the end.
class LoadSaveScreenWalk : public ::testing::Test {
  protected:
    void SetUp() override
    {
        player.OnPresent([this] {
            NullWindowSystem& w = player.platform().window;
            if (!w.queue.empty()) return;
            // The question before a save replaces a file has two buttons; the word that a
            // save was made has one.
            if (gGameMode == MODE_PROMPT && gPromptTwoButtons) {
                ++questions;
                EXPECT_NE(std::string(gPromptText).find(GuiText(TEXT_REPLACE_FILE_QUESTION)),
                          std::string::npos);
                w.PushClick(replace ? 513 : 552, 300);
                return;
            }
            if (gGameMode == MODE_PROMPT) {
                ++prompts;
                w.PushClick(400, 300);
            }
            if (!gTextEntryOpen) {
                answeredLength = -1;
                return;
            }
            if (answeredLength == gTextEntryMaxLength || answers.empty()) return;
            const Answer a = answers.front();
            answers.pop_front();
            answeredLength = gTextEntryMaxLength;
            for (int i = 0; i < a.backspaces; ++i)
                w.PushKey(KEY_BACKSPACE);
            w.PushText(a.text);
            w.PushKey(a.key);
        });
        player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    }

    // A new save: the new-file row, a name, a title.
    void SaveANewGame()
    {
        Open(player, MODE_SAVE_GAME);
        player.Capture("1-save-empty").Do([] {
            ASSERT_EQ(gGameMode, MODE_SAVE_GAME);
            ASSERT_EQ(gSaveListCount, 1); // the new-file row alone
            EXPECT_EQ(gSaveList[0].isNew, 1);
            ASSERT_NE(*GuiText(242), 0);
            EXPECT_STREQ(gSaveList[0].name, GuiText(242));
            // Nothing selected: the title stands as its interface line.
            EXPECT_STREQ(GetSelectedSaveTitle(), GuiText(243));
        });
        player.Do([this] { answers = {{0, "Zulu", KEY_RETURN}, {0, "Second day", KEY_RETURN}}; });
        ClickRow(player, LS_ROW_0);
        player.Wait(10);
        player.Do([this] {
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(prompts, 1);
            EXPECT_TRUE(Exists("Zulu.sav"));
            EXPECT_EQ(TitleOf("Zulu.sav"), "Second day");
        });
    }

    // Two more by hand: a campaign save and one whose name sorts between them.
    void SaveMoreByHand()
    {
        player.Do([] {
            std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%s", "camp");
            ASSERT_TRUE(SaveGameFile(SavePath("alpha.csv").c_str(), true, false));
            std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%s", "mid");
            ASSERT_TRUE(SaveGameFile(SavePath("Mike.sav").c_str(), false, false));
            std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%s", "same stem");
            ASSERT_TRUE(SaveGameFile(SavePath("alpha.sav").c_str(), false, false));
        });
    }

    // The save list holds only ".sav" files, sorted without regard to case, after the
    // new-file row; a second click on a listed save writes over it at once.
    // Mike.sav: the name entry opens with its name, and keeping it asks before the file
    // is replaced; Esc at the title saves nothing and keeps the row selected, so the next
    // click on it writes over it, once the player has said yes.
    void WriteOverAListedSave()
    {
        Open(player, MODE_SAVE_GAME);
        player.Capture("4-save-list").Do([] {
            const std::vector<std::string> want = {gSaveList[0].name, "alpha.sav", "Mike.sav",
                                                   "Zulu.sav"};
            EXPECT_EQ(Listed(), want);
        });
        player.Do([this] { answers = {{0, "", KEY_RETURN}, {0, "", KEY_ESCAPE}}; });
        ClickRow(player, int16_t(LS_ROW_0 + 2));
        player.Wait(5).Capture("5-after-escape");
        player.Do([this] {
            EXPECT_EQ(gGameMode, MODE_SAVE_GAME);
            EXPECT_EQ(gSaveSelected, 2);
            EXPECT_EQ(prompts, 1);
            EXPECT_EQ(questions, 1);
            // No to the question writes nothing: the file stays as it is.
            replace = false;
            ASSERT_TRUE(
                KernelWriteHostFile(KernelResolveRead(SavePath("Mike.sav").c_str()), "x", 1));
        });
        ClickRow(player, int16_t(LS_ROW_0 + 2));
        player.Wait(10).Do([this] {
            EXPECT_EQ(questions, 2);
            EXPECT_EQ(prompts, 1);
            EXPECT_EQ(gGameMode, MODE_SAVE_GAME);
            std::vector<uint8_t> kept;
            ASSERT_TRUE(KernelReadHostFile(KernelResolveRead(SavePath("Mike.sav").c_str()), kept));
            EXPECT_EQ(kept, std::vector<uint8_t>{'x'});
            std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%s", "mid");
            ASSERT_TRUE(SaveGameFile(SavePath("Mike.sav").c_str(), false, false));
            replace = true;
        });
        ClickRow(player, int16_t(LS_ROW_0 + 2));
        player.Wait(10).Do([this] {
            EXPECT_EQ(questions, 3);
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(prompts, 2);
            EXPECT_EQ(TitleOf("Mike.sav"), "mid");
        });
    }

    // Typed over: a new name replaces the row's file.
    void SaveARowUnderANewName()
    {
        Open(player, MODE_SAVE_GAME);
        player.Do([this] { answers = {{4, "Yankee", KEY_RETURN}, {0, "", KEY_RETURN}}; });
        ClickRow(player, int16_t(LS_ROW_0 + 3)); // Zulu.sav
        player.Wait(10);
        player.Do([this] {
            EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
            EXPECT_EQ(prompts, 3);
            EXPECT_EQ(questions, 3) << "a name of no file asks nothing";
            EXPECT_TRUE(Exists("Yankee.sav"));
            EXPECT_FALSE(Exists("Zulu.sav"));
            EXPECT_EQ(TitleOf("Yankee.sav"), "Second day"); // the row's title was kept
        });
    }

    // The load list: both kinds, sorted by name; a ".csv" sorts before the ".sav" of the
    // same stem. Nothing selected: OK does nothing.
    void ReadTheLoadList()
    {
        Open(player, MODE_LOAD_GAME);
        player.Capture("6-load-list").Do([] {
            ASSERT_EQ(gGameMode, MODE_LOAD_GAME);
            const std::vector<std::string> want = {"alpha.csv", "alpha.sav", "Mike.sav",
                                                   "Yankee.sav"};
            EXPECT_EQ(Listed(), want);
            EXPECT_TRUE(gLoadSaveButtons[LS_OK].flags & HOTSPOT_INACTIVE);
        });
        ClickRow(player, LS_OK);
        player.Wait(2).Do([] { EXPECT_EQ(gGameMode, MODE_LOAD_GAME); });
    }

    // Two clicks 600 ms apart select twice but do not load.
    void SelectTwiceWithoutLoading()
    {
        ClickRow(player, int16_t(LS_ROW_0 + 2));
        player.Wait(40);
        ClickRow(player, int16_t(LS_ROW_0 + 2));
        player.Wait(2).Capture("7-selected").Do([] {
            EXPECT_EQ(gGameMode, MODE_LOAD_GAME);
            EXPECT_EQ(gSaveSelected, 2);
            EXPECT_STREQ(gSaveTitle, "mid");
            EXPECT_STREQ(GetSelectedSaveTitle(), "mid");
        });
    }

    // Cancel goes back to the map; OK on a selected row loads it and enters the map.
    void CancelAndThenLoad()
    {
        ClickRow(player, LS_CANCEL);
        player.Wait(5).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
        Open(player, MODE_LOAD_GAME);
        ClickRow(player, int16_t(LS_ROW_0 + 1));
        player.Wait(40);
        ClickRow(player, LS_OK);
        player.Wait(10).Do([] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP); });
    }

    HeadlessPlayer player{"LoadSaveScreen"};
    int prompts = 0, questions = 0;
    bool replace = true;
    std::deque<Answer> answers;
    // The name entry (20 characters) and the title entry (200) follow each other with no
    // frame between them: the length tells them apart.
    int answeredLength = -1;
};

TEST_F(LoadSaveScreenWalk, SaveListOverwriteSortLoadAndCancel)
{
    SaveANewGame();
    SaveMoreByHand();
    WriteOverAListedSave();
    SaveARowUnderANewName();
    ReadTheLoadList();
    SelectTwiceWithoutLoading();
    CancelAndThenLoad();
    player.Run();
}

// Ten saves: the Down key moves the list on by at most eight and no further than the
// last full page (entry 2 at the top); Up goes back to the start.
TEST(LoadSaveScreen, ScrollByPages)
{
    HeadlessPlayer player("LoadSaveScroll");
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([] {
        for (int i = 0; i < 10; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "game%02d.sav", i);
            gSaveTitle[0] = 0;
            ASSERT_TRUE(SaveGameFile(SavePath(name).c_str(), false, false));
        }
    });
    Open(player, MODE_LOAD_GAME);
    player.Do([] {
        ASSERT_EQ(gSaveListCount, 10);
        EXPECT_EQ(gSaveListTop, 0);
        // Rows past the list's end take no clicks.
        EXPECT_TRUE(gLoadSaveButtons[7].flags & HOTSPOT_ACTIVE);
    });
    player.Key(KEY_DOWN).Wait(2).Capture("1-down").Do([] {
        EXPECT_EQ(gSaveListTop, 2);
        EXPECT_STREQ(gSaveList[gSaveListTop].name, "game02.sav");
    });
    player.Key(KEY_DOWN).Wait(2).Do([] { EXPECT_EQ(gSaveListTop, 2); });
    player.Key(KEY_UP).Wait(2).Do([] { EXPECT_EQ(gSaveListTop, 0); });
    player.Run();
}

// The name entry of a new save and what a click during it does: on the row being
// edited it is Enter; on the scroll arrows, the title box or OK the entry goes on with
// the text typed so far; Cancel leaves the screen; any other row or place ends the entry
// and nothing is saved. Cancel during the title entry leaves without saving too.
TEST(LoadSaveScreen, ClicksDuringTheNameEntry)
{
    struct Case {
        const char* what;
        bool inTitle;        // the click comes during the title entry
        int16_t button;      // the button clicked, -1 the backdrop
        const char* more;    // typed after the click (the entry went on), or null
        int32_t modeAfter;   // where the player is then
        const char* written; // the file saved, or null
    };
    const Case cases[] = {
        {"edited row", false, LS_ROW_0, nullptr, MODE_MAIN_MAP, "neu1.sav"},
        {"scroll up", false, LS_SCROLL_UP, "x", MODE_MAIN_MAP, "neu2x.sav"},
        {"scroll down", false, LS_SCROLL_DOWN, "x", MODE_MAIN_MAP, "neu3x.sav"},
        {"title box", false, LS_TITLE_BOX, "x", MODE_MAIN_MAP, "neu4x.sav"},
        {"OK", false, LS_OK, "x", MODE_MAIN_MAP, "neu5x.sav"},
        {"Cancel", false, LS_CANCEL, nullptr, MODE_MAIN_MAP, nullptr},
        {"another row", false, int16_t(LS_ROW_0 + 1), nullptr, MODE_SAVE_GAME, nullptr},
        {"backdrop", false, -1, nullptr, MODE_SAVE_GAME, nullptr},
        {"Cancel in the title", true, LS_CANCEL, nullptr, MODE_MAIN_MAP, nullptr},
    };
    HeadlessPlayer player("LoadSaveEntryClicks");
    int prompts = 0;
    const Case* current = nullptr;
    int index = 0;
    bool served = false;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (!w.queue.empty()) return;
        if (gGameMode == MODE_PROMPT) {
            ++prompts;
            w.PushClick(400, 300);
            return;
        }
        if (!gTextEntryOpen || served || !current) return;
        // The whole answer at once: the entry that follows a click takes the rest.
        served = true;
        const Case& c = *current;
        int x = 100, y = 100;
        if (c.button >= 0) {
            const HotspotRect& r = gLoadSaveButtons[size_t(c.button)].rect;
            x = (r.left + r.right) / 2;
            y = (r.top + r.bottom) / 2;
        }
        const std::string name = "neu" + std::to_string(index + 1);
        w.PushText(name.c_str());
        if (c.inTitle) {
            w.PushKey(KEY_RETURN);
            w.PushText("a title");
        }
        w.PushClick(x, y);
        if (c.more) {
            w.PushText(c.more);
            w.PushKey(KEY_RETURN);
        }
        if (c.more || (c.button == LS_ROW_0 && !c.inTitle)) w.PushKey(KEY_RETURN); // the title
    });
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([] {
        std::snprintf(gSaveTitle, SAVE_TITLE_BYTES, "%s", "old");
        ASSERT_TRUE(SaveGameFile(SavePath("alpha.sav").c_str(), false, false));
    });
    for (const Case& c : cases) {
        Open(player, MODE_SAVE_GAME);
        player.Do([&, i = int(&c - cases)] {
            current = &c;
            index = i;
            served = false;
            prompts = 0;
        });
        ClickRow(player, LS_ROW_0);
        player.Wait(10).Do([&] {
            SCOPED_TRACE(c.what);
            EXPECT_FALSE(gTextEntryOpen);
            EXPECT_EQ(gGameMode, c.modeAfter);
            EXPECT_EQ(prompts, c.written ? 1 : 0);
            if (c.written) {
                EXPECT_TRUE(Exists(c.written));
            }
            const std::string plain = "neu" + std::to_string(index + 1) + ".sav";
            if (!c.written) {
                EXPECT_FALSE(Exists(plain.c_str()));
            }
            EXPECT_TRUE(Exists("alpha.sav"));
            current = nullptr;
            if (gGameMode == MODE_SAVE_GAME) LeaveLoadSaveScreen();
        });
        player.Wait(5);
    }
    player.Run();
}

// The editor's save: the typed name becomes the scenario's description name, kept in
// the user folder, and the written scenario loads back. A write that fails says so and
// leaves the old file as it was.
TEST(LoadSaveScreen, TheEditorSavesAScenario)
{
    HeadlessPlayer player("LoadSaveEditor");
    int prompts = 0, questions = 0;
    bool replace = false;
    std::string lastPrompt;
    std::string typed;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (!w.queue.empty()) return;
        if (gGameMode == MODE_PROMPT && gPromptTwoButtons) {
            ++questions;
            EXPECT_EQ(std::string(gPromptText),
                      std::string("stuck.scn ") + GuiText(TEXT_REPLACE_FILE_QUESTION));
            w.PushClick(replace ? 513 : 552, 300);
            return;
        }
        if (gGameMode == MODE_PROMPT) {
            ++prompts;
            lastPrompt = gPromptText;
            w.PushClick(400, 300);
            return;
        }
        if (!gTextEntryOpen || typed.empty()) return;
        EXPECT_EQ(gTextEntryMaxLength, SAVE_NAME_CHARS - 1);
        w.PushText(typed.c_str());
        w.PushKey(KEY_RETURN);
        typed.clear();
    });
    const std::string folder = player.userDir() + "userscen/";
    int16_t units = 0;
    auto CountUnits = [] {
        int16_t n = 0;
        for (const auto& side : gUnits)
            for (const UnitRecord& u : side)
                n = int16_t(n + (u.status != UNIT_STATUS_FREE));
        return n;
    };
    auto OpenEditorSave = [&](const char* name) {
        player.Do([&, name] {
            gInEditor = 1;
            gReturnMode = MODE_MAIN_MAP;
            SetGameMode(MODE_SAVE_SCENARIO, 1);
            typed = name;
            prompts = questions = 0;
        });
        player.Wait(5).Do([] {
            ASSERT_EQ(gGameMode, MODE_SAVE_SCENARIO);
            EXPECT_EQ(gSaveKind, SAVE_KIND_SCENARIO);
        });
        ClickRow(player, LS_ROW_0);
        player.Wait(10);
    };
    player.Wait(10).Do([&] {
        ASSERT_TRUE(StartHotSeatScenario());
        units = CountUnits();
        std::filesystem::create_directories(folder);
        // A set whose description cannot be put in place: its name is a folder.
        std::filesystem::create_directories(folder + "stuck.ply/x");
        std::ofstream(folder + "stuck.scn") << "old";
    });
    player.Wait(10);
    OpenEditorSave("Hill 4");
    player.Do([&] {
        gInEditor = 0;
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(lastPrompt, std::string("Hill 4.scn ") + GetText(TEXT_GUI, 241));
        EXPECT_NE(gGameMode, MODE_SAVE_SCENARIO);
        ASSERT_TRUE(std::filesystem::exists(folder + "Hill 4.scn"));
        EXPECT_TRUE(std::filesystem::exists(folder + "Hill 4.ply"));
        char path[MAX_PATH_CHARS];
        MakeUserScenPath("Hill 4.scn", path);
        std::memset(gScenarioDescName, 'z', sizeof gScenarioDescName);
        gScenarioHeader.descIsUserFile = 0;
        ASSERT_EQ(LoadScenarioFile(path, false, true), 1) << gLastLoadError;
        EXPECT_STREQ(gScenarioDescName, "Hill 4");
        EXPECT_EQ(gScenarioHeader.descIsUserFile, 1);
        EXPECT_EQ(CountUnits(), units);
        SetGameMode(MODE_MAIN_MAP, 1);
    });
    player.Wait(5);
    // A scenario of that name is there already: No keeps it and the screen.
    OpenEditorSave("stuck");
    player.Do([&] {
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(prompts, 0);
        EXPECT_EQ(gGameMode, MODE_SAVE_SCENARIO);
        std::ifstream in(folder + "stuck.scn");
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "old");
        replace = true;
        SetGameMode(MODE_MAIN_MAP, 1);
    });
    player.Wait(5);
    // Yes: the write is tried, and its failure said.
    OpenEditorSave("stuck");
    player.Do([&] {
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(lastPrompt.rfind("stuck.scn could not be written", 0), 0u) << lastPrompt;
        EXPECT_EQ(gGameMode, MODE_SAVE_SCENARIO);
        std::ifstream in(folder + "stuck.scn");
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "old");
        gInEditor = 0;
    });
    player.Run();
}

namespace {

// The back buffer's pixel, split into 8-bit channels.
struct Px {
    int r, g, b;
};
Px PixelAt(int x, int y)
{
    const uint16_t p = gBackSurface->row(y)[x];
    return {((p >> 11) & 31) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31};
}
// The hovered row's frame is gold: strong red and green, little blue.
bool Gold(Px p)
{
    return p.r > 150 && p.g > 110 && p.b < 110;
}

void MoveOver(HeadlessPlayer& player, int16_t entry)
{
    const HotspotRect& r = gLoadSaveButtons[size_t(entry)].rect;
    player.Move((r.left + r.right) / 2, (r.top + r.bottom) / 2).Wait(8);
}

bool FloatingHelpIs(int line)
{
    const char* want = GetText(TEXT_GUI, line);
    return gFloatingTexts[0].active && want && std::string(gFloatingTexts[0].text) == want;
}

} // namespace

// The screens as a player sees them: the save screen over the map with a row under the
// pointer, its buttons' help, the message after writing over a save, and the load
// screen opened from the start menu with a list longer than its eight rows and a
// selected save's title.
TEST(LoadSaveScreen, HoverHelpAndTheLookOfEachState)
{
    HeadlessPlayer player("LoadSaveLook");
    bool promptCaptured = false, questionCaptured = false;
    int promptFrames = 0;
    int answeredLength = -1;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        if (!w.queue.empty()) return;
        // The question before a save replaces a file: its picture once, then yes.
        if (gGameMode == MODE_PROMPT && gPromptTwoButtons) {
            if (++promptFrames < 4) return;
            if (!questionCaptured) {
                questionCaptured = WriteScreenPng(player.artefacts() + "3b-replace-question.png");
                return;
            }
            promptFrames = 0;
            w.PushClick(513, 300);
            return;
        }
        if (gGameMode == MODE_PROMPT) {
            // A few frames for the prompt to show whole, then its picture, then the click.
            if (++promptFrames < 4) return;
            if (!promptCaptured) {
                promptCaptured = WriteScreenPng(player.artefacts() + "4-saved-over-prompt.png");
                return;
            }
            w.PushClick(400, 300);
        }
        // The name entry keeps the row's name; Esc at the title keeps the row selected.
        // The two entries follow with no frame between: the length tells them apart.
        if (!gTextEntryOpen) {
            answeredLength = -1;
            return;
        }
        if (answeredLength == gTextEntryMaxLength) return;
        answeredLength = gTextEntryMaxLength;
        w.PushKey(gTextEntryMaxLength > SAVE_NAME_CHARS ? KEY_ESCAPE : KEY_RETURN);
    });
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([] {
        for (int i = 0; i < 11; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "Ford crossing %02d.sav", i);
            std::snprintf(gSaveTitle, SAVE_TITLE_BYTES,
                          "Turn %d: the bridgehead over the river holds; the armour waits in "
                          "the woods to the west for the weather to clear.",
                          i + 1);
            ASSERT_TRUE(SaveGameFile(SavePath(name).c_str(), false, false));
        }
    });

    // Over the map: the panel is translucent, so the map shows through its middle.
    Open(player, MODE_SAVE_GAME);
    const int16_t row = int16_t(LS_ROW_0 + 2);
    const int frameX = gLoadSaveButtons[size_t(row)].rect.left + 200;
    Px before{};
    player.Do([&] {
        ASSERT_EQ(gSaveListCount, 12); // the new-file row and the eleven saves
        before = PixelAt(frameX, gLoadSaveButtons[size_t(row)].rect.top);
        EXPECT_FALSE(Gold(before));
    });
    MoveOver(player, row);
    player.Capture("1-save-hovered-row").Do([&] {
        const HotspotRect& r = gLoadSaveButtons[size_t(row)].rect;
        EXPECT_TRUE(Gold(PixelAt(frameX, r.top))) << "the hovered row is framed";
        EXPECT_TRUE(Gold(PixelAt(r.right, r.top + 10))) << "to its right end";
        // Rows have no help text: none floats.
        EXPECT_FALSE(gFloatingTexts[0].active);
    });
    // Leaving the row erases the frame back to the backdrop.
    MoveOver(player, LS_CANCEL);
    player.Capture("2-save-cancel-help").Do([&] {
        const Px after = PixelAt(frameX, gLoadSaveButtons[size_t(row)].rect.top);
        EXPECT_EQ(after.r, before.r);
        EXPECT_EQ(after.g, before.g);
        EXPECT_EQ(after.b, before.b);
        EXPECT_TRUE(FloatingHelpIs(TEXT_CANCEL_LINE));
        // The help stands in the panel's top band, above the title box.
        EXPECT_GE(gFloatingTexts[0].y, 78);
        EXPECT_LE(gFloatingTexts[0].y + gFloatingTexts[0].height, 101);
    });
    MoveOver(player, LS_OK);
    player.Do([] { EXPECT_TRUE(FloatingHelpIs(TEXT_SAVE_LINE)); });

    // A listed save chosen, its name kept and the title entry left: the row stays
    // selected with its title shown; a second click writes over it and says so.
    ClickRow(player, row);
    player.Wait(5).Capture("3-save-selected").Do([&] {
        EXPECT_EQ(gGameMode, MODE_SAVE_GAME);
        // The whole screen was drawn again; the row under the pointer keeps its frame.
        EXPECT_TRUE(Gold(PixelAt(frameX, gLoadSaveButtons[size_t(row)].rect.top)));
        EXPECT_EQ(gSaveSelected, 2);
        EXPECT_NE(std::string(gSaveTitle).find("Turn 2:"), std::string::npos);
    });
    ClickRow(player, row);
    player.Wait(10).Do([&] {
        EXPECT_TRUE(promptCaptured);
        EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
    });

    // From the start menu: the panel alone over the start backdrop.
    player.Do([] { SetGameMode(MODE_START_MENU, 1); }).Wait(10);
    player.Click(370 + 38 * 6 + 12, 555).Wait(10).Do([] {
        ASSERT_EQ(gGameMode, MODE_LOAD_GAME);
        EXPECT_EQ(gSaveListCount, 11);
        EXPECT_TRUE(gLoadSaveButtons[7].flags & HOTSPOT_VISIBLE);
    });
    ClickRow(player, int16_t(LS_ROW_0 + 4));
    player.Wait(40);
    MoveOver(player, int16_t(LS_ROW_0 + 5));
    player.Capture("5-load-from-start-selected").Do([] {
        EXPECT_EQ(gSaveSelected, 4);
        EXPECT_NE(std::string(gSaveTitle).find("Turn 5:"), std::string::npos);
    });
    // The second page: the last eight of the eleven, the selection kept.
    player.Key(KEY_DOWN).Wait(3).Capture("6-load-second-page").Do([] {
        EXPECT_EQ(gSaveListTop, 3);
        EXPECT_EQ(gSaveSelected, 4);
    });
    player.Close();
    player.Run();
}

// A name longer than its row is cut to fit, keeping its start and its extension (which
// tells the kinds of the load list apart); a name that fits is shown whole.
TEST(LoadSaveScreen, FitSaveNameKeepsTheStartAndTheExtension)
{
    HeadlessPlayer player("LoadSaveFitName");
    player.Wait(2).Do([] {
        const int width = GetTextWidth("Ford crossing 00.sav");
        struct Case {
            std::string name;
            std::string start; // what the shown name must begin with
            std::string end;   // and end with
        };
        const std::vector<Case> cases = {
            {"Ford crossing 00.sav", "Ford crossing 00.sav", ".sav"},
            {std::string(250, 'a'), "aaa", "..."},
            {std::string(250, 'b') + ".csv", "bbb", "....csv"},
            {"Ford crossing 00 at dawn.sav", "Ford crossing", "....sav"},
            {"", "", ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string shown = FitSaveName(c.name.c_str(), width);
            EXPECT_LE(GetTextWidth(shown.c_str()), width);
            EXPECT_EQ(shown.rfind(c.start, 0), 0u) << shown;
            ASSERT_GE(shown.size(), c.end.size());
            EXPECT_EQ(shown.substr(shown.size() - c.end.size()), c.end) << shown;
        }
    });
    player.Run();
}

// A save folder holding a file of 250 letters: on the load screen the name stays in its
// row, before the scroll groove, whether it is selected or not; nothing of it reaches
// the panel's edge or the row below. Choosing it says why it cannot be loaded.
TEST(LoadSaveScreen, ALongFileNameStaysInItsRow)
{
    HeadlessPlayer player("LoadSaveLongName");
    std::string refusal;
    int promptFrames = 0;
    player.OnPresent([&] {
        NullWindowSystem& w = player.platform().window;
        // A few frames for the prompt to show whole, then its picture, then the click.
        if (gGameMode != MODE_PROMPT || !w.queue.empty() || ++promptFrames < 4) return;
        if (refusal.empty()) {
            refusal = gPromptText;
            WriteScreenPng(player.artefacts() + "3-refused.png");
        }
        w.PushClick(400, 300);
    });
    const std::string longName = std::string(250, 'W') + ".sav";
    player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    player.Do([&] {
        std::filesystem::create_directories(player.userDir() + "save");
        std::ofstream(player.userDir() + "save/" + longName) << "not a saved game";
        gSaveTitle[0] = 0;
        ASSERT_TRUE(SaveGameFile(SavePath("Ford crossing.sav").c_str(), false, false));
    });
    // Text pixels of a row's colour right of its column, or on the row below.
    const auto strayPixels = [](int row, int colour) {
        const uint16_t ink = TextColourToPixel16(colour);
        const HotspotRect& r = gLoadSaveButtons[size_t(LS_ROW_0 + row)].rect;
        int stray = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.right - 5; x < SCREEN_WIDTH; ++x)
                stray += gBackSurface->row(y)[x] == ink;
        const HotspotRect& below = gLoadSaveButtons[size_t(LS_ROW_0 + row + 1)].rect;
        for (int y = below.top; y <= below.bottom; ++y)
            for (int x = below.left; x < SCREEN_WIDTH; ++x)
                stray += gBackSurface->row(y)[x] == ink;
        return stray;
    };
    // The name's ink reaches close to the column's end: it was cut to fit, not dropped.
    const auto inkNearTheEnd = [](int row, int colour) {
        const uint16_t ink = TextColourToPixel16(colour);
        const HotspotRect& r = gLoadSaveButtons[size_t(LS_ROW_0 + row)].rect;
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.right - 40; x <= r.right - 6; ++x)
                n += gBackSurface->row(y)[x] == ink;
        return n;
    };
    Open(player, MODE_LOAD_GAME);
    player.Capture("1-listed").Do([&] {
        ASSERT_EQ(Listed(), (std::vector<std::string>{"Ford crossing.sav", longName}));
        EXPECT_EQ(strayPixels(1, 9), 0);
        EXPECT_GT(inkNearTheEnd(1, 9), 0);
    });
    ClickRow(player, int16_t(LS_ROW_0 + 1));
    player.Wait(40).Move(400, 520).Wait(5).Capture("2-selected").Do([&] {
        EXPECT_EQ(gSaveSelected, 1);
        EXPECT_EQ(strayPixels(1, 11), 0);
        EXPECT_GT(inkNearTheEnd(1, 11), 0);
    });
    ClickRow(player, int16_t(LS_ROW_0 + 1));
    ClickRow(player, int16_t(LS_ROW_0 + 1));
    player.Wait(10).Do([&] {
        EXPECT_EQ(gGameMode, MODE_LOAD_GAME);
        EXPECT_NE(refusal.find("cannot be loaded"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("too long"), std::string::npos) << refusal;
        // The name is cut as in the row, so the reason after it stays on the prompt.
        EXPECT_EQ(refusal.find(longName.substr(0, 100)), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("....sav"), std::string::npos) << refusal;
    });
    // The save list, below its new-file row, cuts the name the same way.
    player.Do([] { SetGameMode(MODE_SAVE_GAME, 1); }).Wait(5).Capture("4-save-list").Do([&] {
        ASSERT_EQ(gSaveListCount, 3);
        EXPECT_EQ(strayPixels(2, 9), 0);
        EXPECT_GT(inkNearTheEnd(2, 9), 0);
    });
    player.Run();
}

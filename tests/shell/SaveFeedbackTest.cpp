// Covers what the saves tell the player (Src/shell/Loadsave.cpp, the quick save of the
// map keys and the end of a turn, and the e-mail name entry of Src/shell/Start.cpp):
// every save confirms or says why it failed, a refused name or a full field says why,
// and the e-mail turn's save says what it is for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/Files.h"
#include "data/Text.h"
#include "engine/DirectDraw.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/ScreenState.h"
#include "gamefile/Savegame.h"
#include "platform/Window.h"
#include "rules/GameState.h"
#include "rules/Hex.h"
#include "shell/Kolvar97.h"
#include "shell/Loadsave.h"
#include "shell/Mainmenu.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/ScreenPng.h"
#include "support/TestName.h"

namespace {

// The notes of one button shown in a run, in order; each is read and closed by Return
// (the first few kept as pictures).
struct NoteWatch {
    std::vector<std::string> notes;
    void Install(HeadlessPlayer& player, std::function<void(NullWindowSystem&)> entry = {})
    {
        player.OnPresent([this, &player, entry] {
            NullWindowSystem& w = player.platform().window;
            if (!w.queue.empty()) return;
            if (gGameMode == MODE_PROMPT && !gPromptTwoButtons) {
                notes.push_back(gPromptText);
                if (notes.size() <= 3)
                    WriteSurfacePng(gPrimarySurface, player.artefacts() + "note" +
                                                         std::to_string(notes.size()) + ".png");
                w.PushKey(KEY_RETURN);
                return;
            }
            if (gTextEntryOpen && entry) entry(w);
        });
    }
};

void ClickSaveRow(HeadlessPlayer& player, int16_t entry)
{
    player.ClickWhere([entry](int& x, int& y) {
        const HotspotRect& r = gLoadSaveButtons[size_t(entry)].rect;
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
        return true;
    });
}

void OpenFileScreen(HeadlessPlayer& player, int32_t mode)
{
    player.Do([mode] {
        gReturnMode = MODE_MAIN_MAP;
        SetGameMode(mode, 1);
    });
    player.Wait(5);
}

// The pixels of the save screen's title box as a surface holds them (the back buffer
// between passes, the frame just shown inside a modal loop).
std::vector<uint16_t> TitleBoxPixels(const Surface* surface = gBackSurface)
{
    std::vector<uint16_t> out;
    const HotspotRect& r = gLoadSaveButtons[LS_TITLE_BOX].rect;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            out.push_back(surface->row(y)[x]);
    return out;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// Ctrl+A confirms as the save screen does, and lists the save under a title of its own
// (the scenario and its turn), not the one last typed for another save.
TEST(SaveFeedback, TheQuickSaveConfirmsUnderItsOwnTitle)
{
    HeadlessPlayer player(TestName());
    NoteWatch watch;
    watch.Install(player);
    std::string expectedTitle;
    player.Wait(5)
        .Do([&] {
            ASSERT_TRUE(StartHotSeatScenario());
            std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", "before close");
            expectedTitle = std::string(GetText(TEXT_SCENARIO, gScenarioHeader.nameText)) +
                            "  -  turn 1 of " + std::to_string(gScenarioHeader.totalTurns);
        })
        .Wait(5)
        .Key('a', KEYMOD_CTRL)
        .Wait(5)
        .Do([&] {
            EXPECT_STREQ(gSaveTitle, "before close") << "the typed title was not kept";
            char path[MAX_PATH_CHARS];
            MakeSavePath("Quick Save.sav", path);
            char* title = ReadSaveTitle(path);
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(std::string(title), expectedTitle);
            delete[] title;
        });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    ASSERT_EQ(watch.notes.size(), 1u);
    EXPECT_EQ(watch.notes[0], "Quick Save.sav saved.");
}

// With the user folder's save folder replaced by a file, or a folder standing where the
// save should go, no save can be written: each way of saving says so on screen, with the
// file's name and what stands in the way.
TEST(SaveFeedback, EveryFailedSaveSaysSo)
{
    struct Case {
        const char* why;
        const char* file;
        std::function<void(HeadlessPlayer&)> save;
        const char* blocker; // what is put in the way, under the user folder
        bool blockerIsFolder;
        const char* reason;
    };
    const auto quickSave = [](HeadlessPlayer& p) { p.Key('a', KEYMOD_CTRL); };
    const std::vector<Case> cases = {
        {"the quick-save key", "Quick Save.sav", quickSave, "save", false, "Not a directory"},
        {"the end of a turn", "Quick Save.sav", [](HeadlessPlayer& p) { p.Key('e', KEYMOD_SHIFT); },
         "save", false, "Not a directory"},
        {"the save screen", "Mine.sav",
         [](HeadlessPlayer& p) {
             OpenFileScreen(p, MODE_SAVE_GAME);
             ClickSaveRow(p, LS_ROW_0);
         },
         "save", false, "Not a directory"},
        {"a folder of the quick save's name", "Quick Save.sav", quickSave, "save/Quick Save.sav",
         true, "a folder stands in its place"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HeadlessPlayer player("SaveFeedbackFailed" + std::to_string(++n));
        NoteWatch watch;
        // The name entry takes a name; the title entry is confirmed as it stands.
        watch.Install(player, [](NullWindowSystem& w) {
            if (gTextEntryMaxLength == SAVE_NAME_CHARS && gTextEntryLength == 0) w.PushText("Mine");
            w.PushKey(KEY_RETURN);
        });
        if (c.blockerIsFolder)
            std::filesystem::create_directories(player.userDir() + c.blocker);
        else
            std::ofstream(player.userDir() + c.blocker) << "a file where the folder should be";
        player.Wait(5).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(5);
        c.save(player);
        player.Wait(10);
        EXPECT_EQ(player.Run(), EXIT_QUIT);
        ASSERT_EQ(watch.notes.size(), 1u);
        const std::string& note = watch.notes[0];
        EXPECT_TRUE(Contains(note, std::string(c.file) + " was not saved: ")) << note;
        EXPECT_TRUE(Contains(note, c.reason)) << note;
    }
}

// A name left empty is refused with the reason and the entry opens again; a name that
// fills the field says that no more fits; an empty load list says why OK loads nothing.
TEST(SaveFeedback, TheSaveScreenSaysWhyItRefuses)
{
    HeadlessPlayer player(TestName());
    int entries = 0;
    std::vector<uint16_t> belowLimit, atLimit;
    NoteWatch watch;
    watch.Install(player, [&](NullWindowSystem& w) {
        if (gTextEntryMaxLength != SAVE_NAME_CHARS) {
            w.PushKey(KEY_RETURN); // the title as it stands
            return;
        }
        switch (entries++) {
        case 0: // nothing typed
            w.PushKey(KEY_BACKSPACE);
            w.PushKey(KEY_RETURN);
            break;
        case 1: // 19 characters: one short of the field
            w.PushText("abcdefghijklmnopqrs");
            break;
        case 2:
            belowLimit = TitleBoxPixels(gPrimarySurface);
            w.PushText("tuvwxyz"); // the first fills the field, the rest are not taken
            break;
        case 3:
            atLimit = TitleBoxPixels(gPrimarySurface);
            EXPECT_EQ(gTextEntryLength, SAVE_NAME_CHARS);
            WriteSurfacePng(gPrimarySurface, player.artefacts() + "name-full.png");
            w.PushKey(KEY_RETURN);
            break;
        default:
            break;
        }
    });
    std::vector<uint16_t> emptyList, oneSave;
    player.Wait(5).Do([] { ASSERT_TRUE(StartHotSeatScenario()); }).Wait(5);
    OpenFileScreen(player, MODE_LOAD_GAME);
    player.Capture("load-empty").Do([&] {
        EXPECT_EQ(gSaveListCount, 0);
        emptyList = TitleBoxPixels();
        LeaveLoadSaveScreen();
    });
    OpenFileScreen(player, MODE_SAVE_GAME);
    ClickSaveRow(player, LS_ROW_0);
    player.Wait(10).Do(
        [] { EXPECT_EQ(gGameMode, MODE_MAIN_MAP) << "the save did not go through"; });
    OpenFileScreen(player, MODE_LOAD_GAME);
    player.Do([&] {
        EXPECT_EQ(gSaveListCount, 1);
        oneSave = TitleBoxPixels();
        LeaveLoadSaveScreen();
    });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    ASSERT_EQ(watch.notes.size(), 2u);
    EXPECT_EQ(watch.notes[0], "A save needs a name: type one, or press Esc to go back");
    EXPECT_EQ(watch.notes[1], "abcdefghijklmnopqrst.sav saved.");
    EXPECT_GE(entries, 4) << "the name entry did not open again after the refusal";
    EXPECT_NE(belowLimit, atLimit) << "the full field is not said in the title box";
    EXPECT_NE(emptyList, oneSave) << "the empty load list says nothing";
}

// The e-mail game takes no blank commander's name: the refusal says why and the entry
// opens again. The save box at the end of an e-mail turn says what is saved and why.
TEST(SaveFeedback, TheEmailGameRefusesABlankNameAndHeadsItsSave)
{
    HeadlessPlayer player(TestName());
    int entries = 0;
    NoteWatch watch;
    watch.Install(player, [&](NullWindowSystem& w) {
        if (gGameMode != MODE_TEXT_ENTRY || gLastGameMode == MODE_SAVE_GAME) return;
        w.PushText(entries++ == 0 ? "   " : "Ada");
        w.PushKey(KEY_RETURN);
    });
    std::vector<uint16_t> heading, plain;
    player.Wait(5)
        .Do([] {
            SetGameMode(MODE_EMAIL_MENU, 1);
            EnterPlayerName(0);
            EXPECT_STREQ(gEmailGameInfo.names[0], "Ada");
        })
        .Do([] {
            ASSERT_TRUE(StartHotSeatScenario());
            gEmailGame = 1;
            std::snprintf(gEmailGameInfo.names[0], sizeof gEmailGameInfo.names[0], "Ada");
        })
        .Wait(5)
        .Key('e', KEYMOD_SHIFT)
        .Wait(5)
        .Capture("email-save")
        .Do([&] {
            ASSERT_EQ(gGameMode, MODE_SAVE_GAME);
            heading = TitleBoxPixels();
            gEmailGame = 0;
            gRedrawBackground = 1;
            DrawLoadSaveScreen();
            plain = TitleBoxPixels();
            gEmailGame = 1;
            LeaveLoadSaveScreen();
        });
    EXPECT_EQ(player.Run(), EXIT_QUIT);
    ASSERT_GE(watch.notes.size(), 1u);
    EXPECT_EQ(watch.notes[0], "A commander needs a name: type one, or press Esc to go back");
    EXPECT_EQ(entries, 2);
    EXPECT_NE(heading, plain) << "the e-mail save has no heading";
}

// The dialog layer: templates, the behaviour of each control under the mouse and the
// keys, what is reported to the dialog procedure and what is not, and the modal loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "support/DialogScript.h"

namespace {

// The order of the lines matters as much as their content: focus starts on 10 and Tab follows this
// order. The two edits differ on purpose, since 10 takes free text and has no sideways scroll,
// while 11 takes digits and scrolls. The list is 60 tall, so three rows of 14 leave blank space
// beneath them for the click that must choose nothing.
constexpr const char* WIDGETS = R"(
DIALOG 900 200 150 "Widgets" CLOSEBOX
EDIT 10 "" 8 8 60 14
EDIT 11 "" 8 26 40 14 DIGITS AUTOHSCROLL
LISTBOX 12 "" 100 8 90 60
COMBO 13 "" 8 44 80 60
CHECK 14 "Fog" 8 62 60 12
GROUP 0 "Side" 4 76 70 40
RADIO 15 "North" 8 86 50 12 GROUPSTART
RADIO 16 "South" 8 100 50 12
BUTTON 17 "Apply" 100 120 40 14
DEFBUTTON 1 "OK" 150 120 40 14
END
)";

// Keeps the reports in the order they arrive, so a test that compares the whole vector fails on an
// extra, missing or misplaced report, not just on a wrong one.
struct Log {
    std::vector<std::pair<int, int>> commands; // id, notify
};

// Reaches its Log through the dialog's user pointer, so a dialog built with this procedure needs a
// live Log there. Messages other than DLG_COMMAND pass unrecorded. It doesn't end the dialog,
// which lets a case go on after Esc or OK has been reported.
bool Record(Dialog& d, DialogMessage message, int id, int notify)
{
    if (message == DLG_COMMAND) static_cast<Log*>(d.user)->commands.emplace_back(id, notify);
    return true;
}

class Widgets : public ::testing::Test {
  public:
    // Builds the whole state anew: empty log, parsed templates, a fresh dialog and filled lists.
    // The table test calls it again for each case, so whatever a case can change must be reset
    // here. Filling the lists chooses no row, and the cases count on a selection of -1 at the
    // start.
    void SetUp() override
    {
        log = {};
        std::string error;
        ASSERT_TRUE(ParseDialogResources(WIDGETS, templates, &error)) << error;
        dialog = std::make_unique<Dialog>(templates[0], Record, &log);
        dialog->Init();
        for (int i = 0; i < 3; ++i)
            dialog->AddItem(12, "row " + std::to_string(i));
        for (const char* s : {"Dry", "Wet", "Frozen"})
            dialog->AddItem(13, s);
    }
    // The centre of a control, or of its row of a list.
    std::pair<int, int> At(int id, int row = -1) const
    {
        const DialogControl* c = dialog->Item(id);
        // Without a row the point lies 6 pixels below the control's top. With one, it skips a
        // 2-pixel border and the rows above, then goes 5 into the row: row 1 gives 2 + 14 + 5 =
        // 21. The row isn't checked against the list's length, so row 3 of a three-row list gives
        // 49, in the blank part.
        int y = dialog->clientTop + c->y + (row < 0 ? 6 : 2 + FONT_ROW * row + 5);
        return {dialog->clientLeft + c->x + 6, y};
    }
    // Both halves carry the same time, so two calls differ only by the times passed in. That is
    // how a case sets the gap for a double click.
    void Click(std::pair<int, int> p, uint32_t now = 0)
    {
        Send(WM_LEFT_DOWN, p.first, p.second, now);
        Send(WM_LEFT_UP, p.first, p.second, now);
    }
    void Send(WindowMessageType type, int x, int y, uint32_t now = 0)
    {
        WindowMessage m;
        m.type = type;
        m.x = int16_t(x);
        m.y = int16_t(y);
        dialog->HandleMessage(m, now);
    }
    void Key(int32_t key, uint16_t mods = 0)
    {
        WindowMessage m;
        m.type = WM_KEY_DOWN;
        m.key = key;
        m.mods = mods;
        dialog->HandleMessage(m, 0);
    }
    void Type(const std::string& text)
    {
        for (char c : text) {
            WindowMessage m;
            m.type = WM_CHAR;
            // Where char is signed, 0xE9 would arrive as a negative number; the cast keeps it at
            // 233.
            m.character = uint8_t(c);
            dialog->HandleMessage(m, 0);
        }
    }
    // Must match the row height the dialog itself uses, or computed points drift into a
    // neighbouring row, further with each row down.
    static constexpr int FONT_ROW = 14;
    std::vector<DialogTemplate> templates;
    std::unique_ptr<Dialog> dialog;
    Log log;
};

using Commands = std::vector<std::pair<int, int>>;

// One table of behaviours: what the user does, what the procedure hears, what the
// controls hold afterwards.
TEST_F(Widgets, EachControlActsAndReportsAsTheUserWorksIt)
{
    // Reports made during act are compared as a whole, in order. State that exists only midway,
    // such as an open drop-down, has to be checked inside act, because check runs after it. A null
    // check means the reports say enough.
    struct Case {
        const char* what;
        std::function<void(Widgets&)> act;
        Commands heard;
        std::function<void(const Dialog&)> check;
    };
    const Case cases[] = {
        {"typing into the first edit, which has the focus",
         [](Widgets& w) { w.Type("ab1"); },
         {{10, DN_CHANGE}, {10, DN_CHANGE}, {10, DN_CHANGE}},
         [](const Dialog& d) { EXPECT_EQ(d.Text(10), "ab1"); }},
        {"a digits-only edit refuses letters",
         [](Widgets& w) {
             // Moves from edit 10 to edit 11. Of the three characters typed next, the refused x
             // gives no report, which leaves two.
             w.Key(KEY_TAB);
             w.Type("4x2");
         },
         {{11, DN_CHANGE}, {11, DN_CHANGE}},
         [](const Dialog& d) { EXPECT_EQ(d.GetInt(11), 42); }},
        {"backspace and delete edit at the cursor",
         [](Widgets& w) {
             // Four letters and two deletions make six reports; the cursor moves add none. The two
             // Left keys put the cursor between b and c, so Backspace takes b and Delete then
             // takes c.
             w.Type("abcd");
             w.Key(KEY_LEFT);
             w.Key(KEY_LEFT);
             w.Key(KEY_BACKSPACE); // "acd", cursor before c
             w.Key(KEY_DELETE);    // "ad"
         },
         {{10, DN_CHANGE},
          {10, DN_CHANGE},
          {10, DN_CHANGE},
          {10, DN_CHANGE},
          {10, DN_CHANGE},
          {10, DN_CHANGE}},
         [](const Dialog& d) { EXPECT_EQ(d.Text(10), "ad"); }},
        {"a control byte and, in English, a letter beyond ASCII are not typed",
         [](Widgets& w) { w.Type("\x07\xE9z"); },
         {{10, DN_CHANGE}},
         [](const Dialog& d) { EXPECT_EQ(d.Text(10), "z"); }},
        {"what the program sets is never reported",
         [](Widgets& w) {
             // One setter for each kind of control that holds state, and an empty list of reports.
             // A procedure may therefore set controls while it handles a report without calling
             // itself again.
             w.dialog->SetText(10, "set");
             w.dialog->SetSelection(12, 2);
             w.dialog->SetSelection(13, 1);
             w.dialog->SetCheck(14, true);
             w.dialog->CheckRadio(15, 16, 16);
         },
         {},
         [](const Dialog& d) {
             EXPECT_EQ(d.Selection(12), 2);
             EXPECT_EQ(d.Text(13), "Wet");
             EXPECT_TRUE(d.Checked(14));
             EXPECT_TRUE(d.Checked(16));
         }},
        {"a list row clicked is chosen once; the same row again soon is a double click",
         [](Widgets& w) {
             // The clicks are 200 apart on the same row. The second gives DN_DBLCLK in place of
             // another DN_SELCHANGE, as the selection hasn't changed.
             w.Click(w.At(12, 1), 100);
             w.Click(w.At(12, 1), 300);
         },
         {{12, DN_SELCHANGE}, {12, DN_DBLCLK}},
         [](const Dialog& d) { EXPECT_EQ(d.Selection(12), 1); }},
        {"a click below the last row chooses nothing",
         [](Widgets& w) { w.Click(w.At(12, 3)); },
         {},
         [](const Dialog& d) { EXPECT_EQ(d.Selection(12), -1); }},
        {"the arrows move a focused list's row and report it; at the end they stop",
         [](Widgets& w) {
             w.Key(KEY_TAB);
             w.Key(KEY_TAB); // the list
             // Down makes the first choice from none, End jumps to row 2, and the last Down has
             // nowhere to go. An unchanged row isn't reported, hence two reports for three keys.
             w.Key(KEY_DOWN);
             w.Key(KEY_END);
             w.Key(KEY_DOWN);
         },
         {{12, DN_SELCHANGE}, {12, DN_SELCHANGE}},
         [](const Dialog& d) { EXPECT_EQ(d.Selection(12), 2); }},
        {"a drop-down opens on a click and a row of it is chosen",
         [](Widgets& w) {
             w.Click(w.At(13));
             // Checked here because the choice that follows closes the list again. Opening it
             // gives no report of its own.
             EXPECT_TRUE(w.dialog->Item(13)->dropped);
             const DialogControl* c = w.dialog->Item(13);
             // The open list starts below the 18-pixel field.
             w.Click({w.dialog->clientLeft + c->x + 6,
                      w.dialog->clientTop + c->y + 18 + 2 + 2 * FONT_ROW + 5});
         },
         {{13, DN_SELCHANGE}},
         [](const Dialog& d) {
             EXPECT_EQ(d.Text(13), "Frozen");
             EXPECT_FALSE(d.Item(13)->dropped);
         }},
        {"a check box flips on each click",
         [](Widgets& w) {
             // Three clicks end on checked, where two would look the same as none. All carry time
             // 0, so quick repeats must still count as single clicks and not as a double click.
             w.Click(w.At(14));
             w.Click(w.At(14));
             w.Click(w.At(14));
         },
         {{14, DN_CLICKED}, {14, DN_CLICKED}, {14, DN_CLICKED}},
         [](const Dialog& d) { EXPECT_TRUE(d.Checked(14)); }},
        {"a radio button clears the others of its group",
         [](Widgets& w) {
             // Only the clicked button reports; 15 loses its mark silently when 16 is clicked.
             w.Click(w.At(15));
             w.Click(w.At(16));
         },
         {{15, DN_CLICKED}, {16, DN_CLICKED}},
         [](const Dialog& d) {
             EXPECT_FALSE(d.Checked(15));
             EXPECT_TRUE(d.Checked(16));
         }},
        {"a button acts on the release over it, not on a release elsewhere",
         [](Widgets& w) {
             const auto p = w.At(17);
             // The press alone must not report, and letting go elsewhere must drop it. The full
             // click afterwards shows that the button still works, so exactly one report is
             // expected from two presses.
             w.Send(WM_LEFT_DOWN, p.first, p.second);
             w.Send(WM_LEFT_UP, 5, 5);
             w.Click(p);
         },
         {{17, DN_CLICKED}},
         nullptr},
        {"Esc and the close box ask for cancel",
         [](Widgets& w) {
             w.Key(KEY_ESCAPE);
             // This point is measured from the outer frame, 10 in from the right edge and 10 down,
             // since the close box lies outside the client area that At measures from.
             w.Click({w.dialog->left + w.dialog->width - 10, w.dialog->top + 10});
         },
         {{DLG_IDCANCEL, DN_CLICKED}, {DLG_IDCANCEL, DN_CLICKED}},
         nullptr},
        {"Enter presses the default button, or the focused button",
         [](Widgets& w) {
             // Focus is still on edit 10, so this Enter goes to the default button, 1. The click
             // then reports 17 and gives it the focus, which turns the next Enter to 17 as well.
             w.Key(KEY_RETURN);
             w.Click(w.At(17));
             w.Key(KEY_RETURN);
         },
         {{1, DN_CLICKED}, {17, DN_CLICKED}, {17, DN_CLICKED}},
         nullptr},
        {"a disabled control hears nothing and Tab passes it by",
         [](Widgets& w) {
             w.dialog->Enable(11, false);
             w.Click(w.At(11));
             w.Key(KEY_TAB);
             // From 10 the next stop would be 11; landing on 12 shows that it was skipped.
             EXPECT_EQ(w.dialog->FocusId(), 12);
         },
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once for the whole test, not for each row of the table. Without
        // this call a case would inherit the focus, text and reports of the one before.
        SetUp();
        c.act(*this);
        EXPECT_EQ(log.commands, c.heard);
        // A case with nullptr holds an empty std::function, and calling that would throw.
        if (c.check) c.check(*dialog);
    }
}

TEST_F(Widgets, TabVisitsEachStopOnceAndARadioGroupIsOneStop)
{
    std::vector<int> order;
    for (int i = 0; i < 8; ++i) {
        // Read before the key is pressed, so the starting stop is counted too and the eighth Tab
        // brings the focus back to 10. With neither radio button checked, the group's stop is its
        // first, 15.
        order.push_back(dialog->FocusId());
        Key(KEY_TAB);
    }
    EXPECT_EQ(order, (std::vector<int>{10, 11, 12, 13, 14, 15, 17, 1}));
    EXPECT_EQ(dialog->FocusId(), 10) << "round to the first";
    // Moves the mark to 16 without moving the focus. Going backwards from 10, the stops are 1, 17
    // and then the group.
    dialog->CheckRadio(15, 16, 16);
    for (int i = 0; i < 2; ++i)
        Key(KEY_TAB, KEYMOD_SHIFT);
    EXPECT_EQ(dialog->FocusId(), 17);
    Key(KEY_TAB, KEYMOD_SHIFT);
    EXPECT_EQ(dialog->FocusId(), 16) << "the group's stop is its checked button";
}

TEST_F(Widgets, AnEditWithoutSidewaysScrollStopsAtItsWidthAndOneWithItScrolls)
{
    // W is a wide letter, so 60 of them can't fit a box 60 wide. The exact number kept depends on
    // the font, hence bounds instead of a fixed count.
    Type(std::string(60, 'W'));
    const size_t kept = dialog->Text(10).size();
    EXPECT_GT(kept, 3u);
    EXPECT_LT(kept, 60u) << "the text must fit the box";
    EXPECT_EQ(dialog->Item(10)->scroll, 0);

    Key(KEY_TAB);
    // Digits, because edit 11 refuses anything else. Its box is narrower than the first one, yet
    // all 40 are kept.
    Type(std::string(40, '7'));
    EXPECT_EQ(dialog->Text(11), std::string(40, '7'));
    EXPECT_GT(dialog->Item(11)->scroll, 0) << "the cursor stays in view";
    Key(KEY_HOME);
    EXPECT_EQ(dialog->Item(11)->scroll, 0);

    // A new limit also cuts text already there, from 40 characters to 3. The cursor went to the
    // start with Home, so the next key shows that the limit counts the whole text and not the
    // cursor's place.
    dialog->SetLimit(11, 3);
    EXPECT_EQ(dialog->Text(11), "777");
    Type("1");
    EXPECT_EQ(dialog->Text(11), "777") << "the limit holds";
}

// Radio groups with labels between their buttons, as the army dialog has them: a group
// runs from a button with the group style to the next one, whatever stands between.
TEST(DialogRadioGroups, AGroupKeepsOneMarkWhateverStandsBetweenItsButtons)
{
    constexpr const char* GROUPS = R"(
DIALOG 901 200 150 "Groups" CLOSEBOX
RADIO 20 "First" 8 8 60 12 GROUPSTART
STATIC 30 "n/a" 70 8 40 12
RADIO 21 "Second" 8 22 60 12
STATIC 31 "n/a" 70 22 40 12
EDIT 32 "" 120 22 40 14
RADIO 22 "Third" 8 36 60 12 DISABLED
RADIO 23 "Fourth" 8 50 60 12
RADIO 40 "Dry" 8 80 60 12 GROUPSTART
STATIC 42 "n/a" 70 80 40 12
RADIO 41 "Wet" 8 94 60 12
DEFBUTTON 1 "OK" 150 120 40 14
END
)";
    std::vector<DialogTemplate> templates;
    std::string error;
    ASSERT_TRUE(ParseDialogResources(GROUPS, templates, &error)) << error;
    // Nothing in this test reads it, but Record writes through the user pointer at each click.
    Log log;
    Dialog d(templates[0], Record, &log);
    d.Init();
    const auto send = [&](WindowMessageType type, int id) {
        const DialogControl* c = d.Item(id);
        WindowMessage m;
        m.type = type;
        m.x = int16_t(d.clientLeft + c->x + 5);
        m.y = int16_t(d.clientTop + c->y + 6);
        d.HandleMessage(m, 0);
    };
    const auto click = [&](int id) {
        send(WM_LEFT_DOWN, id);
        send(WM_LEFT_UP, id);
    };
    const auto key = [&](int32_t k) {
        WindowMessage m;
        m.type = WM_KEY_DOWN;
        m.key = k;
        d.HandleMessage(m, 0);
    };
    // Lists the marked buttons of both groups in the order of the ids below, so one comparison
    // shows a second mark in a group as well as a lost one.
    const auto marked = [&] {
        std::vector<int> on;
        for (int id : {20, 21, 22, 23, 40, 41})
            if (d.Checked(id)) on.push_back(id);
        return on;
    };

    // Marks the second group first, so that the checks after it can show clicks and arrows in the
    // first group leaving 40 alone.
    click(40);
    click(20);
    click(21);
    EXPECT_EQ(marked(), (std::vector<int>{21, 40})) << "a click clears its whole group only";
    click(23);
    EXPECT_EQ(marked(), (std::vector<int>{23, 40}));
    // From 23, Up skips disabled 22, then edit 32 and label 31, and marks 21. The focus moves with
    // the mark.
    key(KEY_UP);
    EXPECT_EQ(marked(), (std::vector<int>{21, 40}))
        << "the arrow passes the disabled button and the controls between";
    EXPECT_EQ(d.FocusId(), 21);
    // The first Up goes from 21 to 20 and the second does nothing; wrapping round would have
    // marked 23.
    key(KEY_UP);
    key(KEY_UP);
    EXPECT_EQ(marked(), (std::vector<int>{20, 40})) << "the arrow stops at the group's end";
    click(41);
    EXPECT_EQ(marked(), (std::vector<int>{20, 41})) << "the other group keeps its own mark";

    // Tab stops once in each group, at its marked button, and once at the edit between.
    std::vector<int> stops;
    // The focus starts on 41, from the last click. Tab goes to OK, wraps to 20, stops at edit 32
    // and then goes to 41: buttons 22 and 23 after the edit don't make a second stop for their
    // group.
    for (int i = 0; i < 4; ++i) {
        key(KEY_TAB);
        stops.push_back(d.FocusId());
    }
    EXPECT_EQ(stops, (std::vector<int>{1, 20, 32, 41}));
}

TEST(DialogResources, MalformedTemplatesAreRefusedWithTheirLine)
{
    // Each text breaks one rule. In order: a button larger than its dialog, an unknown kind of
    // control, an unclosed title, a control before any DIALOG, a missing END, an id used twice and
    // an unknown style.
    const char* bad[] = {
        "DIALOG 1 10 10 \"x\"\nBUTTON 1 \"OK\" 0 0 20 20\nEND\n", // outside its dialog
        "DIALOG 1 10 10 \"x\"\nKNOB 1 \"\" 0 0 2 2\nEND\n",
        "DIALOG 1 10 10 \"x\n",
        "BUTTON 1 \"OK\" 0 0 2 2\n",
        "DIALOG 1 10 10 \"x\"\n",
        "DIALOG 1 10 10 \"x\"\nEND\nDIALOG 1 10 10 \"y\"\nEND\n",
        "DIALOG 1 10 10 \"x\"\nEDIT 3 \"\" 0 0 2 2 SHINY\nEND\n",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::vector<DialogTemplate> out;
        std::string error;
        EXPECT_FALSE(ParseDialogResources(text, out, &error));
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
    // The game's own resources read whole.
    std::vector<DialogTemplate> game;
    std::string error;
    EXPECT_TRUE(ParseDialogResources(DialogResourceText(), game, &error)) << error;
    // The lookup is given just an id and not the list parsed above, so this checks a separate way
    // to the same templates.
    for (int id : {117, 119, 122, 200})
        EXPECT_NE(FindDialogTemplate(id), nullptr) << id;
}

// The modal loop: a procedure that leaves Esc alone keeps the dialog open; the loop
// serves the window until the procedure ends it, and a closed window ends it too.
TEST(DialogLoop, RunsUntilItsProcedureEndsItAndGivesWayToTheQuit)
{
    std::vector<DialogTemplate> templates;
    ASSERT_TRUE(ParseDialogResources(WIDGETS, templates, nullptr));
    // Ends the dialog on OK alone. Esc reports DLG_IDCANCEL, which falls through here, so the loop
    // has to go on. The text set at DLG_INIT is in place before the scripted typing starts.
    const auto proc = [](Dialog& d, DialogMessage message, int id, int) {
        if (message == DLG_INIT) d.SetText(10, "Hold");
        if (message == DLG_COMMAND && id == 1) d.End(7);
        return true;
    };
    DialogScript script;
    // Starts false, so a scripted step that never ran fails the test as surely as a closed dialog
    // would.
    bool seenOpenAfterEsc = false;
    // The steps are queued before RunDialog, which doesn't return until the dialog has ended; they
    // are played from inside its loop. Return comes last because it presses OK and ends the dialog
    // with 7.
    script.Key(KEY_ESCAPE)
        .Do([&] { seenOpenAfterEsc = DialogDepth() == 1; })
        .Type(" fast")
        .Capture("DialogLoop", "widgets")
        .Key(KEY_RETURN);
    EXPECT_EQ(RunDialog(templates[0], proc, nullptr), 7);
    EXPECT_TRUE(seenOpenAfterEsc);
    EXPECT_EQ(DialogDepth(), 0);
    EXPECT_EQ(script.unanswered(), 0);
    EXPECT_EQ(script.captures().size(), 1u);

    // Closing the window ends the dialog and leaves the quit for the main loop.
    DialogScript closing;
    // Pushes the destroy message while the loop is running, as a window closed under an open
    // dialog would. The -1 below tells this end apart from the 7 that the procedure gives.
    closing.Do([&] {
        WindowMessage destroy;
        destroy.type = WM_DESTROY;
        closing.platform().window.Push(destroy);
    });
    EXPECT_EQ(RunDialog(templates[0], proc, nullptr), -1);
    WindowMessage m;
    // Asserted, because without a message the type checked next would mean nothing.
    ASSERT_TRUE(closing.platform().window.PeekMessage(m, true));
    EXPECT_EQ(m.type, WM_QUIT);
}

TEST(DialogLoop, AMessageBoxAnswersYesOrNo)
{
    // One script serves three boxes in turn: the capture and Return go to the first, Tab and Space
    // to the second, Esc to the third. A box that took one key too many or too few would upset the
    // answers after it.
    DialogScript script;
    script.Capture("DialogLoop", "yes-no")
        .Key(KEY_RETURN)
        .Key(KEY_TAB)
        .Key(KEY_SPACE)
        .Key(KEY_ESCAPE);
    EXPECT_EQ(RunMessageDialog("Debug Message", "Go on with the test?", true), 1);
    EXPECT_EQ(RunMessageDialog("Debug Message", "And now?", true), 0) << "No by Tab and Space";
    EXPECT_EQ(RunMessageDialog("Note", "Esc closes a message.", false), 0);
    EXPECT_EQ(script.unanswered(), 0);
}

} // namespace

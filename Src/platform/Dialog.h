// Dialog boxes: our own small retained widget set in the game's look, laid out from
// the templates of resources/dialogs.rc in dialog units, run modally in a loop of its
// own that keeps the window served, and drawn with the game's font over the last game
// frame.
//
// A dialog procedure gets DLG_INIT once before the first frame and DLG_COMMAND for
// what the user does: a button pressed (DN_CLICKED), a list or drop-down row chosen
// (DN_SELCHANGE), a list row double-clicked (DN_DBLCLK), an edit's text changed
// (DN_CHANGE). What the program itself sets (a selection, a text, a check) is never
// reported back. Esc and the close box send the command DLG_IDCANCEL, Enter the
// default button's (DLG_IDOK when the dialog has none); a procedure that does not end
// the dialog on them keeps it open.
//
// Keyboard: Tab and Shift+Tab between the controls that take the focus, Space on a
// focused button, check box or radio button, the arrows in lists, drop-downs and
// radio groups, and typed text by the edit rules below.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Surface.h"
#include "platform/Window.h"

enum DialogControlKind : uint8_t {
    DLGC_STATIC,
    DLGC_EDIT,
    DLGC_LISTBOX,
    DLGC_COMBO, // a drop-down list: rows to choose from, no free text
    DLGC_CHECK,
    DLGC_RADIO,
    DLGC_BUTTON,
    DLGC_DEFBUTTON, // the button Enter presses
    DLGC_GROUP,     // a frame with a caption around other controls
};

// Style bits of a control.
constexpr uint16_t DLGS_DIGITS = 1u << 0;      // edit: only the digits 0..9 are typed
constexpr uint16_t DLGS_AUTOHSCROLL = 1u << 1; // edit: text wider than the box scrolls sideways
// radio: the first of a group, which holds every radio button up to the next one with
// this style, whatever other controls stand between them in the template
constexpr uint16_t DLGS_GROUPSTART = 1u << 2;
constexpr uint16_t DLGS_NOTAB = 1u << 3;    // not reached by Tab
constexpr uint16_t DLGS_DISABLED = 1u << 4; // greyed and deaf to input at the start
constexpr uint16_t DLGS_CENTRE = 1u << 5;   // static: centred text
constexpr uint16_t DLGS_READONLY = 1u << 6; // edit: shown, focused, never changed by typing

// The dialog's own style bits.
constexpr uint16_t DLGF_CLOSEBOX = 1u << 0; // the caption carries a close box

constexpr int DLG_IDOK = 1;
constexpr int DLG_IDCANCEL = 2;

enum DialogMessage : uint8_t { DLG_INIT, DLG_COMMAND };
enum DialogNotify : uint8_t { DN_CLICKED, DN_SELCHANGE, DN_DBLCLK, DN_CHANGE };

// Dialog units: the font's base units are 6 × 13 pixels, a dialog unit a quarter of
// the width and an eighth of the height.
constexpr int DialogUnitsToPixelsX(int du)
{
    return du * 6 / 4;
}
constexpr int DialogUnitsToPixelsY(int du)
{
    return du * 13 / 8;
}

struct DialogControlTemplate {
    DialogControlKind kind = DLGC_STATIC;
    int id = 0;
    std::string text;
    int x = 0, y = 0, w = 0, h = 0; // dialog units, relative to the client area
    uint16_t style = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int w = 0, h = 0; // dialog units of the client area
    uint16_t flags = 0;
    std::vector<DialogControlTemplate> controls;
};

// Reads templates from the text of a resource file. The form, one item a line, '#'
// starting a comment:
//   DIALOG <id> <w> <h> "<caption>" [CLOSEBOX]
//   <KIND> <id> "<text>" <x> <y> <w> <h> [DIGITS AUTOHSCROLL GROUPSTART NOTAB DISABLED
//                                         CENTRE READONLY]
//   END
// KIND is STATIC, EDIT, LISTBOX, COMBO, CHECK, RADIO, BUTTON, DEFBUTTON or GROUP. A
// malformed line makes the whole text refused: false, with the line in error.
bool ParseDialogResources(std::string_view text, std::vector<DialogTemplate>& out,
                          std::string* error);
// The game's templates (resources/dialogs.rc, built into the program).
const DialogTemplate* FindDialogTemplate(int id);

struct DialogControl {
    DialogControlKind kind = DLGC_STATIC;
    int id = 0;
    uint16_t style = 0;
    int x = 0, y = 0, w = 0, h = 0; // pixels, relative to the client area
    std::string text;
    bool enabled = true;
    bool checked = false;
    // Lists and drop-downs.
    std::vector<std::string> items;
    int selection = -1;
    int top = 0; // first row shown
    bool dropped = false;
    // Edits.
    int cursor = 0;
    int scroll = 0; // first character shown
    int limit = 30000;
};

class Dialog;
// Returns true for a message it handled (the layer does not look at it further).
using DialogProc = bool (*)(Dialog& dialog, DialogMessage message, int id, int notify);

class Dialog {
  public:
    Dialog(const DialogTemplate& layout, DialogProc proc, void* user);

    // --- What a dialog procedure calls ---------------------------------------------
    DialogControl* Item(int id);
    const DialogControl* Item(int id) const;
    void SetText(int id, std::string_view text);
    std::string Text(int id) const;
    // The edit's number; ok false (and 0) for text that is not a decimal number.
    long GetInt(int id, bool* ok = nullptr) const;
    void SetInt(int id, long value);
    void SetLimit(int id, int chars);
    void SetCheck(int id, bool on);
    bool Checked(int id) const;
    // Checks id and clears every other radio button first..last.
    void CheckRadio(int first, int last, int id);
    // Rows of a list or drop-down; the row's index.
    int AddItem(int id, std::string_view text);
    void ResetItems(int id);
    void SetSelection(int id, int row); // -1 or a row past the last: no selection
    int Selection(int id) const;        // -1 none
    int ItemCount(int id) const;
    std::string ItemText(int id, int row) const;
    void Enable(int id, bool on);
    void SetFocus(int id);
    int FocusId() const;
    void End(intptr_t result);

    // --- The layer's own side ------------------------------------------------------
    // One input message (mouse positions in screen pixels); true when it changed what
    // is shown.
    bool HandleMessage(const WindowMessage& message, uint32_t nowMs);
    // Draws the dialog over whatever the surface holds.
    void Draw(Surface& target, uint32_t nowMs) const;
    void Init();

    const DialogTemplate& layout;
    DialogProc proc;
    void* user;
    std::vector<DialogControl> controls;
    int left = 0, top = 0;             // screen pixels of the frame
    int width = 0, height = 0;         // of the whole frame, caption included
    int clientLeft = 0, clientTop = 0; // screen pixels of the client area
    int focus = -1;                    // control index
    bool ended = false;
    intptr_t result = 0;

  private:
    void Command(int id, int notify);
    // The indexes of the first and the last radio button of the group the radio button
    // at index belongs to; other controls may stand between them.
    std::pair<int, int> RadioGroup(int index) const;
    // Checks the radio button at index and clears the others of its group.
    void CheckInGroup(int index);
    bool Focusable(int index) const;
    void MoveFocus(int step);
    bool Key(const WindowMessage& m, uint32_t nowMs);
    bool Char(uint8_t c);
    bool LeftDown(int x, int y, uint32_t nowMs);
    bool LeftUp(int x, int y);
    bool ListClick(DialogControl& c, int index, int x, int y, int rowsTop, int rows, uint32_t nowMs,
                   bool dropPart);
    void ScrollEditToCursor(DialogControl& c);
    void KeepRowShown(DialogControl& c, int rows);
    int pressed = -1; // the button held down by the mouse
    int lastClickControl = -1;
    int lastClickRow = -1;
    uint32_t lastClickMs = 0;
};

// How the dialog loop reaches the rest of the program. The game fills it in; until then
// each entry does nothing (printable keeps its default's bytes), and the loop still runs
// on the window and simply shows nothing.
struct DialogHost {
    // The picture the first dialog opens over (the last game frame); null for black.
    const Surface* (*lastFrame)() = []() -> const Surface* { return nullptr; };
    // Shows a composed 800 × 600 frame.
    void (*present)(const Surface& frame) = [](const Surface&) {};
    // After every pass of the loop that found no message waiting (the headless player
    // feeds its script from here).
    void (*pass)() = [] {};
    // Upkeep while the dialog waits (music).
    void (*idle)() = [] {};
    // A window message the dialog does not take (activation).
    void (*other)(const WindowMessage& message) = [](const WindowMessage&) {};
    // The window's close: the program's own answer to it, which ends the program (this
    // call then does not return) or returns true when the player chose to stay, and the
    // dialog goes on. False: the dialog ends and the quit is left for the main loop.
    bool (*closing)() = [] { return false; };
    // The bytes a text edit takes. Its default is not empty: 0x20..0x7E.
    bool (*printable)(uint8_t byte) = [](uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; };
};
extern DialogHost gDialogHost;

// Runs the dialog modally until its procedure ends it; the value given to End, or -1
// when the window was closed or the program told to quit (the quit stays queued for
// the main loop).
intptr_t RunDialog(const DialogTemplate& layout, DialogProc proc, void* user);
// The same by template number; -1 when no template has that number.
intptr_t RunDialogById(int templateId, DialogProc proc, void* user);
// Dialogs open now (a dialog can open another), and the innermost one (null when
// none is open).
int DialogDepth();
Dialog* TopDialog();
// The frame the innermost dialog last presented (tests keep it as a picture).
const Surface& DialogFrame();
// The resource text itself (its test parses it whole).
std::string_view DialogResourceText();

// A message box: the text wrapped in a box sized to it, with OK, or with Yes and No.
// 1 for OK or Yes, 0 for No, Esc or the close box (and -1 when the program is told to
// quit while it is open).
intptr_t RunMessageDialog(const char* caption, const char* text, bool yesNo);

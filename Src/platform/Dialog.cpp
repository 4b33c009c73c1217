// The dialog widget set: templates, layout, the modal loop and drawing.
#include "platform/Dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Font.h"
#include "platform/Platform.h"

// Runs modal dialogs drawn in software over a copy of the game picture. ParseDialogResources turns
// resource text into templates, a Dialog lays one out in pixels, and RunDialog feeds it window
// messages until End is called. Input changes the control first and then reaches the dialog's
// procedure through Command, so the procedure sees the new state. Nested dialogs share gDepth,
// gTop and gFrame, which RunDialog restores on leaving. Presenting, idling and closing go through
// gDialogHost, whose functions must be set before a dialog runs.
DialogHost gDialogHost;

namespace {

// --- Look ------------------------------------------------------------------------------

constexpr uint16_t Rgb(int r, int g, int b)
{
    // Packs 8-bit channels into 5-6-5 by dropping low bits: Rgb(50, 58, 46) becomes 6, 14 and 5,
    // which is 0x31C5.
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Olive and brass, the colours of the game's own panels.
constexpr uint16_t COL_BODY = Rgb(50, 58, 46);
constexpr uint16_t COL_CAPTION = Rgb(82, 98, 62);
constexpr uint16_t COL_CAPTION_TEXT = Rgb(244, 236, 200);
constexpr uint16_t COL_LIGHT = Rgb(134, 148, 112);
constexpr uint16_t COL_DARK = Rgb(18, 22, 16);
constexpr uint16_t COL_OUTLINE = Rgb(8, 10, 6);
constexpr uint16_t COL_FACE = Rgb(88, 100, 74);
constexpr uint16_t COL_FACE_PRESSED = Rgb(64, 74, 54);
constexpr uint16_t COL_TEXT = Rgb(240, 232, 200);
constexpr uint16_t COL_TEXT_GREY = Rgb(132, 136, 120);
constexpr uint16_t COL_FIELD = Rgb(22, 26, 20);
constexpr uint16_t COL_FIELD_TEXT = Rgb(236, 228, 196);
constexpr uint16_t COL_SELECT = Rgb(184, 148, 64);
constexpr uint16_t COL_SELECT_TEXT = Rgb(16, 16, 10);
constexpr uint16_t COL_FOCUS = Rgb(226, 194, 96);
constexpr uint16_t COL_MARK = Rgb(250, 214, 110);

constexpr int BORDER = 3;
constexpr int CAPTION_H = 20;
constexpr int ROW_H = FONT_LINE_HEIGHT;
constexpr int SCROLL_W = 14;
constexpr int COMBO_FIELD_H = 18;
// Upper limit for the rows of an open drop-down, and the number used when the template's height
// leaves room for fewer than two.
constexpr int COMBO_MAX_ROWS = 8;
constexpr int BOX = 12; // check and radio mark
constexpr uint32_t CARET_BLINK_MS = 500;
constexpr uint32_t DOUBLE_CLICK_MS = 500;

// Clips to the surface, so callers may pass edges that lie outside it. An inverted width fills
// nothing, because the end of the run is raised to l.
void Fill(Surface& s, int l, int t, int r, int b, uint16_t colour) // r, b exclusive
{
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, s.width);
    b = std::min(b, s.height);
    for (int y = t; y < b; ++y)
        std::fill(s.row(y) + l, s.row(y) + std::max(l, r), colour);
}

// The bottom and right edges are drawn last, so they own the bottom-left and top-right corners.
// Swapping the two colours makes a raised box look sunken.
void Bevel(Surface& s, int l, int t, int r, int b, uint16_t topLeft, uint16_t bottomRight)
{
    Fill(s, l, t, r, t + 1, topLeft);
    Fill(s, l, t, l + 1, b, topLeft);
    Fill(s, l, b - 1, r, b, bottomRight);
    Fill(s, r - 1, t, r, b, bottomRight);
}

void Outline(Surface& s, int l, int t, int r, int b, uint16_t colour)
{
    Bevel(s, l, t, r, b, colour, colour);
}

// The font is opened by the first text that needs it. After a failure each later call tries again,
// so callers must cope with false at any time.
bool EnsureFont()
{
    if (FontIsOpen()) return true;
    return FontOpen(FONT_SYSTEM_PATH);
}

// Text on one line from (x, y), cut at the clip.
void DrawLine(Surface& s, int x, int y, int clipL, int clipR, std::string_view text,
              uint16_t colour, uint32_t align = FONT_ALIGN_LEFT, int boxRight = 0)
{
    if (text.empty() || !EnsureFont()) return;
    // Left-aligned text gets a box 4000 pixels wide so that the clip, not the box, ends it; other
    // alignments are placed within x..boxRight. The clip's edges are inclusive, hence the - 1 on
    // the surface's size.
    const FontRect rect{x, y, align == FONT_ALIGN_LEFT ? 4000 : boxRight, y + ROW_H};
    const FontClip clip{std::max(clipL, 0), std::max(y, 0), std::min(clipR, s.width - 1),
                        std::min(y + ROW_H - 1, s.height - 1)};
    FontDrawText(s, rect, clip, text.data(), text.size(), align, colour);
}

int Width(std::string_view text)
{
    // Without a font a character counts as 6 pixels, so scrolling and hit tests still work on
    // plausible widths: "abc" measures 18.
    if (!EnsureFont()) return int(text.size()) * 6;
    return FontTextWidth(text.data(), text.size());
}

bool IsButton(DialogControlKind k)
{
    return k == DLGC_BUTTON || k == DLGC_DEFBUTTON;
}

// Two pixels at the top and two at the bottom belong to the field's edge. The minimum of one row
// keeps paging and scrolling from working with zero.
int ListRows(const DialogControl& c)
{
    return std::max(1, (c.h - 4) / ROW_H);
}

int ComboRows(const DialogControl& c)
{
    // The template's height covers the field and the open list, so the field and 4 pixels of edge
    // come off first. The result is cut to the number of items but stays at least 1, even for an
    // empty list.
    const int fromTemplate = (c.h - COMBO_FIELD_H - 4) / ROW_H;
    const int rows = fromTemplate >= 2 ? std::min(fromTemplate, COMBO_MAX_ROWS) : COMBO_MAX_ROWS;
    return std::max(1, std::min<int>(rows, int(c.items.size())));
}

// The tokens of one resource line: words and "quoted" texts.
bool Tokenise(std::string_view line, std::vector<std::string>& out)
{
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            // A # starts a comment for the rest of the line. Inside a quoted text or in the middle
            // of a word it is an ordinary character, since those branches consume it first.
            break;
        } else if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) return false;
            out.emplace_back(line.substr(i + 1, end - i - 1));
            // The mark lets Number refuse "5" in quotes and Quoted refuse a bare word, although
            // both are kept as plain strings.
            out.back().insert(out.back().begin(), '\x01'); // marks a quoted text
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                ++end;
            out.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

bool Number(const std::string& token, int& out)
{
    if (token.empty() || token[0] == '\x01') return false;
    char* end = nullptr;
    const long v = std::strtol(token.c_str(), &end, 10);
    // The whole token must be a number within 16 bits: 12x stops at the x and is refused, as is
    // 40000.
    if (*end || v < -32768 || v > 32767) return false;
    out = int(v);
    return true;
}

bool Quoted(const std::string& token, std::string& out)
{
    if (token.empty() || token[0] != '\x01') return false;
    out = token.substr(1);
    return true;
}

struct KindName {
    const char* name;
    DialogControlKind kind;
};
constexpr KindName KIND_NAMES[] = {
    {"STATIC", DLGC_STATIC}, {"EDIT", DLGC_EDIT},           {"LISTBOX", DLGC_LISTBOX},
    {"COMBO", DLGC_COMBO},   {"CHECK", DLGC_CHECK},         {"RADIO", DLGC_RADIO},
    {"BUTTON", DLGC_BUTTON}, {"DEFBUTTON", DLGC_DEFBUTTON}, {"GROUP", DLGC_GROUP},
};
struct StyleName {
    const char* name;
    uint16_t bit;
};
constexpr StyleName STYLE_NAMES[] = {
    {"DIGITS", DLGS_DIGITS},     {"AUTOHSCROLL", DLGS_AUTOHSCROLL}, {"GROUPSTART", DLGS_GROUPSTART},
    {"NOTAB", DLGS_NOTAB},       {"DISABLED", DLGS_DISABLED},       {"CENTRE", DLGS_CENTRE},
    {"READONLY", DLGS_READONLY},
};

} // namespace

// --- Templates ---------------------------------------------------------------------------

bool ParseDialogResources(std::string_view text, std::vector<DialogTemplate>& out,
                          std::string* error)
{
    // Results are collected here and moved to out at the end, so a failed parse leaves the
    // caller's list as it was.
    std::vector<DialogTemplate> result;
    // Points into result. This holds because result grows only while no dialog is open; a
    // push_back in between could move the templates and leave the pointer dangling.
    DialogTemplate* open = nullptr;
    int lineNo = 0;
    auto fail = [&](const char* why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    size_t pos = 0;
    // The <= lets a last line without a newline through and also ends the loop: after "END\n" pos
    // is 4, one empty line is read there, and pos becomes 5.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::vector<std::string> t;
        if (!Tokenise(line, t)) return fail("a text is not closed");
        // Empty and comment lines are skipped only after they were counted, so the line number in
        // an error matches the text.
        if (t.empty()) continue;
        if (t[0] == "DIALOG") {
            if (open) return fail("DIALOG inside a dialog");
            DialogTemplate d;
            if (t.size() < 5 || !Number(t[1], d.id) || !Number(t[2], d.w) || !Number(t[3], d.h) ||
                !Quoted(t[4], d.caption))
                return fail("DIALOG <id> <w> <h> \"<caption>\"");
            for (size_t i = 5; i < t.size(); ++i) {
                if (t[i] != "CLOSEBOX") return fail("unknown dialog style");
                d.flags |= DLGF_CLOSEBOX;
            }
            if (d.w <= 0 || d.h <= 0) return fail("a dialog needs a size");
            // Dialogs are looked up by number, so a second one with the same number is refused
            // instead of being hidden by the first.
            for (const DialogTemplate& other : result)
                if (other.id == d.id) return fail("a dialog number used twice");
            result.push_back(std::move(d));
            open = &result.back();
        } else if (t[0] == "END") {
            if (!open || t.size() != 1) return fail("END without a dialog");
            open = nullptr;
        } else {
            if (!open) return fail("a control outside a dialog");
            DialogControlTemplate c;
            bool known = false;
            for (const KindName& k : KIND_NAMES)
                if (t[0] == k.name) {
                    c.kind = k.kind;
                    known = true;
                }
            if (!known) return fail("unknown control kind");
            if (t.size() < 7 || !Number(t[1], c.id) || !Quoted(t[2], c.text) ||
                !Number(t[3], c.x) || !Number(t[4], c.y) || !Number(t[5], c.w) ||
                !Number(t[6], c.h))
                return fail("<KIND> <id> \"<text>\" <x> <y> <w> <h>");
            for (size_t i = 7; i < t.size(); ++i) {
                bool found = false;
                for (const StyleName& s : STYLE_NAMES)
                    if (t[i] == s.name) {
                        c.style |= s.bit;
                        found = true;
                    }
                if (!found) return fail("unknown control style");
            }
            // A drop-down's height is that of its open list, which may pass the frame.
            const int shownH = c.kind == DLGC_COMBO ? std::min(c.h, 12) : c.h;
            // Just 12 units of a drop-down must fit: at y 80 with height 60 in a dialog 100 high
            // it counts as ending at 92 and passes, while a list box of that size would end at 140
            // and fail.
            if (c.w <= 0 || c.h <= 0 || c.x < 0 || c.y < 0 || c.x + c.w > open->w ||
                c.y + shownH > open->h)
                return fail("a control outside its dialog");
            open->controls.push_back(std::move(c));
        }
    }
    if (open) return fail("a dialog without END");
    out = std::move(result);
    return true;
}

// --- A dialog ----------------------------------------------------------------------------

Dialog::Dialog(const DialogTemplate& layoutIn, DialogProc procIn, void* userIn)
    : layout(layoutIn), proc(procIn), user(userIn)
{
    // Templates are in dialog units and everything after this is in pixels. The layout's size is
    // the client area; the borders and the caption are added around it.
    const int clientW = DialogUnitsToPixelsX(layout.w);
    const int clientH = DialogUnitsToPixelsY(layout.h);
    width = clientW + 2 * BORDER;
    height = clientH + CAPTION_H + 2 * BORDER;
    // Centred on the 800 x 600 frame. A dialog larger than that starts at 0, so its caption stays
    // reachable.
    left = std::max(0, (800 - width) / 2);
    top = std::max(0, (600 - height) / 2);
    // Control positions are relative to this corner, so drawing and hit tests must both add it.
    clientLeft = left + BORDER;
    clientTop = top + BORDER + CAPTION_H;
    for (const DialogControlTemplate& t : layout.controls) {
        DialogControl c;
        c.kind = t.kind;
        c.id = t.id;
        c.style = t.style;
        c.x = DialogUnitsToPixelsX(t.x);
        c.y = DialogUnitsToPixelsY(t.y);
        c.w = DialogUnitsToPixelsX(t.w);
        c.h = DialogUnitsToPixelsY(t.h);
        c.text = t.text;
        c.enabled = !(t.style & DLGS_DISABLED);
        // The cursor of an edit box starts behind its initial text, so typing appends.
        if (c.kind == DLGC_EDIT) c.cursor = int(c.text.size());
        controls.push_back(std::move(c));
    }
}

// The first control with the number wins, so controls that share a number cannot be told apart
// here. The pointer goes into the controls vector and is good until that vector grows.
DialogControl* Dialog::Item(int id)
{
    for (DialogControl& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

const DialogControl* Dialog::Item(int id) const
{
    for (const DialogControl& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

// Cuts an edit box's text to its limit and puts the cursor at the end. No DN_CHANGE is sent, so a
// procedure can call this while handling one without being called again.
void Dialog::SetText(int id, std::string_view text)
{
    DialogControl* c = Item(id);
    if (!c) return;
    c->text.assign(text.substr(0, c->kind == DLGC_EDIT ? size_t(c->limit) : text.size()));
    c->cursor = int(c->text.size());
    c->scroll = 0;
    if (c->kind == DLGC_EDIT) ScrollEditToCursor(*c);
}

std::string Dialog::Text(int id) const
{
    const DialogControl* c = Item(id);
    if (!c) return {};
    // Lists answer with the chosen row's text, not their own. The index is good because
    // SetSelection, ResetItems and the input handlers keep selection at -1 or on an existing row.
    if (c->kind == DLGC_COMBO || c->kind == DLGC_LISTBOX)
        return c->selection >= 0 ? c->items[size_t(c->selection)] : std::string();
    return c->text;
}

long Dialog::GetInt(int id, bool* ok) const
{
    const std::string s = Text(id);
    char* end = nullptr;
    const long v = s.empty() ? 0 : std::strtol(s.c_str(), &end, 10);
    // The whole text must be a number: "12a" gives 0 with ok false, and so does an empty text, for
    // which end stays null. A real "0" also gives 0, so ok is what tells them apart.
    const bool good = !s.empty() && end && *end == 0;
    if (ok) *ok = good;
    return good ? v : 0;
}

void Dialog::SetInt(int id, long value)
{
    SetText(id, std::to_string(value));
}

// Applies to the text already there as well, cutting its end and pulling the cursor back inside.
// Char then refuses characters once the limit is reached.
void Dialog::SetLimit(int id, int chars)
{
    if (DialogControl* c = Item(id)) {
        c->limit = std::max(0, chars);
        if (int(c->text.size()) > c->limit) c->text.resize(size_t(c->limit));
        c->cursor = std::min(c->cursor, int(c->text.size()));
    }
}

void Dialog::SetCheck(int id, bool on)
{
    if (DialogControl* c = Item(id)) c->checked = on;
}

bool Dialog::Checked(int id) const
{
    const DialogControl* c = Item(id);
    return c && c->checked;
}

// Goes by control numbers, not by the group style. An id outside first..last clears every radio
// button in the range.
void Dialog::CheckRadio(int first, int last, int id)
{
    for (DialogControl& c : controls)
        if (c.kind == DLGC_RADIO && c.id >= first && c.id <= last) c.checked = c.id == id;
}

int Dialog::AddItem(int id, std::string_view text)
{
    DialogControl* c = Item(id);
    if (!c) return -1;
    c->items.emplace_back(text);
    return int(c->items.size()) - 1;
}

// The selection goes together with the rows; left behind, it would index an empty list in Text and
// Draw. An open drop-down closes as well.
void Dialog::ResetItems(int id)
{
    if (DialogControl* c = Item(id)) {
        c->items.clear();
        c->selection = -1;
        c->top = 0;
        c->dropped = false;
    }
}

// A row that does not exist clears the selection. The procedure is not told; DN_SELCHANGE comes
// from the player's input alone.
void Dialog::SetSelection(int id, int row)
{
    DialogControl* c = Item(id);
    if (!c) return;
    c->selection = row >= 0 && row < int(c->items.size()) ? row : -1;
    KeepRowShown(*c, c->kind == DLGC_COMBO ? ComboRows(*c) : ListRows(*c));
}

int Dialog::Selection(int id) const
{
    const DialogControl* c = Item(id);
    return c ? c->selection : -1;
}

int Dialog::ItemCount(int id) const
{
    const DialogControl* c = Item(id);
    return c ? int(c->items.size()) : 0;
}

std::string Dialog::ItemText(int id, int row) const
{
    const DialogControl* c = Item(id);
    if (!c || row < 0 || row >= int(c->items.size())) return {};
    return c->items[size_t(row)];
}

void Dialog::Enable(int id, bool on)
{
    DialogControl* c = Item(id);
    if (!c) return;
    c->enabled = on;
    if (!on) {
        c->dropped = false;
        // A disabled control cannot keep the keyboard, so the focus goes to the next stop. If
        // there is none, MoveFocus leaves it where it is.
        if (focus >= 0 && &controls[size_t(focus)] == c) MoveFocus(1);
    }
}

// A control that cannot take the focus is ignored. DLGS_NOTAB does not matter here, as it is
// tested in MoveFocus alone.
void Dialog::SetFocus(int id)
{
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].id == id && Focusable(int(i))) focus = int(i);
}

int Dialog::FocusId() const
{
    return focus >= 0 ? controls[size_t(focus)].id : 0;
}

// Just records the answer. The call returns normally and RunDialog leaves its loop when it next
// looks at ended, so the dialog is still valid for the rest of the procedure.
void Dialog::End(intptr_t value)
{
    ended = true;
    result = value;
}

void Dialog::Init()
{
    focus = -1;
    // The focus is placed before DLG_INIT so that the procedure can move it with SetFocus. It is
    // checked again afterwards, because the procedure may have disabled or rechecked controls and
    // made the choice unfit.
    MoveFocus(1);
    if (proc) proc(*this, DLG_INIT, 0, 0);
    if (focus < 0 || !Focusable(focus)) {
        focus = -1;
        MoveFocus(1);
    }
}

// Control events reach the procedure through here. It may end the dialog or change any control, so
// the callers update their own state first.
void Dialog::Command(int id, int notify)
{
    if (proc) proc(*this, DLG_COMMAND, id, notify);
}

// For a static, a radio with the group style, a plain radio and another radio with the style,
// indices 0..3, index 2 gives {1, 2} and index 3 gives {3, 3}. Other kinds of control may lie
// inside the range, so users of it test the kind.
std::pair<int, int> Dialog::RadioGroup(int index) const
{
    // Back to the group's first button: a radio button with the group style, or the
    // dialog's first radio button; on to the last radio button before the next group.
    int first = index;
    for (int i = index; i >= 0; --i) {
        const DialogControl& c = controls[size_t(i)];
        if (c.kind != DLGC_RADIO) continue;
        first = i;
        if (c.style & DLGS_GROUPSTART) break;
    }
    int last = index;
    for (int i = index + 1; i < int(controls.size()); ++i) {
        const DialogControl& c = controls[size_t(i)];
        if (c.kind != DLGC_RADIO) continue;
        if (c.style & DLGS_GROUPSTART) break;
        last = i;
    }
    return {first, last};
}

// Checking one button clears the rest of its group, which keeps at most one checked. The procedure
// is not told; callers send DN_CLICKED themselves.
void Dialog::CheckInGroup(int index)
{
    const auto [first, last] = RadioGroup(index);
    for (int i = first; i <= last; ++i)
        if (controls[size_t(i)].kind == DLGC_RADIO) controls[size_t(i)].checked = i == index;
}

bool Dialog::Focusable(int index) const
{
    if (index < 0 || index >= int(controls.size())) return false;
    const DialogControl& c = controls[size_t(index)];
    if (!c.enabled || c.kind == DLGC_STATIC || c.kind == DLGC_GROUP) return false;
    if (c.kind == DLGC_RADIO) {
        // A radio group is one stop: its checked button, or its first when none is.
        const auto [first, last] = RadioGroup(index);
        bool anyChecked = false;
        for (int i = first; i <= last; ++i) {
            const DialogControl& r = controls[size_t(i)];
            if (r.kind == DLGC_RADIO && r.checked && r.enabled) anyChecked = true;
        }
        // A checked but disabled button does not count as the stop, so the group's first button is
        // considered instead of the keyboard losing the whole group.
        if (anyChecked ? !c.checked : index != first) return false;
    }
    return true;
}

void Dialog::MoveFocus(int step)
{
    const int n = int(controls.size());
    if (n == 0) return;
    int i = focus;
    for (int k = 0; k < n; ++k) {
        // From no focus, a step forward starts at the first control and a step back at the last.
        // Adding n keeps the remainder positive: with 5 controls, stepping back from 0 gives (0 -
        // 1 + 5) % 5 = 4.
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (Focusable(i) && !(controls[size_t(i)].style & DLGS_NOTAB)) {
            // The drop-down that loses the focus closes, since an open one without the focus would
            // no longer get the arrow keys.
            if (focus >= 0) controls[size_t(focus)].dropped = false;
            focus = i;
            return;
        }
    }
}

// Call after any change to the text or cursor. Limiting scroll to the cursor brings it back into
// view on the left; the loop then drops characters on the left until the stretch up to the cursor
// fits.
void Dialog::ScrollEditToCursor(DialogControl& c)
{
    c.cursor = std::clamp(c.cursor, 0, int(c.text.size()));
    c.scroll = std::clamp(c.scroll, 0, c.cursor);
    const int room = c.w - 7;
    while (c.scroll < c.cursor && Width(std::string_view(c.text).substr(
                                      size_t(c.scroll), size_t(c.cursor - c.scroll))) > room)
        ++c.scroll;
}

// Moves the window of visible rows no further than needed: with 5 rows shown from 0, selecting row
// 7 gives top 3, so rows 3..7 show. The last clamp removes empty space below the end, and gives 0
// for a list that fits.
void Dialog::KeepRowShown(DialogControl& c, int rows)
{
    const int count = int(c.items.size());
    if (c.selection >= 0) {
        if (c.selection < c.top) c.top = c.selection;
        if (c.selection >= c.top + rows) c.top = c.selection - rows + 1;
    }
    c.top = std::clamp(c.top, 0, std::max(0, count - rows));
}

// False means the character was not taken. All tests are made before the text is touched, so a
// refused character changes nothing and sends no DN_CHANGE.
bool Dialog::Char(uint8_t ch)
{
    if (focus < 0) return false;
    DialogControl& c = controls[size_t(focus)];
    if (c.kind != DLGC_EDIT || !c.enabled || (c.style & DLGS_READONLY)) return false;
    const bool printable = gDialogHost.printable(ch);
    if (!printable) return false;
    if ((c.style & DLGS_DIGITS) && (ch < '0' || ch > '9')) return false;
    if (int(c.text.size()) >= c.limit) return false;
    // The insertion is tried on a copy, since its width depends on the finished text.
    std::string next = c.text;
    next.insert(size_t(c.cursor), 1, char(ch));
    // Without sideways scrolling the text must fit the box.
    if (!(c.style & DLGS_AUTOHSCROLL) && Width(next) > c.w - 7) return false;
    c.text = std::move(next);
    ++c.cursor;
    ScrollEditToCursor(c);
    Command(c.id, DN_CHANGE);
    return true;
}

bool Dialog::Key(const WindowMessage& m, uint32_t nowMs)
{
    DialogControl* c = focus >= 0 ? &controls[size_t(focus)] : nullptr;
    const bool shift = (m.mods & KEYMOD_SHIFT) != 0;
    // An open drop-down takes the keys first.
    if (c && c->kind == DLGC_COMBO && c->dropped) {
        const int count = int(c->items.size());
        switch (m.key) {
        case KEY_ESCAPE:
            // Closes the list and leaves the dialog open. The arrows have already changed the
            // selection, so Escape does not bring the earlier row back.
            c->dropped = false;
            return true;
        case KEY_RETURN:
        case KEY_KP_ENTER:
        case KEY_SPACE:
            c->dropped = false;
            return true;
        case KEY_UP:
        case KEY_DOWN:
            if (count > 0) {
                // With nothing selected, either arrow lands on row 0: -2 and 0 both clamp to it.
                const int row = std::clamp(c->selection + (m.key == KEY_UP ? -1 : 1), 0, count - 1);
                if (row != c->selection) {
                    c->selection = row;
                    KeepRowShown(*c, ComboRows(*c));
                    Command(c->id, DN_SELCHANGE);
                }
            }
            return true;
        default:
            // Other keys, Tab among them, go on to the ordinary handling below; Tab closes the
            // list through MoveFocus.
            break;
        }
    }
    switch (m.key) {
    case KEY_TAB:
        MoveFocus(shift ? -1 : 1);
        return true;
    case KEY_ESCAPE:
        // Escape acts as a click on DLG_IDCANCEL whether or not the dialog has such a button, so
        // the procedure must handle that number to be closable by key.
        Command(DLG_IDCANCEL, DN_CLICKED);
        return true;
    case KEY_RETURN:
    case KEY_KP_ENTER: {
        // A focused button takes Enter ahead of the default button.
        if (c && IsButton(c->kind)) {
            Command(c->id, DN_CLICKED);
            return true;
        }
        for (const DialogControl& d : controls)
            if (d.kind == DLGC_DEFBUTTON) {
                // A disabled default button still swallows Enter; falling through would send
                // DLG_IDOK past it.
                if (d.enabled) Command(d.id, DN_CLICKED);
                return true;
            }
        Command(DLG_IDOK, DN_CLICKED);
        return true;
    }
    default:
        break;
    }
    if (!c || !c->enabled) return false;
    switch (c->kind) {
    case DLGC_BUTTON:
    case DLGC_DEFBUTTON:
        if (m.key == KEY_SPACE) Command(c->id, DN_CLICKED);
        return m.key == KEY_SPACE;
    case DLGC_CHECK:
        if (m.key != KEY_SPACE) return false;
        // The mark changes before the notice, so Checked already gives the new state inside the
        // procedure.
        c->checked = !c->checked;
        Command(c->id, DN_CLICKED);
        return true;
    case DLGC_RADIO: {
        if (m.key == KEY_SPACE) {
            CheckInGroup(focus);
            Command(c->id, DN_CLICKED);
            return true;
        }
        if (m.key != KEY_UP && m.key != KEY_DOWN && m.key != KEY_LEFT && m.key != KEY_RIGHT)
            return false;
        // The arrows move the check within the group.
        const int step = (m.key == KEY_UP || m.key == KEY_LEFT) ? -1 : 1;
        // The next enabled radio button of the group; what stands between is skipped.
        const auto [first, last] = RadioGroup(focus);
        int i = focus + step;
        while (i >= first && i <= last &&
               (controls[size_t(i)].kind != DLGC_RADIO || !controls[size_t(i)].enabled))
            i += step;
        // At either end of the group the arrow is used up without wrapping round.
        if (i < first || i > last) return true;
        // The move is finished by handling a space on the newly focused button, which checks it,
        // clears the others and sends DN_CLICKED in one place.
        WindowMessage space = m;
        space.key = KEY_SPACE;
        // Check the new one (the rest of the group cleared), as a click would.
        focus = i;
        return Key(space, nowMs);
    }
    case DLGC_EDIT: {
        const bool readOnly = (c->style & DLGS_READONLY) != 0;
        const int len = int(c->text.size());
        switch (m.key) {
        case KEY_LEFT:
            c->cursor = std::max(0, c->cursor - 1);
            break;
        case KEY_RIGHT:
            c->cursor = std::min(len, c->cursor + 1);
            break;
        case KEY_HOME:
            c->cursor = 0;
            break;
        case KEY_END:
            c->cursor = len;
            break;
        case KEY_BACKSPACE:
            // Nothing can be erased, yet the key counts as handled. No DN_CHANGE goes out, as the
            // text is the same.
            if (readOnly || c->cursor == 0) return true;
            c->text.erase(size_t(c->cursor - 1), 1);
            --c->cursor;
            ScrollEditToCursor(*c);
            Command(c->id, DN_CHANGE);
            return true;
        case KEY_DELETE:
            if (readOnly || c->cursor >= len) return true;
            c->text.erase(size_t(c->cursor), 1);
            ScrollEditToCursor(*c);
            Command(c->id, DN_CHANGE);
            return true;
        default:
            return false;
        }
        // Reached by the cursor keys alone; erasing returns earlier, after its own scroll and
        // notice.
        ScrollEditToCursor(*c);
        return true;
    }
    case DLGC_LISTBOX:
    case DLGC_COMBO: {
        const int count = int(c->items.size());
        const int rows = c->kind == DLGC_LISTBOX ? ListRows(*c) : ComboRows(*c);
        int row = c->selection;
        switch (m.key) {
        case KEY_UP:
            // Without a selection, Up and Page Up choose the first row. Down needs no such case,
            // because -1 + 1 is 0.
            row = row < 0 ? 0 : row - 1;
            break;
        case KEY_DOWN:
            row = row + 1;
            break;
        case KEY_PAGE_UP:
            row = row < 0 ? 0 : row - rows;
            break;
        case KEY_PAGE_DOWN:
            row = row + rows;
            break;
        case KEY_HOME:
            row = 0;
            break;
        case KEY_END:
            row = count - 1;
            break;
        case KEY_SPACE:
            if (c->kind == DLGC_COMBO) c->dropped = true;
            return c->kind == DLGC_COMBO;
        default:
            return false;
        }
        if (count == 0) return true;
        // Page steps may overshoot either end: from row 2 with 5 rows shown, Page Up gives -3 and
        // lands on 0.
        row = std::clamp(row, 0, count - 1);
        // Pressing on at the end of a list changes nothing and therefore sends nothing.
        if (row != c->selection) {
            c->selection = row;
            KeepRowShown(*c, rows);
            Command(c->id, DN_SELCHANGE);
        }
        return true;
    }
    default:
        return false;
    }
}

// Handles a click both in a list box and in an open drop-down (dropPart). rowsTop is the top of
// the first row, which must match where DrawRows puts it, 2 pixels inside the field.
bool Dialog::ListClick(DialogControl& c, int index, int x, int y, int rowsTop, int rows,
                       uint32_t nowMs, bool dropPart)
{
    const int count = int(c.items.size());
    const int right = clientLeft + c.x + c.w;
    // The same condition as in DrawRows, so clicks meet a scroll bar exactly where one is drawn.
    const bool bar = count > rows;
    if (bar && x >= right - SCROLL_W - 2) {
        // The scroll bar: arrows step a row, the track a page.
        const int barTop = rowsTop;
        const int barBottom = rowsTop + rows * ROW_H;
        if (y < barTop + SCROLL_W)
            c.top = std::max(0, c.top - 1);
        else if (y >= barBottom - SCROLL_W)
            c.top = std::min(count - rows, c.top + 1);
        else if (y < barTop + (barBottom - barTop) / 2)
            c.top = std::max(0, c.top - rows);
        else
            c.top = std::min(count - rows, c.top + rows);
        return true;
    }
    // Division rounds toward zero, so a click a few pixels above the rows would still give the top
    // row; the test of y against rowsTop catches that.
    const int row = c.top + (y - rowsTop) / ROW_H;
    if (y < rowsTop || row < c.top || row >= c.top + rows) return false;
    if (row >= count) return true; // below the last row: nothing to choose
    const bool changed = row != c.selection;
    // A double click needs the same control and row within 500 ms. The unsigned difference stays
    // right when the clock wraps. In a drop-down the first click closes the list, so there is no
    // second one to look for.
    const bool twice = !dropPart && lastClickControl == index && lastClickRow == row &&
                       nowMs - lastClickMs <= DOUBLE_CLICK_MS;
    c.selection = row;
    if (dropPart) c.dropped = false;
    // Recorded before the procedure is called, so the next click is judged correctly even if the
    // procedure runs a dialog of its own in between.
    lastClickControl = index;
    lastClickRow = row;
    lastClickMs = nowMs;
    if (changed) Command(c.id, DN_SELCHANGE);
    // The DN_SELCHANGE just sent may have ended the dialog, in which case the second notice is
    // dropped.
    if (twice && !ended) {
        // Forgets the pair, so a third quick click starts anew and does not make another double
        // click with the second.
        lastClickControl = -1;
        Command(c.id, DN_DBLCLK);
    }
    return true;
}

bool Dialog::LeftDown(int x, int y, uint32_t nowMs)
{
    // An open drop-down first: a click on its rows chooses, anywhere else closes it.
    for (size_t i = 0; i < controls.size(); ++i) {
        DialogControl& c = controls[i];
        if (c.kind != DLGC_COMBO || !c.dropped) continue;
        const int l = clientLeft + c.x, t = clientTop + c.y + COMBO_FIELD_H;
        const int rows = ComboRows(c);
        if (x >= l && x < l + c.w && y >= t && y < t + rows * ROW_H + 4) {
            ListClick(c, int(i), x, y, t + 2, rows, nowMs, true);
            return true;
        }
        // The click that closes a list is used up and does not reach what lies under it. A click
        // on the drop-down's own field therefore closes it too, without opening it again below.
        c.dropped = false;
        return true;
    }
    // The close box.
    if ((layout.flags & DLGF_CLOSEBOX) && y >= top + BORDER && y < top + BORDER + CAPTION_H &&
        x >= left + width - BORDER - CAPTION_H && x < left + width - BORDER) {
        Command(DLG_IDCANCEL, DN_CLICKED);
        return true;
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        DialogControl& c = controls[i];
        const int l = clientLeft + c.x, t = clientTop + c.y;
        // c.h of a drop-down includes its list; using it here would catch clicks meant for
        // controls below the closed field.
        const int h = c.kind == DLGC_COMBO ? COMBO_FIELD_H : c.h;
        if (x < l || x >= l + c.w || y < t || y >= t + h) continue;
        // Texts and group frames let the click through, so controls placed inside a group frame
        // are still found when the frame comes first in the list.
        if (c.kind == DLGC_STATIC || c.kind == DLGC_GROUP) continue;
        if (!c.enabled) return false;
        if (!(c.kind == DLGC_RADIO && !Focusable(int(i)))) focus = int(i);
        switch (c.kind) {
        case DLGC_BUTTON:
        case DLGC_DEFBUTTON:
        case DLGC_CHECK:
        case DLGC_RADIO:
            // A button acts on release, not here. Until LeftUp it is only remembered and drawn
            // pressed, which lets the player drag off it to cancel.
            pressed = int(i);
            focus = int(i);
            return true;
        case DLGC_EDIT: {
            // The cursor goes to the character boundary nearest the click.
            int px = l + 3;
            int pos = c.scroll;
            while (pos < int(c.text.size())) {
                const int w = Width(std::string_view(c.text).substr(size_t(pos), 1));
                // The middle of each character divides before from after: for one 8 pixels wide
                // starting at 100, a click at 103 puts the cursor before it and one at 104 after
                // it.
                if (x < px + w / 2) break;
                px += w;
                ++pos;
            }
            c.cursor = pos;
            ScrollEditToCursor(c);
            return true;
        }
        case DLGC_LISTBOX:
            ListClick(c, int(i), x, y, t + 2, ListRows(c), nowMs, false);
            return true;
        case DLGC_COMBO:
            // A drop-down without items stays shut on a click, as there would be nothing to
            // choose.
            c.dropped = !c.items.empty();
            if (c.dropped) KeepRowShown(c, ComboRows(c));
            return true;
        default:
            return true;
        }
    }
    return false;
}

bool Dialog::LeftUp(int x, int y)
{
    if (pressed < 0) return false;
    DialogControl& c = controls[size_t(pressed)];
    // Cleared before the procedure is called, so a dialog opened from there does not leave the
    // button drawn pressed.
    pressed = -1;
    const int l = clientLeft + c.x, t = clientTop + c.y;
    // Releasing outside the control cancels the click. True is still returned, because the button
    // has to be redrawn unpressed.
    if (x < l || x >= l + c.w || y < t || y >= t + c.h || !c.enabled) return true;
    if (c.kind == DLGC_CHECK) c.checked = !c.checked;
    if (c.kind == DLGC_RADIO) {
        const int index = int(&c - controls.data());
        CheckInGroup(index);
        focus = index;
    }
    Command(c.id, DN_CLICKED);
    return true;
}

// The answer tells RunDialog whether to draw again, so anything that changes the look of the
// dialog must give true.
bool Dialog::HandleMessage(const WindowMessage& m, uint32_t nowMs)
{
    switch (m.type) {
    case WM_LEFT_DOWN:
        return LeftDown(m.x, m.y, nowMs);
    case WM_LEFT_UP:
        return LeftUp(m.x, m.y);
    case WM_KEY_DOWN:
        return Key(m, nowMs);
    case WM_CHAR:
        return Char(m.character);
    case WM_MOUSE_MOVE:
        return pressed >= 0;
    default:
        return false;
    }
}

// --- Drawing -----------------------------------------------------------------------------

namespace {

void DrawScrollBar(Surface& s, int l, int t, int b, int count, int rows, int first)
{
    const int r = l + SCROLL_W;
    Fill(s, l, t, r, b, COL_BODY);
    for (int k = 0; k < 2; ++k) {
        const int at = k == 0 ? t : b - SCROLL_W;
        Fill(s, l, at, r, at + SCROLL_W, COL_FACE);
        Bevel(s, l, at, r, at + SCROLL_W, COL_LIGHT, COL_DARK);
        // A small triangle pointing up or down.
        for (int i = 0; i < 4; ++i) {
            // Row i is 2 * i + 1 pixels wide, giving 1, 3, 5 and 7. The upper arrow grows
            // downwards from its tip, the lower one upwards.
            const int y = k == 0 ? at + 4 + i : at + SCROLL_W - 5 - i;
            Fill(s, l + 7 - i, y, l + 7 + i + 1, y + 1, COL_TEXT);
        }
    }
    const int track = (b - t) - 2 * SCROLL_W;
    // Too short for a thumb between the arrows. The test of count also protects the division
    // below.
    if (track <= 4 || count <= 0) return;
    // The thumb's share of the track is that of the visible rows: 5 of 20 on a track of 100 make
    // 25. It can then travel 75, and first = 15, the last position, puts it flush with the lower
    // arrow.
    const int thumb = std::max(8, track * rows / count);
    const int maxFirst = std::max(1, count - rows);
    const int at = t + SCROLL_W + (track - thumb) * std::min(first, maxFirst) / maxFirst;
    Fill(s, l + 1, at, r - 1, at + thumb, COL_FACE);
    Bevel(s, l + 1, at, r - 1, at + thumb, COL_LIGHT, COL_DARK);
}

void DrawRows(Surface& s, const DialogControl& c, int l, int t, int r, int rows, bool focused)
{
    const int count = int(c.items.size());
    const bool bar = count > rows;
    // The text and the selection bar stop short of the scroll bar, so a long item is cut there and
    // does not run beneath it.
    const int textR = bar ? r - SCROLL_W - 2 : r - 2;
    for (int k = 0; k < rows && c.top + k < count; ++k) {
        const int row = c.top + k;
        const int y = t + 2 + k * ROW_H;
        const bool sel = row == c.selection;
        // The selection stays visible in a list without the focus, in a duller colour, so the
        // player can see which control the keys go to.
        if (sel) Fill(s, l + 2, y, textR, y + ROW_H, focused ? COL_SELECT : COL_FACE);
        DrawLine(s, l + 4, y, l + 2, textR - 1, c.items[size_t(row)],
                 sel && focused ? COL_SELECT_TEXT : (c.enabled ? COL_FIELD_TEXT : COL_TEXT_GREY));
    }
    if (bar) DrawScrollBar(s, r - SCROLL_W - 1, t + 2, t + 2 + rows * ROW_H, count, rows, c.top);
}

void Field(Surface& s, int l, int t, int r, int b)
{
    Fill(s, l, t, r, b, COL_FIELD);
    // The dark edge lies at the top left, the reverse of a button, so the field looks sunken.
    Bevel(s, l, t, r, b, COL_DARK, COL_LIGHT);
}

} // namespace

void Dialog::Draw(Surface& s, uint32_t nowMs) const
{
    // The frame: a dark outline, a raised body and the caption bar.
    Fill(s, left, top, left + width, top + height, COL_BODY);
    Outline(s, left, top, left + width, top + height, COL_OUTLINE);
    Bevel(s, left + 1, top + 1, left + width - 1, top + height - 1, COL_LIGHT, COL_DARK);
    const int capT = top + BORDER, capB = top + BORDER + CAPTION_H - 2;
    Fill(s, left + BORDER, capT, left + width - BORDER, capB, COL_CAPTION);
    Fill(s, left + BORDER, capB, left + width - BORDER, capB + 1, COL_DARK);
    DrawLine(s, left + BORDER + 6, capT + 2, left, left + width - BORDER - CAPTION_H,
             layout.caption, COL_CAPTION_TEXT);
    if (layout.flags & DLGF_CLOSEBOX) {
        const int bl = left + width - BORDER - CAPTION_H + 2, bt = capT + 2;
        Fill(s, bl, bt, bl + 14, bt + 14, COL_FACE);
        Bevel(s, bl, bt, bl + 14, bt + 14, COL_LIGHT, COL_DARK);
        for (int i = 0; i < 8; ++i) {
            Fill(s, bl + 3 + i, bt + 3 + i, bl + 5 + i, bt + 4 + i, COL_TEXT);
            Fill(s, bl + 10 - i, bt + 3 + i, bl + 12 - i, bt + 4 + i, COL_TEXT);
        }
    }
    // Shown during even half seconds: on for 0..499 ms, off for 500..999. RunDialog counts the
    // same phases to know when to redraw.
    const bool caretOn = (nowMs / CARET_BLINK_MS) % 2 == 0;
    // Remembered during the pass and drawn after it; drawn in turn, the list would be covered by
    // the controls that follow.
    const DialogControl* dropped = nullptr;
    for (size_t i = 0; i < controls.size(); ++i) {
        const DialogControl& c = controls[i];
        const bool focused = int(i) == focus;
        const int l = clientLeft + c.x, t = clientTop + c.y, r = l + c.w, b = t + c.h;
        const uint16_t textColour = c.enabled ? COL_TEXT : COL_TEXT_GREY;
        switch (c.kind) {
        case DLGC_STATIC: {
            if (c.text.empty() || !EnsureFont()) break;
            const FontRect rect{l, t, r, b};
            const FontClip clip{l, t, r - 1, b - 1};
            FontDrawText(s, rect, clip, c.text.data(), c.text.size(),
                         FONT_WORD_WRAP | ((c.style & DLGS_CENTRE) ? FONT_ALIGN_CENTRE : 0),
                         textColour);
            break;
        }
        case DLGC_GROUP: {
            const int lineY = t + 6;
            Bevel(s, l, lineY, r, b, COL_DARK, COL_LIGHT);
            Bevel(s, l + 1, lineY + 1, r - 1, b - 1, COL_LIGHT, COL_DARK);
            if (!c.text.empty()) {
                const int w = Width(c.text);
                // Paints over the frame's upper line behind the caption, which would otherwise run
                // through the letters.
                Fill(s, l + 6, t, l + 10 + w, t + ROW_H, COL_BODY);
                DrawLine(s, l + 8, t - 1, l, r, c.text, COL_MARK);
            }
            break;
        }
        case DLGC_BUTTON:
        case DLGC_DEFBUTTON: {
            const bool down = pressed == int(i);
            Fill(s, l, t, r, b, down ? COL_FACE_PRESSED : COL_FACE);
            if (c.kind == DLGC_DEFBUTTON) Outline(s, l - 1, t - 1, r + 1, b + 1, COL_OUTLINE);
            if (down)
                Bevel(s, l, t, r, b, COL_DARK, COL_LIGHT);
            else
                Bevel(s, l, t, r, b, COL_LIGHT, COL_DARK);
            // A pressed button's label moves one pixel down and right together with the reversed
            // bevel, so the button seems to sink.
            const int ty = t + (c.h - ROW_H) / 2 + (down ? 1 : 0);
            DrawLine(s, l + (down ? 1 : 0), ty, l + 2, r - 3, c.text, textColour, FONT_ALIGN_CENTRE,
                     r + (down ? 1 : 0));
            if (focused) Outline(s, l + 3, t + 3, r - 3, b - 3, COL_FOCUS);
            break;
        }
        case DLGC_CHECK:
        case DLGC_RADIO: {
            const int by = t + (c.h - BOX) / 2;
            Field(s, l, by, l + BOX, by + BOX);
            if (c.checked) {
                if (c.kind == DLGC_CHECK) {
                    for (int k = 0; k < 3; ++k)
                        Fill(s, l + 3 + k, by + 5 + k, l + 5 + k, by + 7 + k, COL_MARK);
                    for (int k = 0; k < 4; ++k)
                        Fill(s, l + 6 + k, by + 6 - k, l + 8 + k, by + 8 - k, COL_MARK);
                } else {
                    Fill(s, l + 4, by + 3, l + 8, by + 9, COL_MARK);
                    Fill(s, l + 3, by + 4, l + 9, by + 8, COL_MARK);
                }
            }
            const int ty = t + (c.h - ROW_H) / 2;
            DrawLine(s, l + BOX + 5, ty, l, r, c.text, textColour);
            if (focused) {
                const int w = Width(c.text);
                Outline(s, l + BOX + 3, ty, std::min(r, l + BOX + 7 + w), ty + ROW_H, COL_FOCUS);
            }
            break;
        }
        case DLGC_EDIT: {
            Field(s, l, t, r, b);
            if (focused) Outline(s, l - 1, t - 1, r + 1, b + 1, COL_FOCUS);
            const int ty = t + (c.h - ROW_H) / 2 + 1;
            // The start is limited to the text's length because substr throws beyond it.
            const std::string_view shown = std::string_view(c.text).substr(
                size_t(std::min<int>(c.scroll, int(c.text.size()))));
            DrawLine(s, l + 3, ty, l + 2, r - 3, shown, c.enabled ? COL_FIELD_TEXT : COL_TEXT_GREY);
            if (focused && caretOn && !(c.style & DLGS_READONLY)) {
                // The caret stands behind the shown part of the text up to the cursor, measured
                // from scroll as the text itself is drawn.
                const int cx = l + 3 +
                               Width(std::string_view(c.text).substr(
                                   size_t(c.scroll), size_t(std::max(0, c.cursor - c.scroll))));
                if (cx < r - 2) Fill(s, cx, ty, cx + 1, ty + 13, COL_MARK);
            }
            break;
        }
        case DLGC_LISTBOX:
            Field(s, l, t, r, b);
            if (focused) Outline(s, l - 1, t - 1, r + 1, b + 1, COL_FOCUS);
            DrawRows(s, c, l, t, r, ListRows(c), focused);
            break;
        case DLGC_COMBO: {
            const int fb = t + COMBO_FIELD_H;
            Field(s, l, t, r, fb);
            if (focused) Outline(s, l - 1, t - 1, r + 1, fb + 1, COL_FOCUS);
            const int al = r - SCROLL_W - 1;
            Fill(s, al, t + 2, r - 2, fb - 2, COL_FACE);
            Bevel(s, al, t + 2, r - 2, fb - 2, COL_LIGHT, COL_DARK);
            for (int k = 0; k < 4; ++k) {
                const int y = t + 7 + k;
                Fill(s, al + 3 + k, y, al + 10 - k, y + 1, COL_TEXT);
            }
            if (c.selection >= 0)
                DrawLine(s, l + 4, t + 2, l + 2, al - 2, c.items[size_t(c.selection)],
                         c.enabled ? COL_FIELD_TEXT : COL_TEXT_GREY);
            if (c.dropped) dropped = &c;
            break;
        }
        }
    }
    // An open drop-down lies over everything else.
    if (dropped) {
        const DialogControl& c = *dropped;
        const int rows = ComboRows(c);
        const int l = clientLeft + c.x, t = clientTop + c.y + COMBO_FIELD_H, r = l + c.w;
        // LeftDown tests for this same rectangle, the rows plus 4 pixels of edge below the field;
        // change both together.
        const int b = t + rows * ROW_H + 4;
        Fill(s, l, t, r, b, COL_FIELD);
        Outline(s, l, t, r, b, COL_FOCUS);
        DrawRows(s, c, l, t, r, rows, true);
    }
}

// --- The modal loop ------------------------------------------------------------------------

namespace {

struct OpenDialog {
    Surface backdrop;
};
// Number of RunDialog calls now on the stack. Together with gTop it is put back by Unnest.
int gDepth = 0;
Dialog* gTop = nullptr;
Surface gFrame; // the innermost dialog's last composition

void Compose(const Dialog& d, const Surface& backdrop, uint32_t nowMs)
{
    if (gFrame.width != 800 || gFrame.height != 600) gFrame.Allocate(800, 600);
    // The pixels are copied as one block, so size and pitch must both match. Without a fitting
    // backdrop the frame is cleared to black, since it still holds the previous drawing.
    if (backdrop.width == 800 && backdrop.height == 600 && backdrop.pitch == gFrame.pitch)
        gFrame.pixels = backdrop.pixels;
    else
        std::fill(gFrame.pixels.begin(), gFrame.pixels.end(), uint16_t(0));
    d.Draw(gFrame, nowMs);
    gDialogHost.present(gFrame);
}

// Without a clock time stands at 0: the dialog works, but its caret does not blink.
uint32_t Now()
{
    return gPlatform.clock ? gPlatform.clock->NowMs() : 0;
}

} // namespace

int DialogDepth()
{
    return gDepth;
}

// Null while no dialog runs. The dialog lives on RunDialog's stack, so the pointer must not be
// kept after that call returns.
Dialog* TopDialog()
{
    return gTop;
}

const Surface& DialogFrame()
{
    return gFrame;
}

intptr_t RunDialog(const DialogTemplate& layout, DialogProc proc, void* user)
{
    Dialog d(layout, proc, user);
    OpenDialog open;
    // The first dialog lies over the last game frame, a dialog it opens over it.
    if (gDepth > 0 && gFrame.width == 800)
        open.backdrop = gFrame;
    else if (const Surface* last = gDialogHost.lastFrame())
        open.backdrop = *last;
    ++gDepth;
    Dialog* outer = gTop;
    // Set before Init, so the procedure already finds its own dialog on top during DLG_INIT.
    gTop = &d;
    // Put back however the loop is left: the program's end leaves it by an exception.
    struct Unnest {
        Dialog* outer;
        OpenDialog& open;
        ~Unnest()
        {
            --gDepth;
            gTop = outer;
            // What an outer dialog shows again is its own picture, recomposed on its
            // next pass.
            if (gDepth > 0) gFrame = open.backdrop;
        }
    } unnest{outer, open};
    d.Init();
    WindowSystem* window = gPlatform.window;
    // Without a window the procedure still gets its DLG_INIT, but the loop is skipped and the
    // answer is -1, whatever the procedure had set.
    if (!window) d.End(-1);
    bool dirty = true;
    uint32_t shownPhase = ~0u;
    while (!d.ended && window) {
        WindowMessage m;
        // Messages are taken one after another, each going back to the top of the loop, so a burst
        // of input is worked off before a single redraw.
        if (window->PeekMessage(m, true)) {
            if (m.type == WM_QUIT) {
                // Put back for the main loop, which ends the program.
                window->PostQuit(m.code);
                d.End(-1);
                break;
            }
            if (m.type == WM_DESTROY) {
                // A true answer keeps the dialog running and redraws it; otherwise the quit is
                // posted and the dialog ends with -1.
                if (gDialogHost.closing()) {
                    dirty = true;
                    continue;
                }
                window->PostQuit(0);
                d.End(-1);
                break;
            }
            if (m.type == WM_ACTIVATE) gDialogHost.other(m);
            if (d.HandleMessage(m, Now())) dirty = true;
            continue;
        }
        const uint32_t now = Now();
        const uint32_t phase = now / CARET_BLINK_MS;
        // A frame is composed when something changed or the caret's half second has passed. The
        // phase starts at a value that now / 500 cannot reach.
        if (dirty || phase != shownPhase) {
            Compose(d, open.backdrop, now);
            dirty = false;
            shownPhase = phase;
        }
        gDialogHost.idle();
        gDialogHost.pass();
        // The host's calls may have ended the dialog; leaving now avoids waiting for a message
        // first.
        if (d.ended) break;
        WindowMessage peek;
        // Waits only with an empty queue, since a message may have come in during the host's
        // calls. Half a blink, 250 ms, is short enough not to miss a caret phase.
        if (!window->PeekMessage(peek, false)) window->WaitMessage(CARET_BLINK_MS / 2);
    }
    return d.result;
}

intptr_t RunDialogById(int templateId, DialogProc proc, void* user)
{
    const DialogTemplate* t = FindDialogTemplate(templateId);
    // An unknown number gives -1, the same answer as a dialog broken off by the end of the
    // program.
    if (!t) return -1;
    return RunDialog(*t, proc, user);
}

// --- Message boxes -------------------------------------------------------------------------

namespace {

// Escape and the close box send DLG_IDCANCEL, so even a box with just an OK button can answer 0.
bool MessageDialogProc(Dialog& d, DialogMessage message, int id, int)
{
    if (message != DLG_COMMAND) return false;
    if (id == DLG_IDOK) d.End(1);
    if (id == DLG_IDCANCEL) d.End(0);
    return true;
}

// Rounds up so that the box is not narrower than its text: 150 pixels give 605 / 6 = 100 units,
// 151 give 101.
int PixelsToUnitsX(int px)
{
    return (px * 4 + 5) / 6;
}
// Also rounded up: 13 pixels are 8 units, 14 are 9. Rounding down could cut off the last line.
int PixelsToUnitsY(int px)
{
    return (px * 8 + 12) / 13;
}

} // namespace

// Builds a template sized to the text and runs it like any other dialog. The answer is 1 for OK or
// Yes, 0 for No, Escape or the close box, and -1 when the program is ending or there is no window.
intptr_t RunMessageDialog(const char* caption, const char* text, bool yesNo)
{
    const char* body = text ? text : "";
    int textW = 0, textH = 0;
    if (EnsureFont()) FontMeasureText(body, std::strlen(body), 460, FONT_WORD_WRAP, &textW, &textH);
    // These minimums leave room for the buttons under a short text, and give the box a usable size
    // when the font could not be opened and nothing was measured.
    textW = std::max(textW, 150);
    textH = std::max(textH, ROW_H);
    DialogTemplate t;
    t.id = -1;
    t.caption = caption ? caption : "";
    t.flags = DLGF_CLOSEBOX;
    // The extra units leave slack for rounding when Dialog turns them back into pixels; without it
    // a line could wrap earlier than measured.
    const int textUnitsW = PixelsToUnitsX(textW) + 2;
    const int textUnitsH = PixelsToUnitsY(textH) + 1;
    t.w = textUnitsW + 16;
    // The 34 units are 8 above the text, 6 between text and button, 14 for the button and 6 below
    // it.
    t.h = textUnitsH + 34;
    DialogControlTemplate s;
    s.kind = DLGC_STATIC;
    s.text = body;
    s.x = 8;
    s.y = 8;
    s.w = textUnitsW;
    s.h = textUnitsH;
    t.controls.push_back(s);
    const int buttonsW = yesNo ? 50 + 8 + 50 : 50;
    // Centres the buttons as one block: a text of 150 pixels makes the box 118 units wide, so Yes
    // and No, 108 together, start at 5.
    int x = (t.w - buttonsW) / 2;
    DialogControlTemplate ok;
    ok.kind = DLGC_DEFBUTTON;
    ok.id = DLG_IDOK;
    ok.text = yesNo ? "Yes" : "OK";
    ok.x = x;
    ok.y = t.h - 20;
    ok.w = 50;
    ok.h = 14;
    t.controls.push_back(ok);
    if (yesNo) {
        DialogControlTemplate no = ok;
        no.kind = DLGC_BUTTON;
        // No shares its number with Escape and the close box, so all three give the same answer.
        no.id = DLG_IDCANCEL;
        no.text = "No";
        no.x = x + 58;
        t.controls.push_back(no);
    }
    return RunDialog(t, MessageDialogProc, nullptr);
}

// The game's side of the dialog layer: dialogs over the last frame, kept served while they wait.
#include "engine/Dialogs.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/Text.h"
#include "engine/EngineHooks.h"
#include "engine/ScreenState.h"
#include "ground/Alloc.h"
#include "ground/Debug.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Modal.h"
#include "engine/Sound.h"
#include "engine/TextDraw.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"

namespace {

// Connects the platform's dialog layer to the game and runs blocking dialogs on top of it.
// InstallDialogHost fills gDialogHost with the small functions here, which supply the last frame,
// present the composed one and pass idle time, messages and quit requests on to the game. The name
// dialog and the yes/no question both flip to GDI and show the mouse cursor before they run, and
// hide it afterwards only if ShowMouseCursor returned nonzero.
const Surface* LastGameFrame()
{
    return gPrimarySurface;
}

// The composed frame goes into the back buffer, so that a picture taken of the screen
// shows the dialog, and is presented whole; the front buffer keeps the game's frame.
void PresentDialogFrame(const Surface& frame)
{
    // The pixels are taken over as a whole, so width, height and pitch must all agree; otherwise
    // the back buffer stays as it was.
    if (gBackSurface && gBackSurface->width == frame.width &&
        gBackSurface->height == frame.height && gBackSurface->pitch == frame.pitch)
        gBackSurface->pixels = frame.pixels;
    if (gPlatform.display && gPlatform.display->IsOpen()) gPlatform.display->Present(frame, {});
}

void DialogPass()
{
    gEngineHooks.mainLoopPassDone();
}

void DialogIdle()
{
    UpdateMusic();
}

void DialogOther(const WindowMessage& m)
{
    gEngineHooks.mainWndProc(m);
}

bool DialogClosing()
{
    return gEngineHooks.requestQuit(__LINE__, __FILE__);
}

bool DialogPrintable(uint8_t byte)
{
    return IsPrintableByte(byte);
}

void DebugBox(const char* caption, const char* text)
{
    RunMessageDialog(caption, text, false);
}

} // namespace

void InstallDialogHost()
{
    gDialogHost.lastFrame = LastGameFrame;
    gDialogHost.present = PresentDialogFrame;
    gDialogHost.pass = DialogPass;
    gDialogHost.idle = DialogIdle;
    gDialogHost.other = DialogOther;
    gDialogHost.closing = DialogClosing;
    gDialogHost.printable = DialogPrintable;
}

void ShowDebugMessageBoxes(bool on)
{
    gDebugMessageBox = on ? DebugBox : nullptr;
}

void RemoveDialogHost()
{
    gDialogHost = {};
    // Cleared with the host, since DebugBox would otherwise still open dialogs without these
    // callbacks.
    gDebugMessageBox = nullptr;
}

// --- Dialog 122 ----------------------------------------------------------------------------

namespace {

constexpr int ID_NAME_EDIT = 1138;
constexpr int ID_NAME_OK = 1139;
constexpr int ID_NAME_CANCEL = 1136;

// Carries the result out of the dialog procedure through Dialog::user; text stays null unless OK
// was pressed and the allocation succeeded.
struct TextInputState {
    char* text = nullptr;
};

bool TextInputDlgProc(Dialog& d, DialogMessage message, int id, int)
{
    auto* state = static_cast<TextInputState*>(d.user);
    if (message == DLG_INIT) {
        gModalBaseMode = gLastGameMode;
        d.SetFocus(ID_NAME_EDIT);
        return true;
    }
    if (id == ID_NAME_OK) {
        const std::string typed = d.Text(ID_NAME_EDIT);
        // One byte more for the terminator: "abc" takes 4 bytes, and the copy below moves the same
        // 4. An empty entry still yields a one-byte string, so it differs from a cancel.
        state->text = static_cast<char*>(GAME_CALLOC(uint32_t(typed.size() + 1), 1));
        if (!state->text)
            DebugPrintf("could not allocate memory for string");
        else
            std::memcpy(state->text, typed.c_str(), typed.size() + 1);
        d.End(1);
        return true;
    }
    // Esc and the close box are the Cancel button's.
    if (id == ID_NAME_CANCEL || id == DLG_IDCANCEL) {
        d.End(0);
        return true;
    }
    return false;
}

} // namespace

// The dialog's own result is not used: null stands for a cancel and for a failed allocation alike.
// The caller owns the returned text.
char* TextInputDialog()
{
    TextInputState state;
    FlipToGDI();
    const uint8_t shown = ShowMouseCursor();
    RunDialogById(122, TextInputDlgProc, &state);
    if (shown) HideMouseCursor();
    return state.text;
}

// Gives 1 for yes and 0 for any other answer. Without a window it gives 1 at once, so a run with
// no display is not held up. A null format asks with an empty text, and a long question is cut to
// 1023 characters.
uint8_t AskDebugYesNo(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    if (format)
        std::vsnprintf(text, sizeof text, format, args);
    else
        text[0] = 0;
    va_end(args);
    if (!gPlatform.window) return 1; // no box to ask in
    FlipToGDI();
    const uint8_t shown = ShowMouseCursor();
    const intptr_t answer = RunMessageDialog("Debug Message", text, true);
    if (shown) HideMouseCursor();
    return answer == 1 ? 1 : 0;
}

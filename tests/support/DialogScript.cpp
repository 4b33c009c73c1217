/*
 * Feeds a test's queued steps to dialogs through the null platform's window. The constructor puts
 * its own platform services, dialog host and main loop hook in place; the destructor undoes this
 * in reverse. Calls such as Type and Click store closures, which OnPass runs later, when the hook
 * fires and the window's queue is empty. One file pointer holds the current script, so a second
 * object would take the hook's calls from the first.
 */
#include "support/DialogScript.h"

#include "engine/Dialogs.h"
#include "engine/EngineHooks.h"
#include "platform/Dialog.h"
#include "shell/Kolvar97.h"
#include "support/ScreenPng.h"

namespace {
DialogScript* gScript = nullptr;
}

DialogScript::DialogScript() : m_platform(std::make_unique<NullPlatform>())
{
    m_saved = gPlatform;
    SetPlatformServices(m_platform->Services());
    InstallDialogHost();
    m_savedHook = gEngineHooks.mainLoopPassDone;
    gEngineHooks.mainLoopPassDone = PassHook;
    gScript = this;
}

DialogScript::~DialogScript()
{
    // Cleared first, so PassHook does nothing from here on. The saved services go back before
    // m_platform is freed, which happens after this body.
    gScript = nullptr;
    gEngineHooks.mainLoopPassDone = m_savedHook;
    RemoveDialogHost();
    SetPlatformServices(m_saved);
}

void DialogScript::PassHook()
{
    if (gScript) gScript->OnPass();
}

void DialogScript::OnPass()
{
    NullWindowSystem& window = m_platform->window;
    // A step that queues input ends the loop; one that queues none, such as Do or Wait, lets the
    // next run in the same pass.
    while (window.queue.empty() && m_next < m_steps.size())
        m_steps[m_next++]();
    if (!window.queue.empty() || DialogDepth() == 0) return;
    // Out of script with a dialog waiting: Esc, and in the end the window closes.
    if (++m_unanswered > 20) {
        // Unanswered passes 1 to 20 send Esc, the 21st and later ones close the window. The count
        // is not reset between dialogs.
        WindowMessage destroy;
        destroy.type = WM_DESTROY;
        window.Push(destroy);
    } else {
        window.PushKey(KEY_ESCAPE);
    }
}

DialogScript& DialogScript::Type(const std::string& text)
{
    m_steps.push_back([this, text] { m_platform->window.PushText(text.c_str()); });
    return *this;
}

DialogScript& DialogScript::Key(int32_t key, uint16_t mods)
{
    m_steps.push_back([this, key, mods] { m_platform->window.PushKey(key, mods); });
    return *this;
}

DialogScript& DialogScript::Click(int x, int y)
{
    m_steps.push_back([this, x, y] { m_platform->window.PushClick(x, y); });
    return *this;
}

DialogScript& DialogScript::Press(int x, int y)
{
    m_steps.push_back([this, x, y] {
        m_platform->window.PushMouseMove(x, y);
        WindowMessage m;
        m.type = WM_LEFT_DOWN;
        m.x = int16_t(x);
        m.y = int16_t(y);
        m_platform->window.Push(m);
    });
    return *this;
}

DialogScript& DialogScript::Release(int x, int y)
{
    m_steps.push_back([this, x, y] {
        WindowMessage m;
        m.type = WM_LEFT_UP;
        m.x = int16_t(x);
        m.y = int16_t(y);
        m_platform->window.Push(m);
    });
    return *this;
}

DialogScript& DialogScript::Do(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

DialogScript& DialogScript::Capture(const std::string& folder, const std::string& name)
{
    m_steps.push_back([this, folder, name] {
        const std::string path = ArtefactFolder(folder) + name + ".png";
        if (WriteSurfacePng(&DialogFrame(), path)) m_captures.push_back(path);
    });
    return *this;
}

DialogScript& DialogScript::AnswerFileBox(const std::string& gamePath)
{
    // Two steps, so Enter is queued after the program has taken the whole path.
    Type(gamePath);
    return Key(KEY_RETURN);
}

DialogScript& DialogScript::Wait(uint32_t ms)
{
    m_steps.push_back([this, ms] { m_platform->clock.Advance(ms); });
    return *this;
}

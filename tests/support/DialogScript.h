// Scripted input for dialogs that a test opens without running the whole program:
// the null platform (unless one is set already), the game's dialog host, and a
// script of steps fed to the dialog loop whenever it waits. A dialog still open when
// the script has run out gets Esc, and after that the window closes, so no test can
// hang on a dialog. Tests only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/null/NullPlatform.h"

class DialogScript {
  public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& Type(const std::string& cp1252);
    DialogScript& Key(int32_t key, uint16_t mods = 0);
    // A press and release at a screen point; a press alone; a release alone.
    DialogScript& Click(int x, int y);
    DialogScript& Press(int x, int y);
    DialogScript& Release(int x, int y);
    // Code run when the step is reached (checks of a dialog's state through Open()).
    DialogScript& Do(std::function<void()> step);
    // Keeps the dialog frame as <folder>/<name>.png.
    DialogScript& Capture(const std::string& folder, const std::string& name);
    // The answer of a file box: the path typed into its name field, then Enter.
    DialogScript& AnswerFileBox(const std::string& gamePath);
    // Lets the manual clock move by ms with no input.
    DialogScript& Wait(uint32_t ms);

    NullPlatform& platform() { return *m_platform; }
    // How often the script had run out while a dialog waited.
    int unanswered() const { return m_unanswered; }
    bool finished() const { return m_next >= m_steps.size(); }
    const std::vector<std::string>& captures() const { return m_captures; }

  private:
    static void PassHook();
    void OnPass();
    std::unique_ptr<NullPlatform> m_platform;
    PlatformServices m_saved;
    void (*m_savedHook)() = nullptr;
    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
    int m_unanswered = 0;
    std::vector<std::string> m_captures;
};

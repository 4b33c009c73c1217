// The SDL platform set over SDL's dummy video driver, for the tests of the SDL backend
// and of the engine's frames presented through it.
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/sdl/SdlVideo.h"

// One SDL set over the dummy driver, made once for the suite: the window layer has
// the one window, the display presents into it.
class SdlDummy : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        set = new PlatformSet(CreateSdlPlatformSet());
        created = set->window->Create("Varnholt", 800, 600);
    }
    static void TearDownTestSuite()
    {
        if (set) {
            set->display->Close();
            set->window->Destroy();
        }
        delete set;
        set = nullptr;
        SDL_Quit();
    }
    void SetUp() override
    {
        ASSERT_TRUE(created) << SDL_GetError();
        SetPlatformServices(set->Services());
        // Twice the frame, where every frame pixel is a block of window pixels; a test
        // of another scale sets its own.
        UseWindowSize(1600, 1200);
        Drain();
    }
    // The dummy driver's desktop is 1024 × 768; a window out of full screen takes the
    // size a test needs.
    static void UseWindowSize(int w, int h)
    {
        SDL_Window* window = SdlMainWindow();
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, w, h);
        SDL_PumpEvents();
    }
    void TearDown() override { SetPlatformServices({}); }

    static void Drain()
    {
        WindowMessage m;
        while (set->window->PeekMessage(m, true)) {
        }
    }
    // The next message of one of the kinds the test looks at, skipping others the
    // driver may add (focus, exposure).
    static bool Next(WindowMessage& m)
    {
        while (set->window->PeekMessage(m, true))
            if (m.type != WM_ACTIVATE || expectActivate) return true;
        return false;
    }

    static inline PlatformSet* set = nullptr;
    static inline bool created = false;
    static inline bool expectActivate = false;
};

// The platform set the program runs on: chosen once at start by main (SDL) or by a
// test (null), before anything opens the window or the display.
#pragma once
#include <memory>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Movie.h"
#include "platform/Window.h"

struct PlatformServices {
    WindowSystem* window = nullptr;
    DisplayDevice* display = nullptr;
    Clock* clock = nullptr;
    AudioDevice* audio = nullptr;
    // Null: the program runs without movies.
    MovieSystem* movies = nullptr;
};

// What the game's code calls through. Empty until SetPlatformServices.
extern PlatformServices gPlatform;
void SetPlatformServices(const PlatformServices& services);

// A whole set, owning its layers.
struct PlatformSet {
    std::unique_ptr<WindowSystem> window;
    std::unique_ptr<DisplayDevice> display;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<MovieSystem> movies;
    PlatformServices Services() const
    {
        return {window.get(), display.get(), clock.get(), audio.get(), movies.get()};
    }
};

PlatformSet CreateSdlPlatformSet();  // Src/platform/sdl/
PlatformSet CreateNullPlatformSet(); // Src/platform/null/

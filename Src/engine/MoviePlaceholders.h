// What the game calls in the movie player, which is not built yet, declared by the
// names it will give them: starting the player, playing one movie, and the init of the
// movie modes (30 and 53). The bodies in MoviePlaceholders.cpp are weak, so the
// player's own definitions replace them as soon as it is linked; this file goes then.
#pragma once
#include <cstdint>

// 0 when the movie player started.
uint8_t InitQuickTime();
// Plays the named movie to its end or until a key or a click; 1 when it could not play.
uint8_t PlayMovie(const char* name);
// The init of the movie modes: installs the movie screen's buttons.
void InitMovieScreen();

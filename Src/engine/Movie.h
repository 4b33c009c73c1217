// Full-screen movies from the "cine" folder. A movie plays inside MODE_MOVIE, whose
// window procedure lets the player stop it: a button's release or Esc ends it, F12
// ends the program. Its sound is read first, in slices with the input read between
// them; then the picture keeps the movie's own frame rate by the clock (late pictures
// are dropped, never slowed), centred on (400, 300) over a black screen, and its sound
// takes the music's place; a sound that runs longer than the pictures is heard to its
// end under the last picture. The music paused before a movie
// is not resumed here: the main loop's music step carries on afterwards.
#pragma once
#include <cstdint>

#include "platform/Movie.h"
#include "platform/Window.h"

extern int32_t gQuickTimeReady; // movies can play
extern MovieFile* gMovie;       // the open movie, null none
extern int32_t gMoviePlaying;   // the play loop runs while it is 1

// Readies the movie player: 1 when the platform set has a movie library, else 0 (the
// program then runs without movies).
uint8_t InitQuickTime();
// Plays name from the "cine" folder; always 1. The music is paused first and the
// screen is drawn again afterwards, whether or not the movie could play.
uint8_t PlayMovie(const char* name);
// Plays the movie at a full path inside MODE_MOVIE, then returns to the mode before; 1.
uint8_t PlayMovieFile(const char* path);
// The window procedure of MODE_MOVIE.
int32_t QuickTimeMovieWndProc(const WindowMessage& m);
// The init of MODE_MOVIE: one button over the whole screen with no callbacks, so every
// click reaches the movie's window procedure.
void InitMovieScreen();

// Where a movie of width × height is shown: its box centred on (400, 300), right and
// bottom inclusive.
struct MovieBox {
    int left, top, right, bottom;
};
MovieBox CenteredMovieBox(int width, int height);

// Movie files larger than this are refused unread.
constexpr long long MOVIE_FILE_LIMIT = 256ll * 1024 * 1024;

// What the last movie did, for the tests and the benchmark.
struct MoviePlayStats {
    bool opened = false;
    uint32_t shown = 0, dropped = 0;
    uint32_t firstFrameMs = 0; // clock reading when the first picture was presented
};
extern MoviePlayStats gLastMovieStats;

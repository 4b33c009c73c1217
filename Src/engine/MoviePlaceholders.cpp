// Stand-ins for the movie player (see the header). Each is weak, so the real player's
// definition takes its place once linked.
#include "engine/MoviePlaceholders.h"

#include "engine/Gui.h"
#include "engine/Sound.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER uint8_t InitQuickTime()
{
    return 0;
}

// Without a movie player a movie is skipped: the music pauses and the screen is
// drawn again, as when the movie cannot be opened.
PLACEHOLDER uint8_t PlayMovie(const char*)
{
    PauseMusic();
    InvalidateScreen(1);
    return 1;
}

// Nothing is installed: with no movie playing, the mode is never entered.
PLACEHOLDER void InitMovieScreen() {}

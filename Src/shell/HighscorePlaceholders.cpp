// Stand-ins for the dossier module, which keeps the players' dossiers: until it is
// linked every dossier is empty. Weak, so the real definition takes its place.
#include "shell/HighscorePlaceholders.h"

#include <cstring>

#include "shell/Highscore.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER void CopyPlayerDossier(int, uint8_t* out)
{
    std::memset(out, 0, DOSSIER_RECORD_BYTES);
}

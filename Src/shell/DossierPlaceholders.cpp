// Stand-in for the high-score table's dossier copies: without the table there is none.
#include "shell/DossierPlaceholders.h"

#define PLACEHOLDER __attribute__((weak))

PLACEHOLDER DossierRecord* HighScoreDossier(int)
{
    return nullptr;
}

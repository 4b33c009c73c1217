// A program of every layer installs them all as the game's start-up does.
#include "main/Layers.h"
#include "support/EditorsRest.h"
#include "support/TestLayers.h"

void InstallTestLayers()
{
    InstallLayers();
    FillEditorsRest();
}

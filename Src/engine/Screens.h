// Kept for the files of the lower layers that still include it: the shell's names they
// call, now declared by the shell's own headers, and the engine's pointer state and
// shape sets. No engine file includes it.
#pragma once

#include "engine/InterfaceShapes.h"
#include "gamefile/Savegame.h"
#include "engine/ScreenState.h"
#include "shell/Deploy.h"
#include "shell/Forces.h"
#include "shell/Highscore.h"
#include "shell/Init.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Mapclick.h"
#include "shell/Settings.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"

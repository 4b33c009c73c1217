// The layers a test program of the screens installs before any test runs, as the game
// does at start-up: those of the program's own layer and the layers below it. Each such
// program links exactly one TestLayers*.cpp, which defines this.
#pragma once

void InstallTestLayers();

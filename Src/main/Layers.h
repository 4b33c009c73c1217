// What each upper layer hands the layers below it, installed once at start-up: the
// screens' rows of the game-mode and key tables, the listeners of the rules' events and
// the hooks a lower layer calls where it must reach up. The game calls it before
// anything else runs, and so does every test program.
#pragma once

void InstallLayers();

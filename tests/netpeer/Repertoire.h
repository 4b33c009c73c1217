// The rest of what a player can do, played once by the copy on turn so that every action
// the network carries goes over the real link: purchase, placing, picking up, selling,
// boarding and leaving a transport, a change of mount, replacements, a unit disbanded,
// a move taken back, a capture trigger, a bridge blown and every kind of air mission
// (with hidden air defence firing at one of them).
#pragma once
#include <cstdint>

// The same changes to the loaded scenario on both copies, before anything is played:
// prestige and air points to spend, trigger hexes wherever the enemy holds, one unit
// worn down, and enemy air defence for the strike to find and for a transport to meet.
void PrepareRepertoire();

// Plays the repertoire for the player on turn; after each action close() hands the
// point over (false ends it). note() reports an action that found no chance to be done.
bool PlayRepertoire(bool (*close)(), void (*note)(const char* what));

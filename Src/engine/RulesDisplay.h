// The display's listener of the rules' events: the prints, waits, redraws and sounds
// with which the player sees what the rules did.
#pragma once

class DisplayEvents;

DisplayEvents& DisplayRulesListener();

// The losses and suppression a combat slot took, in its side's read-out with its flag.
void ShowCombatSlotStrength(int slot);

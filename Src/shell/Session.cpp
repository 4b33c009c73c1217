/*
 * Defines the shared session variables once; all start at zero, meaning no session kept or lost
 * and no players counted.
 */
#include "shell/Session.h"

uint8_t gKeepNetSession = 0;
uint8_t gSessionLost = 0;
uint8_t gNumPlayersInGame = 0;

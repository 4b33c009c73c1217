// The pointer, the frame clock and the map display's switches.
#include "engine/ScreenState.h"

int32_t gMouseX = 0, gMouseY = 0;
int32_t gMouseButtonDown = 0, gRightButtonDown = 0;
uint32_t gFrameTime = 0;
uint8_t gAppActive = 0;

uint8_t gUnitLabelStyle = 0;
uint8_t gHideUnits = 0;
uint8_t gAttackPredictionShown = 0;

int32_t gChatWindowOpen = 0;
uint8_t gChatBlink = 0;

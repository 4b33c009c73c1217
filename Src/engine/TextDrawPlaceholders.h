// What text drawing calls in modules that are not built yet, declared by the names
// and forms those modules will give them: the chat
// window (chat and game room) and the interface
// shape sets (start-up). The stand-ins in TextDrawPlaceholders.cpp are weak, so each
// module's own definition replaces its stand-in as soon as it is linked; this header
// goes once they all are.
#pragma once
#include <cstdint>

struct ShapeSet;

// BlitChatWindow copies the chat window to the screen.
void BlitChatWindow();

// Interface shape sets, loaded at start-up and named after their files.
extern ShapeSet gShapesPurchase;
extern ShapeSet gShapesDossier;
extern ShapeSet gShapesLoadsave;
extern ShapeSet gShapesOldescen;
extern ShapeSet gShapesBrief;
extern ShapeSet gShapesCareer;
extern ShapeSet gShapesOldneqp;
extern ShapeSet gShapesStart;
extern ShapeSet gShapesMgScen;
extern ShapeSet gShapesAirset;
extern ShapeSet gShapesGamefunc;

// The interface shape sets.
#include "engine/InterfaceShapes.h"

#include "engine/Shape.h"

// Holds the one shared instance of each interface picture set; drawing code takes their addresses,
// so they must outlive every screen.
ShapeSet gShapesButton2;
ShapeSet gShapesStart;
ShapeSet gShapesMouse;
ShapeSet gShapesFire;
ShapeSet gShapesExplode;
ShapeSet gShapesHex;
ShapeSet gShapesOlduInfo;
ShapeSet gShapesPurchase;
ShapeSet gShapesFlags1;
ShapeSet gShapesBrief;
ShapeSet gShapesDossier;
ShapeSet gShapesOldneqp;
ShapeSet gShapesCareer;
ShapeSet gShapesLoadsave;
ShapeSet gShapesDialog;
ShapeSet gShapesOldescen;
ShapeSet gShapesMgScen;
ShapeSet gShapesInfoicn2;
ShapeSet gShapesMainbar;
ShapeSet gShapesAudio;
ShapeSet gShapesAirset;
ShapeSet gShapesGamefunc;
ShapeSet gShapesAirslct;
ShapeSet gShapesInspunit;
ShapeSet gShapesDeploy;
ShapeSet gShapesVicflags;
ShapeSet gShapesLeaders;
// Strength badges, 66 per player in three kinds of 22: player 1's strength 5, unable to act, is 66
// + 5 + 22 = 93.
ShapeSet gShapesStrngm;
ShapeSet gShapesEdplshdn;
ShapeSet gShapesScendesc;
ShapeSet gShapesEdbutton;

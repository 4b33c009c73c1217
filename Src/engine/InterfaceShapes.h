// The interface shape sets, named after their files: start-up loads them (the shell's
// Init) and the screens, the buttons and the map drawing draw from them.
#pragma once

struct ShapeSet;

extern ShapeSet gShapesButton2;
extern ShapeSet gShapesStart;
extern ShapeSet gShapesMouse;
extern ShapeSet gShapesFire;
extern ShapeSet gShapesExplode;
extern ShapeSet gShapesHex;
extern ShapeSet gShapesOlduInfo;
extern ShapeSet gShapesPurchase;
extern ShapeSet gShapesFlags1;
extern ShapeSet gShapesBrief;
extern ShapeSet gShapesDossier;
extern ShapeSet gShapesOldneqp;
extern ShapeSet gShapesCareer;
extern ShapeSet gShapesLoadsave;
extern ShapeSet gShapesDialog;
extern ShapeSet gShapesOldescen;
extern ShapeSet gShapesMgScen;
extern ShapeSet gShapesInfoicn2;
extern ShapeSet gShapesMainbar;
extern ShapeSet gShapesAudio;
extern ShapeSet gShapesAirset;
extern ShapeSet gShapesGamefunc;
extern ShapeSet gShapesAirslct;
extern ShapeSet gShapesInspunit;
extern ShapeSet gShapesDeploy;
extern ShapeSet gShapesVicflags;
extern ShapeSet gShapesLeaders;
extern ShapeSet gShapesStrngm;
extern ShapeSet gShapesEdplshdn;
extern ShapeSet gShapesScendesc;
extern ShapeSet gShapesEdbutton;
// Drawing of the map objects and the combat animations. Resting objects are drawn onto
// the map surface (the map view's blit shows them); moving ones, listed in the ten
// animation slots, are drawn into the viewport of the back buffer on every frame, the
// map under their last place put back from the map surface first. This module decides
// what the viewer may see of each unit, draws unit counters with their badges and the
// effects, runs the firing and explosion animations, shows the unit label and the
// combat preview, and draws the unit boxes of the roster lists.
//
// All of it runs on the main thread.
#pragma once
#include <cstdint>

struct EquipRecord;
struct HotspotRecord;
struct UnitRecord;

// Strength badges, leader stars and can-fire markers are drawn on the counters.
extern uint8_t gShowUnitMarkers;

// Puts back the map under the objects (unless noRestore), runs the shading with shade,
// saves the areas again and draws every visible resting object onto the map surface.
void DrawMapObjects(int noRestore, int shade);
// One resting unit or effect onto the map surface.
void DrawUnitObject(int object);
void DrawSpriteObject(int object);

// The moving objects of the ten slots into the viewport, then the chat window.
void DrawAnimationLayer();
// The map under the object's last rectangle in this buffer back onto the back buffer.
void RestoreUnderAnimatedObject(int object);
// x and y are relative to the viewport: a unit's hot spot, an effect's corner.
void DrawAnimatedUnit(int x, int y, int object);
void DrawAnimatedSprite(int x, int y, int object);

// The combat animations of the unit that object stands for.
void AnimateFiring(int object);
void AnimateExplosion(int object);

// The unit's name, equipment and ammunition: in the bottom bar (inPanel, or with the
// label style set to the panel) or as the floating label over the hex under the mouse.
void ShowUnitLabel(UnitRecord* unit, bool inPanel);
// The floating label of the unit with the predicted losses and kills under it.
void ShowCombatPrediction(const UnitRecord* unit, int losses, int kills);

// A unit's box in a roster list, drawn at the button's corner in its state.
void DrawUnitRosterBox(const UnitRecord* unit, const HotspotRecord* button);
// The unit picture and the level badge of a roster box; grade 1 and 2 pick other badges.
void DrawUnitBadges(const HotspotRecord* button, const EquipRecord* equipment, int level,
                    int grade);

// Images of the roster and badge pictures in "infoicn2.s16".
constexpr int ROSTER_BOX_INACTIVE = 33;
constexpr int ROSTER_BOX_NORMAL = 56;
constexpr int ROSTER_BOX_SELECTED = 79;
constexpr int ROSTER_LEADER_STAR = 7;
// The icon of attachment 1..9; 0 for none or a code outside the table.
int AttachmentIcon(int attachment);
// The level badge of a level (0..6, higher shows as 6) and grade (0, 1 or 2).
int LevelBadgeImage(int level, int grade);

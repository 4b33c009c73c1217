// The editors' pictures: the faces of the button columns that the editor menu, the map
// editor and the hex data screen lay over the map ("edbutton.s16"), and the scenario
// editor's tab pictures of "mg_scen.s16". Each face is a parchment glyph on the raised
// olive-steel button of the main bar, so the columns read as one family with it.
#include <cmath>
#include <functional>
#include <string>

#include "InterfaceArt.h"

namespace {

constexpr int FACES = 24;  // normal 0..23, pressed 24..47, greyed 48..71
constexpr int FACE = 23;   // 23 x 23: the map editor's column is 23 pixels wide
constexpr float C = 11.5f; // the face's centre
constexpr int TAB = 26;

void Poly(Mask& m, std::initializer_list<Pt> pts)
{
    MaskPolygon(m, std::span<const Pt>(pts.begin(), pts.size()));
}

void Polyline(Mask& m, std::initializer_list<Pt> pts, float width)
{
    const Pt* prev = nullptr;
    for (const Pt& p : pts) {
        if (prev) MaskLine(m, *prev, p, width);
        MaskEllipse(m, p.x, p.y, width / 2, width / 2);
        prev = &p;
    }
}

// A flat-topped hex of radius r (centre to corner) round (cx, cy), solid or as an outline.
void Hex(Mask& m, float cx, float cy, float r, float outline = 0.0f)
{
    Pt p[6];
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 1.0471976f;
        p[i] = {cx + r * std::cos(a), cy + r * 0.86f * std::sin(a)};
    }
    if (outline <= 0.0f) {
        MaskPolygon(m, p);
        return;
    }
    for (int i = 0; i < 6; ++i)
        MaskLine(m, p[i], p[(i + 1) % 6], outline);
}

void Cross(Mask& m, float cx, float cy, float r, float width)
{
    MaskLine(m, {cx - r, cy - r}, {cx + r, cy + r}, width);
    MaskLine(m, {cx - r, cy + r}, {cx + r, cy - r}, width);
}

void Pennant(Mask& m, float x, float y, float h)
{
    MaskRect(m, x, y, 1.6f, h);
    Poly(m, {{x + 1.6f, y}, {x + 9.0f, y + 3.0f}, {x + 1.6f, y + 6.0f}});
}

// --- The glyphs, by face ----------------------------------------------------------------

void GlyphEditorMenu(Mask& m) // a pencil over a hex: the editors
{
    Hex(m, 10.0f, 12.5f, 7.0f, 1.4f);
    MaskLine(m, {9.0f, 15.0f}, {17.5f, 6.5f}, 3.6f);
    Poly(m, {{7.2f, 14.2f}, {9.8f, 16.8f}, {5.6f, 18.4f}});
}
void GlyphMapEditor(Mask& m) // a brush painting a hex
{
    Hex(m, 9.0f, 13.5f, 6.5f);
    Mask hole(m.width, m.height);
    Hex(hole, 9.0f, 13.5f, 4.2f);
    MaskSubtract(m, hole);
    MaskRect(m, 6.2f, 12.6f, 5.6f, 1.8f);
    MaskLine(m, {13.5f, 9.5f}, {19.5f, 3.5f}, 2.0f);
    Poly(m, {{11.0f, 10.0f}, {13.0f, 8.0f}, {15.0f, 10.0f}, {11.5f, 13.5f}});
}
void GlyphHexData(Mask& m) // a hex with a label tag
{
    Hex(m, 10.0f, 12.0f, 7.5f, 1.4f);
    MaskEllipse(m, 10.0f, 8.6f, 1.4f, 1.4f);
    MaskRect(m, 9.2f, 10.8f, 1.7f, 5.6f);
    Poly(m, {{15.0f, 15.5f}, {20.5f, 15.5f}, {20.5f, 20.5f}, {15.0f, 20.5f}, {13.0f, 18.0f}});
}
void GlyphImportEquipment(Mask& m) // a tank and the arrow into the catalogue
{
    Poly(m, {{3.0f, 15.0f}, {16.0f, 15.0f}, {17.5f, 18.5f}, {1.5f, 18.5f}});
    MaskRect(m, 5.0f, 11.5f, 8.0f, 3.0f);
    MaskRect(m, 12.5f, 12.3f, 7.5f, 1.3f);
    MaskLine(m, {16.5f, 3.0f}, {16.5f, 8.0f}, 1.8f);
    Poly(m, {{13.5f, 7.0f}, {19.5f, 7.0f}, {16.5f, 10.5f}});
}
void GlyphCampaignScript(Mask& m) // a rolled script with lines
{
    MaskRect(m, 5.0f, 4.0f, 12.0f, 15.0f);
    Mask lines(m.width, m.height);
    for (float y : {7.5f, 10.5f, 13.5f})
        MaskRect(lines, 7.0f, y, 8.0f, 1.2f);
    MaskSubtract(m, lines);
    MaskEllipse(m, 5.0f, 19.0f, 2.2f, 2.2f);
    MaskEllipse(m, 17.0f, 4.0f, 2.2f, 2.2f);
}
void GlyphSave(Mask& m) // a disk
{
    Poly(m, {{4.0f, 4.0f}, {16.5f, 4.0f}, {19.0f, 6.5f}, {19.0f, 19.0f}, {4.0f, 19.0f}});
    Mask cut(m.width, m.height);
    MaskRect(cut, 7.0f, 4.0f, 8.0f, 5.0f);
    MaskRect(cut, 7.0f, 12.0f, 9.0f, 5.5f);
    MaskSubtract(m, cut);
    MaskRect(m, 12.0f, 5.0f, 2.0f, 3.0f);
}
void GlyphPlay(Mask& m) // start play: a pointer to the right
{
    Poly(m, {{7.0f, 4.5f}, {18.5f, C}, {7.0f, 18.5f}});
}
void GlyphTerrain(Mask& m) // three hexes of the palette
{
    Hex(m, 7.0f, 8.0f, 4.3f);
    Hex(m, 15.5f, 8.0f, 4.3f, 1.2f);
    Hex(m, 11.3f, 15.8f, 4.3f);
}
void GlyphLoad(Mask& m) // an open folder
{
    Poly(m,
         {{3.0f, 6.0f}, {8.0f, 6.0f}, {9.5f, 7.8f}, {17.0f, 7.8f}, {17.0f, 10.0f}, {3.0f, 10.0f}});
    Poly(m, {{3.0f, 11.0f}, {20.0f, 11.0f}, {17.5f, 18.5f}, {3.0f, 18.5f}});
}
void GlyphMapPicture(Mask& m) // a framed picture with hills
{
    MaskRect(m, 3.0f, 4.5f, 17.0f, 14.0f);
    Mask in(m.width, m.height);
    MaskRect(in, 4.8f, 6.3f, 13.4f, 10.4f);
    MaskSubtract(m, in);
    Poly(m, {{4.8f, 16.7f}, {9.5f, 10.0f}, {12.5f, 13.5f}, {14.5f, 11.5f}, {18.2f, 16.7f}});
    MaskEllipse(m, 15.0f, 8.8f, 1.4f, 1.4f);
}
void GlyphLabels(Mask& m) // a name tag: "Ab" on a label
{
    Poly(m, {{2.5f, 7.0f}, {17.0f, 7.0f}, {21.0f, C}, {17.0f, 16.0f}, {2.5f, 16.0f}});
    Mask text(m.width, m.height);
    MaskText(text, 5, 8, "Ab");
    MaskSubtract(m, text);
}
void Road(Mask& m)
{
    Polyline(m, {{3.0f, 19.0f}, {8.0f, 13.0f}, {14.0f, 11.0f}, {20.0f, 4.0f}}, 3.2f);
}
void GlyphClearRoads(Mask& m) // a road struck out
{
    Road(m);
    Mask gap(m.width, m.height);
    Cross(gap, 14.5f, 15.0f, 4.5f, 4.2f);
    MaskSubtract(m, gap);
    Cross(m, 14.5f, 15.0f, 3.8f, 1.8f);
}
void GlyphFill(Mask& m) // a bucket pouring
{
    Poly(m, {{4.0f, 8.0f}, {14.0f, 8.0f}, {12.5f, 19.0f}, {5.5f, 19.0f}});
    MaskRing(m, 9.0f, 8.0f, 5.0f, 3.8f);
    Poly(m, {{14.0f, 8.0f}, {18.5f, 10.0f}, {19.5f, 17.0f}, {17.5f, 17.0f}, {17.0f, 11.5f}});
    MaskEllipse(m, 18.5f, 19.3f, 1.5f, 1.5f);
}
void GlyphRoadMode(Mask& m) // a road between two hex centres
{
    Road(m);
    MaskEllipse(m, 3.5f, 18.5f, 2.3f, 2.3f);
    MaskEllipse(m, 19.5f, 4.5f, 2.3f, 2.3f);
}
void GlyphBack(Mask& m) // back: an arrow to the left
{
    Poly(m, {{3.5f, C},
             {10.5f, 4.5f},
             {10.5f, 9.0f},
             {19.5f, 9.0f},
             {19.5f, 14.0f},
             {10.5f, 14.0f},
             {10.5f, 18.5f}});
}
void GlyphScenarioDialog(Mask& m) // a form with fields and a tick
{
    MaskRect(m, 4.0f, 3.5f, 15.0f, 16.0f);
    Mask cut(m.width, m.height);
    for (float y : {6.0f, 10.0f, 14.0f})
        MaskRect(cut, 10.0f, y, 7.0f, 2.0f);
    for (float y : {6.0f, 10.0f})
        MaskRect(cut, 6.0f, y, 2.5f, 2.0f);
    MaskSubtract(m, cut);
}
void GlyphDeployHexes(Mask& m) // hexes marked for deployment
{
    Hex(m, 7.5f, 8.0f, 4.5f, 1.2f);
    Hex(m, 15.5f, 12.5f, 4.5f, 1.2f);
    Hex(m, 7.5f, 17.0f, 4.5f, 1.2f);
    MaskEllipse(m, 7.5f, 8.0f, 1.8f, 1.8f);
    MaskEllipse(m, 15.5f, 12.5f, 1.8f, 1.8f);
    MaskEllipse(m, 7.5f, 17.0f, 1.8f, 1.8f);
}
void GlyphCreateArmy(Mask& m) // two unit counters and a plus
{
    MaskRect(m, 3.0f, 9.0f, 10.0f, 7.0f);
    MaskRect(m, 6.0f, 13.0f, 10.0f, 7.0f);
    Mask cut(m.width, m.height);
    MaskRect(cut, 7.0f, 14.0f, 8.0f, 5.0f);
    MaskSubtract(m, cut);
    MaskLine(m, {8.0f, 14.5f}, {14.0f, 18.5f}, 1.2f);
    MaskLine(m, {8.0f, 18.5f}, {14.0f, 14.5f}, 1.2f);
    MaskRect(m, 16.0f, 3.0f, 2.0f, 8.0f);
    MaskRect(m, 13.0f, 6.0f, 8.0f, 2.0f);
}
void GlyphDeployment(Mask& m) // a counter lowered onto a hex
{
    Hex(m, C, 16.0f, 7.5f, 1.4f);
    MaskRect(m, 7.5f, 3.0f, 8.0f, 6.0f);
    Poly(m, {{8.5f, 10.0f}, {14.5f, 10.0f}, {C, 13.5f}});
}
void GlyphClearVictory(Mask& m) // a victory pennant struck out
{
    Pennant(m, 6.0f, 3.5f, 15.0f);
    MaskEllipse(m, 6.8f, 19.0f, 3.2f, 1.2f);
    Cross(m, 15.5f, 15.5f, 3.5f, 1.8f);
}
void GlyphClearHexData(Mask& m) // a hex struck out
{
    Hex(m, 10.0f, 10.5f, 7.5f, 1.4f);
    Cross(m, 15.5f, 16.0f, 3.5f, 1.8f);
}

void GlyphOwnership(Mask& m) // a hex with a flag planted on it
{
    Hex(m, C, 15.0f, 6.5f, 1.6f);
    MaskRect(m, 10.0f, 3.0f, 1.6f, 13.0f);
    Poly(m, {{11.6f, 3.0f}, {19.0f, 5.5f}, {11.6f, 8.5f}});
}

void GlyphPrestige(Mask& m) // a stack of coins, one standing beside it
{
    for (int i = 0; i < 3; ++i)
        MaskEllipse(m, 9.0f, 17.0f - 3.5f * float(i), 5.5f, 2.2f);
    MaskRing(m, 16.5f, 9.0f, 4.5f, 3.0f);
    MaskRect(m, 16.0f, 7.0f, 1.2f, 4.0f);
}

void GlyphGrip(Mask& m) // a scroll thumb: three ridges
{
    for (int i = 0; i < 3; ++i)
        MaskRect(m, 6.0f, 7.5f + 3.5f * float(i), 11.0f, 1.6f);
}

const std::function<void(Mask&)> kGlyphs[FACES] = {
    GlyphEditorMenu,     GlyphMapEditor,  GlyphHexData,    GlyphImportEquipment,
    GlyphCampaignScript, GlyphSave,       GlyphPlay,       GlyphTerrain,
    GlyphLoad,           GlyphMapPicture, GlyphLabels,     GlyphClearRoads,
    GlyphFill,           GlyphRoadMode,   GlyphBack,       GlyphScenarioDialog,
    GlyphDeployHexes,    GlyphCreateArmy, GlyphDeployment, GlyphClearVictory,
    GlyphClearHexData,   GlyphOwnership,  GlyphPrestige,   GlyphGrip,
};

// --- The tab pictures -------------------------------------------------------------------

constexpr int TAB_PLAYER_FIRST = 28; // players 1..4, then the four screens

// The player tabs: a pennant in the player's colour with his number.
constexpr Rgb kPlayerColour[4] = {RgbOf(52, 92, 170), RgbOf(176, 48, 40), RgbOf(52, 128, 62),
                                  RgbOf(200, 150, 40)};

void TabList(Mask& m) // the scenario list: rows
{
    for (float y : {6.0f, 11.0f, 16.0f}) {
        MaskRect(m, 5.0f, y, 3.0f, 3.0f);
        MaskRect(m, 10.0f, y + 0.5f, 11.0f, 2.0f);
    }
}
void TabMap(Mask& m) // the map chooser: a folded map
{
    Poly(m, {{4.0f, 6.0f},
             {10.0f, 4.0f},
             {16.0f, 6.5f},
             {22.0f, 4.5f},
             {22.0f, 19.5f},
             {16.0f, 21.5f},
             {10.0f, 19.0f},
             {4.0f, 21.0f}});
    Mask folds(m.width, m.height);
    MaskLine(folds, {10.0f, 4.5f}, {10.0f, 18.5f}, 1.0f);
    MaskLine(folds, {16.0f, 7.0f}, {16.0f, 21.0f}, 1.0f);
    MaskSubtract(m, folds);
}
void TabSettings(Mask& m) // the settings: a gear
{
    MaskRing(m, 13.0f, 13.0f, 7.0f, 3.0f);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.7853982f;
        MaskLine(m, {13.0f + 6.0f * std::cos(a), 13.0f + 6.0f * std::sin(a)},
                 {13.0f + 9.5f * std::cos(a), 13.0f + 9.5f * std::sin(a)}, 2.6f);
    }
}
void TabSides(Mask& m) // the sides: two pennants facing each other
{
    MaskRect(m, 5.0f, 5.0f, 1.6f, 16.0f);
    Poly(m, {{6.6f, 5.0f}, {12.0f, 8.0f}, {6.6f, 11.0f}});
    MaskRect(m, 19.4f, 5.0f, 1.6f, 16.0f);
    Poly(m, {{19.4f, 11.0f}, {14.0f, 14.0f}, {19.4f, 17.0f}});
}

// --- The settings screen's choices (33 x 26) ------------------------------------------------

void Sun(Mask& m, float cx, float cy, float r)
{
    MaskEllipse(m, cx, cy, r, r);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.7853982f;
        MaskLine(m, {cx + (r + 1.5f) * std::cos(a), cy + (r + 1.5f) * std::sin(a)},
                 {cx + (r + 4.0f) * std::cos(a), cy + (r + 4.0f) * std::sin(a)}, 1.4f);
    }
}
void Cloud(Mask& m, float cx, float cy)
{
    MaskEllipse(m, cx - 5.0f, cy + 1.5f, 4.5f, 3.5f);
    MaskEllipse(m, cx + 0.5f, cy - 1.5f, 5.5f, 5.0f);
    MaskEllipse(m, cx + 6.0f, cy + 1.5f, 4.5f, 3.5f);
    MaskRect(m, cx - 5.0f, cy + 1.5f, 11.0f, 3.5f);
}
void Snowflake(Mask& m, float cx, float cy, float r)
{
    for (int i = 0; i < 3; ++i) {
        const float a = float(i) * 1.0471976f + 0.5235988f;
        const float dx = r * std::cos(a), dy = r * std::sin(a);
        MaskLine(m, {cx - dx, cy - dy}, {cx + dx, cy + dy}, 1.5f);
    }
    MaskEllipse(m, cx, cy, 1.6f, 1.6f);
}
void Conifer(Mask& m, float cx, float base, float h)
{
    Poly(m, {{cx, base - h}, {cx + h * 0.38f, base - 2.0f}, {cx - h * 0.38f, base - 2.0f}});
    MaskRect(m, cx - 1.0f, base - 2.5f, 2.0f, 3.0f);
}

void ChoiceDry(Mask& m) // dry ground: cracked earth under the sun
{
    Sun(m, 22.0f, 7.5f, 3.0f);
    MaskRect(m, 4.0f, 15.0f, 25.0f, 7.0f);
    Mask cracks(m.width, m.height);
    Polyline(cracks, {{8.0f, 15.0f}, {10.0f, 18.0f}, {9.0f, 22.0f}}, 1.0f);
    Polyline(cracks, {{17.0f, 15.0f}, {15.5f, 18.5f}, {18.0f, 22.0f}}, 1.0f);
    Polyline(cracks, {{24.0f, 15.0f}, {25.5f, 19.0f}}, 1.0f);
    MaskSubtract(m, cracks);
}
void ChoiceSnow(Mask& m) // snow and wet ground: a flake over sodden earth
{
    Snowflake(m, 16.5f, 9.5f, 6.5f);
    MaskRect(m, 5.0f, 19.0f, 23.0f, 3.0f);
}
void ChoiceFair(Mask& m) // fair weather, and the first turn by day: the sun
{
    Sun(m, 16.5f, 13.0f, 4.5f);
}
void ChoiceCloudy(Mask& m)
{
    Cloud(m, 16.5f, 12.5f);
}
void ChoiceRain(Mask& m)
{
    Cloud(m, 16.5f, 9.0f);
    for (float x : {11.0f, 16.0f, 21.0f})
        MaskLine(m, {x, 16.0f}, {x - 2.0f, 21.5f}, 1.4f);
}
void ChoiceDesert(Mask& m) // dunes under the sun
{
    Sun(m, 23.0f, 7.0f, 2.6f);
    Poly(m, {{3.0f, 21.0f}, {11.0f, 13.0f}, {18.0f, 17.5f}, {23.0f, 14.5f}, {30.0f, 21.0f}});
}
void ChoiceSubtropical(Mask& m) // a palm
{
    Polyline(m, {{15.0f, 22.0f}, {16.0f, 15.0f}, {17.5f, 8.5f}}, 2.0f);
    for (float a : {-2.6f, -2.0f, -1.1f, -0.4f, 0.2f}) {
        const Pt tip{17.5f + 8.0f * std::cos(a), 8.5f + 6.0f * std::sin(a) + 2.5f};
        MaskLine(m, {17.5f, 8.5f}, tip, 2.0f);
    }
}
void ChoiceTemperateWarm(Mask& m) // a broadleaf tree
{
    MaskEllipse(m, 16.5f, 9.5f, 7.0f, 6.0f);
    MaskRect(m, 15.5f, 14.0f, 2.2f, 8.0f);
}
void ChoiceTemperateCool(Mask& m) // two firs
{
    Conifer(m, 12.5f, 22.0f, 16.0f);
    Conifer(m, 21.0f, 22.0f, 12.0f);
}
void ChoiceSubarctic(Mask& m) // a fir under a snowflake
{
    Conifer(m, 11.0f, 22.0f, 14.0f);
    Snowflake(m, 22.5f, 9.0f, 5.0f);
}
void ChoiceNight(Mask& m) // the first turn by night: a crescent moon and a star
{
    MaskEllipse(m, 15.0f, 13.0f, 7.0f, 7.0f);
    Mask cut(m.width, m.height);
    MaskEllipse(cut, 18.5f, 10.5f, 6.0f, 6.0f);
    MaskSubtract(m, cut);
    StarMask(m, 23.5f, 17.5f, 2.8f, 1.2f);
}
void StanceAttack(Mask& m) // the attacker: an arrow driving forward
{
    Poly(m, {{4.0f, 10.0f},
             {13.0f, 10.0f},
             {13.0f, 5.5f},
             {22.0f, 13.0f},
             {13.0f, 20.5f},
             {13.0f, 16.0f},
             {4.0f, 16.0f}});
}
void StanceDefend(Mask& m) // the defender: a shield
{
    Poly(m, {{5.5f, 5.0f}, {20.5f, 5.0f}, {20.5f, 12.0f}, {13.0f, 21.5f}, {5.5f, 12.0f}});
    Mask cut(m.width, m.height);
    MaskRect(cut, 12.2f, 7.0f, 1.6f, 11.0f);
    MaskSubtract(m, cut);
}

void SideEast(Mask& m) // the eastern side: an arrow to the right under an "E"
{
    MaskText(m, 10, 4, "E");
    Poly(m, {{4.0f, 17.0f},
             {16.0f, 17.0f},
             {16.0f, 14.0f},
             {22.5f, 19.0f},
             {16.0f, 24.0f},
             {16.0f, 21.0f},
             {4.0f, 21.0f}});
}
void SideWest(Mask& m) // the western side: an arrow to the left under a "W"
{
    MaskText(m, 9, 4, "W");
    Poly(m, {{22.5f, 17.0f},
             {10.5f, 17.0f},
             {10.5f, 14.0f},
             {4.0f, 19.0f},
             {10.5f, 24.0f},
             {10.5f, 21.0f},
             {22.5f, 21.0f}});
}

void ToolVictory(Mask& m)
{
    Hex(m, 13.0f, 17.0f, 8.5f, 1.4f);
    Pennant(m, 10.0f, 3.0f, 14.0f);
}
void ToolTrigger(Mask& m)
{
    Hex(m, 13.0f, 13.0f, 5.0f);
    MaskRing(m, 13.0f, 13.0f, 11.0f, 9.2f);
    Mask gaps(m.width, m.height);
    for (int i = 0; i < 4; ++i) {
        const float a = 0.7853982f + float(i) * 1.5707963f;
        MaskLine(gaps, {13.0f, 13.0f}, {13.0f + 13.0f * std::cos(a), 13.0f + 13.0f * std::sin(a)},
                 3.0f);
    }
    MaskSubtract(m, gaps);
    Hex(m, 13.0f, 13.0f, 5.0f);
}

ShapeWriterImage FlagSocket(PlainState state)
{
    constexpr int W = 35, H = 28;
    const bool pressed = state == PlainState::PRESSED;
    Canvas c(W, H, UI_PANEL_DARK);
    Gradient(c, 0, 0, W, H, pressed ? RgbScale(UI_GOLD, 0.55f) : RgbOf(24, 29, 21),
             pressed ? RgbScale(UI_GOLD, 0.35f) : RgbOf(38, 44, 33));
    Bevel(c, 0, 0, W, H, 2, false);
    if (pressed) GoldHairline(c, 2, 0.9f);
    Rim(c, UI_BLACK, 0.5f, RgbOf(150, 160, 120), 0.3f);
    if (state == PlainState::INACTIVE)
        for (Rgb& px : c.colour)
            px = RgbScale(RgbGrey(px, 0.85f), 0.62f);
    return CanvasImage(c);
}

} // namespace

bool DrawEditorMgScenImage(int base, PlainState state, ShapeWriterImage& out)
{
    void (*glyph)(Mask&) = nullptr;
    switch (base) {
    case 2: // the hover frames of a choice or flag button, a number box, a budget box
        out = GoldFrameImage(35, 28, 1.0f, 0.5f);
        return true;
    case 4:
        out = GoldFrameImage(41, 27, 1.0f, 0.5f);
        return true;
    case 6:
        out = GoldFrameImage(60, 28, 1.0f, 0.5f);
        return true;
    case 25: // a flag socket of the sides screen: a sunken well the flag sits in
        out = FlagSocket(state);
        return true;
    case 36: // the player editor's victory tool: a gold pennant on a hex
        out = PictureButton(TAB, TAB, ToolVictory, state);
        return true;
    case 37: // its trigger-zone tool: a ring of marks round a hex
        out = PictureButton(TAB, TAB, ToolTrigger, state);
        return true;
    case 39: // the eastern side and the western side
        out = PictureButton(27, 28, SideEast, state);
        return true;
    case 40:
        out = PictureButton(27, 28, SideWest, state);
        return true;
    case 14:
        glyph = ChoiceDry;
        break;
    case 15:
        glyph = ChoiceSnow;
        break;
    case 16:
        glyph = ChoiceFair;
        break;
    case 17:
        glyph = ChoiceCloudy;
        break;
    case 18:
        glyph = ChoiceRain;
        break;
    case 19:
        glyph = ChoiceDesert;
        break;
    case 20:
        glyph = ChoiceSubtropical;
        break;
    case 21:
        glyph = ChoiceTemperateWarm;
        break;
    case 22:
        glyph = ChoiceTemperateCool;
        break;
    case 23:
        glyph = ChoiceSubarctic;
        break;
    case 41:
        glyph = ChoiceNight;
        break;
    case 26:
        out = PictureButton(TAB, TAB, StanceAttack, state);
        return true;
    case 27:
        out = PictureButton(TAB, TAB, StanceDefend, state);
        return true;
    default:
        return false;
    }
    out = PictureButton(33, 26, glyph, state);
    return true;
}

// The settings screen's description box ("scendesc.s16"): a sunken well for the text
// over the whole entry; image 1, the hovered look, gets a gold rim.
ShapeWriterImage DescriptionBox(bool lit)
{
    constexpr int W = 403, H = 142;
    Canvas c(W, H, UI_PANEL_DARK);
    Gradient(c, 0, 0, W, H, RgbOf(20, 25, 18), RgbOf(34, 40, 30));
    Grain(c, 0, 0, W, H, 2.0f, 308);
    Bevel(c, 0, 0, W, H, 2, false);
    GoldHairline(c, 3, lit ? 0.9f : 0.3f);
    Rim(c, UI_BLACK, 0.5f, UI_BLACK, 0.3f);
    return CanvasImage(c);
}

bool DrawEditorButtonsFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    if (std::string(file) == "edplshdn.s16") {
        // The sides screen's column headings, 64 x 18, in the order the screen lays
        // them: count, side, nation, allies, budget, air points.
        static const char* const kHeadings[6] = {"Players", "Side",   "Nation",
                                                 "Allies",  "Budget", "Air points"};
        images.clear();
        for (const char* text : kHeadings) {
            Canvas c(64, 18, UI_BLACK, 0.0f);
            Mask m(64, 18);
            MaskText(m, (64 - TextWidth(text)) / 2, 3, text);
            PaintMask(c, m, UI_BLACK, 0.6f, 1, 1);
            PaintMask(c, m, UI_GOLD);
            images.push_back(CanvasImage(c));
        }
        return true;
    }
    if (std::string(file) == "scendesc.s16") {
        images = {DescriptionBox(false), DescriptionBox(true)};
        return true;
    }
    if (std::string(file) != "edbutton.s16") return false;
    std::vector<ShapeWriterImage> out(FACES * 3);
    for (int i = 0; i < FACES; ++i) {
        out[size_t(i)] = PictureButton(FACE, FACE, kGlyphs[i], PlainState::NORMAL);
        out[size_t(i + FACES)] = PictureButton(FACE, FACE, kGlyphs[i], PlainState::PRESSED);
        out[size_t(i + 2 * FACES)] = PictureButton(FACE, FACE, kGlyphs[i], PlainState::INACTIVE);
    }
    images = std::move(out);
    return true;
}

ShapeWriterImage EditorTabPicture(int image, PlainState state)
{
    const int tab = image - TAB_PLAYER_FIRST;
    if (tab >= 4) {
        static void (*const screens[4])(Mask&) = {TabList, TabMap, TabSettings, TabSides};
        return PictureButton(TAB, TAB, screens[tab - 4], state);
    }
    // A player tab: the face carries the player's colour under his pennant and number.
    const bool pressed = state == PlainState::PRESSED;
    const int shift = pressed ? 1 : 0;
    Canvas c(TAB, TAB, UI_PANEL_DARK);
    const Rgb colour = kPlayerColour[tab];
    Gradient(c, 0, 0, TAB, TAB, RgbScale(colour, pressed ? 0.7f : 1.1f),
             RgbScale(colour, pressed ? 0.45f : 0.7f));
    Grain(c, 0, 0, TAB, TAB, 2.0f, uint32_t(40 + tab));
    Mask m(TAB, TAB);
    Pennant(m, 5.0f, 4.0f, 17.0f);
    char digit[2] = {char('1' + tab), 0};
    MaskText(m, 15, 10, digit);
    PaintMask(c, m, UI_BLACK, 0.55f, shift + 1, shift + 1);
    PaintMask(c, m, pressed ? UI_GOLD : UI_PARCHMENT, 1.0f, shift, shift);
    Bevel(c, 0, 0, TAB, TAB, 2, !pressed);
    Rim(c, UI_BLACK, 0.35f, UI_BLACK, 0.6f);
    if (state == PlainState::INACTIVE)
        for (Rgb& px : c.colour)
            px = RgbScale(RgbGrey(px, 0.85f), 0.62f);
    return CanvasImage(c);
}

namespace {

// A small raised arrow button drawn into the backdrop: the screen gives its arrows no
// picture of their own, so the backdrop carries them.
void BackdropArrow(Canvas& c, int x, int y, int w, int h, bool up)
{
    Gradient(c, x, y, w, h, RgbScale(UI_PANEL_LIGHT, 1.15f), RgbScale(UI_PANEL_DARK, 0.9f));
    Bevel(c, x, y, w, h, 1, true);
    Mask m(c.width, c.height);
    const float cx = float(x) + float(w) / 2.0f, top = float(y) + 2.5f,
                bottom = float(y + h) - 2.5f;
    if (up)
        Poly(m, {{cx, top}, {cx + 5.0f, bottom}, {cx - 5.0f, bottom}});
    else
        Poly(m, {{cx - 5.0f, top}, {cx + 5.0f, top}, {cx, bottom}});
    PaintMask(c, m, UI_BLACK, 0.5f, 1, 1);
    PaintMask(c, m, UI_PARCHMENT);
}

// A framed panel laid onto the backdrop.
void BackdropPanel(Canvas& c, int x, int y, int w, int h, uint32_t seed)
{
    FillRect(c, x + 3, y + 3, w, h, UI_BLACK, 0.35f);
    Gradient(c, x, y, w, h, RgbScale(UI_PANEL_LIGHT, 0.9f), RgbScale(UI_PANEL_DARK, 0.7f));
    Grain(c, x, y, w, h, 2.5f, seed);
    Bevel(c, x, y, w, h, 2, true);
    FillRect(c, x + 5, y + 5, w - 10, 1, UI_GOLD, 0.6f);
    FillRect(c, x + 5, y + h - 6, w - 10, 1, UI_GOLD, 0.6f);
    FillRect(c, x + 5, y + 6, 1, h - 12, UI_GOLD, 0.6f);
    FillRect(c, x + w - 6, y + 6, 1, h - 12, UI_GOLD, 0.6f);
}

} // namespace

// The prestige table editor over the editors' start backdrop: a panel of thirty turns
// in five columns (turn number, up arrow, value well, down arrow), and a panel for the
// common value's arrows and the OK button. The strips the screen prints its title
// (23..617 x 217..224) and common-value label (23..405 x 423..431) into keep the start
// backdrop, which those texts' elements repaint under them.
// The hex-property editor's player pennants ("oldescen.s16" 6..9), 16 x 12, in the
// players' colours with their number.
ShapeWriterImage PlayerPennant(int player)
{
    constexpr int W = 16, H = 12;
    Canvas c(W, H, UI_BLACK, 0.0f);
    Mask flag(W, H);
    Poly(flag, {{0.0f, 0.0f}, {16.0f, 0.0f}, {12.0f, 6.0f}, {16.0f, 12.0f}, {0.0f, 12.0f}});
    PaintMask(c, flag, kPlayerColour[player & 3]);
    Mask digit(W, H);
    const char text[2] = {char('1' + (player & 3)), 0};
    MaskText(digit, 3, 0, text);
    PaintMask(c, digit, UI_PARCHMENT);
    return CanvasImage(c);
}

ShapeWriterImage PrestigeTableBackdrop()
{
    Canvas c = StartBackdropCanvas(false);
    BackdropPanel(c, 14, 230, 622, 170, 515);
    for (int i = 0; i < 30; ++i) {
        const int x = 120 * (i / 6), y = 27 * (i % 6);
        // The turn number's plate, the value's well, the arrows either side.
        SunkenWell(c, 24 + x, 242 + y, 26, 17, 0.35f, 2);
        SunkenWell(c, 80 + x, 242 + y, 33, 17, 0.7f, 2);
        BackdropArrow(c, 54 + x, 241 + y, 25, 11, true);
        BackdropArrow(c, 118 + x, 241 + y, 25, 11, false);
    }
    for (int k = 1; k < 5; ++k)
        FillRect(c, 20 + 120 * k - 5, 238, 1, 154, UI_GOLD, 0.35f);
    BackdropPanel(c, 408, 405, 220, 39, 516);
    SunkenWell(c, 440, 421, 33, 17, 0.7f, 2);
    BackdropArrow(c, 414, 419, 25, 11, true);
    BackdropArrow(c, 478, 419, 25, 11, false);
    return CanvasImage(c);
}

// The unit editor over the editors' start backdrop: a panel of twelve unit rows (name
// line, level arrows and well, strength arrows and well), the common row below, the
// scroll bar's arrows and track at the right, and the OK button's place.
ShapeWriterImage UnitEditorBackdrop()
{
    Canvas c = StartBackdropCanvas(false);
    BackdropPanel(c, 60, 46, 530, 420, 517);
    const auto heading = [&](const char* text, int cx, int y) {
        Mask m(c.width, c.height);
        MaskText(m, cx - TextWidth(text) / 2, y, text);
        PaintMask(c, m, UI_BLACK, 0.6f, 1, 1);
        PaintMask(c, m, UI_GOLD);
    };
    heading("Level", 402, 72);
    heading("Strength", 494, 72);
    const auto row = [&](int arrowY, int boxY) {
        SunkenWell(c, 387, boxY - 2, 25, 17, 0.7f, 2);
        SunkenWell(c, 478, boxY - 2, 25, 17, 0.7f, 2);
        BackdropArrow(c, 365, arrowY, 25, 11, true);
        BackdropArrow(c, 416, arrowY, 25, 11, false);
        BackdropArrow(c, 456, arrowY, 25, 11, true);
        BackdropArrow(c, 510, arrowY, 25, 11, false);
    };
    for (int r = 0; r < 12; ++r) {
        SunkenWell(c, 74, 87 + 25 * r, 272, 16, 0.3f, 2);
        row(86 + 25 * r, 89 + 25 * r);
    }
    FillRect(c, 72, 391, 466, 1, UI_GOLD, 0.5f);
    row(398, 401);
    // The scroll bar: arrows at either end of a sunken track.
    SunkenWell(c, 551, 105, 25, 252, 0.6f, 3);
    BackdropArrow(c, 551, 80, 25, 25, true);
    BackdropArrow(c, 551, 357, 25, 25, false);
    return CanvasImage(c);
}

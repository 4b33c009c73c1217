// The unit shapes of the data set: one shape file per icon stem and move-icon stem of
// the catalogue, the class fallbacks and the bridge. A unit shape set holds nine
// frames, facings 0..8 (0 faces down the screen, 4 right, 8 up; the game mirrors them
// for 9..15). Each frame shows the unit from above in its nation's colour, turned to
// its facing, with an upright unit symbol in the top-left corner.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Art.h"
#include "Mkdata.h"
#include "data/Equip.h"
#include "engine/ShapeWriter.h"

namespace {

constexpr int FRAME_WIDTH = 48;
constexpr int FRAME_HEIGHT = 46;
constexpr int FRAME_COUNT = 9;
// Where a roster box puts the picture: 8 pixels further in than this.
constexpr int ROSTER_PICTURE_X = 27;
// Where the silhouette turns about, clear of the symbol box.
constexpr float PIVOT_X = 27.0f;
constexpr float PIVOT_Y = 25.0f;
constexpr int SYMBOL_LEFT = 1;
constexpr int SYMBOL_TOP = 1;
constexpr int SYMBOL_WIDTH = 15;
constexpr int SYMBOL_HEIGHT = 11;
// Icon stems become archive members "<stem>.s16", which hold at most 12 characters.
constexpr size_t MAX_STEM_CHARS = 8;

// The kind of picture a shape file shows: an equipment class, or the bridge.
constexpr int KIND_BRIDGE = 100;

// Draws in the unit's own frame: u points forward (the facing), v to its right, in
// pixels, about the pivot.
struct Pen {
    Surface& s;
    float cosA, sinA;

    ArtPoint At(float u, float v) const
    {
        // Screen y grows downwards, so "left of forward" is -v.
        return {PIVOT_X + u * cosA - v * sinA, PIVOT_Y - u * sinA - v * cosA};
    }
    void Poly(std::initializer_list<ArtPoint> local, uint16_t c) const
    {
        std::vector<ArtPoint> pts;
        for (const ArtPoint& p : local)
            pts.push_back(At(p.x, p.y));
        ArtFillPolygon(s, pts, c);
    }
    void Box(float u0, float v0, float u1, float v1, uint16_t c) const
    {
        Poly({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, c);
    }
    void Bar(float u0, float v0, float u1, float v1, float width, uint16_t c) const
    {
        ArtThickLine(s, At(u0, v0), At(u1, v1), width, c);
    }
    void Disc(float u, float v, float r, uint16_t c) const
    {
        const ArtPoint p = At(u, v);
        ArtFillCircle(s, p.x, p.y, r, c);
    }
};

struct Colours {
    uint16_t body, dark, light, metal;
};

// How one piece of equipment differs from others of its class, read from its
// catalogue entry: heavier armour makes a bigger hull, a harder punch a longer barrel;
// the move mode tells wheels from tracks and towed guns from self-propelled ones.
struct Variant {
    float size = 1.0f;   // hull scale
    float barrel = 14;   // gun length from the turret
    float turret = 4.6f; // turret radius
    bool wheeled = false;
    bool towed = false;
    bool launcher = false;  // rockets or missiles instead of a gun
    bool armed = true;      // a carrier with a weapon of its own (IFV) rather than a truck
    float sweep = 0.5f;     // aircraft: 0 straight wings .. 1 sharply swept
    bool transport = false; // an aircraft that carries troops rather than weapons
    bool paratroop = false; // infantry that jumps: drawn under its canopy
    bool engineer = false;  // infantry with bridging and demolition gear
    bool lightInfantry = false;
    int range = 1; // firing range in hexes
    int value = 0; // price base: the bigger systems of a class cost more
    int defence = 0;
    // Where the entry stands among the catalogue entries of its nation and class (0 the
    // first): siblings whose figures alone would draw alike get a layout of their own.
    int ordinal = 0;
    uint32_t hash = 0; // small per-equipment differences
};

float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Variant VariantOf(const EquipRecord* e, const std::string& stem)
{
    Variant v;
    uint32_t h = 2166136261u;
    for (char c : stem)
        h = (h ^ uint8_t(c)) * 16777619u;
    v.hash = h;
    if (!e) return v;
    const float defence = float(e->groundDefense), hard = float(e->hardAttack);
    v.size = Lerp(0.82f, 1.14f, (defence - 6) / 12);
    v.barrel = Lerp(9, 19, (hard - 6) / 13);
    v.turret = Lerp(3.8f, 5.4f, (defence - 6) / 12);
    // Move modes: 0 tracks, 1 and 2 wheels, 4 towed, 9 swimming vehicles.
    v.wheeled = e->moveMode == 1 || e->moveMode == 2 ||
                (e->moveMode == 9 && (e->equipClass == CLASS_RECON || e->softAttack <= 3));
    v.towed = e->moveMode == 4;
    v.launcher = (e->flags & EQUIP_MLRS) != 0 || e->equipClass == CLASS_AIR_DEFENSE;
    v.armed = e->softAttack > 0 || e->hardAttack > 0;
    v.sweep = Lerp(0.2f, 1.0f, (float(e->value) - 28) / 40);
    v.paratroop = (e->flags & EQUIP_PARATROOP) != 0;
    v.engineer = (e->flags & (EQUIP_ENGINEER_1 | EQUIP_ENGINEER_2 | EQUIP_ENGINEER_4 |
                              EQUIP_ENGINEER_8 | EQUIP_ENGINEER_16)) != 0;
    v.lightInfantry = (e->flags & EQUIP_LIGHT_INFANTRY) != 0;
    v.range = e->range;
    v.value = e->value;
    v.defence = e->groundDefense;
    v.transport = e->equipClass == CLASS_AIR_TRANSPORT || (!v.armed && e->groundDefense <= 4);
    if (e->equipClass == CLASS_AIR_TRANSPORT || e->equipClass == CLASS_TACTICAL_BOMBER)
        v.size = Lerp(0.9f, 1.1f, float(h % 100) / 100);
    if (e->equipClass == CLASS_HELICOPTER) v.size = Lerp(0.85f, 1.1f, (float(e->value) - 30) / 20);
    return v;
}

// Running gear along both sides of a hull from u0 to u1 at half width w.
void Gear(const Pen& p, const Colours& c, const Variant& v, float u0, float u1, float w)
{
    if (v.wheeled) {
        const int n = u1 - u0 > 18 ? 4 : 3;
        for (int i = 0; i < n; ++i) {
            const float u = u0 + 2 + (u1 - u0 - 4) * float(i) / float(n - 1);
            p.Box(u - 2, -w - 2, u + 2, -w + 1, ART_BLACK);
            p.Box(u - 2, w - 1, u + 2, w + 2, ART_BLACK);
        }
        return;
    }
    p.Box(u0, -w - 2.5f, u1, -w + 1, c.dark);
    p.Box(u0, w - 1, u1, w + 2.5f, c.dark);
    for (float u = u0 + 1.5f; u < u1; u += 3) { // track links
        p.Bar(u, -w - 2.5f, u, -w + 1, 0.7f, ART_BLACK);
        p.Bar(u, w - 1, u, w + 2.5f, 0.7f, ART_BLACK);
    }
}

void DrawTank(const Pen& p, const Colours& c, const Variant& v)
{
    // The models of a nation's tank family take turns at three marks, by their place in
    // the catalogue: the turret set back, a flat welded turret instead of a cast one,
    // and an armour kit (reactive blocks on the glacis, side skirts, a bustle rack).
    const int bits = v.ordinal;
    const float L = 12 * v.size, W = 6 * v.size;
    Gear(p, c, v, -L, L, W);
    p.Box(-L + 1, -W, L - 0.5f, W, c.body);
    p.Box(-L + 1, -W, -L + 3, W, c.dark);                // engine deck
    const float tu = (bits & 2) ? -3.0f : 1.0f;          // turret set forward or back
    const float barrel = std::min(v.barrel, 16.5f - tu); // the muzzle stays in the frame
    p.Bar(tu + 2, 0, tu + barrel + 3, 0, 2.0f, c.metal);
    p.Box(tu + barrel + 1, -1.4f, tu + barrel + 3, 1.4f, c.metal); // muzzle
    if (bits & 1) {
        p.Poly({{tu + v.turret + 1.5f, -v.turret * 0.75f},
                {tu + v.turret + 1.5f, v.turret * 0.75f},
                {tu - v.turret - 1, v.turret + 1},
                {tu - v.turret - 1, -v.turret - 1}},
               c.light); // flat welded turret, smoke dischargers at its front corners
        p.Box(tu + v.turret - 1, -v.turret - 1.5f, tu + v.turret + 1.5f, -v.turret, c.dark);
        p.Box(tu + v.turret - 1, v.turret, tu + v.turret + 1.5f, v.turret + 1.5f, c.dark);
    } else
        p.Disc(tu, 0, v.turret, c.light);              // cast turret
    p.Disc(tu - 1.5f, v.turret * 0.35f, 1.2f, c.dark); // hatch
    if (bits & 4) {
        for (float w = -W + 1; w < W - 1; w += 2.4f)
            p.Box(L - 4, w, L - 1.5f, w + 1.7f, c.dark);
        p.Box(-L + 2, -W - 1.6f, L - 2, -W - 0.4f, c.light);
        p.Box(-L + 2, W + 0.4f, L - 2, W + 1.6f, c.light);
        p.Box(tu - v.turret - 3, -3, tu - v.turret + 0.5f, 3, c.metal);
    }
}

void DrawRecon(const Pen& p, const Colours& c, const Variant& v)
{
    const float L = 11 * v.size, W = 5 * v.size;
    Gear(p, c, v, -L + 1, L - 2, W);
    p.Poly({{-L, -W}, {L - 3, -W}, {L + 1, -2}, {L + 1, 2}, {L - 3, W}, {-L, W}}, c.body);
    p.Bar(0, 0, 5 + v.barrel * 0.5f, 0, 1.4f, c.metal);
    p.Disc(-1, 0, 3.0f, c.light);
}

void DrawAntiTank(const Pen& p, const Colours& c, const Variant& v)
{
    if (v.towed) { // a missile team: a launcher on a tripod and its crew
        p.Bar(-4, -4, 2, 0, 1.2f, c.dark);
        p.Bar(-4, 4, 2, 0, 1.2f, c.dark);
        p.Box(-2, -1.5f, 10, 1.5f, c.metal);
        for (float m : {-5.0f, 5.0f}) {
            p.Disc(-7, m, 3.0f, c.body);
            p.Disc(-6.5f, m, 1.5f, c.light);
        }
        return;
    }
    const float L = 11 * v.size, W = 5.5f * v.size;
    Gear(p, c, v, -L, L - 1, W);
    p.Poly({{-L, -W}, {L - 4, -W}, {L, -2}, {L, 2}, {L - 4, W}, {-L, W}}, c.body);
    if (v.ordinal % 2 == 1) { // a turreted destroyer: a wide flat turret far back, a long gun
        p.Poly({{2, -4}, {2, 4}, {-6, 5}, {-8, 0}, {-6, -5}}, c.light);
        p.Bar(1, 0, 17, 0, 1.8f, c.metal);
        p.Box(14, -1.3f, 17, 1.3f, c.metal);
        p.Box(-5, 4.5f, 1, 6.5f, c.dark); // a missile rail on the turret side
        return;
    }
    // A low casemate with a long gun, or a missile pod on its roof.
    p.Box(-L + 2, -W + 2, 2, W - 2, c.light);
    if (v.barrel > 15)
        p.Bar(2, 0, 4 + v.barrel, 0, 2.0f, c.metal);
    else {
        p.Box(-3, -3.5f, 7, -1.2f, c.metal);
        p.Box(-3, 1.2f, 7, 3.5f, c.metal);
    }
}

void DrawFlak(const Pen& p, const Colours& c, const Variant& v)
{
    const float L = 11 * v.size, W = 5.5f * v.size;
    Gear(p, c, v, -L, L, W);
    p.Box(-L + 1, -W, L, W, c.body);
    p.Box(-4, -5.5f, 4, 5.5f, c.light); // turret with a radar dish behind
    p.Disc(-6, 0, 2.6f, c.metal);
    p.Disc(-6, 0, 1.2f, c.light);
    p.Bar(2, -3.5f, 14, -3.5f, 1.4f, c.metal);
    p.Bar(2, 3.5f, 14, 3.5f, 1.4f, c.metal);
    if (v.ordinal % 2 == 1) {         // a gun-missile system: missile boxes outside the guns,
        for (float w : {-7.5f, 7.5f}) // a tracking radar in front of the turret
            p.Box(-3, w - 1.5f, 6, w + 1.5f, c.dark);
        p.Disc(5, 0, 2.2f, c.metal);
    }
}

void DrawAirDefense(const Pen& p, const Colours& c, const Variant& v)
{
    if (v.towed) { // a towed launcher: a trailer with its drawbar and four missiles
        p.Bar(6, 0, 14, 0, 1.2f, c.dark);
        p.Box(-8, -5, 6, 5, c.body);
        p.Box(-6, -7, -2, -5, ART_BLACK);
        p.Box(-6, 5, -2, 7, ART_BLACK);
        p.Disc(-1, 0, 3.2f, c.light);
        for (float off : {-3.0f, -1.0f, 1.0f, 3.0f})
            p.Bar(-3, off, 9, off, 1.0f, ART_WHITE);
        return;
    }
    if (v.value < 30) { // short reach: a turret with a missile pod on each side
        const float L = 11 * v.size, W = 5 * v.size;
        Gear(p, c, v, -L, L, W);
        p.Box(-L, -W, L, W, c.body);
        p.Box(L - 4, -W + 1, L, W - 1, c.dark); // cab
        p.Box(-5, -3, 2, 3, c.light);           // turret
        p.Disc(-7, 0, 2.0f, c.metal);           // search radar
        for (float side : {-1.0f, 1.0f}) {
            p.Box(-4, side * 3, 6, side * 6.5f, c.metal);
            for (float u : {-2.0f, 1.0f, 4.0f})
                p.Disc(u + 2, side * 4.8f, 0.8f, ART_WHITE);
        }
        return;
    }
    if (v.value < 45) { // medium reach: three long missiles fanned on a turntable
        const float L = 12 * v.size, W = 5.5f * v.size;
        Gear(p, c, v, -L, L, W);
        p.Box(-L, -W, L, W, c.body);
        p.Disc(-2, 0, 4.0f, c.light);
        for (float off : {-4.0f, 0.0f, 4.0f}) {
            p.Bar(-4, off * 0.6f, 12, off, 1.8f, ART_WHITE);
            p.Disc(12, off, 1.0f, c.metal);
        }
        return;
    }
    // Long reach: a heavy wheeled launcher with a block of four big canisters and a cab.
    const float L = 14 * v.size, W = 6 * v.size;
    Gear(p, c, Variant{.wheeled = true}, -L, L, W);
    p.Box(-L, -W, L, W, c.body);
    p.Box(L - 5, -W + 1, L, W - 1, c.dark);
    for (float w : {-W + 1, 0.3f}) {
        p.Box(-L + 1, w, L - 7, w + W - 1.6f, c.light);
        p.Bar(-L + 1, w + (W - 1.6f) / 2, L - 7, w + (W - 1.6f) / 2, 0.8f, c.metal);
    }
}

// A bunker, a fortified line of trenches, a coastal battery of two guns: one form for
// each fixed work of the catalogue.
void DrawFort(const Pen& p, const Colours& c, const Variant& v)
{
    switch (v.ordinal % 3) {
    case 1:
        p.Poly({{-14, -8},
                {-6, -2},
                {2, -8},
                {10, -2},
                {16, -8},
                {16, -4},
                {10, 2},
                {2, -4},
                {-6, 2},
                {-14, -4}},
               c.dark);
        p.Box(-12, 3, 12, 7, c.body); // a sandbagged second line
        for (float u = -10; u <= 10; u += 4)
            p.Disc(u, 5, 1.2f, c.light);
        return;
    case 2:
        p.Box(-12, -10, 12, 10, c.dark);
        for (float w : {-5.0f, 5.0f}) {
            p.Disc(-2, w, 4.0f, c.body);
            p.Bar(0, w, 16, w, 2.0f, c.metal);
        }
        return;
    default:
        p.Poly({{-10, -10}, {10, -10}, {13, 0}, {10, 10}, {-10, 10}, {-13, 0}}, c.dark);
        p.Poly({{-7, -7}, {7, -7}, {9, 0}, {7, 7}, {-7, 7}, {-9, 0}}, c.body);
        p.Box(9, -2, 13, 2, ART_BLACK); // embrasure
        p.Bar(6, 0, 16, 0, 2.0f, c.metal);
    }
}

void DrawTruck(const Pen& p, const Colours& c, const Variant& v)
{
    if (v.armed && !v.wheeled) { // tracked carrier: a gun turret, or a roof machine gun
        const float L = 11 * v.size * (v.ordinal % 2 ? 1.1f : 1.0f), W = 5.5f * v.size;
        Gear(p, c, v, -L, L, W);
        p.Poly({{-L, -W}, {L - 3, -W}, {L + 1, -2}, {L + 1, 2}, {L - 3, W}, {-L, W}}, c.body);
        p.Box(-L, -2, -L + 3, 2, c.dark); // rear door
        if (v.value < 15) {               // a battle taxi: hatches and a pintle gun
            p.Box(-L + 4, -3, -1, 3, c.dark);
            p.Disc(3, 2, 1.5f, c.light);
            p.Bar(3, 2, 8, 2, 0.8f, c.metal);
            return;
        }
        p.Bar(3, 0, 5 + v.barrel * 0.6f, 0, 1.3f, c.metal);
        p.Disc(2, -1, 3.2f, c.light);
        if (v.ordinal % 2) { // a second, heavier gun and a missile tube on the turret
            p.Bar(2, 2.5f, 12, 2.5f, 1.6f, c.metal);
            p.Box(-2, -5, 4, -3.5f, c.dark);
        }
        return;
    }
    if (v.armed || v.defence > 3) { // wheeled armoured carrier: a boat hull on eight wheels
        const float L = 12 * v.size, W = 5.5f * v.size;
        for (float u : {-L + 2, -L + 7, L - 9, L - 4}) {
            p.Disc(u, -W - 0.5f, 2.0f, ART_BLACK);
            p.Disc(u, W + 0.5f, 2.0f, ART_BLACK);
        }
        p.Poly({{-L, -W}, {L - 4, -W}, {L + 1, -1.5f}, {L + 1, 1.5f}, {L - 4, W}, {-L, W}}, c.body);
        p.Poly({{L - 4, -W + 1}, {L, -1}, {L, 1}, {L - 4, W - 1}}, c.light); // trim vane
        for (float u : {-L + 3, -L + 8})
            p.Box(u, -W + 1.5f, u + 2, -W + 3, c.dark); // roof hatches
        if (v.armed) {
            p.Disc(1, 0, 2.6f, c.light);
            p.Bar(2, 0, 9, 0, 1.2f, c.metal);
        }
        return;
    }
    for (float u : {-9.0f, -4.0f, 7.0f}) {
        p.Box(u - 2, -6.5f, u + 2, -4.5f, ART_BLACK);
        p.Box(u - 2, 4.5f, u + 2, 6.5f, ART_BLACK);
    }
    p.Box(-12, -5, 3, 5, c.body); // cargo under canvas, with its hoops
    p.Box(-11, -4, 2, 4, c.light);
    for (float u : {-8.0f, -4.0f, 0.0f})
        p.Bar(u, -4, u, 4, 0.8f, c.body);
    p.Box(4, -4.5f, 11, 4.5f, c.dark); // cab
    p.Box(8, -3.5f, 10, 3.5f, c.metal);
}

void DrawArtillery(const Pen& p, const Colours& c, const Variant& v)
{
    if (v.launcher) {       // rocket launcher: a pod of tubes on a chassis
        if (v.range >= 6) { // long reach: a long eight-wheeler with a dozen heavy tubes
            const float L = 15 * v.size, W = 6 * v.size;
            Gear(p, c, v, -L, L, W);
            p.Box(-L, -W, L, W, c.body);
            p.Box(L - 6, -W + 1, L, W - 1, c.dark);
            p.Box(-L + 1, -4.8f, 7, 4.8f, c.light);
            for (float u = -L + 3.5f; u < 6; u += 3.6f)
                for (float w : {-2.5f, 2.5f}) {
                    p.Disc(u, w, 1.6f, ART_BLACK);
                    p.Disc(u, w, 0.7f, c.metal);
                }
            return;
        }
        const float L = 12 * v.size, W = 5.5f * v.size;
        Gear(p, c, v, -L, L, W);
        p.Box(-L, -W, L, W, c.body);
        p.Box(L - 5, -W + 1, L, W - 1, c.dark);
        if (v.value >= 38 && !v.wheeled) { // two pods of six big tubes
            for (float w : {-2.6f, 2.6f}) {
                p.Box(-L + 1, w - 2.3f, 3, w + 2.3f, c.light);
                for (float u = -L + 3; u < 2; u += 3.2f)
                    p.Disc(u, w, 1.1f, ART_BLACK);
            }
            return;
        }
        if (v.value >= 38) { // one pod of six on a light truck
            p.Box(-L + 1, -3, 1, 3, c.light);
            for (float u = -L + 3; u < 0; u += 3.2f)
                for (float w : {-1.4f, 1.4f})
                    p.Disc(u, w, 1.1f, ART_BLACK);
            return;
        }
        p.Box(-L + 1, -4, 4, 4, c.light);
        for (float u = -L + 3; u < 3; u += 2.6f)
            for (float w : {-2.5f, 0.0f, 2.5f})
                p.Disc(u, w, 0.8f, ART_BLACK);
        return;
    }
    const float reach = 11 + 1.2f * float(std::min(v.range, 6));
    if (!v.towed && v.wheeled) { // a gun on a truck: cab in front, the gun over the bed
        const float L = 14 * v.size, W = 5 * v.size;
        Gear(p, c, v, -L, L, W);
        p.Box(-L, -W, L, W, c.body);
        p.Box(L - 5, -W + 0.5f, L, W - 0.5f, c.dark);
        p.Box(-L - 2, -W - 1, -L + 1, W + 1, c.dark); // spade
        p.Bar(-6, 0, reach - 2, 0, 2.0f, c.metal);
        p.Disc(-6, 0, 2.5f, c.light); // the gun's cradle
        return;
    }
    if (!v.towed) { // self-propelled: a big turret far back and a long gun
        const float L = (v.ordinal % 2 ? 13.5f : 11.0f) * v.size, W = 6 * v.size;
        Gear(p, c, v, -L, L, W);
        p.Box(-L + 1, -W, L, W, c.body);
        p.Bar(-2, 0, reach, 0, 2.2f, c.metal);
        if (v.ordinal % 2) { // a long boxy turret with a muzzle brake
            p.Box(-L + 1, -W + 0.5f, 2, W - 0.5f, c.light);
            p.Box(-2 + reach, -1.6f, reach + 0.5f, 1.6f, c.metal);
        } else { // a round turret on the rear deck
            p.Disc(-5, 0, 4.6f, c.light);
            p.Disc(-7, -2, 1.2f, c.dark);
        }
        return;
    }
    const int legs = v.ordinal % 2 ? 4 : 2; // split trails, or four outriggers
    for (int i = 0; i < legs; ++i) {
        const float w = legs == 2 ? (i ? 6.0f : -6.0f) : float(i * 4 - 6);
        p.Bar(-12, w, 0, w * 0.2f, 1.8f, c.dark);
    }
    p.Box(-2, -7, 2, -4, ART_BLACK); // wheels
    p.Box(-2, 4, 2, 7, ART_BLACK);
    p.Bar(0, 0, reach + 1, 0, 2.2f, c.metal);
    if (legs == 2) {
        p.Box(-3, -4, 4, 4, c.body); // shield
    } else {                         // a light gun: an open cradle and a muzzle brake
        p.Box(-4, -2.5f, 3, 2.5f, c.light);
        p.Box(reach - 2, -1.8f, reach + 1, 1.8f, c.metal);
    }
}

void DrawSoldier(const Pen& p, const Colours& c, float u, float w, uint16_t helmet)
{
    p.Bar(u - 1, w + 2.5f, u + 7, w + 2.5f, 1.2f, c.metal); // rifle
    p.Disc(u, w, 3.6f, c.body);
    p.Disc(u + 0.5f, w, 1.8f, helmet);
}

// A squad by its role: line infantry three abreast with a machine gun, parachutists
// under a canopy, light troops in a loose file of four with berets, engineers with a
// bridging plank and a charge.
void DrawInfantry(const Pen& p, const Colours& c, const Variant& v)
{
    if (v.paratroop) {
        // The canopy behind the squad, its rigging lines running to the men.
        p.Poly({{-6, -13}, {-11, -9}, {-13, 0}, {-11, 9}, {-6, 13}, {-8, 0}}, c.light);
        for (float w : {-9.0f, 0.0f, 9.0f})
            p.Bar(-8, w, 0, w * 0.5f, 0.6f, c.dark);
        DrawSoldier(p, c, 6, -4, c.light);
        DrawSoldier(p, c, 6, 5, c.light);
        DrawSoldier(p, c, -1, 0, c.light);
        return;
    }
    if (v.engineer) {
        p.Box(-3, -9, 1, 9, c.metal); // the plank they carry between them
        p.Box(-2, -8, 0, 8, c.light);
        DrawSoldier(p, c, 6, -6, c.light);
        DrawSoldier(p, c, 6, 6, c.light);
        p.Box(-10, -3, -5, 3, c.dark); // a demolition charge with its fuse
        p.Bar(-10, 0, -14, 0, 0.8f, ART_BLACK);
        return;
    }
    if (v.lightInfantry) {
        const float file[4][2] = {{9, -1}, {3, 4}, {-3, -4}, {-9, 1}};
        for (const auto& m : file)
            DrawSoldier(p, c, m[0], m[1], c.dark); // berets, not helmets
        return;
    }
    const float squad[3][2] = {{5, 0}, {-4, -6}, {-4, 6}};
    for (const auto& m : squad)
        DrawSoldier(p, c, m[0], m[1], c.light);
    p.Bar(-9, -1, -9, 3, 1.0f, c.metal); // the machine gun on its bipod, at the rear
    p.Bar(-10, 1, -2, 1, 1.6f, c.metal);
}

void DrawFighter(const Pen& p, const Colours& c, const Variant& v)
{
    // Three planforms take turns among a nation's fighters: swept wings with a
    // tailplane, a delta with canards, and a wide twin-finned wing with two engines.
    // Sweep moves the wing tips back.
    const float sw = v.sweep, span = 13 + 2 * (1 - sw);
    const int form = v.ordinal % 4;
    if (form == 3) { // a trapezoid wing, canted twin fins set wide, diamond nose
        p.Poly({{5, -2},
                {-6, -span + 1},
                {-10, -span + 1},
                {-9, -2},
                {-9, 2},
                {-10, span - 1},
                {-6, span - 1},
                {5, 2}},
               c.body);
        p.Poly({{17, 0}, {9, -3.5f}, {-13, -3.5f}, {-16, -6}, {-16, 6}, {-13, 3.5f}, {9, 3.5f}},
               c.body);
        p.Bar(-9, -5, -14, -6.5f, 1.4f, c.dark);
        p.Bar(-9, 5, -14, 6.5f, 1.4f, c.dark);
        p.Box(6, -1.2f, 11, 1.2f, c.light);
        return;
    }
    if (form == 1) {
        p.Poly({{6, 0}, {-12, -span}, {-14, -span + 1}, {-13, 0}, {-14, span - 1}, {-12, span}},
               c.body);
        p.Poly({{10, 0}, {6, -5.5f}, {5, -5.5f}, {5, 5.5f}, {6, 5.5f}}, c.dark); // canards
        p.Poly({{17, 0}, {11, -2.5f}, {-15, -2.0f}, {-15, 2.0f}, {11, 2.5f}}, c.body);
        p.Bar(-8, 0, -15, 0, 1.4f, c.dark);
        p.Box(6, -1.2f, 11, 1.2f, c.light); // canopy
        return;
    }
    p.Poly({{3, 0},
            {-3 - 7 * sw, -span},
            {-7 - 6 * sw, -span},
            {-7, 0},
            {-7 - 6 * sw, span},
            {-3 - 7 * sw, span}},
           c.body);
    p.Poly({{-10, 0}, {-14, -6}, {-16, -6}, {-15, 0}, {-16, 6}, {-14, 6}}, c.dark); // tailplanes
    if (form == 2) { // two engines side by side and a broad fuselage
        p.Poly({{17, 0}, {11, -3.0f}, {-15, -4.0f}, {-15, 4.0f}, {11, 3.0f}}, c.body);
        p.Disc(-15, -2, 1.4f, ART_BLACK);
        p.Disc(-15, 2, 1.4f, ART_BLACK);
        p.Bar(-8, -4.5f, -14, -5, 1.2f, c.dark);
        p.Bar(-8, 4.5f, -14, 5, 1.2f, c.dark);
    } else {
        p.Poly({{17, 0}, {11, -2.5f}, {-15, -2.5f}, {-15, 2.5f}, {11, 2.5f}}, c.body);
        if (v.hash & 1) {
            p.Bar(-9, -3, -14, -3, 1.2f, c.dark);
            p.Bar(-9, 3, -14, 3, 1.2f, c.dark);
        } else {
            p.Bar(-9, 0, -15, 0, 1.4f, c.dark);
        }
    }
    p.Box(6, -1.2f, 11, 1.2f, c.light); // canopy
}

// The transports proper fly a straight wing with four propellers; the air-drop types
// a swept wing with four jets hung under it and a T-tail.
void DrawAirTransport(const Pen& p, const Colours& c, const Variant& v, bool jet)
{
    const float k = v.size * 1.05f;
    if (jet) {
        p.Poly({{5 * k, -2},
                {-3 * k, -17 * k},
                {-7 * k, -17 * k},
                {-2 * k, -2},
                {-2 * k, 2},
                {-7 * k, 17 * k},
                {-3 * k, 17 * k},
                {5 * k, 2}},
               c.body);
        for (float w : {-11.0f, -6.0f, 6.0f, 11.0f})
            p.Bar(1 * k - std::fabs(w) * 0.35f, w * k, 6 * k - std::fabs(w) * 0.35f, w * k, 2.4f,
                  c.dark);
    } else {
        p.Box(-1 * k, -17 * k, 5 * k, 17 * k, c.body); // straight wing
        for (float w : {-11.0f, -5.0f, 5.0f, 11.0f}) {
            p.Bar(5 * k, w * k, 8 * k, w * k, 2.4f, c.dark);
            p.Bar(8.5f * k, (w - 2.5f) * k, 8.5f * k, (w + 2.5f) * k, 0.8f, c.metal); // blades
        }
    }
    p.Poly({{16 * k, 0}, {12 * k, -3.5f}, {-14 * k, -3.5f}, {-14 * k, 3.5f}, {12 * k, 3.5f}},
           c.body);
    if (jet)
        p.Poly(
            {{-12 * k, 0}, {-16 * k, -8}, {-18 * k, -8}, {-17 * k, 0}, {-18 * k, 8}, {-16 * k, 8}},
            c.dark);
    else
        p.Box(-15 * k, -8, -11 * k, 8, c.dark);
    p.Box(11 * k, -2, 14 * k, 2, c.light);
}

void DrawBomber(const Pen& p, const Colours& c, const Variant& v)
{
    if (!v.armed && v.transport) { // air-drop types fly a transport airframe
        DrawAirTransport(p, c, v, true);
        return;
    }
    if (!v.armed) { // reconnaissance types: a slimmer airframe
        DrawFighter(p, c, v);
        p.Disc(12, 0, 1.2f, ART_BLACK); // camera port
        p.Bar(-1, 0, 5, 0, 1.0f, c.light);
        return;
    }
    const float k = v.size, sw = v.sweep;
    const int form = v.ordinal % 3;
    if (form == 1) {
        // Straight wing, the engines in pods over the rear fuselage and twin fins.
        p.Box(-3 * k, -16 * k, 3 * k, 16 * k, c.body);
        for (float w : {-12.0f, -8.0f, 8.0f, 12.0f})
            p.Bar(-2, w * k, 2, w * k, 1.6f, c.dark);
        p.Poly({{17 * k, 0}, {12 * k, -2.5f}, {-15 * k, -2.5f}, {-15 * k, 2.5f}, {12 * k, 2.5f}},
               c.body);
        p.Disc(-8 * k, -4, 2.0f, c.dark);
        p.Disc(-8 * k, 4, 2.0f, c.dark);
        p.Box(-16 * k, -7, -13 * k, 7, c.dark);
        p.Box(9 * k, -1.5f, 13 * k, 1.5f, c.light);
        return;
    }
    // Swept wings; the third form folds them far back, as a swing wing in flight.
    const float back = form == 2 ? 1.0f : sw, tip = form == 2 ? 12.0f : 16.0f;
    p.Poly({{4 * k, -1},
            {(-2 - 8 * back) * k, -tip * k},
            {(-7 - 8 * back) * k, -tip * k},
            {-5 * k, -1}},
           c.body);
    p.Poly(
        {{4 * k, 1}, {(-2 - 8 * back) * k, tip * k}, {(-7 - 8 * back) * k, tip * k}, {-5 * k, 1}},
        c.body);
    if (form == 2) { // the fixed gloves the wings swing from
        p.Poly({{8 * k, -3}, {0, -6 * k}, {-4 * k, -3}}, c.dark);
        p.Poly({{8 * k, 3}, {0, 6 * k}, {-4 * k, 3}}, c.dark);
    } else {
        p.Bar(-2, -7 * k, 4, -7 * k, 2.6f, c.dark); // stores under the wings
        p.Bar(-2, 7 * k, 4, 7 * k, 2.6f, c.dark);
    }
    p.Poly({{17 * k, 0}, {12 * k, -3}, {-15 * k, -3}, {-15 * k, 3}, {12 * k, 3}}, c.body);
    p.Box(-15 * k, -6, -12 * k, 6, c.dark);
    p.Box(9 * k, -1.5f, 13 * k, 1.5f, c.light);
}

void DrawHelicopter(const Pen& p, const Colours& c, const Variant& v)
{
    const float k = v.size;
    p.Bar(-16 * k, 0, -4, 0, 2.0f, c.dark); // tail boom
    p.Box(-17 * k, -3, -15 * k, 3, c.dark);
    // Among a nation's helicopters: a cabin type, a slim gunship with stub wings, and a
    // gunship with a radar dome over its rotor and longer wings full of rockets.
    const int form = v.armed ? v.ordinal % 3 : 0;
    if (form == 0) {
        p.Poly({{9, 0}, {6, -4}, {-5, -4}, {-7, 0}, {-5, 4}, {6, 4}}, c.body);
        p.Box(4, -2, 7, 2, c.light);
    } else {
        p.Poly({{10, 0}, {7, -2.5f}, {-6, -2.5f}, {-7, 0}, {-6, 2.5f}, {7, 2.5f}}, c.body);
        const float wing = form == 2 ? 9.0f : 7.0f;
        p.Bar(-1, -wing, -1, wing, 2.0f, c.dark);
        if (form == 2)
            for (float w : {-wing, wing})
                p.Disc(0, w, 1.6f, c.metal); // rocket pods
        p.Box(4, -1.2f, 9, 1.2f, c.light);
    }
    const float r = 13 * k; // the blades; their disc is added once the frame is outlined
    p.Bar(-r * 0.7f, -r * 0.7f, r * 0.7f, r * 0.7f, 1.2f, c.metal);
    p.Bar(-r * 0.7f, r * 0.7f, r * 0.7f, -r * 0.7f, 1.2f, c.metal);
    if (form == 2) {
        p.Bar(-r, 0, r, 0, 1.0f, c.metal);
        p.Disc(0, 0, 3.0f, c.light);
    }
    p.Disc(0, 0, 1.8f, ART_BLACK);
}

// Submarines grow with their price; the nuclear boats carry a long missile deck behind
// the sail, and every other boat of a nation an X-shaped stern.
void DrawSubmarine(const Pen& p, const Colours& c, const Variant& v)
{
    const float half = Lerp(13, 18, (float(v.value) - 40) / 35);
    const bool nuclear = v.value >= 55;
    const float beam = nuclear ? 3.6f : 3.0f;
    p.Poly({{half, 0},
            {half - 4, -beam},
            {-half + 5, -beam},
            {-half, 0},
            {-half + 5, beam},
            {half - 4, beam}},
           c.dark);
    p.Box(-half + 7, -beam + 1, half - 6, beam - 1, c.body);
    const float sail = nuclear ? half * 0.45f : half * 0.25f;
    p.Poly({{sail + 3, -1.5f}, {sail + 3, 1.5f}, {sail - 2, 1.5f}, {sail - 2, -1.5f}}, c.light);
    if (nuclear) {
        p.Box(-half * 0.6f, -1.6f, sail - 3, 1.6f, c.light);
        for (float u = -half * 0.6f + 1.5f; u < sail - 3; u += 3)
            p.Disc(u, 0, 0.7f, c.dark); // hatches
    }
    if (v.ordinal % 2)
        for (float w : {-1.0f, 1.0f}) {
            p.Bar(-half + 2, 0, -half - 1, w * 4.5f, 1.2f, c.dark);
            p.Bar(-half + 2, 0, -half + 5, w * 4.5f, 1.0f, c.dark);
        }
    else
        p.Bar(-half + 2, -4.5f, -half + 2, 4.5f, 1.2f, c.dark);
}

// Ships: a hull of the given half length and half beam, and turrets along it. The
// newer or dearer ship of a class carries missile cells forward, and every other ship
// of a nation's class a helicopter deck aft.
void DrawShip(const Pen& p, const Colours& c, const Variant& v, float half, float beam, int turrets)
{
    half *= Lerp(0.92f, 1.06f, (float(v.value) - 40) / 60);
    p.Poly({{half, 0},
            {half * 0.55f, -beam},
            {-half, -beam * 0.85f},
            {-half, beam * 0.85f},
            {half * 0.55f, beam}},
           c.body);
    p.Box(-half * 0.3f, -beam * 0.5f, half * 0.2f, beam * 0.5f, c.light); // superstructure
    const float spots[3] = {half * 0.45f, -half * 0.55f, half * 0.7f};
    const bool pad = v.ordinal % 2 == 1;
    for (int i = 0; i < turrets && i < 3; ++i) {
        if (i == 1 && pad) continue;
        p.Disc(spots[i], 0, beam * 0.55f, c.dark);
        p.Bar(spots[i], 0, spots[i] + (i == 1 ? -beam * 1.2f : beam * 1.2f), 0, 1.2f, c.metal);
    }
    if (pad) {
        p.Disc(half * 0.05f, 0, beam * 0.45f, c.dark); // a stack amidships
        p.Box(-half + 0.5f, -beam * 0.75f, -half * 0.5f, beam * 0.75f, c.light);
        p.Bar(-half * 0.85f, -1.5f, -half * 0.85f, 1.5f, 0.8f, ART_WHITE);
        p.Bar(-half * 0.65f, -1.5f, -half * 0.65f, 1.5f, 0.8f, ART_WHITE);
        p.Bar(-half * 0.85f, 0, -half * 0.65f, 0, 0.8f, ART_WHITE);
    }
    if (v.value >= 60 && turrets > 0)
        for (float u = half * 0.22f; u < half * 0.36f; u += 1.6f)
            for (float w : {-1.2f, 1.2f})
                p.Box(u, w - 0.6f, u + 1.0f, w + 0.6f, ART_BLACK);
}

void DrawCarrier(const Pen& p, const Colours& c)
{
    p.Poly({{17, -3}, {13, -7}, {-17, -7}, {-17, 6}, {17, 6}}, c.body);
    p.Box(-15, -5.5f, 15, 4.5f, c.dark); // flight deck
    p.Bar(-13, -0.5f, 13, -0.5f, 0.8f, ART_WHITE);
    p.Box(-2, 5, 6, 8, c.light); // island
}

void DrawSeaTransport(const Pen& p, const Colours& c)
{
    DrawShip(p, c, Variant{}, 16, 6, 0);
    for (float u : {-10.0f, -4.0f, 6.0f})
        p.Box(u - 2, -3.5f, u + 2, 3.5f, c.dark); // cargo
}

void DrawBridge(const Pen& p, const Colours& c)
{
    p.Box(-18, -7, 18, 7, c.dark); // deck
    p.Box(-18, -5, 18, 5, c.body);
    for (float u = -15; u <= 15; u += 6)
        p.Bar(u, -7, u, 7, 1.0f, c.light);   // planks
    p.Bar(-18, -7, 18, -7, 1.2f, ART_BLACK); // rails
    p.Bar(-18, 7, 18, 7, 1.2f, ART_BLACK);
}

void DrawGeneric(const Pen& p, const Colours& c)
{
    p.Box(-11, -7, 11, -4, c.dark);
    p.Box(-11, 4, 11, 7, c.dark);
    p.Box(-10, -5, 10, 5, c.body);
    p.Poly({{12, 0}, {8, -4}, {8, 4}}, c.light); // which way it faces
}

void DrawSilhouette(const Pen& p, const Colours& c, const Variant& v, int kind)
{
    switch (kind) {
    case CLASS_INFANTRY:
        DrawInfantry(p, c, v);
        break;
    case CLASS_TANK:
        DrawTank(p, c, v);
        break;
    case CLASS_RECON:
        DrawRecon(p, c, v);
        break;
    case CLASS_ANTI_TANK:
        DrawAntiTank(p, c, v);
        break;
    case CLASS_FLAK:
        DrawFlak(p, c, v);
        break;
    case CLASS_FORT:
        DrawFort(p, c, v);
        break;
    case CLASS_TRUCK:
        DrawTruck(p, c, v);
        break;
    case CLASS_ARTILLERY:
        DrawArtillery(p, c, v);
        break;
    case CLASS_AIR_DEFENSE:
        DrawAirDefense(p, c, v);
        break;
    case CLASS_FIGHTER:
        DrawFighter(p, c, v);
        break;
    case CLASS_TACTICAL_BOMBER:
        DrawBomber(p, c, v);
        break;
    case CLASS_HELICOPTER:
        DrawHelicopter(p, c, v);
        break;
    case CLASS_AIR_TRANSPORT:
        DrawAirTransport(p, c, v, false);
        break;
    case CLASS_SUBMARINE:
        DrawSubmarine(p, c, v);
        break;
    case CLASS_DESTROYER:
        DrawShip(p, c, v, 15, 4.5f, 2);
        break;
    case CLASS_BATTLESHIP:
        DrawShip(p, c, v, 18, 6.5f, 3);
        break;
    case CLASS_CARRIER:
        DrawCarrier(p, c);
        break;
    case CLASS_SEA_TRANSPORT:
        DrawSeaTransport(p, c);
        break;
    case CLASS_BATTLE_CRUISER:
        DrawShip(p, c, v, 18, 6.0f, 3);
        break;
    case CLASS_HEAVY_CRUISER:
        DrawShip(p, c, v, 17, 5.5f, 3);
        break;
    case CLASS_LIGHT_CRUISER:
        DrawShip(p, c, v, 16, 5.0f, 2);
        break;
    case KIND_BRIDGE:
        DrawBridge(p, c);
        break;
    default:
        DrawGeneric(p, c);
        break;
    }
}

// The upright unit symbol: a framed box in the nation's colour with the class's mark.
void DrawSymbol(Surface& s, int kind, uint16_t nation)
{
    const int x = SYMBOL_LEFT, y = SYMBOL_TOP, w = SYMBOL_WIDTH, h = SYMBOL_HEIGHT;
    const int r = x + w - 2, b = y + h - 2; // inner right and bottom
    const float cx = float(x) + float(w) / 2, cy = float(y) + float(h) / 2;
    ArtFillRect(s, x, y, w, h, ArtShade(nation, 130));
    ArtFrameRect(s, x, y, w, h, ART_BLACK);
    const uint16_t ink = ART_BLACK;
    switch (kind) {
    case CLASS_INFANTRY:
        ArtLine(s, x + 1, y + 1, r, b, ink);
        ArtLine(s, x + 1, b, r, y + 1, ink);
        break;
    case CLASS_TANK:
        ArtFillEllipse(s, cx, cy, 4.5f, 2.5f, ink);
        ArtFillEllipse(s, cx, cy, 3.0f, 1.2f, ArtShade(nation, 130));
        break;
    case CLASS_RECON:
        ArtLine(s, x + 1, b, r, y + 1, ink);
        break;
    case CLASS_ANTI_TANK:
        ArtLine(s, x + 1, b, int(cx), y + 1, ink);
        ArtLine(s, int(cx), y + 1, r, b, ink);
        break;
    case CLASS_FLAK:
    case CLASS_AIR_DEFENSE:
        ArtFillEllipse(s, cx, float(b) + 1, 5.0f, 4.0f, ink);
        if (kind == CLASS_AIR_DEFENSE) ArtLine(s, int(cx), y + 1, int(cx), b, ink);
        break;
    case CLASS_FORT:
        ArtFillRect(s, x + 4, y + 3, w - 8, h - 6, ink);
        break;
    case CLASS_TRUCK:
        ArtLine(s, x + 2, int(cy), r - 1, int(cy), ink);
        ArtFillCircle(s, cx - 3, cy + 2.5f, 1.5f, ink);
        ArtFillCircle(s, cx + 3, cy + 2.5f, 1.5f, ink);
        break;
    case CLASS_ARTILLERY:
        ArtFillCircle(s, cx, cy, 2.2f, ink);
        break;
    case CLASS_FIGHTER:
    case CLASS_TACTICAL_BOMBER:
    case CLASS_AIR_TRANSPORT:
        ArtLine(s, x + 2, y + 3, int(cx), int(cy) + 1, ink);
        ArtLine(s, int(cx), int(cy) + 1, r - 1, y + 3, ink);
        if (kind != CLASS_FIGHTER) ArtLine(s, x + 2, b - 1, r - 1, b - 1, ink);
        break;
    case CLASS_HELICOPTER:
        ArtLine(s, x + 2, y + 2, r - 1, b - 1, ink);
        ArtLine(s, x + 2, b - 1, r - 1, y + 2, ink);
        ArtLine(s, x + 2, y + 2, x + 2, b - 1, ink);
        ArtLine(s, r - 1, y + 2, r - 1, b - 1, ink);
        break;
    case CLASS_SUBMARINE:
        ArtFillEllipse(s, cx, cy + 1, 5.0f, 1.6f, ink);
        ArtFillRect(s, int(cx) - 1, int(cy) - 2, 2, 2, ink);
        break;
    case CLASS_DESTROYER:
    case CLASS_BATTLESHIP:
    case CLASS_CARRIER:
    case CLASS_SEA_TRANSPORT:
    case CLASS_BATTLE_CRUISER:
    case CLASS_HEAVY_CRUISER:
    case CLASS_LIGHT_CRUISER: {
        const ArtPoint hull[4] = {
            {float(x + 2), cy}, {float(r), cy}, {float(r - 2), float(b)}, {float(x + 4), float(b)}};
        ArtFillPolygon(s, hull, ink);
        ArtLine(s, int(cx), y + 2, int(cx), int(cy), ink);
        break;
    }
    case KIND_BRIDGE:
        ArtLine(s, x + 1, int(cy) - 2, r, int(cy) - 2, ink);
        ArtLine(s, x + 1, int(cy) + 2, r, int(cy) + 2, ink);
        break;
    default:
        ArtLine(s, x + 3, y + 3, r - 2, b - 2, ink);
        ArtLine(s, x + 3, b - 2, r - 2, y + 3, ink);
        break;
    }
}

// Light from straight above, in screen space: every frame is lit alike whichever way
// it faces, and the mirrored facings 9..15 keep the same light.
void LightFromAbove(Surface& s)
{
    const Surface before = s;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const uint16_t p = before.row(y)[x];
            if (p == ART_KEY) continue;
            const bool top = y == 0 || before.row(y - 1)[x] == ART_KEY;
            const bool bottom = y + 1 == s.height || before.row(y + 1)[x] == ART_KEY;
            if (top)
                s.row(y)[x] = ArtShade(p, 135);
            else if (bottom)
                s.row(y)[x] = ArtShade(p, 70);
        }
}

std::vector<uint8_t> MakeUnitShapeFile(int kind, int country, const Variant& variant)
{
    const uint16_t nation = kind == KIND_BRIDGE ? ArtRgb(150, 120, 80) : ArtNationColour(country);
    const Colours colours{nation, ArtShade(nation, 60), ArtShade(nation, 140), ArtRgb(50, 50, 50)};
    std::vector<ShapeWriterImage> frames;
    Surface s;
    for (int facing = 0; facing < FRAME_COUNT; ++facing) {
        ArtNewSurface(s, FRAME_WIDTH, FRAME_HEIGHT);
        // Facing f looks along direction f - 4 of the sixteen, counted anticlockwise
        // from the right in steps of 22.5 degrees.
        const float angle = float(facing - 4) * 3.14159265f / 8.0f;
        const Pen pen{s, std::cos(angle), std::sin(angle)};
        DrawSilhouette(pen, colours, variant, kind);
        if (kind < CLASS_FIGHTER || kind > CLASS_AIR_TRANSPORT)
            ArtNoise(s, 0, 0, FRAME_WIDTH, FRAME_HEIGHT, 6, 7);
        LightFromAbove(s);
        // A dark rim in the nation's own colour, then black, so the icon holds on
        // light and dark ground alike.
        ArtOutline(s, ArtShade(nation, 35));
        if (kind == CLASS_HELICOPTER) {
            // The rotor disc: a faint dotted ring that the ground shows through.
            const float r = 13 * variant.size;
            for (int i = 0; i < 40; i += 2) {
                const float a = float(i) * 6.2831853f / 40;
                ArtPutPixel(s, int(PIVOT_X + r * std::cos(a)), int(PIVOT_Y + r * std::sin(a)),
                            ArtRgb(200, 204, 200));
            }
        }
        if (kind != KIND_BRIDGE) DrawSymbol(s, kind, nation);
        ShapeWriterImage img = ShapeImageFromSurface(s);
        img.boxWidth = FRAME_WIDTH;
        img.boxHeight = FRAME_HEIGHT;
        // Roster boxes place the picture by frame 0's x offset, between the badge columns.
        if (facing == 0) img.xOffset = ROSTER_PICTURE_X;
        frames.push_back(std::move(img));
    }
    return BuildShapeFile(frames);
}

// ---- Firing and explosion frames -----------------------------------------------------

// Thins a picture out by an ordered dither: keeps about `keep` of 16 pixels, so that a
// keyed frame seems to fade without any blending.
void Thin(Surface& s, int keep)
{
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (kBayer[y & 3][x & 3] >= keep) s.row(y)[x] = ART_KEY;
}

// A puff of smoke, lighter on its upper left.
void Puff(Surface& s, float x, float y, float r, int grey)
{
    ArtFillCircle(s, x, y, r, ArtRgb(grey * 7 / 10, grey * 7 / 10, grey * 7 / 10));
    ArtFillCircle(s, x - r * 0.25f, y - r * 0.25f, r * 0.7f, ArtRgb(grey, grey, grey));
}

// A muzzle flash: a star of fire along the facing that flares up, then gives way to
// smoke drifting forward. t runs from 0 (first frame) to 1 (last).
void Flash(Surface& s, float x, float y, float ux, float uy, float t, float scale)
{
    const float vx = -uy, vy = ux;
    if (t < 0.5f) {
        const float grow = t < 0.2f ? 0.4f + t * 3 : 1.0f - (t - 0.2f) * 1.8f;
        const float len = 13 * scale * grow, wid = 5 * scale * grow;
        auto at = [&](float a, float b) {
            return ArtPoint{x + ux * a + vx * b, y + uy * a + vy * b};
        };
        const ArtPoint outer[6] = {
            at(-1, 0),           at(len * 0.4f, -wid),       at(len, 0),
            at(len * 0.4f, wid), at(len * 0.2f, wid * 1.6f), at(len * 0.2f, -wid * 1.6f)};
        ArtFillPolygon(s, outer, ArtRgb(236, 120, 30));
        ArtFillEllipse(s, x + ux * len * 0.35f, y + uy * len * 0.35f, wid * 1.2f, wid * 1.2f,
                       ArtRgb(255, 200, 60));
        ArtFillCircle(s, x + ux * len * 0.25f, y + uy * len * 0.25f, wid * 0.7f,
                      ArtRgb(255, 250, 220));
    }
    if (t > 0.25f) {
        const float age = (t - 0.25f) / 0.75f;
        for (int i = 0; i < 3; ++i) {
            const float d = (4 + 8 * age) * scale + float(i) * 3,
                        side = float(i - 1) * 3 * scale * age;
            Puff(s, x + ux * d + vx * side, y + uy * d + vy * side, (2 + 3 * age) * scale,
                 170 - int(age * 40));
        }
        if (age > 0.5f) Thin(s, int(16 - (age - 0.5f) * 24));
    }
}

ShapeWriterImage FrameImage(const Surface& s)
{
    ShapeWriterImage img = ShapeImageFromSurface(s);
    img.boxWidth = s.width;
    img.boxHeight = s.height;
    return img;
}

// "fire.s16": for each of the nine facings a run of frames, the flash at the muzzle. Guns of every
// class but two: images 0..89, 10 a facing; artillery 90..179; infantry 180..251, 8 a facing;
// rocket artillery 252..341.
std::vector<uint8_t> MakeFireFrames()
{
    // A box twice the unit frame's, so that flash and smoke have room; the hot spot at
    // its middle sits on the unit's, and the gun turns about the same point as the
    // unit's silhouette.
    constexpr int FIRE_WIDTH = 2 * FRAME_WIDTH, FIRE_HEIGHT = 2 * FRAME_HEIGHT;
    constexpr float FIRE_PIVOT_X = PIVOT_X + FRAME_WIDTH / 2,
                    FIRE_PIVOT_Y = PIVOT_Y + FRAME_HEIGHT / 2;
    std::vector<ShapeWriterImage> frames;
    Surface s;
    auto run = [&](int count, float reach, float scale, int kind) {
        for (int facing = 0; facing < FRAME_COUNT; ++facing) {
            const float angle = float(facing - 4) * 3.14159265f / 8.0f;
            const float ux = std::cos(angle), uy = -std::sin(angle);
            for (int k = 0; k < count; ++k) {
                ArtNewSurface(s, FIRE_WIDTH, FIRE_HEIGHT);
                const float t = float(k) / float(count - 1);
                if (kind == 1) { // a squad's rifles, one after another
                    const float squad[3][2] = {{8, 0}, {-1, -6}, {-1, 6}};
                    for (int m = 0; m < 3; ++m) {
                        const float tm = t * 1.4f - float(m) * 0.2f;
                        if (tm < 0 || tm > 1) continue;
                        const float px = FIRE_PIVOT_X + ux * squad[m][0] + uy * squad[m][1];
                        const float py = FIRE_PIVOT_Y + uy * squad[m][0] - ux * squad[m][1];
                        Flash(s, px, py, ux, uy, tm, 0.45f);
                    }
                } else if (kind == 2) { // rockets: back-blast behind, a streak ahead
                    Flash(s, FIRE_PIVOT_X - ux * 12, FIRE_PIVOT_Y - uy * 12, -ux, -uy, t, 1.0f);
                    if (t < 0.7f) {
                        const float d = 6 + t * 22;
                        ArtThickLine(s, {FIRE_PIVOT_X + ux * d, FIRE_PIVOT_Y + uy * d},
                                     {FIRE_PIVOT_X + ux * (d - 6), FIRE_PIVOT_Y + uy * (d - 6)}, 2,
                                     ArtRgb(255, 220, 120));
                        ArtFillCircle(s, FIRE_PIVOT_X + ux * d, FIRE_PIVOT_Y + uy * d, 1.5f,
                                      ART_WHITE);
                    }
                } else {
                    Flash(s, FIRE_PIVOT_X + ux * reach, FIRE_PIVOT_Y + uy * reach, ux, uy, t,
                          scale);
                }
                frames.push_back(FrameImage(s));
            }
        }
    };
    run(10, 18, 1.0f, 0);
    run(10, 18, 1.35f, 0);
    run(8, 9, 0.5f, 1);
    run(10, 0, 1.0f, 2);
    return BuildShapeFile(frames);
}

// "explode.s16": thirteen frames of 64 x 64: a white core that swells into an orange
// fireball with sparks, then grey smoke that rises, spreads and thins away.
std::vector<uint8_t> MakeExplosionFrames()
{
    constexpr int SIZE = 64, FRAMES = 13;
    std::vector<ShapeWriterImage> frames;
    Surface s;
    const float c = SIZE / 2.0f;
    for (int k = 0; k < FRAMES; ++k) {
        ArtNewSurface(s, SIZE, SIZE);
        const float t = float(k) / float(FRAMES - 1);
        // Smoke first, so that the fire burns in front of it.
        if (k >= 3) {
            const float age = float(k - 3) / float(FRAMES - 4);
            for (int i = 0; i < 7; ++i) {
                const float a = float(i) * 0.9f + 0.3f;
                const float d = 6 + 12 * age;
                Puff(s, c + std::cos(a) * d, c + std::sin(a) * d * 0.7f - 10 * age, 6 + 8 * age,
                     150 - int(age * 50));
            }
            if (age > 0.4f) Thin(s, int(16 - (age - 0.4f) * 22));
        }
        if (k < 9) {
            const float heat = k < 3 ? float(k + 1) / 3 : 1.0f - float(k - 3) / 6;
            const float r = 6 + 14 * std::min(1.0f, t * 3);
            ArtFillCircle(s, c, c, r * (0.6f + 0.4f * heat), ArtRgb(170, 50, 20));
            ArtFillCircle(s, c - 1, c - 1, r * 0.8f * (0.6f + 0.4f * heat), ArtRgb(236, 120, 30));
            ArtFillCircle(s, c - 2, c - 2, r * 0.55f * heat, ArtRgb(255, 200, 60));
            ArtFillCircle(s, c - 2, c - 2, r * 0.3f * heat, ArtRgb(255, 250, 220));
            for (int i = 0; i < 10 && k >= 1; ++i) { // sparks flung out
                const float a = float(i) * 0.63f + float(k) * 0.2f, d = r + 2 + float(k) * 1.5f;
                ArtFillCircle(s, c + std::cos(a) * d, c + std::sin(a) * d, 1.0f,
                              ArtRgb(255, 220, 120));
            }
        }
        if (k == FRAMES - 1) ArtPutPixel(s, int(c), int(c), ArtRgb(110, 110, 110));
        frames.push_back(FrameImage(s));
    }
    return BuildShapeFile(frames);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsUsableStem(const std::string& stem)
{
    if (stem.empty() || stem.size() > MAX_STEM_CHARS) return false;
    for (char c : stem)
        if (c <= ' ' || c > '}' || c == '\\' || c == '/' || c == ':' || c == '.') return false;
    return true;
}

// What a unit travels as when its move icon is a picture of its own: foot soldiers and
// towed guns ride trucks, everything else moves as itself.
int MoveIconKind(int equipClass)
{
    switch (equipClass) {
    case CLASS_INFANTRY:
    case CLASS_ANTI_TANK:
    case CLASS_FLAK:
    case CLASS_ARTILLERY:
    case CLASS_AIR_DEFENSE:
        return CLASS_TRUCK;
    default:
        return equipClass;
    }
}

struct ShapeJob {
    std::string stem;
    int kind;
    int country;
    const EquipRecord* equipment = nullptr; // none for the fallbacks
    int ordinal = 0;                        // among the entries of its nation and class
};

bool MakeShapes(MkdataContext& ctx)
{
    // Fallbacks first, so that a catalogue stem of the same name keeps the fallback's
    // picture (the game treats them as one name).
    std::vector<ShapeJob> jobs = {
        {"TBD", CLASS_NONE, 0},        {"GP20", CLASS_FIGHTER, 0},      {"I30", CLASS_INFANTRY, 0},
        {"GEN20", CLASS_DESTROYER, 0}, {"ac23us", CLASS_HELICOPTER, 1}, {"bridg", KIND_BRIDGE, 0},
    };
    // Icons first, then move icons: a stem that is both is drawn as the icon.
    int siblings[COUNTRY_COUNT][CLASS_LIGHT_CRUISER + 1] = {};
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i < gEquipmentCount && i < MAX_EQUIPMENT; ++i) {
            const EquipRecord& e = gEquipment[i];
            const char* field = pass == 0 ? e.iconName : e.moveIconName;
            const std::string stem(field, strnlen(field, sizeof e.iconName));
            if (stem.empty()) continue;
            if (!IsUsableStem(stem))
                return MkdataFail("equipment %d: icon stem \"%s\" is not a name of 1..%zu "
                                  "plain characters",
                                  i, stem.c_str(), MAX_STEM_CHARS);
            const int kind = pass == 0 ? e.equipClass : MoveIconKind(e.equipClass);
            int ordinal = 0;
            if (pass == 0 && e.country < COUNTRY_COUNT && e.equipClass <= CLASS_LIGHT_CRUISER)
                ordinal = siblings[e.country][e.equipClass]++;
            // A unit that rides a truck while it moves shows a plain truck.
            jobs.push_back({stem, kind, e.country, kind == e.equipClass ? &e : nullptr, ordinal});
        }
    }

    std::set<std::string> made;
    for (const auto& [name, bytes] : ctx.archiveMembers)
        made.insert(Lower(name));
    for (const auto& [member, make] :
         {std::pair{"fire.s16", &MakeFireFrames}, std::pair{"explode.s16", &MakeExplosionFrames}}) {
        if (!made.insert(member).second) continue;
        std::vector<uint8_t> file = make();
        if (file.empty()) return MkdataFail("%s: the shape writer refused the frames", member);
        ctx.AddArchiveMember(member, std::move(file));
    }
    for (const ShapeJob& job : jobs) {
        const std::string member = job.stem + ".s16";
        if (!made.insert(Lower(member)).second) continue;
        Variant variant = VariantOf(job.equipment, job.stem);
        variant.ordinal = job.ordinal;
        if (!job.equipment && job.kind == CLASS_TRUCK) variant.armed = false;
        std::vector<uint8_t> file = MakeUnitShapeFile(job.kind, job.country, variant);
        if (file.empty())
            return MkdataFail("%s: the shape writer refused the frames", member.c_str());
        ctx.AddArchiveMember(member, std::move(file));
    }
    return true;
}

MkdataStep s("shapes", 30, MakeShapes);

} // namespace

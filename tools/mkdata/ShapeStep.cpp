// The unit shapes of the data set: one shape file per icon stem and move-icon stem of
// the catalogue, the class fallbacks and the bridge. A unit shape set holds nine
// frames, facings 0..8 (0 faces down the screen, 4 right, 8 up; the game mirrors them
// for 9..15). Each frame shows the unit from above in its nation's colour, turned to
// its facing, with an upright unit symbol in the top-left corner.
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
constexpr int FRAME_HEIGHT = 40;
constexpr int FRAME_COUNT = 9;
// Where the silhouette turns about, clear of the symbol box.
constexpr float PIVOT_X = 27.0f;
constexpr float PIVOT_Y = 23.0f;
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

void DrawTank(const Pen& p, const Colours& c)
{
    p.Box(-12, -8, 12, -4, c.dark); // tracks
    p.Box(-12, 4, 12, 8, c.dark);
    p.Box(-11, -5, 11, 5, c.body);
    p.Bar(2, 0, 17, 0, 2.2f, c.metal);
    p.Disc(0, 0, 4.6f, c.light);
}

void DrawRecon(const Pen& p, const Colours& c)
{
    for (float u : {-7.0f, 6.0f}) {
        p.Box(u - 2.5f, -7.5f, u + 2.5f, -5.0f, c.metal);
        p.Box(u - 2.5f, 5.0f, u + 2.5f, 7.5f, c.metal);
    }
    p.Poly({{-11, -5}, {8, -5}, {12, -2}, {12, 2}, {8, 5}, {-11, 5}}, c.body);
    p.Bar(0, 0, 11, 0, 1.6f, c.metal);
    p.Disc(-1, 0, 3.2f, c.light);
}

void DrawAntiTank(const Pen& p, const Colours& c)
{
    p.Box(-12, -7, 10, -4, c.dark);
    p.Box(-12, 4, 10, 7, c.dark);
    p.Poly({{-11, -5}, {6, -5}, {10, -2}, {10, 2}, {6, 5}, {-11, 5}}, c.body);
    p.Bar(4, 0, 18, 0, 2.0f, c.metal);
    p.Box(-9, -3, -2, 3, c.light);
}

void DrawFlak(const Pen& p, const Colours& c)
{
    p.Box(-11, -7, 11, -4, c.dark);
    p.Box(-11, 4, 11, 7, c.dark);
    p.Box(-10, -5, 10, 5, c.body);
    p.Disc(-1, 0, 4.5f, c.light);
    p.Bar(1, -2, 14, -4, 1.4f, c.metal);
    p.Bar(1, 2, 14, 4, 1.4f, c.metal);
}

void DrawAirDefense(const Pen& p, const Colours& c)
{
    for (float u : {-8.0f, -2.0f, 5.0f}) {
        p.Box(u - 2, -7, u + 2, -5, c.metal);
        p.Box(u - 2, 5, u + 2, 7, c.metal);
    }
    p.Box(-11, -5, 10, 5, c.body);
    p.Box(4, -4, 9, 4, c.dark); // cab
    for (float v : {-3.0f, 0.0f, 3.0f})
        p.Bar(-9, v, 5, v, 1.6f, c.light);
}

void DrawFort(const Pen& p, const Colours& c)
{
    p.Poly({{-10, -10}, {10, -10}, {13, 0}, {10, 10}, {-10, 10}, {-13, 0}}, c.dark);
    p.Poly({{-7, -7}, {7, -7}, {9, 0}, {7, 7}, {-7, 7}, {-9, 0}}, c.body);
    p.Box(9, -2, 13, 2, ART_BLACK); // embrasure
    p.Bar(6, 0, 16, 0, 2.0f, c.metal);
}

void DrawTruck(const Pen& p, const Colours& c)
{
    for (float u : {-9.0f, -4.0f, 7.0f}) {
        p.Box(u - 2, -6.5f, u + 2, -4.5f, ART_BLACK);
        p.Box(u - 2, 4.5f, u + 2, 6.5f, ART_BLACK);
    }
    p.Box(-12, -5, 3, 5, c.body); // cargo
    p.Box(-11, -4, 2, 4, c.light);
    p.Box(4, -4.5f, 11, 4.5f, c.dark); // cab
    p.Box(8, -3.5f, 10, 3.5f, c.metal);
}

void DrawArtillery(const Pen& p, const Colours& c)
{
    p.Bar(-12, -6, 0, -1, 1.8f, c.dark); // split trails
    p.Bar(-12, 6, 0, 1, 1.8f, c.dark);
    p.Box(-2, -7, 2, -4, ART_BLACK); // wheels
    p.Box(-2, 4, 2, 7, ART_BLACK);
    p.Box(-3, -4, 4, 4, c.body); // shield
    p.Bar(0, 0, 17, 0, 2.2f, c.metal);
}

void DrawInfantry(const Pen& p, const Colours& c)
{
    const float squad[3][2] = {{5, 0}, {-4, -6}, {-4, 6}};
    for (const auto& m : squad) {
        p.Bar(m[0] - 1, m[1] + 2.5f, m[0] + 7, m[1] + 2.5f, 1.2f, c.metal); // rifle
        p.Disc(m[0], m[1], 3.6f, c.body);
        p.Disc(m[0] + 0.5f, m[1], 1.8f, c.light); // helmet
    }
}

void DrawFighter(const Pen& p, const Colours& c)
{
    p.Poly({{-2, 0}, {-9, -15}, {-12, -15}, {-7, 0}, {-12, 15}, {-9, 15}}, c.dark); // wings
    p.Poly({{-12, -5}, {-14, -5}, {-14, 5}, {-12, 5}}, c.dark);
    p.Poly({{16, 0}, {10, -2.5f}, {-14, -2.5f}, {-14, 2.5f}, {10, 2.5f}}, c.body);
    p.Poly({{-3, -2}, {-3, -14}, {1, -2}}, c.body);
    p.Poly({{-3, 2}, {-3, 14}, {1, 2}}, c.body);
    p.Box(5, -1.2f, 10, 1.2f, c.light); // canopy
}

void DrawBomber(const Pen& p, const Colours& c)
{
    p.Poly({{3, -1}, {-3, -16}, {-7, -16}, {-5, -1}}, c.body);
    p.Poly({{3, 1}, {-3, 16}, {-7, 16}, {-5, 1}}, c.body);
    p.Bar(-3, -8, 3, -8, 2.6f, c.dark); // engines
    p.Bar(-3, 8, 3, 8, 2.6f, c.dark);
    p.Poly({{16, 0}, {11, -3}, {-15, -3}, {-15, 3}, {11, 3}}, c.body);
    p.Box(-15, -6, -12, 6, c.dark);
    p.Box(8, -1.5f, 12, 1.5f, c.light);
}

void DrawHelicopter(const Pen& p, const Colours& c)
{
    p.Bar(-16, 0, -4, 0, 2.0f, c.dark); // tail boom
    p.Box(-17, -3, -15, 3, c.dark);
    p.Poly({{9, 0}, {6, -4}, {-5, -4}, {-7, 0}, {-5, 4}, {6, 4}}, c.body);
    p.Box(4, -2, 7, 2, c.light);
    p.Bar(-13, -13, 13, 13, 1.2f, c.metal); // rotor
    p.Bar(-13, 13, 13, -13, 1.2f, c.metal);
    p.Disc(0, 0, 1.8f, ART_BLACK);
}

void DrawAirTransport(const Pen& p, const Colours& c)
{
    p.Box(-1, -17, 5, 17, c.body); // straight wing
    for (float v : {-11.0f, -5.0f, 5.0f, 11.0f})
        p.Bar(5, v, 8, v, 2.4f, c.dark);
    p.Poly({{16, 0}, {12, -3.5f}, {-14, -3.5f}, {-14, 3.5f}, {12, 3.5f}}, c.body);
    p.Box(-15, -8, -11, 8, c.dark);
    p.Box(11, -2, 14, 2, c.light);
}

void DrawSubmarine(const Pen& p, const Colours& c)
{
    p.Poly({{17, 0}, {13, -3}, {-12, -3}, {-17, 0}, {-12, 3}, {13, 3}}, c.dark);
    p.Box(-10, -2, 11, 2, c.body);
    p.Poly({{5, -1.5f}, {5, 1.5f}, {0, 1.5f}, {0, -1.5f}}, c.light); // sail
}

// Ships: a hull of the given half length and half beam, and turrets along it.
void DrawShip(const Pen& p, const Colours& c, float half, float beam, int turrets)
{
    p.Poly({{half, 0},
            {half * 0.55f, -beam},
            {-half, -beam * 0.85f},
            {-half, beam * 0.85f},
            {half * 0.55f, beam}},
           c.body);
    p.Box(-half * 0.3f, -beam * 0.5f, half * 0.2f, beam * 0.5f, c.light); // superstructure
    const float spots[3] = {half * 0.45f, -half * 0.55f, half * 0.7f};
    for (int i = 0; i < turrets && i < 3; ++i) {
        p.Disc(spots[i], 0, beam * 0.55f, c.dark);
        p.Bar(spots[i], 0, spots[i] + (i == 1 ? -beam * 1.2f : beam * 1.2f), 0, 1.2f, c.metal);
    }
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
    DrawShip(p, c, 16, 6, 0);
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

void DrawSilhouette(const Pen& p, const Colours& c, int kind)
{
    switch (kind) {
    case CLASS_INFANTRY:
        DrawInfantry(p, c);
        break;
    case CLASS_TANK:
        DrawTank(p, c);
        break;
    case CLASS_RECON:
        DrawRecon(p, c);
        break;
    case CLASS_ANTI_TANK:
        DrawAntiTank(p, c);
        break;
    case CLASS_FLAK:
        DrawFlak(p, c);
        break;
    case CLASS_FORT:
        DrawFort(p, c);
        break;
    case CLASS_TRUCK:
        DrawTruck(p, c);
        break;
    case CLASS_ARTILLERY:
        DrawArtillery(p, c);
        break;
    case CLASS_AIR_DEFENSE:
        DrawAirDefense(p, c);
        break;
    case CLASS_FIGHTER:
        DrawFighter(p, c);
        break;
    case CLASS_TACTICAL_BOMBER:
        DrawBomber(p, c);
        break;
    case CLASS_HELICOPTER:
        DrawHelicopter(p, c);
        break;
    case CLASS_AIR_TRANSPORT:
        DrawAirTransport(p, c);
        break;
    case CLASS_SUBMARINE:
        DrawSubmarine(p, c);
        break;
    case CLASS_DESTROYER:
        DrawShip(p, c, 15, 4.5f, 2);
        break;
    case CLASS_BATTLESHIP:
        DrawShip(p, c, 18, 6.5f, 3);
        break;
    case CLASS_CARRIER:
        DrawCarrier(p, c);
        break;
    case CLASS_SEA_TRANSPORT:
        DrawSeaTransport(p, c);
        break;
    case CLASS_BATTLE_CRUISER:
        DrawShip(p, c, 18, 6.0f, 3);
        break;
    case CLASS_HEAVY_CRUISER:
        DrawShip(p, c, 17, 5.5f, 3);
        break;
    case CLASS_LIGHT_CRUISER:
        DrawShip(p, c, 16, 5.0f, 2);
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

std::vector<uint8_t> MakeUnitShapeFile(int kind, int country)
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
        DrawSilhouette(pen, colours, kind);
        if (kind < CLASS_FIGHTER || kind > CLASS_AIR_TRANSPORT) ArtNoise(s, 0, 0, 48, 40, 6, 7);
        ArtOutline(s, ART_BLACK);
        if (kind != KIND_BRIDGE) DrawSymbol(s, kind, nation);
        ShapeWriterImage img = ShapeImageFromSurface(s);
        img.boxWidth = FRAME_WIDTH;
        img.boxHeight = FRAME_HEIGHT;
        frames.push_back(std::move(img));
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
            jobs.push_back(
                {stem, pass == 0 ? e.equipClass : MoveIconKind(e.equipClass), e.country});
        }
    }

    std::set<std::string> made;
    for (const auto& [name, bytes] : ctx.archiveMembers)
        made.insert(Lower(name));
    for (const ShapeJob& job : jobs) {
        const std::string member = job.stem + ".s16";
        if (!made.insert(Lower(member)).second) continue;
        std::vector<uint8_t> file = MakeUnitShapeFile(job.kind, job.country);
        if (file.empty())
            return MkdataFail("%s: the shape writer refused the frames", member.c_str());
        ctx.AddArchiveMember(member, std::move(file));
    }
    return true;
}

MkdataStep s("shapes", 30, MakeShapes);

} // namespace

// Firing and explosion frames. Every frame fills its box, whose centre is the unit's
// position, so the effect stands where the unit stands.
//
// fire.s16 holds four runs of nine facings each: guns and vehicles (0, 10 frames a
// facing), towed and self-propelled artillery (90, 10), infantry (180, 8) and rocket
// launchers (252, 10). Facing f looks along direction f - 4 of sixteen, counted
// anticlockwise from the right (0 looks down the screen, 4 right, 8 up), as the
// unit pictures do.
#include <algorithm>
#include <cmath>
#include <string>

#include "InterfaceArt.h"

namespace {

// Explosions fill a hex; a shot reaches past the unit's hex, so its box is larger.
constexpr int BOX_W = 60;
constexpr int BOX_H = 50;
constexpr int FIRE_W = 96;
constexpr int FIRE_H = 84;
constexpr int FACINGS = 9;
// The unit pictures turn about a point 3 px right of and below their centre.
constexpr float PIVOT_X = FIRE_W / 2 + 3.0f;
constexpr float PIVOT_Y = FIRE_H / 2 + 3.0f;

enum Kind { GUN, ARTILLERY, INFANTRY, ROCKETS };

struct Run {
    Kind kind;
    int frames;
};
constexpr Run kRuns[] = {{GUN, 10}, {ARTILLERY, 10}, {INFANTRY, 8}, {ROCKETS, 10}};

const Rgb CORE = RgbOf(255, 252, 220), FLAME = RgbOf(255, 190, 60), EMBER = RgbOf(220, 90, 20);
const Rgb SMOKE = RgbOf(120, 118, 110);

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// A soft puff: colour over a disc whose edge is frayed by noise.
void Puff(Canvas& c, float cx, float cy, float r, Rgb colour, float opacity, uint32_t seed)
{
    if (r <= 0.3f || opacity <= 0.0f) return;
    const int x0 = int(cx - r - 2), x1 = int(cx + r + 2), y0 = int(cy - r - 2),
              y1 = int(cy + r + 2);
    for (int y = std::max(0, y0); y <= std::min(c.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(c.width - 1, x1); ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            const float fray = ValueNoise(float(x) * 0.35f, float(y) * 0.35f, seed) * 0.5f;
            const float a = Clamp01((1.0f - d + fray * 0.6f) * 2.0f);
            if (a > 0.0f) c.Blend(x, y, colour, a * opacity);
        }
}

// A flash: white core, yellow flame, orange rim, drawn as three puffs.
void Flash(Canvas& c, float cx, float cy, float r, float fade, uint32_t seed)
{
    Puff(c, cx, cy, r * 1.25f, EMBER, 0.75f * fade, seed);
    Puff(c, cx, cy, r, FLAME, 0.9f * fade, seed + 1);
    Puff(c, cx, cy, r * 0.5f, CORE, fade, seed + 2);
}

ShapeWriterImage Frame(const Canvas& c)
{
    ShapeWriterImage img = CanvasImage(c);
    img.boxWidth = c.width;
    img.boxHeight = c.height;
    return img;
}

ShapeWriterImage FiringFrame(Kind kind, int facing, int frame, int frames)
{
    Canvas c(FIRE_W, FIRE_H, UI_BLACK, 0.0f);
    const float angle = float(facing - 4) * 3.14159265f / 8.0f;
    const float ux = std::cos(angle), uy = -std::sin(angle);
    const float t = float(frame) / float(frames - 1); // 0..1 over the shot
    const uint32_t seed = uint32_t(kind * 1000 + facing * 50 + frame);
    auto along = [&](float d, float side = 0.0f) {
        return Pt{PIVOT_X + ux * d - uy * side, PIVOT_Y + uy * d + ux * side};
    };
    switch (kind) {
    case GUN:
    case ARTILLERY: {
        const bool heavy = kind == ARTILLERY;
        const float muzzle = heavy ? 22.0f : 19.0f;
        // Smoke first, drifting forward and spreading as the flash dies.
        for (int i = 0; i < 3; ++i) {
            const float s = t * (heavy ? 1.2f : 1.0f);
            const Pt p =
                along(muzzle + 4.0f + s * (6.0f + 4.0f * float(i)), (float(i) - 1.0f) * 3.0f * s);
            Puff(c, p.x, p.y - s * 3.0f, 2.0f + s * (heavy ? 8.0f : 6.0f), SMOKE,
                 0.95f * (1.0f - t * 0.45f) * Clamp01(t * 3.0f), seed + uint32_t(i) * 7);
        }
        // The flash grows for three frames, then fades: at its height some 30 pixels
        // across, so that a shot reads at a glance beside the unit.
        const float grow = Clamp01(float(frame + 1) / 3.0f);
        const float fade = frame < 3 ? 1.0f : Clamp01(1.0f - float(frame - 3) / 4.0f);
        const float r = (heavy ? 12.5f : 11.0f) * grow;
        const Pt p = along(muzzle + r * 0.6f);
        Flash(c, p.x, p.y, r, fade, seed);
        // A tongue of flame along the line of fire.
        if (fade > 0.0f) {
            const Pt q = along(muzzle + r * 1.3f);
            Puff(c, q.x, q.y, r * 0.55f, FLAME, 0.8f * fade, seed + 5);
        }
        break;
    }
    case INFANTRY: {
        // Rifle fire: small flashes from several men in turn.
        const float side[4] = {-9.0f, -3.0f, 3.0f, 9.0f};
        for (int m = 0; m < 4; ++m) {
            const int on = (frame + m * 3) % 4;
            if (frame >= frames - 1 || on > 1) continue;
            const Pt p = along(12.0f + float(m % 2) * 2.0f, side[m]);
            Flash(c, p.x, p.y, on == 0 ? 4.6f : 3.4f, 1.0f, seed + uint32_t(m));
        }
        const Pt s = along(16.0f + t * 6.0f);
        Puff(c, s.x, s.y, 3.0f + t * 5.0f, SMOKE, 0.9f * Clamp01(t * 2.0f), seed + 9);
        break;
    }
    case ROCKETS: {
        // A rocket leaves the launcher: its flame runs outward with a smoke trail.
        const float d = 10.0f + t * 28.0f;
        for (int k = 0; k < 6; ++k) {
            const float back = float(k) * 4.0f;
            if (d - back < 8.0f) break;
            const Pt p = along(d - back);
            Puff(c, p.x, p.y - float(k) * 0.5f, 2.0f + float(k) * 0.9f, SMOKE,
                 0.95f - 0.06f * float(k), seed + uint32_t(k) * 3);
        }
        if (frame < frames - 1) {
            const Pt p = along(d);
            Flash(c, p.x, p.y, 6.0f, 1.0f, seed);
        }
        // The back-blast at the launcher in the first frames.
        if (frame < 3) {
            const Pt b = along(-6.0f);
            Puff(c, b.x, b.y, 5.0f - float(frame), SMOKE, 0.6f, seed + 40);
        }
        break;
    }
    }
    return Frame(c);
}

ShapeWriterImage ExplosionFrame(int frame)
{
    Canvas c(BOX_W, BOX_H, UI_BLACK, 0.0f);
    const float cx = 30.0f, cy = 26.0f;
    const uint32_t seed = 900 + uint32_t(frame);
    const float t = float(frame) / 12.0f;
    // Smoke rises and spreads from the fifth frame.
    if (frame >= 4) {
        const float s = float(frame - 4) / 8.0f;
        for (int i = 0; i < 4; ++i) {
            const float a = float(i) * 1.5707963f + 0.6f;
            Puff(c, cx + std::cos(a) * (4.0f + 8.0f * s),
                 cy - 4.0f - 10.0f * s + std::sin(a) * 4.0f, 6.0f + 9.0f * s,
                 i % 2 ? SMOKE : RgbScale(SMOKE, 0.75f), 0.97f - s * 0.25f,
                 seed + uint32_t(i) * 11);
        }
    }
    // The fireball: bright and small, then large and orange, then gone into the smoke.
    const float size = frame < 4 ? 5.0f + float(frame) * 4.0f : 17.0f - float(frame - 4) * 1.2f;
    const float fade = frame < 6 ? 1.0f : Clamp01(1.0f - float(frame - 6) / 6.0f);
    Puff(c, cx, cy, size * 1.15f, EMBER, 0.8f * fade, seed);
    Puff(c, cx, cy - t * 4.0f, size * 0.85f, FLAME, 0.9f * fade, seed + 1);
    Puff(c, cx, cy - t * 4.0f, size * std::max(0.15f, 0.55f - t), CORE, fade, seed + 2);
    // Sparks flung out in the first frames.
    if (frame >= 1 && frame <= 6)
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 0.785f + 0.3f;
            const float r = 6.0f + float(frame) * 3.5f;
            Puff(c, cx + std::cos(a) * r, cy + std::sin(a) * r * 0.8f, 1.8f, FLAME, 1.0f,
                 seed + 30 + uint32_t(i));
        }
    return Frame(c);
}

} // namespace

bool DrawEffectsFile(const char* file, std::vector<ShapeWriterImage>& images)
{
    const std::string name(file);
    std::vector<ShapeWriterImage> out;
    if (name == "fire.s16") {
        for (const Run& run : kRuns)
            for (int f = 0; f < FACINGS; ++f)
                for (int i = 0; i < run.frames; ++i)
                    out.push_back(FiringFrame(run.kind, f, i, run.frames));
    } else if (name == "explode.s16") {
        for (int i = 0; i < 13; ++i)
            out.push_back(ExplosionFrame(i));
    } else {
        return false;
    }
    images = std::move(out);
    return true;
}

// The sounds of the data set, all into the "wavs" folder at 22050 Hz, 16-bit mono:
//
// - the fixed effects 1.wav .. 5.wav, synthesised here: a tonal click for buttons, a
//   chime for the turn coming round, a short fanfare for each side's promotions and a
//   drum roll for a random event;
// - the music tracks, one score each in content/music/*.score, played note by note on
//   FluidSynth with the General MIDI bank and folded so that the end runs into the
//   start: the ringing that goes on past the last bar is mixed into the first bars,
//   just as it would sound when the track starts over.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Mkdata.h"

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;
constexpr const char* SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

using Buffer = std::vector<float>;

// --- Writing --------------------------------------------------------------------------------

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    const uint32_t data = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, RATE);
    Put32(out, RATE * 2); // bytes per second
    Put16(out, 2);        // bytes per frame
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, data);
    for (int16_t s : samples)
        Put16(out, uint16_t(s));
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(f) || MkdataFail("cannot write %s", path.c_str());
}

// Scales the sound to the given peak (below full scale, so nothing clips) and rounds it.
std::vector<int16_t> ToPcm(const Buffer& in, double peak)
{
    float top = 0;
    for (float v : in)
        top = std::max(top, std::fabs(v));
    const double scale = top > 0 ? peak * 32767.0 / top : 0;
    std::vector<int16_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(in[i] * scale, -32767.0, 32767.0)));
    return out;
}

// A short raised-cosine fade at each end, so an effect neither starts nor stops on a step.
void FadeEnds(Buffer& b, double seconds = 0.005)
{
    const size_t n = std::min(b.size() / 2, size_t(seconds * RATE));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(0.5 - 0.5 * std::cos(PI * double(i) / double(n)));
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// --- Synthesis ----------------------------------------------------------------------------

struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed) {}
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return float(int32_t(state) / 2147483648.0);
    }
};

// A second-order filter (the usual audio cookbook forms).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad Make(const char* kind, double freq, double q)
    {
        const double w = 2 * PI * freq / RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        Biquad f;
        double b0, b1, b2;
        if (!std::strcmp(kind, "low")) {
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        } else if (!std::strcmp(kind, "high")) {
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        } else { // band pass, peak gain 1
            b0 = alpha, b1 = 0, b2 = -alpha;
        }
        const double a0 = 1 + alpha;
        f.b0 = b0 / a0, f.b1 = b1 / a0, f.b2 = b2 / a0;
        f.a1 = -2 * c / a0, f.a2 = (1 - alpha) / a0;
        return f;
    }
    float Run(float x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return float(y);
    }
};

Buffer Silence(double seconds)
{
    return Buffer(size_t(seconds * RATE), 0.0f);
}

void MixAt(Buffer& into, const Buffer& what, double atSeconds, float gain = 1)
{
    const size_t at = size_t(atSeconds * RATE);
    if (into.size() < at + what.size()) into.resize(at + what.size(), 0.0f);
    for (size_t i = 0; i < what.size(); ++i)
        into[at + i] += what[i] * gain;
}

// The sum of harmonics of hz at time t, harmonic k with the k-th weight.
double Harmonics(double hz, double t, std::initializer_list<double> weights)
{
    double v = 0;
    int k = 1;
    for (double a : weights)
        v += a * std::sin(2 * PI * hz * k++ * t);
    return v;
}

// A tone of a few harmonics (amplitude of harmonic k as given) with a quick attack and
// an exponential decay of time constant tau.
Buffer Tone(double freq, double seconds, std::initializer_list<double> harmonics, double tau,
            double attack = 0.004)
{
    Buffer b = Silence(seconds);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / RATE;
        const double v = Harmonics(freq, t, harmonics);
        const double env = std::min(1.0, t / attack) * std::exp(-t / tau);
        b[i] = float(v * env);
    }
    return b;
}

// Noise through a filter, shaped by an attack and a decay.
Buffer NoiseBurst(uint32_t seed, double seconds, const char* kind, double freq, double q,
                  double tau, double attack = 0.002)
{
    Noise n(seed);
    Biquad f = Biquad::Make(kind, freq, q);
    Buffer b = Silence(seconds);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / RATE;
        const double env = std::min(1.0, t / attack) * std::exp(-t / tau);
        b[i] = float(f.Run(n.Next()) * env);
    }
    return b;
}

double NoteHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// 1: a button going down or up: a short bright click with a lower body.
Buffer ButtonClick()
{
    Buffer b = Tone(1800, 0.07, {1.0, 0.2}, 0.008, 0.0008);
    MixAt(b, Tone(900, 0.07, {1.0}, 0.015, 0.0008), 0, 0.5f);
    MixAt(b, NoiseBurst(11, 0.01, "band", 3000, 1.5, 0.002, 0.0003), 0, 0.4f);
    return b;
}

// 2: the turn comes round: two soft bell strokes, a fourth apart.
Buffer TurnChime()
{
    Buffer b = Silence(0.9);
    MixAt(b, Tone(NoteHz(79), 0.7, {1.0, 0.35, 0.12}, 0.18), 0);
    MixAt(b, Tone(NoteHz(84), 0.7, {1.0, 0.35, 0.12}, 0.22), 0.18);
    return b;
}

// 3 and 4: a promotion: a rising brass call, each side on its own key and timbre.
Buffer Fanfare(std::initializer_list<int> notes, std::initializer_list<double> harmonics)
{
    Buffer b;
    double at = 0;
    int i = 0;
    const int count = int(notes.size());
    for (int note : notes) {
        const bool last = ++i == count;
        const double length = last ? 0.6 : 0.16;
        Buffer t = Tone(NoteHz(note), length + 0.05, harmonics, last ? 0.35 : 0.2, 0.012);
        Biquad soft = Biquad::Make("low", 2500, 0.7);
        for (float& v : t)
            v = soft.Run(v);
        MixAt(b, t, at);
        at += 0.13;
    }
    return b;
}

// 5: a random event: a snare roll swelling into a cymbal stroke with a low drum.
Buffer EventRoll()
{
    Buffer b = Silence(1.4);
    for (int k = 0; k < 16; ++k) {
        const float gain = 0.25f + 0.75f * float(k) / 15.0f;
        MixAt(b, NoiseBurst(100 + uint32_t(k), 0.08, "band", 2200, 0.8, 0.025), 0.04 * k, gain);
    }
    MixAt(b, NoiseBurst(7, 0.8, "high", 5000, 0.7, 0.22), 0.64, 0.9f);
    MixAt(b, Tone(70, 0.6, {1.0, 0.3}, 0.15, 0.003), 0.64, 1.2f);
    return b;
}

bool WriteEffect(const std::string& dir, const std::string& name, Buffer b, double peak = 0.7)
{
    FadeEnds(b);
    return WriteWav(dir + name, ToPcm(b, peak));
}

// --- Unit sounds --------------------------------------------------------------------------
//
// Each piece of equipment names a move, a fire and a death sound; they are the files
// 1000, 2000 and 3000 plus the number. Moves loop for as long as the unit moves: an
// engine for each kind of drive, built so that the end runs into the start. Fire and
// death sounds are single shots: the heavier the gun, the lower and longer.

constexpr double LOOP_SECONDS = 2.0;
constexpr double LOOP_OVERLAP = 0.25;

// A sound of LOOP_SECONDS + LOOP_OVERLAP folded into a loop of LOOP_SECONDS: the
// overlap is cross-faded into the head, so the last sample leads straight into the first.
// The tones and beats inside are whole cycles of the loop, so the fade never meets a
// tone against itself out of phase.
Buffer FoldLoop(const Buffer& in)
{
    const size_t length = size_t(LOOP_SECONDS * RATE), overlap = size_t(LOOP_OVERLAP * RATE);
    Buffer out(in.begin(), in.begin() + long(length));
    for (size_t i = 0; i < overlap; ++i) {
        const double w = 0.5 - 0.5 * std::cos(PI * double(i) / double(overlap));
        out[i] = float(in[i] * w + in[length + i] * (1 - w));
    }
    return out;
}

Buffer LoopBuffer()
{
    return Silence(LOOP_SECONDS + LOOP_OVERLAP);
}

// An engine: a fundamental with harmonics of the given weights, its level wobbling at
// wobbleHz, over noise below noiseHz.
void AddEngine(Buffer& b, double hz, std::initializer_list<double> harmonics, double wobbleHz,
               double wobble, double noiseHz, float noiseGain, uint32_t seed)
{
    Noise n(seed);
    Biquad f = Biquad::Make("low", noiseHz, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / RATE;
        double v = Harmonics(hz, t, harmonics);
        v *= 1 - wobble + wobble * std::sin(2 * PI * wobbleHz * t);
        b[i] += float(v * 0.5) + f.Run(n.Next()) * noiseGain;
    }
}

// Short strokes at `rate` per second: clatter, steps, blade beats.
void AddBeats(Buffer& b, double rate, uint32_t seed, const char* kind, double hz, double tau,
              float gain, float accent = 1)
{
    const double seconds = double(b.size()) / RATE;
    int k = 0;
    for (double at = 0; at < seconds; at += 1.0 / rate, ++k) {
        Buffer stroke =
            NoiseBurst(seed + uint32_t(k % 8), std::min(0.2, tau * 8), kind, hz, 1.0, tau, 0.001);
        const float g = gain * (k % 2 ? 1.0f : accent);
        for (size_t i = 0; i < stroke.size() && size_t(at * RATE) + i < b.size(); ++i)
            b[size_t(at * RATE) + i] += stroke[i] * g;
    }
}

Buffer MoveSound(int n)
{
    Buffer b = LoopBuffer();
    switch (n) {
    case 1: // infantry on foot: boots, with kit rattling at every other step
        AddBeats(b, 2, 300, "low", 900, 0.035, 1.0f, 0.8f);
        AddBeats(b, 2, 310, "high", 3500, 0.008, 0.35f);
        AddEngine(b, 0, {}, 0.5, 0, 400, 0.05f, 320);
        break;
    case 2: // tracks: a deep diesel and the clatter of the links
        AddEngine(b, 45, {1.0, 0.7, 0.5, 0.35, 0.2}, 6, 0.25, 250, 0.4f, 330);
        AddBeats(b, 12, 340, "band", 1800, 0.006, 0.5f, 0.7f);
        break;
    case 3: // wheels: a lighter engine and the hiss of the tyres
        AddEngine(b, 70, {1.0, 0.5, 0.3, 0.15}, 3, 0.1, 700, 0.35f, 350);
        break;
    case 4: // jet: roar and a high whine
    {
        AddEngine(b, 1500, {0.08}, 0.5, 0.2, 1, 0.0f, 360);
        Noise noise(361);
        Biquad hp = Biquad::Make("high", 500, 0.7), bp = Biquad::Make("band", 2500, 0.5);
        for (float& v : b) {
            const float x = noise.Next();
            v += hp.Run(x) * 0.45f + bp.Run(x) * 0.5f;
        }
        break;
    }
    case 5: // rotor: blade slaps over a turbine
        AddBeats(b, 5, 370, "low", 350, 0.045, 1.4f);
        AddEngine(b, 900, {0.06}, 0.5, 0.1, 1500, 0.15f, 380);
        break;
    case 6: // ship: a slow diesel throb and the wash along the hull
    {
        AddEngine(b, 30, {1.0, 0.6, 0.3}, 1.5, 0.3, 1, 0.0f, 390);
        Noise noise(391);
        Biquad lp = Biquad::Make("low", 450, 0.7);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = double(i) / RATE;
            b[i] += lp.Run(noise.Next()) * float(0.7 + 0.3 * std::sin(2 * PI * 0.5 * t));
        }
        break;
    }
    default: // propellers: a buzzing drone of many harmonics
    {
        AddEngine(b, 75, {1.0, 0.8, 0.6, 0.5, 0.4, 0.3, 0.2}, 4, 0.15, 900, 0.25f, 400);
        Biquad lp = Biquad::Make("low", 1400, 0.7);
        for (float& v : b)
            v = lp.Run(v);
        break;
    }
    }
    return FoldLoop(b);
}

// A shot: a crack, a noise body below bodyHz dying away with tau, and a low thump.
Buffer Shot(uint32_t seed, double bodyHz, double tau, double thumpHz, float thump, double seconds)
{
    Buffer b = NoiseBurst(seed, seconds, "low", bodyHz, 0.7, tau, 0.001);
    MixAt(b, NoiseBurst(seed + 1, 0.04, "band", 2800, 1.2, 0.006, 0.0005), 0, 0.6f);
    if (thump > 0) MixAt(b, Tone(thumpHz, seconds, {1.0, 0.4}, tau * 0.6, 0.002), 0, thump);
    return b;
}

// A rocket or missile: noise whose band sweeps from f0 to f1, swelling and fading.
Buffer Whoosh(uint32_t seed, double seconds, double f0, double f1)
{
    Noise n(seed);
    Buffer b = Silence(seconds);
    Biquad f = Biquad::Make("band", f0, 0.9);
    for (size_t i = 0; i < b.size(); ++i) {
        const double x = double(i) / double(b.size());
        if (i % 64 == 0) {
            Biquad g = Biquad::Make("band", f0 + (f1 - f0) * x, 0.9);
            f.b0 = g.b0, f.b1 = g.b1, f.b2 = g.b2, f.a1 = g.a1, f.a2 = g.a2;
        }
        const double env = std::sin(PI * std::pow(x, 0.4));
        b[i] = float(f.Run(n.Next()) * env);
    }
    return b;
}

// Several shots `gap` seconds apart.
Buffer Burst(int shots, double gap, uint32_t seed, double bodyHz, double tau, double thumpHz,
             float thump, double tailSeconds)
{
    Buffer b;
    for (int k = 0; k < shots; ++k)
        MixAt(b, Shot(seed + uint32_t(2 * k), bodyHz, tau, thumpHz, thump, tau * 6), gap * k,
              k % 2 ? 0.85f : 1.0f);
    MixAt(b, Silence(tailSeconds), gap * shots);
    return b;
}

Buffer FireSound(int n)
{
    switch (n) {
    case 1: // rifles
        return Burst(3, 0.13, 500, 3000, 0.018, 0, 0, 0.15);
    case 2: // a machine gun
        return Burst(7, 0.075, 520, 2000, 0.02, 180, 0.2f, 0.2);
    case 3: // a tank gun
        return Shot(540, 500, 0.28, 55, 1.0f, 1.6);
    case 4: // a howitzer: lower and longer still, with its echo
    {
        Buffer b = Shot(560, 280, 0.5, 40, 1.2f, 2.4);
        MixAt(b, Shot(562, 220, 0.4, 38, 0.5f, 1.6), 0.55, 0.3f);
        return b;
    }
    case 5: // a guided missile leaving its launcher
    {
        Buffer b = Shot(580, 900, 0.06, 90, 0.5f, 0.5);
        MixAt(b, Whoosh(582, 1.3, 700, 2600), 0.03, 0.8f);
        return b;
    }
    case 6: // an automatic cannon
        return Burst(5, 0.11, 600, 1000, 0.06, 110, 0.5f, 0.3);
    case 7: // an aircraft's cannon, very fast
        return Burst(16, 0.035, 620, 1500, 0.015, 140, 0.3f, 0.2);
    case 8: // a ship's gun, heavy and ringing over the water
    {
        Buffer b = Shot(640, 320, 0.6, 45, 1.2f, 2.8);
        MixAt(b, Shot(642, 200, 0.7, 40, 0.4f, 2.0), 0.7, 0.25f);
        return b;
    }
    case 9: // a torpedo: the thump of the tube and a bubbling run
    {
        Buffer b = Shot(660, 200, 0.15, 60, 1.0f, 0.6);
        MixAt(b, Whoosh(662, 1.4, 300, 120), 0.1, 0.6f);
        return b;
    }
    default: // rockets rippling off a launcher
    {
        Buffer b;
        for (int k = 0; k < 4; ++k) {
            MixAt(b, Shot(680 + uint32_t(k), 800, 0.05, 80, 0.4f, 0.3), 0.25 * k, 0.8f);
            MixAt(b, Whoosh(690 + uint32_t(k), 0.9, 1200, 500), 0.25 * k + 0.02, 0.7f);
        }
        return b;
    }
    }
}

// Debris: a scatter of small cracks after the blast.
void AddDebris(Buffer& b, uint32_t seed, double from, double to, int count)
{
    Noise n(seed);
    for (int k = 0; k < count; ++k) {
        const double at = from + (to - from) * (0.5 + 0.5 * n.Next());
        const float gain = 0.15f + 0.15f * float(n.Next() + 1);
        MixAt(b, NoiseBurst(seed + 10 + uint32_t(k), 0.05, "band", 2500, 1.5, 0.006), at, gain);
    }
}

Buffer DeathSound(int n)
{
    switch (n) {
    case 1: // a soldier's end: a grenade's short blast
    {
        Buffer b = Shot(800, 700, 0.15, 70, 0.6f, 0.9);
        AddDebris(b, 801, 0.05, 0.4, 5);
        return b;
    }
    case 2: // a vehicle blowing up
    {
        Buffer b = Shot(820, 350, 0.45, 42, 1.2f, 2.0);
        AddDebris(b, 821, 0.1, 1.2, 14);
        return b;
    }
    case 3: // an aircraft: a falling whine, then the blast
    {
        Buffer b = Whoosh(840, 0.8, 2400, 600);
        MixAt(b, Shot(842, 450, 0.4, 50, 1.0f, 1.6), 0.7);
        AddDebris(b, 843, 0.8, 1.8, 8);
        return b;
    }
    default: // a ship: a deep blast and the long rumble of water
    {
        Buffer b = Shot(860, 220, 0.8, 32, 1.4f, 3.0);
        MixAt(b, NoiseBurst(862, 2.2, "low", 160, 0.7, 0.9, 0.2), 0.3, 0.8f);
        return b;
    }
    }
}

// The sound numbers the catalogue gives (its "fire sound", "move sound" and "death
// sound" columns, each the file number with its 1000, 2000 or 3000).
bool CatalogueSoundNumbers(const MkdataContext& ctx, std::vector<int>& numbers)
{
    std::ifstream in(ctx.contentDir + "equip97.tsv");
    if (!in) return MkdataFail("cannot read equip97.tsv");
    std::string line;
    std::getline(in, line);
    std::vector<int> columns;
    {
        std::istringstream head(line);
        std::string name;
        for (int i = 0; std::getline(head, name, '\t'); ++i) {
            if (!name.empty() && name.back() == '\r') name.pop_back();
            if (name == "fire sound" || name == "move sound" || name == "death sound")
                columns.push_back(i);
        }
    }
    if (columns.size() != 3) return MkdataFail("equip97.tsv: no sound columns");
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string cell;
        for (int i = 0; std::getline(row, cell, '\t'); ++i)
            if (std::find(columns.begin(), columns.end(), i) != columns.end()) {
                const int v = std::atoi(cell.c_str());
                if (v > 1000 && v < 4000 && v % 1000 != 0 &&
                    std::find(numbers.begin(), numbers.end(), v) == numbers.end())
                    numbers.push_back(v);
            }
    }
    std::sort(numbers.begin(), numbers.end());
    return true;
}

bool MakeUnitSounds(const MkdataContext& ctx, const std::string& wavs)
{
    std::vector<int> numbers;
    if (!CatalogueSoundNumbers(ctx, numbers)) return false;
    for (int number : numbers) {
        const int kind = number / 1000, n = number % 1000;
        const std::string name = std::to_string(number) + ".wav";
        bool ok;
        if (kind == 1) {
            // A loop starts and stops where its channel does; its join must not click.
            ok = WriteWav(wavs + name, ToPcm(MoveSound(n), 0.5));
        } else {
            ok = WriteEffect(wavs, name.c_str(), kind == 2 ? FireSound(n) : DeathSound(n), 0.8);
        }
        if (!ok) return false;
    }
    return true;
}

// --- Scores -------------------------------------------------------------------------------
//
// A score is a text of lines; '#' starts a comment.
//   out NAME.wav                   the file it becomes
//   tempo BPM                      beats per minute
//   meter BEATS                    beats in a bar: every '|' checks that the bar is full
//   part NAME program P channel C [velocity V] [legato L] [pan X]
//   notes NAME TOKENS...           appended to the part, in order
//   repeat N ... end               the lines between, N times (may nest)
// A token is PITCH:BEATS: a pitch is a note name with octave (C4 is middle C; sharps
// '#', flats 'b'), a MIDI number (the drums), several joined by '+' (a chord), or r for
// a rest; BEATS is a number or a fraction (1/3). "v90" sets the velocity from there on;
// '|' marks a bar line. All parts must come out the same length: that is the loop.

struct NoteEvent {
    double beat, length;
    std::vector<int> pitches;
    int velocity;
};

struct Part {
    int program = 0, channel = 0, velocity = 90, pan = 64;
    double legato = 0.92;
    double beats = 0;    // where the next note goes
    double barStart = 0; // beat of the last bar line
    std::vector<NoteEvent> notes;
};

struct Score {
    std::string out;
    double tempo = 100;
    int meter = 4;
    std::map<std::string, Part> parts;
    std::vector<std::string> order;
};

bool ParsePitch(const std::string& text, int& midi)
{
    if (text.empty()) return false;
    if (std::isdigit(uint8_t(text[0]))) {
        midi = std::atoi(text.c_str());
        return midi >= 0 && midi <= 127;
    }
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    const char letter = char(std::toupper(uint8_t(text[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semis = steps[letter - 'A'];
    size_t i = 1;
    while (i < text.size() && (text[i] == '#' || text[i] == 'b'))
        semis += text[i++] == '#' ? 1 : -1;
    if (i >= text.size()) return false;
    const int octave = std::atoi(text.c_str() + i);
    midi = (octave + 1) * 12 + semis;
    return midi >= 0 && midi <= 127;
}

bool ParseBeats(const std::string& text, double& beats)
{
    const size_t slash = text.find('/');
    char* end = nullptr;
    if (slash != std::string::npos) {
        const double a = std::strtod(text.substr(0, slash).c_str(), &end);
        const double b = std::strtod(text.c_str() + slash + 1, &end);
        if (b <= 0) return false;
        beats = a / b;
    } else {
        beats = std::strtod(text.c_str(), &end);
        if (!end || *end) return false;
    }
    return beats > 0;
}

bool ParseScore(const std::string& file, Score& score)
{
    std::ifstream in(file);
    if (!in) return MkdataFail("cannot read %s", file.c_str());
    std::vector<std::pair<int, std::string>> lines;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            // '#' after a note letter is a sharp; only one at a word's start is a comment.
            if (hash == 0 || std::isspace(uint8_t(line[hash - 1]))) line.resize(hash);
        }
        lines.emplace_back(number, line);
    }

    // Expands repeat blocks from position i until the matching end; false on a fault.
    std::vector<std::pair<int, std::string>> flat;
    std::function<bool(size_t&, std::vector<std::pair<int, std::string>>&, bool)> expand;
    expand = [&](size_t& i, std::vector<std::pair<int, std::string>>& into, bool inner) {
        while (i < lines.size()) {
            std::istringstream words(lines[i].second);
            std::string word;
            words >> word;
            const int number = lines[i].first;
            ++i;
            if (word == "repeat") {
                int times = 0;
                words >> times;
                if (times < 1 || times > 64)
                    return MkdataFail("%s:%d: repeat needs a count 1..64", file.c_str(), number);
                std::vector<std::pair<int, std::string>> body;
                if (!expand(i, body, true)) return false;
                for (int t = 0; t < times; ++t)
                    into.insert(into.end(), body.begin(), body.end());
            } else if (word == "end") {
                if (!inner) return MkdataFail("%s:%d: end without repeat", file.c_str(), number);
                return true;
            } else if (!word.empty()) {
                into.push_back(lines[i - 1]);
            }
        }
        return inner ? MkdataFail("%s: repeat without end", file.c_str()) : true;
    };
    size_t start = 0;
    if (!expand(start, flat, false)) return false;

    for (const auto& entry : flat) {
        const int number = entry.first;
        std::istringstream words(entry.second);
        std::string word;
        words >> word;
        auto fail = [&](const char* why) {
            return MkdataFail("%s:%d: %s", file.c_str(), number, why);
        };
        if (word == "out") {
            words >> score.out;
        } else if (word == "tempo") {
            words >> score.tempo;
            if (score.tempo < 30 || score.tempo > 240) return fail("tempo 30..240");
        } else if (word == "meter") {
            words >> score.meter;
            if (score.meter < 1 || score.meter > 12) return fail("meter 1..12");
        } else if (word == "part") {
            std::string name, key;
            words >> name;
            if (name.empty() || score.parts.count(name)) return fail("a new part needs a name");
            Part p;
            int value;
            double real;
            while (words >> key) {
                if (key == "legato") {
                    if (!(words >> real) || real <= 0 || real > 1) return fail("legato 0..1");
                    p.legato = real;
                    continue;
                }
                if (!(words >> value) || value < 0 || value > 127) return fail("value 0..127");
                if (key == "program")
                    p.program = value;
                else if (key == "channel" && value < 16)
                    p.channel = value;
                else if (key == "velocity")
                    p.velocity = value;
                else if (key == "pan")
                    p.pan = value;
                else
                    return fail("unknown part setting");
            }
            score.parts[name] = p;
            score.order.push_back(name);
        } else if (word == "notes") {
            std::string name, token;
            words >> name;
            auto it = score.parts.find(name);
            if (it == score.parts.end()) return fail("notes for an unknown part");
            Part& p = it->second;
            while (words >> token) {
                if (token == "|") {
                    if (std::fabs(p.beats - p.barStart - score.meter) > 1e-6) {
                        char why[96];
                        std::snprintf(why, sizeof why, "part %s: a bar of %.3f beats", name.c_str(),
                                      p.beats - p.barStart);
                        return fail(why);
                    }
                    p.barStart = p.beats;
                    continue;
                }
                if (token[0] == 'v' && token.size() > 1 && std::isdigit(uint8_t(token[1]))) {
                    p.velocity = std::clamp(std::atoi(token.c_str() + 1), 1, 127);
                    continue;
                }
                const size_t colon = token.find(':');
                double beats = 0;
                if (colon == std::string::npos || !ParseBeats(token.substr(colon + 1), beats))
                    return fail(("bad note " + token).c_str());
                const std::string pitches = token.substr(0, colon);
                NoteEvent e{p.beats, beats, {}, p.velocity};
                if (pitches != "r") {
                    std::istringstream each(pitches);
                    std::string one;
                    while (std::getline(each, one, '+')) {
                        int midi;
                        if (!ParsePitch(one, midi)) return fail(("bad pitch " + one).c_str());
                        e.pitches.push_back(midi);
                    }
                    p.notes.push_back(e);
                }
                p.beats += beats;
            }
        } else {
            return fail(("unknown word " + word).c_str());
        }
    }
    if (score.out.empty() || score.parts.empty())
        return MkdataFail("%s: no out or no part", file.c_str());
    const double length = score.parts.begin()->second.beats;
    for (const auto& [name, p] : score.parts)
        if (std::fabs(p.beats - length) > 1e-6)
            return MkdataFail("%s: part %s lasts %.3f beats, not %.3f", file.c_str(), name.c_str(),
                              p.beats, length);
    return true;
}

// Renders a score and folds its tail into its head. False after a message.
bool RenderScore(const Score& score, fluid_synth_t* synth, int bank, std::vector<int16_t>& out)
{
    const double perBeat = 60.0 / score.tempo * RATE;
    const double beats = score.parts.begin()->second.beats;
    const size_t length = size_t(std::llround(beats * perBeat));
    const size_t tail = size_t(4.0 * RATE);

    struct Event {
        size_t at;
        int kind; // 0 off, 1 on: offs first at the same moment
        int channel, pitch, velocity;
    };
    std::vector<Event> events;
    for (const std::string& name : score.order) {
        const Part& p = score.parts.at(name);
        // Channel 10 of General MIDI (9 here) is the drum kit, bank 128.
        fluid_synth_program_select(synth, p.channel, bank, p.channel == 9 ? 128 : 0, p.program);
        fluid_synth_cc(synth, p.channel, 10, p.pan);
        fluid_synth_cc(synth, p.channel, 7, 110);
        for (const NoteEvent& n : p.notes) {
            const size_t on = size_t(std::llround(n.beat * perBeat));
            const size_t off = size_t(std::llround((n.beat + n.length * p.legato) * perBeat));
            for (int pitch : n.pitches) {
                events.push_back({on, 1, p.channel, pitch, n.velocity});
                events.push_back({std::max(off, on + 1), 0, p.channel, pitch, 0});
            }
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.at != b.at ? a.at < b.at : a.kind < b.kind;
    });

    std::vector<float> left(length + tail), right(length + tail);
    size_t pos = 0;
    auto renderTo = [&](size_t until) {
        while (pos < until) {
            const int n = int(std::min<size_t>(until - pos, 4096));
            fluid_synth_write_float(synth, n, left.data() + pos, 0, 1, right.data() + pos, 0, 1);
            pos += size_t(n);
        }
    };
    for (const Event& e : events) {
        renderTo(std::min(e.at, length + tail));
        if (e.kind)
            fluid_synth_noteon(synth, e.channel, e.pitch, e.velocity);
        else
            fluid_synth_noteoff(synth, e.channel, e.pitch);
    }
    renderTo(length + tail);
    fluid_synth_system_reset(synth);

    // What rings on past the end is heard again over the start when the track loops.
    Buffer mono(length);
    for (size_t i = 0; i < length; ++i)
        mono[i] = 0.5f * (left[i] + right[i]);
    for (size_t i = 0; i < tail; ++i)
        mono[i % length] += 0.5f * (left[length + i] + right[length + i]);
    out = ToPcm(mono, 0.85);
    return true;
}

bool MakeMusic(MkdataContext& ctx, const std::string& wavs)
{
    namespace fs = std::filesystem;
    const fs::path dir = ctx.contentDir + "music";
    std::vector<fs::path> files;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".score") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) return MkdataFail("no music scores in %s", dir.string().c_str());

    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", RATE);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    const int bank = synth ? fluid_synth_sfload(synth, SOUNDFONT, 1) : FLUID_FAILED;
    bool ok = bank != FLUID_FAILED;
    if (!ok) MkdataFail("cannot load the sound bank %s", SOUNDFONT);
    for (size_t i = 0; ok && i < files.size(); ++i) {
        Score score;
        std::vector<int16_t> pcm;
        ok = ParseScore(files[i].string(), score) && RenderScore(score, synth, bank, pcm) &&
             WriteWav(wavs + score.out, pcm);
    }
    if (synth) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return ok;
}

bool MakeSounds(MkdataContext& ctx)
{
    const std::string wavs = ctx.outDir + "wavs/";
    std::error_code ec;
    std::filesystem::create_directories(wavs, ec);
    if (ec) return MkdataFail("cannot make %s", wavs.c_str());
    return WriteEffect(wavs, "1.wav", ButtonClick(), 0.6) &&
           WriteEffect(wavs, "2.wav", TurnChime(), 0.6) &&
           WriteEffect(wavs, "3.wav", Fanfare({67, 72, 76, 79}, {1.0, 0.6, 0.45, 0.3, 0.2, 0.1})) &&
           WriteEffect(wavs, "4.wav",
                       Fanfare({69, 74, 78, 81}, {1.0, 0.0, 0.5, 0.0, 0.3, 0.0, 0.15})) &&
           WriteEffect(wavs, "5.wav", EventRoll()) && MakeUnitSounds(ctx, wavs) &&
           MakeMusic(ctx, wavs);
}

MkdataStep s("sounds", 50, MakeSounds);

} // namespace

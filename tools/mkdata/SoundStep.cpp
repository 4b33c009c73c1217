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

// A tone of a few harmonics (amplitude of harmonic k as given) with a quick attack and
// an exponential decay of time constant tau.
Buffer Tone(double freq, double seconds, std::initializer_list<double> harmonics, double tau,
            double attack = 0.004)
{
    Buffer b = Silence(seconds);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / RATE;
        double v = 0;
        int k = 1;
        for (double a : harmonics)
            v += a * std::sin(2 * PI * freq * k++ * t);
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

bool WriteEffect(const std::string& dir, const char* name, Buffer b, double peak = 0.7)
{
    FadeEnds(b);
    return WriteWav(dir + name, ToPcm(b, peak));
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
           WriteEffect(wavs, "5.wav", EventRoll()) && MakeMusic(ctx, wavs);
}

MkdataStep s("sounds", 50, MakeSounds);

} // namespace

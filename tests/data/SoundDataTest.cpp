// Covers content/ (the sounds) through Src/platform/Audio.cpp.
// The sounds of the default data set: every file the game asks for is there, in the
// format the sound layer opens, and the music loops without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Kernel.h"
#include "support/TestSupport.h"

namespace {

struct Pcm {
    std::vector<int16_t> samples;
    bool ok = false;
};

Pcm Load(const std::string& name)
{
    Pcm pcm;
    std::vector<uint8_t> bytes;
    if (!KernelReadHostFile(DatasetDir() + "wavs/" + name, bytes)) {
        ADD_FAILURE() << name << " is missing";
        return pcm;
    }
    WavInfo info;
    if (!ParseWav(bytes, info)) {
        ADD_FAILURE() << name << " is not a PCM WAV file";
        return pcm;
    }
    EXPECT_EQ(info.sampleRate, 22050) << name;
    EXPECT_EQ(info.bitsPerSample, 16) << name;
    EXPECT_EQ(info.channels, 1) << name;
    pcm.samples.resize(info.dataSize / 2);
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const uint8_t* p = bytes.data() + info.dataOffset + 2 * i;
        pcm.samples[i] = int16_t(p[0] | p[1] << 8);
    }
    pcm.ok = info.sampleRate == 22050 && info.bitsPerSample == 16 && info.channels == 1;
    return pcm;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

int Peak(const std::vector<int16_t>& s)
{
    int peak = 0;
    for (int16_t v : s)
        peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// Across the join the wave moves as it does elsewhere: its step and its change of step
// from the last samples into the first are within the sound's own (their 99th
// percentiles). A cut in mid-note fails one or the other.
void ExpectSmoothJoin(const std::vector<int16_t>& s)
{
    auto percentile99 = [](std::vector<int> v) {
        const auto at = v.begin() + long(v.size() * 99 / 100);
        std::nth_element(v.begin(), at, v.end());
        return *at;
    };
    const size_t n = s.size();
    auto at = [&](long i) { return int(s[size_t((i + long(n)) % long(n))]); };
    std::vector<int> steps, bends;
    for (long i = 2; i < long(n); ++i) {
        steps.push_back(std::abs(at(i) - at(i - 1)));
        bends.push_back(std::abs(at(i) - 2 * at(i - 1) + at(i - 2)));
    }
    EXPECT_LE(std::abs(at(0) - at(-1)), percentile99(steps));
    EXPECT_LE(std::abs(at(0) - 2 * at(-1) + at(-2)), percentile99(bends));
    EXPECT_LE(std::abs(at(1) - 2 * at(0) + at(-1)), percentile99(bends));
}

// The sound numbers of the catalogue's fire, move and death columns.
std::vector<int> CatalogueSounds()
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(KernelReadHostFile(std::string(VARNHOLT_CONTENT) + "/equip97.tsv", bytes));
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::vector<std::string>> rows;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        size_t c = 0;
        for (size_t tab; (tab = line.find('\t', c)) != std::string::npos; c = tab + 1)
            cells.push_back(line.substr(c, tab - c));
        cells.push_back(line.substr(c));
        rows.push_back(cells);
    }
    std::vector<int> numbers;
    if (rows.empty()) return numbers;
    for (size_t col = 0; col < rows[0].size(); ++col) {
        const std::string& h = rows[0][col];
        if (h != "fire sound" && h != "move sound" && h != "death sound") continue;
        for (size_t r = 1; r < rows.size(); ++r)
            if (col < rows[r].size() && std::atoi(rows[r][col].c_str()) > 0)
                numbers.push_back(std::atoi(rows[r][col].c_str()));
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

TEST(SoundData, EffectsFadeInAndOutAndNeverClip)
{
    std::vector<int> effects = {1, 2, 3, 4, 5};
    const std::vector<int> catalogue = CatalogueSounds();
    EXPECT_GE(catalogue.size(), 20u);
    for (int n : catalogue)
        if (n >= 2000) effects.push_back(n); // fire and death: single shots
    for (int n : effects) {
        const std::string name = std::to_string(n) + ".wav";
        SCOPED_TRACE(name);
        const Pcm pcm = Load(name);
        if (!pcm.ok) continue;
        const auto& s = pcm.samples;
        ASSERT_GT(s.size(), 22050u / 100); // longer than 10 ms
        EXPECT_LE(s.size(), 22050u * 4);   // an effect, not a piece
        EXPECT_LT(Peak(s), 32767);
        EXPECT_GT(Peak(s), 8000); // clearly audible
        // The first and last samples sit at silence: no click where it starts or stops.
        EXPECT_LE(std::abs(int(s.front())), 64);
        EXPECT_LE(std::abs(int(s.back())), 64);
    }
}

TEST(SoundData, MoveSoundsLoopWithoutAClick)
{
    int loops = 0;
    for (int n : CatalogueSounds()) {
        if (n >= 2000) continue;
        const std::string name = std::to_string(n) + ".wav";
        SCOPED_TRACE(name);
        ++loops;
        const Pcm pcm = Load(name);
        if (!pcm.ok) continue;
        ASSERT_GE(pcm.samples.size(), 22050u); // a second at least, or the loop is heard
        EXPECT_LT(Peak(pcm.samples), 32767);
        EXPECT_GT(Peak(pcm.samples), 4000);
        ExpectSmoothJoin(pcm.samples);
    }
    EXPECT_GE(loops, 5); // tracked, wheeled, jet, rotor, ship at least
}

TEST(SoundData, MusicLastsAMinuteAndJoinsAtItsLoop)
{
    for (const char* name : {"cgp.wav", "wgp.wav", "credit.wav"}) {
        SCOPED_TRACE(name);
        const Pcm pcm = Load(name);
        if (!pcm.ok) continue;
        const auto& s = pcm.samples;
        ASSERT_GE(s.size(), 60u * 22050);
        EXPECT_LT(Peak(s), 32767);

        ExpectSmoothJoin(s);

        // No gap: the tenth of a second either side of the join is as loud as the music
        // around it, and the two sides match.
        const size_t window = 22050 / 10;
        const double whole = Rms(s, 0, s.size());
        const double before = Rms(s, s.size() - window, window);
        const double after = Rms(s, 0, window);
        EXPECT_GT(before, whole * 0.1);
        EXPECT_GT(after, whole * 0.1);
        EXPECT_LT(std::max(before, after) / std::min(before, after), 4.0);
    }
}

} // namespace

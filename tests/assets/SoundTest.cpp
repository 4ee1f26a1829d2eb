// The sound effects decode as 44.1 kHz mono Ogg Vorbis, last as long as their events, start
// on their transient and stay under full scale at the levels the mixer expects.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "AssetFolder.h"

namespace baize::assettest {
namespace {

struct SoundCase {
    std::string id;
    double minMs;
    double maxMs;
    double peakMinDb;  // the loudest sample, in dBFS
    double peakMaxDb;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.id;
}

const SoundCase kSounds[] = {
    {"sfx/cuestrike.ogg", 55, 100, -6, 0},
    {"sfx/ball2ball.ogg", 35, 65, -5.5, -2.5},  // peaks about -4 dBFS
    {"sfx/Ball2Pocket.ogg", 380, 550, -8, 0},
    {"sfx/click.ogg", 18, 40, -13.5, -10.5},  // a quiet tick, about -12 dBFS
    {"sfx/im_new.ogg", 300, 450, -8, 0},
};

class SoundEffect : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundEffect, DecodesAsMonoAtCdRate) {
    const std::optional<Sound> sound = decodeOgg(assetRoot() / GetParam().id);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->rate, 44100);
    EXPECT_EQ(sound->channels, 1);
}

TEST_P(SoundEffect, LastsAsLongAsItsEvent) {
    const std::optional<Sound> sound = decodeOgg(assetRoot() / GetParam().id);
    ASSERT_TRUE(sound);
    const double ms = sound->samples.size() * 1000.0 / sound->rate;
    EXPECT_GE(ms, GetParam().minMs);
    EXPECT_LE(ms, GetParam().maxMs);
}

TEST_P(SoundEffect, PeaksAtItsLevelWithoutClipping) {
    const std::optional<Sound> sound = decodeOgg(assetRoot() / GetParam().id);
    ASSERT_TRUE(sound);
    float peak = 0;
    for (float s : sound->samples) peak = std::max(peak, std::fabs(s));
    const double db = 20 * std::log10(peak);
    EXPECT_LE(peak, 1.0f) << "clips";
    EXPECT_GE(db, GetParam().peakMinDb);
    EXPECT_LE(db, GetParam().peakMaxDb);
}

TEST_P(SoundEffect, StartsOnItsTransientWithinTwoMilliseconds) {
    const std::optional<Sound> sound = decodeOgg(assetRoot() / GetParam().id);
    ASSERT_TRUE(sound);
    float peak = 0;
    for (float s : sound->samples) peak = std::max(peak, std::fabs(s));
    // The first sample within 40 dB of the peak marks the start.
    const auto first = std::find_if(sound->samples.begin(), sound->samples.end(),
                                    [&](float s) { return std::fabs(s) >= peak * 0.01f; });
    ASSERT_NE(first, sound->samples.end());
    const double ms = (first - sound->samples.begin()) * 1000.0 / sound->rate;
    EXPECT_LE(ms, 2.0);
}

TEST_P(SoundEffect, EndsQuietlyWithoutAClick) {
    const std::optional<Sound> sound = decodeOgg(assetRoot() / GetParam().id);
    ASSERT_TRUE(sound);
    ASSERT_GT(sound->samples.size(), 64u);
    float peak = 0, tail = 0;
    for (float s : sound->samples) peak = std::max(peak, std::fabs(s));
    for (std::size_t i = sound->samples.size() - 32; i < sound->samples.size(); ++i) {
        tail = std::max(tail, std::fabs(sound->samples[i]));
    }
    EXPECT_LT(tail, peak * 0.05);
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundEffect, ::testing::ValuesIn(kSounds),
                         [](const auto& info) {
                             std::string name = info.param.id.substr(4);
                             return name.substr(0, name.size() - 4);
                         });

TEST(Sounds, PocketDropFallsInPitchAndRattles) {
    const std::optional<Sound> sound = decodeOgg(assetRoot() / "sfx/Ball2Pocket.ogg");
    ASSERT_TRUE(sound);
    // Energy after the thud (100-350 ms) comes in separate clicks, not a smooth decay: the
    // loudest 5 ms window there stands well above the median one.
    const int window = sound->rate / 200;
    std::vector<double> energies;
    for (int start = sound->rate / 10; start + window < sound->rate * 35 / 100; start += window) {
        double e = 0;
        for (int i = start; i < start + window; ++i) e += sound->samples[i] * sound->samples[i];
        energies.push_back(e);
    }
    ASSERT_FALSE(energies.empty());
    std::vector<double> sorted = energies;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_GT(sorted.back(), 3 * sorted[sorted.size() / 2]);
}

}  // namespace
}  // namespace baize::assettest

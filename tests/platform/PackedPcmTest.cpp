// Samples kept packed come back exactly as they went in, whatever they hold, and the music played
// packed sounds sample for sample as it does played whole, across its loop point too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioMixer.h"
#include "platform/PackedPcm.h"

namespace {
constexpr int kRate = 44100;
constexpr size_t kBlock = PackedPcm::kBlockFrames;

std::vector<std::int16_t> Tune(size_t n) {
    std::vector<std::int16_t> s(n);
    std::mt19937 noise(7);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = static_cast<std::int16_t>(std::lround(6000 * std::sin(2 * 3.14159265 * 330 * t) +
                                                     2000 * std::sin(2 * 3.14159265 * 97 * t) +
                                                     static_cast<int>(noise() % 61) - 30));
    }
    return s;
}

std::vector<std::int16_t> Rails(size_t n) {
    // The farthest any sample can be from its guess: full scale flipping every sample or two.
    std::vector<std::int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = (i / (1 + i % 2)) % 2 ? 32767 : -32768;
    return s;
}

std::vector<std::int16_t> Noise(size_t n) {
    std::vector<std::int16_t> s(n);
    std::mt19937 g(11);
    for (auto& v : s) v = static_cast<std::int16_t>(g());
    return s;
}
}  // namespace

TEST(PackedPcm, GivesBackEverySampleExactly) {
    struct Case {
        std::string what;
        std::vector<std::int16_t> pcm;
    };
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"one sample", {-32768}},
        {"two samples", {32767, -32768}},
        {"silence over blocks", std::vector<std::int16_t>(3 * kBlock, 0)},
        {"a tune ending inside a block", Tune(2 * kBlock + 17)},
        {"a block and one", Tune(kBlock + 1)},
        {"samples on the rails", Rails(kBlock + 500)},
        {"full-scale noise", Noise(2 * kBlock)},
    };
    for (const Case& c : cases) {
        const PackedPcm packed(c.pcm);
        EXPECT_EQ(packed.frames(), c.pcm.size()) << c.what;
        EXPECT_EQ(packed.blocks(), (c.pcm.size() + kBlock - 1) / kBlock) << c.what;
        EXPECT_EQ(packed.Unpack(), c.pcm) << c.what;
        // Any block on its own, as playing from it needs.
        std::vector<std::int16_t> one(kBlock);
        for (size_t b = packed.blocks(); b-- > 0;) {
            const size_t n = packed.Unpack(b, one.data());
            ASSERT_EQ(n, std::min(kBlock, c.pcm.size() - b * kBlock)) << c.what;
            EXPECT_TRUE(std::equal(one.begin(), one.begin() + long(n), c.pcm.begin() + long(b * kBlock)))
                << c.what << ", block " << b;
        }
    }
    EXPECT_EQ(PackedPcm(Tune(kBlock)).Unpack(1, std::vector<std::int16_t>(kBlock).data()), 0u) << "past the end";
}

TEST(PackedPcm, ATuneTakesLessThanHalfItsRoom) {
    const auto pcm = Tune(10 * kBlock);
    EXPECT_LT(PackedPcm(pcm).bytes(), pcm.size() * sizeof(std::int16_t) / 2);
    // Noise cannot be packed, but it costs little more than it would plainly.
    const auto noise = Noise(4 * kBlock);
    EXPECT_LT(PackedPcm(noise).bytes(), noise.size() * sizeof(std::int16_t) * 11 / 10);
}

TEST(PackedPcm, MusicPlayedPackedIsTheMusicPlayedWholeAcrossItsLoop) {
    // At the mix's rate and at another (each output sample then reads a stepped position).
    for (int frequency : {kRate, 32000}) {
        const auto pcm = Tune(3 * kBlock + 1234);
        AudioClip whole("whole", frequency), packed("packed", frequency);
        whole.SetSamples(pcm);
        packed.SetPacked(PackedPcm(pcm));
        ASSERT_TRUE(packed.packed());
        EXPECT_EQ(packed.frames(), pcm.size());
        EXPECT_DOUBLE_EQ(packed.length(), whole.length());
        AudioMixer a(kRate), b(kRate);
        a.PlayMusic(whole, 0.8f);
        b.PlayMusic(packed, 0.8f);
        // Three times round, in blocks of a device's odd size; an effect over it, as in a game.
        AudioClip tick("tick", kRate);
        tick.SetSamples(Tune(3000));
        std::vector<std::int16_t> outA(1000), outB(1000);
        const size_t total = 3 * pcm.size() * kRate / frequency;
        for (size_t done = 0; done < total; done += outA.size()) {
            if (done == 20000) a.Play(tick, 1.0f), b.Play(tick, 1.0f);
            a.Render(outA.data(), outA.size());
            b.Render(outB.data(), outB.size());
            ASSERT_EQ(outA, outB) << "at " << frequency << " Hz, from frame " << done;
        }
    }
}

// The mixer the window plays through: a pile-up of sounds never reaches full scale, a lone sound
// passes untouched, the music steps back under a jingle and comes back, and voices run out kindly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioMixer.h"

namespace {
constexpr int kRate = 44100;

// A loud buzz: the worst case for a sum, every sample near the rails.
std::vector<std::int16_t> Square(double seconds, int amplitude, double hz = 220.0) {
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(std::fmod(static_cast<double>(i) * hz / kRate, 1.0) < 0.5 ? amplitude
                                                                                                   : -amplitude);
    return s;
}

std::vector<std::int16_t> Sine(double seconds, int amplitude, double hz) {
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2.0 * 3.141592653589793 * hz * i / kRate)));
    return s;
}

double Rms(const float* s, size_t n) {
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(n));
}
}  // namespace

TEST(AudioMixer, NoPileUpOfSoundsReachesFullScale) {
    AudioClip loud("loud", kRate), music("music", kRate);
    loud.SetSamples(Square(0.5, 32767));
    music.SetSamples(Square(1.0, 32767, 110.0));
    for (int voices : {1, 2, 4, 23}) {
        AudioMixer mixer(kRate);
        mixer.PlayMusic(music, 1.0f);
        for (int v = 0; v < voices; ++v) mixer.Play(loud, 1.0f);
        std::vector<std::int16_t> out(kRate);
        mixer.Render(out.data(), out.size());
        const int peak = std::abs(
            *std::max_element(out.begin(), out.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); }));
        EXPECT_LT(peak, 32767) << voices << " voices";
        EXPECT_LE(peak, static_cast<int>(AudioMixer::kCeiling * 32767.0f) + 1) << voices << " voices";
        EXPECT_GT(peak, 20000) << voices << " voices: the limiter holds the mix back, it does not silence it";
    }
}

TEST(AudioMixer, ASoundWithHeadroomPassesUntouched) {
    AudioClip tick("tick", kRate);
    tick.SetSamples(Sine(0.2, 8000, 880.0));
    AudioMixer mixer(kRate);
    mixer.Play(tick, 0.5f);
    std::vector<float> out(kRate / 2);
    mixer.Render(out.data(), out.size());
    // Only delayed by the limiter's short look-ahead, found where the sound begins.
    const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
    ASSERT_NE(first, out.end());
    const size_t delay = static_cast<size_t>(first - out.begin()) - 1;  // the sine's first sample is 0
    EXPECT_LT(delay, 200u);
    for (size_t i = 0; i < tick.samples().size(); ++i)
        ASSERT_NEAR(out[delay + i], 0.5f * tick.samples()[i] / 32768.0f, 1e-6f) << "sample " << i;
    EXPECT_FLOAT_EQ(mixer.limiterGain(), 1.0f);
}

TEST(AudioMixer, TheMusicStepsBackUnderAJingleAndComesBack) {
    AudioClip music("music", kRate), jingle("jingle", kRate, true), effect("effect", kRate);
    music.SetSamples(Sine(4.0, 6000, 330.0));
    jingle.SetSamples(std::vector<std::int16_t>(kRate, 0));  // silent: only its effect on the music is heard
    effect.SetSamples(std::vector<std::int16_t>(kRate, 0));
    auto musicLevel = [&](bool playJingle, bool playEffect) {
        AudioMixer mixer(kRate);
        mixer.PlayMusic(music, 1.0f);
        if (playJingle) mixer.Play(jingle, 1.0f);
        if (playEffect) mixer.Play(effect, 1.0f);
        std::vector<float> out(3 * kRate);
        mixer.Render(out.data(), out.size());
        const size_t window = kRate / 10;
        return std::pair{Rms(out.data() + kRate / 2, window), Rms(out.data() + 5 * kRate / 2, window)};
    };
    const auto [alone, aloneLater] = musicLevel(false, false);
    const auto [underJingle, afterJingle] = musicLevel(true, false);
    const auto [underEffect, afterEffect] = musicLevel(false, true);
    EXPECT_NEAR(underJingle / alone, AudioMixer::kDuckGain, 0.02) << "under the jingle";
    EXPECT_NEAR(afterJingle / aloneLater, 1.0, 0.05) << "back once the jingle is over";
    EXPECT_NEAR(underEffect / alone, 1.0, 0.01) << "a plain effect leaves the music alone";
}

TEST(AudioMixer, TheMusicLoopsAndAFullHouseOfVoicesGivesUpItsOldest) {
    AudioClip music("music", kRate), shot("shot", kRate);
    music.SetSamples(Sine(0.1, 4000, 441.0));  // 441 Hz: the loop holds a whole number of cycles
    shot.SetSamples(std::vector<std::int16_t>(kRate, 100));
    AudioMixer mixer(kRate);
    mixer.PlayMusic(music, 1.0f);
    std::vector<float> out(kRate / 2);
    mixer.Render(out.data(), out.size());
    // Far past the clip's end the music still sounds, as loud as in its first pass.
    EXPECT_NEAR(Rms(out.data() + 4 * kRate / 10, kRate / 20), Rms(out.data() + 1000, kRate / 20), 0.01);

    for (int i = 0; i < AudioMixer::kVoices + 5; ++i) mixer.Play(shot, 1.0f);
    EXPECT_EQ(mixer.busyVoices(), AudioMixer::kVoices);
    mixer.Render(out.data(), out.size());
    mixer.StopMusic();
    std::vector<float> rest(kRate);
    mixer.Render(rest.data(), rest.size());
    EXPECT_EQ(mixer.busyVoices(), 0) << "every shot plays out";
}

// A device being closed plays out what it holds while the next one starts: the music waits that long
// on the new one and the two streams, heard together, are the music unbroken, across its loop; an
// effect played at the change sounds at once, and whole.
TEST(AudioMixer, AHandoverCarriesTheMusicOnFromWhereTheOldDeviceEnds) {
    AudioClip music("music", kRate), tick("tick", kRate);
    music.SetSamples(Sine(0.25, 6000, 440.0));
    tick.SetSamples(Sine(0.05, 5000, 1320.0));
    struct Case {
        size_t rendered, unplayed;
    };
    for (const Case c : {Case{30000, 2048}, Case{40000, 32768}, Case{11025, 1024}, Case{2000, 64}}) {
        AudioMixer mixer(kRate), unbroken(kRate);
        mixer.PlayMusic(music, 0.8f);
        unbroken.PlayMusic(music, 0.8f);
        std::vector<float> old(c.rendered), next(kRate / 2);
        mixer.Render(old.data(), old.size());
        mixer.HoldMusic(c.unplayed);
        mixer.Render(next.data(), next.size());
        // What the ear hears: the old device's last `unplayed` frames over the new one's first.
        std::vector<float> heard(old);
        const size_t start = c.rendered - c.unplayed;
        heard.resize(start + next.size(), 0.0f);
        for (size_t i = 0; i < next.size(); ++i) heard[start + i] += next[i];
        std::vector<float> reference(heard.size());
        unbroken.Render(reference.data(), reference.size());
        for (size_t i = 0; i < heard.size(); ++i)
            ASSERT_NEAR(heard[i], reference[i], 1e-5f)
                << "sample " << i << " of " << c.rendered << " rendered, " << c.unplayed << " unplayed";
    }

    AudioMixer mixer(kRate);
    mixer.PlayMusic(music, 0.0f);
    std::vector<float> out(kRate / 4);
    mixer.Render(out.data(), 4000);
    EXPECT_FALSE(mixer.audible()) << "the music at no volume is not heard";
    mixer.HoldMusic(8000);
    mixer.Play(tick, 1.0f);
    EXPECT_TRUE(mixer.audible());
    mixer.Render(out.data(), out.size());
    const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
    EXPECT_LT(first - out.begin(), 200) << "the tick does not wait with the music";
    const double rms = Rms(out.data(), tick.samples().size() + 200);
    const double energy = rms * rms * static_cast<double>(tick.samples().size() + 200);
    const double tickEnergy =
        0.5 * (5000.0 / 32768.0) * (5000.0 / 32768.0) * static_cast<double>(tick.samples().size());
    EXPECT_NEAR(energy / tickEnergy, 1.0, 0.01) << "the tick is heard whole";
    EXPECT_FALSE(mixer.audible()) << "played out, nothing sounds";
    mixer.SetMusicVolume(0.3f);
    EXPECT_TRUE(mixer.audible());
}

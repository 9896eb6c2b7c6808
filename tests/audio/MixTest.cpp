// How the sounds sit together: each made with headroom, the sounds of a move clearly above the
// music, jingles a little above those, the loud ones audible on a small speaker, no hiss, nothing
// cut off while it rings; and a whole bot game, mixed, never touching full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "app/Bots.h"
#include "app/Sim.h"
#include "content/SoundSynth.h"

namespace {
// Dividing by 32768 maps the lowest 16-bit sample to exactly -1.0 and the highest to just under
// 1.0, so no sample leaves that range.
std::vector<float> Floats(const AudioClip& clip) {
    std::vector<float> x;
    for (std::int16_t v : clip.Unpacked()) x.push_back(v / 32768.0f);
    return x;
}

// Peak in decibels below full scale: a peak of 0.5 gives about -6.02, just inside the -5.9 limit
// asked of every sound. The 1e-9 floor makes silence or an empty list read -180 instead of the
// logarithm of zero.
double PeakDb(const std::vector<float>& x) {
    float peak = 0.0f;
    for (float v : x) peak = std::max(peak, std::abs(v));
    return 20.0 * std::log10(std::max(peak, 1e-9f));
}

// A sum, not a mean, so it grows with length; compare it only between lists of equal length, as
// the hiss check does with a clip and its filtered copy.
double Energy(const std::vector<float>& x) {
    double e = 0.0;
    for (float v : x) e += static_cast<double>(v) * v;
    return e;
}

const AudioClip& ClipOf(const std::string& name) {
    const AudioClip* clip = Sounds::Clip(name);
    EXPECT_TRUE(clip) << name;
    return *clip;
}

class MixTest : public AudioFixture {};
}  // namespace

TEST_F(MixTest, EverySoundHasHeadroomAndKnowsItsPlace) {
    const double music = synth::IntegratedLoudness(Floats(ClipOf(Sounds::kMusic)));
    // The start values sit at opposite ends of the scale, so the first move measured replaces
    // both. The quietest move is then held against the music and the loudest against the jingles,
    // the strictest pairing for either check.
    double loudestMove = -70.0, quietestMove = 0.0;
    for (const char* move : {"tap", "itemCrush", "drop"}) {
        const double heard = synth::HeardLoudness(Floats(ClipOf(move)));
        loudestMove = std::max(loudestMove, heard);
        quietestMove = std::min(quietestMove, heard);
    }
    EXPECT_GE(quietestMove - music, 8.0) << "the sounds of a move stand clearly above the music";
    for (const std::string& name : Sounds::Names()) {
        const auto x = Floats(ClipOf(name));
        EXPECT_LE(PeakDb(x), -5.9) << name << " leaves room for the others";
        const std::string mix = Sounds::MixClassOf(name);
        // With the loudest move at -20, a jingle has to land between -20 and -15. Jingles must
        // also carry the flag that ducks the music, and sounds of any other class must not.
        if (mix == "jingle") {
            const double above = synth::HeardLoudness(x) - loudestMove;
            EXPECT_GE(above, 0.0) << name << " is heard over a move";
            EXPECT_LE(above, 5.0) << name << " is no blast over the moves";
            EXPECT_TRUE(ClipOf(name).ducksMusic) << name;
        } else {
            EXPECT_FALSE(ClipOf(name).ducksMusic) << name;
        }
    }
}

TEST_F(MixTest, LoudSoundsCarryOnASmallSpeakerWithoutHissAndRingOut) {
    for (const char* name : {"bombExplode", "rainbowExplode", "colRowBreakerExplode"}) {
        const auto x = Floats(ClipOf(name));
        // Cutting what lies below 250 Hz stands in for the small speaker. A sound at -20 in full
        // must still reach -24 without its bass.
        EXPECT_GE(synth::MomentaryLoudness(synth::HighPassed(x, 250.0)) - synth::MomentaryLoudness(x), -4.0)
            << name << " keeps its body through a phone's speaker";
    }
    for (const std::string& name : Sounds::Names()) {
        // The music loops instead of ringing out; SoundClipsTest checks its seam.
        if (name == Sounds::kMusic) continue;
        const auto x = Floats(ClipOf(name));
        EXPECT_LT(Energy(synth::HighPassed(x, 8000.0)) / Energy(x), 0.15) << name << " hisses";
        // The last 20 ms, before the closing fade, are already near silence: nothing is cut off.
        const size_t tail = synth::kRate / 50, fade = synth::kRate / 250;
        // The window below starts 24 ms before the end (20 ms of tail plus 4 ms of fade), so a
        // shorter clip must stop the test before the iterators are formed.
        ASSERT_GT(x.size(), tail + fade) << name;
        // The closing 4 ms are left out because a fade is quiet even on a sound that was cut off.
        const std::vector<float> end(x.end() - static_cast<long>(tail + fade), x.end() - static_cast<long>(fade));
        EXPECT_LT(PeakDb(end) - PeakDb(x), -30.0) << name << " is cut off while it still sounds";
        EXPECT_EQ(ClipOf(name).Unpacked().back(), 0) << name << " ends on silence";
    }
}

TEST_F(MixTest, AWholeBotGameMixedNeverTouchesFullScale) {
    SimOptions options;
    options.level = "999";
    options.seed = 4;  // a game whose plain sum of sounds goes over full scale
    options.bot = BotKind::Greedy;
    double seconds = 0.0;
    {
        Simulation sim(options);
        ASSERT_TRUE(sim.error().empty()) << sim.error();
        ASSERT_TRUE(sim.Start());
        Bot bot(BotKind::Greedy, options.seed);
        sim.PlayBot(bot);
        sim.Finish();
        // Taken before the simulation goes out of scope; the extra two seconds give the last
        // sounds time to ring out in the mixdown.
        seconds = sim.world()->time() + 2.0;
    }
    // Without this a game that played next to nothing would pass the full-scale check.
    ASSERT_GT(audio->Count("itemCrush"), 5);
    const std::vector<float> mix = Sounds::Mixdown(*audio, seconds);
    int atFullScale = 0;
    // Rounds to 16-bit steps and counts both polarities, so anything from about 0.99998 upwards is
    // a hit, values beyond 1.0 included.
    for (float v : mix) atFullScale += std::abs(std::lround(v * 32767.0f)) >= 32767;
    EXPECT_EQ(atFullScale, 0);
    EXPECT_GT(PeakDb(mix), -6.0) << "the game is still heard";
    // The same recording is mixed twice more over the same length, once with the moves alone and
    // once with the music alone, so the two loudness figures cover the same stretch of play.
    const auto moves = Sounds::Mixdown(
        *audio, seconds, [](const std::string& n) { return Sounds::MixClassOf(n) == std::string("move"); });
    const auto music = Sounds::Mixdown(*audio, seconds, [](const std::string& n) { return n == Sounds::kMusic; });
    EXPECT_GT(synth::IntegratedLoudness(moves), synth::IntegratedLoudness(music) + 3.0);
}

// How a whole game sounds: bot games played headless with every sound request captured on the game
// clock, then rendered through the game's own mixer. Prints, per game and in all, the peak of the
// mix before and after the limiter, the samples at full scale, and the loudness of each class of
// sound (moves, specials, jingles, music) heard alone.
//
//   tapfall_mix [--level N] [--seed S] [--games K] [--bot greedy|random] [--wav FILE]
//   tapfall_mix --clips     each sound on its own
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Bots.h"
#include "app/Sim.h"
#include "content/Content.h"
#include "content/SoundSynth.h"
#include "content/Sounds.h"
#include "platform/Audio.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/headless/RecordingAudio.h"

namespace {
// Seconds become sample positions through this rate, and the WAV header states it too, so it has
// to match the rate the clips and the mix are made at.
constexpr int kRate = synth::kRate;

// The same requests summed plainly, with nothing to hold them back.
double RawPeak(const RecordingAudio& recorded, double seconds) {
    std::vector<float> sum(static_cast<size_t>(seconds * kRate), 0.0f);
    // The music as loud as it ever was, throughout.
    float musicVolume = 0.0f;
    // Changes that leave the music stopped don't count: 0.4 playing, 0.8 stopped, 0.6 playing
    // gives 0.6. If it never played, the volume stays 0 and the music is left out.
    for (const auto& change : recorded.musicChanges)
        if (change.playing) musicVolume = std::max(musicVolume, change.volume);
    if (const AudioClip* music = Sounds::Clip(Sounds::kMusic); music && musicVolume > 0.0f) {
        const auto pcm = music->Unpacked();
        // The modulo loops the clip to the end of the game; with a clip of 3 samples, sample 7
        // takes pcm[1]. The empty test stands in the loop condition so that the modulo never
        // divides by zero.
        for (size_t i = 0; i < sum.size() && !pcm.empty(); ++i) sum[i] += musicVolume * pcm[i % pcm.size()] / 32768.0f;
    }
    std::map<std::string, std::vector<std::int16_t>> unpacked;
    for (const auto& shot : recorded.shots) {
        // A clip is unpacked at its first shot only; fresh is false for later shots of the same
        // name, which reuse the kept samples.
        auto [kept, fresh] = unpacked.try_emplace(shot.clip);
        if (fresh) kept->second = Sounds::Clip(shot.clip)->Unpacked();
        const auto& pcm = kept->second;
        const size_t start = static_cast<size_t>(shot.time * kRate);
        // A sound still ringing when the buffer ends is cut there, and one that starts past the
        // end adds nothing.
        for (size_t i = 0; i < pcm.size() && start + i < sum.size(); ++i)
            sum[start + i] += shot.volume * pcm[i] / 32768.0f;
    }
    double peak = 0.0;
    for (float v : sum) peak = std::max(peak, static_cast<double>(std::abs(v)));
    return peak;
}

// Full scale is 0 dB: 0.5 gives about -6.0 and a raw sum of 1.5 about +3.5. Silence has no
// logarithm, so it reads -120.
double Db(double v) { return v > 0.0 ? 20.0 * std::log10(v) : -120.0; }

// A plain sum of squares, not a mean, so it grows with length; ClipReport only uses it as a ratio
// between a clip and its own filtered copy.
double Energy(const std::vector<float>& x) {
    double e = 0.0;
    for (float v : x) e += static_cast<double>(v) * v;
    return e;
}

// Each sound on its own: its peak, its loudness, how much of it a small speaker loses (a 250 Hz
// high-pass as stand-in), how much of its energy lies above 8 kHz, and whether it ends silent.
int ClipReport() {
    std::printf("%-22s %-8s %8s %8s %8s %10s %7s %7s %s\n", "sound", "class", "peak dB", "LUFS", "heard", "small spk",
                ">8 kHz", "<150Hz", "ends");
    for (const std::string& name : Sounds::Names()) {
        const AudioClip* clip = Sounds::Clip(name);
        const auto pcm = clip->Unpacked();
        std::vector<float> x;
        for (std::int16_t v : pcm) x.push_back(v / 32768.0f);
        float peak = 0.0f;
        for (float v : x) peak = std::max(peak, std::abs(v));
        const bool music = name == Sounds::kMusic;
        // Music is rated by integrated loudness and the other sounds by momentary loudness. The
        // filtered copy below must use the same measure, or the difference printed as "small spk"
        // would mean nothing.
        const double lufs = music ? synth::IntegratedLoudness(x) : synth::MomentaryLoudness(x);
        const auto small = synth::HighPassed(x, 250.0);
        const double smallLufs = music ? synth::IntegratedLoudness(small) : synth::MomentaryLoudness(small);
        const double all = Energy(x);
        // The floor of 1e-12 keeps the division defined for a silent clip, whose energy is 0.
        const double high = Energy(synth::HighPassed(x, 8000.0)) / std::max(all, 1e-12);
        // There is no low-pass here: the share below 150 Hz is what the high-pass took away.
        const double low = 1.0 - Energy(synth::HighPassed(x, 150.0)) / std::max(all, 1e-12);
        std::printf("%-22s %-8s %8.1f %8.1f %8.1f %10.1f %6.0f%% %6.0f%% %s\n", name.c_str(), Sounds::MixClassOf(name),
                    Db(peak), lufs, music ? lufs : synth::HeardLoudness(x), smallLufs - lufs, 100.0 * high, 100.0 * low,
                    pcm.empty() || pcm.back() == 0 ? "0" : "non-zero");
    }
    return 0;
}

// Writes mono 16-bit PCM behind a 44-byte header. Fields go out in the machine's own byte order,
// and WAV expects little-endian.
void WriteWav(const std::string& path, const std::vector<float>& mix) {
    std::ofstream f(path, std::ios::binary);
    auto put32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(mix.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes remain, so 1000 samples give
    // 2000 data bytes and a size of 2036.
    put32(36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    f.write("data", 4);
    put32(bytes);
    // Samples must lie within -1 to 1: 1.0 becomes 32767, and anything that rounds higher would
    // not fit the 16 bits.
    for (float v : mix) put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0f))));
}
}  // namespace

int main(int argc, char** argv) {
    std::string level = "999", bot = "greedy", wav;
    std::uint64_t seed = 1;
    int games = 1;
    // Arguments are taken in pairs. An unknown key is skipped along with its value, and a last key
    // without a value is ignored, which is how a lone --clips passes through.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--level")
            level = value;
        else if (key == "--seed")
            seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (key == "--games")
            games = std::max(1, std::atoi(value.c_str()));
        else if (key == "--bot")
            bot = value;
        else if (key == "--wav")
            wav = value;
    }
    if (!std::getenv("TAPFALL_ASSETS")) Resources::SetAssetRoot(TAPFALL_SOURCE_ASSETS);
    RegisterContent();
    // ClipReport and RawPeak use the clips directly, so the sounds must be ready before either
    // runs.
    Sounds::WaitForAll();
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--clips") return ClipReport();

    // These names are compared with what Sounds::MixClassOf returns; a sound of another class
    // would count in the full mix but in no column.
    const std::vector<std::string> classes = {"move", "special", "jingle", "music"};
    std::printf("%-6s %-6s %8s %8s %8s %10s", "level", "seed", "seconds", "raw dBFS", "out dBFS", "full-scale");
    for (const auto& c : classes) std::printf(" %9s", (c + " LU").c_str());
    std::printf("\n");
    long fullScaleAll = 0;
    double worstOut = 0.0, worstRaw = 0.0;
    for (int g = 0; g < games; ++g) {
        SimOptions options;
        options.level = level;
        // Each game gets the next seed, so --seed 5 --games 3 plays 5, 6 and 7. The same seed also
        // feeds the bot.
        options.seed = seed + static_cast<std::uint64_t>(g);
        options.bot = BotByName(bot);
        auto owned = std::make_unique<RecordingAudio>();
        // The reference is taken before the pointer is moved away; the mixing below reads the
        // recording through it, so capture has to live until the end of the loop body.
        RecordingAudio& recorded = *owned;
        ScopedAudioDevice capture(std::move(owned));
        double seconds = 0.0;
        {
            Simulation sim(options);
            if (!sim.error().empty()) {
                std::fprintf(stderr, "tapfall_mix: %s\n", sim.error().c_str());
                return 2;
            }
            if (!sim.Start()) return 1;
            Bot player(*options.bot, options.seed);
            sim.PlayBot(player);
            sim.Finish();
            // Read inside the block because the world goes away with the simulation, while the
            // length is needed for every mix below.
            seconds = sim.world()->time() + 2.5;  // the last sounds ring out
        }
        const std::vector<float> all = Sounds::Mixdown(recorded, seconds);
        double out = 0.0;
        long fullScale = 0;
        for (float v : all) {
            out = std::max(out, static_cast<double>(std::abs(v)));
            // Uses the same scaling as WriteWav, so it counts samples that would be written at the
            // limit: 0.99999 rounds to 32767 and counts, 0.9999 rounds to 32764 and doesn't.
            if (std::abs(std::lround(v * 32767.0f)) >= 32767) ++fullScale;
        }
        const double raw = RawPeak(recorded, seconds);
        std::printf("%-6s %-6llu %8.1f %8.2f %8.2f %10ld", level.c_str(), static_cast<unsigned long long>(options.seed),
                    seconds, Db(raw), Db(out), fullScale);
        // The recording is mixed again for each class with the other classes filtered out, so the
        // game itself is played only once.
        for (const auto& c : classes) {
            const auto stem = Sounds::Mixdown(recorded, seconds,
                                              [&](const std::string& name) { return Sounds::MixClassOf(name) == c; });
            std::printf(" %9.1f", synth::IntegratedLoudness(stem));
        }
        std::printf("\n");
        fullScaleAll += fullScale;
        worstOut = std::max(worstOut, out);
        worstRaw = std::max(worstRaw, raw);
        // Only the first game is saved, since later ones would overwrite the same path.
        if (g == 0 && !wav.empty()) WriteWav(wav, all);
    }
    std::printf("all: raw peak %.2f dBFS, out peak %.2f dBFS, %ld samples at full scale\n", Db(worstRaw), Db(worstOut),
                fullScaleAll);
    return 0;
}

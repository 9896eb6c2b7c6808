// The recipes of every sound, the bank that makes them once per run, their cache, and the
// templates of the audio objects the scenes instantiate.
#include "content/Sounds.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include "audio/BackgroundMusic.h"
#include "audio/SFXManager.h"
#include "audio/SoundSettingsInitializer.h"
#include "content/Content.h"
#include "content/SoundSynth.h"
#include "platform/Audio.h"
#include "platform/AudioMixer.h"
#include "platform/Build.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/headless/RecordingAudio.h"

using namespace synth;
using F = NoiseHit::Filter;

namespace {

// The recipes read like a score, one sound event to a line or two; the formatter would spread
// every field of every note over its own line.
// clang-format off
// ---- small building blocks shared by the recipes ----

void Ding(Track& t, double at, double hz, double length, float gain, double decay) {
    Add(t, Tone{.at = at, .length = length, .from = hz, .attack = 0.002, .decay = decay, .release = 0.05,
                .gain = gain, .partials = Bell()});
}

// A bright, short metallic clink.
void Coin(Track& t, double at, double hz, double decay) {
    Add(t, Tone{.at = at, .length = decay * 3.0, .from = hz, .attack = 0.001, .decay = decay, .release = 0.03,
                .gain = 0.5f, .partials = {{1, 1, 1}, {2.4f, 0.6f, 0.5f}, {4.1f, 0.4f, 0.35f}, {6.3f, 0.2f, 0.25f}}});
    Add(t, NoiseHit{.at = at, .length = 0.012, .attack = 0.0003, .decay = 0.003, .release = 0.003, .gain = 0.25f,
                    .filter = F::High, .from = 6000, .seed = static_cast<std::uint32_t>(hz)});
}

// Tiny high bells scattered over a span: glitter on top of a sound.
void Sparkle(Track& t, double at, double span, int count, double lowHz, double highHz, float gain, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double when = at + span * i / std::max(1, count) + rng.Range(0.0, span / std::max(1, count));
        Add(t, Tone{.at = when, .length = 0.18, .from = rng.Range(lowHz, highHz), .attack = 0.001, .decay = 0.05,
                    .release = 0.03, .gain = gain * static_cast<float>(rng.Range(0.6, 1.0)),
                    .partials = {{1, 1, 1}, {2.76f, 0.3f, 0.5f}}});
    }
}

// Short bursts of band-limited noise: crunch, crackle, debris.
void Crunch(Track& t, double at, double span, int count, double lowHz, double highHz, float gain, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double when = at + rng.Range(0.0, span) * rng.Range(0.3, 1.0);  // denser at the start
        Add(t, NoiseHit{.at = when, .length = rng.Range(0.006, 0.02), .attack = 0.0005, .decay = 0.005,
                        .release = 0.002, .gain = gain * static_cast<float>(rng.Range(0.5, 1.0)), .filter = F::Band,
                        .from = rng.Range(lowHz, highHz), .q = 1.8, .seed = rng.Next()});
    }
}

void PluckNote(Track& t, double at, double hz, double length, float gain) {
    Add(t, Tone{.at = at, .length = length, .from = hz, .attack = 0.003, .decay = 0.18, .release = 0.08, .gain = gain,
                .partials = Pluck()});
}

void BrassNote(Track& t, double at, double hz, double length, float gain, double vibrato = 0.0) {
    Add(t, Tone{.at = at, .length = length, .from = hz, .attack = 0.025, .release = 0.07, .gain = gain,
                .vibratoRate = 5.5, .vibratoDepth = vibrato, .partials = Brass()});
}

void StarChime(Track& t, int midi, int sparkles) {
    Add(t, Tone{.at = 0, .length = 0.12, .from = Hz(midi - 5), .to = Hz(midi), .glide = 0.07, .attack = 0.003,
                .decay = 0.06, .gain = 0.3f, .partials = Soft()});
    Ding(t, 0.06, Hz(midi), 0.75, 0.6f, 0.35);
    Ding(t, 0.06, Hz(midi + 12), 0.5, 0.2f, 0.2);
    Sparkle(t, 0.12, 0.4, sparkles, 4500, 8500, 0.12f, static_cast<std::uint32_t>(midi));
}

void Arpeggio(Track& t, std::initializer_list<const char*> notes, double spacing, double length, float gain) {
    double at = 0.0;
    for (const char* n : notes) {
        PluckNote(t, at, Hz(Midi(n)), length, gain);
        at += spacing;
    }
}

// ---- the effects, each the sound of its event ----

// What a sound is in the mix. The sounds of a move are what the player hears most and sit clearly
// above the music; specials a little above them; jingles a few LU more, and the music steps back
// under them (AudioClip::ducksMusic). Peaks stay well under full scale: the mix adds them up.
enum class Mix { Move, Ui, Special, Jingle };

Level LevelOf(Mix mix) {
    switch (mix) {
        case Mix::Move: return {.lufs = -18.0, .peakDb = -6.0};
        case Mix::Ui: return {.lufs = -21.0, .peakDb = -6.0};
        case Mix::Special: return {.lufs = -17.0, .peakDb = -6.0};
        case Mix::Jingle: return {.lufs = -15.5, .peakDb = -6.0};
    }
    return {.lufs = -18.0, .peakDb = -6.0};
}

// The music, well under the sounds of a move.
constexpr Level kMusicLevel{.lufs = -29.0, .peakDb = -10.0, .integrated = true};

struct Recipe {
    double seconds;
    Mix mix;
    void (*make)(Track&);
};

// The clip fields of the SFXManager with their recipes, in its declaration order: the bank's
// order too. One row per sound.
using ClipField = const AudioClip* SFXManager::*;
struct Effect {
    const char* name;
    ClipField field;
    Recipe recipe;
};
const Effect kEffects[] = {
        // A piece tapped: a soft wooden tick.
        {"tap", &SFXManager::tap, {0.1, Mix::Move, [](Track& t) {
             Add(t, Tone{.length = 0.07, .from = 1100, .to = 750, .attack = 0.001, .decay = 0.022, .release = 0.01,
                         .gain = 0.7f, .partials = Soft()});
             Add(t, NoiseHit{.length = 0.015, .attack = 0.0005, .decay = 0.004, .gain = 0.25f, .filter = F::Band,
                             .from = 3200, .q = 1.5, .seed = 11});
         }}},
        // A tap taken back: the tick, twice and falling.
        {"tapBck", &SFXManager::tapBck, {0.17, Mix::Move, [](Track& t) {
             Add(t, Tone{.length = 0.06, .from = 520, .to = 400, .attack = 0.001, .decay = 0.02, .gain = 0.6f,
                         .partials = Soft()});
             Add(t, Tone{.at = 0.06, .length = 0.08, .from = 430, .to = 300, .attack = 0.001, .decay = 0.025,
                         .gain = 0.6f, .partials = Soft()});
         }}},
        // A piece crushed: a soft pop.
        {"itemCrush", &SFXManager::itemCrush, {0.14, Mix::Move, [](Track& t) {
             Add(t, Tone{.length = 0.12, .from = 820, .to = 210, .glide = 0.07, .attack = 0.001, .decay = 0.035,
                         .gain = 0.8f, .partials = Soft()});
             Add(t, NoiseHit{.length = 0.05, .attack = 0.0005, .decay = 0.012, .gain = 0.35f, .from = 2500,
                             .to = 600, .seed = 3});
         }}},
        // A bomb made: a fizzing fuse that rises to a ping.
        {"bomb", &SFXManager::bomb, {0.65, Mix::Special, [](Track& t) {
             Add(t, NoiseHit{.length = 0.5, .attack = 0.01, .release = 0.08, .gain = 0.25f, .filter = F::High,
                             .from = 4500, .to = 6500, .seed = 5});
             Crunch(t, 0.0, 0.45, 18, 3000, 7000, 0.3f, 6);
             Add(t, Tone{.length = 0.45, .from = 220, .to = 520, .attack = 0.02, .decay = 0.3, .release = 0.1,
                         .gain = 0.5f, .partials = Pluck()});
             Ding(t, 0.42, 880, 0.22, 0.3f, 0.1);
         }}},
        // A bomb goes off: a boom with its body in the low mids, where a phone's speaker still
        // plays it, a thump under it for those with more, and debris.
        {"bombExplode", &SFXManager::bombExplode, {1.3, Mix::Special, [](Track& t) {
             Add(t, Tone{.length = 0.9, .from = 320, .to = 130, .glide = 0.25, .attack = 0.002, .decay = 0.18,
                         .release = 0.2, .gain = 0.8f, .partials = {{1, 1, 1}, {2, 0.55f, 0.6f}, {3, 0.3f, 0.4f}}});
             Add(t, Tone{.length = 0.8, .from = 110, .to = 50, .glide = 0.3, .attack = 0.002, .decay = 0.25,
                         .release = 0.2, .gain = 0.45f, .partials = Soft()});
             Add(t, NoiseHit{.length = 1.2, .attack = 0.002, .decay = 0.28, .release = 0.2, .gain = 1.0f,
                             .filter = F::Band, .from = 1400, .to = 260, .q = 0.6, .seed = 7});
             Add(t, NoiseHit{.length = 0.06, .attack = 0.0005, .decay = 0.02, .gain = 0.6f, .filter = F::Band,
                             .from = 900, .q = 0.8, .seed = 8});
             Crunch(t, 0.1, 0.6, 12, 500, 2000, 0.2f, 9);
         }}},
        // A line breaker made: a rising zing.
        {"colRowBreaker", &SFXManager::colRowBreaker, {0.62, Mix::Special, [](Track& t) {
             Add(t, Tone{.length = 0.32, .from = 500, .to = 1700, .glide = 0.18, .attack = 0.005, .decay = 0.12,
                         .release = 0.08, .gain = 0.5f, .partials = Pluck()});
             Add(t, Tone{.at = 0.06, .length = 0.3, .from = 1000, .to = 3400, .glide = 0.18, .attack = 0.005,
                         .decay = 0.12, .release = 0.08, .gain = 0.2f, .partials = Soft()});
             Sparkle(t, 0.15, 0.2, 4, 3500, 6000, 0.12f, 12);
         }}},
        // A line cleared: a whoosh across the board.
        // Air rather than hiss: the sweep stays under 4 kHz and the top is a low-passed breath.
        {"colRowBreakerExplode", &SFXManager::colRowBreakerExplode, {0.6, Mix::Special, [](Track& t) {
             Add(t, NoiseHit{.length = 0.55, .attack = 0.15, .decay = 0.12, .release = 0.15, .gain = 1.0f,
                             .filter = F::Band, .from = 350, .to = 2600, .q = 1.4, .seed = 21});
             Add(t, NoiseHit{.length = 0.55, .attack = 0.1, .decay = 0.15, .release = 0.15, .gain = 0.25f,
                             .filter = F::Low, .from = 2500, .to = 5000, .seed = 22});
             Add(t, Tone{.length = 0.4, .from = 300, .to = 900, .attack = 0.08, .decay = 0.12, .release = 0.1,
                         .gain = 0.15f, .partials = Soft()});
         }}},
        // A colour cone made: bells climbing, with glitter.
        {"rainbow", &SFXManager::rainbow, {0.85, Mix::Special, [](Track& t) {
             const char* notes[] = {"C6", "E6", "G6", "C7", "E7"};
             for (int i = 0; i < 5; ++i) Ding(t, 0.055 * i, Hz(Midi(notes[i])), 0.5, 0.5f - 0.05f * i, 0.25);
             Sparkle(t, 0.1, 0.5, 8, 5000, 9000, 0.08f, 13);
         }}},
        // A colour cone set off: bells pouring down over a swelling chord and a rush of air.
        {"rainbowExplode", &SFXManager::rainbowExplode, {1.5, Mix::Special, [](Track& t) {
             const int pentatonic[] = {0, 2, 4, 7, 9};
             for (int i = 0; i < 14; ++i) {
                 const int step = 13 - i;
                 const int midi = 72 + 12 * (step / 5) + pentatonic[step % 5];
                 Ding(t, 0.045 * i, Hz(midi), 0.45, 0.35f, 0.3);
             }
             for (const char* n : {"C4", "E4", "G4", "C5"})
                 Add(t, Tone{.length = 1.4, .from = Hz(Midi(n)), .attack = 0.25, .release = 0.5, .gain = 0.18f,
                             .vibratoRate = 5, .vibratoDepth = 0.08, .partials = Soft()});
             Add(t, NoiseHit{.length = 1.0, .attack = 0.3, .decay = 0.4, .release = 0.3, .gain = 0.5f,
                             .filter = F::Band, .from = 600, .to = 4000, .q = 0.9, .seed = 14});
             Add(t, Tone{.length = 0.6, .from = 90, .to = 45, .attack = 0.002, .decay = 0.2, .gain = 0.6f,
                         .partials = Soft()});
         }}},
        // Pieces landing: a soft, low plop.
        {"drop", &SFXManager::drop, {0.12, Mix::Move, [](Track& t) {
             Add(t, Tone{.length = 0.1, .from = 300, .to = 150, .glide = 0.05, .attack = 0.001, .decay = 0.03,
                         .gain = 0.7f, .partials = Soft()});
             Add(t, NoiseHit{.length = 0.03, .attack = 0.0005, .decay = 0.008, .release = 0.005, .gain = 0.2f,
                             .from = 900, .seed = 31});
         }}},
        // Coins paid: two clinks going down.
        {"coinPay", &SFXManager::coinPay, {0.5, Mix::Ui, [](Track& t) {
             Coin(t, 0.0, 2637, 0.1);
             Coin(t, 0.09, 1976, 0.12);
         }}},
        // Coins received: clinks going up, with glitter.
        {"coinAdd", &SFXManager::coinAdd, {0.75, Mix::Ui, [](Track& t) {
             Coin(t, 0.0, 1976, 0.08);
             Coin(t, 0.06, 2637, 0.08);
             Coin(t, 0.12, 3322, 0.09);
             Coin(t, 0.19, 3951, 0.16);
             Sparkle(t, 0.2, 0.4, 6, 5000, 9000, 0.08f, 15);
         }}},
        // A level skipped: a swoosh and two chimes.
        {"UIPopupLevelSkipped", &SFXManager::UIPopupLevelSkipped, {0.95, Mix::Jingle, [](Track& t) {
             Add(t, NoiseHit{.length = 0.3, .attack = 0.12, .decay = 0.08, .release = 0.1, .gain = 0.5f,
                             .filter = F::Band, .from = 500, .to = 2500, .q = 1.0, .seed = 16});
             Ding(t, 0.18, 784, 0.5, 0.5f, 0.25);
             Ding(t, 0.32, 1175, 0.6, 0.5f, 0.3);
         }}},
        // A waffle floor broken: a crisp crackle.
        {"waffleExplode", &SFXManager::waffleExplode, {0.32, Mix::Special, [](Track& t) {
             Crunch(t, 0.0, 0.25, 16, 1200, 3800, 0.6f, 41);
             Add(t, NoiseHit{.length = 0.08, .attack = 0.001, .decay = 0.03, .gain = 0.3f, .from = 500, .seed = 42});
         }}},
        // A target collected: a bloop into a ding.
        {"collectTarget", &SFXManager::collectTarget, {0.5, Mix::Special, [](Track& t) {
             Add(t, Tone{.length = 0.08, .from = 500, .to = 1100, .attack = 0.003, .decay = 0.04, .gain = 0.5f,
                         .partials = Soft()});
             Ding(t, 0.05, 1568, 0.45, 0.5f, 0.2);
             Ding(t, 0.05, 3136, 0.3, 0.15f, 0.1);
         }}},
        // A cage broken: a metal clang with rattling bits.
        {"cageExplode", &SFXManager::cageExplode, {0.75, Mix::Special, [](Track& t) {
             Add(t, Tone{.length = 0.7, .from = 520, .attack = 0.001, .decay = 0.28, .release = 0.1, .gain = 0.6f,
                         .partials = {{1, 1, 1}, {1.41f, 0.8f, 0.9f}, {2.16f, 0.6f, 0.7f}, {2.9f, 0.5f, 0.55f},
                                      {3.83f, 0.35f, 0.45f}, {5.1f, 0.25f, 0.35f}}});
             Add(t, NoiseHit{.length = 0.12, .attack = 0.0005, .decay = 0.035, .release = 0.02, .gain = 0.5f,
                             .filter = F::High, .from = 3000, .seed = 51});
             Crunch(t, 0.05, 0.2, 6, 2500, 5000, 0.2f, 52);
         }}},
        // Gingerbread broken: a cookie crunch with a thump.
        {"gingerbreadExplode", &SFXManager::gingerbreadExplode, {0.38, Mix::Special, [](Track& t) {
             Crunch(t, 0.0, 0.3, 24, 500, 1600, 0.7f, 61);
             Add(t, Tone{.length = 0.15, .from = 160, .to = 80, .attack = 0.001, .decay = 0.05, .gain = 0.5f,
                         .partials = Soft()});
         }}},
        // Gingerbread appears: a springy boing.
        {"gingerbread", &SFXManager::gingerbread, {0.6, Mix::Special, [](Track& t) {
             Add(t, Tone{.length = 0.55, .from = 150, .to = 320, .glide = 0.12, .attack = 0.004, .decay = 0.25,
                         .release = 0.1, .gain = 0.8f, .vibratoRate = 13, .vibratoDepth = 1.2, .partials = Soft()});
         }}},
        // A marshmallow squashed: a soft, squishy puff.
        {"marshmallowExplode", &SFXManager::marshmallowExplode, {0.35, Mix::Special, [](Track& t) {
             Add(t, NoiseHit{.length = 0.3, .attack = 0.02, .decay = 0.1, .release = 0.06, .gain = 0.7f,
                             .from = 900, .to = 300, .q = 0.6, .seed = 71});
             Add(t, Tone{.length = 0.25, .from = 320, .to = 170, .attack = 0.01, .decay = 0.08, .release = 0.05,
                         .gain = 0.4f, .vibratoRate = 22, .vibratoDepth = 0.7, .partials = Soft()});
         }}},
        // A toy set free: a pop and a cheerful squeak.
        {"collectibleExplode", &SFXManager::collectibleExplode, {0.42, Mix::Special, [](Track& t) {
             Add(t, Tone{.length = 0.16, .from = 700, .to = 1500, .glide = 0.08, .attack = 0.003, .decay = 0.08,
                         .release = 0.04, .gain = 0.6f, .vibratoRate = 30, .vibratoDepth = 0.3, .partials = Soft()});
             Add(t, NoiseHit{.length = 0.03, .attack = 0.0005, .decay = 0.008, .gain = 0.4f, .filter = F::Band,
                             .from = 1200, .q = 1.0, .seed = 72});
             Ding(t, 0.1, 2093, 0.3, 0.3f, 0.12);
         }}},
        // Chocolate broken: a dull crack.
        {"chocolateExplode", &SFXManager::chocolateExplode, {0.35, Mix::Special, [](Track& t) {
             Add(t, NoiseHit{.length = 0.05, .attack = 0.0005, .decay = 0.012, .gain = 0.8f, .filter = F::Band,
                             .from = 1100, .q = 2.5, .seed = 81});
             Add(t, NoiseHit{.length = 0.3, .attack = 0.002, .decay = 0.08, .release = 0.05, .gain = 0.5f,
                             .from = 1200, .to = 300, .seed = 82});
             Add(t, Tone{.length = 0.2, .from = 210, .to = 110, .attack = 0.001, .decay = 0.06, .gain = 0.4f,
                         .partials = Soft()});
             Crunch(t, 0.03, 0.15, 6, 700, 1400, 0.25f, 83);
         }}},
        // Rock candy shattered: glass breaking into tinkles.
        {"rockCandyExplode", &SFXManager::rockCandyExplode, {0.6, Mix::Special, [](Track& t) {
             Add(t, NoiseHit{.length = 0.35, .attack = 0.001, .decay = 0.09, .release = 0.05, .gain = 0.5f,
                             .filter = F::Band, .from = 3500, .q = 0.9, .seed = 91});
             Rng rng(92);
             for (int i = 0; i < 8; ++i)
                 Add(t, Tone{.at = rng.Range(0.0, 0.3), .length = 0.25, .from = rng.Range(1800, 3600),
                             .attack = 0.001, .decay = rng.Range(0.08, 0.15), .gain = 0.25f, .partials = Bell()});
         }}},
        // Praise, best first: the longer and brighter, the better the move.
        {"amazing", &SFXManager::amazing, {1.3, Mix::Jingle, [](Track& t) {
             Arpeggio(t, {"C5", "E5", "G5", "C6", "E6"}, 0.07, 0.35, 0.5f);
             for (const char* n : {"C5", "E5", "G5", "C6"}) BrassNote(t, 0.35, Hz(Midi(n)), 0.8, 0.2f, 0.1);
             Ding(t, 0.35, 2093, 0.8, 0.3f, 0.35);
             Sparkle(t, 0.35, 0.7, 10, 5000, 9500, 0.08f, 102);
         }}},
        {"exellent", &SFXManager::exellent, {1.0, Mix::Jingle, [](Track& t) {
             Arpeggio(t, {"D5", "F#5", "A5", "D6"}, 0.08, 0.35, 0.5f);
             for (const char* n : {"D6", "F#6", "A6"})
                 Add(t, Tone{.at = 0.32, .length = 0.6, .from = Hz(Midi(n)), .attack = 0.01, .decay = 0.3,
                             .release = 0.15, .gain = 0.2f, .partials = Soft()});
             Sparkle(t, 0.35, 0.4, 5, 5000, 9000, 0.08f, 101);
         }}},
        {"great", &SFXManager::great, {0.95, Mix::Jingle, [](Track& t) {
             Arpeggio(t, {"C5", "E5", "G5"}, 0.1, 0.35, 0.5f);
             Ding(t, 0.3, 1047, 0.6, 0.45f, 0.3);
         }}},
        // Stars: a rising chime, higher and more glittering for each star.
        {"star1", &SFXManager::star1, {0.85, Mix::Jingle, [](Track& t) { StarChime(t, 88, 3); }}},
        {"star2", &SFXManager::star2, {0.85, Mix::Jingle, [](Track& t) { StarChime(t, 91, 5); }}},
        {"star3", &SFXManager::star3, {0.85, Mix::Jingle, [](Track& t) { StarChime(t, 96, 8); }}},
        // A button: a short, dry click.
        {"Click", &SFXManager::Click, {0.05, Mix::Ui, [](Track& t) {
             Add(t, Tone{.length = 0.04, .from = 1900, .to = 1500, .attack = 0.0005, .decay = 0.008,
                         .release = 0.005, .gain = 0.6f, .partials = {{1, 1, 1}, {2.3f, 0.4f, 0.5f}}});
             Add(t, NoiseHit{.length = 0.01, .attack = 0.0003, .decay = 0.002, .gain = 0.3f, .filter = F::Band,
                             .from = 4000, .q = 1.0, .seed = 111});
         }}},
        // The level's targets shown: a gentle two-note chime.
        {"Target", &SFXManager::Target, {0.85, Mix::Jingle, [](Track& t) {
             Ding(t, 0.0, 880, 0.5, 0.5f, 0.25);
             Ding(t, 0.14, 1319, 0.7, 0.5f, 0.35);
         }}},
        // Every target met: a quick climb into a chord.
        {"completed", &SFXManager::completed, {1.3, Mix::Jingle, [](Track& t) {
             Arpeggio(t, {"C5", "D5", "E5", "F5", "G5", "A5", "B5", "C6"}, 0.045, 0.2, 0.35f);
             for (const char* n : {"C5", "E5", "G5", "C6"}) BrassNote(t, 0.4, Hz(Midi(n)), 0.8, 0.2f, 0.12);
             Ding(t, 0.4, 2093, 0.8, 0.3f, 0.35);
         }}},
        // A level won: a fanfare with a held chord and a drum.
        {"Win", &SFXManager::Win, {2.2, Mix::Jingle, [](Track& t) {
             BrassNote(t, 0.0, Hz(Midi("G4")), 0.13, 0.5f);
             BrassNote(t, 0.15, Hz(Midi("C5")), 0.13, 0.5f);
             BrassNote(t, 0.3, Hz(Midi("E5")), 0.13, 0.5f);
             BrassNote(t, 0.45, Hz(Midi("G5")), 0.28, 0.5f);
             BrassNote(t, 0.75, Hz(Midi("E5")), 0.13, 0.5f);
             BrassNote(t, 0.9, Hz(Midi("C6")), 1.2, 0.5f, 0.15);
             for (const char* n : {"C5", "E5", "G5"}) BrassNote(t, 0.9, Hz(Midi(n)), 1.2, 0.22f, 0.1);
             for (double at : {0.0, 0.45, 0.9})
                 Add(t, Tone{.at = at, .length = 0.4, .from = 98, .to = 88, .attack = 0.002, .decay = 0.15,
                             .gain = 0.5f, .partials = Soft()});
             Sparkle(t, 0.9, 0.9, 12, 5000, 9500, 0.06f, 121);
         }}},
        // A level lost: a sad fall, the last note sagging.
        {"Lose", &SFXManager::Lose, {2.3, Mix::Jingle, [](Track& t) {
             const char* notes[] = {"G4", "F#4", "F4"};
             for (int i = 0; i < 3; ++i)
                 Add(t, Tone{.at = 0.42 * i, .length = 0.38, .from = Hz(Midi(notes[i])), .attack = 0.06,
                             .release = 0.08, .gain = 0.5f, .partials = Brass()});
             Add(t, Tone{.at = 1.26, .length = 0.95, .from = Hz(Midi("E4")), .to = Hz(Midi("D#4")), .attack = 0.06,
                         .decay = 0.9, .release = 0.25, .gain = 0.5f, .vibratoRate = 6, .vibratoDepth = 0.3,
                         .partials = Brass()});
         }}},
        // No group left: a puzzled "uh-oh".
        {"NoMatch", &SFXManager::NoMatch, {0.62, Mix::Jingle, [](Track& t) {
             Add(t, Tone{.length = 0.2, .from = 659, .attack = 0.01, .decay = 0.15, .release = 0.05, .gain = 0.5f,
                         .partials = Soft()});
             Add(t, Tone{.at = 0.22, .length = 0.35, .from = 523, .to = 494, .attack = 0.01, .decay = 0.2,
                         .release = 0.08, .gain = 0.5f, .partials = Soft()});
         }}},
        // Boosters: a hammer knock, two sweeps across, a magic wand and a hot oven with its bell.
        {"singleBooster", &SFXManager::singleBooster, {0.5, Mix::Special, [](Track& t) {
             Add(t, Tone{.length = 0.2, .from = 140, .to = 60, .glide = 0.08, .attack = 0.001, .decay = 0.06,
                         .gain = 0.9f, .partials = Soft()});
             Add(t, NoiseHit{.length = 0.04, .attack = 0.0005, .decay = 0.01, .gain = 0.6f, .filter = F::Band,
                             .from = 1300, .q = 1.5, .seed = 131});
             Ding(t, 0.05, 1760, 0.4, 0.3f, 0.15);
         }}},
        {"rowBooster", &SFXManager::rowBooster, {0.55, Mix::Special, [](Track& t) {
             Add(t, NoiseHit{.length = 0.5, .attack = 0.08, .decay = 0.15, .release = 0.12, .gain = 0.8f,
                             .filter = F::Band, .from = 600, .to = 4500, .q = 1.5, .seed = 141});
             Add(t, Tone{.length = 0.45, .from = 330, .to = 1320, .glide = 0.35, .attack = 0.01, .decay = 0.2,
                         .release = 0.1, .gain = 0.3f, .partials = Pluck()});
         }}},
        {"columnBooster", &SFXManager::columnBooster, {0.55, Mix::Special, [](Track& t) {
             Add(t, NoiseHit{.length = 0.5, .attack = 0.08, .decay = 0.15, .release = 0.12, .gain = 0.8f,
                             .filter = F::Band, .from = 4500, .to = 600, .q = 1.5, .seed = 151});
             Add(t, Tone{.length = 0.45, .from = 1320, .to = 330, .glide = 0.35, .attack = 0.01, .decay = 0.2,
                         .release = 0.1, .gain = 0.3f, .partials = Pluck()});
         }}},
        {"rainbowBooster", &SFXManager::rainbowBooster, {1.1, Mix::Special, [](Track& t) {
             const char* notes[] = {"C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7", "G7", "A7"};
             for (int i = 0; i < 10; ++i) Ding(t, 0.04 * i, Hz(Midi(notes[i])), 0.45, 0.35f, 0.25);
             Sparkle(t, 0.1, 0.8, 14, 5000, 10000, 0.07f, 161);
             Add(t, NoiseHit{.length = 0.9, .attack = 0.2, .decay = 0.3, .release = 0.2, .gain = 0.15f,
                             .filter = F::High, .from = 7000, .seed = 162});
         }}},
        {"ovenBooster", &SFXManager::ovenBooster, {1.15, Mix::Special, [](Track& t) {
             Add(t, NoiseHit{.length = 0.6, .attack = 0.15, .decay = 0.3, .release = 0.15, .gain = 0.7f,
                             .from = 400, .to = 1200, .q = 0.8, .seed = 171});
             Crunch(t, 0.05, 0.5, 10, 1500, 3500, 0.2f, 172);
             Add(t, Tone{.length = 0.5, .from = 110, .attack = 0.1, .release = 0.2, .gain = 0.2f, .partials = Soft()});
             Ding(t, 0.4, 2349, 0.7, 0.5f, 0.35);
             Ding(t, 0.4, 1175, 0.6, 0.2f, 0.3);
         }}},
};
constexpr size_t kEffectCount = std::size(kEffects);
static_assert(kEffectCount == 39);

const Recipe* RecipeOf(const std::string& name) {
    for (const Effect& e : kEffects)
        if (name == e.name) return &e.recipe;
    return nullptr;
}

// ---- the music: 32 bars at 120 beats a minute, 64 seconds, looping without a seam: a tune, then
// a second one over other chords that leads back into it ----

constexpr double kBeat = 0.5;
constexpr double kSlot = kBeat / 2;  // an eighth note
constexpr int kBars = 32;
constexpr int kSection = 16;
constexpr double kBar = 4 * kBeat;

// Eighth-note slots per bar: a note name starts a note, "." holds it, "-" rests.
const char* const kMelody[kBars] = {
    "E5 . G5 . C6 . G5 E5", "D5 . G5 . B5 . A5 G5", "C5 . E5 . A5 . G5 E5", "F5 . A5 . G5 F5 E5 D5",
    "E5 . G5 . C6 . D6 C6", "B5 . G5 . D6 . B5 G5", "A5 . C6 . A5 G5 F5 A5", "G5 . . . - - E5 F5",
    "A5 . A5 C6 . A5 G5 F5", "G5 . B5 . D6 . B5 .", "B5 . G5 E5 . G5 B5 .", "C6 . B5 A5 . E5 A5 .",
    "A5 . C6 . F6 . E6 D6", "D6 . B5 . G5 . A5 B5", "C6 . G5 E5 . G5 C6 .", "D6 . . . B5 . G5 D5",
    "A5 . C6 . A5 . F5 .", "G5 . B5 . D6 . B5 .", "G5 . E5 . B5 . G5 E5", "A5 . . . C6 . E6 .",
    "F6 . E6 . C6 . A5 .", "B5 . D6 . G5 . B5 .", "C6 . G5 . E5 . G5 .", "C6 . . . - - G5 A5",
    "F5 . A5 . D6 . A5 F5", "G5 . B5 . D6 . C6 B5", "B5 . G5 . E5 . G5 B5", "C6 . B5 . A5 . E5 .",
    "A5 . C6 . F6 . E6 D6", "D6 . B5 . G5 . B5 D6", "E6 . D6 C6 . G5 E5 .", "D6 . . . B5 . G5 D5",
};
// Chord tones (a close voicing around middle C) and the bass root, per bar.
struct Chord {
    int notes[3];
    int root;
};
const Chord kC{{60, 64, 67}, 48}, kG{{59, 62, 67}, 43}, kAm{{57, 60, 64}, 45}, kF{{57, 60, 65}, 41},
    kEm{{55, 59, 64}, 40}, kDm{{57, 62, 65}, 50};
const Chord kChords[kBars] = {kC, kG, kAm, kF, kC, kG, kF, kC, kF, kG, kEm, kAm, kF, kG, kC, kG,
                              kF, kG, kEm, kAm, kF, kG, kC, kC, kDm, kG, kEm, kAm, kF, kG, kC, kG};

std::vector<std::string> Tokens(const char* bar) {
    std::istringstream in(bar);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Each part renders one bar starting at `b` seconds into the track it is given.
void Melody(Track& t, int bar, double b) {
    const auto slots = Tokens(kMelody[bar]);
    for (size_t i = 0; i < slots.size(); ++i) {
        const int midi = Midi(slots[i].c_str());
        if (midi < 0) continue;
        size_t held = 1;
        while (i + held < slots.size() && slots[i + held] == ".") ++held;
        Add(t, Tone{.at = b + static_cast<double>(i) * kSlot, .length = held * kSlot + 0.12, .from = Hz(midi),
                    .attack = 0.008, .decay = 0.35, .release = 0.12, .gain = 0.32f, .vibratoRate = 5,
                    .vibratoDepth = held > 2 ? 0.08 : 0.0,
                    .partials = {{1, 1, 1}, {2, 0.35f, 0.5f}, {3, 0.12f, 0.35f}, {4, 0.05f, 0.25f}}});
    }
}

// Root, fifth and octave bouncing under the chords.
void Bass(Track& t, int bar, double b) {
    struct Step {
        int slot;
        int interval;
        double slots;
    };
    static constexpr Step kPattern[] = {{0, 0, 1.5}, {3, 7, 1}, {4, 0, 1.5}, {6, 12, 0.9}, {7, 7, 0.9}};
    for (const Step& s : kPattern)
        Add(t, Tone{.at = b + s.slot * kSlot, .length = s.slots * kSlot + 0.05,
                    .from = Hz(kChords[bar].root + s.interval), .attack = 0.006, .decay = 0.3, .release = 0.05,
                    .gain = 0.42f,
                    .partials = {{1, 1, 1}, {2, 0.45f, 0.7f}, {3, 0.18f, 0.5f}}});
}

// Off-beat strums keep it bouncing; the second half gets a soft pad under them, for lift.
void Chords(Track& t, int bar, double b) {
    for (int slot = 1; slot < 8; slot += 2)
        for (int k = 0; k < 3; ++k)
            Add(t, Tone{.at = b + slot * kSlot + 0.008 * k, .length = 0.22, .from = Hz(kChords[bar].notes[k]),
                        .attack = 0.003, .decay = 0.09, .release = 0.05, .gain = 0.1f,
                        .partials = {{1, 1, 1}, {2, 0.5f, 0.6f}, {3, 0.3f, 0.4f}}});
    if (bar % kSection < kSection / 2) return;
    for (int note : kChords[bar].notes)
        Add(t, Tone{.at = b, .length = kBar + 0.15, .from = Hz(note + 12), .attack = 0.3, .release = 0.3, .gain = 0.05f,
                    .vibratoRate = 4.5, .vibratoDepth = 0.06, .partials = {{1, 1, 1}, {2, 0.25f, 0.7f}}});
}

void Drums(Track& t, int bar, double b) {
    auto seed = static_cast<std::uint32_t>(1000 + 100 * bar);
    // The second tune pushes a little: a kick before the half bar.
    for (int slot : bar < kSection ? std::vector<int>{0, 4} : std::vector<int>{0, 3, 4})
        Add(t, Tone{.at = b + slot * kSlot, .length = 0.3, .from = 150, .to = 45, .glide = 0.08, .attack = 0.001,
                    .decay = 0.12, .release = 0.05, .gain = 0.6f, .partials = Soft()});
    const bool fill = bar % 4 == 3;
    for (double slot : fill ? std::vector<double>{2, 6, 6.5, 7, 7.5} : std::vector<double>{2, 6})
        for (int flam = 0; flam < 3; ++flam)  // a clap is a few hands a hair apart
            Add(t, NoiseHit{.at = b + slot * kSlot + 0.008 * flam, .length = 0.16, .attack = 0.001,
                            .decay = flam == 2 ? 0.06 : 0.01, .release = 0.04, .gain = slot >= 6.5 ? 0.1f : 0.16f,
                            .filter = F::Band, .from = 1400, .q = 1.1, .seed = ++seed});
    for (int slot = 0; slot < 8; ++slot)
        Add(t, NoiseHit{.at = b + slot * kSlot, .length = 0.05, .attack = 0.001, .decay = 0.015, .release = 0.01,
                        .gain = slot % 2 ? 0.06f : 0.035f, .filter = F::High, .from = 7500, .seed = ++seed});
}

// Where the build has no threads std::async(std::launch::async) never returns, and throws nothing:
// the work runs on this thread when its result is asked for.
constexpr std::launch kWorker = kThreadsAvailable ? std::launch::async : std::launch::deferred;

// A few bars per segment, each into a short track with room for the notes that ring on; the
// tails are added across, and the last one wraps onto the start so the loop has no seam.
constexpr int kBarsPerSegment = 4;
constexpr int kMusicSegments = kBars / kBarsPerSegment;
static_assert(kBars % kBarsPerSegment == 0);

Track MusicSegment(int k) {
    constexpr double kTail = 1.0;
    const int first = k * kBarsPerSegment;
    Track t(kBarsPerSegment * kBar + kTail);
    for (int bar = first; bar < first + kBarsPerSegment; ++bar)
        for (auto part : {Melody, Bass, Chords, Drums}) part(t, bar, (bar - first) * kBar);
    return t;
}

Track MusicMix() { return Track(kBars * kBar, true); }

// Segments are added in order, so the sum is the same however they were made.
void AddMusicSegment(Track& mix, int k, const Track& segment) {
    const size_t length = mix.s.size();
    const size_t offset = mix.Index(static_cast<double>(k) * kBarsPerSegment * kBar);
    for (size_t i = 0; i < segment.s.size(); ++i) mix.s[(offset + i) % length] += segment.s[i];
}

std::vector<std::int16_t> MusicPcm(const Track& mix) { return ToPcm(mix, kMusicLevel, false); }

std::vector<std::int16_t> MakeMusic() {
    std::vector<std::future<Track>> segments;
    for (int k = 0; k < kMusicSegments; ++k) segments.push_back(std::async(kWorker, MusicSegment, k));
    Track mix = MusicMix();
    for (int k = 0; k < kMusicSegments; ++k) AddMusicSegment(mix, k, segments[k].get());
    return MusicPcm(mix);
}

// clang-format on

// ---- the cache: a plain dump of the PCM, with a checksum against torn or foreign files ----

constexpr char kMagic[8] = {'T', 'F', 'S', 'O', 'U', 'N', 'D', 'S'};

// FNV-1a over 8-byte words, fed in pieces: byte by byte it would cost more than the reading.
class Checksum {
public:
    void Add(const char* p, size_t n) {
        while (n > 0 && fill_ > 0) {
            buffer_[fill_++] = *p++;
            --n;
            if (fill_ == 8) {
                Word(buffer_);
                fill_ = 0;
            }
        }
        for (; n >= 8; p += 8, n -= 8) Word(p);
        while (n-- > 0) buffer_[fill_++] = *p++;
    }
    std::uint64_t Value() const {
        std::uint64_t h = h_;
        for (size_t i = 0; i < fill_; ++i) h = (h ^ static_cast<unsigned char>(buffer_[i])) * kPrime;
        return h;
    }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    void Word(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h_ = (h_ ^ w) * kPrime;
    }
    std::uint64_t h_ = 1469598103934665603ull;
    char buffer_[8] = {};
    size_t fill_ = 0;
};

// Streams the sounds straight from where they are held: no second copy of a few megabytes.
// `sound(i)` gives the name and samples of sound i. No fsync: a lost cache costs one synthesis,
// and this runs off the game thread, without the log.
template <class Source>
bool WriteCacheFrom(const std::string& path, size_t count, Source sound) {
    // The cache folder is shared by every copy of the game that runs: each writes its own
    // temporary file.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        Checksum sum;
        auto put = [&](const void* p, size_t n) {
            f.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
            sum.Add(static_cast<const char*>(p), n);
        };
        auto put32 = [&](size_t v) {
            const auto u = static_cast<std::uint32_t>(v);
            put(&u, sizeof u);
        };
        put(kMagic, sizeof kMagic);
        put32(Sounds::kRecipeVersion);
        put32(kRate);
        put32(count);
        for (size_t i = 0; i < count; ++i) {
            const auto& [name, samples] = sound(i);
            put32(name.size());
            put(name.data(), name.size());
            put32(samples.size());
            put(samples.data(), samples.size() * sizeof(std::int16_t));
        }
        const std::uint64_t value = sum.Value();
        f.write(reinterpret_cast<const char*>(&value), sizeof value);
        if (!f.flush()) return false;
    }
    // Written beside and renamed over, so a reader never meets half a file.
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

// ---- the bank ----

double SecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

class Bank {
public:
    Bank() {
        for (const std::string& name : Sounds::Names()) {
            const Recipe* recipe = RecipeOf(name);
            const bool jingle = recipe && recipe->mix == Mix::Jingle;
            clips_.push_back(std::make_unique<AudioClip>(name, kRate, jingle));
        }
    }

    // Only a game that can be heard makes its sounds: the simulator, the level check and the
    // tests that do not listen never pay for them.
    void Start() {
        std::call_once(started_, [this] {
            // The path is read here, on the game thread; the worker only touches its own copy.
            const std::string path = Sounds::CachePath();
            if constexpr (!kThreadsAvailable) {
                // Nobody would ask a deferred worker: the frames make the sounds, a piece each.
                pieces_ = Pieces{.cachePath = path, .t0 = std::chrono::steady_clock::now()};
                return;
            }
            try {
                work_ = std::async(std::launch::async, [this, path] { Produce(path); });
            } catch (const std::system_error&) {
                Produce(path);  // no thread to be had: a slower start is still a start
            }
        });
    }
    // Waits for the worker: it writes into the clips.
    ~Bank() {
        if (work_.valid()) work_.wait();
    }

    const AudioClip* Clip(const std::string& name) const {
        for (auto& c : clips_)
            if (c->name == name) return c.get();
        return nullptr;
    }

    // A production under way is finished; none is started.
    void Settle() {
        while (ProduceSome()) {
        }
        if (work_.valid()) work_.wait();
    }

    Sounds::Production Wait() {
        Start();
        while (ProduceSome()) {
        }
        if (work_.valid()) work_.wait();
        return production_;
    }

    // Without threads: the next piece (the cache, one effect, a bar or four of the music); false
    // once all are made, and always where workers make them.
    bool ProduceSome() noexcept {
        if (!pieces_ || pieces_->done) return false;
        Pieces& p = *pieces_;
        try {
            if (p.next == 0) {
                ++p.next;
                if (auto cached = Sounds::ReadCache(p.cachePath)) {
                    for (size_t i = 0; i < clips_.size(); ++i) PublishCached(*clips_[i], (*cached)[i].samples);
                    production_.fromCache = true;
                    production_.effectsSeconds = production_.allSeconds = SecondsSince(p.t0);
                    Finish(p);
                }
                return true;
            }
            const size_t effect = p.next - 1;
            if (effect < kEffectCount) {
                Publish(*clips_[effect], Sounds::Synthesise(kEffects[effect].name).samples);
                if (++p.next - 1 == kEffectCount) production_.effectsSeconds = SecondsSince(p.t0);
                return true;
            }
            const int segment = static_cast<int>(effect - kEffectCount);
            if (segment == 0) p.music = MusicMix();
            AddMusicSegment(*p.music, segment, MusicSegment(segment));
            ++p.next;
            if (segment + 1 < kMusicSegments) return true;
            const std::vector<std::int16_t> music = MusicPcm(*p.music);
            p.music.reset();
            Publish(*clips_.back(), music);
            production_.allSeconds = SecondsSince(p.t0);
            WriteCache(p.cachePath, music);
        } catch (...) {
            // Whatever failed leaves the clips not made yet silent, never the game stopped.
        }
        Finish(p);
        return true;
    }

private:
    struct Pieces {
        std::string cachePath;
        std::chrono::steady_clock::time_point t0;
        size_t next = 0;  // 0: the cache; then the effects; then the music's segments
        std::optional<Track> music;
        bool done = false;
    };
    void Finish(Pieces& p) {
        p.done = true;
        for (auto& c : clips_) production_.bytes += c->bytes();
    }

    // Every clip is kept packed, at about half its size, and unpacked a block at a time as it plays.
    static void Publish(AudioClip& clip, const std::vector<std::int16_t>& pcm) { clip.SetPacked(PackedPcm(pcm)); }
    // The samples read from the cache go as soon as they are packed, not once all are.
    static void PublishCached(AudioClip& clip, std::vector<std::int16_t>& pcm) {
        Publish(clip, pcm);
        std::vector<std::int16_t>().swap(pcm);
    }

    // Every clip's samples as made, the music's from `music` (the clips hold theirs packed).
    void WriteCache(const std::string& path, const std::vector<std::int16_t>& music) {
        std::vector<std::int16_t> unpacked;
        WriteCacheFrom(path, clips_.size(), [&](size_t i) {
            if (i + 1 < clips_.size()) unpacked = clips_[i]->Unpacked();
            return std::pair<const std::string&, const std::vector<std::int16_t>&>(
                clips_[i]->name, i + 1 == clips_.size() ? music : unpacked);
        });
    }

    // Whatever fails in here leaves the clips silent, never the game stopped.
    void Produce(const std::string& cachePath) noexcept {
        try {
            ProduceOrThrow(cachePath);
        } catch (...) {
        }
    }

    void ProduceOrThrow(const std::string& cachePath) {
        const auto t0 = std::chrono::steady_clock::now();
        if (auto cached = Sounds::ReadCache(cachePath)) {
            for (size_t i = 0; i < clips_.size(); ++i) PublishCached(*clips_[i], (*cached)[i].samples);
            production_.fromCache = true;
            production_.effectsSeconds = production_.allSeconds = SecondsSince(t0);
        } else {
            auto music = std::async(kWorker, MakeMusic);
            // The effects in a few interleaved shares, each published the moment it is made.
            constexpr size_t kShares = 3;
            std::vector<std::future<void>> shares;
            for (size_t share = 0; share < kShares; ++share)
                shares.push_back(std::async(kWorker, [this, share] {
                    for (size_t i = share; i < kEffectCount; i += kShares)
                        Publish(*clips_[i], Sounds::Synthesise(kEffects[i].name).samples);
                }));
            for (auto& f : shares) f.get();
            production_.effectsSeconds = SecondsSince(t0);
            const std::vector<std::int16_t> pcm = music.get();
            Publish(*clips_.back(), pcm);
            production_.allSeconds = SecondsSince(t0);
            WriteCache(cachePath, pcm);
        }
        for (auto& c : clips_) production_.bytes += c->bytes();
    }

    std::vector<std::unique_ptr<AudioClip>> clips_;
    Sounds::Production production_;
    std::once_flag started_;
    std::future<void> work_;
    std::optional<Pieces> pieces_;  // only where there are no threads
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}

}  // namespace

namespace Sounds {
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Effect& e : kEffects) n.emplace_back(e.name);
        n.emplace_back(kMusic);
        return n;
    }();
    return names;
}

const AudioClip* Clip(const std::string& name) { return TheBank().Clip(name); }

std::vector<float> Mixdown(const RecordingAudio& recorded, double seconds,
                           const std::function<bool(const std::string&)>& keep) {
    AudioMixer mixer(kRate);
    auto heard = [&](const std::string& name) { return !keep || keep(name); };
    std::vector<float> out(static_cast<size_t>(std::max(0.0, seconds) * kRate), 0.0f);
    size_t at = 0;
    auto renderTo = [&](double time) {
        const size_t until = std::min(static_cast<size_t>(std::max(0.0, time) * kRate), out.size());
        if (until > at) mixer.Render(out.data() + at, until - at);
        at = std::max(at, until);
    };
    // The music's changes and the shots, each in time order, played in one pass.
    std::string musicPlaying;
    auto change = recorded.musicChanges.begin();
    auto applyMusicUpTo = [&](double time) {
        for (; change != recorded.musicChanges.end() && change->time <= time; ++change) {
            renderTo(change->time);
            if (!change->playing || !heard(change->clip)) {
                mixer.StopMusic();
                musicPlaying.clear();
            } else if (change->clip != musicPlaying) {
                if (const AudioClip* clip = Clip(change->clip)) mixer.PlayMusic(*clip, change->volume);
                musicPlaying = change->clip;
            } else {
                mixer.SetMusicVolume(change->volume);
            }
        }
    };
    for (const RecordingAudio::Shot& shot : recorded.shots) {
        applyMusicUpTo(shot.time);
        renderTo(shot.time);
        if (const AudioClip* clip = Clip(shot.clip); clip && heard(shot.clip)) mixer.Play(*clip, shot.volume);
    }
    applyMusicUpTo(seconds);
    renderTo(seconds);
    return out;
}

const char* MixClassOf(const std::string& name) {
    if (name == kMusic) return "music";
    const Recipe* recipe = RecipeOf(name);
    if (!recipe) return "";
    static constexpr const char* kNames[] = {"move", "ui", "special", "jingle"};
    return kNames[static_cast<int>(recipe->mix)];
}

SoundPcm Synthesise(const std::string& name) {
    if (name == kMusic) return {name, MakeMusic()};
    const Recipe* recipe = RecipeOf(name);
    if (!recipe) return {name, {}};
    Track t(recipe->seconds);
    recipe->make(t);
    return {name, ToPcm(t, LevelOf(recipe->mix))};
}

std::vector<SoundPcm> SynthesiseAll() {
    std::vector<SoundPcm> all;
    for (const std::string& name : Names()) all.push_back(Synthesise(name));
    return all;
}

std::string CachePath() { return (std::filesystem::path(Files::CacheDir()) / "sounds.cache").string(); }

bool WriteCache(const std::string& path, const std::vector<SoundPcm>& sounds) {
    return WriteCacheFrom(path, sounds.size(), [&](size_t i) {
        return std::pair<const std::string&, const std::vector<std::int16_t>&>(sounds[i].name, sounds[i].samples);
    });
}

std::optional<std::vector<SoundPcm>> ReadCache(const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return std::nullopt;
    const auto size = static_cast<size_t>(std::max<std::streamoff>(0, f.tellg()));
    f.seekg(0);
    Checksum sum;
    auto get = [&](void* p, size_t n) {
        if (!f.read(static_cast<char*>(p), static_cast<std::streamsize>(n))) return false;
        sum.Add(static_cast<const char*>(p), n);
        return true;
    };
    auto get32 = [&](std::uint32_t& v) { return get(&v, sizeof v); };

    char magic[sizeof kMagic];
    std::uint32_t version = 0, rate = 0, count = 0;
    if (!get(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return std::nullopt;
    if (!get32(version) || !get32(rate) || !get32(count)) return std::nullopt;
    if (version != kRecipeVersion || rate != static_cast<std::uint32_t>(kRate) || count != Names().size())
        return std::nullopt;
    std::vector<SoundPcm> sounds(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0, samples = 0;
        if (!get32(nameLength) || nameLength != Names()[i].size()) return std::nullopt;
        sounds[i].name.resize(nameLength);
        if (!get(sounds[i].name.data(), nameLength) || sounds[i].name != Names()[i]) return std::nullopt;
        // A count the file cannot hold is damage, not a reason to allocate gigabytes.
        if (!get32(samples) || samples > size / sizeof(std::int16_t)) return std::nullopt;
        sounds[i].samples.resize(samples);
        if (!get(sounds[i].samples.data(), samples * sizeof(std::int16_t))) return std::nullopt;
    }
    std::uint64_t stored = 0;
    if (!f.read(reinterpret_cast<char*>(&stored), sizeof stored) || stored != sum.Value()) return std::nullopt;
    if (f.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return sounds;
}

void StartProduction() { TheBank().Start(); }

Production WaitForAll() { return TheBank().Wait(); }

void Settle() { TheBank().Settle(); }

bool ProduceSome() { return TheBank().ProduceSome(); }

bool AllReady() {
    for (const std::string& name : Names())
        if (!Clip(name)->ready()) return false;
    return true;
}
}  // namespace Sounds

void RegisterSounds() {
    TheBank();  // the clips exist from now on; their samples come with StartProduction

    Resources::RegisterTemplate("Prefabs/Audio/SFXManager", [](SceneObject& obj) {
        auto* source = obj.AddComponent<AudioSource>();
        auto* sfx = obj.AddComponent<SFXManager>();
        sfx->efxSource = source;
        for (const Effect& e : kEffects) sfx->*e.field = Sounds::Clip(e.name);
    });
    Resources::RegisterTemplate("Prefabs/Audio/BGSoundFX", [](SceneObject& obj) {
        auto* source = obj.AddComponent<AudioSource>();
        source->clip = Sounds::Clip(Sounds::kMusic);
        source->loop = true;
        source->playOnAwake = true;
        // The music reads its switch when it is created; on a first run that is before the scene's
        // settings object may have written it, so the music brings the (idempotent) first-run step along.
        obj.AddComponent<SoundSettingsInitializer>();
        obj.AddComponent<BackgroundMusic>();
    });
    Resources::RegisterTemplate("Prefabs/Audio/SoundSettings",
                                [](SceneObject& obj) { obj.AddComponent<SoundSettingsInitializer>(); });
}

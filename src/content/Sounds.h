// The game's own sounds: the thirty-nine effects and the looping music, handed out as clips and
// filled once a game that can be heard asks for them: synthesised on worker threads, or read back
// from the cache in the cache folder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AudioClip;
class RecordingAudio;

struct SoundPcm {
    std::string name;
    std::vector<std::int16_t> samples;  // mono, synth::kRate per second
};

namespace Sounds {
inline constexpr const char* kMusic = "music";
// Raise whenever a recipe changes, so cached sounds are made afresh.
inline constexpr std::uint32_t kRecipeVersion = 2;

// Every sound in bank order: the effects as the SFXManager names them, then the music.
const std::vector<std::string>& Names();
// The clip's samples come with StartProduction and may still be on their way (AudioClip::ready).
const AudioClip* Clip(const std::string& name);
// Makes every clip off the game thread, once; later calls do nothing. Where the build has no
// threads, the frame loop makes them instead, one piece a frame: ProduceSome.
void StartProduction();
// The next piece of the clips where there are no threads to make them; false when nothing is left
// to make (and always where threads make them).
bool ProduceSome();

// Synthesis and the cache, for the bank, tools and tests.
SoundPcm Synthesise(const std::string& name);
std::vector<SoundPcm> SynthesiseAll();
bool WriteCache(const std::string& path, const std::vector<SoundPcm>& sounds);
// Nothing unless the file holds exactly these names, made by this recipe version, intact.
std::optional<std::vector<SoundPcm>> ReadCache(const std::string& path);
std::string CachePath();

// Where a sound sits in the mix: "move", "ui", "special", "jingle" or "music" ("" for no sound).
const char* MixClassOf(const std::string& name);

// What a run's recorded requests sound like through the game's mixer: `seconds` of mono samples,
// the shots at the game times they were asked for, over the music from the start at its recorded
// volume. `keep` picks the sounds heard (all when empty). For measurements and tests.
std::vector<float> Mixdown(const RecordingAudio& recorded, double seconds,
                           const std::function<bool(const std::string&)>& keep = {});

// Whether every clip is ready, without waiting.
bool AllReady();

// How the last production went, once every clip is ready (for start-up reports).
struct Production {
    bool fromCache = false;
    double effectsSeconds = 0.0;  // from the start until every effect was ready
    double allSeconds = 0.0;      // … until the music was ready too
    std::size_t bytes = 0;        // PCM held by the clips
};
// Starts production if nothing has, then waits for it.
Production WaitForAll();
// Waits for a production already under way to finish writing; starts none.
void Settle();
}  // namespace Sounds

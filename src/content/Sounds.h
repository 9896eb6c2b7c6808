// The game's own sounds: the thirty-nine effects and the looping music, synthesised at start-up
// on a worker thread (or read back from a cache in the data folder) and handed out as clips.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AudioClip;

struct SoundPcm {
    std::string name;
    std::vector<std::int16_t> samples;  // mono, synth::kRate per second
};

namespace Sounds {
inline constexpr const char* kMusic = "music";
// Raise whenever a recipe changes, so cached sounds are made afresh.
inline constexpr std::uint32_t kRecipeVersion = 1;

// Every sound in bank order: the effects as the SFXManager names them, then the music.
const std::vector<std::string>& Names();
// Starts production on first use; the clip's samples may still be on their way (AudioClip::ready).
const AudioClip* Clip(const std::string& name);

// Synthesis and the cache, for the bank, tools and tests.
SoundPcm Synthesise(const std::string& name);
std::vector<SoundPcm> SynthesiseAll();
bool WriteCache(const std::string& path, const std::vector<SoundPcm>& sounds);
// Nothing unless the file holds exactly these names, made by this recipe version, intact.
std::optional<std::vector<SoundPcm>> ReadCache(const std::string& path);
std::string CachePath();

// Whether every clip is ready, without waiting.
bool AllReady();

// How the last production went, once every clip is ready (for start-up reports).
struct Production {
    bool fromCache = false;
    double effectsSeconds = 0.0;  // from the start until every effect was ready
    double allSeconds = 0.0;      // … until the music was ready too
    std::size_t bytes = 0;        // PCM held by the clips
};
Production WaitForAll();
}  // namespace Sounds

// The one shared random generator. Seeded, it replays exactly: tests and bots rely on that.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace Random {
void InitState(std::uint64_t seed);
// Integer in [min, max); returns min when the range is empty.
int Range(int min, int maxExclusive);
// Float in [min, max], both ends reachable.
float Range(float min, float max);
// Raw 32 random bits, for callers that build their own draws.
std::uint32_t Next();
// The generator's whole state as text, and back: a test that reseeds it puts it back afterwards.
std::string SaveState();
void RestoreState(const std::string& state);
// The same as a value, for a copy of a run that is put back many times a move.
std::mt19937 Draws();
void SetDraws(const std::mt19937& draws);
}  // namespace Random

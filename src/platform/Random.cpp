/*
 * Wraps one mt19937, so draws from either Range and from Next all advance the same sequence. It
 * starts from seed 1 until InitState, SetDraws or RestoreState replaces its state.
 */
#include "platform/Random.h"

#include <random>
#include <sstream>

namespace {
// Our own reduction over mt19937 keeps draws identical across standard libraries.
std::mt19937& Engine() {
    static std::mt19937 engine(1u);
    return engine;
}
}  // namespace

namespace Random {
void InitState(std::uint64_t seed) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    Engine().seed(seq);
}

std::uint32_t Next() { return Engine()(); }

std::mt19937 Draws() { return Engine(); }
void SetDraws(const std::mt19937& draws) { Engine() = draws; }

std::string SaveState() {
    std::ostringstream out;
    out << Engine();
    return out.str();
}

void RestoreState(const std::string& state) {
    std::istringstream in(state);
    std::mt19937 engine;
    // Read into a local engine first, so text that does not parse leaves the shared one as it was.
    if (in >> engine) Engine() = engine;
}

// An empty range uses up no draw. For span 6 the limit is 4294967292, a multiple of 6, so the four
// draws from there up are repeated. With min -2, a draw of 11 leaves 5 and returns 3.
int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling: no modulo bias.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Range(float min, float max) {
    // The divisor is the largest possible draw, which lets u reach exactly 1.
    const double u = static_cast<double>(Next()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}
}  // namespace Random

/*
 * Packs 16-bit samples without loss into blocks that can be unpacked one at a time. The
 * constructor prices the guesses and parameters for a block, writes the cheapest through BitWriter
 * and notes in starts_ the word where the block begins. Unpack reads the same fields back through
 * BitReader and rebuilds the samples in order. Nothing in the data marks the fields, so both sides
 * must agree on their widths and sequence.
 */
#include "platform/PackedPcm.h"

#include <algorithm>
#include <cmath>

// Each block: which guess of the next sample it uses (none, the last sample, the line through the
// last two), the Rice parameter, the first samples as they are, then how far each sample lies from
// its guess, Rice coded. A distance too far for the parameter is written out in full.
namespace {
constexpr int kOrderBits = 2, kParameterBits = 5;
constexpr std::uint32_t kLongest = 24;  // ones before a distance written in full
// The line guess is off by 131070 at worst, which Zigzag turns into 262140; that fits in 18 bits.
constexpr int kFullBits = 20;           // enough for any distance between 16-bit samples

// Folds the sign into the lowest bit so that small distances stay small: 0, -1, 1, -2 become 0, 1,
// 2, 3.
std::uint32_t Zigzag(std::int32_t r) {
    return (static_cast<std::uint32_t>(r) << 1) ^ static_cast<std::uint32_t>(r >> 31);
}
std::int32_t Unzigzag(std::uint32_t u) { return static_cast<std::int32_t>(u >> 1) ^ -static_cast<std::int32_t>(u & 1); }

std::int32_t Guess(int order, const std::int16_t* x, std::size_t i) {
    if (order == 0 || i < static_cast<std::size_t>(order)) return 0;
    if (order == 1) return x[i - 1];
    // After 10 and 14 the guess is 18.
    return 2 * x[i - 1] - x[i - 2];
}

// Must match what the constructor writes. For u = 13 and k = 2, q is 3: three ones, a zero and two
// low bits make 6.
std::uint64_t Cost(std::uint32_t u, int k) {
    const std::uint32_t q = u >> k;
    return q < kLongest ? q + 1 + k : kLongest + kFullBits;
}

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint32_t>& out) : out_(out) {}
    void Put(std::uint32_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b) One((value >> b) & 1);
    }
    void Ones(std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) One(1);
    }
    void Flush() {
        // The last bits move to the top of the word, where the reader starts. The test also avoids
        // a shift by 32, which is undefined.
        if (used_ > 0) out_.push_back(word_ << (32 - used_));
        word_ = 0;
        used_ = 0;
    }

private:
    void One(std::uint32_t bit) {
        word_ = (word_ << 1) | bit;
        if (++used_ == 32) {
            out_.push_back(word_);
            word_ = 0;
            used_ = 0;
        }
    }
    std::vector<std::uint32_t>& out_;
    std::uint32_t word_ = 0;
    int used_ = 0;
};

class BitReader {
public:
    BitReader(const std::uint32_t* words, std::size_t count) : words_(words), count_(count) {}
    std::uint32_t Get(int bits) {
        std::uint32_t v = 0;
        for (int i = 0; i < bits; ++i) v = (v << 1) | Bit();
        return v;
    }
    // Takes the zero that ends a run, but after `most` ones it stops without reading another bit,
    // since the writer puts no zero there.
    std::uint32_t CountOnes(std::uint32_t most) {
        std::uint32_t n = 0;
        while (n < most && Bit()) ++n;
        return n;
    }

private:
    std::uint32_t Bit() {
        if (left_ == 0) {
            // A damaged block reads as zeros rather than past its end.
            word_ = next_ < count_ ? words_[next_] : 0;
            ++next_;
            left_ = 32;
        }
        --left_;
        return (word_ >> left_) & 1;
    }
    const std::uint32_t* words_;
    std::size_t count_;
    std::size_t next_ = 0;
    std::uint32_t word_ = 0;
    int left_ = 0;
};
}  // namespace

PackedPcm::PackedPcm(const std::vector<std::int16_t>& pcm) : frames_(pcm.size()) {
    for (std::size_t start = 0; start < pcm.size(); start += kBlockFrames) {
        const std::int16_t* x = pcm.data() + start;
        const std::size_t n = std::min(kBlockFrames, pcm.size() - start);
        // The cheapest guess and parameter for this block, tried around the one its mean distance suggests.
        int bestOrder = 0, bestK = 0;
        std::uint64_t best = ~std::uint64_t{0};
        for (int order = 0; order <= 2; ++order) {
            double sum = 0;
            for (std::size_t i = order; i < n; ++i) sum += Zigzag(x[i] - Guess(order, x, i));
            // A good parameter lies near the logarithm of the mean: a mean of 12 gives 3, so 2, 3
            // and 4 are tried. The floor of 1.0 keeps the logarithm from going negative.
            const int around = sum > 0 ? static_cast<int>(std::log2(std::max(1.0, sum / double(n)))) : 0;
            for (int k = std::max(0, around - 1); k <= std::min(kFullBits - 1, around + 1); ++k) {
                std::uint64_t bits = 0;
                for (std::size_t i = order; i < n; ++i) bits += Cost(Zigzag(x[i] - Guess(order, x, i)), k);
                // On a tie the lower order and the smaller parameter stay.
                if (bits < best) best = bits, bestOrder = order, bestK = k;
            }
        }
        // Taken before anything is written, while the size is still the index of the block's first
        // word.
        starts_.push_back(static_cast<std::uint32_t>(bits_.size()));
        BitWriter out(bits_);
        out.Put(static_cast<std::uint32_t>(bestOrder), kOrderBits);
        out.Put(static_cast<std::uint32_t>(bestK), kParameterBits);
        for (std::size_t i = 0; i < n; ++i) {
            if (i < static_cast<std::size_t>(bestOrder)) {
                out.Put(static_cast<std::uint16_t>(x[i]), 16);
                continue;
            }
            const std::uint32_t u = Zigzag(x[i] - Guess(bestOrder, x, i));
            const std::uint32_t q = u >> bestK;
            if (q < kLongest) {
                out.Ones(q);
                out.Put(0, 1);
                // With u = 13 and k = 2 the bits are 1110 and then 01; with k = 0 nothing is
                // written here.
                out.Put(u & ((1u << bestK) - 1), bestK);
            } else {
                out.Ones(kLongest);
                out.Put(u, kFullBits);
            }
        }
        out.Flush();  // blocks begin on a whole word
    }
    bits_.shrink_to_fit();
    starts_.shrink_to_fit();
}

std::size_t PackedPcm::Unpack(std::size_t block, std::int16_t* out) const {
    // A block past the end yields 0 frames and leaves `out` alone; otherwise `out` needs room for
    // the block's frames, fewer than kBlockFrames if the last one is short.
    if (block >= starts_.size()) return 0;
    const std::size_t start = block * kBlockFrames;
    const std::size_t n = std::min(kBlockFrames, frames_ - start);
    const std::size_t end = block + 1 < starts_.size() ? starts_[block + 1] : bits_.size();
    BitReader in(bits_.data() + starts_[block], end - starts_[block]);
    const int order = static_cast<int>(in.Get(kOrderBits));
    const int k = static_cast<int>(in.Get(kParameterBits));
    for (std::size_t i = 0; i < n; ++i) {
        if (i < static_cast<std::size_t>(order)) {
            out[i] = static_cast<std::int16_t>(in.Get(16));
            continue;
        }
        const std::uint32_t q = in.CountOnes(kLongest);
        const std::uint32_t u = q < kLongest ? (q << k) | in.Get(k) : in.Get(kFullBits);
        // Guess reads the samples just restored in `out`, so they must be filled from first to
        // last.
        out[i] = static_cast<std::int16_t>(Guess(order, out, i) + Unzigzag(u));
    }
    return n;
}

std::vector<std::int16_t> PackedPcm::Unpack() const {
    std::vector<std::int16_t> pcm(frames_);
    for (std::size_t b = 0; b < blocks(); ++b) Unpack(b, pcm.data() + b * kBlockFrames);
    return pcm;
}

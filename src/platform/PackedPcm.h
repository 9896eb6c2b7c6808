// Samples kept packed without loss: a long clip (the music) held at about half its size and
// unpacked a block at a time while it plays. Each block stands alone, so playing can start at any
// block and a loop goes back to the first without a seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PackedPcm {
public:
    static constexpr std::size_t kBlockFrames = 4096;

    PackedPcm() = default;
    explicit PackedPcm(const std::vector<std::int16_t>& pcm);

    std::size_t frames() const { return frames_; }
    std::size_t blocks() const { return starts_.size(); }
    // Block b's samples into `out` (room for kBlockFrames); returns how many there were.
    std::size_t Unpack(std::size_t block, std::int16_t* out) const;
    std::vector<std::int16_t> Unpack() const;
    // What the packed samples hold in memory.
    std::size_t bytes() const { return bits_.size() * sizeof(std::uint32_t) + starts_.size() * sizeof(std::uint32_t); }

private:
    std::vector<std::uint32_t> bits_;    // every block's bits, one after another
    std::vector<std::uint32_t> starts_;  // where each block's bits begin
    std::size_t frames_ = 0;
};

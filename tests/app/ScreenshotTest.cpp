// The built game run without a screen (SDL's offscreen driver): it writes a screenshot that is read
// back here and must show a picture, not one flat colour.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// ---- a small PNG reader: 8-bit RGB or RGBA, not interlaced, as the game writes them ----------

class BitReader {
public:
    // Keeps a reference, so the data must outlive the reader. `at` is the first byte to read,
    // which lets the caller step over a header.
    explicit BitReader(const std::vector<std::uint8_t>& data, size_t at) : d_(data), at_(at) {}
    // The next bit, lowest bit of each byte first: 0x05 gives 1, 0, 1 and then five zeros. Running
    // out of data throws instead of reading past the end.
    int Bit() {
        if (at_ >= d_.size()) throw std::runtime_error("deflate stream ends early");
        const int b = (d_[at_] >> bit_) & 1;
        if (++bit_ == 8) {
            bit_ = 0;
            ++at_;
        }
        return b;
    }
    // A number of n bits whose first bit read is its lowest: the bits 1, 1, 0 give 3. With n = 0
    // nothing is read and the result is 0, which the length and distance codes without extra bits
    // rely on.
    int Bits(int n) {
        int v = 0;
        for (int i = 0; i < n; ++i) v |= Bit() << i;
        return v;
    }
    // Drops what is left of a byte already begun; on a byte boundary it does nothing, so no whole
    // byte is lost.
    void AlignToByte() {
        if (bit_) {
            bit_ = 0;
            ++at_;
        }
    }
    // Reads the byte at `at_` whole and ignores `bit_`, so it is right only on a byte boundary,
    // after AlignToByte.
    std::uint8_t Byte() {
        if (at_ >= d_.size()) throw std::runtime_error("deflate stream ends early");
        return d_[at_++];
    }

private:
    const std::vector<std::uint8_t>& d_;
    size_t at_;
    // The next bit to take from d_[at_], 0 to 7; Bit moves on to the next byte when it reaches 8.
    int bit_ = 0;
};

// Canonical Huffman code from code lengths, decoded bit by bit.
struct Huffman {
    // `counts[l]` is how many codes have l bits; `symbols` lists the symbols by code length and,
    // within one length, by value. Together they define the whole code, with no table of the codes
    // themselves.
    std::vector<int> counts, symbols;
    // lengths[s] is the number of bits in the code of symbol s, 0 to 15, with 0 for a symbol not
    // in use.
    explicit Huffman(const std::vector<int>& lengths) : counts(16, 0) {
        for (int l : lengths) ++counts[size_t(l)];
        // Unused symbols take no place in `symbols`, so they must not push the offsets of the real
        // lengths along.
        counts[0] = 0;
        std::vector<int> offsets(16, 0);
        for (int i = 1; i < 16; ++i) offsets[size_t(i)] = offsets[size_t(i - 1)] + counts[size_t(i - 1)];
        symbols.resize(lengths.size());
        // Lengths {2, 1, 0, 2} give offsets 0 for one bit and 1 for two bits, so symbol 1 goes
        // first, then 0 and 3: the codes are 0 for symbol 1, 10 for symbol 0 and 11 for symbol 3.
        for (size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s]) symbols[size_t(offsets[size_t(lengths[s])]++)] = int(s);
    }
    // `first` is the lowest code of the current length and `index` the place of its symbol. With
    // the lengths {2, 1, 0, 2} and the bits 1, 1: one bit gives code 1, beyond the single one-bit
    // code, so index becomes 1 and first 2; two bits give code 3, and symbols[1 + (3 - 2)] is
    // symbol 3.
    int Decode(BitReader& in) const {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            // Huffman codes arrive highest bit first, the other way round from the numbers Bits
            // reads, so they are built by shifting left.
            code |= in.Bit();
            const int count = counts[size_t(len)];
            if (code - count < first) return symbols[size_t(index + (code - first))];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        // Fifteen bits matched no code; a table whose lengths are all 0 ends here too.
        throw std::runtime_error("bad Huffman code");
    }
};

// Unpacks a zlib stream block by block. All blocks append to the same `out`, since a copy in one
// block may reach back into the bytes of an earlier one. Whatever follows the last block is not
// read.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& z) {
    // Length symbol 257 + i stands for kLenBase[i] plus a number of kLenExtra[i] bits: symbol 266
    // has i = 9, base 13 and one extra bit, so it means 13 or 14 bytes.
    static const int kLenBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    // Distances work the same way: distance symbol 4 has base 5 and one extra bit, so it means 5
    // or 6 bytes back.
    static const int kDistBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    // The low four bits of the first zlib byte name the method, and 8 is deflate. The header is
    // two bytes long, so the reader starts at byte 2.
    if (z.size() < 2 || (z[0] & 0x0f) != 8) throw std::runtime_error("not a deflate stream");
    BitReader in(z, 2);
    std::vector<std::uint8_t> out;
    for (bool last = false; !last;) {
        // The flag comes at the head of a block, so the block that sets it is still decoded before
        // the loop ends.
        last = in.Bit();
        const int type = in.Bits(2);
        if (type == 0) {
            // A stored block's length and data start on a byte boundary, and Byte depends on that
            // too.
            in.AlignToByte();
            const int len = in.Byte() | (in.Byte() << 8);
            // The two bytes skipped here hold the length's complement; the data starts after them.
            in.Byte();
            in.Byte();
            for (int i = 0; i < len; ++i) out.push_back(in.Byte());
            continue;
        }
        if (type == 3) throw std::runtime_error("bad block type");
        std::vector<int> litLen(288), dist(30);
        if (type == 1) {
            // Type 1 carries no tables: the format fixes these lengths, with 5 bits for each
            // distance symbol.
            for (int i = 0; i < 288; ++i) litLen[size_t(i)] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            std::fill(dist.begin(), dist.end(), 5);
        } else {
            // The three counts must be read in this order. Each is stored less its minimum: five
            // zero bits mean 257 literal and length symbols, just enough to include 256, the end
            // of a block.
            const int nlen = in.Bits(5) + 257, ndist = in.Bits(5) + 1, ncode = in.Bits(4) + 4;
            static const int kOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
            std::vector<int> codeLengths(19, 0);
            // The lengths of the length code come in the order of kOrder, and the ones at its end
            // may be left out; those not sent stay 0, unused.
            for (int i = 0; i < ncode; ++i) codeLengths[size_t(kOrder[i])] = in.Bits(3);
            const Huffman codes(codeLengths);
            // Literal and distance lengths are read as one list, because a repeat may run from the
            // end of the first into the second; they are split only afterwards.
            std::vector<int> lengths;
            while (int(lengths.size()) < nlen + ndist) {
                const int sym = codes.Decode(in);
                if (sym < 16) {
                    lengths.push_back(sym);
                } else {
                    int repeat = 0, value = 0;
                    // Symbol 16 repeats the length before it 3 to 6 times, so it needs one to
                    // repeat. 17 and 18 write zeros, 3 to 10 and 11 to 138 of them.
                    if (sym == 16) {
                        if (lengths.empty()) throw std::runtime_error("repeat with nothing before");
                        value = lengths.back();
                        repeat = 3 + in.Bits(2);
                    } else {
                        repeat = sym == 17 ? 3 + in.Bits(3) : 11 + in.Bits(7);
                    }
                    lengths.insert(lengths.end(), size_t(repeat), value);
                }
            }
            // The first nlen entries are for literals and lengths, the next ndist for distances;
            // the loop above ends only once both are there.
            litLen.assign(lengths.begin(), lengths.begin() + nlen);
            dist.assign(lengths.begin() + nlen, lengths.begin() + nlen + ndist);
        }
        const Huffman lit(litLen), distances(dist);
        for (;;) {
            const int sym = lit.Decode(in);
            if (sym < 256) {
                out.push_back(std::uint8_t(sym));
            } else if (sym == 256) {
                break;
            } else {
                const int li = sym - 257;
                // The fixed table also gives codes to symbols 286 and 287, which have no length.
                // Refusing them keeps `li` inside the two tables.
                if (li >= 29) throw std::runtime_error("bad length");
                const int len = kLenBase[li] + in.Bits(kLenExtra[li]);
                const int di = distances.Decode(in);
                // A block's own table may describe up to 32 distance symbols, but only 30 have a
                // base.
                if (di >= 30) throw std::runtime_error("bad distance");
                const size_t back = size_t(kDistBase[di] + in.Bits(kDistExtra[di]));
                // Without this check the subtraction in the copy below would wrap round and index
                // far outside `out`.
                if (back > out.size()) throw std::runtime_error("distance too far back");
                // Copies byte by byte and takes out.size() anew each time, since a copy may run
                // into its own output: a distance of 1 and a length of 4 after "a" adds "aaaa".
                for (int i = 0; i < len; ++i) out.push_back(out[out.size() - back]);
            }
        }
    }
    return out;
}

struct Picture {
    int width = 0, height = 0;
    // Row by row from the top, so pixel (x, y) is at y * width + x.
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel
};

// The four bytes from `at`, highest first: 0, 0, 5, 86 is 5 * 256 + 86 = 1366. The caller makes
// sure that all four exist. The casts come before the shifts so that a high first byte cannot
// overflow an int.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& d, size_t at) {
    return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// Walks the chunks, joins the image data, unpacks it, undoes the row filters and drops any alpha.
// Whatever it cannot read throws, which gtest reports as a failure of the test. A file that cannot
// be opened reads as empty and fails at the signature.
Picture ReadPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::uint8_t kSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (d.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), d.begin()))
        throw std::runtime_error("not a PNG file");
    Picture p;
    int channels = 0;
    std::vector<std::uint8_t> z;
    // A chunk is four bytes of length, four of type, the body and a four-byte checksum, hence the
    // step of 12 + len. The checksum is stepped over, not compared.
    for (size_t at = 8; at + 8 <= d.size();) {
        const size_t len = BigEndian(d, at);
        const std::string type(d.begin() + long(at + 4), d.begin() + long(at + 8));
        // Comes before any use of the body, as `len` is taken from the file.
        if (at + 12 + len > d.size()) throw std::runtime_error("truncated chunk");
        const size_t body = at + 8;
        if (type == "IHDR") {
            p.width = int(BigEndian(d, body));
            p.height = int(BigEndian(d, body + 4));
            // Colour type 2 is RGB and 6 is RGBA, which gives the 3 or 4 bytes a pixel below.
            const int depth = d[body + 8], colour = d[body + 9], interlace = d[body + 12];
            if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0)
                throw std::runtime_error("unexpected PNG layout");
            channels = colour == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // One compressed stream may be cut at any byte into several of these chunks, so they
            // are joined before anything is unpacked.
            z.insert(z.end(), d.begin() + long(body), d.begin() + long(body + len));
        } else if (type == "IEND") {
            break;
        }
        at += 12 + len;
    }
    // `channels` is still 0 when no header chunk was met.
    if (!channels || p.width <= 0 || p.height <= 0) throw std::runtime_error("no image header");
    const std::vector<std::uint8_t> raw = Inflate(z);
    const size_t stride = size_t(p.width) * size_t(channels);
    // Each row has one filter byte before its pixels: an RGBA row of 1366 pixels takes 1366 * 4 +
    // 1 = 5465 bytes.
    if (raw.size() < (stride + 1) * size_t(p.height)) throw std::runtime_error("image data too short");
    // The row above the first counts as zeros, which is what `prev` starts with.
    std::vector<std::uint8_t> prev(stride, 0), line(stride);
    p.rgb.reserve(size_t(p.width) * size_t(p.height));
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* src = &raw[size_t(y) * (stride + 1)];
        const int filter = src[0];
        for (size_t i = 0; i < stride; ++i) {
            // The same channel of the pixel to the left (a), above (b) and above left (c), already
            // unfiltered; left of the first pixel they count as 0.
            const int a = i >= size_t(channels) ? line[i - size_t(channels)] : 0, b = prev[i],
                      c = i >= size_t(channels) ? prev[i - size_t(channels)] : 0;
            int v = src[i + 1];
            switch (filter) {
                case 0:
                    break;
                case 1:
                    v += a;
                    break;
                case 2:
                    v += b;
                    break;
                case 3:
                    // The sum is an int, so it does not wrap before it is halved: 200 and 101 give
                    // 150.
                    v += (a + b) / 2;
                    break;
                case 4: {
                    // Paeth filter: the neighbour closest to a + b - c is added, with ties going
                    // to a, then b. With a = 10, b = 20, c = 10 the guess is 20, the distances are
                    // 10, 0 and 10, and b is taken.
                    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                    v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default:
                    throw std::runtime_error("bad filter");
            }
            // Filters add modulo 256, so the cast is part of the decoding: 250 + 10 = 260 becomes
            // 4.
            line[i] = std::uint8_t(v);
        }
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* px = &line[size_t(x) * size_t(channels)];
            p.rgb.push_back(std::uint32_t(px[0]) << 16 | std::uint32_t(px[1]) << 8 | px[2]);
        }
        // The finished row becomes the row above. `line` now holds older bytes, but each is
        // written again before it is read.
        std::swap(prev, line);
    }
    return p;
}

// ---- running the game ------------------------------------------------------------------------

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    // The tests of one process share this folder's name, so each must leave nothing behind for the
    // next.
    void TearDown() override { fs::remove_all(dir); }

    // Runs the binary headless; the screenshot path, or nothing when it failed.
    std::optional<fs::path> Take(const std::string& args, const std::string& name, const std::string& after = "0.5",
                                 const std::string& env = "", const std::string& audio = "SDL_AUDIODRIVER=dummy") {
        const fs::path png = dir / name;
        // env takes its -u options before the settings.
        const std::string environment =
            audio.rfind("-u", 0) == 0 ? audio + " SDL_VIDEODRIVER=offscreen" : "SDL_VIDEODRIVER=offscreen " + audio;
        // TAPFALL_LOG is unset so that the caller's own setting cannot add output. stdout and
        // stderr go to the files `out` and `err` in `dir`, where the failure message below and
        // AQuietStartWritesNoNoise read them.
        const std::string command = "env -u TAPFALL_LOG " + environment + " " + env + " '" +
                                    std::string(TAPFALL_BINARY) + "' " + args + " --data-dir '" + dir.string() +
                                    "' --screenshot '" + png.string() + "' --after " + after + " >'" +
                                    (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int raw = std::system(command.c_str());
        // system gives a wait status, not an exit code. A run ended by a signal becomes -1, so it
        // cannot pass for status 0.
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (status != 0 || !fs::exists(png)) {
            std::ifstream err(dir / "err");
            ADD_FAILURE() << "exit status " << status << "; stderr:\n"
                          << std::string(std::istreambuf_iterator<char>(err), {});
            return std::nullopt;
        }
        return png;
    }

    // Two measures, because either alone can be fooled: a flat screen with a small detailed corner
    // has many colours, and a screen of two even halves has no dominant one. The height check
    // makes this fit only for windows of the default shape.
    static void ExpectAPicture(const Picture& p) {
        EXPECT_GT(p.height, p.width) << "the game window is portrait";
        std::map<std::uint32_t, size_t> counts;
        for (std::uint32_t c : p.rgb) ++counts[c];
        size_t most = 0;
        for (auto& [colour, n] : counts) most = std::max(most, n);
        EXPECT_GE(counts.size(), 16u) << "only " << counts.size() << " distinct colours";
        EXPECT_LT(double(most) / double(p.rgb.size()), 0.9) << "one colour covers nearly everything";
    }

    const fs::path dir = fs::temp_directory_path() / ("tapfall-screenshot-" + std::to_string(::getpid()));
};

TEST_F(Screenshot, TitleScreenShowsAPicture) {
    const auto png = Take("", "title.png");
    ASSERT_TRUE(png);
    ExpectAPicture(ReadPng(*png));
}

TEST_F(Screenshot, ALevelOpenedAtOnceShowsAPicture) {
    const auto png = Take("--level 999", "level.png");
    ASSERT_TRUE(png);
    ExpectAPicture(ReadPng(*png));
}

// The title's sky runs smoothly from pale to blue: no step between neighbouring rows (it was eight
// flat bands, 160 pixels each).
TEST_F(Screenshot, TheTitleSkyIsOneSmoothGradient) {
    const auto png = Take("", "sky.png");
    ASSERT_TRUE(png);
    const Picture p = ReadPng(*png);
    // One colour channel in column 2, near the left edge: shift 16 is red, 8 is green.
    const auto channel = [&](int y, int shift) {
        return int((p.rgb[size_t(y) * size_t(p.width) + 2] >> shift) & 0xff);
    };
    int steepest = 0;
    // Only red and green in the upper half are followed, each row against the one above it.
    for (int y = 1; y < p.height / 2; ++y)
        for (int shift : {8, 16}) steepest = std::max(steepest, std::abs(channel(y, shift) - channel(y - 1, shift)));
    EXPECT_LE(steepest, 2) << "a band's edge";
    // A single flat colour would pass the check on steps, so red must also fall by more than 10 on
    // the way down.
    EXPECT_GT(channel(0, 16) - channel(p.height / 2, 16), 10) << "pale at the top, bluer below";
}

// A landscape window shows the whole portrait layout in its middle and the scene's sky beside it.
TEST_F(Screenshot, AWideWindowShowsTheWholeLevelLetterboxedWithTheSkyBeside) {
    const auto png = Take("--level 999 --window 1366x768", "wide.png");
    ASSERT_TRUE(png);
    const Picture p = ReadPng(*png);
    ASSERT_EQ(p.width, 1366);
    ASSERT_EQ(p.height, 768);
    auto colours = [&](int x0, int x1) {
        std::map<std::uint32_t, size_t> counts;
        for (int y = 0; y < p.height; ++y)
            for (int x = x0; x < x1; ++x) ++counts[p.rgb[size_t(y) * size_t(p.width) + size_t(x)]];
        return counts.size();
    };
    // The middle is 432 columns wide, 9:16 to the height of 768, which leaves 467 columns on each
    // side of it in 1366.
    EXPECT_GE(colours(467, 899), 64u) << "the game is not in the middle";
    // Stops at column 400, short of the game's edge at 467, so none of the game's own colours are
    // counted.
    EXPECT_GE(colours(0, 400), 8u) << "the margin is one flat colour, not the sky";
    // The board's bottom edge in the reference sits at about 1060 of 1280: in view, not cut off.
    const std::uint32_t clear = 0x261e42;
    size_t clearInMargin = 0;
    // Column 100 is inside the left margin; one pixel of the colour `clear` anywhere down it fails
    // the test.
    for (int y = 0; y < p.height; ++y) clearInMargin += p.rgb[size_t(y) * size_t(p.width) + 100] == clear ? 1 : 0;
    EXPECT_EQ(clearInMargin, 0u);
}

// Run as a player starts it (no audio driver named, whatever sound the machine has): stdout holds only
// what was asked for, and stderr at most the one line that says sound is off, never the sound
// library's own complaints or the game's debug lines.
TEST_F(Screenshot, AQuietStartWritesNoNoise) {
    // The -u takes the place of the usual dummy sound setting, so the game finds no sound driver
    // named; the picture is still drawn offscreen.
    const auto png = Take("--level 999", "quiet.png", "0.5", "", "-u SDL_AUDIODRIVER");
    ASSERT_TRUE(png);
    std::ifstream out(dir / "out"), err(dir / "err");
    const std::string stdoutText(std::istreambuf_iterator<char>(out), {});
    const std::string stderrText(std::istreambuf_iterator<char>(err), {});
    // The path of the picture and its line end are the whole of stdout.
    EXPECT_EQ(stdoutText, png->string() + "\n");
    EXPECT_EQ(stderrText.find("ALSA"), std::string::npos) << stderrText;
    const auto lines = std::count(stderrText.begin(), stderrText.end(), '\n');
    EXPECT_LE(lines, 1) << stderrText;
    if (lines == 1) {
        EXPECT_NE(stderrText.find("sound is off"), std::string::npos) << stderrText;
    }
}

TEST_F(Screenshot, GalleryShowsAPicture) {
    const auto png = Take("gallery", "gallery.png");
    ASSERT_TRUE(png);
    ExpectAPicture(ReadPng(*png));
}
// Frames after the first draw again only where something changed; the pixels they leave must be
// those of frames drawn whole. The title keeps moving, the level sets its pieces falling in.
TEST_F(Screenshot, DrawingOnlyWhatChangedLeavesThePictureOfWholeFrames) {
    for (const std::string args : {"", "--level 999"}) {
        SCOPED_TRACE(args.empty() ? "title" : args);
        const auto partial = Take(args, "partial.png", "2");
        // The same run with the same wait, only with each frame drawn whole. Comparing pixel for
        // pixel needs both runs to have reached the same moment.
        const auto whole = Take(args, "whole.png", "2", "TAPFALL_FULL_REDRAW=1");
        ASSERT_TRUE(partial && whole);
        const Picture a = ReadPng(*partial), b = ReadPng(*whole);
        // Equal sizes are needed before the loop, which uses one index for both pictures.
        ASSERT_EQ(a.rgb.size(), b.rgb.size());
        size_t differ = 0;
        for (size_t i = 0; i < a.rgb.size(); ++i) differ += a.rgb[i] != b.rgb[i] ? 1 : 0;
        EXPECT_EQ(differ, 0u) << "pixels that differ from a whole redraw";
    }
}
}  // namespace

namespace {
TEST_F(Screenshot, DriveDrawsTheScreenItReached) {
    const fs::path png = dir / "map.png";
    // Built by hand because Take adds --screenshot and --after, while here the picture is one step
    // of a script. The steps are one quoted argument, parted by semicolons.
    const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(TAPFALL_BINARY) +
                                "' drive --data-dir '" + dir.string() + "' 'click PlayButton; wait 2; shot " +
                                png.string() + "; dump' >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
    ASSERT_TRUE(fs::exists(png));
    const Picture map = ReadPng(png);
    ExpectAPicture(map);
    std::ifstream out(dir / "out");
    std::string line;
    // Only `dump`, the step after the picture, is expected to print the scene, so its line proves
    // that the script went on past `shot`.
    std::getline(out, line);
    EXPECT_NE(line.find("\"scene\":\"Map\""), std::string::npos) << line << ": the steps go on after the picture";
}
}  // namespace

namespace {
// Level 1's second step dims all but the red group, in flat pieces that meet edge to edge: no row
// of the picture may show a one-pixel line across them (a gap or a doubled strip between pieces).
TEST_F(Screenshot, TheTutorialsDimHasNoSeam) {
    const fs::path png = dir / "step.png";
    // The clicks lead from the title to the map, into level 1 and on to its second step; each wait
    // gives the screen before it time to arrive.
    const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(TAPFALL_BINARY) +
                                "' drive --data-dir '" + dir.string() +
                                "' --seed 3 'click PlayButton; wait 2; click Level 1; wait 1; click PlayButton; "
                                "wait 5; click NextButton; wait 0.5; shot " +
                                png.string() + "' >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
    const Picture p = ReadPng(png);
    auto at = [&](int x, int y) { return p.rgb[size_t(y) * size_t(p.width) + size_t(x)]; };
    // How far two colours differ, summed over the three channels, 0 to 765. A difference of 10 in
    // each gives 30, which the check below still lets pass.
    auto apart = [](std::uint32_t a, std::uint32_t b) {
        int d = 0;
        for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
        return d;
    };
    std::map<int, int> lines;  // row: sampled columns where that row alone differs from its neighbours
    // Samples every 40th column and skips the first and last row, which lack a neighbour on one
    // side. A pixel counts when those above and below it are equal and it stands out from both.
    for (int x = 0; x < p.width; x += 40)
        for (int y = 1; y + 1 < p.height; ++y)
            if (at(x, y - 1) == at(x, y + 1) && apart(at(x, y), at(x, y - 1)) > 30) ++lines[y];
    // A seam runs across the picture and shows in many sampled columns of one row; up to three are
    // let pass, as small details can look the same.
    for (const auto& [y, columns] : lines) EXPECT_LT(columns, 4) << "a line across the dim at row " << y;
}
}  // namespace

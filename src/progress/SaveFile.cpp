/*
 * Wraps a string between a fixed header and an end byte, and unwraps it again by checking each
 * part in the order it was written. Encode appends through the two Put helpers, and Decode moves
 * one Reader over the bytes, so the order of its reads is the file layout itself. The first part
 * that doesn't match ends decoding through Fail, which gives back no text and a reason.
 */
#include "progress/SaveFile.h"

#include <array>
#include <cstdint>

namespace {
constexpr unsigned char kStringRecord = 0x06;
constexpr unsigned char kMessageEnd = 0x0B;
constexpr std::uint32_t kObjectId = 1;

// Serialization header: record type 0, root id 1, header id -1, version 1.0.
constexpr std::array<unsigned char, 17> kHeader = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                                   0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Low byte first whatever the machine's own byte order: 1 goes out as 01 00 00 00.
void PutUint32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Seven bits a byte, lowest first, with the top bit saying that more follow. 300 goes out as AC
// 02, and 0 still takes one byte.
void Put7BitLength(std::string& out, std::uint32_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<char>((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
}

// Reads bytes front to back; every read fails cleanly past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<unsigned char> Byte() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        return static_cast<unsigned char>(bytes_[pos_++]);
    }
    std::optional<std::uint32_t> Uint32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            auto b = Byte();
            if (!b) return std::nullopt;
            v |= static_cast<std::uint32_t>(*b) << (8 * i);
        }
        return v;
    }
    // At most five bytes, and the value must fit a non-negative 32-bit length.
    std::optional<std::uint32_t> Length7Bit() {
        std::uint32_t v = 0;
        for (int i = 0; i < 5; ++i) {
            auto b = Byte();
            if (!b) return std::nullopt;
            v |= static_cast<std::uint32_t>(*b & 0x7F) << (7 * i);
            // The fifth byte is shifted by 28, so its bit 3 lands in bit 31, and this limit
            // refuses it.
            if (!(*b & 0x80)) return v <= 0x7FFFFFFFu ? std::optional(v) : std::nullopt;
        }
        return std::nullopt;
    }
    std::optional<std::string_view> Take(std::size_t n) {
        // Compares with what is left instead of adding n to pos_, so a huge n can't overflow. The
        // subtraction can't wrap, as pos_ moves only after a check against the size.
        if (bytes_.size() - pos_ < n) return std::nullopt;
        auto s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Leaves `why` alone when the caller passed none. Decode never writes it on success.
std::optional<std::string> Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}
}  // namespace

namespace SaveFile {
// "hi" makes 26 bytes: 17 of header, 1 record type, 4 of id, 1 length, 2 of text and 1 end.
std::string Encode(std::string_view text) {
    std::string out(kHeader.begin(), kHeader.end());
    out.push_back(static_cast<char>(kStringRecord));
    PutUint32(out, kObjectId);
    Put7BitLength(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
    out.push_back(static_cast<char>(kMessageEnd));
    return out;
}

std::optional<std::string> Decode(std::string_view bytes, std::string* why) {
    Reader in(bytes);
    auto header = in.Take(kHeader.size());
    if (!header) return Fail(why, "shorter than the header record");
    // The size is given because the header starts with a zero byte, where a plain C string would
    // already end.
    if (*header != std::string_view(reinterpret_cast<const char*>(kHeader.data()), kHeader.size()))
        return Fail(why, "not the expected header record");
    auto type = in.Byte();
    if (!type) return Fail(why, "ends before the string record");
    if (*type != kStringRecord) return Fail(why, "second record is not a string record");
    auto id = in.Uint32();
    if (!id) return Fail(why, "string record cut short in its object id");
    if (*id != kObjectId) return Fail(why, "string record has another object id");
    auto length = in.Length7Bit();
    if (!length) return Fail(why, "string length is cut short or out of range");
    auto text = in.Take(*length);
    if (!text) return Fail(why, "text is shorter than its length");
    // The end is found by the length, not by searching, so the text may itself hold a 0x0B byte.
    auto end = in.Byte();
    if (!end) return Fail(why, "no message end record");
    if (*end != kMessageEnd) return Fail(why, "text is not followed by the message end record");
    if (!in.AtEnd()) return Fail(why, "bytes after the message end record");
    // Copies the text, since the view still points into the caller's bytes.
    return std::string(*text);
}
}  // namespace SaveFile

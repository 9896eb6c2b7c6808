/*
 * Checks SaveFile's byte envelope around a text by building the expected bytes by hand and
 * comparing them with what Encode writes. The same fixed prefix, a length, the text and a closing
 * 0x0B make up each good message, and Decode has to return the original text from it. The
 * rejection tests start from such a message, then cut it, change one byte or swap the length, and
 * expect Decode to give no value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/SaveFile.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Unsigned bytes compare directly with literals of 0x80 and above, which a signed char would hold
// as negative values.
Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string ToString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Header record and the string record's type and object id, as laid out in the format.
const Bytes kPrefix = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00};

struct LengthCase {
    std::size_t length;
    Bytes prefix;
};

// The lengths sit on both sides of each point where another byte is needed. 200 is 1 * 128 + 72,
// so the low group goes first as 72 with the high bit set, 0xC8, followed by 0x01.
TEST(SaveFile, LengthIsSevenBitGroupsLowestFirst) {
    const LengthCase cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {200, {0xC8, 0x01}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        const Bytes out = ToBytes(SaveFile::Encode(text));

        Bytes expected = kPrefix;
        expected.insert(expected.end(), c.prefix.begin(), c.prefix.end());
        expected.insert(expected.end(), text.begin(), text.end());
        expected.push_back(0x0B);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(SaveFile::Decode(ToString(out)), text);
    }
}

TEST(SaveFile, LengthCountsUtf8BytesNotCharacters) {
    const std::string text = "{\"n\":\"\xC3\xA9\xC3\xA9\"}";  // two two-byte characters
    const Bytes out = ToBytes(SaveFile::Encode(text));
    ASSERT_GT(out.size(), kPrefix.size());
    // The text is 12 bytes but 10 characters; being under 128, its length fits the single byte
    // right after the prefix.
    EXPECT_EQ(out[kPrefix.size()], text.size());
    EXPECT_EQ(SaveFile::Decode(ToString(out)), text);
}

TEST(SaveFile, EveryTruncationIsRejected) {
    const std::string good = SaveFile::Encode(std::string(130, 'a'));  // two length bytes
    // The cuts include one between the two length bytes and one that drops just the final 0x0B.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(SaveFile::Decode(good.substr(0, n)));
    }
}

struct Mutation {
    const char* name;
    std::size_t offset;  // byte to replace; npos appends instead
    unsigned char value;
};

TEST(SaveFile, AnotherEnvelopeIsRejected) {
    const std::string text = "{}";
    // Index of the closing 0x0B: 22 prefix bytes, one length byte and two of text give 25.
    const std::size_t end = kPrefix.size() + 1 + text.size();
    const Mutation cases[] = {
        {"header record type", 0, 0x01},
        {"root object id", 1, 0x02},
        {"header id", 5, 0x00},
        {"major version", 9, 0x02},
        {"minor version", 13, 0x01},
        {"string record type", 17, 0x07},
        {"string object id", 18, 0x02},
        {"length longer than the text", 22, 0x03},
        {"message end record", end, 0x00},
        {"trailing byte", std::string::npos, 0x0B},
    };
    for (const auto& m : cases) {
        SCOPED_TRACE(m.name);
        std::string bytes = SaveFile::Encode(text);
        // Guards the fixed offsets in the table, which hold only while the length takes one byte.
        ASSERT_EQ(bytes.size(), end + 1);
        if (m.offset == std::string::npos)
            bytes.push_back(static_cast<char>(m.value));
        else
            bytes[m.offset] = static_cast<char>(m.value);
        std::string why;
        EXPECT_FALSE(SaveFile::Decode(bytes, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(SaveFile, LengthBeyondFiveBytesOrThirtyOneBitsIsRejected) {
    // The first entry adds up to zero, so only its byte count can rule it out.
    const Bytes lengths[] = {
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x00},  // six bytes
        {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},        // 2^32 - 1: not a 32-bit signed length
        {0x80, 0x80, 0x80, 0x80, 0x08},        // 2^31
    };
    for (const auto& length : lengths) {
        Bytes bytes = kPrefix;
        bytes.insert(bytes.end(), length.begin(), length.end());
        bytes.push_back(0x0B);
        EXPECT_FALSE(SaveFile::Decode(ToString(bytes)));
    }
}
}  // namespace

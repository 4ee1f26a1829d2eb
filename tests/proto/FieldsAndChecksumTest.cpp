// The protocol's field forms and the frame checksum, checked against values worked out by
// hand from their definitions.
#include "WireBytes.h"

#include "proto/FrameCodec.h"
#include "proto/MyByteArray.h"

#include "kit/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using prototest::Bytes;
using prototest::hex;
using prototest::toHex;

namespace {

std::int32_t crc(const Bytes& bytes, std::int32_t addend) {
    return proto::FrameChecksum(kit::ByteArray(bytes), static_cast<std::int32_t>(bytes.size()), 0, addend);
}

} // namespace

TEST(FrameChecksum, WorkedExamples) {
    struct Case {
        const char* bytes;
        std::int32_t addend;
        std::int32_t expected;
    };
    // c = ((c × 2) XOR (2 × (s + n) + K)) AND 0xFFFE, s the n-th byte as a signed value.
    const Case cases[] = {
        {"", 0x1234, 0},               // nothing to sum
        {"00", 0, 2},                  // 2 × (0 + 1)
        {"00", 1, 2},                  // an odd addend loses its low bit
        {"01 02", 0, 0},               // 4, then (8 XOR 8)
        {"ff", 0x1234, 0x1234},        // −1 + 1 cancels: only K is left
        {"80", 0, 0xff02},             // −128 is signed: 2 × (−127) wraps
        {"7f 7f 7f", 0xffff, 250},     // the addend's carry above bit 15 is cut each step
        {"000000a0 01020304", 0x1234, 10316},
        {"61 62 63", 7, 614},
    };
    for (const Case& c : cases) EXPECT_EQ(crc(hex(c.bytes), c.addend), c.expected) << c.bytes << " K=" << c.addend;
}

TEST(FrameChecksum, IsEvenSixteenBitsAndForgetsAllButTheLastFifteenBytes) {
    std::mt19937 random(5);
    for (int round = 0; round < 50; ++round) {
        Bytes a(16 + random() % 40);
        for (auto& b : a) b = static_cast<std::uint8_t>(random());
        const std::int32_t addend = static_cast<std::int32_t>(random() % 65536);
        const std::int32_t c = crc(a, addend);
        EXPECT_EQ(c & ~0xFFFE, 0);
        // Each step doubles the sum, so a byte 16 or more places from the end has been
        // shifted out of the 16 bits.
        Bytes b = a;
        for (std::size_t i = 0; i + 15 < b.size(); ++i) b[i] ^= static_cast<std::uint8_t>(random());
        EXPECT_EQ(crc(b, addend), c);
        // The last fifteen still count.
        b.back() ^= 1;
        EXPECT_NE(crc(b, addend), c);
    }
}

TEST(Fields, WrittenForms) {
    struct Case {
        const char* what;
        void (*write)(MyByteArray&);
        const char* bytes;
    };
    const Case cases[] = {
        {"int -1", [](MyByteArray& m) { m.writeInt(-1); }, "ffffffff"},
        {"int big-endian", [](MyByteArray& m) { m.writeInt(0x01020304); }, "01020304"},
        {"real 0.1 narrowed", [](MyByteArray& m) { m.WriteReal(0.1); }, "3dcccccd"},
        {"real 1.5", [](MyByteArray& m) { m.WriteReal(1.5); }, "3fc00000"},
        {"real -2", [](MyByteArray& m) { m.WriteReal(-2); }, "c0000000"},
        {"real 2400", [](MyByteArray& m) { m.WriteReal(2400); }, "45160000"},
        {"real beyond single range", [](MyByteArray& m) { m.WriteReal(1e40); }, "7f800000"},
        {"flag true", [](MyByteArray& m) { m.WriteFlag(true); }, "00000001"},
        {"flag false", [](MyByteArray& m) { m.WriteFlag(false); }, "00000000"},
        {"string abc", [](MyByteArray& m) { m.WriteStr("abc"); }, "61626300"},
        {"empty string", [](MyByteArray& m) { m.WriteStr(""); }, "00"},
        {"UTF-8 string", [](MyByteArray& m) { m.WriteStr("\xc3\xa9"); }, "c3a900"},
        {"a zero inside is written as it is", [](MyByteArray& m) { m.WriteStr(std::string("a\0b", 3)); },
         "61006200"},
    };
    for (const Case& c : cases) {
        MyByteArray m;
        c.write(m);
        EXPECT_EQ(toHex(m.bytes()), toHex(hex(c.bytes))) << c.what;
    }
}

TEST(Fields, RealsWidenFromSinglePrecision) {
    MyByteArray m(hex("3dcccccd"));
    const double v = m.ReadReal();
    EXPECT_EQ(v, static_cast<double>(0.1f));
    EXPECT_NE(v, 0.1);
    EXPECT_NEAR(v, 0.100000001, 1e-9);
}

TEST(Fields, ReadStrStopsAtTheFirstZeroOrGivesNothing) {
    struct Case {
        const char* bytes;
        std::optional<std::string> first;
        std::size_t positionAfter;
    };
    const Case cases[] = {
        {"61 62 63 00", "abc", 4},
        {"00", "", 1},
        {"61 00 62 00", "a", 2},          // a text with a zero is cut there
        {"c3 a9 00", "\xc3\xa9", 3},
        {"61 62 63", std::nullopt, 3},    // no zero: nothing, and the position at the end
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        MyByteArray m(hex(c.bytes));
        EXPECT_EQ(m.ReadStr(), c.first) << c.bytes;
        EXPECT_EQ(m.position(), c.positionAfter) << c.bytes;
    }
}

TEST(Fields, AMessageFieldWithoutItsZeroEndsTheReading) {
    MyByteArray m(hex("61 00 62 63"));
    EXPECT_EQ(m.ReadStrField(), "a");
    EXPECT_THROW(m.ReadStrField(), kit::EOFError);
    EXPECT_EQ(m.position(), 2u);
    EXPECT_THROW(m.readInt(), kit::EOFError);
}

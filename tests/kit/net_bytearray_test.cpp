// ByteArray: byte layouts in both endians, reads past the end, length and position rules,
// byte ranges and text.
#include "kit/ByteArray.h"
#include "kit/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace kit;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One row of the layout table. The test sets the endianness on an empty array, runs write,
// compares the raw bytes with expected, rewinds and runs readBack on the same array. A readBack
// must consume exactly what write produced, because the test also checks that no bytes are left
// over.
struct Layout {
    const char* name;
    // Set before write and left in place for readBack, so a row checks a single byte order in both
    // directions.
    Endian endian;
    std::function<void(ByteArray&)> write;
    // Its size doubles as the position expected after the write, so a new row needs no separate
    // count.
    Bytes expected;
    // Reads the value back and says whether it matches what was written.
    std::function<bool(ByteArray&)> readBack;
};

// Lives at namespace scope so that lambdas without captures can use it. NaN is unequal to itself,
// so its row reads back with isnan instead of ==.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rows cover sign, truncation and byte order for each value type. For example, -300 is 0xFED4 in
// 16 bits, so little endian gives D4 FE; 0x12345 loses its top digit and reads back as 0x2345; and
// -56 is stored as 0xC8, which is 200 when read unsigned.
std::vector<Layout> layouts() {
    // Captured by value below, since the lambdas run after this function has returned.
    const float fInf = std::numeric_limits<float>::infinity();
    return {
        {"int big", Endian::Big, [](ByteArray& b) { b.writeInt(0x01020304); }, {1, 2, 3, 4},
         [](ByteArray& b) { return b.readInt() == 0x01020304; }},
        {"int little", Endian::Little, [](ByteArray& b) { b.writeInt(0x01020304); }, {4, 3, 2, 1},
         [](ByteArray& b) { return b.readInt() == 0x01020304; }},
        {"negative int", Endian::Big, [](ByteArray& b) { b.writeInt(-2); }, {0xFF, 0xFF, 0xFF, 0xFE},
         [](ByteArray& b) { return b.readInt() == -2; }},
        {"int read unsigned", Endian::Big, [](ByteArray& b) { b.writeInt(-1); }, {0xFF, 0xFF, 0xFF, 0xFF},
         [](ByteArray& b) { return b.readUnsignedInt() == 0xFFFFFFFFu; }},
        {"unsigned int", Endian::Little, [](ByteArray& b) { b.writeUnsignedInt(0xDEADBEEF); }, {0xEF, 0xBE, 0xAD, 0xDE},
         [](ByteArray& b) { return b.readUnsignedInt() == 0xDEADBEEFu; }},
        {"short keeps low 16 bits", Endian::Big, [](ByteArray& b) { b.writeShort(0x12345); }, {0x23, 0x45},
         [](ByteArray& b) { return b.readShort() == 0x2345; }},
        {"short sign", Endian::Little, [](ByteArray& b) { b.writeShort(-300); }, {0xD4, 0xFE},
         [](ByteArray& b) { return b.readShort() == -300; }},
        {"short read unsigned", Endian::Big, [](ByteArray& b) { b.writeShort(-1); }, {0xFF, 0xFF},
         [](ByteArray& b) { return b.readUnsignedShort() == 0xFFFF; }},
        {"byte keeps low 8 bits", Endian::Big, [](ByteArray& b) { b.writeByte(0x1FF); }, {0xFF},
         [](ByteArray& b) { return b.readByte() == -1; }},
        {"byte read unsigned", Endian::Big, [](ByteArray& b) { b.writeByte(-56); }, {0xC8},
         [](ByteArray& b) { return b.readUnsignedByte() == 200; }},
        {"boolean", Endian::Big, [](ByteArray& b) { b.writeBoolean(true); b.writeBoolean(false); }, {1, 0},
         [](ByteArray& b) { return b.readBoolean() && !b.readBoolean(); }},
        {"float big", Endian::Big, [](ByteArray& b) { b.writeFloat(1.5f); }, {0x3F, 0xC0, 0, 0},
         [](ByteArray& b) { return b.readFloat() == 1.5f; }},
        {"float little", Endian::Little, [](ByteArray& b) { b.writeFloat(-2.0f); }, {0, 0, 0, 0xC0},
         [](ByteArray& b) { return b.readFloat() == -2.0f; }},
        {"float infinity", Endian::Big, [fInf](ByteArray& b) { b.writeFloat(-fInf); }, {0xFF, 0x80, 0, 0},
         [fInf](ByteArray& b) { return b.readFloat() == -fInf; }},
        {"double big", Endian::Big, [](ByteArray& b) { b.writeDouble(1.0); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
         [](ByteArray& b) { return b.readDouble() == 1.0; }},
        {"double little", Endian::Little, [](ByteArray& b) { b.writeDouble(-0.0); }, {0, 0, 0, 0, 0, 0, 0, 0x80},
         [](ByteArray& b) { double d = b.readDouble(); return d == 0.0 && std::signbit(d); }},
        {"double exact bits", Endian::Big, [](ByteArray& b) { b.writeDouble(0.1); },
         {0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A},
         [](ByteArray& b) { return b.readDouble() == 0.1; }},
        {"double NaN", Endian::Big, [](ByteArray& b) { b.writeDouble(kNaN); }, {0x7F, 0xF8, 0, 0, 0, 0, 0, 0},
         [](ByteArray& b) { return std::isnan(b.readDouble()); }},
        {"utf bytes are raw", Endian::Little, [](ByteArray& b) { b.writeUTFBytes("A\xC3\xA9"); }, {'A', 0xC3, 0xA9},
         [](ByteArray& b) { return b.readUTFBytes(3) == "A\xC3\xA9"; }},
    };
}

} // namespace

// Comparing the raw bytes as well as the round trip matters: a writer and a reader that shared the
// same wrong byte order would still agree with each other.
TEST(ByteArrayTest, WritesTheDocumentedLayoutAndReadsItBack) {
    for (const auto& c : layouts()) {
        SCOPED_TRACE(c.name);
        ByteArray b;
        b.setEndian(c.endian);
        c.write(b);
        EXPECT_EQ(b.bytes(), c.expected);
        EXPECT_EQ(b.position(), c.expected.size());
        // Reads and writes share one position, so without this rewind readBack would start at the
        // end and raise EOFError.
        b.setPosition(0);
        EXPECT_TRUE(c.readBack(b));
        // Catches a read of the wrong width, such as one that takes two bytes of a four-byte
        // value.
        EXPECT_EQ(b.bytesAvailable(), 0u);
    }
}

// Other tests here rely on this default: they write 0x01020304 without setting an endianness and
// expect 1, 2, 3, 4.
TEST(ByteArrayTest, StartsBigEndianAndEmpty) {
    ByteArray b;
    EXPECT_EQ(b.endian(), Endian::Big);
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.position(), 0u);
}

// Every case offers exactly one byte fewer than the read needs, so an off-by-one in the bounds
// check shows up. A failed read must be all or nothing: it may not use up the bytes that were
// there.
TEST(ByteArrayTest, ReadingPastTheEndRaisesAndKeepsThePosition) {
    struct Case {
        const char* name;
        // Bytes between the position and the end, not the length of the whole array, which is two
        // more.
        std::size_t available;
        std::function<void(ByteArray&)> read;
    };
    const std::vector<Case> cases = {
        {"readByte on empty", 0, [](ByteArray& b) { b.readByte(); }},
        {"readUnsignedByte on empty", 0, [](ByteArray& b) { b.readUnsignedByte(); }},
        {"readBoolean on empty", 0, [](ByteArray& b) { b.readBoolean(); }},
        {"readShort with 1", 1, [](ByteArray& b) { b.readShort(); }},
        {"readUnsignedShort with 1", 1, [](ByteArray& b) { b.readUnsignedShort(); }},
        {"readInt with 3", 3, [](ByteArray& b) { b.readInt(); }},
        {"readUnsignedInt with 3", 3, [](ByteArray& b) { b.readUnsignedInt(); }},
        {"readFloat with 3", 3, [](ByteArray& b) { b.readFloat(); }},
        {"readDouble with 7", 7, [](ByteArray& b) { b.readDouble(); }},
        {"readUTFBytes one too many", 4, [](ByteArray& b) { b.readUTFBytes(5); }},
        {"readBytes one too many", 4, [](ByteArray& b) { ByteArray t; b.readBytes(t, 0, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray b;
        b.writeUTFBytes("xy");  // two bytes before the position that must survive the failure
        for (std::size_t i = 0; i < c.available; ++i) b.writeByte(int(i));
        // Starting at 2 makes the check depend on what is left, not on the total. In "readShort
        // with 1" the array holds 3 bytes, so a check against the length alone would wrongly let
        // the read through.
        b.setPosition(2);
        EXPECT_THROW(c.read(b), EOFError);
        EXPECT_EQ(b.position(), 2u);
        EXPECT_EQ(b.bytesAvailable(), c.available);
    }
}

// Setting a position past the end is allowed and does not change the length by itself; only a
// later write grows the array.
TEST(ByteArrayTest, PositionBeyondTheEndReadsNothingAndWritingZeroFillsTheGap) {
    ByteArray b;
    b.writeByte(7);
    b.setPosition(4);
    // Length 1 minus position 4 is below zero, so the count has to stop at 0 and not wrap to a
    // huge unsigned number.
    EXPECT_EQ(b.bytesAvailable(), 0u);
    EXPECT_THROW(b.readByte(), EOFError);
    EXPECT_EQ(b.position(), 4u);
    b.writeByte(9);
    // The 9 lands at index 4, where the position stood, and indexes 1 to 3 are filled with zeros.
    EXPECT_EQ(b.bytes(), (Bytes{7, 0, 0, 0, 9}));
}

// Follows one array through growth, a cut and emptying, so each step starts from the position the
// previous one left.
TEST(ByteArrayTest, LengthEmptiesGrowsWithZerosAndPullsThePositionBack) {
    ByteArray b;
    b.writeInt(-1);
    b.setLength(6);
    EXPECT_EQ(b.bytes(), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(b.position(), 4u);  // growth leaves the position alone

    // The position is 4 here, past the new end, so the cut has to move it to 2.
    b.setLength(2);
    EXPECT_EQ(b.position(), 2u);  // a cut never leaves the position beyond the end
    EXPECT_EQ(b.bytes(), (Bytes{0xFF, 0xFF}));

    b.setLength(0);
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.position(), 0u);
    EXPECT_THROW(b.readByte(), EOFError);

    // Puts length and position at 2 again, so that clear has both of them to reset.
    b.writeShort(0x0102);
    b.clear();
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.position(), 0u);
}

// A write replaces bytes from the position onwards and leaves those after it alone; the length
// changes only when the write runs past the end.
TEST(ByteArrayTest, WritesOverwriteInPlaceAndExtendOnlyPastTheEnd) {
    ByteArray b;
    b.writeInt(0x01020304);
    b.setPosition(1);
    b.writeShort(0xAABB);
    EXPECT_EQ(b.bytes(), (Bytes{1, 0xAA, 0xBB, 4}));
    // The position is now 3 in an array of 4, so this write straddles the end: 0xCC replaces the 4
    // at index 3 and 0xDD is appended at index 4.
    b.writeShort(0xCCDD);
    EXPECT_EQ(b.bytes(), (Bytes{1, 0xAA, 0xBB, 0xCC, 0xDD}));
}

// The offset argument refers to the target, while the source is read from its own position, which
// moves on by the number of bytes copied.
TEST(ByteArrayTest, ReadBytesCopiesARangeIntoTheTargetAtAnOffset) {
    ByteArray src(Bytes{10, 11, 12, 13, 14});
    src.setPosition(1);

    ByteArray target(Bytes{1, 2});
    target.setPosition(1);
    src.readBytes(target, 3, 2);  // lands beyond the target's end: the gap is zero-filled
    // Offset 3 in a target of length 2 leaves index 2 as the gap. The copied 11 and 12 come from
    // indexes 1 and 2 of the source.
    EXPECT_EQ(target.bytes(), (Bytes{1, 2, 0, 11, 12}));
    EXPECT_EQ(target.position(), 1u);  // the target's position is not the reader's business
    EXPECT_EQ(src.position(), 3u);

    ByteArray rest;
    src.readBytes(rest);  // length 0: everything left
    EXPECT_EQ(rest.bytes(), (Bytes{13, 14}));
    EXPECT_EQ(src.bytesAvailable(), 0u);

    // Here length 0 means "everything left", which is zero bytes, so the target has to keep its
    // earlier contents.
    src.readBytes(rest);  // nothing left and nothing asked: not an error
    EXPECT_EQ(rest.bytes(), (Bytes{13, 14}));
}

// Source range 0 to 2 overlaps destination range 2 to 4. A plain forward copy would read index 2
// after it had been overwritten with 1 and end in 1, 2, 1, 2, 1. The array also grows from 4 to 5
// bytes during the call, so a pointer taken into its storage beforehand might no longer be valid.
TEST(ByteArrayTest, ReadBytesIntoItselfUsesTheBytesAsTheyWere) {
    ByteArray b(Bytes{1, 2, 3, 4});
    b.setPosition(0);
    b.readBytes(b, 2, 3);
    EXPECT_EQ(b.bytes(), (Bytes{1, 2, 1, 2, 3}));
}

TEST(ByteArrayTest, WriteBytesTakesARangeOfTheSource) {
    struct Case {
        const char* name;
        std::size_t offset, len;
        Bytes expected;
    };
    // A len of 0 means "to the end of the source". An offset equal to the source length is still
    // valid and yields an empty range.
    const std::vector<Case> cases = {
        {"all", 0, 0, {5, 6, 7, 8}},
        {"from an offset to the end", 2, 0, {7, 8}},
        {"a middle range", 1, 2, {6, 7}},
        {"offset at the end writes nothing", 4, 0, {}},
    };
    const ByteArray src(Bytes{5, 6, 7, 8});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray b;
        b.writeBytes(src, c.offset, c.len);
        EXPECT_EQ(b.bytes(), c.expected);
        EXPECT_EQ(b.position(), c.expected.size());
    }
    ByteArray b;
    // Offset 5 is past a source of 4 bytes and is refused even with len 0; the next call starts
    // inside, but 3 + 2 = 5 also runs over the end.
    EXPECT_THROW(b.writeBytes(src, 5, 0), ArgumentError);
    EXPECT_THROW(b.writeBytes(src, 3, 2), ArgumentError);
    // The range is checked before anything is written, so a refused call leaves the destination
    // empty.
    EXPECT_EQ(b.length(), 0u);
}

TEST(ByteArrayTest, TextRoundTripsAsUtf8Bytes) {
    // Mixes sequences of one, two, three and four bytes, 14 bytes in all, so counting characters
    // in place of bytes would give a wrong length.
    const std::string text = "Caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x99\x82";
    ByteArray b;
    // The prefix holds the size in bytes, because readUTFBytes below takes a byte count.
    b.writeInt(static_cast<std::int32_t>(text.size()));
    b.writeUTFBytes(text);
    b.writeUTFBytes("");
    EXPECT_EQ(b.length(), 4 + text.size());
    b.setPosition(0);
    auto n = static_cast<std::size_t>(b.readInt());
    EXPECT_EQ(b.readUTFBytes(n), text);
    // The position is at the end here, yet asking for zero bytes gives an empty string and no
    // EOFError.
    EXPECT_EQ(b.readUTFBytes(0), "");
}

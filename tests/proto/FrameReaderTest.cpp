// The frame codec: what a frame looks like, reassembly from a stream cut anywhere, bad frames
// dropped with everything held, and the bounds of a frame's length.
#include "WireBytes.h"

#include "proto/FrameCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace prototest;

namespace {

// Frames and readers here share this addend, and a frame built with another one is dropped for its
// checksum. The checksum clears its lowest bit, so the tests that want a different addend use K +
// 2: K + 1 would give the same checksum.
constexpr std::int32_t K = 0x1234;

Bytes frame(const Bytes& payload, std::int32_t addend = K) { return proto::EncodeFrame(kit::ByteArray(payload), addend).value(); }

// Builds a header from any two numbers, so a test can claim a length or checksum that does not fit
// the bytes behind it. The length counts these eight header bytes too.
Bytes header(std::int32_t length, std::int32_t checksum) { return concat({i32(length), i32(checksum)}); }

// A payload as a message would start: id and code, then `more` bytes.
Bytes payloadOf(std::size_t more, std::uint8_t fill = 7) { return concat({i32(5), i32(77), Bytes(more, fill)}); }

// Collects what the reader reports, one entry in each vector per drop. The callback from fn()
// holds a pointer to this object, so the object has to outlive every Feed that is given it.
struct Drops {
    std::vector<std::string> why;
    std::vector<std::size_t> bytes;
    proto::FrameReader::DropFn fn() {
        return [this](const std::string& w, std::size_t n) {
            why.push_back(w);
            bytes.push_back(n);
        };
    }
};

} // namespace

TEST(FrameCodec, AFrameIsLengthChecksumAndPayload) {
    const Bytes payload = payloadOf(0);
    const Bytes f = frame(payload);
    // Eight bytes of header and eight of id and code. It is an ASSERT because the slices below
    // need that many bytes.
    ASSERT_EQ(f.size(), 16u);
    EXPECT_EQ(toHex(Bytes(f.begin(), f.begin() + 4)), toHex(i32(16)));
    EXPECT_EQ(toHex(Bytes(f.begin() + 4, f.begin() + 8)),
              toHex(i32(proto::FrameChecksum(kit::ByteArray(payload), 8, 0, K))));
    EXPECT_EQ(toHex(Bytes(f.begin() + 8, f.end())), toHex(payload));
    // The addend is part of the checksum: another addend, another frame.
    EXPECT_NE(toHex(frame(payload, K + 2)), toHex(f));
}

TEST(FrameCodec, FramesCutAtEveryPointAreReassembledInOrder) {
    // The frames take 16, 53 and 19 bytes, 88 together. The cut runs from 0 to 88 inclusive, so an
    // empty first or second Feed is tried as well.
    const Bytes stream = concat({frame(payloadOf(0)), frame(payloadOf(37, 1)), frame(payloadOf(3, 2))});
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        for (std::size_t wait : {std::size_t{8}, std::size_t{12}}) {
            proto::FrameReader reader(K, 1024, wait);
            auto first = reader.Feed(stream.data(), cut);
            const auto rest = reader.Feed(stream.data() + cut, stream.size() - cut);
            // Frames finished by the first Feed go ahead of those finished by the second, which
            // keeps the order of the stream for the checks below.
            first.insert(first.end(), rest.begin(), rest.end());
            ASSERT_EQ(first.size(), 3u) << "cut at " << cut;
            EXPECT_EQ(toHex(first[1]), toHex(payloadOf(37, 1))) << "cut at " << cut;
            EXPECT_EQ(reader.held(), 0u);
            EXPECT_FALSE(reader.readingPayload());
        }
    }
}

TEST(FrameCodec, AHeaderIsReadOnlyOnceTheWaitIsHeld) {
    const Bytes f = frame(payloadOf(20));
    for (std::size_t wait : {std::size_t{8}, std::size_t{12}}) {
        proto::FrameReader reader(K, 1024, wait);
        std::optional<proto::FrameReader::Payload> payload;
        for (std::size_t at = 0; at < f.size(); ++at) {
            reader.Append(&f[at], 1);
            // One byte can allow more than one step, so Step runs until it has nothing more to do.
            // The loop ends on a false return, and the payload checked after it has to survive
            // that last call.
            while (reader.Step(payload)) {
            }
            // The frame is 36 bytes long. With a wait of 12 the reader is inside the payload from
            // 12 to 35 bytes; at 36 the payload is complete and it is back to expecting a header.
            EXPECT_EQ(reader.readingPayload(), at + 1 >= wait && at + 1 < f.size()) << at + 1 << " bytes, wait " << wait;
        }
        ASSERT_TRUE(payload.has_value());
        EXPECT_EQ(reader.payloadSize(), -1);
    }
}

TEST(FrameCodec, ABadFrameDropsItselfAndEverythingHeldAndTheNextFrameIsRead) {
    const Bytes payload = payloadOf(4);
    const Bytes good = frame(payload);  // 20 bytes
    const std::int32_t crc = proto::FrameChecksum(kit::ByteArray(payload), 12, 0, K);
    struct Case {
        const char* what;
        Bytes bad;
        const char* why;
    };
    // The checksum is compared in all 32 bits: crc never has bit 16 set, so adding 0x10000 has to
    // be refused although the low half matches. The length cases sit just outside the bounds, 15
    // and 65 against 16..64, and at the extremes of a signed number.
    const Case cases[] = {
        {"wrong checksum", concat({header(20, crc ^ 2), payload}), "checksum"},
        {"checksum with bits above 15", concat({header(20, crc | 0x10000), payload}), "checksum"},
        {"another addend", frame(payload, K + 2), "checksum"},
        {"length 15, below a header, id and code", concat({header(15, 0), Bytes(20, 0)}), "frame length 15 out of bounds"},
        {"length 12", concat({header(12, 0), Bytes(8, 0)}), "out of bounds"},
        {"length 0", concat({header(0, 0), Bytes(8, 0)}), "out of bounds"},
        {"negative length", concat({header(-1, 0), Bytes(8, 0)}), "out of bounds"},
        {"most negative length", concat({header(INT_MIN, 0), Bytes(8, 0)}), "out of bounds"},
        {"length above the cap", concat({header(65, 0), Bytes(57, 0)}), "frame length 65 out of bounds 16..64"},
    };
    for (const Case& c : cases) {
        // The cap of 64 is the upper bound quoted in the expected drop texts.
        proto::FrameReader reader(K, 64, 12);
        Drops drops;
        const Bytes stream = concat({c.bad, good});
        EXPECT_TRUE(reader.Feed(stream.data(), stream.size(), drops.fn()).empty()) << c.what;
        ASSERT_EQ(drops.why.size(), 1u) << c.what;
        EXPECT_NE(drops.why[0].find(c.why), std::string::npos) << c.what << ": " << drops.why[0];
        // Everything held went, the good frame behind the bad one included.
        EXPECT_EQ(drops.bytes[0], stream.size()) << c.what;
        EXPECT_EQ(reader.held(), 0u) << c.what;
        EXPECT_EQ(reader.payloadSize(), -1) << c.what;
        // The next byte to arrive starts a frame again.
        EXPECT_EQ(reader.Feed(good.data(), good.size(), drops.fn()).size(), 1u) << c.what;
    }
}

TEST(FrameCodec, TheBoundsThemselvesAreFrames) {
    proto::FrameReader reader(K, 64);
    // With 8 bytes of header and 8 of id and code, 0 and 48 more bytes make frames of 16 and 64,
    // the two bounds exactly.
    const Bytes stream = concat({frame(payloadOf(0)), frame(payloadOf(48))});
    EXPECT_EQ(reader.Feed(stream.data(), stream.size()).size(), 2u);
    // A cap below the shortest frame is raised to it.
    EXPECT_EQ(proto::FrameReader(K, 3).maxFrameBytes(), proto::MIN_FRAME_BYTES);
}

TEST(FrameCodec, ReadBytesAreLetGoSoAStreamEndingMidFrameDoesNotGrow) {
    proto::FrameReader reader(K, 1024);
    const Bytes f = frame(payloadOf(10));
    for (int round = 0; round < 100; ++round) {
        // Each read ends five bytes into the next frame.
        Bytes chunk(f.begin() + 5, f.end());
        // A frame is 26 bytes, so a chunk is the last 21 bytes of one and the first 5 of the next.
        // Each round after the first completes one frame and leaves five bytes.
        chunk.insert(chunk.end(), f.begin(), f.begin() + 5);
        // The first round has no begun frame to finish, so it sends only the five opening bytes.
        if (round == 0) chunk.assign(f.begin(), f.begin() + 5);
        reader.Feed(chunk.data(), chunk.size());
        EXPECT_LE(reader.held(), 5u);
    }
}

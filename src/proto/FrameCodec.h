#pragma once
// FrameCodec: the frame both ends of a connection speak, written once for the client's
// socket, the development server and the tests.
//
// The frame, the same in both directions, big-endian:
//   int32 length (payload + 8) | int32 checksum of the payload (16 bits, even) | payload
// The payload (message id, code, fields) is the message types' business; the codec never
// looks inside.
//
// FrameReader reassembles frames from a byte stream cut anywhere. A checksum that does not
// match, or a length field below MIN_FRAME_BYTES or above the reader's cap, drops everything
// held: the next byte to arrive is taken as the start of a frame, which is how either end
// resynchronises with the other.
#include "kit/ByteArray.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace proto {

// A frame's header: the length and the checksum.
inline constexpr std::size_t HEADER_BYTES = 8;
// The shortest frame that can carry a message: a header, a message id and the code.
inline constexpr std::int32_t MIN_FRAME_BYTES = 16;

// Over the first `count` bytes of `bytes`, from `start`: for n = 1.. with s the n-th byte as
// a signed value, c = ((c × 2) XOR (2 × (s + n) + addend)) AND 0xFFFE.
std::int32_t FrameChecksum(const kit::ByteArray& bytes, std::int32_t count, std::int32_t start, std::int32_t addend);

// length | checksum | payload; nothing when the payload is too long for a length field.
std::optional<std::vector<std::uint8_t>> EncodeFrame(const kit::ByteArray& payload, std::int32_t addend);
// The checksum a frame made by EncodeFrame carries, read back rather than computed again.
std::int32_t FrameChecksumOf(const std::vector<std::uint8_t>& frame);

class FrameReader {
public:
    using Payload = std::vector<std::uint8_t>;
    // Hears why a bad frame was dropped and how many held bytes went with it.
    using DropFn = std::function<void(const std::string& why, std::size_t droppedBytes)>;

    // headerWaitBytes: how many bytes must be held before a header is read (at least 8).
    FrameReader(std::int32_t addend, std::int32_t maxFrameBytes, std::size_t headerWaitBytes = HEADER_BYTES);

    // Holds what arrived; nothing is read until Step or Feed.
    void Append(const std::uint8_t* data, std::size_t n);
    // One step: a header once enough bytes are held, else the payload the header announced.
    // True when it moved on (a header read, or `payload` filled); false when it needs more
    // bytes or dropped a bad frame.
    bool Step(std::optional<Payload>& payload, const DropFn& dropped = {});
    // Lets go of the bytes already read, so a stream that always ends mid-frame cannot make
    // the buffer grow without end.
    void DiscardRead();
    // Appends, reads every payload now complete and good, in order, and discards what was read.
    std::vector<Payload> Feed(const std::uint8_t* data, std::size_t n, const DropFn& dropped = {});
    // Back to "no frame started", nothing held.
    void Reset();

    // A header has been read and its payload is awaited.
    bool readingPayload() const { return payloadSize_ >= 0; }
    // The payload size the last header announced; -1 when no frame is started.
    std::int32_t payloadSize() const { return payloadSize_; }
    // The checksum the last header carried.
    std::int32_t headerChecksum() const { return headerChecksum_; }
    // Every byte held, read or not.
    std::size_t held() const { return buffer_.size(); }
    // The bytes held and not yet read.
    std::size_t unread() const { return buffer_.size() - read_; }
    std::int32_t addend() const { return addend_; }
    std::int32_t maxFrameBytes() const { return maxFrameBytes_; }

private:
    void Drop(const std::string& why, const DropFn& dropped);

    std::int32_t addend_;
    std::int32_t maxFrameBytes_;
    std::size_t headerWaitBytes_;
    std::vector<std::uint8_t> buffer_;
    std::size_t read_ = 0;
    std::int32_t payloadSize_ = -1;
    std::int32_t headerChecksum_ = 0;
};

} // namespace proto

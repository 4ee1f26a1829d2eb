/*
 * Builds and takes apart length-prefixed, checksummed big-endian frames. EncodeFrame writes the
 * header and payload; FrameReader does the reverse on a stream, with Append adding bytes at the
 * back and Step alternating between a header and its payload. `read_` marks how far into `buffer_`
 * parsing has come, and `payloadSize_` says which half is next: -1 for a header, otherwise the
 * payload bytes awaited. Both directions rely on FrameChecksum, so the two ends must use the same
 * addend or every payload whose sums differ is dropped.
 */
#include "proto/FrameCodec.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace proto {

namespace {

std::int32_t bigEndianInt(const std::uint8_t* p) {
    return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                     (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}

} // namespace

// `count` is clamped to 0..length, so a negative count returns `start` unchanged. With start and
// addend 0, the bytes 01 02 give first 2 × (1 + 1) = 4, then (4 × 2) XOR 2 × (2 + 2) = 0.
std::int32_t FrameChecksum(const kit::ByteArray& bytes, std::int32_t count, std::int32_t start, std::int32_t addend) {
    // Unsigned arithmetic is the 32-bit two's-complement arithmetic the peer uses, without
    // the undefined overflow of signed ints.
    const auto n = std::min<std::size_t>(count > 0 ? static_cast<std::size_t>(count) : 0, bytes.length());
    const auto& data = bytes.bytes();
    auto c = static_cast<std::uint32_t>(start);
    for (std::size_t i = 0; i < n; ++i) {
        // The cast through int8 extends the sign: byte FF counts as -1, not 255.
        const auto s = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(data[i])));
        const auto term = 2u * (s + static_cast<std::uint32_t>(i + 1)) + static_cast<std::uint32_t>(addend);
        // The mask keeps the sum in 16 bits and clears bit 0, so an odd addend cannot make it odd.
        c = ((c * 2u) ^ term) & 0xFFFEu;
    }
    return static_cast<std::int32_t>(c);
}

std::optional<std::vector<std::uint8_t>> EncodeFrame(const kit::ByteArray& payload, std::int32_t addend) {
    // The length field counts the header too, so the payload must leave room for 8 more bytes
    // below INT32_MAX.
    if (payload.length() > static_cast<std::size_t>(INT32_MAX) - HEADER_BYTES) return std::nullopt;
    const auto size = static_cast<std::int32_t>(payload.length());
    kit::ByteArray out;
    out.setEndian(kit::Endian::Big);
    out.writeInt(size + static_cast<std::int32_t>(HEADER_BYTES));
    out.writeInt(FrameChecksum(payload, size, 0, addend));
    out.append(payload.bytes().data(), payload.length());
    return out.bytes();
}

std::int32_t FrameChecksumOf(const std::vector<std::uint8_t>& frame) {
    kit::ByteArray in(frame);
    in.setEndian(kit::Endian::Big);
    // Skips the length; the frame must hold at least the 8 header bytes.
    in.setPosition(4);
    return in.readInt();
}

// Raising the cap to at least 16 keeps the range of accepted lengths from being empty, and waiting
// for at least 8 bytes lets Step read both header fields.
FrameReader::FrameReader(std::int32_t addend, std::int32_t maxFrameBytes, std::size_t headerWaitBytes)
    : addend_(addend),
      maxFrameBytes_(std::max(maxFrameBytes, MIN_FRAME_BYTES)),
      headerWaitBytes_(std::max(headerWaitBytes, HEADER_BYTES)) {}

void FrameReader::Append(const std::uint8_t* data, std::size_t n) {
    if (n > 0) buffer_.insert(buffer_.end(), data, data + n);
}

// `payload` is left untouched by a header step, so a caller that loops must empty it between
// steps, as Feed does.
bool FrameReader::Step(std::optional<Payload>& payload, const DropFn& dropped) {
    if (payloadSize_ < 0) {
        if (unread() < headerWaitBytes_) return false;
        const std::int32_t length = bigEndianInt(buffer_.data() + read_);
        headerChecksum_ = bigEndianInt(buffer_.data() + read_ + 4);
        if (length < MIN_FRAME_BYTES || length > maxFrameBytes_) {
            Drop("frame length " + std::to_string(length) + " out of bounds " + std::to_string(MIN_FRAME_BYTES) + ".." +
                     std::to_string(maxFrameBytes_),
                 dropped);
            return false;
        }
        // The header is consumed only once its length is accepted; until then Drop counts it
        // through unread().
        read_ += HEADER_BYTES;
        // A length of 24 announces 16 payload bytes. The smallest accepted length leaves 8, so
        // this can never be mistaken for the -1 state.
        payloadSize_ = length - static_cast<std::int32_t>(HEADER_BYTES);
        return true;
    }
    const auto size = static_cast<std::size_t>(payloadSize_);
    if (unread() < size) return false;
    const auto from = buffer_.begin() + static_cast<std::ptrdiff_t>(read_);
    kit::ByteArray body(Payload(from, from + static_cast<std::ptrdiff_t>(size)));
    const std::int32_t sum = FrameChecksum(body, payloadSize_, 0, addend_);
    if (sum != headerChecksum_) {
        Drop("checksum " + std::to_string(headerChecksum_) + " does not match " + std::to_string(sum), dropped);
        return false;
    }
    read_ += size;
    payloadSize_ = -1;
    // `body` is a copy, so emptying the buffer here does not touch the payload handed out next.
    if (unread() == 0) Reset();
    payload = body.bytes();
    return true;
}

// Erasing shifts the remaining bytes to the front, so `read_` must return to 0 with it.
// `payloadSize_` stays, so a frame whose header is already read goes on with the next bytes.
void FrameReader::DiscardRead() {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(read_));
    read_ = 0;
}

// A bad frame ends the loop, but payloads completed before it in the same call are still returned.
std::vector<FrameReader::Payload> FrameReader::Feed(const std::uint8_t* data, std::size_t n, const DropFn& dropped) {
    Append(data, n);
    std::vector<Payload> payloads;
    std::optional<Payload> payload;
    while (Step(payload, dropped))
        if (payload) payloads.push_back(std::move(*std::exchange(payload, std::nullopt)));
    DiscardRead();
    return payloads;
}

void FrameReader::Reset() {
    buffer_.clear();
    read_ = 0;
    payloadSize_ = -1;
}

// The count is taken before Reset and the callback runs after it, so the callback finds the reader
// already empty. A checksum failure with 20 unread bytes reports 28.
void FrameReader::Drop(const std::string& why, const DropFn& dropped) {
    // The bad frame's header counts among what is dropped, read or not.
    const std::size_t held = unread() + (payloadSize_ >= 0 ? HEADER_BYTES : 0);
    Reset();
    if (dropped) dropped(why, held);
}

} // namespace proto

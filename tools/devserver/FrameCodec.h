#pragma once
// FrameCodec: the server's end of the frame transport, one per connection.
//
// The frame and its checksum are the client's own (MySocket::SocketDataToCRC, the same addend
// setting), so a change to the framing reaches both ends at once. What differs is the
// consumer: the server keeps no queues and hands each good payload straight back.
//
// A checksum mismatch, or a length field below MySocket::MIN_FRAME_BYTES or above the
// frame cap, drops everything buffered: the peer resynchronises on the next byte it sends,
// which is what the client does for the server's frames too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {
class ByteArray;
}

class FrameCodec {
public:
    FrameCodec(std::int32_t addend, std::int32_t maxFrameBytes) : addend_(addend), maxFrameBytes_(maxFrameBytes) {}

    // Appends what arrived and returns every payload now complete and good, in order.
    // `dropped` (if given) hears why bytes were thrown away.
    std::vector<std::vector<std::uint8_t>> feed(const std::uint8_t* data, std::size_t n,
                                                const std::function<void(const std::string&)>& dropped = {});

    // length (payload + 8) | checksum | payload, big-endian.
    static std::vector<std::uint8_t> frame(const kit::ByteArray& payload, std::int32_t addend);

    // The bytes held for a frame not yet whole.
    std::size_t buffered() const { return buffer_.size(); }

private:
    std::int32_t addend_;
    std::int32_t maxFrameBytes_;
    std::vector<std::uint8_t> buffer_;
};

#include "FrameCodec.h"

#include "comms/MySocket.h"
#include "kit/ByteArray.h"

namespace {

std::int32_t bigEndianInt(const std::uint8_t* p) {
    return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                     (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}

} // namespace

std::vector<std::vector<std::uint8_t>> FrameCodec::feed(const std::uint8_t* data, std::size_t n,
                                                        const std::function<void(const std::string&)>& dropped) {
    std::vector<std::vector<std::uint8_t>> payloads;
    buffer_.insert(buffer_.end(), data, data + n);
    std::size_t consumed = 0;
    auto drop = [&](const std::string& why) {
        if (dropped) dropped(why + "; " + std::to_string(buffer_.size() - consumed) + " buffered bytes dropped");
        buffer_.clear();
        consumed = 0;
    };
    // The client waits for 12 bytes before it reads a header; the server may read one at 8,
    // since a frame always has at least its id and code behind the header.
    while (buffer_.size() - consumed >= MySocket::HEADER_BYTES) {
        const std::uint8_t* head = buffer_.data() + consumed;
        const std::int32_t length = bigEndianInt(head);
        const std::int32_t crc = bigEndianInt(head + 4);
        if (length < MySocket::MIN_FRAME_BYTES || length > maxFrameBytes_) {
            drop("frame length " + std::to_string(length) + " out of bounds");
            break;
        }
        if (buffer_.size() - consumed < static_cast<std::size_t>(length)) break;
        kit::ByteArray payload(std::vector<std::uint8_t>(head + MySocket::HEADER_BYTES, head + length));
        const std::int32_t sum =
            MySocket::SocketDataToCRC(payload, length - static_cast<std::int32_t>(MySocket::HEADER_BYTES), 0, addend_);
        if (sum != crc) {
            drop("checksum " + std::to_string(crc) + " does not match " + std::to_string(sum));
            break;
        }
        payloads.push_back(payload.bytes());
        consumed += static_cast<std::size_t>(length);
    }
    // Handled frames go now: a peer whose every write ends inside a frame would otherwise
    // keep all it ever sent. What stays is at most one frame, not yet whole.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(consumed));
    return payloads;
}

std::vector<std::uint8_t> FrameCodec::frame(const kit::ByteArray& payload, std::int32_t addend) {
    const auto size = static_cast<std::int32_t>(payload.length());
    const std::int32_t crc = MySocket::SocketDataToCRC(payload, size, 0, addend);
    kit::ByteArray out;
    out.setEndian(kit::Endian::Big);
    out.writeInt(size + static_cast<std::int32_t>(MySocket::HEADER_BYTES));
    out.writeInt(crc);
    out.append(payload.bytes().data(), payload.length());
    return out.bytes();
}

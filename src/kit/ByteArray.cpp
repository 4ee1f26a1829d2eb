/*
 * Reads and writes binary values in a growable byte vector, with one position shared by both
 * directions. Reads claim their bytes through take(), which checks and advances the position
 * first; positioned writes end in writeRaw(), which overwrites and grows as needed. Byte order is
 * applied only in readUnsigned() and writeUnsigned(), so the typed methods just convert bits.
 * append() and discardRead() let the array serve as a queue: bytes join at the end and consumed
 * ones leave the front.
 */
#include "ByteArray.h"

#include "Errors.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kit {

// New bytes are zero. Shrinking pulls the position back: from 10, setLength(4) leaves it at 4.
void ByteArray::setLength(std::size_t n) {
    data_.resize(n, 0);
    position_ = std::min(position_, n);
}

void ByteArray::clear() {
    data_.clear();
    data_.shrink_to_fit();
    position_ = 0;
}

// Returns the offset where the claimed bytes start. It throws before moving the position, so a
// failed read can be repeated once more bytes have arrived.
std::size_t ByteArray::take(std::size_t n, const char* what) {
    if (bytesAvailable() < n) {
        throw EOFError(std::string("ByteArray.") + what + ": " + std::to_string(n) + " bytes wanted, " +
                       std::to_string(bytesAvailable()) + " left");
    }
    std::size_t at = position_;
    position_ += n;
    return at;
}

// The bytes 01 02 give 258 in big endian and 513 in little endian, where the loop starts from the
// last byte.
std::uint64_t ByteArray::readUnsigned(std::size_t n, const char* what) {
    std::size_t at = take(n, what);
    std::uint64_t v = 0;
    if (endian_ == Endian::Big) {
        for (std::size_t i = 0; i < n; ++i) v = (v << 8) | data_[at + i];
    } else {
        for (std::size_t i = n; i-- > 0;) v = (v << 8) | data_[at + i];
    }
    return v;
}

// n must not exceed 8, the size of buf.
void ByteArray::writeUnsigned(std::uint64_t v, std::size_t n) {
    std::uint8_t buf[8];
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t shift = 8 * (endian_ == Endian::Big ? n - 1 - i : i);
        buf[i] = static_cast<std::uint8_t>(v >> shift);
    }
    writeRaw(buf, n);
}

bool ByteArray::readBoolean() { return readUnsigned(1, "readBoolean") != 0; }
std::int8_t ByteArray::readByte() { return static_cast<std::int8_t>(readUnsigned(1, "readByte")); }
std::uint8_t ByteArray::readUnsignedByte() { return static_cast<std::uint8_t>(readUnsigned(1, "readUnsignedByte")); }
std::int16_t ByteArray::readShort() { return static_cast<std::int16_t>(readUnsigned(2, "readShort")); }
std::uint16_t ByteArray::readUnsignedShort() {
    return static_cast<std::uint16_t>(readUnsigned(2, "readUnsignedShort"));
}
std::int32_t ByteArray::readInt() { return static_cast<std::int32_t>(readUnsigned(4, "readInt")); }
std::uint32_t ByteArray::readUnsignedInt() { return static_cast<std::uint32_t>(readUnsigned(4, "readUnsignedInt")); }
float ByteArray::readFloat() { return std::bit_cast<float>(static_cast<std::uint32_t>(readUnsigned(4, "readFloat"))); }
double ByteArray::readDouble() { return std::bit_cast<double>(readUnsigned(8, "readDouble")); }

// Only the low byte is kept: 300 is stored as 44, -1 as 255.
void ByteArray::writeByte(int v) { writeUnsigned(static_cast<std::uint8_t>(v), 1); }
void ByteArray::writeShort(int v) { writeUnsigned(static_cast<std::uint16_t>(v), 2); }
void ByteArray::writeInt(std::int32_t v) { writeUnsigned(static_cast<std::uint32_t>(v), 4); }
void ByteArray::writeUnsignedInt(std::uint32_t v) { writeUnsigned(v, 4); }
void ByteArray::writeFloat(float v) { writeUnsigned(std::bit_cast<std::uint32_t>(v), 4); }
void ByteArray::writeDouble(double v) { writeUnsigned(std::bit_cast<std::uint64_t>(v), 8); }

// A len of 0 means everything left. The offset counts in target, whose position stays as it is.
void ByteArray::readBytes(ByteArray& target, std::size_t offset, std::size_t len) {
    if (len == 0) len = bytesAvailable();
    // Checked before take(), so this failure leaves the position alone, and offset + len below
    // cannot wrap.
    if (len > SIZE_MAX - offset) throw ArgumentError("ByteArray.readBytes: offset out of range");
    std::size_t at = take(len, "readBytes");
    // Copied first: target may be this very array.
    std::vector<std::uint8_t> chunk(data_.begin() + at, data_.begin() + at + len);
    if (target.data_.size() < offset + len) target.data_.resize(offset + len, 0);
    std::copy(chunk.begin(), chunk.end(), target.data_.begin() + offset);
}

// The offset counts in source, whose position plays no part; a len of 0 means all from there on.
void ByteArray::writeBytes(const ByteArray& source, std::size_t offset, std::size_t len) {
    const std::size_t size = source.data_.size();
    if (offset > size) throw ArgumentError("ByteArray.writeBytes: offset beyond the source");
    if (len == 0) len = size - offset;
    if (len > size - offset) throw ArgumentError("ByteArray.writeBytes: length beyond the source");
    // A copy, since source may be this array and growing it could move the storage.
    std::vector<std::uint8_t> chunk(source.data_.begin() + offset, source.data_.begin() + offset + len);
    writeRaw(chunk.data(), chunk.size());
}

std::string ByteArray::readUTFBytes(std::size_t n) {
    std::size_t at = take(n, "readUTFBytes");
    return std::string(reinterpret_cast<const char*>(data_.data() + at), n);
}

void ByteArray::writeUTFBytes(std::string_view s) { writeRaw(s.data(), s.size()); }

void ByteArray::writeRaw(const void* bytes, std::size_t n) {
    if (n == 0) return;
    if (position_ > SIZE_MAX - n) throw ArgumentError("ByteArray: position out of range");
    // At position 3 of 5 bytes, writing 4 replaces two and adds two.
    if (data_.size() < position_ + n) data_.resize(position_ + n, 0);
    std::memcpy(data_.data() + position_, bytes, n);
    position_ += n;
}

// Leaves the position alone. The bytes must not lie in this array's own storage.
void ByteArray::append(const void* bytes, std::size_t n) {
    if (n == 0) return;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    data_.insert(data_.end(), p, p + n);
}

// With 10 bytes and position 6, the last 4 move to the front.
void ByteArray::discardRead() {
    std::size_t n = std::min(position_, data_.size());
    data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(n));
    position_ = 0;
}

} // namespace kit

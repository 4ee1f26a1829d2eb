#pragma once
// ByteArray: a growable byte buffer with a read/write position, the unit in which the game
// encodes and decodes every server message.
//
// Numbers are big-endian unless the endian is switched. Every read checks the bytes left
// first and raises EOFError without moving the position, so a message decoder can try a
// read, catch the error and wait for more bytes. Writes at the position overwrite and grow
// the array; a gap between the end and the position is zero-filled.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

enum class Endian { Big, Little };

class ByteArray {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}

    // -- state ------------------------------------------------------------------------------
    std::size_t length() const { return data_.size(); }
    // 0 empties the array; growth zero-fills. The position never stays beyond a cut.
    void setLength(std::size_t n);
    std::size_t position() const { return position_; }
    // May lie beyond the end: the next write zero-fills up to it, reads raise EOFError.
    void setPosition(std::size_t p) { position_ = p; }
    std::size_t bytesAvailable() const { return position_ < data_.size() ? data_.size() - position_ : 0; }
    Endian endian() const { return endian_; }
    void setEndian(Endian e) { endian_ = e; }
    void clear();

    // -- numbers ----------------------------------------------------------------------------
    bool readBoolean();
    std::int8_t readByte();
    std::uint8_t readUnsignedByte();
    std::int16_t readShort();
    std::uint16_t readUnsignedShort();
    std::int32_t readInt();
    std::uint32_t readUnsignedInt();
    float readFloat();
    double readDouble();

    void writeBoolean(bool v) { writeByte(v ? 1 : 0); }
    void writeByte(int v);    // the low 8 bits
    void writeShort(int v);   // the low 16 bits
    void writeInt(std::int32_t v);
    void writeUnsignedInt(std::uint32_t v);
    void writeFloat(float v);
    void writeDouble(double v);

    // -- bytes and text ---------------------------------------------------------------------
    // Reads `len` bytes (0: all that are left) into target at `offset`, growing target as
    // needed; target's position is unchanged.
    void readBytes(ByteArray& target, std::size_t offset = 0, std::size_t len = 0);
    // Writes source's bytes from `offset`, `len` of them (0: all from offset to its end).
    // A range beyond the source raises ArgumentError.
    void writeBytes(const ByteArray& source, std::size_t offset = 0, std::size_t len = 0);
    // The next n bytes as they are; decoding them as UTF-8 is the reader's business.
    std::string readUTFBytes(std::size_t n);
    void writeUTFBytes(std::string_view s);

    // -- for the kit ------------------------------------------------------------------------
    // Raw bytes at the position / at the end, without touching the position (sockets).
    void writeRaw(const void* bytes, std::size_t n);
    void append(const void* bytes, std::size_t n);
    // Drops the bytes before the position, which becomes 0 (a socket's consumed input).
    void discardRead();
    const std::vector<std::uint8_t>& bytes() const { return data_; }
    std::uint8_t operator[](std::size_t i) const { return i < data_.size() ? data_[i] : 0; }

private:
    // Checks that n bytes are left and returns where they start; advances past them.
    std::size_t take(std::size_t n, const char* what);
    std::uint64_t readUnsigned(std::size_t n, const char* what);
    void writeUnsigned(std::uint64_t v, std::size_t n);

    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
    Endian endian_ = Endian::Big;
};

} // namespace kit

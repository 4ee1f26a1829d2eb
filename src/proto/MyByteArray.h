#pragma once
// MyByteArray: the byte array every server payload travels in, and the one place where the
// protocol's fields are read and written.
//
// Field forms (both directions, big-endian):
//   int32 - two's complement;  real - IEEE single, widened to double on reading;
//   string - UTF-8 bytes then one zero byte, no length;  flag - an int32, 1 or 0.
//
// Every read is bounds-checked. Running past the end raises kit::EOFError and leaves the
// position where it was; the message handlers catch it, so a short or cut message ends its
// handler with a trace line instead of reading beyond the payload.
#include "kit/ByteArray.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MyByteArray : public kit::ByteArray {
public:
    MyByteArray() = default;
    explicit MyByteArray(std::vector<std::uint8_t> bytes) : kit::ByteArray(std::move(bytes)) {}

    // The zero-terminated string at the position. Without a zero before the end it gives
    // nothing and leaves the position at the end.
    std::optional<std::string> ReadStr();
    // A string field of a message: as ReadStr, but a missing zero raises kit::EOFError, so
    // a handler never goes on with a field that was cut off.
    std::string ReadStrField();
    // A real field, widened to double.
    double ReadReal() { return readFloat(); }
    bool ReadFlag() { return readInt() != 0; }

    // The text's bytes as they are (a zero inside ends it for the receiver), then a zero.
    void WriteStr(std::string_view text);
    // Narrowed to the nearest single-precision value.
    void WriteReal(double value);
    void WriteFlag(bool value) { writeInt(value ? 1 : 0); }
};

/*
 * Turns text and reals into payload bytes and back; both string readers share one scan for the
 * closing zero and differ in where they leave the position when there is none.
 */
#include "proto/MyByteArray.h"

#include "kit/Errors.h"

#include <algorithm>

std::optional<std::string> MyByteArray::ReadStr() {
    const auto& data = bytes();
    // A position beyond the end is clamped, so the search starts inside the data.
    const std::size_t from = std::min(position(), data.size());
    const auto zero = std::find(data.begin() + static_cast<std::ptrdiff_t>(from), data.end(), std::uint8_t{0});
    if (zero == data.end()) {
        setPosition(data.size());
        return std::nullopt;
    }
    const std::size_t to = static_cast<std::size_t>(zero - data.begin());
    std::string text(reinterpret_cast<const char*>(data.data()) + from, to - from);
    setPosition(to + 1);
    return text;
}

std::string MyByteArray::ReadStrField() {
    const std::size_t before = position();
    auto text = ReadStr();
    if (!text) {
        // ReadStr has already moved to the end, so the old position goes back before the throw.
        setPosition(before);
        throw kit::EOFError("a string field has no closing zero byte");
    }
    return std::move(*text);
}

void MyByteArray::WriteStr(std::string_view text) {
    writeUTFBytes(text);
    writeByte(0);
}

void MyByteArray::WriteReal(double value) { writeFloat(static_cast<float>(value)); }

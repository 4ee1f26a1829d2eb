#pragma once
// TableMessageBuffer: one receive buffer of the table-screen controller. It holds whole
// server messages back to back, exactly as they arrived (message id, the fixed code, the
// fields), and also remembers where each one starts.
//
// The boundaries are what keep one bad message from costing the others: a message with a
// wrong code or cut-off fields is skipped alone, and the reader of one message can never run
// into the next. The checksum of the transport has already passed, so a bad message is a
// server fault, not a lost byte stream to resynchronise.
//
// Each message also keeps the arrival number its receiver gave it, so that messages held in
// several buffers can be applied in the order they arrived, whatever their type, and a note
// its receiver took of what else stood at that moment (a game over: the users' record stamp).
#include "proto/MyByteArray.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TableMessageBuffer {
public:
    // Appends one whole message with its arrival number and note; an empty one is not kept.
    void Append(const std::vector<std::uint8_t>& message, std::uint64_t arrival = 0, std::uint64_t note = 0);
    // Length and read position 0, no messages.
    void clear();

    bool empty() const { return starts_.empty(); }
    // Bytes held, over every message.
    std::size_t length() const { return bytes_.size(); }
    std::size_t MessageCount() const { return starts_.size(); }
    // Bytes from the start of message i to the end of the buffer.
    std::size_t RestFrom(std::size_t i) const;
    // Message i alone, positioned at its first byte; reading past its end raises
    // kit::EOFError rather than reading the next message.
    MyByteArray Message(std::size_t i) const;
    // The arrival number message i was appended with.
    std::uint64_t Arrival(std::size_t i) const { return i < arrivals_.size() ? arrivals_[i] : 0; }
    // The note message i was appended with.
    std::uint64_t Note(std::size_t i) const { return i < notes_.size() ? notes_[i] : 0; }
    // Drops the first n messages (all of them when n reaches the count).
    void DropFront(std::size_t n);

    // The raw bytes, every message in arrival order.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> starts_;
    std::vector<std::uint64_t> arrivals_;
    std::vector<std::uint64_t> notes_;
};

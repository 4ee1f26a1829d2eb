/*
 * Three parallel vectors hold one entry per message, and Append, clear and DropFront change them
 * together so that one index fits all. No length is stored: a message ends where the next starts,
 * or at the end of the bytes.
 */
#include "table/TableMessageBuffer.h"

#include <algorithm>

void TableMessageBuffer::Append(const std::vector<std::uint8_t>& message, std::uint64_t arrival, std::uint64_t note) {
    if (message.empty()) return;
    // Taken before the bytes go in, so it is this message's own offset.
    starts_.push_back(bytes_.size());
    arrivals_.push_back(arrival);
    notes_.push_back(note);
    bytes_.insert(bytes_.end(), message.begin(), message.end());
}

void TableMessageBuffer::clear() {
    bytes_.clear();
    starts_.clear();
    arrivals_.clear();
    notes_.clear();
}

std::size_t TableMessageBuffer::RestFrom(std::size_t i) const {
    if (i >= starts_.size()) return 0;
    return bytes_.size() - starts_[i];
}

MyByteArray TableMessageBuffer::Message(std::size_t i) const {
    if (i >= starts_.size()) return MyByteArray();
    const std::size_t from = starts_[i];
    // With starts 0 and 5 over 12 bytes, message 0 is bytes 0-4 and message 1 is 5-11.
    const std::size_t to = i + 1 < starts_.size() ? starts_[i + 1] : bytes_.size();
    return MyByteArray(std::vector<std::uint8_t>(bytes_.begin() + static_cast<std::ptrdiff_t>(from),
                                                 bytes_.begin() + static_cast<std::ptrdiff_t>(to)));
}

void TableMessageBuffer::DropFront(std::size_t n) {
    if (n >= starts_.size()) {
        clear();
        return;
    }
    if (n == 0) return;
    // Read before starts_ is erased; n is below the count here, so message n exists and becomes
    // the first.
    const std::size_t cut = starts_[n];
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(cut));
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(n));
    arrivals_.erase(arrivals_.begin(), arrivals_.begin() + static_cast<std::ptrdiff_t>(n));
    notes_.erase(notes_.begin(), notes_.begin() + static_cast<std::ptrdiff_t>(n));
    // Offsets count from the new front: after cutting 5 bytes, start 5 becomes 0.
    for (std::size_t& s : starts_) s -= cut;
}

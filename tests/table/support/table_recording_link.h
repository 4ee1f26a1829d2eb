#pragma once
// A stream under MySocket that is always connected and keeps every byte the client writes,
// in place of the server, for tests that look at what the table code sends.
#include "comms/SocketLink.h"
#include "kit/EventDispatcher.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TableRecordingLink : public SocketLink, public kit::EventDispatcher {
public:
    kit::EventDispatcher& events() override { return *this; }
    void connect(const std::string&, int) override { ++connects; }
    void close() override {}
    bool connected() const override { return true; }
    std::size_t bytesAvailable() const override { return 0; }
    void readBytes(kit::ByteArray&, std::size_t, std::size_t) override {}
    void writeBytes(const kit::ByteArray& source, std::size_t offset, std::size_t len) override {
        const auto& b = source.bytes();
        const std::size_t end = len == 0 ? b.size() : offset + len;
        written.insert(written.end(), b.begin() + static_cast<std::ptrdiff_t>(offset),
                       b.begin() + static_cast<std::ptrdiff_t>(end));
    }
    void flush() override {}

    std::vector<std::uint8_t> written;
    int connects = 0;
};

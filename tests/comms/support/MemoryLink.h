/*
 * Bytes pass through two buffers: deliver fills input_ for the client to read, and writeBytes
 * gathers output_ until flush moves it to written. The server's calls dispatch their events
 * themselves, so the client's handlers run inside the test's own call. Call accept after connect,
 * which marks the link unconnected and empties both buffers.
 */
#pragma once
// MemoryLink: an in-memory stand-in for the TCP stream under MySocket. The test plays the
// server: it accepts the connection, delivers bytes in whatever reads it likes, ends the
// connection, and reads back every byte the client flushed.
#include "comms/SocketLink.h"
#include "kit/Errors.h"
#include "kit/Event.h"

#include <cstdint>
#include <string>
#include <vector>

class MemoryLink : public SocketLink, public kit::EventDispatcher {
public:
    // -- SocketLink ---------------------------------------------------------------------------
    kit::EventDispatcher& events() override { return *this; }
    // No event follows until the test calls accept or failConnect. The written record is kept, so
    // after a reconnect it still holds the earlier connection's bytes.
    void connect(const std::string& host, int port) override {
        ++connects;
        lastHost = host;
        lastPort = port;
        connected_ = false;
        input_.clear();
        output_.clear();
    }
    // Drops unread and unflushed bytes and raises no CLOSE event; that comes only from peerClose.
    void close() override {
        ++closes;
        connected_ = false;
        input_.clear();
        output_.clear();
    }
    bool connected() const override { return connected_; }
    std::size_t bytesAvailable() const override { return input_.bytesAvailable(); }
    void readBytes(kit::ByteArray& target, std::size_t offset, std::size_t len) override {
        input_.readBytes(target, offset, len);
    }
    void writeBytes(const kit::ByteArray& source, std::size_t offset, std::size_t len) override {
        if (!connected_ || failWrites) throw kit::IOError("MemoryLink: the connection is gone");
        output_.writeBytes(source, offset, len);
    }
    void flush() override {
        if (!connected_ || failWrites) throw kit::IOError("MemoryLink: the connection is gone");
        written.insert(written.end(), output_.bytes().begin(), output_.bytes().end());
        output_.clear();
    }

    // -- the server's side --------------------------------------------------------------------
    void accept() {
        // Set before the event, because a handler that writes its login at once would otherwise
        // get the IOError.
        connected_ = true;
        kit::Event e(kit::Event::CONNECT);
        dispatchEvent(e);
    }
    void deliver(const std::vector<std::uint8_t>& bytes) {
        input_.append(bytes.data(), bytes.size());
        kit::ProgressEvent e(kit::ProgressEvent::SOCKET_DATA);
        // Counts this read only, while bytesAvailable also includes what was left unread: 5 bytes
        // left and 8 delivered give 8 here and 13 there.
        e.bytesLoaded = static_cast<double>(bytes.size());
        dispatchEvent(e);
    }
    // Leaves input_ alone, so bytes delivered before the close can still be read.
    void peerClose() {
        connected_ = false;
        kit::Event e(kit::Event::CLOSE);
        dispatchEvent(e);
    }
    void failConnect() {
        kit::IOErrorEvent e(kit::IOErrorEvent::IO_ERROR, "connection refused");
        dispatchEvent(e);
    }

    std::vector<std::uint8_t> written;
    // Makes writeBytes and flush throw while connected() still says true, as when a connection
    // breaks unnoticed.
    bool failWrites = false;
    int connects = 0;
    int closes = 0;
    std::string lastHost;
    int lastPort = 0;

private:
    bool connected_ = false;
    kit::ByteArray input_;
    kit::ByteArray output_;
};

#pragma once
// KitSocketLink: MySocket's stream over a real TCP connection (kit::Socket: non-blocking,
// Nagle off, events in the network phase). A server that vanishes is a closed one once nothing
// has been heard from it for the socket's silence limit (30 s), so the lost-connection cover
// shows for it as for any close.
#include "comms/SocketLink.h"
#include "kit/Socket.h"

#include <memory>

class KitSocketLink : public SocketLink {
public:
    KitSocketLink() : socket_(kit::Socket::create()) {}

    kit::EventDispatcher& events() override { return *socket_; }
    void connect(const std::string& host, int port) override { socket_->connect(host, port); }
    void close() override { socket_->close(); }
    bool connected() const override { return socket_->connected(); }
    std::size_t bytesAvailable() const override { return socket_->bytesAvailable(); }
    void readBytes(kit::ByteArray& target, std::size_t offset, std::size_t len) override {
        socket_->readBytes(target, offset, len);
    }
    void writeBytes(const kit::ByteArray& source, std::size_t offset, std::size_t len) override {
        socket_->writeBytes(source, offset, len);
    }
    void flush() override { socket_->flush(); }

    const std::shared_ptr<kit::Socket>& socket() const { return socket_; }

private:
    std::shared_ptr<kit::Socket> socket_;
};

#pragma once
// SocketLink: the byte stream under MySocket. In the program it is KitSocketLink, a TCP
// connection through kit::Socket; tests put an in-memory stream in its place, so the framing
// can be driven byte by byte without a network.
//
// A link reports through events(), in the kit's network phase and with the kit's event
// records: "connect", "socketData", "close" (only when the peer ends the connection, never
// for close()) and "ioError". Writes raise kit::IOError when there is no connection.
#include "kit/ByteArray.h"
#include "kit/EventDispatcher.h"

#include <cstddef>
#include <string>

class SocketLink {
public:
    virtual ~SocketLink() = default;

    virtual kit::EventDispatcher& events() = 0;
    // Closes an open connection first, without "close".
    virtual void connect(const std::string& host, int port) = 0;
    virtual void close() = 0;
    virtual bool connected() const = 0;

    virtual std::size_t bytesAvailable() const = 0;
    // len 0: everything available.
    virtual void readBytes(kit::ByteArray& target, std::size_t offset = 0, std::size_t len = 0) = 0;
    virtual void writeBytes(const kit::ByteArray& source, std::size_t offset = 0, std::size_t len = 0) = 0;
    virtual void flush() = 0;
};

#pragma once
// Socket: one non-blocking TCP connection to the game server, polled by NetworkPhase.
//
// Events, each at most once per poll and only in the network phase, in this order:
//   "connect"     (Event)          the connection is up;
//   "socketData"  (ProgressEvent)  new bytes arrived (bytesLoaded: how many);
//   "close"       (Event)          the peer ended an established connection, or fell silent;
//   "ioError"     (IOErrorEvent)   refusal, lookup failure, a bad port or the connect timeout.
// close() ends the connection quietly. Bytes already received stay readable after "close".
//
// Writes are buffered until flush(); flush sends what the kernel takes and the rest goes
// out on later polls. Writing to or flushing a socket with no connection under way raises
// IOError; writes made while connecting are sent once connected.
//
// The connect timeout runs on the steady clock, not kit time: it guards against a real
// network that does not answer, and a headless run that steps its manual clock quickly
// must not time out a loopback connection the kernel has simply not completed yet.
//
// A peer whose machine or link vanishes sends neither a close nor a reset. So an established
// connection from which nothing at all is heard (no data, no acknowledgement of what was sent,
// no answer to a keep-alive probe) for the silence limit ends as if the peer had closed it:
// "close". The kernel probes a connection idle for a third of the limit, so an idle peer that
// is still there is heard well within it, and its send time-out (TCP_USER_TIMEOUT) is the limit
// too. The limit counts from the last thing heard, as the kernel records it, whatever was sent
// since: a send into the silence does not put the end off. Like the connect timeout it runs on
// real time, not kit time.
//
// Numeric hosts connect at once; names are looked up on a short-lived worker thread whose
// answer is picked up by poll(), so a slow resolver never stalls a frame. Each address the
// name yields is tried in turn. Sends use MSG_NOSIGNAL: a dead peer never raises SIGPIPE.
#include "ByteArray.h"
#include "EventDispatcher.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Socket : public EventDispatcher {
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 20000;
    static constexpr int DEFAULT_SILENCE_LIMIT_MS = 30000;

    Socket();
    ~Socket() override;
    // Registers the socket with the network phase, which polls sockets in creation order.
    static std::shared_ptr<Socket> create();

    // Closes any open connection first (without "close"). A port outside 1..65534 or an empty
    // host gives "ioError" in the next poll.
    void connect(const std::string& host, int port);
    void close();
    bool connected() const { return state_ == State::Connected; }
    int timeout() const { return timeoutMs_; }
    void setTimeout(int ms) { timeoutMs_ = ms > 0 ? ms : DEFAULT_TIMEOUT_MS; }
    // How long an established connection may stay silent; set it before connect(). Under a
    // second: the default.
    int silenceLimit() const { return silenceLimitMs_; }
    void setSilenceLimit(int ms) { silenceLimitMs_ = ms >= 1000 ? ms : DEFAULT_SILENCE_LIMIT_MS; }

    Endian endian() const { return input_.endian(); }
    void setEndian(Endian e) { input_.setEndian(e); output_.setEndian(e); }

    // -- reading what has arrived (EOFError when too few bytes are available) -----------------
    std::size_t bytesAvailable() const { return input_.bytesAvailable(); }
    void readBytes(ByteArray& target, std::size_t offset = 0, std::size_t len = 0);
    bool readBoolean() { return input_.readBoolean(); }
    std::int8_t readByte() { return input_.readByte(); }
    std::uint8_t readUnsignedByte() { return input_.readUnsignedByte(); }
    std::int16_t readShort() { return input_.readShort(); }
    std::uint16_t readUnsignedShort() { return input_.readUnsignedShort(); }
    std::int32_t readInt() { return input_.readInt(); }
    std::uint32_t readUnsignedInt() { return input_.readUnsignedInt(); }
    float readFloat() { return input_.readFloat(); }
    double readDouble() { return input_.readDouble(); }
    std::string readUTFBytes(std::size_t n) { return input_.readUTFBytes(n); }

    // -- writing (buffered until flush) ------------------------------------------------------
    void writeBytes(const ByteArray& source, std::size_t offset = 0, std::size_t len = 0);
    void writeBoolean(bool v);
    void writeByte(int v);
    void writeShort(int v);
    void writeInt(std::int32_t v);
    void writeUnsignedInt(std::uint32_t v);
    void writeFloat(float v);
    void writeDouble(double v);
    void writeUTFBytes(std::string_view s);
    void flush();

    // -- for NetworkPhase ---------------------------------------------------------------------
    void poll();
    // The connection's descriptor while one is open or opening, else -1.
    int descriptor() const { return fd_; }

private:
    enum class State { Idle, Resolving, Connecting, Connected, Failing };
    struct Address;
    struct Lookup;

    void requireConnection(const char* what) const;
    void startNextAddress();
    void fail(std::string why);          // delivered as "ioError" by the next step of poll
    void dropConnection();               // closes the descriptor, forgets pending output
    void sendPending();
    bool receive(std::size_t& received); // false when the peer ended the connection
    bool timedOut() const;
    // Keep-alive probes and the send time-out for the connection on `fd`, after the limit;
    // false when the kernel would not probe it.
    bool watchForSilence(int fd) const;
    // Nothing heard on the established connection for the silence limit.
    bool silentTooLong() const;
    bool dispatchAndCheck(Event& e);     // false when a handler closed or reconnected

    State state_ = State::Idle;
    int fd_ = -1;
    int timeoutMs_ = DEFAULT_TIMEOUT_MS;
    int silenceLimitMs_ = DEFAULT_SILENCE_LIMIT_MS;
    bool silenceWatched_ = false;        // the connection is probed, so silence means gone
    std::string host_;
    int port_ = 0;
    std::int64_t startedMs_ = 0;         // steady clock, when connect() was called
    std::vector<Address> addresses_;
    std::size_t nextAddress_ = 0;
    std::string lastError_;
    std::shared_ptr<Lookup> lookup_;
    ByteArray input_;                    // received; position = bytes already read
    ByteArray output_;                   // written, not yet flushed
    std::vector<std::uint8_t> pending_;  // flushed, not yet taken by the kernel
    std::size_t pendingSent_ = 0;
    bool peerGone_ = false;              // a send found the connection broken
    std::uint64_t generation_ = 0;       // bumped by connect() and close()
};

} // namespace kit

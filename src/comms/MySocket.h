#pragma once
// MySocket: the client's one connection to a lobby server, with the game's framing.
//
// Created by the connection control on the first connection and kept by the application
// (CommsContext::socket); later connections reuse it. The connection control hands it the
// protocol object (setShell) that sends the login and takes every message received. Every
// message the Shell sends ends in ShellSendToQueue.
//
// The frame and its reassembly are the protocol's (proto/FrameCodec.h); the payload (message
// id, code, fields) is Shell's business; this class never looks inside.
//
// Sending: a message is copied onto the send queue and the oldest queued frame is written at
// once, unless a receive step is running; the 30 ms timer writes one more queued frame per
// tick. So a message sent by a handler of an incoming message leaves on the next tick.
// Receiving: every read is appended to the frame reader and the receive step cuts it into
// frames, checks each, queues the good payloads and then hands them, in order, to
// Shell::Receive as a MyByteArray positioned at 0.
//
// A frame whose checksum does not match, or whose length field is below 16 or above
// MAX_FRAME_BYTES, empties the receive buffer: the next byte to arrive is taken as the start
// of a frame, which is how the server resynchronises too. A close, and every new connection,
// empties the receive buffer and both queues, so no stale frame outlives its connection and
// the login is always the first frame of a connection.
//
// One thread; re-entry is stopped by flags, not locks: m_bSocketBusy is shared by the
// send-one-frame step and the receive step, bBusy guards the timer handler.
#include "comms/CQueueData.h"
#include "proto/FrameCodec.h"
#include "proto/MyByteArray.h"
#include "comms/SocketLink.h"
#include "kit/Event.h"
#include "kit/EventDispatcher.h"
#include "kit/Timer.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

class ChatLines;
class ConnectionEvents;
struct CommsContext;
class Shell;

class MySocket : public kit::EventDispatcher {
public:
    static constexpr double SEND_INTERVAL_MS = 30;
    // A frame's header is 8 bytes, but the receiver waits for 12 before it reads one.
    static constexpr std::size_t HEADER_WAIT_BYTES = 12;

    // Starts connecting at once, over TCP.
    static std::shared_ptr<MySocket> create(const std::string& host, int port);
    // The same over another link (an in-memory stream in tests).
    static std::shared_ptr<MySocket> create(std::shared_ptr<SocketLink> link, const std::string& host, int port);

    MySocket(std::shared_ptr<SocketLink> link, const std::string& host, int port);
    ~MySocket() override;

    // The local player the login comes from and what is told of the connection (the
    // connection control hands its own; none: an empty login and nothing told).
    void setContext(const CommsContext* context) { ctx_ = context; }
    // The protocol object the login comes from and received messages go to; without one (or
    // once it is gone) a received message is dropped and no login is sent.
    void setShell(std::weak_ptr<Shell> shell) { shell_ = std::move(shell); }

    // -- the connection ---------------------------------------------------------------------
    // Connects again (closing an open connection first, without "close").
    void connect(const std::string& host, int port);
    // Ends the connection; no "close" event follows.
    void close();
    bool connected() const { return link_->connected(); }
    SocketLink& link() const { return *link_; }
    // The server of the last connection that was made (its "connect" came), kept after the
    // connection ends: the one to go back to once it is lost. Nothing before the first.
    struct Server {
        std::string host;
        int port = 0;
    };
    const std::optional<Server>& lastConnected() const { return lastConnected_; }
    // Asks again for the connection under way, when it failed before it was made (nobody
    // listened there yet); false when there is none to ask for.
    bool RetryConnect();

    // -- sending ------------------------------------------------------------------------------
    void ShellSendToQueue(const kit::ByteArray& message);
    std::int32_t PutOnQueue(bool bSend, const kit::ByteArray& bytes, std::int32_t size);
    std::int32_t SendToQueue(const kit::ByteArray& bytes, std::int32_t size) { return PutOnQueue(true, bytes, size); }
    std::int32_t ReceiveToQueue(const kit::ByteArray& bytes, std::int32_t size) { return PutOnQueue(false, bytes, size); }
    // Writes the oldest queued frame, at most one. False when nothing was written, or when
    // the write failed (the frame is dropped all the same: there is no retry).
    bool SendFromQueue();
    bool DeleteFromQueue(bool bSend);
    // Frames the payload and writes it; false (with a trace line) when the write failed.
    bool sendBytes(const kit::ByteArray& payload);
    void SocketSend(const kit::ByteArray& payload);
    bool send(const kit::ByteArray& payload);
    // The text's bytes as they are, without a line end and without flushing.
    void writeln(const std::string& text);
    void sendRequest(const std::string& text);

    // -- receiving ----------------------------------------------------------------------------
    void TakeOffReceive();
    bool Pump();
    bool ReceiveFromQueue();

    // -- checksum ---------------------------------------------------------------------------
    // The frame checksum (proto::FrameChecksum) with this connection's addend.
    std::int32_t SocketDataToCRC(const kit::ByteArray& bytes, std::int32_t count, std::int32_t start) const {
        return proto::FrameChecksum(bytes, count, start, frameAddend());
    }
    std::int32_t frameAddend() const { return reader_.addend(); }
    std::int32_t maxFrameBytes() const { return reader_.maxFrameBytes(); }
    // The incoming stream's reassembly: what it holds and whether a frame is started.
    const proto::FrameReader& reader() const { return reader_; }

    // -- connection events and the timer --------------------------------------------------------
    void SetReconnect();
    void OnTimer(kit::TimerEvent& e);
    void Process();
    void configureListeners();
    void connectHandler(kit::Event& e);
    void closeHandler(kit::Event& e);
    void ioErrorHandler(kit::IOErrorEvent& e);
    void securityErrorHandler(kit::Event& e);
    void socketDataHandler(kit::ProgressEvent& e);
    void readResponse();

    // -- state ------------------------------------------------------------------------------
    bool bConnected = false;
    bool m_bSocketBusy = false;
    std::int32_t m_crc = 0;
    std::int32_t m_ocrc = 0;
    bool bReconnecting = false;
    // The connection under way is the player's way back to a lost session (set by the
    // connection control for each connection it asks for). A close before its login is
    // answered is then told as a failed connect (ConnectionEvents::ConnectFailed), to be asked
    // again, and not as a lost connection.
    bool bWayBack = false;
    std::shared_ptr<kit::Timer> m_timer;
    bool bBusy = false;
    // Oldest first.
    std::deque<CQueueData> m_sendQueue;
    std::deque<CQueueData> m_receiveQueue;

private:
    // Back to "no frame started": nothing held, no payload waiting.
    void ResetReceiveState();
    void PostChatLine(const std::string& text, const std::string& colour);

    std::shared_ptr<SocketLink> link_;
    ConnectionEvents& events() const;
    ChatLines& lines() const;
    int MyTableIdx() const;

    const CommsContext* ctx_ = nullptr;
    std::weak_ptr<Shell> shell_;
    Server asked_;  // where the connection under way goes
    std::optional<Server> lastConnected_;
    proto::FrameReader reader_;
};

// MySocket: construction and the connection; sending; receiving; connection events.
#include "comms/MySocket.h"

#include "base/Settings.h"
#include "comms/ChatLines.h"
#include "base/LocalPlayer.h"
#include "comms/CommsContext.h"
#include "comms/ConnectionEvents.h"
#include "comms/Profile.h"
#include "comms/KitSocketLink.h"
#include "comms/Shell.h"
#include "kit/Errors.h"
#include "kit/Trace.h"

#include <algorithm>

namespace {

void traceLine(const char* method, const std::string& text) { KIT_TRACE("MySocket", method, text); }
// A connection that fails or ends is the player's to know.
void noticeLine(const char* method, const std::string& text) { KIT_NOTICE("MySocket", method, text); }

// Clears a busy flag however the step it guards ends, so that an escaping error cannot
// leave the socket deaf for the rest of the run.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

// ---- construction and the connection -----------------------------------------------------

std::shared_ptr<MySocket> MySocket::create(const std::string& host, int port) {
    return create(std::make_shared<KitSocketLink>(), host, port);
}

std::shared_ptr<MySocket> MySocket::create(std::shared_ptr<SocketLink> link, const std::string& host, int port) {
    return std::make_shared<MySocket>(std::move(link), host, port);
}

MySocket::MySocket(std::shared_ptr<SocketLink> link, const std::string& host, int port)
    : link_(std::move(link)),
      asked_{host, port},
      reader_(Settings::instance().getInt("FRAME_ADDEND"), Settings::instance().getInt("MAX_FRAME_BYTES"),
              HEADER_WAIT_BYTES) {
    traceLine("MySocket", "Created Socket - 1, host: " + host + ", port: " + std::to_string(port));
    configureListeners();
    link_->connect(host, port);
    m_timer = kit::Timer::create(SEND_INTERVAL_MS);
    m_timer->addEventListener(kit::TimerEvent::TIMER, this, &MySocket::OnTimer);
    m_timer->start();
}

MySocket::~MySocket() {
    m_timer->stop();
    m_timer->removeEventListener(kit::TimerEvent::TIMER, this, &MySocket::OnTimer);
    kit::EventDispatcher& events = link_->events();
    events.removeEventListener(kit::Event::CLOSE, this, &MySocket::closeHandler);
    events.removeEventListener(kit::Event::CONNECT, this, &MySocket::connectHandler);
    events.removeEventListener(kit::IOErrorEvent::IO_ERROR, this, &MySocket::ioErrorHandler);
    events.removeEventListener("securityError", this, &MySocket::securityErrorHandler);
    events.removeEventListener(kit::ProgressEvent::SOCKET_DATA, this, &MySocket::socketDataHandler);
    link_->close();
}

ConnectionEvents& MySocket::events() const { return ctx_ ? ctx_->events : ConnectionEvents::none(); }

ChatLines& MySocket::lines() const { return ctx_ ? ctx_->lines : ChatLines::none(); }

int MySocket::MyTableIdx() const { return ctx_ ? ctx_->local.tableIdx : LocalPlayer::kLobby; }

void MySocket::configureListeners() {
    kit::EventDispatcher& events = link_->events();
    events.addEventListener(kit::Event::CLOSE, this, &MySocket::closeHandler);
    events.addEventListener(kit::Event::CONNECT, this, &MySocket::connectHandler);
    events.addEventListener(kit::IOErrorEvent::IO_ERROR, this, &MySocket::ioErrorHandler);
    events.addEventListener("securityError", this, &MySocket::securityErrorHandler);
    events.addEventListener(kit::ProgressEvent::SOCKET_DATA, this, &MySocket::socketDataHandler);
}

void MySocket::connect(const std::string& host, int port) {
    // Nothing of the old connection may leak into the new one: not the half-read frame, not
    // a frame still waiting to leave ahead of the login.
    ResetReceiveState();
    m_sendQueue.clear();
    // Our own close raises no "close", so the flag falls here; "connect" raises it again.
    bConnected = false;
    asked_ = {host, port};
    link_->connect(host, port);
}

bool MySocket::RetryConnect() {
    if (bConnected || asked_.host.empty() || link_->connected()) return false;
    const Server again = asked_;
    connect(again.host, again.port);
    return true;
}

void MySocket::close() {
    ResetReceiveState();
    m_sendQueue.clear();
    bConnected = false;
    link_->close();
}

void MySocket::SetReconnect() {
    bReconnecting = true;
    ResetReceiveState();
}

void MySocket::ResetReceiveState() {
    reader_.Reset();
    m_receiveQueue.clear();
}

// ---- sending -------------------------------------------------------------------------------

void MySocket::ShellSendToQueue(const kit::ByteArray& message) {
    if (!bConnected) return;
    const auto size = static_cast<std::int32_t>(std::min<std::size_t>(message.length(), INT32_MAX));
    SendToQueue(message, size);
    SendFromQueue();
    TakeOffReceive();
}

std::int32_t MySocket::PutOnQueue(bool bSend, const kit::ByteArray& bytes, std::int32_t size) {
    if (!bConnected) return 0;
    std::deque<CQueueData>& queue = bSend ? m_sendQueue : m_receiveQueue;
    const auto before = static_cast<std::int32_t>(queue.size());
    queue.emplace_back(bSend, bytes, size);
    return before;
}

bool MySocket::SendFromQueue() {
    if (!bConnected || m_bSocketBusy) return false;
    bool written = false;
    std::int32_t size = 0;
    {
        BusyFlag busy(m_bSocketBusy);
        if (m_sendQueue.empty()) return false;
        CQueueData node = std::move(m_sendQueue.front());
        m_sendQueue.pop_front();
        size = node.m_size;
        // An empty node is dropped unsent; that still counts as the step's one frame.
        written = size < 1 || sendBytes(node.m_data);
    }
    if (!written) traceLine("SendFromQueue", "a frame of " + std::to_string(size) + " bytes was not written; dropped");
    return written;
}

bool MySocket::DeleteFromQueue(bool bSend) {
    std::deque<CQueueData>& queue = bSend ? m_sendQueue : m_receiveQueue;
    if (queue.empty()) return false;
    queue.pop_front();
    return true;
}

bool MySocket::sendBytes(const kit::ByteArray& payload) {
    const auto bytes = proto::EncodeFrame(payload, frameAddend());
    if (!bytes) {
        traceLine("sendBytes", "a payload of " + std::to_string(payload.length()) + " bytes does not fit a frame");
        return false;
    }
    const kit::ByteArray frame(*bytes);
    m_crc = proto::FrameChecksumOf(*bytes);
    m_ocrc = m_crc;
    try {
        link_->writeBytes(frame, 0, frame.length());
        link_->flush();
    } catch (const kit::IOError& e) {
        traceLine("sendBytes", std::string("sendBytes error: ") + e.what());
        return false;
    }
    return true;
}

void MySocket::SocketSend(const kit::ByteArray& payload) {
    if (bConnected) sendBytes(payload);
}

bool MySocket::send(const kit::ByteArray& payload) {
    const bool ok = sendBytes(payload);
    try {
        link_->flush();
    } catch (const kit::IOError& e) {
        traceLine("send", std::string("flush error: ") + e.what());
    }
    return ok;
}

void MySocket::writeln(const std::string& text) {
    if (text.empty()) return;
    kit::ByteArray bytes;
    bytes.writeUTFBytes(text);
    try {
        link_->writeBytes(bytes, 0, bytes.length());
    } catch (const kit::IOError& e) {
        traceLine("writeln", std::string("writeln error: ") + e.what());
    }
}

void MySocket::sendRequest(const std::string& text) {
    writeln(text);
    try {
        link_->flush();
    } catch (const kit::IOError& e) {
        traceLine("sendRequest", std::string("flush error: ") + e.what());
    }
}

// ---- receiving -----------------------------------------------------------------------------

void MySocket::socketDataHandler(kit::ProgressEvent&) { readResponse(); }

void MySocket::readResponse() {
    // A handler may drop the last reference to this socket while the step runs.
    auto self = strongRef();
    while (link_->bytesAvailable() > 0) {
        kit::ByteArray chunk;
        link_->readBytes(chunk, 0, 0);
        reader_.Append(chunk.bytes().data(), chunk.length());
        TakeOffReceive();
    }
}

void MySocket::TakeOffReceive() {
    if (!bConnected || m_bSocketBusy) return;
    auto self = strongRef();
    BusyFlag busy(m_bSocketBusy);
    while (Pump()) {
    }
    reader_.DiscardRead();
    while (ReceiveFromQueue()) {
    }
}

bool MySocket::Pump() {
    std::optional<proto::FrameReader::Payload> payload;
    const bool moved = reader_.Step(payload, [](const std::string& why, std::size_t dropped) {
        traceLine("Pump", "bad frame (" + why + "); " + std::to_string(dropped) + " received bytes dropped");
    });
    if (payload) {
        const kit::ByteArray bytes(std::move(*payload));
        ReceiveToQueue(bytes, static_cast<std::int32_t>(bytes.length()));
    }
    return moved;
}

bool MySocket::ReceiveFromQueue() {
    if (!bConnected || m_receiveQueue.empty()) return false;
    CQueueData node = std::move(m_receiveQueue.front());
    m_receiveQueue.pop_front();
    MyByteArray message;
    message.append(node.m_data.bytes().data(), static_cast<std::size_t>(node.m_size));
    message.setPosition(0);
    if (const auto shell = shell_.lock()) shell->Receive(message);
    return true;
}

// ---- connection events and the timer -------------------------------------------------------

void MySocket::OnTimer(kit::TimerEvent&) { Process(); }

void MySocket::Process() {
    if (bBusy) return;
    BusyFlag busy(bBusy);
    if (bConnected) SendFromQueue();
}

void MySocket::connectHandler(kit::Event& e) {
    bConnected = true;
    // A close from now on is the server's, whatever a reconnect before announced.
    bReconnecting = false;
    lastConnected_ = asked_;
    if (const auto shell = shell_.lock()) shell->bLoginRefused = false;
    traceLine("connectHandler", "connectHandler: " + e.toString());
    if (const auto shell = shell_.lock()) {
        const Profile me = ctx_ && ctx_->me ? *ctx_->me : Profile();
        // The way back proves the player is the one whose connection was lost.
        const std::string& password = bWayBack && !me.wayBackKey.empty() ? me.wayBackKey : me.fbPass;
        shell->SendServerLoginDetails(me.fbName, password, me.fbUID, me.fbSex, events().LoginType());
    } else {
        traceLine("connectHandler", "no protocol object; no login sent");
    }
    events().Connected();
}

void MySocket::closeHandler(kit::Event& e) {
    noticeLine("closeHandler", "closeHandler: " + e.toString());
    const auto shell = shell_.lock();
    // The way back reached something that took the connection and let it go before the
    // login's answer: no server is there yet. The conversations heard "Logged Out!" when the
    // session was lost; each attempt since says nothing to them.
    const bool wayBackFailed = bWayBack && !bReconnecting && !(shell && (shell->bLoggedIn || shell->bLoginRefused));
    if (!wayBackFailed) lines().PostToConversations("Logged Out!", "995500");
    // Whatever comes next is a new connection: the half-read frame and the frames still
    // queued for the old one go now.
    ResetReceiveState();
    m_sendQueue.clear();
    if (bReconnecting) {
        bReconnecting = false;
        return;
    }
    bConnected = false;
    if (wayBackFailed) {
        noticeLine("closeHandler", "the connection closed before the server answered the login; the way back is asked for again");
        events().ConnectFailed();
        return;
    }
    if (shell && shell->bLoginRefused) {
        // The server said why it would not have the player (the reason is in the chat, the
        // lobby-selection window open): its close is the end of that answer, not a time-out.
        noticeLine("closeHandler", "the server closed the connection after refusing the login");
        return;
    }
    // A session the player had, in the lobby as at a table: the table's way back, the cover
    // whose click logs in again (not the lobby-selection window,
    // which without the server's page is empty and leads nowhere). The players and the seats
    // of the lost connection are nobody's now: the lists let them go.
    const bool hadSession = shell && shell->bLoggedIn;
    if (MyTableIdx() == LocalPlayer::kLobby && !hadSession) {
        PostChatLine("Disconnected from Server (timeout), please rejoin a room", "995500");
        events().Lost(hadSession);
    } else {
        events().Lost(hadSession);
        PostChatLine("Disconnected from Server (timeout) - Click Anywhere to Reconnect.", "995500");
    }
}

void MySocket::ioErrorHandler(kit::IOErrorEvent& e) {
    noticeLine("ioErrorHandler", "ioErrorHandler: " + e.toString() + (e.text.empty() ? "" : " " + e.text));
    // The connection was never made: no "close" follows, so this is all the program hears.
    if (!bConnected) events().ConnectFailed();
}

void MySocket::securityErrorHandler(kit::Event& e) {
    noticeLine("securityErrorHandler", "securityErrorHandler: " + e.toString());
}

void MySocket::PostChatLine(const std::string& text, const std::string& colour) {
    lines().Post(text, colour);
}

#pragma once
// LoopbackClient: a bare client of the development server over a real loopback socket. It
// frames and checks what it sends and reads exactly as the game client does (proto/FrameCodec.h),
// and every wait is for a message or a close, with a generous deadline as the last resort.
#include "proto/FrameCodec.h"
#include "proto/GameMessages.h"
#include "proto/RoomMessages.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// An ordinary break at `table`, from the cue ball's spot towards the rack, as `uid` strikes it.
inline proto::GameStrikeSend OrdinaryBreak(const std::string& uid, std::int32_t table, double power = 50) {
    proto::GameStrikeSend strike{uid, {}};
    strike.strike.tableIdx = table;
    strike.strike.P[0] = 1200;
    strike.strike.P[1] = 600;
    strike.strike.Q[0] = 1961;
    strike.strike.Q[1] = 617;
    strike.strike.power = power;
    strike.strike.calledPocket = -1;
    return strike;
}

class LoopbackClient {
public:
    // `from`: the loopback address to connect from (another 127.x.y.z is another peer to the
    // server); the default one when null.
    LoopbackClient(int port, std::int32_t addend, std::int32_t code, const char* from = nullptr)
        : addend_(addend), code_(code), codec_(addend, 1 << 20) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (from) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            inet_pton(AF_INET, from, &source.sin_addr);
            if (bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
                close(fd_);
                fd_ = -1;
                return;
            }
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackClient() {
        if (fd_ >= 0) close(fd_);
    }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool closedByServer() const { return closed_; }

    MyByteArray Msg(std::int32_t id) const { return proto::NewMessage(id, code_); }
    template <class Body>
    MyByteArray Msg(std::int32_t id, const Body& body) const {
        return proto::Encode(id, code_, body);
    }
    std::vector<std::uint8_t> Frame(const MyByteArray& payload) const { return proto::EncodeFrame(payload, addend_).value(); }
    // Writes all of `bytes`, however long the server takes to read them.
    bool SendRaw(const std::vector<std::uint8_t>& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Send(const MyByteArray& payload) { return SendRaw(Frame(payload)); }

    void SendLogin(const std::string& name, const std::string& uid, const std::string& password = "") {
        Send(Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"test", name, password, uid, "male", 0}));
    }
    // The login result's user index (-1: refused), or nothing when none came.
    std::optional<std::int32_t> Login(const std::string& name, const std::string& uid, const std::string& password = "") {
        SendLogin(name, uid, password);
        auto r = WaitFor(proto::mSG_LOGIN_RESULT);
        if (!r) return std::nullopt;
        return proto::LoginResult::Read(*r).idx;
    }
    void Chat(const std::string& text) {
        Send(Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, text, "000000"}));
    }

    // Reads what is there (waiting at most timeoutMs for the first byte) into the inbox.
    // False once the server has closed the connection.
    bool Pump(int timeoutMs) {
        if (closed_) return false;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return true;
        std::uint8_t buf[65536];
        const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0) {
            closed_ = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
            return !closed_;
        }
        for (auto& p : codec_.Feed(buf, static_cast<std::size_t>(n))) {
            MyByteArray m(std::move(p));
            m.setEndian(kit::Endian::Big);
            inbox_.push_back(std::move(m));
        }
        return true;
    }
    // The first message of `id` in the inbox that `match` accepts (taken out of it), waiting
    // for it up to `seconds`; positioned after its id and code.
    std::optional<MyByteArray> WaitFor(std::int32_t id, int seconds = 60,
                                       const std::function<bool(MyByteArray)>& match = {}) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (true) {
            for (std::size_t i = 0; i < inbox_.size(); ++i) {
                MyByteArray m = inbox_[i];
                m.setPosition(0);
                if (proto::Header::Read(m).id != id) continue;
                if (match && !match(m)) continue;
                inbox_.erase(inbox_.begin() + static_cast<std::ptrdiff_t>(i));
                return m;
            }
            if (std::chrono::steady_clock::now() >= until || !Pump(100)) return std::nullopt;
        }
    }
    // How many messages of `id` (that `match` accepts) are in the inbox now.
    std::size_t Count(std::int32_t id, const std::function<bool(MyByteArray)>& match = {}) const {
        std::size_t n = 0;
        for (MyByteArray m : inbox_) {
            m.setPosition(0);
            if (proto::Header::Read(m).id != id) continue;
            if (!match || match(m)) ++n;
        }
        return n;
    }
    // Sends a chat line and waits for its echo: whatever the server relayed to this client
    // before the echo is in the inbox afterwards.
    bool RoundTrip(const std::string& marker) {
        Chat(marker);
        return WaitFor(proto::mSG_MSGROOM_RECEIVE, 60, [&](MyByteArray m) {
                   return proto::RoomChat::Read(m).text == marker;
               }).has_value();
    }
    // Waits until the server closes the connection.
    bool WaitClosed(int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until)
            if (!Pump(100)) return true;
        return false;
    }
    void Clear() { inbox_.clear(); }
    // What was read and not taken, in the order it came.
    const std::vector<MyByteArray>& inbox() const { return inbox_; }

private:
    int fd_ = -1;
    std::int32_t addend_, code_;
    proto::FrameReader codec_;
    std::vector<MyByteArray> inbox_;
    bool closed_ = false;
};

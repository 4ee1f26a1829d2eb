#pragma once
// What every handler of a message the server sends works with: the protocol object's users
// table, the connection's events and its inbox. Each area registers its handlers through it together with
// that area's own hooks (what its handlers ask of the rest of the program), so a handler
// reaches nothing else. Trace lines keep the protocol's class and the handler's name
// ("Shell", "ReceiveGameStrike").
#include "comms/Inbox.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ChatLines;
class ConnectionEvents;
class Shell;
class Users;

class MessageContext {
public:
    explicit MessageContext(Shell& shell) : shell_(shell) {}

    Users& users() const;
    // What the connection tells the program above.
    ConnectionEvents& connection() const;
    // Where the protocol's own lines go.
    ChatLines& lines() const;
    // The server accepted the login: the protocol lets every message through from now on.
    void AcceptLogin() const;
    // The server refused it: the close that follows is its end, not a lost connection.
    void RefuseLogin() const;

    // Registers a handler that reads from after the id and the code.
    void On(std::int32_t id, std::function<void(const MessageContext&, MyByteArray&)> body) const;
    // Registers a handler that also hands the whole message on, from its start.
    void OnWhole(std::int32_t id, std::function<void(const MessageContext&, MyByteArray&, std::size_t)> body) const;

    // The same with an area's hooks, which outlive the protocol object the handler is kept by.
    template <class Hooks>
    void On(std::int32_t id, Hooks& hooks, void (*body)(const MessageContext&, Hooks&, MyByteArray&)) const {
        On(id, [&hooks, body](const MessageContext& c, MyByteArray& msg) { body(c, hooks, msg); });
    }
    template <class Hooks>
    void OnWhole(std::int32_t id, Hooks& hooks,
                 void (*body)(const MessageContext&, Hooks&, MyByteArray&, std::size_t)) const {
        OnWhole(id, [&hooks, body](const MessageContext& c, MyByteArray& msg, std::size_t messageStart) {
            body(c, hooks, msg, messageStart);
        });
    }

private:
    Shell& shell_;
};

// Rules several areas' handlers share.
namespace messages {
void trace(const char* method, const std::string& text);
// A table of the room (proto::NUM_TABLES).
bool validTable(std::int32_t table);
bool validSeat(std::int32_t seat);
// The server writes "empty" for a missing uid or name.
std::optional<std::string> emptyAsNull(std::string text);
// Sums the peer computes in 32-bit arithmetic wrap the same way here instead of overflowing.
std::int32_t wrappingAdd(std::int32_t a, std::int64_t b);
} // namespace messages

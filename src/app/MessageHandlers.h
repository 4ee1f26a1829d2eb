#pragma once
// The handlers of the messages the server sends. Each folder registers the handlers of the
// messages that drive its controllers: the login in session (SessionHandlers), the room's users
// and boards in lobby (LobbyHandlers), chat in chat (ChatHandlers), the tables and the play in
// table (TableHandlers, PlayHandlers). RegisterMessageHandlers registers them all with a protocol
// object; Main does it for the program's own at start-up.
//
// A handler reads its message through the protocol's types and tells the controllers through
// ControllerHooks; the users table and the logged-in flag are the protocol object's. Trace
// lines keep the protocol's class and the handler's name ("Shell", "ReceiveGameStrike").
#include "comms/Inbox.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CMessageCtrl;
class CPlayerList;
class CommsHost;
class ControllerHooks;
class Shell;
class Users;

// What every handler works with: the protocol object, the controllers' hooks, and the few
// questions all of them ask about the local player.
class MessageContext {
public:
    MessageContext(Shell& shell, ControllerHooks& hooks) : hooks(hooks), shell_(shell) {}

    ControllerHooks& hooks;

    Users& users() const;
    CommsHost& comms() const;
    // The server accepted the login: the protocol lets every message through from now on.
    void AcceptLogin() const;
    std::string MyUid() const;
    int MyTableIdx() const;
    bool InLobby() const { return MyTableIdx() == -1; }
    // A valid table index that is the local player's table.
    bool AtMyTable(std::int32_t table) const;
    // A line in the chat history with every other option at its default.
    void PostLine(const std::string& text, const std::string& colour) const;
    CPlayerList* PlayerList() const;
    CMessageCtrl* History() const;

    // Registers a handler that reads from after the id and the code.
    void On(std::int32_t id, std::function<void(const MessageContext&, MyByteArray&)> body) const;
    // Registers a handler that also hands the whole message on, from its start.
    void OnWhole(std::int32_t id, std::function<void(const MessageContext&, MyByteArray&, std::size_t)> body) const;

private:
    // The handlers see the protocol object only through the context: its users table, its
    // host and its inbox.
    Shell& shell_;
};

// Rules several folders' handlers share.
namespace messages {
void trace(const char* method, const std::string& text);
bool validTable(std::int32_t table);
bool validSeat(std::int32_t seat);
// The server writes "empty" for a missing uid or name.
std::optional<std::string> emptyAsNull(std::string text);
// Sums the peer computes in 32-bit arithmetic wrap the same way here instead of overflowing.
std::int32_t wrappingAdd(std::int32_t a, std::int64_t b);
} // namespace messages

// Every folder's handlers, with those hooks.
void RegisterMessageHandlers(Shell& shell, ControllerHooks& hooks);

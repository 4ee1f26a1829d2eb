#pragma once
// CommsContext: what the protocol objects (Shell, its users table, MySocket, the connection
// control) are handed by the program that makes them. The values are the program's own, read
// as they are at the moment of use; a protocol object handed none works alone: nobody logged
// in, the lobby, no transport, nothing told.
#include <memory>
#include <string>

class ChatLines;
class ConnectionEvents;
class MySocket;
class Profile;
struct LocalPlayer;

struct CommsContext {
    // Where the local player is.
    const LocalPlayer& local;
    // The local player's identity; the login goes out with it. None before start-up.
    const std::shared_ptr<Profile>& me;
    // The client's version, sent with the login.
    const std::string& clientVersion;
    // The transport the connection control makes, reuses and closes.
    std::shared_ptr<MySocket>& socket;
    // The program runs against this machine's web server.
    const bool& localMode;
    ConnectionEvents& events;
    // Where the protocol's own lines go (the chat's history and conversation windows).
    ChatLines& lines;
};

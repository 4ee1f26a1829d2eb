#pragma once
// DevServerOptions: baize-devserver's command line.
//   baize-devserver [--port P] [--http-port H] [--seed S] [--admin-password W]
//                   [--shot-clock-grace S] [--rest-grace S] [--login-timeout S]
//                   [--max-connections N] [--max-users N] [--exact-shots] [--member-token T]
//                   [--starting-cash CENTS] [--starting-level N]
//                   [--max-http-connections N] [--http-timeout S] [--admin-tries N]
//                   [--admin-budget N] [--room-traffic BYTES] [--peer-timeout S]
// P and H are 0 (a free port, printed at start) to 65535; without H the HTTP port is the one
// after the game port, or a free one when that is taken. S (seed) is any unsigned 32-bit
// number; the other S are whole seconds. Each number has its range (usage() lists them), and
// none takes a value that would leave the server serving nobody: no time-out and no cap of 0.
// Options take "--name value" or "--name=value".
// The administrator password may come from BAIZE_ADMIN_PASSWORD instead, which keeps it out
// of the process list; the option wins. --exact-shots relays every strike with an error factor
// of 0, so a shot goes exactly where it was aimed: scripted games then end as written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DevServerOptions {
    int port = -1;      // -1: the LOCAL_PORT setting, the port the client's local mode uses
    int httpPort = -1;  // -1: follows the game port
    std::uint32_t seed = 1;
    std::optional<std::string> adminPassword;
    // The fake access token of the member sign-in road; never logged.
    std::optional<std::string> memberToken;
    // The server's grace after the clients' shot clock (rules::kShotClockSeconds), seconds.
    int shotClockGraceSeconds = 30;
    // How long the server waits for a striker's rest report once the other seat's agreed
    // with its copy, seconds; 0: it waits for the striker's alone.
    int restGraceSeconds = 5;
    int loginTimeoutSeconds = 30;
    int maxConnections = 256;
    // HTTP connections have a cap of their own beside the game connections', and one that
    // neither sends nor takes anything for this long is closed.
    int maxHttpConnections = 32;
    // Also how long a request waits for a new picture before it is told the server is busy.
    int httpTimeoutSeconds = 10;
    // A game connection whose peer answers nothing for this long (its machine or link gone)
    // is ended as a drop (PosixServer::Limits::peerTimeoutSeconds).
    int peerTimeoutSeconds = 30;
    // A connection is closed after this many wrong administrator passwords; all connections
    // together may fail adminFailuresPerSecond times a second before the next password waits
    // for the next second.
    int adminTries = 3;
    int adminFailuresPerSecond = 10;
    // Logins past this many users in the room are refused as a full lobby refuses them; a
    // larger room (a crowded lobby to look at) needs --max-connections raised with it.
    int maxUsers = 64;
    bool exactShots = false;
    // What a new guest starts with: cash in cents, and the level (bets open at 3, the store
    // at 5).
    std::int32_t startingCash = 100000;
    std::int32_t startingLevel = 1;
    // What one connection's messages may make each other user take, bytes a second on
    // average (PosixServer::Limits::othersPerSecond, whose default holds when unset; the
    // burst and the room's shared rate follow it); 0: no bound.
    std::optional<std::uint64_t> roomTrafficPerSecond;
    bool help = false;
    std::string error;  // set when the line could not be read

    static DevServerOptions parse(const std::vector<std::string>& args);
    static std::string usage();
};

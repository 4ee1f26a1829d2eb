// baize-devserver: the development lobby server on loopback. See DevServer.h for what it
// serves and PosixServer.h for how.
#include "DevServerOptions.h"
#include "PosixServer.h"
#include "base/Settings.h"
#include "kit/Trace.h"
#include "rules/ShotClock.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

} // namespace

int main(int argc, char** argv) {
    const DevServerOptions opts = DevServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (opts.help) {
        std::cout << DevServerOptions::usage() << "\n";
        return 0;
    }
    if (!opts.error.empty()) {
        // One line: the usage would push it off the screen.
        std::cerr << "baize-devserver: " << opts.error << " (--help lists every option and the numbers it takes)\n";
        return 2;
    }
    // Settings speak through trace lines; this program's output is its own log.
    kit::setTraceSink([](const kit::TraceLine& l) { std::cerr << l.cls << "." << l.method << ": " << l.text << "\n"; });
    // The protocol constants come from the same settings as the client's, so both ends agree.
    Settings::load(Settings::programDirectory());
    const Settings& settings = Settings::instance();
    DevServer::Options options;
    options.frameAddend = settings.getInt("FRAME_ADDEND");
    options.messageCode = settings.getInt("MESSAGE_CODE");
    options.maxFrameBytes = settings.getInt("MAX_FRAME_BYTES");
    options.adminIds = settings.getIntList("ADMIN_IDS");
    options.seed = opts.seed;
    options.maxUsers = opts.maxUsers;
    options.startingLevel = opts.startingLevel;
    options.startingCash = opts.startingCash;
    if (opts.adminPassword) options.adminPassword = *opts.adminPassword;
    else if (const char* fromEnv = std::getenv("BAIZE_ADMIN_PASSWORD")) options.adminPassword = fromEnv;
    if (opts.memberToken) options.memberToken = *opts.memberToken;
    else if (const char* fromEnv = std::getenv("BAIZE_MEMBER_TOKEN")) options.memberToken = fromEnv;
    options.shotClockMs = (std::int64_t{rules::kShotClockSeconds} + opts.shotClockGraceSeconds) * 1000;
    options.restGraceMs = std::int64_t{opts.restGraceSeconds} * 1000;
    options.exactShots = opts.exactShots;
    options.adminTries = opts.adminTries;
    options.adminFailuresPerSecond = opts.adminFailuresPerSecond;
    PosixServer::Limits limits;
    limits.loginTimeoutMs = std::int64_t{opts.loginTimeoutSeconds} * 1000;
    limits.maxConnections = opts.maxConnections;
    limits.maxHttpConnections = opts.maxHttpConnections;
    limits.httpTimeoutMs = std::int64_t{opts.httpTimeoutSeconds} * 1000;
    limits.pictureWaitMs = limits.httpTimeoutMs;
    limits.peerTimeoutSeconds = opts.peerTimeoutSeconds;
    if (opts.roomTrafficPerSecond) limits.othersPerSecond = static_cast<std::size_t>(*opts.roomTrafficPerSecond);

    PosixServer server(
        options, [](const std::string& line) { std::cout << "devserver " << line << std::endl; }, limits);
    std::string error;
    const int port = opts.port >= 0 ? opts.port : settings.getInt("LOCAL_PORT");
    if (!server.Listen(port, opts.httpPort, error)) {
        std::cerr << "baize-devserver: cannot listen: " << error << "\n";
        return 1;
    }
    // Beside the development lobby, one that is locked and one that is full, so the lobby
    // selection and the server's refusals can be seen and tested.
    PosixServer::Lobby locked{"Locked", "A locked lobby", true, opts.maxUsers};
    PosixServer::Lobby full{"Full", "A full lobby", false, 0};
    for (const PosixServer::Lobby& lobby : {locked, full}) {
        if (!server.AddLobby(lobby, error)) {
            std::cerr << "baize-devserver: cannot listen: " << error << "\n";
            return 1;
        }
    }
    // Past the descriptor limit the server could accept nobody, and a login would wait in the
    // port's queue behind every silent connection there. A limit that leaves no slot at all
    // would have it refuse everyone: it does not start.
    if (const auto fitted = server.FitCapsToDescriptors()) {
        if (fitted->noSlot) {
            std::cerr << "baize-devserver: " << fitted->line << "; not starting" << std::endl;
            return 1;
        }
        std::cout << "baize-devserver: " << fitted->line << std::endl;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    // Tests and ./run read this line for the ports actually bound.
    std::cout << "baize-devserver listening on 127.0.0.1 game " << server.gamePort() << " http " << server.httpPort()
              << " seed " << opts.seed << "; shot clock " << rules::kShotClockSeconds << " s + "
              << opts.shotClockGraceSeconds << " s grace; administrators "
              << (options.adminPassword.empty() ? "off" : "on") << "; member sign-in "
              << (options.memberToken.empty() ? "off" : "on") << std::endl;
    std::cout << "baize-devserver lobbies";
    for (int p : server.lobbyPorts()) std::cout << " " << p;
    std::cout << " (open, locked, full)" << std::endl;
    server.Run(stopRequested);
    std::cout << "baize-devserver stopped" << std::endl;
    return 0;
}

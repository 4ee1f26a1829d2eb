#pragma once
// Turning a PosixServer that runs in the test's own process, and reading what it wrote to a
// loopback client, for the tests that watch it on real sockets.
#include "LoopbackClient.h"
#include "PosixServer.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <string>

// The server listens on free loopback ports; a failure says why it could not.
inline ::testing::AssertionResult Listens(PosixServer& server) {
    std::string error;
    if (server.Listen(0, 0, error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the server does not listen: " << error;
}

// Runs turns of the server until `done`, a bounded number of them.
template <class Done>
bool TurnUntil(PosixServer& server, Done done, int turns = 3000) {
    for (int i = 0; i < turns && !done(); ++i) server.RunOnce(10);
    return done();
}

// Reads whatever the server has written to `client` so far.
inline void ReadWhatCame(LoopbackClient& client) {
    for (int i = 0; i < 100000; ++i) {
        pollfd p{client.fd(), POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !client.Pump(0)) return;
    }
}

#pragma once
// RecordingShell: the protocol object with a recording handler for every message the server
// sends, noted by the handler's name, so a test sees where Shell::Receive routed a payload.
// A script may stand in for a handler's body.
#include "comms/Shell.h"
#include "proto/IncomingMessages.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class RecordingShell : public Shell {
public:
    struct Call {
        std::string handler;
        std::size_t position = 0;      // where the handler found the payload's position
        std::size_t messageStart = 0;  // for the handlers that hand the whole message on
    };
    std::vector<Call> calls;
    // Runs as the body of whichever handler is called.
    std::function<void(MyByteArray&)> body;

    RecordingShell() {
        // The ignored messages keep the protocol object's own silent handlers.
        for (const proto::IncomingMessage& m : proto::kIncomingMessages) {
            if (m.taking == proto::Taking::Ignored) continue;
            SetHandler(m.id, [this, m](MyByteArray& msg, std::size_t start) {
                calls.push_back({std::string(m.handler), msg.position(), m.taking == proto::Taking::Whole ? start : 0});
                if (body) body(msg);
            });
        }
    }
};

#pragma once
// Inbox: where the controllers register what they do with each message the server sends. The
// protocol object (Shell) is the program's inbox: it cuts the frames, keeps the login gate and
// hands each message to the handler registered for its id.
#include "proto/MyByteArray.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class Inbox {
public:
    virtual ~Inbox() = default;

    // A message's handler: `msg` is positioned right after the id and the code; messageStart
    // is where the whole message starts, for handlers that hand it on whole. A read past the
    // end throws kit::EOFError, which the inbox reports.
    using Handler = std::function<void(MyByteArray& msg, std::size_t messageStart)>;
    // The handler of that id from now on, in place of any before it; an empty one removes it.
    virtual void SetHandler(std::int32_t id, Handler handler) = 0;
    virtual bool HasHandler(std::int32_t id) const = 0;
};

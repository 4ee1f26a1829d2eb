/*
 * Gives message handlers a narrow way into one Shell: accessors look up its users, events and chat
 * lines on each call, and two setters raise its login flags. On and OnWhole store a handler in the
 * Shell's inbox, bound to a copy of the context.
 */
#include "comms/MessageContext.h"

#include "comms/ChatLines.h"
#include "comms/CommsContext.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "proto/Room.h"

// ---- the context --------------------------------------------------------------------------------

Users& MessageContext::users() const { return *shell_.m_users; }

ConnectionEvents& MessageContext::connection() const { return shell_.events(); }

ChatLines& MessageContext::lines() const {
    return shell_.context() ? shell_.context()->lines : ChatLines::none();
}

void MessageContext::AcceptLogin() const { shell_.bLoggedIn = true; }

// MySocket::closeHandler reads this flag to skip the lost-connection path; the next connect clears
// it.
void MessageContext::RefuseLogin() const { shell_.bLoginRefused = true; }

void MessageContext::On(std::int32_t id, std::function<void(const MessageContext&, MyByteArray&)> body) const {
    // The handler is kept by the protocol object it reads for, so the context's references
    // live as long as it does.
    shell_.SetHandler(id, [context = *this, body = std::move(body)](MyByteArray& msg, std::size_t) {
        body(context, msg);
    });
}

void MessageContext::OnWhole(std::int32_t id,
                             std::function<void(const MessageContext&, MyByteArray&, std::size_t)> body) const {
    shell_.SetHandler(id, [context = *this, body = std::move(body)](MyByteArray& msg, std::size_t messageStart) {
        body(context, msg, messageStart);
    });
}

// ---- shared rules -------------------------------------------------------------------------------

namespace messages {

void trace(const char* method, const std::string& text) { KIT_TRACE("Shell", method, text); }

bool validTable(std::int32_t table) { return table >= 0 && table < proto::NUM_TABLES; }

// -1 passes along with seats 0 and 1, so code indexing by seat must rule it out first.
bool validSeat(std::int32_t seat) { return seat >= -1 && seat <= 1; }

std::optional<std::string> emptyAsNull(std::string text) {
    // Only this exact word becomes nullopt; an empty text stays a string.
    if (text == "empty") return std::nullopt;
    return text;
}

std::int32_t wrappingAdd(std::int32_t a, std::int64_t b) {
    // The 64-bit sum keeps its low 32 bits: 2147483647 + 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) + b));
}

} // namespace messages

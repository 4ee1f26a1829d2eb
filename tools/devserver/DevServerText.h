#pragma once
// The development server's handling of a client's text and secrets, shared by the files its
// message handling is split into.
#include <cstddef>
#include <string>

namespace devserver {

// Longest texts the server keeps or relays; a longer one is cut, never refused, so a chat
// line still arrives.
inline constexpr std::size_t kMaxNameBytes = 32;
inline constexpr std::size_t kMaxChatBytes = 512;

// Text a user sends to others, made safe to show: every byte that is not well-formed UTF-8
// becomes U+FFFD (the line still arrives, as a long one arrives cut) and control characters
// go, since they would let one user's text rearrange another's chat history.
std::string cleanText(const std::string& text, std::size_t maxBytes);

// A client's text in a log line: on one line, bounded, and never mistaken for a line of
// the server's own. Control characters and backslashes are written as \xNN; bytes outside
// UTF-8 show as U+FFFD.
std::string logField(const std::string& text, std::size_t maxBytes = 64);

// Every byte is compared whatever the first difference, so the time taken tells nothing.
bool sameSecret(const std::string& given, const std::string& secret);

} // namespace devserver

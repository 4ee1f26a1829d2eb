#pragma once
// DriveLogLines: what the end-to-end tests read out of the logs: the connection a server line
// is about, and the chat lines a client posted for the rules' verdicts and the players' cash.
#include <string>
#include <vector>

namespace drivelog {

// The connection a server log line is about: its "#N" prefix.
std::string connOf(const std::string& serverLine);

// The chat lines of a client that carry the rules' verdicts, in order.
std::vector<std::string> verdicts(const std::string& driveLog);

// The standing lines a client posted at a match's end, "NAME -> Rating: … & vCash: $…".
std::vector<std::string> standings(const std::string& driveLog);

} // namespace drivelog

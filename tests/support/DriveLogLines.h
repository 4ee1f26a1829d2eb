#pragma once
// DriveLogLines: what the end-to-end tests read out of the logs: the connection a server line
// is about, and the chat lines a client posted for the rules' verdicts and the players' cash.
#include "support/ChildProcess.h"

#include <regex>
#include <string>
#include <vector>

namespace drivelog {

// The connection a server log line is about: its "#N" prefix.
inline std::string connOf(const std::string& serverLine) {
    std::smatch m;
    return std::regex_search(serverLine, m, std::regex("#[0-9]+")) ? m.str() : "";
}

// The chat lines of a client that carry the rules' verdicts, in order.
inline std::vector<std::string> verdicts(const std::string& driveLog) {
    std::vector<std::string> out;
    for (const std::string& line : childprocess::linesWith(driveLog, "CMessageCtrl.Message: ")) {
        const std::string text = line.substr(line.find("CMessageCtrl.Message: ") + 22);
        for (const char* word : {"Foul", "fouled", "Wins", "Push Shot", "ran out of Time", "Conceded", "Game Over", "Wrong Pocket"})
            if (text.find(word) != std::string::npos) {
                out.push_back(text);
                break;
            }
    }
    return out;
}

// The standing lines a client posted at a match's end, "NAME -> Rating: … & vCash: $…".
inline std::vector<std::string> standings(const std::string& driveLog) {
    std::vector<std::string> out;
    const std::regex line("CMessageCtrl\\.Message: (.* -> Rating: [0-9]+ & vCash: \\$[0-9.,]+)");
    std::smatch m;
    for (const std::string& l : childprocess::linesWith(driveLog, " -> Rating: "))
        if (std::regex_search(l, m, line)) out.push_back(m[1]);
    return out;
}

} // namespace drivelog

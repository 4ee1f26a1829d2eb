/*
 * Picks facts out of log text already read into memory, by plain substring or by regular
 * expression, and yields an empty result when nothing matches.
 */
#include "support/DriveLogLines.h"

#include "support/ChildProcess.h"
#include "support/LogMatch.h"

namespace drivelog {

std::string connOf(const std::string& serverLine) {
    const std::vector<std::string> m = logmatch::search(serverLine, "#[0-9]+");
    // The first match wins: "#12 joined #3" gives "#12".
    return m.empty() ? "" : m[0];
}

std::vector<std::string> verdicts(const std::string& driveLog) {
    std::vector<std::string> out;
    for (const std::string& line : childprocess::linesWith(driveLog, "CMessageCtrl.Message: ")) {
        // 22 is the length of the marker searched for, so the text starts right after it.
        const std::string text = line.substr(line.find("CMessageCtrl.Message: ") + 22);
        for (const char* word : {"Foul", "fouled", "Wins", "Push Shot", "ran out of Time", "Conceded", "Game Over", "Wrong Pocket"})
            if (text.find(word) != std::string::npos) {
                out.push_back(text);
                // A line holding both "Foul" and "Wins" is still listed once.
                break;
            }
    }
    return out;
}

std::vector<std::string> standings(const std::string& driveLog) {
    std::vector<std::string> out;
    for (const std::string& l : childprocess::linesWith(driveLog, " -> Rating: ")) {
        const std::vector<std::string> m =
            logmatch::search(l, "CMessageCtrl\\.Message: (.* -> Rating: [0-9]+ & vCash: \\$[0-9.,]+)");
        if (!m.empty()) out.push_back(m[1]);
    }
    return out;
}

} // namespace drivelog

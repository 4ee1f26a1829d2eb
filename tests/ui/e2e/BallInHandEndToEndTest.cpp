// End to end: baize-devserver and two headless clients (baize-drive --guest, local mode) at
// table 5. Seat 1 breaks; seat 0 rolls the cue ball a hair and hits nothing, a foul, so seat 1
// has the ball in hand. Seat 1 then places the cue ball with the pointer, as a player does: first
// onto a ball (refused, nothing sent), then toward the left rail (held back on the cloth), and
// strikes from there, away from the rail.
//
// What is checked, from the server's log and the drives' output:
//  - the refused place sends nothing; each taken place reaches the server once;
//  - the placer's cue ball lies exactly where the message put the other client's;
//  - the place toward the rail came to rest inside the cushions;
//  - both clients report the same rest state after the shot from the placed cue ball.
// Nothing waits on a share of real time: the drives wait on messages, the test on lines in
// the logs; the time-outs are a generous last resort and name what was waited for.
#include "TableDrives.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using childprocess::linesWith;
using childprocess::readAll;
using childprocess::stop;

// The "X Y" after `marker` in each line that holds it.
std::vector<std::string> placesAfter(const std::string& log, const std::string& marker) {
    std::vector<std::string> out;
    const std::string place = marker + " ([-0-9.e+]+ [-0-9.e+]+)";
    for (const std::string& line : linesWith(log, marker))
        if (const auto m = logmatch::search(line, place); !m.empty()) out.push_back(m[1]);
    return out;
}

class BallInHandEndToEnd : public TableDrives {
protected:
    // Both players at table 5, seat 0 first, each then playing its own lines after Start.
    void SeatBoth(const std::string& seat0Plays, const std::string& seat1Plays) {
        drives.push_back(startDrive("seat0", "1 join 5\n1 sit 0\n1 start\n" + seat0Plays));
        AwaitServer("sat at table 5 seat 0");
        drives.push_back(startDrive("seat1", "1 join 5\n1 sit 1\n1 start\n" + seat1Plays));
    }
};

} // namespace

TEST_F(BallInHandEndToEnd, ThePlacedCueBallIsTheSameOnBothClientsAndSoIsTheShotFromIt) {
    // Seat 0 hits nothing: a foul, and seat 1 has the ball in hand.
    // Each script ends with a quit that waits for a match end that never comes: the players
    // stay at the table until the test has what it waited for and stops them.
    SeatBoth("1 strike 90 1 0 0 0\n1 quit\n", "1 strike 182.98 98 0 0 0\n"
                                                 "1 placeon 8\n"
                                                 "1 place 0 600\n"
                                                 "1 strike 180 30 0 0 0\n"
                                                 "1 quit\n");
    AwaitDrive(1, "the place was refused");
    AwaitDrive(1, "line 6: cue ball placed at");
    AwaitDrive(1, "strike at table 5 sent");
    AwaitServer("strike at table 5 relayed", 3);
    AwaitServer("reported by seat", 6);  // three shots, each reported by both seats
    for (auto& d : drives) stop(d);
    const std::string serverLog = readAll(work / "server.log");
    const std::string seat0Log = readAll(work / "seat0.log"), seat1Log = readAll(work / "seat1.log");

    EXPECT_EQ(linesWith(seat1Log, "the place was refused").size(), 1u);
    const auto placed = placesAfter(seat1Log, "cue ball placed at");
    const auto relayed = placesAfter(serverLog, "relayed:");
    const auto seen = placesAfter(seat0Log, "ProcessCueBallReceive: cue ball placed at");
    ASSERT_EQ(placed.size(), 1u) << seat1Log.substr(0, 6000);
    EXPECT_EQ(relayed, placed) << "each taken place reached the server once, the refused one never";
    EXPECT_EQ(seen, placed) << "the other client put its cue ball exactly where the placer holds it";

    // The place toward the left rail stayed on the cloth, right of the cushion.
    std::istringstream railPlace(placed[0]);
    double x = 0, y = 0;
    railPlace >> x >> y;
    EXPECT_GT(x, 40) << "the cue ball was held back from the rail";
    EXPECT_NEAR(y, 600, 20);

    // The shot from the placed ball ends alike on both clients.
    std::map<std::string, std::map<std::string, std::string>> reports;
    for (const std::string& line : linesWith(serverLog, "reported by seat")) {
        const auto m = logmatch::search(line, "rest state ([0-9]+) at table 5 reported by seat ([01]): ([0-9a-f]+)");
        ASSERT_FALSE(m.empty()) << line;
        reports[m[1]][m[2]] = m[3];
    }
    ASSERT_GE(reports.size(), 3u) << serverLog;
    for (const auto& [index, bySeat] : reports) {
        ASSERT_EQ(bySeat.size(), 2u) << "rest state " << index << " was not reported by both players";
        EXPECT_EQ(bySeat.at("0"), bySeat.at("1")) << "the clients disagree on rest state " << index;
    }
}

// A cue ball at rest against the top cushion lies outside the cloth's pick-up area, which a
// press on the ball itself does not reach: the drive presses again nearer the place, as a
// player would. Seat 1 breaks from behind the line with a touch that rolls the cue ball into
// the top cushion, hitting nothing; seat 0 then has the ball in hand and takes it from there.
TEST_F(BallInHandEndToEnd, ACueBallAgainstTheCushionIsPickedUpNearerThePlace) {
    SeatBoth("1 place 2000 600\n1 quit\n", "1 place 2000 420\n1 strike -90 2.4 0 0 0\n1 quit\n");
    AwaitDrive(0, "line 4: cue ball placed at");
    for (auto& d : drives) stop(d);
    const std::string seat0Log = readAll(work / "seat0.log");
    const auto placed = linesWith(seat0Log, "line 4: cue ball placed at");
    ASSERT_EQ(placed.size(), 1u);
    // Without the press again the rack does not show the case at all.
    EXPECT_NE(placed[0].find("picked up at a press again"), std::string::npos)
        << "the touch no longer leaves the cue ball against the cushion: " << placed[0];
    double x = 0, y = 0;
    std::istringstream(placesAfter(placed[0], "cue ball placed at").at(0)) >> x >> y;
    EXPECT_NEAR(x, 2000, 20);
    EXPECT_NEAR(y, 600, 20);
}

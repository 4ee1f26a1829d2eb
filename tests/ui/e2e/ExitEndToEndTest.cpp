// End to end: baize-devserver and two headless clients (baize-drive --guest, local mode) at
// table 5. Both sit and press Start; seat 1 breaks. Once the break has come to rest, seat 0
// presses the table's exit cross, is asked "Concede and Exit Table?" and presses Yes, all with
// the pointer. The server gives the rack to seat 1 and frees seat 0; both clients hear the
// same winner, and the one who stays sees the seat empty.
// Nothing waits on a share of real time: the drives wait on messages, the test on lines in
// the logs; the time-outs are a generous last resort and name what was waited for.
#include "TableDrives.h"
#include "support/LogMatch.h"

#include <string>
#include <vector>

namespace {

using childprocess::linesWith;
using childprocess::readAll;
using childprocess::stop;

class ExitEndToEnd : public TableDrives {};

// The uid of the player the server sat in that seat of table 5.
std::string uidInSeat(const std::string& serverLog, int seat) {
    const std::string sat = "#[0-9]+ ([^ :]+): sat at table 5 seat " + std::to_string(seat);
    for (const std::string& line : linesWith(serverLog, "sat at table 5 seat " + std::to_string(seat)))
        if (const auto m = logmatch::search(line, sat); !m.empty()) return m[1];
    return "?";
}

} // namespace

TEST_F(ExitEndToEnd, ASeatedPlayerConcedesByLeavingAndEveryoneAgreesOnTheWinnerAndTheSeat) {
    // Seat 0 waits for its own report of the break's rest state (its first), then leaves. Both
    // stay on until the test has what it waits for and stops them.
    drives.push_back(startDrive("seat0", "1 join 5\n1 sit 0\n1 start\n"
                                         "1 hear \"ShellSendToQueue Balls\"\n"
                                         "1 press cross_spr\n"
                                         "1 press exitTableDlg/btnYes\n"
                                         "1 hear \"never said\"\n"));
    AwaitServer("sat at table 5 seat 0");
    // Seat 1 breaks.
    drives.push_back(startDrive("seat1", "1 join 5\n1 sit 1\n1 start\n1 strike 182.98 98 0 0 0\n1 hear \"never said\"\n"));
    AwaitDrive(0, "press on exitTableDlg/btnYes");
    AwaitServer("left table 5");
    AwaitDrive(1, "Game Over - ");
    AwaitDrive(0, "CLobbyCtrl.JoinLobby: lobby shown", 2);  // the first lobby, then back from the table
    // The new ratings come in the players' records after the result: both clients have them
    // before they are stopped, however the two programs' speeds fall.
    const std::string leaver = uidInSeat(readAll(work / "server.log"), 0),
                      stayer = uidInSeat(readAll(work / "server.log"), 1);
    for (std::size_t i = 0; i < drives.size(); ++i) {
        AwaitDrive(i, "row of " + stayer + ": |R| 1210");
        AwaitDrive(i, "row of " + leaver + ": |R| 1190");
    }
    AwaitDrive(1, "UpdateTableList: table 6: free | Guest");
    for (auto& d : drives) stop(d);
    const std::string serverLog = readAll(work / "server.log");
    const std::string seat0Log = readAll(work / "seat0.log"), seat1Log = readAll(work / "seat1.log");

    // The question seat 0 answered, and what the server made of the answer.
    EXPECT_EQ(linesWith(seat0Log, "exit-table dialog: Concede and Exit Table?").size(), 1u) << seat0Log.substr(0, 4000);
    EXPECT_EQ(linesWith(serverLog, "leaves a match in play at table 5: the match goes to seat 1").size(), 1u) << serverLog;
    EXPECT_EQ(linesWith(serverLog, stayer + ": wins a conceded match at table 5").size(), 1u) << serverLog;
    EXPECT_TRUE(linesWith(serverLog, "concede ignored").empty()) << "no concede message: the exit is the answer";

    // Both clients apply the same result: the conceded rack, the stayer's rating up and the
    // leaver's down.
    for (const std::string* log : {&seat0Log, &seat1Log}) {
        // The leaver logged in first, so the server named him Guest1.
        EXPECT_EQ(linesWith(*log, "Guest1 has Conceded...").size(), 1u);
        EXPECT_EQ(linesWith(*log, "row of " + stayer + ": |R| 1210").size(), 1u) << log->substr(log->size() > 5000 ? log->size() - 5000 : 0);
        EXPECT_EQ(linesWith(*log, "row of " + leaver + ": |R| 1190").size(), 1u);
    }

    // The seat is free on the server (a stand, then the exit) and on the client that stayed.
    EXPECT_EQ(linesWith(serverLog, leaver + ": left table 5").size(), 1u);
    const auto rows = linesWith(seat1Log, "UpdateTableList: table 6: ");
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows.back().find("table 6: free | Guest"), std::string::npos) << "seat 0 shows free to the stayer: " << rows.back();
}

// The whole road, end to end, with the pointer and the keyboard only: baize-devserver on free
// loopback ports and headless clients (baize-drive, local mode) that start on the title page
// and do what a player does there, each step a press on a widget found by its name, a drag or
// typed text:
//  - 8-ball: both log in as guests and go from the lobby to table 5. The host sets up 8-ball
//    with called shots, race to 2, in the set-up dialog; both answer the race question; the
//    host offers a bet of 25 cents in the bet dialog and the other accepts it; the host says
//    a line in the table's chat and the other sends him an instant message. The match is two
//    racks of aimed shots (the power bar, the close-up, a called pocket on every shot after a
//    break), with two scratches, each followed by the ball in hand placed with the right
//    button. The bet's award flies on both clients and both leave for the lobby with the
//    table's cross.
//  - 9-ball the same way, with a push-out offered and answered through the notice dialog.
//  - A practice table alone, started with the game buttons' Practice and left with the cross.
//
// The server's seed fixes the racks and the breakers, and with its exact shots a strike goes
// where it was aimed, so the shots below end as they ended when they were chosen (from the
// places the drives log before each strike). What is checked, from the server's log and the
// drives' traces: each rest state reported alike by both clients and reached alike by the
// server's own copy of the table; the strikers in the order the rules gave the turn; the same
// verdicts on both clients; each placement seen where it was put; the bet paid to the cent on
// the server and shown alike on both clients; the chat line and the message delivered; both
// players back in the lobby.
//
// Nothing waits on a share of real time: the drives wait on widgets and messages, the test on
// lines in the logs; the time-outs are a last resort and name what was waited for.
#include "support/DriveLogLines.h"
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using childprocess::linesWith;
using childprocess::readAll;

constexpr int kBet = 25;  // cents: presses of the bet dialog's right arrow from the table's bet of 0

class WholeRoad : public DriveRunFixture {
protected:
    // Guests start at the betting level and with $500.00, so the standing lines show cents.
    // Each shot ends on its striker's own report (no rest grace, which runs on real time):
    // both seats report every shot however slowly a loaded machine runs one of them.
    void SetUp() override {
        StartServer("5", {"--starting-level", "3", "--starting-cash", "50000", "--rest-grace", "0"});
    }

    // The uid the server seated in a seat of table 5: the "#N UID: sat at ..." line.
    std::string UidInSeat(int seat) {
        const std::string sat = "#[0-9]+ ([^ :]+): sat at table 5 seat " + std::to_string(seat);
        for (const std::string& line : linesWith(readAll(work / "server.log"), "sat at table 5 seat"))
            if (const auto m = logmatch::search(line, sat); !m.empty()) return m[1];
        return "";
    }
    // From the title page to the table and its chat, the bet and the message, for both seats.
    // The host strikes each match's last shot; he leaves once the other has said "gg", which
    // that one does when his client has played the shot out and shown the result.
    // `setup` and `sit` are the host's set-up verb and what sitting needs after the sit button.
    struct Road {
        std::string setup;       // the host's `setup` line
        std::string sitAnswer;   // after a sit: the race question's Yes, or nothing
        std::string seat0Shots;  // the host's part of the match
        std::string seat1Shots;
    };
    void Travel(const Road& road) {
        std::string raise;
        for (int i = 0; i < kBet; ++i) raise += "1 press betNumBox/arrowR\n";
        const std::string bet = std::to_string(kBet);
        StartDrive("seat0",
                   "1 press titlePage/loginguest_spr\n"
                   "1 join 5\n" +
                       road.setup + "1 sit 0\n" + road.sitAnswer +
                       "1 start\n"  // lit once both sit
                       "1 say \"good luck\"\n"
                       "1 press betDisp/betButton\n" +
                       raise +
                       "1 press betSetDlg/okBtn\n"
                       "1 hear \"UpdateBet Myself, Bet: " + bet + "\"\n"
                       "1 hear \"have a good game\"\n" +
                       road.seat0Shots +
                       "1 hear \"bet award " + bet + " from\"\n"
                       "1 hear \"- gg\"\n"
                       "1 press cross_spr\n"
                       "1 hear \"lobby shown\" 2\n",
                   {}, false);
        AwaitServer("sat at table 5 seat 0");
        const std::string host = UidInSeat(0);
        ASSERT_FALSE(host.empty());
        // The Start press waits for the bet: the answer must reach the server before the game.
        StartDrive("seat1",
                   "1 press titlePage/loginguest_spr\n"
                   "1 join 5\n"
                   "1 sit 1\n" +
                       road.sitAnswer +
                       "1 hear \"- good luck\"\n"
                       "1 press proposeBetDlg/yes_btn\n"
                       "1 hear \"UpdateBet Myself, Bet: " + bet + "\"\n"
                       "1 im " + host + " \"have a good game\"\n"
                       "1 press imObj/cross\n"  // the conversation's window lies over the game buttons
                       "1 start\n" +
                       road.seat1Shots +
                       "1 hear \"bet award " + bet + " from\"\n"
                       "1 say \"gg\"\n"
                       "1 press cross_spr\n"
                       "1 hear \"lobby shown\" 2\n",
                   {}, false);
        for (std::size_t i = 0; i < drives.size(); ++i)
            EXPECT_EQ(childprocess::waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n"
                                                                            << Tail(drives[i].output);
        serverLog = readAll(work / "server.log");
        log[0] = readAll(work / "seat0.log");
        log[1] = readAll(work / "seat1.log");
        for (int s = 0; s < 2; ++s) conn[s] = drivelog::connOf(linesWith(serverLog, "sat at table 5 seat " + std::to_string(s)).at(0));
    }

    // Every rest state of table 5 reported alike by both seats and reached alike by the
    // server's own copy of the table; `shots` of them.
    void ExpectEveryRestStateAgreed(std::size_t shots) {
        // Rest states count from 1 again at every rack: a report belongs to the latest shot
        // of its number.
        std::vector<std::map<std::string, std::string>> byShot;  // who -> print, in the order reached
        std::map<std::string, std::size_t> latest;               // rest state number -> its shot
        const std::string reported = "rest state ([0-9]+) at table 5 reported by seat ([01]): ([0-9a-f]+)";
        const std::string reached = "rest state ([0-9]+) at table 5 reached by the server: ([0-9a-f]+)";
        std::vector<std::pair<std::string, std::string>> early;  // reports logged before their "reached"
        for (const std::string& line : linesWith(serverLog, "rest state ")) {
            if (auto m = logmatch::search(line, reached); !m.empty()) {
                latest[m[1]] = byShot.size();
                byShot.push_back({{"server", m[2]}});
                for (const auto& [who, print] : early) byShot.back()[who] = print;
                early.clear();
            } else if (m = logmatch::search(line, reported); !m.empty()) {
                const std::string who = "seat " + m[2];
                const auto it = latest.find(m[1]);
                if (it != latest.end() && !byShot[it->second].count(who)) byShot[it->second][who] = m[3];
                else early.emplace_back(who, m[3]);
            }
        }
        EXPECT_EQ(byShot.size(), shots) << serverLog;
        for (std::size_t i = 0; i < byShot.size(); ++i) {
            SCOPED_TRACE("shot " + std::to_string(i + 1));
            ASSERT_EQ(byShot[i].size(), 3u) << "both seats report every shot";
            EXPECT_EQ(byShot[i]["seat 0"], byShot[i]["server"]);
            EXPECT_EQ(byShot[i]["seat 1"], byShot[i]["server"]);
        }
        EXPECT_TRUE(linesWith(serverLog, "disagrees").empty()) << serverLog;
    }

    // The seats whose strikes the server relayed, in order.
    std::vector<int> Strikers() {
        std::vector<int> out;
        for (const std::string& line : linesWith(serverLog, "strike at table 5 relayed"))
            out.push_back(drivelog::connOf(line) == conn[0] ? 0 : drivelog::connOf(line) == conn[1] ? 1 : -1);
        return out;
    }

    // What every road shows: the set-up taken, the chat line and the message delivered, the
    // verdicts alike, the bet paid by the loser to the winner and shown alike, both back in
    // the lobby with their seats freed.
    void ExpectTheRoadTravelled(const std::string& setUp, int winner) {
        EXPECT_EQ(linesWith(serverLog, "table 5 set up: " + setUp).size(), 1u) << serverLog;
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE("seat " + std::to_string(s));
            EXPECT_FALSE(linesWith(log[s], "Drive.tableAction: line 1 (frame 1) ran at frame 1: press on titlePage/loginguest_spr").empty())
                << "the road starts on the title page";
            EXPECT_FALSE(linesWith(log[s], "- good luck").empty()) << "the table's chat line";
            EXPECT_FALSE(linesWith(log[s], "bet award " + std::to_string(kBet) + " from").empty());
            EXPECT_GE(linesWith(log[s], "CLobbyCtrl.JoinLobby: lobby shown").size(), 2u) << "back in the lobby";
            EXPECT_EQ(linesWith(serverLog, conn[s] + " " + UidOf(s) + ": left table 5").size(), 1u) << serverLog;
        }
        EXPECT_EQ(linesWith(log[0], "IM ").size() >= 1 && !linesWith(log[0], "have a good game").empty(), true)
            << "the instant message reached the host";
        EXPECT_EQ(drivelog::verdicts(log[0]), drivelog::verdicts(log[1])) << "both clients judge every shot alike";

        EXPECT_EQ(linesWith(serverLog, "accepts a bet of " + std::to_string(kBet) + " at table 5").size(), 1u);
        const auto paid = linesWith(serverLog, "bet of " + std::to_string(kBet) + " at table 5 paid: ");
        ASSERT_EQ(paid.size(), 1u) << serverLog;
        EXPECT_NE(paid[0].find(UidOf(winner) + " has 50025"), std::string::npos) << paid[0];
        EXPECT_NE(paid[0].find(UidOf(1 - winner) + " has 49975"), std::string::npos) << paid[0];
        const auto s0 = drivelog::standings(log[0]), s1 = drivelog::standings(log[1]);
        ASSERT_EQ(s0.size(), 2u) << Tail(work / "seat0.log");
        EXPECT_EQ(s0, s1) << "both clients show both players' cash alike";
        std::vector<std::string> cash;
        for (const std::string& s : s0) cash.push_back(s.substr(s.find("vCash: ")));
        std::sort(cash.begin(), cash.end());
        EXPECT_EQ(cash, (std::vector<std::string>{"vCash: $499.75", "vCash: $500.25"}));
    }

    std::string UidOf(int seat) {
        const std::string sat = conn[seat] + " ([^ :]+): sat at table 5 seat " + std::to_string(seat);
        for (const std::string& line : linesWith(serverLog, "sat at table 5 seat " + std::to_string(seat)))
            if (const auto m = logmatch::search(line, sat); !m.empty()) return m[1];
        return "?";
    }

    std::string serverLog, log[2], conn[2];
};

// Rack 1 (rack 571, seat 1 breaks): the break pots nothing; seat 0 calls pocket 0 and drops the
// 8-ball off the 15 on the open table, losing the rack. Rack 2 (seat 1, its winner, breaks):
// seat 0 sends the cue ball into the bottom middle pocket, a scratch; seat 1 places the ball in
// hand and pots the 10 in the top right pocket, then scratches there; seat 0 places his and
// cuts the 8-ball into the top right pocket, losing the rack and the match.
TEST_F(WholeRoad, EightBallRaceToTwoWithABetChatAMessageScratchesAndBallInHand) {
    // The host sits once his set-up has come back from the server: only then does his client
    // know the race and ask about it.
    Travel({"1 setup 0 2 1\n1 hear \"Table Setup Changed - Race To: 2\"\n", "1 press joinTableDlg/btnYes\n",
            "1 strike -169.59 74.6 0 0 0 0\n"
            "1 strike 109.17 30 0 0 0 4\n"
            "1 place 1685.6 920.2\n"
            "1 strike -29.19 40 0 0 0 2\n",
            "1 strike 182.98 98 0 0 0\n"
            "1 strike 182.98 98 0 0 0\n"
            "1 place 2296.1 404.3\n"
            "1 strike -54.49 20 0 0 0 2\n"
            "1 strike -36.6 8 0 0 0 2\n"});
    ExpectTheRoadTravelled("game type 0, race to 2, call shots on", 1);
    EXPECT_EQ(Strikers(), (std::vector<int>{1, 0, 1, 0, 1, 1, 0}));
    ExpectEveryRestStateAgreed(7);
    const auto won = linesWith(serverLog, "wins a rack at table 5");
    ASSERT_EQ(won.size(), 2u) << serverLog;
    EXPECT_NE(won[1].find("0-2 (race to 2), match over"), std::string::npos) << won[1];

    // Two scratches, each followed by the ball in hand placed by the other player, seen by
    // the other client exactly where it was put.
    const auto seen = drivelog::verdicts(log[0]);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Foul - Scratch"), 2);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE("placed by seat " + std::to_string(s));
        const auto mine = linesWith(log[s], "Drive.place: line");
        std::string at;
        for (const std::string& l : mine)
            if (const auto m = logmatch::search(l, "cue ball placed at ([-0-9.e+]+ [-0-9.e+]+) at frame"); !m.empty())
                at = m[1];
        ASSERT_FALSE(at.empty()) << "seat " << s << " placed no ball";
        EXPECT_EQ(linesWith(log[1 - s], "ProcessCueBallReceive: cue ball placed at " + at).size(), 1u);
    }
    // Every shot after a break calls its pocket, and both clients read the same calls. (A
    // break calls nothing a player chose: the rules do not judge a call on it.)
    std::vector<std::string> calls[2];
    for (int s = 0; s < 2; ++s)
        for (const std::string& l : linesWith(log[s], "the strike calls pocket")) calls[s].push_back(l.substr(l.find("pocket")));
    EXPECT_EQ(calls[0], calls[1]);
    ASSERT_EQ(calls[0].size(), 7u);
    EXPECT_EQ(calls[0][0], "pocket -1");
    EXPECT_EQ((std::vector<std::string>{calls[0][1], calls[0][3], calls[0][4], calls[0][5], calls[0][6]}),
              (std::vector<std::string>{"pocket 0", "pocket 4", "pocket 2", "pocket 2", "pocket 2"}));
}

// 9-ball, race to 1 (rack 571, seat 1 breaks): the break pots nothing; seat 0 is offered the
// push-out in the notice and takes it, and pushes; seat 1 is offered the shot and hands it back
// through the notice; seat 0 plays the 1 and drops the 9, winning the match and the bet.
TEST_F(WholeRoad, NineBallWithAPushOutAnsweredThroughTheNotice) {
    Travel({"1 setup 1 1 0\n", "",
            "1 answer yes\n"  // Play Push Shot?
            "1 strike 192.04 19.4 0 0 0\n"
            "1 strike 149.65 86.9 0 0 0\n",
            "1 strike 178.57 76.9 0 0 0\n"
            "1 answer yes\n"});  // Put Opponent In Play?
    ExpectTheRoadTravelled("game type 1, race to 1, call shots off", 0);
    EXPECT_EQ(Strikers(), (std::vector<int>{1, 0, 0}));
    ExpectEveryRestStateAgreed(3);
    const auto push = linesWith(serverLog, "push shot at table 5 relayed");
    ASSERT_EQ(push.size(), 1u) << serverLog;
    EXPECT_EQ(drivelog::connOf(push[0]), conn[0]);
    const auto handedBack = linesWith(serverLog, "player turn at table 5 relayed");
    ASSERT_EQ(handedBack.size(), 1u) << serverLog;
    EXPECT_EQ(drivelog::connOf(handedBack[0]), conn[1]);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE("seat " + std::to_string(s));
        // Each question in the notice, to the player it was for, answered with a press on Yes.
        const std::string question = s == 0 ? "Play Push Shot?" : "Put Opponent In Play?";
        EXPECT_EQ(linesWith(log[s], "CreateNoticeDlg: " + question).size(), 1u) << Tail(work / ("seat" + std::to_string(s) + ".log"));
        EXPECT_EQ(linesWith(log[s], "\"" + question + "\" answered: press on Yes").size(), 1u);
    }
}

// A player alone: from the title page to table 5, the game buttons' Practice, two shots with
// the pointer, and back to the lobby through the table's cross and its question.
TEST_F(WholeRoad, APracticeTableAlone) {
    StartDrive("player",
               "1 press titlePage/loginguest_spr\n"
               "1 join 5\n"
               "1 sit 0\n"
               "1 press gameButtons/gamePractice_spr\n"
               "1 strike 182.98 98 0 0 0\n"
               "1 strike 200 60 0.2 -0.1 0\n"
               "1 hear \"ShellSendToQueue Balls\" 2\n"  // the second shot at rest, reported
               "1 press cross_spr\n"
               "1 press exitTableDlg/btnYes\n"
               "1 hear \"lobby shown\" 2\n",
               {}, false);
    ASSERT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);
    serverLog = readAll(work / "server.log");
    log[0] = readAll(work / "player.log");
    conn[0] = drivelog::connOf(linesWith(serverLog, "sat at table 5 seat 0").at(0));

    EXPECT_EQ(Strikers(), (std::vector<int>{0, 0})) << serverLog;
    EXPECT_TRUE(linesWith(serverLog, "game starts at table 5").empty()) << "practice is no game";
    // Each shot reported by the player and reached alike by the server's copy of the table.
    const auto reached = linesWith(serverLog, "at table 5 reached by the server: ");
    const auto reported = linesWith(serverLog, "at table 5 reported by seat 0: ");
    ASSERT_EQ(reached.size(), 2u) << serverLog;
    ASSERT_EQ(reported.size(), 2u) << serverLog;
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(reached[i].substr(reached[i].rfind(' ') + 1), reported[i].substr(reported[i].rfind(' ') + 1)) << i;
    EXPECT_TRUE(linesWith(serverLog, "disagrees").empty()) << serverLog;
    EXPECT_EQ(linesWith(log[0], "exit-table dialog: Concede and Exit Table?").size() +
                  linesWith(log[0], "exit-table dialog: Exit Table?").size(),
              1u);
    EXPECT_EQ(linesWith(serverLog, "left table 5").size(), 1u) << serverLog;
    EXPECT_GE(linesWith(log[0], "CLobbyCtrl.JoinLobby: lobby shown").size(), 2u) << "back in the lobby";
}

} // namespace

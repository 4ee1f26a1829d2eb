// End to end: baize-devserver on a free loopback port and two headless clients (baize-drive
// --guest, local mode) that sit at table 5 and play a whole game with scripted strikes.
//
// The server's seed fixes the rack and the breaker, and a scripted strike has no aiming
// error, so every shot below ends where it ended when the strikes were chosen (offline, with
// the simulation library and the server's rack): each game ends in a few shots. Each drive's
// shots wait for its turn, so the processes need no common clock, and nothing here waits on a
// share of real time: the drives wait on messages, the test on lines in the logs. Each drive
// holds its quit until every drive at the table is done (--hold-quit), so no player leaves
// while another client still replays the last shot. Time-outs are a generous last resort and
// name what was waited for.
//
// What is checked, from the server's log and the drives' trace output:
//  - both clients report the same rest state after every shot (the server logs a fingerprint
//    of each report);
//  - the strikes come from the players the rules gave the turn to, in order;
//  - both clients post the same verdict lines (fouls, push-out, the winner);
//  - the game-over message reaches the server once, from the winner's client.
#include "support/ChildProcess.h"
#include "support/DriveLogLines.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The seed whose table 5 starts with rack 571 and seat 1 breaking.
constexpr const char* kSeed = "5";
// Last resorts: the processor time a watched program may spend in one wait (ChildProcess.h),
// far beyond what any takes; a loaded machine stretches the wall clock, not this.
constexpr int kWaitProcessorSeconds = 600;

using childprocess::closeInput;
using childprocess::linesWith;
using childprocess::Process;
using childprocess::readAll;
using childprocess::running;
using childprocess::spawn;
using childprocess::stop;
using childprocess::waitFor;
using childprocess::waitForText;

using drivelog::connOf;
using drivelog::verdicts;

class GameEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        gamePort = childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, work, kSeed, server);
        ASSERT_NE(gamePort, 0) << readAll(work / "server.log");
    }
    void TearDown() override {
        stop(server);
        for (auto& d : drives) stop(d);
    }

    Process startDrive(const std::string& name, const std::string& script, std::vector<std::string> extra = {},
                       bool traced = false) {
        const fs::path scriptFile = work / (name + ".script");
        std::ofstream(scriptFile) << script;
        std::vector<std::string> argv{BAIZE_DRIVE_PROGRAM, "--guest", "--hold-quit", "--script", scriptFile.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        names.push_back(name);
        std::vector<std::string> env{"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(gamePort),
                                     "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        // The client's own trace lines too: what it did with the messages it took.
        if (traced) env.push_back("BAIZE_TRACE=1");
        return spawn(argv, work / (name + ".log"), env, BAIZE_BUILD_DIR, true);
    }

    // Waits until the server's log holds `text`; fails the test naming what it waited for.
    void AwaitServer(const std::string& text, int times = 1) {
        // What the server logs, the drives' moves cause: the wait lasts while one of them moves.
        std::vector<Process*> movers;
        for (auto& d : drives) movers.push_back(&d);
        ASSERT_TRUE(waitForText(work / "server.log", text, kWaitProcessorSeconds, times, movers))
            << "the server did not log \"" << text << "\" while the drives moved\n"
            << tail(work / "server.log");
    }
    void AwaitDrive(std::size_t i, const std::string& text) {
        ASSERT_TRUE(waitForText(drives[i].output, text, kWaitProcessorSeconds, 1, &drives[i]))
            << "drive " << names[i] << " did not log \"" << text << "\""
            << (running(drives[i]) ? " within " + std::to_string(kWaitProcessorSeconds) + " s of its processor time"
                                   : " before it ended")
            << "\n"
            << tail(drives[i].output);
    }

    // Seat 0 sits first and hosts; seat 1 starts once the server has seated seat 0, so the
    // guests' clock-made ids differ and the host is known. `seat1Extra` are more options of
    // seat 1's drive.
    void Play(const std::string& seat0Script, const std::string& seat1Script, std::vector<std::string> seat1Extra = {},
              bool traced = false) {
        drives.push_back(startDrive("seat0", seat0Script, {}, traced));
        AwaitServer("sat at table 5 seat 0");
        drives.push_back(startDrive("seat1", seat1Script, std::move(seat1Extra), traced));
        Finish();
    }

    // As Play, the players going on with random legal shots (as the soak plays, from their
    // seeds) once their scripts are done, until the rack is over.
    void PlayOnAtRandom(const std::string& seat0Script, const std::string& seat1Script, int seed0, int seed1) {
        drives.push_back(startDrive("seat0", seat0Script, {"--soak-racks", "1", "--soak-seed", std::to_string(seed0)}));
        AwaitServer("sat at table 5 seat 0");
        drives.push_back(startDrive("seat1", seat1Script, {"--soak-racks", "1", "--soak-seed", std::to_string(seed1)}));
        Finish();
    }
    // The rack was won once, no message of an honest client was ignored, and both clients
    // agreed on every shot's rest state and verdict.
    void ExpectTheRackPlayedOutAlike() {
        ASSERT_EQ(linesWith(serverLog, "wins a rack at table 5").size(), 1u) << serverLog;
        EXPECT_EQ(linesWith(serverLog, "ignored").size(), 0u) << serverLog;
        ExpectAgreedRestStates(Strikers().size());
        EXPECT_EQ(verdicts(seat0Log), verdicts(seat1Log)) << "both clients judge every shot alike";
    }

    // Every drive ready to quit, then all let go together; each must end well.
    void Finish() {
        for (std::size_t i = 0; i < drives.size(); ++i) AwaitDrive(i, "held until standard input ends");
        for (auto& d : drives) closeInput(d);
        for (std::size_t i = 0; i < drives.size(); ++i)
            EXPECT_EQ(waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n" << tail(drives[i].output);
        ReadLogs();
    }

    void PlayTheEightBallRack(const std::string& seat1Window);
    void ExpectTheEightBallRackPlayedToItsEnd();

    void ReadLogs() {
        serverLog = readAll(work / "server.log");
        seat0Log = readAll(work / "seat0.log");
        seat1Log = readAll(work / "seat1.log");
        const auto sat0 = linesWith(serverLog, "sat at table 5 seat 0");
        const auto sat1 = linesWith(serverLog, "sat at table 5 seat 1");
        ASSERT_EQ(sat0.size(), 1u) << serverLog;
        ASSERT_EQ(sat1.size(), 1u) << serverLog;
        seat[0] = connOf(sat0[0]);
        seat[1] = connOf(sat1[0]);
    }

    static std::string tail(const fs::path& file) {
        const std::string all = readAll(file);
        return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
    }

    // Every shot's rest state was reported by both seats with one fingerprint, and relayed once.
    void ExpectAgreedRestStates(std::size_t shots) {
        std::map<std::string, std::map<std::string, std::string>> reports;  // rest state -> seat -> print
        for (const std::string& line : linesWith(serverLog, "reported by seat")) {
            const auto m = logmatch::search(line, "rest state ([0-9]+) at table 5 reported by seat ([01]): ([0-9a-f]+)");
            ASSERT_FALSE(m.empty()) << line;
            reports[m[1]][m[2]] = m[3];
        }
        EXPECT_EQ(reports.size(), shots) << serverLog;
        for (const auto& [index, bySeat] : reports) {
            ASSERT_EQ(bySeat.size(), 2u) << "rest state " << index << " was not reported by both players";
            EXPECT_EQ(bySeat.at("0"), bySeat.at("1")) << "the clients disagree on rest state " << index;
        }
        std::size_t relayed = 0;
        for (const std::string& line : linesWith(serverLog, " at table 5 relayed"))
            relayed += logmatch::found(line, "rest state [0-9]+ at table 5 relayed");
        EXPECT_EQ(relayed, shots) << "one rest state relayed per shot";
    }

    // The seats whose strikes the server relayed, in order.
    std::vector<int> Strikers() {
        std::vector<int> out;
        for (const std::string& line : linesWith(serverLog, "strike at table 5 relayed"))
            out.push_back(connOf(line) == seat[0] ? 0 : connOf(line) == seat[1] ? 1 : -1);
        return out;
    }

    void ExpectTheWinnersClientAloneReportedTheGame(int winSeat) {
        const auto received = linesWith(serverLog, "game over received");
        ASSERT_EQ(received.size(), 1u) << serverLog;
        EXPECT_EQ(connOf(received[0]), seat[winSeat]) << received[0];
        EXPECT_NE(received[0].find("seat " + std::to_string(winSeat) + " wins at table 5"), std::string::npos);
        const auto won = linesWith(serverLog, "wins a rack at table 5");
        ASSERT_EQ(won.size(), 1u);
        EXPECT_EQ(connOf(won[0]), seat[winSeat]);
        EXPECT_NE(won[0].find("match over"), std::string::npos) << won[0];
    }

    fs::path work;
    Process server;
    std::vector<Process> drives;
    std::vector<std::string> names;  // of the drives, in order
    int gamePort = 0;
    std::string serverLog, seat0Log, seat1Log;
    std::string seat[2];
};

// 8-ball, race to 1: seat 1 breaks and pots nothing; seat 0, on turn, sends the 8-ball down
// off the 15 on the open table and so loses the rack. Seat 1's client plays it at the size
// given, set before it joins: the window's size changes what is drawn, never where a ball
// comes to rest.
void GameEndToEnd::PlayTheEightBallRack(const std::string& seat1Window) {
    Play("1 join 5\n1 sit 0\n1 start\n"
              "1 strike -169.59 74.6 0 0 0\n"
              "1 quit\n",
              seat1Window +
                  "2 join 5\n2 sit 1\n2 start\n"
                  "2 strike 182.98 98 0 0 0\n"
                  "2 quit\n");
}

void GameEndToEnd::ExpectTheEightBallRackPlayedToItsEnd() {
    EXPECT_EQ(linesWith(serverLog, "game starts at table 5, rack 571, seat 1 breaks").size(), 1u) << serverLog;
    EXPECT_EQ(Strikers(), (std::vector<int>{1, 0}));
    ExpectAgreedRestStates(2);
    ExpectTheWinnersClientAloneReportedTheGame(1);

    const auto seen0 = verdicts(seat0Log), seen1 = verdicts(seat1Log);
    EXPECT_EQ(seen0, seen1) << "both clients judge every shot alike";
    ASSERT_FALSE(seen1.empty()) << seat1Log.substr(0, 4000);
    EXPECT_EQ(seen1.back().rfind("Game Over - ", 0), 0u) << seen1.back();
}

} // namespace

TEST_F(GameEndToEnd, EightBallRackPlayedToItsEnd) {
    PlayTheEightBallRack("");
    ExpectTheEightBallRackPlayedToItsEnd();
}

TEST_F(GameEndToEnd, AClientResizedBeforeItJoinsAgreesOnEveryRestState) {
    const fs::path picture = work / "seat1.png";
    PlayTheEightBallRack("1 resize 1920 1080\n2 png \"" + picture.string() + "\"\n");
    // The PNG header's width and height: the client did play at the new size.
    const std::string png = readAll(picture);
    ASSERT_GE(png.size(), 24u) << "no picture of seat 1's window";
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    EXPECT_EQ(be32(16), 1920u);
    EXPECT_EQ(be32(20), 1080u);
    ExpectTheEightBallRackPlayedToItsEnd();
}

// Seat 1, on the break, never shoots: its client's shot clock runs out (the drive runs its
// frames freely while nothing of its own waits), the time-up goes round, every client at the
// table (a watcher among them) posts the same foul, and seat 0 plays on with the ball in hand.
TEST_F(GameEndToEnd, ShotClockFoulSeenAlikeByBothPlayersAndAWatcherWithBallInHandForTheNewShooter) {
    drives.push_back(startDrive("seat0", "1 join 5\n1 sit 0\n1 start\n1 strike 0 10 0 0 0\n1 quit\n"));
    AwaitServer("sat at table 5 seat 0");
    drives.push_back(startDrive("watcher", "1 join 5\n1 quit\n"));
    AwaitServer("joined table 5 seat -1", 2);
    // The quit only keeps the breaker's drive alive after its shot clock ran out: it joins
    // the queue long after the clock's 51 s (3060 frames) and can never run.
    drives.push_back(startDrive("seat1", "1 join 5\n1 sit 1\n1 start\n5000 quit\n"));
    for (std::size_t i = 0; i < drives.size(); ++i) AwaitDrive(i, "ran out of Time");
    AwaitDrive(0, "strike at table 5 with the ball in hand played with the pointer");
    AwaitServer("strike at table 5 relayed");
    for (auto& d : drives) stop(d);
    ReadLogs();

    const auto timeUp = linesWith(serverLog, "time up at table 5 relayed");
    ASSERT_EQ(timeUp.size(), 1u) << serverLog;
    EXPECT_EQ(connOf(timeUp[0]), seat[1]) << "the shooter's own client reports its time-up";
    EXPECT_EQ(Strikers(), (std::vector<int>{0})) << "the breaker never struck; the new shooter did";
    std::vector<std::string> fouls[3];
    for (std::size_t i = 0; i < 3; ++i)
        for (const std::string& v : verdicts(readAll(drives[i].output)))
            if (v.find("ran out of Time") != std::string::npos) fouls[i].push_back(v);
    ASSERT_EQ(fouls[0].size(), 1u) << "seat 0 saw the foul once";
    EXPECT_EQ(fouls[1], fouls[0]) << "the watcher saw the same foul";
    EXPECT_EQ(fouls[2], fouls[0]) << "the breaker saw the same foul";
}

// Seat 1, on the break, sets a shot and holds it until its shot clock runs out; in the next
// frame, before the server's time-up can come back (a frame takes its input before what the
// network brought), it presses the close-up to strike. The strike does not leave: the server
// logs no refusal and no disagreement, the time-up passes the turn, and seat 0 plays on.
TEST_F(GameEndToEnd, AStrikePressedAsTheShotClockRunsOutStaysAndTheTimeUpStands) {
    drives.push_back(startDrive("seat0", "1 join 5\n1 sit 0\n1 start\n1 strike 0 10 0 0 0\n1 quit\n"));
    AwaitServer("sat at table 5 seat 0");
    // The wait runs the frames freely (nothing of the others is awaited) to near the clock's
    // 51 s (3060 frames from the start); the hear then takes the frame its time-up left in.
    drives.push_back(startDrive("seat1", "1 join 5\n1 sit 1\n1 start\n1 aim 0 10\n1 wait 2880\n"
                                         "1 hear \"the shot clock ran out\"\n1 press closeUp\n5000 quit\n"));
    AwaitDrive(1, "press on closeUp");
    AwaitDrive(0, "strike at table 5 with the ball in hand played with the pointer");
    AwaitServer("strike at table 5 relayed");
    for (auto& d : drives) stop(d);
    ReadLogs();

    // The staging: the clock ran out after the wait, and the press went in the first frame
    // after the one it ran out in.
    const auto waited = logmatch::search(seat1Log, "line 5 \\(frame 1\\) ran at frame ([0-9]+): waited");
    const auto heard = logmatch::search(seat1Log, "line 6 \\(frame 1\\) ran at frame ([0-9]+): heard");
    const auto pressed = logmatch::search(seat1Log, "line 7 \\(frame 1\\) ran at frame ([0-9]+): press on closeUp");
    ASSERT_FALSE(heard.empty()) << tail(work / "seat1.log");
    ASSERT_FALSE(pressed.empty()) << tail(work / "seat1.log");
    ASSERT_FALSE(waited.empty()) << tail(work / "seat1.log");
    EXPECT_LT(std::stoi(waited[1]), std::stoi(heard[1])) << "the clock ran out before the wait ended";
    EXPECT_EQ(heard[1], pressed[1]) << "the press did not follow the clock's run-out at once";

    EXPECT_EQ(linesWith(serverLog, "ignored").size(), 0u) << serverLog;
    EXPECT_EQ(linesWith(serverLog, "disagrees").size(), 0u) << serverLog;
    const auto timeUp = linesWith(serverLog, "time up at table 5 relayed");
    ASSERT_EQ(timeUp.size(), 1u) << serverLog;
    EXPECT_EQ(connOf(timeUp[0]), seat[1]);
    EXPECT_EQ(Strikers(), (std::vector<int>{0})) << "the time-up gave seat 0 the shot, and seat 0 played it";
}

// 9-ball, race to 1, set up by the host: seat 1 breaks and pots nothing; seat 0 pushes out;
// seat 1 hands the shot back; seat 0 plays the 1 and drops the 9 to win.
TEST_F(GameEndToEnd, NineBallRackWithAPushOutPlayedToItsEnd) {
    Play("1 join 5\n1 setup 1 1 0\n1 sit 0\n1 start\n"
         "1 answer yes\n"                  // Play Push Shot?
         "1 strike 192.04 19.4 0 0 0\n"    // the push
         "1 strike 149.65 86.9 0 0 0\n"
         "1 quit\n",
         "1 join 5\n1 sit 1\n1 start\n"
         "1 strike 178.57 76.9 0 0 0\n"
         "1 answer yes\n"                  // Put Opponent In Play?
         "1 quit\n");
    EXPECT_EQ(linesWith(serverLog, "set up: game type 1, race to 1").size(), 1u) << serverLog;
    EXPECT_EQ(linesWith(serverLog, "game starts at table 5, rack 571, seat 1 breaks").size(), 1u);
    EXPECT_EQ(Strikers(), (std::vector<int>{1, 0, 0}));
    ExpectAgreedRestStates(3);
    const auto push = linesWith(serverLog, "push shot at table 5 relayed");
    ASSERT_EQ(push.size(), 1u) << serverLog;
    EXPECT_EQ(connOf(push[0]), seat[0]);
    const auto turn = linesWith(serverLog, "player turn at table 5 relayed");
    ASSERT_EQ(turn.size(), 1u) << serverLog;
    EXPECT_EQ(connOf(turn[0]), seat[1]);
    ExpectTheWinnersClientAloneReportedTheGame(0);

    const auto seen0 = verdicts(seat0Log), seen1 = verdicts(seat1Log);
    EXPECT_EQ(seen0, seen1) << "both clients judge every shot alike";
    EXPECT_EQ(std::count(seen0.begin(), seen0.end(), "Push Shot called"), 1);
    ASSERT_FALSE(seen0.empty()) << seat0Log.substr(0, 4000);
    EXPECT_EQ(seen0.back().rfind("Game Over - ", 0), 0u) << seen0.back();
}

// The push-out rack above, where seat 1's script strikes right after handing the shot back:
// that strike waits, as the player would, for the turn the answer gave away to come back,
// after seat 0 has played on from the push (a soft shot at the 1 that drops the 7) and then
// missed. Both then play random legal shots until the rack is over.
TEST_F(GameEndToEnd, AStrikeAfterHandingThePushBackWaitsForTheTurnAndTheRackPlaysToItsEnd) {
    PlayOnAtRandom("1 join 5\n1 setup 1 1 0\n1 sit 0\n1 start\n"
                   "1 answer yes\n"                // Play Push Shot?
                   "1 strike 192.04 19.4 0 0 0\n"  // the push
                   "1 strike 149.65 30 0 0 0\n",   // the 1, soft
                   "1 join 5\n1 sit 1\n1 start\n"
                   "1 strike 178.57 76.9 0 0 0\n"
                   "1 answer yes\n"                // Put Opponent In Play?
                   "1 strike 90 40 0 0 0\n",
                   1, 2);

    EXPECT_EQ(linesWith(serverLog, "game starts at table 5, rack 571, seat 1 breaks").size(), 1u) << serverLog;
    const std::vector<int> strikers = Strikers();
    ASSERT_GE(strikers.size(), 5u) << serverLog;
    EXPECT_EQ(std::vector<int>(strikers.begin(), strikers.begin() + 4), (std::vector<int>{1, 0, 0, 0})) << serverLog;
    EXPECT_NE(std::find(strikers.begin() + 4, strikers.end(), 1), strikers.end()) << "seat 1 never struck again";
    // Seat 1's scripted strike ran once its turn had come back, frames after its answer, and left.
    EXPECT_EQ(linesWith(seat1Log, "the strike failed").size(), 0u) << tail(work / "seat1.log");
    const auto answered = logmatch::search(seat1Log, "line 5 \\(frame 1\\) ran at frame ([0-9]+): \"Put Opponent In Play\\?\" answered");
    const auto struck = logmatch::search(seat1Log, "line 6 \\(frame 1\\) ran at frame ([0-9]+): strike at table 5 played");
    ASSERT_FALSE(answered.empty()) << tail(work / "seat1.log");
    ASSERT_FALSE(struck.empty()) << tail(work / "seat1.log");
    EXPECT_GT(std::stoll(struck[1]), std::stoll(answered[1]));
    EXPECT_EQ(linesWith(seat1Log, "Drive.strike: line 6: strike at table 5 sent").size(), 1u) << tail(work / "seat1.log");
    ExpectTheRackPlayedOutAlike();
    const auto won = linesWith(serverLog, "wins a rack at table 5");
    ASSERT_FALSE(won.empty());
    EXPECT_NE(won[0].find("match over"), std::string::npos) << won[0];
    const auto seen0 = verdicts(seat0Log);
    ASSERT_FALSE(seen0.empty());
    EXPECT_EQ(seen0.back().rfind("Game Over - ", 0), 0u) << seen0.back();
}

// The push-out rack above, where seat 0's push rolls the cue ball into the top middle
// pocket's mouth, where it stops hanging a little past the cushion line. Seat 1 hands the shot
// back, and seat 0 strikes the cue ball out of the mouth, away from the cushion: the close-up
// lifts the tip asked (the centre) to the lowest the cue over the cushion allows, 0.7337, and
// the strike leaves with it. Both then play random legal shots until the rack is over.
TEST_F(GameEndToEnd, ACueBallHangingInAMiddlePocketsMouthIsStruckOutWithTheTipTheCloseUpForces) {
    PlayOnAtRandom("1 join 5\n1 setup 1 1 0\n1 sit 0\n1 start\n"
                   "1 answer yes\n"                 // Play Push Shot?
                   "1 strike -115.1 4.802 0 0 0\n"  // the push, into the mouth
                   "1 strike 90 30 0 0 0\n",        // out of it, straight down the table
                   "1 join 5\n1 sit 1\n1 start\n"
                   "1 strike 178.57 76.9 0 0 0\n"
                   "1 answer yes\n",                // Put Opponent In Play?
                   3, 4);

    const std::vector<int> strikers = Strikers();
    ASSERT_GE(strikers.size(), 3u) << serverLog;
    EXPECT_EQ(std::vector<int>(strikers.begin(), strikers.begin() + 3), (std::vector<int>{1, 0, 0})) << serverLog;
    // Where the push left the cue ball: past the top cushion line (y 109.7), beside the pocket.
    const auto lie = logmatch::search(seat0Log, "line 7 \\(frame 1\\) ran at frame [0-9]+: balls on the table "
                                                "\\(number:x,y\\): 0:([0-9.]+),([0-9.]+) ");
    ASSERT_FALSE(lie.empty()) << tail(work / "seat0.log");
    EXPECT_NEAR(std::stod(lie[1]), 1299.4, 5) << lie[0];
    EXPECT_LT(std::stod(lie[2]), 109.7) << lie[0];
    EXPECT_GT(std::stod(lie[2]), 34.3 + 31) << lie[0];
    EXPECT_EQ(linesWith(seat0Log, "Drive.strike: line 7: strike at table 5 sent at frame").size(), 1u)
        << tail(work / "seat0.log");
    EXPECT_EQ(linesWith(seat0Log, "the tip lifted to 0.73366644 by the close-up").size(), 1u) << tail(work / "seat0.log");
    EXPECT_EQ(linesWith(seat0Log, "the strike failed").size(), 0u) << tail(work / "seat0.log");
    ExpectTheRackPlayedOutAlike();
}

// A won rack offers no shot until the server's game over. The 9-ball rack above, in a race to
// 2, the players going on with random legal shots (as the soak plays) once their scripts are
// done: seat 0's script ends with the strike that wins, so from that rest state on its client
// alone chooses whether to shoot. It must wait for the game over and the next rack; a strike
// sent in the won rack is refused by the server ("the rack is won"), or, when it arrives after
// the server racked the next rack, judged there as a strike out of turn ("disagrees with the
// server's rules"). Seat 1 hears the rack end before it plays at random: after its answer the
// turn is seat 0's only once the server has relayed it.
TEST_F(GameEndToEnd, NoStrikeLeavesInAWonRackAndTheNextRackIsRacked) {
    const std::vector<std::string> soak0{"--soak-racks", "1", "--soak-seed", "1"};
    const std::vector<std::string> soak1{"--soak-racks", "1", "--soak-seed", "2"};
    // A race above 1 is set once both sit (a longer race asks the player before he sits), and
    // seat 1 presses Start once it is set, as the soak's players do.
    drives.push_back(startDrive("seat0",
                                "1 join 5\n1 sit 0\n1 hear \"- seat one sat\"\n1 setup 1 2 0\n"
                                "1 say \"race set\"\n1 start\n"
                                "1 answer yes\n"                 // Play Push Shot?
                                "1 strike 192.04 19.4 0 0 0\n"   // the push
                                "1 strike 149.65 86.9 0 0 0\n",  // the 9, to win
                                soak0));
    AwaitServer("sat at table 5 seat 0");
    drives.push_back(startDrive("seat1",
                                "1 join 5\n1 sit 1\n1 say \"seat one sat\"\n1 hear \"- race set\"\n1 start\n"
                                "1 strike 178.57 76.9 0 0 0\n"
                                "1 answer yes\n"  // Put Opponent In Play?
                                "1 hear \"Wins rack 1 (Race To 2)\"\n",
                                soak1));
    // With the first rack over both have played their one rack, and leave in the next.
    Finish();

    EXPECT_EQ(linesWith(serverLog, "set up: game type 1, race to 2").size(), 1u) << serverLog;
    EXPECT_EQ(linesWith(serverLog, "game starts at table 5, rack 571, seat 1 breaks").size(), 1u) << serverLog;
    // The first rack's end; the players' leaving may end the match after it.
    const auto won = linesWith(serverLog, "wins a rack at table 5");
    ASSERT_FALSE(won.empty()) << serverLog;
    EXPECT_EQ(connOf(won[0]), seat[0]);
    EXPECT_EQ(won[0].find("match over"), std::string::npos) << "the match goes on: " << won[0];
    EXPECT_EQ(linesWith(serverLog, "ignored: the rack is won").size(), 0u) << serverLog;
    EXPECT_EQ(linesWith(serverLog, "disagrees with the server").size(), 0u) << serverLog;
    EXPECT_EQ(Strikers(), (std::vector<int>{1, 0, 0})) << "a strike after the rack was won";
    // Unloaded, the game over may come back before a strike begun in the won rack is through,
    // so the strike is seen where it begins: the winner's random shots start once his script
    // is done, and none was offered before his one rack was over.
    EXPECT_NE(seat0Log.find("all 1 racks played: 0 strikes"), std::string::npos)
        << "a shot was offered in the won rack\n" << tail(work / "seat0.log");
    ExpectAgreedRestStates(3);
    // Both clients took the game over of a match that goes on.
    for (const std::string* log : {&seat0Log, &seat1Log}) {
        const auto seen = verdicts(*log);
        const auto firstRack = [](const std::string& v) {
            return v.find(" Wins rack 1 (Race To 2)") != std::string::npos;
        };
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), firstRack)) << log->substr(0, 4000);
    }
}

// Seat 1 aims its break with the pointer and sets the shot, waits, then gives that shot up and
// plays another: seat 0's client shows the cue turning to the relayed angle, then hiding on
// the cancel, then replays the strike to the same rest state. The rack then ends as the 8-ball
// rack above does.
TEST_F(GameEndToEnd, AnAimedShotIsSeenByTheOpponentCancelledThenStruck) {
    Play("1 join 5\n1 sit 0\n1 start\n"
         "1 strike -169.59 74.6 0 0 0\n"
         "1 quit\n",
         "2 join 5\n2 sit 1\n2 start\n"
         "2 aim 45 50\n"       // the cue lies behind the ball, at -135 degrees
         "2 wait 120\n"
         "2 strike 182.98 98 0 0 0\n"
         "2 quit\n",
         {}, true);
    const std::size_t cue = seat0Log.find("ServerUpdate Cue");
    const std::size_t turned = seat0Log.find("toward 225 degrees", cue);
    const std::size_t cancelled = seat0Log.find("was cancelled: the cue hides", turned);
    const std::size_t struck = seat0Log.find("strike at table 5", cancelled);
    ASSERT_NE(cue, std::string::npos) << "seat 0 took no cue message";
    ASSERT_NE(turned, std::string::npos) << "seat 0's cue did not turn to seat 1's aim";
    ASSERT_NE(cancelled, std::string::npos) << "seat 0 did not hide the cue on the cancel";
    EXPECT_NE(struck, std::string::npos) << "seat 0 played after the cancelled shot";
    EXPECT_EQ(seat1Log.find("toward 225 degrees"), std::string::npos) << "the server sends the cue to the others only";
    ExpectTheEightBallRackPlayedToItsEnd();
}

// Every shot's aim reaches the opponent, not the break's alone: seat 1 breaks; seat 0 sets its
// shot and waits before playing it, and so does seat 1 on the third shot. Each opponent's client
// shows the cue turning to the aim it was sent (the cue lies opposite the shot's direction) and
// hiding when the aimed shot is given up for the strike. Seat 0, with the ball in hand that
// third shot gives, then drops the cue ball on the 8, which its client refuses with a line, and
// resizes the window while the line shows.
TEST_F(GameEndToEnd, TheOpponentSeesTheAimOfTheSecondAndOfALaterShot) {
    const fs::path picture = work / "seat0-refused-1280x720.png";
    // Each shot ends on its striker's own report, however slowly a busy machine runs his client:
    // the next shooter's aim then reaches a client that has judged the shot before it.
    stop(server);
    // The new server's log starts empty: its port is read from it.
    fs::remove(work / "server.log");
    gamePort = childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, work, kSeed, server, true, {"--rest-grace", "0"});
    ASSERT_NE(gamePort, 0) << readAll(work / "server.log");
    // A drive at `hold` waits on its standard input between frames, a shot rolling or not: each
    // holds only once its client has judged the third shot (the foul that gives seat 0 ball in
    // hand), so neither plays a shot out at the pace of that wait.
    drives.push_back(startDrive("seat0",
                                "1 join 5\n1 sit 0\n1 start\n"
                                "1 aim 100 10\n"  // the cue at 280 degrees
                                "1 wait 120\n"
                                "1 strike 100 10 0 0 0\n"
                                "1 hear \"Guest2 has fouled! - Ball In Hand\"\n"  // the third shot judged
                                "1 placeon 8\n1 window 1280 720\n1 layout refused\n1 read TableInfoTextSub\n"
                                "1 snap \"" + picture.string() + "\"\n1 wait 2\n1 window 950 700\n"
                                "1 hold\n",  // at the table until the test has seen the third shot
                                {}, true));
    AwaitServer("sat at table 5 seat 0");
    drives.push_back(startDrive("seat1",
                                "2 join 5\n2 sit 1\n2 start\n"
                                "2 strike 182.98 98 0 0 0\n"
                                "2 aim 300 10\n"  // the cue at 120 degrees
                                "2 wait 120\n"
                                "2 strike 300 10 0 0 0\n"
                                "2 hear \"Guest2 has fouled! - Ball In Hand\"\n"
                                "2 hold\n",
                                {}, true));
    // Both clients report the third shot's rest only after its strike, which came after its aim.
    AwaitServer("rest state 3 at table 5 relayed");
    AwaitDrive(0, "line 14 (frame 1) ran at frame");  // the window back at 950x700
    for (auto& d : drives) stop(d);
    ReadLogs();
    EXPECT_EQ(Strikers(), (std::vector<int>{1, 0, 1})) << serverLog;
    // The refusal's line still showed in the window resized under it.
    EXPECT_TRUE(logmatch::found(seat0Log, "line 8: the place was refused at frame")) << tail(work / "seat0.log");
    EXPECT_TRUE(logmatch::found(seat0Log, "read TableInfoTextSub: Cue-Ball cannot be placed there\\."))
        << tail(work / "seat0.log");
    EXPECT_TRUE(fs::exists(picture));
    struct Case {
        const char* shot;
        const std::string* opponentLog;
        const char* degrees;
    };
    for (const Case& c : {Case{"the second", &seat1Log, "280"}, Case{"the third", &seat0Log, "120"}}) {
        SCOPED_TRACE(c.shot);
        const std::size_t turned = c.opponentLog->find(std::string("toward ") + c.degrees + " degrees");
        ASSERT_NE(turned, std::string::npos) << "the opponent's cue did not turn to the shot's aim\n"
                                             << c.opponentLog->substr(0, 4000);
        EXPECT_NE(c.opponentLog->find("was cancelled: the cue hides", turned), std::string::npos)
            << "the aimed shot given up for the strike";
    }
}

// 8-ball with call shots, race to 1: seat 1 breaks (no call on the break); seat 0 sets its
// shot, presses pocket 0's marker and strikes; both clients read the called pocket from the
// relayed strike (seat 1's cue idle meanwhile) and judge the rack alike.
TEST_F(GameEndToEnd, ACalledPocketIsJudgedAlikeByBothClients) {
    Play("1 join 5\n1 setup 0 1 1\n1 sit 0\n1 start\n"
         "1 strike -169.59 74.6 0 0 0 0\n"
         "1 quit\n",
         "2 join 5\n2 sit 1\n2 start\n"
         "2 strike 182.98 98 0 0 0\n"
         "2 quit\n",
         {}, true);
    EXPECT_EQ(linesWith(serverLog, "set up: game type 0, race to 1").size(), 1u) << serverLog;
    const auto calls0 = linesWith(seat0Log, "the strike calls pocket"), calls1 = linesWith(seat1Log, "the strike calls pocket");
    ASSERT_EQ(calls0.size(), 2u) << "every strike carries a call";
    ASSERT_EQ(calls1.size(), 2u);
    for (const auto* calls : {&calls0, &calls1}) {
        EXPECT_NE((*calls)[0].find("pocket -1"), std::string::npos) << "the break calls nothing: " << (*calls)[0];
        EXPECT_NE((*calls)[1].find("pocket 0"), std::string::npos) << (*calls)[1];
    }
    EXPECT_EQ(Strikers(), (std::vector<int>{1, 0}));
    ExpectAgreedRestStates(2);
    const auto seen0 = verdicts(seat0Log), seen1 = verdicts(seat1Log);
    EXPECT_EQ(seen0, seen1) << "both clients judge every shot alike";
    ASSERT_FALSE(seen1.empty());
    EXPECT_EQ(seen1.back().rfind("Game Over - ", 0), 0u) << seen1.back();
}

// A third player stays in the lobby: his table list shows the two players sit at table 5 (by
// the names the server gave the guests in the order they came), his client hears their Start
// presses, and his player list shows the winner's new rating when
// the game is over.
TEST_F(GameEndToEnd, APlayerInTheLobbySeesTwoOthersSitStartAndFinishAGame) {
    drives.push_back(startDrive("lobby", "1 hear \"table 6: Guest2 | Guest3\"\n"
                                         "1 hear \"message_id: 168\"\n"
                                         "1 hear \"|R| 1210\"\n"));
    AwaitServer("logged in as");
    drives.push_back(startDrive("seat0", "1 join 5\n1 sit 0\n1 start\n1 strike -169.59 74.6 0 0 0\n1 quit\n"));
    AwaitServer("sat at table 5 seat 0");
    drives.push_back(startDrive("seat1", "2 join 5\n2 sit 1\n2 start\n2 strike 182.98 98 0 0 0\n2 quit\n"));
    for (std::size_t i : {1u, 2u}) AwaitDrive(i, "held until standard input ends");
    for (std::size_t i : {1u, 2u}) closeInput(drives[i]);
    for (std::size_t i = 0; i < drives.size(); ++i)
        EXPECT_EQ(waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n" << tail(drives[i].output);
    ReadLogs();
    EXPECT_EQ(linesWith(serverLog, "game starts at table 5").size(), 1u) << serverLog;
    ExpectTheWinnersClientAloneReportedTheGame(1);
    const std::string lobbyLog = readAll(drives[0].output);
    EXPECT_EQ(linesWith(lobbyLog, "heard").size(), 3u) << lobbyLog.substr(0, 4000);
    EXPECT_TRUE(linesWith(lobbyLog, "joined table").empty()) << "the lobby's player never left the lobby";
}

// Chat typed into the input line reaches the speaker's audience: the lobby's players for a
// line said in the lobby, the table's players and watchers for a line said at a table.
TEST_F(GameEndToEnd, ChatReachesTheLobbyOrTheSpeakersTableOnly) {
    const bool traced = true;
    // A line said at a table waits for the join to show ("Joined table 6": table index 5).
    drives.push_back(startDrive("lobbyB", "1 hear \"- lobby hello\"\n1 say \"lobby reply\"\n1 hear \"- lobby reply\"\n",
                                {}, traced));
    AwaitServer("logged in as");
    drives.push_back(startDrive("tableC", "1 join 5\n1 hear \"Joined table 6\"\n1 say \"table talk\"\n1 hear \"- table talk\"\n1 hear \"- table again\"\n",
                                {}, traced));
    AwaitDrive(1, "- table talk");
    // Said as a script names the widgets: a press on the input line, the text, the Enter key.
    drives.push_back(startDrive("lobbyA", "1 press sendEdit\n1 type \"lobby hello\\n\"\n1 hear \"- lobby reply\"\n", {}, traced));
    AwaitDrive(2, "- lobby reply");
    // A second line at the table: once its speaker's table mate has it, he has had everything
    // the server sent him before it.
    drives.push_back(startDrive("tableD", "1 join 5\n1 hear \"Joined table 6\"\n1 say \"table again\"\n1 hear \"- table again\"\n", {}, traced));
    for (std::size_t i = 0; i < drives.size(); ++i)
        EXPECT_EQ(waitFor(drives[i], kWaitProcessorSeconds), 0) << "drive " << names[i] << "\n" << tail(drives[i].output);
    const std::string lobbyA = readAll(drives[2].output), lobbyB = readAll(drives[0].output),
                      tableC = readAll(drives[1].output);
    EXPECT_NE(lobbyB.find("- lobby hello"), std::string::npos);
    EXPECT_EQ(lobbyB.find("table talk"), std::string::npos) << "table chat stays at its table";
    EXPECT_EQ(lobbyA.find("table again"), std::string::npos);
    EXPECT_EQ(tableC.find("lobby hello"), std::string::npos) << "lobby chat stays in the lobby";
    EXPECT_EQ(tableC.find("lobby reply"), std::string::npos);
}

#pragma once
// RulesFixture: one table as the rules see it, without a running client. The program holds
// a shared controller (chat history) and, set through the table screen's context, the table
// registry with its rules controller, the protocol object over an in-memory connection that
// records every message sent, and a table screen whose play controller is headless (16 balls,
// no table layer unless a test adds one) with a cue and the aiming input.
//
// A test seats the local player, sets up a rack of the game, lays out a shot's rest state
// (what went down, into which pocket, first, cushions, first contact) and judges it:
//
//     startRack(CRulesCtrl::GAME_9BALL, /*localSeat=*/0);
//     pot(9); contact(1);
//     judge();
//     EXPECT_EQ(gameOvers(), (std::vector<GameOver>{{kTable, 0, 0, 1}}));
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "support/TraceCapture.h"
#include "support/rules_cases.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Ball;
class CTable;
class Console;
class TableViewCtrl;
class MemoryLink;
class MySocket;
class RulesCommon;
struct TableContext;

namespace rulestest {

// A chat line as "text|colour", and a game-over message's fields: as the shared cases write them.
using rulecases::ChatLine;
using rulecases::GameOver;

// One message the client sent: its id and its int32 fields after the code.
struct Sent {
    std::int32_t id;
    std::vector<std::int32_t> ints;
    bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sent& s);

class RulesFixture : public ::testing::Test {
protected:
    static constexpr int kTable = 3;
    // Where ball i rests when a rack starts: a loose grid clear of both re-spot lines.
    static double HomeX(int i);
    static double HomeY(int i);

    void SetUp() override;
    void TearDown() override;

    // Seats the local player (0, 1, or -1 to watch) at kTable, names the seats "Ann" and
    // "Bob" unless names are absent, starts the game (or makes it a practice table) with seat
    // 0 to shoot when turn1P, and racks the game: every ball of the game on the table at
    // its home, the rest taken out, the rules' ReRack.
    void startRack(int gameType, int localSeat, bool turn1P = true, bool practice = false, bool names = true);

    // -- the rest state of one shot ------------------------------------------------------------
    // Clears what the last shot left on the balls (first-drop flags, cushion counts,
    // pockets) and the first contact (-1), as a new strike does. Done by judge too.
    void newShot();
    // Ball i went down into pocket `pocket` (first: it dropped first).
    void pot(int i, int pocket = 0, bool first = false);
    // Ball i touched a cushion after the first contact.
    void cushion(int i = 0);
    void contact(int ballNumber);
    // The balls message's own values, as the sender's rules had them.
    void nextBall(int n);
    void p1Spots(int v);
    // Judges the laid-out shot (practice when the table is a practice table), then starts a
    // new shot.
    void judge();

    // -- what the client did -------------------------------------------------------------------
    std::vector<ChatLine> chat() const;
    void clearChat();
    std::vector<Sent> sent();             // since the last call
    std::vector<GameOver> gameOvers();    // game-over messages among sent(), consumed
    // The notice dialog's text, "" when none is open.
    std::string notice() const;

    // The program's table-screen context: the local player, the shell, the table screen and
    // the registry are set and read through it.
    static TableContext& ctx();
    CRulesCtrl& rulesCtrl() const;
    RulesCommon& rules() const;
    CTable& table() const;
    Console& console() const;
    TableViewCtrl& tableView() const;
    Ball& ball(int i) const;
    bool ballInHand() const;
    bool onTable(int i) const;

    // What every client at the table makes of one shot, judged as the client of localSeat
    // (0, 1, or -1 for a watcher): a fresh rack, layout() lays the shot out, judge().
    struct Verdict {
        std::vector<ChatLine> chat;
        bool turn1P = true;          // the table record's turn afterwards
        std::vector<GameOver> reports;
        bool ballInHand = false;
        std::string notice;
    };
    template <class Layout>
    Verdict judgeAs(int gameType, int localSeat, Layout layout, bool turn1P = true) {
        startRack(gameType, localSeat, turn1P);
        layout();
        judge();
        return {chat(), table().bTurn1P, gameOvers(), ballInHand(), notice()};
    }

    TraceCapture traces;  // keeps the run quiet; tests read it
    std::shared_ptr<MemoryLink> link;
    std::shared_ptr<MySocket> socket;
    bool practice_ = false;
    std::size_t chatStart_ = 0;
};

}  // namespace rulestest

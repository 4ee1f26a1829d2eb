#pragma once
// JudgementFixture: one rack judged by the rules library alone, on a headless table. A test
// starts a rack of a game, lays out a shot's rest state as a relayed rest state leaves it
// (what went down, into which pocket, first, cushions, first contact) and judges it:
//
//     startRack(rules::kNineBall);
//     pot(9, 0, true); contact(1);
//     const rules::Verdict v = judge();
//     EXPECT_EQ(v.winnerSeat, 0);
#include "rules/Judgement.h"
#include "sim/Ball.h"
#include "sim/HeadlessTable.h"
#include "support/rules_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace judgementtest {

class JudgementFixture : public ::testing::Test {
protected:
    // Every ball of the game at its home (rulecases::HomeX/HomeY), the others off the table;
    // a fresh rack with seat 0 to break when turn1P.
    void startRack(int game, bool turn1P = true, bool practice = false) {
        Console& con = table.console;
        const int last = rules::LastBall(game);
        con.ball_count = Console::kMaxBalls;
        for (int i = 0; i < Console::kMaxBalls; ++i)
            ball(i).Init(rulecases::HomeX(i), rulecases::HomeY(i), 0, i, i <= last ? Ball::Flg_BALL_ACTIVE : Ball::Flg_BALL_POTTED);
        state = rules::NewRack(game, turn1P);
        facts = rules::ShotFacts{};
        facts.practice = practice;
        newShot();
    }

    // What a new strike clears: first-drop flags, cushion counts, the first contact.
    void newShot() {
        for (int i = 0; i < Console::kMaxBalls; ++i) {
            ball(i).m_flags &= ~Ball::Flg_BALL_POTTED_FIRST;
            ball(i).m_hitCushion = 0;
        }
        table.console.m_dominoHit1st = -1;
    }
    void pot(int i, int pocket = 0, bool first = false) {
        ball(i).m_flags = Ball::Flg_BALL_POTTED | (first ? Ball::Flg_BALL_POTTED_FIRST : 0);
        ball(i).m_InsidePocketIdx = pocket;
    }
    // The balls in order, the first one dropped first.
    void potAll(const std::vector<int>& balls, int pocket = 0) {
        bool first = true;
        for (int b : balls) {
            pot(b, pocket, first);
            first = false;
        }
    }
    void cushion(int i = 0) { ++ball(i).m_hitCushion; }
    void contact(int ballNumber) { table.console.m_dominoHit1st = ballNumber; }

    rules::Verdict judge() {
        const rules::Verdict v = rules::Judge(state, table.console, facts);
        newShot();
        return v;
    }

    // The lines as a client shows them, with the seats named "Ann" (0) and "Bob" (1).
    static std::vector<rulecases::ChatLine> shown(const std::vector<rules::Line>& lines) {
        std::vector<rulecases::ChatLine> out;
        for (const rules::Line& l : lines) out.push_back(rules::LineText(l, l.seat == 1 ? "Bob" : "Ann") + "|994400");
        return out;
    }

    Ball& ball(int i) { return *table.console.ball(i); }
    bool onTable(int i) { return (ball(i).m_flags & Ball::Flg_BALL_ACTIVE) != 0; }

    HeadlessTable table;
    rules::RackState state;
    rules::ShotFacts facts;
};

}  // namespace judgementtest

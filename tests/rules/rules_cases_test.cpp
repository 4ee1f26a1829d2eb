// The whole client's rules cases (tests/support/rules_cases.h) judged by the library alone:
// the lines, the turn as the clients that did not report a won rack show it, the winner and
// the run-out, the groups, ball in hand, the re-spots and 9-ball's questions.
#include "judgement_fixture.h"

#include "sim/Console.h"

#include <algorithm>

using namespace judgementtest;
using namespace rulecases;

namespace {

bool contains(const std::vector<ChatLine>& lines, const ChatLine& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The won rack as the verdict tells it, in the game-over message's shape.
std::optional<GameOver> reported(const rules::Verdict& v) {
    if (!v.winnerSeat) return std::nullopt;
    return GameOver{3, *v.winnerSeat, 0, v.runout ? 1 : 0};
}

class RulesCases : public JudgementFixture {
protected:
    // The lowest-ball games' shot: the break or a later shot, the rest report's next ball, the
    // pots (the first dropped first), a cushion by ball `cushionBall`, the first contact.
    void layOut(bool isBreak, int next, const std::vector<int>& pots, bool withCushion, int cushionBall, int first) {
        if (!isBreak) state.breakShot = false;
        state.nextBall = next;
        potAll(pots);
        if (withCushion) cushion(cushionBall);
        contact(first);
    }
    // What every client concludes, whatever the game.
    void expectVerdict(const rules::Verdict& v, const std::vector<ChatLine>& chat, bool annKeepsTurn,
                       const std::optional<GameOver>& report) {
        EXPECT_EQ(shown(v.lines), chat);
        EXPECT_EQ(state.turn1P, annKeepsTurn);
        EXPECT_EQ(v.turnPasses, !annKeepsTurn);
        EXPECT_EQ(reported(v), report);
        EXPECT_EQ(v.fouled, contains(chat, kAnnFouls));
        EXPECT_EQ(state.inHand, v.fouled);
        EXPECT_FALSE(state.breakShot);
    }
};

}  // namespace

TEST_F(RulesCases, EightBall) {
    for (const eight::Shot& s : eight::kShots) {
        SCOPED_TRACE(s.name);
        startRack(rules::kEightBall);
        if (!s.isBreak) state.breakShot = false;
        for (int b : s.earlier) pot(b);
        rules::MarkPottedBallsRecorded(state, table.console);
        newShot();
        state.p1Spots = s.groups;
        if (s.called) {
            facts.callShots = true;
            facts.calledPocket = *s.called;
        }
        potAll(s.pots, 4);
        if (s.cushion) cushion(0);
        contact(s.contact);

        const rules::Verdict v = judge();
        expectVerdict(v, s.chat, s.annKeepsTurn, s.report);
        EXPECT_EQ(state.p1Spots, s.groupsAfter);
        EXPECT_EQ(v.question, rules::Verdict::kNone);
    }
}

TEST_F(RulesCases, NineBall) {
    for (const nine::Shot& s : nine::kShots) {
        SCOPED_TRACE(s.name);
        startRack(rules::kNineBall);
        state.pushShot = s.push;
        layOut(s.isBreak, s.next, s.pots, s.cushion, 1, s.contact);

        const rules::Verdict v = judge();
        expectVerdict(v, s.chat, s.annKeepsTurn, s.report);
        EXPECT_EQ(rules::QuestionText(v.question), s.question);
        const bool ninePotted = std::find(s.pots.begin(), s.pots.end(), 9) != s.pots.end();
        EXPECT_EQ(onTable(9), s.nineBack || !ninePotted);
        EXPECT_EQ(v.keyBallRespotted, s.nineBack);
        if (s.nineBack) {
            EXPECT_NEAR(ball(9).m_P.x, kKeySpotX, 1e-9);
            EXPECT_DOUBLE_EQ(ball(9).m_P.y, 720);
        }
        EXPECT_FALSE(state.pushShot);
    }
}

TEST_F(RulesCases, SixAndFifteenBall) {
    for (const rotation::Shot& s : rotation::kShots) {
        SCOPED_TRACE(s.name);
        const int key = rules::KeyBall(s.game);
        startRack(s.game);
        layOut(s.isBreak, s.next, s.pots, s.cushion, 0, s.contact);

        const rules::Verdict v = judge();
        expectVerdict(v, s.chat, s.annKeepsTurn, s.report);
        EXPECT_EQ(v.keyBallRespotted, s.keyBack);
        if (s.keyBack) {
            EXPECT_TRUE(onTable(key));
            EXPECT_NEAR(ball(key).m_P.x, kKeySpotX, 1e-9);
            EXPECT_DOUBLE_EQ(ball(key).m_P.y, 720);
            for (int b = 1; b < key; ++b) EXPECT_DOUBLE_EQ(ball(b).m_P.x, HomeX(b)) << "ball " << b;
        }
    }
}

TEST_F(RulesCases, LegalTargets) {
    for (const targets::Case& c : targets::kCases) {
        SCOPED_TRACE(c.name);
        startRack(c.game, true, c.practice);
        EXPECT_EQ(rules::IsTargetLegal(state, table.console, c.ball, c.practice), c.legal);
    }
}

TEST_F(RulesCases, TheShotClock) {
    for (const shotclock::Case& c : shotclock::kCases) {
        SCOPED_TRACE(c.name);
        startRack(rules::kSixBall, c.turn1P, c.practice);
        const rules::Verdict v = rules::TimeExpired(state, c.practice);
        ASSERT_EQ(v.lines.size(), 1u);
        const std::int32_t seat = v.lines[0].seat;
        EXPECT_EQ(seat, c.turn1P ? 0 : 1) << "the shooter is named";
        const std::string name = c.names ? (seat == 0 ? "Ann" : "Bob") : (seat == 0 ? "Player 1" : "Player 2");
        EXPECT_EQ(rules::LineText(v.lines[0], name) + "|994400", c.line);
        EXPECT_EQ(state.turn1P, c.turnAfter);
        EXPECT_EQ(v.turnPasses, c.turnAfter != c.turn1P);
        // Ball in hand belongs to whoever shoots next; practice hands nothing over.
        EXPECT_EQ(state.inHand, !c.practice);
        EXPECT_EQ(v.fouled, !c.practice);
        EXPECT_TRUE(state.breakShot) << "the break is still to come";
    }
}

// The end of a rack and of a match: the result lines and the score, the next rack racked at
// once below the race-to, the table back to waiting at it, the players' standing lines, the
// bet award and the invitation pop-up; and the money text those lines use.
#include "table/TableViewCtrl.h"
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "proto/MessageIds.h"
#include "proto/RoomMessages.h"
#include "table/CGameCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTableCtrl.h"
#include "kit/TextField.h"
#include "lobby/CRakeItIn.h"
#include "app/CCommonCtrl.h"
#include "sim/Console.h"
#include "sim/Ball.h"
#include "app/CCommonCtrl.h"
#include "view/CBallStatsBoard.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"

#include <gtest/gtest.h>

#include <climits>

using namespace flowtest;

namespace {

class FlowRackEnd : public FlowFixture {
protected:
    // The local player in seat 0 against Bob, a match of `raceTo` under way.
    void match(std::int32_t raceTo, std::int32_t seat = 0, std::int32_t gameType = 0) {
        if (seat == -1) {
            receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, 0, CAT));
            joinAsSeat(-1, 1);
        } else {
            joinAsSeat(seat, 1 - seat);
        }
        if (gameType != 0) setGameType(gameType);
        table().raceTo = raceTo;
        startGame(5);
    }
    // The potted-ball board on show, a character per picture in ball order: '#' shown, '.'
    // faded out, '?' part way.
    std::string board() const {
        DrawTable* dt = tableView().drawTable.get();
        if (!dt || dt->drawBallStats->numChildren() != 1) return "no board";
        const auto* b = dynamic_cast<const CBallStatsBoard*>(dt->drawBallStats->getChildAt(0).get());
        if (!b) return "no board";
        std::string out;
        for (const auto& pic : b->pottedBalls_bmp) out += pic->alpha() >= 0.999 ? '#' : pic->alpha() <= 0.001 ? '.' : '?';
        return out;
    }
    // Frames until the board has run through its refreshes (a generous bound for a board
    // that never stops).
    void untilTheBoardRests() {
        DrawTable* dt = tableView().drawTable.get();
        for (int i = 0; i < 1000 && dt && dt->_updateStatsTimer > 0; ++i) frames();
        EXPECT_EQ(dt ? dt->_updateStatsTimer : -1, 0) << "the board never finished its refreshes";
    }
    GameOver result(std::int32_t winSeat, std::int32_t racksP1, std::int32_t racksP2, std::int32_t raceTo) const {
        GameOver g;
        g.winSeat = winSeat;
        g.racksP1 = racksP1;
        g.racksP2 = racksP2;
        g.raceTo = raceTo;
        g.rackIdx = 9;
        g.p1 = {table().seat1P_uid.value_or("null"), table().seat1P_uid == myUid() ? "Me" : "Cat"};
        g.p2 = {BOB, "Bob"};
        return g;
    }
    std::string subText() const {
        auto* e = dynamic_cast<FontEngine*>(tableView().TableInfoTextSub.get());
        const kit::TextField* f = e ? e->field(0) : nullptr;
        return f ? f->text() : "";
    }
    // The chat lines posted by the last step, in order.
    std::vector<std::string> newLines(std::size_t from) const {
        const auto all = chat();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    }
};

TEST_F(FlowRackEnd, BelowTheRaceToTheNextRackStartsAtOnce) {
    match(3);
    const auto from = chat().size();
    receive(proto::mSG_GAMEOVER_RECEIVE, result(0, 1, 0, 3).fields());
    frames();
    EXPECT_EQ(newLines(from), (std::vector<std::string>{"Me Wins rack 1 (Race To 3)|994400"}));
    EXPECT_EQ(subText(), "Me 1 (3) 0 Bob");
    EXPECT_EQ(table().racksP1, 1);
    EXPECT_EQ(table().racksP2, 0);
    EXPECT_TRUE(ctx().tables->GameStarted(TABLE));
    EXPECT_EQ(console().rack, rackOf(9, 0));
    EXPECT_NE(rackOf(9, 0), rackOf(5, 0));
    EXPECT_TRUE(game().shotTimer->visible());
}

TEST_F(FlowRackEnd, TheNextRackStartsWithEveryBallBackOnTheBoard) {
    struct Case {
        std::int32_t gameType;
        std::size_t pictures;
    };
    for (const Case c : {Case{0, 15}, Case{1, 9}, Case{2, 6}, Case{3, 15}}) {
        SCOPED_TRACE("game type " + std::to_string(c.gameType));
        TearDown();
        SetUp();
        match(3, 0, c.gameType);
        // A shot of the rack puts balls 1 to 3 down; the board fades them out.
        for (int b = 1; b <= 3; ++b)
            console().ball(b)->Init(60, 60, 0, b, Ball::Flg_BALL_POTTED | (b == 1 ? Ball::Flg_BALL_POTTED_FIRST : 0),
                                    0, 0.0, 0);
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 1, 1, 1));
        frames();
        untilTheBoardRests();
        ASSERT_EQ(board(), "..." + std::string(c.pictures - 3, '#'));

        receive(proto::mSG_GAMEOVER_RECEIVE, result(0, 1, 0, 3).fields());
        frames();
        ASSERT_EQ(console().rack, rackOf(9, c.gameType));
        const std::string full(c.pictures, '#');
        EXPECT_EQ(board(), full) << "right after the re-rack";
        untilTheBoardRests();
        EXPECT_EQ(board(), full) << "once the board has settled";
    }
}

TEST_F(FlowRackEnd, AtTheRaceToTheMatchEnds) {
    struct Case {
        std::int32_t winSeat, racksP1, racksP2, raceTo;
        std::vector<std::string> lines;  // before the standing lines
        std::string tableLine;
    };
    const Case cases[] = {
        {1, 1, 3, 3, {"Bob Wins rack 4 (Race To 3)|994400"}, "Bob Wins the Match 3 - 1"},
        {0, 3, 2, 3, {"Me Wins rack 5 (Race To 3)|994400"}, "Me Wins the Match 3 - 2"},
        {0, 1, 0, 1, {"Game Over - Me Wins!|994400"}, "Me Wins the Game!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableLine);
        TearDown();
        SetUp();
        match(c.raceTo);
        const auto from = chat().size();
        receive(proto::mSG_GAMEOVER_RECEIVE, result(c.winSeat, c.racksP1, c.racksP2, c.raceTo).fields());
        frames();
        const auto lines = newLines(from);
        ASSERT_GE(lines.size(), c.lines.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.lines.size())),
                  c.lines);
        EXPECT_EQ(subText(), c.tableLine);
        EXPECT_FALSE(ctx().tables->GameStarted(TABLE));
        EXPECT_EQ(table().racksP1, 0);
        EXPECT_EQ(table().racksP2, 0);
        EXPECT_FALSE(game().shotTimer->visible());
        EXPECT_FALSE(console().bBallInHand);
    }
}

TEST_F(FlowRackEnd, TheStandingLinesCompareWithTheRecordsBefore) {
    match(1);
    Users& users = *ctx().users();
    const int bob = users.GetUserIdxFromUID(BOB);
    users.users[0].vcash = 1000;
    users.users[static_cast<std::size_t>(bob)].vcash = 1000;
    GameOver g = result(0, 1, 0, 1);
    g.conceded = 1;
    g.p1.rating = 1216;
    g.p1.vcash = 1250;
    g.p2.rating = 1190;
    g.p2.vcash = 750;
    const auto from = chat().size();
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames();
    EXPECT_EQ(newLines(from), (std::vector<std::string>{
                                  "Bob has Conceded...|994400",
                                  "Game Over - Me Wins!|994400",
                                  "Me -> Rating: 1216 & vCash: $12.50 (+16 pts, +$2.50)|994400",
                                  "Bob -> Rating: 1190 & vCash: $7.50 (-10 pts, +-$2.50)|994400",
                              }));
}

// A bet match as the server plays it: each stake leaves the players' cash at the start (their
// records), a rack is won, each stake comes back before the game over that pays the bet. The
// standing lines show the bet won and lost, never a stake coming back as money won; the next
// match, without a bet, shows no change of cash though a record moved it in between.
TEST_F(FlowRackEnd, TheStandingLinesShowTheBetNeverAStakeComingBack) {
    match(2);
    Users& users = *ctx().users();
    const int bob = users.GetUserIdxFromUID(BOB);
    ASSERT_GE(bob, 0);
    users.users[0].vcash = 1000;
    users.users[static_cast<std::size_t>(bob)].vcash = 1000;
    const auto record = [&](int slot, std::int32_t vcash) {
        receive(proto::mSG_USER_DETAILS, fieldsOf(recordWithCash(users.users[static_cast<std::size_t>(slot)], vcash)));
    };
    record(0, 975);
    record(bob, 975);
    EXPECT_EQ(users.users[0].vcash, 975) << "the stake taken shows at once";
    GameOver rack = result(0, 1, 0, 2);
    rack.p1.vcash = rack.p2.vcash = 975;
    receive(proto::mSG_GAMEOVER_RECEIVE, rack.fields());
    frames();
    record(0, 1000);
    record(bob, 1000);
    GameOver g = result(0, 2, 0, 2);
    g.p1.rating = 1220;
    g.p1.vcash = 1025;
    g.p2.rating = 1180;
    g.p2.vcash = 975;
    auto from = chat().size();
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames();
    const auto standings = [&](std::size_t since) {
        std::vector<std::string> out;
        for (const std::string& l : newLines(since))
            if (l.find(" -> Rating: ") != std::string::npos) out.push_back(l);
        return out;
    };
    EXPECT_EQ(standings(from), (std::vector<std::string>{
                                   "Me -> Rating: 1220 & vCash: $10.25 (+20 pts, +$0.25)|994400",
                                   "Bob -> Rating: 1180 & vCash: $9.75 (-20 pts, +-$0.25)|994400",
                               }));

    // Between the matches a record moves the cash (a stake given back elsewhere, a purchase):
    // the next match's line does not count it as that match's result.
    record(0, 1525);
    startGame(6);
    GameOver next = result(0, 2, 0, 2);
    next.p1.rating = 1230;
    next.p1.vcash = 1525;
    next.p2.rating = 1170;
    next.p2.vcash = 975;
    from = chat().size();
    receive(proto::mSG_GAMEOVER_RECEIVE, next.fields());
    frames();
    const auto lines = standings(from);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Me -> Rating: 1230 & vCash: $15.25 (+10 pts, +$0.00)|994400");
}

TEST_F(FlowRackEnd, TheBetAwardAndTheInvitationFollowTheSeat) {
    struct Case {
        std::int32_t seat;
        bool invitation;
    };
    for (const Case c : {Case{0, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.seat);
        TearDown();
        SetUp();
        match(1, c.seat);
        trace.lines.clear();
        receive(proto::mSG_GAMEOVER_RECEIVE, result(1, 0, 1, 1).fields());
        frames();
        EXPECT_TRUE(trace.contains("bet award 10")) << "watchers see the payout too";
        const auto& popup = Program::commonCtrl->rakeitinDlg;
        EXPECT_EQ(popup && popup->_type == 1 && popup->tf_message, c.invitation);
        EXPECT_TRUE(chatHas("Game Over - Bob Wins!|994400"));
    }
}

TEST_F(FlowRackEnd, ARunOutIsPostedForEveryTable) {
    match(3);
    GameOver g = result(0, 1, 0, 3);
    g.runout = 1;
    const auto from = chat().size();
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames();
    const auto lines = newLines(from);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Me just Run-Out the rack on tbl 5|AA7722");
}

TEST(FlowMoney, VCashFormat) {
    const struct {
        long long cents;
        const char* text;
    } cases[] = {
        {0, "$0.00"},          {5, "$0.05"},           {105, "$1.05"},
        {99999, "$999.99"},    {100000, "$1,000"},     {100500, "$1,005"},
        {123456789, "$1,234,567"}, {100000500, "$1,000,005"}, {-5, "-$0.05"},
        {-250, "-$2.50"},      {INT_MIN, "-$21,474,836"}, {static_cast<long long>(INT_MAX) - INT_MIN, "$42,949,672"},
    };
    for (const auto& c : cases) EXPECT_EQ(CCommonCtrl::VCashFormat(c.cents), c.text) << c.cents;
}

} // namespace

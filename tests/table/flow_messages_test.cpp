// The six buffered table messages as a client at a table receives them: applied in their
// order to the registry, the rules and the balls; and the bad ones (other tables, indexes out
// of range, cut short, a wrong code, out of order) skipped alone with a trace line, never
// leaving a buffer stuck.
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "app/Program.h"
#include "app/CCommonCtrl.h"
#include "chat/CMessageCtrl.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "table/RulesCommon.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace flowtest;

namespace {

class FlowMessages : public FlowFixture {
protected:
    bool allBuffersEmpty() const {
        const CGameCtrl& g = game();
        return g.joinTableReceiveBuf.empty() && g.tableDetailsReceiveBuf.empty() && g.ballsReceiveBuf.empty() &&
               g.cueballReceiveBuf.empty() && g.gameoverReceiveBuf.empty() && g.pressedStartReceiveBuf.empty();
    }
};

TEST_F(FlowMessages, ATableReceivesTheSixMessagesInOrder) {
    // Join: the seats, the host and the local player's table.
    joinAsSeat(0, 1);
    EXPECT_EQ(table().seat1P_uid, myUid());
    EXPECT_EQ(table().seat2P_uid, BOB);
    EXPECT_EQ(table().host_uid, BOB);
    EXPECT_EQ(Program::commonCtrl->myTableIdx, TABLE);
    EXPECT_EQ(me().tableIdx, TABLE);
    EXPECT_EQ(me().seatIdx, 0);

    // Details: the host's set-up reaches the record and the rules, and the change is posted.
    Details d;
    d.gameType = 1;
    d.raceTo = 3;
    d.setupChanged = 1;
    d.seat1 = myUid();
    d.seat2 = BOB;
    d.host = BOB;
    d.name1 = "Me";
    d.name2 = "Bob";
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
    frames(2);
    EXPECT_EQ(table().gameType, 1);
    EXPECT_EQ(table().raceTo, 3);
    EXPECT_EQ(ctx().tables->rulesCtrl->m_gameType, 1);
    EXPECT_EQ(ctx().tables->rulesCtrl->RulesType(), 1);
    EXPECT_TRUE(chatHas("Table Setup Changed - Race To: 3|935E00"));
    for (const auto& l : Program::commonCtrl->messageCtrl->lines())
        if (l.text.starts_with("Table Setup Changed")) {
            EXPECT_FALSE(l.bold) << "the set-up line is in the history's weight";
        }

    // Pressed start, both seats: the game starts with the server's rack.
    startGame(11);
    EXPECT_EQ(console().rack, rackOf(11, 1));
    EXPECT_NE(rackOf(11, 1), rackOf(12, 1));

    // Balls: the rest state of a shot, judged by the rules; the table's simulation index
    // follows the sender's.
    Ball& nine = *console().balls[9];
    const double x = nine.m_P.x + 40;
    nine.m_P.x = x;
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0, 3));
    frames();
    EXPECT_EQ(table().SimEndIdx, 3);
    EXPECT_TRUE(table().bSimEnd);
    EXPECT_FLOAT_EQ(static_cast<float>(console().balls[9]->m_P.x), static_cast<float>(x));
    EXPECT_TRUE(game().ballsReceiveBuf.empty());

    // Cue ball: the opponent places the cue ball.
    receive(proto::mSG_GAME_CUEBALL_RECEIVE, cueBallFields(TABLE, 500, 600));
    frames();
    EXPECT_FLOAT_EQ(static_cast<float>(console().balls[0]->m_P.x), 500.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(console().balls[0]->m_P.y), 600.0f);

    // Game over: the rack is posted and counted, the next rack follows at once.
    GameOver g;
    g.raceTo = 3;
    g.rackIdx = 12;
    g.p1 = {myUid(), "Me"};
    g.p2 = {BOB, "Bob"};
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames();
    EXPECT_TRUE(chatHas("Me Wins rack 1 (Race To 3)|994400"));
    EXPECT_EQ(table().racksP1, 1);
    EXPECT_TRUE(ctx().tables->GameStarted(TABLE));
    EXPECT_EQ(console().rack, rackOf(12, 1));
    EXPECT_TRUE(allBuffersEmpty());
}

TEST_F(FlowMessages, BadMessagesAreSkippedAloneAndNoBufferSticks) {
    nineBallGame();
    ASSERT_EQ(console().ball_count, 10);
    const auto registryBefore = table().SimEndIdx;
    struct Case {
        const char* what;
        std::int32_t id;
        std::function<Bytes()> fields;
        const char* traced;
    };
    const Case cases[] = {
        {"join to table 50", proto::mSG_TABLE_JOIN_RECEIVE, [] { return joinFields(CAT, 50, 0, CAT); }, "join skipped"},
        {"join to seat 2", proto::mSG_TABLE_JOIN_RECEIVE, [] { return joinFields(CAT, TABLE, 2, BOB); },
         "join skipped"},
        {"details of table -1", proto::mSG_TABLE_DETAILS_RECEIVE,
         [] {
             Details d;
             d.table = -1;
             return d.fields();
         },
         "details skipped"},
        {"details with game type 9", proto::mSG_TABLE_DETAILS_RECEIVE,
         [] {
             Details d;
             d.gameType = 9;
             return d.fields();
         },
         "details skipped"},
        {"details cut short", proto::mSG_TABLE_DETAILS_RECEIVE, [] { return cut(Details().fields(), 12); },
         "cut short"},
        {"balls of another table", proto::mSG_GAME_BALLS_RECEIVE, [this] { return ballsFields(7, 1, 1, 9); },
         "balls of table 7 skipped"},
        {"balls naming ball 12 of a 9-ball rack", proto::mSG_GAME_BALLS_RECEIVE,
         [this] {
             Bytes b = ballsFields(TABLE, 1, 1, 9);
             // The last entry's index, 28 bytes from the end.
             const Bytes twelve = i32(12);
             std::copy(twelve.begin(), twelve.end(), b.end() - 28);
             return b;
         },
         "ball 12 out of range"},
        {"balls with 99 entries", proto::mSG_GAME_BALLS_RECEIVE,
         [] {
             proto::RestState rest;
             rest.simEndIdx = 9;
             rest.table = TABLE;
             rest.domino = -1;
             rest.balls.resize(99);
             return fieldsOf(rest);
         },
         "ball count 99"},
        {"balls with a turn of 2", proto::mSG_GAME_BALLS_RECEIVE, [this] { return ballsFields(TABLE, 1, 2, 9); },
         "turn 2"},
        {"balls at no place", proto::mSG_GAME_BALLS_RECEIVE,
         [this] {
             Bytes b = ballsFields(TABLE, 1, 1, 9);
             const Bytes nan = f32(std::numeric_limits<float>::quiet_NaN());
             std::copy(nan.begin(), nan.end(), b.end() - 8);
             return b;
         },
         "out of range"},
        {"balls with a ball in play far off the table", proto::mSG_GAME_BALLS_RECEIVE,
         [this] {
             Bytes b = ballsFields(TABLE, 1, 1, 9);
             const Bytes x = f32(1e30f), y = f32(-1e30f);
             std::copy(x.begin(), x.end(), b.end() - 8);
             std::copy(y.begin(), y.end(), b.end() - 4);
             return b;
         },
         "lies outside the table"},
        {"balls with a ball in play just past the pocket backs", proto::mSG_GAME_BALLS_RECEIVE,
         [this] {
             Bytes b = ballsFields(TABLE, 1, 1, 9);
             const Bytes x = f32(2700.0f);
             std::copy(x.begin(), x.end(), b.end() - 8);
             return b;
         },
         "lies outside the table"},
        {"cue ball at infinity", proto::mSG_GAME_CUEBALL_RECEIVE,
         [] { return cueBallFields(TABLE, std::numeric_limits<float>::infinity(), 3); }, "not finite"},
        {"game over of table 77", proto::mSG_GAMEOVER_RECEIVE,
         [] {
             GameOver g;
             g.table = 77;
             return g.fields();
         },
         "game over skipped"},
        {"game over won by seat 3", proto::mSG_GAMEOVER_RECEIVE,
         [] {
             GameOver g;
             g.winSeat = 3;
             return g.fields();
         },
         "game over skipped"},
        {"game over cut in a player block", proto::mSG_GAMEOVER_RECEIVE,
         [] {
             GameOver g;
             g.p1.uid = "2002";
             g.p1.name = "Bob";
             // Cut after the first player's rating.
             const Bytes b = g.fields();
             const std::size_t ratingEnds = 9 * 4 + std::string("2002").size() + 1 + std::string("Bob").size() + 1 + 4;
             return cut(b, ratingEnds);
         },
         "cut short"},
    };
    for (const Case& c : cases) {
        trace.lines.clear();
        receive(c.id, c.fields());
        frames();
        EXPECT_TRUE(trace.contains(c.traced)) << c.what;
        EXPECT_TRUE(allBuffersEmpty()) << c.what;
        EXPECT_EQ(game().myTableIdx, TABLE) << c.what;
        EXPECT_TRUE(ctx().tables->GameStarted(TABLE)) << c.what;
        EXPECT_EQ(table().SimEndIdx, registryBefore) << c.what;
        EXPECT_EQ(table().gameType, 1) << c.what;
    }
    // The client still plays: a good rest state after all of them is applied.
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 1, 9));
    frames();
    EXPECT_EQ(table().SimEndIdx, 9);
}

TEST_F(FlowMessages, AWrongCodeCostsOnlyItsOwnMessage) {
    joinAsSeat(-1);
    auto details = [](std::int32_t t, std::int32_t raceTo) {
        Details d;
        d.table = t;
        d.raceTo = raceTo;
        return d.fields();
    };
    auto message = [](std::int32_t id, std::int32_t code, const Bytes& fields) {
        MyByteArray m = proto::NewMessage(id, code);
        m.append(fields.data(), fields.size());
        return m.bytes();
    };
    // Three details held together: the middle one's code is not the protocol's.
    game().tableDetailsReceiveBuf.Append(message(proto::mSG_TABLE_DETAILS_RECEIVE, code(), details(10, 3)));
    game().tableDetailsReceiveBuf.Append(message(proto::mSG_TABLE_DETAILS_RECEIVE, code() + 1, details(11, 4)));
    game().tableDetailsReceiveBuf.Append(message(proto::mSG_TABLE_DETAILS_RECEIVE, code(), details(12, 5)));
    // And three joins the same way.
    game().joinTableReceiveBuf.Append(message(proto::mSG_TABLE_JOIN_RECEIVE, code(), joinFields(BOB, 20, -1, BOB)));
    game().joinTableReceiveBuf.Append(message(proto::mSG_TABLE_JOIN_RECEIVE, 0, joinFields(CAT, 21, -1, CAT)));
    game().joinTableReceiveBuf.Append(message(proto::mSG_TABLE_JOIN_RECEIVE, code(), joinFields(CAT, 22, -1, CAT)));
    game().Process();
    game().Process();

    EXPECT_EQ(table(10).raceTo, 3);
    EXPECT_EQ(table(11).raceTo, 1);
    EXPECT_EQ(table(12).raceTo, 5);
    const Users& users = *ctx().users();
    EXPECT_EQ(users.TableIdx(BOB), 20);
    EXPECT_EQ(users.TableIdx(CAT), 22);
    EXPECT_TRUE(trace.contains("wrong message code"));
    EXPECT_TRUE(game().tableDetailsReceiveBuf.empty());
    EXPECT_TRUE(game().joinTableReceiveBuf.empty());
}

TEST_F(FlowMessages, BallsWaitForTheTableScreenAndForTheBallsToStop) {
    nineBallGame();
    game().SetGameReady(false);
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0, 4));
    frames(3);
    EXPECT_FALSE(game().ballsReceiveBuf.empty());
    EXPECT_EQ(table().SimEndIdx, 0);

    game().SetGameReady(true);
    frames();
    EXPECT_TRUE(game().ballsReceiveBuf.empty());
    EXPECT_EQ(table().SimEndIdx, 4);
}

TEST_F(FlowMessages, ARestStateIsReadWholeWhateverRulesTheClientHolds) {
    nineBallGame();
    // The rest state always carries the rules value before its ball records; a client that
    // holds no rules object yet must still find every record where it is.
    Ball& moved = *console().balls[3];
    const double x = moved.m_P.x + 40, y = moved.m_P.y - 30;
    moved.m_P.x = x;
    moved.m_P.y = y;
    const Bytes fields = ballsFields(TABLE, 1, 0, 4);
    moved.m_P.x -= 40;
    moved.m_P.y += 30;
    ctx().tables->rulesCtrl->rules.reset();
    ASSERT_EQ(ctx().tables->rulesCtrl->RulesType(), -1);

    receive(proto::mSG_GAME_BALLS_RECEIVE, fields);
    frames();
    EXPECT_TRUE(game().ballsReceiveBuf.empty());
    EXPECT_EQ(table().SimEndIdx, 4);
    EXPECT_EQ(moved.m_P.x, static_cast<double>(static_cast<float>(x)));
    EXPECT_EQ(moved.m_P.y, static_cast<double>(static_cast<float>(y)));
}

TEST_F(FlowMessages, OnlyTheFirstRestStateOfAFrameIsJudged) {
    nineBallGame();
    // Both seated clients report the same rest; held while the table screen is busy.
    game().SetGameReady(false);
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0, 4));
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 1, 5));
    game().SetGameReady(true);
    frames();
    EXPECT_EQ(table().SimEndIdx, 4);
    EXPECT_TRUE(game().ballsReceiveBuf.empty());
}

TEST_F(FlowMessages, AnotherTablesBallsDoNotCostMine) {
    nineBallGame();
    game().SetGameReady(false);
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(7, 1, 0, 30));
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0, 6));
    game().SetGameReady(true);
    frames();
    EXPECT_EQ(table().SimEndIdx, 6);
    EXPECT_EQ(table(7).SimEndIdx, 0);
}

TEST_F(FlowMessages, TheOwnJoinForTheTableShownIsUsedUp) {
    joinAsSeat(0, 1);
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(myUid(), TABLE, 0, BOB));
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, -1, BOB));
    frames(2);
    EXPECT_TRUE(game().joinTableReceiveBuf.empty());
    EXPECT_TRUE(trace.contains("own join for the table already shown; consumed"));
    EXPECT_EQ(ctx().users()->TableIdx(CAT), TABLE);
}

TEST_F(FlowMessages, PressesHeldDuringAGameAllApplyAfterIt) {
    nineBallGame();
    // Another table's two presses arrive while the local game runs: they wait.
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(9, 0, 1, 1, 2));
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(9, 1, 1, 1, 2));
    frames();
    EXPECT_FALSE(ctx().tables->GameStarted(9));
    EXPECT_EQ(game().pressedStartReceiveBuf.MessageCount(), 2u);

    GameOver g;  // a single-rack match: the table is back to waiting
    g.p1 = {myUid(), "Me"};
    g.p2 = {BOB, "Bob"};
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames(2);
    EXPECT_FALSE(ctx().tables->GameStarted(TABLE));
    EXPECT_TRUE(ctx().tables->GameStarted(9));
    EXPECT_TRUE(game().pressedStartReceiveBuf.empty());
}

TEST_F(FlowMessages, AGameOverForATableNobodyPlaysOnlyTouchesItsRecord) {
    joinAsSeat(0, 1);
    const auto linesBefore = chat().size();
    GameOver g;
    g.table = 30;
    g.runout = 1;
    g.racksP1 = 1;
    g.raceTo = 3;
    receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
    frames();
    EXPECT_EQ(table(30).racksP1, 1);
    const auto lines = chat();
    ASSERT_EQ(lines.size(), linesBefore + 1);
    EXPECT_EQ(lines.back(), "Player 1 just Run-Out the rack on tbl 31|AA7722");
    EXPECT_EQ(table().racksP1, 0);
}

TEST_F(FlowMessages, TheHostSendsThePositionsToAJoinerOfARunningGame) {
    joinAsSeat(0);  // the local player hosts
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(BOB, TABLE, 1, myUid()));
    frames();
    startGame(3);
    sent();
    // The join carries the table's start flags as the server holds them.
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, -1, myUid(), 1, 1));
    frames();
    const auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    MyByteArray m(out[0]);
    EXPECT_EQ(proto::Header::Read(m).id, proto::mSG_GAME_BALLS_SEND);
    const proto::RestState rest = proto::RestState::Read(m);
    EXPECT_EQ(rest.target, CAT);
    EXPECT_EQ(rest.rules, 0);

    // Such positions reaching a player seated in the game are not his: his table, turn and
    // rules stay as they are.
    const auto chatBefore = chat().size();
    trace.lines.clear();
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 0, 0, 2));
    frames();
    EXPECT_TRUE(table().bTurn1P);
    EXPECT_EQ(table().SimEndIdx, 0);
    EXPECT_EQ(chat().size(), chatBefore);
    EXPECT_TRUE(trace.contains("positions for a newcomer while seated in the game; balls skipped"));
}

TEST_F(FlowMessages, AWatcherWhoJoinsARunningGameTakesTheHostsPositions) {
    joinAsSeat(-1, 0);
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, 1, BOB));
    frames();
    startGame(3);
    ASSERT_TRUE(table().bTurn1P);
    // The newcomer's positions, rules flag 0: only the turn follows, nothing is judged.
    const auto chatBefore = chat().size();
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 0, 0, 2));
    frames();
    EXPECT_FALSE(table().bTurn1P);
    EXPECT_EQ(table().SimEndIdx, 2);
    EXPECT_EQ(chat().size(), chatBefore);
}

} // namespace

// Incoming table and game messages: the whole messages handed to the table-screen
// controller's buffers, joins, exits, seats, join failures, the table-details group, relayed
// strikes against a real play controller, the opponent's cue, bets, cue and cloth changes,
// the shot clock, push-outs and turns; and every bad table, seat or ball index and every
// non-finite real ignored with a trace line.
#include "app/Program.h"
#include "ProgramAreas.h"
#include "support/TableContextFixture.h"
#include "sim/SimConfig.h"
#include "app/Areas.h"
#include "app/IncomingFixture.h"

#include "../support/TestTable.h"
#include "table/TableViewCtrl.h"
#include "aim/Cue.h"
#include "chat/CMessageCtrl.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/TableDialogs.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace tablemessagestest {

using commstest::Bytes;
using commstest::IncomingFixture;
using commstest::concat;
using commstest::i32;
using commstest::message;
using commstest::str;

namespace {

// Carries the float's bit pattern in an int32, so it is written the same way as the integer
// fields; 1.0f travels as 0x3F800000. No value is converted, which lets the not-a-number and
// infinity rows reach the handler as they are.
Bytes f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return i32(static_cast<std::int32_t>(bits));
}

// Adds a table-screen controller and a table registry to the fixture for incoming messages. A test
// feeds in one message and then looks at the recorded calls, the trace lines and the table's
// record.
class IncomingTable : public IncomingFixture {
protected:
    void SetUp() override {
        // Must come first, since the two controllers below are put into the context of the program
        // that the base prepares.
        IncomingFixture::SetUp();
        ctx().game = std::make_shared<CGameCtrl>(ctx());
        // The registry the handlers write the tables' records to and read seats and turns from.
        ctx().tables = std::make_shared<CTableCtrl>(ctx());
    }
    void TearDown() override {
        // Takes down in the reverse order of SetUp. The tests that loop over cases call this pair
        // by hand for each row, so it has to leave the fixture ready to be set up again.
        ctx().tables.reset();
        ctx().game.reset();
        IncomingFixture::TearDown();
    }
    // The program's table-screen context: the table screen is set and read through it.
    static TableContext& ctx() { return programTableContext(); }
    // The result is dereferenced at once, so pass only an index the registry holds; rows that test
    // a bad table must not come through here.
    static CTable& record(int table) { return *ctx().tables->GetTable(table); }
    // A started game at that table, with the turn on the local player's seat 0 or on seat 1.
    static void startedWithTurn(int table, bool mine) {
        record(table).bGameStarted = true;
        record(table).bTurn1P = mine;
    }
    // A racked 9-ball table in the play controller, at rest.
    Console& withConsole() {
        ctx().sim.view3D = true;
        TestTable table(&simHost);
        const auto& console = table.console;
        console->Init();
        console->Setup();
        console->ReRack(true, 3, 1);
        // Stage 0 and a few processed frames put the rack behind the console before a test acts on
        // it.
        console->SimStage = 0;
        for (int i = 0; i < 3; ++i) console->ProcessEnterFrame();
        table.view->cue = std::make_shared<Cue>(table.view->aimContext);
        table.install();
        // Callers go on using the console after the local TestTable is gone, so install has to
        // come before this return.
        return *console;
    }
    // Its address is given to the table in withConsole and it is used after that method returns,
    // so it is a member and not a local. The strike test sets its tableIdx once the console
    // exists.
    HeadlessHost simHost;
};

// A strike from the cue ball's own place towards a point 500 units to its left.
struct StrikeFields {
    // These defaults suit the strike test: the player sits at table 3, ball 0 is the cue ball, and
    // 4 is the rest index the test stores for that table.
    std::int32_t table = 3, ball = 0, simIdx = 4;
    float Q[3] = {0, 0, 0};
    float P[3] = {0, 0, 0};
    float aimError = 0.1f, power = 60, factor = 1.0f;
    // This pocket and the power of 60 come back in the expected call StrikeReplayed(2,60), so
    // changing either default changes that expectation.
    std::int32_t pocket = 2;
    Bytes bytes() const {
        // The sixteen fields in the order the handler reads them: three integers, P, Q, three zero
        // reals, the three single reals and the pocket. P goes out before Q although the struct
        // declares Q first, so the order here must not be taken from the declaration.
        return concat({i32(table), i32(ball), i32(simIdx), f32(P[0]), f32(P[1]), f32(P[2]), f32(Q[0]), f32(Q[1]),
                       f32(Q[2]), f32(0), f32(0), f32(0), f32(aimError), f32(power), f32(factor), i32(pocket)});
    }
};

} // namespace

// ---- whole messages handed on ----------------------------------------------------------------------

TEST_F(IncomingTable, SixMessagesReachTheirBufferWhole) {
    loggedInAs(3, 0);
    CGameCtrl& g = *ctx().game;
    struct Case {
        std::int32_t id;
        const TableMessageBuffer* buffer;
    };
    const Case cases[] = {{proto::mSG_TABLE_DETAILS_RECEIVE, &g.tableDetailsReceiveBuf},
                          {proto::mSG_PRESSED_START_RECEIVE, &g.pressedStartReceiveBuf},
                          {proto::mSG_GAMEOVER_RECEIVE, &g.gameoverReceiveBuf},
                          {proto::mSG_GAME_BALLS_RECEIVE, &g.ballsReceiveBuf},
                          {proto::mSG_GAME_CUEBALL_RECEIVE, &g.cueballReceiveBuf}};
    for (const Case& c : cases) {
        // The same made-up fields, with a string in the middle, go out under each id. Only the raw
        // bytes are compared, header included, so a handler that parsed or stripped a message
        // before storing it would fail.
        const Bytes fields = concat({i32(3), str("x"), i32(9)});
        receive(c.id, fields);
        ASSERT_EQ(c.buffer->MessageCount(), 1u) << c.id;
        EXPECT_EQ(c.buffer->bytes(), message(c.id, CODE, fields)) << c.id;
    }
    // Without a table-screen controller the message is dropped with a trace line.
    ctx().game.reset();
    receive(proto::mSG_GAME_BALLS_RECEIVE, i32(1));
    EXPECT_TRUE(trace.contains("no table-screen controller"));
}

TEST_F(IncomingTable, TheLocalPlayersOwnJoinSwitchesScreensOthersOnlyBuffer) {
    loggedInAs();
    // The lobby's questions, open when the join arrives.
    TableDialogs& dialogs = *ctx().dialogs;
    dialogs.CreateJoinTableDlg(5, 0, "Join?", 1);
    dialogs.CreateNoticeDlg("Notice", 0);
    // The local player is 1001, so this join belongs to somebody else and must leave both dialogs
    // open.
    receive(proto::mSG_TABLE_JOIN_RECEIVE, concat({str("2002"), i32(5), i32(1)}));
    EXPECT_TRUE(dialogs.joinTableDlg && dialogs.noticeDlg) << "another user's join closes nothing";
    receive(proto::mSG_TABLE_JOIN_RECEIVE, concat({str("1001"), i32(5), i32(0)}));
    // The other user's join was taken up when the next arrived; the own join waits for the
    // table screen's 3D view.
    const auto& joins = ctx().game->joinTableReceiveBuf;
    ASSERT_EQ(joins.MessageCount(), 1u);
    EXPECT_EQ(joins.Message(0).bytes(),
              message(proto::mSG_TABLE_JOIN_RECEIVE, CODE, concat({str("1001"), i32(5), i32(0)})));
    // The calls are not cleared between the two joins, so a single entry also proves that the
    // other user's join did not open the table screen.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"TableScreenOpening"}));
    EXPECT_FALSE(dialogs.joinTableDlg);
    EXPECT_FALSE(dialogs.noticeDlg);
}

// ---- exits, seats, failures ----------------------------------------------------------------------------

TEST_F(IncomingTable, AnExitTakesEmptyAsNoHostAndSendsTheLocalPlayerBack) {
    loggedInAs(3, 0);
    // The word "empty" in the host field is expected to arrive as null, while 2002 is passed on
    // unchanged. Both exits are reported through JoinTableReceived with table and seat -1, and
    // only the local player's is followed by ExitTableReceived.
    receive(proto::mSG_TABLE_EXIT_RECEIVE, concat({str("2002"), str("empty")}));
    receive(proto::mSG_TABLE_EXIT_RECEIVE, concat({str("1001"), str("2002")}));
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"JoinTableReceived(2002,-1,-1,null)",
                                                     "JoinTableReceived(1001,-1,-1,2002)", "ExitTableReceived(1001)"}));
}

TEST_F(IncomingTable, SeatMessagesWithABadTableOrSeatAreIgnored) {
    loggedInAs(3, 0);
    struct Case {
        std::int32_t id, table, seat;
        bool applied;
    };
    // The rows lie on both sides of each limit: tables 0 and 49 are accepted, -1 and 50 are
    // refused. The seat limits depend on the message: -1 is refused for sitting but accepted for
    // standing, where -2 is refused.
    const Case cases[] = {
        {proto::mSG_TABLE_SIT_RECEIVE, 49, 1, true},  {proto::mSG_TABLE_SIT_RECEIVE, 50, 0, false},
        {proto::mSG_TABLE_SIT_RECEIVE, -1, 0, false}, {proto::mSG_TABLE_SIT_RECEIVE, 4, 2, false},
        {proto::mSG_TABLE_SIT_RECEIVE, 4, -1, false}, {proto::mSG_TABLE_STAND_RECEIVE, 0, -1, true},
        {proto::mSG_TABLE_STAND_RECEIVE, 50, 0, false}, {proto::mSG_TABLE_STAND_RECEIVE, 4, -2, false},
    };
    for (const Case& c : cases) {
        calls.calls.clear();
        trace.lines.clear();
        receive(c.id, concat({str("2002"), i32(c.table), i32(c.seat)}));
        const std::string what = std::to_string(c.id) + " table " + std::to_string(c.table) + " seat " +
                                 std::to_string(c.seat);
        // The comma after the number belongs to the prefix, since without it a search for table 4
        // would also match a call for table 49.
        EXPECT_EQ(calls.calledStartingWith("UpdateTableListSeats(" + std::to_string(c.table) + ","), c.applied)
            << what;
        // A refused message must make no call at all, not just skip the seat update, and must
        // leave its trace line; an accepted one must not leave that line.
        EXPECT_EQ(calls.calls.empty(), !c.applied) << what;
        EXPECT_EQ(trace.contains("; ignored"), !c.applied) << what;
    }
}

TEST_F(IncomingTable, TheSeatedLocalPlayerStandingLeavesBallInHandAndTheSearch) {
    loggedInAs(3, 1);
    // A running search and a practice table are set up first, so that stopping the one and
    // clearing the other can be seen.
    real->m_users->users[0].searchGameStatus = 2;
    record(3).practice = 1;
    receive(proto::mSG_TABLE_STAND_RECEIVE, concat({str("1001"), i32(3), i32(1)}));
    // The whole list is compared, so the order counts: ball in hand and the search are ended
    // before the stand is reported, and the table list is updated last.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"ToggleBallInHand(false,true)", "StopSearch",
                                                     "StandTableReceived(1001,3,1)",
                                                     "UpdateTableListSeats(3,null,null)"}));
    EXPECT_EQ(record(3).practice, 0);
    // Another user standing touches only the table.
    calls.calls.clear();
    // The first stand cleared the flag, so it is set again to show that practice ends whoever
    // stands up, while the ball in hand and the search are left alone.
    record(3).practice = 1;
    receive(proto::mSG_TABLE_STAND_RECEIVE, concat({str("2002"), i32(3), i32(0)}));
    EXPECT_EQ(calls.calls,
              (std::vector<std::string>{"StandTableReceived(2002,3,0)", "UpdateTableListSeats(3,null,null)"}));
    EXPECT_EQ(record(3).practice, 0);
}

TEST_F(IncomingTable, JoinFailureReasonsPickTheirLine) {
    loggedInAs();
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "Seat already taken"},
        {1, "Table is full"},
        {2, "Join Table failed."},
        {3, "Sorry, there are no available tables. Try again or Change Room (Lobby Select)"},
        {4, nullptr},
        {-1, nullptr},
    };
    for (const auto& [reason, text] : cases) {
        // A new message controller for each reason starts with an empty history, so the line of
        // one reason cannot be taken for the answer to the next. Reasons 4 and -1 have no text and
        // must leave it empty.
        Program::commonCtrl->messageCtrl = std::make_shared<CMessageCtrl>(programAreas().chat());
        receive(proto::mSG_TABLE_JOINFAIL_RECEIVE, concat({str("1001"), i32(reason)}));
        EXPECT_EQ(chatLines(), text ? std::vector<std::string>{std::string(text) + "|994400"}
                                    : std::vector<std::string>{})
            << reason;
    }
}

// ---- the table-details group ---------------------------------------------------------------------------

namespace {
Bytes detailsRecord(std::int32_t table, std::int32_t practice, std::int32_t inPlay, const std::string& seat0 = "empty",
                    const std::string& seat1 = "empty") {
    // Seventeen fields in the order the handler reads them. The checks further down lean on these
    // constants, such as a race to 5, racks of 2 and 1, and a bet of 250. A uid or name sent as
    // "empty" is expected to end up as no value.
    return concat({i32(table), i32(practice), i32(1), i32(5), i32(2), i32(1), i32(1), i32(1), i32(1), i32(0),
                   str(seat0), str(seat1), str("empty"), str("Ann"), str("empty"), i32(inPlay), i32(250)});
}
} // namespace

TEST_F(IncomingTable, ADetailsRecordOutsideTheTablesOnlyReachesTheBetControl) {
    loggedInAs(7, 0);
    // The leading 2 is the number of records. A refused record must still be read to its end, or
    // the one behind it would be read from the wrong place and its bet would not show up.
    receive(proto::mSG_TABLE_DETAILS_GROUP_RECEIVE, concat({i32(2), detailsRecord(50, 0, 0), detailsRecord(-3, 0, 0)}));
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"UpdateBet(50,250,-1)", "UpdateBet(-3,250,-1)"}));
    EXPECT_TRUE(trace.contains("table 50; record ignored"));
}

TEST_F(IncomingTable, ADetailsRecordSetsTheTableAndTheSitButtonsOfMyTable) {
    struct Case {
        const char* what;
        int myTable, practice;
        std::vector<std::string> buttons;
    };
    // A practice record hides both buttons at the player's own table. Without practice only seat 1
    // is offered, because the record puts 2002 on seat 0. A player in the lobby or at another
    // table gets no button calls, yet the record of table 7 is written in all four rows.
    const Case cases[] = {
        {"practice at my table", 7, 1, {"ShowSitButton(0,false)", "ShowSitButton(1,false)"}},
        {"free seat 1 at my table", 7, 0, {"ShowSitButton(1,true)"}},
        {"in the lobby", -1, 1, {}},
        {"another table", 8, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once for the whole test, so each row rebuilds the fixture by
        // hand; otherwise calls, trace lines and table records would carry over from the row
        // before.
        TearDown();
        SetUp();
        loggedInAs(c.myTable, 0);
        // What an earlier record left, for this one to overwrite.
        CTable& table = record(7);
        table.host_uid = "3003";
        // Gives the opposite of the value the row sends, 0 for 1 and 1 for 0, so a handler that
        // left the field alone would fail.
        table.practice = 1 - c.practice;
        table.P2StartName = "Cy";
        receive(proto::mSG_TABLE_DETAILS_GROUP_RECEIVE, concat({i32(1), detailsRecord(7, c.practice, 0, "2002")}));
        std::vector<std::string> buttons;
        // A record causes other calls as well, such as the seat update checked below, so the
        // button calls are picked out before the lists are compared.
        for (const auto& call : calls.calls)
            if (call.rfind("ShowSitButton", 0) == 0) buttons.push_back(call);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_TRUE(table.bCallShots);
        EXPECT_EQ(table.raceTo, 5);
        EXPECT_EQ(table.racksP1, 2);
        EXPECT_EQ(table.racksP2, 1);
        EXPECT_EQ(table.gameType, 1);
        EXPECT_EQ(table.P1StartName, std::optional<std::string>("Ann"));
        EXPECT_EQ(table.P2StartName, std::nullopt);
        EXPECT_EQ(table.host_uid, std::nullopt);
        EXPECT_EQ(table.seat1P_uid, std::optional<std::string>("2002"));
        EXPECT_EQ(table.seat2P_uid, std::nullopt);
        EXPECT_TRUE(calls.called("UpdateTableListSeats(7,2002,null)")) << "the seats as the record names them";
        EXPECT_EQ(table.practice, c.practice);
    }
}

TEST_F(IncomingTable, AGameInPlayAtMyTableReRacksThePlayController) {
    loggedInAs(7, 0);
    Console& console = withConsole();
    // The console and the record are put into the state of a shot under way, so the stage 0 and
    // the ended simulation expected below have to come from the message.
    console.SimStage = 2;
    record(7).bSimEnd = false;
    receive(proto::mSG_TABLE_DETAILS_GROUP_RECEIVE, concat({i32(1), detailsRecord(7, 0, 1)}));
    EXPECT_TRUE(calls.called("ToggleBallInHand(false,false)"));
    EXPECT_TRUE(record(7).bSimEnd);
    EXPECT_EQ(console.SimStage, 0);
    EXPECT_EQ(console.JustReRackedCounter, 20);
}

// ---- strikes -----------------------------------------------------------------------------------------

TEST_F(IncomingTable, AStrikeMovesTheBallOnlyWhenEveryCheckPasses) {
    struct Case {
        const char* what;
        // Alters a strike that is otherwise good, or the console it meets, just before it is sent,
        // so a refusal can be put down to what the row names.
        std::function<void(StrikeFields&, Console&)> spoil;
        bool applied;
        const char* trace;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At table 3 an index of 3 against the stored 4 is refused, while a strike for table -1 is
    // applied even with index 99, as it names no table whose index could be compared. Ball numbers
    // start at 0, so ball_count itself is already out of range.
    const Case cases[] = {
        {"a good strike", [](StrikeFields&, Console&) {}, true, nullptr},
        {"table -1 skips the simulation index", [](StrikeFields& f, Console&) { f.table = -1, f.simIdx = 99; }, true,
         nullptr},
        {"simulation index one below", [](StrikeFields& f, Console&) { f.simIdx = 3; }, false, "simulation index 3"},
        {"another table", [](StrikeFields& f, Console&) { f.table = 4; }, false, "strike for table 4 ignored"},
        {"a table out of range", [](StrikeFields& f, Console&) { f.table = 50; }, false, "strike for table 50"},
        {"a ball beyond ball_count", [](StrikeFields& f, Console& c) { f.ball = c.ball_count; }, false, "ball index"},
        {"a negative ball", [](StrikeFields& f, Console&) { f.ball = -1; }, false, "ball index"},
        {"a power that is not a number", [nan](StrikeFields& f, Console&) { f.power = nan; }, false, "not a number"},
        {"an infinite error factor",
         [](StrikeFields& f, Console&) { f.factor = std::numeric_limits<float>::infinity(); }, false, "not a number"},
        {"a shot still running", [](StrikeFields&, Console& c) { c.bActiveSim = true; }, false, "a shot is running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        loggedInAs(3, 0);
        Console& console = withConsole();
        simHost.tableIdx = 3;
        // The table's rest state, which the strike must name, is the registry's.
        if (!ctx().tables) ctx().tables = std::make_shared<CTableCtrl>(ctx());
        ctx().tables->SetSimEndIdx(3, 4);
        // Both tables start at rest, so the loop at the end can tell a strike that marks only its
        // own table from one that also touches the neighbour.
        record(3).bSimEnd = record(4).bSimEnd = true;
        // Lines written during the setup must not satisfy the search for the row's trace text.
        trace.lines.clear();
        StrikeFields f;
        const Ball& cue = *console.ball(0);
        // Q is read from the ball as racked and P is set 500 units to the left at the same height,
        // so the strike fits the table whatever place the rack gave the cue ball.
        f.Q[0] = static_cast<float>(cue.m_P.x);
        f.Q[1] = static_cast<float>(cue.m_P.y);
        f.P[0] = f.Q[0] - 500;
        f.P[1] = f.Q[1];
        // Must follow the filling in of the good values, which would otherwise overwrite a row's
        // change to the strike.
        c.spoil(f, console);
        receive(proto::mSG_GAME_STRIKE_RECEIVE, f.bytes());
        // cue refers to the live ball in the console, so this reads its velocity after the message
        // was handled. A refused strike must leave both parts at zero.
        const bool moving = cue.m_V.x != 0 || cue.m_V.y != 0;
        EXPECT_EQ(moving, c.applied);
        // The table screen shows the strike it replays (cue, markers, chalk: TableScreenAnswers).
        EXPECT_EQ(calls.called("StrikeReplayed(2,60)"), c.applied);
        // The table the strike names is no longer at rest; a table-less strike names none.
        for (int table : {3, 4}) EXPECT_EQ(record(table).bSimEnd, !(c.applied && f.table == table)) << table;
        if (c.trace) {
            EXPECT_TRUE(trace.contains(c.trace)) << c.trace;
        }
    }
}

TEST_F(IncomingTable, AStrikeWithoutAPlayControllerIsIgnored) {
    loggedInAs(3, 0);
    ctx().game->console.reset();  // the table screen makes one; this test takes it away
    receive(proto::mSG_GAME_STRIKE_RECEIVE, StrikeFields{}.bytes());
    EXPECT_TRUE(trace.contains("no play controller; strike ignored"));
    EXPECT_TRUE(calls.calls.empty());
}

// ---- the opponent's cue and the shot's messages -----------------------------------------------------------

TEST_F(IncomingTable, TheOpponentsCueIsShownOnlyAtMyTableWithAGoodBall) {
    struct Case {
        const char* what;
        std::int32_t table, ball;
        float angle;
        bool myTurn, shown;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first row is the only one whose cue is shown, and each of the others differs from it in
    // one respect, so each refusal tests a single condition.
    const Case cases[] = {
        {"shown", 3, 0, 90, false, true},         {"my own turn", 3, 0, 90, true, false},
        {"another table", 4, 0, 90, false, false}, {"a ball out of range", 3, 16, 90, false, false},
        {"a negative ball", 3, -1, 90, false, false}, {"an angle not a number", 3, 0, nan, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        loggedInAs(3, 0);
        withConsole();
        startedWithTurn(3, c.myTurn);
        receive(proto::mSG_GAME_CUE_RECEIVE, concat({i32(c.table), f32(c.angle), f32(50), f32(0), i32(99), i32(c.ball)}));
        // Only the start of the call is compared, so this test checks whether the cue is shown and
        // not the values passed along.
        EXPECT_EQ(calls.calledStartingWith("ServerUpdateCue"), c.shown);
    }
}

TEST_F(IncomingTable, ShotClockPushTurnAndCancelApplyOnlyToMyTable) {
    struct Case {
        std::int32_t id;
        Bytes extra;
        const char* call;
    };
    const Case cases[] = {
        {proto::mSG_GAME_TIME_UP_RECEIVE, {}, "SimEndShotTimeExpired"},
        {proto::mSG_GAME_PUSHSHOT_RECEIVE, {}, "UpdatePushShot(true)"},
        {proto::mSG_GAME_PLAYERTURN_RECEIVE, i32(1), "UpdateTurn(true)"},
        {proto::mSG_GAME_PLAYERTURN_RECEIVE, i32(0), "UpdateTurn(false)"},
        {proto::mSG_GAME_CANCEL_SHOT_RECEIVE, {}, "HideCue"},
    };
    // One login serves all rows here; clearing the calls before each message is what keeps them
    // apart.
    loggedInAs(3, 0);
    for (const Case& c : cases) {
        // Table 3 is the player's own, 4 exists but is not his, and -1 and 50 are outside the
        // range. Just the first may lead to the call.
        for (std::int32_t table : {3, 4, -1, 50}) {
            calls.calls.clear();
            receive(c.id, concat({i32(table), c.extra}));
            EXPECT_EQ(calls.called(c.call), table == 3) << c.call << " table " << table;
        }
    }
    // On the local player's own turn a cancel leaves his cue alone.
    calls.calls.clear();
    // The turn is what differs from the loop above, where the same cancel message for table 3 led
    // to HideCue.
    startedWithTurn(3, true);
    receive(proto::mSG_GAME_CANCEL_SHOT_RECEIVE, i32(3));
    EXPECT_TRUE(calls.calls.empty());
}

// ---- bets -------------------------------------------------------------------------------------------------

TEST_F(IncomingTable, BetMessagesByKindAndAnswer) {
    struct Case {
        const char* what;
        // In the rows below kind 0 is a proposal and kind 1 an answer or update, and an amount of
        // -1 with kind 1 means the bet was declined.
        std::int32_t mySeat, table, seat, amount, kind;
        bool seatFree;
        std::vector<std::string> calls;
    };
    // The same update of 500 reads as updated while a seat is free and as accepted once both are
    // taken, and at another table it shows no status text. A decline naming seat 1 is shown to a
    // player on seat 0 but not to the one on seat 1. A bad table or seat stops everything, even
    // the seat update that the other rows end with.
    const Case cases[] = {
        {"a proposal", 0, 3, 1, 500, 0, true, {"ProposeBet(3,500,1)", "UpdateTableListSeats(3,null,null)"}},
        {"an update at my table", 0, 3, 1, 500, 1, true,
         {"UpdateBet(3,500,1)", "UpdateStatusInfo(Bet Updated!)", "UpdateTableListSeats(3,null,null)"}},
        {"accepted at my table", 0, 3, 1, 500, 1, false,
         {"UpdateBet(3,500,1)", "UpdateStatusInfo(Bet Accepted!)", "UpdateTableListSeats(3,1001,2002)"}},
        {"an update elsewhere", 0, 4, 1, 500, 1, false,
         {"UpdateBet(4,500,1)", "UpdateTableListSeats(4,1001,2002)"}},
        {"declined, seen by the other seat", 0, 3, 1, -1, 1, true,
         {"UpdateStatusInfo(Bet Declined.)", "UpdateTableListSeats(3,null,null)"}},
        {"declined, not shown to the decliner", 1, 3, 1, -1, 1, true, {"UpdateTableListSeats(3,null,null)"}},
        {"a table out of range", 0, 50, 1, 500, 0, true, {}},
        {"a seat out of range", 0, 3, 7, 500, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        loggedInAs(3, c.mySeat);
        // Both seats taken in the table's record: the bet was accepted.
        if (!c.seatFree) {
            // The seats are written straight into the record, so no seat message adds to the calls
            // compared below. The row for table 50 is marked as free, which keeps record from
            // being asked for a table out of range.
            record(c.table).UpdateSit("1001", 0);
            record(c.table).UpdateSit("2002", 1);
        }
        receive(proto::mSG_GAME_PROPOSEBET_RECEIVE, concat({i32(c.table), i32(c.seat), i32(c.amount), i32(c.kind)}));
        EXPECT_EQ(calls.calls, c.calls);
    }
}

// ---- cue and cloth changes ---------------------------------------------------------------------------------

TEST_F(IncomingTable, CueAndClothChangesPostOnlyForTheLocalPlayerAtHisTable) {
    struct Case {
        const char* what;
        std::int32_t id;
        std::string uid;
        std::int32_t index, price;
        std::vector<std::string> lines;
        int vcashAfter;
    };
    // Amounts are counted in hundredths: a price of 350 is shown as $3.5 and leaves 1000 - 350 =
    // 650, shown as $6.5. A negative index with a price is a refusal, so -5 names Cue5 and costs
    // nothing, while -2 with a price of 0 posts no line.
    const Case cases[] = {
        {"a cue chosen", proto::mSG_GAME_CHANGE_CUE_RECEIVE, "1001", 0, 0, {"Cue0 cue Selected|DD4400"}, 1000},
        {"a cue bought", proto::mSG_GAME_CHANGE_CUE_RECEIVE, "1001", 3, 350,
         {"Cue3 cue Purchased for $3.5 vCash. You now have $6.5 vCash|DD4400", "Cue3 cue Selected|DD4400"}, 650},
        {"a cloth bought: no selected line", proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, "1001", 2, 400,
         {"Cloth2 cloth Purchased for $4 vCash. You now have $6 vCash|DD4400"}, 600},
        {"a refused cue names the absolute index", proto::mSG_GAME_CHANGE_CUE_RECEIVE, "1001", -5, 1250,
         {"You don't have enough Virtual Cash ($12.5 vCash is required to purchase Cue5 cue)|DD4400"}, 1000},
        {"a refusal beyond the list names nothing", proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, "1001", INT32_MIN, 100,
         {"You don't have enough Virtual Cash ($1 vCash is required to purchase  cloth)|DD4400"}, 1000},
        {"another player at my table", proto::mSG_GAME_CHANGE_CUE_RECEIVE, "2002", 3, 350, {}, 1000},
        {"a negative choice is ignored", proto::mSG_GAME_CHANGE_CUE_RECEIVE, "1001", -2, 0, {}, 1000},
        {"an unknown user", proto::mSG_GAME_CHANGE_CUE_RECEIVE, "9999", 3, 350, {}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        loggedInAs(3, 0);
        // Makes 2002 a known user in slot 1, so that row tests a player other than the local one,
        // and leaves 9999 as the uid nobody has.
        real->m_users->AddUser("Bob", 7, "2002", 3, 1, 1200, 1000, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001, 1200, 0, 0,
                               0, 1, 1);
        receive(c.id, concat({str(c.uid), i32(c.index), i32(c.price), i32(0x1000F)}));
        // The INT32_MIN row needs care when the index is made positive, since its absolute value
        // does not fit in an int32. The expected text has an empty name there, which is why two
        // spaces stand before "cloth".
        EXPECT_EQ(chatLines(), c.lines);
        EXPECT_EQ(slot(0).vcash, c.vcashAfter);
    }
    // The other player's record still takes his purchase.
    EXPECT_EQ(slot(1).vcash, 1000);
    // Goes on from the last row, whose unknown uid changed nobody. The purchase must take 350 from
    // Bob's 1000, replace his inventory with the value in the message and select cue 3, even
    // though the local player's chat shows nothing of another's purchase.
    receive(proto::mSG_GAME_CHANGE_CUE_RECEIVE, concat({str("2002"), i32(3), i32(350), i32(0x1000F)}));
    EXPECT_EQ(slot(1).vcash, 650);
    EXPECT_EQ(slot(1).inventory, 0x1000F);
    EXPECT_EQ(slot(1).cueIdx, 3);
}

TEST_F(IncomingTable, SearchStatusReachesAKnownUserOnly) {
    loggedInAs();
    receive(proto::mSG_GAME_SEARCH_RECEIVE, concat({str("1001"), i32(2)}));
    receive(proto::mSG_GAME_SEARCH_RECEIVE, concat({str("9999"), i32(1)}));
    // The status 1 sent for the unknown uid must not land on the local player, whose 2 has to
    // survive, nor may it create a user, so the lookup still gives -1.
    EXPECT_EQ(slot(0).searchGameStatus, 2);
    EXPECT_EQ(real->m_users->GetUserIdxFromUID("9999"), -1);
}

} // namespace tablemessagestest

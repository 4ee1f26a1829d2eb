// The table messages that reach a client while its replay of a shot still runs: its frames
// are slower than the striker's, and the server relays the striker's rest state, the next
// strike, a game over and the cue ball placed for the next break without waiting for it.
// They are held and applied in the order they arrived once the shot has ended; a held strike
// starts its shot and what came after it waits for that shot in turn. Each run is compared
// with a run of the same client that got the same messages spaced out, each once the one
// before it had been played out: both must report the same rest states and leave every ball
// at the same place, bit for bit.
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "comms/Shell.h"
#include "lobby/playerList/CPlayerList.h"
#include "comms/Users.h"
#include "proto/RoomMessages.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "sim/Ball.h"
#include "sim/Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace flowtest;

namespace {

constexpr const char* kStrikeHeld = "a shot is running; strike held until it ends";

// A ball as it lies: place and flags.
using BallAt = std::tuple<double, double, std::int32_t>;

class FlowHeldMessages : public FlowFixture {
protected:
    // The names of the standing lines from chat line `from` on, in their order.
    std::vector<std::string> standingNames(std::size_t from = 0) const {
        std::vector<std::string> names;
        for (const std::string& line : standingLines(from)) names.push_back(line.substr(0, line.find(" -> ")));
        return names;
    }

    // A strike relayed from where the cue ball lies now, towards the lowest ball still on the
    // table, at `power`.
    Bytes strikeNow(float power) const {
        const Ball& cue = *console().balls[0];
        const Ball* target = nullptr;
        for (std::int32_t i = 1; i < console().ball_count && !target; ++i) {
            const Ball& b = *console().balls[static_cast<std::size_t>(i)];
            if (!Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED)) target = &b;
        }
        const double angle = target ? std::atan2(target->m_P.y - cue.m_P.y, target->m_P.x - cue.m_P.x) : 1.0;
        const float qx = static_cast<float>(cue.m_P.x), qy = static_cast<float>(cue.m_P.y);
        const float far = power / 100.0f * 4000.0f;
        return strikeFields(TABLE, ctx().tables->GetSimEndIdx(TABLE), qx + static_cast<float>(std::cos(angle)) * far,
                            qy + static_cast<float>(std::sin(angle)) * far, qx, qy, power);
    }

    // Frames until no shot runs and nothing is held; how many.
    int framesUntilSettled() {
        for (int f = 1; f <= 4000; ++f) {
            frames(1);
            if (console().SimStage != 1 && !game().ShotRunning() && !game().HoldsTableMessages()) return f;
        }
        ADD_FAILURE() << "the table never settled";
        return 0;
    }

    // The rest states this client reported since the last look, as the server relays them.
    std::vector<Bytes> reports() {
        std::vector<Bytes> out;
        for (const Bytes& p : sent()) {
            MyByteArray m(p);
            if (proto::Header::Read(m).id == proto::mSG_GAME_BALLS_SEND) out.emplace_back(p.begin() + 8, p.end());
        }
        return out;
    }

    Bytes onlyReport() {
        const std::vector<Bytes> r = reports();
        EXPECT_EQ(r.size(), 1u);
        return r.empty() ? Bytes{} : r.front();
    }

    std::vector<BallAt> ballsNow() const {
        std::vector<BallAt> out;
        for (std::int32_t i = 0; i < console().ball_count; ++i) {
            const Ball& b = *console().balls[static_cast<std::size_t>(i)];
            out.emplace_back(b.m_P.x, b.m_P.y, b.m_flags);
        }
        return out;
    }

    // The first shot of every run: the local player (seat 0) breaks a 9-ball rack.
    void breakTheRack() {
        nineBallGame();
        receive(proto::mSG_GAME_STRIKE_RECEIVE, strikeNow(95));
        ASSERT_EQ(console().SimStage, 1) << "the break was not replayed";
    }
};

// The break, its rest state, the next strike and that strike's rest state.
TEST_F(FlowHeldMessages, AStrikeThatArrivesDuringTheLastShotIsReplayedOnceItEnds) {
    // Spaced out: each message once the one before it has been played out.
    breakTheRack();
    const int breakFrames = framesUntilSettled();
    const Bytes rest1 = onlyReport();
    receive(proto::mSG_GAME_BALLS_RECEIVE, rest1);
    framesUntilSettled();
    const Bytes strike2 = strikeNow(60);
    receive(proto::mSG_GAME_STRIKE_RECEIVE, strike2);
    ASSERT_EQ(console().SimStage, 1) << "the second strike was not replayed";
    framesUntilSettled();
    const Bytes rest2 = onlyReport();
    receive(proto::mSG_GAME_BALLS_RECEIVE, rest2);
    framesUntilSettled();
    const std::vector<BallAt> spacedOut = ballsNow();
    ASSERT_GT(breakFrames, 8);
    ASSERT_NE(rest1, rest2) << "the second strike moved no ball";

    // The same messages all within the break: the rest state of the break, the strike, and the
    // striker's rest state of that strike too (a faster client is a whole shot ahead). Each
    // received rest state runs a frame step first; the strike does not.
    struct Case {
        const char* what;
        int framesBefore;
    };
    const Case cases[] = {
        {"early in the break", 2},
        {"the strike in the last frame of the break", breakFrames - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        trace.lines.clear();
        breakTheRack();
        frames(c.framesBefore);
        receive(proto::mSG_GAME_BALLS_RECEIVE, rest1);
        receive(proto::mSG_GAME_STRIKE_RECEIVE, strike2);
        EXPECT_EQ(trace.count(kStrikeHeld), 1) << "the strike did not arrive during the break";
        receive(proto::mSG_GAME_BALLS_RECEIVE, rest2);
        framesUntilSettled();
        EXPECT_EQ(reports(), (std::vector<Bytes>{rest1, rest2})) << "this client did not play both shots alike";
        EXPECT_EQ(ballsNow(), spacedOut);
        EXPECT_EQ(console().SimStage, 0) << "the striker's rest state of the second shot was not applied";
        EXPECT_EQ(trace.count("strike refused"), 0);
    }
}

// The rack's last shot still runs here when its rest state, the game over, the winner's cue
// ball placed for the next break and that break all arrive: the game over re-racks and spots
// the cue ball, so the place must be applied after it and the break played from the place.
TEST_F(FlowHeldMessages, AGameOverAndTheNextBreakDuringTheLastShotApplyInTheirOrder) {
    // Bob wins the rack and breaks the next.
    GameOver over;
    over.winSeat = 1;
    over.racksP1 = 0;
    over.racksP2 = 1;
    over.raceTo = 3;
    over.rackIdx = 9;
    over.turn1P = 0;
    auto where = [this] {
        const Ball& cue = *console().balls[0];
        return std::pair<double, double>(cue.m_P.x, cue.m_P.y);
    };

    // Spaced out.
    breakTheRack();
    framesUntilSettled();
    const Bytes rest1 = onlyReport();
    receive(proto::mSG_GAME_BALLS_RECEIVE, rest1);
    framesUntilSettled();
    over.p1 = {myUid(), "Me"};
    over.p2 = {BOB, "Bob"};
    receive(proto::mSG_GAMEOVER_RECEIVE, over.fields());
    framesUntilSettled();
    ASSERT_EQ(console().rack, rackOf(9, 1)) << "the game over did not start the next rack";
    const auto spot = where();
    const Bytes place = cueBallFields(TABLE, static_cast<float>(spot.first), static_cast<float>(spot.second + 90));
    receive(proto::mSG_GAME_CUEBALL_RECEIVE, place);
    framesUntilSettled();
    ASSERT_NE(where(), spot) << "the place is the spot: the order would not show";
    const Bytes break2 = strikeNow(90);
    receive(proto::mSG_GAME_STRIKE_RECEIVE, break2);
    ASSERT_EQ(console().SimStage, 1) << "the next break was not replayed";
    framesUntilSettled();
    const Bytes rest2 = onlyReport();
    const std::vector<BallAt> spacedOut = ballsNow();

    // All four within the last shot.
    TearDown();
    SetUp();
    trace.lines.clear();
    over.p1 = {myUid(), "Me"};
    breakTheRack();
    frames(2);
    receive(proto::mSG_GAME_BALLS_RECEIVE, rest1);
    receive(proto::mSG_GAMEOVER_RECEIVE, over.fields());
    receive(proto::mSG_GAME_CUEBALL_RECEIVE, place);
    receive(proto::mSG_GAME_STRIKE_RECEIVE, break2);
    EXPECT_EQ(trace.count(kStrikeHeld), 1) << "the break did not arrive during the last shot";
    EXPECT_TRUE(game().HoldsTableMessages());
    framesUntilSettled();
    EXPECT_EQ(reports(), (std::vector<Bytes>{rest1, rest2})) << "the break was not played from the placed cue ball";
    EXPECT_EQ(ballsNow(), spacedOut);
    EXPECT_EQ(console().rack, rackOf(9, 1));
    EXPECT_TRUE(chatHas("Bob Wins rack 1 (Race To 3)|994400"));
}

} // namespace

namespace {

// The opponent strikes the match's last shot; his client ends the match and he leaves at once,
// so his rest state, the game over, his stand and his exit all reach this client while it still
// replays that shot. He stands only after it: this client reports the shot's rest state, and
// its result names both players, before the seat shows free.
TEST_F(FlowHeldMessages, AnOpponentWhoLeavesDuringTheLastShotStandsAfterItAndItsResult) {
    const GameOver over = overWithBob(1, 0, 1, 1);
    breakTheRack();
    frames(2);
    receive(proto::mSG_GAMEOVER_RECEIVE, over.fields());
    receive(proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{BOB, TABLE, 1}));
    receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{BOB, myUid()}));
    EXPECT_EQ(table().seat2P_uid, BOB) << "he is still a player of the shot being replayed";
    framesUntilSettled();
    EXPECT_EQ(reports().size(), 1u) << "the shot's rest state was not reported";
    EXPECT_EQ(standingNames(), (std::vector<std::string>{"Bob", "Me"})) << "the winner first";
    EXPECT_EQ(table().seat2P_uid, std::nullopt) << "the stand was never applied";
    EXPECT_EQ(table().seat1P_uid, myUid());
}

} // namespace

namespace {

// A dropped opponent: the server sends the game over that gives his match away, his stand, his
// table exit and his logout, and all reach this client together (here while the last shot
// still runs, or with no shot running). The exit and the logout wait behind the game over as
// the stand does, or its result lacks his line; then they apply: his seat is free and he is
// gone from the room.
class FlowHeldLeave : public FlowHeldMessages, public ::testing::WithParamInterface<bool> {};

TEST_P(FlowHeldLeave, ADroppedOpponentsExitAndLogoutWaitForTheHeldGameOver) {
    const bool duringTheShot = GetParam();
    GameOver over = overWithBob(0, 1, 0, 1);
    over.conceded = 1;
    breakTheRack();
    if (duringTheShot) frames(2);
    else framesUntilSettled();
    const std::size_t before = chat().size();
    receive(proto::mSG_GAMEOVER_RECEIVE, over.fields());
    receive(proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{BOB, TABLE, 1}));
    receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{BOB, myUid()}));
    receive(proto::mSG_USER_LOGOUT, fieldsOf(proto::UserLogout{2, "Bob", BOB}));
    Users& users = *ctx().shell->m_users;
    // With no shot running his stand applies the game over first; during the shot it is held.
    if (duringTheShot) {
        EXPECT_NE(users.GetUserIdxFromUID(BOB), -1) << "his record went before the game over was applied";
    }
    framesUntilSettled();
    EXPECT_EQ(standingNames(before), (std::vector<std::string>{"Me", "Bob"}));
    EXPECT_EQ(table().seat2P_uid, std::nullopt) << "the stand was never applied";
    EXPECT_EQ(users.GetUserIdxFromUID(BOB), -1) << "the logout was never applied";
}

INSTANTIATE_TEST_SUITE_P(When, FlowHeldLeave, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "WhileTheLastShotRuns" : "WithNoShotRunning"); });

} // namespace

namespace {

// A bet match of two racks: the rack's game over reaches this client while it still replays
// the rack's last shot, and is held. The opponent concedes before it is applied: the server
// gives each stake back (the players' records, applied at once) and then sends the game over
// that pays the bet. The held game over's cash is older than those records: applied after
// them it must not set the cash back, or the match's standing lines would count the stake
// coming back as money won and lost.
TEST_F(FlowHeldMessages, AHeldGameOverDoesNotSetTheCashBackBehindARecordThatCameAfterIt) {
    breakTheRack();
    Users& users = *ctx().users();
    const int bob = users.GetUserIdxFromUID(BOB);
    ASSERT_GE(bob, 0);
    const auto record = [&](int slot, std::int32_t rating, std::int32_t vcash) {
        proto::UserRecord r = recordWithCash(users.users[static_cast<std::size_t>(slot)], vcash);
        r.rating = rating;
        receive(proto::mSG_USER_DETAILS, fieldsOf(r));
    };
    // The stakes taken.
    record(0, 1200, 975);
    record(bob, 1200, 975);
    frames(2);

    GameOver rack = overWithBob(0, 1, 0, 2);
    rack.p1 = {myUid(), "Me", 1210, 975};
    rack.p2 = {BOB, "Bob", 1190, 975};
    receive(proto::mSG_GAMEOVER_RECEIVE, rack.fields());
    ASSERT_TRUE(game().HoldsTableMessages()) << "the game over arrived after the shot: nothing to show";
    // The stakes back, with the ratings the rack left.
    record(0, 1210, 1000);
    record(bob, 1190, 1000);
    framesUntilSettled();
    ASSERT_EQ(console().rack, rackOf(9, 1)) << "the held game over was not applied";
    EXPECT_EQ(me().vcash, 1000) << "the held game over set the cash back";
    EXPECT_EQ(users.users[static_cast<std::size_t>(bob)].vcash, 1000);

    GameOver match = rack;
    match.conceded = 1;
    match.racksP1 = 2;
    match.p1.rating = 1220;
    match.p1.vcash = 1025;
    match.p2.rating = 1180;
    match.p2.vcash = 975;
    const std::size_t from = chat().size();
    receive(proto::mSG_GAMEOVER_RECEIVE, match.fields());
    framesUntilSettled();
    EXPECT_EQ(standingLines(from), (std::vector<std::string>{
                             "Me -> Rating: 1220 & vCash: $10.25 (+10 pts, +$0.25)|994400",
                             "Bob -> Rating: 1180 & vCash: $9.75 (-10 pts, +-$0.25)|994400",
                         }));
}

} // namespace

namespace {

// The leaver's road after a conceded match, as it reaches a client still replaying the match's
// last shot: the game over he left behind, his stand and exit here, his join at another table,
// his purchase there (his record, with the table he is at), his exit from it and his logout.
// The shot ends after some of them, or after all. Whatever the point, each applies to the table
// it was sent for: the players who stay are still listed at this table, this table's host is
// the one its exit named, the other table keeps none, and the result lines count the match's
// change, not the purchase.
struct LeaverRoad {
    const char* name;
    int shotEndsAfter;  // how many of the leaver's messages arrived while the shot ran
};

class FlowHeldLeaverRoad : public FlowHeldMessages, public ::testing::WithParamInterface<LeaverRoad> {
protected:
    static constexpr std::int32_t ELSEWHERE = 2;

    CPlayerList& list() const { return *Program::commonCtrl->playerList; }
    std::optional<CPlayerListRow> row(const std::string& uid) const {
        for (const CPlayerListRow& r : list().rows())
            if (r.uid == uid) return r;
        return std::nullopt;
    }
};

TEST_P(FlowHeldLeaverRoad, EachMoveAppliesToTheTableItWasSentFor) {
    Users& users = *ctx().users();
    breakTheRack();
    // Cat watches; the list holds the three at the table.
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, -1, BOB));
    frames(2);
    for (const std::string& uid : {myUid(), BOB, CAT}) {
        const User& u = users.users[static_cast<std::size_t>(users.GetUserIdxFromUID(uid))];
        receive(proto::mSG_USER_DETAILS, fieldsOf(recordWithCash(u, 5000)));
    }
    ASSERT_TRUE(game().ShotRunning());
    ASSERT_EQ(row(CAT).value_or(CPlayerListRow{}).tableIdx, TABLE);

    GameOver match = overWithBob(0, 1, 0, 1);
    match.conceded = 1;
    match.p1 = {myUid(), "Me", 1210, 5025};
    match.p2 = {BOB, "Bob", 1190, 4975};
    proto::UserRecord bought = recordWithCash(users.users[static_cast<std::size_t>(users.GetUserIdxFromUID(BOB))], 1975);
    bought.rating = 1190;
    bought.tableIdx = ELSEWHERE;
    bought.seatIdx = -1;
    const std::vector<std::pair<std::int32_t, Bytes>> road = {
        {proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{BOB, TABLE, 1})},
        {proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{BOB, myUid()})},
        {proto::mSG_TABLE_JOIN_RECEIVE, joinFields(BOB, ELSEWHERE, -1, BOB)},
        {proto::mSG_USER_DETAILS, fieldsOf(bought)},
        {proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{BOB, "empty"})},
        {proto::mSG_USER_LOGOUT, fieldsOf(proto::UserLogout{2, "Bob", BOB})},
    };
    const std::size_t from = chat().size();
    receive(proto::mSG_GAMEOVER_RECEIVE, match.fields());
    for (std::size_t i = 0; i < road.size(); ++i) {
        if (static_cast<int>(i) == GetParam().shotEndsAfter) framesUntilSettled();
        receive(road[i].first, road[i].second);
    }
    framesUntilSettled();

    EXPECT_EQ(users.GetUserIdxFromUID(BOB), -1) << "the logout was never applied";
    EXPECT_FALSE(row(BOB)) << "the leaver is still listed";
    for (const std::string& uid : {myUid(), CAT}) {
        SCOPED_TRACE(uid);
        ASSERT_TRUE(row(uid)) << "a player at the table left the list";
        EXPECT_EQ(row(uid)->tableIdx, TABLE) << "a player at the table is listed elsewhere";
        EXPECT_EQ(list().TableText(uid), uid == myUid() ? "tbl 5*" : "tbl 5") << "the host mark of the exit's host";
        EXPECT_EQ(users.TableIdx(uid), TABLE);
    }
    EXPECT_EQ(table().host_uid, myUid()) << "this table's host is the one the leaver's exit named";
    EXPECT_EQ(table(ELSEWHERE).host_uid, std::nullopt) << "the other table's host came from this table's exit";
    EXPECT_EQ(standingLines(from), (std::vector<std::string>{
                             "Me -> Rating: 1210 & vCash: $50.25 (+10 pts, +$0.25)|994400",
                             "Bob -> Rating: 1190 & vCash: $49.75 (-10 pts, +-$0.25)|994400",
                         }));
}

INSTANTIATE_TEST_SUITE_P(ShotEnds, FlowHeldLeaverRoad,
                         ::testing::Values(LeaverRoad{"BeforeHisStand", 0}, LeaverRoad{"AfterHisExitHere", 2},
                                           LeaverRoad{"AfterHisJoinElsewhere", 3}, LeaverRoad{"AfterHisPurchase", 4},
                                           LeaverRoad{"AfterHisExitThere", 5}, LeaverRoad{"AfterHisLogout", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

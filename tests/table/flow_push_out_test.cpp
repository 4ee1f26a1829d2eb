// A 9-ball push-out seen by one client, whatever the order in which the table's messages reach
// it. The server relays the striker's rest state, then (once the player on turn has judged it)
// the push called, then the push itself; this client may still hold that rest state for its
// frame step when the call and the push arrive. And the pusher's rest state may reach this
// client before, in the same frame as, or after its own replay of the push comes to rest.
// Every order must judge the break once as a break and the push once as a push, and only the
// player now on turn is asked "Put Opponent In Play?".
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "app/Program.h"
#include "chat/CMessageCtrl.h"
#include "comms/Shell.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "table/RulesCommon.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"
#include "table/CNoticeDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>
#include <string>

using namespace flowtest;

namespace {

constexpr const char* kPutInPlay = "CCommonCtrl.CreateNoticeDlg: Put Opponent In Play?";
constexpr const char* kPlayPush = "CCommonCtrl.CreateNoticeDlg: Play Push Shot?";

class FlowPushOut : public FlowFixture {
protected:
    // Frames until this client's replay comes to rest (it reports); the count.
    int framesToRest() {
        for (int f = 1; f <= 2000; ++f) {
            frames(1);
            if (console().SimStage != 1) return f;
        }
        ADD_FAILURE() << "the replay never came to rest";
        return 0;
    }

    // The rest state this client reported since the last look, as the server relays it.
    Bytes ownReport() {
        Bytes found;
        for (const Bytes& p : sent())
            if (p.size() > 8 && p[3] == proto::mSG_GAME_BALLS_SEND) found.assign(p.begin() + 8, p.end());
        EXPECT_FALSE(found.empty()) << "this client reported no rest state";
        return found;
    }

    // The cue ball aimed at the 1.
    float angleToBall1() const {
        const Ball& cue = *console().balls[0];
        const Ball& one = *console().balls[1];
        return static_cast<float>(std::atan2(one.m_P.y - cue.m_P.y, one.m_P.x - cue.m_P.x) * 180 / 3.14159265358979);
    }

    // When Bob's rest state of the push reaches this client, by the frame step its delivery
    // runs (a received message runs the frame step first): the frame before this client's
    // replay comes to rest, that frame, the one after, or thirty after.
    enum class Delivery { kBefore, kAt, kAfter, kLongAfter };

    // Bob breaks (seat 1) and this client reports the break's rest, which the server relays;
    // Bob then calls the push and plays it. `pushFrames` is the replay's length in frames,
    // known from a first run (0 there, which delivers `bobsRest` only after this client's
    // rest, and takes this client's own report for it).
    void breakAndPush(bool callWithHeldRest, Delivery delivery, int pushFrames, const Bytes& bobsRest = {}) {
        joinAsSeat(0, 1);
        setGameType(1);
        startGame(5, false);
        relayStrike(0, angleToBall1(), 95);
        framesToRest();
        receive(proto::mSG_GAME_BALLS_RECEIVE, ownReport());
        if (!callWithHeldRest) {
            frames(1);
            ASSERT_TRUE(game().ballsReceiveBuf.empty());
        }
        const std::size_t chatFrom = chat().size();
        receive(proto::mSG_GAME_PUSHSHOT_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
        relayStrike(1, 90, 20);
        if (pushFrames == 0) {
            pushFrames_ = framesToRest();
            pushReport_ = ownReport();
            pushRestFrom_ = trace.lines.size();
            receive(proto::mSG_GAME_BALLS_RECEIVE, pushReport_);
        } else {
            const int before = delivery == Delivery::kBefore ? pushFrames - 2
                               : delivery == Delivery::kAt  ? pushFrames - 1
                               : delivery == Delivery::kAfter ? pushFrames
                                                              : pushFrames + 30;
            frames(before);
            pushRestFrom_ = trace.lines.size();
            EXPECT_EQ(console().SimStage, delivery == Delivery::kBefore || delivery == Delivery::kAt ? 1 : 2);
            receive(proto::mSG_GAME_BALLS_RECEIVE, bobsRest);
            EXPECT_EQ(console().SimStage, delivery == Delivery::kBefore ? 1 : 2)
                << "after the delivery's own frame step";
            for (int i = 0; i < 10 && console().SimStage == 1; ++i) frames(1);
        }
        frames(3);
        const auto lines = chat();
        chatAfterBreak_.assign(lines.begin() + static_cast<std::ptrdiff_t>(chatFrom), lines.end());
    }

    int pushFrames_ = 0;
    std::size_t pushRestFrom_ = 0;  // the trace line where Bob's rest state of the push is delivered
    Bytes pushReport_;
    std::vector<std::string> chatAfterBreak_;

    // How often the trace holds `line` from line `from` up to line `to` (the end by default).
    std::size_t traced(const char* line, std::size_t from = 0, std::size_t to = SIZE_MAX) const {
        const auto end = trace.lines.begin() + static_cast<std::ptrdiff_t>(std::min(to, trace.lines.size()));
        return static_cast<std::size_t>(
            std::count(trace.lines.begin() + static_cast<std::ptrdiff_t>(from), end, std::string(line)));
    }
    bool turn1P() const { return ctx().tables->rulesCtrl->rules->m_bTurn1P; }
};

// The breaker (Bob, seat 1) pots a ball, is asked "Play Push Shot?" and pushes; this client,
// in seat 0, replays both shots and is the one asked "Put Opponent In Play?".
TEST_F(FlowPushOut, TheOtherPlayersPushIsJudgedOnceAsAPushWhateverTheOrderOfArrival) {
    // The push's rest state as Bob's client reports it: every client replays the same shot
    // to the same rest, so this client's own report of a first run is Bob's report.
    breakAndPush(false, Delivery::kAfter, 0);
    const int pushFrames = pushFrames_;
    const Bytes bobsRest = pushReport_;
    ASSERT_GT(pushFrames, 3);

    struct Case {
        const char* what;
        bool callWithHeldRest;  // the call and the push arrive before a frame step applies rest 1
        Delivery delivery;
    };
    const Case cases[] = {
        {"call after rest 1 applied; Bob's rest before this client's", false, Delivery::kBefore},
        {"call after rest 1 applied; Bob's rest in the frame of this client's", false, Delivery::kAt},
        {"call after rest 1 applied; Bob's rest the frame after this client's", false, Delivery::kAfter},
        {"call after rest 1 applied; Bob's rest long after this client's", false, Delivery::kLongAfter},
        {"call with rest 1 held; Bob's rest before this client's", true, Delivery::kBefore},
        {"call with rest 1 held; Bob's rest in the frame of this client's", true, Delivery::kAt},
        {"call with rest 1 held; Bob's rest the frame after this client's", true, Delivery::kAfter},
        {"call with rest 1 held; Bob's rest long after this client's", true, Delivery::kLongAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::size_t from = trace.lines.size();
        breakAndPush(c.callWithHeldRest, c.delivery, pushFrames, bobsRest);
        if (HasFatalFailure()) return;
        EXPECT_EQ(traced(kPlayPush, from), 0u) << "the breaker was asked, not this client";
        EXPECT_EQ(traced(kPutInPlay, from, pushRestFrom_), 0u) << "asked before the push came to rest";
        EXPECT_EQ(traced(kPutInPlay, pushRestFrom_), 1u) << "asked once, after the push";
        ASSERT_TRUE(Program::commonCtrl->noticeDlg);
        EXPECT_EQ(Program::commonCtrl->noticeDlg->text(), "Put Opponent In Play?");
        EXPECT_TRUE(turn1P()) << "after a push the turn passes to seat 0";
        EXPECT_TRUE(table().bTurn1P);
        EXPECT_EQ(std::count(chatAfterBreak_.begin(), chatAfterBreak_.end(), "Push Shot called|442200"), 1);
        std::vector<std::string> fouls;
        std::copy_if(chatAfterBreak_.begin(), chatAfterBreak_.end(), std::back_inserter(fouls),
                     [](const std::string& l) { return l.find("fouled") != std::string::npos; });
        EXPECT_TRUE(fouls.empty()) << "a push has no fouls: " << (fouls.empty() ? std::string() : fouls.front());
        EXPECT_TRUE(game().ballsReceiveBuf.empty());
        EXPECT_EQ(console().SimStage, 0);
    }
}

// This client breaks, pots, is asked "Play Push Shot?" and pushes: Bob is asked, not this
// client, whether its own rest state comes back the frame after its report or later.
TEST_F(FlowPushOut, ThePusherIsNeverAskedToPutTheOpponentInPlay) {
    for (const Delivery d : {Delivery::kAfter, Delivery::kLongAfter}) {
        SCOPED_TRACE(d == Delivery::kAfter ? "the frame after" : "long after");
        TearDown();
        SetUp();
        const std::size_t from = trace.lines.size();
        joinAsSeat(0, 1);
        setGameType(1);
        startGame(5, true);
        relayStrike(0, angleToBall1(), 95);
        framesToRest();
        receive(proto::mSG_GAME_BALLS_RECEIVE, ownReport());
        frames(2);
        ASSERT_EQ(traced(kPlayPush, from), 1u) << "the break potted a ball: the breaker may push";
        Program::commonCtrl->noticeDlg->OnOptionYes();
        const auto ids = sentIds();
        ASSERT_NE(std::find(ids.begin(), ids.end(), proto::mSG_GAME_PUSHSHOT_SEND), ids.end());
        receive(proto::mSG_GAME_PUSHSHOT_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
        relayStrike(ctx().tables->GetSimEndIdx(TABLE), 90, 20);
        framesToRest();
        const Bytes report = ownReport();  // steps the frames the send queue needs
        if (d == Delivery::kLongAfter) frames(30);
        receive(proto::mSG_GAME_BALLS_RECEIVE, report);
        frames(2);
        EXPECT_EQ(traced(kPutInPlay, from), 0u);
        EXPECT_FALSE(turn1P()) << "after the push the turn passes to Bob in seat 1";
        EXPECT_FALSE(Program::commonCtrl->noticeDlg);
        EXPECT_TRUE(chatHas("Push Shot called|442200"));
    }
}

} // namespace

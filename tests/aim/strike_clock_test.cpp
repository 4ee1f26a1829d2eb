// The strike and the shot clock never cross on the shooter's client. The clock's time-up hands
// the turn to the other seat on the server, which plays no strike of the turn it passed: so
// once the clock has run out (its time-up sent, the server's answer not yet back) or the turn
// has gone, a press on the close-up sends nothing, nor does the set shot's aim; and a strike
// pressed in the frame of the clock's last tick (input comes before the timers) stops the
// clock and sends no time-up.
//
// The test is the server; the local player is seat 0 and breaks, Bob is seat 1.
#include "aim_fixture.h"

#include "kit/Timer.h"
#include "table/CShotTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace aimtest;

namespace {

class StrikeAndClock : public AimFixture {
protected:
    CShotTimer& clock() { return *game().shotTimer; }

    // Frames run until the count shows 0, the clock still running: its next tick runs it out.
    void clockAtZero() {
        ASSERT_TRUE(clock().timer_seconds->running());
        backend().advanceClock((clock().shotTime - 1) * 1000);
        for (int i = 0; i < 200 && clock().shotTime > 0; ++i) step();
        ASSERT_EQ(clock().shotTime, 0);
        ASSERT_TRUE(clock().timer_seconds->running()) << "the clock ran out already";
    }
    // The clock's last tick falls due in the next frame.
    void lastTickDue() { backend().advanceClock(1000); }
    // The clock runs out: the frame of its last tick runs. What left up to then is kept apart.
    void runOut() {
        lastTickDue();
        step();
        ASSERT_FALSE(clock().timer_seconds->running());
        untilRunOut = sentIds();
    }
    // The server's answer to the time-up: the turn passes to Bob, with the ball in hand.
    void timeUpComesBack() {
        receive(proto::mSG_GAME_TIME_UP_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
        frames(2);
    }
    static int count(const std::vector<std::int32_t>& ids, std::int32_t id) {
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    std::vector<std::int32_t> untilRunOut;
};

struct Crossing {
    const char* name;
    // From a set shot with the clock at 0: what the player and the server do.
    std::function<void()> play;
    int strikes, timeUps;
};

} // namespace

TEST_F(StrikeAndClock, NoStrikeLeavesOnceTheClockHasRunOutAndNoTimeUpAfterAStrike) {
    // The close-up's centre, where every press of these cases lands.
    const auto pointerOnTheCloseUp = [this] {
        const kit::Point c = camCentre();
        move(c.x + 1, c.y);
        move(c.x, c.y);
        return c;
    };
    const Crossing cases[] = {
        {"pressed in the frame of the last tick: the strike goes, the clock stops",
         [&] {
             const kit::Point c = pointerOnTheCloseUp();
             lastTickDue();
             press(c.x, c.y);
         },
         1, 0},
        {"pressed after the last tick, before the server's answer",
         [this] {
             runOut();
             pressOnTheCloseUp();
         },
         0, 1},
        {"held down in time, released after the last tick",
         [&] {
             pointerOnTheCloseUp();
             backend().press();
             step();
             runOut();
             backend().release();
             step();
         },
         0, 1},
        {"the set shot held for two seconds after the last tick",
         [this] {
             runOut();
             frames(120);
         },
         0, 1},
        {"pressed after the server's answer passed the turn",
         [this] {
             runOut();
             timeUpComesBack();
             pressOnTheCloseUp();
         },
         0, 1},
    };
    for (const Crossing& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        setShot(60, 0);
        ASSERT_EQ(cue().select, 2) << "the shot is not set";
        clockAtZero();
        sent();
        untilRunOut.clear();
        c.play();
        frames(2);
        const std::vector<std::int32_t> after = sentIds();
        std::vector<std::int32_t> out = untilRunOut;
        out.insert(out.end(), after.begin(), after.end());
        EXPECT_EQ(count(out, proto::mSG_GAME_STRIKE_SEND), c.strikes);
        EXPECT_EQ(count(out, proto::mSG_GAME_TIME_UP_SEND), c.timeUps);
        if (c.strikes > 0) continue;
        EXPECT_EQ(count(after, proto::mSG_GAME_CUE_SEND), 0) << "the aim of a turn the clock ended went out";

        // The game goes on as the time-up says: Bob to play, and nothing of mine left set.
        if (ctx().tables->MyTurn()) timeUpComesBack();
        EXPECT_FALSE(ctx().tables->MyTurn());
        EXPECT_EQ(cue().select, 0) << "the shot the clock ended is still set";
        EXPECT_EQ(count(sentIds(), proto::mSG_GAME_STRIKE_SEND), 0);
    }
}

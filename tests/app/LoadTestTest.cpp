// The load test: never running on its own, and what its two ticks do to the room's user table
// and the online-player list when a developer runs them.
#include "HeadlessClient.h"
#include "TraceCapture.h"

#include "app/CLoadTest.h"
#include "app/Program.h"
#include "chat/CMessageCtrl.h"
#include "comms/Users.h"
#include "lobby/playerList/CPlayerList.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Counts the slots in use. An idx of -1 marks a free slot, so the result does not depend on which
// slots the users took.
int occupiedSlots(const Users& users) {
    int n = 0;
    for (const auto& u : users.users) n += u.idx != -1;
    return n;
}

// Runs on a started client with the login accepted. One frame passes before the load test is
// looked for, and the accessors below dereference without a check, which is why SetUp asserts
// first.
class LoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessClient::start();
        HeadlessClient::acceptLogin();
        client.frames(1);
        ASSERT_TRUE(Program::commonCtrl->loadTest);
    }
    CLoadTest& loadTest() { return *Program::commonCtrl->loadTest; }
    Users& users() { return *Program::clientShell->m_users; }
    CPlayerList& playerList() { return *Program::commonCtrl->playerList; }
    // Calls the tick handler directly, so no timer has to run and no frame passes. A test can set
    // the wall clock or the random draws between two ticks and know which tick sees them.
    void login() {
        kit::TimerEvent tick(kit::TimerEvent::TIMER);
        loadTest().OnGuestLogin(tick);
    }
    void logout() {
        kit::TimerEvent tick(kit::TimerEvent::TIMER);
        loadTest().OnGuestLogout(tick);
    }

    HeadlessClient client;
};

// With 24 frames to 400 ms, 300 frames are 5000 ms. That is twelve full periods of the login
// timer, so a timer that had started by itself would have added users by then.
TEST_F(LoadTest, AStartedLoadTestAddsNobodyHoweverLongTheProgramRuns) {
    client.frames(300);
    EXPECT_FALSE(loadTest().timerLogin->running());
    EXPECT_FALSE(loadTest().timerLogout->running());
    EXPECT_EQ(loadTest().counter, 0);
    EXPECT_EQ(occupiedSlots(users()), 0);
    EXPECT_TRUE(playerList().rows().empty());
}

// Starts the timer by hand and compares both places a login writes to: the room's user table and
// the online-player list.
TEST_F(LoadTest, RunningLoginTimerAddsNumberedTestUsersToTableAndList) {
    EXPECT_EQ(loadTest().timerLogin->delay(), 400);
    EXPECT_EQ(loadTest().timerLogin->repeatCount(), 0);
    loadTest().timerLogin->start();
    // 74 frames cover the ticks at 24, 48 and 72 with two frames to spare. The fourth tick would
    // come at frame 96, so the count is exactly 3.
    client.frames(3 * 24 + 2);  // 400 ms is 24 frames
    loadTest().Stop();
    ASSERT_EQ(loadTest().counter, 3);
    ASSERT_EQ(playerList().rows().size(), 3u);
    // The room held nobody, so user i is in slot i and in row i, with idx 100 + i.
    for (int i = 0; i < 3; ++i) {
        const User& u = users().users[i];
        const CPlayerListRow& row = playerList().rows()[i];
        const std::string name = "testuser" + std::to_string(i);
        EXPECT_EQ(u.name, name);
        EXPECT_EQ(u.idx, 100 + i);
        EXPECT_EQ(u.rating, 1200);
        EXPECT_EQ(u.vcash, 150);
        EXPECT_EQ(row.name, name);
        EXPECT_EQ(row.idx, 100 + i);
        // Compared with the table's copy and not with a literal, because the uid comes from the
        // wall clock.
        EXPECT_EQ(row.uid, u.uid);
        EXPECT_EQ(row.rating, 1200);
        EXPECT_EQ(row.vcash, 150);
        EXPECT_EQ(row.level, 1);
        EXPECT_EQ(row.sex, "male");
        EXPECT_EQ(row.tableIdx, -1);
    }
    const User& u = users().users[0];
    EXPECT_EQ(u.tableIdx, -1);
    EXPECT_EQ(u.seatIdx, -1);
    EXPECT_EQ(u.level, 1);
    EXPECT_EQ(u.level_progress, 1);
    EXPECT_EQ(u.inventory, 0);
    EXPECT_EQ(u.highestRating, 1200);
    EXPECT_EQ(u.loginType, 1);
    EXPECT_EQ(u.avatarData, 1);
    // A single check for seven fields that a test user starts with at zero.
    EXPECT_EQ(u.wins + u.losses + u.streak + u.runouts + u.invites_sent + u.cueIdx + u.clothIdx, 0);
}

// The uid is the wall clock in milliseconds modulo 2^32. For 1700000000123, 395 whole turns of
// 4294967296 are 1696512081920, which leaves 3487918203. The last case, 2^32 - 1, would read -1 if
// the value were taken as signed.
TEST_F(LoadTest, TheUserIdIsTheWallClockReducedTo32BitsUnsigned) {
    struct Case {
        std::int64_t wallMs;
        const char* uid;
    };
    for (const Case c : {Case{12345, "12345"}, Case{(std::int64_t{1} << 32) + 7, "7"},
                         Case{1700000000123, "3487918203"}, Case{(std::int64_t{1} << 32) - 1, "4294967295"}}) {
        client.backend().setWallClock(c.wallMs);
        login();
        // Logins from earlier cases stay in the list, so the newest row is the one at the back.
        EXPECT_EQ(playerList().rows().back().uid, c.uid) << c.wallMs;
    }
}

// A logout tick draws random slots and stops at the first one that holds a test user. The eighth
// draw still counts.
TEST_F(LoadTest, ALogoutTickRemovesATestUserFoundInEightDraws) {
    // An ordinary user with idx 5, below the test users' 100 and up. It takes slot 0 and is put in
    // the table only, not in the player list, which is why the list has one row fewer than the
    // table has users.
    users().AddUser("me", 5, "u5", -1, -1, 1200, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1200, 0, 0, 0, 0, 1);
    // The player list removes by uid, and a test user's uid is the clock: one apart.
    client.backend().setWallClock(1000);
    login();  // testuser0, index 100, slot 1
    client.backend().setWallClock(2000);
    login();  // testuser1, index 101, slot 2
    // A draw r picks slot r * 128, rounded down: 90.0 / 128 gives the empty slot 90, 0.0 gives
    // slot 0 and 2.5 / 128 gives slot 2.
    const double emptySlot = 90.0 / 128, mySlot = 0.0, slotOf101 = 2.5 / 128;

    // Seven misses, then the test user: removed from both.
    client.backend().setRandomValues({emptySlot, mySlot, emptySlot, mySlot, emptySlot, mySlot, emptySlot, slotOf101});
    logout();
    EXPECT_EQ(users().users[2].idx, -1);
    EXPECT_EQ(users().users[1].idx, 100);
    EXPECT_EQ(users().users[0].idx, 5);
    ASSERT_EQ(playerList().rows().size(), 1u);
    EXPECT_EQ(playerList().rows()[0].idx, 100);
}

// Eight draws are the limit for one tick. The ninth value names a test user's slot, so a tick that
// drew once too often would remove it and fail the first checks.
TEST_F(LoadTest, ALogoutTickGivesUpAfterEightMisses) {
    users().AddUser("me", 5, "u5", -1, -1, 1200, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1200, 0, 0, 0, 0, 1);
    login();  // index 100, slot 1
    const double miss = 0.0, emptySlot = 127.9 / 128, slotOf100 = 1.0 / 128;
    client.backend().setRandomValues({miss, emptySlot, miss, emptySlot, miss, emptySlot, miss, emptySlot, slotOf100});
    logout();
    EXPECT_EQ(users().users[1].idx, 100);
    EXPECT_EQ(playerList().rows().size(), 1u);
    // The next tick starts at the ninth draw.
    logout();
    EXPECT_EQ(users().users[1].idx, -1);
    EXPECT_TRUE(playerList().rows().empty());
}

// Nobody else is in the room, so the three test users sit in slots 0 to 2, which the three draws
// name. Different clock values give them different uids, so a removal by uid takes one row only.
TEST_F(LoadTest, ARunningLogoutTimerEmptiesTheRoomOfTestUsers) {
    client.backend().setRandomValues({0.0, 1.0 / 128, 2.0 / 128});
    for (int i = 0; i < 3; ++i) {
        client.backend().setWallClock(1000 * (i + 1));
        login();
    }
    loadTest().timerLogout->start();
    client.frames(10 * 24);
    EXPECT_EQ(occupiedSlots(users()), 0);
    EXPECT_TRUE(playerList().rows().empty());
}

TEST_F(LoadTest, WithoutAChatHistoryTicksChangeNothing) {
    login();
    Program::commonCtrl->messageCtrl.reset();
    // A draw of 0.0 names slot 0, where the first login put its user. A logout tick that went
    // ahead would therefore remove it, and the count of 1 below shows that it did not.
    client.backend().setRandomValues({0.0});
    login();
    logout();
    EXPECT_EQ(loadTest().counter, 1);
    EXPECT_EQ(occupiedSlots(users()), 1);
    EXPECT_EQ(playerList().rows().size(), 1u);
}

// The chat history is asserted to exist, so the ticks are skipped for the missing user table and
// not for the reason the previous test covers.
TEST(LoadTestBeforeStart, TicksWithoutAUserTableAreSkippedWithATraceLine) {
    HeadlessClient client;
    ASSERT_TRUE(Program::commonCtrl && Program::commonCtrl->messageCtrl);
    Program::clientShell.reset();
    auto loadTest = std::make_shared<CLoadTest>(Program::commonCtrl->messageCtrl);
    TraceCapture traces;
    kit::TimerEvent tick(kit::TimerEvent::TIMER);
    loadTest->OnGuestLogin(tick);
    loadTest->OnGuestLogout(tick);
    EXPECT_EQ(loadTest->counter, 0);
    EXPECT_TRUE(Program::commonCtrl->playerList->rows().empty());
    EXPECT_TRUE(traces.contains("no user table yet"));
}

TEST(LoadTestLife, ADroppedLoadTestStopsItsTimers) {
    HeadlessClient client;
    auto loadTest = std::make_shared<CLoadTest>(Program::commonCtrl->messageCtrl);
    // A second owner of the timer, so that its state can still be read after the load test is
    // gone.
    auto timer = loadTest->timerLogin;
    timer->start();
    loadTest.reset();
    EXPECT_FALSE(timer->running());
    // 30 frames are 500 ms, longer than the 400 ms delay, so a timer left running would fire into
    // the destroyed load test here.
    client.frames(30);
}

} // namespace

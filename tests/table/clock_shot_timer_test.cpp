// The shot clock under the kit's manual clock: the count, when the time-up leaves and from
// which client, the restart and stop behaviour, and the count's layout.
#include "support/TableContextFixture.h"
#include "ProgramAreas.h"
#include "support/ShellFixture.h"
#include "support/table_recording_link.h"

#include "app/AppCommsHost.h"
#include "app/Program.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "base/Geometry.h"
#include "table/CShotTimer.h"
#include "table/CTableCtrl.h"
#include "kit/Scheduler.h"
#include "proto/FrameCodec.h"
#include "proto/RoomMessages.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets a logged-in program whose client socket writes into a recording link, and a fresh
// CShotTimer over the program's table context. A test moves time by hand through the shared
// scheduler, then reads the timer's own fields and decodes the frames that reached the link. Who
// the local client is gets decided by user, table and lobby state, which a test may change before
// it starts the clock. Reading the sent messages also empties the link, so a later check sees only
// what was written after the earlier one.
constexpr int kTable = 7;


// The local player "me" sits or watches at table 7, where a game runs with seat 0 to shoot;
// the client's socket is connected to a recording link.
class ShotClock : public ::testing::Test {
protected:
    void SetUp() override {
        startLoggedInProgram("me");
        ctx().tables = std::make_shared<CTableCtrl>(ctx());
        link = std::make_shared<TableRecordingLink>();
        Program::clientSocket = MySocket::create(link, "127.0.0.1", 1722);
        // The socket is created on the link first, so that it is there to hear the connect event.
        kit::Event connected(kit::Event::CONNECT);
        link->dispatchEvent(connected);
        // Whatever connecting wrote is dropped, leaving the link empty for the test's own frames.
        link->written.clear();

        // The local reference hides the method of the same name from its own initialiser onwards,
        // hence the explicit this.
        User& me = this->me();
        me.idx = 0;
        me.uid = "me";
        me.tableIdx = kTable;
        me.seatIdx = 0;
        // The table is recorded here as well as in the user; the BackInTheLobby case changes only
        // this one and expects no message.
        Program::commonCtrl->myTableIdx = kTable;
        CTable& t = table();
        t.bGameStarted = true;
        t.bTurn1P = true;

        clock = std::make_shared<CShotTimer>(ctx());
    }
    void TearDown() override {
        // The clock was built on the program's context, so it is let go before that state is
        // reset.
        clock.reset();
        ShellFixture::resetProgramState();
    }

    // The program's table-screen context: the local player, the shell and the registry are
    // set and read through it.
    static TableContext& ctx() { return programTableContext(); }
    User& me() { return ctx().users()->users[0]; }
    CTable& table() { return *ctx().tables->GetTable(kTable); }

    // One second of the manual clock, with whatever timers fall due.
    void second(int n = 1) {
        // Time advances one second per step, not n seconds in one jump, so each tick fires at its
        // own time and the count does not hang on how a long jump is caught up.
        auto& s = kit::Scheduler::instance();
        for (int i = 0; i < n; ++i) {
            s.setNow(s.now() + 1000);
            s.fireDueTimers();
        }
    }
    // The tables of the time-up messages written since the last call.
    std::vector<std::int32_t> timeUpsSent() {
        std::vector<std::int32_t> tables;
        const auto& w = link->written;
        // A new reader for each call carries no partial frame over, so the link must hold whole
        // frames by then. It takes its addend and size limit from the socket that wrote them.
        proto::FrameReader frames(Program::clientSocket->frameAddend(), Program::clientSocket->maxFrameBytes());
        for (const auto& payload : frames.Feed(w.data(), w.size(), [](const std::string& why, std::size_t) {
                 ADD_FAILURE() << "a broken frame: " << why;
             })) {
            MyByteArray m(payload);
            // The header is read first, so the bytes still available are the body's: four hold the
            // one 32-bit table number. Other messages are passed over.
            if (proto::Header::Read(m).id == proto::mSG_GAME_TIME_UP_SEND && m.bytesAvailable() >= 4)
                tables.push_back(proto::OneNumber::Read(m).value);
        }
        link->written.clear();
        return tables;
    }

    std::shared_ptr<TableRecordingLink> link;
    std::shared_ptr<CShotTimer> clock;
};

// Fifty ticks take the count from 50 to 0; the fifty-first finds it at 0, sends the message and
// stops the timer. The further 30 seconds show that it is not sent again.
TEST_F(ShotClock, TheShootersClockSendsTimeUpOnTheFiftyFirstTickOnce) {
    clock->Reset();
    clock->Start();
    EXPECT_EQ(clock->timer_tf->text(), "50");
    second(50);
    EXPECT_EQ(clock->shotTime, 0);
    EXPECT_EQ(clock->timer_tf->text(), "0");
    EXPECT_TRUE(timeUpsSent().empty()) << "the count stands at 0 for one more second";
    EXPECT_TRUE(clock->timer_seconds->running());

    second();
    EXPECT_EQ(timeUpsSent(), std::vector<std::int32_t>{kTable});
    EXPECT_FALSE(clock->timer_seconds->running());
    EXPECT_EQ(clock->timer_tf->text(), "0");
    EXPECT_TRUE(clock->visible()) << "a run-out stops the clock but leaves it on show";

    second(30);
    EXPECT_TRUE(timeUpsSent().empty());
}

// One client's situation, laid over the fixture's state, and whether its run-out is to be
// reported.
struct RoleCase {
    const char* name;
    int seatIdx;
    bool started;
    int practice;
    int myTableIdx;
    bool sends;
};

class ShotClockRole : public ShotClock, public ::testing::WithParamInterface<RoleCase> {};

// Every client at the table runs the clock; only the shooter's reports.
TEST_P(ShotClockRole, OnlyTheShootersClientReports) {
    const RoleCase& c = GetParam();
    me().seatIdx = c.seatIdx;
    table().bGameStarted = c.started;
    table().practice = c.practice;
    Program::commonCtrl->myTableIdx = c.myTableIdx;
    clock->Reset();
    clock->Start();
    second(51);
    // The count runs out and stops alike in every role; only the message differs.
    EXPECT_EQ(clock->shotTime, 0);
    EXPECT_FALSE(clock->timer_seconds->running());
    const std::vector<std::int32_t> expected = c.sends ? std::vector<std::int32_t>{kTable} : std::vector<std::int32_t>{};
    EXPECT_EQ(timeUpsSent(), expected);
}

// Opponent and Watcher differ from Shooter by seat alone. A practice table reports without a
// started game, while the same seat with neither a game nor practice stays silent.
INSTANTIATE_TEST_SUITE_P(Roles, ShotClockRole,
                         ::testing::Values(RoleCase{"Shooter", 0, true, 0, kTable, true},
                                           RoleCase{"Opponent", 1, true, 0, kTable, false},
                                           RoleCase{"Watcher", -1, true, 0, kTable, false},
                                           RoleCase{"OwnPracticeTable", 0, false, 1, kTable, true},
                                           RoleCase{"SeatedBeforeTheStart", 0, false, 0, kTable, false},
                                           RoleCase{"BackInTheLobby", 0, true, 0, -1, false}),
                         [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

// Start keeps the count where it was, at 0, so the very next tick is again the one that sends, not
// the fifty-first.
TEST_F(ShotClock, StartWithoutResetAfterARunOutSendsAgainAtTheNextTick) {
    clock->Reset();
    clock->Start();
    second(51);
    ASSERT_EQ(timeUpsSent().size(), 1u);
    clock->Start();
    EXPECT_EQ(clock->timer_tf->text(), "0");
    second();
    EXPECT_EQ(timeUpsSent(), std::vector<std::int32_t>{kTable});
}

// Ten ticks leave 40, and the 20 stopped seconds take nothing off. After the restart 40 more reach
// 0 and the next one sends.
TEST_F(ShotClock, StopFreezesTheCountAndStartGoesOnFromIt) {
    clock->Reset();
    clock->Start();
    second(10);
    clock->Stop();
    second(20);
    EXPECT_EQ(clock->shotTime, 40);
    EXPECT_EQ(clock->timer_tf->text(), "40");
    EXPECT_TRUE(clock->visible());

    clock->Start();
    second(40);
    EXPECT_TRUE(timeUpsSent().empty());
    second();
    EXPECT_EQ(timeUpsSent(), std::vector<std::int32_t>{kTable});

    clock->Reset();
    EXPECT_EQ(clock->shotTime, 50);
    EXPECT_EQ(clock->timer_tf->text(), "50");
    EXPECT_FALSE(clock->timer_seconds->running()) << "Reset alone does not start it";
}

// A strike that stops the clock between Start calls must not leave two subscriptions that
// would count twice as fast.
TEST_F(ShotClock, RepeatedStartsCountOncePerSecond) {
    clock->Reset();
    clock->Start();
    clock->Start();
    // Five seconds from 50 give 45; two live subscriptions would have given 40.
    second(5);
    EXPECT_EQ(clock->shotTime, 45);
}

TEST_F(ShotClock, ANewClockIsStoppedAndShowsFifty) {
    EXPECT_EQ(clock->SHOT_TIME, 50);
    EXPECT_EQ(clock->shotTime, 50);
    EXPECT_EQ(clock->timer_tf->text(), "50");
    EXPECT_FALSE(clock->timer_seconds->running());
    // Sixty seconds is longer than the 51 a run-out takes, so a clock that started by itself would
    // show up both in the count and in a message.
    second(60);
    EXPECT_EQ(clock->shotTime, 50);
    EXPECT_TRUE(timeUpsSent().empty());
}

TEST_F(ShotClock, TheCountIsSizedByTheGameScaleThenByTheTableScale) {
    // The fixture's clock was built before these scales were set, so another is made to take its
    // sizes from them.
    clock.reset();
    ctx().geometry.gameScale = 1.5;
    ctx().geometry._scaleFactor = 1.3;
    clock = std::make_shared<CShotTimer>(ctx());
    EXPECT_EQ(clock->m_width, 48);
    EXPECT_EQ(clock->m_height, 36);
    EXPECT_EQ(clock->timer_tf->defaultTextFormat().size, 30.0);
    EXPECT_EQ(clock->timer_tf->y(), -1);

    // ReSize brings the text from 30 down to 19 while the box stays 48 by 36. Both formats are
    // checked because the default one governs text set later, as at the next tick.
    clock->ReSize();
    EXPECT_EQ(clock->timer_tf->getTextFormat().size, 19.0);
    EXPECT_EQ(clock->timer_tf->defaultTextFormat().size, 19.0);
    EXPECT_EQ(clock->m_width, 48) << "the box keeps its size from construction";
    // Centred on the box, give or take the pixel the count stood above it before.
    const auto& tf = *clock->timer_tf;
    EXPECT_NEAR(tf.x() + tf.width() * 0.5, clock->m_width * 0.5, 1.0);
    EXPECT_NEAR(tf.y() + tf.height() * 0.5, clock->m_height * 0.5, 1.0);
    EXPECT_TRUE(clock->filters().empty()) << "the outline is prepared but never attached";
}

} // namespace

// What the table view and its aiming ask of the table screen, asked through the hooks of the
// contexts the table screen hands them: the answers read the registry, the rules and the
// table screen in force at each call, and each one answers "nothing" without them.
#include "support/TableContextFixture.h"
#include "ProgramAreas.h"
#include "support/ShellFixture.h"

#include "app/AppCommsHost.h"
#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "comms/Profile.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "table/TableViewNeeds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// A logged-in client's registry with the local player "me" in slot 0, and the table screen's
// own contexts for its view and aiming.
class TableViewNeedsTest : public ::testing::Test {
protected:
    void SetUp() override {
        startLoggedInProgram("me");
        reg = std::make_shared<CTableCtrl>(ctx());
        ctx().tables = reg;
        User& me = ctx().users()->users[0];
        me.idx = 100;
        me.uid = "me";
        me.name = "Me";
    }
    void TearDown() override {
        game.reset();
        ShellFixture::resetProgramState();
    }

    static TableContext& ctx() { return programTableContext(); }
    User& me() { return ctx().users()->users[0]; }
    CTable& table(int i) { return reg->m_tables[static_cast<std::size_t>(i)]; }
    // The table screen, made as the program makes it; its view asks through its contexts.
    CGameCtrl& screen() {
        if (!game) {
            game = std::make_shared<CGameCtrl>(ctx());
            ctx().game = game;
        }
        return *game;
    }
    ViewNeeds& viewNeeds() { return screen().viewContexts->view.needs; }
    AimNeeds& aimNeeds() { return screen().viewContexts->aim.needs; }

    std::shared_ptr<CTableCtrl> reg;
    std::shared_ptr<CGameCtrl> game;
};

TEST_F(TableViewNeedsTest, ATablesRecordIsTheRegistrysAndAnIndexOutsideItIsAbsent) {
    CTable& t = table(3);
    t.seat1P_uid = "ann";
    t.seat2P_uid = std::nullopt;
    t.raceTo = 5;
    t.racksP1 = 2;
    t.bTurn1P = false;
    t.practice = 1;
    t.bSimEnd = false;
    t.SimEndIdx = 9;
    t.bPressedStart = {true, true};

    const std::optional<TableSeats> rec = viewNeeds().tableSeats(3);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->SeatUid(0), std::optional<std::string>("ann"));
    EXPECT_FALSE(rec->Seated(1));
    EXPECT_EQ(rec->raceTo, 5);
    EXPECT_EQ(rec->racksP1, 2);
    EXPECT_FALSE(rec->bTurn1P);
    EXPECT_EQ(rec->practice, 1);
    EXPECT_FALSE(rec->bSimEnd);
    EXPECT_EQ(rec->SimEndIdx, 9);
    EXPECT_EQ(rec->gameStarted, reg->GameStarted(3));

    // A message from the network may name any table.
    for (int bad : {-1, 50, 1 << 30}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(viewNeeds().tableSeats(bad));
    }

    // A registry made anew (a new connection) is the one read next.
    reg = std::make_shared<CTableCtrl>(ctx());
    ctx().tables = reg;
    EXPECT_FALSE(viewNeeds().tableSeats(3)->SeatUid(0));
}

TEST_F(TableViewNeedsTest, TheTurnsFollowTheLocalPlayersSeatInAGameOrAPractice) {
    struct Case {
        const char* name;
        int seat;
        bool started, practice, turn1P;
        bool game, practising;
    };
    const Case cases[] = {
        {"my game turn", 0, true, false, true, true, false},
        {"the other seat's game turn", 0, true, false, false, false, false},
        {"the second seat's turn, mine", 1, true, false, false, true, false},
        {"practice, my turn", 0, false, true, true, false, true},
        {"watching", -1, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTable& t = table(4);
        t.bGameStarted = c.started;
        t.practice = c.practice ? 1 : 0;
        t.bTurn1P = c.turn1P;
        me().tableIdx = 4;
        me().seatIdx = c.seat;
        const ViewNeeds::Turns turns = viewNeeds().turnsNow();
        EXPECT_EQ(turns.game, c.game);
        EXPECT_EQ(turns.practice, c.practising);
    }
}

TEST_F(TableViewNeedsTest, TheBoardsGameTypeChangesTheRulesOnlyWhenItDiffers) {
    ASSERT_TRUE(viewNeeds().rulesNow());
    EXPECT_TRUE(viewNeeds().rulesNow()->eightBall) << "the registry starts at 8-ball";
    const auto* eightBall = reg->rulesCtrl->rules.get();
    viewNeeds().keepRulesOn(CRulesCtrl::GAME_8BALL);
    EXPECT_EQ(reg->rulesCtrl->rules.get(), eightBall) << "the rules in play are kept";

    viewNeeds().keepRulesOn(CRulesCtrl::GAME_9BALL);
    EXPECT_EQ(reg->rulesCtrl->m_gameType, CRulesCtrl::GAME_9BALL);
    ASSERT_TRUE(viewNeeds().rulesNow());
    EXPECT_FALSE(viewNeeds().rulesNow()->eightBall);
}

TEST_F(TableViewNeedsTest, TheStrikeStopsTheShotClockAndTheArrowsPlaceIt) {
    CShotTimer& clock = *screen().shotTimer;
    clock.Start();
    aimNeeds().strikeDispatched();
    EXPECT_FALSE(clock.timer_seconds->running());
    EXPECT_TRUE(clock.visible()) << "a stopped clock stays on screen with its count";

    ctx().geometry._scaleFactor = 1.5;
    viewNeeds().turnArrowSide(false);
    EXPECT_DOUBLE_EQ(clock.x(), 735 * 1.5);
    viewNeeds().turnArrowSide(true);
    EXPECT_DOUBLE_EQ(clock.x(), 2 * 1.5);
}

// In the lobby, before the first table screen: no registry and no screen to tell.
TEST_F(TableViewNeedsTest, WithoutTheRegistryAndTheScreenEveryQuestionAnswersNothing) {
    ctx().tables.reset();
    const TableViewContexts contexts(ctx());
    ViewNeeds& needs = contexts.view.needs;
    EXPECT_FALSE(needs.tableSeats(0));
    EXPECT_FALSE(needs.turnsNow().game);
    EXPECT_FALSE(needs.turnsNow().practice);
    EXPECT_FALSE(needs.rulesNow());
    // The operations do nothing and do not stop.
    needs.keepRulesOn(CRulesCtrl::GAME_9BALL);
    needs.frameInput();
    needs.viewReady(true);
    needs.turnArrowSide(true);
    needs.tablePressed();
    needs.exitPressed(false);
    needs.setupPressed();
    contexts.aim.needs.strikeDispatched();
    EXPECT_FALSE(contexts.aim.needs.shotClockRanOut());
}

} // namespace

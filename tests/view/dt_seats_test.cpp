// Seats, names, racks and turn arrows: what a watcher and each seated player see, the name
// labels against the seats, the racks texts against race-to, the arrows' side with the shot
// clock, the arrows' bounce, and indexes or names that the network got wrong.
#include "dt_fixture.h"

#include "app/Program.h"
#include "table/TableViewCtrl.h"
#include "table/CShotTimer.h"
#include "ui/CButton.h"

#include <cmath>

namespace {

class DtSeatsTest : public DrawTableFixture {
protected:
    void seat(int s, const std::string& uid) { (s == 0 ? table().seat1P_uid : table().seat2P_uid) = uid; }
};

// -- sit and stand buttons --------------------------------------------------------------------------

TEST_F(DtSeatsTest, ButtonsFollowTheLocalPlayersSeatAndTheTable) {
    struct Case {
        const char* name;
        int mySeat;            // -1 watches
        bool seat0Taken, seat1Taken;
        int practice;
        bool started;
        bool sit1, sit2, stand;
        double standXShare;    // of the table view's width, when the stand button shows
    };
    const Case cases[] = {
        {"watcher, seat 1 empty", -1, true, false, 0, false, false, true, false, 0},
        {"watcher, seat 0 empty", -1, false, true, 0, false, true, false, false, 0},
        {"watcher, both empty", -1, false, false, 0, false, true, true, false, 0},
        {"watcher, table full", -1, true, true, 0, false, false, false, false, 0},
        {"watcher at a practice table", -1, true, false, 1, false, false, false, false, 0},
        {"seat 0 before the start", 0, true, false, 0, false, false, false, true, 0.35},
        {"seat 1 before the start", 1, true, true, 0, false, false, false, true, 0.54},
        {"seat 0 once started", 0, true, true, 0, true, false, false, false, 0},
        {"seat out of range", 5, true, false, 0, false, false, true, false, 0},
    };
    roomUser(3, "u-a", "Anna");
    roomUser(4, "u-b", "Ben");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        atTable(c.mySeat);
        table().seat1P_uid = c.seat0Taken ? std::optional<std::string>("u-a") : std::nullopt;
        table().seat2P_uid = c.seat1Taken ? std::optional<std::string>("u-b") : std::nullopt;
        table().practice = c.practice;
        table().bPressedStart = {c.started, c.started};
        dt->sit1PButton->UpdateLabel("Join");

        dt->UpdateTableButtons();

        EXPECT_EQ(dt->sit1PButton->visible(), c.sit1);
        EXPECT_EQ(dt->sit2PButton->visible(), c.sit2);
        EXPECT_EQ(dt->sit1PButton->Label(), "Sit");
        CButton& stand = *ctx().game->standButton;
        EXPECT_EQ(stand.visible(), c.stand);
        EXPECT_EQ(stand._bActive, c.stand);
        if (c.stand) {
            EXPECT_DOUBLE_EQ(stand.x(), ctx().geometry._tableWidth * c.standXShare);
            EXPECT_DOUBLE_EQ(stand.y(), c.mySeat == 0 ? dt->_namePlayer1Ypos : dt->_namePlayer2Ypos);
        }
        // Every taken seat has its name; an empty one none.
        EXPECT_EQ(dt->tableTextP1_id != -1, c.seat0Taken);
        EXPECT_EQ(dt->tableTextP2_id != -1, c.seat1Taken);
        dt->RemoveTableNames();
    }
}

TEST_F(DtSeatsTest, InTheLobbyTheButtonsStayAsTheyAre) {
    atTable(-1);
    ctx().shell->m_users->users[0].tableIdx = -1;
    dt->sit1PButton->setVisible(true);
    dt->UpdateTableButtons();
    EXPECT_TRUE(dt->sit1PButton->visible());
}

TEST_F(DtSeatsTest, SitButtonsAskTheServerForTheirSeat) {
    connectProtocol();
    atTable(-1);
    kit::MouseEvent click(kit::MouseEvent::CLICK, true);
    dt->sit2PButton->dispatchEvent(click);
    dt->OnClickSitP1(click);
    EXPECT_EQ(sentIds(), (std::vector<std::int32_t>{proto::mSG_TABLE_SIT_SEND, proto::mSG_TABLE_SIT_SEND}));

    // From the lobby nothing is asked.
    link->written.clear();
    ctx().shell->m_users->users[0].tableIdx = -1;
    dt->OnClickSitP2(click);
    EXPECT_TRUE(sentIds().empty());
}

// -- names ------------------------------------------------------------------------------------------

TEST_F(DtSeatsTest, NamesAreMadeForTakenSeatsAndRemovedForEmptyOnes) {
    atTable(-1);
    roomUser(3, "u-a", "Anna");
    roomUser(4, "u-long", "Abcdefghijklmnopqrstuvwxy");  // 25 characters
    seat(0, "u-a");
    seat(1, "u-long");
    dt->UpdateTableNames(kTable);
    EXPECT_EQ(label(dt->tableTextP1_id), "Anna");
    EXPECT_EQ(label(dt->tableTextP2_id), "Abcdefghijklmnopqrst..");

    // A label that exists is kept while someone sits there, even another player.
    const int before = dt->tableTextP1_id;
    seat(0, "u-long");
    dt->UpdateTableNames(kTable);
    EXPECT_EQ(dt->tableTextP1_id, before);
    EXPECT_EQ(label(before), "Anna");

    table().seat2P_uid.reset();
    dt->UpdateTableNames(kTable);
    EXPECT_EQ(dt->tableTextP2_id, -1);

    dt->RemoveTableNames();
    EXPECT_EQ(dt->tableTextP1_id, -1);
    EXPECT_FALSE(view->GameText->exists(before));
}

TEST_F(DtSeatsTest, ShortNameCutsWholeCharacters) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"Twenty.characters.ok", "Twenty.characters.ok"},
        {"Twenty.one.characters", "Twenty.one.character.."},
        // Two-byte characters: twenty of them stay whole, the cut never splits one.
        {"ééééééééééééééééééééé", "éééééééééééééééééééé.."},
    };
    for (const auto& c : cases) EXPECT_EQ(DrawTable::ShortName(c.in), c.out) << c.in;
}

TEST_F(DtSeatsTest, UnknownUserAndFullLabelPoolAreHandledQuietly) {
    atTable(-1);
    seat(0, "u-nobody");  // not in the room's user table
    dt->UpdateTableNames(kTable);
    ASSERT_NE(dt->tableTextP1_id, -1);
    EXPECT_EQ(label(dt->tableTextP1_id), "");
    dt->RemoveTableNames();

    // Every label slot taken: the seat stays without a name and the next update tries again.
    std::vector<int> taken;
    for (int i = 0; i < view->GameText->MAX_FONTS; ++i) taken.push_back(view->GameText->Create(0, 0, "x", 10, 0));
    roomUser(3, "u-a", "Anna");
    seat(0, "u-a");
    dt->UpdateTableNames(kTable);
    EXPECT_EQ(dt->tableTextP1_id, -1);
    view->GameText->Destroy(taken[5]);
    dt->UpdateTableNames(kTable);
    EXPECT_EQ(dt->tableTextP1_id, 5);
    EXPECT_EQ(label(5), "Anna");
}

TEST_F(DtSeatsTest, TableIndexesOutOfRangeChangeNothing) {
    TraceCapture trace;
    for (int bad : {-1, 50, 1000, -7}) {
        SCOPED_TRACE(bad);
        dt->UpdateTableNames(bad);
        Program::commonCtrl->myTableIdx = bad;
        ctx().shell->m_users->users[0].tableIdx = bad;
        dt->UpdateTableButtons();
        dt->UpdateRacksInfo();
        dt->ProcessTurnArrows();
        ticks(3);
        kit::MouseEvent click(kit::MouseEvent::CLICK, true);
        dt->OnCrossClick(click);
        dt->OnOptionsClick(click);
        EXPECT_EQ(dt->tableTextP1_id, -1);
        EXPECT_FALSE(dt->racksP1Text->visible());
    }
    EXPECT_TRUE(trace.contains("no table 50"));
}

// -- racks ------------------------------------------------------------------------------------------

TEST_F(DtSeatsTest, RacksTextsShowOnlyInAMatchOfSeveralRacks) {
    struct Case {
        int raceTo, racks1, racks2;
        bool shown;
        const char* text1;
        const char* text2;
    };
    const Case cases[] = {
        {1, 0, 0, false, "win 0", "win 0"},
        {0, 0, 0, false, "win 0", "win 0"},
        {-4, 0, 0, false, "win 0", "win 0"},
        {3, 0, 1, true, "win 0 (3)", "win 1 (3)"},
        {7, 6, 5, true, "win 6 (7)", "win 5 (7)"},
    };
    atTable(-1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raceTo);
        table().raceTo = c.raceTo;
        table().racksP1 = c.racks1;
        table().racksP2 = c.racks2;
        dt->racksP1Text->setVisible(true);
        dt->UpdateRacksInfo();
        EXPECT_EQ(dt->racksP1Text->visible(), c.shown);
        EXPECT_EQ(dt->racksP2Text->visible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(racksText(dt->racksP1Text), c.text1);
            EXPECT_EQ(racksText(dt->racksP2Text), c.text2);
            // One label per engine, replaced in place.
            EXPECT_EQ(dt->racksP1Text->numChildren(), 1);
        }
    }
    // From the lobby nothing changes.
    Program::commonCtrl->myTableIdx = -1;
    table().raceTo = 1;
    dt->UpdateRacksInfo();
    EXPECT_TRUE(dt->racksP1Text->visible());
}

// -- turn arrows ------------------------------------------------------------------------------------

TEST_F(DtSeatsTest, ArrowsShowWhoShootsAndTakeTheShotClockAlong) {
    struct Case {
        const char* name;
        int practice;
        bool started;
        bool rulesTurn1P, tableTurn1P;
        bool arrow1, arrow2;
        double clockX;  // -1: the clock keeps its place
    };
    const Case cases[] = {
        {"before the start", 0, false, true, true, false, false, -1},
        {"seat 0 to shoot", 0, true, true, false, true, false, 2},
        {"seat 1 to shoot", 0, true, false, true, false, true, 735},
        {"practice follows the table", 1, false, false, true, true, false, 2},
        {"practice, seat 1", 1, false, true, false, false, true, 735},
    };
    atTable(0);
    ctx().geometry._scaleFactor = 1.25;
    CShotTimer& clock = *ctx().game->shotTimer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table().practice = c.practice;
        table().bPressedStart = {c.started, c.started};
        table().bTurn1P = c.tableTurn1P;
        rules().m_bTurn1P = c.rulesTurn1P;
        dt->imgTurnP1_bmp->setVisible(true);
        dt->imgTurnP2_bmp->setVisible(true);
        clock.setX(-99);
        dt->ProcessTurnArrows();
        EXPECT_EQ(dt->imgTurnP1_bmp->visible(), c.arrow1);
        EXPECT_EQ(dt->imgTurnP2_bmp->visible(), c.arrow2);
        EXPECT_DOUBLE_EQ(clock.x(), c.clockX < 0 ? -99 : c.clockX * 1.25);
    }
}

TEST_F(DtSeatsTest, RestingArrowsJumpEvery180TicksAndSettleOnTheirLine) {
    Program::commonCtrl->myTableIdx = -1;  // the bounce runs in the lobby too
    ctx().geometry._scaleFactor = 1;
    const double rest = dt->bounce_ystart;

    // Right after construction the speed is 0: nothing moves fast.
    dt->Process();
    EXPECT_FALSE(dt->bProcessArrowExtra);
    EXPECT_EQ(dt->ticker, 1);
    EXPECT_DOUBLE_EQ(dt->bounce_y, rest);

    ticks(178);
    EXPECT_EQ(dt->ticker, 179);
    EXPECT_DOUBLE_EQ(dt->bounce_y, rest);
    // At rest the clamp keeps turning gravity round, so the speed is not zero.
    EXPECT_NEAR(dt->bounce_vy, -0.45 / 1.9, 1e-6);

    dt->Process();  // the wrap: a kick, then gravity and damping
    EXPECT_EQ(dt->ticker, 0);
    EXPECT_NEAR(dt->bounce_vy, (0.5 - 2.5) * 0.9, 1e-12);
    EXPECT_NEAR(dt->bounce_y, rest - 1.8, 1e-12);
    EXPECT_DOUBLE_EQ(dt->imgTurnP1_bmp->y(), dt->bounce_y);
    EXPECT_DOUBLE_EQ(dt->imgTurnP2_bmp->y(), dt->bounce_y);

    double highest = dt->bounce_y;
    for (int i = 0; i < 120; ++i) {
        dt->Process();
        EXPECT_LE(dt->bounce_y, rest);
        highest = std::min(highest, dt->bounce_y);
    }
    EXPECT_LT(highest, rest - 1.8);
    EXPECT_NEAR(dt->bounce_y, rest, 1e-3);
}

TEST_F(DtSeatsTest, ArrowsFreezeWhileAShotRunsUnlessStillMovingFast) {
    Program::commonCtrl->myTableIdx = -1;
    ticks(181);  // kicked one tick ago: moving fast now
    const double y = dt->bounce_y;
    console->bActiveSim = true;
    dt->Process();
    EXPECT_NE(dt->bounce_y, y);  // still moving fast, so it carries on

    // Once slow, a running shot stops the bounce where it is, the pointer hidden.
    dt->bounce_vy = 0;
    dt->bProcessArrowExtra = false;
    const double frozen = dt->bounce_y;
    const int ticker = dt->ticker;
    dt->imgArrow->setVisible(true);
    ticks(10);
    EXPECT_DOUBLE_EQ(dt->bounce_y, frozen);
    EXPECT_EQ(dt->ticker, ticker);
    EXPECT_FALSE(dt->imgArrow->visible());
}

TEST_F(DtSeatsTest, TheLayersOwnTimerTicksEvery20MsOfTheManualClock) {
    Program::commonCtrl->myTableIdx = -1;
    // The layer starts its timer when it first reaches the stage.
    EXPECT_EQ(dt->timer, nullptr);
    stage().addChild(view->drawTable);
    ASSERT_NE(dt->timer, nullptr);
    EXPECT_DOUBLE_EQ(dt->timer->delay(), 20);
    EXPECT_EQ(dt->ticker, 0);
    step(60);  // one second of frames
    EXPECT_GE(dt->ticker, 49);
    EXPECT_LE(dt->ticker, 50);
    // Leaving and coming back does not start a second timer.
    auto first = dt->timer;
    stage().removeChild(view->drawTable.get());
    stage().addChild(view->drawTable);
    EXPECT_EQ(dt->timer, first);
}

} // namespace

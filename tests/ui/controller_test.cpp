// The shared controller's own services: the connection status and its time-out under the
// manual clock, the notice dialog opened and closed twice, the chat views moving between the
// lobby and the table, and money text.
#include "app/Areas.h"
#include "ProgramAreas.h"
#include "widget_fixture.h"

#include "TraceCapture.h"
#include "app/Program.h"
#include "base/NumberText.h"
#include "chat/CChatEdit.h"
#include "chat/ChatArea.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/Scheduler.h"
#include "kit/TextField.h"
#include "lobby/CGatewayLayer.h"
#include "money/CVCashBox.h"
#include "app/CCommonCtrl.h"
#include "table/CNoticeDlg.h"
#include "table/TableContext.h"
#include "table/TableDialogs.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Runs the program's own shared controller on an opened client. The status timer fires only
// through ticks(), or through frames that move the same clock, so each wait can be counted
// exactly.
class Controller : public WidgetFixture {
protected:
    // ShellFixture's SetUp is named outright, so one declared in WidgetFixture would not run here.
    // open() comes after it because it works on what that set-up prepares.
    void SetUp() override {
        ShellFixture::SetUp();
        open();
    }
    CCommonCtrl& common() { return *Program::commonCtrl; }
    // The text field is gone once the wait ends, so a marker stands in for it; a late comparison
    // then fails with readable text instead of dereferencing null.
    std::string status() { return common().connectStatus ? common().connectStatus->text() : "<none>"; }
    // The status timer's ticks, 500 ms apart on the manual clock.
    void ticks(int n) {
        auto& s = kit::Scheduler::instance();
        // Time moves one period per pass and due timers fire before the next move, so n passes
        // give the 500 ms timer n separate moments to run, not one jump of n periods.
        for (int i = 0; i < n; ++i) {
            s.setNow(s.now() + 500);
            s.fireDueTimers();
        }
    }
};

// -- connection status ------------------------------------------------------------------------

TEST_F(Controller, ConnectionStatusCountsDotsAndOpensTheLobbyWindowOnItsSixteenthTick) {
    // Cleared first, so that a lobby window found later can only have come from the time-out.
    common().gatewaylayer.reset();
    common().UpdateConnectStatus("Connecting to Lobby");
    ASSERT_TRUE(common().connectStatusBackground);
    EXPECT_TRUE(common().contains(common().connectStatusBackground));
    EXPECT_DOUBLE_EQ(common().connectStatus->x(), 260);
    EXPECT_DOUBLE_EQ(common().connectStatus->y(), 200);
    // The dots run in a cycle of six: one to five, then none, so the seventh tick shows a single
    // dot again.
    const char* dots[] = {".", "..", "...", "....", ".....", "", "."};
    for (const char* d : dots) {
        ticks(1);
        EXPECT_EQ(status(), std::string("Connecting to Lobby") + d);
    }
    // Seven ticks went by in the loop above, so these eight make 15 and the next one is the
    // sixteenth.
    ticks(8);
    EXPECT_EQ(common().gatewaylayer, nullptr) << "15 ticks: still waiting";
    ticks(1);
    EXPECT_EQ(common().connectStatus, nullptr);
    EXPECT_EQ(common().connectStatusBackground, nullptr);
    EXPECT_TRUE(common().gatewaylayer) << "the player chooses a lobby";
    ticks(40);
    EXPECT_EQ(common().connectStatusTimer, nullptr) << "the wait is over and nothing ticks on";
}

TEST_F(Controller, ConnectionStatusPictureOverTheLobby) {
    ASSERT_TRUE(loginAsGuest());
    app().stage()->removeChild(panel);  // the status over the client's own screen
    step(30);                               // the login's own replies settle first
    common().UpdateConnectStatus("Connecting to Lobby");
    ticks(3);
    step();
    EXPECT_EQ(status(), "Connecting to Lobby...");
    savePicture("connect_status_950x700");
}

// The count has to restart with each status. Were the first status's 10 ticks carried over, the
// window would open on the 6th of the following 15, since 10 + 6 = 16.
TEST_F(Controller, EachStatusStartsAFreshWaitAndDestroyEndsIt) {
    common().gatewaylayer.reset();
    common().UpdateConnectStatus("Connecting To Gateway");
    ticks(10);
    common().UpdateConnectStatus("Connecting to Lobby");
    // No dots yet: the new text replaces the old one whole, and the dots start over with it.
    EXPECT_EQ(status(), "Connecting to Lobby");
    ticks(15);
    EXPECT_EQ(common().gatewaylayer, nullptr) << "the second status waits its own 16 ticks";
    ticks(1);
    EXPECT_TRUE(common().gatewaylayer);

    // The time-out just above made a window, so it is dropped again before the next wait is
    // checked.
    common().gatewaylayer.reset();
    common().UpdateConnectStatus("Connecting to Lobby");
    ticks(3);
    common().DestroyConnectStatus();
    common().DestroyConnectStatus();  // twice: nothing more
    // Only 13 ticks were left of the 16 after the first three, so 40 would show any timer still
    // running.
    ticks(40);
    EXPECT_EQ(common().gatewaylayer, nullptr) << "a reply from the server ends the wait";
    common().UpdateConnectStatus("Connecting to Lobby");
    ticks(16);
    EXPECT_TRUE(common().gatewaylayer) << "a later attempt times out again";
}

// -- the notice dialog -------------------------------------------------------------------------

TEST_F(Controller, ANoticeCreatedTwiceIsOneNoticeAndDestroyingTwiceIsHarmless) {
    common().CreateNoticeDlg("Play Push Shot?", CNoticeDlg::TYPE_PUSH_SHOT);
    // This copy keeps the first notice alive after it is replaced, so its parent can still be read
    // and the second notice cannot reuse its address, which would spoil the comparison below.
    auto first = common().noticeDlg;
    common().CreateNoticeDlg("Put Opponent In Play?", CNoticeDlg::TYPE_PLAYER_TURN);
    ASSERT_TRUE(common().noticeDlg);
    EXPECT_NE(common().noticeDlg, first);
    EXPECT_EQ(first->parent(), nullptr) << "the older notice is off the display";
    EXPECT_EQ(common().getChildIndex(common().noticeDlg.get()), common().numChildren() - 1) << "on top";
    common().DestroyNoticeDlg();
    common().DestroyNoticeDlg();
    EXPECT_EQ(common().noticeDlg, nullptr);
}

// -1 on either axis asks for that axis's default, independently of the other. The default x
// centres the notice on the table: with a table 900 wide and a notice 200 wide it is 450 - 100 =
// 350. The default y puts the top edge a third of the way down, with no allowance for the notice's
// height. Any other value is taken as the left or top edge itself.
TEST_F(Controller, ANoticeTakesItsPlaceOrTheDefaultOne) {
    struct Case {
        double x, y, expectX, expectY;
    };
    const double cx = Program::_tableWidth * 0.5, third = Program::_tableHeight / 3;
    for (const Case c : {Case{-1, -1, cx, third}, Case{-1, 50, cx, 50}, Case{120, -1, 120, third},
                         Case{10, 20, 10, 20}}) {
        // No destroy is needed between cases, because creating a notice replaces the one before.
        // The width is read from the new notice, as the centred x depends on it.
        common().CreateNoticeDlg("Play Push Shot?", CNoticeDlg::TYPE_PUSH_SHOT, c.x, c.y);
        const double w = common().noticeDlg->width();
        EXPECT_DOUBLE_EQ(common().noticeDlg->x(), c.x == -1 ? c.expectX - w * 0.5 : c.expectX) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(common().noticeDlg->y(), c.expectY) << c.x << "," << c.y;
    }
    common().DestroyNoticeDlg();
}

// The areas open the table screen's dialogs on the program's shared controller: another one
// made and ended beside it leaves them there, and with the program's own gone they have none
// to open on.
TEST_F(Controller, TheAreasReachTheDialogsOfTheProgramsOwnController) {
    TableContext& table = *programAreas().table;
    // Made and destroyed within one statement. Neither its construction nor its end may change
    // which controller the table's dialogs point to.
    std::make_shared<CCommonCtrl>(programAreas()).reset();
    ASSERT_NE(table.dialogs, nullptr);
    EXPECT_EQ(&table.dialogs->layer(), &common());
    table.dialogs->CreateNoticeDlg("Play Push Shot?", CNoticeDlg::TYPE_PUSH_SHOT);
    ASSERT_NE(common().noticeDlg, nullptr);
    EXPECT_EQ(common().noticeDlg->parent(), &common());
    common().DestroyNoticeDlg();
    // Destroying through the controller must also clear the notice as seen from the table's
    // dialogs, which created it.
    EXPECT_EQ(table.dialogs->noticeDlg, nullptr);
    // This has to come last: common() dereferences the pointer dropped here. The table context
    // belongs to the areas, so it can still be read afterwards.
    Program::commonCtrl.reset();
    EXPECT_EQ(table.dialogs, nullptr);
}

// -- the chat views between the lobby and the table -------------------------------------------

TEST_F(Controller, AnOverlaidChatMovesToTheTopOfTheTableAndBackOnce) {
    ASSERT_TRUE(loginAsGuest());
    kit::Sprite* table = Program::gameCtrl->tableView->display();
    ASSERT_NE(table, nullptr);
    auto& c = common();
    if (!c.chatEdit) c.chatEdit = std::make_shared<CChatEdit>(programAreas().chat());  // the chat's own code makes it
    c.addChild(c.chatEdit);  // the lobby's AddChat
    // Not overlaid: the views stay where they are.
    c.UpdateChildChatInLobby(false);
    EXPECT_EQ(c.messageCtrl->parent(), &c);
    EXPECT_FALSE(c.bChatAddedToConsole);

    // The overlay flag decides whether leaving the lobby moves the views; the same call with it
    // unset left them on the controller.
    c.chatEdit->bOverlay = true;
    c.UpdateChildChatInLobby(false);
    // Stops the test on failure, because the index checks below make sense only for children of
    // the table.
    ASSERT_EQ(c.chatEdit->parent(), table);
    EXPECT_EQ(c.sendEdit->parent(), table);
    EXPECT_EQ(c.messageCtrl->parent(), table);
    // Counted after the move, so the three views hold the last three places: with 10 children they
    // are at 7, 8 and 9, the history at the bottom of the three.
    const int n = table->numChildren();
    EXPECT_EQ(table->getChildIndex(c.chatEdit.get()), n - 1) << "the history field topmost";
    EXPECT_EQ(table->getChildIndex(c.sendEdit.get()), n - 2);
    EXPECT_EQ(table->getChildIndex(c.messageCtrl.get()), n - 3);
    EXPECT_TRUE(c.bChatAddedToConsole);
    EXPECT_FALSE(c.bChatAddedToCommonCtrl);
    c.UpdateChildChatInLobby(false);
    EXPECT_EQ(table->numChildren(), n) << "a second call changes nothing";

    c.UpdateChildChatInLobby(true);
    EXPECT_EQ(c.chatEdit->parent(), &c);
    EXPECT_EQ(c.sendEdit->parent(), &c);
    EXPECT_EQ(c.messageCtrl->parent(), &c);
    EXPECT_TRUE(c.bChatAddedToCommonCtrl);
    EXPECT_FALSE(c.bChatAddedToConsole);
}

// A controller made and ended beside the program's (a test's, or one replaced) leaves the chat
// area moving the program's own controller's views, not nothing and not the ended one's.
TEST_F(Controller, AfterAnotherControllerEndsTheChatAreaMovesTheProgramsOwnViews) {
    ASSERT_TRUE(loginAsGuest());
    kit::Sprite* table = Program::gameCtrl->tableView->display();
    ASSERT_NE(table, nullptr);
    auto& c = common();
    // Without the overlay flag a table change would leave the views on the controller, and the
    // checks below could not tell which controller was moved.
    c.chatEdit->bOverlay = true;
    std::make_shared<CCommonCtrl>(programAreas()).reset();

    ChatArea& chat = programAreas().chatArea();
    // A table number takes the chat out of the lobby and -1, meaning no table, brings it back; the
    // chat area passes both changes on to the controller.
    chat.LocalTableChanged(2);
    EXPECT_FALSE(c.chatInLobby);
    EXPECT_EQ(c.chatEdit->parent(), table);
    EXPECT_EQ(c.messageCtrl->parent(), table);
    chat.LocalTableChanged(-1);
    EXPECT_TRUE(c.chatInLobby);
    EXPECT_EQ(c.chatEdit->parent(), &c);
    EXPECT_EQ(c.messageCtrl->parent(), &c);
}

// -- money text -------------------------------------------------------------------------------

TEST(MoneyText, TheSharedFormAndTheTwoDecimalFormSideBySide) {
    struct Case {
        long long cents;
        const char* shared;      // VCashFormat
        const char* twoDecimal;  // the money box's text
    };
    // The shared form shows cents below $1,000; from 100000 cents on it groups thousands and cuts
    // the cents off without rounding, so 123456 gives "$1,234". Inner groups keep their zeros, as
    // in "$1,000,005". The two-decimal form never groups. The minus goes before the dollar sign in
    // the first and after it in the second. INT_MIN is included because its magnitude does not fit
    // a 32-bit int, so negating it there would overflow.
    const Case cases[] = {
        {0, "$0.00", "$0.00"},
        {1, "$0.01", "$0.01"},
        {5, "$0.05", "$0.05"},
        {10, "$0.10", "$0.10"},
        {105, "$1.05", "$1.05"},
        {150, "$1.50", "$1.50"},
        {250, "$2.50", "$2.50"},
        {1000, "$10.00", "$10.00"},
        {99999, "$999.99", "$999.99"},
        {100000, "$1,000", "$1000.00"},
        {100500, "$1,005", "$1005.00"},
        {105000, "$1,050", "$1050.00"},
        {123456, "$1,234", "$1234.56"},
        {123456789, "$1,234,567", "$1234567.89"},
        {100000500, "$1,000,005", "$1000005.00"},
        {214748364, "$2,147,483", "$2147483.64"},
        {INT_MAX, "$21,474,836", "$21474836.47"},
        {-5, "-$0.05", "$-0.05"},
        {-250, "-$2.50", "$-2.50"},
        {INT_MIN, "-$21,474,836", "$-21474836.48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(CCommonCtrl::VCashFormat(c.cents), c.shared);
        // The narrowing cast loses nothing as long as each case stays between INT_MIN and INT_MAX;
        // a larger amount added to the table would be cut here.
        EXPECT_EQ(CVCashBox::MoneyText(static_cast<std::int32_t>(c.cents)), c.twoDecimal);
    }
}

// -- frame-rate counter ------------------------------------------------------------------------

TEST_F(Controller, TheFrameRateCounterComesAndGoesOnce) {
    ASSERT_TRUE(loginAsGuest());
    auto& c = common();
    ASSERT_TRUE(c.fps) << "made when the controller went on the stage";
    c.ShowFPS(false);
    EXPECT_EQ(c.fps->parent(), nullptr) << "off: nothing to remove";
    // Taken while the counter is off the display, so it serves both the count with one child more
    // and the final return to the same number.
    const int children = c.numChildren();
    c.ShowFPS(true);
    c.ShowFPS(true);
    EXPECT_EQ(c.numChildren(), children + 1) << "added once";
    EXPECT_EQ(c.fps->parent(), &c);
    // At the top of the lobby, beside the leaderboard's title rather than over it
    // (tests/table/flow_table_corner_test.cpp measures both screens).
    EXPECT_GT(c.fps->x(), 2);
    EXPECT_DOUBLE_EQ(c.fps->y(), 2);
    c.ShowFPS(false);
    EXPECT_EQ(c.fps->parent(), nullptr);
    EXPECT_EQ(c.numChildren(), children);
}

// -- help --------------------------------------------------------------------------------------

TEST_F(Controller, HelpShowsOncePerRunUnlessForced) {
    // Must exist before the first call, since the counts rest on the trace lines it captures. Two
    // unforced calls give one line, and each forced call adds another despite the earlier showing:
    // 1 + 2 = 3.
    TraceCapture trace;
    common().CreateHelpDlg(false);
    common().CreateHelpDlg(false);
    EXPECT_EQ(trace.count("help dialog"), 1);
    common().CreateHelpDlg(true);
    common().CreateHelpDlg(true);
    EXPECT_EQ(trace.count("help dialog"), 3);
}

} // namespace

// A lost connection closes every question and dialog of the table the player was at. His own
// connection drops with one of them open (each opened as in play: by the rules after a shot's
// rest, by the server, or by the player's pointer); none is left under the cover, nor in the
// lobby after the way back. Nothing a Yes there sends would reach the table: the match is over
// for the server, and the player must not meet a question about it.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "comms/Users.h"
#include "kit/Stage.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "money/CShop.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "table/CGameButtons.h"
#include "table/CGameCtrl.h"
#include "table/CNoticeDlg.h"
#include "table/CTableSetup.h"
#include "table/TableContext.h"
#include "table/TableViewCtrl.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace flowtest;
using namespace stageboxes;

namespace {

class FlowDropClosesDialogs : public FlowFixture {
protected:
    FlowDropClosesDialogs() { closeHelpOnJoin = true; }

    void click(const kit::DisplayObject& d) {
        const Box b = onStage(d);
        pressAt({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
        release();
        frames(2);
    }

    // Seated in seat 0 against Bob, at the levels that open the bet panel and the store.
    void seated() {
        me().level = 5;
        me().vcash = 100000;
        joinAsSeat(0, 1);
        frames(3);
    }

    // Frames until this client's replay comes to rest; its rest state, reported to the server,
    // comes back relayed as Bob's.
    void restAndRelay() {
        for (int f = 0; f < 2000 && console().SimStage == 1; ++f) frames(1);
        ASSERT_NE(console().SimStage, 1) << "the replay never came to rest";
        Bytes report;
        for (const Bytes& p : sent())
            if (p.size() > 8 && p[3] == proto::mSG_GAME_BALLS_SEND) report.assign(p.begin() + 8, p.end());
        ASSERT_FALSE(report.empty()) << "this client reported no rest state";
        receive(proto::mSG_GAME_BALLS_RECEIVE, report);
        frames(3);
    }
    float angleToBall1() const {
        const Ball& cue = *console().balls[0];
        const Ball& one = *console().balls[1];
        return static_cast<float>(std::atan2(one.m_P.y - cue.m_P.y, one.m_P.x - cue.m_P.x) * 180 / 3.14159265358979);
    }
    // A game of 9-ball that Bob (seat 1) breaks.
    void bobBreaks() {
        seated();
        setGameType(1);
        startGame(5, false);
    }
    // Bob breaks into the rack and pots; he calls a push and plays it, softly off the rack:
    // this client is asked whether to put him back in play once it comes to rest.
    void bobPushes(bool toRest = true) {
        bobBreaks();
        relayStrike(0, angleToBall1(), 95);
        restAndRelay();
        receive(proto::mSG_GAME_PUSHSHOT_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
        relayStrike(1, 90, 20);
        if (toRest) restAndRelay();
    }

    CCommonCtrl& common() const { return *Program::commonCtrl; }

    // Every dialog of the table that is open, by what it is.
    std::vector<std::string> openDialogs() const {
        std::vector<std::string> open;
        if (common().noticeDlg) open.push_back("notice \"" + common().noticeDlg->text() + "\"");
        if (common().joinTableDlg) open.push_back("sit question");
        if (common().exitTableDlg) open.push_back("exit question");
        if (common().helpDlg) open.push_back("help");
        if (common().proposeBetDlg) open.push_back("bet offer");
        const CGameCtrl& g = game();
        if (g.tableSetupDlg && (g.bAddedSetupDlg || g.tableSetupDlg->visible())) open.push_back("set-up dialog");
        if (g.betDlg && g.betDlg->_betSetDlg) open.push_back("bet amount dialog");
        if (g.shopDlg && g.shopDlg->bShow) open.push_back("store");
        return open;
    }
};

// The dialog open when the connection drops, and how it was opened.
enum class Opened { PlayPushShot, PutOpponentInPlay, SitQuestion, SitNotice, ExitQuestion, SetUp, Help, BetOffer, BetAmount, Store };

class DialogOpenAtTheDrop : public FlowDropClosesDialogs, public ::testing::WithParamInterface<Opened> {
protected:
    // Opens the case's dialog as play opens it; what openDialogs() then names.
    std::string open(Opened which) {
        switch (which) {
        case Opened::PlayPushShot:
            // A soft break that touches no ball hands the table over: the incoming player may
            // push.
            bobBreaks();
            relayStrike(0, 90, 10);
            restAndRelay();
            return "notice \"Play Push Shot?\"";
        case Opened::PutOpponentInPlay:
            bobPushes();
            return "notice \"Put Opponent In Play?\"";
        case Opened::SitQuestion:
        case Opened::SitNotice: {
            // A watcher's sit at a race to 2 is asked about first; a bet beyond his cash is
            // refused by a notice at the seat.
            joinAsSeat(-1, 1);
            Details d;
            d.seat2 = d.host = BOB;
            d.raceTo = which == Opened::SitQuestion ? 2 : 1;
            d.bet = which == Opened::SitQuestion ? 10 : 50000000;
            receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
            frames(3);
            click(*tableView().drawTable->sit1PButton);
            return which == Opened::SitQuestion ? "sit question" : "notice \"You need $500000 vCash\nto sit at this table.\"";
        }
        case Opened::ExitQuestion:
            seated();
            startGame(5, true);
            click(*tableView().drawTable->cross_spr);
            return "exit question";
        case Opened::SetUp:
            seated();
            click(*tableView().drawTable->options_spr->getChildAt(0));
            return "set-up dialog";
        case Opened::Help:
            seated();
            click(*tableView().gameButtons->gameHowtoplay_spr);
            return "help";
        case Opened::BetOffer:
            seated();
            receive(proto::mSG_GAME_PROPOSEBET_RECEIVE, fieldsOf(proto::ProposeBet{TABLE, 1, 2500, 0}));
            frames(2);
            return "bet offer";
        case Opened::BetAmount:
            seated();
            click(*game().betDlg->_betDisp->_betButton);
            return "bet amount dialog";
        case Opened::Store:
            seated();
            click(*game().shopDlg->tab_spr);
            frames(90);
            return "store";
        }
        return "";
    }
};

const char* nameOf(Opened o) {
    switch (o) {
    case Opened::PlayPushShot: return "PlayPushShot";
    case Opened::PutOpponentInPlay: return "PutOpponentInPlay";
    case Opened::SitQuestion: return "SitQuestion";
    case Opened::SitNotice: return "SitNotice";
    case Opened::ExitQuestion: return "ExitQuestion";
    case Opened::SetUp: return "SetUp";
    case Opened::Help: return "Help";
    case Opened::BetOffer: return "BetOffer";
    case Opened::BetAmount: return "BetAmount";
    case Opened::Store: return "Store";
    }
    return "?";
}
void PrintTo(Opened o, std::ostream* os) { *os << nameOf(o); }

} // namespace

TEST_P(DialogOpenAtTheDrop, NoDialogOfTheTableOutlivesTheConnection) {
    std::string expected;
    ASSERT_NO_FATAL_FAILURE(expected = open(GetParam()));
    ASSERT_EQ(openDialogs(), std::vector<std::string>{expected}) << "the case did not open its dialog";

    serverClosesConnection();
    frames(2);
    ASSERT_TRUE(common().mDisconnectCtrl) << "the player's screen is covered";
    EXPECT_EQ(openDialogs(), std::vector<std::string>{}) << "under the cover";

    ASSERT_NO_FATAL_FAILURE(wayBack());
    ASSERT_EQ(common().myTableIdx, -1) << "the way back leads to the lobby";
    frames(30);
    EXPECT_EQ(openDialogs(), std::vector<std::string>{}) << "in the lobby after the way back";
}

INSTANTIATE_TEST_SUITE_P(Each, DialogOpenAtTheDrop,
                         ::testing::Values(Opened::PlayPushShot, Opened::PutOpponentInPlay, Opened::SitQuestion,
                                           Opened::SitNotice, Opened::ExitQuestion, Opened::SetUp, Opened::Help,
                                           Opened::BetOffer, Opened::BetAmount, Opened::Store),
                         [](const ::testing::TestParamInfo<Opened>& info) { return std::string(nameOf(info.param)); });

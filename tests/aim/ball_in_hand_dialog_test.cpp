// Ball in hand with the table's set-up dialog open beside the cue ball. A press on the dialog,
// left or right, is the dialog's: the table under it neither cancels the aim nor picks the cue
// ball up. So after the aim is started on the cue ball, right clicks on the dialog and on the
// cloth and left clicks on the cloth leave the cue ball where it lies and send no placement:
// the right click on the cloth only cancels the aim. With the cue idle, the table's own ball in
// hand still works beside the open dialog: a right click on the cloth puts the cue ball there
// and reports it once.
//
// The test is the server: the local player (seat 0) breaks dry and Bob fouls, which gives the
// local player ball in hand anywhere on the cloth. Through the router, at 950x700 and 1920x1080.
#include "aim_fixture.h"

#include "app/Main.h"
#include "chat/CIMCtrl.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "chat/CIMObj.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/InviteBonus.h"
#include "lobby/Rankings.h"
#include "lobby/playerList/CPlayerList.h"
#include "money/CAvatarChanger.h"
#include "money/CBetCtrl.h"
#include "money/CBetSetDlg.h"
#include "money/CProposeBetDlg.h"
#include "money/CShop.h"
#include "session/CPostPopUp.h"
#include "table/CTableSetup.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace aimtest;

namespace {

struct BallInHandWindow {
    int width, height;
};

class BallInHandFixture : public AimFixture {
protected:
    BallInHandFixture(int width, int height) {
        gameType = 1;
        stageWidth = width;
        stageHeight = height;
    }

    // My dry break, then Bob's shot that meets no ball: my ball in hand.
    void ballInHandAfterBobsFoul() {
        console().ball(0)->m_hitCushion = 1;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 1, 1, 1));
        frames(2);
        console().ball(0)->m_hitCushion = 0;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0, 2, -1));
        frames(2);
    }

    void rightClickAt(kit::Point p) {
        move(p.x, p.y);
        rightPress();
    }

    bool onTheDialog(kit::Point p) { return pathAt(p).find("tableSetupDlg") != std::string::npos; }
    // The pointer meets the table layer itself there: no ball, no widget, no dialog.
    bool onTheCloth(kit::Point p) { return pathAt(p).rfind("drawTable <", 0) == 0; }

    // A point of the cloth well inside the region where the cue ball may be put, clear of the
    // dialog, the balls and the points already taken; scanned from the fractions of the table
    // picture given, along its width.
    kit::Point clothPoint(double fx, double fy, const std::vector<kit::Point>& taken = {}) {
        const kit::Rectangle cloth = tableView().drawTable->table_spr->getBounds(&stage());
        for (double x = fx; x <= 0.8; x += 0.025) {
            const kit::Point p{cloth.x + cloth.width * x, cloth.y + cloth.height * fy};
            const bool apart = std::all_of(taken.begin(), taken.end(), [&](kit::Point q) {
                return std::hypot(p.x - q.x, p.y - q.y) > cloth.width * 0.08;
            });
            if (apart && onTheCloth(p)) return p;
        }
        ADD_FAILURE() << "no free cloth along " << fy;
        return {cloth.x + cloth.width * fx, cloth.y + cloth.height * fy};
    }
};

class BallInHandBesideADialog : public BallInHandFixture, public ::testing::WithParamInterface<BallInHandWindow> {
protected:
    BallInHandBesideADialog() : BallInHandFixture(GetParam().width, GetParam().height) {}
};

TEST_P(BallInHandBesideADialog, APressOnTheDialogNeverReachesTheCueBall) {
    ballInHandAfterBobsFoul();
    ASSERT_TRUE(console().bBallInHand) << "Bob's foul gave no ball in hand";
    ASSERT_TRUE(ctx().tables->MyTurn());
    ASSERT_FALSE(ctx().tables->rulesCtrl->IsBreak());

    const kit::Rectangle gear = tableView().drawTable->options_spr->getChildAt(0)->getBounds(&stage());
    press(gear.x + gear.width / 2, gear.y + gear.height / 2);
    ASSERT_TRUE(game().tableSetupDlg && game().tableSetupDlg->visible()) << "the set-up dialog did not open";
    const kit::Rectangle dlg = game().tableSetupDlg->getBounds(&stage());

    // The cue ball beside the dialog, on the cloth.
    const kit::Point right = clothPoint(0.2, 0.5);
    ASSERT_FALSE(onTheDialog(right)) << pathAt(right);
    putCueBall((right.x - game().x()) * ctx().geometry.ScreenToVPTableWidth,
               (right.y - game().y()) * ctx().geometry.ScreenToVPTableHeight);
    ASSERT_TRUE(console().bBallInHand);
    const kit::Point ball = ballAt(0);
    ASSERT_NE(pathAt(ball).find("ball_spr"), std::string::npos) << pathAt(ball);

    // The dialog's own points within the region where the cue ball may be put, and the cloth's.
    const kit::Point onDialog{dlg.x + dlg.width * 0.2, dlg.y + dlg.height * 0.55};
    ASSERT_TRUE(onTheDialog(onDialog)) << pathAt(onDialog);
    const kit::Point cloth1 = clothPoint(0.2, 0.75, {ball}), cloth2 = clothPoint(0.2, 0.3, {ball, cloth1});
    ASSERT_FALSE(HasFailure());

    press(ball.x, ball.y);
    ASSERT_EQ(cue().select, 1) << "the press on the cue ball started no aim";
    const CVector lies = console().ball(0)->m_P;
    sent();

    rightClickAt(onDialog);
    EXPECT_EQ(cue().select, 1) << "a right click on the dialog cancelled the aim under it";
    rightClickAt(cloth1);
    EXPECT_EQ(cue().select, 0) << "a right click on the cloth cancels the aim";
    press(cloth1.x, cloth1.y);
    press(cloth2.x, cloth2.y);
    rightClickAt(onDialog);
    press(onDialog.x, onDialog.y);

    const Ball& cueBall = *console().ball(0);
    EXPECT_EQ(cueBall.m_P.x, lies.x);
    EXPECT_EQ(cueBall.m_P.y, lies.y);
    EXPECT_EQ(countSent(proto::mSG_GAME_CUEBALL_SEND), 0) << "a placement left";
    EXPECT_TRUE(game().tableSetupDlg->visible());

    // The cue idle, the cloth's own right click is ball in hand as ever, dialog open or not.
    ASSERT_EQ(cue().select, 0);
    rightClickAt(cloth2);
    EXPECT_NEAR(ballAt(0).x, cloth2.x, 2) << "the right click on the cloth did not put the cue ball there";
    EXPECT_NEAR(ballAt(0).y, cloth2.y, 2);
    EXPECT_EQ(countSent(proto::mSG_GAME_CUEBALL_SEND), 1);
}

INSTANTIATE_TEST_SUITE_P(At, BallInHandBesideADialog, ::testing::Values(BallInHandWindow{950, 700}, BallInHandWindow{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A press on a dialog stays off the table, but it is still a press outside an open store,
// which closes the store as a press anywhere else does. Ball in hand, the set-up dialog and
// the store open: a left press on the dialog where the store is not closes the store, and
// leaves the cue ball where it lies with no placement sent. A press on the store keeps it open.
class APressOnADialog : public BallInHandFixture {
protected:
    APressOnADialog() : BallInHandFixture(1920, 1080) {}
};

TEST_F(APressOnADialog, ClosesAnOpenStoreAndLeavesTheCueBall) {
    ballInHandAfterBobsFoul();
    ASSERT_TRUE(console().bBallInHand) << "Bob's foul gave no ball in hand";
    ASSERT_EQ(cue().select, 0);
    const kit::Rectangle gear = tableView().drawTable->options_spr->getChildAt(0)->getBounds(&stage());
    press(gear.x + gear.width / 2, gear.y + gear.height / 2);
    ASSERT_TRUE(game().tableSetupDlg && game().tableSetupDlg->visible()) << "the set-up dialog did not open";

    CShop& shop = *game().shopDlg;
    Program::clientShell->m_users->slot(0)->level = 99;  // every page open to him
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "a press on the store" : "a press on the dialog");
        shop.Show(true);
        for (int i = 0; i < 600 && shop.pos_y != shop.pos_indent; ++i) frames(1);
        ASSERT_EQ(shop.pos_y, shop.pos_indent) << "the store did not come to rest open";
        const kit::DisplayObject& pressed = open ? static_cast<const kit::DisplayObject&>(shop) : *game().tableSetupDlg;
        const kit::Rectangle d = pressed.getBounds(&stage());
        std::optional<kit::Point> p;
        for (double fy = 0.1; fy < 0.95 && !p; fy += 0.05)
            for (double fx = 0.1; fx < 0.95 && !p; fx += 0.05) {
                const kit::Point q{d.x + d.width * fx, d.y + d.height * fy};
                // Off the store means outside all it spans, as the store itself judges a press.
                const bool onStore = open ? pathAt(q).find("shop") != std::string::npos
                                          : shop.hitTestPoint(q.x, q.y, false);
                const bool onDialog = pathAt(q).find("tableSetupDlg") != std::string::npos;
                if (open ? onStore && !onDialog : onDialog && !onStore) p = q;
            }
        ASSERT_TRUE(p) << "no point of it clear of the other";

        const CVector lies = console().ball(0)->m_P;
        sent();
        press(p->x, p->y);
        EXPECT_EQ(shop.bShow, open) << pathAt(*p);
        EXPECT_EQ(console().ball(0)->m_P.x, lies.x) << "the press moved the cue ball";
        EXPECT_EQ(console().ball(0)->m_P.y, lies.y) << "the press moved the cue ball";
        EXPECT_EQ(countSent(proto::mSG_GAME_CUEBALL_SEND), 0) << "a placement left";
        EXPECT_EQ(cue().select, 0) << "the press started an aim";
    }
    EXPECT_TRUE(game().tableSetupDlg->visible());
}

TEST_F(APressOnADialog, MakesALargePlayerListSmallAgain) {
    ballInHandAfterBobsFoul();
    const kit::Rectangle gear = tableView().drawTable->options_spr->getChildAt(0)->getBounds(&stage());
    press(gear.x + gear.width / 2, gear.y + gear.height / 2);
    ASSERT_TRUE(game().tableSetupDlg && game().tableSetupDlg->visible()) << "the set-up dialog did not open";
    const kit::Rectangle icon = game().upsize_spr->getBounds(&stage());
    press(icon.x + icon.width / 2, icon.y + icon.height / 2);
    ASSERT_TRUE(game().bUpSized) << "the size icon did not make the list large";

    const kit::Rectangle d = game().tableSetupDlg->getBounds(&stage());
    const kit::Rectangle list = Program::commonCtrl->playerList->getBounds(&stage());
    std::optional<kit::Point> p;
    for (double fy = 0.1; fy < 0.95 && !p; fy += 0.05)
        for (double fx = 0.1; fx < 0.95 && !p; fx += 0.05) {
            const kit::Point q{d.x + d.width * fx, d.y + d.height * fy};
            if (onTheDialog(q) && !list.contains(q.x, q.y)) p = q;
        }
    ASSERT_TRUE(p) << "no point of the dialog clear of the list";
    press(p->x, p->y);
    EXPECT_FALSE(game().bUpSized) << "a press off the list left it large: " << pathAt(*p);
    EXPECT_TRUE(game().tableSetupDlg->visible());
    EXPECT_EQ(cue().select, 0) << "the press started an aim";
}

// The dialogs of the other areas that can lie over the table: each owner opens its own, and
// a press on it, left or right, stays on it just the same. With the cue idle and the cue
// ball in hand, a press on the cloth picks the cue ball up and puts it where the pointer is;
// on such a dialog over the cloth it must do neither.
struct OverTheTable {
    const char* name;
    // Opens the dialog through its owner and answers it (null: it did not open).
    std::function<kit::DisplayObject*()> open;
};

class PressOnADialogOverTheTable : public BallInHandFixture, public ::testing::WithParamInterface<OverTheTable> {
protected:
    PressOnADialogOverTheTable() : BallInHandFixture(1920, 1080) {}

    static bool within(const kit::DisplayObject* o, const kit::DisplayObject& dialog) {
        for (; o; o = o->parent())
            if (o == &dialog) return true;
        return false;
    }

    // A point where the pointer meets the dialog and the cloth lies under it, inside the
    // region where the cue ball may be put, well away from the cue ball.
    bool pointOnTheDialogOverTheCloth(const kit::DisplayObject& dialog, kit::Point& found) {
        const kit::Rectangle d = dialog.getBounds(&stage());
        const kit::Rectangle cloth = tableView().drawTable->table_spr->getBounds(&stage());
        const kit::Point ball = ballAt(0);
        for (double fy = 0.1; fy < 0.95; fy += 0.05)
            for (double fx = 0.1; fx < 0.95; fx += 0.05) {
                const kit::Point p{d.x + d.width * fx, d.y + d.height * fy};
                const bool overCloth = p.x > cloth.x + cloth.width * 0.25 && p.x < cloth.x + cloth.width * 0.75 &&
                                       p.y > cloth.y + cloth.height * 0.3 && p.y < cloth.y + cloth.height * 0.7;
                if (overCloth && std::hypot(p.x - ball.x, p.y - ball.y) > cloth.width * 0.1 &&
                    within(kit::InputRouter::hitTest(stage(), p), dialog)) {
                    found = p;
                    return true;
                }
            }
        return false;
    }
};

TEST_P(PressOnADialogOverTheTable, LeavesTheCueBallInHandWhereItLies) {
    ballInHandAfterBobsFoul();
    ASSERT_TRUE(console().bBallInHand) << "Bob's foul gave no ball in hand";
    ASSERT_EQ(cue().select, 0);
    kit::DisplayObject* dialog = GetParam().open();
    // Some slide in: wait until the dialog is still.
    for (int i = 0; dialog && i < 600; ++i) {
        const kit::Rectangle before = dialog->getBounds(&stage());
        frames(1);
        const kit::Rectangle after = dialog->getBounds(&stage());
        if (before.x == after.x && before.y == after.y && before.width == after.width && before.height == after.height)
            break;
    }
    ASSERT_TRUE(dialog && dialog->isOnStage() && dialog->visible()) << GetParam().name << " did not open";
    kit::Point p;
    ASSERT_TRUE(pointOnTheDialogOverTheCloth(*dialog, p)) << GetParam().name << " lies over no free cloth";

    const CVector lies = console().ball(0)->m_P;
    sent();
    rightClickAt(p);
    move(p.x + 3, p.y + 3);
    press(p.x, p.y);
    const Ball& cueBall = *console().ball(0);
    EXPECT_EQ(cueBall.m_P.x, lies.x) << "a press on the dialog moved the cue ball under it";
    EXPECT_EQ(cueBall.m_P.y, lies.y) << "a press on the dialog moved the cue ball under it";
    EXPECT_EQ(countSent(proto::mSG_GAME_CUEBALL_SEND), 0) << "a placement left";

    // The same point with the dialog out of the way is a good place for the cue ball: the
    // presses above were refused by the dialog, not by the rules.
    dialog->setVisible(false);
    rightClickAt(p);
    EXPECT_NEAR(ballAt(0).x, p.x, 2) << "the point under the dialog takes no cue ball";
    EXPECT_NEAR(ballAt(0).y, p.y, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Each, PressOnADialogOverTheTable,
    ::testing::Values(
        OverTheTable{"proposeBet",
                     []() -> kit::DisplayObject* {
                         Program::commonCtrl->CreateProposeBetDlg("Bob", 10);
                         return Program::commonCtrl->proposeBetDlg.get();
                     }},
        OverTheTable{"betSet",
                     []() -> kit::DisplayObject* {
                         Program::gameCtrl->betDlg->CreateBetSetDlg();
                         return Program::gameCtrl->betDlg->_betSetDlg.get();
                     }},
        OverTheTable{"avatarPicker",
                     []() -> kit::DisplayObject* {
                         Program::lobbyCtrl->ShowAvatarChanger(true);
                         return Program::lobbyCtrl->avatarChanger.get();
                     }},
        OverTheTable{"shop",
                     []() -> kit::DisplayObject* {
                         Program::clientShell->m_users->slot(0)->level = 99;  // every page open to him
                         Program::gameCtrl->shopDlg->Show(true);
                         return Program::gameCtrl->shopDlg.get();
                     }},
        OverTheTable{"rankings",
                     []() -> kit::DisplayObject* {
                         Program::commonCtrl->CreateRankingsDlg();
                         return Program::commonCtrl->rankingsDlg.get();
                     }},
        OverTheTable{"postPopUp",
                     []() -> kit::DisplayObject* {
                         Main::PostPopUpNew("Won", "A match won");
                         return Program::postPopup.get();
                     }},
        OverTheTable{"lobbySelection",
                     []() -> kit::DisplayObject* {
                         Program::commonCtrl->CreateGatewayLayer(false);
                         return Program::commonCtrl->gatewaylayer.get();
                     }},
        OverTheTable{"inviteBonus",
                     []() -> kit::DisplayObject* {
                         Program::commonCtrl->CreateInviteBonusDlg(1);
                         return Program::commonCtrl->inviteBonusDlg.get();
                     }},
        OverTheTable{"instantMessage",
                     []() -> kit::DisplayObject* {
                         CIMCtrl& im = *Program::commonCtrl->imCtrl;
                         im.CreateIM("2002", true);  // Bob
                         return im.Window(0);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The how-to-play dialog opened the way the game opens it (a player without wins joining a
// table), its close cross under the pointer, and the bad input around it: opened twice,
// replaced or closed while a press on its cross is held, the lobby closing it.
#include "quiet_lobby_fixture.h"

#include "app/Program.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "kit/HeadlessBackend.h"
#include "lobby/CLobbyCtrl.h"
#include "app/CCommonCtrl.h"
#include "table/CHelpDlg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace flowtest;

class HelpDialog : public QuietLobby {
protected:
    CCommonCtrl& common() { return *Program::commonCtrl; }
    CHelpDlg* help() { return common().helpDlg.get(); }
    // How many help dialogs the shared controller shows.
    int shownDialogs() {
        int n = 0;
        for (int i = 0; i < common().numChildren(); ++i)
            if (dynamic_cast<CHelpDlg*>(common().getChildAt(i).get())) ++n;
        return n;
    }
    const kit::Point away{5, 690};
};

TEST_F(HelpDialog, APlayerWithoutWinsJoiningATableSeesItAndOthersDoNot) {
    struct Case {
        int wins;
        bool shown;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{12, false}}) {
        SCOPED_TRACE(c.wins);
        common().DestroyHelpDlg();
        me().wins = c.wins;
        joinAsSeat(0, 1);
        EXPECT_EQ(help() != nullptr, c.shown);
        receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{myUid(), BOB}));
        step(3);
    }
}

TEST_F(HelpDialog, ItStandsOverTheTableViewWithItsCrossInTheTopRightCorner) {
    joinAsSeat(0, 1);
    ASSERT_TRUE(help());
    ASSERT_TRUE(help()->stage());
    EXPECT_DOUBLE_EQ(help()->x(), Program::_tableWidth * 0.5 + 30 - help()->width() * 0.5);
    EXPECT_DOUBLE_EQ(help()->y(), Program::_scaleFactor * 80);
    EXPECT_DOUBLE_EQ(help()->background->width(), 600) << "the dialog is the picture's size";
    EXPECT_NEAR(help()->cross->width(), 32 * 0.8, 1e-9);
    EXPECT_NEAR(help()->cross->x(), 600 - 32 * 0.8 - 2, 1e-9);
    EXPECT_DOUBLE_EQ(help()->cross->y(), 3);
    EXPECT_EQ(help()->getChildIndex(help()->cross), 1) << "above the picture";
}

// The cross shows exactly one picture whatever the pointer did; only the cross closes.
TEST_F(HelpDialog, EachPointerActionOnTheDialog) {
    joinAsSeat(0, 1);
    ASSERT_TRUE(help());
    const auto held = common().helpDlg;  // the test keeps it to look at after it closed
    CHelpDlg& dlg = *held;
    const kit::Point cross = centreOf(*dlg.cross);
    const kit::Point picture = centreOf(*dlg.background);
    struct Case {
        const char* action;
        kit::Point at;
        bool press;
        const kit::Bitmap* crossShows;
        bool open;
    };
    const Case cases[] = {
        {"over the cross", cross, false, dlg.cross_mo_bmp.get(), true},
        {"off the cross", picture, false, dlg.cross_bmp.get(), true},
        {"over the cross again", cross, false, dlg.cross_mo_bmp.get(), true},
        {"off the dialog", away, false, dlg.cross_bmp.get(), true},
        {"click on the picture", picture, true, dlg.cross_bmp.get(), true},
        {"click beside the cross", {cross.x - 20, cross.y}, true, dlg.cross_bmp.get(), true},
        {"click on the cross", cross, true, nullptr, false},  // whichever picture it went with
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        if (c.press)
            click(c.at);
        else
            moveTo(c.at);
        ASSERT_EQ(dlg.cross->numChildren(), 1);
        if (c.crossShows) {
            EXPECT_EQ(dlg.cross->getChildAt(0).get(), c.crossShows);
        }
        EXPECT_EQ(help() != nullptr, c.open);
    }
    EXPECT_EQ(dlg.stage(), nullptr) << "off the display";
    EXPECT_EQ(shownDialogs(), 0);
}

TEST_F(HelpDialog, OpenedTwiceIsOneDialogAndOnlyForceOpensItAgain) {
    common().CreateHelpDlg(true);
    auto first = common().helpDlg;
    common().CreateHelpDlg(true);
    EXPECT_NE(common().helpDlg, first) << "replaced";
    EXPECT_EQ(first->stage(), nullptr);
    EXPECT_EQ(shownDialogs(), 1);
    common().DestroyHelpDlg();
    common().DestroyHelpDlg();
    EXPECT_EQ(shownDialogs(), 0);
    common().CreateHelpDlg(false);
    EXPECT_EQ(help(), nullptr) << "the first call of the run already spent the unforced help";
}

// The how-to-play pop-up carries the help's very picture: while it is open not even a forced
// help opens over it, nor the first one of the run; once it is closed the help opens again.
TEST_F(HelpDialog, ItStaysShutWhileTheHowToPlayPopUpShowsItsPicture) {
    common().CreateRakeItInDlg(0, 1);
    ASSERT_TRUE(common().rakeitinDlg);
    common().CreateHelpDlg(true);
    EXPECT_EQ(help(), nullptr);
    common().bHelpFirstTime = true;
    common().CreateHelpDlg(false);
    EXPECT_EQ(help(), nullptr);
    common().DestroyRakeItInDlg();
    common().CreateHelpDlg(true);
    EXPECT_NE(help(), nullptr);
    EXPECT_EQ(shownDialogs(), 1);
}

// A press held on the cross while the dialog is replaced or closed ends with no click on
// anything: the new dialog stays, nothing breaks.
TEST_F(HelpDialog, APressHeldOnTheCrossWhileTheDialogGoes) {
    common().CreateHelpDlg(true);
    step();
    const kit::Point cross = centreOf(*help()->cross);
    pressAt(cross);
    common().CreateHelpDlg(true);
    step();
    release();
    ASSERT_TRUE(help()) << "the press began on the old cross: no click on the new one";
    EXPECT_EQ(shownDialogs(), 1);

    pressAt(centreOf(*help()->cross));
    Program::lobbyCtrl->JoinLobby();  // back in the lobby: the help goes
    EXPECT_EQ(help(), nullptr);
    step();
    release();
    EXPECT_EQ(shownDialogs(), 0);
    click(cross);
    EXPECT_EQ(shownDialogs(), 0);
}

class HelpDialogPictures : public HelpDialog, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(HelpDialogPictures, OpenOnJoiningATable) {
    const auto [w, h] = GetParam();
    windowSize(w, h);
    joinAsSeat(0, 1);
    ASSERT_TRUE(help());
    moveTo(centreOf(*help()->cross));
    step(2);
    savePicture("help_dialog_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HelpDialogPictures, ::testing::Values(std::pair{950, 700}, std::pair{1920, 1080}));

} // namespace

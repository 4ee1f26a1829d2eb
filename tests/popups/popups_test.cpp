// The how-to-play pop-up and the news pop-up: the counter line and the slide they share, the
// pop-up every login opens and the one a game's end opens over it, their crosses, invite
// buttons, dragging (or not), the advert and its page, and where each stands.
#include "popups_fixture.h"

#include "app/Program.h"
#include "base/Settings.h"
#include "kit/Event.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

class Popups : public PopupsFixture {
protected:
    int onLayer() const {
        int n = 0;
        for (int i = 0; i < common().numChildren(); ++i)
            if (dynamic_cast<CRakeItIn*>(common().getChildAt(i).get())) ++n;
        return n;
    }
    int browserOpens() { return static_cast<int>(backend().browserOpens().size()); }
};

// Steps of the slide until the text rests on its target; its largest x on the way.
struct Slide {
    int steps = 0;
    double largest = -1e9;
};
Slide slide(double x, double target) {
    Slide s;
    double v = 0;
    while (s.steps < 1000) {
        CRakeItIn::SlideStep(x, v, target);
        v *= 0.94;
        ++s.steps;
        s.largest = std::max(s.largest, x);
        if (x == target && v == 0) break;
    }
    return s;
}

} // namespace

TEST(PopupCounterLine, SingularOnlyForOneMore) {
    struct Case {
        int sent;
        const char* line;
    };
    for (const Case& c : {Case{19, "(19/20) - Send 1 more invite to stop this pop-up"},
                          Case{0, "(0/20) - Send 20 more invites to stop this pop-up"},
                          Case{7, "(7/20) - Send 13 more invites to stop this pop-up"},
                          Case{20, "(20/20) - Send 0 more invites to stop this pop-up"},
                          Case{25, "(25/20) - Send -5 more invites to stop this pop-up"},
                          Case{INT_MIN, "(-2147483648/20) - Send 2147483668 more invites to stop this pop-up"}})
        EXPECT_EQ(CRakeItIn::CounterText(c.sent), c.line);
}

// The texts speed in from the left, overshoot, bounce back and rest exactly on the target.
TEST(PopupSlide, RestsExactlyOnTheTarget) {
    struct Case {
        double from, target;
        int steps;
    };
    for (const Case& c : {Case{-400, 30, 93}, Case{-400, 10, 77}, Case{-300, 20, 79}, Case{50, 30, 1}, Case{30, 30, 1}})
        EXPECT_EQ(slide(c.from, c.target).steps, c.steps) << c.from << " to " << c.target;
    EXPECT_NEAR(slide(-400, 30).largest, 42.9, 0.05);
}

// Every login opens the type-0 pop-up, without the counter line; its texts settle on their
// targets; the cross and the invite button light up and click once under the pointer and go
// back silently; the invite opens nothing and leaves it open; a press drags it.
TEST_F(Popups, HowToPlayAtLoginThroughThePointer) {
    keepHowToPlay = true;
    startLobby();
    ASSERT_TRUE(common().rakeitinDlg);
    CRakeItIn& p = *common().rakeitinDlg;
    EXPECT_EQ(p._type, 0);
    EXPECT_FALSE(p.tf_message);
    EXPECT_TRUE(p.isOnStage());
    step(100);
    const double Q = p.background_bmp->height();
    EXPECT_DOUBLE_EQ(p.tf_title->x(), 30);
    EXPECT_DOUBLE_EQ(p.tf_title->y(), 0);
    EXPECT_DOUBLE_EQ(p.tf_subTitle->x(), p.background_bmp->width() * 0.5 - p.tf_subTitle->width() * 0.5);
    EXPECT_DOUBLE_EQ(p.tf_subTitle->y() + p.tf_subTitle->height(), Q - 5);
    EXPECT_DOUBLE_EQ(p.invite_spr->y(), Q);

    pointerAway();
    const int before = clicks();
    hoverOn(*p.cross);
    EXPECT_EQ(p.cross->getChildAt(0), p.cross_mo_bmp);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_DOUBLE_EQ(backend().soundPlays().back().volume, 0.8);
    hoverOn(*p.invite_spr);
    EXPECT_EQ(p.cross->getChildAt(0), p.cross_bmp);
    EXPECT_EQ(p.invite_spr->getChildAt(0), p.invite_mo_bmp);
    EXPECT_EQ(clicks(), before + 2) << "leaving the cross is silent";
    clickOn(*p.invite_spr);
    EXPECT_EQ(common().rakeitinDlg.get(), &p) << "the invite leaves it open";
    EXPECT_EQ(browserOpens(), 0);
    pointerAway();
    EXPECT_EQ(p.invite_spr->getChildAt(0), p.invite_bmp);

    const double x0 = p.x(), y0 = p.y();
    dragBy(*p.background, -50, 30);
    EXPECT_DOUBLE_EQ(p.x(), x0 - 50);
    EXPECT_DOUBLE_EQ(p.y(), y0 + 30);
    picture("how_to_play_950x700");

    // The cross closes it while its click is dispatched; nothing keeps it afterwards.
    std::weak_ptr<CRakeItIn> gone = common().rakeitinDlg;
    clickOn(*p.cross);
    EXPECT_FALSE(common().rakeitinDlg);
    step();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(onLayer(), 0);
}

// A second opening replaces the first, so one pop-up remains and its cross clears the
// screen; in the lobby and at a table it opens centred on the screen, where every screen
// layout puts it.
TEST_F(Popups, OpenedTwiceLeavesOne) {
    keepHowToPlay = true;
    startLobby(1920, 1080);
    ASSERT_TRUE(common().rakeitinDlg);
    common().CreateRakeItInDlg(19, 1);
    EXPECT_EQ(onLayer(), 1);
    CRakeItIn& p = *common().rakeitinDlg;
    EXPECT_EQ(p._type, 1);
    ASSERT_TRUE(p.tf_message);
    EXPECT_EQ(p.tf_message->text(), "(19/20) - Send 1 more invite to stop this pop-up");
    EXPECT_DOUBLE_EQ(p.x(), Program::_screenWidth * 0.5 - p.width() * 0.5);
    EXPECT_DOUBLE_EQ(p.y(), Program::_screenHeight * 0.5 - p.height() * 0.5);
    step(100);
    picture("how_to_play_after_game_1920x1080");
    clickOn(*p.cross);
    EXPECT_EQ(onLayer(), 0);
    EXPECT_FALSE(common().rakeitinDlg);

    common().myTableIdx = 4;
    common().CreateRakeItInDlg(0, 1);
    ASSERT_TRUE(common().rakeitinDlg);
    EXPECT_DOUBLE_EQ(common().rakeitinDlg->x(), Program::_screenWidth * 0.5 - common().rakeitinDlg->width() * 0.5);
    EXPECT_DOUBLE_EQ(common().rakeitinDlg->y(), Program::_screenHeight * 0.5 - common().rakeitinDlg->height() * 0.5);
    common().myTableIdx = -1;

    // Only the platform the game was written for shows it.
    common().DestroyRakeItInDlg();
    Program::PLATFORM = "AIR";
    common().CreateRakeItInDlg(0, 0);
    EXPECT_FALSE(common().rakeitinDlg);
    Program::PLATFORM = "FLASH";
}

// The rankings panel opened under the pop-up leaves the pop-up on top.
TEST_F(Popups, TheHowToPlayPopUpStaysAboveTheRankings) {
    keepHowToPlay = true;
    startLobby();
    ASSERT_TRUE(common().rakeitinDlg);
    rankData(0, 1, rows(3));
    ASSERT_TRUE(panel());
    EXPECT_GT(common().getChildIndex(common().rakeitinDlg), common().getChildIndex(common().rankingsDlg));
}

// The news pop-up: its counter line, its texts' resting places, the advert's hover about its
// own centre and its page opened in a new window, presses that do not move it, its cross.
TEST_F(Popups, NewsPopUpThroughThePointer) {
    startLobby();
    common().CreateInviteBonusDlg(19);
    ASSERT_TRUE(common().inviteBonusDlg);
    const std::shared_ptr<InviteBonus> held = common().inviteBonusDlg;
    InviteBonus& n = *held;
    EXPECT_DOUBLE_EQ(n.x(), 165 * Program::_scaleFactor);
    EXPECT_DOUBLE_EQ(n.y(), 80 * Program::_scaleFactor);
    EXPECT_EQ(n.tf_message->text(), "(19/20) - Send 1 more invite to stop this pop-up");
    EXPECT_DOUBLE_EQ(n.tf_message->y(), 305);
    step(90);
    EXPECT_DOUBLE_EQ(n.tf_title->x(), 10);
    EXPECT_DOUBLE_EQ(n.tf_subTitle->x(), 20);
    EXPECT_DOUBLE_EQ(n.tf_subTitleB->x(), -30);
    EXPECT_DOUBLE_EQ(n.tf_subTitleB->y(), 240);

    pointerAway();
    const kit::Rectangle ad = n._quarnelAdSpr->getBounds(&stage());
    const int before = clicks();
    hoverOn(*n._quarnelAdSpr);
    EXPECT_DOUBLE_EQ(n._quarnelAdSpr->scaleX(), 1.05);
    const kit::Rectangle big = n._quarnelAdSpr->getBounds(&stage());
    EXPECT_NEAR(big.x + big.width / 2, ad.x + ad.width / 2, 1e-9);
    EXPECT_NEAR(big.y + big.height / 2, ad.y + ad.height / 2, 1e-9);
    EXPECT_EQ(clicks(), before + 1);
    picture("news_950x700");
    clickOn(*n._quarnelAdSpr);
    ASSERT_EQ(browserOpens(), 1);
    EXPECT_EQ(backend().browserOpens()[0].url, Settings::instance().getString("SNOOKER_PAGE_URL"));
    EXPECT_EQ(backend().browserOpens()[0].window, "_new");
    EXPECT_EQ(common().inviteBonusDlg.get(), &n) << "the advert leaves it open";
    pointerAway();
    EXPECT_DOUBLE_EQ(n._quarnelAdSpr->scaleX(), 1.0);
    EXPECT_EQ(clicks(), before + 1) << "leaving the advert is silent";

    const double x0 = n.x(), y0 = n.y();
    dragBy(*n.background, 80, 40);
    EXPECT_DOUBLE_EQ(n.x(), x0);
    EXPECT_DOUBLE_EQ(n.y(), y0);

    clickOn(*n.invite_spr);
    EXPECT_TRUE(common().inviteBonusDlg);
    clickOn(*n.cross);
    EXPECT_FALSE(common().inviteBonusDlg);
    EXPECT_FALSE(n.isOnStage());
}

TEST_F(Popups, NewsPopUpAt1920x1080AndAnAddressThatIsNotWeb) {
    ASSERT_TRUE(Settings::overrideForTest("SNOOKER_PAGE_URL", " javascript:alert(1)"));
    startLobby(1920, 1080);
    common().CreateInviteBonusDlg(3);
    common().CreateInviteBonusDlg(4);
    ASSERT_TRUE(common().inviteBonusDlg);
    int open = 0;
    for (int i = 0; i < common().numChildren(); ++i)
        if (dynamic_cast<InviteBonus*>(common().getChildAt(i).get())) ++open;
    EXPECT_EQ(open, 1);
    EXPECT_EQ(common().inviteBonusDlg->tf_message->text(), "(4/20) - Send 16 more invites to stop this pop-up");
    step(90);
    pointerAway();
    picture("news_1920x1080");
    clickOn(*common().inviteBonusDlg->_quarnelAdSpr);
    EXPECT_EQ(browserOpens(), 0);
    EXPECT_TRUE(traces.contains("refused to open"));
}

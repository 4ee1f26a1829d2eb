// The lobby's pop-ups whole at every window size: the how-to-play pop-up from its first frame
// (its texts at rest, its invite button and counter line on the pop-up, not hanging below it),
// scaled and centred with the window, above the lobby's tabs and back where it was after a
// resize round trip; the
// quick-match search box drawn again at the window's scale on a resize, still showing while
// the search runs.
#include "popups_fixture.h"

#include "app/Program.h"
#include "kit/HeadlessBackend.h"
#include "kit/InputRouter.h"
#include "kit/Stage.h"
#include "lobby/CGameSerach.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/CCommunityTab.h"
#include "ui/FontEngine.h"

#include "support/StageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

using Box = StageBox;
using Size = WindowSize;

Box stageBox(const kit::DisplayObject& o) { return StageBox::of(o); }

const Size kSizes[] = {{950, 700}, {1280, 720}, {1920, 1080}, {2560, 1440}};

class PopupFit : public PopupsFixture {
protected:
    Box window() { return {0, 0, double(stage().stageWidth()), double(stage().stageHeight())}; }
    void resize(Size s) {
        backend().resizeWindow(s.w, s.h);
        step();
        ASSERT_EQ(Program::stageWidth, s.w);
    }
    void firstFrameWhole(Size s);
};

// Opened after a game (the counter line shown), the pop-up's first frame is already whole: the
// title and the line on invitations at rest inside the picture, the invite button and the
// counter line on the pop-up's own panel, all of it inside the window.
void PopupFit::firstFrameWhole(Size s) {
    startLobby(s.w, s.h);
    common().CreateRakeItInDlg(7, 1);
    ASSERT_TRUE(common().rakeitinDlg);
    step();
    CRakeItIn& p = *common().rakeitinDlg;
    const Box picture = stageBox(*p.background_bmp), panel = stageBox(*p.background);
    EXPECT_TRUE(picture.holds(stageBox(*p.tf_title))) << stageBox(*p.tf_title) << " in " << picture;
    EXPECT_TRUE(picture.holds(stageBox(*p.tf_subTitle))) << stageBox(*p.tf_subTitle) << " in " << picture;
    EXPECT_DOUBLE_EQ(p.tf_title->x(), 30) << "the title at rest";
    EXPECT_TRUE(panel.holds(stageBox(*p.invite_spr))) << stageBox(*p.invite_spr) << " on " << panel;
    ASSERT_TRUE(p.tf_message);
    EXPECT_TRUE(panel.holds(stageBox(*p.tf_message))) << stageBox(*p.tf_message) << " on " << panel;
    EXPECT_TRUE(window().holds(stageBox(p))) << stageBox(p);
    // The panel ends with the counter line's written lines: no empty band under them.
    const double k = picture.height() / p.background_bmp->height();
    const double written = stageBox(*p.tf_message).top + (p.tf_message->textHeight() + 4) * k;
    // The strip's margin of 4 and a pixel.
    EXPECT_LE(panel.bottom, written + 5 * k)
        << "the panel " << panel << " runs on below the counter line's text, which ends at " << written;
}

TEST_F(PopupFit, TheHowToPlayPopUpIsWholeFromItsFirstFrame) {
    firstFrameWhole({950, 700});
    picture("how_to_play_first_frame_950x700");
}

TEST_F(PopupFit, TheHowToPlayPopUpIsWholeFromItsFirstFrameInALargeWindow) {
    firstFrameWhole({1920, 1080});
    picture("how_to_play_first_frame_1920x1080");
}

// Created at any size and after every resize the pop-up has the window's share of the size it
// has in a 950x700 window, centred on the window; a round trip puts it back to the pixel.
TEST_F(PopupFit, TheHowToPlayPopUpFollowsTheWindow) {
    keepHowToPlay = true;
    startLobby();
    ASSERT_TRUE(common().rakeitinDlg);
    CRakeItIn& p = *common().rakeitinDlg;
    const Box first = stageBox(p);
    const double width950 = first.right - first.left, height950 = first.bottom - first.top;
    EXPECT_DOUBLE_EQ(width950, p.background_bmp->width()) << "its own size in the window it was drawn for";
    for (Size s : kSizes) {
        SCOPED_TRACE(testing::Message() << s);
        resize(s);
        ASSERT_EQ(common().rakeitinDlg.get(), &p);
        const Box b = stageBox(p);
        const double k = std::min(s.w / 950.0, s.h / 700.0);
        EXPECT_NEAR(b.right - b.left, width950 * k, 1e-6);
        EXPECT_NEAR(b.bottom - b.top, height950 * k, 1e-6);
        EXPECT_NEAR((b.left + b.right) / 2, s.w / 2.0, 1e-6);
        EXPECT_NEAR((b.top + b.bottom) / 2, s.h / 2.0, 1e-6);
        EXPECT_TRUE(window().holds(b)) << b;
    }
    resize({1920, 1080});
    picture("how_to_play_resized_1920x1080");
    resize({950, 700});
    EXPECT_EQ(stageBox(p), first);
}

// The lobby makes its "Lobby Select" and community tabs anew on every layout; through a resize
// there and back the open pop-up stays above them: a press where a tab meets the pop-up's top
// edge is the pop-up's, and opens no lobby selection.
TEST_F(PopupFit, AResizeLeavesTheHowToPlayPopUpAboveTheLobbyTabs) {
    keepHowToPlay = true;
    startLobby();
    ASSERT_TRUE(common().rakeitinDlg);
    CRakeItIn& p = *common().rakeitinDlg;
    int met = 0;
    for (Size s : {Size{1920, 1080}, Size{950, 700}}) {
        SCOPED_TRACE(testing::Message() << s);
        resize(s);
        ASSERT_EQ(common().rakeitinDlg.get(), &p);
        for (kit::DisplayObject* tab : {static_cast<kit::DisplayObject*>(common().gatewayListTab.get()),
                                        static_cast<kit::DisplayObject*>(common().communityTab.get())}) {
            ASSERT_NE(tab, nullptr);
            const Box t = stageBox(*tab), pop = stageBox(p);
            const Box both{std::max(t.left, pop.left), std::max(t.top, pop.top), std::min(t.right, pop.right),
                           std::min(t.bottom, pop.bottom)};
            if (both.width() <= 0 || both.height() <= 0) continue;
            ++met;
            const kit::Point at{(both.left + both.right) / 2, (both.top + both.bottom) / 2};
            kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), at);
            EXPECT_TRUE(hit && (hit == &p || p.contains(hit))) << "a tab " << t << " lies over the pop-up " << pop;
            backend().clickAt(at.x, at.y);
            step();
            EXPECT_FALSE(common().gatewaylayer) << "a press on the pop-up opened the lobby selection";
        }
    }
    EXPECT_GT(met, 0) << "no tab meets the pop-up: the press is tried nowhere";
}

// A search started by Find Match (a press on the lobby profile panel's button) shows its box at
// the top right. A resize draws it again at the window's scale, text and cross inside it, the
// whole inside the window, and it keeps showing while the search runs; a round trip returns it.
TEST_F(PopupFit, TheSearchBoxFollowsTheWindowAndKeepsShowing) {
    startLobby();
    CLobbyProfileDisp& profile = *Program::lobbyCtrl->lobbyProfileDisp;
    clickOn(*profile._gameSearch_spr);
    CGameSerach& search = *common().gameSearch;
    ASSERT_TRUE(search.visible()) << "Find Match started no search";
    step(40);  // the first ticks: the text and the cross show
    ASSERT_TRUE(search.cross->visible());
    const Box first = stageBox(search);
    for (Size s : {Size{1920, 1080}, Size{1280, 720}, Size{950, 700}}) {
        SCOPED_TRACE(testing::Message() << s);
        resize(s);
        step(30);
        EXPECT_TRUE(search.visible()) << "a resize hid a running search";
        EXPECT_DOUBLE_EQ(search.m_width, 290 * Program::gameScaleX);
        const Box box = stageBox(search);
        EXPECT_TRUE(window().holds(box)) << box;
        EXPECT_NEAR(box.right, s.w, 0.5) << "at the window's right edge";
        EXPECT_TRUE(box.holds(stageBox(*search.cross))) << stageBox(*search.cross) << " in " << box;
        EXPECT_TRUE(box.holds(stageBox(*search.SearchInfoText))) << stageBox(*search.SearchInfoText) << " in " << box;
        if (s.w == 1920) picture("search_resized_1920x1080");
    }
    EXPECT_EQ(stageBox(search), first);
    clickOn(*search.cross);
    EXPECT_FALSE(search.visible());
}

} // namespace

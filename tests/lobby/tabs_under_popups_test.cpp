// The lobby's "Lobby Select" and community tabs, made anew each time the lobby is laid out,
// lie under what was opened on the shared layer before: the how-to-play pop-up a match's end
// opens at the table is still open when the player comes back to the lobby, and the tabs laid
// out then must not cover its edge. A press where a tab meets the pop-up is the pop-up's.
#include "table_widgets_fixture.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "kit/HeadlessBackend.h"
#include "kit/InputRouter.h"
#include "kit/Stage.h"
#include "lobby/CCommunityTab.h"
#include "lobby/CRakeItIn.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "proto/MessageIds.h"
#include "proto/TableMessages.h"

#include "support/StageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tabsunderpopupstest {
namespace {

using flowtest::fieldsOf;

class TabsUnderPopUps : public TableWidgetsFixture {
protected:
    CCommonCtrl& common() const { return *Program::commonCtrl; }
    // Won a match at the table (the pop-up opens there), then back in the lobby.
    void backFromAWonMatch() {
        joinAsSeat(0, 1);
        ASSERT_FALSE(HasFatalFailure());
        winMatch();
        ASSERT_TRUE(common().rakeitinDlg) << "the match's end opened no how-to-play pop-up";
        receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{myUid(), BOB}));
        for (int i = 0; i < 10 && common().myTableIdx != -1; ++i) frames();
        ASSERT_EQ(common().myTableIdx, -1) << "still at the table";
        frames(2);
        ASSERT_TRUE(common().rakeitinDlg) << "coming back closed the pop-up";
        ASSERT_TRUE(common().gatewayListTab && common().communityTab);
    }
    // Each tab that meets the pop-up: the pointer at the middle of where they meet finds the
    // pop-up, and a press there opens no lobby selection. Returns how many tabs met it.
    int pressesWhereTheTabsMeetThePopUp() {
        CRakeItIn& popup = *common().rakeitinDlg;
        int met = 0;
        for (kit::DisplayObject* tab : {static_cast<kit::DisplayObject*>(common().gatewayListTab.get()),
                                        static_cast<kit::DisplayObject*>(common().communityTab.get())}) {
            const StageBox t = StageBox::of(*tab), p = StageBox::of(popup);
            const StageBox both{std::max(t.left, p.left), std::max(t.top, p.top), std::min(t.right, p.right),
                                std::min(t.bottom, p.bottom)};
            if (both.width() <= 0 || both.height() <= 0) continue;
            ++met;
            const kit::Point at{(both.left + both.right) / 2, (both.top + both.bottom) / 2};
            kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), at);
            EXPECT_TRUE(hit && (hit == &popup || popup.contains(hit)))
                << tab->name() << " " << t << " lies over the pop-up " << p;
            backend().clickAt(at.x, at.y);
            frames();
            EXPECT_FALSE(common().gatewaylayer) << "a press on the pop-up opened the lobby selection";
        }
        return met;
    }
};

TEST_F(TabsUnderPopUps, ThePopUpOfAMatchsEndStaysAboveTheTabsOfTheLobbyComeBackTo) {
    for (const auto& [w, h] : {std::pair{950, 700}, std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        reopenAt(w, h);
        backFromAWonMatch();
        ASSERT_FALSE(HasFatalFailure());
        if (w == 950) picture("how_to_play_over_the_tabs_back_from_a_match_950x700");
        if (w == 1920) picture("how_to_play_over_the_tabs_back_from_a_match_1920x1080");
        EXPECT_GT(pressesWhereTheTabsMeetThePopUp(), 0) << "no tab meets the pop-up: the press is tried nowhere";
        // A resize lays the tabs out once more.
        const bool wide = w >= 1600;
        backend().resizeWindow(wide ? 950 : 1280, wide ? 700 : 720);
        frames(2);
        backend().resizeWindow(w, h);
        frames(2);
        EXPECT_GT(pressesWhereTheTabsMeetThePopUp(), 0) << "after a resize round trip";
    }
}

} // namespace
} // namespace tabsunderpopupstest

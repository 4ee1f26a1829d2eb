// The table's status before a start ("Click 'Start' to begin game") lies where the screen as it
// is now puts it, whatever came before: the opponent's press of Start shows a passing line that
// the status makes way for, and once that line has gone the status lies where it lies in a
// window opened at that size in which the opponent had pressed Start before the player came,
// at every size: whether the window was resized or the store opened and closed by its tab
// while the line showed, and after a round trip of the window's size or the store opened and
// closed once it has gone.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"
#include "support/window_sizes.h"

#include "comms/Users.h"
#include "kit/HeadlessBackend.h"
#include "kit/TextField.h"
#include "money/CShop.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "ui/FontEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace statusplacetest {

using stageboxes::Box;
using stageboxes::onStage;
using stageboxes::same;
using windowsizes::Size;
using windowsizes::sizeName;

namespace {

// What happens while the passing line shows.
enum class Meanwhile { Nothing, AResize, TheStoreOpenedAndClosed };

struct Case {
    Size size;
    Meanwhile meanwhile;
};

std::string caseName(const ::testing::TestParamInfo<Case>& i) {
    const char* what[] = {"Nothing", "AResize", "TheStoreOpenedAndClosed"};
    return sizeName(i.param.size) + "_" + what[static_cast<int>(i.param.meanwhile)];
}

class StatusPlace : public flowtest::FlowFixture, public ::testing::WithParamInterface<Case> {
protected:
    // The client afresh at `s`, the local player of the store's level in seat 0 and Bob in seat
    // 1, the server's details of the table with Bob's press of Start given or not.
    void seatedAt(Size s, bool bobPressed) {
        reopenAt(s.w, s.h);
        me().level = 5;
        me().vcash = 100000;
        joinAsSeat(0, 1);
        flowtest::Details d;
        d.seat1 = myUid();
        d.seat2 = d.host = BOB;
        d.start2 = bobPressed ? 1 : 0;
        receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
        frames(30);  // the game buttons fade in
    }

    const kit::TextField* status() const { return tableView().TableInfoText->field(0); }
    bool passingLineShows() const { return tableView().TableInfoTextSub->exists(0); }

    Box statusBox() {
        const kit::TextField* f = status();
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        EXPECT_EQ(f->text(), "Click 'Start' to begin game");
        return onStage(*f);
    }

    void resizeTo(Size s) {
        backend().resizeWindow(s.w, s.h);
        frames(3);
    }

    void clickTab() {
        const Box tab = onStage(*game().shopDlg->tab_spr);
        backend().clickAt((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    }

    void openAndCloseTheStore() {
        CShop& shop = *game().shopDlg;
        clickTab();
        for (int i = 0; i < 600 && shop.pos_y != shop.pos_indent; ++i) frames();
        ASSERT_EQ(shop.pos_y, shop.pos_indent) << "the store never came to rest open";
        clickTab();
        for (int i = 0; i < 600 && shop.surface->visible(); ++i) frames();
        ASSERT_FALSE(shop.surface->visible()) << "the store never slid away";
        frames(2);
    }

    void untilThePassingLineHasGone() {
        for (int i = 0; i < 400 && passingLineShows(); ++i) frames();
        ASSERT_FALSE(passingLineShows()) << "the passing line never went";
        frames();
    }
};

TEST_P(StatusPlace, OnceThePassingLineHasGoneTheStatusLiesAsInAWindowOpenedInThatState) {
    const Size size = GetParam().size;
    const Meanwhile meanwhile = GetParam().meanwhile;
    seatedAt(size, true);
    ASSERT_FALSE(passingLineShows());
    const Box opened = statusBox();

    seatedAt(meanwhile == Meanwhile::AResize ? windowsizes::other(size) : size, false);
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 1, 1, 1, 0));
    frames();
    ASSERT_TRUE(passingLineShows()) << "Bob's press showed no passing line";
    EXPECT_FALSE(statusBox().overlaps(onStage(*tableView().TableInfoTextSub->field(0)))) << "the status makes way for the line";
    if (meanwhile == Meanwhile::AResize) resizeTo(size);
    if (meanwhile == Meanwhile::TheStoreOpenedAndClosed) openAndCloseTheStore();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(passingLineShows()) << "the line went before the test could look";
    untilThePassingLineHasGone();
    const Box gone = statusBox();
    EXPECT_TRUE(same(gone, opened)) << "the line gone, the status lies at " << gone << "; opened so it lies at " << opened;
    if (meanwhile != Meanwhile::Nothing) return;

    resizeTo(windowsizes::other(size));
    resizeTo(size);
    const Box back = statusBox();
    EXPECT_TRUE(same(back, opened)) << "after a round trip the status lies at " << back << "; opened so it lies at " << opened;

    openAndCloseTheStore();
    const Box closed = statusBox();
    EXPECT_TRUE(same(closed, opened)) << "the store opened and closed, the status lies at " << closed << "; opened so it lies at "
                                      << opened;
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Size s : {Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}})
        for (const Meanwhile m : {Meanwhile::Nothing, Meanwhile::AResize, Meanwhile::TheStoreOpenedAndClosed}) out.push_back({s, m});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sizes, StatusPlace, ::testing::ValuesIn(cases()), caseName);

} // namespace

} // namespace statusplacetest

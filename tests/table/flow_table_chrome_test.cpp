// The table screen's chrome at every window size, seated before the start against Bob: the
// player-list icon, the power bar's label and the level bar each lie whole on the table view,
// off the player list and the chat; a round trip of the window's size returns them, the
// potted-ball board and the close cross to their places. (The board beside the cross and the
// status line beside Stand need the real pictures and fonts to meet: the layout check's roads
// see those.) In a wide window the widgets scaled with the
// window's width outgrow those scaled with the table, which is where they used to meet.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"
#include "support/window_sizes.h"

#include "aim/CPowerBar.h"
#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/HeadlessBackend.h"
#include "kit/TextField.h"
#include "lobby/CLevel.h"
#include "lobby/playerList/CPlayerList.h"
#include "app/CCommonCtrl.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace tablechrometest {

using flowtest::FlowFixture;
using stageboxes::Box;
using stageboxes::onStage;
using stageboxes::same;
using stageboxes::shown;
using windowsizes::AtSize;
using windowsizes::Size;
using windowsizes::SizeName;
using windowsizes::other;
using windowsizes::sizeName;
using windowsizes::tableViewBox;

namespace {

kit::TextField* firstText(kit::DisplayObject& root) {
    if (auto* f = dynamic_cast<kit::TextField*>(&root)) return f;
    if (auto* c = dynamic_cast<kit::DisplayObjectContainer*>(&root))
        for (int i = 0; i < c->numChildren(); ++i)
            if (kit::TextField* f = firstText(*c->getChildAt(i))) return f;
    return nullptr;
}

class TableChrome : public AtSize<FlowFixture> {
protected:
    // Seated in seat 0 before the start, Bob in seat 1: every widget of the chrome shows.
    void SetUp() override {
        AtSize<FlowFixture>::SetUp();
        // The newcomer's help is set aside: what is measured here lies under it.
        closeHelpOnJoin = false;
        joinAsSeat(0, 1);
        if (Program::commonCtrl->helpDlg) Program::commonCtrl->DestroyHelpDlg();
        frames(3);
    }

    kit::DisplayObject& icon() const { return *game().upsize_spr; }
    kit::TextField& powerLabel() const { return *firstText(*tableView().powerBar); }
    CLevel& level() const { return *game().myLevel; }
    kit::DisplayObject& board() const { return *tableView().drawTable->drawBallStats; }
    kit::DisplayObject& cross() const { return *tableView().drawTable->cross_spr; }

    void expectOnTheTable(const kit::DisplayObject& o, const std::string& what) {
        ASSERT_TRUE(shown(o)) << what << " shows";
        EXPECT_TRUE(onStage(o).inside(tableViewBox())) << what << " " << onStage(o) << " leaves the table view "
                                                       << tableViewBox();
    }
};

TEST_P(TableChrome, ThePlayerListIconLiesOnTheTableAboveTheList) {
    savePicture("table_chrome_" + sizeName(GetParam()));
    ASSERT_TRUE(shown(icon()));
    // Measured from its place and its picture's size: the picture may be a blank stand-in here.
    const kit::Point at = icon().localToGlobal({0, 0});
    const double bottom = at.y + game().upsizeUp_bmp->height() * icon().scaleY();
    const CPlayerList& list = *Program::commonCtrl->playerList;
    const double listTop = list.localToGlobal({0, 0}).y;
    EXPECT_LE(bottom, listTop + 0.5) << "the icon's bottom " << bottom << " lies over the list's top " << listTop;
    EXPECT_LE(bottom, tableViewBox().bottom + 0.5) << "the icon reaches past the table view";
    EXPECT_GE(at.x, tableViewBox().left);
    EXPECT_LE(at.x + game().upsizeUp_bmp->width() * icon().scaleX(), tableViewBox().right + 0.5);
}

TEST_P(TableChrome, ThePowerLabelHoldsItsLineAndLiesInTheTableView) {
    const kit::TextField& label = powerLabel();
    EXPECT_LE(label.textHeight() + 4, label.boxHeight() + 0.5)
        << "\"" << label.text() << "\" is cut: its line is " << label.textHeight() << " in a box of " << label.boxHeight();
    expectOnTheTable(label, "the power label");
}

TEST_P(TableChrome, TheLevelBarRestsOnTheTableViewAboveTheChat) {
    ASSERT_TRUE(level().level_tf);
    for (const kit::DisplayObject* part : {static_cast<const kit::DisplayObject*>(level().background.get()),
                                           static_cast<const kit::DisplayObject*>(level().level_tf.get())}) {
        expectOnTheTable(*part, "the level bar");
        EXPECT_FALSE(onStage(*part).overlaps(onStage(*Program::commonCtrl->chatEdit)))
            << "the level bar " << onStage(*part) << " lies over the chat";
    }
}

TEST_P(TableChrome, ARoundTripReturnsTheChromeToItsPlaces) {
    const std::vector<kit::DisplayObject*> parts{&icon(), &powerLabel(), level().level_tf.get(), &board(), &cross()};
    std::vector<Box> before;
    for (kit::DisplayObject* p : parts) before.push_back(onStage(*p));
    const Size away = other(GetParam());
    backend().resizeWindow(away.w, away.h);
    frames(3);
    backend().resizeWindow(GetParam().w, GetParam().h);
    frames(3);
    const char* names[] = {"the player-list icon", "the power label", "the level text", "the board", "the cross"};
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_TRUE(same(before[i], onStage(*parts[i]))) << names[i] << " " << before[i] << " -> " << onStage(*parts[i]);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableChrome,
                         ::testing::Values(Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}),
                         SizeName());

} // namespace

} // namespace tablechrometest

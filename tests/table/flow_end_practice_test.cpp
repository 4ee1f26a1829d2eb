// The end-practice button of a player practising alone, worked by the pointer: shown with its
// picture when the server puts the table into practice, lit under the pointer, a click asks
// the server to end the practice, and once the server has ended it the button is gone and
// takes no more clicks. Pictures at both window sizes go into the screenshots folder.
#include "support/ScreenshotDir.h"
#include "support/flow_fixture.h"

#include "base/Geometry.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "table/CGameCtrl.h"
#include "table/TableContext.h"
#include "table/CTable.h"
#include "table/TableViewCtrl.h"
#include "ui/CButton.h"
#include "view/DrawTable.h"
#include "kit/Bitmap.h"
#include "kit/HeadlessBackend.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "proto/MessageIds.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace flowtest;

namespace {

class FlowEndPractice : public FlowFixture {
protected:
    FlowEndPractice() { closeHelpOnJoin = true; }

    kit::Sprite& button() const { return *tableView().gameEndpractice_spr; }
    // The picture the button shows: its only child.
    const kit::DisplayObject* shownPicture() const {
        return button().numChildren() == 1 ? button().getChildAt(0).get() : nullptr;
    }
    kit::Point centre() {
        const kit::Rectangle r = button().getBounds(&stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void clickButton() {
        pressAt(centre());
        release();
    }
    // The server's table details: the local player alone in seat 0, at rest, practising or not.
    // The local player seated alone at a table the server has put into practice.
    void practising() {
        joinAsSeat(0);
        practiceDetails(1);
        ASSERT_EQ(table().practice, 1);
        ASSERT_TRUE(button().visible()) << "the end-practice button shows at a practice table";
    }
    std::vector<proto::TableNumber> practiceSent() { return sentOf<proto::TableNumber>(proto::mSG_PRESSED_PRACTICE_SEND); }
};

} // namespace

TEST_F(FlowEndPractice, AClickEndsThePractice) {
    practising();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(button().name(), "gameEndpractice_spr");
    EXPECT_EQ(shownPicture(), tableView().gameEndpractice_bmp.get());
    // The 200x60 picture at the button's scale: a face to click on.
    const kit::Rectangle r = button().getBounds(&stage());
    EXPECT_NEAR(r.width, 200 * button().scaleX(), 1.0);
    EXPECT_NEAR(r.height, 60 * button().scaleY(), 1.0);
    EXPECT_TRUE(button().buttonMode());

    // Under the pointer the lit picture, off it the plain one again.
    moveTo(centre());
    EXPECT_EQ(shownPicture(), tableView().gameEndpractice_mo_bmp.get());
    moveTo({2, 2});
    EXPECT_EQ(shownPicture(), tableView().gameEndpractice_bmp.get());

    sent();
    clickButton();
    const std::vector<proto::TableNumber> asked = practiceSent();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].table, TABLE);
    EXPECT_EQ(asked[0].value, 0) << "0 ends the practice";

    // The server ends it: the button goes, and where it was a click asks for nothing.
    practiceDetails(0);
    EXPECT_EQ(table().practice, 0);
    EXPECT_FALSE(button().visible());
    clickButton();
    EXPECT_TRUE(practiceSent().empty());
}

// Ball in hand in practice shades the cloth where the cue ball may go; once the server has
// ended the practice nobody may place the ball at that table, and the shading fades away.
TEST_F(FlowEndPractice, TheBallInHandShadingGoesWithThePractice) {
    practising();
    ASSERT_FALSE(HasFatalFailure());
    const kit::Bitmap& shading = *tableView().drawTable->breakoffregion_bmp;
    // The cue ball picked for a shot, and the shot cancelled by a right click: the ball is in
    // hand again and the cloth shaded where it may go.
    const Ball& cueBall = *console().ball(0);
    const Geometry& g = ctx().geometry;
    const kit::Point at =
        game().localToGlobal({cueBall.m_P.x * g.VPToScreenTableWidth, cueBall.m_P.y * g.VPToScreenTableHeight});
    pressAt(at);
    release();
    backend().press(kit::MouseButton::Right);
    step();
    backend().release(kit::MouseButton::Right);
    frames(30);
    ASSERT_TRUE(console().bBallInHand);
    ASSERT_TRUE(shading.visible()) << "the practising player has the ball in hand";
    ASSERT_GT(shading.alpha(), 0.1);

    clickButton();
    practiceDetails(0);
    frames(30);
    EXPECT_FALSE(shading.visible()) << "left on the cloth after the practice ended";
    EXPECT_FALSE(console().bBallInHand);
}

// Hidden while lit under the pointer and shown again at a later practice, the button has its
// plain picture and answers a click once: shown twice, it has not gathered a second set of
// listeners.
TEST_F(FlowEndPractice, ABackToPracticeButtonAnswersOnce) {
    practising();
    ASSERT_FALSE(HasFatalFailure());
    moveTo(centre());
    practiceDetails(0);
    ASSERT_FALSE(button().visible());
    moveTo({2, 2});
    practiceDetails(1);
    ASSERT_TRUE(button().visible());
    EXPECT_EQ(shownPicture(), tableView().gameEndpractice_bmp.get()) << "shown with its plain picture";
    sent();
    clickButton();
    EXPECT_EQ(practiceSent().size(), 1u);
}

// The button at both window sizes, plain and under the pointer, for a person to look at.
TEST_F(FlowEndPractice, PicturesAtBothSizes) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{950, 700}, Size{1920, 1080}}) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        SCOPED_TRACE(size);
        restartAt(s.width, s.height);
        practising();
        ASSERT_FALSE(HasFatalFailure());
        const kit::Rectangle r = button().getBounds(&stage());
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, s.width);
        EXPECT_LE(r.y + r.height, s.height);
        // What the pointer finds at the button's centre is the button.
        moveTo({2, 2});
        savePicture("table_end_practice_" + size);
        moveTo(centre());
        EXPECT_EQ(shownPicture(), tableView().gameEndpractice_mo_bmp.get()) << "nothing covers the button";
        savePicture("table_end_practice_over_" + size);
    }
}

// The room's table records switch the sit buttons of the table the player watches: practice
// there hides both, a record without practice shows the button of a free seat and leaves a
// taken seat's button as it was; another table's record leaves them alone.
TEST_F(FlowEndPractice, TheRoomsTableRecordsSwitchTheSitButtons) {
    joinAsSeat(-1, 0);  // Bob in seat 0, the player watching
    DrawTable& dt = *tableView().drawTable;
    ASSERT_EQ(table().seat1P_uid, BOB);
    ASSERT_FALSE(table().seat2P_uid);
    auto record = [&](std::int32_t table, std::int32_t practice) {
        proto::TableDetailsGroup group;
        proto::TableRecord r;
        r.table = table;
        r.practice = practice;
        r.seat1 = BOB;
        r.seat2 = r.name1 = r.name2 = "empty";
        r.host = BOB;
        group.records.push_back(r);
        receive(proto::mSG_TABLE_DETAILS_GROUP_RECEIVE, fieldsOf(group));
        frames(2);
    };
    record(TABLE, 0);
    EXPECT_TRUE(dt.sit2PButton->visible()) << "the free seat's";
    record(TABLE + 1, 1);
    EXPECT_TRUE(dt.sit2PButton->visible()) << "another table's practice";
    record(TABLE, 1);
    EXPECT_FALSE(dt.sit1PButton->visible());
    EXPECT_FALSE(dt.sit2PButton->visible());
    record(TABLE, 0);
    EXPECT_FALSE(dt.sit1PButton->visible()) << "Bob's seat";
    EXPECT_TRUE(dt.sit2PButton->visible());
}

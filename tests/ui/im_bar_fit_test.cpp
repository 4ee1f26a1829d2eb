// The instant-message bar at a table, whole at every window size: under the chat input line,
// its button for a conversation a message opened, the button's name and close cross lie inside
// the window, off the input line and the history; the button and the cross take the pointer
// there; a resize round trip returns them to their places.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"
#include "support/window_sizes.h"

#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CIMBarObj.h"
#include "chat/CIMCtrl.h"
#include "chat/CIMObj.h"
#include "chat/CSendEdit.h"
#include "kit/HeadlessBackend.h"
#include "kit/InputRouter.h"
#include "kit/Stage.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace imbarfittest {

using flowtest::FlowFixture;
using flowtest::fieldsOf;
using stageboxes::Box;
using stageboxes::onStage;
using stageboxes::same;
using windowsizes::AtSize;
using windowsizes::Size;
using windowsizes::SizeName;
using windowsizes::other;
using windowsizes::sizeName;
using windowsizes::windowBox;

namespace {

class ImBarFit : public AtSize<FlowFixture> {
protected:
    // The newcomer's help stays: it lies over the table's top, far from the bar.
    void SetUp() override {
        AtSize<FlowFixture>::SetUp();
        closeHelpOnJoin = false;
    }
    CIMCtrl& im() const { return *Program::commonCtrl->imCtrl; }

    // Seated with Bob, who sends an instant message: its conversation opens hidden, with its
    // button on the bar.
    CIMBarObj& barButtonOfBob() {
        joinAsSeat(0, 1);
        receive(proto::mSG_MSGIM_RECEIVE, fieldsOf(proto::IM{myUid(), BOB, "hi", "000000"}));
        frames(2);
        CIMBarObj* b = im().Button(im().GetIdx(BOB));
        EXPECT_NE(b, nullptr) << "no button on the bar";
        return *b;
    }

    void expectWhole(CIMBarObj& b) {
        const CCommonCtrl& common = *Program::commonCtrl;
        const Box window = windowBox(stage()), button = onStage(b);
        for (const kit::DisplayObject* part : {static_cast<const kit::DisplayObject*>(&b),
                                               static_cast<const kit::DisplayObject*>(b.labelText.get()),
                                               static_cast<const kit::DisplayObject*>(b.cross.get())})
            EXPECT_TRUE(onStage(*part).inside(window)) << onStage(*part) << " leaves the window " << window;
        EXPECT_TRUE(onStage(*b.cross).inside(button)) << "the cross " << onStage(*b.cross) << " off its button " << button;
        EXPECT_FALSE(button.overlaps(onStage(*common.sendEdit))) << button << " over the input line " << onStage(*common.sendEdit);
        EXPECT_FALSE(button.overlaps(onStage(*common.chatEdit))) << button << " over the history " << onStage(*common.chatEdit);
    }

    bool reaches(const kit::DisplayObject& target) {
        const Box r = onStage(target);
        kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        const auto* c = dynamic_cast<const kit::DisplayObjectContainer*>(&target);
        return hit && (hit == &target || (c && c->contains(hit)));
    }

    void clickCentre(const kit::DisplayObject& target) {
        const Box r = onStage(target);
        backend().clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        frames();
    }
};

TEST_P(ImBarFit, TheBarsButtonLiesWholeUnderTheInputLine) {
    CIMBarObj& b = barButtonOfBob();
    ASSERT_FALSE(HasFatalFailure());
    savePicture("im_bar_table_" + sizeName(GetParam()));
    expectWhole(b);
    ASSERT_TRUE(reaches(b)) << "the button is covered";
    clickCentre(*b.labelText);
    ASSERT_NE(im().Window(im().GetIdx(BOB)), nullptr);
    EXPECT_TRUE(im().Window(im().GetIdx(BOB))->visible()) << "a press on the button shows the conversation";
    ASSERT_TRUE(reaches(*b.cross)) << "the cross is covered";
    clickCentre(*b.cross);
    EXPECT_EQ(im().GetIdx(BOB), -1) << "the cross ends the conversation";
}

TEST_P(ImBarFit, ARoundTripReturnsTheBarsButtonToItsPlace) {
    CIMBarObj& b = barButtonOfBob();
    ASSERT_FALSE(HasFatalFailure());
    const Box before = onStage(b), cross = onStage(*b.cross);
    const Size away = other(GetParam());
    backend().resizeWindow(away.w, away.h);
    frames(3);
    expectWhole(b);
    backend().resizeWindow(GetParam().w, GetParam().h);
    frames(3);
    EXPECT_TRUE(same(onStage(b), before)) << "was " << before << ", is " << onStage(b);
    EXPECT_TRUE(same(onStage(*b.cross), cross)) << "was " << cross << ", is " << onStage(*b.cross);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImBarFit,
                         ::testing::Values(Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}),
                         SizeName());

} // namespace

} // namespace imbarfittest

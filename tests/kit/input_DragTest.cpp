// Dragging: following the pointer, bounds, and how a drag ends.
#include "support/app_HeadlessApp.h"

#include "kit/Scheduler.h"

#include <optional>

using namespace kit;
using apptest::box;
using apptest::HeadlessAppTest;

namespace {

// Drags a thumb that sits inside a moved and scaled holder, so stage pointer positions and the
// thumb's own x and y differ and a missing conversion shows. Each test scripts a press on the
// thumb, whose listener starts the drag, then moves the pointer and runs a frame to have the input
// delivered. Positions are read from the thumb, and the Scheduler tells whether a drag is still
// going on.
class InputDrag : public HeadlessAppTest {
protected:
    std::shared_ptr<Sprite> holder, thumb;
    // Some tests call this again inside a loop to get a new scene, so it has to rebuild
    // everything, base fixture included.
    void SetUp() override {
        HeadlessAppTest::SetUp();
        // The holder moves and scales the space the thumb's x and y live in.
        holder = Sprite::create();
        holder->setX(20);
        holder->setY(10);
        holder->setScaleX(2);
        holder->setScaleY(2);
        thumb = box("thumb", 10, 10, 10, 10);  // stage 40..60 × 30..50
        holder->addChild(thumb);
        root().addChild(holder);
    }
    // The move comes first so that the press lands on the thumb; the frame then delivers both and
    // the listener starts the drag. Bounds are captured by value because the listener outlives
    // this call.
    void pressAndStart(double x, double y, bool lockCenter, std::optional<Rectangle> bounds) {
        thumb->addEventListener(MouseEvent::MOUSE_DOWN, [this, lockCenter, bounds](Event&) {
            thumb->startDrag(lockCenter, bounds);
        });
        hb->move(x, y);
        hb->press();
        frame();
    }
};

TEST_F(InputDrag, FollowsThePointerInParentCoordinatesWithinBounds) {
    struct Case {
        const char* name;
        bool lockCenter;
        std::optional<Rectangle> bounds;
        double toX, toY;       // stage pointer
        double expectX, expectY;  // thumb, parent coordinates
    };
    // Stage (100, 70) is parent (40, 30), as (100 - 20) / 2 = 40 and (70 - 10) / 2 = 30; the grip
    // offset makes it (38, 27). Locking the centre drops the offset. Bounds limit the thumb's
    // position after that: the size of -20 from 30 becomes the range 10 to 30, so x 38 stops at 30
    // and y 27 stays.
    const Case cases[] = {
        // Pressed at stage (44, 36) = parent (12, 13): the thumb keeps that grip offset (-2, -3).
        {"free", false, std::nullopt, 100, 70, 38, 27},
        {"lock centre", true, std::nullopt, 100, 70, 40, 30},
        {"inside bounds", false, Rectangle(0, 0, 50, 50), 100, 70, 38, 27},
        {"clamped", false, Rectangle(0, 0, 20, 20), 100, 70, 20, 20},
        {"clamped low", false, Rectangle(5, 5, 20, 20), 0, 0, 5, 5},
        {"zero width fixes x", false, Rectangle(15, 0, 0, 60), 100, 70, 15, 27},
        {"zero height fixes y", false, Rectangle(0, 12, 60, 0), 100, 70, 38, 12},
        {"negative size normalised", false, Rectangle(30, 30, -20, -20), 100, 70, 30, 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh scene per case
        pressAndStart(44, 36, c.lockCenter, c.bounds);
        hb->move(c.toX, c.toY);
        frame();
        EXPECT_DOUBLE_EQ(thumb->x(), c.expectX);
        EXPECT_DOUBLE_EQ(thumb->y(), c.expectY);
        thumb->stopDrag();
    }
}

TEST_F(InputDrag, MovedBeforeThatMovesEventsAndNotEndedByTheRelease) {
    pressAndStart(44, 36, false, std::nullopt);
    double seenX = -1;
    stage().addEventListener(MouseEvent::MOUSE_MOVE, [&](Event&) { seenX = thumb->x(); });
    hb->move(64, 36);
    hb->release();
    hb->move(84, 36);
    frame();
    // The moves put the thumb at 20 and then 30: (84 - 20) / 2 = 32, less the grip of 2. The
    // release between them does not stop the second move from counting.
    EXPECT_EQ(seenX, 30);  // the move's own listeners already see the new place
    EXPECT_EQ(thumb->x(), 30);
    EXPECT_EQ(Scheduler::instance().dragTarget(), thumb.get());
}

TEST_F(InputDrag, AnyStopDragEndsIt) {
    pressAndStart(44, 36, false, std::nullopt);
    auto other = Sprite::create();
    // This sprite was never dragged, yet its call ends the thumb's drag, since there is one drag
    // for the whole program.
    other->stopDrag();
    hb->move(100, 100);
    frame();
    EXPECT_EQ(thumb->x(), 10);
    EXPECT_EQ(Scheduler::instance().dragTarget(), nullptr);
}

TEST_F(InputDrag, EndsWhenTheDraggedObjectOrAnAncestorLeavesTheStage) {
    for (bool removeAncestor : {false, true}) {
        SCOPED_TRACE(removeAncestor ? "ancestor removed" : "object removed");
        SetUp();
        pressAndStart(44, 36, false, std::nullopt);
        if (removeAncestor) root().removeChild(holder);
        else holder->removeChild(thumb);
        // Checked before any frame runs: the removal itself must end the drag, not the next input
        // phase.
        EXPECT_EQ(Scheduler::instance().dragTarget(), nullptr);
        if (!removeAncestor) holder->addChild(thumb);  // back on stage: still not dragged
        hb->move(100, 100);
        frame();
        EXPECT_EQ(thumb->x(), 10);
    }
}

} // namespace

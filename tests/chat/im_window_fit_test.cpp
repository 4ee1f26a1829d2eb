// An instant-message window whole at every window size: opened by a double click on a player's
// row, its title, history, input line, picture and cross lie inside it and it inside the
// window; a resize lays it out again at the window's scale, a drag the player made keeps its
// share of the window, and a resize there and back returns it to the pixel. A press on its
// history still only raises it, a press on its title strip drags it, at any scale.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CIMCtrl.h"
#include "chat/CIMObj.h"
#include "chat/CSendEdit.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "proto/MessageIds.h"
#include "app/CCommonCtrl.h"

#include "support/StageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using Box = StageBox;

Box stageBox(const kit::DisplayObject& o) { return StageBox::of(o); }

class ImWindowFit : public LobbyFixture {
protected:
    CIMCtrl& im() const { return *Program::commonCtrl->imCtrl; }

    // Friend1 in the room, and his conversation opened by a double click on his row.
    CIMObj& openConversation() {
        proto::UserDetailsGroup group;
        group.records.push_back(user("f1", "Friend1"));
        receive(proto::mSG_USER_DETAILS_GRP, group);
        settle();
        doubleClickPlayer("f1");
        EXPECT_EQ(im().GetIdx("f1"), 0);
        return *im().Window(0);
    }
    void resize(int w, int h) {
        backend().resizeWindow(w, h);
        step();
        ASSERT_EQ(Program::stageWidth, w);
    }
    // Everything the window shows lies inside it, and it inside the window.
    void expectWhole(CIMObj& w) {
        const Box box = stageBox(w);
        const Box window{0, 0, double(stage().stageWidth()), double(stage().stageHeight())};
        EXPECT_TRUE(window.holds(box)) << box;
        for (const kit::DisplayObject* part : {static_cast<const kit::DisplayObject*>(w.titleStr.get()),
                                               static_cast<const kit::DisplayObject*>(w.chatEdit.get()),
                                               static_cast<const kit::DisplayObject*>(w.sendEdit.get()),
                                               static_cast<const kit::DisplayObject*>(w.cross.get()),
                                               static_cast<const kit::DisplayObject*>(w.friendImage.get())})
            EXPECT_TRUE(box.holds(stageBox(*part))) << stageBox(*part) << " in " << box;
        EXPECT_LE(w.titleStr->textWidth(), w.titleStr->width()) << "the title cut";
        EXPECT_LE(stageBox(*w.titleStr).bottom, stageBox(*w.chatEdit).top + 0.5) << "the history covers the title";
    }
};

TEST_F(ImWindowFit, AWindowFollowsTheWindowsScaleAndComesBackAfterARoundTrip) {
    startLobby();
    CIMObj& w = openConversation();
    ASSERT_TRUE(w.visible());
    expectWhole(w);
    const Box first = stageBox(w);
    const double scale950 = Program::gameScale;

    resize(1920, 1080);
    const Box large = stageBox(w);
    EXPECT_NEAR(large.width(), first.width() * Program::gameScale / scale950, 1e-6) << "laid out at the new scale";
    expectWhole(w);
    picture("im_window_resized_1920x1080");

    resize(950, 700);
    EXPECT_EQ(stageBox(w), first);
}

// Opened in a large window the window is built at that scale and whole; a player's drag is kept
// as a share of the window through a round trip.
TEST_F(ImWindowFit, OpenedLargeItIsWholeAndADragSurvivesARoundTrip) {
    startLobby(1920, 1080);
    CIMObj& w = openConversation();
    expectWhole(w);
    picture("im_window_1920x1080");

    // Dragged by its title strip, 100 pixels right and down.
    const Box before = stageBox(w);
    const double x = before.left + w.cross->x() * w.scaleX() / 2, y = before.top + 8 * w.scaleY();
    backend().move(x, y);
    backend().press();
    step();
    backend().move(x + 100, y + 100);
    step();
    backend().release();
    step();
    const Box dragged = stageBox(w);
    EXPECT_NEAR(dragged.left, before.left + 100, 1e-6);

    resize(950, 700);
    expectWhole(w);
    // At the small scale a press on the history raises the window and does not drag it.
    const Box small = stageBox(w);
    const Box history = stageBox(*w.chatEdit);
    backend().move((history.left + history.right) / 2, (history.top + history.bottom) / 2);
    backend().press();
    step();
    backend().move((history.left + history.right) / 2 + 40, (history.top + history.bottom) / 2 + 40);
    step();
    backend().release();
    step();
    EXPECT_EQ(stageBox(w), small) << "a press on the history moved the window";

    resize(1920, 1080);
    EXPECT_EQ(stageBox(w), dragged);
}

} // namespace

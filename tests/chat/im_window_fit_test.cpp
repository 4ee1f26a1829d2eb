// An instant-message window whole at every window size: opened by a double click on a player's
// row, its title, history, input line, picture and cross lie inside it and it inside the
// window; a resize lays it out again at the window's scale with what it held, a drag the player
// made keeps its share of the window, and a resize there and back returns it to the pixel. A press on its
// history still only raises it, a press on its title strip drags it, at any scale.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CIMCtrl.h"
#include "chat/CIMObj.h"
#include "chat/CSendEdit.h"
#include "kit/HeadlessBackend.h"
#include "kit/KeyCodes.h"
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
    // The conversation's window.
    CIMObj& conversation() const { return *im().Window(0); }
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
    const Box large = stageBox(conversation());
    EXPECT_NEAR(large.width(), std::trunc(500 * Program::gameScale), 1e-6) << "made at the new scale";
    EXPECT_NEAR(conversation().scaleX(), 1, 1e-9) << "laid out again, not stretched";
    expectWhole(conversation());
    picture("im_window_resized_1920x1080");
    (void)scale950;

    resize(950, 700);
    EXPECT_EQ(stageBox(conversation()), first);
}

// A resize keeps what the window held: the history's lines, written at the new scale's size,
// the scroll at the newest line, what the player was typing and where the caret and selection
// stood, the focus on the line, the title, and the window hidden or shown.
TEST_F(ImWindowFit, AResizeKeepsTheHistoryTheTypedLineAndTheFocus) {
    startLobby();
    openConversation();
    for (int i = 0; i < 12; ++i) im().Message(0, "line " + std::to_string(i), "0000FF", i % 2 == 0);
    ASSERT_EQ(stage().focus(), conversation().sendEdit.get()) << "the line took no focus when opened";
    backend().typeText("hello there");
    backend().keyDown(kit::Keyboard::LEFT);
    backend().keyDown(kit::Keyboard::LEFT);
    step();
    const std::string history = conversation().chatEdit->text();
    const std::string title = conversation().titleStr->text();
    ASSERT_EQ(conversation().sendEdit->text(), "hello there");
    const int caret = conversation().sendEdit->caretIndex();
    ASSERT_EQ(caret, 9);

    for (const auto& [w, h] : {std::pair{2560, 1440}, std::pair{950, 700}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        resize(w, h);
        CIMObj& now = conversation();
        EXPECT_EQ(now.chatEdit->text(), history);
        EXPECT_EQ(now.titleStr->text(), title);
        // Each line keeps its colour and weight, at the size a line written now gets.
        const int at = int(history.find("line 0"));
        const kit::TextFormat bold = now.chatEdit->getTextFormat(at, at + 1);
        const kit::TextFormat plain = now.chatEdit->getTextFormat(int(history.find("line 1")), int(history.find("line 1")) + 1);
        EXPECT_EQ(bold.color, 0x0000FFu);
        EXPECT_EQ(bold.bold, true);
        EXPECT_EQ(plain.bold, false);
        EXPECT_EQ(bold.size, std::trunc(16 * Program::gameScale));
        EXPECT_EQ(now.chatEdit->scrollV(), now.chatEdit->maxScrollV()) << "the newest line out of view";
        EXPECT_EQ(now.sendEdit->text(), "hello there");
        EXPECT_EQ(now.sendEdit->caretIndex(), caret);
        EXPECT_EQ(stage().focus(), now.sendEdit.get()) << "the typed line lost the focus";
        EXPECT_TRUE(now.visible());
        EXPECT_EQ(now.parent(), &stage());
    }
    // Typing goes on where the caret stood.
    backend().typeText("!");
    step();
    EXPECT_EQ(conversation().sendEdit->text(), "hello the!re");

    // A hidden window stays hidden through a resize.
    im().HideIM("f1");
    resize(2560, 1440);
    EXPECT_FALSE(conversation().visible());
}

// Opened in a large window the window is built at that scale and whole; a player's drag is kept
// as a share of the window through a round trip.
TEST_F(ImWindowFit, OpenedLargeItIsWholeAndADragSurvivesARoundTrip) {
    startLobby(1920, 1080);
    CIMObj* opened = &openConversation();
    expectWhole(*opened);
    picture("im_window_1920x1080");

    // Dragged by its title strip, 100 pixels right and down.
    const Box before = stageBox(*opened);
    const double x = before.left + opened->cross->x() / 2, y = before.top + 8;
    backend().move(x, y);
    backend().press();
    step();
    backend().move(x + 100, y + 100);
    step();
    backend().release();
    step();
    const Box dragged = stageBox(*opened);
    EXPECT_NEAR(dragged.left, before.left + 100, 1e-6);

    resize(950, 700);
    expectWhole(conversation());
    // At the small scale a press on the history raises the window and does not drag it.
    const Box small = stageBox(conversation());
    const Box history = stageBox(*conversation().chatEdit);
    backend().move((history.left + history.right) / 2, (history.top + history.bottom) / 2);
    backend().press();
    step();
    backend().move((history.left + history.right) / 2 + 40, (history.top + history.bottom) / 2 + 40);
    step();
    backend().release();
    step();
    EXPECT_EQ(stageBox(conversation()), small) << "a press on the history moved the window";

    resize(1920, 1080);
    EXPECT_EQ(stageBox(conversation()), dragged);
}

} // namespace

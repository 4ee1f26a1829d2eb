// The chat short-cut panel on a whole logged-in client, the test being the server: the
// buttons' widths and rows, showing and hiding once, and a click on a phrase sending it to the
// room chat in the picker's colour.
#include "app/Areas.h"
#include "ProgramAreas.h"
#include "quiet_lobby_fixture.h"

#include "app/Program.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "proto/MessageIds.h"
#include "proto/RoomMessages.h"
#include "chat/CChatShortCutDlg.h"
#include "chat/CColorPicker.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives real chat short-cut panels through a stage, with simulated presses and moves, and judges
// them by button positions, drawn pixels and the messages the client sent. Tests make a panel, add
// buttons with a label and a phrase, then call ShowButtons, because created buttons are not
// children of the panel until then. Clicks are checked by decoding the room messages sent since
// the previous look. The parameterised class reuses the same helpers to save pictures at two
// window sizes.
class ChatShortCut : public QuietLobby {
protected:
    std::shared_ptr<CChatShortCutDlg> panel() {
        auto p = std::make_shared<CChatShortCutDlg>(programAreas().chat());
        stage().addChild(p);
        return p;
    }
    std::vector<proto::RoomChatSend> chatSent() {
        std::vector<proto::RoomChatSend> out;
        for (MyByteArray& m : sentOf(proto::mSG_MSGROOM_SEND)) out.push_back(proto::RoomChatSend::Read(m));
        return out;
    }
};

TEST_F(ChatShortCut, ButtonsAreSevenPixelsACharacterAndRowsBreakAfterTheLimit) {
    auto p = panel();
    p->Create("abc", "three");
    p->Create("0123456789", "ten");
    p->Create("seven c", "seven");
    p->Create("Good luck, have fun!", "twenty");
    EXPECT_EQ(p->_buttonCount, 4);
    EXPECT_EQ(p->numChildren(), 0) << "not shown before ShowButtons";
    // Each width is 7 pixels a character plus 10: "abc" gives 3 * 7 + 10 = 31, and the 20
    // characters of "Good luck, have fun!" give 150. The label sets the width, not the phrase.
    const double widths[] = {31, 80, 59, 150};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(p->_buttons[i]->width(), widths[i]) << i;

    auto rows = panel();
    rows->Create("0123456789", "a");  // 80
    rows->Create("seven c", "b");     // 59
    rows->Create("abc", "c");
    rows->ShowButtons(0, 300, 100);
    EXPECT_TRUE(rows->visible());
    // Buttons sit 2 pixels apart, so the second starts at 80 + 2 = 82. It ends at 141, past the
    // limit of 100, yet stays on the row; only the button after it wraps, 24 pixels lower.
    const kit::Point expected[] = {{0, 300}, {82, 300}, {0, 324}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(rows->_buttons[i]->x(), expected[i].x) << i;
        EXPECT_DOUBLE_EQ(rows->_buttons[i]->y(), expected[i].y) << i;
    }
}

TEST_F(ChatShortCut, ShownOnceAndHiddenOnce) {
    auto p = panel();
    p->Create("Hi", "Hello there");
    p->Create("GG", "Good game");
    p->ShowButtons(10, 400, 300);
    // Different arguments make a repeated show detectable: had it laid the buttons out again, they
    // would start from 50 instead of 10.
    p->ShowButtons(50, 100, 60);
    EXPECT_EQ(p->numChildren(), 2);
    EXPECT_DOUBLE_EQ(p->_buttons[1]->x(), 10 + p->_buttons[0]->width() + 2) << "the second show changed nothing";
    p->HideButtons();
    p->HideButtons();
    EXPECT_FALSE(p->visible());
    EXPECT_EQ(p->numChildren(), 0);
    p->Create("Late", "late one");
    p->ShowButtons(10, 400, 300);
    EXPECT_EQ(p->numChildren(), 3) << "a button made meanwhile comes with the next show";
}

TEST_F(ChatShortCut, EachPhraseButtonSendsItsPhraseInThePickersColour) {
    Program::commonCtrl->colorPicker->UpdateColor(0x2255AA);
    auto p = panel();
    p->Create("Hi", "Hello there");
    p->Create("GG", "Good game");
    p->Create("Cmd", "/stats");
    p->ShowButtons(100, 200, 600);
    step();
    // Drops what the client sent before the first click, so the count of one below covers that
    // click alone.
    sent();
    struct Case {
        int button;
        const char* phrase;
    };
    for (const Case& c : {Case{0, "Hello there"}, Case{1, "Good game"}, Case{2, "/stats"}}) {
        SCOPED_TRACE(c.phrase);
        pressAt(centreOf(*p->_buttons[c.button]));
        release();
        const auto lines = chatSent();
        ASSERT_EQ(lines.size(), 1u) << "exactly one room message";
        EXPECT_EQ(lines[0].text, c.phrase);
        EXPECT_EQ(lines[0].room, 0);
        EXPECT_EQ(lines[0].colour, "2255AA");
    }
    // After a hide the buttons take no clicks.
    const kit::Point first = centreOf(*p->_buttons[0]);
    // The centre was taken while the button was still shown, so this press lands exactly where a
    // click worked before.
    p->HideButtons();
    pressAt(first);
    release();
    EXPECT_TRUE(chatSent().empty());
}

TEST_F(ChatShortCut, AfterAHideAndAShowTheButtonsKeepTheirNormalFace) {
    auto p = panel();
    p->Create("Hi", "Hello there");
    p->ShowButtons(100, 200, 600);
    step();
    const kit::Rectangle r = p->_buttons[0]->getBounds(p->stage());
    const kit::Point at{r.x + r.width / 2, r.y + r.height / 2};
    // Samples one pixel 4 in from the left edge at mid height. The rectangle stays valid after the
    // second show because that show uses the same arguments.
    auto face = [&] { return backend().framePixel(int(r.x + 4), int(r.y + r.height / 2)); };
    const std::uint32_t normal = face();
    moveTo(at);
    // Proves the sampled pixel tells the two faces apart; otherwise the last comparison could pass
    // without showing anything.
    ASSERT_NE(face(), normal) << "the hover face shows before a hide";
    moveTo({900, 650});
    p->HideButtons();
    p->ShowButtons(100, 200, 600);
    moveTo(at, 2);
    EXPECT_EQ(face(), normal);
}

class ChatShortCutPictures : public ChatShortCut, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ChatShortCutPictures, APanelOfPhrases) {
    const auto [w, h] = GetParam();
    windowSize(w, h);
    auto p = panel();
    for (const char* label : {"Hi", "Good luck", "Nice shot", "Thanks", "Good game", "One more?", "Unlucky", "Bye"})
        p->Create(label, label);
    p->ShowButtons(20, int(h * 0.1), 260);
    step(2);
    savePicture("chat_shortcut_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChatShortCutPictures, ::testing::Values(std::pair{950, 700}, std::pair{1920, 1080}));

} // namespace

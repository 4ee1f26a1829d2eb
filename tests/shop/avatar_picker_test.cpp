// The lobby's avatar picker, opened from the profile card's picture: what it shows for a
// stored code, its arrows and the "Female" box, what OK sends and what the cross does not,
// and its drag; pictures of it.
#include "lobby_fixture.h"
#include "support/ScreenshotDir.h"

#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "money/CAvatarChanger.h"
#include "proto/MessageIds.h"
#include "ui/CCheckBox.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class AvatarPicker : public LobbyFixture {
protected:
    CAvatarChanger& picker() const { return *Program::lobbyCtrl->avatarChanger; }
    User& me() const { return Program::clientShell->m_users->users[0]; }

    // The stored code, then a press on the profile card's picture.
    void openWith(int code) {
        me().avatarData = code;
        clickOn(*Program::lobbyCtrl->lobbyProfileDisp->profileImage);
        settle();
        ASSERT_TRUE(picker().visible());
    }
    // The avatar codes sent since the last call.
    std::vector<std::int32_t> codesSent() {
        std::vector<std::int32_t> out;
        for (MyByteArray& m : sent()) {
            m.setPosition(0);
            if (proto::Header::Read(m).id == proto::mSG_AVATAR_DATA_SEND) out.push_back(proto::OneNumber::Read(m).value);
        }
        return out;
    }
    void pressRight(int times = 1) {
        for (int i = 0; i < times; ++i) clickOn(*picker().arrowR);
    }
    void pressLeft() { clickOn(*picker().arrowL); }
    void pressBox() { clickOn(*picker().femaleCheckBox->checkbox); }
};

} // namespace

// A stored code opens on its avatar with the box ticked for the female list; codes that name
// no avatar of their list (past its end, or negative) open on the list's first, and OK then
// sends that one.
TEST_F(AvatarPicker, OpensOnTheStoredAvatar) {
    startLobby();
    ASSERT_TRUE(Program::lobbyCtrl->avatarChanger);
    EXPECT_FALSE(picker().visible()) << "hidden until the picture is pressed";
    struct Case {
        int code;
        const char* shown;
        bool female;
        int okSends;
    };
    for (const Case& c : {Case{0, "FA01", true, 0}, Case{1, "A01", false, 1}, Case{37, "M02", false, 37},
                          Case{16, "FD05", true, 16}, Case{36, "FA01", true, 0}, Case{39, "A01", false, 1},
                          Case{-3, "A01", false, 1}, Case{-4, "FA01", true, 0}, Case{INT32_MIN, "FA01", true, 0}}) {
        SCOPED_TRACE(c.code);
        openWith(c.code);
        EXPECT_EQ(picker().ShownName(), c.shown);
        EXPECT_EQ(picker().femaleCheckBox->bChecked, c.female);
        sent();
        clickOn(*picker().okBtn);
        settle();
        EXPECT_FALSE(picker().visible());
        EXPECT_EQ(codesSent(), std::vector<std::int32_t>{c.okSends});
    }
}

// The arrows wrap at both ends of the list in use; the box switches lists and keeps an index
// both lists have.
TEST_F(AvatarPicker, ArrowsAndTheBoxStepThroughBothLists) {
    startLobby();
    openWith(37);  // male "M02", the last of its list
    pressRight();
    EXPECT_EQ(picker().ShownName(), "A01");
    pressLeft();
    EXPECT_EQ(picker().ShownName(), "M02");
    pressBox();  // female: index 18 is past that list
    EXPECT_TRUE(picker().femaleCheckBox->bChecked);
    EXPECT_EQ(picker().ShownName(), "FA01");
    pressLeft();
    EXPECT_EQ(picker().ShownName(), "FG04");
    pressBox();  // back to male at index 17
    EXPECT_EQ(picker().ShownName(), "M01");
    pressRight(8);  // 17 → 18 → 0 … 6
    EXPECT_EQ(picker().ShownName(), "E02");
    pressLeft();
    pressLeft();
    EXPECT_EQ(picker().ShownName(), "D02");
    sent();
    clickOn(*picker().okBtn);
    EXPECT_EQ(codesSent(), std::vector<std::int32_t>{4 * 2 + 1});
}

// The cross hides the picker and sends nothing; the next opening starts again from the
// stored code. A press on the picture while the picker is open neither reloads nor moves it.
TEST_F(AvatarPicker, TheCrossSendsNothing) {
    startLobby();
    openWith(17);  // "G01"
    EXPECT_EQ(picker().ShownName(), "G01");
    pressRight();
    sent();
    clickOn(*picker().cross);
    settle();
    EXPECT_FALSE(picker().visible());
    EXPECT_TRUE(codesSent().empty());

    openWith(17);
    EXPECT_EQ(picker().ShownName(), "G01");
    pressRight();
    const double x = picker().x(), y = picker().y();
    me().avatarData = 0;
    clickOn(*Program::lobbyCtrl->lobbyProfileDisp->profileImage);
    EXPECT_EQ(picker().ShownName(), "G02") << "not reloaded";
    EXPECT_EQ(picker().x(), x);
    EXPECT_EQ(picker().y(), y);
}

// The panel follows a drag of its background and stays where it was let go.
TEST_F(AvatarPicker, DragsByItsBackground) {
    startLobby();
    openWith(1);
    const double x = picker().x(), y = picker().y();
    const kit::Point grab{x + 40, y + 60};  // background, clear of the arrows, box and picture
    backend().move(grab.x, grab.y);
    backend().press();
    step();
    backend().move(grab.x - 30, grab.y + 25);
    step();
    backend().release();
    step();
    EXPECT_DOUBLE_EQ(picker().x(), x - 30);
    EXPECT_DOUBLE_EQ(picker().y(), y + 25);
    clickOn(*picker().cross);
    openWith(1);
    EXPECT_DOUBLE_EQ(picker().x(), x - 30) << "it opens where it was left";
}

class AvatarPictures : public AvatarPicker, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(AvatarPictures, Open) {
    const auto [w, h] = GetParam();
    startLobby(w, h);
    openWith(16);
    hoverOn(*picker().okBtn);
    picture("shop_avatar_picker_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, AvatarPictures, ::testing::Values(std::pair{950, 700}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

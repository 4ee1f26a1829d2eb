// A refused login's reason, shown in the connect status over the lobby, at every window size
// and after a resize: the shade dims the whole window (seen on the frame's pixels), the
// reason lies inside the window, and nothing the lobby lays out again is drawn over it.
#include "lobby_fixture.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "kit/TextField.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "proto/MessageIds.h"
#include "proto/RoomMessages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string kFull = "The server is full: no more connections are taken";

class RefusalFit : public LobbyFixture {
protected:
    CCommonCtrl& common() { return *Program::commonCtrl; }

    void refuse(const std::string& reason) {
        proto::LoginResult refused;
        refused.reason = reason;
        receive(proto::mSG_LOGIN_RESULT, refused);
        step(2);
        ASSERT_TRUE(common().connectStatus);
        ASSERT_EQ(common().connectStatus->text(), reason);
    }

    // The brightest of a few points of the frame, as (x, y).
    kit::Point brightestOf(const std::vector<kit::Point>& points) {
        kit::Point best = points.front();
        for (const kit::Point& p : points)
            if (luma(p) > luma(best)) best = p;
        return best;
    }
    double luma(kit::Point p) {
        const std::uint32_t c = backend().framePixel(int(p.x), int(p.y));
        return 0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF);
    }

    // The shade darkens every part of the window; the reason lies in it, whole.
    void expectCoveredAndInside(int w, int h) {
        const kit::Rectangle shade = common().connectStatusBackground->getBounds(&stage());
        EXPECT_LE(shade.x, 0);
        EXPECT_LE(shade.y, 0);
        EXPECT_GE(shade.right(), w);
        EXPECT_GE(shade.bottom(), h);
        const kit::TextField& text = *common().connectStatus;
        const kit::Rectangle box = text.getBounds(&stage());
        EXPECT_GE(box.x, 0) << "the reason starts inside the window";
        EXPECT_LE(box.right(), w) << "the reason ends inside the window";
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.bottom(), h);
        EXPECT_LE(text.textWidth() + 4, text.boxWidth() + 0.5) << "the reason is not cut";
    }

    // Nothing of the shared layer drawn after the reason lies on it.
    void expectNothingOverTheReason() {
        const int at = common().getChildIndex(common().connectStatus);
        const kit::Rectangle text = common().connectStatus->getBounds(&stage());
        for (int i = at + 1; i < common().numChildren(); ++i) {
            const auto child = common().getChildAt(i);
            if (!child->visible()) continue;
            const kit::Rectangle over = child->getBounds(&stage()).intersection(text);
            EXPECT_TRUE(over.isEmpty()) << child->name() << " is drawn over the reason";
        }
    }
};

// The parts of the window the status's 760 x 600 did not reach (right of 760, below 600) are
// dimmed as the rest is: their brightest point loses the shade's 40 %.
TEST_F(RefusalFit, TheShadeCoversTheWindowAndTheReasonFitsAtEverySize) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        startLobby(s.w, s.h);
        const std::vector<kit::Point> outside{{s.w - 20.0, 40}, {s.w - 60.0, s.h * 0.5}, {s.w * 0.5, s.h - 15.0},
                                              {s.w - 30.0, s.h - 30.0}, {s.w * 0.9, s.h * 0.95}};
        const kit::Point probe = brightestOf(outside);
        const double before = luma(probe);
        ASSERT_GT(before, 40) << "a point bright enough to see the shade on at " << probe.x << "," << probe.y;
        refuse(kFull);
        EXPECT_LT(luma(probe), before * 0.7) << "not dimmed at " << probe.x << "," << probe.y;
        expectCoveredAndInside(s.w, s.h);
        picture("refusal-" + std::to_string(s.w) + "x" + std::to_string(s.h));
        stopClient();
    }
}

// A reason longer than the window is wide is written smaller, not cut at the window's edge.
TEST_F(RefusalFit, AReasonLongerThanTheWindowIsWrittenInIt) {
    startLobby(950, 700);
    refuse(kFull + ", and the next lobby is as full as this one; try another lobby later");
    expectCoveredAndInside(950, 700);
}

// After a resize the lobby lays its tabs again on the shared layer: "Lobby Select" stays under
// the reason, the shade follows the window, and the lobby-selection window the player opened
// over the reason (through that tab) stays over it.
TEST_F(RefusalFit, AfterAResizeTheReasonCoversTheNewWindowAndNothingLiesOnIt) {
    startLobby(950, 700);
    refuse(kFull);
    backend().resizeWindow(1920, 1080);
    step(2);
    expectCoveredAndInside(1920, 1080);
    ASSERT_TRUE(common().gatewayListTab);
    EXPECT_LT(common().getChildIndex(common().gatewayListTab), common().getChildIndex(common().connectStatus))
        << "\"Lobby Select\" drawn over the reason";
    expectNothingOverTheReason();
    picture("refusal-950x700-to-1920x1080");

    clickOn(*common().gatewayListTab);
    step(2);
    ASSERT_TRUE(common().gatewaylayer) << "the tab took the click through the reason's shade";
    backend().resizeWindow(2560, 1440);
    step(2);
    expectCoveredAndInside(2560, 1440);
    EXPECT_GT(common().getChildIndex(common().gatewaylayer), common().getChildIndex(common().connectStatus))
        << "the window the player opened stays over the reason";
}

} // namespace

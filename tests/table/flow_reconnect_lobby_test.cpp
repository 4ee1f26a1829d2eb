// Back in the lobby by a reconnect from a table: the player clicks the lost-connection cover,
// the client leaves the table for the lobby it connects to again, and nothing of the table
// screen stays over the lobby: the full-screen icon of the table lay over the daily run-outs
// board.
#include "support/flow_fixture.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "session/CDisconnectCtrl.h"
#include "table/CGameCtrl.h"
#include "table/CScreenDisplay.h"
#include "kit/HeadlessBackend.h"
#include "kit/InputRouter.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

using namespace flowtest;

namespace {

class FlowReconnectToLobby : public FlowFixture {
protected:
    FlowReconnectToLobby() { closeHelpOnJoin = true; }
    kit::Sprite& icon() const { return *Program::commonCtrl->screenDisplay->_fullScreenSpr; }
    static bool onStage(const kit::DisplayObject& d) {
        if (!d.stage()) return false;
        for (const kit::DisplayObject* o = &d; o; o = o->parent())
            if (!o->visible()) return false;
        return true;
    }
};

} // namespace

TEST_F(FlowReconnectToLobby, TheTablesFullScreenIconStaysWithTheTable) {
    joinAsSeat(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(onStage(icon())) << "the table screen has its full-screen icon";
    const kit::Rectangle was = icon().getBounds(&stage());

    serverClosesConnection();
    frames(2);
    const auto cover = Program::commonCtrl->mDisconnectCtrl;
    ASSERT_TRUE(cover) << "a seated player's screen is covered";
    pressAt({stage().stageWidth() / 2.0, stage().stageHeight() / 2.0});
    release();
    frames(3);
    ASSERT_EQ(Program::commonCtrl->myTableIdx, -1) << "the click left the table for the lobby";
    EXPECT_FALSE(onStage(icon())) << "the full-screen icon belongs to the table screen";
    EXPECT_FALSE(Program::commonCtrl->screenDisplay->bFullScreenIcon);
    EXPECT_TRUE(Program::commonCtrl->chatInLobby);
    EXPECT_FALSE(Program::commonCtrl->playerListTable);

    // Where it lay, the pointer finds the lobby, not the icon.
    for (const kit::InteractiveObject* o = kit::InputRouter::hitTest(stage(), {was.x + was.width / 2, was.y + was.height / 2});
         o; o = o->parent())
        EXPECT_NE(o, &icon());
}

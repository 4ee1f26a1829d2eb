// The lobby with a conversation's button on the instant-message bar, at every window size,
// opened there or resized to it: the layout check finds no widget over another (the button's
// name and cross lay under the chat's input line), and the history, the input line and the bar
// stack down to the window's bottom in that order, each clear of the next.
#include "lobby_fixture.h"

#include "LayoutCheck.h"
#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CIMBarObj.h"
#include "chat/CIMCtrl.h"
#include "chat/CIMObj.h"
#include "chat/CSendEdit.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{950, 700}, {1280, 720}, {1920, 1080}, {2560, 1440}};

std::string nameOf(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class LobbyChatClear : public LobbyFixture {
protected:
    CIMCtrl& im() const { return *Program::commonCtrl->imCtrl; }

    // Friend1's conversation, opened by a double click on his row and put away by its
    // window's cross: the bar keeps its button.
    void openAndPutAwayAConversation() {
        proto::UserDetailsGroup group;
        group.records.push_back(user("f1", "Friend1"));
        receive(proto::mSG_USER_DETAILS_GRP, group);
        settle();
        doubleClickPlayer("f1");
        ASSERT_EQ(im().GetIdx("f1"), 0) << "no conversation opened";
        clickOn(*im().Window(0)->cross);
        settle();
        ASSERT_FALSE(im().Window(0)->visible()) << "the window's cross did not put it away";
        ASSERT_TRUE(im().Button(0) && im().Button(0)->stage()) << "no button on the bar";
    }

    // What the layout check finds lying over something else.
    std::vector<std::string> overlaps() {
        layoutcheck::Rules rules;
        rules.isDialog = [](const kit::DisplayObject& o) { return o.name() == "imObj" || o.name() == "listProfileDisp"; };
        std::vector<layoutcheck::Finding> findings = layoutcheck::check(layoutcheck::walk(stage(), rules));
        layoutcheck::applyAllowList(findings, "lobby");
        std::vector<std::string> out;
        for (const layoutcheck::Finding& f : findings)
            if ((f.kind == layoutcheck::Finding::Kind::Overlap || f.kind == layoutcheck::Finding::Kind::TextOverlap) &&
                f.allowedBecause.empty())
                out.push_back(layoutcheck::describe(f));
        return out;
    }

    void expectClear() {
        for (const std::string& f : overlaps()) ADD_FAILURE() << f;
        const CCommonCtrl& common = *Program::commonCtrl;
        const kit::Rectangle history = common.chatEdit->getBounds(&stage()), line = common.sendEdit->getBounds(&stage()),
                             button = im().Button(0)->getBounds(&stage());
        EXPECT_LE(history.y + history.height, line.y + 0.5) << "the history over the input line";
        EXPECT_LE(line.y + line.height, button.y) << "the input line over the bar's button";
        EXPECT_LE(button.y + button.height, stage().stageHeight() + 0.5) << "the button below the window";
    }
};

TEST_F(LobbyChatClear, NothingLiesOverAnotherWithAConversationOnTheBar) {
    for (const Size s : kSizes) {
        {
            SCOPED_TRACE(nameOf(s) + " opened");
            stopClient();
            startLobby(s.w, s.h);
            openAndPutAwayAConversation();
            if (HasFatalFailure()) return;
            expectClear();
        }
        // Resized to it from both ends of the sizes, the conversation opened before.
        for (const Size from : {kSizes[0], kSizes[3]}) {
            if (from.w == s.w) continue;
            SCOPED_TRACE(nameOf(s) + " resized from " + nameOf(from));
            stopClient();
            startLobby(from.w, from.h);
            openAndPutAwayAConversation();
            if (HasFatalFailure()) return;
            backend().resizeWindow(s.w, s.h);
            settle();
            expectClear();
        }
    }
}

} // namespace

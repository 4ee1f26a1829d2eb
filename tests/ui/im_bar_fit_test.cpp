// The instant-message bar at a table, whole at every window size: under the chat input line,
// its button for a conversation a message opened, the button's name and close cross lie inside
// the window, off the input line and the history; the button and the cross take the pointer
// there; a resize round trip returns them to their places.
// With one to seven conversations, in the lobby and at a table seated, with the store open and
// with the set-up dialog open, opened at each size and made that size by a resize: the layout
// check finds no button, name or cross of the bar over or under another widget, cut or off the
// window, and every cross takes the click that ends its conversation.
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
#include "proto/RoomMessages.h"
#include "app/CCommonCtrl.h"
#include "LayoutCheck.h"
#include "lobby/CGatewayLayer.h"
#include "money/CShop.h"
#include "table/CGameCtrl.h"
#include "table/CTableSetup.h"
#include "table/TableViewCtrl.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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


// -- Every number of conversations, on every screen a bar lies on -------------------------------

enum class Screen { Lobby, Seated, StoreOpen, SetUp };

struct BarCase {
    Screen screen;
    Size size;
    // Reached at the other size of the round trip, the window then made this size with the
    // conversations open (each number of them in turn); else opened at this size.
    bool resized;
};

std::string caseName(const ::testing::TestParamInfo<BarCase>& i) {
    static const char* const screens[] = {"Lobby", "Seated", "StoreOpen", "SetUp"};
    return std::string(screens[static_cast<int>(i.param.screen)]) + "_" + sizeName(i.param.size) +
           (i.param.resized ? "_Resized" : "_Opened");
}

void PrintTo(const BarCase& c, std::ostream* out) {
    static const char* const screens[] = {"the lobby", "seated", "the store open", "the set-up dialog open"};
    *out << screens[static_cast<int>(c.screen)] << " at " << sizeName(c.size) << (c.resized ? ", resized" : ", opened");
}

// The room's other players, who send the messages: names of each length a bar meets, one cut
// even on a full button.
struct Partner {
    const char* uid;
    const char* name;
};
const Partner kPartners[CIMCtrl::MAX_IMS] = {{"2002", "Bob"},  {"3003", "Cat"},          {"4004", "Dana"},
                                             {"4005", "Guest48213"}, {"4006", "Evangeline Marsh"}, {"4007", "Fox"},
                                             {"4008", "Gil"}};

class ImBarEveryCount : public FlowFixture, public ::testing::WithParamInterface<BarCase> {
protected:
    void SetUp() override {
        const Size start = GetParam().resized ? other(GetParam().size) : GetParam().size;
        stageWidth = start.w;
        stageHeight = start.h;
        closeHelpOnJoin = true;
        FlowFixture::SetUp();
        // The room's records as the server sends them after a login; each player gets a row
        // in the lists.
        me().level = 5;
        me().vcash = 100000;
        proto::UserDetailsGroup room;
        room.records.push_back(flowtest::recordWithCash(me(), me().vcash));
        for (int i = 0; i < CIMCtrl::MAX_IMS; ++i) {
            proto::UserRecord r;
            r.idx = 2 + i;
            r.uid = kPartners[i].uid;
            r.name = kPartners[i].name;
            r.sex = "male";
            r.tableIdx = -1;
            r.seatIdx = -1;
            r.rating = 1200;
            r.vcash = 1000;
            r.level = 1 + i;
            r.avatarData = 1;
            room.records.push_back(r);
        }
        receive(proto::mSG_USER_DETAILS_GRP, fieldsOf(room));
        frames(20);
    }
    CIMCtrl& im() const { return *Program::commonCtrl->imCtrl; }

    void click(const kit::DisplayObject& d) {
        const Box b = onStage(d);
        backend().clickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        frames(2);
    }

    // The screen, by the pointer where the player opens something.
    void reach(Screen screen) {
        if (screen == Screen::Lobby) {
            // The lobby-selection window the start opened, its page failed, lies over the list.
            if (Program::commonCtrl->gatewaylayer) {
                closeByCross(*Program::commonCtrl->gatewaylayer->cross);
                ASSERT_FALSE(Program::commonCtrl->gatewaylayer) << "the window's cross took no click";
            }
            return;
        }
        joinAsSeat(0, 1);
        frames(3);
        if (screen == Screen::StoreOpen) {
            click(*game().shopDlg->tab_spr);
            frames(90);
            ASSERT_TRUE(game().shopDlg->bShow) << "the store tab took no click";
        } else if (screen == Screen::SetUp) {
            click(*tableView().drawTable->options_spr->getChildAt(0));
            ASSERT_TRUE(game().tableSetupDlg && game().tableSetupDlg->visible()) << "the cog opened no set-up dialog";
        }
    }

    // What the layout check finds of the bar on the screen shown: a button, its name or its
    // cross over or under any other widget, cut, or off the window.
    std::vector<std::string> barFindings() {
        moveTo({1, 1}, 3);
        layoutcheck::Rules rules;
        // What the player opened lies over the screen: the set-up dialog, the store's surface.
        rules.isDialog = [](const kit::DisplayObject& o) {
            if (const auto* shop = dynamic_cast<const CShop*>(&o)) return shop->surface && shop->surface->visible();
            return o.name() == "tableSetupDlg";
        };
        const layoutcheck::Walk w = layoutcheck::walk(stage(), rules);
        std::vector<std::string> out;
        for (const layoutcheck::Finding& f : layoutcheck::check(w))
            if (f.a.find("imCtrl/") != std::string::npos || f.b.find("imCtrl/") != std::string::npos)
                out.push_back(layoutcheck::describe(f));
        return out;
    }

    // Every button and its cross take the pointer at their centres and lie in the window.
    void expectReachable() {
        const Box window = windowBox(stage());
        for (int i = 0; i < CIMCtrl::MAX_IMS; ++i) {
            CIMBarObj* b = im().Button(i);
            if (!b) continue;
            EXPECT_TRUE(onStage(*b).inside(window)) << b->im_name << "'s button " << onStage(*b) << " leaves the window";
            EXPECT_TRUE(onStage(*b->cross).inside(window)) << b->im_name << "'s cross leaves the window";
            EXPECT_TRUE(reaches(*b->cross)) << b->im_name << "'s cross is covered";
            const Box face = onStage(*b->labelText);
            kit::InteractiveObject* hit =
                kit::InputRouter::hitTest(stage(), {face.left + 2, (face.top + face.bottom) / 2});
            EXPECT_TRUE(hit && (hit == b || b->contains(hit))) << b->im_name << "'s button is covered";
        }
    }

    bool reaches(const kit::DisplayObject& target) {
        const Box r = onStage(target);
        kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        const auto* c = dynamic_cast<const kit::DisplayObjectContainer*>(&target);
        return hit && (hit == &target || (c && c->contains(hit)));
    }

    int conversations() const {
        int n = 0;
        for (int i = 0; i < CIMCtrl::MAX_IMS; ++i) n += im().Window(i) != nullptr;
        return n;
    }
};

TEST_P(ImBarEveryCount, EveryButtonAndCrossLiesOnTheBarClearOfEveryWidget) {
    const BarCase c = GetParam();
    reach(c.screen);
    ASSERT_FALSE(HasFatalFailure());
    const Size away = other(c.size);
    for (int n = 1; n <= CIMCtrl::MAX_IMS; ++n) {
        SCOPED_TRACE(std::to_string(n) + " conversations");
        // A message opens its conversation hidden, its button on the bar.
        receive(proto::mSG_MSGIM_RECEIVE, fieldsOf(proto::IM{myUid(), kPartners[n - 1].uid, "hi", "000000"}));
        frames(2);
        ASSERT_EQ(conversations(), n);
        if (c.resized) {
            backend().resizeWindow(c.size.w, c.size.h);
            frames(3);
            ASSERT_EQ(stage().stageWidth(), c.size.w);
        }
        for (const std::string& f : barFindings()) ADD_FAILURE() << f;
        expectReachable();
        if (n == CIMCtrl::MAX_IMS && c.screen == Screen::Seated && !c.resized &&
            (c.size.w == 950 || c.size.w == 1920))
            savePicture("im_bar_seven_" + sizeName(c.size));
        if (c.resized && n < CIMCtrl::MAX_IMS) {
            backend().resizeWindow(away.w, away.h);
            frames(3);
        }
    }
    // Each cross ends its conversation, the first button's each time: the others close up
    // and widen, and every cross still takes the click where it lies then.
    for (int left = CIMCtrl::MAX_IMS; left > 0; --left) {
        int first = -1;
        for (int i = CIMCtrl::MAX_IMS - 1; i >= 0; --i)
            if (im().Button(i)) first = i;
        ASSERT_NE(first, -1);
        const std::string uid = im().Button(first)->im_uid;
        const Box cross = onStage(*im().Button(first)->cross);
        backend().clickAt((cross.left + cross.right) / 2, (cross.top + cross.bottom) / 2);
        frames(2);
        EXPECT_EQ(im().GetIdx(uid), -1) << "the cross of " << uid << " took no click";
        ASSERT_EQ(conversations(), left - 1);
        for (const std::string& f : barFindings()) ADD_FAILURE() << f;
    }
}

std::vector<BarCase> everyCase() {
    std::vector<BarCase> out;
    for (const Screen screen : {Screen::Lobby, Screen::Seated, Screen::StoreOpen, Screen::SetUp})
        for (const Size size : {Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}})
            for (const bool resized : {false, true}) out.push_back({screen, size, resized});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, ImBarEveryCount, ::testing::ValuesIn(everyCase()), caseName);

} // namespace

} // namespace imbarfittest

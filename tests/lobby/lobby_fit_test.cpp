// The lobby whole at every window size: each widget's box on the stage at 950 x 700, 1280 x
// 720, 1920 x 1080 and 2560 x 1440, opened at that size or resized to it, and after a resize
// to a large window and back.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/HeadlessBackend.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/playerList/CListTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "lobby/tableList/CTableListObj.h"
#include "lobby/CCommunityTab.h"
#include "chat/CColorPicker.h"
#include "app/CCommonCtrl.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{950, 700}, {1280, 720}, {1920, 1080}, {2560, 1440}};

std::string name(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

bool overlap(const kit::Rectangle& a, const kit::Rectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string text(const kit::Rectangle& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

class LobbyFit : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // Long enough to reach the sort tabs in their own place and size.
        lobbyName = "Development Lobby";
    }

    void open(Size s) {
        stopClient();
        startLobby(s.w, s.h);
        settle();
    }
    void resize(Size s) {
        backend().resizeWindow(s.w, s.h);
        settle();
    }

    kit::Rectangle box(const kit::DisplayObject& o) { return o.getBounds(&stage()); }

    // Every shown object of the lobby and of the shared controller that draws something
    // itself (a container's box is only the union of its children's), by its path of names
    // (an unnamed child by its place among its parent's children). Left out: the clock, whose
    // text changes with the time; empty texts, which show nothing; and the colour picker,
    // whose button keeps the size it was made with, and the input line that ends at it.
    std::map<std::string, kit::Rectangle> boxes() {
        std::map<std::string, kit::Rectangle> out;
        const CCommonCtrl& common = *Program::commonCtrl;
        const std::vector<const kit::DisplayObject*> skipped = {Program::lobbyCtrl->dailyRunoutsBoard->timeText.get(),
                                                                common.colorPicker.get(), common.sendEdit.get()};
        auto walk = [&](auto&& self, const kit::DisplayObject& o, const std::string& path) -> void {
            if (!o.visible() || std::find(skipped.begin(), skipped.end(), &o) != skipped.end()) return;
            const auto* field = dynamic_cast<const kit::TextField*>(&o);
            if (field && field->text().empty()) return;
            const auto* c = dynamic_cast<const kit::DisplayObjectContainer*>(&o);
            const auto* sprite = dynamic_cast<const kit::Sprite*>(&o);
            if (!c || c->numChildren() == 0 || (sprite && !sprite->graphics().empty())) out[path] = box(o);
            if (!c) return;
            for (int i = 0; i < c->numChildren(); ++i) {
                const kit::DisplayObject& child = *c->getChildAt(i);
                self(self, child, path + "/" + (child.name().empty() ? "#" + std::to_string(i) : child.name()));
            }
        };
        walk(walk, *Program::lobbyCtrl, "lobbyCtrl");
        walk(walk, *Program::commonCtrl, "commonCtrl");
        return out;
    }

    // Where two maps of boxes differ by more than a hundredth of a pixel.
    static std::vector<std::string> differences(const std::map<std::string, kit::Rectangle>& a,
                                                const std::map<std::string, kit::Rectangle>& b) {
        std::vector<std::string> out;
        auto near = [](double x, double y) { return std::abs(x - y) < 0.01; };
        for (const auto& [path, r] : a) {
            auto it = b.find(path);
            if (it == b.end()) {
                out.push_back(path + " gone");
                continue;
            }
            const kit::Rectangle& q = it->second;
            if (!near(r.x, q.x) || !near(r.y, q.y) || !near(r.width, q.width) || !near(r.height, q.height))
                out.push_back(path + " " + text(r) + " -> " + text(q));
        }
        for (const auto& [path, r] : b)
            if (!a.count(path)) out.push_back(path + " new");
        return out;
    }
};

std::string lines(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + "\n";
    return out;
}

} // namespace

// A resize to a large window and back returns every widget of the lobby to its first box.
TEST_F(LobbyFit, ARoundTripToALargeWindowReturnsEveryWidgetToItsBox) {
    open({950, 700});
    const auto before = boxes();
    resize({1920, 1080});
    resize({950, 700});
    EXPECT_EQ(lines(differences(before, boxes())), "");
}

// A lobby resized to a size is laid out as one opened at that size.
TEST_F(LobbyFit, ResizedToASizeTheLobbyIsLaidOutAsOneOpenedAtIt) {
    for (Size s : {Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}}) {
        SCOPED_TRACE(name(s));
        open(s);
        const auto opened = boxes();
        open({950, 700});
        resize(s);
        EXPECT_EQ(lines(differences(opened, boxes())), "");
    }
}

// The header is 170 units high at the window's scale and spans the window: no band right of it.
TEST_F(LobbyFit, TheHeaderSpansTheWindowAtItsScaledHeight) {
    for (Size s : kSizes) {
        SCOPED_TRACE(name(s));
        open(s);
        const kit::Rectangle header = box(*Program::lobbyCtrl->header_spr);
        EXPECT_NEAR(header.height, 170 * s.h / 768.0, 0.01);
        EXPECT_EQ(header.x, 0);
        EXPECT_GE(header.x + header.width, s.w - 0.5);
        EXPECT_LE(header.x + header.width, s.w + 1.5) << "widened to the window, not beyond";
        if (s.w == 950) savePicture("lobby_fit_950x700");
        if (s.w == 1920) savePicture("lobby_fit_1920x1080");
    }
}

// The table list is half the window wide and eight rows of the window's scale high; every row
// spans it up to its scroll bar, and each row's bet line lies whole inside its own card, above
// the next row.
TEST_F(LobbyFit, TheTableRowsFillTheListAndHoldTheirBetLine) {
    for (Size s : kSizes) {
        SCOPED_TRACE(name(s));
        open(s);
        table(0, 1, true, 5, 123456);
        settle();
        const double sx = s.w / 1024.0, sy = s.h / 768.0;
        const CTableList& list = tables();
        const int pitch = static_cast<int>(std::floor(45 * sy + 0.5));
        EXPECT_EQ(list.m_width, static_cast<int>(std::floor(s.w / 2.0 + 0.5)));
        EXPECT_EQ(list.m_height, 8 * pitch);
        EXPECT_EQ(list.m_scrollBarWidth, static_cast<int>(std::floor(40 * sx + 0.5)));
        for (int t = 0; t < 7; ++t) {
            SCOPED_TRACE("row " + std::to_string(t + 1));
            const CTableListObj& r = row(t);
            const kit::Rectangle card = box(*r.bg_spr);
            EXPECT_NEAR(card.width, list.m_width - list.m_scrollBarWidth - 2, 0.01);
            EXPECT_NEAR(card.height, pitch - 2, 0.01);
            // The line's glyphs stand between its two 2-pixel gutters.
            const kit::Rectangle line = box(*r.tableDetailsText);
            EXPECT_GE(line.y + 2, card.y);
            EXPECT_LE(line.y + line.height - 2, card.y + card.height) << "bet line " << text(line) << ", card "
                                                                       << text(card);
            EXPECT_LE(card.y + card.height, box(*row(t + 1).bg_spr).y);
            EXPECT_EQ(r.tableDetailsText->text().substr(0, 10), t == 0 ? "9-Ball Std" : "8-Ball Std");
        }
    }
}

// The sort tabs take the window's scale: four buttons of a fifth of 250 units, 20 units high.
TEST_F(LobbyFit, TheSortTabsTakeTheWindowsScale) {
    open({950, 700});
    for (Size s : kSizes) {
        SCOPED_TRACE(name(s));
        resize(s);
        const double gs = s.w / 1024.0;
        const CListTab& strip = tabs();
        for (const kit::Sprite* b : {strip.sortIdx_spr.get(), strip.sortRating_spr.get(), strip.sortName_spr.get(),
                                     strip.sortTable_spr.get()}) {
            EXPECT_NEAR(b->width(), static_cast<int>(250 * gs) / 5.0, 0.01);
            EXPECT_NEAR(b->height(), static_cast<int>(20 * gs), 0.01);
        }
        const kit::Rectangle label = box(*strip.sortRatingText), button = box(*strip.sortRating_spr);
        EXPECT_NEAR(label.x + label.width / 2, button.x + button.width / 2, 0.5) << "the label centred";
        EXPECT_EQ(box(strip).y + box(strip).height, box(players()).y);
    }
}

// The run-outs board's clock and lobby name keep clear of the tabs under and beside them, the
// name whole, at every size and after a resize.
TEST_F(LobbyFit, TheLobbyNameAndClockKeepClearOfTheTabs) {
    for (bool resized : {false, true}) {
        for (Size s : kSizes) {
            SCOPED_TRACE(name(s) + (resized ? " resized" : " opened"));
            open(resized ? Size{950, 700} : s);
            if (resized) resize(s);
            step(70);  // the clock ticks
            const CDailyRunoutsBoard& board = *Program::lobbyCtrl->dailyRunoutsBoard;
            ASSERT_EQ(board.lobbyName->text(), "Development Lobby");
            const CCommonCtrl& common = *Program::commonCtrl;
            for (const auto& [what, field] :
                 {std::pair{"lobby name", board.lobbyName.get()}, std::pair{"clock", board.timeText.get()}}) {
                const kit::Rectangle r = box(*field);
                for (const auto& [tab, o] :
                     {std::pair{"sort tabs", static_cast<const kit::DisplayObject*>(&tabs())},
                      std::pair{"Community Page", static_cast<const kit::DisplayObject*>(common.communityTab.get())},
                      std::pair{"Lobby Select", static_cast<const kit::DisplayObject*>(common.gatewayListTab.get())}})
                    EXPECT_FALSE(overlap(r, box(*o))) << what << " " << text(r) << " under " << tab << " "
                                                      << text(box(*o));
            }
            EXPECT_LE(box(*board.lobbyName).x + box(*board.lobbyName).width, box(tabs()).x);
        }
    }
}

// The tap-me badge on the player's picture leaves the figures' titles readable.
TEST_F(LobbyFit, TheTapMeBadgeLeavesTheFiguresReadable) {
    for (Size s : kSizes) {
        SCOPED_TRACE(name(s));
        open(s);
        const CLobbyProfileDisp& panel = *Program::lobbyCtrl->lobbyProfileDisp;
        ASSERT_TRUE(panel.touchBmp->stage()) << "the own picture shows the badge";
        const kit::Rectangle badge = box(*panel.touchBmp), picture = box(*panel.profileImage);
        EXPECT_FALSE(overlap(badge, box(*panel.statsTitles))) << text(badge);
        EXPECT_TRUE(overlap(badge, picture)) << "still on the picture";
        EXPECT_GE(badge.y + badge.height, picture.y + picture.height) << "at its lower corner";
    }
}

// The chat history's lines end where its scroll bar begins; history, bar and input line fill
// the space left of the player list.
TEST_F(LobbyFit, TheChatLinesEndBeforeTheScrollBar) {
    for (Size s : kSizes) {
        SCOPED_TRACE(name(s));
        open({950, 700});
        resize(s);
        const CCommonCtrl& common = *Program::commonCtrl;
        for (int i = 0; i < 12; ++i)
            common.messageCtrl->Message("A line long enough to wrap across the whole of the chat history's width", "444444");
        settle();
        const kit::Rectangle history = box(*common.chatEdit), thumb = box(*common.messageCtrl->LobbyChatScrollBar_spr);
        ASSERT_TRUE(common.messageCtrl->LobbyChatScrollBar_spr->visible());
        EXPECT_LE(history.x + history.width, thumb.x + 0.01);
        EXPECT_NEAR(thumb.x + thumb.width, box(players()).x, 0.01);
        EXPECT_NEAR(thumb.width, 40 * s.w / 1024.0, 0.01);
        const kit::Rectangle line = box(*common.sendEdit);
        EXPECT_NEAR(line.y, history.y + history.height, 0.01);
        EXPECT_NEAR(line.height, static_cast<int>(50 * s.h / 768.0), 0.01);
    }
}

// Every screen a player meets, in a window made another size while it shows, is the screen of a
// window opened at that size: every widget the walk of the layout check keeps (the texts, and
// what takes the pointer) has the same box within 2 pixels, and every text its lines, or shows
// in both windows or in neither. The screens are reached through the pointer on the router,
// the server's side played by the test; the window is resized among 950x700, 1920x1080 and
// 2560x1440 both ways. The lost-connection cover's lines, which a window opened at any size
// shows too, are held to the picture they make at 950x700, at the window's scale and centred.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"

#include "LayoutCheck.h"
#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "base/Settings.h"
#include "chat/CIMCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "kit/HeadlessBackend.h"
#include "kit/HttpClient.h"
#include "kit/Stage.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CLevel.h"
#include "lobby/CRakeItIn.h"
#include "lobby/gateway/CGateway.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "money/CShop.h"
#include "table/CShotTimer.h"
#include "session/CDisconnectCtrl.h"
#include "table/CGameButtons.h"
#include "table/CGameCtrl.h"
#include "table/CHelpDlg.h"
#include "table/CTableSetup.h"
#include "table/TableContext.h"
#include "table/TableViewCtrl.h"
#include "ui/CButton.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace resizedasopenedtest {

using flowtest::FlowFixture;
using stageboxes::Box;
using stageboxes::onStage;

namespace {

struct Size {
    int w, h;
};

std::string sizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

const Size kSizes[] = {{950, 700}, {1920, 1080}, {2560, 1440}};

// The sizes a screen's pictures are taken at.
bool isPictured(Size s) { return s.w == 950 || s.w == 1920; }

// A rounding of a fractional scale, not a widget left at another size's place.
constexpr double kSlack = 2;

enum class Screen {
    Title,
    Lobby,
    SelectLobby,
    Watched,
    SitQuestion,
    SitNotice,
    Seated,
    StoreOpen,
    BetPanel,
    Playing,
    OpponentPlaying,
    InstantMessage,
    MatchOver,
    HowToPlay,
    Help,
    SetUp,
    CoverInLobby,
    CoverAtTable
};

struct ScreenCase {
    Screen screen;
    const char* name;
    // Pictures for a person to look at (none: null): the window opened at 950x700 and at
    // 1920x1080, and each made the other size.
    const char* picture = nullptr;
    // Widgets (by a part of their path) that follow a resize by a rule of their own, which
    // this comparison does not judge; each named with its rule where the screens are listed.
    std::vector<std::string> ownRule = {};
    // The aiming labels show: their text is left to the rule of the aim (kAiming), their place
    // and size are held to the opened window.
    bool aiming = false;
};

// The aiming labels, whose text is the power of the aim at hand.
const std::vector<std::string> kAiming = {"SHOT POWER", "%\""};

std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.name; }
std::ostream& operator<<(std::ostream& out, Size s) { return out << sizeName(s); }

// A gateway page of three lobbies, as the game's web server writes it.
std::string threeLobbies() {
    std::string p = "<html><body>\n<table>\n<tr><td></td><td>Name</td><td>Desc</td><td>Address</td><td>Max</td>"
                    "<td>Players</td><td>Locked</td></tr>\n";
    for (int n = 1; n <= 3; ++n) {
        const std::string i = std::to_string(n);
        p += "<tr><td>" + i + "</td><td>L" + i + "</td><td>Lobby " + i + "</td><td>127.0.0.1:" + std::to_string(2000 + n) +
             "</td><td>80</td><td>" + std::to_string(n * 3) + "</td><td>false</td></tr>\n";
    }
    return p + "</table></body></html>\n";
}

// A screen and the size its window is made: each pair a test of its own, since each plays
// its way to the screen three times, a whole match for some, at sizes up to 2560x1440.
class ResizedAsOpened : public FlowFixture, public ::testing::WithParamInterface<std::tuple<ScreenCase, Size>> {
protected:
    static const ScreenCase& screenCase() { return std::get<0>(GetParam()); }
    void TearDown() override {
        kit::setHttpInterceptor({});
        kit::HttpClient::instance().reset();
        FlowFixture::TearDown();
    }

    // The client afresh on a window of that size, logged in, in the lobby.
    void openAt(Size s) {
        kit::setHttpInterceptor({});
        reopenAt(s.w, s.h);
        // The store opens from level 5, the bet panel from level 3.
        me().level = 5;
        me().vcash = 100000;
        // The room's records as the server sends them after a login: the local player's fills
        // his profile panel, Bob's gives him a row in the lobby's list.
        proto::UserDetailsGroup room;
        room.records.push_back(flowtest::recordWithCash(me(), me().vcash));
        for (const std::string& uid : {BOB, CAT}) {
            proto::UserRecord r;
            r.idx = uid == BOB ? 2 : 3;
            r.uid = uid;
            r.name = uid == BOB ? "Bob" : "Cat";
            r.sex = "male";
            r.tableIdx = -1;
            r.seatIdx = -1;
            r.rating = 1200;
            r.vcash = 1000;
            r.level = 1;
            r.avatarData = 1;
            room.records.push_back(r);
        }
        receive(proto::mSG_USER_DETAILS_GRP, flowtest::fieldsOf(room));
        // The lobby's list loads its rows' pictures one a tick, and the local player's row fills
        // the profile panel: all of it done before the screen is reached.
        step(20);
    }

    void click(const kit::DisplayObject& d) {
        const Box b = onStage(d);
        backend().clickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        frames(2);
    }

    void seated() {
        joinAsSeat(0, 1);
        frames(3);
    }

    // The screen reached in a window opened at `s`.
    void reach(Screen screen, Size s) {
        if (screen == Screen::Title) {
            FlowFixture::TearDown();
            ShellFixture::SetUp();
            startClient(s.w, s.h);
            step(2);
            return;
        }
        openAt(s);
        switch (screen) {
        case Screen::Title: break;
        case Screen::Lobby: {
            // The server's record of a 9-ball table Bob sits at: its row shows that game's
            // picture and his name.
            flowtest::Details d;
            d.table = 1;
            d.gameType = 1;
            d.seat1 = d.host = BOB;
            receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
            frames(2);
            break;
        }
        case Screen::SelectLobby: {
            ASSERT_TRUE(Settings::overrideForTest("WEB_BASE", "http://web.example"));
            const std::string page = threeLobbies();
            kit::setHttpInterceptor([page](const kit::URLRequest&) -> std::optional<kit::CannedResponse> {
                kit::CannedResponse r;
                r.body.assign(page.begin(), page.end());
                return r;
            });
            ASSERT_TRUE(Program::commonCtrl->gatewayListTab);
            click(*Program::commonCtrl->gatewayListTab->lobbyselect_spr);
            ASSERT_TRUE(Program::commonCtrl->gatewaylayer) << "the Lobby Select tab opened no window";
            const auto rows = [] {
                const auto& obj = Program::commonCtrl->gatewaylayer->gateway->obj;
                return std::count_if(obj.begin(), obj.end(), [](const auto& row) { return row != nullptr; });
            };
            for (int i = 0; i < 20 && rows() < 3; ++i) frames();
            ASSERT_EQ(rows(), 3) << "the page's rows did not come";
            break;
        }
        case Screen::Watched:
            joinAsSeat(-1, 1);
            frames(3);
            break;
        case Screen::SitQuestion:
        case Screen::SitNotice: {
            joinAsSeat(-1, 1);
            // A race to 2 is asked about before the seat is taken; a bet beyond the player's
            // cash is refused with a notice by the seat.
            flowtest::Details d;
            d.seat2 = BOB;
            d.host = BOB;
            d.raceTo = screen == Screen::SitQuestion ? 2 : 1;
            d.bet = screen == Screen::SitQuestion ? 10 : 50000000;
            receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
            frames(3);
            click(*tableView().drawTable->sit1PButton);
            if (screen == Screen::SitQuestion)
                ASSERT_TRUE(Program::commonCtrl->joinTableDlg) << "the Sit button asked nothing";
            else
                ASSERT_TRUE(Program::commonCtrl->noticeDlg) << "the Sit button gave no notice";
            break;
        }
        case Screen::Seated: seated(); break;
        case Screen::StoreOpen:
            seated();
            click(*game().shopDlg->tab_spr);
            frames(90);
            ASSERT_TRUE(game().shopDlg->bShow) << "the store tab took no click";
            break;
        case Screen::BetPanel:
            seated();
            click(*game().betDlg->_betDisp->_betButton);
            ASSERT_TRUE(game().betDlg->_betSetDlg) << "the Bet button opened no dialog";
            break;
        case Screen::Playing:
        case Screen::OpponentPlaying:
            seated();
            // The shot clock stands by the seat to shoot: the left one's, or the right one's.
            startGame(5, screen == Screen::Playing);
            frames(30);
            ASSERT_TRUE(game().shotTimer->visible()) << "the shot clock does not run";
            break;
        case Screen::InstantMessage: {
            // The lobby-selection window the start opened, its page failed, lies over the list.
            if (Program::commonCtrl->gatewaylayer) {
                closeByCross(*Program::commonCtrl->gatewaylayer->cross);
                ASSERT_FALSE(Program::commonCtrl->gatewaylayer) << "the window's cross took no click";
            }
            CPlayerList& list = *Program::commonCtrl->playerList;
            CPlayerListObj* row = list.Row(list.GetIdxFromUID(BOB));
            ASSERT_NE(row, nullptr) << "Bob has no row in the lobby's list";
            const kit::Point p = row->localToGlobal(kit::Point{row->width() / 2, row->height() / 2});
            backend().clickAt(p.x, p.y);
            backend().clickAt(p.x, p.y);
            frames(3);
            ASSERT_EQ(Program::commonCtrl->imCtrl->GetIdx(BOB), 0) << "the double click opened no conversation";
            break;
        }
        case Screen::MatchOver:
        case Screen::HowToPlay:
            seated();
            winMatch();
            // Every match's end at the player's own table opens the how-to-play pop-up: shown
            // for its own screen, closed by its cross for the table after the match.
            ASSERT_TRUE(Program::commonCtrl->rakeitinDlg) << "the match's end opened no how-to-play pop-up";
            if (screen == Screen::MatchOver) {
                closeByCross(*Program::commonCtrl->rakeitinDlg->cross);
                ASSERT_FALSE(Program::commonCtrl->rakeitinDlg) << "the pop-up's cross took no click";
            }
            break;
        case Screen::Help:
            seated();
            ASSERT_TRUE(tableView().gameButtons) << "no buttons at the table";
            click(*tableView().gameButtons->gameHowtoplay_spr);
            ASSERT_TRUE(Program::commonCtrl->helpDlg) << "the How to Play button opened no help";
            break;
        case Screen::SetUp:
            seated();
            click(*tableView().drawTable->options_spr->getChildAt(0));
            ASSERT_TRUE(game().tableSetupDlg && game().tableSetupDlg->visible()) << "the cog opened no set-up dialog";
            break;
        case Screen::CoverInLobby:
        case Screen::CoverAtTable:
            if (screen == Screen::CoverAtTable) seated();
            // The connection knows the session it carries, as the login made it: the player
            // had one, so the cover (not the lobby-selection window) offers the way back.
            Program::clientSocket->setShell(ctx().shell);
            serverClosesConnection();
            frames(3);
            ASSERT_TRUE(Program::commonCtrl->mDisconnectCtrl && Program::commonCtrl->mDisconnectCtrl->bOverlaySprAdded)
                << "the lost connection put up no cover";
            break;
        }
    }

    // What the screen shows, the given frames after the window took its last size, the pointer
    // at rest in the window's corner (what it hovered over lights up).
    layoutcheck::Walk shown(int settle) {
        moveTo({1, 1}, settle);
        layoutcheck::Rules rules;
        // The coins of a bet paid out fly on their own from where the window had them.
        rules.movesByItself = [](const kit::DisplayObject& o) { return o.name() == "betAward"; };
        return layoutcheck::walk(stage(), rules);
    }
};

// The lost-connection cover's lines in a walk, by their text.
std::vector<layoutcheck::Widget> coverLines(const layoutcheck::Walk& w) {
    std::vector<layoutcheck::Widget> out;
    for (const layoutcheck::Widget& x : w.widgets)
        if (x.text && x.path.find("disconnectCtrl/") != std::string::npos) out.push_back(x);
    return out;
}

// The aiming labels in a walk: the power bar's (turned to read upwards, anchored at its foot)
// and the cue's, by their text.
const layoutcheck::Widget* aimingLabel(const layoutcheck::Walk& w, bool bar) {
    for (const layoutcheck::Widget& x : w.widgets) {
        if (!x.text) continue;
        const bool isBar = x.path.find("SHOT POWER") != std::string::npos;
        const bool isCue = !isBar && x.path.size() > 2 && x.path.compare(x.path.size() - 2, 2, "%\"") == 0;
        if (bar ? isBar : isCue) return &x;
    }
    return nullptr;
}

// The same number of frames after reaching the screen in both windows: what fades or slides
// stands at the same point of its way in each.
constexpr int kSettle = 6;

TEST_P(ResizedAsOpened, EveryWidgetAndTextLineLiesAsInAWindowOpenedAtThatSize) {
    const Screen screen = screenCase().screen;
    std::vector<layoutcheck::Widget> linesAt950;
    const Size made = std::get<1>(GetParam());
    if ((screen == Screen::CoverInLobby || screen == Screen::CoverAtTable) && made.w != 950) {
        reach(screen, kSizes[0]);
        if (HasFatalFailure()) return;
        linesAt950 = coverLines(shown(kSettle));
    }
    {
        reach(screen, made);
        if (HasFatalFailure()) return;
        const layoutcheck::Walk opened = shown(kSettle);
        if (screen == Screen::CoverInLobby || screen == Screen::CoverAtTable) {
            // The window opened at that size shows the cover's lines as at 950x700, at the
            // window's scale and centred in it: each line's box, brought back to 950x700, is
            // the box it has there.
            const std::vector<layoutcheck::Widget> lines = coverLines(opened);
            ASSERT_EQ(lines.size(), 2u) << "the cover shows its two lines";
            if (made.w == 950) linesAt950 = lines;
            ASSERT_EQ(linesAt950.size(), 2u);
            const double k = std::min(made.w / 950.0, made.h / 700.0);
            const double left = (made.w - 950 * k) / 2, top = (made.h - 700 * k) / 2;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const kit::Rectangle& at = lines[i].box;
                const kit::Rectangle& was = linesAt950[i].box;
                const double cx = (at.x + at.width / 2 - left) / k, cy = (at.y - top) / k;
                EXPECT_NEAR(cx, was.x + was.width / 2, kSlack) << lines[i].path << " at " << sizeName(made);
                EXPECT_NEAR(cy, was.y, kSlack) << lines[i].path << " at " << sizeName(made);
                // The field's gutters, 2 pixels each side, keep their size.
                EXPECT_NEAR((at.height - 4) / k, was.height - 4, kSlack) << lines[i].path << " at " << sizeName(made);
            }
        }
        if (screenCase().picture && isPictured(made))
            savePicture(std::string("opened_") + screenCase().picture + "_" + sizeName(made));
        for (const Size from : kSizes) {
            if (from.w == made.w) continue;
            SCOPED_TRACE(std::string(screenCase().name) + ", opened at " + sizeName(from) + ", made " + sizeName(made));
            reach(screen, from);
            if (HasFatalFailure()) return;
            backend().resizeWindow(made.w, made.h);
            const layoutcheck::Walk resized = shown(kSettle);
            ASSERT_EQ(resized.stageWidth, made.w);
            if (screenCase().picture && isPictured(from) && isPictured(made))
                savePicture(std::string("resized_") + screenCase().picture + "_" + sizeName(from) + "_to_" + sizeName(made));
            if (screenCase().aiming) {
                // The power they write is the aim's, which a resize keeps: their length follows
                // it, their place and their size of letter follow the window.
                for (const bool bar : {true, false}) {
                    const layoutcheck::Widget* a = aimingLabel(opened, bar);
                    const layoutcheck::Widget* b = aimingLabel(resized, bar);
                    ASSERT_EQ(a == nullptr, b == nullptr) << (bar ? "the bar's" : "the cue's") << " power label";
                    if (!a) continue;
                    EXPECT_NEAR(a->box.x, b->box.x, kSlack) << b->path;
                    EXPECT_NEAR(a->box.y + a->box.height, b->box.y + b->box.height, kSlack) << b->path;
                    if (bar)
                        EXPECT_NEAR(a->box.width, b->box.width, kSlack) << b->path;
                    else
                        EXPECT_NEAR(a->box.height, b->box.height, kSlack) << b->path;
                }
            }
            for (const layoutcheck::Finding& f : layoutcheck::compare(opened, resized, kSlack, true))
                if (std::none_of(screenCase().ownRule.begin(), screenCase().ownRule.end(),
                                 [&f](const std::string& part) { return f.a.find(part) != std::string::npos; }))
                    ADD_FAILURE() << layoutcheck::describe(f) << (f.detail.empty() ? "" : " (" + f.detail + ")");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ResizedAsOpened,
    ::testing::Combine(::testing::Values(ScreenCase{Screen::Title, "the title page"}, ScreenCase{Screen::Lobby, "the lobby"},
                      ScreenCase{Screen::SelectLobby, "Select Lobby", "select_lobby"}, ScreenCase{Screen::Watched, "a table watched"},
                      ScreenCase{Screen::SitQuestion, "the sit question"},
                      ScreenCase{Screen::SitNotice, "the sit notice"},
                      ScreenCase{Screen::Seated, "a table seated"}, ScreenCase{Screen::StoreOpen, "the store open"},
                      ScreenCase{Screen::BetPanel, "the bet panel"},
                      ScreenCase{Screen::Playing, "a game under way", nullptr, kAiming, true},
                      ScreenCase{Screen::OpponentPlaying, "the opponent to shoot", nullptr, kAiming, true},
                      ScreenCase{Screen::InstantMessage, "an instant-message window", "im_window"},
                      ScreenCase{Screen::MatchOver, "after a match", nullptr, kAiming, true},
                      ScreenCase{Screen::HowToPlay, "the how-to-play pop-up", "how_to_play", kAiming, true},
                      ScreenCase{Screen::Help, "the help at a table"}, ScreenCase{Screen::SetUp, "the set-up dialog"},
                      ScreenCase{Screen::CoverInLobby, "the lost-connection cover in the lobby", "cover_lobby"},
                      ScreenCase{Screen::CoverAtTable, "the lost-connection cover at a table", "cover_table"}),
                       ::testing::ValuesIn(kSizes)),
    [](const ::testing::TestParamInfo<std::tuple<ScreenCase, Size>>& i) {
        std::string name;
        bool up = true;
        for (const char* c = std::get<0>(i.param).name; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += up ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
                up = false;
            } else {
                up = true;
            }
        }
        return name + "_Made" + sizeName(std::get<1>(i.param));
    });

} // namespace

} // namespace resizedasopenedtest

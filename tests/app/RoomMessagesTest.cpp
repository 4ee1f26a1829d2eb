// Incoming room messages: the login result and what it restores, the login-type-3 road and
// its access token, users arriving, changing and leaving, room chat and instant messages,
// rankings, run-outs, friends' ratings, invitations, avatars, and cut or malformed payloads.
#include "TableContextFixture.h"
#include "ProgramAreas.h"
#include "IncomingFixture.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "kit/Scheduler.h"
#include "lobby/CGatewayLayer.h"
#include "chat/CChatEdit.h"
#include "chat/CChatLog.h"
#include "chat/CFriendsList.h"
#include "chat/CFriendsListObj.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "table/CGameCtrl.h"
#include "comms/MessageContext.h"
#include "app/Areas.h"
#include "comms/Profile.h"
#include "lobby/LobbyContext.h"
#include "lobby/LobbyHandlers.h"
#include "base/DisplaySettings.h"
#include "chat/CColorPicker.h"
#include "comms/CConnectCtrl.h"
#include "kit/Browser.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/LobbyForTable.h"
#include "lobby/LobbyHooks.h"
#include "lobby/Rankings.h"
#include "lobby/CRakeItIn.h"
#include "lobby/playerList/CPlayerList.h"
#include "money/CClothChanger.h"
#include "money/CCueChanger.h"
#include "money/CShop.h"
#include "session/CFacebook.h"
#include "session/CSession.h"
#include "session/FacebookClient.h"
#include "session/SocialUrls.h"
#include "table/CPlayer.h"
#include "table/CTableSetup.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace commstest;

namespace {

// The social network's client: keeps the token each request is asked with; answers none.
class RecordingGraph : public FacebookClient {
public:
    std::vector<std::optional<std::string>> tokens;
    void login(int, const std::vector<std::string>&, std::function<void()>, std::function<void()>, Failure) override {}
    void get(const std::string&, Success, const std::string&, Failure) override { tokens.push_back(accessToken); }
};

struct LoginFields {
    std::int32_t idx = 42;
    std::string name = "Ann", uid = "1001";
    std::int32_t colour = 0x336699;
    std::int32_t rating = 1250, vcash = 2500, cue = 2, cloth = 1, inventory = 0, loginType = 1;
    std::int32_t avatar = 5, newUser = -1, member = 777, bonus = 0, settings = 0;
    std::string lobby = "Green Room";
    std::string reason;  // an accepted login's: the key for the way back
    Bytes bytes() const {
        // Run-outs 1, streak 2, wins 3, losses 4, best streak 5, invites 6, level 7 at 8%, best
        // rating 1300, no daily run-outs.
        return fieldsOf(proto::LoginResult{idx, reason, name, uid, colour, rating, vcash, 1, 2, 3, 4, 5, 6, 7, 8, cue,
                                           cloth, inventory, 1300, 0, 0, loginType, avatar, newUser, member, bonus,
                                           settings, lobby});
    }
};

class IncomingRoom : public IncomingFixture {
protected:
    const CMessageCtrl& history() const { return *Program::commonCtrl->messageCtrl; }
    const std::vector<CPlayerListRow>& rows() const { return Program::commonCtrl->playerList->rows(); }
    // The open rankings panel's rows as "rank,name,value,mine" (the player's own row is white).
    std::vector<std::string> rankRows() const {
        std::vector<std::string> out;
        const Rankings* panel = Program::commonCtrl->rankingsDlg.get();
        if (!panel) return out;
        for (std::size_t i = 0; i < panel->ranks.size(); ++i) {
            const bool mine = panel->names[i]->defaultTextFormat().color == 0xFFFFFFu;
            out.push_back(panel->ranks[i]->text() + "," + panel->names[i]->text() + "," + panel->ratings[i]->text() +
                          "," + (mine ? "true" : "false"));
        }
        return out;
    }
    int occupiedSlotsOf(const std::string& uid) const {
        int n = 0;
        for (const User& u : real->m_users->users) n += u.idx != -1 && u.uid == uid;
        return n;
    }
};

} // namespace

// ---- login result ----------------------------------------------------------------------------------

TEST_F(IncomingRoom, AnAcceptedLoginStoresThePlayerInSlotZeroAndOpensTheFilter) {
    Program::gameCtrl = std::make_shared<CGameCtrl>(programTableContext());
    CGameCtrl& game = *Program::gameCtrl;
    game.CreateSetupDlg();
    // The lobby screen's board and profile panel, as its layout on the stage makes them.
    Program::lobbyCtrl = std::make_shared<CLobbyCtrl>(programAreas().lobby);
    CLobbyCtrl& lobbyScreen = *Program::lobbyCtrl;
    lobbyScreen.dailyRunoutsBoard = std::make_shared<CDailyRunoutsBoard>(programAreas().lobby);
    lobbyScreen.lobbyProfileDisp = std::make_shared<CLobbyProfileDisp>(&lobbyScreen, 300, 300, false);
    ASSERT_FALSE(lobbyScreen.lobbyProfileDisp->_gamePractice_spr->visible());
    LoginFields f;
    f.settings = 1039;  // 0x40F
    receive(proto::mSG_LOGIN_RESULT, f.bytes());

    EXPECT_TRUE(real->bLoggedIn);
    const User& me = slot(0);
    EXPECT_EQ(me.idx, 42);
    EXPECT_EQ(me.uid, "1001");
    EXPECT_EQ(me.tableIdx, -1);
    EXPECT_EQ(me.vcash, 2500);
    EXPECT_EQ(me.avatarData, 5);
    // The first cue and cloth are owned even when the server sends an empty inventory.
    EXPECT_EQ(me.inventory & 0x10001, 0x10001);
    EXPECT_EQ(Program::g_shadowType, 2);
    EXPECT_EQ(Program::g_antiAlias, 1);
    EXPECT_EQ(Program::g_graphicsDetail, 3);
    EXPECT_TRUE(Program::g_graphicsTextures);
    EXPECT_EQ(Program::g_bContrlType, Program::CONTROL_TYPE_PC);
    EXPECT_EQ(Program::commonCtrl->myLobbyName, "Green Room");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].sex, "female");  // from the local profile, not the message

    const auto lines = chatLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "loginType: 1|994400");
    EXPECT_EQ(lines[1], "Welcome to Baizeline Game v1.6.02|994400");
    EXPECT_EQ(lines[2].substr(lines[2].size() - 7), "|005E85");
    EXPECT_EQ(lines[3].substr(lines[3].size() - 7), "|885E85");
    EXPECT_EQ(lines[4].rfind("Ann logged in Green Room at ", 0), 0u) << lines[4];
    EXPECT_EQ(lines.size(), 5u);

    // Told once, then what each area shows of the player.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"LocalPlayerLoggedIn(1001)", "DestroyConnectStatus"}));
    EXPECT_EQ(game.tableSetupDlg->Displayed(), DisplaySettings::Unpack(1039));
    EXPECT_EQ(Program::local.lobbyName, "Green Room");
    EXPECT_EQ(lobbyScreen.dailyRunoutsBoard->lobbyName->text(), "Green Room");
    EXPECT_EQ(Program::commonCtrl->colorPicker->color, 0x336699);
    EXPECT_FALSE(calls.acceptedWhenLoggedIn) << "told before the protocol takes the login, so the server's own "
                                                "colour is not sent back to it";
    ASSERT_TRUE(Program::commonCtrl->rakeitinDlg);
    EXPECT_EQ(Program::commonCtrl->rakeitinDlg->parent(), Program::commonCtrl.get());
    EXPECT_EQ(std::count_if(game.m_player.begin(), game.m_player.end(),
                            [](const auto& p) { return p && p->m_bStatus && p->m_fbUID == "1001"; }),
              1);
    ASSERT_TRUE(game.gamesremaining);
    EXPECT_EQ(game.gamesremaining->vCash_target, 2500);
    EXPECT_EQ(game.gamesremaining->friendscount_tf->text(), "Friends: 0\nInvites Sent: 6 (max. 200)");
    ASSERT_TRUE(game.shopDlg);
    EXPECT_EQ(game.shopDlg->_cueChanger->index_selected, 2);
    EXPECT_EQ(game.shopDlg->_cueChanger->select_target, 2);
    EXPECT_EQ(game.shopDlg->_clothChanger->index_selected, 1);
    EXPECT_EQ(game.shopDlg->_clothChanger->select_target, 1);
    EXPECT_TRUE(lobbyScreen.lobbyProfileDisp->_gamePractice_spr->visible());
    Program::lobbyCtrl.reset();
    Program::gameCtrl.reset();
}

// The profile asked for "Ann" with a uid another guest already holds; the room gives
// "Guest7" and a fresh uid. The player is shown as the room knows him, his profile (whose uid
// his requests name) takes both, and his own join of a table is told as his.
TEST_F(IncomingRoom, TheNameAndUidTheServerGivesAreThePlayersOwn) {
    Program::fbProfileData->fbUID = "2067151906";
    LoginFields f;
    f.name = "Guest7";
    f.uid = "guest1";
    receive(proto::mSG_LOGIN_RESULT, f.bytes());
    EXPECT_EQ(slot(0).name, "Guest7");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].name, "Guest7");
    EXPECT_EQ(Program::fbProfileData->fbName, "Guest7");
    EXPECT_EQ(Program::fbProfileData->fbUID, "guest1");
    real->m_users->users[0].tableIdx = 2;
    const auto line = programAreas().chatLog().GetJoinStr("Guest7", 2, -1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rfind("Joined table 3 at ", 0), 0u) << *line;
}

// An accepted login's key is kept for the way back and shown nowhere; a login given none
// leaves none from before.
TEST_F(IncomingRoom, TheKeyOfAnAcceptedLoginIsKeptForTheWayBackAndShownNowhere) {
    Program::fbProfileData->fbPass = "the guest password";
    LoginFields f;
    f.reason = "0123456789abcdef0123456789abcdef";
    receive(proto::mSG_LOGIN_RESULT, f.bytes());
    EXPECT_TRUE(real->bLoggedIn);
    EXPECT_EQ(Program::fbProfileData->wayBackKey, f.reason);
    EXPECT_EQ(Program::fbProfileData->fbPass, "the guest password") << "kept for the other connections";
    for (const std::string& line : chatLines()) EXPECT_EQ(line.find(f.reason), std::string::npos) << line;

    f.reason.clear();
    receive(proto::mSG_LOGIN_RESULT, f.bytes());
    EXPECT_TRUE(Program::fbProfileData->wayBackKey.empty());
}

// A record of the player the users table still holds (a connection lost and made again) is
// not what his row shows: the row is the login result's.
TEST_F(IncomingRoom, TheListRowOfALoginIsTheResultsNotAnOlderRecord) {
    real->m_users->AddUser("Ann", 1, "1001", -1, -1, 1200, 1000, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001, 1200, 0, 0, 0,
                           1, 1);
    LoginFields f;
    receive(proto::mSG_LOGIN_RESULT, f.bytes());
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].idx, 42);
    EXPECT_EQ(rows()[0].rating, 1250);
    EXPECT_EQ(rows()[0].vcash, 2500);
    EXPECT_EQ(rows()[0].level, 7);
}

TEST_F(IncomingRoom, LoginExtrasFollowTheBonusAndTheNewMemberMark) {
    struct Case {
        const char* what;
        std::int32_t bonus, newUser;
        std::vector<std::string> extra;  // lines beyond the five every login posts
    };
    const Case cases[] = {
        {"no bonus, old member", 0, -1, {}},
        {"150 cents", 150, -1, {"You received $1.5 vCash. Your next bonus will be in 12 hours.|BB5E25"}},
        {"whole dollars", 300, -1, {"You received $3 vCash. Your next bonus will be in 12 hours.|BB5E25"}},
        {"new member", 0, 1, {"You are user number 777|DD7722"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        LoginFields f;
        f.bonus = c.bonus;
        f.newUser = c.newUser;
        receive(proto::mSG_LOGIN_RESULT, f.bytes());
        auto lines = chatLines();
        ASSERT_EQ(lines.size(), 5u + c.extra.size());
        std::vector<std::string> extra;
        for (const auto& l : lines)
            if (l.find("BB5E25") != std::string::npos || l.find("DD7722") != std::string::npos) extra.push_back(l);
        EXPECT_EQ(extra, c.extra);
    }
}

TEST_F(IncomingRoom, AFailedLoginShowsTheReasonAndStaysLoggedOut) {
    receive(proto::mSG_LOGIN_RESULT, concat({i32(-1), str("Lobby is full")}));
    EXPECT_FALSE(real->bLoggedIn);
    EXPECT_EQ(chatLines(), std::vector<std::string>{"Lobby is full|994400"});
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"DestroyDisconnectCtrl", "DestroyConnectStatus"}));
    EXPECT_EQ(slot(0).idx, -1);
}

// The reason stands where the connecting status stood, over the pop-ups the shared controller
// holds (a news pop-up left open, the lobby-selection window), and stays there: no window is
// forced over it, the status's timer no longer runs, and clicks reach the lobby below it.
TEST_F(IncomingRoom, ARefusedLoginShowsItsReasonOverEveryPopUpAndStays) {
    CCommonCtrl& common = *Program::commonCtrl;
    common.UpdateConnectStatus("Connecting to Lobby");
    common.CreateGatewayLayer(false);
    ASSERT_TRUE(common.gatewaylayer);
    receive(proto::mSG_LOGIN_RESULT, concat({i32(-1), str("The server is full: no more connections are taken")}));
    ASSERT_TRUE(common.connectStatus);
    EXPECT_EQ(common.connectStatus->text(), "The server is full: no more connections are taken");
    EXPECT_EQ(common.getChildIndex(common.connectStatus), common.numChildren() - 1) << "on top";
    EXPECT_GT(common.getChildIndex(common.connectStatusBackground), common.getChildIndex(common.gatewaylayer));
    EXPECT_FALSE(common.connectStatusBackground->mouseEnabled()) << "the lobby's tab must stay at hand";
    EXPECT_FALSE(common.connectStatusTimer) << "nothing is awaited: no window after 16 ticks";
    const auto window = common.gatewaylayer;
    auto& clock = kit::Scheduler::instance();
    for (int tick = 0; tick < 20; ++tick) {
        clock.setNow(clock.now() + 500);
        clock.fireDueTimers();
    }
    EXPECT_EQ(common.gatewaylayer, window) << "no forced window replaced the one the player opened";
    EXPECT_EQ(common.connectStatus->text(), "The server is full: no more connections are taken");
    // The next attempt says its own status.
    common.UpdateConnectStatus("Connecting to Lobby");
    EXPECT_EQ(common.connectStatus->text(), "Connecting to Lobby");
    EXPECT_TRUE(common.connectStatusBackground->mouseEnabled());
}

TEST_F(IncomingRoom, LoginTypeThreeWaitsForTheAccessTokenWhichGetsThroughBeforeLogin) {
    // The shared controller's social login, with a recording network client and page opener.
    CFacebook& social = *Program::commonCtrl->sessionCtrl->facebookSession;
    auto graph = std::make_shared<RecordingGraph>();
    social.setClient(graph);
    std::vector<std::string> opened;
    const kit::BrowserOpener previous =
        kit::setBrowserOpener([&](const std::string& url, const std::string&) { opened.push_back(url); });

    LoginFields f;
    f.loginType = 3;
    receive(proto::mSG_LOGIN_RESULT, f.bytes());
    EXPECT_FALSE(real->bLoggedIn);
    EXPECT_TRUE(calls.calls.empty());
    // The sign-in page opens for the server's index of the user, and the login waits for it.
    const CConnectCtrl& connection = *Program::commonCtrl->mConnectCtrl;
    EXPECT_EQ(opened, std::vector<std::string>{SocialUrls::OAuthDialog(
                          SocialUrls::State(42, connection.m_gHost.value_or(""), connection.m_gPort))});
    EXPECT_TRUE(social.bAwaitingToken);
    EXPECT_EQ(slot(0).idx, -1);
    EXPECT_TRUE(chatLines().empty());

    receive(proto::mSG_ACCESSTOKEN_RECEIVE, concat({str("1001"), str("tok-SECRET-123")}));
    EXPECT_FALSE(social.bAwaitingToken);
    EXPECT_EQ(social.debugAccessToken, "tok-SECRET-123");
    ASSERT_EQ(graph->tokens.size(), 1u) << "the player's own details asked with the token";
    EXPECT_EQ(graph->tokens[0], "tok-SECRET-123");
    for (const auto& line : trace.lines) EXPECT_EQ(line.find("tok-SECRET-123"), std::string::npos) << line;
    EXPECT_TRUE(trace.contains("mSG_ACCESSTOKEN_RECEIVE - uid: 1001, accesstoken: <hidden>"));
    kit::setBrowserOpener(previous);
}

TEST_F(IncomingRoom, ALoginResultCutShortKeepsWhatItAppliedAndTraces) {
    // Cut after the login type: the login-type line is posted, nothing after it.
    LoginFields f;
    Bytes b = f.bytes();
    b.resize(b.size() - 5 * 4 - f.lobby.size() - 1);
    receive(proto::mSG_LOGIN_RESULT, b);
    EXPECT_FALSE(real->bLoggedIn);
    EXPECT_EQ(chatLines(), std::vector<std::string>{"loginType: 1|994400"});
    EXPECT_TRUE(trace.contains("message 1 ends before its fields do"));

    // A name without its closing zero: nothing at all happens beyond the trace line.
    trace.lines.clear();
    receive(proto::mSG_LOGIN_RESULT, concat({i32(3), Bytes{'A', 'n', 'n'}}));
    EXPECT_FALSE(real->bLoggedIn);
    EXPECT_TRUE(trace.contains("message 1 ends before its fields do"));
}

// ---- users arriving, changing, leaving ------------------------------------------------------------

TEST_F(IncomingRoom, UserDetailsUpdateTheSlotAndRowAlreadyHoldingTheUid) {
    loggedInAs();
    UserFields bob;
    receive(proto::mSG_USER_DETAILS, bob.bytes());
    const int first = real->m_users->GetUserIdxFromUID("2002");
    ASSERT_NE(first, -1);
    bob.vcash = 900;
    bob.table = 4;
    bob.seat = 1;
    receive(proto::mSG_USER_DETAILS, bob.bytes());
    EXPECT_EQ(occupiedSlotsOf("2002"), 1);
    EXPECT_EQ(real->m_users->GetUserIdxFromUID("2002"), first);
    EXPECT_EQ(slot(first).vcash, 900);
    EXPECT_EQ(slot(first).tableIdx, 4);
    EXPECT_EQ(slot(first).seatIdx, 1);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].vcash, 900);
    EXPECT_EQ(rows()[0].tableIdx, 4);
}

TEST_F(IncomingRoom, DetailsAvatarOf1024IsTheFirstAvatar) {
    loggedInAs();
    const std::pair<std::int32_t, int> cases[] = {{1024, 1}, {1025, 1025}, {3, 3}};
    for (const auto& [sent, stored] : cases) {
        UserFields u;
        u.avatar = sent;
        receive(proto::mSG_USER_DETAILS, u.bytes());
        EXPECT_EQ(real->m_users->AvatarData("2002"), stored) << sent;
    }
    // The same value in a login message is kept as sent.
    UserFields carl;
    carl.uid = "3003";
    carl.avatar = 1024;
    receive(proto::mSG_USER_LOGIN, carl.bytes());
    EXPECT_EQ(real->m_users->AvatarData("3003"), 1024);
}

TEST_F(IncomingRoom, DetailsGroupStoresEachRecordAndStopsAtACutOne) {
    loggedInAs();
    UserFields a, b, c;
    b.uid = "3003";
    b.name = "Cy";
    c.uid = "4004";
    Bytes cut = c.bytes();
    cut.resize(cut.size() - 2);
    receive(proto::mSG_USER_DETAILS_GRP, concat({i32(3), a.bytes(), b.bytes(), cut}));
    EXPECT_NE(real->m_users->GetUserIdxFromUID("2002"), -1);
    EXPECT_NE(real->m_users->GetUserIdxFromUID("3003"), -1);
    EXPECT_EQ(real->m_users->GetUserIdxFromUID("4004"), -1);
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_TRUE(trace.contains("message 9 ends before its fields do"));

    // A count below 1 carries nothing, whatever follows.
    for (std::int32_t count : {0, -5}) {
        UserFields d;
        d.uid = "5005";
        receive(proto::mSG_USER_DETAILS_GRP, concat({i32(count), d.bytes()}));
        EXPECT_EQ(real->m_users->GetUserIdxFromUID("5005"), -1) << count;
    }
}

TEST_F(IncomingRoom, AUserLoginLineGoesToTheLobbyHistoryAndAlwaysToAnOpenWindow) {
    struct Case {
        int myTable;
        int window;
        bool inHistory;
    };
    // The window in slot 0 is a window like any other.
    const Case cases[] = {{-1, -1, true}, {3, -1, false}, {3, 2, false}, {-1, 4, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("table " + std::to_string(c.myTable) + ", window " + std::to_string(c.window));
        TearDown();
        SetUp();
        loggedInAs(c.myTable, c.myTable == -1 ? -1 : 0);
        calls.imWindow = c.window;
        host.imLines.clear();
        UserFields bob;
        bob.table = 6;
        bob.seat = 1;
        receive(proto::mSG_USER_LOGIN, bob.bytes());
        const int s = real->m_users->GetUserIdxFromUID("2002");
        ASSERT_NE(s, -1);
        // The login message places the user in the lobby; only the list shows his table.
        EXPECT_EQ(slot(s).tableIdx, -1);
        EXPECT_EQ(slot(s).seatIdx, -1);
        ASSERT_EQ(rows().size(), 1u);
        EXPECT_EQ(rows()[0].tableIdx, 6);
        const auto& lines = history().lines();
        ASSERT_EQ(lines.size(), c.inHistory ? 1u : 0u);
        if (c.inHistory) {
            EXPECT_EQ(lines[0].text.rfind("Bob logged in ", 0), 0u);
            EXPECT_EQ(lines[0].colour, "990000");
            EXPECT_FALSE(lines[0].scroll);
            EXPECT_EQ(lines[0].fontSize, 13);
        }
        ASSERT_EQ(host.imLines.size(), c.window == -1 ? 0u : 1u);
        if (c.window != -1) {
            EXPECT_EQ(host.imLines[0].first, c.window);
        }
    }
}

TEST_F(IncomingRoom, ALogoutRemovesTheUserUnlessItNamesTheLocalPlayer) {
    loggedInAs();
    UserFields bob;
    receive(proto::mSG_USER_DETAILS, bob.bytes());
    Program::commonCtrl->playerList->Add("1001", 1, "Ann", 1200, 0, 1);

    receive(proto::mSG_USER_LOGOUT, concat({i32(1), str("Ann"), str("1001")}));
    EXPECT_EQ(slot(0).idx, 1);
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_TRUE(chatLines().empty());

    receive(proto::mSG_USER_LOGOUT, concat({i32(7), str("Bob"), str("2002")}));
    EXPECT_EQ(real->m_users->GetUserIdxFromUID("2002"), -1);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].uid, "1001");
    const auto lines = chatLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Bob signed out at ", 0), 0u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 7), "|990000");
}

// The room's handlers ask the lobby's own context, not the program's fields, who the local
// player is and where he is: a context that knows him by another uid and seats him at a table
// changes what a departure does.
namespace {

// The log's wording of its own; no instant-message window answers (none is open).
LobbyHooks scriptedLobby() {
    LobbyHooks hooks;
    hooks.arrivalLine = [](const std::string& name) { return name + " in"; };
    hooks.departureLine = [](const std::string& name) { return name + " out"; };
    return hooks;
}

// The lobby's own way to the chat history, kept apart from the program's.
class HistoryLines : public ChatLines {
public:
    std::vector<std::string> lines;
    void Message(const std::string& text, const std::string& colour, bool, bool, bool, int) override {
        lines.push_back(text + "|" + colour);
    }
};

} // namespace

TEST_F(IncomingRoom, TheRoomsHandlersAskTheLobbysOwnHooksWhoAndWhereThePlayerIs) {
    loggedInAs();  // the program's local player is 1001, in the lobby
    struct Case {
        const char* what;
        std::string me;
        int table;
        std::string leaving;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the hooks' own player leaving is no news", "3003", -1, "3003", {}},
        {"the program's player is another user to these hooks", "3003", -1, "1001", {"Ann out|990000"}},
        {"at a table the lobby's line is not posted", "3003", 4, "1001", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shell shell;
        shell.setContext(&calls.context());
        shell.bLoggedIn = true;
        LobbyHooks lobby = scriptedLobby();
        HistoryLines history;
        // The lobby's own view of the player, with no widgets of its own.
        auto me = std::make_shared<Profile>();
        me->fbUID = c.me;
        LocalPlayer where;
        where.tableIdx = c.table;
        LobbyWidgets widgets;
        const LobbyContext& program = programAreas().lobby;
        LobbyContext context{program.geometry, program.soundExtension, program.externalInterface, program.platform,
                             where, me, program.shell, program.game, program.tables, program.lobbyCtrl, widgets, program.needs,
                             program.tableDialogs, program.outbox, program.comms, history};
        RegisterLobbyHandlers(MessageContext(shell), context, lobby);
        MyByteArray m(message(proto::mSG_USER_LOGOUT, CODE, concat({i32(1), str("Ann"), str(c.leaving)})));
        shell.Receive(m);
        EXPECT_EQ(history.lines, c.lines);
    }
    EXPECT_TRUE(chatLines().empty());  // nothing reached the program's history
}

// ---- room chat and instant messages ------------------------------------------------------------------

TEST_F(IncomingRoom, RoomChatIsDroppedBeforeTheLoginAndShownAfterIt) {
    const Bytes chat = concat({i32(0), str("2002"), str("hello"), str("ff0000")});
    receive(proto::mSG_MSGROOM_RECEIVE, chat);
    EXPECT_TRUE(chatLines().empty());
    loggedInAs();
    UserFields bob;
    receive(proto::mSG_USER_DETAILS, bob.bytes());
    receive(proto::mSG_MSGROOM_RECEIVE, chat);
    EXPECT_EQ(chatLines(), (std::vector<std::string>{"Bob says:|666666", " - hello|ff0000"}));
}

TEST_F(IncomingRoom, RoomChatHeadingsAndServerChannels) {
    loggedInAs();
    UserFields bob;
    receive(proto::mSG_USER_DETAILS, bob.bytes());
    const auto chat = [&](std::int32_t channel, const std::string& uid, const std::string& text) {
        receive(proto::mSG_MSGROOM_RECEIVE, concat({i32(channel), str(uid), str(text), str("123456")}));
    };
    chat(0, "2002", "one");
    chat(0, "2002", "two");       // same speaker: no new heading
    chat(0, "1001", "mine");      // the local player's own line scrolls the history
    chat(999, "", "restart soon");
    chat(998, "", "notice");
    chat(0, "1001", "again");     // any line in between brings the heading back
    chat(5, "2002", "elsewhere"); // another room: nothing
    chat(0, "9999", "stranger");  // a uid not in the room: an empty name
    EXPECT_EQ(chatLines(), (std::vector<std::string>{
                               "Bob says:|666666", " - one|123456", " - two|123456", "Ann says:|666666",
                               " - mine|123456", "** Server Broadcast: restart soon **|555555", "** notice **|555555",
                               "Ann says:|666666", " - again|123456", " says:|666666", " - stranger|123456"}));
    const auto& lines = history().lines();
    EXPECT_FALSE(lines[0].scroll);
    EXPECT_TRUE(lines[4].scroll);
}

TEST_F(IncomingRoom, ChatMarkupIsEscapedAndOnlyLinksBecomeAnchors) {
    const std::pair<std::string, std::string> table[] = {
        {"<b>hi</b> & \"q\" 'a'", "&lt;b&gt;hi&lt;/b&gt; &amp; &quot;q&quot; &#39;a&#39;\n"},
        {"see http://x.io/a now", "see <a target='_new' href='http://x.io/a'>http://x.io/a</a> now\n"},
        // The line break belongs to the last word, inside its anchor.
        {"go www.x.io", "go <a target='_new' href='http://www.x.io\n'>www.x.io\n</a>"},
        {"http://x.io/?a=1&b='2'",
         "<a target='_new' href='http://x.io/?a=1&amp;b=&#39;2&#39;\n'>http://x.io/?a=1&amp;b=&#39;2&#39;\n</a>"},
        // A quote in a linked word cannot close the href and add an attribute.
        {"www.x.io'onclick='y", "<a target='_new' href='http://www.x.io&#39;onclick=&#39;y\n'>www.x.io&#39;onclick=&#39;y\n</a>"},
        {"ww www", "ww www\n"},  // words of three characters or fewer never link
    };
    for (const auto& [text, html] : table) {
        Program::commonCtrl->messageCtrl->Message(text, "000000");
        EXPECT_EQ(history().lines().back().html, html) << text;
        EXPECT_EQ(history().lines().back().text, text);
    }
}

TEST_F(IncomingRoom, InstantMessagesGoToTheOtherPartysWindowOnly) {
    loggedInAs();
    // Addressee first, then sender.
    receive(proto::mSG_MSGIM_RECEIVE, concat({str("1001"), str("2002"), str("hi Ann"), str("00ff00")}));
    receive(proto::mSG_MSGIM_RECEIVE, concat({str("3003"), str("1001"), str("hi Cy"), str("0000ff")}));
    receive(proto::mSG_MSGIM_RECEIVE, concat({str("2002"), str("3003"), str("not mine"), str("0000ff")}));
    const CIMCtrl& im = *Program::commonCtrl->imCtrl;
    ASSERT_NE(im.GetIdx("2002"), -1);
    ASSERT_NE(im.GetIdx("3003"), -1);
    EXPECT_NE(im.Window(im.GetIdx("2002"))->chatEdit->text().find(" - hi Ann\n"), std::string::npos);
    EXPECT_NE(im.Window(im.GetIdx("3003"))->chatEdit->text().find(" - hi Cy\n"), std::string::npos);
    int open = 0;
    for (const auto& w : im.imObj) open += w ? 1 : 0;
    EXPECT_EQ(open, 2);
}

// ---- rankings, run-outs, friends, invitations, avatars ------------------------------------------------

TEST_F(IncomingRoom, RankRowsCountFromTheFirstRankAndHighlightMine) {
    loggedInAs();
    receive(proto::mSG_RANK_DATA_RECEIEVE,
            concat({i32(10), i32(12), i32(3), str("a"), i32(90), str("b"), i32(80), str("c"), i32(70)}));
    const std::shared_ptr<Rankings> first = Program::commonCtrl->rankingsDlg;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), Program::commonCtrl.get());
    EXPECT_EQ(rankRows(), (std::vector<std::string>{"11,a,90,false", "12,b,80,true", "13,c,70,false"}));
    // A first rank at the top of the range wraps as the server's arithmetic does, no overflow;
    // each message brings a fresh panel in place of the open one.
    receive(proto::mSG_RANK_DATA_RECEIEVE, concat({i32(INT32_MAX), i32(0), i32(1), str("z"), i32(1)}));
    EXPECT_NE(Program::commonCtrl->rankingsDlg, first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(rankRows(), std::vector<std::string>{"-2147483648,z,1,false"});
}

TEST_F(IncomingRoom, DailyRunoutsAnnounceOnlyTheFirstRow) {
    loggedInAs();
    receive(proto::mSG_DAILYRUNOUTS_DATA_RECEIEVE,
            concat({i32(3), i32(1), str("Ed"), i32(9), str("Flo"), i32(7), str("Gus"), i32(2)}));
    EXPECT_EQ(chatLines(), std::vector<std::string>{"Ed has the most Run-Outs today of '9'|C66B00"});
    receive(proto::mSG_DAILYRUNOUTS_DATA_RECEIEVE, concat({i32(1), i32(0), str("Ed"), i32(9)}));
    EXPECT_EQ(chatLines().size(), 1u);
}

TEST_F(IncomingRoom, FriendsRatingsSkipZeroAndNegativeIndexes) {
    loggedInAs();
    // The friends bar the shared controller holds, filled with eight friends, each in its slot.
    CFriendsList& bar = *Program::commonCtrl->friendsList;
    bar.Init(9, 760, 110);
    for (int i = 0; i < 8; ++i) bar.Add("fr" + std::to_string(i), "Friend " + std::to_string(i), 1000 + i);
    bar.Process();
    std::vector<int> before;
    for (const auto& e : bar.obj)
        if (e) before.push_back(e->m_rating);
    ASSERT_EQ(before.size(), 8u);
    // The slots whose rating a message changed, as "UpdateRatingByIdx(slot,rating)".
    const auto changed = [&] {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const int now = bar.obj[i]->m_rating;
            if (now != before[i])
                out.push_back("UpdateRatingByIdx(" + std::to_string(i) + "," + std::to_string(now) + ")");
            before[i] = now;
        }
        return out;
    };
    receive(proto::mSG_FRIENDS_RATING_RECEIVE, concat({i32(3), i32(4), i32(1500), i32(0), i32(1600)}));
    EXPECT_EQ(changed(), (std::vector<std::string>{"UpdateRatingByIdx(4,1500)", "UpdateRatingByIdx(6,1600)"}));
    receive(proto::mSG_FRIENDS_RATING_RECEIVE, concat({i32(2), i32(-1), i32(1500), i32(1700)}));
    EXPECT_EQ(changed(), std::vector<std::string>{"UpdateRatingByIdx(0,1700)"});
}

TEST_F(IncomingRoom, InvitationsUpdateTheRecordAndThankOnlyTheLocalPlayer) {
    loggedInAs();
    UserFields bob;
    receive(proto::mSG_USER_DETAILS, bob.bytes());
    Program::commonCtrl->profileData->friendUID = "2002";
    // The panels that show the figures: the table screen's remaining-games panel (the local
    // record's) and the lobby's profile panel (the shown player's).
    Program::gameCtrl = std::make_shared<CGameCtrl>(programTableContext());
    programAreas().lobbyForTable->TableScreenMade(*Program::gameCtrl);
    const CGamesRemaining& remaining = *Program::gameCtrl->gamesremaining;
    Program::lobbyCtrl = std::make_shared<CLobbyCtrl>(programAreas().lobby);
    Program::lobbyCtrl->lobbyProfileDisp = std::make_shared<CLobbyProfileDisp>(Program::lobbyCtrl.get(), 300, 300);
    const CLobbyProfileDisp& shown = *Program::lobbyCtrl->lobbyProfileDisp;

    const std::string friendsAsMade = remaining.friendscount_tf->text();
    receive(proto::mSG_INVITES_RECEIVE, concat({str("9999"), i32(1), i32(1), i32(1)}));
    EXPECT_TRUE(calls.calls.empty());
    EXPECT_EQ(remaining.vCash_target, 0);
    EXPECT_EQ(remaining.friendscount_tf->text(), friendsAsMade);
    EXPECT_EQ(shown.statsValues->text(), "");

    receive(proto::mSG_INVITES_RECEIVE, concat({str("2002"), i32(800), i32(2), i32(12)}));
    const User& b = slot(real->m_users->GetUserIdxFromUID("2002"));
    EXPECT_EQ(b.vcash, 800);
    EXPECT_EQ(b.invites_sent, 12);
    EXPECT_TRUE(chatLines().empty());
    EXPECT_TRUE(calls.calls.empty());
    EXPECT_EQ(remaining.vCash_target, 1000) << "the local record's cash";
    EXPECT_EQ(remaining.friendscount_tf->text(), "Friends: 0\nInvites Sent: 0 (max. 200)");
    EXPECT_EQ(shown.statsValues->text(), CLobbyProfileDisp::StatsValues(b.rating, b.streak, b.runouts, b.wins, b.losses,
                                                                         b.dailyRunouts, b.highestRating,
                                                                         b.highestDailyRunouts, b.highestStreak, b.vcash));

    receive(proto::mSG_INVITES_RECEIVE, concat({str("1001"), i32(1250), i32(3), i32(4)}));
    EXPECT_EQ(chatLines(), (std::vector<std::string>{"Thanks for inviting 3 friends. Received $3 vCash|a75e00",
                                                     "You now have $12.5 vCash|a75e00"}));
    EXPECT_EQ(remaining.vCash_target, 1250);
    EXPECT_EQ(remaining.friendscount_tf->text(), "Friends: 0\nInvites Sent: 4 (max. 200)");
    Program::lobbyCtrl.reset();
    Program::gameCtrl.reset();
}

TEST_F(IncomingRoom, AvatarDataReachesTheRecordAndTheList) {
    loggedInAs();
    UserFields bob;
    receive(proto::mSG_USER_DETAILS, bob.bytes());
    receive(proto::mSG_AVATAR_DATA_RECEIVE, concat({str("2002"), i32(12)}));
    EXPECT_EQ(real->m_users->AvatarData("2002"), 12);
    EXPECT_TRUE(trace.contains("UpdateAvatar, m_uid: 2002"));
    EXPECT_TRUE(trace.contains("Updating Avatar Data - uid: 2002, avatarData: 12"));
}

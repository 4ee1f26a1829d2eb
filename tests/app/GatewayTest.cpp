// The gateway page and the connection control: which rows of a page count, which lobby the
// automatic choice takes, what a page that fails leads to, that nothing unsafe is connected
// to, that a change of lobby leaves the old one behind, and the guest login's road in local
// mode up to the login message.
#include "TableContextFixture.h"
#include "ProgramAreas.h"
#include "app/Areas.h"
#include "ConnectionFixture.h"
#include "support/CommsFixture.h"

#include "app/Main.h"
#include "app/Program.h"
#include "base/Settings.h"
#include "chat/CMessageCtrl.h"
#include "comms/CConnectCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "kit/HttpClient.h"
#include "kit/Scheduler.h"
#include "kit/TextField.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/playerList/CPlayerList.h"
#include "proto/RoomMessages.h"
#include "session/FBSession.h"
#include "session/GuestIdentity.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using commstest::TraceLog;

// Checks lobby selection in two layers. The first feeds page text built by row() and page() to the
// static functions of CConnectCtrl, which parse rows, split addresses and choose a lobby. The
// second runs a started program with a canned HTTP answer, a link the test controls and a clock
// moved by hand: a page request is answered only on poll(), and the status time-out and the
// retries advance only through ticks(). Those tests therefore depend on the order in which they
// answer, fail, accept and tick.
std::string row(const std::string& name, const std::string& address, const std::string& players,
                const std::string& locked = "false") {
    return "<tr><td>1</td><td>" + name + "</td><td>desc</td><td>" + address + "</td><td>x</td><td>" + players +
           "</td><td>" + locked + "</td></tr>\n";
}

// The heading row has seven cells like a real one, so the parser cannot tell it from a lobby by
// the number of cells.
std::string page(const std::vector<std::string>& rows) {
    std::string p = "<table>\n<tr><td></td><td>Name</td><td>Desc</td><td>Address</td><td></td><td>Players</td>"
                    "<td>Locked</td></tr>\n";
    for (const auto& r : rows) p += r;
    return p + "</table>\n";
}

std::vector<std::string> names(const std::vector<GatewayLobby>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.name);
    return out;
}

// -- the page ------------------------------------------------------------------------------------

struct ParseCase {
    const char* what;
    std::string page;
    std::vector<std::string> kept;
};

class GatewayPageRows : public ::testing::TestWithParam<ParseCase> {};

// The trace log is held for the length of the test to collect what the parser traces. Only names
// are compared, so a case shows which rows survive and in what order.
TEST_P(GatewayPageRows, KeepsOnlyWholeRowsWithPlainHosts) {
    TraceLog trace;
    EXPECT_EQ(names(CConnectCtrl::ParseGatewayPage(GetParam().page)), GetParam().kept);
}

// A broken row must cost only itself. In "cell_without_end" the bad row has no closing tags and
// runs straight into the next one, yet B is still found. A missing port does not drop a row,
// whereas an empty host or one with a slash, space or semicolon does.
INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayPageRows,
    ::testing::Values(
        ParseCase{"two_rows", page({row("A", "a.example:1731", "10"), row("B", "10.0.0.2:1722", "3")}), {"A", "B"}},
        ParseCase{"empty_page", "", {}},
        ParseCase{"header_only", page({}), {}},
        ParseCase{"six_cells", page({"<tr><td>1</td><td>S</td><td>d</td><td>h:1</td><td>x</td><td>4</td></tr>\n",
                                     row("B", "b:2", "1")}),
                  {"B"}},
        ParseCase{"cell_without_end", page({"<tr><td>1</td><td>C<td>d</td><td>h:1</td><td>x</td><td>4</td><td>false",
                                            row("B", "b:2", "1")}),
                  {"B"}},
        ParseCase{"host_with_slash", page({row("E", "evil.example/x:1", "5"), row("B", "b:2", "1")}), {"B"}},
        ParseCase{"host_with_space_or_semicolon", page({row("E", "a b:1", "5"), row("F", "a;b:1", "5")}), {}},
        ParseCase{"empty_host", page({row("E", ":1722", "5")}), {}},
        ParseCase{"host_without_port_kept", page({row("N", "nohost", "5")}), {"N"}}),
    [](const auto& info) { return std::string(info.param.what); });

// The player count is read as a leading number, so "42x" gives 42. The locked cell stays text, so
// "true" is compared as a string.
TEST(GatewayPage, FieldsOfARow) {
    TraceLog trace;
    const auto rows = CConnectCtrl::ParseGatewayPage(page({row("Main Hall", "lobby-1.example:1731", "42x", "true")}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Main Hall");
    EXPECT_EQ(rows[0].description, "desc");
    EXPECT_EQ(rows[0].host, "lobby-1.example");
    EXPECT_EQ(rows[0].port, 1731);
    EXPECT_EQ(rows[0].players, 42);
    EXPECT_EQ(rows[0].locked, "true");
}

struct AddressCase {
    const char* address;
    const char* host;
    int port;
};

// The host ends at the first colon and the port is the run of digits after it: "h:12ab" gives 12
// and "h:1:2" gives 1. No digits or a minus sign gives 0, a port that ConnectToServer refuses, and
// a number too large for an int stops at INT_MAX instead of wrapping.
TEST(GatewayPage, AddressesSplitIntoHostAndPort) {
    const AddressCase cases[] = {
        {"h:1731", "h", 1731}, {"h", "h", 0},          {"h:", "h", 0},
        {"h:12ab", "h", 12},   {"h:-5", "h", 0},        {"h:1:2", "h", 1},
        {"h:99999999999", "h", INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CConnectCtrl::AddressHost(c.address), c.host) << c.address;
        EXPECT_EQ(CConnectCtrl::AddressPort(c.address), c.port) << c.address;
    }
}

struct ChoiceCase {
    const char* what;
    std::vector<std::string> rows;
    bool admin;
    const char* chosen;  // nullptr: none
};

class GatewayChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(GatewayChoice, TakesTheBusiestLobbyWithRoom) {
    TraceLog trace;
    const auto& c = GetParam();
    // The value 80 sets the size from which the room limit follows; with it, a lobby of 64 players
    // is still eligible and one of 65 is not.
    const auto chosen = CConnectCtrl::ChooseLobby(CConnectCtrl::ParseGatewayPage(page(c.rows)), 80, c.admin);
    if (!c.chosen) {
        EXPECT_FALSE(chosen.has_value());
        return;
    }
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->name, c.chosen);
}

// Fuller lobbies win as long as they have room, and of two equal ones the later row wins: with 10,
// 40 and 40 the choice is C. A locked lobby is passed over for a player even when it is busier,
// but not for an admin. An empty lobby is still a valid choice when nothing else is listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayChoice,
    ::testing::Values(
        ChoiceCase{"tie_goes_to_the_later_row",
                   {row("A", "a:1", "10"), row("B", "b:1", "40"), row("C", "c:1", "40")}, false, "C"},
        ChoiceCase{"64_has_room_65_not", {row("A", "a:1", "64"), row("B", "b:1", "65")}, false, "A"},
        ChoiceCase{"all_full", {row("A", "a:1", "65"), row("B", "b:1", "70")}, false, nullptr},
        ChoiceCase{"locked_for_a_player", {row("L", "l:1", "50", "true"), row("O", "o:1", "20")}, false, "O"},
        ChoiceCase{"locked_for_an_admin", {row("L", "l:1", "50", "true"), row("O", "o:1", "20")}, true, "L"},
        ChoiceCase{"empty_lobby", {row("E", "e:1", "0")}, false, "E"},
        ChoiceCase{"no_rows", {}, false, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

// The time argument makes each address different, so a cached copy of the page is not served. The
// first flag picks the local path with index.php. The slash at the end of the base is not doubled.
TEST(GatewayPage, TheAddressAsksAnUncachedPage) {
    EXPECT_EQ(CConnectCtrl::GatewayUrl(false, "http://web.example/", 1234), "http://web.example/vardrel_bz?time=1234");
    EXPECT_EQ(CConnectCtrl::GatewayUrl(true, "", 5), "http://127.0.0.1/vardrel_bz/index.php?time=5");
}

// -- connection control ------------------------------------------------------------------------------

class ConnectionControl : public ConnectionFixture {
protected:
    // The wall clock is fixed so that the time in request addresses and the guest id can be
    // compared exactly. The settings are overridden before startProgram(), and the profile is
    // filled after it. The interceptor records each request it sees and hands back whatever
    // `answer` holds at that moment, so a test sets the answer before it triggers a request.
    void SetUp() override {
        ConnectionFixture::SetUp();
        kit::Scheduler::instance().setWallClockSource([] { return std::int64_t{1704067200123}; });
        kit::HttpClient::instance().reset();
        ASSERT_TRUE(Settings::overrideForTest("WEB_BASE", "http://web.example"));
        ASSERT_TRUE(Settings::overrideForTest("GUEST_PASSWORD", "246810"));
        startProgram();
        profile->fbName = "Ann";
        kit::setHttpInterceptor([this](const kit::URLRequest& r) -> std::optional<kit::CannedResponse> {
            requests.push_back(r);
            return answer;
        });
    }
    // The interceptor captures this fixture, so it is removed first; a request made after the
    // fixture is gone would otherwise call into a destroyed object.
    void TearDown() override {
        kit::setHttpInterceptor({});
        kit::HttpClient::instance().reset();
        ConnectionFixture::TearDown();
    }

    CConnectCtrl& ctrl() { return *Program::commonCtrl->mConnectCtrl; }
    CCommonCtrl& common() { return *Program::commonCtrl; }
    std::string status() { return common().connectStatus ? common().connectStatus->text() : "<none>"; }
    // Starts from a default response, so a page answered after a failure does not inherit its
    // failure flag or status.
    void answerPage(const std::string& body) {
        answer = kit::CannedResponse{};
        answer->body.assign(body.begin(), body.end());
    }
    void poll() { kit::HttpClient::instance().poll(); }
    // The connect-status timer's ticks, 500 ms apart.
    void ticks(int n) {
        auto& s = kit::Scheduler::instance();
        for (int i = 0; i < n; ++i) {
            s.setNow(s.now() + 500);
            s.fireDueTimers();
        }
    }
    TraceLog trace;
    std::optional<kit::CannedResponse> answer;
    std::vector<kit::URLRequest> requests;
};

// B wins with 30 players against 10, and its host and port are both kept in the control and used
// for the connection.
TEST_F(ConnectionControl, AutoConnectGoesToTheLobbyThePageChooses) {
    answerPage(page({row("A", "a.example:1731", "10"), row("B", "b.example:1722", "30")}));
    ctrl().AutoConnect();
    EXPECT_EQ(status(), "Connecting To Gateway");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "http://web.example/vardrel_bz?time=1704067200123");
    ASSERT_EQ(requests[0].requestHeaders.size(), 1u);
    EXPECT_EQ(requests[0].requestHeaders[0].name, "Cache-Control");
    EXPECT_EQ(requests[0].requestHeaders[0].value, "no-cache");
    // The request has gone out, but its answer is delivered by poll(), so there must be no socket
    // yet.
    EXPECT_FALSE(Program::clientSocket) << "nothing connects before the page arrives";

    poll();
    ASSERT_TRUE(Program::clientSocket);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->lastHost, "b.example");
    EXPECT_EQ(link->lastPort, 1722);
    EXPECT_EQ(ctrl().m_gHost, "b.example");
    EXPECT_EQ(ctrl().m_gPort, 1722);
    EXPECT_EQ(status(), "Connecting to Lobby");
    // The flag starts out true and is cleared by a connection attempt that goes ahead; one that is
    // turned away early leaves it set.
    EXPECT_FALSE(ctrl().bFirst);
}

TEST_F(ConnectionControl, APageThatFailsOrNamesNoLobbyOpensTheLobbyWindow) {
    struct Case {
        const char* what;
        std::optional<kit::CannedResponse> answer;
    };
    kit::CannedResponse failed;
    failed.fail = true;
    kit::CannedResponse notFound;
    notFound.status = 404;
    kit::CannedResponse full;
    const std::string fullPage = page({row("A", "a:1", "70")});
    full.body.assign(fullPage.begin(), fullPage.end());
    // Three different ways to end up without a lobby: no transport, an HTTP error, and a good page
    // whose only lobby has 70 players and so no room. All three must lead to the same result.
    const Case cases[] = {{"transport failure", failed}, {"status 404", notFound}, {"no eligible lobby", full}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window and the trace are cleared for each case, otherwise the first case's window
        // and trace line would satisfy the checks of the later ones.
        common().gatewaylayer.reset();
        trace.lines.clear();
        answer = c.answer;
        ctrl().AutoConnect();
        poll();
        EXPECT_TRUE(common().gatewaylayer) << "the player can still choose a lobby";
        EXPECT_EQ(common().connectStatus, nullptr);
        EXPECT_FALSE(Program::clientSocket);
        EXPECT_TRUE(trace.contains("GATEWAY")) << "the failure leaves a trace line";
    }
}

TEST_F(ConnectionControl, UnsafeAddressesAreRefused) {
    struct Case {
        const char* host;
        int port;
    };
    // Ports outside 1 to 65534 are turned down, as are hosts with a slash or a space. A refused
    // address is not remembered either, so m_gHost stays without a value.
    const Case cases[] = {{"a.example", 0},      {"a.example", 65535}, {"a.example", -1},
                          {"a.example/x", 1722}, {"", 1722},           {"a b", 1722}};
    for (const auto& c : cases) {
        trace.lines.clear();
        ctrl().ConnectToServer(c.host, c.port);
        EXPECT_FALSE(Program::clientSocket) << c.host << ":" << c.port;
        EXPECT_TRUE(trace.contains("refused")) << c.host << ":" << c.port;
        EXPECT_FALSE(ctrl().m_gHost.has_value());
    }
    ctrl().ConnectToServer("a.example", 65534);
    EXPECT_TRUE(Program::clientSocket) << "65534 is the highest port allowed";
}

// Set-up leaves a uid in the profile; with it cleared, the call returns before it touches any
// state. No status is shown, no address is kept and bFirst stays true, so a later call still
// counts as the first.
TEST_F(ConnectionControl, BeforeTheUidIsKnownNothingHappens) {
    profile->fbUID.clear();
    ctrl().ConnectToServer("a.example", 1722);
    EXPECT_FALSE(Program::clientSocket);
    EXPECT_EQ(common().connectStatus, nullptr);
    EXPECT_FALSE(ctrl().m_gHost.has_value());
    EXPECT_TRUE(ctrl().bFirst);
}

TEST_F(ConnectionControl, AChangeOfLobbyLeavesTheOldOneBehind) {
    ctrl().ConnectToServer("a.example", 1722);
    ASSERT_TRUE(link);
    // Kept so that the test can show afterwards that the second connection runs over this same
    // link, with its attempt count going from 1 to 2.
    auto first = link;
    first->accept();
    auto shell = Program::clientShell;
    // Set by hand because no server answers the login here. The users, the player list, the table
    // and the dialogs that follow give the change of lobby something to clear in each place.
    shell->bLoggedIn = true;
    shell->m_users->AddUser("Ann", 1, "1001", 7, 0, 1200, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001, 1200, 0, 0, 0, 0, 1);
    shell->m_users->AddUser("Bob", 2, "2002", 7, 1, 1200, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001, 1200, 0, 0, 0, 0,
                            1);
    common().playerList->Add("2002", 2, "Bob", 1200, 0, 1);
    common().myTableIdx = 7;
    Program::gameCtrl = std::make_shared<CGameCtrl>(programTableContext());
    common().CreateGatewayLayer(true);
    common().CreateRankingsDlg();
    common().CreateInviteBonusDlg(2);

    // Asking for another lobby clears the old one's state within this call. The checks that follow
    // run before the new link is accepted, so nothing here waits for the new lobby to answer.
    ctrl().ConnectToServer("b.example", 1731);
    EXPECT_EQ(common().rankingsDlg, nullptr) << "the old lobby's rankings go";
    EXPECT_EQ(common().inviteBonusDlg, nullptr) << "and so does its news pop-up";
    EXPECT_FALSE(shell->bLoggedIn);
    EXPECT_EQ(shell->m_users->GetUserIdxFromUID("1001"), -1);
    EXPECT_EQ(shell->m_users->GetUserIdxFromUID("2002"), -1);
    EXPECT_TRUE(common().playerList->rows().empty());
    EXPECT_EQ(common().myTableIdx, -1) << "the table screen is closed";
    EXPECT_EQ(common().gatewaylayer, nullptr);
    EXPECT_EQ(link, first) << "the socket is reused";
    EXPECT_EQ(first->connects, 2);
    EXPECT_EQ(first->lastHost, "b.example");
    EXPECT_EQ(ctrl().m_gPort, 1731);

    // The close that the change of lobby causes is not a lost connection.
    first->peerClose();
    for (const auto& line : chat()) EXPECT_EQ(line.find("Disconnected"), std::string::npos) << line;
    EXPECT_EQ(common().mDisconnectCtrl, nullptr);
}

// One dot is added per tick, so three ticks give three dots. The time-out counts from the start of
// the attempt: 3 + 12 = 15 ticks show no window, and the 16th removes the status and opens it.
TEST_F(ConnectionControl, AnUnreachableLobbyLeavesTheStatusThenOpensTheLobbyWindow) {
    ctrl().ConnectToServer("a.example", 1722);
    ASSERT_TRUE(link);
    link->failConnect();
    EXPECT_EQ(status(), "Connecting to Lobby");
    ticks(3);
    EXPECT_EQ(status(), "Connecting to Lobby...");
    ticks(12);
    EXPECT_EQ(common().gatewaylayer, nullptr);
    ticks(1);
    EXPECT_EQ(common().connectStatus, nullptr);
    EXPECT_TRUE(common().gatewaylayer);

    // A later attempt waits its own full 16 ticks, dots and time-out included.
    ctrl().ConnectToServer("b.example", 1722);
    // Drops the window left by the first attempt, so the check after 15 ticks can only see one
    // opened by this attempt. The count of 1 + 14 + 1 ticks shows that the tick counter and the
    // dots start from zero again.
    common().gatewaylayer.reset();
    ticks(1);
    EXPECT_EQ(status(), "Connecting to Lobby.");
    ticks(14);
    EXPECT_EQ(common().gatewaylayer, nullptr);
    ticks(1);
    EXPECT_EQ(common().connectStatus, nullptr);
    EXPECT_TRUE(common().gatewaylayer);
}

// A lobby that refuses the connection (its server not listening yet, as just after a restart)
// is asked again at each tick of the status, at the same address, until one is taken: the
// login then goes out on it and nothing else opens. Once the status has run its 16 ticks, no
// more is asked and the lobby window opens, as for any lobby that does not answer.
TEST_F(ConnectionControl, ARefusedConnectionIsAskedAgainAtEachTickOfTheStatus) {
    // Failing an attempt only marks it as failed; the next tick is what asks again. An attempt
    // that has been neither refused nor taken is left alone, which is why two quiet ticks keep the
    // count at 2.
    ctrl().ConnectToServer("a.example", 1722);
    ASSERT_TRUE(link);
    const std::shared_ptr<MemoryLink> first = link;
    EXPECT_EQ(first->connects, 1);
    first->failConnect();
    EXPECT_EQ(first->connects, 1) << "not before the next tick";
    ticks(1);
    EXPECT_EQ(first->connects, 2);
    EXPECT_EQ(first->lastHost, "a.example");
    EXPECT_EQ(first->lastPort, 1722);
    ticks(2);
    EXPECT_EQ(first->connects, 2) << "an attempt still under way is not asked again";
    first->failConnect();
    ticks(1);
    EXPECT_EQ(first->connects, 3);
    first->accept();
    EXPECT_FALSE(first->written.empty()) << "the login goes out on the connection taken";
    EXPECT_EQ(link, first);
    EXPECT_EQ(common().gatewaylayer, nullptr);

    // A lobby that never listens: asked at each tick until the 16th opens the window.
    ctrl().ConnectToServer("b.example", 1722);
    // Read after ConnectToServer, so the first attempt on b.example is already included and only
    // the repeats are counted.
    const int before = link->connects;
    for (int tick = 1; tick <= 15; ++tick) {
        link->failConnect();
        ticks(1);
    }
    EXPECT_EQ(link->connects, before + 15);
    EXPECT_EQ(common().gatewaylayer, nullptr);
    // The attempt made at tick 15 is refused too, so the 16th tick has a reason to ask again. It
    // opens the window instead, and the count stays at before + 15.
    link->failConnect();
    ticks(1);
    EXPECT_TRUE(common().gatewaylayer);
    ticks(4);
    EXPECT_EQ(link->connects, before + 15) << "nothing is asked once the window is open";
}

// -- the way back from a lost session -------------------------------------------------------------

// A session is lost; the cover's click (Reconnect) goes back to its server. What answers may
// take the connection and close it before the login is answered (a relay in front of a server
// that is down or restarting): that is one more failed attempt, asked again at the next tick
// as a refused one is, never the lobby-selection window. An attempt that times out brings the
// cover back for the next click; a login answered takes it down.
TEST_F(ConnectionControl, TheWayBackGoesOnAskingUntilAServerAnswersTheLogin) {
    // Brings the program to a lost session: connected, logged in, the login answered, then closed
    // by the peer. It runs once per case on the same program, so each case starts from a fresh
    // loss.
    const auto loseSession = [&] {
        ctrl().ConnectToServer("a.example", 1722);
        ASSERT_TRUE(link);
        link->accept();
        Program::clientShell->bLoggedIn = true;
        programAreas().comms->LoginAnswered(true);
        link->peerClose();
        ASSERT_TRUE(common().mDisconnectCtrl) << "the cover shows";
    };
    struct Case {
        const char* what;
        bool closedBeforeTheAnswer;  // else refused
    };
    for (const Case c : {Case{"taken and closed before the login's answer", true}, Case{"refused", false}}) {
        SCOPED_TRACE(c.what);
        loseSession();
        // A failed ASSERT inside the lambda returns only from the lambda, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
        // Losing the session may write to the chat as well. Only lines added after this point are
        // searched for the call to rejoin a room.
        const std::size_t chatBefore = chat().size();
        const int before = link->connects;
        ctrl().Reconnect();
        EXPECT_EQ(link->connects, before + 1);
        for (int tick = 1; tick <= 15; ++tick) {
            if (c.closedBeforeTheAnswer) {
                // The written bytes pile up over all attempts, so only growth shows that this
                // attempt sent a login.
                const std::size_t sentBefore = link->written.size();
                link->accept();
                ASSERT_GT(link->written.size(), sentBefore) << "the login went out";
                link->peerClose();
            } else {
                link->failConnect();
            }
            ticks(1);
            // Reconnect made attempt before + 1 and each tick adds one, so after 15 ticks the
            // count is before + 16. That last attempt is still open when the 16th tick ends the
            // wait.
            ASSERT_EQ(link->connects, before + 1 + tick) << "asked again at tick " << tick;
            ASSERT_EQ(link->lastHost, "a.example");
            ASSERT_FALSE(common().gatewaylayer) << "the lobby window at tick " << tick;
        }
        for (std::size_t i = chatBefore; i < chat().size(); ++i)
            EXPECT_EQ(chat()[i].find("please rejoin a room"), std::string::npos) << chat()[i];

        // The 16th tick: the cover again, not the lobby window; its click tries once more.
        ticks(1);
        EXPECT_FALSE(common().connectStatus);
        EXPECT_FALSE(common().gatewaylayer) << "the lobby window opened";
        ASSERT_TRUE(common().mDisconnectCtrl) << "the cover came back";
        // The cover that came back has to be in its lost state, otherwise it would fade out
        // instead of waiting for a click.
        EXPECT_FALSE(common().mDisconnectCtrl->bConnected);
        const int atCover = link->connects;
        ticks(4);
        EXPECT_EQ(link->connects, atCover) << "nothing is asked while the cover waits for a click";
        ctrl().Reconnect();
        EXPECT_EQ(link->connects, atCover + 1);
        link->accept();
        Program::clientShell->bLoggedIn = true;
        programAreas().comms->LoginAnswered(true);
        EXPECT_FALSE(common().mDisconnectCtrl);
        EXPECT_FALSE(common().connectStatus);
    }
}

// A server that answers the way back's connection but not its login before the status times
// out: the cover comes back, and the answer that arrives after all takes it down again, so no
// cover lies over a live session.
TEST_F(ConnectionControl, ALoginAnsweredAfterTheCoverCameBackTakesItDown) {
    ctrl().ConnectToServer("a.example", 1722);
    link->accept();
    Program::clientShell->bLoggedIn = true;
    link->peerClose();
    ctrl().Reconnect();
    link->accept();
    // The link was accepted but no login answer came, so nothing fails and nothing is retried. The
    // status alone runs out after 16 ticks and brings the cover back.
    ticks(16);
    ASSERT_TRUE(common().mDisconnectCtrl);
    Program::clientShell->bLoggedIn = true;
    programAreas().comms->LoginAnswered(true);
    EXPECT_FALSE(common().mDisconnectCtrl) << "a cover over a live session";
}

// In local mode (the program's own, or the LOCAL setting that ./run and the drives use) the
// lobby window asks this machine's web server for the page, by the local path.
TEST_F(ConnectionControl, TheLobbyWindowAsksTheLocalPageInLocalMode) {
    struct Case {
        const char* webBase;
        const char* url;
    };
    const Case cases[] = {
        {"", "http://127.0.0.1/vardrel_bz/index.php?time=1704067200123"},
        {"http://127.0.0.1:1723/", "http://127.0.0.1:1723/vardrel_bz/index.php?time=1704067200123"},
    };
    // LOCAL and the fixture's own WEB_BASE are overridden only now, after the program has started,
    // so both settings have to be read when the window asks for its page.
    ASSERT_TRUE(Settings::overrideForTest("LOCAL", "1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.webBase);
        ASSERT_TRUE(Settings::overrideForTest("WEB_BASE", c.webBase));
        // The record is emptied and the old window destroyed before a new one is made, so the
        // single request found afterwards belongs to this case. The second base has its own port,
        // which must survive, and its closing slash must not be doubled.
        kit::HttpClient::instance().clearRecorded();
        common().DestroyGatewayLayer();
        common().CreateGatewayLayer(true);
        // Every request asked for, the ones the HTTP client refuses to send too.
        const auto& asked = kit::HttpClient::instance().recorded();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].url, c.url);
    }
}

// -- the guest login's road in local mode ---------------------------------------------------------

TEST_F(ConnectionControl, AGuestLoginInLocalModeConnectsAndSendsTheLogin) {
    ASSERT_TRUE(Settings::overrideForTest("LOCAL", "1"));
    ASSERT_TRUE(Settings::overrideForTest("LOCAL_PORT", "4321"));
    // What the guest button does before the session connects.
    GuestIdentity::Fill(*profile);

    // Creating the session is enough to start the connection: by the next line the link exists and
    // points at this machine on the port from LOCAL_PORT.
    Program::_fbSession = std::make_shared<FBSession>(programAreas().session(), std::map<std::string, std::string>{}, false);
    EXPECT_TRUE(requests.empty()) << "local mode asks no gateway";
    ASSERT_TRUE(link);
    EXPECT_EQ(link->lastHost, "127.0.0.1");
    EXPECT_EQ(link->lastPort, 4321);
    EXPECT_EQ(profile->fbName, "Guest");
    EXPECT_EQ(profile->fbUID, GuestIdentity::Id(1704067200123));

    link->accept();
    // Exactly one frame may go out once the link is accepted. Header and login details are read
    // from the same payload object, so the header has to be read first to leave the position at
    // the details.
    const auto sent = commstest::frames(link->written);
    ASSERT_EQ(sent.size(), 1u);
    MyByteArray payload(sent[0].payload);
    EXPECT_EQ(proto::Header::Read(payload).id, proto::mSG_LOGIN_DETAILS);
    const proto::LoginDetails login = proto::LoginDetails::Read(payload);
    EXPECT_EQ(login.version, "1.6.02");
    EXPECT_EQ(login.name, "Guest");
    EXPECT_EQ(login.password, "246810");
    EXPECT_EQ(login.uid, profile->fbUID);
    EXPECT_EQ(login.sex, "male");
    // The password has to be in the login message but must not appear in any trace line.
    for (const auto& line : trace.lines) EXPECT_EQ(line.find("246810"), std::string::npos) << line;
}

// Only the low 32 bits count, read as signed: 0x100000005 loses its top bit and gives 5, and
// 0x80000000 has just the sign bit set and gives -2147483648. The fixture's clock value
// 1704067200123 leaves 3260150907, which is above the signed range and becomes -1034816389, so a
// guest id can be negative.
TEST(GuestIdentity, TheIdIsTheLowWordOfTheClockAsASignedNumber) {
    EXPECT_EQ(GuestIdentity::Id(1000), "1000");
    EXPECT_EQ(GuestIdentity::Id(0x1'0000'0005LL), "5");
    EXPECT_EQ(GuestIdentity::Id(0x8000'0000LL), "-2147483648");
    EXPECT_EQ(GuestIdentity::Id(1704067200123LL), std::to_string(static_cast<std::int32_t>(1704067200123LL & 0xFFFFFFFF)));
}

} // namespace

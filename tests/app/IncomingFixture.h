#pragma once
// The fixture of the incoming-message tests: a real Shell (not the recording one) in
// Program::clientShell with the program's handlers registered, hooks that note every controller
// call they receive by name and arguments, and helpers that build the server's payloads
// with the protocol's types.
#include "ProgramCommsFixture.h"
#include "ProgramAreas.h"

#include "app/AppCommsHost.h"
#include "app/ProgramHooks.h"
#include "app/Program.h"
#include "app/MessageHandlers.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "proto/RelayedStrike.h"
#include "proto/RoomMessages.h"
#include "app/CCommonCtrl.h"
#include "table_view_contexts.h"
#include "table/TableContext.h"
#include "table/TableScreenHooks.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace commstest {

class IncomingHost : public RecordingHost, public ProgramHooks, public TableScreenHooks {
public:
    IncomingHost() : ProgramHooks(programAreas()) {
        program = programAreas().comms.get();
        linesBehind = &programAreas().comms->lines;
        programValues.emplace(CommsContext{Program::local, Program::fbProfileData, Program::CLIENT_VERSION,
                                           Program::clientSocket, Program::bLocal, *this, *this});
        noteHooks();
    }

    // The instant-message window is the test's; the login is noted, then answered as the
    // program answers it: the tests see what each area shows. A copy registers these afresh, as
    // it answers for itself.
    void noteHooks() {
        lobby.imWindowSlotOf = [this](const std::string&) -> std::optional<int> {
            if (imWindow == -1) return std::nullopt;
            return imWindow;
        };
        session.localPlayerLoggedIn = [this](const proto::LoginResult& login) {
            note("LocalPlayerLoggedIn(" + login.uid + ")");
            acceptedWhenLoggedIn = Program::clientShell && Program::clientShell->bLoggedIn;
            LocalPlayerLoggedIn(login);
        };
    }

    std::vector<std::string> calls;
    int imWindow = -1;
    // Whether the protocol had taken the login as accepted when the login was told.
    bool acceptedWhenLoggedIn = false;

    bool called(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    bool calledStartingWith(const std::string& prefix) const {
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }

    void JoinTableReceived(const std::string& uid, int t, int s, const std::optional<std::string>& h) override {
        note("JoinTableReceived(" + uid + "," + std::to_string(t) + "," + std::to_string(s) + "," + opt(h) + ")");
    }
    void ExitTableReceived(const std::string& uid) override { note("ExitTableReceived(" + uid + ")"); }
    void SitTableReceived(const std::string& uid, int t, int s) override {
        note("SitTableReceived(" + uid + "," + std::to_string(t) + "," + std::to_string(s) + ")");
    }
    void StandTableReceived(const std::string& uid, int t, int s) override {
        note("StandTableReceived(" + uid + "," + std::to_string(t) + "," + std::to_string(s) + ")");
    }
    void ToggleBallInHand(bool on, bool send) override { note("ToggleBallInHand(" + b(on) + "," + b(send) + ")"); }
    void ShowSitButton(int seat, bool show) override {
        note("ShowSitButton(" + std::to_string(seat) + "," + b(show) + ")");
    }
    // The called pocket and the power.
    void StrikeReplayed(const RelayedStrike& s) override {
        note("StrikeReplayed(" + std::to_string(s.calledPocket) + "," + std::to_string(static_cast<int>(s.power)) +
             ")");
    }
    void ServerUpdateCue(double, double, double, int ball) override {
        note("ServerUpdateCue(" + std::to_string(ball) + ")");
    }
    void HideCue() override { note("HideCue"); }
    void SimEndShotTimeExpired() override { note("SimEndShotTimeExpired"); }
    void UpdatePushShot(bool p) override { note("UpdatePushShot(" + b(p) + ")"); }
    void UpdateTurn(bool a) override { note("UpdateTurn(" + b(a) + ")"); }
    // The shared controller's overlays as the login's answer leaves them.
    void LoginAnswered(bool accepted) override {
        if (!accepted) note("DestroyDisconnectCtrl");
        note("DestroyConnectStatus");
    }

private:
    void note(std::string s) { calls.push_back(std::move(s)); }
    static std::string b(bool v) { return v ? "true" : "false"; }
    static std::string opt(const std::optional<std::string>& s) { return s ? *s : "null"; }
};

// What the table's handlers ask of the program, the lobby and money, noted with the host's
// calls (in the order they come) where a test looks; the rest goes to the program's own answers.
inline TableProgramNeeds notedTableProgram(std::vector<std::string>& calls) {
    TableProgramNeeds needs = programTableProgram();
    needs.tableScreenOpening = [&calls] { calls.push_back("TableScreenOpening"); };
    return needs;
}

inline TableLobbyNeeds notedTableLobby(std::vector<std::string>& calls) {
    TableLobbyNeeds needs = programLobbyForTable();
    needs.gameSearchOver = [&calls] { calls.push_back("StopSearch"); };
    // The lobby's row of a table, noted with the seats it shows, then drawn as the program does.
    needs.tableSeatsChanged = [&calls, drawn = needs.tableSeatsChanged](int table,
                                                                       const std::optional<std::string>& seat1,
                                                                       const std::optional<std::string>& seat2) {
        const auto seat = [](const std::optional<std::string>& uid) { return uid ? *uid : "null"; };
        calls.push_back("UpdateTableListSeats(" + std::to_string(table) + "," + seat(seat1) + "," + seat(seat2) + ")");
        drawn(table, seat1, seat2);
    };
    return needs;
}

// Its store lists "Cue<i>" and "Cloth<i>" for 0 <= i < 16, so a line shows which item it names.
inline TableMoneyNeeds notedTableMoney(std::vector<std::string>& calls) {
    using Shelf = TableMoneyNeeds::Shelf;
    const auto args = [](int t, int a, int s) {
        return std::to_string(t) + "," + std::to_string(a) + "," + std::to_string(s);
    };
    TableMoneyNeeds needs = programMoneyOnTable();
    needs.betOffered = [&calls, args](int t, int a, int s) { calls.push_back("ProposeBet(" + args(t, a, s) + ")"); };
    needs.tableBetReported = [&calls, args](int t, int a, int s) {
        calls.push_back("UpdateBet(" + args(t, a, s) + ")");
    };
    needs.betStatusSaid = [&calls](const std::string& text, int) {
        calls.push_back("UpdateStatusInfo(" + text + ")");
    };
    needs.shopItem = [](Shelf shelf, int i) {
        const char* kind = shelf == Shelf::Cue ? "Cue" : "Cloth";
        return TableMoneyNeeds::Item{i >= 0 && i < 16 ? kind + std::to_string(i) : "",
                                     shelf == Shelf::Cue ? i * 100 + 50 : i * 200};
    };
    needs.itemChosen = [&calls](Shelf shelf, int i) {
        calls.push_back((shelf == Shelf::Cue ? "SelectCue(" : "SelectCloth(") + std::to_string(i) + ")");
    };
    return needs;
}

// The program's table-screen context with those three in place of the program's answers.
inline std::unique_ptr<TableContext> notedTableContext(TableContext& c, TableProgramNeeds& program,
                                                       TableLobbyNeeds& lobby, TableMoneyNeeds& money) {
    return std::unique_ptr<TableContext>(new TableContext{
        .geometry = c.geometry, .display = c.display, .sim = c.sim, .me = c.me, .shell = c.shell,
        .game = c.game, .tables = c.tables, .program = program, .chat = c.chat, .lines = c.lines, .lobby = lobby,
        .money = money,
        .session = c.session, .local = c.local, .play = c.play, .dialogs = c.dialogs, .shared = c.shared,
        .cueBallGrab = c.cueBallGrab, .autoSize = c.autoSize, .platform = c.platform, .utils = c.utils});
}

// The 25 fields of a user-details record.
struct UserFields {
    std::int32_t idx = 7;
    std::string name = "Bob", uid = "2002", sex = "male";
    std::int32_t table = -1, seat = -1, rating = 1300, vcash = 500, runouts = 1, streak = 2, wins = 3, losses = 4,
                 highestStreak = 5, invites = 6, level = 9, progress = 10, cue = 1, cloth = 0, inventory = 0x10003,
                 highestRating = 1400, daily = 0, highestDaily = 0, search = 0, loginType = 1, avatar = 3;
    Bytes bytes() const {
        return fieldsOf(proto::UserRecord{idx, name, uid, sex, table, seat, rating, vcash, runouts, streak, wins, losses,
                                          highestStreak, invites, level, progress, cue, cloth, inventory,
                                          highestRating, daily, highestDaily, search, loginType, avatar});
    }
};

class IncomingFixture : public ProgramCommsFixture {
protected:
    void SetUp() override {
        ProgramCommsFixture::SetUp();
        calls = IncomingHost();
        calls.noteHooks();
        // The protocol's own lines go to the fixture's recording host, as for every shell here.
        calls.programValues.emplace(CommsContext{Program::local, Program::fbProfileData, Program::CLIENT_VERSION,
                                                 Program::clientSocket, Program::bLocal, calls, host});
        real = std::make_shared<Shell>();
        real->setContext(&calls.context());
        tableContext = notedTableContext(*programAreas().table, tableProgram, tableLobby, tableMoney);
        RegisterMessageHandlers(*real, calls, calls, *tableContext, programAreas());
        Program::clientShell = real;
    }
    void TearDown() override {
        real.reset();
        ProgramCommsFixture::TearDown();
    }
    // One payload through Receive; the payload is always consumed to its end.
    void receive(std::int32_t id, const Bytes& fields) {
        MyByteArray m(message(id, CODE, fields));
        real->Receive(m);
        EXPECT_EQ(m.position(), m.length());
    }
    // The local player in slot 0, logged in, at a table (or -1) and seat.
    void loggedInAs(int table = -1, int seat = -1) {
        real->m_users->AddUser("Ann", 1, "1001", table, seat, 1200, 1000, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001,
                               1200, 0, 0, 0, 1, 1);
        real->bLoggedIn = true;
        Program::commonCtrl->myTableIdx = table;
    }
    const User& slot(int s) const { return real->m_users->users[static_cast<std::size_t>(s)]; }

    IncomingHost calls;
    TableProgramNeeds tableProgram = notedTableProgram(calls.calls);
    TableLobbyNeeds tableLobby = notedTableLobby(calls.calls);
    TableMoneyNeeds tableMoney = notedTableMoney(calls.calls);
    std::unique_ptr<TableContext> tableContext;
    std::shared_ptr<Shell> real;
};

} // namespace commstest

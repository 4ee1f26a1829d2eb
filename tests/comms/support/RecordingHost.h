#pragma once
// RecordingHost: the program above the protocol as a test scripts it: the local player, his
// table, bets, races and table records per table, the rules' state, the play controller's
// balls, a sit button, open IM windows; and a record of every chat line, dialog, overlay and
// window call the protocol makes. It is also the protocol's chat lines (ChatLines) while a
// fixture installs it so.
//
// A test of the protocol with the program's own wiring behind it sets `program` (the
// application's host) and `linesBehind` (the chat's answer): what is not scripted here (the
// local player, his table, the chat history, the transport, the play controller) is then asked
// of them.
#include "comms/ChatLines.h"
#include "comms/CommsHost.h"
#include "comms/MySocket.h"
#include "proto/GameMessages.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class RecordingHost : public CommsHost, public ChatLines {
public:
    struct Notice {
        std::string text;
        int type;
        double x, y;
    };
    struct JoinDialog {
        int table, seat;
        std::string text;
        int joinType;
    };
    struct SitButtonPlace {
        double x, y, width;
    };

    // -- the program behind, when the test wants its own ------------------------------------
    CommsHost* program = nullptr;
    ChatLines* linesBehind = nullptr;

    // -- scripted --------------------------------------------------------------------------
    LoginDetails login{"Ann", "pw-secret", "1001", "female"};
    std::string version = "1.6.02";
    int myTable = -1;
    Shell* shell = nullptr;
    std::shared_ptr<MySocket> socket;
    // The play controller: null balls means there is none.
    double cueError = 0;
    std::optional<std::vector<proto::RestState::BallRecord>> balls;
    int domino = 0;
    std::map<int, int> bets, races, simEndIdx, racks;
    std::map<int, bool> turn1P;
    int rulesType = 0, p1Spots = 0, nextBall = 0, calledPocket = -1, loginType = 0;
    std::map<int, SitButtonPlace> sitButtons;
    std::vector<int> imWindows;

    // -- recorded --------------------------------------------------------------------------
    std::vector<std::string> lines;  // "text|colour", when no program is behind
    std::vector<Notice> notices;
    std::vector<JoinDialog> joinDialogs;
    std::vector<std::string> overlayCalls;  // in call order
    std::vector<std::pair<int, std::string>> imLines;

    LoginDetails Login() override { return program ? program->Login() : login; }
    std::string ClientVersion() override { return program ? program->ClientVersion() : version; }
    std::string MyUid() override { return program ? program->MyUid() : login.uid; }
    int MyTableIdx() override { return program ? program->MyTableIdx() : myTable; }
    Shell* ClientShell() override { return program ? program->ClientShell() : shell; }
    MySocket* ClientSocket() override { return program ? program->ClientSocket() : socket.get(); }
    void SetClientSocket(std::shared_ptr<MySocket> s) override {
        if (program)
            program->SetClientSocket(std::move(s));
        else
            socket = std::move(s);
    }
    void Post(const std::string& text, const std::string& colour) override {
        if (program && linesBehind)
            linesBehind->Post(text, colour);
        else
            lines.push_back(text + "|" + colour);
    }
    // Without the program behind, the console is off.
    void PostConsole(const std::string& text, const std::string& colour) override {
        if (program && linesBehind) linesBehind->PostConsole(text, colour);
    }
    void PostToConversation(int slot, const std::string& text, const std::string& colour) override {
        imLines.push_back({slot, text + "|" + colour});
    }
    // The scripted open windows.
    void PostToConversations(const std::string& text, const std::string& colour) override {
        for (int slot : imWindows) PostToConversation(slot, text, colour);
    }
    void OfferShare(const std::string& p, const std::string& t, const std::string& c, const std::string& d) override {
        if (program) program->OfferShare(p, t, c, d);
    }
    bool LocalMode() override { return program && program->LocalMode(); }
    bool MyselfIsAdmin() override { return program && program->MyselfIsAdmin(); }
    void UpdateConnectStatus(const std::string& text) override {
        if (program) program->UpdateConnectStatus(text);
    }
    CConnectCtrl* SharedConnectCtrl() override { return program ? program->SharedConnectCtrl() : nullptr; }
    void LeaveTableForNewLobby() override {
        if (program) program->LeaveTableForNewLobby();
    }
    void ClearPlayerList() override {
        if (program) program->ClearPlayerList();
    }
    void ResetTables() override {
        if (program) program->ResetTables();
    }
    void UpdateLobbyPort(int port) override {
        if (program) program->UpdateLobbyPort(port);
    }
    void RemoveGatewayLayer() override {
        if (program) program->RemoveGatewayLayer();
    }
    double CueError() override { return program ? program->CueError() : cueError; }
    bool TableBalls(proto::RestState& into) override {
        if (program) return program->TableBalls(into);
        if (!balls) return false;
        into.balls = *balls;
        into.domino = domino;
        return true;
    }
    std::optional<Position> CueBallPosition() override {
        if (program) return program->CueBallPosition();
        if (!balls || balls->empty()) return std::nullopt;
        return Position{balls->front().x, balls->front().y};
    }

    int GetBet(int table) override { return find(bets, table, 0); }
    int GetRaceTo(int table) override { return find(races, table, 0); }
    int GetSimEndIdx(int table) override { return find(simEndIdx, table, 0); }
    int GetRacks(int table) override { return find(racks, table, 0); }
    bool GetTurn1P(int table) override { return find(turn1P, table, false); }
    int RulesType() override { return rulesType; }
    int RulesP1Spots() override { return p1Spots; }
    int RulesNextBall() override { return nextBall; }
    int CalledPocketIdx() override { return calledPocket; }
    bool SitButton(int seat, double& x, double& y, double& width) override {
        auto it = sitButtons.find(seat);
        if (it == sitButtons.end()) return false;
        x = it->second.x;
        y = it->second.y;
        width = it->second.width;
        return true;
    }
    void CreateNoticeDlg(const std::string& text, int type, double x, double y) override {
        notices.push_back({text, type, x, y});
    }
    void CreateJoinTableDlg(int table, int seat, const std::string& text, int joinType) override {
        joinDialogs.push_back({table, seat, text, joinType});
    }
    void CreateDisconnectCtrl() override { overlayCalls.push_back("CreateDisconnectCtrl"); }
    void DisconnectCtrlConnect(bool connected) override {
        overlayCalls.push_back(connected ? "Connect(true)" : "Connect(false)");
    }
    void DestroyDisconnectCtrl() override { overlayCalls.push_back("DestroyDisconnectCtrl"); }
    void DestroyConnectStatus() override { overlayCalls.push_back("DestroyConnectStatus"); }
    void CreateGatewayLayer(bool force) override {
        overlayCalls.push_back(force ? "CreateGatewayLayer(true)" : "CreateGatewayLayer(false)");
    }
    int GetMyLoginType() override { return loginType; }

private:
    template <class V> static V find(const std::map<int, V>& m, int key, V fallback) {
        auto it = m.find(key);
        return it == m.end() ? fallback : it->second;
    }
};

// The recording host in place of the protocol's chat lines while this lives; the chat's own
// answer it replaced stays behind the host (for a program behind it) and comes back after.
class RecordedChatLines {
public:
    explicit RecordedChatLines(RecordingHost& host) : before_(&ChatLines::standard()) {
        host.linesBehind = before_;
        ChatLines::setStandard(&host);
    }
    ~RecordedChatLines() { ChatLines::setStandard(before_); }
    RecordedChatLines(const RecordedChatLines&) = delete;
    RecordedChatLines& operator=(const RecordedChatLines&) = delete;

private:
    ChatLines* before_;
};

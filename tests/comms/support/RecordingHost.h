#pragma once
// RecordingHost: the program above the protocol as a test scripts it: the local player, his
// table, open IM windows; and a record of every chat line, overlay and window call the
// protocol makes. It is also the protocol's chat lines (ChatLines) while a fixture installs it
// so.
//
// A test of the protocol with the program's own wiring behind it sets `program` (the
// application's host) and `linesBehind` (the chat's answer): what is not scripted here (the
// local player, his table, the chat history, the transport) is then asked of them.
#include "comms/ChatLines.h"
#include "comms/CommsHost.h"
#include "comms/MySocket.h"

#include <memory>
#include <string>
#include <vector>

class RecordingHost : public CommsHost, public ChatLines {
public:
    // -- the program behind, when the test wants its own ------------------------------------
    CommsHost* program = nullptr;
    ChatLines* linesBehind = nullptr;

    // -- scripted --------------------------------------------------------------------------
    LoginDetails login{"Ann", "pw-secret", "1001", "female"};
    std::string version = "1.6.02";
    int myTable = -1;
    std::shared_ptr<MySocket> socket;
    int loginType = 0;
    std::vector<int> imWindows;
    std::string hostUid;  // of the local player's table, for CheckHost

    // -- recorded --------------------------------------------------------------------------
    std::vector<std::string> lines;  // "text|colour", when no program is behind
    std::vector<std::string> overlayCalls;  // in call order
    std::vector<std::pair<int, std::string>> imLines;
    std::vector<std::string> tableCalls;  // what the users' records asked of the table, in order

    LoginDetails Login() override { return program ? program->Login() : login; }
    std::string ClientVersion() override { return program ? program->ClientVersion() : version; }
    std::string MyUid() override { return program ? program->MyUid() : login.uid; }
    int MyTableIdx() override { return program ? program->MyTableIdx() : myTable; }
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
    void UpdatePlayersCue() override {
        tableCalls.push_back("UpdatePlayersCue");
        if (program) program->UpdatePlayersCue();
    }
    bool CheckHost(int table, const std::string& uid) override {
        if (program) return program->CheckHost(table, uid);
        return table == MyTableIdx() && table != -1 && uid == hostUid;
    }
    void SetClothType(int cloth, bool apply) override {
        tableCalls.push_back("SetClothType(" + std::to_string(cloth) + (apply ? ", true)" : ", false)"));
        if (program) program->SetClothType(cloth, apply);
    }
    void RefreshLevelBar() override {
        tableCalls.push_back("RefreshLevelBar");
        if (program) program->RefreshLevelBar();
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

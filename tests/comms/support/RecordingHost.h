#pragma once
// RecordingHost: the program above the protocol as a test scripts it: the local player, his
// table, open IM windows; and a record of every chat line, overlay and window call the
// protocol makes.
//
// A test of the protocol with the program's own wiring behind it sets `program` (the
// application's host): what is not scripted here (the local player, his table, the chat
// history, the transport) is then asked of it.
#include "comms/CommsHost.h"
#include "comms/MySocket.h"

#include <memory>
#include <string>
#include <vector>

class RecordingHost : public CommsHost {
public:
    // -- the program behind, when the test wants its own ------------------------------------
    CommsHost* program = nullptr;

    // -- scripted --------------------------------------------------------------------------
    LoginDetails login{"Ann", "pw-secret", "1001", "female"};
    std::string version = "1.6.02";
    int myTable = -1;
    std::shared_ptr<MySocket> socket;
    int loginType = 0;
    std::vector<int> imWindows;

    // -- recorded --------------------------------------------------------------------------
    std::vector<std::string> lines;  // "text|colour", when no program is behind
    std::vector<std::string> overlayCalls;  // in call order
    std::vector<std::pair<int, std::string>> imLines;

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
    void PostLine(const std::string& text, const std::string& colour) override {
        if (program)
            program->PostLine(text, colour);
        else
            lines.push_back(text + "|" + colour);
    }
    bool ConsoleLines() override { return program && program->ConsoleLines(); }
    void OfferShare(const std::string& p, const std::string& t, const std::string& c, const std::string& d) override {
        if (program) program->OfferShare(p, t, c, d);
    }
    bool ChatCommand(const std::string& text, Outbox& out) override {
        return program && program->ChatCommand(text, out);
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
    std::vector<int> OpenIMWindows() override { return imWindows; }
    void IMMessage(int slot, const std::string& text, const std::string& colour) override {
        imLines.push_back({slot, text + "|" + colour});
    }
    int GetMyLoginType() override { return loginType; }
};

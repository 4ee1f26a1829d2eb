#pragma once
// RecordingHost: the program above the protocol as a test scripts it: the local player, his
// table, open IM windows; and a record of every chat line and of what each event of the
// connection the protocol tells leaves on the shared controller's overlays. It is also the
// protocol's chat lines (ChatLines) of the contexts it hands.
//
// A test of the protocol with the program's own wiring behind it sets `program` (the
// application's answers), `programValues` (the program's local player, identity and transport)
// and `linesBehind` (the program's chat lines): what is not scripted here is then theirs.
#include "base/LocalPlayer.h"
#include "comms/ChatLines.h"
#include "comms/CommsContext.h"
#include "comms/ConnectionEvents.h"
#include "comms/MySocket.h"
#include "comms/Profile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RecordingHost : public ConnectionEvents, public ChatLines {
public:
    RecordingHost() { setLogin("Ann", "pw-secret", "1001", "female"); }
    // A copy takes the script and the record; the contexts stay the ones made with this host.
    RecordingHost(const RecordingHost& other) : RecordingHost() { *this = other; }
    RecordingHost& operator=(const RecordingHost& other) {
        if (this == &other) return *this;
        program = other.program;
        linesBehind = other.linesBehind;
        local = other.local;
        *me = *other.me;
        version = other.version;
        socket = other.socket;
        localMode = other.localMode;
        loginType = other.loginType;
        imWindows = other.imWindows;
        hostUid = other.hostUid;
        lines = other.lines;
        overlayCalls = other.overlayCalls;
        imLines = other.imLines;
        tableCalls = other.tableCalls;
        return *this;
    }

    // -- the program behind, when the test wants its own ------------------------------------
    // Its answers to the connection's events, and its values in place of the scripted ones
    // (made with this host as the events, so they are still recorded here).
    ConnectionEvents* program = nullptr;
    std::optional<CommsContext> programValues;
    ChatLines* linesBehind = nullptr;

    // -- scripted --------------------------------------------------------------------------
    LocalPlayer local;
    std::shared_ptr<Profile> me = std::make_shared<Profile>();
    std::string version = "1.6.02";
    std::shared_ptr<MySocket> socket;
    bool localMode = false;
    int loginType = 0;
    std::vector<int> imWindows;
    std::string hostUid;  // of the local player's table, for HostsTable

    void setLogin(const std::string& name, const std::string& password, const std::string& uid,
                  const std::string& sex) {
        me->fbName = name;
        me->fbPass = password;
        me->fbUID = uid;
        me->fbSex = sex;
    }

    // What the protocol objects are handed: the program's values once it is behind, else the
    // scripted ones; the events come here either way.
    const CommsContext& context() const { return programValues ? *programValues : own_; }

    // -- recorded --------------------------------------------------------------------------
    std::vector<std::string> lines;  // "text|colour", when no program is behind
    // The shared controller's overlays as each event of the connection leaves them, in order.
    std::vector<std::string> overlayCalls;
    std::vector<std::pair<int, std::string>> imLines;
    std::vector<std::string> tableCalls;  // what the users' records asked of the table, in order

    void Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                 int fontSize) override {
        if (program && linesBehind)
            linesBehind->Message(text, colour, lineBreak, bold, scroll, fontSize);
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

    int LoginType() override { return loginType; }
    bool MyselfIsAdmin() override { return program && program->MyselfIsAdmin(); }
    bool HostsTable(int table, const std::string& uid) override {
        if (program) return program->HostsTable(table, uid);
        return table == context().local.tableIdx && table != -1 && uid == hostUid;
    }
    void OfferShare(const std::string& p, const std::string& t, const std::string& c, const std::string& d) override {
        if (program) program->OfferShare(p, t, c, d);
    }
    void Connecting(const std::string& status) override {
        if (program) program->Connecting(status);
    }
    void Connected() override {
        record({"CreateDisconnectCtrl", "Connect(true)", "DestroyDisconnectCtrl"});
        if (program) program->Connected();
    }
    void Lost(bool hadSession) override {
        const bool inLobby = context().local.InLobby();
        if (inLobby && !hadSession)
            record({"DestroyConnectStatus", "CreateGatewayLayer(true)"});
        else if (inLobby)
            record({"DestroyConnectStatus", "CreateDisconnectCtrl", "Connect(false)"});
        else
            record({"CreateDisconnectCtrl", "Connect(false)"});
        if (program) program->Lost(hadSession);
    }
    void LoginAnswered(bool accepted) override {
        if (!accepted) record({"DestroyDisconnectCtrl"});
        record({"DestroyConnectStatus"});
        if (program) program->LoginAnswered(accepted);
    }
    void NoLobby() override {
        record({"DestroyConnectStatus", "CreateGatewayLayer(true)"});
        if (program) program->NoLobby();
    }
    void ConnectFailed() override {
        if (program) program->ConnectFailed();
    }
    void LoginRefused(const std::string& reason) override {
        overlayCalls.push_back("ShowRefusal(" + reason + ")");
        if (program) program->LoginRefused(reason);
    }
    void LeavingLobby() override {
        if (program) program->LeavingLobby();
    }
    void TablesReset() override {
        if (program) program->TablesReset();
    }
    void LobbyChosen(int port) override {
        if (program) program->LobbyChosen(port);
    }
    void PlayersCueChanged() override {
        tableCalls.push_back("UpdatePlayersCue");
        if (program) program->PlayersCueChanged();
    }
    void TableClothChanged(int cloth) override {
        tableCalls.push_back("SetClothType(" + std::to_string(cloth) + ", true)");
        if (program) program->TableClothChanged(cloth);
    }
    void LevelChanged() override {
        tableCalls.push_back("RefreshLevelBar");
        if (program) program->LevelChanged();
    }

private:
    void record(std::initializer_list<const char*> calls) {
        for (const char* c : calls) overlayCalls.emplace_back(c);
    }

    const CommsContext own_{local, me, version, socket, localMode, *this, *this};
};

#pragma once
// AppCommsHost: the program's answer to what the connection tells it, and the context the
// program hands the protocol objects (the local player, his identity, the transport, the local
// mode). What the connection means for the shared controller's own screens (the connect
// status, the lost-connection overlay, the cloth's tint) that controller answers itself: the
// host passes those events on while one is handed in, and keeps the questions and the events
// that reach the lists, the registry, the lobby's widgets and the table view. Where a screen
// does not exist yet, nothing happens, as with no answer at all. The program's areas own the
// one host (Areas::comms); the protocol object and the shared controller's connection control
// are handed its context.
#include "comms/ChatLines.h"
#include "comms/CommsContext.h"
#include "comms/ConnectionEvents.h"

class CCommonCtrl;

class AppCommsHost : public ConnectionEvents {
public:
    AppCommsHost();
    AppCommsHost(const AppCommsHost&) = delete;
    AppCommsHost& operator=(const AppCommsHost&) = delete;

    int LoginType() override;
    bool MyselfIsAdmin() override;
    bool HostsTable(int table, const std::string& uid) override;

    void Connecting(const std::string& status) override;
    void Connected() override;
    void Lost(bool hadSession) override;
    void LoginAnswered(bool accepted) override;
    void NoLobby() override;
    void LoginRefused(const std::string& reason) override;
    void ConnectFailed() override;
    void LeavingLobby() override;
    void TablesReset() override;
    void LobbyChosen(int port) override;

    void PlayersCueChanged() override;
    void TableClothChanged(int cloth) override;
    void LevelChanged() override;
    void OfferShare(const std::string& picture, const std::string& title, const std::string& caption,
                    const std::string& description) override;

    // The program's one way to the chat (the protocol's and every area's lines) goes to the chat
    // area's answer while the chat area lives (its wiring hands it in and takes it back), and
    // nowhere before or after.
    class LinesToChat final : public ChatLines {
    public:
        ChatLines* chat = nullptr;
        void Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                     int fontSize) override;
        void PostConsole(const std::string& text, const std::string& colour) override;
        void PostToConversation(int slot, const std::string& text, const std::string& colour) override;
        void PostToConversations(const std::string& text, const std::string& colour) override;
    };
    LinesToChat lines;

    // The program's shared controller, which hears the connection's screen events: Main hands
    // it in as it makes one, and it is taken back when the program lets go of it or it ends.
    CCommonCtrl* sharedCtrl = nullptr;

    const CommsContext context;
};

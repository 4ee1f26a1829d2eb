#pragma once
// AppCommsHost: the program's answer to what the connection tells it, and the context the
// program hands the protocol objects (the local player, his identity, the transport, the local
// mode). The screens the answers reach are the shared controller's and the areas' it holds;
// where one does not exist yet, nothing happens, as with no answer at all. Main hands the
// context to the protocol object and the shared controller hands it to its connection control.
#include "comms/ChatLines.h"
#include "comms/CommsContext.h"
#include "comms/ConnectionEvents.h"

class AppCommsHost : public ConnectionEvents {
public:
    static AppCommsHost& instance();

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

    const CommsContext context;
};

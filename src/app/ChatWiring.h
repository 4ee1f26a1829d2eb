#pragma once
// ChatWiring: app's side of the chat area: the chat's context, the chat's answer to a line in
// the chat (handed to the program's one way there, AppCommsHost's lines, while it lives), and
// the chat's own object as the table screen meets it.
#include "chat/ChatArea.h"
#include "chat/ChatContext.h"
#include "chat/ChatHandlers.h"
#include "chat/ChatInLobby.h"

class AppCommsHost;

class ChatWiring {
public:
    // `comms`: the program's connection host, whose protocol lines reach the chat while this lives.
    ChatWiring(Outbox& outbox, const std::shared_ptr<CProfile>& shownProfile, PlayerListHost& players,
               AppCommsHost& comms);
    ~ChatWiring();
    ChatWiring(const ChatWiring&) = delete;
    ChatWiring& operator=(const ChatWiring&) = delete;

    ChatContext context;
    ChatLogLines lines{context};
    // The chat as the table screen meets it; its views move with the local player through the
    // shared controller, which keeps where they lie.
    class OnTable final : public ChatArea {
    public:
        using ChatArea::ChatArea;
        void LocalTableChanged(int table) override;
    };
    OnTable area{context};
    // The chat as the lobby lays it out.
    ChatInLobby inLobby{context};

private:
    AppCommsHost& comms_;
};

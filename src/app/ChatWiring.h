#pragma once
// ChatWiring: app's side of the chat area: the chat's log, the chat's context, the chat's
// answer to a line in the chat (handed to the program's one way there, AppCommsHost's lines,
// while it lives), and the chat's own objects as the table screen and the lobby meet them.
#include "chat/CChatLog.h"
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

    // The chat area's one log, made first: the context hands it to the chat's objects, and
    // app's answers for the other areas (the lobby's clock, the room's arrival lines) read it.
    CChatLog log;
    ChatContext context;
    ChatLogLines lines{context};
    // The chat as the table screen meets it.
    ChatArea area{context};
    // The chat as the lobby lays it out.
    ChatInLobby inLobby{context};

private:
    AppCommsHost& comms_;
};

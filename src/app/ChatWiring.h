#pragma once
// ChatWiring: app's side of the chat area: the chat's context, and what the chat asks of the
// shared controller, the lobby and the program (ChatNeeds), answered through the program's
// objects as they are at the moment of asking. While it lives, the protocol's own lines go to
// the chat (its ChatLines answer is the protocol's standard one).
#include "chat/ChatArea.h"
#include "chat/ChatContext.h"
#include "chat/ChatHandlers.h"
#include "chat/ChatNeeds.h"

class ChatWiring : public ChatNeeds {
public:
    explicit ChatWiring(Outbox& outbox);
    ~ChatWiring() override;
    ChatWiring(const ChatWiring&) = delete;
    ChatWiring& operator=(const ChatWiring&) = delete;

    std::string MyLobbyName() override;
    CProfile* ProfileData() override;
    CChatEdit* ChatEdit() override;
    CSendEdit* SendEdit() override;
    LobbyListPlaces ListPlaces() override;
    std::optional<std::string> PlayerPictureUrl(const std::string& uid) override;
    kit::DisplayObject* PlayerListPicture(int userIdx) override;

    ChatContext context;
    ChatLogLines lines{context};
    // The chat as the table screen meets it.
    class OnTable final : public ChatArea {
    public:
        using ChatArea::ChatArea;
        void UpdateChildChatInLobby(bool inLobby) override;
    };
    OnTable area{context};
};

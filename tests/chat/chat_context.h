#pragma once
// A chat context of the test's own, with no program around it: a local geometry and chat
// target, no shell or table screen, and needs that answer from fields the test sets.
#include "base/Geometry.h"
#include "base/LocalPlayer.h"
#include "chat/ChatContext.h"
#include "chat/ChatNeeds.h"
#include "comms/Profile.h"
#include "comms/Shell.h"

#include <memory>
#include <optional>
#include <string>

class FakeChatNeeds : public ChatNeeds {
public:
    std::string MyLobbyName() override { return myLobbyName; }
    CProfile* ProfileData() override { return nullptr; }
    CChatEdit* ChatEdit() override { return nullptr; }
    CSendEdit* SendEdit() override { return nullptr; }
    LobbyListPlaces ListPlaces() override { return {}; }
    std::optional<std::string> PlayerPictureUrl(const std::string&) override { return std::nullopt; }
    kit::DisplayObject* PlayerListPicture(int) override { return nullptr; }

    std::string myLobbyName;
};

struct TestChatContext {
    Geometry geometry;
    std::shared_ptr<Profile> me = std::make_shared<Profile>();
    LocalPlayer local;
    std::shared_ptr<Shell> shell;
    // Sends go nowhere: no transport behind it.
    Shell outbox;
    std::shared_ptr<CGameCtrl> game;
    std::shared_ptr<CTableCtrl> tables;
    std::string msgType = "Lobby";
    int msgImIdx = -1;
    bool overlayChatMode = false;
    bool console = false;
    FakeChatNeeds needs;
    ChatContext context{geometry, me,       local,           shell,   outbox,                    game, tables,
                        msgType,  msgImIdx, overlayChatMode, console, needs,                     {}};
};

#pragma once
// A chat context of the test's own, with no program around it: a local geometry and chat
// target, no shell or table screen, and needs that answer from fields the test sets.
#include "base/Geometry.h"
#include "chat/ChatContext.h"
#include "chat/ChatNeeds.h"
#include "comms/Profile.h"

#include <memory>
#include <optional>
#include <string>

class FakeChatNeeds : public ChatNeeds {
public:
    int MyTableIdx() override { return myTableIdx; }
    std::string MyLobbyName() override { return myLobbyName; }
    CProfile* ProfileData() override { return nullptr; }
    CChatEdit* ChatEdit() override { return nullptr; }
    CSendEdit* SendEdit() override { return nullptr; }
    double PlayerListX() override { return 0; }
    double PlayerListWidth() override { return 0; }
    std::optional<std::string> PlayerPictureUrl(const std::string&) override { return std::nullopt; }
    kit::DisplayObject* PlayerListPicture(int) override { return nullptr; }
    std::optional<double> LobbyTableListBottom() override { return std::nullopt; }
    std::shared_ptr<kit::Bitmap> Picture(const std::string&, const char*) override { return nullptr; }
    std::shared_ptr<kit::Sprite> LevelRequired(int) override { return nullptr; }
    bool EnableConsole() override { return false; }

    int myTableIdx = -1;
    std::string myLobbyName;
};

struct TestChatContext {
    Geometry geometry;
    std::shared_ptr<Profile> me = std::make_shared<Profile>();
    std::shared_ptr<Shell> shell;
    std::shared_ptr<CGameCtrl> game;
    std::shared_ptr<CTableCtrl> tables;
    std::string msgType = "Lobby";
    int msgImIdx = -1;
    bool overlayChatMode = false;
    FakeChatNeeds needs;
    ChatContext context{geometry, me, shell, game, tables, msgType, msgImIdx, overlayChatMode, needs, {}};
};

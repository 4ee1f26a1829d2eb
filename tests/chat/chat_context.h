#pragma once
// A chat context of the test's own, with no program around it: a local geometry and chat
// target, no shell, table screen or shown profile, and a player list that lists nobody.
#include "base/Geometry.h"
#include "base/LocalPlayer.h"
#include "chat/CChatLog.h"
#include "chat/ChatContext.h"
#include "comms/CProfile.h"
#include "comms/PlayerListHost.h"
#include "comms/Profile.h"
#include "comms/Shell.h"

#include <memory>
#include <optional>
#include <string>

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
    std::shared_ptr<CProfile> shownProfile;
    // Nobody answers for the list: it lists nobody.
    PlayerListHost players;
    CChatLog log{local, shell, me};
    ChatContext context{geometry, me,       local,           shell,   outbox,       game,    tables,
                        msgType,  msgImIdx, overlayChatMode, console, shownProfile, players, log, {}};
};

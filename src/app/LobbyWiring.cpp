#include "app/LobbyWiring.h"

#include "app/Areas.h"
#include "money/MoneyArea.h"
#include "money/MoneyContext.h"

#include "app/CCommonCtrl.h"
#include "app/Main.h"
#include "app/Program.h"
#include "chat/CChatLog.h"
#include "chat/ChatInLobby.h"
#include "kit/Stage.h"
#include "money/CAvatarChanger.h"
#include "session/FBSession.h"

ChatInLobby& LobbyWiring::chat() const { return areas_.chatInLobby(); }

void LobbyWiring::LobbyEntered(const std::string& greeting, const std::string& colour) {
    chat().Greet(greeting, colour);
    if (areas_.moneyArea) {
        areas_.moneyArea->DestroyBetAward();
        areas_.moneyArea->DestroyBetStars();
    }
}

void LobbyWiring::AddChat() {
    if (Program::commonCtrl) Program::commonCtrl->AddChat();
}

bool LobbyWiring::LayChatInLobby(double stageHeight, double imBarHeight, kit::Rectangle& historyBox,
                                 double& scrollBarColumn) {
    return chat().Lay(stageHeight, imBarHeight, historyBox, scrollBarColumn);
}

double LobbyWiring::ChatEditWidth() { return chat().HistoryWidth(); }

bool LobbyWiring::ChatLeavesLobby(kit::Rectangle& lineBox) { return chat().Leave(lineBox); }

void LobbyWiring::CreateIM(const std::string& uid) { chat().OpenConversation(uid); }

void LobbyWiring::UpdateFriendsBarRating(const std::string& uid) { chat().FriendRatingChanged(uid); }

kit::LocalTime LobbyWiring::LocalNow() { return CChatLog::instance().LocalNow(); }

bool LobbyWiring::UpdateProfile(const std::string& uid) {
    if (!Program::_fbSession) return false;
    Program::_fbSession->UpdateProfile(uid);
    return true;
}


std::shared_ptr<CAvatarChanger> LobbyWiring::AddAvatarChanger(kit::Stage& stage) {
    auto picker = std::make_shared<CAvatarChanger>(*areas_.money);
    picker->bAddedToStage = false;
    stage.addChild(picker);
    picker->setVisible(false);
    return picker;
}

void LobbyWiring::ShowAvatarPicker(CAvatarChanger& picker, bool show) { picker.Show(show); }

void LobbyWiring::ClosePostPopUp() { Main::DestroyPostPopUp(); }

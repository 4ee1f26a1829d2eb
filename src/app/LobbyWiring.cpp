#include "app/LobbyWiring.h"

#include "app/Areas.h"
#include "money/MoneyArea.h"
#include "money/MoneyContext.h"

#include "app/CCommonCtrl.h"
#include "chat/ChatContext.h"
#include "app/Main.h"
#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CChatLog.h"
#include "chat/CColorPicker.h"
#include "chat/CFriendsList.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "kit/Geom.h"
#include "kit/Stage.h"
#include "money/CAvatarChanger.h"
#include "session/FBSession.h"

ChatObjects& LobbyWiring::chat() const { return areas_.chat().objects; }

void LobbyWiring::LobbyEntered(const std::string& greeting, const std::string& colour) {
    if (CMessageCtrl* history = chat().history) {
        history->Clear();
        history->Message(greeting + CChatLog::DateFirstStamp(CChatLog::instance().LocalNow()), colour);
    }
    if (areas_.moneyArea) {
        areas_.moneyArea->DestroyBetAward();
        areas_.moneyArea->DestroyBetStars();
    }
}

void LobbyWiring::AddChat() {
    if (Program::commonCtrl) Program::commonCtrl->AddChat();
}

double LobbyWiring::SetIMBarHeight(double height) {
    CIMCtrl* im = chat().conversations;
    if (!im) return 0;
    im->m_barHeight = height;
    return im->m_barHeight;
}

bool LobbyWiring::LayChatInLobby(double stageHeight, kit::Rectangle& historyBox, double& scrollBarColumn) {
    const ChatObjects& c = chat();
    if (c.historyField()) {
        c.historyField()->SetOverlay(false);
        c.historyField()->Resize();
    }
    if (c.input()) c.input()->Resize();
    if (c.history && c.historyField()) {
        c.history->Init(c.historyField()->width() + c.historyField()->ScrollBarColumn(), c.historyField()->y());
        // The lines take the present scale's size, and the bar the history's new place.
        c.history->Refresh();
    }
    if (c.conversations) {
        c.conversations->setX(0);
        c.conversations->setY(stageHeight - c.conversations->m_barHeight);
        c.conversations->Resize();
    }
    if (c.picker && c.input()) {
        c.picker->setVisible(true);
        c.picker->setX(c.input()->x() + c.input()->width());
        c.picker->setY(c.input()->y());
    }
    if (!c.historyField()) return false;
    const CChatEdit& history = *c.historyField();
    historyBox = kit::Rectangle{history.x(), history.y(), history.width(), history.height()};
    scrollBarColumn = history.ScrollBarColumn();
    return true;
}

double LobbyWiring::ChatEditWidth() { return chat().historyField() ? chat().historyField()->width() : 0; }

bool LobbyWiring::ChatLeavesLobby(kit::Rectangle& lineBox) {
    const ChatObjects& c = chat();
    if (c.input()) lineBox = kit::Rectangle{c.input()->x(), c.input()->y(), c.input()->width(), c.input()->height()};
    if (c.friends()) c.friends()->setVisible(false);
    if (c.conversations) {
        c.conversations->setY(565);  // a fixed place, not scaled
        c.conversations->SortIMBarObjects();
    }
    if (c.history) c.history->Clear();
    return c.input() != nullptr;
}

void LobbyWiring::CreateIM(const std::string& uid) {
    if (CIMCtrl* im = chat().conversations) im->CreateIM(uid, true);
}

void LobbyWiring::UpdateFriendsBarRating(const std::string& uid) {
    if (CFriendsList* friends = chat().friends()) friends->UpdateRating(uid);
}

kit::LocalTime LobbyWiring::LocalNow() { return CChatLog::instance().LocalNow(); }

bool LobbyWiring::UpdateProfile(const std::string& uid) {
    if (!Program::_fbSession) return false;
    Program::_fbSession->UpdateProfile(uid);
    return true;
}

int LobbyWiring::FriendsInfoReceived() { return Program::_fbSession ? Program::_fbSession->iFriendsInfoReceived : 0; }

std::shared_ptr<CAvatarChanger> LobbyWiring::AddAvatarChanger(kit::Stage& stage) {
    auto picker = std::make_shared<CAvatarChanger>(*areas_.money);
    picker->bAddedToStage = false;
    stage.addChild(picker);
    picker->setVisible(false);
    return picker;
}

void LobbyWiring::ShowAvatarPicker(CAvatarChanger& picker, bool show) {
    if (show && !picker.bAddedToStage) {
        picker.UpdateAvatarData();
        picker.UpdateAvatarImage();
        picker.bAddedToStage = true;
        picker.setVisible(true);
    } else if (!show && picker.bAddedToStage) {
        picker.bAddedToStage = false;
        picker.setVisible(false);
    }
}

void LobbyWiring::ClosePostPopUp() { Main::DestroyPostPopUp(); }

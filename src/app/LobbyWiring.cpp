#include "app/LobbyWiring.h"

#include "app/Areas.h"
#include "money/MoneyContext.h"

#include "app/CCommonCtrl.h"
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

namespace {
CCommonCtrl* common() { return Program::commonCtrl.get(); }
double imBarHeight() { return common() && common()->imCtrl ? common()->imCtrl->m_barHeight : 0; }
} // namespace

void LobbyWiring::CreateCommunityTab() {
    if (common()) common()->CreateCommunityTab();
}
void LobbyWiring::DestroyCommunityTab() {
    if (common()) common()->DestroyCommunityTab();
}
void LobbyWiring::EndBetAward() {
    if (!common()) return;
    common()->DestroyBetAward();
    common()->DestroyBetStars();
}

void LobbyWiring::AddChat() {
    if (common()) common()->AddChat();
}

double LobbyWiring::SetIMBarHeight(double height) {
    if (common() && common()->imCtrl) common()->imCtrl->m_barHeight = height;
    return imBarHeight();
}

bool LobbyWiring::LayChatInLobby(double stageHeight, kit::Rectangle& historyBox, double& scrollBarColumn) {
    CCommonCtrl* c = common();
    if (!c) return false;
    if (c->chatEdit) {
        c->chatEdit->SetOverlay(false);
        c->chatEdit->Resize();
    }
    if (c->sendEdit) c->sendEdit->Resize();
    if (c->messageCtrl && c->chatEdit) {
        c->messageCtrl->Init(c->chatEdit->width() + c->chatEdit->ScrollBarColumn(), c->chatEdit->y());
        // The lines take the present scale's size, and the bar the history's new place.
        c->messageCtrl->Refresh();
    }
    if (c->imCtrl) {
        c->imCtrl->setX(0);
        c->imCtrl->setY(stageHeight - imBarHeight());
        c->imCtrl->Resize();
    }
    if (c->colorPicker && c->sendEdit) {
        c->colorPicker->setVisible(true);
        c->colorPicker->setX(c->sendEdit->x() + c->sendEdit->width());
        c->colorPicker->setY(c->sendEdit->y());
    }
    if (!c->chatEdit) return false;
    const CChatEdit& history = *c->chatEdit;
    historyBox = kit::Rectangle{history.x(), history.y(), history.width(), history.height()};
    scrollBarColumn = history.ScrollBarColumn();
    return true;
}

double LobbyWiring::ChatEditWidth() { return common() && common()->chatEdit ? common()->chatEdit->width() : 0; }

bool LobbyWiring::ChatLeavesLobby(kit::Rectangle& lineBox) {
    CCommonCtrl* c = common();
    if (!c) return false;
    if (c->sendEdit) {
        const CSendEdit& line = *c->sendEdit;
        lineBox = kit::Rectangle{line.x(), line.y(), line.width(), line.height()};
    }
    if (c->friendsList) c->friendsList->setVisible(false);
    if (c->imCtrl) {
        c->imCtrl->setY(565);  // a fixed place, not scaled
        c->imCtrl->SortIMBarObjects();
    }
    if (c->messageCtrl) c->messageCtrl->Clear();
    return c->sendEdit != nullptr;
}

void LobbyWiring::ChatGreeting(const std::string& text, const std::string& colour) {
    const std::string line = text + CChatLog::DateFirstStamp(CChatLog::instance().LocalNow());
    if (!common() || !common()->messageCtrl) return;
    common()->messageCtrl->Clear();
    common()->messageCtrl->Message(line, colour);
}

void LobbyWiring::CreateIM(const std::string& uid) {
    if (common() && common()->imCtrl) common()->imCtrl->CreateIM(uid, true);
}

void LobbyWiring::UpdateFriendsBarRating(const std::string& uid) {
    if (common() && common()->friendsList) common()->friendsList->UpdateRating(uid);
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

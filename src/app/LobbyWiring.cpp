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
#include "comms/CConnectCtrl.h"
#include "comms/Shell.h"
#include "kit/Geom.h"
#include "kit/Stage.h"
#include "lobby/CBanners.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CPlayerList.h"
#include "money/CAvatarChanger.h"
#include "session/FBSession.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"

namespace {
CCommonCtrl* common() { return Program::commonCtrl.get(); }
} // namespace

LobbyContext& LobbyWiring::Context() {
    static LobbyWiring wiring;
    static LobbyContext context{Program::geometry, Program::SOUND_EXTENSION, Program::EXTERNAL_INTERFACE, wiring,
                                Program::tableDialogs};
    return context;
}

Shell* LobbyWiring::shell() { return Program::clientShell.get(); }
Users* LobbyWiring::users() { return Program::clientShell ? Program::clientShell->m_users.get() : nullptr; }
const Profile* LobbyWiring::me() { return Program::fbProfileData.get(); }
CGameCtrl* LobbyWiring::game() { return Program::gameCtrl.get(); }
CTableCtrl* LobbyWiring::tables() { return Program::tableCtrl.get(); }
CLobbyCtrl* LobbyWiring::lobbyCtrl() { return Program::lobbyCtrl.get(); }

std::optional<int> LobbyWiring::myTableIdx() {
    if (!common()) return std::nullopt;
    return common()->myTableIdx;
}
kit::Sprite* LobbyWiring::sharedLayer() { return common(); }
CPlayerList* LobbyWiring::playerList() { return common() ? common()->playerList.get() : nullptr; }
kit::Sprite* LobbyWiring::playerListTab() { return common() ? common()->playerListTab.get() : nullptr; }
kit::Sprite* LobbyWiring::playerListTable() { return common() ? common()->playerListTable.get() : nullptr; }
CProfile* LobbyWiring::profileData() { return common() ? common()->profileData.get() : nullptr; }
CGameSerach* LobbyWiring::gameSearch() { return common() ? common()->gameSearch.get() : nullptr; }
CBanners* LobbyWiring::banners() { return common() ? common()->banners.get() : nullptr; }
CGatewayLayer* LobbyWiring::gatewayLayer() { return common() ? common()->gatewaylayer.get() : nullptr; }

std::optional<LobbyNeeds::Size> LobbyWiring::lobbyTableListSize() {
    if (!common()) return std::nullopt;
    return Size{common()->g_lobbyTableListWidth, common()->g_lobbyTableListHeight};
}

void LobbyWiring::SetLobbyTableListSize(Size size) {
    if (!common()) return;
    common()->g_lobbyTableListWidth = size.width;
    common()->g_lobbyTableListHeight = size.height;
}

void LobbyWiring::CreateListProfileDisp(double x, double y, int id) {
    if (common()) common()->CreateListProfileDisp(x, y, id);
}
void LobbyWiring::DestroyListProfileDisp() {
    if (common()) common()->DestroyListProfileDisp();
}
void LobbyWiring::CreateGatewayLayer(bool force) {
    if (common()) common()->CreateGatewayLayer(force);
}
void LobbyWiring::DestroyGatewayLayer() {
    if (common()) common()->DestroyGatewayLayer();
}
void LobbyWiring::CreateGatewayListTab() {
    if (common()) common()->CreateGatewayListTab();
}
void LobbyWiring::DestroyGatewayListTab() {
    if (common()) common()->DestroyGatewayListTab();
}
void LobbyWiring::CreateCommunityTab() {
    if (common()) common()->CreateCommunityTab();
}
void LobbyWiring::DestroyCommunityTab() {
    if (common()) common()->DestroyCommunityTab();
}
void LobbyWiring::DestroyBetAward() {
    if (common()) common()->DestroyBetAward();
}
void LobbyWiring::DestroyBetStars() {
    if (common()) common()->DestroyBetStars();
}
void LobbyWiring::DestroyRankingsDlg() {
    if (common()) common()->DestroyRankingsDlg();
}
void LobbyWiring::DestroyRakeItInDlg() {
    if (common()) common()->DestroyRakeItInDlg();
}
void LobbyWiring::DestroyInviteBonusDlg() {
    if (common()) common()->DestroyInviteBonusDlg();
}

std::optional<int> LobbyWiring::lobbyMaxPlayers() {
    if (!common() || !common()->mConnectCtrl) return std::nullopt;
    return common()->mConnectCtrl->m_gLobbyMaxPlayers;
}

void LobbyWiring::ConnectToServer(const std::string& host, int port) {
    if (common() && common()->mConnectCtrl) common()->mConnectCtrl->ConnectToServer(host, port);
}

std::string LobbyWiring::VCashFormat(long long cents) { return CCommonCtrl::VCashFormat(cents); }

void LobbyWiring::AddChat() {
    if (common()) common()->AddChat();
}

double LobbyWiring::IMBarHeight() { return common() && common()->imCtrl ? common()->imCtrl->m_barHeight : 0; }

void LobbyWiring::SetIMBarHeight(double height) {
    if (common() && common()->imCtrl) common()->imCtrl->m_barHeight = height;
}

void LobbyWiring::PlaceChatInLobby(double stageHeight) {
    CCommonCtrl* c = common();
    if (!c) return;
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
        c->imCtrl->setY(stageHeight - IMBarHeight());
        c->imCtrl->Resize();
    }
    if (c->colorPicker && c->sendEdit) {
        c->colorPicker->setVisible(true);
        c->colorPicker->setX(c->sendEdit->x() + c->sendEdit->width());
        c->colorPicker->setY(c->sendEdit->y());
    }
}

bool LobbyWiring::ChatHistoryBox(kit::Rectangle& box, double& scrollBarColumn) {
    if (!common() || !common()->chatEdit) return false;
    const CChatEdit& history = *common()->chatEdit;
    box = kit::Rectangle{history.x(), history.y(), history.width(), history.height()};
    scrollBarColumn = history.ScrollBarColumn();
    return true;
}

double LobbyWiring::ChatEditWidth() { return common() && common()->chatEdit ? common()->chatEdit->width() : 0; }

bool LobbyWiring::SendEditBox(kit::Rectangle& box) {
    if (!common() || !common()->sendEdit) return false;
    const CSendEdit& line = *common()->sendEdit;
    box = kit::Rectangle{line.x(), line.y(), line.width(), line.height()};
    return true;
}

void LobbyWiring::ChatLeavesLobby() {
    CCommonCtrl* c = common();
    if (!c) return;
    if (c->friendsList) c->friendsList->setVisible(false);
    if (c->imCtrl) {
        c->imCtrl->setY(565);  // a fixed place, not scaled
        c->imCtrl->SortIMBarObjects();
    }
    if (c->messageCtrl) c->messageCtrl->Clear();
}

void LobbyWiring::ChatGreeting(const std::string& text, const std::string& colour) {
    if (!common() || !common()->messageCtrl) return;
    common()->messageCtrl->Clear();
    common()->messageCtrl->Message(text, colour);
}

void LobbyWiring::CreateIM(const std::string& uid) {
    if (common() && common()->imCtrl) common()->imCtrl->CreateIM(uid, true);
}

kit::LocalTime LobbyWiring::LocalNow() { return CChatLog::instance().LocalNow(); }
std::string LobbyWiring::DateFirstStamp(const kit::LocalTime& t) { return CChatLog::DateFirstStamp(t); }

bool LobbyWiring::UpdateProfile(const std::string& uid) {
    if (!Program::_fbSession) return false;
    Program::_fbSession->UpdateProfile(uid);
    return true;
}

int LobbyWiring::FriendsInfoReceived() { return Program::_fbSession ? Program::_fbSession->iFriendsInfoReceived : 0; }

std::shared_ptr<CAvatarChanger> LobbyWiring::AddAvatarChanger(kit::Stage& stage) {
    auto picker = std::make_shared<CAvatarChanger>(*Areas::Ensure().money);
    picker->bAddedToStage = false;
    stage.addChild(picker);
    picker->setVisible(false);
    return picker;
}

void LobbyWiring::ShowAvatarChanger(CAvatarChanger& picker, bool show) {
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

void LobbyWiring::DestroyPostPopUp() { Main::DestroyPostPopUp(); }

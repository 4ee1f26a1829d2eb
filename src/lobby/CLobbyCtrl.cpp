#include "lobby/CLobbyCtrl.h"

#include "aim/DrawSightLine.h"
#include "chat/CFriendsList.h"
#include "game/TableViewCtrl.h"

#include "app/Main.h"
#include "chat/CChatEdit.h"
#include "chat/CIMCtrl.h"
#include "chat/CChatLog.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "game/CGameCtrl.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGameSerach.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/LobbyText.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "session/FBSession.h"
#include "session/Profile.h"
#include "ui/CButton.h"
#include "ui/CColorPicker.h"
#include "ui/CCommonCtrl.h"

namespace {

constexpr int kTableRows = 40;

void trace(const char* method, const std::string& text) { KIT_TRACE("CLobbyCtrl", method, text); }

} // namespace

CLobbyCtrl::CLobbyCtrl() {
    setName("lobbyCtrl");
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CLobbyCtrl::OnAddedToStage); }

// The table screen's own place is the table layout's (CScreenDisplay), which every table
// join runs, so the centring leaves it alone.
void CLobbyCtrl::JoinLobbyCenter() {
    _stageOffsetX = 0;
    setX(0);
}

double CLobbyCtrl::GetHeaderHeight() const { return header_spr ? header_spr->height() : 0; }

void CLobbyCtrl::OnAddedToStage(kit::Event&) {
    JoinLobbyCenter();
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CLobbyCtrl::OnAddedToStage);
    CCommonCtrl* common = Main::commonCtrl.get();

    header_img = LobbyText::Picture("img/BZ_header_11f.png", "CLobbyCtrl");
    header_spr = kit::Sprite::create();
    header_spr->addChild(header_img);
    hDist = 170 * Main::gameScaleY;
    scaleRatio = header_spr->height() > 0 ? hDist / header_spr->height() : 1;
    header_spr->setScaleX(scaleRatio);
    header_spr->setScaleY(scaleRatio);

    const int listWidth = common ? common->g_lobbyTableListWidth : int(Main::stageWidth / 2);
    const int listHeight = common ? common->g_lobbyTableListHeight : 328;
    lobbyTableList = std::make_shared<CTableList>(this, kTableRows, 5, listWidth, listHeight);
    lobbyTableList->setName("lobbyTableList");
    lobbyTableList->setX(0);
    lobbyTableList->setY(header_spr->height() + 1);
    addChild(lobbyTableList);
    lobbyTableList->Init(5, listWidth, listHeight);

    // The header lies over the table list's top edge.
    addChild(header_spr);
    PlaceSharedWidgets();
    // The board over the header; it places its clock by the player list, placed just now.
    dailyRunoutsBoard = std::make_shared<CDailyRunoutsBoard>();
    dailyRunoutsBoard->setX(10);
    dailyRunoutsBoard->setY(0);
    addChild(dailyRunoutsBoard);
    PlaceProfilePanel(false);

    const double s = Main::gameScale;
    _chatBtn = std::make_shared<CButton>("Chat", int(80 * s), int(30 * s), int(18 * s));
    _chatBtn->setName("_chatBtn");
    addChild(_chatBtn);
    _chatBtn->SetActive(false);
    if (common) common->AddChat();
    built_ = true;
    AddEventListeners();
}

void CLobbyCtrl::PlaceProfilePanel(bool buttonsEnabled) {
    CCommonCtrl* common = Main::commonCtrl.get();
    if (!common || !common->playerList || !header_spr) return;
    const CPlayerList& list = *common->playerList;
    if (lobbyProfileDisp && contains(lobbyProfileDisp)) removeChild(lobbyProfileDisp);
    lobbyProfileDisp = std::make_shared<CLobbyProfileDisp>(this, Main::stageWidth - (list.x() + list.m_width),
                                                           list.m_height, buttonsEnabled);
    lobbyProfileDisp->setName("lobbyProfileDisp");
    lobbyProfileDisp->setX(list.x() + list.m_width);
    lobbyProfileDisp->setY(header_spr->height() + 1);
    addChild(lobbyProfileDisp);
    if (Main::_fbSession && Main::fbProfileData) Main::_fbSession->UpdateProfile(Main::fbProfileData->fbUID);
}

void CLobbyCtrl::PlaceSharedWidgets() {
    CCommonCtrl* common = Main::commonCtrl.get();
    if (!common || !lobbyTableList) return;
    if (CPlayerList* list = common->playerList.get()) {
        list->setX(common->g_lobbyTableListWidth);
        list->setY(lobbyTableList->y());
        list->Init(9, 250 * Main::gameScaleX, 406);
        // From the table list's top down to the bottom of the stage: the instant-message bar
        // is not drawn yet, so it takes no height.
        list->Init(9, 250 * Main::gameScaleX, Main::stageHeight - header_spr->height());
        list->setVisible(true);
        if (common->playerListTab) {
            common->playerListTab->setX(list->x());
            common->playerListTab->setY(list->y() - common->playerListTab->height());
            common->playerListTab->setVisible(true);
        }
    }
    if (common->chatEdit) {
        common->chatEdit->SetOverlay(false);
        common->chatEdit->Resize();
    }
    if (common->sendEdit) common->sendEdit->Resize();
    if (common->messageCtrl && common->chatEdit)
        common->messageCtrl->Init(common->chatEdit->width(), common->chatEdit->y());
    if (common->imCtrl && common->sendEdit) {
        common->imCtrl->setX(0);
        common->imCtrl->setY(common->sendEdit->y() + common->sendEdit->height());
        common->imCtrl->Resize();
    }
    if (common->colorPicker && common->sendEdit) {
        common->colorPicker->setVisible(true);
        common->colorPicker->setX(common->sendEdit->x() + common->sendEdit->width());
        common->colorPicker->setY(common->sendEdit->y());
    }
}

void CLobbyCtrl::InitPositionsLobby() {
    JoinLobbyCenter();
    if (!lobbyTableList || !Main::commonCtrl) return;
    CCommonCtrl& common = *Main::commonCtrl;
    lobbyTableList->setX(0);
    lobbyTableList->setY(header_spr->height() + 1);
    lobbyTableList->Init(5, common.g_lobbyTableListWidth, common.g_lobbyTableListHeight);
    PlaceSharedWidgets();
    if (dailyRunoutsBoard) dailyRunoutsBoard->setX(10);
    PlaceProfilePanel(true);
    if (_chatBtn && lobbyProfileDisp) {
        _chatBtn->setX(lobbyProfileDisp->x() + 12 * Main::gameScaleX);
        _chatBtn->setY(lobbyProfileDisp->y() + 0.6 * lobbyProfileDisp->m_height);
        _chatBtn->SetActive(false);
    }
}

void CLobbyCtrl::JoinLobby() {
    Main::DestroyPostPopUp();
    if (!built_) return;
    JoinLobbyCenter();
    setVisible(true);
    const bool relayout = shown_;
    if (_chatBtn) {
        _chatBtn->setVisible(true);
        _chatBtn->SetActive(false);
    }
    InitPositionsLobby();
    CCommonCtrl* common = Main::commonCtrl.get();
    if (common) {
        common->CreateCommunityTab();
        common->CreateGatewayListTab();
        common->DestroyHelpDlg();
        if (common->gameSearch) common->gameSearch->JoinLobby(true);
    }
    if (lobbyTableList) lobbyTableList->setVisible(true);
    // A resize while the lobby shows lays it out again and nothing more: the chat history
    // keeps its lines and gets no second greeting.
    if (!relayout && common && common->messageCtrl) {
        common->messageCtrl->Clear();
        common->messageCtrl->Message("Joining Lobby at " + CChatLog::DateFirstStamp(CChatLog::instance().LocalNow()),
                                     "990000");
    }
    // No bet award outlives the table screen.
    if (!relayout && common) {
        common->DestroyBetAward();
        common->DestroyBetStars();
    }
    shown_ = true;
    AddEventListeners();
    trace("JoinLobby", relayout ? "lobby laid out again" : "lobby shown");
}

void CLobbyCtrl::ExitLobby() {
    RemoveEventListeners();
    JoinLobbyCenter();
    if (_chatBtn) {
        _chatBtn->setVisible(false);
        _chatBtn->SetActive(false);
    }
    CCommonCtrl* common = Main::commonCtrl.get();
    if (common) {
        common->setX(0);
        common->DestroyCommunityTab();
        common->DestroyGatewayListTab();
        common->DestroyGatewayLayer();
        if (common->sendEdit) {
            g_SendEditLobbyPosX = common->sendEdit->x();
            g_SendEditLobbyPosY = common->sendEdit->y();
            g_SendEditLobbyWidth = common->sendEdit->width();
            g_SendEditLobbyHeight = common->sendEdit->height();
        }
        // What a previous table may have left on the table screen.
        if (TableViewCtrl* view = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr) {
            for (DrawSightLine* line : {view->drawSightLineCueBall.get(), view->drawSightLineObjectBall.get()})
                if (line) line->setVisible(false);
            view->HideGhostBall();
        }
        if (common->friendsList) common->friendsList->setVisible(false);
        if (common->imCtrl) {
            common->imCtrl->setY(565);  // a fixed place, not scaled
            common->imCtrl->SortIMBarObjects();
        }
        if (common->messageCtrl) common->messageCtrl->Clear();
        if (common->gameSearch) common->gameSearch->JoinLobby(false);
    }
    if (lobbyProfileDisp && contains(lobbyProfileDisp)) removeChild(lobbyProfileDisp);
    lobbyProfileDisp.reset();
    if (lobbyTableList) lobbyTableList->setVisible(false);
    shown_ = false;
    setVisible(false);
}

void CLobbyCtrl::Process() {
    ++processCount_;
    if (!stage() || !Main::commonCtrl || Main::commonCtrl->myTableIdx != -1) return;
    if (lobbyTableList) lobbyTableList->Process();
}

void CLobbyCtrl::AddEventListeners() {
    if (_chatBtn) _chatBtn->addEventListener(kit::MouseEvent::CLICK, this, &CLobbyCtrl::OnChatBtnClick);
}

void CLobbyCtrl::RemoveEventListeners() {
    if (_chatBtn) _chatBtn->removeEventListener(kit::MouseEvent::CLICK, this, &CLobbyCtrl::OnChatBtnClick);
}

void CLobbyCtrl::OnChatBtnClick(kit::MouseEvent&) {
    const CCommonCtrl* common = Main::commonCtrl.get();
    if (!common || !common->profileData) return;
    const std::string& uid = common->profileData->friendUID;
    const std::string mine = Main::fbProfileData ? Main::fbProfileData->fbUID : std::string();
    if (!uid.empty() && uid != mine) trace("OnChatBtnClick", "instant message with " + uid);
}

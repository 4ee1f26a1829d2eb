#include "lobby/CLobbyCtrl.h"

#include "aim/DrawSightLine.h"
#include "chat/CFriendsList.h"
#include "table/TableViewCtrl.h"

#include "app/Areas.h"
#include "app/Main.h"
#include "chat/CChatEdit.h"
#include "chat/CIMCtrl.h"
#include "chat/CChatLog.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "table/CGameCtrl.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CBanners.h"
#include "lobby/CLobbyNewsDisp.h"
#include "lobby/CLobbyProfileDisp.h"
#include "money/CAvatarChanger.h"
#include "lobby/LobbyText.h"
#include "lobby/playerList/CListTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "session/FBSession.h"
#include "comms/Profile.h"
#include "ui/CButton.h"
#include "chat/CColorPicker.h"
#include "app/CCommonCtrl.h"

#include <algorithm>
#include <cmath>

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
    headerPicture_ = header_img->bitmapData();
    header_spr = kit::Sprite::create();
    header_spr->addChild(header_img);
    LayHeader();
    SizeTableList();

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
    if (kit::Stage* stage = this->stage()) {
        avatarChanger = std::make_shared<CAvatarChanger>(*Main::areas->money);
        avatarChanger->bAddedToStage = false;
        stage->addChild(avatarChanger);
        avatarChanger->setVisible(false);
    }
    lobbyNewsDisp = std::make_shared<CLobbyNewsDisp>(this);
    addChild(lobbyNewsDisp);
    lobbyNewsDisp->Layout(header_spr->width(), header_spr->height());

    const double s = Main::gameScale;
    _chatBtn = std::make_shared<CButton>("Chat", int(80 * s), int(30 * s), int(18 * s));
    _chatBtn->setName("_chatBtn");
    addChild(_chatBtn);
    _chatBtn->SetActive(false);
    if (common) common->AddChat();
    built_ = true;
    AddEventListeners();
}

void CLobbyCtrl::SizeTableList() {
    CCommonCtrl* common = Main::commonCtrl.get();
    if (!common) return;
    // Half the window wide and eight rows high, from the window the lobby is laid out for.
    common->g_lobbyTableListWidth = static_cast<int>(std::floor(Main::stageWidth / 2 + 0.5));
    common->g_lobbyTableListHeight = static_cast<int>(std::floor(8 * std::floor(45 * Main::gameScaleY + 0.5) + 0.5));
}

void CLobbyCtrl::LayHeader() {
    header_spr->setScaleX(1);
    header_spr->setScaleY(1);
    hDist = 170 * Main::gameScaleY;
    const int pictureHeight = headerPicture_ ? headerPicture_->height() : 0;
    scaleRatio = pictureHeight > 0 ? hDist / pictureHeight : 1;
    header_img->setBitmapData(WidenHeader(headerPicture_, Main::stageWidth / scaleRatio));
    header_img->setSmoothing(true);
    header_spr->setScaleX(scaleRatio);
    header_spr->setScaleY(scaleRatio);
}

// The banner is drawn for a 4:3 window: kept in proportion at the header's height, it ends
// short of a wider window's right edge. The two plain stretches of the banner, between the
// balls at each end and the title, are drawn wider instead, half the missing width each, so
// the banner spans the window with its title in the middle and its balls at the ends.
std::shared_ptr<kit::BitmapData> CLobbyCtrl::WidenHeader(const std::shared_ptr<kit::BitmapData>& picture,
                                                         double width) {
    if (!picture) return picture;
    const int w = picture->width(), h = picture->height();
    const int wide = std::min(kit::BitmapData::MAX_SIDE, static_cast<int>(std::ceil(width)));
    if (wide <= w) return picture;
    auto out = kit::BitmapData::create(wide, h, true, 0);
    const int left = w / 4, right = w - w / 4;
    const int extra = wide - w, first = extra / 2;
    auto stretch = [&](int column, int at, int span) {
        const kit::Matrix m(span, 0, 0, 1, at - double(column) * span, 0);
        out->draw(*picture, m, std::nullopt, kit::Rectangle{double(at), 0, double(span), double(h)});
    };
    out->copyPixels(*picture, kit::Rectangle{0, 0, double(left), double(h)}, kit::Point{0, 0});
    stretch(left, left, first);
    out->copyPixels(*picture, kit::Rectangle{double(left), 0, double(right - left), double(h)},
                    kit::Point{double(left + first), 0});
    stretch(right - 1, right + first, extra - first);
    out->copyPixels(*picture, kit::Rectangle{double(right), 0, double(w - right), double(h)},
                    kit::Point{double(right + extra), 0});
    return out;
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
    PlaceBanners();
}

void CLobbyCtrl::PlaceBanners() {
    CCommonCtrl* common = Main::commonCtrl.get();
    if (!common || !common->banners || !lobbyProfileDisp) return;
    // The free part of the profile panel: under the level (where the panel's figures put it,
    // 6 units under the picture) and the figures, above the rankings button.
    const CLobbyProfileDisp& panel = *lobbyProfileDisp;
    const double sx = Main::gameScaleX, sy = Main::gameScaleY;
    const double levelBottom =
        panel.profileImageBG->y() + panel.profileImageBG->height() + 6 * sy + panel.statsLevel->height();
    const double top = std::max(levelBottom, panel.statsValues->y() + panel.statsValues->height()) + 8 * sy;
    const double bottom = panel.rankings_btn->y() - 8 * sy;
    const kit::Point at = panel.localToGlobal(kit::Point{10 * sx, top});
    const kit::Point local = common->globalToLocal(at);
    common->banners->setX(local.x);
    common->banners->setY(local.y);
    common->banners->SetSize(panel.m_width - 20 * sx, std::max(0.0, bottom - top));
    common->banners->setVisible(true);
}

namespace {
// The bar's own strip: the instant-message windows above it are not part of it.
double imBarHeight() {
    const CCommonCtrl* common = Main::commonCtrl.get();
    return common && common->imCtrl ? common->imCtrl->m_barHeight : 0;
}
} // namespace

void CLobbyCtrl::PlaceSharedWidgets() {
    CCommonCtrl* common = Main::commonCtrl.get();
    if (!common || !lobbyTableList) return;
    // The instant-message bar 40 units high at the present scale; the player list's height
    // leaves it the bottom strip.
    if (common->imCtrl) common->imCtrl->m_barHeight = 40 * Main::gameScaleY;
    if (CPlayerList* list = common->playerList.get()) {
        list->setX(common->g_lobbyTableListWidth);
        list->setY(lobbyTableList->y());
        list->Init(9, 250 * Main::gameScaleX, 406);
        // From the table list's top down to the instant-message bar, which keeps the stage's
        // bottom strip (the profile panel beside the list is as high).
        list->Init(9, 250 * Main::gameScaleX, Main::stageHeight - header_spr->height() - imBarHeight());
        list->setVisible(true);
        if (auto* tab = dynamic_cast<CListTab*>(common->playerListTab.get()))
            tab->Resize(static_cast<int>(250 * Main::gameScaleX), static_cast<int>(20 * Main::gameScale));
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
    if (common->chatEdit) {
        // The history's scroll bar stands in a column of its own beside the lines; the column
        // has the history's white ground and frame.
        const CChatEdit& history = *common->chatEdit;
        kit::Graphics& g = graphics();
        g.clear();
        g.lineStyle(1, 0x888888);
        g.beginFill(0xFFFFFF);
        g.drawRect(history.x() + history.width(), history.y(), history.ScrollBarColumn(), history.height());
        g.endFill();
    }
    if (common->messageCtrl && common->chatEdit) {
        common->messageCtrl->Init(common->chatEdit->width() + common->chatEdit->ScrollBarColumn(),
                                  common->chatEdit->y());
        // The lines take the present scale's size, and the bar the history's new place.
        common->messageCtrl->Refresh();
    }
    if (common->imCtrl) {
        common->imCtrl->setX(0);
        common->imCtrl->setY(Main::stageHeight - imBarHeight());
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
    LayHeader();
    SizeTableList();
    lobbyTableList->setX(0);
    lobbyTableList->setY(header_spr->height() + 1);
    lobbyTableList->Init(5, common.g_lobbyTableListWidth, common.g_lobbyTableListHeight);
    PlaceSharedWidgets();
    if (dailyRunoutsBoard) {
        dailyRunoutsBoard->setX(10);
        dailyRunoutsBoard->Layout();
    }
    if (lobbyNewsDisp) lobbyNewsDisp->Layout(header_spr->width(), header_spr->height());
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
    if (lobbyNewsDisp && !lobbyNewsDisp->bRequested) lobbyNewsDisp->Load();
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
        if (common->banners) common->banners->setVisible(false);
        if (common->imCtrl) {
            common->imCtrl->setY(565);  // a fixed place, not scaled
            common->imCtrl->SortIMBarObjects();
        }
        if (common->messageCtrl) common->messageCtrl->Clear();
        if (common->gameSearch) common->gameSearch->JoinLobby(false);
    }
    if (lobbyProfileDisp && contains(lobbyProfileDisp)) removeChild(lobbyProfileDisp);
    lobbyProfileDisp.reset();
    if (Main::gameCtrl && Main::gameCtrl->gamesremaining) Main::gameCtrl->gamesremaining->Reset(true);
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

void CLobbyCtrl::ShowAvatarChanger(bool show) {
    if (!avatarChanger) return;
    if (show && !avatarChanger->bAddedToStage) {
        avatarChanger->UpdateAvatarData();
        avatarChanger->UpdateAvatarImage();
        avatarChanger->bAddedToStage = true;
        avatarChanger->setVisible(true);
    } else if (!show && avatarChanger->bAddedToStage) {
        avatarChanger->bAddedToStage = false;
        avatarChanger->setVisible(false);
    }
}

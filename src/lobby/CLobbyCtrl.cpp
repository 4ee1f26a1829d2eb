#include "lobby/CLobbyCtrl.h"

#include "aim/DrawSightLine.h"
#include "table/TableViewCtrl.h"

#include "table/CGameCtrl.h"
#include "base/Geometry.h"
#include "kit/Stage.h"
#include "lobby/LobbyContext.h"
#include "kit/Trace.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CBanners.h"
#include "lobby/CLobbyNewsDisp.h"
#include "lobby/CLobbyProfileDisp.h"
#include "ui/LobbyText.h"
#include "lobby/playerList/CListTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "comms/CProfile.h"
#include "comms/Profile.h"
#include "comms/Users.h"
#include "table/TableDialogs.h"
#include "ui/CButton.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTableRows = 40;

void trace(const char* method, const std::string& text) { KIT_TRACE("CLobbyCtrl", method, text); }

} // namespace

CLobbyCtrl::CLobbyCtrl(LobbyContext& context) : context(context) {
    setName("lobbyCtrl");
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CLobbyCtrl::OnAddedToStage);
}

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
    const LobbyNeeds& needs = context.needs;
    const Geometry& g = context.geometry;

    header_img = LobbyText::Picture("img/BZ_header_11f.png", "CLobbyCtrl");
    headerPicture_ = header_img->bitmapData();
    header_spr = kit::Sprite::create();
    header_spr->addChild(header_img);
    LayHeader();
    SizeTableList();

    const LobbyWidgets& shared = context.widgets;
    const bool laid = shared.layer() != nullptr;
    const int listWidth = laid ? shared.g_lobbyTableListWidth : int(g.stageWidth / 2);
    const int listHeight = laid ? shared.g_lobbyTableListHeight : 328;
    lobbyTableList = std::make_shared<CTableList>(context, this, kTableRows, 5, listWidth, listHeight);
    lobbyTableList->setName("lobbyTableList");
    lobbyTableList->setX(0);
    lobbyTableList->setY(header_spr->height() + 1);
    addChild(lobbyTableList);
    lobbyTableList->Init(5, listWidth, listHeight);

    // The header lies over the table list's top edge.
    addChild(header_spr);
    PlaceSharedWidgets();
    // The board over the header; it places its clock by the player list, placed just now.
    dailyRunoutsBoard = std::make_shared<CDailyRunoutsBoard>(context);
    dailyRunoutsBoard->setX(10);
    dailyRunoutsBoard->setY(0);
    addChild(dailyRunoutsBoard);
    PlaceProfilePanel(false);
    lobbyNewsDisp = std::make_shared<CLobbyNewsDisp>(this);
    addChild(lobbyNewsDisp);
    lobbyNewsDisp->Layout(header_spr->width(), header_spr->height());

    const double s = g.gameScale;
    _chatBtn = std::make_shared<CButton>("Chat", int(80 * s), int(30 * s), int(18 * s));
    _chatBtn->setName("_chatBtn");
    addChild(_chatBtn);
    _chatBtn->SetActive(false);
    avatarChanger = needs.lobbyBuilt(this->stage());
    built_ = true;
    AddEventListeners();
}

void CLobbyCtrl::SizeTableList() {
    // Half the window wide and eight rows high, from the window the lobby is laid out for.
    const Geometry& g = context.geometry;
    LobbyWidgets& shared = context.widgets;
    if (!shared.layer()) return;
    shared.g_lobbyTableListWidth = static_cast<int>(std::floor(g.stageWidth / 2 + 0.5));
    shared.g_lobbyTableListHeight = static_cast<int>(std::floor(8 * std::floor(45 * g.gameScaleY + 0.5) + 0.5));
}

void CLobbyCtrl::LayHeader() {
    header_spr->setScaleX(1);
    header_spr->setScaleY(1);
    hDist = 170 * context.geometry.gameScaleY;
    const int pictureHeight = headerPicture_ ? headerPicture_->height() : 0;
    scaleRatio = pictureHeight > 0 ? hDist / pictureHeight : 1;
    header_img->setBitmapData(WidenHeader(headerPicture_, context.geometry.stageWidth / scaleRatio));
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
    const LobbyNeeds& needs = context.needs;
    const CPlayerList* shared = context.widgets.playerList.get();
    if (!shared || !header_spr) return;
    const CPlayerList& list = *shared;
    const std::shared_ptr<CLobbyProfileDisp> replaced = lobbyProfileDisp;
    if (lobbyProfileDisp && contains(lobbyProfileDisp)) removeChild(lobbyProfileDisp);
    lobbyProfileDisp = std::make_shared<CLobbyProfileDisp>(
        this, context.geometry.stageWidth - (list.x() + list.m_width), list.m_height, buttonsEnabled);
    lobbyProfileDisp->setName("lobbyProfileDisp");
    lobbyProfileDisp->setX(list.x() + list.m_width);
    lobbyProfileDisp->setY(header_spr->height() + 1);
    addChild(lobbyProfileDisp);
    if (const std::string uid = ShownPlayer(); !uid.empty()) needs.requestProfile(uid);
    if (replaced && shown_) lobbyProfileDisp->KeepWhatWasShownBy(*replaced);
    if (figuresWithheld_) lobbyProfileDisp->ClearStats();
    PlaceBanners();
}

std::string CLobbyCtrl::ShownPlayer() const {
    const Profile* me = context.me.get();
    std::string uid = me ? me->fbUID : std::string();
    // A resize while the lobby shows keeps the player the panel showed, one the player chose in
    // the list included, as long as that player is in the room; the lobby entered shows the
    // local player.
    const CProfile* shown = context.widgets.profileData.get();
    const Users* users = context.users();
    if (shown_ && shown && !shown->friendUID.empty() && users && users->GetUserIdxFromUID(shown->friendUID) >= 0)
        uid = shown->friendUID;
    return uid;
}

void CLobbyCtrl::PlaceBanners() {
    kit::Sprite* common = context.widgets.layer();
    CBanners* banners = context.widgets.banners.get();
    if (!common || !banners || !lobbyProfileDisp) return;
    // The free part of the profile panel: under the level (where the panel's figures put it,
    // 6 units under the picture) and the figures, above the rankings button.
    const CLobbyProfileDisp& panel = *lobbyProfileDisp;
    const double sx = context.geometry.gameScaleX, sy = context.geometry.gameScaleY;
    const double levelBottom =
        panel.profileImageBG->y() + panel.profileImageBG->height() + 6 * sy + panel.statsLevel->height();
    const double top = std::max(levelBottom, panel.statsValues->y() + panel.statsValues->height()) + 8 * sy;
    const double bottom = panel.rankings_btn->y() - 8 * sy;
    const kit::Point at = panel.localToGlobal(kit::Point{10 * sx, top});
    const kit::Point local = common->globalToLocal(at);
    banners->setX(local.x);
    banners->setY(local.y);
    banners->SetSize(panel.m_width - 20 * sx, std::max(0.0, bottom - top));
    banners->setVisible(true);
}

void CLobbyCtrl::PlaceSharedWidgets() {
    const LobbyNeeds& needs = context.needs;
    const Geometry& g = context.geometry;
    if (!context.widgets.layer() || !lobbyTableList) return;
    // The player list's height leaves the instant-message bar the bottom strip (the bar's own
    // strip: the instant-message windows above it are not part of it). The shared layer always
    // has the bar.
    const double imBar = needs.imBarHeight();
    if (CPlayerList* list = context.widgets.playerList.get()) {
        list->setX(context.widgets.g_lobbyTableListWidth);
        list->setY(lobbyTableList->y());
        list->Init(9, 250 * g.gameScaleX, 406);
        // From the table list's top down to the instant-message bar, which keeps the stage's
        // bottom strip (the profile panel beside the list is as high).
        list->Init(9, 250 * g.gameScaleX, g.stageHeight - header_spr->height() - imBar);
        list->setVisible(true);
        kit::Sprite* tabs = context.widgets.playerListTab.get();
        if (auto* tab = dynamic_cast<CListTab*>(tabs))
            tab->Resize(static_cast<int>(250 * g.gameScaleX), static_cast<int>(20 * g.gameScale));
        if (tabs) {
            tabs->setX(list->x());
            tabs->setY(list->y() - tabs->height());
            tabs->setVisible(true);
        }
    }
    kit::Rectangle history;
    double column = 0;
    if (needs.layChatInLobby(g.stageHeight, history, column)) {
        // The history's scroll bar stands in a column of its own beside the lines; the column
        // has the history's white ground and frame.
        kit::Graphics& gr = graphics();
        gr.clear();
        gr.lineStyle(1, 0x888888);
        gr.beginFill(0xFFFFFF);
        gr.drawRect(history.x + history.width, history.y, column, history.height);
        gr.endFill();
    }
}

void CLobbyCtrl::InitPositionsLobby() {
    JoinLobbyCenter();
    if (!lobbyTableList || !context.widgets.layer()) return;
    LayHeader();
    SizeTableList();
    lobbyTableList->setX(0);
    lobbyTableList->setY(header_spr->height() + 1);
    lobbyTableList->Init(5, context.widgets.g_lobbyTableListWidth, context.widgets.g_lobbyTableListHeight);
    PlaceSharedWidgets();
    if (dailyRunoutsBoard) {
        dailyRunoutsBoard->setX(10);
        dailyRunoutsBoard->Layout();
    }
    if (lobbyNewsDisp) lobbyNewsDisp->Layout(header_spr->width(), header_spr->height());
    PlaceProfilePanel(true);
    if (_chatBtn && lobbyProfileDisp) {
        _chatBtn->setX(lobbyProfileDisp->x() + 12 * context.geometry.gameScaleX);
        _chatBtn->setY(lobbyProfileDisp->y() + 0.6 * lobbyProfileDisp->m_height);
        _chatBtn->SetActive(false);
    }
}

void CLobbyCtrl::JoinLobby() {
    const LobbyNeeds& needs = context.needs;
    needs.lobbyJoining();
    if (!built_) return;
    JoinLobbyCenter();
    setVisible(true);
    const bool relayout = shown_;
    if (_chatBtn) {
        _chatBtn->setVisible(true);
        _chatBtn->SetActive(false);
    }
    InitPositionsLobby();
    const bool common = context.widgets.layer() != nullptr;
    if (common) {
        context.widgets.CreateCommunityTab();
        context.widgets.CreateGatewayListTab();
        if (context.tableDialogs) context.tableDialogs->DestroyHelpDlg();
        if (CGameSerach* search = context.widgets.gameSearch.get()) search->JoinLobby(true);
    }
    if (lobbyTableList) lobbyTableList->setVisible(true);
    // A resize while the lobby shows lays it out again and nothing more: the chat history
    // keeps its lines and gets no second greeting.
    if (!relayout && common) needs.lobbyEntered("Joining Lobby at ", "990000");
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
    const LobbyNeeds& needs = context.needs;
    if (kit::Sprite* common = context.widgets.layer()) {
        common->setX(0);
        context.widgets.DestroyCommunityTab();
        context.widgets.DestroyGatewayListTab();
        context.widgets.DestroyGatewayLayer();
        // What a previous table may have left on the table screen.
        CGameCtrl* game = context.game.get();
        if (TableViewCtrl* view = game ? game->tableView.get() : nullptr) {
            for (DrawSightLine* sight : {view->drawSightLineCueBall.get(), view->drawSightLineObjectBall.get()})
                if (sight) sight->setVisible(false);
            view->HideGhostBall();
        }
        if (CBanners* banners = context.widgets.banners.get()) banners->setVisible(false);
        kit::Rectangle line;
        if (needs.chatLeavesLobby(line)) {
            g_SendEditLobbyPosX = line.x;
            g_SendEditLobbyPosY = line.y;
            g_SendEditLobbyWidth = line.width;
            g_SendEditLobbyHeight = line.height;
        }
        if (CGameSerach* search = context.widgets.gameSearch.get()) search->JoinLobby(false);
    }
    if (lobbyProfileDisp && contains(lobbyProfileDisp)) removeChild(lobbyProfileDisp);
    lobbyProfileDisp.reset();
    CGameCtrl* game = context.game.get();
    if (game && game->gamesremaining) game->gamesremaining->Reset(true);
    if (lobbyTableList) lobbyTableList->setVisible(false);
    shown_ = false;
    setVisible(false);
}

void CLobbyCtrl::Process() {
    ++processCount_;
    if (!stage() || !context.widgets.layer() || !context.local.InLobby()) return;
    if (lobbyTableList) lobbyTableList->Process();
}

void CLobbyCtrl::AddEventListeners() {
    if (_chatBtn) _chatBtn->addEventListener(kit::MouseEvent::CLICK, this, &CLobbyCtrl::OnChatBtnClick);
}

void CLobbyCtrl::RemoveEventListeners() {
    if (_chatBtn) _chatBtn->removeEventListener(kit::MouseEvent::CLICK, this, &CLobbyCtrl::OnChatBtnClick);
}

void CLobbyCtrl::OnChatBtnClick(kit::MouseEvent&) {
    const CProfile* shown = context.widgets.profileData.get();
    if (!shown) return;
    const std::string& uid = shown->friendUID;
    const Profile* me = context.me.get();
    const std::string mine = me ? me->fbUID : std::string();
    if (!uid.empty() && uid != mine) context.needs.messagePlayerChosen(uid);
}

void CLobbyCtrl::ShowAvatarChanger(bool show) {
    if (avatarChanger) context.needs.avatarPickerWanted(*avatarChanger, show);
}

void CLobbyCtrl::ClearFigures() {
    figuresWithheld_ = true;
    if (lobbyProfileDisp) lobbyProfileDisp->ClearStats();
}

void CLobbyCtrl::LoginAccepted() {
    figuresWithheld_ = false;
    if (lobbyProfileDisp) lobbyProfileDisp->UpdateStats();
}

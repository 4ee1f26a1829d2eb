// CGameCtrl, the table screen's making and its frame step: the construction, the frame step
// that applies the held table messages and steps the play controller, and the buttons and the
// set-up dialog.
#include "table/CGameCtrl.h"
#include "table/CGameCtrlInternal.h"
#include "table/SharedView.h"

#include "base/Geometry.h"
#include "comms/Outbox.h"
#include "comms/Profile.h"
#include "comms/Users.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/Errors.h"
#include "kit/Stage.h"
#include "sim/Console.h"
#include "sim/SimConfig.h"
#include "table/CGameButtons.h"
#include "table/CPlayer.h"
#include "table/CScreenDisplay.h"
#include "table/CShotTimer.h"
#include "table/CTableSetup.h"
#include "table/GameSimHost.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableViewCtrl.h"
#include "table/TableViewNeeds.h"
#include "view/TablePlay.h"

#include <memory>

using namespace gamectrl;

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

CGameCtrl::CGameCtrl(TableContext& ctx) : ctx_(ctx) {
    trace("CGameCtrl", "CGameCtrl() - 1");
    simHost_ = std::make_unique<GameSimHost>(ctx_, *this);
    setName("gameCtrl");

    trace("CGameCtrl", "CGameCtrl() - 2");

    CreateConsole();
    trace("CGameCtrl", "CGameCtrl() - 3");

    m_player.reserve(MAX_PLAYERS);
    for (int i = 0; i < MAX_PLAYERS; ++i) m_player.push_back(std::make_shared<CPlayer>(this, ctx_.me));
    trace("CGameCtrl", "CGameCtrl() - 4");
    trace("CGameCtrl", "CGameCtrl() - 5");

    // The lobby's panels: its level bar beneath the table view, its games-remaining panel over
    // it and under the size icon made next.
    ctx_.lobby.screen.tableScreenMade(*this);
    trace("CGameCtrl", "CGameCtrl() - 5.1");

    auto icon = [this](void) {
        std::shared_ptr<kit::BitmapData> data;
        try {
            data = kit::Assets::getBitmapData("img/playerlisticon.png");
        } catch (const kit::AssetError&) {
            trace("CGameCtrl", "no picture img/playerlisticon.png");
        }
        auto bmp = kit::Bitmap::create(data, "auto", true);
        bmp->setScaleX(0.35 * ctx_.geometry.gameScale);
        bmp->setScaleY(0.35 * ctx_.geometry.gameScale);
        return bmp;
    };
    upsize_spr = kit::Sprite::create();
    upsize_spr->setName("upsize_spr");
    trace("CGameCtrl", "CGameCtrl() - 5.2");
    upsizeUp_bmp = icon();
    upsize_spr->addChild(upsizeUp_bmp);
    trace("CGameCtrl", "CGameCtrl() - 5.3");
    upsizeDn_bmp = icon();
    trace("CGameCtrl", "CGameCtrl() - 5.4");
    if (const auto list = ctx_.lobby.playerListPlace()) {
        upsize_spr->setX(list->x + list->width - upsizeDn_bmp->width() - 10 * ctx_.geometry.gameScaleX);
        upsize_spr->setY(list->y - upsizeDn_bmp->height());
    }
    trace("CGameCtrl", "CGameCtrl() - 5.5");
    addChild(upsize_spr);
    upsize_spr->setVisible(false);
    upsize_spr->setButtonMode(true);
    trace("CGameCtrl", "CGameCtrl() - 5.6");

    ctx_.money.screen.tableScreenMade(*this);
    shotTimer = std::make_shared<CShotTimer>(ctx_);
    shotTimer->setX(0);
    shotTimer->setY(346);
    shotTimer->setVisible(false);
    addChild(shotTimer);
    trace("CGameCtrl", "CGameCtrl() - 6");

    CreateSetupDlg();
    trace("CGameCtrl", "CGameCtrl() - 7");

    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CGameCtrl::onStage);
    standButton = std::make_shared<CButton>("Stand", 90 * ctx_.geometry.gameScale, 25 * ctx_.geometry.gameScale,
                                            truncated(20 * ctx_.geometry.gameScale));
    standButton->setName("standButton");
    standButton->setX(10);
    standButton->setY(591);
    addChild(standButton);
    standButton->addEventListener(kit::MouseEvent::CLICK, this, &CGameCtrl::OnClickStand);
    trace("CGameCtrl", "CGameCtrl() - 8");
    // From now on the table view and the aiming read this screen's play controller, view and
    // Stand button.
    play_ = &ctx_.play;
    play_->ScreenMade(console, tableView, this, standButton);
}

// The play controller holds plain pointers to the host and to the table view: it goes first.
// The play state is emptied only while it is still this screen's: a newer screen keeps its own.
CGameCtrl::~CGameCtrl() {
    if (play_) play_->ScreenGone(this);
    console.reset();
}

void CGameCtrl::onStage(kit::Event&) { removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CGameCtrl::onStage); }

void CGameCtrl::CreateConsole() {
    if (!viewContexts) viewContexts = std::make_unique<TableViewContexts>(ctx_);
    tableView = std::make_shared<TableViewCtrl>(ctx_, viewContexts->view, viewContexts->aim);
    console = std::make_shared<Console>(simHost_.get(), tableView.get());
    console->ShareConfig(ctx_.sim);
    tableView->SetConsole(console.get());
    kit::Sprite& display = tableView->CreateDisplay();
    addChild(std::static_pointer_cast<kit::Sprite>(display.shared_from_this()));
    // The table view builds its 3D view when its display reaches the stage.
    std::weak_ptr<TableViewCtrl> weak = tableView;
    display.addEventListener(kit::Event::ADDED_TO_STAGE, [weak](kit::Event&) {
        if (auto v = weak.lock()) v->onStage();
    });
    console->Init();
}

void CGameCtrl::Debug() {
    if (tableView && tableView->display() && tableView->display()->parent() == this) removeChild(tableView->display());
}

// ---------------------------------------------------------------------------------------------
// The frame step
// ---------------------------------------------------------------------------------------------

namespace {
// Marks a step as running and clears the mark however the step ends, so one failure never
// stops every later frame.
class StepGuard {
public:
    explicit StepGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~StepGuard() { flag_ = false; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

private:
    bool& flag_;
};
}  // namespace

void CGameCtrl::Process() {
    if (!console) return;
    StepGuard running(processing_);
    applyBuffers();
    Process60FPS();
    // The frame step has moved a strike replayed before it: from now on the balls tell.
    strikeUnstepped_ = false;
}

void CGameCtrl::ApplyHeldMessages() {
    if (!console || processing_) return;
    StepGuard running(processing_);
    applyBuffers();
}

bool CGameCtrl::ShotRunning() const {
    if (!console) return false;
    // The balls of a new rack settle in the first frame steps after the re-rack, and only a
    // table that is shown steps.
    const bool settling = console->JustReRackedCounter != 0 && simHost_->MyTableIdx() != -1;
    return console->bActiveSim || strikeUnstepped_ || settling;
}

void CGameCtrl::applyBuffers() {
    ProcessJoinTableReceive();
    ProcessTableDetailsReceive();
    applyHeldInOrder();
    if (!gameStarted(ctx_, myTableIdx)) ProcessPressedStartReceive();
}

void CGameCtrl::runFrameStep() {
    if (processing_) return;
    Process();
}

void CGameCtrl::Process60FPS() {
    if (commonTable(ctx_) == -1) return;
    // The step's events are read after it, in place of calls out of the middle of it.
    if (console) simHost_->Read(console->ProcessEnterFrame(simHost_->Input()));
    if (tableView && tableView->gameButtons) tableView->gameButtons->Process();
    FollowScreen();
    ctx_.money.screen.tableScreenFrame();
}

// ---------------------------------------------------------------------------------------------
// Buttons and the set-up dialog
// ---------------------------------------------------------------------------------------------

void CGameCtrl::OnClickStand(kit::MouseEvent&) {
    if (!standButton || !standButton->_bActive || commonTable(ctx_) == -1) return;
    const User* me = localUser(ctx_);
    if (me && me->seatIdx != -1 && ctx_.outbox()) ctx_.outbox()->SendServerTableStand(me->seatIdx, commonTable(ctx_));
}

void CGameCtrl::OnTableStartPressed() {
    const User* me = localUser(ctx_);
    if (!me || !ctx_.outbox()) return;
    if (me->seatIdx != -1 && myTableIdx != -1) ctx_.outbox()->SendServerStartPressed(me->seatIdx, me->tableIdx, 1);
}

void CGameCtrl::OnTableExitPressed() {
    kit::Stage* s = stage();
    if (!s || s->displayState() == kit::Stage::NORMAL) {
        if (ctx_.outbox()) ctx_.outbox()->SendServerTableExit();
        return;
    }
    // The first press in full screen only brings the window back.
    if (CScreenDisplay* sd = screenDisplay(ctx_)) sd->SetFullScreen(false, true);
}

void CGameCtrl::OnTableConcede() {
    const User* me = localUser(ctx_);
    if (me && me->seatIdx != -1 && me->tableIdx != -1 && ctx_.outbox())
        ctx_.outbox()->SendServerConcedePressed(me->seatIdx, me->tableIdx);
}

void CGameCtrl::OnTableStandPressed() {
    const User* me = localUser(ctx_);
    if (me && ctx_.outbox()) ctx_.outbox()->SendServerTableStand(me->seatIdx, me->tableIdx);
}

void CGameCtrl::CreateSetupDlg() {
    if (tableSetupDlg) return;
    tableSetupX = ctx_.geometry._screenWidth * 0.5;
    tableSetupY = ctx_.geometry.gameScale * 30;
    tableSetupDlg = std::make_shared<CTableSetup>(ctx_);
    tableSetupDlg->setX(tableSetupX - tableSetupDlg->width() * 0.5);
    tableSetupDlg->setY(tableSetupY);
    tableSetupDlg->setVisible(false);
    if (ctx_.shared) ctx_.shared->sprite.addChild(tableSetupDlg);
}

void CGameCtrl::OnTableSetupPressed() {
    const int t = commonTable(ctx_);
    if (t == -1 || !tableSetupDlg) return;
    tableSetupDlg->setX(tableSetupX - tableSetupDlg->width() * 0.5);
    tableSetupDlg->setY(tableSetupY);
    tableSetupDlg->Refresh();
    const User* me = localUser(ctx_);
    const CTable* rec = record(ctx_, t);
    tableSetupDlg->SetActive(me && rec && rec->host_uid && *rec->host_uid == me->uid);
    raiseSetupDlg();
    if (!bAddedSetupDlg) {
        tableSetupDlg->AddEventListeners();
        tableSetupDlg->setVisible(true);
        bAddedSetupDlg = true;
    }
}

void CGameCtrl::rebuildSetupDlg() {
    // The panel's sizes are taken from the game scale when it is built; built once, it kept
    // the first table screen's scale beside widgets built later at the window's.
    auto old = tableSetupDlg;
    auto fresh = std::make_shared<CTableSetup>(ctx_);
    fresh->TakeStateOf(*old);
    fresh->setVisible(old->visible());
    old->RemoveEventListeners();
    if (kit::DisplayObjectContainer* layer = old->parent()) {
        layer->addChildAt(fresh, layer->getChildIndex(old.get()));
        layer->removeChild(old.get());
    }
    tableSetupDlg = fresh;
}

void CGameCtrl::raiseSetupDlg() {
    // The panel was added when the table screen was first built; the chat and the widgets the
    // shared controller adds later would lie over it. A panel the player opens lies above them.
    kit::DisplayObjectContainer* layer = tableSetupDlg ? tableSetupDlg->parent() : nullptr;
    if (layer) layer->setChildIndex(tableSetupDlg, layer->numChildren() - 1);
}

void CGameCtrl::ShowSetupDlg(bool show) {
    if (!tableSetupDlg) return;
    if (show && !bAddedSetupDlg) {
        raiseSetupDlg();
        tableSetupDlg->AddEventListeners();
        tableSetupDlg->setVisible(true);
        bAddedSetupDlg = true;
    } else if (!show && bAddedSetupDlg) {
        tableSetupDlg->RemoveEventListeners();
        tableSetupDlg->setVisible(false);
        bAddedSetupDlg = false;
    }
}

void CGameCtrl::DestroySetupDlg() {
    if (!tableSetupDlg) return;
    tableSetupDlg->RemoveEventListeners();
    if (bAddedSetupDlg) {
        if (auto* p = tableSetupDlg->parent()) p->removeChild(tableSetupDlg.get());
        bAddedSetupDlg = false;
    }
    tableSetupDlg.reset();
}

#include "table/CGameCtrl.h"
#include "table/TableViewNeeds.h"


#include "aim/CCallShots.h"
#include "aim/MouseCtrl.h"
#include "table/CScreenDisplay.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CPlayer.h"
#include "table/CRulesCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTableCtrl.h"
#include "table/GameSimHost.h"
#include "table/TableViewCtrl.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/Errors.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "comms/Profile.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/RestRecord.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "table/TableChatNeeds.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableSessionNeeds.h"
#include "comms/CProfile.h"
#include "table/CGameButtons.h"
#include "table/CTableSetup.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"
#include "view/display3D/CRender3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <tuple>

// Sections: helpers · construction · the frame step · roster · buttons and the set-up dialog ·
// the player-list toggle and layout · the status text · incoming table messages (appending,
// join, details, balls, cue ball, game over, pressed start) · joining and leaving · game
// start · rack and match end.

// ---------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------

namespace {

constexpr const char* kClass = "CGameCtrl";

void trace(const char* method, const std::string& text) { KIT_TRACE(kClass, method, text); }

CTableCtrl* registry(const TableContext& c) { return c.tables.get(); }

CTable* record(const TableContext& c, int table) { return registry(c) ? registry(c)->GetTable(table) : nullptr; }

CRulesCtrl* rulesCtrl(const TableContext& c) { return registry(c) ? registry(c)->rulesCtrl.get() : nullptr; }

bool validTable(std::int32_t t) { return t >= 0 && t < CTableCtrl::NUM_TABLES; }

bool gameStarted(const TableContext& c, int table) { return registry(c) && registry(c)->GameStarted(table); }

// The table's practice flag; 0 for a table the registry does not hold.
std::int32_t practiceOf(const TableContext& c, int table) {
    const CTable* t = record(c, table);
    return t ? t->practice : 0;
}

Users* users(const TableContext& c) { return c.users(); }

// Entry 0 of the users table: the local player; null before the protocol exists.
User* localUser(const TableContext& c) {
    Users* u = users(c);
    return u ? &u->users[0] : nullptr;
}

// A missing record counts as seated, as the table's texts have always read it.
bool localSeated(const TableContext& c) {
    const User* me = localUser(c);
    return !me || me->seatIdx != -1;
}

std::string myUid(const TableContext& c) { return c.myUid(); }

int commonTable(const TableContext& c) { return c.program.MyTableIdx(); }

bool myTable(const TableContext& c, std::int32_t t) { return t != -1 && t == commonTable(c); }

void post(const TableContext& c, const std::string& text, const std::string& colour) { c.chat.Message(text, colour); }

CScreenDisplay* screenDisplay(const TableContext& c) { return c.program.screenDisplay(); }

// The console's text pools become text engines with the table view; until then they are
// plain sprites and the status lines are not shown.
FontEngine* engine(const std::shared_ptr<kit::Sprite>& pool) { return dynamic_cast<FontEngine*>(pool.get()); }

// A label's old place and its new one.
struct LabelMove {
    double fromX, fromY, toX, toY;
};

// Moves each label of `labels` that lies at one of the moves' old places to that move's new
// place; a label moves once, whatever the new places are.
void followTable(FontEngine* labels, std::initializer_list<LabelMove> moves) {
    if (!labels) return;
    for (int i = 0; i < static_cast<int>(labels->obj.size()); ++i) {
        const FontEngineObj* slot = labels->obj[std::size_t(i)].get();
        if (!slot) continue;
        for (const LabelMove& m : moves)
            if (slot->anchorX == m.fromX && slot->anchorY == m.fromY) {
                labels->SetPosition(m.toX, m.toY, i);
                break;
            }
    }
}

// Moves the status label of `info` up or down by whole line heights, nearest its place
// first, to where it lies over no ball on the table and no box of `keepClear`, inside the
// table view; where every such band is taken it stays at its place. The status shows before
// a start, when a finished match has left its balls anywhere, and drawn over the 2D layer it
// would hide a ball. Its anchor stays the rule's place, so a resize still finds it.
void keepClearOfBalls(const Geometry& geometry, FontEngine& info, const Console& console, const std::vector<kit::Rectangle>& keepClear) {
    kit::TextField* f = info.field(0);
    if (!f || !info.parent()) return;
    const kit::Rectangle at = f->getBounds(info.parent());
    const double vx = geometry.VPToScreenTableWidth, vy = geometry.VPToScreenTableHeight;
    const double radius = Ball::BALL_RADIUS * vx;
    auto clear = [&](double dy) {
        const kit::Rectangle r{at.x, at.y + dy, at.width, at.height};
        if (r.y < 0 || r.bottom() > geometry._tableHeight) return false;
        for (const kit::Rectangle& k : keepClear)
            if (r.x < k.right() && k.x < r.right() && r.y < k.bottom() && k.y < r.bottom()) return false;
        for (std::int32_t i = 0; i < console.ball_count; ++i) {
            const Ball* b = console.ball(i);
            if (!b || !Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE) ||
                Ball::TestFlag(b->m_flags, Ball::Flg_BALL_POTTED))
                continue;
            const double cx = b->m_P.x * vx, cy = b->m_P.y * vy;
            const double nx = std::clamp(cx, r.x, r.right()), ny = std::clamp(cy, r.y, r.bottom());
            if ((cx - nx) * (cx - nx) + (cy - ny) * (cy - ny) < radius * radius) return false;
        }
        return true;
    };
    for (int step = 0; step <= 4; ++step)
        for (const double dy : {step * at.height, -step * at.height}) {
            if (!clear(dy)) continue;
            f->setY(f->y() + dy);
            return;
        }
}

std::optional<std::string> emptyAsNull(std::string text) {
    if (text == "empty") return std::nullopt;
    return text;
}

std::int32_t expectedCode(const TableContext& c) { return c.shell ? c.shell->mSG_CODE : 0; }

// Reads the message id and the fixed code; false (with a trace line) when the code is not
// the protocol's: only that message is skipped.
bool readHeader(const TableContext& c, MyByteArray& m, const char* method) {
    const std::int32_t code = proto::Header::Read(m).code;
    if (code == expectedCode(c)) return true;
    trace(method, "wrong message code " + std::to_string(code) + "; message skipped");
    return false;
}

int truncated(double v) { return static_cast<int>(v); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

CGameCtrl::CGameCtrl(TableContext& ctx) : ctx_(ctx) {
    trace("CGameCtrl", "CGameCtrl() - 1");
    simHost_ = std::make_unique<GameSimHost>(ctx_, *this);
    setName("gameCtrl");

    ctx_.lobby.MakeLevel(*this);
    trace("CGameCtrl", "CGameCtrl() - 2");

    CreateConsole();
    trace("CGameCtrl", "CGameCtrl() - 3");

    m_player.reserve(MAX_PLAYERS);
    for (int i = 0; i < MAX_PLAYERS; ++i) m_player.push_back(std::make_shared<CPlayer>(this, ctx_.me));
    trace("CGameCtrl", "CGameCtrl() - 4");
    trace("CGameCtrl", "CGameCtrl() - 5");

    // Over the table view's top right; it shows itself while the player waits for a game.
    ctx_.lobby.MakeGamesRemaining(*this);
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
    if (const auto list = ctx_.lobby.PlayerListPlace()) {
        upsize_spr->setX(list->x + list->width - upsizeDn_bmp->width() - 10 * ctx_.geometry.gameScaleX);
        upsize_spr->setY(list->y - upsizeDn_bmp->height());
    }
    trace("CGameCtrl", "CGameCtrl() - 5.5");
    addChild(upsize_spr);
    upsize_spr->setVisible(false);
    upsize_spr->setButtonMode(true);
    trace("CGameCtrl", "CGameCtrl() - 5.6");

    ctx_.money.MakeBetAndShop(*this);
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
}

// The play controller holds plain pointers to the host and to the table view: it goes first.
CGameCtrl::~CGameCtrl() { console.reset(); }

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

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the order of the held ones
// ---------------------------------------------------------------------------------------------

bool CGameCtrl::HoldsTableMessages() const {
    return !ballsReceiveBuf.empty() || !cueballReceiveBuf.empty() || !gameoverReceiveBuf.empty() ||
           !heldCalls_.empty();
}

void CGameCtrl::applyHeldInOrder() {
    enum class Kind { None, RestState, CueBall, GameOver, Call };
    // A call or a message may receive more messages (a send can poll the socket): they are
    // appended with later numbers, so each round looks again for the earliest.
    while (console && !ShotRunning()) {
        Kind kind = Kind::None;
        std::uint64_t earliest = 0;
        // On equal numbers the first named goes first.
        auto consider = [&](bool held, std::uint64_t arrival, Kind k) {
            if (held && (kind == Kind::None || arrival < earliest)) {
                kind = k;
                earliest = arrival;
            }
        };
        consider(!ballsReceiveBuf.empty(), ballsReceiveBuf.Arrival(0), Kind::RestState);
        consider(!cueballReceiveBuf.empty(), cueballReceiveBuf.Arrival(0), Kind::CueBall);
        consider(!gameoverReceiveBuf.empty(), gameoverReceiveBuf.Arrival(0), Kind::GameOver);
        consider(!heldCalls_.empty(), heldCalls_.empty() ? 0 : heldCalls_.front().arrival, Kind::Call);
        switch (kind) {
        case Kind::None: return;
        case Kind::RestState: {
            // A rest state waits for the table screen, and so does all that came after it.
            if (!bGameReady) return;
            const MyByteArray m = ballsReceiveBuf.Message(0);
            ballsReceiveBuf.DropFront(1);
            if (ProcessBallsReceive(m)) {
                // Both seated clients may report the same rest: the first report of the
                // table is the one, and the others held before the next strike are dropped.
                std::uint64_t nextStrike = UINT64_MAX;
                for (const HeldCall& h : heldCalls_)
                    if (h.strike) {
                        nextStrike = h.arrival;
                        break;
                    }
                std::size_t n = 0;
                while (n < ballsReceiveBuf.MessageCount() && ballsReceiveBuf.Arrival(n) < nextStrike) ++n;
                ballsReceiveBuf.DropFront(n);
            }
            break;
        }
        case Kind::CueBall: {
            const MyByteArray m = cueballReceiveBuf.Message(0);
            cueballReceiveBuf.DropFront(1);
            ProcessCueBallReceive(m);
            break;
        }
        case Kind::GameOver: {
            const MyByteArray m = gameoverReceiveBuf.Message(0);
            gameoverReceiveBuf.DropFront(1);
            ProcessGameOverReceive(m);
            break;
        }
        case Kind::Call: {
            HeldCall held = std::move(heldCalls_.front());
            heldCalls_.pop_front();
            if (held.run() && held.strike) strikeUnstepped_ = true;
            break;
        }
        }
    }
}

bool CGameCtrl::ReplayStrikeInTurn(std::function<bool()> replay) {
    ApplyHeldMessages();
    if (console && (ShotRunning() || HoldsTableMessages())) {
        heldCalls_.push_back({nextArrival_++, true, std::move(replay)});
        return true;
    }
    if (replay()) strikeUnstepped_ = true;
    return false;
}

void CGameCtrl::runFrameStep() {
    if (processing_) return;
    Process();
}

void CGameCtrl::Process60FPS() {
    if (commonTable(ctx_) == -1) return;
    if (console) console->ProcessEnterFrame();
    if (tableView && tableView->gameButtons) tableView->gameButtons->Process();
    ctx_.money.ProcessTableWidgets();
}

// ---------------------------------------------------------------------------------------------
// Roster
// ---------------------------------------------------------------------------------------------

bool CGameCtrl::AddPlayer(const std::string& uid, bool) {
    for (auto& p : m_player) {
        if (p && !p->m_bStatus) {
            p->Load(uid);
            p->m_bStatus = true;
            return true;
        }
    }
    return false;
}

bool CGameCtrl::RemovePlayer(const std::string& uid) {
    for (auto& p : m_player) {
        if (p && p->m_fbUID == uid) {
            p->m_bStatus = false;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Buttons and the set-up dialog
// ---------------------------------------------------------------------------------------------

void CGameCtrl::OnClickStand(kit::MouseEvent&) {
    if (!standButton || !standButton->_bActive || commonTable(ctx_) == -1) return;
    const User* me = localUser(ctx_);
    if (me && me->seatIdx != -1 && Outbox::Current()) Outbox::Current()->SendServerTableStand(me->seatIdx, commonTable(ctx_));
}

void CGameCtrl::OnTableStartPressed() {
    const User* me = localUser(ctx_);
    if (!me || !Outbox::Current()) return;
    if (me->seatIdx != -1 && myTableIdx != -1) Outbox::Current()->SendServerStartPressed(me->seatIdx, me->tableIdx, 1);
}

void CGameCtrl::OnTableExitPressed() {
    kit::Stage* s = stage();
    if (!s || s->displayState() == kit::Stage::NORMAL) {
        if (Outbox::Current()) Outbox::Current()->SendServerTableExit();
        return;
    }
    // The first press in full screen only brings the window back.
    if (CScreenDisplay* sd = screenDisplay(ctx_)) sd->SetFullScreen(false, true);
}

void CGameCtrl::OnTableConcede() {
    const User* me = localUser(ctx_);
    if (me && me->seatIdx != -1 && me->tableIdx != -1 && Outbox::Current())
        Outbox::Current()->SendServerConcedePressed(me->seatIdx, me->tableIdx);
}

void CGameCtrl::OnTableStandPressed() {
    const User* me = localUser(ctx_);
    if (me && Outbox::Current()) Outbox::Current()->SendServerTableStand(me->seatIdx, me->tableIdx);
}

void CGameCtrl::CreateSetupDlg() {
    if (tableSetupDlg) return;
    tableSetupX = ctx_.geometry._screenWidth * 0.5;
    tableSetupY = ctx_.geometry.gameScale * 30;
    tableSetupDlg = std::make_shared<CTableSetup>(ctx_);
    tableSetupDlg->setX(tableSetupX - tableSetupDlg->width() * 0.5);
    tableSetupDlg->setY(tableSetupY);
    tableSetupDlg->setVisible(false);
    if (kit::Sprite* shared = ctx_.program.sharedCtrl()) shared->addChild(tableSetupDlg);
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

// ---------------------------------------------------------------------------------------------
// The player-list toggle and layout
// ---------------------------------------------------------------------------------------------

void CGameCtrl::AddEventListeners() {
    if (upsize_spr) upsize_spr->addEventListener(kit::MouseEvent::CLICK, this, &CGameCtrl::OnUpSizeClick);
}

void CGameCtrl::RemoveEventListeners() {
    if (upsize_spr) upsize_spr->removeEventListener(kit::MouseEvent::CLICK, this, &CGameCtrl::OnUpSizeClick);
}

void CGameCtrl::OnUpSizeClick(kit::MouseEvent&) {
    trace("OnUpSizeClick", std::string("OnUpSizeClick: bUpSized: ") + (bUpSized ? "true" : "false"));
    if (bUpSized)
        PlayerListDownSize();
    else
        PlayerListUpSize();
}

void CGameCtrl::PlayerListUpSize() {
    if (!ctx_.lobby.PlayerListPlace()) return;
    const Geometry& g = ctx_.geometry;
    const int h = truncated(g._screenHeight * 0.6);
    const int rows = truncated(h / (g.gameScaleY * 60));
    ctx_.lobby.PlayerListInit(rows, 250 * g.gameScaleX, h, std::nullopt);
    ctx_.lobby.ShowPlayerListTab(true);
    bUpSized = true;
    if (upsize_spr) upsize_spr->setVisible(false);
    SetupUpSize();
    ctx_.lobby.ShowPlayerList(true);
}

void CGameCtrl::PlayerListDownSize() {
    if (!ctx_.lobby.PlayerListPlace()) return;
    const Geometry& g = ctx_.geometry;
    const double h = g._screenHeight - g._tableHeight;
    const int rows = truncated(h / (g.gameScaleY * 60));
    ctx_.lobby.PlayerListInit(rows, 250 * g.gameScaleX, h, g._tableHeight);
    ctx_.lobby.ShowPlayerList(h > 90);
    ctx_.lobby.ShowPlayerListTab(false);
    bUpSized = false;
    if (upsize_spr) {
        while (upsize_spr->numChildren() > 0) upsize_spr->removeChildAt(0);
        if (upsizeUp_bmp) upsize_spr->addChild(upsizeUp_bmp);
        upsize_spr->setScaleX(1);
        upsize_spr->setVisible(true);
    }
    SetupUpSize();
    ctx_.program.DestroyListProfileDisp();
}

void CGameCtrl::SetupUpSize() {
    const auto list = ctx_.lobby.PlayerListPlace();
    if (!list) return;
    if (upsize_spr && upsizeUp_bmp) {
        upsize_spr->setX(list->x - x() + list->width - upsizeUp_bmp->width() - 20 * ctx_.geometry.gameScaleX);
        // Its bottom on the list's top, the table view's edge: any lower and it would reach
        // past the view, over the list's first row and its scroll track.
        upsize_spr->setY(list->y - y() - upsizeUp_bmp->height());
    }
    ctx_.lobby.PlacePlayerListTab();
}

void CGameCtrl::ProcessPlayerListSize() {
    if (upsize_spr) upsize_spr->setVisible(commonTable(ctx_) != -1);
}

void CGameCtrl::Resize(double width, double height) {
    trace("Resize", "CGameCtrl Resize()");
    ctx_.money.ResizeBet();
    if (shotTimer) shotTimer->ReSize();
    if (tableSetupDlg && tableSetupDlg->builtScale != ctx_.geometry.gameScale) rebuildSetupDlg();
    if (tableSetupDlg) {
        tableSetupX = ctx_.geometry._screenWidth * 0.5;
        tableSetupY = ctx_.geometry._screenHeight * (ctx_.geometry._bFullScreenMode ? 0.1 : 0.05);
        tableSetupDlg->setX(tableSetupX - tableSetupDlg->width() * 0.5);
        tableSetupDlg->setY(tableSetupY);
    }
    if (shotTimer) {
        shotTimer->setX(shotTimer->x() < 100 ? 0 : (ctx_.geometry._bFullScreenMode ? 735 * ctx_.geometry._scaleFactor : 735));
        shotTimer->setY(height - 100 * ctx_.geometry.gameScale);
    }
    {
        // The store's tab keeps clear of the bet button, in the room before the potted-ball
        // board, both placed for this size already.
        const DrawTable* dt = tableView ? tableView->drawTable.get() : nullptr;
        const double boardStart =
            dt && dt->drawBallStats ? globalToLocal(dt->drawBallStats->localToGlobal({0, 0})).x : width;
        ctx_.money.ResizeShop(width, boardStart);
    }
    const std::int32_t infoX = _tableInfoTextDefaultX, infoY = _tableInfoTextDefaultY;
    const std::int32_t subX = _tableInfoTextSubDefaultX, subY = _tableInfoTextSubDefaultY;
    const std::int32_t winX = _tableInfoTextSubWinDefaultX, winY = _tableInfoTextSubWinDefaultY;
    _tableInfoTextDefaultX = _tableInfoTextSubDefaultX = _tableInfoTextSubWinDefaultX = truncated(width * 0.5);
    _tableInfoTextSubDefaultY = truncated(height - 90 * ctx_.geometry.gameScaleY);
    _tableInfoTextDefaultY = truncated(height - 120 * ctx_.geometry.gameScaleY);
    _tableInfoTextSubWinDefaultY = truncated(height - 150 * ctx_.geometry.gameScaleY);
    // The centre texts already shown ("Game Starting", "... has just clicked Start", a win)
    // move with the table; a text placed anywhere else stays where its owner put it.
    if (console) {
        followTable(engine(tableView->TableInfoText), {{double(infoX), double(infoY), double(_tableInfoTextDefaultX),
                                                      double(_tableInfoTextDefaultY)}});
        followTable(engine(tableView->TableInfoTextSub),
                    {{double(subX), double(subY), double(_tableInfoTextSubDefaultX), double(_tableInfoTextSubDefaultY)},
                     {double(winX), double(winY), double(_tableInfoTextSubWinDefaultX),
                      double(_tableInfoTextSubWinDefaultY)}});
    }
    ctx_.lobby.PlaceGamesRemaining();
}

// ---------------------------------------------------------------------------------------------
// The status text
// ---------------------------------------------------------------------------------------------

void CGameCtrl::UpdateTableText() {
    const int t = commonTable(ctx_);
    if (t == -1 || !console) return;
    const CTable* rec = record(ctx_, t);
    const bool started = gameStarted(ctx_, t);
    const std::int32_t practice = rec ? rec->practice : 0;
    if (!started && practice == 0 && !tableView->gameButtons) tableView->CreateButtonsDlg();
    if (tableView->gameButtons) tableView->gameButtons->UpdateButtons();
    if (started && practice != 1) return;
    if (!rec) return;

    FontEngine* info = engine(tableView->TableInfoText);
    std::string text;
    const User* me = localUser(ctx_);
    if (rec->seat1P_uid && rec->seat2P_uid) {
        if (localSeated(ctx_)) {
            const int s = me ? me->seatIdx : 0;
            const bool mine = rec->bPressedStart[s == 1 ? 1 : 0];
            const bool theirs = rec->bPressedStart[s == 1 ? 0 : 1];
            if (!mine) {
                text = "Click 'Start' to begin game";
            } else if (theirs) {
                return;
            } else {
                const std::string& opponent = s == 1 ? *rec->seat1P_uid : *rec->seat2P_uid;
                const Users* u = users(ctx_);
                text = "Waiting for " + (u ? u->GetUserFromUID(opponent) : std::string()) + " to Click 'Start'";
            }
        } else {
            text = "Waiting for player(s) to Click 'Start'";
        }
    } else if (localSeated(ctx_)) {
        if (practice == 0) {
            text = "Waiting for a Player to Click 'Sit'";
        } else {
            if (info) info->DestroyAll();
            DrawTable* dt = tableView->drawTable.get();
            if (kit::Sprite* button = tableView->gameEndpractice_spr.get(); button && dt) {
                // At the scale the play controller's ReSize gives it, which in a layout comes
                // after this: measured at its old scale it would grow past the view again.
                button->setScaleX(ctx_.geometry._scaleFactor * TableViewCtrl::kEndPracticeScale);
                button->setScaleY(ctx_.geometry._scaleFactor * TableViewCtrl::kEndPracticeScale);
                const bool right = rec->seat1P_uid.has_value();
                button->setX(right ? dt->_namePlayer2Xpos - 50 * ctx_.geometry.gameScaleX
                                   : dt->_namePlayer1Xpos + 50 * ctx_.geometry.gameScaleX);
                // Beside the free seat's name, raised where it would run past the table view
                // under the chat strip: its picture is taller than the rail below the name.
                const double nameY = right ? dt->_namePlayer2Ypos : dt->_namePlayer1Ypos;
                button->setY(std::min(nameY, ctx_.geometry._tableHeight - button->height()));
            }
            return;
        }
    } else {
        if (practice == 0) {
            text = "Click 'Sit' to be seated at this table";
        } else {
            if (info) info->Destroy();
            return;
        }
    }
    if (!info) return;
    info->Create(_tableInfoTextDefaultX, _tableInfoTextDefaultY, text, truncated(20 * ctx_.geometry.gameScale), 0xEEEEFF, 0, 0,
                 false, 0, true);
    // Nor over the game's buttons, which show beside it before a start, the Stand button and
    // the level bar on the rail below it, or the second line ("... has just clicked Start"):
    // in a wide window their scaled sizes outgrow the room the anchors leave between them.
    std::vector<kit::Rectangle> keepClear;
    if (kit::DisplayObjectContainer* to = info->parent()) {
        const auto add = [&](const kit::DisplayObject* o) {
            if (o && o->visible() && o->stage()) keepClear.push_back(o->getBounds(to));
        };
        add(tableView->gameButtons.get());
        add(standButton.get());
        add(ctx_.lobby.LevelBar());
        if (FontEngine* sub = engine(tableView->TableInfoTextSub))
            for (std::size_t i = 0; i < sub->obj.size(); ++i) add(sub->field(int(i)));
    }
    keepClearOfBalls(ctx_.geometry, *info, *console, keepClear);
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: appending
// ---------------------------------------------------------------------------------------------

void CGameCtrl::JoinTableReceive(const Payload& message, bool ownJoin) {
    runFrameStep();
    joinTableReceiveBuf.Append(message);
    if (ownJoin && console && tableView->render3D && tableView->render3D->bSupports3D) {
        tableView->render3D->JoinTable();
        bJoiningTable = true;
    }
}

void CGameCtrl::TableDetailsReceive(const Payload& message) {
    runFrameStep();
    tableDetailsReceiveBuf.Append(message);
}

void CGameCtrl::ReadBallsReceive(const Payload& message) {
    runFrameStep();
    ballsReceiveBuf.Append(message, nextArrival_++);
}

void CGameCtrl::ReadCueBallReceive(const Payload& message) {
    runFrameStep();
    cueballReceiveBuf.Append(message, nextArrival_++);
}

void CGameCtrl::ReadGameOverReceive(const Payload& message) {
    runFrameStep();
    gameoverReceiveBuf.Append(message, nextArrival_++);
}

void CGameCtrl::ReadPressedStartReceive(const Payload& message) {
    runFrameStep();
    pressedStartReceiveBuf.Append(message, nextArrival_++);
}

void CGameCtrl::ClearAllBuffers() {
    heldCalls_.clear();
    ballsReceiveBuf.clear();
    cueballReceiveBuf.clear();
    pressedStartReceiveBuf.clear();
    gameoverReceiveBuf.clear();
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the table join
// ---------------------------------------------------------------------------------------------

void CGameCtrl::ProcessJoinTableReceive() {
    TableMessageBuffer& buf = joinTableReceiveBuf;
    if (buf.empty()) {
        bJoiningTable = false;
        return;
    }
    // The local player's own join waits for the 3D view to know its context.
    if (buf.RestFrom(0) >= 16) {
        MyByteArray m = buf.Message(0);
        std::optional<std::string> uid;
        try {
            if (readHeader(ctx_, m, "ProcessJoinTableReceive")) uid = proto::TableJoin::ReadUid(m);
        } catch (const kit::EOFError&) {
        }
        if (uid && *uid == myUid(ctx_)) {
            if (!console || !tableView->render3D || !tableView->render3D->bReady) return;
            ctx_.program.RemoveLobbyCtrl();
        }
    }

    for (std::size_t i = 0; i < buf.MessageCount(); ++i) {
        if (buf.RestFrom(i) < 12) break;
        MyByteArray m = buf.Message(i);
        std::string uid, host;
        std::int32_t t = 0, seat = 0, start1 = 0, start2 = 0;
        try {
            if (!readHeader(ctx_, m, "ProcessJoinTableReceive")) continue;
            const proto::TableJoin j = proto::TableJoin::Read(m);
            std::tie(uid, t, seat, host, start1, start2) = std::tie(j.uid, j.table, j.seat, j.host, j.start1, j.start2);
        } catch (const kit::EOFError&) {
            trace("ProcessJoinTableReceive", "message cut short; skipped");
            continue;
        }
        if (!validTable(t) || seat < -1 || seat > 1) {
            trace("ProcessJoinTableReceive",
                  "table " + std::to_string(t) + ", seat " + std::to_string(seat) + "; join skipped");
            continue;
        }
        const bool own = uid == myUid(ctx_);
        if (registry(ctx_)) {
            registry(ctx_)->StartPressed(t, 0, start1 == 1);
            registry(ctx_)->StartPressed(t, 1, start2 == 1);
        }
        if (own) {
            if (t == commonTable(ctx_)) {
                // Already there: applying it again would rebuild the table screen under the
                // player. It is used up so that the joins behind it still apply.
                trace("ProcessJoinTableReceive", "own join for the table already shown; consumed");
                continue;
            }
            ctx_.lobby.ExitLobby();
            AddEventListeners();
            if (console && tableView->drawTable) tableView->drawTable->UpdateTableButtons();
        } else {
            const CTable* rec = record(ctx_, t);
            if (rec && (gameStarted(ctx_, t) || rec->practice == 1) && rec->IsHost(myUid(ctx_)) && Outbox::Current())
                Outbox::Current()->SendServerBalls(uid, false);
        }
        JoinTableReceived(uid, t, seat, emptyAsNull(host));
        if (const CTable* rec = record(ctx_, t)) ctx_.lobby.UpdateTableList(t, rec->seat1P_uid, rec->seat2P_uid);
        if (own) {
            if (ctx_.sim.view3D && console && tableView->render3D) {
                tableView->render3D->SetDetail(ctx_.display.g_graphicsDetail, ctx_.sim.graphicsTextures);
                if (ctx_.display.g_antiAlias > 0) tableView->render3D->SetAntiAlias(true);
            }
            ctx_.money.BetInit(10);
        }
    }
    buf.clear();
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the table details
// ---------------------------------------------------------------------------------------------

void CGameCtrl::ProcessTableDetailsReceive() {
    if (bJoiningTable) return;
    TableMessageBuffer& buf = tableDetailsReceiveBuf;
    for (std::size_t i = 0; i < buf.MessageCount(); ++i) {
        if (buf.RestFrom(i) < 12) break;
        MyByteArray m = buf.Message(i);
        std::int32_t t, rackIdx, practice, callShots, raceTo, racksP1, racksP2, gameType, turn1P, start1, start2,
            simEnd, setupChanged, bet;
        std::optional<std::string> seat1, seat2, host, name1, name2;
        try {
            if (!readHeader(ctx_, m, "ProcessTableDetailsReceive")) continue;
            const proto::TableDetails d = proto::TableDetails::Read(m);
            std::tie(t, rackIdx, practice, callShots, raceTo, racksP1, racksP2, gameType, turn1P, start1, start2, simEnd,
                     setupChanged, bet) = std::tie(d.table, d.rackIdx, d.practice, d.callShots, d.raceTo, d.racksP1,
                                                   d.racksP2, d.gameType, d.turn1P, d.start1, d.start2, d.simEnd,
                                                   d.setupChanged, d.bet);
            std::tie(seat1, seat2, host, name1, name2) = std::make_tuple(
                emptyAsNull(d.seat1), emptyAsNull(d.seat2), emptyAsNull(d.host), emptyAsNull(d.name1), emptyAsNull(d.name2));
        } catch (const kit::EOFError&) {
            trace("ProcessTableDetailsReceive", "message cut short; skipped");
            continue;
        }
        CTable* rec = record(ctx_, t);
        if (!validTable(t) || gameType < 0 || gameType > 3) {
            trace("ProcessTableDetailsReceive",
                  "table " + std::to_string(t) + ", game type " + std::to_string(gameType) + "; details skipped");
            continue;
        }
        ctx_.money.UpdateBet(t, bet, -1);
        if (!rec) continue;
        rec->bCallShots = callShots == 1;
        if (setupChanged == 1 && rec->raceTo != raceTo) {
            ctx_.chat.MessageStyled("Table Setup Changed - Race To: " + std::to_string(raceTo), "935E00", true,
                                     true, true, 1);
        }
        rec->raceTo = raceTo;
        rec->racksP1 = racksP1;
        rec->racksP2 = racksP2;
        rec->gameType = gameType;
        registry(ctx_)->UpdateStartNames(t, name1, name2);
        registry(ctx_)->UpdateStarted(t, start1, start2);
        registry(ctx_)->UpdatePractice(t, practice);
        rec->bTurn1P = turn1P == 1;
        rec->UpdateSit(seat1, 0);
        rec->UpdateSit(seat2, 1);
        registry(ctx_)->UpdateHost(t, host);
        ctx_.lobby.UpdateTableList(t, seat1, seat2);

        DrawTable* dt = console ? tableView->drawTable.get() : nullptr;
        if (myTable(ctx_, t)) {
            if (tableSetupDlg) tableSetupDlg->Reset(rec->bCallShots, rec->raceTo, rec->gameType);
            if (dt) dt->UpdateRacksInfo();
            if (CRulesCtrl* rules = rulesCtrl(ctx_)) rules->SetGameType(gameType);
            if (dt) dt->SetDrawBallStats(gameType);
            if (console) console->ReRack(rec->bTurn1P, rackIdx, rec->gameType);
        }
        const User* me = localUser(ctx_);
        if (commonTable(ctx_) != -1 && me && me->tableIdx == t) {
            if (simEnd == 1) {
                if (me->seatIdx != -1) {
                    if (dt) dt->ToggleBallInHand(false, false);
                    if (console) tableView->ShowEndPracticeButton(practice == 1);
                }
                registry(ctx_)->SetSimEnd(t, true);
                if (console) console->SimStage = 0;
            }
            if (dt) dt->UpdateTableButtons();
        }
        if (myTable(ctx_, t)) UpdateTableText();
    }
    buf.clear();
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the balls at rest
// ---------------------------------------------------------------------------------------------

bool CGameCtrl::ProcessBallsReceive(const MyByteArray& message) {
    if (message.length() < 12) {
        trace("ProcessBallsReceive", "message cut short; skipped");
        return false;
    }
    MyByteArray m = message;
    std::int32_t simEndIdx, t, rulesFlag, count, turn1P, domino, rulesValue = 0;
    restrecord::Balls entries;
    CRulesCtrl* rules = rulesCtrl(ctx_);
    const std::int32_t rulesType = rules ? rules->RulesType() : -1;
    try {
        if (!readHeader(ctx_, m, "ProcessBallsReceive")) return false;
        // The sender's rack number and the target (the server routes the message) are
        // not used here.
        proto::RestState rest = proto::RestState::Read(m);
        simEndIdx = rest.simEndIdx;
        t = rest.table;
        rulesFlag = rest.rules;
        count = static_cast<std::int32_t>(rest.balls.size());
        if (!myTable(ctx_, t)) {
            trace("ProcessBallsReceive", "balls of table " + std::to_string(t) + " skipped");
            return false;
        }
        UpdateTableText();
        if (!gameStarted(ctx_, t) && practiceOf(ctx_, t) != 1) {
            trace("ProcessBallsReceive", "no game at the table; balls skipped");
            return false;
        }
        turn1P = rest.turn1P;
        domino = rest.domino;
        if (rulesType >= 0 && rulesType <= 3) rulesValue = rest.rulesValue;
        const std::int32_t inPlay = std::min<std::int32_t>(console->ball_count, Console::kMaxBalls);
        if (count < 0 || count > inPlay) {
            trace("ProcessBallsReceive", "ball count " + std::to_string(count) + "; balls skipped");
            return false;
        }
        entries = std::move(rest.balls);
    } catch (const proto::CountError& e) {
        trace("ProcessBallsReceive", std::string(e.what()) + "; balls skipped");
        return false;
    } catch (const kit::EOFError&) {
        trace("ProcessBallsReceive", "message cut short; skipped");
        return false;
    }
    if (turn1P != 0 && turn1P != 1) {
        trace("ProcessBallsReceive", "turn " + std::to_string(turn1P) + "; balls skipped");
        return false;
    }
    if (rulesFlag != 0 && rulesFlag != 1) {
        trace("ProcessBallsReceive", "rules flag " + std::to_string(rulesFlag) + "; balls skipped");
        return false;
    }
    // Checked whole before anything is applied: a half-applied rest state would leave
    // this client judging a table the others never saw.
    if (const std::string why = restrecord::Problem(*console, entries); !why.empty()) {
        trace("ProcessBallsReceive", why + "; balls skipped");
        return false;
    }

    CTable* rec = record(ctx_, t);
    if (rec) rec->bTurn1P = turn1P == 1;
    if (rules) {
        if (rulesType == 0)
            rules->SetP1Spots(rulesValue);
        else if (rulesType >= 1 && rulesType <= 3)
            rules->SetNextBall(rulesValue);
    }
    restrecord::Apply(*console, domino, entries);
    DrawTable* dt = tableView->drawTable.get();
    if (dt && dt->callShotsCtrl) dt->callShotsCtrl->Show();
    registry(ctx_)->SetSimEnd(t, true);
    registry(ctx_)->SetSimEndIdx(t, simEndIdx);
    console->SimStage = 0;
    if (rules) {
        if (rulesFlag == 1) {
            rules->SimEnd(t, practiceOf(ctx_, t) != 0);
        } else {
            rules->MarkPottedBallsRecorded();
            rules->UpdateTurn(turn1P == 1);
        }
    }
    if (dt) dt->UpdateStatsTimerReset();
    return true;
}

void CGameCtrl::AfterHeldRestState(std::function<void()> call) {
    ApplyHeldMessages();
    // Without a play controller no rest state is ever applied: nothing to wait for.
    if (!console || !HoldsTableMessages()) {
        call();
        return;
    }
    trace("AfterHeldRestState", "table messages are held; the call waits for them");
    heldCalls_.push_back({nextArrival_++, false, [call = std::move(call)] {
                              call();
                              return false;
                          }});
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the cue ball being placed
// ---------------------------------------------------------------------------------------------

void CGameCtrl::ProcessCueBallReceive(const MyByteArray& message) {
    MyByteArray m = message;
    try {
        proto::Header::Read(m);
        const proto::CueBallPlace place = proto::CueBallPlace::Read(m);
        const std::int32_t t = place.table;
        if (myTable(ctx_, t)) {
            if (!gameStarted(ctx_, t) && practiceOf(ctx_, t) != 1) {
                trace("ProcessCueBallReceive", "no game at the table; cue ball skipped");
                return;
            }
            const double x = place.x;
            const double y = place.y;
            if (!std::isfinite(x) || !std::isfinite(y)) {
                trace("ProcessCueBallReceive", "cue ball position not finite; skipped");
                return;
            }
            // Only the player to shoot with ball in hand places the cue ball; a placement
            // nobody holds it for would move the ball under a player who did not foul.
            if (const CRulesCtrl* rules = rulesCtrl(ctx_); rules && !rules->PlacementExpected()) {
                trace("ProcessCueBallReceive", "no ball in hand for the player to shoot; cue ball skipped");
                return;
            }
            m_P.x = x;
            m_P.y = y;
            if (Ball* cue = console->ball(0)) cue->Init(m_P.x, m_P.y, 0, 0);
            char where[64];
            std::snprintf(where, sizeof where, "%.9g %.9g", x, y);
            trace("ProcessCueBallReceive", std::string("cue ball placed at ") + where);
        }
    } catch (const kit::EOFError&) {
        trace("ProcessCueBallReceive", "message cut short; skipped");
        return;
    }
    if (tableView->render3D) tableView->render3D->RenderFirstFrames();
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: game over
// ---------------------------------------------------------------------------------------------

namespace {

using PlayerBlock = proto::GameOver::Player;

void applyPlayerBlock(const TableContext& c, const PlayerBlock& b, std::int32_t table, std::int32_t runout) {
    if (Users* u = users(c))
        u->UpdateGameOver(b.uid, table, b.rating, b.vcash, b.runouts, b.streak, b.wins, b.losses, b.highestStreak,
                          runout, b.level, b.level_progress, b.dailyRunouts);
    c.lobby.UpdateRating(b.uid);
}

} // namespace

void CGameCtrl::ProcessGameOverReceive(const MyByteArray& message) {
    MyByteArray m = message;
    std::int32_t t, winSeat, conceded, runout, racksP1, racksP2, raceTo, rackIdx, turn1P;
    std::optional<PlayerBlock> p1, p2;
    try {
        proto::Header::Read(m);
        const proto::GameOver g = proto::GameOver::Read(m);
        std::tie(t, winSeat, conceded, runout, racksP1, racksP2, raceTo, rackIdx, turn1P, p1, p2) = std::tie(
            g.table, g.winSeat, g.conceded, g.runout, g.racksP1, g.racksP2, g.raceTo, g.rackIdx, g.turn1P, g.p1, g.p2);
    } catch (const kit::EOFError&) {
        trace("ProcessGameOverReceive", "message cut short; skipped");
        return;
    }
    if (!validTable(t) || (winSeat != 0 && winSeat != 1)) {
        trace("ProcessGameOverReceive",
              "table " + std::to_string(t) + ", winner seat " + std::to_string(winSeat) + "; game over skipped");
        return;
    }
    std::string name1 = "Player 1", name2 = "Player 2";
    if (p1) {
        applyPlayerBlock(ctx_, *p1, t, winSeat == 0 ? runout : 0);
        name1 = p1->name;
    }
    if (p2) {
        applyPlayerBlock(ctx_, *p2, t, winSeat == 1 ? runout : 0);
        name2 = p2->name;
    }
    if (registry(ctx_)) registry(ctx_)->UpdateTurn(t, turn1P == 1);
    const bool matchOver = !(racksP1 < raceTo && racksP2 < raceTo);
    if (!matchOver)
        GameOverReceive(t, winSeat, conceded, runout, racksP1, racksP2, raceTo, name1, name2, rackIdx);
    else
        MatchOverReceive(t, winSeat, conceded, runout, racksP1, racksP2, raceTo, name1, name2);
    if (myTable(ctx_, t) && tableView->drawTable) {
        tableView->drawTable->UpdateRacksInfo();
        tableView->drawTable->UpdateTableButtons();
    }
    if (matchOver)
        if (CTable* rec = record(ctx_, t)) rec->racksP1 = rec->racksP2 = 0;
    const CProfile* shown = ctx_.program.profileData();
    if (shown && !shown->friendUID.empty() &&
        ((p1 && shown->friendUID == p1->uid) || (p2 && shown->friendUID == p2->uid)))
        ctx_.lobby.UpdateProfileStats();
    // The profile card follows its player's result, shown or not.
    if (shown && !shown->mouseoverUID.empty() &&
        ((p1 && shown->mouseoverUID == p1->uid) || (p2 && shown->mouseoverUID == p2->uid)))
        ctx_.lobby.UpdateListProfileDispStats();
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: pressed start
// ---------------------------------------------------------------------------------------------

void CGameCtrl::ProcessPressedStartReceive() {
    if (!console || console->bActiveSim || pressedStartReceiveBuf.empty()) return;
    TableMessageBuffer& buf = pressedStartReceiveBuf;
    std::size_t i = 0;
    for (; i < buf.MessageCount(); ++i) {
        // Once the presses have started the game here, the ones behind wait for its end.
        if (gameStarted(ctx_, myTableIdx)) break;
        MyByteArray m = buf.Message(i);
        std::int32_t t, seat, turn1P, state, rackIdx;
        try {
            proto::Header::Read(m);
            const proto::PressedStart p = proto::PressedStart::Read(m);
            std::tie(t, seat, turn1P, state, rackIdx) = std::tie(p.table, p.seat, p.turn1P, p.state, p.rackIdx);
        } catch (const kit::EOFError&) {
            trace("ProcessPressedStartReceive", "message cut short; skipped");
            continue;
        }
        if (!validTable(t) || (seat != 0 && seat != 1)) {
            trace("ProcessPressedStartReceive",
                  "table " + std::to_string(t) + ", seat " + std::to_string(seat) + "; press skipped");
            continue;
        }
        TableStartReceive(t, seat, turn1P == 1, state, rackIdx);
    }
    buf.DropFront(i);
}

// ---------------------------------------------------------------------------------------------
// Joining and leaving
// ---------------------------------------------------------------------------------------------

bool CGameCtrl::JoinTableReceived(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx,
                                  const std::optional<std::string>& host_uid) {
    if (tableIdx < -1 || tableIdx >= CTableCtrl::NUM_TABLES || seatIdx < -1 || seatIdx > 1) {
        trace("JoinTableReceived",
              "table " + std::to_string(tableIdx) + ", seat " + std::to_string(seatIdx) + "; ignored");
        return true;
    }
    const bool own = uid == myUid(ctx_);
    Users* u = users(ctx_);
    const int old = u ? u->TableIdx(uid) : -1;
    CTableCtrl* reg = registry(ctx_);
    if (reg) {
        if (tableIdx != -1)
            reg->UpdateHost(tableIdx, host_uid);
        else if (old != -1)
            reg->UpdateHost(old, host_uid);
        reg->UpdateTableJoinData(uid, tableIdx);
    }
    ctx_.lobby.UpdatePlayerListTable(uid, tableIdx);

    CScreenDisplay* sd = screenDisplay(ctx_);
    if (own) {
        myTableIdx = tableIdx;
        ctx_.program.UpdateMyTableIdx(tableIdx);
        if (tableIdx == -1) {
            if (sd) {
                sd->ShowFullScreenIcon(false);
                sd->UpdateScreenSizes(false);
            }
            ctx_.chat.UpdateChildChatInLobby(true);
            ctx_.lobby.RemovePlayerListTable();
            ctx_.lobby.ShowPlayerList(true);
        } else {
            if (sd) {
                sd->ShowFullScreenIcon(true);
                sd->UpdateScreenSizes(true);
            }
            ctx_.chat.UpdateChildChatInLobby(false);
            if (sd) sd->Resize();
        }
    }
    if (seatIdx != -1) {
        if (tableIdx == -1)
            // A leave names no table to sit at; the match of "table -1" has nothing to reset.
            trace("JoinTableReceived", "leave with seat " + std::to_string(seatIdx) + "; seat ignored");
        else if (reg)
            reg->UpdateTableSitData(uid, tableIdx, seatIdx);
    }
    if (own && tableIdx != -1 && console) {
        tableView->Show3D(true);
        ctx_.program.DestroyInviteBonusDlg();
        const CTable* rec = record(ctx_, tableIdx);
        const std::int32_t g = rec ? rec->gameType : 0;
        DrawTable* dt = tableView->drawTable.get();
        if (dt) dt->SetDrawBallStats(g);
        if (CRulesCtrl* rules = rulesCtrl(ctx_)) rules->SetGameType(g);
        console->ReRack(rec ? rec->bTurn1P : true, 0, g);
        if (!gameStarted(ctx_, tableIdx) && practiceOf(ctx_, tableIdx) == 0) {
            tableView->CreateButtonsDlg();
            const User* me = localUser(ctx_);
            if (me && me->wins == 0) ctx_.program.CreateHelpDlg(true);
        }
        if (dt) {
            dt->ToggleBallInHand(false, false);
            dt->BallInHandOff();
        }
        UpdateTableText();
        if (seatIdx == -1) ctx_.money.BetRemoveEventListeners();
    }
    if (ctx_.shell && u) {
        if (auto line = ctx_.chat.GetJoinStr(u->GetUserFromUID(uid), tableIdx, old)) post(ctx_, *line, "990000");
    }
    if (tableIdx != -1 && own && bfirstTime) {
        bfirstTime = false;
        post(ctx_, "Click 'Setup' (top-left) to play 9-Ball, 6-Ball & 15-Ball", "009933");
        post(ctx_, ctx_.sim.view3D ? "Disable Ball Textures for faster performance, YELLOW / RED Balls (Setup)"
                       : "Enable Ball Textures for improved graphics (Setup)",
             "994400");
    }
    if (own) ctx_.chat.UpdateChatScrollBar();
    return true;
}

void CGameCtrl::ExitTableReceived(const std::string&) {
    if (console) {
        if (FontEngine* info = engine(tableView->TableInfoText)) info->Destroy();
        if (FontEngine* sub = engine(tableView->TableInfoTextSub)) sub->Destroy();
        if (tableView->drawTable) tableView->drawTable->RemoveTableNames();
    }
    if (tableSetupDlg) {
        tableSetupDlg->Reset(false, 1, 0);
        if (bAddedSetupDlg) {
            tableSetupDlg->RemoveEventListeners();
            tableSetupDlg->setVisible(false);
            bAddedSetupDlg = false;
        }
    }
    const User* me = localUser(ctx_);
    if (me && me->searchGameStatus != 0) ctx_.lobby.StopSearch();
    ctx_.program.JoinLobby();
    ctx_.lobby.LobbyJoinLobby();
    ClearAllBuffers();
    if (console) tableView->Show3D(false);
    RemoveEventListeners();
    ctx_.lobby.RefreshTableList();
}

void CGameCtrl::SitTableReceived(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx) {
    if (registry(ctx_)) registry(ctx_)->UpdateTableSitData(uid, tableIdx, seatIdx);
}

void CGameCtrl::StandTableReceived(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx) {
    if (!registry(ctx_)) return;
    // A player who leaves a game in play loses the rack first: that game over is held for the
    // frame step, and must be applied before the stand (and the exit that follows, which drops
    // what is still held), or the leaver's own client never learns the rack's result.
    if (myTable(ctx_, tableIdx)) ApplyHeldMessages();
    // Another player who stands up while this client still replays the last shot (he saw the
    // match end on his own client and left) stands after that shot and its held game over:
    // until then he is still a player of that game, or its rest state goes unreported here
    // and its result is shown without him.
    if (myTable(ctx_, tableIdx) && uid != myUid(ctx_) && console && (ShotRunning() || HoldsTableMessages())) {
        trace("StandTableReceived", "seat " + std::to_string(seatIdx) + " stands once the held table messages are applied");
        heldCalls_.push_back({nextArrival_++, false, [this, uid, tableIdx, seatIdx] {
                                  if (registry(ctx_)) {
                                      registry(ctx_)->UpdateTableStandData(uid, tableIdx, seatIdx);
                                      registry(ctx_)->ResetForMatchOver(tableIdx);
                                  }
                                  const CTable* t = record(ctx_, tableIdx);
                                  if (t) ctx_.lobby.UpdateTableList(tableIdx, t->seat1P_uid, t->seat2P_uid);
                                  return false;
                              }});
        return;
    }
    registry(ctx_)->UpdateTableStandData(uid, tableIdx, seatIdx);
    registry(ctx_)->ResetForMatchOver(tableIdx);
}

// ---------------------------------------------------------------------------------------------
// Game start
// ---------------------------------------------------------------------------------------------

void CGameCtrl::TableStartReceive(std::int32_t tableIdx, std::int32_t seatIdx, bool turn1P, std::int32_t state,
                                  std::int32_t rackIdx) {
    const bool started = registry(ctx_) && registry(ctx_)->StartPressed(tableIdx, seatIdx, state != 0);
    if (!myTable(ctx_, tableIdx)) return;
    if (registry(ctx_) && console) {
        if (auto name = registry(ctx_)->GetPlayer(tableIdx, seatIdx)) {
            if (FontEngine* sub = engine(tableView->TableInfoTextSub))
                sub->Create(_tableInfoTextSubDefaultX, _tableInfoTextSubDefaultY,
                            *name + (state == 1 ? " has just clicked Start" : " has just clicked cancelled Start"),
                            truncated(18 * ctx_.geometry.gameScale), 0xAACCAA, 0, 0, true, 120, true);
        }
    }
    if (started) {
        if (CTable* rec = record(ctx_, tableIdx)) rec->bTurn1P = turn1P;
        StartGame(tableIdx, rackIdx);
        ctx_.money.BetRemoveEventListeners();
        ctx_.program.DestroyJoinTableDlg();
        ctx_.program.DestroyNoticeDlg();
        ctx_.program.DestroyProposeBetDlg();
        ctx_.money.UpdateMatchBet();
    } else {
        UpdateTableText();
    }
    if (console && tableView->drawTable) tableView->drawTable->UpdateTableButtons();
}

void CGameCtrl::StartGame(std::int32_t tableIdx, std::int32_t rackIdx) {
    CTable* rec = record(ctx_, tableIdx);
    if (!rec) {
        trace("StartGame", "table " + std::to_string(tableIdx) + "; no game started");
        return;
    }
    const bool turn = rec->bTurn1P;
    if (bAddedSetupDlg && tableSetupDlg) {
        tableSetupDlg->RemoveEventListeners();
        tableSetupDlg->setVisible(false);
        bAddedSetupDlg = false;
    }
    if (console)
        if (FontEngine* info = engine(tableView->TableInfoText))
            info->Create(_tableInfoTextDefaultX, _tableInfoTextDefaultY, "Game Starting", truncated(18 * ctx_.geometry.gameScale),
                         0xEEEEFF, 0, 0, true, 60, true);
    ctx_.program.DestroyRankingsDlg();
    registry(ctx_)->SetSimEnd(tableIdx, true);
    if (console) {
        console->SimStage = 0;
        console->ReRack(turn, rackIdx, rec->gameType);
    }
    if (ctx_.session.AdminMode()) post(ctx_, "ridx: " + std::to_string(rackIdx), "a75e00");
    registry(ctx_)->UpdatePractice(tableIdx, 0);
    if (shotTimer) {
        shotTimer->Reset();
        shotTimer->Start();
    }
    DrawTable* dt = console ? tableView->drawTable.get() : nullptr;
    if (dt) dt->UpdateRacksInfo();
    if (registry(ctx_)->MyTurn()) {
        if (dt) dt->ToggleBallInHand(false, false);
    } else if (dt) {
        dt->BallInHandOff();
    }
}

// ---------------------------------------------------------------------------------------------
// Rack and match end
// ---------------------------------------------------------------------------------------------

namespace {

// " -> Rating: 1234 & vCash: $5.00 (+12 pts, +$0.50)"; the loser's line has " (" before the
// rating change. Differences in 64 bits: two 32-bit amounts may be far apart.
std::string standingLine(const TableProgramNeeds& program, const std::string& name, const User& u, bool winner) {
    const long long ratingChange = static_cast<long long>(u.rating) - u.ratingOld;
    const long long cashChange = static_cast<long long>(u.vcash) - u.vcashOld;
    return name + " -> Rating: " + std::to_string(u.rating) + " & vCash: " + program.VCashFormat(u.vcash) +
           (winner ? " (+" : " (") + std::to_string(ratingChange) + " pts, +" + program.VCashFormat(cashChange) +
           ")";
}

} // namespace

void CGameCtrl::GameOverReceive(std::int32_t tableIdx, std::int32_t winSeatIdx, std::int32_t conceded,
                                std::int32_t runout, std::int32_t racksP1, std::int32_t racksP2, std::int32_t raceTo,
                                const std::string& name1, const std::string& name2, std::int32_t rackIdx) {
    CTable* rec = record(ctx_, tableIdx);
    if (!rec || !registry(ctx_)) {
        trace("GameOverReceive", "table " + std::to_string(tableIdx) + "; ignored");
        return;
    }
    const std::string& winner = winSeatIdx == 0 ? name1 : name2;
    const std::string& loser = winSeatIdx == 0 ? name2 : name1;
    registry(ctx_)->ResetForGameOver(tableIdx);
    rec->racksP1 = racksP1;
    rec->racksP2 = racksP2;
    if (runout == 1) post(ctx_, winner + " just Run-Out the rack on tbl " + std::to_string(tableIdx + 1), "AA7722");
    if (!myTable(ctx_, tableIdx)) return;

    if (console && tableView->mouseCtrl) tableView->mouseCtrl->ResetClick();
    UpdateTableText();
    DrawTable* dt = console ? tableView->drawTable.get() : nullptr;
    if (dt) {
        dt->ToggleBallInHand(false, false);
        dt->BallInHandOff();
    }
    if (conceded == 1) post(ctx_, loser + " has Conceded...", "994400");
    post(ctx_, winner + " Wins rack " + std::to_string(static_cast<long long>(racksP1) + racksP2) + " (Race To " +
             std::to_string(raceTo) + ")",
         "994400");
    if (console)
        if (FontEngine* sub = engine(tableView->TableInfoTextSub))
            sub->Create(_tableInfoTextSubDefaultX, _tableInfoTextSubDefaultY,
                        name1 + " " + std::to_string(racksP1) + " (" + std::to_string(raceTo) + ") " +
                            std::to_string(racksP2) + " " + name2,
                        truncated(18 * ctx_.geometry.gameScale), 0xFCAC00, 0, 0, true, 90, true);
    UpdateTableText();
    rec->bTurn1P = rec->bTurn1PStart;
    StartGame(tableIdx, rackIdx);
}

void CGameCtrl::MatchOverReceive(std::int32_t tableIdx, std::int32_t winSeatIdx, std::int32_t conceded,
                                 std::int32_t runout, std::int32_t racksP1, std::int32_t racksP2, std::int32_t raceTo,
                                 const std::string& name1, const std::string& name2) {
    CTable* rec = record(ctx_, tableIdx);
    if (!rec || !registry(ctx_)) {
        trace("MatchOverReceive", "table " + std::to_string(tableIdx) + "; ignored");
        return;
    }
    const std::string& winner = winSeatIdx == 0 ? name1 : name2;
    const std::string& loser = winSeatIdx == 0 ? name2 : name1;
    registry(ctx_)->ResetForMatchOver(tableIdx);
    rec->racksP1 = racksP1;
    rec->racksP2 = racksP2;
    const bool mine = myTable(ctx_, tableIdx);
    DrawTable* dt = console ? tableView->drawTable.get() : nullptr;
    if (mine) {
        if (localSeated(ctx_)) {
            ctx_.money.BetSetStatus(true);
            const User* me = localUser(ctx_);
            const int invites = me ? me->invites_sent : 0;
            if (invites < 20) ctx_.program.CreateRakeItInDlg(invites, 1);
        }
        {
            int toX = 0, toY = 0;
            if (dt) {
                toX = winSeatIdx == 0 ? truncated(dt->_namePlayer1Xpos) : truncated(dt->_namePlayer2Xpos - 40);
                toY = truncated((winSeatIdx == 0 ? dt->_namePlayer1Ypos : dt->_namePlayer2Ypos) - 10);
            }
            ctx_.money.CreateBetAwardFromBetTab(registry(ctx_)->GetBet(tableIdx), toX, toY);
        }
        if (shotTimer) {
            shotTimer->Stop();
            shotTimer->setVisible(false);
        }
    }
    if (runout == 1) post(ctx_, winner + " just Run-Out the rack on tbl " + std::to_string(tableIdx + 1), "AA7722");
    if (!mine) return;

    if (console && tableView->mouseCtrl) tableView->mouseCtrl->ResetClick();
    UpdateTableText();
    if (dt) {
        dt->ToggleBallInHand(false, false);
        dt->BallInHandOff();
    }
    if (conceded == 1) post(ctx_, loser + " has Conceded...", "994400");
    const bool single = raceTo <= 1;
    if (single)
        post(ctx_, "Game Over - " + winner + " Wins!", "994400");
    else
        post(ctx_, winner + " Wins rack " + std::to_string(static_cast<long long>(racksP1) + racksP2) + " (Race To " +
                 std::to_string(raceTo) + ")",
             "994400");
    if (console)
        if (FontEngine* sub = engine(tableView->TableInfoTextSub))
            sub->Create(_tableInfoTextSubWinDefaultX, _tableInfoTextSubWinDefaultY,
                        single ? winner + " Wins the Game!"
                               : winner + " Wins the Match " + std::to_string(std::max(racksP1, racksP2)) + " - " +
                                     std::to_string(std::min(racksP1, racksP2)),
                        truncated(18 * ctx_.geometry.gameScale), 0xFCAC00, 0, 0, true, 90, true);
    if (Users* u = users(ctx_)) {
        const int w = registry(ctx_)->GetPlayerIdx(tableIdx, winSeatIdx);
        if (const User* rw = u->slot(w)) post(ctx_, standingLine(ctx_.program, winner, *rw, true), "994400");
        const int l = registry(ctx_)->GetPlayerIdx(tableIdx, 1 - winSeatIdx);
        if (const User* rl = u->slot(l)) post(ctx_, standingLine(ctx_.program, loser, *rl, false), "994400");
    }
    UpdateTableText();
}

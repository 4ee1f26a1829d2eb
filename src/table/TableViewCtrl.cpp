// TableViewCtrl: the widgets' set-up; the display and the 3D view; the simulation's moments.
#include "table/TableViewCtrl.h"
#include "view/ViewContext.h"
#include "base/Geometry.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/CStrikeCueBallHelper.h"
#include "aim/Cue.h"
#include "aim/DrawAimFineTuner.h"
#include "aim/DrawMiniCam.h"
#include "aim/DrawSightLine.h"
#include "aim/MouseCtrl.h"
#include "table/CScreenDisplay.h"
#include "comms/Outbox.h"
#include "table/CGameCtrl.h"
#include "table/GameSimHost.h"
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "kit/Bitmap.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "table/TableMoneyNeeds.h"
#include "view/AssetPicture.h"
#include "kit/Sprite.h"
#include "kit/Trace.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/SimHost.h"
#include "aim/CControlsHelper.h"
#include "table/CGameButtons.h"
#include "ui/WidgetArt.h"
#include "view/CChalkLines.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"
#include "view/TableDebugPictures.h"
#include "view/display3D/CRender3D.h"

TableViewCtrl::TableViewCtrl(TableContext& table, ViewContext& view, AimContext& aim)
    : BallView(view), ctx_(table), aimContext(aim) {
    fineTunerWanted = [this](bool show) { ShowFineTuner(show); };
    fineTunerRestart = [this] { ResetFineTuner(); };
    ghostBallOff = [this] { HideGhostBall(); };
    gameButtonsUp = [this] { return CreatedButtons(); };
}

TableViewCtrl::~TableViewCtrl() {
    RemovePracticeEventListeners();
    // The widgets reach back to this controller: they leave the stage with it.
    if (display_)
        if (auto* p = display_->parent()) p->removeChild(display_.get());
}

void TableViewCtrl::adopt(const std::shared_ptr<kit::Sprite>& child) {
    if (display_ && child) display_->addChild(child);
}

// ---------------------------------------------------------------------------------------------
// The widgets' set-up
// ---------------------------------------------------------------------------------------------

void TableViewCtrl::SetupTableLayer() {
    if (!display_) return;
    drawTable = MakeTableLayer();
    adopt(drawTable);
}

std::shared_ptr<DrawTable> TableViewCtrl::MakeTableLayer() {
    auto table = std::make_shared<DrawTable>(ctx, this);
    table->callShotsCtrl = std::make_shared<CCallShots>(aimContext);
    table->addChildAt(table->callShotsCtrl, table->getChildIndex(table->chalkLines) + 1);
    return table;
}

void TableViewCtrl::SetupWidgets() {
    if (!display_) return;
    if (drawTable && drawTable->callShotsCtrl) {
        drawTable->callShotsCtrl->Init();
        SyncCallShots();
    }
    cue = std::make_shared<Cue>(aimContext);
    adopt(cue);
    mouseCtrl = std::make_shared<MouseCtrl>(aimContext);
    // A fine tuner left over from before the set-up goes, as closing it would.
    if (drawAimFineTuner) {
        drawAimFineTuner->RemoveEventListeners();
        if (auto* p = drawAimFineTuner->parent()) p->removeChild(drawAimFineTuner.get());
        drawAimFineTuner.reset();
    }
    drawMiniCam = std::make_shared<DrawMiniCam>(aimContext);
    adopt(drawMiniCam);
    controlsHelper = std::make_shared<CControlsHelper>(aimContext);
    adopt(controlsHelper);
    powerBar = std::make_shared<CPowerBar>(aimContext);
    adopt(powerBar);
    for (auto* line : {&drawSightLineCueBall, &drawSightLineObjectBall}) {
        *line = std::make_shared<DrawSightLine>(aimContext);
        adopt(*line);
        (*line)->setVisible(false);
    }
    ghostBall_spr = kit::Sprite::create();
    ghostBall_spr->setVisible(false);
    ghostBall_spr->setMouseEnabled(false);
    ghostBall_spr->setMouseChildren(false);
    adopt(ghostBall_spr);
    SetGhostBallPicture(true);
}

void TableViewCtrl::SetupLabels() {
    if (!display_) return;
    // Order matters: later pools draw above earlier ones.
    GameText = std::make_shared<FontEngine>(this, 16);
    adopt(GameText);
    for (auto* pool : {&CuePowerText, &CueInfoText}) {
        *pool = std::make_shared<FontEngine>(this, 1);
        adopt(*pool);
    }
    TableInfoText = std::make_shared<FontEngine>(this, 1);
    TableInfoText->setName("TableInfoText");
    adopt(TableInfoText);
    TableInfoTextSub = std::make_shared<FontEngine>(this, 1);
    TableInfoTextSub->setName("TableInfoTextSub");
    adopt(TableInfoTextSub);
    FineTunerInfoText = std::make_shared<FontEngine>(this, 1);
    adopt(FineTunerInfoText);
    // The end-practice button: its pictures and listeners come when a practice shows it.
    gameEndpractice_spr = kit::Sprite::create();
    gameEndpractice_spr->setName("gameEndpractice_spr");
    gameEndpractice_bmp = AssetPicture("TableViewCtrl", "img/endpracticebtn.png");
    gameEndpractice_mo_bmp = AssetPicture("TableViewCtrl", "img/endpracticebtn_mo.png");
    gameEndpractice_spr->addChild(gameEndpractice_bmp);
    gameEndpractice_spr->setScaleX(ctx_.geometry.gameScale);
    gameEndpractice_spr->setScaleY(ctx_.geometry.gameScale);
    gameEndpractice_spr->setX(200);
    gameEndpractice_spr->setY(385);
    gameEndpractice_spr->setVisible(false);
    adopt(gameEndpractice_spr);
    gameEndpractice_spr->setButtonMode(true);
}

void TableViewCtrl::CreateButtonsDlg() {
    DestroyButtonsDlg();
    gameButtons = std::make_shared<CGameButtons>(ctx_);
    bCreatedButtonsDlg = true;
    adopt(gameButtons);
    gameButtons->Place();
}

void TableViewCtrl::DestroyButtonsDlg() {
    if (!gameButtons) return;
    KIT_TRACE("TableViewCtrl", "DestroyButtonsDlg", "the game buttons go");
    gameButtons->DestroyEventListeners();
    if (kit::DisplayObjectContainer* parent = gameButtons->parent()) parent->removeChild(gameButtons);
    gameButtons.reset();
    bCreatedButtonsDlg = false;
}

void TableViewCtrl::ShowEndPracticeButton(bool show) {
    if (!gameEndpractice_spr) return;
    gameEndpractice_spr->setVisible(show);
    if (show) {
        widgetart::show(*gameEndpractice_spr, gameEndpractice_bmp);
        AddPracticeEventListeners();
    } else {
        RemovePracticeEventListeners();
    }
}

void TableViewCtrl::AddPracticeEventListeners() {
    if (!gameEndpractice_spr || !endPracticeListeners_.empty()) return;
    kit::Sprite& b = *gameEndpractice_spr;
    endPracticeListeners_ = {
        b.addEventListener<kit::MouseEvent>(kit::MouseEvent::MOUSE_OVER,
                                            [this](kit::MouseEvent& e) { OnGameEndpracticeMouseOver(e); }),
        b.addEventListener<kit::MouseEvent>(kit::MouseEvent::MOUSE_OUT,
                                            [this](kit::MouseEvent& e) { OnGameEndpracticeMouseOut(e); }),
        b.addEventListener<kit::MouseEvent>(kit::MouseEvent::CLICK,
                                            [this](kit::MouseEvent& e) { OnGameEndpracticeClick(e); }),
    };
}

void TableViewCtrl::RemovePracticeEventListeners() {
    if (gameEndpractice_spr)
        for (kit::ListenerToken t : endPracticeListeners_) gameEndpractice_spr->removeEventListener(t);
    endPracticeListeners_.clear();
}

void TableViewCtrl::OnGameEndpracticeMouseOver(kit::MouseEvent&) {
    widgetart::show(*gameEndpractice_spr, gameEndpractice_mo_bmp);
}

void TableViewCtrl::OnGameEndpracticeMouseOut(kit::MouseEvent&) {
    widgetart::show(*gameEndpractice_spr, gameEndpractice_bmp);
}

void TableViewCtrl::OnGameEndpracticeClick(kit::MouseEvent&) {
    const int t = console() ? ctx_.local.tableIdx : -1;
    const CTable* table = ctx_.tables ? ctx_.tables->GetTable(t) : nullptr;
    if (!table || !table->practice) return;
    if (Outbox* out = ctx_.outbox()) out->SendServerPractice(t, false);
}

void TableViewCtrl::ReSize() {
    ResizeBalls();
    // The aiming's help texts stand by the ball or the aim point in the window they are in now.
    for (FontEngine* labels : {CueInfoText.get(), FineTunerInfoText.get()})
        if (labels) labels->FollowWindow(ctx_.geometry);
    if (controlsHelper) controlsHelper->Resize();
    if (drawAimFineTuner) drawAimFineTuner->Resize();
    if (gameEndpractice_spr) {
        gameEndpractice_spr->setScaleX(ctx_.geometry._scaleFactor * kEndPracticeScale);
        gameEndpractice_spr->setScaleY(ctx_.geometry._scaleFactor * kEndPracticeScale);
    }
    if (gameButtons) {
        gameButtons->setY(ctx_.geometry._scaleFactor * 150);
        gameButtons->setX(ctx_.geometry._scaleFactor * 380 - gameButtons->m_width * 0.5);
    }
    if (debugPictures_) debugPictures_->Refresh();
}

TableDebugPictures& TableViewCtrl::debugPictures() {
    if (!debugPictures_) debugPictures_ = std::make_unique<TableDebugPictures>(ctx.geometry, *console());
    return *debugPictures_;
}

// ---------------------------------------------------------------------------------------------
// The display and the 3D view
// ---------------------------------------------------------------------------------------------

kit::Sprite& TableViewCtrl::CreateDisplay() {
    if (!display_) display_ = kit::Sprite::create();
    SetBallLayer(display_.get());
    return *display_;
}

void TableViewCtrl::onStage() {
    if (!display_ || !display_->stage() || !console() || !console()->bFirstTime || render3D) return;
    render3D = std::make_shared<CRender3D>(ctx, ctx_.geometry._tableWidth, ctx_.geometry._tableHeight, true, this);
    // The balls drive their spheres through the view hooks.
    renderer = render3D;
    adopt(render3D);
}

void TableViewCtrl::OnContext3DCreated(bool hardware) {
    // Called by the 3D view once its context is known: on with a hardware context, off for
    // good with a software one or none (the balls then leave the table the flat view's way).
    ctx_.sim.view3D = hardware;
    if (console()) console()->Setup();
    if (!hardware) Disable3D();
    Enable3D(ctx_.sim.view3D);
}

void TableViewCtrl::Enable3D(bool flag) {
    kit::Sprite* flat = drawTable ? drawTable->table_spr.get() : nullptr;
    // The flat picture is attached only while the 3D view does not draw the cloth.
    if (drawTable) drawTable->InitTableSpr();
    if (flag) {
        if (flat) flat->setVisible(false);
        return;
    }
    if (flat) flat->setVisible(true);
    Console* c = console();
    if (!c) return;
    const std::optional<int> gameType = c->host().ServedGameType();
    for (int i = 0; i < Console::kMaxBalls; ++i) {
        Ball* b = c->ball(i);
        if (!b) continue;
        b->ShowFlat();
        if (gameType) SetDrawBallStats(*gameType);
    }
}

void TableViewCtrl::Disable3D() {
    if (render3D)
        if (auto* p = render3D->parent()) p->removeChild(render3D.get());
    if (drawTable && drawTable->table_spr) drawTable->table_spr->setVisible(true);
}

void TableViewCtrl::Show3D(bool flag) {
    if (!flag && ctx_.sim.view3D && render3D) render3D->Clear();
}

// ---------------------------------------------------------------------------------------------
// The simulation's moments
// ---------------------------------------------------------------------------------------------

void TableViewCtrl::BallsCreated(std::optional<int> gameType) {
    BallView::BallsCreated(gameType);
    if (gameType) SetDrawBallStats(*gameType);
}

void TableViewCtrl::SetDrawBallStats(int gameType) {
    if (drawTable) drawTable->SetDrawBallStats(gameType);
}

void TableViewCtrl::SyncCallShots() {
    if (!drawTable || !drawTable->callShotsCtrl || !ctx_.tables) return;
    const CTable* t = ctx_.tables->GetTable(ctx_.local.tableIdx);
    drawTable->callShotsCtrl->Update(t && t->gameType == 0 && t->bCallShots);
}

void TableViewCtrl::Reracked() {
    if (drawTable && drawTable->chalkLines) drawTable->chalkLines->ClearChalkLines();
    SyncCallShots();
    // The potted-ball board refreshes only after a rest state; a new rack must bring back
    // the balls the last one faded out, at once and through the usual refreshes.
    if (drawTable) {
        drawTable->UpdateStatsTimerReset();
        drawTable->UpdateDrawBallStats();
    }
    BallView::Reracked();
    if (render3D) render3D->RenderFirstFrames();
}

void TableViewCtrl::FrameStepped(bool activeSim) {
    ProcessAimWidgets(activeSim);
    for (FontEngine* labels : {GameText.get(), TableInfoText.get(), TableInfoTextSub.get(), CuePowerText.get(),
                               CueInfoText.get(), FineTunerInfoText.get()})
        if (labels) labels->Process();
}

void TableViewCtrl::RestReported() {
    if (controlsHelper) controlsHelper->ResetHelpDelay();
    if (ctx_.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_PC && mouseCtrl) mouseCtrl->ResetClick();
}

// ---------------------------------------------------------------------------------------------
// The aiming widgets
// ---------------------------------------------------------------------------------------------

void TableViewCtrl::ProcessAimWidgets(bool activeSim) {
    if (cue) cue->Process();
    if (drawMiniCam) drawMiniCam->Process(activeSim);
    if (controlsHelper) controlsHelper->Process(ctx_.money.shopOpen());
    if (powerBar) powerBar->Process(activeSim);
    // The fine tuner may remove itself while it steps.
    if (auto tuner = drawAimFineTuner) tuner->ProcessEnterFrame();
    if (strikeCueBallHelper) strikeCueBallHelper->Process();
    if (drawTable && drawTable->callShotsCtrl) drawTable->callShotsCtrl->Process();
}

namespace {

// The aim the widgets hold now, after one of them stepped.
void reread(const TableContext& ctx, FrameInput& in) {
    if (ctx.game) in = ctx.game->simHost().Input();
}

} // namespace

void TableViewCtrl::CloseUpPointerMoved(FrameInput& in) {
    if (drawMiniCam) drawMiniCam->ProcessTriggered();
    reread(ctx_, in);
}

void TableViewCtrl::AimPointerMoved(FrameInput& in) {
    if (cue) cue->ProcessTriggered();
    if (powerBar) powerBar->ProcessTriggered();
    if (mouseCtrl) mouseCtrl->Process();
    ProcessBallsTriggered();
    reread(ctx_, in);
    if (!drawAimFineTuner || !ctx_.tables) return;
    if (ctx_.tables->MyTurn() || ctx_.tables->MyTurnPractice()) drawAimFineTuner->ProcessTriggered();
    reread(ctx_, in);
}

void TableViewCtrl::ShowFineTuner(bool show) {
    if (show) {
        if (drawAimFineTuner) return;
        drawAimFineTuner = std::make_shared<DrawAimFineTuner>(aimContext);
        drawAimFineTuner->setX(12);
        drawAimFineTuner->setY(ctx_.geometry.TABLE_CLOTH_HEIGHT * 0.5);
        adopt(drawAimFineTuner);
        return;
    }
    if (!drawAimFineTuner) return;
    // Kept alive to the end: the tuner may be removing itself from its own frame step.
    const std::shared_ptr<DrawAimFineTuner> tuner = std::move(drawAimFineTuner);
    tuner->RemoveEventListeners();
    if (auto* p = tuner->parent()) p->removeChild(tuner.get());
    for (FontEngine* labels : {CuePowerText.get(), CueInfoText.get(), FineTunerInfoText.get()})
        if (labels) labels->DestroyAll();
}

void TableViewCtrl::ResetFineTuner() {
    if (drawAimFineTuner) drawAimFineTuner->Reset();
}

void TableViewCtrl::ShowStrikeCueBallHelper(bool show) {
    if (show) {
        if (strikeCueBallHelper) return;
        strikeCueBallHelper = std::make_shared<CStrikeCueBallHelper>(aimContext);
        adopt(strikeCueBallHelper);
        strikeCueBallHelper->setX(ctx_.geometry._tableWidth * 0.5 - strikeCueBallHelper->width() * 0.5);
        strikeCueBallHelper->setY(ctx_.geometry.gameScaleY * 80);
        return;
    }
    if (!strikeCueBallHelper) return;
    if (auto* p = strikeCueBallHelper->parent()) p->removeChild(strikeCueBallHelper.get());
    strikeCueBallHelper.reset();
}

// ---------------------------------------------------------------------------------------------
// The prediction's drawing
// ---------------------------------------------------------------------------------------------

void TableViewCtrl::ShowPrediction(const Prediction& p) {
    if (p.ghostLegal) SetGhostBallPicture(*p.ghostLegal);
    if (p.ghost == Prediction::Show::Hidden) HideGhostBall();
    if (p.ghost == Prediction::Show::Shown) ShowGhostBall(p.ghostX, p.ghostY);
    if (p.line == Prediction::Show::Hidden) HideObjectBallLine();
    if (p.line == Prediction::Show::Shown)
        UpdateObjectBallLine(CVector(p.lineX, p.lineY, 0), p.lineAngle, p.lineColour, p.lineCone);
}

void TableViewCtrl::SetGhostBallPicture(bool legal) {
    if (!ghostBall_spr) return;
    ghostBall_spr->removeChildren();
    auto bmp = AssetPicture("TableViewCtrl", legal ? "img/ball_notex/cueball.png" : "img/ball_notex/cueballno.png");
    // Centred on the sprite's origin, the size of the cue ball's flat picture.
    bmp->setX(-bmp->width() * 0.5);
    bmp->setY(-bmp->height() * 0.5);
    ghostBall_spr->addChild(bmp);
}

void TableViewCtrl::ShowGhostBall(double x, double y) {
    if (!ghostBall_spr) return;
    ghostBall_spr->setScaleX(ctx_.geometry._scaleFactor * 0.98);
    ghostBall_spr->setScaleY(ctx_.geometry._scaleFactor * 0.98);
    ghostBall_spr->setX(x);
    ghostBall_spr->setY(y);
    ghostBall_spr->setAlpha(0.5);
    ghostBall_spr->setVisible(true);
}

void TableViewCtrl::HideGhostBall() {
    if (ghostBall_spr) ghostBall_spr->setVisible(false);
}

void TableViewCtrl::UpdateObjectBallLine(const CVector& point, double angle, int colour, double cone) {
    if (!drawSightLineObjectBall) return;
    const CScreenDisplay* sd = ctx_.screenDisplay();
    drawSightLineObjectBall->UpdateSightLine(point, angle, sd ? sd->_screenWidth : ctx_.geometry._screenWidth, 4, colour,
                                             false, cone);
    drawSightLineObjectBall->setVisible(true);
    drawSightLineObjectBall->setMouseEnabled(false);
    drawSightLineObjectBall->setMouseChildren(false);
}

void TableViewCtrl::HideObjectBallLine() {
    if (drawSightLineObjectBall) drawSightLineObjectBall->setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// The balls' pointer input
// ---------------------------------------------------------------------------------------------

void TableViewCtrl::SetBallMouseDown(bool down) {
    if (ctx_.game) ctx_.game->bBallMouseDown = down;
}

void TableViewCtrl::MouseOverCueBall() {
    if (mouseCtrl) mouseCtrl->MouseOverCueBall();
}

void TableViewCtrl::MouseOutCueBall() {
    if (mouseCtrl) mouseCtrl->MouseOutCueBall();
}

void TableViewCtrl::MouseCtrlClick(double x, double y, bool) {
    if (mouseCtrl) mouseCtrl->Click(x, y);
}

void TableViewCtrl::MouseCtrlResetClick(bool force) {
    if (mouseCtrl) mouseCtrl->ResetClick(force);
}

void TableViewCtrl::CueSetBallSelect(int idx) {
    if (cue) cue->SetBallSelect(idx);
}

bool TableViewCtrl::MayChooseBall(int& table) const {
    table = -1;
    return ctx_.game && ctx_.game->simHost().MayChooseBall(table);
}

// The press that starts the aim, on the cue ball at rest on the player's turn with no shot in
// hand, wins over what the table screen itself draws there (its buttons and labels on the
// rails, the store's tab): a ball on a pocket's lip or against a cushion lies under them at
// some window sizes. The dialogs lie on the layer above the table screen and keep their
// presses, and so does the store while it is open over the table.
//
// The question comes with every press over the ball, while a shot runs too, so it never
// touches the ball: the simulation's own rest test (Ball::Motionless) counts its calls and
// settles a still ball's leftovers, which only the step may do. Rest is asked last, once the
// table's last shot has ended, when the step has left every ball on the cloth with its
// motion and spin at zero.
bool TableViewCtrl::BallTakesPressOver(const Ball& ball, const kit::InteractiveObject& over) const {
    if (ball.m_idx != 0 || !cue || cue->select != 0 || !ctx_.game || ctx_.money.shopOpen()) return false;
    bool onTableScreen = false;
    for (const kit::DisplayObject* o = &over; o && !onTableScreen; o = o->parent()) onTableScreen = o == ctx_.game.get();
    if (!onTableScreen) return false;
    int table = -1;
    if (!MayChooseBall(table) || !GetSimEnd(table)) return false;
    const auto still = [](const CVector& v) { return v.x == 0 && v.y == 0 && v.z == 0; };
    return ball.m_InsidePocketStatus == 0 && Ball::TestFlag(ball.m_flags, Ball::Flg_BALL_ACTIVE) && still(ball.m_V) &&
           still(ball.m_W);
}

bool TableViewCtrl::GetSimEnd(int table) const { return !ctx_.tables || ctx_.tables->GetSimEnd(table); }

bool TableViewCtrl::IsBreak() const {
    return !ctx_.tables || !ctx_.tables->rulesCtrl || ctx_.tables->rulesCtrl->IsBreak();
}

void TableViewCtrl::ShowTableInfoTextSub(const TableText& t) {
    if (!TableInfoTextSub) return;
    TableInfoTextSub->Create(t.x, t.y, t.text, t.size, static_cast<std::int32_t>(t.colour), 0, 0, t.fade, t.fadeDelay,
                             t.centred);
    TableInfoTextSub->Follow(0, t.follow);
}

// CScreenDisplay: screen geometry and mouse aiming.
//
//  1. construction and the stage-size update
//  2. the table layout (ReSizeObjectsTable)
//  3. Resize and UpdateScreenSizes
//  4. full screen: the icon and the switch
//  5. aiming: guards, the drag control, the pointer control
//  6. aiming: press, release, reset, power distance, the frame step
#include "table/CScreenDisplay.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawAimFineTuner.h"
#include "aim/DrawMiniCam.h"
#include "aim/DrawSightLine.h"
#include "comms/Outbox.h"
#include "table/TableViewCtrl.h"
#include "table/CGameCtrl.h"
#include "table/GameSimHost.h"
#include "kit/Application.h"
#include "kit/Assets.h"
#include "kit/Errors.h"
#include "kit/FPS.h"
#include "kit/Stage.h"
#include "sim/Console.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "base/LocalPlayer.h"
#include "table/TableContext.h"
#include "table/SharedView.h"
#include "table/TableDialogs.h"
#include "table/TableChatNeeds.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "aim/CControlsHelper.h"
#include "table/CGameButtons.h"
#include "view/DrawTable.h"
#include "view/display3D/CRender3D.h"

#include <algorithm>
#include <cmath>

namespace {

// The view keeps this height-to-width proportion and never takes more than kMaxViewHeight of
// the stage's height.
constexpr double kViewProportion = 0.545;
constexpr double kMaxViewHeight = 0.78;
// Full screen shows the user interface at 70 % of its window scale.
constexpr double kFullScreenUiScale = 0.7;

bool atTable(const TableContext& ctx) { return ctx.local.tableIdx != -1; }

// The shared controller as a display object; null before it is made.
kit::Sprite* sharedLayer(const TableContext& ctx) { return ctx.shared ? &ctx.shared->sprite : nullptr; }

Console* console(const TableContext& ctx) { return ctx.game ? ctx.game->console.get() : nullptr; }

TableViewCtrl* screenTableView(const TableContext& ctx) { return ctx.game ? ctx.game->tableView.get() : nullptr; }

Cue* cue(const TableContext& ctx) {
    TableViewCtrl* c = screenTableView(ctx);
    return c ? c->cue.get() : nullptr;
}

// A missing picture leaves the icon state empty; the asset store has already said why.
std::shared_ptr<kit::Bitmap> iconBitmap(const char* id) {
    std::shared_ptr<kit::BitmapData> data;
    try {
        data = kit::Assets::getBitmapData(id);
    } catch (const kit::AssetError&) {
    }
    return kit::Bitmap::create(data);
}

} // namespace

// -- 1. construction and the stage-size update -----------------------------------------------------

CScreenDisplay::CScreenDisplay(TableContext& ctx) : ctx_(ctx) {
    _fullScreenMouseOverBmp = iconBitmap("img/fullscreen_mo.png");
    _fullScreenBmp = iconBitmap("img/fullscreen.png");
    _fullScreenSpr = kit::Sprite::create();
    _fullScreenSpr->addChild(_fullScreenBmp);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CScreenDisplay::OnAddedToStage);
    _fullScreenSpr->setButtonMode(true);
    _fullScreenSpr->setX(10 * ctx_.geometry.gameScaleX);
    _fullScreenSpr->setY(0);

    zoneSpr = kit::Sprite::create();
    DrawZone(zoneSprRadius);
    zoneSpr->setVisible(false);
    zoneSpr->setMouseEnabled(false);
    addChild(zoneSpr);

    aimRestart = [this](std::optional<double> angle) { InitMouseMove(angle); };
    powerReach = [this](double percent) { SetPowerDistance(percent); };
}

void CScreenDisplay::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CScreenDisplay::OnAddedToStage);
    _tableViewWidth = 960;
    _tableViewHeight = 523.2;
    UpdateStageSize();
}

kit::Stage* CScreenDisplay::theStage() const {
    if (kit::Stage* s = stage()) return s;
    kit::Application* app = kit::Application::current();
    return app ? app->stage().get() : nullptr;
}

void CScreenDisplay::UpdateStageSize() {
    if (kit::Stage* s = theStage()) {
        _screenWidth = s->stageWidth();
        _screenHeight = s->stageHeight();
    }
    // The widgets' scale follows the running application's stage, the one the program was
    // made on, first.
    kit::Application* app = kit::Application::current();
    kit::Stage* scaled = app ? app->stage().get() : theStage();
    ctx_.geometry.UpdateScale(scaled ? scaled->stageWidth() : 0, scaled ? scaled->stageHeight() : 0);
    if (atTable(ctx_)) ReSizeObjectsTable();
}

void CScreenDisplay::DrawZone(double radius) {
    kit::Graphics& g = zoneSpr->graphics();
    g.clear();
    g.beginFill(0xFF0000, 0.1);
    g.drawCircle(0, 0, radius);
    g.endFill();
}

// -- 2. the table layout ---------------------------------------------------------------------------

void CScreenDisplay::ReSizeObjectsTable() {
    kit::Stage* stage = theStage();
    const double stageWidth = stage ? stage->stageWidth() : _screenWidth;
    const bool windowState = !stage || stage->displayState() == kit::Stage::NORMAL;
    kit::Sprite* common = sharedLayer(ctx_);
    CGameCtrl* game = ctx_.game.get();
    TableViewCtrl* con = screenTableView(ctx_);

    _tableViewWidth = _screenWidth;
    _tableViewHeight = _screenWidth * kViewProportion;
    if (_tableViewHeight > _screenHeight * kMaxViewHeight) {
        _tableViewHeight = _screenHeight * kMaxViewHeight;
        _tableViewWidth = _tableViewHeight / kViewProportion;
    }
    const double scale = _tableViewWidth / _defaultTableWidth;

    _bFullScreenMode = false;
    if (game) {
        game->setX(0);
        game->setY(0);
    }
    if (common && windowState) {
        common->setX(0);
        common->setY(0);
    }
    if (game) {
        game->setX((stageWidth - _tableViewWidth) * 0.5);
        game->setY(0);
    }
    if (stage) stage->setColor(0x333333);
    if (!windowState) _bFullScreenMode = true;

    double sx = _screenWidth / Geometry::baseGameWidth;
    double sy = _screenHeight / Geometry::baseGameHeight;
    if (_bFullScreenMode) {
        sx *= kFullScreenUiScale;
        sy *= kFullScreenUiScale;
    }
    ctx_.geometry.InitScreenSize(_screenWidth, _screenHeight, _tableViewWidth, _tableViewHeight, _bFullScreenMode,
                                 scale, sx, sy);
    if (game) game->FollowScale();

    PlaceFullScreenIcon();
    if (con && con->drawTable) {
        con->drawTable->Resize(scale, true);
        if (con->drawTable->callShotsCtrl) con->drawTable->callShotsCtrl->ReSize(scale);
    }
    // Stand on the seat's line before the lobby lays the level bar out: its text keeps clear
    // of the button where it lies now.
    if (game && game->standButton && con && con->drawTable && con->drawTable->sit1PButton) {
        game->standButton->setX(con->drawTable->sit1PButton->x());
        game->standButton->setY(con->drawTable->sit1PButton->y());
        // Seated before the start, the button keeps its place beside the player's name.
        con->drawTable->PlaceStandButton();
    }
    // After the table's widgets: the sit question is placed above the seat buttons.
    if (ctx_.dialogs) ctx_.dialogs->Resize();

    // The lobby lays its widgets out first (the player list in the table view's bottom-right
    // corner, its tabs right above it, the level bar, the games-remaining panel and its pop-ups
    // on the shared layer); the table screen's own then follow, its player list's form among them.
    ctx_.lobby.tableScreenPlaced({game ? game->x() : 0, game ? game->y() : 0, _tableViewWidth, _tableViewHeight});
    if (game) {
        game->PlayerListDownSize();
        game->SetupUpSize();
        game->Resize(_tableViewWidth, _tableViewHeight);
    }

    DrawZone(zoneSprRadius * ctx_.geometry.gameScale);
    // The cue-ball close-up fills the strip below the table view.
    if (con && con->drawMiniCam) {
        const double h = _screenHeight - _tableViewHeight - 2;
        con->drawMiniCam->Init(0, _tableViewHeight, h, h);
    }
    {
        // Money's and the chat's widgets follow, in the room the table screen leaves them.
        const DrawTable* dt = game && game->tableView ? game->tableView->drawTable.get() : nullptr;
        TableScreenLayout laidOut{
            _tableViewWidth, _tableViewHeight,
            game && dt && dt->drawBallStats ? game->globalToLocal(dt->drawBallStats->localToGlobal({0, 0})).x
                                            : _tableViewWidth};
        // The pocket's mouth is the circle in which a ball is drawn in: its picture's hole.
        if (const Console* sim = console(ctx_); sim && sim->m_PocketCtrl && sim->m_PocketCtrl->m_pocket.size() > 1) {
            const Pocket& top = sim->m_PocketCtrl->m_pocket[1];
            laidOut.topPocketLeft = (top.m_sx - top.m_sSuctionRadius) * scale;
            laidOut.topPocketRight = (top.m_sx + top.m_sSuctionRadius) * scale;
        }
        ctx_.money.screen.tableScreenLaidOut(laidOut);
        ctx_.chat.screen.tableScreenLaidOut(laidOut);
    }
    if (con) con->ShowStrikeCueBallHelper(false);
    if (con && con->powerBar) con->powerBar->Resize(_tableViewWidth, _tableViewHeight, true);
    if (game) game->UpdateTableText();
    if (con) {
        if (con->drawSightLineCueBall) con->drawSightLineCueBall->Resize();
        if (con->drawSightLineObjectBall) con->drawSightLineObjectBall->Resize();
        if (con->cue) con->cue->Resize();
        con->ReSize();
        if (Console* sim = console(ctx_); sim && sim->cushionError) sim->cushionError->ReSize();
    }
    if (ctx_.dialogs) ctx_.dialogs->HelpDlgResize();
    if (con) {
        if (con->controlsHelper) con->controlsHelper->UpdateViewport();
        if (con->CreatedButtons() && con->gameButtons) con->gameButtons->Resize();
    }
    if (game) game->PlaceCentreTexts();
    PlaceFiller();
    PlaceFrameRate();
}

void CScreenDisplay::PlaceFullScreenIcon() {
    // In the table view's top-left corner, 10 scaled pixels in: the view is centred on a wide
    // window, and an icon kept at the window's edge would lie on the bare stage beside it.
    const kit::Point corner = ctx_.game ? ctx_.game->localToGlobal({0, 0}) : kit::Point{0, 0};
    const kit::Point at = globalToLocal({corner.x + 10 * ctx_.geometry.gameScaleX, corner.y});
    _fullScreenSpr->setX(at.x);
    _fullScreenSpr->setY(at.y);
}

void CScreenDisplay::PlaceFrameRate() {
    kit::Sprite* common = sharedLayer(ctx_);
    kit::FPS* counter = ctx_.shared ? ctx_.shared->frameRate.get() : nullptr;
    if (!common || !counter) return;
    kit::FPS& fps = *counter;
    const kit::Stage* stage = theStage();
    // At (2, 2) the counter would lie over the full-screen icon at a table and over the
    // leaderboard's title in the lobby; it moves just clear of each, in stage coordinates.
    kit::Point at{2, 2};
    if (stage && atTable(ctx_) && bFullScreenIcon) {
        const kit::Rectangle icon = _fullScreenSpr->getBounds(stage);
        at = {icon.x, icon.y + icon.height + 2};
    } else if (const auto title = stage && !atTable(ctx_) ? ctx_.lobby.lobbyBoardTitle(*stage) : std::nullopt) {
        at = {title->x + title->width + 10 * ctx_.geometry.gameScaleX, 2};
    }
    const kit::Point local = common->globalToLocal(at);
    fps.setX(local.x);
    fps.setY(local.y);
}

void CScreenDisplay::PlaceFiller() {
    // It starts where the table view ends, so it never covers the table whatever the window's
    // proportion, and it is placed again by every layout: one kept from an older layout would
    // cover the table or leave a gap. Made the first time a layout leaves a strip.
    // In stage coordinates first: the table screen and this sprite need not share a parent,
    // and the shared controller keeps its own offset in full screen.
    const double tableRight = ctx_.game ? ctx_.game->localToGlobal({_tableViewWidth, 0}).x
                                             : (_screenWidth + _tableViewWidth) * 0.5;
    // To the stage's edge, which the table screen's own place is taken from.
    const kit::Stage* stage = theStage();
    const kit::Point from = globalToLocal({tableRight, 0});
    const kit::Point to = globalToLocal({stage ? double(stage->stageWidth()) : _screenWidth,
                                         stage ? double(stage->stageHeight()) : _screenHeight});
    const double width = to.x - from.x;
    if (!borderSpr) {
        if (width <= 0) return;
        borderSpr = kit::Sprite::create();
        addChild(borderSpr);
    }
    kit::Graphics& g = borderSpr->graphics();
    g.clear();
    if (width > 0) {
        g.beginFill(0x000000, 1);
        g.drawRect(0, 0, width, to.y - from.y);
        g.endFill();
    }
    borderSpr->setX(from.x);
    borderSpr->setY(from.y);
}

// -- 3. Resize and UpdateScreenSizes ---------------------------------------------------------------

void CScreenDisplay::Resize() {
    UpdateStageSize();
    if (!atTable(ctx_)) {
        ctx_.lobby.lobbyScreenLaidOut();
        PlaceFrameRate();
    } else if (TableViewCtrl* con = screenTableView(ctx_); con && ctx_.sim.view3D) {
        if (con->render3D) con->render3D->UpdateDisplaySize(_tableViewWidth, _tableViewHeight);
    }
    if (_bExitTableOnSizeChange) {
        _bExitTableOnSizeChange = false;
        if (ctx_.outbox()) ctx_.outbox()->SendServerTableExit();
    }
}

void CScreenDisplay::UpdateScreenSizes(bool show) {
    if (show) {
        ReSizeObjectsTable();
        TableViewCtrl* con = screenTableView(ctx_);
        if (atTable(ctx_) && con && con->render3D) con->render3D->UpdateDisplaySize(_tableViewWidth, _tableViewHeight);
        return;
    }
    if (borderSpr) {
        if (borderSpr->parent() == this) removeChild(borderSpr);
        borderSpr.reset();
    }
    // The chat input line leaves its table place under the table view.
    ctx_.chat.screen.tableScreenLeft();
    if (kit::Stage* stage = theStage()) stage->setColor(0xFFFFFF);
    PlaceFrameRate();
}

// -- 4. full screen: the icon and the switch --------------------------------------------------------

void CScreenDisplay::ShowFullScreenIcon(bool show) {
    // The platform whose full-screen switch is the program's own.
    if (ctx_.platform != "FLASH") return;
    if (show && !bFullScreenIcon) {
        addChild(_fullScreenSpr);
        _fullScreenSpr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CScreenDisplay::OnMouseOver);
        _fullScreenSpr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CScreenDisplay::OnMouseOut);
        _fullScreenSpr->addEventListener(kit::MouseEvent::CLICK, this, &CScreenDisplay::OnClick);
        bFullScreenIcon = true;
    } else if (!show && bFullScreenIcon) {
        if (_fullScreenSpr->parent() == this) removeChild(_fullScreenSpr);
        _fullScreenSpr->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CScreenDisplay::OnMouseOver);
        _fullScreenSpr->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CScreenDisplay::OnMouseOut);
        _fullScreenSpr->removeEventListener(kit::MouseEvent::CLICK, this, &CScreenDisplay::OnClick);
        bFullScreenIcon = false;
    }
    PlaceFrameRate();
}

void CScreenDisplay::OnMouseOver(kit::MouseEvent&) {
    _fullScreenSpr->removeChildren();
    _fullScreenSpr->addChild(_fullScreenMouseOverBmp);
}

void CScreenDisplay::OnMouseOut(kit::MouseEvent&) {
    _fullScreenSpr->removeChildren();
    _fullScreenSpr->addChild(_fullScreenBmp);
}

void CScreenDisplay::OnClick(kit::MouseEvent&) {
    kit::Stage* stage = theStage();
    if (!stage) return;
    stage->setDisplayState(stage->displayState() == kit::Stage::NORMAL ? kit::Stage::FULL_SCREEN_INTERACTIVE
                                                                       : kit::Stage::NORMAL);
}

void CScreenDisplay::SetFullScreen(bool on, bool exitAfter) {
    // Recorded first: the change of state raises "resize", and that Resize serves the request.
    _bExitTableOnSizeChange = exitAfter;
    kit::Stage* stage = theStage();
    if (!stage) return;
    const int wanted = on ? kit::Stage::FULL_SCREEN_INTERACTIVE : kit::Stage::NORMAL;
    if (stage->displayState() == wanted) return;
    stage->setDisplayState(wanted);
}

// -- 5. aiming: guards, the drag control, the pointer control ---------------------------------------

kit::Point CScreenDisplay::stagePointer(const kit::MouseEvent& fallback) const {
    if (kit::Stage* s = theStage()) return {s->stageMouseX(), s->stageMouseY()};
    return {fallback.stageX, fallback.stageY};
}

// Without a cue there is no cue ball to aim around, so both controls refuse every move.
bool CScreenDisplay::dragRefused() const {
    TableViewCtrl* con = screenTableView(ctx_);
    if (!con || !con->cue) return true;
    if (console(ctx_) && console(ctx_)->bActiveSim) return true;
    if (ctx_.cueBallGrab) return true;
    if (const auto list = ctx_.lobby.playerListPlace(); list && list->pointerOver) return true;
    if (con->powerBar && con->powerBar->g_mouseDown) return true;
    if (con->drawMiniCam && con->drawMiniCam->bMouseDown) return true;
    return false;
}

bool CScreenDisplay::pointerRefused() const {
    TableViewCtrl* con = screenTableView(ctx_);
    if (!con || !con->cue) return true;
    if (console(ctx_) && console(ctx_)->bActiveSim) return true;
    if (ctx_.cueBallGrab) return true;
    if (const auto list = ctx_.lobby.playerListPlace(); list && list->pointerOver) return true;
    if (con->powerBar && con->powerBar->bMouseOver) return true;
    if (con->drawMiniCam && con->drawMiniCam->bMouseDown) return true;
    if (con->cue->select != 1) return true;
    if (con->drawAimFineTuner && con->drawAimFineTuner->bMouseOver) return true;
    return false;
}

void CScreenDisplay::MouseMove(kit::MouseEvent& e) {
    if (ctx_.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE)
        MouseMoveControlA(e);
    else if (ctx_.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_PC)
        MouseMoveControlB(e);
}

// The 2.3 power makes small drags fine and large ones coarse; movement beyond 75 scaled pixels
// in one event adds nothing. The two scales are crossed on purpose: the horizontal step is
// divided by the vertical scale and the vertical step by the horizontal one.
void CScreenDisplay::MouseMoveControlA(kit::MouseEvent& e) {
    if (dragRefused()) return;
    TableViewCtrl& con = *screenTableView(ctx_);
    const Cue& c = *con.cue;
    if (con.controlsHelper) con.controlsHelper->OnMouseMove();
    const double dx = e.stageX - refStageX;
    const double dy = e.stageY - refStageY;
    vx = std::pow(std::min(75 * ctx_.geometry.gameScaleX, std::abs(dx)), 2.3) / (20000 * ctx_.geometry.gameScaleY);
    if (dx < 0) vx = -vx;
    vy = std::pow(std::min(75 * ctx_.geometry.gameScaleY, std::abs(dy)), 2.3) / (20000 * ctx_.geometry.gameScaleX);
    if (dy < 0) vy = -vy;
    const kit::Point mouse = stagePointer(e);
    refStageX = mouse.x;
    refStageY = mouse.y;
    // A drag turns the aim in the same sense about the ball whichever side the pointer is on.
    if (c.spos.x > mouse.x) vy = -vy;
    if (mouse.y > c.spos.y) vx = -vx;
    angleRad = (angleRad + vx) + vy;
    vx = vy = 0;
    vectd = kit::Vector3D(std::cos(angleRad), std::sin(angleRad), 0);
    vectd.normalize();
    _lMouseX = dist * vectd.x * ctx_.geometry.VPToScreenTableWidth + c.spos.x;
    _lMouseY = dist * vectd.y * ctx_.geometry.VPToScreenTableHeight + c.spos.y;
}

// The virtual pointer follows the mouse and closes 1/100 of any remaining gap per event; it moves
// even when the move is refused, so the next accepted move starts from where it went.
void CScreenDisplay::MouseMoveControlB(kit::MouseEvent& e) {
    const double ex = e.stageX, ey = e.stageY;
    stagex += ex - oldx;
    stagey += ey - oldy;
    kit::Vector3D gap(ex - stagex, ey - stagey, 0);
    const double step = gap.length() / 100;
    gap.normalize();
    stagex = step * gap.x + stagex;
    stagey = step * gap.y + stagey;
    oldx = ex;
    oldy = ey;
    if (pointerRefused()) return;
    TableViewCtrl& con = *screenTableView(ctx_);
    const Cue& c = *con.cue;
    refStageX = ex;
    refStageY = ey;
    if (con.controlsHelper) con.controlsHelper->OnMouseMove();
    // The aim point is the virtual pointer mirrored through the cue ball.
    vectd = kit::Vector3D(c.spos.x - stagex, c.spos.y - stagey, 0);
    _lMouseX = c.spos.x + vectd.x;
    _lMouseY = c.spos.y + vectd.y;
}

// -- 6. aiming: press, release, reset, power distance, the frame step --------------------------------

void CScreenDisplay::OnMouseDown(double x, double y) {
    TableViewCtrl* con = screenTableView(ctx_);
    if (ctx_.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_PC && (!con || !con->cue || con->cue->select != 1)) return;
    if (ctx_.cueBallGrab) return;
    if (con && con->powerBar && con->powerBar->g_mouseDown) return;
    if (con && con->drawMiniCam && con->drawMiniCam->bMouseDown) return;
    if (con && con->drawMiniCam) con->drawMiniCam->Show(false);
    oldx = refStageX = stagex = x;
    oldy = refStageY = stagey = y;
    g_bShotAim = true;
    zoneSpr->setX(x);
    zoneSpr->setY(y);
}

void CScreenDisplay::MouseUp(double x, double y) {
    (void)x;
    (void)y;
    TableViewCtrl* con = screenTableView(ctx_);
    if (con && con->cue) con->cue->ShowCue();
    if (ctx_.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE && con && con->drawMiniCam) {
        con->drawMiniCam->bMouseDown = false;
        con->drawMiniCam->MouseUp();
        con->drawMiniCam->Show(true);
    }
    g_bShotAim = false;
    if (Console* sim = console(ctx_)) sim->ProcessMouseMove(ctx_.game->simHost().Input());
}

void CScreenDisplay::InitMouseMove(std::optional<double> angle) {
    if (angle && *angle != -1) angleRad = *angle;
    vectd = kit::Vector3D(std::cos(angleRad), std::sin(angleRad), 0);
    vectd.normalize();
    dist = 600;
    Cue* c = cue(ctx_);
    if (!c) return;
    c->UpdateXY();
    _lMouseX = dist * vectd.x * ctx_.geometry.VPToScreenTableWidth + c->_x;
    _lMouseY = dist * vectd.y * ctx_.geometry.VPToScreenTableHeight + c->_y;
}

// Full power puts the aim point 4000 table units from the cue ball.
void CScreenDisplay::SetPowerDistance(double percent) {
    dist = (percent / 100) * 4000;
    Cue* c = cue(ctx_);
    if (!c) return;
    c->spos.x = c->_x;
    c->spos.y = c->_y;
    c->epos.x = std::cos(c->cueAngle * DEG2RAD) * dist + c->spos.x;
    c->epos.y = std::sin(c->cueAngle * DEG2RAD) * dist + c->spos.y;
}

void CScreenDisplay::Process() {
    zoneSpr->setX(refStageX * 0.07 + zoneSpr->x() * 0.93);
    zoneSpr->setY(refStageY * 0.07 + zoneSpr->y() * 0.93);
}

// CGameCtrl, the layout: the player-list toggle, the places of the panels and the centre
// texts as the window resizes, and the status text before a start.
#include "table/CGameCtrl.h"
#include "table/CGameCtrlInternal.h"

#include "base/ClearPlace.h"
#include "base/Geometry.h"
#include "comms/Users.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "table/CGameButtons.h"
#include "ui/CButton.h"
#include "table/CShotTimer.h"
#include "table/CTableSetup.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableViewCtrl.h"
#include "ui/FontEngine.h"
#include "view/DrawTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using namespace gamectrl;

namespace {

// A label's old place and its new one.
struct LabelMove {
    double fromX, fromY, toX, toY;
};

// Moves each label of `labels` that lies at one of the moves' old places to that move's new
// place, at the size a label made at the scale `scale` has; a label moves once, whatever the
// new places are.
void followTable(FontEngine* labels, double scale, std::initializer_list<LabelMove> moves) {
    if (!labels) return;
    for (int i = 0; i < static_cast<int>(labels->obj.size()); ++i) {
        FontEngineObj* slot = labels->obj[std::size_t(i)].get();
        if (!slot) continue;
        for (const LabelMove& m : moves)
            if (slot->anchorX == m.fromX && slot->anchorY == m.fromY) {
                if (slot->sizePerScale > 0) {
                    slot->size = truncated(slot->sizePerScale * scale);
                    labels->SetFontSize(slot->size, i);
                }
                // Centred by its width at the new size.
                labels->SetPosition(m.toX, m.toY, i);
                break;
            }
    }
}

// Moves the status label of `info` up or down by whole line heights, nearest its place
// first, to where it lies over no ball on the table and no box of `keepClear`, inside the
// table view; where every such band is taken and `sideways` is given (an open store's pages
// fill the table's middle from top to bottom), sideways in the nearest band that has room
// beside what it meets, clear of the boxes of `sideways` too; else it stays at its place. The status shows before a start, when a finished
// match has left its balls anywhere, and drawn over the 2D layer it would hide a ball. Its
// anchor stays the rule's place, so a resize still finds it.
void keepClearOfBalls(const Geometry& geometry, FontEngine& info, const Console& console, const std::vector<kit::Rectangle>& keepClear,
                      const std::optional<std::vector<kit::Rectangle>>& sideways = std::nullopt) {
    kit::TextField* f = info.field(0);
    if (!f || !info.parent()) return;
    const kit::Rectangle at = f->getBounds(info.parent());
    const double vx = geometry.VPToScreenTableWidth, vy = geometry.VPToScreenTableHeight;
    const double radius = Ball::BALL_RADIUS * vx;
    // The balls, each as the box around it.
    std::vector<kit::Rectangle> balls;
    for (std::int32_t i = 0; i < console.ball_count; ++i) {
        const Ball* b = console.ball(i);
        if (!b || !Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE) || Ball::TestFlag(b->m_flags, Ball::Flg_BALL_POTTED))
            continue;
        balls.push_back({b->m_P.x * vx - radius, b->m_P.y * vy - radius, 2 * radius, 2 * radius});
    }
    auto clear = [&](const kit::Rectangle& r) {
        if (r.y < 0 || r.bottom() > geometry._tableHeight) return false;
        if (clearplace::meetsAny(r, keepClear)) return false;
        for (const kit::Rectangle& ball : balls) {
            const double cx = ball.x + radius, cy = ball.y + radius;
            const double nx = std::clamp(cx, r.x, r.right()), ny = std::clamp(cy, r.y, r.bottom());
            if ((cx - nx) * (cx - nx) + (cy - ny) * (cy - ny) < radius * radius) return false;
        }
        return true;
    };
    const auto move = [&](double dx, double dy) {
        f->setX(f->x() + dx);
        f->setY(f->y() + dy);
    };
    for (int step = 0; step <= 4; ++step)
        for (const double dy : {step * at.height, -step * at.height}) {
            if (!clear({at.x, at.y + dy, at.width, at.height})) continue;
            return move(0, dy);
        }
    if (!sideways) return;
    std::vector<kit::Rectangle> obstacles = keepClear;
    obstacles.insert(obstacles.end(), balls.begin(), balls.end());
    obstacles.insert(obstacles.end(), sideways->begin(), sideways->end());
    for (int step = 0; step <= 4; ++step)
        for (const double dy : {step * at.height, -step * at.height}) {
            const kit::Rectangle band{at.x, at.y + dy, at.width, at.height};
            if (band.y < 0 || band.bottom() > geometry._tableHeight) continue;
            // A line's height apart: closer, it would read as one line with a page's name.
            const auto x = clearplace::nearestClearX(band, obstacles, 0, geometry._tableWidth, at.height);
            if (x && clear({*x, band.y, band.width, band.height})) return move(*x - at.x, dy);
        }
}

} // namespace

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
    if (!ctx_.lobby.playerListPlace()) return;
    ctx_.lobby.playerListFormChosen(TableLobbyNeeds::ListForm::Large);
    bUpSized = true;
    showUpSize(false);
    SetupUpSize();
}

void CGameCtrl::PlayerListDownSize() {
    if (!ctx_.lobby.playerListPlace()) return;
    ctx_.lobby.playerListFormChosen(TableLobbyNeeds::ListForm::Small);
    bUpSized = false;
    if (upsize_spr) {
        while (upsize_spr->numChildren() > 0) upsize_spr->removeChildAt(0);
        if (upsizeUp_bmp) upsize_spr->addChild(upsizeUp_bmp);
        upsize_spr->setScaleX(1);
    }
    showUpSize(true);
    SetupUpSize();
}

void CGameCtrl::showUpSize(bool on) {
    if (!upsize_spr || upsize_spr->visible() == on) return;
    upsize_spr->setVisible(on);
    // A layout places it, and the store's pages are fitted after that; a show or a hide between
    // layouts is told.
    CornerWidgetsMoved();
}

void CGameCtrl::SetupUpSize() {
    const auto list = ctx_.lobby.playerListPlace();
    if (!list) return;
    if (upsize_spr && upsizeUp_bmp) {
        upsize_spr->setX(list->x - x() + list->width - upsizeUp_bmp->width() - 20 * ctx_.geometry.gameScaleX);
        // Its bottom on the list's top, the table view's edge: any lower and it would reach
        // past the view, over the list's first row and its scroll track.
        upsize_spr->setY(list->y - y() - upsizeUp_bmp->height());
    }
    // The list's tabs: the lobby keeps them on the list's top wherever it lays the list.
}

void CGameCtrl::ProcessPlayerListSize() {
    showUpSize(commonTable(ctx_) != -1);
}

void CGameCtrl::FollowScale() {
    const double gs = ctx_.geometry.gameScale;
    if (standButton) standButton->Resize(90 * gs, 25 * gs, truncated(20 * gs));
    for (const auto& icon : {upsizeUp_bmp, upsizeDn_bmp})
        if (icon) {
            icon->setScaleX(0.35 * gs);
            icon->setScaleY(0.35 * gs);
        }
}

void CGameCtrl::Resize(double width, double height) {
    trace("Resize", "CGameCtrl Resize()");
    if (shotTimer) shotTimer->ReSize();
    if (tableSetupDlg && tableSetupDlg->builtScale != ctx_.geometry.gameScale) rebuildSetupDlg();
    if (tableSetupDlg) {
        tableSetupX = ctx_.geometry._screenWidth * 0.5;
        tableSetupY = ctx_.geometry._screenHeight * (ctx_.geometry._bFullScreenMode ? 0.1 : 0.05);
        tableSetupDlg->setX(tableSetupX - tableSetupDlg->width() * 0.5);
        tableSetupDlg->setY(tableSetupY);
    }
    if (shotTimer) {
        placeShotTimer();
        shotTimer->setY(height - 100 * ctx_.geometry.gameScale);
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
        followTable(engine(tableView->TableInfoText), ctx_.geometry.gameScale, {{double(infoX), double(infoY), double(_tableInfoTextDefaultX),
                                                      double(_tableInfoTextDefaultY)}});
        followTable(engine(tableView->TableInfoTextSub), ctx_.geometry.gameScale,
                    {{double(subX), double(subY), double(_tableInfoTextSubDefaultX), double(_tableInfoTextSubDefaultY)},
                     {double(winX), double(winY), double(_tableInfoTextSubWinDefaultX),
                      double(_tableInfoTextSubWinDefaultY)}});
    }
    // The games-remaining panel is the lobby's: it follows the table screen's layout itself.
}

void CGameCtrl::PlaceShotTimer(bool firstSeat) {
    shotTimerFirstSeat_ = firstSeat;
    placeShotTimer();
}

void CGameCtrl::placeShotTimer() {
    // Before any seat was given it keeps the place it was made at.
    if (!shotTimer || !shotTimerFirstSeat_) return;
    shotTimer->setX((*shotTimerFirstSeat_ ? 2 : 735) * ctx_.geometry._scaleFactor);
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
    sizedByScale(info, 20);
    KeepStatusClear();
}

void CGameCtrl::FollowStand() {
    if (!standButton || !console) return;
    const std::array<double, 3> now{standButton->x(), standButton->y(), standButton->visible() ? 1.0 : 0.0};
    if (now == standSeen_) return;
    standSeen_ = now;
    // From the status's own place again, then clear of Stand where it lies now.
    PlaceStatus();
}

void CGameCtrl::PlaceStatus() {
    if (!console || !tableView) return;
    FontEngine* info = engine(tableView->TableInfoText);
    const FontEngineObj* slot = info && info->exists(0) ? info->obj[0].get() : nullptr;
    if (!slot) return;
    info->SetPosition(slot->anchorX, slot->anchorY, 0);
    KeepStatusClear();
}

void CGameCtrl::KeepSubClear() {
    FontEngine* sub = tableView ? engine(tableView->TableInfoTextSub) : nullptr;
    if (!sub || !sub->parent() || !console || !sub->exists(0)) return;
    const FontEngineObj& slot = *sub->obj[0];
    sub->SetPosition(slot.anchorX, slot.anchorY, 0);
    // Only an open store's pages move it: it shows for a few seconds, and where nothing of the
    // store lies there it keeps the place the table's rule gives it.
    if (!storePages_.empty()) KeepTextClear(*sub, nullptr);
}

void CGameCtrl::KeepStatusClear() {
    if (standButton) standSeen_ = {standButton->x(), standButton->y(), standButton->visible() ? 1.0 : 0.0};
    // The second line first: the status keeps clear of it where it lands.
    KeepSubClear();
    if (FontEngine* info = engine(tableView->TableInfoText)) KeepTextClear(*info, engine(tableView->TableInfoTextSub));
}

void CGameCtrl::KeepTextClear(FontEngine& text, const FontEngine* alsoOf) {
    kit::DisplayObjectContainer* to = text.parent();
    if (!to || !console) return;
    // Nor over the game's buttons, which show beside it before a start, an open store's pages,
    // the Stand button and the level bar on the rail below it, or `alsoOf`'s lines: in a wide
    // window their scaled sizes outgrow the room the anchors leave between them.
    std::vector<kit::Rectangle> keepClear = ShopPagesIn(*to);
    // The pages fill the table's middle from top to bottom: beside them, clear of the corners.
    std::optional<std::vector<kit::Rectangle>> sideways;
    if (!keepClear.empty()) sideways = CornerWidgetsIn(*to);
    const auto add = [&](const kit::DisplayObject* o) {
        if (o && o->visible() && o->stage()) keepClear.push_back(o->getBounds(to));
    };
    add(tableView->gameButtons.get());
    add(standButton.get());
    add(levelBar.lock().get());
    if (alsoOf)
        for (std::size_t i = 0; i < alsoOf->obj.size(); ++i) add(alsoOf->field(int(i)));
    keepClearOfBalls(ctx_.geometry, text, *console, keepClear, sideways);
}

void CGameCtrl::StorePagesAt(std::vector<kit::Rectangle> pages) {
    if (pages == storePages_) return;
    storePages_ = std::move(pages);
    ++storePagesStamp_;
    PlaceClearOfStore();
}

void CGameCtrl::CornerWidgetsMoved() {
    ++cornerWidgetsStamp_;
    // What made way for the pages may have landed where a corner widget shows now.
    if (!storePages_.empty()) PlaceClearOfStore();
}

void CGameCtrl::PlaceClearOfStore() {
    if (!console || !tableView) return;
    if (CGameButtons* buttons = tableView->gameButtons.get()) buttons->Place();
    // From their own places again, then clear of the pages and of the buttons' new place.
    FontEngine* info = engine(tableView->TableInfoText);
    if (info && info->exists(0)) PlaceStatus();
    else KeepSubClear();
}

std::vector<kit::Rectangle> CGameCtrl::ShopPagesIn(const kit::DisplayObject& space) const {
    if (&space == this) return storePages_;
    std::vector<kit::Rectangle> boxes;
    boxes.reserve(storePages_.size());
    for (const kit::Rectangle& r : storePages_) {
        const kit::Point a = space.globalToLocal(localToGlobal({r.x, r.y}));
        const kit::Point b = space.globalToLocal(localToGlobal({r.right(), r.bottom()}));
        boxes.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
    return boxes;
}

std::vector<kit::Rectangle> CGameCtrl::CornerWidgetsIn(const kit::DisplayObject& space) const {
    std::vector<kit::Rectangle> boxes;
    const std::shared_ptr<const kit::DisplayObject> panel = gamesRemainingPanel.lock();
    for (const kit::DisplayObject* o : {panel.get(), static_cast<const kit::DisplayObject*>(upsize_spr.get())})
        if (o && o->visible() && o->stage()) boxes.push_back(o->getBounds(&space));
    return boxes;
}

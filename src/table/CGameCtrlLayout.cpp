// CGameCtrl, the layout: the player-list toggle, the places of the panels and the centre
// texts as the window resizes, and the status text before a start.
#include "table/CGameCtrl.h"
#include "table/CGameCtrlInternal.h"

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
    if (upsize_spr) upsize_spr->setVisible(false);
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
        upsize_spr->setVisible(true);
    }
    SetupUpSize();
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
    if (upsize_spr) upsize_spr->setVisible(commonTable(ctx_) != -1);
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

void CGameCtrl::KeepStatusClear() {
    FontEngine* info = engine(tableView->TableInfoText);
    if (standButton) standSeen_ = {standButton->x(), standButton->y(), standButton->visible() ? 1.0 : 0.0};
    if (!info || !console) return;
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
        add(levelBar.lock().get());
        if (FontEngine* sub = engine(tableView->TableInfoTextSub))
            for (std::size_t i = 0; i < sub->obj.size(); ++i) add(sub->field(int(i)));
    }
    keepClearOfBalls(ctx_.geometry, *info, *console, keepClear);
}

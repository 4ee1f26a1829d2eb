// CGameCtrl, the layout: the player-list toggle, the places of the panels and the centre
// texts as the window resizes, and the status text before a start.
#include "table/CGameCtrl.h"
#include "table/CGameCtrlInternal.h"

#include "aim/CCallShotPocket.h"
#include "aim/CCallShots.h"
#include "base/ClearPlace.h"
#include "base/Geometry.h"
#include "comms/Users.h"
#include "kit/BoxIn.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/HeadlessTable.h"
#include "sim/PocketCtrl.h"
#include "table/CGameButtons.h"
#include "ui/CButton.h"
#include "table/CShotTimer.h"
#include "table/CTableSetup.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableViewCtrl.h"
#include "ui/FontEngine.h"
#include "view/BallSprite.h"
#include "view/DrawTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace gamectrl;

namespace {

// A round thing on the table, in the table view's coordinates.
struct Circle {
    kit::Point centre;
    double radius = 0;
};

// The balls on the table.
std::vector<Circle> ballsOnTable(const Geometry& geometry, const Console& console) {
    const double vx = geometry.VPToScreenTableWidth, vy = geometry.VPToScreenTableHeight;
    std::vector<Circle> out;
    for (std::int32_t i = 0; i < console.ball_count; ++i) {
        const Ball* b = console.ball(i);
        if (!b || !Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE) || Ball::TestFlag(b->m_flags, Ball::Flg_BALL_POTTED))
            continue;
        out.push_back({{b->m_P.x * vx, b->m_P.y * vy}, Ball::BALL_RADIUS * vx});
    }
    return out;
}

// The pockets, each the circle a ball drops through: a text over one hides the ball that drops.
std::vector<Circle> pocketsOnTable(const Geometry& geometry, const Console& console) {
    std::vector<Circle> out;
    if (!console.m_PocketCtrl) return out;
    const double vx = geometry.VPToScreenTableWidth, vy = geometry.VPToScreenTableHeight;
    for (const Pocket& p : console.m_PocketCtrl->m_pocket) out.push_back({{p.m_pos.x * vx, p.m_pos.y * vy}, p.m_radius * vx});
    return out;
}

// How far a centre text's line moves from `home`, the place the table's rule gives it: to the
// nearest place (by the length of the move) in whole line heights up or down where it lies
// inside the table view, over none of `round` (the balls and the pockets), meets no box of
// `keepClear` and keeps a line's height sideways from each of them that shares its line: closer,
// two texts read as one line. Where `sideways` is given (an open store's pages fill the table's
// middle from top to bottom), a line may also be taken beside what it meets, clear of the boxes
// of `sideways` too. Where no line has room, the nearest row against an edge of what it meets
// that has; none where that has none either, and the text then stays at home. The status shows
// before a start, when a finished match has left its balls anywhere, and drawn over the 2D layer
// it would hide a ball.
std::optional<kit::Point> clearMove(const Geometry& geometry, const kit::Rectangle& home, const std::vector<Circle>& round,
                                    std::vector<kit::Rectangle> keepClear,
                                    const std::optional<std::vector<kit::Rectangle>>& sideways) {
    const double line = home.height;
    if (!(line > 0)) return std::nullopt;
    if (sideways) keepClear.insert(keepClear.end(), sideways->begin(), sideways->end());
    for (kit::Rectangle& r : keepClear) {
        r.x -= line;
        r.width += 2 * line;
    }
    const auto clear = [&](const kit::Rectangle& r) {
        if (r.x < 0 || r.right() > geometry._tableWidth || r.y < 0 || r.bottom() > geometry._tableHeight) return false;
        if (clearplace::meetsAny(r, keepClear)) return false;
        for (const Circle& c : round) {
            const double nx = std::clamp(c.centre.x, r.x, r.right()), ny = std::clamp(c.centre.y, r.y, r.bottom());
            const double dx = c.centre.x - nx, dy = c.centre.y - ny;
            if (dx * dx + dy * dy < c.radius * c.radius) return false;
        }
        return true;
    };
    // Beside what it meets: the boxes, and the round things as the boxes round them.
    std::vector<kit::Rectangle> beside = keepClear;
    for (const Circle& c : round)
        beside.push_back({c.centre.x - c.radius, c.centre.y - c.radius, 2 * c.radius, 2 * c.radius});
    std::optional<kit::Point> best;
    double bestLength = std::numeric_limits<double>::infinity();
    const int lines = static_cast<int>(geometry._tableHeight / line) + 1;
    for (int step = 0; step <= lines && step * line < bestLength; ++step)
        for (const double dy : {step * line, -step * line}) {
            if (step == 0 && dy < 0) continue;
            const kit::Rectangle row{home.x, home.y + dy, home.width, home.height};
            if (row.y < 0 || row.bottom() > geometry._tableHeight) continue;
            if (clear(row)) {
                best = kit::Point{0, dy};
                bestLength = std::abs(dy);
                break;
            }
            if (!sideways) continue;
            const auto x = clearplace::nearestClearX(row, beside, 0, geometry._tableWidth, 0);
            if (!x || !clear({*x, row.y, row.width, row.height})) continue;
            const double length = std::hypot(*x - home.x, dy);
            if (length < bestLength) {
                best = kit::Point{*x - home.x, dy};
                bestLength = length;
            }
        }
    if (best) return best;
    // No whole line has room: a gap as tall as the text, between the second line made way for a
    // call-shot marker and the game's buttons, lies across line steps. A row against an edge of
    // what it meets may fit there; half a pixel apart, so the two never touch.
    constexpr double kApart = 0.5;
    std::vector<double> edges;
    for (const kit::Rectangle& r : keepClear) edges.insert(edges.end(), {r.y - line - kApart, r.bottom() + kApart});
    for (const Circle& c : round) edges.insert(edges.end(), {c.centre.y - c.radius - line - kApart, c.centre.y + c.radius + kApart});
    for (const double y : edges) {
        const kit::Rectangle row{home.x, y, home.width, home.height};
        const double length = std::abs(y - home.y);
        if (length < bestLength && clear(row)) {
            best = kit::Point{0, y - home.y};
            bestLength = length;
        }
    }
    return best;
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
    showPlayerListButton(false);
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
    showPlayerListButton(true);
    SetupUpSize();
}

void CGameCtrl::showPlayerListButton(bool on) {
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
    showPlayerListButton(commonTable(ctx_) != -1);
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

void CGameCtrl::Resize(double, double height) {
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
    const FontEngineSpot info = centreLineSpot(ctx_.geometry, CentreLine::Status, 0);
    const FontEngineSpot sub = centreLineSpot(ctx_.geometry, CentreLine::Passing, 0);
    const FontEngineSpot win = centreLineSpot(ctx_.geometry, CentreLine::Win, 0);
    _tableInfoTextDefaultX = truncated(info.x);
    _tableInfoTextDefaultY = truncated(info.y);
    _tableInfoTextSubDefaultX = truncated(sub.x);
    _tableInfoTextSubDefaultY = truncated(sub.y);
    _tableInfoTextSubWinDefaultX = truncated(win.x);
    _tableInfoTextSubWinDefaultY = truncated(win.y);
    // The texts shown for a while or until an event (the status, "Game Starting", "... has just
    // clicked Start", a win, a refused placement) stand where a window opened at this size
    // puts them, each by its own rule; a text without one stays where its owner put it.
    if (console)
        for (FontEngine* labels : {engine(tableView->TableInfoText), engine(tableView->TableInfoTextSub)})
            if (labels) labels->FollowWindow(ctx_.geometry);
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
    keepsToLine(info, CentreLine::Status, 20);
    PlaceCentreTexts();
}

void CGameCtrl::FollowScreen() {
    if (!console || !tableView || ShotRunning()) return;
    // What the buttons and the centre texts make way for comes and goes between layouts: a
    // passing line ends, a dialog or the store closes, Stand moves after a match. Placed anew
    // from their own places whenever any of that changed, they lie as the screen now asks. A
    // still table changes nothing for most frames, and the placing is most of such a frame.
    if (placedFor_ && *placedFor_ == placingInputs()) return;
    PlaceButtonsAndTexts();
    // Taken after: their own new places are no change of what they are placed from.
    placedFor_ = placingInputs();
}

std::uint64_t CGameCtrl::BallsStamp() const { return console ? HeadlessTable::RestHash(*console) : 0; }

CGameCtrl::PlacingInputs CGameCtrl::placingInputs() const {
    PlacingInputs in;
    in.screen = version();
    in.balls = BallsStamp();
    in.storePages = storePagesStamp_;
    in.cornerWidgets = cornerWidgetsStamp_;
    in.tableWidth = ctx_.geometry._tableWidth;
    in.tableHeight = ctx_.geometry._tableHeight;
    in.scale = ctx_.geometry.gameScale;
    in.onStage = stage() != nullptr;
    return in;
}

void CGameCtrl::PlaceSecondLine() {
    FontEngine* sub = tableView ? engine(tableView->TableInfoTextSub) : nullptr;
    // Only an open store's pages and the call-shot markers move it: it shows for a few seconds,
    // and where neither lies there it keeps the place the table's rule gives it.
    if (sub) PlaceText(*sub, nullptr, !storePages_.empty() || !CallShotMarkersIn(*this).empty());
}

void CGameCtrl::PlaceCentreTexts() {
    if (!console || !tableView) return;
    // The second line first: the status keeps clear of it where it lands.
    PlaceSecondLine();
    if (FontEngine* info = engine(tableView->TableInfoText)) PlaceText(*info, engine(tableView->TableInfoTextSub), true);
}

void CGameCtrl::PlaceText(FontEngine& text, const FontEngine* alsoOf, bool keepClear) {
    kit::DisplayObjectContainer* to = text.parent();
    kit::TextField* f = text.field(0);
    if (!to || !f || !console) return;
    // From the place its anchor gives it, whatever place an earlier screen gave it.
    const FontEngineObj& slot = *text.obj[0];
    const double homeX = text.bCentered ? slot.anchorX - f->width() / 2 : slot.anchorX, homeY = slot.anchorY;
    double x = homeX, y = homeY;
    if (keepClear) {
        kit::Rectangle home = f->getBounds(to);
        home.x += homeX - f->x();
        home.y += homeY - f->y();
        // Nor over the game's buttons, which show beside it before a start, an open store's pages,
        // the Stand button, a watcher's Sit buttons and the level bar on the rail below it, or
        // `alsoOf`'s lines: in a wide window their scaled sizes outgrow the room the anchors
        // leave between them.
        std::vector<kit::Rectangle> avoid = ShopPagesIn(*to);
        // The pages fill the table's middle from top to bottom: beside them, clear of the corners.
        std::optional<std::vector<kit::Rectangle>> sideways;
        if (!avoid.empty()) sideways = CornerWidgetsIn(*to);
        const auto add = [&](const kit::DisplayObject* o) {
            if (o && o->visible() && o->stage()) avoid.push_back(o->getBounds(to));
        };
        add(tableView->gameButtons.get());
        add(standButton.get());
        if (const DrawTable* dt = tableView->drawTable.get()) {
            add(dt->sit1PButton.get());
            add(dt->sit2PButton.get());
        }
        add(levelBar.lock().get());
        if (alsoOf)
            for (std::size_t i = 0; i < alsoOf->obj.size(); ++i) add(alsoOf->field(int(i)));
        std::vector<Circle> round = ballsOnTable(ctx_.geometry, *console);
        const std::vector<Circle> pockets = pocketsOnTable(ctx_.geometry, *console);
        round.insert(round.end(), pockets.begin(), pockets.end());
        // The call-shot markers stand inside the cloth by their pockets, the bottom middle one
        // by the centre texts' home in a wide window: a line up or down clears it. Where the
        // texts, the buttons and the balls leave no such line, a text over the all but
        // transparent marker still reads, and one over another text does not.
        std::vector<kit::Rectangle> withMarkers = avoid;
        for (const kit::Rectangle& marker : CallShotMarkersIn(*to)) withMarkers.push_back(marker);
        std::optional<kit::Point> move = clearMove(ctx_.geometry, home, round, std::move(withMarkers), sideways);
        if (!move && CallShotMarkersIn(*to).size() > 0) move = clearMove(ctx_.geometry, home, round, std::move(avoid), sideways);
        if (move) {
            x += move->x;
            y += move->y;
        }
    }
    f->setX(x);
    f->setY(y);
}

void CGameCtrl::StorePagesAt(std::vector<kit::Rectangle> pages) {
    if (pages == storePages_) return;
    storePages_ = std::move(pages);
    ++storePagesStamp_;
    PlaceButtonsAndTexts();
}

void CGameCtrl::CornerWidgetsMoved() {
    ++cornerWidgetsStamp_;
    // What made way for the pages may have landed where a corner widget shows now.
    if (!storePages_.empty()) PlaceButtonsAndTexts();
}

void CGameCtrl::PlaceButtonsAndTexts() {
    if (!console || !tableView) return;
    if (CGameButtons* buttons = tableView->gameButtons.get()) buttons->Place();
    // From their own places again, then clear of the pages and of the buttons' new place.
    PlaceCentreTexts();
}

std::vector<kit::Rectangle> CGameCtrl::ShopPagesIn(const kit::DisplayObject& space) const {
    std::vector<kit::Rectangle> boxes;
    boxes.reserve(storePages_.size());
    for (const kit::Rectangle& r : storePages_) boxes.push_back(kit::boxIn(*this, r, space));
    return boxes;
}

std::vector<kit::Rectangle> CGameCtrl::CornerWidgetsIn(const kit::DisplayObject& space) const {
    std::vector<kit::Rectangle> boxes;
    const std::shared_ptr<const kit::DisplayObject> panel = gamesRemainingPanel.lock();
    for (const kit::DisplayObject* o : {panel.get(), static_cast<const kit::DisplayObject*>(upsize_spr.get())})
        if (o && o->visible() && o->stage()) boxes.push_back(o->getBounds(&space));
    return boxes;
}

std::vector<kit::Rectangle> CGameCtrl::CallShotMarkersIn(const kit::DisplayObject& space) const {
    const DrawTable* table = tableView ? tableView->drawTable.get() : nullptr;
    const CCallShots* calls = table ? table->callShotsCtrl.get() : nullptr;
    if (!calls || !calls->stage()) return {};
    for (const kit::DisplayObject* o = calls; o; o = o->parent())
        if (!o->visible()) return {};
    std::vector<kit::Rectangle> boxes;
    for (const auto& marker : calls->pockets()) {
        // Off the overlay while call shots are not in force at this table.
        if (!marker || marker->parent() != calls) continue;
        const kit::Rectangle reach = marker->Reach();
        if (!reach.isEmpty()) boxes.push_back(kit::boxIn(*marker, reach, space));
    }
    return boxes;
}

std::vector<kit::Rectangle> CGameCtrl::BallsIn(const kit::DisplayObject& space) const {
    const kit::DisplayObject* view = tableView ? tableView->display() : nullptr;
    if (!console || !view) return {};
    const std::vector<Circle> balls = ballsOnTable(ctx_.geometry, *console);
    std::vector<kit::Rectangle> boxes;
    boxes.reserve(balls.size());
    for (const Circle& ball : balls) {
        const kit::Point& c = ball.centre;
        boxes.push_back(kit::boxIn(*view, {c.x - ball.radius, c.y - ball.radius, 2 * ball.radius, 2 * ball.radius}, space));
    }
    // A ball's picture, where it has one on the stage, is larger than the ball and takes its
    // presses: a widget over it takes them first, so what makes way keeps clear of the picture.
    for (std::int32_t i = 0; i < console->ball_count; ++i) {
        const Ball* b = console->ball(i);
        if (!b || !Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE) || Ball::TestFlag(b->m_flags, Ball::Flg_BALL_POTTED)) continue;
        const BallSprite* picture = tableView->spriteOf(*b);
        if (!picture || !picture->spr || !picture->spr->visible() || !picture->spr->stage()) continue;
        boxes.push_back(picture->spr->getBounds(&space));
    }
    return boxes;
}

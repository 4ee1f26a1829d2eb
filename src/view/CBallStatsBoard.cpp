/*
 * Supplies the parts that a row of fading ball pictures is built from. A board loads the atlas,
 * cuts one cell per ball from it, and on refresh passes each ball's on-table flag through a fade
 * list kept by the caller. Presses go to the aiming input through the ball view, which is looked
 * up again at each use because it or its play controller may be absent.
 */
#include "view/CBallStatsBoard.h"
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "view/BallView.h"

#include "kit/Assets.h"
#include "kit/Errors.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "sim/Ball.h"
#include "sim/Console.h"

CBallStatsBoard::CBallStatsBoard(ViewContext& context, DrawTable* owner) : ctx(context), MyApp(owner) {}

CBallStatsBoard::~CBallStatsBoard() = default;

std::shared_ptr<kit::BitmapData> CBallStatsBoard::loadPicture(const std::string& id, int w, int h) {
    // A missing picture must not stop the table: the board shows an empty cell instead.
    if (kit::Assets::exists(id)) {
        try {
            if (auto data = kit::Assets::getBitmapData(id)) return data;
        } catch (const kit::AssetError&) {
        }
    }
    // Reached for an unknown id, an AssetError and a null result alike.
    KIT_TRACE("CBallStatsBoard", "loadPicture", "no picture \"" + id + "\"; an empty one stands in");
    return kit::BitmapData::create(w, h, true, 0x00000000);
}

std::shared_ptr<kit::Bitmap> CBallStatsBoard::cutBall(int cell) const {
    // Cell 3 copies x 192 to 255 of the atlas; without an atlas the picture stays transparent.
    auto data = kit::BitmapData::create(CELL, CELL, true, 0x00000000);
    if (tex && tex->bitmapData())
        data->copyPixels(*tex->bitmapData(), kit::Rectangle{double(CELL * cell), 0, double(CELL), double(CELL)},
                         kit::Point{0, 0}, false);
    return kit::Bitmap::create(data, "auto", true);
}

void CBallStatsBoard::stepFade(std::vector<double>& list, std::size_t index, bool onTable) {
    if (onTable) {
        // Resizing fills any skipped entries with 0, so they read as gone.
        if (list.size() <= index) list.resize(index + 1, 0.0);
        list[index] = 1;
    } else if (index < list.size() && list[index] > 0) {
        // Rounding can leave the last step just off zero, even below it, so readers test > 0 or <=
        // 0 rather than equality.
        list[index] -= FADE_STEP;
    }
}

double CBallStatsBoard::fadeAt(const std::vector<double>& list, std::size_t index) {
    return index < list.size() ? list[index] : 0.0;
}

const Ball* CBallStatsBoard::ballAt(int index) const {
    const Console* console = ctx.play.console();
    return console ? console->ball(index) : nullptr;
}

bool CBallStatsBoard::onTable(const Ball& b) { return (b.m_flags & Flg_BALL_ACTIVE) != 0; }

void CBallStatsBoard::ensureGameType(int type) { ctx.needs.keepRulesOn(type); }

void CBallStatsBoard::OnMouseDown(kit::MouseEvent&) {
    BallView* view = ctx.play.view();
    if (!view || !view->console()) return;
    // Once the second click has set the shot, the board is no part of the aim.
    if (view->CueSelect() == 2) return;
    if (!stage()) return;
    view->MouseCtrlClick(stage()->mouseX(), stage()->mouseY(), false);
}

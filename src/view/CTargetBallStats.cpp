/*
 * Shows a row of ball pictures with a bar under the first one still visible. Pictures and bar are
 * built when the board first reaches the stage, while the fade values advance at every refresh,
 * built or not. UpdateStats steps the fades, then applies them and moves the bar; Resize lays out
 * the same pictures again and returns the bar to its remembered place.
 */
#include "view/CTargetBallStats.h"

#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "sim/Ball.h"

#include <cmath>

CTargetBallStats::CTargetBallStats(ViewContext& ctx, DrawTable* owner, int type, int count, double scale)
    : CBallStatsBoard(ctx, owner), gameType(type), ballCount(count), pictureScale(scale) {
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CTargetBallStats::OnAddedToStage);
}

void CTargetBallStats::OnAddedToStage(kit::Event&) {
    // Removed at once, so that being added to the stage again does not build a second set of
    // pictures.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CTargetBallStats::OnAddedToStage);
    tex = kit::Bitmap::create(loadPicture(ATLAS, CELL * 15, CELL), "auto", true);
    pottedBalls_bmp.clear();
    // ballCount must be at least 1, since drawing the bar reads the first picture.
    for (int i = 0; i < ballCount; ++i) pottedBalls_bmp.push_back(cutBall(i));
    for (auto& pic : pottedBalls_bmp) addChild(pic);
    target_spr = kit::Sprite::create();
    addChild(target_spr);
    target_spr->setVisible(true);
    Resize(ctx.geometry._scaleFactor);
    addEventListener(kit::MouseEvent::MOUSE_DOWN, static_cast<CBallStatsBoard*>(this), &CBallStatsBoard::OnMouseDown);
}

void CTargetBallStats::Resize(double scale) {
    if (!target_spr) return;  // not built yet
    for (std::size_t i = 0; i < pottedBalls_bmp.size(); ++i) {
        auto& pic = pottedBalls_bmp[i];
        pic->setScaleX(pictureScale * scale);
        pic->setScaleY(pictureScale * scale);
        pic->setX(pottedBalls_x + pic->width() * double(i));
        pic->setY(pottedBalls_y);
    }
    // The bar takes its length and place from the pictures, so it comes after them.
    drawTarget();
    placeTarget(targetIndex);
}

void CTargetBallStats::drawTarget() {
    const kit::Bitmap& first = *pottedBalls_bmp.front();
    target_spr->graphics().clear();
    target_spr->graphics().beginFill(0xFFFFFF, 0.7);
    target_spr->graphics().drawRect(0, 0, std::trunc(first.width()), 1);
    target_spr->graphics().endFill();
}

void CTargetBallStats::placeTarget(std::size_t index) {
    targetIndex = index;
    const kit::Bitmap& under = *pottedBalls_bmp[index];
    target_spr->setX(under.x());
    target_spr->setY(under.y() + under.height() + 4 * ctx.geometry.gameScaleY);
}

bool CTargetBallStats::ShowsTheBallsNow() const {
    std::size_t n = 0;
    // Slots go in index order to the balls whose m_colour lies in 1 to ballCount. UpdateStats must
    // use the same test, or a fade would be compared with another ball's state.
    for (int i = 0; i <= ballCount; ++i) {
        const Ball* b = ballAt(i);
        if (b && b->m_colour >= 1 && b->m_colour <= ballCount && !faded(fadeAt(BallsStatus, n++), onTable(*b)))
            return false;
    }
    return true;
}

void CTargetBallStats::UpdateStats() {
    ensureGameType(gameType);
    std::size_t n = 0;
    for (int i = 0; i <= ballCount; ++i) {
        const Ball* b = ballAt(i);
        if (b && b->m_colour >= 1 && b->m_colour <= ballCount) stepFade(BallsStatus, n++, onTable(*b));
    }
    if (!target_spr) return;  // not built yet
    target_spr->setVisible(false);
    bool marked = false;
    for (std::size_t i = 0; i < pottedBalls_bmp.size(); ++i) {
        const double fade = fadeAt(BallsStatus, i);
        pottedBalls_bmp[i]->setAlpha(fade);
        // A ball just potted still counts: at fade 0.5 the bar stays under it at half opacity, and
        // moves to the next visible ball once that fade is no longer above zero.
        if (!marked && fade > 0) {
            placeTarget(i);
            target_spr->setAlpha(fade);
            target_spr->setVisible(true);
            marked = true;
        }
    }
}

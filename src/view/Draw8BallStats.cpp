/*
 * Shows the balls of an 8-ball game as a row of fifteen pictures whose alpha follows whether each
 * ball is still on the table. The constructor only waits for the stage; OnAddedToStage then builds
 * the row once, from the atlas or from flat pictures. UpdateStats rescales the row, moves the fade
 * values one step and writes them to the pictures, dimming one group by the rules in force.
 * ShowsTheBallsNow changes nothing and tells whether those fades have caught up with the table.
 * Both walk the ball slots in the same order, because a fade value is found by counting matching
 * balls.
 */
#include "view/Draw8BallStats.h"

#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "sim/Ball.h"

namespace {

constexpr int PICTURES = 15;
constexpr int EIGHT = 7;          // the 8-ball's picture
constexpr int FIRST_STRIPE = 8;   // stripe j is picture 8 + j
constexpr int FLAT_SIDE = 37;     // the flat ball pictures' side, for a stand-in

} // namespace

Draw8BallStats::Draw8BallStats(ViewContext& context, DrawTable* owner) : CBallStatsBoard(context, owner) {
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &Draw8BallStats::OnAddedToStage);
}

void Draw8BallStats::OnAddedToStage(kit::Event&) {
    // Removed at once, so putting the board back on the stage later does not build a second row.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &Draw8BallStats::OnAddedToStage);
    const double scale = SCALE * ctx.geometry._scaleFactor;
    atlasMode = ctx.sim.view3D && ctx.sim.graphicsTextures;
    pottedBalls_bmp.clear();
    if (atlasMode) {
        tex = kit::Bitmap::create(loadPicture(ATLAS, CELL * PICTURES, CELL), "auto", true);
        for (int i = 0; i < PICTURES; ++i) {
            auto pic = cutBall(i);
            pic->setScaleX(scale);
            pic->setScaleY(scale);
            pottedBalls_bmp.push_back(pic);
        }
        for (int i = 0; i < PICTURES; ++i) {
            auto& pic = pottedBalls_bmp[std::size_t(i)];
            // The step uses the width after scaling, which is why the pictures are scaled in the
            // loop before. Resize later replaces this spacing.
            pic->setX(pottedBalls_x + pic->width() * i * ctx.geometry.gameScaleX);
            pic->setY(pottedBalls_y);
            addChild(pic);
        }
    } else {
        // Flat balls carry no numbers: plain yellow for the spots, plain red for the stripes.
        for (int i = 0; i < PICTURES; ++i) {
            // Indices 0 to 6 get the spot picture, 7 the 8-ball and 8 to 14 the stripe picture.
            const std::string& id = i < EIGHT ? FLAT_SPOT : i == EIGHT ? FLAT_EIGHT : FLAT_STRIPE;
            auto pic = kit::Bitmap::create(loadPicture(id, FLAT_SIDE, FLAT_SIDE));
            pic->setScaleX(scale);
            pic->setScaleY(scale);
            pottedBalls_bmp.push_back(pic);
        }
        for (int i = 0; i < PICTURES; ++i) {
            auto& pic = pottedBalls_bmp[std::size_t(i)];
            pic->setX(pottedBalls_x + pic->width() * i);
            pic->setY(pottedBalls_y);
            addChild(pic);
        }
    }
    addEventListener(kit::MouseEvent::MOUSE_DOWN, static_cast<CBallStatsBoard*>(this), &CBallStatsBoard::OnMouseDown);
}

// Does nothing before the row is built, as the list is still empty, and leaves the vertical place
// alone. At scale 1 a flat picture of side 37 is 12.21 wide, so the pictures stand 11.21 apart.
void Draw8BallStats::Resize(double scale) {
    // Each picture overlaps its neighbour by one pixel once the row is re-laid.
    for (std::size_t i = 0; i < pottedBalls_bmp.size(); ++i) {
        auto& pic = pottedBalls_bmp[i];
        pic->setScaleX(SCALE * scale);
        pic->setScaleY(SCALE * scale);
        pic->setX(pottedBalls_x + (pic->width() - 1) * double(i));
    }
}

bool Draw8BallStats::ShowsTheBallsNow() const {
    std::size_t l = 0, j = 0;
    for (int i = 0; i < 16; ++i) {
        const Ball* b = ballAt(i);
        if (!b) continue;
        const bool on = onTable(*b);
        // The counter advances for each spot met, whatever its state, and an empty slot does not
        // advance it. UpdateStats counts the same way; change one walk and the other reads the
        // wrong fades.
        if (b->m_colour >= 1 && b->m_colour <= 7 && !faded(fadeAt(BallsStatusSpots, l++), on)) return false;
        if (b->m_colour >= 9 && b->m_colour <= 15 && !faded(fadeAt(BallsStatusStripes, j++), on)) return false;
        if (b->m_colour == 8 && !faded(BallsStatus8Ball, on)) return false;
    }
    return true;
}

void Draw8BallStats::UpdateStats() {
    Resize(ctx.geometry._scaleFactor);
    ensureGameType(0);

    std::size_t l = 0, j = 0;
    for (int i = 0; i < 16; ++i) {
        const Ball* b = ballAt(i);
        if (b && b->m_colour >= 1 && b->m_colour <= 7) stepFade(BallsStatusSpots, l++, onTable(*b));
    }
    for (int i = 0; i < 16; ++i) {
        const Ball* b = ballAt(i);
        if (b && b->m_colour >= 9 && b->m_colour <= 15) stepFade(BallsStatusStripes, j++, onTable(*b));
    }
    for (int i = 0; i < 16; ++i) {
        const Ball* b = ballAt(i);
        if (!b || b->m_colour != 8) continue;
        // A ball on the table shows fully at once; one that has left loses one step per refresh
        // until its value is no longer above 0.
        if (onTable(*b))
            BallsStatus8Ball = 1;
        else if (BallsStatus8Ball > 0)
            BallsStatus8Ball -= FADE_STEP;
        break;
    }

    if (pottedBalls_bmp.size() < std::size_t(PICTURES)) return;  // not built yet
    // Set before the rules are read, so the 8-ball is drawn correctly even when there are no
    // 8-ball rules and the groups below are left as they were.
    pottedBalls_bmp[EIGHT]->setAlpha(BallsStatus8Ball);

    const auto now = ctx.needs.rulesNow();
    const auto& rules = now ? now->eightBall : std::nullopt;
    if (!rules) return;
    double spot = 1, stripe = 1;
    // With -1 both factors stay 1. With 1 and player 1 at turn, the stripes are dimmed: a fade of
    // 1 is drawn at 0.3. Another value leaves the alphas untouched.
    if (rules->p1Spots == -1) {
    } else if (rules->p1Spots == 1) {
        (rules->turn1P ? stripe : spot) = DIMMED;
    } else if (rules->p1Spots == 0) {
        (rules->turn1P ? spot : stripe) = DIMMED;
    } else {
        return;
    }
    for (std::size_t i = 0; i < 7; ++i) {
        pottedBalls_bmp[i]->setAlpha(fadeAt(BallsStatusSpots, i) * spot);
        pottedBalls_bmp[FIRST_STRIPE + i]->setAlpha(fadeAt(BallsStatusStripes, i) * stripe);
    }
}

/*
 * Works out which balls' flat pictures can be seen, and which of them show while the 3D view is
 * on. Visible climbs from each ball's sprite through its parents, and VisibleOver3D runs that
 * climb only when View3DOn holds. Nothing here changes the view.
 */
#include "view/BallPictures.h"

#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Sprite.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "view/BallSprite.h"
#include "view/BallView.h"
#include "view/display3D/CRender3D.h"

#include <algorithm>

bool BallPictures::View3DOn(const BallView& view) {
    // The view holds the renderer weakly; the lock keeps it alive through the checks below.
    const auto r = view.renderer.lock();
    return view.ctx.sim.view3D && r && r->bReady && r->stage();
}

std::vector<int> BallPictures::Visible(const BallView& view) {
    std::vector<int> out;
    if (!view.console()) return out;
    const Console& console = *view.console();
    // The smaller of the two counts bounds the index into balls.
    const std::int32_t count = std::min<std::int32_t>(console.ball_count, static_cast<std::int32_t>(console.balls.size()));
    for (std::int32_t i = 0; i < count; ++i) {
        const Ball* b = console.balls[static_cast<std::size_t>(i)].get();
        const BallSprite* s = b ? view.spriteOf(*b) : nullptr;
        if (!s || !s->spr->stage()) continue;
        bool shown = true;
        double alpha = 1;
        for (const kit::DisplayObject* o = s->spr.get(); o && shown; o = o->parent()) {
            shown = o->visible();
            // Alphas multiply up the tree: 0.5 inside a parent of 0.5 counts as 0.25.
            alpha *= o->alpha();
        }
        if (shown && alpha > Ball::kPointerCatcherAlpha) out.push_back(i);
    }
    return out;
}

std::vector<int> BallPictures::VisibleOver3D(const BallView& view) {
    return View3DOn(view) ? Visible(view) : std::vector<int>{};
}

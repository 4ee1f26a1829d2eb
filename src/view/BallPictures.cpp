#include "view/BallPictures.h"

#include "app/Main.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Sprite.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "view/display3D/CRender3D.h"

#include <algorithm>

bool BallPictures::View3DOn(const Console& console) {
    return Main::b3D && console.render3D && console.render3D->bReady && console.render3D->stage();
}

std::vector<int> BallPictures::Visible(const Console& console) {
    std::vector<int> out;
    const std::int32_t count = std::min<std::int32_t>(console.ball_count, static_cast<std::int32_t>(console.balls.size()));
    for (std::int32_t i = 0; i < count; ++i) {
        const Ball* b = console.balls[static_cast<std::size_t>(i)].get();
        if (!b || !b->spr || !b->spr->stage()) continue;
        bool shown = true;
        double alpha = 1;
        for (const kit::DisplayObject* o = b->spr.get(); o && shown; o = o->parent()) {
            shown = o->visible();
            alpha *= o->alpha();
        }
        if (shown && alpha > Ball::kPointerCatcherAlpha) out.push_back(i);
    }
    return out;
}

std::vector<int> BallPictures::VisibleOver3D(const Console& console) {
    return View3DOn(console) ? Visible(console) : std::vector<int>{};
}

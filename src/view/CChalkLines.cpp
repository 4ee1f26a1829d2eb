/*
 * Turns a hard, low stroke into a faint four-cornered streak on the cloth. CreateChalkLine turns
 * away strokes that do not qualify, finds the direction in table units and the corners in pixels,
 * and Create wraps them in a child sprite. The child list is this class's only record of its
 * marks, so emptying it clears them.
 */
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "view/BallView.h"
#include "view/CChalkLines.h"

#include "kit/Stage.h"
#include "kit/Trace.h"
#include "sim/Console.h"
#include "view/CChalkLinesObj.h"

#include <cmath>

namespace {

// (x, y) scaled to unit length; a zero vector stays zero.
void normalise(double& x, double& y) {
    // Without the length test a zero vector would divide to NaN and spoil the corners.
    const double len = std::sqrt(x * x + y * y);
    if (len > 0) {
        x /= len;
        y /= len;
    }
}

bool finite(const CVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

CChalkLines::CChalkLines(ViewContext& context) : ctx(context) { addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CChalkLines::OnMouseDown); }

std::shared_ptr<CChalkLinesObj> CChalkLines::CreateChalkLine(const CVector& aim, const CVector& cueBall,
                                                             const CVector& tip, double power) {
    if (!finite(aim) || !finite(cueBall) || !finite(tip) || !std::isfinite(power)) {
        KIT_TRACE("CChalkLines", "CreateChalkLine", "a strike value is not finite; no chalk mark");
        return nullptr;
    }
    // Only a hard stroke clearly under the centre leaves chalk behind.
    if (!(tip.y < TIP_Y_MAX) || !(power > POWER_MIN)) return nullptr;

    const double s = ctx.geometry._scaleFactor;
    const double d = 2 * s;                    // half the streak's width at the cue ball
    // Power 60 gives 21 + 3 = 24 times the scale factor.
    const double f = (power * 0.35 + 3) * s;   // its length along the shot
    double vx = aim.x - cueBall.x, vy = aim.y - cueBall.y;
    normalise(vx, vy);
    // The shot direction turned by a right angle, for stepping sideways to each edge. When aim and
    // cueBall share x and y, both vectors stay zero and the four corners coincide.
    double wx = vy, wy = -vx;
    normalise(wx, wy);
    const double bx = cueBall.x * ctx.geometry.VPToScreenTableWidth;
    const double by = cueBall.y * ctx.geometry.VPToScreenTableHeight;

    // The corners go round the outline: p1 and p4 lie d either side of the cue ball, p2 and p3 one
    // pixel either side of the far end.
    const CVector p1(bx + d * wx, by + d * wy);
    const CVector p2(bx + wx + f * vx, by + wy + f * vy);
    const CVector p3(bx - wx + f * vx, by - wy + f * vy);
    const CVector p4(bx - d * wx, by - d * wy);
    // The lower the tip, the stronger the mark: -0.3 gives about 0.09, -0.6 about 0.17.
    const double alpha = (-tip.y) * 3.3333333333333335 * 0.08 + 0.01;
    return Create(p1, p2, p3, p4, alpha);
}

std::shared_ptr<CChalkLinesObj> CChalkLines::Create(const CVector& p1, const CVector& p2, const CVector& p3,
                                                    const CVector& p4, double alpha) {
    auto mark = std::make_shared<CChalkLinesObj>(p1, p2, p3, p4, alpha);
    addChild(mark);
    return mark;
}

void CChalkLines::ClearChalkLines() {
    while (numChildren() > 0) removeChildAt(0);
}

void CChalkLines::OnMouseDown(kit::MouseEvent&) {
    BallView* view = ctx.play.view();
    if (!view || !view->console()) return;
    if (view->CueSelect() == 2) return;
    if (!stage()) return;
    view->MouseCtrlStrikeClick(stage()->mouseX(), stage()->mouseY());
}

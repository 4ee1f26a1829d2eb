/*
 * Passes drag requests to the scheduler and paints the graphics of both Sprite and Shape through
 * one shared function, either as a normal drawing or as a mask.
 */
#include "Sprite.h"

#include "DrawContext.h"
#include "Scheduler.h"
#include "Shape.h"

namespace kit {

void Sprite::startDrag(bool lockCenter, const std::optional<Rectangle>& bounds) {
    Scheduler::instance().startDrag(this, lockCenter, bounds);
}

void Sprite::stopDrag() { Scheduler::instance().stopDrag(); }

void Sprite::drawContent(DrawContext& ctx) { drawGraphics(graphics_, ctx); }

void Shape::drawContent(DrawContext& ctx) { drawGraphics(graphics_, ctx); }

void drawGraphics(const Graphics& g, DrawContext& ctx) {
    if (g.empty()) return;
    if (ctx.maskMode) {
        // A mask is its filled area, whatever the fill's alpha.
        cairo_new_path(ctx.cr);
        g.appendFillPath(ctx.cr);
        // Under even-odd, a point inside two overlapping outlines stays unfilled, so one shape
        // within another cuts a hole in the mask.
        cairo_set_fill_rule(ctx.cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(ctx.cr, 0, 0, 0, 1);
        cairo_fill(ctx.cr);
        return;
    }
    g.draw(ctx.cr, ctx.ct);
}

} // namespace kit

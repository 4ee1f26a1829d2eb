// DrawSightLine: the band and the cone, drawn once; updates move, turn and scale them.
#include "aim/DrawSightLine.h"
#include "aim/AimContext.h"
#include "aim/AimWidgets.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"

#include "kit/ColorTransform.h"
#include "kit/Shape.h"
#include "kit/Trace.h"

#include <cmath>

namespace {

// The longest straight run the table view can hold, so a band of this length starting anywhere
// inside it reaches the edge at every angle; the clip cuts off the rest.
double tableDiagonal(const Geometry& g) { return std::sqrt(g._tableWidth * g._tableWidth + g._tableHeight * g._tableHeight); }

} // namespace

DrawSightLine::DrawSightLine(AimContext& context, double angle, std::int32_t colour)
    : ctx(context), m_angle(angle), m_colour(colour) {
    rectangle = kit::Shape::create();
    rectangleError = kit::Shape::create();
    sightLineHeight = BandHeight(ctx.geometry.gameScale);
    magX = tableDiagonal(ctx.geometry);
    magY = 1;
    drawBand(static_cast<std::uint32_t>(colour));
    addChild(rectangle);
    drawCone(static_cast<std::uint32_t>(colour));
    addChild(rectangleError);
    clip_ = kit::Shape::create();
    drawClip();
    addChild(clip_);
    // Updates move the two shapes, not this sprite, so the clip keeps still over the table view
    // while they turn beneath it.
    setMask(clip_);
}

DrawSightLine::~DrawSightLine() = default;

int DrawSightLine::BandHeight(double gameScale) {
    const double h = std::ceil(gameScale * 5);
    // A scale of 1.3 gives 6.5, so 7 pixels; a zero, negative or non-finite scale falls back to 5.
    return std::isfinite(h) && h > 0 ? static_cast<int>(h) : 5;
}

double DrawSightLine::ConeScale(double errorAngle, double length) {
    // One degree over a length of 1000 gives about 0.01746 * 1000 * 0.08 = 1.4, which puts the
    // cone's far edge 3.5 pixels either side.
    return std::tan(errorAngle * DEG2RAD) * length * 0.4 * 0.2;
}

void DrawSightLine::drawBand(std::uint32_t colour) {
    kit::Graphics& g = rectangle->graphics();
    g.clear();
    g.beginFill(colour);
    g.drawRect(0, 0, magX, sightLineHeight);
    g.endFill();
    rectangle->setAlpha(0.7);
    rectangle->setY(-0.5 * sightLineHeight);
}

void DrawSightLine::drawCone(std::uint32_t colour) {
    // With magY at 1 this is 2.5, the half-width that setScaleY later multiplies.
    const double half = magY * 0.5 + 2;
    kit::Graphics& g = rectangleError->graphics();
    g.clear();
    g.beginFill(colour);
    g.moveTo(0, 0);
    g.lineTo(magX, -half);
    g.lineTo(magX, half);
    g.lineTo(0, 0);
    g.endFill();
    rectangleError->setAlpha(0.15);
}

// The table view's own rectangle, in the coordinates the line is drawn in (the view's).
void DrawSightLine::drawClip() {
    kit::Graphics& g = clip_->graphics();
    g.clear();
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, ctx.geometry._tableWidth, ctx.geometry._tableHeight);
    g.endFill();
}

void DrawSightLine::Resize() {
    // Thickness and diagonal come first because the drawing calls read them. drawBand also resets
    // the band's y, so the next update has to place it again.
    sightLineHeight = BandHeight(ctx.geometry.gameScale);
    magX = tableDiagonal(ctx.geometry);
    magY = 1;
    // White shapes: a colour transform set earlier stays on them and still paints the colour.
    drawBand(0xFFFFFF);
    drawCone(0xFFFFFF);
    drawClip();
}

void DrawSightLine::UpdateSightLine(const CVector& pos, double angle, double length, double unused,
                                    std::int32_t colour, bool unusedFlag, double errorAngle, bool unusedFlag2) {
    (void)unused;
    (void)unusedFlag;
    (void)unusedFlag2;
    // Tested before anything is stored, so a rejected update leaves the previous angle, colour and
    // placing whole.
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(angle) || !std::isfinite(length) ||
        !std::isfinite(errorAngle)) {
        KIT_TRACE("DrawSightLine", "UpdateSightLine", "a position or angle that is not a number is ignored");
        return;
    }
    m_angle = angle;
    const double h = sightLineHeight;
    const double a = angle * DEG2RAD;
    // Both shapes are drawn along +x from their origin, so the half turn makes them run opposite
    // to the angle: at 0 degrees they extend left from pos.
    rectangle->setRotation(angle + 180);
    // Rotation turns about the band's corner, so the corner is shifted by half the thickness to
    // keep the middle line on pos. At 0 degrees with thickness 6, y becomes pos.y + 3 and the
    // turned band covers pos.y - 3 to pos.y + 3.
    rectangle->setX(pos.x - std::sin(a) * h * 0.5);
    rectangle->setY(pos.y + std::cos(a) * h * 0.5);
    if (colour != m_colour) {
        m_colour = colour;
        kit::ColorTransform ct;
        ct.setColor(static_cast<std::uint32_t>(colour));
        rectangle->setColorTransform(ct);
        // Set after the transform, so these opacities hold whatever the transform carries.
        rectangle->setAlpha(0.7);
        rectangleError->setColorTransform(ct);
        rectangleError->setAlpha(0.3);
    }
    const double scale = ConeScale(errorAngle, length);
    rectangleError->setRotation(angle + 180);
    // An overflowing product flattens the cone to nothing.
    rectangleError->setScaleY(std::isfinite(scale) ? scale : 0);
    // The cone is symmetric about its tip, so it needs no half-thickness shift.
    rectangleError->setX(pos.x);
    rectangleError->setY(pos.y);
}

/*
 * Draws the simulation's boundary lines, corner points, pockets and cushion-error bands from the
 * console's obstacle course, pocket list and error length. An empty slot stands for a picture not
 * made yet: the getters fill it on first request, the Show functions go through the getters, and
 * Refresh touches filled slots alone. Lines and points have one drawing function with two sources
 * of coordinates, the stored screen values for the first drawing and the course's V2Sx and V2Sy
 * for a refresh.
 */
#include "view/TableDebugPictures.h"

#include "base/Geometry.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "sim/CCushionError.h"
#include "sim/Console.h"

#include <cmath>

// Slot counts are fixed here for the object's life, so the console's course and pockets must be
// filled in beforehand. A console without them gives zero slots, and then Line(0), Point(0) or
// Pocket(0) throws.
TableDebugPictures::TableDebugPictures(const Geometry& geometry, const Console& console)
    : geometry_(geometry), console_(console) {
    const ObstacleCourse* course = console_.m_ObstacleCourse.get();
    lines_.resize(course ? course->obstacleLine.size() : 0);
    points_.resize(course ? course->obstaclePoint.size() : 0);
    pockets_.resize(console_.m_PocketCtrl ? console_.m_PocketCtrl->m_pocket.size() : 0);
}

TableDebugPictures::~TableDebugPictures() = default;

// ---------------------------------------------------------------------------------------------
// The boundary
// ---------------------------------------------------------------------------------------------

kit::Shape& TableDebugPictures::Line(std::size_t i) {
    // at() throws std::out_of_range for an index without a slot, which guards the unchecked
    // indexing that follows. The slot is filled before drawLine, because drawLine draws through
    // it.
    if (!lines_.at(i)) {
        lines_[i] = kit::Shape::create();
        drawLine(i, false);
        lines_[i]->setVisible(false);
    }
    return *lines_[i];
}

void TableDebugPictures::drawLine(std::size_t i, bool atScale) {
    const ObstacleLine& l = console_.m_ObstacleCourse->obstacleLine[i];
    const ObstacleCourse& c = *console_.m_ObstacleCourse;
    kit::Graphics& g = lines_[i]->graphics();
    // Without clearing, a refresh would leave the line at the old scale beside the new one.
    g.clear();
    // Width in device pixels whatever the table scale, so the boundary stays a hairline.
    g.lineStyle(3, 0x990000, 0.25, false, "none", "square");
    if (atScale) {
        g.moveTo(c.V2Sx(l.m_start.x), c.V2Sy(l.m_start.y));
        g.lineTo(c.V2Sx(l.m_end.x), c.V2Sy(l.m_end.y));
    } else {
        g.moveTo(l.m_sx0, l.m_sy0);
        g.lineTo(l.m_sx1, l.m_sy1);
    }
}

kit::Shape& TableDebugPictures::Point(std::size_t i) {
    if (!points_.at(i)) {
        points_[i] = kit::Shape::create();
        drawPoint(i, false);
        points_[i]->setVisible(false);
    }
    return *points_[i];
}

void TableDebugPictures::drawPoint(std::size_t i, bool atScale) {
    const ObstaclePoint& p = console_.m_ObstacleCourse->obstaclePoint[i];
    const ObstacleCourse& c = *console_.m_ObstacleCourse;
    kit::Graphics& g = points_[i]->graphics();
    g.clear();
    g.beginFill(0xFF0000, 1);
    // The radius is 1 in both branches, so a refresh moves the dot but does not enlarge it.
    if (atScale)
        g.drawCircle(c.V2Sx(p.m_start.x), c.V2Sy(p.m_start.y), 1);
    else
        g.drawCircle(p.m_sx, p.m_sy, 1);
    g.endFill();
}

// ---------------------------------------------------------------------------------------------
// The pockets
// ---------------------------------------------------------------------------------------------

kit::Sprite& TableDebugPictures::Pocket(std::size_t i) {
    if (!pockets_.at(i)) {
        // The leading :: is needed because inside this class Pocket names the member function, not
        // the simulation's type.
        const ::Pocket& p = console_.m_PocketCtrl->m_pocket[i];
        auto s = kit::Sprite::create();
        kit::Graphics& g = s->graphics();
        g.beginFill(0xFF9900, 1);
        g.drawCircle(p.m_sx, p.m_sy, p.m_sSuctionRadius);
        g.endFill();
        // The drop disc is painted after the suction disc, so it stays visible where the two
        // overlap.
        g.beginFill(0xFF0000, 1);
        g.drawCircle(p.m_sx, p.m_sy, p.m_sRadius);
        g.endFill();
        s->setAlpha(0.5);
        s->setVisible(false);
        pockets_[i] = s;
    }
    return *pockets_[i];
}

// ---------------------------------------------------------------------------------------------
// The cushion-error bands
// ---------------------------------------------------------------------------------------------

kit::Bitmap& TableDebugPictures::CushionBands() {
    if (!bands_) {
        bands_ = kit::Bitmap::create();
        paintBands();
        bands_->setVisible(false);
    }
    return *bands_;
}

void TableDebugPictures::paintBands() {
    // Without a cushion-error object the length is 0, the four rectangles have no area and the
    // picture stays transparent.
    const double errorLen = console_.cushionError ? console_.cushionError->errorLen : 0;
    // The cloth at the scale in force; a window too small for a pixel still gets a 1 x 1
    // picture rather than none.
    const double cw = geometry_.TABLE_CLOTH_WIDTH, ch = geometry_.TABLE_CLOTH_HEIGHT;
    // The upper bound keeps the cast within int range. A width of 759.6 gives 759; 0.4, 100000 or
    // a value that is not a number gives 1.
    const int w = std::isfinite(cw) && cw >= 1 && cw < 1e5 ? static_cast<int>(cw) : 1;
    const int h = std::isfinite(ch) && ch >= 1 && ch < 1e5 ? static_cast<int>(ch) : 1;
    auto data = kit::BitmapData::create(w, h, true, 0x00000000);
    // Turns the error length from table units into pixels: with w 800, a length of 10 and a table
    // width of 1000, the band is 8 pixels wide.
    const double bw = w * errorLen / console_.config().space.VPTableWidth;
    const double bh = h * errorLen / console_.config().space.VPTableHeight;
    constexpr std::uint32_t kBand = 0x55FF0000;
    data->fillRect(kit::Rectangle(0, 0, bw, h), kBand);
    data->fillRect(kit::Rectangle(0, 0, w, bh), kBand);
    data->fillRect(kit::Rectangle(w - bw, 0, bw, h), kBand);
    data->fillRect(kit::Rectangle(0, h - bh, w, bh), kBand);
    // The replaced picture is disposed of here, so repeated refreshes do not pile up pixel data.
    if (auto old = bands_->bitmapData()) old->dispose();
    bands_->setBitmapData(data);
    bands_->setX(CCushionError::kBandLeft * geometry_._scaleFactor);
    bands_->setY(CCushionError::kBandTop * geometry_._scaleFactor);
}

// ---------------------------------------------------------------------------------------------
// Visibility and scale
// ---------------------------------------------------------------------------------------------

void TableDebugPictures::ShowLines(bool show) {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (show || lines_[i]) Line(i).setVisible(show);
}

void TableDebugPictures::ShowPoints(bool show) {
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (show || points_[i]) Point(i).setVisible(show);
}

void TableDebugPictures::ShowPockets(bool show) {
    for (std::size_t i = 0; i < pockets_.size(); ++i)
        if (show || pockets_[i]) Pocket(i).setVisible(show);
}

void TableDebugPictures::ShowCushionBands(bool show) {
    if (show || bands_) CushionBands().setVisible(show);
}

// The bands need no scale flag: paintBands reads the geometry's current cloth size and scale
// factor each time it runs.
void TableDebugPictures::Refresh() {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i]) drawLine(i, true);
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (points_[i]) drawPoint(i, true);
    if (bands_) paintBands();
}

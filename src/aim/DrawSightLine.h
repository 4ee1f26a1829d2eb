#pragma once
// DrawSightLine: one aiming guide on the table view (TableViewCtrl::drawSightLineCueBall and
// drawSightLineObjectBall): a thin band from a point across the table view, and over it a
// translucent cone whose opening grows with an aim-error angle.
//
// The shapes are drawn once (at construction and on Resize); an update only moves, turns and
// scales them, and builds a colour transform only when the colour changes.
#include "base/CVector.h"
#include "kit/Sprite.h"

#include <cstdint>
#include <memory>

namespace kit {
class Shape;
}

struct AimContext;
class DrawSightLine : public kit::Sprite {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    static constexpr double DEG2RAD = 0.017453292519943295;

    explicit DrawSightLine(AimContext& ctx, double angle = 0, std::int32_t colour = 0xFFFFFF);
    ~DrawSightLine() override;

    double m_angle = 0;  // degrees, the direction of the last update
    CVector p1, p2;      // (0, 0, 0): nothing fills them

    // pos in table-view pixels; length is the screen width (the band always reaches the
    // table view's diagonal); errorAngle in degrees opens the cone.
    void UpdateSightLine(const CVector& pos, double angle = 0, double length = 0, double unused = 0,
                         std::int32_t colour = 0xFFFFFF, bool unusedFlag = false, double errorAngle = 0,
                         bool unusedFlag2 = false);
    void Resize();

    // The cone's vertical scale for an error angle (degrees) and a length: its far end is
    // 2.5 times this wide either side of the line.
    static double ConeScale(double errorAngle, double length);
    // The band's thickness for the program's scale: ceil(5 × scale) whole pixels.
    static int BandHeight(double gameScale);

    kit::Shape& band() { return *rectangle; }
    kit::Shape& cone() { return *rectangleError; }
    std::int32_t colour() const { return m_colour; }
    double coneLength() const { return magX; }
    kit::Shape& clip() { return *clip_; }

private:
    void drawBand(std::uint32_t colour);
    void drawCone(std::uint32_t colour);
    void drawClip();

    std::shared_ptr<kit::Shape> rectangle, rectangleError;
    // Keeps the band and the cone on the table view where the view does not fill the screen.
    std::shared_ptr<kit::Shape> clip_;
    double sightLineHeight = 5;
    std::int32_t m_colour = 0xFFFFFF;
    double magX = 0, magY = 1;
};

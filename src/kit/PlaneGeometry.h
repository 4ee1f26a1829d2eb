#pragma once
// PlaneGeometry: a width × height rectangle about the mesh origin. Without yUp it lies in
// the x-y plane facing −z (toward the default camera); with yUp it lies in the x-z plane
// facing +y, which an unrotated camera sees edge-on. Each corner goes through the mesh
// transform. A one-sided plane seen from behind draws nothing. The picture maps with u
// along +x and v along −y (x-y plane) or +z (x-z plane). Segment counts are stored only.
#include "Geometry.h"

#include <memory>

namespace kit {

class PlaneGeometry : public Geometry {
public:
    explicit PlaneGeometry(double width = 100, double height = 100, int segmentsW = 1, int segmentsH = 1,
                           bool yUp = true, bool doubleSided = false)
        : width_(width), height_(height), segmentsW_(segmentsW), segmentsH_(segmentsH), yUp_(yUp),
          doubleSided_(doubleSided) {}
    static std::shared_ptr<PlaneGeometry> create(double width = 100, double height = 100, int segmentsW = 1,
                                                 int segmentsH = 1, bool yUp = true, bool doubleSided = false) {
        return std::make_shared<PlaneGeometry>(width, height, segmentsW, segmentsH, yUp, doubleSided);
    }

    Kind kind() const override { return Kind::Plane; }
    std::shared_ptr<Geometry> clone() const override { return std::make_shared<PlaneGeometry>(*this); }

    double width() const { return width_; }
    void setWidth(double v) { width_ = v; }
    double height() const { return height_; }
    void setHeight(double v) { height_ = v; }
    int segmentsW() const { return segmentsW_; }
    int segmentsH() const { return segmentsH_; }
    bool yUp() const { return yUp_; }
    void setYUp(bool v) { yUp_ = v; }
    bool doubleSided() const { return doubleSided_; }

private:
    double width_, height_;
    int segmentsW_, segmentsH_;
    bool yUp_, doubleSided_;
};

} // namespace kit

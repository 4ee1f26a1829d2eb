#pragma once
// SphereGeometry: a sphere of a radius about the mesh origin, drawn per pixel as an exact
// sphere. The segment counts are stored and produce no facets. With yUp the poles lie on
// the y axis (the picture's top at +y); without it they lie on the z axis (the top at −z,
// toward the default camera).
#include "Geometry.h"

#include <memory>

namespace kit {

class SphereGeometry : public Geometry {
public:
    explicit SphereGeometry(double radius = 50, int segmentsW = 16, int segmentsH = 12, bool yUp = true)
        : radius_(radius), segmentsW_(segmentsW), segmentsH_(segmentsH), yUp_(yUp) {}
    static std::shared_ptr<SphereGeometry> create(double radius = 50, int segmentsW = 16, int segmentsH = 12,
                                                  bool yUp = true) {
        return std::make_shared<SphereGeometry>(radius, segmentsW, segmentsH, yUp);
    }

    Kind kind() const override { return Kind::Sphere; }
    std::shared_ptr<Geometry> clone() const override { return std::make_shared<SphereGeometry>(*this); }

    double radius() const { return radius_; }
    int segmentsW() const { return segmentsW_; }
    int segmentsH() const { return segmentsH_; }
    bool yUp() const { return yUp_; }
    void setYUp(bool v) { yUp_ = v; }

private:
    double radius_;
    int segmentsW_, segmentsH_;
    bool yUp_;
};

} // namespace kit

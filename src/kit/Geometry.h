#pragma once
// Geometry: the shape a Mesh draws. The kit draws two shapes exactly, with no facets:
// SphereGeometry and PlaneGeometry. Meshes share the geometry they are given; clone() makes
// an independent copy.
#include <memory>

namespace kit {

class Geometry {
public:
    enum class Kind { Sphere, Plane };
    virtual ~Geometry() = default;
    virtual Kind kind() const = 0;
    virtual std::shared_ptr<Geometry> clone() const = 0;
};

} // namespace kit

#pragma once
// DirectionalLight: light travelling along a direction (it shines toward where the vector
// points), with a colour, an ambient part and diffuse and specular strengths. It may be
// added to a scene; what lights a material is the material's light picker.
#include "Geom.h"
#include "Object3D.h"

#include <cstdint>
#include <memory>

namespace kit {

class DirectionalLight : public Object3D {
public:
    DirectionalLight(double dx = 0, double dy = -1, double dz = 1) : direction_(dx, dy, dz) {}
    static std::shared_ptr<DirectionalLight> create(double dx = 0, double dy = -1, double dz = 1) {
        return std::make_shared<DirectionalLight>(dx, dy, dz);
    }

    Vector3D direction() const { return direction_; }
    void setDirection(const Vector3D& d) { direction_ = d; }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t c) { color_ = c & 0xFFFFFF; }
    double ambient() const { return ambient_; }
    void setAmbient(double v) { ambient_ = v; }
    std::uint32_t ambientColor() const { return ambientColor_; }
    void setAmbientColor(std::uint32_t c) { ambientColor_ = c & 0xFFFFFF; }
    double diffuse() const { return diffuse_; }
    double specular() const { return specular_; }
    void setSpecular(double v) { specular_ = v; }

private:
    Vector3D direction_;
    std::uint32_t color_ = 0xFFFFFF;
    double ambient_ = 0;
    std::uint32_t ambientColor_ = 0xFFFFFF;
    double diffuse_ = 1;
    double specular_ = 1;
};

} // namespace kit

#pragma once
// CBallPlate: a flat, unlit, alpha-blended square that a ball sphere carries beside itself:
// the common body of the shadow plate (CShadow) and the reflection plate (CEnvMap), which
// differ only in their picture and default alpha.
//
// A plate does not follow its ball exactly: it is pushed away from a light reference point
// by the ball's distance from that point over the distance factor, so plates drift outward
// as the ball moves away from the reference. The constructor does not add the mesh to the
// scene; the sphere that owns the plate does.
#include "kit/Matrix3D.h"

#include <memory>
#include <string>

namespace kit {
class BitmapTexture;
class Mesh;
class Scene3D;
class TextureMaterial;
} // namespace kit

class CBallPlate {
public:
    static constexpr double kPlateSize = 70;

    virtual ~CBallPlate();
    CBallPlate(const CBallPlate&) = delete;
    CBallPlate& operator=(const CBallPlate&) = delete;

    std::shared_ptr<kit::Mesh> planeMesh;
    std::shared_ptr<kit::TextureMaterial> material;
    std::shared_ptr<kit::BitmapTexture> texture;
    std::shared_ptr<kit::Scene3D> _scene;
    double _DefaultAlpha = 0;
    kit::Matrix3D matIdentity;
    double m_lightRefX = 0, m_lightRefY = 0;
    double m_shadowDistanceFactor = 100;  // never 0: a bad factor falls back to 100 (traced)

    // Moves the plate beside a ball whose centre is at world (x, y); z is the plate's depth.
    // Every move also resets the plate's rotation and scale.
    void UpdatePosition(double x, double y, double z = 0);
    // The material's alpha; the default alpha and the picture stay.
    void Update(double alpha);

protected:
    CBallPlate(const char* className, const std::string& picture, std::shared_ptr<kit::Scene3D> scene,
               double lightRefX, double lightRefY, double distanceFactor, double alpha);
};

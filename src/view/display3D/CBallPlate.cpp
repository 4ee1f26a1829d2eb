#include "CBallPlate.h"

#include "CRender3D.h"
#include "kit/BitmapTexture.h"
#include "kit/Mesh.h"
#include "kit/PlaneGeometry.h"
#include "kit/TextureMaterial.h"
#include "kit/Trace.h"

#include <cmath>

CBallPlate::CBallPlate(const char* className, const std::string& picture, std::shared_ptr<kit::Scene3D> scene,
                       double lightRefX, double lightRefY, double distanceFactor, double alpha)
    : _scene(std::move(scene)), m_lightRefX(lightRefX), m_lightRefY(lightRefY),
      m_shadowDistanceFactor(distanceFactor) {
    // A zero or non-finite factor would throw the plate to infinity; the factor of a single
    // shadow keeps it beside its ball.
    if (!(std::isfinite(m_shadowDistanceFactor) && m_shadowDistanceFactor != 0)) {
        KIT_TRACE(className, className, "distance factor " + std::to_string(distanceFactor) + " replaced by 100");
        m_shadowDistanceFactor = 100;
    }
    // Without its picture a plate samples as transparent: the ball simply has no shadow or
    // highlight, which is better than a blank square.
    texture = kit::BitmapTexture::create(CRender3D::LoadPicture(className, picture));
    material = kit::TextureMaterial::create();
    material->setTexture(texture);
    material->setAlphaBlending(true);
    planeMesh = kit::Mesh::create(kit::PlaneGeometry::create(kPlateSize, kPlateSize, 1, 1, false, true));
    _DefaultAlpha = alpha;
    material->setAlpha(alpha);
    planeMesh->setMaterial(material);
    planeMesh->setTransform(matIdentity);
}

CBallPlate::~CBallPlate() = default;

void CBallPlate::UpdatePosition(double x, double y, double z) {
    planeMesh->setTransform(matIdentity);
    planeMesh->setX((x - m_lightRefX) / m_shadowDistanceFactor + x);
    planeMesh->setY((y - m_lightRefY) / m_shadowDistanceFactor + y);
    planeMesh->setZ(z);
}

void CBallPlate::Update(double alpha) { material->setAlpha(alpha); }

/*
 * Turns a ball's motion on the table into the transform of its mesh and carries its reflection and
 * shadow plates along. Rotations accumulate in one matrix, and a second is rebuilt from it with
 * the position at each move, so a turn becomes visible only at the next UpdateTransform. Plates
 * take their place from the same world x and y as the mesh. Destroy takes the meshes out of the
 * scene, so it belongs before the sphere is dropped.
 */
#include "CSphere.h"

#include "CEnvMap.h"
#include "CShadow.h"
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "kit/Mesh.h"
#include "kit/Scene3D.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

// The fields are in the order of CShadow's last four constructor arguments.
struct PlateSpec {
    double refX, refY, factor, alpha;
};

// Mode 2 lights the table from three lamps in a row; mode 1 from the one above the centre.
constexpr PlateSpec kMode1[] = {{0, 0, 100, 0.2}};
// The outer plates have half the factor and alpha of the centre one. A table may not hold more
// than kMaxShadows entries, because the entry number is also the slot in m_shadow.
constexpr PlateSpec kMode2[] = {{-800, 0, 50, 0.1}, {0, 0, 100, 0.2}, {800, 0, 50, 0.1}};

bool finite(const kit::Vector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The table view's size in pixels: the screen layout's once it exists.
double tableViewWidth(const ViewContext& ctx) {
    const ScreenAim* screen = ctx.play.screenAim();
    return screen ? screen->_tableViewWidth : ctx.geometry._tableWidth;
}
double tableViewHeight(const ViewContext& ctx) {
    const ScreenAim* screen = ctx.play.screenAim();
    return screen ? screen->_tableViewHeight : ctx.geometry._tableHeight;
}

} // namespace

// With a view width of 800 and a scale of 1.5 the offset is 600, so table x 600 lands on world 0
// and table x 0 on -600.
double CSphere::WorldX(const ViewContext& ctx, double tableX) { return tableX - tableViewWidth(ctx) * 0.5 * ctx.geometry.ScreenToVPTableWidth; }
double CSphere::WorldY(const ViewContext& ctx, double tableY) { return -(tableY - tableViewHeight(ctx) * 0.5 * ctx.geometry.ScreenToVPTableHeight); }

CSphere::CSphere(const ViewContext& context, const std::shared_ptr<kit::Mesh>& templateMesh, std::shared_ptr<kit::Scene3D> scene, int idx,
                 int shadowType)
    : ctx(context), m_scene(std::move(scene)) {
    // The scene parameter has already been moved from, so m_scene is used from here on.
    m_env = std::make_unique<CEnvMap>(m_scene, 0, 0, 300, 0.6);
    obj = kit::Mesh::create(templateMesh ? templateMesh->geometry() : nullptr,
                            templateMesh ? templateMesh->material() : nullptr);
    if (m_scene) {
        m_scene->addChild(obj);
        m_scene->addChild(m_env->planeMesh);
    }
    m_idx = idx;
    KIT_TRACE("CSphere", "CSphere", "UpdateShadowsOptions: " + std::to_string(shadowType));
    // Comes after the mesh is made, because new plates copy its position and visibility.
    UpdateShadowsOptions(shadowType);
}

// Defined here, where CShadow and CEnvMap are complete types, as their unique_ptr members require.
CSphere::~CSphere() = default;

void CSphere::InitAdjustOrientation() {
    kit::Scheduler& s = kit::Scheduler::instance();
    m_d3dmtxV.appendRotation(s.random() * 360, kit::Vector3D(1, 0, 0));
    m_d3dmtxV.appendRotation(s.random() * 360, kit::Vector3D(0, 1, 0));
    m_d3dmtxV.appendRotation(s.random() * 360, kit::Vector3D(0, 0, 1));
}

void CSphere::AdjustOrientation(const CVector& p, const CVector& pOld, const CVector& w, double sideSpin,
                                double radius) {
    if (!finite(p) || !finite(pOld) || !finite(w) || !std::isfinite(sideSpin) || !std::isfinite(radius) ||
        radius <= 0) {
        KIT_TRACE("CSphere", "AdjustOrientation", "ball " + std::to_string(m_idx) + ": not a motion, not turned");
        return;
    }
    Forward = CVector(p.x - pOld.x + w.x, -(p.y - pOld.y + w.y), p.z - pOld.z + w.z);
    Mag = Forward.Magnitude();
    // Below this length there is hardly a direction to take an axis from, so the roll is skipped;
    // side spin still applies.
    if (Mag > 0.01) {
        // The ball rolls about the horizontal axis at right angles to its path.
        Right = Forward.Cross(Up);
        RightD3D = kit::Vector3D(Right.x, Right.y, Right.z);
        // A movement of 3 with radius 30 gives 1 radian, about 57.3 degrees.
        Rads = Mag / radius * 10;
        m_d3dmtxV.appendRotation(Rads * 180 / std::numbers::pi, RightD3D);
    }
    // Side spin turns it about the table's vertical, which is the view axis.
    UpD3D = CVector(0, 0, 1);
    Rads = sideSpin * 0.1;
    m_d3dmtxV.appendRotation(Rads * 180 / std::numbers::pi, UpD3D);
}

void CSphere::UpdateTransform(const CVector& p) {
    if (!obj) return;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        KIT_TRACE("CSphere", "UpdateTransform", "ball " + std::to_string(m_idx) + ": no position, not moved");
        return;
    }
    // Rotation goes in before translation so that the ball turns about its own centre; the other
    // order would swing it around the middle of the table.
    m_d3dmtx.identity();
    m_d3dmtx.append(m_d3dmtxV);
    const double x = WorldX(ctx, p.x);
    const double y = WorldY(ctx, p.y);
    m_d3dmtx.appendTranslation(x, y, 0);
    obj->setTransform(m_d3dmtx);
    for (auto& s : m_shadow)
        if (s) s->UpdatePosition(x, y);
    if (m_env) m_env->UpdatePosition(x, y, kEnvDepth);
}

void CSphere::Show(bool visible) {
    if (obj) obj->setVisible(visible);
    for (auto& s : m_shadow)
        if (s) s->planeMesh->setVisible(visible);
    if (m_env) m_env->planeMesh->setVisible(visible);
}

void CSphere::Alpha(double alpha) {
    // While the material is still the template's, this fades every mesh that shares it.
    if (obj && obj->material()) obj->material()->setAlpha(alpha);
    if (m_env) m_env->Update(alpha);
}

void CSphere::removeShadows() {
    for (auto& s : m_shadow) {
        if (!s) continue;
        // The scene was given a shared pointer to the mesh, so the mesh is taken out explicitly
        // before the plate is released.
        if (m_scene) m_scene->removeChild(s->planeMesh.get());
        s.reset();
    }
}

void CSphere::UpdateShadowsOptions(int mode) {
    removeShadows();
    const PlateSpec* plates = nullptr;
    int count = 0;
    if (mode == 1) {
        plates = kMode1;
        count = 1;
    } else if (mode == 2) {
        plates = kMode2;
        count = 3;
    } else if (mode != 0) {
        KIT_TRACE("CSphere", "UpdateShadowsOptions", "shadow mode " + std::to_string(mode) + " unknown: no shadows");
    }
    // Starting from the mesh's present place and visibility lets the mode change in mid-game
    // without plates jumping to the centre or showing under a hidden ball.
    const double x = obj ? obj->x() : 0;
    const double y = obj ? obj->y() : 0;
    const bool hidden = obj && !obj->visible();
    for (int i = 0; i < count; ++i) {
        auto plate = std::make_unique<CShadow>(m_scene, plates[i].refX, plates[i].refY, plates[i].factor,
                                               plates[i].alpha);
        plate->UpdatePosition(x, y);
        if (m_scene) m_scene->addChild(plate->planeMesh);
        if (hidden) plate->planeMesh->setVisible(false);
        m_shadow[static_cast<std::size_t>(i)] = std::move(plate);
    }
}

void CSphere::Destroy(const std::shared_ptr<kit::Scene3D>& scene) {
    KIT_TRACE("CSphere", "Destroy", "Destroy Sphere");
    removeShadows();
    if (m_env && m_scene) m_scene->removeChild(m_env->planeMesh.get());
    if (obj && scene) scene->removeChild(obj.get());
    // With the mesh gone, a later UpdateTransform returns at once.
    obj.reset();
}

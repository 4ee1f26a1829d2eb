#pragma once
// CSphere: one ball in the 3D view: its mesh in the renderer's scene, the orientation it has
// accumulated over the whole game, its reflection plate (always) and zero, one or three
// shadow plates (by the shadow mode).
//
// Owned by CRender3D, one per ball in the slot of the ball's number; the ball (through its
// table view's BallView) drives it every frame: AdjustOrientation turns it by the
// distance rolled and by its side spin, UpdateTransform moves it to the ball's table
// position. The look of the mesh (geometry, texture or colour, lighting) is the renderer's;
// the sphere only changes its alpha.
//
// World axes: origin at the centre of the table view, +x right, +y up (table y is negated),
// +z away from the viewer.
#include "base/CVector.h"
#include "kit/Matrix3D.h"

#include <array>
#include <memory>

namespace kit {
class Mesh;
class Scene3D;
} // namespace kit

class CEnvMap;
class CShadow;

struct ViewContext;

class CSphere {
public:
    // What the program hands the table view.
    const ViewContext& ctx;
    static constexpr int kMaxShadows = 3;
    // Where the reflection plate sits: just in front of a ball of radius 33.2.
    static constexpr double kEnvDepth = -37;

    // Starts with the template's geometry and material (shared until the renderer gives the
    // sphere its own), adds the mesh and the reflection plate to the scene, then the shadow
    // plates of the mode.
    CSphere(const ViewContext& ctx, const std::shared_ptr<kit::Mesh>& templateMesh, std::shared_ptr<kit::Scene3D> scene, int idx,
            int shadowType);
    ~CSphere();
    CSphere(const CSphere&) = delete;
    CSphere& operator=(const CSphere&) = delete;

    std::shared_ptr<kit::Mesh> obj;
    kit::Matrix3D m_d3dmtxV;  // orientation only, accumulated for the sphere's whole life
    kit::Matrix3D m_d3dmtx;   // orientation followed by the position
    int m_idx = 0;
    std::array<std::unique_ptr<CShadow>, kMaxShadows> m_shadow;
    std::shared_ptr<kit::Scene3D> m_scene;
    std::unique_ptr<CEnvMap> m_env;
    CVector Forward;
    double Mag = 0;
    double Rads = 0;
    CVector Right;
    CVector Up{0, 0, 1};
    kit::Vector3D RightD3D;
    CVector UpD3D;

    // Three random turns appended on top of the orientation (a new rack).
    void InitAdjustOrientation();
    // Rolls the ball by its movement since pOld plus w (table units; y grows downward) and
    // spins it about the view axis by sideSpin. A non-finite input turns nothing (traced),
    // so one bad step never poisons the orientation for the rest of the game.
    void AdjustOrientation(const CVector& p, const CVector& pOld, const CVector& w, double sideSpin,
                           double radius);
    // Moves the ball and its plates to table position p, at depth 0 whatever p.z holds.
    void UpdateTransform(const CVector& p);
    void Show(bool visible);
    // Fades the ball and its reflection plate together; the shadows keep their alpha.
    void Alpha(double alpha);
    // Replaces the shadow plates: mode 1 one plate, mode 2 three; any other value none.
    void UpdateShadowsOptions(int mode);
    // Takes the mesh and every plate out of the scene.
    void Destroy(const std::shared_ptr<kit::Scene3D>& scene);

    // The world position of a table point: the centre of the table view is the origin.
    static double WorldX(const ViewContext& ctx, double tableX);
    static double WorldY(const ViewContext& ctx, double tableY);

private:
    void removeShadows();
};

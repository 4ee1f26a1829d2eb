// BallView: the sphere hooks' road to the play controller's 3D renderer.
#include "BallView.h"

#include "Ball.h"
#include "app/Main.h"
#include "view/display3D/CRender3D.h"
#include "view/display3D/CSphere.h"

namespace {

// The radius the sphere's roll is measured against: the ball's own, in table units.
constexpr double kRollRadius = 31.0;

} // namespace

bool BallView::Render3DReady() const {
    auto r = renderer.lock();
    return r && r->bReady;
}

void BallView::CreateSphere(const Ball& b) {
    if (auto r = renderer.lock()) r->CreateBall(b.m_P.x, b.m_P.y, b.m_P.z, b.m_colour);
}

void BallView::ShowSphere(int idx, bool show) {
    if (auto r = renderer.lock())
        if (CSphere* s = r->sphere(idx)) s->Show(show);
}

void BallView::SetSphereAlpha(int idx, double alpha) {
    // Balls set their alpha while the spheres are still being made (or remade after a lost
    // context); a slot without a sphere simply has nothing to fade yet.
    if (auto r = renderer.lock())
        if (r->sphere(idx)) r->SetAlpha(idx, alpha);
}

void BallView::UpdateSphereTransform(int idx, const CVector& position) {
    if (auto r = renderer.lock())
        if (CSphere* s = r->sphere(idx)) s->UpdateTransform(position);
}

void BallView::AdjustSphereOrientation(const Ball& b) {
    if (auto r = renderer.lock())
        if (CSphere* s = r->sphere(b.m_idx)) s->AdjustOrientation(b.m_P, b.m_POld, b.m_W, b.m_wSide, kRollRadius);
}

void BallView::InitAdjustOrientation() {
    auto r = renderer.lock();
    if (!r) return;
    for (int i = 0; i < CRender3D::MAX_OBJECTS; ++i)
        if (CSphere* s = r->sphere(i)) s->InitAdjustOrientation();
    r->RenderFirstFrames();
}

void BallView::RefreshSpheres() {
    auto r = renderer.lock();
    if (!r) return;
    r->UpdateBalls();
    r->SetAntiAlias(Main::g_antiAlias > 0);
    r->SetDetail(Main::g_graphicsDetail, Main::g_graphicsTextures);
}

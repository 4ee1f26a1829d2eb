// The ball sphere and its plates on their own: how a sphere turns as its ball rolls and
// spins, where it and its shadow and reflection plates stand, the shadow modes, fading and
// removal, and what a bad value does (a trace line, nothing moved).
#include "support/table_view_contexts.h"
#include "ShellFixture.h"
#include "TraceCapture.h"

#include "base/Geometry.h"
#include "kit/Mesh.h"
#include "kit/Scene3D.h"
#include "kit/Scheduler.h"
#include "kit/SphereGeometry.h"
#include "kit/TextureMaterial.h"
#include "view/display3D/CEnvMap.h"
#include "view/display3D/CShadow.h"
#include "view/display3D/CSphere.h"
#include "view/ViewContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kEps = 1e-9;

class R3dSphereTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShellFixture::resetProgramState();
        // The table view of the 950x700 layout: 760 by 414 pixels at scale 1.
        ctx().geometry._tableWidth = 760;
        ctx().geometry._tableHeight = 414;
        tmpl = kit::Mesh::create(kit::SphereGeometry::create(36.2, 10, 10), kit::TextureMaterial::create());
    }
    void TearDown() override { ShellFixture::resetProgramState(); }

    // What the spheres are handed: the program's geometry and display options.
    static ViewContext& ctx() { return testViewContexts().view; }

    std::unique_ptr<CSphere> make(int shadowType = 0) {
        auto s = std::make_unique<CSphere>(ctx(), tmpl, scene, 3, shadowType);
        // Each sphere gets its own material from the renderer; the fades below need one.
        s->obj->setMaterial(kit::TextureMaterial::create());
        return s;
    }
    // The table point whose world position is (wx, wy).
    static CVector tableAt(double wx, double wy) {
        const Geometry& g = ctx().geometry;
        return CVector(wx + 760 * 0.5 * g.ScreenToVPTableWidth, -wy + 414 * 0.5 * g.ScreenToVPTableHeight, 0);
    }
    // Where a point of the ball's surface, given as it faced at the start, is now.
    static kit::Vector3D turned(const CSphere& s, kit::Vector3D v) { return s.m_d3dmtxV.deltaTransformVector(v); }

    TraceCapture traces;
    std::shared_ptr<kit::Scene3D> scene = kit::Scene3D::create();
    std::shared_ptr<kit::Mesh> tmpl;
};

void expectNear(const kit::Vector3D& got, const kit::Vector3D& want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.z, want.z, kEps);
}

// ---------------------------------------------------------------------------------------------
// Rolling and spinning

TEST_F(R3dSphereTest, ARollTurnsTheFaceTowardTheViewerTheWayTheBallMoves) {
    // The face toward the viewer is (0, 0, -1). With radius 31 a movement of 3.1 table units
    // turns the ball by one radian; table y grows down the screen, world y up it.
    const double s1 = std::sin(1.0), c1 = std::cos(1.0);
    struct Case {
        const char* name;
        CVector p, w;
        double sideSpin;
        kit::Vector3D front;   // where the face toward the viewer went
        kit::Vector3D right;   // where the point at +x went
    };
    const Case cases[] = {
        {"along +x: the front moves right", {3.1, 0, 0}, {}, 0, {s1, 0, -c1}, {c1, 0, s1}},
        {"along -x: the front moves left", {-3.1, 0, 0}, {}, 0, {-s1, 0, -c1}, {c1, 0, -s1}},
        {"along +y (down the screen): the front moves down", {0, 3.1, 0}, {}, 0, {0, -s1, -c1}, {1, 0, 0}},
        {"the spin vector adds to the movement", {1.55, 0, 0}, {1.55, 0, 0}, 0, {s1, 0, -c1}, {c1, 0, s1}},
        {"a movement of 0.01 does not roll", {0.01, 0, 0}, {}, 0, {0, 0, -1}, {1, 0, 0}},
        {"at rest nothing turns", {}, {}, 0, {0, 0, -1}, {1, 0, 0}},
        {"side spin turns about the view axis", {}, {}, 10, {0, 0, -1}, {c1, s1, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = make();
        s->AdjustOrientation(k.p, CVector(), k.w, k.sideSpin, 31);
        expectNear(turned(*s, {0, 0, -1}), k.front);
        expectNear(turned(*s, {1, 0, 0}), k.right);
    }
}

TEST_F(R3dSphereTest, RollsComposeInTheOrderTheyHappen) {
    // A roll along x, then one along y: each appended after what the ball already holds.
    auto s = make();
    s->AdjustOrientation(CVector(3.1, 0, 0), CVector(), CVector(), 0, 31);
    s->AdjustOrientation(CVector(3.1, 3.1, 0), CVector(3.1, 0, 0), CVector(), 0, 31);
    kit::Matrix3D want;
    want.appendRotation(180 / std::numbers::pi, kit::Vector3D(0, -1, 0));
    want.appendRotation(180 / std::numbers::pi, kit::Vector3D(-1, 0, 0));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(s->m_d3dmtxV.at(r, c), want.at(r, c), kEps) << r << "," << c;

    // The other order ends elsewhere: the orientation is a history, not a position.
    auto t = make();
    t->AdjustOrientation(CVector(0, 3.1, 0), CVector(), CVector(), 0, 31);
    t->AdjustOrientation(CVector(3.1, 3.1, 0), CVector(0, 3.1, 0), CVector(), 0, 31);
    const kit::Vector3D a = turned(*s, {0, 0, -1}), b = turned(*t, {0, 0, -1});
    EXPECT_GT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 0.1);

    // A ball that rolls on keeps turning: two steps of 3.1 are two radians.
    auto u = make();
    u->AdjustOrientation(CVector(3.1, 0, 0), CVector(), CVector(), 0, 31);
    u->AdjustOrientation(CVector(6.2, 0, 0), CVector(3.1, 0, 0), CVector(), 0, 31);
    expectNear(turned(*u, {0, 0, -1}), {std::sin(2.0), 0, -std::cos(2.0)});
}

TEST_F(R3dSphereTest, ARackTurnsEveryBallAtRandomOnTopOfItsOrientation) {
    kit::Scheduler::instance().setRandomSource([] { return 0.25; });  // 90 degrees each
    auto s = make();
    s->InitAdjustOrientation();
    // (1, 0, 0) about x stays, about y goes to (0, 0, -1), about z stays at (0, 0, -1).
    expectNear(turned(*s, {1, 0, 0}), {0, 0, -1});
    s->InitAdjustOrientation();  // not reset first: another quarter turn of each
    EXPECT_GT(std::fabs(turned(*s, {1, 0, 0}).z + 1), 0.5);
}

TEST_F(R3dSphereTest, AMotionThatIsNotANumberTurnsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        CVector p;
        double sideSpin, radius;
    };
    const Case cases[] = {
        {"position NaN", {nan, 0, 0}, 0, 31},
        {"position infinite", {inf, 0, 0}, 0, 31},
        {"side spin NaN", {3.1, 0, 0}, nan, 31},
        {"radius 0", {3.1, 0, 0}, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = make();
        s->AdjustOrientation(CVector(3.1, 0, 0), CVector(), CVector(), 0, 31);
        const kit::Matrix3D before = s->m_d3dmtxV;
        traces.lines.clear();
        s->AdjustOrientation(k.p, CVector(), CVector(), k.sideSpin, k.radius);
        EXPECT_EQ(s->m_d3dmtxV, before);
        EXPECT_TRUE(traces.contains("not turned"));
        // The ball goes on turning normally afterwards.
        s->AdjustOrientation(CVector(3.1, 0, 0), CVector(), CVector(), 0, 31);
        EXPECT_NE(s->m_d3dmtxV, before);
    }
}

// ---------------------------------------------------------------------------------------------
// Placing the ball and its plates

TEST_F(R3dSphereTest, TheBallStandsOnTheTableWithItsOrientation) {
    auto s = make();
    s->AdjustOrientation(CVector(3.1, 0, 0), CVector(), CVector(), 0, 31);
    CVector p = tableAt(250, -120);
    p.z = 55;  // the table is flat: depth is always 0
    s->UpdateTransform(p);
    const kit::Matrix3D m = s->obj->transform();
    expectNear(m.position(), {250, -120, 0});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.at(r, c), s->m_d3dmtxV.at(r, c), kEps);

    // The centre of the table view is the world's origin.
    const Geometry& g = ctx().geometry;
    s->UpdateTransform(CVector(380 * g.ScreenToVPTableWidth, 207 * g.ScreenToVPTableHeight, 0));
    expectNear(s->obj->transform().position(), {0, 0, 0});

    // A position that is not a number leaves the ball where it was.
    traces.lines.clear();
    s->UpdateTransform(CVector(std::numeric_limits<double>::quiet_NaN(), 0, 0));
    expectNear(s->obj->transform().position(), {0, 0, 0});
    EXPECT_TRUE(traces.contains("not moved"));
}

TEST_F(R3dSphereTest, PlatesDriftAwayFromTheirLightReference) {
    struct Case {
        const char* name;
        int mode;
        double wx, wy;
        std::vector<kit::Vector3D> shadows;
        kit::Vector3D env;
    };
    const Case cases[] = {
        {"three lamps, ball right of centre", 2, 1000, 0, {{1036, 0, 0}, {1010, 0, 0}, {1004, 0, 0}},
         {1000 + 1000.0 / 300, 0, -37}},
        {"one lamp", 1, -600, 300, {{-606, 303, 0}}, {-602, 301, -37}},
        {"at the reference point the plate is centred", 1, 0, 0, {{0, 0, 0}}, {0, 0, -37}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = make(k.mode);
        s->UpdateTransform(tableAt(k.wx, k.wy));
        for (std::size_t i = 0; i < k.shadows.size(); ++i) {
            ASSERT_NE(s->m_shadow[i], nullptr) << i;
            expectNear(s->m_shadow[i]->planeMesh->transform().position(), k.shadows[i]);
        }
        expectNear(s->m_env->planeMesh->transform().position(), k.env);
    }
}

TEST_F(R3dSphereTest, EveryMoveResetsAPlatesTurnAndScale) {
    CShadow plate(scene);
    kit::Matrix3D skewed;
    skewed.appendRotation(30, kit::Vector3D(0, 0, 1));
    skewed.appendScale(2, 2, 2);
    plate.planeMesh->setTransform(skewed);
    plate.UpdatePosition(10, 20, 5);
    kit::Matrix3D want;
    want.appendTranslation(10 + 10.0 / 100, 20 + 20.0 / 100, 5);
    EXPECT_EQ(plate.planeMesh->transform(), want);

    // Update changes the alpha only.
    plate.Update(0.7);
    EXPECT_DOUBLE_EQ(plate.material->alpha(), 0.7);
    EXPECT_DOUBLE_EQ(plate._DefaultAlpha, 0.2);
    EXPECT_EQ(plate.planeMesh->transform(), want);

    // A factor of zero would throw the plate off to infinity.
    CEnvMap bad(scene, 0, 0, 0, 0.5);
    EXPECT_TRUE(traces.contains("distance factor"));
    bad.UpdatePosition(300, 300);
    EXPECT_TRUE(bad.planeMesh->transform().isFinite());
}

// ---------------------------------------------------------------------------------------------
// Shadow modes, showing, fading, removal

TEST_F(R3dSphereTest, TheShadowModeDecidesThePlates) {
    struct Case {
        int mode;
        int plates;
        bool traced;
    };
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 3, false}, {3, 0, true}, {-1, 0, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        auto s = make(2);  // starts with three plates; the change must take them all away
        traces.lines.clear();
        s->UpdateShadowsOptions(k.mode);
        int present = 0;
        for (const auto& p : s->m_shadow) present += p != nullptr;
        EXPECT_EQ(present, k.plates);
        // The ball, its reflection and exactly the new shadows are in the scene.
        EXPECT_EQ(scene->numChildren(), static_cast<std::size_t>(2 + k.plates));
        EXPECT_EQ(traces.contains("shadow mode"), k.traced);
        s->Destroy(scene);
    }
}

TEST_F(R3dSphereTest, AHiddenBallsNewShadowsStayHidden) {
    auto s = make(1);
    s->Show(false);
    s->UpdateShadowsOptions(2);
    for (const auto& p : s->m_shadow) EXPECT_FALSE(p->planeMesh->visible());
    s->Show(true);
    EXPECT_TRUE(s->obj->visible());
    EXPECT_TRUE(s->m_env->planeMesh->visible());
    for (const auto& p : s->m_shadow) EXPECT_TRUE(p->planeMesh->visible());
}

TEST_F(R3dSphereTest, AFadeTakesTheBallAndItsReflectionButNotItsShadows) {
    auto s = make(2);
    s->Alpha(0.3);
    EXPECT_DOUBLE_EQ(s->obj->material()->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(s->m_env->material->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(s->m_shadow[0]->material->alpha(), 0.1);
    EXPECT_DOUBLE_EQ(s->m_shadow[1]->material->alpha(), 0.2);
}

TEST_F(R3dSphereTest, RemovalEmptiesTheSceneAndLaterCallsAreHarmless) {
    auto s = make(2);
    ASSERT_EQ(scene->numChildren(), 5u);
    s->Destroy(scene);
    EXPECT_EQ(scene->numChildren(), 0u);
    EXPECT_TRUE(traces.contains("Destroy Sphere"));
    s->UpdateTransform(CVector(1, 2, 0));
    s->Show(true);
    s->Alpha(0.5);
    EXPECT_EQ(s->obj, nullptr);
}

} // namespace

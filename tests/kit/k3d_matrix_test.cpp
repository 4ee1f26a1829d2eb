// Matrix3D: the order of appended operations, Rodrigues rotations, inversion, and the ball
// roll the game relies on (a roll along +x turns about (0, −1, 0) and moves the front
// texel to the right, on the screen too).
#include "kit/Matrix3D.h"
#include "kit/OrthographicLens.h"
#include "support/k3d_fixture.h"

#include <cmath>

using namespace kit;
using k3dtest::View3DTest;

namespace {

void expectVec(const Vector3D& v, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

} // namespace

class Matrix3DTest : public kit::test::CoreTest {};

TEST_F(Matrix3DTest, AppendedOperationsApplyAfterWhatTheMatrixHolds) {
    struct Case {
        const char* name;
        void (*build)(Matrix3D&);
        Vector3D in, out;
    };
    const Case cases[] = {
        {"rotate then move", [](Matrix3D& m) { m.appendRotation(90, {0, 0, 1}); m.appendTranslation(10, 0, 0); },
         {1, 0, 0}, {10, 1, 0}},
        {"move then rotate", [](Matrix3D& m) { m.appendTranslation(10, 0, 0); m.appendRotation(90, {0, 0, 1}); },
         {1, 0, 0}, {0, 11, 0}},
        {"scale then move", [](Matrix3D& m) { m.appendScale(2, 3, 4); m.appendTranslation(1, 1, 1); },
         {1, 1, 1}, {3, 4, 5}},
        {"move then scale", [](Matrix3D& m) { m.appendTranslation(1, 1, 1); m.appendScale(2, 3, 4); },
         {1, 1, 1}, {4, 6, 8}},
        {"append a whole matrix", [](Matrix3D& m) {
             Matrix3D t;
             t.appendTranslation(0, 5, 0);
             m.appendRotation(180, {0, 1, 0});
             m.append(t);
         }, {1, 0, 0}, {-1, 5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix3D m;
        c.build(m);
        Vector3D r = m.transformVector(c.in);
        expectVec(r, c.out.x, c.out.y, c.out.z);
    }
}

TEST_F(Matrix3DTest, RotationFollowsRodriguesAboutTheNormalisedAxis) {
    Matrix3D m;
    m.appendRotation(120, {5, 5, 5});  // a third of a turn about the diagonal cycles the axes
    expectVec(m.transformVector({1, 0, 0}), 0, 1, 0);
    expectVec(m.transformVector({0, 1, 0}), 0, 0, 1);
    expectVec(m.transformVector({2, 2, 2}), 2, 2, 2);  // the axis stays

    // Positive degrees about +z turn +x toward +y (k×v with k = z).
    Matrix3D z;
    z.appendRotation(30, {0, 0, 0.5});
    expectVec(z.transformVector({1, 0, 0}), std::cos(M_PI / 6), std::sin(M_PI / 6), 0);
}

TEST_F(Matrix3DTest, TheBallRollAlongPlusXMovesTheFrontTexelRight) {
    // The game's roll axis for a movement along +x is Forward × (0, 0, 1) = (0, −dx, 0).
    Vector3D forward(3.1, 0, 0), up(0, 0, 1);
    Vector3D axis = forward.crossProduct(up);
    expectVec(axis, 0, -3.1, 0);
    Matrix3D m;
    m.appendRotation(20, axis);
    Vector3D front = m.transformVector({0, 0, -1});  // the point nearest the viewer
    EXPECT_GT(front.x, 0.3);
    EXPECT_NEAR(front.y, 0, 1e-12);
}

TEST_F(Matrix3DTest, InvertCloneCopyAndBadAxes) {
    Matrix3D m;
    m.appendScale(2, 2, 2);
    m.appendRotation(33, {1, 2, 3});
    m.appendTranslation(4, -5, 6);
    Matrix3D inv = m.clone();
    ASSERT_TRUE(inv.invert());
    expectVec(inv.transformVector(m.transformVector({7, 8, 9})), 7, 8, 9, 1e-9);
    expectVec(m.position(), 4, -5, 6);

    Matrix3D copy;
    copy.copyFrom(m);
    copy.appendTranslation(1, 0, 0);
    EXPECT_EQ(m.position().x, 4);  // copies do not alias

    Matrix3D singular;
    singular.appendScale(0, 1, 1);
    Matrix3D before = singular;
    EXPECT_FALSE(singular.invert());
    EXPECT_EQ(singular, before);

    kit::test::TraceRecorder trace;
    Matrix3D still;
    still.appendRotation(45, {0, 0, 0});
    still.appendRotation(45, {NAN, 0, 1});
    EXPECT_EQ(still, Matrix3D());
    EXPECT_TRUE(trace.contains("axis"));
}

// The same roll seen through the renderer: a dot painted at the picture's centre faces the
// viewer at identity, and after the roll it sits right of the ball's centre, not above or
// below it.
TEST_F(View3DTest, TheRolledBallShowsItsFrontMarkToTheRight) {
    auto pic = k3dtest::solid(64, 32, 0xFFFFFFFF);
    pic->fillRect({30, 14, 4, 4}, 0xFFFF0000);
    auto ball = k3dtest::sphere(60, 0, 0, 0, k3dtest::pictureMaterial(pic));
    view->scene()->addChild(ball);

    auto redColumns = [&] {
        double sum = 0, n = 0, rowSum = 0;
        for (int y = 40; y < 160; ++y)
            for (int x = 40; x < 160; ++x) {
                std::uint32_t p = px(x, y);
                if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80) { sum += x; rowSum += y; ++n; }
            }
        return std::pair<double, double>{n ? sum / n : -1, n ? rowSum / n : -1};
    };
    view->render();
    auto [x0, y0] = redColumns();
    EXPECT_NEAR(x0, 100, 1.5);
    EXPECT_NEAR(y0, 100, 1.5);

    Matrix3D m;
    m.appendRotation(25, Vector3D(1, 0, 0).crossProduct({0, 0, 1}));
    ball->setTransform(m);
    view->render();
    auto [x1, y1] = redColumns();
    EXPECT_GT(x1, x0 + 15);  // 60·sin 25° ≈ 25 px
    EXPECT_NEAR(y1, y0, 1.5);
}

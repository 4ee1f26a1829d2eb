// CVector: the products in their fixed order, the scratch fields they leave, and rotation.
#include "base/CVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectComponents(const kit::Vector3D& v, double x, double y, double z) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

} // namespace

TEST(CVectorTest, StartsAtZeroWithAFreshResultVector) {
    CVector v;
    expectComponents(v, 0, 0, 0);
    EXPECT_EQ(v.w, 0);
    expectComponents(v.R, 0, 0, 0);
    CVector p(1.5, -2);
    expectComponents(p, 1.5, -2, 0);
}

TEST(CVectorTest, MagnitudeLeavesItsPartialSums) {
    CVector v(3, 4, 0);
    EXPECT_EQ(v.Magnitude(), 5);
    EXPECT_EQ(v.f1, 5);
    EXPECT_EQ(v.f2, 16);
    EXPECT_EQ(v.f3, 0);
    EXPECT_EQ(v.Magnitude2(), 25);
    EXPECT_EQ(v.f1, 25);
}

TEST(CVectorTest, CrossFillsResultAndScratchAndLeavesOperands) {
    CVector a(1, 0, 0), b(0, 1, 0);
    const CVector c = a.Cross(b);
    expectComponents(c, 0, 0, 1);
    expectComponents(a.R, 0, 0, 1);
    EXPECT_EQ(a.fz, 1);
    EXPECT_EQ(a.f5, 1);  // x·vy
    expectComponents(a, 1, 0, 0);
    expectComponents(b, 0, 1, 0);

    // A general case against the textbook formula (the order of the two products cannot
    // change a single difference).
    CVector p(0.1, 2.7, -3.3), q(-4.2, 0.5, 1.9);
    const CVector r = p.Cross(q);
    expectComponents(r, 2.7 * 1.9 - (-3.3) * 0.5, (-3.3) * (-4.2) - 0.1 * 1.9, 0.1 * 0.5 - 2.7 * (-4.2));
}

TEST(CVectorTest, CrossOfParallelVectorsHasANegativeZeroInY) {
    CVector a(1, 0, 0);
    const CVector c = a.Cross(CVector(1, 0, 0));
    expectComponents(c, 0, 0, 0);
    EXPECT_FALSE(std::signbit(c.x));
    EXPECT_TRUE(std::signbit(c.y));
    EXPECT_FALSE(std::signbit(c.z));
}

TEST(CVectorTest, DotAddsTheFirstTwoProductsBeforeTheThird) {
    // 1 + 1e16 rounds to 1e16, so the left-to-right sum is 0; summing the last two first
    // would give 1.
    CVector a(1, 1e16, -1e16);
    EXPECT_EQ(a.Dot(CVector(1, 1, 1)), 0);
    EXPECT_EQ(a.f1, 0);
    EXPECT_EQ(a.f2, 1e16);
    EXPECT_EQ(a.f3, -1e16);
}

TEST(CVectorTest, RotateXYTurnsTheAxesAndKeepsZ) {
    const double a = 0.3;
    CVector ex(1, 0, 5);
    expectComponents(ex.RotateXY(a), std::cos(a), -std::sin(a), 5);
    expectComponents(ex.R, std::cos(a), -std::sin(a), 5);
    expectComponents(ex, 1, 0, 5);

    CVector ey(0, 1, -2);
    expectComponents(ey.RotateXY(a), std::sin(a), std::cos(a), -2);
    EXPECT_EQ(ey.f1, 0);            // s·x
    EXPECT_EQ(ey.f2, std::cos(a));  // c·y

    CVector v(0.25, -7.5, 3);
    expectComponents(v.RotateXY(0), 0.25, -7.5, 3);
}

TEST(CVectorTest, NormalizeReturnsTheOldLengthAndSparesAZeroVector) {
    CVector v(0, 3, 4);
    EXPECT_EQ(v.normalize(), 5);
    expectComponents(v, 0, 0.6, 0.8);
    CVector zero;
    EXPECT_EQ(zero.normalize(), 0);
    expectComponents(zero, 0, 0, 0);
}

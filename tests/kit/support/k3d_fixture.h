#pragma once
// Test support for the 3D subset: a small view with a known projection (one world unit per
// pixel), pictures of plain colours and quadrants, meshes in one line, and colour checks.
#include "kit/BitmapData.h"
#include "kit/BitmapTexture.h"
#include "kit/Mesh.h"
#include "kit/PlaneGeometry.h"
#include "kit/SphereGeometry.h"
#include "kit/TextureMaterial.h"
#include "kit/View3D.h"
#include "support/core_fixture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace k3dtest {

// ARGB pictures.
std::shared_ptr<kit::BitmapData> solid(int w, int h, std::uint32_t argb);
// Top-left red, top-right green, bottom-left blue, bottom-right yellow (opaque).
std::shared_ptr<kit::BitmapData> quadrants(int w, int h);

std::shared_ptr<kit::Mesh> sphere(double r, double x, double y, double z, std::shared_ptr<kit::TextureMaterial> m);
std::shared_ptr<kit::Mesh> plate(double side, double x, double y, double z, std::shared_ptr<kit::TextureMaterial> m);
std::shared_ptr<kit::TextureMaterial> colourMaterial(std::uint32_t rgb, double alpha = 1);
std::shared_ptr<kit::TextureMaterial> pictureMaterial(std::shared_ptr<kit::BitmapData> d, double alpha = 1);

// |each channel difference| ≤ tol, with a readable failure message.
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tol = 1);

// A 200×200 view, lens height 200 (k = 1), camera at its default (0, 0, −1000): world (X, Y)
// lands at pixel (100 + X, 100 − Y).
class View3DTest : public kit::test::CoreTest {
protected:
    void SetUp() override;
    std::uint32_t px(int x, int y) const { return view->picturePixel(x, y); }
    std::shared_ptr<kit::View3D> view;
};

} // namespace k3dtest

/*
 * Assembles small 3D scenes whose pixels can be predicted, and compares the resulting colours with
 * a tolerance. Bitmaps become materials, materials go onto spheres or plates, and the meshes are
 * placed by their coordinates. The fixture supplies a view whose orthographic lens matches its
 * pixel height, so tests can work out where a mesh appears.
 */
#include "k3d_fixture.h"

#include "kit/OrthographicLens.h"

#include <cstdio>
#include <cstdlib>

namespace k3dtest {

std::shared_ptr<kit::BitmapData> solid(int w, int h, std::uint32_t argb) { return kit::BitmapData::create(w, h, true, argb); }

std::shared_ptr<kit::BitmapData> quadrants(int w, int h) {
    auto d = kit::BitmapData::create(w, h, false, 0xFF000000);
    // Halves are computed as doubles, so an odd size is not cut by integer division: a width of 5
    // splits at 2.5. At 8×8 the green area starts at x = 4.
    d->fillRect({0, 0, w / 2.0, h / 2.0}, 0xFFFF0000);
    d->fillRect({w / 2.0, 0, w / 2.0, h / 2.0}, 0xFF00FF00);
    d->fillRect({0, h / 2.0, w / 2.0, h / 2.0}, 0xFF0000FF);
    d->fillRect({w / 2.0, h / 2.0, w / 2.0, h / 2.0}, 0xFFFFFF00);
    return d;
}

std::shared_ptr<kit::Mesh> sphere(double r, double x, double y, double z, std::shared_ptr<kit::TextureMaterial> m) {
    auto mesh = kit::Mesh::create(kit::SphereGeometry::create(r, 10, 10, true), std::move(m));
    mesh->setX(x);
    mesh->setY(y);
    mesh->setZ(z);
    return mesh;
}

std::shared_ptr<kit::Mesh> plate(double side, double x, double y, double z, std::shared_ptr<kit::TextureMaterial> m) {
    auto mesh = kit::Mesh::create(kit::PlaneGeometry::create(side, side, 1, 1, false, true), std::move(m));
    mesh->setX(x);
    mesh->setY(y);
    mesh->setZ(z);
    return mesh;
}

std::shared_ptr<kit::TextureMaterial> colourMaterial(std::uint32_t rgb, double alpha) {
    auto m = kit::TextureMaterial::create();
    m->setColor(rgb);
    m->setAlpha(alpha);
    return m;
}

std::shared_ptr<kit::TextureMaterial> pictureMaterial(std::shared_ptr<kit::BitmapData> d, double alpha) {
    auto m = kit::TextureMaterial::create(kit::BitmapTexture::create(std::move(d)));
    m->setAlpha(alpha);
    return m;
}

::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tol) {
    // The loop covers all four bytes, alpha included. With tol 1, 0xFF818080 matches 0xFF808080
    // but 0xFF828080 does not.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tol) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "0x%08X is not within %d of 0x%08X", actual, tol, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

void View3DTest::SetUp() {
    // The base class resets the scheduler, which has to happen before the view is created.
    CoreTest::SetUp();
    view = kit::View3D::create();
    view->setWidth(200);
    view->setHeight(200);
    // The lens height must equal the view height to keep one unit per pixel: world (30, 20) then
    // lands at pixel (130, 80).
    view->camera()->setLens(kit::OrthographicLens::create(200));
}

} // namespace k3dtest

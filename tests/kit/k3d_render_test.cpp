// The sphere rasterizer through View3D::render(): projection, sphere and plane mapping,
// lit and unlit shading, draw order and depth, anti-aliasing, the background, and bad input.
#include "kit/Camera3D.h"
#include "kit/DirectionalLight.h"
#include "kit/Matrix3D.h"
#include "kit/OrthographicLens.h"
#include "kit/Scene3D.h"
#include "kit/StaticLightPicker.h"
#include "support/k3d_fixture.h"

#include <cmath>
#include <vector>

using namespace kit;
using namespace k3dtest;

namespace {
constexpr std::uint32_t kClear = 0x00000000;
}

// -- projection ------------------------------------------------------------------------------------

TEST_F(View3DTest, OrthographicProjectionPlacesAndSizesSpheres) {
    // sx = vw/2 + (X − camX)·k, sy = vh/2 − (Y − camY)·k, k = vh / lens height.
    struct Case {
        const char* name;
        int vw, vh;
        double lensH, camX, camY;
        double X, Y, r;
    };
    const Case cases[] = {
        {"unit scale at the centre", 200, 200, 200, 0, 0, 0, 0, 20},
        {"k = 2, off centre", 200, 100, 50, 0, 0, 10, 5, 5},
        {"k = 0.5, camera moved", 300, 100, 200, 40, -20, 60, 0, 30},
        {"wide viewport keeps k from the height", 400, 100, 100, 0, 0, -50, -20, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = View3D::create();
        v->setWidth(c.vw);
        v->setHeight(c.vh);
        v->camera()->setLens(OrthographicLens::create(c.lensH));
        v->camera()->setX(c.camX);
        v->camera()->setY(c.camY);
        v->scene()->addChild(sphere(c.r, c.X, c.Y, 0, colourMaterial(0xFF0000)));
        v->render();
        double k = c.vh / c.lensH;
        double sx = c.vw / 2.0 + (c.X - c.camX) * k, sy = c.vh / 2.0 - (c.Y - c.camY) * k, R = c.r * k;
        EXPECT_EQ(v->picturePixel(int(sx), int(sy)), 0xFFFF0000u);
        EXPECT_EQ(v->picturePixel(int(sx + R - 2), int(sy)), 0xFFFF0000u);
        EXPECT_EQ(v->picturePixel(int(sx), int(sy - R + 2)), 0xFFFF0000u);
        EXPECT_EQ(v->picturePixel(int(sx + R + 2), int(sy)), kClear);
        EXPECT_EQ(v->picturePixel(int(sx), int(sy + R + 2)), kClear);
    }
}

TEST_F(View3DTest, OnlyDepthsBetweenNearAndFarAreDrawn) {
    // depth = Z − camZ with the camera at −1000; near 20, far 3000.
    struct Case { double z; bool drawn; };
    const Case cases[] = {{0, true}, {-975, true}, {-995, false}, {1990, true}, {2100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        view->scene()->addChild(sphere(4, 0, 0, c.z, colourMaterial(0x00FF00)));
        view->render();
        EXPECT_EQ(px(100, 100), c.drawn ? 0xFF00FF00u : kClear);
        view->scene()->removeChild(view->scene()->getChildAt(0));
    }
}

// -- mapping ---------------------------------------------------------------------------------------

TEST_F(View3DTest, SphereMappingFacesThePictureCentreUprightAndUnmirrored) {
    view->scene()->addChild(sphere(60, 0, 0, 0, pictureMaterial(quadrants(64, 32))));
    view->render();
    // Up-left of the front point shows the picture's top-left, and so on.
    EXPECT_TRUE(near(px(85, 85), 0xFFFF0000));
    EXPECT_TRUE(near(px(115, 85), 0xFF00FF00));
    EXPECT_TRUE(near(px(85, 115), 0xFF0000FF));
    EXPECT_TRUE(near(px(115, 115), 0xFFFFFF00));
}

TEST_F(View3DTest, SphereWithPolesOnZShowsThePictureTopTowardTheViewer) {
    auto mesh = Mesh::create(SphereGeometry::create(60, 8, 8, false), pictureMaterial(quadrants(64, 32)));
    view->scene()->addChild(mesh);
    view->render();
    // The front point is the north pole: only the picture's top half (red, green) shows there.
    std::uint32_t c = px(100, 100);
    EXPECT_EQ(c >> 24, 0xFFu);
    std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF;
    EXPECT_EQ(c & 0xFF, 0u);             // not the bottom half's blue
    EXPECT_FALSE(r > 200 && g > 200);    // nor its yellow
    EXPECT_GT(r + g, 200u);
}

TEST_F(View3DTest, PlaneMapsUAlongXAndVDownward) {
    view->scene()->addChild(plate(100, 0, 0, 0, pictureMaterial(quadrants(16, 16))));
    view->render();
    EXPECT_EQ(px(60, 60), 0xFFFF0000u);
    EXPECT_EQ(px(140, 60), 0xFF00FF00u);
    EXPECT_EQ(px(60, 140), 0xFF0000FFu);
    EXPECT_EQ(px(140, 140), 0xFFFFFF00u);
    EXPECT_EQ(px(40, 100), kClear);  // outside the 100-unit square
}

TEST_F(View3DTest, OneSidedPlaneSeenFromBehindDrawsNothing) {
    struct Case { bool doubleSided; double turn; bool drawn; };
    const Case cases[] = {{false, 0, true}, {false, 180, false}, {true, 180, true}, {true, 90, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        auto mesh = Mesh::create(PlaneGeometry::create(100, 100, 1, 1, false, c.doubleSided), colourMaterial(0x0000FF));
        Matrix3D m;
        m.appendRotation(c.turn, {0, 1, 0});
        mesh->setTransform(m);
        view->setScene(Scene3D::create());
        view->scene()->addChild(mesh);
        view->render();
        EXPECT_EQ(px(100, 100), c.drawn ? 0xFF0000FFu : kClear);
    }
}

// -- shading ---------------------------------------------------------------------------------------

TEST_F(View3DTest, UnlitIsTexelTimesAlpha) {
    view->scene()->addChild(plate(100, 0, 0, 0, pictureMaterial(solid(4, 4, 0x80FF8000), 0.5)));
    view->render();
    // Texel alpha 0x80 × 0.5 ≈ 0x40, colour kept.
    EXPECT_TRUE(near(px(100, 100), 0x40FF8000, 2));
}

TEST_F(View3DTest, LitPixelMatchesTheFormulaByHand) {
    // Light from the viewer: L = (0, 0, −1) = V, so H = L. At the centre pixel n ≈ (0, 0, −1):
    //   rgb = base·(1·1 · 0.5·1 + 1·1·n·L) + 0.1·(128/255) · n·H^50
    //       = 0.50196·(0.5 + 0.99990) + 0.050196·0.99495 ≈ 0.80286 → 204.7
    auto light = DirectionalLight::create(0, 0, 1);
    light->setAmbient(0.5);
    auto m = colourMaterial(0x808080);
    m->setLightPicker(StaticLightPicker::create({light}));
    m->setSpecular(0.1);
    m->setSpecularColor(0x808080);
    view->scene()->addChild(sphere(50, 0, 0, 0, m));
    view->render();
    EXPECT_TRUE(near(px(100, 100), 0xFFCDCDCD, 1));

    // A tinted ambient and a coloured light, at the same pixel: red gets ambient only
    // (light green), green gets ambient·0 + diffuse.
    light->setColor(0x00FF00);
    light->setAmbientColor(0xFF0000);
    m->setSpecular(0);
    view->render();
    // r = 0.50196·0.5 = 0.251 → 64; g = 0.50196·0.9999 → 128; b = 0.
    EXPECT_TRUE(near(px(100, 100), 0xFF408000, 1));
}

TEST_F(View3DTest, TheLitSideFacesTheLight) {
    // Travels left, down and away from the viewer: it comes from the upper right, in front.
    auto light = DirectionalLight::create(-0.4, -0.4, 1);
    light->setAmbient(0.3);
    auto m = colourMaterial(0xC0C0C0);
    m->setLightPicker(StaticLightPicker::create({light}));
    m->setSpecular(0);
    view->scene()->addChild(sphere(60, 0, 0, 0, m));
    view->render();
    auto lum = [&](int x, int y) { return int(px(x, y) & 0xFF); };
    EXPECT_GT(lum(125, 75), lum(100, 100));
    EXPECT_GT(lum(100, 100), lum(75, 125));
    EXPECT_GT(lum(75, 125), lum(60, 140));
    EXPECT_GT(lum(60, 140), 0);  // turned away: the ambient part alone
    EXPECT_EQ(lum(60, 140), lum(58, 138));
}

TEST_F(View3DTest, LitMaterialKeepsItsAlphaAndColourWithoutTexture) {
    auto light = DirectionalLight::create(0, 0, 1);
    auto m = colourMaterial(0xFFFFFF, 0.5);
    m->setLightPicker(StaticLightPicker::create({light}));
    m->setSpecular(0);
    m->setAmbient(0);
    view->scene()->addChild(sphere(50, 0, 0, 0, m));
    view->render();
    EXPECT_TRUE(near(px(100, 100), 0x80FFFFFF, 2));
}

// -- draw order ------------------------------------------------------------------------------------

class DrawOrderTest : public View3DTest {
protected:
    void SetUp() override {
        View3DTest::SetUp();
        view->setBackground(BitmapTexture::create(solid(8, 8, 0xFF204060)));
    }
};

TEST_F(DrawOrderTest, ShadowPlateAtTheBallCentreShowsOnlyOutsideTheBall) {
    auto shadow = colourMaterial(0x000000, 0.5);
    shadow->setAlphaBlending(true);
    view->scene()->addChild(sphere(33.2, 0, 0, 0, colourMaterial(0xFFFFFF)));
    view->scene()->addChild(plate(70, 3, -3, 0, shadow));  // as pushed away by a light reference
    view->render();
    EXPECT_EQ(px(100, 100), 0xFFFFFFFFu);                 // ball centre: untouched
    EXPECT_EQ(px(125, 100), 0xFFFFFFFFu);
    EXPECT_TRUE(near(px(136, 134), 0xFF102030, 1));        // inside the plate, outside the ball
    EXPECT_EQ(px(100, 170), 0xFF204060u);                  // outside both
}

TEST_F(DrawOrderTest, ReflectionPlateInFrontLiesOverItsBall) {
    auto env = colourMaterial(0xFFFFFF, 0.5);
    env->setAlphaBlending(true);
    view->scene()->addChild(plate(70, 0, 0, -37, env));  // added first: order must not matter
    view->scene()->addChild(sphere(33.2, 0, 0, 0, colourMaterial(0x000000)));
    view->render();
    EXPECT_TRUE(near(px(100, 100), 0xFF808080, 1));  // white at 0.5 over the black ball
    EXPECT_TRUE(near(px(100, 134), 0xFF90A0B0, 1));  // over the background below the ball
}

TEST_F(DrawOrderTest, NearerRimWinsWhereBallsOverlapInEitherSceneOrder) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst);
        view->setScene(Scene3D::create());
        auto nearBall = sphere(30, -20, 0, -10, colourMaterial(0xFF0000));
        auto farBall = sphere(30, 20, 0, 10, colourMaterial(0x0000FF));
        view->scene()->addChild(nearFirst ? nearBall : farBall);
        view->scene()->addChild(nearFirst ? farBall : nearBall);
        view->render();
        EXPECT_EQ(px(100, 100), 0xFFFF0000u);  // centre of the overlap
        EXPECT_EQ(px(108, 100), 0xFFFF0000u);  // still inside the near ball's rim
        EXPECT_EQ(px(115, 100), 0xFF0000FFu);  // beyond it
    }
}

TEST_F(DrawOrderTest, BlendedMeshesDrawFarToNearWhateverTheSceneOrder) {
    auto redHalf = colourMaterial(0xFF0000, 0.5);
    auto greenHalf = colourMaterial(0x00FF00, 0.5);
    view->scene()->addChild(plate(60, 0, 0, -50, greenHalf));  // nearer, added first
    view->scene()->addChild(plate(60, 0, 0, 50, redHalf));
    view->render();
    // Red over the background, then green over that: g dominates, some red survives.
    // r = 0.5·(0.5·255 + 0.5·0x20) ≈ 72, g = 0.5·255 + 0.25·0x40 ≈ 143, b = 0.25·0x60 = 24.
    EXPECT_TRUE(near(px(100, 100), 0xFF488F18, 2));
}

TEST_F(DrawOrderTest, FadingBallBlendsOverWhatLiesBehindIt) {
    auto plateMat = colourMaterial(0x000000, 1);
    view->scene()->addChild(sphere(40, 0, 0, 0, colourMaterial(0xFFFFFF, 0.5)));
    view->scene()->addChild(plate(20, 0, 0, 100, plateMat));  // opaque, behind the ball
    view->render();
    // The opaque plate draws first; the half-faded ball then blends over it.
    EXPECT_TRUE(near(px(100, 100), 0xFF808080, 1));
    EXPECT_TRUE(near(px(100, 125), 0xFF90A0B0, 1));  // ball over the background
}

// -- anti-aliasing, background, the picture's life ----------------------------------------------

TEST_F(View3DTest, AntiAliasSoftensRimsAndEdgesOnlyWhenOn) {
    view->scene()->addChild(sphere(40.3, 0, 0, 0, colourMaterial(0xFFFFFF)));
    view->scene()->addChild(plate(30.5, -70, 70, 0, colourMaterial(0xFFFFFF)));
    auto partials = [&] {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                std::uint32_t a = px(x, y) >> 24;
                if (a > 0 && a < 255) ++n;
            }
        return n;
    };
    view->setAntiAlias(0);
    view->render();
    EXPECT_EQ(partials(), 0);
    view->setAntiAlias(1);
    view->render();
    EXPECT_GT(partials(), 100);
    EXPECT_EQ(px(100, 100), 0xFFFFFFFFu);
}

TEST_F(View3DTest, BackgroundIsStretchedOverTheViewportAndDrawnFirst) {
    view->setBackground(BitmapTexture::create(quadrants(4, 2)));
    view->scene()->addChild(sphere(10, 0, 0, 0, colourMaterial(0x000000)));
    view->render();
    EXPECT_EQ(px(5, 5), 0xFFFF0000u);
    EXPECT_EQ(px(195, 5), 0xFF00FF00u);
    EXPECT_EQ(px(5, 195), 0xFF0000FFu);
    EXPECT_EQ(px(195, 195), 0xFFFFFF00u);
    EXPECT_EQ(px(100, 100), 0xFF000000u);
}

TEST_F(View3DTest, PictureStaysUntilTheNextRenderAndMovedBallsLeaveNoTrail) {
    auto pic = solid(10, 10, 0xFF336699);
    view->setBackground(BitmapTexture::create(pic));
    auto ball = sphere(10, -50, 0, 0, colourMaterial(0xFFFFFF));
    view->scene()->addChild(ball);
    view->render();
    ball->setX(50);
    EXPECT_EQ(px(50, 100), 0xFFFFFFFFu);  // not redrawn yet
    view->render();
    EXPECT_EQ(px(50, 100), 0xFF336699u);  // the old place shows the background again
    EXPECT_EQ(px(150, 100), 0xFFFFFFFFu);

    pic->fillRect({0, 0, 10, 10}, 0xFF000000);  // the background's pixels changed
    view->render();
    EXPECT_EQ(px(10, 10), 0xFF000000u);
}

// -- spheres drawn again from a picture that holds still -----------------------------------------

namespace {

// A picture of `colours` colours (some partly transparent) scattered without pattern.
std::shared_ptr<BitmapData> speckled(int w, int h, int colours) {
    auto d = BitmapData::create(w, h, true, 0);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            std::uint32_t k = (seed >> 8) % std::uint32_t(colours);
            std::uint32_t alpha = k % 5 == 0 ? 0x40 + k % 0x80 : 0xFF;
            d->setPixel32(x, y, (alpha << 24) | ((k * 2654435761u) & 0xFFFFFF));
        }
    return d;
}

std::shared_ptr<View3D> view200() {
    auto v = View3D::create();
    v->setWidth(200);
    v->setHeight(200);
    v->camera()->setLens(OrthographicLens::create(200));
    return v;
}

std::vector<std::uint32_t> allPixels(const View3D& v) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < int(v.height()); ++y)
        for (int x = 0; x < int(v.width()); ++x) out.push_back(v.picturePixel(x, y));
    return out;
}

} // namespace

// A picture that stays the same from frame to frame is sampled through a copy of it kept for
// the purpose; every frame must draw exactly what a first frame of the same scene draws.
TEST_F(View3DTest, TurningBallsDrawTheSameAsAFreshViewOfTheirPlace) {
    struct Case {
        const char* name;
        int w, h, colours;
        bool yUp, lit;
    };
    const Case cases[] = {
        {"few colours, poles on y", 64, 32, 200, true, true},
        {"few colours, poles on z, unlit", 64, 32, 7, false, false},
        {"many colours", 64, 32, 5000, true, true},
        {"odd sizes", 37, 19, 256, true, false},
        {"two texels wide", 2, 9, 3, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pic = speckled(c.w, c.h, c.colours);
        auto light = DirectionalLight::create(-0.3, -0.5, 1);
        light->setAmbient(0.4);
        auto makeScene = [&](View3D& v) {
            for (int i = 0; i < 3; ++i) {
                auto m = pictureMaterial(pic, i == 2 ? 0.6 : 1);
                if (c.lit) {
                    m->setLightPicker(StaticLightPicker::create({light}));
                    m->setSpecular(0.8);
                }
                auto ball = Mesh::create(SphereGeometry::create(30, 10, 10, c.yUp), m);
                v.scene()->addChild(ball);
            }
        };
        auto place = [](View3D& v, int frame) {
            for (int i = 0; i < 3; ++i) {
                Matrix3D t;
                t.appendRotation(frame * 23.0 + i * 71, Vector3D(0.3 + i, 1, 0.2 * frame));
                t.appendTranslation(-55 + i * 50, 12 * i - 10 + frame, 0);
                v.scene()->getChildAt(i)->setTransform(t);
            }
        };
        auto kept = view200();
        makeScene(*kept);
        for (int frame = 0; frame < 5; ++frame) {
            place(*kept, frame);
            kept->render();
            auto fresh = view200();
            makeScene(*fresh);
            place(*fresh, frame);
            fresh->render();
            ASSERT_EQ(allPixels(*kept), allPixels(*fresh)) << "frame " << frame;
        }
    }
}

TEST_F(View3DTest, ABallPictureChangedBetweenFramesShowsItsNewPixels) {
    auto pic = solid(16, 8, 0xFF102030);
    auto ball = sphere(40, 0, 0, 0, pictureMaterial(pic));
    view->scene()->addChild(ball);
    for (int frame = 0; frame < 3; ++frame) {
        ball->setX(frame);  // drawn again each frame
        view->render();
    }
    EXPECT_EQ(px(100, 100), 0xFF102030u);

    pic->fillRect({0, 0, 16, 8}, 0xFF405060);
    view->render();
    EXPECT_EQ(px(100, 100), 0xFF405060u);
    ball->setX(5);
    view->render();
    EXPECT_EQ(px(100, 100), 0xFF405060u);

    // Another picture in its place, once it too has held still for a frame.
    auto other = solid(16, 8, 0xFF708090);
    ball->material()->texture()->setBitmapData(other);
    for (int frame = 0; frame < 3; ++frame) {
        ball->setX(frame);
        view->render();
        EXPECT_EQ(px(100, 100), 0xFF708090u) << "frame " << frame;
    }
}

// -- bad input -------------------------------------------------------------------------------------

TEST_F(View3DTest, BadInputDrawsWhatItCanAndNeverCrashes) {
    auto disposed = BitmapData::create(4, 4);
    disposed->dispose();
    auto nanMesh = sphere(10, 0, 0, 0, colourMaterial(0xFF0000));
    Matrix3D nanM;
    nanM.appendTranslation(NAN, 0, 0);
    nanMesh->setTransform(nanM);
    auto flat = sphere(10, 0, 0, 0, colourMaterial(0xFF0000));
    Matrix3D zero;
    zero.appendScale(0, 0, 0);
    flat->setTransform(zero);
    auto nanAlpha = colourMaterial(0xFF0000);
    nanAlpha->setAlpha(NAN);

    view->setBackground(BitmapTexture::create(disposed));
    view->scene()->addChild(nanMesh);
    view->scene()->addChild(flat);
    view->scene()->addChild(sphere(10, 60, 0, 0, pictureMaterial(disposed)));
    view->scene()->addChild(sphere(10, 60, 60, 0, TextureMaterial::create(BitmapTexture::create(nullptr))));
    view->scene()->addChild(sphere(NAN, -60, 0, 0, colourMaterial(0xFF0000)));
    view->scene()->addChild(sphere(1e12, 0, 0, 0, nanAlpha));  // covers everything, alpha 0
    view->scene()->addChild(plate(NAN, 0, 60, 0, colourMaterial(0xFF0000)));
    view->scene()->addChild(Mesh::create(nullptr, colourMaterial(0xFF0000)));
    view->scene()->addChild(Mesh::create(SphereGeometry::create(10), nullptr));
    view->scene()->addChild(nullptr);
    view->scene()->addChild(sphere(8, -60, -60, 0, pictureMaterial(solid(8192, 2, 0xFF00FF00))));
    view->scene()->addChild(sphere(8, 60, -60, 0, pictureMaterial(solid(1, 1, 0xFF0000FF))));
    view->render();
    EXPECT_EQ(px(100, 100), kClear);
    EXPECT_EQ(px(160, 100), kClear);
    EXPECT_TRUE(near(px(40, 160), 0xFF00FF00, 1));
    EXPECT_EQ(px(160, 160), 0xFF0000FFu);

    auto lens = OrthographicLens::create(NAN);
    view->camera()->setLens(lens);
    view->render();
    EXPECT_EQ(px(160, 160), kClear);

    for (double bad : {double(NAN), -5.0, 0.0, 1e9}) {
        view->setWidth(bad);
        view->setHeight(50);
        view->render();
    }
    EXPECT_EQ(view->width(), 8192);
}

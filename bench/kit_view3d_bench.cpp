// kit/view3d_16_spheres: the 3D ball view as the table uses it, drawn frame after frame at
// 950×700: a 1024×512 table picture stretched as the background, 16 lit, textured balls of
// about 20 px radius rolling about, each with its reflection plate in front and one shadow
// plate behind (the default shadow mode). Times View3D::render() alone; the compositing of
// the finished picture belongs to the frame's render step.
#include "kit/BitmapData.h"
#include "kit/BitmapTexture.h"
#include "kit/Camera3D.h"
#include "kit/DirectionalLight.h"
#include "kit/Matrix3D.h"
#include "kit/Mesh.h"
#include "kit/OrthographicLens.h"
#include "kit/PlaneGeometry.h"
#include "kit/Scene3D.h"
#include "kit/Shape.h"
#include "kit/SphereGeometry.h"
#include "kit/StaticLightPicker.h"
#include "kit/TextureMaterial.h"
#include "kit/View3D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The benchmarks share unity batches, where unnamed namespaces merge, so this name has to differ
// from the frame benchmark's kFrameBudgetMs.
constexpr double kView3dFrameBudgetMs = 1000.0 / 60.0;

// Paints a base colour, a band over the middle 40 % of the height and a white disc at the centre,
// so a ball wearing it visibly rolls. At 256×128 the band runs from y = 38.4 to 89.6 and the
// disc's radius is 19.2.
std::shared_ptr<kit::BitmapData> picture(int w, int h, std::uint32_t base, std::uint32_t band, bool transparent) {
    auto shape = kit::Shape::create();
    shape->graphics().beginFill(base);
    shape->graphics().drawRect(0, 0, w, h);
    shape->graphics().beginFill(band);
    shape->graphics().drawRect(0, h * 0.3, w, h * 0.4);
    shape->graphics().beginFill(0xFFFFFF);
    shape->graphics().drawCircle(w * 0.5, h * 0.5, h * 0.15);
    auto data = kit::BitmapData::create(w, h, transparent, transparent ? 0 : 0xFF000000);
    data->draw(*shape);
    return data;
}

std::shared_ptr<kit::BitmapData> softDisc(int side, std::uint32_t rgb) {
    auto shape = kit::Shape::create();
    // Eight discs of opacity 0.12 are stacked from the full radius down to an eighth of it. The
    // rim is covered once and the centre eight times, giving about 1 - 0.88^8 = 0.64 there, which
    // makes the soft edge.
    for (int i = 8; i >= 1; --i) {
        shape->graphics().beginFill(rgb, 0.12);
        shape->graphics().drawCircle(side / 2.0, side / 2.0, side / 2.0 * i / 8);
    }
    auto data = kit::BitmapData::create(side, side, true, 0);
    data->draw(*shape);
    return data;
}

void BM_View3D16Spheres(benchmark::State& state) {
    const int frames = 600;
    std::vector<double> times;
    for (auto _ : state) {
        auto view = kit::View3D::create();
        view->setWidth(950);
        view->setHeight(700);
        // The lens shows 1420 units over the 700-pixel height, about 0.49 pixels a unit, so a ball
        // of radius 40 comes out near 20 pixels.
        view->camera()->setLens(kit::OrthographicLens::create(1420));
        view->setAntiAlias(1);
        view->setBackground(kit::BitmapTexture::create(picture(1024, 512, 0x1E5AAA, 0x5A3A1A, false)));

        auto light = kit::DirectionalLight::create(-0.4, -0.4, 1);
        light->setAmbientColor(0xBCBFB4);
        light->setAmbient(0.65);
        auto picker = kit::StaticLightPicker::create({light});
        view->scene()->addChild(light);
        // All 16 balls share these two plate textures, while each ball gets a surface texture of
        // its own below.
        auto envTexture = kit::BitmapTexture::create(softDisc(64, 0xFFFFFF));
        auto shadowTexture = kit::BitmapTexture::create(softDisc(64, 0x000000));

        // orientation holds the rotation gathered over all frames so far, without the position,
        // which is worked out anew each frame.
        struct Ball {
            std::shared_ptr<kit::Mesh> mesh, env, shadow;
            kit::Matrix3D orientation;
        };
        std::vector<Ball> balls;
        for (int i = 0; i < 16; ++i) {
            Ball b;
            auto m = kit::TextureMaterial::create(
                kit::BitmapTexture::create(picture(256, 128, 0x101010u * std::uint32_t(i % 15 + 1), 0xFFFFFF, false)));
            m->setLightPicker(picker);
            m->setGloss(90);
            m->setSpecular(0.8);
            m->setSpecularColor(0xDDDDDD);
            m->setAmbientColor(0xDDDDDD);
            m->setAmbient(0.4);
            b.mesh = kit::Mesh::create(kit::SphereGeometry::create(40, 10, 8), m);
            // Each plate gets its own material around the shared texture. Blending must be on for
            // the disc's soft edge and the plate's opacity, 0.6 for the reflection and 0.2 for the
            // shadow, to let what lies behind show through.
            auto plateMaterial = [](std::shared_ptr<kit::BitmapTexture> t, double alpha) {
                auto pm = kit::TextureMaterial::create(std::move(t));
                pm->setAlphaBlending(true);
                pm->setAlpha(alpha);
                return pm;
            };
            b.env = kit::Mesh::create(kit::PlaneGeometry::create(70, 70, 1, 1, false, true), plateMaterial(envTexture, 0.6));
            b.shadow = kit::Mesh::create(kit::PlaneGeometry::create(70, 70, 1, 1, false, true),
                                         plateMaterial(shadowTexture, 0.2));
            view->scene()->addChild(b.mesh);
            view->scene()->addChild(b.env);
            view->scene()->addChild(b.shadow);
            balls.push_back(std::move(b));
        }

        times.clear();
        for (int f = 0; f < frames; ++f) {
            double t = f / 60.0;
            for (std::size_t i = 0; i < balls.size(); ++i) {
                Ball& b = balls[i];
                double x = 800 * std::sin(t * 0.7 + double(i)), y = 420 * std::cos(t * 0.9 + 2.0 * double(i));
                // Each ball turns 3 degrees a frame about its own fixed axis in the x-y plane,
                // five full turns over the 600 frames.
                b.orientation.appendRotation(3, {std::cos(double(i)), std::sin(double(i)), 0});
                // The translation goes on a copy. Added to orientation itself it would pile up,
                // and the next rotation would swing the ball around the scene's origin.
                kit::Matrix3D m = b.orientation;
                m.appendTranslation(x, y, 0);
                b.mesh->setTransform(m);
                // The identity clears the last frame's placement, so the plates stay unrotated
                // while the ball rolls.
                b.env->setTransform(kit::Matrix3D());
                b.env->setX(x + x / 300);
                b.env->setY(y + y / 300);
                b.env->setZ(-37);
                b.shadow->setTransform(kit::Matrix3D());
                // The shadow slides outwards with distance from the middle: at x = 800 it shifts
                // by 8 units, so its 35-unit half-width reaches 43 and shows past the ball's
                // radius of 40. Its z stays 0, level with the ball's centre.
                b.shadow->setX(x + x / 100);
                b.shadow->setY(y + y / 100);
            }
            // The transforms are set before the clock starts, so moving the balls is not counted.
            auto start = std::chrono::steady_clock::now();
            view->render();
            auto end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    // With 600 samples this is the 301st in order, the upper of the two middle ones.
    double median = times[times.size() / 2];
    state.counters["median_render_ms"] = median;
    state.counters["budget_ratio"] = median / kView3dFrameBudgetMs;
}

} // namespace

BENCHMARK(BM_View3D16Spheres)->Name("kit/view3d_16_spheres")->Iterations(1)->Unit(benchmark::kMillisecond);

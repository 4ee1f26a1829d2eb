// Damage tracking: a frame redrawn only where something changed must equal, byte for byte,
// the same frame drawn whole; a small change must redraw a small area; and the backends
// must show exactly what the renderer drew.
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/BitmapFilter.h"
#include "kit/DirectionalLight.h"
#include "kit/HeadlessBackend.h"
#include "kit/Matrix3D.h"
#include "kit/OrthographicLens.h"
#include "kit/Renderer.h"
#include "kit/Scene3D.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/StaticLightPicker.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "support/k3d_fixture.h"
#include "support/text_fixture.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kit;
using kit::test::Frame;

namespace {

// Checks that redrawing only damaged parts gives the same picture as drawing everything: in the 2D
// renderer, in the backend's copy and in the 3D view. The tests build the same busy Scene, change
// it a little, render, and compare the pixels with a reference, or the reported rectangles with
// places worked out beforehand. Within a list of steps each builds on the last, and the picture
// under test lives on between them, so stale pixels remain for the comparison to find. The 3D view
// has to render before the stage does, because the stage shows the view's finished picture.
long long areaOf(const std::vector<IntRect>& rs) {
    long long a = 0;
    for (const IntRect& r : rs) a += r.area();
    return a;
}

// Rectangles are half open: one at x 10 with width 5 holds pixels 10 to 14. An empty list covers
// nothing.
bool covered(const std::vector<IntRect>& rs, int x, int y) {
    for (const IntRect& r : rs)
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
    return false;
}

// Everything the walk must notice, on one stage: shapes, a filtered sprite, a masked bitmap,
// a text field, a group with a child, a panel that earns a layer, and a 3D view with two
// balls and a shadow plate.
struct Scene {
    // Members are initialised in the order they are declared, so pixels exists before pic takes
    // it, and grain before grainPic. Moving a bitmap below its picture would hand over a pointer
    // not yet built.
    std::shared_ptr<Stage> stage = Stage::create(200, 150);
    std::shared_ptr<Sprite> label = Sprite::create();
    std::shared_ptr<Shape> ring = Shape::create();
    std::shared_ptr<BitmapData> pixels = BitmapData::create(12, 12, true, 0xFF2040A0);
    std::shared_ptr<Bitmap> pic = Bitmap::create(pixels);
    std::shared_ptr<Shape> maskShape = kit::test::rect(0, 0, 30, 150, 0);
    std::shared_ptr<Sprite> group = Sprite::create();
    std::shared_ptr<Shape> kid = kit::test::rect(0, 0, 14, 8, 0x30C060);
    std::shared_ptr<Sprite> panel = Sprite::create();
    // Sits deep in the tree, in a bitmap inside inner inside panel, so a change to it has to be
    // noticed through both parents.
    std::shared_ptr<BitmapData> innerPixels = BitmapData::create(6, 6, true, 0x8000FF00);
    std::shared_ptr<TextField> text = TextField::create();
    std::shared_ptr<Shape> spare = kit::test::rect(0, 0, 20, 20, 0xC02020, 0.7);
    // Serves tiles as a fill and is not shown as a bitmap itself; a change to its pixels must
    // still redraw that shape.
    std::shared_ptr<BitmapData> fillPixels = BitmapData::create(4, 4, true, 0xFF808000);
    std::shared_ptr<Shape> tiles = Shape::create();
    // Not on the stage until a step puts it there: a picture with detail in every pixel, so
    // that how it is sampled shows.
    std::shared_ptr<BitmapData> grain = BitmapData::create(40, 30, true, 0);
    std::shared_ptr<Bitmap> grainPic = Bitmap::create(grain, "never", true);
    std::shared_ptr<View3D> view = View3D::create();
    std::shared_ptr<Mesh> ball, other, shadow;

    Scene() {
        stage->setColor(0x102030);
        // Each channel mixes x and y differently, modulo 256, so neighbouring pixels differ in all
        // three. Pixel (1, 0), for instance, is 0xFF250D05.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                grain->setPixel32(x, y, 0xFF000000 | ((x * 37 + y * 11) % 256) << 16 | ((x * 13 + y * 29) % 256) << 8 |
                                            ((x * 5 + y * 41) % 256));
        view->setWidth(90);
        view->setHeight(60);
        view->setX(100);
        view->setY(80);
        // The view is 60 pixels high, so a lens of 60 makes one unit one pixel. The small-area
        // test relies on this for its coordinates.
        view->camera()->setLens(OrthographicLens::create(60));
        view->setBackground(BitmapTexture::create(k3dtest::quadrants(16, 16)));
        view->setAntiAlias(1);
        shadow = k3dtest::plate(14, -20, -4, 5, k3dtest::colourMaterial(0x000000, 0.4));
        ball = k3dtest::sphere(8, -20, 0, 0, k3dtest::pictureMaterial(k3dtest::quadrants(16, 16)));
        other = k3dtest::sphere(6, 15, 5, 0, k3dtest::colourMaterial(0xE0E0E0));
        view->scene()->addChild(shadow);
        view->scene()->addChild(ball);
        view->scene()->addChild(other);
        stage->addChild(view);

        label->graphics().beginFill(0xFFCC00);
        label->graphics().drawRoundRect(0, 0, 40, 16, 8);
        // The glow reaches past the sprite's own shape, so the area to redraw is larger than the
        // shape's bounds.
        label->setFilters({std::make_shared<GlowFilter>(0x000000, 1, 4, 4, 2)});
        label->setX(10.25);
        label->setY(12.5);
        stage->addChild(label);

        // The corner at (12, 0) is sharp: its miter is 1 / sin 24.4° ≈ 2.4 line widths long, under
        // the limit of 3, so the point is drawn and its tip lies about 3.6 pixels beyond the
        // corner. Bounds taken from the corners alone would miss it.
        ring->graphics().lineStyle(3, 0xFFFFFF, 0.8, false, "normal", "", "miter", 3);
        ring->graphics().moveTo(-10, -10);
        ring->graphics().lineTo(12, 0);
        ring->graphics().lineTo(-10, 10);
        ring->setX(80);
        ring->setY(40);
        stage->addChild(ring);

        pic->setX(50);
        pic->setY(50);
        // The mask is not added to the stage, so moving it shows only through the picture it
        // masks.
        pic->setMask(maskShape);
        stage->addChild(pic);

        group->setX(20);
        group->setY(90);
        group->graphics().lineStyle(0, 0xFF00FF);  // a hairline: its width is in device pixels
        group->graphics().drawRect(0, 0, 30, 20);
        kid->setX(5);
        kid->setY(5);
        group->addChild(kid);
        stage->addChild(group);

        panel->setX(140.5);
        panel->setY(5);
        panel->addChild(kit::test::rect(0, 0, 40, 30, 0x404040));
        panel->addChild(kit::test::rect(2, 2, 10, 10, 0xFF00FF, 0.5));
        auto inner = Sprite::create();
        inner->addChild(Bitmap::create(innerPixels));
        inner->setX(20);
        panel->addChild(inner);
        stage->addChild(panel);

        tiles->graphics().beginBitmapFill(fillPixels);
        tiles->graphics().drawCircle(10, 10, 9);
        tiles->setX(170);
        tiles->setY(110);
        stage->addChild(tiles);

        text->setDefaultTextFormat(TextFormat("Arial", 12));
        text->setWidth(90);
        text->setHeight(20);
        text->setText("Break");
        text->setX(60);
        text->setY(120);
        stage->addChild(text);
    }
    // What the game does each frame before the stage is drawn.
    void frame() { view->render(); }
};

class DamageTest : public kit::test::TextTest {};

} // namespace

// Two identical scenes take the same changes; one is drawn with damage tracking into one
// surface that lives on, the other whole every frame. Any change that escapes the walk
// leaves stale pixels behind and shows up as a difference.
TEST_F(DamageTest, EveryFrameEqualsTheFullRedraw) {
    Scene tracked, whole;
    Renderer rt, rw;
    rw.setDamageTracking(false);
    // The surface in ft keeps its content from step to step, which is what lets stale pixels show.
    auto ft = std::make_unique<Frame>(200, 150), fw = std::make_unique<Frame>(200, 150);

    struct Step {
        const char* what;
        std::function<void(Scene&)> change;
        // When set, the tracking renderer must report an empty damage list for this step.
        bool still = false;  // nothing may be redrawn
    };
    // Turns a mesh where it stands. The rotation goes about the origin, so the mesh is moved there
    // first and back afterwards; without that, a ball at x -12 would swing round the y axis to
    // another place.
    auto turn = [](const std::shared_ptr<Mesh>& m, double degrees) {
        Matrix3D t = m->transform();
        Vector3D at = t.position();
        t.appendTranslation(-at.x, -at.y, -at.z);
        t.appendRotation(degrees, Vector3D(0, 1, 0));
        t.appendTranslation(at.x, at.y, at.z);
        m->setTransform(t);
    };
    // The steps run in order on the same two scenes, and each starts from what the last one left,
    // so inserting or moving one changes those after it. The settle steps give unchanged objects
    // the frames they need to earn layers before a still step demands no redraw at all.
    const std::vector<Step> steps = {
        {"first frame", [](Scene&) {}},
        {"settle", [](Scene&) {}},
        {"settle", [](Scene&) {}},
        {"settle", [](Scene&) {}},
        {"nothing changed", [](Scene&) {}, true},
        {"filtered sprite moved a whole pixel", [](Scene& s) { s.label->setX(s.label->x() + 3); }},
        {"filtered sprite moved a fraction", [](Scene& s) { s.label->setX(s.label->x() + 0.5); }},
        {"parent moved", [](Scene& s) { s.group->setY(s.group->y() + 7.5); }},
        {"parent scaled", [](Scene& s) { s.group->setScaleX(1.5); }},
        {"child rotated", [](Scene& s) { s.kid->setRotation(30); }},
        {"parent rotated", [](Scene& s) { s.group->setRotation(-12); }},
        {"parent faded", [](Scene& s) { s.group->setAlpha(0.4); }},
        {"colour transform", [](Scene& s) { s.ring->setColorTransform(ColorTransform(1, 0.2, 0.2, 1, 40)); }},
        {"hidden", [](Scene& s) { s.ring->setVisible(false); }},
        {"shown again", [](Scene& s) { s.ring->setVisible(true); }},
        {"stroke with miter joins turned", [](Scene& s) { s.ring->setRotation(90); }},
        {"graphics redrawn", [](Scene& s) { s.label->graphics().drawCircle(5, 5, 3); }},
        {"text changed", [](Scene& s) { s.text->setText("Foul on the break"); }},
        {"text selected", [](Scene& s) { s.text->setSelection(0, 4); }},
        {"shared pixels changed", [](Scene& s) { s.pixels->fillRect({2, 2, 3, 3}, 0xFFFF0000); }},
        {"pixels of a fill changed", [](Scene& s) { s.fillPixels->setPixel32(1, 1, 0xFF0000FF); }},
        {"child added", [](Scene& s) { s.stage->addChildAt(s.spare, 3); s.spare->setX(70); s.spare->setY(30); }},
        {"children reordered", [](Scene& s) { s.stage->swapChildren(s.spare, s.ring); }},
        {"child removed", [](Scene& s) { s.stage->removeChild(s.spare); }},
        {"mask moved", [](Scene& s) { s.maskShape->setX(55); }},
        {"masked object moved", [](Scene& s) { s.pic->setX(55.5); }},
        // A picture snaps to whole pixels: 55.5 and 55.7 both land on pixel 56.
        {"picture moved within the pixel it lands on", [](Scene& s) { s.pic->setX(55.7); }, true},
        {"picture moved onto the next pixel", [](Scene& s) { s.pic->setX(56.6); }},
        {"picture drawn at its exact position", [](Scene& s) { s.pic->setPixelSnapping("never"); }},
        {"unsnapped picture moved a fraction", [](Scene& s) { s.pic->setX(56.8); }},
        {"picture snapped again", [](Scene& s) { s.pic->setPixelSnapping("auto"); }},
        {"filter off", [](Scene& s) { s.label->setFilters({}); }},
        {"filter on", [](Scene& s) { s.label->setFilters({std::make_shared<GlowFilter>(0xFF0000, 1, 6, 6, 2)}); }},
        {"ball moved", [](Scene& s) { s.ball->setX(-12); }},
        {"ball turned", [&turn](Scene& s) { turn(s.ball, 40); }},
        {"ball moved and turned", [&turn](Scene& s) { s.ball->setY(6.5); turn(s.ball, 25); s.shadow->setX(-12); }},
        {"ball hidden", [](Scene& s) { s.other->setVisible(false); }},
        {"ball shown", [](Scene& s) { s.other->setVisible(true); }},
        {"3D view moved", [](Scene& s) { s.view->setX(95.6); }},
        {"3D view hidden", [](Scene& s) { s.view->setVisible(false); }},
        {"3D view shown", [](Scene& s) { s.view->setVisible(true); }},
        {"deep change inside a layered panel", [](Scene& s) { s.innerPixels->setPixel32(1, 1, 0xFFFFFFFF); }},
        {"panel earns its layer again", [](Scene&) {}},
        {"panel earns its layer again", [](Scene&) {}},
        {"panel earns its layer again", [](Scene&) {}},
        {"layered panel moved", [](Scene& s) { s.panel->setX(150.5); }},
        // A scaled picture is sampled; clipped to a small damaged box, its sampling must round
        // as it does in a whole frame.
        {"scaled picture added",
         [](Scene& s) {
             // At 1.5 the 40 by 30 picture covers x 30 to 90 and y 20 to 65, so the 20 by 20 box
             // of the next steps lies wholly over it, at (41, 33) and at (57, 29).
             s.grainPic->setX(30);
             s.grainPic->setY(20);
             s.grainPic->setScaleX(1.5);
             s.grainPic->setScaleY(1.5);
             s.stage->addChild(s.grainPic);
         }},
        {"box put over the scaled picture",
         [](Scene& s) { s.stage->addChild(s.spare); s.spare->setX(41); s.spare->setY(33); }},
        {"box moved over the scaled picture", [](Scene& s) { s.spare->setX(57); s.spare->setY(29); }},
        {"box and picture gone", [](Scene& s) { s.stage->removeChild(s.spare); s.stage->removeChild(s.grainPic); }},
        {"layered panel faded", [](Scene& s) { s.panel->setAlpha(0.6); }},
        {"stage colour", [](Scene& s) { s.stage->setColor(0x203010); }},
        {"resize", [](Scene& s) { s.stage->setSize(230, 170); }},
        {"after the resize", [](Scene& s) { s.kid->setX(9); }},
        {"settle", [](Scene&) {}},
        {"settle", [](Scene&) {}},
        {"settle", [](Scene&) {}},
        {"nothing changed at the end", [](Scene&) {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(tracked);
        step.change(whole);
        // The resize step takes the stage to 230 by 170. Width alone is compared, which is enough
        // for that step. Both frames are replaced together, and the tracking renderer then meets
        // an empty surface, where a partial redraw would leave gaps.
        if (tracked.stage->stageWidth() != ft->width()) {
            ft = std::make_unique<Frame>(tracked.stage->stageWidth(), tracked.stage->stageHeight());
            fw = std::make_unique<Frame>(whole.stage->stageWidth(), whole.stage->stageHeight());
        }
        tracked.frame();
        whole.frame();
        rt.render(*tracked.stage, ft->s);
        rw.render(*whole.stage, fw->s);
        EXPECT_EQ(ft->differenceFrom(*fw), "");
        // Guards the reference: unless this frame really was drawn whole, the comparison above
        // would prove nothing.
        ASSERT_EQ(rw.lastDamage(), (std::vector<IntRect>{{0, 0, fw->width(), fw->height()}}));
        if (step.still) {
            EXPECT_TRUE(rt.lastDamage().empty());
        }
    }
}

// The tracking must not quietly fall back to whole frames: a small object's change redraws
// about its old and new places and little else.
TEST_F(DamageTest, ASmallChangeRedrawsASmallArea) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        int oldX, oldY, newX, newY;  // device pixels that must be redrawn
    };
    // The child first spans x 25 to 38 and y 95 to 102: the group's (20, 90) plus (5, 5), 14 by 8
    // in size. Moved by 6 it spans x 31 to 44, so x 26 lies just in the old place and x 40 just in
    // the new one.
    const std::vector<Case> cases = {
        {"a 2D shape moved", [](Scene& s) { s.kid->setX(s.kid->x() + 6); }, 26, 96, 40, 96},
        // The ball's centre: the view sits at (100, 80), 90×60 pixels, one unit per pixel.
        {"a 3D ball moved", [](Scene& s) { s.ball->setX(-8); }, 100 + 45 - 20, 80 + 30, 100 + 45 - 8, 80 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so that one case's change does not count towards the next.
        Scene scene;
        Renderer r;
        Frame f(200, 150);
        for (int i = 0; i < 4; ++i) {  // the first frame is whole; then layers settle
            scene.frame();
            r.render(*scene.stage, f.s);
        }
        c.change(scene);
        scene.frame();
        r.render(*scene.stage, f.s);
        const auto& damage = r.lastDamage();
        EXPECT_TRUE(covered(damage, c.oldX, c.oldY));
        EXPECT_TRUE(covered(damage, c.newX, c.newY));
        // A twentieth of the frame, 30000 / 20 = 1500 pixels. Overlapping rectangles count twice
        // in the sum, which makes the limit stricter.
        EXPECT_LT(areaOf(damage), 200 * 150 / 20);
        EXPECT_GT(areaOf(damage), 0);
    }
}

// What the renderer reports is all a backend copies; a copy kept this way stays exact.
TEST_F(DamageTest, HeadlessFrameFollowsTheDamagedRectangles) {
    Scene scene;
    Renderer r;
    Frame f(200, 150);
    HeadlessBackend backend;
    // The last entry changes nothing, so the copy must also stay right through a frame without a
    // change.
    const std::vector<std::function<void(Scene&)>> changes = {
        [](Scene&) {},
        [](Scene& s) { s.kid->setX(30); },
        [](Scene& s) { s.ball->setX(10); s.text->setText("Safety"); },
        [](Scene&) {},
    };
    for (const auto& change : changes) {
        change(scene);
        scene.frame();
        r.render(*scene.stage, f.s);
        backend.present(f.s, r.lastDamage());
        Frame shown(200, 150);
        cairo_t* cr = cairo_create(shown.s);
        cairo_set_source_surface(cr, backend.frame(), 0, 0);
        // SOURCE replaces the target, alpha included. The default operator would blend, and partly
        // clear pixels could then hide or invent a difference.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        EXPECT_EQ(shown.differenceFrom(f), "");
    }
    // Only the rectangles named are copied from a surface presented before.
    cairo_t* cr = cairo_create(f.s);
    // The whole surface turns red, but present is told of one 5 by 5 box. Pixel (12, 12) lies
    // inside it and must turn red; (30, 30) lies outside and must keep what the backend had.
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    backend.present(f.s, {IntRect{10, 10, 5, 5}});
    EXPECT_EQ(backend.framePixel(12, 12), 0xFFFF0000u);
    EXPECT_NE(backend.framePixel(30, 30), 0xFFFF0000u);
    // A surface it has not seen is copied whole, whatever the rectangles say.
    Frame other(200, 150);
    cr = cairo_create(other.s);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The list is empty, so the blue can arrive only through the full copy made for a new surface.
    backend.present(other.s, {});
    EXPECT_EQ(backend.framePixel(30, 30), 0xFF0000FFu);
}

// The 3D picture is redrawn only where meshes changed; after every change it must hold the
// very bytes a picture drawn from nothing holds.
TEST_F(DamageTest, ThePictureRedrawnInPartsEqualsAFreshOne) {
    Scene s;
    auto light = DirectionalLight::create(1, -1, 1);
    auto lit = k3dtest::pictureMaterial(k3dtest::quadrants(16, 16));
    lit->setLightPicker(StaticLightPicker::create({light}));
    auto litBall = k3dtest::sphere(7, 25, -10, 2, lit);
    s.view->scene()->addChild(litBall);
    // Draws the reference: a new view with no earlier picture, on the same scene and camera, with
    // size, background and anti-aliasing taken from the lasting view. A setting left out here
    // would show up as a difference that has nothing to do with partial redrawing.
    auto fresh = [&s] {
        auto v = View3D::create(s.view->scene(), s.view->camera());
        v->setWidth(s.view->width());
        v->setHeight(s.view->height());
        v->setBackground(s.view->background());
        v->setAntiAlias(s.view->antiAlias());
        v->render();
        return v;
    };
    // Stops at the first differing pixel and names it; an empty string means equal. The loops run
    // over the size of a, so both views must be equally large.
    auto samePicture = [](const View3D& a, const View3D& b) -> std::string {
        for (int y = 0; y < int(a.height()); ++y)
            for (int x = 0; x < int(a.width()); ++x)
                if (a.picturePixel(x, y) != b.picturePixel(x, y))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
        return "";
    };
    auto turn = [](Mesh& m, double degrees) {
        Matrix3D t = m.transform();
        Vector3D at = t.position();
        t.appendTranslation(-at.x, -at.y, -at.z);
        t.appendRotation(degrees, Vector3D(1, 1, 0));
        t.appendTranslation(at.x, at.y, at.z);
        m.setTransform(t);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Cumulative again. Two steps go to the edges: at (10, 3) the ball's centre is about 5.4 units
    // from the other one at (15, 5), so the two cut into each other, and at x -60 it is outside
    // the 90-unit width, which ends at -45.
    const std::vector<Step> steps = {
        {"first picture", [] {}},
        {"nothing", [] {}},
        {"ball moved a fraction", [&] { s.ball->setX(-19.3); }},
        {"ball turned", [&] { turn(*s.ball, 33); }},
        {"ball moved into another", [&] { s.ball->setX(10); s.ball->setY(3); }},
        {"shadow plate moved under it", [&] { s.shadow->setX(8); s.shadow->setY(1); }},
        {"ball hidden", [&] { s.other->setVisible(false); }},
        {"ball shown", [&] { s.other->setVisible(true); }},
        {"material recoloured", [&] { s.other->material()->setColor(0x4080FF); }},
        {"material faded (now blended)", [&] { s.other->material()->setAlpha(0.5); }},
        {"light turned", [&] { light->setDirection(Vector3D(-1, -1, 1)); }},
        {"texture pixels changed", [&] { lit->texture()->bitmapData()->fillRect({0, 0, 8, 8}, 0xFF00FFFF); }},
        {"ball left the picture", [&] { s.ball->setX(-60); }},
        {"camera moved", [&] { s.view->camera()->setX(3); }},
        {"ball removed from the scene", [&] { s.view->scene()->removeChild(litBall); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // The lasting view renders before the reference does, so it has to find the change by
        // itself and cannot lean on work done for the fresh view.
        s.view->render();
        auto reference = fresh();
        EXPECT_EQ(samePicture(*s.view, *reference), "");
    }
}

// The 3D context and the 3D layer in whole frames: context outcomes in the network phase
// (hardware, a "Software" text, none, a later loss), the layer composited beneath the 2D
// list, views that show nothing, and cached frames equal to uncached ones.
#include "kit/Context3D.h"
#include "kit/Context3DRenderMode.h"
#include "kit/OrthographicLens.h"
#include "kit/Renderer.h"
#include "kit/Stage3D.h"
#include "support/app_HeadlessApp.h"
#include "support/k3d_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace kit;
using apptest::HeadlessAppTest;

namespace {

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

// -- context outcomes ------------------------------------------------------------------------------

class Context3DTest : public HeadlessAppTest {
protected:
    Stage3D& slot() { return *stage().stage3Ds()[0]; }
    // Records "create:<driverInfo or null>" per event and "frame" per enterFrame.
    void listen() {
        slot().addEventListener(Event::CONTEXT3D_CREATE, [this](Event& e) {
            auto* s = static_cast<Stage3D*>(e.target);
            log.push_back(std::string("create:") + (s->context3D() ? s->context3D()->driverInfo() : "null"));
        });
        stage().addEventListener(Event::ENTER_FRAME, [this](Event&) {
            auto c = slot().context3D();
            log.push_back(std::string("frame:") + (c ? c->driverInfo() : "null"));
        });
    }
    std::vector<std::string> log;
};

TEST_F(Context3DTest, RequestIsAnsweredInTheNextNetworkPhaseAsScripted) {
    struct Case {
        const char* name;
        Context3DOutcome outcome;
        const char* expected;
    };
    const Case cases[] = {
        {"hardware by default", Context3DOutcome::hardware(), "Kit sphere rasterizer"},
        {"software text", Context3DOutcome::software(), "Software renderer (scripted)"},
        {"a chosen software text", Context3DOutcome::software("Software (test driver)"), "Software (test driver)"},
        {"no context", Context3DOutcome::none(), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeApp(200, 150);
        log.clear();
        hb->scriptContext3D(c.outcome);
        listen();
        slot().requestContext3D();
        EXPECT_TRUE(log.empty());  // never inside the request
        frame();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], std::string("create:") + c.expected);  // before the frame's enterFrame
        EXPECT_EQ(log[1], std::string("frame:") + c.expected);
        frame(2);
        EXPECT_EQ(log.size(), 4u);  // one answer per request
    }
}

TEST_F(Context3DTest, KitDriverTextNeverReadsAsSoftware) {
    std::string text = Context3D::KIT_DRIVER_INFO;
    EXPECT_EQ(lowerCase(text).find("software"), std::string::npos);
    EXPECT_FALSE(Context3DRenderMode::fromString(text).has_value());
    // A fresh backend forgets what an earlier test scripted.
    hb->scriptContext3D(Context3DOutcome::none());
    makeApp(100, 100);
    EXPECT_EQ(Stage3D::outcome(), Context3DOutcome::hardware());
}

TEST_F(Context3DTest, RenderModeParsing) {
    struct Case { const char* text; std::optional<Context3DRenderMode::Value> mode; };
    const Case cases[] = {{"auto", Context3DRenderMode::AUTO}, {"software", Context3DRenderMode::SOFTWARE},
                          {"Software", std::nullopt}, {"", std::nullopt}, {"hardware", std::nullopt},
                          {"software ", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(Context3DRenderMode::fromString(c.text), c.mode) << c.text;
}

TEST_F(Context3DTest, LossShowsDisposedForAFrameThenANewContextArrives) {
    listen();
    slot().requestContext3D();
    frame();
    auto first = slot().context3D();
    ASSERT_TRUE(first);
    log.clear();

    hb->loseContext3D();
    frame();
    EXPECT_EQ(first->driverInfo(), "Disposed");
    EXPECT_EQ(log, (std::vector<std::string>{"frame:Disposed"}));
    // The game rebuilds from its frame work: it asks again while the context is lost.
    slot().requestContext3D();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"frame:Disposed", "create:Kit sphere rasterizer",
                                             "frame:Kit sphere rasterizer"}));
    EXPECT_NE(slot().context3D(), first);
    EXPECT_EQ(first->driverInfo(), "Disposed");  // the old one stays lost

    // Without a new request the kit still recreates it, one frame after the loss.
    log.clear();
    hb->loseContext3D();
    frame(3);
    EXPECT_EQ(log, (std::vector<std::string>{"frame:Disposed", "create:Kit sphere rasterizer",
                                             "frame:Kit sphere rasterizer", "frame:Kit sphere rasterizer"}));
}

TEST_F(Context3DTest, LossWithoutAContextAndRequestsOfAnUnownedSlotAreHarmless) {
    hb->loseContext3D();  // nothing to lose
    frame();
    EXPECT_FALSE(slot().context3D());
    Stage3D loose;  // not made by its factory: cannot be answered
    apptest::TraceCapture trace;
    loose.requestContext3D();
    frame();
    EXPECT_FALSE(loose.context3D());
    EXPECT_TRUE(trace.contains("factory"));
}

// -- the 3D layer in the frame ---------------------------------------------------------------------

class Layer3DTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        stage().setColor(0x333333);
        view = View3D::create();
        view->setWidth(100);
        view->setHeight(100);
        view->camera()->setLens(OrthographicLens::create(100));
        view->setBackground(BitmapTexture::create(k3dtest::solid(4, 4, 0xFF0000FF)));
        view->scene()->addChild(k3dtest::sphere(20, 0, 0, 0, k3dtest::colourMaterial(0xFF0000)));
    }
    std::uint32_t at(int x, int y) { return hb->framePixel(x, y); }
    std::shared_ptr<View3D> view;
};

TEST_F(Layer3DTest, LayerLiesBeneathTheWhole2DListWhereverTheViewSits) {
    auto holder = Sprite::create();
    holder->setX(20);
    holder->setY(10);
    holder->setScaleX(3);  // the parent's scale is ignored
    root().addChild(apptest::box("cover", 0, 0, 40, 40));  // beneath the view in the list
    root().addChild(holder);
    holder->addChild(view);
    view->render();
    frame();
    EXPECT_EQ(at(30, 30), 0xFF808080u);   // the 2D box covers the 3D layer
    EXPECT_EQ(at(70, 60), 0xFFFF0000u);   // the ball at the viewport's centre (20+50, 10+50)
    EXPECT_EQ(at(115, 100), 0xFF0000FFu);  // the background, 100 px wide from x 20
    EXPECT_EQ(at(125, 60), 0xFF333333u);  // beyond the viewport: the stage colour
}

TEST_F(Layer3DTest, HiddenDisposedOffStageOrLostViewsShowNothing) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    auto slot = [this] { return stage().stage3Ds()[0]; };
    const Case cases[] = {
        {"invisible", [this] { view->setVisible(false); }},
        {"parent invisible", [this] { root().setVisible(false); }},
        {"disposed", [this] { view->dispose(); view->render(); }},
        {"off stage", [this] { root().removeChild(view); }},
        {"context disposed by the game", [this, slot] {
             slot()->requestContext3D();
             frame();
             slot()->context3D()->dispose();
         }},
        {"null context", [this, slot] {
             hb->scriptContext3D(Context3DOutcome::none());
             slot()->requestContext3D();
             frame();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        root().addChild(view);
        view->render();
        frame();
        ASSERT_EQ(at(50, 50), 0xFFFF0000u);
        c.spoil();
        frame();
        EXPECT_EQ(at(50, 50), 0xFF333333u);
        EXPECT_EQ(at(5, 5), 0xFF333333u);
    }
}

TEST_F(Layer3DTest, NothingDrawsDuringALossUntilTheNewContextComes) {
    root().addChild(view);
    stage().stage3Ds()[0]->requestContext3D();
    frame();
    hb->loseContext3D();
    frame();
    view->render();  // the game's last render before it notices
    frame();
    EXPECT_EQ(at(50, 50), 0xFF333333u);
    view->render();
    frame();
    EXPECT_EQ(at(50, 50), 0xFFFF0000u);
}

TEST_F(Layer3DTest, CachedFramesEqualUncachedOnesOverA3DLayer) {
    // A 2D subtree that earns a layer bitmap sits over a 3D view whose picture changes.
    auto panel = Sprite::create();
    for (int i = 0; i < 5; ++i) panel->addChild(apptest::box("b" + std::to_string(i), 10 + 12 * i, 70, 8, 8, 0.5));
    root().addChild(view);
    root().addChild(panel);
    auto ball = std::static_pointer_cast<Mesh>(view->scene()->getChildAt(0));
    std::vector<unsigned char> cached;
    for (int f = 0; f < 6; ++f) {
        ball->setX(-20 + 8 * f);
        view->render();
        frame();
    }
    cairo_surface_t* s = hb->frame();
    int bytes = cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s);
    cached.assign(cairo_image_surface_get_data(s), cairo_image_surface_get_data(s) + bytes);

    app->renderer().setCaching(false);
    frame();
    s = hb->frame();
    EXPECT_EQ(std::memcmp(cached.data(), cairo_image_surface_get_data(s), cached.size()), 0);
    EXPECT_NE(hb->framePixel(10 + 2, 72), 0xFF333333u);  // the panel really is drawn
}

TEST_F(Layer3DTest, ViewportIsTheBoundsAndTheHitArea) {
    root().addChild(view);
    view->setX(7);
    EXPECT_EQ(view->width(), 100);
    EXPECT_EQ(view->getBounds(&root()), Rectangle(7, 0, 100, 100));
    EXPECT_TRUE(view->hitTestPoint(100, 99, true));
    EXPECT_FALSE(view->hitTestPoint(108, 50, true));
}

// A ball's drawing: the flat picture's place, scale and set in the 2D view; in the 3D view
// the spheres, with only the cue ball's nearly transparent picture kept to take the pointer;
// and no picture for a ball that nothing shows.
#include "support/table_view_contexts.h"
#include "view_sim_fixture.h"

#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"

using namespace viewsimtest;

namespace {

struct SphereLog : BallView {
    SphereLog() : BallView(testViewContexts().view) {}
    bool ready = true;
    std::vector<int> transforms, orientations, pictures;
    std::vector<CVector> positions;
    bool Render3DReady() const override { return ready; }
    void PictureChanged(const Ball& b) override {
        pictures.push_back(b.m_idx);
        BallView::PictureChanged(b);
    }
    void UpdateSphereTransform(int idx, const CVector& p) override {
        transforms.push_back(idx);
        positions.push_back(p);
    }
    void AdjustSphereOrientation(const Ball& b) override { orientations.push_back(b.m_idx); }
};

class BallDrawTest : public BallViewTest {
protected:
    SphereLog view;
    HeadlessTable t{&view};
    Console& c = t.console;

    BallDrawTest() {
        c.ShareConfig(ctx().sim);
        clearTable(t);
        view.transforms.clear();
        view.orientations.clear();
    }
    Ball& put(int idx, double x, double y) {
        Ball& b = place(t, idx, x, y);
        view.sprite(b);
        view.sprite(b).bmp->setBitmapData(kit::BitmapData::create(20, 20));
        return b;
    }
};

} // namespace

TEST_F(BallDrawTest, FlatPicturesAreScaledAndCentredOnTheBall) {
    ctx().sim.view3D = false;
    struct Case {
        int colour;
        double scaleFactor;
        double x, y;
        double scale;  // the picture's scale
    } cases[] = {
        {3, 1, 1200, 600, 0.49}, {0, 1, 1200, 600, 0.98}, {8, 2, 400, 900, 0.98},
        {0, 2, 2000, 300, 1.96}, {15, 0.5, 155, 155, 0.245},
    };
    for (const auto& k : cases) {
        ctx().geometry._scaleFactor = k.scaleFactor;
        Ball& b = put(k.colour, k.x, k.y);
        view.sprite(b).Resize();
        EXPECT_DOUBLE_EQ(view.sprite(b).bmp->scaleX(), k.scale) << k.colour;
        EXPECT_DOUBLE_EQ(view.sprite(b).bmp->scaleY(), k.scale) << k.colour;
        const double half = 20 * k.scale * 0.5;
        EXPECT_DOUBLE_EQ(view.sprite(b).spr->x(), ctx().geometry.VPToScreenTableWidth * k.x - half) << k.colour;
        EXPECT_DOUBLE_EQ(view.sprite(b).spr->y(), ctx().geometry.VPToScreenTableHeight * k.y - half) << k.colour;
        EXPECT_TRUE(view.sprite(b).spr->visible());
        // The ball moves; the next Draw follows it, and touches no sphere in the flat view.
        b.m_P.x += 100;
        drawBall(view, b);
        b.AdjustOrientation();
        EXPECT_DOUBLE_EQ(view.sprite(b).spr->x(), ctx().geometry.VPToScreenTableWidth * (k.x + 100) - half) << k.colour;
    }
    EXPECT_TRUE(view.transforms.empty());
    EXPECT_TRUE(view.orientations.empty());
}

TEST_F(BallDrawTest, ABallOutOfPlayIsTakenAwayByTheNextDraw) {
    for (bool threeD : {false, true}) {
        ctx().sim.view3D = threeD;
        Ball& b = put(6, 1000, 600);
        b.m_b3DBallVisible = true;
        b.m_flags = 0;
        drawBall(view, b);
        EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED)) << threeD;
        EXPECT_FALSE(b.m_b3DBallVisible);
        EXPECT_FALSE(view.sprite(b).spr->visible()) << threeD;
    }
}

TEST_F(BallDrawTest, InTheThreeDViewOnlyTheCueBallsFaintPictureRemains) {
    ctx().sim.view3D = true;
    for (int i : {0, 4, 9}) put(i, 600 + 200 * i, 600).Init3D();
    for (int i : {0, 4, 9}) {
        Ball& b = *c.ball(i);
        EXPECT_EQ(view.sprite(b).spr->visible(), i == 0) << i;
        EXPECT_DOUBLE_EQ(view.sprite(b).spr->alpha(), 0.01) << i;
        EXPECT_EQ(b.alpha3D, 1.0);
    }
    // Draw rolls and moves every sphere; an object ball's hidden picture is left alone.
    view.transforms.clear();
    view.positions.clear();
    view.orientations.clear();
    Ball& four = *c.ball(4);
    const double fourX = view.sprite(four).spr->x();
    four.m_P.x += 50;
    for (int i : {0, 4, 9}) drawBall(view, *c.ball(i));
    EXPECT_EQ(view.orientations, (std::vector<int>{0, 4, 9}));
    EXPECT_EQ(view.transforms, (std::vector<int>{0, 4, 9}));
    EXPECT_EQ(view.positions[1].x, 1450);
    EXPECT_EQ(view.sprite(four).spr->x(), fourX);
    EXPECT_FALSE(view.sprite(four).spr->visible());

    struct Case {
        bool on;
        bool cueVisible;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& k : cases) {
        for (int i : {0, 4}) c.ball(i)->Set2DActive(k.on);
        EXPECT_EQ(view.sprite(*c.ball(0)).spr->visible(), k.cueVisible) << k.on;
        EXPECT_FALSE(view.sprite(*c.ball(4)).spr->visible()) << k.on;
    }
    // The flat view ignores the switch.
    ctx().sim.view3D = false;
    c.ball(4)->Set2DActive(true);
    EXPECT_FALSE(view.sprite(*c.ball(4)).spr->visible());
}

TEST_F(BallDrawTest, TheDraggedCueBallsSphereFollowsThePointerNotItsPicture) {
    ctx().sim.view3D = true;
    Ball& cue = put(0, 1200, 600);
    cue.Init3D();
    view.sprite(cue).SetPosition(300, 150);
    view.sprite(cue).CueBallGrab();
    view.sprite(cue).spr->setX(400 - 10);
    view.sprite(cue).spr->setY(100 - 10);
    view.transforms.clear();
    view.positions.clear();
    view.sprite(cue).ProcessTriggered();
    ASSERT_EQ(view.positions.size(), 1u);
    EXPECT_DOUBLE_EQ(view.positions[0].x, ctx().geometry.ScreenToVPTableWidth * 400);
    EXPECT_DOUBLE_EQ(view.positions[0].y, ctx().geometry.ScreenToVPTableHeight * 100);
    drawBall(view, cue);
    EXPECT_EQ(view.sprite(cue).spr->x(), 390);
    EXPECT_DOUBLE_EQ(view.positions.back().x, ctx().geometry.ScreenToVPTableWidth * 400);
    view.sprite(cue).CueBallRelease();
}

// The step decides which balls its frame draws and does their own share; the view draws them
// only when handed the list, after the step.
TEST_F(BallDrawTest, TheStepNamesTheBallsItsFrameDrawsAndTheViewDrawsThemAfterwards) {
    ctx().sim.view3D = true;
    c.ProcessEnterFrame();  // the balls the fixture cleared are drawn once
    Ball& grabbed = put(0, 600, 300);
    grabbed.g_CubBallGrab = true;
    Ball& rolling = put(3, 800, 600);
    rolling.m_V.x = 3;
    put(4, 1000, 600);
    Ball& out = put(7, 1200, 600);  // out of play, its sphere already hidden
    out.m_flags = 0;
    out.m_b3DBallVisible = false;
    Ball& stillShown = put(9, 1400, 600);  // out of play, its sphere still shown
    stillShown.m_flags = 0;
    c.SimStage = 1;
    view.transforms.clear();
    view.orientations.clear();
    view.positions.clear();
    view.pictures.clear();

    using K = DrawnBall::Kind;
    struct Frame {
        std::vector<DrawnBall> drawn;
        std::vector<int> spheres, pictures;
    } frames[] = {
        // Every ball placed since the last frame is drawn once, the out-of-play one by its
        // picture alone; the one whose sphere still showed left play inside the step.
        {{{0, K::InPlay}, {3, K::InPlay}, {4, K::InPlay}, {7, K::Picture}}, {0, 3, 4}, {7}},
        // Then only what still moves, and the cue ball being dragged.
        {{{0, K::InPlay}, {3, K::InPlay}}, {0, 3}, {}},
    };
    for (const Frame& f : frames) {
        const std::vector<DrawnBall> drawn = c.ProcessEnterFrame().drawn;
        EXPECT_EQ(drawn, f.drawn);
        EXPECT_TRUE(view.orientations.empty() && view.transforms.empty() && view.pictures.empty())
            << "the step reached the view";
        view.DrawBalls(c, drawn);
        EXPECT_EQ(view.orientations, f.spheres);
        EXPECT_EQ(view.transforms, f.spheres);
        EXPECT_EQ(view.pictures, f.pictures);
        ASSERT_EQ(view.positions.size(), f.spheres.size());
        EXPECT_EQ(view.positions[1].x, rolling.m_P.x);  // where the step left it
        view.transforms.clear();
        view.orientations.clear();
        view.positions.clear();
        view.pictures.clear();
    }
    EXPECT_GT(rolling.m_P.x, 800);
    EXPECT_TRUE(Ball::TestFlag(stillShown.m_flags, Ball::Flg_BALL_POTTED));
    EXPECT_FALSE(stillShown.m_b3DBallVisible);
}

TEST_F(BallDrawTest, PictureSetsReplaceTheBitmapFromTheAssetStore) {
    struct Case {
        int colour, mode;
        const char* picture;  // the picture afterwards
    } cases[] = {
        {5, 1, "5ball.png"}, {5, 0, "1ball.png"}, {9, 1, "9ball.png"}, {12, 1, "3ball.png"},
        {12, 7, "3ball.png"}, {0, 1, "cueball.png"},
    };
    for (const auto& k : cases) {
        Ball& b = *c.ball(k.colour);
        b.ResetBallsNoTex(0);
        view.sprite(b);
        const auto before = view.sprite(b).bmp->bitmapData();
        b.ResetBallsNoTex(k.mode);
        const std::string id = std::string("img/ball_notex/") + k.picture;
        EXPECT_EQ(b.bmpName, id) << k.colour << "/" << k.mode;
        // Without the asset folder the picture shown stays (with a trace line).
        const auto expected = kit::Assets::exists(id) ? kit::Assets::getBitmapData(id) : before;
        EXPECT_EQ(view.sprite(b).bmp->bitmapData(), expected) << k.colour << "/" << k.mode;
        if (id == Ball::PictureFor(0, k.colour)) {
            EXPECT_EQ(view.sprite(b).bmp->bitmapData(), before);
        }
    }
}

TEST_F(BallDrawTest, AShotMakesNoPictureNobodyAskedFor) {
    BallView headlessView{testViewContexts().view};
    HeadlessTable headless(&headlessView);
    headless.Rack(0, 12345);
    ASSERT_TRUE(headless.Strike(strikeAt(headless, 1200, 600, 1800, 600, 80)));
    ASSERT_GT(headless.RunToRest(), 0);
    for (int i = 0; i < Console::kMaxBalls; ++i) EXPECT_EQ(headlessView.spriteOf(*headless.console.ball(i)), nullptr) << i;
}

// A ball's pointer input: the press that selects it for the cue, and ball in hand (the drag
// region, the drop refused over another ball or reported to the server), the hit test and
// the overlap test that placements use.
#include "app/Program.h"
#include "ProgramAreas.h"
#include "support/table_view_contexts.h"
#include "view_sim_fixture.h"

#include "kit/BitmapData.h"
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Scheduler.h"
#include "kit/Sprite.h"
#include "sim/CueBallPlace.h"
#include "sim/ObstacleCourse.h"
#include "app/CCommonCtrl.h"

using namespace viewsimtest;

namespace {

// Where the local player sits and whose turn it is.
struct TurnHost : HeadlessHost {
    bool myTurn = true, practiceTurn = true;
};

// The table screen around the balls, as far as their input reaches it.
struct InputLog : BallView {
    const TurnHost* turns = nullptr;
    // As the table screen decides: the practice turn unless the table's record says it is
    // not a practice table, the game's turn there.
    bool MayChooseBall(int& t) const override {
        t = turns ? turns->LocalUserTableIdx() : -1;
        if (t == -1) return false;
        const bool practising = !turns->hasPractice || turns->practice != 0;
        return practising ? turns->practiceTurn : turns->myTurn;
    }
    InputLog() : BallView(testViewContexts().view) {}
    bool simEnd = true;
    bool isBreak = false;
    int selected = -1;
    std::vector<kit::Point> clicks;
    std::vector<TableText> texts;
    int placed = 0;
    bool ballMouseDown = false;
    bool GetSimEnd(int) const override { return simEnd; }
    bool IsBreak() const override { return isBreak; }
    void CueSetBallSelect(int idx) override { selected = idx; }
    void MouseCtrlClick(double x, double y, bool) override { clicks.push_back({x, y}); }
    void ShowTableInfoTextSub(const TableText& t) override { texts.push_back(t); }
    void CueBallPlaced(const Ball&) override { ++placed; }
    void SetBallMouseDown(bool down) override { ballMouseDown = down; }
};

class BallInputTest : public BallViewTest {
protected:
    InputLog view;
    TurnHost host;
    Console c{&host, &view};

    BallInputTest() {
        kit::Scheduler::instance().reset();
        ctx().sim.view3D = false;
        c.ShareConfig(ctx().sim);
        view.SetConsole(&c);
        view.turns = &host;
        c.Init();
        c.Setup();
        for (int i = 0; i < Console::kMaxBalls; ++i) c.ball(i)->Init(1200, 600, 0, i, 0);
        host.seatIdx = 0;
        traces.clear();
    }
    ~BallInputTest() override { kit::Scheduler::instance().reset(); }

    // An active ball with a 20 x 20 picture at scale 1, so pixel sums stay exact.
    Ball& put(int idx, double x, double y) {
        Ball& b = *c.ball(idx);
        b.Init(x, y, 0, idx);
        view.sprite(b);
        view.sprite(b).bmp->setBitmapData(kit::BitmapData::create(20, 20));
        return b;
    }
    // Picks the cue ball up at its own place and drags its picture's centre to (sx, sy).
    Ball& dragCueTo(double sx, double sy) {
        Ball& cue = *c.ball(0);
        const Geometry& g = ctx().geometry;
        view.sprite(cue).SetPosition(int(g.VPToScreenTableWidth * cue.m_P.x), int(g.VPToScreenTableHeight * cue.m_P.y));
        view.sprite(cue).CueBallGrab();
        view.sprite(cue).spr->setX(sx - 10);
        view.sprite(cue).spr->setY(sy - 10);
        view.sprite(cue).ProcessTriggered();
        return cue;
    }
};

} // namespace

TEST_F(BallInputTest, OverlapNeedsTwoActiveNonGhostBallsCloserThanTwoRadii) {
    struct Case {
        double apart;
        int ghost;
        bool otherActive;
        bool over;
    } cases[] = {
        {61.9, 0, true, true}, {62, 0, true, false}, {0, 0, true, true},
        {30, 1, true, false},  {30, 0, false, false},
    };
    for (const auto& k : cases) {
        Ball& a = put(1, 1000, 600);
        Ball& b = put(2, 1000 + k.apart, 600);
        a.m_ghost = k.ghost;
        if (!k.otherActive) b.m_flags = 0;
        EXPECT_EQ(a.OverBall(b), k.over) << k.apart << " ghost " << k.ghost;
        EXPECT_EQ(b.OverBall(a), k.over) << k.apart << " ghost " << k.ghost;
    }
}

TEST_F(BallInputTest, DropIsRefusedOverAnotherBallAndReportedOtherwise) {
    struct Case {
        double apart;  // from the dropped cue ball to ball 5, table units; < 0: no ball 5
        bool refused;
    } cases[] = {{61.9, true}, {0, true}, {62, false}, {300, false}, {-1, false}};
    for (const auto& k : cases) {
        view.texts.clear();
        view.placed = 0;
        put(5, 1200, 600).m_flags = 0;
        Ball& cue = put(0, 700, 500);
        const Geometry& g = ctx().geometry;
        const int oldX = int(g.VPToScreenTableWidth * 700), oldY = int(g.VPToScreenTableHeight * 500);
        dragCueTo(400, 200);
        EXPECT_DOUBLE_EQ(cue.m_P.x, ctx().geometry.ScreenToVPTableWidth * 400);
        EXPECT_DOUBLE_EQ(cue.m_P.y, ctx().geometry.ScreenToVPTableHeight * 200);
        EXPECT_TRUE(ctx().display.g_bCueBallGrab);
        if (k.apart >= 0) {
            // Apart from the place as it travels, narrowed to single precision.
            Ball& other = put(5, 0, 0);
            other.m_P.x = static_cast<float>(cue.m_P.x) + k.apart;
            other.m_P.y = static_cast<float>(cue.m_P.y);
        }
        const double droppedX = cue.m_P.x;
        view.sprite(cue).CueBallRelease();
        EXPECT_FALSE(cue.g_CubBallGrab);
        EXPECT_FALSE(ctx().display.g_bCueBallGrab);
        if (k.refused) {
            ASSERT_EQ(view.texts.size(), 1u) << k.apart;
            const TableText& t = view.texts[0];
            EXPECT_EQ(t.text, "Cue-Ball cannot be placed there.");
            EXPECT_EQ(t.x, 380);
            EXPECT_EQ(t.y, 235);
            EXPECT_EQ(t.size, 18);
            EXPECT_EQ(t.colour, 0xAACCAAu);
            EXPECT_TRUE(t.fade);
            EXPECT_EQ(t.fadeDelay, 1000);
            EXPECT_TRUE(t.centred);
            EXPECT_EQ(view.placed, 0);
            // Back on the pixel it lay on before the pick-up.
            EXPECT_DOUBLE_EQ(cue.m_P.x, oldX * ctx().geometry.ScreenToVPTableWidth);
            EXPECT_DOUBLE_EQ(cue.m_P.y, oldY * ctx().geometry.ScreenToVPTableHeight);
            EXPECT_DOUBLE_EQ(view.sprite(cue).spr->x(), oldX - 10);
        } else {
            EXPECT_TRUE(view.texts.empty()) << k.apart;
            EXPECT_EQ(view.placed, 1) << k.apart;
            // Where the cue-ball message puts it on every other client: single precision.
            EXPECT_EQ(cue.m_P.x, static_cast<double>(static_cast<float>(droppedX)));
        }
        // A second release without a grab does nothing and sends nothing.
        view.sprite(cue).CueBallRelease();
        EXPECT_EQ(view.placed, k.refused ? 0 : 1);
        EXPECT_EQ(view.texts.size(), k.refused ? 1u : 0u);
    }
    EXPECT_EQ(tracedCount("cannot be placed"), 0);  // a table text, never a chat or trace line
}

TEST_F(BallInputTest, TheDragStaysInsideTheRegionOfTheShot) {
    // The picture's corner is kept where the ball's centre stays inside the rules' region
    // (20 x 20 picture: the corner is 10 pixels up and left of the centre).
    const cueplace::Area whole = cueplace::Region(false), brk = cueplace::Region(true);
    auto sx = [&](double x) { return c.V2Sx(x) - 10; };
    auto sy = [&](double y) { return c.V2Sy(y) - 10; };
    struct Case {
        bool isBreak;
        kit::Point to;  // where the pointer goes, stage pixels
        double x, y;    // the sprite's place after the move
    } cases[] = {
        {true, {-500, -500}, sx(brk.left), sy(brk.top)},
        {true, {5000, 5000}, sx(brk.right), sy(brk.bottom)},
        {true, {600, 200}, 600, 200},
        {false, {-500, -500}, sx(whole.left), sy(whole.top)},
        {false, {5000, 5000}, sx(whole.right), sy(whole.bottom)},
        {false, {100, 300}, 100, 300},
    };
    for (const auto& k : cases) {
        view.isBreak = k.isBreak;
        Ball& cue = put(0, 2000, 600);
        view.sprite(cue).SetPosition(600, 200);
        // Pointer on the picture's top-left corner, so the sprite lands on the pointer.
        kit::Scheduler::instance().setPointer({590, 190});
        view.sprite(cue).CueBallGrab();
        kit::Scheduler::instance().applyDrag(k.to);
        EXPECT_NEAR(view.sprite(cue).spr->x(), k.x, 1e-9) << k.isBreak << " " << k.to.x;
        EXPECT_NEAR(view.sprite(cue).spr->y(), k.y, 1e-9) << k.isBreak << " " << k.to.x;
        // Held at the bottom, the ball touches the bottom cushion and does not overlap it.
        EXPECT_LE(c.S2Vy(view.sprite(cue).spr->y() + 10) + Ball::BALL_RADIUS, ObstacleCourse::kBottomCushionY + 1e-9);
        // Draw leaves a dragged picture where the pointer put it.
        drawBall(view, cue);
        EXPECT_NEAR(view.sprite(cue).spr->x(), k.x, 1e-9);
        // Put down at a bound of the region, the place is one the rules take.
        view.sprite(cue).ProcessTriggered();
        view.placed = 0;
        view.sprite(cue).CueBallRelease();
        EXPECT_EQ(view.placed, 1) << k.isBreak << " " << k.to.x;
        EXPECT_EQ(kit::Scheduler::instance().dragTarget(), nullptr);
    }
}

// The rules' place for the cue ball: the region (the break area on the break) and no other
// ball under it, as every end of the table checks it.
TEST_F(BallInputTest, ThePlacementRuleRefusesTheRegionsOutsideAndAnotherBall) {
    for (int i = 1; i < Console::kMaxBalls; ++i) c.ball(i)->m_flags = 0;
    put(3, 1000, 600);
    struct Case {
        double x, y;
        bool isBreak;
        const char* refused;  // "" when allowed
    } cases[] = {
        {2000, 600, true, ""},
        {1000, 600, true, "outside the break area on the break"},
        {1911.9, 600, true, "outside the break area on the break"},
        {1912, 600, true, ""},
        {1500, 400, false, ""},
        {145.5, 152, false, ""},
        {2462, 1282.1428, false, ""},
        // Where the region used to end: the ball would overlap the bottom cushion.
        {2462, 1285.5, false, "outside the cue ball's region"},
        {2000, 1285.5, true, "outside the break area on the break"},
        {2000, 1282.1428, true, ""},
        {0, 0, false, "outside the cue ball's region"},
        {2400, 600, false, ""},
        {2470, 600, false, "outside the cue ball's region"},
        {600, 1290, false, "outside the cue ball's region"},
        {1061.9, 600, false, "on ball 3"},
        {1062, 600, false, ""},
        {std::nan(""), 600, false, "the place is not a finite number"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(cueplace::Problem(c, k.x, k.y, k.isBreak), k.refused) << k.x << "," << k.y << " break " << k.isBreak;
    c.ball(3)->m_ghost = 1;
    EXPECT_EQ(cueplace::Problem(c, 1000, 600, false), "") << "a ghost lies under nothing";
}

TEST_F(BallInputTest, APressSelectsTheBallOnlyWhenThePlayerMayShootNow) {
    struct Case {
        const char* name;
        bool moving;
        int seat;
        int practice;
        bool myTurn, practiceTurn, simEnd;
        bool selects;
    } cases[] = {
        {"may shoot", false, 0, 1, false, true, true, true},
        {"moving", true, 0, 1, true, true, true, false},
        {"not seated", false, -1, 1, true, true, true, false},
        {"not the practice turn", false, 0, 1, true, false, true, false},
        {"match turn", false, 0, 0, true, false, true, true},
        {"not the match turn", false, 0, 0, false, true, true, false},
        {"last shot running", false, 0, 1, true, true, false, false},
    };
    ctx().display.g_bContrlType = DisplayOptions::CONTROL_TYPE_PC;
    kit::Scheduler::instance().setPointer({123, 45});
    for (const auto& k : cases) {
        view.selected = -1;
        view.clicks.clear();
        host.seatIdx = k.seat;
        host.practice = k.practice;
        host.myTurn = k.myTurn;
        host.practiceTurn = k.practiceTurn;
        view.simEnd = k.simEnd;
        Ball& b = put(3, 1000, 600);
        if (k.moving) b.m_V.x = 2;
        b.AddEventListeners();
        view.sprite(b).spr->dispatchEvent(kit::MouseEvent(kit::MouseEvent::MOUSE_DOWN));
        EXPECT_EQ(view.selected, k.selects ? 3 : -1) << k.name;
        ASSERT_EQ(view.clicks.size(), k.selects ? 1u : 0u) << k.name;
        if (k.selects) {
            EXPECT_EQ(view.clicks[0].x, 123);
        }
        EXPECT_TRUE(view.ballMouseDown) << k.name;
        view.sprite(b).spr->dispatchEvent(kit::MouseEvent(kit::MouseEvent::MOUSE_UP));
        EXPECT_FALSE(view.ballMouseDown) << k.name;
        b.RemoveEventListeners();
    }
    EXPECT_EQ(tracedCount("Ball OnMouseDown"), 7);
}

TEST_F(BallInputTest, OnATouchScreenAPressHoldsTheCueBallInsteadOfClicking) {
    Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
    Ball& cue = put(0, 1000, 600);
    cue.AddEventListeners();
    struct Case {
        int control;
        bool clicks, held;
    } cases[] = {{DisplayOptions::CONTROL_TYPE_MOBILE, false, true}, {DisplayOptions::CONTROL_TYPE_PC, true, false}};
    for (const auto& k : cases) {
        ctx().display.g_bContrlType = k.control;
        view.clicks.clear();
        view.sprite(cue).spr->dispatchEvent(kit::MouseEvent(kit::MouseEvent::MOUSE_DOWN));
        EXPECT_EQ(!view.clicks.empty(), k.clicks) << k.control;
        EXPECT_EQ(Program::commonCtrl->cueBallGrab, k.held) << k.control;
        // Held for placement is not dragging: the drag flags stay down.
        EXPECT_FALSE(cue.g_CubBallGrab);
        EXPECT_FALSE(ctx().display.g_bCueBallGrab);
        // Any release on the stage lets go.
        view.MouseUp();
        EXPECT_FALSE(Program::commonCtrl->cueBallGrab);
    }
}

TEST_F(BallInputTest, HitTestIsStrictlyInsideTheRadiusAroundThePictureCentre) {
    Ball& b = put(4, 0, 0);
    view.sprite(b).SetPosition(300, 200);  // picture centre (300, 200)
    struct Case {
        double x, y, radius;
        bool hit;
    } cases[] = {
        {300, 200, 0, false}, {300, 200, 1, true}, {310, 200, 10, false},
        {310, 200, 10.01, true}, {306, 208, 10, false}, {306, 207.9, 10, true},
    };
    for (const auto& k : cases)
        EXPECT_EQ(view.sprite(b).CheckHitTest(k.x, k.y, k.radius), k.hit) << k.x << "," << k.y << " r " << k.radius;
    view.sprite(b).CheckHitTest(290, 205, 1);
    EXPECT_EQ(view.sprite(b).dx, 10);
    EXPECT_EQ(view.sprite(b).dy, -5);
}

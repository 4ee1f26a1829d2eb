// The 3D balls at a table, in a whole client: what each context outcome leaves on the
// screen, a context lost in the middle of a shot, the balls' looks by detail and game, and
// bad settings and pictures. The screenshot test writes the frames the lead looks at into
// the build tree (r3d_screenshots/).
#include "support/TableContextFixture.h"
#include "ShellFixture.h"
#include "TraceCapture.h"

#include "table/TableViewCtrl.h"
#include "app/Main.h"
#include "app/Program.h"
#include "base/DisplayOptions.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/TableContext.h"
#include "kit/BitmapTexture.h"
#include "kit/Context3DOutcome.h"
#include "kit/Mesh.h"
#include "kit/Scene3D.h"
#include "kit/SphereGeometry.h"
#include "kit/TextureMaterial.h"
#include "kit/View3D.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/SimConfig.h"
#include "table/CScreenDisplay.h"
#include "app/CCommonCtrl.h"
#include "view/BallSprite.h"
#include "view/DrawTable.h"
#include "view/display3D/CRender3D.h"
#include "view/display3D/CShadow.h"
#include "view/display3D/CSphere.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class R3dTableTest : public ShellFixture {
protected:
    // A client whose table screen is shown at table 0 with the given game, the 3D context
    // answered as scripted. The frame step of the table runs only once logged in; the tests
    // that need it call shotFrame().
    // `settings` runs once logged in, before the table is shown: the display options as the
    // login record restores them.
    // The table screen's context: the program's geometry, display options, simulation
    // switches and controllers.
    static TableContext& ctx() { return programTableContext(); }

    void openTable(const kit::Context3DOutcome& outcome, int gameType = 0,
                   const std::function<void()>& settings = {}) {
        startClient(950, 700);
        ASSERT_TRUE(running());
        ASSERT_TRUE(loginAsGuest());
        if (settings) settings();
        backend().scriptContext3D(outcome);
        ctx().tables = std::make_shared<CTableCtrl>(ctx());
        ctx().tables->m_tables[0].gameType = gameType;
        Program::commonCtrl->myTableIdx = 0;
        Main::CreateGameShell();
        Main::RemoveLobbyCtrl();
        step(2);
        // As the join does: the screen layout switches to the table's sizes.
        Program::commonCtrl->screenDisplay->UpdateScreenSizes(true);
    }
    Console& console() { return *ctx().game->console; }
    TableViewCtrl& tableView() { return *ctx().game->tableView; }
    CRender3D& r3d() { return *tableView().render3D; }
    int spheres() {
        int n = 0;
        for (int i = 0; i < CRender3D::MAX_OBJECTS; ++i) n += r3d().sphere(i) != nullptr;
        return n;
    }
    // One frame of a shot: the physics and the balls' drawing, then the frame with its render.
    void shotFrame() {
        tableView().DrawBalls(console(), console().ProcessEnterFrame().drawn);
        step(1);
    }
    // Racks 8-ball and breaks from the right.
    void breakRack() {
        console().ReRack(true, 7, 0);
        Ball& cue = *console().ball(0);
        cue.Strike(cue.m_P.x + 100, cue.m_P.y, 0, cue.m_P.x, cue.m_P.y, 0, kit::Vector3D(0, 0, 0), 0, 90);
    }
    // Runs the shot until the balls rest (bounded); returns the frames it took.
    int runToRest(int limit = 2000) {
        int frames = 0;
        do {
            shotFrame();
            ++frames;
        } while (console().bActiveSim && frames < limit);
        return frames;
    }
};

// ---------------------------------------------------------------------------------------------
// The three context outcomes

TEST_F(R3dTableTest, EachContextOutcomeLeavesAPlayableTable) {
    struct Case {
        const char* name;
        kit::Context3DOutcome outcome;
        bool threeD;
        const char* traced;
    };
    const Case cases[] = {
        {"hardware", kit::Context3DOutcome::hardware(), true, "3D balls"},
        {"software", kit::Context3DOutcome::software(), false, "software"},
        {"software in capitals", kit::Context3DOutcome::software("GENERIC SOFTWARE ADAPTER"), false, "software"},
        {"no context", kit::Context3DOutcome::none(), false, "no context3D"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TraceCapture traces;
        openTable(k.outcome);
        EXPECT_TRUE(traces.contains(k.traced));
        EXPECT_EQ(ctx().sim.view3D, k.threeD);
        EXPECT_EQ(r3d().bSupports3D, k.threeD);
        EXPECT_TRUE(r3d().bReady);
        // The table screen is marked ready in every outcome: without it the balls messages
        // would wait for ever.
        EXPECT_TRUE(ctx().game->bGameReady);
        ASSERT_EQ(console().ball_count, 16);

        shotFrame();
        DrawTable& table = *tableView().drawTable;
        EXPECT_EQ(r3d().parent() != nullptr, k.threeD);
        EXPECT_EQ(r3d().view != nullptr, k.threeD);
        EXPECT_EQ(spheres(), k.threeD ? 16 : 0);
        if (k.threeD) {
            EXPECT_FALSE(table.table_spr->visible());
            // Only the cue ball keeps its (nearly transparent) picture, to take the pointer.
            EXPECT_TRUE(tableView().sprite(*console().ball(0)).spr->visible());
            EXPECT_FALSE(tableView().sprite(*console().ball(5)).spr->visible());
        } else {
            // The flat road: the table picture on the layer, every ball its own opaque picture.
            EXPECT_TRUE(table.table_spr->visible());
            EXPECT_NE(table.table_spr->parent(), nullptr);
            for (int i = 0; i < 16; ++i) {
                EXPECT_TRUE(tableView().sprite(*console().ball(i)).spr->visible()) << i;
                EXPECT_DOUBLE_EQ(tableView().sprite(*console().ball(i)).spr->alpha(), 1) << i;
            }
        }
        // Frames keep coming either way.
        const auto renders = r3d().renderCount();
        step(3);
        EXPECT_EQ(r3d().renderCount() > renders, k.threeD);
    }
}

TEST_F(R3dTableTest, TheViewCoversTheTableAndDrawsTheComposedPicture) {
    openTable(kit::Context3DOutcome::hardware());
    ASSERT_NE(r3d().view, nullptr);
    step(1);
    const kit::View3D& view = *r3d().view;
    EXPECT_TRUE(view.showsPicture());
    ASSERT_NE(view.background(), nullptr);
    EXPECT_EQ(view.background()->width(), 1024);
    EXPECT_EQ(view.background()->height(), 512);
    // The screen layout sends the table view's size; a size that is not a number is refused.
    r3d().UpdateDisplaySize(700, 380);
    EXPECT_DOUBLE_EQ(view.width(), 700);
    TraceCapture traces;
    r3d().UpdateDisplaySize(std::nan(""), 380);
    EXPECT_DOUBLE_EQ(view.width(), 700);
    EXPECT_TRUE(traces.contains("ignored"));

    // Clear blanks the view and hides every ball until the cloth is drawn again.
    r3d().Clear();
    EXPECT_FALSE(view.visible());
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(r3d().sphere(i)->obj->visible()) << i;
    r3d().InitBackground(3);
    EXPECT_TRUE(view.visible());
    EXPECT_EQ(r3d().m_type, 3);
}

// ---------------------------------------------------------------------------------------------
// A lost context

TEST_F(R3dTableTest, AContextLostMidShotRebuildsTheViewAndTheShotEndsAsItWould) {
    // The same break without a loss, for the rest positions the physics must reach anyway.
    openTable(kit::Context3DOutcome::hardware());
    breakRack();
    runToRest();
    std::vector<CVector> expected;
    for (int i = 0; i < 16; ++i) expected.push_back(console().ball(i)->m_P);

    openTable(kit::Context3DOutcome::hardware());
    breakRack();
    for (int i = 0; i < 20; ++i) shotFrame();
    ASSERT_TRUE(console().bActiveSim);

    TraceCapture traces;
    backend().loseContext3D();
    shotFrame();  // the loss shows; the frame step sees it and starts again
    EXPECT_TRUE(traces.contains("context was lost"));
    EXPECT_FALSE(ctx().sim.view3D);
    EXPECT_FALSE(r3d().bReady);
    EXPECT_EQ(r3d().renderFirstFrames, 200);
    shotFrame();  // the new context arrives
    EXPECT_TRUE(ctx().sim.view3D);
    EXPECT_TRUE(r3d().bReady);
    EXPECT_EQ(spheres(), 16);
    ASSERT_NE(r3d().view, nullptr);
    EXPECT_EQ(r3d().view->parent(), &r3d());

    runToRest();
    EXPECT_FALSE(console().bActiveSim);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const Ball& b = *console().ball(i);
        EXPECT_EQ(b.m_P.x, expected[static_cast<std::size_t>(i)].x);
        EXPECT_EQ(b.m_P.y, expected[static_cast<std::size_t>(i)].y);
        // Every ball still on the table has a sphere standing where it rests.
        if (Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE) && !Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED)) {
            const kit::Vector3D at = r3d().sphere(i)->obj->transform().position();
            // A resting ball settles without being drawn again: a few hundredths of a unit.
            EXPECT_NEAR(at.x, CSphere::WorldX(r3d().ctx, b.m_P.x), 0.1);
            EXPECT_NEAR(at.y, CSphere::WorldY(r3d().ctx, b.m_P.y), 0.1);
            EXPECT_TRUE(r3d().sphere(i)->obj->visible());
        }
    }
    const auto renders = r3d().renderCount();
    step(2);
    EXPECT_EQ(r3d().renderCount(), renders + 2);
}

TEST_F(R3dTableTest, APottedBallsSphereFadesAsItDropsAndStaysHiddenThroughANewContext) {
    openTable(kit::Context3DOutcome::hardware());
    console().ReRack(true, 7, 0);
    for (int i = 0; i < 3; ++i) shotFrame();
    // Ball 5 rolls straight into the top middle pocket.
    Ball& five = *console().ball(5);
    const CVector pocket = console().m_PocketCtrl->m_pocket[1].m_pos;
    five.Init(pocket.x, pocket.y + 150, 0, 5, Ball::Flg_BALL_ACTIVE);
    five.m_V = CVector(0, -4, 0);
    console().SimStage = 1;
    for (int frame = 0; frame < 30 && five.m_InsidePocketStatus == 0; ++frame) shotFrame();
    ASSERT_NE(five.m_InsidePocketStatus, 0);
    CSphere* sphere = r3d().sphere(5);
    ASSERT_NE(sphere, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        shotFrame();
        SCOPED_TRACE(frame);
        ASSERT_TRUE(Ball::TestFlag(five.m_flags, Ball::Flg_BALL_ACTIVE));
        ASSERT_LT(five.alpha3D, 1);
        // The sphere shows the fade as far as the frame's sub-steps took it.
        EXPECT_DOUBLE_EQ(sphere->obj->material()->alpha(), five.alpha3D);
        EXPECT_TRUE(sphere->obj->visible());
    }
    for (int frame = 0; frame < 100 && Ball::TestFlag(five.m_flags, Ball::Flg_BALL_ACTIVE); ++frame) shotFrame();
    ASSERT_TRUE(Ball::TestFlag(five.m_flags, Ball::Flg_BALL_POTTED));
    EXPECT_FALSE(sphere->obj->visible());

    // A new context makes every sphere again before the renderer is ready: the one of the
    // ball out of play must not come back.
    backend().loseContext3D();
    shotFrame();
    shotFrame();
    ASSERT_TRUE(r3d().bReady);
    for (int frame = 0; frame < 3; ++frame) shotFrame();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(r3d().sphere(i), nullptr);
        EXPECT_EQ(r3d().sphere(i)->obj->visible(), i != 5);
    }
}

// ---------------------------------------------------------------------------------------------
// Detail, pictures and colours

int segmentsW(const CSphere& s) {
    auto g = std::dynamic_pointer_cast<kit::SphereGeometry>(s.obj->geometry());
    return g ? g->segmentsW() : -1;
}

TEST_F(R3dTableTest, DetailChoosesSegmentsAndPictureQuality) {
    openTable(kit::Context3DOutcome::hardware());
    struct Case {
        int detail;
        int segW, segH;
        int pictureWidth;  // with pictures on: "low" 256, "high" 512
        bool traced;
    };
    const Case cases[] = {
        {1, 8, 6, 256, false},  {2, 10, 8, 256, false}, {3, 12, 10, 256, false}, {4, 14, 12, 512, false},
        {5, 16, 14, 512, false}, {0, 16, 14, 256, true}, {9, 16, 14, 512, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.detail);
        TraceCapture traces;
        r3d().SetDetail(k.detail, true);
        EXPECT_EQ(traces.contains("is not 1 to 5"), k.traced);
        for (int i = 0; i < 16; ++i) {
            const CSphere& s = *r3d().sphere(i);
            auto g = std::dynamic_pointer_cast<kit::SphereGeometry>(s.obj->geometry());
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->segmentsW(), k.segW);
            EXPECT_EQ(g->segmentsH(), k.segH);
            EXPECT_DOUBLE_EQ(g->radius(), CRender3D::kBallRadius);
            ASSERT_NE(s.obj->material()->texture(), nullptr) << i;
            EXPECT_EQ(s.obj->material()->texture()->width(), k.pictureWidth) << i;
        }
        // Each ball has its own copy of the geometry.
        EXPECT_NE(r3d().sphere(1)->obj->geometry(), r3d().sphere(2)->obj->geometry());
        step(1);
    }
}

TEST_F(R3dTableTest, WithoutPicturesTheBallsTakeTheirGamesPlainColours) {
    struct Case {
        const char* name;
        int gameType;
        int ball;
        bool textured;
        std::uint32_t colour;  // when not textured
    };
    const Case cases[] = {
        {"8-ball cue ball", 0, 0, false, 0xFFFFFF}, {"8-ball low", 0, 3, false, 0xF9D71D},
        {"8-ball eight", 0, 8, false, 0x171717},    {"8-ball high", 0, 12, false, 0xE00000},
        {"9-ball two", 1, 2, false, 0x002EDA},      {"9-ball seven", 1, 7, false, 0x562509},
        {"9-ball nine keeps a picture", 1, 9, true, 0},
        {"6-ball keeps pictures", 2, 4, true, 0},   {"15-ball keeps pictures", 3, 13, true, 0},
    };
    int openGame = -1;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        if (openGame != k.gameType) {
            openTable(kit::Context3DOutcome::hardware(), k.gameType);
            openGame = k.gameType;
        }
        r3d().SetDetail(2, false);
        const auto material = r3d().sphere(k.ball)->obj->material();
        EXPECT_EQ(material->texture() != nullptr, k.textured);
        if (!k.textured) {
            EXPECT_EQ(material->color(), k.colour);
        }
    }
}

TEST_F(R3dTableTest, SettingsOnlyStoredOutsideATable) {
    openTable(kit::Context3DOutcome::hardware());
    const int before = segmentsW(*r3d().sphere(1));
    Program::commonCtrl->myTableIdx = -1;
    r3d().SetDetail(5, true);
    EXPECT_EQ(r3d().m_detail, 5);
    EXPECT_EQ(segmentsW(*r3d().sphere(1)), before);
    // In the lobby nothing is rendered either.
    const auto renders = r3d().renderCount();
    step(2);
    EXPECT_EQ(r3d().renderCount(), renders);
}

// The asset folder of the build with a manifest that lacks ball 4's picture and names a
// square picture for ball 3.
class R3dBadPictures : public R3dTableTest {
protected:
    void SetUp() override {
        R3dTableTest::SetUp();
        const char* env = std::getenv("BAIZE_ASSET_ROOT");
        ASSERT_NE(env, nullptr);
        original_ = env;
        root_ = fs::temp_directory_path() / ("r3d_assets_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "manifest");
        for (const auto& entry : fs::directory_iterator(original_))
            if (entry.path().filename() != "manifest")
                fs::create_directory_symlink(fs::absolute(entry.path()), root_ / entry.path().filename());
        std::ifstream in(fs::path(original_) / "manifest" / "default.json");
        nlohmann::json m = nlohmann::json::parse(in);
        nlohmann::json kept = nlohmann::json::array();
        for (auto& a : m["assets"]) {
            if (a["id"] == "img/ball_textures/low/4ball.png") continue;
            if (a["id"] == "img/ball_textures/low/3ball.png") a["path"] = "img/ball_textures/env.png";
            kept.push_back(a);
        }
        m["assets"] = kept;
        std::ofstream(root_ / "manifest" / "default.json") << m.dump();
        ::setenv("BAIZE_ASSET_ROOT", (root_.string() + "/").c_str(), 1);
    }
    void TearDown() override {
        R3dTableTest::TearDown();
        ::setenv("BAIZE_ASSET_ROOT", original_.c_str(), 1);
        fs::remove_all(root_);
    }
    std::string original_;
    fs::path root_;
};

TEST_F(R3dBadPictures, AMissingOrMisshapenBallPictureLeavesThatBallPlainColoured) {
    TraceCapture traces;
    openTable(kit::Context3DOutcome::hardware(), 0, [] { ctx().sim.graphicsTextures = true; });
    ASSERT_TRUE(ctx().sim.view3D);
    EXPECT_TRUE(traces.contains("4ball.png is missing"));
    EXPECT_TRUE(traces.contains("3ball.png is 128x128, not a 2:1 sphere map"));
    for (int ball : {3, 4}) {
        SCOPED_TRACE(ball);
        const auto material = r3d().sphere(ball)->obj->material();
        EXPECT_EQ(material->texture(), nullptr);
        EXPECT_EQ(material->color(), ball == 3 ? 0xE00000u : 0xFD0095u);
    }
    EXPECT_NE(r3d().sphere(5)->obj->material()->texture(), nullptr);
    // The set-up dialog asks again: the same outcome, no crash, and the table renders.
    r3d().SetDetail(3, true);
    EXPECT_EQ(r3d().sphere(4)->obj->material()->texture(), nullptr);
    breakRack();
    for (int i = 0; i < 5; ++i) shotFrame();
    EXPECT_TRUE(r3d().view->showsPicture());
}

TEST_F(R3dTableTest, AShadowModeOutOfRangeShowsNoShadowsAndTheTablePlays) {
    TraceCapture traces;
    // As a corrupt login record could restore it.
    openTable(kit::Context3DOutcome::hardware(), 0, [] { ctx().display.g_shadowType = 7; });
    EXPECT_TRUE(traces.contains("shadow mode 7 unknown"));
    auto plates = [this] {
        int n = 0;
        for (int i = 0; i < 16; ++i)
            for (const auto& p : r3d().sphere(i)->m_shadow) n += p != nullptr;
        return n;
    };
    EXPECT_EQ(plates(), 0);
    r3d().UpdateShadowMode(2);
    // Balls out of play keep what they had; the 15 object balls and the cue ball are in play.
    EXPECT_EQ(plates(), 16 * 3);
    r3d().UpdateShadowMode(-4);
    EXPECT_EQ(plates(), 0);
    breakRack();
    for (int i = 0; i < 5; ++i) shotFrame();
    EXPECT_TRUE(r3d().view->showsPicture());
}

// ---------------------------------------------------------------------------------------------
// Screenshots for the eye (not compared: they depend on the drawing libraries' versions)

TEST_F(R3dTableTest, ScreenshotsOfRacksByDetailPicturesAndShadows) {
    // Beside the test programs' folder: the build tree, wherever the test is started from.
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "r3d_screenshots";
    fs::create_directories(dir);
    std::vector<std::uint32_t> probes;
    for (int game : {0, 1}) {
        openTable(kit::Context3DOutcome::hardware(), game);
        console().ReRack(true, 7, game);
        for (int detail : {2, 5}) {
            for (bool textures : {true, false}) {
                for (int shadow : {0, 1, 2}) {
                    r3d().SetDetail(detail, textures);
                    r3d().UpdateShadowMode(shadow);
                    shotFrame();
                    const std::string name = std::string(game == 0 ? "8ball" : "9ball") + "_detail" +
                                             std::to_string(detail) + (textures ? "_pictures" : "_plain") +
                                             "_shadow" + std::to_string(shadow) + ".png";
                    EXPECT_TRUE(backend().savePng((dir / name).string())) << name;
                }
            }
        }
        // Two cloths, and a frame mid-shot with the balls rolling.
        r3d().SetDetail(5, true);
        r3d().UpdateShadowMode(2);
        Program::commonCtrl->SetClothType(3);
        shotFrame();
        EXPECT_TRUE(backend().savePng((dir / (std::string(game == 0 ? "8ball" : "9ball") + "_cloth3.png")).string()));
        Ball& cue = *console().ball(0);
        cue.Strike(cue.m_P.x + 100, cue.m_P.y + 3, 0, cue.m_P.x, cue.m_P.y, 0, kit::Vector3D(0, 0.3, 0), 0, 90);
        for (int i = 0; i < 40; ++i) shotFrame();
        EXPECT_TRUE(backend().savePng((dir / (std::string(game == 0 ? "8ball" : "9ball") + "_midshot.png")).string()));
    }
}

} // namespace

// A picture of the table layer in the flat view with two seated players in a race to 3, for
// a person to look at. Written into the build tree (beside the asset folder), never compared.
#include "app/Main.h"
#include "app/Program.h"
#include "dt_fixture.h"

#include "table/TableViewCtrl.h"
#include "kit/Context3DOutcome.h"
#include "kit/HeadlessBackend.h"
#include "support/ScreenshotDir.h"

namespace {

class DtScreenshotTest : public DrawTableFixture {};

TEST_F(DtScreenshotTest, TwoSeatedPlayersInARaceToThree) {
    backend().scriptContext3D(kit::Context3DOutcome::software());
    roomUser(3, "u-anna", "Anna");
    roomUser(4, "u-bartholomew", "Bartholomew Featherstonehaugh");
    atTable(0);
    table().seat1P_uid = "u-anna";
    table().seat2P_uid = "u-bartholomew";
    table().raceTo = 3;
    table().racksP1 = 1;
    table().racksP2 = 2;
    startGame();
    table().bTurn1P = true;
    rules().m_bTurn1P = true;
    console->ReRack(true, 12345, 0);

    Main::CreateGameShell();
    Main::RemoveLobbyCtrl();
    step(2);
    ctx().sim.view3D = false;
    view->Enable3D(false);
    dt->Resize(1, true);
    dt->UpdateTableButtons();
    dt->UpdateRacksInfo();
    dt->ShowBallIHandRegion(true);
    ctx().game->SetGameReady(true);
    for (int i = 0; i < Console::kMaxBalls; ++i) console->ball(i)->bForceDraw = true;
    std::vector<DrawnBall> drawn;
    console->BallsToDraw(drawn);
    view->DrawBalls(*console, drawn);
    // The shared controller's chat lies over the bottom rail at this size; the picture is of
    // the table layer.
    Program::commonCtrl->setVisible(false);
    step(30);

    EXPECT_TRUE(dt->table_spr->visible());
    EXPECT_EQ(dt->table_spr->parent(), dt->bgSurf.get());
    EXPECT_TRUE(dt->imgTurnP1_bmp->visible());
    EXPECT_NE(dt->tableTextP1_id, -1);
    EXPECT_NE(dt->tableTextP2_id, -1);
    EXPECT_TRUE(dt->racksP1Text->visible());
    // The cloth shows where the table picture lies: a non-black pixel in the middle of it.
    const kit::Point mid = dt->table_spr->localToGlobal({480, 262});
    const std::uint32_t px = backend().framePixel(int(mid.x), int(mid.y));
    EXPECT_NE(px & 0xFFFFFF, 0x333333u) << std::hex << px;

    const auto path = screenshotDir() / "dt_table_layer_two_players.png";
    EXPECT_TRUE(backend().savePng(path.string())) << path;
}

} // namespace

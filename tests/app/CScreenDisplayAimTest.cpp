// The screen display's aiming: the drag control's step and sign rules, the pointer control's
// virtual pointer, the guards of both, the press and release, the reset and power distance,
// the zone marker, and the shared controller's routing to it.
#include "TableContextFixture.h"
#include "CScreenDisplayTestSupport.h"

#include "app/Program.h"
#include "table/TableViewCtrl.h"
#include "aim/DrawAimFineTuner.h"
#include "table/CTableCtrl.h"
#include "lobby/playerList/CPlayerList.h"

#include <cmath>
#include <functional>

namespace {

// 10 pixels to the power 2.3, over 20000: one small drag step at scale 1.
constexpr double kStep10 = 0.009976311574844394;
// 75 pixels and beyond: the largest step of one event.
constexpr double kStep75 = 1.0270956979059238;

// Fixture for the aiming tests: seats the player at a table and keeps shortcuts to the console,
// the table view and the cue. A test that calls open() again must fetch console and view anew and
// reach the cue through the view, because these members still hold the pointers from SetUp.
class AimTest : public ScreenDisplayTest {
protected:
    void SetUp() override {
        ScreenDisplayTest::SetUp();
        console = &sitAtTable();
        view = Program::gameCtrl->tableView.get();
        cue = view->cue.get();
        // The pointer control refuses to aim unless the cue's select is 1; the refusing cases
        // below use 2 for a move and 0 for a press.
        cue->select = 1;
        // At scale 1 a stage pixel counts as one pixel of drag, so kStep10 and kStep75 hold
        // without conversion.
        Program::gameScaleX = Program::gameScaleY = Program::gameScale = 1;
    }

    // A move as the stage reports it: the stage's pointer is where the event says.
    void moveTo(double x, double y) {
        stage().setPointer(x, y);
        kit::MouseEvent e(kit::MouseEvent::MOUSE_MOVE, true);
        e.stageX = x;
        e.stageY = y;
        sd->MouseMove(e);
    }

    // Borrowed pointers: the program's objects own what they point at, so nothing is freed here.
    Console* console = nullptr;
    TableViewCtrl* view = nullptr;
    Cue* cue = nullptr;
};

// -- the drag control ------------------------------------------------------------------------------

struct DragStepCase {
    const char* name;
    double scaleX, scaleY;
    double dx, dy;
    double turn;  // the change of angleRad
};

// A step is the distance to the power 2.3, over 20000: 10 px gives 199.53 / 20000 = 0.00998. The
// cap is 75 times the scale of the step's own axis, the divisor is the scale of the other axis. So
// 150 px across at scale 2 by 1 just reaches the cap and turns by about 5.06, undivided.
const DragStepCase kDragSteps[] = {
    {"10 px across", 1, 1, 10, 0, kStep10},
    {"75 px across", 1, 1, 75, 0, kStep75},
    {"500 px across: no more than 75", 1, 1, 500, 0, kStep75},
    {"10 px down", 1, 1, 0, 10, kStep10},
    {"both at once add up", 1, 1, 10, 75, kStep10 + kStep75},
    // The scales are crossed: the horizontal step is divided by the vertical scale.
    {"across at scale 2 by 1", 2, 1, 10, 0, kStep10},
    {"down at scale 2 by 1", 2, 1, 0, 10, kStep10 / 2},
    {"150 px across at scale 2: the cap is 75 scaled pixels", 2, 1, 150, 0, std::pow(150, 2.3) / 20000},
};

TEST_F(AimTest, DragStepGrowsWithThePowerOfTheMoveUpToItsCap) {
    Program::g_bContrlType = Program::CONTROL_TYPE_MOBILE;
    // Far left of and below every pointer position: no sign rule applies.
    cue->spos = CVector(-1000, 10000);
    for (const DragStepCase& c : kDragSteps) {
        SCOPED_TRACE(c.name);
        Program::gameScaleX = c.scaleX;
        Program::gameScaleY = c.scaleY;
        // Steps add to the angle already there, so each case must start from zero for c.turn to be
        // the whole angle.
        sd->angleRad = 0;
        sd->OnMouseDown(100, 100);
        moveTo(100 + c.dx, 100 + c.dy);
        EXPECT_DOUBLE_EQ(sd->angleRad, c.turn);
        EXPECT_EQ(sd->vx, 0);
        EXPECT_EQ(sd->vy, 0);
        // The reference point follows the pointer in full even where the turn is capped: after the
        // 500 px case it stands at 600, so the excess is dropped and not carried into the next
        // move.
        EXPECT_EQ(sd->refStageX, 100 + c.dx);
        EXPECT_EQ(sd->refStageY, 100 + c.dy);
    }
}

TEST_F(AimTest, DragStepPutsTheAimPointAtTheDistanceAlongTheAngle) {
    Program::g_bContrlType = Program::CONTROL_TYPE_MOBILE;
    cue->spos = CVector(-1000, 10000);
    sd->OnMouseDown(100, 100);
    moveTo(110, 100);
    EXPECT_EQ(sd->angleRad, kStep10);
    EXPECT_DOUBLE_EQ(sd->vectd.x, std::cos(kStep10));
    EXPECT_DOUBLE_EQ(sd->vectd.y, std::sin(kStep10));
    // The aim point is the ball's position plus 1400 table units along the angle, and both ratios
    // (700/2400 and 350/1200) shrink those units by 0.29167 to 408.33 px. At this small angle x is
    // about 408.31 - 1000 = -591.69 and y about 4.07 + 10000 = 10004.07.
    EXPECT_DOUBLE_EQ(sd->_lMouseX, 1400 * std::cos(kStep10) * (700.0 / 2400) - 1000);
    EXPECT_DOUBLE_EQ(sd->_lMouseY, 1400 * std::sin(kStep10) * (350.0 / 1200) + 10000);
    // Steps accumulate from where the last one left the pointer.
    moveTo(120, 100);
    // The second step is measured from 110, not from the press. Two 10 px steps give about 0.020,
    // while a single 20 px step would give 0.049 because the power makes long moves count for
    // more.
    EXPECT_DOUBLE_EQ(sd->angleRad, 2 * kStep10);
}

// One press and one 10 px move about a ball at a chosen place. Stage y grows downward, so a
// pointer whose y is smaller than the ball's is above it.
struct SignCase {
    const char* name;
    double ballX, ballY;    // the cue ball's stage position
    double pressX, pressY;  // the press, then a 10 px move
    double dx, dy;
    double turn;
};

// The sign of a horizontal step depends on whether the pointer is above or below the ball, the
// sign of a vertical step on whether it is right or left of it. Equality keeps the sign: pressing
// at y 400 with the ball at y 400 still turns by +kStep10.
const SignCase kSigns[] = {
    {"right of and above the ball", 500, 500, 600, 400, 10, 0, kStep10},
    {"leftward drag", 500, 500, 600, 400, -10, 0, -kStep10},
    {"below the ball: the horizontal step turns the other way", 500, 300, 600, 400, 10, 0, -kStep10},
    {"level with the ball: the horizontal step keeps its sign", 500, 400, 600, 400, 10, 0, kStep10},
    {"right of the ball, moving down", 500, 500, 600, 400, 0, 10, kStep10},
    {"left of the ball: the vertical step turns the other way", 700, 500, 600, 400, 0, 10, -kStep10},
    {"straight above the ball: the vertical step keeps its sign", 600, 500, 600, 380, 0, 10, kStep10},
};

TEST_F(AimTest, DragTurnsTheSameWayAboutTheBallOnEitherSide) {
    Program::g_bContrlType = Program::CONTROL_TYPE_MOBILE;
    for (const SignCase& c : kSigns) {
        SCOPED_TRACE(c.name);
        cue->spos = CVector(c.ballX, c.ballY);
        sd->angleRad = 0;
        sd->OnMouseDown(c.pressX, c.pressY);
        moveTo(c.pressX + c.dx, c.pressY + c.dy);
        EXPECT_DOUBLE_EQ(sd->angleRad, c.turn);
    }
}

// One condition that can block aiming, with the expected answer of each control, since the two do
// not check the same conditions.
struct AimGuardCase {
    const char* name;
    // Run after the player is seated, so the lambdas look the table view up through Program when
    // called; the table itself is built before there is a view to capture.
    std::function<void(Console&)> set;
    bool dragRefuses;
    bool pointerRefuses;
};

// The rows where the two answers differ matter most: the power bar's pressed button stops the drag
// control alone, while hovering over the bar or the fine tuner, or an unselected cue, stops the
// pointer control alone.
const AimGuardCase kGuards[] = {
    {"the simulation runs", [](Console& c) { c.bActiveSim = true; }, true, true},
    {"the cue ball is held", [](Console&) { Program::commonCtrl->cueBallGrab = true; }, true, true},
    {"over the player list", [](Console&) { Program::commonCtrl->playerList->bOnMouseOver = true; }, true, true},
    {"the power bar's button is down", [](Console&) { TableViewCtrl& view = *Program::gameCtrl->tableView; view.powerBar->g_mouseDown = true; }, true, false},
    {"over the power bar", [](Console&) { TableViewCtrl& view = *Program::gameCtrl->tableView; view.powerBar->bMouseOver = true; }, false, true},
    {"the close-up's button is down", [](Console&) { TableViewCtrl& view = *Program::gameCtrl->tableView; view.drawMiniCam->bMouseDown = true; }, true, true},
    {"the cue is not selected", [](Console&) { TableViewCtrl& view = *Program::gameCtrl->tableView; view.cue->select = 2; }, false, true},
    {"over the fine tuner",
     [](Console&) {
         // The hover flag lives on the tuner object, so the case puts one into the view before
         // setting it.
         TableViewCtrl& view = *Program::gameCtrl->tableView;
         view.drawAimFineTuner = std::make_shared<DrawAimFineTuner>(view.aimContext);
         view.drawAimFineTuner->bMouseOver = true;
     },
     false, true},
    {"no cue to aim with", [](Console&) { TableViewCtrl& view = *Program::gameCtrl->tableView; view.cue.reset(); }, true, true},
};

TEST_F(AimTest, GuardsOfEachControl) {
    for (int type : {Program::CONTROL_TYPE_MOBILE, Program::CONTROL_TYPE_PC}) {
        for (const AimGuardCase& c : kGuards) {
            SCOPED_TRACE(std::string(c.name) + (type == 0 ? " (drag)" : " (pointer)"));
            // Each case gets a newly opened display and table, because the conditions leave flags
            // set, and the last one removes the cue altogether.
            open(950, 700);
            console = &sitAtTable();
            view = Program::gameCtrl->tableView.get();
            view->cue->select = 1;
            view->cue->spos = CVector(500, 500);
            Program::g_bContrlType = type;
            // The press comes before the condition is set: several of these conditions would
            // refuse the press as well, and the move's own guard would then go untested.
            sd->OnMouseDown(600, 400);
            ASSERT_TRUE(sd->g_bShotAim);
            // A marker value no accepted move here produces, so finding -7 in both coordinates
            // afterwards shows that the move was refused.
            sd->_lMouseX = sd->_lMouseY = -7;
            c.set(*console);

            // Right of and above the ball, the two parts of this drag pull opposite ways: 10 px
            // across adds 0.00998 and 5 px up takes off 0.00203. About 0.00795 remains, so an
            // accepted drag cannot leave the angle at zero.
            moveTo(610, 395);

            const bool refused = type == Program::CONTROL_TYPE_MOBILE ? c.dragRefuses : c.pointerRefuses;
            EXPECT_EQ(sd->_lMouseX == -7 && sd->_lMouseY == -7, refused);
            // A refused move must also leave the reference point at the press, x 600.
            EXPECT_EQ(sd->refStageX == 600, refused);
            if (type == Program::CONTROL_TYPE_MOBILE) {
                EXPECT_EQ(sd->angleRad == 0, refused);
            }
        }
    }
}

// -- the pointer control ---------------------------------------------------------------------------

TEST_F(AimTest, PointerControlMirrorsTheVirtualPointerThroughTheBall) {
    Program::g_bContrlType = Program::CONTROL_TYPE_PC;
    cue->spos = CVector(500, 400);
    sd->OnMouseDown(300, 200);
    moveTo(310, 205);
    EXPECT_EQ(sd->stagex, 310);
    EXPECT_EQ(sd->stagey, 205);
    EXPECT_EQ(sd->oldx, 310);
    EXPECT_EQ(sd->oldy, 205);
    EXPECT_EQ(sd->refStageX, 310);
    // The vector runs from the virtual pointer to the ball: 500 - 310 = 190 and 400 - 205 = 195.
    // Adding it to the ball's position once more gives the aim point on the far side, (690, 595).
    EXPECT_EQ(sd->vectd.x, 190);
    EXPECT_EQ(sd->vectd.y, 195);
    EXPECT_EQ(sd->_lMouseX, 690);
    EXPECT_EQ(sd->_lMouseY, 595);
}

TEST_F(AimTest, VirtualPointerClosesAHundredthOfTheGapPerMove) {
    Program::g_bContrlType = Program::CONTROL_TYPE_PC;
    cue->spos = CVector(500, 400);
    sd->OnMouseDown(300, 200);
    sd->stagex = 200;  // 100 px behind the mouse
    moveTo(310, 200);
    // The virtual pointer takes the mouse's own 10 px and a hundredth of the 100 px it lags
    // behind: 200 + 10 + 1 = 211. The aim is then mirrored from 211 and not from the mouse: 500 +
    // (500 - 211) = 789.
    EXPECT_DOUBLE_EQ(sd->stagex, 211);
    EXPECT_DOUBLE_EQ(sd->stagey, 200);
    EXPECT_DOUBLE_EQ(sd->_lMouseX, 789);
}

TEST_F(AimTest, PointerMovesOverThePowerBarStillMoveTheVirtualPointer) {
    Program::g_bContrlType = Program::CONTROL_TYPE_PC;
    cue->spos = CVector(500, 400);
    sd->OnMouseDown(300, 200);
    moveTo(305, 200);
    const double aimX = sd->_lMouseX, aimY = sd->_lMouseY;

    // Hovering over the bar freezes the aim point and the reference point but not the virtual
    // pointer. Were that frozen too, it would lag behind the mouse once the pointer left the bar,
    // and the aim would be off.
    view->powerBar->bMouseOver = true;
    moveTo(320, 210);
    EXPECT_EQ(sd->stagex, 320);
    EXPECT_EQ(sd->stagey, 210);
    EXPECT_EQ(sd->_lMouseX, aimX);
    EXPECT_EQ(sd->_lMouseY, aimY);
    EXPECT_EQ(sd->refStageX, 305);

    view->powerBar->bMouseOver = false;
    moveTo(321, 210);
    // With no lag to make up, the first move off the bar aims from the mouse's real place: (679,
    // 590).
    EXPECT_EQ(sd->_lMouseX, 500 + (500 - 321));
    EXPECT_EQ(sd->_lMouseY, 400 + (400 - 210));
}

TEST_F(AimTest, OnlyTheTwoControlTypesMove) {
    cue->spos = CVector(500, 400);
    // A value that is neither control type. The press still records its point, but the move after
    // it changes nothing.
    Program::g_bContrlType = 2;
    sd->OnMouseDown(300, 200);
    moveTo(350, 260);
    EXPECT_EQ(sd->angleRad, 0);
    EXPECT_EQ(sd->oldx, 300);
    EXPECT_EQ(sd->stagex, 300);
    EXPECT_EQ(sd->_lMouseX, 0);
    EXPECT_EQ(sd->refStageX, 300);
}

// -- press and release -----------------------------------------------------------------------------

TEST_F(AimTest, PressStartsAnAimAtThePressPoint) {
    Program::g_bContrlType = Program::CONTROL_TYPE_MOBILE;
    cue->select = 0;  // the drag control does not ask
    sd->OnMouseDown(321, 123);
    EXPECT_TRUE(sd->g_bShotAim);
    // The last mouse position, the reference point and the virtual pointer all start at the press,
    // so the first move is measured from there under either control.
    EXPECT_EQ(sd->oldx, 321);
    EXPECT_EQ(sd->refStageX, 321);
    EXPECT_EQ(sd->stagex, 321);
    EXPECT_EQ(sd->oldy, 123);
    EXPECT_EQ(sd->refStageY, 123);
    EXPECT_EQ(sd->stagey, 123);
    // The marker jumps to the press at once; later it eases from this place toward the reference
    // point. Pressing does not show it.
    EXPECT_EQ(sd->zoneSpr->x(), 321);
    EXPECT_EQ(sd->zoneSpr->y(), 123);
    EXPECT_FALSE(sd->zoneSpr->visible());
}

struct PressCase {
    const char* name;
    int controlType;
    std::function<void(Console&)> set;
};

// Control type 1 is the pointer control and 0 the drag control. An unselected cue is tried with
// the pointer control, as the drag control accepts a press without one.
const PressCase kRefusedPresses[] = {
    {"pointer control, cue not selected", 1, [](Console&) { TableViewCtrl& view = *Program::gameCtrl->tableView; view.cue->select = 0; }},
    {"cue ball held", 0, [](Console&) { Program::commonCtrl->cueBallGrab = true; }},
    {"power bar's button down", 0, [](Console&) { TableViewCtrl& view = *Program::gameCtrl->tableView; view.powerBar->g_mouseDown = true; }},
    {"close-up's button down", 1, [](Console&) { TableViewCtrl& view = *Program::gameCtrl->tableView; view.drawMiniCam->bMouseDown = true; }},
};

TEST_F(AimTest, RefusedPressesLeaveTheAimAlone) {
    for (const PressCase& c : kRefusedPresses) {
        SCOPED_TRACE(c.name);
        open(950, 700);
        console = &sitAtTable();
        view = Program::gameCtrl->tableView.get();
        view->cue->select = 1;
        Program::g_bContrlType = c.controlType;
        c.set(*console);
        sd->OnMouseDown(321, 123);
        EXPECT_FALSE(sd->g_bShotAim);
        // Zero and -1 are the values of a display that has not been pressed, which is why every
        // case opens a new one.
        EXPECT_EQ(sd->refStageX, 0);
        EXPECT_EQ(sd->oldx, -1);
    }
}

TEST_F(AimTest, ReleaseEndsTheAimAndFreesTheCloseUpOnlyForTheDragControl) {
    for (int type : {Program::CONTROL_TYPE_MOBILE, Program::CONTROL_TYPE_PC}) {
        SCOPED_TRACE(type);
        Program::g_bContrlType = type;
        sd->OnMouseDown(300, 200);
        // Set after the press, since a press while the close-up's button is down is refused.
        view->drawMiniCam->bMouseDown = true;
        const double aimX = sd->_lMouseX;
        // The release position is far from the press on purpose: letting go must not count as a
        // last move and shift the aim.
        sd->MouseUp(999, 999);
        EXPECT_FALSE(sd->g_bShotAim);
        EXPECT_EQ(view->drawMiniCam->bMouseDown, type == Program::CONTROL_TYPE_PC);
        EXPECT_EQ(sd->_lMouseX, aimX);
        // The pointer control leaves this flag set, and it would make a later press be refused.
        view->drawMiniCam->bMouseDown = false;
    }
}

// -- reset and power distance ----------------------------------------------------------------------

TEST_F(AimTest, InitMouseMoveKeepsTheAngleWithoutOneOrWithMinusOne) {
    cue->_x = 200;
    cue->_y = 150;
    const std::optional<double> none;
    // No angle and -1 both mean "keep the present angle"; any other value, here 1.2, replaces it.
    for (std::optional<double> angle : {none, std::optional<double>(-1.0), std::optional<double>(1.2)}) {
        SCOPED_TRACE(angle ? std::to_string(*angle) : "none");
        sd->angleRad = 0.5;
        sd->dist = 1400;
        sd->InitMouseMove(angle);
        const double expected = angle && *angle != -1 ? *angle : 0.5;
        EXPECT_EQ(sd->angleRad, expected);
        // The reset brings the distance back to 600 units, 175 px on the stage, measured from the
        // cue's _x and _y. At angle 1.2 the aim point is about (263.4, 313.1).
        EXPECT_EQ(sd->dist, 600);
        EXPECT_DOUBLE_EQ(sd->_lMouseX, 600 * std::cos(expected) * (700.0 / 2400) + 200);
        EXPECT_DOUBLE_EQ(sd->_lMouseY, 600 * std::sin(expected) * (350.0 / 1200) + 150);
    }
}

TEST_F(AimTest, PowerDistanceSetsTheCueLineFromTheCue) {
    cue->_x = 200;
    cue->_y = 150;
    cue->cueAngle = 90;
    sd->SetPowerDistance(50);
    // Each point of power is worth 40 units of distance: 50 gives 2000 and 100 gives 4000. The
    // call also moves the line's start, spos, to the cue's _x and _y.
    EXPECT_EQ(sd->dist, 2000);
    EXPECT_EQ(cue->spos.x, 200);
    EXPECT_EQ(cue->spos.y, 150);
    // The shortened pi of the aiming: 90 degrees is not quite a right angle.
    EXPECT_EQ(CScreenDisplay::DEG2RAD, 0.017453292222222222);
    // Ninety degrees becomes 1.5707963, about 2.7e-8 short of a right angle, so 2000 units out the
    // end of the line lies roughly 0.00005 to the right of 200.
    EXPECT_DOUBLE_EQ(cue->epos.x, std::cos(90 * 0.017453292222222222) * 2000 + 200);
    EXPECT_NE(cue->epos.x, 200);
    EXPECT_DOUBLE_EQ(cue->epos.y, 2150);
    sd->SetPowerDistance(100);
    EXPECT_EQ(sd->dist, 4000);
}

// The aiming holds the display as its play state's ScreenAim and asks it through its hooks.
TEST_F(AimTest, TheAimingsRestartAndPowerReachTheDisplaysAim) {
    ScreenAim* aim = view->aimContext.view.play.screenAim();
    // Both sides are compared as ScreenAim pointers, to show that the aiming's hook leads to this
    // very display and not to another one.
    ASSERT_EQ(aim, static_cast<ScreenAim*>(sd.get()));
    cue->_x = 200;
    cue->_y = 150;
    sd->angleRad = 0.5;
    sd->dist = 1400;
    aim->aimRestart(std::nullopt);
    EXPECT_EQ(sd->angleRad, 0.5);
    EXPECT_EQ(sd->dist, 600);
    aim->aimRestart(1.2);
    EXPECT_EQ(sd->angleRad, 1.2);
    aim->powerReach(50);
    EXPECT_EQ(sd->dist, 2000);
}

TEST_F(AimTest, ZeroPowerPutsTheNextDragStepOnTheCueBall) {
    Program::g_bContrlType = Program::CONTROL_TYPE_MOBILE;
    // Both pairs are set because SetPowerDistance copies _x and _y into spos, and the drag step
    // then measures from spos.
    cue->_x = cue->spos.x = 420;
    cue->_y = cue->spos.y = 240;
    sd->SetPowerDistance(0);
    sd->OnMouseDown(600, 100);
    moveTo(640, 100);
    // The drag still turns the angle, but at distance zero every angle puts the aim point on the
    // ball itself.
    EXPECT_NE(sd->angleRad, 0);
    EXPECT_EQ(sd->_lMouseX, 420);
    EXPECT_EQ(sd->_lMouseY, 240);
}

// -- the zone marker -------------------------------------------------------------------------------

TEST_F(AimTest, ZoneMarkerEasesTowardTheReferencePoint) {
    Program::g_bContrlType = Program::CONTROL_TYPE_MOBILE;
    cue->spos = CVector(-1000, 10000);
    sd->OnMouseDown(100, 100);
    moveTo(200, 300);
    sd->Process();
    // Each Process call covers 7 % of the remaining way: x goes from 100 to 107 and y from 100 to
    // 114.
    EXPECT_DOUBLE_EQ(sd->zoneSpr->x(), 200 * 0.07 + 100 * 0.93);
    EXPECT_DOUBLE_EQ(sd->zoneSpr->y(), 300 * 0.07 + 100 * 0.93);
    // What is left shrinks by 0.93 per call. After 401 calls the 200 px gap in y is about 5e-11,
    // well inside the tolerance.
    for (int i = 0; i < 400; ++i) sd->Process();
    EXPECT_NEAR(sd->zoneSpr->x(), 200, 1e-9);
    EXPECT_NEAR(sd->zoneSpr->y(), 300, 1e-9);
}

TEST_F(AimTest, TableLayoutRedrawsTheZoneMarkerAtTheNewScale) {
    EXPECT_EQ(sd->zoneSpr->width(), 48);
    // The new width gives a scale of 1920 / 1024 = 1.875, so the circle of radius 24 grows from 48
    // to 90 px across.
    resizeWindow(1920, 1080);
    sd->Resize();
    EXPECT_DOUBLE_EQ(sd->zoneSpr->width(), 2 * 24 * 1.875);
    EXPECT_FALSE(sd->zoneSpr->visible());
}

// -- routing from the shared controller ------------------------------------------------------------

TEST_F(AimTest, SharedControllerRoutesNothingOffThePlayersTurn) {
    // The table registry gives the local player no turn, in the lobby or at a table.
    Program::tableCtrl = std::make_shared<CTableCtrl>(programTableContext());
    Program::g_bContrlType = Program::CONTROL_TYPE_PC;
    cue->spos = CVector(500, 400);
    // Table -1 is the lobby and 4 a table; being seated does not by itself make it the player's
    // turn.
    for (int table : {-1, 4}) {
        SCOPED_TRACE(table);
        Program::commonCtrl->myTableIdx = table;
        // MouseDown() takes no position, so the stage's pointer is put in place first.
        stage().setPointer(300, 200);
        Program::commonCtrl->MouseDown();
        // The controller still tracks its own button state when it passes nothing on; the
        // display's aim flag and its unpressed oldx of -1 show that neither the press nor the move
        // reached it.
        EXPECT_TRUE(Program::commonCtrl->mouseDown());
        EXPECT_FALSE(sd->g_bShotAim);
        kit::MouseEvent e(kit::MouseEvent::MOUSE_MOVE, true);
        e.stageX = 320;
        e.stageY = 200;
        Program::commonCtrl->MouseMove(e);
        EXPECT_EQ(sd->oldx, -1);
        Program::commonCtrl->MouseUp();
        EXPECT_FALSE(Program::commonCtrl->mouseDown());
    }
}

} // namespace

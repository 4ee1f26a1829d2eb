#pragma once
// TableViewCtrl: the table view's controller: the display side of the play controller. It
// builds and lays out the table's widgets (the table layer, the cue, the mouse control, the
// close-up, the controls help, the power bar, the sight lines, the text pools, the game
// buttons, the end-practice button and the 3D view), holds the balls' pictures (BallView) and
// answers the simulation's SimView hooks.
//
// Made once by the table-screen controller (CGameCtrl) next to its Console, which is given
// this controller as its view, and kept for the run. The screen display, the table layer,
// the 3D view, the shared controller and the drive reach the widgets through its fields.
#include "aim/AimWidgets.h"
#include "view/BallView.h"

#include "kit/EventDispatcher.h"

#include <memory>
#include <vector>

// (The aiming widgets' classes are declared with AimWidgets.)
class CGameButtons;
class CRender3D;
class TableDebugPictures;
namespace kit {
class Bitmap;
class MouseEvent;
class Sprite;
}

struct TableContext;
struct AimContext;

class TableViewCtrl : public BallView, public AimWidgets {
    TableContext& ctx_;

public:
    // table: the table screen's context; view: the table view's; aim: the one it hands the
    // aiming widgets it builds.
    TableViewCtrl(TableContext& table, ViewContext& view, AimContext& aim);
    TableContext& context() const { return ctx_; }
    AimContext& aimContext;
    ~TableViewCtrl() override;

    // -- the table widgets the screen display lays out and aims with ------------------------
    // Each stays null until the first set-up builds it (and without a display), so every user
    // checks for null.
    // (drawTable, cue, mouseCtrl, drawMiniCam, controlsHelper, the two sight lines, powerBar,
    // drawAimFineTuner, strikeCueBallHelper and the aiming's labels are AimWidgets'.)
    std::shared_ptr<kit::Sprite> ghostBall_spr;  // where the cue ball meets the predicted ball
    std::shared_ptr<CGameButtons> gameButtons;            // null while the dialog does not exist
    std::shared_ptr<CRender3D> render3D;                  // null without a 3D view
    bool bCreatedButtonsDlg = false;                      // the game-button dialog exists
    bool CreatedButtons() const { return bCreatedButtonsDlg; }
    // The table's game buttons (start, practice, how to play, find match), centred near the
    // top of the table: a new panel each call, the old one (and its listeners) taken away.
    void CreateButtonsDlg();
    // Takes the panel away, when there is one; the panel asks for it once it has faded out.
    void DestroyButtonsDlg();
    // Shows the end-practice button with its normal picture and its pointer listeners, or
    // hides it without them: a hidden button never answers the pointer.
    void ShowEndPracticeButton(bool show);
    void AddPracticeEventListeners();
    void RemovePracticeEventListeners();
    // The pointer over and off the button swaps its picture; a click ends the practice of the
    // player's table, and does nothing at a table that is not practising.
    void OnGameEndpracticeMouseOver(kit::MouseEvent&);
    void OnGameEndpracticeMouseOut(kit::MouseEvent&);
    void OnGameEndpracticeClick(kit::MouseEvent&);
    // The text engines of the table: the 16 name labels (GameText) and the two status lines,
    // one slot each, so a new status text replaces the last. The other pools stay plain
    // containers until their widgets fill them.
    std::shared_ptr<FontEngine> GameText, TableInfoText, TableInfoTextSub;
    std::shared_ptr<kit::Sprite> gameEndpractice_spr;  // the end-practice button, hidden until asked
    // The end-practice button's scale per unit of the table's scale factor, set on each resize.
    static constexpr double kEndPracticeScale = 0.7;
    std::shared_ptr<kit::Bitmap> gameEndpractice_bmp, gameEndpractice_mo_bmp;  // its pictures

    // Re-lays the controller's own widgets and the balls' pictures after a screen change.
    void ReSize();
    // true makes the strike hint (once) centred over the table view; false removes it.
    void ShowStrikeCueBallHelper(bool show);
    // true makes the fine tuner (once) at the left of the cloth; false removes it and clears
    // the aiming labels.
    void ShowFineTuner(bool show);
    void ResetFineTuner();
    // The call-shot markers from the table's record: on at 8-ball with call shots, else off.
    // The record follows the server's echoed table details on every client alike.
    void SyncCallShots();
    // The aiming widgets' frame step, after the physics (the cue, the close-up, the power bar,
    // the fine tuner, the strike hint, the called pocket).
    void ProcessAimWidgets(bool activeSim);

    // The debug pictures of the boundary, the pockets and the cushion band, made on first
    // request; nothing in the game asks for them.
    TableDebugPictures& debugPictures();

    // -- the display ---------------------------------------------------------------------------
    // The controller's display layer: every table object it builds becomes a child of it.
    // Without one (a table screen never shown), set-up builds only the simulation's objects.
    // The table screen calls CreateDisplay before it puts the controller on the stage.
    kit::Sprite& CreateDisplay();
    kit::Sprite* display() const { return display_.get(); }
    // The controller reached the stage: builds the 3D view once, before the first set-up.
    void onStage();
    // The 3D view's context exists: set-up, then the view mode that context allows.
    void OnContext3DCreated(bool hardware) override;
    // true: the 3D view draws the cloth, so the flat table picture hides; false: the flat
    // picture and the balls' flat pictures show again, with the potted-ball board.
    void Enable3D(bool flag);
    // The context is software only: the 3D view leaves the display for good.
    void Disable3D();
    // A false flag hides every 3D ball while the 3D view is on.
    void Show3D(bool flag);

    // A table layer drawing through this view, with the aiming's called-pocket overlay in its
    // place above the chalk marks.
    std::shared_ptr<DrawTable> MakeTableLayer();

    // -- SimView: the table's moments ----------------------------------------------------------
    void SetupTableLayer() override;
    void BallsCreated(std::optional<int> gameType) override;
    void SetupWidgets() override;
    void SetupLabels() override;
    // The potted-ball board shows this game's balls.
    void SetDrawBallStats(int gameType);
    // The last rack's chalk marks go, the call-shot markers and the potted-ball board follow
    // the table, the spheres re-aim and the renderer draws its next frames.
    void Reracked() override;
    // After each frame step (the simulation host, reading the step's events), given whether
    // balls still move: the widgets and labels step.
    void FrameStepped(bool activeSim);
    // The rest state was reported (the simulation host, reading the step's rest event).
    void RestReported();
    void CloseUpPointerMoved(FrameInput& in) override;
    void AimPointerMoved(FrameInput& in) override;
    void ShowPrediction(const Prediction& p) override;
    void SetGhostBallPicture(bool legal);
    // Visible at alpha 0.5 with its centre on (x, y), table-view pixels.
    void ShowGhostBall(double x, double y);
    void HideGhostBall();
    // The object ball's line from `point` (pixels) at `angle` degrees, as long as the screen
    // is wide, with its error cone.
    void UpdateObjectBallLine(const CVector& point, double angle, int colour, double cone);
    void HideObjectBallLine();

    // -- the balls' pointer input ----------------------------------------------------------------
    void SetBallMouseDown(bool down) override;
    void MouseOverCueBall() override;
    void MouseOutCueBall() override;
    void MouseCtrlClick(double x, double y, bool ball) override;
    void MouseCtrlResetClick(bool force) override;
    void CueSetBallSelect(int idx) override;
    int CueSelect() const override;
    void MouseCtrlStrikeClick(double x, double y) override;
    void MouseCtrlMouseDown(double x, double y) override;
    void MouseCtrlMouseUp(double x, double y) override;
    void MouseCtrlSelectCueBall() override;
    FontEngine* NameLabels() const override;
    bool MayChooseBall(int& table) const override;
    bool BallTakesPressOver(const Ball& ball, const kit::InteractiveObject& over) const override;
    bool GetSimEnd(int table) const override;
    bool IsBreak() const override;
    void ShowTableInfoTextSub(const TableText& t) override;

private:
    // Adds a table object to the display layer.
    void adopt(const std::shared_ptr<kit::Sprite>& child);

    std::shared_ptr<kit::Sprite> display_;
    std::unique_ptr<TableDebugPictures> debugPictures_;
    // The end-practice button's listeners while it is shown.
    std::vector<kit::ListenerToken> endPracticeListeners_;
};

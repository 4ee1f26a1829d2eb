#pragma once
// CScreenDisplay: the screen geometry of the table screen and the mouse aiming on the table.
//
// One sprite, created by the shared controller (CCommonCtrl::screenDisplay) and kept for the
// whole run. Its two jobs:
//  - geometry: it keeps the stage size, derives the table view from it (the view keeps the
//    proportion 0.545 and takes the whole width unless that would use more than 78 % of the
//    height), lays every widget of the table screen out when the size changes, writes the scale
//    factors into the shared Geometry (InitScreenSize), draws the black filler right of the table
//    view and runs the full-screen switch with its icon;
//  - aiming: it turns the player's mouse into the aim point (_lMouseX, _lMouseY, stage
//    coordinates), which lies on the cue's side of the cue ball. The display options' g_bContrlType picks the
//    control: CONTROL_TYPE_MOBILE drags the aim around the cue ball, CONTROL_TYPE_PC moves a
//    virtual pointer whose mirror through the cue ball is the aim point.
//
// Callers: the program's resize, SetStarted and start (Resize); the table-screen
// controller when the player enters or leaves a table (UpdateScreenSizes, ShowFullScreenIcon)
// and after a join (Resize); the exit controls (SetFullScreen); CCommonCtrl's mouse routing
// (MouseMove, OnMouseDown, MouseUp) and its frame step (Process); the shot input
// (InitMouseMove, SetPowerDistance, zoneSpr).
//
// The widgets it lays out belong to the table-screen controller, the play controller and the
// shared controller; any of them may not exist yet, and each is skipped then.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Geom.h"
#include "kit/Sprite.h"
#include "view/ScreenAim.h"

#include <memory>
#include <optional>

namespace kit {
class Stage;
}

struct TableContext;

class CScreenDisplay : public kit::Sprite, public ScreenAim {
    TableContext& ctx_;

public:
    explicit CScreenDisplay(TableContext& ctx);

    // -- geometry --------------------------------------------------------------------------------
    double _defaultTableWidth = 760;  // table-view width at which the table widgets are drawn at scale 1
    // The stage size at the last update and the table view's size: ScreenAim's.
    std::shared_ptr<kit::Bitmap> _fullScreenMouseOverBmp;
    std::shared_ptr<kit::Bitmap> _fullScreenBmp;
    std::shared_ptr<kit::Sprite> _fullScreenSpr;  // the full-screen icon: one of the two bitmaps
    bool _bFullScreenMode = false;  // not in the normal window state, as the last table layout found
    // The black filler over the strip right of the table view: made by the first table layout
    // that leaves such a strip, placed again by every layout, gone when the table is left.
    std::shared_ptr<kit::Sprite> borderSpr;
    bool bFullScreenIcon = false;            // the icon and its three listeners are installed
    // When set, the next Resize sends the table-exit message (the exit controls in full screen
    // leave full screen first and exit once the window is back).
    static inline bool _bExitTableOnSizeChange = false;

    void OnAddedToStage(kit::Event& e);
    void ReSizeObjectsTable();
    void Resize();
    void UpdateScreenSizes(bool show);
    void ShowFullScreenIcon(bool show);
    void SetFullScreen(bool on, bool exitAfter = false);
    void OnClick(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    // Puts the shared controller's frame-rate counter where it covers no widget of the screen
    // shown: under the full-screen icon at a table, right of the leaderboard's title in the
    // lobby. The counter calls it when it is shown; every layout calls it again.
    void PlaceFrameRate();

    // -- aiming ----------------------------------------------------------------------------------
    // The aim point (_lMouseX, _lMouseY, stage coordinates), the press's g_bShotAim and the
    // marker zoneSpr are ScreenAim's.
    double angleRad = 0;                // aim angle of the drag control
    kit::Vector3D vectd;                // aim direction
    double dist = 1400;                 // aim point's distance from the cue ball, table units
    double vx = 0, vy = 0;              // the two angle increments of one drag step
    double refStageX = 0, refStageY = 0;  // the press point, then the pointer after each accepted move
    double oldx = -1, oldy = -1;          // pointer at the previous move (pointer control)
    double stagex = -1, stagey = -1;      // the virtual pointer (pointer control)
    double zoneSprRadius = 24;
    // The shortened pi the aiming classes share, so every client turns degrees alike.
    static constexpr double DEG2RAD = 3.1415926 / 180;

    void MouseMove(kit::MouseEvent& e);
    void MouseMoveControlA(kit::MouseEvent& e);
    void MouseMoveControlB(kit::MouseEvent& e);
    void OnMouseDown(double x, double y);
    // x, y are not used: the release keeps the aim point where the moves left it.
    void MouseUp(double x, double y);
    // A missing angle, or -1, keeps angleRad.
    void InitMouseMove(std::optional<double> angle = std::nullopt);
    void SetPowerDistance(double percent);
    void Process();

private:
    void UpdateStageSize();
    void PlaceFiller();
    void PlaceFullScreenIcon();
    void DrawZone(double radius);
    // This sprite's stage, or the running application's while it is off the stage.
    kit::Stage* theStage() const;
    kit::Point stagePointer(const kit::MouseEvent& fallback) const;
    bool dragRefused() const;
    bool pointerRefused() const;
};

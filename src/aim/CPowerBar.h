#pragma once
// CPowerBar: the shot power bar at the side of the table view (TableViewCtrl::powerBar).
// The player presses and drags on it to choose the power; the aim point lies on the shot line
// at the power's share of 4000 table units, so the bar moves the aim point, and the cue
// writes the power back when the aim point moves.
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextFormat.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class Bitmap;
class Shape;
class TextField;
}

struct AimContext;
class CPowerBar : public kit::Sprite {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    explicit CPowerBar(AimContext& ctx);
    ~CPowerBar() override;

    double powerPercent = 0;   // 0 to 100, not rounded
    bool g_mouseDown = false;  // the bar is being dragged
    bool bMouseOver = false;   // the pointer is over it

    void AddEventListeners();
    void RemoveEventListeners();
    // Follows a drag on the aiming move of the shooter.
    void ProcessTriggered();
    void Process(bool simulating);
    // powerPercent into the aim point (and through the cue back into the bar).
    void UpdatePower();
    // The fill and the label from powerPercent.
    void UpdatePowerBar();
    void Resize(double tableViewWidth, double tableViewHeight, bool fullScreen);
    void SetPositionLeft(bool left);
    // The power label's alpha (dimmed after a strike on an object ball, bright while aiming).
    void SetLabelAlpha(double alpha);

    // The power for a press `y` pixels below the top of a bar `height` high: 100 at the top,
    // 0 at the bottom, linear and unrounded; presses beyond either end hold at its value.
    static double PowerAt(double y, double height);
    // Where a press on the bar gives that power: the stage height its own mapping inverts to
    // it (measured from its press origin, as OnMouseDown measures).
    double StageYForPower(double percent) const;
    // The label's text: the power rounded half up to a whole number.
    static std::string LabelText(double power);
    // The cue state in which a press on the bar sets the power (1 with the drag control, 2
    // with the pointer control); in any other a press is a table click.
    int WantedSelect() const;

    // Parts a test or the drive finds by name.
    kit::Sprite& background() { return *PowerBarBg; }
    kit::Sprite& hitArea() { return *dummyBg; }
    kit::TextField& label() { return *pbarText; }
    kit::Shape& fill() { return *maskRect; }
    bool listening() const { return bAddedEventListeres; }
    bool active() const { return bActive; }
    bool onLeft() const { return bLeft; }
    double filledHeight() const { return y1; }
    double barHeight() const { return _height; }

private:
    // Lets the pointer through while no shot is in hand.
    void followPhase();
    double pressOrigin() const;
    void OnMouseDown(kit::MouseEvent& e);
    // The mapped power from a press height, then the aim point and the bar follow.
    void setFromHeight(double y);
    void applyFontSize();
    void fitLabel(bool left);

    std::shared_ptr<kit::Sprite> dummyBg, PowerBarBg, PowerBarImg, disp;
    std::shared_ptr<kit::Bitmap> bmp;
    std::shared_ptr<kit::Shape> maskRect;
    std::shared_ptr<kit::TextField> pbarText;
    kit::TextFormat format;
    double _width = 0, _height = 0;
    int _fntSize = 16;
    bool _bFullScreen = false;
    bool bLeft = false;
    bool bAddedEventListeres = false;
    bool bActive = false;
    double y1 = -1;
};

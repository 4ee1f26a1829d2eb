#pragma once
// DrawAimFineTuner: the aim fine tuner (TableViewCtrl::drawAimFineTuner, absent while not
// shown): a small vertical slider that turns the set aim a little around the cue ball, finely
// near the middle and faster toward the ends, without changing the power.
#include "kit/Event.h"
#include "kit/Geom.h"
#include "kit/Sprite.h"

#include <memory>
#include <optional>

struct AimContext;
class DrawAimFineTuner : public kit::Sprite {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    static constexpr double DEG2RAD = 0.017453292519943295;

    explicit DrawAimFineTuner(AimContext& ctx);
    ~DrawAimFineTuner() override;

    bool bFineTunerOn = false;  // the knob is being dragged
    bool bMouseOver = true;     // the pointer is over it (true when made, so it fades in)

    void AddEventListeners();
    void RemoveEventListeners();
    void OnAimFineTunerRelease();
    void ProcessEnterFrame();
    void ProcessTriggered();
    void Reset();
    // Centred on (x, y) in its parent's coordinates, the point where the shot was set; a resize
    // keeps it there as the table's scale moves that point.
    void CentreOn(double x, double y);
    // Back on the point it was centred on, at the table's scale in force; at its place on the
    // cloth's left while it was centred on none.
    void Resize();

    // The turn in degrees for the knob's centre `offset` pixels below the track's centre
    // (negative above) on a track and knob of those heights: fine near the middle, faster
    // toward the ends.
    static double TurnDegrees(double offset, double trackHeight, double knobHeight);
    // The aim point (x, y) turned by `degrees` about (cx, cy), as the tuner turns it.
    static void Turn(double cx, double cy, double x, double y, double degrees, double& outX, double& outY);

    kit::Sprite& track() { return *finetuner_bg; }
    kit::Sprite& knob() { return *spr; }
    int fadeDelay() const { return _fadeDelay; }

private:
    void OnAimFineTunerGrab(kit::MouseEvent& e);
    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    // The call-shot marker under that press, -1 none.
    int MarkerUnder(const kit::MouseEvent& e) const;

    std::shared_ptr<kit::Sprite> finetuner_bg, spr;
    double fineTunerXPos = 0, fineTunerYPos = 0;
    // The point it was centred on, at a table scale of 1; none before CentreOn.
    std::optional<kit::Point> centre_;
    int _fadeDelay = 60;
};

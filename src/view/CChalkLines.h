#pragma once
// CChalkLines: the table layer's chalk marks. A hard stroke with the tip well below the cue
// ball's centre leaves a faint streak where the cue ball stood, pointing along the shot.
// Every client adds the streak when it replays a relayed strike, so the shooter and the
// watchers see the same marks; they stay, oldest first, until the next rack clears them.
//
// Who calls it: the table layer creates it (DrawTable::chalkLines, mouse off); the protocol's
// strike replay calls CreateChalkLine; the play controller's re-rack calls ClearChalkLines.
// A press on a mark is a press on the cloth: it goes to the aiming input.
#include "base/CVector.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>

class CChalkLinesObj;
struct ViewContext;

class CChalkLines : public kit::Sprite {
public:
    // The tip must sit this far below the ball's centre, and the power (percent) exceed
    // POWER_MIN, for a stroke to leave a mark.
    static constexpr double TIP_Y_MAX = -0.3;
    static constexpr double POWER_MIN = 15;

    explicit CChalkLines(ViewContext& ctx);
    // What the program hands the table view.
    ViewContext& ctx;

    // aim: the strike's point on the shot line beyond the cue ball; cueBall: the cue ball's
    // position (both table units); tip: the cue tip (y positive above the centre); power in
    // percent. Adds a mark when the stroke qualifies; a value that is not finite adds none
    // (with a trace line). Returns the mark added, or null.
    std::shared_ptr<CChalkLinesObj> CreateChalkLine(const CVector& aim, const CVector& cueBall, const CVector& tip,
                                                    double power);
    // Adds one mark with these corners (table-layer pixels) as the last child.
    std::shared_ptr<CChalkLinesObj> Create(const CVector& p1, const CVector& p2, const CVector& p3, const CVector& p4,
                                           double alpha);
    void ClearChalkLines();
    void OnMouseDown(kit::MouseEvent& e);
};

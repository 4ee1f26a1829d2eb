#pragma once
// PlaceGesture: the drive's ball in hand, played with the pointer as a player places the cue
// ball with the pointer control: a right press on the cue ball picks it up (the cue idle; a
// ball against a cushion, out of the pick-up area, by a press again nearer the place), a
// few moves drag it to the place, and the right release puts it down there, where the client
// either takes it (and sends the place to the others) or refuses it on another ball.
// One step a frame; each step checks that the last one took.
#include "kit/InputEvent.h"

#include <functional>
#include <string>

class PlaceGesture {
public:
    enum class Status { Working, Done, Failed };
    // The place: a point in table units, or (onBall >= 1) where that object ball lies.
    PlaceGesture(double x, double y, int onBall) : x_(x), y_(y), onBall_(onBall) {}

    Status step(const std::function<void(kit::InputEvent)>& input);
    const std::string& why() const { return why_; }
    // Once Done: whether the client took the place, and where the cue ball then lies (table
    // units, as the client holds it).
    bool placed() const { return placed_; }
    // The right presses let go and made again before the cue ball came up.
    int represses() const { return repressed_; }
    double placedX() const { return placedX_; }
    double placedY() const { return placedY_; }

private:
    enum class Stage { Begin, Picked, Dragged, Released };
    Status fail(const std::string& why);

    double x_, y_;
    int onBall_;
    Stage stage_ = Stage::Begin;
    double tx_ = 0, ty_ = 0;        // the target on the stage
    double fromX_ = 0, fromY_ = 0;  // the cue ball's place before (table units)
    double pressX_ = 0, pressY_ = 0;  // the right press on the stage
    static constexpr int kRepresses = 3;
    int repressed_ = 0;
    bool placed_ = false;
    double placedX_ = 0, placedY_ = 0;
    std::string why_;
};

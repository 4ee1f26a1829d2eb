#pragma once
// TablePlay: the table screen's play state as its table view and aiming widgets read it: the
// play controller, the table view that shows it, the screen itself (its offset on the stage)
// and the screen's Stand button. App keeps the one value for the run; the table screen hands
// its objects in once it has made them and takes them back when it goes. The state holds the
// objects weakly: one their owner has let go of reads as null, as it does before the table
// screen exists or in a test without one, and whoever asks then does nothing.
#include "kit/DisplayObject.h"

#include <memory>

class BallView;
class CButton;
class Console;

struct TablePlay {
    std::weak_ptr<Console> playController;
    std::weak_ptr<BallView> tableView;
    const kit::DisplayObject* screen = nullptr;  // taken back by the screen as it goes
    std::weak_ptr<CButton> standButton;

    Console* console() const { return playController.lock().get(); }
    BallView* view() const { return tableView.lock().get(); }
    CButton* stand() const { return standButton.lock().get(); }
    // The table screen's offset on the stage; 0 without it.
    double gameX() const { return screen ? screen->x() : 0; }
    double gameY() const { return screen ? screen->y() : 0; }
};

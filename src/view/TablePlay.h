#pragma once
// TablePlay: the table screen's play state as its table view and aiming widgets read it: the
// play controller, the table view that shows it, the screen itself (its offset on the stage)
// and the screen's Stand button; and what they read of the shared controller: its screen
// display (the table view's size, the aim point) and the cloth's tint. App keeps the one value
// for the run; the table screen and the shared controller hand their objects in once they have
// made them and take them back when they go. The state holds the objects weakly: one their
// owner has let go of reads as null, as it does before the table screen exists or in a test
// without one, and whoever asks then does nothing.
#include "kit/DisplayObject.h"
#include "view/ScreenAim.h"

#include <memory>
#include <utility>

class BallView;
class CButton;
class Console;
class HueColorMatrixFilter;
namespace kit {
struct ColorTransform;
}

struct TablePlay {
    std::weak_ptr<Console> playController;
    std::weak_ptr<BallView> tableView;
    const kit::DisplayObject* screen = nullptr;  // taken back by the screen as it goes
    std::weak_ptr<CButton> standButton;
    // The shared controller's screen display and cloth tint, handed in as it is made; as it
    // ends, the program's own controller's again (none when that is the one ending). The tint
    // is rewritten in place by every change of cloth.
    std::weak_ptr<ScreenAim> screenDisplay;
    const HueColorMatrixFilter* clothFilter = nullptr;
    const kit::ColorTransform* clothColour = nullptr;

    // The table screen hands its objects in once it has made them; as it goes it takes them
    // back, unless a newer screen has handed in its own. The shared controller's objects stay.
    void ScreenMade(std::weak_ptr<Console> console, std::weak_ptr<BallView> view, const kit::DisplayObject* s,
                    std::weak_ptr<CButton> stand) {
        playController = std::move(console);
        tableView = std::move(view);
        screen = s;
        standButton = std::move(stand);
    }
    void ScreenGone(const kit::DisplayObject* s) {
        if (screen == s) ScreenMade({}, {}, nullptr, {});
    }

    Console* console() const { return playController.lock().get(); }
    BallView* view() const { return tableView.lock().get(); }
    CButton* stand() const { return standButton.lock().get(); }
    ScreenAim* screenAim() const { return screenDisplay.lock().get(); }
    // The table screen's offset on the stage; 0 without it.
    double gameX() const { return screen ? screen->x() : 0; }
    double gameY() const { return screen ? screen->y() : 0; }
};

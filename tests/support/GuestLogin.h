#pragma once
// The guest login from the title page, as a player takes it: a click at the centre of the
// page's guest button, run in one frame (the page logs in on the press); if the button took
// no click (no picture, covered), its press is dispatched on it directly. Shared by the
// whole-client test fixture and the whole-client benchmarks, so both follow the page when it
// changes. True once Main has started; false with no title page to log in from.
#include "app/Main.h"
#include "app/Program.h"
#include "kit/Application.h"
#include "kit/Event.h"
#include "kit/HeadlessBackend.h"
#include "session/CTitlePage.h"

inline bool pressGuestLogin(kit::Application& app, kit::HeadlessBackend& backend) {
    if (Main::_started) return true;
    if (!Program::titlePage) return false;
    if (auto button = Program::titlePage->guestButton(); button && button->stage() && button->visible()) {
        const kit::Rectangle r = button->getBounds(button->stage());
        if (!r.isEmpty()) {
            backend.clickAt(r.x + r.width / 2, r.y + r.height / 2);
            app.runFrames(1);
        }
    }
    if (!Main::_started && Program::titlePage)
        if (auto button = Program::titlePage->guestButton())
            button->dispatchEvent(kit::MouseEvent(kit::MouseEvent::MOUSE_DOWN, true));
    return Main::_started;
}

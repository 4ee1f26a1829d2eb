// Drive
//
//  1. life and frame count
//  2. the run
//  3. script actions
//  4. the guest login
//  5. pictures and shut-down
#include "Drive.h"

#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "kit/Application.h"
#include "kit/Assets.h"
#include "kit/CommandLine.h"
#include "kit/Event.h"
#include "kit/HeadlessBackend.h"
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "session/CTitlePage.h"
#include "ui/CCommonCtrl.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace {

void note(const char* method, const std::string& text) { KIT_TRACE("Drive", method, text); }

// The character a scripted key stroke types, as a US keyboard would report it: the control
// codes of Backspace, Tab, Enter, Esc and Delete, digits and lower-case letters, the space;
// keys that type nothing report 0.
unsigned charCodeOf(unsigned keyCode) {
    switch (keyCode) {
    case 8: case 9: case 13: case 27: case 32: return keyCode;
    case 46: return 127;
    default: break;
    }
    if (keyCode >= 48 && keyCode <= 57) return keyCode;
    if (keyCode >= 65 && keyCode <= 90) return keyCode + ('a' - 'A');
    if (keyCode >= 96 && keyCode <= 105) return '0' + (keyCode - 96);
    return 0;
}

} // namespace

// -- 1. life and frame count ----------------------------------------------------------------------

Drive::Drive(DriveOptions options, DriveScript script)
    : options_(std::move(options)), script_(std::move(script)), guest_(options_.guest ? Guest::Waiting : Guest::Off) {}

Drive::~Drive() { shutDown(); }

std::int64_t Drive::frameCount() const {
    if (options_.frames) return *options_.frames;
    std::int64_t last = std::max<std::int64_t>(script_.lastFrame(), 1);
    for (const auto& p : options_.pngs) last = std::max(last, p.frame);
    return last;
}

// -- 2. the run -----------------------------------------------------------------------------------

int Drive::run() {
    kit::WindowOptions window = ApplicationMain::windowOptions();
    window.width = options_.width;
    window.height = options_.height;
    // The --window-… attributes among the client's arguments override --size, as on the
    // client's own command line.
    kit::CommandLine commandLine = kit::CommandLine::parse(options_.clientArgs, window);

    auto backend = std::make_unique<kit::HeadlessBackend>();
    // The frame clock stays manual, but the wall clock starts at the real time: a guest's id
    // comes from it, and drives started one after another must not share one.
    backend->setWallClock(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count());
    backend_ = backend.get();
    std::string error;
    app_ = ApplicationMain::create(std::move(backend), std::move(commandLine), &error);
    if (!app_) {
        backend_ = nullptr;
        std::cerr << "baize-drive: the headless client could not start"
                  << (error.empty() ? std::string() : ": " + error) << "\n";
        shutDown();
        return 1;
    }

    const std::int64_t frames = frameCount();
    const auto& actions = script_.actions();
    std::size_t next = 0;
    bool picturesWritten = true;
    for (std::int64_t f = 1; f <= frames; ++f) {
        offerGuestLogin(f);
        std::vector<const DriveAction*> pictures;
        for (; next < actions.size() && actions[next].frame == f; ++next) {
            if (actions[next].kind == DriveAction::Kind::Png) pictures.push_back(&actions[next]);
            else queueAction(actions[next]);
        }
        app_->step();
        confirmGuestLogin(f);
        for (const auto& p : options_.pngs)
            if (p.frame == f) picturesWritten = savePicture(f, p.file) && picturesWritten;
        for (const DriveAction* p : pictures) picturesWritten = savePicture(f, p->text) && picturesWritten;
    }
    for (; next < actions.size(); ++next)
        std::cerr << "baize-drive: script line " << actions[next].line << " is for frame " << actions[next].frame
                  << ", after the last frame (" << frames << "); not run\n";
    if (guest_ == Guest::Waiting) note("run", "the title page never allowed the guest login");
    note("run", std::to_string(frames) + " frames run");
    shutDown();
    return picturesWritten ? 0 : 1;
}

// -- 3. script actions ----------------------------------------------------------------------------

void Drive::queueAction(const DriveAction& a) {
    kit::HeadlessBackend& b = *backend_;
    using K = DriveAction::Kind;
    switch (a.kind) {
    case K::Move: b.move(a.x, a.y); break;
    case K::Down: b.move(a.x, a.y); b.press(); break;
    case K::Up: b.move(a.x, a.y); b.release(); break;
    case K::Click: b.clickAt(a.x, a.y); break;
    case K::RightDown: b.move(a.x, a.y); b.press(kit::MouseButton::Right); break;
    case K::RightUp: b.move(a.x, a.y); b.release(kit::MouseButton::Right); break;
    case K::Wheel: b.wheel(a.delta); break;
    case K::Key:
        b.keyDown(a.keyCode, charCodeOf(a.keyCode));
        b.keyUp(a.keyCode, charCodeOf(a.keyCode));
        break;
    case K::Text: b.typeText(a.text); break;
    case K::Resize: b.resizeWindow(a.width, a.height); break;
    case K::Png: break;  // saved after the frame runs
    }
}

// -- 4. the guest login ---------------------------------------------------------------------------

void Drive::offerGuestLogin(std::int64_t frame) {
    if (guest_ != Guest::Waiting) return;
    // The page allows the login once it is shown and Main::start would not refuse.
    const auto& page = Main::titlePage;
    if (!page || !page->stage() || !Main::commonCtrl || !Main::_contentLayer || Main::_started) return;
    auto button = page->guestButton();
    if (button && button->stage() && button->visible()) {
        kit::Rectangle r = button->getBounds(button->stage());
        if (!r.isEmpty()) {
            // The real road: a pointer click at the button's centre, hit-tested like any other.
            backend_->clickAt(r.x + r.width / 2, r.y + r.height / 2);
            note("offerGuestLogin", "clicking the guest button at frame " + std::to_string(frame));
            guest_ = Guest::Clicked;
            return;
        }
    }
    // Nothing on screen to click (no picture): run the button's click itself.
    guest_ = Guest::Clicked;
}

void Drive::confirmGuestLogin(std::int64_t frame) {
    if (guest_ != Guest::Clicked) return;
    guest_ = Guest::Done;
    if (!Main::_started) {
        auto page = Main::titlePage;
        auto button = page ? page->guestButton() : nullptr;
        if (button) {
            note("confirmGuestLogin", "the guest button took no click; its click is dispatched directly");
            button->dispatchEvent(kit::MouseEvent(kit::MouseEvent::CLICK, true));
        }
    }
    note("confirmGuestLogin", Main::_started ? "guest login taken at frame " + std::to_string(frame)
                                             : "the guest login did not start the game");
}

// -- 5. pictures and shut-down --------------------------------------------------------------------

bool Drive::savePicture(std::int64_t frame, const std::string& file) {
    if (backend_ && backend_->savePng(file)) {
        note("savePicture", "frame " + std::to_string(frame) + " saved as " + file);
        return true;
    }
    std::cerr << "baize-drive: frame " << frame << " could not be saved as " << file << "\n";
    return false;
}

void Drive::shutDown() {
    // The client's program-wide state refers into the display list: drop both, and the kit's
    // registries, while the process is still whole.
    app_.reset();
    backend_ = nullptr;
    Main::ResetStatics();
    kit::Scheduler::instance().reset();
    kit::NetworkPhase::instance().reset();
    kit::Assets::reset();
}

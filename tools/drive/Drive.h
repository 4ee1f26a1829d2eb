#pragma once
// Drive: one run of the real client on the headless backend, frame by frame.
//
// The client is built exactly as the program builds it (ApplicationMain::create), on a
// HeadlessBackend whose manual clock makes every run the same. Frame f (from 1) is one step:
//  1. with --guest, while the login is still to be taken and the title page allows it (the
//     page is shown and Main would start), a click on the page's guest button is queued;
//  2. the script's actions of frame f are queued, in script order;
//  3. the frame runs (input, network, timers, enterFrame, render, present);
//  4. a guest click that did not start the game is followed by a click dispatched on the
//     button itself (the button may be covered, or drawn empty without its picture);
//  5. the pictures asked for frame f (--png, then the script's png lines) are saved.
// Trace lines go wherever the trace sink sends them (standard output by default); the drive's
// own notes (the guest login, saved pictures, the end) are trace lines of class "Drive".
#include "DriveOptions.h"
#include "DriveScript.h"

#include <memory>

namespace kit {
class Application;
class HeadlessBackend;
} // namespace kit

class Drive {
public:
    Drive(DriveOptions options, DriveScript script);
    ~Drive();
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    // Runs every frame and returns the process exit code: 0 when done, 1 when the client could
    // not start or a picture could not be written (the run still goes to its last frame).
    int run();

    // The number of frames run() steps: --frames, else the last frame a --png or the script
    // names, and at least 1.
    std::int64_t frameCount() const;

private:
    enum class Guest { Off, Waiting, Clicked, Done };

    void queueAction(const DriveAction& a);
    void offerGuestLogin(std::int64_t frame);
    void confirmGuestLogin(std::int64_t frame);
    bool savePicture(std::int64_t frame, const std::string& file);
    void shutDown();

    DriveOptions options_;
    DriveScript script_;
    std::unique_ptr<kit::Application> app_;
    kit::HeadlessBackend* backend_ = nullptr;
    Guest guest_ = Guest::Off;
};

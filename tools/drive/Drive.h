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
// The script's table verbs (join, sit, start, setup, answer, strike, quit) join a queue at
// their frame in step 2; the queue's verbs that can run then do, in order, before the frame
// runs (DriveScript.h says when each can). A quit that runs ends the run after that frame.
// Trace lines go wherever the trace sink sends them (standard output by default); the drive's
// own notes (the guest login, saved pictures, the end) are trace lines of class "Drive".
#include "DriveOptions.h"
#include "DriveScript.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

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
    // not start, a picture could not be written or a table verb was still waiting at the last
    // frame (the run still goes to its last frame, or to its quit).
    int run();

    // The number of frames run() steps: --frames, else the last frame a --png or the script
    // names, and at least 1.
    std::int64_t frameCount() const;

private:
    enum class Guest { Off, Waiting, Clicked, Done };

    void queueAction(const DriveAction& a);
    // Runs the waiting table verbs that can run now, in order; false once a quit ran.
    bool runTableVerbs();
    bool canRun(const DriveAction& a) const;
    void tableAction(const DriveAction& a);
    void strike(const DriveAction& a);
    void offerGuestLogin(std::int64_t frame);
    void confirmGuestLogin(std::int64_t frame);
    bool savePicture(std::int64_t frame, const std::string& file);
    // --no-flat-balls: reports a frame whose flat ball pictures show over the 3D balls.
    void checkFlatBalls(std::int64_t frame);
    void shutDown();

    DriveOptions options_;
    DriveScript script_;
    std::unique_ptr<kit::Application> app_;
    kit::HeadlessBackend* backend_ = nullptr;
    Guest guest_ = Guest::Off;
    std::deque<DriveAction> waiting_;  // table verbs in script order
    bool sawGame_ = false;             // a game has run at the player's table (for quit)
    std::int64_t flatBallFrames_ = 0;  // frames that showed flat balls over the 3D view
    // When the waiting strike could first run, for the aiming pause (real time).
    std::optional<std::chrono::steady_clock::time_point> aimingSince_;
};

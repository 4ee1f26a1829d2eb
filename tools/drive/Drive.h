#pragma once
// Drive: one run of the real client on the headless backend (or a real window), frame by frame.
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
// The script's table verbs (join, sit, start, setup, answer, strike, quit, hear) join a queue at
// their frame in step 2; the queue's verbs that can run then do, in order, before the frame
// runs (DriveScript.h says when each can). A quit that runs ends the run after that frame.
//
// Waiting is on events, never on real time: while the first waiting verb waits for the other
// players (nothing of the client's own is rolling, searching for a game or queued to send; a
// held quit or a `hold` so too, on standard input as well), each frame first waits for the
// server to send something, up to a tenth of a second. The
// manual clock, and the shot clock with it, so stands nearly still however slow the others
// are, and a slow machine makes a run slower, never different. The run's length: --frames if given; else the last
// frame the script or a --png names, and on until every table verb has run. A verb that
// has waited 200,000 frames gives up (the last resort of a game whose moment never comes;
// frames, not real time, so a loaded machine never cuts a wait short), and the run fails
// naming it and what it waited for.
// A drive started by a test harness is also handed the moment its test's own limit is about
// to end it (BAIZE_DRIVE_GIVE_UP_AT: milliseconds of the system's monotonic clock, as
// std::chrono::steady_clock counts them). A verb still waiting then gives up the same way, so
// the line naming it reaches the test's output; waiting on the others at up to a tenth of a
// second a frame, the 200,000 frames would outlast any test's limit by hours.
//
// With --window the client runs on the real window backend instead: real clock, real pacing
// (a frame slot of 1/60 s), no scripted input and no read-back, and no waiting on the server
// between frames, as the program runs by itself; the table verbs play as above. With --window
// or --frame-times each frame's time in the program is kept (FrameTimes.h): the frame step
// less the backend's wait for the next slot.
//
// With --layout-sweep (or BAIZE_DRIVE_LAYOUT_SWEEP=DIR from a harness) every screen the run
// reaches is walked once it has settled, and again after a resize away and back
// (LayoutSweep.h): after each frame the sweep looks at what the frame drew; while a screen
// settles or its round trip is under way the script waits (its table verbs, its timed input
// and the guest login), and no new screen is taken up while a gesture of the script's is
// under way. A finding the layout check's allow-list does not hold fails the run.
//
// Trace lines go wherever the trace sink sends them (standard error while BAIZE_TRACE=1);
// the drive's own notes (the guest login, each table verb with the frame it ran at, saved
// pictures, the end) are notices of class "Drive", written either way.
#include "DriveOptions.h"
#include "DriveScript.h"
#include "FrameTimes.h"
#include "ImGesture.h"
#include "LayoutCheck.h"
#include "LayoutSweep.h"
#include "PlaceGesture.h"
#include "SoakPlayer.h"
#include "StrikeGesture.h"
#include "kit/InputEvent.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class DisplayObject;
struct TraceLine;
class Application;
class HeadlessBackend;
} // namespace kit
class TimedBackend;
class CHelpDlg;
class CRakeItIn;

class Drive {
public:
    Drive(DriveOptions options, DriveScript script);
    ~Drive();
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    // Runs the frames and returns the process exit code: 0 when done, 1 when the client could
    // not start, a picture could not be written or a table verb never ran (it was still
    // waiting at the last frame, or gave up).
    int run();

    // The last frame --png or the script names, at least 1.
    std::int64_t lastNamedFrame() const;
    // The most frames run() steps: --frames, else the built-in limit of a run that waits.
    std::int64_t frameLimit() const;

private:
    enum class Guest { Off, Waiting, Clicked, Done };

    void queueAction(const DriveAction& a);
    // Runs the waiting table verbs that can run now, in order; false once a quit ran.
    bool runTableVerbs();
    bool canRun(const DriveAction& a) const;
    // The first waiting verb waits on the server or the other players, not on the client.
    bool waitingOnOthers() const;
    // With --hold-quit: whether standard input has ended (notes the hold once).
    bool quitReleased();
    // Reads what waits on standard input; true once it has ended.
    bool inputEnded();
    // A held quit or a `hold` waits on standard input.
    bool heldOnInput() const {
        return !stdinEnded_ && (quitHeldNoted_ || (!waiting_.empty() && waiting_.front().kind == DriveAction::Kind::Hold));
    }
    // "line L (frame F) ran at frame N: ", for the verbs' notes.
    std::string at(const DriveAction& a) const;
    static const char* verbName(const DriveAction& a);
    static const char* waitsFor(const DriveAction& a);
    void tableAction(const DriveAction& a);
    // Types into the focused field through the input road; "\n" is the Enter key.
    void typeText(const std::string& text);
    // join and sit as the player does them, through the drive's input road (headless or a
    // real window): a press on the table list row's watch button (dragging the list's thumb
    // first when the row is scrolled out of sight), a click on the table's sit button. One
    // step per frame; true once the verb's last input is queued.
    bool pointerVerb(const DriveAction& a);
    // The verbs pointerVerb plays, a step a frame.
    static bool isPointerVerb(DriveAction::Kind k);
    // The how-to-play pop-up every login opens lies over the lobby and the table, and the help
    // a newcomer gets on joining a table over the table: before his next verb the player
    // closes each with a click on its cross, once per pop-up. True while that click is on its
    // way (the verbs wait a frame).
    bool closeHowToPlay(const DriveAction& a);
    std::weak_ptr<CRakeItIn> closedHowToPlay_;
    std::weak_ptr<CHelpDlg> closedHelp_;
    bool joinStep(const DriveAction& a);
    bool lobbyStep(const DriveAction& a);
    // press: the object the verb's name path gives, where the pointer reaches it, and there.
    kit::DisplayObject* pressTarget(const DriveAction& a, double* x = nullptr, double* y = nullptr) const;
    // read: the topmost object the verb's name path gives that is on the stage and shown.
    kit::DisplayObject* readTarget(const DriveAction& a) const;
    // snap: the pictures to save of the frame about to be presented.
    std::vector<std::string> snaps_;
    // The texts of the shown text fields under `root`, in display order, joined by " | ".
    static std::string shownTexts(kit::DisplayObject& root);
    // Queues one left-button pointer event, as the player's mouse would give it.
    void pointer(kit::InputEvent::Kind kind, double x, double y);
    bool sitStep(const DriveAction& a);
    // setup and answer on the dialogs (DialogVerbs.cpp): one press a frame; true once the
    // verb's last press is queued.
    bool setupStep(const DriveAction& a);
    bool answerStep(const DriveAction& a);
    static bool setupReady();
    // Moves, presses and releases the left button at (x, y).
    void click(double x, double y);
    bool setupOpened_ = false;  // the set-up verb under way has opened the dialog
    void strike(const DriveAction& a);
    void offerGuestLogin(std::int64_t frame);
    void confirmGuestLogin(std::int64_t frame);
    bool savePicture(std::int64_t frame, const std::string& file);
    // --no-flat-balls: reports a frame whose flat ball pictures show over the 3D balls.
    void checkFlatBalls(std::int64_t frame);
    void shutDown();
    // Frame times: one frame's record, and the summary and file at the end (false when the
    // file cannot be written).
    void recordFrameTime(std::int64_t frame, std::chrono::steady_clock::time_point stepBegin);
    bool reportFrameTimes();

    DriveOptions options_;
    DriveScript script_;
    std::unique_ptr<kit::Application> app_;
    kit::HeadlessBackend* backend_ = nullptr;  // null on a real window
    TimedBackend* timed_ = nullptr;            // the application's backend, around the real one
    FrameTimes frameTimes_;
    std::int64_t restSince_ = -1;  // the first frame of the balls' present rest, -1 while none
    Guest guest_ = Guest::Off;
    std::deque<DriveAction> waiting_;  // table verbs in script order
    bool sawGame_ = false;             // a game has run at the player's table (for quit)
    // A drag of the table list's thumb under way: pressed, then moved by `dragBy` stage
    // pixels, then released on the next frame.
    enum class Drag { None, Pressed, Moved };
    Drag drag_ = Drag::None;
    double dragX_ = 0, dragY_ = 0, dragBy_ = 0;
    std::int64_t frame_ = 0;           // the frame being run
    // The last strike sent: its table and the rest state it was struck from.
    struct SentStrike {
        int table = -1;
        int simEndIdx = -1;
    };
    std::optional<SentStrike> sentStrike_;
    // The strike being played with the pointer, and the verb it plays.
    std::unique_ptr<StrikeGesture> gesture_;
    DriveAction gestureVerb_{};
    bool gestureFailed_ = false;
    // The frame a wait verb began to count from.
    std::optional<std::int64_t> waitStart_;
    // Steps the strike being played; true while it still needs frames.
    bool stepGesture();
    // Ball in hand placed with the pointer (place, placeon), and its steps.
    std::unique_ptr<PlaceGesture> placing_;
    DriveAction placingVerb_{};
    void place(const DriveAction& a);
    bool stepPlacing();
    // An instant message being sent with the pointer and the keyboard (im), and its steps.
    std::unique_ptr<ImGesture> messaging_;
    DriveAction messagingVerb_{};
    bool stepMessaging();
    // --soak-racks: the random player, and the verb it queues when its moment may have come
    // (an answer to an open notice, a strike or place on the turn, a quit once its racks are
    // played). Its verbs carry line 0.
    std::unique_ptr<SoakPlayer> soak_;
    void queueSoak();
    bool quitHeldNoted_ = false, stdinEnded_ = false;
    // The frame the first waiting verb began to wait at (for the last-resort give-up).
    std::optional<std::int64_t> waitingFrom_;
    // The moment the harness's limit is near (BAIZE_DRIVE_GIVE_UP_AT), when it gave one.
    std::optional<std::chrono::steady_clock::time_point> giveUpAt_;
    std::int64_t flatBallFrames_ = 0;  // frames that showed flat balls over the 3D view
    // The texts the script's hear verbs wait for, and those the client's trace has shown.
    std::vector<std::string> awaited_;
    std::map<std::string, int> heard_;  // lines so far that held each awaited text
    std::shared_ptr<std::function<void(const kit::TraceLine&)>> outerSink_;  // restored at the end
    // The layout verb (LayoutCheck.h): the screen before it is watched frame by frame until its
    // widgets' boxes stay still, then walked and checked; each name's first walk is kept for
    // the round trip's comparison.
    struct Settling {
        int line = 0;            // the layout verb's script line, 0 before any
        std::size_t signature = 0;
        std::int64_t still = 0;  // frames the signature has stayed the same
        std::int64_t since = 0;  // the frame the watch began
        layoutcheck::Walk last;  // the latest walk that differed from the one before
        std::map<std::string, std::int64_t> changed;  // widget key: the last frame its box changed
    };
    Settling settling_;
    std::map<std::string, layoutcheck::Walk> firstWalks_;
    bool layoutHeld_ = false;  // --layout-hold: a walk is waiting for its line on standard input
    // Reads what waits on standard input; true once a line has come or the input has ended.
    bool lineOnInput();
    void watchLayout();
    void checkLayout(const DriveAction& a);
    layoutcheck::Rules layoutRules() const;
    // --layout-sweep (or BAIZE_DRIVE_LAYOUT_SWEEP=DIR from a harness): every screen walked and
    // put through a resize round trip (LayoutSweep.h); its record goes to the log and, with a
    // folder, to FOLDER/sweep-PID.txt a line at a time, so a drive its harness stops leaves it.
    std::unique_ptr<layoutcheck::LayoutSweep> sweep_;
    std::string sweepFile_;
    bool drew_ = false;  // the frame just run drew something
    bool sweepHolds() const { return sweep_ && sweep_->holding(); }
    // No gesture of the script's is under way that a resize would put off its widgets.
    bool sweepMayStart() const;
    void sweepFrame();
    void sweepLine(const std::string& line, bool logged = true);
    void sweepTotals();
};

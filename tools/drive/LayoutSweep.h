#pragma once
// LayoutSweep: the layout check at every screen a run reaches, not only where a script asks.
//
// The drive hands it a walk of the stage (LayoutCheck.h) after each frame it wants one. A
// screen is the window's size, the opened dialogs, each widget that does not move by itself
// with its text, and which of those that do (a passing line, a clock) are there, wherever
// they lie. When that changes (a dialog opened or closed, a
// table joined or left, a store page turned, a line shown or gone) the sweep holds the
// script's verbs and watches the new screen until its boxes stay put, then
//  1. walks it and checks it (text cut, outside the window, overlaps, pockets);
//  2. resizes the window away (to 1280x720, or 950x700 from a window 1600 wide or wider)
//     for a few frames and back, the whole trip within a few frames, so that what comes and
//     goes by itself (a passing line, a notice) shows alike in both walks;
//  3. walks it again and compares the two walks: each widget back in its box within 2 px.
// A screen that changed in the trip's frames for a reason of its own (a message came in, a
// text changed, a widget came or went) is no fault of the resize: that trip is set aside and
// counted, and the new screen is swept in its turn. So is a trip that finds widgets moved while
// the balls moved on the table (Walk::world): they may have followed the balls.
// Findings the layout check's allow-list holds are reported as allowed and count no fault.
#include "LayoutCheck.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace layoutcheck {

class LayoutSweep {
public:
    // Asks for the window's size; the next frame takes it.
    using Resize = std::function<void(int width, int height)>;
    explicit LayoutSweep(Resize resize) : resize_(std::move(resize)) {}

    // A screen has settled once its boxes have stayed put this many frames; one that never
    // does is walked as it stands after the longer wait. Short, as the script waits meanwhile
    // and what shows for a while by itself (a passing line) must still show at its next verbs;
    // a pop-up that slides in moves every frame until it is in place.
    static constexpr std::int64_t kStillFrames = 12;
    static constexpr std::int64_t kMostFrames = 120;
    // The frames the window stays at the other size, and how long its way back may settle.
    static constexpr std::int64_t kAwayFrames = 2;
    static constexpr std::int64_t kBackStillFrames = 10;
    static constexpr std::int64_t kBackMostFrames = 60;
    // How far a widget may lie from its box after the trip.
    static constexpr double kSlack = 2;

    // Whether the frame just run needs a walk: always while a screen settles or a trip is under
    // way; otherwise only when it drew something, since a screen that changed draws.
    bool wantsWalk(bool drew) const { return state_ != State::Idle || drew; }
    // The walk after frame `frame`. With `mayStart` false (a gesture of the script's is under
    // way) no new screen is taken up; one already being swept goes on.
    void frame(std::int64_t frame, const Walk& now, bool mayStart);
    // A screen is settling or a trip is under way: the script's verbs wait.
    bool holding() const { return state_ != State::Idle; }

    // What the sweep did, for the drive's log and files: a screen walked (its findings), a
    // trip compared (its findings) or set aside.
    struct Event {
        enum class Kind { Walked, Compared, SetAside };
        Kind kind = Kind::Walked;
        int screen = 0;  // from 1, in the order walked
        std::int64_t frame = 0;
        int width = 0, height = 0, awayWidth = 0, awayHeight = 0;
        std::size_t widgets = 0;
        std::string dialogs;  // the opened dialogs' paths, joined by ", "
        std::vector<Finding> findings;
        std::string why;      // SetAside: what changed
    };
    std::vector<Event> takeEvents() { return std::move(events_); }

    int screensWalked() const { return screens_; }
    int tripsCompared() const { return compared_; }
    int tripsSetAside() const { return setAside_; }
    int faults() const { return faults_; }

    // What a screen is, and the same with its boxes: the first changes with the screen, the
    // second also while it settles.
    static std::size_t identity(const Walk& w);
    static std::size_t boxes(const Walk& w);
    // Why two walks of one screen are not the same screen (empty when they are): a widget or
    // an opened dialog in one only, or a text changed.
    static std::string changedScreen(const Walk& before, const Walk& after);
    // The part of that which no resize can cause: what moves by itself and makes the screen by
    // being there (a passing line) came or went. Empty when the same such widgets show in both.
    static std::string passingChange(const Walk& before, const Walk& after);

private:
    enum class State { Idle, Settling, Away, Back };
    void walked(std::int64_t frame, Walk now);
    void compareBack(std::int64_t frame, const Walk& now);

    Resize resize_;
    State state_ = State::Idle;
    std::size_t lastIdentity_ = 0;  // the screen last walked
    bool walkedAny_ = false;
    // Settling: since when, the last identity and boxes, and when each widget last moved.
    std::int64_t since_ = 0, still_ = 0;
    std::size_t settlingBoxes_ = 0;
    Walk last_;
    std::vector<std::pair<std::string, std::int64_t>> changed_;
    // The trip: the walk it started from, and the frames since the window was resized.
    Walk first_;
    std::int64_t tripFrames_ = 0, backSince_ = 0, backStill_ = 0;
    std::size_t backBoxes_ = 0;
    int awayWidth_ = 0, awayHeight_ = 0;

    std::vector<Event> events_;
    int screens_ = 0, compared_ = 0, setAside_ = 0, faults_ = 0;
};

} // namespace layoutcheck

#include "LayoutSweep.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace layoutcheck {

namespace {

void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

// The widgets that make the screen: what moves by itself (a clock, a fading line, a bobbing
// marker) changes with no change of screen.
bool counts(const Widget& w) { return !w.moving; }
// What moves by itself makes the screen by being there, wherever it is: a call-shot marker, and
// a line that shows for a while ("... has just clicked Start"), whose coming and going moves
// what keeps clear of it.
bool there(const Widget& w) { return w.moving; }

int unallowed(const std::vector<Finding>& findings) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.allowedBecause.empty(); }));
}

std::string dialogsOf(const Walk& w) {
    std::string s;
    for (const auto& d : w.dialogs) s += (s.empty() ? "" : ", ") + d.path;
    return s;
}

} // namespace

std::size_t LayoutSweep::identity(const Walk& w) {
    std::size_t h = std::hash<int>()(w.stageWidth * 65536 + w.stageHeight);
    for (const auto& d : w.dialogs) mix(h, std::hash<std::string>()(d.path));
    for (const Widget& x : w.widgets)
        if (counts(x)) {
            mix(h, std::hash<std::string>()(x.key));
            mix(h, std::hash<std::string>()(x.path));
        } else if (there(x)) {
            mix(h, std::hash<std::string>()(x.key));
        }
    return h;
}

std::size_t LayoutSweep::boxes(const Walk& w) {
    std::size_t h = identity(w);
    for (const Widget& x : w.widgets)
        if (counts(x))
            for (double v : {x.box.x, x.box.y, x.box.width, x.box.height}) mix(h, std::hash<long long>()(std::llround(v * 16)));
    return h;
}

std::string LayoutSweep::changedScreen(const Walk& before, const Walk& after) {
    if (dialogsOf(before) != dialogsOf(after)) return "the dialogs open were " + dialogsOf(before) + "; now " + dialogsOf(after);
    // What moved by itself in either walk (the first is marked by what moved as it settled).
    std::map<std::string, const Widget*> then;
    std::set<std::string> moving;
    for (const Widget& x : before.widgets) {
        if (counts(x)) then.emplace(x.key, &x);
        else moving.insert(x.key);
    }
    for (const Widget& x : after.widgets) {
        if (!counts(x) || moving.count(x.key)) continue;
        const auto it = then.find(x.key);
        if (it == then.end()) return "new: " + x.path;
        if (it->second->path != x.path) return "changed: " + it->second->path + " -> " + x.path;
        then.erase(it);
    }
    if (!then.empty()) return "gone: " + then.begin()->second->path;
    return passingChange(before, after);
}

std::string LayoutSweep::passingChange(const Walk& before, const Walk& after) {
    // What makes the screen by being there, in one walk and not in the other.
    const auto keys = [](const Walk& w) {
        std::set<std::string> out;
        for (const Widget& x : w.widgets) out.insert(x.key);
        return out;
    };
    const std::set<std::string> beforeKeys = keys(before), afterKeys = keys(after);
    for (const Widget& x : after.widgets)
        if (there(x) && !beforeKeys.count(x.key)) return "new: " + x.path;
    for (const Widget& x : before.widgets)
        if (there(x) && !afterKeys.count(x.key)) return "gone: " + x.path;
    return "";
}

void LayoutSweep::frame(std::int64_t frame, const Walk& now, bool mayStart) {
    switch (state_) {
    case State::Idle: {
        if (!mayStart) return;
        if (walkedAny_ && identity(now) == lastIdentity_) return;
        state_ = State::Settling;
        since_ = frame;
        still_ = 0;
        settlingBoxes_ = boxes(now);
        last_ = now;
        changed_.clear();
        return;
    }
    case State::Settling: {
        const std::size_t b = boxes(now);
        if (b == settlingBoxes_) {
            ++still_;
        } else {
            still_ = 0;
            settlingBoxes_ = b;
            for (const Finding& f : compare(last_, now)) changed_.emplace_back(f.key, frame);
            last_ = now;
        }
        if (still_ >= kStillFrames || frame - since_ >= kMostFrames) walked(frame, now);
        return;
    }
    case State::Away:
        // Counted once the window has taken the other size.
        if (now.stageWidth != awayWidth_ || now.stageHeight != awayHeight_) return;
        if (++tripFrames_ < kAwayFrames) return;
        resize_(first_.stageWidth, first_.stageHeight);
        state_ = State::Back;
        backSince_ = frame;
        backStill_ = 0;
        backBoxes_ = 0;
        return;
    case State::Back: compareBack(frame, now); return;
    }
}

void LayoutSweep::walked(std::int64_t frame, Walk now) {
    lastIdentity_ = identity(now);
    walkedAny_ = true;
    // What still moved while the screen settled moves by itself (a pulsing marker): the trip
    // cannot be asked to put it back.
    for (Widget& w : now.widgets)
        for (const auto& [key, at] : changed_)
            if (key == w.key && frame - at < kStillFrames) w.moving = true;
    changed_.clear();
    Event e;
    e.kind = Event::Kind::Walked;
    e.screen = ++screens_;
    e.frame = frame;
    e.width = now.stageWidth;
    e.height = now.stageHeight;
    e.widgets = now.widgets.size();
    e.dialogs = dialogsOf(now);
    e.findings = check(now);
    applyAllowList(e.findings, "", now.pockets);
    faults_ += unallowed(e.findings);
    events_.push_back(std::move(e));
    // The trip: to the other size for a few frames, and back.
    first_ = std::move(now);
    // Another of the sizes a player meets: a wide window goes to the smallest, a small one to
    // the next size up (the cheapest to draw of the others, and another shape).
    const bool wide = first_.stageWidth >= 1600;
    awayWidth_ = wide ? 950 : 1280;
    awayHeight_ = wide ? 700 : 720;
    tripFrames_ = 0;
    state_ = State::Away;
    resize_(awayWidth_, awayHeight_);
}

void LayoutSweep::compareBack(std::int64_t frame, const Walk& now) {
    Event e;
    e.screen = screens_;
    e.frame = frame;
    e.width = first_.stageWidth;
    e.height = first_.stageHeight;
    e.awayWidth = awayWidth_;
    e.awayHeight = awayHeight_;
    e.widgets = now.widgets.size();
    e.dialogs = dialogsOf(now);
    const bool back = now.stageWidth == first_.stageWidth && now.stageHeight == first_.stageHeight;
    const std::string changed = back ? changedScreen(first_, now) : std::string();
    if (!back || !changed.empty()) {
        // Not yet back (the next frame takes the size), or another screen now.
        if (!back && frame - backSince_ < kBackMostFrames) return;
        e.kind = Event::Kind::SetAside;
        e.why = back ? changed : "the window did not come back to its size";
        ++setAside_;
        events_.push_back(std::move(e));
        state_ = State::Idle;
        return;
    }
    std::vector<Finding> findings = compare(first_, now, kSlack);
    if (!findings.empty()) {
        // A widget that slides back over a few frames is given them.
        const std::size_t b = boxes(now);
        if (b == backBoxes_) ++backStill_;
        else backStill_ = 0;
        backBoxes_ = b;
        if (backStill_ < kBackStillFrames && frame - backSince_ < kBackMostFrames) return;
    }
    applyAllowList(findings, "");
    // The balls moved on the table meanwhile (a shot, the opponent's ball in hand): what moved
    // may have followed them, the game's doing and no fault of the resize. A trip that finds
    // nothing moved is compared all the same.
    if (unallowed(findings) > 0 && first_.world != now.world) {
        e.kind = Event::Kind::SetAside;
        e.why = "the balls moved on the table";
        ++setAside_;
        events_.push_back(std::move(e));
        state_ = State::Idle;
        return;
    }
    e.kind = Event::Kind::Compared;
    e.findings = std::move(findings);
    ++compared_;
    faults_ += unallowed(e.findings);
    events_.push_back(std::move(e));
    state_ = State::Idle;
}

} // namespace layoutcheck

// Stage3D
//
//  1. the program-wide outcome and the registry of live slots
//  2. requests, losses and their delivery in the network phase
#include "Stage3D.h"

#include "Trace.h"

#include <algorithm>
#include <vector>

namespace kit {

// -- 1. outcome and registry ---------------------------------------------------------------------

namespace {

Context3DOutcome& currentOutcome() {
    static Context3DOutcome o = Context3DOutcome::hardware();
    return o;
}

std::vector<Stage3D*>& liveSlots() {
    static std::vector<Stage3D*> v;
    return v;
}

} // namespace

void Stage3D::setOutcome(const Context3DOutcome& o) { currentOutcome() = o; }
Context3DOutcome Stage3D::outcome() { return currentOutcome(); }

void Stage3D::loseContexts() {
    for (Stage3D* s : liveSlots()) {
        if (!s->context_ || s->context_->disposed()) continue;
        s->lossPending_ = true;
        s->schedule();
    }
}

Stage3D::Stage3D() { liveSlots().push_back(this); }

Stage3D::~Stage3D() {
    std::erase(liveSlots(), this);
    if (poller_) NetworkPhase::instance().removePoller(poller_);
}

std::shared_ptr<Stage3D> Stage3D::create() { return std::make_shared<Stage3D>(); }

bool Stage3D::drawingAllowed() const {
    if (!answered_) return true;
    return context_ && !context_->disposed();
}

// -- 2. requests, losses, delivery ---------------------------------------------------------------

// The kit has one renderer, so the mode asked for chooses nothing.
void Stage3D::requestContext3D(const std::string& /*mode*/, const std::string& profile) {
    profile_ = profile;
    requestPending_ = true;
    schedule();
}

void Stage3D::schedule() {
    // The network phase's reset drops every poller between tests, so a poller is always
    // registered afresh rather than assumed to be there still.
    if (poller_) NetworkPhase::instance().removePoller(poller_);
    std::weak_ptr<Stage3D> self = std::static_pointer_cast<Stage3D>(weak_from_this().lock());
    if (self.expired()) {
        KIT_TRACE("Stage3D", "requestContext3D", "a Stage3D not made by its factory cannot answer; ignored");
        poller_ = 0;
        return;
    }
    poller_ = NetworkPhase::instance().addPoller([self] {
        if (auto s = self.lock()) s->poll();
    });
}

void Stage3D::poll() {
    // A loss shows for at least one whole frame (the game looks for "Disposed" in its frame
    // work), so the recreation waits for the next network phase.
    if (lossPending_) {
        lossPending_ = false;
        if (context_ && !context_->disposed()) {
            context_->dispose();
            KIT_TRACE("Stage3D", "poll", "3D context lost");
            recreatePending_ = true;
            return;
        }
    }
    if (!requestPending_ && !recreatePending_) {
        NetworkPhase::instance().removePoller(poller_);
        poller_ = 0;
        return;
    }
    requestPending_ = recreatePending_ = false;
    NetworkPhase::instance().removePoller(poller_);
    poller_ = 0;

    const Context3DOutcome o = currentOutcome();
    if (context_ && !context_->disposed()) context_->dispose();
    context_ = o.kind == Context3DOutcome::Kind::None ? nullptr : Context3D::create(o.driverInfo, profile_);
    answered_ = true;
    if (!context_) KIT_TRACE("Stage3D", "poll", "no 3D context for this request");
    auto keep = strongRef();  // a handler may drop the stage that owns this slot
    dispatchEvent(Event(Event::CONTEXT3D_CREATE));
}

} // namespace kit

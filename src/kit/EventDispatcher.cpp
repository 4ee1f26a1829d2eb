/*
 * Stores listeners per event type in sorted lists and runs them when an event is dispatched. Both
 * public ways of registering end in add, which assigns the token and the position; removal goes by
 * token or by member identity and drops a type whose list becomes empty. dispatchEvent fixes the
 * path and holds its nodes, then calls runListeners on one node after another. Listeners may add,
 * remove or throw meanwhile, so that code works on copies and contains exceptions.
 */
#include "EventDispatcher.h"

#include "Trace.h"

#include <algorithm>

namespace kit {
namespace {
// One counter serves all dispatchers, so a token from one does not match a listener in another. It
// starts at 1, leaving 0 as the mark of an unregistered Listener.
std::uint64_t nextSeq() {
    static std::uint64_t seq = 0;
    return ++seq;
}
} // namespace

std::string Event::toString() const {
    return "[Event type=\"" + type + "\" bubbles=" + (bubbles ? "true" : "false") +
           " cancelable=" + (cancelable ? "true" : "false") + "]";
}

std::string MouseEvent::toString() const {
    return "[MouseEvent type=\"" + type + "\" bubbles=" + (bubbles ? "true" : "false") +
           " cancelable=" + (cancelable ? "true" : "false") + "]";
}

EventDispatcher::~EventDispatcher() = default;

// Reached from the adapter when the record's class is not the one the listener takes. It only
// traces, and the dispatch goes on to the next listener.
void EventDispatcher::mismatchedListener(const Event& e) {
    KIT_TRACE("EventDispatcher", "dispatchEvent", "listener expects another event kind for " + e.type);
}

ListenerToken EventDispatcher::add(const std::string& type, std::shared_ptr<Listener> l) {
    l->seq = nextSeq();
    l->token = l->seq;
    auto& list = listeners_[type];
    // Higher priority first; equal priorities keep registration order.
    auto pos = std::find_if(list.begin(), list.end(),
                            [&](const auto& other) { return other->priority < l->priority; });
    // Copied out first, because l is empty once it has been moved into the list.
    ListenerToken token = l->token;
    list.insert(pos, std::move(l));
    // Called after the insertion, so the hook sees a count that includes the new listener.
    onListenerCountChanged(type, list.size());
    return token;
}

bool EventDispatcher::findMember(const std::string& type, const Identity& id) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    // Callable listeners have no owner and a blank identity, so they are left out; they can be
    // found only by token.
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& l) { return l->hasOwner() && l->identity == id; });
}

void EventDispatcher::removeMember(const std::string& type, const Identity& id) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto before = list.size();
    std::erase_if(list, [&](const auto& l) { return l->hasOwner() && l->identity == id; });
    if (list.size() != before) {
        // The count is saved because erasing the map entry destroys the list it came from. The
        // hook then runs with the map already up to date, and only if something was removed.
        std::size_t n = list.size();
        if (n == 0) listeners_.erase(it);
        onListenerCountChanged(type, n);
    }
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerToken token) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto before = list.size();
    std::erase_if(list, [&](const auto& l) { return l->token == token; });
    if (list.size() != before) {
        std::size_t n = list.size();
        if (n == 0) listeners_.erase(it);
        onListenerCountChanged(type, n);
    }
}

void EventDispatcher::removeEventListener(ListenerToken token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        auto& list = it->second;
        auto found = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l->token == token; });
        if (found != list.end()) {
            // A copy is needed: the call may erase this map entry, and a reference to its key
            // would dangle before the hook receives it.
            std::string type = it->first;
            removeEventListener(type, token);
            return;
        }
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    auto it = listeners_.find(type);
    return it == listeners_.end() ? 0 : it->second.size();
}

void EventDispatcher::runListeners(Event& e) {
    auto it = listeners_.find(e.type);
    if (it == listeners_.end()) return;
    // The list is snapshotted when the event reaches this node: listeners added now wait for
    // the next dispatch, and listeners removed now still hear this one.
    std::vector<std::shared_ptr<Listener>> snapshot = it->second;
    for (auto& l : snapshot) {
        std::shared_ptr<Object> ownerHold;
        if (l->hasOwner()) {
            // A member listener is not removed when its owner dies, so the expired life token is
            // what prevents a call through a dead pointer.
            if (l->ownerLife.expired()) continue;
            // Holds the owner until this iteration ends, so a member function can drop the last
            // outside reference to its own object.
            ownerHold = l->owner->strongRef();
        }
        // Caught per listener, so one failure neither stops the others nor reaches the code that
        // dispatched.
        try {
            l->call(e);
        } catch (const std::exception& ex) {
            KIT_TRACE("EventDispatcher", "dispatchEvent",
                      "listener for " + e.type + " threw: " + ex.what());
        } catch (...) {
            KIT_TRACE("EventDispatcher", "dispatchEvent", "listener for " + e.type + " threw");
        }
        if (e.immediatePropagationStopped()) break;
    }
}

void EventDispatcher::dispatchEvent(Event& e) {
    // Clears stop flags left by an earlier dispatch, which would otherwise end this one after its
    // first listener.
    e.resetDispatchState();
    // The target comes first and its ancestors follow, nearest first. Reparenting during the
    // dispatch does not change this list.
    std::vector<EventDispatcher*> path{this};
    if (e.bubbles) {
        for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) path.push_back(p);
    }
    // Keep every node of the path alive until the dispatch unwinds.
    std::vector<std::shared_ptr<Object>> hold;
    hold.reserve(path.size());
    // A strong reference cannot protect a node that no shared_ptr owns, so its life token is kept
    // as well and tested before the node is used.
    std::vector<std::weak_ptr<void>> alive;
    alive.reserve(path.size());
    for (auto* node : path) {
        hold.push_back(node->strongRef());
        alive.push_back(node->lifeToken());
    }

    e.target = this;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (alive[i].expired()) continue;  // a node not owned by a shared_ptr died mid-dispatch
        e.currentTarget = path[i];
        // For a button inside a panel inside a root, index 0 is the button at target, and indexes
        // 1 and 2 are bubbling.
        e.eventPhase = i == 0 ? Event::AT_TARGET : Event::BUBBLING_PHASE;
        path[i]->runListeners(e);
        // Tested after the node has finished, so its other listeners are not cut short by
        // stopPropagation.
        if (e.propagationStopped()) break;
    }
    e.currentTarget = nullptr;
}

} // namespace kit

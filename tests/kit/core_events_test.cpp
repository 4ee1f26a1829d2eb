// The dispatcher: order, identity, bubbling paths, snapshots and self-destruction.
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

#include <string>
#include <vector>

using namespace kit;
using kit::test::CoreTest;

namespace {

// Checks the event dispatcher from registration to delivery: who is called, in what order, along
// which ancestors, and what happens when handlers change the tree or throw. Handlers append short
// marks to a log that the test compares as a whole, so a missing, extra or misplaced call shows
// up. This helper supplies member-function handlers, which are identified by object and member,
// while the lambdas elsewhere are removed by token. Tests about lifetime depend on who holds the
// last shared pointer when the dispatch begins.
class Listener : public Sprite {
public:
    // Not owned, and used by the handlers without a null check, so a test must set it before the
    // first dispatch that reaches them.
    std::vector<std::string>* log = nullptr;
    void OnA(Event&) { log->push_back("A"); }
    void OnB(Event&) { log->push_back("B"); }
    // The cast drops the fraction and keeps the text short: stageX 7 is logged as "mouse@7".
    void OnMouse(MouseEvent& e) { log->push_back("mouse@" + std::to_string(int(e.stageX))); }
};

} // namespace

class EventsTest : public CoreTest {};

TEST_F(EventsTest, PriorityThenRegistrationOrder) {
    auto d = Sprite::create();
    std::vector<std::string> log;
    d->addEventListener("x", [&](Event&) { log.push_back("p0-first"); });
    // A higher number runs earlier. Listeners added without a priority land between 5 and -1, and
    // equal ones keep the order in which they were added.
    d->addEventListener("x", [&](Event&) { log.push_back("p5"); }, false, 5);
    d->addEventListener("x", [&](Event&) { log.push_back("p0-second"); });
    d->addEventListener("x", [&](Event&) { log.push_back("p-1"); }, false, -1);
    d->dispatchEvent(Event("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"p5", "p0-first", "p0-second", "p-1"}));
}

TEST_F(EventsTest, MemberListenersAreIdentifiedByTypeObjectAndMember) {
    auto target = Sprite::create();
    auto owner = std::make_shared<Listener>();
    std::vector<std::string> log;
    owner->log = &log;
    target->addEventListener("x", owner.get(), &Listener::OnA);
    target->addEventListener("x", owner.get(), &Listener::OnA);  // a duplicate is a no-op
    target->addEventListener("x", owner.get(), &Listener::OnB);
    target->dispatchEvent(Event("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    target->removeEventListener("x", owner.get(), &Listener::OnA);
    log.clear();
    target->dispatchEvent(Event("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
    // OnB is registered under "x" only. Removal has to match the event type as well as object and
    // member, so this call takes nothing away.
    target->removeEventListener("y", owner.get(), &Listener::OnB);  // other type: untouched
    EXPECT_TRUE(target->hasEventListener("x"));
}

TEST_F(EventsTest, TokensRemoveCallables) {
    auto d = Sprite::create();
    int n = 0;
    // A lambda has no object and member to match it by, so the returned token is what identifies
    // it for removal. With the first listener gone, n ends at 10 and not 11.
    auto t1 = d->addEventListener("x", [&](Event&) { n += 1; });
    d->addEventListener("x", [&](Event&) { n += 10; });
    d->removeEventListener(t1);
    d->dispatchEvent(Event("x"));
    EXPECT_EQ(n, 10);
}

TEST_F(EventsTest, DeadOwnersAreSkipped) {
    auto target = Sprite::create();
    std::vector<std::string> log;
    {
        auto owner = std::make_shared<Listener>();
        owner->log = &log;
        // Registration does not keep the owner alive: its only shared pointer ends with the block.
        // The dispatch below must notice this instead of calling through the old pointer.
        target->addEventListener("x", owner.get(), &Listener::OnA);
    }
    target->dispatchEvent(Event("x"));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, TypedMemberListenerGetsItsKindAndSkipsOthers) {
    auto target = Sprite::create();
    auto owner = std::make_shared<Listener>();
    std::vector<std::string> log;
    owner->log = &log;
    // OnMouse takes a MouseEvent, so a matching type string is not enough. The plain Event "m"
    // below has the right name but the wrong class, and must not be passed off as a mouse event.
    target->addEventListener("m", owner.get(), &Listener::OnMouse);
    MouseEvent me("m");
    me.stageX = 7;
    target->dispatchEvent(me);
    target->dispatchEvent(Event("m"));  // wrong kind: skipped with a trace line
    EXPECT_EQ(log, (std::vector<std::string>{"mouse@7"}));
    EXPECT_TRUE(trace.contains("another event kind"));
}

TEST_F(EventsTest, BubblingGoesUpTheAncestorsAndStops) {
    auto stage = Stage::create(10, 10);
    auto a = Sprite::create(), b = Sprite::create(), c = Sprite::create();
    stage->addChild(a);
    a->addChild(b);
    b->addChild(c);
    std::vector<std::string> log;
    // Builds a listener that marks its call with "@" at the target and "^" in another phase. The
    // name is captured by value because the parameter is gone by the time the listener runs; the
    // log is captured by reference.
    auto note = [&](const char* who) {
        return [&log, who](Event& e) {
            log.push_back(std::string(who) + (e.eventPhase == Event::AT_TARGET ? "@" : "^"));
        };
    };
    c->addEventListener("x", note("c"));
    b->addEventListener("x", note("b"));
    a->addEventListener("x", note("a"));
    stage->addEventListener("x", note("stage"));
    c->dispatchEvent(Event("x", true));
    EXPECT_EQ(log, (std::vector<std::string>{"c@", "b^", "a^", "stage^"}));

    log.clear();
    c->dispatchEvent(Event("x", false));
    EXPECT_EQ(log, (std::vector<std::string>{"c@"}));

    log.clear();
    // Added after b's first listener at the same priority, so "b^" is already logged when
    // propagation stops. The event then goes no further, and neither a nor the stage adds a mark.
    b->addEventListener("x", [](Event& e) { e.stopPropagation(); });
    c->dispatchEvent(Event("x", true));
    EXPECT_EQ(log, (std::vector<std::string>{"c@", "b^"}));  // b's other listeners still run
}

TEST_F(EventsTest, PathIsFixedAtStartAndListenersAreSnapshotted) {
    auto stage = Stage::create(10, 10);
    auto parent = Sprite::create(), child = Sprite::create();
    stage->addChild(parent);
    parent->addChild(child);
    std::vector<std::string> log;
    int late = 0;
    child->addEventListener("x", [&](Event&) {
        // The route must be settled before the first listener runs. If parents were looked up
        // while bubbling, the child would have none by now and the parent would hear nothing.
        parent->removeChild(child);  // the event still reaches the old parent
        child->addEventListener("x", [&](Event&) { ++late; });
        log.push_back("child");
    });
    parent->addEventListener("x", [&](Event& e) {
        // The target stays the child even though it is no longer in the parent's list.
        log.push_back(e.target == child.get() ? "parent-sees-child" : "parent");
    });
    child->dispatchEvent(Event("x", true));
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent-sees-child"}));
    EXPECT_EQ(late, 0);  // added during the dispatch: waits for the next one
}

TEST_F(EventsTest, HandlerMayRemoveAndDropItsOwnObject) {
    auto stage = Stage::create(10, 10);
    auto parent = Sprite::create();
    stage->addChild(parent);
    // Watches the button without owning it, so the test can tell when it is really destroyed.
    std::weak_ptr<Sprite> weakButton;
    bool parentHeard = false;
    {
        auto button = Sprite::create();
        weakButton = button;
        parent->addChild(button);
        // The handler captures a raw pointer because a shared one would be another owner, and the
        // parent must be the only one.
        Sprite* raw = button.get();
        button->addEventListener("click", [raw](Event&) {
            // Removes itself; the only owner was the parent.
            raw->parent()->removeChild(raw);
            raw->setX(5);  // still alive until the dispatch unwinds
        });
    }
    parent->addEventListener("click", [&](Event& e) { parentHeard = e.target != nullptr; });
    // Locks just long enough to fetch the raw pointer. Resetting b before the dispatch matters: if
    // it still held the button, the removal in the handler would not drop the last owner.
    auto b = weakButton.lock();
    Sprite* raw = b.get();
    b.reset();
    raw->dispatchEvent(Event("click", true));
    EXPECT_TRUE(parentHeard);
    // The button has to outlive its own handler, so its final release may be put off; this carries
    // it out before the expiry check.
    Scheduler::instance().releaseDeferred();
    EXPECT_TRUE(weakButton.expired());
}

TEST_F(EventsTest, ThrowingListenerIsTracedAndDispatchContinues) {
    auto d = Sprite::create();
    bool second = false;
    d->addEventListener("x", [](Event&) { throw std::runtime_error("boom"); });
    // Registered after the throwing listener, so it runs only if the exception is caught for each
    // listener and not around the whole dispatch.
    d->addEventListener("x", [&](Event&) { second = true; });
    d->dispatchEvent(Event("x"));
    EXPECT_TRUE(second);
    EXPECT_TRUE(trace.contains("boom"));
}

TEST_F(EventsTest, TextForm) {
    EXPECT_EQ(Event("connect").toString(), "[Event type=\"connect\" bubbles=false cancelable=false]");
}

TEST_F(EventsTest, EnterFrameServesObjectsInOrderOfTheirFirstListener) {
    auto a = Sprite::create(), b = Sprite::create();
    std::vector<std::string> log;
    b->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("b1"); });
    a->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("a1"); });
    // Listeners are grouped by object: b took its place with "b1", so "b2" runs before "a1"
    // although it was registered later.
    b->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("b2"); });
    Scheduler::instance().broadcastEnterFrame();  // on the stage or off it
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "b2", "a1"}));
    log.clear();
    // Drops the only owner. The frame list must not keep b alive, nor call it afterwards.
    b.reset();  // a dead object is no longer served
    Scheduler::instance().broadcastEnterFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
}

// The child list: order, moves between parents, index errors and stage notifications.
#include "kit/Errors.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

#include <string>
#include <vector>

using namespace kit;
using kit::test::CoreTest;

namespace {

// Checks that a display list keeps child order, parent links and stage membership consistent while
// children are added, moved and removed. Most tests build small trees of sprites with short names,
// and this helper joins the names in index order, so a whole list compares as one string such as
// "dabc". The stage test logs a sign and a name per notification instead, which shows both the
// kind of event and its order across the subtree.
std::string order(const DisplayObjectContainer& c) {
    std::string s;
    for (const auto& k : c.children()) s += k->name();
    return s;
}

std::shared_ptr<Sprite> named(const std::string& n) {
    auto s = Sprite::create();
    s->setName(n);
    return s;
}

} // namespace

class DisplayListTest : public CoreTest {};

TEST_F(DisplayListTest, ChildOrderOperations) {
    auto p = Sprite::create();
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    p->addChild(a);
    p->addChild(b);
    p->addChild(c);
    EXPECT_EQ(order(*p), "abc");
    p->addChildAt(d, 0);
    EXPECT_EQ(order(*p), "dabc");
    p->addChild(a);  // an existing child moves to the top
    EXPECT_EQ(order(*p), "dbca");
    // Index 1 is the final position: taking "a" out of "dbca" leaves "dbc", and putting it back at
    // 1 gives "dabc".
    p->setChildIndex(a, 1);  // the others shift
    EXPECT_EQ(order(*p), "dabc");
    // "c" is already a child, so this moves it rather than adding a second entry; the list still
    // has four children.
    p->addChildAt(c, 0);
    EXPECT_EQ(order(*p), "cdab");
    EXPECT_EQ(p->getChildIndex(b), 3);
    p->removeChildAt(0);
    EXPECT_EQ(order(*p), "dab");
    EXPECT_EQ(c->parent(), nullptr);
    p->removeChildren();
    EXPECT_EQ(p->numChildren(), 0);
}

TEST_F(DisplayListTest, ChildOfAnotherParentLeavesItFirst) {
    auto p1 = named("p1"), p2 = named("p2"), a = named("a");
    p1->addChild(a);
    // No removeChild call comes first: adding to p2 must itself take the child off p1's list, or
    // two parents would list it.
    p2->addChild(a);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(a->parent(), p2.get());
    EXPECT_TRUE(p2->contains(a));
    EXPECT_TRUE(p2->contains(p2.get()));  // contains includes the object itself
    EXPECT_FALSE(p1->contains(a));
}

TEST_F(DisplayListTest, BadIndexesAndStrangersRaiseArgumentError) {
    auto p = Sprite::create();
    auto a = named("a"), stranger = named("s");
    p->addChild(a);
    // With one child the only readable index is 0, so an index equal to the count is already out
    // of range.
    EXPECT_THROW(p->getChildAt(1), ArgumentError);
    EXPECT_THROW(p->getChildAt(-1), ArgumentError);
    EXPECT_THROW(p->addChildAt(stranger, 5), ArgumentError);
    EXPECT_THROW(p->removeChild(stranger), ArgumentError);
    EXPECT_THROW(p->removeChildAt(3), ArgumentError);
    EXPECT_THROW(p->getChildIndex(stranger), ArgumentError);
    EXPECT_THROW(p->setChildIndex(a, 2), ArgumentError);
    EXPECT_THROW(p->addChild(p), ArgumentError);
    EXPECT_THROW(a->addChild(p), ArgumentError);  // a cycle
    // A refused call must leave the list as it was: the stranger did not get in, and "a" kept its
    // place.
    EXPECT_EQ(order(*p), "a");
}

TEST_F(DisplayListTest, StageEventsFireParentFirstForTheWholeSubtree) {
    auto stage = Stage::create(100, 100);
    auto a = named("a"), b = named("b"), c = named("c");
    a->addChild(b);
    b->addChild(c);
    std::vector<std::string> log;
    for (auto* o : {a.get(), b.get(), c.get()}) {
        o->addEventListener(Event::ADDED_TO_STAGE, [&log, o](Event&) { log.push_back("+" + o->name()); });
        o->addEventListener(Event::REMOVED_FROM_STAGE, [&log, o](Event&) { log.push_back("-" + o->name()); });
    }
    stage->addChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b", "+c"}));
    EXPECT_EQ(c->stage(), stage.get());
    log.clear();
    stage->removeChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"-a", "-b", "-c"}));
    EXPECT_EQ(c->stage(), nullptr);
    // Moving to another parent on the stage leaves the old parent first, then joins again.
    auto holder = named("h");
    stage->addChild(holder);
    stage->addChild(a);
    // Drops the "+" entries from putting the subtree back on the stage. The holder has no
    // listeners, so "h" does not show up in the log.
    log.clear();
    holder->addChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"-a", "-b", "-c", "+a", "+b", "+c"}));
}

TEST_F(DisplayListTest, ParentClearsBackPointersWhenItDies) {
    auto child = named("c");
    {
        auto p = Sprite::create();
        p->addChild(child);
        EXPECT_EQ(child->parent(), p.get());
    }
    // Runs the scheduler's postponed releases first, so the checks below see the state after the
    // parent is really gone.
    Scheduler::instance().releaseDeferred();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
}

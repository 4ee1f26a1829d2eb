/*
 * Keeps an ordered list of children that the container owns through shared pointers, while each
 * child points back with a plain parent_. Insertion goes through addChildAt, which first takes the
 * child from its former parent; single and ranged removals meet in detach. Both dispatch events in
 * the middle of their work, so handlers can run and change the list before the call returns. Stage
 * changes are spread over the subtree by notifyStageChange, and a change of order or membership is
 * followed by invalidate().
 */
#include "DisplayObjectContainer.h"

#include "Errors.h"
#include "Scheduler.h"
#include "Stage.h"

#include <algorithm>

namespace kit {

DisplayObjectContainer::~DisplayObjectContainer() {
    // A child can outlive its container when someone else holds a shared pointer to it, so the
    // plain back pointer is cleared here.
    for (auto& c : children_) c->parent_ = nullptr;
}

int DisplayObjectContainer::indexOf(const DisplayObject* c) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return static_cast<int>(i);
    return -1;
}

void notifyStageChange(DisplayObject& root, bool joining) {
    // Parent first; the child list is copied so handlers may change it.
    Event e(joining ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE);
    root.dispatchEvent(e);
    // Runs after the object's own removedFromStage handlers and before its descendants are
    // visited.
    if (!joining) Scheduler::instance().objectLeftStage(&root);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&root)) {
        auto kids = c->children();
        for (auto& k : kids) notifyStageChange(*k, joining);
    }
}

DisplayObjectContainer::Ptr DisplayObjectContainer::addChildAt(Ptr child, int index) {
    if (!child) throw ArgumentError("addChildAt: null child");
    if (child.get() == this) throw ArgumentError("addChildAt: an object cannot be its own child");
    // Only a container can have this object below it. Letting an ancestor in would close a loop,
    // and the parent walk in contains and the recursion in subtreeBounds would never end.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this))
        throw ArgumentError("addChildAt: an object cannot be added to its own descendant");
    bool wasOnStage = child->isOnStage();
    if (child->parent_ == this) {
        // Re-adding moves it: the index counts the list without the child.
        if (index < 0 || index > numChildren()) throw ArgumentError("addChildAt: index out of range");
        int from = indexOf(child.get());
        children_.erase(children_.begin() + from);
        // The old length is accepted as an index, but the list is now one shorter. With [A, B, C],
        // addChildAt(A, 3) erases A, clamps 3 to 2 and yields [B, C, A].
        index = std::min(index, numChildren());
        children_.insert(children_.begin() + index, child);
        invalidate();
        return child;
    }
    if (index < 0 || index > numChildren()) throw ArgumentError("addChildAt: index out of range");
    if (child->parent_) child->parent_->removeChild(child.get());
    // Read again because leaving the old parent may have changed it. With the earlier value, a
    // child moved between two containers on the stage would get removedFromStage but no
    // addedToStage.
    wasOnStage = child->isOnStage();
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    invalidate();
    // Sent once parent_ is set, so the bubbling event climbs through the new ancestors.
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    if (!wasOnStage && child->isOnStage()) notifyStageChange(*child, true);
    return child;
}

DisplayObjectContainer::Ptr DisplayObjectContainer::addChild(Ptr child) {
    // A child already here counts in numChildren(), so the top slot is one less: with three
    // children, index 2. A null child falls through to addChildAt, which throws.
    if (child && child->parent_ == this) return addChildAt(child, numChildren() - 1);
    return addChildAt(std::move(child), numChildren());
}

void DisplayObjectContainer::detach(std::size_t index) {
    // This copy keeps the child alive through the handlers and the erase below.
    Ptr child = children_[index];
    bool wasOnStage = child->isOnStage();
    // Dispatched while the child is still attached, so the event can bubble through this
    // container.
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    // A handler may have moved it already.
    int now = indexOf(child.get());
    if (now < 0) return;
    if (wasOnStage) notifyStageChange(*child, false);
    // The stage handlers may have reordered or removed children too, so the position is looked up
    // a second time before erasing.
    now = indexOf(child.get());
    if (now < 0) return;
    children_.erase(children_.begin() + now);
    child->parent_ = nullptr;
    invalidate();
    // The caller may be the child's own handler: keep it until the frame step ends.
    releaseLater(child);
}

DisplayObjectContainer::Ptr DisplayObjectContainer::removeChild(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) throw ArgumentError("removeChild: not a child of this container");
    // Taken before detach, whose handlers can shift the list and make i point at another child.
    Ptr keep = children_[i];
    detach(static_cast<std::size_t>(i));
    return keep;
}

DisplayObjectContainer::Ptr DisplayObjectContainer::removeChild(const Ptr& child) {
    return removeChild(child.get());
}

DisplayObjectContainer::Ptr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) throw ArgumentError("removeChildAt: index out of range");
    Ptr keep = children_[index];
    detach(static_cast<std::size_t>(index));
    return keep;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    if (numChildren() == 0) return;
    // The end is inclusive. With five children, removeChildren(1) clamps the default end to 4 and
    // removes 4, 3, 2, 1, leaving only the bottom child.
    end = std::min(end, numChildren() - 1);
    if (begin < 0 || begin > end) throw ArgumentError("removeChildren: range out of bounds");
    for (int i = end; i >= begin; --i) {
        // Handlers run by an earlier removal may have shortened the list, so an index now past the
        // end is skipped instead of throwing.
        if (i < numChildren()) removeChildAt(i);
    }
}

DisplayObjectContainer::Ptr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw ArgumentError("getChildAt: index out of range");
    return children_[index];
}

DisplayObjectContainer::Ptr DisplayObjectContainer::getChildByName(const std::string& name) const {
    // Searches direct children only, from the bottom up, so the lowest of several equal names
    // wins.
    for (const auto& c : children_) if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    int i = indexOf(child);
    if (i < 0) throw ArgumentError("getChildIndex: not a child of this container");
    return i;
}

void DisplayObjectContainer::setChildIndex(const Ptr& child, int index) {
    int from = getChildIndex(child.get());
    if (index < 0 || index >= numChildren()) throw ArgumentError("setChildIndex: index out of range");
    if (from == index) return;
    Ptr keep = children_[from];
    children_.erase(children_.begin() + from);
    // The index is the final position, with no adjustment after the erase: moving A from 0 to 2 in
    // [A, B, C] gives [B, C, A].
    children_.insert(children_.begin() + index, keep);
    invalidate();
}

void DisplayObjectContainer::swapChildren(const Ptr& a, const Ptr& b) {
    // Both lookups come before the swap, so a throw for either argument leaves the order
    // untouched.
    int ia = getChildIndex(a.get()), ib = getChildIndex(b.get());
    std::swap(children_[ia], children_[ib]);
    invalidate();
}

bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
    // Climbs from obj towards the root, so the cost follows its depth and not the size of this
    // subtree. Null gives false.
    for (const DisplayObject* o = obj; o; o = o->parent()) if (o == this) return true;
    return false;
}

BoundsBox DisplayObjectContainer::subtreeBounds(const Matrix& m) const {
    BoundsBox bb = DisplayObject::subtreeBounds(m);
    // Each child's own matrix is combined with m before recursing, so nested boxes are all
    // measured in the space m leads to.
    for (const auto& c : children_) bb.add(c->subtreeBounds(c->matrix().then(m)));
    return bb;
}

} // namespace kit

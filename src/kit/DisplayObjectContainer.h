#pragma once
// DisplayObjectContainer: an ordered child list (index 0 at the bottom).
//
// addedToStage/removedFromStage fire synchronously inside addChild/removeChild for each
// object of the subtree that joins or leaves the stage, parent first.
#include "DisplayObject.h"

#include <memory>
#include <vector>

namespace kit {

class DisplayObjectContainer : public InteractiveObject {
public:
    using Ptr = std::shared_ptr<DisplayObject>;
    ~DisplayObjectContainer() override;

    Ptr addChild(Ptr child);
    Ptr addChildAt(Ptr child, int index);
    Ptr removeChild(const Ptr& child);
    Ptr removeChild(DisplayObject* child);
    Ptr removeChildAt(int index);
    void removeChildren(int begin = 0, int end = 0x7fffffff);
    Ptr getChildAt(int index) const;
    Ptr getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const Ptr& child) const { return getChildIndex(child.get()); }
    void setChildIndex(const Ptr& child, int index);
    void swapChildren(const Ptr& a, const Ptr& b);
    int numChildren() const { return static_cast<int>(children_.size()); }
    bool contains(const DisplayObject* obj) const;  // includes this object itself
    bool contains(const Ptr& obj) const { return contains(obj.get()); }
    const std::vector<Ptr>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool tabChildren() const { return tabChildren_; }
    void setTabChildren(bool v) { tabChildren_ = v; }

    BoundsBox subtreeBounds(const Matrix& m) const override;
    bool isContainer() const override { return true; }

private:
    void detach(std::size_t index);
    int indexOf(const DisplayObject* c) const;
    std::vector<Ptr> children_;
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

// Fires addedToStage (joining) or removedFromStage (leaving) through a subtree, parent first.
void notifyStageChange(DisplayObject& root, bool joining);

} // namespace kit

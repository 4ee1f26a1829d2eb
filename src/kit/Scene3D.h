#pragma once
// Scene3D: the meshes and lights a View3D draws, in the order they were added (opaque
// meshes draw in this order). Adding an object already in the scene moves it to the end.
#include "Object3D.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kit {

class Scene3D {
public:
    static std::shared_ptr<Scene3D> create() { return std::make_shared<Scene3D>(); }

    // Null is ignored.
    void addChild(std::shared_ptr<Object3D> obj);
    // Not a child: ignored (traced).
    void removeChild(const std::shared_ptr<Object3D>& obj);
    void removeChild(const Object3D* obj);
    bool contains(const Object3D* obj) const;
    std::size_t numChildren() const { return children_.size(); }
    std::shared_ptr<Object3D> getChildAt(std::size_t i) const {
        return i < children_.size() ? children_[i] : nullptr;
    }
    const std::vector<std::shared_ptr<Object3D>>& children() const { return children_; }

private:
    std::vector<std::shared_ptr<Object3D>> children_;
};

} // namespace kit

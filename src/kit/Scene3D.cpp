/*
 * Keeps a scene's objects in one list where an object appears at most once, matched by address
 * alone.
 */
#include "Scene3D.h"

#include "Trace.h"

#include <algorithm>

namespace kit {

void Scene3D::addChild(std::shared_ptr<Object3D> obj) {
    if (!obj) {
        KIT_TRACE("Scene3D", "addChild", "null object; ignored");
        return;
    }
    std::erase(children_, obj);
    children_.push_back(std::move(obj));
}

void Scene3D::removeChild(const std::shared_ptr<Object3D>& obj) { removeChild(obj.get()); }

// A null pointer matches no entry and returns silently; only a real object that isn't here is
// traced.
void Scene3D::removeChild(const Object3D* obj) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == obj; });
    if (it == children_.end()) {
        if (obj) KIT_TRACE("Scene3D", "removeChild", "not in this scene; ignored");
        return;
    }
    // This drops the scene's share of the object, so obj may dangle afterwards.
    children_.erase(it);
}

bool Scene3D::contains(const Object3D* obj) const {
    return obj && std::any_of(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == obj; });
}

} // namespace kit

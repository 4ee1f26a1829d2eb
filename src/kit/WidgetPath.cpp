#include "kit/WidgetPath.h"

#include "kit/DisplayObjectContainer.h"
#include "kit/InputRouter.h"
#include "kit/Stage.h"

#include <algorithm>

namespace widgetpath {

std::vector<std::string> split(std::string_view path) {
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (true) {
        const std::size_t slash = path.find('/', pos);
        const std::string_view name = path.substr(pos, slash == std::string_view::npos ? path.npos : slash - pos);
        if (name.empty()) return {};
        names.emplace_back(name);
        if (slash == std::string_view::npos) return names;
        pos = slash + 1;
    }
}

namespace {

// Whether the chain of named objects from `o` upward ends with `names` (the last name is o's).
bool matches(const kit::DisplayObject& o, const std::vector<std::string>& names) {
    if (names.empty() || o.name() != names.back()) return false;
    const kit::DisplayObject* at = &o;
    for (std::size_t i = names.size() - 1; i-- > 0;) {
        do at = at->parent();
        while (at && at->name().empty());
        if (!at || at->name() != names[i]) return false;
    }
    return true;
}

void collect(kit::DisplayObject& o, const std::vector<std::string>& names, std::vector<kit::DisplayObject*>& out) {
    if (matches(o, names)) out.push_back(&o);
    auto* container = dynamic_cast<kit::DisplayObjectContainer*>(&o);
    if (!container) return;
    for (int i = 0; i < container->numChildren(); ++i)
        if (kit::DisplayObject* child = container->getChildAt(i).get()) collect(*child, names, out);
}

} // namespace

std::vector<kit::DisplayObject*> findAll(kit::DisplayObject& root, const std::vector<std::string>& names) {
    std::vector<kit::DisplayObject*> out;
    if (!names.empty()) collect(root, names, out);
    return out;
}

bool pointAt(kit::DisplayObject& target, double& x, double& y) {
    kit::Stage* stage = target.stage();
    if (!stage || !target.visible()) return false;
    const kit::Rectangle r = target.getBounds(stage);
    if (r.isEmpty()) return false;
    // Only the part inside the window takes the pointer: an object reaching past the window's
    // edge (a cover drawn over all the stage's content, which may be wider than the window) is
    // pressed at the centre of what shows of it.
    const double left = std::max(r.x, 0.0), top = std::max(r.y, 0.0);
    const double right = std::min(r.x + r.width, static_cast<double>(stage->stageWidth()));
    const double bottom = std::min(r.y + r.height, static_cast<double>(stage->stageHeight()));
    if (!(right > left) || !(bottom > top)) return false;
    x = (left + right) / 2;
    y = (top + bottom) / 2;
    const kit::InteractiveObject* hit = kit::InputRouter::hitTest(*stage, {x, y});
    const auto* container = dynamic_cast<const kit::DisplayObjectContainer*>(&target);
    return hit && (hit == &target || (container && container->contains(hit)));
}

kit::DisplayObject* reachable(kit::Stage& stage, const std::vector<std::string>& names, double& x, double& y) {
    const std::vector<kit::DisplayObject*> all = findAll(stage, names);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (pointAt(**it, x, y)) return *it;
    return nullptr;
}

} // namespace widgetpath

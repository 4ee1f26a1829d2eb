#include "LayerCache.h"

#include <unordered_set>

namespace kit {

namespace {
std::uint64_t passes = 0;
// Single-threaded, as all drawing is.
std::unordered_set<LayerCache*>& live() {
    static std::unordered_set<LayerCache*> set;
    return set;
}
} // namespace

LayerCache::LayerCache() { live().insert(this); }

LayerCache::~LayerCache() {
    reset();
    live().erase(this);
}

std::uint64_t LayerCache::pass() { return passes; }
void LayerCache::nextPass() { ++passes; }

void LayerCache::releaseUnseen(std::uint64_t within) {
    for (LayerCache* c : live())
        if (c->surface && c->lastSeen + within < passes) c->reset();
}

std::size_t LayerCache::bytesKept() {
    std::size_t bytes = 0;
    for (const LayerCache* c : live())
        if (c->surface)
            bytes += std::size_t(cairo_image_surface_get_stride(c->surface)) *
                     std::size_t(cairo_image_surface_get_height(c->surface));
    return bytes;
}

} // namespace kit

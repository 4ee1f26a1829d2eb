#include "LayerCache.h"

#include <unordered_set>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kit {

namespace {
std::uint64_t passes = 0;
std::size_t releasedBytes = 0;
// Below this, what was let go is left to the allocator to reuse.
constexpr std::size_t kTrimAfterBytes = 1 << 20;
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

void LayerCache::reset() {
    if (surface) {
        releasedBytes += std::size_t(cairo_image_surface_get_stride(surface)) *
                         std::size_t(cairo_image_surface_get_height(surface));
        cairo_surface_destroy(surface);
    }
    surface = nullptr;
    valid = false;
}

std::uint64_t LayerCache::pass() { return passes; }
void LayerCache::nextPass() { ++passes; }

void LayerCache::releaseUnseen(std::uint64_t within) {
    for (LayerCache* c : live())
        if (c->surface && c->lastSeen + within < passes) c->reset();
    if (releasedBytes < kTrimAfterBytes) return;
    releasedBytes = 0;
#ifdef __GLIBC__
    // Bitmaps of a few hundred kilobytes and more come and go between long-lived objects in
    // the heap; the pages they leave free stay with the process until handed back.
    malloc_trim(0);
#endif
}

} // namespace kit

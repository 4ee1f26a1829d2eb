#include "BitmapStore.h"

#include "Trace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace kit {

namespace BitmapStore {

namespace {

// The store holds two windows' worth: the layers and groups of a busy frame fit, and what a
// rare frame needs beyond it comes from the system for that frame. The floor is for small
// windows: with 16 MiB, a 950x700 window still sent a bitmap to the system now and then.
constexpr std::size_t kWindows = 2;
constexpr std::size_t kLeast = std::size_t(24) << 20;
constexpr std::size_t kAlign = 64;
// A bitmap under this share of the store is small: it is placed from the store's top.
constexpr std::size_t kSmallShare = 32;
constexpr std::size_t kPage = 4096;

struct Store {
    unsigned char* base = nullptr;
    std::size_t size = 0;
    std::map<std::size_t, std::size_t> gaps;  // offset -> length, none touching another
    std::size_t used = 0;
    int lent = 0;
    bool current = true;
    std::vector<bool> lentOnce;  // per page: some bitmap has had it

    // The pages are the kernel's, taken as bitmaps first reach them. Touching all of them at
    // the start (to keep the resident size from climbing later) cost the first frame a page
    // fault per 4 KiB of 24 MiB, 80 to 160 ms of processor time on a virtual machine, for
    // memory that frame does not draw into. The resident size now climbs to the most the
    // bitmaps ever held at once and stays there: a page once had is never given back.
    explicit Store(std::size_t bytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        base = static_cast<unsigned char*>(p);
        size = bytes;
        lentOnce.assign((size + kPage - 1) / kPage, false);
        gaps[0] = size;
    }

    // The parts of [at, at + bytes) on pages lent before, as (offset, length) runs, and the
    // whole range marked lent: a page no bitmap has had still holds the kernel's zeros, and
    // clearing it would only make it resident sooner.
    std::vector<std::pair<std::size_t, std::size_t>> dirtyRuns(std::size_t at, std::size_t bytes) {
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        const std::size_t end = at + bytes;
        for (std::size_t from = at; from < end;) {
            const std::size_t page = from / kPage;
            const std::size_t stop = std::min(end, (page + 1) * kPage);
            if (lentOnce[page]) {
                if (!runs.empty() && runs.back().first + runs.back().second == from) runs.back().second += stop - from;
                else runs.emplace_back(from, stop - from);
            }
            lentOnce[page] = true;
            from = stop;
        }
        return runs;
    }

    ~Store() {
        if (base) munmap(base, size);
    }

    // Window-sized bitmaps come and go while small ones (text, icons) live for minutes. Placed
    // among each other, the small ones split the free memory into runs too short for the next
    // window-sized group although the store has room for it, and that group then came from
    // the system. So large bitmaps take the best fitting gap from the bottom and small ones
    // the highest gap that holds them, from its top: the free memory between the two stays
    // one run.
    std::optional<std::size_t> take(std::size_t bytes) {
        auto chosen = gaps.end();
        const bool small = bytes < size / kSmallShare;
        if (small) {
            for (auto it = gaps.rbegin(); it != gaps.rend(); ++it)
                if (it->second >= bytes) {
                    chosen = std::prev(it.base());
                    break;
                }
        } else {
            for (auto it = gaps.begin(); it != gaps.end(); ++it)
                if (it->second >= bytes && (chosen == gaps.end() || it->second < chosen->second)) chosen = it;
        }
        if (chosen == gaps.end()) return std::nullopt;
        const std::size_t gap = chosen->first, left = chosen->second - bytes;
        std::size_t at = gap;
        if (small) {
            at = gap + left;
            if (left > 0) chosen->second = left;
            else gaps.erase(chosen);
        } else {
            gaps.erase(chosen);
            if (left > 0) gaps[gap + bytes] = left;
        }
        used += bytes;
        ++lent;
        return at;
    }

    void give(std::size_t at, std::size_t bytes) {
        used -= bytes;
        --lent;
        auto next = gaps.lower_bound(at);
        if (next != gaps.end() && next->first == at + bytes) {
            bytes += next->second;
            next = gaps.erase(next);
        }
        if (next != gaps.begin()) {
            auto prev = std::prev(next);
            if (prev->first + prev->second == at) {
                prev->second += bytes;
                return;
            }
        }
        gaps[at] = bytes;
    }
};

struct Loan {
    Store* store;
    std::size_t at, bytes;
};

std::mutex guard;
Store* current = nullptr;
bool pinned = false;  // a test's store, which frames leave as it is
cairo_user_data_key_t loanKey;

void retire(Store* s) {
    s->current = false;
    if (s->lent == 0) delete s;
}

void giveBack(void* data) {
    auto* loan = static_cast<Loan*>(data);
    {
        std::lock_guard<std::mutex> lock(guard);
        Store* s = loan->store;
        s->give(loan->at, loan->bytes);
        if (!s->current && s->lent == 0) delete s;
    }
    delete loan;
}

std::size_t rounded(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

} // namespace

void reserveFor(int width, int height) {
    std::lock_guard<std::mutex> lock(guard);
    if (current || pinned || width <= 0 || height <= 0) return;
    const std::size_t window = std::size_t(width) * std::size_t(height) * 4;
    auto* s = new Store(std::max(kLeast, kWindows * window));
    if (!s->base) {
        KIT_TRACE("BitmapStore", "reserveFor", "no memory for the store; bitmaps come from the system");
        delete s;
        return;
    }
    current = s;
}

cairo_surface_t* makeInStore(cairo_format_t format, int width, int height) {
    const int stride = cairo_format_stride_for_width(format, width);
    if (width <= 0 || height <= 0 || stride <= 0) return nullptr;
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    std::unique_lock<std::mutex> lock(guard);
    if (!current) return nullptr;
    const auto at = current->take(rounded(bytes));
    if (!at) return nullptr;
    Store* s = current;
    const auto dirty = s->dirtyRuns(*at, bytes);
    lock.unlock();
    unsigned char* data = s->base + *at;
    for (const auto& [from, length] : dirty) std::memset(s->base + from, 0, length);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(data, format, width, height, stride);
    auto* loan = new Loan{s, *at, rounded(bytes)};
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_set_user_data(surface, &loanKey, loan, giveBack) == CAIRO_STATUS_SUCCESS)
        return surface;
    cairo_surface_destroy(surface);
    giveBack(loan);
    return nullptr;
}

cairo_surface_t* make(cairo_format_t format, int width, int height) {
    if (cairo_surface_t* surface = makeInStore(format, width, height)) return surface;
    return cairo_image_surface_create(format, width, height);
}

bool holds(cairo_surface_t* surface) {
    return surface && cairo_surface_get_user_data(surface, &loanKey) != nullptr;
}

std::size_t capacity() {
    std::lock_guard<std::mutex> lock(guard);
    return current ? current->size : 0;
}

std::size_t used() {
    std::lock_guard<std::mutex> lock(guard);
    return current ? current->used : 0;
}

void useForTest(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(guard);
    if (current) retire(current);
    current = nullptr;
    pinned = true;
    if (bytes == 0) return;
    auto* s = new Store(rounded(bytes));
    if (s->base) current = s;
    else delete s;
}

void endTest() {
    std::lock_guard<std::mutex> lock(guard);
    if (current) retire(current);
    current = nullptr;
    pinned = false;
}

} // namespace BitmapStore

} // namespace kit

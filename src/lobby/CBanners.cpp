/*
 * Loads a list of pictures side by side and stacks those that arrived in one centred column. Show
 * fills banners_ and starts the loads; each loader's COMPLETE or IO_ERROR event is matched to its
 * entry by Of, and Layout then rebuilds the children from scratch. SetSize lays out too, so the
 * box and the pictures may come in either order.
 */
#include "lobby/CBanners.h"

#include "kit/Trace.h"

#include <algorithm>

CBanners::CBanners() {
    setName("banners");
    setMouseEnabled(false);
    setMouseChildren(false);
}

// Listeners are registered with this, so they come off before the entries are dropped; Show and
// the destructor both rely on that.
void CBanners::Cancel() {
    for (Banner& b : banners_)
        if (b.loader) {
            b.loader->close();
            if (auto info = b.loader->contentLoaderInfo()) {
                info->removeEventListener(kit::Event::COMPLETE, this, &CBanners::OnComplete);
                info->removeEventListener(kit::IOErrorEvent::IO_ERROR, this, &CBanners::OnIOError);
            }
        }
    banners_.clear();
    removeChildren();
}

CBanners::~CBanners() { Cancel(); }

void CBanners::Show(const std::vector<std::string>& urls) {
    Cancel();
    for (const std::string& url : urls) {
        Banner b;
        b.url = url;
        b.loader = kit::Loader::create();
        b.loader->contentLoaderInfo()->addEventListener(kit::Event::COMPLETE, this, &CBanners::OnComplete);
        b.loader->contentLoaderInfo()->addEventListener(kit::IOErrorEvent::IO_ERROR, this, &CBanners::OnIOError);
        banners_.push_back(std::move(b));
    }
    // Started once all are listed: a loader's event names it by its place in the list.
    for (Banner& b : banners_) b.loader->load(kit::URLRequest(b.url));
}

// Null when the event's target is no listed loader's info; both handlers then ignore the event.
CBanners::Banner* CBanners::Of(const kit::Event& e) {
    for (Banner& b : banners_)
        if (b.loader && b.loader->contentLoaderInfo().get() == e.target) return &b;
    return nullptr;
}

void CBanners::OnComplete(kit::Event& e) {
    Banner* b = Of(e);
    if (!b) return;
    b->picture = b->loader->content();
    if (!b->picture) return OnFailed(*b, "no picture in the answer");
    b->picture->setSmoothing(true);
    KIT_TRACE("CBanners", "OnComplete", "banner arrived: " + b->url);
    Layout();
}

void CBanners::OnIOError(kit::IOErrorEvent& e) {
    if (Banner* b = Of(e)) OnFailed(*b, e.text);
}

void CBanners::OnFailed(Banner& b, const std::string& why) {
    b.failed = true;
    b.picture.reset();
    KIT_TRACE("CBanners", "OnFailed", "banner " + b.url + " did not load: " + why + "; left out");
    Layout();
}

void CBanners::SetSize(double width, double height) {
    width_ = width;
    height_ = height;
    Layout();
}

void CBanners::Layout() {
    removeChildren();
    const double gap = 6;
    // Pointers into banners_, good while Layout leaves that list alone. Sizes of zero are kept out
    // because the scales divide by them.
    std::vector<Banner*> arrived;
    for (Banner& b : banners_)
        if (b.picture && b.picture->bitmapData() && b.picture->bitmapData()->width() > 0 &&
            b.picture->bitmapData()->height() > 0)
            arrived.push_back(&b);
    if (width_ <= 0 || height_ <= 0) return;
    // Each at most the box's width; then all of them shrunk alike to fit the height, unless
    // that would take them under 60 % of that: then the last ones are left out.
    auto widthScale = [&](const Banner& b) { return std::min(1.0, width_ / b.picture->bitmapData()->width()); };
    // For a 200 by 100 box and three 200 by 60 pictures, n = 3 gives (100 - 12) / 180 = 0.49, too
    // small; n = 2 gives (100 - 6) / 120 = 0.78, so two are shown. A single picture needing less
    // than 0.6 is left out as well.
    std::size_t n = arrived.size();
    double fit = 1;
    for (; n > 0; --n) {
        double total = 0;
        for (std::size_t i = 0; i < n; ++i) total += arrived[i]->picture->bitmapData()->height() * widthScale(*arrived[i]);
        fit = std::min(1.0, (height_ - gap * static_cast<double>(n - 1)) / total);
        if (fit >= 0.6) break;
    }
    double y = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Banner& b = *arrived[i];
        const double k = widthScale(b) * fit;
        const double w = b.picture->bitmapData()->width() * k;
        b.picture->setScaleX(k);
        b.picture->setScaleY(k);
        b.picture->setX((width_ - w) / 2);
        b.picture->setY(y);
        addChild(b.picture);
        // The gap is not scaled, which is why fit takes the gaps off the height first.
        y += b.picture->bitmapData()->height() * k + gap;
    }
}

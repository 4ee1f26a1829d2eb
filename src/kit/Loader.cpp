#include "Loader.h"

#include "HttpClient.h"
#include "ImageCodec.h"
#include "Trace.h"

namespace kit {

std::shared_ptr<Bitmap> LoaderInfo::content() const { return loader_ ? loader_->content() : nullptr; }

Loader::Loader() : info_(std::make_shared<LoaderInfo>(this)) {}

Loader::~Loader() {
    if (transfer_) HttpClient::instance().cancel(transfer_);
    info_->loader_ = nullptr;  // the info may outlive its loader in a listener's hands
}

void Loader::load(const URLRequest& request, const LoaderContext* context) {
    (void)context;
    auto self = sharedAs<Loader>();
    if (!self) {
        KIT_TRACE("Loader", "load", "a loader must be made by Loader::create to load");
        return;
    }
    close();
    info_->url_ = request.url;
    info_->bytes_ = 0;
    // The transfer holds `self` until its callback has run: that is the keep-alive.
    transfer_ = HttpClient::instance().start(request, [self](const HttpResult& r) { self->finish(r); });
}

void Loader::close() {
    if (!transfer_) return;
    HttpClient::instance().cancel(transfer_);
    transfer_ = 0;
}

void Loader::fail(const std::string& why) {
    IOErrorEvent e(IOErrorEvent::IO_ERROR, "picture load failed: " + why);
    info_->dispatchEvent(e);
}

void Loader::finish(const HttpResult& r) {
    transfer_ = 0;
    info_->bytes_ = r.body.size();
    if (!r.ok) {
        fail(r.error);
        return;
    }
    std::string error;
    auto data = decodeImage(r.body, &error);
    if (!data) {
        // Transport failures are traced by HttpClient; this one is the picture's own.
        KIT_TRACE("Loader", "load", info_->url_.substr(0, 200) + ": " + error);
        fail(error.empty() ? "not a picture" : error);
        return;
    }
    if (content_ && content_->parent() == this) removeChild(content_.get());
    content_ = Bitmap::create(std::move(data), "auto", false);
    addChild(content_);
    Event e(Event::COMPLETE);
    info_->dispatchEvent(e);
}

} // namespace kit

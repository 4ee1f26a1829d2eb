#pragma once
// Loader: a container that shows a picture fetched by address (player photos).
//
// load() fetches like URLLoader and cancels the load in flight. The body must be a PNG or
// JPEG, recognised by its signature, of at most 4096×4096; nothing downloaded is ever run.
// On success a new unsmoothed Bitmap over a new BitmapData becomes content() and this
// container's child (replacing the previous content if it is still here — the game often
// moves content elsewhere), then contentLoaderInfo() dispatches "complete". Any failure
// dispatches "ioError" there instead and leaves the content as it was. Each request ends in
// exactly one of the two, within the whole-request limit of HttpClient.
#include "Bitmap.h"
#include "DisplayObjectContainer.h"
#include "EventDispatcher.h"
#include "URLRequest.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kit {

class Loader;
struct HttpResult;

// Accepted and ignored: pictures are decoded the same way whatever it says.
struct LoaderContext {
    bool checkPolicyFile = false;
};

// Where a Loader's events are dispatched; the event target is this object.
class LoaderInfo : public EventDispatcher {
public:
    explicit LoaderInfo(Loader* owner) : loader_(owner) {}
    Loader* loader() const { return loader_; }
    std::shared_ptr<Bitmap> content() const;
    const std::string& url() const { return url_; }
    std::size_t bytesLoaded() const { return bytes_; }

private:
    friend class Loader;
    Loader* loader_;  // the Loader owns this object
    std::string url_;
    std::size_t bytes_ = 0;
};

class Loader : public DisplayObjectContainer {
public:
    Loader();
    ~Loader() override;
    static std::shared_ptr<Loader> create() { return std::make_shared<Loader>(); }

    void load(const URLRequest& request, const LoaderContext* context = nullptr);
    void load(const URLRequest& request, const LoaderContext& context) { load(request, &context); }
    // Cancels the load in flight; no event follows.
    void close();
    bool loading() const { return transfer_ != 0; }

    std::shared_ptr<Bitmap> content() const { return content_; }
    std::shared_ptr<LoaderInfo> contentLoaderInfo() const { return info_; }

private:
    void finish(const HttpResult& r);
    void fail(const std::string& why);

    std::shared_ptr<LoaderInfo> info_;
    std::shared_ptr<Bitmap> content_;
    std::uint64_t transfer_ = 0;
};

} // namespace kit

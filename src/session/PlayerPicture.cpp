/*
 * Shows a placeholder or a loaded picture, one child at a time, scaled to fit a square. Load puts
 * the placeholder back and starts the request; the loader's events then set the outcome and swap
 * the picture in or keep the placeholder.
 */
#include "session/PlayerPicture.h"

#include "kit/Assets.h"
#include "kit/Trace.h"

PlayerPicture::PlayerPicture(double side) : side_(side) {
    const std::string id = "img/googleplayplayer.png";
    placeholder_ = kit::Bitmap::create(kit::Assets::exists(id) ? kit::Assets::getBitmapData(id) : nullptr, "auto", true);
    Fit(*placeholder_);
    ShowPlaceholder();
}

PlayerPicture::~PlayerPicture() {
    // The loader exists only after a first non-empty address; its listeners point at this object,
    // so they go before it does.
    if (!loader_) return;
    loader_->close();
    loader_->contentLoaderInfo()->removeEventListener(kit::Event::COMPLETE, this, &PlayerPicture::OnComplete);
    loader_->contentLoaderInfo()->removeEventListener(kit::IOErrorEvent::IO_ERROR, this, &PlayerPicture::OnIoError);
}

void PlayerPicture::Fit(kit::DisplayObject& d) const {
    // Back to scale 1 first, so width and height give the unscaled size. With side 50, a 200 x 100
    // picture gets min(0.25, 0.5) = 0.25 and shows as 50 x 25.
    d.setScaleX(1);
    d.setScaleY(1);
    const double w = d.width(), h = d.height();
    if (w <= 0 || h <= 0) return;
    const double s = std::min(side_ / w, side_ / h);
    d.setScaleX(s);
    d.setScaleY(s);
}

void PlayerPicture::ShowPlaceholder() {
    removeChildren();
    addChild(placeholder_);
}

void PlayerPicture::Load(const std::string& url) {
    url_ = url;
    picture_.reset();
    ShowPlaceholder();
    if (url.empty()) {
        if (loader_) loader_->close();
        outcome_ = Outcome::None;
        return;
    }
    if (!loader_) {
        loader_ = kit::Loader::create();
        loader_->contentLoaderInfo()->addEventListener(kit::Event::COMPLETE, this, &PlayerPicture::OnComplete);
        loader_->contentLoaderInfo()->addEventListener(kit::IOErrorEvent::IO_ERROR, this, &PlayerPicture::OnIoError);
    }
    outcome_ = Outcome::Loading;
    loader_->load(kit::URLRequest(url));
}

void PlayerPicture::OnComplete(kit::Event&) {
    outcome_ = Outcome::Complete;
    picture_ = loader_->content();
    // Without content the outcome is still Complete, but the placeholder stays.
    if (!picture_) return;
    picture_->setSmoothing(true);
    Fit(*picture_);
    removeChildren();
    addChild(picture_);
}

void PlayerPicture::OnIoError(kit::IOErrorEvent& e) {
    outcome_ = Outcome::IoError;
    KIT_TRACE("PlayerPicture", "OnIoError", "no picture from " + url_.substr(0, 200) + ": " + e.text);
    ShowPlaceholder();
}

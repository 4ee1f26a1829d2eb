#pragma once
// PlayerPicture: a player's picture by address, in a square of a given side. It shows the
// packaged silhouette "img/googleplayplayer.png" until the kit's Loader has the picture, and
// keeps showing it when the load ends in "ioError" (an https or unreachable address, a body
// that is not a PNG or JPEG, a picture over the size cap, the time limit). Each load ends in
// exactly one outcome; a new load replaces the one in flight.
#include "kit/Bitmap.h"
#include "kit/Loader.h"
#include "kit/Sprite.h"

#include <memory>
#include <string>

class PlayerPicture : public kit::Sprite {
public:
    enum class Outcome { None, Loading, Complete, IoError };

    explicit PlayerPicture(double side);
    ~PlayerPicture() override;

    // An empty address means no picture: the placeholder, and no request.
    void Load(const std::string& url);
    Outcome outcome() const { return outcome_; }
    const std::string& url() const { return url_; }
    bool showsPlaceholder() const { return placeholder_ && placeholder_->parent() == this; }

private:
    void OnComplete(kit::Event& e);
    void OnIoError(kit::IOErrorEvent& e);
    void ShowPlaceholder();
    void Fit(kit::DisplayObject& d) const;

    double side_;
    std::string url_;
    Outcome outcome_ = Outcome::None;
    std::shared_ptr<kit::Bitmap> placeholder_;
    std::shared_ptr<kit::Loader> loader_;
    std::shared_ptr<kit::Bitmap> picture_;
};

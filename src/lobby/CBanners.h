#pragma once
// CBanners: the banner strip of the shared controller (CCommonCtrl::banners). The lobby's news
// (CLobbyNewsDisp) hands it the banner pictures' addresses; each picture comes through its own
// Loader and takes its place in the strip, top to bottom, centred, shrunk to the strip's width
// if wider and all alike to its height if taller. A picture that does not arrive leaves no gap
// and a trace line; when the strip is too low for all, the last ones are left out.
//
// The lobby places the strip in the free part of its profile panel and shows it; leaving the
// lobby for a table hides it. It takes no pointer input: a click on it reaches what lies
// beneath.
#include "kit/Event.h"
#include "kit/Loader.h"
#include "kit/Sprite.h"

#include <memory>
#include <string>
#include <vector>

class CBanners : public kit::Sprite {
public:
    CBanners();
    ~CBanners() override;

    // Drops what the strip showed or was loading and loads these pictures, in order.
    void Show(const std::vector<std::string>& urls);
    // The strip's box: its banners are laid out within it.
    void SetSize(double width, double height);

    struct Banner {
        std::string url;
        std::shared_ptr<kit::Loader> loader;
        std::shared_ptr<kit::Bitmap> picture;  // null until it arrives
        bool failed = false;
    };
    const std::vector<Banner>& banners() const { return banners_; }

    void OnComplete(kit::Event& e);
    void OnIOError(kit::IOErrorEvent& e);

private:
    Banner* Of(const kit::Event& e);
    void OnFailed(Banner& b, const std::string& why);
    // Places the banners that arrived, in their order.
    void Layout();
    void Cancel();

    std::vector<Banner> banners_;
    double width_ = 0, height_ = 0;
};

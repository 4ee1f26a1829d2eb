#pragma once
// CLobbyNewsDisp: the lobby's news panel: a picture, a headline and a few lines of text from
// the game's web server (its "news.json" beside the gateway page), in the header band: beside
// the header picture where the stage is wider than it, else over its right end. The same document lists the banner pictures, which it hands to the shared controller's
// banner strip (CBanners).
//
// The lobby controller makes it once with the lobby and asks for the news the first time the
// lobby shows (Load). Until news arrives, and when the document cannot be read, the panel
// shows nothing; it takes no pointer input. The document:
//   {"headline": "...", "text": "...", "picture": "/pictures/x.png", "banners": ["...", ...]}
// Addresses are absolute http(s) ones or paths on the web server; anything else is left out.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Loader.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/URLLoader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLobbyCtrl;
struct LobbyContext;

class CLobbyNewsDisp : public kit::Sprite {
public:
    explicit CLobbyNewsDisp(CLobbyCtrl* app);

    LobbyContext& context;
    ~CLobbyNewsDisp() override;

    // What a news document holds, once checked.
    struct News {
        std::string headline, text;
        std::optional<std::string> picture;
        std::vector<std::string> banners;
    };
    // The document read and checked against the web server's base address; nothing, with the
    // reason in `why`, when it is not a news document.
    static std::optional<News> Parse(const std::string& body, const std::string& webBase, std::string& why);
    // The address a document names, made absolute; nothing for one that is neither a path on
    // the web server nor an absolute http or https address.
    static std::optional<std::string> Resolve(const std::string& address, const std::string& webBase);
    // The web server's base address (the gateway page's), without a trailing "/".
    std::string WebBase() const;

    // Asks the web server for the news; a load in flight is replaced.
    void Load();
    // Places the panel's box in the header band of a header that wide and high.
    void Layout(double headerWidth, double headerHeight);
    void OnNewsComplete(kit::Event& e);
    void OnNewsError(kit::IOErrorEvent& e);
    void OnPictureComplete(kit::Event& e);
    void OnPictureError(kit::IOErrorEvent& e);

    CLobbyCtrl* MyApp;
    std::shared_ptr<kit::Bitmap> img;          // the news picture, once it arrived
    std::shared_ptr<kit::Sprite> background;   // the box behind the news, once there is news
    std::shared_ptr<kit::TextField> headline_tf, text_tf;
    std::optional<News> news;                  // the last document read
    bool bRequested = false;                   // Load has run

private:
    void Show();
    void DetachNews();
    void DetachPicture();
    std::shared_ptr<kit::URLLoader> newsLoader_;
    std::shared_ptr<kit::Loader> pictureLoader_;
    double boxW_ = 0, boxH_ = 0;
    // Laid over the header's picture, not beside it.
    bool overHeader_ = false;
    bool pictureFailed_ = false;
};

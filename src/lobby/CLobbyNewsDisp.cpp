/*
 * Fetches a small JSON news document from the web server and draws its headline, text and optional
 * picture in a rounded box in the lobby's header band, handing the banner addresses to the shared
 * banner strip. Layout works out the box's size and place and Load starts the request; the answer
 * goes through Parse into news, and Show draws it. The picture arrives by a second request that
 * Show itself starts, and its arrival runs Show again to move the text aside. Layout has to run
 * before the news arrives, since Show draws with the box size it stored.
 */
#include "lobby/CLobbyNewsDisp.h"

#include "base/Geometry.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/LobbyContext.h"
#include "base/Settings.h"
#include "comms/CommsContext.h"
#include "kit/Trace.h"
#include "kit/Utf8.h"
#include "lobby/CBanners.h"
#include "ui/LobbyText.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

void traceNewsDisp(const char* method, const std::string& text) { KIT_TRACE("CLobbyNewsDisp", method, text); }

// Longest headline and text kept, and most banners taken: a document is only ever a few lines.
constexpr std::size_t kHeadlineChars = 60, kTextChars = 300, kBanners = 8;

// Cuts by code points, not bytes, so a multi-byte UTF-8 character is never split: 61 accented
// letters cut to 60 lose just the last one.
std::string cut(const std::string& text, std::size_t chars) {
    const std::u32string cps = kit::utf8ToCodePoints(text);
    return kit::codePointsToUtf8(cps.size() <= chars ? cps : cps.substr(0, chars));
}

} // namespace

CLobbyNewsDisp::CLobbyNewsDisp(CLobbyCtrl* app) : context(app->context), MyApp(app) {
    setName("lobbyNewsDisp");
    setMouseEnabled(false);
    setMouseChildren(false);
}

// Both loaders hold listeners bound to this object, so they are closed and unhooked before it
// goes.
CLobbyNewsDisp::~CLobbyNewsDisp() {
    DetachNews();
    DetachPicture();
}

// An empty result means there is no server to ask. Trailing slashes are dropped because Load and
// Resolve append paths that begin with one.
std::string CLobbyNewsDisp::WebBase() const {
    std::string base = Settings::instance().getString("WEB_BASE");
    if (base.empty() && context.comms.localMode) base = "http://127.0.0.1";
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// Full http and https addresses pass unchanged, and "/a.png" is appended to the base. Anything
// else, such as "a.png" or a path while the base is empty, gives nullopt.
std::optional<std::string> CLobbyNewsDisp::Resolve(const std::string& address, const std::string& webBase) {
    if (address.starts_with("http://") || address.starts_with("https://")) return address;
    // A path on the web server; "//host/..." would name another server.
    if (address.starts_with("/") && !address.starts_with("//") && !webBase.empty()) return webBase + address;
    return std::nullopt;
}

// Headline and text are required, picture and banners optional. A value of the wrong type rejects
// the whole document and sets why, whereas an address that Resolve refuses costs only that picture
// or banner.
std::optional<CLobbyNewsDisp::News> CLobbyNewsDisp::Parse(const std::string& body, const std::string& webBase,
                                                          std::string& why) {
    // With exceptions turned off, malformed input comes back as a discarded value, tested on the
    // next line.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    News n;
    const auto headline = doc.find("headline");
    const auto text = doc.find("text");
    if (headline == doc.end() || !headline->is_string() || text == doc.end() || !text->is_string()) {
        why = "no headline or text";
        return std::nullopt;
    }
    n.headline = cut(headline->get<std::string>(), kHeadlineChars);
    n.text = cut(text->get<std::string>(), kTextChars);
    if (const auto picture = doc.find("picture"); picture != doc.end()) {
        if (!picture->is_string()) {
            why = "the picture is not an address";
            return std::nullopt;
        }
        n.picture = Resolve(picture->get<std::string>(), webBase);
        if (!n.picture) traceNewsDisp("Parse", "news picture address refused: " + cut(picture->get<std::string>(), 80));
    }
    if (const auto banners = doc.find("banners"); banners != doc.end()) {
        if (!banners->is_array()) {
            why = "the banners are not a list";
            return std::nullopt;
        }
        for (const auto& b : *banners) {
            // Counts accepted banners only: of ten entries with the first two refused, the other
            // eight are all taken.
            if (n.banners.size() == kBanners) break;
            std::optional<std::string> url = b.is_string() ? Resolve(b.get<std::string>(), webBase) : std::nullopt;
            if (url) n.banners.push_back(*url);
            else traceNewsDisp("Parse", "banner address refused: " + cut(b.dump(), 80));
        }
    }
    return n;
}

void CLobbyNewsDisp::DetachNews() {
    if (!newsLoader_) return;
    newsLoader_->close();
    newsLoader_->removeEventListener(kit::Event::COMPLETE, this, &CLobbyNewsDisp::OnNewsComplete);
    newsLoader_->removeEventListener(kit::IOErrorEvent::IO_ERROR, this, &CLobbyNewsDisp::OnNewsError);
    newsLoader_.reset();
}

// The listeners sit on the loader's contentLoaderInfo, not on the loader, and must be removed from
// there.
void CLobbyNewsDisp::DetachPicture() {
    if (!pictureLoader_) return;
    pictureLoader_->close();
    auto info = pictureLoader_->contentLoaderInfo();
    info->removeEventListener(kit::Event::COMPLETE, this, &CLobbyNewsDisp::OnPictureComplete);
    info->removeEventListener(kit::IOErrorEvent::IO_ERROR, this, &CLobbyNewsDisp::OnPictureError);
    pictureLoader_.reset();
}

void CLobbyNewsDisp::Load() {
    // Set before anything can fail: the lobby calls Load only while this is false, so a missing
    // server or a failed request is not retried at each lobby entry.
    bRequested = true;
    DetachNews();
    const std::string base = WebBase();
    if (base.empty()) return traceNewsDisp("Load", "no web server to ask for news");
    newsLoader_ = kit::URLLoader::create();
    newsLoader_->addEventListener(kit::Event::COMPLETE, this, &CLobbyNewsDisp::OnNewsComplete);
    newsLoader_->addEventListener(kit::IOErrorEvent::IO_ERROR, this, &CLobbyNewsDisp::OnNewsError);
    newsLoader_->load(kit::URLRequest(base + "/news.json"));
}

void CLobbyNewsDisp::OnNewsComplete(kit::Event&) {
    // Copied out first, because DetachNews releases the loader that holds the data.
    const std::string body = newsLoader_ ? newsLoader_->data() : std::string();
    DetachNews();
    std::string why;
    std::optional<News> read = Parse(body, WebBase(), why);
    if (!read) return traceNewsDisp("OnNewsComplete", "news data malformed (" + why + "); no news shown");
    news = std::move(read);
    // The old picture belongs to the previous news. With img empty and pictureFailed_ cleared,
    // Show can request the new one.
    if (img && contains(img)) removeChild(img);
    img.reset();
    pictureFailed_ = false;
    traceNewsDisp("OnNewsComplete", "news shown: " + news->headline + ", " + std::to_string(news->banners.size()) + " banners");
    Show();
    if (CBanners* banners = context.widgets.banners.get()) banners->Show(news->banners);
}

// Leaves news untouched, so whatever was read earlier stays on display.
void CLobbyNewsDisp::OnNewsError(kit::IOErrorEvent& e) {
    DetachNews();
    traceNewsDisp("OnNewsError", "the news did not arrive: " + e.text + "; no news shown");
}

// At scale 1, a stage of 1200 and a header of 980 leave 204 free: the box stands beside the header
// at x 988, 204 wide. With both at 1000 nothing is free, so it lies over the header at x 692, 300
// wide.
void CLobbyNewsDisp::Layout(double headerWidth, double headerHeight) {
    const double s = context.geometry.gameScale, sy = context.geometry.gameScaleY;
    // Beside the header where the stage leaves room for a box of two thirds the full width,
    // else over the header's right end.
    const double right = std::min(context.geometry.stageWidth, headerWidth);
    const double free = context.geometry.stageWidth - right - 16 * s;
    const bool beside = free >= 200 * s;
    overHeader_ = !beside;
    boxW_ = beside ? std::min(300 * s, free) : 300 * s;
    // Beside the header the box may reach the band's bottom; over it, it leaves the tabs free.
    boxH_ = std::max(40.0, headerHeight - (beside ? 22 * sy + 8 * s : 50 * sy));
    setX(beside ? right + 8 * s : std::max(0.0, right - boxW_ - 8 * s));
    setY(22 * sy);
    if (news) Show();
}

// Runs again on every layout and picture arrival, so children are created once and then only
// updated.
void CLobbyNewsDisp::Show() {
    if (!news) return;
    const double s = context.geometry.gameScale;
    const double pad = 6 * s;
    if (!background) {
        background = kit::Sprite::create();
        addChildAt(background, 0);
    }
    background->graphics().clear();
    // Over the header the box hides the picture's balls there, which showed through the text.
    background->graphics().beginFill(overHeader_ ? 0x0B1730 : 0x000000, overHeader_ ? 1.0 : 0.55);
    background->graphics().drawRoundRect(0, 0, boxW_, boxH_, 10 * s, 10 * s);
    background->graphics().endFill();

    // The picture keeps its shape in a square of the box's inner height at the left.
    const double side = boxH_ - 2 * pad;
    double textX = pad;
    if (img) {
        const double w = img->bitmapData() ? img->bitmapData()->width() : 0;
        const double h = img->bitmapData() ? img->bitmapData()->height() : 0;
        if (w > 0 && h > 0) {
            // The smaller ratio makes both sides fit. With side 108 and pad 6, a 216 by 108
            // picture gets k 0.5, is drawn 108 by 54 at y 33, and the text starts at x 120.
            const double k = std::min(side / h, side / w);
            img->setScaleX(k);
            img->setScaleY(k);
            img->setX(pad);
            img->setY(pad + (side - h * k) / 2);
            if (!contains(img)) addChild(img);
            textX = pad + w * k + pad;
        }
    }
    if (!headline_tf) {
        headline_tf = kit::TextField::create();
        headline_tf->setMouseEnabled(false);
        headline_tf->setSelectable(false);
        addChild(headline_tf);
        text_tf = kit::TextField::create();
        text_tf->setMouseEnabled(false);
        text_tf->setSelectable(false);
        text_tf->setWordWrap(true);
        text_tf->setMultiline(true);
        addChild(text_tf);
    }
    const double textW = std::max(20.0, boxW_ - textX - pad);
    headline_tf->setDefaultTextFormat(LobbyText::Format("Arial Bold", LobbyText::FontSize(14, s), 0xFFD24A));
    headline_tf->setWordWrap(true);
    headline_tf->setMultiline(true);
    headline_tf->setX(textX);
    headline_tf->setY(pad);
    headline_tf->setWidth(textW);
    headline_tf->setAutoSize("left");
    headline_tf->setText(news->headline);
    // Read only after width, auto-size and text are set, as the headline's height depends on how
    // many lines it wraps to; the text gets what remains below.
    const double textY = pad + headline_tf->height();
    text_tf->setDefaultTextFormat(LobbyText::Format("Arial", LobbyText::FontSize(11, s), 0xFFFFFF));
    text_tf->setX(textX);
    text_tf->setY(textY);
    text_tf->setWidth(textW);
    text_tf->setHeight(std::max(10.0, boxH_ - textY - pad));
    text_tf->setText(news->text);

    // Keeps repeated calls from starting a second request while one is running, after the picture
    // has arrived or after it failed.
    if (news->picture && !img && !pictureLoader_ && !pictureFailed_) {
        pictureLoader_ = kit::Loader::create();
        auto info = pictureLoader_->contentLoaderInfo();
        info->addEventListener(kit::Event::COMPLETE, this, &CLobbyNewsDisp::OnPictureComplete);
        info->addEventListener(kit::IOErrorEvent::IO_ERROR, this, &CLobbyNewsDisp::OnPictureError);
        pictureLoader_->load(kit::URLRequest(*news->picture));
    }
}

void CLobbyNewsDisp::OnPictureComplete(kit::Event&) {
    // Taken before DetachPicture drops the loader; the shared pointer keeps the bitmap.
    std::shared_ptr<kit::Bitmap> picture = pictureLoader_ ? pictureLoader_->content() : nullptr;
    DetachPicture();
    if (!picture) return traceNewsDisp("OnPictureComplete", "the news picture held nothing; text only");
    picture->setSmoothing(true);
    img = picture;
    Show();
}

void CLobbyNewsDisp::OnPictureError(kit::IOErrorEvent& e) {
    // Not asked for again: the news shows as text only.
    const std::string url = news && news->picture ? *news->picture : std::string();
    DetachPicture();
    pictureFailed_ = true;
    traceNewsDisp("OnPictureError", "the news picture " + url + " did not load: " + e.text + "; text only");
}

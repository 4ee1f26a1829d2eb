#include "session/CTitlePage.h"

#include "app/Main.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/Stage.h"
#include "kit/Trace.h"

namespace {

std::shared_ptr<kit::DisplayObject> picture(const std::string& id, bool smooth) {
    if (!kit::Assets::exists(id)) return kit::Sprite::create();
    return kit::Bitmap::create(kit::Assets::getBitmapData(id), "auto", smooth);
}

} // namespace

CTitlePage::CTitlePage() {
    background_ = kit::Sprite::create();
    background_->addChild(picture("img/menu/title.jpg", true));
    addChild(background_);

    guestBtn_ = kit::Sprite::create();
    guestUp_ = picture("img/menu/loginguestbtn.png", true);
    guestOver_ = picture("img/menu/loginguestbtn_mo.png", true);
    guestBtn_->addChild(guestUp_);
    guestBtn_->setButtonMode(true);
    guestBtn_->addEventListener(kit::MouseEvent::CLICK, this, &CTitlePage::OnGuestLogin);
    guestBtn_->addEventListener(kit::MouseEvent::ROLL_OVER, this, &CTitlePage::OnGuestOver);
    guestBtn_->addEventListener(kit::MouseEvent::ROLL_OUT, this, &CTitlePage::OnGuestOut);
    addChild(guestBtn_);

    status_ = kit::TextField::create();
    kit::TextFormat f;
    f.font = "Arial";
    f.size = 12;
    f.color = 0xDDDDDD;
    status_->setDefaultTextFormat(f);
    status_->setMouseEnabled(false);
    status_->setWordWrap(true);
    status_->setMultiline(true);
    addChild(status_);

    version_ = kit::TextField::create();
    f.color = 0x999999;
    version_->setDefaultTextFormat(f);
    version_->setAutoSize("right");
    version_->setMouseEnabled(false);
    version_->setText("v" + Main::CLIENT_VERSION);
    addChild(version_);

    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CTitlePage::OnAddedToStage);
}

void CTitlePage::OnAddedToStage(kit::Event&) { Layout(); }

void CTitlePage::Layout() {
    kit::Stage* s = stage();
    if (!s) return;
    const double w = s->stageWidth(), h = s->stageHeight();
    // The picture fills the window; the button sits in its calm lower band.
    background_->setWidth(w);
    background_->setHeight(h);
    double bw = guestUp_->width(), bh = guestUp_->height();
    double scale = std::min(w / 1024.0, h / 768.0);
    guestBtn_->setScaleX(scale);
    guestBtn_->setScaleY(scale);
    guestBtn_->setX((w - bw * scale) / 2);
    guestBtn_->setY(h * 0.8 - bh * scale / 2);
    status_->setX(10);
    status_->setY(h - 60);
    status_->setWidth(w * 0.5);
    status_->setHeight(50);
    version_->setX(w - 10 - version_->width());
    version_->setY(h - 22);
}

void CTitlePage::Process() {
    // Follow the window: the page lays itself out again when the stage size changes.
    if (kit::Stage* s = stage()) {
        if (background_->width() != s->stageWidth() || background_->height() != s->stageHeight()) Layout();
    }
}

void CTitlePage::UpdateDebugInfo(const std::string& text, bool lineBreak) {
    status_->appendText(lineBreak ? text + "\n" : text);
    status_->setScrollV(status_->maxScrollV());
}

void CTitlePage::OnGuestLogin(kit::MouseEvent&) {
    if (loggingIn_) return;
    loggingIn_ = true;
    KIT_TRACE("CTitlePage", "OnGuestLogin", "guest login chosen");
    Main::start();
}

void CTitlePage::OnGuestOver(kit::MouseEvent&) {
    guestBtn_->removeChildren();
    guestBtn_->addChild(guestOver_);
}

void CTitlePage::OnGuestOut(kit::MouseEvent&) {
    guestBtn_->removeChildren();
    guestBtn_->addChild(guestUp_);
}

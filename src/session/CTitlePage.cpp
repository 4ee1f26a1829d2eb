// CTitlePage: building and laying out the page · the button listeners · the progress bar ·
// the status text and the logout button · the buttons' handlers.
#include "session/CTitlePage.h"

#include "base/Geometry.h"
#include "kit/Assets.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "session/CFacebook.h"
#include "session/CGooglePlay.h"
#include "session/CSession.h"
#include "session/FBSession.h"
#include "session/GuestIdentity.h"
#include "comms/Profile.h"
#include "ui/CButton.h"
#include "ui/WidgetArt.h"
#include "session/SessionContext.h"
#include "session/SessionNeeds.h"

#include <algorithm>

namespace {

// How far the status text keeps from the window's edges where the picture is cut off, and
// from the lettering.
constexpr double kStatusInset = 10;
// The title's lettering in the title picture's pixels (1024x768): tools/assetgen paints
// "Baizeline" centred in the box (200, 120, 624, 100) at 94 points, with its rim and a shadow
// three steps down and right; its gold lies in (356, 136)-(668, 230), and the rim and shadow
// reach a few pixels past that. The status must not lie on it.
constexpr double kLogoLeft = 350, kLogoTop = 132, kLogoRight = 674, kLogoBottom = 238;

void traceTitlePage(const char* method, const std::string& text) { KIT_TRACE("CTitlePage", method, text); }

std::shared_ptr<kit::Bitmap> titlePicture(const std::string& id) {
    auto data = kit::Assets::exists(id) ? kit::Assets::getBitmapData(id) : nullptr;
    if (!data) traceTitlePage("picture", "missing picture " + id);
    return kit::Bitmap::create(data, "auto", true);
}

constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

// -- building and laying out -------------------------------------------------------------------------

CTitlePage::CTitlePage(SessionContext& context)
    : surf(kit::Sprite::create()), progressSpr(kit::Sprite::create()), ctx_(context) {
    setName("titlePage");
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CTitlePage::OnAddedToStage);
}

void CTitlePage::Show(SessionContext& context) {
    const auto page = std::make_shared<CTitlePage>(context);
    context.titlePage = page;
    kit::DisplayObjectContainer* layer = context.contentLayer.get();
    if (!layer) return;
    // Hidden rather than only covered: a covered widget still counts as shown, and a walk of
    // the stage found the lobby's chat under the page's buttons.
    for (int i = 0; i < layer->numChildren(); ++i) {
        const std::shared_ptr<kit::DisplayObject> under = layer->getChildAt(i);
        if (!under->visible()) continue;
        under->setVisible(false);
        page->covered_.push_back(under);
    }
    layer->addChild(page);
}

void CTitlePage::Hide(SessionContext& context) {
    if (!context.titlePage) return;
    kit::DisplayObjectContainer* layer = context.contentLayer.get();
    if (layer && layer->contains(context.titlePage)) layer->removeChild(context.titlePage);
    for (const auto& hidden : context.titlePage->covered_)
        if (const auto under = hidden.lock(); under && layer && under->parent() == layer) under->setVisible(true);
    context.titlePage.reset();
}

CSession* CTitlePage::session() const { return ctx_.shared.session; }

void CTitlePage::OnAddedToStage(kit::Event&) {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CTitlePage::OnAddedToStage);
    titleImg = titlePicture("img/menu/title.jpg");
    shade = kit::Sprite::create();
    loginguest_bmp = titlePicture("img/menu/loginguestbtn.png");
    loginguestmo_bmp = titlePicture("img/menu/loginguestbtn_mo.png");
    loginwithfacebook_bmp = titlePicture("img/menu/loginfacebookbtn.png");
    loginwithfacebookmo_bmp = titlePicture("img/menu/loginfacebookbtn_mo.png");
    loginwithgoogle_bmp = titlePicture("img/menu/logingoogleplaybtn.png");
    loginwithgooglemo_bmp = titlePicture("img/menu/logingoogleplaybtn_mo.png");
    loginguest_spr = kit::Sprite::create();
    loginwithfacebook_spr = kit::Sprite::create();
    loginwithgoogle_spr = kit::Sprite::create();
    for (auto* b : {&loginguest_spr, &loginwithfacebook_spr, &loginwithgoogle_spr}) (*b)->setButtonMode(true);
    loginguest_spr->setName("loginguest_spr");
    loginwithfacebook_spr->setName("loginwithfacebook_spr");
    loginwithgoogle_spr->setName("loginwithgoogle_spr");
    loginguest_spr->addChild(loginguest_bmp);
    loginwithfacebook_spr->addChild(loginwithfacebook_bmp);
    loginwithgoogle_spr->addChild(loginwithgoogle_bmp);
    surf->addChild(loginguest_spr);
    surf->addChild(loginwithfacebook_spr);
    if (ctx_.platform == "ANDROID") surf->addChild(loginwithgoogle_spr);

    debugTf.font = "Arial";
    debugTf.size = static_cast<int>(ctx_.geometry.gameScale * 16);
    debugTf.color = kWhite;
    debugInfo = kit::TextField::create();
    debugInfo->setDefaultTextFormat(debugTf);
    debugInfo->setMultiline(true);
    debugInfo->setAutoSize("left");
    debugInfo->setHeight(300);
    debugInfo->setMouseEnabled(false);
    debugInfo->setText("Welcome to " + ctx_.gameTitle + " - Cross Platform Release " + ctx_.clientVersion + "4\n");

    // Stacked bottom to top: picture, shade, buttons, status text, progress bar.
    addChild(titleImg);
    addChild(shade);
    addChild(surf);
    addChild(debugInfo);
    addChild(progressSpr);
    built_ = true;
    Layout();
    AddEventListeners();
}

void CTitlePage::Layout() {
    kit::Stage* s = stage();
    if (!s || !built_) return;
    const double W = s->stageWidth(), H = s->stageHeight();
    laidOutW_ = W;
    laidOutH_ = H;
    // The picture covers the window and is centred; what lies outside is cut off.
    titleImg->setScaleX(1);
    titleImg->setScaleY(1);
    const double natW = titleImg->width(), natH = titleImg->height();
    if (natW > 0 && natH > 0) {
        double scale = W / natW;
        if (H > natH * scale) scale = H / natH;
        titleImg->setScaleX(scale);
        titleImg->setScaleY(scale);
    }
    const double picW = titleImg->width(), picH = titleImg->height();
    setX(W / 2 - picW / 2);
    setY(H / 2 - picH / 2);

    kit::Graphics& g = shade->graphics();
    g.clear();
    g.beginFill(0x000000, 0.2);
    g.drawRect(0, 0, picW, picH / 10);
    g.drawRect(0, picH - picH / 10, picW, picH / 10);
    g.endFill();

    // The widgets' scale of the window as it is now: before the game starts the program's
    // scale factors keep their start-up values, and the page follows the window without them.
    const double gameScale = W / Geometry::baseGameWidth, gameScaleX = gameScale;
    // The status line's point follows the scale like the buttons.
    const int statusSize = static_cast<int>(gameScale * 16);
    if (debugTf.size != statusSize) {
        debugTf.size = statusSize;
        debugInfo->setDefaultTextFormat(debugTf);
        debugInfo->setTextFormat(debugTf);
    }

    const double scale = gameScale * 0.65;
    for (auto* b : {&loginguest_bmp, &loginguestmo_bmp, &loginwithfacebook_bmp, &loginwithfacebookmo_bmp,
                    &loginwithgoogle_bmp, &loginwithgooglemo_bmp}) {
        (*b)->setScaleX(scale);
        (*b)->setScaleY(scale);
    }
    loginguest_spr->setX(0);
    loginguest_spr->setY(0);
    loginwithfacebook_spr->setX(loginguest_spr->x() + loginguest_spr->width() + gameScaleX * 15);
    loginwithfacebook_spr->setY(0);
    loginwithgoogle_spr->setX(loginwithfacebook_spr->x() + loginwithfacebook_spr->width() + gameScaleX * 15);
    loginwithgoogle_spr->setY(0);
    surf->setX(picW / 2 - surf->width() / 2);
    // At four fifths of the picture; a window wider than the picture cuts off its bottom,
    // and there the row rises until it ends at the window's bottom edge.
    surf->setY(std::min(picH * 0.8, H - y() - surf->height()));
    PlaceStatus();
}

kit::Rectangle CTitlePage::LogoInPicture() { return {kLogoLeft, kLogoTop, kLogoRight - kLogoLeft, kLogoBottom - kLogoTop}; }

kit::Rectangle CTitlePage::LogoOnStage() const {
    if (!titleImg) return {};
    const kit::Rectangle logo = LogoInPicture();
    const double sx = titleImg->scaleX(), sy = titleImg->scaleY();
    const kit::Point at = localToGlobal({titleImg->x() + logo.x * sx, titleImg->y() + logo.y * sy});
    return {at.x, at.y, logo.width * sx, logo.height * sy};
}

void CTitlePage::PlaceStatus() {
    if (!built_ || !titleImg) return;
    // At (300, 25) from the picture's top left corner; where the window cuts that corner off,
    // it comes down (or in) to stay inside the window.
    debugInfo->setX(std::max(300.0, kStatusInset - x()));
    debugInfo->setY(std::max(25.0, kStatusInset - y()));
    // A window wider than the picture's shape cuts its top off, and the room left above the
    // lettering may hold fewer lines than the status has: then the status stands just under
    // the lettering, where the room down to the buttons holds them all.
    const kit::Rectangle logo = LogoInPicture();
    const double sx = titleImg->scaleX(), sy = titleImg->scaleY();
    const kit::Rectangle onPage{logo.x * sx, logo.y * sy, logo.width * sx, logo.height * sy};
    // Its lines, down to the last one with text: the empty line a final break opens shows nothing.
    double lines = 2, shown = 0;
    for (int i = 0; i < debugInfo->numLines(); ++i) {
        const kit::TextLineMetrics m = debugInfo->getLineMetrics(i);
        lines += m.height;
        if (m.width > 0) shown = lines;
    }
    const kit::Rectangle status{debugInfo->x(), debugInfo->y(), debugInfo->width(), shown};
    if (!status.intersection(onPage).isEmpty()) debugInfo->setY(onPage.bottom() + kStatusInset);
}

void CTitlePage::Process() {
    // The page follows the window until the login takes it away.
    if (kit::Stage* s = stage())
        if (built_ && (s->stageWidth() != laidOutW_ || s->stageHeight() != laidOutH_)) Layout();
    ProcessProgressBar();
}

// -- the button listeners -------------------------------------------------------------------------------

void CTitlePage::AddEventListeners() {
    progressSpr->graphics().clear();
    progressRects_ = 0;
    bStartProgress = false;
    progress = 0;
    if (bAddedEventListeners || !built_) return;
    loginguest_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CTitlePage::OnGuestMouseOver);
    loginguest_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CTitlePage::OnGuestMouseOut);
    loginguest_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTitlePage::OnGuestLogin);
    loginwithfacebook_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CTitlePage::OnFacebookMouseOver);
    loginwithfacebook_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CTitlePage::OnFacebookMouseOut);
    loginwithfacebook_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTitlePage::OnFacebookLogin);
    bAddedLoginWithFacebookEvents = true;
    if (ctx_.platform == "ANDROID") {
        loginwithgoogle_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CTitlePage::OnGoogleMouseOver);
        loginwithgoogle_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CTitlePage::OnGoogleMouseOut);
        loginwithgoogle_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTitlePage::OnGooglePlayLogin);
    }
    bAddedEventListeners = true;
}

void CTitlePage::RemoveEventListeners() {
    if (!bAddedEventListeners) return;
    loginguest_spr->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CTitlePage::OnGuestMouseOver);
    loginguest_spr->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CTitlePage::OnGuestMouseOut);
    loginguest_spr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTitlePage::OnGuestLogin);
    loginwithfacebook_spr->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CTitlePage::OnFacebookMouseOver);
    loginwithfacebook_spr->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CTitlePage::OnFacebookMouseOut);
    loginwithfacebook_spr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTitlePage::OnFacebookLogin);
    loginwithgoogle_spr->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CTitlePage::OnGoogleMouseOver);
    loginwithgoogle_spr->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CTitlePage::OnGoogleMouseOut);
    loginwithgoogle_spr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTitlePage::OnGooglePlayLogin);
    bAddedLoginWithFacebookEvents = false;
    bAddedEventListeners = false;
}

// -- the progress bar -------------------------------------------------------------------------------------

void CTitlePage::StartProgress() {
    const std::shared_ptr<kit::Sprite>* under = loginType == 0 ? &loginguest_spr
                                                : loginType == 1 ? &loginwithfacebook_spr
                                                                 : nullptr;
    if (under && *under) {
        progressSpr->setX(surf->x() + (*under)->x());
        progressSpr->setY(surf->y() + (*under)->y() + (*under)->height() + ctx_.geometry.gameScaleY * 2);
    }
    progressSpr->graphics().clear();
    progressRects_ = 0;
    bStartProgress = true;
}

void CTitlePage::EndProgress() {
    DrawProgressRect(loginwithfacebook_spr ? loginwithfacebook_spr->width() : 0);
    bStartProgress = false;
    progress = 0;
}

void CTitlePage::ProcessProgressBar() {
    if (bStartProgress) {
        if (progress < 1) {
            progress += 0.01;
        } else {
            EndProgress();
            StartProgress();
        }
    }
    DrawProgressRect((loginwithfacebook_spr ? loginwithfacebook_spr->width() : 0) * progress);
}

void CTitlePage::DrawProgressRect(double width) {
    // The rectangles pile up until the next clearing; an empty one would only grow the pile.
    if (!(width > 0)) return;
    kit::Graphics& g = progressSpr->graphics();
    g.beginFill(kWhite, 0.1);
    g.drawRoundRect(0, 0, width, 4, 2, 2);
    g.endFill();
    ++progressRects_;
}

// -- the status text and the logout button --------------------------------------------------------------------

void CTitlePage::UpdateDebugInfo(const std::string& text, bool lineBreak) {
    if (!debugInfo) return;
    debugInfo->appendText(lineBreak ? text + "\n" : text);
    PlaceStatus();
}

void CTitlePage::ShowFacebookLoginButton() {
    UpdateDebugInfo("ShowFacebookLoginButton");
    if (loginwithfacebook_spr) loginwithfacebook_spr->setVisible(true);
}

void CTitlePage::AddFacebookLogoutButton() {
    logoutBtn = std::make_shared<CButton>("logout", ctx_.geometry.gameScale * 70, ctx_.geometry.gameScale * 30,
                                          static_cast<int>(ctx_.geometry.gameScale * 20));
    logoutBtn->setX(ctx_.geometry.stageWidth - logoutBtn->width() - ctx_.geometry.gameScaleX * 20);
    logoutBtn->setY(ctx_.geometry.gameScaleY * 10);
    logoutBtn->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CTitlePage::OnLogoutBtn);
    addChild(logoutBtn);
}

void CTitlePage::OnLogoutBtn(kit::MouseEvent&) {
    if (CSession* s = session()) s->facebookSession->Logout();
}

void CTitlePage::RemoveFacebookLogoutButton() {
    if (!logoutBtn) return;
    if (logoutBtn->parent() == this) removeChild(logoutBtn);
    logoutBtn.reset();
}

// -- the buttons' handlers ------------------------------------------------------------------------------------

void CTitlePage::OnGuestMouseOver(kit::MouseEvent&) { widgetart::show(*loginguest_spr, loginguestmo_bmp); }
void CTitlePage::OnGuestMouseOut(kit::MouseEvent&) { widgetart::show(*loginguest_spr, loginguest_bmp); }
void CTitlePage::OnFacebookMouseOver(kit::MouseEvent&) { widgetart::show(*loginwithfacebook_spr, loginwithfacebookmo_bmp); }
void CTitlePage::OnFacebookMouseOut(kit::MouseEvent&) { widgetart::show(*loginwithfacebook_spr, loginwithfacebook_bmp); }
void CTitlePage::OnGoogleMouseOver(kit::MouseEvent&) { widgetart::show(*loginwithgoogle_spr, loginwithgooglemo_bmp); }
void CTitlePage::OnGoogleMouseOut(kit::MouseEvent&) { widgetart::show(*loginwithgoogle_spr, loginwithgoogle_bmp); }

void CTitlePage::OnGuestLogin(kit::MouseEvent&) {
    // The game's start lets go of the page; it stays alive until this handler is done.
    auto keep = sharedAs<CTitlePage>();
    traceTitlePage("OnGuestLogin", "guest login chosen");
    RemoveEventListeners();
    UpdateDebugInfo("login guest - 1");
    if (ctx_.me) GuestIdentity::Fill(*ctx_.me);
    if (CSession* s = session()) s->SetMyLoginType(0);
    FBSession::StartOrLoginAgain(ctx_);
    loginType = 0;
    UpdateDebugInfo("login guest - 2");
    if (!ctx_.started) {
        // Start-up has not finished: the buttons stay usable rather than dead.
        traceTitlePage("OnGuestLogin", "the game did not start; the buttons are usable again");
        AddEventListeners();
    }
}

void CTitlePage::OnFacebookLogin(kit::MouseEvent&) {
    auto keep = sharedAs<CTitlePage>();
    loginType = 1;
    RemoveEventListeners();
    if (CSession* s = session()) s->facebookSession->Login();
}

void CTitlePage::OnGooglePlayLogin(kit::MouseEvent&) {
    loginType = 2;
    RemoveEventListeners();
    if (CSession* s = session()) s->googleplaySession->Login();
    StartProgress();
}

#include "session/CDisconnectCtrl.h"

#include "comms/CConnectCtrl.h"
#include "kit/Assets.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "ui/PopupScale.h"
#include "session/SessionContext.h"
#include "session/SessionNeeds.h"


namespace {

constexpr double COVER_ALPHA = 0.7;
constexpr double FADE_STEP = 0.1;

// The lines as drawn for the 950 x 700 window the client opens with: each a field placed at
// x 380 and auto-sized about the middle of its first 100 pixels, so both are centred on x 430;
// the title's top at 280 and the lost-connection line's at 260, at sizes 28 and 18. Any other
// window shows that picture at the pop-ups' scale, centred, as the connect status does.
constexpr double kLinesCentreX = 430;
constexpr double kTitleY = 280, kTitleSize = 28;
constexpr double kSubTitleY = 260, kSubTitleSize = 18;

} // namespace

CDisconnectCtrl::CDisconnectCtrl(SessionContext& context) : ctx_(context) {
    // Scripts and tests reach the overlay by this name.
    setName("disconnectCtrl");
    mOverlaySpr = kit::Sprite::create();
    mOverlaySpr->setAlpha(COVER_ALPHA);

    const std::string titleFont = "fonts/BaccaratUpright Regular.ttf";
    // Without the asset folder the title keeps the field's default face rather than failing.
    if (kit::Assets::exists(titleFont)) format.font = kit::Assets::getFont(titleFont).fontName;
    format.color = 0xFFFFFF;
    format.size = kTitleSize;
    format.bold = true;
    title = kit::TextField::create();
    title->setEmbedFonts(true);
    title->setDefaultTextFormat(format);
    title->setText(TITLE_TEXT);
    title->setX(380);
    title->setY(280);
    title->setAutoSize("center");

    format.font = "Arial";
    format.size = kSubTitleSize;
    subTitle = kit::TextField::create();
    subTitle->setEmbedFonts(false);
    subTitle->setDefaultTextFormat(format);
    subTitle->setText(SUBTITLE_TEXT);
    subTitle->setX(380);
    subTitle->setY(260);
    subTitle->setAutoSize("center");

    bConnected = true;
    AddEventListeners();
}

CDisconnectCtrl::~CDisconnectCtrl() = default;

void CDisconnectCtrl::AddEventListeners() {
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CDisconnectCtrl::OnStage);
    addEventListener(kit::Event::ENTER_FRAME, this, &CDisconnectCtrl::OnEnterFrame);
    addEventListener(kit::MouseEvent::CLICK, this, &CDisconnectCtrl::OnClick);
}

void CDisconnectCtrl::RemoveEventListeners() {
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CDisconnectCtrl::OnStage);
    removeEventListener(kit::Event::ENTER_FRAME, this, &CDisconnectCtrl::OnEnterFrame);
    removeEventListener(kit::MouseEvent::CLICK, this, &CDisconnectCtrl::OnClick);
}

void CDisconnectCtrl::OnStage(kit::Event&) { DrawCover(); }

void CDisconnectCtrl::DrawCover() {
    kit::Stage* s = stage();
    if (!s) return;
    // The cover spans the window, where every click the player can make lands: measured from
    // the stage's size, never from the extent of what lies on the stage, which the cover itself
    // would widen.
    const double w = s->stageWidth(), h = s->stageHeight();
    if (w == coverWidth_ && h == coverHeight_) return;
    coverWidth_ = w;
    coverHeight_ = h;
    // In the stage's coordinates, taken into this overlay's, which full screen may move.
    const kit::Point from = globalToLocal({0, 0}), to = globalToLocal({w, h});
    mOverlaySpr->graphics().clear();
    mOverlaySpr->graphics().beginFill(0x000000, 1);
    mOverlaySpr->graphics().drawRect(from.x, from.y, to.x - from.x, to.y - from.y);
    mOverlaySpr->graphics().endFill();
    PlaceLines(w, h);
}

void CDisconnectCtrl::PlaceLines(double w, double h) {
    const double k = popupscale::ForWindow(w, h);
    const double left = (w - popupscale::kDrawnForWidth * k) * 0.5;
    const double top = (h - popupscale::kDrawnForHeight * k) * 0.5;
    const auto place = [&](kit::TextField& line, double size, double y) {
        kit::TextFormat f = line.defaultTextFormat();
        f.size = size * k;
        line.setDefaultTextFormat(f);
        line.setText(line.text());
        const kit::Point at = globalToLocal({left + kLinesCentreX * k - line.width() * 0.5, top + y * k});
        line.setX(at.x);
        line.setY(at.y);
    };
    place(*title, kTitleSize, kTitleY);
    place(*subTitle, kSubTitleSize, kSubTitleY);
}

void CDisconnectCtrl::OnEnterFrame(kit::Event&) {
    if (!bConnected) {
        // The window may have changed its size under the cover.
        DrawCover();
        if (!bOverlaySprAdded) {
            addChild(mOverlaySpr);
            addChild(title);
            addChild(subTitle);
            bOverlaySprAdded = true;
            KIT_TRACE("CDisconnectCtrl", "OnEnterFrame", "the lost-connection cover shows");
        }
        if (alpha() < COVER_ALPHA) setAlpha(alpha() + FADE_STEP);
    } else if (bOverlaySprAdded) {
        if (alpha() > 0) {
            setAlpha(alpha() - FADE_STEP);
        } else {
            bOverlaySprAdded = false;
            removeChild(mOverlaySpr);
            removeChild(title);
            removeChild(subTitle);
        }
    }
}

void CDisconnectCtrl::OnClick(kit::MouseEvent&) {
    CConnectCtrl* connect = ctx_.shared.connect;
    if (!connect) {
        KIT_TRACE("CDisconnectCtrl", "OnClick", "no connection control to reconnect with");
        return;
    }
    connect->Reconnect();
}

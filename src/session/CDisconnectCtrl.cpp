#include "session/CDisconnectCtrl.h"

#include "comms/CConnectCtrl.h"
#include "kit/Assets.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "session/SessionContext.h"
#include "session/SessionNeeds.h"

#include <algorithm>

namespace {

constexpr double COVER_ALPHA = 0.7;
constexpr double FADE_STEP = 0.1;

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
    format.size = 28;
    format.bold = true;
    title = kit::TextField::create();
    title->setEmbedFonts(true);
    title->setDefaultTextFormat(format);
    title->setText(TITLE_TEXT);
    title->setX(380);
    title->setY(280);
    title->setAutoSize("center");

    format.font = "Arial";
    format.size = 18;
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
    // The stage's extent, and the window at least: a click anywhere the player sees lands on
    // the cover, in a lobby smaller than a large window as at a table wider than it.
    const double w = std::max(s->width(), static_cast<double>(s->stageWidth()));
    const double h = std::max(s->height(), static_cast<double>(s->stageHeight()));
    if (w == coverWidth_ && h == coverHeight_) return;
    coverWidth_ = w;
    coverHeight_ = h;
    mOverlaySpr->graphics().clear();
    mOverlaySpr->graphics().beginFill(0x000000, 1);
    mOverlaySpr->graphics().drawRect(0, 0, w, h);
    mOverlaySpr->graphics().endFill();
}

void CDisconnectCtrl::OnEnterFrame(kit::Event&) {
    if (!bConnected) {
        // The window may have grown under the cover.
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

#include "lobby/CGatewayLayer.h"

#include "base/Geometry.h"
#include "lobby/LobbyContext.h"
#include "kit/Assets.h"
#include "kit/Graphics.h"
#include "ui/LobbyText.h"
#include "lobby/gateway/CGateway.h"
#include "ui/DialogBox.h"

#include <cmath>

CGatewayLayer::CGatewayLayer(LobbyContext& context, bool forced) : context(context), m_bForce(forced) {
    dialogbox::keepPresses(*this);
    titleText = kit::TextField::create();
    setVisible(false);
    Create();
}

CGatewayLayer::~CGatewayLayer() {
    // A window replaced or dropped by its owner still takes its request with it.
    if (gateway) gateway->DeInit();
}

void CGatewayLayer::Create() {
    const double W = std::floor(500 * context.geometry.gameScaleX), H = std::floor(450 * context.geometry.gameScaleY);
    // Edges on whole pixels: with a fraction between the title bar and the list, the lobby's
    // texts behind showed through in a line of cut letters at the top of the list.
    const double titleH = std::round(60 * context.geometry.gameScaleY);

    title_spr = kit::Sprite::create();
    title_spr->graphics().beginFill(0x2233AA, 1.0);
    title_spr->graphics().drawRect(0, 0, W, titleH);
    title_spr->graphics().endFill();
    addChild(title_spr);

    titleText->setSelectable(false);
    const std::string font = "fonts/BaccaratUpright Regular.ttf";
    if (kit::Assets::exists(font)) textFormat.font = kit::Assets::getFont(font).fontName;
    textFormat.color = 0xFFFFFF;
    textFormat.size = LobbyText::FontSize(30, context.geometry.gameScale);
    titleText->setAutoSize("center");
    titleText->setDefaultTextFormat(textFormat);
    titleText->setEmbedFonts(true);
    titleText->setX(150);
    titleText->setY(1);
    titleText->setText("Select Lobby");
    titleText->setMouseEnabled(false);
    addChild(titleText);

    gateway = std::make_shared<CGateway>(context, 32, 11, int(W), int(H));
    gateway->setX(0);
    gateway->setY(titleH);
    gateway->onFailure = [this] { ShowCross(); };
    addChild(gateway);
    gateway->Init(11, int(W), int(H));

    setX(std::round(290 * context.geometry.gameScaleX));
    setY(std::round(100 * context.geometry.gameScaleY));
    setVisible(true);

    title_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CGatewayLayer::OnMouseDown);
    title_spr->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CGatewayLayer::OnMouseUp);

    cross_bmp = LobbyText::Picture("img/cross_new_mo.png", "CGatewayLayer");
    cross_mo_bmp = LobbyText::Picture("img/cross_new.png", "CGatewayLayer");
    cross = kit::Sprite::create();
    cross->addChild(cross_bmp);
    cross->setButtonMode(true);
    cross->setUseHandCursor(true);
    cross->setScaleX(context.geometry.gameScale);
    cross->setScaleY(context.geometry.gameScale);
    cross->setX(width() - cross->width());
    cross->setY(0);
    addChild(cross);
    AddEventListeners();
    if (m_bForce) cross->setVisible(false);
}

void CGatewayLayer::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    RemoveEventListeners();
    if (gateway) gateway->DeInit();
    stopDrag();
    if (context.widgets.gatewaylayer.get() == this) context.widgets.DestroyGatewayLayer();
}

void CGatewayLayer::Process() {
    ++processCount_;
    if (gateway) gateway->Process();
}

void CGatewayLayer::AddEventListeners() {
    cross->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CGatewayLayer::OnCrossMouseOver);
    cross->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CGatewayLayer::OnCrossMouseOut);
    cross->addEventListener(kit::MouseEvent::CLICK, this, &CGatewayLayer::OnCrossClick);
}

void CGatewayLayer::RemoveEventListeners() {
    if (!cross) return;
    cross->removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &CGatewayLayer::OnCrossMouseOver);
    cross->removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &CGatewayLayer::OnCrossMouseOut);
    cross->removeEventListener(kit::MouseEvent::CLICK, this, &CGatewayLayer::OnCrossClick);
}

void CGatewayLayer::OnCrossClick(kit::MouseEvent&) { Destroy(); }

void CGatewayLayer::OnCrossMouseOver(kit::MouseEvent&) {
    if (cross->contains(cross_bmp)) cross->removeChild(cross_bmp);
    if (!cross->contains(cross_mo_bmp)) cross->addChild(cross_mo_bmp);
}

void CGatewayLayer::OnCrossMouseOut(kit::MouseEvent&) {
    if (cross->contains(cross_mo_bmp)) cross->removeChild(cross_mo_bmp);
    if (!cross->contains(cross_bmp)) cross->addChild(cross_bmp);
}

void CGatewayLayer::OnMouseDown(kit::MouseEvent&) { startDrag(false); }

void CGatewayLayer::OnMouseUp(kit::MouseEvent&) { stopDrag(); }

void CGatewayLayer::ShowCross() {
    if (cross) cross->setVisible(true);
}

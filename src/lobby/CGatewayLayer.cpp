#include "lobby/CGatewayLayer.h"

#include "base/Geometry.h"
#include "lobby/LobbyContext.h"
#include "kit/Assets.h"
#include "kit/Graphics.h"
#include "ui/LobbyText.h"
#include "lobby/gateway/CGateway.h"
#include "ui/DialogBox.h"

#include <algorithm>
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
    title_spr = kit::Sprite::create();
    addChild(title_spr);

    titleText->setSelectable(false);
    const std::string font = "fonts/BaccaratUpright Regular.ttf";
    if (kit::Assets::exists(font)) textFormat.font = kit::Assets::getFont(font).fontName;
    textFormat.color = 0xFFFFFF;
    titleText->setAutoSize("center");
    titleText->setEmbedFonts(true);
    titleText->setX(150);
    titleText->setY(1);
    titleText->setMouseEnabled(false);
    addChild(titleText);

    const Frame f = frame();
    gateway = std::make_shared<CGateway>(context, 32, 11, int(f.width), int(f.height));
    gateway->setX(0);
    gateway->onFailure = [this] { ShowCross(); };
    addChild(gateway);
    gateway->Init(11, int(f.width), int(f.height));

    title_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CGatewayLayer::OnMouseDown);
    title_spr->addEventListener(kit::MouseEvent::MOUSE_UP, this, &CGatewayLayer::OnMouseUp);

    cross_bmp = LobbyText::Picture("img/cross_new_mo.png", "CGatewayLayer");
    cross_mo_bmp = LobbyText::Picture("img/cross_new.png", "CGatewayLayer");
    cross = kit::Sprite::create();
    cross->addChild(cross_bmp);
    cross->setButtonMode(true);
    cross->setUseHandCursor(true);
    addChild(cross);
    Lay(f);
    setVisible(true);
    AddEventListeners();
    if (m_bForce) cross->setVisible(false);
}

CGatewayLayer::Frame CGatewayLayer::frame() const {
    const Geometry& g = context.geometry;
    // Edges on whole pixels: with a fraction between the title bar and the list, the lobby's
    // texts behind showed through in a line of cut letters at the top of the list.
    return {std::floor(500 * g.gameScaleX), std::floor(450 * g.gameScaleY), std::round(60 * g.gameScaleY)};
}

kit::Point CGatewayLayer::openingPlace(double scaleX, double scaleY) {
    return {std::round(290 * scaleX), std::round(100 * scaleY)};
}

void CGatewayLayer::Lay(const Frame& f) {
    const Geometry& g = context.geometry;
    builtScaleX_ = g.gameScaleX;
    builtScaleY_ = g.gameScaleY;
    title_spr->graphics().clear();
    title_spr->graphics().beginFill(0x2233AA, 1.0);
    title_spr->graphics().drawRect(0, 0, f.width, f.titleHeight);
    title_spr->graphics().endFill();

    textFormat.size = LobbyText::FontSize(30, g.gameScale);
    titleText->setDefaultTextFormat(textFormat);
    titleText->setText("Select Lobby");
    // Centred two fifths along the bar, where it stands in a window of the widgets' own size.
    // The field grows about a centre fixed in pixels: in a large window its text, grown with
    // the scale, reached past the bar's left end.
    const double centred = std::round(0.4 * f.width - titleText->width() / 2);
    titleText->setX(std::max(0.0, std::min(centred, f.width - titleText->width())));

    gateway->setY(f.titleHeight);

    cross->setScaleX(g.gameScale);
    cross->setScaleY(g.gameScale);
    cross->setX(f.width - cross->width());
    cross->setY(0);

    const kit::Point at = openingPlace(g.gameScaleX, g.gameScaleY);
    setX(at.x);
    setY(at.y);
}

void CGatewayLayer::Relayout() {
    const Geometry& g = context.geometry;
    if (destroyed_ || !gateway || (g.gameScaleX == builtScaleX_ && g.gameScaleY == builtScaleY_)) return;
    // A window the player dragged keeps its share of the lobby; one left where it opened opens
    // there again.
    const double oldX = builtScaleX_, oldY = builtScaleY_;
    const kit::Point was{x(), y()}, openedAt = openingPlace(oldX, oldY);
    const bool dragged = was.x != openedAt.x || was.y != openedAt.y;
    const Frame f = frame();
    gateway->Relayout(int(f.width), int(f.height));
    // Lay puts the window at its opening place for the scale now.
    Lay(f);
    if (dragged && oldX > 0 && oldY > 0) {
        setX(std::round(was.x * g.gameScaleX / oldX));
        setY(std::round(was.y * g.gameScaleY / oldY));
    }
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

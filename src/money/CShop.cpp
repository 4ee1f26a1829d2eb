#include "money/CShop.h"

#include "app/Main.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/DisplayObjectContainer.h"
#include "lobby/CLevel.h"
#include "money/CClothChanger.h"
#include "money/CCueChanger.h"
#include "money/CShopChanger.h"
#include "ui/WidgetArt.h"

CShop::CShop(int access_level) : access_level(access_level) {
    const double s = Main::gameScale;
    setName("shopDlg");
    _width = 660 * s;
    _height = 500 * s;

    surface = kit::Sprite::create();
    surface->graphics().beginFill(0x000000, 0.5);
    surface->graphics().drawRect(0, 0, _width, _height);
    surface->graphics().endFill();
    addChild(surface);
    pos_x = 0;
    pos_vy = 0;
    pos_y = -surface->height();
    surface->setX(pos_x);
    surface->setY(pos_y);
    surface->setVisible(false);

    tab_bmp = widgetart::picture("img/store_tab.png", true);
    tab_mo_bmp = widgetart::picture("img/store_tab_mo.png", true);
    tab_spr = kit::Sprite::create();
    tab_spr->setName("tab_spr");
    tab_spr->addChild(tab_bmp);
    tab_spr->setScaleX(0.8 * s);
    tab_spr->setScaleY(0.8 * s);
    tab_spr->setX(surface->width() / 2 - tab_spr->width() / 2);
    tab_spr->setY(surface->y() + surface->height());
    tab_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CShop::OnTabMouseOver);
    tab_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CShop::OnTabMouseOut);
    tab_spr->addEventListener(kit::MouseEvent::CLICK, this, &CShop::OnTabClick);
    tab_spr->setButtonMode(true);
    tab_spr->setUseHandCursor(true);
    addChild(tab_spr);
    tab_spr->setAlpha(0.5);

    levelReq = std::make_shared<CLevelRequired>(access_level);
    levelReq->setX(tab_spr->x() + tab_spr->width() / 2 - levelReq->width() / 2);
    levelReq->setY(tab_spr->y() + tab_spr->height() + 2);
    levelReq->setVisible(false);
    addChild(levelReq);

    _cueChanger = std::make_shared<CCueChanger>(_width, _height);
    _cueChanger->setY(20);
    surface->addChild(_cueChanger);
    _clothChanger = std::make_shared<CClothChanger>(_width, _height);
    _clothChanger->setY(_cueChanger->y() + _cueChanger->height() + 50);
    surface->addChild(_clothChanger);

    addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CShop::OnMouseOver);
    addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CShop::OnMouseOut);
}

CShop::~CShop() = default;

bool CShop::LevelSuffices() const {
    const Shell* shell = Main::clientShell.get();
    return shell && shell->m_users && shell->m_users->HasAccess(0, access_level);
}

void CShop::ShowTab(const std::shared_ptr<kit::Bitmap>& picture) { widgetart::show(*tab_spr, picture); }

void CShop::Show(bool on) {
    bShow = on;
    // Otherwise the table's texts and the Stand button, which lie above the store tab, would
    // show through the open panel.
    kit::DisplayObjectContainer* screen = parent();
    if (on && screen) {
        screen->setChildIndex(std::static_pointer_cast<kit::DisplayObject>(shared_from_this()),
                              screen->numChildren() - 1);
    }
    for (CShopChanger* page :
         {static_cast<CShopChanger*>(_cueChanger.get()), static_cast<CShopChanger*>(_clothChanger.get())}) {
        if (on) page->AddEventListeners();
        else page->RemoveEventListeners();
    }
}

void CShop::Process() {
    if (!visible()) return;
    if (!LevelSuffices()) return StepLevelHint(*levelReq, bLevelReq);
    levelReq->setVisible(false);
    levelReq->setMouseEnabled(false);
    tab_spr->setAlpha(1);
    _cueChanger->Process();
    _clothChanger->Process();
    Slide();
}

void CShop::Slide() {
    // The height is read every frame, and the speed carries over when the direction changes.
    const double h = surface->height();
    const double sy = Main::gameScaleY;
    if (bShow) {
        if (pos_y < pos_indent) {
            surface->setVisible(true);
            pos_vy = (2.5 * sy * (pos_indent - pos_y) / h + pos_vy) * 0.9;
            pos_y += pos_vy;
        } else {
            pos_vy = 0;
            pos_y = pos_indent;
        }
    } else if (pos_y > -h) {
        pos_vy = (2.5 * sy * (pos_y + h) / h + pos_vy) * 0.9;
        pos_y -= pos_vy;
    } else {
        pos_vy = 0;
        pos_y = -h;
        surface->setVisible(false);
    }
    surface->setX(pos_x);
    surface->setY(pos_y);
}

void CShop::OnTabClick(kit::MouseEvent&) {
    if (!LevelSuffices()) return;
    Show(!bShow);
}

void CShop::OnTabMouseOver(kit::MouseEvent&) {
    if (LevelSuffices()) ShowTab(tab_mo_bmp);
    else bLevelReq = true;
}

void CShop::OnTabMouseOut(kit::MouseEvent&) {
    if (LevelSuffices()) ShowTab(tab_bmp);
    else bLevelReq = false;
}

void CShop::OnMouseOver(kit::MouseEvent&) { _bMouseOver = true; }

void CShop::OnMouseOut(kit::MouseEvent&) { _bMouseOver = false; }

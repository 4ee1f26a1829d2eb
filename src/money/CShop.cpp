#include "money/CShop.h"

#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/BoxIn.h"
#include "kit/DisplayObjectContainer.h"
#include "ui/CLevelRequired.h"
#include "money/CClothChanger.h"
#include "money/CCueChanger.h"
#include "money/CShopChanger.h"
#include "money/MoneyContext.h"
#include "base/ClearPlace.h"
#include "base/Geometry.h"
#include "table/CGameCtrl.h"
#include "ui/WidgetArt.h"
#include "ui/DialogBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

CShop::CShop(MoneyContext& ctx, int access_level) : access_level(access_level), ctx_(ctx) {
    setName("shopDlg");
    dialogbox::keepPresses(*this);
    Build();
    pos_vy = 0;
    pos_y = -surface->height();
    surface->setY(pos_y);
    surface->setVisible(false);
    addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CShop::OnMouseOver);
    addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CShop::OnMouseOut);
}

double CShop::PanelHeight() const {
    const double h = 500 * ctx_.geometry.gameScale;
    return ctx_.geometry._tableHeight > pos_indent ? std::min(h, ctx_.geometry._tableHeight - pos_indent) : h;
}

void CShop::Build() {
    const double s = ctx_.geometry.gameScale;
    builtScale = s;
    _width = 660 * s;
    _height = PanelHeight();

    surface = kit::Sprite::create();
    surface->setName("surface");
    // Translucent black: the table shows dimmed behind the pages.
    surface->graphics().beginFill(0x000000, 0.5);
    surface->graphics().drawRect(0, 0, _width, _height);
    surface->graphics().endFill();
    addChild(surface);
    pos_x = 0;
    surface->setX(pos_x);
    surface->setY(-surface->height());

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

    levelReq = std::make_shared<CLevelRequired>(ctx_.geometry, access_level);
    levelReq->setX(tab_spr->x() + tab_spr->width() / 2 - levelReq->width() / 2);
    levelReq->setY(tab_spr->y() + tab_spr->height() + 2);
    levelReq->setVisible(false);
    addChild(levelReq);

    _cueChanger = std::make_shared<CCueChanger>(ctx_, _width, _height);
    _cueChanger->setY(20);
    surface->addChild(_cueChanger);
    _clothChanger = std::make_shared<CClothChanger>(ctx_, _width, _height);
    _clothChanger->setY(_cueChanger->y() + _cueChanger->height() + 50);
    surface->addChild(_clothChanger);
    FitPages();
}

void CShop::PagesAtFullSize() {
    for (CShopChanger* page : {static_cast<CShopChanger*>(_cueChanger.get()), static_cast<CShopChanger*>(_clothChanger.get())}) {
        // A fitted page lies at its own y times its scale.
        const double fullY = page->scaleY() > 0 ? page->y() / page->scaleY() : page->y();
        page->setScaleX(1);
        page->setScaleY(1);
        page->setX(0);
        page->setY(fullY);
    }
}

void CShop::FitPages() {
    PagesAtFullSize();
    const std::array<CShopChanger*, 2> pages{_cueChanger.get(), _clothChanger.get()};
    const std::array<double, 2> fullY{pages[0]->y(), pages[1]->y()};
    // The pages are drawn at the widgets' scale, which follows the window's width; in a window
    // wider than the table's proportion they run taller than the table's cloth, onto the bottom
    // rail with its seat names, Stand and level bar. There they are made smaller, centred, to
    // end above the rail.
    const double s = ctx_.geometry.gameScale;
    const double room = ctx_.geometry.TABLE_YOS + ctx_.geometry.TABLE_CLOTH_HEIGHT - pos_indent - 4 * s;
    const CShopChanger& last = *_clothChanger;
    const double bottom = last.y() + last.downArrow_spr->y() + last.downArrow_spr->height();
    double k = room > 0 && bottom > room ? room / bottom : 1;
    // Nor onto the widgets in the table's top corners (the invitations panel with its Send
    // Invites, the player-list button), which a page's wide picture reaches in a window of the
    // table's proportion: as large as they can be while they meet none, 60 % at least. The
    // pages hang from the tab, so they keep their middle and the corner widgets their place.
    CGameCtrl* game = ctx_.game.get();
    cornersFitted_ = game ? game->CornerWidgetsStamp() : 0;
    if (game) {
        const std::vector<kit::Rectangle> corners = game->CornerWidgetsIn(*this);
        if (!corners.empty())
            k = clearplace::largestClearScale(RestingParts(*this), {surface->x() + _width / 2, pos_indent}, corners, k, 0.6);
    }
    if (k >= 1) return;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        CShopChanger& page = *pages[i];
        page.setScaleX(k);
        page.setScaleY(k);
        page.setX(_width * (1 - k) / 2);
        page.setY(fullY[i] * k);
    }
}

void CShop::PagesChanged() {
    if (CGameCtrl* game = ctx_.game.get()) game->StorePagesAt(PageBoxes(*game));
}

void CShop::Resize(double width, double clearOf, double roomEnd, double pocketLeft, double pocketRight) {
    if (builtScale != ctx_.geometry.gameScale || _height != PanelHeight()) {
        // What the store shows survives: open or closed (and how far it slid), the items the
        // pages show and have in use, a step still queued, the tab's hover, the hint's fade.
        const double slid = surface->height() > 0 ? pos_y / surface->height() : -1;
        const bool wasOpen = pos_y >= pos_indent;
        const bool hintShown = levelReq->visible();
        const double hintAlpha = levelReq->alpha(), tabAlpha = tab_spr->alpha();
        const bool hovered = tab_spr->contains(tab_mo_bmp.get());
        struct PageState {
            int index, index_selected, select, select_target;
            double slide;  // how far the picture is from its rest, as a share of its resting y
        };
        const auto stateOf = [](const CShopChanger& p) {
            const double slide = p.yPosStart > 0 ? (p.newY - p.yPosStart) / p.yPosStart : 0;
            return PageState{p.index, p.index_selected, p.select, p.select_target, slide};
        };
        const PageState cue = stateOf(*_cueChanger), cloth = stateOf(*_clothChanger);
        for (CShopChanger* page :
             {static_cast<CShopChanger*>(_cueChanger.get()), static_cast<CShopChanger*>(_clothChanger.get())})
            page->RemoveEventListeners();
        removeChildren();
        Build();
        const auto restore = [](CShopChanger& p, const PageState& st) {
            p.index_selected = st.index_selected;
            p.SetDefault(st.index);
            p.select = st.select;
            p.select_target = st.select_target;
            // A picture at rest stays at rest in its new place; one sliding goes on from as far.
            p.newY = p.yPosStart * (1 + st.slide);
            p.newVy = 0;
            p.holder->setY(p.newY);
        };
        restore(*_cueChanger, cue);
        restore(*_clothChanger, cloth);
        // Resting open it rests open; sliding it goes on from as far down as it was.
        pos_y = wasOpen ? pos_indent : slid * surface->height();
        pos_vy = 0;
        surface->setY(pos_y);
        surface->setVisible(pos_y > -surface->height());
        tab_spr->setAlpha(tabAlpha);
        if (hovered && LevelSuffices()) ShowTab(tab_mo_bmp);
        levelReq->setVisible(hintShown);
        levelReq->setAlpha(hintAlpha);
        if (bShow) Show(true);
    }
    // The store is placed by its size with its pages unfitted, and the pages are fitted where it
    // lies then: the fit measures the corner widgets from the store's place, and a place that
    // followed the fit would carry the fit of the size the window had before.
    PagesAtFullSize();
    // The tab at its built size, from its place on the panel's middle as built (the pages may
    // reach wider than the panel); the pocket may move it below.
    tab_spr->setScaleX(0.8 * builtScale);
    tab_spr->setScaleY(0.8 * builtScale);
    placeTab(_width / 2 - tab_spr->width() / 2);
    double x = width * 0.5 - this->width() * 0.5 - 80 * ctx_.geometry.gameScaleX;
    const double tabLeft = x + tab_spr->x(), tabWidth = tab_spr->width();
    if (tabLeft < clearOf) {
        const double room = roomEnd - clearOf;
        x += (room >= tabWidth ? clearOf + (room - tabWidth) / 2 : clearOf) - tabLeft;
    }
    // In a wide window the widgets' scale follows the width while the table follows the
    // height, so the tab grows faster than the rail it sits on and would reach the pocket. The
    // tab alone moves: the panel keeps its place over the table.
    // Beside the pocket, on the rail between the bet button and the potted-ball board: on the
    // side with room for it, or narrowed to the wider side's room where neither has enough.
    if (pocketRight > pocketLeft) {
        const double gap = 4 * ctx_.geometry.gameScale;
        const double left = x + tab_spr->x();
        if (left < pocketRight + gap && left + tabWidth > pocketLeft - gap) {
            const double roomBefore = pocketLeft - gap - clearOf, roomAfter = roomEnd - (pocketRight + gap);
            const bool before = tabWidth <= roomBefore || (tabWidth > roomAfter && roomBefore >= roomAfter);
            const double room = before ? roomBefore : roomAfter;
            if (tabWidth > room && room > 0) {
                const double k = room / tabWidth;
                tab_spr->setScaleX(tab_spr->scaleX() * k);
                tab_spr->setScaleY(tab_spr->scaleY() * k);
            }
            placeTab((before ? pocketLeft - gap - tab_spr->width() : pocketRight + gap) - x);
        }
    }
    setX(x);
    setY(0);
    // The table's cloth may have changed its height without the widgets' scale.
    FitPages();
    PagesChanged();
}

CShop::~CShop() = default;

void CShop::placeTab(double tabX) {
    tab_spr->setX(tabX);
    levelReq->setX(tab_spr->x() + tab_spr->width() / 2 - levelReq->width() / 2);
}

bool CShop::LevelSuffices() const {
    const Shell* shell = ctx_.shell.get();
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
    // Closing, they are where they were until the panel has slid away (Slide tells then).
    if (on) PagesChanged();
}

void CShop::Process() {
    if (!visible()) return;
    if (!LevelSuffices()) return StepLevelHint(*levelReq, bLevelReq);
    levelReq->setVisible(false);
    levelReq->setMouseEnabled(false);
    tab_spr->setAlpha(1);
    bool changed = _cueChanger->Process();
    changed = _clothChanger->Process() || changed;
    // The invitations panel shows and goes with the game's state, the store open or not, and
    // the table counts each time; the table cannot call the store above it.
    if (ctx_.game && ctx_.game->CornerWidgetsStamp() != cornersFitted_) {
        FitPages();
        changed = true;
    }
    if (changed) PagesChanged();
    Slide();
}

std::vector<kit::Rectangle> CShop::PageBoxes(const kit::DisplayObject& space) const {
    if (!bShow && !surface->visible()) return {};
    return RestingParts(space);
}

std::vector<kit::Rectangle> CShop::RestingParts(const kit::DisplayObject& space) const {
    std::vector<kit::Rectangle> boxes;
    // The panel is unscaled inside the store: a slide is a shift of y (a picture's, of y at its
    // page's scale).
    const double panelDy = pos_indent - surface->y();
    for (const CShopChanger* page :
         {static_cast<const CShopChanger*>(_cueChanger.get()), static_cast<const CShopChanger*>(_clothChanger.get())}) {
        const std::pair<const kit::DisplayObject*, double> parts[] = {
            {page->info_tf.get(), 0},
            {page->upArrow_spr.get(), 0},
            {page->downArrow_spr.get(), 0},
            {page->holder.get(), page->holder ? (page->yPosStart - page->holder->y()) * page->scaleY() : 0},
            {page->button_spr.get(), 0}};
        for (const auto& [part, dy] : parts) {
            if (!part || !part->visible()) continue;
            kit::Rectangle r = part->getBounds(this);
            if (r.isEmpty()) continue;
            r.y += panelDy + dy;
            boxes.push_back(kit::boxIn(*this, r, space));
        }
    }
    return boxes;
}

void CShop::Slide() {
    // The height is read every frame, and the speed carries over when the direction changes.
    const double h = surface->height();
    const double sy = ctx_.geometry.gameScaleY;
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
        if (surface->visible()) {
            surface->setVisible(false);
            PagesChanged();
        }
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

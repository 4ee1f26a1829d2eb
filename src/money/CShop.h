#pragma once
// CShop: the store tab of the table screen (CGameCtrl::shopDlg): a tab picture at the top
// edge and, behind it, a translucent panel that slides down from above the edge carrying the
// cue page (CCueChanger) and the cloth page (CClothChanger). A click on the tab opens or
// closes the store for players of the store's level; below it the tab stays dimmed and a
// hover fades in the "Level N required" hint.
//
// The table screen steps it every frame at a table (Process) and lays it out on resizes
// (Resize). It tells the table screen where its pages rest while it is open, as it opens,
// closes, refits or steps them (PagesChanged), so the table keeps its own widgets clear of
// them. Others close it with Show(false): the shared controller on a press outside the store.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/TextField.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCueChanger;
class CClothChanger;
class CLevelRequired;
struct MoneyContext;

class CShop : public kit::Sprite {
public:
    explicit CShop(MoneyContext& ctx, int access_level = 5);
    ~CShop() override;

    int access_level = 5;
    double _width = 0, _height = 0;  // the sliding panel's size, also the pages'
    std::shared_ptr<kit::Sprite> surface;
    std::shared_ptr<CCueChanger> _cueChanger;
    std::shared_ptr<CClothChanger> _clothChanger;
    std::shared_ptr<kit::Bitmap> tab_bmp, tab_mo_bmp;
    std::shared_ptr<kit::Sprite> tab_spr;
    bool bShow = false;  // open: sliding to or resting at the open place
    double pos_x = 0, pos_y = 0, pos_vy = 0;
    double pos_indent = 20;
    std::shared_ptr<CLevelRequired> levelReq;
    bool bLevelReq = false;
    bool _bMouseOver = false;

    double builtScale = 0;  // the game scale the store was built at

    void Process();
    // Opens or closes the store, with no level test; the pages listen only while it is open.
    // Opening raises it above the table screen's other widgets.
    void Show(bool on);
    // Built again at the window's scale when that changed (keeping what it shows), then placed
    // on a table screen `width` wide. The tab keeps clear of the bet button, which ends at
    // `clearOf`: where the usual place would cover it, the tab is centred between it and
    // `roomEnd` (the potted-ball board), or put right after it if there is no such room.
    // Nor does it cover the top middle pocket's mouth, from `pocketLeft` to `pocketRight`
    // (both 0: no pocket yet): where it would, it lies beside the pocket, on its left, or on
    // its right where the left has no room before the bet button.
    void Resize(double width, double clearOf, double roomEnd, double pocketLeft = 0, double pocketRight = 0);

    // Tells the table screen where the pages rest (PageBoxes): a page showed another item or
    // its button went, or the store opened, closed, or fitted its pages again.
    void PagesChanged();

    void OnTabClick(kit::MouseEvent& e);
    void OnTabMouseOver(kit::MouseEvent& e);
    void OnTabMouseOut(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);

private:
    MoneyContext& ctx_;
    // Makes the panel, the tab, the hint and the pages at the current scale.
    void Build();
    // The tab at `tabX` on the store, the level hint centred under it.
    void placeTab(double tabX);
    // 500 at the game scale; in a wide window the scale follows the window's width while the
    // table view is bounded by its height, so the open panel ends at the view's bottom at most.
    double PanelHeight() const;
    bool LevelSuffices() const;
    // The pages at their places, made smaller where they would reach past the table's cloth
    // or onto the widgets in the table's top corners.
    void FitPages();
    // The pages at the scale they were built at, each at its own place on the panel.
    void PagesAtFullSize();
    std::uint64_t cornersFitted_ = 0;  // the table's count of corner-widget moves the pages were fitted to
    // What the pages show (each one's name, picture, arrows and button) where they rest with
    // the store open, in `space`'s coordinates: from the moment it opens until it has slid
    // away again, so what keeps clear of them moves once and not with each frame of a slide or
    // of a page's step. None while it is closed and gone.
    std::vector<kit::Rectangle> PageBoxes(const kit::DisplayObject& space) const;
    // PageBoxes whether the store is open or not.
    std::vector<kit::Rectangle> RestingParts(const kit::DisplayObject& space) const;
    void ShowTab(const std::shared_ptr<kit::Bitmap>& picture);
    void Slide();
};

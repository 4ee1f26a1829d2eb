#pragma once
// CShop: the store tab of the table screen (CGameCtrl::shopDlg): a tab picture at the top
// edge and, behind it, a translucent panel that slides down from above the edge carrying the
// cue page (CCueChanger) and the cloth page (CClothChanger). A click on the tab opens or
// closes the store for players of the store's level; below it the tab stays dimmed and a
// hover fades in the "Level N required" hint.
//
// The table screen steps it every frame at a table (Process) and places it on resizes. Others
// close it with Show(false): the shared controller on a press outside the store.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>

class CCueChanger;
class CClothChanger;
class CLevelRequired;

class CShop : public kit::Sprite {
public:
    explicit CShop(int access_level = 5);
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

    void Process();
    // Opens or closes the store, with no level test; the pages listen only while it is open.
    void Show(bool on);

    void OnTabClick(kit::MouseEvent& e);
    void OnTabMouseOver(kit::MouseEvent& e);
    void OnTabMouseOut(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);

private:
    bool LevelSuffices() const;
    void ShowTab(const std::shared_ptr<kit::Bitmap>& picture);
    void Slide();
};

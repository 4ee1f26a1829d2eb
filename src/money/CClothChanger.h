#pragma once
// CClothChanger: the table-cloth page of the store tab (CShop), under the cue page: the ten
// cloths on sale as small tables tinted in each cloth's colour, with the name and, until the
// player owns it, the price. The button buys the cloth shown, or puts an owned one on the
// table; only the table's host may do that, and nothing changes once both players have
// pressed Start.
//
// The tinted pictures are made once, here, with the shared controller's cloth tint
// (CCommonCtrl::SetClothType with apply off), which is left as the last cloth set it.
#include "money/CShopChanger.h"

#include <array>

class CClothChanger : public CShopChanger {
public:
    CClothChanger(MoneyContext& ctx, double width, double height);

    static constexpr int MAX_CLOTHS = 10;
    static constexpr int access_level_topcloths = 10;  // the level panel's first wording

    std::shared_ptr<kit::Sprite>& cloth_new = holder;
    int& cloth_index = index;
    int& cloth_index_selected = index_selected;
    int& cloth_select = select;
    int& cloth_select_target = select_target;
    double& cloth_new_y = newY;
    double& cloth_new_vy = newVy;
    double& clothYPosStart = yPosStart;
    std::shared_ptr<CLevelRequired>& levelReqTopcloths = levelPanel;
    bool& bLevelReqTopcloths = bLevelPanel;

    // Picture 0 the plain table, 1 to 10 its tinted copies.
    std::array<std::shared_ptr<kit::Bitmap>, MAX_CLOTHS + 1> cloths_bmp;

    void Setcloths(int from, int to) { SetItems(from, to); }
    void SetDefaultCloth(int cloth) { SetDefault(cloth); }

    void OnButtonClick(kit::MouseEvent& e) override;

    // The sixteen slots of the list: "" and 0 outside them.
    static std::string ClothName(int cloth);
    static std::int32_t ClothPrice(int cloth);

    int ItemCount() const override { return MAX_CLOTHS; }
    std::string ItemName(int item) const override { return ClothName(item); }
    std::int32_t ItemPrice(int item) const override { return ClothPrice(item); }
    int ItemLevel(int item) const override;
    bool Owned(int item) const override;
    std::shared_ptr<kit::Bitmap> Picture(int item) const override { return cloths_bmp[static_cast<std::size_t>(item)]; }
    double EntryY(bool forward) const override { return forward ? 10 : 80; }
    // An owned cloth can only be put on the table by its host.
    bool DimmedForOtherReasons() const override;

private:
    void BuildPictures(double s);
};

#pragma once
// CCueChanger: the cue page of the store tab (CShop): the sixteen cues one at a time, with
// the name and, until the player owns it, the price; the button buys the cue shown or, once
// owned, asks to play with it. Every cue but the first needs level 3.
//
// The store tab builds it, steps it every frame while the store may open, and attaches its
// listeners while the store is open. At login the protocol sets the stored cue (cue_index,
// cue_select_target, cue_index_selected, then SetDefaultCue); the server's answer to a change
// selects the cue (cue_index_selected, the button hidden).
#include "money/CShopChanger.h"

#include <array>
#include <string_view>

class CCueChanger : public CShopChanger {
public:
    CCueChanger(MoneyContext& ctx, double width, double height);

    static constexpr int MAX_CUES = 16;
    static constexpr int access_level_topcues = 10;  // the level panel's first wording

    // The page's own names for what every page holds.
    std::shared_ptr<kit::Sprite>& cue_new = holder;
    int& cue_index = index;
    int& cue_index_selected = index_selected;
    int& cue_select = select;
    int& cue_select_target = select_target;
    double& cue_new_y = newY;
    double& cue_new_vy = newVy;
    double& _cueYPosStart = yPosStart;
    std::shared_ptr<CLevelRequired>& levelReqTopCues = levelPanel;
    bool& bLevelReqTopCues = bLevelPanel;

    std::array<std::shared_ptr<kit::Bitmap>, MAX_CUES> cues_bmp;

    void SetCues(int from, int to) { SetItems(from, to); }
    void SetDefaultCue(int cue) { SetDefault(cue); }

    // Buys the cue shown, or asks for it once owned; a level too low does nothing, too little
    // cash is told in the chat history and nothing is sent.
    void OnButtonClick(kit::MouseEvent& e) override;

    // The list: "" and 0 outside it.
    static std::string CueName(int cue);
    static std::int32_t CuePrice(int cue);

    int ItemCount() const override { return MAX_CUES; }
    std::string ItemName(int item) const override { return CueName(item); }
    std::int32_t ItemPrice(int item) const override { return CuePrice(item); }
    int ItemLevel(int item) const override;
    bool Owned(int item) const override;
    std::shared_ptr<kit::Bitmap> Picture(int item) const override { return cues_bmp[static_cast<std::size_t>(item)]; }
    double EntryY(bool forward) const override;
};

#pragma once
// CAvatarChanger: the lobby's free avatar picker: a small draggable panel on which the player
// steps through the male or the female avatars with two arrows, switches sets with the
// "Female" box and sends the choice with OK as one avatar code (index × 2, + 1 for male).
// The cross hides it and sends nothing.
//
// The lobby makes one when it is first put on the stage, adds it to the stage (above every
// screen) and hides it; CLobbyCtrl::ShowAvatarChanger opens it from the stored code and hides
// it (Show), and its own OK and cross hide it. The picker never stores a code: the local record changes only when the server's avatar
// message is applied. Its two lists are the ones the player list draws every avatar from.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CCheckBox;
struct MoneyContext;

class CAvatarChanger : public kit::Sprite {
public:
    explicit CAvatarChanger(MoneyContext& ctx);
    ~CAvatarChanger() override;

    std::shared_ptr<kit::Sprite> surface;  // the background, and the drag handle
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> dialogCross_bmp, dialogCrossInactive_bmp;
    std::shared_ptr<kit::Sprite> okBtn;
    std::shared_ptr<kit::Bitmap> dialogokBtn_bmp, dialogokBtnInactive_bmp;
    std::shared_ptr<kit::Sprite> arrowR, arrowL;
    std::shared_ptr<kit::Bitmap> arrowr_bmp, arrowl_bmp, arrowr_mo_bmp, arrowl_mo_bmp, arrowr_md_bmp, arrowl_md_bmp;
    std::shared_ptr<CCheckBox> femaleCheckBox;
    bool bAddedToStage = false;  // shown; kept by Show
    std::vector<std::string_view> lst_male, lst_female;
    bool avatarIsMale = true;
    int avatarIdx = 0;
    std::shared_ptr<kit::Bitmap> avatarBmp;
    std::shared_ptr<kit::Sprite> avatarSpr;
    bool bEventListeners = false;
    kit::TextFormat textFormat;
    std::shared_ptr<kit::TextField> genderText;

    void OnAddedToStage(kit::Event& e);
    // The picture of the list in use at avatarIdx; an index outside the list becomes 0.
    void UpdateAvatarImage();
    // Takes the code stored in the local player's record (0 without one).
    void UpdateAvatarData();
    // Opens the picker from the stored code, or hides it; nothing when it already is so.
    void Show(bool show);
    // The code OK sends for what the picker shows.
    int Code() const { return avatarIdx * 2 + (avatarIsMale ? 1 : 0); }
    // The name of the avatar shown ("" before the first image).
    std::string ShownName() const { return shownName_; }

    void AddEventListeners();
    void RemoveEventListeners();

    void OnMouseOverArrowR(kit::MouseEvent& e);
    void OnMouseUpArrowR(kit::MouseEvent& e);
    void OnMouseOutArrowR(kit::MouseEvent& e);
    void OnMouseDownArrowR(kit::MouseEvent& e);
    void OnMouseOverArrowL(kit::MouseEvent& e);
    void OnMouseUpArrowL(kit::MouseEvent& e);
    void OnMouseOutArrowL(kit::MouseEvent& e);
    void OnMouseDownArrowL(kit::MouseEvent& e);
    void OnFemaleCheckBox(kit::MouseEvent& e);
    void OnOkMouseOver(kit::MouseEvent& e);
    void OnOkMouseOut(kit::MouseEvent& e);
    void OnOkClick(kit::MouseEvent& e);
    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);

private:
    MoneyContext& ctx_;
    const std::vector<std::string_view>& ListInUse() const { return avatarIsMale ? lst_male : lst_female; }
    std::string shownName_;
    bool placed_ = false;
};

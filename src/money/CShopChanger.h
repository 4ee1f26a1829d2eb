#pragma once
// CShopChanger: what the store's two pages (CCueChanger, CClothChanger) share: one item shown
// at a time between an up and a down arrow, the new picture sliding in and fading up, its
// name and price under it, a buy/select button beside the name that a level lock can dim,
// and a pulsing glow on the item in use.
//
// The arrows only move the scroll target; Process takes one step at a time once the picture
// has come to rest, so clicks made during a slide queue up. The button sends a request and
// changes nothing here: the server's answer (applied by the protocol) selects the item.
//
// The pages differ in their list, where a new picture enters, their layout and what a click
// on the button may do; each derived page supplies those.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

class CLevelRequired;
struct MoneyContext;

// One frame of a level hint's fade: shown and rising by a tenth while the pointer rests on
// the locked control, falling by a tenth after, and hidden once it has faded out.
void StepLevelHint(CLevelRequired& hint, bool hovered);

class CShopChanger : public kit::Sprite {
public:
    ~CShopChanger() override;

    // -- what both pages hold (the pages give them their own names) ----------------------------
    std::shared_ptr<kit::Sprite> holder;  // the picture shown: exactly one of the item pictures
    int index = 0;                        // the item shown
    int index_selected = 0;               // the item in use
    int select = 0;                       // scroll position reached, not wrapped
    int select_target = 0;                // scroll position the arrows asked for, not wrapped
    double newY = 50, newVy = 0;          // the sliding picture's y and speed
    double yPosStart = 0;                 // the picture's resting y
    std::shared_ptr<CLevelRequired> levelPanel;
    bool bLevelPanel = false;  // the pointer is over the button of an item beyond the player's level

    std::shared_ptr<kit::Bitmap> upArrow_bmp, downArrow_bmp;
    std::shared_ptr<kit::Sprite> upArrow_spr, downArrow_spr;
    std::shared_ptr<kit::Bitmap> buynow_bmp, buynow_mo_bmp, select_bmp, select_mo_bmp;
    std::shared_ptr<kit::Sprite> button_spr;
    std::shared_ptr<kit::TextField> info_tf;
    double _width = 0, _height = 0;
    double ticker = 0;
    bool _bAddedListeners = false;

    void AddEventListeners();
    void RemoveEventListeners();
    void OnUpClick(kit::MouseEvent& e);
    void OnDownClick(kit::MouseEvent& e);
    void OnButtonMouseOver(kit::MouseEvent& e);
    void OnButtonMouseOut(kit::MouseEvent& e);
    virtual void OnButtonClick(kit::MouseEvent& e) = 0;

    // The per-frame step: level lock, the step and slide, the picture's place and fade, glow.
    // True when it stepped to another item: the name, the picture and the button changed.
    bool Process();
    // Shows the item of scroll position `to` and starts its slide in from `from`'s side.
    void SetItems(int from, int to);
    // Shows that item at once, without a slide. An index with no picture shows the first item
    // (the stored choice itself is the protocol's and stays as it is).
    void SetDefault(int index);

    // The text under the picture: the name, and the price while the item is not owned.
    std::string InfoText(int item) const;

    // -- what the page supplies ------------------------------------------------------------------
    virtual int ItemCount() const = 0;  // stepping wraps modulo this
    virtual std::string ItemName(int item) const = 0;
    virtual std::int32_t ItemPrice(int item) const = 0;
    virtual int ItemLevel(int item) const = 0;
    virtual bool Owned(int item) const = 0;
    virtual std::shared_ptr<kit::Bitmap> Picture(int item) const = 0;
    // Where a picture stepped to enters: from above when the step goes forward.
    virtual double EntryY(bool forward) const = 0;
    // The button dimmed although the level suffices (the cloth page's host rule).
    virtual bool DimmedForOtherReasons() const { return false; }

protected:
    CShopChanger(MoneyContext& ctx, double width, double height);
    MoneyContext& ctx_;
    // Builds and places the arrows, the text, the button and the level panel around the
    // holder, which already shows the first item at its scale; the page then adds them in its
    // own stacking order. The panel's place is reckoned once, with the button still empty.
    void LayOut(double upArrowY, int fontSize, int panelLevel);
    // The text and button placed again for the item now shown.
    void PlaceTextAndButton();

    // The local player's record, through the protocol's user table; false/0 without one.
    bool HasAccess(int level) const;
    std::int64_t LocalCash() const;
    // The line the chat history shows a player refused by the client itself.
    void Post(const std::string& line) const;
    // "You don't have enough Virtual Cash (...)" for the item shown, and nothing sent.
    void PostTooLittleCash(const char* kind) const;
    // The picture in the button holder for the item shown, hovered or not.
    void ShowButtonPicture(bool hovered);

private:
    void BuildArrows(double s);
    void BuildButton(double s);
    void BuildText(int fontSize);
    void Show(int item);
    void LevelLock();
    void Slide();
    void Glow();
};

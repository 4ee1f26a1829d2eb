#pragma once
// MoneyNeeds: what the money area asks of the shared controller, the table screen, the chat and
// the lobby, which it may not include. app implements it; each call is safe before the object
// it reaches is made (it then does nothing, or answers "none").
#include "kit/BitmapData.h"
#include "kit/DisplayObject.h"
#include "kit/Geom.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBetAward;
class CBetCtrl;

class MoneyNeeds {
public:
    virtual ~MoneyNeeds() = default;

    // The table the local player sits at or watches, -1 for none.
    virtual int MyTableIdx() const = 0;
    // The table screen's bet tab, or null.
    virtual CBetCtrl* BetDlg() = 0;
    // The opponent's bet offer, on the shared controller under the bet tab, replacing an open one.
    virtual void CreateProposeBetDlg(const std::string& name, int bet) = 0;
    virtual void DestroyProposeBetDlg() = 0;
    // Lets go of the bet award when `award` is the one the shared controller holds; false when
    // it is not (the award then ends itself).
    virtual bool DestroyBetAward(const CBetAward& award) = 0;
    // Puts a dialog on the shared controller's layer, above the screens.
    virtual void AddToCommonLayer(const std::shared_ptr<kit::DisplayObject>& dialog) = 0;
    // A line in the chat panel, in that colour ("RRGGBB").
    virtual void Message(const std::string& line, const std::string& colour) = 0;
    // Shows or hides the lobby's avatar picker.
    virtual void ShowAvatarChanger(bool show) = 0;
    // The names of the avatars a player may choose, the male or the female list, in the order
    // the avatar data counts them.
    virtual std::vector<std::string_view> AvatarNames(bool male) const = 0;
    // A copy of `base` whose `area` shows the cloth of that type in its colours, or null when
    // the shared controller that holds the cloth's colouring is not there.
    virtual std::shared_ptr<kit::BitmapData> TintedCloth(int clothType, const kit::BitmapData& base,
                                                         const kit::Rectangle& area) = 0;
};

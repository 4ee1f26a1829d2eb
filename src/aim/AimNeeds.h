#pragma once
// AimNeeds: what the aiming widgets alone ask of the areas above them (the table screen, the
// screen display that keeps the aim point, the chat), one operation each; what they share
// with the table view they ask through the view's needs. Each object asked about may be
// absent (in the lobby, before the first table, in a test that builds a widget alone): a
// missing one answers absent or false and an operation on it does nothing.
#include <string>

class AimNeeds {
public:
    virtual ~AimNeeds() = default;

    // -- the table screen ------------------------------------------------------------------------
    // The shop panel is open over the table.
    virtual bool ShopShown() = 0;
    virtual void StopShotTimer() = 0;

    // -- the screen display: the aim point ----------------------------------------------------------
    // (What it holds is read through the view's needs.) Without it these do nothing.
    virtual void SetAimPoint(double x, double y) = 0;
    virtual void SetPowerDistance(double d) = 0;
    virtual void InitMouseMove() = 0;
    // Hides the screen display's touch zone.
    virtual void HideZone() = 0;

    // -- the chat --------------------------------------------------------------------------------
    virtual void ChatMessage(const std::string& text, const std::string& colour) = 0;
};

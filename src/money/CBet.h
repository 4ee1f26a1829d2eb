#pragma once
// CBet: the bet panel at the top left of the table screen, inside the bet tab
// (CBetCtrl::_betDisp). It shows the bet agreed for the player's table as a coin stack and a
// dollar label, carries the "Bet" button that opens the bet amount dialog through the tab,
// fades a level hint in for players below the betting level, shows the server's answers as
// fading status lines, and opens the bet offer dialog when the opponent proposes a bet. It
// sends nothing itself: the two dialogs do.
//
// Callers: the table registry and the table-screen controller arm and disarm the button
// (joins, sits, stands, practice, start, match end); the protocol's handlers bring table
// bets (UpdateBet), proposals (ProposeBet) and the status lines; the shared controller calls
// ReleaseMouseDown on every release at a table; the bet tab steps Process every frame.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "ui/FontEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CButton;
class CLevelRequired;
class FontEngine;
struct MoneyContext;
struct User;

class CBet : public kit::Sprite {
public:
    explicit CBet(MoneyContext& ctx, int access_level = 3, double width = 180);
    ~CBet() override;

    int access_level = 3;
    double _width = 180;
    std::int32_t betAgreed = 0;  // cents: the player's table's bet as last reported
    std::int32_t _betMatch = 0;  // betAgreed when the running game started
    // The button's click listener: -1 as built (listening), 1 armed, 0 disarmed.
    int bEventListeners = -1;
    bool bLevelReq = false;  // the pointer rests on the button while the level is too low

    std::shared_ptr<CButton> _betButton;
    std::shared_ptr<kit::Sprite> tableBet_spr;
    std::vector<std::shared_ptr<kit::Bitmap>> coins_bmp;
    int total_coins_images = 0;
    std::shared_ptr<FontEngine> betAgreedText;
    std::shared_ptr<CLevelRequired> levelReq;
    std::shared_ptr<FontEngine> _betStatusInfo, _betStatusInfoSub;

    // At a table: arms the button for a seated player, disarms it for a watcher. The bet is
    // not read.
    void Init(std::int32_t bet = -1);
    void ResetBet(int table, std::int32_t bet);
    // A table's bet as reported (details or a bet result); seat is not read.
    void UpdateBet(int table, std::int32_t bet, int seat);
    // The registry takes every table's bet; the player's own table's redraws coin and label.
    void UpdateTableDetailsBets(int table, std::int32_t bet);
    // Draws the coin and the label again at the current scale, after the window's size changed,
    // and the button beside them, made again when the scale it was made at is not the window's.
    void Resize();
    void UpdateMatchBet();
    void SetStatus(bool on);
    void AddEventListeners();
    void RemoveEventListeners();
    // The opponent's proposal: the offer dialog opens only when it comes for the player's own
    // table, the player is seated, and it comes from the other seat; anything else is a
    // trace line.
    void ProposeBet(int table, std::int32_t bet, int seat);
    // The status lines under the panel, fading: `sizePerScale` is the size of letter at the
    // widgets' scale of 1. A resize while they show places and sizes them as the new window's.
    void UpdateStatusInfo(const std::string& text, int sizePerScale, double glowBlur = 1.1, double glowStrength = 10);
    void UpdateStatusInfoSub(const std::string& text, int sizePerScale, double glowBlur = 1.1, double glowStrength = 10);
    void Process();
    // Where a status line `below` scaled pixels under the panel's widgets stands, in a window
    // laid out as a geometry says.
    FontEngineObj::Rule StatusSpot(double below, int sizePerScale) const;
    // The panel's arrows are released with every mouse release at a table; nothing shown
    // changes.
    void ReleaseMouseDown() {}

    void OnBetButtonClick(kit::MouseEvent& e);
    void OnBetButtonMouseOver(kit::MouseEvent& e);
    void OnBetButtonMouseOut(kit::MouseEvent& e);

    // "$" and the amount with two decimals, no separators: the label, the offer and the
    // award all write money so.
    static std::string MoneyText(std::int64_t cents);

private:
    MoneyContext& ctx_;
    const User* me() const;
    int myTable() const;
    // The coin of that bet and the agreed bet's label, at the current scale.
    void DrawTableBet(std::int32_t bet);
    std::int32_t drawnBet = 0;  // the bet whose coin is shown
    // The Bet button and the level hint under it, at the current scale; the scale it was made at.
    void MakeBetButton();
    // The "$0" label the panel shows before a bet is drawn, at the scale in force.
    void DrawIdleLabel();
    void MakeLevelRequired();
    void RescaleBetButton();
    double builtScale = 0;
    // The scale the "$0" label shown before a bet is drawn was made at.
    double idleLabelScale = 0;
    bool levelOk() const;
    // The panel's height without its two status lines, which stand below everything else:
    // a line still fading must not push the next one further down.
    double HeightAboveStatus() const;
};

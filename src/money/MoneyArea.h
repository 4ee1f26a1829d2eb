#pragma once
// MoneyArea: the money area's own object for the whole run. It owns the money widgets that lie
// on the shared controller's layer (the bet offer, the flying award and its sparkle layer) and
// answers what the table screen tells and asks money (app registers them as the table screen's
// TableMoneyNeeds): the bet panel, the bet tab and the store the table screen holds are made,
// stepped and laid out here as the table screen's events come.
//
// The shared controller names the three widgets and keeps its operations on them; each of
// those forwards here with its own layer. What money starts itself (an offer from the server,
// the pay-out from the bet tab) goes on the layer the context's needs name, and on none before
// that layer is made.
#include "table/TableMoneyNeeds.h"

#include <memory>
#include <string>

class CAvatarChanger;
class CBet;
class CBetAward;
class CBetCtrl;
class CProposeBetDlg;
class CStarCtrl;
struct MoneyContext;
namespace kit {
class Sprite;
class Stage;
} // namespace kit

class MoneyArea {
public:
    using Shelf = TableMoneyNeeds::Shelf;
    using Item = TableMoneyNeeds::Item;

    // Enters the context (`area`) while it lives.
    explicit MoneyArea(MoneyContext& ctx);
    ~MoneyArea();
    MoneyArea(const MoneyArea&) = delete;
    MoneyArea& operator=(const MoneyArea&) = delete;

    // ---- on the shared controller's layer --------------------------------------------------------
    // The opponent's bet offer under the bet tab, replacing an open one.
    void CreateProposeBetDlg(kit::Sprite& layer, const std::string& name, int bet);
    void CreateProposeBetDlg(const std::string& name, int bet);
    void DestroyProposeBetDlg();
    // The coin animation of a bet paid out, from (fromX, fromY) to (toX, toY) on the table
    // screen: a running one is ended first.
    void CreateBetAward(kit::Sprite& layer, int bet, int fromX, int fromY, int toX, int toY);
    void DestroyBetAward();
    // The award's last frame: lets go of it when it is the one held; false when it is not (the
    // award then ends itself).
    bool EndBetAward(const CBetAward& award);
    // The bet's sparkle layer: a fresh, empty CStarCtrl (the earlier one cleared first); no
    // screen of the game spawns stars in it.
    void CreateBetStars(kit::Sprite& layer);
    void DestroyBetStars();
    // A layer that goes lets go of what lies on it.
    void ReleaseLayer(const kit::Sprite& layer);

    // ---- the login ---------------------------------------------------------------------------------
    // The login restored the cue and the cloth the player plays with: the store's two pages show
    // them as the stored choice.
    void ShowLoggedInPlayer();

    std::shared_ptr<CProposeBetDlg> proposeBetDlg;  // the open bet offer, or null
    std::shared_ptr<CBetAward> betAward;            // the running award, or null
    std::shared_ptr<CStarCtrl> betStars;            // the sparkle layer, or null

    // ---- the table screen's events -------------------------------------------------------------------
    // The bet tab, then the store, become the screen's children.
    void TableScreenMade(CGameCtrl& screen);
    // The store's step, then the bet tab's.
    void TableScreenFrame();
    // The bet tab goes to the table view's top, right of the set-up button, and is laid out
    // again; then the store's tab keeps clear of the bet button, in the room before the
    // potted-ball board.
    void TableScreenLaidOut(const TableScreenLayout& layout);
    // The bet panel is reset for the table joined: a watcher cannot bet.
    void LocalTableSettled(int table);
    // Every dialog of money's at the table closes: the bet offer, the bet amount dialog and an
    // open store (the connection to the server was lost: nothing they would send reaches it).
    void CloseTableDialogs();

    // ---- what the table screen tells and asks money ------------------------------------------------
    void UpdateBet(int table, int bet, int seat);
    void ResetBet(int table, int bet);
    void BettingOpen(bool open);
    void MatchStarted();
    // The pot flies from the bet tab.
    void MatchOver(int bet, int toX, int toY);
    bool ShopShown() const;
    void ProposeBet(int table, int amount, int seat);
    void ShowBetStatus(const std::string& text, int size);
    Item ShopItem(Shelf shelf, int item) const;
    void ItemChosen(Shelf shelf, int item);

    // ---- the lobby's avatar picker ----------------------------------------------------------------
    // The picker for the lobby just built, hidden on the stage itself so that it lies above
    // every screen; the lobby keeps it (its `avatarChanger`).
    std::shared_ptr<CAvatarChanger> MakeAvatarPicker(kit::Stage& stage);

private:
    CBetCtrl* betTab() const;
    CBet* betPanel() const;
    // Where the table screen lies on that layer: a window wider than the game's shape moves it
    // right.
    double tableScreenX(const kit::Sprite& layer) const;

    MoneyContext& ctx_;
};

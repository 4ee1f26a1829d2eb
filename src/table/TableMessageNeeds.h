#pragma once
// TableMessageNeeds: what the protocol's table and play messages ask of the program above the
// table screen: the screen switch and the shared controller's dialogs when the local player
// joins, the lobby's game search, the bet panel and the shop's changers. app answers them
// (ProgramHooks); a test stands in to see what a message did. What the table screen answers
// itself goes through TableScreenHooks; the chat line and the lobby's panels through the
// table screen's context.
#include <string>

class TableMessageNeeds {
public:
    virtual ~TableMessageNeeds() = default;

    // -- the local player's own join -------------------------------------------------------------
    // Brings the table screen to the front.
    virtual void CreateGameShell() = 0;
    virtual void DestroyJoinTableDlg() = 0;
    virtual void DestroyNoticeDlg() = 0;
    virtual void DestroyProposeBetDlg() = 0;
    // The level badge below the table view.
    virtual void LevelInit() = 0;

    // -- the lobby's game search -----------------------------------------------------------------
    virtual void StopSearch() = 0;

    // -- bets (CBet) -----------------------------------------------------------------------------
    virtual void ProposeBet(int table, int amount, int seat) = 0;
    virtual void UpdateBet(int table, int amount, int seat) = 0;
    virtual void UpdateStatusInfo(const std::string& text, int size) = 0;
    virtual void UpdateStatusInfoSub(const std::string& text, int size) = 0;

    // -- the shop's changers ---------------------------------------------------------------------
    enum class Shelf { Cue, Cloth };
    // The name and list price (cents) of a cue or cloth; "" and 0 outside its list.
    virtual std::string ItemName(Shelf shelf, int item) = 0;
    virtual int ItemPrice(Shelf shelf, int item) = 0;
    // The changer's selected index (its buy button hidden).
    virtual void SelectItem(Shelf shelf, int item) = 0;
};

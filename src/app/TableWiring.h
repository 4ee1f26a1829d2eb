#pragma once
// TableWiring: what the table screen asks of the other areas (one interface per area asked:
// TableProgramNeeds, TableChatNeeds, TableMoneyNeeds, TableSessionNeeds), answered by the
// program's own objects: the shared controller, the chat, the money widgets, the session and
// the program's screen switches (the lobby answers its own, LobbyForTable). Each answer looks its object up at
// the moment of use, so it finds what is made later (or replaced by a test) and does nothing
// while it is missing.
#include "table/TableChatNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableSessionNeeds.h"

class TableWiring final : public TableProgramNeeds,
                          public TableChatNeeds,
                          public TableMoneyNeeds,
                          public TableSessionNeeds {
public:
    // TableProgramNeeds
    void DestroyRankingsDlg() override;
    void DestroyProposeBetDlg() override;
    void DestroyInviteBonusDlg() override;
    void CreateRakeItInDlg(int invitesSent, int type) override;
    void RakeItInDlgResize() override;
    void DestroyListProfileDisp() override;
    void ResizeSharedDialogs() override;
    void JoinLobby() override;
    void RemoveLobbyCtrl() override;
    void UpdateScale() override;
    void InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                        bool fullScreen, double s, double scaleX, double scaleY) override;

    // TableChatNeeds
    void Message(const std::string& text, const std::string& colour) override;
    void MessageStyled(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                       int fontSize) override;
    std::optional<std::string> GetJoinStr(const std::string& name, int table, int previousTable) const override;
    void UpdateChatScrollBar() override;
    void UpdateChildChatInLobby(bool inLobby) override;
    void OpenChat(kit::Stage* stage) override;
    void PlaceChatOnTable(double tableViewHeight) override;
    void PlaceChatInLobby() override;
    void SetOverlayChatMode(bool overlay) override;

    // TableMoneyNeeds
    void BetSetStatus(bool status) override;
    void BetAddEventListeners() override;
    void BetRemoveEventListeners() override;
    void ResetBet(int table, int bet) override;
    void BetInit(int bet) override;
    void UpdateBet(int table, int bet, int seat) override;
    void UpdateMatchBet() override;
    void CreateBetAwardFromBetTab(int bet, int toX, int toY) override;
    void MakeBetAndShop(CGameCtrl& game) override;
    void ProcessTableWidgets() override;
    void ResizeBet() override;
    void PlaceBetOnTable() override;
    void ResizeShop(double width, double roomEnd) override;
    bool ShopShown() const override;

    // TableSessionNeeds
    bool AdminMode() const override;
};

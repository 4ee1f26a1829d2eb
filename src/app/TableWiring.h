#pragma once
// TableWiring: what the table screen asks of the other areas (one interface per area asked:
// TableProgramNeeds, TableSessionNeeds), answered by the program's own objects: the shared
// controller, the session and the program's screen switches (the chat, money and the lobby
// answer the table screen themselves: ChatArea, MoneyArea, LobbyForTable). Each answer looks
// its object up at the moment of use, so it finds what is made later (or replaced by a test)
// and does nothing while it is missing.
#include "table/TableProgramNeeds.h"
#include "table/TableSessionNeeds.h"

class TableWiring final : public TableProgramNeeds,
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

    // TableSessionNeeds
    bool AdminMode() const override;
};

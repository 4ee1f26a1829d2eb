#pragma once
// TableWiring: what the table screen asks of the other areas (one interface per area asked:
// TableProgramNeeds, TableLobbyNeeds, TableSessionNeeds), answered by the program's own
// objects: the shared controller, the lobby, the session and the program's screen switches
// (the chat and money answer the table screen themselves: ChatArea, MoneyArea). Each answer looks its object up at
// the moment of use, so it finds what is made later (or replaced by a test) and does nothing
// while it is missing.
#include "table/TableLobbyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableSessionNeeds.h"

class TableWiring final : public TableProgramNeeds,
                          public TableLobbyNeeds,
                          public TableSessionNeeds {
public:
    // TableProgramNeeds
    int MyTableIdx() const override;
    void UpdateMyTableIdx(int table) override;
    bool CueBallGrab() const override;
    void SetCueBallGrab(bool held) override;
    const HueColorMatrixFilter* clothFilter() const override;
    const kit::ColorTransform* clothColorTransform() const override;
    bool AutoSize() const override;
    const CUtils& SineTable() const override;
    CScreenDisplay* screenDisplay() const override;
    bool FrameRateShown() const override;
    void ShowFPS(bool show) override;
    void SetClothType(int clothIdx, bool apply) override;
    std::string VCashFormat(long long cents) const override;
    const CProfile* profileData() const override;
    void CreateExitTableDlg() override;
    void CreateNoticeDlg(const std::string& text, int type) override;
    void CreateNoticeDlg(const std::string& text, int type, double x, double y) override;
    void CreateJoinTableDlg(int table, int seat, const std::string& text, int joinType) override;
    void DestroyNoticeDlg() override;
    void DestroyJoinTableDlg() override;
    void DestroyExitTableDlg() override;
    void CreateHelpDlg(bool force) override;
    void DestroyHelpDlg() override;
    void DestroyRankingsDlg() override;
    void DestroyProposeBetDlg() override;
    void DestroyInviteBonusDlg() override;
    void CreateRakeItInDlg(int invitesSent, int type) override;
    void RakeItInDlgResize() override;
    void DestroyListProfileDisp() override;
    kit::Sprite* sharedCtrl() const override;
    kit::FPS* frameRate() const override;
    void SharedResize() override;
    void ResizeSharedDialogs() override;
    void JoinLobby() override;
    void RemoveLobbyCtrl() override;
    void UpdateScale() override;
    void InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                        bool fullScreen, double s, double scaleX, double scaleY) override;
    bool PlatformFullScreen() const override;

    // TableLobbyNeeds
    void UpdatePlayerListTable(const std::string& uid, int table) override;
    void UpdateRating(const std::string& uid) override;
    std::optional<ListPlace> PlayerListPlace() const override;
    void PlayerListInit(int rows, double width, double height, std::optional<double> y) override;
    void ShowPlayerList(bool show) override;
    void ShowPlayerListTab(bool show) override;
    void PlacePlayerListTab() override;
    void PlacePlayerListOnTable(double gameX, double gameY) override;
    void UpdateListProfileDispStats() override;
    void UpdateProfileStats() override;
    void UpdateVCash() override;
    void RemovePlayerListTable() override;
    bool PlayerListMouseOver() const override;
    void StartSearch() override;
    void StopSearch() override;
    void LobbyJoinLobby() override;
    void ExitLobby() override;
    void RefreshTableList() override;
    void UpdateTableList(int table, const std::optional<std::string>& seat1,
                         const std::optional<std::string>& seat2) override;
    kit::DisplayObject* LobbyBoardTitle() const override;
    void MakeLevel(CGameCtrl& game) override;
    void MakeGamesRemaining(CGameCtrl& game) override;
    void PlaceGamesRemaining() override;
    const kit::DisplayObject* LevelBar() const override;
    void PlaceLevelOnTable(double tableViewWidth, double tableViewHeight) override;

    // TableSessionNeeds
    bool AdminMode() const override;
};

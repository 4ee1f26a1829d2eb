#pragma once
// TableProgramNeeds: what the table screen asks of the program itself: the other areas' dialogs
// on the shared controller, and the program's screens. app implements it; the table screen
// reaches it through its TableContext (`program`). Each operation keeps the name the program
// gives it; each does nothing when what it reaches is not there (yet), as the table screen has
// always checked. What the table screen reads and sets of the shared controller itself is its
// SharedView, and its own dialogs are its TableDialogs, both in the context.

class TableProgramNeeds {
public:
    virtual ~TableProgramNeeds() = default;

    // ---- the other areas' dialogs on the shared controller -------------------------------------
    virtual void DestroyRankingsDlg() = 0;
    virtual void DestroyProposeBetDlg() = 0;
    virtual void DestroyInviteBonusDlg() = 0;
    virtual void CreateRakeItInDlg(int invitesSent, int type) = 0;
    virtual void RakeItInDlgResize() = 0;
    virtual void DestroyListProfileDisp() = 0;
    // The invitation pop-up and the game search panel follow the window.
    virtual void ResizeSharedDialogs() = 0;

    // ---- the program's screens --------------------------------------------------------------------
    // The program's own screen switches: back to the lobby, and the lobby's controller taken
    // away once the table screen is shown.
    virtual void JoinLobby() = 0;
    virtual void RemoveLobbyCtrl() = 0;
    // The window's scales follow the stage's size.
    virtual void UpdateScale() = 0;
    virtual void InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                                bool fullScreen, double s, double scaleX, double scaleY) = 0;
};

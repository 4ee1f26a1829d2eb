#pragma once
// TableProgramNeeds: what the table screen asks of the program itself: the shared controller's
// state, its dialogs and its layout, and the program's screens. app implements it; the table
// screen reaches it through its TableContext (`program`). Each operation keeps the name the
// program gives it; each does nothing when what it reaches is not there (yet), as the table
// screen has always checked.
#include <string>

class CUtils;
class CProfile;
class CScreenDisplay;
class HueColorMatrixFilter;
namespace kit {
struct ColorTransform;
class FPS;
class Sprite;
}

class TableProgramNeeds {
public:
    virtual ~TableProgramNeeds() = default;

    // ---- the shared controller's state --------------------------------------------------------
    // The table the local player sits or watches at; -1 in the lobby (and before start-up).
    virtual int MyTableIdx() const = 0;
    virtual void UpdateMyTableIdx(int table) = 0;
    // The player holds the cue ball in hand with the mouse.
    virtual bool CueBallGrab() const = 0;
    virtual void SetCueBallGrab(bool held) = 0;
    // The cloth's tint the shared controller keeps; null before it exists.
    virtual const HueColorMatrixFilter* clothFilter() const = 0;
    virtual const kit::ColorTransform* clothColorTransform() const = 0;
    // Whether the window sizes the game to itself.
    virtual bool AutoSize() const = 0;
    // The program's whole-degree sine table (one for the run).
    virtual const CUtils& SineTable() const = 0;
    // The shared controller's screen display; null before it is made.
    virtual CScreenDisplay* screenDisplay() const = 0;
    // The frame-rate counter is on the stage.
    virtual bool FrameRateShown() const = 0;
    virtual void ShowFPS(bool show) = 0;
    virtual void SetClothType(int clothIdx, bool apply) = 0;
    virtual std::string VCashFormat(long long cents) const = 0;
    // The profile shown in the shared controller's profile panels; null before it exists.
    virtual const CProfile* profileData() const = 0;

    // ---- the shared controller's dialogs ------------------------------------------------------------
    virtual void CreateExitTableDlg() = 0;
    virtual void CreateNoticeDlg(const std::string& text, int type) = 0;
    // The same with its top left at x, y of the shared controller's space (-1, -1: the default
    // place).
    virtual void CreateNoticeDlg(const std::string& text, int type, double x, double y) = 0;
    // The question before a join (joinType 0) or a sit (1); its Yes sends the request unasked.
    virtual void CreateJoinTableDlg(int table, int seat, const std::string& text, int joinType) = 0;
    virtual void DestroyNoticeDlg() = 0;
    virtual void DestroyJoinTableDlg() = 0;
    virtual void DestroyExitTableDlg() = 0;
    virtual void CreateHelpDlg(bool force) = 0;
    virtual void DestroyHelpDlg() = 0;
    virtual void DestroyRankingsDlg() = 0;
    virtual void DestroyProposeBetDlg() = 0;
    virtual void DestroyInviteBonusDlg() = 0;
    virtual void CreateRakeItInDlg(int invitesSent, int type) = 0;
    virtual void RakeItInDlgResize() = 0;
    virtual void DestroyListProfileDisp() = 0;

    // ---- the shared controller's layout (the screen display lays the table screen out) ----------------
    // The shared controller as a display object (its own place and coordinates); null before it is made.
    virtual kit::Sprite* sharedCtrl() const = 0;
    // The frame-rate counter; null while it is not made.
    virtual kit::FPS* frameRate() const = 0;
    // The shared controller's own Resize (the sit question and its other table widgets).
    virtual void SharedResize() = 0;
    // The help and invitation pop-ups and the game search panel follow the window.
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
    // The program runs on the platform whose full-screen switch is its own.
    virtual bool PlatformFullScreen() const = 0;
};

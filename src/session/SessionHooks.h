#pragma once
// SessionHooks: what the login's handlers ask of the rest of the program: the social-network
// login's steps and the settings and panels a login restores (the local player, the chat
// history and the table screen they read from the login area's context). The login's own steps are answered here, through the session the
// program hands (Session); app implements the rest (ProgramHooks); tests script what they watch.
#include <string>

class CSession;
struct DisplaySettings;

class SessionHooks {
public:
    virtual ~SessionHooks() = default;

    // -- the social-network login (CSession, CFacebook) -----------------------------------
    // The login's session; none before the shared controller made it.
    virtual CSession* Session() = 0;
    // The server wants the social network's access token for this user index.
    virtual void LoginGetAccessToken(int userIdx);
    // The token the server sent back, to finish the login with.
    virtual void JoinWithFacebook(const std::string& token, bool flag);
    // A refused login of a member that cannot be served here puts the title page back; true
    // when it did.
    virtual bool LoginRefused(const std::string& reason);

    // -- the local player ----------------------------------------------------------------------
    // The display options the login restores become the program's (with the PC's controls).
    virtual void SetDisplaySettings(const DisplaySettings& display) = 0;
    // The table set-up dialog's four controls (asked only once the table screen is made).
    virtual void ResetSetupDialog(int detail, int shadow, int antiAlias, bool textures) = 0;
    // The lobby's name, kept for the lines that name it.
    virtual void SetMyLobbyName(const std::string& name) = 0;

    // -- what a login restores outside the protocol ------------------------------------------
    // The chat colour picker (24-bit RGB).
    virtual void UpdateChatColour(int colour) = 0;
    // The lobby's daily run-outs board heading.
    virtual void UpdateLobbyName(const std::string& name) = 0;
    virtual void CreateRakeItInDlg(int invitesSent, int type) = 0;
    // The table-screen controller's list of players (CGameCtrl.AddPlayer).
    virtual void AddPlayer(const std::string& uid) = 0;
    // The player list's row of a user (CPlayerList.Add).
    virtual void PlayerListAdd(const std::string& uid, int idx, const std::string& name, int rating, int vcash,
                               int level, const std::string& sex, int tableIdx) = 0;
    virtual void UpdateImageUrl(const std::string& uid, const std::string& url, const std::string& squareUrl) = 0;
    // The lobby's profile card, laid out before the login: its search and practice buttons
    // and the player's record, once there is one to show.
    virtual void ShowProfilePanel(const std::string& uid) = 0;
    // The shop's cue and cloth changers take the record's choices.
    virtual void SetDefaultCue(int cue) = 0;
    virtual void SetDefaultCloth(int cloth) = 0;
    // The table screen's remaining-games panel.
    virtual void UpdateVCash() = 0;
    virtual void UpdateFriendsStats() = 0;
    // The lobby after a login: every table's row, and the search and practice buttons.
    virtual void UpdateAllTables() = 0;
    virtual void ShowGameSearch(bool show) = 0;
    virtual void ShowPractice(bool show) = 0;

    // -- the chat log ----------------------------------------------------------------------------
    // The chat log's line of a user's arrival (CChatLog.GetLoginStr).
    virtual std::string GetLoginStr(const std::string& name) = 0;
};

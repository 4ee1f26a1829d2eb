#pragma once
// TableProgramNeeds: what the table screen asks of the program itself (its screens and the
// window's scales) and what it tells the program happened to it, for the pop-ups other areas
// keep on the shared layer. app implements it; the table screen reaches it through its
// TableContext (`program`). The table screen names its moments, never another area's widget:
// each pop-up's owner decides what the moment means for it. Each does nothing where what it
// reaches is not there (yet). The table screen's own dialogs are its TableDialogs, in the context.

class TableProgramNeeds {
public:
    virtual ~TableProgramNeeds() = default;

    // ---- the program's screens --------------------------------------------------------------------
    // The program's own screen switches: back to the lobby, and the lobby's controller taken
    // away once the table screen is shown.
    virtual void JoinLobby() = 0;
    virtual void RemoveLobbyCtrl() = 0;
    // The window's scales follow the stage's size.
    virtual void UpdateScale() = 0;
    virtual void InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                                bool fullScreen, double s, double scaleX, double scaleY) = 0;

    // ---- what happened to the table screen --------------------------------------------------------
    // The local player's own join arrived: the table screen goes on the stage below the shared
    // layer (shown once its view is ready), before the join is applied.
    virtual void TableScreenOpening() = 0;
    // The local player's join to a table was applied, with the play controller there.
    virtual void TableScreenEntered() = 0;
    // A game (a rack included) or a practice starts at the local player's table.
    virtual void LocalPlayStarting() = 0;
    // A match the local player sat in at his table ended; invitesSent is his count of invites.
    virtual void LocalMatchEnded(int invitesSent) = 0;
    // The screen in front (the table's or the lobby's) was laid out again for the window.
    virtual void ScreenLaidOut() = 0;
    // The player list went back to its small place on the table screen.
    virtual void PlayerListShrunk() = 0;
};

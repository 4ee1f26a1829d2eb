#pragma once
// CGameSerach: the quick-match search (CCommonCtrl::gameSearch): a small dark box with an
// animated "Searching for Game" text and a close cross, shown while the client asks the server
// to find the player an opponent. One for the run, made by the shared controller.
//
// While a search runs (the local user's searchGameStatus is 1) a 500 ms timer animates the
// text; on every fourth tick a cycle completes: the first completed cycle of a search tells
// the server the player searches, and every third cycle asks it to find a game. The server
// pairs two searchers and seats them at one table; the client only follows the table join and
// sit messages that come. The search ends on the cross, when the player's table fills, when
// he stands up or leaves a table; every end sends status 0.
//
// A search asked for before the login is accepted (no local user record yet) does nothing.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/Timer.h"

#include <memory>
#include <optional>

class FontEngine;
struct LobbyContext;

class CGameSerach : public kit::Sprite {
public:
    explicit CGameSerach(LobbyContext& context);
    ~CGameSerach() override;

    LobbyContext& context;

    void StartSearch();
    void StopSearch();
    // Places the box for the lobby (top right) or for a table (top left) at the window's
    // scale, and hides it when the player changes screen.
    void JoinLobby(bool lobby);
    // The box drawn again at the window's scale and placed for the screen the player is on;
    // whether it shows stays as it is.
    void Resize();
    void Process();
    void OnOneSecondTimer(kit::TimerEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnAddedToStage(kit::Event& e);

    // The texts of the four animation steps.
    static const char* SearchText(int cycle);

    std::shared_ptr<kit::Timer> OneSecondTimer;
    std::shared_ptr<FontEngine> SearchInfoText;
    int searchcycle = 0;
    int checkServer = 0;
    int foundGameDelay = 0;
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> cross_bmp, cross_mo_bmp;
    double m_width = 0;

private:
    void CrossListeners(bool on);
    // The box, the cross's size and the text's place at the window's scale.
    void Draw();
    void Place(bool lobby);
    std::optional<bool> placedForLobby_;  // the screen the box was last placed for
};

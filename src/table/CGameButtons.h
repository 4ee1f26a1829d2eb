#pragma once
// CGameButtons: the column of four picture buttons over the table while a seated player waits
// for a game: start, practice, how to play and find match, with the hint "Both players must be
// seated" above start.
//
// The play controller's view (TableViewCtrl) makes it with CreateButtonsDlg, steps it every
// frame (Process) and takes it away with DestroyButtonsDlg, which the panel asks for itself
// once it has faded out. The table-screen controller, the table registry and the quick-match
// search call UpdateButtons when seats, starts or the search change.
//
// A button is enabled at alpha 1 and disabled below it; a disabled practice button also takes
// no pointer, the others stay pointer-active so that their handlers can answer the disabled
// state (start shows the hint).
//
// The table-screen controller places it again (Place) when an open store's pages change, and
// while the balls rest whenever the screen it is placed on has changed.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>

struct TableContext;

class CGameButtons : public kit::Sprite {
    TableContext& ctx_;

public:
    explicit CGameButtons(TableContext& ctx);

    // Which buttons are enabled and whether the panel is wanted, from the local player's seat,
    // the table's starts and seats and the search; nothing in the lobby or before the local
    // record exists.
    void UpdateButtons();
    // false dims find match; true lights it only while no search runs (status exactly 0).
    void ShowGameSearch(bool bShow);
    // The frame step: the panel's fade and the hint's.
    void Process();
    // Lays the buttons out at the current scale and centres the panel over the table (Place).
    void Resize();
    // Centred over the table near its top; where an open store's pages lie there, beside
    // them, nearest first, in the same rows: the store is what the player just opened, and
    // its pages hang from its tab, so the column makes way and keeps every button usable.
    // Making way, it lands on no ball where it has room: in its rows, else just below the
    // corner widget that takes its room beside the pages; with no such place, beside the pages
    // whatever lies there. The table screen calls it at every layout, and in a frame the balls
    // rest once what it is placed from has changed.
    void Place();
    void DestroyEventListeners();

    void OnGameStartMouseOver(kit::MouseEvent& e);
    void OnGameStartMouseOut(kit::MouseEvent& e);
    void OnGameStartClick(kit::MouseEvent& e);
    void OnGamePracticeMouseOver(kit::MouseEvent& e);
    void OnGamePracticeMouseOut(kit::MouseEvent& e);
    void OnGamePracticeClick(kit::MouseEvent& e);
    void OnGameHowtoplayMouseOver(kit::MouseEvent& e);
    void OnGameHowtoplayMouseOut(kit::MouseEvent& e);
    void OnGameHowtoplayClick(kit::MouseEvent& e);
    void OnGameSearchMouseOver(kit::MouseEvent& e);
    void OnGameSearchMouseOut(kit::MouseEvent& e);
    void OnGameSearchClick(kit::MouseEvent& e);

    std::shared_ptr<kit::Sprite> gameStart_spr, gamePractice_spr, gameHowtoplay_spr, gameSearch_spr;
    std::shared_ptr<kit::Bitmap> gameStart_bmp, gameStart_mo_bmp, gamePractice_bmp, gamePractice_mo_bmp;
    std::shared_ptr<kit::Bitmap> gameHowtoplay_bmp, gameHowtoplay_mo_bmp, gameSearch_bmp, gameSearch_mo_bmp;
    // The hint bubble over start: light text on a dark translucent rounded box.
    std::shared_ptr<kit::Sprite> gameStartHelperMsg;
    std::shared_ptr<kit::TextField> gameStartHelperText;
    bool bGameStartHelperMsg = false;  // the hint is wanted: it fades in, else out
    int m_width = 0;                   // the start button's whole width: the panel's, for centring
    bool bOn = true;                   // the panel is wanted: it fades in, else out and goes
    int updates = 0;                   // UpdateButtons calls so far

    static constexpr const char* kHint = "Both players must be seated";

private:
    // Draws the start hint at the widgets' scale in force.
    void DrawHint();
    double hintScale_ = 0;
    static bool Enabled(const kit::Sprite& button) { return button.alpha() >= 1; }
    void SetPractice(bool enabled);
    // Adds (or removes) the mouse over, mouse out and click listeners of the four buttons.
    void Listeners(bool on);
};

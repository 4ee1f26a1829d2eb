#pragma once
// CTableSetup: the table set-up panel, one for the run, made hidden by the table-screen
// controller (CGameCtrl::tableSetupDlg) on the shared controller's layer, opened from the
// table's options button and hidden by its close cross, its OK and the game's start.
//
// Nine rows: six display options every player may change (ball textures, smoothing, graphics
// detail, frame rate, power bar side, shadow mode) and three table options (call shots,
// race-to, game type) that only the table's host may change, before the game starts. The
// frame-rate and power-bar boxes act at once and are never sent. OK applies the display
// options to the 3D view and sends them packed (the set-up message); it sends the table
// options (the table-details message) only when they changed, the sender is the host and the
// game has not started. The table's record is left alone: the host's client, like every
// other, takes the new options from the server's echo, so a set-up the server refuses leaves
// everyone on the old game. Meanwhile the panel keeps showing the choice.
//
// Display names: the panel "tableSetupDlg"; its widgets by their member names
// ("gametypeNumBox", "racetoNumBox", "callShotsCheckBox", ..., "okBtn", "cross"), each number
// box's arrows "arrowL" and "arrowR".
#include "base/DisplaySettings.h"
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CCheckBox;
class CNumBox;
class FontEngine;

struct TableContext;

class CTableSetup : public kit::Sprite {
    TableContext& ctx_;

public:
    explicit CTableSetup(TableContext& ctx);

    std::shared_ptr<kit::Sprite> surface;
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> dialogCross_bmp, dialogCrossInactive_bmp;
    std::shared_ptr<kit::Sprite> okBtn;
    std::shared_ptr<kit::Bitmap> dialogokBtn_bmp, dialogokBtnInactive_bmp;
    std::shared_ptr<CCheckBox> showframerateCheckBox;
    std::shared_ptr<FontEngine> showframerateText;
    std::shared_ptr<CCheckBox> texturesCheckBox;
    std::shared_ptr<FontEngine> texturesText;
    std::shared_ptr<CCheckBox> antialiasCheckBox;
    std::shared_ptr<FontEngine> antialiasText;
    std::shared_ptr<CNumBox> graphicsDetailNumBox;
    std::shared_ptr<FontEngine> graphicsDetailText;
    std::shared_ptr<CCheckBox> callShotsCheckBox;
    std::shared_ptr<FontEngine> callShotsText;
    std::shared_ptr<CNumBox> racetoNumBox;
    std::shared_ptr<FontEngine> racetoText;
    std::shared_ptr<CNumBox> gametypeNumBox;
    std::shared_ptr<FontEngine> gametypeText;
    std::shared_ptr<FontEngine> gametypeSubText;  // the chosen game's name
    std::shared_ptr<CCheckBox> powerbarLeft;
    std::shared_ptr<FontEngine> powerbarLeftText;
    std::shared_ptr<CNumBox> shadowModeNumBox;
    std::shared_ptr<FontEngine> shadowModeText;
    int m_fontSize = 0;
    int m_textToBoxWidth = 0;
    int m_textHeightGap = 0;
    double m_gameTypeYPos = 0;  // the y of the box's own value, to the fraction
    static inline const std::array<std::string, 4> gameTypesArr{"8-Ball", "9-Ball", "6-Ball", "15-Ball"};
    bool bActive = false;  // the table-option rows take input (the last SetActive)
    double builtScale = 0;  // the game scale the panel was built at

    // Shows what another panel shows (every widget's state, the rows lit and live, the
    // listeners on or off), so a panel built again at a new scale replaces it unnoticed.
    void TakeStateOf(CTableSetup& old);

    // Loads the display options in force and the local player's table options.
    void Refresh();
    // Sets the three table options shown (and the called-pocket markers to match).
    void Reset(bool callShots, std::int32_t raceTo, std::int32_t gameType);
    // The four stored display widgets, as the login result restores them.
    void ResetDisplay(int detail, int shadow, bool antiAlias, bool textures);
    // true: the table-option rows take input (the host before the start); false: dimmed.
    void SetActive(bool active);
    // The six display widgets' listeners.
    void AddEventListeners();
    void RemoveEventListeners();

    // The display options as the four stored widgets show them.
    DisplaySettings Displayed() const;

    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    void OnOkMouseOver(kit::MouseEvent& e);
    void OnOkMouseOut(kit::MouseEvent& e);
    void OnOkClick(kit::MouseEvent& e);
    void onGameTypeChange(kit::MouseEvent& e);
    void onShowFrameRateChange(kit::MouseEvent& e);
    void onPowerBarLeftChange(kit::MouseEvent& e);

private:
    // The chosen game's name, centred under the game-type box.
    void placeGameName();
    // The call-shots row lit and clickable, or dimmed and inert.
    void setCallShotsRow(bool on);
    // Sends the table options when the sender may change them and they differ from the table's.
    void sendTableOptions();
};

#pragma once
// DrawTable: the 2D layer of the table screen, made once by the table view's first set-up and
// kept as TableViewCtrl::drawTable (everyone else reaches it through the table screen).
//
// It shows the composed table picture (frame under the tinted cloth), the two "Sit" buttons,
// the seat names and racks texts, the bouncing turn arrows, the pointer and hand over the cue
// ball, the ball-in-hand region, the potted-ball board of the game, the chalk marks, the
// call-pocket control, and three small buttons: exit cross, chat bubble and options cog.
//
// Who calls it: the screen display (Resize), the shared controller (SetTableColour, and the
// ball-in-hand area read from table_spr, _tableWidth and _tableHeight), the table registry and
// the table-screen controller (UpdateTableButtons, UpdateTableNames, RemoveTableNames,
// UpdateRacksInfo, SetDrawBallStats, UpdateStatsTimerReset, ToggleBallInHand, BallInHandOff),
// the rules (ToggleBallInHand, BallInHandOff, callShotsCtrl), the aiming and the protocol
// (ShowBallIHandRegion), and the table screen's sit question (sit1PButton, sit2PButton).
//
// Its animations count ticks of its own 20 ms timer, started when the layer first reaches
// the stage. Every read of the game's state goes through a guard: a missing controller, an
// out-of-range table or seat and an absent name leave the layer as it is.
//
// Sections of DrawTable.cpp: construction · table picture · layout (Resize) · boards · timer
// tick · seats and names · racks and turn arrows · ball in hand · table buttons.
#include "base/BallFlags.h"
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/Timer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CBallStatsBoard;
class CButton;
class CCallShots;
class CChalkLines;
class Console;
class BallView;
struct ViewContext;
class Draw15BallStats;
class Draw6BallStats;
class Draw8BallStats;
class Draw9BallStats;
class FontEngine;

class DrawTable : public kit::Sprite, public BallFlags {
public:

    // Base layout: a table picture of 960 by 524 pixels.
    static constexpr double TABLE_PICTURE_WIDTH = 960;
    static constexpr double TABLE_PICTURE_HEIGHT = 524;
    // Ticks of the 20 ms timer between two kicks of resting turn arrows.
    static constexpr int ARROW_KICK_TICKS = 180;
    // Ticks the potted-ball board keeps refreshing after a reset.
    static constexpr int STATS_REFRESH_TICKS = 60;
    // The name labels cut longer names to this many characters and "..".
    static constexpr std::size_t MAX_NAME_CHARS = 20;

    // owner: the table view's controller; null makes a layer that only lays itself out (tests of
    // the screen layout).
    explicit DrawTable(ViewContext& ctx, BallView* owner = nullptr);
    // What the program hands the table view.
    ViewContext& ctx;
    ~DrawTable() override;

    // -- fields, in the order the rest of the game knows them ---------------------------------
    std::shared_ptr<kit::Bitmap> imgTurnP1_bmp, imgTurnP2_bmp;  // turn arrows of seat 0 and 1
    bool bBallInHand = false;                                    // never used
    // Holds _tableBmp. The shared controller and the 3D switch read and show/hide it; in the
    // flat view it is attached under everything (see InitTableSpr).
    std::shared_ptr<kit::Sprite> table_spr;
    std::shared_ptr<kit::Bitmap> ballInHandDone_bmp, ballInHandMove_bmp;  // loaded, never shown
    std::shared_ptr<kit::Bitmap> _tableBmp;        // the composed table picture
    std::shared_ptr<kit::Bitmap> _tableCBmp;       // the tinted cloth, 512 by 512
    std::shared_ptr<kit::Bitmap> _tableFrameBmp;   // "img/tableframe1024x512.png"
    std::shared_ptr<kit::Bitmap> _tableClothBlue;  // "img/tablecloth1024x512.png", untinted
    BallView* MyApp = nullptr;
    // The play controller the owner shows, or null.
    Console* sim() const;
    std::shared_ptr<CButton> sit1PButton, sit2PButton;
    std::int32_t tableTextP1_id = -1, tableTextP2_id = -1;  // name slots in TableViewCtrl::GameText
    double turn1P_xpos = 50, turn2P_xpos = 680;
    double counter = 0;  // phase of the pointer wobble
    std::shared_ptr<kit::Sprite> drawBallStats;  // holds the board on show
    std::shared_ptr<Draw8BallStats> draw8BallStats;
    std::shared_ptr<Draw9BallStats> draw9BallStats;
    std::shared_ptr<Draw6BallStats> draw6BallStats;
    std::shared_ptr<Draw15BallStats> draw15BallStats;
    std::int32_t _gameType = 0;
    bool bMouseDown = false;
    std::shared_ptr<kit::Bitmap> breakoffregion_bmp;  // the ball-in-hand region picture
    std::shared_ptr<CChalkLines> chalkLines;
    std::shared_ptr<kit::Bitmap> cross_bmp, cross_mo_bmp;
    std::shared_ptr<kit::Sprite> cross_spr;
    double bounce_ystart = 0, bounce_vy = 0, bounce_y = 0;
    bool bBreakoffregionOn = false;
    // Opaque mask over the break-off strip; never on the display list.
    std::shared_ptr<kit::Bitmap> breakMaskRect;
    std::shared_ptr<FontEngine> racksP1Text, racksP2Text;
    std::shared_ptr<kit::Sprite> imgHandGrab;  // holds HandGrab_bmp
    std::shared_ptr<kit::Sprite> imgArrow;     // holds ArrowCueBall_bmp
    std::int32_t imgArrow_typ = 0;
    std::shared_ptr<kit::Bitmap> ArrowCueBall_bmp, HandGrab_bmp;
    std::shared_ptr<kit::Sprite> speech_spr;
    std::shared_ptr<kit::Bitmap> speech_bmp;
    std::shared_ptr<kit::Sprite> options_spr;
    std::shared_ptr<kit::Bitmap> options_bmp, options_mo_bmp;
    bool bAddedTableSpr = false;  // table_spr is attached to bgSurf
    std::shared_ptr<kit::Timer> timer;
    double _tableWidth = 0, _tableHeight = 0;  // table_spr's size as last measured
    double _namePlayer1Xpos = 175, _namePlayer1Ypos = 383;
    double _namePlayer2Xpos = 480, _namePlayer2Ypos = 383;
    std::int32_t _playerNameFontSize = 16;
    // The aiming's called-pocket overlay: the table view's controller, which builds the aiming
    // widgets, adds it with the layer, above the chalk marks and below the Sit buttons.
    std::shared_ptr<CCallShots> callShotsCtrl;
    std::shared_ptr<kit::Sprite> bgSurf;  // the layer's bottom child
    double crossPressBorder = 30;
    std::int32_t ticker = 0;   // 0 .. ARROW_KICK_TICKS - 1
    double offset = 0;         // wobble of the pointer and hand, -1 .. 0
    bool bProcessArrowExtra = false;
    std::int32_t _updateStatsTimer = STATS_REFRESH_TICKS;

    // -- table picture and layout ---------------------------------------------------------------
    // Composes frame and cloth (tinted by the shared controller's cloth filter and colour
    // transform unless cloth 0) into the 512 by 512 picture shown 960 by 524.
    void SetTableColour(std::int32_t clothType);
    // Attaches table_spr under everything while the 3D view is off (it draws the cloth
    // itself when on), and detaches it when the 3D view is on. Called by the table view's
    // view switch and at construction.
    void InitTableSpr();
    // scale is ignored: the layout follows the screen display's table-view width.
    void Resize(double scale, bool scaled);
    // Shows the board of game type 0 to 3; any other type leaves the holder empty.
    void SetDrawBallStats(std::int32_t gameType);
    void UpdateDrawBallStats();
    void UpdateStatsTimerReset();

    // -- the 20 ms tick --------------------------------------------------------------------
    void OnAddedToStage(kit::Event& e);
    void OnTimer(kit::TimerEvent& e);
    // One tick, as the timer runs it.
    void Process();

    // -- seats, names, racks and turn arrows ------------------------------------------------
    void UpdateTableButtons();
    // The Stand button beside the local player's name, while seated before the start: the same
    // place at every window size, however often the window was resized.
    void PlaceStandButton();
    void OnClickSitP1(kit::MouseEvent& e);
    void OnClickSitP2(kit::MouseEvent& e);
    void UpdateTableNames(std::int32_t tableIdx);
    void RemoveTableNames();
    void UpdateRacksInfo();
    void ProcessTurnArrows();
    // The name a seat's label shows: at most MAX_NAME_CHARS characters (whole UTF-8
    // characters), then "..".
    static std::string ShortName(const std::string& name);

    // -- ball in hand and table buttons -------------------------------------------------------
    // off false gives the local player ball in hand, off true takes it away.
    void ToggleBallInHand(bool flag, bool off);
    void BallInHandOff();
    void ShowBallIHandRegion(bool show);
    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    void OnOptionsMouseOver(kit::MouseEvent& e);
    void OnOptionsMouseOut(kit::MouseEvent& e);
    void OnOptionsClick(kit::MouseEvent& e);
    void OnChatClick(kit::MouseEvent& e);
    // The flat view's table-picture mouse handlers (attached with table_spr).
    void OnTableClick(kit::MouseEvent& e);
    void OnTableMouseDown(kit::MouseEvent& e);
    void OnTableMouseUp(kit::MouseEvent& e);

private:
    void regionFadeTick();
    void turnArrowBounceTick();
    void cueBallPointerTick();
    void placeBallStats();
    // The board of that game type (0 8-ball, 1 9-ball, 2 6-ball, 3 15-ball); none for another.
    std::shared_ptr<CBallStatsBoard> boardOf(std::int32_t gameType) const;
    // Whether the board on show shows the balls as they are now. The refreshes after a rest
    // state go on past their count until it does.
    bool BallStatsShowTheBallsNow() const;
    void placeCross();
    void resetArrows(double k, bool scaled);
    // Both racks texts at their places beside the seats, whole inside the table view and clear
    // of the pockets on the rail.
    void placeRacksTexts();
    // `text` moved along the rail, off any pocket it reaches into: a ball dropping there must
    // show. The rail beside a corner pocket leaves room for it.
    void keepOffPockets(FontEngine& text);
    // Removes a seat's name label (slot -1 afterwards); false when it had none.
    bool destroyNameLabel(std::int32_t& slot);
};

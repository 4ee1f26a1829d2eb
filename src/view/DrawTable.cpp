// DrawTable: construction · table picture · layout (Resize) · boards · timer tick · seats and
// names · racks and turn arrows · ball in hand · table buttons.
#include "view/BallSprite.h"
#include "view/DrawTable.h"
#include "view/BallView.h"
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"

#include "base/NumberText.h"
#include "comms/Users.h"
#include "kit/Assets.h"
#include "kit/BoxIn.h"
#include "kit/BitmapData.h"
#include "kit/BitmapFilter.h"
#include "kit/Errors.h"
#include "kit/Scheduler.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/PocketCtrl.h"
#include "ui/CButton.h"
#include "view/CChalkLines.h"
#include "view/Draw15BallStats.h"
#include "view/Draw6BallStats.h"
#include "view/Draw8BallStats.h"
#include "view/Draw9BallStats.h"
#include "ui/FontEngine.h"
#include "view/HueColorMatrixFilter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The table picture is composed in a 512 by 512 canvas and shown stretched to 960 by 524.
constexpr int kCanvasSide = 512;
// Width of the break mask at a table view 760 wide. Resize multiplies it by the view's share of
// 760: at 1140 the factor is 1.5 and the mask becomes 283 pixels, the fraction cut.
constexpr double kBreakStripWidth = 189;
constexpr double kRegionAlphaStep = 0.02;
constexpr double kRegionAlphaTarget = 0.15;
constexpr std::uint32_t kLabelColour = 0xEEEEFF;
// The racks texts' size at a game scale of 1.
constexpr int kRacksTextSize = 14;

// A picture from the asset folder; a missing one leaves an empty bitmap (nothing drawn) and a
// trace line, so a broken folder never stops the table screen.
std::shared_ptr<kit::BitmapData> picture(const std::string& id) {
    try {
        return kit::Assets::getBitmapData(id);
    } catch (const kit::AssetError&) {
        KIT_TRACE("DrawTable", "picture", "no picture \"" + id + "\"");
        return nullptr;
    }
}

std::shared_ptr<kit::Bitmap> pictureBitmap(const std::string& id, bool smoothing = false) {
    return kit::Bitmap::create(picture(id), "auto", smoothing);
}

// Cuts the fraction toward zero. Converting NaN or an infinity to int is undefined in C++, so
// those give 0; a finite value must already lie within the range of int.
int truncInt(double v) { return std::isfinite(v) ? static_cast<int>(v) : 0; }

// Draws a whole picture into the square canvas. The frame and cloth files are made for the
// 3D background (1024 by 512); drawn unscaled, only their left half would land in the
// canvas and the flat view would show half a table under the balls. A picture already of
// the canvas's size is drawn unscaled.
void drawWhole(kit::BitmapData& canvas, const kit::BitmapData& src) {
    // An empty source is left out before its sides are used as divisors. For a 1024 by 512 picture
    // the factors are 0.5 and 1, so the whole width is squeezed into the canvas.
    if (src.disposed() || src.width() < 1 || src.height() < 1) return;
    const double sx = double(canvas.width()) / src.width(), sy = double(canvas.height()) / src.height();
    if (sx == 1 && sy == 1) canvas.draw(src);
    else canvas.draw(src, kit::Matrix(sx, 0, 0, sy, 0, 0), std::nullopt, std::nullopt, true);
}

// -- reads of the game's state, each safe without the controller it asks --------------------

// The local user's table; -1 without a user record.
// Entry 0 of the user table: the local player; null without the users.
const User* localUser(const ViewContext& ctx) {
    const Users* users = ctx.users();
    return users ? users->slot(0) : nullptr;
}

int localTableIdx(const ViewContext& ctx) {
    const User* u = localUser(ctx);
    return u ? u->tableIdx : -1;
}

// The local user's seat: 0 or 1 seated, anything else watching. A missing record counts as
// seated, as an absent seat does where the pointer is concerned.
int localSeatIdx(const ViewContext& ctx, int absent) {
    // The caller decides what a missing record means: the cue ball pointer passes 0 and treats it
    // as seated, while the buttons and the exit cross pass -1 and treat it as watching.
    const User* u = localUser(ctx);
    return u ? u->seatIdx : absent;
}

bool isPractice(const std::optional<TableSeats>& rec) { return rec && rec->practice == 1; }

// A table without a record counts as not started.
bool gameStarted(const ViewContext& ctx, int table) {
    const std::optional<TableSeats> rec = ctx.needs.tableSeats(table);
    return rec && rec->gameStarted;
}

// The table view's width as the screen display laid it out; the table's own before the display.
double tableViewWidth(const ViewContext& ctx) {
    const ScreenAim* screen = ctx.play.screenAim();
    return screen ? screen->_tableViewWidth : ctx.geometry._tableWidth;
}

kit::Stage* stageOf(const kit::DisplayObject& o) { return o.stage(); }

bool myTurnOrPractice(const ViewContext& ctx) {
    const ViewNeeds::Turns turns = ctx.needs.turnsNow();
    return turns.game || turns.practice;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

Console* DrawTable::sim() const { return MyApp ? MyApp->console() : nullptr; }

// Builds the whole layer at the scale in force. Children added later lie above earlier ones, so
// the order of the addChild calls is the drawing order, with bgSurf and the table at the bottom.
// Many positions set here are for the unscaled layout and are replaced by the first Resize.
DrawTable::DrawTable(ViewContext& context, BallView* owner) : ctx(context), MyApp(owner) {
    const double gs = ctx.geometry.gameScale;

    bgSurf = kit::Sprite::create();
    imgArrow = kit::Sprite::create();
    imgHandGrab = kit::Sprite::create();

    // Table picture.
    table_spr = kit::Sprite::create();
    _tableBmp = kit::Bitmap::create(kit::BitmapData::create(kCanvasSide, kCanvasSide));
    _tableFrameBmp = pictureBitmap("img/tableframe1024x512.png");
    _tableClothBlue = pictureBitmap("img/tablecloth1024x512.png");
    // Needs the frame and cloth pictures loaded just above. It makes a new _tableBmp stretched to
    // the table's size, so the width and height read below are those of the finished picture. Type
    // 0 does not touch the shared tint objects.
    SetTableColour(0);
    table_spr->addChild(_tableBmp);
    addChild(bgSurf);
    _tableWidth = table_spr->width();
    _tableHeight = table_spr->height();

    chalkLines = std::make_shared<CChalkLines>(ctx);
    chalkLines->setMouseEnabled(false);
    addChild(chalkLines);

    // Sit buttons, on the stand button's line.
    CButton* standButton = ctx.play.stand();
    // Without a stand button the Sit buttons start at the top; Resize moves them to the players'
    // name line.
    const double standY = standButton ? standButton->y() : 0;
    sit1PButton = std::make_shared<CButton>("Sit", 70 * gs, 25 * gs, truncInt(20 * gs));
    sit2PButton = std::make_shared<CButton>("Sit", 70 * gs, 25 * gs, truncInt(20 * gs));
    setName("drawTable");
    sit1PButton->setName("sit1PButton");
    sit2PButton->setName("sit2PButton");
    sit1PButton->setX(_tableWidth / 2 - 170);
    sit2PButton->setX(_tableWidth / 2 + 120);
    sit1PButton->setY(standY);
    sit2PButton->setY(standY);
    addChild(sit1PButton);
    addChild(sit2PButton);
    sit1PButton->addEventListener(kit::MouseEvent::CLICK, this, &DrawTable::OnClickSitP1);
    sit2PButton->addEventListener(kit::MouseEvent::CLICK, this, &DrawTable::OnClickSitP2);

    // Turn arrows.
    imgTurnP1_bmp = pictureBitmap("img/turn_p1.png");
    imgTurnP2_bmp = pictureBitmap("img/turn_p2.png");
    turn1P_xpos = 50;
    imgTurnP1_bmp->setX(turn1P_xpos);
    imgTurnP1_bmp->setY(_tableHeight - 25);
    turn2P_xpos = 680;
    imgTurnP2_bmp->setX(turn2P_xpos);
    imgTurnP2_bmp->setY(_tableHeight - 25);
    bounce_vy = 0;
    // The arrows' resting height. The bounce compares against bounce_ystart, so both values must
    // be set together whenever the arrows are placed.
    bounce_ystart = bounce_y = imgTurnP1_bmp->y();
    addChild(imgTurnP1_bmp);
    addChild(imgTurnP2_bmp);
    imgTurnP1_bmp->setVisible(false);
    imgTurnP2_bmp->setVisible(false);
    // A random start gives the pointer's bobbing a different phase for each layer built.
    counter = kit::Scheduler::instance().random() * 1000 / 500;

    ballInHandDone_bmp = pictureBitmap("img/ballinhanddone.png");
    ballInHandMove_bmp = pictureBitmap("img/ballinhandmove.png");

    breakoffregion_bmp = pictureBitmap("img/ballinhand_region.png");
    breakoffregion_bmp->setX(table_spr->x() + 20);
    breakoffregion_bmp->setY(table_spr->y() + 20);
    breakoffregion_bmp->setAlpha(0);
    breakoffregion_bmp->setVisible(false);
    addChild(breakoffregion_bmp);

    // Not added as a child: ShowBallIHandRegion hands it to the region picture as its mask during
    // a break. The height is at least 1 so that the bitmap can be made.
    breakMaskRect = kit::Bitmap::create(
        kit::BitmapData::create(static_cast<int>(kBreakStripWidth), std::max(1, truncInt(_tableHeight)), false));
    breakMaskRect->setX(552);
    breakMaskRect->setY(32);

    // Racks texts.
    for (auto* text : {&racksP1Text, &racksP2Text}) {
        *text = std::make_shared<FontEngine>(this, 1);
        (*text)->Create(0, 0, "win 0", truncInt(kRacksTextSize * gs), kLabelColour, 450, 30, false, 0, true, 1.2, 15);
    }
    racksP1Text->setX(35);
    racksP1Text->setY(_tableHeight - 18);
    racksP2Text->setX(710);
    racksP2Text->setY(_tableHeight - 18);
    racksP1Text->setVisible(false);
    racksP2Text->setVisible(false);
    addChild(racksP1Text);
    addChild(racksP2Text);

    // Boards.
    draw8BallStats = std::make_shared<Draw8BallStats>(ctx, this);
    draw9BallStats = std::make_shared<Draw9BallStats>(ctx, this);
    draw6BallStats = std::make_shared<Draw6BallStats>(ctx, this);
    draw15BallStats = std::make_shared<Draw15BallStats>(ctx, this);
    // Must name the board placed in drawBallStats below, because the refreshes find their board
    // through _gameType and not through the child.
    _gameType = 0;
    drawBallStats = kit::Sprite::create();
    addChild(drawBallStats);
    drawBallStats->removeChildren();
    drawBallStats->addChild(draw8BallStats);
    placeBallStats();

    crossPressBorder = 30 * gs;

    // Exit cross, with an invisible margin that makes it easy to hit. The margin lies to its
    // left only: below it, over the top right pocket, is that pocket's call marker, and a press
    // meant to call the pocket must never ask to concede the game.
    cross_spr = kit::Sprite::create();
    cross_spr->setName("cross_spr");
    cross_bmp = pictureBitmap("img/cross_new.png", true);
    cross_mo_bmp = pictureBitmap("img/cross_new_mo.png", true);
    cross_bmp->setX(crossPressBorder);
    cross_mo_bmp->setX(crossPressBorder);
    cross_spr->graphics().beginFill(0x000000, 0);
    cross_spr->graphics().drawRect(0, 0, cross_bmp->width() + crossPressBorder, cross_bmp->height());
    cross_spr->graphics().endFill();
    cross_spr->addChild(cross_bmp);
    addChild(cross_spr);
    cross_spr->setScaleX(gs);
    cross_spr->setScaleY(gs);
    cross_spr->setX(_tableWidth - cross_spr->width() - 400);
    cross_spr->setY(0);
    cross_spr->setButtonMode(true);
    cross_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &DrawTable::OnCrossMouseOver);
    cross_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &DrawTable::OnCrossMouseOut);
    cross_spr->addEventListener(kit::MouseEvent::CLICK, this, &DrawTable::OnCrossClick);

    // Pointer and hand over the cue ball.
    HandGrab_bmp = pictureBitmap("img/bih_hand.png");
    ArrowCueBall_bmp = pictureBitmap("img/arrowcueball.png");
    imgArrow->addChild(ArrowCueBall_bmp);
    addChild(imgArrow);
    imgArrow_typ = 0;
    imgHandGrab->addChild(HandGrab_bmp);
    imgHandGrab->setAlpha(1);
    addChild(imgHandGrab);

    // Chat bubble.
    speech_spr = kit::Sprite::create();
    speech_bmp = pictureBitmap("img/menu/speech.png", true);
    speech_spr->addChild(speech_bmp);
    speech_spr->setScaleX(0.35 * gs);
    speech_spr->setScaleY(0.35 * gs);
    speech_spr->setX(0);
    speech_spr->setY(60 * ctx.geometry.gameScaleY);
    speech_spr->addEventListener(kit::MouseEvent::CLICK, this, &DrawTable::OnChatClick);
    addChild(speech_spr);
    speech_spr->setButtonMode(true);

    // Options cog; its hover picture is the same cog.
    options_spr = kit::Sprite::create();
    options_spr->setName("options_spr");
    options_bmp = pictureBitmap("img/menu/settings.png", true);
    options_mo_bmp = pictureBitmap("img/menu/settings.png", true);
    options_spr->addChild(options_bmp);
    options_spr->setScaleX(0.35 * ctx.geometry.gameScaleY);
    options_spr->setScaleY(0.35 * ctx.geometry.gameScaleY);
    options_spr->setX(10 * gs);
    options_spr->setY(0);
    options_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &DrawTable::OnOptionsMouseOver);
    options_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &DrawTable::OnOptionsMouseOut);
    options_spr->addEventListener(kit::MouseEvent::CLICK, this, &DrawTable::OnOptionsClick);
    options_spr->setButtonMode(true);
    addChild(options_spr);

    // Without it the flat view would show balls on no table at all.
    InitTableSpr();

    addEventListener(kit::Event::ADDED_TO_STAGE, this, &DrawTable::OnAddedToStage);
}

DrawTable::~DrawTable() {
    // The kit keeps a running timer alive; a layer that is gone must not leave it ticking.
    if (timer) timer->stop();
}

// ---------------------------------------------------------------------------------------------
// Table picture
// ---------------------------------------------------------------------------------------------

void DrawTable::SetTableColour(std::int32_t clothType) {
    // The bitmap is replaced, not repainted, but table_spr stays the same object, so its scale and
    // its mouse listeners survive a change of cloth.
    table_spr->removeChildren();
    _tableBmp = kit::Bitmap::create(kit::BitmapData::create(kCanvasSide, kCanvasSide, true, 0x00000000));
    _tableCBmp = kit::Bitmap::create(kit::BitmapData::create(kCanvasSide, kCanvasSide, true, 0x00000000));
    // The cloth is coloured on a canvas of its own, so the tint cannot reach the frame.
    kit::BitmapData& cloth = *_tableCBmp->bitmapData();
    if (auto blue = _tableClothBlue ? _tableClothBlue->bitmapData() : nullptr) drawWhole(cloth, *blue);

    if (clothType != 0) {
        const HueColorMatrixFilter* clothFilter = ctx.play.clothFilter;
        const kit::ColorTransform* clothTint = ctx.play.clothColour;
        // Filter and tint are applied together or not at all; if either is absent the cloth keeps
        // its own colour and a trace line tells so. The filter runs first, and the tint works on
        // its result.
        if (clothFilter && clothTint) {
            cloth.applyFilter(cloth, cloth.rect(), {0, 0}, *clothFilter->Filter());
            cloth.colorTransform({0, 0, double(kCanvasSide), double(kCanvasSide)}, *clothTint);
        } else {
            KIT_TRACE("DrawTable", "SetTableColour", "no shared controller; cloth " + std::to_string(clothType) + " untinted");
        }
    }

    kit::BitmapData& table = *_tableBmp->bitmapData();
    if (auto frame = _tableFrameBmp ? _tableFrameBmp->bitmapData() : nullptr) drawWhole(table, *frame);
    // The cloth goes over the frame, so this draw has to follow the frame's.
    table.draw(cloth);

    _tableBmp->setSmoothing(true);
    // The square canvas is stretched to the table's proportions here. Each call makes a new
    // bitmap, so smoothing and size have to be set again.
    _tableBmp->setWidth(TABLE_PICTURE_WIDTH);
    _tableBmp->setHeight(TABLE_PICTURE_HEIGHT);
    table_spr->addChild(_tableBmp);
}

// Brings the flat table picture in line with view3D, and can be called again after that setting
// changes. bAddedTableSpr makes repeated calls harmless: the listeners go on once with the picture
// and come off with it, so a click is not handled twice.
void DrawTable::InitTableSpr() {
    if (!ctx.sim.view3D && !bAddedTableSpr) {
        bgSurf->addChild(table_spr);
        table_spr->addEventListener(kit::MouseEvent::CLICK, this, &DrawTable::OnTableClick);
        table_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &DrawTable::OnTableMouseDown);
        table_spr->addEventListener(kit::MouseEvent::MOUSE_UP, this, &DrawTable::OnTableMouseUp);
        bAddedTableSpr = true;
    } else if (ctx.sim.view3D && bAddedTableSpr) {
        table_spr->removeEventListener(kit::MouseEvent::CLICK, this, &DrawTable::OnTableClick);
        table_spr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &DrawTable::OnTableMouseDown);
        table_spr->removeEventListener(kit::MouseEvent::MOUSE_UP, this, &DrawTable::OnTableMouseUp);
        if (table_spr->parent() == bgSurf.get()) bgSurf->removeChild(table_spr.get());
        bAddedTableSpr = false;
    }
}

void DrawTable::OnTableClick(kit::MouseEvent&) {
    if (!MyApp) return;
    kit::Stage* s = stageOf(*this);
    if (!s) return;
    MyApp->MouseCtrlClick(s->stageMouseX(), s->stageMouseY(), false);
}

// The press is noted and reported under any control type. With control type 0 the mouse controller
// is not told of presses and releases; OnTableClick has no such test and passes clicks on in
// either case.
void DrawTable::OnTableMouseDown(kit::MouseEvent&) {
    bMouseDown = true;
    ctx.needs.tablePressed();
    if (ctx.display.g_bContrlType == 0 || !MyApp) return;
    if (kit::Stage* s = stageOf(*this)) MyApp->MouseCtrlMouseDown(s->stageMouseX(), s->stageMouseY());
}

void DrawTable::OnTableMouseUp(kit::MouseEvent&) {
    bMouseDown = false;
    if (ctx.display.g_bContrlType == 0 || !MyApp) return;
    if (kit::Stage* s = stageOf(*this)) MyApp->MouseCtrlMouseUp(s->stageMouseX(), s->stageMouseY());
}

// ---------------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------------

void DrawTable::Resize(double scale, bool scaled) {
    (void)scale;
    // The layout follows the view width read here, not the scale argument, which is ignored. The
    // order below matters: table size first, then the boards, then the cross that measures them,
    // then the arrows that set the name line used by the Sit buttons and labels.
    const double viewWidth = tableViewWidth(ctx);
    // A width that is NaN, infinite or negative leaves the whole layout as it was. Zero is
    // accepted.
    if (!std::isfinite(viewWidth) || viewWidth < 0) {
        KIT_TRACE("DrawTable", "Resize", "table view width " + NumberText::realToText(viewWidth) + " ignored");
        return;
    }
    // Two factors are in use: t scales the table picture, which is 960 wide, and k scales
    // distances laid out for a view 760 wide. A view of 1140 gives t = 1.1875 and k = 1.5.
    const double t = viewWidth / TABLE_PICTURE_WIDTH;
    const double k = viewWidth / 760;
    KIT_TRACE("DrawTable", "Resize", "tableScaleFactor: " + NumberText::realToText(t));

    table_spr->setScaleX(t);
    table_spr->setScaleY(t);
    // Read back after scaling, because nearly all the places below are measured from these two
    // values.
    _tableWidth = table_spr->width();
    _tableHeight = table_spr->height();

    breakoffregion_bmp->setScaleX(k);
    breakoffregion_bmp->setScaleY(k);

    // A mask picture cannot be smaller than one pixel; a zero-width view keeps a sliver.
    if (auto old = breakMaskRect->bitmapData()) old->dispose();
    breakMaskRect->setBitmapData(kit::BitmapData::create(std::clamp(truncInt(k * kBreakStripWidth), 1, kit::BitmapData::MAX_SIDE),
                                                         std::clamp(truncInt(_tableHeight), 1, kit::BitmapData::MAX_SIDE),
                                                         false));
    // The mask's place includes the game's own x and y, which the region picture's place does not;
    // the two are set in different coordinates and must not be given the same formula.
    const double gx = ctx.play.gameX();
    const double gy = ctx.play.gameY();
    breakMaskRect->setX(gx + table_spr->x() + _tableWidth * 0.73);
    breakMaskRect->setY(gy + table_spr->y());

    breakoffregion_bmp->setX(table_spr->x() + 20 * k);
    breakoffregion_bmp->setY(table_spr->y() + 20 * k);

    // The board keeps the place it was given when the table was set, so a resize there and
    // back returns it to where it was.
    placeBallStats();

    // Written as UpdateRacksInfo writes them, at the scale in force: its size, centred on the
    // engine's origin. A window resized then shows them as one opened at its size does,
    // whichever of the two wrote them last.
    const int racksSize = truncInt(kRacksTextSize * ctx.geometry.gameScale);
    for (FontEngine* text : {racksP1Text.get(), racksP2Text.get()}) {
        text->SetFontSize(racksSize, 0);
        text->SetPosition(0, 0, 0);
    }
    // Comes after the font size is set, since the placing measures the text.
    placeRacksTexts();

    // The 8-ball board rescales itself in its UpdateStats, so this call covers it when it is the
    // one shown; if it is not, it catches up at its next refresh. The loop below resizes the other
    // three whether shown or not.
    UpdateDrawBallStats();
    for (CTargetBallStats* board : {static_cast<CTargetBallStats*>(draw9BallStats.get()),
                                    static_cast<CTargetBallStats*>(draw6BallStats.get()),
                                    static_cast<CTargetBallStats*>(draw15BallStats.get())})
        if (board) board->Resize(ctx.geometry._scaleFactor);

    // The widgets made at the scale the table first had take the scale in force, whichever
    // way the window went since.
    const double gs = ctx.geometry.gameScale;
    // Set before placeCross, which uses the margin, the picture's width and the sprite's scale to
    // find the cross's place.
    crossPressBorder = 30 * gs;
    cross_bmp->setX(crossPressBorder);
    cross_mo_bmp->setX(crossPressBorder);
    cross_spr->setScaleX(gs);
    cross_spr->setScaleY(gs);
    // Must follow the boards' resize, as the cross's press area is cut back to the shown board's
    // right end.
    placeCross();

    options_spr->setX(60 * ctx.geometry.gameScaleX);
    options_spr->setY(0);
    options_spr->setScaleX(0.35 * ctx.geometry.gameScaleY);
    options_spr->setScaleY(0.35 * ctx.geometry.gameScaleY);
    speech_spr->setScaleX(0.35 * gs);
    speech_spr->setScaleY(0.35 * gs);
    speech_spr->setX(0);
    speech_spr->setY(60 * ctx.geometry.gameScaleY);

    // Also sets the names' places and font size, so it has to run before the Sit buttons are
    // placed and the labels are made again.
    resetArrows(k, scaled);

    for (CButton* sit : {sit1PButton.get(), sit2PButton.get()}) sit->Resize(70 * gs, 25 * gs, truncInt(20 * gs));
    // The button's width is read after its own resize above, so that its right edge ends the
    // intended distance left of the middle.
    sit1PButton->setX(_tableWidth / 2 - sit1PButton->width() - 50 * ctx.geometry.gameScaleX);
    sit1PButton->setY(_namePlayer1Ypos);
    sit2PButton->setX(_tableWidth / 2 + 50 * ctx.geometry.gameScaleX);
    sit2PButton->setY(_namePlayer2Ypos);

    const int table = ctx.local.tableIdx;
    if (table != -1) {
        // UpdateTableNames makes a label only where the slot is -1. The old labels are therefore
        // destroyed first; otherwise they would keep their former place and font size.
        if (destroyNameLabel(tableTextP1_id)) KIT_TRACE("DrawTable", "Resize", "tableTextP1_id = -1 (a)");
        destroyNameLabel(tableTextP2_id);
        UpdateTableNames(table);
    }
}

// Lays out arrows and names either scaled by k or at fixed places for the unscaled table. It reads
// _tableHeight, so the table must have been sized before.
void DrawTable::resetArrows(double k, bool scaled) {
    if (scaled) {
        for (const auto& a : {imgTurnP1_bmp, imgTurnP2_bmp}) {
            a->setScaleX(0.8 * k);
            a->setScaleY(0.8 * k);
        }
        turn1P_xpos = 50 * k;
        imgTurnP1_bmp->setX(turn1P_xpos);
        imgTurnP1_bmp->setY(_tableHeight - 25 * k);
        turn2P_xpos = 680 * k;
        imgTurnP2_bmp->setX(turn2P_xpos + 5 * k);
        imgTurnP2_bmp->setY(_tableHeight - 25 * k);
        _namePlayer1Ypos = _namePlayer2Ypos = _tableHeight - 29 * k;
        _namePlayer1Xpos = ctx.geometry._tableWidth * 0.2;
        _namePlayer2Xpos = ctx.geometry._tableWidth * 0.67;
        _playerNameFontSize = truncInt(16 * k);
    } else {
        for (const auto& a : {imgTurnP1_bmp, imgTurnP2_bmp}) {
            a->setScaleX(1);
            a->setScaleY(1);
        }
        turn1P_xpos = 50;
        imgTurnP1_bmp->setX(50);
        imgTurnP1_bmp->setY(_tableHeight - 25);
        turn2P_xpos = 680;
        imgTurnP2_bmp->setX(685);
        imgTurnP2_bmp->setY(_tableHeight - 25);
        _namePlayer1Xpos = 175;
        _namePlayer1Ypos = 383;
        _namePlayer2Xpos = 480;
        _namePlayer2Ypos = 383;
        _playerNameFontSize = 16;
    }
    // The bounce starts again from the new resting height. Without this the next tick would write
    // the old bounce_y and pull both arrows back to where they stood before.
    bounce_vy = 0;
    bounce_ystart = bounce_y = imgTurnP1_bmp->y();
}

// ---------------------------------------------------------------------------------------------
// Boards
// ---------------------------------------------------------------------------------------------

void DrawTable::placeBallStats() {
    const bool full = ctx.geometry._bFullScreenMode;
    // 30 pixels right of the middle (50 in full screen); in a window wide enough that the
    // store's tab, which grows with the window, would run under the board's first balls, the
    // board keeps 20 pixels at the window's scale instead.
    const double gap = std::max(full ? 50.0 : 30.0, 20 * ctx.geometry.gameScaleX);
    // In a window with gameScaleX 2 the gap is the larger of 30 and 40, so 40. In full screen the
    // 50 holds until gameScaleX passes 2.5.
    drawBallStats->setX(_tableWidth / 2 + gap);
    drawBallStats->setY(full ? 4 : 0);
}

// An unknown game type gives null, and each caller handles that: setting it leaves the board area
// empty, a refresh does nothing, and the question whether the board is current is answered with
// yes.
std::shared_ptr<CBallStatsBoard> DrawTable::boardOf(std::int32_t gameType) const {
    switch (gameType) {
    case 0: return draw8BallStats;
    case 1: return draw9BallStats;
    case 2: return draw6BallStats;
    case 3: return draw15BallStats;
    default: return nullptr;
    }
}

// The type is stored even when it has no board, so later refreshes do not reach the board that was
// shown before.
void DrawTable::SetDrawBallStats(std::int32_t gameType) {
    _gameType = gameType;
    drawBallStats->removeChildren();
    if (const std::shared_ptr<CBallStatsBoard> board = boardOf(gameType))
        drawBallStats->addChild(board);
    else
        KIT_TRACE("DrawTable", "SetDrawBallStats", "no board for game type " + std::to_string(gameType));
    placeBallStats();
}

void DrawTable::UpdateDrawBallStats() {
    if (const std::shared_ptr<CBallStatsBoard> board = boardOf(_gameType)) board->UpdateStats();
}

bool DrawTable::BallStatsShowTheBallsNow() const {
    const std::shared_ptr<const CBallStatsBoard> board = boardOf(_gameType);
    // With no board there is nothing to catch up, so the answer is true and the tick does not keep
    // asking for refreshes.
    return !board || board->ShowsTheBallsNow();
}

// Asks for that many refreshes even if the board already matches the balls. Process counts them
// down one per tick, and not while a simulation runs.
void DrawTable::UpdateStatsTimerReset() { _updateStatsTimer = STATS_REFRESH_TICKS; }

// ---------------------------------------------------------------------------------------------
// Timer tick
// ---------------------------------------------------------------------------------------------

void DrawTable::OnAddedToStage(kit::Event&) {
    // Removed on the first call, so that putting the layer on the stage again does not start a
    // second timer.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &DrawTable::OnAddedToStage);
    timer = kit::Timer::create(20, 0);
    timer->addEventListener(kit::TimerEvent::TIMER, this, &DrawTable::OnTimer);
    timer->start();
}

void DrawTable::OnTimer(kit::TimerEvent&) { Process(); }

// One tick of all the layer's animation. During a simulation it normally just hides the pointer;
// it goes further only while the arrows still have speed from a bounce, so that the bounce can
// play out instead of freezing in mid-air.
void DrawTable::Process() {
    const bool simulating = sim() && sim()->bActiveSim;
    if (simulating && !bProcessArrowExtra) {
        imgArrow->setVisible(false);
        return;
    }
    counter += 0.15;
    regionFadeTick();
    // The bounce tick sets ticker back to 0 when a new kick is due. Stopping here during a
    // simulation lets the current bounce finish without carrying on into the next one.
    if (ticker == 0 && simulating) return;
    // Folded to lie between -1 and 0, so the pointer bobs to one side of its place. With counter
    // growing by 0.15 a tick, one bob takes about 21 ticks, pi divided by 0.15.
    offset = std::cos(counter);
    if (offset > 0) offset = -offset;
    turnArrowBounceTick();
    if (ctx.local.tableIdx == -1) return;
    cueBallPointerTick();
    ProcessTurnArrows();
    // The board waits until the simulation ends. After that it is refreshed each tick while a
    // refresh is owed or its fades have not caught up, which is what makes the fading gradual.
    if (!simulating && drawBallStats && (_updateStatsTimer > 0 || !BallStatsShowTheBallsNow())) {
        UpdateDrawBallStats();
        if (_updateStatsTimer > 0) --_updateStatsTimer;
    }
}

void DrawTable::turnArrowBounceTick() {
    const double s = ctx.geometry._scaleFactor;
    // Taken from the speed before this tick changes it, and read by Process at the next tick. The
    // limit corresponds to a speed of about 0.14 either way.
    bProcessArrowExtra = bounce_vy * bounce_vy >= 0.02;
    if (++ticker >= ARROW_KICK_TICKS) {
        ticker = 0;
        // Negative speed is upward. At s = 1 the kick of -2.5 becomes (0.5 - 2.5) x 0.9 = -1.8 at
        // once, then -1.17, then about -0.6 as the pull downward slows the rise. The arrows get a
        // kick only when at rest.
        if (bounce_y == bounce_ystart) bounce_vy = -2.5 * s;
    }
    bounce_vy = (0.5 * s + bounce_vy) * 0.9;
    bounce_y += bounce_vy;
    // Landing assigns the resting height itself, which is what lets the equality test for the next
    // kick succeed with floating-point values. The speed is turned round, so the arrows may bounce
    // again, lower each time through the factor 0.9.
    if (bounce_y >= bounce_ystart) {
        bounce_y = bounce_ystart;
        bounce_vy = -bounce_vy;
    }
    imgTurnP1_bmp->setY(bounce_y);
    imgTurnP2_bmp->setY(bounce_y);
}

// ---------------------------------------------------------------------------------------------
// Seats and names
// ---------------------------------------------------------------------------------------------

void DrawTable::UpdateTableButtons() {
    // Works from the local user's record in the user table, whereas the names in Resize and the
    // tick use ctx.local.tableIdx.
    const int t = localTableIdx(ctx);
    if (t == -1) return;
    if (!ctx.needs.tableSeats(t)) {
        KIT_TRACE("DrawTable", "UpdateTableButtons", "no table " + std::to_string(t));
        return;
    }
    CButton* stand = ctx.play.stand();
    // All three buttons are hidden first, and the code below brings back those that fit the seat
    // and the state of the table. An early return before this point leaves them as they were.
    for (const auto& b : {sit1PButton, sit2PButton}) {
        b->UpdateLabel("Sit");
        b->setVisible(false);
    }
    if (stand) stand->SetActive(false);

    const int s = localSeatIdx(ctx, -1);
    if (s == 0 || s == 1) {
        // A seated player can stand up only until the game starts.
        if (!gameStarted(ctx, t) && stand) {
            stand->SetActive(true);
            PlaceStandButton();
        }
    } else {
        const auto rec = ctx.needs.tableSeats(t);
        // Sit buttons are offered to a watcher for each free seat, and not at a practice table.
        // The seat's name label is destroyed because the button takes its place on the same line.
        if (rec && rec->practice == 0) {
            if (!rec->Seated(0)) {
                if (stand) stand->SetActive(false);
                sit1PButton->setVisible(true);
                destroyNameLabel(tableTextP1_id);
            }
            if (!rec->Seated(1)) {
                if (stand) stand->SetActive(false);
                sit2PButton->setVisible(true);
                destroyNameLabel(tableTextP2_id);
            }
        }
    }
    UpdateTableNames(t);
}

void DrawTable::PlaceStandButton() {
    CButton* stand = ctx.play.stand();
    const int t = localTableIdx(ctx);
    const int s = localSeatIdx(ctx, -1);
    // Repeats the caller's conditions, so the method can also be called by itself at any time and
    // then moves nothing when the button does not apply.
    if (!stand || t == -1 || (s != 0 && s != 1) || gameStarted(ctx, t)) return;
    // At a table width of 1000 the button stands at 350 for seat 0 and at 540 for seat 1, on that
    // player's name line.
    stand->setX(ctx.geometry._tableWidth * (s == 0 ? 0.35 : 0.54));
    stand->setY(s == 0 ? _namePlayer1Ypos : _namePlayer2Ypos);
}

void DrawTable::OnClickSitP1(kit::MouseEvent&) {
    if (const int t = localTableIdx(ctx); t != -1) ctx.needs.sitPressed(0, t);
}

void DrawTable::OnClickSitP2(kit::MouseEvent&) {
    if (const int t = localTableIdx(ctx); t != -1) ctx.needs.sitPressed(1, t);
}

std::string DrawTable::ShortName(const std::string& name) {
    // Count whole UTF-8 characters, so a cut never leaves half a character behind.
    std::size_t chars = 0, i = 0;
    for (; i < name.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted; a two-byte
        // letter therefore counts once.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // The cut is made when one character more than the limit begins, so a name of exactly
        // MAX_NAME_CHARS comes back whole and without dots.
        if (chars == MAX_NAME_CHARS) return name.substr(0, i) + "..";
        ++chars;
    }
    return name;
}

// Returns whether the slot held a label. The slot is set to -1 even when the label engine is gone,
// so the next UpdateTableNames can make a new label.
bool DrawTable::destroyNameLabel(std::int32_t& slot) {
    if (slot == -1) return false;
    if (FontEngine* labels = MyApp ? MyApp->NameLabels() : nullptr) labels->Destroy(slot);
    slot = -1;
    return true;
}

// Brings each seat's label in line with the record: a taken seat without a label gets one, and an
// empty seat loses its own. A label that exists is not rewritten, so to show another name, size or
// place the caller must destroy it first, as Resize does.
void DrawTable::UpdateTableNames(std::int32_t tableIdx) {
    const auto rec = ctx.needs.tableSeats(tableIdx);
    if (!rec) {
        KIT_TRACE("DrawTable", "UpdateTableNames", "no table " + std::to_string(tableIdx));
        return;
    }
    FontEngine* labels = MyApp ? MyApp->NameLabels() : nullptr;
    // Reads through the optional without a test, so it may be called only for a seat that has a
    // uid. Without the user table the name is empty.
    auto nameOf = [this](const std::optional<std::string>& uid) {
        std::string name;
        if (const Users* users = ctx.users()) name = users->GetUserFromUID(*uid);
        return ShortName(name);
    };
    auto create = [&](double x, double y, const std::string& name) -> std::int32_t {
        // The slot then stays at -1, and a later call tries again once the engine is there.
        if (!labels) return -1;
        return labels->Create(x, y, name, _playerNameFontSize, kLabelColour, 200 * ctx.geometry._scaleFactor, 30, false, 0,
                              true, 1.3, 10, 0, false);
    };

    // Seat 0.
    KIT_TRACE("DrawTable", "UpdateTableNames", "UpdateTableNames - tableTextP1_id: " + std::to_string(tableTextP1_id));
    KIT_TRACE("DrawTable", "UpdateTableNames", "UpdateTableNames - uid: " + rec->seat1P_uid.value_or("null"));
    if (tableTextP1_id == -1) {
        if (rec->seat1P_uid) {
            const std::string name = nameOf(rec->seat1P_uid);
            KIT_TRACE("DrawTable", "UpdateTableNames", "UpdateTableNames PlayerName1: " + name);
            tableTextP1_id = create(_namePlayer1Xpos, _namePlayer1Ypos, name);
            KIT_TRACE("DrawTable", "UpdateTableNames", "UpdateTableNames tableTextP1_id: " + std::to_string(tableTextP1_id));
        }
    } else if (!rec->seat1P_uid) {
        KIT_TRACE("DrawTable", "UpdateTableNames", "UpdateTableNames Destroy");
        destroyNameLabel(tableTextP1_id);
        KIT_TRACE("DrawTable", "UpdateTableNames", "tableTextP1_id = -1 (f)");
    }
    KIT_TRACE("DrawTable", "UpdateTableNames", "a");

    // Seat 1.
    KIT_TRACE("DrawTable", "UpdateTableNames", "b");
    if (tableTextP2_id == -1) {
        KIT_TRACE("DrawTable", "UpdateTableNames", "a10");
        if (rec->seat2P_uid) {
            const std::string name = nameOf(rec->seat2P_uid);
            KIT_TRACE("DrawTable", "UpdateTableNames", "UpdateTableNames PlayerName2: " + name);
            tableTextP2_id = create(_namePlayer2Xpos, _namePlayer2Ypos, name);
            KIT_TRACE("DrawTable", "UpdateTableNames", "a0");
        }
    } else if (!rec->seat2P_uid) {
        KIT_TRACE("DrawTable", "UpdateTableNames", "a1");
        destroyNameLabel(tableTextP2_id);
        KIT_TRACE("DrawTable", "UpdateTableNames", "a2");
    }
    KIT_TRACE("DrawTable", "UpdateTableNames", "a done");
}

void DrawTable::RemoveTableNames() {
    destroyNameLabel(tableTextP1_id);
    destroyNameLabel(tableTextP2_id);
}

// ---------------------------------------------------------------------------------------------
// Racks and turn arrows
// ---------------------------------------------------------------------------------------------

void DrawTable::UpdateRacksInfo() {
    const int t = ctx.local.tableIdx;
    if (t == -1) return;
    const auto rec = ctx.needs.tableSeats(t);
    if (!rec) {
        KIT_TRACE("DrawTable", "UpdateRacksInfo", "no table " + std::to_string(t));
        return;
    }
    const std::int32_t r = rec->raceTo;
    // A race to one rack or fewer has no score worth showing, so both texts are hidden.
    if (r <= 1) {
        racksP1Text->setVisible(false);
        racksP2Text->setVisible(false);
        return;
    }
    const int size = truncInt(kRacksTextSize * ctx.geometry.gameScale);
    const std::string race = " (" + std::to_string(r) + ")";
    // With 2 racks won in a race to 5 the text reads "win 2 (5)".
    racksP1Text->Create(0, 0, "win " + std::to_string(rec->racksP1) + race, size, kLabelColour, 450, 30, false, 0, true,
                        1.2, 15);
    racksP2Text->Create(0, 0, "win " + std::to_string(rec->racksP2) + race, size, kLabelColour, 450, 30, false, 0, true,
                        1.2, 15);
    // Done after both texts are written, since the placing depends on their measured size.
    placeRacksTexts();
    racksP1Text->setVisible(true);
    racksP2Text->setVisible(true);
}

// Puts both texts near the lower corners, then lets keepOffPockets move them along the rail. The
// horizontal place is set afresh each time, so shifts from earlier calls do not add up.
void DrawTable::placeRacksTexts() {
    const double k = tableViewWidth(ctx) / 760;
    if (!std::isfinite(k)) return;
    racksP1Text->setX(60 * ctx.geometry.gameScaleX);
    racksP2Text->setX(_tableWidth - 110 * ctx.geometry.gameScaleX);
    // The text's size follows the window and its place the table view, which a wide window
    // makes shorter than the window: raised where needed, so the strip below cuts none of it.
    // The picture may run a little past the view's bottom; the view's is the edge that counts.
    const double viewBottom = std::min(_tableHeight, ctx.geometry._tableHeight);
    for (FontEngine* text : {racksP1Text.get(), racksP2Text.get()}) {
        const kit::TextField* f = text->field(0);
        // Measured from the text's own origin, so viewBottom - bottom is the lowest y at which the
        // text is still whole. With both heights 400, k = 1 and a bottom of 20, the choice is
        // between 386 and 380, and 380 is used.
        const double bottom = f ? f->getBounds(text).bottom() : 0;
        text->setY(std::min(_tableHeight - 14 * k, viewBottom - bottom));
        keepOffPockets(*text);
    }
}

// Shifts a text sideways until its box is clear of the pocket circles it would overlap. Without
// the simulation, the pockets, the text field or a parent to convert from, the text stays where it
// is.
void DrawTable::keepOffPockets(FontEngine& text) {
    const Console* c = sim();
    const kit::TextField* f = text.field(0);
    const kit::DisplayObject* view = parent();
    if (!c || !c->m_PocketCtrl || !f || !view) return;
    const double vx = ctx.geometry.VPToScreenTableWidth, vy = ctx.geometry.VPToScreenTableHeight;
    for (const Pocket& p : c->m_PocketCtrl->m_pocket) {
        // The pocket's circle in the table view, where the balls are, carried into this layer.
        const double r = p.m_radius * vx;
        const kit::Rectangle circle = kit::boxIn(*view, {p.m_pos.x * vx - r, p.m_pos.y * vy - r, 2 * r, 2 * r}, *this);
        const double cx = circle.x + circle.width / 2, cy = circle.y + circle.height / 2, radius = circle.width / 2;
        // Measured again for each pocket, because the shift for an earlier pocket has already
        // moved the text.
        const kit::Rectangle box = f->getBounds(this);
        // The vertical distance from the pocket's centre to the nearest row of the box; it is 0
        // when the centre lies between the box's top and bottom.
        const double dy = cy - std::clamp(cy, box.y, box.bottom());
        if (!(std::abs(dy) < radius)) continue;
        // The circle's half width at the box's nearest row: the text steps beside that, away
        // from the pocket's centre along the rail.
        const double reach = std::sqrt(radius * radius - dy * dy);
        // With a radius of 10 and dy = 6 the circle reaches 8 to each side at that row. A box that
        // ends before or begins after that span does not touch it.
        if (box.right() <= cx - reach || box.x >= cx + reach) continue;
        // The text leaves on the side where its own middle lies, the shorter way. For a centre at
        // 100, a reach of 8 and a box from 95 to 195, the shift is 13 and the box then begins at
        // 108.
        if (cx < box.x + box.width / 2)
            text.setX(text.x() + (cx + reach - box.x));
        else
            text.setX(text.x() - (box.right() - (cx - reach)));
    }
}

// Shows the arrow of the player at turn. A practice always shows one, by the table record; a game
// shows none before it starts. Without a table or its record the arrows stay as they are.
void DrawTable::ProcessTurnArrows() {
    const int t = ctx.local.tableIdx;
    if (t == -1) return;
    const auto rec = ctx.needs.tableSeats(t);
    if (!rec) return;
    bool turn1P;
    if (!isPractice(rec)) {
        if (!rec->gameStarted) {
            imgTurnP1_bmp->setVisible(false);
            imgTurnP2_bmp->setVisible(false);
            return;
        }
        const auto rules = ctx.needs.rulesNow();
        // In a started game the rules' own turn goes before the one in the table record, which
        // serves only while there are no rules to ask.
        turn1P = rules ? rules->turn1P : rec->bTurn1P;
    } else {
        turn1P = rec->bTurn1P;
    }
    imgTurnP1_bmp->setVisible(turn1P);
    imgTurnP2_bmp->setVisible(!turn1P);
    ctx.needs.turnArrowSide(turn1P);
}

// ---------------------------------------------------------------------------------------------
// Ball in hand
// ---------------------------------------------------------------------------------------------

void DrawTable::ToggleBallInHand(bool flag, bool off) {
    (void)flag;
    // The second argument decides: off = false gives ball in hand and resets the click state, off
    // = true takes it away. The first argument is not used.
    if (!off) {
        if (Console* c = sim()) c->bBallInHand = true;
        if (MyApp) MyApp->MouseCtrlResetClick(true);
    } else if (Console* c = sim()) {
        c->bBallInHand = false;
    }
    // Runs in both cases, so on mobile control the cue ball is selected after ball in hand is
    // given and after it is taken away.
    if (ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE && MyApp) MyApp->MouseCtrlSelectCueBall();
}

void DrawTable::BallInHandOff() {
    if (Console* c = sim()) {
        if (Ball* cueBall = c->ball(0)) {
            // MyApp needs no test here: sim() gives a console only when MyApp is set.
            if (BallSprite* s = MyApp->spriteOf(*cueBall)) s->spr->stopDrag();
            cueBall->g_CubBallGrab = false;
        }
        c->bBallInHand = false;
    }
    // These flags are cleared even without a simulation or a cue ball, so the grabbing hand and
    // the region cannot stay on.
    ctx.display.g_bCueBallGrab = false;
    bBreakoffregionOn = false;
}

void DrawTable::ShowBallIHandRegion(bool show) {
    if (show) {
        const auto rules = ctx.needs.rulesNow();
        // At a break the mask limits the region to the break strip; a null mask shows all of it.
        // Only the flag changes here, and regionFadeTick does the fading and the hiding.
        breakoffregion_bmp->setMask(rules && rules->isBreak ? breakMaskRect : nullptr);
        bBreakoffregionOn = true;
    } else {
        bBreakoffregionOn = false;
    }
}

// Moves the region's alpha one step toward its goal. From 0 it takes eight steps of 0.02, the last
// one passing 0.15 and ending at 0.16. On the way out the picture is hidden in the tick after its
// alpha has reached 0 or less, so it does not vanish early.
void DrawTable::regionFadeTick() {
    kit::Bitmap& region = *breakoffregion_bmp;
    if (bBreakoffregionOn) {
        if (!region.visible()) region.setVisible(true);
        if (region.alpha() < kRegionAlphaTarget) region.setAlpha(region.alpha() + kRegionAlphaStep);
    } else if (region.alpha() > 0) {
        region.setAlpha(region.alpha() - kRegionAlphaStep);
    } else {
        region.setVisible(false);
    }
}

void DrawTable::cueBallPointerTick() {
    bool pointer = false;
    Console* c = sim();
    Ball* cueBall = c ? c->ball(0) : nullptr;
    const int select = MyApp ? MyApp->CueSelect() : 0;
    // Both pointers need an idle simulation stage, an active cue ball, a cue selection of at most
    // 1 and the local player's turn or a practice. A watcher sees neither, while a missing user
    // record counts as seated.
    const bool considered = c && c->SimStage == 0 && localSeatIdx(ctx, 0) != -1 && cueBall &&
                            (cueBall->m_flags & Flg_BALL_ACTIVE) != 0 && select <= 1 &&
                            myTurnOrPractice(ctx);
    if (considered) {
        const double sx = c->V2Sx(cueBall->m_P.x);
        const double sy = c->V2Sy(cueBall->m_P.y);
        if (c->bBallInHand) {
            imgHandGrab->setVisible(true);
            imgArrow->setVisible(false);
            // While the ball is held the hand stays fixed on it at half alpha. Otherwise it bobs:
            // as offset goes from 0 to -1 it moves from (sx, sy - 36) to (sx + 4, sy - 40).
            if (ctx.display.g_bCueBallGrab) {
                imgHandGrab->setX(sx - 14);
                imgHandGrab->setY(sy - 18);
                imgHandGrab->setAlpha(0.5);
            } else {
                imgHandGrab->setX(sx - 4 * offset);
                imgHandGrab->setY(sy - 36 + 4 * offset);
                imgHandGrab->setAlpha(1);
            }
            return;
        }
        // The arrow needs selection 0, though the hand above also shows at 1. It moves between (sx
        // + 8, sy - 36) and (sx + 14, sy - 42).
        if (select == 0) {
            imgArrow->setX(sx + 8 - 6 * offset);
            imgArrow->setY(sy - 36 + 6 * offset);
            pointer = true;
        }
    }
    // Reached when there is no ball in hand to show, so the hand is always hidden here and the
    // arrow follows the result above.
    imgArrow->setVisible(pointer);
    imgHandGrab->setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Table buttons
// ---------------------------------------------------------------------------------------------

void DrawTable::placeCross() {
    // In the top-right corner, its picture flush with the table's right edge. Its invisible
    // margin on the left reaches no further than the potted-ball board's end: in a wide window
    // the margin (scaled twice with the window's width) grows faster than the table, and a
    // press on the board's last balls would leave the table.
    const double sx = cross_spr->scaleX();
    const double full = crossPressBorder + cross_bmp->width();
    // Computed from the full margin and not from the sprite's width, which shrinks with the cut
    // below; the picture thus stays at the table's edge whatever the cut.
    const double x = _tableWidth - full * sx;
    double cut = 0;
    if (drawBallStats && drawBallStats->visible() && drawBallStats->numChildren() > 0 && sx > 0) {
        const double boardRight = drawBallStats->getBounds(this).right();
        // The overlap is divided by the scale because the rectangle is drawn in the cross's own
        // coordinates. With a margin of 60, a picture 40 wide, scale 2 and a table 1500 wide, x is
        // 1300; a board ending at 1340 cuts 20. The clamp stops at the margin, so the picture
        // itself can always be pressed.
        cut = std::clamp((boardRight - x) / sx, 0.0, crossPressBorder);
    }
    kit::Graphics& g = cross_spr->graphics();
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawRect(cut, 0, full - cut, cross_bmp->height());
    g.endFill();
    cross_spr->setX(x);
    cross_spr->setY(0);
}

void DrawTable::OnCrossMouseOver(kit::MouseEvent&) {
    // Only the picture is swapped. The invisible press margin is drawn on the sprite itself and
    // stays, so the pointer does not lose the cross while its picture changes.
    cross_spr->removeChildren();
    cross_spr->addChild(cross_mo_bmp);
}

void DrawTable::OnCrossMouseOut(kit::MouseEvent&) {
    cross_spr->removeChildren();
    cross_spr->addChild(cross_bmp);
}

void DrawTable::OnCrossClick(kit::MouseEvent&) {
    const int t = ctx.local.tableIdx;
    if (t == -1) return;
    // A watcher, or a player before the game starts, leaves at once; a player in a game or a
    // practice is asked first.
    const std::optional<TableSeats> rec = ctx.needs.tableSeats(t);
    // A practice counts as in play even when its record does not say that a game has started;
    // without a record the answer is no.
    const bool inPlay = (rec && rec->gameStarted) || isPractice(rec);
    ctx.needs.exitPressed(localSeatIdx(ctx, -1) != -1 && inPlay);
}

void DrawTable::OnOptionsMouseOver(kit::MouseEvent&) {
    options_spr->removeChildren();
    options_spr->addChild(options_mo_bmp);
}

void DrawTable::OnOptionsMouseOut(kit::MouseEvent&) {
    options_spr->removeChildren();
    options_spr->addChild(options_bmp);
}

void DrawTable::OnOptionsClick(kit::MouseEvent&) {
    // Away from a table the cog does nothing.
    if (ctx.local.tableIdx == -1) return;
    ctx.needs.setupPressed();
}

void DrawTable::OnChatClick(kit::MouseEvent&) {
    // Unlike the cog, the bubble reacts without a table as well, and hands over the stage this
    // layer is on.
    ctx.needs.chatPressed(stageOf(*this));
}

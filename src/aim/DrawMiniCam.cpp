// DrawMiniCam: construction and layout; the tip, the raise and the no-go zone; the pointer;
// the frame step; the cloth; the strike.
#include "aim/DrawMiniCam.h"

#include "aim/AimContext.h"
#include "aim/AimNeeds.h"
#include "aim/AimWidgets.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/Console.h"
#include "sim/Ball.h"
#include "aim/CPowerBar.h"
#include "aim/CStrikeCueBallHelper.h"
#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "aim/CCallShots.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Trace.h"
#include "proto/GameMessages.h"
#include "aim/CControlsHelper.h"
#include "view/AssetPicture.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// RaiseOf subtracts the slider's height from the picture's to get its travel, so changing this
// size also changes how far a drag must go for the same raise.
constexpr double kSliderWidth = 10, kSliderHeight = 20;
constexpr double kTipScale = 0.78;    // a tip at the picture's edge is 0.78 half-widths
constexpr double kTipReach = 0.38;    // the tip's circle, in widths of the close-up
// The raise stops here although the slider can travel further; the label shows it times 100, so at
// most 80°.
constexpr double kMaxRaise = 0.8;

// NaN and infinity become 0, because converting them to int is undefined in C++. Other values lose
// their fraction toward zero, so 19.9 gives 19.
int truncInt(double v) { return std::isfinite(v) ? static_cast<int>(v) : 0; }

// The local player's table, -1 when none.
int localTable(const AimContext& ctx) {
    // The local player is taken to be the first entry of the user list; with no list or an empty
    // one the result is -1, and StrikeBall then builds no strike.
    const Users* users = ctx.view.users();
    if (!users || users->users.empty()) return -1;
    return users->users[0].tableIdx;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and layout
// ---------------------------------------------------------------------------------------------

DrawMiniCam::DrawMiniCam(AimContext& context) : ctx(context) {
    // _layer holds the picture, the marker and the two labels. The arrow, the raise slider and the
    // mouse icon hang on this sprite beside it, so the layer's alpha and its listeners do not
    // cover them.
    _layer = kit::Sprite::create();
    minicam_spr = kit::Sprite::create();
    // Named for scripts that press the close-up by its path.
    minicam_spr->setName("closeUp");
    minicambg_bmp = AssetPicture("DrawMiniCam", "img/minicambg.jpg");
    // The same picture is loaded a second time and never put on display: SetTableColour draws from
    // this copy, so one tint is not laid over another.
    minicambgOrig_bmp = AssetPicture("DrawMiniCam", "img/minicambg.jpg");
    minicamball_bmp = AssetPicture("DrawMiniCam", "img/minicam_cueball.png");
    minicam_spr->addChild(minicambg_bmp);
    minicam_spr->addChild(minicamball_bmp);
    // Measured while only the two pictures are inside. Init divides by it to scale the marker with
    // the close-up.
    _widthDefault = minicam_spr->width();
    _width = _height = _widthDefault;

    beetle_img = kit::Sprite::create();
    beetle_img->setMouseEnabled(false);
    drawMarker(8);
    _layer->addChild(minicam_spr);
    _layer->addChild(beetle_img);
    m_raisedCueText = std::make_shared<FontEngine>(this, 1);
    strikeCueBallText = std::make_shared<FontEngine>(this, 1);
    _layer->addChild(m_raisedCueText);
    _layer->addChild(strikeCueBallText);
    addChild(_layer);

    arrowwhite_img = AssetPicture("DrawMiniCam", "img/arrowwhite.png");
    arrowwhite_img->setVisible(false);
    addChild(arrowwhite_img);

    m_raiseCueSlider = kit::Sprite::create();
    drawSlider();
    m_raiseCueSlider->setButtonMode(true);
    addChild(m_raiseCueSlider);

    _mouseIconSpr = kit::Sprite::create();
    mouseIcon_bmp = AssetPicture("DrawMiniCam", "img/mouseicon.png");
    mouseIconPressed_bmp = AssetPicture("DrawMiniCam", "img/mouseicon_lb.png");
    _mouseIconSpr->setX(2);
    _mouseIconSpr->setY(2);
    _mouseIconSpr->setMouseEnabled(false);
    _mouseIconSpr->setMouseChildren(false);
    // The icon gets its first picture here but no parent; ShowMouseIcon attaches and detaches it.
    setMouseIcon(0);

    _layer->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &DrawMiniCam::OnMouseOver);
    _layer->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &DrawMiniCam::OnMouseOut);
    _layer->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &DrawMiniCam::OnMouseDown);
    m_raiseCueSlider->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &DrawMiniCam::onSliderMouseDown);
    m_raiseCueSlider->addEventListener(kit::MouseEvent::MOUSE_UP, this, &DrawMiniCam::onSliderMouseUp);

    // The children take the events.
    setMouseEnabled(false);
    _layer->setMouseEnabled(false);
    strikeCueBallTextOn = true;
    _layer->setAlpha(0.6);
    arrowwhite_img->setScaleX(ctx.geometry.gameScale * 0.8);
    arrowwhite_img->setScaleY(ctx.geometry.gameScale * 0.8);
    anchorSide_ = 70 * ctx.geometry.gameScale;
    // Lays the labels out for the natural width; Init does it again once the real size is known.
    UpdateText();
}

DrawMiniCam::~DrawMiniCam() = default;

// Defined here because the header only forward-declares kit::Bitmap, and turning it into a
// DisplayObject reference needs the full type.
kit::DisplayObject& DrawMiniCam::pointingArrow() { return *arrowwhite_img; }

// The circle is centred on the sprite's own origin, so setting the marker's x and y places its
// centre, not a corner. Clearing first lets Init redraw it at another size.
void DrawMiniCam::drawMarker(double radius) {
    kit::Graphics& g = beetle_img->graphics();
    g.clear();
    g.beginFill(0xFF0000);
    g.drawCircle(0, 0, radius);
    g.endFill();
}

// The faint outer rectangle sets the sprite's 10 by 20 size, which the layout and RaiseOf read
// back through width() and height(); the brighter part lies inside it.
void DrawMiniCam::drawSlider() {
    kit::Graphics& g = m_raiseCueSlider->graphics();
    g.clear();
    g.beginFill(0xAAAAAA, 0.2);
    g.drawRoundRect(0, 0, kSliderWidth, kSliderHeight, 4, 4);
    g.endFill();
    g.beginFill(0xDDDDDD);
    g.drawRoundRect(2, 2, 8, 16, 4, 4);
    g.endFill();
}

// The old picture is removed first, so the icon holds one bitmap at a time. State 1 shows the
// pressed picture, any other value the plain one.
void DrawMiniCam::setMouseIcon(int state) {
    _mouseIconState = state;
    _mouseIconSpr->removeChildren();
    _mouseIconSpr->addChild(state == 1 ? mouseIconPressed_bmp : mouseIcon_bmp);
}

// The picture must be resized before the rest: the backing circle reads its new width, and Reset
// at the end centres the marker by its new size.
void DrawMiniCam::Init(double x, double y, double w, double h) {
    setX(x);
    setY(y);
    _width = w;
    _height = h;
    minicam_spr->setWidth(w);
    minicam_spr->setHeight(h);
    kit::Graphics& g = _layer->graphics();
    g.clear();
    g.beginFill(0x000000, 0.1);
    g.drawCircle(w / 2, h / 2, minicam_spr->width() / 2);
    g.endFill();
    // The marker keeps its proportion to the picture: with a natural width of 200 and w of 100 its
    // radius is 8 * 100 / 200 = 4.
    drawMarker(_widthDefault > 0 ? 8 * w / _widthDefault : 8);
    const double sliderX = w - m_raiseCueSlider->width() - 1;
    // The slider's lowest position, where RaiseOf gives 0. It is also the lower end of the drag
    // range in onSliderMouseDown.
    sliderBottomY_ = h - m_raiseCueSlider->height();
    m_raiseCueSlider->setX(sliderX);
    m_raiseCueSlider->setY(sliderBottomY_);
    arrowwhite_img->setScaleX(1.4);
    arrowwhite_img->setScaleY(1.4);
    UpdateText();
    Reset();
}

void DrawMiniCam::UpdateText() {
    const int size = truncInt(ctx.geometry.gameScale * 16);
    strikeCueBallText->Create(_width * 0.5, 0, "Strike Ball", size, 0xFFFFFF, 0, 0, false, 0, true, 1.5, 10);
    m_raisedCueText->Create(0, 0, "0°", size, 0xFFFFFF, 0, 0, false, 0, false, 1.5, 10);
    // The label is aligned to the right edge by its measured width, so it has to be created before
    // it can be placed.
    if (kit::TextField* f = m_raisedCueText->field(0)) m_raisedCueText->SetPosition(_width - f->width(), 0, 0);
}

// ---------------------------------------------------------------------------------------------
// The tip, the raise and the no-go zone
// ---------------------------------------------------------------------------------------------

CVector DrawMiniCam::TipOf(double mx, double my, double width, double height) {
    // Screen y grows downward and the tip's y upward, hence the minus sign. On a 200 by 200
    // picture a marker 50 right of and 20 above the centre (50, -20) gives x = 50 / 100 * 0.78 =
    // 0.39 and y = 0.156.
    return CVector(mx / (width / 2) * kTipScale, -my / (height / 2) * kTipScale, 0);
}

// The raise is the share of the travel the slider has climbed from the bottom. With a picture of
// 200 and a slider of 20 the travel is 180: top at 180 gives 0, at 90 gives 0.5, and from 36
// upward the result stays at 0.8.
double DrawMiniCam::RaiseOf(double sliderY, double pictureHeight, double sliderHeight) {
    const double travel = pictureHeight - sliderHeight;
    // Written as a negated test so that a NaN travel also ends here, as does a picture no taller
    // than the slider; both give no raise instead of a division by zero.
    if (!(travel > 0)) return 0;
    const double r = (pictureHeight - sliderY - sliderHeight) / travel;
    return std::max(0.0, std::min(kMaxRaise, r));
}

// The no-go limit is refreshed before the tip, because ProcessTriggeredAdvance clamps the marker
// to noZoneY. Raise and limit are updated on any turn, the tip only on the player's own.
void DrawMiniCam::ProcessTriggered() {
    if (!strikeCueBallTextOn) return;
    ProcessRaisedCue();
    UpdateNoZone();
    if (ctx.onTurn()) ProcessTriggeredAdvance();
}

// Reads the raise back from the slider's position on each update, so moving the slider is enough
// to change it and a value written to m_raiseCue alone is overwritten here.
void DrawMiniCam::ProcessRaisedCue() {
    m_raiseCue = RaiseOf(m_raiseCueSlider->y(), minicam_spr->height(), m_raiseCueSlider->height());
    if (m_raiseCue > 0) {
        m_raisedCueText->Update(std::to_string(truncInt(m_raiseCue * 100)) + "°", 0);
        if (kit::TextField* f = m_raisedCueText->field(0)) {
            // The text's width changes with its digits, so it is aligned to the right edge again
            // after each update.
            m_raisedCueText->SetPosition(_width - f->width(), 0, 0);
            f->setVisible(true);
        }
    } else if (kit::TextField* f = m_raisedCueText->field(0)) {
        f->setVisible(false);
    }
    // The only place that writes the tip's z; Reset and the pointer code change x and y alone.
    m_cuetip.z = m_raiseCue;
}

// cushionErr acts as the share of the picture's height closed off from the bottom: 0.25 on a
// height of 200 puts the limit at 150. Without a console the limit is the bottom edge. The tip's
// circle already ends at 0.88 of a square picture's height, so the limit bites only above 0.12.
void DrawMiniCam::UpdateNoZone() {
    const Console* c = ctx.console();
    const double h = minicam_spr->height();
    noZoneY = h - h * (c ? c->cushionErr : 0);
}

// Moves marker and tip to the pointer. It does nothing until the cue's select is at least 1, while
// the raise slider is held, or when the pointer is off the close-up, so the tip then keeps its
// last place.
void DrawMiniCam::ProcessTriggeredAdvance() {
    const AimWidgets* view = ctx.widgets();
    const Cue* cue = view ? view->cue.get() : nullptr;
    if (!cue || cue->select < 1 || m_raiseCueSliderDown || !bMouseOver) return;
    const double pw = minicam_spr->width(), ph = minicam_spr->height();
    const kit::Point p = aim::stagePointer();
    // The pointer is in stage coordinates, so the picture's centre is brought there too by adding
    // the game view's origin to this sprite's position.
    const double cx = x() + ctx.view.play.gameX() + pw / 2, cy = y() + ctx.view.play.gameY() + ph / 2;
    double dx = p.x - cx, dy = p.y - cy;
    const double R = kTipReach * _width;
    const double d2 = dx * dx + dy * dy;
    if (d2 < R * R) {
        _layer->setButtonMode(true);
    } else {
        _layer->setButtonMode(false);
        // Outside the circle the offset is shortened to R in the same direction. With a width of
        // 200, R is 76, and a pointer at (90, 120), 150 away, puts the marker at (45.6, 60.8).
        const double len = std::sqrt(d2);
        dx = R * dx / len;
        dy = R * dy / len;
    }
    double mx = pw / 2 + dx, my = ph / 2 + dy;
    // Applied after the circle and to y alone, so a marker in the closed zone moves straight up to
    // its edge and keeps its sideways offset.
    if (my > noZoneY) my = noZoneY;
    beetle_img->setX(mx);
    beetle_img->setY(my);
    const CVector tip = TipOf(mx - pw / 2, my - ph / 2, pw, ph);
    m_cuetip.x = tip.x;
    m_cuetip.y = tip.y;
    // The helper gets the offset from the centre in pixels along with the close-up's size, not the
    // scaled tip.
    if (view->strikeCueBallHelper) view->strikeCueBallHelper->UpdateBeetle(mx - pw / 2, my - ph / 2, _width, _height);
}

// ---------------------------------------------------------------------------------------------
// The pointer
// ---------------------------------------------------------------------------------------------

void DrawMiniCam::OnMouseOver(kit::MouseEvent&) {
    KIT_TRACE("DrawMiniCam", "OnMouseOver", "******* OnMouseOver");
    if (!ctx.onTurn()) return;
    // Under mobile control the close-up does not take the pointer while g_bShotAim is set, so
    // bMouseOver stays as it was and the tip does not follow.
    if (ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE) {
        const ScreenAim* screen = ctx.view.play.screenAim();
        if (screen && screen->g_bShotAim) return;
    }
    bMouseOver = true;
    _layer->setButtonMode(true);
}

void DrawMiniCam::OnMouseOut(kit::MouseEvent&) {
    if (!ctx.onTurn()) return;
    KIT_TRACE("DrawMiniCam", "OnMouseOut", "OnMouseOut");
    bMouseOver = false;
    _layer->setButtonMode(false);
}

void DrawMiniCam::OnMouseDown(kit::MouseEvent&) {
    const Console* c = ctx.console();
    // A press during a running simulation is dropped before bMouseDown is set, so its release
    // cannot strike.
    if (c && c->bActiveSim) return;
    bMouseDown = true;
    // Puts the tip under the press at once, without waiting for the next aiming update.
    ProcessTriggeredAdvance();
    // Process fades the arrow out once this is false; Reset turns it on again.
    bArrowWhiteOn = false;
    AimWidgets* view = ctx.widgets();
    if (view && view->strikeCueBallHelper) view->strikeCueBallHelper->Show(true);
    if (view && view->controlsHelper) view->controlsHelper->OnMouseMove();
}

void DrawMiniCam::MouseUp() {
    KIT_TRACE("DrawMiniCam", "MouseUp", std::string("MouseUp - bMouseOver: ") + (bMouseOver ? "true" : "false"));
    // Releasing away from the picture is how a player backs out of a strike: the tip returns to
    // the centre and the press is forgotten.
    if (!bMouseOver) {
        Reset();
        bMouseDown = false;
        return;
    }
    // Cleared before the tip update below, which returns early while the slider counts as held.
    m_raiseCueSliderDown = false;
    if (bMouseDown) {
        bMouseDown = false;
        // The tip is taken once more at the release point, so the strike uses where the button
        // came up and not where it went down.
        ProcessTriggeredAdvance();
        StrikeBall();
    }
}

void DrawMiniCam::onSliderMouseDown(kit::MouseEvent&) {
    const double sliderX = m_raiseCueSlider->x();
    // The drag area has no width, which holds x fixed and lets y run from 0 to sliderBottomY_.
    m_raiseCueSlider->startDrag(false, kit::Rectangle(sliderX, 0, 0, sliderBottomY_));
    m_raiseCueSliderDown = true;
}

void DrawMiniCam::onSliderMouseUp(kit::MouseEvent&) {
    m_raiseCueSlider->stopDrag();
    m_raiseCueSliderDown = false;
}

// Centres the tip sideways and vertically but leaves the raise and its slider alone. The marker
// and the arrow are hidden only until Process shows them again.
void DrawMiniCam::Reset() {
    arrowwhite_img->setVisible(false);
    m_cuetip.x = 0;
    m_cuetip.y = 0;
    beetle_img->setX(minicam_spr->width() / 2);
    beetle_img->setY(minicam_spr->height() / 2);
    bArrowWhiteOn = true;
    beetle_img->setVisible(false);
}

// While this is off ProcessTriggered returns at once, so the raise and the no-go limit hold their
// last values. A press or release on the picture still moves the tip, since those handlers call
// ProcessTriggeredAdvance directly.
void DrawMiniCam::SetStrikeCueBallTextState(bool on) {
    strikeCueBallTextOn = on;
    if (on) {
        if (kit::TextField* f = strikeCueBallText->field(0); f && !f->visible()) {
            f->setVisible(true);
            _layer->setButtonMode(true);
        }
    } else {
        _layer->setButtonMode(false);
    }
}

void DrawMiniCam::ShowMouseIcon(bool show) {
    // A repeated call with the same state changes nothing, so the icon is not added again.
    if (show == _bMouseIconShow) return;
    _bMouseIconShow = show;
    if (show)
        addChild(_mouseIconSpr);
    else if (_mouseIconSpr->parent())
        removeChild(_mouseIconSpr.get());
}

void DrawMiniCam::Show(bool show) {
    KIT_TRACE("DrawMiniCam", "Show", std::string("DawMiniCam Show: ") + (show ? "true" : "false"));
}

// ---------------------------------------------------------------------------------------------
// The frame step
// ---------------------------------------------------------------------------------------------

void DrawMiniCam::Process(bool simulating) {
    // Everything is shown again on each call, which undoes the hiding done by Reset.
    minicambg_bmp->setVisible(true);
    beetle_img->setVisible(true);
    minicam_spr->setVisible(true);
    setVisible(true);
    if (alpha() < 1) setAlpha(1);
    if (_layer->alpha() < 1) _layer->setAlpha(1);
    // While balls are moving the picture stays visible, but the arrow and the mouse icon stand
    // still.
    if (simulating) return;

    // The phase advances by 0.08 a call, and by 0.14 on the player's turn. The bob follows |cos|,
    // which repeats every pi, so on turn one bob takes about 22 calls.
    counter += 0.08;
    if (!bArrowWhiteOn) {
        // From full alpha the arrow is gone after about five calls.
        const double a = arrowwhite_img->alpha() - 0.2;
        arrowwhite_img->setAlpha(a > 0 ? a : 0);
        if (a <= 0) arrowwhite_img->setVisible(false);
    }
    if (ctx.onTurn()) {
        counter += 0.06;
        const AimWidgets* view = ctx.widgets();
        const int select = view && view->cue ? view->cue->select : 0;
        const bool pointerControl = ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_PC;
        // With PC control the arrow waits until select reaches 2; with other control types 1 is
        // enough.
        if ((pointerControl && select >= 2) || (!pointerControl && select >= 1)) {
            _mouseIconSpr->setVisible(true);
            beetle_img->setVisible(true);
            if (bArrowWhiteOn) {
                _layer->setButtonMode(false);
                arrowwhite_img->setVisible(true);
                arrowwhite_img->setAlpha(1);
                const double w = minicam_spr->width(), h = minicam_spr->height();
                const double ax = w / 2 - anchorSide_ / 2, ay = h / 2 - anchorSide_ / 2;
                // This runs between -1 and 0, so the offsets below move the arrow up to 8 pixels
                // right and up together, and back.
                const double a = -std::fabs(std::cos(counter)), g = ctx.geometry.gameScale;
                // The offsets follow the window's scale and the picture its strip, so in a
                // wide window the arrow would leave the picture over the table's rail; its
                // whole bob is kept inside the picture.
                const double aw = arrowwhite_img->width(), ah = arrowwhite_img->height();
                // The 8 kept free on the right is the length of the bob. On a picture 200 wide
                // with an arrow of 60 the base stops at 132, and the bob's far end at 140 touches
                // the right edge.
                const double baseX = std::max(0.0, std::min(ax + 75 * g, w - aw - 8));
                // The bob goes upward, so here the 8 pixels are kept free at the top.
                const double baseY = std::min(h - ah, std::max(ay - 50 * g, 8.0));
                arrowwhite_img->setX(baseX - 8 * a);
                arrowwhite_img->setY(baseY + 8 * a);
            }
        }
    }
    // The counter runs only while the icon is shown, and the two pictures swap every 60 calls.
    if (_bMouseIconShow && ++_mouseIconTimer >= 60) {
        _mouseIconTimer = 0;
        setMouseIcon(_mouseIconState == 0 ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The cloth
// ---------------------------------------------------------------------------------------------

void DrawMiniCam::SetTableColour(int clothType, const HueColorMatrixFilter& filter,
                                 const kit::ColorTransform& transform) {
    _clothType = clothType;
    const auto source = minicambgOrig_bmp->bitmapData();
    if (!source) return;
    const int w = truncInt(minicambgOrig_bmp->width()), h = truncInt(minicambgOrig_bmp->height());
    // A fresh bitmap is made on each call and filled from the untouched source, so changing cloth
    // twice gives the second tint alone.
    auto data = kit::BitmapData::create(w, h, true, 0);
    data->draw(*source);
    if (clothType >= 1) {
        // The colour transform works on the pixels the hue filter has already changed, so swapping
        // the two steps could give other colours.
        data->applyFilter(*data, data->rect(), {0, 0}, *filter.get_Filter());
        data->colorTransform(data->rect(), transform);
    }
    minicambg_bmp->setBitmapData(data);
}

// ---------------------------------------------------------------------------------------------
// The strike
// ---------------------------------------------------------------------------------------------

namespace {

proto::GameStrikeSend BuildStrike(int table, int simEndIdx, const kit::Vector3D& P, const kit::Vector3D& Q,
                                  const kit::Vector3D& R, double power, double cueError,
                                  int calledPocket) {
    proto::GameStrikeSend m;
    RelayedStrike& s = m.strike;
    s.tableIdx = table;
    // Always the cue ball: StrikeBall returns before building a strike when another ball is
    // addressed.
    s.ballIdx = 0;
    s.simEndIdx = simEndIdx;
    // Narrowed here as the wire narrows them: the same single-precision values either way.
    for (auto [to, v] : {std::pair{s.P, &P}, std::pair{s.Q, &Q}, std::pair{s.R, &R}}) {
        to[0] = static_cast<float>(v->x);
        to[1] = static_cast<float>(v->y);
        to[2] = static_cast<float>(v->z);
    }
    s.aimError = static_cast<float>(cueError);
    s.power = static_cast<float>(power);
    s.calledPocket = calledPocket;
    return m;
}

} // namespace

// The order matters: the turn and clock checks come before any change, then the cue enters the
// striking phase and the controls are reset, and only then is the shot built and sent. StrikeDone
// comes last.
void DrawMiniCam::StrikeBall() {
    AimWidgets* view = ctx.widgets();
    Cue* cue = view ? view->cue.get() : nullptr;
    if (!cue || cue->select < 1) return;
    // The press may come after the turn has gone or the shot clock has run out (the release
    // of a press begun in time, the frames before the server's time-up comes back): the
    // server has passed or is passing the turn, so the shot stays set and nothing is sent.
    if (!ctx.onTurn() || ctx.needs.shotClockRanOut()) {
        KIT_TRACE("DrawMiniCam", "StrikeBall",
                  ctx.onTurn() ? "no strike: the shot clock has run out" : "no strike: not the player's turn");
        return;
    }
    cue->select = 3;
    if (view->drawTable) view->drawTable->BallInHandOff();
    // Ball and power are copied before the click is passed on and the power bar is reset, so the
    // strike carries the values in force at this moment.
    const int b = cue->ball_select;
    const double p = cue->cuePower;
    const kit::Point pointer = aim::stagePointer();
    if (view->mouseCtrl) view->mouseCtrl->Click(pointer.x, pointer.y, true);
    // Puts the slider back at the bottom for the next shot. m_cuetip.z is not written here, so the
    // strike built below can still carry the chosen raise; the next ProcessRaisedCue reads the
    // lowered slider and sets it to 0.
    m_raiseCue = 0;
    m_raiseCueSlider->setY(minicam_spr->y() + minicam_spr->height() - m_raiseCueSlider->height());
    if (b != 0) {
        if (view->powerBar) {
            view->powerBar->SetLabelAlpha(0.3);
            view->powerBar->powerPercent = 0;
        }
        // Only the cue ball is struck. With an object ball addressed the aiming starts over at
        // once, or the player would be left in the striking phase, where no press or right
        // press does anything, until the shot clock ran out. With no ball addressed the strike
        // is already sent: starting over would cancel it and let a second strike leave from
        // the same rest state, so the cue waits in the striking phase for the relayed shot.
        if (b != -1 && view->mouseCtrl) view->mouseCtrl->ResetClick();
        return;
    }
    view->fineTunerRestart();
    view->fineTunerWanted(false);
    Console* console = ctx.console();
    const Ball* cueBall = console ? console->ball(0) : nullptr;
    const int t = localTable(ctx);
    // Without a cue ball or a table nothing is sent, yet StrikeDone below still runs. A cue ball
    // found here also means the console is not null, which the use of m_cueError relies on.
    if (cueBall && t != -1) {
        const kit::Vector3D C(cueBall->m_P.x, cueBall->m_P.y, cueBall->m_P.z);
        const ScreenAim* screen = ctx.view.play.screenAim();
        const kit::Point aimAt = screen ? kit::Point{screen->_lMouseX, screen->_lMouseY} : kit::Point{0, 0};
        const double sx = aimAt.x, sy = aimAt.y;
        // The aim point goes from stage pixels to table units: the view's origin is taken off
        // first, then the scale applied. With gameX 100 and a factor of 0.5, a pointer x of 300
        // becomes 100.
        const kit::Vector3D S((sx - ctx.view.play.gameX()) * ctx.geometry.ScreenToVPTableWidth,
                              (sy - ctx.view.play.gameY()) * ctx.geometry.ScreenToVPTableHeight, 0);
        // The aim point mirrored through the cue ball: the shot runs from S through the ball.
        const kit::Vector3D P(2 * C.x - S.x, 2 * C.y - S.y, 2 * C.z - S.z);
        // The three values are the tip offsets and the raise; BuildStrike sends them as the
        // strike's R, with the mirrored point as P and the ball's centre as Q.
        const kit::Vector3D R(m_cuetip.x, m_cuetip.y, m_cuetip.z);
        // Called before the send and whether or not there is an outbox.
        ctx.needs.strikeDispatched();
        if (Outbox* out = ctx.view.outbox()) {
            // The strike carries the aim error the play controller drew for this shot and the
            // pocket the shooter called (-1: none).
            const CCallShots* called = view->drawTable ? view->drawTable->callShotsCtrl.get() : nullptr;
            // When the table has no seat record the strike goes out with a SimEndIdx of -1.
            const std::optional<TableSeats> rec = ctx.view.needs.tableSeats(t);
            out->Send(BuildStrike(t, rec ? rec->SimEndIdx : -1, P, C, R, p, console->m_cueError,
                                  called ? called->_pocketIdx : -1));
        }
        if (view->controlsHelper) {
            ++view->controlsHelper->g_myShotCount;
            view->controlsHelper->ResetHelpDelay();
        }
    }
    if (view->mouseCtrl) view->mouseCtrl->StrikeDone();
}

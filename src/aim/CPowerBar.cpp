// CPowerBar: layout, the press and the drag, power into aim point, the fill and the label.
#include "aim/CPowerBar.h"

#include "aim/AimContext.h"
#include "aim/AimWidgets.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/Console.h"
#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "base/NumberText.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Shape.h"
#include "kit/TextField.h"
#include "kit/Trace.h"
#include "sim/Ball.h"
#include "aim/CControlsHelper.h"
#include "view/AssetPicture.h"
#include "ui/FontEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTop = 40;            // the bar and its background sit this far down
constexpr double kPressOrigin = 80;    // a press is measured from here (the two 40s)
constexpr double kFullPowerUnits = 4000;

std::string numberText(double v) {
    return std::to_string(static_cast<long long>(v));
}

} // namespace

CPowerBar::CPowerBar(AimContext& context) : ctx(context) {
    setX(0);
    setY(kTop);
    bmp = AssetPicture("CPowerBar", "img/powerbar.png");
    PowerBarImg = kit::Sprite::create();
    PowerBarImg->addChild(bmp);

    // Nearly invisible, but it takes the presses beside the narrow bar as well. Drawn at scale 1:
    // Resize scales it with the window, and a width already scaled for a window that opened
    // large would be scaled twice, reaching over the right-hand pockets' call markers.
    dummyBg = kit::Sprite::create();
    kit::Graphics& g = dummyBg->graphics();
    g.beginFill(0x000000);
    g.drawRect(0, 0, 32, 336);
    g.endFill();
    dummyBg->setAlpha(0.01);
    addChild(dummyBg);

    PowerBarBg = kit::Sprite::create();
    PowerBarBg->addChild(kit::Bitmap::create(kit::BitmapData::create(19, 256, false, 0xFF222222)));
    PowerBarBg->setX(9 + 4);
    PowerBarBg->setY(kTop);
    PowerBarBg->setAlpha(0.6);
    addChild(PowerBarBg);

    PowerBarImg->setX(9 + 4);
    PowerBarImg->setY(kTop);
    addChild(PowerBarImg);

    _width = _height = PowerBarBg->height();

    // Kept in the list (masks are never drawn) so it follows the bar wherever the table view
    // lies on the stage.
    maskRect = kit::Shape::create();
    addChild(maskRect);

    _fntSize = 16;
    format.font = "Garrison ExtraBold Sans BOLD";
    if (kit::Assets::exists(FontEngine::GARRISON_FONT)) format.font = kit::Assets::getFont(FontEngine::GARRISON_FONT).fontName;
    format.color = 0xFFFFFF;
    format.size = _fntSize;
    pbarText = kit::TextField::create();
    pbarText->setDefaultTextFormat(format);
    pbarText->setEmbedFonts(true);
    pbarText->setHtmlText(LabelText(0));
    pbarText->setWidth(200);
    pbarText->setHeight(19);
    pbarText->setRotation(-90);  // reads upwards
    pbarText->setBackground(false);
    pbarText->setMouseEnabled(false);
    pbarText->setSelectable(false);
    disp = kit::Sprite::create();
    disp->setMouseEnabled(false);
    disp->setMouseChildren(false);
    disp->setX(21);
    disp->setY(240);
    disp->addChild(pbarText);
    addChild(disp);

    PowerBarBg->setAlpha(0.6);
    pbarText->setAlpha(1);
    powerPercent = 0;
    UpdatePower();
    UpdatePowerBar();
    bLeft = false;
}

CPowerBar::~CPowerBar() = default;

// ---------------------------------------------------------------------------------------------
// The pure rules
// ---------------------------------------------------------------------------------------------

double CPowerBar::PowerAt(double y, double height) {
    if (!(height > 0) || std::isnan(y)) return 0;
    const double e = std::min(height, std::max(0.0, y));
    return (height - e) / height * 100;
}

double CPowerBar::pressOrigin() const { return _bFullScreen ? kPressOrigin * ctx.geometry._scaleFactor : kPressOrigin; }

double CPowerBar::StageYForPower(double percent) const { return pressOrigin() + _height * (1 - percent / 100); }

std::string CPowerBar::LabelText(double power) {
    return "SHOT POWER " + numberText(std::floor(power + 0.5)) + "%";
}

int CPowerBar::WantedSelect() const { return ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE ? 1 : 2; }

// ---------------------------------------------------------------------------------------------
// Listeners, the press and the drag
// ---------------------------------------------------------------------------------------------

void CPowerBar::AddEventListeners() {
    if (bAddedEventListeres) return;
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CPowerBar::OnMouseDown);
    setButtonMode(true);
    bAddedEventListeres = true;
}

void CPowerBar::RemoveEventListeners() {
    if (!bAddedEventListeres) return;
    removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CPowerBar::OnMouseDown);
    setButtonMode(false);
    bAddedEventListeres = false;
}

void CPowerBar::OnMouseDown(kit::MouseEvent& e) {
    AimWidgets* view = ctx.widgets();
    const Cue* cue = view ? view->cue.get() : nullptr;
    if (!cue || cue->select != WantedSelect()) {
        // Outside its phase the bar is just more of the table.
        const kit::Point p = aim::stagePointer();
        if (view && view->mouseCtrl) view->mouseCtrl->Click(p.x, p.y);
        return;
    }
    g_mouseDown = true;
    if (view->controlsHelper) view->controlsHelper->OnMouseMove();
    const double origin = pressOrigin();
    setFromHeight(e.stageY - origin);
    UpdatePowerBar();
}

void CPowerBar::ProcessTriggered() {
    if (!g_mouseDown || !ctx.onTurn()) return;
    const AimWidgets* view = ctx.widgets();
    if (!view || !view->cue || view->cue->select != WantedSelect()) return;
    setFromHeight(aim::stagePointer().y - PowerBarBg->y() - y());
}

void CPowerBar::setFromHeight(double y) {
    powerPercent = PowerAt(y, _height);
    UpdatePower();
}

// ---------------------------------------------------------------------------------------------
// Power into aim point
// ---------------------------------------------------------------------------------------------

void CPowerBar::UpdatePower() {
    if (powerPercent == 0) powerPercent = 0.1;
    AimWidgets* view = ctx.widgets();
    Cue* cue = view ? view->cue.get() : nullptr;
    if (!cue || cue->ball_select == -1) return;
    Console* console = ctx.console();
    const Ball* ball = console ? console->ball(cue->ball_select) : nullptr;
    ScreenAim* screen = ctx.view.play.screenAim();
    if (!ball || !screen) {
        KIT_TRACE("CPowerBar", "UpdatePower", "no ball at index " + std::to_string(cue->ball_select));
        return;
    }
    const kit::Point aimAt{screen->_lMouseX, screen->_lMouseY};
    if (!std::isfinite(powerPercent) || !std::isfinite(aimAt.x) || !std::isfinite(aimAt.y)) {
        KIT_TRACE("CPowerBar", "UpdatePower", "a power or aim point that is not a number is ignored");
        return;
    }
    const double gx = ctx.view.play.gameX(), gy = ctx.view.play.gameY();
    const kit::Vector3D spos(ball->m_P.x, ball->m_P.y, 0);
    const kit::Vector3D p2((aimAt.x - gx) * ctx.geometry.ScreenToVPTableWidth,
                           (aimAt.y - gy) * ctx.geometry.ScreenToVPTableHeight, 0);
    kit::Vector3D dir(p2.x - spos.x, p2.y - spos.y, 0);
    dir.normalize();  // a zero vector stays zero: the aim point then falls on the ball
    const double d = powerPercent / 100 * kFullPowerUnits;
    const double X = (spos.x + d * dir.x) * ctx.geometry.VPToScreenTableWidth + gx;
    const double Y = (spos.y + d * dir.y) * ctx.geometry.VPToScreenTableHeight + gy;
    screen->_lMouseX = X;
    screen->_lMouseY = Y;
    screen->powerReach(powerPercent);
    cue->UpdateCue(X, Y, false, true);
    if (cue->select == 2 && console) console->TestBall(ctx.view.needs.frameInput(), X, Y, true);
}

// ---------------------------------------------------------------------------------------------
// Drawing and layout
// ---------------------------------------------------------------------------------------------

void CPowerBar::UpdatePowerBar() {
    if (!(powerPercent >= 0 && powerPercent <= 100)) return;
    y1 = powerPercent / 100 * _height;
    kit::Graphics& g = maskRect->graphics();
    g.clear();
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, _width, y1 + 1);
    g.endFill();
    maskRect->setX(PowerBarImg->x());
    maskRect->setY(PowerBarImg->y() + _height - maskRect->height());
    PowerBarImg->setMask(maskRect);
    pbarText->setHtmlText(LabelText(powerPercent));
}

void CPowerBar::Process(bool simulating) {
    followPhase();
    if (simulating) return;
    if (powerPercent == 0 && bActive) {
        PowerBarBg->setAlpha(0.6);
        pbarText->setAlpha(0.4);
        bActive = false;
        UpdatePowerBar();
    } else if (powerPercent != 0 && !bActive) {
        PowerBarBg->setAlpha(0.6);
        pbarText->setAlpha(0.95);
        bActive = true;
        UpdatePowerBar();
    }
}

// With no shot in hand a press on the bar does nothing (no ball is chosen for the table click
// it passes on), yet its hit area reaches over the cloth beside the cushion it stands on: a
// ball resting against that cushion must take its own press then, or it cannot be chosen.
// From the choice of a ball on, the bar takes the pointer again.
void CPowerBar::followPhase() {
    const AimWidgets* view = ctx.widgets();
    const bool idle = !view || !view->cue || view->cue->select == 0;
    setMouseEnabled(!idle);
    setMouseChildren(!idle);
}

void CPowerBar::SetLabelAlpha(double alpha) { pbarText->setAlpha(alpha); }

void CPowerBar::applyFontSize() {
    format.size = _fntSize;
    pbarText->setTextFormat(format);
    pbarText->setDefaultTextFormat(format);
}

void CPowerBar::SetPositionLeft(bool left) {
    const double s = ctx.geometry._scaleFactor;
    bLeft = left;
    KIT_TRACE("CPowerBar", "SetPositionLeft",
              "------------------ SetPositionLeft Main._scaleFactor: " + NumberText::realToText(s));
    dummyBg->setScaleX(s);
    dummyBg->setScaleY(s);
    for (kit::Sprite* part : {PowerBarBg.get(), PowerBarImg.get()}) {
        part->setScaleX(1.2 * s);
        part->setScaleY(s);
    }
    if (left) {
        setX(0);
        PowerBarBg->setX(0);
    } else {
        setX(ctx.geometry._tableWidth - dummyBg->width());
        KIT_TRACE("CPowerBar", "SetPositionLeft",
                  "------------------ SetPositionLeft resize, x: " + NumberText::realToText(x()) +
                      ", dummyBg.width: " + NumberText::realToText(dummyBg->width()) +
                      ", PowerBarBg.width: " + NumberText::realToText(PowerBarBg->width()));
        PowerBarBg->setX(dummyBg->width() - PowerBarBg->width());
    }
    setY(kTop * s);
    PowerBarBg->setY(kTop * s);
    dummyBg->setX(0);
    dummyBg->setY(PowerBarBg->y() - kTop * s);
    _fntSize = static_cast<int>(17 * s);
    pbarText->setWidth(200 * s);
    pbarText->setHeight(19 * s);
    disp->setX(left ? 5 * s : PowerBarBg->x() + 5 * ctx.geometry.gameScaleX);
    disp->setY(245 * s);
    PowerBarImg->setX(PowerBarBg->x());
    PowerBarImg->setY(PowerBarBg->y());
    _width = _height = PowerBarBg->height();
    applyFontSize();
    UpdatePowerBar();
    fitLabel(left);
}

// The label's font is taller than 19 scaled pixels, and the label turned upwards stands that
// tall across the bar: it grows to hold its line (gutters included), and on the right it moves
// left by as much, never past the bar's own right edge, which is the table view's (its offset
// follows the window's width, which outgrows the table's in a wide window).
void CPowerBar::fitLabel(bool left) {
    // The box's own height: the field is turned, so its height on the bar runs across it.
    const double depth = std::max(pbarText->boxHeight(), pbarText->textHeight() + 4);
    const double end = left ? disp->x() + pbarText->boxHeight()
                            : std::min(disp->x() + pbarText->boxHeight(), dummyBg->x() + dummyBg->width());
    pbarText->setHeight(depth);
    if (!left) disp->setX(end - depth);
}

void CPowerBar::Resize(double tableViewWidth, double tableViewHeight, bool fullScreen) {
    (void)tableViewWidth;
    (void)tableViewHeight;
    _fntSize = static_cast<int>(17 * ctx.geometry._scaleFactor);
    applyFontSize();
    _bFullScreen = fullScreen;
    SetPositionLeft(bLeft);
}

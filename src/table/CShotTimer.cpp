#include "table/CShotTimer.h"

#include "base/Geometry.h"
#include "rules/ShotClock.h"
#include "comms/Outbox.h"
#include "table/CTableCtrl.h"
#include "kit/Assets.h"
#include "kit/Trace.h"
#include "table/TableContext.h"

#include <cmath>
#include <string>

namespace {
const char* const kCountFont = "fonts/GarrisonBD.ttf";
}

CShotTimer::CShotTimer(TableContext& ctx) : ctx_(ctx), SHOT_TIME(rules::kShotClockSeconds) {
    outline = std::make_shared<kit::GlowFilter>();
    shotTime = SHOT_TIME;
    m_width = std::floor(ctx_.geometry.gameScale * 32 + 0.5);
    m_height = std::floor(ctx_.geometry.gameScale * 24 + 0.5);

    surface = kit::Sprite::create();
    drawBox();

    outline->blurY = 1.2;
    outline->blurX = 1.2;
    outline->color = 0x000000;
    outline->quality = 3;
    outline->strength = 20;
    filterArray.push_back(outline);

    timer_tf = std::make_shared<kit::TextField>();
    if (kit::Assets::exists(kCountFont)) format.font = kit::Assets::getFont(kCountFont).fontName;
    format.color = 0xEEEEEE;
    format.align = "left";
    format.size = static_cast<double>(static_cast<int>(ctx_.geometry.gameScale * 20));
    timer_tf->setDefaultTextFormat(format);
    timer_tf->setText(std::to_string(shotTime));
    timer_tf->setAutoSize("center");
    timer_tf->setMouseEnabled(false);
    timer_tf->setEmbedFonts(true);
    timer_tf->setX(surface->width() * 0.5 - timer_tf->width() * 0.5);
    timer_tf->setY(-1);

    surface->addChild(timer_tf);
    addChild(surface);

    timer_seconds = kit::Timer::create(1000);
}

CShotTimer::~CShotTimer() {
    if (timer_seconds) {
        timer_seconds->stop();
        timer_seconds->removeEventListener(kit::TimerEvent::TIMER, this, &CShotTimer::OnSecondTick);
    }
}

void CShotTimer::drawBox() {
    kit::Graphics& g = surface->graphics();
    g.beginFill(0x000000, 0.3);
    g.drawRect(0, 0, m_width, m_height);
    g.endFill();
}

void CShotTimer::showCount() { timer_tf->setText(std::to_string(shotTime)); }

void CShotTimer::Reset() {
    ranOut_ = false;
    shotTime = SHOT_TIME;
    showCount();
}

void CShotTimer::Start() {
    ranOut_ = false;
    timer_seconds->addEventListener(kit::TimerEvent::TIMER, this, &CShotTimer::OnSecondTick);
    timer_seconds->start();
    setVisible(true);
}

void CShotTimer::Stop() {
    timer_seconds->stop();
    timer_seconds->removeEventListener(kit::TimerEvent::TIMER, this, &CShotTimer::OnSecondTick);
}

// The clock stands at 0 for one whole second before it runs out, so the shooter gets the
// full SHOT_TIME seconds. Every client counts, but only the shooter's reports: one time-up
// per run-out, because the stop comes first and only a new Start ticks again.
void CShotTimer::OnSecondTick(kit::TimerEvent&) {
    if (shotTime != 0) {
        --shotTime;
    } else {
        Stop();
        ranOut_ = true;
        const int table = ctx_.local.tableIdx;
        if (table != -1 && ctx_.tables && ctx_.outbox() &&
            (ctx_.tables->MyTurn() || ctx_.tables->MyTurnPractice())) {
            ctx_.outbox()->SendServerTimeUp(table);
            KIT_TRACE("CShotTimer", "OnSecondTick", "the shot clock ran out at table " + std::to_string(table) + "; time up sent");
        }
    }
    showCount();
}

void CShotTimer::ReSize() {
    // The box is sized by the scale of the moment, as when it was made: one made in a large
    // window would otherwise keep its size and push the count off a smaller one.
    m_width = std::floor(ctx_.geometry.gameScale * 32 + 0.5);
    m_height = std::floor(ctx_.geometry.gameScale * 24 + 0.5);
    const double size = static_cast<double>(static_cast<int>(ctx_.geometry._scaleFactor * 15));
    surface->graphics().clear();
    drawBox();
    format.size = size;
    timer_tf->setTextFormat(format);
    timer_tf->setDefaultTextFormat(format);
    // On the box's own middle: the surface's extent still holds the count at its old size.
    timer_tf->setX(m_width * 0.5 - timer_tf->width() * 0.5);
    timer_tf->setY(m_height * 0.5 - timer_tf->height() * 0.5);
}

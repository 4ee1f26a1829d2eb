#pragma once
// CShotTimer: the table screen's shot clock, a small box counting the seconds left for the
// shot from SHOT_TIME down to 0, one a second. The tick that finds 0 stops the clock and, on
// the client of the player whose turn it is (game or own practice table), sends the time-up;
// the server relays it and every client at the table applies the shot-clock foul. Watchers
// and the opponent run the same clock but never report.
//
// The table-screen controller makes one for the run (CGameCtrl::shotTimer), hidden at
// (0, 346). The rules Reset and Start it after every judgement; the strike Stops it; practice
// and match end hide it. Start shows it; Stop alone leaves it on screen with its count.
#include "kit/BitmapFilter.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"
#include "kit/Timer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TableContext;

class CShotTimer : public kit::Sprite {
    TableContext& ctx_;

public:
    explicit CShotTimer(TableContext& ctx);
    ~CShotTimer() override;

    std::shared_ptr<kit::Timer> timer_seconds;  // 1000 ms, unlimited ticks while started
    std::int32_t shotTime = 0;                  // seconds left; the number shown
    std::shared_ptr<kit::Sprite> surface;       // the box and the count
    kit::TextFormat format;
    std::shared_ptr<kit::TextField> timer_tf;
    // Prepared but attached to nothing: the count is drawn without an outline.
    std::shared_ptr<kit::GlowFilter> outline;
    std::vector<std::shared_ptr<kit::BitmapFilter>> filterArray;
    std::int32_t SHOT_TIME;  // rules::kShotClockSeconds, the clock the server counts too
    double m_width = 0;   // box size, from the game scale at construction and at each resize
    double m_height = 0;

    void Reset();  // the count back to SHOT_TIME
    void Start();  // runs from the current count and shows the clock
    void Stop();   // freezes the count; stays visible
    // The tick that found 0 stopped the clock, and no Reset or Start since: on the shooter's
    // client its time-up has left, so no strike of this turn may follow it.
    bool RanOut() const { return ranOut_; }
    void OnSecondTick(kit::TimerEvent& e);
    // Redraws the box and re-lays the count for the current table scale.
    void ReSize();

private:
    bool ranOut_ = false;
    void drawBox();
    void showCount();
};

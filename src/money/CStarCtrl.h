#pragma once
// CStarCtrl and CStar: sparkles, small star pictures thrown from a point. Each star flies
// off with its start velocity, falls under a light gravity while its speed decays by 4% a
// frame, stays fully opaque for 30 frames and then fades by 0.05 a frame; on its 20th fading
// frame it asks its layer to remove it. The layer has 16 slots: a new star takes the lowest
// free one, and with every slot taken a new star is not made.
//
// The shared controller keeps one layer below the bet-payout coins (betStars), made afresh
// with each payout and cleared when it goes; no screen of the game spawns stars in it. Randomness (which picture a star shows) is the kit's plain
// random source, never the seeded one the clients share.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <array>
#include <memory>

class CStarCtrl;

class CStar : public kit::Sprite {
public:
    // Built hidden for slot idx; it reports its end to `owner`.
    CStar(int idx, std::weak_ptr<CStarCtrl> owner = {});

    // One frame of motion and fading; the first frame also places and shows it.
    void OnEnterFrame(kit::Event& e);
    // Takes its picture off and stops its frame step.
    void Destroy();

    std::shared_ptr<kit::Bitmap> _starBmp;
    std::shared_ptr<kit::Bitmap> _starGrayBmp;
    float _x = 0, _y = 0;
    float _vx = 0, _vy = 0;
    int _life = 0;   // frames left at full opacity
    int _idx = 0;    // the slot that holds this star
    bool _bVisible = false;
    int _type = 0;   // 0 the plain star, 1 the gray one

private:
    std::weak_ptr<CStarCtrl> owner_;
};

class CStarCtrl : public kit::Sprite {
public:
    static constexpr int MAX_STARS = 16;

    // A star at (x, y) with velocity (vx, vy) px a frame in the lowest free slot; nothing
    // when all are taken.
    void Create(int x, int y, float vx, float vy);
    // Removes the star of that slot; an index no star holds changes nothing.
    void Destroy(int idx);
    void DestroyAll();

    std::array<std::shared_ptr<CStar>, MAX_STARS> _stars;
};

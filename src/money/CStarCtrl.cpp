/*
 * Each star runs itself: Create puts it in a free slot and on the layer, and its own ENTER_FRAME
 * handler moves it from then on. The end goes the other way, as the faded star calls its owner's
 * Destroy with its slot index, which takes it off the layer, stops its handler and empties the
 * slot. The owner pointer is weak, so star and layer don't keep each other alive.
 */
#include "money/CStarCtrl.h"

#include "kit/Scheduler.h"
#include "view/AssetPicture.h"

namespace {

std::shared_ptr<kit::Bitmap> starPicture(const char* id) {
    auto bmp = AssetPicture("CStar", id, true);
    bmp->setScaleX(0.7);
    bmp->setScaleY(0.7);
    return bmp;
}

} // namespace

CStar::CStar(int idx, std::weak_ptr<CStarCtrl> owner) : _idx(idx), owner_(std::move(owner)) {
    _starBmp = starPicture("img/star.png");
    _starGrayBmp = starPicture("img/star_gray.png");
    // The plain star seven times in ten.
    _type = kit::Scheduler::instance().random() < 0.7 ? 0 : 1;
    addChild(_type == 0 ? _starBmp : _starGrayBmp);
    _bVisible = false;
    setVisible(false);
    addEventListener(kit::Event::ENTER_FRAME, this, &CStar::OnEnterFrame);
}

void CStar::OnEnterFrame(kit::Event&) {
    // Gravity before the damping.
    _vy = _vy + 0.2f;
    _vx = _vx * 0.96f;
    // Damping covers this frame's gravity too: a _vy of -5 becomes (-5 + 0.2) * 0.96 = -4.608, and
    // a long fall levels off towards 4.8.
    _vy = _vy * 0.96f;
    _x = _x + _vx;
    _y = _y + _vy;
    setX(_x);
    setY(_y);
    if (_life != 0) {
        --_life;
    } else {
        setAlpha(alpha() - 0.05);
        if (alpha() <= 0) {
            // The layer removes and frees this star; the dispatch keeps it alive to the end
            // of this handler.
            if (auto owner = owner_.lock()) owner->Destroy(_idx);
            return;
        }
    }
    // Create fills only _x and _y, so the star stays hidden until the setX and setY above have
    // placed it.
    if (!_bVisible) {
        _bVisible = true;
        setVisible(true);
    }
}

void CStar::Destroy() {
    const auto& shown = _type == 0 ? _starBmp : _starGrayBmp;
    if (shown->parent() == this) removeChild(shown);
    removeEventListener(kit::Event::ENTER_FRAME, this, &CStar::OnEnterFrame);
}

void CStarCtrl::Create(int x, int y, float vx, float vy) {
    for (int i = 0; i < MAX_STARS; ++i) {
        if (_stars[i]) continue;
        // shared_from_this needs a layer already held by a shared_ptr, as
        // MoneyArea::CreateBetStars makes it.
        auto star = std::make_shared<CStar>(i, std::static_pointer_cast<CStarCtrl>(shared_from_this()));
        star->_x = static_cast<float>(x);
        star->_y = static_cast<float>(y);
        star->_vx = vx;
        star->_vy = vy;
        star->_life = 30;
        _stars[i] = star;
        addChild(star);
        return;
    }
}

void CStarCtrl::Destroy(int idx) {
    for (auto& star : _stars) {
        if (!star || star->_idx != idx) continue;
        if (star->parent() == this) removeChild(star);
        star->Destroy();
        star.reset();
    }
}

void CStarCtrl::DestroyAll() {
    for (int i = 0; i < MAX_STARS; ++i)
        if (_stars[i]) Destroy(i);
}

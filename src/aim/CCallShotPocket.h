#pragma once
// CCallShotPocket: one pocket's marker of the called-pocket overlay (CCallShots): a question
// mark while the pocket may be called, an arrow on the called pocket, bobbing toward its
// pocket from the table side. A nearly invisible disc around the pocket takes the presses; a
// press calls this pocket.
#include "base/CVector.h"
#include "kit/Event.h"
#include "kit/Geom.h"
#include "kit/Sprite.h"

#include <cstdint>
#include <memory>

namespace kit {
class Bitmap;
}
class CCallShots;
struct AimContext;

class CCallShotPocket : public kit::Sprite {
public:
    AimContext& ctx;
    static constexpr double DEG2RAD = 3.141592653589793 / 180;

    // (x, y) the pocket's centre in table-view pixels at scale 1; idx its index.
    CCallShotPocket(AimContext& ctx, double x, double y, int idx, double radius, CCallShots* owner = nullptr);
    ~CCallShotPocket() override;

    // 0 or 1: the question mark; 2: the arrow; anything else: neither.
    void SetState(int s);
    void SetOrientation(double degrees);
    void Process();
    void ReSize(double scale);
    // The distance from p1 to the marker when the line through p1 and p2 passes within reach
    // of it and the marker lies ahead of p1; -1 otherwise.
    double CheckSightLine(const CVector& p1, const CVector& p2) const;
    void SetPosition(double x, double y);
    void SetOffset(double dx, double dy);
    void ShowPocket(bool on);

    int state() const { return _state; }
    int index() const { return _idx; }
    double markerX() const { return _x; }
    double markerY() const { return _y; }
    // The box its picture (the question mark or the arrow) covers wherever its bob takes it,
    // in its own coordinates; empty while it shows neither. The same at every moment of the bob,
    // so what keeps clear of it stays put while it bobs.
    kit::Rectangle Reach() const;
    kit::Sprite& picture() { return *_spr; }
    const kit::Sprite& picture() const { return *_spr; }
    kit::Sprite& region() { return *_pocketRegionSpr; }

private:
    void OnMouseDown(kit::MouseEvent& e);

    CCallShots* owner_ = nullptr;
    std::int32_t _state = 0;
    std::shared_ptr<kit::Bitmap> _arrowBmp, _questionBmp;
    std::shared_ptr<kit::Sprite> _spr, _pocketRegionSpr;
    // Holds the question mark turned back against the marker's orientation, so it reads
    // upright at every pocket while the arrow turns to point into its pocket.
    std::shared_ptr<kit::Sprite> _questionSpr;
    double _x = 0, _y = 0, _xorig = 0, _yorig = 0;
    std::int32_t _idx = 0;
    double _timer = 0;
    double _pocketRegionXOrig = 0, _pocketRegionYOrig = 0;
    double _pocketRadius = 25;
};

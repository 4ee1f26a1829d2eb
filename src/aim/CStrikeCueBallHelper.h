#pragma once
// CStrikeCueBallHelper: the strike hint (TableViewCtrl::strikeCueBallHelper, absent while not
// shown): a picture of the cue ball with a marker where the tip will strike; a press on it
// strikes as the close-up does. It builds its content when it joins the stage.
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>

namespace kit {
class Bitmap;
}

struct AimContext;
class CStrikeCueBallHelper : public kit::Sprite {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    static constexpr double alphaOn = 0.35;

    explicit CStrikeCueBallHelper(AimContext& ctx);
    ~CStrikeCueBallHelper() override;

    void Show(bool show);
    void Process();
    // The marker for a tip offset (x, y) measured on a close-up of that size.
    void UpdateBeetle(double x, double y, double width, double height);
    void Destroy();

    // The marker's place on a hint W by H for a tip offset (x, y) on a close-up of the given
    // size: the centre, with the offset magnified 1.1 times relative to the picture.
    static double BeetleAt(double offset, double closeUpSide, double hintSide);

    bool shown() const { return bShow; }
    kit::Sprite* marker() { return beetleSpr.get(); }
    kit::Sprite* picture() { return strikeBallSpr.get(); }

private:
    void OnAddedToStage(kit::Event& e);
    void OnMouseDown(kit::MouseEvent& e);

    std::shared_ptr<kit::Bitmap> strikeBallBmp;
    std::shared_ptr<kit::Sprite> strikeBallSpr, beetleSpr;
    bool bShow = true;
};

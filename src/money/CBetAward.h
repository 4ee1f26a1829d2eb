#pragma once
// CBetAward: the pay-out at the end of a match: the coin stack for the table's bet with its
// amount beside it glides from the bet tab toward the winner's name, fades over its last 50
// pixels and goes once it is within 10 pixels of the goal. The shared controller owns the
// one award (CCommonCtrl::betAward): CreateBetAward builds and starts it, Process steps it
// once a frame, DestroyBetAward takes it away. The flight is a pull toward the goal
// proportional to the distance, damped 5 % a frame, so it always arrives (in 80 to 140
// frames for goals from 50 to 3000 pixels away). The award reads no game state once started.
#include "kit/Bitmap.h"
#include "kit/Geom.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

struct MoneyContext;

class CBetAward : public kit::Sprite {
public:
    explicit CBetAward(MoneyContext& ctx);
    ~CBetAward() override;

    std::vector<std::shared_ptr<kit::Bitmap>> _coinsBmp;  // 8 slots; slot 7 stays empty
    std::shared_ptr<kit::Sprite> _surface;
    kit::TextFormat _format;
    std::shared_ptr<kit::TextField> _betText;
    double _xEnd = 0, _yEnd = 0;
    double _x = 0, _y = 0;
    double _vx = 0, _vy = 0;
    bool _bActive = false;
    double vectX = 0, vectY = 0;  // goal minus position, this frame

    void InitCoinImages();
    void Create(std::int32_t amount, double x, double y, double xEnd, double yEnd);
    void CreateAward(std::int32_t amount);
    void Process();
    void Destroy();

private:
    MoneyContext& ctx_;
};

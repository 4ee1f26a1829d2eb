#pragma once
// CShadow: a soft shadow plate at the depth of the ball's centre. A sphere carries none, one
// or three of them by the shadow mode (CSphere::UpdateShadowsOptions).
#include "CBallPlate.h"

class CShadow : public CBallPlate {
public:
    static constexpr const char* kPicture = "img/ball_textures/shadow.png";

    explicit CShadow(std::shared_ptr<kit::Scene3D> scene, double lightRefX = 0, double lightRefY = 0,
                     double distanceFactor = 100, double alpha = 0.2);
};

#pragma once
// CEnvMap: the reflection highlight plate that every sphere carries just in front of its
// ball (depth −37), so it lies over the ball and fades with it.
#include "CBallPlate.h"

class CEnvMap : public CBallPlate {
public:
    static constexpr const char* kPicture = "img/ball_textures/env.png";

    explicit CEnvMap(std::shared_ptr<kit::Scene3D> scene, double lightRefX = 0, double lightRefY = 0,
                     double distanceFactor = 100, double alpha = 0.5);
};

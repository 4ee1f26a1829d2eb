/*
 * Passes the shadow picture and its placement arguments unchanged to the plate base.
 */
#include "CShadow.h"

CShadow::CShadow(std::shared_ptr<kit::Scene3D> scene, double lightRefX, double lightRefY, double distanceFactor,
                 double alpha)
    : CBallPlate("CShadow", kPicture, std::move(scene), lightRefX, lightRefY, distanceFactor, alpha) {}

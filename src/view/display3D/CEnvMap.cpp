/*
 * Supplies the highlight picture to CBallPlate, which does all the plate's work.
 */
#include "CEnvMap.h"

CEnvMap::CEnvMap(std::shared_ptr<kit::Scene3D> scene, double lightRefX, double lightRefY, double distanceFactor,
                 double alpha)
    : CBallPlate("CEnvMap", kPicture, std::move(scene), lightRefX, lightRefY, distanceFactor, alpha) {}

#include "ObstaclePoint.h"

#include "SimGlobals.h"

ObstaclePoint::ObstaclePoint(ObstacleCourse* owner, const CVector& position) : MyApp(owner) {
    const double k = SimGlobals::kStartScreenToVP;
    m_start = CVector(position.x * k, position.y * k, 0);
}

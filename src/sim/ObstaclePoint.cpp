/*
 * Converts a corner from screen to table units, one ratio for both axes, keeping both forms.
 */
#include "ObstaclePoint.h"

#include "ObstacleCourse.h"
#include "base/TableSpace.h"

ObstaclePoint::ObstaclePoint(ObstacleCourse* owner, const CVector& position) : MyApp(owner), m_sx(position.x), m_sy(position.y) {
    const double k = TableSpace::kStartScreenToVP;
    m_start = CVector(position.x * k, position.y * k, 0);
}

#include "ObstacleLine.h"

#include "ObstacleCourse.h"
#include "base/TableSpace.h"

ObstacleLine::ObstacleLine(ObstacleCourse* owner, const CVector& s, const CVector& e, bool doubleSided)
    : bDoubleSided(doubleSided), MyApp(owner), m_sx0(s.x), m_sy0(s.y), m_sx1(e.x), m_sy1(e.y) {
    // The boundary is converted with the start-up ratio (both axes use the width ratio, which
    // equals the height ratio), never with the live one: see TableSpace.
    const double k = TableSpace::kStartScreenToVP;
    m_start = CVector(s.x * k, s.y * k, 0);
    m_end = CVector(e.x * k, e.y * k, 0);
    CVector d(m_end.x - m_start.x, m_end.y - m_start.y, m_end.z - m_start.z);
    CVector up(0, 0, 1);
    m_normal = up.Cross(d);
    m_normal.normalize();
}

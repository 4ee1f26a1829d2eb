/*
 * Draws the corners in the order given, closing back to p1, at full fill opacity; the shape's own
 * alpha alone makes the streak faint.
 */
#include "view/CChalkLinesObj.h"

CChalkLinesObj::CChalkLinesObj(const CVector& p1, const CVector& p2, const CVector& p3, const CVector& p4,
                               double alpha)
    : trapezium(kit::Shape::create()) {
    kit::Graphics& g = trapezium->graphics();
    g.beginFill(CHALK_COLOUR, 1);
    g.moveTo(p1.x, p1.y);
    g.lineTo(p2.x, p2.y);
    g.lineTo(p3.x, p3.y);
    g.lineTo(p4.x, p4.y);
    g.lineTo(p1.x, p1.y);
    g.endFill();
    trapezium->setAlpha(alpha);
    addChild(trapezium);
}

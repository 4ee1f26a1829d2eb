#pragma once
// CChalkLinesObj: one chalk streak on the cloth, a filled quadrilateral in the table layer's
// pixels, drawn in the chalk colour at the alpha it was made with.
#include "base/CVector.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"

#include <cstdint>
#include <memory>

class CChalkLinesObj : public kit::Sprite {
public:
    static constexpr std::uint32_t CHALK_COLOUR = 0x66D17B;

    CChalkLinesObj(const CVector& p1, const CVector& p2, const CVector& p3, const CVector& p4, double alpha);

    CVector _start, _end;  // kept for the streak's ends; nothing fills them yet
    std::shared_ptr<kit::Shape> trapezium;
};

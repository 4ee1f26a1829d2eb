/*
 * Computes vector products, lengths and turns; every operation writes scratch fields, so even Dot
 * needs a non-const object.
 */
#include "CVector.h"

#include <cmath>

CVector::CVector(double x_, double y_, double z_) : kit::Vector3D(x_, y_, z_, 0) {}

CVector CVector::Cross(const kit::Vector3D& v) {
    f1 = y * v.z;
    f2 = z * v.y;
    f3 = x * v.z;
    f4 = z * v.x;
    f5 = x * v.y;
    f6 = y * v.x;
    fx = f1 - f2;
    fy = -(f3 - f4);
    fz = f5 - f6;
    R.x = fx;
    R.y = fy;
    R.z = fz;
    return CVector(fx, fy, fz);
}

double CVector::Dot(const kit::Vector3D& v) {
    f2 = y * v.y;
    f3 = z * v.z;
    f1 = (x * v.x + y * v.y) + z * v.z;
    return f1;
}

double CVector::Magnitude2() {
    f2 = y * y;
    f3 = z * z;
    f1 = (x * x + y * y) + z * z;
    return f1;
}

double CVector::Magnitude() {
    // Magnitude2 has just left the squared length in f1, which the root now replaces: (3, 4, 0)
    // gives 25, then 5.
    f1 = std::sqrt(Magnitude2());
    return f1;
}

CVector CVector::RotateXY(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The result goes into R, so x is still unturned when R.y needs it.
    R.x = s * y + c * x;
    f1 = s * x;
    f2 = c * y;
    R.y = f2 - f1;
    R.z = z;
    return CVector(R.x, R.y, R.z);
}

#pragma once
// HueColorMatrixFilter: the cloth's colour matrix, built from hue rotations and saturation
// changes and handed to the kit as a ColorMatrixFilter.
//
// A colour matrix is 20 reals: rows red, green, blue, alpha of four source factors and an
// offset (0..255 units). Every composition keeps only the 3 x 3 colour part; the alpha row
// stays (0, 0, 0, 1, 0) and no offset survives, because the cloth picture's alpha must pass
// through untouched. The current matrix is the left factor, so a colour meets the
// operations in the reverse order of the calls: after reset, Hue and Saturation, a colour is
// first saturated, then hue-rotated.
//
// The shared controller owns the one instance (CCommonCtrl::_clothFilter) and rebuilds it
// for every cloth; the table layer, the 3D background, the cue-ball close-up and the cloth
// chooser read its Filter, which is a fresh copy each time.
#include "kit/BitmapFilter.h"

#include <memory>
#include <vector>

class HueColorMatrixFilter {
public:
    using Matrix = std::vector<double>;

    Matrix matrix;

    HueColorMatrixFilter();
    // Both make matrix a fresh identity; the hue last set is kept.
    void Identity();
    void reset();
    // Composes a saturation change (clamped to 0..1) and returns the clamped value. A value
    // that is not a number changes nothing and returns the identity's 1.
    double set_Saturation(double s);

    double _h = 0;  // the hue last set, degrees

    // Composes a rotation of h degrees and returns it in radians. A value that is not
    // finite changes nothing (and returns 0).
    double set_Hue(double h);
    double get_Hue() const { return _h; }
    // a[i] + b[i] for every index of a; a missing b entry counts as 0.
    static Matrix add(const Matrix& a, const Matrix& b);
    // a[i]·x for every index of a, and exactly 0 where a[i] is 0 (so -0 becomes 0).
    static Matrix multiply(double x, const Matrix& a);
    // Composes the 3 x 3 colour part of m onto matrix; m's offsets and alpha are dropped.
    void concat(const Matrix& m);
    // A new kit filter with the current 20 entries.
    std::shared_ptr<kit::ColorMatrixFilter> get_Filter() const;

    // Property-style access.
    double Hue() const { return _h; }
    void setHue(double h) { set_Hue(h); }
    void setSaturation(double s) { set_Saturation(s); }
    std::shared_ptr<kit::ColorMatrixFilter> Filter() const { return get_Filter(); }

    static Matrix identity();
    // The 3 x 3 luminance rows and the hue-rotation cosine and sine parts, row-major.
    static const Matrix& luminance();
    static const Matrix& cosinePart();
    static const Matrix& sinePart();
    // A 3 x 3 row-major matrix as a 4 x 5 colour matrix with the plain alpha row.
    static Matrix expand(const Matrix& m3);
};

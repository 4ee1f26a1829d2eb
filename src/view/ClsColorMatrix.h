#pragma once
// ClsColorMatrix: stateless builders of 20-entry colour matrices (the kit's
// ColorMatrixFilter layout: rows red, green, blue, alpha of four factors and an offset)
// and their product.
//
// Every one-value builder clamps its value to -1..1. adjustColor composes hue, saturation,
// brightness and contrast in that order; because multiplyMatrix drops the target's old
// offsets, the brightness offsets do not survive the contrast step.
#include <optional>
#include <vector>

class ClsColorMatrix {
public:
    using Matrix = std::vector<double>;

    static inline const double lR = 0.213;
    static inline const double lG = 0.715;
    static inline const double lB = 0.072;

    static Matrix adjustColor(std::optional<double> brightness, std::optional<double> contrast,
                              std::optional<double> saturation, std::optional<double> hue);
    // v·180 degrees.
    static Matrix adjustHue(double v);
    // Saturation 1 + v: 0 grey, 1 unchanged, 2 doubled.
    static Matrix adjustSaturation(double v);
    // Factors 1 + v on every channel, alpha included; offsets 128·(1 - factor).
    static Matrix adjustContrast(double v);
    // Offsets 255·v on red, green and blue.
    static Matrix adjustBrightness(double v);
    // target = target x other, in place; entries missing from either count as 0.
    static void multiplyMatrix(Matrix& target, const Matrix& other);

    static double clampUnit(double v);
};

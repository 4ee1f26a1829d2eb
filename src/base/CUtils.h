#pragma once
// CUtils: sine and cosine by whole degrees from a 360-entry table, for per-frame drawing code
// that wants a cheap, allocation-free look-up. One instance lives for the whole run.
#include <array>

class CUtils {
public:
    CUtils();

    // Both take the whole degree at or below the exact angle (0.9999° reads entry 0), never
    // the nearest one. The degree value is reduced into [0, 360) with an exact remainder, so
    // any finite angle, however many turns, finds its entry at once; an angle that is not
    // finite (or whose degree value overflows) reads entry 0, for cosine as for sine.
    double sin(double angle) const;
    // The table's sine of the whole degree below the angle plus 90.
    double cos(double angle) const;

    // Entry i is the sine of i degrees, computed as sin((i·π) / 180).
    const std::array<double, 360>& sineLUT() const { return _sineLUT; }

private:
    int degreeIndex(double angle, int offset) const;

    std::array<double, 360> _sineLUT{};
};

// The one look of the interface pictures: dark slate panels, light buttons, gold for money
// and levels. Colours and the shapes every picture reuses live here.
#pragma once

#include <cairo.h>

#include "Colour.h"

namespace baize::assetgen {

namespace ui {

inline constexpr Rgb kSlateDeep = hexRgb(0x171D25);
inline constexpr Rgb kSlate = hexRgb(0x232B36);
inline constexpr Rgb kSlateRaised = hexRgb(0x2F3947);
inline constexpr Rgb kSlateEdge = hexRgb(0x4A5768);
inline constexpr Rgb kInk = hexRgb(0x1B222B);    // dark text on light faces
inline constexpr Rgb kPaper = hexRgb(0xEEF1F5);  // light text on slate
inline constexpr Rgb kMuted = hexRgb(0x9AA6B5);
inline constexpr Rgb kGold = hexRgb(0xF0BE45);
inline constexpr Rgb kGoldDeep = hexRgb(0xB7831F);
inline constexpr Rgb kGoldLight = hexRgb(0xFFE39A);
inline constexpr Rgb kGrey = hexRgb(0xA9B0B9);
inline constexpr Rgb kRed = hexRgb(0xD23A32);
inline constexpr Rgb kGreen = hexRgb(0x2FA55A);
inline constexpr Rgb kBlue = hexRgb(0x2F73D0);
inline constexpr Rgb kCloth = hexRgb(0x1E5AAA);  // the untinted cloth
inline constexpr Rgb kWood = hexRgb(0x6A3B1F);

}  // namespace ui

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A star outline with `points` tips alternating between the two radii.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation);

// A dark slate panel with a light top edge and a darker border.
void fillPanel(cairo_t* cr, double x, double y, double w, double h, double radius);

// A thin gold frame line inside a panel's edge.
void goldTrim(cairo_t* cr, double x, double y, double w, double h, double radius);

// Gold linear gradient from light (top) through gold to deep (bottom), over [y0, y1].
cairo_pattern_t* goldGradient(double y0, double y1);

}  // namespace baize::assetgen

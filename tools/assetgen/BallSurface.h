// What a ball looks like on its surface, unlit: base colour, stripe band, number discs and
// the cue ball's spin dots. Every ball picture (textures, flat balls, atlas, close-ups) asks
// this one description for the colour at a point of the unit sphere, in the texture's frame
// (see SphereMapping.h), so they all agree.
#pragma once

#include <memory>
#include <vector>

#include "Colour.h"
#include "TextPainter.h"
#include "Vec3.h"

namespace baize::assetgen {

class BallSurface {
public:
    struct Design {
        Rgb base;
        bool stripe = false;
        int number = 0;         // 0: no number discs
        bool spinDots = false;  // small red dots that show the cue ball's spin
    };

    // Ball 0 is the cue ball; 1-15 the object balls with their numbers when asked.
    static Design designFor(int ball, bool withNumber);
    static Rgb paletteColour(int ball);  // 0: the cue ball's warm white

    // The text painter renders the digits once; it is not kept.
    BallSurface(const Design& design, const TextPainter& text);

    Rgb colourAt(Vec3 p) const;

private:
    double digitInk(double x, double y) const;  // x, y in [-1, 1] across the disc

    struct Disc {
        Vec3 centre;
        Vec3 east;
    };

    Design design_;
    Disc discs_[2];
    double discScale_;     // sine of the disc's angular radius
    double stripeLimit_;   // |y| beyond which a stripe ball is white
    double spinDotLimit_;  // cosine of a spin dot's angular radius
    int maskSize_ = 0;
    std::shared_ptr<const std::vector<float>> digitMask_;
};

}  // namespace baize::assetgen

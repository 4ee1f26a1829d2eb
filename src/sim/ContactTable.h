#pragma once
// ContactTable: which balls may touch which, kept from one physics sub-step to the next.
//
// The contact phase of a sub-step tests every ordered pair, and most pairs are far apart. The
// test's opening (both balls active, neither a ghost, centres less than 62 apart) has no side
// effects, so the play controller asks this table instead of the balls: it keeps each
// ball's centre and, per pair, whether the centres are within 62, and re-measures a ball
// only when its centre changed since (bit for bit). Its answer is exactly the balls' answer,
// so the order and outcome of every contact stay what every client computes.
//
// A re-measure looks only at balls in the same or a neighbouring band of 64 units along x:
// centres further apart along x are at least 62 apart, and the exact sum says so too, so
// leaving them out changes no answer. A centre that is not a finite number near the table
// is measured against everyone, as the exact sum would have it.
#include <cstdint>
#include <memory>
#include <vector>

class Ball;

class ContactTable {
public:
    static constexpr int kMax = 16;

    // Brings the table up to date with the first `count` balls (after the moves of a
    // sub-step): centres that changed are re-measured against the other balls.
    void update(const std::vector<std::unique_ptr<Ball>>& balls, std::int32_t count);
    // After ball i took part in a contact: its centre and ghost state are read again.
    void refresh(std::int32_t i, const Ball* b, std::int32_t count);
    // Bit j set when ball i may touch ball j now (Ball::MayTouch to the bit).
    std::uint32_t row(std::int32_t i) const {
        if ((open_ >> i & 1u) == 0) return 0;
        return near_[i] & open_ & ~(1u << i);
    }

private:
    static constexpr int kBands = 64;
    static constexpr int kBandOffset = 4;  // band 0 starts at x = -256

    void take(std::int32_t i, const Ball* b);
    void measure(std::int32_t i, std::uint32_t everyone);

    const Ball* ball_[kMax] = {};
    std::uint64_t bits_[kMax][3] = {};  // the centre's bit patterns last measured
    double x_[kMax] = {}, y_[kMax] = {}, z_[kMax] = {};
    std::uint32_t near_[kMax] = {};     // bit j: centres less than 62 apart (or not a number)
    std::uint32_t open_ = 0;            // bit i: active and not a ghost
    std::int32_t band_[kMax] = {};      // the ball's band along x, -1 for "everyone's neighbour"
    std::uint32_t bands_[kBands] = {};  // the balls in each band
    std::uint32_t wild_ = 0;            // balls in no band
    std::int32_t count_ = -1;
};

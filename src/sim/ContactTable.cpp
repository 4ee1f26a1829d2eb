#include "ContactTable.h"

#include "Ball.h"

#include <bit>
#include <cstring>

namespace {

void centreBits(const Ball& b, std::uint64_t out[3]) {
    std::memcpy(&out[0], &b.m_P.x, sizeof(double));
    std::memcpy(&out[1], &b.m_P.y, sizeof(double));
    std::memcpy(&out[2], &b.m_P.z, sizeof(double));
}

bool opens(const Ball* b) {
    return b != nullptr && Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE) && b->m_ghost == 0;
}

} // namespace

void ContactTable::take(std::int32_t i, const Ball* b) {
    const std::uint32_t bit = 1u << i;
    if (band_[i] >= 0)
        bands_[band_[i]] &= ~bit;
    else
        wild_ &= ~bit;
    ball_[i] = b;
    const double x = b ? b->m_P.x : 0;
    x_[i] = x;
    y_[i] = b ? b->m_P.y : 0;
    z_[i] = b ? b->m_P.z : 0;
    if (b)
        centreBits(*b, bits_[i]);
    else
        std::memset(bits_[i], 0, sizeof bits_[i]);
    // The band is x / 64 shifted to be positive and truncated; a NaN fails both tests. The
    // shift may round a centre a hair below a band's upper edge into the next band, but such
    // a centre is still more than 62 from anything two bands below it, so no pair that may
    // touch is ever left out.
    if (x >= -64.0 * kBandOffset && x < 64.0 * (kBands - kBandOffset)) {
        band_[i] = static_cast<std::int32_t>(x / 64 + kBandOffset);
        bands_[band_[i]] |= bit;
    } else {
        band_[i] = -1;
        wild_ |= bit;
    }
}

void ContactTable::measure(std::int32_t i, std::uint32_t everyone) {
    const std::uint32_t bit = 1u << i;
    std::uint32_t candidates = everyone;
    if (band_[i] >= 0) {
        const int b = band_[i];
        candidates = bands_[b] | wild_;
        if (b > 0) candidates |= bands_[b - 1];
        if (b + 1 < kBands) candidates |= bands_[b + 1];
        candidates &= everyone;
    }
    candidates &= ~bit;
    std::uint32_t row = 0;
    while (candidates != 0) {
        const int j = std::countr_zero(candidates);
        candidates &= candidates - 1;
        // The same sum as Ball::MayTouch (and CollideWithBall), so the verdict is the same;
        // (−a)² = a², so the pair reads alike from either side.
        const double px = x_[i] - x_[j], py = y_[i] - y_[j], pz = z_[i] - z_[j];
        row |= static_cast<std::uint32_t>(!((px * px + py * py) + pz * pz >= 3844)) << j;
    }
    // The table stays symmetric, so only the pairs whose verdict changed need the other
    // ball's side put right.
    std::uint32_t flipped = near_[i] ^ row;
    near_[i] = row;
    while (flipped != 0) {
        const int j = std::countr_zero(flipped);
        flipped &= flipped - 1;
        near_[j] ^= bit;
    }
}

void ContactTable::update(const std::vector<std::unique_ptr<Ball>>& balls, std::int32_t count) {
    if (count > kMax) count = kMax;
    if (count < 0) count = 0;
    const bool recount = count != count_;
    if (recount) {
        // Start afresh: every ball is placed again and measured.
        count_ = count;
        std::memset(bands_, 0, sizeof bands_);
        std::memset(near_, 0, sizeof near_);
        wild_ = 0;
        for (int i = 0; i < kMax; ++i) band_[i] = -1;
        wild_ = (1u << kMax) - 1;
    }
    const std::uint32_t everyone = count == 0 ? 0 : (count >= 32 ? ~0u : (1u << count) - 1);
    open_ = 0;
    std::uint32_t changed = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const Ball* b = balls[static_cast<std::size_t>(i)].get();
        if (opens(b)) open_ |= 1u << i;
        bool moved = recount || ball_[i] != b;
        if (!moved && b != nullptr) {
            std::uint64_t now[3];
            centreBits(*b, now);
            moved = now[0] != bits_[i][0] || now[1] != bits_[i][1] || now[2] != bits_[i][2];
        }
        if (moved) {
            take(i, b);
            changed |= 1u << i;
        }
    }
    // Balls beyond the count take part in nothing (only balls below it are ever banded).
    wild_ &= everyone;
    while (changed != 0) {
        const int i = std::countr_zero(changed);
        changed &= changed - 1;
        measure(i, everyone);
    }
}

void ContactTable::refresh(std::int32_t i, const Ball* b, std::int32_t count) {
    if (count > kMax) count = kMax;
    if (i < 0 || i >= count) return;
    if (opens(b))
        open_ |= 1u << i;
    else
        open_ &= ~(1u << i);
    take(i, b);
    measure(i, count >= 32 ? ~0u : (1u << count) - 1);
}

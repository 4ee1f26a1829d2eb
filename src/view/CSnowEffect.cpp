/*
 * Runs a fixed pool of snowflakes that the constructor fills and Process recycles. A resting flake
 * is off the display list; starting one adds it as a child and landing removes it, while the pool
 * keeps owning it throughout. Process starts flakes before it moves the falling ones, so a new
 * flake moves in its first step.
 */
#include "view/CSnowEffect.h"

#include "kit/Graphics.h"
#include "kit/Scheduler.h"

namespace {

double random01() { return kit::Scheduler::instance().random(); }

} // namespace

CSnowEffectParticle::CSnowEffectParticle(float radius, float) {
    graphics().beginFill(0xFFFFFF);
    graphics().drawCircle(0, 0, radius);
    graphics().endFill();
}

CSnowEffect::CSnowEffect(int count, int height) : MAX_SNOW(count < 0 ? 0 : count), m_height(height) {
    for (int i = 0; i < MAX_SNOW; ++i) {
        const float radius = static_cast<float>(1.5 + 2.5 * random01());
        auto flake = std::make_shared<CSnowEffectParticle>(radius, 1.0f);
        flake->weight = 0.3f * radius;
        snow.push_back(flake);
    }
}

void CSnowEffect::CreateSnowParticle(float x, float y) {
    for (const auto& flake : snow) {
        if (flake->status) continue;
        flake->status = true;
        flake->setX(x);
        flake->setY(y);
        flake->vx = 0;
        flake->vy = 1;
        addChild(flake);
        return;
    }
}

void CSnowEffect::Process() {
    if (random01() * 100 < 30) {
        // The starting x lies between -100 and 760.
        for (int i = 0; i < 2; ++i) CreateSnowParticle(static_cast<float>(860 * random01() - 100), 0);
    }
    if (random01() * 1000 < 10) {
        m_wind = static_cast<float>(m_wind + 0.1 * random01() - 0.05);
        if (m_wind < -0.2f) m_wind = -0.2f;
        if (m_wind > 0.2f) m_wind = 0.2f;
    }
    for (const auto& flake : snow) {
        if (!flake->status) continue;
        // With gravity 0.1 the speed settles near 1.15, as (1.15 + 0.1) × 0.92 = 1.15, so a flake
        // of weight 1.2 falls about 1.4 pixels a step.
        flake->vy = (flake->vy + m_gravity) * 0.92f;
        flake->vx = (flake->vx + m_wind) * 0.92f;
        flake->setX(flake->x() + flake->vx * (0.3 / flake->weight));
        flake->setY(flake->y() + flake->vy * flake->weight);
        if (flake->y() >= m_height) {
            // Only the child list shrinks here; the loop walks snow, which stays unchanged.
            removeChild(flake);
            flake->status = false;
        }
    }
}

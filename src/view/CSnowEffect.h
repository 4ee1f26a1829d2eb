#pragma once
// CSnowEffect and CSnowEffectParticle: a layer of falling snow over whatever lies below it.
// White dots of random size (radius 1.5 to 4) start along the top edge, drift with a slowly
// changing wind (within -0.2 and 0.2), fall faster the bigger they are, and return to the
// pool when they reach the layer's height. The pool has a fixed size: with every flake
// falling, no new one starts. It snows while the owner calls Process, once a step.
//
// A self-contained effect: no screen of the game lays it over its content yet. Randomness is
// the kit's plain random source, never the seeded one the clients share.
#include "kit/Bitmap.h"
#include "kit/Sprite.h"

#include <memory>
#include <vector>

class CSnowEffectParticle : public kit::Sprite {
public:
    // A resting flake drawn as a white disc of that radius; the second value is not used.
    explicit CSnowEffectParticle(float radius, float unused = 0);

    bool status = false;  // falling
    std::shared_ptr<kit::Bitmap> bmp;  // never set
    float vx = 0, vy = 0;
    float weight = 0;  // 0.3 × radius: scales the fall and damps the wind
};

class CSnowEffect : public kit::Sprite {
public:
    explicit CSnowEffect(int count, int height = 100);

    // Starts the first resting flake at (x, y); nothing when every flake is falling.
    void CreateSnowParticle(float x, float y);
    // New flakes (two, three steps in ten) and a wind change (one step in a hundred) by
    // chance, then every falling flake moves; a flake at or past the height rests again.
    void Process();

    int MAX_SNOW = 0;
    std::vector<std::shared_ptr<CSnowEffectParticle>> snow;
    int m_height = 100;
    float m_gravity = 0.1f;
    float m_wind = 0;
};

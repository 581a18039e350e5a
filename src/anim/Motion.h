#pragma once
// Force and velocity records of the physics-step mover.
#include "engine/math/Vector3.h"

namespace game {

struct Force {
    engine::Vector3 dir;
    float power = 0;
    float atten = 1;

    Force() = default;
    Force(engine::Vector3 d, float p) : dir(d), power(p) {}
    Force(engine::Vector3 d, float p, float a) : dir(d), power(p), atten(a) {}
};

struct Velocity {
    engine::Vector3 dir;
    float v = 0;          // current speed
    float atten = 1;      // speed lost per physics step
    float tempValue = 0;  // extra speed for one step only

    Velocity() = default;
    // Normalises the direction; no original speed.
    Velocity(engine::Vector3 d, float speed) : dir(d.normalized()), v(speed) {}
    // Keeps the direction as given and remembers the speed.
    Velocity(engine::Vector3 d, float speed, float a) : dir(d), v(speed), atten(a), m_OriginalV(speed) {}

    float originalV() const { return m_OriginalV; }
    void Atten() { v -= atten; }

private:
    float m_OriginalV = 0;
};

}  // namespace game

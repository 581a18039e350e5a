#pragma once
// Moves a knife in a straight line on a timetable, for galleries and tests that cut without a
// player: after `delay` seconds (scaled) it starts a new slice and goes from `from` to `to`
// (world positions) in `duration` seconds, once, then switches its object off.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace slicing {

class KnifeSweep : public engine::Behaviour {
    LS_COMPONENT(KnifeSweep, Behaviour)
public:
    // Seconds before the sweep starts.
    float delay = 1.0f;
    // Seconds the sweep takes.
    float duration = 0.3f;
    // Where the sweep starts and ends, in the world.
    engine::Vector3 from, to;

    void Start() override;
    void FixedUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    float m_Elapsed = 0;
    bool m_Started = false;
};

}  // namespace slicing

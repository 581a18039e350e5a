#pragma once
// A scripted knife for showcases and tests: `delay` seconds (scaled) after it starts, it cuts
// the ropes on `target` (none: this object) and below along the world segment from–to, once.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace rope {

class TimedRopeCut : public engine::Behaviour {
    LS_COMPONENT(TimedRopeCut, engine::Behaviour)
public:
    // Seconds from the first update to the cut.
    float delay = 1.0f;
    // The segment, in world space.
    engine::Vector3 from;
    engine::Vector3 to;
    // Whose ropes are cut; none: this object's.
    engine::Ref<engine::GameObject> target;

    // The cut has happened (whether or not it found a rope).
    bool done() const { return m_Done; }
    // It found a rope to cut.
    bool cutSomething() const { return m_Cut; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;

private:
    float m_Elapsed = 0.0f;
    bool m_Done = false;
    bool m_Cut = false;
};

}  // namespace rope

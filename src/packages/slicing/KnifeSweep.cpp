#include "packages/slicing/KnifeSweep.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/slicing/Knife.h"

namespace slicing {

void KnifeSweep::Start() {
    transform()->SetPosition(from);
}

// In the fixed steps, so that the knife moves by the same amount between the steps that
// measure its motion.
void KnifeSweep::FixedUpdate() {
    m_Elapsed += engine::Time::deltaTime();
    if (m_Elapsed < delay) return;
    if (!m_Started) {
        m_Started = true;
        if (auto* knife = GetComponent<Knife>()) knife->BeginNewSlice();
    }
    const float t = duration > 0 ? std::min((m_Elapsed - delay) / duration, 1.0f) : 1.0f;
    transform()->SetPosition(engine::Vector3::Lerp(from, to, t));
    if (t >= 1.0f && m_Elapsed - delay > duration + 0.1f) gameObject()->SetActive(false);
}

void KnifeSweep::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("delay", delay);
    v.Field("duration", duration);
    v.Field("from", from);
    v.Field("to", to);
}

}  // namespace slicing

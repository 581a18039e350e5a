/*
 * Adds up frame time in Update and, once the delay is reached, makes a single cut and keeps
 * whether it found a rope.
 */
#include "packages/rope/TimedRopeCut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/rope/RopeCut.h"

namespace rope {

void TimedRopeCut::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("delay", delay);
    v.Field("from", from);
    v.Field("to", to);
    v.Field("target", target);
}

void TimedRopeCut::Update() {
    if (m_Done) return;
    m_Elapsed += engine::Time::deltaTime();
    if (m_Elapsed < delay) return;
    // Set whatever the cut finds, so a miss is not retried.
    m_Done = true;
    m_Cut = RopeCut::CutBelow(target ? target.get() : gameObject(), from, to);
}

}  // namespace rope

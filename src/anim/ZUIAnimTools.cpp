#include "anim/ZUIAnimTools.h"

#include "engine/serialize/FieldVisitor.h"

namespace game {

DoActionDelay* ZUIAnimTools::doActionDelay() {
    if (!m_DoActionDelay) {
        m_DoActionDelay = GetComponent<DoActionDelay>();
        if (!m_DoActionDelay) m_DoActionDelay = gameObject()->AddComponent<DoActionDelay>();
    }
    return m_DoActionDelay.get();
}

void ZUIAnimTools::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("curve", curve);
}

}  // namespace game

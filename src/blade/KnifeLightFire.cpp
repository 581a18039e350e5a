#include "blade/KnifeLightFire.h"

#include "base/ResourceManager.h"
#include "blade/KnifeLightPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void KnifeLightFire::Awake() {
    m_knifeLight = GetComponent<KnifeLightPlayer>();
    // However the fire came onto the blade, the blade must know it to put it out for the next
    // stroke, or the flames would come back on the old stroke's points.
    if (m_knifeLight && !m_knifeLight->knifeLightFire) m_knifeLight->knifeLightFire = this;
}

void KnifeLightFire::OnEnable() {
    m_Fxs.clear();
    if (!m_knifeLight) m_knifeLight = GetComponent<KnifeLightPlayer>();
    const engine::GameObject* tpl =
        fireFX ? fireFX.get() : ResourceManager::Load<engine::GameObject>(DefaultFirePath);
    if (!tpl || !m_knifeLight) return;
    const auto& points = m_knifeLight->lastPoses;
    for (size_t i = 0; i < points.size(); i += 2) {
        engine::GameObject* fx = engine::Instantiate(tpl, points[i] + engine::Vector3{0, -0.12f, -0.1f},
                                                     engine::Quaternion::identity);
        fx->transform()->SetParent(transform(), true);
        m_Fxs.emplace_back(fx);
    }
}

void KnifeLightFire::OnDisable() {
    for (auto& fx : m_Fxs)
        if (fx) engine::Object::Destroy(fx.get());
    m_Fxs.clear();
}

void KnifeLightFire::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("fireFX", fireFX);
}

}  // namespace game

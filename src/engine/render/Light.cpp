/*
 * Keeps a list of the enabled lights, from which the brightest directional one is chosen. Enabling
 * adds a light; disabling or destroying removes it, so the list holds no dangling pointer.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/serialize/FieldVisitor.h"

namespace engine {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
void Unregister(Light* l) {
    auto& v = Lights();
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
}  // namespace

Light* Light::MainDirectional() {
    Light* best = nullptr;
    for (Light* l : Lights()) {
        if (l->m_Type != LightType::Directional) continue;
        // Intensity 2 with a largest channel of 0.5 ties with intensity 1 on white; on a tie the
        // light enabled earlier stays.
        if (!best || l->m_Intensity * l->m_Color.maxColorComponent() >
                         best->m_Intensity * best->m_Color.maxColorComponent())
            best = l;
    }
    return best;
}

void Light::OnEnable() {
    // Removing first keeps a light from being listed twice.
    Unregister(this);
    Lights().push_back(this);
}
void Light::OnDisable() {
    Unregister(this);
}
void Light::OnDestroy() {
    Unregister(this);
}

void Light::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("lightType", m_Type);
    v.Field("color", m_Color);
    v.Field("intensity", m_Intensity);
}

}  // namespace engine

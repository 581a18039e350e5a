#pragma once
// A light. The shaders take one directional light, the brightest enabled one; other kinds are
// kept for content but do not light anything yet.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
    LS_COMPONENT(Light, Behaviour)
public:
    LightType type() const { return m_Type; }
    void SetType(LightType t) { m_Type = t; }
    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    float intensity() const { return m_Intensity; }
    void SetIntensity(float i) { m_Intensity = i; }

    // The brightest enabled directional light, or null.
    static Light* MainDirectional();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

private:
    LightType m_Type = LightType::Directional;
    Color m_Color = Color::white;
    float m_Intensity = 1.0f;
};

}  // namespace engine

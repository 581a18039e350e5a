#pragma once
// Scene-wide look: the sky gradient cameras clear to and the ambient light. Defaults come from
// the project settings ("environment"); a RenderEnvironment component in a scene changes them.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
public:
    static Color skyTopColor;
    static Color skyHorizonColor;
    static Color skyGroundColor;
    static Color ambientSkyColor;
    static Color ambientGroundColor;
    static void ResetToDefaults();
};

// Sets RenderSettings while it is enabled (the last one enabled wins).
class RenderEnvironment : public Behaviour {
    LS_COMPONENT(RenderEnvironment, Behaviour)
public:
    Color skyTopColor;
    Color skyHorizonColor;
    Color skyGroundColor;
    Color ambientSkyColor;
    Color ambientGroundColor;

    RenderEnvironment();
    void OnEnable() override { Apply(); }
    void Apply() const;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine

/*
 * Holds the global sky and ambient colours that the render system copies into its views. Project
 * settings fill them first, and a RenderEnvironment overwrites them through Apply when it is
 * enabled or when its fields are read in while it is active. There is one set for the whole
 * process, so the last writer decides what later views show.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/ProjectSettings.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

// Until the engine starts: the project's look once InstallRender resets them.
Color RenderSettings::skyTopColor = ProjectSettings::Get().environment.skyTop;
Color RenderSettings::skyHorizonColor = ProjectSettings::Get().environment.skyHorizon;
Color RenderSettings::skyGroundColor = ProjectSettings::Get().environment.skyGround;
Color RenderSettings::ambientSkyColor = ProjectSettings::Get().environment.ambientSky;
Color RenderSettings::ambientGroundColor = ProjectSettings::Get().environment.ambientGround;

void RenderSettings::ResetToDefaults() {
    const EnvironmentColors& e = ProjectSettings::Get().environment;
    skyTopColor = e.skyTop;
    skyHorizonColor = e.skyHorizon;
    skyGroundColor = e.skyGround;
    ambientSkyColor = e.ambientSky;
    ambientGroundColor = e.ambientGround;
}

// Starts from the colours in force now, not the project's, so enabling a fresh component changes
// nothing until a field differs.
RenderEnvironment::RenderEnvironment()
    : skyTopColor(RenderSettings::skyTopColor),
      skyHorizonColor(RenderSettings::skyHorizonColor),
      skyGroundColor(RenderSettings::skyGroundColor),
      ambientSkyColor(RenderSettings::ambientSkyColor),
      ambientGroundColor(RenderSettings::ambientGroundColor) {}

// The fields are plain copies: after changing one from code, call this to make it take effect.
void RenderEnvironment::Apply() const {
    RenderSettings::skyTopColor = skyTopColor;
    RenderSettings::skyHorizonColor = skyHorizonColor;
    RenderSettings::skyGroundColor = skyGroundColor;
    RenderSettings::ambientSkyColor = ambientSkyColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
}

void RenderEnvironment::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("skyTopColor", skyTopColor);
    v.Field("skyHorizonColor", skyHorizonColor);
    v.Field("skyGroundColor", skyGroundColor);
    v.Field("ambientSkyColor", ambientSkyColor);
    v.Field("ambientGroundColor", ambientGroundColor);
    // Loading can happen after OnEnable has already applied the old values, so they are pushed
    // again. Writing fields out, or reading into an inactive component, leaves the globals alone.
    if (v.reading() && isActiveAndEnabled()) Apply();
}

}  // namespace engine

#include "engine/render/RenderSettings.h"

#include "engine/serialize/FieldVisitor.h"

namespace engine {

namespace {
Color Hex(const char* h) {
    bool ok = false;
    return Color::FromHex(h, ok);
}
}  // namespace

Color RenderSettings::skyTopColor = Hex("#7FB8F5");
Color RenderSettings::skyHorizonColor = Hex("#E6F2FF");
Color RenderSettings::skyGroundColor = Hex("#EFE6D8");
Color RenderSettings::ambientSkyColor = Hex("#A3ADBD");
Color RenderSettings::ambientGroundColor = Hex("#857D73");

void RenderSettings::ResetToDefaults() {
    skyTopColor = Hex("#7FB8F5");
    skyHorizonColor = Hex("#E6F2FF");
    skyGroundColor = Hex("#EFE6D8");
    ambientSkyColor = Hex("#A3ADBD");
    ambientGroundColor = Hex("#857D73");
}

RenderEnvironment::RenderEnvironment()
    : skyTopColor(RenderSettings::skyTopColor),
      skyHorizonColor(RenderSettings::skyHorizonColor),
      skyGroundColor(RenderSettings::skyGroundColor),
      ambientSkyColor(RenderSettings::ambientSkyColor),
      ambientGroundColor(RenderSettings::ambientGroundColor) {}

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
    if (v.reading() && isActiveAndEnabled()) Apply();
}

}  // namespace engine

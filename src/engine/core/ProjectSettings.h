#pragma once
// The project settings file (assets/ProjectSettings.json): layer names, tags, the layer
// collision matrix, the physics step, the first scene and the scene-wide look.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// The sky cameras clear to and the ambient light, before a scene's RenderEnvironment changes
// them: "environment": {"skyTop": "#RRGGBB", "skyHorizon", "skyGround", "ambientSky",
// "ambientGround"}, each optional.
struct EnvironmentColors {
    Color skyTop;
    Color skyHorizon;
    Color skyGround;
    Color ambientSky;
    Color ambientGround;
};

class ProjectSettings {
public:
    static constexpr int kLayerCount = 32;

    static ProjectSettings& Get();
    // Reads the file; problems are logged and defaults kept. Answers whether it loaded cleanly.
    bool Load(const std::string& path);
    void ResetToDefaults();

    std::array<std::string, kLayerCount> layerNames;
    std::vector<std::string> tags;
    // Bit b of collisionMasks[a] is set when layers a and b collide.
    std::array<uint32_t, kLayerCount> collisionMasks;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float gravity[3] = {0, -9.81f, 0};
    std::string firstScene;
    int targetFrameRate = 60;
    EnvironmentColors environment;

    bool HasTag(std::string_view tag) const;
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
};

// Layer lookups by name, as game code does them.
struct LayerMask {
    int value = 0;

    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);      // "" when unnamed
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

}  // namespace engine

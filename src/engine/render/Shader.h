#pragma once
// The built-in shaders, found by name. A shader fixes the lighting model, how the result is
// blended and the default render queue; materials pick one and set its properties.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderKind { Lit, Unlit, Glow, Particle, UI, Text };
enum class BlendMode { Opaque, Transparent, Additive };
enum class CullMode { Back, Front, Off };

// Render queues: opaque geometry is drawn front to back, from kTransparentQueue on back to front.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
constexpr int kFirstTransparent = 2501;
}  // namespace RenderQueue

class Shader {
public:
    std::string name;
    ShaderKind kind = ShaderKind::Unlit;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    int renderQueue = RenderQueue::Geometry;
    bool depthWrite = true;
    // Property names materials of this shader answer HasProperty for.
    std::vector<std::string> properties;

    // Null for an unknown name. Aliases of the usual engine names ("Standard",
    // "Particles/Additive", "UI/Default" …) find the matching built-in shader.
    static const Shader* Find(std::string_view name);
    // "Lit": what a material without a (known) shader uses.
    static const Shader* Default();
    static const std::vector<const Shader*>& All();

    bool HasProperty(std::string_view property) const;

    // A number standing for a property name, the same for the life of the program.
    static int PropertyToID(std::string_view property);
    static const std::string& PropertyName(int id);  // "" for an unknown id
};

}  // namespace engine

#include "screens/SkinIcons.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "blade/BladeSkins.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

namespace {

// Distance from p to the curved stroke (a shallow arc from lower left to upper right), and
// where along it p lies (0 to 1).
void StrokeDistance(float x, float y, float& dist, float& along) {
    dist = 1e9f;
    along = 0;
    constexpr int Steps = 48;
    for (int i = 0; i <= Steps; ++i) {
        const float t = static_cast<float>(i) / Steps;
        const float sx = 0.16f + 0.68f * t;
        const float sy = 0.2f + 0.6f * t + 0.12f * std::sin(t * 3.14159f);
        const float d = std::hypot(x - sx, y - sy);
        if (d < dist) {
            dist = d;
            along = t;
        }
    }
}

engine::Sprite* Paint(int skinId) {
    const BladeSkinLook& look = BladeSkin(skinId);
    const int n = SkinIcons::Size;
    // Owned by the engine, which frees them with the other run-time assets.
    if (!engine::Engine::Exists()) return nullptr;
    auto* tex = engine::Engine::Get().CreateAsset<engine::Texture2D>(n, n);
    for (int py = 0; py < n; ++py)
        for (int px = 0; px < n; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(n);
            const float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(n);
            float dist = 0, along = 0;
            StrokeDistance(x, y, dist, along);
            // The strip thickens towards its head, as a flying blade does.
            const float width = 0.025f + 0.05f * along;
            const float core = std::clamp(1.0f - dist / (width * look.coreWidth * 2.2f), 0.0f, 1.0f);
            const float glow =
                std::exp(-std::pow(dist / (width * 1.6f), 2.0f)) * std::min(1.0f, look.intensity / 1.6f);
            engine::Color c = look.glow;
            c.r = c.r + (look.core.r - c.r) * core;
            c.g = c.g + (look.core.g - c.g) * core;
            c.b = c.b + (look.core.b - c.b) * core;
            c.a = std::clamp(std::max(glow, core), 0.0f, 1.0f);
            tex->SetPixel(px, py, c);
        }
    tex->Apply();
    auto* sprite = engine::Engine::Get().CreateAsset<engine::Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, static_cast<float>(n), static_cast<float>(n)};
    return sprite;
}

}  // namespace

engine::Sprite* SkinIcons::Get(int skinId) {
    static std::map<int, engine::Ref<engine::Sprite>> icons;
    engine::Ref<engine::Sprite>& icon = icons[skinId];
    if (!icon) icon = Paint(skinId);
    return icon.get();
}

}  // namespace game

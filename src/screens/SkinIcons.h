#pragma once
// The skins' icons, painted once from each skin's own look (its glow and core colours) into a
// texture: a glowing stroke like the one the blade leaves, so no artwork is needed.
namespace engine {
class Sprite;
}

namespace game {

class SkinIcons {
public:
    static constexpr int Size = 192;

    // The icon of the skin, made on first use and kept for the run.
    static engine::Sprite* Get(int skinId);
};

}  // namespace game

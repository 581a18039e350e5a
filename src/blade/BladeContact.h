#pragma once
// The one rule by which props, enemies and hostages recognise the player's light blade: the
// entering collider is on the layer "Widget" and has a KnifeLightPlayer among its parents.
namespace engine {
class Collider;
}

namespace game {

class KnifeLightPlayer;
class Player;

// The player's blade that this collider belongs to, or null when it is none.
KnifeLightPlayer* PlayerBladeOf(const engine::Collider* collider);
// The player who threw the blade of this collider, or null (not a blade, or no player host);
// cubes, bricks and walls react only to such a blade.
Player* PlayerOfBlade(const engine::Collider* collider);

}  // namespace game

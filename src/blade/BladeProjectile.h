#pragma once
// What the player's blade needs of a projectile fired at the player (the flying enemy a cannon
// shoots): while it lives, a blade that meets it is spent and goes a moment later. The
// projectile kinds implement it; their own cut comes from the slicing package.
namespace game {

class BladeProjectile {
public:
    virtual ~BladeProjectile() = default;
    virtual bool projectileDead() const = 0;
};

}  // namespace game

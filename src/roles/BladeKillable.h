#pragma once
// What the player's blade needs of an enemy it may kill by itself: enemies whose body carries
// no character slicer are not cut by the slicing package, so the blade gives them deadly
// damage, plays their slice sound and lets them fall. Enemy kinds implement it (a giant
// answers that the blade does not kill it this way).
namespace game {

class RoleEntity;

class BladeKillable {
public:
    virtual ~BladeKillable() = default;
    // The enemy as a character.
    virtual RoleEntity* bladeRole() = 0;
    // False for kinds the blade never kills outright.
    virtual bool killableByBlade() const { return true; }
    // The enemy's slice sound.
    virtual void PlaySliceSound() = 0;

    // The slicing package cuts this enemy instead: its animation object carries a character slicer.
    bool CutBySlicer();
    // Deadly damage and the slice sound; the animator stops, the body falls and its capsule
    // turns solid.
    void FallByBlade();
};

}  // namespace game

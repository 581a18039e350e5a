#pragma once
// Float equality at a number of decimal places.
namespace game {

struct FloatExt {
    // Whether the integer parts of f x 10^round + 0.5 agree.
    static bool FloatCompare(float f1, float f2, int round);
    // Equal to 6 decimal places.
    static bool EqualWith(float f1, float f2) { return FloatCompare(f1, f2, 6); }
};

}  // namespace game

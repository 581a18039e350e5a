#pragma once
// The shared numbering of action states and input signs: a state's id and the sign that leads
// into it are the same number. -1 is the any-state's id and also "no sign pending".
namespace game {

class ActionStateType {
public:
    static constexpr int any = -1;
    static constexpr int idle = 1;
    static constexpr int run = 2;
    static constexpr int attack = 3;
    static constexpr int byHit = 4;
    static constexpr int die = 5;
    static constexpr int win = 6;
    static constexpr int fail = 7;
    static constexpr int battle = 8;
};

}  // namespace game

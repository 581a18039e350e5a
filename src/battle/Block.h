#pragma once
// Anything that counts for a round: enemies, thrown objects, hostage lock groups, walls, box
// walls, cannons, chickens. Blocks are components (the round holds them through weak
// references), so a block whose object is destroyed simply stops counting.
namespace engine {
class GameObject;
}

namespace game {

class MBattleDataConfig;

class Block {
public:
    virtual ~Block() = default;

    // Whether the block counts as dead for its round.
    virtual bool isDead() const = 0;
    // Used by the round to force all blocks dead.
    virtual void SetIsDead(bool dead) = 0;
    // Index of the block's round.
    virtual int round() const = 0;
    // Set by the round when it collects or adds the block.
    virtual void SetRound(int round) = 0;
    // The block's scene object.
    virtual engine::GameObject* go() const = 0;
    // One-time set-up with the level configuration, right after the round set `round`.
    virtual void Init(MBattleDataConfig* dataConfig) = 0;
    // The block's round became current; true when it was reached by moving on, false at the
    // start of the battle.
    virtual void OnActive(bool delayGotoAttack) = 0;
};

}  // namespace game

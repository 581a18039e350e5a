#pragma once
// One stop of the player in a level: where the player stands (and an optional transit point
// on the way), the camera orientation, and the blocks that must all be dead before the battle
// moves on. A round that finds its blocks dead scores, and delayGoNextTime seconds later asks
// the battle controller for the next round.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class Block;
class MBattleController;
class MBattleDataConfig;

class BlockRound : public engine::Behaviour {
    LS_COMPONENT(BlockRound, engine::Behaviour)

    static constexpr int State_Disactive = 0;
    static constexpr int State_Active = 1;
    static constexpr int State_Die = 2;

    // Intermediate point the player walks to first (optional).
    engine::Ref<engine::Transform> transitPos;
    // Where the player stands during this round; a marker hidden before the first frame.
    engine::Ref<engine::Transform> playerPos;
    // True while the player walks to transitPos (read by the camera).
    bool movingToTransit = false;
    // Camera orientation for this round.
    engine::Ref<engine::Transform> camRot;
    // Index of the round in the level (0 = first), set by the battle controller.
    int round = 0;
    // Whether this is the level's last round, set by the battle controller.
    bool isLastRound = false;
    // Read by the player when it builds the blade.
    bool useAccurateLineMesh = false;
    // Blade speed in this round; 0 or less restores the blade's initial speed.
    float knifeLightSpeed = 0;
    // Seconds between the last block's death and moving on.
    float delayGoNextTime = 0.5f;

    // State_Disactive, State_Active or State_Die.
    int state() const { return m_State; }
    // Whether the round is current and not done.
    bool active() const { return m_State == State_Active; }
    // The round's blocks that still exist, in collection order.
    std::vector<Block*> enemies() const;
    // The battle controller above the round, or null.
    MBattleController* mBattleController() const;

    // Called once by the battle controller, in round order, after it set `round`: collects
    // the active blocks below the round and initialises them. Round 0 becomes active.
    void Init(MBattleDataConfig* dataConfig, bool isLastRound);
    // Adds a block created during the battle.
    void Add(Block* block);
    // Makes the round current and tells its blocks; `delay` is true when reached by moving on.
    void Active(bool delay);
    // A block reports its death; the round checks at once.
    void OnBlockDie(Block* enemy);
    // Marks every block dead; the next check finishes the round.
    void SetAllEnemyDie();

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    // Finishes the round when every remaining block is dead: scores and schedules NextRound.
    void CheckBlockDie();

    std::vector<engine::Ref<Block>> m_Enemies;
    int m_State = State_Disactive;
    float m_LastCheckTime = 0;
    mutable engine::Ref<MBattleController> m_Controller;  // found on first use
};

}  // namespace game

#pragma once
// A tied-up character that the player frees by cutting its locks: it sways gently while it
// waits, is rescued (win) when its group's last lock is cut, and dies from the player's blade,
// from an enemy's weapon or from a hanging rig giving way; a dead hostage loses the level.
#include <memory>

#include "engine/math/AnimationCurve.h"
#include "roles/RoleEntity.h"

namespace game {

class BattleController;
class MBattleController;
class PlayerActionFSM;

class Hostage : public RoleEntity {
    LS_COMPONENT(Hostage, RoleEntity)
public:
    // Seconds between reversals of the horizontal sway.
    float moveHorInterval = 2;
    // Metres per second; 0 or less switches the sway off.
    float moveHorSpeed = 0.01f;
    // Amplitude of the vertical bob in metres.
    float moveYDis = 0.02f;
    // Shape of the bob over one swing (sampled at the phase 0..1 within the current swing).
    engine::AnimationCurve moveHorYCurve;

    MBattleController* mBattleControler();
    // In the win state.
    bool rescued() const;

    // Frees the hostage (the group does this when its last lock is cut).
    void OnBeRescue();
    // Idle, rescued (on sign win) and dead (from any state once the hit points are gone).
    static std::unique_ptr<PlayerActionFSM> InitActionFSM(BattleController* battleController,
                                                          Hostage* hostage);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    float m_InitPosY = 0;
    float m_LastTurnTime = 0;
    bool m_moveHorLeft = false;
};

}  // namespace game

#pragma once
// The base of the battle's camera rig: its camera and animator (the first among its children,
// looked up on first use) and a plain follow of a target point, eased every frame.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace game {

class BattleCamera : public engine::Behaviour {
    LS_COMPONENT(BattleCamera, engine::Behaviour)
public:
    // The first camera among the children.
    engine::Camera* Camera();
    // The first animator among the children.
    engine::Animator* animator();

    // A new target further than a hair from the stored one starts the rig moving towards it.
    virtual void SetTargetPos(engine::Vector3 targetPos);
    engine::Vector3 targetPos() const { return m_TargetPos; }
    bool moving() const { return inMoving; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override { OnCreate(); }
    void Update() override { OnFrame(); }

protected:
    virtual void OnCreate() {}
    // Eases the rig towards the target while moving; it never stops by itself.
    virtual void OnFrame();

    engine::Ref<engine::Camera> m_Cam;
    engine::Ref<engine::Animator> m_Animator;
    engine::Vector3 m_TargetPos;
    bool inMoving = false;
    float m_LerpSpeed = 0.05f;
};

}  // namespace game

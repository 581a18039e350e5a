#pragma once
// A wall of cubes or bricks that the blade knocks out one by one. The cubes lying in the
// passage volume are required: the wall dies once each of them that still exists is gone.
#include <vector>

#include "engine/core/Object.h"
#include "props/PropBlock.h"

namespace engine {
class Collider;
class Material;
}  // namespace engine

namespace game {

class ColliderTrigger;
class CubeCtrl;

class Wall : public PropBlock {
    LS_COMPONENT(Wall, PropBlock)
public:
    // The passage volume; every cube or brick found in it is required.
    engine::Ref<ColliderTrigger> passTrigger;
    // Given to knocked-out cubes.
    engine::Ref<engine::Material> dieMat;

    void VisitFields(engine::FieldVisitor& v) override;
    // Listens to the passage and makes the blade build its precise mesh in this round.
    void Start() override;
    // The blade on the wall itself: a hit sound, at most once a second.
    void OnTriggerEnter(engine::Collider* other) override;

    // A cube in the passage.
    void DoOnPassTriggerEnter(ColliderTrigger* trigger, engine::Collider* other);
    // A cube or brick was knocked out; the wall checks itself 0.2 s later.
    void OnBrickDie(CubeCtrl* cube);
    // Dead when every required cube that still exists is dead.
    void CheckDestroy();
    // The cubes that must go.
    std::vector<CubeCtrl*> requiredCubes() const;

private:
    std::vector<engine::Ref<CubeCtrl>> m_RequiredCubes;
    float m_LastPlaySoundTime = 0;
};

}  // namespace game

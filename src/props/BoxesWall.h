#pragma once
// A wall of sliceable boxes that blocks the passage: dead once every box is cut, or once no
// uncut box is left inside the passage (boxes may be knocked out of it whole).
#include <vector>

#include "engine/core/Object.h"
#include "props/PropBlock.h"

namespace slicing {
class Sliceable;
struct SliceResult;
}  // namespace slicing

namespace game {

class ColliderOverlapChecker;

class BoxesWall : public PropBlock {
    LS_COMPONENT(BoxesWall, PropBlock)
public:
    // The passage that must be cleared; the first checker among the children when unset.
    engine::Ref<ColliderOverlapChecker> passTrigger;
    // Time (scaled) of the last box-breaking sound, shared by every box wall.
    static inline float s_LastPlaySoundTime = 0;

    void VisitFields(engine::FieldVisitor& v) override;
    // Finds the passage and the boxes and listens to their cuts.
    void Start() override;
    // Every 30th frame: dead when no uncut box is left in the passage.
    void Update() override;

    // A box was cut.
    void OnObjSliced(const slicing::SliceResult& result);
    // The boxes of the wall.
    const std::vector<engine::Ref<slicing::Sliceable>>& sliceObjs() const { return m_SliceObjs; }

private:
    void PlayBrokenSound();

    std::vector<engine::Ref<slicing::Sliceable>> m_SliceObjs;
};

}  // namespace game

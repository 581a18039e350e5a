#pragma once
// A tree beside the path that falls when the blade cuts it: the stump stays, the crown is
// pushed over sideways, and the cut effect shows at its centre.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
namespace slicing {
class Sliceable;
struct SliceResult;
}  // namespace slicing

namespace game {

class Tree : public engine::Behaviour {
    LS_COMPONENT(Tree, engine::Behaviour)
public:
    // Where the cut effect is placed.
    engine::Ref<engine::Transform> centerPos;
    // Set by the cut.
    bool dead = false;

    void VisitFields(engine::FieldVisitor& v) override;
    // Finds the sliceable trunk among the children and listens to its cut.
    void Start() override;
    // The trunk was cut in two.
    void DoOnSlice(const slicing::SliceResult& result);

private:
    engine::Ref<slicing::Sliceable> m_Slicer;
};

}  // namespace game

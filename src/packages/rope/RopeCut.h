#pragma once
// The sweep cut a game object offers for the ropes on it and below it: Cut(a, b) cuts every
// one of them along the world segment a–b.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace rope {

class RopeCut : public engine::Behaviour {
    LS_COMPONENT(RopeCut, engine::Behaviour)
public:
    // Cuts the ropes on this object and its children (active ones) along a–b; true when any was cut.
    bool Cut(const engine::Vector3& a, const engine::Vector3& b);

    // The same for the ropes on `root` and below it.
    static bool CutBelow(engine::GameObject* root, const engine::Vector3& a, const engine::Vector3& b);
};

}  // namespace rope

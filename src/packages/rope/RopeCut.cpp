/*
 * Passes one world segment on to the ropes at and below a root object, and reports whether at
 * least one of them split.
 */
#include "packages/rope/RopeCut.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "packages/rope/Rope.h"

namespace rope {

bool RopeCut::CutBelow(engine::GameObject* root, const engine::Vector3& a, const engine::Vector3& b) {
    if (!root) return false;
    std::vector<Rope*> ropes;
    root->GetComponentsInChildren(ropes);
    // A cut handler may destroy ropes: hold them weakly.
    std::vector<engine::Ref<Rope>> held(ropes.begin(), ropes.end());
    bool cut = false;
    // Cut stands to the left of ||, so an earlier hit does not skip the ropes after it.
    for (auto& r : held)
        if (Rope* rope = r.get(); rope && rope->isActiveAndEnabled()) cut = rope->Cut(a, b) || cut;
    return cut;
}

bool RopeCut::Cut(const engine::Vector3& a, const engine::Vector3& b) {
    return CutBelow(gameObject(), a, b);
}

}  // namespace rope

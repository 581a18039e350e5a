/*
 * Collects cuts in one shared list and runs them after the physics step, or at once when there is
 * no physics system.
 */
#include "packages/slicing/SliceQueue.h"

#include <vector>

#include "engine/physics/PhysicsSystem.h"
#include "packages/slicing/SliceTarget.h"

namespace slicing {

namespace {

struct PendingCut {
    engine::Ref<SliceTarget> target;
    engine::Plane plane;
    int sliceId;
};

std::vector<PendingCut>& Pending() {
    static std::vector<PendingCut> pending;
    return pending;
}

}  // namespace

void QueueCut(SliceTarget* target, const engine::Plane& plane, int sliceId) {
    auto& pending = Pending();
    // The first request for a target wins: while it waits, later ones are dropped, even with
    // another plane.
    for (const PendingCut& p : pending)
        if (p.target.get() == target) return;
    pending.push_back({target, plane, sliceId});
    if (auto* physics = engine::PhysicsSystem::Instance())
        physics->AddStepListener(&FlushCuts);
    else
        FlushCuts();
}

void FlushCuts() {
    auto& pending = Pending();
    if (pending.empty()) return;
    // Cuts may queue others (a piece entering a knife at once waits for the next step).
    std::vector<PendingCut> now;
    // Swapping leaves the shared list empty, so a cut queued from within Slice does not grow the
    // vector being walked.
    now.swap(pending);
    for (PendingCut& p : now)
        if (SliceTarget* t = p.target.get()) t->Slice(p.plane, p.sliceId);
}

}  // namespace slicing

#pragma once
// Cuts asked for during a physics step wait until the step's trigger callbacks are all out,
// so that everything that reacts to the same contact has seen it before the target is gone.
#include "engine/math/Plane.h"

namespace slicing {

class SliceTarget;

// Cuts `target` by the world plane after the current step (once per target and step).
void QueueCut(SliceTarget* target, const engine::Plane& plane, int sliceId);
// Runs the waiting cuts (the physics system calls it after every step).
void FlushCuts();

}  // namespace slicing

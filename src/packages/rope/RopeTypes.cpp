/*
 * Registers the four rope components with the shared component registry; call it before loading a
 * scene that names one of them.
 */
#include "packages/rope/RopeTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "packages/rope/Rope.h"
#include "packages/rope/RopeCut.h"
#include "packages/rope/RopeRenderer.h"
#include "packages/rope/TimedRopeCut.h"

namespace rope {

void RegisterRopeTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<Rope>();
    r.Register<RopeRenderer>();
    r.Register<RopeCut>();
    r.Register<TimedRopeCut>();
}

}  // namespace rope

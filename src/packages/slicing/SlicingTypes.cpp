// The slicing package's component types, for scene files and AddComponentByName (pieces get
// their target's type by name).
#include "packages/slicing/SlicingTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "packages/slicing/CharacterSlicer.h"
#include "packages/slicing/Knife.h"
#include "packages/slicing/KnifeSweep.h"
#include "packages/slicing/Sliceable.h"

namespace slicing {

void RegisterSlicingTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<SliceTarget>();
    r.Register<Knife>();
    r.Register<KnifeSweep>();
    r.Register<Sliceable>();
    r.Register<CharacterSlicer>();
}

}  // namespace slicing
